// Surface jumps from the model's computed sections: after the road surface line (theoretical line 3,
// 0) of an imported section is built, each surface the section shows is compared with the width and
// slope that the road-surface group of the surface generation (layer 1, 0) gives it at the section's
// chainage. Where they differ the surface gets a jump point at that chainage carrying the section's
// values, so that the rebuilt road follows the model's sections; a surface that the previous section
// showed and this one lacks, though still described here, is closed by a jump point of width and slope
// 0.
//
// Surface line conventions (as the theoretical profile reader builds it): a point carries the code of
// the surface whose outer end it is. On the left (negative codes) the surface runs from the point to
// the next point, on the right from the previous point to the point; width is measured outward, slope
// is the rise outward per unit of width. Only points with a middle code part other than 0 name a
// surface; points outward of the section's side boundary are not compared.
//
// A jump point (jump flag 1) lies at its chainage behind the described point there, if any; widths
// below 0.001 add nothing. The width and slope the group gives come from the surface-generation
// computation (design/surfwidth.h), which the pass only calls; it threads one running slope per side
// through those calls, outward. The pass leaves the road database's CALCTHEO as it found it.
#pragma once

#include "roaddb/partcode.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurfGroup;

// Width differences above this, or end-height differences (width x slope) above kKorvaJumpHeightTol,
// make the section differ from the description.
inline constexpr double kKorvaJumpWidthTol = 0.002;
inline constexpr double kKorvaJumpHeightTol = 0.001;
// Surfaces narrower than this on the section are not compared.
inline constexpr double kKorvaJumpMinWidth = 0.001;

// The pass over one section: left side then right side, then the closing points of surfaces the
// previous section had. Nothing without a road database, group, section or surface line (3, 0).
void vKorvaAddSurfaceJumps(SfDb* db, SfSurfGroup* group, SfSection* section);

// One surface point of the line: the width and slope of its surface on the section, handed to
// vKorvaSetSurfaceEntry. A point without the neighbour that closes its surface gives width 0.
void vKorvaSurfaceEntryFromPoint(SfDb* db, SfSurfGroup* group, SfSection* section, SfSectionLine* line,
                                 SfSectionPoint* point, double* lastSlope);

// Compares one surface of the section (code, width, slope) with the group's description at the
// section's chainage and adds a jump point to the surface when they differ, or when the description
// gives no value there. Ditch and slope surfaces (major parts 4 to 8) are compared only where the
// description defines a width, and side slopes and ditch slopes (5 to 7) only where the section is at
// least as wide as described.
void vKorvaSetSurfaceEntry(SfDb* db, SfSurfGroup* group, SfSection* section, SfSectionLine* line, SfCode code,
                           double width, double slope, double* lastSlope);

// Closes with a point (chainage, 0, 0, jump 1) each road surface (major part below 4) that the same
// line of the previous section shows and this line lacks, where the group still describes it with a
// value at and beyond the section's chainage.
void vKorvaAddSurfaceGapEntries(SfDb* db, SfSection* section, SfSectionLine* line, SfSurfGroup* group);
