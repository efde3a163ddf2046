// SURFACEBORDERLINES: the road database's surface border lines, one row per entry. The same rows,
// closed by ":GROUPEND", hold the surface bounds of a surface-generation group.
#include "design/surfborderline.h"
#include "roadfile/sfsectdesign.h"

// Writes and reads border lines as one row per entry: code, from, to, method, alignment id and
// free code. The row loop works on a line source handed in by its caller, so it can read a nested
// block in the middle of a larger section; the section reader opens a source of its own and runs
// the same loop. The section entry at the end ties both to the road database.
void vSfFileWriteSurfBorderLines(AfDoc* doc, AfSect* sect, const SfSurfBorderLines* list) {
  for (const SfSurfBorderLine* e = pSfSurfBorderLineFirst(list); e; e = pSfSurfBorderLineNext(e))
    vSfFileWriteKeyLineFmt(doc, sect, " {} {:.4f} {:.4f} {} {} {}", e->code, e->from, e->to, e->method, e->alignId,
                           e->freeCode);
}

void sfsect::ReadSurfBorderLineRows(SfFileLines& lines, SfSurfBorderLines* list) {
  char token[kSfFileLineSize];
  for (const char* line; NextLine(lines, &line);) {
    const char* cur = line;
    if (Key(sSfFileNextToken(token, &cur), ":GROUPEND")) return;
    // The test for the end mark has used up the first token, which in a row is the code, so the
    // cursor goes back to the line start.
    cur = line;
    SfSurfBorderLine* e = pSfSurfBorderLineNewBefore(list, nullptr);
    if (!e) continue;
    e->code = iSfFileNextInt(&cur);
    e->from = dSfFileNextDouble(&cur);
    e->to = dSfFileNextDouble(&cur);
    e->method = iSfFileNextInt(&cur);
    const int alignId = iSfFileNextInt(&cur);
    e->alignId = alignId != 0 ? alignId : kSfUndefined;
    // The free code may be missing, and an alignment id of 0 stands for none: " 3 0 120.5 1 0"
    // leaves both alignId and freeCode at kSfUndefined.
    e->freeCode = AtEnd(cur) ? kSfUndefined : iSfFileNextInt(&cur);
  }
}

void vSfFileReadSurfBorderLines(AfDoc* doc, AfSect* sect, SfSurfBorderLines* list) {
  if (!list) return;
  SfFileLines lines(doc, sect);
  sfsect::ReadSurfBorderLineRows(lines, list);
}

namespace {

bool FillSurfBorderLines(SfFileReader& r, SfSurfBorderLines* list) {
  vSfFileReadSurfBorderLines(r.doc, r.sect, list);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectSurfaceBorderLines = {
    .name = "SURFACEBORDERLINES",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return boSfSurfBorderLinesHasEntries(pSfDbGetSurfBorderLines(db)) != 0; },
    .write = [](SfFileWriter& w) {
      vSfFileWriteSurfBorderLines(w.doc, w.sect, pSfDbGetSurfBorderLines(w.db));
      return true;
    },
    .read = [](SfFileReader& r) {
      return SfFileReadPart<SfSurfBorderLines>(r, pSfDbGetSurfBorderLines, vSfDbSetSurfBorderLines, false,
                                               FillSurfBorderLines);
    },
};
