// FILLDITCHES: the ditches in fill of the design data, per side one row (from, to) per range.
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

// One row becomes one entry. A row for which no entry could be made is dropped and reading goes
// on; a row with a single number gets 0.0 as its to.
void ReadRow(SLinkList* list, const char* cur) {
  SfFillDitch* e = pSfFillDitchNewBefore(list, nullptr);
  if (!e) return;
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
}

// Adapts the public reader to the fill callback of ReadDesignTable, turning its int result into a
// bool.
bool FillFillDitches(SfFileReader& r, SfFillDitches* table) {
  return boSfFileReadFillDitches(r.doc, r.sect, nullptr, nullptr, table) != 0;
}

}  // namespace

void vSfFileWriteFillDitches(AfDoc* doc, AfSect* sect, const SfFillDitches* table) {
  if (!table) return;
  sfsect::WriteSideBlocks(doc, sect, &table->left, &table->right, pSfFillDitchFirst, pSfFillDitchNext,
                          [&](const SfFillDitch* e) { vSfFileWriteKeyLineFmt(doc, sect, " {:.3f} {:.3f}", e->from, e->to); });
}

// The two unnamed pointers are ignored and callers here pass null. The result is 0 just for a null
// table; a section without rows still gives 1 and adds nothing.
int boSfFileReadFillDitches(AfDoc* doc, AfSect* sect, void*, void*, SfFillDitches* table) {
  if (!table) return 0;
  SfFileLines lines(doc, sect);
  // The last handler is empty, so lines that ReadSideBlocks passes to it have no effect.
  sfsect::ReadSideBlocks(lines, &table->left, &table->right, ReadRow, [](const char*, const char*) {});
  return 1;
}

extern const SfFileSection kSfSectFillDitches = {
    .name = "FILLDITCHES",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetFillDitches); },
    .write = [](SfFileWriter& w) {
      vSfFileWriteFillDitches(w.doc, w.sect, pSfDesignGetFillDitches(pSfDbGetDesign(w.db)));
      return true;
    },
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetFillDitches, vSfDesignSetFillDitches, FillFillDitches);
    },
};
