#include "support/roadchecks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "calc/steepface.h"
#include "calc/topsoilremoval.h"
#include "calc/surfbuilder.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace vnt_test {

namespace {

constexpr double kSpanTol = 0.001;  // a notch of line 0 this near a line's notch lies over its span
// Two points this near in offset stand one over the other (single precision rounds the two ends of a
// curb or a step apart by a few millionths): a piece between them is vertical whatever it rises.
constexpr double kOffsetTol = 0.0005;
// Beside each point of line 0, this far to either side, a line's segments are compared with line 0:
// beyond a vertical piece of line 0, where a segment of the line passing over its foot shows.
constexpr double kBeside = 0.001;
constexpr int kGroundKind = 2;        // the kind of the section's ground lines (the physical lines)

struct Pt {
  double x;  // offset
  double y;  // height
};
using Run = std::vector<Pt>;  // defined points between gap points, in line order

// Whether the piece from a to b is a face, read as a step as the engine reads it (calc/steepface.h): its
// ends within kOffsetTol in offset, or a steep face a few millimetres wide.
bool IsFace(const Pt& a, const Pt& b) {
  return std::fabs(b.x - a.x) <= kOffsetTol || boSfXsIsSteepFace(a.x, a.y, b.x, b.y);
}

std::vector<Run> Runs(const SfSectionLine* line) {
  std::vector<Run> runs(1);
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    if (boSfSectPtIsDefined(p))
      runs.back().push_back({p->offset, p->height});
    else if (!runs.back().empty())
      runs.emplace_back();
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

std::string Text(const Run& run, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i <= to && i < run.size(); ++i) out += fmt::format(" ({:.4f},{:.4f})", run[i].x, run[i].y);
  return out;
}

// A drop and climb back of a run: from point `from` down to `bottom` and up to `to`.
struct Notch {
  size_t from, bottom, to;  // indices into the run
  double lo, hi;            // the offsets it spans
  double depth;             // the lower of the drop and the climb
};

// One side of a bottom point: for each point reached from it (walking by `step`), the offsets spanned
// from the bottom to that point and its height. The walk stops where the span is too wide for any
// notch as deep as the run allows.
struct Reach {
  size_t index;
  double lo, hi, y;
};
std::vector<Reach> Reaches(const Run& run, size_t bottom, int step, double widest) {
  std::vector<Reach> out;
  double lo = run[bottom].x, hi = lo;
  for (long i = static_cast<long>(bottom) + step; i >= 0 && i < static_cast<long>(run.size()); i += step) {
    lo = std::min(lo, run[i].x);
    hi = std::max(hi, run[i].x);
    if (hi - lo >= widest) break;
    out.push_back({static_cast<size_t>(i), lo, hi, run[i].y});
  }
  return out;
}

// The notches of a run: for each point, the deepest drop and climb around it that is narrow enough,
// unless `passed` takes it for a shape that is no notch; a notch sharing points with a deeper one
// already found is the same notch.
template <typename Passed>
std::vector<Notch> Notches(const Run& run, Passed passed) {
  std::vector<Notch> out;
  if (run.size() < 3) return out;
  double top = -std::numeric_limits<double>::infinity();
  for (const Pt& p : run) top = std::max(top, p.y);
  for (size_t k = 1; k + 1 < run.size(); ++k) {
    const double room = top - run[k].y;
    if (room <= kNotchDepth) continue;
    const double widest = kNotchNarrowness * room;
    const std::vector<Reach> left = Reaches(run, k, -1, widest), right = Reaches(run, k, 1, widest);
    Notch best{0, 0, 0, 0, 0, 0};
    for (const Reach& l : left)
      for (const Reach& r : right) {
        const double depth = std::min(l.y, r.y) - run[k].y;
        const double lo = std::min(l.lo, r.lo), hi = std::max(l.hi, r.hi);
        // The depth less the heights' own tolerance: a shape exactly as wide as the limit (a square
        // drop onto a 1:2 face meeting a vertical) stays on one side of it whatever the rounding.
        if (depth > kNotchDepth && hi - lo < kNotchNarrowness * (depth - kAboveTol) && depth > best.depth)
          best = {l.index, k, r.index, lo, hi, depth};
      }
    if (best.depth <= 0 || passed(best)) continue;
    if (!out.empty() && best.from <= out.back().to) {
      if (best.depth > out.back().depth) out.back() = best;
      continue;
    }
    out.push_back(best);
  }
  return out;
}
std::vector<Notch> Notches(const Run& run) {
  return Notches(run, [](const Notch&) { return false; });
}

// The run turned upside down (heights negated): its notches are the run's spikes, a rise and fall as
// narrow, at the same indices.
Run UpsideDown(Run r) {
  for (Pt& p : r) p.y = -p.y;
  return r;
}

// The lines a spike is looked for in: line 0, line 1 and the coverings 9 and 14.
constexpr int kSpikeLines[] = {0, 1, 9, 14};

bool IsOutline(int number) {
  return number == 30 || number == 31 || number == 41 || number == 80 || number == 81;
}

bool IsCovered(int number) {
  static const std::set<int> covered = {1, 9, 14, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73};
  return covered.count(number) > 0;
}

// The highest (top) or lowest height of the runs' segments at the offset (a face, IsFace, gives its
// upper or lower end over its offsets and within kOffsetTol beside them; a lone point its own height);
// NaN where none lies over it.
double ExtremeAt(const std::vector<Run>& runs, double x, bool top) {
  double out = std::numeric_limits<double>::quiet_NaN();
  for (const Run& r : runs)
    for (size_t i = 0; i < r.size(); ++i) {
      // A run's last point stands alone only in a run of one point: given the vertical reach of a
      // lone point, it would reach 0.0005 beyond the run's right end and not beyond its left one.
      if (i + 1 == r.size() && r.size() > 1) continue;
      const Pt a = r[i], b = i + 1 < r.size() ? r[i + 1] : r[i];
      const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
      double y;
      if (IsFace(a, b) || hi == lo) {
        if (x < lo - kOffsetTol || x > hi + kOffsetTol) continue;
        y = top ? std::max(a.y, b.y) : std::min(a.y, b.y);
      } else {
        if (x < lo || x > hi) continue;
        y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
      }
      if (std::isnan(out) || (top ? y > out : y < out)) out = y;
    }
  return out;
}
double TopAt(const std::vector<Run>& runs, double x) { return ExtremeAt(runs, x, true); }
double BottomAt(const std::vector<Run>& runs, double x) { return ExtremeAt(runs, x, false); }

// The lowest height of a run's slanted segments at the offset; NaN off them. *segment is the first
// point of the segment that gives it.
double LowAt(const Run& r, double x, size_t* segment) {
  double low = std::numeric_limits<double>::quiet_NaN();
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const Pt a = r[i], b = r[i + 1];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
    const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    if (std::isnan(low) || y < low) {
      low = y;
      *segment = i;
    }
  }
  return low;
}

// Calls f(section, theo, line 0's runs, line) for every computed line of every cross section.
template <typename F>
void EachComputedLine(const SfDb* db, F f) {
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const std::vector<Run> line0 = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0)));
    for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
      if (iSfLayerIdGetKind(l->id) == theo && iSfLayerIdGetNumber(l->id) != 0) f(*s, line0, *l);
  }
}

// Whether p stands on the ground line's runs: at the top of their segments at its offset, or on a face
// of them (IsFace) between its ends, the face of a step of the ground.
bool StandsOn(const std::vector<Run>& runs, const Pt& p) {
  const double y = TopAt(runs, p.x);
  if (!std::isnan(y) && std::fabs(y - p.y) <= kOnGroundTol) return true;
  for (const Run& r : runs)
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const Pt a = r[i], b = r[i + 1];
      if (!IsFace(a, b) || p.x < std::min(a.x, b.x) - kOffsetTol || p.x > std::max(a.x, b.x) + kOffsetTol) continue;
      if (p.y >= std::min(a.y, b.y) - kOnGroundTol && p.y <= std::max(a.y, b.y) + kOnGroundTol) return true;
    }
  return false;
}

// Whether p stands on one of the runs (StandsOn), each read alone: on a ground line under the surface
// too, when the runs are the ground's.
bool StandsOnOne(const std::vector<Run>& runs, const Pt& p) {
  return std::any_of(runs.begin(), runs.end(), [&p](const Run& r) { return StandsOn({r}, p); });
}

// Whether p is the foot of the stone slope (line 5's outer end) standing on a ground line: the slope is
// carried down at its own steepness to the soil it bears on, wherever that lies (on the face of a step
// of the ground too), and line 1 goes on from there; in a valley of the ground a steep stone slope and
// the ground rising beyond its foot make a V of line 1 that is the ground's, not the construction's.
bool IsStoneSlopeFoot(const SfSection& s, SfLayerId lineId, const Pt& p) {
  for (const Run& r : Runs(pSfSectFindLine(&s, lSfLayerIdMake(iSfLayerIdGetKind(lineId), 5))))
    for (const Pt& end : {r.front(), r.back()}) {
      if (std::fabs(end.x - p.x) > kSpanTol || std::fabs(end.y - p.y) > kSpanTol) continue;
      for (const SfSectionLine* g = pSfSectGetFirstLine(&s); g; g = pSfSectLineGetNext(g)) {
        if (iSfLayerIdGetKind(g->id) != kGroundKind) continue;
        if (StandsOn(Runs(g), p)) return true;
      }
    }
  return false;
}

// The line's first defined point, or with `last` its last one; null without one.
const SfSectionPoint* FirstDefined(const SfSectionLine* line, bool last) {
  const SfSectionPoint* found = nullptr;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) {
      found = p;
      if (!last) break;
    }
  return found;
}

// The highest category (the major part of a point's code) of the road's own points: the lanes (1), the
// shoulders (2) and the curbs (3). Side slopes, ditches, the rock and the removals come after.
constexpr int kLastRoadCategory = 3;
constexpr int kRemovalCategory = 8;  // the category of a removal's points

// Whether the design lays line 0 a surface on the side that falls to the ground at the section's
// chainage: one of no width (running on to the ground) falling outward (a fill slope).
bool SlopesDownToTheGround(const SfDb* db, const SfSection& s, int side) {
  const SfDesign* design = pSfDbGetDesign(db);
  const SfSurfGroup* group =
      design ? pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(iSfDbGetCalcTheo(db), 0)) : nullptr;
  for (const SfSurface* f = group ? pSfSurfGroupFirstSurface(group) : nullptr; f; f = pSfSurfaceNext(f)) {
    if ((f->number < 0) != (side == kSfSideLeft)) continue;
    double width = kSfUndefinedD, slope = kSfUndefinedD;
    if (!iSfSurfaceWidthSlopeAt(f, s.chainage, &width, &slope, 0)) continue;
    if (width == kSfUndefinedD && slope != kSfUndefinedD && slope < 0.0) return true;
  }
  return false;
}

// Whether a computed line (kind theo) has a point of the road's own (categories 1 to
// kLastRoadCategory) within kSpanTol of p.
bool RoadPointAt(const SfSection& s, int theo, const Pt& p) {
  for (const SfSectionLine* l = pSfSectGetFirstLine(&s); l; l = pSfSectLineGetNext(l)) {
    if (iSfLayerIdGetKind(l->id) != theo) continue;
    for (const SfSectionPoint* q = pSfSectLineGetFirstPt(l); q; q = pSfSectPtGetNext(q)) {
      const int category = iSfCodeGetMajor(iSfSectPtGetCode(q));
      if (boSfSectPtIsDefined(q) && category >= 1 && category <= kLastRoadCategory &&
          std::hypot(q->offset - p.x, q->height - p.y) <= kSpanTol)
        return true;
    }
  }
  return false;
}

// The runs of the section's ground lines.
std::vector<Run> GroundRuns(const SfSection& s) {
  std::vector<Run> ground;
  for (const SfSectionLine* g = pSfSectGetFirstLine(&s); g; g = pSfSectLineGetNext(g))
    if (iSfLayerIdGetKind(g->id) == kGroundKind) {
      const std::vector<Run> runs = Runs(g);
      ground.insert(ground.end(), runs.begin(), runs.end());
    }
  return ground;
}

// Whether the run from its point `from` to its point `to` lies on or under the ground's surface (the
// highest ground line) at each of those points and at every ground point over its segments.
bool UnderTheSurface(const std::vector<Run>& ground, const Run& r, size_t from, size_t to) {
  for (size_t i = from; i <= to; ++i) {
    const double top = TopAt(ground, r[i].x);
    if (std::isnan(top) || r[i].y > top + kOnGroundTol) return false;
  }
  const Run part(r.begin() + static_cast<long>(from), r.begin() + static_cast<long>(to) + 1);
  for (const Run& gr : ground)
    for (const Pt& v : gr) {
      size_t segment = 0;
      const double y = LowAt(part, v.x, &segment);
      if (!std::isnan(y) && y > TopAt(ground, v.x) + kOnGroundTol) return false;
    }
  return true;
}

// Whether p stands on the ground's surface (the highest ground line): at its height, or on a face of a
// ground line (StandsOn) that the surface steps down beside, no lower than the surface's foot of the
// step. The foot is the lower end of the surface's own face there: of each ground run's lowest height at
// the offset (a face gives its lower end, IsFace), the highest. Where the ground falls steeply to the
// foot of a step up, the foot is the bottom of that V, lower than the ground just beside it. A point on
// a lower ground line, under the surface, does not stand on it.
bool OnTheSurface(const std::vector<Run>& ground, const Pt& p) {
  const double top = TopAt(ground, p.x);
  if (std::isnan(top) || p.y > top + kOnGroundTol) return false;
  if (p.y >= top - kOnGroundTol) return true;
  double foot = std::numeric_limits<double>::quiet_NaN();
  for (const Run& g : ground) {
    const double y = BottomAt({g}, p.x);
    if (!std::isnan(y) && (std::isnan(foot) || y > foot)) foot = y;
  }
  return StandsOnOne(ground, p) && p.y >= foot - kOnGroundTol;
}

// Whether a notch of line 1 is a stone slope standing in a valley of the ground: the stone slope's foot
// standing on a ground line is one of its points, and either its bottom (the ground rising beyond it),
// or the bottom lies on a ground line (at the top of its segments at the offset, or at the foot of a
// step of it: a face's lower end, read as the engine reads a face) and the line runs from the foot
// past the bottom to the notch's end on or under the ground's surface, no segment passing above it
// (the excavation slope from the foot and the ground the fill is laid on down the valley, down a step
// of it, and up its far side). Such a V is the stone slope's face and the ground's valley; a line that
// leaves the ground for a chord across the valley, or stops short of the ground at its bottom, makes
// one of its own.
bool StoneSlopeInValley(const SfSection& s, SfLayerId lineId, const Run& r, const Notch& n) {
  if (IsStoneSlopeFoot(s, lineId, r[n.bottom])) return true;
  size_t foot = n.bottom;
  for (size_t i = n.from; i <= n.to && foot == n.bottom; ++i)
    if (i != n.bottom && IsStoneSlopeFoot(s, lineId, r[i])) foot = i;
  if (foot == n.bottom) return false;
  bool onLine = false;
  for (const SfSectionLine* g = pSfSectGetFirstLine(&s); g && !onLine; g = pSfSectLineGetNext(g)) {
    if (iSfLayerIdGetKind(g->id) != kGroundKind) continue;
    const std::vector<Run> runs = Runs(g);
    const double x = r[n.bottom].x, y = r[n.bottom].y;
    const double top = TopAt(runs, x), foot = BottomAt(runs, x);
    onLine = (!std::isnan(top) && std::fabs(top - y) <= kOnGroundTol) ||
             (!std::isnan(foot) && std::fabs(foot - y) <= kOnGroundTol);
  }
  if (!onLine) return false;
  const size_t lo = foot < n.bottom ? foot : n.from, hi = foot < n.bottom ? n.to : foot;
  return UnderTheSurface(GroundRuns(s), r, lo, hi);
}

// Where p lies along a run: the index of the first point of the nearest segment within kOnGroundTol plus
// the fraction of the way along it (a vertex gives its index from either segment); NaN off the run.
double PlaceOn(const Run& g, const Pt& p) {
  double place = std::numeric_limits<double>::quiet_NaN();
  double best = kOnGroundTol * kOnGroundTol;
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    const double dx = g[i + 1].x - g[i].x, dy = g[i + 1].y - g[i].y, len = dx * dx + dy * dy;
    const double t = len > 0.0 ? std::clamp(((p.x - g[i].x) * dx + (p.y - g[i].y) * dy) / len, 0.0, 1.0) : 0.0;
    const double ex = g[i].x + t * dx - p.x, ey = g[i].y + t * dy - p.y, d = ex * ex + ey * ey;
    if (d <= best) {
      best = d;
      place = static_cast<double>(i) + t;
    }
  }
  return place;
}

// The square of the distance from p to the segment a-b.
double DistSq(const Pt& p, const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  const double t = len > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// Whether the notch's points trace a ground line: each lies on one run of it, they go along the run one
// way only (never down a step of the ground and back up it), and every point of the run between two of
// them lies on the segment that joins them (no chord across the ground). Such a notch is the ground's
// own shape, which a line that follows the ground (the topsoil removal under a fill) takes over. With
// `accept`, only a run of a ground line that it accepts counts.
template <typename Accept>
bool FollowsGround(const SfSection& s, const Run& r, const Notch& n, Accept accept) {
  for (const SfSectionLine* g = pSfSectGetFirstLine(&s); g; g = pSfSectLineGetNext(g)) {
    if (iSfLayerIdGetKind(g->id) != kGroundKind) continue;
    for (const Run& gr : Runs(g)) {
      if (!accept(gr)) continue;
      std::vector<double> at;
      for (size_t i = n.from; i <= n.to; ++i) {
        const double place = PlaceOn(gr, r[i]);
        if (std::isnan(place)) break;
        at.push_back(place);
      }
      if (at.size() != n.to - n.from + 1) continue;
      bool up = false, down = false, along = true;
      for (size_t k = 0; k + 1 < at.size() && along; ++k) {
        up = up || at[k + 1] > at[k];
        down = down || at[k + 1] < at[k];
        const double lo = std::min(at[k], at[k + 1]), hi = std::max(at[k], at[k + 1]);
        for (size_t v = static_cast<size_t>(std::floor(lo)) + 1; static_cast<double>(v) < hi && along; ++v)
          along = DistSq(gr[v], r[n.from + k], r[n.from + k + 1]) <= kOnGroundTol * kOnGroundTol;
      }
      if (along && !(up && down)) return true;
    }
  }
  return false;
}
bool FollowsGround(const SfSection& s, const Run& r, const Notch& n) {
  return FollowsGround(s, r, n, [](const Run&) { return true; });
}

// A point of a line this near a covering's run lies on the covering (line 1 copies the covering's
// points; a piece of line 1 across a covering's point keeps to it within the single-precision rounding).
constexpr double kOnCoveringTol = 0.001;
// How far a point may lie under line 0 beyond a covering's thickness (single-precision points at any
// height, and the offset pieces' crossing rounded).
constexpr double kThicknessTol = 0.002;

// The thicknesses the design's tables lay covering line `number` with at the section's chainage on
// the side: the soil-cut plaster's (line 9) thickness for the side; for the erosion protection (line
// 14), the thinnest and the thickest its package there lays (its height table's top and bottom
// thicknesses and its thickness over a low cut: the face runs between two of them, each laid square
// under line 0), of those it lays at all. NaN without one.
struct Thickness {
  double thin, thick;
};
Thickness CoveringThickness(const SfDb* db, const SfSection& s, int number, int side) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  const SfDesign* design = pSfDbGetDesign(db);
  Thickness t{kNone, kNone};
  if (!design) return t;
  std::vector<double> laid;
  if (number == 9) {
    const SfSoilCutPlaster* entry = pSfSoilCutPlasterFindAt(pSfDesignGetSoilCutPlasters(design), s.chainage);
    laid.push_back(entry ? dSfSoilCutPlasterGetSide(entry, side) : kSfUndefinedD);
  } else if (number == 14) {
    const SfErosion* erosion = pSfDesignGetErosion(design);
    const SfErosionPackage* package = erosion ? erosion->FindPackageAt(s.chainage, side) : nullptr;
    if (!package) return t;
    laid.push_back(package->GetLowSoilCut2());
    for (const SfErosionHeightEntry& e : package->Heights()) laid.insert(laid.end(), {e.GetValue1(), e.GetValue2()});
  }
  for (const double v : laid)
    if (v > 0.0) t = {std::isnan(t.thin) ? v : std::min(t.thin, v), std::isnan(t.thick) ? v : std::max(t.thick, v)};
  return t;
}

// Whether the section holds a covering line `number` (of the computed kind) on the side with a point
// or a piece over the offsets lo to hi.
bool CoveringOver(const SfSection& s, SfLayerId lineId, int number, int side, double lo, double hi) {
  const SfSectionLine* covering = pSfSectFindLine(&s, lSfLayerIdMake(iSfLayerIdGetKind(lineId), number));
  for (const Run& r : Runs(covering)) {
    double a = std::numeric_limits<double>::infinity(), b = -a;
    for (const Pt& p : r)
      if ((side == kSfSideLeft) == (p.x < 0.0) || p.x == 0.0) {
        a = std::min(a, p.x);
        b = std::max(b, p.x);
      }
    if (a <= hi + kSpanTol && lo <= b + kSpanTol) return true;
  }
  return false;
}

// How far under the line it follows a notch of line `number` may reach over the offsets lo to hi: the
// thickest covering the design's tables lay there for a covering (9, 14), the thicker of the two for
// line 1 (the coverings' bottom) where the section holds that covering over the span (line 1 runs
// along it there), and nothing for any other line or where the tables lay none.
double LaidDepth(const SfDb* db, const SfSection& s, SfLayerId lineId, double lo, double hi) {
  const int number = iSfLayerIdGetNumber(lineId);
  std::vector<int> coverings;
  if (number == 9 || number == 14) coverings = {number};
  if (number == 1) coverings = {9, 14};
  double depth = 0.0;
  for (const int c : coverings)
    for (const int side : {kSfSideLeft, kSfSideRight}) {
      if ((side == kSfSideLeft && lo >= 0.0) || (side == kSfSideRight && hi <= 0.0)) continue;
      if (number == 1 && !CoveringOver(s, lineId, c, side, lo, hi)) continue;
      const double t = CoveringThickness(db, s, c, side).thick;
      if (!std::isnan(t)) depth = std::max(depth, t);
    }
  return depth;
}

// The distance from p to the nearest point of the runs' segments.
double DistanceTo(const std::vector<Run>& runs, const Pt& p) {
  double d = std::numeric_limits<double>::infinity();
  for (const Run& r : runs)
    for (size_t i = 0; i < r.size(); ++i) {
      const Pt a = r[i], b = i + 1 < r.size() ? r[i + 1] : r[i];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double u = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
      d = std::min(d, std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy)));
    }
  return d;
}

// Whether the piece from a to b lies along the runs: its ends and its middle within `tol` of them.
bool Along(const std::vector<Run>& runs, const Pt& a, const Pt& b, double tol) {
  return DistanceTo(runs, a) <= tol && DistanceTo(runs, b) <= tol &&
         DistanceTo(runs, {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}) <= tol;
}

// Whether the piece from a to b runs from one of the runs to another: each end lies within `tol` of a
// run, and no run holds both ends.
bool BetweenRuns(const std::vector<Run>& runs, const Pt& a, const Pt& b, double tol) {
  bool aOn = false, bOn = false;
  for (const Run& g : runs) {
    const bool ga = DistanceTo({g}, a) <= tol, gb = DistanceTo({g}, b) <= tol;
    if (ga && gb) return false;
    aOn = aOn || ga;
    bOn = bOn || gb;
  }
  return aOn && bOn;
}

// Where a ground run, walked from its point k by `step`, first climbs to the level: the offset on the
// segment that reaches it, and *lo and *hi widened by every offset passed on the way; false where it
// never does, or not before the walk spans `widest`.
bool ClimbsTo(const Run& g, size_t k, int step, double level, double widest, double* lo, double* hi) {
  for (long i = static_cast<long>(k) + step; i >= 0 && i < static_cast<long>(g.size()); i += step) {
    const Pt a = g[static_cast<size_t>(i - step)], b = g[static_cast<size_t>(i)];
    const double x = b.y >= level ? a.x + (b.x - a.x) * (level - a.y) / (b.y - a.y) : b.x;
    *lo = std::min(*lo, x);
    *hi = std::max(*hi, x);
    if (*hi - *lo >= widest) return false;
    if (b.y >= level) return true;
  }
  return false;
}

// Whether a ground run has a narrow pocket over the offsets lo to hi whose bottom, one of its points,
// lies no higher than `bottom` plus `laid` (a notch reaching at most `laid` under it): the ground drops from a level more than
// kNotchDepth above that point and climbs back to it within less than kNotchNarrowness times the depth
// (less kAboveTol), as a computed line's notch does, but measured to where the ground's segments reach
// the level on either side, not to its next points. The ground is a surface: a pocket between a step's
// face and a slope rising back past the step's top is as narrow as that slope makes it, however far on
// its next point lies. Between two heights of the run's points beside the pocket the width grows
// linearly with the level, so the levels tried are those heights and the least depth a notch takes;
// each walk stops at the widest span a notch as deep as the run allows may have.
bool NarrowPocketUnder(const Run& g, double lo, double hi, double bottom, double laid) {
  double top = -std::numeric_limits<double>::infinity();
  for (const Pt& p : g) top = std::max(top, p.y);
  for (size_t k = 0; k < g.size(); ++k) {
    if (g[k].y > bottom + laid + kOnGroundTol || top - g[k].y <= kNotchDepth) continue;
    const double widest = kNotchNarrowness * (top - g[k].y);
    std::vector<double> levels{g[k].y + kNotchDepth + kAboveTol};
    for (int step : {-1, 1}) {
      double a = g[k].x, b = g[k].x;
      for (long i = static_cast<long>(k) + step; i >= 0 && i < static_cast<long>(g.size()); i += step) {
        a = std::min(a, g[static_cast<size_t>(i)].x);
        b = std::max(b, g[static_cast<size_t>(i)].x);
        if (b - a >= widest) break;
        if (g[static_cast<size_t>(i)].y - g[k].y > kNotchDepth) levels.push_back(g[static_cast<size_t>(i)].y);
      }
    }
    for (const double level : levels) {
      double a = g[k].x, b = g[k].x;
      if (!ClimbsTo(g, k, -1, level, widest, &a, &b) || !ClimbsTo(g, k, 1, level, widest, &a, &b)) continue;
      if (b - a < kNotchNarrowness * (level - g[k].y - kAboveTol) && a <= hi + kSpanTol && lo <= b + kSpanTol)
        return true;
    }
  }
  return false;
}

// Whether the notch follows the runs point by point, no farther from them than `laid`: each of its
// points lies within `laid` of their segments (on them but for the heights' rounding where `laid` is
// 0). A notch of its own, away from what the runs draw or deeper under it than `laid`, leaves them.
bool Follows(const std::vector<Run>& runs, const Run& r, const Notch& n, double laid) {
  for (size_t i = n.from; i <= n.to; ++i)
    if (DistanceTo(runs, r[i]) > laid + kOnGroundTol) return false;
  return true;
}

// Whether a ground line has a narrow pocket of its own over the notch's span which the notch follows,
// point by point (Follows), no deeper under it than `laid`, whose bottom lies no higher than the
// notch's plus `laid` (NarrowPocketUnder): a line that follows the rock
// where that has a narrow pocket (a vertical step beside a bump) takes the pocket over, a covering at
// most its thickness under it (it stops at its laid depth inside it), under the ground's surface
// throughout (a chord in the air across a valley of the ground is the line's own) and without going
// down a face and back up it, nor up one and back down it where the notch starts or ends (a line that
// climbs a step of the ground and drops straight back to its foot, beside a pocket the step closes).
// A notch away from the pocket, or reaching deeper than it, is the line's own whatever pocket the ground
// has elsewhere over the span.
bool InGroundsNotch(const SfSection& s, const Run& r, const Notch& n, double laid) {
  for (size_t i = n.from > 0 ? n.from - 1 : 0; i + 2 <= n.to + 1 && i + 2 < r.size(); ++i)
    if (IsFace(r[i], r[i + 1]) && IsFace(r[i + 1], r[i + 2]) &&
        (r[i + 1].y - r[i].y) * (r[i + 2].y - r[i + 1].y) < 0.0)
      return false;
  const std::vector<Run> ground = GroundRuns(s);
  if (!UnderTheSurface(ground, r, n.from, n.to)) return false;
  for (const Run& gr : ground)
    if (Follows({gr}, r, n, laid) && NarrowPocketUnder(gr, n.lo, n.hi, r[n.bottom].y, laid)) return true;
  return false;
}

// Whether the notch's points up to the foot of its end step (rest, the foot its outer rim) are a drop
// down a face of a ground line and the covering's laid line from there to the foot: the points down to
// the face's lower end (the exit) trace a ground line (FollowsGround), the last piece they trace is a
// face falling outward, and the laid line from the exit on to the foot, one piece or a few (a pair's
// outer end and the piece on from it to where the side ends), has no face, rises or runs level at
// each of its points (sinking nowhere), and each of its points lies within the covering's thickness
// (`laid`, more than 0) of line 0.
bool OnLaidPieceFromAFace(const SfSection& s, const std::vector<Run>& line0, const Run& r, const Notch& rest, bool left,
                          double laid) {
  if (!(laid > 0.0)) return false;
  const size_t foot = left ? rest.from : rest.to;
  const long in = left ? 1 : -1;  // from the foot into the notch
  const auto inRest = [&rest](long i) { return i >= static_cast<long>(rest.from) && i <= static_cast<long>(rest.to); };
  // The exit: the first point, from the foot inward, reached down a face.
  long exit = static_cast<long>(foot) + in;
  while (inRest(exit + in) && !IsFace(r[static_cast<size_t>(exit + in)], r[static_cast<size_t>(exit)])) exit += in;
  if (!inRest(exit + in)) return false;
  const size_t above = static_cast<size_t>(exit + in);
  Notch drop = rest;
  (left ? drop.from : drop.to) = static_cast<size_t>(exit);
  if (drop.from >= drop.to || !FollowsGround(s, r, drop)) return false;
  if (!(r[above].y > r[static_cast<size_t>(exit)].y)) return false;
  for (long k = exit; k != static_cast<long>(foot) - in; k -= in) {
    const Pt& p = r[static_cast<size_t>(k)];
    if (DistanceTo(line0, p) > laid + kThicknessTol) return false;
    if (k != exit && p.y < r[static_cast<size_t>(k + in)].y - kThicknessTol) return false;
  }
  return true;
}

// Whether the end step from `foot` up to `top`, a covering's (one `laid` thick in the design's tables)
// outer end, stands behind line 0's last piece where that is a wall climbing straight up to line 0's
// end: the covering's thickness beyond the wall, its foot between the wall's foot and top, and its top
// on the ground's surface. The covering laid behind the wall ends in such a step, carried from the
// height of line 0's end up to the surface where the ground beyond rises over it (or down to it where
// the ground falls away), and so closes on the ground the thickness beyond line 0's end. A step
// farther out or nearer, rising from under the wall, or ending off the surface is the covering's own.
bool StepBehindWallToSurface(const std::vector<Run>& ground, const std::vector<Run>& line0, const Pt& top,
                             const Pt& foot, bool left, double laid) {
  if (!(laid > 0.0)) return false;
  const Pt* end = nullptr;   // line 0's outermost point of the side
  const Pt* wall = nullptr;  // the point before it on its run
  for (const Run& r0 : line0) {
    if (r0.size() < 2) continue;
    const Pt& e = left ? r0.front() : r0.back();
    if (!end || (left ? e.x < end->x : e.x > end->x)) {
      end = &e;
      wall = left ? &r0[1] : &r0[r0.size() - 2];
    }
  }
  if (!end || !IsFace(*wall, *end) || !(end->y > wall->y)) return false;
  const double beyond = left ? end->x - top.x : top.x - end->x;
  if (std::fabs(beyond - laid) > kThicknessTol) return false;
  if (foot.y < wall->y - kThicknessTol || foot.y > end->y + kThicknessTol) return false;
  return OnTheSurface(ground, top);
}

// Whether a notch is a line's end step rising from the ground it follows to line 0's end: one rim of
// the notch is the run's outer end (its first point on the left, its last on the right), standing on
// line 0's outermost point of that side (or, behind a wall that line 0 climbs to end on its top, on the
// ground's surface the covering's thickness beyond it: StepBehindWallToSurface), the line's last piece climbs straight up to it from the
// notch's next point, the notch's other points trace a ground line (FollowsGround), and the whole
// lies on or under the ground's surface. A covering laid behind a removal's vertical wall, which line
// 0 climbs to end on its top, follows the rock down beyond a crest of it to the foot of its end step
// and climbs that step to line 0's end: the drop is the ground's and the climb closes the covering to
// where line 0 ends, a shape of neither line's own. A climb that ends elsewhere, leans, or rises from
// a drop that leaves the ground is the line's. So may a covering (one `laid` thick in the design's
// tables) leave the rock through a step's face falling outward before its end step: it follows the rock
// up to the step's top and down the face to where its laid line passes through it, and keeps that line
// out to the step's foot. The notch's points then trace a ground line down to the last point of the
// face (OnLaidPieceFromAFace), and the laid line from there to the step's foot sinks nowhere, each of
// its points within the covering's thickness of line 0: the covering as laid. A laid line from the face
// that falls on, or lies deeper under line 0, is the line's.
bool EndStepFromGround(const SfSection& s, const std::vector<Run>& line0, const Run& r, const Notch& n,
                       double laid) {
  const bool left = n.from == 0 && r[n.from].x < 0.0;
  const bool right = n.to + 1 == r.size() && r[n.to].x > 0.0;
  if (left == right) return false;
  const size_t end = left ? n.from : n.to, foot = left ? n.from + 1 : n.to - 1;
  if (!IsFace(r[foot], r[end]) || !(r[end].y > r[foot].y)) return false;
  // Line 0's outermost offset on the side; the end must stand on a point of line 0 there.
  double outer = left ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  for (const Run& r0 : line0)
    for (const Pt& p : r0) outer = left ? std::min(outer, p.x) : std::max(outer, p.x);
  bool atLine0End = false;
  for (const Run& r0 : line0)
    for (const Pt& p : r0)
      atLine0End = atLine0End || (std::fabs(p.x - outer) <= kOffsetTol && std::fabs(p.x - r[end].x) <= kSpanTol &&
                                  std::fabs(p.y - r[end].y) <= kSpanTol);
  const std::vector<Run> ground = GroundRuns(s);
  if (!atLine0End && !StepBehindWallToSurface(ground, line0, r[end], r[foot], left, laid)) return false;
  Notch rest = n;
  (left ? rest.from : rest.to) = foot;
  if (rest.from >= rest.to) return false;
  if (!FollowsGround(s, r, rest) && !OnLaidPieceFromAFace(s, line0, r, rest, left, laid)) return false;
  return UnderTheSurface(ground, r, n.from, n.to);
}

// Whether a notch of the topsoil removal line is its side's edge rising to the ground's surface at line
// 0's end: one rim of the notch is the run's outer end (its first point on the left, its last on the
// right), at line 0's outermost offset of that side, on line 0's end or under it (line 0 running out
// above the ground at the section's edge), and standing on the ground's surface (OnTheSurface); the
// line's last piece climbs to it from the notch's next point; the notch's other points trace a ground
// line (FollowsGround) that has no point between that next point and the end (the removal follows
// what it strips down to out to its last point inward of line 0's end and rises from there to the
// end: its edge); and the whole lies on or under the surface. Where that ground dips just inside
// line 0's end, the dip and the edge make a V whose drop is the ground's and whose climb closes the
// removal on the surface. An edge ending elsewhere (off the surface, inward of line 0's end, above
// it), rising across a point of the ground it follows, or from a drop that leaves the ground is the
// line's own.
bool RemovalEdgeAtLine0sEnd(const SfSection& s, const std::vector<Run>& line0, const Run& r, const Notch& n) {
  const bool left = n.from == 0 && r[n.from].x < 0.0;
  const bool right = n.to + 1 == r.size() && r[n.to].x > 0.0;
  if (left == right) return false;
  const size_t end = left ? n.from : n.to, foot = left ? n.from + 1 : n.to - 1;
  if (!(r[end].y > r[foot].y)) return false;
  // Line 0's outermost offset on the side and its highest point there.
  double outer = left ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  for (const Run& r0 : line0)
    for (const Pt& p : r0) outer = left ? std::min(outer, p.x) : std::max(outer, p.x);
  double line0End = -std::numeric_limits<double>::infinity();
  for (const Run& r0 : line0)
    for (const Pt& p : r0)
      if (std::fabs(p.x - outer) <= kOffsetTol) line0End = std::max(line0End, p.y);
  if (std::fabs(r[end].x - outer) > kOffsetTol || r[end].y > line0End + kSpanTol) return false;
  const std::vector<Run> ground = GroundRuns(s);
  if (!OnTheSurface(ground, r[end])) return false;
  Notch rest = n;
  (left ? rest.from : rest.to) = foot;
  const double lo = std::min(r[foot].x, r[end].x) + kOffsetTol, hi = std::max(r[foot].x, r[end].x) - kOffsetTol;
  auto noPointBetween = [lo, hi](const Run& g) {
    return std::none_of(g.begin(), g.end(), [lo, hi](const Pt& v) { return v.x > lo && v.x < hi; });
  };
  if (rest.from >= rest.to || !FollowsGround(s, r, rest, noPointBetween)) return false;
  return UnderTheSurface(ground, r, n.from, n.to);
}

// Whether the points of the run from `meet` to `rim` (either way) are the lower of the ground and a
// straight line from `meet`, then the ground: the pieces that trace no ground line (each alone,
// FollowsGround) lie on one straight line through r[meet], every stretch of pieces between or beyond
// them traces a ground line (FollowsGround), and no point out to the straight pieces' farthest end
// stands above that straight line. Under a fill, line 1 goes on from the excavation slope's end on the
// ground straight towards line 0 and keeps to the ground wherever the ground lies lower, cutting
// across each rise of it, and goes on along line 0 on the ground. The lower of the ground and a
// straight line has no drop and climb that the ground has not (a straight line has no bottom between
// its ends, and lowering the rims makes a notch only shallower), so what it draws is the ground's
// pocket. Pieces all tracing a ground line need no straight line; a piece off the ground out of line
// with r[meet] (a chord from a pocket's side up to its rim), or a ground stretch reaching over the
// straight line where it runs, is no such lower envelope.
bool GroundOrStraightOn(const SfSection& s, const Run& r, size_t meet, size_t rim) {
  const size_t lo = std::min(meet, rim), hi = std::max(meet, rim);
  const auto alone = [&](size_t k) {
    Notch piece{k, k, k + 1, 0.0, 0.0, 0.0};
    return FollowsGround(s, r, piece);
  };
  // The point of a piece off the ground farthest from r[meet] sets the straight line's way.
  std::vector<bool> off(hi - lo, false);
  bool any = false;
  size_t far = meet;
  for (size_t k = lo; k < hi; ++k) {
    if (alone(k)) continue;
    off[k - lo] = any = true;
    for (const size_t e : {k, k + 1})
      if (std::fabs(r[e].x - r[meet].x) > std::fabs(r[far].x - r[meet].x)) far = e;
  }
  if (!any) {
    const Notch whole{lo, lo, hi, 0.0, 0.0, 0.0};
    return FollowsGround(s, r, whole);
  }
  const double run = r[far].x - r[meet].x;
  if (std::fabs(run) <= kOffsetTol) return false;
  const auto straight = [&](double x) { return r[meet].y + (r[far].y - r[meet].y) * (x - r[meet].x) / run; };
  for (size_t k = std::min(meet, far); k <= std::max(meet, far); ++k)
    if (r[k].y > straight(r[k].x) + kOnGroundTol) return false;
  for (size_t k = lo; k < hi;) {
    if (off[k - lo]) {
      for (const size_t e : {k, k + 1})
        if (std::fabs(r[e].y - straight(r[e].x)) > kOnGroundTol) return false;
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < hi && !off[end - lo]) ++end;
    const Notch stretch{k, k, end, 0.0, 0.0, 0.0};
    if (!FollowsGround(s, r, stretch)) return false;
    k = end;
  }
  return true;
}

// Whether a notch of line 1, or of the topsoil removal line taking line 1's stretch, is the excavation
// slope running into a pocket of the ground that the line then follows: one rim of the notch is the
// stone slope's foot (line 5's outer end), the line falls from it outward by the design's excavation
// slope of the side (within the heights' rounding) in one piece to the ground's surface, its other
// points trace a ground line (FollowsGround: down into the pocket and up its far side, or down a
// step's face, one way only) to the other rim, or the lower of the ground and a straight line on from
// the slope's end (GroundOrStraightOn: beyond the pocket the line cuts across a rise of the ground),
// and the whole lies on or under the surface. Where the slope meets the near side of a pocket of the
// ground under line 0 (a step of the ground beside a ditch), line 1 follows the ground down into the
// pocket and back up, leaving no void under what is built; the pocket's depth is the ground's, the
// slope's climb to its foot the construction's. A climb
// steeper or gentler than the slope, one that starts elsewhere than at line 5's foot or ends off the
// surface, a bottom off the ground, or a line over the ground's surface draws a notch of its own.
bool SlopeIntoGroundsPocket(const SfDb* db, const SfSection& s, SfLayerId lineId, const Run& r, const Notch& n) {
  const int number = iSfLayerIdGetNumber(lineId);
  if ((number != 1 && number != kSfTopsoilLine) || n.to < n.from + 2) return false;
  if (n.lo < 0.0 && n.hi > 0.0) return false;
  const int side = n.hi <= 0.0 ? kSfSideLeft : kSfSideRight;
  const SfDesign* design = pSfDbGetDesign(db);
  const bool mode1 = design && iSfDesignGetSuperstructMode(design) == 1;
  const SfExcavSlope* excav = mode1 ? pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), s.chainage) : nullptr;
  const double slope = excav ? dSfExcavSlopeGetExcav(excav, side) : -99999.0;
  if (slope <= -99998.0 || slope == 0.0) return false;
  const auto isLine5Foot = [&](const Pt& p) {
    for (const Run& l5 : Runs(pSfSectFindLine(&s, lSfLayerIdMake(iSfLayerIdGetKind(lineId), 5)))) {
      const Pt end = side == kSfSideLeft ? l5.front() : l5.back();
      if (std::fabs(end.x - p.x) <= kSpanTol && std::fabs(end.y - p.y) <= kSpanTol) return true;
    }
    return false;
  };
  // The foot is the notch's inner rim: the slope runs outward from it.
  const bool footFirst = side == kSfSideRight;
  const size_t foot = footFirst ? n.from : n.to, meet = footFirst ? n.from + 1 : n.to - 1;
  if (n.bottom == foot || !isLine5Foot(r[foot])) return false;
  const double run = std::fabs(r[meet].x - r[foot].x);
  if (run <= kOffsetTol || std::fabs(r[meet].y - r[foot].y - slope * run) > kOnGroundTol) return false;
  const std::vector<Run> ground = GroundRuns(s);
  if (!OnTheSurface(ground, r[meet])) return false;
  const size_t rim = footFirst ? n.to : n.from;
  if (rim == meet || !GroundOrStraightOn(s, r, meet, rim)) return false;
  return UnderTheSurface(ground, r, n.from, n.to);
}

// Whether a notch of line 1 is a narrow pocket of the ground that the line follows and line 0's own
// shape outward of it: walking outward from the notch's inner rim, its points down to its bottom and up
// to a point m trace the ground's narrow pocket (the notch they make alone is the ground's,
// InGroundsNotch), m lies on line 0 or under it by no more than a notch's least depth, every point from
// m's next out to the outer rim lies on line 0 or, not above it, on the removal's bottom beyond a
// fill's toe (removal, line 4), and the whole lies on or under the ground's surface. Line 1, out of a
// pocket of the ground under a fill, meets the ground again just under line 0 and goes on along line
// 0: the notch reads its depth up to a height line 0 alone reaches (its end step, say) beyond a
// stretch of line 0 lower than the pocket's inner rim. Line 1 takes line 0 as the
// side stages see it, before the top surface's last build inserts the toe where the fill's slope meets
// the ground's surface and moves the removal's points beside it: there line 1 runs along the removal's
// bottom, which that line 0 followed, a few centimetres under the line 0 the section keeps. The drop
// and climb are the ground's and the rest line 0's. A pocket part off the ground, below it, or a
// stretch beyond off both line 0 and the removal's bottom is the line's own, and so is a climb out of
// the pocket left deep under line 0 for a chord up to it.
bool GroundsPocketThenLine0(const SfSection& s, const std::vector<Run>& line0, const std::vector<Run>& removal,
                            const Run& r, const Notch& n, double laid) {
  if (n.lo < 0.0 && n.hi > 0.0) return false;
  const bool left = n.hi <= 0.0;
  const long step = left ? -1 : 1;  // outward along the run
  const long inner = static_cast<long>(left ? n.to : n.from), outer = static_cast<long>(left ? n.from : n.to);
  // A point on the removal's bottom, not above line 0.
  const auto onRemoval = [&](const Pt& p) {
    const double top = TopAt(line0, p.x);
    return !removal.empty() && DistanceTo(removal, p) <= kOnGroundTol && !std::isnan(top) && p.y <= top + kOnGroundTol;
  };
  for (long m = static_cast<long>(n.bottom) + step; m != outer; m += step) {
    const Pt& pm = r[static_cast<size_t>(m)];
    const double under = BottomAt(line0, pm.x);
    if (std::isnan(under) || pm.y > under + kOnGroundTol || pm.y < under - kNotchDepth) continue;
    bool onLine0 = true;
    for (long k = m + step; onLine0 && k != outer + step; k += step)
      onLine0 = DistanceTo(line0, r[static_cast<size_t>(k)]) <= kOnGroundTol || onRemoval(r[static_cast<size_t>(k)]);
    if (!onLine0) continue;
    Notch pocket = n;
    pocket.from = static_cast<size_t>(std::min(inner, m));
    pocket.to = static_cast<size_t>(std::max(inner, m));
    pocket.lo = std::numeric_limits<double>::infinity();
    pocket.hi = -pocket.lo;
    for (size_t i = pocket.from; i <= pocket.to; ++i) {
      pocket.lo = std::min(pocket.lo, r[i].x);
      pocket.hi = std::max(pocket.hi, r[i].x);
    }
    pocket.depth = std::min(r[pocket.from].y, r[pocket.to].y) - r[n.bottom].y;
    if (pocket.depth > 0.0 && InGroundsNotch(s, r, pocket, laid)) return UnderTheSurface(GroundRuns(s), r, n.from, n.to);
  }
  return false;
}

// Whether the piece from a to b lies on the ground's surface (the highest ground line) throughout: its
// ends stand on it (OnTheSurface), and its middle and its height at every ground point over it lie at
// the surface's height there. A piece cutting a chord under a crest of the surface, or one bridging a
// dip of it in the air, does not.
bool OnTheSurfaceThroughout(const std::vector<Run>& ground, const Pt& a, const Pt& b) {
  if (!OnTheSurface(ground, a) || !OnTheSurface(ground, b) || IsFace(a, b)) return false;
  const auto onIt = [&](double x) {
    const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x), top = TopAt(ground, x);
    return !std::isnan(top) && std::fabs(y - top) <= kOnGroundTol;
  };
  if (!onIt(0.5 * (a.x + b.x))) return false;
  const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
  for (const Run& g : ground)
    for (const Pt& v : g)
      if (v.x > lo && v.x < hi && !onIt(v.x)) return false;
  return true;
}

// The steepest a side's slope in the soil climbs (rise over run) where a side closes on the ground
// beyond a rock it followed down: the cut and excavation slopes in the soil a road is designed with
// are 1:1 and gentler (a rock cut's face, steeper, does not rise from there).
constexpr double kSteepestSideSlope = 1.0;

// Whether a notch of line 0 is its side closing on the ground from the ground it follows: the notch
// lies on one side, its points from its inner rim out to one of them trace a ground line
// (FollowsGround), from that point out to its outer rim line 0 falls only along the ground's surface
// and climbs only by a side's slope (no steeper than kSteepestSideSlope), along a ground line, or by a
// face rising from a ground line (a removal's face from the soil it takes), the outer rim stands on the
// ground's surface (OnTheSurface), and the whole lies on or under that surface. A rim short of the
// surface is followed on out along the run, by the same rules, to the first point that stands on it: a
// notch read to a point of the climb (the slope from a tooth of the rock reaching the soil a few
// millimetres higher than the tooth, under the removal's face) is the same close. Once line 0 stands on
// the surface it may follow it, down a dip of the surface too, on to the rim: the ground beyond the
// close is the ground's own. Where the rock the cut follows (a rock bench taking the rock's points out
// to its width, down a step's face too) falls outward, line 0 goes down with it, and the side then
// closes on the ground from where the following ends: its slope rises from there to the soil a removal
// takes, and the removal's face climbs to the ground's surface. The drop is the ground's and the climb
// the side's close on the ground, a shape of neither line's own. A line that comes straight back up a
// face it went down at one offset, short of that face's top, that falls on its way out after leaving
// the ground or anywhere off the surface (into the ground under a crest of it), climbs steeper than a
// side's slope but by a face from the ground, or ends under the ground's surface (on the rock or the
// soil under it), draws a notch of its own.
bool ClosesOnTheGround(const SfSection& s, const Run& r, const Notch& n) {
  const bool left = r[n.to].x < 0.0, right = r[n.from].x > 0.0;
  if (left == right) return false;
  // The notch's points walked outward: index k of the walk is the run's point at(k).
  const size_t count = n.to - n.from + 1;
  const auto at = [&](size_t k) { return left ? n.to - k : n.from + k; };
  // The farthest point out to which the notch traces a ground line from its inner rim; beyond it line
  // 0 never falls, so its lowest point lies on the ground.
  size_t traced = 0;
  for (size_t k = 1; k < count; ++k) {
    Notch part = n;
    part.from = std::min(at(0), at(k));
    part.to = std::max(at(0), at(k));
    if (!FollowsGround(s, r, part)) break;
    traced = k;
  }
  if (traced == 0) return false;
  const std::vector<Run> ground = GroundRuns(s);
  // The walk's last point: the outer rim, or beyond it the first point on the ground's surface.
  const size_t reach = left ? n.to + 1 : r.size() - n.from;
  size_t last = count - 1;
  while (last + 1 < reach && !OnTheSurface(ground, r[at(last)])) ++last;
  for (size_t k = traced; k < last; ++k) {
    const Pt a = r[at(k)], b = r[at(k + 1)];
    if (b.y < a.y - kOnGroundTol && !OnTheSurfaceThroughout(ground, a, b)) return false;
    if (Along(ground, a, b, kOnGroundTol)) continue;
    if (IsFace(a, b) ? !StandsOnOne(ground, a) : b.y - a.y > kSteepestSideSlope * std::fabs(b.x - a.x) + kOnGroundTol)
      return false;
  }
  // Not straight down a face where the tracing ends and straight back up it at the same offset, short
  // of where the drop started: that goes down the face of a step of the ground to its foot and back to
  // a point of the same face. A climb from there past the drop's top is the removal's face, rising
  // through the layers over the rock the line came down.
  if (traced < last) {
    const Pt a = r[at(traced - 1)], b = r[at(traced)], c = r[at(traced + 1)];
    if (IsFace(a, b) && IsFace(b, c) && a.y > b.y && c.y > b.y && c.y <= a.y + kOnGroundTol) return false;
  }
  if (!OnTheSurface(ground, r[at(last)])) return false;
  return UnderTheSurface(ground, r, std::min(at(0), at(last)), std::max(at(0), at(last)));
}

// Whether a notch of line 0 is a notch of the ground filled up to line 1: the ground has a narrow
// pocket of its own over the notch's span reaching no higher than the notch's bottom
// (NarrowPocketUnder), line 1 has no notch over the span, every point of the notch stands on the
// higher of the ground's surface and line 1 at its offset (or on a step's face of the ground), and at
// least one stands on line 1 above the ground's surface; at every point of the ground lines and of line
// 1 inside the span line 0 lies no lower than that higher of the two. Line 0 is the top of what was built
// and of the ground: where it follows an uneven ground beyond the built body and line 1 (the bottom of
// the coverings, ending on the ground) crosses a narrow pocket of the ground above its bottom, line 0
// takes line 1's height over the pocket's bottom, and the rest of the pocket, its sides, stays the
// ground's. The drop and climb are the ground's, made shallower by line 1: a shape of neither line's own.
// A notch is read at line 0's points, which all stand on the two lines, so a piece of line 0 passing
// above them between its points (the lift leaves out a crossing of the two lines a few millimetres
// from a point of either, and runs over both there, over a step's face too) only makes it shallower;
// a piece passing under them would cut into what line 0 follows.
// A bottom standing off both (under line 1 in the air, above it, under the ground), a ground without
// the pocket, or a line 1 with a notch of its own there draws a notch of line 0's own.
bool GroundsNotchUpToLine1(const SfSection& s, const std::vector<Run>& line1, const Run& r, const Notch& n) {
  if (line1.empty()) return false;
  for (const Run& l1 : line1)
    for (const Notch& o : Notches(l1))
      if (o.lo <= n.hi + kSpanTol && n.lo <= o.hi + kSpanTol) return false;
  const std::vector<Run> ground = GroundRuns(s);
  // The higher of the ground's surface and line 1 at the offset; NaN where the ground has no height.
  const auto envelope = [&](double x) {
    const double g = TopAt(ground, x), l = TopAt(line1, x);
    return std::isnan(l) || std::isnan(g) ? g : std::max(g, l);
  };
  bool lifted = false;
  for (size_t i = n.from; i <= n.to; ++i) {
    const Pt p = r[i];
    const double top = envelope(p.x), g = TopAt(ground, p.x);
    if (std::isnan(top)) return false;
    if (std::fabs(p.y - top) > kOnGroundTol && !StandsOn(ground, p)) return false;
    lifted = lifted || (std::fabs(p.y - top) <= kOnGroundTol && p.y > g + kOnGroundTol);
  }
  if (!lifted) return false;
  const Run part(r.begin() + static_cast<long>(n.from), r.begin() + static_cast<long>(n.to) + 1);
  std::vector<Run> both = ground;
  both.insert(both.end(), line1.begin(), line1.end());
  for (const Run& l : both)
    for (const Pt& v : l) {
      if (v.x < n.lo || v.x > n.hi) continue;
      size_t segment = 0;
      const double y = LowAt(part, v.x, &segment), top = envelope(v.x);
      if (!std::isnan(y) && !std::isnan(top) && y < top - kOnGroundTol) return false;
    }
  for (const Run& gr : ground)
    if (NarrowPocketUnder(gr, n.lo, n.hi, r[n.bottom].y, 0.0)) return true;
  return false;
}

// Whether a notch of a line lies on line 0 throughout: each of its points, and the middle of each of
// its pieces, within kOnCoveringTol of line 0's segments. Such a notch is line 0's own shape, which the
// line took over where it follows line 0 (line 1 beyond where the excavation slope meets it copies
// line 0's outer points). Line 0's notches are read at its own points: where the line holds a point
// on one of line 0's pieces (line 1's point where the slope meets line 0), it reads as narrower a
// shape that line 0 draws over the same span.
bool TracesLine0(const std::vector<Run>& line0, const Run& r, const Notch& n) {
  for (size_t i = n.from; i <= n.to; ++i) {
    if (DistanceTo(line0, r[i]) > kOnCoveringTol) return false;
    if (i < n.to && DistanceTo(line0, {0.5 * (r[i].x + r[i + 1].x), 0.5 * (r[i].y + r[i + 1].y)}) > kOnCoveringTol)
      return false;
  }
  return true;
}

// Whether a notch of line 1 follows a notch of line 0 over its span, reaching under `floor` (that
// notch's bottom, less what a covering laid there allows) only a few millimetres (kOnGroundTol) and only
// along the bottom of a removal (line 3 or 4 of the section): each of its points at or over `floor`
// lies within `laid` of line 0 (as Follows reads it), and each under it, with the middle of each of the
// notch's pieces from it, on one of those lines; some point does. Under a fill over topsoil or
// unsuitable soil removed, line 0 runs straight from where the fill leaves the ground to the removal's
// end (over the bottom where that stands higher), while line 1, the bottom of what is built, keeps to
// the removal's bottom: over the top of a step of the ground, down its face to where the removal's
// slope leaves it and up that slope to the end, a few millimetres under line 0's straight piece, before
// both climb the removal's wall to the surface. A point off the removal's bottom or deeper, or such a
// notch in a section holding no removal line, is line 1's own.
bool DeeperAlongTheRemoval(const SfSection& s, const std::vector<Run>& line0, SfLayerId lineId, const Run& r,
                           const Notch& n, double floor, double laid) {
  const int kind = iSfLayerIdGetKind(lineId);
  std::vector<Run> removal = Runs(pSfSectFindLine(&s, lSfLayerIdMake(kind, 3)));
  for (const Run& g : Runs(pSfSectFindLine(&s, lSfLayerIdMake(kind, 4)))) removal.push_back(g);
  if (removal.empty()) return false;
  bool any = false;
  for (size_t i = n.from; i <= n.to; ++i) {
    if (r[i].y >= floor) {
      if (DistanceTo(line0, r[i]) > laid + kOnGroundTol) return false;
      continue;
    }
    any = true;
    if (r[i].y < floor - kOnGroundTol || DistanceTo(removal, r[i]) > kOnCoveringTol) return false;
    for (const size_t j : {i - 1, i + 1})
      if (j + 1 > n.from && j <= n.to &&
          DistanceTo(removal, {0.5 * (r[i].x + r[j].x), 0.5 * (r[i].y + r[j].y)}) > kOnCoveringTol)
        return false;
  }
  return any;
}

// Whether a notch of covering line `number` (9 the soil-cut plaster, 14 the erosion protection), or of
// line 1 running along one, is line 0's own dip deepened by the covering laid under it: a covering is
// laid square under each piece of line 0 at its thickness, its inner end carried along its face to
// line 0's line and its outer end onto line 0's end, so where line 0 dips (a wall's foot and a cut face
// climbing back, however shallow) the covering dips by as much again as its thickness, over a span as
// narrow as line 0's dip. It is when line 0's lowest point over the span lies under both of line 0's
// rims there (its top at the span's ends), and every point of the notch lies on line 0 at an end of
// the covering's runs or off the covering (line 1 along line 0 up to the covering), or under the line
// of one of line 0's slanted pieces over the span by the covering's thickness (square to that piece,
// between the thinnest and the thickest the tables lay there), that line lying there no lower than
// line 0's bottom at the point's offset (a face carried on across a wall's foot), and under line 0's
// top; line 1's notch must lie on the covering's run wherever it leaves line 0. Where a wall of line 0
// (a face rising from the end of a slanted piece) walls the dip, the covering is laid square behind
// the wall's face by its thickness, from the foot's height up to the top's, and the layer under the
// piece at its foot runs on under that foot behind the wall, no farther than the thickness, to the
// wall's covering: there line 0 stands higher than the piece's line, and the layer counts all the
// same. Where that piece is left bare (rock), the wall's covering is carried down its face under the
// foot to the piece's line continued behind the wall, its inner end joined to line 0 there: that one
// point counts as laid too. A point behind the wall farther than the thickness, or lower than its foot
// off that line, counts. A deeper notch, one
// where line 0 does not dip, one of line 1 off the covering, or a covering thinner than the tables lay
// it (a point of it on line 0 or just under it between its ends) counts.
bool CoveredDipOfLine0(const SfDb* db, const SfSection& s, const std::vector<Run>& line0, const SfSectionLine& l,
                       const Run& r, const Notch& n) {
  const int number = iSfLayerIdGetNumber(l.id);
  if (number != 1 && number != 9 && number != 14) return false;
  if (n.lo < 0.0 && n.hi > 0.0) return false;
  const int side = n.hi <= 0.0 ? kSfSideLeft : kSfSideRight;
  const std::vector<Pt> points(r.begin() + static_cast<long>(n.from), r.begin() + static_cast<long>(n.to) + 1);
  int covering = number;
  std::vector<Run> coveringRuns = number == 1 ? std::vector<Run>{} : Runs(&l);
  if (number == 1) {
    covering = 0;
    const int theo = iSfLayerIdGetKind(l.id);
    for (int c : {9, 14}) {
      const std::vector<Run> runs = Runs(pSfSectFindLine(&s, lSfLayerIdMake(theo, c)));
      if (runs.empty()) continue;
      // Line 1 follows line 0 up to the covering and runs on along it: its points off line 0 lie on
      // the covering, and some do.
      bool off = false, on = true;
      for (const Pt& p : points) {
        if (DistanceTo(line0, p) <= kOnCoveringTol) continue;
        off = true;
        on = on && DistanceTo(runs, p) <= kOnCoveringTol;
      }
      if (off && on) {
        covering = c;
        coveringRuns = runs;
        break;
      }
    }
    if (covering == 0) return false;
  }
  const Thickness t = CoveringThickness(db, s, covering, side);
  if (std::isnan(t.thick)) return false;
  // Line 0's dip over the span.
  const double rimLo = TopAt(line0, n.lo), rimHi = TopAt(line0, n.hi);
  double lowest = std::min(BottomAt(line0, n.lo), BottomAt(line0, n.hi));
  if (std::isnan(rimLo) || std::isnan(rimHi) || std::isnan(lowest)) return false;
  for (const Run& r0 : line0)
    for (const Pt& q : r0)
      if (q.x > n.lo && q.x < n.hi) lowest = std::min(lowest, q.y);
  if (lowest >= std::min(rimLo, rimHi) - kAboveTol) return false;
  // A point of the covering's other than the ends of its runs: the covering has its thickness there.
  const auto insideCovering = [&coveringRuns](const Pt& p) {
    for (const Run& c : coveringRuns)
      for (size_t i = 1; i + 1 < c.size(); ++i)
        if (std::hypot(c[i].x - p.x, c[i].y - p.y) <= kOnCoveringTol) return true;
    return false;
  };
  // Line 0's walls over the span: faces rising from a foot at the end of a slanted piece, the dip on
  // that piece's side.
  struct Wall {
    Pt foot, top;
    double dip;  // the side of the foot the dip lies on: -1 left, 1 right
    Pt before;   // the slanted piece's other end, inward of the foot
  };
  std::vector<Wall> walls;
  for (const Run& r0 : line0)
    for (size_t i = 0; i + 1 < r0.size(); ++i) {
      const Pt a = r0[i], b = r0[i + 1];
      if (!IsFace(a, b) || std::max(a.x, b.x) < n.lo - kSpanTol || std::min(a.x, b.x) > n.hi + kSpanTol) continue;
      const bool footFirst = a.y < b.y;
      const size_t foot = footFirst ? i : i + 1;
      const long before = footFirst ? static_cast<long>(i) - 1 : static_cast<long>(i) + 2;
      if (before < 0 || before >= static_cast<long>(r0.size())) continue;
      const Pt d = r0[static_cast<size_t>(before)];
      if (IsFace(d, r0[foot])) continue;
      walls.push_back({r0[foot], footFirst ? b : a, d.x < r0[foot].x ? -1.0 : 1.0, d});
    }
  // How far p stands behind the wall, square to its face, on the side away from the dip; NaN on the
  // dip's side.
  const auto behind = [](const Wall& w, const Pt& p) {
    const double dx = w.top.x - w.foot.x, dy = w.top.y - w.foot.y, length = std::hypot(dx, dy);
    const double d = std::fabs((p.x - w.foot.x) * dy - (p.y - w.foot.y) * dx) / length;
    return (p.x - w.foot.x) * w.dip < 0.0 ? d : std::numeric_limits<double>::quiet_NaN();
  };
  for (const Pt& p : points) {
    const double top = TopAt(line0, p.x), bottom = BottomAt(line0, p.x);
    if (std::isnan(top) || p.y > top + kAboveTol) return false;
    if (DistanceTo(line0, p) <= kOnCoveringTol && !insideCovering(p)) continue;
    bool laid = false;
    // The covering of a wall: square behind its face by the covering's thickness, from its foot's
    // height up to its top's.
    for (const Wall& w : walls) {
      const double d = behind(w, p);
      laid = laid || (d >= t.thin - kThicknessTol && d <= t.thick + kThicknessTol && p.y >= w.foot.y - kThicknessTol &&
                      p.y <= w.top.y + kThicknessTol);
      // Under the foot, the wall's covering carried down its face to the line of the slanted piece
      // at the foot, continued behind the wall: the covering's inner end joined to line 0 there.
      const double px = w.foot.x - w.before.x, py = w.foot.y - w.before.y, pl = std::hypot(px, py);
      laid = laid || (d >= t.thin - kThicknessTol && d <= t.thick + kThicknessTol && p.y < w.foot.y && pl > 0.0 &&
                      std::fabs((p.x - w.before.x) * py - (p.y - w.before.y) * px) / pl <= kOnCoveringTol);
    }
    for (const Run& r0 : line0)
      for (size_t i = 0; i + 1 < r0.size() && !laid; ++i) {
        const Pt a = r0[i], b = r0[i + 1];
        if (IsFace(a, b)) continue;
        if (std::max(a.x, b.x) < n.lo - kSpanTol || std::min(a.x, b.x) > n.hi + kSpanTol) continue;
        const double slope = (b.y - a.y) / (b.x - a.x), y = a.y + slope * (p.x - a.x);
        const double under = (y - p.y) / std::sqrt(1.0 + slope * slope);  // square to the piece
        // The layer under a piece ending at a wall's foot runs on behind the wall, under its foot, out
        // to the wall's covering, where line 0 stands higher over it.
        const bool behindItsWall = std::any_of(walls.begin(), walls.end(), [&](const Wall& w) {
          const bool atFoot = (std::fabs(a.x - w.foot.x) <= kSpanTol && std::fabs(a.y - w.foot.y) <= kSpanTol) ||
                              (std::fabs(b.x - w.foot.x) <= kSpanTol && std::fabs(b.y - w.foot.y) <= kSpanTol);
          const double d = behind(w, p);
          return atFoot && d <= t.thick + kThicknessTol && p.y <= w.foot.y + kThicknessTol;
        });
        laid = under >= t.thin - kThicknessTol && under <= t.thick + kThicknessTol && !std::isnan(bottom) &&
               (y >= bottom - kAboveTol || behindItsWall);
      }
    if (!laid) return false;
  }
  return true;
}

// The steepest slope a road is designed with (rise over run): a rock cut's face.
constexpr double kSteepestDesignedSlope = 10.0;

// Whether a spike of line 0 is its side's close on the ground: the spike lies on one side and, walked
// outward from its inner rim, climbs to its top only along a ground line or by faces (a curb, a
// removal's wall) and slopes no steeper than kSteepestDesignedSlope (a rock cut's face), and falls from
// there only along a ground line, by such slopes, or by a face down to a ground line or to the brim of
// the pocket filled beside that face (FilledPocketBrim) or, as its last
// piece, from a point of a ground line to its end on the ground's surface (a fill closed straight over a
// removal) or, no farther out than kPastEndReach, to its end under that surface where line 1 and line 5
// end (the close out to the stone slope's foot) or, on the section's width, by a face from the ground's
// surface down to line 1's end there (the junction following the ground body's side at the section's
// edge down to line 1 drawn out to that edge). A removal's wall up to the ground's surface beyond
// which line 0 follows the surface falling away, a curb at the road's edge from which a fill removal
// steps down to its bottom (or to the brim of the pocket beside the curb where that bottom climbs from
// the curb's foot), a curb whose stone slope reaches past where line 0 met the ground, a rock
// cut's face meeting the face of a step of the rock it then follows down, and line 0 closed down the
// section's edge to line 1's end are such shapes; a line rising or falling steeper than a designed
// slope but by a face or along the ground, or falling by a face to a point off the ground that is not
// line 1's end on the section's width (a side ends where it first reaches that edge), draws a spike of
// its own. Beyond its top, it may
// climb back once from a lower ground line to the surface it follows to its end (ClimbsBackToTheSurface).
std::vector<Pt> SideEnds(const std::vector<Run>& runs);

// Whether the spike's piece k (its points at(k) to at(k + 1), walked outward beyond its top) rising
// outward is a cut face or a removal's slope from the lower ground line line 0 followed down the far
// flank of a ridge of the ground (the rock under a rock bench, the soil under a removed layer) up to
// the ground's surface, after which line 0 follows the surface down to its end: the piece starts on a
// ground line, ends on the ground's surface (or on a higher ground line under it, from which the
// climb goes on: straight up to the surface by a face, a stripped topsoil's edge, or by another such
// slope rising to the surface or to a still higher ground line, the removal's slope through the layer
// it strips), rises no steeper than kSteepestDesignedSlope and by no face, and lies under the surface;
// every later point of the line, out to its outer end (within the spike or beyond it), stands on the
// surface and every later piece runs along it. The rise and fall is then the ridge's, drawn by its
// ground lines and the short slopes between them. A climb from a point off the ground lines, breaking
// or ending off them under the surface, going down on the way, up a face that does not reach the
// surface or steeper than a designed slope, or a line leaving the surface anywhere after it is a spike
// of line 0's own.
template <typename At>
bool ClimbsBackToTheSurface(const std::vector<Run>& ground, const Run& r, At at, size_t k, size_t count,
                            size_t outerEnd) {
  const Pt a = r[at(k)], b = r[at(k + 1)];
  if (IsFace(a, b) || b.y - a.y > kSteepestDesignedSlope * std::fabs(b.x - a.x) + kOnGroundTol) return false;
  if (DistanceTo(ground, a) > kOnGroundTol) return false;
  // The slope may end on a higher ground line under the surface (the soil under a stripped topsoil),
  // from which the stripped layer's edge rises straight up to the surface, or the removal's own slope
  // climbs on through the layer, to the surface or to the next ground line up.
  size_t climbed = k + 1;
  while (!OnTheSurface(ground, r[at(climbed)])) {
    if (climbed + 1 >= count || DistanceTo(ground, r[at(climbed)]) > kOnGroundTol) return false;
    const Pt p = r[at(climbed)], q = r[at(climbed + 1)];
    if (q.y <= p.y) return false;
    if (IsFace(p, q) ? !OnTheSurface(ground, q) : q.y - p.y > kSteepestDesignedSlope * std::fabs(q.x - p.x) + kOnGroundTol)
      return false;
    ++climbed;
  }
  if (!UnderTheSurface(ground, r, std::min(at(k), at(climbed)), std::max(at(k), at(climbed)))) return false;
  // From the surface reached out to the line's outer end, walked through the run's points outward.
  const size_t from = at(climbed);
  const bool rightward = outerEnd >= from;
  for (size_t i = from; i != outerEnd; rightward ? ++i : --i) {
    const Pt p = r[i], q = r[rightward ? i + 1 : i - 1], mid{0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
    if (!OnTheSurface(ground, q) || !OnTheSurface(ground, mid) || !Along(ground, p, q, kOnGroundTol)) return false;
  }
  return true;
}

// Whether b, the foot of a face line 0 came straight down, is the brim of the pocket filled beside that
// face, c being line 0's next point outward: the bottom line 0 goes on along (a ground line) climbs
// outward from under b to c, never falling on the way nor rising above b, c lies on it level with b
// (within kOnCoveringTol), and b lies under the ground's surface. Down the face and straight back up
// that climb, line 0 would draw a slot beside the face that no ground draws and nothing could be built
// into; the pocket between the face (a removal's wall, or the back of a curb standing over a removal's
// bottom) and the climb is filled to the brim instead, and line 0 goes level from the face to where
// the bottom reaches the brim. A foot over a bottom that dips or rises over the brim before line 0's
// next point, a next point off the bottom or not level with the foot, or a foot in the air over the
// ground's surface is no brim.
bool FilledPocketBrim(const std::vector<Run>& ground, const Pt& b, const Pt& c) {
  const double out = b.x < 0.0 ? -1.0 : 1.0;  // outward on b's side
  if ((c.x - b.x) * out <= kOffsetTol || std::fabs(c.y - b.y) > kOnCoveringTol) return false;
  const double surface = TopAt(ground, b.x);
  if (std::isnan(surface) || b.y > surface + kOnGroundTol) return false;
  return std::any_of(ground.begin(), ground.end(), [&](const Run& gr) {
    const double under = TopAt({gr}, b.x);
    if (!StandsOn({gr}, c) || std::isnan(under) || under > b.y - kOnGroundTol) return false;
    // The bottom's height at each of its offsets between b and c, walked outward: a face gives its upper
    // end, so that a face down between them reads as a fall.
    std::vector<double> between;
    for (const Pt& v : gr)
      if ((v.x - b.x) * out > 0.0 && (c.x - v.x) * out > 0.0) between.push_back(v.x);
    std::sort(between.begin(), between.end(), [out](double p, double q) { return p * out < q * out; });
    double last = under;
    for (const double x : between) {
      const double y = TopAt({gr}, x);
      if (y < last - kOnGroundTol || y > b.y + kOnGroundTol) return false;
      last = y;
    }
    return true;
  });
}

bool SideSpike(const SfSection& s, int theo, const Run& r, const Notch& n) {
  const bool left = r[n.to].x < 0.0, right = r[n.from].x > 0.0;
  if (left == right) return false;
  const std::vector<Run> ground = GroundRuns(s);
  const size_t count = n.to - n.from + 1;
  const auto at = [&](size_t k) { return left ? n.to - k : n.from + k; };
  const size_t outerEnd = left ? 0 : r.size() - 1;
  const double limit = left ? -s.leftWidth : s.rightWidth;
  // Whether line `number` of the section ends at p on the spike's side.
  const auto EndsAt = [&](int number, const Pt& p) {
    const std::vector<Pt> ends = SideEnds(Runs(pSfSectFindLine(&s, lSfLayerIdMake(theo, number))));
    return std::any_of(ends.begin(), ends.end(), [&](const Pt& q) {
      return (q.x < 0.0) == left && std::hypot(q.x - p.x, q.y - p.y) <= kOnCoveringTol;
    });
  };
  size_t top = n.from;  // the spike's highest point
  for (size_t i = n.from; i <= n.to; ++i)
    if (r[i].y > r[top].y) top = i;
  for (size_t k = 0; k + 1 < count; ++k) {
    const Pt a = r[at(k)], b = r[at(k + 1)];
    if (Along(ground, a, b, kOnGroundTol)) continue;
    const bool climbing = left ? at(k) > top : at(k) < top;  // before the top, walked outward
    const double rise = climbing ? b.y - a.y : a.y - b.y;
    if (rise < -kOnGroundTol) {
      if (climbing) return false;
      if (ClimbsBackToTheSurface(ground, r, at, k, count, outerEnd)) return true;
      // Where the soil between the lower ground line and a higher one thins out to millimetres on a
      // steep flank, the slope between them rises by less than the tolerance and reads along the
      // ground; the climb then starts with that piece, which runs from the one ground line to the other.
      if (k == 0 || (left ? at(k - 1) > top : at(k - 1) < top)) return false;
      const Pt p = r[at(k - 1)];
      return a.y >= p.y && BetweenRuns(ground, p, a, kOnGroundTol) &&
             ClimbsBackToTheSurface(ground, r, at, k - 1, count, outerEnd);
    }
    if (!IsFace(a, b) && rise <= kSteepestDesignedSlope * std::fabs(b.x - a.x) + kOnGroundTol) continue;
    if (climbing && IsFace(a, b)) continue;
    // As the line's last piece, from a point of a ground line to its end on the ground's surface,
    // however steep: a fill laid straight from where its slope leaves the ground (the top of a rise of
    // the removal's bottom) to the removal's end beyond, over the removal's bottom between.
    if (!climbing && at(k + 1) == outerEnd && DistanceTo(ground, a) <= kOnGroundTol && OnTheSurface(ground, b))
      continue;
    // As the line's last piece, from a point of a ground line down to its end under the ground's surface
    // no farther out than kPastEndReach, where both line 1 (the coverings' bottom) and line 5 (the stone
    // slope behind a curb) end: line 0 closed out to the foot of what was built beyond where it met the
    // ground, which falls no deeper than that foot on the pavement's bottom.
    if (!climbing && at(k + 1) == outerEnd && DistanceTo(ground, a) <= kOnGroundTol &&
        std::fabs(b.x - a.x) <= kPastEndReach && b.y <= TopAt(ground, b.x) + kOnGroundTol && EndsAt(1, b) &&
        EndsAt(5, b))
      continue;
    // Down a face: only to a ground line (a removal's step down to its bottom) or to the brim of the
    // pocket filled beside the face over a bottom climbing from its foot, or as the line's last
    // piece down the ground body's side at the section's width, from the ground's surface there to line
    // 1's end on that side no lower than the lowest ground line: the junction's close to line 1 drawn
    // out to the section's edge.
    if (climbing || !IsFace(a, b)) return false;
    const long beyond = static_cast<long>(at(k + 1)) + (left ? -1 : 1);  // line 0's point after the foot
    if (beyond >= 0 && beyond < static_cast<long>(r.size()) && FilledPocketBrim(ground, b, r[beyond])) continue;
    const auto onTheWidth = [&](const Pt& p) { return std::fabs(p.x - limit) <= kAboveTol; };
    const double lowest = BottomAt(ground, b.x);
    if (DistanceTo(ground, b) > kOnGroundTol &&
        (at(k + 1) != outerEnd || !onTheWidth(a) || !onTheWidth(b) || !OnTheSurface(ground, a) || !EndsAt(1, b) ||
         std::isnan(lowest) || b.y < lowest - kOnGroundTol))
      return false;
  }
  return true;
}

// Whether a spike of line 1 or of a covering is a shape of what it follows: its points and the middles
// of its pieces on line 0 (line 0's shape, checked there), or each of its pieces along another computed
// line (the faces of the bodies it runs along: a pavement layer's side and the stone slope meeting
// under a curb's top, the lowest layer closed up a curb and line 0's step down at its end, an
// excavation slope and line 0's end). A rise and fall of its own, off every other line, is a spike.
bool SpikeOfOthers(const SfSection& s, const std::vector<Run>& line0, SfLayerId id, const Run& r, const Notch& n) {
  if (TracesLine0(line0, r, n)) return true;
  std::vector<std::vector<Run>> others;
  for (const SfSectionLine* o = pSfSectGetFirstLine(&s); o; o = pSfSectLineGetNext(o))
    if (iSfLayerIdGetKind(o->id) == iSfLayerIdGetKind(id) && o->id != id) others.push_back(Runs(o));
  for (size_t i = n.from; i < n.to; ++i)
    if (std::none_of(others.begin(), others.end(),
                     [&](const std::vector<Run>& o) { return Along(o, r[i], r[i + 1], kOnCoveringTol); }))
      return false;
  return true;
}

// The section's lowest pavement layer line of the kind (the highest number of 50 to 73 it holds): the
// pavement's bottom; null without one.
const SfSectionLine* LowestLayerLine(const SfSection& s, int kind) {
  for (int number = 73; number >= 50; --number)
    if (const SfSectionLine* l = pSfSectFindLine(&s, lSfLayerIdMake(kind, number))) return l;
  return nullptr;
}

// Whether a spike of line 1 of theoretical kind 3 is the pavement closed up a curb to its top with the
// stone slope falling from there: the layers' slope construction at a curb whose last piece the layers
// copy as a vertical meets the stone slope at the curb's top, and line 1 of kind 3 is the pavement's
// bottom, then line 5 and line 0's outer points. Its apex is a point of line 0 of a curb's category
// and line 5's inner end on the side; its rise, from the inner rim, runs point by point and piece by
// piece along the lowest pavement layer line; its fall runs piece by piece along line 5 to line 5's
// outer end, and every point beyond that, to the outer rim, is a point of line 0.
bool CurbClosedByTheLayers(const SfSection& s, const std::vector<Run>& line0, int kind, const Run& r,
                           const Notch& n) {
  constexpr int kCurbCategory = 3;
  if (kind != 3) return false;
  const Pt apex = r[n.bottom];
  const bool left = apex.x < 0.0;
  const auto near = [](const Pt& a, const Pt& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kOnCoveringTol; };
  // Line 0's point at the apex, of a curb.
  const SfSectionLine* zero = pSfSectFindLine(&s, lSfLayerIdMake(kind, 0));
  bool onCurb = false;
  for (const SfSectionPoint* p = zero ? pSfSectLineGetFirstPt(zero) : nullptr; p && !onCurb; p = pSfSectPtGetNext(p))
    onCurb = boSfSectPtIsDefined(p) && near({p->offset, p->height}, apex) &&
             iSfCodeGetMajor(iSfSectPtGetCode(p)) == kCurbCategory;
  if (!onCurb) return false;
  // Line 5's run on the side whose inner end is the apex, walked outward from it.
  Run slope;
  for (const Run& l5 : Runs(pSfSectFindLine(&s, lSfLayerIdMake(kind, 5)))) {
    if ((l5.front().x < 0.0) != left) continue;
    if (left && near(l5.back(), apex)) slope.assign(l5.rbegin(), l5.rend());
    if (!left && near(l5.front(), apex)) slope = l5;
  }
  if (slope.size() < 2) return false;
  const std::vector<Run> bottom = Runs(LowestLayerLine(s, kind));
  const std::vector<Run> stone = {slope};
  // The spike's points walked outward: the inner rim to the apex, then the apex to the outer rim.
  const long step = left ? -1 : 1;
  const long inner = static_cast<long>(left ? n.to : n.from), outer = static_cast<long>(left ? n.from : n.to);
  const long top = static_cast<long>(n.bottom);
  for (long i = inner; i != top; i += step)
    if (!Along(bottom, r[static_cast<size_t>(i)], r[static_cast<size_t>(i + step)], kOnCoveringTol)) return false;
  bool pastSlope = false;
  for (long i = top; i != outer; i += step) {
    const Pt a = r[static_cast<size_t>(i)], b = r[static_cast<size_t>(i + step)];
    pastSlope = pastSlope || near(a, slope.back());
    if (!pastSlope && !Along(stone, a, b, kOnCoveringTol)) return false;
    if (pastSlope && !std::any_of(line0.begin(), line0.end(), [&](const Run& r0) {
          return std::any_of(r0.begin(), r0.end(), [&](const Pt& q) { return near(q, b); });
        }))
      return false;
  }
  return true;
}

// Whether a spike of line 1 of theoretical kind 3 is line 0's own spike (a ridge of the rock a cut's
// slope leaves standing against the face of a step of the rock) joined from line 1's end under it: line
// 1 of kind 3 is the pavement's bottom and line 5, then line 0's points outward of its end. From the
// apex outward to the outer rim every point and piece lies on line 0; inward from the apex it lies on
// line 0 down to some point, after which it goes on falling (never rising, walked inward) under line 0
// to the inner rim. The part on line 0 must rise and fall by more than kNotchDepth on its own: the rise
// and fall is line 0's, checked there. An apex off line 0, a fall outward off it, or a climb inward off
// it is a spike of line 1's own.
bool Line0sSpikeJoinedFromUnder(const std::vector<Run>& line0, int kind, const Run& r, const Notch& n) {
  if (kind != 3) return false;
  const auto onLine0 = [&](const Pt& p) { return DistanceTo(line0, p) <= kOnCoveringTol; };
  const auto mid = [](const Pt& a, const Pt& b) { return Pt{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}; };
  const Pt apex = r[n.bottom];
  const bool left = apex.x < 0.0;
  if (left ? r[n.from].x >= 0.0 : r[n.to].x <= 0.0) return false;
  const long step = left ? -1 : 1;  // walked outward
  const long inner = static_cast<long>(left ? n.to : n.from), outer = static_cast<long>(left ? n.from : n.to);
  const long top = static_cast<long>(n.bottom);
  const auto at = [&](long i) { return r[static_cast<size_t>(i)]; };
  if (!onLine0(apex)) return false;
  for (long i = top; i != outer; i += step)
    if (!onLine0(at(i + step)) || !onLine0(mid(at(i), at(i + step)))) return false;
  // Inward from the apex along line 0 to `leave`, then under it and falling.
  long leave = top;
  while (leave != inner && onLine0(at(leave - step)) && onLine0(mid(at(leave), at(leave - step)))) leave -= step;
  const double rise = apex.y - at(leave).y, fall = apex.y - at(outer).y;
  if (std::min(rise, fall) <= kNotchDepth) return false;
  for (long i = leave; i != inner; i -= step) {
    const Pt a = at(i), b = at(i - step), m = mid(a, b);
    if (b.y > a.y + kOnCoveringTol) return false;
    for (const Pt& p : {b, m}) {
      const double h = TopAt(line0, p.x);
      if (std::isnan(h) || p.y > h + kOnCoveringTol) return false;
    }
  }
  return true;
}

// The outer ends of the runs' sides: the first point of the first run when it lies on the left, the
// last point of the last run when it lies on the right.
std::vector<Pt> SideEnds(const std::vector<Run>& runs) {
  std::vector<Pt> out;
  if (!runs.empty() && runs.front().front().x < 0.0) out.push_back(runs.front().front());
  if (!runs.empty() && runs.back().back().x > 0.0) out.push_back(runs.back().back());
  return out;
}

// Whether the design removes topsoil or unsuitable soil at the chainage (an active table's entry there).
bool RemovalAt(const SfDb* db, double chainage) {
  const SfDesign* design = pSfDbGetDesign(db);
  const SfTopsoilRemovals* topsoil = design ? pSfDesignActiveTopsoilRemovals(design) : nullptr;
  const SfUnsuitableSoils* unsuitable = design ? pSfDesignActiveUnsuitableSoils(design) : nullptr;
  return (topsoil && pSfTopsoilRemovalFindAt(topsoil, chainage)) ||
         (unsuitable && pSfUnsuitableSoilFindAt(unsuitable, chainage));
}

// Whether line 0's outer end e on the side, off every ground line, ends it soundly: where the section
// ends first (e on its width); at the road's own edge, where the design lays no slope beyond the road
// that reaches the ground (a removal's end next to a point of the lanes, the shoulders, a surface edge
// or a curb, categories 1 to kLastRoadCategory, or on one of another line, taking the road's last point;
// or such a point itself, above the ground's surface, in a tunnel's range, or inside the ground where
// the design lays the side no fill slope or removes soil there: a ditch rejected there ends the side at
// the road's edge, only fill slopes being laid after it, and one from inside the ground gives way to the
// removal, which may lay nothing; a fill slope alone goes on down to the ground); in the air where the
// design lays line 0 no slope falling to the ground on the side (a road on fill with ditches and cut
// faces alone: its surfaces never come down to the ground); or
// carried on from the ground no farther than kPastEndReach to line 1's end under the ground's surface
// (line 0 completed out to the coverings' bottom beyond a removal's wall).
bool Line0EndsSoundly(const SfDb* db, const SfSection& s, const SfSectionPoint* e, int side) {
  const int theo = iSfDbGetCalcTheo(db);
  const std::vector<Run> line0 = Runs(pSfSectFindLine(&s, lSfLayerIdMake(theo, 0)));
  const std::vector<Run> ground = GroundRuns(s);
  const Pt p{e->offset, e->height};
  const bool left = side == kSfSideLeft;
  if (std::fabs(p.x - (left ? -s.leftWidth : s.rightWidth)) <= kAboveTol) return true;
  const SfSectionPoint* inner = left ? pSfSectPtGetNext(e) : pSfSectPtGetPrev(e);
  const int category = iSfCodeGetMajor(iSfSectPtGetCode(e));
  const double surface = TopAt(ground, p.x);
  const bool inTheAir = std::isnan(surface) || p.y > surface + kOnGroundTol;
  const bool inATunnel = boSfXsBuildInTunnel(db, s.chainage) != 0;  // the side ends at the road's edge there
  if (category <= kLastRoadCategory &&
      (inTheAir || inATunnel || !SlopesDownToTheGround(db, s, side) || RemovalAt(db, s.chainage)))
    return true;
  if (category == kRemovalCategory &&
      ((inner && boSfSectPtIsDefined(inner) && iSfCodeGetMajor(iSfSectPtGetCode(inner)) <= kLastRoadCategory) ||
       RoadPointAt(s, theo, p)))
    return true;
  if (!std::isnan(surface) && p.y > surface + kOnGroundTol && !SlopesDownToTheGround(db, s, side)) return true;
  const Run& run = left ? line0.front() : line0.back();
  const Pt before = run.size() > 1 ? (left ? run[1] : run[run.size() - 2]) : p;
  const std::vector<Pt> line1Ends = SideEnds(Runs(pSfSectFindLine(&s, lSfLayerIdMake(theo, 1))));
  return std::any_of(line1Ends.begin(), line1Ends.end(),
                     [&p](const Pt& q) { return std::hypot(q.x - p.x, q.y - p.y) <= kOnCoveringTol; }) &&
         DistanceTo(ground, before) <= kOnGroundTol && std::fabs(p.x - before.x) <= kPastEndReach &&
         !std::isnan(surface) && p.y <= surface + kOnGroundTol;
}

// How far beyond line 0's end on the side a point of covering `number` may lie: the thickest layer the
// design's tables give it there (a pair laid square under line 0's last piece rising outward, an end
// step behind a vertical last piece), with the single-precision rounding; none without one.
double PastEndReach(const SfDb* db, const SfSection& s, int number, int side) {
  const double thick = CoveringThickness(db, s, number, side).thick;
  return (std::isnan(thick) ? 0.0 : thick) + kThicknessTol;
}

}  // namespace

std::vector<std::string> NotchFaults(const SfDb* db) {
  std::vector<std::string> faults;
  EachComputedLine(db, [&](const SfSection& s, const std::vector<Run>& line0, const SfSectionLine& l) {
    const int number = iSfLayerIdGetNumber(l.id);
    if (IsOutline(number)) return;
    struct Own {
      Notch notch;
      double bottom;  // the height of its bottom
    };
    std::vector<Own> own;  // line 0's notches
    for (const Run& r : line0)
      for (const Notch& n : Notches(r)) own.push_back({n, r[n.bottom].y});
    const std::vector<Run> removal = Runs(pSfSectFindLine(&s, lSfLayerIdMake(iSfLayerIdGetKind(l.id), 4)));
    for (const Run& r : Runs(&l))
      for (const Notch& n : Notches(r, [&](const Notch& n) {
             return FollowsGround(s, r, n) || InGroundsNotch(s, r, n, LaidDepth(db, s, l.id, n.lo, n.hi)) ||
                    EndStepFromGround(s, line0, r, n, LaidDepth(db, s, l.id, n.lo, n.hi)) ||
                    (TracesLine0(line0, r, n) && ClosesOnTheGround(s, r, n)) ||
                    (number == kSfTopsoilLine && RemovalEdgeAtLine0sEnd(s, line0, r, n)) ||
                    SlopeIntoGroundsPocket(db, s, l.id, r, n) ||
                    (number == 1 && GroundsPocketThenLine0(s, line0, removal, r, n, LaidDepth(db, s, l.id, n.lo, n.hi)));
           })) {
        // A notch of line 0 over the span that this one follows point by point, at most as deep as it
        // and no lower than its bottom but for a covering's thickness: line 0's shape taken over.
        const double laid = LaidDepth(db, s, l.id, n.lo, n.hi);
        // Line 1 may reach deeper along a removal's bottom (DeeperAlongTheRemoval).
        const bool line0Too = std::any_of(own.begin(), own.end(), [&](const Own& o) {
          const double floor = o.bottom - laid - kThicknessTol;
          return o.notch.lo <= n.hi + kSpanTol && n.lo <= o.notch.hi + kSpanTol &&
                 ((n.depth <= o.notch.depth + laid + kThicknessTol && r[n.bottom].y >= floor &&
                   Follows(line0, r, n, laid)) ||
                  (number == 1 && DeeperAlongTheRemoval(s, line0, l.id, r, n, floor, laid)));
        });
        if (!line0Too && !(number == 1 && StoneSlopeInValley(s, l.id, r, n)) &&
            !CoveredDipOfLine0(db, s, line0, l, r, n))
          faults.push_back(fmt::format("chainage {} line {}: a notch {:.4f} deep, {:.4f} wide:{}", s.chainage, number,
                                       n.depth, n.hi - n.lo, Text(r, n.from, n.to)));
      }
  });
  return faults;
}

std::vector<std::string> Line0NotchFaults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const std::vector<Run> line1 = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 1)));
    for (const Run& r : Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0))))
      for (const Notch& n : Notches(r, [s, &r, &line1](const Notch& n) {
             return FollowsGround(*s, r, n) || InGroundsNotch(*s, r, n, 0.0) || ClosesOnTheGround(*s, r, n) ||
                    GroundsNotchUpToLine1(*s, line1, r, n);
           }))
        faults.push_back(fmt::format("chainage {} line 0: a notch {:.4f} deep, {:.4f} wide:{}", s->chainage, n.depth,
                                     n.hi - n.lo, Text(r, n.from, n.to)));
  }
  return faults;
}

std::vector<std::string> AboveSurfaceFaults(const SfDb* db) {
  std::vector<std::string> faults;
  EachComputedLine(db, [&](const SfSection& s, const std::vector<Run>& line0, const SfSectionLine& l) {
    const int number = iSfLayerIdGetNumber(l.id);
    if (!IsCovered(number) || line0.empty()) return;
    for (const Run& r : Runs(&l)) {
      for (const Pt& p : r) {
        const double t = TopAt(line0, p.x);
        if (!std::isnan(t) && p.y > t + kAboveTol)
          faults.push_back(fmt::format("chainage {} line {}: ({:.4f},{:.4f}) lies {:.4f} above line 0", s.chainage,
                                       number, p.x, p.y, p.y - t));
      }
      // Between the line's points: beside each point of line 0, where line 0 may stand vertically.
      for (const Run& r0 : line0)
        for (const Pt& q : r0)
          for (const double x : {q.x - kBeside, q.x + kBeside}) {
            size_t i = 0;
            const double y = LowAt(r, x, &i);
            const double t = TopAt(line0, x);
            if (!std::isnan(y) && !std::isnan(t) && y > t + kAboveTol) {
              faults.push_back(fmt::format("chainage {} line {}: passes {:.4f} above line 0 beside its point "
                                           "({:.4f},{:.4f}):{}",
                                           s.chainage, number, y - t, q.x, q.y, Text(r, i, i + 1)));
              break;
            }
          }
    }
  });
  return faults;
}

// Whether p lies within kOffsetTol in offset of a steep piece of the rock line at p's own height: on the
// rock's face as single precision places a point there. A point on a face 1 cm wide and 0.9 high that the
// engine found 0.13 mm off it reads 1.2 cm under the face's top height at its offset, though it lies on
// the face.
bool OnSteepRock(const std::vector<Run>& rock, const Pt& p) {
  for (const Run& r : rock)
    for (size_t i = 1; i < r.size(); ++i) {
      const Pt& a = r[i - 1];
      const Pt& b = r[i];
      if (std::fabs(b.y - a.y) <= std::fabs(b.x - a.x) || p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y))
        continue;
      const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
      if (std::fabs(x - p.x) <= kOffsetTol) return true;
    }
  return false;
}

std::vector<std::string> InRockFaults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const std::vector<Run> rock = Runs(pSfSectFindLine(s, lSfLayerIdMake(kGroundKind, 6)));
    const std::vector<Run> line0 = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0)));
    if (rock.empty() || line0.empty()) continue;
    for (int number : {9, 14})
      for (const Run& r : Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, number))))
        for (const Pt& p : r) {
          const double under = std::min(BottomAt(rock, p.x), BottomAt(line0, p.x));
          if (!std::isnan(under) && p.y < under - kInRockTol && !OnSteepRock(rock, p))
            faults.push_back(fmt::format("chainage {} line {}: ({:.4f},{:.4f}) lies {:.4f} inside the rock",
                                         s->chainage, number, p.x, p.y, under - p.y));
        }
  }
  return faults;
}

std::vector<std::string> LayerCrossFaults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  constexpr int kChain[] = {0, 50, 60, 70};  // each layer's bottom under every one before it
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    for (size_t i = 1; i < std::size(kChain); ++i) {
      for (size_t j = 0; j < i; ++j) {
        const std::vector<Run> upper = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, kChain[j])));
        const std::vector<Run> lower = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, kChain[i])));
        if (upper.empty() || lower.empty()) continue;
        const auto fault = [&](double x, double low, double high) {
          faults.push_back(fmt::format("chainage {} line {}: at {:.4f} lies {:.4f} above line {} ({:.4f} over {:.4f})",
                                       s->chainage, kChain[i], x, low - high, kChain[j], low, high));
        };
        bool found = false;
        for (const Run& r : lower)
          for (const Pt& p : r) {
            const double t = TopAt(upper, p.x);
            if (!found && !std::isnan(t) && p.y > t + kAboveTol) {
              fault(p.x, p.y, t);
              found = true;
            }
          }
        for (const Run& r : upper)
          for (const Pt& q : r) {
            const double b = BottomAt(lower, q.x), t = TopAt(upper, q.x);
            if (!found && !std::isnan(b) && b > t + kAboveTol) {
              fault(q.x, b, t);
              found = true;
            }
          }
      }
    }
  }
  return faults;
}


std::vector<std::string> PastLine0Faults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    // Line 0's ends: its leftmost and its rightmost offset.
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (const Run& r : Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0))))
      for (const Pt& p : r) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    if (!(left <= right)) continue;
    for (int number : {9, 14}) {
      const std::vector<Run> runs = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, number)));
      for (size_t k = 0; k < runs.size(); ++k)
        for (size_t i = 0; i < runs[k].size(); ++i) {
          // The line's first point ends its left side, its last point its right side.
          if ((k == 0 && i == 0) || (k + 1 == runs.size() && i + 1 == runs[k].size())) continue;
          const Pt& p = runs[k][i];
          const double end = p.x < 0.0 ? left : right;
          const int side = p.x < 0.0 ? kSfSideLeft : kSfSideRight;
          if ((p.x < 0.0 ? end - p.x : p.x - end) > PastEndReach(db, *s, number, side))
            faults.push_back(fmt::format("chainage {} line {}: ({:.4f},{:.4f}) lies {:.4f} beyond line 0's end at "
                                         "{:.4f}",
                                         s->chainage, number, p.x, p.y, std::fabs(p.x - end), end));
        }
    }
  }
  return faults;
}

std::vector<std::string> SpikeFaults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const std::vector<Run> ground = GroundRuns(*s);
    const std::vector<Run> line0 = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0)));
    for (const int number : kSpikeLines)
      for (const Run& r : Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, number))))
        for (const Notch& n : Notches(UpsideDown(r), [&](const Notch& n) {
               if (FollowsGround(*s, r, n)) return true;
               if (number == 0 ? SideSpike(*s, theo, r, n) : SpikeOfOthers(*s, line0, lSfLayerIdMake(theo, number), r, n))
                 return true;
               if (number == 1 && CurbClosedByTheLayers(*s, line0, theo, r, n)) return true;
               if (number == 1 && Line0sSpikeJoinedFromUnder(line0, theo, r, n)) return true;
               // Under a spike of a ground line, following it point by point no deeper than laid.
               const double laid = LaidDepth(db, *s, lSfLayerIdMake(theo, number), n.lo, n.hi);
               return std::any_of(ground.begin(), ground.end(), [&](const Run& gr) {
                 return Follows({gr}, r, n, laid) && NarrowPocketUnder(UpsideDown(gr), n.lo, n.hi, -r[n.bottom].y, 0.0);
               });
             }))
          faults.push_back(fmt::format("chainage {} line {}: a spike {:.4f} high, {:.4f} wide:{}", s->chainage, number,
                                       n.depth, n.hi - n.lo, Text(r, n.from, n.to)));
  }
  return faults;
}

std::vector<std::string> BeyondEndFaults(const SfDb* db) {
  std::vector<std::string> faults;
  const int theo = iSfDbGetCalcTheo(db);
  for (const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const std::vector<Run> line0 = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, 0)));
    const std::vector<Run> ground = GroundRuns(*s);
    if (line0.empty() || ground.empty()) continue;
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (const Run& r : line0)
      for (const Pt& p : r) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    const auto beyond = [&](double x) { return x < left - kOffsetTol || x > right + kOffsetTol; };
    // The offsets of the ground's points beyond line 0's end and the surface's height at each, read once
    // for every line compared with them.
    std::map<double, double> under;
    for (const Run& gr : ground)
      for (const Pt& v : gr)
        if (beyond(v.x) && !under.count(v.x)) under.emplace(v.x, TopAt(ground, v.x));
    // Line 0's outer ends (its first point on the left, its last on the right) on a ground line.
    const SfSectionLine* top = pSfSectFindLine(s, lSfLayerIdMake(theo, 0));
    const SfSectionPoint* first = FirstDefined(top, false);
    const SfSectionPoint* last = FirstDefined(top, true);
    for (const SfSectionPoint* e : {first, last}) {
      if (!e || (e == first ? e->offset >= 0.0 : e->offset <= 0.0)) continue;
      const Pt p{e->offset, e->height};
      if (DistanceTo(ground, p) > kOnGroundTol && !Line0EndsSoundly(db, *s, e, e == first ? kSfSideLeft : kSfSideRight))
        faults.push_back(fmt::format("chainage {} line 0: its end ({:.4f},{:.4f}) lies off the ground ({:.4f} "
                                     "there)",
                                     s->chainage, p.x, p.y, TopAt(ground, p.x)));
    }
    for (const int number : {1, 9, 14}) {
      const std::vector<Run> runs = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, number)));
      // A covering's outer end beyond kPastEndReach out of line 0's end, drawn out to the ground, on a
      // ground line (nearer, it may be the end of the covering laid under line 0's last piece), or on
      // the other covering drawn out there (the protection ending where it meets the plaster), or on
      // the section's width (the section ending first).
      const std::vector<Run> other = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, number == 9 ? 14 : 9)));
      if (number != 1)
        for (const Pt& p : SideEnds(runs))
          if ((p.x < 0.0 ? left - p.x : p.x - right) > kPastEndReach && DistanceTo(ground, p) > kOnGroundTol &&
              DistanceTo(other, p) > kOnCoveringTol &&
              std::fabs(p.x - (p.x < 0.0 ? -s->leftWidth : s->rightWidth)) > kAboveTol)
            faults.push_back(fmt::format("chainage {} line {}: its end ({:.4f},{:.4f}) beyond line 0's end lies off "
                                         "the ground",
                                         s->chainage, number, p.x, p.y));
      // Beyond line 0's end, nothing above the ground's surface: at the line's points, and where its
      // segments pass over a point of the ground.
      for (const Run& r : runs) {
        for (const Pt& p : r) {
          const double top = TopAt(ground, p.x);
          if (beyond(p.x) && !std::isnan(top) && p.y > top + kOnGroundTol)
            faults.push_back(fmt::format("chainage {} line {}: ({:.4f},{:.4f}) beyond line 0's end stands {:.4f} "
                                         "above the ground's surface",
                                         s->chainage, number, p.x, p.y, p.y - top));
        }
        for (const auto& [x, top] : under) {
          size_t i = 0;
          const double y = LowAt(r, x, &i);
          if (!std::isnan(y) && !std::isnan(top) && y > top + kOnGroundTol)
            faults.push_back(fmt::format("chainage {} line {}: beyond line 0's end passes {:.4f} above the ground's "
                                         "surface at {:.4f}:{}",
                                         s->chainage, number, y - top, x, Text(r, i, i + 1)));
        }
      }
    }
  }
  return faults;
}

std::vector<std::string> GeometryFaults(const SfDb* db) {
  std::vector<std::string> faults;
  for (std::vector<std::string> more :
       {NotchFaults(db), AboveSurfaceFaults(db), InRockFaults(db), LayerCrossFaults(db), PastLine0Faults(db),
        SpikeFaults(db), BeyondEndFaults(db)})
    faults.insert(faults.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  return faults;
}

}  // namespace vnt_test
