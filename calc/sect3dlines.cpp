// 3D lines, strip polygons, corner adjustment, trimming and connectors from the sections of a layer.
#include "calc/sect3dlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/intersect.h"
#include "foundation/linereshape.h"
#include "foundation/linestation.h"
#include "roaddb/layernames.h"
#include "roaddb/longsection.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"
#include "vx2gr_measure.h"

namespace {

constexpr double kTol = 0.001;
constexpr double kSpikeArea = 0.005;
constexpr double kMinStripArea = 0.001;
constexpr double kAtCentre = 1e-5;

struct LineDeleter {
  void operator()(GrLine* l) const { vLiLineDelete(l); }
};
using HostLine = std::unique_ptr<GrLine, LineDeleter>;

struct SectLineDeleter {
  void operator()(SfSectionLine* l) const { vSfSectLineFree(l); }
};
using SectLine = std::unique_ptr<SfSectionLine, SectLineDeleter>;

HostLine New3dLine() { return HostLine(LiLineCreate(0, kGrElmDataMin, 1)); }

bool HasElements(const GrLine* l) { return l && LiElmGetFirst(l); }

void Empty(GrLine* l) {
  if (l) vLiLineDeleteElms(l);
}

// One run of a section's line: its own 3D line and its end points in plan.
struct Run {
  HostLine line;
  GeoPoint3d first{}, last{};
  bool firstAtCentre = false;  // the run's first point lies at offset 0
  bool lastAtCentre = false;
  int count = 0;
};

// One strip between consecutive sections.
struct Strip {
  HostLine left = New3dLine();   // first points of the matched runs, section after section
  HostLine right = New3dLine();  // their last points
  HostLine prev = New3dLine();   // cross line where the strip starts
  HostLine cur = New3dLine();    // cross line of the latest section
  bool matched = false;
};

double Dist2(const GeoPoint3d& a, const GeoPoint3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

GeoPoint3d Mid(const GeoPoint3d& a, const GeoPoint3d& b) {
  return GeoPoint3d{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

GeoPoint3d LastPoint(const GrLine* l) {
  GeoPoint3d p{};
  vLiElmGetP(l, LiElmGetLast(l), &p);
  return p;
}

void SetLayerField(GrPolygonSet* set, GrPolygon* polygon, const char* fieldName, const char* value) {
  if (set && polygon && fieldName && *fieldName)
    boViFieldsSetOrAddFieldByName(pViYFieldsGet(set), polygon, fieldName, value ? value : "");
}

// Closes a strip into a polygon added to the target (unless its area is too small), empties its edges
// and makes its current cross line the previous one. The new polygon, or null.
GrPolygon* CloseStrip(SfXs3dModel* target, Strip& s, const char* fieldValue, const char* fieldName) {
  GrPolygon* added = nullptr;
  if (HasElements(s.left.get()) && target->polygons) {
    boLiLineRemoveSelfIntersectionsAdvanced(s.left.get(), 1);
    vGoLineRemoveSpikes(s.right.get(), kSpikeArea);
    boLiLineRemoveSelfIntersectionsAdvanced(s.right.get(), 1);
    boLiLineAddElements(s.left.get(), s.cur.get());
    vLiLineReverse(s.left.get());
    boLiLineAddElements(s.right.get(), s.left.get());
    boLiLineAddElements(s.right.get(), s.prev.get());
    if (boLiLineCheckAndSetAsPolygon2(s.right.get(), 1, 0)) {
      vLiLineSetAsPolygon(s.right.get(), 1);
      HostLine poly(YgPolygonCreate(0, kGrElmDataMin, 1));
      if (poly && boYgPolygonCopy(poly.get(), s.right.get())) {
        vYgPolygonReverse(poly.get());
        iLiLineRemoveShortElements(poly.get(), 0);
        // A cross line that runs back over itself (a line folding back inward, a composed line of two
        // lines joined end to end) leaves a spike of no width in the ring: exactly straight it is
        // harmless, but once the road is turned or moved its points lie off one line by rounding and
        // the ring crosses itself. Taken out, the ring is the same region in every placement.
        vGoLineRemoveSpikes(poly.get(), kSpikeArea);
        // The area in magnitude, from the ring itself: a measure of the region would fail on a ring that
        // still crosses itself, and a strip would come and go with the rounding.
        const double area = std::fabs(dYgPolygonArea(poly.get(), nullptr));
        if (area > kMinStripArea) {
          added = YgPolygonsAddPolygonID(target->polygons, poly.get(), 0);
          SetLayerField(target->polygons, added, fieldName, fieldValue);
        }
      }
    }
  }
  Empty(s.left.get());
  Empty(s.right.get());
  std::swap(s.prev, s.cur);
  Empty(s.cur.get());
  return added;
}

// Closes every strip not matched in this pass and joins the polygons so made into the first of them.
void CloseStrips(SfXs3dModel* target, std::vector<Strip>& strips, const char* fieldValue, const char* fieldName) {
  GrPolygon* joined = nullptr;
  for (Strip& s : strips) {
    if (s.matched) continue;
    GrPolygon* p = CloseStrip(target, s, fieldValue, fieldName);
    if (!p) continue;
    if (!joined) {
      joined = p;
    } else if (boYgPolygonConnectPreserve3d(joined, p)) {
      vYgPolygonsDeleteLine(target->polygons, p);
    }
  }
}

void AppendEdge(GrLine* edge, const GeoPoint3d& p) { LiLineAddP(edge, nullptr, p); }

// Matches the runs of one section to the strips and extends them.
void ExtendStrips(const SfSection* section, std::vector<Strip>& strips, std::vector<Run>& runs, double tol) {
  for (Strip& s : strips) s.matched = false;
  std::vector<bool> runUsed(runs.size(), false);
  auto eligible = [&](const Run& r) {
    return r.count >= 2 && !(r.count == 2 && std::sqrt(Dist2(r.first, r.last)) < tol);
  };
  // Greedy: the strip and run whose midpoints lie nearest each other first.
  struct Pair {
    double d2;
    size_t strip, run;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < strips.size(); ++i) {
    if (!HasElements(strips[i].left.get()) || !HasElements(strips[i].right.get())) continue;
    const GeoPoint3d sm = Mid(LastPoint(strips[i].left.get()), LastPoint(strips[i].right.get()));
    for (size_t j = 0; j < runs.size(); ++j) {
      if (eligible(runs[j])) pairs.push_back({Dist2(sm, Mid(runs[j].first, runs[j].last)), i, j});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.d2 < b.d2; });
  std::vector<std::pair<size_t, size_t>> matches;
  for (const Pair& p : pairs) {
    if (strips[p.strip].matched || runUsed[p.run]) continue;
    strips[p.strip].matched = true;
    runUsed[p.run] = true;
    matches.emplace_back(p.strip, p.run);
  }
  for (size_t j = 0; j < runs.size(); ++j) {
    if (runUsed[j] || !eligible(runs[j])) continue;
    for (size_t i = 0; i < strips.size(); ++i) {
      if (strips[i].matched) continue;
      strips[i].matched = true;
      runUsed[j] = true;
      matches.emplace_back(i, j);
      break;
    }
  }
  for (const auto& [i, j] : matches) {
    Strip& s = strips[i];
    Run& r = runs[j];
    if (!HasElements(s.left.get())) {
      Empty(s.prev.get());
      boLiLineAddElements(s.prev.get(), r.line.get());
    }
    // CLIPINCORNER 1 keeps only first points at the centre on the left edge, 2 only last points at the
    // centre on the right edge.
    if (!(section->clipInCorner == 1 && !r.firstAtCentre)) AppendEdge(s.left.get(), r.first);
    if (!(section->clipInCorner == 2 && !r.lastAtCentre)) AppendEdge(s.right.get(), r.last);
    Empty(s.cur.get());
    boLiLineAddElements(s.cur.get(), r.line.get());
  }
}

// Plan extent of a line grown by tol.
GeoBox2d Extent(const GrLine* l, double tol) {
  GeoBox2d b;
  vLiLineGetExtent(l, &b);
  b.minX -= tol;
  b.minY -= tol;
  b.maxX += tol;
  b.maxY += tol;
  return b;
}

bool Overlap(const GeoBox2d& a, const GeoBox2d& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The lines of a set with their extents, and for each the later-or-earlier lines whose extents
// overlap it, in set order.
struct LineIndex {
  std::vector<GrLine*> lines;
  std::vector<GeoBox2d> boxes;
  std::vector<std::vector<size_t>> partners;

  LineIndex(GrLineSet* set, double tol) {
    for (GrLine* l = LiLinesGetFirst(set); l; l = LiLinesGetNext(set, l)) {
      if (!HasElements(l)) continue;
      lines.push_back(l);
      boxes.push_back(Extent(l, tol));
    }
    partners.resize(lines.size());
    std::vector<size_t> byLeft(lines.size());
    for (size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [&](size_t a, size_t b) { return boxes[a].minX < boxes[b].minX; });
    for (size_t k = 0; k < byLeft.size(); ++k) {
      const size_t i = byLeft[k];
      for (size_t m = k + 1; m < byLeft.size() && boxes[byLeft[m]].minX <= boxes[i].maxX; ++m) {
        const size_t j = byLeft[m];
        if (!Overlap(boxes[i], boxes[j])) continue;
        partners[i].push_back(j);
        partners[j].push_back(i);
      }
    }
    for (auto& p : partners) std::sort(p.begin(), p.end());
  }
};

double PlanDist(const GeoPoint2d& a, const GeoPoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
GeoPoint2d Plan(const GeoPoint3d& p) { return GeoPoint2d{p.x, p.y}; }

// The z at x along the stretch p-q, by plan distance.
double ZAt(const GeoPoint3d& p, const GeoPoint3d& q, const GeoPoint2d& x) {
  const double len = std::hypot(q.x - p.x, q.y - p.y);
  return dGeoInterpolate(0.0, len, p.z, q.z, std::hypot(x.x - p.x, x.y - p.y));
}

}  // namespace

bool boSfXsBuildElmFalls(const GrLine* line, const GrElm* elm) {
  if (!line || !elm || !LiElmGetNext(elm)) return false;
  GeoPoint3d p, q;
  vLiElmGetP(line, elm, &p);
  vLiElmGetEndP(line, elm, &q);
  return p.z > q.z;
}

void vSfXsBuildDeleteElmsAfter(GrLine* line, GrElm* elm) {
  if (!line || !elm) return;
  while (LiElmGetNext(elm)) vLiLineDeleteNextElm(line, elm, 0);
}

bool boSfXsBuildCrossLines3d(SfXsCrossRec* out, GrLine* a, GrLine* b, double tol, bool probeOnly) {
  if (out) *out = SfXsCrossRec{a, b, 0.0, false};
  if (!a || !b || a == b) return false;
  for (GrElm* ea = LiElmGetFirst(a); ea; ea = LiElmGetNext(ea)) {
    if (LiElmGetType(ea) != 0 || !LiElmGetNext(ea)) continue;
    GeoPoint3d a0, a1;
    vLiElmGetP(a, ea, &a0);
    vLiElmGetEndP(a, ea, &a1);
    const GeoPoint2d pa0{a0.x, a0.y}, pa1{a1.x, a1.y};
    for (GrElm* eb = LiElmGetFirst(b); eb; eb = LiElmGetNext(eb)) {
      if (LiElmGetType(eb) != 0 || !LiElmGetNext(eb)) continue;
      GeoPoint3d b0, b1;
      vLiElmGetP(b, eb, &b0);
      vLiElmGetEndP(b, eb, &b1);
      const GeoPoint2d pb0{b0.x, b0.y}, pb1{b1.x, b1.y};
      GeoPoint2d x;
      if (iGeoSegmentsIntersect(&pa0, &pa1, &pb0, &pb1, &x) != 1) continue;
      if (PlanDist(x, pa1) <= tol || PlanDist(x, pb1) <= tol) continue;
      const double za = ZAt(a0, a1, x), zb = ZAt(b0, b1, x);
      if (out) *out = SfXsCrossRec{a, b, std::fabs(za - zb), true};
      if (probeOnly) return true;
      const double z = boSfXsBuildElmFalls(b, eb) ? std::fmin(za, zb) : std::fmax(za, zb);
      GrElm* na = LiElmGetNext(ea);
      GrElm* nb = LiElmGetNext(eb);
      vSfXsBuildDeleteElmsAfter(a, na);
      vSfXsBuildDeleteElmsAfter(b, nb);
      vLiElmSetP(a, na, GeoPoint3d{x.x, x.y, z});
      vLiElmSetP(b, nb, GeoPoint3d{x.x, x.y, z});
      return true;
    }
  }
  return false;
}

void vSfXsBuildTrimCrossingLines(GrLineSet* lines, double tol) {
  if (!lines) return;
  const LineIndex index(lines, tol);
  std::vector<SfXsCrossRec> recs;
  for (size_t i = 0; i < index.lines.size(); ++i) {
    SfXsCrossRec best{};
    for (size_t j : index.partners[i]) {
      SfXsCrossRec r;
      if (!boSfXsBuildCrossLines3d(&r, index.lines[i], index.lines[j], tol, true)) continue;
      if (!best.found || r.difference < best.difference) best = r;
    }
    if (best.found) recs.push_back(best);
  }
  std::stable_sort(recs.begin(), recs.end(),
                   [](const SfXsCrossRec& x, const SfXsCrossRec& y) { return x.difference < y.difference; });
  for (const SfXsCrossRec& r : recs) boSfXsBuildCrossLines3d(nullptr, r.a, r.b, tol, false);
}

void vSfXsBuildAdjustSlopeCorners(GrLineSet* lines, double tol) {
  if (!lines) return;
  const LineIndex index(lines, tol);
  for (size_t i = 0; i < index.lines.size(); ++i) {
    GrLine* l = index.lines[i];
    if (std::strcmp(sLiLineGetLabel(l), kSfXsAdjustSlopeCorner) != 0) continue;
    int inserted = 0;
    for (size_t j : index.partners[i]) {
      GrLine* m = index.lines[j];
      GrElm* mLast = LiElmGetLast(m);
      if (!mLast) continue;
      GeoPoint3d e;
      vLiElmGetP(m, mLast, &e);
      const GeoPoint2d e2{e.x, e.y};
      GeoPoint2d foot;
      double station = 0.0;
      GrElm* at = GoLineFindStation(l, e2, 2.0 * tol, &foot, &station);
      if (!at || PlanDist(foot, e2) > tol) continue;
      GeoPoint3d q;
      GrElm* on = nullptr;
      if (!GoLinePointAt(l, station, &q, &on) || !on) continue;
      const bool falls = boSfXsBuildElmFalls(m, LiElmGetPrev(m, mLast));
      const double z = falls ? std::fmin(q.z, e.z) : std::fmax(q.z, e.z);
      boLiElmSetZ(m, mLast, z);
      GeoPoint2d v0, v1;
      vLiElmGetP2d(l, on, &v0);
      vLiElmGetEndP2d(l, on, &v1);
      if (PlanDist(Plan(q), v0) <= tol || PlanDist(Plan(q), v1) <= tol) continue;
      const double along = station - dGoLineLengthBefore(l, on);
      if (GrElm* added = LiElmSplitAt(l, on, along)) {
        boLiElmSetZ(l, added, z);
        ++inserted;
      }
    }
    if (inserted > 1) vLiLineDeleteElm(l, LiElmGetLast(l));
  }
}

void vSfXsBuildSection3dLines(SfXs3dModel* target, const SfDb* db, const void* guard,
                              const SfSectionSet* sections, SfLayerId layerId, bool buildAreas,
                              const char* fieldName, double tol) {
  if (!target || !target->lines || !guard || !sections) return;
  const char* layerName = db ? sSfLayerNamesGetName(pSfDbGetLayerNames(db), layerId) : nullptr;
  if (!layerName) layerName = "";
  const bool kind3 = iSfLayerIdGetKind(layerId) == 3;
  auto skip = [&](const SfSection* s) { return kind3 && boSfSectHasNoKind3or4Lines(s); };

  std::vector<Strip> strips;
  if (buildAreas) {
    int most = 0;
    for (const SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
      const SfSectionLine* line = skip(s) ? nullptr : pSfSectFindLine(s, layerId);
      if (line) most = std::max(most, iSfSectLineCountRuns(line));
    }
    strips.resize(static_cast<size_t>(most));
  }

  long id = 0;
  for (const SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
    if (skip(s)) continue;
    const SfSectionLine* sectLine = pSfSectFindLine(s, layerId);
    if (!sectLine) continue;
    const SectLine copy(pSfSectLineCopyByCodeRanges(sectLine, nullptr));
    const HostLine flat(copy ? SfSectLineMakeLiLineSplit(copy.get(), tol) : nullptr);
    if (!flat) continue;
    HostLine line = New3dLine();
    std::vector<Run> runs;
    bool gapBefore = true;
    for (const GrElm* e = LiElmGetFirst(flat.get()); e; e = LiElmGetNext(e)) {
      const GeoPoint2d* p = pLiElmGetP2d(flat.get(), e);
      GeoPoint3d at;
      vSfSectOffsetToPlan3d(s, p->x, p->y, &at);
      if (gapBefore && LiElmGetFirst(line.get())) {
        LiLineAddPInvisible(line.get(), nullptr, at);
      } else {
        LiLineAddP(line.get(), nullptr, at);
      }
      if (buildAreas) {
        if (gapBefore || runs.empty()) {
          runs.emplace_back();
          runs.back().line = New3dLine();
          runs.back().first = at;
          runs.back().firstAtCentre = std::fabs(p->x) < kAtCentre;
        }
        Run& r = runs.back();
        LiLineAddP(r.line.get(), nullptr, at);
        r.last = at;
        r.lastAtCentre = std::fabs(p->x) < kAtCentre;
        ++r.count;
      }
      gapBefore = LiElmGetType(e) == kGrElmInvisible;
    }
    if (HasElements(line.get())) {
      GrLine* added = LiLinesAddLineID(target->lines, line.get(), ++id);
      if (added && fieldName && *fieldName) vLiLineSetField(target->lines, added, fieldName, layerName);
      if (added && (s->flags & kSfSectSkewed)) vLiLineSetLabel(added, kSfXsAdjustSlopeCorner);
    }
    if (buildAreas) {
      ExtendStrips(s, strips, runs, tol);
      CloseStrips(target, strips, layerName, fieldName);
    }
  }
  if (buildAreas) {
    for (Strip& st : strips) st.matched = false;
    CloseStrips(target, strips, layerName, fieldName);
  }
}

void vSfXsBuildCodeConnectors(SfXs3dModel* target, const SfSectionSet* sections, SfLayerId layerId) {
  if (!target || !target->lines || !sections) return;
  auto usable = [&](const SfSection* s) -> const SfSectionLine* {
    const SfSectionLine* l = s ? pSfSectFindLine(s, layerId) : nullptr;
    const SfSectionPoint* f = l ? pSfSectLineGetFirstPt(l) : nullptr;
    const SfSectionPoint* e = l ? pSfSectLineGetLastPt(l) : nullptr;
    return f && e && f != e ? l : nullptr;
  };
  const SfSection* prev = pSfSectsGetFirst(sections);
  for (const SfSection* s = prev ? pSfSectGetNext(prev) : nullptr; s; prev = s, s = pSfSectGetNext(s)) {
    const SfSectionLine* a = usable(prev);
    const SfSectionLine* b = usable(s);
    if (!a || !b) continue;
    for (int side = 1; side <= 2; ++side) {
      SfSectionPoint* pa = nullptr;
      SfSectionPoint* pb = nullptr;
      // The walk goes on past the centre; a side takes only the pairs of its own points (the centre
      // point to side 1), so no pair is joined twice.
      auto onSide = [side](const SfSectionPoint* p) { return side == 1 ? p->offset <= 0.0f : p->offset > 0.0f; };
      while (boSfSectLinesMatchSidePts(a, &pa, b, &pb, side, 0, 0)) {
        if (!pa || !pb) break;
        if (!onSide(pa) && !onSide(pb)) break;
        if (!onSide(pa) || !onSide(pb)) continue;
        if (iSfCodeGetMajorMiddle(iSfSectPtGetCode(pa)) != iSfCodeGetMajorMiddle(iSfSectPtGetCode(pb))) continue;
        const bool bothFirst = pa == pSfSectLineGetFirstPt(a) && pb == pSfSectLineGetFirstPt(b);
        const bool bothLast = pa == pSfSectLineGetLastPt(a) && pb == pSfSectLineGetLastPt(b);
        if (bothFirst || bothLast) continue;
        if (!(pa->height > kSfDefinedAbove) || !(pb->height > kSfDefinedAbove)) continue;
        GeoPoint3d p, q;
        vSfSectPtToPlan3d(prev, pa, &p);
        vSfSectPtToPlan3d(s, pb, &q);
        if (GrLine* c = LiLinesCreate3dLine(target->lines, 0, "")) {
          LiLineAddP(c, nullptr, p);
          LiLineAddP(c, nullptr, q);
        }
      }
    }
  }
}

void vSfXsBuild3dLines(SfXs3dModel* target, const SfDb* db, const void* guard, const SfSectionSet* sections,
                       SfLayerId layerId, const char* fieldName, bool buildAreas) {
  if (!target || !target->lines) return;
  vSfXsBuildSection3dLines(target, db, guard, sections, layerId, buildAreas, fieldName, kTol);
  vSfXsBuildAdjustSlopeCorners(target->lines, kTol);
  vSfXsBuildTrimCrossingLines(target->lines, kTol);
  vSfXsBuildCodeConnectors(target, sections, layerId);
}
