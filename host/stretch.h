// The stretch that starts at a line element, as the measures of the graphics database see it.
//
// Every element but a line's last vertex and an invisible stretch of a line carries one stretch, from
// its vertex to its end point (the next vertex, or the ring's first vertex after a polygon part's last
// element): a straight, a circular arc or a clothoid.
// - Two-point arc (kind 1): the arc of the element's signed radius and large-arc flag; an arc without
//   radius or chord is measured as a straight.
// - Three-point arc (kind 2 and its middle vertex, kind 3): the circle through the three vertices; the
//   element of kind 2 carries the arc up to the middle vertex, the middle vertex the rest of it, so that
//   each stretch ends at its element's end point. Three points in one line give straights.
// - Clothoid (kind 4): host/clothoid.h; a clothoid whose set-up fails is measured as a straight.
// - An invisible stretch (kind 97) of a line, and a line's last vertex, carry none; in a polygon the part's
//   last element carries the straight that closes the ring.
// Arcs are held in centre form: centre, radius (positive), start angle and signed sweep (positive
// counter-clockwise), as the foundation's arc functions hold them.
#pragma once

#include "host/clothoid.h"
#include "vx2gr.h"

enum class GrStretchKind { kNone, kStraight, kArc, kClothoid };

struct GrStretch {
  GrStretchKind kind = GrStretchKind::kNone;  // shape of the stretch
  GeoPoint2d p0{};        // start point
  GeoPoint2d p1{};        // end point
  double z0 = 0.0;        // height at the start
  double z1 = 0.0;        // height at the end
  double length = 0.0;    // plan length
  GeoPoint2d centre{};    // arc: centre
  double radius = 0.0;    // arc: radius, positive
  double start = 0.0;     // arc: angle from the centre to p0
  double sweep = 0.0;     // arc: signed sweep
  GrClothoid clothoid;    // clothoid: the fitted curve
};

// Fills st with the stretch of elm; false (kind kNone) when the element carries none.
bool grStretchOf(const GrLine* line, const GrElm* elm, GrStretch* st);
// Point and direction at distance s along the stretch (s clamped to the stretch). Outs may be null.
void grStretchPointAt(const GrStretch& st, double s, GeoPoint2d* p, double* dir);
// Nearest point of the stretch to p: its distance along the stretch and the point.
double grStretchNearest(const GrStretch& st, const GeoPoint2d& p, GeoPoint2d* foot);
