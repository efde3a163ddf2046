// Closed ditches 41 to 43: from a surface group, else from the closed-ditch table joined to the
// surfaces at both ends; the ditches of a road imported from a design model rebuilt through the driver.
#include "calc/closedditch.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "calc/driver.h"
#include "calc/stages.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/calcsection.h"
#include "support/korvaproject.h"
#include "support/sfdbptr.h"
#include "support/sectlines.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::P;

struct Pt {
  double distance;
  double elevation;
};

// A section at chainage 100 with a surface line 0 at 10 and a corridor line 1 at 9, from -10 to 10.
// The lines are of the theoretical kind given (the database's own when 0).
struct DitchRoad {
  CalcSection cs;
  SfClosedDitches* table = SfClosedDitchesCreate();
  explicit DitchRoad(int theo = 0) {
    if (theo) vSfDbSetCalcTheo(cs.db, theo);
    SfDesign* d = SfDesignCreate();
    d->closedDitches = table;
    vSfDbSetDesign(cs.db, d);
    cs.AddTheo(0, {{-10, 10, -30100}, {0, 10, 0}, {10, 10, 30100}});
    cs.AddTheo(1, {{-10, 9, -30100}, {0, 9, 0}, {10, 9, 30100}});
  }
  // A ditch of the number (of the layer kind given, the theoretical kind when 0) whose sections at 0 and
  // 200 both hold the points.
  void AddDitch(int number, const std::vector<Pt>& pts, int mode = 0, int kind = 0) {
    SfClosedDitch* ditch = pSfClosedDitchAdd(table, kind ? lSfLayerIdMake(kind, number) : cs.TheoId(number));
    for (double x : {0.0, 200.0}) {
      SfClosedDitchSect* s = pSfClosedDitchInsertSect(ditch, x);
      vSfClosedDitchSectSetElevMode(s, mode);
      for (const Pt& p : pts) {
        SfClosedDitchPt* q = pSfClosedDitchSectAppendPt(s);
        q->distance = p.distance;
        q->elevation = p.elevation;
      }
    }
  }
  int Build() {
    return iSfXsBuildClosedDitches(cs.db, cs.section, nullptr, iSfDbGetCalcTheo(cs.db), 0, 0);
  }
};

// Below the surfaces, within their extent, crossing neither: both ends go 50.0 on along their end
// segments (rising 1:1) and are cut at line 1; a centre point goes in at offset 0.
const std::vector<P> kCut{{-3, 9, 10100}, {-2, 8, 10200}, {-1, 7, 10300}, {0, 7, 10400},
                          {1, 7, 10500},  {2, 8, 10600},  {3, 9, 10700}};

TEST(ClosedDitch, DrawnFromTheTableExtendedToTheSurfacesLeftToRight) {
  const std::vector<Pt> leftToRight{{-2, 8}, {-1, 7}, {1, 7}, {2, 8}};
  const std::vector<Pt> rightToLeft{{2, 8}, {1, 7}, {-1, 7}, {-2, 8}};
  for (const auto* pts : {&leftToRight, &rightToLeft}) {
    DitchRoad road;
    road.AddDitch(41, *pts);
    EXPECT_EQ(road.Build(), 1);
    ExpectRows(road.cs.Theo(41), kCut);
  }
}

TEST(ClosedDitch, BuildSettingsSwitchEachNumber) {
  DitchRoad road;
  for (int n : {41, 42, 43}) road.AddDitch(n, {{-2, 8}, {-1, 7}, {1, 7}, {2, 8}});
  vSfDesignSetBuildSetting(pSfDbGetDesign(road.cs.db), 0x200, 0);
  road.cs.AddTheo(42, {{-1, 1}, {1, 1}});  // an old line goes
  EXPECT_EQ(road.Build(), 1);
  EXPECT_NE(road.cs.Theo(41), nullptr);
  EXPECT_EQ(road.cs.Theo(42), nullptr);
  EXPECT_NE(road.cs.Theo(43), nullptr);
  // Without design data nothing is built.
  CalcSection bare;
  EXPECT_EQ(iSfXsBuildClosedDitches(bare.db, bare.section, nullptr, 1, 0, 0), 0);
}

TEST(ClosedDitch, RelativeElevationsNeedTheDesignHeight) {
  DitchRoad road;
  road.AddDitch(41, {{-2, -2}, {-1, -3}, {1, -3}, {2, -2}}, 2);
  road.Build();
  EXPECT_EQ(road.cs.Theo(41), nullptr);
  road.cs.SetCentreHeight(10.0);
  road.Build();
  ExpectRows(road.cs.Theo(41), kCut);
}

TEST(ClosedDitch, TheoreticalKind3DrawsTheKind1DitchOfItsNumber) {
  // An imported road builds its lines in kind 3 while the import keys its ditches in kind 1.
  const std::vector<Pt> wide{{-2, 8}, {-1, 7}, {1, 7}, {2, 8}};
  const std::vector<Pt> narrow{{-1, 8}, {1, 8}};
  const struct {
    const char* name;
    int theo;                                                     // CALCTHEO
    std::vector<std::pair<int, const std::vector<Pt>*>> ditches;  // ditches 41 of these layer kinds
    const std::vector<P>* want;                                   // line 41; null: none
  } cases[] = {
      {"kind 3 takes the kind-1 ditch", 3, {{1, &wide}}, &kCut},
      {"a kind-3 ditch of its own wins", 3, {{1, &narrow}, {3, &wide}}, &kCut},
      {"kind 1 never takes a kind-3 ditch", 1, {{3, &wide}}, nullptr},
      {"kind 4 never falls back", 4, {{1, &wide}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DitchRoad road(c.theo);
    for (const auto& [kind, pts] : c.ditches) road.AddDitch(41, *pts, 0, kind);
    road.cs.AddTheo(41, {{-1, 1}, {1, 1}});  // what was there before goes in every case
    EXPECT_EQ(road.Build(), 1);
    if (c.want) {
      ExpectRows(road.cs.Theo(41), *c.want);
    } else {
      EXPECT_EQ(road.cs.Theo(41), nullptr);
    }
  }
}

// A road imported from a design model with closed drainages, loaded from the road file the export
// writes and rebuilt through the driver. The import keys its ditches in kind 1 and sets CALCTHEO 3, so
// the rebuild draws the lines (3, 41) and (3, 42) from the kind-1 ditches: the pipe trench under the
// right ditch (41, from 1380 to 1520, relative to the design line) in every section of its stretch,
// through the points the import read for it there and joined to the surfaces at both ends; the left
// one (42) where its run from 360 to 420 lies.
TEST(ClosedDitch, ImportedRoadRebuildsItsDitchLines) {
  vnt_test::KorvaProject project;
  ASSERT_EQ(project.Export(project.Sample("e6-hov"), kKorvaFlagsAll), 0);
  vnt_test::DbPtr db;
  ASSERT_EQ(boSfFileLoad(db, project.roadPath().c_str()), 1);
  ASSERT_EQ(iSfDbGetCalcTheo(db), 3);
  const SfLayerId right = lSfLayerIdMake(3, 41), left = lSfLayerIdMake(3, 42);
  std::map<double, std::vector<P>> imported;  // the trench's imported line by chainage
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
    if (const SfSectionLine* l = pSfSectFindLine(s, right); l && s->chainage > 1300.0)
      imported[s->chainage] = vnt_test::RowsOf(l);
  ASSERT_EQ(imported.size(), 8u);

  ASSERT_EQ(iSfCalcSectionsRebuild(db, nullptr, pSfDbGetAlignLines(db), nullptr), 1);
  std::vector<double> withRight, withLeft;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s)) {
    const SfSectionLine* r = pSfSectFindLine(s, right);
    const SfSectionLine* l = pSfSectFindLine(s, left);
    if (r && iSfSectLineCountPts(r) > 1) withRight.push_back(s->chainage);
    if (l && iSfSectLineCountPts(l) > 1) withLeft.push_back(s->chainage);
  }
  EXPECT_EQ(withRight, (std::vector<double>{1380, 1400, 1420, 1440, 1460, 1480, 1500, 1520}));
  EXPECT_EQ(withLeft, (std::vector<double>{360, 380, 400, 420}));

  for (const auto& [chainage, pts] : imported) {
    SCOPED_TRACE(chainage);
    SfSection* s = pSfSectsFindFrom(pSfDbGetCrossSections(db), chainage);
    ASSERT_NE(s, nullptr);
    const std::vector<P> rows = vnt_test::RowsOf(pSfSectFindLine(s, right));
    ASSERT_EQ(rows.size(), pts.size() + 2) << "one end point added on each side";
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(rows[i + 1].offset, pts[i].offset, 1e-4);
      EXPECT_NEAR(rows[i + 1].height, pts[i].height, 1e-3);
    }
    EXPECT_LT(rows.front().offset, pts.front().offset);
    EXPECT_GT(rows.back().offset, pts.back().offset);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].code, 10100 + 100 * static_cast<int>(i));
  }
}

int MarkerSurface(SfDb*, SfSection* section, const GrPolygonSet*, SfLayerId id, int, int, int) {
  pSfSectLineInsertPtValues(pSfSectAddLineSorted(section, id), nullptr, 42.0f, 1.0f, 0);
  return 1;
}

TEST(ClosedDitch, ASurfaceGroupThatBuildsWins) {
  DitchRoad road;
  road.AddDitch(41, {{-2, 8}, {-1, 7}, {1, 7}, {2, 8}});
  SfSurfGenList* groups = SfSurfGenCreate();
  pSfSurfGenAddGroup(groups, road.cs.TheoId(41));
  vSfDesignSetSurfGen(pSfDbGetDesign(road.cs.db), groups);
  SfCalcStages table = SfCalcDefaultStages();
  table.surfaces = MarkerSurface;
  const SfCalcStages* before = pSfCalcStagesUse(&table);
  EXPECT_EQ(iSfXsBuildClosedDitch(road.cs.db, road.cs.section, nullptr, road.cs.TheoId(41), 0, 0), 1);
  pSfCalcStagesUse(before);
  ExpectRows(road.cs.Theo(41), {{42, 1}});
  // Without the group's line the table draws it.
  EXPECT_EQ(iSfXsBuildClosedDitch(road.cs.db, road.cs.section, nullptr, road.cs.TheoId(41), 0, 0), 1);
  ExpectRows(road.cs.Theo(41), kCut);
}

TEST(ClosedDitch, PointInsideLineExtent) {
  vnt_test::Line line({{-2, 0}, {3, 1}});
  vnt_test::Line pts({{-2, 5}, {0, 5}, {3, 5}});
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(0), line.line), 0);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(1), line.line), 1);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(2), line.line), 0);
  EXPECT_EQ(boSfXsBuildPtInsideLineExtent(pts.At(1), nullptr), 0);
}

}  // namespace
