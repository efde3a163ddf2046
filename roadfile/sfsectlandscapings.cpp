// LANDSCAPINGS: the landscapings of the design data. Per side with entries its side key, then per
// entry ":LANDSCAPING" (chainage, type, method, value) and one row per code (code, first value, second
// value). An entry without a chainage (a break) has no rows.
#include "design/landscaping.h"
#include "roadfile/sfsectdesign.h"

namespace {

void WriteEntry(SfFileWriter& w, const SfLandscaping* e) {
  w.Linef(":LANDSCAPING {:.4f} {} {} {:.3f}", e->chainage, e->type, e->method, e->value);
  for (const SfLandscapingRow* row = pSfLandscapingFirstRow(e); row; row = pSfLandscapingRowNext(row))
    w.Linef(" {:.3f} {:.3f} {:.3f}", row->code, row->value1, row->value2);
}

bool WriteLandscapings(SfFileWriter& w) {
  const SfLandscapings* t = pSfDesignGetLandscapings(pSfDbGetDesign(w.db));
  if (!t) return true;
  sfsect::WriteSideBlocks(w.doc, w.sect, &t->left, &t->right, pSfLandscapingFirst, pSfLandscapingNext,
                          [&w](const SfLandscaping* e) { WriteEntry(w, e); });
  return true;
}

void ReadRows(SfFileLines& lines, SfLandscaping* e) {
  for (const char* line; sfsect::NextRow(lines, &line);) {
    const char* cur = line;
    SfLandscapingRow* row = pSfLandscapingNewRow(e, nullptr);
    if (!row) continue;
    row->code = dSfFileNextDouble(&cur);
    row->value1 = dSfFileNextDouble(&cur);
    row->value2 = dSfFileNextDouble(&cur);
  }
}

bool FillLandscapings(SfFileReader& r, SfLandscapings* t) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  DLinkList* side = nullptr;  // the list chosen by the last side key
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (sfsect::Key(key, ":LEFTSIDE")) {
      side = &t->left;
    } else if (sfsect::Key(key, ":RIGHTSIDE")) {
      side = &t->right;
    } else if (side && sfsect::Key(key, ":LANDSCAPING")) {
      SfLandscaping* e = pSfLandscapingAppend(t, side);
      if (!e) continue;
      e->chainage = dSfFileNextDouble(&cur);
      e->type = iSfFileNextInt(&cur);
      e->method = iSfFileNextInt(&cur);
      e->value = dSfFileNextDouble(&cur);
      if (boSfTableIsDefined(e->chainage)) ReadRows(lines, e);
    }
  }
  return true;
}

}  // namespace

extern const SfFileSection kSfSectLandscapings = {
    .name = "LANDSCAPINGS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetLandscapings); },
    .write = WriteLandscapings,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetLandscapings, vSfDesignSetLandscapings, FillLandscapings);
    },
};
