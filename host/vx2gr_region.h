// Plan regions of host polygons, as the overlay operations read them (Boost.Geometry), shared by the
// host sources that combine or clip against polygons.
//
// Rings. A polygon part is read element by element: a straight stretch gives its start vertex, a
// curved one its start vertex and the inner points of its chords (kGrOverlayChordTol). Every point
// keeps its height; a chord point takes the height run linearly along its stretch. A ring has at least
// three points, no two neighbours alike and no repeated closing point; rings that come out shorter
// are left out.
//
// Regions. The region of the rings follows a fill rule (kGrFillEvenOdd, kGrFillNonZero of vx2gr.h);
// the direction a ring runs matters only to the non-zero rule, and there only relative to the other
// rings (a polygon and its reverse give the same region). A ring that crosses itself makes the polygon
// no valid region; a ring without area (all points in one line) adds nothing.
//
// Local origin. Regions are held relative to an origin near the inputs (grOverlayOrigin), so that the
// overlay computes with small numbers; the origin is chosen so that moving any coordinate of the box
// there and back gives it bit for bit, and result vertices at input vertices can be matched exactly.
//
// Boost.Geometry's overlay runs without its integer rescaling here: that rescaling snaps turn points
// to a grid sized by the inputs' extent, and moved result vertices by a tenth of a unit once a
// polygon reached a million units away. Every source that includes Boost.Geometry includes it through
// this header, so that all of them see the same setting.
#pragma once

#include <initializer_list>
#include <vector>

#ifndef BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#endif
// Boost.Geometry's overlay code trips GCC's uninitialised-use analysis with false reports when it is
// inlined; the analysis is off for the sources that include this header and on for the rest.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Some Boost releases reach headers of their own that they have since deprecated; that is no concern
// of these sources, so the deprecation notes are kept out of the build output.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry.hpp>

#include "vx2gr.h"

using GrBgPoint = boost::geometry::model::d2::point_xy<double>;
using GrBgPolygon = boost::geometry::model::polygon<GrBgPoint, false, true>;  // outer rings CCW, closed
using GrBgRegion = boost::geometry::model::multi_polygon<GrBgPolygon>;
using GrBgRing = GrBgPolygon::ring_type;
using GrRing = std::vector<GeoPoint3d>;  // one ring of a polygon, in the polygon's own coordinates

// The rings of every part of the polygon; false when a point is not finite.
bool grPolygonRings(const GrLine* polygon, std::vector<GrRing>* rings);

// Origin for the overlay of everything inside box: per axis the box's near end rounded to a whole
// number when the whole range then moves exactly, else 0.
GeoPoint2d grOverlayOrigin(const GeoBox2d& box);
// Adds the points of the rings to box.
void grRingsToBox(const std::vector<GrRing>& rings, GeoBox2d* box);

// The region of the rings by the fill rule, relative to origin; false when a ring crosses itself or
// the overlay fails.
bool grRegionOfRings(const std::vector<GrRing>& rings, int fillRule, const GeoPoint2d& origin, GrBgRegion* out);

// Takes out of a region what overlays leave where edges are shared: repeated points, spikes (a ring
// that runs out and back along one line) and parts or holes without width (a ring whose area is
// nothing against its length). width: the narrowest width kept, in the region's units.
void grRegionClean(GrBgRegion* region, double width);
// The narrowest width grRegionClean keeps for inputs whose coordinates reach scale (at least 1) in
// size: far below any distance a design tells apart, above the rounding of the coordinates and of the
// overlay (about 3e-8 at 6.6 million).
double grRegionCleanWidth(double scale);
