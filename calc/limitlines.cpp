// Limitation lines and the corner limits of cross sections.
#include "calc/limitlines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/intersect.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"

namespace {

constexpr double kSameChainage = 0.0001;   // sections this close never limit each other
constexpr double kSameSide = 0.005;        // a crossing lies on both plan lines within this
constexpr double kAtCentre = 1e-5;         // a crossing this near the centre clips both sides
constexpr double kAtElmEnd = 0.0001;       // a crossing off the element counts this near its ends
constexpr double kCornerStart = 0.001;     // a corner line starts at the section's centre within this
constexpr double kCornerShorten = 0.001;   // a corner line clips this much inside its end
constexpr double kCornerDirTol = 0.0001;   // a corner line runs along the section within this
constexpr double kMinTurn = 0.01;          // half turns up to this make no corner line
constexpr double kMinWidth = 0.0001;       // a side narrower than this makes no corner line

struct AlignSetFree {
  void operator()(SfAlignLineSet* set) const { vSfAlignFree(&set); }
};
struct SectSetFree {
  void operator()(SfSectionSet* set) const { vSfSectsFree(&set); }
};

bool InRange(const DblRange* range, double chainage) { return !range || boRangeInClosed(range, chainage); }

void EndsBox(const SfSection* section, GeoBox2d* box) {
  pGeoBox2dInitPoints(box, &section->leftEnd, &section->rightEnd);
}

// The clip distance a section holds for a side, as a positive distance, set or not.
double HeldClipDistance(const SfSection* section, int side) {
  return side == 1 ? -static_cast<double>(section->lClipDist) : static_cast<double>(section->rClipDist);
}

// The side has no clip, or one farther out than dist. A clip recorded as a signed offset (negative on
// the left) is taken by its distance from the centre.
bool ClipIsFarther(const SfSection* section, int side, double dist) {
  float held = 0.0f;
  return !boSfSectGetClipDist(section, side, &held) || dist < std::fabs(held);
}

// Angle a is b within tol after folding.
bool SameDirection(double a, double b, double tol) { return std::fabs(dGeoAngleDiff(a, b)) <= tol; }

// Clips the lines of the kind on the side at dist from the centre; on a change the clip is recorded.
bool ClipSide(SfSection* section, int side, int kind, double dist, int cornerValue) {
  if (!iSfSectClipLinesOfKind(section, side, kind, side == 1 ? -dist : dist)) return false;
  vSfSectSetClipDist(section, side, 1, static_cast<float>(dist));
  section->clipInCorner = cornerValue;
  return true;
}

// A crossing the host reports off the element counts only at the element's ends.
bool CrossingCounts(const GrLine* line, const GrElm* elm, const GeoPoint2d& x, int offElement) {
  if (!offElement) return true;
  const GeoPoint2d* start = pLiElmGetP2d(line, elm);
  const GeoPoint2d* end = pLiElmGetEndP2d(line, elm);
  return (start && dGeoDistance(&x, start) <= kAtElmEnd) || (end && dGeoDistance(&x, end) <= kAtElmEnd);
}

// A straight element running against the section's direction.
bool RunsAgainst(const GrLine* line, const GrElm* elm, const SfSection* section) {
  double startDir = 0.0, endDir = 0.0;
  if (!boLiElmEndDirs(line, elm, &startDir, &endDir)) return false;
  if (!SameDirection(startDir, endDir, kAtCentre)) return false;
  return SameDirection(startDir, section->direction + std::numbers::pi, kAtCentre);
}

// The section's own corner line: clipped along it, and nothing else. -1 when the line is no corner
// line of the section.
int ClipAtOwnCornerLine(SfSection* section, const GrLine* line, int kind) {
  const GrElm* first = LiElmGetFirst(line);
  const GrElm* last = LiElmGetLast(line);
  if (!first || !last || first == last) return -1;
  const GeoPoint2d* p0 = pLiElmGetP2d(line, first);
  const GeoPoint2d* p1 = pLiElmGetP2d(line, last);
  if (!p0 || !p1 || dGeoDistance(p0, &section->centre) > kCornerStart) return -1;
  const double w = dGeoDistance(p0, p1) - kCornerShorten;
  if (!(w > 0.0)) return 0;
  const double bearing = dGeoBearing(p0, p1);
  if (SameDirection(bearing, section->direction + std::numbers::pi, kCornerDirTol))
    return ClipSide(section, 1, kind, w, 0) ? 1 : 0;
  if (SameDirection(bearing, section->direction, kCornerDirTol)) return ClipSide(section, 2, kind, w, 0) ? 1 : 0;
  return 0;
}

// One counted crossing x of the section's plan line.
bool ClipAtCrossing(SfSection* section, const GeoPoint2d& x, int kind, int corner) {
  const double d = dGeoDistance(&x, &section->centre);
  if (d > kAtCentre) {
    const double toRight = std::fabs(dGeoDistance(&x, &section->rightEnd) + d - section->rightWidth);
    const double toLeft = std::fabs(dGeoDistance(&x, &section->leftEnd) + d - section->leftWidth);
    const int side = toRight <= toLeft ? 2 : 1;
    if (!ClipIsFarther(section, side, d)) return false;
    return ClipSide(section, side, kind, d, corner ? side : 0);
  }
  // At the centre both sides go; the clip is recorded whether or not a line reached across.
  bool changed = false;
  for (int side = 1; side <= 2; ++side) {
    changed = iSfSectClipLinesOfKind(section, side, kind, 0.0) != 0 || changed;
    vSfSectSetClipDist(section, side, 1, 0.0f);
    section->clipInCorner = corner ? side : 0;
  }
  return changed;
}

}  // namespace

bool boSfCalcSectCrossSegment(const SfSection* section, const GeoPoint3d& p, const GeoPoint3d& q, double* offset,
                              double* z) {
  if (!section) return false;
  GeoBox2d sectBox, segBox;
  EndsBox(section, &sectBox);
  pGeoBox2dInitPoints(&segBox, &p, &q);
  if (!boGeoBox2dOverlap(&sectBox, &segBox)) return false;
  const GeoPoint2d p2{p.x, p.y}, q2{q.x, q.y};
  const double length = dGeoDistance(&p2, &q2);
  if (!(length > 0.0)) return false;
  GeoPoint2d x{};
  if (iGeoSegmentsIntersect(&section->leftEnd, &section->rightEnd, &p2, &q2, &x) != 1) return false;
  if (offset) *offset = dGeoDistance(&section->leftEnd, &x) - section->leftWidth;
  if (z) *z = p.z + (q.z - p.z) * dGeoDistance(&p2, &x) / length;
  return true;
}

bool boSfCalcLimitBySection(SfSection* a, const SfSection* b) {
  if (!a || !b || std::fabs(a->chainage - b->chainage) <= kSameChainage) return false;
  const GeoPoint3d p{b->leftEnd.x, b->leftEnd.y, 0.0}, q{b->rightEnd.x, b->rightEnd.y, 0.0};
  double o = 0.0;
  if (!boSfCalcSectCrossSegment(a, p, q, &o, nullptr)) return false;
  // The crossing must lie on the same side of b as of a.
  GeoPoint2d onA{}, onB{};
  vSfSectGetPlanPoint(a, o, &onA);
  const double fromB = dGeoDistance(&onA, &b->centre);
  vSfSectGetPlanPoint(b, o < 0.0 ? -fromB : fromB, &onB);
  if (dGeoDistance(&onA, &onB) > kSameSide) return false;
  if (o < 0.0 && ClipIsFarther(a, 1, -o)) {
    vSfSectSetClipDist(a, 1, 1, static_cast<float>(-o));
  } else if (o > 0.0 && ClipIsFarther(a, 2, o)) {
    vSfSectSetClipDist(a, 2, 1, static_cast<float>(o));
  } else if (std::fabs(o) <= kAtCentre) {
    vSfSectSetClipDist(a, 1, 1, 0.0f);
    vSfSectSetClipDist(a, 2, 1, 0.0f);
  } else {
    return false;
  }
  return true;
}

void vSfCalcBuildCornerLines(const SfSectionSet* sections, const GrLine* refLine, SfAlignLineSet* tempLines,
                             SfLayerId layerId) {
  if (!sections || !refLine || !tempLines) return;
  std::unique_ptr<SfSectionSet, SectSetFree> corners(SfSectsCreate());
  if (!corners) return;
  for (const SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
    const SfSectionLine* line = pSfSectFindLine(s, layerId);
    GeoBox2d extent;
    if (!line || !iSfSectLineGetExtent(line, &extent, nullptr, nullptr)) continue;
    GeoPoint2d at{};
    double dir = 0.0, halfTurn = 0.0;
    if (!boSfAlignLineGetPointAtChain(refLine, s->chainage, &at, &dir, &halfTurn)) continue;
    if (!(std::fabs(halfTurn) > kMinTurn)) continue;
    double left = 0.0, right = 0.0;
    if (halfTurn > 0.0) {
      if (!(extent.minX < -kMinWidth)) continue;
      left = -extent.minX;
    } else {
      if (!(extent.maxX > kMinWidth)) continue;
      right = extent.maxX;
    }
    SfSection* t = pSfSectsAddSection(corners.get(), nullptr, s->chainage);
    if (!t) continue;
    t->direction = s->direction;
    t->centre = s->centre;
    t->leftWidth = static_cast<float>(left);
    t->rightWidth = static_cast<float>(right);
    vSfSectSetClipDist(t, 1, 0, t->leftWidth);
    vSfSectSetClipDist(t, 2, 0, t->rightWidth);
    vSfSectUpdatePlanEnds(t);
  }
  // Each corner section shortened by every other: forward over the later ones, then backward over the
  // earlier ones.
  for (SfSection* a = pSfSectsGetFirst(corners.get()); a; a = pSfSectGetNext(a))
    for (const SfSection* b = pSfSectGetNext(a); b; b = pSfSectGetNext(b)) boSfCalcLimitBySection(a, b);
  for (SfSection* a = pSfSectsGetLast(corners.get()); a; a = pSfSectGetPrev(a))
    for (const SfSection* b = pSfSectGetPrev(a); b; b = pSfSectGetPrev(b)) boSfCalcLimitBySection(a, b);
  for (SfSection* t = pSfSectsGetFirst(corners.get()); t; t = pSfSectGetNext(t)) {
    GrLine* line = SfAlignCreateLineBefore(tempLines, nullptr, 0);
    if (!line) continue;
    vSfAlignLineSetLimitation(tempLines->lines, line);
    t->leftWidth = static_cast<float>(std::min<double>(t->leftWidth, HeldClipDistance(t, 1)));
    t->rightWidth = static_cast<float>(std::min<double>(t->rightWidth, HeldClipDistance(t, 2)));
    vSfSectUpdatePlanEnds(t);
    // From the centre outward.
    const bool rightWider = t->rightWidth > t->leftWidth;
    LiLineAddP2d(line, nullptr, rightWider ? t->leftEnd : t->rightEnd);
    LiLineAddP2d(line, nullptr, rightWider ? t->rightEnd : t->leftEnd);
  }
}

void vSfCalcCornerLimits(SfSectionSet* sections, const DblRange* range, const GrLine* refLine, SfLayerId layerId) {
  if (!sections || !refLine) return;
  std::unique_ptr<SfAlignLineSet, AlignSetFree> temp(SfAlignCreate());
  if (!temp) return;
  vSfCalcBuildCornerLines(sections, refLine, temp.get(), layerId);
  iSfCalcClipByLimitationLines(sections, range, temp.get(), 1, 1);
}

int iSfCalcClipByLimitationLines(SfSectionSet* sections, const DblRange* range, const SfAlignLineSet* alignLines,
                                 int kind, int corner) {
  if (!sections || !alignLines) return 0;
  int changed = 0;
  for (GrLine* line = LiLinesGetFirst(alignLines->lines); line; line = LiLinesGetNext(alignLines->lines, line)) {
    if (!iSfAlignLineGetLimitation(alignLines->lines, line)) continue;
    if (iSfCalcClipSectionsByLine(sections, range, line, kind, corner)) changed = 1;
  }
  return changed;
}

int iSfCalcClipSectionsByLine(SfSectionSet* sections, const DblRange* range, const GrLine* line, int kind,
                              int corner) {
  if (!sections || !line) return 0;
  int changed = 0;
  for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
    if (!InRange(range, s->chainage)) continue;
    if (iSfCalcClipSectionByLine(s, line, kind, corner)) changed = 1;
  }
  return changed;
}

int iSfCalcClipSectionByLine(SfSection* section, const GrLine* line, int kind, int corner) {
  if (!section || !line) return 0;
  GeoBox2d lineBox, sectBox;
  vLiLineGetExtent(line, &lineBox);
  EndsBox(section, &sectBox);
  if (!boGeoBox2dOverlap(&lineBox, &sectBox)) return 0;
  if (corner) {
    const int own = ClipAtOwnCornerLine(section, line, kind);
    if (own >= 0) return own;
  }
  const bool skewed = boSfSectHasFlag(section, kSfSectSkewed);
  bool changed = false;
  for (const GrElm* elm = LiElmGetFirst(line); elm; elm = LiElmGetNext(elm)) {
    GeoPoint2d x[2]{};
    int off[2]{1, 1};
    const int n = iLiElmIntersectLine(line, elm, section->leftEnd, section->rightEnd, &x[0], &x[1], &off[0], &off[1]);
    for (int i = 0; i < n; ++i) {
      if (!CrossingCounts(line, elm, x[i], off[i])) continue;
      if (skewed && !corner) {
        if (dGeoDistance(&x[i], &section->centre) <= kAtCentre || RunsAgainst(line, elm, section)) continue;
      }
      if (ClipAtCrossing(section, x[i], kind, corner)) changed = true;
    }
  }
  return changed ? 1 : 0;
}
