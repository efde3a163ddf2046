// The pavement stage of a cross section: the pavement layer lines 50 to 73 below line 0 and the
// surface-edge line 5. Superstructure mode 1 builds each layer bottom-up from line 0 by package depths;
// every other mode builds top-down by cumulative thickness from the working package, lets KORVA special
// gradings shape layers, and then runs the gradually changing layers, the surface-edge line and the
// clean-ups. Layers with a SURFGEN group are built by the surface-profile build instead.
//
// Invariants: the stage keeps nothing between sections. The soil, rock and working packages are the
// stage's own standalone copies, freed on every way out; the temporary terrain edges are added to the
// working package only and removed before it is freed, so the PAVEMENT table is never changed. Later
// builders are reached through rows of the stage table.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfPavement;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;

// The stage; nothing without a section or design data.
void vSfXsBuildPavement(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption, int rightOption);
// Removes line 5 and every theoretical line numbered 50 to 73.
void vSfXsRemovePavementLines(SfDb* db, SfSection* section);
// The SURFGEN layers: the ten layer numbers in slot order (not 73 where the cut antifreeze replaces
// it), then line 5.
void vSfXsBuildPavementSurfaces(SfDb* db, const SfPavement* pavement, SfSection* section, const GrPolygonSet* regions,
                                int leftOption, int rightOption);
// One layer from its SURFGEN group, when the design data hold one.
void vSfXsBuildLayerSurface(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber, int leftOption,
                            int rightOption);
// Per side with USESURFACEEDGE: a temporary surface edge (CODE 1 left, 2 right) at the pavement edge
// point's code, sloped by OUTEREDGETOTERRAINSLOPE, when the package has no edge there and no edge of
// that side at its end; the codes added (-99999 when none) go back to vSfXsRemoveAddedEdges.
void vSfXsAddTerrainEdges(SfPavementPackage* package, const SfSectionLine* line0, int* leftCode, int* rightCode);
void vSfXsRemoveAddedEdges(SfPavementPackage* package, int leftCode, int rightCode);
// Layer lines from lowest - 1 down to 70 cut where they lie below the lowest layer's line.
void vSfXsCutLayersBelowLowest(SfSection* section, int kind, int lowest, const SfSectionLine* line0);
// Layer lines from 50 up to the lowest clipped at their outermost crossing with the lowest line.
void vSfXsClipUpperLayersToLowest(SfDb* db, SfSection* section, int lowest);
// Where a layer line (a grading of it, or its thickness from line 0) rises above the bottom of a layer
// over it (each of the section's layer lines up from it, 50 to 73, taken as already kept, the next one
// up first), the lower layer gives way: over the stretch where it rises above that line it is capped by
// it, so that it wedges out to nothing there, and the layers over it keep their thicknesses; elsewhere
// it keeps its own points. So a layer running on beyond the end of the one next over it (itself wedged
// out along the one over that) does not cross the bottoms of those higher up. A line nowhere above the
// one over it is left as it is, and so is one above it only at an end lying on line 0 (closed up to the
// surface, from where line 1 follows line 0). The lines as capped are then closed up line 0's walls
// (vSfXsCloseLayersUpWalls).
void vSfXsKeepLayersUnderUpper(SfSection* section, int kind, const SfSectionLine* line0);
// Where a layer line's end closes it straight up line 0's wall (its inward neighbour directly under it,
// the end on line 0) and the bottom of the layer over it passes that wall between the closure's foot
// and its top, the layer over it ends at the wall (whatever it has beyond goes) and closes up it to the
// same point of line 0; taken from the lowest layer up, each side alike.
void vSfXsCloseLayersUpWalls(SfSection* section, int kind, const SfSectionLine* line0);
