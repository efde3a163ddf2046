// Section line clipping: a section line cut by a host polygon (a tunnel outline, or the half-plane
// above a sloped ray) keeps its point codes, and the segments of a line that lie on a ray are marked
// with gap points.
//
// The cut itself is done on host lines, which lose the points' codes: the line goes out as a host
// line with 8 bytes of element data per element (code and flag word, SfSectLineMakeLiLine), the clip
// result comes back without element data, and every element of the result takes the data of the source
// element at its point (within 1e-5). A point made by the clip takes the data of the source element
// before its successor's point, else of the one after its predecessor's point: the end of its source
// segment that the clip cut away. Rays and half-planes reach 1e6 from their point on each side; an
// undefined angle (not above -99998) counts as 0.0, a horizontal ray. Points lie on a ray within
// 0.0005. Every temporary host object is freed on every way out.
#pragma once

#include "foundation/geo.h"

struct SfSectionLine;
struct GrLine;
struct GrElm;

// The first element whose point equals the point within 1e-5 in x and in y; null when none.
GrElm* pSfXsBuildFindElmAtPoint(const GrLine* hostLine, const GeoPoint2d* point);
// A new host line (8 bytes of element data) with one element per element of the clipped line: its 2D
// point, its invisible stretches when keepParts is set, and the code and flag word of the source
// element at its point; an element with no source element there takes the data of the source element
// before its successor's point or, failing that condition, after its predecessor's point, else keeps
// code -99999 and flags 0. The caller deletes the line.
GrLine* SfXsBuildLineWithSourceCodes(const GrLine* source, const GrLine* clipped, bool keepParts);
// Clips the line with the half-plane above the straight line through the point at the angle (the
// polygon through the point and the points 1e6 away along the angle, closed 1e6 higher), keeping what
// lies outside it (host clip mode 2, 0.001), and rewrites the line from the result with its codes;
// the parts of the result are parted by gap points. 1 on success; 0, the line unchanged, when the line
// has no host form (fewer than two defined points) or nothing of it remains.
int boSfXsBuildClipAboveRay(SfSectionLine* line, const GeoPoint2d* point, double angle);
// Clips the line to the region of another section line taken as a closed ring (arcs followed as chords
// of 0.001), keeping what lies inside it (host clip mode 1, 0.001), and rewrites the line as above. 1 on
// success; 0, the line unchanged, when either line has no host form, the outline does not close or
// nothing of the line lies inside.
int boSfXsBuildClipToOutline(SfSectionLine* line, const SfSectionLine* outline);
// Inserts a gap point (mean offset, height -99999, code 0) between every two neighbouring defined
// points that both lie within 0.0005 of the straight line through the point at the angle.
void vSfXsBuildGapsOnRay(SfSectionLine* line, const GeoPoint2d* point, double angle);
