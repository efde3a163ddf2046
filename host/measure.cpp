// Measures of the graphics database: stretches of elements, lengths, areas, directions, nearest
// searches, points along and feet on a stretch, crossings with a segment, the common-point test, curve
// split counts and the clothoid walker.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "host/stretch.h"
#include "host/vx2gr_internal.h"

namespace {

// The tests below work in parameters and angles, so this distance is first divided by the length
// of the segment or stretch, or by the radius.
constexpr double kOnTol = 1e-7;        // metres a crossing may lie beyond an end and still count as on it
constexpr int kMaxSplit = 10000;        // most pieces a split count gives
constexpr double kDefaultSplitTol = 0.001;  // tolerance used for a split count asked with none

// This radius is shared by all threads, while the clothoid below exists once per thread:
// boVgClotoideInit and the boVgClotoideGetP calls that follow it must run on the same thread.
std::atomic<double> g_hitRadius{0.001};
thread_local GrClothoid t_clothoid;

// std::fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn. For
// a tiny one such as -1e-20 that sum rounds to 2pi itself, which the last test turns into 0 to
// keep the upper bound excluded.
double anglePos(double a) {  // into [0, 2pi)
  a = std::fmod(a, kGeoTwoPi);
  if (a < 0) a += kGeoTwoPi;
  if (a >= kGeoTwoPi) a = 0.0;
  return a;
}

// An element of these types is the last of its part: walks over a part still handle it and stop
// after it.
bool endsPart(int type) { return type == kGrElmInvisible || type == kGrElmEnd; }

// Fills st as an arc; false when there is no arc.
bool setArc(GrStretch* st, const GeoPoint2d& centre, double start, double sweep) {
  // The radius is measured from p0, so the arc starts exactly at the element's point. A refusal
  // leaves st untouched, which lets grStretchOf keep the straight it has already filled in.
  double r = std::hypot(st->p0.x - centre.x, st->p0.y - centre.y);
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(sweep) || sweep == 0.0) return false;
  st->kind = GrStretchKind::kArc;
  st->centre = centre;
  st->radius = r;
  st->start = start;
  st->sweep = sweep;
  st->length = r * std::fabs(sweep);
  return true;
}

// Sweep from the start angle a0 to the angle am, turning the way of `sweep`.
double partialSweep(double a0, double am, double sweep) {
  // From a0 = 0 to am = 3pi/2 a positive sweep gives 3pi/2, while a negative one goes the other
  // way round and gives -pi/2.
  return sweep > 0 ? anglePos(am - a0) : -anglePos(a0 - am);
}

// Arc-length parameter on a curved stretch split into pieces for numeric sums.
int curvePieces(const GrStretch& st, double turnPerPiece) {
  // An arc's turn is exact; for a clothoid the largest curvature times the length is an upper
  // bound, so it may get more pieces than needed but not fewer.
  double turn = st.kind == GrStretchKind::kArc ? std::fabs(st.sweep)
                                                : st.clothoid.MaxCurvature() * st.length;
  double n = std::ceil(turn / turnPerPiece);
  // The negated test also catches NaN, which must not reach the integer cast.
  if (!(n >= 1.0)) n = 1.0;
  return static_cast<int>(std::min<double>(n, kMaxSplit));
}

// Contour sums of a stretch relative to the origin o: twice the area, the x and y moments.
struct Contour {
  double a2 = 0.0;  // int (x dy - y dx)
  double mx = 0.0;  // int x^2/2 dy
  double my = 0.0;  // -int y^2/2 dx
};

// Closed forms of the three contour integrals along the edge p -> q. Going counter-clockwise round
// a square of side 2 that starts at o, the edges add 0, 4, 4 and 0 to a2, so the area is 4; mx
// also comes to 4, which puts the centroid at x = 4 / 4 = 1.
void addStraight(Contour* c, const GeoPoint2d& o, const GeoPoint2d& p, const GeoPoint2d& q) {
  double x0 = p.x - o.x, y0 = p.y - o.y, x1 = q.x - o.x, y1 = q.y - o.y;
  c->a2 += x0 * y1 - x1 * y0;
  c->mx += (y1 - y0) * (x0 * x0 + x0 * x1 + x1 * x1) / 6.0;
  c->my -= (x1 - x0) * (y0 * y0 + y0 * y1 + y1 * y1) / 6.0;
}

void addStretch(Contour* c, const GeoPoint2d& o, const GrStretch& st) {
  if (st.kind == GrStretchKind::kStraight) {
    addStraight(c, o, st.p0, st.p1);
    return;
  }
  // Curves are summed numerically, arcs included, in pieces that turn by about a quarter radian at
  // most until kMaxSplit caps their number.
  int n = curvePieces(st, 0.25);
  for (int i = 0; i < n; ++i) {
    double s0 = st.length * i / n, s1 = st.length * (i + 1) / n;
    double half = 0.5 * (s1 - s0), mid = 0.5 * (s0 + s1);
    for (int k = 0; k < 10; ++k) {
      // The first five rounds take the nodes before the middle, the other five their mirror images
      // after it; k % 5 gives both halves the same weights.
      double s = k < 5 ? mid - half * kGrGaussX[k] : mid + half * kGrGaussX[k - 5];
      double w = kGrGaussW[k % 5] * half;
      GeoPoint2d p;
      double dir;
      grStretchPointAt(st, s, &p, &dir);
      // (tx, ty) is the unit tangent, so dx = tx ds and dy = ty ds, with ds contained in the
      // weight w.
      double x = p.x - o.x, y = p.y - o.y, tx = std::cos(dir), ty = std::sin(dir);
      c->a2 += w * (x * ty - y * tx);
      c->mx += w * 0.5 * x * x * ty;
      c->my -= w * 0.5 * y * y * tx;
    }
  }
}

// Area of the ring of the part from `first`; the moments and vertex sums go to the outs.
double partContour(const GrLine* line, const GrElm* first, Contour* c, GeoPoint2d* vertexSum, int* vertexCount) {
  GrStretch st;
  // Coordinates are taken relative to the part's first vertex, because products of large map
  // coordinates would lose the digits that a small area depends on.
  const GeoPoint2d o = first->xy;
  const GrElm* last = first;
  for (const GrElm* e = first; e; e = LiElmGetNext(e)) {
    last = e;
    vertexSum->x += e->xy.x - o.x;
    vertexSum->y += e->xy.y - o.y;
    ++*vertexCount;
    // The vertex has been counted above even when the element has no stretch, as with the closing
    // element of a part in an open line.
    if (grStretchOf(line, e, &st)) addStretch(c, o, st);
    if (endsPart(LiElmGetType(e))) break;
  }
  // An open line is closed with a straight from its last vertex back to the first, so that the
  // sums run over a ring. For a polygon the stretches of its own elements have to do this.
  if (!boLiLineIsPolygon(line)) addStraight(c, o, last->xy, first->xy);
  return 0.5 * c->a2;
}

// Signed area and centroid over the parts from `first` (one part when onePart).
double areaOf(const GrLine* line, const GrElm* first, bool onePart, GeoPoint2d* centroid) {
  if (!line || !first) {
    if (centroid) *centroid = {0.0, 0.0};
    return 0.0;
  }
  const GeoPoint2d o = first->xy;
  double area = 0.0, mx = 0.0, my = 0.0, vx = 0.0, vy = 0.0;
  int vn = 0;
  for (const GrElm* f = first; f;) {
    Contour c;
    GeoPoint2d vs{0.0, 0.0};
    int cnt = 0;
    double a = partContour(line, f, &c, &vs, &cnt);
    // Moments about the part's first vertex, moved to o.
    double dx = f->xy.x - o.x, dy = f->xy.y - o.y;
    // Areas are signed, counter-clockwise positive, so a part running clockwise takes its area and
    // moments out of the totals, as a hole does.
    area += a;
    // Moving the reference point adds area times shift. A part with area 4 and mx 4 whose first
    // vertex lies 10 to the right of o contributes 4 + 40 = 44, which puts its centroid 44 / 4 =
    // 11 from o.
    mx += c.mx + a * dx;
    my += c.my + a * dy;
    vx += vs.x + cnt * dx;
    vy += vs.y + cnt * dy;
    vn += cnt;
    if (onePart) break;
    // Finds the element that closes this part; the next part starts right after it, and a chain
    // that runs out ends the loop.
    const GrElm* e = f;
    while (e && !endsPart(LiElmGetType(e))) e = LiElmGetNext(e);
    f = e ? LiElmGetNext(e) : nullptr;
  }
  if (centroid) {
    // Without a usable area, as for a single point or a line that doubles back, the centroid
    // becomes the mean of the vertices. vn is at least 1 here because `first` is not null.
    if (area != 0.0 && std::isfinite(mx / area) && std::isfinite(my / area)) {
      *centroid = {o.x + mx / area, o.y + my / area};
    } else {
      *centroid = {o.x + vx / vn, o.y + vy / vn};
    }
  }
  return area;
}

// Crossing found by iLiElmIntersectLine: point, parameter along the segment, flag.
struct Crossing {
  GeoPoint2d p;
  // Runs from 0 at a to 1 at b, give or take the tolerance.
  double u;
  // 0 when the point lies on the element, 1 when it lies only on the element's extension.
  int flag;
};

void crossStraight(const GrStretch& st, const GeoPoint2d& a, const GeoPoint2d& b, Crossing* out, int* n) {
  double dx = st.p1.x - st.p0.x, dy = st.p1.y - st.p0.y, ex = b.x - a.x, ey = b.y - a.y;
  double ld = std::hypot(dx, dy), le = std::hypot(ex, ey);
  if (!(ld > 0.0) || !(le > 0.0)) return;
  double den = dx * ey - dy * ex;
  // den equals ld * le times the sine of the angle between the two, so the limit does not depend
  // on their lengths. Parallel lines give no crossing, even when they overlap.
  if (std::fabs(den) <= 1e-12 * ld * le) return;
  double wx = a.x - st.p0.x, wy = a.y - st.p0.y;
  double t = (wx * ey - wy * ex) / den;
  double u = (wx * dy - wy * dx) / den;
  // Only the segment limits the result; a miss of the element is still recorded and told apart by
  // the flag.
  if (u < -kOnTol / le || u > 1.0 + kOnTol / le) return;
  bool on = t >= -kOnTol / ld && t <= 1.0 + kOnTol / ld;
  out[(*n)++] = {{a.x + u * ex, a.y + u * ey}, u, on ? 0 : 1};
}

void crossArc(const GrStretch& st, const GeoPoint2d& a, const GeoPoint2d& b, Crossing* out, int* n) {
  double ex = b.x - a.x, ey = b.y - a.y;
  double le2 = ex * ex + ey * ey, le = std::sqrt(le2);
  if (!(le > 0.0)) return;
  // Parameter of the centre's foot on the line through a and b. The crossings lie at equal
  // distances on both sides of it: with radius 5, foot distance 3 and a segment of length 10, du
  // is 4 / 10 = 0.4.
  double uf = ((st.centre.x - a.x) * ex + (st.centre.y - a.y) * ey) / le2;
  double fx = a.x + uf * ex - st.centre.x, fy = a.y + uf * ey - st.centre.y;
  double h = std::hypot(fx, fy), r = st.radius;
  double tangentTol = 1e-9 * std::max(1.0, r);
  if (h > r + tangentTol) return;
  double us[2];
  int m = 0;
  // Inside this narrow band the line counts as touching and gives one crossing. It also guarantees
  // that r * r - h * h is positive in the other branch.
  if (h >= r - tangentTol) {
    us[m++] = uf;
  } else {
    double du = std::sqrt(r * r - h * h) / le;
    us[m++] = uf - du;
    us[m++] = uf + du;
  }
  double tolA = kOnTol / r, sw = std::fabs(st.sweep);
  for (int i = 0; i < m; ++i) {
    double u = us[i];
    if (u < -kOnTol / le || u > 1.0 + kOnTol / le) continue;
    GeoPoint2d p{a.x + u * ex, a.y + u * ey};
    double ang = std::atan2(p.y - st.centre.y, p.x - st.centre.x);
    double rel = st.sweep > 0 ? anglePos(ang - st.start) : anglePos(st.start - ang);
    // rel is the angle from the arc's start in its own direction of turn. A point a hair before
    // the start wraps round to almost 2pi, hence the second test.
    bool on = rel <= sw + tolA || rel >= kGeoTwoPi - tolA;
    out[(*n)++] = {p, u, on ? 0 : 1};
  }
}

void crossClothoid(const GrStretch& st, const GeoPoint2d& a, const GeoPoint2d& b, Crossing* out, int* n) {
  double ex = b.x - a.x, ey = b.y - a.y;
  double le2 = ex * ex + ey * ey, le = std::sqrt(le2);
  if (!(le > 0.0) || !(st.length > 0.0)) return;
  // Signed distance of the curve point from the line through a and b, positive on its left.
  // Crossings are the zeros of this function along the curve.
  auto side = [&](double s, GeoPoint2d* p) {
    st.clothoid.PointAt(s, p, nullptr);
    return (ex * (p->y - a.y) - ey * (p->x - a.x)) / le;
  };
  auto record = [&](double s) {
    // The caller's array has room for four entries. Clothoid crossings get flag 0 because s stays
    // within the stretch; unlike the other two kinds, its extension is not searched.
    if (*n >= 4) return;
    GeoPoint2d p;
    side(s, &p);
    double u = ((p.x - a.x) * ex + (p.y - a.y) * ey) / le2;
    if (u < -kOnTol / le || u > 1.0 + kOnTol / le) return;
    out[(*n)++] = {p, u, 0};
  };
  // Between samples only a change of sign is noticed, so the step must be short against the bends
  // of the curve: about 0.05 radian of turn, and no fewer than 64 steps.
  int samples = std::max(64, curvePieces(st, 0.05));
  GeoPoint2d p;
  double sPrev = 0.0, gPrev = side(0.0, &p);
  if (gPrev == 0.0) record(0.0);
  for (int i = 1; i <= samples; ++i) {
    double s = st.length * i / samples;
    double g = side(s, &p);
    if (g == 0.0) {
      record(s);
    } else if (gPrev != 0.0 && (g < 0) != (gPrev < 0)) {
      double lo = sPrev, hi = s, glo = gPrev;
      // Bisection: lo stays on the side whose sign is glo, hi on the other. The round limit ends
      // the loop should rounding keep the interval from shrinking to the wanted width.
      for (int k = 0; k < 100 && hi - lo > 1e-13 * st.length; ++k) {
        double midS = 0.5 * (lo + hi);
        double gm = side(midS, &p);
        if (gm == 0.0) {
          lo = hi = midS;
          break;
        }
        if ((gm < 0) == (glo < 0)) {
          lo = midS;
          glo = gm;
        } else {
          hi = midS;
        }
      }
      record(0.5 * (lo + hi));
    }
    sPrev = s;
    gPrev = g;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Stretches

bool grStretchOf(const GrLine* line, const GrElm* elm, GrStretch* st) {
  // Callers reuse one GrStretch over a whole chain, so the kind and length of the previous element
  // are wiped before the first return.
  st->kind = GrStretchKind::kNone;
  st->length = 0.0;
  if (!line || !elm) return false;
  int type = LiElmGetType(elm);
  bool polygon = boLiLineIsPolygon(line);
  // In an open line such an element closes its part and leads nowhere. In a polygon it may still
  // carry a stretch, which then depends on whether it has an end point.
  if (!polygon && endsPart(type)) return false;
  const GeoPoint2d* end = pLiElmGetEndP2d(line, elm);
  if (!end) return false;
  GeoPoint3d p, q;
  vLiElmGetP(line, elm, &p);
  vLiElmGetEndP(line, elm, &q);
  st->p0 = {p.x, p.y};
  st->p1 = *end;
  st->z0 = p.z;
  st->z1 = q.z;
  // Each element starts out as the straight p0 -> p1, and the cases below replace that only when
  // their curve can be built. Unusable curve data therefore yields the chord, with true as the
  // result.
  st->kind = GrStretchKind::kStraight;
  st->length = std::hypot(st->p1.x - st->p0.x, st->p1.y - st->p0.y);
  switch (type) {
    case kGrElmArc2p: {
      double r;
      int large;
      GeoPoint2d c;
      double a0, sweep;
      if (boLiElmGet2pArc(line, elm, &r, &large) && grArc2p(st->p0, st->p1, r, large, &c, &a0, &sweep)) {
        setArc(st, c, a0, sweep);
      }
      break;
    }
    case kGrElmArc3p: {
      const GrElm* mid = LiElmGetNext(elm);
      const GrElm* last = LiElmGetNext(mid);
      GeoPoint2d c;
      double r, a0, sweep;
      if (mid && last && LiElmGetType(mid) == kGrElmArc3pMid &&
          grArc3p(st->p0, mid->xy, last->xy, &c, &r, &a0, &sweep)) {
        double am = std::atan2(mid->xy.y - c.y, mid->xy.x - c.x);
        // The circle runs through all three points, but this element reaches only to the middle
        // one. With a whole sweep of pi and the middle point at pi/3, it gets pi/3.
        setArc(st, c, a0, partialSweep(a0, am, sweep));
      }
      break;
    }
    case kGrElmArc3pMid: {
      const GrElm* first = LiElmGetPrev(line, elm);
      GeoPoint2d c;
      double r, a0, sweep;
      if (first && LiElmGetType(first) == kGrElmArc3p &&
          grArc3p(first->xy, st->p0, st->p1, &c, &r, &a0, &sweep)) {
        double am = std::atan2(st->p0.y - c.y, st->p0.x - c.x);
        // The second half of the same circle: it starts at the middle point and takes what the
        // first half left, 2pi/3 in the example of the first half. Both halves use the same three
        // points, so together they make up the whole sweep.
        setArc(st, c, am, sweep - partialSweep(a0, am, sweep));
      }
      break;
    }
    case kGrElmClothoid: {
      double r1, r2, a;
      // When SetUp refuses the values, kind and length still describe the straight set above.
      if (boLiElmGetClotoide(line, elm, &r1, &r2, &a) && st->clothoid.SetUp(st->p0, st->p1, r1, r2, a)) {
        st->kind = GrStretchKind::kClothoid;
        st->length = st->clothoid.Length();
      }
      break;
    }
    default:
      break;
  }
  return true;
}

void grStretchPointAt(const GrStretch& st, double s, GeoPoint2d* p, double* dir) {
  // Also sends NaN to the start, so that s is a number from here on.
  if (!(s > 0.0)) s = 0.0;
  if (s > st.length) s = st.length;
  switch (st.kind) {
    case GrStretchKind::kArc: {
      // Distance over radius is the angle turned, counted down on a clockwise arc. The direction
      // of travel is a quarter turn ahead of the radius when turning counter-clockwise and a
      // quarter turn behind it otherwise.
      double a = st.start + (st.sweep > 0 ? s : -s) / st.radius;
      if (p) *p = {st.centre.x + st.radius * std::cos(a), st.centre.y + st.radius * std::sin(a)};
      if (dir) *dir = dGeoAngleNormalize(a + (st.sweep > 0 ? kGeoHalfPi : -kGeoHalfPi));
      break;
    }
    case GrStretchKind::kClothoid:
      st.clothoid.PointAt(s, p, dir);
      break;
    default: {
      double t = st.length > 0.0 ? s / st.length : 0.0;
      if (p) *p = {st.p0.x + t * (st.p1.x - st.p0.x), st.p0.y + t * (st.p1.y - st.p0.y)};
      if (dir) *dir = st.length > 0.0 ? std::atan2(st.p1.y - st.p0.y, st.p1.x - st.p0.x) : 0.0;
      break;
    }
  }
}

double grStretchNearest(const GrStretch& st, const GeoPoint2d& p, GeoPoint2d* foot) {
  double s = 0.0;
  switch (st.kind) {
    case GrStretchKind::kArc: {
      double dx = p.x - st.centre.x, dy = p.y - st.centre.y;
      if (std::hypot(dx, dy) <= 1e-12 * st.radius) break;  // every point is as near: the start
      double ang = std::atan2(dy, dx);
      // Angle from the start of the arc in its direction of turn. Up to the sweep, the radius
      // through p meets the arc itself and the foot lies there.
      double rel = st.sweep > 0 ? anglePos(ang - st.start) : anglePos(st.start - ang);
      double sw = std::fabs(st.sweep);
      if (rel <= sw) {
        s = rel * st.radius;
      } else {
        // Outside the arc: the nearer end.
        double d0 = std::hypot(p.x - st.p0.x, p.y - st.p0.y), d1 = std::hypot(p.x - st.p1.x, p.y - st.p1.y);
        // At equal distances the start wins.
        s = d1 < d0 ? st.length : 0.0;
      }
      break;
    }
    case GrStretchKind::kClothoid: {
      auto dist2 = [&](double t) {
        GeoPoint2d q;
        st.clothoid.PointAt(t, &q, nullptr);
        return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
      };
      // The distance to a clothoid can have several local minima, so coarse samples pick the
      // neighbourhood first and the search refines only there.
      int samples = std::max(32, curvePieces(st, 0.05));
      int best = 0;
      double bestD = dist2(0.0);
      for (int i = 1; i <= samples; ++i) {
        double d = dist2(st.length * i / samples);
        if (d < bestD) {
          bestD = d;
          best = i;
        }
      }
      // Golden-section search between the best sample's neighbours.
      double lo = st.length * std::max(0, best - 1) / samples;
      double hi = st.length * std::min(samples, best + 1) / samples;
      // The golden ratio satisfies g * g = 1 - g, so after each cut one of the two inner points is
      // already in the right place for the smaller interval, and a round costs one new distance
      // instead of two.
      const double g = 0.6180339887498949;
      double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
      double f1 = dist2(x1), f2 = dist2(x2);
      for (int k = 0; k < 200 && hi - lo > 1e-12 * std::max(1.0, st.length); ++k) {
        if (f1 < f2) {
          hi = x2;
          x2 = x1;
          f2 = f1;
          x1 = hi - g * (hi - lo);
          f1 = dist2(x1);
        } else {
          lo = x1;
          x1 = x2;
          f1 = f2;
          x2 = lo + g * (hi - lo);
          f2 = dist2(x2);
        }
      }
      s = 0.5 * (lo + hi);
      // The refinement presumes a single minimum between the neighbours. Should it end up farther
      // away than the best sample, that sample is used, which also lets an end of the curve be
      // returned.
      if (dist2(s) > bestD) s = st.length * best / samples;
      break;
    }
    case GrStretchKind::kStraight: {
      double dx = st.p1.x - st.p0.x, dy = st.p1.y - st.p0.y;
      double l2 = dx * dx + dy * dy;
      if (l2 > 0.0) {
        double t = ((p.x - st.p0.x) * dx + (p.y - st.p0.y) * dy) / l2;
        // Holds the foot on the stretch; boLiElmNormalTo leaves out this clamp on purpose of
        // reporting feet beyond the ends.
        t = std::clamp(t, 0.0, 1.0);
        s = t * st.length;
      }
      break;
    }
    default:
      break;
  }
  if (foot) grStretchPointAt(st, s, foot, nullptr);
  return s;
}

// ---------------------------------------------------------------------------------------------------
// Common points

double dViGetCommonPointHitRadius() { return g_hitRadius.load(); }

double dViSetCommonPointHitRadius(double radius) {
  double former = g_hitRadius.load();
  // A negative, infinite or NaN radius is ignored. The former value is returned either way, so a
  // caller can put it back afterwards.
  if (radius >= 0.0 && std::isfinite(radius)) g_hitRadius.store(radius);
  return former;
}

bool boViIsCommonPoint(const GeoPoint2d& p, const GeoPoint2d& q) {
  // The limit is included, so identical points match even with a radius of 0.
  return std::hypot(q.x - p.x, q.y - p.y) <= g_hitRadius.load();
}

bool boViIsCommonPoint(const GeoPoint3d& p, const GeoPoint3d& q) {
  // Heights play no part: points above one another are common points.
  return std::hypot(q.x - p.x, q.y - p.y) <= g_hitRadius.load();
}

// ---------------------------------------------------------------------------------------------------
// Lengths and areas

double dLiElmLength(const GrLine* line, const GrElm* elm) {
  GrStretch st;
  return grStretchOf(line, elm, &st) ? st.length : 0.0;
}

double dLiLineLength(const GrLine* line) {
  GrStretch st;
  double sum = 0.0;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    // An element without a stretch adds nothing, so gaps between the parts of an open line are not
    // counted.
    if (grStretchOf(line, e, &st)) sum += st.length;
  }
  return sum;
}

double dLiLinePartLength(const GrLine* line, const GrElm* partFirst) {
  if (!line) return 0.0;
  GrStretch st;
  double sum = 0.0;
  for (const GrElm* e = partFirst; e; e = LiElmGetNext(e)) {
    if (grStretchOf(line, e, &st)) sum += st.length;
    // Tested after the sum, so that a closing stretch of a polygon part is included.
    if (endsPart(LiElmGetType(e))) break;
  }
  return sum;
}

namespace {

// The line's station table, built afresh when the line changed since the last question. The running
// sum adds the element lengths one by one in chain order, as a walk over the line does, so a station
// from the table equals the one such a walk gives.
const GrStationTable& stationTable(const GrLine* line) {
  GrStationTable& t = line->stations;
  // Whoever changes the line must clear valid, or the old stations are returned. Filling the table
  // writes to the line's cache and to the index of each element although the line is const, so the
  // first question after a change is not a pure read.
  if (t.valid) return t;
  t.elms.clear();
  t.starts.clear();
  t.ascending = true;
  GrStretch st;
  double sum = 0.0;
  int index = 0;
  for (GrElm* e = line->first; e; e = e->next) {
    e->index = index++;
    t.elms.push_back(e);
    // Holds the station at which the element starts. Lengths 5, 3 and 2 give 0, 5, 8 and, with the
    // entry added after the loop, the total 10.
    t.starts.push_back(sum);
    if (grStretchOf(line, e, &st)) {
      // A length that is NaN would break the order of the sums, and the binary search in
      // LiLinePartElmAtStation relies on that order.
      if (!(st.length >= 0.0)) t.ascending = false;
      sum += st.length;
    }
  }
  t.starts.push_back(sum);
  t.partEnds.assign(t.elms.size(), 0);
  int end = static_cast<int>(t.elms.size()) - 1;
  // Walking backwards, each element takes over the index of the nearest part end at or after it. A
  // last part without a closing element ends at the last element of the chain.
  for (int i = end; i >= 0; --i) {
    if (endsPart(LiElmGetType(t.elms[static_cast<size_t>(i)]))) end = i;
    t.partEnds[static_cast<size_t>(i)] = end;
  }
  t.valid = true;
  return t;
}

// Index of elm in the table, or -1 when it is not one of the line's elements.
int tableIndex(const GrStationTable& t, const GrElm* elm) {
  if (!elm || elm->index < 0 || static_cast<size_t>(elm->index) >= t.elms.size()) return -1;
  // The index may stem from another line, so it counts only when the slot it names holds this very
  // element.
  return t.elms[static_cast<size_t>(elm->index)] == elm ? elm->index : -1;
}

}  // namespace

double dLiElmStation(const GrLine* line, const GrElm* elm) {
  if (!line) return 0.0;
  const GrStationTable& t = stationTable(line);
  const int i = tableIndex(t, elm);
  // An element that is null or not in the line gets the total length.
  return i < 0 ? t.starts.back() : t.starts[static_cast<size_t>(i)];
}

GrElm* LiLinePartElmAtStation(const GrLine* line, const GrElm* from, double s, double* station) {
  if (!line) return nullptr;
  const GrStationTable& t = stationTable(line);
  const int i = tableIndex(t, from);
  if (i < 0) return nullptr;
  size_t j = static_cast<size_t>(i);
  const size_t last = static_cast<size_t>(t.partEnds[j]);
  // Without ascending stations no search is possible and `from` itself is returned.
  if (t.ascending) {
    // End stations of the elements from..last are starts[i + 1 .. last + 1]; the first that reaches s.
    const auto begin = t.starts.begin() + static_cast<std::ptrdiff_t>(j + 1);
    const auto stop = t.starts.begin() + static_cast<std::ptrdiff_t>(last + 2);
    const size_t k = static_cast<size_t>(std::lower_bound(begin, stop, s) - t.starts.begin());
    // s is a station of the whole line, not of the part. With starts 0, 5, 8, 10 and a search from
    // the first element, s = 6 finds 8 at index 2 and so gives element 1, while s = 5 still
    // belongs to element 0. Beyond the part's end k - 1 is last + 1, which the minimum brings back
    // to the last element.
    j = std::min(k - 1, last);
  }
  if (station) *station = t.starts[j];
  return t.elms[j];
}

double dLiLinePartArea(const GrLine* line, const GrElm* partFirst, GeoPoint2d* centroid) {
  return areaOf(line, partFirst, true, centroid);
}

double dLiLineArea(const GrLine* line, GeoPoint2d* centroid) {
  return areaOf(line, LiElmGetFirst(line), false, centroid);
}

double dYgPolygonArea(const GrPolygon* polygon, GeoPoint2d* centroid) { return dLiLineArea(polygon, centroid); }

double dYgPolygonPartArea(const GrPolygon* polygon, const GrElm* partFirst, GeoPoint2d* centroid) {
  return dLiLinePartArea(polygon, partFirst, centroid);
}

// ---------------------------------------------------------------------------------------------------
// Directions and arc data

bool boLiElmEndDirs(const GrLine* line, const GrElm* elm, double* startDir, double* endDir) {
  GrStretch st;
  // A stretch of length 0 has no direction; the outs then stay as they were.
  if (!grStretchOf(line, elm, &st) || !(st.length > 0.0)) return false;
  grStretchPointAt(st, 0.0, nullptr, startDir);
  grStretchPointAt(st, st.length, nullptr, endDir);
  return true;
}

bool boLiElmGetStartDelta(const GrLine* line, const GrElm* elm, GeoPoint2d* centre, double* radius,
                          double* startAngle, double* sweep) {
  GrStretch st;
  // An arc element whose data made no arc has become a straight, so it gives false here as well.
  if (!grStretchOf(line, elm, &st) || st.kind != GrStretchKind::kArc) return false;
  if (centre) *centre = st.centre;
  if (radius) *radius = st.radius;
  if (startAngle) *startAngle = st.start;
  if (sweep) *sweep = st.sweep;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Points along a stretch

bool boLiElmGet2d3dOffsetPoint(const GrLine* line, const GrElm* elm, double s, double offset, GeoPoint3d* p,
                               double* dir) {
  GrStretch st;
  // NaN would pass both range comparisons below, so it has to be refused here.
  if (!grStretchOf(line, elm, &st) || !std::isfinite(s) || !std::isfinite(offset)) return false;
  // A distance a little outside the stretch is taken as its end.
  const double slack = 0.001;
  if (s < -slack || s > st.length + slack) return false;
  s = std::clamp(s, 0.0, st.length);
  GeoPoint2d q;
  double d;
  grStretchPointAt(st, s, &q, &d);
  // Heading along +x, where d is 0, an offset of 2 lands at q.y - 2. The height is interpolated by
  // distance along the stretch and does not depend on the offset.
  if (p) {
    // A positive offset lies to the right of the direction of travel.
    double t = st.length > 0.0 ? s / st.length : 0.0;
    *p = {q.x + offset * std::sin(d), q.y - offset * std::cos(d), st.z0 + t * (st.z1 - st.z0)};
  }
  if (dir) *dir = d;
  return true;
}

bool boLiElmNormalTo(const GrLine* line, const GrElm* elm, const GeoPoint2d& p, GeoPoint2d* foot, double* along,
                     int* beyond) {
  GrStretch st;
  if (!grStretchOf(line, elm, &st)) return false;
  // Unlike grStretchNearest, the foot may lie outside the element: `along` is then negative or
  // larger than the length, and `beyond` is 1.
  GeoPoint2d q = st.p0;
  double a = 0.0;
  int out = 0;
  switch (st.kind) {
    case GrStretchKind::kArc: {
      double dx = p.x - st.centre.x, dy = p.y - st.centre.y;
      if (std::hypot(dx, dy) <= 1e-12 * st.radius) return false;  // at the centre every direction is normal
      double ang = std::atan2(dy, dx);
      q = {st.centre.x + st.radius * std::cos(ang), st.centre.y + st.radius * std::sin(ang)};
      double rel = st.sweep > 0 ? anglePos(ang - st.start) : anglePos(st.start - ang);
      double sw = std::fabs(st.sweep);
      if (rel <= sw) {
        a = rel * st.radius;
      } else {
        // On the rest of the circle: past the end or before the start, whichever lies nearer.
        out = 1;
        // With radius 10, a sweep of pi/2 and rel = 11pi/6, the point is 4pi/3 past the end but
        // only pi/6 before the start, so the distance is -10 * pi/6, about -5.24.
        a = rel - sw <= kGeoTwoPi - rel ? rel * st.radius : (rel - kGeoTwoPi) * st.radius;
      }
      break;
    }
    case GrStretchKind::kClothoid: {
      a = grStretchNearest(st, p, &q);
      // At an end the normal runs on along the tangent there.
      for (double at : {0.0, st.length}) {
        if (a != at) continue;
        double d;
        grStretchPointAt(st, at, nullptr, &d);
        // Projection of p on the tangent at this end. Negative at the start or positive at the far
        // end means that p lies past the curve, and the foot moves out along the tangent by that
        // amount.
        double t = (p.x - q.x) * std::cos(d) + (p.y - q.y) * std::sin(d);
        if ((at == 0.0 && t < 0.0) || (at == st.length && t > 0.0)) {
          out = 1;
          a = at + t;
          q = {q.x + t * std::cos(d), q.y + t * std::sin(d)};
        }
        break;
      }
      break;
    }
    default: {
      double dx = st.p1.x - st.p0.x, dy = st.p1.y - st.p0.y;
      if (!(st.length > 0.0)) return false;
      // Not clamped: t below 0 or above 1 places the foot on the extension of the straight.
      double t = ((p.x - st.p0.x) * dx + (p.y - st.p0.y) * dy) / (st.length * st.length);
      q = {st.p0.x + t * dx, st.p0.y + t * dy};
      a = t * st.length;
      out = t < 0.0 || t > 1.0 ? 1 : 0;
      break;
    }
  }
  if (foot) *foot = q;
  if (along) *along = a;
  if (beyond) *beyond = out;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Searches

GrElm* LiLineFindNearestSeg(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                            double* dist) {
  GrStretch st;
  GrElm* best = nullptr;
  double bestD = 0.0;
  GeoPoint2d bestFoot{};
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    if (!grStretchOf(line, e, &st)) continue;
    GeoPoint2d q;
    grStretchNearest(st, p, &q);
    double d = std::hypot(q.x - p.x, q.y - p.y);
    // maxDist itself is still accepted. The strict comparison keeps the earlier element at equal
    // distances, as when p is nearest to the vertex two elements share.
    if (d <= maxDist && (!best || d < bestD)) {
      best = e;
      bestD = d;
      bestFoot = q;
    }
  }
  if (best) {
    if (foot) *foot = bestFoot;
    if (dist) *dist = bestD;
  }
  return best;
}

GrElm* LiLineFindNearestVertex(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                               double* dist) {
  GrElm* best = nullptr;
  double bestD = 0.0;
  // Looks at the points of all elements, including those that close a part and have no stretch in
  // an open line.
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    double d = std::hypot(e->xy.x - p.x, e->xy.y - p.y);
    if (d <= maxDist && (!best || d < bestD)) {
      best = e;
      bestD = d;
    }
  }
  if (best) {
    if (foot) *foot = best->xy;
    if (dist) *dist = bestD;
  }
  return best;
}

// ---------------------------------------------------------------------------------------------------
// Crossings

int iLiElmIntersectLine(const GrLine* line, const GrElm* elm, const GeoPoint2d& a, const GeoPoint2d& b,
                        GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2) {
  // The flags are set before the first return, so they read 1 when nothing is found; the points
  // are left untouched in that case.
  if (flag1) *flag1 = 1;
  if (flag2) *flag2 = 1;
  GrStretch st;
  if (!grStretchOf(line, elm, &st)) return 0;
  // A straight gives at most one crossing, an arc two, and the clothoid search stops recording at
  // four.
  Crossing found[4];
  int n = 0;
  switch (st.kind) {
    case GrStretchKind::kArc:
      crossArc(st, a, b, found, &n);
      break;
    case GrStretchKind::kClothoid:
      crossClothoid(st, a, b, found, &n);
      break;
    default:
      crossStraight(st, a, b, found, &n);
      break;
  }
  if (n == 0) return 0;
  // Crossings on the element come first, each group in order along the segment from a.
  auto before = [](const Crossing& x, const Crossing& y) {
    return x.flag != y.flag ? x.flag < y.flag : x.u < y.u;
  };
  for (int i = 1; i < n; ++i) {
    for (int j = i; j > 0 && before(found[j], found[j - 1]); --j) std::swap(found[j], found[j - 1]);
  }
  // Cut only after sorting, so crossings on the element are kept in preference to those on its
  // extension.
  if (n > 2) n = 2;
  if (p1) *p1 = found[0].p;
  if (flag1) *flag1 = found[0].flag;
  // With a single crossing both sets of outs receive it; only the returned count tells one from
  // two.
  const Crossing& second = n == 2 ? found[1] : found[0];
  if (p2) *p2 = second.p;
  if (flag2) *flag2 = second.flag;
  return n;
}

int iYgElmIntersectLine(const GrPolygon* polygon, const GrElm* elm, const GeoPoint2d& a, const GeoPoint2d& b,
                        GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2) {
  return iLiElmIntersectLine(polygon, elm, a, b, p1, p2, flag1, flag2);
}

// ---------------------------------------------------------------------------------------------------
// Curve splitting

namespace {

int piecesFor(double total, double step) {
  if (!(total > 0.0)) return 1;
  // A step of 0 arises when the tolerance is so small against the radius that 1 - tol / r rounds
  // to 1; the answer is then the cap instead of a division by zero.
  if (!(step > 0.0)) return kMaxSplit;
  // The small deduction keeps rounding from adding a piece: a ratio of 4.0000000001 gives 4, not
  // 5.
  double n = std::ceil(total / step - 1e-9);
  if (!(n >= 1.0)) return 1;
  return n > kMaxSplit ? kMaxSplit : static_cast<int>(n);
}

double splitTolerance(double tolerance) {
  return tolerance > 0.0 && std::isfinite(tolerance) ? tolerance : kDefaultSplitTol;
}

}  // namespace

int iGrArcSplitCount(double tolerance, double radius, double sweep) {
  double r = std::fabs(radius), sw = std::fabs(sweep);
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(sw)) return 1;
  double tol = splitTolerance(tolerance);
  // A chord over the angle phi stands off its arc by r (1 - cos(phi / 2)); no piece turns more than a
  // quarter.
  double phi = tol >= r ? kGeoPi : 2.0 * std::acos(1.0 - tol / r);
  phi = std::min(phi, kGeoHalfPi);
  return piecesFor(sw, phi);
}

int iGrClotoideSplitCount(double tolerance, double startRadius, double endRadius, double length) {
  if (!(length > 0.0) || !std::isfinite(length)) return 1;
  // Takes the sharper of the two ends, between which the curvature stays. A radius of 0 means a
  // straight end and adds nothing; with two such ends one piece is enough.
  double k = 0.0;
  if (startRadius != 0.0) k = std::max(k, std::fabs(1.0 / startRadius));
  if (endRadius != 0.0) k = std::max(k, std::fabs(1.0 / endRadius));
  if (!(k > 0.0) || !std::isfinite(k)) return 1;
  double tol = splitTolerance(tolerance);
  // A chord of length h on a curve of curvature at most k stands off it by about k h^2 / 8; no piece
  // turns more than a quarter.
  double h = std::sqrt(8.0 * tol / k);
  h = std::min(h, kGeoHalfPi / k);
  return piecesFor(length, h);
}

bool boVgClotoideInit(const GeoPoint3d& start, const GeoPoint3d& end, double startRadius, double endRadius,
                      double parameter, double* length) {
  // Replaces the curve this thread walks along; heights are ignored. After a refusal the clothoid
  // is unset, so boVgClotoideGetP gives false until an Init succeeds.
  bool ok = t_clothoid.SetUp({start.x, start.y}, {end.x, end.y}, startRadius, endRadius, parameter);
  if (length) *length = ok ? t_clothoid.Length() : 0.0;
  return ok;
}

bool boVgClotoideGetP(double s, GeoPoint2d* p, double* dir) {
  if (!t_clothoid.IsSet() || !std::isfinite(s)) return false;
  double len = t_clothoid.Length();
  // Grows with the length, so that distances summed up step by step may overshoot a long curve
  // slightly; PointAt then clamps them to the end.
  double slack = 1e-6 * std::max(1.0, len);
  if (s < -slack || s > len + slack) return false;
  t_clothoid.PointAt(s, p, dir);
  return true;
}
