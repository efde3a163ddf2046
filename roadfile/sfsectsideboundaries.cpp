// SIDEBOUNDARIES: the road database's side boundaries, per side one row per entry (chainage, point
// code, distance, alignment line).
#include "design/sideboundary.h"
#include "roadfile/sfsectdesign.h"

namespace {

// A code or alignment line of 0 (or missing) means none.
int OrNone(int v) { return v != 0 ? v : kSfUndefined; }

void ReadRow(SfSideBoundaryList* list, const char* cur) {
  SfSideBoundary* e = pSfSideBoundaryNewBefore(list, nullptr);
  if (!e) return;
  // The reads advance cur and so must keep the column order of vSfFileWriteSideBoundaries. A row
  // for which no entry can be made is dropped.
  e->chainage = dSfFileNextDouble(&cur);
  e->code = OrNone(iSfFileNextInt(&cur));
  e->distance = dSfFileNextDouble(&cur);
  e->alignId = OrNone(iSfFileNextInt(&cur));
}

bool FillSideBoundaries(SfFileReader& r, SfSideBoundaries* table) {
  // The reader returns 0 only for a null table, so odd or short rows do not make the section fail.
  return boSfFileReadSideBoundaries(r.doc, r.sect, table) != 0;
}

}  // namespace

void vSfFileWriteSideBoundaries(AfDoc* doc, AfSect* sect, const SfSideBoundaries* table) {
  if (!table) return;
  sfsect::WriteSideBlocks(doc, sect, &table->left, &table->right, pSfSideBoundaryFirst, pSfSideBoundaryNext,
                          [&](const SfSideBoundary* e) {
                            // The leading blank marks the line as a row. A code or alignment line
                            // that is none goes out as the kSfUndefined number itself; OrNone lets
                            // it pass on reading, as it replaces only 0.
                            vSfFileWriteKeyLineFmt(doc, sect, " {:.3f} {} {:.3f} {}", e->chainage, e->code,
                                                   e->distance, e->alignId);
                          });
}

int boSfFileReadSideBoundaries(AfDoc* doc, AfSect* sect, SfSideBoundaries* table) {
  if (!table) return 0;
  SfFileLines lines(doc, sect);
  // The callback for other keys is empty, so a key that the block reader hands on is ignored.
  sfsect::ReadSideBlocks(lines, &table->left, &table->right, ReadRow, [](const char*, const char*) {}, true);
  return 1;
}

extern const SfFileSection kSfSectSideBoundaries = {
    .name = "SIDEBOUNDARIES",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return boSfSideBoundariesHasEntries(pSfDbGetSideBoundaries(db)) != 0; },
    .write = [](SfFileWriter& w) {
      // The function returns nothing, so the section always reports success, even with a null
      // table.
      vSfFileWriteSideBoundaries(w.doc, w.sect, pSfDbGetSideBoundaries(w.db));
      return true;
    },
    .read = [](SfFileReader& r) {
      return SfFileReadPart<SfSideBoundaries>(r, pSfDbGetSideBoundaries, vSfDbSetSideBoundaries, false,
                                              FillSideBoundaries);
    },
};
