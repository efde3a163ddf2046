// STONEEXCAVATIONSLOPES: the excavation slopes of the design data. Per entry its range, then each of
// its six slopes on a line of its own when it is defined.
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

struct SlopeKey {
  const char* key;                // the line's key
  double SfExcavSlope::*field;    // the slope it holds
};

constexpr SlopeKey kSlopes[] = {
    {"STONESLOPESIDELEFT", &SfExcavSlope::stoneSideLeft},
    {"STONESLOPESIDERIGHT", &SfExcavSlope::stoneSideRight},
    {"STONESLOPEINTERMEDLEFT", &SfExcavSlope::stoneIntermedLeft},
    {"STONESLOPEINTERMEDRIGHT", &SfExcavSlope::stoneIntermedRight},
    {"EXCAVATIONSLOPELEFT", &SfExcavSlope::excavLeft},
    {"EXCAVATIONSLOPERIGHT", &SfExcavSlope::excavRight},
};

bool WriteExcavSlopes(SfFileWriter& w) {
  const SfExcavSlopes* t = pSfDesignGetExcavSlopes(pSfDbGetDesign(w.db));
  for (const SfExcavSlope* e = pSfExcavSlopeFirst(t); e; e = pSfExcavSlopeNext(e)) {
    w.Linef("STONEEXCAVATIONSLOPE {:.4f} {:.4f}", e->from, e->to);
    for (const SlopeKey& s : kSlopes)
      if (boSfTableIsDefined(e->*s.field)) w.Linef("{} {:.3f}", s.key, e->*s.field);
  }
  return true;
}

bool FillExcavSlopes(SfFileReader& r, SfExcavSlopes* t) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  SfExcavSlope* last = nullptr;  // the entry the slope lines set; they are ignored before the first
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (sfsect::Key(key, "STONEEXCAVATIONSLOPE")) {
      last = pSfExcavSlopeNewBefore(t, nullptr);
      if (!last) continue;
      last->from = dSfFileNextDouble(&cur);
      last->to = dSfFileNextDouble(&cur);
      r.NoteEntry("STONEEXCAVATIONSLOPES");
      continue;
    }
    if (!last) continue;
    for (const SlopeKey& s : kSlopes)
      if (sfsect::Key(key, s.key)) last->*s.field = dSfFileNextDouble(&cur);
  }
  return true;
}

}  // namespace

extern const SfFileSection kSfSectStoneExcavationSlopes = {
    .name = "STONEEXCAVATIONSLOPES",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetExcavSlopes); },
    .write = WriteExcavSlopes,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetExcavSlopes, vSfDesignSetExcavSlopes, FillExcavSlopes);
    },
};
