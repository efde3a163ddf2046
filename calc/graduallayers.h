// Gradually changing pavement layers: where the total pavement thickness changes between a line-0
// point and its flat outward neighbour, the layer lines are run out with the package's gradients
// instead of ending in a vertical step. Also the walk over the section's pavement layer lines.
//
// Pavement layer lines are the lines of one kind numbered 50 to 73; the walk visits them in ascending
// number order and only reads the section.
#pragma once

struct SfSection;
struct SfSectionLine;

// The section's pavement layer line of the kind with the lowest number from 50 upward; null when none.
SfSectionLine* pSfXsFirstPavementLine(const SfSection* section, int kind);
// The pavement layer line of the same kind with the next higher number after line (up to 73); null
// after the last one or when line is not a pavement layer line.
SfSectionLine* pSfXsNextPavementLine(const SfSection* section, const SfSectionLine* line);
