// Tunnel data from cross sections and its clean-ups: redundant stations, rotations, surfaces and points,
// unused and equal packages, the simplification loop, layer reduction, the rotations added where the
// road surface's slope changes, and the builder's stations, packages, heights and rotations.
#include "design/tunnelbuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

const SfLayerId kLayer = lSfLayerIdMake(1, 30);
const SfLayerId kLayer2 = lSfLayerIdMake(1, 31);

struct Pt {
  int code;
  float x, y;
  double radius = 0.0;
};

class Clean : public ::testing::Test {
 protected:
  void TearDown() override { vSfTunnelDataFree(&td); }

  SfTunnelSection* Station(double c, const char* pkg) {
    SfTunnelSection* s = pSfTunnelSectAddAt(td, c);
    vSfTunnelSectSetName(s, pkg);
    return s;
  }
  SfTunnelSurface* Surface(const char* pkg, SfLayerId layer, const std::vector<Pt>& pts) {
    SfTunnelPackage* p = pSfTunnelPkgFind(td, pkg);
    if (!p) p = pSfTunnelPkgNewNamed(td, pkg);
    SfTunnelSurface* s = pSfTunnelSurfAdd(p, layer);
    for (const Pt& q : pts) vSfTunnelPtSetAll(pSfTunnelPtAdd(s, q.code), q.code, q.x, q.y, q.radius, 0);
    return s;
  }
  std::string Names() const {
    std::string out;
    for (SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
      out += std::string(sSfTunnelSectGetName(s)) + ";";
    return out;
  }
  std::string Packages() const {
    std::string out;
    for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
      out += std::string(sSfTunnelPkgGetName(p)) + "(" + std::to_string(iSfTunnelSurfCount(p)) + ");";
    return out;
  }

  SfTunnelData* td = SfTunnelDataCreate();
};

TEST_F(Clean, StationOnTheStraightInterpolationGoesOnlyWithEqualRadii) {
  const struct {
    double r0, r1, r2;
    float middleY;
    std::string names;
  } cases[] = {
      {5, 5, 5, 1.5f, "A;C;"},    // the middle profile is the interpolation: removed
      {5, 6, 7, 1.5f, "A;B;C;"},  // radii must match both neighbours
      {5, 5, 5, 1.6f, "A;B;C;"},  // off the interpolation by more than tol
  };
  for (const auto& c : cases) {
    vSfTunnelDataClear(td);
    Station(0, "A");
    Station(10, "B");
    Station(20, "C");
    Surface("A", kLayer, {{10100, -5, 1, c.r0}, {20100, 5, 1, c.r0}});
    Surface("B", kLayer, {{10100, -5, c.middleY, c.r1}, {20100, 5, c.middleY, c.r1}});
    Surface("C", kLayer, {{10100, -5, 2, c.r2}, {20100, 5, 2, c.r2}});
    int n = -1;
    vSfTunnelSectRemoveRedundant(td, 0.01, &n);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(n, c.names == "A;C;" ? 1 : 0);
  }
}

TEST_F(Clean, StationsNamingMissingPackagesGoAlsoAtTheEnds) {
  Station(0, "-");
  Station(10, "A");
  Station(20, "gone");
  Station(30, "B");
  Station(40, "-");
  Surface("A", kLayer, {{10100, 0, 0}});
  Surface("B", kLayer, {{10100, 0, 3}});
  int n = 0;
  vSfTunnelSectRemoveRedundant(td, 0.001, &n);
  EXPECT_EQ(Names(), "A;B;");
  EXPECT_EQ(n, 3);
}

TEST_F(Clean, RedundantRotationsByToleranceAndInterpolation) {
  const struct {
    double values[3];
    double tol;
    int left;
  } cases[] = {
      {{1.0, 1.00003, 1.0}, 0.0001, 2},   // pass 1: within tol of both neighbours
      {{1.0, 1.00003, 1.0}, 0.00002, 3},  // off by 0.00003 from both and from the line
      {{1.0, 1.5, 2.0}, 0.0001, 2},       // pass 2: on the line between the neighbours
  };
  for (const auto& c : cases) {
    vSfTunnelDataClear(td);
    for (int i = 0; i < 3; ++i) {
      SfTunnelRotation* r = pSfTunnelRotAddAt(td, 10.0 * i);
      vSfTunnelRotSetValue(r, c.values[i]);
    }
    int n = -1;
    vSfTunnelRotRemoveRedundant(td, c.tol, &n);
    EXPECT_EQ(iSfTunnelRotCount(td), c.left) << c.values[1] << " " << c.tol;
    EXPECT_EQ(n, 3 - c.left);
  }
}

TEST_F(Clean, PointThinningKeepsVerticalWallsAndArcs) {
  const struct {
    std::vector<Pt> pts;
    int left;
  } cases[] = {
      {{{1, 0, 0}, {2, 1, 1}, {3, 2, 2}}, 2},                  // straight: the middle goes
      {{{1, 0, 0}, {2, 1, 1, 4.0}, {3, 2, 2}}, 3},             // an arc ends at the middle point
      {{{1, 0, 0}, {2, 0, 1}, {3, 0, 2}}, 3},                  // vertical wall: prev.y is the reference
      {{{1, 0, 1}, {2, 0, 1.0005f}, {3, 0, 2}}, 2},            // on a wall at the previous height
      {{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}}, 2},       // a run of straight points
  };
  for (const auto& c : cases) {
    vSfTunnelDataClear(td);
    SfTunnelSurface* s = Surface("A", kLayer, c.pts);
    int n = 10;
    vSfTunnelSurfThinPoints(s, 0.001, &n);
    EXPECT_EQ(iSfTunnelPtCount(s), c.left);
    EXPECT_EQ(n, 10 + static_cast<int>(c.pts.size()) - c.left);  // adds to the count given
  }
}

TEST_F(Clean, SurfaceInterpolableEverywhereGoes) {
  Station(0, "A");
  Station(10, "B");
  Station(20, "C");
  Surface("A", kLayer, {{10100, -5, 1}});
  Surface("B", kLayer, {{10100, -5, 1.5f}});
  Surface("C", kLayer, {{10100, -5, 2}});
  Surface("A", kLayer2, {{10100, 0, 0}});
  Surface("B", kLayer2, {{10100, 0, 7}});  // not on the line
  Surface("C", kLayer2, {{10100, 0, 0}});
  int n = 0;
  vSfTunnelSurfRemoveRedundant(td, 0.001, &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(pSfTunnelSurfFind(pSfTunnelPkgFind(td, "B"), kLayer), nullptr);
  EXPECT_NE(pSfTunnelSurfFind(pSfTunnelPkgFind(td, "B"), kLayer2), nullptr);
}

TEST_F(Clean, UnusedAndEqualPackages) {
  Station(0, "A");
  Station(10, "B");
  Station(20, "E");
  Surface("A", kLayer, {{10100, 1, 1}});
  Surface("B", kLayer, {{10100, 1, 1}});  // equal to A
  Surface("U", kLayer, {{10100, 9, 9}});  // named by no station
  pSfTunnelPkgNewNamed(td, "E");           // no surface
  int n = 0;
  vSfTunnelPkgRemoveUnused(td, &n);
  EXPECT_EQ(n, 2);
  vSfTunnelPkgMergeEqual(td, 0.001, &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Packages(), "A(1);");
  EXPECT_EQ(Names(), "A;A;E;");
}

TEST_F(Clean, SimplifyWorksOnACopyAndReportsChange) {
  Station(0, "A");
  Station(10, "B");
  Station(20, "C");
  Surface("A", kLayer, {{10100, 0, 0}, {20100, 10, 0}});
  Surface("B", kLayer, {{10100, 0, 5}, {20100, 10, 5}});
  Surface("C", kLayer, {{10100, 0, 0}, {20100, 10, 0}});  // equal to A
  EXPECT_TRUE(boSfTunnelDataSimplify(td, 0.001, true, true, true));
  EXPECT_EQ(Names(), "A;B;A;");
  EXPECT_EQ(Packages(), "A(1);B(1);");
  EXPECT_FALSE(boSfTunnelDataSimplify(td, 0.001, true, true, true));  // nothing left to do
  EXPECT_EQ(Names(), "A;B;A;");
}

TEST_F(Clean, ReduceKeepingEveryLayerChangesNothing) {
  Station(0, "A");
  Station(10, "B");
  Surface("A", kLayer, {{10100, 0, 0}});
  Surface("A", kLayer2, {{10100, 0, 1}});
  Surface("B", kLayer2, {{10100, 0, 2}});
  const SfLayerId both[] = {kLayer, kLayer2};
  EXPECT_FALSE(boSfTunnelDataReduce(td, both, 2, 0.001));
  EXPECT_FALSE(boSfTunnelDataReduce(td, nullptr, 0, 0.001));
  EXPECT_EQ(Packages(), "A(2);B(1);");
  const SfLayerId first[] = {kLayer};
  EXPECT_TRUE(boSfTunnelDataReduce(td, first, 1, 0.001));
  EXPECT_EQ(Packages(), "A(1);");  // B lost its only surface
  EXPECT_EQ(Names(), "A;");
}

TEST_F(Clean, ThinningALayerBetweenTwoPackagesIsUnsafeWhenCountsDiverge) {
  Station(0, "A");
  Station(10, "B");
  // A has a straight middle point, B a bent one: thinning would leave A with two points, B with three.
  Surface("A", kLayer, {{10100, 0, 0}, {10200, 1, 0}, {10300, 2, 0}});
  Surface("B", kLayer, {{10100, 0, 0}, {10200, 1, 1}, {10300, 2, 0}});
  EXPECT_TRUE(boSfTunnelThinChangesCount(pSfTunnelSurfFind(pSfTunnelPkgFind(td, "A"), kLayer),
                                         pSfTunnelSurfFind(pSfTunnelPkgFind(td, "B"), kLayer), 0.001));
  EXPECT_TRUE(boSfTunnelLayerThinUnsafe(td, kLayer, 0.001));
  int n = 0;
  vSfTunnelDataThinPoints(td, 0.001, &n);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(boSfTunnelLayerThinUnsafe(td, kLayer2, 0.001));
}

TEST(TunnelRotations, AddedWhereTheSurfaceSlopeChanges) {
  SfDb* db = SfDbCreate();
  SfDesign* d = SfDesignCreate();
  SfSurfGenList* sg = SfSurfGenCreate();
  vSfDesignSetSurfGen(d, sg);
  SfSurface* s = pSfSurfGroupAddSurface(pSfSurfGenAddGroup(sg, lSfLayerIdMake(1, 0)), 10100);
  pSfSurfaceAddPoint(s, 0.0, 3.0, 0.02);
  pSfSurfaceAddPoint(s, 20.0, 3.0, 0.02);  // same slope on both sides: gets the later value
  pSfSurfaceAddPoint(s, 40.0, 3.0, 0.02);
  pSfSurfaceAddPoint(s, 60.0, 3.0, 0.05);  // changes: interpolated
  pSfSurfaceAddPoint(s, 200.0, 3.0, 0.05);
  SfTunnelData* td = SfTunnelDataCreate();
  for (double c : {10.0, 100.0}) {
    SfTunnelRotation* r = pSfTunnelRotAddAt(td, c);
    vSfTunnelRotSetPCode(r, 10100);
    vSfTunnelRotSetValue(r, c / 100.0);
  }
  SfTunnelRotation* other = pSfTunnelRotAddAt(td, 150.0);  // another code: no pair
  vSfTunnelRotSetPCode(other, 20100);
  vSfTunnelRotAddSurfGenPoints(db, d, td);
  std::vector<std::pair<double, double>> got;
  for (SfTunnelRotation* r = pSfTunnelRotGetFirst(td); r; r = pSfTunnelRotGetNext(r))
    got.push_back({dSfTunnelRotGetChain(r), dSfTunnelRotGetValue(r)});
  const std::vector<std::pair<double, double>> want = {
      {10.0, 0.1}, {20.0, 1.0}, {40.0, 0.4}, {60.0, 0.6}, {100.0, 1.0}, {150.0, 0.0}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].first, want[i].first) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-12) << i;
  }
  vSfTunnelRotAddSurfGenPoints(db, nullptr, td);  // no design data: nothing
  EXPECT_EQ(iSfTunnelRotCount(td), 6);
  vSfTunnelDataFree(&td);
  vSfDesignDelete(&d);
  vSfDbDelete(db);
}

// A road with a centre line at height 10 and cross sections built from rows of (chainage, points of
// layer 30) where an empty row has no line of that layer.
class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    vSfDbSetAlignLines(db, SfAlignCreateDefault());
    SfVerLine* v = SfVerLineCreate();
    pSfVerLineAddPoint(v, 0.0, 10.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, 500.0, 10.0, 0.0, 0.0);
    iSfVerLineCalcCurves(v);
    vSfDbSetCentreVerLine(db, v);
  }
  void TearDown() override {
    vSfTunnelDataFree(&td);
    vSfDbDelete(db);
  }
  void Sections(const std::vector<std::pair<double, std::vector<Pt>>>& rows) {
    SfSectionSet* set = SfSectsCreate();
    for (const auto& [c, pts] : rows) {
      SfSection* s = pSfSectsAddSection(set, nullptr, c);
      if (pts.empty()) continue;
      SfSectionLine* line = pSfSectAddLine(s, nullptr, kLayer);
      for (const Pt& p : pts) {
        SfSectionPoint* q = pSfSectLineInsertPtValues(line, nullptr, p.x, p.y, p.code);
        q->arc = static_cast<float>(p.radius);
      }
    }
    vSfDbSetCrossSections(db, set);
  }
  std::string Names() const {
    std::string out;
    for (SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
      out += std::string(sSfTunnelSectGetName(s)) + ";";
    return out;
  }

  SfDb* db = SfDbCreate();
  SfTunnelData* td = nullptr;
};

TEST_F(Builder, NothingWithoutCentreLineOrSections) {
  EXPECT_EQ(pSfTunnelDataBuildFromSections(db, &kLayer, 1, nullptr, 0.001, nullptr), nullptr);
  SfDb* bare = SfDbCreate();
  EXPECT_EQ(pSfTunnelDataBuildFromSections(bare, &kLayer, 1, nullptr, 0.001, nullptr), nullptr);
  vSfDbDelete(bare);
}

TEST_F(Builder, StationsPackagesAndRelativeHeights) {
  Sections({{12.5, {{10100, -5, 10}, {20100, 5, 12, 4.0}}},
            {50.0, {}},
            {100.0, {{10100, -5, 13}, {20100, 5, 11}}},
            {100.0003, {{10100, -4, 14}}},
            {120.0, {{10100, -5, 10}, {20100, 5, 10}}},
            {130.0, {}}});
  td = pSfTunnelDataBuildFromSections(db, &kLayer, 1, nullptr, 0.001, nullptr);
  ASSERT_NE(td, nullptr);
  EXPECT_EQ(Names(), "K_12.5;K_100;K_120;");  // the "-" stations went
  EXPECT_EQ(iSfTunnelDataGetInterpolMethod(td), 1);
  // The two sections near 100 share one station and its package, with a surface each.
  SfTunnelPackage* p = pSfTunnelPkgFind(td, "K_100");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(iSfTunnelSurfCount(p), 2);
  // Heights are relative to the alignment height 10; codes, offsets and radii are taken over.
  SfTunnelSurface* s = pSfTunnelSurfFind(pSfTunnelPkgFind(td, "K_12.5"), kLayer);
  ASSERT_EQ(iSfTunnelPtCount(s), 2);
  SfTunnelPoint* last = pSfTunnelPtGetLast(s);
  EXPECT_EQ(last->code, 20100);
  EXPECT_FLOAT_EQ(last->x, 5.0f);
  EXPECT_FLOAT_EQ(last->y, 2.0f);
  EXPECT_DOUBLE_EQ(last->radius, 4.0);
  EXPECT_EQ(iSfTunnelRotCount(td), 0);
}

TEST_F(Builder, RangeAndRotationData) {
  Sections({{0.0, {{10100, 0, 10}, {20100, 10, 10}}},
            {10.0, {{10100, 0, 10}, {20100, 10, 11}}},
            {20.0, {{10100, 0, 10}, {20100, 10, 10}}},
            {30.0, {{10100, 0, 10}, {20100, 10, 13}}}});
  SfTunnelData* rot = SfTunnelDataCreate();
  for (double c : {0.0, 100.0}) vSfTunnelRotSetValue(pSfTunnelRotAddAt(rot, c), 0.1);
  const DblRange range{5.0, 30.0};
  td = pSfTunnelDataBuildFromSections(db, &kLayer, 1, &range, 0.001, rot);
  ASSERT_NE(td, nullptr);
  EXPECT_EQ(Names(), "K_10;K_20;K_30;");
  // One rotation per section in range, all 0.1: the clean-up keeps only the ends.
  ASSERT_EQ(iSfTunnelRotCount(td), 2);
  EXPECT_DOUBLE_EQ(dSfTunnelRotGetValue(pSfTunnelRotGetFirst(td)), 0.1);
  // The profile is turned by the slope -0.1 about (0, 0).
  SfTunnelPoint* pt = pSfTunnelPtGetLast(pSfTunnelSurfFind(pSfTunnelPkgFind(td, "K_20"), kLayer));
  const double a = std::atan(-0.1);
  EXPECT_NEAR(pt->x, 10.0 * std::cos(a), 1e-4);
  EXPECT_NEAR(pt->y, 10.0 * std::sin(a), 1e-4);
  vSfTunnelDataFree(&rot);
}

}  // namespace
