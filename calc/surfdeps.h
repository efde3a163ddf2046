// Operations of the slope constructions and removal slopes that the surface profile builder calls,
// declared here until their own headers are part of the tree.
#pragma once

#include "foundation/geo.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

// Declares slope and removal constructions that work on one side of a section line at a time. Each
// takes the line as changeable, the side number and the region polygons as read-only input, so
// results show in the line and not in the regions. The structs are used through pointers only,
// which is why forward declarations are enough here.
struct SfDb;
struct SfLayerNameList;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurface;
struct SfSurfGroup;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;

SfSectionPoint* SfXsBuildRockBenchFromRegion(SfDb* db, SfSection* section, SfSectionLine* line, SfSectionPoint* point,
                                             int side, double height, double slopeLimit, const GrPolygonSet* set);
int boSfXsBuildFollowRock(SfSectionLine* line, SfSectionPoint* point, int side, const GrPolygonSet* set);
int iSfXsBuildFillRemoval(SfDb* db, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                          const GrPolygonSet* set, SfSectionPoint* point, SfSection* section, SfSectionLine* line,
                          int side, double slope, SfCode code, const SfSurfGroup* group, SfLayerNameList* layerNames,
                          int first, int mode);
// Takes neither the database nor a layer name list, unlike the fill removal, and nothing can be
// read through the first argument without a cast.
int iSfXsBuildCutRemoval(const void* unused, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                         const GrPolygonSet* set, SfSection* section, SfSectionLine* line, int side, double slope,
                         const SfSurfGroup* group);
void vSfXsBuildUnsuitableUnderDitch(SfDb* db, const GrPolygonSet* set, const SfSurfGroup* group, SfSection* section,
                                    SfSectionLine* line, int side, SfLayerNameList* layerNames);
