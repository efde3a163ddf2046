// KORVA special-grading sides (see korvasides.h).
#include "calc/korvasides.h"

#include <cmath>

#include "calc/owners.h"
#include "calc/pavementlayers.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/sectpolygons.h"
#include "calc/slopebench.h"
#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kRay = 1000000.0;  // length of a construction ray

}  // namespace

bool boSfXsSlopeToRisingRef(SfSectionLine* line, const SfSectionPoint* end, int side, double slope, int code,
                            const SfSectionLine* reference) {
  if (!line || !end || !reference || (side != 1 && side != 2)) return false;
  if (!boSfSectPtIsDefined(end) || !std::isfinite(slope)) return false;
  const double out = SfXsOutward(side).sign;
  const GeoPoint2d from{end->offset, end->height};
  const GeoPoint2d to{end->offset + kRay * out, end->height + kRay * slope};
  for (const SfSectionPoint* p = pSfSectLineGetFirstPtOnSide(reference, side); p; p = pSfSectPtStepOut(p, side)) {
    const SfCode c = iSfSectPtGetCode(p);
    if (!boSfCodeIsMajorAtLeast4(c) || boSfCodeIs599(c)) continue;
    const SfSectionPoint* q = pSfSectPtStepIn(p, side);
    if (!q || !boSfSectPtIsDefined(p) || !boSfSectPtIsDefined(q)) continue;
    const double dx = (static_cast<double>(p->offset) - q->offset) * out;  // outward run of Q-P
    const double dz = static_cast<double>(p->height) - q->height;
    if (dx < 0.0 || dz < 0.0) continue;  // the segment turns back or falls outward
    const double len = std::hypot(dx, dz);
    if (len <= 0.0) continue;
    // The extension of Q-P beyond Q: from Q away from P.
    const GeoPoint2d qa{q->offset, q->height};
    const GeoPoint2d qb{q->offset - kRay * (static_cast<double>(p->offset) - q->offset) / len,
                        q->height - kRay * dz / len};
    GeoPoint2d x{};
    if (iGeoSegmentsIntersect(&from, &to, &qa, &qb, &x) != 1) continue;
    if (!pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(x.x), static_cast<float>(x.y), code))
      return false;
    pSfSectLineAddPtValuesAtSide(line, side, q->offset, q->height, iSfCodeAddMinor(code, side, 1));
    return true;
  }
  return false;
}

namespace {

constexpr double kUndef = -99999.0;
constexpr double kConstruct = 200.0;  // length of a width or beam construction line

bool DefinedValue(double v) { return v > -99998.0; }

// Rise per unit of outward distance from inner to outer; false on a gap or a vertical step.
bool SegSlope(const SfSectionPoint* inner, const SfSectionPoint* outer, int side, double* slope) {
  if (!inner || !outer || !boSfSectPtIsDefined(inner) || !boSfSectPtIsDefined(outer)) return false;
  const double run = (static_cast<double>(outer->offset) - inner->offset) * SfXsOutward(side).sign;
  if (run == 0.0) return false;
  *slope = (static_cast<double>(outer->height) - inner->height) / run;
  return true;
}

// The reference point of a code on the side (the code signed for the side): the point of the code or
// the one just inside where it would lie. Null for an undefined or zero code.
const SfSectionPoint* CodePoint(const SfSectionLine* reference, SfCode code, int side) {
  if (!reference || code == 0 || code == -99999) return nullptr;
  const SfCode c = code < 0 ? -code : code;
  return pSfSectLineFindCodeInside(reference, side == 1 ? -c : c, side);
}

}  // namespace

bool boSfXsKorvaSectSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine,
                          double* slope, double targetOffset, const SfSectionLine* referenceLine, int side) {
  if (!slope) return false;
  *slope = kUndef;
  if (!sect || (side != 1 && side != 2)) return false;
  double s = kUndef;
  switch (sect->slopeMethod) {
    case 0:
      s = dSfKorvaGradingSectSlopeAt(sect, chainage);
      if (!DefinedValue(s)) return false;
      break;
    case 1:
    case 2: {
      if (!DefinedValue(sect->slope)) return false;
      const SfSectionPoint* p = CodePoint(referenceLine, iSfCodeFromDouble(sect->slope), side);
      if (!p || !SegSlope(pSfSectPtStepIn(p, side), p, side, &s)) return false;
      break;
    }
    case 3: {
      if (!bottomLine) return false;
      const SfSectionPoint* p = pSfSectLineFindOffsetInside(bottomLine, static_cast<float>(targetOffset), side);
      if (!p) return false;
      const bool atOffset = static_cast<float>(targetOffset) == p->offset;
      const bool ok = atOffset ? SegSlope(pSfSectPtStepIn(p, side), p, side, &s)
                               : SegSlope(p, pSfSectPtStepOut(p, side), side, &s);
      if (!ok) return false;
      break;
    }
    default:
      return false;
  }
  *slope = s;
  return true;
}

bool boSfXsKorvaSectWidthSlope(const SfKorvaGradingSect* sect, const SfSection* section, const SfSectionLine* line,
                               const SfSectionPoint* cur, double* width, double* slope, double* elevation,
                               const SfSectionLine* referenceLine, int side, const SfSectionLine* bottomLine,
                               const SfAlignLineSet* alignLines, int* fromAlignment, bool layer2,
                               bool startedBefore) {
  (void)line;
  double w = kUndef, s = kUndef;
  int fromAlign = 0;
  auto report = [&](bool result) {
    if (width) *width = w;
    if (slope) *slope = s;
    if (fromAlignment) *fromAlignment = fromAlign;
    return result;
  };
  if (!sect || !section || !cur || !boSfSectPtIsDefined(cur) || (side != 1 && side != 2)) return report(false);
  const double x = section->chainage;
  const double elev = sect->elevation;
  if (elevation) *elevation = elev;
  const double out = SfXsOutward(side).sign;
  const SfSectionPoint* codePt = nullptr;
  switch (sect->widthMethod) {
    case 0:
      w = dSfKorvaGradingSectWidthAt(sect, x);
      break;
    case 1:
    case 2:
      codePt = CodePoint(referenceLine, sect->widthCode, side);
      if (codePt && boSfSectPtIsDefined(codePt)) w = std::fabs(codePt->offset) - std::fabs(cur->offset);
      break;
    case 3:
    case 4: {
      GrLine* align = alignLines ? pSfAlignFindLineById(alignLines, sect->widthAlignId) : nullptr;
      double dist = 0.0;
      GeoPoint2d at{};
      if (!align || !iSfSectCrossLineNearest(align, section, cur, &dist, &at, side)) break;
      w = dist;
      double chain = 0.0;
      if (sect->widthMethod == 4 && boSfAlignLineGetChainAtPoint(align, at, 0.01, nullptr, &chain)) {
        double h = dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(align), align, chain);
        if (DefinedValue(h) && w != 0.0) {
          if (section->flags & kSfSectTilted) h -= section->tiltHeight;
          s = (h - cur->height) / w;
          fromAlign = 1;
        }
      }
      break;
    }
    default:
      break;
  }
  if (!fromAlign) {
    const double target = DefinedValue(w) ? cur->offset + out * w : static_cast<double>(cur->offset);
    boSfXsKorvaSectSlope(sect, x, bottomLine, &s, target, referenceLine, side);
  }
  // The beam: the piece ends where the grading slope meets a line rising from the reference surface at
  // the width's end by the beam slope. The surface's height there is read from the side's inner end:
  // where it steps vertically at the width's end, its inner point on either side.
  const double beam = dSfKorvaGradingSectBeamSlopeAt(sect, x);
  if (DefinedValue(w) && DefinedValue(beam) && beam != 0.0 && DefinedValue(s)) {
    const double bx = cur->offset + out * w;
    double bh = kUndef;
    if (codePt && boSfSectPtIsDefined(codePt) && static_cast<float>(bx) == codePt->offset) bh = codePt->height;
    else if (referenceLine) bh = dSfSectLineHeightAtInnermost(referenceLine, static_cast<float>(bx), side);
    if (DefinedValue(bh)) {
      const GeoPoint2d b0{bx, bh};
      const GeoPoint2d b1{bx + out * kConstruct, bh + beam * kConstruct};
      double ch = cur->height;
      if (!startedBefore && DefinedValue(elev)) ch -= elev;
      const GeoPoint2d g0{cur->offset, ch};
      const GeoPoint2d g1{cur->offset + out * kConstruct, ch + s * kConstruct};
      GeoPoint2d xp{};
      if (iGeoSegmentsIntersect(&g0, &g1, &b0, &b1, &xp) == 1) w = std::fabs(xp.x) - std::fabs(cur->offset);
    }
  }
  const double wOff = dSfKorvaGradingSectWidthOffsetAt(sect, x);
  if (DefinedValue(w) && DefinedValue(wOff)) w += wOff;
  if (layer2) return report(true);
  return report(DefinedValue(w) && DefinedValue(s));
}

// ---- end surfaces ----

namespace {

constexpr double kSame = 1e-5;         // equal offsets and heights
constexpr double kPieceTol = 0.0001;   // a piece that ends on the current end adds nothing
constexpr double kCrossTol = 0.0005;   // crossings of construction segments with section lines
constexpr double kCorridorReach = 0.0005;  // a landscaping end this near a corridor's wall meets it

// The reference point a width code leads to: the first point at or beyond the code going outward, else
// the point just inside where it would lie.
const SfSectionPoint* WidthCodePoint(const SfSectionLine* reference, SfCode code, int side) {
  if (!reference || code == 0 || code == -99999) return nullptr;
  const SfCode c = code < 0 ? -code : code;
  const SfCode signedCode = side == 1 ? -c : c;
  const SfSectionPoint* p = pSfSectLineFindCodeFrom(reference, signedCode, side);
  if (!p) p = pSfSectLineFindCodeInside(reference, signedCode, side);
  return p && boSfSectPtIsDefined(p) ? p : nullptr;
}

// Where the straight stretch a-b crosses the line (0.0005), nearest a along the side.
bool StretchCrossesLine(const GeoPoint2d& a, const GeoPoint2d& b, const SfSectionLine* line, int side,
                        GeoPoint2d* out) {
  return line && boSfXsBuildXYSegCrossLine(&a, &b, line, out, side == 2 ? 1 : 0, kCrossTol) != 0;
}

// boSfXsEndSlopeMeetsLine with the end segment running from in to the end.
bool EndSlopeMeets(const SfSectionPoint* in, const SfSectionPoint* end, double* width, double* slope,
                   const SfSectionLine* referenceLine, int side) {
  if (width) *width = kUndef;
  if (slope) *slope = kUndef;
  double s = kUndef;
  if (!end || (side != 1 && side != 2) || !SegSlope(in, end, side, &s)) return false;
  if (slope) *slope = s;
  const GeoPoint2d a{end->offset, end->height};
  const GeoPoint2d b{end->offset + SfXsOutward(side).sign * kConstruct, end->height + s * kConstruct};
  GeoPoint2d x{};
  return StretchCrossesLine(a, b, referenceLine, side, &x);
}

}  // namespace

bool boSfXsEndSlopeMeetsLine(const SfSectionLine* /*line*/, const SfSectionPoint* end, double* width, double* slope,
                             const SfSectionLine* referenceLine, int side) {
  return EndSlopeMeets(end ? pSfSectPtStepIn(end, side) : nullptr, end, width, slope, referenceLine, side);
}

bool boSfXsWidthToCodePt(const SfKorvaGradingSect* sect, const SfSectionPoint* end, double* width, double* slope,
                         const SfSectionLine* referenceLine, int side) {
  if (width) *width = kUndef;
  if (slope) *slope = kUndef;
  if (!sect || !end || !boSfSectPtIsDefined(end) || (side != 1 && side != 2)) return false;
  const SfSectionPoint* p = WidthCodePoint(referenceLine, sect->widthCode, side);
  if (!p) return false;
  const double w = std::fabs(p->offset) - std::fabs(end->offset);
  if (w == 0.0) return false;
  if (width) *width = w;
  if (slope) *slope = (static_cast<double>(p->height) - end->height) / w;
  return true;
}

namespace {

// boSfXsKorvaEndWidthSlope with the end segment running from in (may be null: no end segment) to the end.
bool EndWidthSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine, int layerNumber,
                   SfSectionPoint* end, const SfSectionPoint* in, double* width, double* slope,
                   const SfSectionLine* referenceLine, int side, GeoPoint2d* crossing, bool* crossed) {
  double w = kUndef, s = kUndef;
  if (crossed) *crossed = false;
  auto report = [&](bool result) {
    if (width) *width = w;
    if (slope) *slope = s;
    return result;
  };
  if (!sect || !end || !boSfSectPtIsDefined(end) || (side != 1 && side != 2)) return report(false);
  const double out = SfXsOutward(side).sign;
  switch (sect->widthMethod) {
    case 0: {
      const bool meets = EndSlopeMeets(in, end, &w, &s, referenceLine, side);
      if (!meets || layerNumber == 10) boSfXsKorvaSectSlope(sect, chainage, bottomLine, &s, end->offset, referenceLine, side);
      w = kUndef;
      return report(true);
    }
    case 1:
      return report(boSfXsWidthToCodePt(sect, end, &w, &s, referenceLine, side));
    case 2: {
      if (sect->widthCode == -99999 || sect->widthCode == 0 || !in || !boSfSectPtIsDefined(in)) return report(false);
      double endSlope = kUndef;
      const bool hasSlope = SegSlope(in, end, side, &endSlope);
      const SfCode c = sect->widthCode < 0 ? -sect->widthCode : sect->widthCode;
      if (referenceLine && !pSfSectLineFindCode(referenceLine, side == 1 ? -c : c)) {
        // Without the code's own point a side whose end segment already crosses the reference surface
        // has nothing left to reach.
        GeoPoint2d x{};
        if (boSfXsBuildSegCrossLine(in, end, referenceLine, &x, side == 2 ? 1 : 0, kCrossTol)) return report(false);
      }
      const SfSectionPoint* p = WidthCodePoint(referenceLine, sect->widthCode, side);
      double sp = kUndef;
      if (p && hasSlope && boSfXsKorvaSectSlope(sect, chainage, bottomLine, &sp, p->offset, referenceLine, side)) {
        const GeoPoint2d a0{in->offset, in->height};
        const GeoPoint2d a1{in->offset + out * kConstruct, in->height + endSlope * kConstruct};
        const GeoPoint2d b0{p->offset, p->height};
        const GeoPoint2d b1{p->offset - out * kConstruct, p->height - sp * kConstruct};
        GeoPoint2d x{};
        if (iGeoSegmentsIntersect(&a0, &a1, &b0, &b1, &x) == 1) {
          if ((x.x - end->offset) * out <= kSame) {
            vSfSectPtSetXY(end, &x);
            w = std::fabs(p->offset) - std::fabs(end->offset);
          } else {
            if (crossing) *crossing = x;
            if (crossed) *crossed = true;
            w = std::fabs(p->offset) - std::fabs(x.x);
          }
          s = sp;
          return report(true);
        }
      }
      if (EndSlopeMeets(in, end, &w, &s, referenceLine, side)) return report(true);
      return report(boSfXsWidthToCodePt(sect, end, &w, &s, referenceLine, side));
    }
    case 3:
      return report(SegSlope(in, end, side, &s));
    default:
      return report(false);
  }
}

}  // namespace

bool boSfXsKorvaEndWidthSlope(const SfKorvaGradingSect* sect, double chainage, const SfSectionLine* bottomLine,
                              int layerNumber, SfSectionLine* /*line*/, SfSectionPoint* end, double* width,
                              double* slope, const SfSectionLine* referenceLine, int side, GeoPoint2d* crossing,
                              bool* crossed) {
  return EndWidthSlope(sect, chainage, bottomLine, layerNumber, end, end ? pSfSectPtStepIn(end, side) : nullptr, width,
                       slope, referenceLine, side, crossing, crossed);
}

void vSfXsFollowRefLine(SfSectionLine* line, const SfSectionPoint* end, int side, const SfSectionLine* referenceLine,
                        bool* added) {
  if (added) *added = false;
  if (!line || !end || !referenceLine || (side != 1 && side != 2)) return;
  const SfSectionPoint* p = pSfSectLineFindOffsetFrom(referenceLine, end->offset, side);
  if (p && std::fabs(static_cast<double>(p->offset) - end->offset) <= kSame) p = pSfSectPtStepOut(p, side);
  const SfCode code = iSfSectPtGetCode(end);
  int k = 0;
  for (; p; p = pSfSectPtStepOut(p, side)) {
    if (!boSfSectPtIsDefined(p)) continue;
    if (pSfSectLineAddPtValuesAtSide(line, side, p->offset, p->height, iSfCodeAddMinor(code, side, ++k)) && added)
      *added = true;
  }
}

// ---- ends on the ground and on corridors ----

int iSfXsBuildLandscapingStop(const GrPolygon* region99, const GrPolygon* corridorLine0,
                              const GrPolygon* corridorLine1, const SfSectionLine* line0, SfSectionPoint* point,
                              int side, int type) {
  if (!point || !boSfSectPtIsDefined(point) || (side != 1 && side != 2)) return 0;
  int moved = 0;
  GeoPoint2d x{};
  // The point's inner neighbour often lies on the terrain or on line 0 (the start of a landscaping side
  // does), which are outlines of these polygons: a crossing there is where the segment starts, not
  // where it meets them, and would fold the point back onto its neighbour.
  const SfSectionPoint* inner = pSfSectPtStepIn(point, side);
  if (type == 1 && region99 && boSfXsBuildPolygonCrossInner(region99, point, side, inner, 0, 0, &x) &&
      (boSfSectLineSideHasCode7(line0, side) ||
       !pSfSectLineFindOffsetBeyond(line0, static_cast<float>(x.x), side))) {
    vSfSectPtSetXY(point, &x);
    moved = 1;
  }
  // The corridors are sought along the inner segment reaching 0.0005 beyond the point: a point on a
  // corridor's wall meets it whichever side of the wall single precision puts it (a row ending under
  // line 0's end, which lies where a slope met the ground, ends on the wall at any height). A point
  // that meets nothing goes back where it was.
  auto ontoCorridor = [&](const GrPolygon* corridor) {
    if (!corridor || !inner || !boSfSectPtIsDefined(inner)) return false;
    const GeoPoint2d at = SfSectPtXY(point);
    const double dx = at.x - inner->offset, dy = at.y - inner->height, len = std::hypot(dx, dy);
    if (len > kSame) {
      const GeoPoint2d reach{at.x + dx / len * kCorridorReach, at.y + dy / len * kCorridorReach};
      vSfSectPtSetXY(point, &reach);
    }
    if (boSfXsBuildPtMoveToPolygon(corridor, point, side, inner, 0, 1)) return true;
    vSfSectPtSetXY(point, &at);
    return false;
  };
  if (ontoCorridor(corridorLine1)) moved = 1;
  if (ontoCorridor(corridorLine0)) moved = 1;
  return moved;
}

int iSfXsMovePtToLineCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side, SfLayerId id) {
  const SfSectionLine* line = section ? pSfSectFindLine(section, id) : nullptr;
  if (!line || !point || !boSfSectPtIsDefined(point) || (side != 1 && side != 2)) return 0;
  SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(db, line, 0, 0, 0.0, 0.0));
  if (!corridor) return 0;
  return boSfXsBuildPtMoveToPolygon(corridor.get(), point, side, nullptr, 0, 1) ? 1 : 0;
}

int iSfXsMovePtToCorridor(SfDb* db, SfSection* section, SfSectionPoint* point, int side) {
  if (!db) return 0;
  const int theo = iSfDbGetCalcTheo(db);
  if (iSfXsMovePtToLineCorridor(db, section, point, side, lSfLayerIdMake(theo, 1))) return 1;
  return iSfXsMovePtToLineCorridor(db, section, point, side, lSfLayerIdMake(theo, 0));
}

// ---- the side and the line ----

namespace {

// The outermost point of the side.
SfSectionPoint* SideEnd(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// One side's build: the state the surfaces hand on to each other.
struct GradingSide {
  SfDb* db;
  const SfAlignLineSet* alignLines;
  SfSection* section;
  const GrPolygonSet* regions;
  int side;
  const SfKorvaGradingSurf* listFirst;  // the first surface of the side list
  SfSectionLine* line;
  const SfSectionLine* ref;
  bool trial;
  const SfSectionLine* bottom;
  double* requiredDepth;
  int layer;  // the layer number of the line
  int landscapingType;
  const GrPolygon* region99;
  const GrPolygon* corridor1;
  const GrPolygon* corridor0;
  const SfSectionLine* line0;  // the section's top surface, for the landscaping end test

  SfSectionPoint* cur = nullptr;    // the current end of the side
  SfSectionPoint* start = nullptr;  // the centre point the side starts from
  bool startedBefore = false;       // the other side started the line
  bool firstForLine = false;        // no surface of the line has been built yet
  bool onGround = false;            // the landscaping end test or region 99 took the end
  bool through = true;              // an end still at the centre may continue the other side's first piece

  bool Follows() const { return layer != 2 && layer != 10; }
  void Follow() {
    if (Follows()) vSfXsFollowRefLine(line, cur, side, ref, nullptr);
  }
  SfSectionPoint* Extend(double width, double slope) {
    return pSfSectLineExtendSide(line, side, width, slope, 0);
  }
  const SfSectionPoint* EndInner() const;
  bool Ordinary(const SfKorvaGradingSurf* s, bool last);
  bool EndSurface(const SfKorvaGradingSurf* s);
  void SlopeOut(double slope);
};

// An ordinary surface: one piece by the width and slope of its section at the chainage. True when the
// side ends here.
bool GradingSide::Ordinary(const SfKorvaGradingSurf* s, bool last) {
  const SfKorvaGradingSect* sect = pSfKorvaGradingSurfFindSectAt(s, section->chainage);
  double w = kUndef, sl = kUndef, elev = kUndef;
  int fromAlign = 0;
  if (sect && boSfXsKorvaSectWidthSlope(sect, section, line, cur, &w, &sl, &elev, ref, side, bottom, alignLines,
                                        &fromAlign, layer == 2, startedBefore)) {
    if (layer == 2) {
      if (firstForLine) {
        // The first surface of layer 2 sets the depth below the start.
        if (requiredDepth) *requiredDepth = elev;
        if (DefinedValue(elev)) vSfSectPtAddHeight(cur, -elev);
        firstForLine = false;
      }
      if (s == listFirst && last && !DefinedValue(w)) w = kConstruct;
    }
    if (trial && fromAlign) return true;
    if (DefinedValue(w) && w >= 0.0 && DefinedValue(sl)) {
      SfSectionPoint* p = Extend(w, sl);
      if (p && boSfSectPtEqual(p, cur, kPieceTol)) {
        vSfSectLineDeletePt(line, p);
      } else if (p) {
        cur = p;
      }
    }
  }
  if (trial) return false;
  if (layer == 10 && cur != start &&
      iSfXsBuildLandscapingStop(region99, corridor0, corridor1, line0, cur, side, landscapingType)) {
    onGround = true;
    return true;
  }
  if (last) {
    Follow();
    return true;
  }
  return false;
}

// A slope without a width from the end: onto the bottom line, a rising reference segment or the
// terrain; the landscaping line onto its end test or its region-99 polygon.
void GradingSide::SlopeOut(double slope) {
  SfSectionPoint* t = Extend(kConstruct, slope);
  if (!t) return;
  if (layer == 10) {
    if (iSfXsBuildLandscapingStop(region99, corridor0, corridor1, line0, t, side, landscapingType) ||
        (region99 && boSfXsBuildPtMoveToPolygon(region99, t, side, cur, 1, 0))) {
      onGround = true;
      cur = t;
    } else {
      vSfSectLineDeletePt(line, t);
    }
    return;
  }
  GeoPoint2d x{};
  if (bottom && boSfXsBuildSegCrossLine(cur, t, bottom, &x, side == 2 ? 1 : 0, kCrossTol)) {
    vSfSectPtSetXY(t, &x);
    cur = t;
    return;
  }
  vSfSectLineDeletePt(line, t);
  if (Follows() && boSfXsSlopeToRisingRef(line, cur, side, slope, iSfSectPtGetCode(cur), ref)) {
    cur = SideEnd(line, side);
    return;
  }
  SfSectionPoint* u = Extend(kConstruct, slope);
  if (u && boSfXsBuildPtMoveToRegion99(regions, u, side, 1)) {
    cur = u;
    return;
  }
  if (u) vSfSectLineDeletePt(line, u);
  Follow();
}

// The inner point of the end segment: the end's inner neighbour; for an end still at the centre the
// other side's first point, when that side's piece may be continued through the centre, else none.
const SfSectionPoint* GradingSide::EndInner() const {
  if (!cur) return nullptr;
  if (!through && !(static_cast<double>(cur->offset) * SfXsOutward(side).sign > kSame)) return nullptr;
  return pSfSectPtStepIn(cur, side);
}

// An end surface: the continuation beyond the last piece. The side always ends here.
bool GradingSide::EndSurface(const SfKorvaGradingSurf* s) {
  const SfKorvaGradingSect* sect = pSfKorvaGradingSurfFindSectAt(s, section->chainage);
  double w = kUndef, sl = kUndef;
  GeoPoint2d x{};
  bool crossed = false;
  const bool ok = sect && EndWidthSlope(sect, section->chainage, bottom, layer, cur, EndInner(), &w, &sl, ref, side,
                                        &x, &crossed);
  if (ok && !DefinedValue(w) && DefinedValue(sl)) {
    SlopeOut(sl);
  } else if (ok && DefinedValue(w) && DefinedValue(sl)) {
    if (crossed) {
      if (SfSectionPoint* c = pSfSectLineAddPtValuesAtSide(line, side, static_cast<float>(x.x),
                                                           static_cast<float>(x.y), 0))
        cur = c;
    }
    if (SfSectionPoint* p = Extend(w, sl)) cur = p;
  } else {
    Follow();
  }
  return true;
}

}  // namespace

namespace {

// vSfXsBuildKorvaGradingSide; through tells whether an end surface met while the side's end is still
// the centre may continue the other side's first piece through the centre.
void BuildSide(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section, const GrPolygonSet* regions, int side,
               const DLinkList* surfaces, const SfKorvaGradingSurf* first, SfSectionLine* line, double startHeight,
               double* leftStartHeight, const SfSectionLine* referenceLine, bool trial,
               const SfSectionLine* bottomLine, double* requiredDepth, bool* started, int landscapingType,
               const GrPolygon* region99, const GrPolygon* corridorBelow1, const GrPolygon* corridorBelow0,
               bool through) {
  if (!db || !section || !line || !started || !first || (side != 1 && side != 2)) return;
  GradingSide g{db,
                alignLines,
                section,
                regions,
                side,
                surfaces ? pSfKorvaGradingSurfFirst(surfaces) : first,
                line,
                referenceLine,
                trial,
                bottomLine,
                requiredDepth,
                iSfLayerIdGetNumber(line->id),
                landscapingType,
                region99,
                corridorBelow1,
                corridorBelow0,
                pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0))};
  if (!g.line0) g.line0 = referenceLine;
  g.through = through;
  g.startedBefore = *started;
  g.firstForLine = !*started;
  if (g.startedBefore) g.cur = g.start = SideEnd(line, side);
  const double x = section->chainage;
  // The side's own start height; a side built after the other one from another height steps at the
  // centre.
  const double ownStart = side == 1 && leftStartHeight ? *leftStartHeight : startHeight;
  bool stepAtCentre = g.startedBefore && leftStartHeight && std::fabs(*leftStartHeight - startHeight) > kSame;
  bool ended = false;
  for (const SfKorvaGradingSurf* s = first; s && !ended; s = pSfKorvaGradingSurfNext(s)) {
    if (!*started) {
      const double h = ownStart;
      // A centre point the other side built from its thicknesses at this height is shared.
      SfSectionPoint* c = SideEnd(line, side);
      if (!(c && boSfSectPtIsDefined(c) && std::fabs(c->offset) <= kSame && std::fabs(c->height - h) <= kSame))
        c = pSfSectLineAddPtValuesAtSide(line, side, 0.0f, static_cast<float>(h), 0);
      if (!c) return;
      g.cur = g.start = c;
      *started = true;
    } else if (stepAtCentre) {
      SfSectionPoint* c = pSfSectLineAddPtValuesAtSide(line, side, 0.0f, static_cast<float>(ownStart), 0);
      if (!c) return;
      g.cur = g.start = c;
      stepAtCentre = false;
    }
    if (!g.cur) return;
    const bool last = boSfKorvaGradingSurfIsLastAt(s, x) != 0;
    if (!iSfKorvaGradingSurfIsEnd(s)) {
      ended = g.Ordinary(s, last);
    } else if (!trial) {
      ended = g.EndSurface(s);
    }
    // Layer 2 ends where line 0's slope carried down, or a corridor, takes the end.
    if (g.layer == 2 && !trial && g.cur != g.start &&
        (boSfXsBuildSlopeToRegion(db, regions, section, line, g.cur, side, 0) ||
         iSfXsMovePtToCorridor(db, section, g.cur, side))) {
      ended = true;
    }
  }
  if (g.layer == 10 && !trial && !g.onGround && g.cur && g.cur != g.start && region99) {
    boSfXsBuildPtMoveToPolygon(region99, g.cur, side, pSfSectPtStepIn(g.cur, side), 1, 0);
  }
}

// Whether the first surface of the list with a section at the chainage is an end surface.
bool LeadsWithEnd(const SfKorvaGradingSurf* first, double chainage) {
  for (const SfKorvaGradingSurf* s = first; s; s = pSfKorvaGradingSurfNext(s))
    if (pSfKorvaGradingSurfFindSectAt(s, chainage)) return iSfKorvaGradingSurfIsEnd(s) != 0;
  return false;
}

}  // namespace

void vSfXsBuildKorvaGradingSide(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, int side, const DLinkList* surfaces,
                                const SfKorvaGradingSurf* first, SfSectionLine* line, double startHeight,
                                double* leftStartHeight, const SfSectionLine* referenceLine, bool trial,
                                const SfSectionLine* bottomLine, double* requiredDepth, bool* started,
                                int landscapingType, const GrPolygon* region99, const GrPolygon* corridorBelow1,
                                const GrPolygon* corridorBelow0) {
  BuildSide(db, alignLines, section, regions, side, surfaces, first, line, startHeight, leftStartHeight, referenceLine,
            trial, bottomLine, requiredDepth, started, landscapingType, region99, corridorBelow1, corridorBelow0, true);
}

void vSfXsBuildKorvaGradingLine(SfDb* db, const SfAlignLineSet* alignLines, SfSection* section,
                                const GrPolygonSet* regions, const SfKorvaGrading* record, SfSectionLine* line,
                                double startHeight, double* leftStartHeight, const SfSectionLine* referenceLine,
                                bool trial, const SfSectionLine* bottomLine, double* requiredDepth,
                                const SfPavement* pavement, const SfPavementPackage* package,
                                const SfPavementPackage* soil, const SfPavementPackage* rock, bool pavementFallback) {
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design || !section || !line) return;
  vSfSectLineClear(line);
  if (!record) return;
  const int layer = iSfLayerIdGetNumber(line->id);
  const double chainage = section->chainage;
  // Per side: its surface list, its first surface when the record covers the chainage there, and
  // whether that side begins with an end surface (which continues the other side's first piece
  // through the centre, whichever side it lies on: such a side is built second, and two sides that both
  // begin so continue nothing of each other).
  const DLinkList* lists[2] = {&record->left, &record->right};
  const SfKorvaGradingSurf* firsts[2] = {nullptr, nullptr};
  bool leadsEnd[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    const SfKorvaGradingSurf* first = pSfKorvaGradingSurfFirst(lists[i]);
    if (first && boSfKorvaGradingCoversAt(record, chainage, i + 1)) {
      firsts[i] = first;
      leadsEnd[i] = LeadsWithEnd(first, chainage);
    }
  }
  const bool rightFirst = firsts[0] && firsts[1] && leadsEnd[0] && !leadsEnd[1];
  const int order[2] = {rightFirst ? 2 : 1, rightFirst ? 1 : 2};
  bool started = false;
  for (int side : order) {
    const DLinkList* surfaces = lists[side - 1];
    const SfKorvaGradingSurf* first = firsts[side - 1];
    if (first) {
      const bool through = !(firsts[2 - side] && leadsEnd[2 - side]);
      BuildSide(db, alignLines, section, regions, side, surfaces, first, line, startHeight, leftStartHeight,
                referenceLine, trial, bottomLine, requiredDepth, &started, 0, nullptr, nullptr, nullptr, through);
    } else if (pavementFallback && layer != 2 && layer != 10) {
      vSfXsBuildLayerSideByThickness(design, section, line, regions, line->id, side, pavement, package, soil, rock,
                                     referenceLine);
    }
  }
  // A side built from the thicknesses after the other side's centre point ends in the same point.
  if (started) {
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
      SfSectionPoint* next = pSfSectPtGetNext(p);
      if (next && std::fabs(p->offset) <= kSame && boSfSectPtIsDefined(p) && boSfSectPtEqual(p, next, kSame)) {
        vSfSectLineDeletePt(line, next);
        continue;
      }
      p = next;
    }
  }
}
