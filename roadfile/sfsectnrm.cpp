/*
 * Turns the road-parameter table into key lines with rows below them, and back again. Writing
 * walks the parameters with their values, then the branch chains with their items. Reading shares
 * one line cursor between two loops: the key loop opens a parameter or chain, and a row loop takes
 * the lines below it until it meets a line that is not a row. When the section is loaded with the
 * database, the filled table is then converted by the file's data version; the public reader alone
 * does not convert.
 */
#include "roadfile/sfsectnrm.h"

#include <cstring>

#include "calc/nrmupgrade.h"
#include "design/nrmparams.h"
#include "roadfile/sfconvnrm.h"
#include "roadfile/sfsection.h"

namespace {

// Serves the singly linked lists: the type is taken from the argument, so the loops need no cast,
// and they end when it gives null.
template <class T>
T* Next(const T* obj) {
  return static_cast<T*>(pSLinkGetNext(obj));
}

// A new parameter at the end of the list (no merging with an earlier one of the same number).
SfNrmParam* AppendParam(SfNrmParams* nrm, int32_t number) {
  auto* p = static_cast<SfNrmParam*>(pSLinkAddObj(&nrm->params, nullptr, nullptr));
  if (!p) return nullptr;
  p->number = number;
  // The value list needs its element size before AppendValue can add to it.
  vDLinkInit(&p->values, sizeof(SfNrmValue), nullptr);
  return p;
}

// Each read moves the row pointer on, so the reads must keep the column order. If no value can be
// added, the row is dropped.
void AppendValue(SfNrmParam* p, const char* row) {
  auto* v = static_cast<SfNrmValue*>(pDLinkAddObj(&p->values, nullptr, nullptr));
  if (!v) return;
  v->chainage = dSfFileNextDouble(&row);
  v->code = iSfFileNextInt(&row);
  v->value = dSfFileNextDouble(&row);
}

void AppendItem(SfNrmBrChain* b, const char* row) {
  auto* i = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&b->items, nullptr, nullptr));
  if (!i) return;
  i->a = dSfFileNextDouble(&row);
  i->b = dSfFileNextDouble(&row);
  i->codeIndex = iSfFileNextInt(&row);
}

// Hands the rows that follow a key line to add (a null target drops them); empty lines inside the
// block are skipped, the first other line is handed back for the key loop.
template <class T>
void ReadRows(SfFileLines& lines, T* target, void (*add)(T*, const char*)) {
  for (const char* line; lines.Next(&line);) {
    if (line[std::strspn(line, " ")] == '\0') continue;
    if (!boSfFileIsRowLine(line)) {
      // Without this the next CODE or BRCHAIN line would be used up here, and the key loop would
      // ignore the rows below it.
      lines.Unread();
      return;
    }
    if (target) add(target, line);
  }
}

bool HasNrmParams(const SfDb* db) {
  const SfNrmParams* nrm = pSfDbGetNrmParams(db);
  return nrm && !boSfNrmParamsIsEmpty(nrm);
}

bool WriteNrmParams(SfFileWriter& w) {
  vSfFileWriteNrmParams(w.doc, w.sect, pSfDbGetNrmParams(w.db));
  return true;
}

bool ReadNrmParams(SfFileReader& r) {
  return SfFileReadPart<SfNrmParams>(r, pSfDbGetNrmParams, vSfDbSetNrmParams, false,
                                     [](SfFileReader& r, SfNrmParams* nrm) {
                                       vSfFileReadNrmParams(r.doc, r.sect, nrm);
                                       // Runs once the whole section is in the table, since the
                                       // conversions work on the table and not on single lines.
                                       vSfFileConvertNrmParams(nrm, r.dataVersion);
                                       return true;
                                     });
}

}  // namespace

void vSfFileWriteNrmParams(AfDoc* doc, AfSect* sect, const SfNrmParams* nrm) {
  if (!nrm) return;
  for (auto* p = static_cast<const SfNrmParam*>(nrm->params.first); p; p = Next(p)) {
    vSfFileWriteKeyLineFmt(doc, sect, "CODE {}", p->number);
    for (auto* v = static_cast<const SfNrmValue*>(p->values.first); v;
         v = static_cast<const SfNrmValue*>(v->link.next))
      vSfFileWriteKeyLineFmt(doc, sect, " {:.4f} {} {:.4f}", v->chainage, v->code, v->value);
  }
  for (auto* b = static_cast<const SfNrmBrChain*>(nrm->brChains.first); b; b = Next(b)) {
    vSfFileWriteKeyLineFmt(doc, sect, "BRCHAIN {:.4f} {}", b->chainage, b->number);
    for (auto* i = static_cast<const SfNrmBrChainItem*>(b->items.first); i; i = Next(i))
      vSfFileWriteKeyLineFmt(doc, sect, " {:.4f} {:.4f} {}", i->a, i->b, i->codeIndex);
  }
}

bool vSfFileReadNrmParams(AfDoc* doc, AfSect* sect, SfNrmParams* nrm) {
  if (!nrm) return false;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (std::strcmp(key, ":GROUPEND") == 0) return true;
    if (std::strcmp(key, "CODE") == 0) {
      ReadRows<SfNrmParam>(lines, AppendParam(nrm, iSfFileNextInt(&cur)), AppendValue);
    } else if (std::strcmp(key, "BRCHAIN") == 0) {
      SfNrmBrChain* b = pSfNrmParamsAddBrChain(nrm);
      if (b) {
        b->chainage = dSfFileNextDouble(&cur);
        b->number = iSfFileNextInt(&cur);
      }
      ReadRows<SfNrmBrChain>(lines, b, AppendItem);
    }
  }
  return false;
}

void vSfFileConvertNrmParams(SfNrmParams* nrm, int dataVersion) {
  if (!nrm) return;
  // The steps run from oldest to newest: a version 3 table passes through all three, version 4
  // through the last two, version 8 through the last, and version 9 stays as read.
  if (dataVersion < 4) vSfConvOldRoadParams(nrm);
  if (dataVersion < 5) vSfConvOldRoadParamsFinish(nrm);
  if (dataVersion < 9) vSfXsBuildUpgradeNrmTables(nrm);
}

extern const SfFileSection kSfSectNrmParams = {
    .name = "NRMPARAMS",
    .present = HasNrmParams,
    .write = WriteNrmParams,
    .read = ReadNrmParams,
};
