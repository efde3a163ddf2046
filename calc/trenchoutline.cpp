// Backfill and terraced-bottom outlines of the trench, walked into surface points.
#include "calc/trenchoutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/profilecross.h"
#include "calc/trenchsurf.h"
#include "calc/trenchwidth.h"
#include "design/ditchparam.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"

namespace {

// Turns the pipes crossing one section into a joined polygon, and that polygon into numbered width
// and slope entries for a surface group. Both shape builders collect a record per pipe, union the
// trapezoids, orient the ring, bridge its valleys, drop short edges and pick a start vertex before
// walking outward. The order matters: bridging and walking need a known ring direction, and
// orienting rebuilds the vertices, so element pointers taken earlier are stale. The steps share
// the polygon and edit it in place.
constexpr double kUndef = -99999.0;
constexpr double kNear = 0.001;            // a crossing this near a vertex is that vertex
constexpr double kNeighbourReach = 25.0;   // a neighbour farther than this gives no level
constexpr double kFar = 10000.0;           // far ends of the horizontal through the foundation box
constexpr double kLevelStep = 0.005;       // levels further apart than this are different (design 3)
constexpr double kShortEdge = 0.001;       // edges shorter than this are removed
constexpr int kTailFirst = 90;             // numbers of the tail entries
constexpr int kTailSecond = 91;

// The ring of an outline: its first part, walked round.
GrElm* Next(const GrPolygon* p, const GrElm* e) {
  GrElm* n = YgElmGetNext(e);
  return n ? n : YgElmGetFirst(p);
}
GrElm* Prev(const GrPolygon* p, const GrElm* e) {
  GrElm* n = YgElmGetPrev(p, e);
  return n ? n : YgElmGetLast(p);
}
GeoPoint2d At(const GrPolygon* p, const GrElm* e) {
  GeoPoint2d q{0.0, 0.0};
  vYgElmGetP2d(p, e, &q);
  return q;
}

// The vertices of the polygon's first part.
std::vector<GeoPoint2d> FirstPart(const GrPolygon* p) {
  std::vector<GeoPoint2d> ring;
  for (GrElm* e = YgElmGetFirst(p); e; e = YgElmGetNext(e)) {
    ring.push_back(At(p, e));
    if (YgElmGetType(e) == kGrElmInvisible || YgElmGetType(e) == kGrElmEnd) break;
  }
  return ring;
}

void SetRing(GrPolygon* p, const std::vector<GeoPoint2d>& ring) {
  vYgPolygonDeleteElms(p);
  for (const GeoPoint2d& q : ring) YgPolygonAddP2d(p, nullptr, q);
}

// Shoelace sum, negative for a clockwise ring: (0,0), (0,1), (1,1), (1,0) gives -1. The modulo
// brings in the closing edge.
double SignedArea(const std::vector<GeoPoint2d>& ring) {
  double a = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const GeoPoint2d& p = ring[i];
    const GeoPoint2d& q = ring[(i + 1) % ring.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

// Direction of the edge leaving e, in (-pi, pi].
double LeavingDir(const GrPolygon* p, const GrElm* e) {
  const GeoPoint2d a = At(p, e), b = At(p, Next(p, e));
  return std::atan2(b.y - a.y, b.x - a.x);
}
double Fold(double a) {
  while (a <= -std::numbers::pi) a += 2.0 * std::numbers::pi;
  while (a > std::numbers::pi) a -= 2.0 * std::numbers::pi;
  return a;
}
bool DirIs(double dir, double angle) { return boGeoEqual(Fold(dir), Fold(angle)); }

// The point on the segment a-b at level y.
GeoPoint2d AtLevel(const GeoPoint2d& a, const GeoPoint2d& b, double y) {
  // A level edge would divide by zero, so the far end's x is taken. Otherwise, from (0,10) to
  // (3,7) at level 8, t is 2/3 and the point is (2,8).
  if (boGeoEqual(a.y, b.y)) return GeoPoint2d{b.x, y};
  const double t = (y - a.y) / (b.y - a.y);
  return GeoPoint2d{a.x + t * (b.x - a.x), y};
}

// Deletes the vertices from `from` up to and including `to`, walking forward.
void DeleteRun(GrPolygon* p, GrElm* from, GrElm* to) {
  for (GrElm* e = from;;) {
    // The successor is fetched before the delete, because e is gone after it.
    GrElm* n = Next(p, e);
    const bool last = e == to;
    vYgPolygonDeleteElm(p, e);
    if (last) return;
    e = n;
  }
}

GrElm* Leftmost(const GrPolygon* p) {
  GrElm* best = nullptr;
  for (GrElm* e = YgElmGetFirst(p); e; e = YgElmGetNext(e))
    if (!best || At(p, e).x < At(p, best).x) best = e;
  return best;
}
GrElm* Rightmost(const GrPolygon* p) {
  GrElm* best = nullptr;
  for (GrElm* e = YgElmGetFirst(p); e; e = YgElmGetNext(e))
    if (!best || At(p, e).x > At(p, best).x) best = e;
  return best;
}

bool Flat(double slope) { return boGeoEqual(slope, 0.0); }
bool DesignFlat(int design) { return design == 1 || design == 3 || design == 4; }

}  // namespace

void SfCalcSurfEntryInit(SfCalcSurfEntry* entry, int major, int middle, double width, double slope) {
  if (!entry) return;
  entry->major = major;
  entry->middle = middle;
  entry->width = width;
  entry->slope = slope;
}

// ---- outline operations ----

void vSfCalcOutlineAddTrapezoid(SfCalcHostLinePtr* holder, double x, double y, double leftWidth, double rightWidth,
                                double angle) {
  if (!holder) return;
  const GeoPoint2d b{x - leftWidth, y};
  const GeoPoint2d a{x + rightWidth, y};
  // Each leg starts at an end of the flat edge: at 45 degrees its far end lies 35.36 outward and
  // as much down. A negative angle flips only the sine, so the legs rise instead.
  const GeoPoint2d b1{b.x - kSfOutlineLeg * std::cos(angle), b.y - kSfOutlineLeg * std::sin(angle)};
  const GeoPoint2d a1{a.x + kSfOutlineLeg * std::cos(-angle), a.y + kSfOutlineLeg * std::sin(-angle)};
  SfCalcHostLinePtr piece(YgPolygonCreate(0, 0, 0));
  if (!piece) return;
  for (const GeoPoint2d& q : {b1, b, a, a1}) YgPolygonAddP2d(piece.get(), nullptr, q);
  if (!*holder) holder->reset(YgPolygonCreate(0, 0, 0));
  if (!*holder) return;
  if (!YgElmGetFirst(holder->get())) {
    boYgPolygonCopy(holder->get(), piece.get());
    return;
  }
  SfCalcHostLinePtr joined(
      pYgPolygonPolygonClipAndSortPartsForIslands(holder->get(), piece.get(), kGrClipUnion, kGrClipSortIslands));
  // A failed union leaves the outline as it was, without this piece.
  if (!joined) return;
  SetRing(holder->get(), FirstPart(joined.get()));
}

// Negating y also reverses the ring's direction, since the area changes sign. A second call
// restores the levels, which lets the terraced bottom borrow the hump's bridging.
void vSfCalcOutlineMirror(GrPolygon* polygon) {
  for (GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e)) {
    GeoPoint2d q = At(polygon, e);
    q.y = -q.y;
    vYgElmSetP2d(polygon, e, q);
  }
}

// The ring is written back even when its direction already fits, so parts after the first are
// dropped and element pointers go stale either way. Fewer than three vertices are left alone.
void vSfCalcOutlineOrient(GrPolygon* polygon, bool clockwise) {
  if (!polygon) return;
  std::vector<GeoPoint2d> ring = FirstPart(polygon);
  if (ring.size() < 3) return;
  if ((SignedArea(ring) < 0.0) != clockwise) std::reverse(ring.begin(), ring.end());
  SetRing(polygon, ring);
}

// The search gives up at a vertex left of elm, where the ring has turned back, at another falling
// edge, which opens a valley of its own, or back at elm. Without walk the rise must start at the
// very next vertex, as in a plain V; with it, other edges may lie between.
GrElm* pSfCalcOutlineFindRise(GrPolygon* polygon, GrElm* elm, double angle, bool walk) {
  if (!polygon || !elm) return nullptr;
  const double left = At(polygon, elm).x;
  GrElm* e = Next(polygon, elm);
  for (bool first = true;; first = false) {
    if (At(polygon, e).x < left) return nullptr;
    const double dir = LeavingDir(polygon, e);
    if (DirIs(dir, angle)) return e;
    if (DirIs(dir, -angle) || e == elm) return nullptr;
    if (first && !walk) return nullptr;
    e = Next(polygon, e);
  }
}

// In a valley p1 is the top of the fall, p2 its foot, p3 the foot of the rise and p4 its top; in a
// plain V p2 and p3 are one vertex. The lower of the two tops is carried level across to the
// opposite flank. Starting at the leftmost vertex of a clockwise ring leads the walk over the top
// from left to right.
bool boSfCalcOutlineBridgeValleys(GrPolygon* polygon, double angle, bool walk) {
  if (!polygon || iYgElmGetCount(polygon) < 4) return false;
  GrElm* start = Leftmost(polygon);
  bool bridged = false;
  GrElm* e = start;
  // Every vertex is visited at most once and every bridge deletes one at least, so the walk ends.
  for (int guard = 4 * iYgElmGetCount(polygon) + 4; guard > 0; --guard) {
    GrElm* next = Next(polygon, e);
    if (DirIs(LeavingDir(polygon, e), -angle)) {
      if (GrElm* p3 = pSfCalcOutlineFindRise(polygon, e, angle, walk)) {
        GrElm* p1 = e;
        GrElm* p2 = Next(polygon, p1);
        GrElm* p4 = Next(polygon, p3);
        const GeoPoint2d a1 = At(polygon, p1), a2 = At(polygon, p2), a3 = At(polygon, p3), a4 = At(polygon, p4);
        // The walk stops on meeting start again. If the bridge may delete start, that test could
        // no longer succeed, so the pass ends right after such a bridge.
        bool deletesStart = false;
        for (GrElm* q = p2;; q = Next(polygon, q)) {
          if (q == start) deletesStart = true;
          if (q == p3) break;
        }
        if (boGeoEqual(a1.y, a4.y)) {
          DeleteRun(polygon, p2, p3);
          next = p4;
        } else if (a4.y < a1.y) {
          // The right top is lower, so the foot is pulled up the falling edge to its level: with
          // tops (0,10) and (4,8) and the foot at (3,7), p2 moves to (2,8) and a level edge leads
          // to p4.
          vYgElmSetP2d(polygon, p2, AtLevel(a1, a2, a4.y));
          if (p2 != p3) DeleteRun(polygon, Next(polygon, p2), p3);
          next = p4;
        } else {
          // The left top is lower, so the foot of the rise moves up to its level. The walk goes on
          // from p3, whose edge still rises to p4.
          vYgElmSetP2d(polygon, p3, AtLevel(a3, a4, a1.y));
          if (p2 != p3) {
            GrElm* last = Prev(polygon, p3);
            DeleteRun(polygon, p2, last);
          }
          next = p3;
        }
        bridged = true;
        if (deletesStart) return bridged;
        if (next == start) return bridged;
        e = next;
        continue;
      }
    }
    if (next == start) return bridged;
    e = next;
  }
  return bridged;
}

// Needs a clockwise ring, where the vertices after the leftmost and before the rightmost are the
// ends of the top. The top is drawn out level to the legs' outer x: one from -0.5 to 0.5 at level
// 2 with 45 degree legs gets corners at (-35.86, 2) and (35.86, 2).
void vSfCalcOutlineVerticalEnds(GrPolygon* polygon) {
  GrElm* l = Leftmost(polygon);
  GrElm* r = Rightmost(polygon);
  if (!l || !r || l == r) return;
  const GeoPoint2d lp = At(polygon, l), rp = At(polygon, r);
  // Both levels are read before a vertex goes in, as an insertion changes which vertices are
  // neighbours.
  const double leftLevel = At(polygon, Next(polygon, l)).y;
  const double rightLevel = At(polygon, Prev(polygon, r)).y;
  YgPolygonAddP2d(polygon, YgElmGetNext(l), GeoPoint2d{lp.x, leftLevel});
  YgPolygonAddP2d(polygon, r, GeoPoint2d{rp.x, rightLevel});
}

// The closing edge is tested too, so asking for the highest on a hump and the lowest on a valley
// is what keeps the hit off the edge joining the leg ends. Vertical edges are passed over because
// the interpolation would divide by zero.
GrElm* pSfCalcOutlinePointAt(GrPolygon* polygon, double x, bool highest) {
  if (!polygon || iYgElmGetCount(polygon) < 2) return nullptr;
  GrElm* bestElm = nullptr;
  double bestY = 0.0;
  for (GrElm* e = YgElmGetFirst(polygon); e; e = YgElmGetNext(e)) {
    const GeoPoint2d a = At(polygon, e), b = At(polygon, Next(polygon, e));
    if (boGeoEqual(a.x, b.x) || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    const double y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    if (!bestElm || (highest ? y > bestY : y < bestY)) {
      bestElm = e;
      bestY = y;
    }
  }
  if (!bestElm) return nullptr;
  const GeoPoint2d hit{x, bestY};
  GrElm* end = Next(polygon, bestElm);
  // Snapping to an end of the edge avoids a tiny extra edge, which the walk would number as a
  // surface of its own.
  if (dGeoDistance(&hit, pYgElmGetP2d(polygon, bestElm)) <= kNear) return bestElm;
  if (dGeoDistance(&hit, pYgElmGetP2d(polygon, end)) <= kNear) return end;
  return YgPolygonAddP2d(polygon, YgElmGetNext(bestElm), hit);
}

void vSfCalcOutlineLevelFromNeighbour(GrPolygon* polygon, GrElm* elm) {
  if (!polygon || !elm || iYgElmGetCount(polygon) < 3) return;
  GeoPoint2d p = At(polygon, elm);
  const GeoPoint2d before = At(polygon, Prev(polygon, elm));
  const GeoPoint2d after = At(polygon, Next(polygon, elm));
  // With the vertex at (0,5), the one before at (-30,35) and the one after at (2,3), the first
  // distance is about 42.4, so the level becomes 3. The second test measures from the vertex as
  // already moved.
  if (dGeoDistance(&p, &before) > kNeighbourReach) p.y = after.y;
  if (dGeoDistance(&p, &after) > kNeighbourReach) p.y = before.y;
  vYgElmSetP2d(polygon, elm, p);
}

double dSfCalcFoundationBox(GrPolygon* polygon, const SfSection* section, double thickness, double x) {
  const SfSectionLine* line = section ? pSfSectFindLine(section, lSfLayerIdMake(1, kSfTrenchLayer)) : nullptr;
  if (!line) return kUndef;
  const double height = dSfSectLineHeightAt(line, static_cast<float>(x));
  if (!(height > -99998.0)) return kUndef;
  const double y = height + thickness;
  const double v = dSfSectTiltHeight(section, y);
  const GeoPoint2d mid{x, y}, leftEnd{-kFar, y}, rightEnd{kFar, y};
  GeoPoint2d l, r;
  // The level line is cut separately on each side of x. If either crossing is missing no box is
  // added, yet the level is still returned.
  if (polygon && boSfXsBuildXYSegCrossLineArc(&leftEnd, &mid, line, &l, 0, 0) &&
      boSfXsBuildXYSegCrossLineArc(&mid, &rightEnd, line, &r, 1, 0)) {
    for (const GeoPoint2d& q : {GeoPoint2d{l.x, v}, GeoPoint2d{r.x, v}, GeoPoint2d{r.x, v - 2.0 * thickness},
                                GeoPoint2d{l.x, v - 2.0 * thickness}})
      YgPolygonAddP2d(polygon, nullptr, q);
  }
  return v;
}

// Walks outward until the ring turns back. Sloping edges get odd numbers and level ones even
// numbers, so a number means the same kind of edge at each station; an undefined entry fills a
// number that does not fit. A level edge of 0.5 followed by a fall gives 1 undefined, 2 with width
// 0.5 and 3 for the fall, if more edges follow.
std::vector<SfCalcSurfEntry> SfCalcOutlineSideEntries(const GrPolygon* polygon, GrElm* start, int major, int side,
                                                      double endLevel, double slope, bool tail, bool flat) {
  std::vector<SfCalcSurfEntry> out;
  if (!polygon || !start) return out;
  const double s0 = flat ? 0.0 : -slope;
  auto step = [&](const GrElm* e) { return side == 1 ? Prev(polygon, e) : Next(polygon, e); };
  int number = 0;
  bool withTail = false;
  double lastDx = 0.0, lastSlope = 0.0, lastLevel = 0.0;
  const GrElm* cur = start;
  for (int guard = iYgElmGetCount(polygon) + 1; guard > 0; --guard) {
    const GrElm* nxt = step(cur);
    if (!nxt || nxt == start) break;
    const GeoPoint2d a = At(polygon, cur), b = At(polygon, nxt);
    const double dx = b.x - a.x;
    if (boGeoEqual(dx, 0.0)) {
      cur = nxt;
      continue;
    }
    // The absolute width makes the slope positive where the outline rises outward, on either side.
    const double stepSlope = (b.y - a.y) / std::fabs(dx);
    const GeoPoint2d c = At(polygon, step(nxt));
    const double dx2 = c.x - b.x;
    // The next edge is vertical or runs back, so this one is the outermost; it is kept for the
    // tail and gets no ordinary number.
    if (boGeoEqual(dx2, 0.0) || (dx2 > 0.0) != (dx > 0.0)) {
      withTail = tail;
      lastDx = std::fabs(dx);
      lastSlope = stepSlope;
      lastLevel = b.y;
      break;
    }
    const bool flatStep = Flat(stepSlope);
    const bool wantOdd = !flatStep;
    if (((number + 1) % 2 == 1) != wantOdd) {
      out.push_back({major, ++number, kUndef, kUndef});
    }
    out.push_back({major, ++number, std::fabs(dx), stepSlope});
    cur = nxt;
  }
  if (withTail) {
    // The outline runs out level on top of the foundation box. A last sloping entry is renumbered
    // as the first tail entry, and the level run follows, 0.001 longer so that it reaches just
    // past its end.
    if (Flat(lastSlope) && boGeoEqual(lastLevel, endLevel)) {
      if (out.empty())
        out.push_back({major, kTailFirst, 0.0, s0});
      else if (!Flat(out.back().slope) && out.back().slope > -99998.0)
        out.back().middle = kTailFirst;
      out.push_back({major, kTailSecond, lastDx + kNear, lastSlope});
    } else {
      out.push_back({major, kTailFirst, kSfTrenchGroupWidth, s0});
      out.push_back({major, kTailSecond, 0.0, 0.0});
    }
  }
  // Undefined and level entries come off the outer end, so the list of a bottom ends in a sloping
  // edge or is empty.
  if (major == 0) {
    while (!out.empty() && (!(out.back().slope > -99998.0) || (Flat(out.back().slope) && out.back().width > -99998.0)))
      out.pop_back();
  }
  return out;
}

void vSfCalcOutlineToSurfaces(SfSurfGroup* group, int major, GrPolygon* polygon, GrElm* start, double chainage,
                              double endLevel, double slope, bool tail, bool flat) {
  if (!group) return;
  if (!start) {
    vSfCalcEndSurfaces(group, chainage, major);
    return;
  }
  for (int side = 1; side <= 2; ++side) {
    int highest = 0;
    for (const SfCalcSurfEntry& e :
         SfCalcOutlineSideEntries(polygon, start, major, side, endLevel, slope, tail, flat)) {
      pSfCalcAddSurfacePoint(group, iSfCodeMake2Side(e.major, e.middle, side), chainage, e.width, e.slope);
      if (e.middle < kTailFirst) highest = std::max(highest, e.middle);
    }
    // An earlier station may have had more edges: if it reached number 5 and this one 3, then 4
    // and 5 end here. Tail numbers stay out of the highest, or the first number to end would be
    // 92.
    vSfCalcEndSideSurfaces(group, chainage, major, side, highest + 1);
  }
}

bool boSfCalcOutlineRecHigher(const SfCalcOutlineRec& a, const SfCalcOutlineRec& b) { return a.level > b.level; }

void vSfCalcSortOutlineRecs(std::vector<SfCalcOutlineRec>::iterator first,
                            std::vector<SfCalcOutlineRec>::iterator last) {
  std::stable_sort(first, last, boSfCalcOutlineRecHigher);
}

// ---- the two shapes ----

namespace {

// A standalone section at the chainage placed on the centre line; null when it cannot be placed.
SfCalcSectionPtr PlacedSection(const SfCalcContext* c, double chainage) {
  SfCalcSectionPtr s(SfSectCreate());
  if (!s) return s;
  s->chainage = chainage;
  if (!boSfSectPlaceOnLine(s.get(), c->centreLine, c->sectParams)) s.reset();
  return s;
}

}  // namespace

bool boSfCalcBackfill(SfCalcContext* context, SfSurfGroup* group, const SfCalcStation* station,
                      const SfSection* trial, double bottomLevel, double offset, double skew, double foundation,
                      bool rock) {
  if (!context || !context->ditchParams || !group || !station || !trial) return false;
  const SfDitchParam* dp = context->ditchParams;
  SfCalcSectionPtr placed = PlacedSection(context, trial->chainage);
  if (!placed) return false;
  const int design = rock ? dp->designBackfillRock : dp->designBackfill;
  // A factor that is not positive counts as no skew. Slopes are multiplied by it and pipe widths
  // divided by it, so 0.5 halves the slope and doubles the flat edge.
  const double f = skew > 0.0 ? skew : 1.0;
  const double a = f * dp->slopeBackfill;
  const double angle = std::atan(a);
  SfCalcHostLinePtr outline(YgPolygonCreate(0, 0, 0));
  if (!outline) return false;
  double endLevel = kUndef;
  // The box goes in before the trapezoids so that they are joined to it. A thickness of 0, which a
  // terraced bottom passes, would give a box without height.
  if (design == 2 || design == 5)
    endLevel = dSfCalcFoundationBox(outline.get(), trial, foundation == 0.0 ? 0.001 : foundation, offset);

  std::vector<SfCalcOutlineRec> recs;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!boSfCalcPipeNearSection(&pipe, placed.get())) continue;
    double q = kUndef, z = kUndef;
    if (!boSfSectCrossLine3d(context->centreLine, pipe.line, placed.get(), &q, &z, 0, nullptr)) continue;
    const double r = pipe.outerWidth / 2.0 + dp->heightBackfill;
    // Makes the legs touch the circle of radius r around the pipe's centre: an outer width of 0.4
    // and a cover of 0.3 give r 0.5, and at 45 degrees without skew w is 0.207.
    const double w = std::tan(angle / 2.0) * r / f;
    recs.push_back({q, z + r, w, w});
  }
  // Design 3 steps between two levels. The first record more than 0.005 below the highest is
  // stretched back to the highest one's offset and far out on its own side: with x0 -1 and xi 1
  // its flat edge runs from -1 to 50. Records below it are dropped.
  if (recs.size() >= 2 && design == 3) {
    vSfCalcSortOutlineRecs(recs.begin(), recs.end());
    const double x0 = recs[0].offset;
    for (size_t i = 1; i < recs.size(); ++i) {
      if (!(std::fabs(recs[i].level - recs[0].level) > kLevelStep)) continue;
      const double xi = recs[i].offset;
      if (xi > x0) {
        recs[i].leftWidth = xi - x0;
        recs[i].rightWidth = kSfOutlineLeg - xi;
        recs[0].leftWidth = kSfOutlineLeg - x0;
      } else {
        recs[i].leftWidth = kSfOutlineLeg - xi;
        recs[i].rightWidth = x0 - xi;
        recs[0].rightWidth = kSfOutlineLeg - x0;
      }
      recs.resize(i + 1);
      break;
    }
  }
  for (const SfCalcOutlineRec& r : recs)
    vSfCalcOutlineAddTrapezoid(&outline, r.offset, r.level, r.leftWidth, r.rightWidth, angle);
  if (recs.empty())
    vSfCalcOutlineAddTrapezoid(&outline, offset, station->highest + dp->heightBackfill, 0.0, 0.0, angle);

  vSfCalcOutlineOrient(outline.get(), true);
  boSfCalcOutlineBridgeValleys(outline.get(), angle, false);
  // A bridge can leave a wider valley behind it, so passes repeat until one finds nothing to
  // bridge.
  if (design == 4 || design == 5)
    while (boSfCalcOutlineBridgeValleys(outline.get(), angle, true)) {
    }
  if (DesignFlat(design)) vSfCalcOutlineVerticalEnds(outline.get());
  iYgPolygonRemoveShorterElementsThan(outline.get(), 1, kShortEdge);
  // Picked last, because the steps above delete and move vertices. With a null start the caller
  // writes the reference height instead.
  GrElm* start = pSfCalcOutlinePointAt(outline.get(), offset, true);
  if (start) vSfCalcAddRefHeight(group, trial->chainage, At(outline.get(), start).y - bottomLevel);
  vSfCalcOutlineToSurfaces(group, 1, outline.get(), start, trial->chainage, endLevel, a, true, DesignFlat(design));
  return start != nullptr;
}

// The slope must be above 0, since the clearance is divided by the tangent of its angle. The
// caller runs this for the trench and the foundation group and takes a plain bottom unless both
// succeed.
bool boSfCalcTerracedBottom(SfCalcContext* context, SfSurfGroup* group, double slope, bool rock,
                            const SfSection* section, double offset, double skew, double* level) {
  if (!context || !context->ditchParams || !group || !section) return false;
  const SfDitchParam* dp = context->ditchParams;
  SfCalcSectionPtr placed = PlacedSection(context, section->chainage);
  if (!placed) return false;
  const double f = skew > 0.0 ? skew : 1.0;
  const double a = slope * f;
  const double angle = std::atan(a);
  const bool trench = iSfLayerIdGetNumber(lSfSurfGroupGetLayerId(group)) == kSfTrenchLayer;
  std::vector<SfCalcOutlineRec> recs;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!boSfCalcPipeNearSection(&pipe, placed.get())) continue;
    double q = kUndef, z = kUndef;
    if (!boSfSectCrossLine3d(context->centreLine, pipe.line, placed.get(), &q, &z, 0, nullptr)) continue;
    const double h = pipe.outerWidth / 2.0;
    double w = 0.0, y = 0.0;
    if (trench) {
      const double t = SfDitchParamFoundationForPipe(dp->foundationForPipeDim, pipe.outerWidth, rock ? 1 : 0);
      const double d = t + h;
      const double v = SfDitchParamSpaceForPipe(dp->pipeSpace, pipe.dimension);
      const double e = dSfCalcPipeRefOffset(&pipe, dp->pipeSpace.spaceRefLine);
      // The first term puts the leg h + v from the pipe's centre at a height d - e above the flat
      // edge; the second keeps it outside the circle of radius d. With h 0.2, v 0.3, d 0.35, e 0
      // and slope 1 they are 0.15 and 0.145, so w is 0.15.
      w = std::max(h + v - (d - e) / std::tan(angle), std::tan(angle / 2.0) * d);
      y = z - d;
    } else {
      w = h * std::tan(angle / 2.0);
      y = z - h;
    }
    w /= f;
    recs.push_back({q, y, w, w});
  }
  if (recs.size() < 2) return false;
  SfCalcHostLinePtr outline(YgPolygonCreate(0, 0, 0));
  if (!outline) return false;
  for (const SfCalcOutlineRec& r : recs)
    vSfCalcOutlineAddTrapezoid(&outline, r.offset, r.level, r.leftWidth, r.rightWidth, -angle);
  // The valley outline is bridged as the hump it mirrors into.
  vSfCalcOutlineMirror(outline.get());
  vSfCalcOutlineOrient(outline.get(), true);
  boSfCalcOutlineBridgeValleys(outline.get(), angle, false);
  // Turned back, the ring runs counter-clockwise with its bottom going right, which makes forward
  // the right-hand side in the walk.
  vSfCalcOutlineMirror(outline.get());
  iYgPolygonRemoveShorterElementsThan(outline.get(), 1, kShortEdge);
  GrElm* start = pSfCalcOutlinePointAt(outline.get(), offset, false);
  if (!start) return false;
  // A start vertex inserted in a long leg takes a neighbour's level here, so the level handed back
  // must be read afterwards.
  vSfCalcOutlineLevelFromNeighbour(outline.get(), start);
  vSfCalcOutlineToSurfaces(group, 0, outline.get(), start, section->chainage, kUndef, -a, !trench, !trench);
  if (level) *level = At(outline.get(), start).y;
  return true;
}
