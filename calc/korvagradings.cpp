// Special-grading profiles (see korvagradings.h).
#include "calc/korvagradings.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "calc/keypoints.h"
#include "calc/korvasides.h"
#include "calc/owners.h"
#include "calc/polycross.h"
#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "calc/regions.h"
#include "calc/sectlineclip.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "calc/slopebench.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "foundation/geo.h"
#include "roaddb/alignlines.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kUndef = -99999.0;
constexpr int kRegionRock = 6;                  // region polygon 6 and its line
constexpr int kBuildLine2 = 0x20;               // special gradings and blasts of line 2
constexpr int kBuildMinThickness = 0x10000;     // minimum-depth iteration of a KORVA grading
constexpr int kBuildTrimToRegion = 0x200000;    // trim special-grading lines to region polygon 6
constexpr int kMaxTrials = 49;                  // trial builds of the minimum-depth iteration
constexpr double kTrialTol = 0.0005;            // shortfall at which the iteration stops
constexpr double kOnLineTol = 0.0005;           // an end lying on line 0 or line 1
constexpr double kSame = 1e-5;
constexpr double kOpenWidth = 200.0;            // width of a tie without a nearby line-0 point
constexpr double kBlastWidth = 400.0;           // symmetric blast bottom without a width
constexpr double kOneSidedWidth = 200.0;        // one-sided blast bottom without a width
constexpr const char* kRoadCodes = "(-3.9999:3.9999)";

bool Defined(double v) { return v > -99998.0; }
bool DefinedCode(SfCode c) { return c != kSfUndefined && c > -99998; }
bool DefinedPt(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
int SideOfCode(SfCode c) { return c < 0 ? 1 : 2; }

SfLayerId TheoId(const SfDb* db, int number) { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }
SfSectionLine* Theo(const SfDb* db, const SfSection* section, int number) {
  return pSfSectFindLine(section, TheoId(db, number));
}
bool Bit(const SfDesign* design, int bit) { return boSfDesignTestBuildSetting(design, bit) != 0; }

SfSectionPoint* SideEnd(const SfSectionLine* line, int side) {
  return side == 1 ? pSfSectLineGetFirstPt(line) : pSfSectLineGetLastPt(line);
}

// A new empty line n of the section in place of any line n it holds.
SfSectionLine* FreshLine(SfDb* db, SfSection* section, int number) {
  if (SfSectionLine* old = Theo(db, section, number)) vSfSectRemoveLine(section, old);
  return pSfSectAddLineNamed(section, TheoId(db, number), pSfDbGetLayerNamesCurrent(db));
}

// The point lies on the line (a point of it, or on one of its segments within 0.0005).
bool OnLine(const SfSectionLine* line, const SfSectionPoint* p) {
  return line && p && pSfSectLineFindSegmentAt(line, p->offset, p->height, kOnLineTol);
}

// Lowers the whole line by the shortfall when the reference surface (its road part) lies less than
// depth above any part of it.
void KeepDepth(SfSectionLine* line, const SfSectionLine* reference, double depth) {
  const double d = dSfSectLinesMinHeightDiff(line, nullptr, reference, kRoadCodes);
  if (Defined(d) && d < depth) vSfSectLineAddHeight(line, -(depth - d));
}

}  // namespace

double dSfXsHeightAtOrOuter(const SfSectionLine* line, double offset, int side) {
  if (!line) return kUndef;
  const double h = dSfSectLineHeightAtInnermost(line, static_cast<float>(offset), side);
  if (Defined(h)) return h;
  const SfSectionPoint* outer = pSfSectLineGetOuterPt(line, side);
  return DefinedPt(outer) ? outer->height : kUndef;
}

void vSfXsClearUndefCodes(SfSectionLine* line) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (!DefinedCode(iSfSectPtGetCode(p))) vSfSectPtSetCode(p, 0);
}

// ---- clipping ----

void vSfXsClipLineToPolygon(SfSectionLine* line, const GrPolygon* polygon, bool keepGaps) {
  if (!line || !polygon) return;
  SfCalcHostLinePtr host(SfSectLineMakeLiLine(line));
  SfCalcHostLinePtr clipped(host ? pLiLinePolygonClip(host.get(), polygon, 1) : nullptr);
  const bool any = clipped && LiElmGetFirst(clipped.get());
  SfCalcHostLinePtr coded(any ? SfXsBuildLineWithSourceCodes(host.get(), clipped.get(), keepGaps) : nullptr);
  if (!coded) {
    vSfSectLineClear(line);
    return;
  }
  vSfXsBuildSectLineFromLine(line, coded.get());
}

void vSfXsKeepLineInCorridor(SfSection* /*section*/, SfSectionLine* line, const SfSectionLine* reference) {
  if (!line || !reference) return;
  SfCalcHostLinePtr corridor(SfPlanCorridorPolygon(nullptr, reference, 1, 1, 20.0, 0.0));
  if (!corridor) return;
  SfCalcSectLinePtr copy(SfSectLineCreate());
  if (!copy) return;
  vSfSectLineCopy(copy.get(), line);
  vSfXsClipLineToPolygon(copy.get(), corridor.get(), false);
  if (iSfSectLineCountPts(copy.get()) < 2) vSfSectLineClear(line);
}

SfSectionLine* pSfXsTrimLineToRegion(SfSection* section, SfSectionLine* line, const SfSectionLine* line1,
                                     const GrPolygon* polygon, const SfSectionLine* regionLine) {
  if (!section || !line) return nullptr;
  if (!polygon) {
    vSfSectRemoveLine(section, line);
    return nullptr;
  }
  auto inside = [polygon](const SfSectionPoint* p) { return boSfXsBuildSectPtInPolygon(polygon, p); };
  for (int side : {1, 2}) {
    SfSectionPoint* e = SideEnd(line, side);
    if (DefinedPt(e) && inside(e) && regionLine) {
      // The region line's height at the end, read from the side's inner end: of a vertical piece of it
      // there the inner point, on either side.
      const double h = dSfSectLineHeightAtInnermost(regionLine, e->offset, side);
      const SfSectionPoint* in = pSfSectPtStepIn(e, side);
      if (Defined(h) && std::fabs(h - e->height) <= kSame && DefinedPt(in) && !inside(in))
        vSfSectLineDeletePt(line, e);
    }
    while ((e = SideEnd(line, side))) {
      if (DefinedPt(e) && inside(e)) break;
      const SfSectionPoint* in = pSfSectPtStepIn(e, side);
      GeoPoint2d x{};
      if (DefinedPt(e) && DefinedPt(in) && boSfXsBuildPolygonCrossSeg(polygon, e, side == 1 ? 1 : 0, &x, 0)) {
        vSfSectPtSetXY(e, &x);
        break;
      }
      vSfSectLineDeletePt(line, e);
    }
  }
  vSfXsClipLineToPolygon(line, polygon, true);
  vSfXsKeepLineInCorridor(section, line, line1);
  return line;
}

SfSectionLine* pSfXsClipGradingLine(SfSection* section, SfSectionLine* line, bool toRegion, const SfSectionLine* line1,
                                    const GrPolygon* polygon6, const SfSectionLine* regionLine) {
  if (!line) return nullptr;
  if (toRegion) return pSfXsTrimLineToRegion(section, line, line1, polygon6, regionLine);
  vSfXsKeepLineInCorridor(section, line, line1);
  return line;
}

// ---- ties to line 0 ----

int iSfXsTieGradingEnd(SfDb* db, const GrPolygonSet* regions, SfSection* section, SfSectionLine* line,
                       SfSectionPoint* end, int side, SfCode* codeLimit, double width, bool toRegion) {
  if (!db || !section || !line || !DefinedPt(end) || !codeLimit || (side != 1 && side != 2)) return 1;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!line0) return 1;
  const bool open = !DefinedCode(*codeLimit);
  if (open && boSfXsBuildSlopeToRegion(db, regions, section, line, end, side, toRegion ? 1 : 0)) return 0;
  const GrPolygon* rock = toRegion ? pSfXsBuildFindRegionPolygon(regions, kRegionRock) : nullptr;
  SfCode limit = *codeLimit;
  if (open) {
    const SfCode c = iSfCodeMakeSide(boSfSectLineSideHasCode7(line0, side) ? 7 : 4, 99, 0, side);
    limit = c;
    if (width < kOpenWidth) {
      if (const SfSectionPoint* p = pSfSectLineFindOffsetFrom(line0, end->offset, side)) {
        limit = iSfSectPtGetCode(p);
        if (std::abs(limit) < std::abs(c)) limit = c;
      }
    }
  }
  const SfSectionPoint* t = pSfSectLineFindCodeInside(line0, limit, side);
  if (!DefinedPt(t)) return 1;
  *codeLimit = iSfSectPtGetCode(t);
  if (boSfOffsetIsInside(t->offset, end->offset, side)) {
    // The end reaches beyond the tie point: it is drawn in onto the line at T's offset (of a vertical
    // piece of the line there, its inner point on either side).
    const double h = dSfSectLineHeightAtInnermost(line, t->offset, side);
    const GeoPoint2d at{t->offset, Defined(h) ? h : static_cast<double>(end->height)};
    vSfSectPtSetXY(end, &at);
    const SfXsOutward out(side);
    for (SfSectionPoint* q = pSfSectPtStepIn(end, side);
         q && out.Out(static_cast<double>(q->offset) - end->offset) > kSame;) {
      SfSectionPoint* next = pSfSectPtStepIn(q, side);
      vSfSectLineDeletePt(line, q);
      q = next;
    }
  }
  const SfSectionPoint* in = pSfSectPtStepIn(end, side);
  if (in && std::fabs(static_cast<double>(in->offset) - end->offset) <= kSame &&
      std::fabs(static_cast<double>(end->offset) - t->offset) <= kSame) {
    end->height = t->height;  // a vertical drop onto the tie point
    if (rock) boSfXsBuildPtMoveToPolygon(rock, end, side, nullptr, 0, 1);
    return 1;
  }
  SfSectionPoint* n = pSfSectLineAddPtValuesAtSide(line, side, t->offset, t->height, iSfCodeMake2Side(5, 99, side));
  if (n) {
    if (rock) boSfXsBuildPtMoveToPolygon(rock, n, side, nullptr, 0, 1);
    iSfXsMovePtToCorridor(db, section, n, side);
  }
  return 1;
}

// ---- deep rock blasts ----

int boSfXsBlastBottomSlopes(SfDb* db, SfSection* section, int type, double leftSlope, double rightSlope,
                            double* outRight, double* outLeft) {
  double slope[3] = {kUndef, kUndef, kUndef};  // by side
  const bool leftUndefined = !Defined(leftSlope);
  if (leftUndefined || (type == 4 && !Defined(rightSlope))) {
    const SfSectionLine* line0 = db && section ? Theo(db, section, 0) : nullptr;
    for (int side : {1, 2}) {
      const double given = side == 1 ? leftSlope : rightSlope;
      if (type == 4 && Defined(given)) {
        slope[side] = given;
        continue;
      }
      for (int middle : {1, 2}) {
        const SfSectionPoint* p = line0 ? pSfSectLineFindCode(line0, iSfCodeMake2Side(1, middle, side)) : nullptr;
        const SfSectionPoint* q = p ? pSfSectPtStepIn(p, side) : nullptr;
        if (!DefinedPt(p) || !DefinedPt(q)) continue;
        const double run = std::fabs(static_cast<double>(p->offset) - q->offset);
        if (run <= kTrialTol) continue;
        slope[side] = (static_cast<double>(p->height) - q->height) / run;
        break;
      }
    }
  } else if (type == 4) {
    slope[1] = leftSlope;
    slope[2] = rightSlope;
  } else if (type == 1) {
    slope[1] = slope[2] = leftSlope;
  }
  if (!Defined(slope[1])) slope[1] = slope[2];
  if (!Defined(slope[2])) slope[2] = slope[1];
  if (outLeft) *outLeft = slope[1];
  if (outRight) *outRight = slope[2];
  return Defined(slope[1]) ? 1 : 0;
}

namespace {

// The blast at the section: its record read skewed and the lines it is built from.
struct Blast {
  double depth = kUndef, width = kUndef, left = kUndef, right = kUndef;
  int type = 0;
  SfCode code1 = kSfUndefined, code2 = kSfUndefined, code3 = kSfUndefined;
  int surface = 0;
};

// The point of A's offset and code at the given height (the blast anchor on line 2), or null.
SfSectionPoint* FindAnchor(const SfSectionLine* line, float offset, SfCode code, float height) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (DefinedPt(p) && std::fabs(p->offset - offset) <= kSame && iSfSectPtGetCode(p) == code &&
        std::fabs(p->height - height) <= 1e-4)
      return p;
  return nullptr;
}

// The anchor of the blast bottom goes when it lies outside the code range the ties left.
void DropAnchorOutsideCodes(SfSectionLine* line, const Blast& b, float offset, SfCode code, float height) {
  if ((DefinedCode(b.code2) && code < b.code2) || (DefinedCode(b.code3) && code > b.code3)) {
    if (SfSectionPoint* p = FindAnchor(line, offset, code, height)) vSfSectLineDeletePt(line, p);
  }
}

// Symmetric bottom of types 1 and 4 under the anchor; false when it cannot be laid out.
bool SymmetricBottom(SfDb* db, const GrPolygonSet* regions, SfSection* section, SfSectionLine* line,
                     const SfSectionLine* line0, const SfSectionLine* ref, Blast& b, double leftSlope,
                     double rightSlope, bool toRegion) {
  const int side = DefinedCode(b.code1) ? SideOfCode(b.code1) : 2;
  const SfSectionPoint* a = DefinedCode(b.code1) ? pSfSectLineFindCodeInside(line0, b.code1, side)
                                                 : pSfSectLineGetFirstPtOnSide(line0, side);
  if (!DefinedPt(a)) return false;
  const double w = Defined(b.width) ? b.width : kBlastWidth;
  // The reference's height under the anchor read on the anchor's side: where the reference steps
  // vertically there (a curb of line 0), its inner point, as for the mirrored anchor.
  const double refHeight = dSfSectLineHeightAtInnermost(ref, a->offset, side);
  if (!Defined(refHeight)) return false;
  const SfCode aCode = iSfSectPtGetCode(a);
  const float aOffset = a->offset;
  SfSectionPoint* p0 = pSfSectLineAddPtValuesAtSide(line, 2, aOffset, static_cast<float>(refHeight - b.depth), aCode);
  if (!p0) return false;
  const double h0 = p0->height;
  pSfSectLineAddPtValuesAtSide(line, 1, static_cast<float>(aOffset - w / 2.0),
                               static_cast<float>(h0 + w / 2.0 * leftSlope), iSfCodeMake2Side(5, 8, 1));
  pSfSectLineAddPtValuesAtSide(line, 2, static_cast<float>(aOffset + w / 2.0),
                               static_cast<float>(h0 + w / 2.0 * rightSlope), iSfCodeMake2Side(5, 8, 2));
  KeepDepth(line, ref, b.depth);
  const float anchorHeight = p0->height;
  iSfXsTieGradingEnd(db, regions, section, line, pSfSectLineGetFirstPt(line), 1, &b.code2, w, toRegion);
  iSfXsTieGradingEnd(db, regions, section, line, pSfSectLineGetLastPt(line), 2, &b.code3, w, toRegion);
  DropAnchorOutsideCodes(line, b, aOffset, aCode, anchorHeight);
  return true;
}

// One-sided bottom of types 2 (toward side 2) and 3 (toward side 1); false when it cannot be laid out.
bool OneSidedBottom(SfDb* db, const GrPolygonSet* regions, SfSection* section, SfSectionLine* line,
                    const SfSectionLine* line0, const SfSectionLine* ref, Blast& b, bool toRegion) {
  const int s = b.type == 2 ? 2 : 1, o = 3 - s;
  const double out = SfXsOutward(s).sign;
  const SfSectionPoint* a = DefinedCode(b.code1) ? pSfSectLineFindCodeInside(line0, b.code1, SideOfCode(b.code1))
                                                 : pSfXsBuildLastPtInsideCode(line0, iSfCodeMakeSide(3, 99, 99, 2), s);
  if (!DefinedPt(a)) return false;
  const double refHeight = dSfXsHeightAtOrOuter(ref, a->offset, s);
  if (!Defined(refHeight)) return false;
  const SfCode aCode = iSfSectPtGetCode(a);
  const float aOffset = a->offset;
  SfSectionPoint* p0 = pSfSectLineAddPtValuesAtSide(line, s, aOffset, static_cast<float>(refHeight - b.depth), aCode);
  if (!p0) return false;
  const double h0 = p0->height;
  const double slope = std::fabs(b.left);
  double w = b.width;
  if (!Defined(w)) {
    w = kOneSidedWidth;
    pSfSectLineAddPtValuesAtSide(line, s, static_cast<float>(aOffset + out * kOneSidedWidth),
                                 static_cast<float>(h0 + slope * kOneSidedWidth), iSfCodeMake2Side(5, 8, s));
  }
  pSfSectLineAddPtValuesAtSide(line, o, static_cast<float>(aOffset - out * w), static_cast<float>(h0 - slope * w),
                               iSfCodeMake2Side(5, 8, o));
  KeepDepth(line, ref, b.depth);
  const float anchorHeight = p0->height;
  iSfXsTieGradingEnd(db, regions, section, line, SideEnd(line, s), s, s == 2 ? &b.code3 : &b.code2, w, toRegion);
  iSfXsTieGradingEnd(db, regions, section, line, SideEnd(line, o), o, o == 2 ? &b.code3 : &b.code2, w, toRegion);
  DropAnchorOutsideCodes(line, b, aOffset, aCode, anchorHeight);
  pSfSectLineAddCenterPt(line);
  return true;
}

// Line 2 from the deep-rock blast at the section's chainage.
int BuildBlastLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, bool toRegion) {
  SfDesign* design = pSfDbGetDesign(db);
  const SfDeepRockBlasts* blasts = pSfDesignGetDeepRockBlasts(design);
  const SfDeepRockBlast* entry = blasts ? pSfDeepRockBlastFindAt(blasts, section->chainage) : nullptr;
  const SfSectionLine* line0 = Theo(db, section, 0);
  if (!entry || !line0) return 0;
  Blast b;
  double range[2] = {0.0, 0.0};
  vSfDeepRockBlastGetSkewed(entry, range, &b.depth, &b.width, &b.left, &b.right, &b.type, &b.code1, &b.code2,
                            &b.code3, &b.surface);
  const SfSectionLine* ref = Theo(db, section, b.surface);
  const SfSectionLine* line1 = Theo(db, section, 1);
  if (!ref || !line1 || b.type == 0) return 0;
  if ((b.type == 2 || b.type == 3) && !Defined(b.left)) return 0;
  // Without a depth there is no bottom to lay out.
  if (!Defined(b.depth)) return 0;
  double leftSlope = b.left, rightSlope = b.right;
  if (b.type == 1 || b.type == 4) {
    if ((b.type == 1 || !Defined(b.left) || !Defined(b.right)) &&
        !boSfXsBlastBottomSlopes(db, section, b.type, b.left, b.right, &rightSlope, &leftSlope))
      return 0;
  } else if (b.type != 2 && b.type != 3) {
    return 0;
  }
  SfSectionLine* line = FreshLine(db, section, 2);
  if (!line) return 0;
  SfCalcSectLinePtr regionLine(SfXsBuildRegionLine(regions, kRegionRock));
  const bool laid = b.type == 2 || b.type == 3
                        ? OneSidedBottom(db, regions, section, line, line0, ref, b, toRegion)
                        : SymmetricBottom(db, regions, section, line, line0, ref, b, leftSlope, rightSlope, toRegion);
  if (!laid) {
    vSfSectRemoveLine(section, line);
    return 0;
  }
  SfSectionLine* kept = pSfXsClipGradingLine(section, line, toRegion, line1,
                                             pSfXsBuildFindRegionPolygon(regions, kRegionRock), regionLine.get());
  if (kept) {
    // A tie whose new end point comes to rest on the blast bottom's end (the end lies at the tie
    // point's offset and the move onto the corridor above line 1 carries the new point down onto it)
    // leaves a doubled point: the line's end keeps the tie point's code 5.99 on both sides, as it does
    // where the two points lie apart (deleting the first point of every pair would keep the bottom's
    // 5.08 on side 1 but the tie's 5.99 on side 2).
    vSfXsBuildRemoveDupPtsKeepOuter(kept);
    if (iSfSectLineCountPts(kept) > 1) pSfSectLineAddCenterPt(kept);
    if (iSfSectLineCountPts(kept) > 1) {
      vSfXsClearUndefCodes(kept);
      vSfSectLineOrderCodes(kept);
    } else {
      vSfSectRemoveLine(section, kept);
    }
  }
  return 1;
}

}  // namespace

// ---- KORVA special-grading line ----

int iSfXsBuildKorvaGradingLayer(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber) {
  SfDesign* design = db ? pSfDbGetDesign(db) : nullptr;
  const SfKorvaGradings* korva = design ? pSfDesignGetKorvaGradings(design) : nullptr;
  if (!korva || !section || layerNumber == 0 || layerNumber == 1) return 0;
  const SfKorvaGrading* record = pSfKorvaGradingFind(korva, lSfLayerIdMake(1, layerNumber));
  if (!record || !boSfKorvaGradingCoversAt(record, section->chainage, 0)) return 0;
  const SfAlignLineSet* alignLines = pSfDbGetAlignLines(db);
  const SfSectionLine* bottom = pSfXsBuildPavementBottomLine(db, section);
  const SfSectionLine* line1 = Theo(db, section, 1);
  const SfSectionLine* line0 = Theo(db, section, 0);
  const SfSectionPoint* centre = line0 ? pSfSectLineGetFirstPtOnSide(line0, 2) : nullptr;
  if (!DefinedPt(centre)) return 0;
  double h = centre->height;
  SfSectionLine* line = FreshLine(db, section, layerNumber);
  if (!line) return 0;
  const bool toRegion = Bit(design, kBuildTrimToRegion);

  if (Bit(design, kBuildMinThickness)) {
    // The line is lowered until line 0 lies the first elevation above it within the record's codes.
    const std::string left = sSfCodeToTextOr0(iSfKorvaGradingGetMinThickLeftDef(record));
    const std::string right = sSfCodeToTextOr0(iSfKorvaGradingGetMinThickRightDef(record));
    const std::string ranges = "(" + left + ":" + right + ")";
    for (int trial = 0; trial < kMaxTrials; ++trial) {
      double t = kUndef;
      vSfXsBuildKorvaGradingLine(db, alignLines, section, regions, record, line, h, nullptr, line0, true, bottom, &t,
                                 nullptr, nullptr, nullptr, nullptr, false);
      if (!Defined(t)) break;
      const double d = dSfSectLinesMinHeightDiff(line, nullptr, line0, ranges.c_str());
      if (!Defined(d) || t - d < 0.0) break;
      h -= t - d;
      if (std::fabs(t - d) <= kTrialTol) break;
    }
  }

  vSfXsBuildKorvaGradingLine(db, alignLines, section, regions, record, line, h, nullptr, line0, false, bottom, nullptr,
                             nullptr, nullptr, nullptr, nullptr, false);
  vSfXsBuildRemoveDupPts(line, 0);
  if (iSfSectLineCountPts(line) > 1) {
    for (int side : {1, 2}) {
      SfSectionPoint* end = SideEnd(line, side);
      if (OnLine(line0, end) || OnLine(line1, end)) continue;
      SfCode limit = kSfUndefined;
      iSfXsTieGradingEnd(db, regions, section, line, end, side, &limit, kOpenWidth, toRegion);
    }
  }
  SfCalcSectLinePtr regionLine(SfXsBuildRegionLine(regions, kRegionRock));
  SfSectionLine* kept = pSfXsClipGradingLine(section, line, toRegion, line1,
                                             pSfXsBuildFindRegionPolygon(regions, kRegionRock), regionLine.get());
  if (!kept) return 0;
  pSfSectLineAddCenterPt(kept);
  if (iSfSectLineCountPts(kept) < 2) {
    vSfSectRemoveLine(section, kept);
    return 0;
  }
  vSfSectLineOrderCodes(kept);
  return 1;
}

// ---- the stage ----

int iSfXsBuildKorvaGradings(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption,
                            int rightOption) {
  if (!db || !section) return 0;
  const SfLayerId id2 = TheoId(db, 2);
  if (SfSectionLine* old = pSfSectFindLine(section, id2)) vSfSectRemoveLine(section, old);
  SfDesign* design = pSfDbGetDesign(db);
  if (!design) return 0;
  const bool toRegion = Bit(design, kBuildTrimToRegion);
  if (pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), id2)) {
    if (const int built = SfCalcStageTable().surfaces(db, section, regions, id2, leftOption, rightOption, 1))
      return built;
  }
  if (!Bit(design, kBuildLine2)) return 0;
  if (const int built = iSfXsBuildKorvaGradingLayer(db, section, regions, 2)) return built;
  return BuildBlastLine(db, section, regions, toRegion);
}
