// Test support: a generated road that reaches every stage of the cross-section construction engine,
// for tests on whole roads and for the engine benchmark.
//
// A straight centre line with a gently rolling vertical alignment, one cross section every 10 m reaching
// 30 m to either side, each with a terrain line and a rock line (physical lines, kind 2: 1 terrain, 6 rock)
// that rise and fall along the road so that sections lie in cut and in fill. The design data
// (superstructure mode 0, every BUILDSETTINGS bit on but 0x200000, the trim of the special-grading line
// to the rock region) hold:
// - surface-generation groups for the road surface (layer 0: lanes and shoulders, then on each side a
//   ditch and a cut face to the ground, on the right with a slope top 6.00 part way up), for layers 3, 4
//   and 40, for the ditch layers 45 to 47 and an extra surface (layer 100, so every stage flag is on);
// - a pavement package, on soil and on rock, of three layers (50, 60, 70) under the lanes and shoulders,
//   with gradual-layer records at the lane edges and surface edges at the shoulders' outer ends (line 5)
//   whose lowest layer is tied to the terrain and to the special-grading line;
// - KORVA special gradings of layer 2 (line 2) and of the base layer 60;
// - soil-cut plasters (line 9) on the right and an erosion protection package (line 14) on the left,
//   landscaping (line 10) from 20 m out on both sides, and a closed ditch (41) under the road;
// - a tunnel parameter table placing a tunnel (layer 30, the standard class with a half-circle roof)
//   over the middle fifth of the road;
// and the layer names hold two composed mass layers (80: the ditch lines 45 and 46 joined; 81: the
// outline of the pavement layers 50 and 70). The topsoil removal line (6) follows from BUILDSETTINGS.
//
// Options change where the road lies, its asymmetries and how it is built:
// - placement: the centre line turned by an angle about its start, the start moved to a plan point, every
//   height raised or lowered; the section lines in the section plane are the same in every placement
//   (heights aside), so the engine must build the same sections, and plan results move along;
// - symmetric: every table and the ground mirror side to side (the right slope top, the right-only ditch
//   layer 47, the one-sided plasters and erosion protection and the ground's cross fall are left out),
//   so the road must rebuild into mirrored sections;
// - superstructure mode 1: the pavement layers are laid under line 0 by depth and the layer 1 line and
//   the excavation slope line (7) follow the slopes of a STONEEXCAVATIONSLOPES entry over the road;
// - a bumped terrain: points every 1.0 across instead of every 5.0, every other one raised, so that
//   slopes end on a ground of many short pieces.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/geo.h"

struct SfDb;
struct SfSection;

namespace vnt_test {

struct GenRoadOptions {
  int sections = 200;            // cross sections, one every kGenRoadSpacing from chainage 5
  bool symmetric = false;        // tables and ground mirrored side to side
  double turn = 0.0;             // direction of the centre line, radians counter-clockwise from plan x
  GeoPoint2d start{0.0, 0.0};    // plan point of chainage 0
  double heightShift = 0.0;      // added to every height of the road and its ground
  int superstructureMode = 0;    // SUPERSTRUCTUREMODE; 1 adds excavation slopes (STONEEXCAVATIONSLOPES)
  double terrainBump = 0.0;      // terrain points every 1.0 across, every other one raised by this
};

constexpr double kGenRoadSpacing = 10.0;  // between sections
constexpr int kGenRoadComposedJoined = 80;   // composed line: ditch lines joined
constexpr int kGenRoadComposedOutline = 81;  // composed line: outline of pavement layers

// The generated road, owned by its database.
class GenRoad {
 public:
  explicit GenRoad(const GenRoadOptions& options = {});
  ~GenRoad();
  GenRoad(const GenRoad&) = delete;
  GenRoad& operator=(const GenRoad&) = delete;

  SfDb* db() const { return db_; }
  const GenRoadOptions& options() const { return options_; }
  double length() const { return kGenRoadSpacing * options_.sections; }

  // Every section rebuilt through the driver; false when the rebuild did not run.
  bool Rebuild() const;

  // The section nearest the chainage, null when the road has none.
  SfSection* SectionAt(double chainage) const;
  // The numbers of the computed lines of the section nearest the chainage, each after a blank.
  std::string LinesAt(double chainage) const;
  // How many sections hold each of the computed lines numbered (at least 2 points).
  std::vector<long> Holding(const std::vector<int>& numbers) const;
  // Every section's computed lines and points.
  std::pair<long, long> Computed() const;

 private:
  SfDb* db_;                // owned
  GenRoadOptions options_;  // as built
};

}  // namespace vnt_test
