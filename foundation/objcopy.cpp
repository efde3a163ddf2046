// Copy, add-all and sort of host object sets, written once over a description of each kind.
#include "foundation/objcopy.h"

#include "foundation/fieldtransform.h"

namespace {

// The host operations of one kind of set.
template <class SetT, class ObjT>
struct SetKind {
  using Set = SetT;
  using Obj = ObjT;
  Set* (*create)();
  Obj* (*first)(const Set*);
  // A walk starts with first and calls next with the set and the current object until it gives
  // null.
  Obj* (*next)(const Set*, const Obj*);
  int (*count)(const Set*);
  long (*id)(const Obj*);
  // The loop in AddAll allows for a null result, so an object that could not be added is passed
  // over.
  Obj* (*addId)(Set*, const Obj*, long);
  // The second argument is the object that moves, the third the one it is placed in front of.
  bool (*moveBefore)(Set*, Obj*, Obj*);
  void (*empty)(Set*);
  void (*getGuid)(const Set*, char*);
  void (*setGuid)(Set*, const char*);
  // Takes a const set but gives a writable field description, so one entry serves both the source
  // and the target.
  GrFields* (*fields)(const Set*);
};

// The entries are positional and follow the member order of SetKind. Each member has a different
// function type, so two swapped entries do not compile. The lambda gives every kind the same
// create call without arguments, whatever its host function takes.
constexpr SetKind<GrLineSet, GrLine> kLines{
    [] { return LiLinesCreate(0, 0); }, LiLinesGetFirst, LiLinesGetNext, iLiLinesGetCount,
    lLiLineGetID, LiLinesAddLineID, boLiLinesMoveLine, vLiLinesDeleteLines, vLiLinesGetGuid,
    vLiLinesSetGuid, pViLFieldsGet};
constexpr SetKind<GrPointSet, GrPoint> kPoints{
    [] { return PoPointsCreate(0); }, PoPointsGetFirst, PoPointsGetNext, iPoPointsGetCount,
    lPoPointGetID, PoPointsAddPointID, boPoPointsMovePoint, vPoPointsDeletePoints, vPoPointsGetGuid,
    vPoPointsSetGuid, pViPFieldsGet};
constexpr SetKind<GrPolygonSet, GrPolygon> kPolygons{
    [] { return YgPolygonsCreate(0, 0); }, YgPolygonsGetFirst, YgPolygonsGetNext, iYgPolygonsGetCount,
    lYgPolygonGetID, YgPolygonsAddPolygonID, boYgPolygonsMovePolygon, vYgPolygonsDeleteLines,
    vYgPolygonsGetGuid, vYgPolygonsSetGuid, pViYFieldsGet};
constexpr SetKind<GrTextSet, GrText> kTexts{
    [] { return TeTextsCreate(0); }, TeTextsGetFirst, TeTextsGetNext, iTeTextsGetCount,
    lTeTextGetID, TeTextsAddTextID, boTeTextsMoveText, vTeTextsDeleteTexts, vTeTextsGetGuid,
    vTeTextsSetGuid, pViTFieldsGet};
constexpr SetKind<GrNetSet, GrNet> kNets{
    [] { return TrNetsCreate(0); }, TrNetsGetFirst, TrNetsGetNext, iTrNetsGetCount,
    lTrNetGetID, TrNetsAddNetID, boTrNetsMoveNet, vTrNetsDeleteNets, vTrNetsGetGuid,
    vTrNetsSetGuid, pViNFieldsGet};
constexpr SetKind<GrCloudSet, GrCloud> kClouds{
    [] { return PtCloudsCreate(); }, PtCloudsGetFirst, PtCloudsGetNext, iPtCloudsGetCount,
    lPtCloudGetID, PtCloudsAddCloudID, boPtCloudsMoveCloud, vPtCloudsDeleteClouds, vPtCloudsGetGuid,
    vPtCloudsSetGuid, pViCFieldsGet};

// K is deduced from the kind table passed in, and both set parameters take their type from it, so
// a table cannot be paired with sets of another kind.
template <class K>
void AddAll(const K& k, typename K::Set* dst, const typename K::Set* src, bool withFields) {
  if (!dst || !src) return;
  // Field descriptions are fetched once for the whole walk, and only when values are wanted. The
  // definitions themselves are not touched here; Copy brings them over beforehand.
  GrFields* dstFields = withFields ? k.fields(dst) : nullptr;
  const GrFields* srcFields = withFields ? k.fields(src) : nullptr;
  // Only the objects src holds now: when dst is src, the copies appended on the way are not walked.
  int left = k.count(src);
  // With three objects added to themselves, left runs 3, 2, 1 and the walk stops in front of the
  // first appended copy; without the counter it would keep meeting its own copies. The test on obj
  // covers a walk that ends early.
  for (auto* obj = k.first(src); obj && left > 0; obj = k.next(src, obj), --left) {
    // The identifier is passed on without a look at what dst already holds, so a target that is
    // not empty may be handed one it has.
    auto* copy = k.addId(dst, obj, k.id(obj));
    // A failed add skips only the values of that object; the remaining objects are still added.
    if (withFields && copy) vGoCopyFields(dstFields, copy, srcFields, obj);
  }
}

template <class K>
void Copy(const K& k, typename K::Set* dst, const typename K::Set* src, bool withFields) {
  // The test for the same set has to come before the emptying below, which would otherwise destroy
  // the source before it is read.
  if (!dst || !src || dst == src) return;
  k.empty(dst);
  // Zero-filled, so a source that writes no identifier text leaves guid[0] at 0 and dst keeps the
  // text it had.
  char guid[kGrGuidBufSize] = {};
  k.getGuid(src, guid);
  if (guid[0]) k.setGuid(dst, guid);
  // Definitions go first: AddAll copies values object by object and needs the fields of dst in
  // place by then.
  if (withFields) vGoCopyFieldDefs(k.fields(dst), k.fields(src));
  AddAll(k, dst, src, withFields);
}

// Bubble passes over neighbouring pairs; a successor with a smaller identifier moves in front of the
// current object, which stays current. Stable, and a sorted set costs one pass.
template <class K>
void SortById(const K& k, typename K::Set* set) {
  const int n = k.count(set);
  if (n < 2) return;
  // Each pass carries the largest remaining identifier to the end, so the next one can stop a pair
  // earlier. For 3, 1, 2 the first pass moves 1 and then 2 in front of 3; the second compares 1
  // with 2, moves nothing and ends the sort.
  for (int pass = 0; pass < n - 1; ++pass) {
    bool moved = false;
    auto* cur = k.first(set);
    for (int pair = 0; pair < n - 1 - pass && cur; ++pair) {
      auto* succ = k.next(set, cur);
      if (!succ) break;
      // Strictly greater: with >= equal identifiers would change places and the sort would no
      // longer be stable.
      if (k.id(cur) > k.id(succ)) {
        k.moveBefore(set, succ, cur);
        moved = true;
      } else {
        // Only an unmoved pair advances cur. After a move cur already stands one place further on,
        // and its next successor is a new one.
        cur = succ;
      }
    }
    if (!moved) break;
  }
}

// dst is a reference to the pointer in the layer record and is overwritten without freeing what it
// held, so the record must have been cleaned up first.
template <class K>
void CopyLayerSet(const K& k, typename K::Set*& dst, const typename K::Set* src, bool withFields) {
  if (!src) return;
  dst = k.create();
  Copy(k, dst, src, withFields);
}

}  // namespace

void vGoLinesCopy(GrLineSet* dst, const GrLineSet* src, bool withFields) { Copy(kLines, dst, src, withFields); }
void vGoPointsCopy(GrPointSet* dst, const GrPointSet* src, bool withFields) { Copy(kPoints, dst, src, withFields); }
void vGoPolygonsCopy(GrPolygonSet* dst, const GrPolygonSet* src, bool withFields) {
  Copy(kPolygons, dst, src, withFields);
}
void vGoTextsCopy(GrTextSet* dst, const GrTextSet* src, bool withFields) { Copy(kTexts, dst, src, withFields); }
void vGoNetsCopy(GrNetSet* dst, const GrNetSet* src, bool withFields) { Copy(kNets, dst, src, withFields); }
void vGoCloudsCopy(GrCloudSet* dst, const GrCloudSet* src, bool withFields) { Copy(kClouds, dst, src, withFields); }

void vGoLinesAddAll(GrLineSet* dst, const GrLineSet* src, bool withFields) { AddAll(kLines, dst, src, withFields); }
void vGoPointsAddAll(GrPointSet* dst, const GrPointSet* src, bool withFields) {
  AddAll(kPoints, dst, src, withFields);
}
void vGoPolygonsAddAll(GrPolygonSet* dst, const GrPolygonSet* src, bool withFields) {
  AddAll(kPolygons, dst, src, withFields);
}
void vGoTextsAddAll(GrTextSet* dst, const GrTextSet* src, bool withFields) { AddAll(kTexts, dst, src, withFields); }
void vGoNetsAddAll(GrNetSet* dst, const GrNetSet* src, bool withFields) { AddAll(kNets, dst, src, withFields); }
void vGoCloudsAddAll(GrCloudSet* dst, const GrCloudSet* src, bool withFields) {
  AddAll(kClouds, dst, src, withFields);
}

void vGoLinesSortById(GrLineSet* set) { SortById(kLines, set); }
void vGoPointsSortById(GrPointSet* set) { SortById(kPoints, set); }
void vGoPolygonsSortById(GrPolygonSet* set) { SortById(kPolygons, set); }
void vGoTextsSortById(GrTextSet* set) { SortById(kTexts, set); }
void vGoNetsSortById(GrNetSet* set) { SortById(kNets, set); }
void vGoCloudsSortById(GrCloudSet* set) { SortById(kClouds, set); }

void vGoLayerCopy(GrLayer* dst, const GrLayer* src, bool withFields) {
  if (!dst || !src || dst == src) return;
  // Has to precede the six calls below: they replace the set pointers, and a kind missing in src
  // is left as the cleanup put it.
  vGrLayerCleanup(dst);
  CopyLayerSet(kPoints, dst->pPoints, src->pPoints, withFields);
  CopyLayerSet(kLines, dst->pLines, src->pLines, withFields);
  CopyLayerSet(kPolygons, dst->pPolygons, src->pPolygons, withFields);
  CopyLayerSet(kTexts, dst->pTexts, src->pTexts, withFields);
  CopyLayerSet(kNets, dst->pNets, src->pNets, withFields);
  CopyLayerSet(kClouds, dst->pClouds, src->pClouds, withFields);
}
