// The KORVA special-grading section.
#include "roadfile/sfsectkorva.h"

#include <cstring>
#include <string>

#include "design/gradings.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"
#include "roadfile/sfencode.h"

namespace {

constexpr int kMinThickLayer = 2;          // the layer whose records carry min-thickness codes
constexpr double kMinThickDefault = 3.9999;  // code whose sided forms are the default codes
constexpr int kOrphanSideLayerCode = 731;  // record of a side key met before any record

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// Shared by the writer and the reader, so the code left out on writing is the same one that a key
// without a value gets on reading.
int DefaultCode(int side) { return iSfCodeFromDoubleSide(kMinThickDefault, side); }

// A side without surfaces gets no key line at all. Otherwise the key comes first, because the
// surface lines do not say which side they belong to.
void WriteSide(AfDoc* doc, AfSect* sect, const DLinkList* side, const char* key) {
  if (!pSfKorvaGradingSurfFirst(side)) return;
  vSfFileWriteKeyLine(doc, sect, key);
  for (const SfKorvaGradingSurf* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s)) {
    vSfFileWriteKeyLineFmt(doc, sect, ":KORVASPECIALGRADINGSURFACE {}", s->end);
    // The twelve values have no names in the file, so their order here and in ReadRows must be
    // changed together.
    for (const SfKorvaGradingSect* c = pSfKorvaGradingSurfFirstSect(s); c; c = pSfKorvaGradingSectNext(c))
      vSfFileWriteKeyLineFmt(doc, sect, " {:.3f} {:.3f} {:.3f} {} {} {} {:.3f} {:.3f} {} {:.3f} {:.3f} {:.3f}",
                             c->chainage, c->elevation, c->width, c->widthCode, c->widthAlignId, c->widthMethod,
                             c->widthOffset, c->slope, c->slopeMethod, c->value10, c->value11, c->beamSlope);
  }
}

// The rows of one surface; the first line that is no row is handed back.
void ReadRows(SfFileLines& lines, SfKorvaGradingSurf* surf) {
  for (const char* line; lines.Next(&line);) {
    if (!*line) continue;
    if (!boSfFileIsRowLine(line)) {
      // The line may open the next surface, side or record, and the main loop has to see it.
      lines.Unread();
      return;
    }
    SfKorvaGradingSect* c = pSfKorvaGradingSurfNewSect(surf, nullptr);
    // A row that gets no record is dropped; the rows after it are still read.
    if (!c) continue;
    const char* cur = line;
    c->chainage = dSfFileNextDouble(&cur);
    c->elevation = dSfFileNextDouble(&cur);
    c->width = dSfFileNextDouble(&cur);
    c->widthCode = iSfFileNextInt(&cur);
    c->widthAlignId = iSfFileNextInt(&cur);
    c->widthMethod = iSfFileNextInt(&cur);
    c->widthOffset = dSfFileNextDouble(&cur);
    c->slope = dSfFileNextDouble(&cur);
    c->slopeMethod = iSfFileNextInt(&cur);
    c->value10 = dSfFileNextDouble(&cur);
    c->value11 = dSfFileNextDouble(&cur);
    c->beamSlope = dSfFileNextDouble(&cur);
  }
}

// A MINTHICK value: the integer that follows, or the side's default code when none does.
int MinThickValue(const char* cur, int side) {
  char token[kSfFileLineSize];
  // The test for a value runs on a copy, so cur still stands before the number when it is read.
  // This keeps a written 0 apart from a missing value: "MINTHICKLEFTPCODE 0" gives 0, the bare key
  // gives the default code of the left side.
  const char* probe = cur;
  if (!*sSfFileNextToken(token, &probe)) return DefaultCode(side);
  return iSfFileNextInt(&cur);
}

bool HasKorvaGradings(const SfDb* db) {
  const SfKorvaGradings* k = pSfDesignGetKorvaGradings(pSfDbGetDesign(db));
  return k && k->first;
}

bool WriteKorvaGradings(SfFileWriter& w) {
  vSfFileWriteKorvaGradings(w.doc, w.sect, pSfDesignGetKorvaGradings(pSfDbGetDesign(w.db)));
  return true;
}

bool FillKorvaGradings(SfFileReader& r, SfKorvaGradings* k) {
  return boSfFileReadKorvaGradings(r.doc, r.sect, nullptr, nullptr, k) != 0;
}

bool ReadKorvaGradings(SfFileReader& r) {
  if (!SfFileReadDesignPart<SfKorvaGradings>(r, pSfDesignGetKorvaGradings, vSfDesignSetKorvaGradings,
                                             FillKorvaGradings))
    return false;
  // Noted whenever the fill succeeds, even if the section held no record.
  r.NoteEntry("KORVASPECIALGRADINGS");
  return true;
}

}  // namespace

void vSfFileWriteKorvaGradings(AfDoc* doc, AfSect* sect, const SfKorvaGradings* table) {
  for (const SfKorvaGrading* g = pSfKorvaGradingFirst(table); g; g = pSfKorvaGradingNext(g)) {
    vSfFileWriteKeyLineFmt(doc, sect, ":KORVASPECIALGRADINGS {}", static_cast<unsigned>(iSfLayerIdToCode(g->layerId)));
    if (iSfLayerIdGetNumber(g->layerId) == kMinThickLayer) {
      // A code is written only when it is above -99998 and differs from the default of its own
      // side; left and right are tested separately, so one line may appear without the other.
      if (g->minThickLeft > -99998 && g->minThickLeft != DefaultCode(kSfSideLeft))
        vSfFileWriteKeyLineFmt(doc, sect, "MINTHICKLEFTPCODE {}", g->minThickLeft);
      if (g->minThickRight > -99998 && g->minThickRight != DefaultCode(kSfSideRight))
        vSfFileWriteKeyLineFmt(doc, sect, "MINTHICKRIGHTPCODE {}", g->minThickRight);
    }
    WriteSide(doc, sect, &g->left, ":LEFTSIDE");
    WriteSide(doc, sect, &g->right, ":RIGHTSIDE");
  }
}

// Two pieces of state drive the reading: rec, the record opened last, and side, the list that
// surfaces are added to. For example, a record line sets rec and clears side, ":LEFTSIDE" points
// side at the left list of rec, and a surface line then adds a surface there and reads its rows.
int boSfFileReadKorvaGradings(AfDoc* doc, AfSect* sect, const void*, const void*, SfKorvaGradings* table) {
  if (!table) return 0;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfKorvaGrading* rec = nullptr;
  DLinkList* side = nullptr;
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    const bool minThickLeft = Key(key, "MINTHICKLEFTPCODE");
    if (minThickLeft || Key(key, "MINTHICKRIGHTPCODE")) {
      // These lines count only for a record of layer 2, the same condition the writer uses. They
      // leave side as it is, so surfaces may go on after them.
      if (!rec || iSfLayerIdGetNumber(rec->layerId) != kMinThickLayer) continue;
      if (minThickLeft)
        rec->minThickLeft = MinThickValue(cur, kSfSideLeft);
      else
        rec->minThickRight = MinThickValue(cur, kSfSideRight);
    } else if (Key(key, ":KORVASPECIALGRADINGSURFACE") && side) {
      // A surface line met while no side is open does not get here. It falls to the last branch,
      // where it and its rows are passed over.
      SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(side);
      if (!surf) continue;
      surf->end = iSfFileNextInt(&cur);
      ReadRows(lines, surf);
    } else if (Key(key, ":LEFTSIDE") || Key(key, ":RIGHTSIDE")) {
      // A side line before any record opens one of its own, with the layer of code 731, so its
      // surfaces are kept. Later side lines use the same record until a record line comes.
      if (!rec) rec = pSfKorvaGradingAdd(table, lSfLayerIdFromCode(kOrphanSideLayerCode));
      // If no record could be made, side becomes null and the surfaces that follow are ignored.
      side = !rec ? nullptr : Key(key, ":LEFTSIDE") ? &rec->left : &rec->right;
    } else {
      // Any other key closes the open side, so surfaces after an unknown line are ignored until a
      // new side line. rec stays, and that side line still belongs to the same record.
      side = nullptr;
      if (Key(key, ":KORVASPECIALGRADINGS")) rec = pSfKorvaGradingAdd(table, lSfFileNextLayerId(&cur));
    }
  }
  return 1;
}

extern const SfFileSection kSfSectKorvaSpecialGradings = {
    .name = "KORVASPECIALGRADINGS",
    .flags = kSfSectNeedsDesign,
    .present = HasKorvaGradings,
    .write = WriteKorvaGradings,
    .read = ReadKorvaGradings,
};
