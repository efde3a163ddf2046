// The second pavement stage: after the special-grading line (line 2) of the deep rock blast was built
// in the special-grading pass, the outer ends of the surface-edge line (line 5) are carried down to it.
//
// On each side whose pavement package sets USESURFACEEDGE and OUTEREDGETODEEPROCKBLAST, line 5 gains
// one point (code 7.02 of the side) drawn from its end of that side along the package's terrain slope
// of the edge and moved onto the outline of the area below line 2, or, where the piece from line 5's
// end leaves the road's body through line 0 before, onto line 0 where it leaves (a piece running above
// line 0 from an end on line 0 adds nothing: boSfXsEndWhereEdgeLeavesBody); with side profiles asked
// for, line 1 gains a copy of it with the point flag value 1, put in at its offset so that line 1
// (which already runs out to the ground) never runs back inward. Only superstructure mode 0 with
// BUILDSETTINGS bit 4 takes part. A side whose point does not reach that outline keeps line 5 as it
// was; nothing is reported and the temporary package and polygon are freed on every way out.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfSection;

// withSideProfiles: the driver's stage flags include the side profiles (4).
void vSfXsBuildPavementStage2(SfDb* db, SfSection* section, const GrPolygonSet* regions, bool withSideProfiles);
