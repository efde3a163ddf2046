// Test support: comparisons of whole generated roads after a rebuild. A mirror-symmetric road must
// rebuild into mirrored sections: every computed line equals its mirror image (offsets negated, codes
// negated, the points in reverse order) within kMirrorTol. The lines whose points are coded left to
// right (the tunnel outlines 30 and 31, the closed ditch 41) are compared by their points alone; the
// ditch lines 45 and 46, one on each side, each with the other; the composed line that joins two lines
// end to end (80) runs from one to the other and is left out. Gap points only separate the runs of a
// line: each side places its own by its own convention. Two roads of the same sections (one turned,
// moved or raised) must rebuild into the same lines.
#pragma once

#include <string>
#include <vector>

#include "support/genroad.h"

namespace vnt_test {

constexpr double kMirrorTol = 0.001;  // offsets and heights of a point and its mirror image

// Every computed line of every section that is not the mirror image of itself (or, for the ditch lines
// 45 and 46, of the other), one per row, each naming the chainage, the line and the points.
std::vector<std::string> MirrorFaults(const GenRoad& road);

// The first difference between the computed lines of two roads of the same sections, or "" when there
// is none: the same lines in every section, the same number of points, codes and flag bits, offsets
// within offsetTol and heights within heightTol once b's are lowered by shift.
std::string FirstDifference(const GenRoad& a, const GenRoad& b, double offsetTol, double heightTol, double shift);

}  // namespace vnt_test
