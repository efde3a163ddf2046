// Section line editing: clipping at an offset, cutting at a height, lifting onto another line,
// extending and trimming sides, closing, thinning, the centre point, and the numbering and ordering
// of the part codes of a line's points.
//
// Every operation changes the line in place and only through the point operations of sectionpoint.h,
// so gap points, codes and flag bits follow one set of rules. Points that an operation inserts into a
// line without sided codes (boSfLayerIdHasSidedCodes) get the code 0.0003, those inserted into a line
// with sided codes the code 0 unless said otherwise; new points have flag bits 0 and arc 0 unless they
// are copies. Sides are 1 left and 2 right; a point is a gap point when its height is not above
// -99998. Each operation is linear in the points of the line, except the lifting steps, which pair the
// segments of two lines. Running out of memory while inserting leaves the point out and goes on.
#pragma once

#include "foundation/geo.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"

struct SfSection;
struct SfSectionSet;

inline constexpr SfCode kSfCodeInserted = 3;  // code 0.0003 of points inserted into lines without sided codes

// Clipping and cutting.
// Removes what lies left (side 1) or right (side 2) of the offset, inserting the point where the line
// crosses it; 1 when points were removed.
int iSfSectLineClipAtOffset(SfSectionLine* line, int side, double offset);
// The same on every line of the kind; 1 when any of them returned 1.
int iSfSectClipLinesOfKind(SfSection* section, int side, int kind, double offset);
// Cuts the line at a height: keepBelow removes what lies above, else what lies below; toGaps turns the
// points that go into gap points. 1 when a crossing point was inserted.
int iSfSectLineCutAtHeight(SfSectionLine* line, double height, int keepBelow, int toGaps);
// The same operation under its second name.
inline int iSfSectLineCutAtVertical(SfSectionLine* line, double height, int keepBelow, int toGaps) {
  return iSfSectLineCutAtHeight(line, height, keepBelow, toGaps);
}
// Lifts the line onto ref wherever ref lies higher: the result has a vertex at every crossing and at
// every vertex offset of ref inside the line, each at the higher of the two lines, and completes the
// vertical steps of ref. A line with sided codes is renumbered against codeRef. When nothing is
// lifted the line stays as it was. The third argument is not read.
void vSfSectLineCutBelowLine(SfSectionLine* line, const SfSectionLine* ref, int ignored, const SfSectionLine* codeRef);

// Steps of the lifting (tol 0.0001 there).
// Point within 0.0001 of a position in both offset and height.
bool boSfSectPtNear4(const SfSectionPoint* point, const GeoPoint2d* p2d);
void vSfSectLineInsertCrossings(SfSectionLine* line, const SfSectionLine* ref);
// Among the points whose offset is at least offset - tol, the nearest (the earlier on ties).
SfSectionPoint* pSfSectLineFindNearOffsetFrom(const SfSectionLine* line, double offset, double tol);
bool boSfSectLineRaiseToVertices(SfSectionLine* line, const SfSectionLine* ref, int ignored, double tol);
bool boSfSectLineRaiseRunEnds(SfSectionLine* line, const SfSectionLine* ref, int ignored, double tol);
// Deletes the defined points that ref overtops (above 0) or underlies (above non-zero) by tol or more.
void vSfSectLineDeleteBelowLine(SfSectionLine* line, const SfSectionLine* ref, int above, double tol);
void vSfSectLineAddRefSteps(SfSectionLine* line, const SfSectionLine* ref, double tol);

// Extending and removing parts of a side.
// Code for a new outer point of the side; 0.0005 on a physical line.
SfCode iSfSectLineNextSideCode(const SfSectionLine* line, int side);
void vSfSectLineExtendBothSides(SfSectionLine* line, int ignored, double widthLeft, double widthRight,
                                double slopeLeft, double slopeRight);
void vSfSectLineDeleteOuterCoded(SfSectionLine* line, int side);
void vSfSectLineDeleteSide(SfSectionLine* line, int side);
// Deletes the points whose code lies in the range list (null or empty: all); with toGaps a point
// between two defined neighbours becomes a gap point instead.
void vSfSectLineRemoveCodes(SfSectionLine* line, const char* ranges, int toGaps);

// Codes of a line.
// The code and flag bits of refLine's point at the point's offset (within tol), else code and flags.
void vSfSectPtTakeCode(SfSectionPoint* point, const SfSectionLine* refLine, SfCode code, int flags, double tol);
// Numbers the codes outward from the centre: 0.0001 at the centre, one minor step per point outward,
// except that a point takes the code and flag bits of refLine's point at its offset (within tol) and
// the walk goes on from there; of several refLine points at the offset (a vertical piece) the innermost
// one of the point's side, so that mirrored lines are coded alike.
void vSfSectLineAssignCodes(SfSectionLine* line, const SfSectionLine* refLine, double tol);
void vSfSectLineNumberCodes(SfSectionLine* line);       // 1.01, 1.02, ... in list order
void vSfSectLineNumberCodesByRun(SfSectionLine* line);  // r.0100, r.0101, ... for run r
void vSfSectLineClearCodes(SfSectionLine* line);
void vSfSectLineSetPtFlags(SfSectionLine* line, int flags);
// Makes the codes strictly increase outward (open lines) or along the line (closed lines).
void vSfSectLineOrderCodes(SfSectionLine* line);
bool boSfSectLineCodesAscending(const SfSectionLine* line);
bool boSfSectLineAllCodesRight(const SfSectionLine* line);
// Kind 0 or 1 lines whose points take their side from their offset in the clipping rules.
bool boSfSectLineSidesByOffset(const SfSectionLine* line);
SfSectionPoint* pSfSectLineFindCenterPt(const SfSectionLine* line);
// Renumbers a line numbered in the old code scheme.
void vSfSectLineConvertOldCodes(SfSectionLine* line);

// Closing, thinning and the centre.
bool boSfSectLineIsClosed(const SfSectionLine* line);
SfSectionPoint* pSfSectLineClose(SfSectionLine* line);
bool boSfSectPtIsCollinear(const SfSectionPoint* point, const SfSectionPoint* prev, const SfSectionPoint* next,
                           double tol);
void vSfSectLineRemoveCollinear(SfSectionLine* line, double tol);
SfSectionPoint* pSfSectLineAddCenterPt(SfSectionLine* line);
SfSectionPoint* pSfSectLineAddCenterPtCoded(SfSectionLine* line);
// Splits the line at its centre and moves the points near it outward by dist.
void vSfSectLineSpreadAtCenter(SfSectionLine* line, double dist);
void vSfSectsSpreadLineAtCenter(SfSectionSet* set, SfLayerId id, double dist);
