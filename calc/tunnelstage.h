// The tunnel stage of the cross-section construction: the tunnel lines of a section, built from the
// tunnel parameter table (TUNNELPARAMDATA, parametric profiles), from the tunnel data (TUNNELDATA,
// surfaces given point by point between tunnel stations), or from both, as the road database's
// TUNNELMODE says: 0 tunnel data only, 1 parameters only, 2 parameters where a parameter range applies
// at the chainage and tunnel data for the rest; other modes build nothing. A tunnel block placed at
// the chainage brings tunnel data of its own, and its name goes into the lines' BLOCKNAME.
//
// The tunnel flag chooses the layers: 1 the tunnel layers (numbers 30 to 39), 0 every other layer that
// a tunnel definition names. Layer ids built here are of kind 1; (1, 30) is the reference layer whose
// range places the other profiles and whose profile gives the section's tunnel rotation. Lines from
// tunnel data get BUILDMETHOD 1, INTERMETHOD (the tunnel data's INTERPOLMETHOD) and BLOCKNAME; lines
// from parameters BUILDMETHOD 2. A line left with fewer than two points is removed. The start point of
// a tunnel surface comes through the stage table's surface-start row.
#pragma once

#include <string>

#include "roaddb/layerid.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfTunnelData;
struct SfTunnelParamData;
struct SfTunnelParamLayer;
struct SfTunnelParamRange;
class SfTunnelBlock;

// Runs the stage; gives back the rotation (unchanged when nothing supplies one).
double dSfXsBuildTunnel(SfDb* db, SfSection* section, double rotation, SfTunnelBlock* block, int tunnelFlag);
// The parameter part: the rotation slope of layer (1, 30) (0 when none).
float fSfXsBuildTunnelFromParams(SfDb* db, SfSection* section, SfTunnelBlock* block, int tunnelFlag);
// The tunnel-data part; blockName receives the placed block's name.
void vSfXsBuildTunnelFromData(SfDb* db, SfSection* section, const SfTunnelData* tunnelData, double rotation,
                              SfTunnelBlock* block, int tunnelFlag, std::string* blockName);
// One surface line from tunnel data, its points moved by the start point and turned about it by the
// rotation; 1 when the line was built with at least 2 points, else 0 and no line is left.
int iSfXsBuildTunnelSurface(SfDb* db, SfSection* section, const SfTunnelData* tunnelData, double rotation,
                            SfLayerId layerId, SfLayerId clipLayerId, float startOffset, float startHeight,
                            const std::string* blockName);
// One parameter layer at the section's chainage, dispatched by its range's TYPE; the rotation slope
// (types 1, 4 to 9) or 0.
float fSfXsBuildTunnelParamLayer(SfDb* db, SfSection* section, SfTunnelParamData* params, SfTunnelParamLayer* layer,
                                 float baseHeight, bool write);
// 1 when TUNNELMODE is 2, no block is placed and TUNNELPARAMDATA has a range of the layer at the chainage.
int boSfXsBuildTunnelParamAt(const SfDb* db, SfLayerId layerId, double chainage, const SfTunnelBlock* block);
int boSfXsBuildTunnelLayerMatch(SfLayerId layerId, int tunnelFlag);
// Some parameter layer matching the flag has a range at the chainage.
int boSfXsBuildAnyParamRangeAt(const SfDb* db, int tunnelFlag, double chainage);
// Layer (1, 30) exists, matches the flag and has a range at the chainage.
int boSfXsBuildLayer30ParamAt(const SfDb* db, int tunnelFlag, double chainage);
SfTunnelParamRange* pSfXsBuildLayer30RangeAt(const SfTunnelParamData* params, double chainage);
int boSfXsBuildIsType8(const SfTunnelParamRange* range);
// When the layer's range at the section's chainage has a record with TUNNELROTATIONMODE 0 and a set
// BASELINEROADPOINT code, the base height becomes line 0's height at the offset of its point of that
// code (or of the point just inside where that code would lie), read on the code's side: where line 0
// steps vertically there, the step's inner point.
void vSfXsBuildTunnelBaseHeight(const SfTunnelParamData* params, const SfSection* section, const SfSectionLine* line0,
                                SfLayerId layerId, double* baseHeight);
