// Layer thicknesses asked of the PAVEMENT table by the cross-section construction: of a surface
// within its package, where a surface may take slot values from the next surface inward; at a
// chainage, from the soil or rock section that contains it or interpolated between two sections; the
// largest value of a layer; the under-median flag; and whether cut antifreeze applies at a section.
// The queries only read the table.
//
// Inward: towards the centre line on the side of a surface number (negative numbers are left, 0 and
// positive numbers right). Without a section line the inward surface is the neighbour in number order;
// with one it is the first surface that the line's points name when walking from the centre outward
// stops short of the number.
//
// Layer codes without a slot (2, 10 and unknown codes) give 0 as a layer value, a thickness down to
// the slot and a layer thickness at a chainage, -99999 as the largest layer thickness and 0 as the
// under-median flag.
//
// Every query takes null tables, packages, surfaces and section lines: a null section line means "no
// line"; a missing table, package or surface gives the values stated per query.
#pragma once

#include "design/pavement.h"
#include "vx2gr.h"

struct SfSectionLine;

// ---- within a package -----------------------------------------------------------------------------

// The surface inward of number on its side, or null.
SfPavementSurface* pSfPavementPackageSurfaceInward(const SfPavementPackage* p, SfCode number,
                                                   const SfSectionLine* sectionLine);
// The surface with that number, else the inward one, or null.
SfPavementSurface* pSfPavementPackageSurfaceFor(const SfPavementPackage* p, SfCode number,
                                                const SfSectionLine* sectionLine);
// The sum of s's real slot values, where a slot of 999999 takes the same slot of the next surface
// inward (repeatedly); 0 for a null surface.
double dSfPavementSurfaceGetTotalThickness(const SfPavementPackage* p, const SfPavementSurface* s,
                                           const SfSectionLine* sectionLine);
// The sum of slots 0 to index with inward inheritance; the marker -999999 or 1000001 when slot index,
// or a slot on the way, holds it. 0 for a negative index, an index without a slot or a null surface.
double dSfPavementSurfaceGetThicknessTo(const SfPavementPackage* p, const SfPavementSurface* s, int index,
                                        const SfSectionLine* sectionLine);
// The thickness down to the layer's slot of the surface for number, markers counting 0; 0 without a
// package or surface and for numbers of major code 4 or more.
double dSfPavementPackageLayerValue(const SfPavementPackage* p, int layerCode, SfCode number,
                                    const SfSectionLine* sectionLine);

// ---- at a chainage (kind 0 soil, any other rock) --------------------------------------------------

// The total thickness of the surface for number at x: from the section containing x, else linear
// between the end of the section before and the start of the section after x. 0 when there is no such
// section, a package is missing, or (between sections) both surfaces are missing.
double dSfPavementSurfThicknessAt(const SfPavement* t, double x, SfCode number, int kind,
                                  const SfSectionLine* sectionLine);
// One slot value of the surface for number at x, found as above. Between sections, when one of the two
// values is not a real value, the result is that value if both are equal (1e-5), else 0. outside (may
// be null) is 1 unless the value came from the section containing x or from two neighbouring
// sections, each with its package. The sixth argument is not used.
double dSfPavementLayerThicknessAt(const SfPavement* t, double x, int layerCode, SfCode number, int kind,
                                   int ignored, int* outside, const SfSectionLine* sectionLine);
// The largest real value in the layer's slot over all surfaces of the packages of the sections
// containing x; kinds -1 looks at soil and rock, 0 at soil only, any other value at rock only. -99999
// when there is none.
double dSfPavementMaxLayerThicknessAt(const SfPavement* t, double x, int layerCode, int kinds);
// The UNDERMEDIAN flag of the layer in the package of the section containing x, else of the first
// section starting at or after x; 0 when there is none or it has no package.
int boSfPavementUnderMedianAt(const SfPavement* t, double x, int layerCode, int kind);

// ---- cut antifreeze -------------------------------------------------------------------------------

// Whether cut antifreeze applies at a cross section, given the section's theoretical line of layer 0,
// its line of layer 2 (shaped by the deep rock blasts; may be null) and the region polygons of the
// section plane. False without the table, the section line or the polygons. True when a blast line is
// given, CUTANTIFREEZEDEEPROCKBLAST is set and the key points' least height above the blast line is
// defined; otherwise true exactly when CUTANTIFREEZEFILLING is set, CUTANTIFREEZEMINFILLHEIGHT is
// defined and the key points' least depth down to region polygon 99 is greater than it.
bool boSfPavementUseCutAntifreeze(const SfPavement* t, const SfSectionLine* sectionLine,
                                  const SfSectionLine* blastLine, const GrPolygonSet* polygons);
