// Reshaping lines of the graphics database: fillets at corners, parallel lines, removal of short
// stretches, vertex arrays with curves as chords, and the check that turns a line of closed parts
// into a polygon.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/stretch.h"
#include "host/vx2gr_internal.h"

namespace {

constexpr double kFitSlack = 1e-9;  // relative room a fillet leaves before a far vertex

bool endsPart(const GrElm* e) {
  int t = LiElmGetType(e);
  return t == kGrElmInvisible || t == kGrElmEnd;
}

// e starts its part: the first element of the line or the one after an invisible element.
bool startsPart(const GrElm* e) { return !e->prev || e->prev->type == kGrElmInvisible; }

// The stretch of e is a straight: kind 0, or the closing stretch of a polygon ring.
bool straightStretch(const GrLine* line, const GrElm* e) {
  int t = LiElmGetType(e);
  return t == kGrElmStraight || (line->polygon && (t == kGrElmInvisible || t == kGrElmEnd));
}

GrElm* partFirstOf(GrElm* e) {
  while (!startsPart(e)) e = e->prev;
  return e;
}

GrElm* partLastOf(GrElm* e) {
  while (!endsPart(e)) e = e->next;
  return e;
}

// The element whose vertex ends e's stretch: the next one, or the ring's first after a polygon part's
// last element; null for the end of an open part.
GrElm* stretchEnd(const GrLine* line, GrElm* e) {
  if (!endsPart(e)) return e->next;
  return line->polygon ? partFirstOf(e) : nullptr;
}

// The element whose stretch arrives at e: the one before it, or the ring's last for a polygon part's
// first element; null for the start of an open part.
GrElm* stretchStart(const GrLine* line, GrElm* e) {
  if (!startsPart(e)) return e->prev;
  return line->polygon ? partLastOf(e) : nullptr;
}

GeoPoint3d pointOf(const GrLine* line, const GrElm* e) {
  GeoPoint3d p;
  vLiElmGetP(line, e, &p);
  return p;
}

// Deletes e; when e ends a part, the element before it in the part ends it instead.
void deleteKeepingPartEnd(GrLine* line, GrElm* e) {
  if (endsPart(e) && !startsPart(e)) {
    int kind = LiElmGetType(e);
    GrElm* before = e->prev;
    vLiLineDeleteElm(line, e);
    boLiElmSetType(line, before, kind);
    return;
  }
  vLiLineDeleteElm(line, e);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Fillets

int iLiLineFillet(GrLine* line, GrElm* prev, GrElm* elm, double radius) {
  if (!line || !prev || !elm || prev == elm || !(radius > 0.0) || !std::isfinite(radius)) return -1;
  if (!straightStretch(line, prev) || !straightStretch(line, elm)) return -1;
  if (stretchEnd(line, prev) != elm) return -1;
  GrElm* far = stretchEnd(line, elm);
  if (!far || far == prev) return -1;
  GeoPoint3d a = pointOf(line, prev), b = pointOf(line, elm), c = pointOf(line, far);
  double len1 = std::hypot(b.x - a.x, b.y - a.y), len2 = std::hypot(c.x - b.x, c.y - b.y);
  if (!(len1 > 0.0) || !(len2 > 0.0)) return -1;
  double dir1 = std::atan2(b.y - a.y, b.x - a.x), dir2 = std::atan2(c.y - b.y, c.x - b.x);
  double turn = dGeoAngleDiff(dir2, dir1);  // positive: a left (counter-clockwise) turn
  if (std::fabs(turn) < 1e-12) return -1;
  double t = radius * std::tan(std::fabs(turn) / 2.0);  // corner to tangent point
  // The tangent points must stay clear of the far vertices, or a stretch of no length would be left.
  auto fits = [t](double len) { return len - t > kFitSlack * std::max(1.0, len); };
  if (!std::isfinite(t) || !fits(len1) || !fits(len2)) return -2;
  GeoPoint3d t1{b.x - t * std::cos(dir1), b.y - t * std::sin(dir1), b.z + (a.z - b.z) * t / len1};
  GeoPoint3d t2{b.x + t * std::cos(dir2), b.y + t * std::sin(dir2), b.z + (c.z - b.z) * t / len2};
  int kind = LiElmGetType(elm);
  bool invisibleEnd = kind == kGrElmInvisible;
  vLiElmSetP(line, elm, t1);
  GrElm* second = LiLineAddP(line, elm->next, t2);
  if (invisibleEnd) boLiElmSetType(line, second, kGrElmInvisible);
  else if (kind == kGrElmEnd && second->next) boLiElmSetType(line, second, kGrElmEnd);
  // A right turn has its centre to the right of travel: a positive radius.
  boLiElmSet2pArc(line, elm, turn > 0.0 ? -radius : radius, 0);
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Parallel lines

namespace {

struct Dir {
  double x, y;  // unit direction of travel
  bool set;     // the stretch has a length
};

// Offset of a vertex between the stretches of directions u (arriving) and v (leaving): the crossing of
// the two stretches moved by d to their right.
GeoPoint2d mitre(const Dir& u, const Dir& v, double d) {
  double n1x = u.y, n1y = -u.x, n2x = v.y, n2y = -v.x;
  double denom = 1.0 + u.x * v.x + u.y * v.y;
  if (denom < 1e-12) return {n1x * d, n1y * d};  // turns right round
  return {(n1x + n2x) * d / denom, (n1y + n2y) * d / denom};
}

// Moves the vertices of one part (pts, elements elms) by d; ring: the part closes from its last vertex
// to its first; joined: an open part whose ends are one point.
void parallelPart(GrLine* line, const std::vector<GrElm*>& elms, std::vector<GeoPoint2d>& pts, bool ring,
                  bool joined, double d) {
  size_t m = pts.size();
  size_t segs = ring ? m : m - 1;
  if (m < 2 || segs == 0) return;
  std::vector<Dir> dirs(segs);
  bool any = false;
  for (size_t i = 0; i < segs; ++i) {
    const GeoPoint2d& p = pts[i];
    const GeoPoint2d& q = pts[(i + 1) % m];
    double len = std::hypot(q.x - p.x, q.y - p.y);
    dirs[i] = len > 0.0 ? Dir{(q.x - p.x) / len, (q.y - p.y) / len, true} : Dir{0, 0, false};
    any = any || dirs[i].set;
  }
  if (!any) return;
  // Stretches of no length take the direction of the stretch before them; the first ones of an open
  // part take that of the first stretch with a length.
  size_t firstSet = 0;
  while (!dirs[firstSet].set) ++firstSet;
  // In a ring the stretch before the first ones is the last stretch with a length.
  Dir last = dirs[firstSet];
  if (ring) {
    size_t i = segs - 1;
    while (!dirs[i].set) --i;
    last = dirs[i];
  }
  for (size_t i = 0; i < segs; ++i) {
    if (dirs[i].set) last = dirs[i];
    else dirs[i] = last;
  }
  for (size_t i = 0; i < m; ++i) {
    GeoPoint2d off;
    if (ring) off = mitre(dirs[(i + segs - 1) % segs], dirs[i], d);
    else if (joined && (i == 0 || i == m - 1)) off = mitre(dirs[segs - 1], dirs[0], d);
    else if (i == 0) off = mitre(dirs[0], dirs[0], d);
    else if (i == m - 1) off = mitre(dirs[segs - 1], dirs[segs - 1], d);
    else off = mitre(dirs[i - 1], dirs[i], d);
    vLiElmSetP2d(line, elms[i], {pts[i].x + off.x, pts[i].y + off.y});
  }
}

}  // namespace

// Parallel lines with two-point arcs. Each stretch moves whole: a straight by the distance to its
// right, an arc to a concentric arc whose radius shrinks by the distance on its centre's side and grows
// on the other. Two moved stretches meet where they cross (taken whole: the straight's line, the arc's
// circle), at the crossing nearest their moved ends; when they do not cross, a straight joins them
// through a new vertex. Two straights meet as in parallelPart.

namespace {

struct OffsetStretch {
  bool set = false;      // the stretch has a length
  bool arc = false;      // a two-point arc with a circle (else measured as a straight)
  GeoPoint2d p0{}, p1{}; // its ends before the move
  Dir dir{0, 0, false};  // straight: unit direction of travel
  GeoPoint2d centre{};   // arc: centre
  double radius = 0.0;   // arc: radius of its circle before the move
  double moved = 0.0;    // arc: radius after the move
  double grow = 0.0;     // arc: change of the radius
  double sweep = 0.0;    // arc: signed sweep before the move (its sense of turning)
};

// The point p of the stretch's start or end, moved with the stretch.
GeoPoint2d movedPoint(const OffsetStretch& s, const GeoPoint2d& p, double d) {
  if (s.arc) {
    double k = s.moved / s.radius;
    return {s.centre.x + (p.x - s.centre.x) * k, s.centre.y + (p.y - s.centre.y) * k};
  }
  return {p.x + s.dir.y * d, p.y - s.dir.x * d};
}

// Crossings of the straight through a with direction u and the circle (c, r); returns their number.
int crossLineCircle(const GeoPoint2d& a, const Dir& u, const GeoPoint2d& c, double r, GeoPoint2d out[2]) {
  double t0 = (c.x - a.x) * u.x + (c.y - a.y) * u.y;
  GeoPoint2d f{a.x + t0 * u.x, a.y + t0 * u.y};
  double h = std::hypot(f.x - c.x, f.y - c.y);
  if (h > r) return 0;
  double w = std::sqrt(std::max(0.0, r * r - h * h));
  out[0] = {f.x - w * u.x, f.y - w * u.y};
  out[1] = {f.x + w * u.x, f.y + w * u.y};
  return 2;
}

int crossCircles(const GeoPoint2d& c1, double r1, const GeoPoint2d& c2, double r2, GeoPoint2d out[2]) {
  double dx = c2.x - c1.x, dy = c2.y - c1.y, dist = std::hypot(dx, dy);
  if (!(dist > 0.0) || dist > r1 + r2 || dist < std::fabs(r1 - r2)) return 0;
  double a = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
  double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  GeoPoint2d m{c1.x + a * dx / dist, c1.y + a * dy / dist};
  out[0] = {m.x + h * dy / dist, m.y - h * dx / dist};
  out[1] = {m.x - h * dy / dist, m.y + h * dx / dist};
  return 2;
}

// Where the moved stretches a (arriving) and b (leaving) meet at vertex v: true with the point, or
// false when they do not cross (*at then is a's moved end and *next b's moved start).
bool joinMoved(const OffsetStretch& a, const OffsetStretch& b, const GeoPoint2d& v, double d, GeoPoint2d* at,
               GeoPoint2d* next) {
  if (!a.arc && !b.arc) {
    GeoPoint2d off = mitre(a.dir, b.dir, d);
    *at = {v.x + off.x, v.y + off.y};
    return true;
  }
  GeoPoint2d ea = movedPoint(a, v, d), sb = movedPoint(b, v, d);
  double scale = std::max({1.0, std::fabs(v.x), std::fabs(v.y)});
  if (std::hypot(ea.x - sb.x, ea.y - sb.y) <= 1e-9 * scale) {  // a smooth join
    *at = ea;
    return true;
  }
  GeoPoint2d cand[2];
  int n;
  if (a.arc && b.arc) n = crossCircles(a.centre, a.moved, b.centre, b.moved, cand);
  else if (a.arc) n = crossLineCircle(sb, b.dir, a.centre, a.moved, cand);
  else n = crossLineCircle(ea, a.dir, b.centre, b.moved, cand);
  if (n == 0) {
    *at = ea;
    *next = sb;
    return false;
  }
  GeoPoint2d mid{(ea.x + sb.x) / 2, (ea.y + sb.y) / 2};
  auto far = [&](const GeoPoint2d& p) { return std::hypot(p.x - mid.x, p.y - mid.y); };
  *at = far(cand[1]) < far(cand[0]) ? cand[1] : cand[0];
  return true;
}

// A vertex's place after the move, and the vertex a straight join adds after it.
struct MovedVertex {
  GeoPoint2d at{};      // new place of the vertex
  bool joined = false;  // a straight join follows: a new vertex at `next` carries the vertex's stretch
  GeoPoint2d next{};
};

// The moves of one part with arcs (elements elms); ring: closes from its last vertex to its first;
// joined: an open part whose ends are one point. False when an arc would lose its radius.
bool planCurvedPart(const GrLine* line, const std::vector<GrElm*>& elms, bool ring, bool joined, double d,
                    std::vector<OffsetStretch>* stretches, std::vector<MovedVertex>* moved) {
  size_t m = elms.size();
  size_t segs = ring ? m : m - 1;
  stretches->assign(segs, OffsetStretch{});
  moved->assign(m, MovedVertex{});
  bool any = false;
  for (size_t i = 0; i < segs; ++i) {
    OffsetStretch& s = (*stretches)[i];
    s.p0 = elms[i]->xy;
    s.p1 = elms[(i + 1) % m]->xy;
    double len = std::hypot(s.p1.x - s.p0.x, s.p1.y - s.p0.y);
    if (!(len > 0.0)) continue;
    s.set = true;
    any = true;
    double r;
    int large;
    double a0;
    if (boLiElmGet2pArc(line, elms[i], &r, &large) && grArc2p(s.p0, s.p1, r, large, &s.centre, &a0, &s.sweep)) {
      s.arc = true;
      s.radius = std::hypot(s.p0.x - s.centre.x, s.p0.y - s.centre.y);
      // A clockwise arc (negative sweep) has its centre on the right of travel.
      s.grow = s.sweep < 0 ? -d : d;
      s.moved = s.radius + s.grow;
      if (!(s.moved > 1e-9 * s.radius)) return false;
    } else {
      s.dir = {(s.p1.x - s.p0.x) / len, (s.p1.y - s.p0.y) / len, true};
    }
  }
  if (!any) {
    for (size_t i = 0; i < m; ++i) (*moved)[i].at = elms[i]->xy;
    return true;
  }
  // A joined part is moved as the ring of its vertices but the last, which then follows the first.
  size_t cycle = joined ? m - 1 : m;
  bool wraps = ring || joined;
  // The stretch that ends at vertex i is stretch i - 1; stretches of no length are passed over.
  auto arriving = [&](size_t i) -> const OffsetStretch* {
    for (size_t k = 1; k <= segs; ++k) {
      if (!wraps && k > i) return nullptr;
      const OffsetStretch& s = (*stretches)[(i + cycle - k) % cycle];
      if (s.set) return &s;
    }
    return nullptr;
  };
  auto leaving = [&](size_t i) -> const OffsetStretch* {
    for (size_t k = 0; k < segs; ++k) {
      if (!wraps && i + k >= segs) return nullptr;
      const OffsetStretch& s = (*stretches)[(i + k) % cycle];
      if (s.set) return &s;
    }
    return nullptr;
  };
  for (size_t i = 0; i < cycle; ++i) {
    MovedVertex& mv = (*moved)[i];
    const GeoPoint2d& v = elms[i]->xy;
    const OffsetStretch* a = arriving(i);
    const OffsetStretch* b = leaving(i);
    if (a && b) {
      // In a run of vertices at one point only the one that starts the leaving stretch takes the
      // joining straight; the others stay at the end of the arriving stretch.
      mv.joined = !joinMoved(*a, *b, v, d, &mv.at, &mv.next) && (*stretches)[i].set;
    } else if (b) {
      mv.at = movedPoint(*b, v, d);
    } else if (a) {
      mv.at = movedPoint(*a, v, d);
    } else {
      mv.at = v;
    }
  }
  if (joined) (*moved)[m - 1].at = (*moved)[0].at;
  return true;
}

// Applies a planned move: vertices to their places, arcs to their moved radii (the large-arc flag
// from the sweep between their new ends), a new vertex after each straight join.
void applyCurvedPart(GrLine* line, const std::vector<GrElm*>& elms, const std::vector<OffsetStretch>& stretches,
                     const std::vector<MovedVertex>& moved) {
  size_t m = elms.size();
  for (size_t i = 0; i < m; ++i) vLiElmSetP2d(line, elms[i], moved[i].at);
  for (size_t i = 0; i < stretches.size(); ++i) {
    const OffsetStretch& s = stretches[i];
    if (!s.arc) continue;
    GeoPoint2d from = moved[i].joined ? moved[i].next : moved[i].at;
    const GeoPoint2d& to = moved[(i + 1) % m].at;
    double a0 = std::atan2(from.y - s.centre.y, from.x - s.centre.x);
    double a1 = std::atan2(to.y - s.centre.y, to.x - s.centre.x);
    double sweep = s.sweep > 0 ? dGeoAngleSweepCcw(a0, a1) : dGeoAngleSweepCcw(a1, a0);
    double r;
    int large;
    boLiElmGet2pArc(line, elms[i], &r, &large);
    // The stored radius changes by the distance (an arc stored with a radius below its half chord
    // takes its circle's).
    double stored = std::fabs(r) >= s.radius * (1.0 - 1e-9) ? std::fabs(r) + s.grow : s.moved;
    elms[i]->c[0] = r < 0 ? -stored : stored;
    elms[i]->flag = sweep > kGeoPi ? 1 : 0;
  }
  for (size_t i = 0; i < m; ++i) {
    if (!moved[i].joined) continue;
    // The new vertex takes over the stretch that left the vertex; the vertex carries the join.
    GrElm* e = elms[i];
    GrElm* n = LiLineAddP(line, e->next, {moved[i].next.x, moved[i].next.y, e->z});
    n->type = e->type;
    n->c[0] = e->c[0];
    n->flag = e->flag;
    std::memcpy(LiElmGetData(line, n), LiElmGetData(line, e), static_cast<size_t>(line->elmDataSize));
    e->type = kGrElmStraight;
    e->c[0] = 0.0;
    e->flag = 0;
  }
  grLineChanged(line);
}

bool hasOnlyStraightsAndArcs(const GrLine* line) {
  for (const GrElm* e = line->first; e; e = e->next) {
    int t = LiElmGetType(e);
    if (t != kGrElmStraight && t != kGrElmArc2p && t != kGrElmInvisible && t != kGrElmEnd) return false;
  }
  return true;
}

}  // namespace

bool boLiLineParallel(GrLine* line, double distance) {
  if (!line || !line->first || !std::isfinite(distance)) return false;
  bool straight = boLiLineHasOnlyStraightElements(line);
  if (!straight && !hasOnlyStraightsAndArcs(line)) return false;
  std::vector<GrElm*> elms;
  std::vector<GeoPoint2d> pts;
  if (straight) {
    for (GrElm* f = line->first; f;) {
      elms.clear();
      pts.clear();
      GrElm* e = f;
      for (;; e = e->next) {
        elms.push_back(e);
        pts.push_back(e->xy);
        if (endsPart(e)) break;
      }
      GrElm* nextPart = e->next;
      bool joined = !line->polygon && pts.size() >= 3 && boViIsCommonPoint(pts.front(), pts.back());
      parallelPart(line, elms, pts, line->polygon, joined, distance);
      f = nextPart;
    }
    return true;
  }
  // With arcs every part is planned first, so that an arc that would lose its radius leaves the whole
  // line unchanged.
  struct Plan {
    std::vector<GrElm*> elms;
    std::vector<OffsetStretch> stretches;
    std::vector<MovedVertex> moved;
  };
  std::vector<Plan> plans;
  for (GrElm* f = line->first; f;) {
    Plan plan;
    GrElm* e = f;
    for (;; e = e->next) {
      plan.elms.push_back(e);
      if (endsPart(e)) break;
    }
    f = e->next;
    size_t m = plan.elms.size();
    if (m < 2) continue;
    bool joined = !line->polygon && m >= 3 && boViIsCommonPoint(plan.elms.front()->xy, plan.elms.back()->xy);
    if (!planCurvedPart(line, plan.elms, line->polygon, joined, distance, &plan.stretches, &plan.moved)) {
      return false;
    }
    plans.push_back(std::move(plan));
  }
  for (const Plan& plan : plans) applyCurvedPart(line, plan.elms, plan.stretches, plan.moved);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Short stretches

int iLiLineRemoveShorterElementsThan(GrLine* line, int, double minLength) {
  if (!line || !(minLength > 0.0)) return 0;
  int removed = 0;
  bool ring = line->polygon;
  size_t keep = ring ? 3 : 2;
  for (GrElm* f = line->first; f;) {
    GrElm* last = partLastOf(f);
    GrElm* nextPart = last->next;
    size_t count = 1;
    for (GrElm* x = f; x != last; x = x->next) ++count;
    GrElm* e = f;
    while (e && count > keep) {
      GrElm* n = stretchEnd(line, e);
      if (!n || n == e) break;
      bool short_ = straightStretch(line, e) && dLiElmLength(line, e) < minLength;
      if (short_) {
        // The end vertex goes when the stretch leaving it is straight too (the two merge into one
        // straight from e) and it does not end an open part.
        if (straightStretch(line, n) && (ring || !endsPart(n))) {
          deleteKeepingPartEnd(line, n);
          --count;
          ++removed;
          continue;  // e's new stretch may be short as well
        }
        // Else the start vertex, when the stretch arriving at it is straight.
        GrElm* before = stretchStart(line, e);
        if (before && straightStretch(line, before)) {
          bool wasFirst = startsPart(e);
          GrElm* after = e->next;
          deleteKeepingPartEnd(line, e);
          --count;
          ++removed;
          e = wasFirst ? after : before;
          continue;
        }
      }
      if (endsPart(e)) break;
      e = e->next;
    }
    f = nextPart;
  }
  return removed;
}

// ---------------------------------------------------------------------------------------------------
// Vertex arrays

struct GrVertexArray3d {
  std::vector<GeoPoint3d> pts;  // the points of every part, in order
  std::vector<int> sizes;       // points per part
};

namespace {

// Appends the inner points of e's stretch (curves by their chords) and its end point.
void addStretchPoints(const GrLine* line, const GrElm* e, double tolerance, GrVertexArray3d* va) {
  GrStretch st;
  if (!grStretchOf(line, e, &st)) return;
  int n = 1;
  if (st.kind == GrStretchKind::kArc) {
    n = iGrArcSplitCount(tolerance, st.radius, st.sweep);
  } else if (st.kind == GrStretchKind::kClothoid) {
    double r1 = 0, r2 = 0, a = 0;
    boLiElmGetClotoide(line, e, &r1, &r2, &a);
    n = iGrClotoideSplitCount(tolerance, r1, r2, st.length);
  }
  for (int i = 1; i < n; ++i) {
    double s = st.length * i / n;
    GeoPoint2d p;
    grStretchPointAt(st, s, &p, nullptr);
    va->pts.push_back({p.x, p.y, st.z0 + (st.z1 - st.z0) * i / n});
  }
  va->pts.push_back({st.p1.x, st.p1.y, st.z1});
}

}  // namespace

GrVertexArray3d* pLiLineCreateVertexArray3d(const GrLine* line, double tolerance) {
  if (!line) return nullptr;
  // One array per thread, reused by the next call: callers read it and never free it.
  thread_local GrVertexArray3d va;
  va.pts.clear();
  va.sizes.clear();
  for (GrElm* f = line->first; f;) {
    size_t start = va.pts.size();
    va.pts.push_back(pointOf(line, f));
    GrElm* e = f;
    for (; !endsPart(e); e = e->next) addStretchPoints(line, e, tolerance, &va);
    if (line->polygon && e != f) addStretchPoints(line, e, tolerance, &va);  // back to the first point
    va.sizes.push_back(static_cast<int>(va.pts.size() - start));
    f = e->next;
  }
  return &va;
}

const GeoPoint3d* pGrGetVertexArray3d(const GrVertexArray3d* array, int* partCount, const int** partSizes) {
  if (partCount) *partCount = 0;
  if (partSizes) *partSizes = nullptr;
  if (!array || array->pts.empty()) return nullptr;
  if (partCount) *partCount = static_cast<int>(array->sizes.size());
  if (partSizes) *partSizes = array->sizes.data();
  return array->pts.data();
}

// ---------------------------------------------------------------------------------------------------
// Closed parts to polygon

bool boLiLineCheckAndSetAsPolygon2(GrLine* line, int removeClosing, int) {
  if (!line || !line->first) return false;
  if (line->polygon) return true;
  for (GrElm* f = line->first; f;) {
    GrElm* last = partLastOf(f);
    if (!boViIsCommonPoint(f->xy, last->xy)) return false;
    f = last->next;
  }
  line->polygon = true;
  grLineChanged(line);
  if (!removeClosing) return true;
  for (GrElm* f = line->first; f;) {
    GrElm* last = partLastOf(f);
    GrElm* nextPart = last->next;
    // The closing vertex repeats the first; the stretch arriving there must be straight, or the
    // ring would lose its curve.
    if (last != f && LiElmGetType(last->prev) == kGrElmStraight) deleteKeepingPartEnd(line, last);
    f = nextPart;
  }
  return true;
}
