// Carrying a section line out to the tunnel profile of the section (line 30 of the theoretical kind),
// horizontally at a level or along a slope, with an optional one-row-per-section text report.
//
// The line B to build loses its last point (whose code the new outer point takes); the new outer point
// goes at the end of B. A reference line, when the record names a valid one, is first brought onto one
// vertical through its first point. All of this is done on copies: the lines are only changed when a
// level or height is returned, so a failure (-99999) leaves every line as it was.
//
// Report rows (Windows-1252 text, one per call, only with a stream and a name that is not empty):
//   "%12.3lf  %4.4s  %4.4s  %12.3lf  %15.3lf\n"   chainage, "V" (side 1) or "H", name, level, slope
//   "%12.3lf  %4.4s  %4.4s  %12.3lf  %-15.15s\n"  the same with the error text in place of the slope
#pragma once

#include <cstdio>

#include "foundation/geo.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;

struct SfXsSideLineRec {
  int side;          // 1 left, any other value right
  int refLineNo;     // number of the reference line (theoretical kind); used when the id is valid
  double upDist;     // height of the start above the first point; defined above -99998
  double downDist;   // depth of the reference line's points below its first point; defined above -99998
  int lineNo;        // number of the line B to build (theoretical kind)
  double slope;      // slope of the new end segment when no level is given
};

// 1 when the 2D segment a-b (offset, height) crosses the end of line on the side: the half circle of
// an arc that ends the side (a single crossing only), else the end segment continued 10.0 outward;
// the crossing goes to out. 0 for a null or closed line and when nothing crosses.
int iSfXsBuildSegCrossLineEnd(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, int side,
                              GeoPoint2d* out);

// With a defined level: B ends where the horizontal at the level (brought into the section's tilt)
// from its start meets the tunnel profile or the profile's end on the record's side; returns the level.
// Without one: B is continued 10.0 outward along the record's slope and clipped at the profile; returns
// the true height of its outer end. -99999 when the lines are missing, B has fewer than two points, or
// nothing is met (one error row is written for a level that meets nothing).
double dSfXsBuildLineToTunnelProfile(SfSection* section, const SfDb* db, const SfXsSideLineRec& rec, double level,
                                     FILE* report, const char* name);
