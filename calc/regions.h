// Region polygons of a section: the ground below the road in the section plane (x the offset, y the
// height), as every construction stage reads it, and the classification of section points into rock,
// soil or outside.
//
// A region set is a host polygon set whose polygons carry file layer codes (kind + 10 * number); only
// the number is read. The layer groups come merged as numbers 1, 6, 11, 16 and 21 (the blocks 1-5,
// 6-10, 11-15, 16-20, 21-25; block 6 is rock, the others soil), followed by the unions 97 (blocks 1
// and 2), 96 (97 with 11) and 99 (96 with 16 and 21). A lookup of a block's first number finds any
// number of the block; group numbers (80-84, 96-99) are matched exactly. The set is built once per
// section and only read afterwards: lookups walk it from its first polygon. A null set finds nothing.
//
// Region classes: -1 empty set, 1 rock, 0 soil, 6 outside. Combined classes of several points: -1
// none tested, 0 soil, 1 rock, 2 soil and rock, 3 soil and outside, 4 rock and outside, 5 all three,
// 6 outside only. Gap points are never classified.
#pragma once

#include "foundation/geo.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfLayerNameList;
struct SfPavement;
struct SfPavementPackage;

inline constexpr int kSfRegionSoil = 1;       // first number of the soil block
inline constexpr int kSfRegionRock = 6;       // rock
inline constexpr int kSfRegionUnsuitable = 11;
inline constexpr int kSfRegionBlock16 = 16;
inline constexpr int kSfRegionTopsoil = 21;
inline constexpr int kSfRegionUnion96 = 96;   // blocks 1 to 3: topsoil removal
inline constexpr int kSfRegionUnion97 = 97;   // blocks 1 and 2: unsuitable soil removal
inline constexpr int kSfRegionUnion99 = 99;   // blocks 1 to 5: the ground body

inline constexpr int kSfClassEmpty = -1;
inline constexpr int kSfClassSoil = 0;
inline constexpr int kSfClassRock = 1;
inline constexpr int kSfClassOutside = 6;

// The area polygons of the section for the physical kind (widened 500.0 down and up) with the unions
// added. Null when the kind has no line with an extent. The caller deletes the set.
GrPolygonSet* SfXsBuildRegionPolygons(const SfSection* section, int physKind, const SfLayerNameList* layerNames);
// Adds the unions 97, 96 and 99 of the set's blocks, each normalised; a failed union for 97 or 99
// keeps the polygon it started from, a failed one for 96 leaves it out.
void vSfPlanAddRegionUnions(GrPolygonSet* set, int kind);

// Lookups.
GrPolygon* pSfXsBuildFindRegionPolygon(const GrPolygonSet* set, int number);
GrPolygon* pSfXsBuildFirstRegionPolygon(const GrPolygonSet* set);  // of 21, 16, 11, 1, 6 in that order
// flagB set: union 97; else flagA 0: union 99; else union 96. Null for a set without polygons.
GrPolygon* pSfXsBuildUnionPolygon(const GrPolygonSet* set, int flagA, int flagB);
// A new copy of union 96 (flag > 0) or 97; null when missing. The caller deletes it.
GrPolygon* SfXsBuildUnionPolygonCopy(const GrPolygonSet* set, int flag);

// The region polygon of the number as a standalone section line, its upper outline without the bottom
// part (SfXsBuildSectLineFromPolygon); null when the polygon is missing. The caller frees the line.
SfSectionLine* SfXsBuildRegionLine(const GrPolygonSet* set, int number);
// Whether that line can be built (it is made and freed at once).
bool boSfXsBuildHasRegionLine(const GrPolygonSet* set, int number);
// The region line of the first number among 21, 16, 11, 1, 6 whose line can be built; null when none.
SfSectionLine* SfXsBuildFirstRegionLine(const GrPolygonSet* set);

// Point tests; a null polygon gives false. Section points are read as (offset, height).
bool boSfXsBuildInPolygon(const GrPolygon* polygon, const GeoPoint2d& point);
bool boSfXsBuildSectPtInPolygon(const GrPolygon* polygon, const SfSectionPoint* point);
bool boSfXsBuildSectPtInPolygonShift(const GrPolygon* polygon, const SfSectionPoint* point, double dx, double dy);
// dx is negated on side 2.
bool boSfXsBuildSectPtInPolygonSide(const GrPolygon* polygon, const SfSectionPoint* point, int side, double dx,
                                    double dy);
// Moves the caller's point by dx (negated on side 2) and dy, then tests it; the move stays.
bool boSfXsBuildPointInPolygonSide(const GrPolygon* polygon, GeoPoint2d* point, int side, double dx, double dy);
// Whether the point lies on the polygon's outline: within tol of the straight stretch of one of its
// elements (the polygons of section lines have their curves split into chords).
bool boSfXsBuildOnOutline(const GrPolygon* polygon, const GeoPoint2d& point, double tol);
// Whether the midpoint of two section points, averaged in single precision, lies in the polygon when
// raised by dy.
bool boSfXsBuildMidPtInPolygon(const GrPolygon* polygon, const SfSectionPoint* a, const SfSectionPoint* b, double dy);
// Whether (offset, height + dy) lies in the region polygon of the number; false without it.
bool boSfXsBuildPtInRegionDy(const GrPolygonSet* set, const SfSectionPoint* point, int number, double dy);
bool boSfXsBuildPtInRegion(const GrPolygonSet* set, const SfSectionPoint* point, int number);

// Classification.
int iSfXsBuildClassifyPoint(const GrPolygonSet* set, const GeoPoint2d& point);
// Builds the section's region set for the point alone, classifies it and deletes the set.
int iSfXsBuildClassifyPointAt(const SfSection* section, int physKind, const SfLayerNameList* layerNames,
                              const GeoPoint2d& point);
// The class of the point at the bottom of the pavement below a section point; -1 for a null point.
int iSfXsBuildClassifySectPoint(double chainage, const SfSectionPoint* point, const SfPavement* pavement,
                                const GrPolygonSet* set, const SfSectionLine* line);
// The combined class of the line's defined points with codes within -3.9999..3.9999.
int iSfXsBuildClassifyLine(double chainage, const SfSectionLine* line, const SfPavement* pavement,
                           const GrPolygonSet* set, const SfSectionLine* contextLine);
// -1 without a pavement; the flag of the PAVEMENTAPPEARINGS entry at the chainage; else 1 when the line
// lies on rock only, 0 otherwise.
int boSfXsBuildSubgradeIsRock(double chainage, const SfSectionLine* line, const SfPavement* pavement,
                              const GrPolygonSet* set);
// The combined class of one side: its points from the innermost outward whose code is the given code
// (signed for the side) or lies inward of it. Rock is seen first; soil (blocks 1, 16) only while no
// rock is seen; outside only while neither is.
int iSfXsBuildClassifySideByCode(const SfSectionLine* line, int side, const GrPolygonSet* set, SfCode code);
// The pavement package at a point: 1 rock, 0 soil, -1 none; the PAVEMENTAPPEARINGS entry at the
// section's chainage decides when there is one, else whether the point (or, with useInner, its inner
// neighbour) lies in rock below the rock package's thickness for its code.
int iSfXsBuildPackageAtPt(const SfSection* section, const SfSectionLine* line, const SfSectionPoint* point,
                          const SfPavement* pavement, const SfPavementPackage* rockPackage,
                          const SfPavementPackage* soilPackage, const GrPolygonSet* set, int side, int useInner);
