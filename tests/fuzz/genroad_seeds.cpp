// genroad_seeds: writes the seeds of the generated-road fuzz target's corpus (tests/fuzz/corpus/genroad/)
// into a folder: genroad_seeds FOLDER. Each seed is the bytes (genroadbytes.h) of one road of the tests
// (tests/calc/wholeroad_test.cpp, tests/calc/groundshapes_test.cpp), three sections whose last lies at
// the chainage the test looks at, or of a road with the coverings and the ground the sweep draws with
// --coverings. Run it again after a change to the byte layout and commit the files it writes;
// fuzzer-found inputs in the corpus are kept as they are.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "genroadbytes.h"
#include "support/genroad.h"

using vnt_test::GenRoadOptions;

namespace {

// The options with three sections, the last at the chainage.
GenRoadOptions At(double chainage, GenRoadOptions o) {
  o.sections = 3;
  o.spacing = chainage / 2.5;
  return o;
}

struct Seed {
  const char* name;        // the file's name
  GenRoadOptions options;  // the road
};

std::vector<Seed> Seeds() {
  return {
      {"plain", At(25.0, {})},
      {"symmetric", At(500.0, {.symmetric = true})},
      {"mode1", At(1000.0, {.superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = -0.5})},
      {"placed", At(200.0, {.symmetric = true, .turn = 2.1, .start = {3.5e6, -6.2e6}, .heightShift = 850.0})},
      {"mode1-slope-tops", At(645.0, {.symmetric = true, .bump = 0.8, .korvaGradings = false, .surfaceEdges = false,
                                      .slopeTops = true, .superstructure = 1, .stoneSlope = 1.5})},
      {"rock-cut-slope-top",
       At(1455.0, {.symmetric = true, .groundLift = 2.5, .rockDepth = 0.5, .groundStep = 0.5, .bump = 0.8,
                   .korvaGradings = false, .fillSlopes = true, .rockCut = true, .superstructure = 1,
                   .stoneSlope = 1.0, .stoneIntermedSlope = 1.0, .excavSlope = 1.5, .rockSlopeTop = true})},
      {"layered-relief",
       At(835.0, {.symmetric = true, .groundLift = 5.0, .rockDepth = 1.5, .groundStep = 0.5, .rockCut = true,
                  .topsoil = 3, .unsuitable = 3, .superstructure = 1, .stoneSlope = 1.0, .stoneIntermedSlope = 1.0,
                  .excavSlope = 1.5, .soilDepth = 1.4, .rockUnderSoil = 0.2, .rockWave = 0.6, .relief = 1.0,
                  .blastDepth = 1.4})},
      {"kind3-curbs",
       At(1225.0, {.symmetric = true, .rockDepth = 1.5, .groundStep = 0.5, .bump = 0.8, .korvaGradings = false,
                   .slopeTops = true, .superstructure = 1, .stoneSlope = 10.0, .stoneIntermedSlope = 10.0,
                   .excavSlope = -0.5, .theoKind = 3, .curbs = true, .blastDepth = 1.4})},
      {"fill-curbs-topsoil",
       At(315.0, {.symmetric = true, .groundLift = -1.0, .groundStep = 1.0, .bump = 0.8, .erosion = false,
                  .fillSlopes = true, .topsoil = 3, .curbs = true})},
      {"thin-pavement",
       At(95.0, {.symmetric = true, .groundLift = 2.5, .rockDepth = 1.5, .surfaceEdges = false, .theoKind = 3,
                 .curbs = true, .wearingCourse = 0.06, .baseCourse = 0.09, .subBase = 0.0,
                 .subBaseShoulders = 0.0})},
      {"plaster-wall-rock-crest",
       At(1005.0, {.symmetric = true, .groundLift = 2.5, .rockDepth = 3.5, .groundStep = 0.5, .bump = 0.8,
                   .slopeTops = true, .topsoil = 1, .unsuitable = 2, .soilDepth = 1.3, .rockUnderSoil = 2.0,
                   .rockWave = 0.3, .relief = 1.0, .blastDepth = 1.4, .stepHeight = 1.2, .stepAt = 8.0,
                   .rockStepHeight = 0.4, .rockStepAt = 10.45, .rockAtStep = 0.15})},
      {"plaster-rock-step",
       At(235.0, {.symmetric = true, .groundLift = 0.0, .rockDepth = 3.5, .groundStep = 0.5, .korvaGradings = false,
                  .surfaceEdges = false, .rockCut = true, .unsuitable = 1, .rockSlopeTop = true,
                  .blastDepth = 1.4, .stepHeight = 2.4, .stepAt = 7.45, .rockStepHeight = -1.3,
                  .rockStepAt = 9.3, .stepWidth = 0.0036, .rockStepWidth = 0.0})},
      {"narrow-face-mode1",
       At(1805.0, {.symmetric = true, .groundLift = 0.0, .rockDepth = 0.5, .groundStep = 0.4, .bump = 0.0,
                   .korvaGradings = false, .topsoil = 2, .unsuitable = 2, .superstructure = 1, .stoneSlope = 1.0,
                   .stoneIntermedSlope = 1.0, .excavSlope = -1.0, .soilDepth = 0.8, .rockUnderSoil = 1.0,
                   .rockWave = 1.0, .relief = 1.5, .minDitch = 0.6, .stepHeight = -1.0, .stepAt = 6.0,
                   .stepWidth = 0.0029, .rockAtStep = 0.65})},
      {"ridge-mode1-rock-step",
       At(1855.0, {.symmetric = true, .groundLift = 4.0, .rockDepth = 0.5, .groundStep = 5.0, .bump = 0.8,
                   .korvaGradings = false, .superstructure = 1, .stoneSlope = 1.5, .excavSlope = -1.0,
                   .minDitch = 0.6, .rockStepHeight = 2.8, .rockStepAt = 5.5, .valley = -0.47, .valleyFrom = 8.5})},
      {"wall-rock-near", At(405.0, {.groundLift = 2.5, .rockAtStep = 0.1, .wall = 1.5})},
      {"wall-hillside",
       At(605.0, {.groundLift = 1.0, .groundStep = 0.4, .fillSlopes = true, .relief = 0.5, .wall = 0.8,
                  .hillside = 0.4})},
      {"deep-rock-blast",
       At(745.0, {.symmetric = true, .korvaGradings = false, .deepRockBlast = true, .wearingCourse = 0.3,
                  .baseCourse = 0.45, .subBase = 0.25, .subBaseShoulders = 0.15})},
      {"rock-step-narrow-face",
       At(1105.0, {.rockStepHeight = -1.2, .rockStepAt = 8.25, .rockStepWidth = 0.0005, .rockAtStep = 0.3})},
      // The coverings and the ground the sweep draws with --coverings: a thin topsoil removal over
      // unsuitable soil removed in mode 2 to 0.6 under a plaster 0.2 thick, on ground with points 2
      // apart; mode 1 with one pavement layer 0.3 thick, the rock 0.05 under a ground falling away
      // 2.6:1 beyond the road; thick plasters and protections.
      {"thin-topsoil-over-unsuitable-wall",
       At(185.0, {.symmetric = true, .groundLift = 2.5, .groundStep = 2.0, .topsoil = 1, .unsuitable = 2,
                  .soilDepth = 0.6, .topsoilThickness = 0.1, .plasterThickness = 0.2})},
      {"mode1-one-layer-falling-ground",
       At(55.0, {.symmetric = true, .groundLift = 1.5, .groundStep = 2.0, .korvaGradings = false,
                 .superstructure = 1, .stoneSlope = 1.5, .stoneIntermedSlope = 1.5, .excavSlope = -0.5,
                 .wearingCourse = 0.3, .baseCourse = 0.0, .subBase = 0.0, .subBaseShoulders = 0.0,
                 .rockAtStep = 0.05, .valley = -2.6, .valleyFrom = 7.0})},
      {"thick-coverings",
       At(1325.0, {.symmetric = true, .groundLift = 4.0, .groundStep = 7.5, .topsoil = 2, .unsuitable = 1,
                   .topsoilThickness = 0.3, .plasterThickness = 0.5, .protectionThickness = 0.45})},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: genroad_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Seed& seed : Seeds()) {
    std::ofstream out(folder / seed.name, std::ios::binary);
    const std::string bytes = vnt_fuzz::GenRoadToBytes(seed.options);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "genroad_seeds: cannot write %s\n", (folder / seed.name).c_str());
      return 1;
    }
  }
  return 0;
}
