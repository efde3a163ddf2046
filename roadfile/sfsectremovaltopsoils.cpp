// REMOVALTOPSOILS: the topsoil removals of the design data, one row per range (from, to, cut code,
// criteria, minimum fill height, maximum terrain slope, fill code). The cut and fill slopes are not
// kept in the file and read back undefined.
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

void vSfFileReadTopsoilRemovals(AfDoc* doc, AfSect* sect, SfTopsoilRemovals* list) {
  if (!list) return;
  SfFileLines lines(doc, sect);
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    SfTopsoilRemoval* e = pSfTopsoilRemovalNewBefore(list, nullptr);
    if (!e) continue;
    e->from = dSfFileNextDouble(&cur);
    e->to = dSfFileNextDouble(&cur);
    e->cutCode = iSfFileNextInt(&cur);
    e->criteria = iSfFileNextInt(&cur);
    e->minFillHeight = dSfFileNextDouble(&cur);
    e->maxTerrainSlope = dSfFileNextDouble(&cur);
    e->fillCode = sfsect::AtEnd(cur) ? e->cutCode : iSfFileNextInt(&cur);
    e->cutSlope = kSfUndefinedD;
    e->fillSlope = kSfUndefinedD;
  }
}

namespace {

bool FillTopsoilRemovals(SfFileReader& r, SfTopsoilRemovals* list) {
  vSfFileReadTopsoilRemovals(r.doc, r.sect, list);
  return true;
}

bool WriteTopsoilRemovals(SfFileWriter& w) {
  const SfTopsoilRemovals* t = pSfDesignGetTopsoilRemovals(pSfDbGetDesign(w.db));
  for (const SfTopsoilRemoval* e = pSfTopsoilRemovalFirst(t); e; e = pSfTopsoilRemovalNext(e))
    w.Linef(" {:.3f} {:.3f} {} {} {:.3f} {:.3f} {}", e->from, e->to, e->cutCode, e->criteria, e->minFillHeight,
            e->maxTerrainSlope, e->fillCode);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectRemovalTopsoils = {
    .name = "REMOVALTOPSOILS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetTopsoilRemovals); },
    .write = WriteTopsoilRemovals,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetTopsoilRemovals, vSfDesignSetTopsoilRemovals, FillTopsoilRemovals);
    },
};
