// The pavement package that applies at one cross section: found by chainage in the soil or rock list
// of the PAVEMENT table, or interpolated linearly between the sections before and after the chainage;
// the working package of a section, whose surfaces may take the other subgrade's thicknesses where
// parts of the section lie on it; and which pavement layers the section holds.
//
// Subgrade flags: 0 soil, 1 rock, -1 none. Pavement layer numbers 50-52, 60-62, 70-73 are the slots 0 to
// 9 of a surface; the numbers between them are never present.
//
// Invariants:
// - The PAVEMENT table is only read: every package handed back (SfXsPavementPackageAt,
//   SfXsWorkingPackage, SfXsPackageOwnPolygons) is a standalone copy the caller frees with
//   vSfPavementPackageDelete (SfCalcPackagePtr owns one); pSfXsStoredPackageOwnPolygons alone hands
//   back the table's own package, not to be changed.
// - Temporary packages and polygon sets are freed on every way out.
// - An interpolated package has no id and no name; its values come from the package before the
//   chainage (at that section's end) and the one after it (at that section's start).
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfPavement;
struct SfPavementPackage;
struct SfPavementSurface;
struct SfSection;
struct SfSectionLine;

// The package of the soil (rock 0) or rock list at the chainage: a copy of the package of the section
// containing it, else interpolated between the last section ending at or before it and the first one
// starting at or after it when both name a package; null otherwise.
SfPavementPackage* SfXsPavementPackageAt(const SfPavement* pavement, double chainage, int rock);

// The parts of the interpolation: whether two packages agree in their surface numbers (in order), their
// surface edges (surface number and CODE, both ways), their per-side modes (OUTEREDGETOTERRAIN and
// USESURFACEEDGE on both sides) and their gradually changing layers (layer number and THINNEREXTENSION,
// both ways); and the adding of interpolated records to dst (a's values at x0, b's at x1).
bool boSfXsPackagesSameSurfaces(const SfPavementPackage* a, const SfPavementPackage* b);
bool boSfXsPackagesSameSurfEdges(const SfPavementPackage* a, const SfPavementPackage* b);
bool boSfXsPackagesSameSideModes(const SfPavementPackage* a, const SfPavementPackage* b);
bool boSfXsPackagesSameGradLayers(const SfPavementPackage* a, const SfPavementPackage* b);
void vSfXsInterpSurfaces(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                         double x1, double x);
void vSfXsInterpSurfEdges(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                          double x1, double x);
void vSfXsInterpSideSettings(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b,
                             double x0, double x1, double x);
void vSfXsCopySideSettings(SfPavementPackage* dst, const SfPavementPackage* src);
void vSfXsInterpGradLayers(SfPavementPackage* dst, const SfPavementPackage* a, const SfPavementPackage* b, double x0,
                           double x1, double x);

// The working package of a section on the given subgrade: the package at the chainage, whose
// surfaces, with BUILDSETTINGS bit 0x20000 and without a PAVEMENTAPPEARINGS entry at the chainage,
// take the other subgrade's thicknesses at the points of line 0 that lie on the other subgrade. Null
// for subgrade -1 or without a package at the chainage.
SfPavementPackage* SfXsWorkingPackage(const SfDesign* design, const SfPavement* pavement, const SfSection* section,
                                      int rock, const SfSectionLine* line0, const GrPolygonSet* regions);
// Gives the package's surface of the code (added when the package has none of that number) the ten
// THICKNESS values of source and the tag as its source; nothing when all ten of source are undefined,
// the tag untouched when the values are already equal (1e-5).
void vSfXsPackageTakeSurface(SfPavementPackage* package, SfCode code, const SfPavementSurface* source, int tag);

// Present pavement layers of the section (a real, nonzero thickness at a point of line 0 of major part
// below 4 in the package of the section's subgrade). 0 without design data, pavement table or line 0;
// -2 when no layer is present. The lowest searches from 73 down (excludeCut: layer 73 counts absent
// where the cut antifreeze replaces it), the highest from 50 up and the second lowest takes the second
// found from 73 down, both with excludeCut set.
int iSfXsLowestPresentLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions, bool excludeCut);
int iSfXsHighestPresentLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions);
int iSfXsSecondLowestLayer(const SfDb* db, const SfSection* section, const GrPolygonSet* regions);

// Puts one package (its id and a copy of its content) on the clipboard as a PAVEMENT table.
void vSfXsClipCopyPackage(const SfPavementPackage* package);

// The same questions with the section's own area polygons of the physical kind (built and freed
// here); line 0 is the line of kind 1 and number 0. 0 / null without it or without a pavement table.
// The lowest present layer (excludeCut set; -2 when none or without polygons).
int iSfXsLowestLayerOwnPolygons(const SfDb* db, const SfSection* section, const SfPavement* pavement);
// The table's stored package of the section's subgrade at the chainage (not a copy).
const SfPavementPackage* pSfXsStoredPackageOwnPolygons(const SfDb* db, const SfSection* section,
                                                       const SfPavement* pavement);
// A standalone package of the section's subgrade at the chainage (SfXsPavementPackageAt).
SfPavementPackage* SfXsPackageOwnPolygons(const SfDb* db, const SfSection* section);
