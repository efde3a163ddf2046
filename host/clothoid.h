// Clothoid stretches of the graphics database: a curve whose curvature changes linearly with the
// distance along it, fitted between two given points.
//
// An element of kind 4 stores three values: the start radius R1, the end radius R2 and the clothoid
// parameter A. Radii follow the sign rule of the database (positive: centre to the right of the
// direction of travel, a clockwise turn; 0: a straight end), so the signed curvature (positive
// counter-clockwise) is -1/R, and 0 for R = 0. The curvature runs linearly from k1 = -1/R1 to
// k2 = -1/R2 over the length L = A^2 * |k2 - k1| (A is taken by its absolute value).
//
// The stretch runs from its element's point P to the next element's point E. The shape above fixes the
// chord of the curve; its start direction is found in closed form, as the bearing P -> E less the angle
// of the curve's own chord. When the stored values and the two points do not agree exactly (values
// rounded in a file), the curve is scaled by chord(P, E) / chord(curve), which is 1 for consistent data,
// so that it always ends exactly at E; the set-up refuses a curve whose chord differs from P -> E by more
// than a tenth, as such values do not describe this stretch.
//
// A clothoid of length 0 (A = 0, or equal radii) is the straight P -> E. Points come from the
// integrals x = int cos(theta), y = int sin(theta) with theta = k1 s + (k2 - k1) s^2 / (2 L), summed by
// a 10-point Gauss-Legendre rule over pieces that turn by at most half a radian, which is exact to
// about 1e-13 of the length.
#pragma once

#include <vector>

#include "foundation/geo.h"

// 10-point Gauss-Legendre rule on [-1, 1]: nodes +-kGrGaussX[i] with weights kGrGaussW[i]. The curve
// measures integrate along clothoids with it as well.
inline constexpr double kGrGaussX[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                        0.8650633666889845, 0.9739065285171717};
inline constexpr double kGrGaussW[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                        0.1494513491505806, 0.0666713443086881};

class GrClothoid {
 public:
  // Fits the curve of the given radii and parameter between p and e. False (and the clothoid unset)
  // when a value or the length is not finite, when p and e coincide while the curve has a length,
  // when the curve closes on itself, or when its chord differs from p -> e by more than a tenth.
  bool SetUp(const GeoPoint2d& p, const GeoPoint2d& e, double startRadius, double endRadius,
             double parameter);

  bool IsSet() const { return set_; }
  double Length() const { return length_; }                     // length of the fitted curve
  double StartDir() const { return dir0_; }                     // direction at p
  double CurvatureAt(double s) const { return k0_ + dk_ * s; }  // signed, positive counter-clockwise
  double MaxCurvature() const;                                  // largest |curvature|

  // Point and direction at distance s from the start, s clamped to [0, length]. Either out may be null.
  void PointAt(double s, GeoPoint2d* p, double* dir) const;

 private:
  struct Knot {
    double s;   // distance from the start
    double x;   // point in the curve's own frame (start at 0, start direction 0)
    double y;
  };
  double Theta(double s) const { return s * (k0_ + 0.5 * dk_ * s); }
  void Integrate(double s0, double s1, double* x, double* y) const;  // int over [s0, s1] of (cos, sin)
  void LocalAt(double s, double* x, double* y) const;

  bool set_ = false;
  GeoPoint2d p_{};        // start point
  double dir0_ = 0.0;     // start direction
  double k0_ = 0.0;       // curvature at the start
  double dk_ = 0.0;       // curvature change per unit of length
  double length_ = 0.0;   // length
  double cosDir_ = 1.0;   // cos and sin of the start direction
  double sinDir_ = 0.0;
  std::vector<Knot> knots_;  // piece starts with their points, the last one at the length
};
