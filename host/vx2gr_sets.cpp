// Object sets of the graphics database (lines, polygons, points, texts, nets, clouds), the point and
// text objects, and layer records.
#include <cstring>

#include "host/vx2gr_internal.h"

// ---------------------------------------------------------------------------------------------------
// Shared set machinery

void grCopyGuid(char* dst, const char* src) {
  // A null source is treated as an empty string. The destination must have room for kGrGuidMax
  // characters plus the terminator, because longer input is cut to that length and the terminator
  // goes right after it.
  size_t n = src ? std::strlen(src) : 0;
  if (n > static_cast<size_t>(kGrGuidMax)) n = kGrGuidMax;
  // The length test also keeps a null source away from memcpy, which may not be given one even for
  // zero bytes.
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// The kind is recorded in the set and again in its embedded field list, which also keeps a raw
// pointer back to the set. A set must therefore stay at the address it was initialised at.
void grSetInit(GrSetBase* set, int kind) {
  set->kind = kind;
  set->fields.kind = kind;
  set->fields.set = set;
}

// The object must not be in a set already: its owner is overwritten without unlinking it from the
// old chain, which would leave that set's count and links wrong.
void grSetLink(GrSetBase* set, GrObject* obj, GrObject* before) {
  obj->owner = set;
  grChainLink(set, obj, before);
  set->count++;
}

// The set is taken from the object's own owner field, so a free-standing object passes through
// unchanged. The object is not freed; afterwards it belongs to the caller.
void grSetUnlink(GrObject* obj) {
  GrSetBase* set = obj->owner;
  if (!set) return;
  grChainUnlink(set, obj);
  obj->next = obj->prev = nullptr;
  obj->owner = nullptr;
  set->count--;
  // Values of a set's field list mean nothing outside it.
  obj->values.clear();
}

// Deletion picks the concrete type from kind, so kind must match what was allocated, and a new
// kind of object needs its own case here. Neither the chain nor the count is touched; callers
// unlink first or reset the whole chain afterwards.
void grObjectFree(GrObject* obj) {
  if (!obj) return;
  switch (obj->kind) {
    case kGrKindLine:
    case kGrKindPolygon: {
      // Polygons are GrLine objects too, hence the shared case. The parts go first, while the line
      // that leads to them still exists.
      GrLine* line = static_cast<GrLine*>(obj);
      grLineFreeParts(line);
      delete line;
      break;
    }
    case kGrKindPoint: delete static_cast<GrPoint*>(obj); break;
    case kGrKindText: delete static_cast<GrText*>(obj); break;
    case kGrKindNet: delete static_cast<GrNet*>(obj); break;
    case kGrKindCloud: delete static_cast<GrCloud*>(obj); break;
    default: break;
  }
}

// Frees the objects without unlinking them one by one, since the whole chain is dropped at the
// end. The set must not be null; deleteSet and clearSet check that.
void grSetDeleteAll(GrSetBase* set) {
  GrObject* obj = set->first;
  while (obj) {
    // The link has to be read before the object holding it is freed.
    GrObject* next = obj->next;
    grObjectFree(obj);
    obj = next;
  }
  // clearSet leaves the set in use, so the ends and the count must describe an empty chain rather
  // than freed objects.
  set->first = set->last = nullptr;
  set->count = 0;
}

// Reorders within one set by working on the chain directly. Going through grSetUnlink would clear
// the object's field values and disturb owner and count, none of which change in a move.
bool grSetMove(GrSetBase* set, GrObject* obj, GrObject* before) {
  if (!set || !obj || obj->owner != set) return false;
  // A neighbour from another set is refused, as linking next to it would tangle two chains.
  if (before && before->owner != set) return false;
  // Moving an object before itself counts as success and must stop here, because after the unlink
  // the neighbour would no longer be in the chain.
  if (obj == before) return true;
  grChainUnlink(set, obj);
  grChainLink(set, obj, before);
  return true;
}

// Ids need not be unique, so a previous hit can be passed as after to continue the search. With
// ids 5, 7, 5, a search for 5 gives the first object, then the third, then null. A null after, or
// one owned by another set, starts again from the front.
GrObject* grSetFindId(const GrSetBase* set, long id, const GrObject* after) {
  if (!set) return nullptr;
  GrObject* obj = after && after->owner == set ? after->next : set->first;
  for (; obj; obj = obj->next) {
    if (obj->id == id) return obj;
  }
  return nullptr;
}

namespace {

// Obj comes first so that callers can name it and leave Set to be deduced. The cast relies on the
// set holding objects of that one type.
template <class Obj, class Set>
Obj* firstOf(const Set* set) {
  return set ? static_cast<Obj*>(set->first) : nullptr;
}

// The owner check ends a walk with null when the object has left the set. To delete while walking,
// fetch the next object first, because this reads fields of the current one.
template <class Obj, class Set>
Obj* nextOf(const Set* set, const Obj* obj) {
  if (!set || !obj || obj->owner != set) return nullptr;
  return static_cast<Obj*>(obj->next);
}

// The objects are freed before the set, whose chain is the way to reach them. The delete uses the
// concrete set type.
template <class Set>
void deleteSet(Set* set) {
  if (!set) return;
  grSetDeleteAll(set);
  delete set;
}

// Empties the chain but keeps the set with its kind, guid and field list, ready for new objects.
template <class Set>
void clearSet(Set* set) {
  if (set) grSetDeleteAll(set);
}

// Reads the counter kept by grSetLink and grSetUnlink, so the cost does not grow with the set.
template <class Set>
int countOf(const Set* set) {
  return set ? set->count : 0;
}

// An object that is free-standing or owned by another set is left alone and not freed, so the
// caller still has it.
template <class Obj>
void deleteFromSet(GrSetBase* set, Obj* obj) {
  if (!set || !obj || obj->owner != set) return;
  // Unlinking comes first because grObjectFree does not repair the neighbours' links or the count.
  grSetUnlink(obj);
  grObjectFree(obj);
}

// Unlike deleteFromSet, this needs no set and accepts both cases: an object still in a set is
// taken out first, keeping that set's chain and count right.
template <class Obj>
void freeStanding(Obj* obj) {
  if (!obj) return;
  if (obj->owner) grSetUnlink(obj);
  grObjectFree(obj);
}

// A null set yields an empty string, so the caller's buffer is filled either way. It needs room
// for kGrGuidMax characters plus the terminator.
void getSetGuid(const GrSetBase* set, char* guid) {
  if (guid) grCopyGuid(guid, set ? set->guid : "");
}

void setSetGuid(GrSetBase* set, const char* guid) {
  if (set) grCopyGuid(set->guid, guid);
}

// The object fields every copy carries.
void copyCommon(GrObject* dst, const GrObject* src, long id) {
  // The id comes from the caller, not the source. Owner, links and field values are deliberately
  // not part of the copy: it is linked afterwards, and the values belong to the source set's field
  // list.
  dst->id = id;
  grCopyGuid(dst->guid, src->guid);
  dst->label = src->label;
}

// Line and polygon sets share this constructor and differ in the kind passed, which createInSet
// later reads to mark new lines as polygons.
GrLineSet* newLineSet(int kind, int elmDataSize, int lineDataWords) {
  GrLineSet* set = new GrLineSet();
  grSetInit(set, kind);
  set->elmDataSize = elmDataSize;
  // Negative word counts become zero: -3 is stored as 0, 4 stays 4.
  set->lineDataWords = lineDataWords > 0 ? lineDataWords : 0;
  return set;
}

// The clone is made with the word count and element data size of the receiving set, not those of
// the source, so that all its lines share one layout. The source may belong to any set or none and
// is not altered.
GrLine* addLineCopy(GrLineSet* set, const GrLine* line, long id) {
  if (!set || !line) return nullptr;
  GrLine* copy = grLineClone(line, set->lineDataWords, set->elmDataSize);
  copy->id = id;
  grSetLink(set, copy, nullptr);
  return copy;
}

GrLine* createInSet(GrLineSet* set, GrLine* before, long id, bool is3d, const char* label) {
  if (!set) return nullptr;
  // A neighbour from another set is dropped and the line is still created, whereas grSetMove
  // refuses such a call.
  if (before && before->owner != set) before = nullptr;
  GrLine* line = grLineNew(set->lineDataWords, set->elmDataSize, is3d);
  line->polygon = set->kind == kGrKindPolygon;
  line->id = id;
  if (label) line->label = label;
  grSetLink(set, line, before);
  return line;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Line sets

GrLineSet* LiLinesCreate(int elmDataSize, int lineDataWords) {
  return newLineSet(kGrKindLine, elmDataSize, lineDataWords);
}
void vLiLinesDelete(GrLineSet* set) { deleteSet(set); }
void vLiLinesDeleteLines(GrLineSet* set) { clearSet(set); }
GrLine* LiLinesGetFirst(const GrLineSet* set) { return firstOf<GrLine>(set); }
GrLine* LiLinesGetNext(const GrLineSet* set, const GrLine* line) { return nextOf(set, line); }
GrLine* LiLinesGetLast(const GrLineSet* set) { return set ? static_cast<GrLine*>(set->last) : nullptr; }
// Backward counterpart of nextOf with the same owner check; start from LiLinesGetLast and stop at
// null.
GrLine* LiLinesGetPrev(const GrLineSet* set, const GrLine* line) {
  if (!set || !line || line->owner != set) return nullptr;
  return static_cast<GrLine*>(line->prev);
}
int iLiLinesGetCount(const GrLineSet* set) { return countOf(set); }
GrLine* LiLinesAddLineID(GrLineSet* set, const GrLine* line, long id) { return addLineCopy(set, line, id); }
GrLine* LiLinesCreate2dLine(GrLineSet* set, long id, const char* label) {
  return createInSet(set, nullptr, id, false, label);
}
GrLine* LiLinesCreate3dLine(GrLineSet* set, long id, const char* label) {
  return createInSet(set, nullptr, id, true, label);
}
GrLine* LiLinesCreateLineBefore(GrLineSet* set, GrLine* before, long id, int is3d) {
  return createInSet(set, before, id, is3d != 0, nullptr);
}
// Finds the first match in chain order; later lines with the same id are reached by walking the
// set.
GrLine* LiLinesFindID(const GrLineSet* set, long id) {
  return static_cast<GrLine*>(grSetFindId(set, id, nullptr));
}
bool boLiLinesMoveLine(GrLineSet* set, GrLine* line, GrLine* before) { return grSetMove(set, line, before); }
void vLiLinesDeleteLine(GrLineSet* set, GrLine* line) { deleteFromSet(set, line); }
void vLiLinesGetGuid(const GrLineSet* set, char* guid) { getSetGuid(set, guid); }
void vLiLinesSetGuid(GrLineSet* set, const char* guid) { setSetGuid(set, guid); }

// Adds up the unused slots in each line's element pool, in bytes. Two lines with 3 and 2 free
// slots of 64 bytes give 192 + 128 = 320.
long lLiLinesGetMemPoolGarbage(const GrLineSet* set) {
  if (!set) return 0;
  long bytes = 0;
  for (const GrObject* obj = set->first; obj; obj = obj->next) {
    const GrLine* line = static_cast<const GrLine*>(obj);
    bytes += static_cast<long>(line->pool.freeCount * line->pool.elmSize);
  }
  return bytes;
}

// The name is resolved in the field list of the set, so pass the set that owns the line.
void vLiLineSetField(GrLineSet* set, GrLine* line, const char* name, const char* value) {
  if (set) boViFieldsSetOrAddFieldByName(&set->fields, line, name, value);
}

// ---------------------------------------------------------------------------------------------------
// Polygon sets

GrPolygonSet* YgPolygonsCreate(int elmDataSize, int lineDataWords) {
  // Polygons use the line types throughout; the set's kind and the polygon flag on each line tell
  // them apart.
  return newLineSet(kGrKindPolygon, elmDataSize, lineDataWords);
}
void vYgPolygonsDelete(GrPolygonSet* set) { deleteSet(set); }
void vYgPolygonsDeleteLines(GrPolygonSet* set) { clearSet(set); }
GrPolygon* YgPolygonsGetFirst(const GrPolygonSet* set) { return firstOf<GrLine>(set); }
GrPolygon* YgPolygonsGetNext(const GrPolygonSet* set, const GrPolygon* polygon) { return nextOf(set, polygon); }
int iYgPolygonsGetCount(const GrPolygonSet* set) { return countOf(set); }
GrPolygon* YgPolygonsAddPolygonID(GrPolygonSet* set, const GrPolygon* polygon, long id) {
  GrLine* copy = addLineCopy(set, polygon, id);
  // The source may be an open line, so the flag is set on the copy whatever the source had.
  if (copy) copy->polygon = true;
  return copy;
}
GrPolygon* YgPolygonsCreate2dLine(GrPolygonSet* set, long id, const char* label) {
  return createInSet(set, nullptr, id, false, label);
}
GrPolygon* YgPolygonsCreate3dLine(GrPolygonSet* set, long id, const char* label) {
  return createInSet(set, nullptr, id, true, label);
}
GrPolygon* YgPolygonsFindID(const GrPolygonSet* set, long id, const GrPolygon* after) {
  return static_cast<GrLine*>(grSetFindId(set, id, after));
}
bool boYgPolygonsMovePolygon(GrPolygonSet* set, GrPolygon* polygon, GrPolygon* before) {
  return grSetMove(set, polygon, before);
}
void vYgPolygonsDeleteLine(GrPolygonSet* set, GrPolygon* polygon) { deleteFromSet(set, polygon); }
void vYgPolygonsPoolFreeTail(GrPolygonSet*) {
  // Each polygon gives its memory back when it is deleted; the set keeps nothing for later reuse.
}
void vYgPolygonsGetGuid(const GrPolygonSet* set, char* guid) { getSetGuid(set, guid); }
void vYgPolygonsSetGuid(GrPolygonSet* set, const char* guid) { setSetGuid(set, guid); }

// ---------------------------------------------------------------------------------------------------
// Points

GrPoint* PoPointCreate() {
  // The kind must be set here, since grObjectFree chooses the delete by it. The caller owns the
  // point until it is deleted or linked into a set.
  GrPoint* p = new GrPoint();
  p->kind = kGrKindPoint;
  return p;
}
void vPoPointDelete(GrPoint* point) { freeStanding(point); }
long lPoPointGetID(const GrPoint* point) { return point ? point->id : 0; }
// No set is needed for the change: searches read the id from the object itself, so there is no
// index to update. Duplicates are not checked.
void vPoPointSetID(GrPointSet*, GrPoint* point, long id) {
  if (point) point->id = id;
}
// Points into the object, so it shows later changes and is valid until the point is deleted.
const GeoPoint3d* pPoPointGetP(const GrPoint* point) { return point ? &point->p : nullptr; }
void vPoPointSetP(GrPoint* point, const GeoPoint3d& p) {
  if (point) point->p = p;
}
double dPoPointGetRotation(const GrPoint* point) { return point ? point->rotation : 0.0; }
void vPoPointSetRotation(GrPoint* point, double rotation) {
  if (point) point->rotation = rotation;
}
// The text belongs to the point and is valid until its label changes or the point is deleted.
const char* sPoPointGetLabel(const GrPoint* point) { return point ? point->label.c_str() : ""; }
void vPoPointSetLabel(GrPoint* point, const char* label) {
  if (point) point->label = label ? label : "";
}
const char* sPoPointGetSymbol(const GrPoint* point) { return point ? point->symbol.c_str() : ""; }
void vPoPointSetSymbol(GrPoint* point, const char* symbol) {
  if (point) point->symbol = symbol ? symbol : "";
}
void vPoPointGetGuid(const GrPoint* point, char* guid) {
  if (guid) grCopyGuid(guid, point ? point->guid : "");
}
void vPoPointSetGuid(GrPoint* point, const char* guid) {
  if (point) grCopyGuid(point->guid, guid);
}
// A point gives a box of zero size at its position; a null point leaves the box empty.
void vPoPointGetExtent(const GrPoint* point, GeoBox2d* box) {
  if (!box) return;
  grBoxEmpty(box);
  if (point) grBoxAdd(box, point->p.x, point->p.y);
}

GrPointSet* PoPointsCreate(int) {
  GrPointSet* set = new GrPointSet();
  grSetInit(set, kGrKindPoint);
  return set;
}
void vPoPointsDelete(GrPointSet* set) { deleteSet(set); }
void vPoPointsDeletePoints(GrPointSet* set) { clearSet(set); }
GrPoint* PoPointsGetFirst(const GrPointSet* set) { return firstOf<GrPoint>(set); }
GrPoint* PoPointsGetNext(const GrPointSet* set, const GrPoint* point) { return nextOf(set, point); }
int iPoPointsGetCount(const GrPointSet* set) { return countOf(set); }
// Copies the content but not the field values, and links the copy once it is complete. A field
// added to GrPoint must be added here too, or copies lose it.
GrPoint* PoPointsAddPointID(GrPointSet* set, const GrPoint* point, long id) {
  if (!set || !point) return nullptr;
  GrPoint* copy = PoPointCreate();
  copyCommon(copy, point, id);
  copy->p = point->p;
  copy->rotation = point->rotation;
  copy->symbol = point->symbol;
  grSetLink(set, copy, nullptr);
  return copy;
}
GrPoint* PoPointsCreatePoint(GrPointSet* set, long id, double x, double y, double z, const char* label,
                             const char* symbol) {
  if (!set) return nullptr;
  GrPoint* p = PoPointCreate();
  p->id = id;
  p->p = {x, y, z};
  if (label) p->label = label;
  if (symbol) p->symbol = symbol;
  grSetLink(set, p, nullptr);
  return p;
}
GrPoint* PoPointsFindID(const GrPointSet* set, long id) {
  return static_cast<GrPoint*>(grSetFindId(set, id, nullptr));
}
bool boPoPointsMovePoint(GrPointSet* set, GrPoint* point, GrPoint* before) {
  return grSetMove(set, point, before);
}
void vPoPointsDeletePoint(GrPointSet* set, GrPoint* point) { deleteFromSet(set, point); }
void vPoPointsGetGuid(const GrPointSet* set, char* guid) { getSetGuid(set, guid); }
void vPoPointsSetGuid(GrPointSet* set, const char* guid) { setSetGuid(set, guid); }

// ---------------------------------------------------------------------------------------------------
// Texts

GrText* TeTextCreate() {
  GrText* t = new GrText();
  t->kind = kGrKindText;
  return t;
}
void vTeTextDelete(GrText* text) { freeStanding(text); }
long lTeTextGetID(const GrText* text) { return text ? text->id : 0; }
void vTeTextSetID(GrTextSet*, GrText* text, long id) {
  if (text) text->id = id;
}
const GeoPoint3d* pTeTextGetP(const GrText* text) { return text ? &text->p : nullptr; }
void vTeTextSetP(GrText* text, const GeoPoint3d& p) {
  if (text) text->p = p;
}
double dTeTextGetRotation(const GrText* text) { return text ? text->rotation : 0.0; }
void vTeTextSetRotation(GrText* text, double rotation) {
  if (text) text->rotation = rotation;
}
const char* sTeTextGetLabel(const GrText* text) { return text ? text->label.c_str() : ""; }
void vTeTextSetLabel(GrText* text, const char* label) {
  if (text) text->label = label ? label : "";
}
int iTeTextGetAlign(const GrText* text) { return text ? text->align : 0; }
void vTeTextSetAlign(GrText* text, int align) {
  if (text) text->align = align;
}
void vTeTextGetGuid(const GrText* text, char* guid) {
  if (guid) grCopyGuid(guid, text ? text->guid : "");
}
void vTeTextSetGuid(GrText* text, const char* guid) {
  if (text) grCopyGuid(text->guid, guid);
}
// Covers the anchor position alone; label length, rotation and alignment do not widen the box.
void vTeTextGetExtent(const GrText* text, GeoBox2d* box) {
  if (!box) return;
  grBoxEmpty(box);
  if (text) grBoxAdd(box, text->p.x, text->p.y);
}

GrTextSet* TeTextsCreate(int) {
  GrTextSet* set = new GrTextSet();
  grSetInit(set, kGrKindText);
  return set;
}
void vTeTextsDelete(GrTextSet* set) { deleteSet(set); }
void vTeTextsDeleteTexts(GrTextSet* set) { clearSet(set); }
GrText* TeTextsGetFirst(const GrTextSet* set) { return firstOf<GrText>(set); }
GrText* TeTextsGetNext(const GrTextSet* set, const GrText* text) { return nextOf(set, text); }
int iTeTextsGetCount(const GrTextSet* set) { return countOf(set); }
GrText* TeTextsAddTextID(GrTextSet* set, const GrText* text, long id) {
  if (!set || !text) return nullptr;
  GrText* copy = TeTextCreate();
  copyCommon(copy, text, id);
  copy->p = text->p;
  copy->rotation = text->rotation;
  copy->align = text->align;
  grSetLink(set, copy, nullptr);
  return copy;
}
GrText* TeTextsCreateText(GrTextSet* set, long id, double x, double y, double z, const char* label) {
  if (!set) return nullptr;
  GrText* t = TeTextCreate();
  t->id = id;
  t->p = {x, y, z};
  if (label) t->label = label;
  grSetLink(set, t, nullptr);
  return t;
}
GrText* TeTextsFindID(const GrTextSet* set, long id) {
  return static_cast<GrText*>(grSetFindId(set, id, nullptr));
}
bool boTeTextsMoveText(GrTextSet* set, GrText* text, GrText* before) { return grSetMove(set, text, before); }
void vTeTextsDeleteText(GrTextSet* set, GrText* text) { deleteFromSet(set, text); }
void vTeTextsGetGuid(const GrTextSet* set, char* guid) { getSetGuid(set, guid); }
void vTeTextsSetGuid(GrTextSet* set, const char* guid) { setSetGuid(set, guid); }

// ---------------------------------------------------------------------------------------------------
// Net and cloud sets (the objects themselves are in vx2gr_nets.cpp)

GrNetSet* TrNetsCreate(int) {
  GrNetSet* set = new GrNetSet();
  grSetInit(set, kGrKindNet);
  return set;
}
void vTrNetsDelete(GrNetSet* set) { deleteSet(set); }
void vTrNetsDeleteNets(GrNetSet* set) { clearSet(set); }
GrNet* TrNetsGetFirst(const GrNetSet* set) { return firstOf<GrNet>(set); }
GrNet* TrNetsGetNext(const GrNetSet* set, const GrNet* net) { return nextOf(set, net); }
int iTrNetsGetCount(const GrNetSet* set) { return countOf(set); }
// Each net field is carried over by name, so a new one has to be added here as well.
GrNet* TrNetsAddNetID(GrNetSet* set, const GrNet* net, long id) {
  if (!set || !net) return nullptr;
  GrNet* copy = TrNetCreate();
  copyCommon(copy, net, id);
  copy->pts = net->pts;
  copy->tris = net->tris;
  copy->attribs = net->attribs;
  copy->compressedSize = net->compressedSize;
  copy->offsetX = net->offsetX;
  copy->offsetY = net->offsetY;
  grSetLink(set, copy, nullptr);
  return copy;
}
GrNet* TrNetsFindID(const GrNetSet* set, long id) { return static_cast<GrNet*>(grSetFindId(set, id, nullptr)); }
bool boTrNetsMoveNet(GrNetSet* set, GrNet* net, GrNet* before) { return grSetMove(set, net, before); }
void vTrNetsDeleteNet(GrNetSet* set, GrNet* net) { deleteFromSet(set, net); }
void vTrNetsGetGuid(const GrNetSet* set, char* guid) { getSetGuid(set, guid); }
void vTrNetsSetGuid(GrNetSet* set, const char* guid) { setSetGuid(set, guid); }

GrCloudSet* PtCloudsCreate() {
  GrCloudSet* set = new GrCloudSet();
  grSetInit(set, kGrKindCloud);
  return set;
}
void vPtCloudsDelete(GrCloudSet* set) { deleteSet(set); }
void vPtCloudsDeleteClouds(GrCloudSet* set) { clearSet(set); }
GrCloud* PtCloudsGetFirst(const GrCloudSet* set) { return firstOf<GrCloud>(set); }
GrCloud* PtCloudsGetNext(const GrCloudSet* set, const GrCloud* cloud) { return nextOf(set, cloud); }
int iPtCloudsGetCount(const GrCloudSet* set) { return countOf(set); }
GrCloud* PtCloudsAddCloudID(GrCloudSet* set, const GrCloud* cloud, long id) {
  if (!set || !cloud) return nullptr;
  GrCloud* copy = PtCloudCreate();
  copyCommon(copy, cloud, id);
  copy->pts = cloud->pts;
  copy->attribs = cloud->attribs;
  grSetLink(set, copy, nullptr);
  return copy;
}
GrCloud* PtCloudsFindID(const GrCloudSet* set, long id) {
  return static_cast<GrCloud*>(grSetFindId(set, id, nullptr));
}
bool boPtCloudsMoveCloud(GrCloudSet* set, GrCloud* cloud, GrCloud* before) {
  return grSetMove(set, cloud, before);
}
void vPtCloudsDeleteCloud(GrCloudSet* set, GrCloud* cloud) { deleteFromSet(set, cloud); }
void vPtCloudsGetGuid(const GrCloudSet* set, char* guid) { getSetGuid(set, guid); }
void vPtCloudsSetGuid(GrCloudSet* set, const char* guid) { setSetGuid(set, guid); }

void vTrNetDelete(GrNet* net) { freeStanding(net); }
void vPtCloudDelete(GrCloud* cloud) { freeStanding(cloud); }

// ---------------------------------------------------------------------------------------------------
// Layers

void vGrLayerCleanup(GrLayer* layer) {
  // Deletes the six sets with all their objects, but not the layer record, which stays with the
  // caller. Sets that are null are skipped by the delete functions.
  if (!layer) return;
  vLiLinesDelete(layer->pLines);
  vPoPointsDelete(layer->pPoints);
  vTeTextsDelete(layer->pTexts);
  vYgPolygonsDelete(layer->pPolygons);
  vTrNetsDelete(layer->pNets);
  vPtCloudsDelete(layer->pClouds);
  // Clearing the pointers lets the record be cleaned up again or given new sets without touching
  // freed ones.
  layer->pLines = nullptr;
  layer->pPoints = nullptr;
  layer->pTexts = nullptr;
  layer->pPolygons = nullptr;
  layer->pNets = nullptr;
  layer->pClouds = nullptr;
}
