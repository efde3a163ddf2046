// UNSUITABLESOILS: the unsuitable soils of the design data, one row per range (from, to, design mode).
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

void ReadRow(SfUnsuitableSoils* t, const char* cur) {
  SfUnsuitableSoil* e = pSfUnsuitableSoilNewBefore(t, nullptr);
  if (!e) return;
  // Each call moves cur past one value, so these statements must keep the order in which the
  // writer puts them: " 10.000 250.000 2" gives from 10, to 250 and mode 2.
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
  e->mode = iSfFileNextInt(&cur);
}

bool WriteUnsuitableSoils(SfFileWriter& w) {
  const SfUnsuitableSoils* t = pSfDesignGetUnsuitableSoils(pSfDbGetDesign(w.db));
  // Chainages keep three decimals, so a finer value does not survive a save and load: 12.3456 is
  // written as 12.346. An empty table writes no rows and still succeeds.
  for (const SfUnsuitableSoil* e = pSfUnsuitableSoilFirst(t); e; e = pSfUnsuitableSoilNext(e))
    w.Linef(" {:.3f} {:.3f} {}", e->from, e->to, e->mode);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectUnsuitableSoils = {
    .name = "UNSUITABLESOILS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetUnsuitableSoils); },
    .write = WriteUnsuitableSoils,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetUnsuitableSoils, vSfDesignSetUnsuitableSoils,
                                     [](SfFileReader& r, SfUnsuitableSoils* t) { return sfsect::FillRowTable(r, t, ReadRow); });
    },
};
