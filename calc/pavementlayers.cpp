#include "calc/pavementlayers.h"

#include <algorithm>
#include <cmath>

#include "calc/korvasides.h"
#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/slopebench.h"
#include "calc/steepface.h"
#include "calc/polycross.h"
#include "design/design.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "design/rangetables.h"
#include "foundation/interpolate.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kSame = 1e-5;   // equal offsets, heights and depths within float noise (boGeoEqual's)
constexpr double kNear = 0.0005;  // points this near in offset and height are one point
constexpr uint32_t kBuildSubgradeSteps = 0x20000;
constexpr int kNoClass = -2;  // no previous point seen on the side

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }
SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, TheoId(db, number));
}
int Major(SfCode c) { return iSfCodeGetMajor(c); }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
SfCode StepCode(SfCode c, int by) { return iSfCodeAddMinor(c, iSfCodeGetSide(c), by); }
bool Near(double a, double b, double tol) { return std::fabs(a - b) < tol; }
constexpr double kAboveTol = 0.001;  // a layer's end this far above line 0 stands in the air
// How far above line 0 at height h a point may lie and still be on it: kAboveTol and four steps of a
// single-precision height at h (a float's step is at most 2^-23 of its size), so that the points'
// rounding is covered at any height while the margin stays a millimetre and a half at a height of
// 1500 (a margin growing a millimetre per thousand metres would leave a layer's end 2 mm in the air).
double AboveTolAt(double h) { return kAboveTol + std::ldexp(std::fabs(h), -21); }

SfSectionPoint* Add(SfSectionLine* line, int side, double offset, double height, SfCode code) {
  return pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(offset), static_cast<float>(height), code);
}
SfSectionPoint* AddGap(SfSectionLine* line, int side, double offset) {
  return Add(line, side, offset, kSfGapHeight, 0);
}
// Inserts a point just inward of point on its side (the line runs left to right).
SfSectionPoint* InsertInside(SfSectionLine* line, SfSectionPoint* point, int side, double offset, double height,
                             SfCode code) {
  SfSectionPoint* before = side == 1 ? pSfSectPtGetNext(point) : point;
  return pSfSectLineInsertPtValues(line, before, static_cast<float>(offset), static_cast<float>(height), code);
}
// The layer point inward of point on the line, or null.
SfSectionPoint* Inner(const SfSectionPoint* point, int side) { return point ? pSfSectPtStepIn(point, side) : nullptr; }

// Where a layer passes from one subgrade to the other between line-0 point p and the layer point just
// added below it, the layer steps at the boundary of the rock region: an upper point coded upper and a
// lower point `drop` below it coded upper + 1, both inside the added point.
void StepAtRock(SfSectionLine* line, const GrPolygonSet* regions, const SfSectionPoint* p, SfSectionPoint* point,
                int side, double drop, SfCode code, int upper) {
  float xo = 0.0f, xh = 0.0f;
  const GrPolygon* rockRegion = pSfXsBuildFindRegionPolygon(regions, 6);
  if (!rockRegion || !boSfXsBuildParallelCross(rockRegion, p, point, side, &xo, &xh)) return;
  InsertInside(line, point, side, xo, xh, StepCode(code, upper));
  InsertInside(line, point, side, xo, xh - drop, StepCode(code, upper + 1));
}

// Rise per unit of horizontal distance outward from a to b; false when they share the offset.
bool OutwardSlope(const SfSectionPoint* a, const SfSectionPoint* b, int side, double* slope) {
  if (!Defined(a) || !Defined(b)) return false;
  const double run = side == 1 ? a->offset - b->offset : b->offset - a->offset;
  if (std::fabs(run) < kSame) return false;
  *slope = (b->height - a->height) / run;
  return true;
}
// The outward slope of the layer's first slanted piece inward of b (b's own inner piece first), within
// b's run of defined points.
bool SlopeBeforeStep(const SfSectionPoint* b, int side, double* slope) {
  for (const SfSectionPoint* a = b ? pSfSectPtStepIn(b, side) : nullptr; Defined(a) && Defined(b);
       b = a, a = pSfSectPtStepIn(a, side))
    if (OutwardSlope(a, b, side, slope)) return true;
  return false;
}

// The point run outward of p on the side along slope (a negative run goes inward).
GeoPoint2d AlongSlope(const SfSectionPoint* p, double run, int side, double slope) {
  return GeoPoint2d{p->offset + run * SfXsOutward(side).sign, p->height + run * slope};
}

// Where the segment from a to b crosses line 0, the crossing nearest a: a runs outward or inward on the
// side, and line 0 runs left to right, so on the left side that is the last crossing in line 0's order
// and on the right side the first when the segment runs outward (the reverse when it runs inward).
bool CrossesLine0(const GeoPoint2d& a, const GeoPoint2d& b, const SfSectionLine* line0, GeoPoint2d* at) {
  return boSfXsBuildXYSegCrossLine(&a, &b, line0, at, b.x > a.x ? 1 : 0, kNear) != 0;
}

// The layer's slope from L out to the offset of p (the run between the two offsets): its end, and
// whether it crosses line 0 on its way (CrossesLine0) and where.
struct SlopeFrom {
  GeoPoint2d to;       // the slope's end at p's offset
  bool crosses;        // it crosses line 0 before
  GeoPoint2d at{};     // ... there, the crossing nearest L
};
SlopeFrom SlopeToOffsetOf(const SfSectionPoint* L, const SfSectionPoint* p, int side, double slope,
                          const SfSectionLine* line0) {
  const double run = std::fabs(p->offset - L->offset);
  SlopeFrom r{AlongSlope(L, run, side, slope), false};
  r.crosses = CrossesLine0(SfSectPtXY(L), r.to, line0, &r.at);
  return r;
}

// The bottom of the nearest layer over the layer of the id: the section's line of the same kind with
// the highest number below the layer's, down to 50; null when there is none (line 0 lies over it).
const SfSectionLine* LayerAbove(const SfSection* section, SfLayerId id, const SfSectionLine* own) {
  const int kind = iSfLayerIdGetKind(id);
  for (int number = iSfLayerIdGetNumber(id) - 1; number >= 50; --number) {
    const SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(kind, number));
    if (line && line != own) return line;
  }
  return nullptr;
}

// Whether the piece from q to p is a face read as a step (calc/steepface.h) whose offsets hold the
// offset.
bool FaceAcross(const SfSectionPoint* q, const SfSectionPoint* p, float offset) {
  return boSfXsPtsAreSteepFace(q, p) && std::min(q->offset, p->offset) <= offset &&
         offset <= std::max(q->offset, p->offset);
}

// The highest height the line has at the offset: of several points within tol of it (a wall: a curb's
// face, a step) or the ends of a face across it (FaceAcross: a step of the ground drawn a few
// millimetres wide) the highest, so that a point anywhere on the wall lies on or under the line
// whichever of the wall's ends lies inward on its side; else the segment around the offset, read from
// its end nearer the centre (the mirror image of a segment gives the same height to the last bit).
// Undefined where the line has no height.
double HighestAt(const SfSectionLine* line, float offset, double tol) {
  double highest = kSfUndefinedD;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (std::fabs(static_cast<double>(p->offset - offset)) < tol) {
      if (Defined(p)) highest = std::max(highest, static_cast<double>(p->height));
      continue;
    }
    const SfSectionPoint* q = pSfSectPtGetPrev(p);
    if (FaceAcross(q, p, offset)) {
      highest = std::max({highest, static_cast<double>(q->height), static_cast<double>(p->height)});
      continue;
    }
    if (!Defined(q) || !Defined(p) || !(q->offset < offset && offset < p->offset)) continue;
    const bool qInner = std::fabs(q->offset) <= std::fabs(p->offset);
    const SfSectionPoint* in = qInner ? q : p;
    const SfSectionPoint* out = qInner ? p : q;
    highest = std::max(highest, dGeoInterpolate(in->offset, out->offset, in->height, out->height, offset));
  }
  return highest;
}

// Whether the line has two or more defined points within tol of the offset (a wall: a curb's face, a
// step) or a face across it (FaceAcross).
bool HasWallAt(const SfSectionLine* line, float offset, double tol) {
  int count = 0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p && count < 2; p = pSfSectPtGetNext(p)) {
    if (FaceAcross(pSfSectPtGetPrev(p), p, offset)) return true;
    if (Defined(p) && std::fabs(static_cast<double>(p->offset - offset)) < tol) ++count;
  }
  return count >= 2;
}

// Whether the piece from a to b passes over a point of line 0 lying strictly between their offsets by
// more than the height tolerance (covering single-precision points at any height). The piece's height
// is read from its end nearer the centre, so that mirrored pieces give the same answer to the last bit.
bool PassesOverAPoint(const SfSectionLine* line0, const SfSectionPoint* a, const SfSectionPoint* b) {
  const bool aInner = std::fabs(a->offset) <= std::fabs(b->offset);
  const SfSectionPoint* in = aInner ? a : b;
  const SfSectionPoint* out = aInner ? b : a;
  const double lo = std::min(a->offset, b->offset) + kSame, hi = std::max(a->offset, b->offset) - kSame;
  for (const SfSectionPoint* r = pSfSectLineGetFirstPt(line0); r; r = pSfSectPtGetNext(r)) {
    if (!Defined(r) || !(r->offset > lo && r->offset < hi)) continue;
    const double y = dGeoInterpolate(in->offset, out->offset, in->height, out->height, r->offset);
    if (y > r->height + AboveTolAt(r->height)) return true;
  }
  return false;
}

// Where the piece from a to b, running outward on the side, passes from under the line to above it,
// the crossing nearest a (more than `skip`, by default 0.0005, beyond a: a piece starting on the line
// crosses it there within single precision). The line's pieces are taken outward on the side, so that
// mirrored pieces and lines give mirrored answers whichever way the line runs.
bool RisesAbove(const GeoPoint2d& a, const GeoPoint2d& b, const SfSectionLine* line, int side, GeoPoint2d* at,
                double skip = kNear) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  if (length <= skip) return false;
  double nearest = 2.0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetNext(p);
    if (!Defined(p) || !Defined(q)) continue;
    const SfSectionPoint* in = side == 1 ? q : p;
    const SfSectionPoint* out = side == 1 ? p : q;
    const double ex = static_cast<double>(out->offset) - in->offset, ey = static_cast<double>(out->height) - in->height;
    // Upward: the piece turns to the left of the line's outward direction on the right side, to its
    // right on the left side.
    const double turn = ex * dy - ey * dx;
    if (SfXsOutward(side).sign * turn <= 0.0) continue;
    const double wx = in->offset - a.x, wy = in->height - a.y;
    const double t = (wx * ey - wy * ex) / -turn;
    const double s = (wx * dy - wy * dx) / -turn;
    if (s < 0.0 || s > 1.0 || t * length <= skip || t > 1.0 || t >= nearest) continue;
    nearest = t;
  }
  if (nearest > 1.0) return false;
  *at = GeoPoint2d{a.x + nearest * dx, a.y + nearest * dy};
  return true;
}

// Whether the layer's last piece from inner to end, its end within the offsets of a face of line 0 (a
// step of the ground drawn a few millimetres wide, not a wall of points at one offset), passes from
// under line 0 to above it through that face before its end (by more than the offset tolerance): the
// end stands in the air beyond the face, though under the face's top, at which HighestAt reads line 0
// there. At the face's steepness (20:1 and more) an end a millimetre beyond it stands 2 cm and more
// above it. *at gets the crossing. A piece that first rises above line 0 elsewhere (climbing from the
// layer's inside to an end near the top of a face stepping up) keeps its end: it lies on the step.
// A piece whose inner point stands on a wall of line 0 at the face's upper end, a little under the
// face's top (a layer closed up a curb's face to just under the face falling outward from its foot),
// leaves through the face a fraction of a millimetre beyond that point, within the 0.0005 a crossing
// search leaves out at a piece's start: where no crossing lies beyond that, the face is searched from
// 1e-5 beyond the inner point. Only a crossing on the face across the end's offset counts, and one
// within 1e-5 of the inner point (a piece starting on the face's top) is still left out.
bool LeavesThroughAFace(const SfSectionLine* line0, const SfSectionPoint* inner, const SfSectionPoint* end, int side,
                        GeoPoint2d* at) {
  GeoPoint2d x{};
  const GeoPoint2d from = SfSectPtXY(inner), to = SfSectPtXY(end);
  if ((!RisesAbove(from, to, line0, side, &x) && !RisesAbove(from, to, line0, side, &x, kSame)) ||
      std::hypot(x.x - end->offset, x.y - end->height) <= kSame)
    return false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = pSfSectPtGetPrev(p);
    if (!FaceAcross(q, p, end->offset) || Near(q->offset, p->offset, kSame)) continue;
    if (x.x >= std::min(q->offset, p->offset) - kSame && x.x <= std::max(q->offset, p->offset) + kSame) {
      *at = x;
      return true;
    }
  }
  return false;
}

// The closing pieces of a layer's side, outward from its point `from`, never cross the bottom of the
// layer over it: where one passes from under that line to above it, the layer wedges out there, and
// whatever was built beyond goes. A last piece standing straight up to the surface is left so.
void WedgeOutUnder(SfSectionLine* line, SfSectionPoint* from, int side, const SfSectionLine* above) {
  if (!above || !Defined(from)) return;
  for (SfSectionPoint* a = from; Defined(a);) {
    SfSectionPoint* b = pSfSectPtStepOut(a, side);
    if (!Defined(b)) return;
    // A last piece straight up to line 0's next point (the wall of a removal at the layer's edge)
    // closes the layer to the surface, from where line 1 follows line 0: it stays.
    if (Near(a->offset, b->offset, kSame) && !pSfSectPtStepOut(b, side)) return;
    GeoPoint2d x{};
    if (RisesAbove(SfSectPtXY(a), SfSectPtXY(b), above, side, &x)) {
      vSfSectPtSetXY(b, &x);
      while (SfSectionPoint* beyond = pSfSectPtStepOut(b, side)) vSfSectLineDeletePt(line, beyond);
      return;
    }
    a = b;
  }
}

// Of the defined points of the line at the offset (1e-5), the innermost of the side; null when none.
SfSectionPoint* InnermostDefinedAt(const SfSectionLine* line, float offset, int side) {
  SfSectionPoint* p = pSfSectLineFindOffsetInnermostTol(line, offset, kSame, side);
  return Defined(p) ? p : nullptr;
}

// Whether line-0 point r stands outward of another point of its own side at its offset (1e-5): an
// outer point of a vertical step. Only a step is searched, so that a walk over the line stays linear.
bool StepsInward(const SfSectionLine* line0, const SfSectionPoint* r, int side) {
  const SfSectionPoint* in = pSfSectPtStepIn(r, side);
  if (!in || !Near(in->offset, r->offset, kSame)) return false;
  const SfSectionPoint* innermost = pSfSectLineFindOffsetInnermostTol(line0, r->offset, kSame, side);
  return innermost && innermost != r && iSfCodeGetSideOrBoth(Code(innermost)) == side;
}

bool HasPointAt(const SfSectionLine* line, const GeoPoint2d& at) {
  for (const SfSectionPoint* q = pSfSectLineGetFirstPt(line); q; q = pSfSectPtGetNext(q))
    if (Defined(q) && boSfSectPtEqualXY(q, &at, kNear)) return true;
  return false;
}

// The foot of the wall line 0 goes down outward from its point p (points at p's offset, or faces read
// as steps, each lower than the one before): its lowest point; null when line 0 does not go down so
// from p.
const SfSectionPoint* FootOfWallFrom(const SfSectionPoint* p, int side) {
  const SfSectionPoint* foot = nullptr;
  for (const SfSectionPoint *a = p, *b = pSfSectPtStepOut(p, side); Defined(a) && Defined(b);
       a = b, b = pSfSectPtStepOut(b, side)) {
    const bool wall = Near(a->offset, b->offset, kSame) || boSfXsPtsAreSteepFace(a, b);
    if (!wall || b->height >= a->height) break;
    foot = b;
  }
  return foot;
}

// Whether the layer's slope from L passes under point q at q's offset, by more than the height
// tolerance (covering single-precision points at any height).
bool PassesUnder(const SfSectionPoint* L, double slope, int side, const SfSectionPoint* q) {
  const GeoPoint2d at = AlongSlope(L, std::fabs(static_cast<double>(q->offset) - L->offset), side, slope);
  return at.y < q->height - AboveTolAt(q->height);
}

// Whether the piece from layer point L to line-0 point q passes from under line 0 to above it before q.
bool LeavesLine0Before(const SfSectionPoint* L, const SfSectionPoint* q, const SfSectionLine* line0, int side) {
  GeoPoint2d x{};
  return RisesAbove(SfSectPtXY(L), SfSectPtXY(q), line0, side, &x) &&
         std::hypot(x.x - q->offset, x.y - q->height) > kNear;
}

// Whether the piece from layer point L to line-0 point top passes from under the bottom of the layer
// over it (above) to above it while the piece from L to line-0 point foot does not.
bool CrossesOnlyTheTop(const SfSectionPoint* L, const SfSectionPoint* top, const SfSectionPoint* foot,
                       const SfSectionLine* above, int side) {
  GeoPoint2d x{};
  return above && RisesAbove(SfSectPtXY(L), SfSectPtXY(top), above, side, &x) &&
         !RisesAbove(SfSectPtXY(L), SfSectPtXY(foot), above, side, &x);
}

// The package of a point's class: soil for class 0, rock for any other.
const SfPavementPackage* PackageOf(int cls, const SfPavementPackage* soil, const SfPavementPackage* rock) {
  return cls == 0 ? soil : rock;
}

struct Packages {
  const SfPavementPackage* soil = nullptr;
  const SfPavementPackage* rock = nullptr;
};
Packages SectionPackages(const SfPavement* pavement, double chainage) {
  Packages p;
  if (const SfPavementSection* s = pSfPavementFindSection(pavement, chainage, 0))
    p.soil = pSfPavementFindPackage(pavement, s->package);
  if (const SfPavementSection* s = pSfPavementFindSection(pavement, chainage, 1))
    p.rock = pSfPavementFindPackage(pavement, s->package);
  return p;
}

// Keeps a section line standalone while it is compared.
bool FitToRock(SfSectionLine* line, const SfDb* db, const SfSection* section, const GrPolygonSet* regions,
               const SfPavementPackage* context) {
  SfCalcSectLinePtr before(SfSectLineCreate());
  if (!before) return false;
  vSfSectLineCopy(before.get(), line);
  vSfXsBuildRockSurfaceFit(line, db, section, regions, context);
  return !boSfSectLineEqualPts(before.get(), line, kSame) || iSfSectLineCountPts(before.get()) != iSfSectLineCountPts(line);
}

// Trims gaps, fits the ends to the rock, pulls gap points outward and removes a line of fewer than two
// points; true when the line stays.
bool Finish(SfSectionLine* line, SfDb* db, SfSection* section, const GrPolygonSet* regions,
            const SfPavementPackage* context) {
  boSfSectLineTrimUndefined(line);
  if (FitToRock(line, db, section, regions, context)) {
    pSfSectLineAddCenterPt(line);
    vSfXsBuildRepairSideCodes(line);
    vSfXsBuildRemoveDupPts(line, 1);
  }
  vSfXsBuildPullGapPts(line);
  if (iSfSectLineCountPts(line) < 2) {
    vSfSectRemoveLine(section, line);
    return false;
  }
  return true;
}

void CentreOfLayer(SfSectionLine* line, const SfSectionLine* line0, SfDb* db, SfSection* section,
                   const GrPolygonSet* regions, bool underMedian) {
  if (underMedian) {
    int left = 0, right = 0;
    vSfXsTieInnerEnds(line, line0, db, section, regions, &left, &right);
    if (!left && !right) return;
  }
  vSfXsSplitAtCentre(line);
}

// ---- superstructure mode 1 ----

struct Mode1 {
  SfDb* db;
  SfSection* section;
  const GrPolygonSet* regions;
  const SfPavement* pavement;
  Packages pk;
  const SfSectionLine* line0;
  SfSectionLine* line;
  SfLayerId id;
  int layer;
  bool underMedian;
  bool writeLine5;
  const SfExcavSlope* excav;

  double StoneSlope(SfCode code, int side) const {
    if (!excav) return kSfUndefinedD;
    return Major(code) < 4 ? dSfExcavSlopeGetStoneIntermed(excav, side) : dSfExcavSlopeGetStoneSide(excav, side);
  }
  int ClassAt(const SfSectionPoint* p, int side, int inner) const {
    return iSfXsBuildPackageAtPt(section, line0, p, pavement, pk.rock, pk.soil, regions, side, inner);
  }
  // The slope construction from line-0 point a to the ray of layer point b; moves b on success.
  void TrySlope(const SfSectionPoint* a, SfSectionPoint* b, int side, int reverse, SfCode slopeCode, int retry) {
    GeoPoint2d x{};
    if (iSfXsBuildTopsoilSlope(db, section, regions, writeLine5 ? 1 : 0, a, b, side, reverse, &x,
                               StoneSlope(slopeCode, side), line0, retry) == 1)
      vSfSectPtSetXY(b, &x);
  }

  void Side(int side);
};

void Mode1::Side(int side) {
  SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line0, side);
  SfSectionPoint* last = nullptr;  // the last layer point of the side
  SfSectionPoint* sideFirst = nullptr;
  int prevClass = kNoClass;
  double prevDepth = 0.0;
  for (SfSectionPoint* p = first; p; p = pSfSectPtStepOut(p, side)) {
    if (!Defined(p)) continue;
    SfSectionPoint* q = p == first ? nullptr : pSfSectPtStepIn(p, side);
    if (q && !Defined(q)) q = nullptr;
    const SfCode code = Code(p);
    const int cls = ClassAt(p, side, 0);
    const double v = dSfPavementPackageLayerValue(PackageOf(cls, pk.soil, pk.rock), layer, code, line0);
    const bool noneYet = !last;
    if (noneYet && Near(v, 0.0, kSame) && (Major(code) == 0 || Near(p->offset, 0.0, kSame))) continue;
    if (!Near(v, 0.0, kSame)) {
      SfSectionPoint* start = nullptr;
      if ((!last || !Defined(last)) && q) {
        const int innerClass = ClassAt(p, side, 1);
        const double d = dSfPavementPackageLayerValue(PackageOf(innerClass, pk.soil, pk.rock), layer, code, line0);
        const SfCode qc = Code(q) == 0 ? iSfCodeMakeSide(0, 0, 91, side) : Code(q);
        last = start = Add(line, side, q->offset, q->height - d, qc);
      }
      const bool change = prevClass != kNoClass && prevClass != cls && !Near(prevDepth, v, kSame) &&
                          !boSfXsBuildSameLayerValue(pk.soil, pk.rock, code, layer, line0);
      if (!change && q && prevClass != kNoClass && !Near(prevDepth, v, kSame) &&
          !(Defined(last) && Near(last->offset, q->offset, kSame) && Near(last->height, q->height - v, kNear)))
        last = Add(line, side, q->offset, q->height - v, StepCode(Code(q), 1));
      SfSectionPoint* inner = last;
      SfSectionPoint* point = Add(line, side, p->offset, p->height - v, code);
      last = point;
      if (!sideFirst) sideFirst = start ? start : point;
      const bool slopeAllowed = q && std::fabs(q->offset) > 0.0 && (!underMedian || Major(Code(q)) != 0);
      if (change) {
        StepAtRock(line, regions, p, point, side, v - prevDepth, code, -2);
        if (inner == sideFirst && slopeAllowed) TrySlope(q, inner, side, 0, Code(q), 0);
      } else if (point == sideFirst || (inner == sideFirst && start)) {
        if (slopeAllowed && Defined(inner) && inner != point) TrySlope(q, inner, side, 0, Code(q), 0);
      }
    } else if (last && Defined(last)) {
      // The layer ends at p.
      const SfPavementPackage* own = PackageOf(cls, pk.soil, pk.rock);
      const SfPavementSurface* s = pSfPavementPackageLastSurface(own);
      if (!s) {
        if (cls == -1) break;
        s = pSfPavementPackageLastSurface(cls == 1 ? pk.soil : pk.rock);
        if (!s) break;
      }
      const SfCode lc = Code(last);
      const int retry = side == 2 ? lc >= s->number : lc <= s->number;
      GeoPoint2d x{};
      const int r = q ? iSfXsBuildTopsoilSlope(db, section, regions, writeLine5 ? 1 : 0, q, last, side, 1, &x,
                                               StoneSlope(code, side), line0, retry)
                      : 0;
      bool ended = false;
      if (r == 1) {
        vSfSectPtSetXY(last, &x);
      } else if (q && Near(q->offset, last->offset, kSame) &&
                 boSfXsBuildLayerEndsAt(section, line0, regions, pavement, pk.soil, pk.rock, id, p, side) &&
                 Major(code) >= 3) {
        const SfSectionPoint* outer = pSfSectPtStepOut(p, side);
        const double excavSlope = excav ? dSfExcavSlopeGetExcav(excav, side) : kSfUndefinedD;
        if (cls == 1 && outer && Major(Code(outer)) == 5 &&
            boSfXsBuildSlopeToRock(db, regions, section, line, last, side)) {
          ended = true;
        } else if (DefinedValue(excavSlope) && excavSlope != 0.0) {
          SfXsBuildExtendToCorridor(db, regions, nullptr, line0, line, excavSlope, side);
        } else if (boSfCodeIsMajor5or6(code) && dSfSectPtSlopeOutward(line0, p, side) < -0.399 &&
                   boSfXsBuildExtendInward(nullptr, p, nullptr, last, side)) {
          Add(line, side, q->offset, q->height, lc);
          vSfSectPtSetCode(last, StepCode(lc, -1));
          ended = true;
        } else {
          Add(line, side, p->offset, p->height, lc);
        }
      }
      if (ended) break;
      last = AddGap(line, side, p->offset);
    }
    prevClass = cls;
    prevDepth = v;
    if (Major(code) == 4 || Major(code) == 7) break;
  }
}

// ---- by thickness ----

struct Thick {
  const SfDesign* design;
  SfSection* section;
  SfSectionLine* line;
  const GrPolygonSet* regions;
  int layer;
  const SfPavement* pavement;
  const SfPavementPackage* package;
  const SfPavementPackage* soil;
  const SfPavementPackage* rock;
  const SfSectionLine* line0;
  const SfSectionLine* above;  // the bottom of the layer over it (null: line 0)
  bool subgradeSteps;

  void Side(int side);
};

// The layer's own slot of the surface for the code holds the marker 999999.
bool SlotInherits(const SfPavementPackage* package, int layer, SfCode code, const SfSectionLine* line0) {
  const SfPavementSurface* s = pSfPavementPackageSurfaceFor(package, code, line0);
  const int index = iSfPavementLayerIndex(layer);
  return s && boSfPavementSlotIsValid(index) && Near(s->thickness[index], kSfPavementInherit, kSame);
}

void Thick::Side(int side) {
  SfSectionPoint* first = pSfSectLineGetFirstPtOnSide(line0, side);
  SfSectionPoint* L = nullptr;       // the last layer point added
  const SfSectionPoint* P = nullptr;  // the previous line-0 point
  double prevDepth = kSfUndefinedD;
  const double low = kSfPavementMarkLow, high = kSfPavementMarkHigh;
  for (SfSectionPoint* p = first; p; p = pSfSectPtStepOut(p, side)) {
    if (!Defined(p)) continue;
    const SfCode code = Code(p);
    int missing = 0, source = -1;
    double t = dSfXsSurfaceLayerThickness(package, layer, code, true, &missing, line0, &source);
    if (SlotInherits(package, layer, code, line0)) t = kSfPavementInherit;
    // A point marked to take its neighbour's value gets no layer point and is not the previous point.
    if (Near(t, kSfPavementInherit, kSame)) continue;
    if (missing && !L && (Major(code) == 0 || Near(p->offset, 0.0, kSame))) {
      // The centre (or a median point) without a package surface gets no layer point of its own but
      // becomes the previous point: the next point's step point puts the layer under it, as deep as at
      // that point, so that the layer follows a crown instead of running straight across it.
      P = p;
      continue;
    }
    const bool isLow = Near(t, low, kSame), isHigh = Near(t, high, kSame);
    SfSectionPoint* Lp = Defined(L) ? Inner(L, side) : nullptr;
    if (Lp && !Defined(Lp)) Lp = nullptr;
    double slope = 0.0;
    const bool hasSlope = Defined(L) && Lp && OutwardSlope(Lp, L, side, &slope);
    if (!isLow && Major(code) < 4 && !isHigh) {
      SfSectionPoint* step = nullptr;
      double d = t;
      bool change = false;
      if (P && (!L || !Defined(L) || !Near(prevDepth, t, kSame))) {
        int cls = -1;
        if (subgradeSteps) {
          cls = iSfXsBuildPackageAtPt(section, line0, p, pavement, rock, soil, regions, side, 1);
          // Without the package of the point's subgrade the working package's depth stays.
          if (const SfPavementPackage* own = PackageOf(cls, soil, rock))
            d = dSfPavementPackageLayerValue(own, layer, code, line0);
        }
        const SfCode sc = Defined(L) ? StepCode(Code(P), 1) : Code(P);
        const GeoPoint2d at{P->offset, P->height - d};
        // No step point where the layer has a point already, nor on p's own layer point (P at p's
        // offset and height: line 0 coding its centre twice).
        const bool onOwn = Near(at.x, p->offset, kNear) && Near(at.y, p->height - t, kNear);
        if (!onOwn && !HasPointAt(line, at)) step = Add(line, side, at.x, at.y, sc);
        const SfPavementSurface* s = pSfPavementPackageSurfaceFor(package, code, line0);
        change = subgradeSteps && cls >= 0 && s && cls != s->source && !Near(d, t, kSame) &&
                 !boSfXsBuildSameLayerValue(soil, rock, code, layer, line0);
      }
      SfSectionPoint* point = Add(line, side, p->offset, p->height - t, code);
      if (change) {
        StepAtRock(line, regions, p, point, side, t - d, code, -5);
      }
      if (step && Near(prevDepth, low, kSame) && !Near(t, 0.0, kSame)) {
        // The layer leaves the surface: a piece 2.0 inward of the step along the layer's slope, kept
        // only where it meets line 0.
        double s = 0.0;
        if (OutwardSlope(step, point, side, &s)) {
          const GeoPoint2d from = SfSectPtXY(step);
          const GeoPoint2d to = AlongSlope(step, -2.0, side, s);
          GeoPoint2d x{};
          if (CrossesLine0(from, to, line0, &x)) {
            SfSectionPoint* on = InsertInside(line, step, side, x.x, x.y, StepCode(Code(step), -1));
            // The surface points beyond the crossing would fold the line back: they go.
            for (SfSectionPoint* b = Inner(on, side); Defined(b) && SfXsOutward(side).Outward(b->offset, x.x);) {
              SfSectionPoint* next = Inner(b, side);
              vSfSectLineDeletePt(line, b);
              b = next;
            }
          }
        }
      }
      L = point;
    } else if (isHigh && Major(code) < 4) {
      if (hasSlope) {
        const SlopeFrom sl = SlopeToOffsetOf(L, p, side, slope, line0);
        if (sl.crosses) {
          Add(line, side, sl.at.x, sl.at.y, code);
          break;
        }
        L = Add(line, side, sl.to.x, sl.to.y, code);
      }
    } else if (isLow) {
      if (!Near(prevDepth, low, kSame)) {
        bool done = false;
        if (hasSlope) {
          const SlopeFrom sl = SlopeToOffsetOf(L, p, side, slope, line0);
          if (sl.crosses) {
            if (!(Near(sl.at.x, L->offset, kNear) && Near(sl.at.y, L->height, kNear)))
              L = Add(line, side, sl.at.x, sl.at.y, code);
            done = true;
          }
        }
        if (!done) L = Add(line, side, p->offset, p->height, code);
      } else {
        // The layer keeps to the surface.
        L = Add(line, side, p->offset, p->height, code);
      }
    } else if (Defined(L)) {
      // The outer edge: the layer runs out along its own slope to line 0. A layer whose last piece is
      // a vertical step (up a curb's face) runs out along its slope before the step where that meets
      // line 0 beyond it: closed to line 0's next point instead, it would rise from the step's top
      // steeply to the surface a few centimetres out, across the layers above it.
      SfSectionPoint* const edge = L;
      bool ended = false;
      if (!hasSlope && Lp) {
        double under = 0.0;
        if (SlopeBeforeStep(Lp, side, &under)) {
          const GeoPoint2d from = SfSectPtXY(L);
          const GeoPoint2d to = AlongSlope(L, 50.0, side, under);
          GeoPoint2d x{};
          if (CrossesLine0(from, to, line0, &x) && !(Near(x.x, L->offset, kNear) && Near(x.y, L->height, kNear))) {
            Add(line, side, x.x, x.y, StepCode(Code(L), 1));
            ended = true;
          } else if (const SfSectionPoint* foot = FootOfWallFrom(p, side);
                     foot && PassesUnder(L, under, side, foot) && !LeavesLine0Before(L, foot, line0, side) &&
                     CrossesOnlyTheTop(L, p, foot, above, side)) {
            // The slope passes under the foot of a wall line 0 goes down from p, and that foot lies
            // under the layer over this one while the wall's top lies over it: the layer closes to the
            // foot, under the layer over it, not up toward the wall's top until it wedges out on that
            // layer's bottom above the foot (a rise and straight fall of the line under the pavement).
            pSfSectLineAddPtCopyAtSide(line, side, foot);
            ended = true;
          }
        }
      }
      if (hasSlope) {
        const GeoPoint2d from = SfSectPtXY(L);
        const GeoPoint2d to = AlongSlope(L, 50.0, side, slope);
        GeoPoint2d x{};
        if (CrossesLine0(from, to, line0, &x)) {
          if (!(Near(x.x, L->offset, kNear) && Near(x.y, L->height, kNear))) Add(line, side, x.x, x.y, StepCode(Code(L), 1));
          ended = true;
        } else {
          ended = boSfXsSlopeToRisingRef(line, L, side, slope, 0, line0);
        }
      }
      if (!ended) {
        SfSectionPoint* q = pSfSectPtStepIn(p, side);
        const SfSectionPoint* foot = hasSlope ? FootOfWallFrom(p, side) : nullptr;
        if (boSfCodeIsMajor5or6(code) && q && Defined(q) && dSfSectPtSlopeOutward(line0, p, side) < -0.399 &&
            boSfXsBuildExtendInward(nullptr, p, nullptr, L, side)) {
          const SfCode lc = Code(L);
          Add(line, side, q->offset, q->height, lc);
          vSfSectPtSetCode(L, StepCode(lc, -1));
        } else if (foot && PassesUnder(L, slope, side, foot) && !LeavesLine0Before(L, foot, line0, side) &&
                   CrossesOnlyTheTop(L, p, foot, above, side)) {
          // The slope met nothing: it passes under the foot of the wall line 0 goes down from p to its
          // end. Closed to p, the wall's top, the layer would rise across the layer over it and line 1
          // fall straight from there to line 0's end; closed to the foot it stays under that layer.
          pSfSectLineAddPtCopyAtSide(line, side, foot);
        } else {
          pSfSectLineAddPtCopyAtSide(line, side, p);
        }
      }
      // However it closes, the layer wedges out where its closing piece meets the bottom of the layer
      // over it (a piece closed to line 0's next point beside a curb would rise through it).
      WedgeOutUnder(line, edge, side, above);
    }
    if (Major(code) >= 4) break;
    P = p;
    prevDepth = t;
  }
}

}  // namespace

// ---- superstructure mode 1 ----

bool boSfXsLayerBuildable(const SfDb* db, const SfSection* section, const GrPolygonSet* regions, int layerNumber) {
  if (!db || !section) return false;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfPavement* pavement = design ? pSfDesignGetPavement(design) : nullptr;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!pavement || !line0) return false;
  const Packages pk = SectionPackages(pavement, section->chainage);
  if (!pk.soil && !pk.rock) return false;
  return !boSfXsBuildLineHasNoLayer(section, line0, pavement, pk.soil, pk.rock, TheoId(db, layerNumber), regions);
}

void vSfXsBuildPavementLayerLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber) {
  if (!db || !section) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfLayerId id = TheoId(db, layerNumber);
  if (!design || pSfSectFindLine(section, id)) return;
  const SfPavement* pavement = pSfDesignGetPavement(design);
  if (!pavement) return;
  const Packages pk = SectionPackages(pavement, section->chainage);
  SfSectionLine* line0 = Theo(db, section, 0);
  if ((!pk.soil && !pk.rock) || !line0) return;
  if (boSfXsBuildLineHasNoLayer(section, line0, pavement, pk.soil, pk.rock, id, regions)) return;
  const bool hadLine5 = Theo(db, section, 5) != nullptr;

  Mode1 m{};
  m.db = db;
  m.section = section;
  m.regions = regions;
  m.pavement = pavement;
  m.pk = pk;
  m.line0 = line0;
  m.id = id;
  m.layer = layerNumber;
  m.writeLine5 = !hadLine5;
  m.excav = pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), section->chainage);
  if (const SfSectionPoint* centre = pSfSectLineGetFirstPtOnSide(line0, 2)) {
    const int cls = m.ClassAt(centre, 2, 0);
    m.underMedian = iSfPavementPackageUnderMedianOf(PackageOf(cls, pk.soil, pk.rock), layerNumber) != 0;
  }
  m.line = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  if (!m.line) return;
  m.Side(1);
  m.Side(2);

  if (SfSectionLine* line5 = Theo(db, section, 5)) {
    vSfXsBuildUnfoldLine(m.line);
    if (!hadLine5) {
      vSfXsBuildUnfoldLineKeep(line5, m.line);
      // A slope construction that ends where it starts (at a curb of line 0) leaves its start point's
      // copy and the constructed point in line 5: the constructed point with its outer code stays.
      vSfXsBuildRemoveDupPtsKeepOuter(line5);
      vSfXsBuildRepairOverhangs(line5, m.line);
      vSfSectLineOrderCodes(line5);
      boSfSectLineTrimUndefined(line5);
      vSfXsBuildPullGapPts(line5);
      if (iSfSectLineCountPts(line5) < 2)
        vSfSectRemoveLine(section, line5);
      else
        vSfXsBuildUnsuitableEndsLine(db, section, line0, line5, regions);
    }
  }
  CentreOfLayer(m.line, line0, db, section, regions, m.underMedian);
  if (!Finish(m.line, db, section, regions, pk.rock ? pk.rock : pk.soil)) return;
  // Both sides start at the centre point when the layer runs across it.
  vSfXsBuildRemoveDupPts(m.line, 0);
  vSfSectLineClearCodes(m.line);
  vSfXsTakeRoadCodes(m.line, line0);
  vSfSectLineOrderCodes(m.line);
}

void vSfXsEndLayersOnLine0(const SfDb* db, SfSection* section) {
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design || !section || design->superstructMode != 1) return;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!line0) return;
  for (int slot = 0; slot < kSfPavementSlots; ++slot) {
    SfSectionLine* line = Theo(db, section, iSfPavementLayerCode(slot));
    if (!line) continue;
    for (int side : {1, 2}) {
      SfSectionPoint* end = side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
      const SfSectionPoint* inner = Defined(end) ? pSfSectPtStepIn(end, side) : nullptr;
      // An end straight over or under its inner point closes the layer at a wall (a curb), where line 0
      // holds two heights at the offset: only an end reached across some width can stand in the air.
      if (!Defined(inner) || Near(end->offset, inner->offset, kNear)) continue;
      // An end on a wall of line 0 lies on line 0: only an end above the wall's top stands in the air.
      // Heights compared within a tolerance that covers single-precision points at any height.
      const double h = HighestAt(line0, end->offset, kSame);
      if (!DefinedValue(h)) continue;
      if (end->height > h + AboveTolAt(h)) {
        boSfXsBuildPtMoveToLine(line0, end, side);
        continue;
      }
      // An end under the top of a face of line 0 falling outward, but run past the face (a layer
      // closed by a stone slope from the shoulder that reaches beyond the face's top): the last piece
      // leaves the body through the face, and the layer ends where it does.
      GeoPoint2d atFace{};
      if (LeavesThroughAFace(line0, inner, end, side, &atFace)) {
        vSfSectPtSetXY(end, &atFace);
        continue;
      }
      // An end on or under line 0 beyond a dip of line 0 (line 0 carried down a step of the ground
      // beside the shoulder and up the ground again): the last piece leaves the body through the dip's
      // inner side and enters it again through its outer side, in the air over the dip. The layer ends
      // where the piece first rises above line 0. Only a piece standing clear over a point of line 0
      // is in the air: one lying along line 0 (a layer whose bottom line 0 follows) crosses it at
      // random places within single precision. An end on a wall keeps to the rule above.
      if (HasWallAt(line0, end->offset, kSame) || !PassesOverAPoint(line0, inner, end)) continue;
      GeoPoint2d x{};
      if (RisesAbove(SfSectPtXY(inner), SfSectPtXY(end), line0, side, &x) &&
          std::hypot(x.x - end->offset, x.y - end->height) > kNear)
        vSfSectPtSetXY(end, &x);
    }
  }
}

void vSfXsSplitAtCentre(SfSectionLine* line) {
  if (!line) return;
  for (SfSectionPoint* a = pSfSectLineGetFirstPt(line); a;) {
    SfSectionPoint* b = pSfSectPtGetNext(a);
    if (!b) break;
    const SfCode ca = Code(a), cb = Code(b);
    if (ca < 0 && cb > 0 && !Near(a->offset, b->offset, kSame) && (Major(ca) == 0 || Major(cb) == 0)) {
      const bool straddles = a->offset < 0.0f && b->offset > 0.0f;
      const double at = straddles ? 0.0 : b->offset - 0.001;
      pSfSectLineInsertPtValues(line, b, static_cast<float>(at), kSfGapHeight, 0);
    }
    a = b;
  }
}

void vSfXsTieInnerEnds(SfSectionLine* line, const SfSectionLine* line0, SfDb* db, SfSection* section,
                       const GrPolygonSet* regions, int* leftMoved, int* rightMoved) {
  if (leftMoved) *leftMoved = 0;
  if (rightMoved) *rightMoved = 0;
  if (!line || !line0) return;
  // Both ends are tied on the line as it was, then moved: a side's slope aims at its end's inner
  // neighbour, which on a layer without a centre point is the other side's end, so moving one end
  // before the other side's slope is drawn would make the result depend on the order of the sides.
  SfSectionPoint* ends[2] = {nullptr, nullptr};
  GeoPoint2d to[2]{};
  for (int side : {1, 2}) {
    const SfSectionPoint* c = pSfSectLineGetFirstPtOnSide(line0, side);
    if (!c || Major(Code(c)) != 0) continue;
    const SfSectionPoint* second = pSfSectPtStepOut(c, side);
    SfSectionPoint* l = pSfSectLineGetFirstPtOnSide(line, side);
    SfSectionPoint* li = l ? pSfSectPtStepIn(l, side) : nullptr;
    if (!second || !Defined(l) || !Defined(li)) continue;
    if (iSfXsBuildTopsoilSlope(db, section, regions, 0, second, li, side, 0, &to[side - 1], kSfUndefinedD, line0, 0) ==
        1)
      ends[side - 1] = l;
  }
  for (int side : {1, 2}) {
    if (!ends[side - 1]) continue;
    vSfSectPtSetXY(ends[side - 1], &to[side - 1]);
    if (int* moved = side == 1 ? leftMoved : rightMoved) *moved = 1;
  }
}

void vSfXsTakeRoadCodes(SfSectionLine* line, const SfSectionLine* line0) {
  if (!line || !line0) return;
  for (const SfSectionPoint* r = pSfSectLineGetFirstPt(line0); r; r = pSfSectPtGetNext(r)) {
    if (!Defined(r) || Major(Code(r)) >= 4) continue;
    const int side = iSfCodeGetSideOrBoth(Code(r));
    if (side == 1 || side == 2) {
      // Where line 0 itself steps at r's offset (a curb), only the step's innermost point of r's side
      // codes the layer, the same on either side: walking line 0 left to right, a later point would
      // recode the layer's points with the outer code on the right and the inner one on the left.
      if (StepsInward(line0, r, side)) continue;
      // The layer's points at r's offset (a vertical step, or the ends of two runs): the innermost
      // takes r's code and each one outward of it the code one minor step further out, the same on
      // either side.
      if (SfSectionPoint* at = InnermostDefinedAt(line, r->offset, side)) {
        SfCode code = Code(r);
        for (SfSectionPoint* p = at; p && Near(p->offset, r->offset, kSame); p = pSfSectPtStepOut(p, side)) {
          if (!Defined(p)) continue;
          vSfSectPtSetCode(p, code);
          code = iSfCodeAddMinor(code, side, 1);
        }
        continue;
      }
    }
    SfSectionPoint* at = pSfSectLineFindOffsetRight(line, r->offset);
    while (at && !Defined(at) && Near(at->offset, r->offset, kSame)) at = pSfSectPtGetNext(at);
    if (at && Near(at->offset, r->offset, kSame)) {
      vSfSectPtSetCode(at, Code(r));
      continue;
    }
    const double h = dSfSectLineHeightAtTol(line, r->offset, kSame);
    if (DefinedValue(h)) pSfSectLineInsertPtValues(line, at, r->offset, static_cast<float>(h), Code(r));
  }
}

// ---- by thickness ----

void vSfXsBuildLayerSideByThickness(const SfDesign* design, SfSection* section, SfSectionLine* layer,
                                    const GrPolygonSet* regions, SfLayerId id, int side, const SfPavement* pavement,
                                    const SfPavementPackage* package, const SfPavementPackage* soil,
                                    const SfPavementPackage* rock, const SfSectionLine* line0) {
  if (!design || !section || !layer || !package || !line0) return;
  Thick t{};
  t.design = design;
  t.section = section;
  t.line = layer;
  t.regions = regions;
  t.layer = iSfLayerIdGetNumber(id);
  t.pavement = pavement;
  t.package = package;
  t.soil = soil;
  t.rock = rock;
  t.line0 = line0;
  t.above = LayerAbove(section, id, layer);
  t.subgradeSteps = (static_cast<uint32_t>(iSfDesignGetBuildSettings(design)) & kBuildSubgradeSteps) != 0;
  t.Side(side);
}

void vSfXsBuildLayerByThickness(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber,
                                const SfPavement* pavement, const SfPavementPackage* working,
                                const SfPavementPackage* soil, const SfPavementPackage* rock) {
  if (!db || !section) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfLayerId id = TheoId(db, layerNumber);
  if (!design || pSfSectFindLine(section, id)) return;
  SfSectionLine* line0 = Theo(db, section, 0);
  if (!line0 || !working || !boSfXsLayerHasThickness(working, layerNumber, line0)) return;
  const bool underMedian = iSfPavementPackageGetUnderMedian(working, iSfPavementLayerIndex(layerNumber)) != 0;
  SfSectionLine* line = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  if (!line) return;
  for (int side : {1, 2})
    vSfXsBuildLayerSideByThickness(design, section, line, regions, id, side, pavement, working, soil, rock, line0);
  vSfXsBuildUnfoldLine(line);
  CentreOfLayer(line, line0, db, section, regions, underMedian);
  Finish(line, db, section, regions, working);
}

double dSfXsCentreThickness(const SfPavementPackage* package, int layerNumber, int side, bool cumulative, int* missing,
                            const SfSectionLine* line0) {
  const SfCode c = iSfCodeMakeSide(1, 1, 0, side);
  // The code of the side's innermost point, or of its outer neighbour when that point has code 0.
  auto innerCode = [&]() -> SfCode {
    const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(line0, side);
    if (p && Code(p) == 0) p = pSfSectPtStepOut(p, side);
    return p ? Code(p) : c;
  };
  int miss = 0;
  if (cumulative) {
    double plain = dSfXsSurfaceLayerThickness(package, layerNumber, c, false, &miss, line0, nullptr);
    if (miss) plain = dSfXsSurfaceLayerThickness(package, layerNumber, innerCode(), false, &miss, line0, nullptr);
    if (Near(plain, 0.0, kSame)) {
      if (missing) *missing = miss;
      return kSfUndefinedD;
    }
  }
  double v = dSfXsSurfaceLayerThickness(package, layerNumber, c, cumulative, &miss, line0, nullptr);
  if (miss || !boSfPavementThicknessIsValue(v))
    v = dSfXsSurfaceLayerThickness(package, layerNumber, innerCode(), cumulative, &miss, line0, nullptr);
  if (missing) *missing = miss;
  return v;
}

double dSfXsCentreThicknessEither(const SfPavementPackage* package, int layerNumber, int side, bool cumulative,
                                  int* missing, const SfSectionLine* line0) {
  const int other = side == 1 ? 2 : 1;
  for (int s : {side == 1 ? 1 : 2, other}) {
    int miss = 0;
    const double v = dSfXsCentreThickness(package, layerNumber, s, cumulative, &miss, line0);
    if (!miss && boSfPavementThicknessIsValue(v)) {
      if (missing) *missing = 0;
      return v;
    }
  }
  if (missing) *missing = 1;
  return 0.0;
}

double dSfXsTotalThicknessInward(const SfPavementPackage* package, SfCode code, const SfSectionLine* line) {
  const SfPavementSurface* s = package ? pSfPavementPackageSurfaceFor(package, code, line) : nullptr;
  if (!s) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < kSfPavementSlots; ++i) {
    const SfPavementSurface* at = s;
    double v = at->thickness[i];
    while (at && Near(v, 0.0, kSame)) {
      at = pSfPavementPackageSurfaceInward(package, at->number, line);
      if (at) v = at->thickness[i];
    }
    if (boSfPavementThicknessIsValue(v)) sum += v;
  }
  return sum;
}

bool boSfXsLayerHasThickness(const SfPavementPackage* package, int layerNumber, const SfSectionLine* line) {
  if (!package || !line) return false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (!Defined(p) || Major(Code(p)) >= 4) continue;
    int missing = 0;
    const double v = dSfXsSurfaceLayerThickness(package, layerNumber, Code(p), false, &missing, line, nullptr);
    if (!missing && boSfPavementThicknessIsValue(v) && !Near(v, 0.0, kSame)) return true;
  }
  return false;
}
