// SOILCUTPLASTERS: the soil-cut plasters of the design data, one row per range (from, to, left value,
// right value).
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

void ReadRow(SfSoilCutPlasters* t, const char* cur) {
  // The new entry is requested before any number is parsed; if there is none, the row is skipped
  // and the table stays as it was.
  SfSoilCutPlaster* e = pSfSoilCutPlasterNewBefore(t, nullptr);
  if (!e) return;
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
  e->left = dSfFileNextDouble(&cur);
  e->right = dSfFileNextDouble(&cur);
}

bool WriteSoilCutPlasters(SfFileWriter& w) {
  const SfSoilCutPlasters* t = pSfDesignGetSoilCutPlasters(pSfDbGetDesign(w.db));
  // One row per entry in list order, with the columns in the order in which ReadRow takes them.
  // Values are rounded to three decimals, so 12.3456 comes back as 12.346.
  for (const SfSoilCutPlaster* e = pSfSoilCutPlasterFirst(t); e; e = pSfSoilCutPlasterNext(e))
    w.Linef(" {:.3f} {:.3f} {:.3f} {:.3f}", e->from, e->to, e->left, e->right);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectSoilCutPlasters = {
    .name = "SOILCUTPLASTERS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetSoilCutPlasters); },
    .write = WriteSoilCutPlasters,
    .read = [](SfFileReader& r) {
      // ReadRow handles one row at a time; the inner lambda only binds it to the shared row-table
      // reader.
      return sfsect::ReadDesignTable(r, pSfDesignGetSoilCutPlasters, vSfDesignSetSoilCutPlasters,
                                     [](SfFileReader& r, SfSoilCutPlasters* t) { return sfsect::FillRowTable(r, t, ReadRow); });
    },
};
