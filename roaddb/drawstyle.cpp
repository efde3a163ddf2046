/*
 * Puts a draw style into its unset state and tests for it.
 */
#include "roaddb/drawstyle.h"

void vSfDrawStyleInit(SfDrawStyle* style) {
  *style = SfDrawStyle{};
  style->color = -1;
  style->mat = -1;
  style->lineType = -1;
}

bool boSfDrawStyleIsSet(const SfDrawStyle* style) { return style && style->color >= 0; }
