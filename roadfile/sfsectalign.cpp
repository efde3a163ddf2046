#include "roadfile/sfsectalign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "design/elmdata.h"
#include "foundation/str.h"
#include "roaddb/verline.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsection.h"
#include "vx2gr.h"

namespace {

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

constexpr size_t kFieldNameMax = 79;  // characters of a field name read from a record

// The rest of a row after the cursor, without the blanks around it.
std::string RestOfLine(const char* cur) {
  if (!cur) return {};
  while (*cur == ' ') ++cur;
  std::string text(cur);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

bool HasPoints(const SfVerLine* v) { return v && iSfVerLineCount(v) > 0; }

bool HasChainEqs(const SfChainEqs* eqs) { return eqs && !eqs->empty(); }

// The line of that id, made (2D, without geometry) when the set lacks it.
GrLine* LineOfId(SfAlignLineSet* set, int id) {
  if (GrLine* line = pSfAlignFindLineById(set, id)) return line;
  return SfAlignCreateLineWithId(set, id, 0);
}

// A new empty vertical alignment on the line in place of its old one; null when none can be made.
SfVerLine* NewVerLine(SfAlignLineSet* set, GrLine* line) {
  if (!line) return nullptr;
  vSfAlignLineFreeVerLine(line);
  SfVerLine* v = SfVerLineCreate();
  if (!v) return nullptr;
  vSfAlignLineSetVerLine(set, line, v);
  if (pSfAlignLineGetVerLine(line) == v) return v;
  vSfVerLineFree(&v);  // the line took nothing
  return nullptr;
}

// A new empty chain-equation vector on the line in place of its old one; null when the line takes none.
SfChainEqs* NewChainEqs(GrLine* line) {
  if (!line) return nullptr;
  vSfAlignLineFreeChainEqs(line);
  auto* eqs = new SfChainEqs;
  vSfAlignLineSetChainEqs(line, eqs);
  if (pSfAlignLineGetChainEqs(line) == eqs) return eqs;
  delete eqs;
  return nullptr;
}

// One row of a VERLINE block: chainage, height, radius, then an optional "P <length>" and a flag text.
void AddVerRow(SfVerLine* v, const char* line) {
  const char* cur = line;
  const double chain = dSfFileNextDouble(&cur);
  const double height = dSfFileNextDouble(&cur);
  const double radius = dSfFileNextDouble(&cur);
  SfVerLinePoint* p = pSfVerLineAddPoint(v, chain, height, radius, 0.0);
  if (!p) return;
  char token[kSfFileLineSize];
  const char* next = sSfFileNextToken(token, &cur);
  if (Key(next, "P")) {
    p->curveType = kSfVerCurveParabola;
    p->curveLength = dSfFileNextDouble(&cur);
    next = sSfFileNextToken(token, &cur);
  }
  if (*next && boSfVerPointFlagsHasLS(next)) p->flags |= kSfVerPointLS;
}

// One chain-equation row: from, to and the name (the rest of the row).
void AddChainEqRow(SfChainEqs* eqs, const char* line) {
  const char* cur = line;
  const double from = dSfFileNextDouble(&cur);
  const double to = dSfFileNextDouble(&cur);
  eqs->emplace_back(from, to, RestOfLine(cur));
}

// The database's committed alignment set, made and stored when it has none.
SfAlignLineSet* DbSet(SfDb* db) {
  if (SfAlignLineSet* set = pSfDbGetAlignLines(db)) return set;
  SfAlignLineSet* set = SfAlignCreate();
  if (set) vSfDbSetAlignLines(db, set);
  return pSfDbGetAlignLines(db);
}

// Declares every field the section names in its columns (but CHAIN), in column order, on the set's
// field list. The writer names a column for every field of the list, also for one that no line gives
// a value (as the code upgrade of old files leaves PCODE and EXTERNAL_PCODE); the records carry only
// values, so without this such a field, and the order of the fields, would not come back, and a
// saved file would not save again as it stands.
void DeclareColumns(AfDoc* doc, AfSect* sect, SfAlignLineSet* set) {
  GrFields* fields = pViLFieldsGet(set->lines);
  if (!fields) return;
  const int count = iAfSectColumnCount(doc, sect);
  for (int i = 0; i < count; ++i) {
    const char* name = nullptr;
    if (!boAfSectGetColumn(doc, sect, i, &name) || !name || !*name || Key(name, "CHAIN")) continue;
    // Cut as the record's field names are, so that the values land in the declared field.
    const std::string cut(name, std::min<size_t>(std::strlen(name), kFieldNameMax));
    if (iViFieldsFindField(fields, cut.c_str()) < 0) iViFieldsAddField(fields, cut.c_str());
  }
}

// Reads a line section's records into the set; old files have no element data.
void ReadLineRecords(AfDoc* doc, AfSect* sect, SfAlignLineSet* set, AfElmDataReadFn parse, bool old) {
  DeclareColumns(doc, sect, set);
  long id = 0;
  while (lAfObjReadNext(doc, sect, &id) >= 0) {
    GrLine* line = lSfFileReadLineObject(doc, sect, set, id, parse);
    if (!line) continue;
    vSfFileReadLineFieldRow(doc, sect, set, line);
    if (!old) continue;
    if (id == 0) vLiLineSetID(set->lines, line, 1);
    vSfAlignLineSetName(set->lines, line, "CL");
    vSfAlignLineSetCentre(set->lines, line, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// The registry entries

const SfAlignLineSet* DbSetOf(const SfDb* db) { return pSfDbGetAlignLines(db); }

void DeclareLines(SfFileWriter& w) {
  AfSect* s = pSfFileAddLineSection(w.doc, DbSetOf(w.db), "");
  if (!s) return;
  if (!w.sect) w.sect = s;
  w.sects.push_back(s);
}

bool WriteLines(SfFileWriter& w) { return vSfFileWriteLineFields(w.doc, w.sect, DbSetOf(w.db)); }

bool ReadLines(SfFileReader& r) {
  SfAlignLineSet* old = pSfDbGetAlignLines(r.db);
  vSfDbSetAlignLines(r.db, nullptr);
  vSfAlignFree(&old);
  SfAlignLineSet* set = r.dataVersion <= 2 ? vSfFileReadAlignmentLinesOld(r.doc, r.sect)
                                           : vSfFileReadLineSection(r.doc, r.sect, nullptr);
  vSfDbSetAlignLines(r.db, set);
  return set != nullptr;
}

bool HasVerLines(const SfDb* db) { return boSfAlignHasVerLine(DbSetOf(db)); }

bool WriteVerLines(SfFileWriter& w) {
  vSfFileWriteVerLine(w.doc, w.sect, DbSetOf(w.db));
  return true;
}

bool ReadVerLines(SfFileReader& r) {
  SfAlignLineSet* set = DbSet(r.db);
  if (r.dataVersion <= 2)
    vSfFileReadClVerLineOld(r.doc, r.sect, set);
  else
    vSfFileReadVerLine(r.doc, r.sect, set);
  return true;
}

bool HasChainEquations(const SfDb* db) {
  const SfAlignLineSet* set = DbSetOf(db);
  if (!set) return false;
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l))
    if (HasChainEqs(pSfAlignLineGetChainEqs(l))) return true;
  return false;
}

bool WriteChainEquations(SfFileWriter& w) {
  vSfFileWriteChainEquations(w.doc, w.sect, DbSetOf(w.db));
  return true;
}

bool ReadChainEquations(SfFileReader& r) {
  if (r.dataVersion > 12) {
    vSfFileReadChainEquations(r.doc, r.sect, DbSet(r.db));
    return true;
  }
  GrLine* centre = pSfDbGetCentreLine(r.db);
  if (!centre) return true;  // rows without a centre line belong to nothing
  SfChainEqs* eqs = pSfAlignLineGetChainEqs(centre);
  if (!eqs) eqs = NewChainEqs(centre);
  if (eqs) vSfFileReadChainEqRows(r.doc, r.sect, eqs);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

AfSect* pSfFileAddLineSection(AfDoc* doc, const SfAlignLineSet* set, const char* name) {
  AfSect* sect = pAfSectAdd(doc, name ? name : "", kAfKindLines);
  if (!sect) return nullptr;
  vAfSectSetColumn(doc, sect, 0, "CHAIN");
  const GrFields* fields = set ? pViLFieldsGet(set->lines) : nullptr;
  const int fixed = iViFieldsFixedCount(fields);
  const int count = iViFieldsGetCount(fields);
  for (int i = fixed; i < count; ++i) vAfSectSetColumn(doc, sect, i - fixed + 1, sStrOrEmpty(sViFieldsGetFieldName(fields, i)));
  return sect;
}

AfSect* pSfFileAddVerLineSection(AfDoc* doc, const char* suffix) {
  const std::string name = std::string("VERLINE") + (suffix ? suffix : "");
  return pAfSectAdd(doc, name.c_str(), kAfKindText);
}

AfSect* pSfFileAddChainEqSection(AfDoc* doc) { return pAfSectAdd(doc, "CHAINEQUATIONS", kAfKindText); }

int iSfFileFmtLineFieldValue(void* user, const void* line, int column, const char** text) {
  auto* u = static_cast<SfLineFieldUser*>(user);
  if (!u) return 0;
  if (column == 0) {
    if (!(std::fabs(u->startChain) > 0.0001)) return 0;
    const auto r = fmt::format_to_n(u->buf, sizeof u->buf - 1, "{:.4f}", u->startChain);
    *r.out = '\0';
    *text = u->buf;
    return 1;
  }
  const char* value = sViFieldsGetField(u->fields, line, column - 1 + iViFieldsFixedCount(u->fields));
  if (!value || !*value) return 0;
  *text = value;
  return 1;
}

int iSfFileFmtElmDataId(void* buffer, GrLine* line, GrElm* elm, const char** text) {
  const int32_t id = iSfElmDataGetValue(line, elm);
  if (id == 0 || !buffer) return 0;
  auto* buf = static_cast<char*>(buffer);
  const auto r = fmt::format_to_n(buf, 31, "{}", id);
  *r.out = '\0';
  *text = buf;
  return 1;
}

int iSfFileParseElmDataId(GrLine* line, GrElm* elm, const char* text, const char** end) {
  pSfElmDataSetValue(line, elm, iStrToInt(text, nullptr));
  if (end) {
    const char* close = text ? std::strchr(text, ')') : nullptr;
    *end = close ? close : (text ? text + std::strlen(text) : text);
  }
  return 1;
}

bool vSfFileWriteLineFields(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set) {
  if (!set || !sect) return true;
  SfLineFieldUser user;
  user.fields = pViLFieldsGet(set->lines);
  char elmBuf[32];
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) {
    user.startChain = dSfAlignLineGetStartChain(l);
    if (!boAfLineWriteEx(doc, sect, l, iSfFileFmtLineFieldValue, &user, iSfFileFmtElmDataId, elmBuf)) return false;
  }
  return true;
}

void vSfFileWriteVerLine(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set) {
  if (!sect || !set) return;
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) {
    const SfVerLine* v = pSfAlignLineGetVerLine(l);
    if (!HasPoints(v)) continue;
    vSfFileWriteKeyLineFmt(doc, sect, ":VERLINE {}", lLiLineGetID(l));
    for (const SfVerLinePoint* p = pSfVerLineGetFirst(v); p; p = pSfVerLinePointNext(p)) {
      std::string row = fmt::format(" {:.4f} {:.4f} {:.3f}", p->chain, p->height, p->radius);
      if (p->curveType == kSfVerCurveParabola) row += fmt::format(" P {:.1f}", p->curveLength);
      if (p->flags & kSfVerPointLS) row += " " + SfVerPointFlagsText(p->flags);
      vSfFileWriteKeyLine(doc, sect, row.c_str());
    }
  }
}

void vSfFileWriteChainEquations(AfDoc* doc, AfSect* sect, const SfAlignLineSet* set) {
  if (!sect || !set) return;
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) {
    const SfChainEqs* eqs = pSfAlignLineGetChainEqs(l);
    if (!HasChainEqs(eqs)) continue;
    vSfFileWriteKeyLineFmt(doc, sect, ":CHAINEQUATIONS {}", lLiLineGetID(l));
    for (const SfChainEq& e : *eqs) vSfFileWriteKeyLineFmt(doc, sect, " {:.6f} {:.6f} {}", e.from, e.to, e.name);
  }
}

// ---------------------------------------------------------------------------------------------
// Finding

AfSect* pSfFileFindLineSection(AfDoc* doc, const char* name) {
  return pAfSectFind(doc, name ? name : "", kAfKindLines);
}

AfSect* pSfFileFindVerLineSection(AfDoc* doc, const char* suffix) {
  const std::string name = std::string("VERLINE") + (suffix ? suffix : "");
  return pAfSectFind(doc, name.c_str(), kAfKindText);
}

AfSect* pSfFileFindChainEqSection(AfDoc* doc) { return pAfSectFind(doc, "CHAINEQUATIONS", kAfKindText); }

// ---------------------------------------------------------------------------------------------
// Reading

GrLine* lSfFileReadLineObject(AfDoc* doc, AfSect* sect, SfAlignLineSet* set, long id, AfElmDataReadFn parse) {
  if (!set) return nullptr;
  GrLine* line = SfAlignCreateLineBefore(set, nullptr, boAfObjIs3d(doc) ? 1 : 0);
  if (!line) return nullptr;
  vLiLineSetID(set->lines, line, id);
  boAfLineReadOpt(doc, sect, line, parse);
  return line;
}

void vSfFileReadLineFieldRow(AfDoc* doc, AfSect* sect, SfAlignLineSet* set, GrLine* line) {
  if (!set || !line) return;
  GrFields* fields = pViLFieldsGet(set->lines);
  char name[kFieldNameMax + 1];
  char value[kSfFileLineSize];  // a field value of any length the writer wrote comes back whole
  while (boAfFieldNext(doc, sect, name, sizeof name, value, sizeof value)) {
    if (Key(name, "CHAIN"))
      vSfAlignLineSetStartChain(line, dStrToDouble(value, nullptr));
    else
      boViFieldsSetOrAddFieldByName(fields, line, name, value);
  }
}

SfAlignLineSet* vSfFileReadLineSection(AfDoc* doc, AfSect* sect, SfAlignLineSet* set) {
  if (set)
    vSfAlignClear(set);
  else
    set = SfAlignCreate();
  if (set) ReadLineRecords(doc, sect, set, iSfFileParseElmDataId, false);
  return set;
}

SfAlignLineSet* vSfFileReadAlignmentLinesOld(AfDoc* doc, AfSect* sect) {
  SfAlignLineSet* set = SfAlignCreate();
  if (set) ReadLineRecords(doc, sect, set, nullptr, true);
  return set;
}

void vSfFileReadVerLine(AfDoc* doc, AfSect* sect, SfAlignLineSet* set) {
  if (!set) return;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfVerLine* v = nullptr;  // the block being read; null outside a block
  auto close = [&v] {
    if (v) iSfVerLineCalcCurves(v);
    v = nullptr;
  };
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (boSfFileIsRowLine(line)) {
      if (v) AddVerRow(v, line);
      continue;
    }
    close();
    if (Key(key, ":VERLINE")) v = NewVerLine(set, LineOfId(set, iSfFileNextInt(&cur)));
  }
  close();
}

void vSfFileReadClVerLineOld(AfDoc* doc, AfSect* sect, SfAlignLineSet* set) {
  if (!set) return;
  GrLine* centre = pSfAlignFindCentreLine(set);
  if (!centre) {
    // An old file holds one road line: the line made for its profile is that road's centre line.
    centre = SfAlignCreateLineWithId(set, 1, 0);
    if (!centre) centre = pSfAlignFindLineById(set, 1);
    if (!centre) return;
    vSfAlignLineSetName(set->lines, centre, "CL");
    vSfAlignLineSetCentre(set->lines, centre, 1);
  }
  SfVerLine* v = NewVerLine(set, centre);
  if (!v) return;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    if (!*sSfFileNextToken(token, &cur)) continue;
    if (!boSfFileIsRowLine(line)) break;
    cur = line;
    const double chain = dSfFileNextDouble(&cur);
    const double height = dSfFileNextDouble(&cur);
    const double radius = dSfFileNextDouble(&cur);
    pSfVerLineAddPoint(v, chain, height, radius, 0.0);
  }
  iSfVerLineCalcCurves(v);
}

void vSfFileReadChainEquations(AfDoc* doc, AfSect* sect, SfAlignLineSet* set) {
  if (!set) return;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfChainEqs* eqs = nullptr;  // the block being read; null outside a block
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (boSfFileIsRowLine(line)) {
      if (eqs) AddChainEqRow(eqs, line);
      continue;
    }
    eqs = Key(key, ":CHAINEQUATIONS") ? NewChainEqs(LineOfId(set, iSfFileNextInt(&cur))) : nullptr;
  }
}

void vSfFileReadChainEqRows(AfDoc* doc, AfSect* sect, SfChainEqs* eqs) {
  if (!eqs) return;
  eqs->clear();
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    if (!*sSfFileNextToken(token, &cur)) continue;
    if (!boSfFileIsRowLine(line)) break;
    AddChainEqRow(eqs, line);
  }
}

// ---------------------------------------------------------------------------------------------
// Flag texts

std::string SfVerPointFlagsText(uint32_t flags) { return (flags & kSfVerPointLS) ? "LS" : ""; }

bool boSfVerPointFlagsHasLS(const char* text) { return iSfVerPointFlagsFindLS(text) >= 0; }

int iSfVerPointFlagsFindLS(const char* text) {
  if (!text || std::strlen(text) < 2) return -1;
  const char* at = std::strstr(text, "LS");
  return at ? static_cast<int>(at - text) : -1;
}

// ---------------------------------------------------------------------------------------------

extern const SfFileSection kSfSectLineFields = {
    .name = "",
    .kind = kAfKindLines,
    .present = [](const SfDb* db) { return pSfDbGetAlignLines(db) != nullptr; },
    .declare = DeclareLines,
    .write = WriteLines,
    .read = ReadLines,
};

extern const SfFileSection kSfSectVerLine = {
    .name = "VERLINE",
    .present = HasVerLines,
    .write = WriteVerLines,
    .read = ReadVerLines,
};

extern const SfFileSection kSfSectChainEquations = {
    .name = "CHAINEQUATIONS",
    .present = HasChainEquations,
    .write = WriteChainEquations,
    .read = ReadChainEquations,
};
