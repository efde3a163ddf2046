// Operations of the polygon crossings, topsoil criteria, slope constructions and removal slopes that
// the surface profiles call, declared here until their own headers are part of the tree.
#pragma once

#include "foundation/geo.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfLayerNameList;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurface;
struct SfSurfGroup;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;

int boSfXsBuildPolygonCrossLine(const GrPolygon* polygon, const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* out,
                                int farthest, int keepEdges);
int boSfXsBuildPolygonSlopeDist(const GrPolygon* polygon, const SfSectionPoint* point, double slope,
                                double* outDistance, int side);
int boSfXsBuildRaisedBoxSlopeDist(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const GrPolygon* polygon, const SfSectionLine* line,
                                  const SfSectionPoint* point, int side, double slope, double* outDistance);
int boSfXsBuildPtMoveToPolygon(const GrPolygon* polygon, SfSectionPoint* point, int side,
                               const SfSectionPoint* refPoint, int farthest, int keepEdges);
int boSfXsBuildPtMoveToRegion99(const GrPolygonSet* set, SfSectionPoint* point, int side, int keepEdges);
int boSfXsBuildTopsoilCriteriaMet(const SfSectionLine* line, const SfTopsoilRemoval* entry, const GrPolygonSet* set);

SfSectionPoint* SfXsBuildRockBenchFromRegion(SfDb* db, SfSection* section, SfSectionLine* line, SfSectionPoint* point,
                                             int side, double height, double slopeLimit, const GrPolygonSet* set);
int boSfXsBuildFollowRock(SfSectionLine* line, SfSectionPoint* point, int side, const GrPolygonSet* set);
int iSfXsBuildFillRemoval(SfDb* db, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                          const GrPolygonSet* set, SfSectionPoint* point, SfSection* section, SfSectionLine* line,
                          int side, double slope, SfCode code, const SfSurfGroup* group, SfLayerNameList* layerNames,
                          int first, int mode);
int iSfXsBuildCutRemoval(const void* unused, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                         const GrPolygonSet* set, SfSection* section, SfSectionLine* line, int side, double slope,
                         const SfSurfGroup* group);
void vSfXsBuildUnsuitableUnderDitch(SfDb* db, const GrPolygonSet* set, const SfSurfGroup* group, SfSection* section,
                                    SfSectionLine* line, int side, SfLayerNameList* layerNames);
