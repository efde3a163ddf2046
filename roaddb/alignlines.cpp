// The alignment line set: lines, user records, fields and labels.
#include "roaddb/alignlines.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/design.h"
#include "design/stringlines.h"
#include "foundation/fieldtransform.h"
#include "foundation/str.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

// Keeps the alignments of a road as lines of a host line set. Start chainage, vertical alignment
// and chain equations hang on each line through a fixed-size user record reached by dataOf, while
// names, codes and flags are text in the host's field list, reached by getField and setField. The
// searches share findLine, which gives the first match in list order. The record owns what it
// points to, so freeOwned has to run before a line is deleted or refilled. The road-database
// functions at the end work on the centre line of the committed set or of a string-lines layer.
constexpr int kStringLinesCalcMode = 3;  // CALCMODE of roads calculated from string lines

// 8-byte words of user record per host line.
constexpr int kLineDataWords = static_cast<int>((sizeof(SfAlignLineData) + 7) / 8);
// One double and two 8-byte pointers make 24 bytes, so the host is asked for 3 words per line. A
// new field or another pointer size stops the build here.
static_assert(sizeof(SfAlignLineData) == 24);

// These texts are the keys in the host's field list; values stored under an old key are not found
// again once the key is changed.
constexpr const char* kFieldName = "NAME";
constexpr const char* kFieldGuid = "GUID";
constexpr const char* kFieldCentre = "CL";
constexpr const char* kFieldInvisible = "INVISIBLE";
constexpr const char* kFieldPCode = "PCODE";
constexpr const char* kFieldExtModel = "EXTERNAL_MODEL";
constexpr const char* kFieldExtPCode = "EXTERNAL_PCODE";
constexpr const char* kFieldLimitation = "LIMITATION_LINE";

// The user record of a line; null for a null line or one whose record is too small to be ours.
SfAlignLineData* dataOf(const GrLine* line) {
  if (!line || iLiLineGetDataSize(line) < static_cast<int>(sizeof(SfAlignLineData))) return nullptr;
  return static_cast<SfAlignLineData*>(LiLineGetData(line));
}

// The identifier as the set compares it: its low 32 bits as a signed number.
int32_t idOf(const GrLine* line) {
  // The high bits are dropped before the sign is applied: low 32 bits that are all ones read as
  // -1, which sorts before 1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(lLiLineGetID(line))));
}

// The loops below pass a null result straight to LiLinesGetFirst and count on the walk ending at
// once.
GrLineSet* hostOf(const SfAlignLineSet* set) { return set ? set->lines : nullptr; }

const char* getField(const GrLineSet* lines, const GrLine* line, const char* name) {
  if (!lines || !line) return nullptr;
  return sViFieldsGetFieldByName(pViLFieldsGet(lines), line, name);
}

void setField(GrLineSet* lines, GrLine* line, const char* name, const char* value) {
  if (!lines || !line) return;
  // A null value is stored as empty text, so the field stays in the list; fieldInt reads it as 0,
  // the same as a missing field.
  boViFieldsSetOrAddFieldByName(pViLFieldsGet(lines), line, name, value ? value : "");
}

// Integer reading of a field the way atoi reads it (saturated instead of overflowing); 0 for none.
int fieldInt(const GrLineSet* lines, const GrLine* line, const char* name) {
  const char* text = getField(lines, line, name);
  return text && *text ? iStrToInt(text, nullptr) : 0;
}

SfCode fieldCode(const GrLineSet* lines, const GrLine* line, const char* name) {
  const char* text = getField(lines, line, name);
  // Only a missing field is answered with 0 here; an empty text still goes to iSfCodeFromText.
  return text ? iSfCodeFromText(text) : 0;
}

void setFieldCode(GrLineSet* lines, GrLine* line, const char* name, int code) {
  setField(lines, line, name, sSfCodeToText(code));
}

// Frees what the line's record owns.
void freeOwned(GrLine* line) {
  vSfAlignLineFreeVerLine(line);
  vSfAlignLineFreeChainEqs(line);
}

// Reads the set without a null test, so it may be called only with a line that came from that set.
bool isCentre(const SfAlignLineSet* set, const GrLine* line) { return iSfAlignLineIsCentre(set->lines, line) != 0; }

// Returns the earliest matching line, so duplicates of a name, code or centre mark resolve by list
// order. The match runs on real lines only, which is why the callers' lambdas can read set->lines
// without testing the set.
template <class Match>
GrLine* findLine(const SfAlignLineSet* set, Match match) {
  GrLineSet* lines = hostOf(set);
  for (GrLine* line = LiLinesGetFirst(lines); line; line = LiLinesGetNext(lines, line))
    if (match(line)) return line;
  return nullptr;
}

// The edit copy made while nothing is committed: one 2D centre line of identifier 1, without NAME.
SfAlignLineSet* createForEdit() {
  SfAlignLineSet* set = SfAlignCreate();
  // If SfAlignCreate failed, the null set yields a null line, so set->lines is not read and null
  // is returned.
  if (GrLine* line = SfAlignCreateLineWithId(set, 1, 0)) vSfAlignLineSetCentre(set->lines, line, 1);
  return set;
}

}  // namespace

// The integer arguments are ignored. Neither create nor createForEdit records a database; the back
// reference stays null until adopt or vSfAlignCopy writes it.
SfPartHooks<SfAlignLineSet> SfAlignLineSetPartHooks() {
  return {
      .create = [](int) { return SfAlignCreate(); },
      .free = vSfAlignFree,
      .copy = vSfAlignCopy,
      .createForEdit = [](int) { return createForEdit(); },
      .adopt = [](SfAlignLineSet* set, SfDb* db, int) { set->database = db; },
      .poolGarbage = [](const SfAlignLineSet* set) -> std::int64_t {
        return set->lines ? lLiLinesGetMemPoolGarbage(set->lines) : 0;
      },
  };
}

// ---------------------------------------------------------------------------------------------------
// Set life cycle

SfAlignLineSet* SfAlignCreate() {
  // The zero fill leaves the database pointer null. The memory comes from calloc, so vSfAlignFree
  // has to return it with free, not delete.
  auto* set = static_cast<SfAlignLineSet*>(std::calloc(1, sizeof(SfAlignLineSet)));
  if (!set) return nullptr;
  set->lines = LiLinesCreate(0, kLineDataWords);
  if (!set->lines) {
    std::free(set);
    return nullptr;
  }
  return set;
}

SfAlignLineSet* SfAlignCreateDefault() {
  SfAlignLineSet* set = SfAlignCreate();
  // The set is empty, so the centre line gets identifier 1.
  SfAlignAddCentreLine(set);
  return set;
}

void vSfAlignClear(SfAlignLineSet* set) {
  GrLineSet* lines = hostOf(set);
  if (!lines) return;
  // The records disappear with their lines, so what they own is freed in a full walk before the
  // host deletes the lines. The host line set and the database pointer stay, and the set can be
  // filled again.
  for (GrLine* line = LiLinesGetFirst(lines); line; line = LiLinesGetNext(lines, line)) freeOwned(line);
  vLiLinesDeleteLines(lines);
}

void vSfAlignFree(SfAlignLineSet** set) {
  if (!set || !*set) return;
  // Clearing walks the host line set, so it must come before that set is deleted, and the set's
  // own memory goes last.
  vSfAlignClear(*set);
  vLiLinesDelete((*set)->lines);
  std::free(*set);
  *set = nullptr;
}

void vSfAlignCopy(SfAlignLineSet* target, const SfAlignLineSet* source, SfDb* database) {
  if (!target) return;
  // Written before the early return: a null source or a copy onto itself still changes the back
  // reference, but leaves the lines alone.
  target->database = database;
  // A set copied onto itself would be cleared before it is read.
  if (!source || target == source) return;
  if (target->lines) {
    vSfAlignClear(target);
  } else if (!(target->lines = LiLinesCreate(0, kLineDataWords))) {
    return;
  }
  for (const GrLine* s = LiLinesGetFirst(source->lines); s; s = LiLinesGetNext(source->lines, s)) {
    // Appending each line keeps the source order, even where identifiers do not ascend. Taken
    // identifiers are not looked for here, unlike in SfAlignCreateLineWithId.
    GrLine* t = LiLinesCreateLineBefore(target->lines, nullptr, lLiLineGetID(s), boLiLineIs3d(s) ? 1 : 0);
    if (t) vSfAlignCopyLine(target, t, source, s);
  }
}

void vSfAlignCopyLine(SfAlignLineSet* target, GrLine* t, const SfAlignLineSet* source, const GrLine* s) {
  // Copying a line onto itself has to stop here, because the next step would free the data about
  // to be copied.
  if (!t || !s || t == s) return;
  // The setters used below replace pointers without freeing them, so the old vertical alignment
  // and equations must go first.
  freeOwned(t);
  boLiLineCopy(t, s);
  vSfAlignLineSetStartChain(t, dSfAlignLineGetStartChain(s));
  if (const SfVerLine* sv = pSfAlignLineGetVerLine(s)) {
    SfVerLine* tv = SfVerLineCreate();
    vSfVerLineCopy(tv, sv);
    // vSfAlignLineSetVerLine does nothing for a line without a user record; the new copy would
    // then have no owner and is freed here instead.
    if (dataOf(t)) {
      vSfAlignLineSetVerLine(target, t, tv);
    } else {
      vSfVerLineFree(&tv);
    }
  }
  if (const SfChainEqs* se = pSfAlignLineGetChainEqs(s)) {
    // The record is tested before the vector is allocated, so no copy is made that nobody would
    // own. The line gets its own vector, independent of the source's.
    if (dataOf(t)) vSfAlignLineSetChainEqs(t, new SfChainEqs(*se));
  }
  if (target && target->lines) {
    GrFields* tf = pViLFieldsGet(target->lines);
    // Cleared first so that a value the source line lacks does not survive on the target. Without
    // a source set the application fields simply end up empty.
    vSfAlignLineClearFields(tf, t);
    if (source && source->lines) vGoCopyFields(tf, t, pViLFieldsGet(source->lines), s);
  }
}

// ---------------------------------------------------------------------------------------------------
// Lines

int iSfAlignNextLineId(const SfAlignLineSet* set) {
  // Starting at 1 ignores zero and negative identifiers, and hit tells a highest identifier of 1
  // from none at all. Identifiers 3 and 7 give 8, a single 1 gives 2, and -5 and 0 give 1.
  int32_t running = 1;
  bool hit = false;
  GrLineSet* lines = hostOf(set);
  for (const GrLine* line = LiLinesGetFirst(lines); line; line = LiLinesGetNext(lines, line)) {
    if (idOf(line) >= running) {
      running = idOf(line);
      hit = true;
    }
  }
  // The highest identifier possible has no successor; it is answered as it stands.
  if (!hit) return 1;
  // At INT32_MAX the answer is an identifier already in use; SfAlignCreateLineWithId refuses it on
  // an ascending list, and SfAlignAddCentreLine then returns null.
  return running < INT32_MAX ? running + 1 : running;
}

GrLine* SfAlignCreateLineBefore(SfAlignLineSet* set, GrLine* before, int is3d) {
  GrLineSet* lines = hostOf(set);
  // Passes identifier 0 and checks neither order nor uniqueness; any non-zero is3d becomes 1.
  return lines ? LiLinesCreateLineBefore(lines, before, 0, is3d ? 1 : 0) : nullptr;
}

GrLine* SfAlignCreateLineWithId(SfAlignLineSet* set, int id, int is3d) {
  GrLineSet* lines = hostOf(set);
  if (!lines) return nullptr;
  GrLine* before = nullptr;
  for (GrLine* line = LiLinesGetFirst(lines); line; line = LiLinesGetNext(lines, line)) {
    if (idOf(line) == id) return nullptr;
    if (idOf(line) > id) {
      before = line;
      break;
    }
  }
  return LiLinesCreateLineBefore(lines, before, id, is3d ? 1 : 0);
}

// An existing centre line is not looked for. On an ascending list the new line lands behind it, so
// pSfAlignFindCentreLine keeps giving the older one.
GrLine* SfAlignAddCentreLine(SfAlignLineSet* set) {
  GrLine* line = SfAlignCreateLineWithId(set, iSfAlignNextLineId(set), 0);
  if (!line) return nullptr;
  vSfAlignLineSetCentre(set->lines, line, 1);
  vSfAlignLineSetName(set->lines, line, "Arm, CL");
  return line;
}

GrLine* pSfAlignFindLineById(const SfAlignLineSet* set, int id) {
  return findLine(set, [&](const GrLine* line) { return idOf(line) == id; });
}

GrLine* pSfAlignFindLineByName(const SfAlignLineSet* set, const char* name) {
  if (!name) return nullptr;
  return findLine(set, [&](const GrLine* line) {
    const char* text = sSfAlignLineGetName(set->lines, line);
    // A line without the field does not match even an empty name, whereas one holding an empty
    // text does.
    return text && std::string_view(text) == name;
  });
}

GrLine* pSfAlignFindLineByGuid(const SfAlignLineSet* set, const char* guid) {
  if (!guid) return nullptr;
  return findLine(set, [&](const GrLine* line) {
    const char* text = sSfAlignLineGetGuid(set->lines, line);
    return text && std::string_view(text) == guid;
  });
}

// A line without PCODE reads as 0, so searching for code 0 can return a line that has no code at
// all.
GrLine* pSfAlignFindLineByPCode(const SfAlignLineSet* set, SfCode code) {
  return findLine(set, [&](const GrLine* line) { return iSfAlignLineGetPCode(set->lines, line) == code; });
}

GrLine* pSfAlignFindCentreLine(const SfAlignLineSet* set) {
  return findLine(set, [&](const GrLine* line) { return isCentre(set, line); });
}

void vSfAlignDeleteLine(SfAlignLineSet* set, GrLine* line) {
  GrLineSet* lines = hostOf(set);
  if (!lines || !line) return;
  freeOwned(line);
  vLiLinesDeleteLine(lines, line);
}

void vSfAlignDeleteLineById(SfAlignLineSet* set, int id) { vSfAlignDeleteLine(set, pSfAlignFindLineById(set, id)); }

void vSfAlignDeleteOtherLines(SfAlignLineSet* set) {
  GrLineSet* lines = hostOf(set);
  for (GrLine* line = LiLinesGetFirst(lines); line;) {
    // The successor is fetched first because the line may be gone after the next statement. Every
    // line marked as centre is kept, not just the first.
    GrLine* next = LiLinesGetNext(lines, line);
    if (!isCentre(set, line)) vSfAlignDeleteLine(set, line);
    line = next;
  }
}

// Moves lines only and leaves their identifiers as they are, so identifiers may no longer ascend
// afterwards, which SfAlignCreateLineWithId relies on.
void vSfAlignSortByPCode(SfAlignLineSet* set) {
  GrLineSet* lines = hostOf(set);
  const int n = iLiLinesGetCount(lines);
  // Bubble passes: a later line with a smaller code moves in front of the earlier one, which is then
  // compared with its new successor; a pass without a move ends the sort.
  for (int pass = 0; pass < n - 1; ++pass) {
    bool moved = false;
    GrLine* a = LiLinesGetFirst(lines);
    // Each pass carries the greatest remaining code to the end, so the next one needs one
    // comparison less. Codes 30, 10, 20 become 10, 30, 20 and then 10, 20, 30 in the first pass;
    // the second moves nothing and ends the sort.
    for (int i = 0; i < n - 1 - pass && a; ++i) {
      GrLine* b = LiLinesGetNext(lines, a);
      if (!b) break;
      // Strictly greater, so lines of equal code are not swapped and keep their order.
      if (iSfAlignLineGetPCode(lines, a) > iSfAlignLineGetPCode(lines, b)) {
        boLiLinesMoveLine(lines, b, a);
        moved = true;
      } else {
        a = b;
      }
    }
    if (!moved) break;
  }
}

void vSfAlignMarkLimitationLines(SfAlignLineSet* set) {
  GrLineSet* lines = hostOf(set);
  for (GrLine* line = LiLinesGetFirst(lines); line; line = LiLinesGetNext(lines, line))
    if (!isCentre(set, line)) vSfAlignLineSetLimitation(lines, line);
}

// ---------------------------------------------------------------------------------------------------
// Per-line user data

double dSfAlignLineGetStartChain(const GrLine* line) {
  const SfAlignLineData* d = dataOf(line);
  return d ? d->startChain : 0.0;
}

void vSfAlignLineSetStartChain(GrLine* line, double chain) {
  if (SfAlignLineData* d = dataOf(line)) d->startChain = chain;
}

SfVerLine* pSfAlignLineGetVerLine(const GrLine* line) {
  const SfAlignLineData* d = dataOf(line);
  return d ? d->verLine : nullptr;
}

void vSfAlignLineSetVerLine(SfAlignLineSet* owner, GrLine* line, SfVerLine* verLine) {
  SfAlignLineData* d = dataOf(line);
  // Without a user record the vertical alignment is left untouched, its owner included, and still
  // belongs to the caller.
  if (!d) return;
  d->verLine = verLine;
  if (verLine) verLine->owner = owner;
}

void vSfAlignLineFreeVerLine(GrLine* line) {
  if (SfAlignLineData* d = dataOf(line)) vSfVerLineFree(&d->verLine);
}

SfChainEqs* pSfAlignLineGetChainEqs(const GrLine* line) {
  const SfAlignLineData* d = dataOf(line);
  return d ? d->chainEqs : nullptr;
}

void vSfAlignLineSetChainEqs(GrLine* line, SfChainEqs* eqs) {
  if (SfAlignLineData* d = dataOf(line)) d->chainEqs = eqs;
}

void vSfAlignLineFreeChainEqs(GrLine* line) {
  SfAlignLineData* d = dataOf(line);
  if (!d) return;
  vSfChainEqsDelete(d->chainEqs);
  // Nulled so that a later free or read of the same record does not meet the deleted vector.
  d->chainEqs = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Per-line fields

const char* sSfAlignLineGetName(const GrLineSet* lines, const GrLine* line) { return getField(lines, line, kFieldName); }
void vSfAlignLineSetName(GrLineSet* lines, GrLine* line, const char* name) { setField(lines, line, kFieldName, name); }

const char* sSfAlignLineGetGuid(const GrLineSet* lines, const GrLine* line) { return getField(lines, line, kFieldGuid); }
void vSfAlignLineSetGuid(GrLineSet* lines, GrLine* line, const char* guid) { setField(lines, line, kFieldGuid, guid); }

// Any non-zero integer counts as a centre mark, so "2" does as well as "1", while "0" and an empty
// text do not.
int iSfAlignLineIsCentre(const GrLineSet* lines, const GrLine* line) { return fieldInt(lines, line, kFieldCentre); }
void vSfAlignLineSetCentre(GrLineSet* lines, GrLine* line, int flag) {
  setField(lines, line, kFieldCentre, flag ? "1" : "");
}

bool boSfAlignLineIsInvisible(const GrLineSet* lines, const GrLine* line) {
  const char* text = getField(lines, line, kFieldInvisible);
  // Only the first character is looked at: "10" counts as invisible, but " 1" does not, although
  // the integer reading used for CL would take it as 1.
  return text && text[0] == '1';
}
void vSfAlignLineSetInvisible(GrLineSet* lines, GrLine* line, bool flag) {
  setField(lines, line, kFieldInvisible, flag ? "1" : "0");
}

const char* sSfAlignLineGetPCodeText(const GrLineSet* lines, const GrLine* line) {
  return getField(lines, line, kFieldPCode);
}
SfCode iSfAlignLineGetPCode(const GrLineSet* lines, const GrLine* line) { return fieldCode(lines, line, kFieldPCode); }
void vSfAlignLineSetPCode(GrLineSet* lines, GrLine* line, SfCode code) { setFieldCode(lines, line, kFieldPCode, code); }

const char* sSfAlignLineGetExtModel(const GrLineSet* lines, const GrLine* line) {
  return getField(lines, line, kFieldExtModel);
}
void vSfAlignLineSetExtModel(GrLineSet* lines, GrLine* line, const char* model) {
  setField(lines, line, kFieldExtModel, model);
}

const char* sSfAlignLineGetExtPCodeText(const GrLineSet* lines, const GrLine* line) {
  return getField(lines, line, kFieldExtPCode);
}
SfCode iSfAlignLineGetExtPCode(const GrLineSet* lines, const GrLine* line) {
  return fieldCode(lines, line, kFieldExtPCode);
}
void vSfAlignLineSetExtPCode(GrLineSet* lines, GrLine* line, SfCode code) {
  setFieldCode(lines, line, kFieldExtPCode, code);
}

int iSfAlignLineGetLimitation(const GrLineSet* lines, const GrLine* line) {
  return fieldInt(lines, line, kFieldLimitation);
}
// Takes no flag and can only set the mark.
void vSfAlignLineSetLimitation(GrLineSet* lines, GrLine* line) { setField(lines, line, kFieldLimitation, "1"); }

void vSfAlignLineClearFields(GrFields* fields, GrLine* line) {
  if (!fields || !line) return;
  const int count = iViFieldsGetCount(fields);
  // Starts behind the host's fixed fields, which are left as they are: with 3 fixed fields out of
  // 8, indexes 3 to 7 are visited.
  for (int i = iViFieldsFixedCount(fields); i < count; ++i) {
    const char* value = sViFieldsGetField(fields, line, i);
    if (value && *value) boViFieldsSetField(fields, line, i, "");
  }
}

// ---------------------------------------------------------------------------------------------------
// Labels

const char* sSfAlignLineGetIdLabel(const GrLineSet* lines, const GrLine* line) {
  // The empty text also goes through the formatting buffer, so the result has the same lifetime
  // whether or not there is a line.
  if (!line) return sStrFormatTemp("%s", "");
  // Identifier 3 with the name "Arm, CL" gives "3-Arm, CL"; without a name it gives "3-".
  return sStrFormatTemp("%d-%s", idOf(line), sStrOrEmpty(sSfAlignLineGetName(lines, line)));
}

const char* sSfAlignLineGetCodeLabel(const GrLineSet* lines, const GrLine* line) {
  // The code text lies in the same thread buffer as the label: take it out before formatting.
  const std::string code = sStrOrEmpty(sSfCodeToText(iSfAlignLineGetPCode(lines, line)));
  return sStrFormatTemp("%s %s", code.c_str(), sStrOrEmpty(sSfAlignLineGetName(lines, line)));
}

// ---------------------------------------------------------------------------------------------------
// Set-level queries

bool boSfAlignHasOtherLines(const SfAlignLineSet* set) {
  return findLine(set, [&](const GrLine* line) { return !isCentre(set, line); }) != nullptr;
}

bool boSfAlignHasVerLine(const SfAlignLineSet* set) {
  // Asks for the first point instead of testing the pointer, since a vertical alignment may be
  // attached and still be empty.
  return findLine(set, [&](const GrLine* line) { return pSfVerLineGetFirst(pSfAlignLineGetVerLine(line)); }) !=
         nullptr;
}

SfVerLine* pSfAlignGetCentreVerLine(const SfAlignLineSet* set) {
  return pSfAlignLineGetVerLine(pSfAlignFindCentreLine(set));
}

// ---------------------------------------------------------------------------------------------------
// Road-database conveniences

GrLine* pSfDbGetCentreLine(const SfDb* db) { return pSfAlignFindCentreLine(pSfDbGetAlignLines(db)); }

SfVerLine* pSfDbGetCentreVerLine(const SfDb* db) { return pSfAlignLineGetVerLine(pSfDbGetCentreLine(db)); }

void vSfDbSetCentreVerLine(SfDb* db, SfVerLine* verLine) {
  SfAlignLineSet* set = pSfDbGetAlignLines(db);
  if (GrLine* centre = pSfAlignFindCentreLine(set)) vSfAlignLineSetVerLine(set, centre, verLine);
}

SfChainEqs* pSfDbGetCentreChainEqs(const SfDb* db) { return pSfAlignLineGetChainEqs(pSfDbGetCentreLine(db)); }

GrLine* pSfDbGetRefLine(const SfDb* db, SfLayerId layer) {
  if (iSfDbGetCalcMode(db) == kStringLinesCalcMode) {
    const SfStringLinesLayer* r = pSfStringLinesLayerFind(pSfDesignGetStringLines(pSfDbGetDesign(db)), layer);
    // Returns only when a centre line was found; otherwise control falls through to the road's own
    // centre line. In string-line mode the result may thus belong to either line set.
    if (GrLine* centre = pSfAlignFindCentreLine(pSfStringLinesLayerGetLines(r))) return centre;
  }
  return pSfDbGetCentreLine(db);
}

SfVerLine* pSfDbGetRefVerLine(const SfDb* db, SfLayerId layer) {
  // The fall-back applies to the line, not to its heights: a layer centre line without a vertical
  // alignment gives null, not the road's own vertical alignment.
  return pSfAlignLineGetVerLine(pSfDbGetRefLine(db, layer));
}
