/*
 * Writes and reads annotation types as keyed lines, driven by one table of rows that both
 * directions share. The writer puts out a header line per record and then walks the table in
 * order. The reader keeps a current record, looks each key up in the same table and stores the
 * value through the row's member pointer. Two section descriptors at the end bind this code to the
 * cross-section and long-section lists through template arguments. The conversion for older files
 * runs in the section reader after the whole list is read, so a direct caller of
 * vSfFileReadAnnotTypes has to run it separately.
 */
#include "roadfile/sfsectannot.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/textitem.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsection.h"

namespace {

// Stored in pcode through a cast to SfCode when there is no part code. The threshold in WriteRow
// is a literal of its own, so a change here has to be matched there.
constexpr double kUndefined = -99999.0;

// Selects both the output form in WriteRow and the token reader in ReadRow, so the two stay in
// step for a row.
enum class Type { Int, Number, Layer, QuotedText, PlainText };
// WriteRow tests only NonZero and AboveUndefined; for layers and texts the skip follows from the
// row's type, whatever value stands here.
enum class When { Always, NonZero, LayerSet, NotEmpty, AboveUndefined };

// One row of an annotation type: key, value type, the record field (the member pointer of its type)
// and when it is written.
struct Row {
  const char* key;
  Type type;
  When when;
  // One of these four pointers is set per row, the one that fits the type. PCODE sets none, and
  // that is how WriteRow and ReadRow recognise it.
  int32_t SfAnnotType::*i = nullptr;
  double SfAnnotType::*d = nullptr;
  SfLayerId SfAnnotType::*l = nullptr;
  char* SfAnnotType::*s = nullptr;
};

// The row helpers fill Row by position, so the order of its members must stay i, d, l, s; the
// nullptr arguments below skip the earlier pointers.
Row IntRow(const char* key, int32_t SfAnnotType::*m, When when = When::Always) { return {key, Type::Int, when, m}; }
Row NumRow(const char* key, double SfAnnotType::*m, When when = When::Always) {
  return {key, Type::Number, when, nullptr, m};
}
Row LayerRow(const char* key, SfLayerId SfAnnotType::*m) {
  return {key, Type::Layer, When::LayerSet, nullptr, nullptr, m};
}
Row TextRow(const char* key, char* SfAnnotType::*m, Type type) {
  return {key, type, When::NotEmpty, nullptr, nullptr, nullptr, m};
}

// The rows in writing order (the record line and PCODE aside, which have forms of their own).
const std::vector<Row>& Rows() {
  // Built once on the first call and then shared. The order here is the order in the file, while
  // reading goes by key and accepts the rows in any order.
  static const std::vector<Row> rows = {
      IntRow("ANNOTATIONMETHOD", &SfAnnotType::method),
      IntRow("ANNOTATIONPOSITION", &SfAnnotType::position),
      LayerRow("LAYER", &SfAnnotType::layer),
      TextRow("APPLAYER", &SfAnnotType::appLayer, Type::QuotedText),
      IntRow("FLAGS", &SfAnnotType::flags),
      TextRow("SURFACECODES", &SfAnnotType::surfaceCodes, Type::PlainText),
      NumRow("ANNOTOFFSET", &SfAnnotType::annotOffset),
      NumRow("CHAINDEPTH", &SfAnnotType::chainDepth),
      LayerRow("DIFFLAYER", &SfAnnotType::diffLayer),
      LayerRow("DIFF2LAYER", &SfAnnotType::diff2Layer),
      NumRow("REMOVEVALUESHEIGHTRELCL", &SfAnnotType::removeHeightRelCl, When::AboveUndefined),
      IntRow("REMOVENEGVALUES", &SfAnnotType::removeNegValues, When::NonZero),
      IntRow("DIFFMARKMETHOD", &SfAnnotType::diffMarkMethod),
      IntRow("DIFFFLAGS", &SfAnnotType::diffFlags),
      NumRow("DIFFAPPROXDIST", &SfAnnotType::diffApproxDist),
      NumRow("DIFFMAX", &SfAnnotType::diffMax),
      {"PCODE", Type::Int, When::Always},
      NumRow("DISTANCE", &SfAnnotType::distance),
      TextRow("LINENAME", &SfAnnotType::lineName, Type::QuotedText),
      IntRow("LINESFLAGS", &SfAnnotType::linesFlags),
      IntRow("ANNOTATIONPEN", &SfAnnotType::annotPen),
      IntRow("TEXTPEN", &SfAnnotType::textPen),
      NumRow("TEXTHEIGHT", &SfAnnotType::textHeight),
  };
  return rows;
}

// A text as one token: unchanged without blanks and quote marks, else through sStrQuote.
std::string TokenText(const char* text) {
  // Text such as A B needs quoting because the blank would end the token, whereas A;B goes out as
  // it stands.
  if (!std::strpbrk(text, " \"")) return text;
  char buf[kSfFileLineSize];
  return sStrQuote(buf, static_cast<int>(sizeof buf), text);
}

// Writes at most one line. A skipped line leaves the field, on reading back, at what the reader
// set when it created the record.
void WriteRow(AfDoc* doc, AfSect* sect, const Row& row, const SfAnnotType* rec) {
  // This test must come before the switch: the PCODE row has type Int but a null member pointer,
  // which must not be applied to the record. A pcode of -99999 is written as that number and reads
  // back unchanged, since only 0 is translated.
  if (!row.i && !row.d && !row.l && !row.s) {  // PCODE
    vSfFileWriteKeyLineFmt(doc, sect, "PCODE {}", rec->pcode);
    return;
  }
  switch (row.type) {
    case Type::Int:
      if (row.when == When::NonZero && rec->*row.i == 0) return;
      vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, rec->*row.i);
      return;
    case Type::Number:
      // The limit lies one above -99999, so the undefined value is skipped while 0 or -5 is
      // written. The negated comparison also skips a NaN.
      if (row.when == When::AboveUndefined && !(rec->*row.d > -99998.0)) return;
      vSfFileWriteKeyLineFmt(doc, sect, "{} {:.3f}", row.key, rec->*row.d);
      return;
    case Type::Layer:
      // A layer of kind 0 counts as unset and gets no line.
      if (iSfLayerIdGetKind(rec->*row.l) == 0) return;
      vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, static_cast<unsigned>(iSfLayerIdToCode(rec->*row.l)));
      return;
    case Type::QuotedText: {
      const char* text = rec->*row.s;
      if (!text || !*text) return;
      char buf[kSfFileLineSize];
      vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, sStrQuote(buf, static_cast<int>(sizeof buf), text));
      return;
    }
    case Type::PlainText: {
      const char* text = rec->*row.s;
      if (!text || !*text) return;
      vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, TokenText(text));
      return;
    }
  }
}

// The cursor stands just behind the key and is a copy, so advancing it here does not move the
// caller's.
void ReadRow(const Row& row, const char* cur, SfAnnotType* rec) {
  char token[kSfFileLineSize];
  if (!row.i && !row.d && !row.l && !row.s) {  // PCODE: 0 and a missing value mean no part code
    const int code = iSfFileNextInt(&cur);
    rec->pcode = code == 0 ? static_cast<SfCode>(kUndefined) : code;
    return;
  }
  switch (row.type) {
    case Type::Int: rec->*row.i = iSfFileNextInt(&cur); return;
    case Type::Number: rec->*row.d = dSfFileNextDouble(&cur); return;
    case Type::Layer: rec->*row.l = lSfFileNextLayerId(&cur); return;
    case Type::QuotedText:
    case Type::PlainText: {
      const char* text = sSfFileNextToken(token, &cur);
      // The record's texts are set through its own setters, which own the copies.
      if (row.s == &SfAnnotType::appLayer) vSfAnnotTypeSetAppLayer(rec, text);
      else if (row.s == &SfAnnotType::surfaceCodes) vSfAnnotTypeSetSurfaceCodes(rec, text);
      else vSfAnnotTypeSetLineName(rec, text);
      return;
    }
  }
}

// The getter is a template argument so that each instance is a plain function that fits the
// section descriptor, with no state to carry the choice of list.
template <SfAnnotTypeList* (*Get)(const SfDb*)>
bool HasAnnotTypes(const SfDb* db) {
  return iSfAnnotTypeListCount(Get(db)) > 0;
}

template <SfAnnotTypeList* (*Get)(const SfDb*)>
bool WriteAnnotTypes(SfFileWriter& w) {
  vSfFileWriteAnnotTypes(w.doc, w.sect, Get(w.db));
  return true;
}

template <SfAnnotTypeList* (*Get)(const SfDb*), void (*Set)(SfDb*, SfAnnotTypeList*), int Kind>
bool ReadAnnotTypes(SfFileReader& r) {
  return SfFileReadPart<SfAnnotTypeList>(
      r, Get, Set, false,
      [](SfFileReader& r, SfAnnotTypeList* list) {
        vSfFileReadAnnotTypes(r.doc, r.sect, list);
        // Runs after the last line because it compares method, LAYER and DIFF2LAYER of a finished
        // record, and these may come in any order.
        if (r.dataVersion < 13) vSfConvAnnotTypes(list);
        return true;
      },
      Kind);
}

}  // namespace

// Writes the records in list order, each as a header with id and quoted name followed by its rows.
// A null name is written as an empty quoted one, so the header still has a name token.
void vSfFileWriteAnnotTypes(AfDoc* doc, AfSect* sect, const SfAnnotTypeList* list) {
  char quoted[kSfFileLineSize];
  for (SfAnnotType* rec = pSfAnnotTypeListFirst(list); rec; rec = pSfAnnotTypeNext(rec)) {
    const char* name = sSfAnnotTypeGetName(rec);
    char line[1000];
    // format_to_n adds no terminator and stores at most 999 characters here; r.out then points
    // just behind the last one stored, which leaves room for the zero set below.
    const auto r = fmt::format_to_n(line, sizeof line - 1, ":ANNOTATIONTYPE {} {}", rec->id,
                                    sStrQuote(quoted, static_cast<int>(sizeof quoted), name ? name : ""));
    *r.out = '\0';
    vSfFileWriteKeyLine(doc, sect, line);
    for (const Row& row : Rows()) WriteRow(doc, sect, row, rec);
  }
}

// Rows belong to the latest header, held in rec. While rec is null, before the first header or
// after a refused one, rows are passed over.
void vSfFileReadAnnotTypes(AfDoc* doc, AfSect* sect, SfAnnotTypeList* list) {
  if (!list) return;
  vSfAnnotTypeListClear(list);
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfAnnotType* rec = nullptr;
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (std::strcmp(key, ":ANNOTATIONTYPE") == 0) {
      const int id = iSfFileNextInt(&cur);
      // With id 4 already in the list, a second header for 4 sets rec to null, so its rows cannot
      // overwrite the first record. An add that fails has the same effect.
      rec = pSfAnnotTypeListFind(list, id) ? nullptr : pSfAnnotTypeListAdd(list, id);
      if (rec) {
        char name[kSfFileLineSize];
        // Init goes first so that the name and the two values set after it stand; LINESFLAGS and
        // PCODE rows may then replace those values.
        vSfAnnotTypeInit(rec);
        vSfAnnotTypeSetName(rec, sSfFileNextToken(name, &cur));
        rec->linesFlags = 1;
        rec->pcode = static_cast<SfCode>(kUndefined);  // no part code until a PCODE line names one
      }
      continue;
    }
    if (!rec) continue;
    // A key that matches no row falls through without effect, so unknown keys do not stop the
    // reading.
    for (const Row& row : Rows())
      if (std::strcmp(key, row.key) == 0) {
        ReadRow(row, cur, rec);
        break;
      }
  }
}

// Copies and does not move: a type of method 2 with LAYER set and DIFF2LAYER of kind 0 ends with
// both equal. A DIFF2LAYER that is already set stays, so a second run changes nothing.
void vSfConvAnnotTypes(SfAnnotTypeList* list) {
  for (SfAnnotType* rec = pSfAnnotTypeListFirst(list); rec; rec = pSfAnnotTypeNext(rec))
    if (rec->method == 2 && iSfLayerIdGetKind(rec->diff2Layer) == 0) rec->diff2Layer = rec->layer;
}

// The extern is needed because a const object at namespace scope would otherwise be local to this
// source file.
extern const SfFileSection kSfSectCsectAnnotTypes = {
    .name = "CSECTANOTATIONTYPES",
    .present = HasAnnotTypes<pSfDbGetCsectAnnotTypes>,
    .write = WriteAnnotTypes<pSfDbGetCsectAnnotTypes>,
    .read = ReadAnnotTypes<pSfDbGetCsectAnnotTypes, vSfDbSetCsectAnnotTypes, 0>,
};

// Differs from the cross-section descriptor only in name, accessors and the last template
// argument, which is handed on to SfFileReadPart.
extern const SfFileSection kSfSectLsectAnnotTypes = {
    .name = "LSECTANOTATIONTYPES",
    .present = HasAnnotTypes<pSfDbGetLsectAnnotTypes>,
    .write = WriteAnnotTypes<pSfDbGetLsectAnnotTypes>,
    .read = ReadAnnotTypes<pSfDbGetLsectAnnotTypes, vSfDbSetLsectAnnotTypes, 1>,
};
