// Section lines carried out to the tunnel profile, and the crossing report.
#include "calc/tunnelreport.h"

#include <cmath>
#include <memory>

#include "calc/profilecross.h"
#include "foundation/intersect.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kTunnelProfileNo = 30;
constexpr double kReach = 10.0;        // length of the search segment and of the sloped end
constexpr double kCrossTol = 0.001;    // horizontal search against the profile
constexpr double kClipTol = 0.005;     // clip of the sloped end at the profile
constexpr const char* kNoCrossing = "Feil: Ingen skj\xE6ring";  // Windows-1252

struct SectLineDeleter {
  void operator()(SfSectionLine* l) const { vSfSectLineFree(l); }
};
using SectLine = std::unique_ptr<SfSectionLine, SectLineDeleter>;

SectLine CopyOf(const SfSectionLine* line) {
  SectLine copy(SfSectLineCreate());
  if (copy && line) vSfSectLineCopy(copy.get(), line);
  return copy;
}

bool Defined(double v) { return v > kSfDefinedAbove; }

void WriteRow(FILE* report, const char* name, const SfSection* section, int side, double level, const char* error,
              double slope) {
  if (!report || !name || !*name) return;
  const char* label = side == 1 ? "V" : "H";
  if (error) {
    std::fprintf(report, "%12.3lf  %4.4s  %4.4s  %12.3lf  %-15.15s\n", section->chainage, label, name, level, error);
  } else {
    std::fprintf(report, "%12.3lf  %4.4s  %4.4s  %12.3lf  %15.3lf\n", section->chainage, label, name, level, slope);
  }
}

}  // namespace

int iSfXsBuildSegCrossLineEnd(const GeoPoint2d* a, const GeoPoint2d* b, const SfSectionLine* line, int side,
                              GeoPoint2d* out) {
  if (!a || !b || !line || boSfSectLineIsClosed(line)) return 0;
  double radius = 0.0;
  GeoPoint2d centre{};
  if (boSfXsBuildEndArc(line, side, &radius, &centre)) {
    GeoPoint2d x;
    if (!boSfXsBuildSegCrossHalfCircle(a, b, side, &centre, std::fabs(radius), &x)) return 0;
    if (out) *out = x;
    return 1;
  }
  GeoPoint2d ea, eb;
  if (!boSfXsBuildEndSegment(line, side, &ea, &eb)) return 0;
  GeoPoint2d x;
  if (iGeoSegmentsIntersect(a, b, &ea, &eb, &x) != 1) return 0;
  if (out) *out = x;
  return 1;
}

double dSfXsBuildLineToTunnelProfile(SfSection* section, const SfDb* db, const SfXsSideLineRec& rec, double level,
                                     FILE* report, const char* name) {
  if (!section || !db) return kSfUndefinedD;
  const int theo = iSfDbGetCalcTheo(db);
  const SfSectionLine* t = pSfSectFindLineKindNumber(section, theo, kTunnelProfileNo);
  SfSectionLine* bLine = pSfSectFindLineKindNumber(section, theo, rec.lineNo);
  const SfLayerId refId = lSfLayerIdMake(theo, rec.refLineNo);
  const bool useRef = boSfLayerIdIsValid(&refId);
  SfSectionLine* cLine = useRef ? pSfSectFindLine(section, refId) : nullptr;
  // B needs a point besides the one that gives up its code.
  if (!t || !bLine || iSfSectLineCountPts(bLine) < 2) return kSfUndefinedD;
  if (useRef && (!cLine || !pSfSectLineGetFirstPt(cLine))) return kSfUndefinedD;

  SectLine b = CopyOf(bLine);
  SectLine c = useRef ? CopyOf(cLine) : nullptr;
  if (!b || (useRef && !c)) return kSfUndefinedD;

  SfSectionPoint* last = pSfSectLineGetLastPt(b.get());
  const SfCode endCode = iSfSectPtGetCode(last);
  vSfSectLineDeletePt(b.get(), last);

  SfSectionPoint* p = pSfSectLineGetFirstPt(b.get());
  if (Defined(rec.upDist) && !c) {
    p = pSfSectLineInsertPtValues(b.get(), nullptr, p->offset, static_cast<float>(p->height + rec.upDist),
                                  iSfSectPtGetCode(p) + 1);
  } else if (Defined(rec.upDist)) {
    const SfSectionPoint* c0 = pSfSectLineGetFirstPt(c.get());
    const double co = c0->offset, ch = c0->height;
    for (SfSectionPoint* q = pSfSectPtGetNext(c0); q; q = pSfSectPtGetNext(q)) {
      if (boGeoEqual(q->offset, co)) continue;
      const bool up = q->height >= ch || !Defined(rec.downDist);
      q->offset = static_cast<float>(co);
      q->height = static_cast<float>(up ? ch + rec.upDist : ch - rec.downDist);
    }
    p->offset = static_cast<float>(co);
    p->height = static_cast<float>(ch + rec.upDist);
  }
  if (!p || !Defined(p->height)) return kSfUndefinedD;
  const double outerX = rec.side == 1 ? p->offset - kReach : p->offset + kReach;

  double result = kSfUndefinedD;
  if (Defined(level)) {
    const double v = dSfSectUntiltHeight(section, level);
    const GeoPoint2d from{p->offset, v}, to{outerX, v};
    GeoPoint2d x;
    const bool met = boSfXsBuildXYSegCrossLine(&from, &to, t, &x, rec.side == 1 ? 0 : 1, kCrossTol) ||
                     iSfXsBuildSegCrossLineEnd(&from, &to, t, rec.side, &x);
    if (!met) {
      WriteRow(report, name, section, rec.side, level, kNoCrossing, 0.0);
      return kSfUndefinedD;
    }
    pSfSectLineInsertPtValues(b.get(), nullptr, static_cast<float>(x.x), static_cast<float>(x.y), endCode);
    // The slope of the line from its start: B's first point, or the point above it that was added.
    WriteRow(report, name, section, rec.side, level, nullptr, dSfSectPtSlopeAbs(b.get(), p, 1));
    result = level;
  } else {
    pSfSectLineInsertPtValues(b.get(), nullptr, static_cast<float>(outerX),
                              static_cast<float>(p->height + kReach * rec.slope), endCode);
    // The clip walks a line from left to right: B, which runs from its start outward, is turned for
    // it when it runs leftward and turned back afterwards, so the part from the start is kept.
    const bool leftward = pSfSectLineGetFirstPt(b.get())->offset > pSfSectLineGetLastPt(b.get())->offset;
    if (leftward) vSfSectLineReverse(b.get());
    const bool clipped = boSfXsBuildClipAtLine(b.get(), t, 0, kClipTol, kSfUndefined);
    if (leftward) vSfSectLineReverse(b.get());
    if (!clipped) return kSfUndefinedD;
    // The outer end after the clip: the appended point moved onto the profile, or, when the clip
    // removed that point itself, the end the clip left.
    const SfSectionPoint* end = pSfSectLineGetLastPt(b.get());
    if (!end || !Defined(end->height)) return kSfUndefinedD;
    GeoPoint3d at;
    vSfSectOffsetToPlan3d(section, end->offset, end->height, &at);
    result = at.z;
  }
  vSfSectLineCopyKeepId(bLine, b.get());
  if (c) vSfSectLineCopyKeepId(cLine, c.get());
  return result;
}
