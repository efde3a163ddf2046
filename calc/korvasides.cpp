// KORVA special-grading sides (see korvasides.h).
#include "calc/korvasides.h"

#include <cmath>

#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "design/gradings.h"
#include "design/surfwidth.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"

namespace {

constexpr double kRay = 1000000.0;  // length of a construction ray

}  // namespace

bool boSfXsSlopeToRisingRef(SfSectionLine* line, const SfSectionPoint* end, int side, double slope, int code,
                            const SfSectionLine* reference) {
  if (!line || !end || !reference || (side != 1 && side != 2)) return false;
  if (!boSfSectPtIsDefined(end) || !std::isfinite(slope)) return false;
  const double out = side == 1 ? -1.0 : 1.0;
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
double Out(int side) { return side == 1 ? -1.0 : 1.0; }

// Rise per unit of outward distance from inner to outer; false on a gap or a vertical step.
bool SegSlope(const SfSectionPoint* inner, const SfSectionPoint* outer, int side, double* slope) {
  if (!inner || !outer || !boSfSectPtIsDefined(inner) || !boSfSectPtIsDefined(outer)) return false;
  const double run = (static_cast<double>(outer->offset) - inner->offset) * Out(side);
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
  const double out = Out(side);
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
  // the width's end by the beam slope.
  const double beam = dSfKorvaGradingSectBeamSlopeAt(sect, x);
  if (DefinedValue(w) && DefinedValue(beam) && beam != 0.0 && DefinedValue(s)) {
    const double bx = cur->offset + out * w;
    double bh = kUndef;
    if (codePt && boSfSectPtIsDefined(codePt) && static_cast<float>(bx) == codePt->offset) bh = codePt->height;
    else if (referenceLine) bh = dSfSectLineHeightAt(referenceLine, static_cast<float>(bx));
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

// Seams completed with the KORVA grading stage: until then they change nothing.
void vSfXsBuildKorvaGradingLine(SfDb*, const SfAlignLineSet*, SfSection*, const GrPolygonSet*, const SfKorvaGrading*,
                                SfSectionLine*, double, double*, const SfSectionLine*, bool, const SfSectionLine*,
                                double*, const SfPavement*, const SfPavementPackage*, const SfPavementPackage*,
                                const SfPavementPackage*, bool) {}

void vSfXsBuildKorvaGradingSide(SfDb*, const SfAlignLineSet*, SfSection*, const GrPolygonSet*, int, const DLinkList*,
                                const SfKorvaGradingSurf*, SfSectionLine*, double, double*, const SfSectionLine*,
                                bool, const SfSectionLine*, double*, bool*, int, const GrPolygon*, const GrPolygon*,
                                const GrPolygon*) {}

int iSfXsBuildLandscapingStop(const GrPolygon*, const GrPolygon*, const GrPolygon*, const SfSectionLine*,
                              SfSectionPoint*, int, int) {
  return 0;
}

int iSfXsMovePtToCorridor(SfDb*, SfSection*, SfSectionPoint*, int) { return 0; }
int iSfXsMovePtToLineCorridor(SfDb*, SfSection*, SfSectionPoint*, int, SfLayerId) { return 0; }
