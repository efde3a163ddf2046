// Field lists of the graphics database sets.
#include <cstring>

#include "host/vx2gr_internal.h"

namespace {

// Keeps the user-defined columns of an object set and reads and writes their values on the set's
// objects. A list index first counts the fixed fields, which live in the object itself as label
// and GUID; the rest, less kGrFieldsFixed, is a slot used both in the list's names and in each
// object's values. Names and values therefore have to change together, so removing a field walks
// the set's objects as well. Values may be shorter than names, and a missing slot reads as unset.
// Value access goes through objectOf, which turns away objects of another kind or set.
const char* const kFixedNames[kGrFieldsFixed] = {"_LABEL", "_GUID"};

// The object as a GrObject when it may hold values of this list: an object of the list's kind that
// belongs to the list's set or to no set.
GrObject* objectOf(const GrFields* fields, const void* object) {
  if (!fields || !object) return nullptr;
  // Polygon sets hold their values on line objects, so both kinds share the line case.
  int kind = fields->kind == kGrKindPolygon ? kGrKindLine : fields->kind;
  GrObject* obj = nullptr;
  // A void pointer has to go back to its concrete type before it converts to the GrObject base,
  // hence one cast per kind.
  switch (kind) {
    case kGrKindLine: obj = static_cast<GrLine*>(const_cast<void*>(object)); break;
    case kGrKindPoint: obj = static_cast<GrPoint*>(const_cast<void*>(object)); break;
    case kGrKindText: obj = static_cast<GrText*>(const_cast<void*>(object)); break;
    case kGrKindNet: obj = static_cast<GrNet*>(const_cast<void*>(object)); break;
    case kGrKindCloud: obj = static_cast<GrCloud*>(const_cast<void*>(object)); break;
    default: return nullptr;
  }
  if (obj->kind != kind) return nullptr;
  if (obj->owner && obj->owner != fields->set) return nullptr;
  return obj;
}

GrFields* mut(const GrFields* fields) { return const_cast<GrFields*>(fields); }

}  // namespace

GrFields* pViLFieldsGet(const GrLineSet* set) { return set ? mut(&set->fields) : nullptr; }
GrFields* pViYFieldsGet(const GrPolygonSet* set) { return set ? mut(&set->fields) : nullptr; }
GrFields* pViPFieldsGet(const GrPointSet* set) { return set ? mut(&set->fields) : nullptr; }
GrFields* pViTFieldsGet(const GrTextSet* set) { return set ? mut(&set->fields) : nullptr; }
GrFields* pViNFieldsGet(const GrNetSet* set) { return set ? mut(&set->fields) : nullptr; }
GrFields* pViCFieldsGet(const GrCloudSet* set) { return set ? mut(&set->fields) : nullptr; }

int iViFieldsGetKind(const GrFields* fields) { return fields ? fields->kind : -1; }

int iViFieldsGetCount(const GrFields* fields) {
  return fields ? kGrFieldsFixed + static_cast<int>(fields->names.size()) : 0;
}

int iViFieldsFixedCount(const GrFields* fields) { return fields ? kGrFieldsFixed : 0; }

const char* sViFieldsGetFieldName(const GrFields* fields, int index) {
  if (!fields || index < 0 || index >= iViFieldsGetCount(fields)) return nullptr;
  if (index < kGrFieldsFixed) return kFixedNames[index];
  return fields->names[static_cast<size_t>(index - kGrFieldsFixed)].c_str();
}

// Fixed names can't be changed. A null name is stored as an empty one, and the returned pointer
// refers to the list's own string.
const char* sViFieldsSetFieldName(GrFields* fields, int index, const char* name) {
  if (!fields || index < kGrFieldsFixed || index >= iViFieldsGetCount(fields)) return nullptr;
  std::string& slot = fields->names[static_cast<size_t>(index - kGrFieldsFixed)];
  slot = name ? name : "";
  return slot.c_str();
}

// The count includes the fixed fields, so a smaller one is raised to kGrFieldsFixed. Growing adds
// empty names and leaves the objects alone.
int iViFieldsSetCount(GrFields* fields, int count) {
  if (!fields) return 0;
  if (count < kGrFieldsFixed) count = kGrFieldsFixed;
  size_t n = static_cast<size_t>(count - kGrFieldsFixed);
  if (n < fields->names.size() && fields->set) {
    for (GrObject* obj = fields->set->first; obj; obj = obj->next) {
      // Values past the cut must go, or a field added later in that slot would show them.
      if (obj->values.size() > n) obj->values.resize(n);
    }
  }
  fields->names.resize(n);
  return count;
}

// Duplicate names are accepted; a lookup by name then finds the first.
int iViFieldsAddField(GrFields* fields, const char* name) {
  if (!fields) return -1;
  fields->names.emplace_back(name ? name : "");
  return iViFieldsGetCount(fields) - 1;
}

int iViFieldsFindField(const GrFields* fields, const char* name) {
  if (!fields || !name) return -1;
  for (int i = 0; i < kGrFieldsFixed; ++i) {
    if (std::strcmp(kFixedNames[i], name) == 0) return i;
  }
  for (size_t i = 0; i < fields->names.size(); ++i) {
    if (fields->names[i] == name) return kGrFieldsFixed + static_cast<int>(i);
  }
  return -1;
}

void vViFieldsDeleteField(GrFields* fields, int index) {
  if (!fields || index < kGrFieldsFixed || index >= iViFieldsGetCount(fields)) return;
  size_t slot = static_cast<size_t>(index - kGrFieldsFixed);
  if (fields->set) {
    for (GrObject* obj = fields->set->first; obj; obj = obj->next) {
      // Later values move down with their names: deleting slot 1 turns values a, b, c into a, c.
      // An object with too few values has nothing to remove.
      if (obj->values.size() > slot) obj->values.erase(obj->values.begin() + static_cast<long>(slot));
    }
  }
  fields->names.erase(fields->names.begin() + static_cast<long>(slot));
}

const char* sViFieldsGetField(const GrFields* fields, const void* object, int index) {
  GrObject* obj = objectOf(fields, object);
  if (!obj || index < 0 || index >= iViFieldsGetCount(fields)) return nullptr;
  // An empty label or GUID reads as null, whereas an added field set to "" returns the empty
  // string.
  if (index == kGrFieldLabel) return obj->label.empty() ? nullptr : obj->label.c_str();
  if (index == kGrFieldGuid) return obj->guid[0] ? obj->guid : nullptr;
  size_t slot = static_cast<size_t>(index - kGrFieldsFixed);
  if (slot >= obj->values.size() || !obj->values[slot]) return nullptr;
  return obj->values[slot]->c_str();
}

const char* sViFieldsGetFieldByName(const GrFields* fields, const void* object, const char* name) {
  // An unknown name gives index -1, which the range check turns into null.
  return sViFieldsGetField(fields, object, iViFieldsFindField(fields, name));
}

bool boViFieldsSetField(GrFields* fields, void* object, int index, const char* value) {
  GrObject* obj = objectOf(fields, object);
  if (!obj || index < 0 || index >= iViFieldsGetCount(fields)) return false;
  if (!value) value = "";
  if (index == kGrFieldLabel) {
    obj->label = value;
  } else if (index == kGrFieldGuid) {
    grCopyGuid(obj->guid, value);
  } else {
    size_t slot = static_cast<size_t>(index - kGrFieldsFixed);
    // Slots skipped by the growth stay unset and read as null.
    if (obj->values.size() <= slot) obj->values.resize(slot + 1);
    obj->values[slot] = value;
  }
  return true;
}

bool boViFieldsSetOrAddFieldByName(GrFields* fields, void* object, const char* name, const char* value) {
  // The object is checked before the field is added, so a refused object leaves no new field
  // behind.
  if (!name || !*name || !objectOf(fields, object)) return false;
  int index = iViFieldsFindField(fields, name);
  if (index < 0) index = iViFieldsAddField(fields, name);
  return boViFieldsSetField(fields, object, index, value);
}
