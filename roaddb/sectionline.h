// Section lines: the profile lines of a section, each named by its layer identifier and made of
// section points.
//
// A line's points lie in list order; open lines run from left to right. A line of a section in a set
// takes its memory, and its points', from the set's section pool; a standalone line and the lines of a
// standalone section are heap objects with heap points. The optional build information is a heap
// object owned by the line. A gap point (height not above -99998) ends a run of defined points.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geo.h"
#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionpoint.h"

struct SfSection;
struct SfSectionSet;
struct SfLayerNameList;

// How a line was built; made on demand with its defaults.
class SfSectionLineInfo {
 public:
  int32_t buildMethod = 1;        // BUILDMETHOD
  int32_t interMethod = 0;        // INTERMETHOD
  std::string blockName;          // BLOCKNAME
  bool oppositeDiagonal = false;  // OPPOSITEDIAGONAL
};

struct SfSectionLine {
  DLinkNode links;          // next and previous line of the section
  DLinkList points;         // SfSectionPoint, pool of the section's line list (none when standalone)
  SfLayerId id;             // kind (low 32 bits) and number (high 32 bits)
  SfSectionLineInfo* info;  // build information, owned; null when none
};

// Lines of a section.
SfSectionLine* pSfSectGetFirstLine(const SfSection* section);
SfSectionLine* pSfSectGetLastLine(const SfSection* section);
SfSectionLine* pSfSectLineGetNext(const SfSectionLine* line);
SfSectionLine* pSfSectLineGetPrev(const SfSectionLine* line);
int iSfSectLineIndexOf(const SfSection* section, const SfSectionLine* line);  // -1: null section or absent
// A new empty line linked in front of before (appended for null); null when memory runs out.
SfSectionLine* pSfSectAddLine(SfSection* section, SfSectionLine* before, SfLayerId id);
// First line with exactly this kind and number (no wildcards); null when none.
SfSectionLine* pSfSectFindLine(const SfSection* section, SfLayerId id);
SfSectionLine* pSfSectFindLineKindNumber(const SfSection* section, int kind, int number);
bool boSfSectHasLineKind(const SfSection* section, int kind);
// Releases the line's points and build information, unlinks and releases the line.
void vSfSectRemoveLine(SfSection* section, SfSectionLine* line);
void vSfSectClearLines(SfSection* section);

// Standalone lines.
SfSectionLine* SfSectLineCreate();
void vSfSectLineFree(SfSectionLine* line);

// Copying and comparing. A copy between a theoretical-or-kind-8 line and a physical one clears the
// codes of the copied points (flag bits stay); dst takes src's identifier. Copying a line onto itself
// changes nothing.
void vSfSectLineCopy(SfSectionLine* dst, const SfSectionLine* src);
void vSfSectLineCopyKeepId(SfSectionLine* dst, const SfSectionLine* src);
// Points compared pairwise (boSfSectPtEqualExact) over the shorter line; kinds and numbers equal.
bool boSfSectLineEqualPts(const SfSectionLine* a, const SfSectionLine* b, double tol);

// Build information.
void vSfSectLineSetBuildMethod(SfSectionLine* line, int32_t value);
void vSfSectLineSetInterMethod(SfSectionLine* line, int32_t value);
void vSfSectLineSetBlockName(SfSectionLine* line, const std::string& text);
void vSfSectLineSetOppositeDiagonal(SfSectionLine* line, bool flag);
void vSfSectLineInfoInit(SfSectionLineInfo* info);
void vSfSectLineInfoCopy(SfSectionLineInfo* dst, const SfSectionLineInfo* src);
void vSfSectLineInfoFree(SfSectionLineInfo* info);

// Value changes of a whole line.
void vSfSectLineAddHeight(SfSectionLine* line, double dz);  // defined points only
void vSfSectLineShift(SfSectionLine* line, double dx);      // every point
// Mode 1 adds value to the heights, 2 offsets the line in parallel, 3 shifts it; others do nothing.
void vSfSectLineAdjust(SfSectionLine* line, int mode, double value);

// More lines of a section.
// In front of the first line of a greater kind, or of the same kind and a greater number (signed
// compares); a line of the same identifier goes behind the existing one.
SfSectionLine* pSfSectAddLineSorted(SfSection* section, SfLayerId id);
// The same, making sure the layer-name list holds a record for the identifier.
SfSectionLine* pSfSectAddLineNamed(SfSection* section, SfLayerId id, SfLayerNameList* layerNames);
// The first line of id's kind with a number from id's up to the end of its group of five.
SfSectionLine* pSfSectFindLineInGroup(const SfSection* section, SfLayerId id);
bool boSfSectHasNoKind3or4Lines(const SfSection* section);  // has lines, none of kind 3 or 4
void vSfSectRemoveKind1Lines(SfSection* section);           // kind 1 with numbers below 100
int iSfSectLineCompareId(const void* a, const void* b);     // over pointers to lines: kind, then number
void vSfSectSortLines(SfSection* section);

// Selections: new standalone lines the caller frees. ranges is a code-range list (null or empty
// accepts every code); filter an optional flag filter text. A filter text that is not a number, or
// lies out of the integer range, is refused with the standard invalid-argument (out-of-range)
// exception before anything is made.
SfSectionLine* pSfSectLineCopyByCodeRanges(const SfSectionLine* line, const char* ranges);
SfSectionLine* pSfSectLineCopyByFlag(const SfSectionLine* line, const std::string* filter);
SfSectionLine* pSfSectLineSelectPts(const SfSectionLine* line, const std::string* filter, const char* ranges);
SfSectionLine* pSfSectLineCopyCodeRuns(const SfSectionLine* line, const char* ranges);

// Runs of defined points, numbered from 1 in list order.
int iSfSectLineCountRuns(const SfSectionLine* line);
SfSectionPoint* pSfSectLineGetRun(const SfSectionLine* line, int n);
SfSectionLine* pSfSectLineCopyRun(const SfSectionLine* line, int n);  // sorted by offset, identifier (0, 0)
SfSectionPoint* pSfSectPtNextRunStart(const SfSectionPoint* point);
SfSectionPoint* pSfSectPtRunEnd(const SfSectionPoint* point);
SfSectionPoint* pSfSectPtAfterGap(const SfSectionPoint* point);
void vSfSectLineAppendRun(const SfSectionPoint* point, SfSectionLine* dst);
void vSfSectLineAppendAfterGap(SfSectionLine* dst, const SfSectionLine* src);
void vSfSectLineCopyRunEnds(SfSectionLine* dst, const SfSectionLine* src);
SfSectionLine* pSfSectLeftmostLine(const SfSection* section);
int iSfSectPtCompareOffset(const void* a, const void* b);  // over pointers to points
int iSfSectPtCompareHeight(const void* a, const void* b);
int iSfSectPtCompareHeightDesc(const void* a, const void* b);
// Ascending offsets; points whose offsets are equal by the tolerance compare keep their order on the
// line (a group starts at its smallest offset and holds the offsets within the tolerance of it), a NaN
// offset goes last. The comparators above are not used: equality by tolerance is no order to sort by.
void vSfSectLineSortByOffset(SfSectionLine* line);
// Each run sorted by offset, the runs ordered by their first offset, one gap point between runs.
void vSfSectLineSortRuns(SfSectionLine* line);

// Height distance between two lines, each first reduced by its non-empty range list; -99999.0 when the
// lines share no offset with defined heights.
double dSfSectLinesMinHeightDiff(const SfSectionLine* a, const char* ignored, const SfSectionLine* b,
                                 const char* rangesB);
double dSfSectLinesMinHeightDist(const SfSectionLine* a, const char* rangesA, const SfSectionLine* b,
                                 const char* rangesB);

// Extents (x offset, y height).
int iSfSectLineGetExtent(const SfSectionLine* line, GeoBox2d* box, const char* ranges, const std::string* filter);
int iSfSectGetKindExtent(const SfSection* section, GeoBox2d* box, int kind);
int iSfSectGetLinesExtent(const SfSection* section, const SfLayerId* ids, int count, GeoBox2d* box);
// Over every section, each line's box moved along x by its section's chainage; kind -1: every line.
int iSfSectsGetKindExtent(const SfSectionSet* set, GeoBox2d* box, int kind);
// Defined points only, no arcs; the box starts at minimum 99999.0 and maximum -99999.0.
void vSfSectGetPtExtent(const SfSection* section, GeoBox2d* box);
void vSfSectsGetPtExtent(const SfSectionSet* set, GeoBox2d* box);
double dSfSectLineMinHeight(const SfSectionLine* line);
double dSfSectLineMaxHeight(const SfSectionLine* line);
