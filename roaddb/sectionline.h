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

#include "foundation/linklist.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionpoint.h"

struct SfSection;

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
