// The model and calculation sections: administrative data, hyperlinks, the elevation differences of
// the vertical alignments, the section and triangulation parameters, the mass-calculation settings
// and the chain data.
#include <cstring>
#include <string>

#include "design/design.h"
#include "design/roadparams.h"
#include "foundation/str.h"
#include "foundation/textitem.h"
#include "foundation/geo.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaindata.h"
#include "roaddb/chaintype.h"
#include "roaddb/diffalt.h"
#include "roaddb/verline.h"
#include "roadfile/sfconv.h"
#include "roadfile/sfsection.h"
#include "vx2gr.h"

namespace {

// Matches the whole token with exact case, so WORKAREA and WORKAREASTART style keys cannot be
// confused.
bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// ---------------------------------------------------------------------------------------------
// ADMDATA: project information, project description (may hold line breaks) and employer.

bool WriteAdmData(SfFileWriter& w) {
  const SfAdmData* adm = pSfDbGetAdmData(w.db);
  char buf[kSfFileLineSize];
  // A null text gets no row, while an empty one that is set still does.
  if (const char* info = sSfAdmDataGetProjectInfo(adm))
    w.Linef("PROJECTINFO {}", sStrQuote(buf, static_cast<int>(sizeof buf), info));
  if (const char* descr = sSfAdmDataGetProjectDescr(adm)) {
    // A token cannot hold a quote mark: a description that began with one would be taken as already
    // quoted and come back cut at its next quote mark, so the quote marks are left out.
    std::string text(descr);
    // A description such as "North" road is therefore saved as North road.
    std::erase(text, '"');
    // The escaping keeps line breaks inside the single row; FillAdmData turns them back with
    // UnescapeNewlines.
    w.Linef("PROJECTDESCR {}", QuoteAndEscapeText(text));
  }
  if (const char* employer = sSfAdmDataGetEmployer(adm))
    w.Linef("EMPLOYER {}", sStrQuote(buf, static_cast<int>(sizeof buf), employer));
  return true;
}

// Rows may come in any order and unknown keys are skipped. A text whose row is absent is not set
// here.
bool FillAdmData(SfFileReader& r, SfAdmData* adm) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  char value[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (Key(key, "PROJECTINFO")) {
      vSfAdmDataSetProjectInfo(adm, sSfFileNextToken(value, &cur));
    } else if (Key(key, "PROJECTDESCR")) {
      vSfAdmDataSetProjectDescr(adm, UnescapeNewlines(sSfFileNextToken(value, &cur)).c_str());
    } else if (Key(key, "EMPLOYER")) {
      vSfAdmDataSetEmployer(adm, sSfFileNextToken(value, &cur));
    }
  }
  return true;
}

bool ReadAdmData(SfFileReader& r) {
  return SfFileReadPart<SfAdmData>(r, pSfDbGetAdmData, vSfDbSetAdmData, false, FillAdmData);
}

// ---------------------------------------------------------------------------------------------
// HYPERLINKSDATA: one text of name:value items, written one item a line.

// One item as sStrNextItem gives it back: a value that holds a blank, a control character, a quote
// mark or a backslash goes in double quotes with its quote marks and backslashes escaped.
std::string ItemLine(const char* name, const char* value) {
  // The leading blank matters twice: FillHyperlinks accepts only lines that start with one, and it
  // separates the items once the lines are joined again.
  std::string line = fmt::format(" {}:", name);
  // The test goes through unsigned char so that bytes above 127, as in accented letters, are not
  // taken for negative values and thus for control characters.
  bool plain = true;
  for (const char* p = value; *p; ++p)
    if (static_cast<unsigned char>(*p) <= 32 || *p == '"' || *p == '\\') plain = false;
  if (plain) return line + value;
  line.push_back('"');
  for (const char* p = value; *p; ++p) {
    // For the name a, the value x y gives a:"x y", and the value 5" gives a:"5\"", each after the
    // leading blank.
    if (*p == '"' || *p == '\\') line.push_back('\\');
    line.push_back(*p);
  }
  line.push_back('"');
  return line;
}

bool WriteHyperlinks(SfFileWriter& w) {
  const char* text = sSfHyperlinksDataGetText(pSfDbGetHyperlinksData(w.db));
  if (!text) return true;
  // sStrNextItem takes a writable cursor, so the items are split from a copy and the stored text
  // stays unchanged.
  std::string copy(text);
  char* cursor = copy.data();
  char* value = nullptr;
  while (char* name = sStrNextItem(&cursor, &value)) {
    // Items without a value are left out, so they do not come back on reading.
    if (value && *value) w.Line(ItemLine(name, value).c_str());
    // A null cursor marks the end of the text; leaving here avoids another call with it.
    if (!cursor) break;
  }
  return true;
}

// Joins the item lines back into one text. The items are not parsed, so their quoting stays in the
// text as written.
bool FillHyperlinks(SfFileReader& r, SfHyperlinksData* links) {
  SfFileLines lines(r.doc, r.sect);
  std::string text;
  for (const char* line; lines.Next(&line);) {
    if (line[0] != ' ') continue;
    // The first line loses its leading blank and the others keep theirs as separator: the lines "
    // a:1" and " b:2" become "a:1 b:2".
    text += text.empty() ? line + 1 : line;
  }
  // Without any item line the text is not set at all.
  if (!text.empty()) vSfHyperlinksDataSetText(links, text.c_str());
  return true;
}

bool ReadHyperlinks(SfFileReader& r) {
  return SfFileReadPart<SfHyperlinksData>(r, pSfDbGetHyperlinksData, vSfDbSetHyperlinksData, false,
                                          FillHyperlinks);
}

// ---------------------------------------------------------------------------------------------
// DIFFALTITUDES: the elevation-difference tables of the alignments' vertical alignments.

const SfDiffAltItem* FirstItem(const SfDiffAlt* table) {
  // Accepts a null table, so callers can pass a vertical alignment's table without testing it
  // first.
  return table ? static_cast<const SfDiffAltItem*>(table->items.first) : nullptr;
}

void AddItem(SfDiffAlt* table, double from, double to, double value) {
  auto* item = static_cast<SfDiffAltItem*>(pSLinkAddObj(&table->items, nullptr, nullptr));
  if (!item) return;
  item->from = from;
  item->to = to;
  item->value = value;
}

// Stops at the first alignment that has both elements in its vertical alignment and at least one
// difference row.
bool HasDiffAltitudes(const SfDb* db) {
  const SfAlignLineSet* set = pSfDbGetAlignLines(db);
  if (!set) return false;
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) {
    const SfVerLine* v = pSfAlignLineGetVerLine(l);
    if (v && iSfVerLineCount(v) > 0 && FirstItem(v->diffAlt)) return true;
  }
  return false;
}

bool WriteDiffAltitudes(SfFileWriter& w) {
  const SfAlignLineSet* set = pSfDbGetAlignLines(w.db);
  if (!set) return true;
  for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) {
    const SfVerLine* v = pSfAlignLineGetVerLine(l);
    if (!v || !v->diffAlt) continue;
    // The line id ties the table to its alignment; ReadDiffAltitudes finds or makes the line by
    // it. A table without rows still gets its header and comes back as an empty table.
    w.Linef(":DIFFALTITUDES {}", lLiLineGetID(l));
    for (const SfDiffAltItem* i = FirstItem(v->diffAlt); i; i = static_cast<const SfDiffAltItem*>(pSLinkGetNext(i))) {
      // From 12.5, to 20 and value 0.1 give the row " 12.5000 20.0000 0.100". The leading blank
      // marks it as a row and not a key line.
      fmt::memory_buffer row;  // " from to value" with 4, 4 and 3 decimals
      row.push_back(' ');
      vSfFileAppendFixed(row, i->from, 4);
      row.push_back(' ');
      vSfFileAppendFixed(row, i->to, 4);
      row.push_back(' ');
      vSfFileAppendFixed(row, i->value, 3);
      vSfFileWriteRow(w.doc, w.sect, row);
    }
  }
  return true;
}

// Replaces the table of a vertical alignment by a new empty one.
SfDiffAlt* NewTable(SfVerLine* verLine) {
  // The new table is made before the old one is freed, so the old one survives when there is no
  // memory.
  SfDiffAlt* table = SfDiffAltCreate();
  if (!table) return nullptr;
  vSfDiffAltFree(&verLine->diffAlt);
  verLine->diffAlt = table;
  return table;
}

// The vertical alignment of the line with that id: the line made (2D) when the set lacks it, the
// vertical alignment made and attached when the line has none.
SfVerLine* VerLineOfId(SfDb* db, int id) {
  // Builds whatever is missing on the way from the database to the vertical alignment. It returns
  // null only when one of those steps fails.
  SfAlignLineSet* set = pSfDbGetAlignLines(db);
  if (!set) {
    set = SfAlignCreate();
    if (!set) return nullptr;
    // The new set goes into the database at once, so the line created below belongs to the set
    // that the database holds.
    vSfDbSetAlignLines(db, set);
  }
  GrLine* line = pSfAlignFindLineById(set, id);
  if (!line) line = SfAlignCreateLineWithId(set, id, 0);
  if (!line) return nullptr;
  SfVerLine* verLine = pSfAlignLineGetVerLine(line);
  if (!verLine) {
    verLine = SfVerLineCreate();
    if (!verLine) return nullptr;
    // Attached before it is returned, so the caller fills an object the line already has and need
    // not free it.
    vSfAlignLineSetVerLine(set, line, verLine);
  }
  return verLine;
}

// The centre line's vertical alignment, made and attached when absent (null without a centre line).
SfVerLine* CentreVerLine(SfDb* db) {
  if (SfVerLine* v = pSfDbGetCentreVerLine(db)) return v;
  SfVerLine* v = SfVerLineCreate();
  if (!v) return nullptr;
  vSfDbSetCentreVerLine(db, v);
  // Asking the database again shows whether the alignment was really attached, as the setter
  // reports nothing back. If it was not, it is still owned here and must be freed.
  if (pSfDbGetCentreVerLine(db) == v) return v;
  vSfVerLineFree(&v);  // no centre line took it
  return nullptr;
}

void AddRow(SfDiffAlt* table, const char* line) {
  const char* cur = line;
  // The three values are read into locals first because C++ does not fix the order in which
  // function arguments are evaluated, and the cursor must pass them from left to right.
  const double from = dSfFileNextDouble(&cur);
  const double to = dSfFileNextDouble(&cur);
  const double value = dSfFileNextDouble(&cur);
  AddItem(table, from, to, value);
}

// Fills the vertical alignments of the database directly, making lines that the database lacks.
// Data versions up to 2 have a single table without headers; later ones have a header with a line
// id before each table.
bool ReadDiffAltitudes(SfFileReader& r) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  if (r.dataVersion <= 2) {  // one table for the whole road, on the centre line
    SfVerLine* v = CentreVerLine(r.db);
    // The table on the centre line is replaced even if no rows follow. Without a centre line the
    // rows are walked but not stored.
    SfDiffAlt* table = v ? NewTable(v) : nullptr;
    for (const char* line; lines.Next(&line);) {
      const char* cur = line;
      // Blank lines are skipped before the row test, so they do not end the table.
      if (!*sSfFileNextToken(token, &cur)) continue;
      // There are no headers in this form, so the first line that is no row ends the data.
      if (!boSfFileIsRowLine(line)) break;
      if (table) AddRow(table, line);
    }
    return true;
  }
  SfDiffAlt* table = nullptr;  // the table being filled; null before the first header
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (boSfFileIsRowLine(line)) {
      // Rows before the first header, after an unknown key or under a header whose table could not
      // be made are ignored.
      if (table) AddRow(table, line);
      continue;
    }
    // Reset for any key line, so that rows under an unknown key are not added to the table before
    // it.
    table = nullptr;
    if (Key(key, ":DIFFALTITUDES")) {
      SfVerLine* v = VerLineOfId(r.db, iSfFileNextInt(&cur));
      // NewTable replaces an existing table, so when two headers carry the same id the rows of the
      // later one remain.
      table = v ? NewTable(v) : nullptr;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// SECTPARAMS and SECTTRIANGULATIONPARAMS

bool WriteSectParams(SfFileWriter& w) {
  // All values are written, defaults included. The decimals differ by need: eight for the angle,
  // four for the chainages and three for the other lengths.
  const SfSectParams* p = pSfDbGetSectParams(w.db);
  w.Linef("INTERVAL {:.3f}", p->interval);
  w.Linef("TIGHTENANGLE {:.8f}", p->tightenAngle);
  w.Linef("MAXCIRCLEDEVXY {:.3f}", p->maxCircleDevXY);
  w.Linef("MAXCIRCLEDEVZ {:.3f}", p->maxCircleDevZ);
  w.Linef("DISTLEFT {:.3f}", p->distLeft);
  w.Linef("DISTRIGHT {:.3f}", p->distRight);
  w.Linef("ALL {}", p->all);
  w.Linef("CHAINSTART {:.4f}", p->chainStart);
  w.Linef("CHAINEND {:.4f}", p->chainEnd);
  w.Linef("FLAGS {}", p->flags);
  // Brought into token form because FillSectParams takes the name back as a single token.
  w.Linef("APPLAYER {}", SfFileTokenText(sSfSectParamsGetAppLayer(p)));
  return true;
}

bool FillSectParams(SfFileReader& r, SfSectParams* p) {
  // Files before data version 9 get 0 here instead of the value the parameters start with. It is
  // set before the rows are read, so a MAXCIRCLEDEVXY row in such a file still wins.
  if (r.dataVersion < 9) p->maxCircleDevXY = 0.0;
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    // A parameter without a row keeps the value that p came with, so the values p starts with act
    // as the defaults.
    if (Key(key, "INTERVAL")) p->interval = dSfFileNextDouble(&cur);
    else if (Key(key, "TIGHTENANGLE")) p->tightenAngle = dSfFileNextDouble(&cur);
    else if (Key(key, "MAXCIRCLEDEVXY")) p->maxCircleDevXY = dSfFileNextDouble(&cur);
    else if (Key(key, "MAXCIRCLEDEVZ")) p->maxCircleDevZ = dSfFileNextDouble(&cur);
    else if (Key(key, "DISTLEFT")) p->distLeft = dSfFileNextDouble(&cur);
    else if (Key(key, "DISTRIGHT")) p->distRight = dSfFileNextDouble(&cur);
    else if (Key(key, "ALL")) p->all = iSfFileNextInt(&cur);
    else if (Key(key, "CHAINSTART")) p->chainStart = dSfFileNextDouble(&cur);
    else if (Key(key, "CHAINEND")) p->chainEnd = dSfFileNextDouble(&cur);
    else if (Key(key, "FLAGS")) p->flags = iSfFileNextInt(&cur);
    else if (Key(key, "APPLAYER")) {
      // Kept apart from token, which holds the key.
      char value[kSfFileLineSize];
      vSfSectParamsSetAppLayer(p, sSfFileNextToken(value, &cur));
    }
  }
  return true;
}

bool ReadSectParams(SfFileReader& r) {
  return SfFileReadPart<SfSectParams>(r, pSfDbGetSectParams, vSfDbSetSectParams, true, FillSectParams);
}

bool WriteTriangParams(SfFileWriter& w) {
  const SfSectTriangParams* p = pSfDbGetSectTriangParams(w.db);
  w.Linef("CHAINDEPTH {:.4f}", p->chainDepth);
  w.Linef("MAXEDGELEN {:.4f}", p->maxEdgeLen);
  // Six decimals, since this distance can be small: 0.0004 would become 0.000 with three.
  w.Linef("MINPOINTDIST {:.6f}", p->minPointDist);
  w.Linef("METHOD {}", p->method);
  w.Linef("SIDEOFFSETCL {:.4f}", p->sideOffsetCl);
  w.Linef("HEIGHTOFFSETCL {:.4f}", p->heightOffsetCl);
  return true;
}

// Same scheme as FillSectParams: rows in any order, unknown keys skipped, and absent ones leave
// the value in p.
bool FillTriangParams(SfFileReader& r, SfSectTriangParams* p) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (Key(key, "CHAINDEPTH")) p->chainDepth = dSfFileNextDouble(&cur);
    else if (Key(key, "MAXEDGELEN")) p->maxEdgeLen = dSfFileNextDouble(&cur);
    else if (Key(key, "MINPOINTDIST")) p->minPointDist = dSfFileNextDouble(&cur);
    else if (Key(key, "METHOD")) p->method = iSfFileNextInt(&cur);
    else if (Key(key, "SIDEOFFSETCL")) p->sideOffsetCl = dSfFileNextDouble(&cur);
    else if (Key(key, "HEIGHTOFFSETCL")) p->heightOffsetCl = dSfFileNextDouble(&cur);
  }
  return true;
}

bool ReadTriangParams(SfFileReader& r) {
  return SfFileReadPart<SfSectTriangParams>(r, pSfDbGetSectTriangParams, vSfDbSetSectTriangParams, true,
                                            FillTriangParams);
}

// ---------------------------------------------------------------------------------------------
// MASSCALC: the calculation settings of the database and the design data's superstructure mode.

struct MassCalc {
  // The initial values in this struct are what the database receives for keys that the section
  // lacks, so changing one changes how files without that key are read.
  int buildMode = 0;                // BUILDMODE
  int calcMode = 1;                 // CALCMODE
  double redundantPointTol = 0.001; // REDUNDANTPOINTTOL
  int tunnelMode = 0;               // TUNNELMODE
  int calcStandard = 0;             // CALCSTANDARD
  int calcTheo = 1;                 // CALCTHEO
  int calcPhys = 2;                 // CALCPHYS
  int roadType = 0;                 // ROADTYPE
  int workArea = 0;                 // WORKAREA
  // Both ends start as -99999, the undefined chainage, so a section without these rows sets an
  // undefined work area range.
  double workAreaStart = -99999.0;  // WORKAREASTART
  double workAreaEnd = -99999.0;    // WORKAREAEND
  int superstructMode = 1;          // SUPERSTRUCTUREMODE (design data)
};

// Gathers the settings from the database and the superstructure mode from its design data. All
// rows are written, also those at their defaults.
bool WriteMassCalc(SfFileWriter& w) {
  const SfDb* db = w.db;
  SfDbRange range{};
  // The range is fetched once as a pair and then written as two rows, which ReadMassCalc puts
  // together again.
  pSfDbGetWorkAreaRange(&range, db);
  w.Linef("BUILDMODE {}", iSfDbGetBuildMode(db));
  w.Linef("CALCMODE {}", iSfDbGetCalcMode(db));
  w.Linef("REDUNDANTPOINTTOL {:.3f}", dSfDbGetRedundantPointTol(db));
  w.Linef("TUNNELMODE {}", iSfDbGetTunnelMode(db));
  w.Linef("CALCSTANDARD {}", iSfDbGetCalcStandard(db));
  w.Linef("CALCTHEO {}", iSfDbGetCalcTheo(db));
  w.Linef("CALCPHYS {}", iSfDbGetCalcPhys(db));
  w.Linef("ROADTYPE {}", iSfDbGetRoadType(db));
  w.Linef("WORKAREA {}", iSfDbGetWorkArea(db));
  w.Linef("WORKAREASTART {:.3f}", range.start);
  w.Linef("WORKAREAEND {:.3f}", range.end);
  w.Linef("SUPERSTRUCTUREMODE {}", iSfDesignGetSuperstructMode(pSfDbGetDesign(db)));
  return true;
}

// Collects the rows in a local MassCalc and stores them all at the end. The settings are thus
// independent of row order, and a key missing from the section resets its setting to the default
// instead of keeping the database's old value.
bool ReadMassCalc(SfFileReader& r) {
  MassCalc m;
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!std::strcmp(key, "BUILDMODE")) m.buildMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCMODE")) m.calcMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "REDUNDANTPOINTTOL")) m.redundantPointTol = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "TUNNELMODE")) m.tunnelMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCSTANDARD")) m.calcStandard = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCTHEO")) m.calcTheo = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCPHYS")) m.calcPhys = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "ROADTYPE")) m.roadType = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "WORKAREA")) m.workArea = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "WORKAREASTART")) m.workAreaStart = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "WORKAREAEND")) m.workAreaEnd = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "SUPERSTRUCTUREMODE")) m.superstructMode = iSfFileNextInt(&cur);
  }
  SfDb* db = r.db;
  vSfDbSetBuildMode(db, m.buildMode);
  vSfDbSetCalcMode(db, m.calcMode);
  vSfDbSetRedundantPointTol(db, m.redundantPointTol);
  vSfDbSetTunnelMode(db, m.tunnelMode);
  vSfDbSetCalcStandard(db, m.calcStandard);
  vSfDbSetCalcTheo(db, m.calcTheo);
  vSfDbSetCalcPhys(db, m.calcPhys);
  vSfDbSetRoadType(db, m.roadType);
  vSfDbSetWorkArea(db, m.workArea);
  // Start and end come from separate rows but are set as one range, so a section with only one of
  // them pairs it with the undefined value.
  const SfDbRange range{m.workAreaStart, m.workAreaEnd};
  vSfDbSetWorkAreaRange(db, &range);
  vSfDesignSetSuperstructMode(pSfDbGetDesign(db), m.superstructMode);
  return true;
}

// ---------------------------------------------------------------------------------------------
// CHAINDATA: the chain-data settings, then per line its records with their offsets and field values.

bool HasChainData(const SfDb* db) { return pSfChainDataFirstLine(pSfDbGetChainData(db)) != nullptr; }

// A mark without quote marks, which its quoted token could not hold.
std::string MarkText(const char* mark) {
  // WriteChainData puts the quote marks around the mark itself, so one inside would end the token
  // early: A"1 is saved as A1.
  std::string text(mark);
  std::erase(text, '"');
  return text;
}

// Writes the settings first, then the lines with their records. FillChainData relies on this
// nesting: a record belongs to the last line header, and offsets and fields to the last record.
bool WriteChainData(SfFileWriter& w) {
  const SfChainData* cd = pSfDbGetChainData(w.db);
  // The row has the fixed value 1, so any other mode that is not 0 also comes back as 1.
  if (cd->exact3dMode != 0) w.Line("EXACT3DMODE 1");
  if (!boGeoEqual(cd->corridorWidth, 0.0)) w.Linef("CORRIDORWIDTH {:.4f}", cd->corridorWidth);
  w.Linef("MAXCLDEVIATION {:.4f}", cd->maxClDeviation);
  // The two values share a row, so one that is not 0 is enough to write both.
  if (cd->expandStartEnd[0] != 0.0 || cd->expandStartEnd[1] != 0.0)
    w.Linef("EXPANDSTARTEND {:.4f} {:.4f}", cd->expandStartEnd[0], cd->expandStartEnd[1]);
  char quoted[kSfFileLineSize];
  for (const SfChainDataLine* line = pSfChainDataFirstLine(cd); line; line = pSfChainDataNextLine(line)) {
    // A line without records gets no header and so does not come back on reading.
    if (!pSfChainDataLineFirstRecord(line)) continue;
    w.Linef(":CHAINDATALINE {} {} {}", line->typeId, line->fieldCount, line->flag);
    for (const SfChainDataRecord* rec = pSfChainDataLineFirstRecord(line); rec; rec = pSfChainDataRecordNext(rec)) {
      // The chainage has four decimals and the coordinates three. The order must match the reads
      // under CHAIN in FillChainData.
      w.Linef("CHAIN {:.4f} {:.3f} {:.3f} {:.3f} \"{}\" {:.4f}", rec->chain, rec->x, rec->y, rec->z,
              MarkText(rec->mark), rec->value);
      const float* o = rec->offs;
      w.Linef("OFFS {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f}", static_cast<double>(o[0]), static_cast<double>(o[1]),
              static_cast<double>(o[2]), static_cast<double>(o[3]), static_cast<double>(o[4]),
              static_cast<double>(o[5]));
      // Lines whose type has no fields get no FIELDS row at all.
      if (line->fieldCount <= 0) continue;
      // Every field is written: a record's values are short, and a cut line would lose the last ones.
      std::string fields("FIELDS");
      // Values are stored by position, so the loop covers all field indexes up to the line's
      // count.
      for (int i = 0; i < line->fieldCount; ++i) {
        fields.push_back(' ');
        fields += sStrQuote(quoted, static_cast<int>(sizeof quoted), sSfChainDataRecordGetValue(line, rec, i));
      }
      w.Line(fields.c_str());
    }
  }
  return true;
}

// The settings lines of the section level; false for any other key.
bool ReadChainDataSetting(SfChainData* cd, const char* key, const char** cur) {
  // cur is passed by address so that the number reads advance the caller's cursor, which
  // EXPANDSTARTEND needs for its second value.
  if (Key(key, "EXACT3DMODE")) cd->exact3dMode = iSfFileNextInt(cur);
  else if (Key(key, "CORRIDORWIDTH")) cd->corridorWidth = dSfFileNextDouble(cur);
  else if (Key(key, "MAXCLDEVIATION")) cd->maxClDeviation = dSfFileNextDouble(cur);
  else if (Key(key, "EXPANDSTARTEND")) {
    cd->expandStartEnd[0] = dSfFileNextDouble(cur);
    cd->expandStartEnd[1] = dSfFileNextDouble(cur);
  } else {
    return false;
  }
  return true;
}

// Whether only blanks are left at the cursor.
bool AtEnd(const char* cur) {
  // A null cursor counts as the end too.
  if (!cur) return true;
  while (*cur == ' ') ++cur;
  return *cur == '\0';
}

// Keeps two pieces of state, the current line and its last record. ":CHAINDATALINE" sets the line,
// "CHAIN" adds a record to it, and "OFFS" and "FIELDS" fill that record; any other key clears both
// and is read as a header or a setting.
bool FillChainData(SfFileReader& r, SfChainData* cd) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  SfChainDataLine* line = nullptr;  // the chain-data line the lines belong to; null at section level
  SfChainDataRecord* rec = nullptr; // its last record
  for (const char* text; lines.Next(&text);) {
    const char* cur = text;
    const char* key = sSfFileNextToken(token, &cur);
    // Blank lines are skipped here so that they do not end the current line and record.
    if (!*key) continue;
    // Without a current line a CHAIN row falls through to the section level, where it is an
    // unknown key and has no effect.
    if (line && Key(key, "CHAIN")) {
      rec = pSfChainDataLineAddRecord(line);
      if (!rec) continue;
      rec->chain = dSfFileNextDouble(&cur);
      rec->x = dSfFileNextDouble(&cur);
      rec->y = dSfFileNextDouble(&cur);
      rec->z = dSfFileNextDouble(&cur);
      // The token buffer can be reused, as the key is no longer needed. The size limits the copy
      // to what the record's mark can hold.
      sStrCopy(rec->mark, sSfFileNextToken(token, &cur), kSfChainDataMarkSize);
      rec->value = dSfFileNextDouble(&cur);
      continue;
    }
    if (rec && Key(key, "OFFS")) {
      // The values are written as doubles but kept as floats, and the loop reads as many as the
      // record has offsets.
      for (float& o : rec->offs) o = static_cast<float>(dSfFileNextDouble(&cur));
      continue;
    }
    if (rec && Key(key, "FIELDS")) {
      // The index counts empty tokens too, so the values after one stay in their own fields; the
      // empty value itself is just not stored.
      for (int i = 0; !AtEnd(cur); ++i)
        if (const char* v = sSfFileNextToken(token, &cur); *v) vSfChainDataRecordSetValue(line, rec, i, v);
      continue;
    }
    // Cleared before the header is examined, so a refused or failed header leaves no line and its
    // CHAIN rows cannot end up in the previous one.
    line = nullptr;  // any other line is read at the section level
    rec = nullptr;
    if (Key(key, ":CHAINDATALINE")) {
      const int typeId = iSfFileNextInt(&cur);
      const int fieldCount = iSfFileNextInt(&cur);
      const int flag = iSfFileNextInt(&cur);
      // No chain-data type has more fields; a larger count would make every record of the line
      // that large, so the line is refused and its records are passed over.
      if (fieldCount > kSfChainTypeMaxFields) continue;
      // The field count is fixed when the line is made, before any record is added, because the
      // records are sized by it.
      line = pSfChainDataAddLine(cd, nullptr, typeId, fieldCount);
      if (line) vSfChainDataLineSetFlag(line, flag);
    } else {
      // The result is not needed: a key that is no setting is simply skipped.
      ReadChainDataSetting(cd, key, &cur);
    }
  }
  return true;
}

bool ReadChainData(SfFileReader& r) {
  return SfFileReadPart<SfChainData>(r, pSfDbGetChainData, vSfDbSetChainData, false, FillChainData);
}

}  // namespace

extern const SfFileSection kSfSectAdmData = {
    .name = "ADMDATA",
    .present = [](const SfDb* db) { return pSfDbGetAdmData(db) != nullptr; },
    .write = WriteAdmData,
    .read = ReadAdmData,
};

extern const SfFileSection kSfSectHyperlinks = {
    .name = "HYPERLINKSDATA",
    .present = [](const SfDb* db) { return pSfDbGetHyperlinksData(db) != nullptr; },
    .write = WriteHyperlinks,
    .read = ReadHyperlinks,
};

// Reading goes straight into the alignments instead of through a part of its own, since the tables
// hang on the vertical alignments.
extern const SfFileSection kSfSectDiffAltitudes = {
    .name = "DIFFALTITUDES",
    .present = HasDiffAltitudes,
    .write = WriteDiffAltitudes,
    .read = ReadDiffAltitudes,
};

extern const SfFileSection kSfSectSectParams = {
    .name = "SECTPARAMS",
    .present = [](const SfDb* db) { return pSfDbGetSectParams(db) != nullptr; },
    .write = WriteSectParams,
    .read = ReadSectParams,
};

extern const SfFileSection kSfSectTriangParams = {
    .name = "SECTTRIANGULATIONPARAMS",
    .present = [](const SfDb* db) { return pSfDbGetSectTriangParams(db) != nullptr; },
    .write = WriteTriangParams,
    .read = ReadTriangParams,
};

// Reported as present for any database, as these settings are plain values and not a table that
// may be absent.
extern const SfFileSection kSfSectMassCalc = {
    .name = "MASSCALC",
    .present = [](const SfDb*) { return true; },
    .write = WriteMassCalc,
    .read = ReadMassCalc,
};

// Presence depends on HasChainData, so WriteChainData runs with at least one chain-data line in
// the table.
extern const SfFileSection kSfSectChainData = {
    .name = "CHAINDATA",
    .present = HasChainData,
    .write = WriteChainData,
    .read = ReadChainData,
};
