#include "calc/topsoilremoval.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calc/excavslopes.h"
#include "calc/keypoints.h"
#include "calc/korvasides.h"
#include "calc/owners.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectlinefromhost.h"
#include "calc/slopebench.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "foundation/interpolate.h"
#include "foundation/intersect.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kOverlapTol = 0.001;     // segment overlaps and offset searches
constexpr double kNearBottomEnd = 0.0005; // a point of line 6 this near the pavement bottom's end
constexpr double kSlopeCrossTol = 0.001;  // the pavement-bottom slope meeting line 0
constexpr double kOnOutlineTol = 0.01;    // a start point lying on the area's outline
constexpr double kClipTol = 0.005;        // the side clipped at line 0
constexpr SfCode kCodeOuterEdge = 79900;  // 7.99, the outer edge of the surface line

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfSectionPoint* Next(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }
SfSectionPoint* Prev(const SfSectionPoint* p) { return pSfSectPtGetPrev(p); }

// The line's end on the side: its first point for side 1, its last for side 2.
SfSectionPoint* EndOf(const SfSectionLine* line, int side) {
  return side == kSfSideLeft ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// A point doubled in line 6 (two neighbours equal in offset and height, or two runs meeting at one
// offset behind a gap point there, as the stretches on either side of a zero-length piece of line 1)
// keeps its inner point, the one a walk outward on its side meets first: that point holds the arc of
// the stretch inward of it and its code reads alike on both sides. The outer one goes with the gap
// point between them. A point at offset 0 keeps the first.
void KeepInnerOfDoubledPoints(SfSectionLine* line) {
  for (SfSectionPoint* q = pSfSectLineGetFirstPt(line); q;) {
    SfSectionPoint* g = Next(q);
    SfSectionPoint* n = g && !Defined(g) ? Next(g) : g;
    if (!Defined(q) || !Defined(n) || !boGeoEqual(q->offset, n->offset) || !boGeoEqual(q->height, n->height) ||
        (g != n && !boGeoEqual(g->offset, q->offset))) {
      q = g;
      continue;
    }
    if (g != n) vSfSectLineDeletePt(line, g);
    if (q->offset < 0.0f) {
      vSfSectLineDeletePt(line, q);
      q = n;
    } else {
      vSfSectLineDeletePt(line, n);
    }
  }
}

// Gaps tidied after the doubled points are settled.
void TidyLine6(SfSectionLine* line6) {
  KeepInnerOfDoubledPoints(line6);
  vSfSectLineNormalizeGaps(line6);
}

// Adds a gap point in front of the line's first point (the side-1 part that follows is then
// separated from what the line held).
void GapInFront(SfSectionLine* line, float offset) {
  pSfSectLineInsertPtValues(line, pSfSectLineGetFirstPt(line), offset, kSfGapHeight, 0);
}

// What one side-profile build reads.
struct TopsoilLines {
  SfDb* db;
  SfSection* section;
  const GrPolygonSet* regions;
  SfSectionLine* line6;          // the line built
  const SfSectionLine* line0;    // the surface
  const SfSectionLine* line1;    // under the road and along the slopes
  const SfSectionLine* line2;    // special grading, may be null
  const SfSectionLine* line3;    // the unsuitable-soil end line, may be null
  const SfSectionLine* line5;    // the topsoil-slope and surface-edge line
  const SfSectionLine* line11;   // the ditch in fill, may be null
  const SfSectionLine* bottom;   // the pavement bottom line
  bool toRisingRef;              // a slope that meets nothing goes on to a rising reference
};

// Middle part: every segment of line 1 that differs in offset and that none of the covering lines
// overlaps, each followed by a gap point. The copies keep the points' arcs, so the arc of each segment
// stays with the point that holds it.
void AddUncoveredSegments(const TopsoilLines& t, std::initializer_list<const SfSectionLine*> covering) {
  std::vector<SfXsOverlapIndex> indexes;
  indexes.reserve(covering.size());
  for (const SfSectionLine* line : covering)
    if (line) indexes.emplace_back(line, t.line1);
  for (const SfSectionPoint* b = pSfSectLineGetFirstPt(t.line1); b; b = Next(b)) {
    const SfSectionPoint* c = Next(b);
    if (!Defined(b) || !Defined(c) || boGeoEqual(b->offset, c->offset)) continue;
    if (std::any_of(indexes.begin(), indexes.end(), [b](const SfXsOverlapIndex& i) { return i.Overlaps(b); }))
      continue;
    pSfSectLineInsertPtCopy(t.line6, nullptr, b);
    pSfSectLineInsertPtCopy(t.line6, nullptr, c);
    pSfSectLineInsertPtValues(t.line6, nullptr, c->offset, kSfGapHeight, 0);
  }
}

// The slope from the pavement bottom's end on the side, drawn outward along the bottom's end segment
// onto line 0.
void AddPavementBottomSlope(const TopsoilLines& t, int side) {
  const SfSectionPoint* pe = pSfSectLineGetOuterPt(t.bottom, side);
  const SfSectionPoint* pi = pe ? pSfSectPtStepIn(pe, side) : nullptr;
  // The outward slope of the end segment: walking from pi out to pe.
  const double slope =
      Defined(pe) && pi ? dSfSectPtSlopeOutward(t.bottom, pi, side == kSfSideLeft ? 0 : 1) : kSfUndefinedD;
  if (!DefinedValue(slope)) return;
  // Of several line-5 points at pe's offset (a vertical piece) the innermost, as on either side.
  const SfSectionPoint* on5 = pSfSectLineFindOffsetInnermost(t.line5, pe->offset, side);
  if (!on5) return;
  // In a cut, line 5 going on outward from there already closes the side.
  if (boSfSectLineSideHasCode7(t.line0, side) && Defined(pSfSectPtStepOut(on5, side))) return;
  if (pSfSectLineFindNearPt(t.line6, pe, kNearBottomEnd)) return;

  if (side == kSfSideLeft) GapInFront(t.line6, pe->offset);
  SfSectionPoint* from = pSfSectLineAddPtValuesAtSide(t.line6, side, pe->offset, pe->height, 0);
  SfSectionPoint* end = from ? pSfSectLineExtendSide(t.line6, side, kSfTopsoilSlopeReach, slope, 0) : nullptr;
  if (!end) return;
  GeoPoint2d x;
  const SfSectionPoint* left = side == kSfSideLeft ? end : from;
  const SfSectionPoint* right = side == kSfSideLeft ? from : end;
  if (boSfXsBuildSegCrossLine(left, right, t.line0, &x, side == kSfSideLeft ? 1 : 0, kSlopeCrossTol)) {
    vSfSectPtSetXY(end, &x);
    return;
  }
  vSfSectLineDeletePt(t.line6, end);
  if (t.toRisingRef) boSfXsSlopeToRisingRef(t.line6, pe, side, slope, 0, t.line0);
}

// One side: the removed area's outline from the end of line 1 (or of the ditch in fill), else the
// slope from the pavement bottom.
void BuildSide(const TopsoilLines& t, int side) {
  const SfSectionPoint* e = pSfSectLineGetOuterPt(t.line1, side);
  if (Defined(e) && pSfSectLineFindOffset(t.line5, e->offset)) {
    if (boSfXsBuildSideOuterPtOnSide(t.line11, side)) {
      const SfSectionPoint* g = EndOf(t.line11, side);
      if (iSfXsBuildTopsoilSide(t.db, t.section, t.line6, g, t.line0, t.line3, side, t.regions, 1)) {
        TidyLine6(t.line6);
        pSfSectLineInsertPtValues(t.line6, nullptr, 0.0f, kSfGapHeight, 0);
      }
      // The slope follows only where the special grading passes through the ditch's end (line 2 read
      // from the side's inner end: of a vertical piece there its inner point, on either side).
      const double h2 = t.line2 ? dSfSectLineHeightAtInnermost(t.line2, e->offset, side) : kSfUndefinedD;
      if (!Defined(g) || !DefinedValue(h2) || !boGeoEqual(h2, g->height)) return;
    } else if (iSfXsBuildTopsoilSide(t.db, t.section, t.line6, e, t.line0, t.line3, side, t.regions, 0)) {
      return;
    }
  }
  AddPavementBottomSlope(t, side);
}

// The area polygon whose outline closes a side, and the stop point that may replace the end of line 0.
const GrPolygon* RemovalArea(const SfDesign* design, const SfSection* section, const SfSectionLine* line0,
                             const SfSectionLine* line3, int side, const GrPolygonSet* regions, int forceRegion99,
                             const SfSectionPoint** stop) {
  *stop = nullptr;
  if (forceRegion99) return pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  const SfTopsoilRemoval* topsoil = nullptr;
  const SfUnsuitableSoil* unsuitable = nullptr;
  if (const SfTopsoilRemovals* list = pSfDesignActiveTopsoilRemovals(design);
      list && (pSfXsBuildFindRegionPolygon(regions, kSfRegionTopsoil) ||
               pSfXsBuildFindRegionPolygon(regions, kSfRegionBlock16)))
    topsoil = pSfTopsoilRemovalFindAt(list, section->chainage);
  if (const SfUnsuitableSoils* list = pSfDesignActiveUnsuitableSoils(design);
      list && pSfXsBuildFindRegionPolygon(regions, kSfRegionUnsuitable))
    unsuitable = pSfUnsuitableSoilFindAt(list, section->chainage);
  if (!topsoil && !unsuitable) return pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  if (!unsuitable && iSfTopsoilRemovalGetCriteria(topsoil) == 0 &&
      !boSfXsBuildTopsoilCriteriaMet(line0, topsoil, regions))
    return pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
  *stop = boSfXsBuildSideOuterPtOnSide(line3, side)
              ? EndOf(line3, side)
              : pSfSectLineFindCodeInside(line0, side == kSfSideLeft ? -kCodeOuterEdge : kCodeOuterEdge, side);
  return pSfXsBuildFindRegionPolygon(regions, unsuitable ? kSfRegionUnion97 : kSfRegionUnion96);
}

// Walks the outline outward from the first element beyond the start's offset up to the end's offset,
// adding each element's point at the side of line 6; an invisible stretch becomes a gap point at its
// start's offset, between the two parts it separates. Where the outline stands vertically at the
// start's offset (a step of the ground), the start lies on that piece and the walk leaves the piece
// from the start on: its elements before the start, in the walk's direction, are passed over and those
// beyond it follow, on either side alike.
void WalkOutline(SfSectionLine* line6, const GrLine* outline, const SfSectionPoint* start, float endOffset, int side) {
  const float startOffset = start->offset;
  const bool left = side == kSfSideLeft;
  auto pointOf = [outline](const GrElm* e) {
    GeoPoint3d p{};
    vLiElmGetP(outline, e, &p);
    return p;
  };
  auto outward = [outline, left](const GrElm* e) { return left ? LiElmGetPrev(outline, e) : LiElmGetNext(e); };
  auto inward = [outline, left](const GrElm* e) { return left ? LiElmGetNext(e) : LiElmGetPrev(outline, e); };
  auto atStart = [&](const GrElm* e) { return std::fabs(pointOf(e).x - startOffset) <= kOverlapTol; };

  const GrElm* found = LiElmGetFirst(outline);
  for (; found; found = LiElmGetNext(found))
    if (pointOf(found).x > startOffset) break;
  if (!found) return;
  // The walk's first element (on the left the one before the found one), taken back against the walk
  // over the elements at the start's offset.
  const GrElm* head = left ? LiElmGetPrev(outline, found) : found;
  for (const GrElm* b = head ? inward(head) : nullptr; b && atStart(b); b = inward(b)) head = b;
  // The elements at the start's offset: the walk goes on from the first one beyond the start (after
  // the one the start lies at, or the one that ends the piece the start lies on); a start on none of
  // them passes those not outward of its offset.
  const double h = start->height;
  const GrElm* from = head;
  double below = 0.0;
  bool onPiece = false;
  for (; from && atStart(from); from = outward(from)) {
    const double y = pointOf(from).y;
    if (std::fabs(y - h) <= kOnOutlineTol) {
      from = outward(from);
      onPiece = true;
      break;
    }
    if (from != head && std::min(below, y) < h && h < std::max(below, y)) {
      onPiece = true;
      break;
    }
    below = y;
  }
  if (!onPiece) {
    auto beyond = [&](const GrElm* e) { return SfXsOutward(side).Outward(pointOf(e).x, startOffset); };
    for (from = head; from && atStart(from) && !beyond(from);) from = outward(from);
  }

  for (const GrElm* e = from; e; e = outward(e)) {
    const GeoPoint3d p = pointOf(e);
    if (!SfXsOutward(side).Inward(p.x, endOffset)) break;
    const bool invisible = LiElmGetType(e) == kGrElmInvisible;
    if (left && invisible) pSfSectLineAddPtValuesAtSide(line6, side, static_cast<float>(p.x), kSfGapHeight, 0);
    pSfSectLineAddPtValuesAtSide(line6, side, static_cast<float>(p.x), static_cast<float>(p.y), 0);
    if (!left && invisible) pSfSectLineAddPtValuesAtSide(line6, side, static_cast<float>(p.x), kSfGapHeight, 0);
  }
}

// The outline's height at the offset as a walk along it from the other side's end comes to it, that
// is coming from inward of the offset on the side: of a vertical piece there the end it meets first, on
// either side alike. Undefined where the outline has no visible stretch there.
double OutlineHeightFromInward(const GrLine* outline, float offset, int side) {
  const bool left = side == kSfSideLeft;
  const GrElm* prev = nullptr;
  GeoPoint3d q{};
  for (const GrElm* e = left ? LiElmGetLast(outline) : LiElmGetFirst(outline); e;
       e = left ? LiElmGetPrev(outline, e) : LiElmGetNext(e)) {
    GeoPoint3d p{};
    vLiElmGetP(outline, e, &p);
    if (left ? p.x <= offset + kOverlapTol : p.x >= offset - kOverlapTol) {
      if (std::fabs(p.x - offset) <= kOverlapTol) return p.y;
      // An element's type is that of the stretch to the element after it in the line.
      const GrElm* holder = left ? e : prev;
      if (!prev || LiElmGetType(holder) == kGrElmInvisible) return kSfUndefinedD;
      return dGeoInterpolate(q.x, p.x, q.y, p.y, offset);
    }
    prev = e;
    q = p;
  }
  return kSfUndefinedD;
}

}  // namespace

// ---- overlap index ----

SfXsOverlapIndex::SfXsOverlapIndex(const SfSectionLine* reference, const SfSectionLine* probe)
    : reference_(reference) {
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(reference); p; p = Next(p)) points_.push_back({p->offset, p});
  std::stable_sort(points_.begin(), points_.end(), [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(probe); p; p = Next(p))
    if (!std::isnan(p->offset)) offsets_.push_back(p->offset);
  std::sort(offsets_.begin(), offsets_.end());
  offsets_.erase(std::unique(offsets_.begin(), offsets_.end()), offsets_.end());

  // The reference's height at every probe offset as dSfSectLineHeightAt finds it: walking the points,
  // the first point within 0.001 of the offset, or the first segment whose ends lie strictly on either
  // side of it, decides. One walk settles each offset at the first event that covers it; open[k] leads
  // to the first offset from k on that is not settled yet.
  const size_t n = offsets_.size();
  defined_.assign(n, 0);
  std::vector<size_t> open(n + 1);
  std::iota(open.begin(), open.end(), size_t{0});
  auto firstOpen = [&open](size_t k) {
    while (open[k] != k) k = open[k] = open[open[k]];
    return k;
  };
  auto settle = [&](size_t from, auto covers, auto definedAt) {
    for (size_t k = firstOpen(from); k < n && covers(offsets_[k]); k = firstOpen(k)) {
      defined_[k] = definedAt(offsets_[k]) ? 1 : 0;
      open[k] = k + 1;
    }
  };
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(reference); p && firstOpen(0) < n; p = Next(p)) {
    const float x = p->offset;
    auto near = [x](float v) { return std::fabs(static_cast<double>(x - v)) < kOverlapTol; };
    // x - v falls as v grows: the offsets near x follow the ones too far below it.
    const size_t nearFrom = static_cast<size_t>(
        std::partition_point(offsets_.begin(), offsets_.end(),
                             [x](float v) { return !(static_cast<double>(x - v) < kOverlapTol); }) -
        offsets_.begin());
    const bool pointDefined = Defined(p);
    settle(nearFrom, near, [pointDefined](float) { return pointDefined; });
    const SfSectionPoint* q = Prev(p);
    if (!q) continue;
    const size_t spanFrom =
        static_cast<size_t>(std::upper_bound(offsets_.begin(), offsets_.end(), q->offset) - offsets_.begin());
    settle(spanFrom, [p](float v) { return v < p->offset; }, [p, q](float v) {
      return Defined(p) && Defined(q) && DefinedValue(dGeoInterpolate(q->offset, p->offset, q->height, p->height, v));
    });
  }
}

bool SfXsOverlapIndex::HeightDefinedAt(float offset) const {
  auto it = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
  if (it != offsets_.end() && *it == offset) return defined_[static_cast<size_t>(it - offsets_.begin())] != 0;
  return DefinedValue(dSfSectLineHeightAt(reference_, offset));
}

bool SfXsOverlapIndex::Overlaps(const SfSectionPoint* point) const {
  const SfSectionPoint* next = point ? Next(point) : nullptr;
  if (!next || !Defined(next)) return false;
  const GeoPoint2d s0 = SfSectPtXY(point), s1 = SfSectPtXY(next);
  const double lo = s0.x - kOverlapTol, hi = s1.x + kOverlapTol;
  auto within = [lo, hi](double v) { return v > lo && v < hi; };
  // The far end lies on the carrier of q-r, where the reference has a height.
  auto onCarrier = [this](const GeoPoint2d& far, const GeoPoint2d& q, const GeoPoint2d& r) {
    GeoPoint2d foot;
    if (iGeoProjectOnSegment(&far, &q, &r, &foot) == -1) return false;
    return dGeoDistance(&far, &foot) < kOverlapTol && HeightDefinedAt(static_cast<float>(far.x));
  };
  auto qualifies = [&](const SfSectionPoint* qp, const SfSectionPoint* rp) {
    if (!Defined(qp) || !Defined(rp)) return false;
    const GeoPoint2d q = SfSectPtXY(qp), r = SfSectPtXY(rp);
    if (!within(q.x) && !within(r.x)) return false;
    if (dGeoDistance(&s0, &q) < kOverlapTol || dGeoDistance(&s0, &r) < kOverlapTol) return onCarrier(s1, q, r);
    if (dGeoDistance(&s1, &q) < kOverlapTol || dGeoDistance(&s1, &r) < kOverlapTol) return onCarrier(s0, q, r);
    return false;
  };
  // A segment that shares an end with s0-s1 has an end within 0.001 of s0's or s1's offset.
  for (const GeoPoint2d& s : {s0, s1}) {
    auto it = std::partition_point(points_.begin(), points_.end(),
                                   [&s](const Entry& e) { return e.offset <= s.x - kOverlapTol; });
    for (; it != points_.end() && it->offset < s.x + kOverlapTol; ++it)
      if (qualifies(Prev(it->point), it->point) || qualifies(it->point, Next(it->point))) return true;
  }
  return false;
}

// ---- the stage ----

int boSfXsBuildSideOuterPtOnSide(const SfSectionLine* line, int side) {
  if (!line || (side != kSfSideLeft && side != kSfSideRight)) return 0;
  const SfSectionPoint* p = EndOf(line, side);
  if (!p) return 0;
  const SfSide codeSide = iSfCodeGetSideOrBoth(iSfSectPtGetCode(p));
  return codeSide == side || codeSide == kSfSideBoth ? 1 : 0;
}

int iSfXsBuildTopsoilSide(SfDb* db, SfSection* section, SfSectionLine* line6, const SfSectionPoint* start,
                          const SfSectionLine* line0, const SfSectionLine* line3, int side,
                          const GrPolygonSet* regions, int forceRegion99) {
  const SfDesign* design = pSfDbGetDesign(db);
  if (!design || !regions || !section || !line6 || !Defined(start)) return 0;
  if (side != kSfSideLeft && side != kSfSideRight) return 0;
  const SfSectionPoint* end = pSfSectLineGetOuterPt(line0, side);
  const SfSectionPoint* stop = nullptr;
  const GrPolygon* area = RemovalArea(design, section, line0, line3, side, regions, forceRegion99, &stop);
  // A lower stop point of the removal ends the side there.
  if (Defined(end) && Defined(stop) && stop->height < end->height && !boGeoEqual(stop->height, end->height))
    end = stop;
  if (!area || !Defined(end)) return 0;

  SfCalcHostLinePtr outline(SfXsBuildPolygonOutline(area, 1));
  SfCalcSectLinePtr outlineLine(outline ? SfSectLineCreate() : nullptr);
  if (!outlineLine) return 0;
  vSfXsBuildSectLineFromLine(outlineLine.get(), outline.get());
  if (!pSfSectLineFindSegmentAt(outlineLine.get(), start->offset, start->height, kOnOutlineTol)) return 0;

  if (side == kSfSideLeft) GapInFront(line6, start->offset);
  pSfSectLineAddPtCopyAtSide(line6, side, start);
  WalkOutline(line6, outline.get(), start, end->offset, side);
  if (std::fabs(end->offset) > std::fabs(start->offset)) {
    // An end above the ground body's surface (its upper outline) never met the ground within the
    // section, as a fill slope running out in the air at the section's edge: the side closes on the
    // surface below it, as it does at an end on the ground, and never climbs through the fill to it.
    float height = end->height;
    const GrPolygon* ground = pSfXsBuildFindRegionPolygon(regions, kSfRegionUnion99);
    SfCalcHostLinePtr surface(ground && ground != area ? SfXsBuildPolygonOutline(ground, 1) : nullptr);
    const GrLine* top = ground == area ? outline.get() : surface.get();
    const double h = top ? OutlineHeightFromInward(top, end->offset, side) : kSfUndefinedD;
    if (DefinedValue(h) && end->height - h > kOnOutlineTol) height = static_cast<float>(h);
    pSfSectLineAddPtValuesAtSide(line6, side, end->offset, height, iSfSectPtGetCode(end));
  }
  outlineLine.reset();
  outline.reset();
  boSfXsBuildClipAtLine(line6, line0, side, kClipTol, kSfUndefined);
  return 1;
}

void vSfXsBuildTopsoilRemoval(SfSection* section, const SfLayerNameList* layerNames, int theoKind,
                              const GrPolygonSet* regions, SfDb* db) {
  if (!section) return;
  auto theo = [section, theoKind](int number) { return pSfSectFindLine(section, lSfLayerIdMake(theoKind, number)); };
  const SfLayerId id6 = lSfLayerIdMake(theoKind, kSfTopsoilLine);
  if (SfSectionLine* old = pSfSectFindLine(section, id6)) vSfSectRemoveLine(section, old);
  const SfDesign* design = pSfDbGetDesign(db);
  TopsoilLines t{};
  t.db = db;
  t.section = section;
  t.regions = regions;
  t.line0 = theo(0);
  t.line1 = theo(1);
  t.line2 = theo(2);
  t.line3 = theo(3);
  t.line5 = theo(5);
  t.line11 = theo(11);
  t.bottom = pSfXsBuildPavementBottomLine(db, section);
  if (!design || !t.line0 || !t.line1 || !t.line5 || !t.bottom) return;
  if (!boSfDesignTestBuildSetting(design, kSfBuildTopsoilLine)) return;
  t.toRisingRef = boSfDesignTestBuildSetting(design, kSfBuildSlopeToRisingRef) != 0;
  t.line6 = pSfXsBuildAddSideProfileLine(section, id6, layerNames, db);
  if (!t.line6) return;

  AddUncoveredSegments(t, {t.line5, t.bottom, t.line0, theo(9), theo(14)});
  for (int side = kSfSideLeft; side <= kSfSideRight; ++side) BuildSide(t, side);

  TidyLine6(t.line6);
  if (iSfSectLineCountPts(t.line6) < 2) vSfSectRemoveLine(section, t.line6);
}
