// The generated-road fuzz target's bytes and seeds: options written as bytes read back as written, every
// field (a field left behind by the writer or read from another field's bytes would make the seeds other
// roads than the tests'); any bytes read give options in their ranges, 3 to 6 sections, and nothing the
// generator is not made for (a sub-base thicker under the shoulders, a level excavation slope); every seed
// rebuilds with a top surface in each section (a seed that stopped reaching the engine would pass the
// corpus replay silently); and the seeds in the corpus are what the seed writer writes now.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "genroadbytes.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/genroad.h"
#include "support/shellrun.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

namespace {

// Every field's value in the order of the bytes, with its range where it has one.
struct Field {
  double value, lo, hi;
};
class Collect {
 public:
  void Flag(bool& v) { fields_.push_back({v ? 1.0 : 0.0, 0.0, 1.0}); }
  void Pick(int& v, std::initializer_list<int> values) {
    fields_.push_back({static_cast<double>(v), static_cast<double>(*values.begin()),
                       static_cast<double>(values.end()[-1])});
  }
  void Real(double& v, double lo, double hi, double) { fields_.push_back({v, lo, hi}); }
  void Switch(double& v, double lo, double hi, double) {
    fields_.push_back({v, v == vnt_fuzz::kGenRoadOff ? v : lo, hi});
  }
  void Share(double& v, double whole, int lo, int hi) { fields_.push_back({v, whole / hi, whole / lo}); }
  const std::vector<Field>& fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

std::vector<Field> Fields(GenRoadOptions o) {
  Collect c;
  vnt_fuzz::GenRoadFields(c, o);
  return c.fields();
}

TEST(GenRoadBytes, OptionsWrittenReadBackAsWritten) {
  const std::pair<const char*, GenRoadOptions> cases[] = {
      {"the defaults in three sections", {.sections = 3}},
      {"every flag flipped and every number off its default",
       {.sections = 6, .symmetric = true, .turn = 6.283, .start = {-7e6, 6999000.0}, .heightShift = -150.0,
        .spacing = 742.0, .groundLift = -5.0, .rockDepth = 0.05, .groundStep = 0.3, .bump = 1.5,
        .korvaGradings = false, .blastLine = false, .baseGrading = false, .deepRockBlast = true,
        .surfaceEdges = false, .plasters = false, .erosion = false, .slopeTops = true, .fillSlopes = true,
        .rockCut = true, .topsoil = 3, .unsuitable = 2, .superstructure = 1, .stoneSlope = 10.0,
        .stoneIntermedSlope = 0.2, .excavSlope = -2.0, .theoKind = 3, .curbs = true, .landscapingStart = 29.0,
        .wearingCourse = 0.01, .baseCourse = 0.6, .subBase = 0.8, .subBaseShoulders = 0.8, .soilDepth = 2.0,
        .rockUnderSoil = 0.05, .rockWave = 1.5, .relief = 0.2, .rockSlopeTop = true, .blastDepth = 3.0,
        .minDitch = 0.6, .stepHeight = -3.0, .stepAt = 7.4995, .rockStepHeight = 2.8, .rockStepAt = 20.0,
        .stepWidth = 0.0036, .rockStepWidth = 0.0005, .rockAtStep = 0.65, .wall = 3.0, .valley = -0.47,
        .valleyFrom = 8.5, .hillside = 0.7, .topsoilThickness = 0.02, .plasterThickness = 0.6,
        .protectionThickness = 0.05}},
      {"the generator's switches at 0 and the ground's points 10 apart",
       {.sections = 4, .groundStep = 10.0, .rockUnderSoil = 0.0, .rockStepWidth = 0.0, .rockAtStep = 0.0,
        .topsoilThickness = 0.0, .protectionThickness = 0.0}},
  };
  for (const auto& [name, options] : cases) {
    SCOPED_TRACE(name);
    const std::string bytes = vnt_fuzz::GenRoadToBytes(options);
    const GenRoadOptions read =
        vnt_fuzz::GenRoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::vector<Field> written = Fields(options), got = Fields(read);
    ASSERT_EQ(got.size(), written.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].value, written[i].value) << "field " << i;
  }
}

std::vector<uint8_t> Bytes(const GenRoadOptions& o) {
  const std::string bytes = vnt_fuzz::GenRoadToBytes(o);
  return {bytes.begin(), bytes.end()};
}

TEST(GenRoadBytes, AnyBytesGiveOptionsInTheirRanges) {
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"no bytes", {}},
      {"one byte", {0xff}},
      {"every byte 0", std::vector<uint8_t>(200, 0x00)},
      {"every byte 0xff", std::vector<uint8_t>(200, 0xff)},
      {"every byte 0x7f", std::vector<uint8_t>(200, 0x7f)},
      {"a number cut short", std::vector<uint8_t>(4, 0xa5)},
      {"a level excavation slope", Bytes({.superstructure = 1, .excavSlope = 0.0})},
      {"a sub-base thicker under the shoulders", Bytes({.subBase = 0.1, .subBaseShoulders = 0.4})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const GenRoadOptions o = vnt_fuzz::GenRoadFromBytes(bytes.data(), bytes.size());
    EXPECT_GE(o.sections, 3);
    EXPECT_LE(o.sections, 6);
    const std::vector<Field> fields = Fields(o);
    for (size_t i = 0; i < fields.size(); ++i) {
      // A field the bytes leave as GenRoadOptions has it may lie outside: the defaults are in range too.
      EXPECT_GE(fields[i].value, fields[i].lo - 1e-9) << "field " << i;
      EXPECT_LE(fields[i].value, fields[i].hi + 1e-9) << "field " << i;
    }
    EXPECT_LE(o.subBaseShoulders, o.subBase);
    EXPECT_GE(std::fabs(o.excavSlope), vnt_fuzz::kGenRoadLeastExcavSlope);
  }
}

const fs::path kCorpus = fs::path(VNT_SOURCE_DIR) / "tests/fuzz/corpus/genroad";

// The seed writer's seeds, written into a scratch folder; each the file's name and its bytes.
std::vector<std::pair<std::string, std::string>> WrittenSeeds(const vnt_test::TempDir& dir) {
  const fs::path out = dir.path() / "seeds";
  const vnt_test::Outcome o = vnt_test::RunShell(
      vnt_test::Q(fs::path(VNT_BINARY_DIR) / "tests/fuzz/genroad_seeds") + " " + vnt_test::Q(out), dir.path() / "stderr");
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  std::vector<std::pair<std::string, std::string>> seeds;
  if (fs::is_directory(out))
    for (const auto& e : fs::directory_iterator(out))
      seeds.emplace_back(e.path().filename().string(), vnt_test::ReadFile(e.path().string()));
  return seeds;
}

TEST(GenRoadCorpus, CommittedSeedsAreWhatTheSeedWriterWritesAndEachRebuilds) {
  const vnt_test::TempDir dir("genroad-seeds-");
  const auto seeds = WrittenSeeds(dir);
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == vnt_test::ReadFile((kCorpus / name).string()))
        << "tests/fuzz/corpus/genroad/" << name
        << " differs from what genroad_seeds writes: run build/tests/fuzz/genroad_seeds on that folder and commit it";
    const GenRoad road(vnt_fuzz::GenRoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(road.Rebuild());
    const SfLayerId top = lSfLayerIdMake(iSfDbGetCalcTheo(road.db()), 0);
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
      const SfSectionLine* line = pSfSectFindLine(s, top);
      EXPECT_TRUE(line && iSfSectLineCountPts(line) > 1) << "section at " << s->chainage;
    }
  }
}

}  // namespace
