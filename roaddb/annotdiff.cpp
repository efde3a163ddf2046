// Height-difference annotation: the marks of one section and their passes.
#include "roaddb/annotdiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/linestation.h"
#include "roaddb/alignlines.h"
#include "roaddb/annottype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kOnEnd = 0.001;  // a flagged crossing counts within this of an element's ends

int32_t elmCode(const GrLine* line, const GrElm* e) {
  const void* data = LiElmGetData(line, e);
  int32_t code = 0;
  // The code is copied bytewise because the element data is an untyped pointer that need not be
  // aligned for an int32_t; an element without data counts as code 0.
  if (data) std::memcpy(&code, data, sizeof code);
  return code;
}

bool codeMatches(const char* codes, int32_t code) {
  return !codes || !*codes || boSfCodeInRangeList(codes, code);
}

double dist2d(const GeoPoint2d& a, const GeoPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Placeholder at a station.
SfAnnotDiffMark placeholder(double station) { return SfAnnotDiffMark{{0, 0}, {0, 0}, station, 0.0, 0.0, 0}; }

// Section lines and host lines made by one computation, freed together; a host line serving twice
// is freed once.
struct Owned {
  SfSectionLine* baseSection = nullptr;
  GrLine* lines[3] = {nullptr, nullptr, nullptr};
  ~Owned() {
    if (baseSection) vSfSectLineFree(baseSection);
    for (int i = 0; i < 3; ++i) {
      bool seen = false;
      for (int j = 0; j < i; ++j) seen = seen || lines[j] == lines[i];
      if (lines[i] && !seen) vLiLineDelete(lines[i]);
    }
  }
};

}  // namespace

SfAnnotDiffMark SfAnnotDiffMakeMark(const GeoPoint2d& first, const GeoPoint2d& second, double station,
                                    double difference, double direction) {
  // The struct holds second before first, so the arguments change places in this list.
  return SfAnnotDiffMark{second, first, station, difference, direction, 1};
}

bool boSfAnnotDiffMarkBefore(const SfAnnotDiffMark& a, const SfAnnotDiffMark& b) { return a.station < b.station; }

void vSfAnnotDiffMarksInsert(SfAnnotDiffMarks& marks, const SfAnnotDiffMark& mark) {
  marks.insert(std::upper_bound(marks.begin(), marks.end(), mark, boSfAnnotDiffMarkBefore), mark);
}

double dSfAnnotDiffLimit(const SfAnnotType* type) {
  const double max = dSfAnnotTypeGetDiffMax(type);
  // With a limit of 0 no mark could pass, because boSfAnnotDiffAddMark wants both distances
  // strictly below it.
  if (boGeoEqual(max, 0.0) || (iSfAnnotTypeGetDiffFlags(type) & kSfDiffHorizontalBase)) return kSfDiffDefaultMax;
  return max;
}

GrElm* pSfAnnotDiffBasePoint(const GrLine* line, double station, int noHalfTurn, GeoPoint2d* point,
                             double* direction) {
  GeoPoint3d p;
  double dir = 0.0, halfTurn = 0.0;
  GrElm* e = GoLinePointAt(line, station, &p, &dir, &halfTurn);
  if (!e) return nullptr;
  if (!noHalfTurn && halfTurn != 0.0) dir += halfTurn;
  if (point) *point = {p.x, p.y};
  if (direction) *direction = dir;
  return e;
}

double dSfAnnotDiffNormalDist(const GrLine* line, const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& p,
                              double maxAbs, GeoPoint2d* crossing) {
  // Twice the limit stands for no crossing, as the caller's test against m then fails: 2000
  // against 1000, say.
  double best = 2.0 * maxAbs;
  bool found = false;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d x[2];
    int flag[2] = {0, 0};
    const int n = iLiElmIntersectLine(line, e, a, b, &x[0], &x[1], &flag[0], &flag[1]);
    GeoPoint2d s, t;
    vLiElmGetP2d(line, e, &s);
    vLiElmGetEndP2d(line, e, &t);
    for (int k = 0; k < n && k < 2; ++k) {
      if (flag[k] != 0 && dist2d(x[k], s) > kOnEnd && dist2d(x[k], t) > kOnEnd) continue;
      const double d = dist2d(p, x[k]);
      if (!found || d < std::fabs(best)) {
        found = true;
        // A crossing on the a side counts as negative: with a at height -1000, b at 1000 and p at
        // 0, a crossing at -3 is 997 from a and 1003 from b, giving -3.
        best = dist2d(x[k], a) < dist2d(x[k], b) ? -d : d;
        if (crossing) *crossing = x[k];
      }
    }
  }
  return best;
}

bool boSfAnnotDiffAddMark(SfAnnotDiffMarks& marks, const GrLine* first, const GrLine* second, const GrLine* base,
                          double s, double m, int noHalfTurn, int removeNeg, double minHeight) {
  GeoPoint2d p;
  double dir;
  if (!pSfAnnotDiffBasePoint(base, s, noHalfTurn, &p, &dir)) return false;
  const double nx = std::cos(dir + kGeoHalfPi), ny = std::sin(dir + kGeoHalfPi);
  // a lies to the right of the base direction and b to the left, so on a base running towards
  // growing x, up is positive. With the base at height 100, the first line at 103 and the second
  // at 101, d1 is 3, d2 is 1 and the difference 2.
  const GeoPoint2d a{p.x - m * nx, p.y - m * ny}, b{p.x + m * nx, p.y + m * ny};
  GeoPoint2d x1 = p, x2 = p;
  // A line that is the base itself is recognised by its pointer and gets distance 0 at p, so it is
  // not intersected with its own normal.
  const double d1 = first == base ? 0.0 : dSfAnnotDiffNormalDist(first, a, b, p, m, &x1);
  const double d2 = second == base ? 0.0 : dSfAnnotDiffNormalDist(second, a, b, p, m, &x2);
  const double diff = d1 - d2;
  // Both distances are tested as negations, so a NaN is rejected too, and the 2 * m that means no
  // crossing falls out here.
  if (!(std::fabs(d1) < m) || !(std::fabs(d2) < m) || x1.y < minHeight || x2.y < minHeight) return false;
  if (removeNeg && diff < 0.0) return false;
  vSfAnnotDiffMarksInsert(marks, SfAnnotDiffMakeMark(x1, x2, s, diff, dir));
  return true;
}

void vSfAnnotDiffMarksAtVertices(SfAnnotDiffMarks& marks, const GrLine* layerLine, const GrLine* first,
                                 const GrLine* second, const GrLine* base, double m, int noHalfTurn,
                                 int removeNeg, double minHeight) {
  for (const GrElm* e = LiElmGetFirst(layerLine); e; e = LiElmGetNext(e)) {
    GeoPoint2d p;
    vLiElmGetP2d(layerLine, e, &p);
    double station;
    // A vertex that cannot be placed or marked is simply left out; only run ends and gap filling
    // leave placeholders.
    if (GoLineFindStationOrVertex(base, p, m, nullptr, &station)) {
      boSfAnnotDiffAddMark(marks, first, second, base, station, m, noHalfTurn, removeNeg, minHeight);
    }
  }
}

GrLine* SfAnnotDiffRunEndsLine(const SfSectionLine* line) {
  SfSectionLine* ends = SfSectLineCreate();
  if (!ends) return nullptr;
  vSfSectLineCopyRunEnds(ends, line);
  GrLine* host = SfSectLineMakeLiLine(ends);
  vSfSectLineFree(ends);
  return host;
}

void vSfAnnotDiffMarksAtRunEnds(SfAnnotDiffMarks& marks, const SfSectionLine* line, const char* codes,
                                const GrLine* first, const GrLine* second, const GrLine* base, double m,
                                int noHalfTurn, int removeNeg, double minHeight) {
  GrLine* ends = SfAnnotDiffRunEndsLine(line);
  if (!ends) return;
  const SfSectionPoint* p0 = pSfSectLineGetFirstPt(line);
  const SfSectionPoint* p1 = pSfSectLineGetLastPt(line);
  const bool closed = p0 && p1 && p0 != p1 && boSfSectPtEqual(p0, p1, 0.0);
  for (const GrElm* e = LiElmGetFirst(ends); e; e = LiElmGetNext(e)) {
    if (!codeMatches(codes, elmCode(ends, e))) continue;
    GeoPoint2d p;
    vLiElmGetP2d(ends, e, &p);
    double station;
    if (!GoLineFindStationOrVertex(base, p, m, nullptr, &station)) continue;
    if (!boSfAnnotDiffAddMark(marks, first, second, base, station, m, noHalfTurn, removeNeg, minHeight)) {
      // On a closed line the last point coincides with the first, so its search can land on
      // station 0 as well; the placeholder then moves to the far end of the base, so that the
      // stretch between has two ends to fill.
      if (closed && station == 0.0 && !LiElmGetNext(e)) station = dLiLineLength(base);
      vSfAnnotDiffMarksInsert(marks, placeholder(station));
    }
  }
  vLiLineDelete(ends);
}

void vSfAnnotDiffMarksThin(SfAnnotDiffMarks& marks, double d, int keepSmaller) {
  // Pass 1: in-between marks whose neighbours lie close together.
  for (size_t i = 1; i + 1 < marks.size();) {
    const SfAnnotDiffMark &prev = marks[i - 1], &cur = marks[i], &next = marks[i + 1];
    // The product tells a steady run from a peak. With d of 5 and stations 0, 4 and 8, differences
    // 1, 2, 3 drop the middle mark, while 1, 3, 2 keep it because the product is -2.
    if (next.station - prev.station < 2 * d &&
        (cur.difference - prev.difference) * (next.difference - cur.difference) >= 0.0) {
      // After an erase i stays, so the next mark is judged against the same predecessor; the
      // references are bound anew on each turn because erase invalidates them.
      marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Pass 2: of two close marks one goes; the first mark stays, so then the later one goes.
  for (size_t i = 1; i + 1 < marks.size();) {
    const SfAnnotDiffMark &prev = marks[i - 1], &cur = marks[i];
    if (cur.station - prev.station < d) {
      const bool removeSelf = keepSmaller ? cur.difference >= prev.difference : prev.difference >= cur.difference;
      // With differences 2 then 3 and keepSmaller 0 the earlier mark goes, unless it is the first
      // of all, when the later one goes instead. Equal differences drop the later one.
      const size_t gone = removeSelf || i - 1 == 0 ? i : i - 1;
      marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(gone));
    } else {
      ++i;
    }
  }
}

void vSfAnnotDiffMarksFilter(SfAnnotDiffMarks& marks, const SfAnnotType* type) {
  const double m = dSfAnnotDiffLimit(type);
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [m](const SfAnnotDiffMark& k) { return !k.valid || !(std::fabs(k.difference) <= m); }),
              marks.end());
}

void vSfAnnotDiffMarksCompute(SfAnnotDiffMarks& marks, const SfDb* db, const SfSection* section,
                              const SfAnnotType* type, double minDistance) {
  if (!section || !type) return;
  const SfSectionLine* layerLine = pSfSectFindLine(section, lSfMassTypeResolveLayerId(db, lSfAnnotTypeGetLayer(type)));
  const SfSectionLine* diffLine = pSfSectFindLine(section, lSfMassTypeResolveLayerId(db, lSfAnnotTypeGetDiffLayer(type)));
  const SfSectionLine* diff2Line =
      pSfSectFindLine(section, lSfMassTypeResolveLayerId(db, lSfAnnotTypeGetDiff2Layer(type)));
  if (!layerLine || !diffLine || !diff2Line) return;

  // Declared before anything is made, so each return below frees what exists by then.
  Owned owned;
  const char* codes = sSfAnnotTypeGetSurfaceCodes(type);
  const bool byCodes = codes && *codes;
  if (byCodes) {
    owned.baseSection = pSfSectLineCopyByCodeRanges(layerLine, codes);
  } else if ((owned.baseSection = SfSectLineCreate())) {
    vSfSectLineCopy(owned.baseSection, layerLine);
  }
  if (!owned.baseSection || iSfSectLineCountPts(owned.baseSection) == 0) return;

  GrLine* first = owned.lines[0] = SfSectLineMakeLiLine(diffLine);
  GrLine* second = owned.lines[1] = SfSectLineMakeLiLine(diff2Line);
  if (!first || !second) return;
  const int flags = iSfAnnotTypeGetDiffFlags(type);
  GrLine* base = nullptr;
  if (flags & kSfDiffHorizontalBase) {
    GeoBox2d a, b;
    vLiLineGetExtent(first, &a);
    vLiLineGetExtent(second, &b);
    // With a level base under both lines the normals stand upright, so the difference becomes a
    // plain height difference; the base spans both lines in x.
    const double minY = std::min(a.minY, b.minY);
    if ((base = LiLineCreate(0, 8, 0))) {
      LiLineAddP2d(base, nullptr, {std::min(a.minX, b.minX), minY});
      LiLineAddP2d(base, nullptr, {std::max(a.maxX, b.maxX), minY});
    }
  } else if (layerLine == diff2Line) {
    // Sharing the pointer is what lets boSfAnnotDiffAddMark see that second is the base and give
    // it distance 0.
    base = second;
  } else {
    base = SfSectLineMakeLiLine(owned.baseSection);
  }
  owned.lines[2] = base;
  if (!base) return;

  const double m = dSfAnnotDiffLimit(type);
  const int noHalfTurn = flags & kSfDiffNoHalfTurn;
  const int removeNeg = iSfAnnotTypeGetRemoveNegValues(type);
  // The limit is relative to the alignment: a setting of -2 at an alignment height of 105 drops
  // crossings below 103.
  const double minHeight = dSfAnnotTypeGetRemoveHeightRelCl(type) +
                           dSfSectGetAlignmentHeight(section, pSfDbGetCentreLine(db), pSfDbGetCentreVerLine(db));

  // Marks gather in a list of their own, so thinning and filtering cannot touch what the caller's
  // list already holds.
  SfAnnotDiffMarks out;
  vSfAnnotDiffMarksAtRunEnds(out, owned.baseSection, codes, first, second, base, m, noHalfTurn, removeNeg, minHeight);
  vSfAnnotDiffMarksAtRunEnds(out, diffLine, nullptr, first, second, base, m, noHalfTurn, removeNeg, minHeight);
  if (diff2Line != layerLine) {
    vSfAnnotDiffMarksAtRunEnds(out, diff2Line, nullptr, first, second, base, m, noHalfTurn, removeNeg, minHeight);
  }
  if (flags & kSfDiffAtLayerVertices) {
    vSfAnnotDiffMarksAtVertices(out, first, first, second, base, m, noHalfTurn, removeNeg, minHeight);
    if (layerLine != diff2Line) {
      vSfAnnotDiffMarksAtVertices(out, second, first, second, base, m, noHalfTurn, removeNeg, minHeight);
    }
  }
  if (flags & kSfDiffAtCodedVertices) {
    double station = 0.0;
    for (const GrElm* e = LiElmGetFirst(base); e; e = LiElmGetNext(e)) {
      if (codeMatches(codes, elmCode(base, e))) {
        boSfAnnotDiffAddMark(out, first, second, base, station, m, noHalfTurn, removeNeg, minHeight);
      }
      // The length is added for unmatched elements too, since station must stay the distance from
      // the start of base.
      station += dLiElmLength(base, e);
    }
  }
  const double approx = dSfAnnotTypeGetDiffApproxDist(type);
  if (flags & kSfDiffThin) {
    vSfAnnotDiffMarksThin(out, std::max(approx / 2, minDistance), flags & kSfDiffThinKeepSmaller);
  }
  if (approx > 0.0 && out.size() > 1) {
    const double span = out.back().station - out.front().station;
    const double step = std::max({approx, kSfDiffMinApproxDist, span / kSfDiffMaxGapMarks});
    for (size_t i = 0; i + 1 < out.size();) {
      const double a = out[i].station, b = out[i + 1].station;
      if (b - a > step) {
        // With a step of 10 and marks at 0 and 35, halving at 17.5 and then at 8.75 leaves gaps of
        // 8.75; i moves on only when the gap after it fits.
        const double mid = (a + b) / 2;
        if (!boSfAnnotDiffAddMark(out, first, second, base, mid, m, noHalfTurn, removeNeg, minHeight)) {
          // The placeholder is what ends the loop where no mark fits: without it the same gap
          // would be found and halved again for ever.
          vSfAnnotDiffMarksInsert(out, placeholder(mid));
        }
      } else {
        ++i;
      }
    }
  }
  // This has to wait until the gaps are filled, since placeholders hold their stations up to then.
  vSfAnnotDiffMarksFilter(out, type);
  marks.insert(marks.end(), out.begin(), out.end());
}
