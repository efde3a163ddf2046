// Geometry primitives and the tolerance compare.
//
// Plan coordinates (x, y) and heights (z) in metres; angles in radians counter-clockwise from the
// positive x axis. A GeoPoint2d and the first two fields of a GeoPoint3d are interchangeable for 2D
// operations. An empty box has every minimum at 99999999.9 and every maximum at -99999999.9, so that
// extending it by a point gives the point's box.
#pragma once

struct GeoPoint2d {
  double x;  // east or offset
  double y;  // north or height in a section plane
};

struct GeoPoint3d {
  double x;  // east
  double y;  // north
  double z;  // height
};

struct GeoBox2d {
  double minX;  // smallest x
  double minY;  // smallest y
  double maxX;  // largest x
  double maxY;  // largest y
};

struct GeoBox3d {
  double minX;  // smallest x
  double minY;  // smallest y
  double minZ;  // smallest z
  double maxX;  // largest x
  double maxY;  // largest y
  double maxZ;  // largest z
};

struct GeoPlane {
  double a;  // normal x
  double b;  // normal y
  double c;  // normal z
  double d;  // a*x + b*y + c*z = d
};

inline constexpr double kGeoPi = 3.141592653589793;
inline constexpr double kGeoTwoPi = 6.283185307179586;
inline constexpr double kGeoHalfPi = 1.5707963267948966;
inline constexpr double kGeoBoxEmptyMin = 99999999.9;
inline constexpr double kGeoBoxEmptyMax = -99999999.9;
