// Side of a point against the stretch of a line element.
#include <cmath>

#include "host/stretch.h"

namespace {

constexpr double kOnLine = 1e-9;  // a distance this small counts as on the line

// Signed distance of p from the line through q in direction dir: positive on its right.
double rightOf(const GeoPoint2d& q, double dir, const GeoPoint2d& p) {
  return std::sin(dir) * (p.x - q.x) - std::cos(dir) * (p.y - q.y);
}

}  // namespace

double dLiElmSideOfPoint(const GrLine* line, const GrElm* elm, const GeoPoint2d& p) {
  GrStretch st;
  if (!grStretchOf(line, elm, &st)) return 0.0;
  double side = 0.0;
  switch (st.kind) {
    case GrStretchKind::kArc: {
      // A clockwise arc (negative sweep) has its centre, and so its inside, on the right.
      const double r = std::hypot(p.x - st.centre.x, p.y - st.centre.y);
      side = st.sweep < 0.0 ? st.radius - r : r - st.radius;
      break;
    }
    case GrStretchKind::kClothoid: {
      GeoPoint2d q{};
      const double along = grStretchNearest(st, p, &q);
      double dir = 0.0;
      grStretchPointAt(st, along, nullptr, &dir);
      side = rightOf(q, dir, p);
      break;
    }
    case GrStretchKind::kStraight:
      side = rightOf(st.p0, std::atan2(st.p1.y - st.p0.y, st.p1.x - st.p0.x), p);
      break;
    case GrStretchKind::kNone:
      break;
  }
  return std::fabs(side) < kOnLine ? 0.0 : side;
}
