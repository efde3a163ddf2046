// The surface profile builder.
#include "calc/surfbuilder.h"

#include <cmath>
#include <vector>

#include "calc/keypoints.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/regions.h"
#include "calc/removalslopes.h"
#include "calc/slopebench.h"
#include "design/design.h"
#include "design/nrmparams.h"
#include "design/pavementquery.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "foundation/intersect.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kExtentMin = 0.0005;       // a width or rise below this adds no point
constexpr double kInsideStep = 0.001;       // how far a point is moved inward to test where it lies
constexpr double kDitchTestStep = 0.0001;   // the ditch test point lies this far inward of the ditch bottom
constexpr double kLowerBy = 0.0001;         // a ditch point must be this much lower to replace another
constexpr double kRockDy = 0.0001;          // a ditch bottom raised by this is tested for rock
// The ditch test point is lowered by this: a ditch bottom on the ground's surface lies in the ground,
// whichever way single precision rounds the bottom and the ground at any height.
constexpr double kDitchTestDrop = 0.0005;
constexpr double kSearchLength = 0.0002;    // lengthening of a slope when it is crossed with soil and rock
constexpr double kOnOutline = 0.0005;       // a slope's end this near a polygon's outline lies on it
constexpr double kPavementRun = 100.0;      // length of the pavement bottom line and the profile's extension
constexpr int kBuildRockBench = 0x10;
constexpr int kBuildMinDitchDepth = 8;
constexpr int kBuildFollowRock = 0x80000;

bool Defined(double v) { return v > -99998.0; }
bool IsZero(double v) { return std::fabs(v) < 1e-5; }

int Category(SfCode code) { return iSfCodeGetMajor(code); }
int CategoryOf(const SfSectionPoint* p) { return p ? Category(iSfSectPtGetCode(p)) : -1; }

SfSectionPoint* EndOfSide(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// Rise per unit of horizontal distance from a to b (0.0 for a vertical step).
double SlopeBetween(const GeoPoint2d& a, const GeoPoint2d& b) {
  const double run = std::fabs(b.x - a.x);
  return run > 1e-9 ? (b.y - a.y) / run : 0.0;
}

// The point moved by dist outward on the side along slope.
GeoPoint2d Outward(const GeoPoint2d& p, int side, double dist, double slope) {
  return GeoPoint2d{p.x + (side == 1 ? -dist : dist), p.y + dist * slope};
}

// Whether a crossing of a slope drawn from start with the polygon is the start's own: the start lies
// on the outline and so does the stretch from it to the crossing (its middle within kOnOutline). A
// slope drawn from a point on the outline leaves the polygon there, but single precision puts the start
// a hair inside or outside it, and where the slope runs nearly along the edge the crossing the host
// reports lies millimetres beyond the start: a height rounded by 6e-5 at 1000 moves it 2 mm along a
// slope 0.03 steeper than the edge. Such a crossing tells nothing the start did not.
bool StartsOwnCrossing(const GrPolygon* polygon, const GeoPoint2d& start, const GeoPoint2d& x) {
  const GeoPoint2d middle{(start.x + x.x) / 2.0, (start.y + x.y) / 2.0};
  return boSfXsBuildOnOutline(polygon, start, kOnOutline) && boSfXsBuildOnOutline(polygon, middle, kOnOutline);
}

// Points laid out for a test only; deleted again whatever way the test is left.
class TempPoints {
 public:
  explicit TempPoints(SfSectionLine* line) : line_(line) {}
  ~TempPoints() {
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) vSfSectLineDeletePt(line_, *it);
  }
  TempPoints(const TempPoints&) = delete;
  TempPoints& operator=(const TempPoints&) = delete;
  void Add(SfSectionPoint* p) { points_.push_back(p); }
  const std::vector<SfSectionPoint*>& Points() const { return points_; }

 private:
  SfSectionLine* line_;
  std::vector<SfSectionPoint*> points_;
};

// One side of one line: the state of the outward walk.
class SideBuilder {
 public:
  SideBuilder(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int mode, int option,
              SfSectionLine* line, const SfSurfGroup* group, const SfTopsoilRemoval* topsoil,
              const SfUnsuitableSoil* unsuitable, const SfLayerNameList* layerNames, double h0,
              SfSectionPoint* start, int side)
      : db_(db), section_(section), regions_(regions), first_(first), mode_(mode), option_(option), line_(line),
        group_(group), topsoil_(topsoil), unsuitable_(unsuitable), layerNames_(layerNames), h0_(h0), start_(start),
        side_(side), last_(start) {
    design_ = pSfDbGetDesign(db);
    chainage_ = section->chainage;
    ground_ = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
    removal_ = pSfXsBuildUnionPolygon(regions, topsoil ? 1 : 0, unsuitable ? 1 : 0);
    union97_ = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion97);
    rock_ = pSfXsBuildFindRegionPolygon(regions, kSfRegionRock);
    entry_ = topsoil || unsuitable;
    if (first) {
      const SfFillDitches* fd = pSfDesignGetFillDitches(design_);
      const auto* list = side == 1 ? pSfFillDitchesGetLeft(fd) : pSfFillDitchesGetRight(fd);
      fillDitch_ = fd && pSfFillDitchFindAt(list, chainage_) != nullptr;
    }
  }

  void Run();

 private:
  enum class Step {
    Next,      // on to the next surface
    Again,     // the same surface once more, by the slope or ditch rules
    End,       // the side ends; the closing steps follow
    Stop,      // the side ends without the closing steps of the walk
    Rebuilt,   // the side was built anew; nothing more to do here
  };

  Step Normal(const SfSurface* s, double w, double sl);
  Step Slopes(const SfSurface* s, double w, double sl);
  Step AfterDitch(const SfSurface* s, double w, double sl);
  Step CutToSoilOrRock(const SfSurface* s, double dist, double sl);
  Step EndAtBorder();
  void EndWhereTheEdgeIsReached();
  void Finish(bool closing);

  int Building(int bits) const { return boSfDesignTestBuildSetting(design_, bits); }
  // Whether the rock line and the topmost region line pass through the point at one place (0.01).
  bool RockIsGroundAt(const SfSectionPoint* p) const { return boSfXsBuildRockIsGroundAt(regions_, p) != 0; }
  bool InPolygon(const GrPolygon* polygon, const SfSectionPoint* p) const {
    return boSfXsBuildSectPtInPolygon(polygon, p);
  }
  // A face drawn from the rock point last_ to n: n moves to the face's farthest crossing with the
  // rock's outline, one at last_ itself or its own (StartsOwnCrossing) left out. Whether it moved.
  bool MoveFaceToRock(SfSectionPoint* n) const {
    GeoPoint2d x;
    if (!boSfXsBuildPolygonCrossInner(rock_, n, side_, last_, 1, 1, &x) ||
        StartsOwnCrossing(rock_, SfSectPtXY(last_), x))
      return false;
    vSfSectPtSetXY(n, &x);
    return true;
  }
  // The length of a rock slope from last_ to where it leaves the rock. A ditch bottom on the rock's
  // outline with the rock beside it (a face of the rock rising from the bottom's outer edge) has the
  // slope enter the rock where it starts: that crossing is no end, and the slope runs on through the
  // rock to where it leaves it. A bottom on the rock's top, the slope rising out of the rock at once,
  // keeps its crossing at the start.
  bool RockSlopeDist(double sl, double* d) const {
    if (!boSfXsBuildPolygonSlopeDist(rock_, last_, sl, d, side_)) return false;
    const GeoPoint2d from = SfSectPtXY(last_);
    if (*d > kOnOutline || !boSfXsBuildOnOutline(rock_, from, kOnOutline)) return true;
    const GeoPoint2d in = Outward(from, side_, kInsideStep, sl);
    if (!boSfXsBuildInPolygon(rock_, in)) return true;
    const GeoPoint2d far = Outward(from, side_, kSfXsFar, sl);
    GeoPoint2d x;
    if (boSfXsBuildPolygonCrossStretch(rock_, &in, &far, 0, 1, &x)) *d = std::fabs(x.x - from.x);
    return true;
  }
  bool InwardInside(const GrPolygon* polygon, const SfSectionPoint* p) const {
    return boSfXsBuildSectPtInPolygonSide(polygon, p, side_, kInsideStep, 0.0);
  }
  // Whether the point lies above the ground body within its extent: outside it, off its outline.
  bool AboveTheGround(const SfSectionPoint* p) const {
    if (!ground_ || !p || !boSfSectPtIsDefined(p)) return false;
    GeoBox2d box;
    vYgPolygonGetExtent(ground_, &box);
    const GeoPoint2d xy = SfSectPtXY(p);
    return xy.x > box.minX && xy.x < box.maxX && xy.y > box.minY && !InPolygon(ground_, p) &&
           !boSfXsBuildOnOutline(ground_, xy, kOnOutline);
  }
  SfLayerNameList* Names() const { return const_cast<SfLayerNameList*>(layerNames_); }

  SfDb* db_;
  SfSection* section_;
  const GrPolygonSet* regions_;
  int first_, mode_, option_;
  SfSectionLine* line_;
  const SfSurfGroup* group_;
  const SfTopsoilRemoval* topsoil_;
  const SfUnsuitableSoil* unsuitable_;
  const SfLayerNameList* layerNames_;
  double h0_;
  SfSectionPoint* start_;
  int side_;

  const SfDesign* design_ = nullptr;
  double chainage_ = 0.0;
  const GrPolygon* ground_ = nullptr;   // union 99: the ground body
  const GrPolygon* removal_ = nullptr;  // union 97, 99 or 96 by the removals that apply
  const GrPolygon* union97_ = nullptr;
  const GrPolygon* rock_ = nullptr;
  bool entry_ = false;                  // a topsoil removal or an unsuitable soil applies
  bool fillDitch_ = false;

  bool ditchReached_ = false;
  bool slopeMode_ = false;
  bool ditchInRock_ = false;
  bool chainDone_ = false;
  bool skipCat5_ = false;
  SfSectionPoint* last_;                // the side's last point while the walk goes on; unread once a step
                                        //   ends the side (a cut removal may take that point away)
  float footHeight_ = 0.0f;
  double lastSlope_ = kSfUndefinedD;
};

void SideBuilder::Run() {
  Step step = Step::Next;
  const SfSurface* s = pSfSurfGroupInnerSurface(group_, side_);
  for (; s && step == Step::Next; s = pSfSurfaceOuter(s, side_)) {
    // Each surface's width and slope once, from the point the side has reached.
    double w = kSfUndefinedD, sl = kSfUndefinedD;
    const bool known = boSfSurfaceGetSectWidthSlope(db_, group_, s, section_, last_, &w, &sl, &lastSlope_);
    if (!ditchReached_ && !slopeMode_) {
      if (!known) continue;
      step = Normal(s, w, sl);
      if (step != Step::Again) continue;
    } else if (!known) {
      continue;
    }
    // A ditch whose bottom the minimum depth moved out over ground falling away, with no face from it
    // meeting the ground, leaves the side in the air: the outer surfaces run from it as slopes to the
    // ground, as after a rejected ditch, so that the side closes on the ground.
    if (ditchReached_ && !slopeMode_ && Category(s->number) == 7 && AboveTheGround(last_)) slopeMode_ = true;
    step = slopeMode_ ? Slopes(s, w, sl) : AfterDitch(s, w, sl);
  }
  if (step == Step::Rebuilt) return;
  Finish(step != Step::Stop);
}

// Neither a ditch nor a slope yet: inner surfaces are added, and at the first surface of category 4 or
// more the ditch test decides how the side goes on.
SideBuilder::Step SideBuilder::Normal(const SfSurface* s, double w, double sl) {
  const int cat = Category(s->number);
  if (cat > 3 && first_) {
    if (!chainDone_) {
      chainDone_ = true;
      int stop = 0;
      if (SfSectionPoint* end = SfXsBuildCodedChain(regions_, db_, group_, h0_, section_, line_, last_, side_, &stop))
        last_ = end;
      if (stop) return Step::Stop;
    }
    if (boSfXsBuildInTunnel(db_, chainage_)) return Step::Stop;
  }
  const bool slopeKind = cat >= 5 && cat <= 7;
  const bool extent = Defined(w) && boSfXsBuildHasExtent(w, sl);
  if (extent && !slopeKind) {
    SfSectionPoint* n = pSfSectLineExtendSide(line_, side_, w, sl, s->number);
    if (!n) return Step::End;
    last_ = n;
    if (fillDitch_ && cat == 4) return Step::Next;
  }
  if (cat < 4) return Step::Next;

  if (iSfXsBuildOuterCat4Stop(db_, group_, s, section_, line_, side_, regions_, last_, unsuitable_, topsoil_,
                              option_)) {
    ditchReached_ = true;
    // Only a ditch point is deepened; a slope that starts at the road's edge leaves the edge where it is.
    if (CategoryOf(last_) == 4)
      iSfXsBuildMinDitchDepth(db_, regions_, group_, s, section_, line_, last_, side_, sl, first_);
    ditchInRock_ = boSfXsBuildPtInRegionDy(regions_, last_, kSfRegionRock, kRockDy);
  } else {
    if (cat == 4 && CategoryOf(last_) >= 4 && !fillDitch_) {
      SfSectionPoint* inner = pSfSectPtStepIn(last_, side_);
      if (inner && option_ == 0 &&
          iSfXsBuildOuterCat4Stop(db_, group_, s, section_, line_, side_, regions_, inner, unsuitable_, topsoil_, 0) &&
          boSfXsBuildPtMoveToRegion99(regions_, last_, side_, 1))
        return Step::End;
      vSfSectLineDeletePt(line_, last_);
      last_ = inner;
    }
    slopeMode_ = true;
  }
  return extent && !slopeKind ? Step::Next : Step::Again;
}

// After a rejected ditch: the outer surfaces (category 7) run as slopes down to the ground, or to the
// removal polygons where topsoil or unsuitable soil is removed.
SideBuilder::Step SideBuilder::Slopes(const SfSurface* s, double w, double sl) {
  if (Category(s->number) != 7 || IsZero(w) || !last_) return Step::Next;
  if (CategoryOf(last_) == 7 && boSfXsBuildSectPtInPolygonShift(removal_, last_, 0.0, -kLowerBy)) return Step::Next;
  if (!Defined(w)) {
    double d = 0.0;
    if (!entry_) {
      if (!ground_ || !(boSfXsBuildPolygonSlopeDist(ground_, last_, sl, &d, side_) ||
                        boSfXsBuildRaisedBoxSlopeDist(db_, group_, s, section_, ground_, line_, last_, side_, sl, &d)))
        return Step::Next;
    } else {
      if (iSfXsBuildFillRemoval(db_, topsoil_, unsuitable_, regions_, last_, section_, line_, side_, sl, s->number,
                                group_, Names(), first_, mode_))
        return EndAtBorder();
      if (!boSfXsBuildRaisedBoxSlopeDist(db_, group_, s, section_, ground_, line_, last_, side_, sl, &d))
        return Step::Next;
    }
    w = d;
  }
  if (!(w >= 0.0)) return Step::Next;
  SfSectionPoint* n = pSfSectLineExtendSide(line_, side_, w, sl, s->number);
  if (!n) return Step::End;
  last_ = n;
  if (!entry_) {
    if (!InwardInside(ground_, n)) return Step::Next;
    boSfXsBuildPtMoveToRegion99(regions_, n, side_, 1);
    return EndAtBorder();
  }
  if (!InwardInside(union97_, n)) return Step::Next;
  if (n != start_) {
    last_ = pSfSectPtStepIn(n, side_);
    vSfSectLineDeletePt(line_, n);
  }
  iSfXsBuildFillRemoval(db_, topsoil_, unsuitable_, regions_, last_, section_, line_, side_, sl, s->number, group_,
                        Names(), first_, mode_);
  return EndAtBorder();
}

// A side that ends where its outer point lies on the outer border of the ground body's extent reached no
// ground there: it is built anew with the ditch accepted.
SideBuilder::Step SideBuilder::EndAtBorder() {
  if (option_ == 2) return Step::End;
  const SfSectionPoint* outer = pSfSectLineGetOuterPt(line_, side_);
  if (!outer || !boSfXsBuildAtRegionBorder(ground_, side_, outer, 0)) return Step::End;
  vSfXsBuildDeleteOuterCodedAll(db_, section_, line_, side_, first_);
  vSfXsBuildSurfaceSide(db_, section_, regions_, first_, mode_, 2, line_, group_, topsoil_, unsuitable_, layerNames_,
                        h0_, start_, side_);
  return Step::Rebuilt;
}

// After an accepted ditch: the ditch and slope surfaces (categories 4 to 6) end on the ground, on the
// rock or at the removal polygons.
SideBuilder::Step SideBuilder::AfterDitch(const SfSurface* s, double w, double sl) {
  const int cat = Category(s->number);
  if (cat < 4 || cat > 6 || IsZero(w)) return Step::Next;
  if (cat == 5 && skipCat5_) return Step::Next;
  if (!last_) return Step::End;

  // The foot of the slope, and a rock bench where the soil slope follows the rock slope.
  const int lastCat = CategoryOf(last_);
  if (lastCat < 5 && cat < 6) {
    footHeight_ = last_->height;
  } else if (lastCat == 5 && cat == 6) {
    if (Building(kBuildRockBench)) {
      SfSectionPoint* bench = SfXsBuildRockBenchFromRegion(db_, section_, line_, last_, side_,
                                                           static_cast<double>(last_->height) - footHeight_, sl,
                                                           regions_);
      // No bench: where the rock is the ground itself the side ends; where no bench is due (no bench
      // table entry, a slope too low) the soil slope goes on from the rock.
      if (!bench && RockIsGroundAt(last_)) return Step::End;
      if (bench) last_ = bench;
    }
    if (rock_ && pSfXsBuildFirstRegionPolygon(regions_) == rock_) return Step::End;
    if (!boSfSurfaceGetSectWidthSlope(db_, group_, s, section_, last_, &w, &sl, &lastSlope_) || IsZero(w))
      return Step::Next;
  }

  // A width that runs to the ground (or, in rock, out of the rock).
  if (!Defined(w)) {
    double d = 0.0;
    if (ditchInRock_ && cat == 5) {
      if (!RockSlopeDist(sl, &d)) return Step::Next;
    } else {
      if (cat != 4 && cat != 6) return Step::Next;
      const GrPolygon* top = pSfXsBuildFirstRegionPolygon(regions_);
      if (entry_ && top && top != rock_ && boSfXsBuildPolygonSlopeDist(ground_, last_, sl, &d, side_) &&
          d > kExtentMin)
        return CutToSoilOrRock(s, d, sl);
      if (!boSfXsBuildPolygonSlopeDist(ground_, last_, sl, &d, side_)) return Step::Next;
    }
    w = d;
  }
  if (!(w >= 0.0)) return Step::Next;
  if (cat == 5 && !ditchInRock_) return Step::Next;

  SfSectionPoint* n = pSfSectLineExtendSide(line_, side_, w, sl, s->number);
  if (!n) return Step::End;
  if (cat == 6 && CategoryOf(pSfSectPtStepIn(n, side_)) == 5 && MoveFaceToRock(n)) {
    if (Building(kBuildFollowRock) && boSfXsBuildFollowRock(line_, n, side_, regions_)) {
      if (const SfSectionPoint* in = pSfSectPtStepIn(n, side_))
        vSfSectPtSetCode(n, iSfSectPtGetCode(in) + (side_ == 1 ? -1 : 1));
    } else {
      vSfSectLineDeletePt(line_, n);
      double d = 0.0;
      if (!boSfXsBuildPolygonSlopeDist(ground_, last_, sl, &d, side_)) return Step::Next;
      n = pSfSectLineExtendSide(line_, side_, d, sl, s->number);
      if (!n) return Step::End;
    }
  }
  if (cat == 4) iSfXsBuildMinDitchDepth(db_, regions_, group_, s, section_, line_, n, side_, sl, first_);
  last_ = n;

  // Where the new point lies: on the rock, at the removal or on the ground. A face's end on the
  // ground's outline (where the face, or the rock it followed, met the ground) has reached the ground:
  // it lies in the ground or not as single precision rounds it, and the side must not go on from it
  // or end there by that rounding.
  const bool onGround = cat == 6 && !entry_ && ground_ && boSfXsBuildOnOutline(ground_, SfSectPtXY(n), kOnOutline);
  const bool inGround = !ground_ || (!onGround && InPolygon(ground_, n));
  const bool inRemoval = !entry_ || InPolygon(union97_, n);
  // A rock slope's end on the rock's outline, drawn from a point on it, lies on the rock however single
  // precision rounds it: moved back onto the rock, it would go to its start, its own crossing.
  const SfSectionPoint* from = pSfSectPtStepIn(n, side_);
  const bool onRockFromRock = cat == 5 && from && boSfSectPtIsDefined(from) &&
                              boSfXsBuildOnOutline(rock_, SfSectPtXY(n), kOnOutline) &&
                              boSfXsBuildOnOutline(rock_, SfSectPtXY(from), kOnOutline);
  if (cat == 5 && !onRockFromRock && !InPolygon(rock_, n) &&
      boSfXsBuildPtMoveToPolygon(rock_, n, side_, nullptr, 0, 1))
    skipCat5_ = true;
  if (!(inGround && inRemoval)) {
    if (entry_ && boSfXsBuildPtMoveToPolygon(union97_, n, side_, nullptr, 0, 1)) {
      if (cat != 5) {
        iSfXsBuildCutRemoval(nullptr, topsoil_, unsuitable_, regions_, section_, line_, side_, sl, group_);
        return Step::End;
      }
      SfSectionPoint* in = pSfSectPtStepIn(n, side_);
      if (in && boGeoEqual(in->offset, n->offset) && boGeoEqual(in->height, n->height)) {
        vSfSectLineDeletePt(line_, n);
        last_ = n = in;
      }
      skipCat5_ = true;
    }
    if (ground_ && (onGround || !InPolygon(ground_, n)) &&
        (boSfXsBuildPtMoveToRegion99(regions_, n, side_, 1) || onGround))
      return Step::End;
  }
  if (cat == 4) ditchInRock_ = boSfXsBuildPtInRegionDy(regions_, n, kSfRegionRock, kRockDy);
  return Step::Next;
}

// A slope that runs to the ground where a removal applies over soil: it ends where it first meets the
// soil (or, from a rock slope, the rock), and the cut removal ends the side.
SideBuilder::Step SideBuilder::CutToSoilOrRock(const SfSurface* s, double dist, double sl) {
  SfSectionPoint* a = last_;
  SfSectionPoint* n = pSfSectLineExtendSide(line_, side_, dist, sl, s->number);
  if (!n) return Step::End;
  const GeoPoint2d from = SfSectPtXY(a);
  const GeoPoint2d to = SfSectPtXY(n);
  const double len = std::hypot(to.x - from.x, to.y - from.y);
  GeoPoint2d far = to;
  if (len > 1e-12) {
    far.x += (to.x - from.x) / len * kSearchLength;
    far.y += (to.y - from.y) / len * kSearchLength;
  }
  GeoPoint2d atRock{}, atSoil{};
  bool rock = CategoryOf(a) == 5 && boSfXsBuildPolygonCrossLine(rock_, &from, &far, &atRock, 1, 1) &&
              !StartsOwnCrossing(rock_, from, atRock);
  const GrPolygon* soil = topsoil_ && !unsuitable_ ? pSfXsBuildFindRegionPolygon(regions_, kSfRegionUnion96)
                                                   : pSfXsBuildFindRegionPolygon(regions_, kSfRegionSoil);
  bool soilHit = boSfXsBuildPolygonCrossLine(soil, &from, &far, &atSoil, 0, 1);
  // N lies on the ground; where the soil (or the rock) reaches the ground there, its outline passes
  // through N and the slope meets it at N. The lengthening catches that crossing only while N's
  // rounding to single precision, magnified where the slope meets the ground at a shallow angle, stays
  // within it: at a height of 1000 it may not, so N on the outline (0.0005) is that crossing.
  if (!soilHit && boSfXsBuildOnOutline(soil, to, kOnOutline)) {
    atSoil = to;
    soilHit = true;
  }
  if (CategoryOf(a) == 5 && rock_ && boSfXsBuildOnOutline(rock_, to, kOnOutline) &&
      (!rock || dGeoDistance(&from, &atRock) < dGeoDistance(&from, &to))) {
    atRock = to;
    rock = true;
  }
  if (rock || soilHit) {
    // The rock only when it is met first; where the two crossings lie within kOnOutline of each other
    // (the rock reaching the ground at that point), single precision may order them either way, and the
    // removal takes the soil.
    const bool toRock =
        rock && (!soilHit || dGeoDistance(&from, &atRock) < dGeoDistance(&from, &atSoil) - kOnOutline);
    vSfSectPtSetXY(n, toRock ? &atRock : &atSoil);
    last_ = n;
    if (toRock && Building(kBuildFollowRock)) boSfXsBuildFollowRock(line_, n, side_, regions_);
  } else if (ground_ && !InPolygon(ground_, a) && !boSfXsBuildOnOutline(ground_, from, kOnOutline)) {
    // The slope starts in the air (a ditch's bottom the minimum depth moved out over ground falling
    // away) and meets the ground from above at N: nothing under it is removed, and the side closes on
    // the ground at N.
    last_ = n;
    return Step::End;
  } else {
    vSfSectLineDeletePt(line_, n);
  }
  iSfXsBuildCutRemoval(nullptr, topsoil_, unsuitable_, regions_, section_, line_, side_, sl, group_);
  return Step::End;
}

// The ground body's outline runs down the section's edge (the border of its extent) from the ground's
// surface there: that side is no geometry of the ground, only where the section stops. A slope that
// meets nothing else within the section ends on it, under the surface at the edge; the side, reaching
// the edge higher up (along the removal's bottom or the rock it followed out to the edge), would then
// go on down the edge to that end, a drop of the line that no ground draws. The side ends where it
// first reaches the edge instead: the outer point, with its code, takes that place, and the points
// between, all at the edge and under it, go. A side reaching the edge only at its outer point, or going
// up the edge, stays as it is.
void SideBuilder::EndWhereTheEdgeIsReached() {
  SfSectionPoint* outer = pSfSectLineGetOuterPt(line_, side_);
  if (!ground_ || !outer || !boSfSectPtIsDefined(outer)) return;
  GeoBox2d box{};
  vYgPolygonGetExtent(ground_, &box);
  const double border = side_ == 1 ? box.minX : box.maxX;
  auto atEdge = [&](const SfSectionPoint* p) {
    return p && boSfSectPtIsDefined(p) &&
           (side_ == 1 ? p->offset <= border + kInsideStep : p->offset >= border - kInsideStep);
  };
  // The first point at the edge: walking inward from the outer point over points at the edge, none
  // lower than the one outward of it; the line must come down the edge from there to the outer point.
  if (!atEdge(outer)) return;
  SfSectionPoint* reached = outer;
  for (SfSectionPoint* p = pSfSectPtStepIn(outer, side_); atEdge(p) && p->height >= reached->height - kInsideStep;
       p = pSfSectPtStepIn(p, side_))
    reached = p;
  if (!(reached->height > outer->height + kInsideStep)) return;
  const GeoPoint2d at = SfSectPtXY(reached);
  for (SfSectionPoint* p = pSfSectPtStepIn(outer, side_); p && p != reached;) {
    SfSectionPoint* next = pSfSectPtStepIn(p, side_);
    vSfSectLineDeletePt(line_, p);
    p = next;
  }
  vSfSectLineDeletePt(line_, reached);
  vSfSectPtSetXY(outer, &at);
}

// The closing steps: the coded chain when it was not tried, the unsuitable soil under a ditch in soil,
// the side that goes down the section's edge ended where it reached it, and the outer point that lies
// within 0.001 of its neighbour put exactly 0.001 out at its height.
void SideBuilder::Finish(bool closing) {
  if (closing && first_) {
    if (!chainDone_) {
      chainDone_ = true;
      int stop = 0;
      SfXsBuildCodedChain(regions_, db_, group_, h0_, section_, line_, EndOfSide(line_, side_), side_, &stop);
    }
    if (ditchReached_ && !ditchInRock_ && unsuitable_)
      vSfXsBuildUnsuitableUnderDitch(db_, regions_, group_, section_, line_, side_, Names());
  }
  EndWhereTheEdgeIsReached();
  SfSectionPoint* outer = pSfSectLineGetOuterPt(line_, side_);
  const SfSectionPoint* inner = pSfSectPtStepIn(outer, side_);
  if (!outer || !inner || CategoryOf(outer) <= 4 || !boSfSectPtIsDefined(inner)) return;
  const double width = dSfSectPtInnerWidth(outer, side_);
  if (width >= 0.0 && width < kInsideStep && std::fabs(static_cast<double>(outer->height) - inner->height) <= kInsideStep) {
    outer->height = inner->height;
    outer->offset = static_cast<float>(inner->offset + (side_ == 1 ? -kInsideStep : kInsideStep));
  }
}

}  // namespace

void vSfXsBuildSurfaceSide(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int mode, int option,
                           SfSectionLine* line, const SfSurfGroup* group, const SfTopsoilRemoval* topsoil,
                           const SfUnsuitableSoil* unsuitable, const SfLayerNameList* layerNames, double h0,
                           SfSectionPoint* start, int side) {
  if (!section || !line || !group || !start || (side != 1 && side != 2)) return;
  SideBuilder(db, section, regions, first, mode, option, line, group, topsoil, unsuitable, layerNames, h0, start, side)
      .Run();
}

int iSfXsBuildOuterCat4Stop(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                            const SfSection* section, SfSectionLine* line, int side, const GrPolygonSet* regions,
                            const SfSectionPoint* point, const SfUnsuitableSoil* unsuitable,
                            const SfTopsoilRemoval* topsoil, int option) {
  if (option == 1) return 0;
  if (option == 2) return 1;
  if (!point || !line) return 0;
  TempPoints added(line);
  if (!boSfSurfaceOuterSlopesPos(db, group, surface, section, point, side)) {
    double lastSlope = kSfUndefinedD;
    for (const SfSurface* t = pSfSurfaceOuter(surface, side); t && Category(t->number) == 4;
         t = pSfSurfaceOuter(t, side)) {
      double w = kSfUndefinedD, sl = kSfUndefinedD;
      const SfSectionPoint* from = added.Points().empty() ? point : added.Points().back();
      if (!boSfSurfaceGetSectWidthSlope(db, group, t, section, from, &w, &sl, &lastSlope) || !Defined(w) ||
          !Defined(sl))
        continue;
      if (SfSectionPoint* p = pSfSectLineExtendSide(line, side, w, sl, t->number)) added.Add(p);
    }
  }
  // The lowest of the added points, searched from the last one inward; the point itself when none was added.
  const SfSectionPoint* lowest = nullptr;
  for (auto it = added.Points().rbegin(); it != added.Points().rend(); ++it)
    if (!lowest || (*it)->height < lowest->height - kLowerBy) lowest = *it;
  if (!lowest) lowest = point;
  GeoPoint2d q = SfSectPtXY(lowest);
  q.x += side == 1 ? kDitchTestStep : -kDitchTestStep;
  q.y -= kDitchTestDrop;
  auto in = [&](int number) { return boSfXsBuildInPolygon(pSfXsBuildFindRegionPolygon(regions, number), q); };
  return in(kSfRegionRock) || in(kSfRegionSoil) || (!unsuitable && in(kSfRegionUnsuitable)) ||
                 (!topsoil && (in(kSfRegionTopsoil) || in(kSfRegionBlock16)))
             ? 1
             : 0;
}

SfSectionPoint* SfXsBuildCodedChain(const GrPolygonSet* regions, const SfDb* db, const SfSurfGroup* group, double h0,
                                    const SfSection* section, SfSectionLine* line, SfSectionPoint* outerPoint,
                                    int side, int* outStop) {
  if (outStop) *outStop = 0;
  SfNrmParams* nrm = pSfDbGetNrmParams(db);
  if (!nrm || !section || !line) return outerPoint;
  const SfNrmBrChain* chain = pSfNrmParamsGetBrChainAt(nrm, side, section->chainage);
  if (!chain || !chain->items.first) return outerPoint;
  double width = kSfUndefinedD, slope = kSfUndefinedD, lastSlope = kSfUndefinedD;
  const SfSurface* edge = pSfSurfGroupFindSurface(group, iSfCodeMake2Side(1, 1, side));
  boSfSurfaceCalcSectWidthSlope(db, group, edge, section, pSfSectLineGetFirstPtOnSide(line, side), &width, &slope,
                                &lastSlope, 0);
  SfSectionPoint* end = outerPoint ? outerPoint : EndOfSide(line, side);
  int i = 1;
  for (const auto* item = static_cast<const SfNrmBrChainItem*>(chain->items.first); item && end;
       item = static_cast<const SfNrmBrChainItem*>(item->link.next), ++i) {
    const double x0 = side == 1 ? -static_cast<double>(end->offset) : end->offset;
    double x = 0.0, y = 0.0;
    const int r = iSfNrmEvalBrChainItem(item, h0, width, 1000000.0, 1.0, x0, end->height, &x, &y);
    SfSectionPoint* p = pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(side == 1 ? -x : x),
                                                     static_cast<float>(y), iSfCodeMakeSide(3, 99, i, side));
    if (!p) break;
    end = p;
    if ((r == 1 && boSfXsBuildPtMoveToRegion99(regions, p, side, 0)) || r == 2) {
      if (outStop) *outStop = 1;
      break;
    }
  }
  return end;
}

int boSfXsBuildInTunnel(const SfDb* db, double chainage) {
  const int mode = iSfDbGetTunnelMode(db);
  if (mode == 0 || mode == 2) {
    const SfTunnelData* td = pSfDbGetTunnelData(db);
    auto hasPackage = [td](const SfTunnelSection* s) {
      return s && pSfTunnelPkgFind(td, sSfTunnelSectGetName(s)) != nullptr;
    };
    const SfTunnelSection* at = pSfTunnelSectFindAtOrAfter(td, chainage);
    if (hasPackage(at) &&
        (boGeoEqual(dSfTunnelSectGetChain(at), chainage) || hasPackage(pSfTunnelSectGetPrev(at))))
      return 1;
  }
  if (mode == 1 || mode == 2) {
    for (const SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(pSfDbGetTunnelParamData(db)); l;
         l = pSfTunnelParamLayerGetNext(l))
      if (pSfTunnelParamRangeFind(l, chainage)) return 1;
  }
  return 0;
}

int boSfXsBuildHasExtent(double width, double slope) {
  return Defined(width) && Defined(slope) && (width > kExtentMin || std::fabs(width * slope) > kExtentMin);
}

void vSfXsBuildDeepenDitch(const SfDesign* design, SfSectionPoint* point, int side, double depth, double slope) {
  (void)design;
  if (!point || IsZero(slope)) return;
  const SfSectionPoint* q = pSfSectPtStepIn(point, side);
  while (q && CategoryOf(q) == 4) q = pSfSectPtStepIn(q, side);
  if (!q || !boSfSectPtIsDefined(q)) return;
  const double d = depth - (static_cast<double>(q->height) - point->height);
  if (d <= 0.0) return;
  point->height = static_cast<float>(point->height - d);
  point->offset = static_cast<float>(point->offset + (side == 1 ? -1.0 : 1.0) * d / std::fabs(slope));
}

int iSfXsBuildMinDitchDepth(const SfDb* db, const GrPolygonSet* regions, const SfSurfGroup* group,
                            const SfSurface* surface, const SfSection* section, SfSectionLine* line,
                            SfSectionPoint* ditchPoint, int side, double slope, int enabled) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!design || !section || !ditchPoint || !enabled || !(slope < 0.0) ||
      !boSfDesignTestBuildSetting(design, kBuildMinDitchDepth))
    return 0;
  const SfMinDitchDepth* entry = pSfMinDitchDepthFindAt(pSfDesignGetMinDitchDepths(design), section->chainage);
  if (!entry || !boSfSurfaceOuterSlopesNonNeg(db, group, surface, section, ditchPoint, side)) return 0;

  // How far the pavement bottom under the road's edge reaches below the edge where it meets the profile.
  double extra = 0.0;
  const SfPavement* pavement = pSfDesignGetPavement(design);
  if (const SfSectionPoint* r = pSfSectLineFindCodeInside(line, iSfCodeMakeSide(3, 99, 99, side), side)) {
    const int cls = iSfXsBuildClassifySectPoint(section->chainage, r, pavement, regions, line);
    const double t = dSfPavementSurfThicknessAt(pavement, section->chainage, iSfSectPtGetCode(r), cls == 1 ? 1 : 0,
                                                line);
    if (t > 0.0) {
      const SfSectionPoint* in = pSfSectPtStepIn(r, side);
      const double rSlope = in && boSfSectPtIsDefined(in) ? SlopeBetween(SfSectPtXY(in), SfSectPtXY(r)) : 0.0;
      const GeoPoint2d b{r->offset, r->height - t};
      const GeoPoint2d e = Outward(b, side, kPavementRun, rSlope);
      for (const SfSectionPoint* p = r; p; p = pSfSectPtStepOut(p, side)) {
        const SfSectionPoint* q = pSfSectPtStepOut(p, side);
        if (!q) break;
        if (!boSfSectPtIsDefined(p) || !boSfSectPtIsDefined(q)) continue;
        const GeoPoint2d pa = SfSectPtXY(p);
        GeoPoint2d pb = SfSectPtXY(q);
        if (!pSfSectPtStepOut(q, side)) pb = Outward(pb, side, kPavementRun, SlopeBetween(pa, pb));
        GeoPoint2d x{};
        if (iGeoSegmentsIntersect(&b, &e, &pa, &pb, &x) == 1) {
          extra = r->height - x.y;
          break;
        }
      }
    }
  }
  vSfXsBuildDeepenDitch(design, ditchPoint, side, dSfMinDitchDepthGetSide(entry, side) + extra, slope);
  return 1;
}

int boSfXsBuildAtRegionBorder(const GrPolygon* polygon, int side, const SfSectionPoint* point, int flag) {
  if (flag != 0 || !polygon || !point) return 0;
  GeoBox2d box;
  vYgPolygonGetExtent(polygon, &box);
  const double border = side == 1 ? box.minX : box.maxX;
  return boGeoEqual(point->offset, border) && boSfXsBuildSectPtInPolygonSide(polygon, point, side, kInsideStep, 0.0);
}

void vSfXsBuildDeleteOuterCodedAll(const SfDb* db, SfSection* section, SfSectionLine* line, int side, int first) {
  vSfSectLineDeleteOuterCoded(line, side);
  if (!first || !section) return;
  const int theo = iSfDbGetCalcTheo(db);
  for (int number : {3, 4})
    vSfSectLineDeleteOuterCoded(pSfSectFindLine(section, lSfLayerIdMake(theo, number)), side);
}
