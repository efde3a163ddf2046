// A covering giving way to the rock the cut leaves: where it lies in rock (region 6 below line 0) it
// follows the rock surface (the region's upper outline capped by line 0) instead. Vertical pieces of
// the rock are read by the end a covering walking outward meets first; valleys of the rock under a
// piece as laid are not followed down, nor is a slit of the surface capped by line 0 (a pocket entered
// down a steep face and left up one, its mouth no wider than a face, calc/steepface.h), which reads as
// a step down and straight back up at one offset: the covering runs across its mouth. Afterwards no
// point of the covering stays inside the rock and the covering rises nowhere above line 0.
#pragma once

#include "vx2gr.h"

struct SfSectionLine;

// Makes the covering line give way to the rock the cut leaves: where it lies in rock, it follows the
// rock surface instead (the rock region's upper outline, region 6 of the set, capped by line 0 with
// SfXsBuildLowerEnvelope at 0.0005: line 0 where the rock rose above it); nothing without region 6 or
// line 0. A point is in rock when, raised by 0.0005, it lies in region 6 and under line 0: a point on
// the rock surface as single precision holds it at any height is not, nor is one in rock the cut takes
// away. Nor is a side's outer end that, moved 0.0005 inward as well, leaves the rock: it stands on a
// face of the rock rising outward at its offset (a wall of the rock at line 0's end, on whose face the
// side cut on the vertical through that end stops), which the raise does not take it off, and the
// covering ends there as laid. Each side is walked to its outer end, over stretches out of rock too. So
// a covering never rises above line 0, nor does one of its points stay inside the rock.
void vSfXsBuildFollowRockRegion(SfSectionLine* line, const GrPolygonSet* regions, const SfSectionLine* line0);
