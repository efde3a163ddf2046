/*
 * Stores chain data as a list of lines, each owning a list of records, and computes points,
 * offsets and height ranges from them. A record is a fixed head followed in the same allocation by
 * text slots for its field values, so the slot count is settled when its line is made. The line's
 * fieldCount says how many of those slots are in use and can drop below the slot count when
 * vSfChainDataReshape fits lines to changed types. Value access goes through ValueIndexOk, which
 * checks both limits. The object's exact3dMode also matters to readers: while it is set, a
 * record's dx and dy are ignored.
 */
#include "roaddb/chaindata.h"

#include <cmath>
#include <cstring>
#include <new>

#include "foundation/str.h"
#include "roaddb/alignstation.h"
#include "roaddb/chaintype.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace {

constexpr double kOnLineTol = 0.005;        // a record on the alignment, away from its vertices
constexpr double kOnLineSearch = 100.0;     // search distance for its foot on the alignment
constexpr double kMitreLimit = kGeoPi - 0.01;  // sharper turns get a plain offset instead of a mitre
constexpr double kUndefined = -99999.0;

// Head plus one slot per field, so three fields need the head and 3 * kSfChainDataValueSize bytes.
// pSfChainDataLineAddRecord reverses this sum to find the slot count.
uint32_t RecordSize(int fieldCount) {
  return static_cast<uint32_t>(sizeof(SfChainDataRecord)) +
         static_cast<uint32_t>(fieldCount) * static_cast<uint32_t>(kSfChainDataValueSize);
}

// Value slots in the allocation behind the record's head.
char* Slot(SfChainDataRecord* rec, int i) {
  return reinterpret_cast<char*>(rec + 1) + static_cast<size_t>(i) * kSfChainDataValueSize;
}
const char* Slot(const SfChainDataRecord* rec, int i) {
  return reinterpret_cast<const char*>(rec + 1) + static_cast<size_t>(i) * kSfChainDataValueSize;
}

// Whether value i may be touched: below the record's slots and, with a line, below its field count.
bool ValueIndexOk(const SfChainDataLine* line, const SfChainDataRecord* rec, int i) {
  // The slot limit guards the allocation, the field limit hides values the type no longer has.
  // With 5 slots and a field count of 3, index 3 is refused with a line but allowed with a null
  // line.
  if (!rec || i < 0 || i >= rec->slots) return false;
  return !line || i < line->fieldCount;
}

bool Exact(const SfChainData* cd) { return cd && cd->exact3dMode != 0; }

SfChainDataLine* NewLine(SfChainData* cd, SfChainDataLine* before, int typeId, int flag, int fieldCount,
                         uint32_t recordSize) {
  auto* line = static_cast<SfChainDataLine*>(pDLinkAddObj(&cd->lines, before, nullptr));
  if (!line) return nullptr;
  line->typeId = typeId;
  line->flag = flag;
  line->fieldCount = fieldCount;
  vDLinkInit(&line->records, recordSize, nullptr);
  return line;
}

bool ContainsLine(const SfChainData* cd, const SfChainDataLine* line) {
  for (const void* o = cd->lines.first; o; o = pDLinkGetNext(o))
    if (o == line) return true;
  return false;
}

void FreeLines(SfChainData* cd) {
  // The records go first, because freeing the lines releases only the line objects and would lose
  // the record lists they hold.
  for (void* o = cd->lines.first; o; o = pDLinkGetNext(o)) vDLinkFreeAll(&static_cast<SfChainDataLine*>(o)->records);
  vDLinkFreeAll(&cd->lines);
}

// Expects both lines to have the same field count, which the caller checks first. Values are
// compared as text, so "1.0" and "1.00" differ, and slots beyond the field count are not looked
// at.
bool RecordsEqual(const SfChainDataLine* line, const SfChainDataRecord* a, const SfChainDataRecord* b) {
  if (!boGeoEqual(a->chain, b->chain) || !boGeoEqual(a->x, b->x) || !boGeoEqual(a->y, b->y) ||
      !boGeoEqual(a->z, b->z) || !boGeoEqual(a->value, b->value) || std::strcmp(a->mark, b->mark) != 0)
    return false;
  for (int k = 0; k < 6; ++k)
    if (!boGeoEqual(a->offs[k], b->offs[k])) return false;
  for (int i = 0; i < line->fieldCount; ++i)
    if (std::strcmp(sSfChainDataRecordGetValue(line, a, i), sSfChainDataRecordGetValue(line, b, i)) != 0)
      return false;
  return true;
}

}  // namespace

SfPartHooks<SfChainData> SfChainDataPartHooks() {
  return {
      .create = [](int) { return SfChainDataCreate(); },
      .free = vSfChainDataFree,
      .copy = [](SfChainData* dst, const SfChainData* src, SfDb*) { vSfChainDataCopy(dst, src); },
      .equal = boSfChainDataEqual,
  };
}

// =============================================================================================
// Object

SfChainData* SfChainDataCreate() {
  auto* cd = new (std::nothrow) SfChainData{};
  if (!cd) return nullptr;
  vDLinkInit(&cd->lines, sizeof(SfChainDataLine), nullptr);
  cd->maxClDeviation = 0.05;
  return cd;
}

void vSfChainDataFree(SfChainData** cd) {
  if (!cd || !*cd) return;
  FreeLines(*cd);
  delete *cd;
  *cd = nullptr;
}

void vSfChainDataCopy(SfChainData* dst, const SfChainData* src) {
  if (!dst || !src || dst == src) return;
  FreeLines(dst);
  for (const void* o = src->lines.first; o; o = pDLinkGetNext(o)) {
    const auto* s = static_cast<const SfChainDataLine*>(o);
    // Takes the source's record size instead of working it out from fieldCount. A line cut from 5
    // fields to 3 still has records with 5 slots, and copying them whole needs that room.
    SfChainDataLine* d = NewLine(dst, nullptr, s->typeId, s->flag, s->fieldCount, s->records.objSize);
    if (!d) break;
    pDLinkCopy(&s->records, &d->records, nullptr);  // whole records: head, slot count and values
  }
  dst->exact3dMode = src->exact3dMode;
  dst->corridorWidth = src->corridorWidth;
  dst->maxClDeviation = src->maxClDeviation;
  dst->expandStartEnd[0] = src->expandStartEnd[0];
  dst->expandStartEnd[1] = src->expandStartEnd[1];
}

bool boSfChainDataEqual(const SfChainData* a, const SfChainData* b) {
  if (!a || !b) return a == b;
  if (a->exact3dMode != b->exact3dMode || !boGeoEqual(a->corridorWidth, b->corridorWidth) ||
      !boGeoEqual(a->maxClDeviation, b->maxClDeviation) || !boGeoEqual(a->expandStartEnd[0], b->expandStartEnd[0]) ||
      !boGeoEqual(a->expandStartEnd[1], b->expandStartEnd[1]))
    return false;
  const SfChainDataLine* la = pSfChainDataFirstLine(a);
  const SfChainDataLine* lb = pSfChainDataFirstLine(b);
  for (; la && lb; la = pSfChainDataNextLine(la), lb = pSfChainDataNextLine(lb)) {
    if (la->typeId != lb->typeId || la->flag != lb->flag || la->fieldCount != lb->fieldCount) return false;
    const SfChainDataRecord* ra = pSfChainDataLineFirstRecord(la);
    const SfChainDataRecord* rb = pSfChainDataLineFirstRecord(lb);
    for (; ra && rb; ra = pSfChainDataRecordNext(ra), rb = pSfChainDataRecordNext(rb))
      if (!RecordsEqual(la, ra, rb)) return false;
    if (ra || rb) return false;
  }
  // Both must have run out together, otherwise one object has extra lines at its end.
  return !la && !lb;
}

int iSfChainDataGetExact3d(const SfChainData* cd) { return cd ? cd->exact3dMode : 0; }

void vSfChainDataSetExact3d(SfChainData* cd, int exact3d) {
  if (cd) cd->exact3dMode = exact3d;
}

// Fits each line to the present field count of its type; a line whose type is not registered stays
// as it is. Pointers to a widened line or its records are dead afterwards, because the line is
// replaced.
void vSfChainDataReshape(SfChainData* cd, const SfChainTypeRegistry* registry) {
  if (!cd) return;
  auto* line = static_cast<SfChainDataLine*>(cd->lines.first);
  while (line) {
    auto* next = static_cast<SfChainDataLine*>(line->link.next);
    const SfChainType* type = pSfChainTypeFind(registry, line->typeId);
    if (type && type->fieldCount < line->fieldCount) {
      // Narrowing only lowers the count and leaves the records alone. Going from 5 fields to 3 and
      // back to 5 does not bring the last two values back, since the widening below copies just
      // the 3 visible ones.
      line->fieldCount = type->fieldCount < 0 ? 0 : type->fieldCount;
    } else if (type && type->fieldCount > line->fieldCount) {
      // Records cannot grow in place, so a wider line is built directly in front of the old one
      // and takes over its position. The loop does not meet it again, because next was read
      // beforehand. The added fields are not given the type's defaults.
      SfChainDataLine* wide = pSfChainDataAddLine(cd, line, line->typeId, type->fieldCount);
      if (!wide) return;
      wide->flag = line->flag;
      for (const SfChainDataRecord* r = pSfChainDataLineFirstRecord(line); r; r = pSfChainDataRecordNext(r)) {
        SfChainDataRecord* n = pSfChainDataLineAddRecord(wide);
        if (!n) break;
        n->chain = r->chain;
        n->x = r->x;
        n->y = r->y;
        n->z = r->z;
        n->value = r->value;
        std::memcpy(n->offs, r->offs, sizeof n->offs);
        sStrCopy(n->mark, r->mark, kSfChainDataMarkSize);
        for (int i = 0; i < line->fieldCount; ++i)
          vSfChainDataRecordSetValue(wide, n, i, sSfChainDataRecordGetValue(line, r, i));
      }
      vSfChainDataRemoveLine(cd, line);
    }
    line = next;
  }
}

// =============================================================================================
// Lines

SfChainDataLine* pSfChainDataAddLine(SfChainData* cd, SfChainDataLine* before, int typeId, int fieldCount) {
  if (!cd || fieldCount < 0) return nullptr;
  return NewLine(cd, before, typeId, 0, fieldCount, RecordSize(fieldCount));
}

void vSfChainDataRemoveLine(SfChainData* cd, SfChainDataLine* line) {
  // The membership check keeps a line of another object from being unlinked through this object's
  // list.
  if (!cd || !line || !ContainsLine(cd, line)) return;
  vDLinkFreeAll(&line->records);
  vDLinkDeleteObj(&cd->lines, line);
}

// If several lines share a type, the first one in list order is returned.
SfChainDataLine* pSfChainDataFindLine(const SfChainData* cd, int typeId) {
  for (SfChainDataLine* l = pSfChainDataFirstLine(cd); l; l = pSfChainDataNextLine(l))
    if (l->typeId == typeId) return l;
  return nullptr;
}

SfChainDataLine* pSfChainDataFirstFlaggedLine(const SfChainData* cd) {
  for (SfChainDataLine* l = pSfChainDataFirstLine(cd); l; l = pSfChainDataNextLine(l))
    if (l->flag != 0) return l;
  return nullptr;
}

SfChainDataLine* pSfChainDataFirstLine(const SfChainData* cd) {
  return cd ? static_cast<SfChainDataLine*>(cd->lines.first) : nullptr;
}

SfChainDataLine* pSfChainDataNextLine(const SfChainDataLine* line) {
  return static_cast<SfChainDataLine*>(pDLinkGetNext(line));
}

int iSfChainDataLineGetFlag(const SfChainDataLine* line) { return line ? line->flag : 0; }

void vSfChainDataLineSetFlag(SfChainDataLine* line, int flag) {
  if (line) line->flag = flag;
}

SfChainDataRecord* pSfChainDataLineFirstRecord(const SfChainDataLine* line) {
  return line ? static_cast<SfChainDataRecord*>(line->records.first) : nullptr;
}

SfChainDataRecord* pSfChainDataLineLastRecord(const SfChainDataLine* line) {
  return line ? static_cast<SfChainDataRecord*>(line->records.last) : nullptr;
}

// =============================================================================================
// Records

SfChainDataRecord* pSfChainDataLineAddRecord(SfChainDataLine* line) {
  if (!line || line->records.objSize < sizeof(SfChainDataRecord)) return nullptr;
  auto* rec = static_cast<SfChainDataRecord*>(pDLinkAddObj(&line->records, nullptr, nullptr));
  if (rec)
    rec->slots = static_cast<int>((line->records.objSize - sizeof(SfChainDataRecord)) / kSfChainDataValueSize);
  return rec;
}

SfChainDataRecord* pSfChainDataRecordNext(const SfChainDataRecord* rec) {
  return static_cast<SfChainDataRecord*>(pDLinkGetNext(rec));
}

SfChainDataRecord* pSfChainDataRecordPrev(const SfChainDataRecord* rec) {
  return static_cast<SfChainDataRecord*>(pDLinkGetPrev(rec));
}

double dSfChainDataRecordGetValue(const SfChainDataLine* line, const SfChainDataRecord* rec, int i) {
  return ValueIndexOk(line, rec, i) ? dStrToDouble(Slot(rec, i), nullptr) : 0.0;
}

// The text returned lies inside the record itself, so it lasts no longer than the record and
// changes when the value is set again.
const char* sSfChainDataRecordGetValue(const SfChainDataLine* line, const SfChainDataRecord* rec, int i) {
  return ValueIndexOk(line, rec, i) ? Slot(rec, i) : "";
}

void vSfChainDataRecordSetValue(const SfChainDataLine* line, SfChainDataRecord* rec, int i, const char* text) {
  if (ValueIndexOk(line, rec, i)) sStrCopy(Slot(rec, i), text ? text : "", kSfChainDataValueSize);
}

// In exact mode the stored shift is hidden, not erased: it counts again once the mode is switched
// off.
double dSfChainDataRecordGetDx(const SfChainData* cd, const SfChainDataRecord* rec) {
  return rec && !Exact(cd) ? rec->offs[0] : 0.0;
}

double dSfChainDataRecordGetDy(const SfChainData* cd, const SfChainDataRecord* rec) {
  return rec && !Exact(cd) ? rec->offs[1] : 0.0;
}

void vSfChainDataRecordSetDx(const SfChainData* cd, SfChainDataRecord* rec, double dx) {
  // Narrowed to float, so 0.1 does not read back as exactly the double 0.1.
  if (rec && !Exact(cd)) rec->offs[0] = static_cast<float>(dx);
}

void vSfChainDataRecordSetDy(const SfChainData* cd, SfChainDataRecord* rec, double dy) {
  if (rec && !Exact(cd)) rec->offs[1] = static_cast<float>(dy);
}

double dSfChainDataRecordGetX(const SfChainData* cd, const SfChainDataRecord* rec) {
  return rec ? rec->x + dSfChainDataRecordGetDx(cd, rec) : 0.0;
}

double dSfChainDataRecordGetY(const SfChainData* cd, const SfChainDataRecord* rec) {
  return rec ? rec->y + dSfChainDataRecordGetDy(cd, rec) : 0.0;
}

GeoPoint3d* pSfChainDataRecordGetPoint(const SfChainData* cd, GeoPoint3d* out, const SfChainDataRecord* rec) {
  if (out && rec) pGeoPoint3dInitXYZ(out, dSfChainDataRecordGetX(cd, rec), dSfChainDataRecordGetY(cd, rec), rec->z);
  return out;
}

// Entries 0 and 1 of offs hold the record's own dx and dy and stay untouched; 2 and 3 take the
// plan text offset, 4 and 5 the section one.
void vSfChainDataRecordSetTextOffs(const SfChainDataLine*, SfChainDataRecord* rec, const SfChainType* type) {
  if (!rec || !type) return;
  rec->offs[2] = type->plan.TextDx;
  rec->offs[3] = type->plan.TextDy;
  rec->offs[4] = type->section.TextDx;
  rec->offs[5] = type->section.TextDy;
}

void vSfChainDataRecordFromType(const SfChainDataLine* line, SfChainDataRecord* rec, const SfChainType* type) {
  if (!rec || !type) return;
  vSfChainDataRecordSetTextOffs(line, rec, type);
  // The setter also drops indexes the line does not have: a type with 4 fields fills only the
  // first 3 values of a line with 3.
  for (int i = 0; i < type->fieldCount && i < kSfChainTypeMaxFields; ++i)
    vSfChainDataRecordSetValue(line, rec, i, type->fieldDefaults[i]);
}

// Only the first character counts: "#12" is inactive, while "12#" and an empty mark are active.
bool boSfChainDataRecordIsActive(const SfChainDataRecord* rec) { return rec && rec->mark[0] != '#'; }

SfChainDataRecord* pSfChainDataRecordNextActive(const SfChainDataRecord* rec) {
  SfChainDataRecord* r = pSfChainDataRecordNext(rec);
  while (r && !boSfChainDataRecordIsActive(r)) r = pSfChainDataRecordNext(r);
  return r;
}

SfChainDataRecord* pSfChainDataRecordPrevActive(const SfChainDataRecord* rec) {
  SfChainDataRecord* r = pSfChainDataRecordPrev(rec);
  while (r && !boSfChainDataRecordIsActive(r)) r = pSfChainDataRecordPrev(r);
  return r;
}

// Gives a displacement to add to the record's position, not a point on the map. It is (0, 0) for
// an inactive record or one without active neighbours. Positions are the stored x and y, without
// dx and dy.
GeoPoint2d* pSfChainDataRecordOffsetPoint(GeoPoint2d* out, const SfChainDataRecord* rec, double d) {
  if (!out) return out;
  *out = GeoPoint2d{0.0, 0.0};
  if (!boSfChainDataRecordIsActive(rec)) return out;
  const SfChainDataRecord* prev = pSfChainDataRecordPrevActive(rec);
  const SfChainDataRecord* next = pSfChainDataRecordNextActive(rec);
  const GeoPoint2d p{rec->x, rec->y};
  if (!prev && !next) return out;
  if (!prev || !next) {
    const GeoPoint2d a = prev ? GeoPoint2d{prev->x, prev->y} : p;
    const GeoPoint2d b = prev ? p : GeoPoint2d{next->x, next->y};
    // At either end there is one segment only, so the displacement is square to it.
    vGeoPoint2dMovePolar(out, d, dGeoBearing(&a, &b) - kGeoHalfPi);
    return out;
  }
  const GeoPoint2d a{prev->x, prev->y};
  const GeoPoint2d b{next->x, next->y};
  const double b1 = dGeoBearing(&a, &p);
  const double b2 = dGeoBearing(&p, &b);
  // A move of -d at a quarter turn one way equals d the other way, so inner records lie on the
  // same side as the end records above.
  vGeoPoint2dMovePolar(out, -d, b1 + kGeoHalfPi);
  const double t = dGeoAngleDiff(b1, b2);
  // The second move, along the incoming segment, reaches the corner where the two offset lines
  // meet. For a 90 degree turn and d = 2 it is 2 * tan(45) = 2 long, which puts the corner 2.83
  // away. Near a full reversal the tangent grows without bound, about 200 at the limit, so the
  // move is then held to the length of d.
  if (std::fabs(t) < kMitreLimit)
    vGeoPoint2dMovePolar(out, -d * std::tan(t / 2.0), b1);
  else
    vGeoPoint2dMovePolar(out, -d, b1);
  return out;
}

bool boSfChainDataRecordOnLine(const GrLine* line, const SfChainDataRecord* rec) {
  if (!line || !rec) return false;
  const GeoPoint2d p{rec->x, rec->y};
  if (LiLineFindNearestVertex(line, p, kOnLineTol, nullptr, nullptr)) return false;
  GeoPoint2d foot{};
  if (!pSfAlignLineFindStation(line, p, kOnLineSearch, &foot, nullptr)) return false;
  // The wide search only finds a foot; this decides. A record 40 from the alignment may have a
  // foot and still fails, one 0.003 from the middle of a long segment passes.
  return dGeoDistance(&p, &foot) < kOnLineTol;
}

bool boSfChainDataHeightRange(const SfChainTypeRegistry* registry, const DLinkList* lines, const DblRange* range,
                              double* min, double* max) {
  if (!lines || !min || !max) return false;
  *min = *max = kUndefined;
  for (const void* o = lines->first; o; o = pDLinkGetNext(o)) {
    const auto* line = static_cast<const SfChainDataLine*>(o);
    const SfChainType* type = pSfChainTypeFind(registry, line->typeId);
    if (type && type->InfoType == 3) continue;
    // Inactive records count too, since the walk does not skip marks starting with '#'.
    for (const SfChainDataRecord* r = pSfChainDataLineFirstRecord(line); r; r = pSfChainDataRecordNext(r)) {
      vSfHeightRangeAdd(range, r->chain, r->value, min, max);
      // Lines of this type carry two further heights in their first two values, and these widen
      // the range as well.
      if (type && type->InfoType == 1) {
        vSfHeightRangeAdd(range, r->chain, dSfChainDataRecordGetValue(line, r, 0), min, max);
        vSfHeightRangeAdd(range, r->chain, dSfChainDataRecordGetValue(line, r, 1), min, max);
      }
    }
  }
  // Both limits start at -99999.0, so a limit still there means no height was taken in. The result
  // is then false and the caller should not use min and max.
  return *min > -99998.0 && *max > -99998.0;
}
