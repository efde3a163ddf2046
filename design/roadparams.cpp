/*
 * Builds, copies, compares and releases five kinds of small heap record holding road settings,
 * then bundles those operations into one hook table per kind. Memory comes from calloc and goes
 * back through free, with string members released before the block that holds them. Copying writes
 * into a destination block that already exists, so a caller creates first and copies second.
 * Records of plain numbers and fixed arrays are copied by assignment, while those with heap
 * strings go through the string setter so that no two blocks share a text. One further function
 * turns the section settings and an alignment into a chainage range.
 */
#include "design/roadparams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "vx2gr_measure.h"

namespace {

template <class T>
T* NewZeroed() {
  // Zero bytes read as 0, 0.0 and null pointers, so a new block is valid for the setters and free
  // functions at once. Only plain records may be made this way, since no constructor runs.
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// Releases the block alone. Strings it owns must be freed first, because their pointers are lost
// with it.
template <class T>
void FreeBlock(T** pp) {
  if (!pp || !*pp) return;
  std::free(*pp);
  *pp = nullptr;
}

// Null and "" count as equal, so an unset text matches an empty one; letter case matters.
bool SameText(const char* a, const char* b) { return std::strcmp(sStrOrEmpty(a), sStrOrEmpty(b)) == 0; }

}  // namespace

// ---- ROADDIMPARAMS ----

SfRoadDimParams* SfRoadDimParamsCreate() { return NewZeroed<SfRoadDimParams>(); }

void vSfRoadDimParamsFree(SfRoadDimParams** pp) { FreeBlock(pp); }

// Plain assignment is a full copy here, as both texts are arrays inside the record and nothing is
// shared afterwards.
void vSfRoadDimParamsCopy(SfRoadDimParams* dst, const SfRoadDimParams* src) {
  if (dst != src) *dst = *src;
}

void vSfRoadDimParamsClear(SfRoadDimParams* p) { *p = SfRoadDimParams{}; }

// A null market is read as "" and so gives 2.
int iSfRoadDimParamsMarketKind(const char* market) { return iStrCompareNoCase(sStrOrEmpty(market), "Nor") == 0 ? 0 : 2; }

// ---- SECTPARAMS ----

SfSectParams* SfSectParamsCreate() {
  // Fields not assigned below keep the zero from allocation: chainStart and chainEnd are 0.0 and
  // appLayer is null.
  auto* p = NewZeroed<SfSectParams>();
  if (!p) return nullptr;
  p->interval = 10.0;
  // 5 * pi / 180, in radians.
  p->tightenAngle = 0.08726646259971647;
  p->maxCircleDevXY = 0.1;
  p->maxCircleDevZ = 0.0;
  p->distLeft = 20.0;
  p->distRight = 20.0;
  p->all = 1;
  p->flags = kSfSectParamsDefaultFlags;
  return p;
}

void vSfSectParamsFree(SfSectParams** pp) {
  if (!pp || !*pp) return;
  vStrFree(&(*pp)->appLayer);
  FreeBlock(pp);
}

void vSfSectParamsCopy(SfSectParams* dst, const SfSectParams* src) {
  if (dst == src) return;
  // The assignment below overwrites every member, the owned pointer included. Keeping dst's
  // pointer aside and putting it back stops dst's old text from leaking and stops both blocks from
  // owning src's text; the setter then makes dst its own copy.
  char* text = dst->appLayer;
  *dst = *src;
  dst->appLayer = text;
  sStrSetAlloc(&dst->appLayer, src->appLayer);
}

const char* sSfSectParamsGetAppLayer(const SfSectParams* p) { return sStrOrEmpty(p->appLayer); }

void vSfSectParamsSetAppLayer(SfSectParams* p, const char* text) { sStrSetAlloc(&p->appLayer, text); }

// Each bound is clamped on its own. With a line from 100 to 150, a request of 80 to 120 gives 100
// to 120, and a request of 200 to 300 gives 150 to 150, an empty range at the line's end. The
// bounds are not sorted, so a request of 140 to 110 comes back in that order.
void vSfSectParamsGetChainRange(const SfAlignLineSet* lines, const SfSectParams* p, double* outStart,
                                double* outEnd) {
  const GrLine* centre = pSfAlignFindCentreLine(lines);
  if (!centre) {
    *outStart = *outEnd = 0.0;
    return;
  }
  const double s = dSfAlignLineGetStartChain(centre);
  const double e = s + dLiLineLength(centre);
  // Any value of all other than 1 selects the explicit range, not just 0.
  if (!p || p->all == 1) {
    *outStart = s;
    *outEnd = e;
    return;
  }
  *outStart = std::min(e, std::max(s, p->chainStart));
  *outEnd = std::max(s, std::min(e, p->chainEnd));
}

// ---- SECTTRIANGULATIONPARAMS ----

SfSectTriangParams* SfSectTriangParamsCreate() {
  auto* p = NewZeroed<SfSectTriangParams>();
  if (!p) return nullptr;
  p->chainDepth = 0.5;
  p->maxEdgeLen = 5.0;
  p->minPointDist = 0.005;
  p->method = 0;
  p->sideOffsetCl = 0.0;
  p->heightOffsetCl = 2.0;
  return p;
}

void vSfSectTriangParamsFree(SfSectTriangParams** pp) { FreeBlock(pp); }

void vSfSectTriangParamsCopy(SfSectTriangParams* dst, const SfSectTriangParams* src) {
  if (dst != src) *dst = *src;
}

// ---- ADMDATA ----

SfAdmData* SfAdmDataCreate() { return NewZeroed<SfAdmData>(); }

void vSfAdmDataFree(SfAdmData** pp) {
  // Tested here as well as in FreeBlock, because the string members are reached through the block
  // before FreeBlock runs.
  if (!pp || !*pp) return;
  vStrFree(&(*pp)->projectInfo);
  vStrFree(&(*pp)->projectDescr);
  vStrFree(&(*pp)->employer);
  FreeBlock(pp);
}

// Goes through the setters instead of assigning the struct, which would make both blocks own the
// same three strings.
void vSfAdmDataCopy(SfAdmData* dst, const SfAdmData* src) {
  vSfAdmDataSetEmployer(dst, src->employer);
  vSfAdmDataSetProjectDescr(dst, src->projectDescr);
  vSfAdmDataSetProjectInfo(dst, src->projectInfo);
}

// The pointer still belongs to the block and stops being usable once the text is replaced or the
// block freed. Unlike the APPLAYER getter, null is passed on, so callers must test for it.
const char* sSfAdmDataGetProjectInfo(const SfAdmData* p) { return p->projectInfo; }
void vSfAdmDataSetProjectInfo(SfAdmData* p, const char* text) { sStrSetAlloc(&p->projectInfo, text); }
const char* sSfAdmDataGetProjectDescr(const SfAdmData* p) { return p->projectDescr; }
void vSfAdmDataSetProjectDescr(SfAdmData* p, const char* text) { sStrSetAlloc(&p->projectDescr, text); }
const char* sSfAdmDataGetEmployer(const SfAdmData* p) { return p->employer; }
void vSfAdmDataSetEmployer(SfAdmData* p, const char* text) { sStrSetAlloc(&p->employer, text); }

// ---- HYPERLINKSDATA ----

SfHyperlinksData* SfHyperlinksDataCreate() { return NewZeroed<SfHyperlinksData>(); }

void vSfHyperlinksDataFree(SfHyperlinksData** pp) {
  if (!pp || !*pp) return;
  vStrFree(&(*pp)->text);
  FreeBlock(pp);
}

void vSfHyperlinksDataCopy(SfHyperlinksData* dst, const SfHyperlinksData* src) { sStrSetAlloc(&dst->text, src->text); }

const char* sSfHyperlinksDataGetText(const SfHyperlinksData* p) { return p->text; }

void vSfHyperlinksDataSetText(SfHyperlinksData* p, const char* text) { sStrSetAlloc(&p->text, text); }

// ---- Road database slots ----
// The road database creates, copies, compares and frees these blocks through the hooks below.

namespace {

// strcmp stops at the terminator, so leftover bytes behind a shorter class name do not make two
// blocks differ. Both arrays must be terminated.
bool SameRoadDim(const SfRoadDimParams* a, const SfRoadDimParams* b) {
  return std::strcmp(a->roadClass, b->roadClass) == 0 && a->classVersion == b->classVersion && a->speed == b->speed &&
         a->ydt == b->ydt && a->basicRoad == b->basicRoad && std::strcmp(a->vehicleClass, b->vehicleClass) == 0;
}

// Numbers are compared exactly, without tolerance. The chainages count even when all is 1, so two
// blocks that yield the same range can still be unequal.
bool SameSectParams(const SfSectParams* a, const SfSectParams* b) {
  return a->interval == b->interval && a->tightenAngle == b->tightenAngle && a->maxCircleDevXY == b->maxCircleDevXY &&
         a->maxCircleDevZ == b->maxCircleDevZ && a->distLeft == b->distLeft && a->distRight == b->distRight &&
         a->all == b->all && a->chainStart == b->chainStart && a->chainEnd == b->chainEnd && a->flags == b->flags &&
         SameText(a->appLayer, b->appLayer);
}

bool SameTriang(const SfSectTriangParams* a, const SfSectTriangParams* b) {
  return a->chainDepth == b->chainDepth && a->maxEdgeLen == b->maxEdgeLen && a->minPointDist == b->minPointDist &&
         a->method == b->method && a->sideOffsetCl == b->sideOffsetCl && a->heightOffsetCl == b->heightOffsetCl;
}

}  // namespace

// The lambdas only adapt signatures: the integer given to create and the database given to copy
// are ignored, since this block depends on neither.
SfPartHooks<SfRoadDimParams> SfRoadDimParamsPartHooks() {
  return {
      .create = [](int) { return SfRoadDimParamsCreate(); },
      .free = vSfRoadDimParamsFree,
      .copy = [](SfRoadDimParams* dst, const SfRoadDimParams* src, SfDb*) { vSfRoadDimParamsCopy(dst, src); },
      .equal = SameRoadDim,
  };
}

// The copy hook must stay on vSfSectParamsCopy; a bare struct assignment would share appLayer
// between two blocks and free it twice.
SfPartHooks<SfSectParams> SfSectParamsPartHooks() {
  return {
      .create = [](int) { return SfSectParamsCreate(); },
      .free = vSfSectParamsFree,
      .copy = [](SfSectParams* dst, const SfSectParams* src, SfDb*) { vSfSectParamsCopy(dst, src); },
      .equal = SameSectParams,
  };
}

SfPartHooks<SfSectTriangParams> SfSectTriangParamsPartHooks() {
  return {
      .create = [](int) { return SfSectTriangParamsCreate(); },
      .free = vSfSectTriangParamsFree,
      .copy = [](SfSectTriangParams* dst, const SfSectTriangParams* src, SfDb*) { vSfSectTriangParamsCopy(dst, src); },
      .equal = SameTriang,
  };
}

SfPartHooks<SfAdmData> SfAdmDataPartHooks() {
  return {
      .create = [](int) { return SfAdmDataCreate(); },
      .free = vSfAdmDataFree,
      .copy = [](SfAdmData* dst, const SfAdmData* src, SfDb*) { vSfAdmDataCopy(dst, src); },
      .equal =
          [](const SfAdmData* a, const SfAdmData* b) {
            // An unset text equals an empty one here, matching the setters, which store both as
            // null.
            return SameText(a->projectInfo, b->projectInfo) && SameText(a->projectDescr, b->projectDescr) &&
                   SameText(a->employer, b->employer);
          },
  };
}

SfPartHooks<SfHyperlinksData> SfHyperlinksDataPartHooks() {
  return {
      .create = [](int) { return SfHyperlinksDataCreate(); },
      .free = vSfHyperlinksDataFree,
      .copy = [](SfHyperlinksData* dst, const SfHyperlinksData* src, SfDb*) { vSfHyperlinksDataCopy(dst, src); },
      .equal = [](const SfHyperlinksData* a, const SfHyperlinksData* b) { return SameText(a->text, b->text); },
  };
}
