#include "calc/coveringends.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/coveringtools.h"
#include "calc/gradedlayers.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/steepface.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"

using namespace sfcovering;

namespace {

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

// The offset, from the stretch's first point (on the vertical through line 0's end) outward to `limit`
// or to the stretch's end where that comes first, beyond which the rock region's top stands nowhere
// more than kRockRaise above the stretch: where the stretch comes out of the rock for good within
// that span, the outermost point the covering, giving way to the rock, follows it to; the stretch's
// first point where the rock stands over it nowhere in the span. Both are straight between the top's
// stations and the stretch's points, so each piece between two of those offsets is read at its ends,
// the rock's top by the height it leaves the inner one with and reaches the outer one with (a vertical
// piece or a steep face read by its side toward the piece); the walk goes inward from the span's outer
// end and stops at the first piece that holds rock over the stretch, at its outer end or where the two
// cross on it. One pass over the stations and the stretch's few points.
double OutOfRockAlong(const SfXsLineProfile& rockTop, const std::vector<GeoPoint2d>& stretch, double limit, int side) {
  const SfXsOutward out(side);
  const double first = stretch.front().x;
  const double last = out.Inward(stretch.back().x, limit) ? stretch.back().x : limit;
  if (!out.Outward(last, first)) return first;
  const SfXsOutwardSpan span(side, first, last, 0.0);
  std::vector<double> at = {first, last};
  for (const GeoPoint2d& q : stretch)
    if (span.Holds(q.x)) at.push_back(q.x);
  for (const SfXsLineProfile::Station& st : rockTop.Stations())
    for (const double x : {st.lo, st.hi})
      if (span.Holds(x)) at.push_back(x);
  std::sort(at.begin(), at.end(), [&out](double a, double b) { return out.Out(a) < out.Out(b); });
  // How far the rock stands over the stretch at x, the rock read as it leaves x outward (leaving) or
  // as it reaches x from inward; -inf where either has no height there.
  auto over = [&](double x, bool leaving) {
    const double rock = rockTop.ReachedAt(x, leaving == (side == kSfSideLeft));
    const double y = LowestOver(stretch, x);
    return rock > kSfDefinedAbove && !std::isnan(y) ? rock - y : -std::numeric_limits<double>::infinity();
  };
  for (size_t k = at.size() - 1; k > 0; --k) {
    const double a = at[k - 1], b = at[k];
    const double da = over(a, true), db = over(b, false);
    if (db > kRockRaise) return b;
    if (da > kRockRaise) return a + (b - a) * ((da - kRockRaise) / (da - db));
  }
  return first;
}

// Whether the rock over a drawn-out stretch beyond line 0's end (its first point on the vertical
// through that end) only falls away from under line 0's end and lets the stretch out within `reach`
// (the covering's thickness) of that vertical: the rock region's top at the vertical stands no higher
// than line 0's end, falls as a slope from the vertical to where the stretch comes out of it for good
// within `reach` beyond it (OutOfRockAlong, RockFallsAsSlope: a step of the rock farther out lies
// under the stretch, in the soil it closes on the ground through, and the covering never follows it),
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
  if (!RockFallsAsSlope(rockTop, cross.x, OutOfRockAlong(rockTop, stretch, from, side))) return false;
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

// Whether the point, inward of line 0's end (or on its vertical), stands more than kSamePointTol above
// every piece of line 0 over its offset: in what the cut takes away.
bool OverLine0(const SfSectionPoint* p, const SfSectionLine* line0, const SfSectionPoint* end, int side) {
  if (!Defined(end) || SfXsOutward(side).Outward(p->offset, end->offset, kCoincidentTol)) return false;
  const double top = ExtremeOver(line0, p->offset, true);
  return !std::isnan(top) && p->height > top + kSamePointTol;
}

}  // namespace

namespace sfcovering {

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

// The last point p2 of a plaster side: drawn 100.0 further out in the direction from `from` to `to`
// (its segment's, or line 0's over at least kDirectionBase for a shorter piece) and back onto the
// ground body, else put on line 0's outer end where that lies outward of p2's inner neighbour p1; a
// vertical end step instead is kept out of the air (below) and loses the point inside it when that
// point alone stands behind a gap. An end drawn out that meets the ground body over line 0, inward of
// its end (OverLine0), meets the ground the cut takes away: drawn in line 0's direction over a tenth,
// steeper than a short last piece that climbs less steeply to the top of a step of the ground, the ray
// reaches the surface above that piece. It is not kept, and p2 goes on line 0's outer end as where the
// ray meets nothing.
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
      const SfSectionPoint* end = pSfSectLineGetOuterPt(line0, side);
      if (boSfXsBuildPtMoveToPolygon(polygon99, p2, side, nullptr, 0, 0) && !OverLine0(p2, line0, end, side)) {
        *drawnOut = true;
        // The ground body is the ground before the cut. Where line 0 lies under its outline over the
        // end's way (a topsoil removal's slope beyond a wall's top), the end drawn out leaves the body
        // the cut leaves through line 0 first, and ends there: beyond, it would stand above line 0.
        const GeoPoint2d from2 = SfSectPtXY(in), to2 = SfSectPtXY(p2);
        GeoPoint2d leaves;
        if (boSfXsBuildStretchLeavesLine(&from2, &to2, line0, kSamePointTol, &leaves)) vSfSectPtSetXY(p2, &leaves);
        return false;
      }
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
  } else if (const SfSectionPoint* end = pSfSectLineGetOuterPt(line0, side);
             !Defined(end) || !SfXsOutward(side).Inward(p2->offset, end->offset, kCoincidentTol)) {
    // Only a step beyond line 0's end climbs: inward of it (the pair of a piece of line 0 a millimetre
    // long, no wider than such a step) line 0 stands over the step's top, which lies the thickness
    // under it, and the ground's surface over it (a face of the ground the piece stands out over) lies
    // above line 0.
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

}  // namespace sfcovering

int boSfXsBuildIsVerticalEnd(const SfSectionPoint* point, int side) {
  if (!point) return 0;
  return dSfSectPtInnerWidth(point, side) <= kSfVerticalEndWidth && !pSfSectPtStepOut(point, side) ? 1 : 0;
}

void vSfXsBuildErosionOuterEnd(SfSectionLine* line, int side, const SfSectionPoint* outer,
                               const SfSectionPoint* inner, const SfSectionLine* line0, const SfSectionLine* line9,
                               const GrPolygon* polygon99) {
  if (!line || !Defined(outer) || !Defined(inner)) return;
  ExtendErosionEnd(line, side, outer, SfSectPtXY(inner), SfSectPtXY(outer), line0, line9, polygon99);
}
