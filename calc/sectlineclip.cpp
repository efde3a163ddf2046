// Section line clipping.
#include "calc/sectlineclip.h"
#include "calc/owners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "calc/sectlinefromhost.h"
#include "foundation/intersect.h"
#include "foundation/linewalk.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "vx2gr.h"

namespace {

// Far beyond plan offsets, yet finite, because the clip needs a closed polygon and the projection
// a segment with two ends.
constexpr double kRayReach = 1000000.0;  // rays and half-planes reach this far from their point
constexpr double kOnRay = 0.0005;
constexpr double kClipTol = 0.001;  // clipping and densifying

// Compares x and y each on its own, so the tolerance is a square around the point, not a circle.
bool SamePoint(const GeoPoint2d& a, const GeoPoint2d& b) { return boGeoEqual(a.x, b.x) && boGeoEqual(a.y, b.y); }

// The elements of a host line sorted by x: the first element (in line order) at a point is found in
// log n instead of a walk over the line.
class ElmIndex {
 public:
  // The sort by x loses the line order, so each item keeps its position in the line for Find. The
  // index holds element pointers and copied points, so the line must outlive it and must not
  // change while it is in use.
  explicit ElmIndex(const GrLine* line) {
    int order = 0;
    for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
      const GeoPoint2d* p = pLiElmGetP2d(line, e);
      items_.push_back({*p, e, order++});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.p.x < b.p.x; });
  }
  // Starts at the first item not left of x - 1e-5 and scans up to x + 1e-5; among the equal points
  // the lowest order wins. On a closed line whose first and last points coincide, a lookup there
  // gives the first element.
  GrElm* Find(const GeoPoint2d& p) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), p.x - 1e-5,
                               [](const Item& a, double x) { return a.p.x < x; });
    const Item* best = nullptr;
    for (; it != items_.end() && it->p.x <= p.x + 1e-5; ++it)
      if (SamePoint(it->p, p) && (!best || it->order < best->order)) best = &*it;
    return best ? best->elm : nullptr;
  }

 private:
  struct Item {
    GeoPoint2d p;
    GrElm* elm;
    int order;
  };
  std::vector<Item> items_;
};

// Writes nothing when the element has no data block. The line must have at least 8 bytes of data
// per element, since both words are copied without a size check.
void PutWords(GrLine* line, GrElm* e, SfCode code, int flags) {
  int32_t words[2] = {code, flags};
  if (void* data = LiElmGetData(line, e)) std::memcpy(data, words, sizeof words);
}

// An element without a data block reads as undefined, just like one that was written with no code.
SfCode CodeOf(const GrLine* line, const GrElm* e) {
  int32_t code = kSfUndefined;
  if (const void* data = LiElmGetData(line, e)) std::memcpy(&code, data, sizeof code);
  return code;
}

bool Defined(SfCode code) { return code > -99998; }

// Gives e the data of the source element src, when there is one; true when it did.
bool TakeFrom(GrLine* line, GrElm* e, const GrLine* source, const GrElm* src) {
  if (!src) return false;
  SfCode code;
  int flags;
  // The flag word comes back reduced to its low two bits, so a source word of 7 arrives as 3. A
  // source line without element data gives code 1 and flags 0.
  vSfXsBuildElmGetCodeFlags(source, src, &code, &flags);
  PutWords(line, e, code, flags);
  return true;
}

}  // namespace

// Walks the line from its start on each call; for many lookups on one line ElmIndex finds the same
// first element without the walk.
GrElm* pSfXsBuildFindElmAtPoint(const GrLine* hostLine, const GeoPoint2d* point) {
  if (!point) return nullptr;
  for (GrElm* e = LiElmGetFirst(hostLine); e; e = LiElmGetNext(e))
    if (SamePoint(*pLiElmGetP2d(hostLine, e), *point)) return e;
  return nullptr;
}

// Works in two passes: the first copies the points and the data of source elements found at them,
// the second fills the elements still without a code from their neighbours. The second needs the
// finished line, because it looks at the successor first.
GrLine* SfXsBuildLineWithSourceCodes(const GrLine* source, const GrLine* clipped, bool keepParts) {
  GrLine* line = LiLineCreate(0, 8, 0);
  if (!line) return nullptr;
  ElmIndex index(source);
  GrElm* prevNew = nullptr;
  for (const GrElm* c = LiElmGetFirst(clipped); c; c = LiElmGetNext(c)) {
    const GeoPoint2d p = *pLiElmGetP2d(clipped, c);
    GrElm* e = LiLineAddP2d(line, nullptr, p);
    if (!e) break;
    // An element's type describes the stretch that starts at it, so a gap is set on the previous
    // new element once its successor exists. An invisible type on the last clipped element is
    // therefore not carried over.
    const GrElm* cPrev = LiElmGetPrev(clipped, c);
    if (keepParts && prevNew && cPrev && LiElmGetType(cPrev) == kGrElmInvisible)
      boLiElmSetType(line, prevNew, kGrElmInvisible);
    // The undefined code also serves as the mark by which the next pass recognises an element that
    // still needs data.
    if (!TakeFrom(line, e, source, index.Find(p))) PutWords(line, e, kSfUndefined, 0);
    prevNew = e;
  }
  // Points the clip made take the data of the source element that ends their segment.
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    // An element matched to a source element that itself has no code comes through here as well.
    if (Defined(CodeOf(line, e))) continue;
    GrElm* next = LiElmGetNext(e);
    GrElm* prev = LiElmGetPrev(line, e);
    if (next && Defined(CodeOf(line, next))) {
      // With source points A at x 0 and B at x 10 and a clip that starts at 4, the new point
      // precedes B, so it takes the data of B's predecessor A. When B is the first source element
      // there is no predecessor and the code stays undefined.
      const GrElm* at = index.Find(*pLiElmGetP2d(line, next));
      TakeFrom(line, e, source, at ? LiElmGetPrev(source, at) : nullptr);
    } else if (prev && Defined(CodeOf(line, prev))) {
      // The mirror case: the clip ends at x 4, the new point follows A and takes the data of A's
      // successor B. A predecessor filled earlier in this pass has a code but no source element at
      // its point, so nothing is found and the element stays undefined.
      const GrElm* at = index.Find(*pLiElmGetP2d(line, prev));
      TakeFrom(line, e, source, at ? LiElmGetNext(at) : nullptr);
    }
  }
  return line;
}

namespace {

using HostPtr = SfCalcHostLinePtr;

// Refills the section line from a clip result, each element coded from the source; false, the line
// unchanged, when the clip left nothing.
bool Rewrite(SfSectionLine* line, const GrLine* source, GrLine* clipResult) {
  // Takes ownership at once, so the clip result is freed on the failing ways out too.
  HostPtr clipped(clipResult);
  if (!clipped || !LiElmGetFirst(clipped.get())) return false;
  HostPtr coded(SfXsBuildLineWithSourceCodes(source, clipped.get(), true));
  if (!coded) return false;
  // This call clears the section line before refilling it, so it comes after every check that can
  // fail; until here the line is untouched.
  vSfXsBuildSectLineFromLine(line, coded.get());
  return true;
}

}  // namespace

int boSfXsBuildClipAboveRay(SfSectionLine* line, const GeoPoint2d* point, double angle) {
  if (!line || !point) return 0;
  // Written as a negated comparison so that a NaN angle also becomes 0.0.
  if (!(angle > kSfDefinedAbove)) angle = 0.0;
  HostPtr host(SfSectLineMakeLiLine(line));
  HostPtr plane(YgPolygonCreate(0, 0, 0));
  if (!host || !plane) return 0;
  const double dx = kRayReach * std::cos(angle), dy = kRayReach * std::sin(angle);
  // For the point (5, 2) and angle 0 the ring runs (-999995, 2), (5, 2), (1000005, 2), (1000005,
  // 1000002), (-999995, 1000002): everything above height 2. Clipping to the outside then leaves
  // the parts of the line below it.
  const GeoPoint2d corners[] = {{point->x - dx, point->y - dy},
                                {point->x, point->y},
                                {point->x + dx, point->y + dy},
                                {point->x + dx, point->y + dy + kRayReach},
                                {point->x - dx, point->y - dy + kRayReach}};
  for (const GeoPoint2d& c : corners) YgPolygonAddP2d(plane.get(), nullptr, c);
  return Rewrite(line, host.get(),
                 pLiLinePolygonClipAdvanced(host.get(), plane.get(), kGrLineClipOutside, kClipTol));
}

int boSfXsBuildClipToOutline(SfSectionLine* line, const SfSectionLine* outline) {
  if (!line || !outline) return 0;
  HostPtr host(SfSectLineMakeLiLine(line));
  HostPtr ring(SfSectLineMakeLiLine(outline));
  HostPtr polygon(YgPolygonCreate(0, 0, 0));
  if (!host || !ring || !polygon) return 0;
  // Must come before the ring is made a polygon, so that the clip polygon is built from chords and
  // not from arcs.
  vGoLineDensify(ring.get(), kClipTol);
  // An outline that does not form a polygon ends here, before the section line is touched.
  if (!boLiLineCheckAndSetAsPolygon(ring.get(), 1) || !boYgPolygonElmsCopy(polygon.get(), ring.get())) return 0;
  return Rewrite(line, host.get(),
                 pLiLinePolygonClipAdvanced(host.get(), polygon.get(), kGrLineClipInside, kClipTol));
}

void vSfXsBuildGapsOnRay(SfSectionLine* line, const GeoPoint2d* point, double angle) {
  if (!line || !point) return;
  if (!(angle > kSfDefinedAbove)) angle = 0.0;
  const GeoPoint2d from{point->x - kRayReach * std::cos(angle), point->y - kRayReach * std::sin(angle)};
  const GeoPoint2d to{point->x + kRayReach * std::cos(angle), point->y + kRayReach * std::sin(angle)};
  // Gap points fail the first test, so a pair already parted by a gap gets no second one when the
  // function runs again.
  auto onRay = [&](const SfSectionPoint* p) {
    if (!boSfSectPtIsDefined(p)) return false;
    GeoPoint2d xy, foot;
    vSfSectPtGetXY(&xy, p);
    return iGeoProjectOnSegment(&xy, &from, &to, &foot) == 1 && dGeoDistance(&xy, &foot) <= kOnRay;
  };
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    // Taken before the insertion, so the walk goes on at q and does not visit the new gap point.
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (q && onRay(p) && onRay(q))
      pSfSectLineInsertPtValues(line, q, static_cast<float>((static_cast<double>(p->offset) + q->offset) / 2.0),
                                kSfGapHeight, 0);
    p = q;
  }
}
