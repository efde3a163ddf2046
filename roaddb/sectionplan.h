// Section geometry in the section plane that the calculation engine builds on.
//
// vSfSectLineParallel moves a line parallel to itself by a distance: a positive distance moves it to
// the right of its direction of travel (below a line that runs left to right), a negative one to the
// left. Gap points stay where they are and split the line into runs that move on their own.
#pragma once

#include "roaddb/sectionline.h"

void vSfSectLineParallel(SfSectionLine* line, double dist);
