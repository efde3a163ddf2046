// Removal slopes and rock following.
#include "calc/removalslopes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "calc/keypoints.h"
#include "calc/lineenvelope.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "calc/steepface.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// The near-vertical step this stage draws at a side's end (NearVertical): its point lies this far
// outward of the end, at this slope (19.9996 up or down), a ray to be moved onto the polygon. It is what
// the stage draws, not a test of a face (calc/steepface.h reads the faces of the ground).
constexpr double kStepRun = 0.0002;
constexpr double kStepSlope = 99998.0;
constexpr double kMinSlopeDist = 0.0005;
// A point of a removal placed this near the side's end (in offset and in height) ends where the side
// ended, and a side's end this near a polygon's outline lies on it: a slope that starts on the
// polygon meets it where it starts, and the crossing the host reports there lies off the start by the
// rounding of single-precision points, which grows with the height (about 1e-4 at a height of 1000).
constexpr double kAtSideEnd = 0.0005;
// Points of a polygon's outline (or of the rock line) this near in offset stand at one offset, one above
// the other on a vertical piece (a step's face, the polygon's side at the section's edge), and this near
// in offset and height are one point; a crossing the host reports on such a piece lies on it within this
// in offset, and on a stretch of it within this in height. It compares the outline's own points with
// each other and with a crossing on them, not a side's end with the polygon (kAtSideEnd, which has the
// same value for a reason of its own). The section's points are single precision, and so are the
// outline's once they are section points: at heights in the thousands their rounding reaches about 1e-4,
// and the host's crossing with a vertical piece lies off the piece by as much. Half a millimetre stays
// well above that at any height; it is the tolerance by which the engine's other stages too take the
// points of a step as standing at one offset, so that a step is one piece to every stage that walks it.
// A face a few millimetres wide (calc/steepface.h) is no such vertical piece: the splice takes its
// points by offset up to X2's, and those beyond X2 along the face lie beyond that offset.
constexpr double kSameOffset = 0.0005;
constexpr double kEdgeStep = 0.001;  // how far inward of the section's edge a point is tested inside the rock
constexpr uint32_t kBuildKeepFillRemovalEnd = 0x100000;
constexpr double kLiftTol = 0.001;  // a removal's bottom standing this little above the surface is on it

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

// Walking the line outward on the side, its first defined point at or outward of the offset.
const SfSectionPoint* DefinedAtOrOutward(const SfSectionLine* line, float offset, int side) {
  for (const SfSectionPoint* p = side == 1 ? pSfSectLineGetLastPt(line) : pSfSectLineGetFirstPt(line); p;
       p = pSfSectPtStepOut(p, side))
    if (Defined(p) && !SfXsOutward(side).Inward(p->offset, offset)) return p;
  return nullptr;
}
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }

struct PointFree {
  void operator()(SfSectionPoint* p) const { vSfSectPtFree(p); }
};
using PointPtr = std::unique_ptr<SfSectionPoint, PointFree>;

// A standalone point with the position and code, for a line that receives a copy of it.
PointPtr LoosePoint(const GeoPoint2d& at, SfCode code) {
  PointPtr p(SfSectPtCreate());
  if (p) {
    vSfSectPtSetXY(p.get(), &at);
    vSfSectPtSetCode(p.get(), code);
  }
  return p;
}

// Whether the end lies on a step of the ground body rising outward (two points of its outline at one
// offset within kSameOffset, or a face read as a step, calc/steepface.h): within kAtSideEnd of the
// step's piece (a side's end on the outline) and under its top by more than the outline's points stand
// apart to be two (kSameOffset): a slope meeting the face of a step up of the ground. The outline is
// walked from left to right, so the step rises outward where its outer end (the left one on side 1, the
// right one on side 2) is the higher; mirrored outlines read alike.
bool OnStepUpOfGround(const SfSectionLine* ground, const SfSectionPoint* end, int side) {
  for (const SfSectionPoint* q = pSfSectLineGetFirstPt(ground); q; q = pSfSectPtGetNext(q)) {
    const SfSectionPoint* r = pSfSectPtGetNext(q);
    if (!Defined(q) || !Defined(r)) continue;
    if (std::fabs(static_cast<double>(r->offset) - q->offset) >= kSameOffset && !boSfXsPtsAreSteepFace(q, r)) continue;
    const SfSectionPoint* outer = side == 1 ? q : r;
    const SfSectionPoint* inner = side == 1 ? r : q;
    if (outer->height <= inner->height) continue;
    if (dGeoSegmentDistSq(q->offset, q->height, r->offset, r->height, end->offset, end->height) <=
            kAtSideEnd * kAtSideEnd &&
        end->height < outer->height - kSameOffset)
      return true;
  }
  return false;
}

// A near-vertical step at the side's end moved back onto the polygon; moved tells whether it moved.
SfSectionPoint* NearVertical(SfSectionLine* line, int side, bool up, SfCode code, const GrPolygon* polygon,
                             bool* moved) {
  SfSectionPoint* p = pSfSectLineExtendSide(line, side, kStepRun, up ? kStepSlope : -kStepSlope, code);
  *moved = p && boSfXsBuildPtMoveToPolygon(polygon, p, side, nullptr, 0, 1) != 0;
  return p;
}

// Drops what an upward step at the side's end climbs straight back up: while the step's point p has an
// inner neighbour e of the slopes or the rock beyond the ditch (code major 5 or more) that the line came
// down to from its own inner neighbour i on a vertical piece (within kSameOffset in offset) or a steep
// face read as a step (calc/steepface.h), e under p by more than points at one offset stand apart to be
// two (kSameOffset), e is deleted; the road's own points stay whatever lies beside them. A cut whose
// slope leaves the rock on the face of a step down of the rock follows the rock down that face to where
// the slope leaves it; where the ground steps down in the same place, its face stands over that point,
// and the step up to the ground would climb from it back up beside the face it came down, at one offset
// or within the face's few millimetres of it: line 0 going down the face and back up it, a slit that no
// ground draws. Without those points the line goes from the face's top to the step's point (outward of
// the rock's face, which leans back inward above the point) and ends there. An e within kSameOffset of
// i in offset and height is one point with i (the side's slope leaving the face's foot at once, over a
// tenth of a millimetre): it lies in the column when the line came down to i so from its own inner
// neighbour. A line that came up to i (a cut face reaching the rock's top, a level piece on to the slope
// top at the foot of a removal's wall) keeps e, the point its coverings are laid from.
void DropColumnUnderStep(SfSectionLine* line, const SfSectionPoint* p, int side) {
  const auto cameDown = [](const SfSectionPoint* from, const SfSectionPoint* to) {
    const bool column =
        std::fabs(static_cast<double>(from->offset) - to->offset) < kSameOffset || boSfXsPtsAreSteepFace(from, to);
    return column && from->height > to->height;
  };
  for (;;) {
    SfSectionPoint* e = pSfSectPtStepIn(p, side);
    const SfSectionPoint* i = Defined(e) ? pSfSectPtStepIn(e, side) : nullptr;
    if (!Defined(i)) return;
    bool down = cameDown(i, e);
    if (!down && std::fabs(static_cast<double>(i->offset) - e->offset) < kSameOffset &&
        std::fabs(static_cast<double>(i->height) - e->height) < kSameOffset) {
      const SfSectionPoint* before = pSfSectPtStepIn(i, side);
      down = Defined(before) && cameDown(before, i);
    }
    if (!down || iSfCodeGetMajor(iSfSectPtGetCode(e)) < 5 ||
        !(static_cast<double>(e->height) < static_cast<double>(p->height) - kSameOffset))
      return;
    vSfSectLineDeletePt(line, e);
  }
}

// Appends a and b at the side's end of the line of the number, after a gap point on side 1.
SfSectionLine* AddPiece(SfDb* db, SfSection* section, SfLayerNameList* layerNames, int number,
                        const SfSectionPoint* a, const SfSectionPoint* b, int side) {
  if (!section || !a || !b) return nullptr;
  const SfLayerId id = TheoId(db, number);
  SfSectionLine* line = pSfSectFindLine(section, id);
  if (!line) line = pSfSectAddLineNamed(section, id, layerNames);
  if (!line) return nullptr;
  if (side == 1) pSfSectLineAddPtValuesAtSide(line, side, a->offset, kSfGapHeight, 0);
  pSfSectLineAddPtValuesAtSide(line, side, a->offset, a->height, iSfSectPtGetCode(a));
  pSfSectLineAddPtValuesAtSide(line, side, b->offset, b->height, iSfSectPtGetCode(b));
  return line;
}

// The slope of a cut removal: the given one while the side ends on a point of major part 6, else the
// slope to the terrain.
double CutSlope(const SfSectionLine* line, int side, double slope, const SfSurfGroup* group, double chainage) {
  const SfSectionPoint* outer = pSfSectLineGetOuterPt(line, side);
  if (outer && iSfCodeGetMajor(iSfSectPtGetCode(outer)) == 6) return slope;
  double s = kSfDefaultTerrainSlope;
  dSfXsBuildSlopeToTerrain(group, side, chainage, &s);
  return s;
}

// The distance along the slope from the start to where it meets the polygon, as
// boSfXsBuildPolygonSlopeDist gives it, but 0 when the start lies on the polygon's outline (within
// kAtSideEnd): a slope that starts on the polygon meets it where it starts. The host reports that
// crossing or not by how the start's single-precision rounding puts it on one side of the outline or
// the other, which grows with the height; without it the next crossing, a vertex of the outline a
// millimetre on, would place a slope piece of that length.
bool SlopeDistFrom(const GrPolygon* polygon, const SfSectionPoint* start, double slope, int side, double* d) {
  if (!polygon || !Defined(start)) return false;
  if (boSfXsBuildOnOutline(polygon, SfSectPtXY(start), kAtSideEnd)) {
    *d = 0.0;
    return true;
  }
  return boSfXsBuildPolygonSlopeDist(polygon, start, slope, d, side) != 0;
}

// A standalone copy of the points from a to b (b following a), left to right; the caller frees it.
SfSectionLine* CopyStretch(const SfSectionPoint* a, const SfSectionPoint* b) {
  SfCalcSectLinePtr copy(SfSectLineCreate());
  if (!copy) return nullptr;
  for (const SfSectionPoint* p = a; p; p = pSfSectPtGetNext(p)) {
    pSfSectLineInsertPtValues(copy.get(), nullptr, p->offset, p->height, iSfSectPtGetCode(p));
    if (p == b) break;
  }
  return copy.release();
}

// Whether the point lies on the rock polygon's outer edge on the side (the section's edge, within
// 1e-5 of the extent's smallest offset on side 1, its largest on side 2) with the point kEdgeStep inward
// at its height inside the rock.
bool AtRockEdge(const GrPolygon* rock, const GeoPoint2d& at, int side) {
  if (!rock) return false;
  GeoBox2d box;
  vYgPolygonGetExtent(rock, &box);
  const double edge = side == 1 ? box.minX : box.maxX;
  if (!boGeoEqual(at.x, edge)) return false;
  return boSfXsBuildInPolygon(rock, GeoPoint2d{at.x + (side == 1 ? kEdgeStep : -kEdgeStep), at.y});
}

// X2 (p2) lies on the polygon's outline. Where the outline stands vertically at X2's offset (the
// polygon's side at the section's edge, a step), the splice takes the points of it at that offset,
// while the outline, coming from inward, reaches the vertical piece at its first point there and runs
// along it to X2: the piece's points beyond X2 along it lie beyond the piece's end, and a line taking
// them would go down (or up) past X2 and back. They go, on either side alike; a piece that X2 does not
// lie on stays as spliced. Where X2 is the splice's start's outer neighbour, the splice leaves out the
// piece's first point (the outline's innermost one at X2's offset): the piece is read from that point
// all the same, so that X2 lying between it and the first point taken is seen to lie on the piece.
void LeaveVerticalBeyond(SfSectionLine* line, const SfSectionLine* outline, const SfSectionPoint* p1,
                         SfSectionPoint* p2, int side) {
  std::vector<SfSectionPoint*> piece;  // the spliced points at X2's offset, walking outward
  for (SfSectionPoint* q = pSfSectPtStepIn(p2, side);
       q && q != p1 && Defined(q) && std::fabs(static_cast<double>(q->offset) - p2->offset) <= kSameOffset;
       q = pSfSectPtStepIn(q, side))
    piece.push_back(q);
  if (piece.empty()) return;
  std::reverse(piece.begin(), piece.end());
  // The heights along the piece, walking outward; first[k] is the first spliced point beyond the k-th
  // stretch (the points from it on lie beyond X2 when X2 lies on that stretch).
  std::vector<double> heights;
  std::vector<size_t> first;
  const SfSectionPoint* arrival =
      outline ? pSfSectLineFindOffsetInnermostTol(outline, p2->offset, kSameOffset, side) : nullptr;
  if (Defined(arrival) && std::fabs(static_cast<double>(arrival->height) - piece.front()->height) > kSameOffset) {
    heights.push_back(arrival->height);
    first.push_back(0);
  }
  for (size_t k = 0; k < piece.size(); ++k) {
    heights.push_back(piece[k]->height);
    first.push_back(k + 1);
  }
  const double h = p2->height;
  for (size_t j = 0; j + 1 < heights.size(); ++j) {
    const double lo = std::min(heights[j], heights[j + 1]);
    const double hi = std::max(heights[j], heights[j + 1]);
    if (h < lo - kSameOffset || h > hi + kSameOffset) continue;
    for (size_t k = first[j]; k < piece.size(); ++k) vSfSectLineDeletePt(line, piece[k]);
    return;
  }
}

// Where X1 (p1) stands on a vertical piece of the outline, a step of the polygon's side (between the
// piece's ends, or at the end the outline, walked outward, reaches first), the rest of the piece lies
// beyond X1: the splice, which leaves out the outline's points at X1's offset, would go from X1
// straight to the outline's next point beyond the piece, across the air over a step down's foot or
// through the ground under a step up's top. The piece's points beyond X1 go in outward of it, coded from
// *code upward (the code moving on past them), and the last of them is returned for the splice to start
// from; p1 itself where X1 lies on no such piece, where none of it lies beyond X1, or where X2 stands at
// X1's offset (the piece is then X2's, LeaveVerticalBeyond). Both sides alike.
SfSectionPoint* AlongVerticalFromX1(SfSectionLine* line, const SfSectionLine* outline, SfSectionPoint* p1,
                                    const SfSectionPoint* p2, int side, SfCode* code) {
  if (!outline || std::fabs(static_cast<double>(p2->offset) - p1->offset) <= kSameOffset) return p1;
  // The outline's points at X1's offset, walking outward.
  std::vector<const SfSectionPoint*> piece;
  for (const SfSectionPoint* q = side == 1 ? pSfSectLineGetLastPt(outline) : pSfSectLineGetFirstPt(outline); q;
       q = pSfSectPtStepOut(q, side)) {
    const bool at = Defined(q) && std::fabs(static_cast<double>(q->offset) - p1->offset) <= kSameOffset;
    if (at) piece.push_back(q);
    else if (!piece.empty()) break;
  }
  const double h = p1->height;
  size_t beyond = piece.size();  // the first point of the piece beyond X1
  for (size_t j = 0; j + 1 < piece.size() && beyond == piece.size(); ++j) {
    const double lo = std::min(piece[j]->height, piece[j + 1]->height);
    const double hi = std::max(piece[j]->height, piece[j + 1]->height);
    if (h < lo - kSameOffset || h > hi + kSameOffset) continue;
    beyond = std::fabs(piece[j + 1]->height - h) <= kSameOffset ? j + 2 : j + 1;
  }
  SfSectionPoint* last = p1;
  for (size_t k = beyond; k < piece.size(); ++k) {
    SfSectionPoint* before = side == 1 ? last : pSfSectPtGetNext(last);
    SfSectionPoint* n = pSfSectLineInsertPtValues(line, before, piece[k]->offset, piece[k]->height, 0);
    if (!n) break;
    vSfSectPtSetCode(n, side == 1 ? -*code : *code);
    ++*code;
    last = n;
  }
  return last;
}

// Removal down to the ground (fill code or unsuitable-soil mode 3): the slope from the point to the
// ground body, then a step down to union 97 coded stepCode. 0 when no slope reaches the ground body.
int RemoveDownToGround(SfSectionLine* line, SfSectionPoint* point, int side, double slope, SfCode code,
                       SfCode stepCode, const GrPolygon* p99, const GrPolygon* u97, bool pIn99) {
  double d = 0.0;
  if (!boSfXsBuildPolygonSlopeDist(p99, point, slope, &d, side)) return 0;
  SfSectionPoint* at = pIn99 ? nullptr : pSfSectLineExtendSide(line, side, d, slope, code);
  if (!at) {
    if (!point || boSfXsBuildSectPtInPolygon(u97, point)) at = pSfSectLineExtendSide(line, side, d, slope, code);
    else at = point;
  }
  SfCalcSectLinePtr ground;
  auto endOnStepUp = [&]() {
    ground.reset(SfXsBuildSectLineFromPolygon(p99));
    return ground && OnStepUpOfGround(ground.get(), at, side);
  };
  if (u97 && at) {
    // An end that lies on union 97 already needs no step down to it. The outline of union 97 leaves
    // out the sides of its body, and a slope that found no ground ran out through the body's side and
    // ends on it: a step from there would run down along the side, meet nothing (an edge along a
    // stretch is met only at its vertices) and stay 20 below, just beyond the extent, so that the
    // side would not be seen to end at the extent's border.
    const SfCalcSectLinePtr o(SfXsBuildSectLineFromPolygon(u97));
    // Nor does an end on the face of a step up of the ground, under the step's top: the step down
    // would run down the face's own column, beyond which the ground stands higher, and take out nothing;
    // line 0 would come straight back up that column to the step's top where it closes on the ground
    // beyond, a notch of no width that no ground draws. The side ends on the face instead, and the
    // line junction takes line 0 up the face and on along the ground.
    if ((!o || !pSfSectLineFindSegmentAt(o.get(), at->offset, at->height, 0.01)) &&
        !boSfXsBuildOnOutline(u97, SfSectPtXY(at), kAtSideEnd) && !endOnStepUp()) {
      bool moved = false;
      NearVertical(line, side, false, stepCode, u97, &moved);  // stays where it was added when it does not move
    }
  }
  return 1;
}

// The step up coded stepCode from `start`, where the rest of the side's slope starts, to the ground
// body. A step that ends where it starts (within kAtSideEnd: the slope ended on the ground, and the
// crossing there is reported off it by rounding, or not at all) climbs nothing and goes, as one that
// meets nothing does. Nor does a step that climbs back to where the line came down to its start in
// the same column: a slope spliced along the removal's bottom over its edge and down the face of a step
// down of the ground to its end there, the step rising along that face meets the ground body first at
// the bottom's edge (a vertex of the face), and the line would go down the face and straight back up
// to the edge, a slit of no width that no ground draws. The side ends on the face.
void StepUpToGround(SfSectionLine* line, const SfSectionPoint* start, int side, SfCode stepCode,
                    const GrPolygon* p99) {
  const GeoPoint2d from = SfSectPtXY(start);
  const SfSectionPoint* came = pSfSectPtStepIn(start, side);
  while (Defined(came) && boSfSectPtEqualXY(came, &from, kAtSideEnd)) came = pSfSectPtStepIn(came, side);
  // The point the line came down from to the start: in the start's column (kSameOffset) and above it.
  const bool fromAbove = Defined(came) && std::fabs(came->offset - from.x) <= kSameOffset &&
                         came->height > from.y + kSameOffset;
  const GeoPoint2d above = fromAbove ? SfSectPtXY(came) : from;
  bool moved = false;
  SfSectionPoint* s = NearVertical(line, side, true, stepCode, p99, &moved);
  // Climbing that column no higher than where the line came down from, the step retraces the line's own
  // way down it (meeting the ground body first at a vertex of the face between, the foot of a wall of
  // the ground standing on the lower ground's surface): a slit of no width too.
  const bool retraces = fromAbove && s && std::fabs(s->offset - from.x) <= kSameOffset &&
                        s->height <= above.y + kAtSideEnd;
  if (s && (!moved || boSfSectPtEqualXY(s, &from, kAtSideEnd) || retraces))
    vSfSectLineDeletePt(line, s);
}

// From X straight to the last slope end written to line 4. Where the removal's bottom stands above the
// straight piece (the slope spliced along a peak of the soil it leaves), the line goes over it, as
// line 1 does along that bottom: the straight piece would cut into soil the removal leaves in place.
void JoinXToWrittenEnd(SfDb* db, SfSectionLine* line, SfSectionPoint* x, SfSectionPoint* written, int side) {
  SfSectionPoint* left = side == 1 ? written : x;
  SfSectionPoint* right = side == 1 ? x : written;
  SfCalcSectLinePtr bottom(CopyStretch(left, right));
  vSfXsBuildDeleteBetween(line, left, right);
  const SfDesign* design = pSfDbGetDesign(db);
  if (design && !boSfDesignTestBuildSetting(design, static_cast<int>(kBuildKeepFillRemovalEnd))) {
    vSfSectLineDeletePt(line, written);
  } else {
    vSfSectPtSetCode(written, iSfCodeMake2Side(8, 9, side));
    // The end may lie on the face of a step down of the ground, under the bottom's edge at its own
    // offset (the slope from the bottom runs through the soil to the face): the bottom reaches that
    // offset at the edge and goes down the face to the end, and so does the line, over the edge
    // rather than under it in a chord.
    vSfXsBuildLiftOntoToEnd(line, x, written, side, {bottom.get()}, kLiftTol,
                            iSfCodeAddMinor(iSfSectPtGetCode(x), side, 1));
  }
}

}  // namespace

// ---- slopes to the terrain ----

double dSfXsBuildSlopeToTerrain(const SfSurfGroup* group, int side, double chainage, double* outSlope) {
  double slope = kSfDefaultTerrainSlope;
  for (const SfSurface* s = pSfSurfGroupSurfaceFrom(group, iSfCodeMake2Side(6, 1, side), side);
       s && iSfCodeGetMajor(s->number) == 6; s = pSfSurfaceOuter(s, side)) {
    const SfSurfPoint* p = pSfSurfaceFindPoint(s, chainage);
    if (!p || DefinedValue(p->width)) continue;
    const double v = dSfSurfPointSlopeOrInner(s, p);
    if (DefinedValue(v)) slope = v;
    break;
  }
  if (outSlope) *outSlope = slope;
  return 1.0;
}

void vSfXsBuildExcavSlope(const SfSurfGroup* group, const SfExcavSlope* entry, int side, double chainage,
                          double* outSlope) {
  const double v = entry ? dSfExcavSlopeGetExcav(entry, side) : kSfUndefinedD;
  if (DefinedValue(v)) {
    if (outSlope) *outSlope = v;
    return;
  }
  dSfXsBuildSlopeToTerrain(group, side, chainage, outSlope);
}

// ---- lines 3 and 4 ----

void vSfXsBuildAddLine3Pts(SfDb* db, SfSection* section, SfLayerNameList* layerNames, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side) {
  AddPiece(db, section, layerNames, 3, a, b, side);
}

void vSfXsBuildAddLine4Pts(SfDb* db, SfSection* section, SfLayerNameList* layerNames, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side, const GrPolygonSet* set) {
  SfSectionLine* line4 = AddPiece(db, section, layerNames, 4, a, b, side);
  if (!line4) return;
  const GrPolygon* u97 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97);
  if (!u97) return;
  SfCalcSectLinePtr outline(SfXsBuildSectLineFromPolygon(u97));
  // The piece just added: b at the side's end, a inward of it.
  SfSectionPoint* pb = side == 1 ? pSfSectLineGetFirstPt(line4) : pSfSectLineGetLastPt(line4);
  SfSectionPoint* pa = pb ? pSfSectPtStepIn(pb, side) : nullptr;
  if (pa) vSfXsBuildSpliceAlongPolygon(u97, outline.get(), line4, pa, pb, side, iSfSectPtGetCode(a));
}

void vSfXsBuildSpliceAlongPolygon(const GrPolygon* polygon, const SfSectionLine* outline, SfSectionLine* line,
                                  SfSectionPoint* a, SfSectionPoint* b, int side, SfCode code) {
  if (!polygon || !line || !Defined(a) || !Defined(b)) return;
  const GeoPoint2d pa = SfSectPtXY(a), pb = SfSectPtXY(b);
  GeoPoint2d x1, x2;
  if (!boSfXsBuildPolygonCrossLine(polygon, &pa, &pb, &x1, 0, 1) ||
      !boSfXsBuildPolygonCrossLine(polygon, &pa, &pb, &x2, 1, 1))
    return;
  bool x1IsA = false, x2IsB = false;
  if (boGeoEqual(x1.x, x2.x) && boGeoEqual(x1.y, x2.y)) {
    // One crossing: the side of it the line runs inside the polygon decides what it stands for. The
    // point halfway from a to the crossing is taken on the segment a-b itself: read from the line at
    // its offset it would be the gap point that ends a left piece at a's offset, where a and the
    // crossing lie nearer than the reading's tolerance, and a's height on the right. Where that
    // stretch runs along the polygon's edge (the halfway point on the outline within the rounding of
    // single-precision points), an inside test there answers by how the points round, differently on
    // mirrored sides: the stretch from the crossing to b tells instead whether the line enters the
    // polygon at the crossing or leaves it.
    // Where both stretches lie outside, the segment only grazes the polygon at the crossing (a vertex
    // of its outline within the crossing's tolerance under it): no part of it runs inside, and there
    // is nothing to splice. Taking the outline from the crossing on to b would run the line down along
    // the polygon's top, away under the segment, and back up to b: a notch no ground draws.
    const GeoPoint2d mid{(pa.x + x1.x) / 2.0, (pa.y + x1.y) / 2.0};
    const GeoPoint2d beyond{(x1.x + pb.x) / 2.0, (x1.y + pb.y) / 2.0};
    const auto strictlyInside = [polygon](const GeoPoint2d& at) {
      return boSfXsBuildInPolygon(polygon, at) && !boSfXsBuildOnOutline(polygon, at, kAtSideEnd);
    };
    bool inside = boSfXsBuildInPolygon(polygon, mid);
    if (boSfXsBuildOnOutline(polygon, mid, kAtSideEnd)) inside = !strictlyInside(beyond);
    else if (!inside && !boSfXsBuildOnOutline(polygon, beyond, kAtSideEnd) && !boSfXsBuildInPolygon(polygon, beyond))
      return;
    if (inside) x1IsA = true;
    else x2IsB = true;
  } else if (outline) {
    const SfSectionPoint* op =
        side == 1 ? pSfSectLineFindOffsetLeft(outline, a->offset) : pSfSectLineFindOffsetRight(outline, a->offset);
    const bool outward = op && SfXsOutward(side).Outward(op->offset, x1.x);
    if (outward && boSfXsBuildInPolygon(polygon, GeoPoint2d{(pa.x + x1.x) / 2.0, (pa.y + x1.y) / 2.0})) x1IsA = true;
  }
  // The crossings go in between a and b: before a on side 1, before b on side 2.
  SfSectionPoint* before = side == 1 ? a : b;
  SfSectionPoint* p1 = x1IsA ? a : nullptr;
  SfSectionPoint* p2 = x2IsB ? b : nullptr;
  if (!p2) {
    p2 = pSfSectLineInsertPtValues(line, before, static_cast<float>(x2.x), static_cast<float>(x2.y), 0);
    if (!p2) return;
    if (side == 1) before = p2;  // on side 1 X1 lies right of X2
  }
  if (!p1) {
    if (side == 1) before = pSfSectPtGetNext(p2);
    else before = p2;
    p1 = pSfSectLineInsertPtValues(line, before, static_cast<float>(x1.x), static_cast<float>(x1.y), code);
    if (!p1) return;
  }
  SfCode next = std::abs(code) + 1;
  SfSectionPoint* from = AlongVerticalFromX1(line, outline, p1, p2, side, &next);
  iSfXsBuildSpliceOutward(line, outline, from, p2, side, next, 0);
  LeaveVerticalBeyond(line, outline, p1, p2, side);
  if (const SfSectionPoint* in = pSfSectPtStepIn(p2, side))
    vSfSectPtSetCode(p2, iSfSectPtGetCode(in) + (side == 1 ? -1 : 1));
}

// ---- rock ----

int boSfXsBuildFollowRock(SfSectionLine* line, SfSectionPoint* point, int side, const GrPolygonSet* set) {
  SfCalcSectLinePtr rockLine(SfXsBuildRegionLine(set, kSfRegionRock));
  SfSectionPoint* in = Defined(point) ? pSfSectPtStepIn(point, side) : nullptr;
  if (!line || !rockLine || !Defined(in)) return 0;
  // The rock point at or outward of I's offset. Where the rock's run starts there (no defined point
  // inward of it: a gap point ends the run of rock under the other side) and P does not stand at it,
  // the rock does not reach in under I and nothing is followed; the same on either side, whatever rock
  // lies under the other.
  const SfSectionPoint* r = DefinedAtOrOutward(rockLine.get(), in->offset, side);
  if (!r) return 0;
  if (!boGeoEqual(r->offset, point->offset) && !Defined(pSfSectPtStepIn(r, side))) return 0;
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  const GeoPoint2d home = SfSectPtXY(point);
  double rockOffset = home.x;
  if (boSfXsBuildPtMoveToPolygon(rock, point, side, in, 0, 1)) {
    rockOffset = point->offset;
    vSfSectPtSetXY(point, &home);
  } else if (!pSfSectLineFindSegmentAt(rockLine.get(), point->offset, point->height, 0.001)) {
    return 0;
  }
  double groundOffset = home.x;
  if (boSfXsBuildPtMoveToPolygon(pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99), point, side, nullptr, 0, 1)) {
    groundOffset = point->offset;
    vSfSectPtSetXY(point, &home);
  }
  if (side == 1 ? rockOffset < groundOffset : rockOffset > groundOffset) return 0;
  return iSfXsBuildSpliceOutward(line, rockLine.get(), in, point, side, iSfCodeMake(5, 99, 51), 1);
}

void vSfXsBuildRockUnderSlope(const void* /*ignored1*/, const GrPolygonSet* set, const void* /*ignored2*/,
                              SfSectionLine* line, int side) {
  SfSectionPoint* o = pSfSectLineGetOuterPt(line, side);
  SfSectionPoint* i = Defined(o) ? pSfSectPtStepIn(o, side) : nullptr;
  SfSectionPoint* i2 = Defined(i) ? pSfSectPtStepIn(i, side) : nullptr;
  if (!Defined(i2)) return;
  if (iSfCodeGetMajor(iSfSectPtGetCode(i2)) != 5 || iSfCodeGetMajor(iSfSectPtGetCode(i)) != 6) return;
  const GeoPoint2d pi = SfSectPtXY(i), po = SfSectPtXY(o);
  GeoPoint2d rockX, soilX;
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  if (!boSfXsBuildPolygonCrossLine(rock, &pi, &po, &rockX, 1, 1) ||
      !boSfXsBuildPolygonCrossLine(pSfXsBuildFindRegionPolygon(set, kSfRegionSoil), &pi, &po, &soilX, 1, 1))
    return;
  SfCalcSectLinePtr rockLine(SfXsBuildRegionLine(set, kSfRegionRock));
  // A slope that meets no ground within the section and reaches the section's edge inside the rock
  // (the rock rising faster than the slope) never passes into soil: both polygons end at the edge, so
  // the crossings found there are the edge itself. The rock is followed out to the edge and the side
  // ends on the rock's surface there, where the rock line reaches the edge coming from inward: O moves
  // up to it. At the slope's own height O would leave the line coming down the edge from the rock's
  // surface to a point inside the rock.
  bool endsInRock = false;
  if (rockLine && AtRockEdge(rock, po, side) && std::fabs(rockX.x - po.x) <= kAtSideEnd &&
      std::fabs(rockX.y - po.y) <= kAtSideEnd) {
    const double top = SfXsLineProfile(rockLine.get(), kSameOffset).ReachedAt(po.x, side == 2);
    if (top > po.y) {
      endsInRock = true;
      rockX = soilX = GeoPoint2d{po.x, top};
      vSfSectPtSetXY(o, &rockX);
    }
  }
  // I stands where the slope, out of the rock for good, leaves the soil, which lies outward of the
  // rock crossing. Where the soil's last crossing lies inward of it (the slope leaves the soil, comes
  // back into it over a rise of the ground and then passes a step of the rock that stands up through
  // it), the slope runs in soil from the rock crossing to O: I would fold the line back inward past R,
  // so it goes to R, where the slope leaves the rock, and goes with R's point below.
  if (side == 1 ? soilX.x > rockX.x : soilX.x < rockX.x) soilX = rockX;
  vSfSectPtSetXY(i, &soilX);
  // R goes in inward of I on either side (in front of I on side 2, behind it on side 1), so that the
  // rock points spliced in between I' and R keep the line running outward.
  SfSectionPoint* r = pSfSectLineInsertPt(line, side == 1 ? pSfSectPtGetNext(i) : i);
  if (!r) return;
  vSfSectPtSetXY(r, &rockX);
  const SfCode c2 = iSfSectPtGetCode(i2);
  const SfCode start = iSfCodeGetMinor(c2) < 51 ? iSfCodeMake(5, 99, 51) : std::abs(c2) + 1;
  if (rockLine && iSfXsBuildSpliceOutward(line, rockLine.get(), i2, r, side, start, 0) &&
      boGeoEqual(r->offset, i->offset) && boGeoEqual(r->height, i->height))
    vSfSectLineDeletePt(line, i);
  if (!endsInRock) return;
  // O ends the side on the rock's surface; the points the splice brought in where it stands (R, the
  // rock line's own point at the edge) go.
  vSfXsBuildDeleteWhile(line, pSfSectPtStepIn(o, side), side, SfXsWalk::kInward, i2, [&rockX](const SfSectionPoint* q) {
    return Defined(q) && boSfSectPtEqualXY(q, &rockX, kSameOffset);
  });
}

int boSfXsBuildRockAbove(const GrPolygonSet* set, double depth, const SfSectionPoint* point) {
  const GrPolygon* rock = pSfXsBuildFindRegionPolygon(set, kSfRegionRock);
  if (!rock || !Defined(point)) return 0;
  const GeoPoint2d p = SfSectPtXY(point), up{p.x, p.y + 200.0};
  GeoPoint2d x;
  if (!boSfXsBuildPolygonCrossLine(rock, &p, &up, &x, 0, 1)) return 0;
  return x.y - p.y > depth ? 1 : 0;
}

// ---- removals ----

int iSfXsBuildFillRemoval(SfDb* db, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                          const GrPolygonSet* set, SfSectionPoint* point, SfSection* section, SfSectionLine* line,
                          int side, double slope, SfCode code, const SfSurfGroup* group, SfLayerNameList* layerNames,
                          int first, int mode) {
  if (!line || !section) return 0;
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  const GrPolygon* u97 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97);
  const int fillCode = topsoil ? iSfTopsoilRemovalGetFillCode(topsoil) : kSfUndefined;
  const int uMode = unsuitable ? iSfUnsuitableSoilGetMode(unsuitable) : kSfUndefined;
  int step = 1;  // c1 = 8.<step>, c2 = 8.<step - 1>.51
  auto c1 = [&] { return iSfCodeMakeSide(8, step, 0, side); };
  auto c2 = [&] { return iSfCodeMakeSide(8, step - 1, 51, side); };
  const bool pIn99 = point && boSfXsBuildSectPtInPolygon(p99, point);
  SfCalcSectLinePtr outline97;
  auto outline = [&]() -> const SfSectionLine* {
    if (!outline97 && u97) outline97.reset(SfXsBuildSectLineFromPolygon(u97));
    return outline97.get();
  };

  // Removal down to the ground: the slope to the ground body, then a step down to union 97.
  if (fillCode == 3 || uMode == 3) return RemoveDownToGround(line, point, side, slope, code, c1(), p99, u97, pIn99);

  // The slope to the removal polygon, else to the ground body.
  SfCalcHostLinePtr removal(SfXsBuildUnionPolygonCopy(set, unsuitable ? 0 : 1));
  double d = 0.0;
  if (!removal || !boSfXsBuildPolygonSlopeDist(removal.get(), point, slope, &d, side)) {
    double d99 = 0.0;
    if (!boSfXsBuildPolygonSlopeDist(p99, point, slope, &d99, side)) return 0;
    if (!pIn99) pSfSectLineExtendSide(line, side, d99, slope, code);
    return 1;
  }

  // N on the removal polygon; X where N's inner segment leaves the ground body.
  SfSectionPoint* n = pSfSectLineExtendSide(line, side, d, slope, code);
  if (!n) return 0;
  const GeoPoint2d nxy = SfSectPtXY(n);
  SfSectionPoint* x = nullptr;  // X as put into the line
  GeoPoint2d xy;
  if (boSfXsBuildPolygonCrossSeg(p99, n, side == 1 ? 1 : 0, &xy, 1) && !boSfSectPtEqualXY(n, &xy, 0.0005)) {
    if (first) {
      PointPtr loose = LoosePoint(xy, iSfSectPtGetCode(n));
      vSfXsBuildAddLine3Pts(db, section, layerNames, loose.get(), n, side);
      if (mode) {
        const SfCode nc = iSfSectPtGetCode(n);
        x = pSfSectLineInsertPtValues(line, side == 1 ? pSfSectPtGetNext(n) : n, static_cast<float>(xy.x),
                                      static_cast<float>(xy.y), nc);
        vSfSectPtSetCode(n, iSfCodeAddMinor(nc, side, 1));
      }
    }
  } else if (pIn99 && first) {
    vSfXsBuildAddLine3Pts(db, section, layerNames, point, n, side);
  }

  // The topsoil below the unsuitable soil: up to union 96.
  SfSectionPoint* start = n;        // where the remaining slope starts
  SfSectionPoint* written = nullptr;  // the last slope point written to line 4
  if (topsoil && unsuitable && fillCode != uMode && boSfUnsuitableSoilModeIsValid(uMode)) {
    removal.reset(SfXsBuildUnionPolygonCopy(set, 1));
    if (uMode == 2) {
      // The step climbs the unsuitable soil from N to union 96. Where that soil has no thickness at N
      // (its top and the soil's top one line there), N already lies on union 96: the step meets nothing
      // above it, or meets it at N, and would stand as a ray 20 m up in the air. It then goes, and the
      // rest starts from N.
      bool moved = false;
      if (SfSectionPoint* s = NearVertical(line, side, true, c1(), removal.get(), &moved)) {
        if (moved && !boSfSectPtEqualXY(s, &nxy, kAtSideEnd))
          start = s;
        else
          vSfSectLineDeletePt(line, s);
      }
    } else {
      double t = kSfDefaultTerrainSlope, d2 = 0.0;
      dSfXsBuildSlopeToTerrain(group, side, section->chainage, &t);
      if (SlopeDistFrom(removal.get(), n, t, side, &d2) && d2 > kMinSlopeDist) {
        if (SfSectionPoint* np = pSfSectLineExtendSide(line, side, d2, t, c1())) {
          if (first) {
            vSfXsBuildAddLine4Pts(db, section, layerNames, n, np, side, set);
            written = np;
          }
          vSfXsBuildSpliceAlongPolygon(u97, outline(), line, pSfSectPtStepIn(np, side), np, side, c2());
          start = np;
        }
      }
    }
    ++step;
  }

  // The rest up to the ground body, from the point the slope starts at.
  const int rest = topsoil ? fillCode : uMode;
  if (rest == 2) {
    StepUpToGround(line, start, side, c1(), p99);
  } else {
    double t = kSfDefaultTerrainSlope, d3 = 0.0;
    dSfXsBuildSlopeToTerrain(group, side, section->chainage, &t);
    if (SlopeDistFrom(p99, start, t, side, &d3) && d3 > kMinSlopeDist) {
      if (SfSectionPoint* np = pSfSectLineExtendSide(line, side, d3, t, c1())) {
        if (first) {
          vSfXsBuildAddLine4Pts(db, section, layerNames, start, np, side, set);
          written = np;
        }
        vSfXsBuildSpliceAlongPolygon(u97, outline(), line, pSfSectPtStepIn(np, side), np, side, c2());
      }
    }
  }

  if (x && written) JoinXToWrittenEnd(db, line, x, written, side);
  return 1;
}

int iSfXsBuildCutRemoval(const void* /*ignored*/, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                         const GrPolygonSet* set, SfSection* section, SfSectionLine* line, int side, double slope,
                         const SfSurfGroup* group) {
  if (!line || !section) return 0;
  const SfSectionPoint* outer = pSfSectLineGetOuterPt(line, side);
  const bool hasOuter = outer != nullptr;
  const GeoPoint2d o = hasOuter ? SfSectPtXY(outer) : GeoPoint2d{};
  const int cutCode = topsoil ? iSfTopsoilRemovalGetCutCode(topsoil) : kSfUndefined;
  const int uMode = unsuitable ? iSfUnsuitableSoilGetMode(unsuitable) : kSfUndefined;
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  const double chainage = section->chainage;

  // A placed point stays only when it moved and does not end where the side ended.
  auto stays = [&](SfSectionPoint* p, bool moved) {
    if (!p) return false;
    if (moved && !(hasOuter && boSfSectPtEqualXY(p, &o, kAtSideEnd))) return true;
    vSfSectLineDeletePt(line, p);
    return false;
  };
  // A point far out along the slope moved back onto the polygon, the rock under the slope split off.
  // (The point is put in where the move back ends: a million down a falling slope it would read as a
  // gap point.) The move ends at the crossing nearest the side's end, so a side that ends on the
  // polygon's outline ends there: the slope meets the polygon where it starts, whether the host reports
  // that crossing off the start by rounding or not at all (and the slope meets the polygon again
  // farther out, as over a bumpy ground).
  auto alongSlope = [&](const GrPolygon* polygon, SfCode code) {
    const double s = CutSlope(line, side, slope, group, chainage);
    const SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    if (!Defined(end)) return false;
    const GeoPoint2d from = SfSectPtXY(end), far{from.x + (side == 1 ? -kSfXsFar : kSfXsFar), from.y + kSfXsFar * s};
    if (boSfXsBuildOnOutline(polygon, from, kAtSideEnd)) return false;
    GeoPoint2d x;
    if (!boSfXsBuildPolygonCrossStretch(polygon, &from, &far, 0, 1, &x)) return false;
    if (hasOuter && std::fabs(x.x - o.x) <= kAtSideEnd && std::fabs(x.y - o.y) <= kAtSideEnd) return false;
    SfSectionPoint* p = pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(x.x), static_cast<float>(x.y), code);
    if (!stays(p, true)) return false;
    vSfXsBuildRockUnderSlope(nullptr, set, nullptr, line, side);
    return true;
  };
  // A side that ends on the polygon's outline (the top of the unsuitable soil just reached where the
  // ground's top is the same line) has no step to climb there: single precision would put the end a
  // hair under the outline or over it, and the step's point on the end or nowhere.
  auto step = [&](const GrPolygon* polygon, SfCode code) {
    const SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
    if (Defined(end) && boSfXsBuildOnOutline(polygon, SfSectPtXY(end), kAtSideEnd)) return false;
    bool moved = false;
    SfSectionPoint* p = NearVertical(line, side, true, code, polygon, &moved);
    if (!stays(p, moved)) return false;
    DropColumnUnderStep(line, p, side);
    return true;
  };

  const SfCode c801 = iSfCodeMake2Side(8, 1, side);
  if (cutCode == 3 || uMode == 3) {
    if (!p99) return 0;
    return step(p99, c801) ? 1 : 0;
  }
  int result = 0;
  SfCode code = c801;
  int useCode = topsoil ? cutCode : uMode;
  const GrPolygon* r11 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnsuitable);
  if (topsoil && unsuitable && r11 && cutCode != uMode) {
    const bool placed = uMode == 2 ? step(r11, c801) : alongSlope(r11, c801);
    if (placed) {
      code = iSfCodeMake2Side(8, 11, side);
      result = 1;
    }
    useCode = cutCode;
  }
  const bool placed = useCode == 2 ? step(p99, code) : alongSlope(p99, code);
  return placed ? 1 : result;
}

void vSfXsBuildUnsuitableUnderDitch(SfDb* db, const GrPolygonSet* set, const SfSurfGroup* group, SfSection* section,
                                    SfSectionLine* line, int side, SfLayerNameList* layerNames) {
  if (!section || !line) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfExcavSlope* entry = nullptr;
  if (iSfDesignGetSuperstructMode(design) == 1) {
    entry = pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), section->chainage);
    if (entry && DefinedValue(dSfExcavSlopeGetStoneSide(entry, side))) return;
  }
  if (!pSfXsBuildFindRegionPolygon(set, kSfRegionUnsuitable)) return;

  // The ditch point to start from.
  SfSectionPoint* s = pSfXsBuildLowestCat4Pt(line, side);
  if (!s || !pSfSectPtStepIn(s, side)) return;
  for (SfSectionPoint* in = pSfSectPtStepIn(s, side);
       iSfCodeGetMajor(iSfSectPtGetCode(s)) == 4 && Defined(in) && Defined(s) &&
       static_cast<double>(s->height) - in->height >= 0.0;
       in = pSfSectPtStepIn(s, side))
    s = in;
  SfSectionPoint* sin = pSfSectPtStepIn(s, side);
  const GrPolygon* p99 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion99);
  const GrPolygon* u97 = pSfXsBuildFindRegionPolygon(set, kSfRegionUnion97);
  if (!Defined(sin) || !Defined(s) || iSfCodeGetMajor(iSfSectPtGetCode(s)) != 4 || !p99 || !u97) return;
  if (!boSfXsBuildPtInRegion(set, s, kSfRegionUnsuitable) || boSfXsBuildPtInRegion(set, s, kSfRegionSoil) ||
      boSfXsBuildPtInRegion(set, s, kSfRegionRock))
    return;

  // Down the ditch slope to union 97.
  const GeoPoint2d ps = SfSectPtXY(s), pin = SfSectPtXY(sin);
  const double dx = ps.x - pin.x, dy = ps.y - pin.y, len = std::hypot(dx, dy);
  if (!(len > 0.0)) return;
  const GeoPoint2d far{ps.x + dx / len * kSfXsFar, ps.y + dy / len * kSfXsFar};
  GeoPoint2d x;
  if (!boSfXsBuildPolygonCrossLine(u97, &ps, &far, &x, 0, 1)) return;
  PointPtr px = LoosePoint(x, iSfSectPtGetCode(s));
  if (!px) return;
  vSfXsBuildAddLine3Pts(db, section, layerNames, s, px.get(), side);

  // Up the excavation slope to the ground body, kept within the corridor of the line.
  double v = kSfDefaultTerrainSlope;
  vSfXsBuildExcavSlope(group, entry, side, section->chainage, &v);
  const GeoPoint2d reach{side == 1 ? -kSfXsFar : kSfXsFar, x.y + kSfXsFar * v};
  GeoPoint2d y;
  if (!boSfXsBuildPolygonCrossLine(p99, &x, &reach, &y, 0, 1)) return;
  SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(db, line, 1, 1, 20.0, 0.0));
  GeoPoint2d yc;
  if (corridor && boSfXsBuildPolygonCrossLine(corridor.get(), &x, &y, &yc, 0, 0)) y = yc;
  PointPtr py = LoosePoint(y, iSfSectPtGetCode(s));
  if (py) vSfXsBuildAddLine4Pts(db, section, layerNames, px.get(), py.get(), side, set);
}

void vSfXsBuildSurfaceSlopesFromRock(SfDb* db, SfSurface* surface, double minDepth, double minLength, double slopeA,
                                     double slopeB) {
  if (!db || !surface) return;
  vSfSurfaceClearPoints(surface);
  const int side = surface->number < 0 ? 1 : 2;
  // The sections that take part, in order, with what each tells.
  struct Seen {
    double chainage;
    bool has5;      // a slope point in the side's outer part of line 0
    bool rockHigh;  // rock more than minDepth above the code-4.00 point
  };
  std::vector<Seen> seen;
  const SfSectionSet* sections = pSfDbGetCrossSections(db);
  const SfLayerNameList* names = pSfDbGetLayerNames(db);
  for (const SfSection* sec = pSfSectsGetFirst(sections); sec; sec = pSfSectGetNext(sec)) {
    SfCalcLineSetPtr regions(SfPlanAreaPolygons(sec, iSfDbGetCalcPhys(db), names));
    if (!regions) continue;
    const SfSectionLine* line0 = pSfSectFindLine(sec, TheoId(db, 0));
    const SfSectionPoint* p = line0 ? pSfSectLineFindCodeInside(line0, iSfCodeMake2Side(4, 0, side), side) : nullptr;
    const bool has5 = p && boSfSectLineSideHasCode5(line0, side);
    const bool high = p && boSfXsBuildRockAbove(regions.get(), minDepth, p);
    seen.push_back({sec->chainage, has5, high});
  }
  auto add = [&](double chainage, double slope) { pSfSurfaceAddPoint(surface, chainage, kSfUndefinedD, slope); };
  bool started = false, open = false, mark = false;
  double stretch = kSfUndefinedD;  // first chainage of the open stretch
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    if (s.rockHigh) mark = true;
    bool endAdded = false;  // (this chainage, B) is in already
    if (i == 0) {
      if (!s.has5) {
        add(s.chainage, slopeB);
        started = endAdded = true;
      } else {
        open = true;
        stretch = s.chainage;
      }
    } else if (!s.has5 && open) {
      if (mark || s.chainage - stretch >= minLength) {
        if (!started) add(seen[0].chainage, slopeB);
      } else {
        if (started) add(stretch - 0.001, slopeB);
        add(stretch, slopeA);
        add(s.chainage - 0.001, slopeA);
        add(s.chainage, slopeB);
        endAdded = true;
      }
      started = true;
      mark = false;
      open = false;
    } else if (s.has5 && !open) {
      open = true;
      stretch = s.chainage;
    }
    if (i + 1 == seen.size()) {
      if (!open || mark || s.chainage - stretch >= minLength) {
        if (!endAdded) add(s.chainage, slopeB);
      } else {
        if (started) add(stretch - 0.001, slopeB);
        add(stretch, slopeA);
        add(s.chainage, slopeA);
      }
    }
  }
}
