// Clothoid stretches: set-up between two points and points along the curve.
#include "host/clothoid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxTurnPerPiece = 0.5;  // radians a piece may turn
// The cap takes over once the turn passes 50000 radians (100000 pieces of 0.5); from there a piece
// may turn by more than kMaxTurnPerPiece.
constexpr int kMaxPieces = 100000;        // bound for absurd values
constexpr double kMaxChordMismatch = 0.1;  // largest relative chord difference the set-up accepts

// Radius 0 stands for a straight end and must not reach the division. A radius of 50 gives -0.02,
// a clockwise turn.
double curvatureOf(double radius) { return radius != 0.0 ? -1.0 / radius : 0.0; }

}  // namespace

// Curvature is linear in s, so its largest magnitude lies at one of the two ends and nothing
// between them needs checking.
double GrClothoid::MaxCurvature() const {
  return std::max(std::fabs(k0_), std::fabs(k0_ + dk_ * length_));
}

void GrClothoid::Integrate(double s0, double s1, double* x, double* y) const {
  double half = 0.5 * (s1 - s0), mid = 0.5 * (s0 + s1);
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < 5; ++i) {
    double t1 = Theta(mid - half * kGrGaussX[i]), t2 = Theta(mid + half * kGrGaussX[i]);
    sx += kGrGaussW[i] * (std::cos(t1) + std::cos(t2));
    sy += kGrGaussW[i] * (std::sin(t1) + std::sin(t2));
  }
  *x = sx * half;
  *y = sy * half;
}

bool GrClothoid::SetUp(const GeoPoint2d& p, const GeoPoint2d& e, double startRadius, double endRadius,
                       double parameter) {
  // Cleared before any test, so each refusal below leaves the clothoid unset even when it held a
  // valid curve before.
  set_ = false;
  knots_.clear();
  double k1 = curvatureOf(startRadius), k2 = curvatureOf(endRadius);
  double a = std::fabs(parameter);
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(e.x) || !std::isfinite(e.y) ||
      !std::isfinite(k1) || !std::isfinite(k2) || !std::isfinite(a)) {
    return false;
  }
  double dx = e.x - p.x, dy = e.y - p.y;
  double chord = std::hypot(dx, dy);
  // For A = 100, R1 = 0 and R2 = 200 the end curvatures are 0 and -0.005, so the length is 10000 *
  // 0.005 = 50.
  double len = a * a * std::fabs(k2 - k1);
  if (!std::isfinite(len)) return false;  // no curve this long joins two points
  p_ = p;
  if (!(len > 0.0)) {
    // No length: the straight p -> e.
    k0_ = dk_ = 0.0;
    length_ = chord;
    dir0_ = chord > 0.0 ? std::atan2(dy, dx) : 0.0;
    knots_.push_back({0.0, 0.0, 0.0});
    knots_.push_back({chord, chord, 0.0});
  } else {
    k0_ = k1;
    dk_ = (k2 - k1) / len;
    length_ = len;
    // The larger end curvature times the length bounds the turn from above, so the piece count
    // errs towards finer pieces.
    double turn = std::max(std::fabs(k1), std::fabs(k2)) * len;
    int pieces = static_cast<int>(std::min<double>(kMaxPieces, std::ceil(turn / kMaxTurnPerPiece)));
    if (pieces < 1) pieces = 1;
    knots_.reserve(static_cast<size_t>(pieces) + 1);
    double x = 0.0, y = 0.0;
    knots_.push_back({0.0, 0.0, 0.0});
    for (int i = 1; i <= pieces; ++i) {
      double s0 = len * (i - 1) / pieces, s1 = i == pieces ? len : len * i / pieces;
      double ix, iy;
      Integrate(s0, s1, &ix, &iy);
      x += ix;
      y += iy;
      knots_.push_back({s1, x, y});
    }
    double own = std::hypot(x, y);
    // A curve whose own ends all but meet offers no chord to scale or to turn into place, and
    // coinciding points would give a scale of 0.
    if (!(own > 1e-9 * len) || !(chord > 0.0)) return false;
    double scale = chord / own;
    if (std::fabs(scale - 1.0) > kMaxChordMismatch) return false;
    // The fitted curve is the same shape scaled: lengths grow, curvatures shrink by the factor.
    length_ = len * scale;
    k0_ = k1 / scale;
    // Curvature per length shrinks by the factor twice, once for each quantity. Theta at a scaled
    // distance thus equals the angle before scaling, which keeps the knots valid.
    dk_ = dk_ / (scale * scale);
    for (Knot& k : knots_) {
      k.s *= scale;
      k.x *= scale;
      k.y *= scale;
    }
    knots_.back().s = length_;
    dir0_ = dGeoAngleNormalize(std::atan2(dy, dx) - std::atan2(y, x));
  }
  cosDir_ = std::cos(dir0_);
  sinDir_ = std::sin(dir0_);
  set_ = true;
  return true;
}

// Needs the knots of a successful SetUp and s within [0, length_]; PointAt sees to both before it
// calls.
void GrClothoid::LocalAt(double s, double* x, double* y) const {
  size_t pieces = knots_.size() - 1;
  size_t j = 0;
  if (length_ > 0.0) {
    // Pieces are equally long, so the quotient gives the index directly; s = length_ gives one too
    // many and is pulled back to the last piece.
    j = static_cast<size_t>(s / length_ * static_cast<double>(pieces));
    if (j >= pieces) j = pieces - 1;
    // Rounding may put s just before the piece's start.
    while (j > 0 && s < knots_[j].s) --j;
    while (j + 1 < pieces && s > knots_[j + 1].s) ++j;
  }
  double ix, iy;
  Integrate(knots_[j].s, s, &ix, &iy);
  *x = knots_[j].x + ix;
  *y = knots_[j].y + iy;
}

void GrClothoid::PointAt(double s, GeoPoint2d* p, double* dir) const {
  if (!set_) {
    if (p) *p = p_;
    if (dir) *dir = 0.0;
    return;
  }
  // Written as a negation so that NaN also becomes 0.
  if (!(s > 0.0)) s = 0.0;
  if (s > length_) s = length_;
  if (p) {
    double x, y;
    LocalAt(s, &x, &y);
    p->x = p_.x + x * cosDir_ - y * sinDir_;
    p->y = p_.y + x * sinDir_ + y * cosDir_;
  }
  if (dir) *dir = dGeoAngleNormalize(dir0_ + Theta(s));
}
