/*
 * Holds the data of surface generation: a list of groups, each with surfaces by number, points by
 * chainage in each surface, reference heights and optional surface bounds. Groups and surfaces own
 * further memory, so copying and removing go through them one by one, from the inside out. Point
 * lookups share a finger stored in the surface: the place found last, what is known about the
 * chainage order, and one point pair per jump flag. Functions that add, remove or sort points
 * bring the finger up to date or drop what may no longer hold, and the next lookup checks the
 * order again.
 */
#include "design/surfgen.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using Points = SfSurfPointList;
using Heights = SfSurfRefHeightList;

constexpr double kU = kSfUndefinedD;
constexpr double kNearTol = 0.0005;  // a chainage this close to a point takes the point's values

// Writes a result through an output pointer that the caller may leave null.
template <typename T, typename V>
void Put(T* out, V v) {
  if (out) *out = static_cast<T>(v);
}

SfSurfGroup* Group(void* o) { return static_cast<SfSurfGroup*>(o); }
SfSurface* Surf(void* o) { return static_cast<SfSurface*>(o); }

// Number 0 counts as right here, while OnSide accepts it for both sides.
int SideOfNumber(int number) { return number < 0 ? kSfSideLeft : kSfSideRight; }

// Whether the surface lies on the side (numbered 0 belongs to both).
bool OnSide(const SfSurface* s, int side) { return side == kSfSideLeft ? s->number <= 0 : s->number >= 0; }

// One defined value is enough; the other may still be undefined.
bool HasValue(const SfSurfPoint* p) { return boSfTableIsDefined(p->width) || boSfTableIsDefined(p->slope); }

// A point that shares its chainage with a neighbour is one half of a jump.
bool InJump(const SfSurfPoint* p) {
  const SfSurfPoint* prev = Points::Prev(p);
  const SfSurfPoint* next = Points::Next(p);
  return (prev && boGeoEqual(prev->chainage, p->chainage)) || (next && boGeoEqual(next->chainage, p->chainage));
}

// Null and empty text both give null, so vSfSurfaceSetDescr stores an empty text as no
// description.
char* CopyText(const char* text) {
  if (!text || !*text) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

void FreeSurfaceContents(SfSurface* s) {
  vDLinkFreeAll(&s->points);
  // The finger points at points that were just freed, so it must be reset with them.
  s->finger = SfSurfFinger{};
  std::free(s->descr);
  s->descr = nullptr;
}

// ---- the lookup finger ----

enum Order : int32_t { kOrderUnknown = 0, kOrderAscending = 1, kOrderMixed = 2 };

// Forgets the point pairs kept per jump flag (every one, or that of one flag).
void ForgetPairs(const SfSurface* s) {
  // The finger is written through a const surface, so that lookups, which take a const one, can
  // keep it current.
  for (int f = 0; f < 2; ++f) s->finger.prev[f] = s->finger.next[f] = nullptr;
}
void ForgetPair(const SfSurface* s, int flag) {
  // Only flags 0 and 1 have a slot; for another flag there is nothing to forget.
  if (flag == 0 || flag == 1) s->finger.prev[flag] = s->finger.next[flag] = nullptr;
}

// After points were made or moved whose chainages are not known yet.
void OrderUnknown(const SfSurface* s) {
  ForgetPairs(s);
  // The finger's place may stay: it is still a linked point, and Seek can start from whichever
  // point it finds there.
  s->finger.order = kOrderUnknown;
}

// After the points were all freed.
void ForgetFinger(const SfSurface* s) { s->finger = SfSurfFinger{}; }

// Whether the chainages ascend, checked once after a change that may have broken the order.
bool Ascending(const SfSurface* s) {
  SfSurfFinger& f = s->finger;
  if (f.order == kOrderUnknown) {
    // Ascending is assumed until one pair refutes it, so a surface with no point or one point
    // counts as ascending. The answer is kept in the finger, and later lookups skip this walk
    // until a change sets the order back to unknown.
    f.order = kOrderAscending;
    for (const SfSurfPoint* p = Points::First(&s->points); p; p = Points::Next(p)) {
      const SfSurfPoint* n = Points::Next(p);
      // Equal chainages are allowed, as the two halves of a jump share one. Written as a negated
      // comparison, the test also counts a NaN chainage as out of order.
      if (n && !(p->chainage <= n->chainage)) {
        f.order = kOrderMixed;
        break;
      }
    }
  }
  return f.order == kOrderAscending;
}

// The first point for which holds(point) is true, where on ascending chainages holds is false up to
// some point and true from it on. Walks from the finger when the chainages ascend (then the points in
// front of the one found all fail), else from the first point; the finger stays where the walk ended.
template <class Holds>
SfSurfPoint* Seek(const SfSurface* s, Holds holds) {
  if (!s) return nullptr;
  if (!Ascending(s)) {
    // Without ascending order a failing point says nothing about those in front of it, so each
    // search starts at the head. The finger is left alone.
    SfSurfPoint* p = Points::First(&s->points);
    while (p && !holds(p)) p = Points::Next(p);
    return p;
  }
  SfSurfPoint* p = s->finger.at ? s->finger.at : Points::First(&s->points);
  // The finger's point already holds, so the answer is this point or one in front of it. With
  // points at 0, 10, 20, 30 and the finger at 30, a search from 10 steps back over 20 to 10 and
  // stops because 0 fails.
  if (p && holds(p)) {
    while (SfSurfPoint* q = Points::Prev(p)) {
      if (!holds(q)) break;
      p = q;
    }
    s->finger.at = p;
    return p;
  }
  // The finger's point fails, so the answer lies behind it. last trails one point behind, so that
  // the finger still rests on a linked point when the search runs off the end.
  SfSurfPoint* last = p;
  while (p && !holds(p)) {
    last = p;
    p = Points::Next(p);
  }
  s->finger.at = p ? p : last;
  return p;
}

// Whether the point lies at the chainage or beyond (no tolerance), or also within the tolerance of it.
auto From(double chainage) {
  return [chainage](const SfSurfPoint* p) { return !(p->chainage < chainage); };
}
auto FromTol(double chainage) {
  return [chainage](const SfSurfPoint* p) { return !(p->chainage < chainage && !boGeoEqual(p->chainage, chainage)); };
}

// The first point n of the jump flag at the chainage or beyond (within the tolerance) and the last
// point p of the flag in front of it (null when none); false when there is no such n. On ascending
// chainages the pair found last for the flag answers while it still brackets the chainage.
bool FlagPair(const SfSurface* s, double chainage, int jump, SfSurfPoint** p, SfSurfPoint** n) {
  if (!s) return false;
  const auto holds = FromTol(chainage);
  // A kept pair is used only for a flag that has a slot, and only while the chainages ascend;
  // otherwise a bracket proves nothing about the points outside it.
  const bool kept = (jump == 0 || jump == 1) && Ascending(s);
  if (kept) {
    SfSurfPoint* kp = s->finger.prev[jump];
    SfSurfPoint* kn = s->finger.next[jump];
    // The pair still fits when n holds and p does not, since no point of the flag stands between
    // them. A null p means n is the first point of its flag, so the pair then serves any chainage
    // in front of n.
    if (kn && holds(kn) && !(kp && holds(kp))) {
      *p = kp;
      *n = kn;
      return true;
    }
  }
  // On ascending chainages Seek skips the points in front of the chainage whatever their flag; the
  // loop then goes on to the first one with the wanted flag. Otherwise the loop has to test both
  // conditions from the head.
  SfSurfPoint* m = Ascending(s) ? Seek(s, holds) : Points::First(&s->points);
  while (m && (m->jump != jump || !holds(m))) m = Points::Next(m);
  if (!m) return false;
  // The nearest point of the flag in front of m. On ascending chainages it must fail the test, or
  // the walk above would have stopped at it already.
  SfSurfPoint* q = Points::Prev(m);
  while (q && q->jump != jump) q = Points::Prev(q);
  // Stored even when q is null, so that repeated lookups in front of the flag's first point are
  // quick too.
  if (kept) {
    s->finger.prev[jump] = q;
    s->finger.next[jump] = m;
  }
  *p = q;
  *n = m;
  return true;
}

// A point p made in front of before with its chainage set: the order stays known where p keeps it.
void Placed(const SfSurface* s, const SfSurfPoint* p) {
  SfSurfFinger& f = s->finger;
  // One more point cannot mend a mixed order, and an unknown one is checked at the next lookup
  // anyway.
  if (f.order != kOrderAscending) return;
  const SfSurfPoint* prev = Points::Prev(p);
  const SfSurfPoint* next = Points::Next(p);
  // The direct neighbours suffice, because the other points were already known to ascend.
  if ((prev && !(prev->chainage <= p->chainage)) || (next && !(p->chainage <= next->chainage))) f.order = kOrderMixed;
}

// Whether the point is linked into the surface's points.
bool InList(const SfSurface* s, const SfSurfPoint* p) {
  const SfSurfPoint* prev = Points::Prev(p);
  const SfSurfPoint* next = Points::Next(p);
  return (prev ? Points::Next(prev) == p : Points::First(&s->points) == p) &&
         (next ? Points::Prev(next) == p : Points::Last(&s->points) == p);
}

// Before a point is unlinked: the finger leaves it, the kept pairs go, and an order that did not hold
// may hold without the point.
void Unlinking(const SfSurface* s, const SfSurfPoint* p) {
  SfSurfFinger& f = s->finger;
  // Runs before the removal because it reads p's neighbours. The finger moves to the next point,
  // at the end of the list to the previous one, and to null when p was the only point.
  if (f.at == p) f.at = Points::Next(p) ? Points::Next(p) : Points::Prev(p);
  ForgetPairs(s);
  // Taking a point out cannot break an ascending order, so that state is kept.
  if (f.order == kOrderMixed) f.order = kOrderUnknown;
}

bool Listed(int number, const int* numbers, int count) {
  // A null array lists nothing, whatever count says.
  for (int i = 0; numbers && i < count; ++i)
    if (numbers[i] == number) return true;
  return false;
}

}  // namespace

// ---- the list -------------------------------------------------------------------------------------

SfSurfGenList* SfSurfGenCreate() {
  auto* list = static_cast<SfSurfGenList*>(std::calloc(1, sizeof(SfSurfGenList)));
  if (list) vSLinkInit(&list->list, sizeof(SfSurfGroup), nullptr);
  return list;
}

void vSfSurfGenDelete(SfSurfGenList** list) {
  if (!list || !*list) return;
  vSfSurfGenClear(*list);
  std::free(*list);
  *list = nullptr;
}

// Groups go one at a time through vSfSurfGenRemoveGroup, because each owns surfaces, heights and
// bounds that freeing the links alone would not release.
void vSfSurfGenClear(SfSurfGenList* list) {
  while (SfSurfGroup* g = pSfSurfGenFirst(list)) vSfSurfGenRemoveGroup(list, g);
}

void vSfSurfGenCopy(SfSurfGenList* dst, const SfSurfGenList* src) {
  if (!dst || !src || dst == src) return;
  vSfSurfGenClear(dst);
  // Each new group is appended, which keeps src's order. A group that could not be made arrives as
  // null in vSfSurfGroupCopy, which then does nothing.
  for (const SfSurfGroup* g = pSfSurfGenFirst(src); g; g = pSfSurfGroupNext(g))
    vSfSurfGroupCopy(pSfSurfGenNewGroup(dst, nullptr), g);
}

int boSfSurfGenHasGroups(const SfSurfGenList* list) { return pSfSurfGenFirst(list) ? 1 : 0; }

SfSurfGroup* pSfSurfGenFirst(const SfSurfGenList* list) { return list ? Group(list->list.first) : nullptr; }

SfSurfGroup* pSfSurfGroupNext(const SfSurfGroup* group) { return Group(pSLinkGetNext(group)); }

SfSurfGroup* pSfSurfGenNewGroup(SfSurfGenList* list, SfSurfGroup* before) {
  if (!list) return nullptr;
  SfSurfGroup* g = Group(pSLinkAddObj(&list->list, before, nullptr));
  // Set up at once, because pSfSurfGroupNewSurface adds to this surface list without checking it.
  if (g) vDLinkInit(&g->surfaces, sizeof(SfSurface), nullptr);
  return g;
}

SfSurfGroup* pSfSurfGenInsertGroup(SfSurfGenList* list, SfLayerId layerId) {
  if (!list) return nullptr;
  // The place depends on the layer number alone, not on the whole id. With numbers 1, 3, 5 a new
  // group of number 3 goes between the old 3 and the 5.
  const int number = iSfLayerIdGetNumber(layerId);
  SfSurfGroup* before = pSfSurfGenFirst(list);
  while (before && !(iSfLayerIdGetNumber(before->layerId) > number)) before = pSfSurfGroupNext(before);
  SfSurfGroup* g = pSfSurfGenNewGroup(list, before);
  if (g) g->layerId = layerId;
  return g;
}

SfSurfGroup* pSfSurfGenAddGroup(SfSurfGenList* list, SfLayerId layerId) {
  if (!list) return nullptr;
  // A group with the same id is replaced, not reused: it goes with everything it owns, and
  // pointers into it end here.
  if (SfSurfGroup* old = pSfSurfGenFindGroup(list, layerId)) vSfSurfGenRemoveGroup(list, old);
  SfSurfGroup* g = pSfSurfGenInsertGroup(list, layerId);
  if (!g) return nullptr;
  g->refSurf = iSfCodeMake2(1, 1);
  g->refHeight = 0.0f;
  // Null when memory is exhausted; the group is returned all the same, and the reference-height
  // functions accept a null list.
  g->refHeights = SfSurfRefHeightsCreate();
  return g;
}

SfSurfGroup* pSfSurfGenFindGroup(const SfSurfGenList* list, SfLayerId layerId) {
  // Compares the whole layer id, unlike the ordering in pSfSurfGenInsertGroup, which looks at the
  // number only.
  SfSurfGroup* g = pSfSurfGenFirst(list);
  while (g && g->layerId != layerId) g = pSfSurfGroupNext(g);
  return g;
}

void vSfSurfGenRemoveGroup(SfSurfGenList* list, SfSurfGroup* group) {
  if (!list || !group) return;
  // What the group owns goes before the group itself, since the pointers to it are stored in the
  // group.
  vSfSurfRefHeightsDelete(&group->refHeights);
  vSfSurfBorderLinesDelete(&group->surfBounds);
  vSfSurfGroupClearSurfaces(group);
  vSLinkDeleteObj(&list->list, group);
}

// ---- groups ---------------------------------------------------------------------------------------

void vSfSurfGroupCopy(SfSurfGroup* dst, const SfSurfGroup* src) {
  if (!dst || !src || dst == src) return;
  vSfSurfGroupClearSurfaces(dst);
  // Surfaces are copied one by one, because each owns its points and its description; a plain copy
  // of the struct would share them between the two groups.
  for (const SfSurface* s = pSfSurfGroupFirstSurface(src); s; s = pSfSurfaceNext(s))
    vSfSurfaceCopy(pSfSurfGroupNewSurface(dst, nullptr), s);

  // Delete also sets the pointer to null, so dst ends without heights when src has none or when no
  // memory is left. The surface bounds below work the same way.
  vSfSurfRefHeightsDelete(&dst->refHeights);
  if (src->refHeights && (dst->refHeights = SfSurfRefHeightsCreate()))
    vSfSurfRefHeightsCopy(dst->refHeights, src->refHeights);
  vSfSurfBorderLinesDelete(&dst->surfBounds);
  if (src->surfBounds && (dst->surfBounds = SfSurfBorderLinesCreate()))
    vSfSurfBorderLinesCopy(dst->surfBounds, src->surfBounds);

  dst->refHeight = src->refHeight;
  dst->refSurf = src->refSurf;
  // dst takes over the layer id but keeps its place in its own list, whatever number the new id
  // has.
  dst->layerId = src->layerId;
  dst->clipLeft = src->clipLeft;
  dst->clipRight = src->clipRight;
  dst->trimLeft = src->trimLeft;
  dst->trimRight = src->trimRight;
  dst->start = src->start;
}

void vSfSurfGroupClearSurfaces(SfSurfGroup* group) {
  while (SfSurface* s = pSfSurfGroupFirstSurface(group)) vSfSurfGroupRemoveSurface(group, s);
}

void vSfSurfGroupClearSurfacePoints(SfSurfGroup* group, const int* numbers, int count) {
  // The surfaces themselves stay, with number and description. A number the group does not have
  // gives a null surface, which vSfSurfaceClearPoints ignores.
  for (int i = 0; numbers && i < count; ++i) vSfSurfaceClearPoints(pSfSurfGroupFindSurface(group, numbers[i]));
}

SfLayerId lSfSurfGroupGetLayerId(const SfSurfGroup* group) { return group ? group->layerId : 0; }
SfSurfRefHeights* pSfSurfGroupGetRefHeights(const SfSurfGroup* group) { return group ? group->refHeights : nullptr; }
SfSurfBorderLines* pSfSurfGroupGetSurfBounds(const SfSurfGroup* group) { return group ? group->surfBounds : nullptr; }
SfLayerId lSfSurfGroupGetClipLeft(const SfSurfGroup* group) { return group ? group->clipLeft : 0; }
SfLayerId lSfSurfGroupGetClipRight(const SfSurfGroup* group) { return group ? group->clipRight : 0; }

void vSfSurfGroupSetClipLayer(SfSurfGroup* group, SfLayerId layerId, int side) {
  if (!group) return;
  // Both conditions accept kSfSideBoth, so that value sets the two sides in one call; a side
  // outside the three constants changes nothing.
  if (side == kSfSideBoth || side == kSfSideLeft) group->clipLeft = layerId;
  if (side == kSfSideBoth || side == kSfSideRight) group->clipRight = layerId;
}

int iSfSurfGroupGetTrim(const SfSurfGroup* group, int side) {
  if (!group) return kSfUndefined;
  // Every side but left reads the right value, kSfSideBoth included, although the setter writes
  // two values for it.
  return side == kSfSideLeft ? group->trimLeft : group->trimRight;
}

void vSfSurfGroupSetTrim(SfSurfGroup* group, int side, int value) {
  if (!group) return;
  if (side == kSfSideBoth || side == kSfSideLeft) group->trimLeft = value;
  if (side == kSfSideBoth || side == kSfSideRight) group->trimRight = value;
}

SfSurfStart* pSfSurfGroupGetStart(SfSurfGroup* group) { return group ? &group->start : nullptr; }

SfSurfStart* pSfSurfGroupGetStartCopy(SfSurfStart* out, const SfSurfGroup* group) {
  // With a null group out keeps its old content and is still returned, so the result alone does
  // not show whether anything was copied.
  if (out && group) *out = group->start;
  return out;
}

void vSfSurfGroupSetStart(SfSurfGroup* group, const SfSurfStart* start) {
  if (group && start) group->start = *start;
}

void vSfSurfStartCopy(SfSurfStart* dst, const SfSurfStart* src) {
  if (dst && src) *dst = *src;
}

int boSfSurfStartEqual(const SfSurfStart* a, const SfSurfStart* b) {
  // Two null starts are equal; a null and a real one are not.
  if (!a || !b) return a == b ? 1 : 0;
  return a->type == b->type && boGeoEqual(a->layerOrLine, b->layerOrLine) && boGeoEqual(a->pcode, b->pcode) &&
                 boGeoEqual(a->xOffset, b->xOffset) && boGeoEqual(a->yOffset, b->yOffset)
             ? 1
             : 0;
}

// A null group is passed on as a null start, which leaves the answer to the SfSurfStart accessors.
// The start getters and setters below do the same.
int iSfSurfGroupGetStartType(const SfSurfGroup* group) { return iSfSurfStartGetType(group ? &group->start : nullptr); }
void vSfSurfGroupSetStartType(SfSurfGroup* group, int type) { vSfSurfStartSetType(pSfSurfGroupGetStart(group), type); }
float fSfSurfGroupGetStartLayerOrLine(const SfSurfGroup* group) {
  return fSfSurfStartGetLayerOrLine(group ? &group->start : nullptr);
}
void vSfSurfGroupSetStartLayerOrLine(SfSurfGroup* group, float value) {
  vSfSurfStartSetLayerOrLine(pSfSurfGroupGetStart(group), value);
}
float fSfSurfGroupGetStartPcode(const SfSurfGroup* group) { return fSfSurfStartGetPcode(group ? &group->start : nullptr); }
void vSfSurfGroupSetStartPcode(SfSurfGroup* group, float value) { vSfSurfStartSetPcode(pSfSurfGroupGetStart(group), value); }
float fSfSurfGroupGetStartXOffset(const SfSurfGroup* group) {
  return fSfSurfStartGetXOffset(group ? &group->start : nullptr);
}
void vSfSurfGroupSetStartXOffset(SfSurfGroup* group, float value) {
  vSfSurfStartSetXOffset(pSfSurfGroupGetStart(group), value);
}
float fSfSurfGroupGetStartYOffset(const SfSurfGroup* group) {
  return fSfSurfStartGetYOffset(group ? &group->start : nullptr);
}
void vSfSurfGroupSetStartYOffset(SfSurfGroup* group, float value) {
  vSfSurfStartSetYOffset(pSfSurfGroupGetStart(group), value);
}

void vSfSurfGroupThinPoints(SfSurfGroup* group, double widthTol, double slopeTol) {
  for (SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s))
    vSfSurfaceThinPoints(s, widthTol, slopeTol);
}

void vSfSurfGroupThinSurfaces(SfSurfGroup* group, const int* numbers, int count, double widthTol, double slopeTol) {
  // Walks the surfaces and not the numbers, so a number listed twice still thins its surface once.
  for (SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s))
    if (Listed(s->number, numbers, count)) vSfSurfaceThinPoints(s, widthTol, slopeTol);
}

// ---- surfaces of a group --------------------------------------------------------------------------

SfSurface* pSfSurfGroupFirstSurface(const SfSurfGroup* group) { return group ? Surf(group->surfaces.first) : nullptr; }
SfSurface* pSfSurfGroupLastSurface(const SfSurfGroup* group) { return group ? Surf(group->surfaces.last) : nullptr; }
SfSurface* pSfSurfaceNext(const SfSurface* s) { return Surf(pDLinkGetNext(s)); }
SfSurface* pSfSurfacePrev(const SfSurface* s) { return Surf(pDLinkGetPrev(s)); }

SfSurface* pSfSurfGroupNewSurface(SfSurfGroup* group, SfSurface* before) {
  if (!group) return nullptr;
  SfSurface* s = Surf(pDLinkAddObj(&group->surfaces, before, nullptr));
  if (s) {
    // Point list and finger are both made ready here, because lookups read the finger before they
    // have found any point.
    vDLinkInit(&s->points, sizeof(SfSurfPoint), nullptr);
    ForgetFinger(s);
  }
  return s;
}

SfSurface* pSfSurfGroupAddSurface(SfSurfGroup* group, int number) {
  // Keeps the surfaces ascending by number, which the inner and outer walks below rely on. Unlike
  // pSfSurfGenAddGroup it replaces nothing: a second surface of the same number goes behind the
  // first, and pSfSurfGroupFindSurface goes on returning the first.
  SfSurface* before = pSfSurfGroupFirstSurface(group);
  while (before && !(before->number > number)) before = pSfSurfaceNext(before);
  SfSurface* s = pSfSurfGroupNewSurface(group, before);
  if (s) s->number = number;
  return s;
}

SfSurface* pSfSurfGroupFindSurface(const SfSurfGroup* group, int number) {
  SfSurface* s = pSfSurfGroupFirstSurface(group);
  while (s && s->number != number) s = pSfSurfaceNext(s);
  return s;
}

int iSfSurfGroupSurfaceIndex(const SfSurfGroup* group, const SfSurface* s) {
  int i = 0;
  for (SfSurface* o = pSfSurfGroupFirstSurface(group); o; o = pSfSurfaceNext(o), ++i)
    if (o == s) return i;
  return -1;
}

int iSfSurfaceCompare(const void* a, const void* b) {
  const auto* x = *static_cast<const SfSurface* const*>(a);
  const auto* y = *static_cast<const SfSurface* const*>(b);
  // Compares instead of subtracting, since a difference of two ints could overflow.
  return x->number > y->number ? 1 : x->number < y->number ? -1 : 0;
}

SfSurface* pSfSurfGroupInnerSurface(const SfSurfGroup* group, int side) {
  // The list runs from the outermost left surface to the outermost right one, so the innermost
  // left one stands just in front of the first positive number. Numbers -2, -1, 1, 2 give -1; with
  // a 0 between them the 0 is returned.
  if (side == kSfSideLeft) {
    for (SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s))
      if (s->number > 0) return pSfSurfacePrev(s);
    // No positive number was met, so the last surface is the innermost left one; an empty group
    // gives null.
    SfSurface* last = pSfSurfGroupLastSurface(group);
    return last && last->number <= 0 ? last : nullptr;
  }
  // The mirror image, taken from the right end: -2, -1, 1, 2 give 1, and with a 0 present the 0.
  // Every side other than left is handled here.
  for (SfSurface* s = pSfSurfGroupLastSurface(group); s; s = pSfSurfacePrev(s))
    if (s->number < 0) return pSfSurfaceNext(s);
  SfSurface* first = pSfSurfGroupFirstSurface(group);
  return first && first->number >= 0 ? first : nullptr;
}

SfSurface* pSfSurfaceOuter(const SfSurface* s, int side) {
  // With ascending numbers, outwards means towards the head of the list on the left and towards
  // its end on the right.
  return side == kSfSideLeft ? pSfSurfacePrev(s) : side == kSfSideRight ? pSfSurfaceNext(s) : nullptr;
}

SfSurface* pSfSurfaceInner(const SfSurface* s, int side) {
  // Does not stop at the middle: the inner neighbour of 1 on the right may be -1. A caller that
  // must stay on its side tests OnSide, as dSfSurfPointSlopeOrInner does.
  return side == kSfSideLeft ? pSfSurfaceNext(s) : side == kSfSideRight ? pSfSurfacePrev(s) : nullptr;
}

SfSurface* pSfSurfGroupSurfaceFrom(const SfSurfGroup* group, int number, int side) {
  if (side != kSfSideLeft && side != kSfSideRight) return nullptr;
  // Goes from the middle outwards to the first surface at the number or beyond it. Left surfaces
  // -1, -3, -5 and number -2 give -3.
  for (SfSurface* s = pSfSurfGroupInnerSurface(group, side); s; s = pSfSurfaceOuter(s, side))
    if (side == kSfSideRight ? s->number >= number : s->number <= number) return s;
  return nullptr;
}

void vSfSurfaceCopy(SfSurface* dst, const SfSurface* src) {
  if (!dst || !src || dst == src) return;
  vDLinkFreeAll(&dst->points);
  ForgetFinger(dst);
  // pSfSurfaceNewPoint leaves the order unknown each time, so the chainages written afterwards by
  // vSfSurfPointCopy are checked at the first lookup in dst.
  for (const SfSurfPoint* p = pSfSurfaceFirstPoint(src); p; p = Points::Next(p))
    vSfSurfPointCopy(pSfSurfaceNewPoint(dst, nullptr), p);
  dst->number = src->number;
  dst->method = src->method;
  vSfSurfaceSetDescr(dst, src->descr);
}

void vSfSurfGroupRemoveSurface(SfSurfGroup* group, SfSurface* s) {
  if (!group || !s) return;
  // Points and description are released first; once the surface is deleted, nothing leads to them
  // any more.
  FreeSurfaceContents(s);
  vDLinkDeleteObj(&group->surfaces, s);
}

void vSfSurfaceClearPoints(SfSurface* s) {
  if (!s) return;
  vDLinkFreeAll(&s->points);
  ForgetFinger(s);
}

const char* sSfSurfaceGetDescr(const SfSurface* s) { return s ? s->descr : nullptr; }

void vSfSurfaceSetDescr(SfSurface* s, const char* text) {
  // The pointer already stored is left alone: there is nothing to change, and freeing it would
  // destroy the text passed in.
  if (!s || text == s->descr) return;
  // Copied before the old text is freed, so text may point into the present description.
  char* copy = CopyText(text);
  std::free(s->descr);
  s->descr = copy;
}

// ---- points of a surface --------------------------------------------------------------------------

SfSurfPoint* pSfSurfaceFirstPoint(const SfSurface* s) { return s ? Points::First(&s->points) : nullptr; }
SfSurfPoint* pSfSurfaceLastPoint(const SfSurface* s) { return s ? Points::Last(&s->points) : nullptr; }

SfSurfPoint* pSfSurfPointPrevNoJump(const SfSurfPoint* p) {
  // The walk starts beside p, so p's own flag plays no part; the next-point search below does the
  // same.
  SfSurfPoint* o = Points::Prev(p);
  while (o && o->jump != 0) o = Points::Prev(o);
  return o;
}

SfSurfPoint* pSfSurfPointNextWithJump(const SfSurfPoint* p, int flag) {
  SfSurfPoint* o = Points::Next(p);
  while (o && o->jump != flag) o = Points::Next(o);
  return o;
}

SfSurfPoint* pSfSurfaceNewPoint(SfSurface* s, SfSurfPoint* before) {
  SfSurfPoint* p = s ? Points::NewBefore(&s->points, before) : nullptr;
  if (p) OrderUnknown(s);  // its chainage and jump flag come after
  return p;
}

SfSurfPoint* pSfSurfaceNewPointValues(SfSurface* s, SfSurfPoint* before, double chainage, double width, double slope,
                                      int jump) {
  SfSurfPoint* p = s ? Points::NewBefore(&s->points, before) : nullptr;
  if (!p) return nullptr;
  // vSfSurfPointSet resets the flag to 0, so the jump flag has to be set after it.
  vSfSurfPointSet(p, chainage, width, slope);
  p->jump = jump;
  // The points of the other flag keep their pair; this flag's has one more point.
  ForgetPair(s, jump);
  // A flag without a slot is passed over by ForgetPair, so both pairs are dropped instead.
  if (jump != 0 && jump != 1) ForgetPairs(s);
  // Comes after the values are set, because it compares the new chainage with both neighbours.
  // Unlike pSfSurfaceNewPoint, this keeps a known ascending order known and saves the next lookup
  // a full check.
  Placed(s, p);
  return p;
}

SfSurfPoint* pSfSurfaceInsertPoint(SfSurface* s, double chainage) {
  // Among points of equal chainage the newest comes first: inserting 10 twice puts the second
  // point in front of the first.
  if (!s) return nullptr;
  // In front of the first point at the chainage or beyond; a new point's jump flag is 0.
  SfSurfPoint* p = pSfSurfaceNewPointValues(s, Seek(s, From(chainage)), chainage, 0.0, 0.0, 0);
  if (p) ForgetPairs(s);  // a caller may still set its jump flag
  return p;
}

SfSurfPoint* pSfSurfaceAddPoint(SfSurface* s, double chainage, double width, double slope) {
  SfSurfPoint* p = pSfSurfaceInsertPoint(s, chainage);
  // Repeats the chainage and the flag 0 that the insertion already gave, so the order known to the
  // finger still holds. A null p is ignored.
  vSfSurfPointSet(p, chainage, width, slope);
  return p;
}

SfSurfPoint* pSfSurfaceFindPoint(const SfSurface* s, double chainage) { return Seek(s, From(chainage)); }

SfSurfPoint* pSfSurfaceFindPointTol(const SfSurface* s, double chainage) { return Seek(s, FromTol(chainage)); }

void vSfSurfaceRemovePoint(SfSurface* s, SfSurfPoint* p) {
  if (!s || !p) return;
  if (!InList(s, p)) return;  // a point of another surface
  Unlinking(s, p);
  Points::Remove(&s->points, p);
}

void vSfSurfPointCopy(SfSurfPoint* dst, const SfSurfPoint* src) {
  if (!dst || !src) return;
  // Copied field by field, so dst keeps its links and its place among its neighbours.
  dst->jump = src->jump;
  dst->chainage = src->chainage;
  dst->width = src->width;
  dst->slope = src->slope;
}

int iSfSurfacePointCount(const SfSurface* s) { return s ? Points::Count(&s->points) : 0; }

int iSfSurfacePointIndex(const SfSurface* s, const SfSurfPoint* p) {
  return s ? Points::IndexOf(&s->points, p) : -1;
}

void vSfSurfaceSortPoints(SfSurface* s) {
  if (!s) return;
  Points::Sort(&s->points);
  // Sorting may give points other neighbours, so the kept pairs go, and the order is checked
  // afresh at the next lookup.
  OrderUnknown(s);
}

void vSfSurfPointSet(SfSurfPoint* p, double chainage, double width, double slope) {
  if (!p) return;
  // The flag is always cleared; a caller that wants a jump point sets it afterwards.
  p->jump = 0;
  p->chainage = chainage;
  p->width = width;
  p->slope = slope;
}

int boSfSurfPointHasValue(const SfSurfPoint* p) { return p && HasValue(p) ? 1 : 0; }

double dSfSurfPointSlopeOrInner(const SfSurface* s, const SfSurfPoint* p) {
  if (!p) return kU;
  if (boSfTableIsDefined(p->slope)) return p->slope;
  if (!s) return kU;
  const int side = SideOfNumber(s->number);
  // Tries the surfaces inwards up to the middle: for surface -3 these are -2, -1 and 0 when
  // present. OnSide ends the walk before it reaches the other side.
  for (SfSurface* in = pSfSurfaceInner(s, side); in && OnSide(in, side); in = pSfSurfaceInner(in, side)) {
    // Takes the slope of the first point at p's chainage or beyond, without interpolating. A
    // surface with no such point, or with an undefined slope there, is passed over.
    const SfSurfPoint* q = pSfSurfaceFindPoint(in, p->chainage);
    if (q && boSfTableIsDefined(q->slope)) return q->slope;
  }
  return kU;
}

int iSfSurfaceWidthSlopeAt(const SfSurface* s, double chainage, double* width, double* slope, int jump) {
  // Both outputs are set to undefined first, so each return of 0 below leaves no stale value with
  // the caller.
  Put(width, kU);
  Put(slope, kU);
  // N: the first point of the flag at the chainage or beyond; P: the point of the flag before it.
  SfSurfPoint* n = nullptr;
  SfSurfPoint* p = nullptr;
  if (!FlagPair(s, chainage, jump, &p, &n)) return 0;

  // FlagPair also accepts an n slightly in front of the chainage. The difference is then negative,
  // and this branch takes that case too.
  if (n->chainage - chainage < kNearTol) {
    if (!HasValue(n)) return 0;
    Put(width, n->width);
    Put(slope, n->slope);
    return 1;
  }
  if (!p || !HasValue(p)) return 0;  // before the surface's first point, or no value behind
  if (chainage - p->chainage < kNearTol) {
    if (jump != 0 && jump != 1) return 0;
    Put(width, p->width);
    Put(slope, p->slope);
    return 1;
  }
  // Two points at one chainage leave no length to interpolate over.
  if (boGeoEqual(p->chainage, n->chainage)) return 0;
  // Width and slope are interpolated between the two points of the same flag; points of another
  // flag that stand between them play no part.
  Put(width, dGeoInterpolate(p->chainage, n->chainage, p->width, n->width, chainage));
  Put(slope, dGeoInterpolate(p->chainage, n->chainage, p->slope, n->slope, chainage));
  return 1;
}

int boSfSurfaceJumpPointAt(const SfSurface* s, double chainage, double* width, double* slope) {
  // Looks through all points at the chainage, because the point with flag 1 may stand behind one
  // with flag 0. Unlike iSfSurfaceWidthSlopeAt, a result of 0 leaves the outputs untouched.
  for (SfSurfPoint* p = Seek(s, FromTol(chainage));
       p && boGeoEqual(p->chainage, chainage); p = Points::Next(p)) {
    if (p->jump == 1) {
      Put(width, p->width);
      Put(slope, p->slope);
      return 1;
    }
  }
  return 0;
}

int boSfSurfaceJumpRunAt(const SfSurface* s, double chainage) {
  // p is the first point at the chainage or beyond, so on ascending chainages prev lies in front
  // of it. The result is 1 when both carry flag 1, that is, when the chainage lies behind one jump
  // point and not past the next.
  const SfSurfPoint* p = pSfSurfaceFindPoint(s, chainage);
  const SfSurfPoint* prev = Points::Prev(p);
  return p && prev && p->jump == 1 && prev->jump == 1 ? 1 : 0;
}

void vSfSurfaceThinPoints(SfSurface* s, double widthTol, double slopeTol) {
  // a is the last point kept, b the one under test and c the one behind it. The first point is
  // never tested, and the loop ends when b is the last, so both ends of the surface stay.
  SfSurfPoint* a = pSfSurfaceFirstPoint(s);
  SfSurfPoint* b = Points::Next(a);
  while (b) {
    SfSurfPoint* c = Points::Next(b);
    if (!c) break;
    // Equal chainages at a and c leave no length to interpolate over, and one half of a jump must
    // stay even if its values fit.
    if (!boGeoEqual(a->chainage, c->chainage) && !InJump(b)) {
      const double w = dGeoInterpolate(a->chainage, c->chainage, a->width, c->width, b->chainage);
      const double sl = dGeoInterpolate(a->chainage, c->chainage, a->slope, c->slope, b->chainage);
      // Width and slope must both fit for the point to go; the tolerances themselves still count
      // as fitting.
      if (std::fabs(b->width - w) <= widthTol && std::fabs(b->slope - sl) <= slopeTol) {
        // The finger has to leave b while b is still linked.
        Unlinking(s, b);
        Points::Remove(&s->points, b);
        // a stays where it is, so the next point is tested across the widened gap between a and
        // its new neighbour.
        b = c;
        continue;
      }
    }
    a = b;
    b = c;
  }
}

// ---- reference heights ----------------------------------------------------------------------------

SfSurfRefHeights* SfSurfRefHeightsCreate() {
  auto* list = static_cast<SfSurfRefHeights*>(std::calloc(1, sizeof(SfSurfRefHeights)));
  if (list) vDLinkInit(&list->list, sizeof(SfSurfRefHeight), nullptr);
  return list;
}

void vSfSurfRefHeightsDelete(SfSurfRefHeights** list) {
  if (!list || !*list) return;
  vDLinkFreeAll(&(*list)->list);
  std::free(*list);
  *list = nullptr;
}

void vSfSurfRefHeightsCopy(SfSurfRefHeights* dst, const SfSurfRefHeights* src) {
  if (dst && src) Heights::CopyBytes(&dst->list, &src->list);
}

SfSurfRefHeight* pSfSurfRefHeightsFirst(const SfSurfRefHeights* list) {
  return list ? Heights::First(&list->list) : nullptr;
}
SfSurfRefHeight* pSfSurfRefHeightsLast(const SfSurfRefHeights* list) {
  return list ? Heights::Last(&list->list) : nullptr;
}

SfSurfRefHeight* pSfSurfRefHeightsNewBefore(SfSurfRefHeights* list, SfSurfRefHeight* before) {
  return list ? Heights::NewBefore(&list->list, before) : nullptr;
}

SfSurfRefHeight* pSfSurfRefHeightsInsert(SfSurfRefHeights* list, double chainage) {
  return list ? Heights::Insert(&list->list, chainage) : nullptr;
}

void vSfSurfRefHeightsRemove(SfSurfRefHeights* list, SfSurfRefHeight* e) {
  if (list) Heights::Remove(&list->list, e);
}

void vSfSurfRefHeightCopy(SfSurfRefHeight* dst, const SfSurfRefHeight* src) {
  if (!dst || !src) return;
  dst->chainage = src->chainage;
  dst->height = src->height;
}

SfSurfRefHeight* pSfSurfRefHeightsFindFrom(const SfSurfRefHeights* list, double chainage) {
  return list ? Heights::FindFrom(&list->list, chainage) : nullptr;
}

int iSfSurfRefHeightsCount(const SfSurfRefHeights* list) { return list ? Heights::Count(&list->list) : 0; }

int iSfSurfRefHeightsIndexOf(const SfSurfRefHeights* list, const SfSurfRefHeight* e) {
  return list ? Heights::IndexOf(&list->list, e) : -1;
}

int boSfSurfRefHeightsGetAt(const SfSurfRefHeights* list, double chainage, float* height) {
  // A chainage within the tolerance past the last entry still takes that entry's height.
  const SfSurfRefHeight* e = list ? Heights::FindFromTol(&list->list, chainage) : nullptr;
  if (!e || !boSfTableIsDefined(e->height)) return 0;
  // Tested before a predecessor is needed, so the chainage of the first entry gets its height as
  // well.
  if (boGeoEqual(e->chainage, chainage)) {
    Put(height, e->height);
    return 1;
  }
  const SfSurfRefHeight* p = Heights::Prev(e);
  // In front of the first entry there is nothing to interpolate from, and an undefined height on
  // either side gives no result. *height is written only together with the result 1.
  if (!p || !boSfTableIsDefined(p->height)) return 0;
  if (boGeoEqual(p->chainage, chainage)) {
    Put(height, p->height);
    return 1;
  }
  if (boGeoEqual(p->chainage, e->chainage)) return 0;
  Put(height, static_cast<float>(dGeoInterpolate(p->chainage, e->chainage, p->height, e->height, chainage)));
  return 1;
}

void vSfSurfRefHeightsThin(SfSurfRefHeights** list) {
  if (!list || !*list) return;
  DLinkList* l = &(*list)->list;
  // Starts at the second entry, and the loop asks for a successor, so p and n below exist and the
  // first and last entries are never removed.
  SfSurfRefHeight* e = Heights::Next(Heights::First(l));
  while (e && Heights::Next(e)) {
    SfSurfRefHeight* p = Heights::Prev(e);
    SfSurfRefHeight* n = Heights::Next(e);
    const double h = dGeoInterpolate(p->chainage, n->chainage, p->height, n->height, e->chainage);
    if (boGeoEqual(h, e->height)) {
      Heights::Remove(l, e);
      // The predecessor has a new neighbour: test it again when it has two.
      e = Heights::Prev(p) ? p : n;
    } else {
      e = n;
    }
  }
  // Two entries of height zero at the ends are all that remains, so the list itself is deleted and
  // the caller's pointer becomes null. Callers must read their pointer again afterwards;
  // boSfSurfRefHeightsGetAt gives 0 for a null list.
  const SfSurfRefHeight* first = Heights::First(l);
  if (Heights::Count(l) == 2 && boGeoEqual(first->height, 0.0) && boGeoEqual(Heights::Last(l)->height, 0.0))
    vSfSurfRefHeightsDelete(list);
}

// ---- the design-data root -------------------------------------------------------------------------

void vSfDesignFreeCalcSurfGen(SfDesign* d) {
  // Deleting also clears the pointer in the design, so a second call finds null and does nothing.
  if (d) vSfSurfGenDelete(&d->calcSurfGen);
}
