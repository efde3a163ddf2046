// The design-data object of a road: one root that owns the road's chainage-sorted design tables, the
// erosion-protection object, the build settings, the superstructure mode and a modified flag.
//
// Invariants:
// - Every table pointer owns its table; null means the table is absent and reads as empty. A table is
//   created only when something is put into it.
// - Most table families have a committed table and, while being edited, an edit copy that is a
//   complete, independent copy. Edit makes the copy on first use (empty when nothing is committed);
//   commit frees the committed table, moves the copy in and sets the modified flag (also when the copy
//   equals the committed table); discard frees the copy. The calculated surface list, the width rules
//   and the erosion object have no edit copy.
// - Slot setters store the pointer as given: they neither free the previous table nor touch the flag.
// - The modified flag is the root's own; the road database reports it as a change of the database.
// - Build settings: all bits set in a fresh root. Bit value 1 makes the topsoil-removal table active
//   and 2 the unsuitable-soil table; the others are switches of the cross-section construction.
//
// Readers given a null root give null, 0 or -1; mutators given a null root do nothing.
//
// Clear, copy, commit-all, discard-all and has-data walk one list of the root's slots (design.cpp); a
// table family joins the root by giving its table type a sfdesign::TableOps specialisation (create,
// delete, copy, has-data), one line in that list and its edit operations as Family instances below.
#pragma once

#include <cstdint>

#include "design/erosion.h"
#include "design/rangetables.h"
#include "roaddb/layerid.h"

template <class T>
struct SfPartHooks;

struct SfDb;
struct SfSurfGenList;
struct SfLandscapings;
struct SfPavement;
struct SfSpecialGradings;
struct SfKorvaGradings;
struct SfClosedDitches;
struct SfStringLinesLayers;
struct SfTunnelData;
struct SfTunnelPackage;
struct SfTunnelParamData;
class SfTunnelBlockData;

struct SfDesign {
  SfSurfGenList* surfGen;                   // SURFGEN, committed
  SfSurfGenList* surfGenEdit;               // SURFGEN, edit copy
  SfSurfGenList* calcSurfGen;               // surface list built by the calculation; never in the file
  SfSurfWidthRule* surfWidthRule;           // width rules built by the calculation; never in the file
  SfRockBenches* rockBenches;               // ROCKBENCHS, committed
  SfRockBenches* rockBenchesEdit;           // ROCKBENCHS, edit copy
  SfMinDitchDepths* minDitchDepths;         // MINDITCHDEPTHS, committed
  SfMinDitchDepths* minDitchDepthsEdit;     // MINDITCHDEPTHS, edit copy
  SfLandscapings* landscapings;             // LANDSCAPINGS, committed
  SfLandscapings* landscapingsEdit;         // LANDSCAPINGS, edit copy
  SfPavement* pavement;                     // PAVEMENT, committed
  SfPavement* pavementEdit;                 // PAVEMENT, edit copy
  SfExcavSlopes* excavSlopes;               // STONEEXCAVATIONSLOPES, committed
  SfExcavSlopes* excavSlopesEdit;           // STONEEXCAVATIONSLOPES, edit copy
  SfDeepRockBlasts* deepRockBlasts;         // DEEPROCKBLASTS, committed
  SfDeepRockBlasts* deepRockBlastsEdit;     // DEEPROCKBLASTS, edit copy
  SfFillDitches* fillDitches;               // FILLDITCHES, committed
  SfFillDitches* fillDitchesEdit;           // FILLDITCHES, edit copy
  SfTopsoilRemovals* topsoilRemovals;       // REMOVALTOPSOILS, committed
  SfTopsoilRemovals* topsoilRemovalsEdit;   // REMOVALTOPSOILS, edit copy
  SfUnsuitableSoils* unsuitableSoils;       // UNSUITABLESOILS, committed
  SfUnsuitableSoils* unsuitableSoilsEdit;   // UNSUITABLESOILS, edit copy
  SfSoilCutPlasters* soilCutPlasters;       // SOILCUTPLASTERS, committed
  SfSoilCutPlasters* soilCutPlastersEdit;   // SOILCUTPLASTERS, edit copy
  SfErosion* erosion;                       // EROSIONPROTECTIONS; no edit copy
  SfSpecialGradings* specialGradings;       // SPECIALGRADINGS, committed
  SfSpecialGradings* specialGradingsEdit;   // SPECIALGRADINGS, edit copy
  SfKorvaGradings* korvaGradings;           // KORVASPECIALGRADINGS, committed
  SfKorvaGradings* korvaGradingsEdit;       // KORVASPECIALGRADINGS, edit copy
  int32_t superstructMode;                  // SUPERSTRUCTUREMODE, 0 after init
  SfClosedDitches* closedDitches;           // CLOSEDDITCHES, committed
  SfClosedDitches* closedDitchesEdit;       // CLOSEDDITCHES, edit copy
  SfStringLinesLayers* stringLines;         // STRINGLINESLAYERS, committed
  SfStringLinesLayers* stringLinesEdit;     // STRINGLINESLAYERS, edit copy
  uint32_t buildSettings;                   // BUILDSETTINGS switches, all set after init
  int32_t modified;                         // set by every table commit
};

// Build-settings bits that gate tables of the root.
inline constexpr uint32_t kSfBuildTopsoilRemoval = 1;   // REMOVALTOPSOILS active
inline constexpr uint32_t kSfBuildUnsuitableSoil = 2;   // UNSUITABLESOILS active

// ---- life cycle -----------------------------------------------------------------------------------

// A zeroed, initialised root; null when memory is exhausted.
SfDesign* SfDesignCreate();
SfPartHooks<SfDesign> SfDesignPartHooks();  // how the road database holds this part
// Build settings all set, superstructure mode 0, no erosion object; nothing else is touched.
void vSfDesignInit(SfDesign* d);
// Frees every edit copy, then every committed table and the erosion object, then initialises. The
// modified flag keeps its value.
void vSfDesignClear(SfDesign* d);
// Clears and releases the root and sets the caller's pointer to null.
void vSfDesignDelete(SfDesign** d);
// dst becomes a deep copy of src, pending edit copies and the modified flag included.
void vSfDesignCopy(SfDesign* dst, const SfDesign* src);
// Commits every family that has an edit copy (each sets the modified flag).
void vSfDesignCommitEdits(SfDesign* d);
// Frees every edit copy; committed tables and the flag stay.
void vSfDesignDiscardEdits(SfDesign* d);
int boSfDesignIsModified(const SfDesign* d);
void vSfDesignSetModified(SfDesign* d, int flag);

// ---- settings -------------------------------------------------------------------------------------

int iSfDesignGetSuperstructMode(const SfDesign* d);  // 0 for a null root
void vSfDesignSetSuperstructMode(SfDesign* d, int mode);
int iSfDesignGetBuildSettings(const SfDesign* d);  // the bit set as an int; 0 for a null root
void vSfDesignSetBuildSettings(SfDesign* d, int bits);
// 1 when any bit of mask is set.
int boSfDesignTestBuildSetting(const SfDesign* d, int mask);
// Sets the bits of mask when on is non-zero, clears them otherwise.
void vSfDesignSetBuildSetting(SfDesign* d, int mask, int on);

// ---- queries --------------------------------------------------------------------------------------

// 1 when any committed table holds an entry (edit copies and the width rules are not looked at).
int boSfDesignHasData(const SfDesign* d);
// The committed REMOVALTOPSOILS table when build-settings bit 1 is set, else null.
SfTopsoilRemovals* pSfDesignActiveTopsoilRemovals(const SfDesign* d);
// The committed UNSUITABLESOILS table when build-settings bit 2 is set, else null.
SfUnsuitableSoils* pSfDesignActiveUnsuitableSoils(const SfDesign* d);

// 1 when the road's committed layer names hold a layer of composed type 1 (0 for a null database).
int boSfDbHasComposedLayer(const SfDb* db);

// Layer use. The layer tests below answer 0 for a layer id of another kind than 1; a null argument
// skips its test.
// 1 when a SURFGEN group or a closed ditch has exactly the layer id.
int boSfDesignLayerInSurfGenOrDitch(const SfSurfGenList* surfGen, const SfClosedDitches* closedDitches,
                                    SfLayerId layerId);
// 1 when the layer id is used, tested in this order, by a SURFGEN group, a tunnel parameter layer, a
// tunnel surface of tunnelPackage (when given) or else of any package of tunnelData (both only with
// tunnelData), or a tunnel surface of the tunnel data of any tunnel block.
int boSfDesignLayerInUse(const SfSurfGenList* surfGen, const SfTunnelData* tunnelData,
                         const SfTunnelPackage* tunnelPackage, const SfTunnelParamData* tunnelParam,
                         const SfTunnelBlockData* tunnelBlocks, SfLayerId layerId);
// 1 when a package of the tunnel data has a surface of the layer id.
int boSfTunnelDataUsesLayer(const SfTunnelData* tunnelData, SfLayerId layerId);
// kind 0: the current TUNNELDATA exists; 1: the current TUNNELPARAMDATA exists; 2: either; else 0.
int boSfDbHasTunnelDesign(const SfDb* db, int kind);
// 1 when a tunnel surface of the tunnel data or a layer of the road's committed TUNNELPARAMDATA has a
// layer number outside the tunnel range 30 to 39.
int boSfTunnelDataHasOtherLayer(const SfDb* db, const SfTunnelData* tunnelData);
// Whether the road's layers go beyond layer 0: 0 without a committed design root; 1 in CALCMODE 3 or
// when the road's or a tunnel block's tunnel data has a non-tunnel layer; else a SURFGEN group (a
// string-line layer in CALCMODE 2) with a layer number other than 0.
int boSfDbUsesLayerNumbers(const SfDb* db);
// Whether the road has tunnel surfaces: CALCMODE 3 always; CALCMODE 2 a string-line layer numbered 30
// to 39; CALCMODE 0 a TUNNELPARAMDATA layer or a TUNNELDATA station or package; other modes 0.
int boSfDbHasTunnelSurfaces(const SfDb* db);

// ---- slots and families, written once ------------------------------------------------------------

namespace sfdesign {

// What the root needs of a table type: Create (empty table or null), Delete (frees and clears the
// pointer), Copy (deep copy into an existing table) and HasData. Range tables have it from their shape.
template <class T>
struct TableOps : sftable::RangeTable<T> {};

template <>
struct TableOps<SfErosion> {
  static SfErosion* Create() { return SfErosionInit(); }
  static void Delete(SfErosion** e) { vSfErosionFree(e); }
  static void Copy(SfErosion* dst, const SfErosion* src) { SfErosionAssign(dst, src); }
  static bool HasData(const SfErosion* e) { return e && !e->IsEmpty(); }
};

template <class T>
T* NewCopy(const T* src) {
  T* t = TableOps<T>::Create();
  if (t) TableOps<T>::Copy(t, src);
  return t;
}

// Plain slot accessors.
template <class T, T* SfDesign::*Slot>
struct SlotAccess {
  static T* Get(const SfDesign* d) { return d ? d->*Slot : nullptr; }
  static void Set(SfDesign* d, T* t) {
    if (d) d->*Slot = t;
  }
};

// Edit-copy operations of a family.
template <class T, T* SfDesign::*Committed, T* SfDesign::*EditCopy>
struct Family {
  static T* Edit(SfDesign* d) {
    if (!d) return nullptr;
    if (!(d->*EditCopy)) d->*EditCopy = d->*Committed ? NewCopy(d->*Committed) : TableOps<T>::Create();
    return d->*EditCopy;
  }
  static T* GetEdit(const SfDesign* d) { return d ? d->*EditCopy : nullptr; }
  static T* Current(const SfDesign* d) { return !d ? nullptr : d->*EditCopy ? d->*EditCopy : d->*Committed; }
  static void Commit(SfDesign* d) {
    if (!d || !(d->*EditCopy)) return;
    TableOps<T>::Delete(&(d->*Committed));
    d->*Committed = d->*EditCopy;
    d->*EditCopy = nullptr;
    d->modified = 1;
  }
  static void Discard(SfDesign* d) {
    if (d) TableOps<T>::Delete(&(d->*EditCopy));
  }
};

}  // namespace sfdesign

// Slot getters and setters (setters neither free the previous table nor set the modified flag).
inline constexpr auto pSfDesignGetSurfGen = &sfdesign::SlotAccess<SfSurfGenList, &SfDesign::surfGen>::Get;
inline constexpr auto vSfDesignSetSurfGen = &sfdesign::SlotAccess<SfSurfGenList, &SfDesign::surfGen>::Set;
inline constexpr auto pSfDesignGetCalcSurfGen = &sfdesign::SlotAccess<SfSurfGenList, &SfDesign::calcSurfGen>::Get;
inline constexpr auto vSfDesignSetCalcSurfGen = &sfdesign::SlotAccess<SfSurfGenList, &SfDesign::calcSurfGen>::Set;
inline constexpr auto pSfDesignGetSurfWidthRule = &sfdesign::SlotAccess<SfSurfWidthRule, &SfDesign::surfWidthRule>::Get;
inline constexpr auto vSfDesignSetSurfWidthRule = &sfdesign::SlotAccess<SfSurfWidthRule, &SfDesign::surfWidthRule>::Set;
inline constexpr auto pSfDesignGetRockBenches = &sfdesign::SlotAccess<SfRockBenches, &SfDesign::rockBenches>::Get;
inline constexpr auto vSfDesignSetRockBenches = &sfdesign::SlotAccess<SfRockBenches, &SfDesign::rockBenches>::Set;
inline constexpr auto pSfDesignGetMinDitchDepths = &sfdesign::SlotAccess<SfMinDitchDepths, &SfDesign::minDitchDepths>::Get;
inline constexpr auto vSfDesignSetMinDitchDepths = &sfdesign::SlotAccess<SfMinDitchDepths, &SfDesign::minDitchDepths>::Set;
inline constexpr auto pSfDesignGetLandscapings = &sfdesign::SlotAccess<SfLandscapings, &SfDesign::landscapings>::Get;
inline constexpr auto vSfDesignSetLandscapings = &sfdesign::SlotAccess<SfLandscapings, &SfDesign::landscapings>::Set;
inline constexpr auto pSfDesignGetPavement = &sfdesign::SlotAccess<SfPavement, &SfDesign::pavement>::Get;
inline constexpr auto vSfDesignSetPavement = &sfdesign::SlotAccess<SfPavement, &SfDesign::pavement>::Set;
inline constexpr auto pSfDesignGetExcavSlopes = &sfdesign::SlotAccess<SfExcavSlopes, &SfDesign::excavSlopes>::Get;
inline constexpr auto vSfDesignSetExcavSlopes = &sfdesign::SlotAccess<SfExcavSlopes, &SfDesign::excavSlopes>::Set;
inline constexpr auto pSfDesignGetDeepRockBlasts = &sfdesign::SlotAccess<SfDeepRockBlasts, &SfDesign::deepRockBlasts>::Get;
inline constexpr auto vSfDesignSetDeepRockBlasts = &sfdesign::SlotAccess<SfDeepRockBlasts, &SfDesign::deepRockBlasts>::Set;
inline constexpr auto pSfDesignGetFillDitches = &sfdesign::SlotAccess<SfFillDitches, &SfDesign::fillDitches>::Get;
inline constexpr auto vSfDesignSetFillDitches = &sfdesign::SlotAccess<SfFillDitches, &SfDesign::fillDitches>::Set;
inline constexpr auto pSfDesignGetTopsoilRemovals = &sfdesign::SlotAccess<SfTopsoilRemovals, &SfDesign::topsoilRemovals>::Get;
inline constexpr auto vSfDesignSetTopsoilRemovals = &sfdesign::SlotAccess<SfTopsoilRemovals, &SfDesign::topsoilRemovals>::Set;
inline constexpr auto pSfDesignGetUnsuitableSoils = &sfdesign::SlotAccess<SfUnsuitableSoils, &SfDesign::unsuitableSoils>::Get;
inline constexpr auto vSfDesignSetUnsuitableSoils = &sfdesign::SlotAccess<SfUnsuitableSoils, &SfDesign::unsuitableSoils>::Set;
inline constexpr auto pSfDesignGetSoilCutPlasters = &sfdesign::SlotAccess<SfSoilCutPlasters, &SfDesign::soilCutPlasters>::Get;
inline constexpr auto vSfDesignSetSoilCutPlasters = &sfdesign::SlotAccess<SfSoilCutPlasters, &SfDesign::soilCutPlasters>::Set;
inline constexpr auto pSfDesignGetErosion = &sfdesign::SlotAccess<SfErosion, &SfDesign::erosion>::Get;
inline constexpr auto pSfDesignGetSpecialGradings = &sfdesign::SlotAccess<SfSpecialGradings, &SfDesign::specialGradings>::Get;
inline constexpr auto vSfDesignSetSpecialGradings = &sfdesign::SlotAccess<SfSpecialGradings, &SfDesign::specialGradings>::Set;
inline constexpr auto pSfDesignGetKorvaGradings = &sfdesign::SlotAccess<SfKorvaGradings, &SfDesign::korvaGradings>::Get;
inline constexpr auto vSfDesignSetKorvaGradings = &sfdesign::SlotAccess<SfKorvaGradings, &SfDesign::korvaGradings>::Set;
inline constexpr auto pSfDesignGetClosedDitches = &sfdesign::SlotAccess<SfClosedDitches, &SfDesign::closedDitches>::Get;
inline constexpr auto vSfDesignSetClosedDitches = &sfdesign::SlotAccess<SfClosedDitches, &SfDesign::closedDitches>::Set;
inline constexpr auto pSfDesignGetStringLines = &sfdesign::SlotAccess<SfStringLinesLayers, &SfDesign::stringLines>::Get;
inline constexpr auto vSfDesignSetStringLines = &sfdesign::SlotAccess<SfStringLinesLayers, &SfDesign::stringLines>::Set;
// Stores e as the erosion object and returns it (null for a null root; the previous object is not freed).
SfErosion* pSfDesignSetErosion(SfDesign* d, SfErosion* e);

// Edit-copy operations of the range-table families.
using SfDesignRockBenchesFamily = sfdesign::Family<SfRockBenches, &SfDesign::rockBenches, &SfDesign::rockBenchesEdit>;
inline constexpr auto pSfDesignEditRockBenches = &SfDesignRockBenchesFamily::Edit;
inline constexpr auto vSfDesignCommitRockBenches = &SfDesignRockBenchesFamily::Commit;
inline constexpr auto vSfDesignDiscardRockBenches = &SfDesignRockBenchesFamily::Discard;

using SfDesignMinDitchDepthsFamily =
    sfdesign::Family<SfMinDitchDepths, &SfDesign::minDitchDepths, &SfDesign::minDitchDepthsEdit>;
inline constexpr auto pSfDesignEditMinDitchDepths = &SfDesignMinDitchDepthsFamily::Edit;
inline constexpr auto vSfDesignCommitMinDitchDepths = &SfDesignMinDitchDepthsFamily::Commit;
inline constexpr auto vSfDesignDiscardMinDitchDepths = &SfDesignMinDitchDepthsFamily::Discard;

using SfDesignExcavSlopesFamily = sfdesign::Family<SfExcavSlopes, &SfDesign::excavSlopes, &SfDesign::excavSlopesEdit>;
inline constexpr auto pSfDesignEditExcavSlopes = &SfDesignExcavSlopesFamily::Edit;
inline constexpr auto vSfDesignCommitExcavSlopes = &SfDesignExcavSlopesFamily::Commit;
inline constexpr auto vSfDesignDiscardExcavSlopes = &SfDesignExcavSlopesFamily::Discard;

using SfDesignDeepRockBlastsFamily =
    sfdesign::Family<SfDeepRockBlasts, &SfDesign::deepRockBlasts, &SfDesign::deepRockBlastsEdit>;
inline constexpr auto pSfDesignEditDeepRockBlasts = &SfDesignDeepRockBlastsFamily::Edit;
inline constexpr auto pSfDesignGetDeepRockBlastsEdit = &SfDesignDeepRockBlastsFamily::GetEdit;
inline constexpr auto vSfDesignCommitDeepRockBlasts = &SfDesignDeepRockBlastsFamily::Commit;
inline constexpr auto vSfDesignDiscardDeepRockBlasts = &SfDesignDeepRockBlastsFamily::Discard;

using SfDesignFillDitchesFamily = sfdesign::Family<SfFillDitches, &SfDesign::fillDitches, &SfDesign::fillDitchesEdit>;
inline constexpr auto pSfDesignEditFillDitches = &SfDesignFillDitchesFamily::Edit;
inline constexpr auto vSfDesignCommitFillDitches = &SfDesignFillDitchesFamily::Commit;
inline constexpr auto vSfDesignDiscardFillDitches = &SfDesignFillDitchesFamily::Discard;

using SfDesignTopsoilRemovalsFamily =
    sfdesign::Family<SfTopsoilRemovals, &SfDesign::topsoilRemovals, &SfDesign::topsoilRemovalsEdit>;
inline constexpr auto pSfDesignEditTopsoilRemovals = &SfDesignTopsoilRemovalsFamily::Edit;
inline constexpr auto vSfDesignCommitTopsoilRemovals = &SfDesignTopsoilRemovalsFamily::Commit;
inline constexpr auto vSfDesignDiscardTopsoilRemovals = &SfDesignTopsoilRemovalsFamily::Discard;

using SfDesignUnsuitableSoilsFamily =
    sfdesign::Family<SfUnsuitableSoils, &SfDesign::unsuitableSoils, &SfDesign::unsuitableSoilsEdit>;
inline constexpr auto pSfDesignEditUnsuitableSoils = &SfDesignUnsuitableSoilsFamily::Edit;
inline constexpr auto vSfDesignCommitUnsuitableSoils = &SfDesignUnsuitableSoilsFamily::Commit;
inline constexpr auto vSfDesignDiscardUnsuitableSoils = &SfDesignUnsuitableSoilsFamily::Discard;

using SfDesignSoilCutPlastersFamily =
    sfdesign::Family<SfSoilCutPlasters, &SfDesign::soilCutPlasters, &SfDesign::soilCutPlastersEdit>;
inline constexpr auto pSfDesignEditSoilCutPlasters = &SfDesignSoilCutPlastersFamily::Edit;
inline constexpr auto vSfDesignCommitSoilCutPlasters = &SfDesignSoilCutPlastersFamily::Commit;
inline constexpr auto vSfDesignDiscardSoilCutPlasters = &SfDesignSoilCutPlastersFamily::Discard;
