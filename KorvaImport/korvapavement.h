// The pavement readers of the KORVA import: the model's pavement design ("Overbygning") into the
// PAVEMENT table of the new design-data root, and its detailed pavement ("Avansert overbygning") into
// the KORVASPECIALGRADINGS table.
//
// PAVEMENT: the soil sections, then the rock sections, in model order, each naming its template by
// id; one package per template in ascending id (name with control characters blanked, under-median
// flags, per-side edge settings, surfaces with their layer thicknesses, surface edges, gradually
// changing layers); and the sub-grade appearings along the reference alignment, from the start of the
// centre line (0 without one). A layer whose type has no pavement slot is left out; a surface whose
// number gives no valid part code gets no thicknesses. Empty inner surfaces are dropped at the end.
//
// Rehabilitation: a template whose existing road edge on either side names a reference alignment or
// has a slope other than 0 sets the caller's flag; the flag is never cleared here. A template without
// inner slopes, rehabilitation details or road edges keeps the package's defaults for what is missing.
//
// KORVASPECIALGRADINGS: one record per model layer of a road layer type, sorted by layer number, with a
// surface per model surface and a section per model section. The model's 999999 marks an unset value
// (-99999 here); a section at chainage 999999 is left out, one that ends at or below -99998 (after the
// model's shift of 2 for low chainages, and 999998 which counts as such) is a break. A layer type
// without a road layer code (29, and any type the conversion does not know) adds nothing.
#pragma once

#include <cstdio>

struct SfDb;
struct SfDesign;
struct SfPavement;
namespace KvDesignModel {
class CInData;
class CIPavementTemplateRehabDetails;
}  // namespace KvDesignModel

// Replaces the PAVEMENT table of the root by the model's pavement design; SUPERSTRUCTUREMODE 0.
// rehab may be null. Returns 0.
int vKorvaReadPavementSections(const KvDesignModel::CInData* in, FILE* log, SfDb* db, SfDesign* design, int* rehab);
// Adds a package per template of the model to the table.
void vKorvaReadPavementTemplate(const KvDesignModel::CInData* in, SfPavement* t, int* rehab);
// Sets *rehab to 1 when either existing road edge of the details is in use.
void vKorvaReadRehabDetails(const KvDesignModel::CIPavementTemplateRehabDetails* details, int* rehab);
// Replaces the table's appearings by the model's sub-grades.
void vKorvaReadSubGrades(const KvDesignModel::CInData* in, SfDb* db, SfPavement* t);

// Replaces the KORVASPECIALGRADINGS table of the road database's design-data root by the model's
// detailed pavement; names the layers it fills in the road database's layer names.
void vKorvaReadDetailedPavement(const KvDesignModel::CInData* in, FILE* log, SfDb* db);
