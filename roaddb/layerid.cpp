/*
 * Packs a layer's kind and number into one 64-bit identifier and answers questions about it:
 * pattern matches, conversion to and from codes, group membership and fixed number sets. The group
 * functions share one constant table, in which FindGroup looks up a row by number and by physical
 * or theoretical kind. A layer can also enter a group through the category in its layer-name
 * record, which is why some functions take a name list.
 */
#include "roaddb/layerid.h"

#include "foundation/str.h"
#include "foundation/textitem.h"
#include "roaddb/layernames.h"
#include "roaddb/sectionline.h"

namespace {

// One group identifier: the numbers it holds (lo > hi: none; all: every layer), the categories that
// also bring a layer in (catLo > catHi: none) and those it accepts (acceptAny: every category).
struct GroupRow {
  bool phys;      // physical group; else theoretical
  int number;     // group number
  bool all;       // holds every layer of its kind
  int lo, hi;     // numbers held
  int catLo, catHi;  // categories held and accepted
  bool acceptAny;    // accepts every category
  int type;          // group type
};

// The pairs 0, -1 and 1, 0 are empty ranges, for which InRange is false whatever the value. No
// category range includes 0, the category boSfLayerGroupContains assumes for a layer without a
// record, so such a layer can get in only by its number or through "all".
constexpr GroupRow kGroups[] = {
    {true, 80, false, 1, 5, 1, 1, false, 1},
    {true, 81, false, 6, 10, 2, 2, false, 1},
    {true, 82, false, 11, 15, 3, 3, false, 1},
    {true, 83, false, 16, 20, 4, 4, false, 1},
    {true, 84, false, 21, 25, 5, 5, false, 1},
    {true, 96, false, 1, 15, 1, 3, false, 1},
    {true, 97, false, 1, 10, 1, 2, false, 1},
    {true, 98, true, 0, -1, 1, 0, true, 2},
    {true, 99, true, 0, -1, 1, 0, true, 1},
    {false, 97, false, 0, -1, 1, 0, true, 3},
    {false, 98, true, 0, -1, 1, 0, true, 2},
    {false, 99, true, 0, -1, 1, 0, true, 1},
};

// Kinds 2 and 4 share the physical rows, and 1 and 3 the theoretical ones, so the row alone does
// not tell the kind; boSfLayerGroupContains compares the kinds itself.
const GroupRow* FindGroup(SfLayerId id) {
  const int kind = iSfLayerIdGetKind(id), number = iSfLayerIdGetNumber(id);
  const bool phys = boSfLayerKindIsPhys(kind);
  if (!phys && !boSfLayerKindIsTheo(kind)) return nullptr;
  for (const GroupRow& row : kGroups)
    if (row.phys == phys && row.number == number) return &row;
  return nullptr;
}

bool InRange(int v, int lo, int hi) { return lo <= v && v <= hi; }

}  // namespace

// The casts through uint32_t stop a negative value from being sign-extended: kind -1 would
// otherwise set every bit of the number half too. Kind 0 with number -2 gives 0xFFFFFFFE00000000.
SfLayerId lSfLayerIdMake(int kind, int number) {
  return static_cast<SfLayerId>(static_cast<uint32_t>(kind)) |
         (static_cast<SfLayerId>(static_cast<uint32_t>(number)) << 32);
}

int iSfLayerIdGetKind(SfLayerId id) { return static_cast<int>(static_cast<uint32_t>(id & 0xFFFFFFFFu)); }
int iSfLayerIdGetNumber(SfLayerId id) { return static_cast<int>(static_cast<uint32_t>(id >> 32)); }

bool boSfLayerIdEqual(SfLayerId a, SfLayerId b) { return a == b; }
bool boSfLayerKindMatch(int kind, int patternKind) { return kind == patternKind || patternKind == kSfLayerKindAny; }
bool boSfLayerNumberMatch(int number, int patternNumber) {
  return number == patternNumber || patternNumber == kSfLayerNumberAny;
}
// Wildcards count only in the pattern: (2, 7) matches the pattern (2, -1), but (2, -1) does not
// match the pattern (2, 7).
bool boSfLayerIdMatch(SfLayerId id, SfLayerId pattern) {
  return boSfLayerKindMatch(iSfLayerIdGetKind(id), iSfLayerIdGetKind(pattern)) &&
         boSfLayerNumberMatch(iSfLayerIdGetNumber(id), iSfLayerIdGetNumber(pattern));
}

bool boSfLayerKindIsPhys(int kind) { return kind == 2 || kind == 4; }
bool boSfLayerKindIsTheo(int kind) { return kind == 1 || kind == 3; }
bool boSfLayerIdIsPhys(SfLayerId id) { return boSfLayerKindIsPhys(iSfLayerIdGetKind(id)); }
bool boSfLayerIdIsTheo(SfLayerId id) { return boSfLayerKindIsTheo(iSfLayerIdGetKind(id)); }
bool boSfLayerIdIsTheoOr8(SfLayerId id) { return boSfLayerIdIsTheo(id) || iSfLayerIdGetKind(id) == 8; }

bool boSfLayerIdHasSidedCodes(SfLayerId id) {
  if (!boSfLayerIdIsTheoOr8(id)) return false;
  const int n = iSfLayerIdGetNumber(id);
  return n != 3 && n != 4 && n != 6 && n != 7;
}

int iSfLayerIdToCode(SfLayerId id) {
  // Unsigned arithmetic: a number too large for a code wraps instead of overflowing.
  const uint32_t code = static_cast<uint32_t>(iSfLayerIdGetKind(id)) + 10u * static_cast<uint32_t>(iSfLayerIdGetNumber(id));
  return static_cast<int>(code);
}

// Kind 2, number 81 has code 812, which gives back 812 % 10 = 2 and 812 / 10 = 81. This works only
// for kinds 0 to 9 and numbers that are not negative: kind 12, number 3 has code 42, which comes
// back as kind 2, number 4.
SfLayerId lSfLayerIdFromCode(int code) {
  const uint32_t u = static_cast<uint32_t>(code);
  return lSfLayerIdMake(static_cast<int>(u % 10), static_cast<int>(u / 10));
}

bool boSfLayerIdInCodeList(SfLayerId id, const char* list) {
  const int code = iSfLayerIdToCode(id);
  const char* cursor = list;
  char field[64];
  while (boStrReadField(&cursor, ';', field, static_cast<int>(sizeof field))) {
    // In "12;32;;42" the code 42 is never compared.
    if (!field[0]) return false;
    if (iStrToInt(field, nullptr) == code) return true;
  }
  return false;
}

int iSfLayerIdIndexOf(const SfLayerId* ids, int count, SfLayerId id) {
  if (!ids) return -1;
  for (int i = 0; i < count; ++i)
    if (ids[i] == id) return i;
  return -1;
}

void vSfLayerIdInitEmpty(SfLayerId* id) { *id = lSfLayerIdMake(0, kSfLayerNumberEmpty); }

bool boSfLayerIdIsValid(const SfLayerId* id) {
  return id && iSfLayerIdGetKind(*id) >= 1 && iSfLayerIdGetNumber(*id) >= 0;
}

bool boSfLayerIdIsGroup(SfLayerId id) { return FindGroup(id) != nullptr; }

bool boSfLayerGroupContains(SfLayerId group, SfLayerId id, const SfLayerNameList* layerNames) {
  int category = 0;
  if (const SfLayerName* rec = pSfLayerNamesFind(layerNames, id)) {
    // Tested before the number and category, so priority -1 keeps a layer out even of the groups
    // that hold all.
    if (rec->priority == -1) return false;
    category = rec->category;
  }
  const GroupRow* row = FindGroup(group);
  if (!row || boSfLayerIdIsGroup(id) || iSfLayerIdGetKind(group) != iSfLayerIdGetKind(id)) return false;
  // Group (2, 96) takes layer (2, 12) by its number, and (2, 40) only if its record has a category
  // from 1 to 3.
  return row->all || InRange(iSfLayerIdGetNumber(id), row->lo, row->hi) || InRange(category, row->catLo, row->catHi);
}

bool boSfLayerIdInPhysGroup(SfLayerId id, int g, const SfLayerNameList* layerNames) {
  if (!boSfLayerIdIsPhys(id)) return false;
  const SfLayerName* rec = pSfLayerNamesFind(layerNames, id);
  // A matching category is enough, but a different one does not exclude the layer: number 7 with
  // category 4 is in g 4 by category and in g 2 by number, as 5 * 2 - 4 = 6 and 5 * 2 = 10.
  // Priority plays no part here.
  if (rec && rec->category == g) return true;
  const int number = iSfLayerIdGetNumber(id);
  if (g == 0) return number < 100;
  return g >= 1 && g <= 5 && InRange(number, 5 * g - 4, 5 * g);
}

// Accepting a category is separate from holding layers: theoretical 97 holds none, yet accepts
// every category.
bool boSfLayerGroupHasCategory(SfLayerId group, int category) {
  const GroupRow* row = FindGroup(group);
  return row && (row->acceptAny || InRange(category, row->catLo, row->catHi));
}

bool boSfSectHasLineInGroup(const SfSection* section, SfLayerId group, const SfLayerNameList* layerNames) {
  if (!boSfLayerIdIsGroup(group)) return false;
  for (const SfSectionLine* line = pSfSectGetFirstLine(section); line; line = pSfSectLineGetNext(line))
    if (boSfLayerGroupContains(group, line->id, layerNames)) return true;
  return false;
}

int iSfLayerIdGroupType(SfLayerId id) {
  const GroupRow* row = FindGroup(id);
  // Type 1 is also the answer for an identifier that is no group, so it does not prove that one
  // is.
  return row ? row->type : 1;
}

// These tests see the bare number; a caller for whom the kind matters must check it separately.
bool boSfLayerNumberIsTunnel(int number) { return InRange(number, 30, 39); }
bool boSfLayerNumberIs40s(int number) { return InRange(number, 40, 49); }
bool boSfLayerNumberIsPavement(int number) {
  return InRange(number, 50, 52) || InRange(number, 60, 62) || InRange(number, 70, 73);
}
bool boSfLayerNumberIsSet1(int number) {
  return number == 1 || number == 6 || number == 7 || number == 9 || number == 10;
}
// 44 is left out here, although boSfLayerNumberIs40s takes it.
bool boSfLayerNumberIsSurface(int number) {
  return number == 0 || number == 3 || number == 4 || InRange(number, 40, 43) || InRange(number, 45, 47);
}
bool boSfLayerNumberIsExtra(int number) { return number >= 100; }
