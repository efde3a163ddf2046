// Tunnel data: the inside profile of a tunnel along the road as a series of stations. Each station
// (SfTunnelSection) names a package (SfTunnelPackage); a package holds one profile line per road layer
// (SfTunnelSurface: coded profile points SfTunnelPoint with arc radii) and a tunnel standard
// (SfTunnelStd, the class dimensions of the profile). Between two stations a profile point is
// interpolated, matched by its code. A separate list of rotations (SfTunnelRotation) gives by
// chainage a rotation value at a part code.
//
// Invariants:
// - The object owns its stations, rotations and packages; a package owns its surfaces, its name and its
//   standard; a surface owns its points. Clearing or freeing a container frees everything below it;
//   copies are deep.
// - A package has a standard from creation on. Only vSfTunnelPkgFreeStd takes it away; the operations
//   that meet a package without one treat it as an empty standard (the copy gives the target a new one)
//   and never read through null.
// - Order: stations and rotations in ascending chainage, surfaces in ascending layer number, points in
//   ascending code, as long as records come in through the add operations (new records go behind the
//   ones with an equal key) or vSfTunnelDataSort has run. The station and rotation sorts never move a
//   record with an undefined chainage (-99998 or below); the surface and point sorts are stable.
// - Chainage lookups skip stations and rotations with undefined chainages. Several stations may name
//   the same package; a package named by no station is allowed. The name "-" marks a station without
//   profile: it names no package.
// - A copy whose target is its own source leaves the object as it was.
//
// Readers given a null object give null, 0 or -1; mutators given null do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "design/surfgen.h"
#include "foundation/geo.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

template <class T>
struct SfPartHooks;

struct SfDb;

struct SfTunnelStd {
  char* descr;           // DESCR: the tunnel class description, owned; null when none
  double totalWidth;     // TOTALWIDTH
  double laneWidth;      // LANEWIDTH
  double centreDistHR;   // CENTREDISTHR
  double centreHeightWR; // CENTREHEIGHTWR
  double wallRadius;     // WALLRADIUS; -99998 or below: no curved wall
  double centreHeightHR; // CENTREHEIGHTHR
  double hangRadius;     // HANGRADIUS
  int32_t verticalLeft;  // VERTICALSIDE left: 1 for a vertical wall on the side of the points 1.xx
  int32_t verticalRight; // VERTICALSIDE right: 1 for a vertical wall on the side of the points 3.xx, 4.xx
};

struct SfTunnelPoint {
  DLinkNode link;     // neighbours along the profile
  SfCode code;        // part code: the sort key and the key that matches points between stations
  float x;            // horizontal offset from the centre line
  float y;            // height
  int32_t attribute;  // attribute
  double radius;      // radius of the arc element that ends at this point; 0 for a straight element
  int32_t flags;      // 0..3: the two flag bits of the section point the profile point came from
};

struct SfTunnelSurface {
  SLinkNode link;          // next surface of the package
  DLinkList points;        // SfTunnelPoint, ascending code
  SfLayerId layer;         // the road layer of the profile line
  SfLayerId clipLayer;     // CLIPLAYER; kind 0 means none
  SfSurfStart start;       // start definition
  int32_t rotationMethod;  // ROTATIONMETHOD
};

struct SfTunnelPackage {
  SLinkNode link;         // next package
  SLinkList surfaces;     // SfTunnelSurface, ascending layer number
  char* name;             // package name, owned; null when none
  SfTunnelStd* standard;  // tunnel standard, owned
};

struct SfTunnelSection {
  DLinkNode link;   // neighbours in chainage order
  double chainage;  // chainage of the station
  char* name;       // name of the package valid at the station, owned; null when none
};

struct SfTunnelRotation {
  DLinkNode link;   // neighbours in chainage order
  double chainage;  // chainage
  SfCode code;      // part code the rotation applies at; -99999 when made
  double value;     // rotation value
};

struct SfTunnelData {
  DLinkList sections;      // SfTunnelSection, ascending chainage
  DLinkList rotations;     // SfTunnelRotation, ascending chainage
  SLinkList packages;      // SfTunnelPackage, insertion order
  int32_t roadBedLayerNo;  // ROADBEDLAYERNO: theoretical layer taken as road bed; -2 none
  int32_t interpolMethod;  // INTERPOLMETHOD: how arc radii are interpolated between stations; 1
};

// ---- The object ----
SfTunnelData* SfTunnelDataCreate();
SfPartHooks<SfTunnelData> SfTunnelDataPartHooks();  // how the road database holds this part
void vSfTunnelDataSetDefaults(SfTunnelData* td);  // ROADBEDLAYERNO -2, INTERPOLMETHOD 1
void vSfTunnelDataClear(SfTunnelData* td);        // everything deleted, defaults applied
void vSfTunnelDataFree(SfTunnelData** td);
void vSfTunnelDataCopy(SfTunnelData* dst, const SfTunnelData* src);
void vSfTunnelDataSort(SfTunnelData* td);
int iSfTunnelDataGetRoadBedLayerNo(const SfTunnelData* td);
void vSfTunnelDataSetRoadBedLayerNo(SfTunnelData* td, int number);
int iSfTunnelDataGetInterpolMethod(const SfTunnelData* td);
void vSfTunnelDataSetInterpolMethod(SfTunnelData* td, int method);

// ---- Stations ----
SfTunnelSection* pSfTunnelSectGetFirst(const SfTunnelData* td);
SfTunnelSection* pSfTunnelSectGetLast(const SfTunnelData* td);
SfTunnelSection* pSfTunnelSectGetNext(const SfTunnelSection* s);
SfTunnelSection* pSfTunnelSectGetPrev(const SfTunnelSection* s);
SfTunnelSection* pSfTunnelSectNew(SfTunnelData* td, SfTunnelSection* before);
SfTunnelSection* pSfTunnelSectAddAt(SfTunnelData* td, double chainage);
void vSfTunnelSectSort(SfTunnelData* td);
SfTunnelSection* pSfTunnelSectFind(const SfTunnelData* td, double chainage);  // defined, less than 0.0005 apart
// The station that ends the interval holding chainage; past the last station by up to 0.001 the last.
SfTunnelSection* pSfTunnelSectFindAtOrAfter(const SfTunnelData* td, double chainage);
// The nearest station at or after (before) chainage whose package has a surface of layer; a station
// whose package is missing ends the search.
SfTunnelSection* pSfTunnelSectFindNextWithSurf(const SfTunnelData* td, double chainage, SfLayerId layer);
SfTunnelSection* pSfTunnelSectFindPrevWithSurf(const SfTunnelData* td, double chainage, SfLayerId layer);
SfTunnelSection* pSfTunnelSectFindByName(const SfTunnelData* td, const char* name);
void vSfTunnelSectCopy(SfTunnelSection* dst, const SfTunnelSection* src);
void vSfTunnelSectDelete(SfTunnelData* td, SfTunnelSection* s);
double dSfTunnelSectGetChain(const SfTunnelSection* s);
void vSfTunnelSectSetChain(SfTunnelSection* s, double chainage);
const char* sSfTunnelSectGetName(const SfTunnelSection* s);  // "" when none
void vSfTunnelSectSetName(SfTunnelSection* s, const char* name);
void vSfTunnelSectRenamePkg(SfTunnelData* td, const char* oldName, const char* newName);
int iSfTunnelSectCount(const SfTunnelData* td);
int iSfTunnelSectIndex(const SfTunnelData* td, const SfTunnelSection* s);

// ---- Rotations ----
SfTunnelRotation* pSfTunnelRotGetFirst(const SfTunnelData* td);
SfTunnelRotation* pSfTunnelRotGetLast(const SfTunnelData* td);
SfTunnelRotation* pSfTunnelRotGetNext(const SfTunnelRotation* r);
SfTunnelRotation* pSfTunnelRotGetPrev(const SfTunnelRotation* r);
SfTunnelRotation* pSfTunnelRotNew(SfTunnelData* td, SfTunnelRotation* before);
SfTunnelRotation* pSfTunnelRotAddAt(SfTunnelData* td, double chainage);
void vSfTunnelRotSort(SfTunnelData* td);
SfTunnelRotation* pSfTunnelRotFind(const SfTunnelData* td, double chainage);
// As pSfTunnelSectFindAtOrAfter, without the allowance past the last rotation.
SfTunnelRotation* pSfTunnelRotFindAtOrAfter(const SfTunnelData* td, double chainage);
void vSfTunnelRotCopy(SfTunnelRotation* dst, const SfTunnelRotation* src);
void vSfTunnelRotDelete(SfTunnelData* td, SfTunnelRotation* r);
double dSfTunnelRotGetChain(const SfTunnelRotation* r);
void vSfTunnelRotSetChain(SfTunnelRotation* r, double chainage);
int iSfTunnelRotGetPCode(const SfTunnelRotation* r);
void vSfTunnelRotSetPCode(SfTunnelRotation* r, int code);
double dSfTunnelRotGetValue(const SfTunnelRotation* r);
void vSfTunnelRotSetValue(SfTunnelRotation* r, double value);
int iSfTunnelRotCount(const SfTunnelData* td);
int iSfTunnelRotIndex(const SfTunnelData* td, const SfTunnelRotation* r);

// ---- Packages ----
SfTunnelPackage* pSfTunnelPkgGetFirst(const SfTunnelData* td);
SfTunnelPackage* pSfTunnelPkgGetNext(const SfTunnelPackage* p);
SfTunnelPackage* pSfTunnelPkgNew(SfTunnelData* td);  // appended, with an empty standard
SfTunnelPackage* pSfTunnelPkgNewNamed(SfTunnelData* td, const char* name);
// The first package of that name (case-sensitive); null for a null or empty name.
SfTunnelPackage* pSfTunnelPkgFind(const SfTunnelData* td, const char* name);
SfTunnelPackage* pSfTunnelPkgFindOther(const SfTunnelData* td, const char* name, const SfTunnelPackage* except);
SfTunnelPackage* pSfTunnelPkgFindEqual(const SfTunnelData* td, const SfTunnelPackage* pkg, double tol);
void vSfTunnelPkgCopy(SfTunnelPackage* dst, const SfTunnelPackage* src);
void vSfTunnelPkgClear(SfTunnelPackage* p);  // surfaces deleted, name freed, standard cleared
void vSfTunnelPkgDelete(SfTunnelData* td, SfTunnelPackage* p);
SfTunnelStd* pSfTunnelPkgGetStd(const SfTunnelPackage* p);
// Frees the standard held so far and takes ownership of std; null leaves the package an empty one.
void vSfTunnelPkgSetStd(SfTunnelPackage* p, SfTunnelStd* std);
const char* sSfTunnelPkgGetName(const SfTunnelPackage* p);  // "" when none
void vSfTunnelPkgSetName(SfTunnelPackage* p, const char* name);
int iSfTunnelPkgIndex(const SfTunnelData* td, const SfTunnelPackage* p);
void vSfTunnelPkgSortAll(SfTunnelData* td);
bool boSfTunnelPkgGetExtent(const SfTunnelPackage* p, GeoBox2d* box);
bool boSfTunnelPkgEqual(const SfTunnelPackage* a, const SfTunnelPackage* b, double tol);

// ---- Standards ----
SfTunnelStd* SfTunnelStdCreate();
void vSfTunnelStdFree(SfTunnelStd* std);
// Frees std; when it is p's standard, p is left without one.
void vSfTunnelPkgFreeStd(SfTunnelPackage* p, SfTunnelStd* std);
void vSfTunnelStdClear(SfTunnelStd* std);
void vSfTunnelStdCopy(SfTunnelStd* dst, const SfTunnelStd* src);
bool boSfTunnelStdEqual(const SfTunnelStd* a, const SfTunnelStd* b);  // values within 1e-5
const char* sSfTunnelStdGetDescr(const SfTunnelStd* std);               // "" when none
void vSfTunnelStdSetDescr(SfTunnelStd* std, const char* descr);

#define SF_TUNNEL_STD_FIELD(T, p, Name, field)                                                            \
  inline T p##SfTunnelStdGet##Name(const SfTunnelStd* std) { return std ? std->field : T{}; }           \
  inline void vSfTunnelStdSet##Name(SfTunnelStd* std, T value) {                                         \
    if (std) std->field = value;                                                                         \
  }
SF_TUNNEL_STD_FIELD(double, d, TotalWidth, totalWidth)
SF_TUNNEL_STD_FIELD(double, d, LaneWidth, laneWidth)
SF_TUNNEL_STD_FIELD(double, d, CentreDistHR, centreDistHR)
SF_TUNNEL_STD_FIELD(double, d, CentreHeightWR, centreHeightWR)
SF_TUNNEL_STD_FIELD(double, d, WallRadius, wallRadius)
SF_TUNNEL_STD_FIELD(double, d, CentreHeightHR, centreHeightHR)
SF_TUNNEL_STD_FIELD(double, d, HangRadius, hangRadius)
SF_TUNNEL_STD_FIELD(int, i, VerticalLeft, verticalLeft)
SF_TUNNEL_STD_FIELD(int, i, VerticalRight, verticalRight)
#undef SF_TUNNEL_STD_FIELD

// ---- Surfaces ----
SfTunnelSurface* pSfTunnelSurfGetFirst(const SfTunnelPackage* p);
SfTunnelSurface* pSfTunnelSurfGetNext(const SfTunnelSurface* s);
SfTunnelSurface* pSfTunnelSurfNew(SfTunnelPackage* p, SfTunnelSurface* before);
// A new surface of layer in front of the first surface with a greater layer number (kinds ignored).
SfTunnelSurface* pSfTunnelSurfAdd(SfTunnelPackage* p, SfLayerId layer);
SfTunnelSurface* SfTunnelSurfCreate();  // standalone, in no package
void vSfTunnelSurfFree(SfTunnelSurface* s);
void vSfTunnelSurfCopy(SfTunnelSurface* dst, const SfTunnelSurface* src);
void vSfTunnelSurfDelete(SfTunnelPackage* p, SfTunnelSurface* s);
void vSfTunnelSurfClear(SfTunnelSurface* s);  // deletes the points
SfTunnelSurface* pSfTunnelSurfFind(const SfTunnelPackage* p, SfLayerId layer);  // same kind and number
SfLayerId lSfTunnelSurfGetLayerId(const SfTunnelSurface* s);
void vSfTunnelSurfSetLayerId(SfTunnelSurface* s, SfLayerId layer);
SfLayerId lSfTunnelSurfGetClipLayer(const SfTunnelSurface* s);
void vSfTunnelSurfSetClipLayer(SfTunnelSurface* s, SfLayerId layer);
int iSfTunnelSurfGetRotMethod(const SfTunnelSurface* s);
void vSfTunnelSurfSetRotMethod(SfTunnelSurface* s, int method);
SfSurfStart* pSfTunnelSurfGetStart(SfSurfStart* out, const SfTunnelSurface* s);
SfSurfStart* pSfTunnelSurfStartRef(SfTunnelSurface* s);
void vSfTunnelSurfSetStart(SfTunnelSurface* s, const SfSurfStart* start);
int iSfTunnelSurfCmpLayerNo(const void* a, const void* b);  // over two surface pointers
void vSfTunnelPkgSortSurfaces(SfTunnelPackage* p);        // surfaces by layer number, points by code
int iSfTunnelSurfCount(const SfTunnelPackage* p);
int iSfTunnelSurfIndex(const SfTunnelPackage* p, const SfTunnelSurface* s);
bool boSfTunnelSurfGetExtent(const SfTunnelSurface* s, GeoBox2d* box);
bool boSfTunnelSurfEqual(const SfTunnelSurface* a, const SfTunnelSurface* b, double tol);
bool boSfTunnelSurfHasOptions(const SfTunnelSurface* s);

// ---- Points ----
SfTunnelPoint* pSfTunnelPtGetFirst(const SfTunnelSurface* s);
SfTunnelPoint* pSfTunnelPtGetLast(const SfTunnelSurface* s);
SfTunnelPoint* pSfTunnelPtGetNext(const SfTunnelPoint* pt);
SfTunnelPoint* pSfTunnelPtGetPrev(const SfTunnelPoint* pt);
SfTunnelPoint* pSfTunnelPtNew(SfTunnelSurface* s, SfTunnelPoint* before);
SfTunnelPoint* pSfTunnelPtAdd(SfTunnelSurface* s, SfCode code);  // behind the points of equal code
int iSfTunnelPtCmpCode(const void* a, const void* b);           // over two point pointers
void vSfTunnelSurfSortPoints(SfTunnelSurface* s);
void vSfTunnelPtDelete(SfTunnelSurface* s, SfTunnelPoint* pt);
SfTunnelPoint* pSfTunnelPtFind(const SfTunnelSurface* s, SfCode code);
// Out arguments given as null are skipped.
void vSfTunnelPtGetAll(const SfTunnelPoint* pt, int* code, float* x, float* y, int* attribute, double* radius,
                       int* flags);
void vSfTunnelPtSetAll(SfTunnelPoint* pt, int code, float x, float y, double radius, int flags);  // not the attribute
void vSfTunnelPtCopy(SfTunnelPoint* dst, const SfTunnelPoint* src);
int iSfTunnelPtGetCode(const SfTunnelPoint* pt);
void vSfTunnelPtSetCode(SfTunnelPoint* pt, int code);
float fSfTunnelPtGetX(const SfTunnelPoint* pt);
void vSfTunnelPtSetX(SfTunnelPoint* pt, float x);
float fSfTunnelPtGetY(const SfTunnelPoint* pt);
void vSfTunnelPtSetY(SfTunnelPoint* pt, float y);
int iSfTunnelPtGetAttr(const SfTunnelPoint* pt);
void vSfTunnelPtSetAttr(SfTunnelPoint* pt, int attribute);
double dSfTunnelPtGetRadius(const SfTunnelPoint* pt);
void vSfTunnelPtSetRadius(SfTunnelPoint* pt, double radius);
int iSfTunnelPtGetFlags(const SfTunnelPoint* pt);
void vSfTunnelPtSetFlags(SfTunnelPoint* pt, int flags);
int iSfTunnelPtCount(const SfTunnelSurface* s);
int iSfTunnelPtIndex(const SfTunnelSurface* s, const SfTunnelPoint* pt);
// Same attribute, code and flags; x, y and radius at most tol apart.
bool boSfTunnelPtEqual(const SfTunnelPoint* a, const SfTunnelPoint* b, double tol);
bool boSfTunnelPtFlagIs2Or3(int flags);

// The profile point of code on the layer's tunnel surface at chainage, interpolated between the
// bracketing stations with the radius method (the tunnel data's INTERPOLMETHOD: 1 curvature, 2 signed
// squared curvature, 3 linear marking a changed radius, 4 linear). 1 when a value was produced; on 0
// the out values are not all written.
int boSfTunnelPtAtChain(const SfTunnelData* td, SfLayerId layer, double chainage, SfCode code, int method, float* x,
                        float* y, double* radius, int* radiusChanged);
int boSfTunnelSurfInterpolPt(const SfTunnelSurface* surfaceAfter, const SfTunnelSurface* surfaceBefore,
                             const SfTunnelSection* stationAfter, const SfTunnelSection* stationBefore,
                             double chainage, SfCode code, int method, float* x, float* y, double* radius,
                             int* radiusChanged);
int boSfTunnelPtInterpolXY(double cBefore, double cAfter, const SfTunnelPoint* pointBefore,
                           const SfTunnelPoint* pointAfter, float* x, float* y, double chainage);
int boSfTunnelPtInterpolRadius(double cBefore, double cAfter, const SfTunnelPoint* pointBefore,
                               const SfTunnelPoint* pointAfter, double* radius, int* radiusChanged, int method,
                               double chainage);

// ---- Whole-object queries and edits ----
bool boSfTunnelDataHasSurface(const SfTunnelData* td, int number);  // a surface of layer (kind 1, number)
bool boSfTunnelDataHasSurfaces(const SfTunnelData* td);
// The kind-1 layers of the database's committed layer names, in their order, that have a tunnel surface.
std::vector<SfLayerId> GetTunnelSurfaceLayerIds(const SfDb* db, const SfTunnelData* td);
void vSfTunnelDataChangeSurfLayer(SfTunnelData* td, SfLayerId newLayer, SfLayerId oldLayer);
void vSfTunnelDataDeleteSurfLayer(SfTunnelData* td, SfLayerId layer);
