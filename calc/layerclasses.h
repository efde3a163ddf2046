// Side-boundary clipping: after the construction stages of a group have run, the side-boundary
// offsets (SIDEBOUNDARIES) become the section's clip distances, and every theoretical line of the
// classes those stages produced is cut at them.
//
// Classes by mask bit (lines of kind CALCTHEO only):
//   0x1   surfaces 0, 3, 4, 40-43, 45-47
//   0x2   5, 11 and the pavement layers 50-52, 60-62, 70-73
//   0x4   1, 6, 7, 9, 10
//   0x8   2
//   0x10  100 and above with a SURFGEN group of their id, but not the surfaces of the tunnel package
//         in force at the chainage (TUNNELDATA station at or after it)
//   0x20  lines 30 to 32 are never cut
// A side without a boundary gets its clip distance cleared and nothing of it is cut. A line left with
// fewer than two points is removed once both sides are done. With design data the stage runs only when
// BUILDSETTINGS has bit 0x800000; without design data it always runs.
#pragma once

struct SfDb;
struct SfSection;

inline constexpr int kSfBuildSideBoundaries = 0x800000;  // BUILDSETTINGS bit that turns the stage on

void vSfXsBuildLayerClasses(SfDb* db, SfSection* section, int mask);
