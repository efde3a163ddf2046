// The topsoil removal line: line 6 of the theoretical kind, the bottom of the topsoil stripped under
// and beside the road.
//
// The line holds the stretches of line 1 that no other construction line covers (each followed by a
// gap point), and on each side a closing part: either the outline of the removed area (the region
// polygon of topsoil removal, mass replacement or the whole ground body) followed outward from the end
// of line 1 or of the ditch in fill (line 11) to the end of the surface line, or a slope continued from
// the end of the pavement bottom down to the surface line (line 0). Sides run left then right; the
// left side's points go in front of the line, the right side's behind it. The stage runs only with
// BUILDSETTINGS bit 0x1000000, leaves no line with fewer than 2 points, and never leaves two equal
// points in a row or a gap point at either end.
//
// Cost: the stretches of line 1 are matched against the covering lines through one offset index per
// covering line, so the middle part costs (n + m) log m for line 1 of n and a covering line of m
// points; each side builds its area outline once, walks it once and frees it on every way out.
#pragma once

#include <vector>

#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfLayerNameList;

inline constexpr int kSfTopsoilLine = 6;                    // number of the topsoil removal line
inline constexpr int kSfBuildTopsoilLine = 0x1000000;       // BUILDSETTINGS bit that turns the stage on
inline constexpr int kSfBuildSlopeToRisingRef = 0x40000;    // BUILDSETTINGS: a slope meeting nothing goes on
inline constexpr double kSfTopsoilSlopeReach = 20.0;        // how far the pavement-bottom slope is drawn

// Rebuilds line (theoKind, 6) of the section from lines 0, 1, 2, 3, 5, 9, 11, 14 and the pavement
// bottom line (the lowest pavement layer line present).
void vSfXsBuildTopsoilRemoval(SfSection* section, const SfLayerNameList* layerNames, int theoKind,
                              const GrPolygonSet* regions, SfDb* db);

// Follows the removed area's outline outward on one side of line 6, from start to the end of line 0
// (or the lower stop point of the removal, the outer point of line 3 or line 0's point at 7.99). The
// area is region 99 with forceRegion99; else region 97 when an unsuitable-soil entry applies, 96 when
// a topsoil entry applies (and meets its criteria or has its criteria switched on), 99 otherwise.
// 1 when start lay on the outline (within 0.01): the side's points were added and line 6 clipped at
// line 0 on that side; 0, line 6 unchanged, otherwise or without design data, regions, polygon or end.
int iSfXsBuildTopsoilSide(SfDb* db, SfSection* section, SfSectionLine* line6, const SfSectionPoint* start,
                          const SfSectionLine* line0, const SfSectionLine* line3, int side,
                          const GrPolygonSet* regions, int forceRegion99);

// 1 when the line's outermost point of the side (its first point for side 1, its last for side 2)
// exists and its code lies on that side or on both (code 0); 0 otherwise and for a null line.
int boSfXsBuildSideOuterPtOnSide(const SfSectionLine* line, int side);

// Whether the segments of a probe line overlap a reference line: Overlaps(b) answers as
// pSfSectLineFindOverlap(reference, b) != null for every point b of the probe line (a segment that
// shares an end with the segment from b to its next point, lies on it within 0.001 and where the
// reference has a defined height at the far end). Built once per pair of lines in (n + m) log (n + m);
// each answer costs log m plus the reference points within 0.001 of the segment's ends. Both lines
// must stay unchanged while the index is used.
class SfXsOverlapIndex {
 public:
  SfXsOverlapIndex(const SfSectionLine* reference, const SfSectionLine* probe);
  bool Overlaps(const SfSectionPoint* point) const;

 private:
  struct Entry {
    double offset;                 // the point's offset
    const SfSectionPoint* point;   // a point of the reference line
  };
  bool HeightDefinedAt(float offset) const;

  const SfSectionLine* reference_;  // the line searched
  std::vector<Entry> points_;       // the reference's points by offset
  std::vector<float> offsets_;      // the probe's point offsets, sorted, each once
  std::vector<char> defined_;       // per probe offset: the reference has a defined height there
};
