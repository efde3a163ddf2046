/*
 * Builds lines that run along the road from cross sections or an alignment, reads heights at a
 * chainage, and interpolates a line between two cross sections. In the lines along the road a
 * point's offset is a chainage difference from the section that holds it or from a reference
 * section, which is why the builders and lookups keep subtracting chainages. Where no height is
 * known, the builders store a point of undefined height, which marks a gap. The interpolation
 * draws its point pairs from boSfSectLinesMatchSidePts, called repeatedly with two pointers that
 * begin as null and carry the state of the walk.
 */
#include "roaddb/longsection.h"

#include <cmath>

#include "foundation/interpolate.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace {

constexpr double kJointTol = 0.0005;     // kind-9 pieces meet when their ends lie this near
constexpr double kAlignStep = 5.0;       // chainage step of profiles along a vertical alignment
constexpr double kNearTol = 0.001;       // a point this near the chainage gives its height

SfSectionPoint* Next(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }
bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }
bool DefinedValue(double v) { return v > kSfDefinedAbove; }
SfCode Code(const SfSectionPoint* p) { return iSfSectPtGetCode(p); }
int Kind(SfLayerId id) { return iSfLayerIdGetKind(id); }

// The null place puts the point at the end of the line. Offset and height are narrowed to float
// here.
SfSectionPoint* Append(SfSectionLine* line, double offset, double height, SfCode code) {
  return pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(offset), static_cast<float>(height), code);
}

}  // namespace

// ---- Making long sections ----

SfSectionSet* SfSectsCreateLongSection(const SfSectionSet* crossSet) {
  SfSection* first = pSfSectsGetFirst(crossSet);
  if (!first) return nullptr;
  SfSectionSet* longSet = SfSectsCreate();
  if (!longSet) return nullptr;
  longSet->mode = 1;
  SfSection* s = pSfSectsAddSection(longSet, nullptr, first->chainage);
  if (!s) {
    // The half-built set is freed, since the caller gets no pointer to it.
    vSfSectsFree(&longSet);
    return nullptr;
  }
  // The lines in the order in which their identifiers first occur.
  for (SfSection* c = first; c; c = pSfSectGetNext(c))
    for (SfSectionLine* l = pSfSectGetFirstLine(c); l; l = pSfSectLineGetNext(l))
      if (Kind(l->id) == 4 && !pSfSectFindLine(s, l->id)) pSfSectAddLine(s, nullptr, l->id);
  // Points come in a second pass, when the lines are all known, so a line that first occurs late
  // still gets a point per cross section. For sections at 100, 120 and 140, a line missing at 120
  // has offsets 0, 20 and 40, the middle one undefined.
  for (SfSection* c = first; c; c = pSfSectGetNext(c)) {
    const double d = c->chainage - s->chainage;
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      SfSectionLine* k = pSfSectFindLine(c, l->id);
      Append(l, d, k ? dSfSectLineHeightAt(k, 0.0f) : kSfUndefinedD, 0);
    }
  }
  return longSet;
}

void vSfSectsBuildLongSection(const SfSectionSet* crossSet, SfSectionSet* longSet) {
  if (!longSet) return;
  longSet->mode = 1;
  SfSection* first = pSfSectsGetFirst(crossSet);
  if (!first) return;
  // The section is added to what longSet already holds; nothing is cleared.
  SfSection* s = pSfSectsAddSection(longSet, nullptr, first->chainage);
  if (!s) return;
  for (SfSection* c = first; c; c = pSfSectGetNext(c)) {
    const double d = c->chainage - s->chainage;
    for (SfSectionLine* l = pSfSectGetFirstLine(c); l; l = pSfSectLineGetNext(l)) {
      SfSectionLine* t = pSfSectFindLine(s, l->id);
      if (!t) t = pSfSectAddLineSorted(s, l->id);
      if (!t) continue;
      SfSectionPoint* p = pSfSectLineGetFirstPt(l);
      SfSectionPoint* e = pSfSectLineGetLastPt(t);
      // Pieces of kind 9 either join or are parted by a gap point. With the line ending at 20 and
      // d = 20, a piece starting at 0 with the same height drops its first point; one starting at
      // 2 puts an undefined point at 20 before its own at 22. Other kinds are strung together
      // without this test.
      if (Kind(l->id) == 9 && e) {
        if (p && std::fabs(p->offset + d - e->offset) <= kJointTol && std::fabs(p->height - e->height) <= kJointTol)
          p = Next(p);  // the joint is not repeated
        else
          Append(t, e->offset, kSfUndefinedD, 0);
      }
      for (; p; p = Next(p)) Append(t, p->offset + d, p->height, Code(p));
    }
  }
}

// ---- Profiles along the road ----

bool boSfSectLineBuildAlongSects(const SfSection* refSection, SfSectionLine* line, const SfSectionSet* set,
                                 SfCode code, double offset) {
  if (!set || !line || !refSection) return false;
  vSfSectLineClear(line);
  // On layers without sided codes the code is ignored and the offset alone decides.
  const bool coded = code != 0 && boSfLayerIdHasSidedCodes(line->id);
  const double o = DefinedValue(offset) ? offset : 0.0;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    const SfSectionLine* k = pSfSectFindLine(s, line->id);
    double h = kSfUndefinedD;
    if (k && boGeoEqual(o, 0.0) && !coded) {
      h = dSfSectLineGetCenterHeight(k, 0);
    } else if (k) {
      double x = o;
      // The offset is measured from the coded point: found at 3.5 with o = 0.25, the height is
      // taken at 3.75. In a section without that point, x stays at o.
      if (coded)
        if (const SfSectionPoint* at = pSfSectLineFindCodeInside(k, code, iSfCodeGetSide(code))) x = at->offset + o;
      h = dSfSectLineHeightAt(k, static_cast<float>(x));
    }
    Append(line, s->chainage - refSection->chainage, h, 0);
  }
  vSfSectLineNormalizeGaps(line);
  return true;
}

bool boSfSectLineBuildAlongAlign(const SfSection* refSection, SfSectionLine* line, const GrLine* alignLine,
                                 const SfVerLine* verLine, double dz) {
  if (!refSection || !line || !alignLine) return false;
  if (!verLine && !boLiLineIs3d(alignLine)) return false;
  vSfSectLineClear(line);
  const double start = dSfAlignLineGetStartChain(alignLine);
  if (!verLine || !pSfVerLineGetFirst(verLine)) {
    // The chainage adds up from the element lengths, so the points follow the elements and not a
    // fixed step.
    double chain = start;
    for (GrElm* e = LiElmGetFirst(alignLine); e; e = LiElmGetNext(e)) {
      GeoPoint3d p;
      vLiElmGetP(alignLine, e, &p);
      Append(line, chain - refSection->chainage, p.z + dz, 0);
      chain += dLiElmLength(alignLine, e);
    }
    return true;
  }
  const double end = start + dLiLineLength(alignLine);
  // Samples every step from the start; the last one just inside the end.
  for (int i = 0;; ++i) {
    double x = start + kAlignStep * i;
    // The bound lets one sample past the end through, which is then pulled back. From 0 to 12 the
    // samples are 0, 5, 10 and 11.999999; from 0 to 10 they are 0, 5 and 10. A remainder below
    // kNearTol gets no sample of its own.
    if (!(x < end + kAlignStep - kNearTol)) break;
    if (x > end) x = end - 1e-6;
    double h = dSfVerLineHeight(verLine, x);
    Append(line, x - refSection->chainage, DefinedValue(h) ? h + dz : kSfUndefinedD, 0);
  }
  return true;
}

// ---- Heights from a set at a chainage ----

double dSfSectsKind9MaxHeightAt(const SfSectionSet* set, double chainage) {
  double best = kSfUndefinedD;
  auto take = [&](double h) {
    if (DefinedValue(h) && h > best) best = h;
  };
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    const float x = static_cast<float>(chainage - s->chainage);
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      if (Kind(l->id) != 9) continue;
      const SfSectionPoint* q = nullptr;
      for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; q = p, p = Next(p)) {
        // A point near x is taken by itself, so where two points share an offset both heights
        // compete. Otherwise the segment must enclose x, in either direction, with both ends
        // defined, so a gap gives no height. At x = 30, points (20, 5) and (40, 7) give 6.
        if (std::fabs(static_cast<double>(p->offset) - x) <= kNearTol) {
          if (Defined(p)) take(p->height);
        } else if (q && Defined(q) && Defined(p) &&
                   ((q->offset < x && x < p->offset) || (p->offset < x && x < q->offset))) {
          take(dGeoInterpolate(q->offset, p->offset, q->height, p->height, x));
        }
      }
    }
  }
  return best;
}

// ---- Between two cross sections ----

bool boSfCodeIsSpecialEnd(SfLayerId id, SfCode code) {
  // Major 5 with middle 93 and a positive minor is special on kind 3; on other kinds the middle
  // has to be 99.
  const int major = iSfCodeGetMajor(code), middle = iSfCodeGetMiddle(code), minor = iSfCodeGetMinor(code);
  if (minor <= 0) return false;
  if (major == 8) return true;
  if (major != 5) return false;
  return Kind(id) == 3 ? middle >= 90 && middle <= 99 : middle == 99;
}

bool boSfSectLinesMatchSidePts(const SfSectionLine* lineA, SfSectionPoint** pA, const SfSectionLine* lineB,
                               SfSectionPoint** pB, int side, int checkSides, int skipMajor8) {
  // Two points on entry ask for the next pair, a null for the first one. Callers must stop at the
  // first false: the pointers may then hold a null, and a further call would start over.
  SfSectionPoint* a = *pA;
  SfSectionPoint* b = *pB;
  if (a && b) {
    // A step of the walk.
    if (!pSfSectPtStepIn(a, side) && !pSfSectPtStepIn(b, side)) return false;
    const SfCode cA = Code(a), cB = Code(b);
    SfSectionPoint* nA = pSfSectPtStepIn(a, side);
    // Equal codes move both lines; otherwise the line with the more outward code moves and the
    // other waits. Codes 3, 2, 1 against 3, 1, with 3 outermost, give the pairs 3-3, 2-1 and 1-1.
    if (cA == cB) {
      a = nA;
      b = pSfSectPtStepIn(b, side);
    } else if (boSfCodeIsOutward(cA, cB)) {
      a = nA;
      // A waiting point of major 7 is not held back once the other line moves on to a major below
      // 5; both step then.
      if (boSfCodeIsMajor7(cB) && nA && iSfCodeGetMajor(Code(nA)) < 5) b = pSfSectPtStepIn(b, side);
    } else {
      b = pSfSectPtStepIn(b, side);
      if (boSfCodeIsMajor7(cA) && b && iSfCodeGetMajor(Code(b)) < 5) a = nA;
    }
    // Leaving a special end skips the rest of its run on that line, so its remaining points are
    // not paired one by one.
    if (boSfCodeIsSpecialEnd(lineA->id, cA))
      while (a && boSfCodeIsSpecialEnd(lineA->id, Code(a))) a = pSfSectPtStepIn(a, side);
    if (boSfCodeIsSpecialEnd(lineB->id, cB))
      while (b && boSfCodeIsSpecialEnd(lineB->id, Code(b))) b = pSfSectPtStepIn(b, side);
  } else {
    // The start: the outer ends of the side.
    a = side == 1 ? pSfSectLineGetFirstPt(lineA) : pSfSectLineGetLastPt(lineA);
    b = side == 1 ? pSfSectLineGetFirstPt(lineB) : pSfSectLineGetLastPt(lineB);
    if (skipMajor8) {
      while (a && boSfCodeIsMajor8(Code(a))) a = pSfSectPtStepIn(a, side);
      while (b && boSfCodeIsMajor8(Code(b))) b = pSfSectPtStepIn(b, side);
    }
    if (checkSides && !(a && b && iSfCodeGetSide(Code(a)) == side && iSfCodeGetSide(Code(b)) == side)) return false;
  }
  *pA = a;
  *pB = b;
  if (!a || !b) return false;
  if (!checkSides) return true;
  // Side 1 ends once a point has a positive offset, the other side at a negative one; offset 0
  // belongs to both.
  if (side == 1) return !(a->offset > 0.0f || b->offset > 0.0f);
  return !(a->offset < 0.0f || b->offset < 0.0f);
}

double dSfSectsPhysHeightAt(const SfSectionSet* set, double chainage) {
  // The first defined height in the order of the set wins, unlike the maximum taken for kind 9.
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    double h = dSfSectPhysHeightAt(nullptr, s, chainage - s->chainage);
    if (DefinedValue(h)) return h;
  }
  return kSfUndefinedD;
}

bool boSfSectLineInterpolate(SfSectionLine* line, double chainage, const SfSection* a, const SfSection* b,
                             const GrLine* alignLine, const SfVerLine* verLine, int /*ignored*/, int* outBothTilted,
                             double* outAlignHeight) {
  if (!line || !a || !b) return false;
  const bool tiltA = boSfSectHasFlag(a, kSfSectTilted), tiltB = boSfSectHasFlag(b, kSfSectTilted);
  if (tiltA != tiltB) return false;
  const bool bothTilted = tiltA && tiltB;
  if (outBothTilted) *outBothTilted = bothTilted ? 1 : 0;
  const double span = b->chainage - a->chainage;
  // Nearly equal chainages would divide by almost nothing, so t = 1 takes b's values. With a at
  // 100, b at 140 and chainage 110, t is 0.25. A chainage outside the span is not clamped and
  // extrapolates.
  const double t = std::fabs(span) < 1e-5 ? 1.0 : (chainage - a->chainage) / span;
  const SfSectionLine* la = pSfSectFindLine(a, line->id);
  const SfSectionLine* lb = pSfSectFindLine(b, line->id);
  if (!la || !lb) return false;
  // The lift that makes the line follow the alignment's height instead of the chord between the two
  // sections; none for tilted sections, whose heights are taken along the alignment already.
  double dz = 0.0;
  if (outAlignHeight) *outAlignHeight = kSfUndefinedD;
  if (!bothTilted) {
    const double h = dSfVerLineHeightOrLine(verLine, alignLine, chainage);
    const double ha = dSfVerLineHeightOrLine(verLine, alignLine, a->chainage);
    const double hb = dSfVerLineHeightOrLine(verLine, alignLine, b->chainage);
    if (DefinedValue(h) && DefinedValue(ha) && DefinedValue(hb)) {
      // With ha = 10, hb = 14 and t = 0.25 the chord lies at 11, and an alignment height of 11.6
      // lifts the line by 0.6. If one of the three heights is undefined, dz stays 0.
      const double hi = ha + (hb - ha) * t;
      dz = h - hi;
      if (outAlignHeight) *outAlignHeight = hi;
    }
  }
  SfSectionPoint* pa = nullptr;
  SfSectionPoint* pb = nullptr;
  // With the side check off, side 1 walks from the first points onwards across the centre. The
  // results are appended to what line already holds.
  while (boSfSectLinesMatchSidePts(la, &pa, lb, &pb, 1, 0, 0)) {
    const SfCode cA = Code(pa), cB = Code(pb);
    const double offset = pa->offset + (pb->offset - pa->offset) * t;
    // A gap on either side stays a gap.
    const double height = Defined(pa) && Defined(pb) ? pa->height + (pb->height - pa->height) * t + dz : kSfUndefinedD;
    // The outward code of the pair is kept, so codes 3, 2, 1 against 3, 1 give a line with 3, 2,
    // 1.
    SfSectionPoint* n = Append(line, offset, height, boSfCodeIsOutward(cA, cB) ? cA : cB);
    if (n && pa->arc != 0.0f && pb->arc != 0.0f) {
      // Radii are blended by their inverses: midway between 100 and 300 lies 150, and between 100
      // and -100 the curvature is 0, stored as arc 0.
      const double curvature = dGeoInterpolate(a->chainage, b->chainage, 1.0 / pa->arc, 1.0 / pb->arc, chainage);
      n->arc = curvature != 0.0 ? static_cast<float>(1.0 / curvature) : 0.0f;
    }
  }
  return true;
}
