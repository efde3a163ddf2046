// Plan regions of host polygons, as the overlay operations read them, and the overlay of two regions,
// shared by the host sources that combine or clip against polygons.
//
// Rings. A polygon part is read element by element: a straight stretch gives its start vertex, a
// curved one its start vertex and the inner points of its chords (kGrOverlayChordTol). Every point
// keeps its height; a chord point takes the height run linearly along its stretch. A ring has at least
// three points, no two neighbours alike and no repeated closing point; rings that come out shorter
// are left out. Before a region is made of them, rings are cleaned as overlay results are
// (grRingsClean): repeated points and spikes (a ring that runs out and back along one line) go, and a
// ring whose points all lie in one line adds nothing.
//
// Regions. A region (GrRegion) is a list of parts, each an outer ring with the holes inside it; rings
// are open (the closing point not repeated), outer rings counter-clockwise, holes clockwise, and no two
// rings cross. The region of a polygon's rings follows a fill rule (kGrFillEvenOdd, kGrFillNonZero of
// vx2gr.h); the direction a ring runs matters only to the non-zero rule, and there only relative to the
// other rings (a polygon and its reverse give the same region). A ring that crosses itself makes the
// polygon no valid region. Rings that neither touch nor come near each other are nested directly; any
// others are noded together and the faces between them taken by the fill rule.
//
// Overlay. Intersection, difference and union of two regions run in GEOS (its overlay with snapping
// and snap-rounding as fallbacks), one GEOS context per thread. GEOS computes in the coordinates it is
// given and moves no input vertex, so a result vertex at an input vertex keeps it bit for bit.
//
// Local origin. Regions are held relative to an origin near the inputs (grOverlayOrigin), so that the
// overlay computes with small numbers; the origin is chosen so that moving any coordinate of the box
// there and back gives it bit for bit, and result vertices at input vertices can be matched exactly.
#pragma once

#include <vector>

#include "vx2gr.h"

using GrRing = std::vector<GeoPoint3d>;      // one ring of a polygon, in the polygon's own coordinates
using GrPlanRing = std::vector<GeoPoint2d>;  // one ring of a region, relative to its origin

struct GrRegionPart {
  GrPlanRing outer;               // counter-clockwise
  std::vector<GrPlanRing> holes;  // clockwise, each inside outer
};
using GrRegion = std::vector<GrRegionPart>;

// Two points (2D or 3D) at the same plan point, exactly.
template <class P>
bool grSamePlan(const P& p, const P& q) {
  return p.x == q.x && p.y == q.y;
}

// An element of this type ends a polygon part (the invisible element, or the line's end).
inline bool grElmEndsPart(int type) { return type == kGrElmInvisible || type == kGrElmEnd; }
// An element of this type is a curve, read as chords of kGrOverlayChordTol.
inline bool grElmIsCurve(int type) {
  return type == kGrElmArc2p || type == kGrElmArc3p || type == kGrElmArc3pMid || type == kGrElmClothoid;
}

// The rings of every part of the polygon; false when a point is not finite.
bool grPolygonRings(const GrLine* polygon, std::vector<GrRing>* rings);

// Origin for the overlay of everything inside box: per axis the box's near end rounded to a whole
// number when the whole range then moves exactly, else 0.
GeoPoint2d grOverlayOrigin(const GeoBox2d& box);
// Adds the points of the rings to box.
void grRingsToBox(const std::vector<GrRing>& rings, GeoBox2d* box);

// The narrowest width kept by the cleaning of rings and regions for inputs whose coordinates reach
// scale (at least 1) in size: far below any distance a design tells apart, above the rounding of the
// coordinates and of the overlay (about 3e-8 at 6.6 million).
double grRegionCleanWidth(double scale);
// Takes repeated points and spikes (narrower than width) out of every ring, and rings whose points all
// lie within width of one line out of the list.
void grRingsClean(std::vector<GrRing>* rings, double width);

// The region of the rings by the fill rule, relative to origin, cleaned (grRegionClean); false when a
// ring crosses itself or the noding fails. Faces narrower than width between rings that touch are
// judged by neither rule: they are left out.
bool grRegionOfRings(const std::vector<GrRing>& rings, int fillRule, const GeoPoint2d& origin, double width,
                     GrRegion* out);

// The overlay a op b (kGrClipIntersection, kGrClipDifference, kGrClipUnion), cleaned; false when the
// overlay fails.
bool grRegionOverlay(const GrRegion& a, const GrRegion& b, int op, double width, GrRegion* out);

// Takes out of a region what overlays leave where edges are shared: repeated points, spikes (a ring
// that runs out and back along one line) and parts or holes without width (a ring whose area is
// nothing against its length). width: the narrowest width kept, in the region's units.
void grRegionClean(GrRegion* region, double width);

// The area of the region: its outer rings less its holes.
double grRegionArea(const GrRegion& region);
