// 3D lines of one road layer from the cross sections: every section's line of the layer becomes a 3D
// line in plan coordinates; optionally the strips between consecutive sections become area polygons;
// the lines of sections marked for it (FLAGS bit 4) take in the ends of other lines that meet them;
// crossing lines are trimmed against each other; and points of equal code are joined from section to
// section.
//
// The passes over a line set pair two lines only where their plan extents overlap (grown by the
// tolerance), walking the lines sorted by the left edge of their extents, so a road of sections that
// each hold one line costs about linear time. Orders that decide results are stable: lines in set
// order, records of equal measure in the order they were made.
//
// A section's 3D line carries the layer's name in a caller-given field; a line of a marked section is
// labelled "AdjustslopeCorner", which is what the corner pass looks for. Plan points come from the
// section's placement (position, direction, skew and tilt).
#pragma once

#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfSectionSet;

// Where the passes put what they make; the caller owns both sets.
struct SfXs3dModel {
  GrLineSet* lines;        // 3D lines and connectors
  GrPolygonSet* polygons;  // strip polygons; may be null when no areas are built
};

// The crossing of two 3D lines as the trimming pass records it.
struct SfXsCrossRec {
  GrLine* a;          // the line probed from
  GrLine* b;          // the line it crosses
  double difference;  // |zA - zB| at the crossing
  bool found;         // a crossing was found
};

inline constexpr const char* kSfXsAdjustSlopeCorner = "AdjustslopeCorner";

// Runs the section lines (when guard and sections are given), then the corner adjustment, the
// trimming and the code connectors, with the tolerance 0.001.
void vSfXsBuild3dLines(SfXs3dModel* target, const SfDb* db, const void* guard, const SfSectionSet* sections,
                       SfLayerId layerId, const char* fieldName, bool buildAreas);

// One 3D line per section that holds the layer's line (a gap becomes an invisible move), and with
// buildAreas the strip polygons between consecutive sections (a strip's ring loses its spikes, where a
// cross line runs back over itself, and is dropped when its area is 0.001 or less in magnitude; the
// strips closed together are joined into one polygon). Nothing without a target, guard or sections.
void vSfXsBuildSection3dLines(SfXs3dModel* target, const SfDb* db, const void* guard,
                              const SfSectionSet* sections, SfLayerId layerId, bool buildAreas,
                              const char* fieldName, double tol);

// For each line labelled "AdjustslopeCorner" and each other line whose last point lies within tol
// (plan) of it: that point takes the common height (the greater of the two, the smaller when the
// other line's last stretch falls) and is inserted into the labelled line unless a vertex lies within
// tol; a labelled line that took more than one point loses its last element.
void vSfXsBuildAdjustSlopeCorners(GrLineSet* lines, double tol);

// For each line the crossing with another line of the smallest height difference is recorded; the
// records are taken smallest difference first and both lines of each end at their crossing with the
// common height (the smaller when B's stretch falls, else the greater), their later elements deleted.
void vSfXsBuildTrimCrossingLines(GrLineSet* lines, double tol);

// For consecutive sections whose lines of the layer have distinct first and last points, a 3D line from
// each point of one to the corresponding point of the next (pairs walked side by side from the outer
// ends) whose codes agree in major and middle part, except pairs of two first or two last points and
// pairs holding a gap.
void vSfXsBuildCodeConnectors(SfXs3dModel* target, const SfSectionSet* sections, SfLayerId layerId);

// The first plan crossing, over the straight stretches of a then of b, that lies farther than tol from
// the end point of both stretches. With probeOnly only out is filled; otherwise both lines end there
// at the common height. False when there is none.
bool boSfXsBuildCrossLines3d(SfXsCrossRec* out, GrLine* a, GrLine* b, double tol, bool probeOnly);
// Whether the stretch starting at elm ends lower than it starts.
bool boSfXsBuildElmFalls(const GrLine* line, const GrElm* elm);
// Deletes every element after elm.
void vSfXsBuildDeleteElmsAfter(GrLine* line, GrElm* elm);
