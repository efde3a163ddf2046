/*
 * Holds a road database's parts and scalar settings, many of them as a committed value with an
 * edit value beside it. Editing a part first copies the committed object into the edit field; a
 * commit moves that object over and frees the old one, and a discard drops it. Descriptors built
 * from member pointers name the fields, so a handful of templates serve the part types, while work
 * on a part's contents goes through the hooks registered for its type. Those hooks must be in
 * place before parts are made, which the initialisation sees to. Copying, comparing, committing
 * and freeing a whole database list the slots by hand, so a new slot has to be entered in each of
 * them.
 */
#include "roaddb/sfdb.h"

#include <cstdlib>
#include <cstring>

#include "foundation/str.h"

namespace {

// One part slot: its committed field, its edit field (null member for slots without an edit copy)
// and the kind handed to the type's hooks.
template <class T>
struct Slot {
  T* SfDb::*committed;  // committed part
  T* SfDb::*edit;       // edit copy; null for slots without one
  int kind;             // list kind or section mode; 0 elsewhere
};

// A slot with a null edit pointer may only go through Get, Store and the committed-side helpers:
// Edit, Current, Commit and Discard apply slot.edit without testing it.
constexpr Slot<SfAdmData> kAdmData{&SfDb::admData, nullptr, 0};
constexpr Slot<SfHyperlinksData> kHyperlinks{&SfDb::hyperlinks, nullptr, 0};
constexpr Slot<SfAlignLineSet> kAlignLines{&SfDb::alignLines, &SfDb::alignLinesEdit, 0};
constexpr Slot<SfSectParams> kSectParams{&SfDb::sectParams, &SfDb::sectParamsEdit, 0};
constexpr Slot<SfSectTriangParams> kSectTriangParams{&SfDb::sectTriangParams, nullptr, 0};
constexpr Slot<SfLayerNameList> kLayerNames{&SfDb::layerNames, &SfDb::layerNamesEdit, 0};
constexpr Slot<SfMassTypeList> kCsectMassTypes{&SfDb::csectMassTypes, &SfDb::csectMassTypesEdit, 0};
// Two slots can share a part type, and then the kind is what tells them apart for the hooks: here
// 1 for the lsect list against 0 for the csect list.
constexpr Slot<SfMassTypeList> kLsectMassTypes{&SfDb::lsectMassTypes, &SfDb::lsectMassTypesEdit, 1};
constexpr Slot<SfTunnelBlockData> kTunnelBlocks{&SfDb::tunnelBlocks, nullptr, 0};
constexpr Slot<SfDitchParam> kDitchParams{&SfDb::ditchParams, nullptr, 0};
constexpr Slot<SfAnnotTypeList> kCsectAnnotTypes{&SfDb::csectAnnotTypes, &SfDb::csectAnnotTypesEdit, 0};
constexpr Slot<SfAnnotTypeList> kLsectAnnotTypes{&SfDb::lsectAnnotTypes, &SfDb::lsectAnnotTypesEdit, 1};
constexpr Slot<SfSectionSet> kCrossSections{&SfDb::crossSections, &SfDb::crossSectionsEdit, 0};
constexpr Slot<SfSectionSet> kLongSections{&SfDb::longSections, &SfDb::longSectionsEdit, 1};
constexpr Slot<SfRoadDimParams> kRoadDimParams{&SfDb::roadDimParams, &SfDb::roadDimParamsEdit, 0};
constexpr Slot<RoadTypeParameters> kRoadTypeParams{&SfDb::roadTypeParams, nullptr, 0};
constexpr Slot<SfNrmParams> kNrmParams{&SfDb::nrmParams, &SfDb::nrmParamsEdit, 0};
constexpr Slot<SfSideBoundaries> kSideBoundaries{&SfDb::sideBoundaries, &SfDb::sideBoundariesEdit, 0};
constexpr Slot<SfSurfBorderLines> kSurfBorderLines{&SfDb::surfBorderLines, &SfDb::surfBorderLinesEdit, 0};
constexpr Slot<SfChainData> kChainData{&SfDb::chainData, &SfDb::chainDataEdit, 0};
constexpr Slot<SfDesign> kDesign{&SfDb::design, &SfDb::designEdit, 0};
constexpr Slot<SfTunnelData> kTunnelData{&SfDb::tunnelData, &SfDb::tunnelDataEdit, 0};
constexpr Slot<SfTunnelParamData> kTunnelParamData{&SfDb::tunnelParamData, &SfDb::tunnelParamDataEdit, 0};

// The hook table is looked up at each use and not cached, so hooks registered later are seen by
// the next call.
template <class T>
const SfPartHooks<T>& Hooks() {
  return gSfPartHooks<T>;
}

// Frees a part through its type's hooks and clears the field. A type without hooks cannot have made
// the part, so there is nothing of its kind to free: the field is only cleared.
template <class T>
void FreePart(T** field) {
  // Since the field is cleared after freeing, a second call on the same field does nothing.
  if (!*field) return;
  if (Hooks<T>().free) {
    Hooks<T>().free(field);
  }
  *field = nullptr;
}

template <class T>
T* NewPart(int kind) {
  // The result is null for a type without a create hook, so callers have to cope with a missing
  // part.
  return Hooks<T>().create ? Hooks<T>().create(kind) : nullptr;
}

// A new part of the slot's type holding a deep copy of src, for the database owner.
template <class T>
T* CopyOf(const T* src, int kind, SfDb* owner) {
  // The copy hook is tested before anything is created; otherwise an empty new part could be
  // handed back as if it were a copy.
  if (!src || !Hooks<T>().copy) return nullptr;
  T* part = NewPart<T>(kind);
  if (part) Hooks<T>().copy(part, src, owner);
  return part;
}

// Stores a part as committed; the previous one is freed only when freePrevious is set and it is
// another object than the new one (and not the edit copy). A part of a type without hooks is not
// taken: the database could never free it, so it stays the caller's and the slot stays as it was.
template <class T>
void Store(SfDb* db, const Slot<T>& slot, T* part, bool freePrevious) {
  if (part && !Hooks<T>().free) return;
  T*& committed = db->*slot.committed;
  // An object that also stands in the edit field must survive here, or the edit field would be
  // left pointing at freed memory.
  if (freePrevious && committed != part && !(slot.edit && committed == db->*slot.edit)) FreePart(&committed);
  committed = part;
  // The adopt hook runs after the field is set, so it finds the part already in its place in the
  // database. Clearing a slot with null calls no hook.
  if (part && Hooks<T>().adopt) Hooks<T>().adopt(part, db, slot.kind);
}

// A null database gives null here; Edit, Current and Commit need a real one.
template <class T>
T* Get(const SfDb* db, const Slot<T>& slot) {
  return db ? db->*slot.committed : nullptr;
}

// Returns the slot's edit copy, making it on the first call. Later calls return the same object,
// so changes add up until a commit or discard. With nothing committed the edit starts from a new
// part, made by createForEdit where the type has it and by the plain create hook otherwise. The
// result is null when the type lacks the hooks needed.
template <class T>
T* Edit(SfDb* db, const Slot<T>& slot) {
  T*& edit = db->*slot.edit;
  if (edit) return edit;
  if (const T* committed = db->*slot.committed) {
    // The copy is deep, so the committed part stays as it was and a discard needs no undoing.
    edit = CopyOf(committed, slot.kind, db);
  } else {
    const SfPartHooks<T>& h = Hooks<T>();
    edit = h.createForEdit ? h.createForEdit(slot.kind) : NewPart<T>(slot.kind);
  }
  return edit;
}

// Without an edit copy this is the committed object itself, so writing through the result would
// change committed data directly.
template <class T>
T* Current(const SfDb* db, const Slot<T>& slot) {
  T* edit = db->*slot.edit;
  return edit ? edit : db->*slot.committed;
}

// Moves the edit object into the committed field without copying it. Pointers obtained from Edit
// therefore stay valid, while pointers to the previously committed part dangle afterwards.
template <class T>
void Commit(SfDb* db, const Slot<T>& slot) {
  T*& edit = db->*slot.edit;
  // With no edit pending nothing happens, and the change marks and change time stay as they are.
  if (!edit) return;
  T* part = edit;
  edit = nullptr;
  T*& committed = db->*slot.committed;
  // When the same object stands in both fields it is about to be stored again, so it must not be
  // freed.
  if (committed != part) FreePart(&committed);
  // Nothing is left for Store to free: the committed field is now either null or holds this very
  // part.
  Store(db, slot, part, false);
  if (Hooks<T>().committed) Hooks<T>().committed(part);
  vSfDbSetChanged(db, 1);
}

// When neither field holds a part, both are null and compare equal, which ends in the same
// harmless clearing.
template <class T>
void Discard(SfDb* db, const Slot<T>& slot) {
  T*& edit = db->*slot.edit;
  if (edit == db->*slot.committed) {
    edit = nullptr;  // the same object is committed: it stays there
    return;
  }
  FreePart(&edit);
}

// dst's field becomes a deep copy of src's (absent when src's is absent). A part dst already holds
// (the default blocks a reset makes) is reused.
template <class T>
void CopyField(SfDb* dst, const SfDb* src, T* SfDb::*field, int kind) {
  T*& to = dst->*field;
  const T* from = src->*field;
  if (!from) {
    // A part that is absent in the source must go in the target too. This matters for the section
    // parameters and tunnel blocks, which a reset may have created by default.
    FreePart(&to);
    return;
  }
  if (!Hooks<T>().copy) return;
  if (!to) to = NewPart<T>(kind);
  // The target may be a reused part, so a copy hook has to replace existing contents and not rely
  // on a blank object.
  if (to) Hooks<T>().copy(to, from, dst);
}

template <class T>
void CopyCommitted(SfDb* dst, const SfDb* src, const Slot<T>& slot) {
  CopyField(dst, src, slot.committed, slot.kind);
}

template <class T>
void CopyEdit(SfDb* dst, const SfDb* src, const Slot<T>& slot) {
  CopyField(dst, src, slot.edit, slot.kind);
}

template <class T>
bool PartsEqual(const T* a, const T* b) {
  // Two absent parts are equal; one absent and one present are not.
  if (!a || !b) return a == b;
  // For a type without an equal hook, two present parts count as equal whatever they contain.
  return !Hooks<T>().equal || Hooks<T>().equal(a, b);
}

template <class T>
bool SlotEqual(const SfDb* a, const SfDb* b, const Slot<T>& slot, bool withEdits) {
  if (!PartsEqual<T>(a->*slot.committed, b->*slot.committed)) return false;
  // Slots without an edit field pass on their committed parts alone, which also keeps the null
  // member pointer from being applied.
  return !withEdits || !slot.edit || PartsEqual<T>(a->*slot.edit, b->*slot.edit);
}

template <class T>
std::int64_t Garbage(const T* part) {
  return part && Hooks<T>().poolGarbage ? Hooks<T>().poolGarbage(part) : 0;
}

// Rebuilds a committed part into a fresh object (new memory pools) and stores it through the slot.
template <class T>
void Rebuild(SfDb* db, const Slot<T>& slot) {
  // Being a reference to the field, this reads null again once FreePart has run.
  T*& old = db->*slot.committed;
  if (!old) return;
  T* fresh = CopyOf(old, slot.kind, db);
  // The old part is freed only after the copy exists, so a failed copy leaves the database
  // unchanged.
  if (!fresh) return;
  FreePart(&old);
  // Storing through the slot runs the adopt hook for the fresh object, as for any newly set part.
  Store(db, slot, fresh, false);
}

// The values with an edit value.
template <class V>
struct Value {
  V SfDb::*committed;  // committed value
  V SfDb::*edit;       // edit value; unset marks none
  V unset;             // the unset mark
};

// The unset mark cannot serve as a real edit value: setting an edit field to it is the same as
// discarding the edit.
constexpr Value<int> kBuildMode{&SfDb::buildMode, &SfDb::buildModeEdit, kSfUndefined};
constexpr Value<int> kCalcMode{&SfDb::calcMode, &SfDb::calcModeEdit, kSfUndefined};
constexpr Value<int> kTunnelMode{&SfDb::tunnelMode, &SfDb::tunnelModeEdit, kSfUndefined};
constexpr Value<int> kCalcStandard{&SfDb::calcStandard, &SfDb::calcStandardEdit, kSfUndefined};
constexpr Value<double> kRedundantPointTol{&SfDb::redundantPointTol, &SfDb::redundantPointTolEdit, kSfUndefinedD};

template <class V>
V EditValue(SfDb* db, const Value<V>& v) {
  // The edit value is seeded from the committed one on the first call only. With 1 committed and 2
  // already being edited, the call returns 2 and keeps it.
  if (db->*v.edit == v.unset) db->*v.edit = db->*v.committed;
  return db->*v.edit;
}

template <class V>
V CurrentValue(const SfDb* db, const Value<V>& v) {
  return db->*v.edit != v.unset ? db->*v.edit : db->*v.committed;
}

// Takes over the edit value if there is one and then marks it unset. Unlike Commit for parts, this
// does not touch the change marks or the change time.
template <class V>
void CommitValue(SfDb* db, const Value<V>& v) {
  if (db->*v.edit != v.unset) db->*v.committed = db->*v.edit;
  db->*v.edit = v.unset;
}

template <class V>
void DiscardValue(SfDb* db, const Value<V>& v) {
  db->*v.edit = v.unset;
}

void CommitValues(SfDb* db) {
  CommitValue(db, kBuildMode);
  CommitValue(db, kCalcMode);
  CommitValue(db, kRedundantPointTol);
  CommitValue(db, kTunnelMode);
  CommitValue(db, kCalcStandard);
}

void DiscardValues(SfDb* db) {
  DiscardValue(db, kBuildMode);
  DiscardValue(db, kCalcMode);
  DiscardValue(db, kRedundantPointTol);
  DiscardValue(db, kTunnelMode);
  DiscardValue(db, kCalcStandard);
}

// Copies either the committed or the edit values, never both in one call, so a full copy calls it
// twice. Unset marks are copied like other values, which carries over that nothing is being
// edited.
void CopyValues(SfDb* dst, const SfDb* src, bool edits) {
  for (const Value<int>* v : {&kBuildMode, &kCalcMode, &kTunnelMode, &kCalcStandard})
    dst->*(edits ? v->edit : v->committed) = src->*(edits ? v->edit : v->committed);
  // The tolerance is a double and has its own descriptor type, so it cannot join the loop over the
  // int values.
  const Value<double>& t = kRedundantPointTol;
  dst->*(edits ? t.edit : t.committed) = src->*(edits ? t.edit : t.committed);
}

bool ValuesEqual(const SfDb* a, const SfDb* b, bool edits) {
  for (const Value<int>* v : {&kBuildMode, &kCalcMode, &kTunnelMode, &kCalcStandard})
    if (a->*v->committed != b->*v->committed || (edits && a->*v->edit != b->*v->edit)) return false;
  // The comparison is exact, even for this tolerance: 0.001 and 0.0010001 make two databases
  // differ.
  const Value<double>& t = kRedundantPointTol;
  return a->*t.committed == b->*t.committed && (!edits || a->*t.edit == b->*t.edit);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The object

SfDb* SfDbCreate() {
  // Zeroed memory is required, as the initialisation sets only some of the fields and leaves the
  // other part pointers to be null already. Memory from calloc also has to go back through free,
  // as vSfDbDelete does.
  auto* db = static_cast<SfDb*>(std::calloc(1, sizeof(SfDb)));
  if (db) vSfDbInit(db);
  return db;
}

void vSfDbUseParts() {
  // A function-local static is initialised once, even with several threads calling, so the
  // registration runs a single time per process.
  static const bool registered = [] {
    vSfDbRegisterParts();
    return true;
  }();
  (void)registered;
}

// Expects members that are zeroed or have just been freed: the default parts are assigned over the
// fields without freeing what stood there. The GUID, path and market are not touched.
void vSfDbInit(SfDb* db) {
  vSfDbUseParts();
  db->sectParams = NewPart<SfSectParams>(0);
  db->docVersion = -1;
  db->buildMode = 0;
  db->calcMode = 1;
  db->redundantPointTol = 0.001;
  db->tunnelMode = 0;
  db->calcStandard = 0;
  db->calcTheo = 1;
  db->calcPhys = 2;
  db->roadType = 0;
  db->workArea = 0;
  // The unset marks have to be written explicitly, because a field left at zero could be taken for
  // a pending edit value of 0.
  db->buildModeEdit = kSfUndefined;
  db->calcModeEdit = kSfUndefined;
  db->redundantPointTolEdit = kSfUndefinedD;
  db->tunnelModeEdit = kSfUndefined;
  db->calcStandardEdit = kSfUndefined;
  db->bimData = nullptr;
  db->tunnelBlocks = NewPart<SfTunnelBlockData>(0);
  db->ditchParams = nullptr;
  db->changed = 0;
  db->modified = 0;
  db->fileTime = 0;
  db->changeTime = 0;
}

void vSfDbFreeMembers(SfDb* db) {
  // Edits go first, while the committed fields still hold their parts. Discard can then recognise
  // an object standing in both fields and merely detach it; after the committed part was freed it
  // would free the same object again.
  vSfDbDiscardAll(db);
  FreePart(&db->admData);
  FreePart(&db->hyperlinks);
  FreePart(&db->layerNames);
  FreePart(&db->csectMassTypes);
  FreePart(&db->lsectMassTypes);
  FreePart(&db->csectAnnotTypes);
  FreePart(&db->lsectAnnotTypes);
  FreePart(&db->alignLines);
  FreePart(&db->sectParams);
  FreePart(&db->sectTriangParams);
  FreePart(&db->crossSections);
  FreePart(&db->longSections);
  FreePart(&db->roadDimParams);
  FreePart(&db->nrmParams);
  FreePart(&db->chainData);
  FreePart(&db->sideBoundaries);
  FreePart(&db->surfBorderLines);
  FreePart(&db->tunnelData);
  FreePart(&db->tunnelParamData);
  FreePart(&db->design);
  FreePart(&db->roadTypeParams);
  FreePart(&db->tunnelBlocks);
  FreePart(&db->ditchParams);
  vStrFree(&db->guid);
  // The path is carried across the clearing, so a reset database keeps its file path. Everything
  // else is zero afterwards, the edit values' marks included, so the database needs vSfDbInit
  // before further use.
  char path[sizeof db->path];
  std::memcpy(path, db->path, sizeof path);
  std::memset(static_cast<void*>(db), 0, sizeof *db);
  std::memcpy(db->path, path, sizeof path);
}

void vSfDbDelete(SfDb* db) {
  if (!db) return;
  vSfDbFreeMembers(db);
  std::free(db);
}

void vSfDbReset(SfDb* db) {
  // The GUID is taken as a string copy because freeing the members releases the stored text. It is
  // put back afterwards, so a reset keeps the GUID and path but loses the market and data version.
  const std::string guid = SfDbGetGuid(db);
  vSfDbFreeMembers(db);
  vSfDbSetGuid(db, guid);
  vSfDbInit(db);
}

void vSfDbCommitAll(SfDb* db) {
  Commit(db, kLayerNames);
  Commit(db, kCsectMassTypes);
  Commit(db, kLsectMassTypes);
  Commit(db, kAlignLines);
  Commit(db, kSectParams);
  Commit(db, kCrossSections);
  Commit(db, kLongSections);
  Commit(db, kRoadDimParams);
  Commit(db, kNrmParams);
  Commit(db, kChainData);
  Commit(db, kSideBoundaries);
  Commit(db, kSurfBorderLines);
  Commit(db, kTunnelData);
  Commit(db, kTunnelParamData);
  Commit(db, kDesign);
  // This runs for whatever design is committed now, even if no design edit was pending, and after
  // the design's own commit so that it works on the new object.
  if (db->design && Hooks<SfDesign>().commitInner) Hooks<SfDesign>().commitInner(db->design);
  CommitValues(db);
  Commit(db, kCsectAnnotTypes);
  Commit(db, kLsectAnnotTypes);
}

// Only slots with an edit field are listed. A null database is accepted.
void vSfDbDiscardAll(SfDb* db) {
  if (!db) return;
  Discard(db, kLayerNames);
  Discard(db, kCsectMassTypes);
  Discard(db, kLsectMassTypes);
  Discard(db, kCsectAnnotTypes);
  Discard(db, kLsectAnnotTypes);
  Discard(db, kAlignLines);
  Discard(db, kSectParams);
  Discard(db, kCrossSections);
  Discard(db, kLongSections);
  Discard(db, kRoadDimParams);
  Discard(db, kNrmParams);
  Discard(db, kChainData);
  Discard(db, kSideBoundaries);
  Discard(db, kSurfBorderLines);
  Discard(db, kTunnelData);
  Discard(db, kTunnelParamData);
  Discard(db, kDesign);
  DiscardValues(db);
}

void vSfDbCopy(SfDb* dst, const SfDb* src, int withEdits) {
  // Without this test the reset below would wipe the source before anything was read from it.
  if (dst == src) return;
  // The reset drops the target's edits and sets the edit values to unset. It may also create
  // default section parameters and tunnel blocks, which the copying below reuses or removes.
  vSfDbReset(dst);
  vSfDbSetPath(dst, src->path);
  dst->docVersion = src->docVersion;
  dst->dataVersion = src->dataVersion;
  vSfDbSetMarket(dst, src->market);
  CopyCommitted(dst, src, kAdmData);
  CopyCommitted(dst, src, kHyperlinks);
  CopyCommitted(dst, src, kAlignLines);
  CopyCommitted(dst, src, kSectParams);
  CopyCommitted(dst, src, kSectTriangParams);
  CopyCommitted(dst, src, kLayerNames);
  CopyCommitted(dst, src, kCsectMassTypes);
  CopyCommitted(dst, src, kLsectMassTypes);
  CopyCommitted(dst, src, kCsectAnnotTypes);
  CopyCommitted(dst, src, kLsectAnnotTypes);
  CopyCommitted(dst, src, kCrossSections);
  CopyCommitted(dst, src, kLongSections);
  CopyCommitted(dst, src, kRoadDimParams);
  CopyCommitted(dst, src, kRoadTypeParams);
  CopyCommitted(dst, src, kNrmParams);
  CopyCommitted(dst, src, kChainData);
  CopyCommitted(dst, src, kSideBoundaries);
  CopyCommitted(dst, src, kSurfBorderLines);
  CopyCommitted(dst, src, kTunnelData);
  CopyCommitted(dst, src, kTunnelParamData);
  CopyCommitted(dst, src, kDesign);
  // The tunnel blocks are copied, never shared: each database deletes its own.
  CopyCommitted(dst, src, kTunnelBlocks);
  CopyCommitted(dst, src, kDitchParams);
  CopyValues(dst, src, false);
  dst->calcTheo = src->calcTheo;
  dst->calcPhys = src->calcPhys;
  dst->roadType = src->roadType;
  dst->workArea = src->workArea;
  dst->workAreaStart = src->workAreaStart;
  dst->workAreaEnd = src->workAreaEnd;
  // The change marks and times are taken from the source, so the copy counts as changed exactly as
  // far as the source's own marks say.
  dst->changed = src->changed;
  dst->modified = src->modified;
  dst->fileTime = src->fileTime;
  dst->changeTime = src->changeTime;
  vSfDbSetGuid(dst, SfDbGetGuid(src));
  // Stopping here leaves the target without edits, so its current values are the committed ones
  // even where the source shows a pending edit.
  if (!withEdits) return;
  // Edit parts are deep copies made separately from the committed ones. An object standing in both
  // fields of the source therefore becomes two objects in the target.
  CopyEdit(dst, src, kAlignLines);
  CopyEdit(dst, src, kSectParams);
  CopyEdit(dst, src, kLayerNames);
  CopyEdit(dst, src, kCsectMassTypes);
  CopyEdit(dst, src, kLsectMassTypes);
  CopyEdit(dst, src, kCsectAnnotTypes);
  CopyEdit(dst, src, kLsectAnnotTypes);
  CopyEdit(dst, src, kCrossSections);
  CopyEdit(dst, src, kLongSections);
  CopyEdit(dst, src, kRoadDimParams);
  CopyEdit(dst, src, kNrmParams);
  CopyEdit(dst, src, kChainData);
  CopyEdit(dst, src, kSideBoundaries);
  CopyEdit(dst, src, kSurfBorderLines);
  CopyEdit(dst, src, kTunnelData);
  CopyEdit(dst, src, kTunnelParamData);
  CopyEdit(dst, src, kDesign);
  CopyValues(dst, src, true);
}

// Copies the committed sets into new pools so that bytes of removed sections are no longer carried
// along. Pointers to the old sets and to their sections or lines are invalid afterwards and must
// be fetched again. Edit copies are not rebuilt.
void vSfDbCompactSections(SfDb* db) {
  Rebuild(db, kCrossSections);
  Rebuild(db, kLongSections);
}

// Counts committed parts only. The alignment lines are included although vSfDbCompactSections does
// not rebuild them, so the sum need not fall to zero after compacting.
std::int64_t lSfDbGetMemPoolGarbage(const SfDb* db) {
  return Garbage(db->alignLines) + Garbage(db->crossSections) + Garbage(db->longSections);
}

// Compares content, leaving out the path, document version, change marks and times, so a database
// saved elsewhere can still equal its source. The scalars are tested first, and the part
// comparisons stop at the first difference.
bool boSfDbEqual(const SfDb* a, const SfDb* b, int withEdits) {
  if (a == b) return true;
  if (!a || !b) return false;
  const bool edits = withEdits != 0;
  if (std::strcmp(a->market, b->market) != 0 || SfDbGetGuid(a) != SfDbGetGuid(b)) return false;
  if (a->dataVersion != b->dataVersion || !ValuesEqual(a, b, edits)) return false;
  if (a->calcTheo != b->calcTheo || a->calcPhys != b->calcPhys || a->roadType != b->roadType ||
      a->workArea != b->workArea || a->workAreaStart != b->workAreaStart || a->workAreaEnd != b->workAreaEnd)
    return false;
  return SlotEqual(a, b, kAdmData, edits) && SlotEqual(a, b, kHyperlinks, edits) &&
         SlotEqual(a, b, kAlignLines, edits) && SlotEqual(a, b, kSectParams, edits) &&
         SlotEqual(a, b, kSectTriangParams, edits) && SlotEqual(a, b, kLayerNames, edits) &&
         SlotEqual(a, b, kCsectMassTypes, edits) && SlotEqual(a, b, kLsectMassTypes, edits) &&
         SlotEqual(a, b, kTunnelBlocks, edits) && SlotEqual(a, b, kDitchParams, edits) &&
         SlotEqual(a, b, kCsectAnnotTypes, edits) && SlotEqual(a, b, kLsectAnnotTypes, edits) &&
         SlotEqual(a, b, kCrossSections, edits) && SlotEqual(a, b, kLongSections, edits) &&
         SlotEqual(a, b, kRoadDimParams, edits) && SlotEqual(a, b, kRoadTypeParams, edits) &&
         SlotEqual(a, b, kNrmParams, edits) && SlotEqual(a, b, kSideBoundaries, edits) &&
         SlotEqual(a, b, kSurfBorderLines, edits) && SlotEqual(a, b, kChainData, edits) &&
         SlotEqual(a, b, kDesign, edits) && SlotEqual(a, b, kTunnelData, edits) &&
         SlotEqual(a, b, kTunnelParamData, edits);
}

// ---------------------------------------------------------------------------------------------
// Marks and times

void vSfDbSetChanged(SfDb* db, int value) {
  // Both marks follow the value, and the change time is stamped even when the value is 0 and
  // clears them.
  db->changed = value;
  db->modified = value;
  db->changeTime = GetSystemFileTime();
}

int boSfDbIsChanged(const SfDb* db) {
  if (db->changed) return 1;
  const SfPartHooks<SfDesign>& h = Hooks<SfDesign>();
  // The design keeps its own state, so the answer can be 1 after the database's mark was cleared,
  // as long as the design hook still reports a modification.
  return db->design && h.isModified && h.isModified(db->design) ? 1 : 0;
}

int iSfDbGetModified(const SfDb* db) { return db->modified; }
// Sets this mark alone, leaving the changed mark and the change time as they are.
void vSfDbSetModified(SfDb* db, int value) { db->modified = value; }
void vSfDbSetFileTime(SfDb* db, FileTime time) { db->fileTime = time; }
FileTime lSfDbGetFileTime(const SfDb* db) { return db->fileTime; }
void vSfDbSetChangeTime(SfDb* db, FileTime time) { db->changeTime = time; }
FileTime lSfDbGetChangeTime(const SfDb* db) { return db->changeTime; }

// ---------------------------------------------------------------------------------------------
// Texts

char* sSfDbGetPath(SfDb* db) { return db->path; }
void vSfDbSetPath(SfDb* db, const char* path) { sStrCopy(db->path, sStrOrEmpty(path), sizeof db->path); }
// Returns the database's own buffer, so the text changes with the next set or reset and the
// pointer lives no longer than the database.
char* sSfDbGetMarket(SfDb* db) { return db->market; }
void vSfDbSetMarket(SfDb* db, const char* market) {
  sStrCopy(db->market, sStrOrEmpty(market), sizeof db->market);
}
// A GUID that was never set reads as an empty string. The result is a copy and outlasts a later
// change of the GUID, which vSfDbReset depends on.
std::string SfDbGetGuid(const SfDb* db) { return db->guid ? std::string(db->guid) : std::string(); }
void vSfDbSetGuid(SfDb* db, const std::string& guid) { sStrSetAlloc(&db->guid, guid.c_str()); }
int iSfDbGetDocVersion(const SfDb* db) { return db->docVersion; }
void vSfDbSetDocVersion(SfDb* db, int version) { db->docVersion = version; }
int iSfDbGetDataVersion(const SfDb* db) { return db->dataVersion; }
void vSfDbSetDataVersion(SfDb* db, int version) { db->dataVersion = version; }

// ---------------------------------------------------------------------------------------------
// Scalar settings

int iSfDbGetCalcTheo(const SfDb* db) { return db->calcTheo; }
void vSfDbSetCalcTheo(SfDb* db, int kind) { db->calcTheo = kind; }
int iSfDbGetCalcPhys(const SfDb* db) { return db->calcPhys; }
void vSfDbSetCalcPhys(SfDb* db, int kind) { db->calcPhys = kind; }
int iSfDbGetRoadType(const SfDb* db) { return db->roadType; }
void vSfDbSetRoadType(SfDb* db, int type) { db->roadType = type; }
int iSfDbGetWorkArea(const SfDb* db) { return db->workArea; }
void vSfDbSetWorkArea(SfDb* db, int on) { db->workArea = on; }

// Fills in the stored range whether or not the work area is switched on, and returns out so that
// the call can be used in an expression.
SfDbRange* pSfDbGetWorkAreaRange(SfDbRange* out, const SfDb* db) {
  out->start = db->workAreaStart;
  out->end = db->workAreaEnd;
  return out;
}

void vSfDbSetWorkAreaRange(SfDb* db, const SfDbRange* range) {
  db->workAreaStart = range->start;
  db->workAreaEnd = range->end;
}

// Looks at the committed modes only, so a pending edit does not count. A newly initialised
// database gives 1, as its calculation mode starts at 1.
int boSfDbCalcOrBuildModeIs1(const SfDb* db) { return db->calcMode == 1 || db->buildMode == 1 ? 1 : 0; }

// Generates the accessors of one value; p is the letter that starts the getters' names. With int,
// i, BuildMode it makes iSfDbGetBuildMode, vSfDbCommitBuildMode and so on, names that a text
// search will not find defined here. The Edit getter returns the unset mark when nothing is being
// edited, whereas the Current one falls back to the committed value.
#define SF_DB_EDITED_VALUE(R, p, Name, value)                                            \
  R p##SfDbGet##Name(const SfDb* db) { return db->*value.committed; }                    \
  void vSfDbSet##Name(SfDb* db, R v) { db->*value.committed = v; }                       \
  R p##SfDbGet##Name##Edit(const SfDb* db) { return db->*value.edit; }                   \
  R p##SfDbCurrent##Name(const SfDb* db) { return CurrentValue(db, value); }             \
  void vSfDbSet##Name##Edit(SfDb* db, R v) { db->*value.edit = v; }                      \
  void vSfDbCommit##Name(SfDb* db) { CommitValue(db, value); }                           \
  void vSfDbDiscard##Name(SfDb* db) { DiscardValue(db, value); }
SF_DB_EDITED_VALUE(int, i, BuildMode, kBuildMode)
SF_DB_EDITED_VALUE(int, i, CalcMode, kCalcMode)
SF_DB_EDITED_VALUE(int, i, TunnelMode, kTunnelMode)
SF_DB_EDITED_VALUE(int, i, CalcStandard, kCalcStandard)
SF_DB_EDITED_VALUE(double, d, RedundantPointTol, kRedundantPointTol)
#undef SF_DB_EDITED_VALUE
int iSfDbEditBuildMode(SfDb* db) { return EditValue(db, kBuildMode); }
int iSfDbEditCalcMode(SfDb* db) { return EditValue(db, kCalcMode); }
int iSfDbEditTunnelMode(SfDb* db) { return EditValue(db, kTunnelMode); }
int iSfDbEditCalcStandard(SfDb* db) { return EditValue(db, kCalcStandard); }
// Only starts the edit and returns nothing; the value is then read with
// dSfDbGetRedundantPointTolEdit.
void vSfDbEditRedundantPointTol(SfDb* db) { EditValue(db, kRedundantPointTol); }

// ---------------------------------------------------------------------------------------------
// Part slots

#define SF_DB_EDITED_PART(T, Name, slot, freePrevious)                                  \
  T* pSfDbGet##Name(const SfDb* db) { return Get(db, slot); }                           \
  void vSfDbSet##Name(SfDb* db, T* part) { Store(db, slot, part, freePrevious); }       \
  T* pSfDbEdit##Name(SfDb* db) { return Edit(db, slot); }                               \
  T* pSfDbGet##Name##Edit(const SfDb* db) { return db->*slot.edit; }                    \
  T* pSfDbCurrent##Name(const SfDb* db) { return Current(db, slot); }                   \
  void vSfDbCommit##Name(SfDb* db) { Commit(db, slot); }                                \
  void vSfDbDiscard##Name(SfDb* db) { Discard(db, slot); }
// The last argument decides what the setter does with the part already there: with false the
// pointer is just replaced and the earlier object is left to the caller, with true, as for the
// section parameters, it is freed. Setters leave the change marks alone, while the generated
// commit functions set them when an edit was pending.
SF_DB_EDITED_PART(SfAlignLineSet, AlignLines, kAlignLines, false)
SF_DB_EDITED_PART(SfSectParams, SectParams, kSectParams, true)
SF_DB_EDITED_PART(SfLayerNameList, LayerNames, kLayerNames, false)
SF_DB_EDITED_PART(SfMassTypeList, CsectMassTypes, kCsectMassTypes, false)
SF_DB_EDITED_PART(SfMassTypeList, LsectMassTypes, kLsectMassTypes, false)
SF_DB_EDITED_PART(SfAnnotTypeList, CsectAnnotTypes, kCsectAnnotTypes, false)
SF_DB_EDITED_PART(SfAnnotTypeList, LsectAnnotTypes, kLsectAnnotTypes, false)
SF_DB_EDITED_PART(SfSectionSet, CrossSections, kCrossSections, false)
SF_DB_EDITED_PART(SfSectionSet, LongSections, kLongSections, false)
SF_DB_EDITED_PART(SfRoadDimParams, RoadDimParams, kRoadDimParams, false)
SF_DB_EDITED_PART(SfNrmParams, NrmParams, kNrmParams, false)
SF_DB_EDITED_PART(SfSideBoundaries, SideBoundaries, kSideBoundaries, false)
SF_DB_EDITED_PART(SfSurfBorderLines, SurfBorderLines, kSurfBorderLines, false)
SF_DB_EDITED_PART(SfChainData, ChainData, kChainData, false)
SF_DB_EDITED_PART(SfDesign, Design, kDesign, false)
SF_DB_EDITED_PART(SfTunnelData, TunnelData, kTunnelData, false)
SF_DB_EDITED_PART(SfTunnelParamData, TunnelParamData, kTunnelParamData, false)
#undef SF_DB_EDITED_PART
SfLayerNameList* pSfDbGetLayerNamesCurrent(const SfDb* db) { return Current(db, kLayerNames); }

SfAdmData* pSfDbGetAdmData(const SfDb* db) { return Get(db, kAdmData); }
void vSfDbSetAdmData(SfDb* db, SfAdmData* part) { Store(db, kAdmData, part, false); }
SfHyperlinksData* pSfDbGetHyperlinksData(const SfDb* db) { return Get(db, kHyperlinks); }
void vSfDbSetHyperlinksData(SfDb* db, SfHyperlinksData* part) { Store(db, kHyperlinks, part, false); }
SfSectTriangParams* pSfDbGetSectTriangParams(const SfDb* db) { return Get(db, kSectTriangParams); }
// The previous part is freed here, so a pointer fetched earlier with the getter must not be used
// after setting another one.
void vSfDbSetSectTriangParams(SfDb* db, SfSectTriangParams* part) { Store(db, kSectTriangParams, part, true); }
RoadTypeParameters* pSfDbGetRoadTypeParams(const SfDb* db) { return Get(db, kRoadTypeParams); }
void vSfDbSetRoadTypeParams(SfDb* db, RoadTypeParameters* part) { Store(db, kRoadTypeParams, part, true); }

RoadTypeParameters* pSfDbSetRoadTypeParamsCopy(SfDb* db, const RoadTypeParameters* part) {
  // Given the stored object itself, freeing it first would destroy the source of the copy, so it
  // is simply kept.
  if (part && part == db->roadTypeParams) return db->roadTypeParams;
  FreePart(&db->roadTypeParams);
  // The caller keeps its own object and the database owns the copy. A null argument leaves the
  // slot empty.
  db->roadTypeParams = CopyOf(part, 0, db);
  return db->roadTypeParams;
}

SfTunnelBlockData* pSfDbGetTunnelBlocks(const SfDb* db) { return Get(db, kTunnelBlocks); }
SfTunnelBlockData* pSfDbSetTunnelBlocks(SfDb* db, SfTunnelBlockData* part) {
  Store(db, kTunnelBlocks, part, false);
  // This is the argument handed back, not a fresh read of the slot.
  return part;
}
SfDitchParam* pSfDbGetDitchParams(const SfDb* db) { return Get(db, kDitchParams); }
SfDitchParam* pSfDbSetDitchParams(SfDb* db, SfDitchParam* part) {
  Store(db, kDitchParams, part, false);
  return part;
}

const SfBimSchema* pSfDbGetBimSchema(const SfDb*) { return nullptr; }
std::string GetDitchOffsetClName() { return "Ditch_Offset_CL"; }
