#include "calc/fillditch.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "calc/owners.h"
#include "calc/pavementpackage.h"
#include "calc/plasters.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/slopebench.h"
#include "calc/steepface.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kJunctionTol = 0.0005;  // an outer point counts as farther out beyond this
constexpr double kSamePoint = 0.001;     // a ditch end on its start; a start already on line 0
constexpr double kLiftTol = 0.001;     // line 1 standing this little above the junction's piece is on it
constexpr double kOnVertex = 0.0005;   // a crossing this near a vertex of line 0 is at the vertex
// The surface builder ends a side this near (0.001 and rounding) beyond a neighbour it nearly met.
constexpr double kBuilderEnd = 0.0011;
constexpr int kLine11 = 11;
constexpr int kFirstSideMajor = 5;  // code major parts from here on: rock, cut faces, slopes, removals
// Points this near in offset stand at one offset: the ends of a vertical piece, which a walk along the
// line tells apart by their order only. A face a few millimetres wide (calc/steepface.h) is a step as
// well, but its ends stand apart in offset, and what lies at an offset on it is read along its width.
constexpr double kSameOffset = 0.0005;

SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), number));
}

SfSectionPoint* EndOnSide(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// Repeated points out, gaps normalised; removed from the section with fewer than two points.
void Tidy(SfSection* section, SfSectionLine* line) {
  if (!line) return;
  vSfXsBuildRemoveDupPts(line, 0);
  vSfSectLineNormalizeGaps(line);
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

// Whether the piece from q to r is a step of the line: a face read as a step (calc/steepface.h), or two
// points at one offset whatever they rise.
bool IsStepPiece(const SfSectionPoint* q, const SfSectionPoint* r) {
  return boSfXsPtsAreSteepFace(q, r) ||
         (boSfSectPtIsDefined(q) && boSfSectPtIsDefined(r) &&
          std::fabs(static_cast<double>(r->offset) - q->offset) < kSameOffset);
}

// The point lies within tol of a step of the line (IsStepPiece): a height read at the offset answers
// only one end of such a piece, never the points between its ends.
bool PointOnAStep(const SfSectionLine* line, const SfSectionPoint* p, double tol) {
  for (const SfSectionPoint* q = pSfSectLineGetFirstPt(line); q; q = pSfSectPtGetNext(q)) {
    const SfSectionPoint* r = pSfSectPtGetNext(q);
    if (r && IsStepPiece(q, r) &&
        dGeoSegmentDistSq(q->offset, q->height, r->offset, r->height, p->offset, p->height) <= tol * tol)
      return true;
  }
  return false;
}

// The line's points at the offset, in the order a walk outward on the side meets them: the column of a
// vertical step of the line standing there, each point within kSameOffset of the one before. Empty
// where the line has no point at the offset. A face a few millimetres wide (calc/steepface.h) across
// or beyond the offset is no column: its points lie outward of the offset, where the splice along the
// ground and the lift over line 1 take them in as they take any point beyond line 0's end.
std::vector<const SfSectionPoint*> StepPointsAt(const SfSectionLine* line, double offset, int side) {
  const SfXsOutward out(side);
  std::vector<const SfSectionPoint*> step;
  for (const SfSectionPoint* q = side == 1 ? pSfSectLineGetLastPt(line) : pSfSectLineGetFirstPt(line); q;
       q = pSfSectPtStepOut(q, side)) {
    if (!boSfSectPtIsDefined(q)) {
      if (!step.empty()) break;
      continue;
    }
    const double from = step.empty() ? offset : static_cast<double>(step.back()->offset);
    if (std::fabs(static_cast<double>(q->offset) - from) < kSameOffset) step.push_back(q);
    else if (!step.empty() || out.Outward(q->offset, offset)) break;
  }
  return step;
}

// Where the ground, followed outward from line 0's end o0, first reaches the junction's offset: its
// first point within kSameOffset of it (the inner end of a vertical piece standing there: a step's
// face, or the ground body's side at the section's edge, or the ground's point at the junction); null
// when the ground has no point there, or reaches the junction itself first: where the junction lies
// on the ground's piece into a point (within kSamePoint), the ground gets there along that piece (a
// face a few millimetres wide across the junction's offset, whose inner end the splice holds already),
// and the point, though within kSameOffset of the junction's offset, lies beyond the junction along the
// ground (the lower end of a face that line 1 ends on just above it, a fraction of a millimetre inward
// of it): taken as the piece's inner end, it would send line 0 down the face past the junction and
// back up to it.
const SfSectionPoint* GroundReachingJunction(const SfSectionLine* ground, const SfSectionPoint* o0,
                                             const SfSectionPoint* added, int side) {
  const SfXsOutward out(side);
  const SfSectionPoint* before = nullptr;  // the ground's point inward of q, joined to it
  for (const SfSectionPoint* q = side == 1 ? pSfSectLineGetLastPt(ground) : pSfSectLineGetFirstPt(ground); q;
       q = pSfSectPtStepOut(q, side)) {
    if (!boSfSectPtIsDefined(q)) {
      before = nullptr;  // no piece across a gap
      continue;
    }
    const SfSectionPoint* in = before;
    before = q;
    if (!out.Outward(q->offset, o0->offset)) continue;
    if (in && dGeoSegmentDistSq(in->offset, in->height, q->offset, q->height, added->offset, added->height) <=
                  kSamePoint * kSamePoint)
      return nullptr;
    if (std::fabs(static_cast<double>(q->offset) - added->offset) < kSameOffset) return q;
    if (out.Outward(q->offset, added->offset)) return nullptr;
  }
  return nullptr;
}

// Line 0 spliced along the ground out to the junction `added`, which may lie on a vertical piece of the
// ground (a step's face, or the ground body's side at the section's edge): of the ground's points at the
// junction's offset only the one the ground reaches first going outward (the piece's inner end) stays,
// the piece's far end lying beyond the junction along the ground. The splice takes the points at that
// offset from where the junction already stands, and so passes the piece's inner end by when no ground
// point lies between o0 and the piece: that end is put in then. The ground's point at the junction
// itself is the junction.
void TrimSpliceAtJunction(SfSectionLine* line0, const SfSectionLine* ground, const SfSectionPoint* o0,
                          SfSectionPoint* added, int side) {
  auto atJunction = [&](const SfSectionPoint* p) {
    return std::fabs(static_cast<double>(p->offset) - added->offset) < kSameOffset;
  };
  SfCode code = kSfUndefined;  // the code the splice gave the first ground point at the junction's offset
  vSfXsBuildDeleteWhile(line0, pSfSectPtStepIn(added, side), side, SfXsWalk::kInward, o0, [&](const SfSectionPoint* p) {
    if (!atJunction(p)) return false;
    code = iSfSectPtGetCode(p);  // read before the point goes: the last one's, the innermost, is kept
    return true;
  });
  const SfSectionPoint* reached = GroundReachingJunction(ground, o0, added, side);
  SfSectionPoint* before = pSfSectPtStepIn(added, side);
  if (!reached || !before || boSfSectPtEqual(reached, added, kSamePoint) || boSfSectPtEqual(reached, before, kSamePoint))
    return;
  if (code == kSfUndefined) code = side == 1 ? iSfSectPtGetCode(before) - 1 : iSfSectPtGetCode(before) + 1;
  pSfSectLineInsertPtValues(line0, side == 1 ? pSfSectPtGetNext(added) : added, reached->offset, reached->height, code);
}

// Whether the line stands above the height at the offset: a point of it within kSameOffset of the
// offset, or a piece of it across the offset, higher than height by more than kSamePoint.
bool StandsAboveAt(const SfSectionLine* line, double offset, double height) {
  const SfSectionPoint* before = nullptr;
  for (const SfSectionPoint* q = line ? pSfSectLineGetFirstPt(line) : nullptr; q; q = pSfSectPtGetNext(q)) {
    if (!boSfSectPtIsDefined(q)) {
      before = nullptr;
      continue;
    }
    if (std::fabs(static_cast<double>(q->offset) - offset) < kSameOffset && q->height > height + kSamePoint)
      return true;
    if (before && std::min(before->offset, q->offset) < offset && offset < std::max(before->offset, q->offset)) {
      const double t = (offset - before->offset) / (static_cast<double>(q->offset) - before->offset);
      if (before->height + t * (static_cast<double>(q->height) - before->height) > height + kSamePoint) return true;
    }
    before = q;
  }
  return false;
}

// Where line 0's end `from` lies at the foot or on the face of a step of `line` rising outward
// (StepPointsAt: a step up of the ground, or line 1 climbing the rock's face), that line climbs the
// piece from the end before it leaves the end's offset. Neither the splice along the ground (which starts beyond every
// ground point at its start's offset) nor the lift (which keeps the column of its stretch's start as it
// stands) takes that column in, and line 0 would run on as a chord under the piece's top, under the
// ground's step or under line 1 there. The piece's points above the end go in outward of it, as the
// line reaches them going outward, coded on from `code` (a magnitude, signed by side as the splice
// codes); the last of them (`from` when none went in) is returned. With `built` (the ground line 0 is
// spliced along, and the lines of what was built beside it), a piece falling from the end is taken the
// same way, down to its foot, where none of those lines stands above the foot at the piece's offset: the
// splice follows every other step of the ground down, and straight on from the top line 0 would cross
// the air over the foot, where nothing was built. Otherwise a piece falling from the end is left to the
// chord over it: line 0 goes over a falling ground as over line 1 wherever that stands above the ground.
SfSectionPoint* ClimbAtEnd(SfSectionLine* line0, const SfSectionLine* line, SfSectionPoint* from, int side,
                           SfCode* code, const std::vector<const SfSectionLine*>* built = nullptr) {
  const bool falling = built != nullptr;
  if (!line) return from;
  const double height = from->height;
  const std::vector<const SfSectionPoint*> step = StepPointsAt(line, from->offset, side);
  // The piece's points in the order the line reaches them: the end at one of them, or on the face between
  // two, where the one before lies under it (over it, with `falling`).
  bool reached = false;
  size_t k = 0;
  for (; k < step.size(); ++k) {
    if (std::fabs(step[k]->height - height) <= kSamePoint) {
      reached = true;
      continue;
    }
    if (!reached && k > 0 && step[k - 1]->height < height && step[k]->height > height) reached = true;
    if (!reached && falling && k > 0 && step[k - 1]->height > height && step[k]->height < height) reached = true;
    if (reached) break;
  }
  if (!reached) return from;
  const bool down = falling && k < step.size() && step[k]->height < from->height - kSamePoint;
  if (down) {
    double foot = from->height;
    for (size_t j = k; j < step.size() && step[j]->height < foot - kSamePoint; ++j) foot = step[j]->height;
    for (const SfSectionLine* b : *built)
      if (StandsAboveAt(b, from->offset, foot)) return from;
  }
  for (; k < step.size() && (down ? step[k]->height < from->height - kSamePoint
                                  : step[k]->height > from->height + kSamePoint);
       ++k) {
    const SfSectionPoint* q = step[k];
    SfSectionPoint* n = pSfSectLineInsertPtValues(line0, side == 1 ? from : pSfSectPtGetNext(from), q->offset,
                                                  q->height, side == 1 ? -(*code) : *code);
    if (!n) break;
    ++*code;
    from = n;
  }
  return from;
}

// Where line 0 ends on the top of a step it climbed outward (its last pieces steps, IsStepPiece, each
// rising outward: a removal's wall up to the ground, a step of the ground) and the junction lies no
// higher than the step's foot, line 0 would climb the step only to come back down past its foot to the
// junction beside it: a sliver of ground standing between the step and the piece down to the
// junction, a spike that no ground draws, which the climb gains nothing for. The step's points above
// its foot go and line 0 ends at the foot, from which it goes to the junction as from any end. The
// foot is returned, or the end where no such step stands. Only points beyond the road's own go (code
// major part kFirstSideMajor or more: rock, cut faces, slopes, removals); a curb's top stays. The
// heights are compared within kSameOffset, which covers the rounding of single-precision points at any
// height.
SfSectionPoint* LeaveClimbAboveJunction(SfSectionLine* line0, SfSectionPoint* end, const SfSectionPoint* junction,
                                        int side) {
  std::vector<SfSectionPoint*> climb;  // the step's points above its foot, walking inward from the end
  SfSectionPoint* foot = end;
  for (SfSectionPoint* q = pSfSectPtStepIn(foot, side);
       q && boSfSectPtIsDefined(q) && IsStepPiece(q, foot) && q->height < foot->height - kSameOffset &&
       iSfCodeGetMajor(iSfSectPtGetCode(foot)) >= kFirstSideMajor;
       q = pSfSectPtStepIn(q, side)) {
    climb.push_back(foot);
    foot = q;
  }
  if (climb.empty() || junction->height > foot->height + kSameOffset) return end;
  for (SfSectionPoint* p : climb) vSfSectLineDeletePt(line0, p);
  return foot;
}

// Where line 0's end `foot` is the foot of a wall it came straight down (a removal's wall from the
// ground to its bottom: the piece from its inner neighbour a step, IsStepPiece, falling outward, beyond
// the road's own points) and the bottom it has gone on along from there climbs from the foot, the wall
// and that climb stand face to face: line 0 would go down the wall and straight back up the bottom, a
// slot beside the wall that no ground draws and nothing could be built into. The pocket between them
// is filled to its brim, the lower of the wall's top and the top of the climb (the bottom's last point
// before it stops rising, the junction `added` at the latest): line 0 goes level from the wall at the
// brim to where the bottom reaches it and on along the bottom from there. A brim at the wall's top takes
// the foot out (the crossing takes its code); a lower one moves the foot up the wall to it. The climb's
// points under the brim go; `added` stays. Returned: the point the new piece now starts from (the
// wall's top, the foot moved up, or the foot where the bottom does not climb from it). Heights are
// compared within kSameOffset, which covers single-precision points at any height.
SfSectionPoint* FillPocketBesideWall(SfSectionLine* line0, SfSectionPoint* foot, const SfSectionPoint* added,
                                     int side) {
  SfSectionPoint* top = pSfSectPtStepIn(foot, side);
  if (!top || !boSfSectPtIsDefined(top) || !IsStepPiece(top, foot) ||
      !(top->height > foot->height + kSameOffset) || iSfCodeGetMajor(iSfSectPtGetCode(foot)) < kFirstSideMajor)
    return foot;
  const auto rises = [](const SfSectionPoint* from, const SfSectionPoint* to) {
    return to && boSfSectPtIsDefined(to) && to->height > from->height + kSameOffset;
  };
  // The climb outward from the foot: `prev` its last point under the wall's top, `q` the one after it.
  SfSectionPoint* prev = foot;
  SfSectionPoint* q = pSfSectPtStepOut(foot, side);
  while (prev != added && rises(prev, q) && q->height < top->height - kSameOffset) {
    prev = q;
    q = pSfSectPtStepOut(q, side);
  }
  const bool reachesTop = prev != added && rises(prev, q);
  if (!reachesTop) {
    if (prev == foot) return foot;  // the bottom falls from the foot, or runs level
    // The climb tops out under the wall's top: the foot goes up the wall to the climb's top.
    vSfXsBuildDeleteBetween(line0, side == 1 ? prev : foot, side == 1 ? foot : prev);
    const GeoPoint2d brim{foot->offset, prev->height};
    vSfSectPtSetXY(foot, &brim);
    return foot;
  }
  // The bottom reaches the wall's top on the piece from prev to q: the crossing there replaces the foot
  // and the climb's points under it.
  const double t = (static_cast<double>(top->height) - prev->height) / (static_cast<double>(q->height) - prev->height);
  const GeoPoint2d cross{prev->offset + t * (static_cast<double>(q->offset) - prev->offset), top->height};
  const SfCode code = iSfSectPtGetCode(foot);
  vSfXsBuildDeleteBetween(line0, side == 1 ? q : top, side == 1 ? top : q);
  if (!boSfSectPtEqualXY(q, &cross, kSameOffset) && !boSfSectPtEqualXY(top, &cross, kSameOffset))
    pSfSectLineInsertPtValues(line0, side == 1 ? top : q, static_cast<float>(cross.x), static_cast<float>(cross.y),
                              code);
  return top;
}

// Where the lift over line 1 ends: `added`, or, where line 0 climbs a step of what it followed up to
// `added` (the face of a step of the ground at the junction's offset, IsStepPiece) and line 1 climbs
// that face too from under the step's foot (its points at the junction's offset, StepPointsAt, the
// lowest under the foot), the foot. Line 1 then runs up beside the foot, not over it: its column and
// line 0's stand at one offset only to within the rounding of single-precision points, and read as
// heights at the foot's offset it would stand over the foot wherever its column rounds inward of the
// foot's, which the lift would raise to the step's top, leaving line 0 a chord over the ground beside
// the step. Heights are compared within kSameOffset, which covers single-precision points at any height.
SfSectionPoint* LiftEnd(const SfSectionLine* line1, const SfSectionPoint* o0, SfSectionPoint* added, int side) {
  SfSectionPoint* foot = pSfSectPtStepIn(added, side);
  if (!foot || foot == o0 || !boSfSectPtIsDefined(foot) || !IsStepPiece(foot, added) ||
      !(foot->height < added->height - kSameOffset))
    return added;
  const std::vector<const SfSectionPoint*> column = StepPointsAt(line1, added->offset, side);
  if (column.empty() || !(column.front()->height < foot->height - kSameOffset)) return added;
  return foot;
}

// One side of the ditch. True when lines 3 and 4 were handed to the adaptation.
bool BuildSide(SfSectionLine* line11, int side, const SfPavementPackage* package, const GrPolygonSet* regions,
               const SfSectionLine* ground, SfSectionLine* line0, SfSectionLine* line3, SfSectionLine* line4,
               const SfSectionLine* line5, const SfSectionLine* line2, int flags) {
  const double s = dSfPavementPackageGetExcavSlope(package, side);
  const int u = iSfPavementPackageGetUseSurfEdge(package, side);
  const SfSectionPoint* a5 = pSfSectLineGetOuterPt(line5, side);
  const SfSectionPoint* b2 = pSfSectLineGetOuterPt(line2, side);
  const SfSectionPoint* a = a5 && b2 ? pSfXsBuildOuterOfTwo(a5, b2, side, line0) : (a5 ? a5 : b2);
  if (!a || !package) return false;
  const GrPolygon* u99 = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!boSfXsBuildSectPtInPolygon(u99, a) || u == 0 || !(s > -99998.0) || std::abs(s) <= 1e-5) return false;
  if (side == 2 && pSfSectLineGetFirstPt(line11)) pSfSectLineAddPtValuesAtSide(line11, 2, 0.0f, kSfGapHeight, 0);
  SfSectionPoint* p = pSfSectLineAddPtValuesAtSide(line11, side, a->offset, a->height, iSfCodeMake2Side(1, 1, side));
  SfSectionPoint* q = pSfSectLineExtendSide(line11, side, 100.0, s, iSfCodeMake2Side(1, 2, side));
  if (!p || !q) return false;
  if (!ground || !boSfXsBuildPtMoveToLine(ground, q, side) || boSfSectPtEqual(p, q, kSamePoint)) {
    vSfSectLineDeletePt(line11, q);
    return false;
  }
  if (boSfSectLineSideHasCode4to6(line0, side)) {
    boSfXsBuildClipAtLine(line11, line0, side, 0.005, kSfUndefined);
    return false;
  }
  GeoPoint2d x;
  if (line0 && boSfXsBuildSegCrossLine(p, q, line0, &x, side == 2 ? 1 : 0, 0.0001)) {
    // The outer end of line 0's segment at X decides; X on a vertex (within the rounding of
    // single-precision points) is on the segment inward of it on either side, so the vertex's own code
    // decides, whichever of its two segments the search finds.
    const SfSectionPoint* end = pSfSectLineFindSegmentAt(line0, static_cast<float>(x.x), static_cast<float>(x.y),
                                                         0.0001);
    const SfSectionPoint* start = end ? pSfSectPtGetPrev(end) : nullptr;
    auto atX = [&x](const SfSectionPoint* v) {
      return v && std::abs(v->offset - x.x) <= kOnVertex && std::abs(v->height - x.y) <= kOnVertex;
    };
    if (atX(start)) end = start;
    else if (!atX(end) && side == 1) end = start;
    if (end && std::abs(iSfSectPtGetCode(end)) < iSfCodeMake(4, 0, 0)) {
      vSfSectPtSetXY(q, &x);
      return false;
    }
  }
  if (!(flags & kSfFillDitchAdapt)) return false;
  vSfXsBuildFillDitchSide(line11, q, side, ground, line0, line3, line4);
  return true;
}

}  // namespace

const SfSectionPoint* pSfXsBuildOuterOfTwo(const SfSectionPoint* a, const SfSectionPoint* b, int side,
                                           const SfSectionLine* line0) {
  if (!b) return a;
  if (!a) return b;
  if (!boSfXsBuildIsOutward(a, b, side)) return a;
  return pSfSectLineFindNearPt(line0, b, kSamePoint) ? nullptr : b;
}

void vSfXsBuildFillDitchSide(const SfSectionLine* ditchLine, const SfSectionPoint* ditchEnd, int side,
                             const SfSectionLine* groundLine, SfSectionLine* line0, SfSectionLine* line3,
                             SfSectionLine* line4) {
  if (!ditchLine || !ditchEnd || !line0) return;
  const SfSectionPoint* outer0 = pSfSectLineGetOuterPt(line0, side);
  SfCode c = outer0 ? iSfSectPtGetCode(outer0) : iSfCodeMake2Side(8, 5, side);
  if (boSfXsBuildClipAtLineOuter(line0, ditchLine, side, 0, 0.001, iSfCodeMake2Side(8, 1, side))) {
    const SfSectionPoint* now = pSfSectLineGetOuterPt(line0, side);
    if (now && iSfSectPtGetCode(now) == c) c = iSfCodeAddMinor(c, side, 1);
    pSfSectLineAddPtValuesAtSide(line0, side, ditchEnd->offset, ditchEnd->height, c);
    if (!line3) return;
    if (boSfXsBuildClipAtLineOuter(line3, ditchLine, side, 0, 0.001, kSfUndefined)) {
      if (line4) {
        vSfSectLineDeleteSide(line4, side);
        if (const SfSectionPoint* o3 = EndOnSide(line3, side))
          pSfSectLineAddPtValuesAtSide(line4, side, o3->offset, o3->height, 0);
        pSfSectLineAddPtValuesAtSide(line4, side, ditchEnd->offset, ditchEnd->height, 0);
      }
    } else {
      vSfSectLineDeleteSide(line3, side);
      if (line4 && boSfXsBuildClipAtLineOuter(line4, ditchLine, side, 0, 0.001, kSfUndefined)) {
        pSfSectLineAddPtValuesAtSide(line4, side, ditchEnd->offset, ditchEnd->height, 0);
      } else {
        vSfSectLineDeleteSide(line4, side);
      }
    }
    return;
  }
  if (groundLine && boSfXsBuildClipAtLine(line0, groundLine, side, 0.005, iSfCodeMake2Side(7, 1, side)) &&
      pSfSectLineGetOuterPt(line0, side)) {
    vSfSectLineDeleteSide(line3, side);
    vSfSectLineDeleteSide(line4, side);
  }
}

void vSfXsBuildFillDitches(SfDb* db, SfSection* section, const GrPolygonSet* regions, int flags) {
  if (!section) return;
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  const SfPavement* pavement = design ? design->pavement : nullptr;
  const SfSectionLine* line5 = flags & kSfFillDitchFromLine5 ? Theo(db, section, 5) : nullptr;
  const SfSectionLine* line2 = flags & kSfFillDitchFromLine2 ? Theo(db, section, 2) : nullptr;
  SfSectionLine* line0 = Theo(db, section, 0);
  SfSectionLine* line3 = Theo(db, section, 3);
  SfSectionLine* line4 = Theo(db, section, 4);
  const int rock = line0 ? boSfXsBuildSubgradeIsRock(section->chainage, line0, pavement, regions) : -1;

  const SfLayerId id11 = lSfLayerIdMake(iSfDbGetCalcTheo(db), kLine11);
  if (SfSectionLine* old = pSfSectFindLine(section, id11)) vSfSectRemoveLine(section, old);
  if (!design || (!line5 && !line2) || iSfDesignGetSuperstructMode(design) != 0) return;
  SfSectionLine* line11 = pSfSectAddLineNamed(section, id11, pSfDbGetLayerNamesCurrent(db));
  if (!line11) return;

  SfCalcSectLinePtr ground(SfXsBuildRegionLine(regions, kSfRegionUnion99));
  bool touched = false;
  if (rock == 0 || rock == 1) {
    SfCalcPackagePtr package(SfXsPavementPackageAt(pavement, section->chainage, rock));
    const SfFillDitches* fill = pSfDesignGetFillDitches(design);
    for (int side = 1; side <= 2; ++side) {
      const SLinkList* list = fill ? (side == 1 ? &fill->left : &fill->right) : nullptr;
      if (list && pSfFillDitchFindAt(list, section->chainage) && boSfSectLineSideHasCode7(line0, side)) continue;
      touched = BuildSide(line11, side, package.get(), regions, ground.get(), line0, line3, line4, line5, line2,
                          flags) ||
                touched;
    }
  }
  Tidy(section, line11);
  if (!touched) return;
  for (SfSectionLine* l : {line3, line4}) {
    if (!l) continue;
    vSfSectLineClearCodes(l);
    Tidy(section, l);
  }
}

void vSfXsBuildMarkLineJunction(SfDb* db, SfSection* section, const GrPolygonSet* regions) {
  if (!section) return;
  SfSectionLine* line0 = Theo(db, section, 0);
  const SfSectionLine* line1 = Theo(db, section, 1);
  const SfSectionLine* line5 = Theo(db, section, 5);
  const SfSectionLine* line11 = Theo(db, section, kLine11);
  const SfSectionLine* line9 = Theo(db, section, kSfSoilCutPlasterLine);
  const SfSectionLine* line14 = Theo(db, section, kSfErosionLine);
  if (!line0 || !line1) return;
  const SfCalcSectLinePtr ground(SfXsBuildRegionLine(regions, kSfRegionUnion99));
  // The bottom of an unsuitable-soil removal: the top of the soil and the rock under that soil.
  const SfCalcSectLinePtr bottom(SfXsBuildRegionLine(regions, kSfRegionUnion97));
  auto onLine = [](const SfSectionLine* line, const SfSectionPoint* p) {
    return line && (pSfSectLineFindSegmentAt(line, p->offset, p->height, kSamePoint) ||
                    PointOnAStep(line, p, kSamePoint));
  };
  auto onGround = [&](const SfSectionPoint* p) { return onLine(ground.get(), p); };
  for (int side = 1; side <= 2; ++side) {
    SfSectionPoint* o0 = pSfSectLineGetOuterPt(line0, side);
    const SfSectionPoint* o = pSfSectLineGetOuterPt(line1, side);
    if (!o0 || !o) continue;
    const SfSectionPoint* o11 = pSfSectLineGetOuterPt(line11, side);
    if (o11 && boSfXsBuildIsOutwardTol(o, o11, side, kJunctionTol)) o = o11;
    if (!boSfXsBuildIsOutwardTol(o0, o, side, kJunctionTol)) continue;
    // Line 0's end on the ground: on it, or the surface builder's last point 0.001 beyond a neighbour on
    // it at that neighbour's height, which on a steep ground stands millimetres off it.
    const SfSectionPoint* in0 = pSfSectPtStepIn(o0, side);
    const bool endOnGround =
        onGround(o0) || (in0 && boSfSectPtIsDefined(in0) && boSfSectPtEqual(in0, o0, kBuilderEnd) && onGround(in0));
    const bool alongGround = endOnGround && onGround(o);
    // Line 0 ending on a removal's bottom under the ground (a curb's step down to it at the road's
    // edge), with the junction on that bottom too (on the face of a step of the ground beside the
    // road), goes on along the bottom as it goes along the ground: a straight piece down to the
    // junction would cut through the soil and the rock under the bottom.
    const bool alongBottom = !alongGround && !onGround(o0) && onLine(bottom.get(), o0) && onLine(bottom.get(), o);
    const SfSectionLine* followed = alongGround ? ground.get() : alongBottom ? bottom.get() : nullptr;
    if (!followed) o0 = LeaveClimbAboveJunction(line0, o0, o, side);
    if (SfSectionPoint* added = pSfSectLineAddPtCopyAtSide(line0, side, o)) {
      // Line 1 (the coverings' bottom) may stand above the piece: over a concave ground under line 5's
      // edge and the terrain tie, or over a rock knob under a chord, or climbing a step of the rock right
      // at line 0's end. Line 0 is the top of what was built, so it goes over line 1 there. At the end's
      // own offset it climbs first the ground's step (along the ground), then line 1's. The coverings
      // give line 0 nothing to climb there: they lie under line 0, giving way only to the rock the cut
      // leaves under it, and end at line 0's end or on its vertical, never up a wall or a step of the
      // rock beyond it (calc/plasters.h), so none rises above line 0's end at its offset; what of them
      // is drawn on beyond the end is lifted over below.
      SfCode code = std::abs(iSfSectPtGetCode(o0)) + 1;
      const std::vector<const SfSectionLine*> built = {line1, line5};
      SfSectionPoint* from = followed ? ClimbAtEnd(line0, followed, o0, side, &code, &built) : o0;
      from = ClimbAtEnd(line0, line1, from, side, &code);
      if (followed) {
        iSfXsBuildSpliceOutward(line0, followed, from, added, side, code, 0);
        TrimSpliceAtJunction(line0, followed, o0, added, side);
        if (alongBottom) o0 = FillPocketBesideWall(line0, o0, added, side);
      }
      boSfXsBuildLiftOnto(line0, o0, LiftEnd(line1, o0, added, side), side, line1, kLiftTol);
      // Line 1 follows line 5 out to the ground but for the piece where the pavement ends: there it
      // rises from the pavement's bottom to line 5's next point, under line 5's first piece, which is
      // the top of the body built there. Line 0 ending at the pavement's end (on a step of the ground
      // right there) would take a point of the ground under that piece (a face's foot, a crossing of
      // the piece to the ground beyond) up to line 1 only and climb back to line 5's point: a V. It
      // goes over line 5 as over line 1; where line 1 follows line 5, this lift changes nothing.
      boSfXsBuildLiftOnto(line0, o0, added, side, line5, kLiftTol);
      // So may the coverings, the soil-cut plaster and the erosion protection: each drawn on beyond line
      // 0's end to the ground, it ends on the ground body, which stands above a chord to a line 1 end off
      // the ground. Line 0 goes over them too. Along the ground it does not: a covering standing above
      // the ground there is no part of the body that line 0 should take in.
      if (!followed)
        vSfXsBuildLiftOntoToEnd(line0, o0, added, side, {line9, line14}, kLiftTol,
                                iSfCodeAddMinor(iSfSectPtGetCode(o0), side, 1));
      vSfSectPtSetCode(added, iSfCodeMake2Side(8, 9, side));
      vSfSectPtSetFlags(added, 0);
    }
  }
}
