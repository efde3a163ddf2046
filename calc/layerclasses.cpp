// Side-boundary clipping of the line classes a construction group produced.
#include "calc/layerclasses.h"

#include <vector>

#include "design/design.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Cuts a section's theoretical lines at its left and right side boundaries and drops those left
// too short. vSfXsBuildLayerClasses takes the sides in turn, asks one Classes object, set up with
// the section's chainage and the mask, about the lines of the current kind, and clips the selected
// ones. Ids of short lines are gathered over both sides and acted on last.
bool Defined(double v) { return v > kSfDefinedAbove; }

// Decides which theoretical lines the mask selects; the tunnel package is looked up once, when a line
// of the extra class first asks for it.
class Classes {
 public:
  Classes(const SfDesign* design, const SfTunnelData* tunnelData, double chainage, int mask)
      : surfGen_(design ? pSfDesignGetSurfGen(design) : nullptr),
        tunnelData_(tunnelData),
        chainage_(chainage),
        mask_(mask) {}

  bool Selects(SfLayerId id) {
    const int n = iSfLayerIdGetNumber(id);
    if ((mask_ & 0x20) && n >= 30 && n <= 32) return false;
    if ((mask_ & 0x1) && boSfLayerNumberIsSurface(n)) return true;
    if ((mask_ & 0x2) && (n == 5 || n == 11 || boSfLayerNumberIsPavement(n))) return true;
    if ((mask_ & 0x4) && boSfLayerNumberIsSet1(n)) return true;
    if ((mask_ & 0x8) && n == 2) return true;
    if ((mask_ & 0x10) && boSfLayerNumberIsExtra(n) && surfGen_ && pSfSurfGenFindGroup(surfGen_, id))
      return !InTunnelPackage(id);
    return false;
  }

 private:
  bool InTunnelPackage(SfLayerId id) {
    if (!packageLooked_) {
      // Set before the lookup so that a null result is also kept and not searched for again.
      packageLooked_ = true;
      const SfTunnelSection* station = tunnelData_ ? pSfTunnelSectFindAtOrAfter(tunnelData_, chainage_) : nullptr;
      package_ = station && station->name ? pSfTunnelPkgFind(tunnelData_, station->name) : nullptr;
    }
    // With no package the id counts as outside it, so the extra line stays selected.
    return package_ && pSfTunnelSurfFind(package_, id);
  }

  const SfSurfGenList* surfGen_;
  const SfTunnelData* tunnelData_;
  double chainage_;
  int mask_;
  bool packageLooked_ = false;
  const SfTunnelPackage* package_ = nullptr;
};

}  // namespace

void vSfXsBuildLayerClasses(SfDb* db, SfSection* section, int mask) {
  if (!db || !section) return;
  const SfDesign* design = pSfDbGetDesign(db);
  if (design && !(iSfDesignGetBuildSettings(design) & kSfBuildSideBoundaries)) return;
  Classes classes(design, pSfDbGetTunnelData(db), section->chainage, mask);
  const int theo = iSfDbGetCalcTheo(db);
  std::vector<SfLayerId> emptied;  // lines left with fewer than two points, each once
  for (int side = 1; side <= 2; ++side) {
    const float offset = fSfSectSideBoundaryOffset(db, section, side);
    if (!Defined(offset)) {
      vSfSectSetClipDist(section, side, 0, 0.0f);
      continue;
    }
    // The section keeps a clip distance (the left one stored as its offset).
    vSfSectSetClipDist(section, side, 1, side == 1 ? -offset : offset);
    for (SfSectionLine* line = pSfSectGetFirstLine(section); line; line = pSfSectLineGetNext(line)) {
      if (iSfLayerIdGetKind(line->id) != theo || !classes.Selects(line->id)) continue;
      iSfSectLineClipAtOffset(line, side, offset);
      if (iSfSectLineCountPts(line) >= 2) continue;
      bool known = false;
      // A line emptied on the left is still in the section during the right pass, so its id may
      // already be noted.
      for (SfLayerId id : emptied) known = known || boSfLayerIdEqual(id, line->id);
      if (!known) emptied.push_back(line->id);
    }
  }
  // Removing a line during the walk would break the step to its successor, hence the fresh lookup
  // by id here.
  for (SfLayerId id : emptied)
    if (SfSectionLine* line = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, line);
}
