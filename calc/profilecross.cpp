// Profile crossings with lines and clipping.
#include "calc/profilecross.h"
#include "calc/owners.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/intersect.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

constexpr double kEndTol = 0.0005;    // a clipped end this near the point before it goes
constexpr double kSafeTol = 0.005;    // clips of the safe form and of the rules, end trimming
constexpr double kNudge = 0.01;       // the retry of the safe clip moves its start this far
constexpr double kExtend = 10.0;      // an end segment is extended this far
constexpr double kOnSection = 0.01;   // a plan point lies on the section within this angle
constexpr double kFarOffset = 1000000.0;

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

bool Neighbours(const SfSectionPoint* a, const SfSectionPoint* b) {
  return pSfSectPtGetNext(a) == b || pSfSectPtGetPrev(a) == b;
}

using LineHolder = SfCalcSectLinePtr;


// A straight two-point line standing for a segment whose points are not neighbours in a line.
LineHolder PairLine(const GeoPoint2d& a, const GeoPoint2d& b) {
  LineHolder pair(SfSectLineCreate());
  if (pair) {
    pSfSectLineInsertPtValues(pair.get(), nullptr, static_cast<float>(a.x), static_cast<float>(a.y), 0);
    pSfSectLineInsertPtValues(pair.get(), nullptr, static_cast<float>(b.x), static_cast<float>(b.y), 0);
  }
  return pair;
}

// The offset range a segment's crossings can lie in: its ends' offsets, widened by tol and, for an arc
// (which as the short arc lies inside the circle over its chord), by half the chord.
void SegRange(const SfSectionPoint* l, const SfSectionPoint* r, double tol, double* lo, double* hi) {
  *lo = std::min(l->offset, r->offset) - tol;
  *hi = std::max(l->offset, r->offset) + tol;
  if (!boGeoEqual(dSfSectPtSegArc(r), 0.0)) {
    GeoPoint2d a = SfSectPtXY(l), b = SfSectPtXY(r);
    double half = dGeoDistance(&a, &b) / 2.0;
    *lo -= half;
    *hi += half;
  }
}

// The segments of a line sorted by the start of their offset ranges, with the largest range end of
// every subtree of the implicit search tree over that order: the segments whose range meets a given
// range are found in log n plus their number.
class SegIndex {
 public:
  struct Seg {
    const SfSectionPoint* p;  // left point in line order
    const SfSectionPoint* q;  // its successor
    double lo, hi;            // offset range
    int order;                // position in the line
  };

  SegIndex(const SfSectionLine* line, double tol) {
    int order = 0;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p), ++order) {
      const SfSectionPoint* q = pSfSectPtGetNext(p);
      if (!Defined(p) || !Defined(q)) continue;
      Seg s{p, q, 0.0, 0.0, order};
      SegRange(p, q, tol, &s.lo, &s.hi);
      segs_.push_back(s);
    }
    std::sort(segs_.begin(), segs_.end(), [](const Seg& a, const Seg& b) { return a.lo < b.lo; });
    maxHi_.resize(segs_.size());
    Build(0, segs_.size());
  }

  // The segments whose range meets [lo, hi], in line order.
  std::vector<const Seg*> Meeting(double lo, double hi) const {
    std::vector<const Seg*> out;
    Query(0, segs_.size(), lo, hi, &out);
    std::sort(out.begin(), out.end(), [](const Seg* a, const Seg* b) { return a->order < b->order; });
    return out;
  }

 private:
  double Build(size_t l, size_t r) {
    if (l >= r) return -std::numeric_limits<double>::infinity();
    size_t m = l + (r - l) / 2;
    maxHi_[m] = std::max({segs_[m].hi, Build(l, m), Build(m + 1, r)});
    return maxHi_[m];
  }
  void Query(size_t l, size_t r, double lo, double hi, std::vector<const Seg*>* out) const {
    if (l >= r) return;
    size_t m = l + (r - l) / 2;
    if (maxHi_[m] < lo) return;
    Query(l, m, lo, hi, out);
    if (segs_[m].lo > hi) return;
    if (segs_[m].hi >= lo) out->push_back(&segs_[m]);
    Query(m + 1, r, lo, hi, out);
  }

  std::vector<Seg> segs_;
  std::vector<double> maxHi_;
};

// boSfXsBuildSegCrossLine over an index of the crossed line; a and b must be neighbours.
bool IndexedCross(const SegIndex& index, const SfSectionPoint* a, const SfSectionPoint* b, bool first, double tol,
                  GeoPoint2d* out) {
  if (!Defined(a) || !Defined(b)) return false;
  const SfSectionPoint* l = pSfSectPtGetNext(a) == b ? a : b;
  const SfSectionPoint* r = l == a ? b : a;
  double lo, hi;
  SegRange(l, r, tol, &lo, &hi);
  std::vector<const SegIndex::Seg*> hits = index.Meeting(lo, hi);
  if (!first) std::reverse(hits.begin(), hits.end());
  for (const SegIndex::Seg* s : hits) {
    GeoPoint2d x;
    if (boSfSectSegsIntersect(a, b, s->p, s->q, &x, tol)) {
      if (out) *out = x;
      return true;
    }
  }
  return false;
}

bool SideOf(int side, int wanted) { return side == 0 || side == wanted; }

SfCode Signed(SfCode code, int side) {
  SfCode a = code < 0 ? -code : code;
  return side == 1 ? -a : a;
}

// The crossing of the end segment e-n with other, first or last along other, leaving out a crossing
// at n itself: other passing through the inner point does not end the line there (on a line of two
// points, n is the end the other side has just trimmed).
bool EndCross(const SfSectionPoint* e, const SfSectionPoint* n, const SfSectionLine* other, bool first,
              GeoPoint2d* out) {
  bool found = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(other); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    GeoPoint2d x;
    if (!Defined(p) || !Defined(q) || !boSfSectSegsIntersect(e, n, p, q, &x, kSafeTol)) continue;
    if (boSfSectPtEqualXY(n, &x, kEndTol)) continue;
    *out = x;
    found = true;
    if (first) break;
  }
  return found;
}

// Whether the piece p-q rises or falls more than it runs: a point on it between its ends, its offset
// rounded to single precision, lands off the piece by more in height than in offset (the rounding
// times the slope), so a stretch leaving the body through it is put at the offset of the piece's top
// (OnWall). This asks where a point on any piece steeper than 1:1 keeps its place when rounded, not
// whether the piece is a face read as a step (calc/steepface.h).
bool RisesMoreThanItRuns(const SfSectionPoint* p, const SfSectionPoint* q) {
  const double dx = static_cast<double>(q->offset) - p->offset, dy = static_cast<double>(q->height) - p->height;
  return std::fabs(dy) > std::fabs(dx);
}

// The line's end piece (its first or its last segment) when that is steeper than it is wide (a step's
// wall at the line's end) and lies within tol of the point: its first point, or null. Of two, the
// nearer.
const SfSectionPoint* EndWallBeside(const SfSectionLine* line, const GeoPoint2d& at, double tol) {
  const SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* last = pSfSectLineGetLastPt(line);
  const SfSectionPoint* beforeLast = last ? pSfSectPtGetPrev(last) : nullptr;
  const SfSectionPoint* ends[] = {first, beforeLast != first ? beforeLast : nullptr};  // one piece: once
  const SfSectionPoint* wall = nullptr;
  double best = tol * tol;
  for (const SfSectionPoint* p : ends) {
    const SfSectionPoint* q = p ? pSfSectPtGetNext(p) : nullptr;
    if (!Defined(p) || !Defined(q)) continue;
    if (!RisesMoreThanItRuns(p, q)) continue;
    const double d = dGeoSegmentDistSq(p->offset, p->height, q->offset, q->height, at.x, at.y);
    if (d <= best && (!wall || d < best)) {
      wall = p;
      best = d;
    }
  }
  return wall;
}

// Where a stretch leaves the body through a steep piece p-q of the line: at the offset of the piece's
// higher end, at the height given, kept within the piece's heights.
GeoPoint2d OnWall(const SfSectionPoint* p, const SfSectionPoint* q, double height) {
  const SfSectionPoint* top = q->height > p->height ? q : p;
  return GeoPoint2d{top->offset, std::clamp(height, std::min<double>(p->height, q->height),
                                            std::max<double>(p->height, q->height))};
}

}  // namespace

// ---- Crossings ----

int boSfXsBuildPointsEqual(const GeoPoint2d* p, const GeoPoint2d* q) {
  return p && q && boGeoEqual(p->x, q->x) && boGeoEqual(p->y, q->y);
}

int boSfXsBuildSegCrossLine(const SfSectionPoint* a, const SfSectionPoint* b, const SfSectionLine* line,
                            GeoPoint2d* out, int first, double tol) {
  if (!Defined(a) || !Defined(b) || !line) return 0;
  LineHolder pair;
  if (!Neighbours(a, b)) {
    // Points of different lines: their straight segment through a line of their own.
    pair = PairLine(SfSectPtXY(a), SfSectPtXY(b));
    if (!pair) return 0;
    a = pSfSectLineGetFirstPt(pair.get());
    b = pSfSectLineGetLastPt(pair.get());
  }
  bool found = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!Defined(p) || !Defined(q)) continue;
    GeoPoint2d x;
    if (!boSfSectSegsIntersect(a, b, p, q, &x, tol)) continue;
    if (out) *out = x;
    found = true;
    if (first) break;
  }
  return found;
}

int boSfXsBuildXYSegCrossLine(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, GeoPoint2d* out,
                              int first, double tol) {
  if (!a || !b) return 0;
  LineHolder pair = PairLine(*a, *b);
  if (!pair) return 0;
  return boSfXsBuildSegCrossLine(pSfSectLineGetFirstPt(pair.get()), pSfSectLineGetLastPt(pair.get()), line, out,
                                 first, tol);
}

int boSfXsBuildXYSegCrossLineArc(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line,
                                 GeoPoint2d* out, int first, int avoidEnds) {
  if (!a || !b || !line || !(a->y > kSfDefinedAbove) || !(b->y > kSfDefinedAbove)) return 0;
  bool found = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    GeoPoint2d x;
    if (!Defined(p) || !Defined(q) || !boSfSectSegIntersect(p, q, a, b, &x)) continue;
    if (avoidEnds && (boSfXsBuildPointsEqual(&x, a) || boSfXsBuildPointsEqual(&x, b))) continue;
    if (out) *out = x;
    found = true;
    if (first) break;
  }
  return found;
}

void SfXsNearestCrossing::Keep(const GeoPoint2d& x) {
  const double dist = dGeoDistance(&near_, &x);
  if (accept_ && !accept_(x, dist)) return;
  if (best_ < 0.0 || dist < best_) {
    best_ = dist;
    at_ = x;
  }
}

void SfXsNearestCrossing::Offer(const GeoPoint2d& c, const GeoPoint2d& d) {
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&a_, &b_, &c, &d, &x) == 1) Keep(x);
}

void SfXsNearestCrossing::OfferPoint(const GeoPoint2d& c, double tol) {
  if (!(dGeoSegmentDistSq(a_.x, a_.y, b_.x, b_.y, c.x, c.y) > tol * tol)) Keep(c);
}

void SfXsNearestCrossing::OfferLine(const SfSectionLine* line) {
  if (!line) return;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!q || !Defined(p) || !Defined(q)) continue;
    Offer(SfSectPtXY(p), SfSectPtXY(q));
  }
}

bool boSfXsBuildLineHasPointIn(const SfSectionLine* line, const SfXsOutwardSpan& span) {
  if (!line) return false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (Defined(p) && span.Holds(p->offset)) return true;
  return false;
}

int boSfXsBuildPtMoveToLine(const SfSectionLine* line, SfSectionPoint* point, int side) {
  SfSectionPoint* inner = pSfSectPtStepIn(point, side);
  if (!inner) return 0;
  GeoPoint2d x;
  if (!boSfXsBuildSegCrossLine(inner, point, line, &x, side != 1, kEndTol)) return 0;
  vSfSectPtSetXY(point, &x);
  return 1;
}

int boSfXsBuildStretchLeavesLine(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, double tol,
                                 GeoPoint2d* out) {
  if (!a || !b || !line) return 0;
  LineHolder pair = PairLine(*a, *b);
  if (!pair) return 0;
  const SfSectionPoint* pa = pSfSectLineGetFirstPt(pair.get());
  const SfSectionPoint* pb = pSfSectLineGetLastPt(pair.get());
  struct Crossing {
    GeoPoint2d x;
    double along;                 // from a
    const SfSectionPoint *p, *q;  // the line's segment
  };
  std::vector<Crossing> crossings;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    GeoPoint2d x;
    if (!Defined(p) || !Defined(q) || !boSfSectSegsIntersect(pa, pb, p, q, &x, tol)) continue;
    const double along = std::hypot(x.x - a->x, x.y - a->y);
    if (along > tol && std::hypot(x.x - b->x, x.y - b->y) > tol) crossings.push_back({x, along, p, q});
  }
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
  // A crossing within tol of a is no crossing: a lies on the line there. But where that is the wall of
  // a step at the line's end (a removal's wall at a fill slope's foot), a stands inside the body beside
  // it or just outside it (a fraction of a millimetre either way, as single precision puts the two at
  // any height), and a stretch that runs outward of the line's end from there has left the body
  // through the wall at once.
  if (const SfSectionPoint* wall = EndWallBeside(line, *a, tol)) {
    const GeoPoint2d& next = crossings.empty() ? *b : crossings.front().x;
    const GeoPoint2d mid{(a->x + next.x) / 2.0, (a->y + next.y) / 2.0};
    if (!(dSfSectLineHeightAtTol(line, static_cast<float>(mid.x), 1e-5) > kSfDefinedAbove)) {
      if (out) *out = OnWall(wall, pSfSectPtGetNext(wall), a->y);
      return 1;
    }
  }
  for (size_t i = 0; i < crossings.size(); ++i) {
    const Crossing& c = crossings[i];
    const GeoPoint2d& next = i + 1 < crossings.size() ? crossings[i + 1].x : *b;
    const GeoPoint2d mid{(c.x.x + next.x) / 2.0, (c.x.y + next.y) / 2.0};
    const double h = dSfSectLineHeightAtTol(line, static_cast<float>(mid.x), 1e-5);
    if (h > kSfDefinedAbove && mid.y <= h + tol) continue;
    GeoPoint2d at = c.x;
    if (RisesMoreThanItRuns(c.p, c.q)) at = OnWall(c.p, c.q, at.y);
    if (out) *out = at;
    return 1;
  }
  return 0;
}

int iSfXsBuildCountCrossings(const SfSectionLine* lineA, const SfSectionLine* lineB) {
  if (!lineA || !lineB) return 0;
  const double pad = 1e-6;
  SegIndex index(lineB, pad);
  int count = 0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(lineA); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!Defined(p) || !Defined(q)) continue;
    GeoPoint2d a = SfSectPtXY(p), b = SfSectPtXY(q);
    for (const SegIndex::Seg* s : index.Meeting(std::min(a.x, b.x) - pad, std::max(a.x, b.x) + pad)) {
      GeoPoint2d c = SfSectPtXY(s->p), d = SfSectPtXY(s->q), x;
      if (iGeoSegmentsIntersect(&a, &b, &c, &d, &x) == 1) ++count;
    }
  }
  return count;
}

double dSfXsBuildPlanPtOffset(const SfSection* section, const GeoPoint2d* planPoint) {
  if (!section || !planPoint) return kSfUndefinedD;
  const GeoPoint2d& c = section->centre;
  // The centre point has no bearing from itself; it lies on the section at offset 0.
  if (std::fabs(planPoint->x - c.x) < 0.0001 && std::fabs(planPoint->y - c.y) < 0.0001) return 0.0;
  double d = dGeoDistance(&c, planPoint);
  double bearing = dGeoBearing(&c, planPoint);
  double dir = section->direction + section->skew;
  if (std::fabs(dGeoAngleDiff(bearing, dir)) < kOnSection) return d;
  if (std::fabs(dGeoAngleDiff(bearing, dir + kGeoPi)) < kOnSection) return -d;
  return kSfUndefinedD;
}

double dSfXsBuildLineCrossOffset(const SfSection* section, const SfSectionLine* line, const GrLine* planLine, int side,
                                 int anySign) {
  if (!section || !line || !planLine) return kSfUndefinedD;
  // The plan trace of the line's segments is a set of stretches of the section's plan line: crossing
  // each plan element with those stretches finds what crossing it with every segment would.
  std::vector<std::pair<double, double>> spans;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (Defined(p) && Defined(q)) spans.emplace_back(std::min(p->offset, q->offset), std::max(p->offset, q->offset));
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  bool keepLargest = side == 1;
  float best = keepLargest ? static_cast<float>(-kFarOffset) : static_cast<float>(kFarOffset);
  bool any = false;
  for (const GrElm* e = LiElmGetFirst(planLine); e; e = LiElmGetNext(e)) {
    for (const auto& span : merged) {
      GeoPoint2d start, end, x[2];
      vSfSectGetPlanPoint(section, span.first, &start);
      vSfSectGetPlanPoint(section, span.second, &end);
      int flag[2] = {1, 1};
      int n = iLiElmIntersectLine(planLine, e, end, start, &x[0], &x[1], &flag[0], &flag[1]);
      for (int i = 0; i < n && i < 2; ++i) {
        if (flag[i] != 0) continue;
        double off = dSfXsBuildPlanPtOffset(section, &x[i]);
        if (!(off > kSfDefinedAbove)) continue;
        if (!anySign && ((side == 1 && !(off < 0.0)) || (side == 2 && off < 0.0))) continue;
        float f = static_cast<float>(off);
        if (keepLargest ? f > best : f < best) best = f;
        any = true;
      }
    }
  }
  return any ? static_cast<double>(best) : kSfUndefinedD;
}

// ---- Clipping ----

int boSfXsBuildClipAtLine(SfSectionLine* line, const SfSectionLine* other, int side, double tol, SfCode code) {
  if (!line || !other || line == other) return 0;
  SegIndex index(other, tol);
  bool clipped = false;
  for (int sd = 1; sd <= 2; ++sd) {
    if (!SideOf(side, sd)) continue;
    SfSectionPoint* s = nullptr;
    if (code != kSfUndefined) {
      SfSectionPoint* at = pSfSectLineFindCodeFrom(line, Signed(code, sd), sd);
      s = at ? pSfSectPtStepIn(at, sd) : nullptr;
    } else {
      s = pSfSectLineGetFirstPtOnSide(line, sd);
    }
    for (SfSectionPoint* t = s ? pSfSectPtStepOut(s, sd) : nullptr; t; s = t, t = pSfSectPtStepOut(t, sd)) {
      GeoPoint2d x;
      if (!IndexedCross(index, s, t, sd == 2, tol, &x)) continue;
      vSfSectPtSetXY(t, &x);
      while (SfSectionPoint* o = pSfSectPtStepOut(t, sd)) vSfSectLineDeletePt(line, o);
      if (boSfSectPtEqual(t, s, kEndTol)) vSfSectLineDeletePt(line, t);
      clipped = true;
      break;
    }
  }
  return clipped;
}

int boSfXsBuildClipAtLineSafe(SfSectionLine* line, const SfSectionLine* other, int side) {
  if ((side != 1 && side != 2) || iSfSectLineCountPts(line) < 2)
    return boSfXsBuildClipAtLine(line, other, side, kSafeTol, kSfUndefined);
  if (!other || line == other) return 0;
  LineHolder copy(SfSectLineCreate());
  if (!copy) return 0;
  vSfSectLineCopy(copy.get(), line);
  if (!boSfXsBuildClipAtLine(copy.get(), other, side, kSafeTol, kSfUndefined)) return 0;
  if (iSfSectLineCountPts(copy.get()) < 2) {
    // Clipped to a single point: the clip may have met the other line right at the side's start.
    // Try again from just outside it.
    vSfSectLineCopy(copy.get(), line);
    SfSectionPoint* inner = pSfSectLineGetFirstPtOnSide(copy.get(), side);
    SfSectionPoint* outer = inner ? pSfSectPtStepOut(inner, side) : nullptr;
    GeoPoint2d was{};
    if (inner) was = SfSectPtXY(inner);
    if (inner && outer) {
      GeoPoint2d to = SfSectPtXY(outer);
      double d = dGeoDistance(&was, &to);
      if (d > 0.0) {
        GeoPoint2d moved{was.x + (to.x - was.x) * kNudge / d, was.y + (to.y - was.y) * kNudge / d};
        vSfSectPtSetXY(inner, &moved);
      }
    }
    if (!boSfXsBuildClipAtLine(copy.get(), other, side, kSafeTol, kSfUndefined)) {
      vSfSectLineClear(line);
      return 1;
    }
    if (inner) vSfSectPtSetXY(inner, &was);  // the start of a side is never deleted by the clip
  }
  vSfSectLineCopy(line, copy.get());
  return 1;
}

int boSfXsBuildClipAtLineOuter(SfSectionLine* line, const SfSectionLine* other, int side, int force, double tol,
                               SfCode code) {
  if (!line || !other || line == other) return 0;
  if (side == 0 && force && iSfXsBuildCountCrossings(line, other) < 2) return 0;
  SegIndex index(other, tol);
  bool clipped = false;
  for (int sd = 1; sd <= 2; ++sd) {
    if (!SideOf(side, sd)) continue;
    SfSectionPoint* s = code != kSfUndefined ? pSfSectLineFindCodeInside(line, Signed(code, sd), sd)
                        : sd == 1             ? pSfSectLineGetFirstPt(line)
                                              : pSfSectLineGetLastPt(line);
    for (SfSectionPoint* u = s ? pSfSectPtStepIn(s, sd) : nullptr; u; s = u, u = pSfSectPtStepIn(u, sd)) {
      GeoPoint2d x;
      if (!IndexedCross(index, s, u, sd == 1, tol, &x)) continue;
      bool wrongSide = sd == 1 ? x.x > 0.0 : x.x < 0.0;
      if (!wrongSide || force) {
        iSfSectLineClipAtOffset(line, sd, x.x);
        clipped = true;
      }
      break;
    }
  }
  return clipped;
}

void vSfXsBuildClipAtPlanLine(const SfSection* section, SfSectionLine* line, const GrLine* planLine, int side,
                              int anySign) {
  double off = dSfXsBuildLineCrossOffset(section, line, planLine, side, anySign);
  if (off > kSfDefinedAbove) iSfSectLineClipAtOffset(line, side, off);
}

void vSfXsBuildClipLineByRules(const SfDb* db, const SfSection* section, SfSectionLine* line,
                               const SfXsClipRules* rules) {
  if (!line || !rules) return;
  if (rules->clipLeft) iSfSectLineClipAtOffset(line, 1, rules->leftOffset);
  if (rules->clipRight) iSfSectLineClipAtOffset(line, 2, rules->rightOffset);
  if (rules->cutAtHeight && db && section) {
    double h = dSfVerLineHeightOrLine(pSfDbGetCentreVerLine(db), pSfDbGetCentreLine(db), section->chainage);
    if (h > kSfDefinedAbove) iSfSectLineCutAtHeight(line, rules->heightDiff + h, rules->keepBelow, rules->toGaps);
  }
  if (rules->clipAtLine && section) {
    if (const SfSectionLine* other = pSfSectFindLine(section, rules->lineId)) {
      if (rules->force)
        boSfXsBuildClipAtLineOuter(line, other, rules->lineSide, 1, kSafeTol, kSfUndefined);
      else
        boSfXsBuildClipAtLine(line, other, rules->lineSide, kSafeTol, kSfUndefined);
    }
  }
  if (rules->clipAtPlanLine && db && section) {
    if (const GrLine* plan = pSfAlignFindLineById(pSfDbGetAlignLines(db), rules->alignId))
      vSfXsBuildClipAtPlanLine(section, line, plan, rules->planSide, rules->anySign);
  }
}

// ---- Ends of an open line ----

int boSfXsBuildEndSegment(const SfSectionLine* line, int side, GeoPoint2d* outA, GeoPoint2d* outB) {
  if (iSfSectLineCountPts(line) < 2) return 0;
  const SfSectionPoint* a = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
  const SfSectionPoint* b = side == 1 ? pSfSectPtGetNext(a) : pSfSectPtGetPrev(a);
  if (!Defined(a) || !Defined(b)) return 0;
  GeoPoint2d pa = SfSectPtXY(a), pb = SfSectPtXY(b);
  double d = dGeoDistance(&pa, &pb);
  if (!(d > 0.0)) return 0;
  if (outA) *outA = GeoPoint2d{pa.x + (pa.x - pb.x) * kExtend / d, pa.y + (pa.y - pb.y) * kExtend / d};
  if (outB) *outB = pb;
  return 1;
}

int boSfXsBuildEndArc(const SfSectionLine* line, int side, double* outRadius, GeoPoint2d* outCentre) {
  if (iSfSectLineCountPts(line) < 2) return 0;
  // The segment left to right, l then r; its arc is read from r's segment.
  const SfSectionPoint* l = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectPtGetPrev(pSfSectLineGetLastPt(line));
  const SfSectionPoint* r = pSfSectPtGetNext(l);
  double radius = dSfSectPtSegArc(r);
  if (outRadius) *outRadius = radius;
  if (boGeoEqual(radius, 0.0) || !Defined(l) || !Defined(r)) return 0;
  GeoPoint2d a = SfSectPtXY(l), b = SfSectPtXY(r), centre;
  if (!boGeoArcCentre(&a, &b, radius, false, &centre)) return 0;
  if (outCentre) *outCentre = centre;
  return 1;
}

int boSfXsBuildSegCrossHalfCircle(const GeoPoint2d* a, const GeoPoint2d* b, int side, const GeoPoint2d* centre,
                                  double radius, GeoPoint2d* out) {
  if (!a || !b || !centre) return 0;
  double start = side == 1 ? kGeoPi / 2.0 : -kGeoPi / 2.0;
  GeoPoint2d x1, x2;
  if (iGeoSegmentArcIntersect(a, b, centre, std::fabs(radius), start, kGeoPi, &x1, &x2) != 1) return 0;
  if (out) *out = x1;
  return 1;
}

void vSfXsBuildTrimEndsToLine(SfSectionLine* line, const SfSectionLine* other) {
  if (!line || !other || line == other || boSfSectLineIsClosed(line)) return;
  for (int side = 1; side <= 2; ++side) {
    SfSectionPoint* e = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    SfSectionPoint* n = pSfSectPtStepIn(e, side);
    GeoPoint2d x;
    if (e && n && EndCross(e, n, other, side == 1, &x)) {
      vSfSectPtSetXY(e, &x);
      continue;
    }
    double radius = 0.0;
    GeoPoint2d centre{}, a{}, b{};
    bool arc = boSfXsBuildEndArc(line, side, &radius, &centre);
    if (!arc && !boSfXsBuildEndSegment(line, side, &a, &b)) continue;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(other, side); p; p = pSfSectPtStepOut(p, side)) {
      const SfSectionPoint* q = pSfSectPtStepOut(p, side);
      if (!Defined(p) || !Defined(q)) continue;
      GeoPoint2d pp = SfSectPtXY(p), pq = SfSectPtXY(q);
      bool hit = arc ? boSfXsBuildSegCrossHalfCircle(&pp, &pq, side, &centre, radius, &x)
                     : boSfSectSegIntersect(p, q, &b, &a, &x);
      if (hit) {
        vSfSectPtSetXY(e, &x);
        break;
      }
    }
  }
}
