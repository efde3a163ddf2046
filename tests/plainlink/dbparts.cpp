// A program that links the static library as a plain archive, the way a caller's program does, and
// names nothing of any part's own file: it makes a database with SfDbCreate and looks at it. The
// linker then takes only the objects this program needs; the database must still hold every part
// (the SECTPARAMS block with its defaults, the tunnel blocks) and know how to make, copy and free
// every part type. Exits 0 when so, 1 with a line per fault otherwise.
#include <cstdio>

#include "design/roadparams.h"
#include "roaddb/sfdb.h"

namespace {

int gFaults = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fault: %s\n", what);
  ++gFaults;
}

template <class T>
void CheckHooks(const char* part) {
  const SfPartHooks<T>& h = gSfPartHooks<T>;
  if (!h.create || !h.free || !h.copy) {
    std::fprintf(stderr, "fault: the database cannot hold %s\n", part);
    ++gFaults;
  }
}

}  // namespace

int main() {
  SfDb* db = SfDbCreate();
  Check(db != nullptr, "no database");
  if (!db) return 1;
  const SfSectParams* params = pSfDbGetSectParams(db);
  Check(params != nullptr, "the new database has no SECTPARAMS block");
  if (params) {
    Check(params->interval == 10.0 && params->distLeft == 20.0 && params->distRight == 20.0 && params->all == 1,
          "the SECTPARAMS block lacks its defaults");
  }
  Check(pSfDbGetTunnelBlocks(db) != nullptr, "the new database has no tunnel blocks");

  CheckHooks<SfAlignLineSet>("alignment lines");
  CheckHooks<SfLayerNameList>("LAYERNAMES");
  CheckHooks<SfMassTypeList>("mass types");
  CheckHooks<SfAnnotTypeList>("annotation types");
  CheckHooks<SfSectionSet>("section sets");
  CheckHooks<SfChainData>("CHAINDATA");
  CheckHooks<SfAdmData>("ADMDATA");
  CheckHooks<SfHyperlinksData>("HYPERLINKSDATA");
  CheckHooks<SfSectParams>("SECTPARAMS");
  CheckHooks<SfSectTriangParams>("SECTTRIANGULATIONPARAMS");
  CheckHooks<SfRoadDimParams>("ROADDIMPARAMS");
  CheckHooks<RoadTypeParameters>("ROADCLASSPARAMETERS");
  CheckHooks<SfNrmParams>("NRMPARAMS");
  CheckHooks<SfSideBoundaries>("SIDEBOUNDARIES");
  CheckHooks<SfSurfBorderLines>("SURFACEBORDERLINES");
  CheckHooks<SfTunnelBlockData>("TUNNELBLOCKS");
  CheckHooks<SfDitchParam>("DITCHPARAMDATA");
  CheckHooks<SfTunnelData>("TUNNELDATA");
  CheckHooks<SfTunnelParamData>("TUNNELPARAMDATA");
  CheckHooks<SfDesign>("design data");

  // Every edited slot makes its part, and the delete frees them all (the sanitizer build sees a leak).
  Check(pSfDbEditLayerNames(db) && pSfDbEditCsectMassTypes(db) && pSfDbEditLsectAnnotTypes(db) &&
            pSfDbEditCrossSections(db) && pSfDbEditChainData(db) && pSfDbEditRoadDimParams(db) &&
            pSfDbEditNrmParams(db) && pSfDbEditSideBoundaries(db) && pSfDbEditSurfBorderLines(db) &&
            pSfDbEditDesign(db) && pSfDbEditTunnelData(db) && pSfDbEditTunnelParamData(db) &&
            pSfDbEditAlignLines(db),
        "an edit of an absent part made nothing");
  vSfDbCommitAll(db);
  vSfDbDelete(db);
  if (gFaults == 0) std::printf("every part is there\n");
  return gFaults == 0 ? 0 : 1;
}
