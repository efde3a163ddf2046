// Sections in plan and in 3D, section heights, and section lines as host lines.
#include "roaddb/sectionplan.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/sectlinefromhost.h"
#include "calc/surfprofile.h"
#include "design/design.h"
#include "design/roadparams.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "foundation/interpolate.h"
#include "foundation/linewalk.h"
#include "foundation/linereshape.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sectionclip.h"

namespace {

// Undefined heights are -99999.0, so a limit one above it also catches values that have picked up
// a little rounding. NaN fails the comparison and counts as undefined too.
bool Defined(double v) { return v > -99998.0; }
bool Tilted(const SfSection* s) { return (s->flags & kSfSectTilted) != 0; }

// Writes a point's code (sign-extended) and flag bits into an element's two data words.
void SetElmCodeFlags(GrLine* host, GrElm* e, int32_t code, int32_t flags) {
  void* data = LiElmGetData(host, e);
  if (!data) return;
  std::memcpy(data, &code, sizeof code);
  std::memcpy(static_cast<char*>(data) + 4, &flags, sizeof flags);
}

}  // namespace

// ---- Plan and 3D points ----

void vSfSectGetPlanPoint(const SfSection* section, double offset, GeoPoint2d* p2d) {
  double a = section->direction + section->skew;
  p2d->x = section->centre.x + offset * std::cos(a);
  p2d->y = section->centre.y + offset * std::sin(a);
}

void vSfSectUpdatePlanEnds(SfSection* section) {
  vSfSectGetPlanPoint(section, -static_cast<double>(section->leftWidth), &section->leftEnd);
  vSfSectGetPlanPoint(section, section->rightWidth, &section->rightEnd);
}

// Gives the height on the vertical through the plan point, hence the division by the cosine. With
// slope 0.75 the cosine is 0.8, and a height of 4 over a tilt height of 100 becomes 4 / 0.8 + 100
// = 105. vSfSectOffsetToPlan3d gives 0.8 * 4 + 100 = 103.2 instead, because it also moves the
// point 2.4 back along the alignment; the two results are not interchangeable.
double dSfSectTiltHeight(const SfSection* section, double h) {
  if (!Tilted(section) || !Defined(h)) return h;
  return h / std::cos(std::atan(section->tiltSlope)) + section->tiltHeight;
}

double dSfSectUntiltHeight(const SfSection* section, double h) {
  if (!Tilted(section) || !Defined(h)) return h;
  return std::cos(std::atan(section->tiltSlope)) * (h - section->tiltHeight);
}

void vSfSectOffsetToPlan3d(const SfSection* section, double offset, double height, GeoPoint3d* p3d) {
  GeoPoint2d p;
  vSfSectGetPlanPoint(section, offset, &p);
  p3d->x = p.x;
  p3d->y = p.y;
  p3d->z = height;
  if (Tilted(section) && Defined(height)) {
    double t = std::atan(section->tiltSlope);
    // The section direction plus pi/2 is the alignment's own plan angle again. The skew is not
    // part of it, so the shift runs along the alignment even when the section is skewed.
    vGeoMovePolar(&p3d->x, &p3d->y, -height * std::sin(t), section->direction + kGeoPi / 2.0);
    p3d->z = std::cos(t) * height + section->tiltHeight;
  }
}

void vSfSectPtToPlan3d(const SfSection* section, const SfSectionPoint* point, GeoPoint3d* p3d) {
  vSfSectOffsetToPlan3d(section, point->offset, point->height, p3d);
}

// ---- Placement ----

bool boSfSectPlaceOnLine(SfSection* section, const GrLine* alignLine, const SfSectParams* sectParams) {
  double c = section->chainage;
  GeoPoint2d p;
  double dir = 0.0;
  // A line from chainage 100 with length 250 ends at 350: a section at 400 is placed at 350 and
  // one at 50 at 100, while the chainage field itself stays as it was. A chainage within the range
  // that still gives no point is a failure. Position and angle go into locals, so each return of
  // false comes before the section is touched.
  if (!boSfAlignLineGetPointAtChain(alignLine, c, &p, &dir)) {
    double s = dSfAlignLineGetStartChain(alignLine);
    double e = s + dLiLineLength(alignLine);
    double at = c < s ? s : e;
    if (c >= s && c <= e) return false;
    if (!boSfAlignLineGetPointAtChain(alignLine, at, &p, &dir)) return false;
  }
  if (sectParams) {
    section->leftWidth = static_cast<float>(sectParams->distLeft);
    section->rightWidth = static_cast<float>(sectParams->distRight);
    section->lClipDist = section->leftWidth + 1000.0f;
    section->rClipDist = section->rightWidth + 1000.0f;
  }
  section->centre = p;
  section->direction = dir - kGeoPi / 2.0;
  // Must follow the new widths, centre and direction, since both end points are computed from
  // them.
  vSfSectUpdatePlanEnds(section);
  if (Tilted(section))
    section->tiltHeight =
        dSfVerLineHeightGradeOrLine(pSfAlignLineGetVerLine(alignLine), alignLine, c, &section->tiltSlope);
  return true;
}

void vSfSectsPlaceOnLine(SfSectionSet* set, const GrLine* alignLine, const SfSectParams* sectParams) {
  if (!set || !alignLine) return;
  // A section that cannot be placed keeps its old position and the loop goes on. Null parameters
  // leave the widths and clip distances alone.
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) boSfSectPlaceOnLine(s, alignLine, sectParams);
}

bool boSfSectMakeTilted(SfSection* section, const GrLine* alignLine, const SfSectParams* sectParams) {
  if (!section || (section->flags & (kSfSectTilted | kSfSectLocked))) return false;
  // The flag has to be set before placing, because boSfSectPlaceOnLine fetches tilt height and
  // slope only for a section already marked as tilted.
  section->flags |= kSfSectTilted;
  boSfSectPlaceOnLine(section, alignLine, sectParams);
  if (!pSfSectGetFirstLine(section)) return false;
  // Without a height at the chainage there is nothing to measure from: the lines keep their heights
  // rather than being lifted by the undefined value.
  bool lower = Defined(section->tiltHeight);
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l;) {
    SfSectionLine* next = pSfSectLineGetNext(l);
    if (boSfLayerIdIsPhys(l->id) || iSfLayerIdGetKind(l->id) == 9)
      vSfSectRemoveLine(section, l);
    else if (lower)
      vSfSectLineAddHeight(l, -section->tiltHeight);
    l = next;
  }
  return true;
}

// ---- Heights ----

double dSfSectGetAlignmentHeight(const SfSection* section, const GrLine* alignLine, const SfVerLine* verLine) {
  double h = dSfVerLineHeightOrLine(verLine, alignLine, section->chainage);
  if (Tilted(section) && Defined(h)) h -= section->tiltHeight;
  return h;
}

double dSfSectGetDesignHeight(const SfDb* db, const SfSection* section, const GrLine* alignLine,
                              const SfVerLine* verLine) {
  double h = dSfSectGetAlignmentHeight(section, alignLine, verLine);
  // An undefined height must leave here: lifted by a reference height of 2 it would be -99997 and
  // pass as defined from then on.
  if (!Defined(h)) return h;
  const SfSurfGenList* surfGen = db ? pSfDesignGetSurfGen(pSfDbGetDesign(db)) : nullptr;
  const SfSurfGroup* group = surfGen ? pSfSurfGenFindGroup(surfGen, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0)) : nullptr;
  return group ? h + fSfSurfGroupRefHeightAt(group, section->chainage) : h;
}

double dSfSectPhysHeightAt(const SfDb* db, const SfSection* section, double offset) {
  static constexpr int kGroups[][2] = {{21, 25}, {16, 20}, {11, 15}, {1, 10}};
  int kind = db ? iSfDbGetCalcPhys(db) : 2;
  for (const auto& g : kGroups)
    for (int n = g[0]; n <= g[1]; ++n) {
      const SfSectionLine* l = pSfSectFindLineKindNumber(section, kind, n);
      if (!l) continue;
      double h = dSfSectLineHeightAt(l, static_cast<float>(offset));
      if (Defined(h)) return h;
    }
  return kGeoUndefined;
}

const char* sSfDbSurfaceDescr(const SfDb* db, SfLayerId id, int number) {
  int kind = iSfLayerIdGetKind(id);
  if (kind != 1 && kind != 3) return nullptr;
  const SfSurfGenList* surfGen = pSfDesignGetSurfGen(pSfDbGetDesign(db));
  const SfSurfGroup* group = pSfSurfGenFindGroup(surfGen, lSfLayerIdMake(1, iSfLayerIdGetNumber(id)));
  const SfSurface* surface = group ? pSfSurfGroupFindSurface(group, number) : nullptr;
  return surface ? sSfSurfaceGetDescr(surface) : nullptr;
}

// ---- Crossings in plan ----

float fSfSectLineCrossOffset(const SfSection* section, int side, const GrLine* hostLine) {
  GeoBox2d ext, box;
  vGeoBox2dSetEmpty(&ext);
  vLiLineGetExtent(hostLine, &ext);
  pGeoBox2dInitPoints(&box, &section->leftEnd, &section->rightEnd);
  if (!boGeoBox2dIntersect(&ext, &box, nullptr)) return static_cast<float>(kGeoUndefined);
  double result = kGeoUndefined;
  const struct {
    const GeoPoint2d* end;
    double sign;
  } halves[] = {{&section->leftEnd, -1.0}, {&section->rightEnd, 1.0}};
  // Distances from the centre carry no sign, so each half of the section is intersected by itself
  // and supplies its own. With crossings at -6 and -2 in the left half and 4 in the right, side 1
  // ends with 4 and side 2 with -6.
  for (const auto& half : halves)
    for (const GrElm* e = LiElmGetFirst(hostLine); e; e = LiElmGetNext(e)) {
      GeoPoint2d x[2];
      int flag[2] = {1, 1};
      int n = iLiElmIntersectLine(hostLine, e, section->centre, *half.end, &x[0], &x[1], &flag[0], &flag[1]);
      for (int i = 0; i < n && i < 2; ++i) {
        if (flag[i] != 0) continue;
        double dist = dGeoDistance(&section->centre, &x[i]) * half.sign;
        if (std::fabs(dist) <= 1e-5)
          result = 0.0;
        else if (result == kGeoUndefined || (side == 1 ? dist > result : dist < result))
          result = dist;
      }
    }
  return static_cast<float>(result);
}

float fSfSectSideBoundaryOffset(const SfDb* db, const SfSection* section, int side) {
  constexpr float kNone = static_cast<float>(kSfUndefinedD);
  if (!db || !section) return kNone;
  const SfSideBoundaries* table = pSfDbGetSideBoundaries(db);
  if (!table) return kNone;
  const SfSideBoundaryList* list = side == 1 ? pSfSideBoundariesGetLeft(table) : pSfSideBoundariesGetRight(table);
  int code = kSfUndefined, alignId = kSfUndefined;
  double distance = kSfUndefinedD;
  if (!boSfSideBoundaryValueAt(list, section->chainage, &code, &distance, &alignId)) return kNone;
  double result = kSfUndefinedD;
  // At or below -99998 no alignment line is given, and the boundary comes from distance and code.
  // With a distance of 5.5 and no code the left side gives -5.5 and the right side 5.5.
  if (alignId <= -99998) {
    if (code == kSfUndefined) {
      // A plain distance from the centre line.
      if (!Defined(distance)) return kNone;
      result = side == 1 ? -distance : distance;
    } else {
      // A distance beyond the point of the code on the theoretical line.
      double d = Defined(distance) ? distance : 0.0;
      const SfSectionLine* theo = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
      // The point is searched on the side the code itself names, while the distance is applied on
      // the side asked for. On the left, a point at offset -7 with distance 1.5 gives -8.5.
      const SfSectionPoint* p = theo ? pSfSectLineFindCodeInside(theo, code, iSfCodeGetSide(code)) : nullptr;
      if (!p) return kNone;
      result = side == 1 ? p->offset - d : p->offset + d;
    }
  } else {
    const GrLine* line = pSfAlignFindLineById(pSfDbGetAlignLines(db), alignId);
    if (!line) return kNone;
    result = fSfSectLineCrossOffset(section, side, line);
  }
  return Defined(result) ? static_cast<float>(result) : kNone;
}

// ---- Host lines ----

GrLine* SfSectLineMakeLiLine(const SfSectionLine* line) {
  if (!line) return nullptr;
  GrLine* host = LiLineCreate(0, 8, 0);
  if (!host) return nullptr;
  bool pendingGap = false;
  int count = 0;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) {
      pendingGap = true;
      continue;
    }
    GeoPoint3d at{p->offset, p->height, 0.0};
    GrElm* e;
    // The radius belongs to the segment ending at p but may be stored in the point before it.
    // dSfSectPtSegArc settles that, and gives 0 at the start of the line and after a gap.
    double r = dSfSectPtSegArc(p);
    // A gap counts only once an element exists, so leading gaps vanish. Points A, gap, B, C become
    // a start at A, an invisible move to B and a visible element to C.
    if (pendingGap && count > 0)
      e = LiLineAddPInvisible(host, nullptr, at);
    else if (boGeoEqual(r, 0.0))
      e = LiLineAddP2d(host, nullptr, GeoPoint2d{at.x, at.y});
    else
      e = LiLineAddArc2PTo(host, nullptr, at, r, 0);
    if (e) {
      SetElmCodeFlags(host, e, iSfSectPtGetCode(p), iSfSectPtGetFlags(p));
      ++count;
    }
    pendingGap = false;
  }
  if (count < 2) {
    vLiLineDelete(host);
    return nullptr;
  }
  return host;
}

GrLine* SfSectLineMakeLiLineSplit(const SfSectionLine* line, double tol) {
  GrLine* host = SfSectLineMakeLiLine(line);
  if (host) vGoLineDensify(host, tol);
  return host;
}

void vSfLiLineSetElmFlags2(GrLine* hostLine) {
  const int32_t two = 2;
  for (GrElm* e = LiElmGetFirst(hostLine); e; e = LiElmGetNext(e))
    if (void* data = LiElmGetData(hostLine, e)) std::memcpy(static_cast<char*>(data) + 4, &two, sizeof two);
}

GrLine* pSfSectsCodeToLiLine(const SfSectionSet* set, SfLayerId id, SfCode code) {
  if (!set) return nullptr;
  GrLine* host = LiLineCreate(0, 0, 1);
  if (!host) return nullptr;
  bool started = false, pendingGap = false;
  for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    const SfSectionLine* l = pSfSectFindLine(s, id);
    const SfSectionPoint* p = l ? pSfSectLineFindCode(l, code) : nullptr;
    if (!p) {
      // Sections before the first hit set no gap. With the point missing in sections 1 and 3 of 4,
      // the line starts at section 2 and moves invisibly to section 4.
      if (started) pendingGap = true;
      continue;
    }
    GeoPoint3d at;
    vSfSectPtToPlan3d(s, p, &at);
    if (pendingGap) {
      LiLineAddPInvisible(host, nullptr, at);
      pendingGap = false;
    } else {
      LiLineAddP(host, nullptr, at);
      started = true;
    }
  }
  if (!LiElmGetFirst(host)) {
    vLiLineDelete(host);
    return nullptr;
  }
  return host;
}

void vSfSectLineRotateSlope(SfSectionLine* line, double slope) {
  GrLine* host = SfSectLineMakeLiLine(line);
  if (!host) return;
  if (Defined(slope)) {
    double a = std::atan(slope);
    // Both reference points lie 10 from the origin, so the line turns without being scaled. For
    // slope 0.02 the point (10, 0) goes to about (9.998, 0.2).
    vLiLineRotate(host, GeoPoint2d{0.0, 0.0}, GeoPoint2d{10.0, 0.0}, GeoPoint2d{10.0 * std::cos(a), 10.0 * std::sin(a)});
    vSfXsBuildSectLineFromLine(line, host);
  }
  vLiLineDelete(host);
}

void vSfSectLineParallel(SfSectionLine* line, double dist) {
  GrLine* host = SfSectLineMakeLiLine(line);
  if (!host) return;
  bool closed = boGoLineIsClosed(host);
  // The hit radius is a setting of the host program, not of this line. It is 0.005 only while
  // short elements are removed and is put back at once, so the common-point test further down
  // works with the former value.
  double radius = dViSetCommonPointHitRadius(0.005);
  iLiLineRemoveShortElements(host, 1);
  dViSetCommonPointHitRadius(radius);
  bool ok;
  if (!closed) {
    // The host moves a line to the right for a positive distance, whereas here positive means
    // left; hence the minus sign, also for the polygon.
    ok = boLiLineParallel(host, -dist);
  } else {
    boLiLineCheckAndSetAsPolygon(host, 1);
    ok = boYgPolygonParallel(host, -dist);
    GrElm* first = LiElmGetFirst(host);
    GrElm* last = LiElmGetLast(host);
    if (ok && first && first != last) {
      vLiLineSetAsPolygon(host, 0);
      GeoPoint3d p0, p1;
      vLiElmGetP(host, first, &p0);
      vLiElmGetP(host, last, &p1);
      if (!boViIsCommonPoint(p0, p1)) {
        // The ring is opened again where it started; the closing point takes the codes of the line's end.
        const SfSectionPoint* end = pSfSectLineGetLastPt(line);
        if (GrElm* e = LiLineAddP(host, nullptr, p0))
          SetElmCodeFlags(host, e, iSfSectPtGetCode(end), iSfSectPtGetFlags(end));
      }
    }
  }
  // The section line is rewritten only now, after its last point has been read for the closing
  // codes. When the host reports failure it stays untouched.
  if (ok) vSfXsBuildSectLineFromLine(line, host);
  vLiLineDelete(host);
}

void vSfSectLineCopyToClipboard(const SfSectionLine* line) {
  if (!line) return;
  SfSectionSet* set = SfSectsCreate();
  if (!set) return;
  SfSection* s = pSfSectsAddSection(set, nullptr, kGeoUndefined);
  if (SfSectionLine* copy = s ? pSfSectAddLine(s, nullptr, line->id) : nullptr) {
    vSfSectLineCopy(copy, line);
    boSfClipCopySections(set);
  }
  vSfSectsFree(&set);
}
