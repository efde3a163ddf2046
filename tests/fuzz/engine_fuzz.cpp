// Fuzz entry point: the cross-section construction engine over a road file. The input is taken as a
// road file held in memory and read as the export reads one (the samples' factory settings loaded
// first, the document checked as the open from disk checks it, read into a fresh database with its
// design data); then the computed lines of the cross sections are removed and built again through the
// construction driver (iSfCalcSectionsRebuild, with the road's alignment lines and a chain-data type
// registry whose pipe-run types let chain data reach the trench builder), and the road is written back
// out (to memory).
//
// A rebuild takes time in proportion to its sections, so a road of more than kMaxSections cross sections
// loses the sections after the first kMaxSections before the rebuild (by position, so that sections at
// one chainage cannot slip past the limit). Together with the fuzzer's input length limit (tools/fuzz.sh)
// this keeps inputs well inside the per-input timeout, but for one kind: section points whose arc is
// drawn through many chords (a radius small beside its segment gives about a hundred chords of the
// host's one-millimetre deviation) make region polygons that many times larger; a 64 KB input whose
// one section holds 1,500 such segments takes about a second in a release build and over ten seconds
// under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "calc/driver.h"
#include "foundation/keystore.h"
#include "platform/msgbox.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaintype.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "roadbytes.h"

#ifndef VNT_FACTORY_SETTINGS
#define VNT_FACTORY_SETTINGS "factory-settings.ini"
#endif

namespace {

constexpr int kMaxSections = 24;  // cross sections rebuilt per input

// The chain-data types a host's settings file lists for the codes 101 to 120, classified as the
// library classifies those codes: 101 to 110 are pipe runs.
const SfChainTypeRegistry& Registry() {
  static const SfChainTypeRegistry registry = [] {
    SfChainTypeRegistry r;
    for (int code = 101; code <= 120; ++code) {
      SfChainType t;
      vSfChainTypeInit(&t);
      t.id = code;
      t.InfoType = iSfChainTypeDefaultInfoType(code);
      t.OwnerType = iSfChainTypeDefaultOwnerType(code);
      t.ReflineType = iSfChainTypeDefaultReflineType(code);
      t.fieldCount = kSfChainTypeMaxFields;
      r.types.push_back(t);
    }
    return r;
  }();
  return registry;
}

// Message boxes answered silently, and the factory settings in the process's settings store, as the
// export has them before it reads the road file.
void Setup() {
  plat::SetMessageBoxHandler([](plat::MsgKind, const std::string&, const std::string&, unsigned) { return plat::kIdOk; });
  KeysCreate();
  boSfSettingsLoad(VNT_FACTORY_SETTINGS);
}

// Deletes the sections after the first kMaxSections.
void KeepFirstSections(SfSectionSet* sections) {
  while (iSfSectsGetCount(sections) > kMaxSections) vSfSectDelete(sections, pSfSectsGetLast(sections));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  SfDb* db = ReadRoadFileBytes(data, size);
  if (!db) return 0;
  KeepFirstSections(pSfDbGetCrossSections(db));
  iSfCalcSectionsRebuild(db, nullptr, pSfDbGetAlignLines(db), &Registry());
  boSfFileWriteDb(db, nullptr);  // a null path writes to memory
  vSfDbDelete(db);
  return 0;
}
