// Pavement layer lines of a cross section (lines 50, 51, 52, 60, 61, 62, 70, 71, 72, 73 of the
// theoretical kind, the layers from the top down, package slots 0 to 9), built below line 0, the top
// surface, by one outward walk per side over line 0's points.
//
// - Superstructure mode 1 (vSfXsBuildPavementLayerLine): every line-0 point is copied down by the
//   depth the package of its own subgrade (soil or rock, by the region polygons) gives for the layer at
//   its code; where the layer stops it is closed by a slope, where the subgrade changes it steps at the
//   rock boundary (region polygon 6), and at the end the layer points carry line 0's codes.
// - Every other mode (vSfXsBuildLayerByThickness): every line-0 point is copied down by the cumulative
//   thickness of the working package down to the layer; the thickness markers decide the special
//   cases: 999999 leaves the point out, -999999 lays the layer on the surface, 1000001 continues the
//   layer's own slope until it meets line 0. Where a side starts with points without a package
//   surface (the centre, a median), the outermost of them gets a layer point at the depth of the
//   first point that has one, so that the layer keeps its thickness under a crown; where the two
//   sides' depths at the centre differ, the layer steps there.
//
// A layer line is built only when the section has none of that identifier; lines left with fewer
// than two points are removed. Gap points (height -99999) separate the runs of a layer line. Nothing is
// reported: missing input builds nothing.
#pragma once

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfPavement;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;

// ---- superstructure mode 1 ----

// Builds the layer line of the layer number from line 0 by the soil and rock packages of the PAVEMENT
// sections at the chainage.
void vSfXsBuildPavementLayerLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber);
// The layers are laid from line 0 as the pavement stage sees it; the line 0 that comes back after that
// stage can fall more steeply beyond the shoulder (a deepened ditch), and a layer's end laid on the stone
// slope would then stand above it, or line 0 carried down a step of the ground beside the shoulder can
// dip under the layer's last segment. Moves such an end back along the layer's last segment onto line 0,
// where that segment first rises above it.
void vSfXsEndLayersOnLine0(const SfDb* db, SfSection* section);
// Design data, a PAVEMENT table, line 0 and a soil or rock package at the chainage, and a point of
// line 0 that gets a thickness of the layer.
bool boSfXsLayerBuildable(const SfDb* db, const SfSection* section, const GrPolygonSet* regions, int layerNumber);
// Inserts a gap point between neighbouring points whose codes change from left to right next to a
// code of major part 0 (offset 0 when the pair straddles the centre, else 0.001 inside the second).
void vSfXsSplitAtCentre(SfSectionLine* line);
// Ties the innermost layer point of each side to line 0 by the slope construction from line 0's
// second point; the flags (may be null) tell which sides moved.
void vSfXsTieInnerEnds(SfSectionLine* line, const SfSectionLine* line0, SfDb* db, SfSection* section,
                       const GrPolygonSet* regions, int* leftMoved, int* rightMoved);
// Gives the line the codes of line 0's points of major part below 4: a point at the same offset takes
// the code (of several there, a step, the innermost of the code's side, and each one outward of it the
// code one minor step further out, alike on both sides), else a point with the code is inserted where
// the line has a height. Where line 0 itself steps (a curb), only the step's innermost point of its
// side gives its code.
void vSfXsTakeRoadCodes(SfSectionLine* line, const SfSectionLine* line0);

// ---- by thickness ----

// Builds the layer line from the working package (soil and rock packages for the subgrade steps of
// BUILDSETTINGS bit 0x20000).
void vSfXsBuildLayerByThickness(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber,
                                const SfPavement* pavement, const SfPavementPackage* working,
                                const SfPavementPackage* soil, const SfPavementPackage* rock);
// One side of it, appended to the layer line.
void vSfXsBuildLayerSideByThickness(const SfDesign* design, SfSection* section, SfSectionLine* layer,
                                    const GrPolygonSet* regions, SfLayerId id, int side, const SfPavement* pavement,
                                    const SfPavementPackage* package, const SfPavementPackage* soil,
                                    const SfPavementPackage* rock, const SfSectionLine* line0);
// The layer's thickness (cumulative: down to its bottom) at the centre of a side (surface 1.01 with the
// side's sign, else the code of the side's innermost line-0 point, or of its outer neighbour when that
// point has code 0). Cumulative gives -99999 when the plain thickness there is 0. missing (may be
// null) is 1 when no surface was found.
double dSfXsCentreThickness(const SfPavementPackage* package, int layerNumber, int side, bool cumulative, int* missing,
                            const SfSectionLine* line0);
// The side's value when found and real, else the other side's, else 0.0.
double dSfXsCentreThicknessEither(const SfPavementPackage* package, int layerNumber, int side, bool cumulative,
                                  int* missing, const SfSectionLine* line0);
// The total thickness of the surface for the code, a slot of 0 taking the next surface inward.
double dSfXsTotalThicknessInward(const SfPavementPackage* package, SfCode code, const SfSectionLine* line);
// A point of the line of major part below 4 finds a surface with a real, nonzero thickness of the layer.
bool boSfXsLayerHasThickness(const SfPavementPackage* package, int layerNumber, const SfSectionLine* line);
