// Long sections and profiles across sections: long sections made from the cross sections, profile
// lines built along the sections or along an alignment, heights read across a set at a chainage, and
// the line interpolated between two neighbouring cross sections with the walk that pairs the points
// of two lines side by side.
//
// A long section is a section set of mode 1 with one section at the road's first chainage; its lines
// run along the road, so a point's offset is the chainage distance from that section's chainage and
// its height the profile's height there. Gap points (height -99999.0) mark chainages without a value.
// Lines of kind 9 in cross sections hold pieces of such profiles, one piece per cross section, in the
// same chainage-distance form relative to their own section. Lines change only through the point
// operations of sectionpoint.h; every operation is linear in the points it reads, except the pairing
// walk, which advances two lines together.
#pragma once

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"

struct GrLine;
struct SfSection;
struct SfSectionSet;
struct SfVerLine;

// Making long sections.
// A new long-section set with one profile point per cross section for every kind-4 line, at its
// centre; null when crossSet has no section.
SfSectionSet* SfSectsCreateLongSection(const SfSectionSet* crossSet);
// Sets longSet's mode to 1 and appends one section gathering the lines of every cross section; the
// kind-9 pieces join into one profile with a gap where two pieces do not meet. longSet is not emptied.
void vSfSectsBuildLongSection(const SfSectionSet* crossSet, SfSectionSet* longSet);

// Profiles along the road, relative to refSection's chainage.
// One point per section of set: the height of the line of line's identifier at offset (the centre
// when undefined), or beside the point of code on a line with sided codes. False when set is null.
bool boSfSectLineBuildAlongSects(const SfSection* refSection, SfSectionLine* line, const SfSectionSet* set,
                                 SfCode code, double offset);
// The heights of an alignment along its chainage, lifted by dz: every 5.0 of chainage on the vertical
// alignment, else the vertices of the 3D host line. False, line unchanged, when there is neither.
bool boSfSectLineBuildAlongAlign(const SfSection* refSection, SfSectionLine* line, const GrLine* alignLine,
                                 const SfVerLine* verLine, double dz);

// Heights from a set at a chainage; -99999.0 when there is none.
double dSfSectsPhysHeightAt(const SfSectionSet* set, double chainage);  // first section that gives one
double dSfSectsKind9MaxHeightAt(const SfSectionSet* set, double chainage);

// Between two cross sections.
// One step of the walk that pairs the points of two lines on a side from the outer end inward: start
// with both points null and call again while the result is true.
bool boSfSectLinesMatchSidePts(const SfSectionLine* lineA, SfSectionPoint** pA, const SfSectionLine* lineB,
                               SfSectionPoint** pB, int side, int checkSides, int skipMajor8);
// Codes the pairing walk steps over at the ends of a line.
bool boSfCodeIsSpecialEnd(SfLayerId id, SfCode code);
// Appends to line the line of its identifier interpolated between sections a and b at a chainage,
// following the alignment's height between them. False when exactly one section is tilted or either
// lacks the line. The seventh argument is not read; the out pointers may be null.
bool boSfSectLineInterpolate(SfSectionLine* line, double chainage, const SfSection* a, const SfSection* b,
                             const GrLine* alignLine, const SfVerLine* verLine, int ignored, int* outBothTilted,
                             double* outAlignHeight);
