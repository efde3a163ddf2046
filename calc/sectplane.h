// Cuts of 3D triangles (for example those of a terrain net) with the plane of a cross section, given
// in section coordinates (offset, level).
//
// An untilted section stands in the vertical plane through its two end points; a tilted one (FLAGS bit
// 16 and a tilt other than 0) in the plane through its ends at the tilt height that stands square to
// the alignment's grade. The offset of a point is its signed distance from the vertical cross plane
// through the section's centre, positive toward the right end. A cut never reaches past the section's
// widths: an end beyond one is moved onto it with its level interpolated along the cut, and a cut
// wholly beyond one width gives nothing. On a tilted section levels are measured in the tilted plane:
// (z - tilt height) × scale.
#pragma once

#include "foundation/geo.h"

struct SfSection;

struct SfCalcSectionPlane {
  bool valid;              // both planes could be made
  GeoPlane sectionPlane;   // the plane the section stands in
  GeoPlane crossPlane;     // vertical plane across the centre; its signed distance is the offset
  double scale;            // 1.0, or 1 / cos(atan(tilt)) on a tilted section
  GeoBox2d planBox;        // plan extent of the section, widened on a tilted one
};

// Fills the plane record of the section; false (record not valid) for a null section or when either
// plane cannot be made (ends that coincide).
bool boSfCalcSectionPlane(const SfSection* section, SfCalcSectionPlane* plane);

// The cut of the triangle with the section as 0, 1 or 2 points (offset, level) in a and b (x the
// offset, y the level). A triangle lying in the plane, one touching it in a single vertex, one that
// stays on one side and one whose cut lies beyond a width give 0. Null arguments or an invalid
// record: 0.
int iSfCalcCutTriangle(const SfSection* section, const SfCalcSectionPlane* plane, const GeoPoint3d* p0,
                       const GeoPoint3d* p1, const GeoPoint3d* p2, GeoPoint2d* a, GeoPoint2d* b);
