// Thinning host lines: removing vertices that lie closer than a tolerance to the line through the
// vertices kept around them, part by part and in three dimensions.
//
// Each part is thinned on its own. The thinning keeps the vertices that split the part: a vertex is
// kept when its distance from the line through the two vertices that bound its range is strictly
// greater than the tolerance and the greatest of its range (the first of equal greatest); the range is
// then split there and both halves are thinned the same way. An open part keeps its two ends. A part
// counts as a ring when the line is a polygon or its first and last vertices lie closer than the
// tolerance: a ring is split at the vertex farthest from its first one (and at the last of a run of
// exactly equal points there), and both halves are thinned as open runs.
//
// Only vertices between two straight stretches are removed: a vertex that starts or ends an arc or a
// clothoid stays whatever its distance. Distances are 3D (x, y and z of vLiElmGetP); tests compare
// squared distances with tolerance^2. The work per part is kept off the call stack and needs no walk
// of the line beyond one pass to read the part, so very long parts of any shape are thinned safely.
#pragma once

#include "vx2gr.h"

// Thins every part of the line in place; the extent is recomputed when a vertex was removed. A negative
// or NaN tolerance changes nothing.
void SimplifyLine(GrLine* line, double tolerance);
