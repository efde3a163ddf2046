// Section sets and sections: the road's cross sections (mode 0) or long sections (mode 1).
//
// A set owns its sections, kept in ascending chainage in a list; a section owns its lines and mass
// entries. Sections, lines and points come from the set's section pool (chunks of 16384 bytes), mass
// entries from its mass pool (4096): removing any of them only counts its bytes as freed, clearing the
// set resets both pools, and the road database compacts a set by copying it into a fresh one.
// Standalone sections (SfSectCreate) are heap work copies with heap lines and entries; they never
// enter a set.
//
// Besides the list every set keeps an index of its sections: a balanced tree in list order (a treap
// with subtree sizes) whose nodes live in the sections themselves. Chainage lookups, positions and
// counts descend the tree in logarithmic time; sections appended at the end wait in an unindexed tail
// that the next lookup or insertion in the middle builds into the tree in linear time, so that filling
// or copying a set stays linear. The lookups rely on the ascending order, as every caller keeps it.
// Sections enter and leave a set only through the operations here, which keep list and index in step.
#pragma once

#include <cstdint>

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/linklist.h"
#include "foundation/mempool.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"

struct SfSectionSet;
struct SfDb;
struct SfSectParams;
struct GrLine;

// A section's place in its set's index.
struct SfSectIndexNode {
  SfSection* left;      // subtree of the sections before this one
  SfSection* right;     // subtree of the sections after it
  SfSection* parent;    // null at the root
  SfSectionSet* owner;  // set whose list holds the section; null for a standalone section
  uint32_t size;        // sections in the subtree; 0 while the section waits in the unindexed tail
  uint32_t priority;    // heap order of the treap, larger nearer the root
};

struct SfSectIndex {
  SfSection* root;  // tree of the indexed sections, a prefix of the list
  SfSection* tail;  // first section of the unindexed tail; null when every section is indexed
  int32_t count;    // sections in the set
  uint32_t seed;    // state of the priority generator
};

// FLAGS bits.
inline constexpr uint32_t kSfSectLClipSet = 1;  // LCLIPDIST is set
inline constexpr uint32_t kSfSectRClipSet = 2;  // RCLIPDIST is set
inline constexpr uint32_t kSfSectSkewed = 4;    // widths and slopes corrected for the alignment's turn
inline constexpr uint32_t kSfSectLocked = 8;    // left as it is by the calculation and set-wide removals
inline constexpr uint32_t kSfSectTilted = 16;   // section plane tilted along the alignment grade

struct SfSection {
  DLinkNode links;          // next and previous section
  DLinkList lines;          // SfSectionLine (LAYER); set's section pool, none when standalone
  DLinkList masses;         // SfSectionMass (MASS); set's mass pool, none when standalone
  double chainage;          // :CHAIN; for a long section the chainage its offsets start at
  GeoPoint2d centre;        // CLRANG 1st, 2nd: plan point of offset 0
  GeoPoint2d leftEnd;       // plan point at the left width (derived)
  GeoPoint2d rightEnd;      // plan point at the right width (derived)
  float leftWidth;          // CLRANG 3rd: extent to the left, positive
  float rightWidth;         // CLRANG 4th: extent to the right, positive
  float lClipDist;          // LCLIPDIST, stored as a negative offset
  float rClipDist;          // RCLIPDIST, a positive offset
  int32_t clipInCorner;     // CLIPINCORNER
  double direction;         // CLRANG 5th: plan angle of the section line, radians
  double skew;              // CLRANG 6th: added to the direction for plan points
  uint32_t flags;           // FLAGS, bits above
  double tiltSlope;         // CLTILT 1st: alignment grade (tilted sections)
  double tiltHeight;        // CLTILT 2nd: alignment height (tilted sections)
  double tunnelRotation;    // TUNNELROTATION; 0 or -99999 when absent
  SfSectIndexNode index;    // place in the set's index
};

struct SfSectionSet {
  MemPool sectionPool;  // sections, lines and points; chunk 16384
  MemPool massPool;     // mass entries; chunk 4096
  DLinkList sections;   // SfSection in ascending chainage, pool = sectionPool
  uint32_t mode;        // 0 cross sections (CROSSECTIONS), 1 long sections (LONGSECTIONS)
  SfSectIndex index;    // chainage index over the list
};

// The pattern that matches every line.
SfLayerId lSfSectAllLines();

// Sets.
SfSectionSet* SfSectsCreate();
void vSfSectsFree(SfSectionSet** set);
void vSfSectsClear(SfSectionSet* set);
// dst becomes a copy of src's sections with the lines matching pattern, and takes src's mode. Copying a
// set onto itself keeps its sections and drops only the lines the pattern does not match.
void vSfSectsCopyFiltered(SfSectionSet* dst, const SfSectionSet* src, SfLayerId pattern);
void vSfSectsCopy(SfSectionSet* dst, const SfSectionSet* src);
bool boSfSectsEqual(const SfSectionSet* a, const SfSectionSet* b, double tol);
bool boSfSectsEqualFiltered(const SfSectionSet* a, const SfSectionSet* b, SfLayerId pattern, double tol);
// Each section of src overwrites dst's section at its chainage (within 0.0005) or is inserted in order.
void vSfSectsMerge(SfSectionSet* dst, const SfSectionSet* src);
// The same for the sections of src within dst's chainage range (+0.0001 at the end).
void vSfSectsMergeRange(SfSectionSet* dst, const SfSectionSet* src);
// Copies the sections of src more than 0.0005 before dst's first or after its last section.
void vSfSectsAddOutside(SfSectionSet* dst, const SfSectionSet* src);
void vSfSectsDeleteEmpty(SfSectionSet* set);

// Walking a set.
SfSection* pSfSectsGetFirst(const SfSectionSet* set);
SfSection* pSfSectsGetLast(const SfSectionSet* set);
SfSection* pSfSectGetNext(const SfSection* section);
SfSection* pSfSectGetPrev(const SfSection* section);
int iSfSectsGetCount(const SfSectionSet* set);
SfSection* pSfSectsGetNth(const SfSectionSet* set, int n);         // 0-based; null out of range
int iSfSectsIndexOf(const SfSectionSet* set, const SfSection* section);  // -1: null set or absent

// Walking within the road database's work area (cross sections with WORKAREA on); otherwise as above.
SfSection* pSfSectsGetFirstInWorkArea(const SfDb* db, const SfSectionSet* set);
SfSection* pSfSectsGetLastInWorkArea(const SfDb* db, const SfSectionSet* set);
SfSection* pSfSectGetNextInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section);
SfSection* pSfSectGetPrevInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section);
int iSfSectsGetCountInWorkArea(const SfDb* db, const SfSectionSet* set);
SfSection* pSfSectsGetNthInWorkArea(const SfDb* db, const SfSectionSet* set, int n);
int iSfSectsIndexInWorkArea(const SfDb* db, const SfSectionSet* set, const SfSection* section);

// Finding sections by chainage.
SfSection* pSfSectFindAtChainage(const SfSection* section, double chainage);  // from section on, < 0.0005
SfSection* pSfSectsFindAtChainage(const SfSectionSet* set, double chainage);
SfSection* pSfSectsFindFrom(const SfSectionSet* set, double chainage);  // first at or after, no tolerance
SfSection* pSfSectsFindUpTo(const SfSectionSet* set, double chainage);  // last at or before
// Walks forward from section while the distance to chainage does not grow; the section reached when
// nearer than tol, else null. Of two equally near sections the later one.
SfSection* pSfSectFindNearest(const SfSection* section, double chainage, double tol);
bool boSfSectsHasTilted(const SfSectionSet* set);
int iSfSectsTiltedAt(const SfSectionSet* set, double chainage);

// Sections.
SfSection* pSfSectsAddSection(SfSectionSet* set, SfSection* before, double chainage);
// As pSfSectsAddSection; a section made under section parameters whose FLAGS have 0x2000 is tilted.
SfSection* pSfSectsAddSectionEx(SfSectionSet* set, SfSection* before, double chainage,
                                const SfSectParams* sectParams);
SfSection* SfSectCreate();
void vSfSectFree(SfSection* section);
void vSfSectDelete(SfSectionSet* set, SfSection* section);
bool boSfSectHasFlag(const SfSection* section, uint32_t bits);
void vSfSectSetFlag(SfSection* section, uint32_t bits, int on);
bool boSfSectGetClipDist(const SfSection* section, int side, float* dist);
void vSfSectSetClipDist(SfSection* section, int side, int on, float dist);
int iSfSectCountLines(const SfSection* section);
int iSfSectCountMasses(const SfSection* section);
// dst gets src's matching lines, its mass entries when withMasses, and every value field. Copying a
// section onto itself keeps its data (only unmatched lines, and the masses without withMasses, go).
void vSfSectCopyFiltered(SfSection* dst, const SfSection* src, SfLayerId pattern, int withMasses);
void vSfSectCopy(SfSection* dst, const SfSection* src);
bool boSfSectEqualFiltered(const SfSection* a, const SfSection* b, SfLayerId pattern, double tol);
void vSfSectAddHeight(SfSection* section, double dz);
void vSfSectAdjustLines(SfSection* section, SfLayerId pattern, int mode, double value);
// vSfSectAdjustLines on every section, the value taken as a width corrected for the skew of the
// section against alignLine (skewed sections only): divided by the skew factor of the section's angle;
// an undefined value (not above -99998) passes unchanged.
void vSfSectsAdjustLines(SfSectionSet* set, const GrLine* alignLine, SfLayerId pattern, int mode, double value);

// Section skew, the one copy the design tables' process-wide skew is set from.
// The angle by which a section stands off the square to alignLine: for a skewed section whose chainage
// lies on the line, half the turn of the line there (half the change of direction on a vertex between
// two elements, 0 inside an element); 0 otherwise, and for a null line or section.
double dSfSectGetSkewAngle(const GrLine* alignLine, const SfSection* section);
// What widths are divided by and slopes multiplied with at a skew angle: its cosine, 1 for angles within
// 0.01 of zero.
double dSfSectSkewFactor(double angle);

// Set-wide queries and removals; the removals leave locked sections as they are.
bool boSfSectsHasLineKind(const SfSectionSet* set, int kind);
bool boSfSectsHasLine(const SfSectionSet* set, SfLayerId id);
void vSfSectsRemoveLine(SfSectionSet* set, SfLayerId id);
void vSfSectsRemoveMass(SfSectionSet* set, uint32_t massTypeId);
bool boSfSectsHasLocked(const SfSectionSet* set);
bool boSfSectsLineLacksCenterPt(const SfSectionSet* set, const DblRange* range, SfLayerId id);
bool boSfSectsLineCenterCodeOff(const SfSectionSet* set, const DblRange* range, SfLayerId id);
