// Alignment 3D lines and densification.
#include "roaddb/align3d.h"

#include <cmath>

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/linereshape.h"
#include "foundation/linestation.h"
#include "foundation/linewalk.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/verline.h"

namespace {

constexpr double kSearchDist = 200.0;  // search distance of a point's station on the reference
constexpr double kShortest = 0.25;     // stretches and intervals shorter than this are not split

// Also false for NaN, as every comparison with it is.
bool isDefined(double v) { return v > kGeoDefinedAbove; }

// A tolerance that counts as off: below 0, 0.0 (exactly, or by the tolerance compare together with
// 1e6 when byCompare).
bool isOff(double tol, bool byCompare) {
  if (tol < 0.0) return true;
  return byCompare ? boGeoEqual(tol, 0.0) || boGeoEqual(tol, 1e6) : tol == 0.0;
}

// The lower limit keeps a tiny tolerance from driving the halving to ever shorter stretches.
double floorTol(double tol) { return tol < kSfDensifyMinTolerance ? kSfDensifyMinTolerance : tol; }

double heightOf(const GrLine* line, double chain) {
  return dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(line), line, chain);
}

double dist2d(const GeoPoint2d& a, const GeoPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

int signOf(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; }

// Everything the refinement along a reference keeps of one vertex of the refined line.
struct Station {
  GeoPoint3d p{};                 // the vertex
  GeoPoint2d foot{};              // its foot on the reference
  double chain = kGeoUndefined;   // its chainage on the reference
  double height = kGeoUndefined;  // the reference's height there
  int side = 0;                   // -1 left, 1 right, 0 on the reference or not found
};

int sideOf(const GrLine* ref, const GrElm* refElm, const GeoPoint2d& p) {
  return refElm ? signOf(dLiElmSideOfPoint(ref, refElm, p)) : 0;
}

// Without a station within kSearchDist, chain and height stay undefined and side stays 0; the
// refinement tests chain before it uses the rest.
Station stationOf(const GrLine* l1, const GrElm* e, const GrLine* l2, bool hasPrev) {
  Station st;
  vLiElmGetP(l1, e, &st.p);
  st.foot = {st.p.x, st.p.y};
  const GeoPoint2d p{st.p.x, st.p.y};
  GrElm* refElm = pSfAlignLineFindStation(l2, p, kSearchDist, &st.foot, &st.chain);
  if (!refElm) {
    st.chain = kGeoUndefined;
    return st;
  }
  // The last vertex of a line that closes on the reference's start belongs to its end.
  const double start = dSfAlignLineGetStartChain(l2);
  // On a closed reference of length 100 starting at 0, the last vertex is found at 0 and gets 100
  // instead. Otherwise its chainage would lie before its predecessor's and the last stretch would
  // not be refined. The foot moves along to the matching end vertex.
  if (boGeoEqual(st.chain, start) && hasPrev && !LiElmGetNext(e)) {
    st.chain = start + dLiLineLength(l2);
    const GrElm* endVertex = boLiLineIsPolygon(l2) ? LiElmGetFirst(l2) : LiElmGetLast(l2);
    vLiElmGetP2d(l2, endVertex, &st.foot);
  }
  st.height = heightOf(l2, st.chain);
  st.side = sideOf(l2, refElm, p);
  return st;
}

}  // namespace

// Works on a new line that the caller owns; A itself is not changed. Plan densification comes
// first, so that the vertices it adds also receive heights. Without a vertical line the result is
// only densified in plan.
GrLine* SfAlignLineMake3dLine(const GrLine* a, double heightTol, double planTol) {
  if (!a) return nullptr;
  GrLine* b = LiLineCreate(0, iLiLineGetElmDataSize(a), 1);
  if (!b) return nullptr;
  boLiLineAddElements(b, a);
  if (!LiElmGetFirst(b)) return b;
  const bool polygon = boLiLineIsPolygon(a);
  // The polygon flag is taken off while the copy is refined and set again at the end.
  if (polygon) {
    vGoLineCloseParts(b);
    vLiLineSetAsPolygon(b, 0);
  }
  vGoLineDensify(b, planTol);
  if (pSfAlignLineGetVerLine(a)) {
    // The search distance grows with the plan tolerance but is at least 0.5: 0.01 gives 0.5 and
    // 0.1 gives 1.0.
    SfVerLine* w = SfVerLineCopyOntoLine(a, b, std::fmax(10.0 * planTol, 0.5));
    // Starts at 0 because the copied profile counts its chainages from the start of B, whatever
    // the start chainage of A.
    vSfLineApplyVerLine(b, 0.0, w, heightTol);
    vSfVerLineFree(&w);
  }
  if (polygon) boLiLineCheckAndSetAsPolygon(b, 1);
  return b;
}

// Returns a new vertical line that the caller must free, or null when A has none. Chainages are
// rewritten to run from 0 along B.
SfVerLine* SfVerLineCopyOntoLine(const GrLine* a, const GrLine* b, double searchDist) {
  const SfVerLine* source = pSfAlignLineGetVerLine(a);
  if (!source) return nullptr;
  SfVerLine* w = SfVerLineCreate();
  if (!w) return nullptr;
  vSfVerLineCopy(w, source);
  const double la = dLiLineLength(a), lb = dLiLineLength(b), sa = dSfAlignLineGetStartChain(a);
  // Chords are shorter than the arcs they replace, so a B shorter than A needs each point placed
  // anew; otherwise a plain shift by the start chainage is enough.
  if (lb + 0.001 < la) {
    for (SfVerLinePoint* p = pSfVerLineGetFirst(w); p; p = pSfVerLinePointNext(p)) {
      const double x = p->chain;
      if (x <= sa + 0.001) {
        p->chain = x - sa;
      } else if (x >= sa + la - 0.001) {
        // With sa 1000, la 100 and lb 99.5, chainage 1100 becomes 99.5, and a point 10 beyond the
        // end becomes 109.5.
        p->chain = x - (sa + la - lb);  // the end of A maps to the end of B
      } else {
        GeoPoint2d pt;
        double dir, station;
        // An inner point goes through its plan position: the place on A at x is looked up on B. If
        // either step fails, the plain shift is used.
        if (boSfAlignLineGetPointAtChain(a, x, &pt, &dir) && GoLineFindStation(b, pt, searchDist, nullptr, &station)) {
          p->chain = station;
        } else {
          p->chain = x - sa;
        }
      }
    }
    // Moved chainages make the computed curve data stale.
    iSfVerLineCalcCurves(w);
  } else if (!boGeoEqual(sa, 0.0)) {
    for (SfVerLinePoint* p = pSfVerLineGetFirst(w); p; p = pSfVerLinePointNext(p)) p->chain -= sa;
    iSfVerLineCalcCurves(w);
  }
  return w;
}

// Works in two passes: the first gives every existing vertex its height, the second halves
// stretches whose middle is too far off the profile. With heightTol off only the first pass runs.
void vSfLineApplyVerLine(GrLine* b, double startChain, const SfVerLine* w, double heightTol) {
  if (!b || !w || !LiElmGetFirst(b)) return;
  double c = startChain;
  for (GrElm* e = LiElmGetFirst(b); e; e = LiElmGetNext(e)) {
    boLiElmSetZ(b, e, dSfVerLineHeightOrLine(w, b, c));
    c += dLiElmLength(b, e);
  }
  if (isOff(heightTol, false)) return;
  const double tol = floorTol(heightTol);
  c = startChain;
  for (GrElm* e = LiElmGetFirst(b); e && LiElmGetNext(e);) {
    const double len = dLiElmLength(b, e);
    // Stretches no longer than the tolerance are left whole, which also ends the repeated halving.
    if (len > tol) {
      const double m = c + len / 2;
      const double hm = dSfVerLineHeightOrLine(w, b, m);
      GeoPoint3d p0, p1;
      vLiElmGetP(b, e, &p0);
      vLiElmGetEndP(b, e, &p1);
      // End heights 10 and 12 give 11 on the straight; a profile height of 11.5 there deviates by
      // 0.5.
      const double dev = dGeoInterpolateDiff(c, c + len, p0.z, p1.z, m, hm);
      if (std::fabs(dev) > tol) {
        if (GrElm* n = LiElmSplitAt(b, e, len / 2)) {
          boLiElmSetZ(b, n, hm);
          // The chainage c stays, because e still begins at the same place.
          continue;  // e now ends at the split: test it again
        }
      }
    }
    c += len;
    e = LiElmGetNext(e);
  }
}

// Adds vertices to l1 in place so that its offset from l2, and its height difference to it, change
// evenly between neighbouring vertices. The stretch from prev to cur is halved until its middle
// fits; each new vertex becomes cur, so the first half is tested before the second. Either
// criterion can be off, but not both.
void vSfAlignDensifyLineAlong(GrLine* l1, const GrLine* l2, double heightTol, double offsetTol) {
  const bool offsetOn = !isOff(offsetTol, true), heightOn = !isOff(heightTol, true);
  if (!l1 || !l2 || (!offsetOn && !heightOn)) return;
  const double tO = floorTol(offsetTol), tH = floorTol(heightTol);
  int splits = 0;
  GrElm* prevElm = nullptr;
  Station prev;
  for (GrElm* e = LiElmGetFirst(l1); e;) {
    Station cur = stationOf(l1, e, l2, prevElm != nullptr);
    GrElm* curElm = e;
    // The split limit counts for the whole line, not per stretch; once it is reached, the
    // remaining vertices are only walked through.
    while (prevElm && splits < kSfDensifyMaxSplits) {
      if (!isDefined(prev.chain) || !isDefined(cur.chain) || LiElmGetType(prevElm) == kGrElmInvisible) break;
      const double len = dLiElmLength(l1, prevElm);
      // A stretch running against the reference is left as it is.
      if (len < kShortest || cur.chain < prev.chain) break;
      GeoPoint3d m;
      double dir;
      if (!boLiElmGet2d3dOffsetPoint(l1, prevElm, len / 2, 0.0, &m, &dir)) break;
      const GeoPoint2d m2{m.x, m.y};
      GeoPoint2d footM;
      double chainM;
      GrElm* refElm = pSfAlignLineFindStation(l2, m2, kSearchDist, &footM, &chainM);
      // When the chainage advances far more than the stretch is long, the two do not run alongside
      // each other: at length 10 an advance of 16 stops the refinement.
      if (!refElm || std::fabs(cur.chain - prev.chain) > 1.5 * len) break;
      const int sideM = sideOf(l2, refElm, m2);
      const double hM = heightOf(l2, chainM);
      const double dH = dGeoInterpolateDiff(prev.chain, cur.chain, prev.height, cur.height, chainM, hM);
      int sideP = prev.side, sideC = cur.side;
      // An end on the reference takes the other end's side; with both ends on it there is no
      // offset to keep.
      if (sideP == 0) sideP = sideC;
      if (sideP == 0) break;
      if (sideC == 0) sideC = sideP;
      const double distM = dist2d(m2, footM);
      const double dp = dist2d({prev.p.x, prev.p.y}, prev.foot) * sideP;
      const double d = dist2d({cur.p.x, cur.p.y}, cur.foot) * sideC;
      const double dM = distM * (sideM < 0 ? -1 : 1);
      // Offsets are positive on the right. Ends at 5 and 7 ask for 6 in the middle; a middle at
      // 5.5 gives dO 0.5 and moves that far outward. On the left, -5, -7 and -5.5 give -0.5, again
      // outward.
      const double dO = dp + (d - dp) / 2 - dM;
      // The move goes to the right of the reference for a positive dO.
      double moveDir;
      // So close to the reference, the direction from foot to point is unreliable, so the
      // right-hand normal of the line between the two feet is used.
      if (distM <= 0.1) {
        moveDir = std::atan2(cur.foot.y - prev.foot.y, cur.foot.x - prev.foot.x) - kGeoHalfPi;
      } else if (sideM < 0) {
        moveDir = std::atan2(footM.y - m.y, footM.x - m.x);
      } else {
        moveDir = std::atan2(m.y - footM.y, m.x - footM.x);
      }
      const bool offsetHit = offsetOn && std::fabs(dO) > tO;
      const bool heightHit = heightOn && std::fabs(dH) > tH;
      if (!offsetHit && !heightHit) break;
      GrElm* n = LiElmSplitAt(l1, prevElm, len / 2);
      if (!n) break;
      ++splits;
      if (offsetHit) {
        m.x += dO * std::cos(moveDir);
        m.y += dO * std::sin(moveDir);
      }
      // Applied even when only the offset caused the split, since the new vertex should carry the
      // right height as well.
      if (heightOn) m.z += dH;
      vLiElmSetP(l1, n, m);
      cur.p = m;
      // The move runs across the reference, so the foot, chainage and height found for the unmoved
      // middle are kept without another search.
      cur.foot = footM;
      cur.chain = chainM;
      cur.height = hM;
      cur.side = sideM;
      // The move may have carried the vertex across the reference, so its side is determined
      // again.
      if (sideM != prev.side) cur.side = sideOf(l2, refElm, {m.x, m.y});
      curElm = n;
    }
    prev = cur;
    prevElm = curElm;
    // Continues with the vertex after the last accepted one, which may be one that an earlier
    // split inserted.
    e = LiElmGetNext(curElm);
  }
}

// Adds points to v where the profile of r bends, so that v follows the same bends at its own
// height. Only the middle of each interval is tested, and an interval is halved until it fits or
// is shorter than kShortest.
void vSfVerLineDensifyAlongProfile(SfVerLine* v, const GrLine* r, double tolerance) {
  if (isOff(tolerance, true) || !v || iSfVerLineCount(v) < 2 || !pSfAlignLineGetVerLine(r)) return;
  const double tol = floorTol(tolerance);
  bool inserted = false;
  for (SfVerLinePoint* p = pSfVerLineGetFirst(v); p && pSfVerLinePointNext(p);) {
    SfVerLinePoint* q = pSfVerLinePointNext(p);
    const double hp = heightOf(r, p->chain), hq = heightOf(r, q->chain);
    const double dx = q->chain - p->chain;
    if (isDefined(hp) && isDefined(hq) && dx >= kShortest) {
      const double m = p->chain + dx / 2;
      const double dev = dGeoInterpolateDiff(p->chain, q->chain, hp, hq, m, heightOf(r, m));
      if (std::fabs(dev) > tol) {
        // Ends at 10 and 12 with a deviation of 0.3 on r give the new point 11.3.
        const double h = p->height + (q->height - p->height) * (m - p->chain) / dx + dev;
        if (pSfVerLineInsertPointBefore(v, q, m, h, 0.0, 0.0)) {
          inserted = true;
          continue;  // p with the new point
        }
      }
    }
    p = q;
  }
  if (inserted) iSfVerLineCalcCurves(v);
}

// Adds points to v where l curves in plan, so that straight chords between the points stay within
// the tolerance of l. An interval is skipped if a height is undefined or a plan point cannot be
// found.
void vSfVerLineDensifyAlongPlan(SfVerLine* v, const GrLine* l, double tolerance) {
  if (isOff(tolerance, false) || !v || !l) return;
  const double tol = floorTol(tolerance);
  bool inserted = false;
  for (SfVerLinePoint* p = pSfVerLineGetFirst(v); p && pSfVerLinePointNext(p);) {
    SfVerLinePoint* q = pSfVerLinePointNext(p);
    const double dx = q->chain - p->chain, m = p->chain + dx / 2;
    GeoPoint2d a, b, c;
    double dir;
    // Compares the true middle with the chord's middle: an arc of radius 100 and length 20 is off
    // by about 0.5, and its halves by about 0.125.
    if (isDefined(p->height) && isDefined(q->height) && dx >= kSfDensifyMinTolerance &&
        boSfAlignLineGetPointAtChain(l, p->chain, &a, &dir) && boSfAlignLineGetPointAtChain(l, q->chain, &b, &dir) &&
        boSfAlignLineGetPointAtChain(l, m, &c, &dir) && dist2d(c, {(a.x + b.x) / 2, (a.y + b.y) / 2}) > tol) {
      // The mean height puts the new point on the straight from p to q.
      if (pSfVerLineInsertPointBefore(v, q, m, (p->height + q->height) / 2, 0.0, 0.0)) {
        inserted = true;
        continue;
      }
    }
    p = q;
  }
  if (inserted) iSfVerLineCalcCurves(v);
}

// Positive when the profile at c lies above the straight from a to b: heights 100 and 102 with
// 101.5 halfway give 0.5.
double dSfAlignLineProfileDeviation(const GrLine* l, double a, double b, double c) {
  return dGeoInterpolateDiff(a, b, heightOf(l, a), heightOf(l, b), c, heightOf(l, c));
}
