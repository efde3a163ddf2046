// The road files the engine fuzz target starts from: a road saved through the road file and loaded
// back must rebuild into the same sections as the road in memory (else a table the file drops or
// bends would go unnoticed, and the fuzzer would start from a road that reaches less of the engine),
// and every seed the seed writer made still loads and rebuilds, each of its sections with a top
// surface (a seed that stopped reaching the engine would pass the corpus replay silently), and the
// seeds in the corpus are what the seed writer writes now (a seed left behind by a change to the
// generated road, the import or the road file would start the fuzzer from a road no caller makes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "calc/driver.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/genroad.h"
#include "support/sfdbptr.h"
#include "support/shellrun.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::DbPtr;
using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

namespace {

// One computed line of a section.
struct Line {
  double chainage;                   // of its section
  int number;                        // line number
  std::vector<SfSectionPoint> pts;   // its points
};

std::vector<Line> ComputedLines(const SfDb* db) {
  const int theo = iSfDbGetCalcTheo(db);
  std::vector<Line> out;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      if (iSfLayerIdGetKind(l->id) != theo) continue;
      Line line{s->chainage, iSfLayerIdGetNumber(l->id), {}};
      for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) line.pts.push_back(*p);
      out.push_back(std::move(line));
    }
  return out;
}

std::string Text(const Line& l) {
  std::string text = fmt::format("{:.3f} line {}:", l.chainage, l.number);
  for (const SfSectionPoint& p : l.pts) text += fmt::format(" ({:.4f} {:.4f} {})", p.offset, p.height, iSfSectPtGetCode(&p));
  return text;
}

// The lines that differ: another section or number, another count of points, another code, or a point
// moved by more than tol; empty when the two agree.
std::vector<std::string> Differences(const std::vector<Line>& got, const std::vector<Line>& expected, double tol) {
  std::vector<std::string> out;
  if (got.size() != expected.size()) out.push_back(fmt::format("{} lines, expected {}", got.size(), expected.size()));
  for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
    const Line& a = got[i];
    const Line& b = expected[i];
    bool same = a.chainage == b.chainage && a.number == b.number && a.pts.size() == b.pts.size();
    for (size_t k = 0; same && k < a.pts.size(); ++k)
      same = iSfSectPtGetCode(&a.pts[k]) == iSfSectPtGetCode(&b.pts[k]) &&
             std::fabs(a.pts[k].offset - b.pts[k].offset) <= tol && std::fabs(a.pts[k].height - b.pts[k].height) <= tol;
    if (!same) out.push_back(Text(a) + "\n  expected " + Text(b));
  }
  return out;
}

// Section lines hold single-precision values; the road file keeps them to the millimetre and better.
constexpr double kTol = 0.002;

int Rebuild(SfDb* db) { return iSfCalcSectionsRebuild(db, nullptr, pSfDbGetAlignLines(db), nullptr); }

struct RoundTripCase {
  const char* name;
  GenRoadOptions options;
  std::vector<int> stageLines;  // lines that stand in some section: the road reaches their stages
};

TEST(EngineCorpusTest, GeneratedRoadRebuildsTheSameAfterTheRoadFile) {
  const RoundTripCase cases[] = {
      {"as generated",
       {.sections = 24},
       {0, 1, 2, 5, 6, 9, 10, 14, 30, 31, 40, 41, 45, 46, 47, 50, 60, 70, 80, 81, 100}},
      // Without the right-only ditch layer 47; the plasters stand in no section of this short road.
      {"mirrored, turned, at map coordinates, raised",
       {.sections = 12, .symmetric = true, .turn = 0.7, .start = {598000.0, 6643000.0}, .heightShift = 250.0},
       {0, 1, 2, 5, 6, 10, 14, 30, 31, 40, 41, 45, 46, 50, 60, 70, 80, 81, 100}},
  };
  const vnt_test::TempDir dir("engine-corpus-");
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GenRoad inMemory(c.options);
    ASSERT_TRUE(inMemory.Rebuild());
    const GenRoad saved(c.options);
    const std::string path = (dir.path() / "road.sfi").string();
    ASSERT_EQ(boSfFileWriteDb(saved.db(), path.c_str()), 1);
    DbPtr loaded;
    ASSERT_EQ(boSfFileLoad(loaded, path.c_str()), 1);
    ASSERT_EQ(Rebuild(loaded), 1);
    const std::vector<long> holding = inMemory.Holding(c.stageLines);
    for (size_t i = 0; i < c.stageLines.size(); ++i) EXPECT_GT(holding[i], 0) << "line " << c.stageLines[i];
    const std::vector<Line> expected = ComputedLines(inMemory.db());
    const std::vector<std::string> differences = Differences(ComputedLines(loaded), expected, kTol);
    if (!differences.empty())
      ADD_FAILURE() << differences.size() << " lines differ, the first:\n" << differences.front();
  }
}

const fs::path kCorpus = fs::path(VNT_SOURCE_DIR) / "tests/fuzz/corpus/engine";
// The seeds of the seed writer (tests/fuzz/engine_seeds.cpp).
const std::set<std::string> kSeeds = {"genroad.sfi",        "genroad-mirrored-placed.sfi", "genroad-pipes.sfi",
                                      "genroad-coded.sfi",  "genroad-tables.sfi",          "genroad-tables-mode1.sfi",
                                      "e6-hov-400-600.sfi", "e6-hov-1320-1520.sfi",        "bane-nordlandsbanen.sfi"};

TEST(EngineCorpusTest, EverySeedRebuildsWithATopSurfaceInEachSection) {
  const fs::path& corpus = kCorpus;
  for (const std::string& name : kSeeds) {
    SCOPED_TRACE(name);
    const fs::path path = corpus / name;
    ASSERT_TRUE(fs::exists(path));
    DbPtr db;
    ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1);
    ASSERT_EQ(Rebuild(db), 1);
    const SfSectionSet* sections = pSfDbGetCrossSections(db);
    ASSERT_GT(iSfSectsGetCount(sections), 0);
    const SfLayerId top = lSfLayerIdMake(iSfDbGetCalcTheo(db), 0);
    for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
      const SfSectionLine* line = pSfSectFindLine(s, top);
      EXPECT_TRUE(line && iSfSectLineCountPts(line) > 1) << "section at " << s->chainage;
    }
  }
}

// The seed writer run again writes the committed seeds byte for byte, and no other file.
TEST(EngineCorpusTest, CommittedSeedsAreWhatTheSeedWriterWrites) {
  const vnt_test::TempDir dir("engine-seeds-");
  const fs::path out = dir.path() / "seeds";
  const vnt_test::Outcome o = vnt_test::RunShell(
      vnt_test::Q(fs::path(VNT_BINARY_DIR) / "tests/fuzz/engine_seeds") + " " + vnt_test::Q(out), dir.path() / "stderr");
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  std::set<std::string> written;
  for (const auto& e : fs::directory_iterator(out)) written.insert(e.path().filename().string());
  EXPECT_EQ(written, kSeeds);
  for (const std::string& name : written) {
    const std::string made = vnt_test::ReadFile((out / name).string());
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == vnt_test::ReadFile((kCorpus / name).string()))
        << "tests/fuzz/corpus/engine/" << name
        << " differs from what engine_seeds writes: run build/tests/fuzz/engine_seeds on that folder and commit it";
  }
}

}  // namespace
