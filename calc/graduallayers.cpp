#include "calc/graduallayers.h"

#include <algorithm>
#include <cmath>

#include "calc/pavementlayers.h"
#include "calc/pavementpackage.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kFirstPavementNumber = 50;
constexpr int kLastPavementNumber = 73;
constexpr int kLayer73 = 73;
constexpr uint32_t kBuildLayerGradings = 0x80;
constexpr double kFlatSlope = 0.2;            // a segment no steeper than this is flat
constexpr double kReach = 100.0;              // horizontal length of a construction line
constexpr double kMinThicknessChange = 0.005; // smaller changes of the total thickness are left alone
constexpr double kSamePoint = 0.0005;         // coincident section points
constexpr double kValueTol = 1e-5;

SfSectionLine* FindFrom(const SfSection* section, int kind, int number) {
  for (; number <= kLastPavementNumber; ++number)
    if (SfSectionLine* line = pSfSectFindLine(section, lSfLayerIdMake(kind, number))) return line;
  return nullptr;
}

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
// +1 when outward on the side runs toward growing offsets.
// A walk in the direction runs toward growing offsets (the line's own order).
bool Rightward(int side, bool outward) { return (side == 2) == outward; }
SfSectionPoint* Step(const SfSectionPoint* p, int side, bool outward) {
  return outward ? pSfSectPtStepOut(p, side) : pSfSectPtStepIn(p, side);
}
// A record's value; an undefined one counts as 0.
double Value(double v) { return v > kSfDefinedAbove ? v : 0.0; }

// A construction line from `from` reaching 100.0 horizontally in the direction, rising by rise per
// unit travelled.
struct Ray {
  GeoPoint2d a;
  GeoPoint2d b;
};
Ray MakeRay(const GeoPoint2d& from, int side, bool outward, double rise) {
  const double dx = (outward ? 1.0 : -1.0) * SfXsOutward(side).sign * kReach;
  return {from, {from.x + dx, from.y + rise * kReach}};
}
bool Cross(const Ray& r, const Ray& s, GeoPoint2d* out) {
  return iGeoSegmentsIntersect(&r.a, &r.b, &s.a, &s.b, out) == 1;
}
// The parameter of p along the ray (0 at its start, 1 at its end).
double Along(const Ray& r, const GeoPoint2d& p) {
  const double dx = r.b.x - r.a.x, dy = r.b.y - r.a.y;
  return ((p.x - r.a.x) * dx + (p.y - r.a.y) * dy) / (dx * dx + dy * dy);
}
bool Near(const GeoPoint2d& p, const GeoPoint2d& q) {
  return std::fabs(p.x - q.x) <= kSamePoint && std::fabs(p.y - q.y) <= kSamePoint;
}

// Walking from start in the direction (first segment: start to its next point), the first segment
// the ray crosses beyond `skip` along it. near gets the segment's end at the start side, far the
// other; stays in the run.
bool FirstCrossingFrom(SfSectionPoint* start, int side, bool outward, const Ray& ray, const GeoPoint2d& skip,
                       SfSectionPoint** near, SfSectionPoint** far, GeoPoint2d* out) {
  const double skipAt = Along(ray, skip);
  for (SfSectionPoint* p = start; Defined(p);) {
    SfSectionPoint* q = Step(p, side, outward);
    if (!Defined(q)) return false;
    // boSfSectSegIntersect takes the segment in line order (an arc belongs to its right point).
    SfSectionPoint* left = Rightward(side, outward) ? p : q;
    SfSectionPoint* right = left == p ? q : p;
    GeoPoint2d x;
    if (boSfSectSegIntersect(left, right, &ray.a, &ray.b, &x) && Along(ray, x) > skipAt && !Near(x, skip)) {
      *near = p;
      *far = q;
      *out = x;
      return true;
    }
    p = q;
  }
  return false;
}

// Whether p, projected onto the line through a and b, lies at b or beyond it seen from a.
bool AtOrBeyondEnd(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return (p.x - b.x) * dx + (p.y - b.y) * dy >= 0.0;
}

// Whether the piece from c to e runs above the layer: the layer's height, walked from start in the
// direction, under the piece's midpoint by more than 0.0005. False where no slanted segment of the walk
// reaches the midpoint's offset.
bool RunsAboveLayer(const SfSectionPoint* start, int side, bool outward, const GeoPoint2d& c, const GeoPoint2d& e) {
  const GeoPoint2d mid{(c.x + e.x) / 2.0, (c.y + e.y) / 2.0};
  for (const SfSectionPoint* p = start; Defined(p);) {
    const SfSectionPoint* q = Step(p, side, outward);
    if (!Defined(q)) return false;
    const double run = static_cast<double>(q->offset) - p->offset;
    const double lo = std::min<double>(p->offset, q->offset), hi = std::max<double>(p->offset, q->offset);
    if (std::fabs(run) > kValueTol && mid.x >= lo && mid.x <= hi) {
      const double h = p->height + (mid.x - p->offset) / run * (static_cast<double>(q->height) - p->height);
      return mid.y > h + kSamePoint;
    }
    p = q;
  }
  return false;
}

// Deletes the points strictly between a and b, whichever comes first in the line.
void DeleteBetween(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b, bool aFirst) {
  if (aFirst)
    vSfXsBuildDeleteBetween(line, a, b);
  else
    vSfXsBuildDeleteBetween(line, b, a);
}

void SetXY(SfSectionPoint* p, const GeoPoint2d& xy) { vSfSectPtSetXY(p, &xy); }

}  // namespace

SfSectionLine* pSfXsFirstPavementLine(const SfSection* section, int kind) {
  return section ? FindFrom(section, kind, kFirstPavementNumber) : nullptr;
}

SfSectionLine* pSfXsNextPavementLine(const SfSection* section, const SfSectionLine* line) {
  if (!section || !line) return nullptr;
  const int number = iSfLayerIdGetNumber(line->id);
  if (number < kFirstPavementNumber || number >= kLastPavementNumber) return nullptr;
  return FindFrom(section, iSfLayerIdGetKind(line->id), number + 1);
}

SfSectionPoint* pSfXsNextFlatPt(const SfSectionLine* /*line*/, const SfSectionPoint* point, int side, bool inward,
                                double* slope) {
  if (slope) *slope = kSfUndefinedD;
  if (side != 1 && side != 2) return nullptr;
  for (const SfSectionPoint* p = point; Defined(p);) {
    SfSectionPoint* q = Step(p, side, !inward);
    if (!Defined(q)) return nullptr;
    const SfSectionPoint* outer = inward ? p : q;
    const SfSectionPoint* inner = inward ? q : p;
    const double width = SfXsOutward(side).sign * (static_cast<double>(outer->offset) - inner->offset);
    if (width > kValueTol) {
      const double s = (static_cast<double>(outer->height) - inner->height) / width;
      if (std::fabs(s) <= kFlatSlope) {
        if (slope) *slope = s;
        return q;
      }
    }
    p = q;  // steep, vertical or folding back: walked over
  }
  return nullptr;
}

bool boSfXsGradLayerIsZero(const SfPavementGradLayer* record) {
  if (!record) return true;
  return std::fabs(Value(record->extraWidth)) < kValueTol && std::fabs(Value(record->gradient)) < kValueTol &&
         std::fabs(Value(record->transGradient)) < kValueTol;
}

bool boSfXsGradualWedge(bool inward, SfSectionLine* layer, SfSectionPoint* pl, SfSectionPoint* m,
                        const SfSectionPoint* p0, double slope, double gradient, double transition, double extraWidth,
                        int side) {
  if (!layer || !Defined(pl) || !Defined(m) || !Defined(p0) || (side != 1 && side != 2)) return false;
  if (!(slope > kSfDefinedAbove)) return false;
  // The first attempt runs outward from pl; the second inward from its outward flat neighbour m.
  const bool outward = inward;
  SfSectionPoint* anchor = outward ? pl : m;
  // The point that takes C: pl itself, or m's inner neighbour (the near end of m's flat segment).
  SfSectionPoint* cPoint = outward ? pl : pSfSectPtStepIn(m, side);
  if (!Defined(cPoint)) return false;
  const Ray a = MakeRay(SfSectPtXY(anchor), side, outward, outward ? slope : -slope);
  const GeoPoint2d b0{p0->offset + SfXsOutward(side).sign * extraWidth, p0->height};
  const Ray b = MakeRay(b0, side, outward, gradient);
  GeoPoint2d c;
  if (!Cross(a, b, &c)) return false;
  const Ray lineC = MakeRay(c, side, outward, transition);
  SfSectionPoint *near = nullptr, *far = nullptr;
  GeoPoint2d e;
  if (!FirstCrossingFrom(cPoint, side, outward, lineC, c, &near, &far, &e)) return false;
  // Line c climbs back to the layer's bottom from under it. Where C lies on the layer (a layer whose own
  // depth does not change there) line c runs above the layer from C on and meets it only where the
  // layer climbs more steeply, up to the surface at a curb's face: taken there, the wedge would lift
  // the layer's bottom over the layers above it, so none is made.
  if (RunsAboveLayer(anchor, side, outward, c, e)) return false;
  // The point at E's offset, or the one before it seen from C, takes E. The crossing is admitted a few
  // millimetres beyond the crossed segment's ends: E beyond its far end (line c passing just under the
  // layer's last corner) is that end itself, which stays where it is; the near end taking E there would
  // stand outward of it, a fold at the layer's side.
  SfSectionPoint* ePoint = near;
  if (Near(SfSectPtXY(far), e) || AtOrBeyondEnd(SfSectPtXY(near), SfSectPtXY(far), e)) {
    ePoint = far;
    e = SfSectPtXY(far);
  }
  if (ePoint == cPoint) return false;  // E on the segment C is taken from: no wedge to close
  SetXY(cPoint, c);
  SetXY(ePoint, e);
  DeleteBetween(layer, cPoint, ePoint, Rightward(side, outward));
  return true;
}

SfSectionPoint* pSfXsWalkToCrossing(const SfSectionLine* line, SfSectionPoint* from, int side, bool outward,
                                    const GeoPoint2d* b0, const GeoPoint2d* b1, const GeoPoint2d* skip,
                                    GeoPoint2d* out) {
  if (!line || !Defined(from) || !b0 || !b1 || (side != 1 && side != 2)) return nullptr;
  const Ray b{*b0, *b1};
  const GeoPoint2d s = skip ? *skip : *b0;
  SfSectionPoint* back = Step(from, side, !outward);
  SfSectionPoint *near = nullptr, *far = nullptr;
  GeoPoint2d x;
  if (!FirstCrossingFrom(Defined(back) ? back : from, side, outward, b, s, &near, &far, &x)) return nullptr;
  if (out) *out = x;
  return near;
}

void vSfXsGradualThinnerExt(SfSectionLine* layer, SfSectionPoint* pl, SfSectionPoint* m1, SfSectionPoint* m2,
                            const SfSectionPoint* p0, double slope, double gradient, double extraWidth, int side,
                            bool thinner) {
  if (!layer || !Defined(pl) || !Defined(m1) || !Defined(m2) || !Defined(p0) || (side != 1 && side != 2)) return;
  if (!(slope > kSfDefinedAbove)) return;
  // Thinner inward: the thin part is carried outward from pl; else inward from m1.
  const bool outward = thinner;
  SfSectionPoint* anchor = outward ? pl : m1;
  SfSectionPoint* cPoint = outward ? pl : pSfSectPtStepIn(m1, side);
  if (!Defined(cPoint)) return;
  const Ray a = MakeRay(SfSectPtXY(anchor), side, outward, outward ? slope : -slope);
  const GeoPoint2d b0{p0->offset + SfXsOutward(side).sign * extraWidth, p0->height};
  const Ray b = MakeRay(b0, side, outward, gradient);
  GeoPoint2d c;
  if (!Cross(a, b, &c)) return;
  GeoPoint2d x;
  SfSectionPoint* found = pSfXsWalkToCrossing(layer, m2, side, outward, &b.a, &b.b, &c, &x);
  if (!found) return;
  SfSectionPoint* far = Step(found, side, outward);
  const bool rightward = Rightward(side, outward);
  SetXY(cPoint, c);
  SfSectionPoint* xPoint = nullptr;
  if (far && (Near(SfSectPtXY(far), x) || AtOrBeyondEnd(SfSectPtXY(found), SfSectPtXY(far), x))) {
    // X at a point of the layer, or just beyond the crossed segment's far end (within the crossing's
    // reach): that point stays where it is, and no point comes in outward of it.
    xPoint = far;
  } else {
    xPoint = pSfSectLineInsertPtValues(layer, rightward ? far : found, static_cast<float>(x.x),
                                       static_cast<float>(x.y), iSfSectPtGetCode(found));
    if (!xPoint) return;
  }
  DeleteBetween(layer, cPoint, xPoint, rightward);
}

void vSfXsApplyGradualLayers(const SfPavementPackage* package, SfSectionLine* layer, const SfSectionLine* line0,
                             int side) {
  if (!package || !layer || !line0) return;
  const int number = iSfLayerIdGetNumber(layer->id);
  for (const SfPavementGradLayer* g = pSfPavementPackageFirstGradLayer(package); g;
       g = pSfPavementGradLayerNext(g)) {
    if (boSfXsGradLayerIsZero(g)) continue;
    const SfCode code = g->layer;
    const int s = iSfCodeGetSide(code);
    if (side != 0 && s != side) continue;
    const bool thinnerExt = boSfPavementGradLayerGetThinnerExt(g) != 0;
    if (!thinnerExt && (number == 50 || number == 51)) continue;
    const SfSectionPoint* p0 = pSfSectLineFindCode(line0, code);
    SfSectionPoint* pl = pSfSectLineFindCode(layer, code);
    if (!Defined(p0) || !Defined(pl)) continue;
    const SfSectionPoint* n = pSfXsNextFlatPt(line0, p0, s, false, nullptr);
    if (!n) continue;
    const double t1 = dSfXsTotalThicknessInward(package, code, line0);
    const double t2 = dSfXsTotalThicknessInward(package, iSfSectPtGetCode(n), line0);
    if (!(t1 > kSfDefinedAbove) || !(t2 > kSfDefinedAbove)) continue;
    if (std::fabs(t1 - t2) < kMinThicknessChange - 1e-9) continue;
    const double gradient = -std::fabs(Value(g->gradient));
    const double transition = std::fabs(Value(g->transGradient));
    const double extraWidth = Value(g->extraWidth);
    if (!thinnerExt) {
      double slope = kSfUndefinedD;
      if (SfSectionPoint* m = pSfXsNextFlatPt(layer, pl, s, true, &slope))
        if (boSfXsGradualWedge(true, layer, pl, m, p0, slope, gradient, transition, extraWidth, s)) continue;
      if (SfSectionPoint* m = pSfXsNextFlatPt(layer, pl, s, false, &slope))
        boSfXsGradualWedge(false, layer, pl, m, p0, slope, gradient, transition, extraWidth, s);
    } else {
      const bool thinner = t1 < t2;
      double slope1 = kSfUndefinedD;
      SfSectionPoint* m1 = pSfXsNextFlatPt(layer, pl, s, thinner, &slope1);
      SfSectionPoint* m2 = pSfXsNextFlatPt(layer, pl, s, !thinner, nullptr);
      if (m1 && m2) vSfXsGradualThinnerExt(layer, pl, m1, m2, p0, slope1, gradient, extraWidth, s, thinner);
    }
  }
}

void vSfXsBuildGradualLayers(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working,
                             const SfSectionLine* line0) {
  if (!db || !section || !working || !line0) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const int lowest = iSfXsLowestPresentLayer(db, section, regions, true);
  const SfKorvaGradings* korva =
      (static_cast<uint32_t>(iSfDesignGetBuildSettings(design)) & kBuildLayerGradings) != 0
          ? pSfDesignGetKorvaGradings(design)
          : nullptr;
  const double chainage = section->chainage;
  for (SfSectionLine* line = pSfXsFirstPavementLine(section, iSfDbGetCalcTheo(db)); line;
       line = pSfXsNextPavementLine(section, line)) {
    const int number = iSfLayerIdGetNumber(line->id);
    bool treated = false;
    for (int side : {1, 2}) {
      if (korva) {
        if (boSfKorvaGradingsCoverAt(korva, chainage, number, side)) continue;
        if (number == lowest && boSfKorvaGradingsCoverAt(korva, chainage, kLayer73, side)) continue;
      }
      vSfXsApplyGradualLayers(working, line, line0, side);
      treated = true;
    }
    if (treated) vSfXsBuildUnfoldLine(line);
  }
}
