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
//   landscaping (line 10) from 20 m out on both sides (by offset, method 3), and a closed ditch (41)
//   under the road;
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
//   so the road must rebuild into mirrored sections (unless a hillside tilts its ground);
// - variants of the ground and the tables, each reaching other stages or other ways through them: the
//   ground raised or lowered against the road (deep cuts, high fills), the rock nearer the surface, a
//   bumpy or finely drawn terrain, slope tops on both cut faces of a symmetric road, fill slopes, a rock
//   cut face with rock benches, a topsoil layer and unsuitable soil with their removals (which then
//   build lines 3 and 4, so the surface groups of those lines are left out), superstructure mode 1 with
//   its stone and excavation slopes, the simpler corridor line of theoretical kind 3, and the KORVA
//   gradings, surface edges, plasters and erosion protection each left out, and a curb at the outer end
//   of each shoulder (the coded road parameters' branch chain: line 0 steps straight up there, its two
//   points, 1.02 and 3.9901, at one offset), and the landscaping started at another offset (onto a
//   vertical step of line 0, say);
// - the wider ground: ground in layers (the topsoil and unsuitable-soil tops on the ground, the soil
//   under them), rock at or just under the surface with a long wave, fine relief with steep bumps, rock
//   cut faces ending at a rock slope top, a deeper blast line and minimum ditch depths;
// - steps, steep valleys and hillsides: a vertical step of the ground (the ground, the soil's layers and
//   the rock under them rising or falling together: two points at one offset, the inner end's height
//   first on the right and last on the left, so that every line runs left to right) and one of the rock
//   alone, each on both sides at the same offset or as a steep face of its own width (down to a fraction
//   of a millimetre), the rock at a depth of its own under the ground; a wall of the ground where the
//   road's cut face or fill slope meets it; the ground rising outward on each side so steeply that a cut
//   face reaches it late or not within the section (a steep valley) or falling so (a ridge); and the
//   ground falling across the whole section (a hillside, one side in cut and the other in fill), which
//   leaves the road's ground, and so its sections, asymmetric even when its tables are mirrored;
// - the pavement layers' thicknesses (the layers under the wearing course of no thickness: one layer), and
//   the KORVA gradings of line 2 and of the base layer each left out;
// - the thicknesses of the topsoil layer (and so of its removal), of the soil-cut plasters and of the
//   erosion protection.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/geo.h"

struct SfDb;
struct SfSection;

namespace vnt_test {

constexpr double kGenRoadSpacing = 10.0;  // between sections

struct GenRoadOptions {
  int sections = 200;            // cross sections, one every spacing from half a spacing on
  bool symmetric = false;        // tables and ground mirrored side to side
  double turn = 0.0;             // direction of the centre line, radians counter-clockwise from plan x
  GeoPoint2d start{0.0, 0.0};    // plan point of chainage 0
  double heightShift = 0.0;      // added to every height of the road and its ground
  double spacing = kGenRoadSpacing;  // between sections (the ground rolls over 1.3 km whatever it is)
  // Variants; the defaults give the benchmark's road.
  double groundLift = 0.0;       // added to the ground's heights only: above 0 deeper cuts, below higher fills
  double rockDepth = 3.5;        // the rock's mean depth below the terrain
  double groundStep = 5.0;       // between the points of the ground lines
  double bump = 0.0;             // every other ground point raised by this much (a bumpy terrain)
  bool korvaGradings = true;     // KORVA special gradings of line 2 and of the base layer, each unless
  bool blastLine = true;         //   left out: line 2's (the blast line, blastDepth under the road)
  bool baseGrading = true;       //   the base layer's (60)
  bool deepRockBlast = false;    // a deep rock blast (DEEPROCKBLASTS) blastDepth under the road, tied out to
                                 //   the cut faces' tops (6.00): line 2 where no KORVA grading gives it
  bool surfaceEdges = true;      // surface edges at the shoulders' outer ends (line 5)
  bool plasters = true;          // soil-cut plasters
  bool erosion = true;           // erosion protection
  bool slopeTops = false;        // symmetric: each cut face with a slope top (6.00) 1.0 up
  bool fillSlopes = false;       // fill slopes (7.01) beyond the cut faces, falling 1:1.5 to the ground
  bool rockCut = false;          // a steep rock face (5.00) beyond each ditch, rock benches where it meets soil
  int topsoil = 0;               // 1 to 3: a topsoil layer (topsoilThickness), removed in cut and fill
                                 //   with that code
  int unsuitable = 0;            // 1 to 3: unsuitable soil under the road, removed in that design mode
  int superstructure = 0;        // SUPERSTRUCTUREMODE; 1 with stone and excavation slopes:
  double stoneSlope = 1.0;       //   the stone slopes at the sides, both sides
  double stoneIntermedSlope = 1.5;  //   the intermediate stone slopes, both sides
  double excavSlope = 1.5;       //   the excavation slopes from line 5's ends, both sides
  int theoKind = 1;              // the theoretical kind the engine builds (3: the simpler corridor line)
  bool curbs = false;            // line 0 steps straight up 0.15 at both shoulders' outer ends (a curb)
  double landscapingStart = 20.0;  // the offset the landscaping (line 10) starts at on each side
  // The pavement layers' thicknesses under the lanes and the shoulders (0: the layer has no thickness):
  double wearingCourse = 0.05;   // layer 50
  double baseCourse = 0.2;       // layer 60
  double subBase = 0.5;          // layer 70 under the lanes
  double subBaseShoulders = 0.3;  // layer 70 under the shoulders
  // The wider ground, each off by default:
  double soilDepth = 0.0;        // above 0: ground in layers, the topsoil top (21) and the unsuitable-soil
                                 //   top (11) on the ground, the soil (1) this much lower everywhere; set
                                 //   topsoil and unsuitable for their removals
  double rockUnderSoil = -1.0;   // 0 or more: the rock this far under the soil, not rockDepth under the
                                 //   terrain; never higher than 0.05 under the soil
  double rockWave = 0.0;         // the rock lower by up to this much, in a long wave across and along
  double relief = 0.0;           // fine relief: bumps this high over a 2.5 m wavelength
  bool rockSlopeTop = false;     // rockCut: the rock face ends at a rock slope top (5.01 beyond it)
  double blastDepth = 0.9;       // line 2, the blast line, this far under the road's centre
  double minDitch = 0.0;         // above 0: every ditch at least this deep (the minimum ditch depths)
  // Steps, steep valleys and hillsides, each off by default:
  double stepHeight = 0.0;       // not 0: the ground steps this much up (above 0) or down going outward at
                                 //   stepAt on each side, the rock and the soil's layers with it (not
                                 //   groundStep, the spacing of the ground's points)
  double stepAt = 8.0;           //   the offset of the ground's step
  double rockStepHeight = 0.0;   // not 0: the rock alone steps this much up or down going outward at
                                 //   rockStepAt on each side (a step up only as far as the rock stays 0.05
                                 //   under the soil)
  double rockStepAt = 6.5;       //   the offset of the rock's step, its face clear of the ground step's
  double stepWidth = 0.0;        // 0: each step straight up or down (two points at one offset); above 0:
                                 //   a steep face this wide, from the step's offset outward
  double rockStepWidth = -1.0;   // 0 or more: the rock's step so, stepWidth then the ground's alone;
                                 //   below 0: stepWidth for both
  double rockAtStep = -1.0;      // 0 or more: the rock this far under the ground (as it lies without
                                 //   bumps and relief) across the whole section, in place of rockDepth,
                                 //   rockUnderSoil and rockWave: at a step of the rock its upper end so,
                                 //   its lower side the step's height deeper; never higher than 0.05
                                 //   under the soil
  double wall = 0.0;             // not 0: the ground, the soil's layers and the rock under them step this
                                 //   much up (a wall) or down going outward, on each side where line 0 of
                                 //   the road built without it meets the ground (the foot of a cut face
                                 //   or of a fill slope); see GenRoad
  double valley = 0.0;           // above 0: a steep valley, the ground rising this much per run outward
                                 //   from valleyFrom on each side; below 0: a ridge, the ground falling so
  double valleyFrom = 6.0;       //   the offset the valley's sides or the ridge's flanks start at
  double hillside = 0.0;         // the ground falling this much per run from left to right across the
                                 //   whole section: not mirror-symmetric, whatever `symmetric` makes of
                                 //   the tables
  // The coverings' and the removals' thicknesses, each as in the benchmark's road by default:
  double topsoilThickness = -1.0;  // 0 or more: the topsoil layer (line 21 down to what lies under it)
                                   //   this thick, in ground in layers too (the unsuitable-soil top this
                                   //   much under the ground, the soil still soilDepth under it, at least
                                   //   as deep); below 0: 0.3, and in ground in layers none
  double plasterThickness = 0.2;   // the soil-cut plasters'
  double protectionThickness = -1.0;  // 0 or more: the erosion protection this thick at its top, at its
                                      //   bottom and in a low soil cut; below 0: 0.3, 0.5 and 0.2
};
constexpr int kGenRoadComposedJoined = 80;   // composed line: ditch lines joined
constexpr int kGenRoadComposedOutline = 81;  // composed line: outline of pavement layers

// The generated road, owned by its database.
class GenRoad {
 public:
  // With a wall, the road is first built without it, in its plain placement (not turned, moved, raised
  // or lowered), and rebuilt: in each section the wall stands on each side at the end of that road's
  // line 0, its inner end on the ground lines as they lie without it (so that line 0 meets the ground at
  // the wall's foot or top), in every placement alike; on a road whose ground is mirrored, at the right
  // end's offset on both sides. A section whose line 0 reaches the section's edge or ends within 1 cm of
  // a step's face has no wall on that side.
  explicit GenRoad(const GenRoadOptions& options = {});
  ~GenRoad();
  GenRoad(const GenRoad&) = delete;
  GenRoad& operator=(const GenRoad&) = delete;

  SfDb* db() const { return db_; }
  const GenRoadOptions& options() const { return options_; }
  double length() const { return options_.spacing * options_.sections; }

  // Every section rebuilt through the driver; false when the rebuild did not run.
  bool Rebuild() const;

  // The section nearest the chainage, null when the road has none.
  SfSection* SectionAt(double chainage) const;
  // The numbers of the computed lines of the section nearest the chainage, each after a blank.
  std::string LinesAt(double chainage) const;
  // The lines of the section nearest the chainage, one per row: the computed ones ("line N:"), then the
  // ground ("ground line N:"), each point as (offset,height,code) or (offset,gap).
  std::string Describe(double chainage) const;
  // How many sections hold each of the computed lines numbered (at least 2 points).
  std::vector<long> Holding(const std::vector<int>& numbers) const;
  // Every section's computed lines and points.
  std::pair<long, long> Computed() const;

 private:
  SfDb* db_;                // owned
  GenRoadOptions options_;  // as built
};

}  // namespace vnt_test
