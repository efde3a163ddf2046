// Tunnel parameters: per tunnel layer of the road, the chainage ranges in which a tunnel profile of a
// given type applies, each with an optional record of the profile's geometric parameters (wall radii,
// arc centre height, roof arc angles, wall heights, transition radii, rotation part codes, selectors).
// Also the fixed table of profile classes that gives the reference width and roof angles of a type.
//
// Invariants:
// - SfTunnelParamData owns its layers, a layer its ranges, a range its NAME and its parameter record.
//   Deleting or clearing a container frees everything below it; copies are deep.
// - Layers are kept in ascending layer number by pSfTunnelParamLayerAdd (equal numbers go after);
//   ranges in ascending from by pSfTunnelParamRangeAddAt and the sorts. The sorts are stable.
// - New tunnel layers are numbered from 32 upwards (iSfTunnelParamNextLayerNo).
// - A copy whose target is its own source leaves the object as it was; handing a range the record it
//   already holds changes nothing.
//
// Readers given a null object, layer or range give null, -1 or 0; mutators given one do nothing.
#pragma once

#include <cstdint>

#include "foundation/interpolate.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

template <class T>
struct SfPartHooks;

struct SfLayerNameList;

// The geometric parameters of one profile range (angles in radians). A plain record.
struct SfTunnelParamInfo {
  int32_t curvedWalls;       // CURVEDWALLS
  int32_t flatRoof;          // FLATROOF
  int32_t transCurves;       // TRANSITIONCURVES
  double wallRadius;         // WALLRADIUS
  double wallRadiusLeft;     // WALLRADIUSLEFT
  double wallRadiusRight;    // WALLRADIUSRIGHT
  double refTunnelWidth;     // REFERENCETUNNELWIDTH
  double arcCentreHeight;    // ARCCENTREHEIGHT
  double angleAlpha;         // ANGLEALPHA
  double angleAlphaLeft;     // ANGLEALPHALEFT
  double angleAlphaRight;    // ANGLEALPHARIGHT
  double deltaAlpha;         // DELTAALPHA
  double deltaAlphaLeft;     // DELTAALPHALEFT
  double deltaAlphaRight;    // DELTAALPHARIGHT
  double angleBeta;          // ANGLEBETA
  double deltaBeta;          // DELTABETA
  double wallHeight;         // WALLHEIGHT
  double wallHeightLeft;     // WALLHEIGHTLEFT
  double wallHeightRight;    // WALLHEIGHTRIGHT
  double transRadius;        // TRANSITIONRADIUS (at the range's to)
  double startTransRadius;   // STARTTRANSITIONRADIUS (at the range's from); -99999 none
  int32_t primaryAngle;      // PRIMARYANGLE
  int32_t straightWallSel;   // SELECTIONFORSTRAIGHTWALLS
  int32_t rotationMode;      // TUNNELROTATIONMODE
  IntRange rotPCodes;        // TUNNELROTATIONPCODES, two part codes, the first in the low half
  IntRange leftWallPCodes;   // LEFTWALLROTATIONPCODES
  IntRange rightWallPCodes;  // RIGHTWALLROTATIONPCODES
  int32_t neutralPoint;      // NEUTRALCONTRACTIONPOINT
  int32_t baselinePoint;     // BASELINEROADPOINT
};

// One chainage range of a tunnel layer.
struct SfTunnelParamRange {
  DLinkNode link;            // neighbours in the layer
  char* name;                // NAME, owned; null when none
  double from;               // first chainage
  double to;                 // last chainage
  int32_t type;              // TYPE: tunnel type number (4, 5, 6 and 9 have profile classes)
  double attribute;          // ATTRIBUTE; -99999 none
  IntRange roadPCodes;       // ROADCONPCODES, two part codes, the first in the low half
  SfTunnelParamInfo* info;   // parameter record, owned; null when none
};

// The ranges of one tunnel layer.
struct SfTunnelParamLayer {
  SLinkNode link;     // next layer
  DLinkList ranges;   // SfTunnelParamRange, ascending from
  SfLayerId id;       // the tunnel layer
};

struct SfTunnelParamData {
  SLinkList layers;   // SfTunnelParamLayer, ascending layer number
};

// The object.
SfTunnelParamData* SfTunnelParamDataCreate();
SfPartHooks<SfTunnelParamData> SfTunnelParamDataPartHooks();  // how the road database holds this part
void vSfTunnelParamDataFree(SfTunnelParamData** pp);
void vSfTunnelParamDataClear(SfTunnelParamData* data);
void vSfTunnelParamDataCopy(SfTunnelParamData* dst, const SfTunnelParamData* src);
void vSfTunnelParamDataSort(SfTunnelParamData* data);

// Layers.
SfTunnelParamLayer* pSfTunnelParamLayerGetFirst(const SfTunnelParamData* data);
SfTunnelParamLayer* pSfTunnelParamLayerGetNext(const SfTunnelParamLayer* layer);
SfTunnelParamLayer* pSfTunnelParamLayerNew(SfTunnelParamData* data, SfTunnelParamLayer* before);
// A new layer in front of the first one with a greater number (signed), else appended; no check for
// an existing layer of the same id.
SfTunnelParamLayer* pSfTunnelParamLayerAdd(SfTunnelParamData* data, SfLayerId id);
SfTunnelParamLayer* pSfTunnelParamLayerFind(const SfTunnelParamData* data, SfLayerId id);  // same kind and number
// The first layer whose name in layerNames equals name exactly; null for a null name.
SfTunnelParamLayer* pSfTunnelParamLayerFindByName(const SfTunnelParamData* data, const SfLayerNameList* layerNames,
                                                  const char* name);
// One more than the highest layer number within 32..39; 32 when there is none.
int iSfTunnelParamNextLayerNo(const SfTunnelParamData* data);
void vSfTunnelParamLayerCopy(SfTunnelParamLayer* dst, const SfTunnelParamLayer* src);
void vSfTunnelParamLayerDelete(SfTunnelParamData* data, SfTunnelParamLayer* layer);
SfLayerId lSfTunnelParamLayerGetId(const SfTunnelParamLayer* layer);
void vSfTunnelParamLayerSetId(SfTunnelParamLayer* layer, SfLayerId id);
int iSfTunnelParamLayerIndex(const SfTunnelParamData* data, const SfTunnelParamLayer* layer);
void vSfTunnelParamLayerSort(SfTunnelParamLayer* layer);

// Ranges.
SfTunnelParamRange* pSfTunnelParamRangeGetFirst(const SfTunnelParamLayer* layer);
SfTunnelParamRange* pSfTunnelParamRangeGetLast(const SfTunnelParamLayer* layer);
SfTunnelParamRange* pSfTunnelParamRangeGetNext(const SfTunnelParamRange* range);
SfTunnelParamRange* pSfTunnelParamRangeGetPrev(const SfTunnelParamRange* range);
SfTunnelParamRange* pSfTunnelParamRangeNew(SfTunnelParamLayer* layer, SfTunnelParamRange* before);
// A new range at chainage (from = chainage, to = 0) in front of the first range with a greater from.
SfTunnelParamRange* pSfTunnelParamRangeAddAt(SfTunnelParamLayer* layer, double chainage);
// The range holding chainage; at an end shared with the next range (within 1e-5) the next one.
SfTunnelParamRange* pSfTunnelParamRangeFind(const SfTunnelParamLayer* layer, double chainage);
void vSfTunnelParamRangeCopy(SfTunnelParamRange* dst, const SfTunnelParamRange* src);
void vSfTunnelParamRangeDelete(SfTunnelParamLayer* layer, SfTunnelParamRange* range);
int iSfTunnelParamRangeIndex(const SfTunnelParamLayer* layer, const SfTunnelParamRange* range);
// qsort-style comparator over two range pointers: 1 when a's from is greater, 0 when equal within 1e-5.
int iSfTunnelParamRangeCmp(const void* a, const void* b);
const char* sSfTunnelParamRangeGetName(const SfTunnelParamRange* range);  // "" when none
void vSfTunnelParamRangeSetName(SfTunnelParamRange* range, const char* name);
DblRange* pSfTunnelParamRangeGetChains(DblRange* out, const SfTunnelParamRange* range);  // {from, to}
void vSfTunnelParamRangeSetChains(SfTunnelParamRange* range, const DblRange* chains);
int iSfTunnelParamRangeGetType(const SfTunnelParamRange* range);
void vSfTunnelParamRangeSetType(SfTunnelParamRange* range, int type);
double dSfTunnelParamRangeGetAttribute(const SfTunnelParamRange* range);
void vSfTunnelParamRangeSetAttribute(SfTunnelParamRange* range, double attribute);
IntRange lSfTunnelParamRangeGetRoadPCodes(const SfTunnelParamRange* range);
void vSfTunnelParamRangeSetRoadPCodes(SfTunnelParamRange* range, IntRange codes);
SfTunnelParamInfo* pSfTunnelParamRangeGetInfo(const SfTunnelParamRange* range);
// Frees the record held so far and takes ownership of info (null leaves the range without one).
void vSfTunnelParamRangeSetInfo(SfTunnelParamRange* range, SfTunnelParamInfo* info);
// The transition radius at chainage: from STARTTRANSITIONRADIUS at from to TRANSITIONRADIUS at to when
// the start is defined, else TRANSITIONRADIUS; 0 without a record.
double dSfTunnelParamTransRadiusAt(const SfTunnelParamRange* range, double chainage);

// Parameter records.
SfTunnelParamInfo* SfTunnelParamInfoCreate();
// Sets the shape values to their defaults; with all non-zero also the rotation mode, the part-code
// pairs and the two road points. SELECTIONFORSTRAIGHTWALLS is never changed.
void vSfTunnelParamInfoSetDefaults(SfTunnelParamInfo* info, int all);
// Frees the record; when range is given, clears the range's pointer to it.
void vSfTunnelParamInfoFree(SfTunnelParamRange* range, SfTunnelParamInfo* info);
void vSfTunnelParamInfoCopy(SfTunnelParamInfo* dst, const SfTunnelParamInfo* src);

// The field accessors of a record, one get/set pair per field.
#define SF_TUNNEL_PARAM_FIELD(T, p, Name, field)                                     \
  inline T p##SfTunnelParamInfoGet##Name(const SfTunnelParamInfo* info) {            \
    return info ? info->field : T{};                                                 \
  }                                                                                  \
  inline void vSfTunnelParamInfoSet##Name(SfTunnelParamInfo* info, T value) {        \
    if (info) info->field = value;                                                   \
  }
SF_TUNNEL_PARAM_FIELD(int, i, CurvedWalls, curvedWalls)
SF_TUNNEL_PARAM_FIELD(int, i, FlatRoof, flatRoof)
SF_TUNNEL_PARAM_FIELD(int, i, TransCurves, transCurves)
SF_TUNNEL_PARAM_FIELD(double, d, WallRadius, wallRadius)
SF_TUNNEL_PARAM_FIELD(double, d, WallRadiusLeft, wallRadiusLeft)
SF_TUNNEL_PARAM_FIELD(double, d, WallRadiusRight, wallRadiusRight)
SF_TUNNEL_PARAM_FIELD(double, d, RefTunnelWidth, refTunnelWidth)
SF_TUNNEL_PARAM_FIELD(double, d, ArcCentreHeight, arcCentreHeight)
SF_TUNNEL_PARAM_FIELD(double, d, AngleAlpha, angleAlpha)
SF_TUNNEL_PARAM_FIELD(double, d, AngleAlphaLeft, angleAlphaLeft)
SF_TUNNEL_PARAM_FIELD(double, d, AngleAlphaRight, angleAlphaRight)
SF_TUNNEL_PARAM_FIELD(double, d, DeltaAlpha, deltaAlpha)
SF_TUNNEL_PARAM_FIELD(double, d, DeltaAlphaLeft, deltaAlphaLeft)
SF_TUNNEL_PARAM_FIELD(double, d, DeltaAlphaRight, deltaAlphaRight)
SF_TUNNEL_PARAM_FIELD(double, d, AngleBeta, angleBeta)
SF_TUNNEL_PARAM_FIELD(double, d, DeltaBeta, deltaBeta)
SF_TUNNEL_PARAM_FIELD(double, d, WallHeight, wallHeight)
SF_TUNNEL_PARAM_FIELD(double, d, WallHeightLeft, wallHeightLeft)
SF_TUNNEL_PARAM_FIELD(double, d, WallHeightRight, wallHeightRight)
SF_TUNNEL_PARAM_FIELD(double, d, TransRadius, transRadius)
SF_TUNNEL_PARAM_FIELD(double, d, StartTransRadius, startTransRadius)
SF_TUNNEL_PARAM_FIELD(int, i, PrimaryAngle, primaryAngle)
SF_TUNNEL_PARAM_FIELD(int, i, StraightWallSel, straightWallSel)
SF_TUNNEL_PARAM_FIELD(int, i, RotationMode, rotationMode)
SF_TUNNEL_PARAM_FIELD(IntRange, l, RotPCodes, rotPCodes)
SF_TUNNEL_PARAM_FIELD(IntRange, l, LeftWallPCodes, leftWallPCodes)
SF_TUNNEL_PARAM_FIELD(IntRange, l, RightWallPCodes, rightWallPCodes)
SF_TUNNEL_PARAM_FIELD(int, i, NeutralPoint, neutralPoint)
SF_TUNNEL_PARAM_FIELD(int, i, BaselinePoint, baselinePoint)
#undef SF_TUNNEL_PARAM_FIELD

// The profile class of a tunnel type at a width: reference tunnel width, alpha and delta alpha (all 0
// for a type without classes). The result is always 1.
int iSfTunnelParamClassValues(int type, double width, double* outRefWidth, double* outAlpha, double* outDeltaAlpha);
