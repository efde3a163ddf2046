// Closed ditches (CLOSEDDITCHES): per road layer, cross-section shapes along the road given as point
// lists of distance and elevation, interpolated between chainages.
//
// The table holds one ditch per layer in ascending layer number (design/layerlist.h). A ditch holds a
// run table (design/runtable.h) of sections, each with an elevation mode and its points in
// cross-section order; a section with an undefined chainage is a break. The points of the n-th
// position of two consecutive sections of a run are interpolated between them.
//
// Ownership: the table owns its ditches, a ditch its sections, a section its points; the lists have
// no pool. Copies are deep; a copy onto itself leaves the target as it is.
// Null handling: readers given a null table, ditch, section or point give null, 0, -1 or -99999;
// mutators do nothing.
#pragma once

#include <cstdint>

#include "design/design.h"
#include "design/layerlist.h"
#include "design/runlookup.h"
#include "design/runtable.h"

struct SfClosedDitchPt {
  DLinkNode link;    // neighbours in cross-section order
  double distance;   // distance
  double elevation;  // elevation
};

struct SfClosedDitchSect {
  DLinkNode link;    // neighbours along the road
  double chainage;   // chainage; undefined marks a break
  int32_t elevMode;  // elevation mode
  DLinkList points;  // SfClosedDitchPt in cross-section order, owned
};

struct SfClosedDitch {
  SLinkNode link;     // next ditch
  SfLayerId layerId;  // road layer
  DLinkList sects;    // SfClosedDitchSect, a run table, owned
};

struct SfClosedDitches : SLinkList {};  // SfClosedDitch records in ascending layer number

// A new section starts with an empty point list.
template <>
struct sftable::RecordDefaults<SfClosedDitchSect> {
  static void Apply(SfClosedDitchSect* c) { vDLinkInit(&c->points, sizeof(SfClosedDitchPt), nullptr); }
};

SfClosedDitches* SfClosedDitchesCreate();
void vSfClosedDitchesDelete(SfClosedDitches** t);
void vSfClosedDitchesClear(SfClosedDitches* t);
void vSfClosedDitchesCopy(SfClosedDitches* dst, const SfClosedDitches* src);
// Ditches by layer number (stable), then the sections of each ditch with the run-table sort.
void vSfClosedDitchesSort(SfClosedDitches* t);

// Ditches.
using SfClosedDitchLayers = sflayer::LayerList<SfClosedDitch, &SfClosedDitch::layerId>;
inline constexpr auto pSfClosedDitchFirst = &SfClosedDitchLayers::First;
inline constexpr auto pSfClosedDitchNext = &SfClosedDitchLayers::Next;
SfClosedDitch* pSfClosedDitchNewBefore(SfClosedDitches* t, SfClosedDitch* before);  // empty section list
// A ditch of the layer in front of the first ditch with a strictly greater layer number.
SfClosedDitch* pSfClosedDitchAdd(SfClosedDitches* t, SfLayerId id);
inline constexpr auto pSfClosedDitchFind = &SfClosedDitchLayers::Find;
// The ditch the cross-section construction draws for the layer id: the ditch of the id itself, else,
// for an id of kind 3, the ditch of kind 1 with the same number. A road imported from KORVA builds its
// lines in kind 3 while the import keys its ditches in kind 1, as it keys its surface groups.
SfClosedDitch* pSfClosedDitchFindForBuild(const SfClosedDitches* t, SfLayerId id);
void vSfClosedDitchesRemove(SfClosedDitches* t, SfClosedDitch* ditch);
// dst's sections replaced by copies of src's, then the layer id.
void vSfClosedDitchCopy(SfClosedDitch* dst, const SfClosedDitch* src);
inline constexpr auto iSfClosedDitchesIndexOf = &SfClosedDitchLayers::IndexOf;
inline constexpr auto iSfClosedDitchCompare = &SfClosedDitchLayers::Compare;
inline constexpr auto lSfClosedDitchGetLayerId = &sftable::Get<&SfClosedDitch::layerId>;
inline constexpr auto vSfClosedDitchSetLayerId = &sftable::Set<&SfClosedDitch::layerId>;
void vSfClosedDitchClearSects(SfClosedDitch* ditch);

// Sections.
using SfClosedDitchSectRun = sfrun::RunList<SfClosedDitchSect, &SfClosedDitchSect::chainage>;
using SfClosedDitchSectFind = sfrun::RunLookup<SfClosedDitchSect, &SfClosedDitchSect::chainage>;
SfClosedDitchSect* pSfClosedDitchFirstSect(const SfClosedDitch* ditch);
SfClosedDitchSect* pSfClosedDitchLastSect(const SfClosedDitch* ditch);
inline constexpr auto pSfClosedDitchSectNext = &SfClosedDitchSectRun::Next;
inline constexpr auto pSfClosedDitchSectPrev = &SfClosedDitchSectRun::Prev;
SfClosedDitchSect* pSfClosedDitchNewSect(SfClosedDitch* ditch, SfClosedDitchSect* before);  // empty point list
// A section at x behind every section whose chainage is not greater.
SfClosedDitchSect* pSfClosedDitchInsertSect(SfClosedDitch* ditch, double x);
void vSfClosedDitchRemoveSect(SfClosedDitch* ditch, SfClosedDitchSect* c);
void vSfClosedDitchSectCopy(SfClosedDitchSect* dst, const SfClosedDitchSect* src);  // points, chainage, mode
void vSfClosedDitchSortSects(SfClosedDitch* ditch);
SfClosedDitchSect* pSfClosedDitchFindSect(const SfClosedDitch* ditch, double x);    // chainage equal
SfClosedDitchSect* pSfClosedDitchFindSectAt(const SfClosedDitch* ditch, double x);  // interval lookup
int iSfClosedDitchSectCount(const SfClosedDitch* ditch);
int iSfClosedDitchSectIndexOf(const SfClosedDitch* ditch, const SfClosedDitchSect* c);
int boSfClosedDitchSectIsBreak(const SfClosedDitchSect* c);
inline constexpr auto dSfClosedDitchSectGetChainage = &sftable::Get<&SfClosedDitchSect::chainage>;
inline constexpr auto vSfClosedDitchSectSetChainage = &sftable::Set<&SfClosedDitchSect::chainage>;
inline constexpr auto iSfClosedDitchSectGetElevMode = &sftable::Get<&SfClosedDitchSect::elevMode>;
inline constexpr auto vSfClosedDitchSectSetElevMode = &sftable::Set<&SfClosedDitchSect::elevMode>;
// Sets the elevation mode of every section of c's run.
void vSfClosedDitchSectSetRunElevMode(SfClosedDitchSect* c, int mode);

// Points.
SfClosedDitchPt* pSfClosedDitchSectFirstPt(const SfClosedDitchSect* c);
SfClosedDitchPt* pSfClosedDitchSectLastPt(const SfClosedDitchSect* c);
SfClosedDitchPt* pSfClosedDitchPtNext(const SfClosedDitchPt* p);
SfClosedDitchPt* pSfClosedDitchPtPrev(const SfClosedDitchPt* p);
SfClosedDitchPt* pSfClosedDitchSectAppendPt(SfClosedDitchSect* c);  // zeroed, at the end
void vSfClosedDitchSectRemovePt(SfClosedDitchSect* c, SfClosedDitchPt* p);
SfClosedDitchPt* pSfClosedDitchSectNthPt(const SfClosedDitchSect* c, int n);  // 0-based
int iSfClosedDitchSectGetPtIndex(const SfClosedDitchSect* c, const SfClosedDitchPt* p);
void vSfClosedDitchPtCopy(SfClosedDitchPt* dst, const SfClosedDitchPt* src);
inline constexpr auto dSfClosedDitchPtGetDistance = &sftable::Get<&SfClosedDitchPt::distance>;
inline constexpr auto vSfClosedDitchPtSetDistance = &sftable::Set<&SfClosedDitchPt::distance>;
inline constexpr auto dSfClosedDitchPtGetElevation = &sftable::Get<&SfClosedDitchPt::elevation>;
inline constexpr auto vSfClosedDitchPtSetElevation = &sftable::Set<&SfClosedDitchPt::elevation>;

// The n-th point (0-based) at chainage x, interpolated between the two sections of a run that bound x
// (the closing section's values when their chainages are equal). Both outputs start at -99999; 0 when
// x lies in no interval, a section lacks the point, or a result is undefined (the outputs then keep
// what was computed). Outputs may be null.
int boSfClosedDitchGetPtAt(const SfClosedDitch* ditch, double x, int n, double* distance, double* elevation);

// ---- the root's family ----------------------------------------------------------------------------

namespace sfdesign {
template <>
struct TableOps<SfClosedDitches> {
  static SfClosedDitches* Create() { return SfClosedDitchesCreate(); }
  static void Delete(SfClosedDitches** t) { vSfClosedDitchesDelete(t); }
  static void Copy(SfClosedDitches* dst, const SfClosedDitches* src) { vSfClosedDitchesCopy(dst, src); }
  static bool HasData(const SfClosedDitches* t) { return t && t->first; }
};
}  // namespace sfdesign

using SfDesignClosedDitchesFamily =
    sfdesign::Family<SfClosedDitches, &SfDesign::closedDitches, &SfDesign::closedDitchesEdit>;
inline constexpr auto pSfDesignEditClosedDitches = &SfDesignClosedDitchesFamily::Edit;
inline constexpr auto vSfDesignCommitClosedDitches = &SfDesignClosedDitchesFamily::Commit;
inline constexpr auto vSfDesignDiscardClosedDitches = &SfDesignClosedDitchesFamily::Discard;
