// Walking host lines part by part, positions, and densifying curves into straight pieces.
#include "foundation/linewalk.h"

#include <cmath>

namespace {

// Tells whether an element closes its part. The forward walks and both counters rely on this test,
// so a change here moves part borders for them together.
bool endsPart(const GrElm* e) {
  int t = LiElmGetType(e);
  return t == kGrElmInvisible || t == kGrElmEnd;
}

// A range test, so it depends on the host numbering the curve kinds without gaps from the
// two-point arc to the clothoid.
bool isCurve(const GrElm* e) {
  int t = LiElmGetType(e);
  return t >= kGrElmArc2p && t <= kGrElmClothoid;
}

// Inserts the inner vertices of an arc in centre form before `before`, heights from z0 to z1.
void insertArcPoints(GrLine* line, GrElm* before, const GeoPoint2d& c, double r, double a0, double sweep,
                     double z0, double z1, double tolerance) {
  // The n pieces need n - 1 inner vertices, and n of 1 or less adds none. With n = 4, z0 = 10 and
  // z1 = 14 the loop adds three vertices at heights 11, 12 and 13, at a quarter, half and three
  // quarters of the sweep.
  int n = iGrArcSplitCount(tolerance, r, sweep);
  for (int i = 1; i < n; ++i) {
    double a = a0 + i * sweep / n;
    LiLineAddP(line, before, {c.x + r * std::cos(a), c.y + r * std::sin(a), z0 + i * (z1 - z0) / n});
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Part navigation

GrElm* GoElmGetPartFirst(const GrLine* line, const GrElm* e) {
  if (!line || !e) return nullptr;
  const GrElm* f = e;
  // Steps back while the element in front is not invisible, f trailing as the last one accepted.
  // In a line A, B (invisible), C, D (end), D leads to C and B leads to A, because an invisible
  // element belongs to the part it closes.
  for (const GrElm* p = LiElmGetPrev(line, f); p && LiElmGetType(p) != kGrElmInvisible;
       p = LiElmGetPrev(line, f)) {
    f = p;
  }
  return const_cast<GrElm*>(f);
}

// Gives e itself when e already closes its part, and null when the chain runs out without a
// closing element.
GrElm* GoElmGetPartLast(const GrLine* line, const GrElm* e) {
  if (!line) return nullptr;
  for (const GrElm* x = e; x; x = LiElmGetNext(x)) {
    if (!endsPart(x)) continue;
    // A walk that reaches the end of another line's chain finds no element of this line.
    if (!LiElmGetNext(x) && x != LiElmGetLast(line)) return nullptr;
    return const_cast<GrElm*>(x);
  }
  return nullptr;
}

GrElm* GoElmGetNextInPart(const GrLine* line, const GrElm* e) {
  if (!line || !e) return nullptr;
  // Inside a part the plain successor is enough; the ring matters only at the closing element.
  if (!endsPart(e)) return LiElmGetNext(e);
  if (!boLiLineIsPolygon(line)) return nullptr;
  GrElm* first = GoElmGetPartFirst(line, e);
  // A part of one element has no other element to go on to, so the result is null and not e again.
  return first == e ? nullptr : first;
}

GrElm* GoElmGetPrevInPart(const GrLine* line, const GrElm* e) {
  if (!line || !e) return nullptr;
  GrElm* prev = LiElmGetPrev(line, e);
  if (prev && LiElmGetType(prev) != kGrElmInvisible) return prev;
  // e starts its part.
  return boLiLineIsPolygon(line) ? GoElmGetPartLast(line, e) : nullptr;
}

// Skips to the closing element of e's part and returns what follows it, null after the last part.
// Starting with null and feeding each result back in visits the parts in turn.
GrElm* GoElmGetNextPart(const GrLine* line, const GrElm* e) {
  if (!line) return nullptr;
  if (!e) return LiElmGetFirst(line);
  for (const GrElm* x = e; x; x = LiElmGetNext(x)) {
    if (endsPart(x)) return LiElmGetNext(x);
  }
  return nullptr;
}

int iGoLineGetPartCount(const GrLine* line) {
  int straight;
  return iGoLineGetPartCountStraight(line, &straight);
}

// Counts closing elements, so an empty line has 0 parts and counts as straight. The flag covers
// the whole line: one curve in any part clears it.
int iGoLineGetPartCountStraight(const GrLine* line, int* straight) {
  int n = 0, flat = 1;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    if (endsPart(e)) ++n;
    if (isCurve(e)) flat = 0;
  }
  if (straight) *straight = flat;
  return n;
}

int iGoElmGetPartElmCount(const GrLine* line, const GrElm* e) {
  int straight;
  return iGoElmGetPartElmCountStraight(line, e, &straight);
}

// Counts from e up to and including the closing element. Elements in front of e are left out, so
// the size of a whole part needs its first element, as GoElmGetPartFirst gives it.
int iGoElmGetPartElmCountStraight(const GrLine* line, const GrElm* e, int* straight) {
  int n = 0, flat = 1;
  if (line) {
    for (const GrElm* x = e; x; x = LiElmGetNext(x)) {
      ++n;
      if (isCurve(x)) flat = 0;
      if (endsPart(x)) break;
    }
  }
  if (straight) *straight = flat;
  return n;
}

// ---------------------------------------------------------------------------------------------------
// Positions

namespace {

// Position of obj in a host set walked with its first and next operations.
template <typename Set, typename Obj, typename First, typename Next>
int indexIn(const Set* set, const Obj* obj, First first, Next next) {
  // Compares handles, not contents, and walks from the start, so the cost grows with the position.
  if (!set || !obj) return -1;
  int i = 0;
  for (const Obj* x = first(set); x; x = next(set, x), ++i) {
    if (x == obj) return i;
  }
  return -1;
}

template <typename Set, typename Obj, typename First, typename Next>
Obj* objectAt(const Set* set, int n, First first, Next next) {
  if (!set) return nullptr;
  // A negative n turns into a huge unsigned count: -1 becomes 4294967295 with 32-bit integers, the
  // walk runs off the end and the result is null without a separate check.
  unsigned left = static_cast<unsigned>(n);
  Obj* x = first(set);
  while (x && left > 0) {
    x = next(set, x);
    --left;
  }
  return x;
}

GrElm* elmFirst(const GrLine* line) { return LiElmGetFirst(line); }
// Drops the line argument so that elements fit the set-and-object form of next which indexIn and
// objectAt call.
GrElm* elmNext(const GrLine*, const GrElm* e) { return LiElmGetNext(e); }

}  // namespace

int iGoElmGetIndex(const GrLine* line, const GrElm* e) { return indexIn(line, e, elmFirst, elmNext); }
int iGoLineGetIndex(const GrLineSet* set, const GrLine* line) {
  return indexIn(set, line, LiLinesGetFirst, LiLinesGetNext);
}
int iGoPointGetIndex(const GrPointSet* set, const GrPoint* point) {
  return indexIn(set, point, PoPointsGetFirst, PoPointsGetNext);
}
int iGoTextGetIndex(const GrTextSet* set, const GrText* text) {
  return indexIn(set, text, TeTextsGetFirst, TeTextsGetNext);
}
int iGoNetGetIndex(const GrNetSet* set, const GrNet* net) { return indexIn(set, net, TrNetsGetFirst, TrNetsGetNext); }
int iGoPolygonGetIndex(const GrPolygonSet* set, const GrPolygon* polygon) {
  return indexIn(set, polygon, YgPolygonsGetFirst, YgPolygonsGetNext);
}

// The object type appears only in objectAt's result, so it cannot be deduced and is spelled out in
// these calls.
GrElm* GoElmGetAt(const GrLine* line, int n) { return objectAt<GrLine, GrElm>(line, n, elmFirst, elmNext); }
GrLine* GoLineGetAt(const GrLineSet* set, int n) {
  return objectAt<GrLineSet, GrLine>(set, n, LiLinesGetFirst, LiLinesGetNext);
}
GrPoint* GoPointGetAt(const GrPointSet* set, int n) {
  return objectAt<GrPointSet, GrPoint>(set, n, PoPointsGetFirst, PoPointsGetNext);
}
GrText* GoTextGetAt(const GrTextSet* set, int n) {
  return objectAt<GrTextSet, GrText>(set, n, TeTextsGetFirst, TeTextsGetNext);
}
GrNet* GoNetGetAt(const GrNetSet* set, int n) {
  return objectAt<GrNetSet, GrNet>(set, n, TrNetsGetFirst, TrNetsGetNext);
}
GrPolygon* GoPolygonGetAt(const GrPolygonSet* set, int n) {
  return objectAt<GrPolygonSet, GrPolygon>(set, n, YgPolygonsGetFirst, YgPolygonsGetNext);
}

// ---------------------------------------------------------------------------------------------------
// Densifying

void vGoElmDensify(GrLine* line, GrElm* e, double tolerance) {
  if (!line || !e) return;
  int type = LiElmGetType(e);
  if (type == kGrElmArc2p || type == kGrElmArc3p) {
    GeoPoint2d c;
    double r, a0, sweep;
    // An arc without usable centre data is turned into a straight and gets no new vertices.
    if (!boLiElmGetStartDelta(line, e, &c, &r, &a0, &sweep)) {
      boLiElmSetType(line, e, kGrElmStraight);
      return;
    }
    GeoPoint3d p0, p1;
    vLiElmGetP(line, e, &p0);
    vLiElmGetEndP(line, e, &p1);
    GrElm* next = LiElmGetNext(e);
    // A three-point arc goes on past its middle vertex; that half is read before the arc is undone.
    GeoPoint2d c2;
    double r2 = 0.0, a2 = 0.0, sweep2 = 0.0;
    GeoPoint3d p2{};
    GrElm* after = nullptr;
    bool second = type == kGrElmArc3p && next && boLiElmGetStartDelta(line, next, &c2, &r2, &a2, &sweep2);
    if (second) {
      vLiElmGetEndP(line, next, &p2);
      after = LiElmGetNext(next);
    }
    boLiElmSetType(line, e, kGrElmStraight);
    // The middle vertex loses its arc kind even when its half could not be measured, so no half
    // arc stays behind.
    if (next && LiElmGetType(next) == kGrElmArc3pMid) boLiElmSetType(line, next, kGrElmStraight);
    // The first half goes in before the middle vertex and the second before the element after it,
    // which keeps the vertices in running order.
    insertArcPoints(line, next, c, r, a0, sweep, p0.z, p1.z, tolerance);
    if (second) insertArcPoints(line, after, c2, r2, a2, sweep2, p1.z, p2.z, tolerance);
    return;
  }
  if (type == kGrElmClothoid) {
    GeoPoint3d p, q;
    vLiElmGetP(line, e, &p);
    vLiElmGetEndP(line, e, &q);
    double a, b, c;
    // The parameters are read while the element is still a clothoid; it becomes a straight below
    // whether or not this succeeds.
    bool ok = boLiElmGetClotoide(line, e, &a, &b, &c);
    GrElm* next = LiElmGetNext(e);
    boLiElmSetType(line, e, kGrElmStraight);
    double len = 0.0;
    if (!ok || !boVgClotoideInit(p, q, a, b, c, &len)) return;
    int n = iGrClotoideSplitCount(tolerance, a, b, len);
    for (int i = 1; i < n; ++i) {
      // Points lie at equal distances along the curve. With len = 30 and n = 3 they fall at 10 and
      // 20, and heights from 6 to 12 give 8 and 10.
      double s = i * len / n;
      GeoPoint2d pt;
      double dir;
      // A point that cannot be computed is left out and the others are still added.
      if (!boVgClotoideGetP(s, &pt, &dir)) continue;
      LiLineAddP(line, next, {pt.x, pt.y, p.z + (q.z - p.z) * s / len});
    }
  }
}

void vGoLineDensify(GrLine* line, double tolerance) {
  // The successor is fetched after densifying, so the walk also passes the vertices just inserted.
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) vGoElmDensify(line, e, tolerance);
}
