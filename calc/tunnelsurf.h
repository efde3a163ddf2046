// Rewriting a tunnel surface (the profile points of a tunnel package) as a whole: a parallel move of
// the whole surface or of its roof points only, and cuts at side offsets and at a height.
//
// Each operation makes a host line from the surface's points in their order (a two-point arc to a
// point whose radius is not 0, else a straight; element data: the point's code without its side sign,
// and its flag bits), works on it or on a section line made from it, and writes the result back
// through a section line (the points inserted by code). Flag bits 2 and 3 mark roof points, 1 wall
// points. A closed profile (last point on the first) stays closed. The surface is left as it was when
// a move cannot be made.
#pragma once

struct GrLine;
struct SfSectionLine;
struct SfTunnelSurface;

// Moves the surface parallel by distance (positive: outward of a profile that runs from its left wall
// over the roof to its right wall). With roofOnly the points with flag bits 0 or 1 stay where they
// were, and each roof end moves onto the continuation of the unmoved wall segment it joins; when the
// move changes the number of elements the warning "Not possible to parallel displace only \"Roof\"
// surfaces. Number of elements is different" is shown and the surface is left as it was.
void vSfXsBuildTunnelSurfParallel(SfTunnelSurface* surface, double distance, bool roofOnly);

// Clips the surface at leftOffset on the left side (cutLeft) and at rightOffset on the right side
// (cutRight), then cuts it at the horizontal through height (cutHeight): heightMode non-zero keeps
// what lies below, 0 what lies above.
void vSfXsBuildTunnelSurfCut(SfTunnelSurface* surface, double leftOffset, double rightOffset, float height,
                             bool cutLeft, bool cutRight, bool cutHeight, int heightMode);

// Walks the displaced and the unmoved host line element by element: every displaced element that is
// not a roof point takes back the unmoved element's point and stretch (arc or straight). On a closed
// unmoved line whose first point is a roof point the displaced line's last element (the closing
// point) keeps its move.
void vSfXsBuildKeepNonRoofPoints(GrLine* displaced, const GrLine* unmoved);

// At each change between a wall point and a roof point of the unmoved line, continues the unmoved wall
// segment 100.0 beyond the roof end and moves the displaced roof end to where that continuation crosses
// the displaced roof segment that starts or ends there; without a crossing the end stays. Both lines
// must hold the same number of points; otherwise nothing changes.
void vSfXsBuildJoinRoofEnds(SfSectionLine* displaced, const SfSectionLine* unmoved);
