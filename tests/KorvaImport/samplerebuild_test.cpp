// The sample projects as a host meets them: imported into a road file with every flag, the road file
// loaded, and every cross section rebuilt through the construction driver from the imported design
// tables. Each rebuilt section must keep plain invariants, and its pavement must match what the imported
// profile of the section showed: the same layers, reaching across the centre, the top one ending on the
// shoulder edges' surface-edge line.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "calc/driver.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/korvaproject.h"
#include "support/roadchecks.h"
#include "support/sfdbptr.h"

namespace {

using vnt_test::DbPtr;

constexpr int kTopLine = 0;            // the road surface
constexpr int kEdgeLine = 5;           // the surface-edge line of the pavement
constexpr int kFirstLayer = 50;        // pavement layer lines, top down
constexpr int kLastLayer = 73;
constexpr double kAboveTop = 0.001;    // how far a layer may lie above the surface (rounding)
constexpr double kBackward = 0.0005;   // how far a run's offsets may step back (coincident points)
constexpr double kReach = 1000.0;      // no point of a section lies this far from the centre
constexpr size_t kShown = 25;          // faults listed in a failure message

bool IsLayer(int number) { return number >= kFirstLayer && number <= kLastLayer; }

struct Pt {
  double x;  // offset
  double y;  // height
};
using Stretch = std::vector<Pt>;  // a run: defined points between gaps, in line order

std::vector<Stretch> Runs(const SfSectionLine* line) {
  std::vector<Stretch> runs(1);
  for (SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    if (p->height > kSfDefinedAbove)
      runs.back().push_back({p->offset, p->height});
    else if (!runs.back().empty())
      runs.emplace_back();
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

// Whether one run reaches from the left of the offset to its right (or through it).
bool Spans(const std::vector<Stretch>& runs, double x) {
  for (const Stretch& r : runs) {
    const auto [lo, hi] = std::minmax_element(r.begin(), r.end(), [](Pt a, Pt b) { return a.x < b.x; });
    if (lo->x <= x && x <= hi->x) return true;
  }
  return false;
}

// The highest height of the lines' segments at the offset (a vertical segment gives its upper end);
// NaN where no segment lies over it.
double TopAt(const std::vector<Stretch>& runs, double x) {
  double top = std::numeric_limits<double>::quiet_NaN();
  for (const Stretch& r : runs)
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const Pt a = r[i], b = r[i + 1];
      if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
      const double y = a.x == b.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
      if (std::isnan(top) || y > top) top = y;
    }
  return top;
}

// The height of a run at the offset, the lowest where the run passes over it more than once; NaN off it.
double RunAt(const Stretch& r, double x) {
  double low = std::numeric_limits<double>::quiet_NaN();
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const Pt a = r[i], b = r[i + 1];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    const double y = a.x == b.x ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    if (std::isnan(low) || y < low) low = y;
  }
  return low;
}

// Whether the point lies on one of the runs' segments within tol.
bool OnLine(const std::vector<Stretch>& runs, Pt p, double tol) {
  for (const Stretch& r : runs)
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const Pt a = r[i], b = r[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
      if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= tol) return true;
    }
  return false;
}

// What a section's imported profile showed of its pavement.
struct Imported {
  std::set<int> layers;  // pavement layer lines with points
  std::set<int> across;  // of them, those reaching across the centre
};

class SampleRebuild : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(vnt_test::LoadSampleSettings()); }

  // Imports the sample into a road file and loads that file into db; the theoretical kind.
  int Load() {
    EXPECT_EQ(project_.Export(project_.Sample(GetParam()), kKorvaFlagsAll), 0) << project_.log();
    EXPECT_EQ(boSfFileLoad(db_, project_.roadPath().c_str()), 1);
    return iSfDbGetCalcTheo(db_);
  }

  std::map<double, Imported> ImportedPavement(int theo) const {
    std::map<double, Imported> out;
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s)) {
      Imported& in = out[s->chainage];
      for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
        const int n = iSfLayerIdGetNumber(l->id);
        if (iSfLayerIdGetKind(l->id) != theo || !IsLayer(n)) continue;
        const std::vector<Stretch> runs = Runs(l);
        if (runs.empty()) continue;
        in.layers.insert(n);
        if (Spans(runs, 0.0)) in.across.insert(n);
      }
    }
    return out;
  }

  vnt_test::KorvaProject project_;
  DbPtr db_;
};

TEST_P(SampleRebuild, EverySectionKeepsItsInvariantsAndItsPavement) {
  const int theo = Load();
  const std::map<double, Imported> imported = ImportedPavement(theo);
  ASSERT_FALSE(imported.empty());
  ASSERT_EQ(iSfCalcSectionsRebuild(db_, nullptr, pSfDbGetAlignLines(db_), nullptr), 1);

  std::vector<std::string> faults;
  auto fault = [&](double chainage, int kind, int number, const std::string& what) {
    faults.push_back(fmt::format("{:.0f} line ({}, {}): {}", chainage, kind, number, what));
  };
  long sections = 0, layerLines = 0, edgeLines = 0;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_)); s; s = pSfSectGetNext(s)) {
    ++sections;
    const double c = s->chainage;
    // Every line of the section: finite coordinates, no undefined offset, -99999 only as a gap's height.
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      const int kind = iSfLayerIdGetKind(l->id), number = iSfLayerIdGetNumber(l->id);
      for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) {
        if (!std::isfinite(p->offset) || !std::isfinite(p->height))
          fault(c, kind, number, fmt::format("a point at ({}, {})", p->offset, p->height));
        else if (std::fabs(p->offset) >= kReach)
          fault(c, kind, number, fmt::format("a point at offset {}", p->offset));
        else if (p->height <= kSfDefinedAbove && p->height != kSfGapHeight)
          fault(c, kind, number, fmt::format("height {} at offset {}", p->height, p->offset));
        else if (std::fabs(p->height) >= kReach && p->height != kSfGapHeight)
          fault(c, kind, number, fmt::format("height {} at offset {}", p->height, p->offset));
      }
    }

    const std::vector<Stretch> top = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, kTopLine)));
    if (top.empty()) fault(c, theo, kTopLine, "missing");
    // The top layer ends on the surface-edge line on each side where that line has a run: the edges
    // cut the layers, whether the layer meets a point of the run or crosses it between two.
    const std::vector<Stretch> edges = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, kEdgeLine)));
    if (!edges.empty()) ++edgeLines;
    if (const std::vector<Stretch> first = Runs(pSfSectFindLine(s, lSfLayerIdMake(theo, kFirstLayer)));
        !first.empty()) {
      for (const bool left : {true, false}) {
        bool edgeOnSide = false;
        for (const Stretch& r : edges)
          edgeOnSide |= std::all_of(r.begin(), r.end(), [&](Pt p) { return left ? p.x < 0 : p.x > 0; });
        const Pt end = left ? first.front().front() : first.back().back();
        if (edgeOnSide && !OnLine(edges, end, kAboveTop))
          fault(c, theo, kFirstLayer, fmt::format("ends at ({:.4f}, {:.4f}), off the surface-edge line", end.x, end.y));
      }
    }
    std::set<int> rebuilt;
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      const int number = iSfLayerIdGetNumber(l->id);
      if (iSfLayerIdGetKind(l->id) != theo || !IsLayer(number)) continue;
      const std::vector<Stretch> runs = Runs(l);
      if (runs.empty()) continue;
      ++layerLines;
      if (Spans(runs, 0.0)) rebuilt.insert(number);
      for (const Stretch& r : runs) {
        // Offsets run one way through a run (left to right as the engine leaves its lines).
        for (size_t i = 0; i + 1 < r.size(); ++i)
          if (r[i + 1].x < r[i].x - kBackward)
            fault(c, theo, number, fmt::format("steps back from {:.4f} to {:.4f}", r[i].x, r[i + 1].x));
        // Nowhere above the surface: at the layer's points and at the surface's points over the layer.
        auto above = [&](double x, double y) {
          const double t = TopAt(top, x);
          if (!std::isnan(t) && y > t + kAboveTop)
            fault(c, theo, number, fmt::format("{:.4f} above the surface at offset {:.4f}", y - t, x));
        };
        for (const Pt& p : r) above(p.x, p.y);
        for (const Stretch& t : top)
          for (const Pt& p : t)
            if (const double y = RunAt(r, p.x); !std::isnan(y) && y > p.y + kAboveTop)
              fault(c, theo, number, fmt::format("{:.4f} above the surface point at offset {:.4f}", y - p.y, p.x));
      }
    }
    // The pavement the imported profile showed at this chainage, across the centre.
    const auto in = imported.find(c);
    if (in == imported.end()) continue;
    for (int n : in->second.across)
      if (!rebuilt.count(n)) fault(c, theo, n, "no longer reaches across the centre");
    for (int n : in->second.layers)
      if (!pSfSectFindLine(s, lSfLayerIdMake(theo, n))) fault(c, theo, n, "missing");
  }
  // No notch in a computed line, nothing of line 1, the coverings or the layers above line 0, no
  // covering inside the rock or running on beyond line 0's end, and no layer above the one over it.
  for (std::string& fault : vnt_test::GeometryFaults(db_)) faults.push_back(std::move(fault));
  EXPECT_EQ(static_cast<size_t>(sections), imported.size());
  EXPECT_GE(layerLines, sections) << "every section has pavement layers";
  EXPECT_EQ(edgeLines, sections) << "every section has its shoulder edges on line 5";
  std::string shown;
  for (size_t i = 0; i < std::min(faults.size(), kShown); ++i) shown += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults over " << sections << " sections:" << shown;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRebuild, ::testing::Values("e6-hov", "bane-nordlandsbanen"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
