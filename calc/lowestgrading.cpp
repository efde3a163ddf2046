#include "calc/lowestgrading.h"

#include <cmath>
#include <memory>
#include <vector>

#include "calc/keypoints.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/regions.h"
#include "calc/sectpolygons.h"
#include "calc/slopebench.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "design/rangetables.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kSame = 1e-5;         // equal offsets
constexpr double kNear = 0.0005;       // coincident section points
constexpr double kStepTol = 0.01;      // depths closer than this make no step
constexpr double kFarDrop = 50000.0;   // a far point's height stays this close to where it starts
constexpr double kCorridorDepth = 20.0;  // the area below line 0 reaches this far under its lowest point

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
int Major(SfCode c) { return iSfCodeGetMajor(c); }
SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }

SfSectionPoint* Add(SfSectionLine* line, int side, double offset, double height, SfCode code) {
  return pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(offset), static_cast<float>(height), code);
}
SfSectionPoint* AddGap(SfSectionLine* line, int side, double offset) {
  return Add(line, side, offset, kSfGapHeight, 0);
}
// The defined neighbour inward of a point, or null.
SfSectionPoint* DefinedInner(const SfSectionPoint* p, int side) {
  SfSectionPoint* q = p ? pSfSectPtStepIn(p, side) : nullptr;
  return Defined(q) ? q : nullptr;
}
// The side's end point of a line (first on side 1, last otherwise).
SfSectionPoint* SideEnd(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// The line-0 point at or beyond the code on the side (P) and its inner neighbour (Q), defined ones only.
struct Anchor {
  SfSectionPoint* p = nullptr;
  SfSectionPoint* q = nullptr;
};
Anchor AnchorOf(const SfSectionLine* line0, SfCode code, int side) {
  Anchor a;
  a.p = pSfSectLineFindCodeFrom(line0, code, side);
  if (!Defined(a.p)) a.p = nullptr;
  a.q = a.p ? DefinedInner(a.p, side) : nullptr;
  return a;
}

// A far point from the last point along the slope: at offset ±1000000.0, or closer when the height
// would drop (or climb) kFarDrop or more on the way, for a height at or below -99998 reads as a gap.
SfSectionPoint* AddFar(SfSectionLine* line, int side, const SfSectionPoint* last, double slope, SfCode code) {
  double run = kSfXsFar - SfXsOutward(side).sign * last->offset;
  if (run <= 0.0) run = kSfXsFar;
  if (std::fabs(slope) * run >= kFarDrop) run = kFarDrop / std::fabs(slope) * 0.999;
  return Add(line, side, last->offset + SfXsOutward(side).sign * run, last->height + slope * run, code);
}

// The height at the offset on the line through point and its inner neighbour; the point's own height
// when the neighbour is missing, a gap, or at the same offset.
double HeightOnInnerSegment(const SfSectionPoint* point, int side, double offset) {
  const SfSectionPoint* in = DefinedInner(point, side);
  if (!in || std::fabs(static_cast<double>(point->offset) - in->offset) < kSame) return point->height;
  const double t = (offset - in->offset) / (static_cast<double>(point->offset) - in->offset);
  return in->height + t * (static_cast<double>(point->height) - in->height);
}

// An entry counts further out when its depth is defined at the chainage and line 0 has a point inside
// its code.
bool EntryDefined(const SfSpecialGradings* table, double chainage, const SfSpecialGradingPt* entry,
                  const SfSectionLine* line0, int side) {
  double depth = kSfUndefinedD;
  const SfCode code = iSfSpecialGradingPtGetCode(entry);
  if (!boSfSpecialGradingValueAt(table, chainage, code, &depth, nullptr, nullptr, nullptr, nullptr, side)) return false;
  return DefinedValue(depth) && pSfXsBuildLastPtInsideCode(line0, std::abs(code), side) != nullptr;
}

struct PolygonFree {
  void operator()(GrPolygon* polygon) const { vYgPolygonDelete(polygon); }
};
using PolygonPtr = std::unique_ptr<GrPolygon, PolygonFree>;

struct Build {
  SfDb* db;
  SfSection* section;
  const GrPolygonSet* regions;
  const SfSpecialGradings* table;
  const SfSpecialGradingChain* record;
  const SfSectionLine* line0;
  SfSectionLine* layer;
  const SfExcavSlope* excav;
  const SfPavement* pavement;
  double chainage;
  PolygonPtr corridor;
  bool corridorTried = false;

  double Intermed(int side) const { return excav ? dSfExcavSlopeGetStoneIntermed(excav, side) : kSfUndefinedD; }
  double StoneSide(int side) const { return excav ? dSfExcavSlopeGetStoneSide(excav, side) : kSfUndefinedD; }

  // The package of the side's subgrade: rock when the side's road part lies on rock.
  const SfPavementPackage* PackageOfSide(int side) const {
    if (!pavement) return nullptr;
    const int cls = iSfXsBuildClassifySideByCode(line0, side, regions, iSfCodeMake(3, 99, 99));
    const SfPavementSection* s = pSfPavementFindSection(pavement, chainage, cls == 1 ? 1 : 0);
    return s ? pSfPavementFindPackage(pavement, s->package) : nullptr;
  }
  // The area below line 0 down to 20.0 under its lowest point, made on first use.
  const GrPolygon* Corridor() {
    if (!corridorTried) {
      corridorTried = true;
      corridor.reset(SfPlanCorridorPolygon(db, line0, 1, 1, kCorridorDepth, 0.0));
    }
    return corridor.get();
  }
  // The slope construction from a toward the ray that ends at b; b takes the crossing on success.
  bool Slope(const SfSectionPoint* a, SfSectionPoint* b, int side, int reverse, double slope, int retry) {
    GeoPoint2d x{};
    if (!iSfXsBuildTopsoilSlope(db, section, regions, 1, a, b, side, reverse, &x, slope, line0, retry)) return false;
    vSfSectPtSetXY(b, &x);
    return true;
  }

  void MarkMedian(int side, SfCode innerCode);
  SfSectionPoint* FindEnd(SfSectionPoint* p, SfCode code, const SfSpecialGradingPt* next,
                          const SfPavementPackage* package, int side) const;
  void Side(int side);
  void CarryAcross(int from);
};

// Where the road has a median (codes of major part 0 away from the centre) inside the side's innermost
// entry, the side starts apart from the other: a gap point at offset 0.
void Build::MarkMedian(int side, SfCode innerCode) {
  for (const SfSectionPoint* p = pSfSectLineFindCodeInside(line0, innerCode, side); p; p = pSfSectPtStepIn(p, side)) {
    if (!Defined(p)) continue;
    const SfCode c = Code(p);
    const bool onSide = side == 1 ? c < 0 : c > 0;
    if (!onSide) return;
    if (Major(c) == 0) {
      if (!pSfSectLineFindOffset(layer, 0.0f)) AddGap(layer, side, 0.0);
      return;
    }
  }
}

// Walking line 0 outward from p over codes of major part up to 3 that have a package surface: the
// first point whose surface is empty and that carries the entry's code or lies inward of the next
// entry's code (any such point without a next entry). Beyond the next entry's code no point can
// qualify, so the walk stops there.
SfSectionPoint* Build::FindEnd(SfSectionPoint* p, SfCode code, const SfSpecialGradingPt* next,
                               const SfPavementPackage* package, int side) const {
  if (!package) return nullptr;
  const SfCode nextCode = next ? iSfSpecialGradingPtGetCode(next) : 0;
  for (SfSectionPoint* e = p; e; e = pSfSectPtStepOut(e, side)) {
    if (!Defined(e)) continue;
    const SfCode c = Code(e);
    if (Major(c) >= 4) return nullptr;
    const SfPavementSurface* s = pSfPavementPackageSurfaceFor(package, c, line0);
    if (!s) return nullptr;
    const bool within = c == code || !next || std::abs(c) < std::abs(nextCode);
    if (!within) return nullptr;
    if (boSfPavementSurfaceIsEmpty(s)) return e;
  }
  return nullptr;
}

void Build::Side(int side) {
  const SfSpecialGradingPt* inner = pSfSpecialGradingChainInnerPt(record, side);
  if (!inner) return;
  const double intermed = Intermed(side);
  if (DefinedValue(intermed)) MarkMedian(side, iSfSpecialGradingPtGetCode(inner));

  std::vector<const SfSpecialGradingPt*> entries;
  for (const SfSpecialGradingPt* e = inner; e; e = pSfSpecialGradingPtOuter(e, side)) entries.push_back(e);
  // outerDefined[i]: some entry from i outward counts (boSfXsOuterGradingDefined from entry i).
  std::vector<char> outerDefined(entries.size() + 1, 0);
  for (size_t i = entries.size(); i-- > 0;)
    outerDefined[i] = outerDefined[i + 1] || EntryDefined(table, chainage, entries[i], line0, side);
  const SfPavementPackage* package = PackageOfSide(side);

  bool started = false, endedForGood = false;
  SfSectionPoint* far = nullptr;     // the side's far point while it is one
  SfSectionPoint* tailGap = nullptr;  // the gap point that paused or ended the side last
  for (size_t i = 0; i < entries.size(); ++i) {
    const SfCode code = iSfSpecialGradingPtGetCode(entries[i]);
    const Anchor at = AnchorOf(line0, code, side);
    double depth = kSfUndefinedD, slope = kSfUndefinedD;
    int type = 0;
    if (!boSfSpecialGradingValueAt(table, chainage, code, &depth, &type, &slope, line0, at.q, side)) continue;
    // Without a slope the entry cannot lead the layer anywhere; the previous slope goes on.
    if (!DefinedValue(slope)) continue;
    if (!started && !(DefinedValue(depth) && at.q)) continue;
    if (!at.p || !at.q) {
      // The code lies beyond line 0: the side's far point goes, once; the layer's own points stay.
      if (far) vSfSectLineDeletePt(layer, far);
      far = nullptr;
      continue;
    }
    bool restarted = false;
    SfSectionPoint* added = pSfXsAddGradingPoint(layer, side, code, depth, slope, line0, &restarted);
    if (!added) continue;
    far = added;
    tailGap = nullptr;
    started = true;
    if (restarted)
      if (SfSectionPoint* start = DefinedInner(far, side)) Slope(at.q, start, side, 0, intermed, 0);

    const SfSpecialGradingPt* next = i + 1 < entries.size() ? entries[i + 1] : nullptr;
    const SfSectionPoint* end = FindEnd(at.p, code, next, package, side);
    if (!end) continue;
    const bool forGood = !next || !outerDefined[i + 1];
    if (forGood) endedForGood = true;
    if (!Slope(DefinedInner(end, side), far, side, 1, intermed, forGood ? 1 : 0)) continue;
    tailGap = AddGap(layer, side, far->offset);
    far = nullptr;
    started = false;
    if (forGood) break;
  }

  if (!far) {
    // The side ended with a gap point: it goes.
    if (tailGap && SideEnd(layer, side) == tailGap) vSfSectLineDeletePt(layer, tailGap);
    return;
  }
  if (!endedForGood) {
    const SfSectionPoint* edge = pSfXsBuildLastPtInsideCode(line0, iSfCodeMake(4, 1, 0), side);
    if (Slope(edge, far, side, 1, StoneSide(side), 1)) return;
  }
  const GrPolygon* below = Corridor();
  if (!Defined(far) || !below || !boSfXsBuildPtMoveToPolygon(below, far, side, nullptr, 0, 1))
    vSfSectLineDeletePt(layer, far);
}

// Carries the crossfall of the innermost layer segment of side `from` across to the other side.
void Build::CarryAcross(int from) {
  const int to = from == 1 ? 2 : 1;
  SfSectionPoint* in = pSfSectLineGetFirstPtOnSide(layer, from);
  while (in && !Defined(in)) in = pSfSectPtStepOut(in, from);
  if (!in) return;
  const SfSectionPoint* out = pSfSectPtStepOut(in, from);
  while (Defined(out) && std::fabs(static_cast<double>(out->offset) - in->offset) < kSame)
    out = pSfSectPtStepOut(out, from);
  if (!Defined(out)) return;
  const double crossfall = (static_cast<double>(out->height) - in->height) / (static_cast<double>(out->offset) - in->offset);
  const SfSectionPoint* edge = pSfXsBuildLastPtInsideCode(line0, iSfCodeMake(4, 1, 0), to);
  if (!Defined(edge)) return;
  // The carried layer is the innermost segment's line continued across the centre.
  const double inX = in->offset, inH = in->height;
  const double rising = SfXsOutward(to).sign * crossfall;  // rise per unit outward on the other side
  SfSectionPoint* far = AddFar(layer, to, in, rising, Code(edge));
  if (!far) return;
  if (!Slope(edge, far, to, 1, StoneSide(to), 1)) {
    const GeoPoint2d at{edge->offset, inH + crossfall * (edge->offset - inX)};
    vSfSectPtSetXY(far, &at);
  }
  // A point that lands on the innermost point adds nothing.
  const SfSectionPoint* inward = pSfSectPtStepIn(far, to);
  if (Defined(inward) && boSfSectPtEqual(far, inward, kNear)) vSfSectLineDeletePt(layer, far);
}

}  // namespace

SfSectionPoint* pSfXsAddGradingPoint(SfSectionLine* layer, int side, SfCode code, double depth, double slope,
                                     const SfSectionLine* line0, bool* restarted) {
  if (!layer || !line0 || (side != 1 && side != 2) || !DefinedValue(slope)) return nullptr;
  SfSectionPoint* o = pSfSectLineGetOuterPt(layer, side);
  const Anchor at = AnchorOf(line0, code, side);
  if (!at.p || !at.q) {
    if (o) vSfSectLineDeletePt(layer, o);
    return nullptr;
  }
  const SfSectionPoint* q = at.q;
  const bool withDepth = DefinedValue(depth);
  const SfSectionPoint* last = nullptr;
  if (Defined(o)) {
    if (restarted) *restarted = false;
    const double h = HeightOnInnerSegment(o, side, q->offset);
    const GeoPoint2d moved{q->offset, h};
    vSfSectPtSetXY(o, &moved);
    last = o;
    if (withDepth && std::fabs(h - (q->height - depth)) > kStepTol)
      last = Add(layer, side, q->offset, q->height - depth, iSfCodeAddMinor(Code(q), side, 1));
  } else {
    if (!withDepth) return nullptr;
    if (o && restarted) *restarted = true;
    last = Add(layer, side, q->offset, q->height - depth, Code(q));
  }
  if (!last) return nullptr;
  return AddFar(layer, side, last, slope, code);
}

bool boSfXsOuterGradingDefined(const SfSection* section, const SfSpecialGradings* table,
                               const SfSpecialGradingPt* entry, const SfSectionLine* line0, int side) {
  if (!section || !table || !line0) return false;
  for (const SfSpecialGradingPt* e = entry; e; e = pSfSpecialGradingPtOuter(e, side))
    if (EntryDefined(table, section->chainage, e, line0, side)) return true;
  return false;
}

void vSfXsBuildSpecialGradingLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber) {
  if (!db || !section) return;
  const SfDesign* design = pSfDbGetDesign(db);
  const SfSpecialGradings* table = design ? pSfDesignGetSpecialGradings(design) : nullptr;
  const SfSpecialGradingChain* record = table ? pSfSpecialGradingFindAt(table, section->chainage) : nullptr;
  const SfSectionLine* line0 = pSfSectFindLine(section, TheoId(db, 0));
  const SfLayerId id = TheoId(db, layerNumber);
  if (!record || !line0 || pSfSectFindLine(section, id)) return;
  SfSectionLine* layer = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  if (!layer) return;

  Build b{};
  b.db = db;
  b.section = section;
  b.regions = regions;
  b.table = table;
  b.record = record;
  b.line0 = line0;
  b.layer = layer;
  b.excav = design->superstructMode == 1 ? pSfExcavSlopeFindAt(pSfDesignGetExcavSlopes(design), section->chainage)
                                         : nullptr;
  b.pavement = pSfDesignGetPavement(design);
  b.chainage = section->chainage;
  b.Side(1);
  b.Side(2);

  // Gap points left at the ends (a side that ended or never began) join nothing.
  boSfSectLineTrimUndefined(layer);
  const bool left = pSfSpecialGradingChainInnerPt(record, 1) != nullptr;
  const bool right = pSfSpecialGradingChainInnerPt(record, 2) != nullptr;
  if (left != right) b.CarryAcross(left ? 1 : 2);

  pSfSectLineAddCenterPt(layer);
  if (SfSectionLine* line5 = pSfSectFindLine(section, TheoId(db, 5))) {
    vSfSectLineNormalizeGaps(line5);
    if (iSfSectLineCountPts(line5) < 2)
      vSfSectRemoveLine(section, line5);
    else
      vSfXsBuildUnsuitableEndsLine(db, section, line0, line5, regions);
  }
  if (iSfSectLineCountPts(layer) < 2) vSfSectRemoveLine(section, layer);
}
