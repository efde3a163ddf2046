// The cross-section construction driver: the computed profile lines of one cross section built from the
// road database's design data by running the construction stages in one fixed order, each group of
// stages switched on by a bit of a flag word, and the entry points around it (one section after its
// road calculation, all sections or a chainage range with temporary design data, a rebuild, the
// surfaces-only pass and one surface line of a surface group).
//
// Every stage is reached through the stage table (calc/stages.h), so the order below is written once.
// The stages meet only through the section: each writes lines of the theoretical kind (CALCTHEO) and
// reads those of earlier stages.
//
// Per section the driver owns the region polygons (built once for the section, may be null), a kept
// copy of line (CALCTHEO, 0) and the design tables' section skew; on every way out, a stage throwing
// included, the skew is cleared and the polygons are deleted. A run over the sections that attaches
// temporary design data puts the previous design root back on every way out, except that a root
// generated from the coded parameters stays when there was none before. One build runs at a time:
// the section skew is process-wide.
#pragma once

#include "foundation/interpolate.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfAlignLineSet;
struct SfChainTypeRegistry;
struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSurfGroup;

// Stage flags.
inline constexpr int kSfCalcStageSurfaces = 0x1;       // surfaces 0, 40, 3, 4; junction, 45-47, closed ditches
inline constexpr int kSfCalcStagePavement = 0x2;       // pavement (with 0x8 the special gradings before it)
inline constexpr int kSfCalcStageSideProfiles = 0x4;   // plasters, erosion, side slopes, landscaping, topsoil, excavation
inline constexpr int kSfCalcStageGradings = 0x8;       // special gradings and the second pavement stage
inline constexpr int kSfCalcStageExtraSurfaces = 0x10; // surfaces numbered 100 and above, tunnels without standard surfaces
inline constexpr int kSfCalcStageTunnel = 0x20;        // tunnel profiles and clipping to the tunnel
inline constexpr int kSfCalcStageMassLayers = 0x40;    // composed mass-layer lines

// Builds the section by the flags; 1 when built, 0 when skipped (null db or section, or a locked
// section: FLAGS bit 8), nothing changed then. heightMissing (may be null) becomes 1 when the flags ask
// for surfaces, side profiles, extra surfaces or tunnels and the section lies in an elevation-difference
// interval without a height, else 0. The section's TUNNELROTATION is set and the database marked changed.
int iSfCalcSectionStages(SfDb* db, SfSection* section, int flags, int leftOption, int rightOption, int* heightMissing);
// The road calculation for this one section, then the stages; the stages' result. The design data's
// calculated surface list is freed afterwards.
int iSfCalcSection(SfDb* db, SfSection* section, int flags, int leftOption, int rightOption, int* heightMissing,
                   const SfChainTypeRegistry* registry);
// The surfaces of one surface id alone, clipped at the side boundaries without design data or with
// BUILDSETTINGS bit 0x800000; 1 when done, 0 when skipped as above.
int iSfCalcSectionSurfaces(SfDb* db, SfSection* section, SfLayerId surfaceId);
// Every unlocked section, or those whose chainage lies in the closed range, built with flags 0x6f (0x7f
// when the road uses surfaces beyond layer 0), then clipped at the corners of the centre line and at the
// limitation lines of alignLines. In CALCMODE 1 the design data are generated from the coded road
// parameters first; with BUILDMODE 1 the sections are built on a copy of the design data. 1 when run; 0
// when db is null, has no cross sections, or (outside CALCMODE 1) has no design data.
int iSfCalcSections(SfDb* db, const DblRange* range, SfAlignLineSet* alignLines, SfLayerId surfaceId,
                    const SfChainTypeRegistry* registry);
// Removes the computed theoretical lines (kind 1, numbers below 100) of the unlocked sections in the
// range and builds them again (surface id (1, 0)); the result of iSfCalcSections. Nothing is removed
// and 0 is returned when the run could not build: no cross sections, or, outside CALCMODE 1, no design
// data, where a design root whose tables hold no entry (as a road file loads without design tables)
// counts as none.
int iSfCalcSectionsRebuild(SfDb* db, const DblRange* range, SfAlignLineSet* alignLines,
                           const SfChainTypeRegistry* registry);
// One surface line of the group built into line as a top surface (number-0 surface, final switch 1, side
// options 0), with the topsoil removal and unsuitable soil at the chainage when active and present in
// the region polygons.
void vSfXsBuildGroupSurfaceLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfSectionLine* line,
                                const SfSurfGroup* group);
// The surfaces (kind, 45), (kind, 46) and (kind, 47) in that order; 0 without section or design data.
int iSfXsBuildSurfaceTypes45to47(SfDb* db, SfSection* section, const GrPolygonSet* regions, int kind,
                                 int leftOption, int rightOption);
// Clips the surface line at the side boundaries of both sides and records each as the side's clip
// distance (a positive distance from the centre); nothing without the line.
void vSfXsBuildClipSurfaceAtSideBoundaries(SfDb* db, SfSection* section, SfLayerId surfaceId);
