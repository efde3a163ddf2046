// Surface profiles.
#include "calc/surfprofile.h"

#include "design/surfgen.h"

float fSfSurfGroupRefHeightAt(const SfSurfGroup* group, double chainage) {
  if (!group) return 0.0f;
  const SfSurfRefHeights* list = pSfSurfGroupGetRefHeights(group);
  if (!list) return group->refHeight;
  float h = 0.0f;
  return boSfSurfRefHeightsGetAt(list, chainage, &h) ? h : 0.0f;
}
