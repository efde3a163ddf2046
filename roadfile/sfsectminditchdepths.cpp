// MINDITCHDEPTHS: the minimum ditch depths of the design data, one row per range (from, to, left
// depth, right depth).
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

// Handles one row. The cursor moves with each number, so the four reads must keep the order in
// which WriteMinDitchDepths puts the values. If no entry can be made, the row is dropped.
void ReadRow(SfMinDitchDepths* t, const char* cur) {
  SfMinDitchDepth* e = pSfMinDitchDepthNewBefore(t, nullptr);
  if (!e) return;
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
  e->left = dSfFileNextDouble(&cur);
  e->right = dSfFileNextDouble(&cur);
}

// Values are rounded to three decimals, so a limit of 12.3456 comes back as 12.346.
bool WriteMinDitchDepths(SfFileWriter& w) {
  const SfMinDitchDepths* t = pSfDesignGetMinDitchDepths(pSfDbGetDesign(w.db));
  for (const SfMinDitchDepth* e = pSfMinDitchDepthFirst(t); e; e = pSfMinDitchDepthNext(e))
    w.Linef(" {:.3f} {:.3f} {:.3f} {:.3f}", e->from, e->to, e->left, e->right);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectMinDitchDepths = {
    .name = "MINDITCHDEPTHS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetMinDitchDepths); },
    .write = WriteMinDitchDepths,
    .read = [](SfFileReader& r) {
      // The outer lambda supplies the design table's getter and setter, and the inner one has
      // ReadRow called for the rows.
      return sfsect::ReadDesignTable(r, pSfDesignGetMinDitchDepths, vSfDesignSetMinDitchDepths,
                                     [](SfFileReader& r, SfMinDitchDepths* t) { return sfsect::FillRowTable(r, t, ReadRow); });
    },
};
