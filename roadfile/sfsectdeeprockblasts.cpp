// DEEPROCKBLASTS: the deep rock blasts of the design data, one row per range: from, to, depth, width,
// left slope, type, right slope, the three point codes and the surface number (the type stands
// between the two slopes).
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

void ReadRow(SfDeepRockBlasts* t, const char* cur) {
  SfDeepRockBlast* e = pSfDeepRockBlastNewBefore(t, nullptr);
  if (!e) return;
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
  e->depth = dSfFileNextDouble(&cur);
  e->width = dSfFileNextDouble(&cur);
  e->slopeLeft = dSfFileNextDouble(&cur);
  e->type = iSfFileNextInt(&cur);
  e->slopeRight = dSfFileNextDouble(&cur);
  e->code1 = iSfFileNextInt(&cur);
  e->code2 = iSfFileNextInt(&cur);
  e->code3 = iSfFileNextInt(&cur);
  e->surface = iSfFileNextInt(&cur);
}

bool WriteDeepRockBlasts(SfFileWriter& w) {
  const SfDeepRockBlasts* t = pSfDesignGetDeepRockBlasts(pSfDbGetDesign(w.db));
  for (const SfDeepRockBlast* e = pSfDeepRockBlastFirst(t); e; e = pSfDeepRockBlastNext(e))
    w.Linef(" {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {} {:.3f} {} {} {} {}", e->from, e->to, e->depth, e->width,
            e->slopeLeft, e->type, e->slopeRight, e->code1, e->code2, e->code3, e->surface);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectDeepRockBlasts = {
    .name = "DEEPROCKBLASTS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetDeepRockBlasts); },
    .write = WriteDeepRockBlasts,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetDeepRockBlasts, vSfDesignSetDeepRockBlasts,
                                     [](SfFileReader& r, SfDeepRockBlasts* t) { return sfsect::FillRowTable(r, t, ReadRow); });
    },
};
