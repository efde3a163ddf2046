// Section mass quantities: the mass entries of one cross or long section computed from the mass-type
// list of its section set.
//
// An entry holds the quantity of one mass type in the section (value 1: an area, width, length or
// height) and the offset it is measured at (value 2: the area's centroid x or the measure-weighted mean
// offset of the measured line's parts), and optionally the geometry it was computed from (geometry 1
// the area polygon with the minimum thickness or the measured line, geometry 2 the area polygon
// without it when that differs). An area counts its outer parts positive and its holes negative,
// whatever direction a ring happens to run. A mass type applies at the chainages of its ranges (every
// chainage without ranges); over long sections every mass type applies. GENERATELAYER adds the geometry
// to the section as the generated line of kind 8 with the mass type's id as number.
//
// Locked sections (FLAGS bit 8) are never changed. Every temporary polygon and line is freed on every
// way out; geometry kept in an entry belongs to the entry.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionSet;
struct SfSectionMass;
struct SfMassType;
struct SfMassTypeList;
struct DblRange;
class SfChainRange;

// Whether the mass type applies at the chainage: everywhere without ranges; else the first range that
// the chainage meets decides (an excluded end at the chainage puts it outside), none: false.
bool boSfPlanMassTypeInRanges(const SfMassType* massType, double chainage);

// Computes the entry of mass id massId (the mass type's id) in the section; entry is the section's
// entry of that id or null. With keep set the geometry is stored in the entry.
void vSfPlanSectMassCompute(SfDb* db, int massId, SfSection* section, const SfMassTypeList* list,
                            const SfMassType* massType, SfSectionMass* entry, int keep);
// Deletes every entry of the section and computes one per mass type of the list (COMPOSEDTYPE 0, then
// 1, then 2), sorted by id; marks the database changed when an entry was deleted. Nothing for a locked
// section.
void vSfPlanSectMassesRecompute(SfDb* db, void* unused, SfSection* section, const SfMassTypeList* list);
// Every section of the set, or those whose chainage lies in the closed range, recomputed against the
// list given or the database's cross- or long-section mass types by the set's mode.
void vSfPlanSectsMassesRecompute(SfDb* db, SfSectionSet* set, const DblRange* range, const SfMassTypeList* list);

// Adds the host line or polygon as the generated line of the mass type (a copy; parts of a polygon
// closed), naming the layer after the mass type when the layer names hold no record of it.
void vSfPlanSectMassLayerLine(SfDb* db, SfSection* section, const SfMassType* massType, const GrLine* geometry);

// The geometry of the entry: for a locked section a copy of its geometry 2, else of its geometry 1;
// otherwise computed afresh (SfPlanMassGeometry). The caller deletes it; null when none.
GrLine* SfPlanMassGeometryLine(const SfDb* db, const SfSection* section, const SfSectionMass* entry,
                               const SfMassTypeList* list, const SfMassType* massType);
// The variant-0 area polygon of an area mass type, the measured line of a line mass type, of the
// effective record.
GrLine* SfPlanMassGeometry(const SfDb* db, const SfSection* section, const SfMassTypeList* list,
                           const SfMassType* massType);
// Adds the x range of every part of the entry's geometry to the chainage ranges (long sections, whose
// x is the chainage).
void vSfPlanMassPartRanges(SfChainRange* ranges, const SfDb* db, const SfMassTypeList* list,
                           const SfMassType* massType, const SfSection* section, const SfSectionMass* entry);

// Deletes every entry; changed (may be null) tells whether there was one.
void vSfPlanSectMassesDelete(SfSection* section, bool* changed);
// Deletes the geometry of every entry.
void vSfPlanSectMassesDropGeometry(SfSection* section);
