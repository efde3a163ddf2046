/*
 * Manages the design root, which holds a committed table per slot and, for many slots, an edit
 * copy beside it, and answers questions about which layers a design uses. The slot table kSlots
 * drives clear, copy, commit, discard and the data test, so a slot listed there takes part in
 * these operations without further code. SfDesignPartHooks hands the root's life cycle to the road
 * database. The queries in the second half read surface groups, closed ditches, string lines and
 * tunnel tables, and several choose their source by the database's calculation mode.
 */
#include "design/design.h"

#include <cstdlib>

#include "design/closedditch.h"
#include "design/landscaping.h"
#include "design/pavement.h"
#include "design/gradings.h"
#include "design/stringlines.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

namespace {

using sfdesign::TableOps;

// What clear, copy, commit-all, discard-all and has-data do with one slot of the root.
struct SlotHooks {
  void (*discardEdit)(SfDesign*);             // frees the edit copy; null for slots without one
  void (*commit)(SfDesign*);                  // commits the edit copy; null for slots without one
  void (*freeCommitted)(SfDesign*);           // frees the committed table
  void (*copy)(SfDesign*, const SfDesign*);   // deep copy of the committed table and the edit copy
  bool (*hasData)(const SfDesign*);           // whether the committed table holds an entry; null: not looked at
};

// A null source leaves dst as it was, so dst has to be empty beforehand; vSfDesignCopy clears the
// whole root first.
template <class T>
void CopyInto(T*& dst, const T* src) {
  if (src) dst = sfdesign::NewCopy(src);
}

// C is the field of the committed table and E that of the edit copy, or null when the slot has
// none. With kCounts false the slot gets no data test, so boSfDesignHasData passes over it.
template <class T, T* SfDesign::*C, T* SfDesign::*E = nullptr, bool kCounts = true>
constexpr SlotHooks Hooks() {
  // Value initialisation leaves every hook null that is not set below; the loops over commit,
  // discardEdit and hasData test for that.
  SlotHooks h{};
  // The branch is compiled only for slots with an edit field, because Family needs a real member
  // pointer for it.
  if constexpr (E != nullptr) {
    using F = sfdesign::Family<T, C, E>;
    h.discardEdit = &F::Discard;
    h.commit = &F::Commit;
  }
  // The lambdas capture nothing, which lets them convert to the plain function pointers of
  // SlotHooks; the fields reach them as template arguments.
  h.freeCommitted = [](SfDesign* d) { TableOps<T>::Delete(&(d->*C)); };
  h.copy = [](SfDesign* dst, const SfDesign* src) {
    CopyInto(dst->*C, src->*C);
    // An open edit copy is duplicated too, so pending edits travel with a copied root.
    if constexpr (E != nullptr) CopyInto(dst->*E, src->*E);
  };
  if constexpr (kCounts) h.hasData = [](const SfDesign* d) { return TableOps<T>::HasData(d->*C); };
  return h;
}

// The root's slots in field order.
constexpr SlotHooks kSlots[] = {
    Hooks<SfSurfGenList, &SfDesign::surfGen, &SfDesign::surfGenEdit>(),
    Hooks<SfSurfGenList, &SfDesign::calcSurfGen>(),
    Hooks<SfSurfWidthRule, &SfDesign::surfWidthRule, nullptr, false>(),
    Hooks<SfRockBenches, &SfDesign::rockBenches, &SfDesign::rockBenchesEdit>(),
    Hooks<SfMinDitchDepths, &SfDesign::minDitchDepths, &SfDesign::minDitchDepthsEdit>(),
    Hooks<SfLandscapings, &SfDesign::landscapings, &SfDesign::landscapingsEdit>(),
    Hooks<SfPavement, &SfDesign::pavement, &SfDesign::pavementEdit>(),
    Hooks<SfExcavSlopes, &SfDesign::excavSlopes, &SfDesign::excavSlopesEdit>(),
    Hooks<SfDeepRockBlasts, &SfDesign::deepRockBlasts, &SfDesign::deepRockBlastsEdit>(),
    Hooks<SfFillDitches, &SfDesign::fillDitches, &SfDesign::fillDitchesEdit>(),
    Hooks<SfTopsoilRemovals, &SfDesign::topsoilRemovals, &SfDesign::topsoilRemovalsEdit>(),
    Hooks<SfUnsuitableSoils, &SfDesign::unsuitableSoils, &SfDesign::unsuitableSoilsEdit>(),
    Hooks<SfSoilCutPlasters, &SfDesign::soilCutPlasters, &SfDesign::soilCutPlastersEdit>(),
    Hooks<SfErosion, &SfDesign::erosion>(),
    Hooks<SfSpecialGradings, &SfDesign::specialGradings, &SfDesign::specialGradingsEdit>(),
    Hooks<SfKorvaGradings, &SfDesign::korvaGradings, &SfDesign::korvaGradingsEdit>(),
    Hooks<SfClosedDitches, &SfDesign::closedDitches, &SfDesign::closedDitchesEdit>(),
    Hooks<SfStringLinesLayers, &SfDesign::stringLines, &SfDesign::stringLinesEdit>(),
};

}  // namespace

// The road database holds the committed root and the edit root through these hooks. A root that has
// just become committed starts unmodified; the database's commit-all then commits its table edits.
SfPartHooks<SfDesign> SfDesignPartHooks() {
  // The lambdas fit the root's functions to the hook signatures: create ignores its int and copy
  // ignores the database.
  return {
      .create = [](int) { return SfDesignCreate(); },
      .free = vSfDesignDelete,
      .copy = [](SfDesign* dst, const SfDesign* src, SfDb*) { vSfDesignCopy(dst, src); },
      .committed = [](SfDesign* d) { vSfDesignSetModified(d, 0); },
      .isModified = [](const SfDesign* d) { return boSfDesignIsModified(d) != 0; },
      .commitInner = vSfDesignCommitEdits,
  };
}

SfDesign* SfDesignCreate() {
  // Zeroed memory makes every slot pointer null, which vSfDesignInit relies on because it sets
  // only a few fields.
  auto* d = static_cast<SfDesign*>(std::calloc(1, sizeof(SfDesign)));
  if (d) vSfDesignInit(d);
  return d;
}

// Frees nothing, so it belongs on a zeroed root or after the tables have been released, as in
// vSfDesignClear.
void vSfDesignInit(SfDesign* d) {
  if (!d) return;
  // Every build setting starts switched on; read as a signed int, this value is -1.
  d->buildSettings = ~0u;
  d->superstructMode = 0;
  d->erosion = nullptr;
}

// Leaves an empty root with default settings that can be filled again. The modified flag is not
// reset here.
void vSfDesignClear(SfDesign* d) {
  if (!d) return;
  vSfDesignDiscardEdits(d);
  for (const SlotHooks& s : kSlots) s.freeCommitted(d);
  vSfDesignInit(d);
}

void vSfDesignDelete(SfDesign** d) {
  if (!d || !*d) return;
  vSfDesignClear(*d);
  std::free(*d);
  *d = nullptr;
}

// The clear must come before the scalar fields are copied, since it ends by setting the defaults
// again. The modified flag is taken over as well, so a copy of a changed root counts as changed.
void vSfDesignCopy(SfDesign* dst, const SfDesign* src) {
  if (!dst || !src || dst == src) return;
  vSfDesignClear(dst);
  dst->modified = src->modified;
  dst->buildSettings = src->buildSettings;
  dst->superstructMode = src->superstructMode;
  for (const SlotHooks& s : kSlots) s.copy(dst, src);
}

void vSfDesignCommitEdits(SfDesign* d) {
  if (!d) return;
  for (const SlotHooks& s : kSlots)
    if (s.commit) s.commit(d);
}

void vSfDesignDiscardEdits(SfDesign* d) {
  if (!d) return;
  for (const SlotHooks& s : kSlots)
    if (s.discardEdit) s.discardEdit(d);
}

int boSfDesignIsModified(const SfDesign* d) { return d && d->modified ? 1 : 0; }

// Stores the flag as given; boSfDesignIsModified reduces a nonzero value to 1.
void vSfDesignSetModified(SfDesign* d, int flag) {
  if (d) d->modified = flag;
}

int iSfDesignGetSuperstructMode(const SfDesign* d) { return d ? d->superstructMode : 0; }

void vSfDesignSetSuperstructMode(SfDesign* d, int mode) {
  if (d) d->superstructMode = mode;
}

// A null root reads as 0, all settings off, whereas a fresh root has them all on.
int iSfDesignGetBuildSettings(const SfDesign* d) { return d ? static_cast<int>(d->buildSettings) : 0; }

void vSfDesignSetBuildSettings(SfDesign* d, int bits) {
  if (d) d->buildSettings = static_cast<uint32_t>(bits);
}

// One common bit is enough: settings 4 with mask 6 give 1, settings 1 with mask 6 give 0. A mask
// of 0 gives 0.
int boSfDesignTestBuildSetting(const SfDesign* d, int mask) {
  return d && (d->buildSettings & static_cast<uint32_t>(mask)) ? 1 : 0;
}

// Bits outside the mask are kept: settings 7 with mask 2 switched off become 5.
void vSfDesignSetBuildSetting(SfDesign* d, int mask, int on) {
  if (!d) return;
  if (on)
    d->buildSettings |= static_cast<uint32_t>(mask);
  else
    d->buildSettings &= ~static_cast<uint32_t>(mask);
}

// Looks at committed tables only, so a root whose entries exist solely in edit copies gives 0. The
// width rule does not count either, as its slot has no data test.
int boSfDesignHasData(const SfDesign* d) {
  if (!d) return 0;
  for (const SlotHooks& s : kSlots)
    if (s.hasData && s.hasData(d)) return 1;
  return 0;
}

// Gives null while the build setting is off even if the table has entries, so a caller can treat a
// disabled table like an absent one.
SfTopsoilRemovals* pSfDesignActiveTopsoilRemovals(const SfDesign* d) {
  // The test gives 0 for a null root, so d is not dereferenced then.
  return boSfDesignTestBuildSetting(d, kSfBuildTopsoilRemoval) ? d->topsoilRemovals : nullptr;
}

SfUnsuitableSoils* pSfDesignActiveUnsuitableSoils(const SfDesign* d) {
  return boSfDesignTestBuildSetting(d, kSfBuildUnsuitableSoil) ? d->unsuitableSoils : nullptr;
}

// Stores the pointer itself rather than a copy, and vSfDesignClear later deletes the table through
// its slot, so the root takes ownership of e. With a null root, e stays with the caller.
SfErosion* pSfDesignSetErosion(SfDesign* d, SfErosion* e) {
  if (!d) return nullptr;
  d->erosion = e;
  return e;
}

int boSfDbHasComposedLayer(const SfDb* db) {
  for (const SfLayerName* n = pSfLayerNamesGetFirst(pSfDbGetLayerNames(db)); n; n = pSfLayerNameGetNext(n))
    if (iSfLayerNameGetComposedType(n) == 1) return 1;
  return 0;
}

// ---- layer use ------------------------------------------------------------------------------------

namespace {

constexpr int kTheoKind = 1;  // the layer queries concern theoretical layers of kind 1

// Compares whole layer ids, not just their numbers.
bool SurfGenHasLayer(const SfSurfGenList* surfGen, SfLayerId id) {
  for (const SfSurfGroup* g = pSfSurfGenFirst(surfGen); g; g = pSfSurfGroupNext(g))
    if (boSfLayerIdEqual(lSfSurfGroupGetLayerId(g), id)) return true;
  return false;
}

// Whether any package surface of the tunnel data passes the test.
template <class Test>
bool AnyTunnelSurface(const SfTunnelData* td, Test test) {
  for (const SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    for (const SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s))
      if (test(s)) return true;
  return false;
}

// Whether the tunnel data of any tunnel block passes the test.
template <class Test>
bool AnyBlockTunnelData(const SfTunnelBlockData* blocks, Test test) {
  if (!blocks) return false;
  for (const SfTunnelBlock& b : blocks->Blocks().Items())
    if (b.TunnelData() && test(b.TunnelData())) return true;
  return false;
}

bool IsTunnelNumber(SfLayerId id) { return boSfLayerNumberIsTunnel(iSfLayerIdGetNumber(id)); }

}  // namespace

int boSfDesignLayerInSurfGenOrDitch(const SfSurfGenList* surfGen, const SfClosedDitches* closedDitches,
                                    SfLayerId layerId) {
  // An id of another kind is turned away before any search. A kind 3 id therefore gives 0 here
  // even where pSfClosedDitchFindForBuild would fall back to a kind 1 ditch.
  if (iSfLayerIdGetKind(layerId) != kTheoKind) return 0;
  return SurfGenHasLayer(surfGen, layerId) || (closedDitches && pSfClosedDitchFind(closedDitches, layerId)) ? 1 : 0;
}

int boSfTunnelDataUsesLayer(const SfTunnelData* tunnelData, SfLayerId layerId) {
  return AnyTunnelSurface(tunnelData,
                          [&](const SfTunnelSurface* s) { return boSfLayerIdEqual(lSfTunnelSurfGetLayerId(s), layerId); })
             ? 1
             : 0;
}

// Searches surface groups, tunnel parameter layers, tunnel data and the tunnel blocks in turn, and
// ends at the first hit.
int boSfDesignLayerInUse(const SfSurfGenList* surfGen, const SfTunnelData* tunnelData,
                         const SfTunnelPackage* tunnelPackage, const SfTunnelParamData* tunnelParam,
                         const SfTunnelBlockData* tunnelBlocks, SfLayerId layerId) {
  if (iSfLayerIdGetKind(layerId) != kTheoKind) return 0;
  if (SurfGenHasLayer(surfGen, layerId)) return 1;
  if (tunnelParam && pSfTunnelParamLayerFind(tunnelParam, layerId)) return 1;
  if (tunnelData) {
    // A given package narrows the search to its own surfaces; without one, all packages of the
    // tunnel data are searched. The package has no effect when tunnelData is null.
    if (tunnelPackage ? pSfTunnelSurfFind(tunnelPackage, layerId) != nullptr
                      : boSfTunnelDataUsesLayer(tunnelData, layerId) != 0)
      return 1;
  }
  return AnyBlockTunnelData(tunnelBlocks, [&](const SfTunnelData* td) { return boSfTunnelDataUsesLayer(td, layerId); })
             ? 1
             : 0;
}

// Kind 0 asks for tunnel data, 1 for tunnel parameters and 2 for either; other values give 0. Only
// the pointers are tested, so a table without entries still counts.
int boSfDbHasTunnelDesign(const SfDb* db, int kind) {
  if (!db) return 0;
  const bool data = pSfDbCurrentTunnelData(db) != nullptr;
  const bool params = pSfDbCurrentTunnelParamData(db) != nullptr;
  switch (kind) {
    case 0: return data ? 1 : 0;
    case 1: return params ? 1 : 0;
    case 2: return data || params ? 1 : 0;
    default: return 0;
  }
}

// Finds a layer whose number is not a tunnel number, first among the surfaces of the given data,
// then among the database's parameter layers. The second search is the same whichever tunnel data
// is passed.
int boSfTunnelDataHasOtherLayer(const SfDb* db, const SfTunnelData* tunnelData) {
  if (AnyTunnelSurface(tunnelData, [](const SfTunnelSurface* s) { return !IsTunnelNumber(lSfTunnelSurfGetLayerId(s)); }))
    return 1;
  for (const SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(pSfDbGetTunnelParamData(db)); l;
       l = pSfTunnelParamLayerGetNext(l))
    if (!IsTunnelNumber(lSfTunnelParamLayerGetId(l))) return 1;
  return 0;
}

// Mode 3 answers 1 as soon as a design exists. Otherwise a layer outside the tunnel numbers
// decides first, and after that a nonzero layer number in the string lines for mode 2 or in the
// surface groups for the remaining modes.
int boSfDbUsesLayerNumbers(const SfDb* db) {
  const SfDesign* d = pSfDbGetDesign(db);
  if (!d) return 0;
  const int mode = iSfDbGetCalcMode(db);
  if (mode == 3) return 1;
  if (boSfTunnelDataHasOtherLayer(db, pSfDbGetTunnelData(db))) return 1;
  // The parameter layers have already passed in the call above, so only the surfaces of the blocks
  // can still give 1 here.
  if (AnyBlockTunnelData(pSfDbGetTunnelBlocks(db),
                         [&](const SfTunnelData* td) { return boSfTunnelDataHasOtherLayer(db, td) != 0; }))
    return 1;
  if (mode != 2) {
    for (const SfSurfGroup* g = pSfSurfGenFirst(d->surfGen); g; g = pSfSurfGroupNext(g))
      if (iSfLayerIdGetNumber(lSfSurfGroupGetLayerId(g)) != 0) return 1;
    return 0;
  }
  // In mode 2 the surface groups are not consulted: string line layers numbered 0, 0 and 3 give 1,
  // whatever the groups hold.
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(d->stringLines); r; r = pSfStringLinesLayerNext(r))
    if (iSfLayerIdGetNumber(r->layerId) != 0) return 1;
  return 0;
}

// The calculation mode picks the evidence: mode 3 needs none, mode 2 needs a string line layer
// with a tunnel number, and mode 0 needs entries in the tunnel tables. Other modes give 0.
int boSfDbHasTunnelSurfaces(const SfDb* db) {
  if (!db) return 0;
  switch (iSfDbGetCalcMode(db)) {
    case 3: return 1;
    case 2: {
      const SfDesign* d = pSfDbGetDesign(db);
      for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(d ? d->stringLines : nullptr); r;
           r = pSfStringLinesLayerNext(r))
        if (IsTunnelNumber(r->layerId)) return 1;
      return 0;
    }
    case 0: {
      if (pSfTunnelParamLayerGetFirst(pSfDbGetTunnelParamData(db))) return 1;
      const SfTunnelData* td = pSfDbGetTunnelData(db);
      // Tunnel data must hold a section or a package to count, which is stricter than the pointer
      // test in boSfDbHasTunnelDesign.
      return pSfTunnelSectGetFirst(td) || pSfTunnelPkgGetFirst(td) ? 1 : 0;
    }
    default: return 0;
  }
}
