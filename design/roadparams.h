// Road parameter blocks that are no chainage-sorted design tables: the road dimensioning class, the
// cross-section work parameters, the triangulation parameters of the section work, the administrative
// texts and the hyperlink text.
//
// All blocks are plain records allocated zero-filled from the heap; create gives null when memory runs
// out, free releases the block with its texts and clears the caller's pointer. Heap texts are owned by
// their block: setting an empty or null text frees the old one and leaves null; handing a block its own
// text back leaves it as it is.
#pragma once

#include <cstdint>

template <class T>
struct SfPartHooks;

struct SfAlignLineSet;

// ROADDIMPARAMS: the road dimensioning class; all zero after create.
struct SfRoadDimParams {
  char roadClass[40];    // ROADCLASS, at most 39 characters
  int32_t classVersion;  // CLASSVERSION
  int32_t speed;         // SPEED
  int32_t ydt;           // YDT
  int32_t basicRoad;     // BASICROAD
  char vehicleClass[8];  // VEHICLECLASS
};

SfRoadDimParams* SfRoadDimParamsCreate();
SfPartHooks<SfRoadDimParams> SfRoadDimParamsPartHooks();  // how the road database holds this part
void vSfRoadDimParamsFree(SfRoadDimParams** pp);
void vSfRoadDimParamsCopy(SfRoadDimParams* dst, const SfRoadDimParams* src);
// Every field back to zero.
void vSfRoadDimParamsClear(SfRoadDimParams* p);
// 0 for the market "Nor" (any letter case), else 2.
int iSfRoadDimParamsMarketKind(const char* market);

// SECTPARAMS: the cross-section work parameters.
struct SfSectParams {
  double interval;        // INTERVAL, 10.0
  double tightenAngle;    // TIGHTENANGLE, 5 degrees in radians
  double maxCircleDevXY;  // MAXCIRCLEDEVXY, 0.1
  double maxCircleDevZ;   // MAXCIRCLEDEVZ, 0.0
  double distLeft;        // DISTLEFT, 20.0: extent of the sections left of the centre line
  double distRight;       // DISTRIGHT, 20.0: extent to the right
  int32_t all;            // ALL, 1: the whole centre line; otherwise CHAINSTART..CHAINEND
  double chainStart;      // CHAINSTART
  double chainEnd;        // CHAINEND
  int32_t flags;          // FLAGS, 3; bit 0x2000 is read by the section model
  char* appLayer;         // APPLAYER, owned; null when unset
};

inline constexpr int32_t kSfSectParamsDefaultFlags = 3;

// A block with the defaults above; null when memory runs out.
SfSectParams* SfSectParamsCreate();
SfPartHooks<SfSectParams> SfSectParamsPartHooks();  // how the road database holds this part
void vSfSectParamsFree(SfSectParams** pp);
// Every number, then APPLAYER as a new heap text (dst's own text when dst is src).
void vSfSectParamsCopy(SfSectParams* dst, const SfSectParams* src);
const char* sSfSectParamsGetAppLayer(const SfSectParams* p);  // "" when unset
void vSfSectParamsSetAppLayer(SfSectParams* p, const char* text);
// The chainage range of the section work on the centre line of lines: s..e (the line's start
// chainage and its end) with a null block or ALL 1, else CHAINSTART and CHAINEND each clamped into
// s..e; 0.0..0.0 without a centre line.
void vSfSectParamsGetChainRange(const SfAlignLineSet* lines, const SfSectParams* p, double* outStart,
                                double* outEnd);

// SECTTRIANGULATIONPARAMS: the triangulation of the section work.
struct SfSectTriangParams {
  double chainDepth;      // CHAINDEPTH, 0.5
  double maxEdgeLen;      // MAXEDGELEN, 5.0
  double minPointDist;    // MINPOINTDIST, 0.005
  int32_t method;         // METHOD, 0
  double sideOffsetCl;    // SIDEOFFSETCL, 0.0
  double heightOffsetCl;  // HEIGHTOFFSETCL, 2.0
};

SfSectTriangParams* SfSectTriangParamsCreate();
SfPartHooks<SfSectTriangParams> SfSectTriangParamsPartHooks();  // how the road database holds this part
void vSfSectTriangParamsFree(SfSectTriangParams** pp);
void vSfSectTriangParamsCopy(SfSectTriangParams* dst, const SfSectTriangParams* src);

// ADMDATA: administrative texts, each owned and null when unset.
struct SfAdmData {
  char* projectInfo;   // PROJECTINFO
  char* projectDescr;  // PROJECTDESCR
  char* employer;      // EMPLOYER
};

SfAdmData* SfAdmDataCreate();
SfPartHooks<SfAdmData> SfAdmDataPartHooks();  // how the road database holds this part
void vSfAdmDataFree(SfAdmData** pp);
void vSfAdmDataCopy(SfAdmData* dst, const SfAdmData* src);
// The getters give the stored text itself, null when unset.
const char* sSfAdmDataGetProjectInfo(const SfAdmData* p);
void vSfAdmDataSetProjectInfo(SfAdmData* p, const char* text);
const char* sSfAdmDataGetProjectDescr(const SfAdmData* p);
void vSfAdmDataSetProjectDescr(SfAdmData* p, const char* text);
const char* sSfAdmDataGetEmployer(const SfAdmData* p);
void vSfAdmDataSetEmployer(SfAdmData* p, const char* text);

// HYPERLINKSDATA: one owned text, null when unset.
struct SfHyperlinksData {
  char* text;  // the hyperlink text
};

SfHyperlinksData* SfHyperlinksDataCreate();
SfPartHooks<SfHyperlinksData> SfHyperlinksDataPartHooks();  // how the road database holds this part
void vSfHyperlinksDataFree(SfHyperlinksData** pp);
void vSfHyperlinksDataCopy(SfHyperlinksData* dst, const SfHyperlinksData* src);
const char* sSfHyperlinksDataGetText(const SfHyperlinksData* p);  // null when unset
void vSfHyperlinksDataSetText(SfHyperlinksData* p, const char* text);
