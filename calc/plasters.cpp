#include "calc/plasters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "calc/gradedlayers.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/steepface.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/rangetables.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kJoinRay = 1000000.0;  // length of the rays that join a covering to line 0
constexpr double kDirectionBase = 0.1;  // the shortest piece of line 0 a join or a plaster takes its direction from
constexpr double kSamePointTol = 0.001;  // equal points; a point on the rock line
// A point is tested against the rock polygon raised by this: a point on the rock surface is out of
// rock, whichever way single precision rounds either of them at any height.
constexpr double kRockRaise = 0.0005;
// A plaster's last inner point is tested against the ground body lowered by this: a point on the
// ground's surface lies in the body, whichever way single precision rounds either at any height.
constexpr double kGroundLower = 0.0005;
constexpr double kNoSlope = 99998.0;     // the slope of a segment that has none
// Two offsets nearer than this give no run to divide by (the same offset within float noise): a piece
// so narrow is read by its ends' heights, not interpolated. Whether a piece is a face read as a step is
// calc/steepface.h's question.
constexpr double kVerticalRun = 1e-5;
constexpr double kSameSegmentTol = 1e-5;  // a segment whose ends are this near has no length
constexpr double kCoincidentTol = 0.0005;  // section points this near in offset and height coincide
constexpr double kOnPieceTol = 1e-6;  // a point this near a segment lies on it (offsets rounded alike)
constexpr double kNoBearing = 0.0001;  // two points nearer than this across and up have no bearing
constexpr SfCode kSlopeTopCode = 60000;  // 6.00, the slope top

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

SfCode SideCode(SfCode code, int side) { return side == kSfSideLeft ? -code : code; }

// The point's code moved one minor unit outward (steps 1) or inward (-1) on the side.
SfCode StepCode(const SfSectionPoint* p, int side, int steps) {
  return iSfCodeAddMinor(iSfSectPtGetCode(p), side, steps);
}

// Rise per unit of outward run from `from` to `to`; kNoSlope when the run is 0.
double OutwardSlope(const GeoPoint2d& from, const GeoPoint2d& to, int side) {
  const double run = side == kSfSideLeft ? from.x - to.x : to.x - from.x;
  if (std::fabs(run) < kVerticalRun) return kNoSlope;
  return (to.y - from.y) / run;
}

// A new point inward of inner: after it on side 1, in front of it on side 2.
SfSectionPoint* InsertInward(SfSectionLine* line, SfSectionPoint* inner, int side, const GeoPoint2d& at, SfCode code) {
  SfSectionPoint* before = side == kSfSideLeft ? pSfSectPtGetNext(inner) : inner;
  return pSfSectLineInsertPtValues(line, before, static_cast<float>(at.x), static_cast<float>(at.y), code);
}

// How far off the chord from a direction base to a a point of line 0 that the chord passes over may
// lie: single precision moves each point by well under 0.0005 at any height, and a piece of a
// millimetre or two beyond a vertex (a rock bench's last millimetre) bends the chord by no more than
// its length. A point farther off marks a bend that line 0 really takes.
constexpr double kBendTol = 0.005;

// Where the direction of line 0 toward its point a is taken from: b, a's inward neighbour, or when b
// lies nearer a than kDirectionBase the first defined point inward of it that does not (the farthest
// one reached when none does). With `straight`, never across a bend of line 0: the walk stops before a
// point whose chord to a passes farther than kBendTol from the point reached so far. Beyond such a bend
// the chord is neither piece's direction (coming down into a dip to b and turning there up a short cut
// face to a, it falls across the dip), and the piece from the point reached to a, longer than kBendTol,
// has a direction of its own that rounding turns by a few hundredths at most.
GeoPoint2d DirectionBase(const SfSectionPoint* a, const SfSectionPoint* b, int side, bool straight = false) {
  const GeoPoint2d pa = SfSectPtXY(a);
  GeoPoint2d pd = SfSectPtXY(b);
  for (const SfSectionPoint* q = pSfSectPtStepIn(b, side); Defined(q) && dGeoDistance(&pa, &pd) < kDirectionBase;
       q = pSfSectPtStepIn(q, side)) {
    const GeoPoint2d pq = SfSectPtXY(q);
    if (straight && dGeoSegmentDistSq(pq.x, pq.y, pa.x, pa.y, pd.x, pd.y) > kBendTol * kBendTol) break;
    pd = pq;
  }
  return pd;
}

// A copy of the line-0 point a inward of inner.
void InsertCopyInward(SfSectionLine* line, SfSectionPoint* inner, int side, const SfSectionPoint* a) {
  SfSectionPoint* before = side == kSfSideLeft ? pSfSectPtGetNext(inner) : inner;
  pSfSectLineInsertPtCopy(line, before, a);
}

void AppendGap(SfSectionLine* line) { pSfSectLineInsertPtValues(line, nullptr, 0.0f, kSfGapHeight, 0); }

// The line of the number in the section's calculation kind, an old one removed first, and a fresh one
// added when build is set; null when none is added.
SfSectionLine* FreshLine(SfSection* section, SfDb* db, int number, bool build) {
  const SfLayerId id = lSfLayerIdMake(iSfDbGetCalcTheo(db), number);
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  if (!build) return nullptr;
  return pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
}

// The end of both stages: the rock the cut leaves followed, gaps tidied, a line of fewer than 2 points
// gone.
void FinishCovering(SfSection* section, SfSectionLine* line, const SfSectionLine* line0, const GrPolygonSet* regions,
                    bool removeFolds) {
  if (removeFolds) vSfXsBuildRemoveFolds(line);
  vSfXsBuildFollowRockRegion(line, regions, line0);
  vSfSectLineNormalizeGaps(line);
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

// ---- a covering's end at line 0's end -------------------------------------------------------------

// The lowest height of the run's pieces over offset x (a point within kCoincidentTol of x: its own
// height); NaN where none reaches x.
double LowestOver(const std::vector<GeoPoint2d>& run, double x) {
  double low = std::numeric_limits<double>::quiet_NaN();
  auto take = [&low](double y) { low = std::isnan(low) ? y : std::min(low, y); };
  for (size_t k = 0; k < run.size(); ++k) {
    if (std::fabs(run[k].x - x) <= kCoincidentTol) take(run[k].y);
    if (k + 1 == run.size()) continue;
    const GeoPoint2d& a = run[k];
    const GeoPoint2d& b = run[k + 1];
    if (std::fabs(b.x - a.x) < kVerticalRun || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    take(a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)));
  }
  return low;
}

// The highest (or lowest) height of the line's pieces between neighbouring defined points over offset
// x, a point within kCoincidentTol of x giving its own height (a vertical piece at x: its top, or its
// foot); NaN where none reaches x. Pieces never span a gap.
double ExtremeOver(const SfSectionLine* line, double x, bool highest) {
  double out = std::numeric_limits<double>::quiet_NaN();
  auto take = [&out, highest](double y) {
    if (std::isnan(out) || (highest ? y > out : y < out)) out = y;
  };
  const SfSectionPoint* prev = nullptr;
  for (const SfSectionPoint* q = line ? pSfSectLineGetFirstPt(line) : nullptr; q; q = pSfSectPtGetNext(q)) {
    if (!Defined(q)) {
      prev = nullptr;
      continue;
    }
    const GeoPoint2d b = SfSectPtXY(q);
    if (std::fabs(b.x - x) <= kCoincidentTol) take(b.y);
    if (prev) {
      const GeoPoint2d a = SfSectPtXY(prev);
      if (std::fabs(b.x - a.x) >= kVerticalRun && x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x))
        take(a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)));
    }
    prev = q;
  }
  return out;
}

// The height of a body's top over offset x as the stretch of the covering beyond line 0's end is
// compared with it: the top of a station within the profile's tolerance (kCoincidentTol) of x where
// that is a vertical piece or a steep face (a wall rising at line 0's end, read there however the
// end's offset rounds against the wall's), else the height of the top's stretch over x itself. A
// station of one height, a vertex of a slope, stands for the top only at its own offset: beside it its
// height lies off the top by the stretch's slope times the distance, some millimetres beside a slope
// of a few to one (the foot of a steep fall of the ground that line 0's end stands a fraction of a
// millimetre beyond, its slope continued reaching the ground there), which would read as ground rising
// over line 0's end where none does. Read from the vertex toward x, as mirrored tops read alike.
double TopOfSlopeOrStep(const SfXsLineProfile& top, double x) {
  const double h = top.TopAt(x);
  const std::vector<SfXsLineProfile::Station>& st = top.Stations();
  auto it = std::lower_bound(st.begin(), st.end(), x - kCoincidentTol,
                             [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
  if (it == st.end() || it->lo > x + kCoincidentTol) return h;
  const auto next = it + 1;
  if (next != st.end() && next->lo <= x + kCoincidentTol) return h;  // more than one station there
  const SfXsLineProfile::Station& at = *it;
  if (at.face || std::fabs(at.in - at.out) > kCoincidentTol || std::fabs(at.top - at.in) > kCoincidentTol ||
      (x >= at.lo && x <= at.hi))
    return h;
  const bool right = x > at.hi;
  const SfXsLineProfile::Station* n = nullptr;
  if (right && at.toNext && next != st.end()) n = &*next;
  if (!right && it != st.begin() && (it - 1)->toNext) n = &*(it - 1);
  if (!n) return h;
  const double nx = right ? n->xIn : n->xOut, ny = right ? n->in : n->out;
  const double sx = right ? at.xOut : at.xIn, sy = right ? at.out : at.in;
  if (std::fabs(nx - sx) < kVerticalRun) return h;
  return sy + (ny - sy) * ((x - sx) / (nx - sx));
}

// Whether a body's top rises more than `over` above the run (given by its lowest height at an
// offset, LowestOver) anywhere over the outward span: at the run's points (the top read there by
// TopOfSlopeOrStep), and at the top's own stations within the span (between them both are straight,
// so the greatest rise lies at one of them). A top with no height at an offset says nothing there.
template <typename Under>
bool TopRisesOver(const SfXsLineProfile& top, const std::vector<GeoPoint2d>& at, const SfXsOutwardSpan& span,
                  const Under& under, double over) {
  for (const GeoPoint2d& q : at) {
    const double h = TopOfSlopeOrStep(top, q.x), y = under(q.x);
    if (h > kSfDefinedAbove && !std::isnan(y) && h - y > over) return true;
  }
  for (const SfXsLineProfile::Station& st : top.Stations()) {
    if (!span.Holds(st.x)) continue;
    const double y = under(st.x);
    if (!std::isnan(y) && st.top - y > over) return true;
  }
  return false;
}

// Whether the rock's top falls as a slope over the offsets from `from` to `to`: no station there is a
// vertical piece or a steep face (calc/steepface.h), and no piece between two stations that reaches
// into that span is as steep as a face whatever its width (boSfXsIsFaceSteep), steeper than any slope
// a road is designed with. A step of the ground and of the rock under it beyond line 0's end, drawn
// straight down or as a face however wide (a face a centimetre wide reads as a slope elsewhere, yet
// falls a hundred times its width), is no slope to follow down: a covering giving way to the rock
// stands on the step's face at line 0's end. One pass over the stations.
bool RockFallsAsSlope(const SfXsLineProfile& rockTop, double from, double to) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  const std::vector<SfXsLineProfile::Station>& st = rockTop.Stations();
  for (size_t k = 0; k < st.size(); ++k) {
    const SfXsLineProfile::Station& s = st[k];
    if (s.hi >= lo && s.lo <= hi &&
        (s.face || std::fabs(s.in - s.out) > kCoincidentTol || s.top > std::max(s.in, s.out) + kCoincidentTol))
      return false;
    if (k + 1 == st.size() || !s.toNext) continue;
    const SfXsLineProfile::Station& n = st[k + 1];
    if (n.xIn < lo || s.xOut > hi) continue;
    if (boSfXsIsFaceSteep(s.xOut, s.out, n.xIn, n.in)) return false;
  }
  return true;
}

// Whether the rock over a drawn-out stretch beyond line 0's end (its first point on the vertical
// through that end) only falls away from under line 0's end and lets the stretch out within `reach`
// (the covering's thickness) of that vertical: the rock region's top at the vertical stands no higher
// than line 0's end, falls as a slope from the vertical to `reach` beyond it (RockFallsAsSlope),
// rises nowhere over the stretch more than kRockRaise above its height at the vertical, and rises
// more than kRockRaise above the stretch nowhere farther out than `reach` beyond the vertical. Giving
// way to the rock, the covering then follows it down from the vertical no farther than a layer laid
// square under line 0's last piece reaches beyond the end, and closes on the ground along its own face
// from there. Cut on the vertical instead, its end would stand on the rock there, deep under the other
// covering drawn on to the ground beside it where the rock falls steeply away under the slope top, and
// line 1, going on from that end to the other covering, would climb straight back up through the soil.
bool RockFallsAwayUnder(const SfXsLineProfile& rockTop, const std::vector<GeoPoint2d>& stretch,
                        const SfXsOutwardSpan& span, double endHeight, double reach, int side) {
  if (stretch.size() < 2 || !(reach > 0.0)) return false;
  const GeoPoint2d& cross = stretch.front();
  const double atVertical = TopOfSlopeOrStep(rockTop, cross.x);
  if (!(atVertical > kSfDefinedAbove) || atVertical > endHeight + kRockRaise) return false;
  const SfXsOutward out(side);
  const double from = cross.x + out.sign * reach;
  if (!RockFallsAsSlope(rockTop, cross.x, from)) return false;
  auto level = [atVertical](double) { return atVertical; };
  if (TopRisesOver(rockTop, stretch, span, level, kRockRaise)) return false;
  // The stretch from `reach` beyond the vertical on: its point there and those beyond it.
  if (!out.Outward(stretch.back().x, from)) return true;
  std::vector<GeoPoint2d> far;
  const double there = LowestOver(stretch, from);
  if (!std::isnan(there)) far.push_back({from, there});
  for (const GeoPoint2d& q : stretch)
    if (out.Outward(q.x, from)) far.push_back(q);
  auto under = [&stretch](double x) { return LowestOver(stretch, x); };
  return !TopRisesOver(rockTop, far, SfXsOutwardSpan(side, from, stretch.back().x, 0.0), under, kRockRaise);
}

// Whether the run stands more than `over` above a body's top over the outward span: at one of the
// top's stations within the span, the run read at its lowest there (LowestOver), or at one of the
// run's own points past its first (the point on the vertical through line 0's end), the top read
// there by TopOfSlopeOrStep. Between those offsets both are straight, so the run is compared with the
// top all along: a top falling away between two stations far apart (a ground with points metres apart
// falling steeply beyond line 0's end) is seen as well as one that bends under the run. The top's
// profile keeps every vertex a station of its own (no faces), so the foot of a steep face a few
// millimetres wide is compared at its own height, not at the face's top. At the top's stations the
// run is compared where the top bends only: a run's end that stands on the top (a vertical end
// step's upper point, met on a steep face single precision rounds by millimetres in height) is not
// taken for standing over it; at its own points the top is read as TopOfSlopeOrStep reads it, beside a
// vertex along the slope toward it, at a vertical piece or a steep face by its top.
bool RunRisesOverTop(const SfXsLineProfile& top, const std::vector<GeoPoint2d>& run, const SfXsOutwardSpan& span,
                     double over) {
  for (const SfXsLineProfile::Station& st : top.Stations()) {
    if (!span.Holds(st.x)) continue;
    const double y = LowestOver(run, st.x);
    if (!std::isnan(y) && y - st.top > over) return true;
  }
  for (size_t k = 1; k < run.size(); ++k) {
    const double h = TopOfSlopeOrStep(top, run[k].x);
    if (h > kSfDefinedAbove && run[k].y - h > over) return true;
  }
  return false;
}

// Whether the side of `line` ends farther out than `reach` (a signed outward offset, as side * offset).
bool EndsBeyond(const SfSectionLine* line, int side, double reach) {
  const SfSectionPoint* end = line ? pSfSectLineGetOuterPt(line, side) : nullptr;
  return Defined(end) && SfXsOutward(side).Out(end->offset) > reach;
}

// A covering is laid on what the cut leaves: it ends at line 0's end, the outer point of line 0 on the
// side. Its end drawn out along its last face onto the ground body (a plaster's last point, a
// protection's outer end) closes it to the ground there, through the wedge between line 0's last piece
// continued outward and the ground falling away below it, which reaches some way beyond line 0's end
// where the two part at a small angle. Where the cut only touched the ground at line 0's end (at the
// foot of a wall of the ground, in a dip before a bump, at the foot of a removal's wall that line 0
// climbs to end on its top), the ground beyond rises over line 0's last piece continued, and the end
// drawn out runs on under ground the cut does not take, metres out to where its line comes out of the
// ground again; and where rock lies near the surface there, the covering drawn out through it would
// follow the rock on beyond line 0's end and up any wall of it. So the stretch of the side beyond the
// vertical through line 0's end (more than kCoincidentTol outward of it, from where the side crosses
// that vertical) is kept as drawn only where it closes the covering to the ground just at line 0's
// end: it stands nowhere more than kSamePointTol above the ground body's top (below), and the ground
// body's top rises nowhere over it more than kSamePointTol above line 0's last piece
// continued outward (the last piece that does not stand vertically at line 0's end, taking its
// direction as a join does, DirectionBase, and continued from its outer end), and the rock region's top
// nowhere more than kRockRaise above the stretch itself, unless that rock only falls away from under
// line 0's end, as a slope, and the stretch comes out of it within `thickness`, the covering's, beyond
// the vertical (RockFallsAwayUnder), and the covering laid before it on that side (`beside`, the
// plaster under the erosion protection) ends beyond that vertical: the covering then follows the rock
// down from the vertical to where its face leaves it, and closes on the ground along that face, so
// that line 1 does not go from its end on the rock straight back up to the other covering's. Without
// such a covering beyond line 0's end, a stretch along a face of the rock falling nearly as the ground
// does would run on far beyond line 0's end; it ends on the vertical.
// An end not drawn out (drawnOut false) reaches beyond line 0's end by the thickness at most: a
// vertical end step behind line 0's last, vertical piece (a removal's wall that line 0 climbs to end on
// its top), or the outer part of a pair laid square under a last piece that rises outward. It is the
// covering of that piece and lies in the ground beside it as laid, wherever the ground beyond stands
// over it: the ground is compared only for falling away below it.
// Drawn out or not, where the stretch stands more than kSamePointTol above the ground body's top
// anywhere over it (RunRisesOverTop: at a vertex of the top within it, the foot of a step falling
// outward just beyond line 0's end or a V of the ground there, and at the stretch's own points, over
// a ground falling away steeply between vertices metres apart, under a protection's face laid from a
// low steep cut that ends beyond line 0's end), the covering would stand out of the ground, and line
// 0, which goes on over line 1 and the coverings beyond its end, would pass under it or take a notch
// the ground does not draw: the stretch is not kept. Otherwise only the rock makes it go: where the rock region's top
// stands more than kRockRaise above line 0's end anywhere over the stretch (at the vertical itself too,
// where the rock of a wall of the ground rises from line 0's end offset), the covering, giving way to
// the rock, would follow it up over line 0's end (up the rock's wall and out along its top to the
// step), so the stretch is not kept. Rock that stays under line 0's end only lifts the stretch onto its
// surface there, under line 0's end, as anywhere, and the stretch is kept.
// A stretch not kept goes: the side ends on that vertical,
// where it crosses it (its point within kCoincidentTol of the vertical moved onto it): the point there
// takes the side's end code (lines that take a covering's end find it by that) and the points beyond
// it go; giving way to the rock afterwards, an end there that lies in the rock goes up onto the rock's
// surface at that offset, no farther out, and one on the face of a wall of the rock rising from that
// offset stands on the rock's surface already and stays. A side that does not reach that
// vertical from inward is left as it is. The stretch runs on from the side's first crossing of that
// vertical going outward: a side that goes beyond it, comes back inward of it and goes out again (a
// wall's pair standing the thickness beyond line 0's end, the pair under a short slope above the wall
// stepping back inward from its top) has all of that beyond it, and a stretch not kept goes from there,
// the whole excursion with it. It is the end drawn out and the outer parts of a pair or two before it,
// a few points: comparing it with the tops' stations is linear in their points.
void EndAtLine0sEnd(SfSectionLine* line, int side, const SfSectionLine* line0, const GrPolygon* polygon99,
                    const GrPolygon* rock, bool drawnOut, double thickness, const SfSectionLine* beside) {
  const SfSectionPoint* e = line0 ? pSfSectLineGetOuterPt(line0, side) : nullptr;
  if (!line || !Defined(e)) return;
  const double sign = side == kSfSideLeft ? -1.0 : 1.0;
  const double reach = sign * e->offset + kCoincidentTol;
  SfSectionPoint* end = side == kSfSideLeft ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
  if (!Defined(end) || !(sign * end->offset > reach)) return;
  // The side's first crossing of the vertical going outward from its innermost point: a side that
  // reaches beyond it, comes back inward and goes out again has all of that beyond it.
  SfSectionPoint* in = end;
  while (Defined(pSfSectPtStepIn(in, side))) in = pSfSectPtStepIn(in, side);
  if (sign * in->offset > reach) return;
  SfSectionPoint* out = pSfSectPtStepOut(in, side);
  for (; Defined(out) && sign * out->offset <= reach; out = pSfSectPtStepOut(out, side)) in = out;
  if (!Defined(out)) return;
  // Where the side crosses the vertical: at `in` where that stands on it, else on its piece to `out`.
  GeoPoint2d cross = SfSectPtXY(in);
  const bool onVertical = sign * in->offset >= reach - 2.0 * kCoincidentTol;
  if (!onVertical) {
    const double f = (static_cast<double>(e->offset) - in->offset) / (static_cast<double>(out->offset) - in->offset);
    cross = {e->offset, in->height + f * (static_cast<double>(out->height) - in->height)};
  }
  std::vector<GeoPoint2d> stretch = {cross};
  for (const SfSectionPoint* q = out; q; q = pSfSectPtStepOut(q, side))
    if (Defined(q)) stretch.push_back(SfSectPtXY(q));
  const SfXsOutwardSpan span(side, cross.x, end->offset, 0.0);
  bool keep = true;
  // Line 0's last piece that does not stand at its end's offset, and the line it runs on in.
  const SfSectionPoint* top = e;
  while (Defined(pSfSectPtStepIn(top, side)) &&
         std::fabs(static_cast<double>(pSfSectPtStepIn(top, side)->offset) - e->offset) <= kCoincidentTol)
    top = pSfSectPtStepIn(top, side);
  const SfSectionPoint* b = pSfSectPtStepIn(top, side);
  const SfCalcSectLinePtr groundTop(polygon99 ? SfXsBuildSectLineFromPolygon(polygon99) : nullptr);
  if (groundTop)
    keep = !RunRisesOverTop(SfXsLineProfile(groundTop.get(), kCoincidentTol, false), stretch, span, kSamePointTol);
  if (keep && groundTop && drawnOut && Defined(b)) {
    const GeoPoint2d pt = SfSectPtXY(top), base = DirectionBase(top, b, side, true);
    const double slope = OutwardSlope(base, pt, side);
    auto onward = [&](double x) {
      return slope == kNoSlope ? std::numeric_limits<double>::quiet_NaN() : pt.y + slope * sign * (x - pt.x);
    };
    keep = !TopRisesOver(SfXsLineProfile(groundTop.get(), kCoincidentTol), stretch, span, onward, kSamePointTol);
  }
  const SfCalcSectLinePtr rockTop(keep && rock ? SfXsBuildSectLineFromPolygon(rock) : nullptr);
  if (rockTop) {
    const SfXsLineProfile rockProfile(rockTop.get(), kCoincidentTol);
    const double endHeight = e->height;
    auto under = [&stretch, drawnOut, endHeight](double x) { return drawnOut ? LowestOver(stretch, x) : endHeight; };
    keep = !TopRisesOver(rockProfile, stretch, span, under, kRockRaise);
    if (!keep && drawnOut && EndsBeyond(beside, side, reach))
      keep = RockFallsAwayUnder(rockProfile, stretch, span, endHeight, thickness, side);
  }
  if (keep) return;
  // The end stands on the vertical itself, a point within the tolerance of it moved onto it: so both
  // coverings cut there end at one offset, and line 1, following the lower one to its end, does not
  // climb to the other's a hair beyond it.
  const SfCode endCode = iSfSectPtGetCode(end);
  SfSectionPoint* last = in;
  if (!onVertical) {
    last = out;
  } else {
    cross.x = e->offset;
  }
  vSfSectPtSetXY(last, &cross);
  while (SfSectionPoint* beyond = pSfSectPtStepOut(last, side)) vSfSectLineDeletePt(line, beyond);
  vSfSectPtSetCode(last, endCode);
}

// ---- soil-cut plasters ----------------------------------------------------------------------------

// The move that lays a plaster square under the direction from `from` to `to` (line 0's points): the
// distance that boSfXsBuildOffsetSegment moves a segment running that way, through a temporary host
// line. False when the host cannot move it.
bool SquareMove(const GeoPoint2d& from, const GeoPoint2d& to, double distance, int side, GeoPoint2d* move) {
  const SfCalcHostLinePtr host(LiLineCreate(0, 0, 0));
  if (!host || !LiLineAddP2d(host.get(), nullptr, from) || !LiLineAddP2d(host.get(), nullptr, to)) return false;
  if (!boLiLineParallel(host.get(), side == kSfSideLeft ? -distance : distance)) return false;
  const GrElm* first = LiElmGetFirst(host.get());
  const GeoPoint2d* moved = first && LiElmGetNext(first) ? pLiElmGetP2d(host.get(), LiElmGetNext(first)) : nullptr;
  if (!moved) return false;
  *move = {moved->x - to.x, moved->y - to.y};
  return true;
}

// Whether line 0, coming to its point c in the direction it takes over at least kDirectionBase, turns
// back at c by more than a right angle to go on to po.
bool TurnsBackAt(const SfSectionPoint* c, const GeoPoint2d& po, int side) {
  const SfSectionPoint* in = pSfSectPtStepIn(c, side);
  if (!Defined(in)) return false;
  const GeoPoint2d pc = SfSectPtXY(c), from = DirectionBase(c, in, side);
  return (pc.x - from.x) * (po.x - pc.x) + (pc.y - from.y) * (po.y - pc.y) < 0.0;
}

// The pair p1, p2 laid t under line 0's piece from c to o. A piece shorter than kDirectionBase (a cut
// face that reaches the ground a few millimetres beyond the slope top) has no direction worth the name
// in single precision: the rounding of its ends at some height turns it by a hundredth and more. Its
// pair is moved square to the direction line 0 takes toward o over at least that length (from
// DirectionBase), and *dirFrom to *dirTo is the direction the plaster goes on in: that one, or the
// pair's own for a longer piece. That holds while the short piece goes on the way line 0 comes to c
// (over at least kDirectionBase too). Where line 0 turns back at c by more than a right angle (coming
// down the steep face of a V of the ground to c and climbing from it to o), the direction over the
// corner is neither piece's: square to it the pair lay inward of c, under the face before c or over it
// in the air, and not under its piece. Such a piece is covered square to itself, as a longer one is.
// So is one where line 0 comes down to c falling outward, from a point it turns at by less than that
// (the top of a step of the ground inward of c, the short piece climbing from c): the direction over
// the corner falls outward, and square under it p1 lies inward of c, under the face before c or,
// beyond the step, in the air over line 0; the plaster would go from c back inward to it and out
// again, a fold. A p1 within kCoincidentTol of c's offset (a direction over the corner all but level,
// as rounding turns it) is no fold.
bool LayPlasterPair(SfSectionPoint* p1, SfSectionPoint* p2, const SfSectionPoint* c, const SfSectionPoint* o,
                    double t, int side, GeoPoint2d* dirFrom, GeoPoint2d* dirTo) {
  const GeoPoint2d pc = SfSectPtXY(c), po = SfSectPtXY(o);
  auto squareToItself = [&]() {
    if (!boSfXsBuildOffsetSegment(p1, p2, t, side)) return false;
    *dirFrom = SfSectPtXY(p1);
    *dirTo = SfSectPtXY(p2);
    return true;
  };
  if (dGeoDistance(&pc, &po) >= kDirectionBase || TurnsBackAt(c, po, side)) return squareToItself();
  const GeoPoint2d base = DirectionBase(o, c, side);
  GeoPoint2d move;
  if (boSfSectPtEqual(p1, p2, kSameSegmentTol) || !SquareMove(base, po, t, side, &move)) return false;
  if ((side == kSfSideLeft ? -move.x : move.x) < -kCoincidentTol) return squareToItself();
  vSfSectPtMove(p1, move.x, move.y);
  vSfSectPtMove(p2, move.x, move.y);
  *dirFrom = base;
  *dirTo = po;
  return true;
}

// The plaster's end where its outer point `last` lies outside the ground body: it ends where it leaves
// the body going outward. Walking inward from `last` to the first point in the body (at most to the
// side's innermost point, its join to line 0), the points outside it go but the innermost of them,
// which moves to where the plaster leaves the body on its way to it. A pair laid under a piece of line
// 0 a few centimetres long before a vertical face of the ground lies wholly in the air beyond the face,
// and so may a doubled point where two such pairs meet: the plaster then leaves the body on its step
// from the join, not on the last pair. True when points inward of `last` went.
bool EndWhereLeavingBody(SfSectionLine* line9, SfSectionPoint* last, int side, const GrPolygon* polygon99) {
  SfSectionPoint* outside = last;
  SfSectionPoint* inner = pSfSectPtStepIn(outside, side);
  while (Defined(inner) && !boSfXsBuildSectPtInPolygonShift(polygon99, inner, 0.0, -kGroundLower) &&
         Defined(pSfSectPtStepIn(inner, side))) {
    outside = inner;
    inner = pSfSectPtStepIn(inner, side);
  }
  if (!Defined(inner)) return false;
  const bool cutBack = outside != last;
  while (Defined(pSfSectPtStepOut(outside, side))) vSfSectLineDeletePt(line9, pSfSectPtStepOut(outside, side));
  boSfXsBuildPtMoveToPolygon(polygon99, outside, side, inner, 0, 1);
  return cutBack;
}

// The last point p2 of a plaster side: drawn 100.0 further out in the direction from `from` to `to`
// (its segment's, or line 0's over at least kDirectionBase for a shorter piece) and back onto the
// ground body, else put on line 0's outer end where that lies outward of p2's inner neighbour p1; a
// vertical end step instead is kept out of the air (below) and loses the point inside it when that
// point alone stands behind a gap.
// A pair laid outside the ground body (under a last piece of line 0 beyond which the ground falls
// away steeply) is not drawn on: p1 already lies in the air, so the ray from it would cross the
// body only where it enters the next rise of the ground, over the dip between, and line 0 ending at
// or inward of p1 would run the plaster back inward. p2 goes, and the plaster ends where it leaves
// the ground body on its way to p1 (EndWhereLeavingBody). True when the plaster was cut back inward
// of p1 so. *drawnOut tells whether p2 was drawn out onto the ground body.
bool EndPlasterSide(SfSectionLine* line9, SfSectionPoint* p2, const GeoPoint2d& from, const GeoPoint2d& to,
                    int side, const SfSectionLine* line0, const GrPolygon* polygon99, bool* drawnOut) {
  *drawnOut = false;
  SfSectionPoint* in = pSfSectPtStepIn(p2, side);
  if (!Defined(in)) return false;
  if (dSfSectPtInnerWidth(p2, side) > kSfVerticalEndWidth) {
    if (boSfXsBuildSectPtInPolygonShift(polygon99, in, 0.0, -kGroundLower)) {
      const double slope = OutwardSlope(from, to, side);
      const double dx = side == kSfSideLeft ? -kSfCoveringReach : kSfCoveringReach;
      vSfSectPtMove(p2, dx, kSfCoveringReach * slope);
      if (boSfXsBuildPtMoveToPolygon(polygon99, p2, side, nullptr, 0, 0)) {
        *drawnOut = true;
        return false;
      }
      const SfSectionPoint* end = pSfSectLineGetOuterPt(line0, side);
      if (Defined(end) && boSfOffsetIsInside(in->offset + (side == kSfSideLeft ? -kSamePointTol : kSamePointTol),
                                             end->offset, side)) {
        vSfSectPtCopyXY(p2, end);
        return false;
      }
    }
    vSfSectLineDeletePt(line9, p2);
    // The ground body's top is as real a boundary as its flanks: no crossing near its extent is
    // passed over. A crossing at the inner neighbour itself is where the plaster starts, not where
    // it leaves the body.
    return EndWhereLeavingBody(line9, in, side, polygon99);
  }
  // A vertical end step lies behind line 0's last, vertical piece, the thickness beyond line 0's end,
  // its top at the height of that end, where only the ground body tells what lies under it. Where the
  // ground falls away beyond the end, that top stands in the air over the ground that line 0 later
  // goes on along: it comes down the step to where the step leaves the ground body. Where the ground
  // rises beyond the end, that top lies buried under the ground's surface, and line 0, which goes on
  // to line 1's end and so to the step's top, would end under the ground: the step goes up to the
  // surface over it, and the side closes on the ground there. It keeps its
  // offset: the step stays vertical however the crossing with the body's outline is rounded, or taken
  // at a vertex of it beside the step (leaning inward, the step would lose its top to line 1, which
  // goes on outward only). Where the step's foot stands in the air too, the step goes, and the
  // plaster ends where it leaves the ground body on its way to the foot, as a pair laid outside the
  // body does.
  if (!boSfXsBuildSectPtInPolygonShift(polygon99, p2, 0.0, -kGroundLower)) {
    GeoPoint2d leaves;
    if (!boSfXsBuildSectPtInPolygonShift(polygon99, in, 0.0, -kGroundLower)) {
      vSfSectLineDeletePt(line9, p2);
      return EndWhereLeavingBody(line9, in, side, polygon99);
    }
    if (boSfXsBuildPolygonCrossInner(polygon99, p2, side, nullptr, 0, 1, &leaves))
      vSfSectPtMove(p2, 0.0, leaves.y - p2->height);
  } else {
    const GeoPoint2d top = SfSectPtXY(p2), above = {top.x, top.y + kSfCoveringReach};
    GeoPoint2d surface;
    if (boSfXsBuildPolygonCrossStretch(polygon99, &top, &above, 0, 1, &surface) &&
        surface.y - top.y > kCoincidentTol)
      vSfSectPtMove(p2, 0.0, surface.y - top.y);
  }
  const SfSectionPoint* in2 = pSfSectPtStepIn(in, side);
  if (in2 && !boSfSectPtIsDefined(in2)) vSfSectLineDeletePt(line9, in);
  return false;
}

// Line 0's height at offset x inward of its point c on the side: on the piece that reaches x walking
// inward from c, interpolated from the piece's inner point outward (so that mirrored sides read
// alike), the higher end of a vertical piece standing at x; NaN where line 0 does not reach x.
double HeightInwardOf(const SfSectionPoint* c, double x, int side) {
  const SfXsOutward out(side);
  const double u = out.Out(x);
  const SfSectionPoint* outer = c;
  for (const SfSectionPoint* inner = pSfSectPtStepIn(c, side); Defined(inner);
       outer = inner, inner = pSfSectPtStepIn(inner, side)) {
    const double ui = out.Out(inner->offset), uo = out.Out(outer->offset);
    if (u < ui) continue;
    if (u > uo) break;
    if (uo - ui < kVerticalRun) return std::max<double>(inner->height, outer->height);
    return inner->height + (static_cast<double>(outer->height) - inner->height) * ((u - ui) / (uo - ui));
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// The first pair p1-p2 of a side without a protection to meet, laid under line 0's piece from the
// slope top c outward. Where line 0 forms a ridge at c sharper than a right angle (it falls away
// inward of c and, more steeply, outward of it), the pair laid square under the outer piece lies
// mostly inward of c, and p1 stands over line 0's piece inward of c, in the air: the step from c down
// to p1 passes over line 0, and the face comes back under it only where it crosses that piece. Cut
// there, the plaster would run from c back down line 0 and out again, a fold that line 1 (which turns
// onto the plaster at its copy of c) would take over. The plaster covers what lies outward of the
// slope top: its first face is cut at the vertical through c, p1 moving along the face to c's offset,
// under c; the step from c down to it stays in the ground under the ridge. A face that does not reach
// c's offset, or a p1 on or under line 0, is left as laid.
void CutFirstFaceUnderRidge(SfSectionPoint* p1, const SfSectionPoint* p2, const SfSectionPoint* c, int side) {
  const SfXsOutwardSpan across(side, p1->offset, p2->offset, kCoincidentTol);
  if (!across.Holds(c->offset)) return;
  const double line0At = HeightInwardOf(c, p1->offset, side);
  if (std::isnan(line0At) || !(p1->height > line0At + kCoincidentTol)) return;
  const double f = (static_cast<double>(c->offset) - p1->offset) / (static_cast<double>(p2->offset) - p1->offset);
  const GeoPoint2d under{c->offset, p1->height + (static_cast<double>(p2->height) - p1->height) * f};
  if (!(under.y < c->height - kCoincidentTol)) return;
  vSfSectPtSetXY(p1, &under);
}

// The last pair q1-q2 of a side where it starts inward of the outer point p2 of the pair p1-p2 before
// it and the two cross (line 0 turning down toward the ground there, as a wall's top going out over a
// piece that climbs less steeply), at a corner outside the ground body: the plaster turns at their
// crossing, p2 moves there and q1 goes, as the fold removal would leave them. This comes before the
// end is drawn to the ground body: drawn back to where it leaves the body, inward of the corner, the
// last pair would end inward of p2 without crossing the pair before it, and the plaster would run on
// up to p2 in the air and fold back inward and down. From the corner the end sees where the plaster
// really turns: in the air, so the last pair goes and the plaster ends where the pair before it leaves
// the ground body. A corner in the body is left to the fold removal: the last pair leaves the body
// beyond it, if at all, and still crosses the pair before it; such a corner is returned in *corner
// (true), for where the end drawn on does not cross it after all (EndAtCornerLeftBehind).
bool TurnAtLastCorner(SfSectionLine* line9, const SfSectionPoint* p1, SfSectionPoint* p2, SfSectionPoint* q1,
                      const SfSectionPoint* q2, const GeoPoint2d& from, const GeoPoint2d& to, int side,
                      const GrPolygon* polygon99, GeoPoint2d* corner) {
  if (!boSfOffsetIsInside(q1->offset, p2->offset, side)) return false;
  const GeoPoint2d a0 = SfSectPtXY(p1), a1 = SfSectPtXY(p2), b0 = SfSectPtXY(q1), b1 = SfSectPtXY(q2);
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) != 1) {
    // A last pair under a piece of line 0 not much longer than the plaster is thick can end a hair
    // inward of the pair before it (under a wall, the thickness beyond it): the two meet where the
    // end is drawn on from q2 in the direction `from` to `to`.
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    if (length < kSameSegmentTol) return false;
    const GeoPoint2d far = {b1.x + kSfCoveringReach * dx / length, b1.y + kSfCoveringReach * dy / length};
    if (iGeoSegmentsIntersect(&a0, &a1, &b1, &far, &x) != 1) return false;
  }
  vSfSectPtSetXY(p2, &x);
  if (boSfXsBuildSectPtInPolygonShift(polygon99, p2, 0.0, -kGroundLower)) {
    vSfSectPtSetXY(p2, &a1);
    *corner = x;
    return true;
  }
  vSfSectLineDeletePt(line9, q1);
  return false;
}

// After the end is drawn: a corner in the ground body that TurnAtLastCorner left to the fold removal,
// where the last pair q1-end, as its end now lies, no longer crosses the pair before it, p1-p2. So it
// goes where the end is drawn on in line 0's direction over a tenth (for a piece shorter than that),
// which off a wall's top runs up nearly as steep as the wall: from q1, a hair under the surface, it
// leaves the body at once, inward of p2. So it goes too where the end drawn on meets no ground and
// takes line 0's end, a few centimetres outward of p2 (the last pair laid under a removal's short slope
// up from a wall's top, the wall's pair standing the thickness outward of the wall): the last pair,
// from q1 under the slope to that end, passes over p2. Either way the fold removal, which cuts only
// pairs that cross, would leave the plaster running up p1-p2 past the corner to p2, then inward to q1
// and out again (a tooth under the slope), or on into the air over line 0 and back inward and down.
// The plaster turns at the corner, in the ground: p2 moves there and q1 goes; an end inward of p2 goes
// too (the plaster ends at the corner), one outward of it stays, and the plaster goes from the corner
// to it, closing on line 0's end.
void EndAtCornerLeftBehind(SfSectionLine* line9, const SfSectionPoint* p1, SfSectionPoint* p2, SfSectionPoint* q1,
                           const GeoPoint2d& corner, int side) {
  SfSectionPoint* end = pSfSectPtStepOut(q1, side);
  if (!Defined(end)) end = q1;
  const bool inward = boSfOffsetIsInside(end->offset, p2->offset, side);
  if (end == q1 && !inward) return;
  if (end != q1) {
    const GeoPoint2d a0 = SfSectPtXY(p1), a1 = SfSectPtXY(p2), b0 = SfSectPtXY(q1), b1 = SfSectPtXY(end);
    GeoPoint2d x;
    if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) return;
    if (inward) vSfSectLineDeletePt(line9, end);
  }
  vSfSectLineDeletePt(line9, q1);
  vSfSectPtSetXY(p2, &corner);
}

// The plaster's inner step, from its join to line 0 (the side's innermost point, on line 0) down to
// the first pair's inner point, kept in the ground body. Laid square under a piece of line 0 only a
// few centimetres long beyond the slope top, the first pair lies in the ground beyond that piece's
// end, where line 0 later goes on along the ground; where the ground there falls into a V narrower
// than the thickness, the step from the join to the pair passes over the V's bottom in the air. The
// step goes down to the ground there: it is capped by the top of the ground body (their lower
// envelope), which meets the ground at the V's bottom and leaves the step as it is elsewhere. Left as
// it is: a step in the body to within kCoincidentTol; one whose pair point lies outside the body (the
// end of the side, EndPlasterSide, decides where such a plaster ends); and one that passes over
// ground inward of line 0's end (line 0 stands above the ground there, and the step lies under it).
// Ground within kCoincidentTol of that end is beyond it: where the cut face meets a steep face of the
// ground a hair short of its foot, line 0 goes on along the ground from the foot.
void KeepInnerStepInGround(SfSectionLine* line9, SfSectionPoint* firstInner, int side, const SfSectionLine* line0,
                           const GrPolygon* polygon99) {
  if (!Defined(firstInner) || !boSfXsBuildSectPtInPolygonShift(polygon99, firstInner, 0.0, -kGroundLower)) return;
  SfSectionPoint* joined = firstInner;
  while (Defined(pSfSectPtStepIn(joined, side))) joined = pSfSectPtStepIn(joined, side);
  if (joined == firstInner || std::fabs(joined->offset - firstInner->offset) <= kCoincidentTol) return;
  // The step as a line of its own, left to right.
  const SfCalcSectLinePtr step(SfSectLineCreate());
  if (!step) return;
  const SfSectionPoint* left = side == kSfSideLeft ? firstInner : joined;
  const SfSectionPoint* right = side == kSfSideLeft ? joined : firstInner;
  for (const SfSectionPoint* q = left;; q = pSfSectPtGetNext(q)) {
    pSfSectLineInsertPtValues(step.get(), nullptr, q->offset, q->height, 0);
    if (q == right) break;
  }
  const SfCalcSectLinePtr top(SfXsBuildSectLineFromPolygon(polygon99));
  const SfCalcSectLinePtr capped(top ? SfXsBuildLowerEnvelope(step.get(), top.get(), kCoincidentTol) : nullptr);
  if (!capped) return;
  // The envelope's points strictly between the step's ends, each with whether it lies under the step.
  const SfXsLineProfile stepProfile(step.get(), kCoincidentTol);
  std::vector<GeoPoint2d> between;
  std::vector<bool> below;
  for (const SfSectionPoint* q = pSfSectLineGetFirstPt(capped.get()); q; q = pSfSectPtGetNext(q)) {
    if (!Defined(q) || q->offset <= left->offset + kCoincidentTol || q->offset >= right->offset - kCoincidentTol)
      continue;
    between.push_back(SfSectPtXY(q));
    below.push_back(q->height < stepProfile.TopAt(q->offset) - kCoincidentTol);
  }
  // Only ground beyond line 0's end, or at it, counts: there line 0 later goes on along the ground.
  const SfSectionPoint* end = pSfSectLineGetOuterPt(line0, side);
  if (!Defined(end)) return;
  const SfXsOutward out(side);
  bool under = false;
  for (size_t k = 0; k < between.size(); ++k) {
    if (!below[k]) continue;
    if (out.Inward(between[k].x, end->offset, kCoincidentTol)) return;
    under = true;
  }
  if (!under) return;
  // The step's own points between its ends (a crossing the join added) give way to the envelope's,
  // which hold their stations. Of the envelope's points on the step only those that bound a stretch
  // under it, or stand at a point of the step, are kept: the others lie on a straight piece of the
  // step (the envelope has a point at every station of the ground's top too). They come in from the
  // pair inward, each inward of the one before.
  std::vector<double> stepOffsets;
  for (const SfSectionPoint* q = pSfSectPtGetNext(left); q && q != right; q = pSfSectPtGetNext(q))
    stepOffsets.push_back(q->offset);
  const SfCode code = StepCode(firstInner, side, -1);
  while (pSfSectPtStepIn(firstInner, side) != joined) vSfSectLineDeletePt(line9, pSfSectPtStepIn(firstInner, side));
  SfSectionPoint* inner = firstInner;
  const size_t n = between.size();
  for (size_t j = 0; j < n; ++j) {
    const size_t k = side == kSfSideLeft ? j : n - 1 - j;
    const bool bounds = below[k] || (k > 0 && below[k - 1]) || (k + 1 < n && below[k + 1]);
    const bool atStepPoint = std::any_of(stepOffsets.begin(), stepOffsets.end(),
                                         [&](double x) { return std::fabs(x - between[k].x) <= kCoincidentTol; });
    if (!bounds && !atStepPoint) continue;
    if (SfSectionPoint* added = InsertInward(line9, inner, side, between[k], code)) inner = added;
  }
}

// Whether the pair p1-p2, laid after the pair q1-q2, lies wholly inward of q2 (the point the plaster
// has reached) without crossing q1-q2. Such a pair lies under a piece of line 0 shorter than the
// thickness outward of a ridge (line 0 rising to it and falling steeply beyond), laid square to that
// piece and so swung back under the ridge: its inner point, the thickness from the ridge, lies no deeper
// than the face before, and not crossing it, the pair stays within the thickness under line 0's piece
// before the ridge. It bounds no ground the plaster covers, and kept, the plaster would run from q2
// back inward to it and out again, a fold that the fold removal, which cuts only pairs that cross,
// leaves standing (its inner point may lie in the air over line 0 inward of the ridge).
bool LiesBehindPairBefore(const SfSectionPoint* q1, const SfSectionPoint* q2, const SfSectionPoint* p1,
                          const SfSectionPoint* p2, int side) {
  const SfXsOutward out(side);
  if (!out.Inward(p1->offset, q2->offset, kCoincidentTol) || out.Outward(p2->offset, q2->offset, kCoincidentTol))
    return false;
  const GeoPoint2d a0 = SfSectPtXY(q1), a1 = SfSectPtXY(q2), b0 = SfSectPtXY(p1), b1 = SfSectPtXY(p2);
  GeoPoint2d x;
  return iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) != 1;
}

// A plaster pair that lay behind the pair before it (LiesBehindPairBefore) and went.
struct PairBehind {
  GeoPoint2d from, to;  // the pair's inner and outer point, as laid before it went
};

// The pair p1-p2 laid after the pair q1-q2, where q2 stands in the air (over line 0 at its offset by
// more than kSamePointTol) and the two pairs do not cross. So stands the pair under the face of a wall
// or step rising outward, moved the thickness outward and reaching up to the height of the wall's top,
// where line 0 falls away beyond the top and turns up again within the thickness: the pair under the
// piece beyond the top swung back under the ridge (LiesBehindPairBefore) and went, and the pair under
// the piece climbing on starts outward of the wall's pair, below its top. Joined as laid, the plaster
// would climb the wall's pair into the air over line 0 and come back down to p1. The two pairs meet
// where p1-p2, drawn on inward beyond p1, crosses q1-q2: the corner of the layer the thickness under
// both pieces, under line 0. q2 and p1 both move there; the fold removal takes the doubled point as
// one, with q2's code, as it leaves two pairs that cross at their crossing. Left as laid where the
// pairs cross (the fold removal cuts them), or where the corner would not lie under line 0 by more
// than kSamePointTol. Where p1-p2 drawn on inward does not reach q1-q2, it may cross the piece that
// comes to q1 from inward instead (the first pair's step down from its join to line 0, the join having
// moved q1 outward to where the plaster meets line 0's piece inward of the slope top drawn on): q1-q2
// then lies wholly over p1-p2, within the thickness under line 0, and bounds nothing the plaster
// covers, while the two pairs as laid cross nowhere and the fold removal leaves them standing. The
// plaster goes down that piece to where p1-p2 crosses it and on along p1-p2: q1, q2 and p1 all move
// there, under line 0 by more than kSamePointTol, and the fold removal takes the points as one.
// Where p1-p2 meets q1-q2 in neither way (the pair under a wall rising from the foot of the piece
// beyond a ridge, laid the thickness outward of the wall, stands wholly beyond that piece and drawn on
// inward runs down past q1-q2) and a pair went behind q1-q2 on the way (`behind`, its ends from and
// to, the first that went since q1-q2 was laid: the pair under the piece falling from the ridge), q2
// moves to where that pair, drawn on outward from its outer end, crosses q1-q2: the corner of the layer
// the thickness under the ridge, under both pieces beside it. The plaster then goes from that corner
// straight to p1, under the piece beyond the ridge and the wall's foot, and not from q2 over that
// piece through the air into the wall's face. Left as laid where the corner would not lie under line
// 0 by more than kSamePointTol.
// Elsewhere the pairs are left as laid. Line 0's height comes from its profile, built once for the side.
void MeetPairBeforeUnderRidge(SfSectionPoint* q1, SfSectionPoint* q2, SfSectionPoint* p1, const SfSectionPoint* p2,
                              int side, const SfXsLineProfile& surface, const PairBehind* behind) {
  const double top = surface.TopAt(q2->offset);
  if (!(top > kSfDefinedAbove) || !(q2->height > top + kSamePointTol)) return;
  const GeoPoint2d a0 = SfSectPtXY(q1), a1 = SfSectPtXY(q2), b0 = SfSectPtXY(p1), b1 = SfSectPtXY(p2);
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) return;
  const double dx = b0.x - b1.x, dy = b0.y - b1.y, length = std::hypot(dx, dy);
  if (length < kSameSegmentTol) return;
  const GeoPoint2d far = {b0.x + kSfCoveringReach * dx / length, b0.y + kSfCoveringReach * dy / length};
  auto underLine0 = [&surface](const GeoPoint2d& at) {
    const double over = surface.TopAt(at.x);
    return over > kSfDefinedAbove && at.y < over - kSamePointTol;
  };
  if (iGeoSegmentsIntersect(&a0, &a1, &b0, &far, &x) == 1) {
    if (!underLine0(x)) return;
    vSfSectPtSetXY(q2, &x);
    vSfSectPtSetXY(p1, &x);
    return;
  }
  const SfSectionPoint* s = pSfSectPtStepIn(q1, side);
  if (Defined(s)) {
    const GeoPoint2d s0 = SfSectPtXY(s);
    if (iGeoSegmentsIntersect(&s0, &a0, &b0, &b1, &x) == 1) {
      if (!underLine0(x)) return;
      vSfSectPtSetXY(q1, &x);
      vSfSectPtSetXY(q2, &x);
      vSfSectPtSetXY(p1, &x);
      return;
    }
  }
  if (!behind) return;
  const double ex = behind->to.x - behind->from.x, ey = behind->to.y - behind->from.y, reach = std::hypot(ex, ey);
  if (reach < kSameSegmentTol) return;
  const GeoPoint2d onward = {behind->to.x + kSfCoveringReach * ex / reach,
                             behind->to.y + kSfCoveringReach * ey / reach};
  if (iGeoSegmentsIntersect(&a0, &a1, &behind->to, &onward, &x) != 1 || !underLine0(x)) return;
  vSfSectPtSetXY(q2, &x);
}

// The pair p1-p2 laid under line 0's piece from c outward, after the pair q1-q2, where p1 lies inward of
// q2 and the two pairs do not cross. So lies the pair under a removal's slope climbing from a wall's
// top c, narrower than the thickness: q1-q2 stands the thickness outward of the wall, up to the height
// of its top, and p1-p2, square under the slope, passes under q1 (the wall's pair raised by the join to
// the cut face continued), under the step that comes to it as well. Joined as laid, the plaster would
// climb the wall's pair and step back inward and down to p1, a tooth whose edges cross the step before
// it; and where line 0 ends on the slope and the ground falls away beyond it, the wall's pair stands in
// the air. The layer under the slope is bounded inward by the square from c down to p1: the plaster
// turns where that square crosses it, on q1-q2 or on the step that comes to q1, and goes down the
// square to p1. The points of the plaster beyond the crossing, up to q2, move there; the fold removal
// takes the doubled points as one. Only the pair under a wall rising to c (a steep face,
// calc/steepface.h) stands so. Left as laid elsewhere; where the square crosses neither piece, where p1
// lies inward of the crossing or the crossing does not lie below c; and where p1 lies within
// kSamePointTol of q1-q2 (pairs that meet as closely as single precision tells a crossing).
void TurnDownSquareUnderSlope(SfSectionPoint* q1, SfSectionPoint* q2, const SfSectionPoint* p1,
                              const SfSectionPoint* p2, const SfSectionPoint* c, int side) {
  const SfXsOutward out(side);
  const SfSectionPoint* foot = pSfSectPtStepIn(c, side);
  if (!boSfXsPtsAreSteepFace(foot, c) || !(c->height > foot->height)) return;
  if (!out.Inward(p1->offset, q2->offset, kCoincidentTol)) return;
  const GeoPoint2d a0 = SfSectPtXY(q1), a1 = SfSectPtXY(q2), b0 = SfSectPtXY(p1), b1 = SfSectPtXY(p2);
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) return;
  if (dGeoSegmentDistSq(b0.x, b0.y, a0.x, a0.y, a1.x, a1.y) <= kSamePointTol * kSamePointTol) return;
  const GeoPoint2d s0 = SfSectPtXY(c);
  // The pair before, then the step that comes to it, each from its inner to its outer point.
  struct Piece {
    SfSectionPoint* inner;
    SfSectionPoint* outer;
  };
  const Piece pieces[] = {{q1, q2}, {pSfSectPtStepIn(q1, side), q1}};
  for (const Piece& piece : pieces) {
    if (!Defined(piece.inner)) return;
    const GeoPoint2d e0 = SfSectPtXY(piece.inner), e1 = SfSectPtXY(piece.outer);
    if (iGeoSegmentsIntersect(&e0, &e1, &s0, &b0, &x) != 1) continue;
    if (out.Inward(p1->offset, x.x, kCoincidentTol) || !(x.y < c->height - kCoincidentTol)) return;
    for (SfSectionPoint* q = piece.outer;; q = pSfSectPtStepOut(q, side)) {
      vSfSectPtSetXY(q, &x);
      if (q == q2) break;
    }
    return;
  }
}

// One side of the plaster: a pair of points per segment of line 0 outward of the slope top, each pair
// moved parallel under its segment by the thickness; a pair that lies behind the pair before it
// (LiesBehindPairBefore) goes, and the plaster goes on from the pair before in its direction. True when
// the side's end was drawn out onto the ground body (EndPlasterSide); `thickness` takes the side's
// thickness (undefined where the entry has none).
bool BuildPlasterSide(const SfSection* section, const SfDb* db, SfSectionLine* line9, const SfSectionLine* line0,
                      const SfSoilCutPlaster* entry, const GrPolygon* polygon99, int side, double* thickness) {
  const double t = dSfSoilCutPlasterGetSide(entry, side);
  *thickness = t;
  const SfSectionPoint* c = pSfSectLineFindCodeInside(line0, SideCode(kSlopeTopCode, side), side);
  if (t <= kSfDefinedAbove || !Defined(c)) return false;
  const SfSectionPoint* o = pSfSectPtStepOut(c, side);
  const SfSectionPoint* i = pSfSectPtStepIn(c, side);
  if (!Defined(o) || !Defined(i) || !boSfXsBuildCodeIsMajor6or8(iSfSectPtGetCode(o)) ||
      boSfXsBuildIsVerticalEnd(o, side))
    return false;
  const bool erosion = boSfXsBuildErosionAt(section, db, side);
  if (side == kSfSideRight) AppendGap(line9);
  const SfXsLineProfile surface(line0, kCoincidentTol);

  SfSectionPoint* last = nullptr;
  SfSectionPoint* lastInner = nullptr;           // the last pair's inner point
  SfSectionPoint* firstInner = nullptr;          // the first pair's inner point, where the join steps to
  SfSectionPoint* before[2] = {nullptr, nullptr};  // the pair before it, inner and outer point
  GeoPoint2d dirFrom{}, dirTo{};
  PairBehind behind{};         // the first pair that went behind the last one laid
  bool wentBehind = false;     // whether one did
  const SfSectionPoint* start = c;
  for (; Defined(o); c = o, o = pSfSectPtStepOut(o, side)) {
    // A doubled point of line 0 is no segment to lay a plaster under. Nor is a last piece within
    // kSamePointTol after a laid pair (the surface builder's point 0.001 beyond a neighbour it nearly
    // met): square to line 0's direction over a tenth it would lie a millimetre wide, and the plaster
    // ends as on the piece before it. Where single precision puts that point a hair farther than the
    // tolerance, the millimetre's pair is laid, and the plaster's end is drawn from it to the ground
    // as at any end.
    if (boSfSectPtEqual(c, o, kSameSegmentTol)) continue;
    if (last && !Defined(pSfSectPtStepOut(o, side)) && boSfSectPtEqual(c, o, kSamePointTol)) continue;
    SfSectionPoint* p1 = pSfSectLineAddPtValuesAtSide(line9, side, c->offset, c->height, StepCode(c, side, 1));
    SfSectionPoint* p2 =
        p1 ? pSfSectLineAddPtValuesAtSide(line9, side, o->offset, o->height, iSfSectPtGetCode(o)) : nullptr;
    const GeoPoint2d lastFrom = dirFrom, lastTo = dirTo;
    if (!p2 || !LayPlasterPair(p1, p2, c, o, t, side, &dirFrom, &dirTo)) {
      // A pair that cannot be moved would lie on line 0 itself: it goes, and the side ends.
      if (p1) vSfSectLineDeletePt(line9, p1);
      if (p2) vSfSectLineDeletePt(line9, p2);
      break;
    }
    if (last && LiesBehindPairBefore(lastInner, last, p1, p2, side)) {
      if (!wentBehind) behind = {SfSectPtXY(p1), SfSectPtXY(p2)};
      wentBehind = true;
      vSfSectLineDeletePt(line9, p1);
      vSfSectLineDeletePt(line9, p2);
      dirFrom = lastFrom;
      dirTo = lastTo;
      continue;
    }
    if (last) {
      MeetPairBeforeUnderRidge(lastInner, last, p1, p2, side, surface, wentBehind ? &behind : nullptr);
      TurnDownSquareUnderSlope(lastInner, last, p1, p2, c, side);
    }
    wentBehind = false;
    if (!last) {
      if (!erosion) CutFirstFaceUnderRidge(p1, p2, start, side);
      vSfXsBuildJoinInnerEnd(line9, side, p2, p1, start, i, erosion);
      firstInner = p1;
    }
    before[0] = lastInner;
    before[1] = last;
    lastInner = p1;
    last = p2;
  }
  if (!last) return false;
  GeoPoint2d corner{};
  const bool cornerInGround = before[1] && TurnAtLastCorner(line9, before[0], before[1], lastInner, last, dirFrom,
                                                            dirTo, side, polygon99, &corner);
  bool drawnOut = false;
  const bool cutBack = EndPlasterSide(line9, last, dirFrom, dirTo, side, line0, polygon99, &drawnOut);
  // Cut back inward of the last pair, the plaster ends short of any corner it turned at.
  if (cornerInGround && !cutBack) EndAtCornerLeftBehind(line9, before[0], before[1], lastInner, corner, side);
  // The first pair's inner point is still on the line: the join put a point inward of it, so the end
  // step never takes it as a point alone behind a gap, and the corner steps take only the last pair's.
  KeepInnerStepInGround(line9, firstInner, side, line0, polygon99);
  return drawnOut;
}

// The outer end of an erosion side drawn on along the face from `from` to `to` and clipped (see
// vSfXsBuildErosionOuterEnd). The face's ends are given apart from the points that hold them: the
// points keep single precision, and a face only millimetres long (a bottom and a top height that
// nearly meet) takes its direction from the values it was laid out with, which no height datum rounds.
// True when the end drawn out stays (something clipped it).
bool ExtendErosionEnd(SfSectionLine* line, int side, const SfSectionPoint* outer, const GeoPoint2d& from,
                      const GeoPoint2d& to, const SfSectionLine* line0, const SfSectionLine* line9,
                      const GrPolygon* polygon99) {
  const SfCode code = StepCode(outer, side, 1);
  const double slope = OutwardSlope(from, to, side);
  SfSectionPoint* end = nullptr;
  if (slope != kNoSlope) {
    end = pSfSectLineExtendSide(line, side, kSfCoveringReach, slope, code);
  } else {
    // A vertical face goes on straight up or down along itself.
    const float dz = static_cast<float>(to.y >= from.y ? kSfCoveringReach : -kSfCoveringReach);
    end = pSfSectLineAddPtValuesAtSide(line, side, outer->offset, outer->height + dz, code);
  }
  if (!end) return false;
  if (boSfXsClipAtLinesOrPolygon(line, line9, line0, polygon99, side)) return true;
  vSfSectLineDeletePt(line, end);
  return false;
}

// ---- erosion protection ---------------------------------------------------------------------------

// What the erosion protection needs of one side of line 0, read in one walk outward from the side's
// innermost point.
struct CutSide {
  const SfSectionPoint* top = nullptr;     // the first point whose code is at or beyond 6.00
  const SfSectionPoint* lowest4 = nullptr;  // the lowest defined point of major 4 (the first of equals)
  int major6 = 0;                           // points of major 6
  bool cut = false;                         // a major 4 to 6 met before any major 7
};

CutSide ScanCutSide(const SfSectionLine* line0, int side) {
  CutSide s;
  const SfCode topCode = SideCode(kSlopeTopCode, side);
  bool seen7 = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line0, side); p; p = pSfSectPtStepOut(p, side)) {
    const SfCode code = iSfSectPtGetCode(p);
    const int major = iSfCodeGetMajor(code);
    if (!s.top && (side == kSfSideLeft ? code <= topCode : code >= topCode)) s.top = p;
    if (major == 6) ++s.major6;
    if (major == 7) seen7 = true;
    if (major >= 4 && major <= 6 && !seen7) s.cut = true;
    if (major == 4 && Defined(p) && (!s.lowest4 || p->height < s.lowest4->height)) s.lowest4 = p;
  }
  return s;
}

// Whether line 0 rises from c as a wall: its next point outward stands more than kSamePointTol higher,
// steeper than the steepest erosion face (a vertical piece, a hair out of plumb either way, included).
// This compares the piece with the protection's own steepest face, a slope of the design, whatever its
// width: not whether the piece is a face read as a step (calc/steepface.h).
bool WallRisesFrom(const SfSectionPoint* c, int side) {
  const SfSectionPoint* o = pSfSectPtStepOut(c, side);
  if (!Defined(o)) return false;
  const double rise = static_cast<double>(o->height) - c->height;
  return rise > kSamePointTol && rise > kSfErosionSteepest * std::fabs(static_cast<double>(o->offset) - c->offset);
}

// One side of the protection: the face from B' to T' under line 0's cut face inside the slope top. True
// when its outer end drawn out along the face stays (ExtendErosionEnd); `thickness` takes how far T'
// lies under line 0 (0 where the side builds nothing).
bool BuildErosionSide(SfSectionLine* line14, const SfSectionLine* line0, const SfSectionLine* line9,
                      const GrPolygon* polygon99, const SfErosionPackage* package, double centreHeight, int side,
                      double* thickness) {
  *thickness = 0.0;
  if (!package) return false;
  const CutSide scan = ScanCutSide(line0, side);
  if (!scan.cut || scan.major6 != 1) return false;
  const SfSectionPoint* c = scan.top;
  const SfSectionPoint* i = Defined(c) ? pSfSectPtStepIn(c, side) : nullptr;
  const SfSectionPoint* low = scan.lowest4;
  if (!Defined(c) || !Defined(i) || !Defined(low)) return false;
  if (package->GetHeightRestrictionOn() && c->height - centreHeight < package->GetHeightRestriction()) return false;
  const SfErosionHeightEntry* e = package->FindHeightEntry(static_cast<double>(c->height) - low->height);
  if (!e) return false;

  const double hT = c->height - package->GetA();
  const double hB = centreHeight - package->GetB();
  double top = e->GetValue1(), bottom = e->GetValue2();
  if (static_cast<double>(c->height) - i->height < package->GetLowSoilCut1()) top = bottom = package->GetLowSoilCut2();
  double xT = dSfSectPtOffsetAtHeight(line0, hT, c, side);
  double xB = dSfSectPtOffsetAtHeight(line0, hB, c, side);
  const bool underFoot = xB <= kSfDefinedAbove;  // line 0 never reaches the bottom height inside c
  // Line 0 never reaches the top height inside c either, the whole face standing above it.
  const bool topUnderFoot = xT <= kSfDefinedAbove && hT < std::fmin(c->height, i->height);
  if (xT <= kSfDefinedAbove) xT = c->offset;
  if (underFoot) xB = i->offset;

  const GeoPoint2d ci = SfSectPtXY(i), cc = SfSectPtXY(c);
  // Square under the piece from i to c, turned down on either side. A piece whose ends lie within
  // kNoBearing of each other both across and up (c a hair outward of i on a corner of line 0) has no
  // bearing (dGeoBearing gives 0 for it, level toward the right): it is read as level outward on
  // either side, so that both sides turn down and lay mirrored layers under line 0, never one of them
  // turned up over it.
  const bool noBearing = std::fabs(cc.x - ci.x) < kNoBearing && std::fabs(cc.y - ci.y) < kNoBearing;
  const double outward = noBearing ? (side == kSfSideLeft ? std::numbers::pi : 0.0) : dGeoBearing(&ci, &cc);
  const double down = outward + (side == kSfSideLeft ? 1 : -1) * std::numbers::pi / 2;
  auto moved = [down](double x, double y, double thickness) {
    GeoPoint2d p{x, y};
    vGeoPoint2dMovePolar(&p, thickness, down);
    return p;
  };
  GeoPoint2d T = moved(xT, hT, top), B = moved(xB, hB, bottom);
  double tThickness = top;  // how far T' lies under line 0
  // Steeper than the limit, a vertical face included: compared as rise against limit times run.
  auto steep = [](const GeoPoint2d& t, const GeoPoint2d& b) {
    return std::fabs(t.y - b.y) > kSfErosionSteepest * std::fabs(t.x - b.x);
  };
  if (steep(T, B)) {
    T = moved(xT, hT, package->GetLowSoilCut2());
    B = moved(xB, hB, package->GetLowSoilCut2());
    tThickness = package->GetLowSoilCut2();
    // Where the bottom height lies under the face's foot and the top height just above it (a low cut),
    // the face from under the foot up to the top stands steep and all but vertical: drawn on along
    // itself it would rise straight back to line 0, a notch as deep as the layer and a few
    // centimetres wide. The layer is laid from the face's foot instead, LOWSOILCUT's thickness under
    // the face all along, where that gives a face (its foot under its top, not outward of it).
    if (underFoot && steep(T, B)) {
      const GeoPoint2d foot = moved(i->offset, i->height, package->GetLowSoilCut2());
      if (foot.y < T.y && !boSfOffsetIsInside(T.x, foot.x, side)) {
        B = foot;
      } else if (topUnderFoot) {
        // The top height lies under the face's foot as well: both heights miss the face, and the
        // bottom drawn far under it stood as a slab that climbed back to line 0 a few centimetres
        // outward. The layer lies LOWSOILCUT's thickness under the face from its foot to its top.
        B = foot;
        T = moved(c->offset, c->height, package->GetLowSoilCut2());
      }
    }
  }
  if (!(B.y < T.y) || boSfOffsetIsInside(T.x, B.x, side)) return false;
  // The covering lies along the face it protects, never behind a wall of line 0. Where a wall (the
  // edge of soil removed beside a rock cut) rises from the slope top and T' lies outward of it (the
  // top height under the foot of a piece of a few millimetres inside the slope top, T' moved outward
  // under c), the protection could reach line 0 from T' only by climbing behind the wall, through
  // ground the cut does not face: a slot a few centimetres wide, dropping to the rock and as high as
  // the wall. Clipped at the wall it would still drop there inside it. A covering whose top lies
  // outward of the slope top cannot lie along the face inside it, so the side gets none.
  if (boSfOffsetIsInside(c->offset, T.x, side) && WallRisesFrom(c, side)) return false;
  SfSectionPoint* pB = pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(B.x), static_cast<float>(B.y),
                                                    StepCode(c, side, -1));
  SfSectionPoint* pT =
      pB ? pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(T.x), static_cast<float>(T.y),
                                        iSfSectPtGetCode(c))
         : nullptr;
  if (!pT) return false;
  *thickness = tThickness;
  const bool drawnOut = ExtendErosionEnd(line14, side, pT, B, T, line0, line9, polygon99);
  // The clip removes T' where the face meets the plaster or line 0 at B' itself (the face laid along
  // the plaster, under a piece that both cover alike): B' is then the side's outer end. The join still
  // takes the face's direction from B' to T', as laid, through a point at T' held for it alone.
  const SfSectionPoint* j = pSfSectPtStepIn(i, side);
  if (!Defined(j)) return drawnOut;
  SfSectionPoint* outer = pSfSectPtStepOut(pB, side);
  const bool held = !outer;
  if (held) outer = pSfSectLineAddPtValuesAtSide(line14, side, static_cast<float>(T.x), static_cast<float>(T.y),
                                                 iSfSectPtGetCode(c));
  if (!outer) return drawnOut;
  vSfXsBuildJoinInnerEnd(line14, side, outer, pB, i, j, true);
  if (held) vSfSectLineDeletePt(line14, outer);
  return drawnOut;
}

// A covering's side as it was laid, before it gives way to the rock: its defined points inward to
// outward, read at offsets counted outward on the side (u), so that both sides read alike. The reads
// keep a cursor that moves on as the walk moves outward: one pass over the points in all.
class LaidSide {
 public:
  LaidSide(const SfSectionLine* line, int side) : side_(side), out_(side) {
    for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line, side); p; p = pSfSectPtStepOut(p, side))
      if (Defined(p)) pts_.push_back(SfSectPtXY(p));
  }

  // The laid height at offset x, interpolated from the inner point of its piece outward (so that
  // mirrored sides read the same), the lower end of a vertical piece; NaN where nothing lies over x.
  double HeightAt(double x) {
    const double u = out_.Out(x);
    if (!Seek(u)) return std::numeric_limits<double>::quiet_NaN();
    const GeoPoint2d& a = pts_[k_];
    const GeoPoint2d& b = pts_[k_ + 1];
    const double ua = U(k_), ub = U(k_ + 1);
    if (!(u >= ua && u <= ub)) return std::numeric_limits<double>::quiet_NaN();
    if (ub - ua < kVerticalRun) return std::min(a.y, b.y);
    return a.y + (b.y - a.y) * ((u - ua) / (ub - ua));
  }

  // The crossing of the segment from a to b with the laid covering nearest the point near (a or b);
  // false where none.
  bool Crossing(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& near, GeoPoint2d* at) {
    const double lo = std::min(out_.Out(a.x), out_.Out(b.x)), hi = std::max(out_.Out(a.x), out_.Out(b.x));
    if (!Seek(lo)) return false;
    SfXsNearestCrossing nearest(a, b, near);
    for (size_t k = k_; k + 1 < pts_.size() && std::min(U(k), U(k + 1)) <= hi; ++k) nearest.Offer(pts_[k], pts_[k + 1]);
    if (nearest.Found()) *at = nearest.At();
    return nearest.Found();
  }

  // The laid point lying within tol of the segment from a to b nearest the point near; false where
  // none does. Where a laid piece ends on the segment and the next one runs on along it (a vertical end
  // step standing on the face of a step of the rock), the two meet at that point, and no piece
  // crosses the segment there: the first ends on it, the next is parallel to it.
  bool PointOnSegment(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& near, double tol, GeoPoint2d* at) {
    const double lo = std::min(out_.Out(a.x), out_.Out(b.x)) - tol, hi = std::max(out_.Out(a.x), out_.Out(b.x)) + tol;
    if (!Seek(lo)) return false;
    double best = -1.0;
    for (size_t k = k_; k < pts_.size() && U(k) <= hi; ++k) {
      const GeoPoint2d& q = pts_[k];
      if (U(k) < lo || dGeoSegmentDistSq(a.x, a.y, b.x, b.y, q.x, q.y) > tol * tol) continue;
      const double d = dGeoDistance(&q, &near);
      if (best < 0.0 || d < best) {
        best = d;
        *at = q;
      }
    }
    return best >= 0.0;
  }

  // Whether the point lies on the laid covering within tol in height.
  bool On(const GeoPoint2d& p, double tol) {
    const double h = HeightAt(p.x);
    return !std::isnan(h) && std::fabs(p.y - h) <= tol;
  }

  // Whether a laid point lies outward of offset from and inward of offset to, both by more than tol.
  bool PointBetween(double from, double to, double tol) {
    const SfXsOutwardSpan span(side_, from, to, tol);
    if (!Seek(span.lo)) return false;
    for (size_t k = k_; k < pts_.size() && U(k) < span.hi; ++k)
      if (span.Holds(pts_[k].x)) return true;
    return false;
  }

 private:
  double U(size_t k) const { return out_.Out(pts_[k].x); }
  // Puts the cursor on the piece that reaches u (the last piece starting at or inward of it); false
  // without a piece.
  bool Seek(double u) {
    if (pts_.size() < 2) return false;
    if (k_ + 1 >= pts_.size()) k_ = pts_.size() - 2;
    while (k_ > 0 && U(k_) > u) --k_;
    while (k_ + 2 < pts_.size() && U(k_ + 1) <= u) ++k_;
    return true;
  }

  std::vector<GeoPoint2d> pts_;
  int side_;
  SfXsOutward out_;  // offsets counted outward on the side
  size_t k_ = 0;
};

// The vertical pieces of the rock surface (two or more points within kCoincidentTol in offset, as at a
// step of the rock or of the ground): a covering walking outward on a side meets such a piece at one
// end, its first point in line order on the right side and its last on the left, and leaves it at the
// other. The rock there is read by the end it meets: neither the foot nor the top alone is the height
// of the rock at the piece's offset for a covering coming from its side. A steep face a few
// millimetres wide (calc/steepface.h) is no such piece: its ends lie apart in offset, so the splice
// meets and leaves them in the order of their offsets, along the face, as along any piece of the rock.
// Built in one walk over each side of the line, from the centre outward, so that the points of a
// piece are grouped alike on both sides whichever way the rock line runs; a piece is found by offset
// in a list sorted by the pieces' offsets. The rock surface read here (the rock the cut leaves, a lower
// envelope, calc/lineenvelope.h) takes a point stepping back in offset into the station before it, so
// an overhang of one part of the rock comes as a vertical piece; but the rock body's parts come one
// after another, each from its own left end behind a gap, and over a part lying above another (a
// boulder in the soil over the rock) the surface turns back in offset. The pieces, in line order sorted
// only where it does not, are sorted then, and a piece is looked up among those within kCoincidentTol
// of the offset.
class RockSteps {
 public:
  struct Piece {
    double x;                       // offset of its point nearest the centre
    std::vector<GeoPoint2d> pts;    // in line order
    double lo, hi;                  // lowest and highest height
    // The points in the order a covering walking outward on the side meets them.
    GeoPoint2d Walked(int side, size_t k) const { return side == kSfSideLeft ? pts[pts.size() - 1 - k] : pts[k]; }
    // Whether the offset lies on the piece, within kCoincidentTol.
    bool Holds(double offset) const { return std::fabs(offset - x) <= kCoincidentTol; }
  };

  explicit RockSteps(const SfSectionLine* line) {
    // Each stretch between gaps is walked from the centre outward on either side (its points left of
    // offset 0 from right to left), so that where points each within kCoincidentTol of the one before
    // are together wider than that, the ones grouped first are those nearest the centre on both sides
    // alike.
    std::vector<GeoPoint2d> stretch;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line);; p = pSfSectPtGetNext(p)) {
      if (p && Defined(p)) {
        stretch.push_back(SfSectPtXY(p));
        continue;
      }
      const auto centre = std::find_if(stretch.begin(), stretch.end(), [](const GeoPoint2d& at) { return at.x >= 0.0; });
      Group(std::vector<GeoPoint2d>(std::make_reverse_iterator(centre), stretch.rend()), true);
      Group(std::vector<GeoPoint2d>(centre, stretch.end()), false);
      stretch.clear();
      if (!p) break;
    }
    auto byOffset = [](const Piece& a, const Piece& b) { return a.x < b.x; };
    if (!std::is_sorted(pieces_.begin(), pieces_.end(), byOffset))
      std::stable_sort(pieces_.begin(), pieces_.end(), byOffset);
  }

  // The piece the point stands on: within kCoincidentTol of its offset and kSamePointTol of its
  // heights, the first such in line order among pieces at one offset; null where there is none.
  const Piece* On(const GeoPoint2d& at) const {
    auto it = std::lower_bound(pieces_.begin(), pieces_.end(), at.x - kCoincidentTol,
                               [](const Piece& s, double v) { return s.x < v; });
    for (; it != pieces_.end() && it->x <= at.x + kCoincidentTol; ++it)
      if (it->Holds(at.x) && at.y >= it->lo - kSamePointTol && at.y <= it->hi + kSamePointTol) return &*it;
    return nullptr;
  }

  // How far along the piece, walked outward on the side, the point on it lies: k + t on its k-th
  // stretch (t from 0 to 1); -1 where it lies on none.
  static double Along(const Piece& v, int side, double y) {
    for (size_t k = 0; k + 1 < v.pts.size(); ++k) {
      const double a = v.Walked(side, k).y, b = v.Walked(side, k + 1).y;
      if (y < std::min(a, b) - kSamePointTol || y > std::max(a, b) + kSamePointTol) continue;
      const double t = std::fabs(b - a) < kSamePointTol ? 0.0 : std::clamp((y - a) / (b - a), 0.0, 1.0);
      return static_cast<double>(k) + t;
    }
    return -1.0;
  }

 private:
  // Groups the points, walked outward on a side, into pieces; reversed (the left side), the pieces and
  // each piece's points are put back in line order.
  void Group(const std::vector<GeoPoint2d>& walk, bool reversed) {
    const size_t before = pieces_.size();
    Piece run{};
    auto close = [&]() {
      if (run.pts.size() >= 2) {
        if (reversed) std::reverse(run.pts.begin(), run.pts.end());
        pieces_.push_back(run);
      }
      run.pts.clear();
    };
    for (const GeoPoint2d& at : walk) {
      if (!run.pts.empty() && std::fabs(at.x - run.pts.back().x) <= kCoincidentTol) {
        if (std::fabs(at.x) < std::fabs(run.x)) run.x = at.x;
        run.lo = std::min(run.lo, at.y);
        run.hi = std::max(run.hi, at.y);
      } else {
        close();
        run.x = at.x;
        run.lo = run.hi = at.y;
      }
      run.pts.push_back(at);
    }
    close();
    if (reversed) std::reverse(pieces_.begin() + static_cast<std::ptrdiff_t>(before), pieces_.end());
  }

  std::vector<Piece> pieces_;  // by rising offset, pieces at one offset in line order
};

// The rock surface spliced into the covering from `from` out to `to` where either stands on a vertical
// piece of the rock, or where the first point spliced outward of `from` lies on one: the covering goes
// along the piece from the end it meets walking outward (or from `from`, standing on it) to the end it
// leaves by (or to `to`, standing on it), no farther. The splice takes, at to's offset, the points that
// follow in the rock line, past `to` (down to the foot of a step `to` stands on half way), without the
// end the covering meets (taken for `to` itself); and none of a piece at from's offset (taken for
// `from`). A piece the covering reaches straight from `from`, with no point of the rock surface
// between, it meets where its laid piece comes to the piece's offset: where that lies at or above the
// piece's top, the covering comes down onto the top and meets the piece there, not at its first point
// in line order (the foot of a step rising outward, which the splice takes first: the covering would
// drop to the foot from above and climb the face again). Where the laid piece comes to the offset
// lower, it meets the piece at its first point, as the rock line runs. The spliced points at a piece's
// offset are replaced by the piece's own between those bounds, and the stretch is coded again from
// startCode (without the side's sign) outward, as the splice codes it, and so is `to` where the splice
// gave it the code after the stretch's.
void FollowSteps(SfSectionLine* line, const RockSteps& steps, LaidSide& laid, SfSectionPoint* from,
                 SfSectionPoint* to, int side, SfCode startCode) {
  const RockSteps::Piece* vTo = steps.On(SfSectPtXY(to));
  const RockSteps::Piece* vFrom = steps.On(SfSectPtXY(from));
  // The piece the first spliced point stands on, reached straight from `from`, and how far along it
  // (walked outward, as RockSteps::Along) the covering meets it: at its top where the laid piece comes
  // to its offset at or above the top; -1 (its first point) elsewhere.
  const RockSteps::Piece* vFirst = nullptr;
  double firstAlong = -1.0;
  if (SfSectionPoint* first = vFrom ? nullptr : pSfSectPtStepOut(from, side); first && first != to && Defined(first)) {
    vFirst = steps.On(SfSectPtXY(first));
    const double h = vFirst ? laid.HeightAt(vFirst->x) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isnan(h) && h >= vFirst->hi - kSamePointTol) firstAlong = RockSteps::Along(*vFirst, side, vFirst->hi);
    if (firstAlong <= 0.0) vFirst = nullptr;
  }
  if (!vTo && !vFrom && !vFirst) return;
  auto sided = [side](SfCode c) { return side == kSfSideLeft ? -c : c; };
  int spliced = 0;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side)) ++spliced;
  const bool toCoded = iSfSectPtGetCode(to) == sided(startCode + spliced);
  // The spliced points at a piece's offset lie next to the point standing on it.
  auto dropAt = [&](const RockSteps::Piece* v, SfSectionPoint* s, SfXsWalk way) {
    vSfXsBuildDeleteWhile(line, s, side, way, from,
                          [&](const SfSectionPoint* q) { return q != to && Defined(q) && v->Holds(q->offset); });
  };
  if (vTo) dropAt(vTo, pSfSectPtStepIn(to, side), SfXsWalk::kInward);
  if (vFrom) dropAt(vFrom, pSfSectPtStepOut(from, side), SfXsWalk::kOutward);
  if (vFirst && vFirst != vTo) dropAt(vFirst, pSfSectPtStepOut(from, side), SfXsWalk::kOutward);
  const GeoPoint2d pf = SfSectPtXY(from), pt = SfSectPtXY(to);
  // The piece's points after `after` and before `before` along it (positions as RockSteps::Along),
  // each put outward of the last one laid, the first outward of `at`. A point within kSamePointTol of
  // `from` is from's own only before the walk along the piece has left it: a point the piece comes
  // back to after going down (a V of the rock a millimetre or two wide under line 0, `from` over it)
  // is where the rock rises out of the V again, and without it the piece from the V's foot to the
  // next point would run under the rock surface.
  auto lay = [&](const RockSteps::Piece& v, double after, double before, SfSectionPoint* at) {
    bool laidOne = false;  // a point of the piece has been laid
    for (size_t k = 0; k < v.pts.size(); ++k) {
      const double pos = static_cast<double>(k);
      const GeoPoint2d e = v.Walked(side, k);
      if (pos <= after || pos >= before || dGeoDistance(&e, &pt) < kSamePointTol ||
          (!laidOne && dGeoDistance(&e, &pf) < kSamePointTol))
        continue;
      SfSectionPoint* next = pSfSectPtStepOut(at, side);
      at = next ? InsertInward(line, next, side, e, 0) : nullptr;
      if (!at) return;
      laidOne = true;
    }
  };
  const double big = static_cast<double>(std::numeric_limits<int>::max());
  const double fromAlong = vFrom ? RockSteps::Along(*vFrom, side, from->height) : -1.0;
  const double toAlong = vTo ? RockSteps::Along(*vTo, side, to->height) : big;
  // The met point is laid too: `after` is the position before it.
  const double firstAfter = firstAlong - 1.0;
  if (vFrom && vFrom == vTo) {
    lay(*vTo, fromAlong, toAlong, from);
  } else if (vFirst && vFirst == vTo) {
    lay(*vTo, firstAfter, toAlong, from);
  } else {
    if (vFrom) lay(*vFrom, fromAlong, big, from);
    if (vFirst) lay(*vFirst, firstAfter, big, from);
    if (vTo) lay(*vTo, -1.0, toAlong, pSfSectPtStepIn(to, side));
  }
  SfCode code = startCode;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side))
    vSfSectPtSetCode(s, sided(code++));
  if (toCoded) vSfSectPtSetCode(to, sided(code));
}

// The rock surface just spliced into the covering between from and to (both kept) gives way again
// to the covering as laid wherever it dips below it by more than kSamePointTol: there the covering
// was never in rock (the bottom of a valley of the rock under its piece), and following the rock only
// ever lifts a covering onto the rock, never lowers it below its own line. Each such run of spliced
// points is replaced by the covering's laid piece over it, from where the rock surface goes under it
// to where it comes back over it (the two crossings). The stretch is then coded again from startCode
// (without the side's sign) outward, as the splice codes it, and so is `to` where the splice gave it
// the code after the stretch's. Nothing changes where no spliced point lies below.
void KeepLaidOverValleys(SfSectionLine* line, LaidSide& laid, SfSectionPoint* from, SfSectionPoint* to, int side,
                         SfCode startCode) {
  auto sided = [side](SfCode v) { return side == kSfSideLeft ? -v : v; };
  auto below = [&](const SfSectionPoint* s) {
    const double h = laid.HeightAt(s->offset);
    return !std::isnan(h) && s->height < h - kSamePointTol;
  };
  int spliced = 0;
  bool changed = false;
  SfSectionPoint* prev = from;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to;) {
    ++spliced;
    if (!Defined(s) || !below(s)) {
      prev = s;
      s = pSfSectPtStepOut(s, side);
      continue;
    }
    SfSectionPoint* last = s;
    for (SfSectionPoint* t = pSfSectPtStepOut(s, side); t && t != to && Defined(t) && below(t);
         t = pSfSectPtStepOut(t, side)) {
      last = t;
      ++spliced;
    }
    SfSectionPoint* next = pSfSectPtStepOut(last, side);
    if (!Defined(prev) || !Defined(next)) {
      prev = last;
      s = next;
      continue;
    }
    // Where the rock surface goes under the laid covering: the crossing of its piece into the run
    // nearest the run (the piece may touch or cross the covering nearer prev, where the covering steps
    // down into the rock and out again), else prev itself where it lies on the covering (a crossing at
    // a piece's end is found or missed as single precision rounds). Where it comes back over it: the
    // crossing of its piece out of the run nearest the run, else next where it lies on the covering.
    // Failing both, a laid point on the piece, nearest the run, is where the two meet: the covering's
    // vertical end step standing on the face of a step of the rock at its offset meets the face at the
    // step's foot, where the laid piece before it ends and no piece crosses the face.
    // The covering as laid is kept over the run only where it is one straight piece between the two:
    // the run's points all lie under it, so the whole piece lies above the rock. A laid point between
    // them may lie inside the rock, and where a crossing is not found the run's ends are unclear: the
    // rock surface stays.
    const GeoPoint2d pp = SfSectPtXY(prev), pn = SfSectPtXY(next), ps = SfSectPtXY(s), pl = SfSectPtXY(last);
    GeoPoint2d under = pp, over = pn;
    const bool hasUnder = laid.Crossing(pp, ps, ps, &under) || laid.On(pp, kSamePointTol) ||
                          laid.PointOnSegment(pp, ps, ps, kSamePointTol, &under);
    const bool hasOver = laid.Crossing(pl, pn, pl, &over) || laid.On(pn, kSamePointTol) ||
                         laid.PointOnSegment(pl, pn, pl, kSamePointTol, &over);
    if (!hasUnder || !hasOver || laid.PointBetween(under.x, over.x, kSamePointTol)) {
      prev = last;
      s = next;
      continue;
    }
    const GeoPoint2d keep[] = {under, over};
    for (SfSectionPoint* d = s; d != next;) {
      SfSectionPoint* n = pSfSectPtStepOut(d, side);
      vSfSectLineDeletePt(line, d);
      d = n;
    }
    GeoPoint2d at = pp;
    for (const GeoPoint2d& k : keep) {
      if (dGeoDistance(&at, &k) < kSamePointTol || dGeoDistance(&pn, &k) < kSamePointTol) continue;
      InsertInward(line, next, side, k, 0);
      at = k;
    }
    changed = true;
    prev = pSfSectPtStepIn(next, side);
    s = next;
  }
  if (!changed) return;
  SfCode code = startCode;
  for (SfSectionPoint* s = pSfSectPtStepOut(from, side); s && s != to; s = pSfSectPtStepOut(s, side))
    vSfSectPtSetCode(s, sided(code++));
  if (iSfSectPtGetCode(to) == sided(startCode + spliced)) vSfSectPtSetCode(to, sided(code));
}

// The outer end p of a side that lies in the rock (the end drawn on under a face of rock and clipped
// there, at the plaster or at the section's edge): the covering gives way to the rock up to its end as
// it does anywhere else. From where it enters the rock (`entry` on the piece from its inward neighbour
// r, when that lies apart from both) it follows the rock surface out to p's offset, and p stands on the
// rock surface there; no point of it stays inside the rock. Where the rock surface stands vertically at
// p's offset (a step of the rock, or line 0 ending on a step's face or at the section's edge under the
// rock's own height, which the surface takes up where line 0 stops), the covering comes to it from
// inward and ends at the end of that vertical piece it meets first: the rest of the piece, down to a
// step's foot or up over line 0's end, lies beyond the covering's end. The points laid in take codes
// rising outward from r's, as a splice gives them; the end keeps its own. Where points of the covering
// in the rock between r and p are gone, the piece from r to p is a chord over them, no piece of the
// covering as laid; where the rock surface has a point between r and that chord's entry, the chord
// passes over it (over a cut face through rock it runs over line 0 itself), so it enters the rock
// nowhere the covering did: the rock surface comes in from r, as where a covering leaves the rock.
// (A piece as laid with such a point under it already holds its entry as a point, kept by the walk.)
// A steep face of the rock a few millimetres wide is read as such a vertical piece over the offsets it
// covers, so p anywhere within it would stand at the end met first, the face's top. Where line 0 has
// come down that face and left it before p's offset (the cut's bottom at the foot of a ground step
// laid as a face), that top stands above line 0 at p's offset, and the covering would end there over
// the surface it lies under. The end then stands on the rock surface as its pieces give it at p's
// offset (its lowest height there, on the face under line 0), as the rock lies under the covering's
// end; the points and pieces of line 0 at the offset tell how high line 0 stands there (ExtremeOver).
template <typename Entry>
void FollowRockToEnd(SfSectionLine* line, const SfSectionLine* rockLine, const SfXsLineProfile& rockTop,
                     const SfSectionLine* line0, LaidSide& laid, SfSectionPoint* p, int side, const Entry& entry) {
  SfSectionPoint* r = pSfSectPtStepIn(p, side);
  double reached = rockTop.ReachedAt(p->offset, side == kSfSideRight);
  if (!Defined(r) || !(reached > kSfDefinedAbove)) return;
  const double surfaceTop = ExtremeOver(line0, p->offset, true);
  const double onFace = ExtremeOver(rockLine, p->offset, false);
  if (!std::isnan(surfaceTop) && reached > surfaceTop + kSamePointTol) {
    if (!std::isnan(onFace) && onFace < reached) reached = onFace;
  }
  // Where no station of the rock surface reaches p's offset, the reading is its stretch's there, and
  // it never lies under every height the rock surface's pieces have at that offset. Beside a station
  // of two points within the tolerance of each other on a steep slope (the rock's face a millimetre
  // or two wide that line 0 crosses, its point on the face under line 0's end half a millimetre from
  // the crossing), the station stands at the crossing's offset, and the stretch from there to the
  // face's foot, shallower than the face, read a hair beyond that tolerance gives a height
  // centimetres under the face. The end then stands on the rock surface at its lowest there.
  const std::vector<SfXsLineProfile::Station>& stations = rockTop.Stations();
  const auto near = std::lower_bound(stations.begin(), stations.end(), p->offset - kCoincidentTol,
                                     [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
  const bool onStation = near != stations.end() && near->lo <= p->offset + kCoincidentTol;
  if (!onStation && !std::isnan(onFace) && reached < onFace - kSamePointTol) reached = onFace;
  auto outwardCode = [side](const SfSectionPoint* from) {
    const SfCode code = iSfSectPtGetCode(from);
    return side == kSfSideLeft ? 1 - code : code + 1;  // without the side's sign, as the splice takes it
  };
  SfSectionPoint* from = r;
  GeoPoint2d x;
  // Where r lies on the rock surface itself (within kSamePointTol), the rock surface spliced in from r
  // starts on the rock already: the chord from r to an entry with no point of the rock surface between
  // runs along that surface, and an entry found on it is a crossing of two all but parallel lines, which
  // single precision puts anywhere along them or nowhere, differently on mirrored sides.
  if (!pSfSectLineFindSegmentAt(rockLine, r->offset, r->height, kSamePointTol) && entry(r, p, &x)) {
    const GeoPoint2d pr = SfSectPtXY(r), pp = SfSectPtXY(p);
    if (dGeoDistance(&pr, &x) >= kSamePointTol && dGeoDistance(&pp, &x) >= kSamePointTol &&
        !boSfXsBuildLineHasPointIn(rockLine, SfXsOutwardSpan(side, r->offset, x.x, kSamePointTol))) {
      const SfCode code = outwardCode(r);
      if (SfSectionPoint* added = InsertInward(line, p, side, x, side == kSfSideLeft ? -code : code)) from = added;
    }
  }
  const SfCode endCode = iSfSectPtGetCode(p);
  const GeoPoint2d onRock{p->offset, reached};
  vSfSectPtSetXY(p, &onRock);
  const SfCode startCode = outwardCode(from);
  iSfXsBuildSpliceOutward(line, rockLine, from, p, side, startCode, 0);
  // p stands where the rock surface is reached from inward at its offset, the end of a vertical piece
  // there that the covering meets first. The rock surface's points spliced in at p's offset lie beyond
  // it along the piece: the splice leaves out the source point at the offset of the point outward of
  // `from`, which is p, and on a piece that is the end met first, taking the piece's far end (a step's
  // foot) instead. None of them stays.
  vSfXsBuildDeleteWhile(line, pSfSectPtStepIn(p, side), side, SfXsWalk::kInward, from, [p](const SfSectionPoint* q) {
    return Defined(q) && std::fabs(static_cast<double>(q->offset) - p->offset) <= kCoincidentTol;
  });
  KeepLaidOverValleys(line, laid, from, p, side, startCode);
  // The end keeps its code (lines that take a covering's end find it by that); a rock point spliced in
  // where it stands becomes the end.
  SfSectionPoint* last = pSfSectPtStepIn(p, side);
  if (last != from && Defined(last) && boSfSectPtEqual(last, p, kSamePointTol)) {
    vSfSectLineDeletePt(line, p);
    p = last;
  }
  vSfSectPtSetCode(p, endCode);
}

}  // namespace

int boSfXsBuildCodeIsMajor6or8(int code) {
  const int major = iSfCodeGetMajor(code);
  return major == 6 || major == 8 ? 1 : 0;
}

int boSfXsBuildIsVerticalEnd(const SfSectionPoint* point, int side) {
  if (!point) return 0;
  return dSfSectPtInnerWidth(point, side) <= kSfVerticalEndWidth && !pSfSectPtStepOut(point, side) ? 1 : 0;
}

int boSfXsBuildOffsetSegment(SfSectionPoint* a, SfSectionPoint* b, double distance, int side) {
  if (!Defined(a) || !Defined(b) || boSfSectPtEqual(a, b, kSameSegmentTol)) return 0;
  const SfCalcHostLinePtr host(LiLineCreate(0, 0, 0));
  if (!host || !LiLineAddP2d(host.get(), nullptr, SfSectPtXY(a)) || !LiLineAddP2d(host.get(), nullptr, SfSectPtXY(b))) return 0;
  if (!boLiLineParallel(host.get(), side == kSfSideLeft ? -distance : distance)) return 0;
  const GrElm* first = LiElmGetFirst(host.get());
  const GrElm* second = LiElmGetNext(first);
  const GeoPoint2d* pa = first ? pLiElmGetP2d(host.get(), first) : nullptr;
  const GeoPoint2d* pb = second ? pLiElmGetP2d(host.get(), second) : nullptr;
  if (!pa || !pb) return 0;
  vSfSectPtSetXY(a, pa);
  vSfSectPtSetXY(b, pb);
  return 1;
}

void vSfXsBuildJoinInnerEnd(SfSectionLine* line, int side, const SfSectionPoint* outer, SfSectionPoint* inner,
                            const SfSectionPoint* a, const SfSectionPoint* b, bool allowCross) {
  if (!line || !Defined(outer) || !Defined(inner) || !Defined(a) || !Defined(b)) return;
  const GeoPoint2d pa = SfSectPtXY(a), pb = SfSectPtXY(b), pOuter = SfSectPtXY(outer), pInner = SfSectPtXY(inner);
  // Line 0's segment b-a drawn on far outward beyond a. A piece of line 0 shorter than kDirectionBase
  // (the end of a rock bench a millimetre beyond a rock vertex) has no direction worth the name in
  // single precision: rounding its ends at some height turns it by a tenth, so the direction is taken
  // from the nearest point inward of a at least that far from it, short of a bend of line 0.
  const GeoPoint2d pd = DirectionBase(a, b, side, true);
  GeoPoint2d far = pa;
  vGeoPoint2dMovePolar(&far, kJoinRay, dGeoBearing(&pd, &pa));
  // Where that slope crosses the covering's face drawn from `from` to the outer point. A crossing at
  // the outer point itself (coincident within 0.0005) is a touch: the face lies on one side of the
  // slope and is not cut, however the rounding of its points places the touch.
  GeoPoint2d x;
  auto crossesFace = [&](const GeoPoint2d& from) {
    return allowCross && iGeoSegmentsIntersect(&pb, &far, &from, &pOuter, &x) == 1 &&
           !(std::fabs(x.x - pOuter.x) < kCoincidentTol && std::fabs(x.y - pOuter.y) < kCoincidentTol);
  };
  if (crossesFace(pInner)) {
    vSfSectPtSetXY(inner, &x);
    InsertCopyInward(line, inner, side, a);
    return;
  }
  // The covering drawn on far inward beyond its inner end. Where it meets line 0's own piece from b
  // to a, short of a by more than kCoincidentTol (a face below a steeper than the covered one, such
  // as a rock cut under a soil slope), the covering already meets line 0 at a: it is joined to a
  // alone. Through the crossing it would run from a back down that face and out again, a fold, and
  // over a rock face it would leave its next point inside the rock below a's rock slope top.
  // Its direction is taken as line 0's is: a covering face only millimetres long (its top and bottom
  // heights a hair apart) turns by a tenth as single precision rounds its ends, so the direction is
  // taken from the first point outward of outer at least kDirectionBase from inner.
  GeoPoint2d pOut = pOuter;
  for (const SfSectionPoint* q = pSfSectPtStepOut(outer, side);
       Defined(q) && dGeoDistance(&pInner, &pOut) < kDirectionBase; q = pSfSectPtStepOut(q, side))
    pOut = SfSectPtXY(q);
  // A covering whose inner and outer ends lie within kCoincidentTol (a face clipped on the ground right
  // beside its start) has no direction: the bearing of two such points is no direction of the face, and
  // read as one it points inward on one side and outward on the other. It is joined to a alone.
  if (dGeoDistance(&pInner, &pOut) < kCoincidentTol) {
    InsertCopyInward(line, inner, side, a);
    return;
  }
  GeoPoint2d farIn = pInner;
  vGeoPoint2dMovePolar(&farIn, kJoinRay, dGeoBearing(&pOut, &pInner));
  // Both are drawn on from pieces a few metres long at most, and where they meet at all they meet near
  // them: within the length of line 0's piece, the covering's face and the step between them, from
  // a. Lines nearly parallel (line 0 coming back over itself, a covering laid along its own piece)
  // cross kilometres off, on either side as rounding turns them; such a crossing joins nothing, and the
  // covering is joined to a alone.
  const double reach = dGeoDistance(&pa, &pd) + dGeoDistance(&pInner, &pOuter) + dGeoDistance(&pa, &pInner);
  if (crossesFace(farIn) && dGeoDistance(&pb, &x) >= dGeoDistance(&pb, &pa) - kCoincidentTol &&
      dGeoDistance(&pa, &x) <= reach) {
    if (SfSectionPoint* added = InsertInward(line, inner, side, x, StepCode(inner, side, -1)))
      InsertCopyInward(line, added, side, a);
    return;
  }
  InsertCopyInward(line, inner, side, a);
}

bool boSfXsBuildErosionAt(const SfSection* section, const SfDb* db, int side) {
  const SfDesign* design = section && db ? pSfDbGetDesign(db) : nullptr;
  const SfErosion* erosion = design ? pSfDesignGetErosion(design) : nullptr;
  return erosion && erosion->FindPackageAt(section->chainage, side);
}

void vSfXsBuildErosionOuterEnd(SfSectionLine* line, int side, const SfSectionPoint* outer,
                               const SfSectionPoint* inner, const SfSectionLine* line0, const SfSectionLine* line9,
                               const GrPolygon* polygon99) {
  if (!line || !Defined(outer) || !Defined(inner)) return;
  ExtendErosionEnd(line, side, outer, SfSectPtXY(inner), SfSectPtXY(outer), line0, line9, polygon99);
}

void vSfXsBuildRemoveFolds(SfSectionLine* line) {
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  SfSectionPoint* q = p ? pSfSectPtGetNext(p) : nullptr;
  for (; q; p = q, q = pSfSectPtGetNext(q)) {
    const bool takeCode = iSfCodeGetSideOrBoth(iSfSectPtGetCode(q)) == kSfSideRight;
    if (p->offset > q->offset && Defined(p) && Defined(q)) {
      SfSectionPoint* pl = pSfSectPtGetPrev(p);
      const SfSectionPoint* qr = pSfSectPtGetNext(q);
      if (Defined(pl) && Defined(qr)) {
        const GeoPoint2d a0 = SfSectPtXY(pl), a1 = SfSectPtXY(p), b0 = SfSectPtXY(q), b1 = SfSectPtXY(qr);
        GeoPoint2d x;
        if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) {
          if (takeCode) vSfSectPtSetCode(q, iSfSectPtGetCode(p));
          vSfSectLineDeletePt(line, p);
          vSfSectPtSetXY(q, &x);
          // The crossing is a new neighbour of both pl and qr, and may double either. The walk goes
          // on from pl, so that both are met: going on from the crossing alone would meet only the
          // one to the right of it, the outer one on the right side and the inner one on the left.
          q = pl;
          continue;
        }
      }
    }
    if (boSfSectPtEqual(p, q, kSamePointTol)) {
      // Of doubled points the outer one stays, with the inner one's code, on either side alike: on the
      // left the outer one comes first, so there the second one goes.
      if (!takeCode && iSfCodeGetSideOrBoth(iSfSectPtGetCode(p)) == kSfSideLeft) {
        vSfSectPtSetCode(p, iSfSectPtGetCode(q));
        vSfSectLineDeletePt(line, q);
        q = p;
        continue;
      }
      if (takeCode) vSfSectPtSetCode(q, iSfSectPtGetCode(p));
      SfSectionPoint* pl = pSfSectPtGetPrev(p);
      vSfSectLineDeletePt(line, p);
      // The outer one, kept, is tried against its new inner neighbour too, as on the left the kept
      // point is against the next one: a point a hair inward of a pair doubled on the right would
      // stay there and go on the left.
      if (pl) {
        q = pl;
        continue;
      }
    }
  }
}

namespace {

// The rock a covering gives way to, and what the walk along a side asks of it: the rock polygon, its
// surface the cut leaves (rockLine: the region's outline capped by line 0) and line 0's profile.
class RockRegion {
 public:
  RockRegion(const GrPolygon* rock, const SfSectionLine* rockLine, const SfXsLineProfile& rockTop,
             const SfSectionLine* line0)
      : rock_(rock), rockLine_(rockLine), rockTop_(rockTop), surface_(line0, kCoincidentTol) {}

  // Whether the point stands on a steep face of the rock's top (calc/steepface.h): its offset within
  // the face's (kOnPieceTol) and its height from the face's lower end up to its top. Such a point is
  // read as on a vertical step, on the rock's outline and so in the rock polygon: raised by kRockRaise,
  // a point of a face a few millimetres wide moves off it by less than single precision rounds its
  // offset, and the polygon's own test holds a point that near its outline as on it by a margin that
  // grows with the coordinates, so the point would read in rock at one height and out of it at another.
  bool OnRockFace(const GeoPoint2d& at) const {
    const std::vector<SfXsLineProfile::Station>& stations = rockTop_.Stations();
    for (auto st = std::lower_bound(stations.begin(), stations.end(), at.x - kOnPieceTol,
                                    [](const SfXsLineProfile::Station& s, double v) { return s.hi < v; });
         st != stations.end() && st->lo <= at.x + kOnPieceTol; ++st)
      if (st->face && at.y >= std::min(st->in, st->out) && at.y <= st->top) return true;
    return false;
  }

  // In rock: in the rock region (or on a steep face of its top) and under line 0, both tested with the
  // point raised by kRockRaise.
  bool InRockAt(const GeoPoint2d& at) const {
    const GeoPoint2d raised{at.x, at.y + kRockRaise};
    if (!OnRockFace(raised) && !boSfXsBuildInPolygon(rock_, raised)) return false;
    const double top = surface_.TopAt(at.x);
    return !(top > kSfDefinedAbove) || at.y + kRockRaise < top;
  }
  bool InRock(const SfSectionPoint* p) const { return InRockAt(SfSectPtXY(p)); }

  // Whether the point, in rock as InRockAt reads it, stands on a face of the rock rising outward at
  // its offset (a wall or a step up of the rock, the rock beyond the face alone): moved kRockRaise
  // inward as well as up, it lies out of the rock polygon. The polygon test holds a point on the
  // outline as inside, and raising a point does not take it off a vertical face: a side cut on the
  // vertical through line 0's end where a wall of the rock rises from that offset ends on the wall's
  // face, in rock where line 0's end falls on the wall's offset and out of it where rounding puts the
  // end a fraction of a millimetre inward (at another height, or the section built again). Moved
  // inward, it reads alike either way.
  bool OnRisingFace(const SfSectionPoint* p, int side) const {
    const double inward = side == kSfSideLeft ? kRockRaise : -kRockRaise;
    return !boSfXsBuildInPolygon(rock_, GeoPoint2d{p->offset + inward, p->height + kRockRaise});
  }

  // The crossing of the segment from a to b with the rock surface nearest a, of those at least `from`
  // away from a; false where there is none. A point of the rock surface lying on the segment is such a
  // crossing too, whichever way the rock line runs through it: a piece crosses at its start and not at
  // its end, and a piece parallel to the segment nowhere, so where a vertical piece of the rock stands
  // on a vertical segment of the covering (an end step laid on the face of a step of the rock), its end
  // at the rock's top would be found as the start of the piece after it on one side and missed on the
  // other, where the rock line runs the other way.
  bool NearestCrossing(const GeoPoint2d& a, const GeoPoint2d& b, double from, GeoPoint2d* at) const {
    SfXsNearestCrossing nearest(a, b, a, [from](const GeoPoint2d&, double distance) { return distance >= from; });
    nearest.OfferLine(rockLine_);
    for (const SfSectionPoint* v = pSfSectLineGetFirstPt(rockLine_); v; v = pSfSectPtGetNext(v))
      if (Defined(v)) nearest.OfferPoint(SfSectPtXY(v), kOnPieceTol);
    if (nearest.Found()) *at = nearest.At();
    return nearest.Found();
  }

  // Where the segment from q to p, q out of rock and p in it, last enters the rock: its crossing with
  // the rock surface nearest q. The rock's highest stretch is as real a boundary as any (at a cut's
  // top the covering leaves the rock there).
  bool Entry(const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) const {
    return NearestCrossing(SfSectPtXY(q), SfSectPtXY(p), 0.0, at);
  }

  // Whether the rock surface has a point outward of a and inward of the point at, both by more than
  // kSamePointTol (offsets counted outward on the side, so that both sides read alike).
  bool RockPointBetween(const SfSectionPoint* a, const GeoPoint2d& at, int side) const {
    return boSfXsBuildLineHasPointIn(rockLine_, SfXsOutwardSpan(side, a->offset, at.x, kSamePointTol));
  }

  // Whether the point lies on the rock surface (within kSamePointTol).
  bool OnSurface(const SfSectionPoint* p) const {
    return pSfSectLineFindSegmentAt(rockLine_, p->offset, p->height, kSamePointTol) != nullptr;
  }

  // Where the segment from p, in rock, to q, out of it, leaves the rock; false where it leaves it at q
  // itself. That is its crossing with the rock surface nearest q, unless q lies on the rock surface
  // (within kSamePointTol): the crossing at q is then a touch that single precision puts a hair inside
  // or outside the segment as the heights round, so it is found at one height and missed at another,
  // and a crossing far inward of q (the flank of a valley of the rock under the piece) taken in its
  // place would leave the piece between them inside the rock. There the stretch of the piece from q to
  // its next crossing (or to p) decides, tested at its middle: in rock, the covering leaves the rock at
  // q; out of rock, at that next crossing, the touch at q being no exit.
  bool Leaving(const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) const {
    if (!OnSurface(q)) return Entry(q, p, at);
    const GeoPoint2d a = SfSectPtXY(q), b = SfSectPtXY(p);
    GeoPoint2d next = b;
    const bool found = NearestCrossing(a, b, kSamePointTol, &next);
    if (InRockAt(GeoPoint2d{(a.x + next.x) / 2.0, (a.y + next.y) / 2.0})) return false;
    if (found) {
      *at = next;
      return true;
    }
    return Entry(q, p, at);
  }

  // A point of the side in rock; the side's outer end not where it stands on a face of the rock rising
  // outward (OnRisingFace): it ends on the rock's surface there, against the rock beyond it. Read in
  // rock, it would be taken down to the rock reached from inward at its offset, the face's foot, and
  // the covering would follow the rock there from where its piece meets the face, down under ground
  // the covering lies over (a valley of the rock under its last piece) or metres down the face.
  bool InRockOnSide(SfSectionPoint* p, int side) const {
    if (!InRock(p)) return false;
    return NextDefined(pSfSectPtStepOut(p, side), side) || !OnRisingFace(p, side);
  }

  // The point itself or the first defined point outward of it on the side; null when none.
  static SfSectionPoint* NextDefined(SfSectionPoint* p, int side) {
    while (p && !boSfSectPtIsDefined(p)) p = pSfSectPtStepOut(p, side);
    return p;
  }

 private:
  const GrPolygon* rock_;
  const SfSectionLine* rockLine_;
  const SfXsLineProfile& rockTop_;  // the rock's top read with its faces, owned by the caller
  SfXsLineProfile surface_;
};

// Where the covering enters the rock on its piece from p (out of rock) to q (in rock) and the rock
// surface has a point between p and that crossing, that point lies under the piece, in ground the
// covering does not reach: the rock surface, spliced in later from p, would drop from p straight onto
// it (onto the bottom of a valley of the rock) and come back up the rock's flank, a notch the
// covering's own piece never had. The crossing is kept as a point of the covering, on the rock surface,
// and the rock surface comes in from there. It is taken on the piece as it was laid, before the points
// in rock beyond q go as the covering leaves the rock. Without such a point the piece from p to the
// first rock point spliced in stays above the rock, and nothing is added. Nor where p lies on the rock
// surface itself (within kSamePointTol): whether it reads as in the rock or just out of it is then a
// matter of rounding, and the rock surface spliced in from p starts on the rock already, with nothing
// under the piece to drop onto.
void KeepEntryOverRockPoint(SfSectionLine* line, const RockRegion& rock, SfSectionPoint* p, SfSectionPoint* q,
                            int side) {
  if (rock.OnSurface(p)) return;
  GeoPoint2d enters;
  const GeoPoint2d pp = SfSectPtXY(p), pq = SfSectPtXY(q);
  if (rock.Entry(p, q, &enters) && rock.RockPointBetween(p, enters, side) &&
      dGeoDistance(&pp, &enters) >= kSamePointTol && dGeoDistance(&pq, &enters) >= kSamePointTol) {
    // The next code outward of p's, as the splice numbers the points it brings in.
    const SfCode pCode = iSfSectPtGetCode(p);
    InsertInward(line, q, side, enters, side == kSfSideLeft ? pCode - 1 : pCode + 1);
  }
}

// The covering leaves the rock on its piece from p (in rock) to q (out of it): p moves up to where the
// covering leaves the rock, and the rock surface is spliced in from p's inner neighbour up to it. Where
// it leaves it at q itself (q lies on the rock surface and the piece inward of it in rock), p takes q's
// place, and goes once the rock surface is spliced in up to it: no point of the covering stays inside
// the rock. So does p where its crossing lies at q, or at a point of the rock surface, which the splice
// brings in: a crossing a hair beside either would keep a doubled point or not as rounding places the
// crossing.
void LeaveRock(SfSectionLine* line, const RockRegion& rock, const SfSectionLine* rockLine, const RockSteps& steps,
               LaidSide& laidSide, SfSectionPoint* p, SfSectionPoint* q, int side) {
  SfSectionPoint* r = pSfSectPtStepIn(p, side);
  if (!Defined(r)) return;
  GeoPoint2d x;
  if (rock.Leaving(q, p, &x)) vSfSectPtSetXY(p, &x);
  else vSfSectPtCopyXY(p, q);
  const SfCode rCode = iSfSectPtGetCode(r);
  const SfCode startCode = side == kSfSideLeft ? 1 - rCode : rCode + 1;
  iSfXsBuildSpliceOutward(line, rockLine, r, p, side, startCode, 0);
  FollowSteps(line, steps, laidSide, r, p, side, startCode);
  KeepLaidOverValleys(line, laidSide, r, p, side, startCode);
  SfSectionPoint* last = pSfSectPtStepIn(p, side);
  if (boSfSectPtEqual(p, q, kSamePointTol)) {
    // p stood at q: so may the rock surface's last point spliced in (q on the rock line's own
    // point), which goes with it. q stays, with its code.
    if (last != r && Defined(last) && boSfSectPtEqual(last, q, kSamePointTol)) vSfSectLineDeletePt(line, last);
    vSfSectLineDeletePt(line, p);
  } else if (last != r && Defined(last) && boSfSectPtEqual(last, p, kSamePointTol)) {
    vSfSectLineDeletePt(line, p);
  }
}

}  // namespace

void vSfXsBuildFollowRockRegion(SfSectionLine* line, const GrPolygonSet* regions, const SfSectionLine* line0) {
  const GrPolygon* rockPolygon = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  const SfCalcSectLinePtr outline(rockPolygon && line0 ? SfXsBuildRegionLine(regions, kSfRegionRock) : nullptr);
  const SfCalcSectLinePtr rockLine(outline ? SfXsBuildLowerEnvelope(outline.get(), line0, kCoincidentTol) : nullptr);
  if (!line || !rockLine) return;
  // Read with the faces of the rock's outline and of line 0: a narrow end of the rock's slope cut off
  // by line 0 is no step.
  const SfXsLineProfile rockTop(rockLine.get(), outline.get(), line0, kCoincidentTol);
  const RockRegion rock(rockPolygon, rockLine.get(), rockTop, line0);
  auto entry = [&rock](const SfSectionPoint* q, const SfSectionPoint* p, GeoPoint2d* at) {
    return rock.Entry(q, p, at);
  };
  // The vertical pieces of the rock surface, which the splice does not read as a covering meets them.
  const RockSteps steps(rockLine.get());
  // Each side is walked to its outer end: a covering may leave the rock and dip into it again further
  // out (a wave of the rock under a long cut, a bump of the ground), or start on line 0 over a piece
  // out of rock before it enters the rock.
  // The covering as laid, each side taken before either gives way to the rock.
  LaidSide laid[2] = {LaidSide(line, kSfSideLeft), LaidSide(line, kSfSideRight)};
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    LaidSide& laidSide = laid[side == kSfSideLeft ? 0 : 1];
    SfSectionPoint* p = RockRegion::NextDefined(pSfSectLineGetFirstPtOnSide(line, side), side);
    bool pIn = p && rock.InRockOnSide(p, side);
    while (p) {
      SfSectionPoint* q = RockRegion::NextDefined(pSfSectPtStepOut(p, side), side);
      if (!q) break;
      const bool qIn = rock.InRockOnSide(q, side);
      if (!pIn && qIn) KeepEntryOverRockPoint(line, rock, p, q, side);
      if (pIn && !qIn) {
        LeaveRock(line, rock, rockLine.get(), steps, laidSide, p, q, side);
      } else if (pIn && qIn && !rock.OnSurface(p) && Defined(pSfSectPtStepIn(p, side))) {
        // A point inside the rock between two others in it goes. The side's innermost point stays: it
        // is where the covering meets line 0 (on the rock's face where line 0 runs down one), and the
        // piece that leaves the rock further out splices the rock surface in from it; without it that
        // piece would have no inner point to splice from and its inner end would stay inside the rock.
        vSfSectLineDeletePt(line, p);
      }
      p = q;
      pIn = qIn;
    }
    if (p && pIn) FollowRockToEnd(line, rockLine.get(), rockTop, line0, laidSide, p, side, entry);
  }
}

void vSfXsBuildSoilCutPlasters(SfSection* section, SfDb* db, const GrPolygonSet* regions) {
  if (!section || !db) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  const GrPolygon* polygon99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfSoilCutPlaster* entry =
      design ? pSfSoilCutPlasterFindAt(pSfDesignGetSoilCutPlasters(design), section->chainage) : nullptr;
  const bool build = line0 && polygon99 && entry && boSfDesignTestBuildSetting(design, kSfBuildSoilCutPlasters);
  SfSectionLine* line9 = FreshLine(section, db, kSfSoilCutPlasterLine, build);
  if (!line9) return;
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    double thickness = 0.0;
    const bool drawnOut = BuildPlasterSide(section, db, line9, line0, entry, polygon99, side, &thickness);
    EndAtLine0sEnd(line9, side, line0, polygon99, rock, drawnOut, thickness, nullptr);
  }
  FinishCovering(section, line9, line0, regions, true);
}

void vSfXsBuildErosionProtection(SfSection* section, SfDb* db, const GrPolygonSet* regions) {
  if (!section || !db) return;
  const double centreHeight =
      dSfVerLineHeightOrLine(pSfDbGetCentreVerLine(db), pSfDbGetCentreLine(db), section->chainage);
  const int theo = iSfDbGetCalcTheo(db);
  const SfSectionLine* line0 = pSfSectFindLine(section, lSfLayerIdMake(theo, 0));
  const GrPolygon* polygon99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfDesign* design = pSfDbGetDesign(db);
  const SfErosion* erosion = design ? pSfDesignGetErosion(design) : nullptr;
  const bool build = line0 && polygon99 && centreHeight > kSfDefinedAbove && erosion;
  SfSectionLine* line14 = FreshLine(section, db, kSfErosionLine, build);
  if (!line14) return;
  const SfSectionLine* line9 = pSfSectFindLine(section, lSfLayerIdMake(theo, kSfSoilCutPlasterLine));
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) {
    if (side == kSfSideRight) AppendGap(line14);
    double thickness = 0.0;
    const bool drawnOut = BuildErosionSide(line14, line0, line9, polygon99,
                                           erosion->FindPackageAt(section->chainage, side), centreHeight, side,
                                           &thickness);
    EndAtLine0sEnd(line14, side, line0, polygon99, rock, drawnOut, thickness, line9);
  }
  FinishCovering(section, line14, line0, regions, false);
}
