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
// given: as long as its plain overlay succeeds it moves no input vertex, and a result vertex at an input
// vertex keeps it bit for bit. Where the plain overlay fails (its noding cannot be made consistent),
// GEOS falls back to snapping and then to snap-rounding, and these can move vertices, input vertices
// too, by a distance tiny against the size of the coordinates: a result vertex then need not stand
// exactly at any input vertex, and its height is found within the cleaning width (GrPointHeights).
//
// Outcome. Every GEOS call is checked; GEOS's errors and notices reach the context's handlers. The
// public overlay calls begin with grOverlayBegin and end with grOverlayEnd; in between, a refused input
// (grPolygonRings, grRegionOfRings) or a GEOS call that fails sets the thread's outcome, which
// iYgPolygonGetLastOverlayStatus and sYgPolygonGetLastOverlayMessage (vx2gr.h) read. The first refusal
// or failure of a call stands. Only the overlay calls record: outside one (the point test reads the
// rings of curved polygons here too) a refusal or failure is answered to the caller alone and leaves
// the outcome of the last overlay call as it was. Overlay calls do not nest.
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

// The outcome of a public overlay call: grOverlayBegin opens the call and clears it (done, no
// message); grOverlayRefuse records an argument or input refused (nothing outside an overlay call);
// grOverlayEnd closes the call, empty when it gives nothing (kept as a refusal or failure when one was
// recorded).
void grOverlayBegin();
void grOverlayRefuse(const char* reason) noexcept;
void grOverlayEnd(bool empty) noexcept;

// An overlay call's outcome over its scope: begun when made, closed when it ends, as empty unless
// Made was called.
class GrOverlayCall {
 public:
  GrOverlayCall() { grOverlayBegin(); }
  ~GrOverlayCall() { grOverlayEnd(!made_); }
  GrOverlayCall(const GrOverlayCall&) = delete;
  GrOverlayCall& operator=(const GrOverlayCall&) = delete;
  void Made() noexcept { made_ = true; }

 private:
  bool made_ = false;  // the call gave a result
};

// A coordinate the overlay takes: finite and not larger than kGrOverlayMaxCoordinate in size.
inline bool grCoordinateTaken(double v) { return v >= -kGrOverlayMaxCoordinate && v <= kGrOverlayMaxCoordinate; }

// The rings of every part of the polygon; false (the input refused) when a point is not a coordinate
// the overlay takes.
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

// The region of the rings by the fill rule, relative to origin, cleaned (grRegionClean); false (out
// empty) when a ring crosses itself (the input refused) or the noding fails (a failure). Faces narrower
// than width between rings that touch are judged by neither rule: they are left out.
bool grRegionOfRings(const std::vector<GrRing>& rings, int fillRule, const GeoPoint2d& origin, double width,
                     GrRegion* out);

// The overlay a op b (kGrClipIntersection, kGrClipDifference, kGrClipUnion), cleaned; false (out
// empty, the failure recorded) when GEOS fails. Its vertices may stand off the input vertices where GEOS
// had to fall back to snapping (above).
bool grRegionOverlay(const GrRegion& a, const GrRegion& b, int op, double width, GrRegion* out);

// Takes out of a region what overlays leave where edges are shared: repeated points, spikes (a ring
// that runs out and back along one line) and parts or holes without width (a ring whose area is
// nothing against its length). width: the narrowest width kept, in the region's units.
void grRegionClean(GrRegion* region, double width);

// The area of the region: its outer rings less its holes.
double grRegionArea(const GrRegion& region);

// Heights of input points by their plan point, for the vertices of overlay results; the first one
// given for a point is kept. The points are sorted once (Build) and looked up by halving. A result
// vertex normally stands exactly at the input point it comes from, but GEOS can move vertices by a
// tiny distance where its overlay falls back to snapping or snap-rounding: Near then finds the input
// point within the cleaning width.
class GrPointHeights {
 public:
  void Add(const std::vector<GrRing>& rings);
  void Build();
  // The height of the point at (x, y) exactly; false when there is none.
  bool Find(double x, double y, double* z) const;
  // The height of the nearest point within width of (x, y) in plan (of points equally near, the one
  // first by x, then y); false when there is none. Only the points within width in x are met, and of
  // each x value there only those within width in y: a few halvings per look-up.
  bool Near(double x, double y, double width, double* z) const;

 private:
  std::vector<GeoPoint3d> pts_;  // plan point and height, by x then y
};
