// SURFGEN_BUILDSETTINGS: the build-settings bits of the design data on one line.
#include <cstdint>

#include "roadfile/sfsectdesign.h"

namespace {

// Files before data version 12 knew only the low 20 bits; the switches added since are on.
constexpr uint32_t kNewerBuildSettings = 0xFFF00000u;

bool WriteBuildSettings(SfFileWriter& w) {
  w.Linef("BUILDSETTINGS {}", iSfDesignGetBuildSettings(pSfDbGetDesign(w.db)));
  return true;
}

bool ReadBuildSettings(SfFileReader& r) {
  SfDesign* design = pSfDbGetDesign(r.db);
  if (!design) return false;
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    if (!sfsect::Key(sSfFileNextToken(token, &cur), "BUILDSETTINGS")) continue;
    uint32_t bits = static_cast<uint32_t>(iSfFileNextInt(&cur));
    if (r.dataVersion < 12) bits |= kNewerBuildSettings;
    vSfDesignSetBuildSettings(design, static_cast<int>(bits));
  }
  return true;
}

}  // namespace

extern const SfFileSection kSfSectSurfGenBuildSettings = {
    .name = "SURFGEN_BUILDSETTINGS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb*) { return true; },
    .write = WriteBuildSettings,
    .read = ReadBuildSettings,
};
