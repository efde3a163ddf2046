// Surface profiles: the road surfaces of a section built from the surface-generation groups.
//
// Each group of the design data's surface-generation list (SURFGEN) yields one section line with the
// group's layer id. The line starts at the group's start point, raised to the group's reference height
// at the section's chainage (the value of its reference-height list there when it has one, else its
// REFHEIGHT), and is then laid out side by side, surface by surface, by the surface profile builder
// (calc/surfbuilder.h). A line left with fewer than two points is removed from the section.
//
// A requested surface type is the number of the requested layer id; a number of 100 or more stands for
// every group numbered 100 or more. The ditch layers (theoretical kind 1 or 3, numbers 45 to 47) come
// from the calculated list that the pipe-trench builder writes, merged under the committed list when
// there is one. The merged list and every temporary line and polygon of a build are owned by the
// stage and freed on every way out, an exception included.
#pragma once

#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfLayerNameList;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurfGenList;
struct SfSurfGroup;
struct SfSurfStart;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;
struct SfVerLine;

// The group's reference height at the chainage: from its reference-height list when it has one (0.0
// when the list gives no height there), otherwise REFHEIGHT. 0.0 for a null group.
float fSfSurfGroupRefHeightAt(const SfSurfGroup* group, double chainage);

// The surface stage: builds the profile lines of the requested surface type (see above) and gives 1
// when the line of the last group handled was kept, else 0. 0 without design data, without a defined
// centre alignment height at the section's chainage, or without a list. leftOption and rightOption go
// to the builder for side 1 and side 2 (1 rejects every ditch, 2 accepts it); finalSwitch lets the fill
// removal insert its ground crossing into the line.
int iSfXsBuildSurfaces(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfLayerId layerId, int leftOption,
                       int rightOption, int finalSwitch);

// Builds one group's profile line into line (emptied first): the start point, both sides, the coded
// centre point (not on a ditch layer), the clip layers with their trims, the topsoil-removal trim and,
// with first set (a surface of number 0), the completion of the removal lines 3 and 4.
void vSfXsBuildSurfaceGroup(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int finalSwitch,
                            int leftOption, int rightOption, SfSectionLine* line, const SfSurfGroup* group,
                            const SfVerLine* verticalAlignment, const GrLine* centreLine,
                            const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                            const SfLayerNameList* layerNames);

// A new list with copies of the committed groups and of every calculated group whose layer id the
// committed list lacks; null when the design data hold neither list. The caller owns it.
SfSurfGenList* SfXsBuildMergedSurfGen(const SfDesign* design);

// Removes from the section the line of every group of the list whose number is the requested one (for
// a requested number of 100 or more: every group numbered 100 or more).
void vSfXsBuildRemoveSurfaceLines(const SfSurfGenList* list, SfSection* section, SfLayerId layerId);

// The start point of a group: offset 0 at the section's alignment height, then by STARTTYPE 0 the
// crossing with the group's own reference line (when it is not the alignment line), 1 a point of a
// theoretical section line (by STARTPCODE2; -99900 its first, 99900 its last point; code 0 when
// undefined), 2 the crossing with an alignment line of the road; STARTXOFFSET and STARTYOFFSET are
// added. mode 1 sets *outSlope to 0; mode 2 gives the outward slope of the start point's inner segment
// (negated on side 1). 1 when a point was found, else 0.
int iSfXsBuildSurfaceStart(SfDb* db, const SfSurfStart* start, SfSection* section, const SfSurfGroup* group,
                           double chainage, const GrLine* alignmentLine, double* outOffset, double* outHeight,
                           int mode, double* outSlope);

// The height correction of the start point for the reference surface REFSURF: minus the rise over the
// surfaces laid out from the group's inner surface (on REFSURF's side) before REFSURF is reached, in
// single precision. -99999.0 when a width or slope is undefined on the way or REFSURF is never reached.
float fSfXsBuildRefSurfRise(const SfDb* db, const SfSurfGroup* group, const SfSection* section,
                            const SfSectionPoint* point);

// Extends the side's outer point by 50.0 with the slope of the line's last segment on that side (code:
// the outer code one minor step outward) and clips the line at the clip line; when that clip fails the
// added point is deleted again.
void vSfXsBuildTrimToClipLine(SfSectionLine* line, const SfSectionLine* clipLine, int side);

// Inserts a centre point when the line has none at offset 0 and codes it from its left neighbour (one
// minor step toward the centre for a left code, away from it otherwise), or without one from its right
// neighbour (toward the centre for a right code). The inserted point, or null when none was needed.
SfSectionPoint* pSfXsBuildCodeCentrePt(SfSectionLine* line);
