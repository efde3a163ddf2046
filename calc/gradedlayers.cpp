#include "calc/gradedlayers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/korvasides.h"
#include "calc/owners.h"
#include "calc/pavementlayers.h"
#include "calc/pavementpackage.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/slopebench.h"
#include "calc/surfaceedge.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kClipTol = 0.005;      // clips at two lines
constexpr double kLine0ClipTol = 0.001;  // the finished graded line at line 0
constexpr double kGapTol = 0.0005;       // heights of the gap measure, and the end of the trial loops
constexpr double kNoGap = 100.0;         // the gap when nothing was measured
constexpr int kMaxTrials = 49;
constexpr SfCode kMissingLeft = -39999;  // -3.9999
constexpr SfCode kMissingRight = 39999;  // 3.9999
constexpr uint32_t kBuildPavementEdgePts = 0x4;
constexpr uint32_t kBuildLayerGradings = 0x80;
constexpr uint32_t kBuildTrialGradings = 0x4000;
constexpr int kRangeTextSize = 500;

SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }
SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, TheoId(db, number));
}
bool Bit(const SfDesign* design, uint32_t bit) {
  return (static_cast<uint32_t>(iSfDesignGetBuildSettings(design)) & bit) != 0;
}
bool Defined(double v) { return v > kSfDefinedAbove; }
const SfKorvaGrading* KorvaRecord(const SfKorvaGradings* korva, int layerNumber) {
  return korva ? pSfKorvaGradingFind(korva, lSfLayerIdMake(1, layerNumber)) : nullptr;
}

// Heights of a line at rising offsets, as dSfSectLineHeightAtTol gives them, found by one walk along
// the line: the first point within the tolerance of the offset, else the segment around it. A line
// whose offsets fall somewhere is asked point by point instead, and an offset below the one asked
// before starts the walk again.
class HeightWalk {
 public:
  HeightWalk(const SfSectionLine* line, double tol) : line_(line), tol_(tol), at_(pSfSectLineGetFirstPt(line)) {
    for (const SfSectionPoint* p = at_; p; p = pSfSectPtGetNext(p)) {
      const SfSectionPoint* n = pSfSectPtGetNext(p);
      if (n && n->offset < p->offset) {
        sorted_ = false;
        break;
      }
    }
  }
  double At(float offset) {
    if (!sorted_) return dSfSectLineHeightAtTol(line_, offset, tol_);
    if (offset < last_) at_ = pSfSectLineGetFirstPt(line_);
    last_ = offset;
    // Points lying left of offset by the tolerance or more answer no later offset either.
    while (at_ && static_cast<double>(at_->offset - offset) <= -tol_) at_ = pSfSectPtGetNext(at_);
    if (!at_) return kSfUndefinedD;
    if (std::fabs(static_cast<double>(at_->offset - offset)) < tol_)
      return boSfSectPtIsDefined(at_) ? at_->height : kSfUndefinedD;
    const SfSectionPoint* q = pSfSectPtGetPrev(at_);
    if (!q || !(q->offset < offset && offset < at_->offset)) return kSfUndefinedD;
    if (!boSfSectPtIsDefined(q) || !boSfSectPtIsDefined(at_)) return kSfUndefinedD;
    return dGeoInterpolate(q->offset, at_->offset, q->height, at_->height, offset);
  }

 private:
  const SfSectionLine* line_;
  double tol_;
  const SfSectionPoint* at_;
  float last_ = -3.0e38f;  // the offset asked before
  bool sorted_ = true;
};

// The smallest of sign * (own height - other's height) at the defined points of own.
double MinDiffAtPoints(const SfSectionLine* own, const SfSectionLine* other, double sign, double start) {
  double least = start;
  HeightWalk walk(other, kGapTol);
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(own); p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) continue;
    const double h = walk.At(p->offset);
    if (!Defined(h)) continue;
    least = std::min(least, sign * (static_cast<double>(p->height) - h));
  }
  return least;
}

// The arguments of the KORVA grading builds of one graded line.
struct GradedBuild {
  SfDb* db;
  SfSection* section;
  const GrPolygonSet* regions;
  const SfKorvaGrading* record;
  SfSectionLine* line;
  const SfSectionLine* line0;
  const SfPavement* pavement;
  const SfPavementPackage* working;
  const SfPavementPackage* soil;
  const SfPavementPackage* rock;

  void Build(double* rightStart, double* leftStart, const SfSectionLine* bottom, bool trial, bool fallback) const {
    vSfXsBuildKorvaGradingLine(db, pSfDbGetAlignLines(db), section, regions, record, line, *rightStart, leftStart,
                               line0, trial, bottom, nullptr, pavement, working, soil, rock, fallback);
  }
};

// The trial builds that bring the line to its thickness below ref: the gap d of ref above the line
// moves both starts. A line above ref goes down by the overlap; a gap above the tolerance but smaller
// than the thickness is widened to it; a larger gap ends the loop without fit and is closed with fit.
void FitBelowReference(const GradedBuild& b, double* rightStart, double* leftStart, const SfSectionLine* ref,
                       double thickness, bool fit) {
  for (int trial = 0; trial < kMaxTrials; ++trial) {
    b.Build(rightStart, leftStart, ref, true, false);
    const double d = dSfXsMinGapAbove(ref, b.line);
    double step = d;
    if (std::fabs(d) <= kGapTol) {
      if (!fit && d > 0.0) return;
      *rightStart += d;
      *leftStart += d;
      return;
    }
    if (d > kGapTol) {
      step = d - thickness < 0.0 ? d - thickness : d;
      if (!fit && step > 0.0) return;
    }
    *rightStart += step;
    *leftStart += step;
    if (std::fabs(step) <= kGapTol) return;
  }
}

}  // namespace

bool boSfXsLayer73GradingApplies(SfDb* db, const SfDesign* design, SfSection* section, const GrPolygonSet* regions,
                                 const SfKorvaGradings* korva) {
  if (!db || !design || !section || !korva || !Bit(design, kBuildLayerGradings)) return false;
  const int lowest = iSfXsLowestPresentLayer(db, section, regions, true);
  if (lowest != 73) return false;
  const int second = iSfXsSecondLowestLayer(db, section, regions);
  if (second == -2) return false;
  const double chainage = section->chainage;
  if (!boSfKorvaGradingsCoverAt(korva, chainage, 73, 0)) return false;
  if (!boSfKorvaGradingsCoverAt(korva, chainage, second, 0)) return true;
  return iSfDbGetRoadType(db) == 2 && second >= 70;
}

double dSfXsMinGapAbove(const SfSectionLine* upper, const SfSectionLine* lower) {
  if (!upper || !lower) return kNoGap;
  const double atUpper = MinDiffAtPoints(upper, lower, 1.0, kNoGap);
  return MinDiffAtPoints(lower, upper, -1.0, atUpper);
}

SfSectionLine* pSfXsLayerLineAbove(const SfDb* db, const SfSection* section, int layerNumber) {
  if (!db || !section) return nullptr;
  for (int number = layerNumber - 1; number >= 50; --number)
    if (SfSectionLine* line = Theo(db, section, number)) return line;
  return nullptr;
}

void vSfXsEdgeCodeRange(const SfDesign* design, const SfPavementPackage* package, const SfSectionLine* line,
                        SfCode* left, SfCode* right) {
  SfCode l = kSfUndefined, r = kSfUndefined;
  if (package && line) {
    const SfPavementSurfEdge* first = pSfXsFirstEdgeOnLine(package, line);
    const SfPavementSurfEdge* last = pSfXsLastEdgeOnLine(package, line);
    if (first && iSfPavementSurfEdgeCodeSide(first->code) == 1) l = first->surface;
    if (last && iSfPavementSurfEdgeCodeSide(last->code) == 2) r = last->surface;
    if (Bit(design, kBuildPavementEdgePts)) {
      if (const SfSectionPoint* p = pSfXsBuildPavementEdgePt(package, line, 1)) l = iSfSectPtGetCode(p);
      if (const SfSectionPoint* p = pSfXsBuildPavementEdgePt(package, line, 2)) r = iSfSectPtGetCode(p);
    }
  }
  if (left) *left = l == kSfUndefined ? kMissingLeft : l;
  if (right) *right = r == kSfUndefined ? kMissingRight : r;
}

const char* sSfXsEdgeRangeText(SfCode left, SfCode right, char* buffer, int size) {
  if (!buffer || size <= 0) return "";
  // Four decimals, as codes a.bbcc have them: fewer would round 3.9999 up to 4 and take in the codes
  // beyond the edge.
  std::snprintf(buffer, static_cast<size_t>(size), "(%.4f:%.4f)", dSfCodeToDouble(left), dSfCodeToDouble(right));
  return buffer;
}

void vSfXsPullCentreGaps(SfSectionLine* line) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* before = pSfSectPtGetPrev(p);
    if (before && !boSfSectPtIsDefined(p) && p->offset == 0.0f) p->offset = before->offset;
  }
}

SfSectionLine* SfXsLineInEdgeRange(const SfDesign* design, const SfPavementPackage* package,
                                   const SfSectionLine* line0, const SfSectionLine* clipLine) {
  if (!line0) return nullptr;
  SfCode left = kMissingLeft, right = kMissingRight;
  vSfXsEdgeCodeRange(design, package, line0, &left, &right);
  char text[kRangeTextSize];
  SfCalcSectLinePtr inRange(pSfSectLineCopyByCodeRanges(line0, sSfXsEdgeRangeText(left, right, text, kRangeTextSize)));
  if (!inRange) return nullptr;
  boSfSectLineTrimUndefined(inRange.get());
  const SfSectionPoint* first = pSfSectLineGetFirstPt(inRange.get());
  const SfSectionPoint* last = pSfSectLineGetLastPt(inRange.get());
  if (!first || !last) return nullptr;
  if (!clipLine) return inRange.release();
  SfCalcSectLinePtr clipped(SfSectLineCreate());
  if (!clipped) return nullptr;
  vSfSectLineCopy(clipped.get(), clipLine);
  iSfSectLineClipAtOffset(clipped.get(), 1, first->offset);
  iSfSectLineClipAtOffset(clipped.get(), 2, last->offset);
  if (!pSfSectLineGetFirstPt(clipped.get())) return nullptr;
  return clipped.release();
}

void vSfXsLowerBelowLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, const SfKorvaGrading* record,
                         SfSectionLine* line, double* rightStart, double* leftStart, const SfSectionLine* line0,
                         const SfSectionLine* limit, const SfPavement* pavement, const SfPavementPackage* working,
                         const SfPavementPackage* soil, const SfPavementPackage* rock) {
  if (!line || !rightStart || !leftStart || !limit) return;
  const GradedBuild b{db, section, regions, record, line, line0, pavement, working, soil, rock};
  for (int trial = 0; trial < kMaxTrials; ++trial) {
    b.Build(rightStart, leftStart, limit, true, true);
    const double d = dSfXsMinGapAbove(limit, line);
    if (d > 0.0) return;
    *rightStart -= std::fabs(d);
    *leftStart -= std::fabs(d);
    if (std::fabs(d) <= kGapTol) return;
  }
}

bool boSfXsBuildGradedLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber, bool fit,
                            const SfPavement* pavement, const SfPavementPackage* working,
                            const SfPavementPackage* soil, const SfPavementPackage* rock) {
  // What the grading needs.
  const SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  if (!design || !section || !working) return false;
  const SfKorvaGrading* record = KorvaRecord(pSfDesignGetKorvaGradings(design), layerNumber);
  if (!record || !boSfKorvaGradingCoversAt(record, section->chainage, 0)) return false;
  const SfSectionLine* line0 = Theo(db, section, 0);
  const SfLayerId id = TheoId(db, layerNumber);
  if (!line0 || pSfSectFindLine(section, id)) return false;
  const SfLayerId id3 = lSfLayerIdMake(3, iSfXsBuildLayerNo13Or9(0, pSfDbGetLayerNamesCurrent(db)));
  const SfSectionLine* line3 = pSfSectFindLine(section, id3);
  const bool roadType2 = line3 && iSfDbGetRoadType(db) == 2;
  const SfSectionLine* above = pSfXsLayerLineAbove(db, section, layerNumber);

  // The centre thicknesses.
  int missingRight = 0, missingLeft = 0;
  const double tR = dSfXsCentreThicknessEither(working, layerNumber, 2, roadType2, &missingRight, line0);
  const double tL = dSfXsCentreThicknessEither(working, layerNumber, 1, roadType2, &missingLeft, line0);
  if (missingRight || missingLeft || !boSfPavementThicknessIsValue(tR) || !boSfPavementThicknessIsValue(tL))
    return false;

  // The reference line.
  SfCalcSectLinePtr ref;
  SfCalcSectLinePtr above2;
  if (!roadType2) {
    ref.reset(SfXsLineInEdgeRange(design, working, line0, above));
  } else {
    ref.reset(SfSectLineCreate());
    if (ref) vSfSectLineCopy(ref.get(), line3);
    if (above) above2.reset(SfXsLineInEdgeRange(design, working, line0, above));
  }
  if (!ref || !pSfSectLineGetFirstPt(ref.get())) return false;
  vSfXsPullCentreGaps(ref.get());

  // The start heights.
  double hR = kSfUndefinedD, hL = kSfUndefinedD;
  const double centre0R = dSfSectLineGetCenterHeight(line0, 2);
  const double centre0L = dSfSectLineGetCenterHeight(line0, 1);
  if (!roadType2) {
    const double cR = dSfSectLineGetCenterHeight(ref.get(), 2);
    const double cL = dSfSectLineGetCenterHeight(ref.get(), 1);
    if (Defined(cR)) hR = cR - tR;
    if (Defined(cL)) hL = cL - tL;
  } else {
    const double lowest = dSfSectLineMinHeight(ref.get());
    if (Defined(lowest) && Defined(centre0R) && Defined(centre0L)) {
      hR = lowest - tR;
      hL = lowest - tL;
    }
  }
  if (!Defined(hR) && Defined(centre0R)) hR = centre0R - tR;
  if (!Defined(hL) && Defined(centre0L)) hL = centre0L - tL;
  if (!Defined(hR) && !Defined(hL)) return false;
  // One start alone lays out both sides.
  if (!Defined(hR)) hR = hL;
  if (!Defined(hL)) hL = hR;

  // The trial builds.
  SfSectionLine* line = pSfSectAddLineNamed(section, id, pSfDbGetLayerNamesCurrent(db));
  if (!line) return false;
  const GradedBuild b{db, section, regions, record, line, line0, pavement, working, soil, rock};
  if (Bit(design, kBuildTrialGradings) || (roadType2 && !above)) FitBelowReference(b, &hR, &hL, ref.get(), tR, fit);

  // Under the layer above in road type 2 mode.
  if (above2)
    vSfXsLowerBelowLine(db, section, regions, record, line, &hR, &hL, line0, above2.get(), pavement, working, soil,
                        rock);

  // The final build.
  b.Build(&hR, &hL, ref.get(), false, true);
  pSfSectLineAddCenterPt(line);
  if (iSfSectLineCountPts(line) < 2) {
    vSfSectRemoveLine(section, line);
    return false;
  }
  vSfSectLineClearCodes(line);
  vSfXsTakeRoadCodes(line, line0);
  vSfSectLineOrderCodes(line);
  boSfXsBuildClipAtLine(line, line0, 0, kLine0ClipTol, kSfUndefined);
  // The clip above cuts only where the line crosses line 0: a side that runs out beyond the end of
  // line 0 without crossing it (line 0 ending on a narrow face above a falling ground, the layer
  // running on level over it) would stand in the air beyond the road body. Each side ends at the
  // vertical through line 0's outermost defined point on that side.
  double leftEnd = 0.0, rightEnd = 0.0;
  bool anyEnd = false;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line0); p; p = pSfSectPtGetNext(p)) {
    if (!Defined(p->height)) continue;
    leftEnd = anyEnd ? std::min(leftEnd, static_cast<double>(p->offset)) : p->offset;
    rightEnd = anyEnd ? std::max(rightEnd, static_cast<double>(p->offset)) : p->offset;
    anyEnd = true;
  }
  if (anyEnd) {
    iSfSectLineClipAtOffset(line, 1, leftEnd);
    iSfSectLineClipAtOffset(line, 2, rightEnd);
    if (iSfSectLineCountPts(line) < 2) {
      vSfSectRemoveLine(section, line);
      return false;
    }
  }
  return true;
}

void vSfXsBuildLayerOverLowest(SfDb* db, SfSection* section, const SfPavementPackage* working,
                               const SfSectionLine* line0, int lowest, int second) {
  if (!db || !section || !working || !line0) return;
  const SfSectionLine* lowestLine = Theo(db, section, lowest);
  SfSectionLine* secondLine = Theo(db, section, second);
  if (!lowestLine || !secondLine || lowestLine == secondLine) return;
  int missingLeft = 0, missingRight = 0;
  const double tL = dSfXsCentreThicknessEither(working, lowest, 1, false, &missingLeft, line0);
  const double tR = dSfXsCentreThicknessEither(working, lowest, 2, false, &missingRight, line0);
  if (missingLeft || missingRight || !boSfPavementThicknessIsValue(tL) || !boSfPavementThicknessIsValue(tR)) return;
  vSfSectLineCopyKeepId(secondLine, lowestLine);
  vSfSectLineAddHeight(secondLine, std::max(tL, tR));
  vSfXsClipAtTwoLines(secondLine, line0, lowestLine);
  vSfSectLineClearCodes(secondLine);
  vSfXsTakeRoadCodes(secondLine, line0);
  vSfSectLineOrderCodes(secondLine);
}

bool boSfXsClipAtLinesOrPolygon(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB,
                                const GrPolygon* polygon, int side) {
  if (!line) return false;
  bool clipped = false;
  if (lineA && boSfXsBuildClipAtLine(line, lineA, side, kClipTol, kSfUndefined)) clipped = true;
  if (lineB && boSfXsBuildClipAtLine(line, lineB, side, kClipTol, kSfUndefined)) clipped = true;
  if (!clipped && polygon) clipped = boSfXsBuildClipAtPolygon(line, polygon, side) != 0;
  return clipped;
}

void vSfXsClipAtTwoLines(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB) {
  for (int side : {1, 2}) boSfXsClipAtLinesOrPolygon(line, lineA, lineB, nullptr, side);
}
