// The construction driver on whole roads with the library's own stages: a generated road rebuilt
// around a save and a load through the road file, with and without its design tables.
#include "calc/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "design/design.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/genroad.h"
#include "support/tempdir.h"

namespace {

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

// Loading a road file attaches a design root even when the file holds no design table. A rebuild must
// not read that root as design data: the road without tables keeps its computed lines through the save,
// the load and the rebuild, as it does without the save and load; the road with its tables rebuilds the
// same lines before and after.
TEST(DriverRoad, SaveAndLoadDoNotChangeWhatARebuildDoes) {
  const struct {
    const char* name;
    bool tables;  // the road keeps its design tables
  } cases[] = {{"design tables", true}, {"no design tables", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vnt_test::TempDir dir("driverroad");
    GenRoad road(GenRoadOptions{.sections = 100});  // 1 km: its vertical alignment has three points
    SfDb* db = road.db();
    ASSERT_TRUE(road.Rebuild());
    const std::pair<long, long> built = road.Computed();
    ASSERT_GT(built.first, 1000);
    if (!c.tables) {
      SfDesign* design = pSfDbGetDesign(db);
      vSfDbSetDesign(db, nullptr);
      vSfDesignDelete(&design);
    }
    EXPECT_EQ(road.Rebuild(), c.tables);
    EXPECT_EQ(road.Computed(), built);

    const std::string path = (dir.path() / "road.sfi").string();
    ASSERT_EQ(boSfFileSave(db, path.c_str()), 1);
    ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1);
    ASSERT_NE(pSfDbGetDesign(db), nullptr);
    EXPECT_EQ(boSfDesignHasData(pSfDbGetDesign(db)), c.tables ? 1 : 0);
    EXPECT_EQ(road.Computed(), built);

    EXPECT_EQ(road.Rebuild(), c.tables);
    EXPECT_EQ(road.Computed(), built);
  }
}

}  // namespace
