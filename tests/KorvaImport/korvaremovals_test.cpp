// The removal tables of the import: top soil and vegetation, and soft spots, on small models and
// through the export of the road sample.
#include "KorvaImport/korvaremovals.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/sfdb.h"
#include "support/korvaproject.h"
#include "support/sfdbptr.h"

namespace {

using Removals = vnt_test::KorvaTableTest;

TEST_F(Removals, TopSoilWithTheUsualHeightAndSlopeForZero) {
  ASSERT_EQ(Import("\"top_soil_removals\": ["
                   "{\"from_chainage\": 800, \"to_chainage\": 1520, \"cut_code\": 1, \"fill_code\": 2, \"criteria\": 1,"
                   " \"cut_slope\": 0.6667, \"fill_slope\": 0.5, \"min_fill_height\": 0, \"max_terrain_slope\": 0},"
                   "{\"from_chainage\": 0, \"to_chainage\": 800, \"cut_code\": 0, \"fill_code\": 1, \"criteria\": 2,"
                   " \"cut_slope\": 1.5, \"fill_slope\": 2, \"min_fill_height\": 0.5, \"max_terrain_slope\": 0.2},"
                   // within the tolerance of zero, and negative values, which are the model's own
                   "{\"from_chainage\": 1520, \"to_chainage\": 1600, \"cut_code\": 7, \"fill_code\": -1, \"criteria\": 0,"
                   " \"cut_slope\": 0, \"fill_slope\": 0, \"min_fill_height\": 0.000009, \"max_terrain_slope\": -0.1}]"),
            0);
  using E = std::tuple<double, double, int, int, double, double, int, double, double>;
  std::vector<E> rows;
  // The records are given out of chainage order, 800 before 0, so this walk also shows that the
  // list isn't sorted.
  for (SfTopsoilRemoval* e = pSfTopsoilRemovalFirst(pSfDesignGetTopsoilRemovals(Design())); e;
       e = pSfTopsoilRemovalNext(e))
    rows.emplace_back(e->from, e->to, e->cutCode, e->fillCode, e->cutSlope, e->fillSlope, e->criteria,
                      e->minFillHeight, e->maxTerrainSlope);
  // The tuples compare doubles exactly, so the default slope has to be the literal 0.16667; 1.0 /
  // 6 would not match.
  EXPECT_EQ(rows, (std::vector<E>{{800, 1520, 1, 2, 0.6667, 0.5, 1, 3.0, 0.16667},
                                  {0, 800, 0, 1, 1.5, 2, 2, 0.5, 0.2},
                                  {1520, 1600, 7, -1, 0, 0, 0, 3.0, -0.1}}))
      << "model order, values unchanged but for the zeros";
  EXPECT_TRUE(project_.Logged("Leser tabell: Fjerning av matjord og vegetasjon\r\n"));
}

// The second record has no depth and is still imported, and its design mode 9 arrives as given.
TEST_F(Removals, SoftSpotsKeepRangeAndDesignMode) {
  ASSERT_EQ(Import("\"soft_spot_removals\": ["
                   "{\"from_chainage\": 820, \"to_chainage\": 900, \"design_mode\": 2, \"depth\": 3.5},"
                   "{\"from_chainage\": 100, \"to_chainage\": 120, \"design_mode\": 9}]"),
            0);
  using E = std::tuple<double, double, int>;
  std::vector<E> rows;
  for (SfUnsuitableSoil* e = pSfUnsuitableSoilFirst(pSfDesignGetUnsuitableSoils(Design())); e;
       e = pSfUnsuitableSoilNext(e))
    rows.emplace_back(e->from, e->to, e->mode);
  EXPECT_EQ(rows, (std::vector<E>{{820, 900, 2}, {100, 120, 9}}));
  EXPECT_TRUE(project_.Logged("Leser tabell: Masseutskiftning\r\n"));
}

TEST_F(Removals, WithoutRecordsTheTablesStayEmptyAndOutOfTheRoadFile) {
  ASSERT_EQ(project_.Export(project_.Model(""), kKorvaFlagTables), 0);
  EXPECT_EQ(project_.road().find("REMOVALTOPSOILS"), std::string::npos);
  EXPECT_EQ(project_.road().find("UNSUITABLESOILS"), std::string::npos);
  // Both lines are looked for as one string, so they must follow each other directly; each is
  // logged even though its table has no records.
  EXPECT_TRUE(project_.Logged("Leser tabell: Fjerning av matjord og vegetasjon\r\nLeser tabell: Masseutskiftning\r\n"))
      << project_.log();

  ASSERT_EQ(Import(""), 0);
  // The tables exist even when nothing was read into them; asserting that first keeps a null table
  // out of the list calls below.
  ASSERT_NE(pSfDesignGetTopsoilRemovals(Design()), nullptr);
  ASSERT_NE(pSfDesignGetUnsuitableSoils(Design()), nullptr);
  EXPECT_EQ(pSfTopsoilRemovalFirst(pSfDesignGetTopsoilRemovals(Design())), nullptr);
  EXPECT_EQ(pSfUnsuitableSoilFirst(pSfDesignGetUnsuitableSoils(Design())), nullptr);
}

TEST_F(Removals, RoadSampleThroughTheRoadFile) {
  ASSERT_EQ(project_.Export(project_.Sample("e6-hov"), kKorvaFlagTables), 0);
  // Heading and rows are matched as one string, which fixes their order. Values have three
  // decimals, so a slope of 0.16667 reads 0.167.
  EXPECT_NE(project_.road().find("[+O_REMOVALTOPSOILS]\r\n 0.000 800.000 1 1 3.000 0.167 2\r\n"
                                 " 800.000 1520.000 1 2 2.500 0.200 1\r\n"),
            std::string::npos);
  EXPECT_NE(project_.road().find("[+O_UNSUITABLESOILS]\r\n 820.000 900.000 2\r\n"), std::string::npos);
  // The removals are the last tables read, after the ditch tables.
  const std::string& log = project_.log();
  // The literal is split because f is a hex digit and would otherwise be taken into the \xF8
  // escape.
  const size_t ditches = log.find("Gr\xF8" "ftemodel:");
  const size_t topsoil = log.find("Leser tabell: Fjerning av matjord og vegetasjon\r\n");
  ASSERT_NE(ditches, std::string::npos);
  // npos is the largest size_t, so without this check a missing top soil line would pass the
  // comparison with ditches.
  ASSERT_NE(topsoil, std::string::npos);
  EXPECT_LT(ditches, topsoil);
  EXPECT_LT(topsoil, log.find("Leser tabell: Masseutskiftning\r\n"));
}

}  // namespace
