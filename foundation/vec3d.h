// 3D vector operations on GeoPoint3d values.
//
// Points are taken and returned by value; x, y and z all take part. Comparisons are exact (no
// tolerance). The projections answer "no value" when the line they project on is a single point, that
// is when the squared distance of its two points is exactly 0; a foot is not clamped to the segment.
// The operations are inline: the thinning calls them once per vertex and split.
#pragma once

#include <optional>

#include "foundation/geo.h"

inline double Point3dX(const GeoPoint3d& p) { return p.x; }
inline double Point3dY(const GeoPoint3d& p) { return p.y; }
inline double Point3dZ(const GeoPoint3d& p) { return p.z; }
inline GeoPoint3d MakePoint3d(double x, double y, double z) { return {x, y, z}; }

// a + b, a - b and p * s per coordinate.
inline GeoPoint3d AddPoints3d(const GeoPoint3d& a, const GeoPoint3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline GeoPoint3d SubtractPoints3d(const GeoPoint3d& a, const GeoPoint3d& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline GeoPoint3d ScalePoint3d(const GeoPoint3d& p, double s) { return {p.x * s, p.y * s, p.z * s}; }

inline double DotProduct3d(const GeoPoint3d& a, const GeoPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double SquaredLength3d(const GeoPoint3d& p) { return DotProduct3d(p, p); }
// |b - a|^2.
inline double SquaredDistance3d(const GeoPoint3d& a, const GeoPoint3d& b) {
  return SquaredLength3d(SubtractPoints3d(b, a));
}

// -1, 0 or 1 by x, then y, then z.
inline int ComparePoints3d(const GeoPoint3d& a, const GeoPoint3d& b) {
  if (a.x < b.x) return -1;
  if (a.x > b.x) return 1;
  if (a.y < b.y) return -1;
  if (a.y > b.y) return 1;
  if (a.z < b.z) return -1;
  if (a.z > b.z) return 1;
  return 0;
}
inline bool PointsEqual3d(const GeoPoint3d& a, const GeoPoint3d& b) { return ComparePoints3d(a, b) == 0; }

// p0 + t (p1 - p0).
inline GeoPoint3d PointOnSegmentAt(const GeoPoint3d& p0, const GeoPoint3d& p1, double t) {
  return AddPoints3d(p0, ScalePoint3d(SubtractPoints3d(p1, p0), t));
}

// t with p0 + t (p1 - p0) the foot of p on the line p0-p1.
inline std::optional<double> ProjectPointOnSegment(const GeoPoint3d& p0, const GeoPoint3d& p1, const GeoPoint3d& p) {
  GeoPoint3d d = SubtractPoints3d(p1, p0);
  double len2 = SquaredLength3d(d);
  if (len2 == 0.0) return std::nullopt;
  return DotProduct3d(d, SubtractPoints3d(p, p0)) / len2;
}

inline std::optional<GeoPoint3d> FootPointOnLine(const GeoPoint3d& p0, const GeoPoint3d& p1, const GeoPoint3d& p) {
  std::optional<double> t = ProjectPointOnSegment(p0, p1, p);
  if (!t) return std::nullopt;
  return PointOnSegmentAt(p0, p1, *t);
}

inline std::optional<double> SquaredDistanceToLine(const GeoPoint3d& p0, const GeoPoint3d& p1,
                                                   const GeoPoint3d& p) {
  std::optional<GeoPoint3d> foot = FootPointOnLine(p0, p1, p);
  if (!foot) return std::nullopt;
  return SquaredDistance3d(*foot, p);
}
