#include "calc/plasterpairs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/coveringends.h"
#include "calc/coveringtools.h"
#include "calc/erosionface.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/steepface.h"
#include "design/rangetables.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

using namespace sfcovering;

namespace {

constexpr double kJoinRay = 1000000.0;  // length of the rays that join a covering to line 0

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

// Whether line 0 runs straight on from its piece c-o (shorter than kDirectionBase) outward of o, to
// *ahead, the first point outward of o at least kDirectionBase from c: every point from o up to it
// within kCoincidentTol of the chord from c to it. False where line 0 ends short of that length.
bool RunsStraightOnOutward(const SfSectionPoint* c, const SfSectionPoint* o, int side, GeoPoint2d* ahead) {
  const GeoPoint2d pc = SfSectPtXY(c);
  const SfSectionPoint* q = pSfSectPtStepOut(o, side);
  for (; Defined(q); q = pSfSectPtStepOut(q, side)) {
    const GeoPoint2d pq = SfSectPtXY(q);
    if (dGeoDistance(&pc, &pq) >= kDirectionBase) break;
  }
  if (!Defined(q)) return false;
  *ahead = SfSectPtXY(q);
  for (const SfSectionPoint* s = o; s != q; s = pSfSectPtStepOut(s, side))
    if (dGeoSegmentDistSq(pc.x, pc.y, ahead->x, ahead->y, s->offset, s->height) > kCoincidentTol * kCoincidentTol)
      return false;
  return true;
}

// The pair p1, p2 laid t under line 0's piece from c to o. A piece shorter than kDirectionBase (a cut
// face that reaches the ground a few millimetres beyond the slope top) has no direction worth the name
// in single precision: the rounding of its ends at some height turns it by a hundredth and more. Its
// pair is moved square to the direction line 0 takes toward o over at least that length (from
// DirectionBase), and *dirFrom to *dirTo is the direction the plaster goes on in: that one, or the
// pair's own for a longer piece. That holds while the short piece goes on the way line 0 comes to c
// (over at least kDirectionBase too). Where c is the bottom of a V (line 0 comes down to c from its
// neighbour inward, a crest a few centimetres off, and climbs from it to o), the base is never taken
// across a bend of line 0: beyond the crest the chord falls across the V and is neither piece's
// direction, and square under it the pair would lie under the V's far flank, deeper than the
// thickness under its own piece. The base then stops at c, and the short piece, longer than
// kBendTol, is covered square to itself. Where line 0 turns back at c by more than a right angle
// (coming down the steep face of a V of the ground to c and climbing from it to o), the direction over
// the corner is neither piece's: square to it the pair lay inward of c, under the face before c or
// over it in the air, and not under its piece. Such a piece is covered square to itself, as a longer
// one is. So is one where line 0 comes down to c falling outward, from a point it turns at by less than that
// (the top of a step of the ground inward of c, the short piece climbing from c): the direction over
// the corner falls outward, and square under it p1 lies inward of c, under the face before c or,
// beyond the step, in the air over line 0; the plaster would go from c back inward to it and out
// again, a fold. A p1 within kCoincidentTol of c's offset (a direction over the corner all but level,
// as rounding turns it) is no fold. Where the short piece bends off the way line 0 comes to c (c lies
// farther than kCoincidentTol off the chord from the base to o) and line 0 runs straight on beyond o
// (RunsStraightOnOutward), the piece is the first stretch of that longer run, split a centimetre beyond
// c (the rock's top on a slope climbing to the ground): its pair is moved square to the run, from c to
// the run's point ahead, and the plaster goes on in that direction. Square to the steep face coming up
// to c, the pair would lie beyond the start of the next pair and above the layer under the run, and the
// plaster would go out to it and back, a fold reaching beyond line 0's end over the ground.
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
  const SfSectionPoint* in = pSfSectPtStepIn(c, side);
  const bool bottomOfV = Defined(in) && in->height > c->height && o->height > c->height;
  GeoPoint2d base = DirectionBase(o, c, side, bottomOfV);
  GeoPoint2d to = po;
  GeoPoint2d ahead;
  if (RunsStraightOnOutward(c, o, side, &ahead) &&
      dGeoSegmentDistSq(base.x, base.y, po.x, po.y, pc.x, pc.y) > kCoincidentTol * kCoincidentTol) {
    base = pc;
    to = ahead;
  }
  GeoPoint2d move;
  if (boSfSectPtEqual(p1, p2, kSameSegmentTol) || !SquareMove(base, to, t, side, &move)) return false;
  if ((side == kSfSideLeft ? -move.x : move.x) < -kCoincidentTol) return squareToItself();
  vSfSectPtMove(p1, move.x, move.y);
  vSfSectPtMove(p2, move.x, move.y);
  *dirFrom = base;
  *dirTo = to;
  return true;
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

// The first pair p1-p2 of a side, laid under line 0's piece from the slope top c outward. Where line 0
// forms a ridge at c sharper than a right angle (it falls away inward of c and, more steeply, outward
// of it), the pair laid square under the outer piece lies mostly inward of c, and p1 stands over line
// 0's piece inward of c, in the air: the step from c down to p1 passes over line 0, and the face comes
// back under it only where it crosses that piece. Cut there, the plaster would run from c back down
// line 0 and out again, a fold that line 1 (which turns onto the plaster at its copy of c) would take
// over. The plaster covers what lies outward of the slope top: its first face is cut at the vertical
// through c, p1 moving along the face to c's offset, under c; the step from c down to it stays in the
// ground under the ridge. That cut is made only on a side without a protection to meet (`protection`
// false): with one, the join to line 0 (crossings allowed) puts p1 where line 0's piece inward of c,
// drawn on, crosses the face. Where the outer piece falls so steeply and is so short (line 0's last
// piece, down the few centimetres or millimetres from the top of a face to its end on the ground's
// face) that its pair lies wholly inward of c, the face never reaches c's offset: the layer under the
// piece is cut at the vertical through c all the same, where the square from o (the piece's outer
// end) to p2 crosses it. p1 moves there, under c, and p2 back onto o: the plaster goes from c down
// under it and out along that square to line 0's end, and the end is drawn from there as at any end.
// That pair is cut so with a protection to meet too: neither it nor its square from o reaches line 0's
// piece inward of c, so the join finds no crossing with it, and left as laid the plaster would end in
// the air over that piece (line 1, turning onto the plaster at its copy of c, would fold back inward
// over line 0 with it). Left as laid: a p1 on or under line 0, a crossing not under c, and a pair
// wholly inward of c under any piece but line 0's last one falling outward (its square from o then
// crosses nothing the plaster ends on).
void CutFirstFaceUnderRidge(SfSectionPoint* p1, SfSectionPoint* p2, const SfSectionPoint* c, const SfSectionPoint* o,
                            int side, bool protection) {
  const double line0At = HeightInwardOf(c, p1->offset, side);
  if (std::isnan(line0At) || !(p1->height > line0At + kCoincidentTol)) return;
  const SfXsOutwardSpan across(side, p1->offset, p2->offset, kCoincidentTol);
  if (across.Holds(c->offset)) {
    if (protection) return;
    const double f = (static_cast<double>(c->offset) - p1->offset) / (static_cast<double>(p2->offset) - p1->offset);
    const GeoPoint2d under{c->offset, p1->height + (static_cast<double>(p2->height) - p1->height) * f};
    if (!(under.y < c->height - kCoincidentTol)) return;
    vSfSectPtSetXY(p1, &under);
    return;
  }
  const SfXsOutward out(side);
  if (Defined(pSfSectPtStepOut(o, side)) || !(o->height < c->height) ||
      !out.Outward(o->offset, c->offset, kCoincidentTol) || !out.Inward(p2->offset, c->offset, kCoincidentTol) ||
      !out.Inward(p1->offset, c->offset, kCoincidentTol))
    return;
  const double f = (static_cast<double>(c->offset) - o->offset) / (static_cast<double>(p2->offset) - o->offset);
  const GeoPoint2d under{c->offset, o->height + (static_cast<double>(p2->height) - o->height) * f};
  if (!(under.y < c->height - kCoincidentTol)) return;
  vSfSectPtSetXY(p1, &under);
  vSfSectPtCopyXY(p2, o);
}

// Whether the first pair p1-p2 of a side without a protection to meet, laid under line 0's piece from
// c (the slope top, or a point outward of it where the pairs before went) to o, lies wholly inward of
// the slope top `top` in the air over line 0. So lies the pair under a short piece falling steeply
// outward from a crest of line 0 at the slope top (line 0 climbing a steep face to it, falling a few
// centimetres beyond and turning up again): laid square to that piece it swings back over the face
// inward of the top, where nothing of the cut is to be covered, and its square from o crosses nothing
// the plaster ends on (o is not line 0's last point, where CutFirstFaceUnderRidge moves it under the
// top). It goes, and the plaster starts with the next pair; kept, the plaster would run from the top
// back inward over the face in the air and out again, and line 1, which turns onto the plaster at its
// copy of the top, would take that over.
bool FirstPairBehindSlopeTop(const SfSectionPoint* p1, const SfSectionPoint* p2, const SfSectionPoint* top,
                             const SfSectionPoint* o, int side) {
  const SfXsOutward out(side);
  if (!Defined(pSfSectPtStepOut(o, side)) || !out.Inward(p1->offset, top->offset, kCoincidentTol) ||
      !out.Inward(p2->offset, top->offset, kCoincidentTol))
    return false;
  const double line0At = HeightInwardOf(top, p1->offset, side);
  return !std::isnan(line0At) && p1->height > line0At + kCoincidentTol;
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
// A pair that crosses the step coming to q1 from inward, where q2 stands in the air over line 0, does
// not lie behind: so lies the pair under a steep face falling from a peak of line 0 narrower than the
// thickness, the face itself longer than the thickness. The pair q1-q2 under the piece climbing to the
// peak reaches beyond it, out over that face into the air, and the layer under the peak turns where
// the face's pair crosses the step before q1-q2 (MeetPairBeforeUnderRidge), then goes down that pair.
bool LiesBehindPairBefore(const SfSectionPoint* q1, const SfSectionPoint* q2, const SfSectionPoint* p1,
                          const SfSectionPoint* p2, int side, const SfXsLineProfile& surface) {
  const SfXsOutward out(side);
  if (!out.Inward(p1->offset, q2->offset, kCoincidentTol) || out.Outward(p2->offset, q2->offset, kCoincidentTol))
    return false;
  const GeoPoint2d a0 = SfSectPtXY(q1), a1 = SfSectPtXY(q2), b0 = SfSectPtXY(p1), b1 = SfSectPtXY(p2);
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) return false;
  const double top = surface.TopAt(q2->offset);
  const SfSectionPoint* s = pSfSectPtStepIn(q1, side);
  if (top > kSfDefinedAbove && q2->height > top + kSamePointTol && Defined(s)) {
    const GeoPoint2d s0 = SfSectPtXY(s);
    if (iGeoSegmentsIntersect(&s0, &a0, &b0, &b1, &x) == 1) {
      const double over = surface.TopAt(x.x);
      if (over > kSfDefinedAbove && x.y < over - kSamePointTol) return false;
    }
  }
  return true;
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
  if (iGeoSegmentsIntersect(&a0, &a1, &behind->to, &onward, &x) == 1) {
    if (underLine0(x)) vSfSectPtSetXY(q2, &x);
    return;
  }
  // Drawn on outward, the pair that went may pass under q1 and cross the step coming to it instead (the
  // pair under the face falling from a peak narrower than the thickness, q1-q2 the pair under the next
  // piece climbing to a peak and reaching beyond it into the air): the layer under the face meets the
  // step there, short of q1-q2, and the plaster goes from that corner on to p1. q1 and q2 move there.
  if (!Defined(s)) return;
  const GeoPoint2d s0 = SfSectPtXY(s);
  if (iGeoSegmentsIntersect(&s0, &a0, &behind->to, &onward, &x) != 1 || !underLine0(x)) return;
  vSfSectPtSetXY(q1, &x);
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

}  // namespace

namespace sfcovering {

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
    if (!last && !erosion && FirstPairBehindSlopeTop(p1, p2, start, o, side)) {
      vSfSectLineDeletePt(line9, p1);
      vSfSectLineDeletePt(line9, p2);
      continue;
    }
    if (last && LiesBehindPairBefore(lastInner, last, p1, p2, side, surface)) {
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
      CutFirstFaceUnderRidge(p1, p2, start, o, side, erosion);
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

}  // namespace sfcovering

int boSfXsBuildCodeIsMajor6or8(int code) {
  const int major = iSfCodeGetMajor(code);
  return major == 6 || major == 8 ? 1 : 0;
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
  // A covering whose inner end already lies on a (within kCoincidentTol both ways: a face of no
  // thickness laid on line 0's own piece) meets line 0 there and is joined to a alone. Any crossing
  // found for it lies at that very point, found or missed as rounding places the two ends on the
  // one side or the other, and would add coincident points on one side only.
  if (std::fabs(pInner.x - pa.x) < kCoincidentTol && std::fabs(pInner.y - pa.y) < kCoincidentTol) {
    InsertCopyInward(line, inner, side, a);
    return;
  }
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
