/*
 * Checks the ditch parameter record: its defaults, the two lookups by pipe dimension, and copying,
 * both as a C++ value and inside a road database. The lookups walk their table in stored order and
 * do not sort it, so a caller who fills a table out of order has to call the sort methods first.
 * The record compares by value, which is what the copy tests and the database comparison rely on.
 */
#include "design/ditchparam.h"

#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

namespace {

TEST(SfDitchParam, DefaultRecord) {
  const SfDitchParam p;
  EXPECT_EQ(p.wallDesignType, 0);
  EXPECT_DOUBLE_EQ(p.slopeWall, 0.6666666666666666);
  EXPECT_DOUBLE_EQ(p.slopeWallDeep, 0.6666666666666666);
  EXPECT_EQ(p.deepDitchLimit, 3.0);
  EXPECT_EQ(p.shallowDeepDitchMinLength, 0.0);
  EXPECT_TRUE(p.slopeWallEqualSides);
  EXPECT_EQ(p.slopeWallRock, 5.0);
  EXPECT_EQ(p.rockBenchWidth, 0.5);
  EXPECT_EQ(p.pipeSpace.spaceRefLine, 0);
  EXPECT_TRUE(p.pipeSpace.spaceForPipeDim.empty());
  EXPECT_TRUE(p.foundationForPipeDim.empty());
  // Adding the fields checks them for zero in one line. It holds only as long as no two defaults
  // cancel each other out.
  EXPECT_EQ(p.designBackfill + p.designBackfillRock, 0);
  EXPECT_EQ(p.heightBackfill, 0.3);
  EXPECT_DOUBLE_EQ(p.slopeBackfill, 2.0 / 3.0);
  EXPECT_TRUE(p.includeManholes);
  EXPECT_EQ(p.spaceManhole, 0.5);
  EXPECT_EQ(p.minBottomWidth, 0.6);
  EXPECT_FALSE(p.terracedBottom);
  EXPECT_EQ(p.slopeTerracedBottom, 1.0);
  EXPECT_FALSE(p.stopInUndefinedArea);
  EXPECT_EQ(p.clipLayer, lSfLayerIdMake(0, -2));
  EXPECT_EQ(p.trimLayer + p.offsetClType + p.offsetClPipeType + p.offsetClExtraLineId, 0);
  EXPECT_EQ(p.offsetClExpandLength, 0.0);
  EXPECT_FALSE(p.offsetClAdjustWidthSlope);
  EXPECT_EQ(p.offsetClAdjustMaxAngle, 60.0);
  EXPECT_EQ(iSfDitchParamGetBuildMethod(&p), 0);
}

TEST(SfDitchParam, StepLookups) {
  SfDitchPipeSpace space;
  space.spaceForPipeDim = {{0.2, 0.5}, {0.6, 0.8}, {1.0, 1.2}};
  struct Case {
    double dimension, want;
  };
  // A row applies from its own dimension up to the next one. So 0.7 has passed 0.6 but not 1.0 and
  // gets 0.8, while 0.1 lies before the first row and gets 0. Beyond the last row, 5.0 keeps 1.2.
  for (Case c : {Case{0.1, 0.0}, Case{0.2, 0.5}, Case{0.7, 0.8}, Case{1.0, 1.2}, Case{5.0, 1.2}})
    EXPECT_EQ(SfDitchParamSpaceForPipe(space, c.dimension), c.want) << c.dimension;
  EXPECT_EQ(SfDitchParamSpaceForPipe(SfDitchPipeSpace{}, 1.0), 0.0);

  const std::vector<SfDitchFoundationRow> rows = {{0.3, 0.15, 0.25}};
  // The last argument picks the column of the row found: 0 gives 0.15 and 1 gives 0.25.
  EXPECT_EQ(SfDitchParamFoundationForPipe(rows, 0.4, 0), 0.15);
  EXPECT_EQ(SfDitchParamFoundationForPipe(rows, 0.4, 1), 0.25);
  EXPECT_EQ(SfDitchParamFoundationForPipe(rows, 0.2, 0), 0.0);
  EXPECT_EQ(SfDitchParamFoundationForPipe(rows, 0.2, 1), 0.0);
  EXPECT_EQ(SfDitchParamFoundationForPipe({}, 0.4, 0), 0.0);

  // Unsorted tables are walked as stored: the walk stops at the first larger dimension.
  space.spaceForPipeDim = {{1.0, 1.2}, {0.2, 0.5}};
  // The first row, 1.0, already exceeds 0.5, so the walk ends with nothing found although the 0.2
  // row behind it would fit.
  EXPECT_EQ(SfDitchParamSpaceForPipe(space, 0.5), 0.0);
  EXPECT_EQ(SfDitchParamSpaceForPipe(space, 1.0), 0.5);  // both passed: the last one applies
  space.spaceForPipeDim = {{0.2, 0.5}, {1.0, 1.2}, {0.4, 0.7}};
  EXPECT_EQ(SfDitchParamSpaceForPipe(space, 0.5), 0.5);  // 0.4 lies behind 1.0 and is never reached

  // Sorting orders by dimension and keeps entries of one dimension in their order.
  SfDitchParam p;
  p.SetSpaceForPipeDimension({{1.0, 1.2}, {0.2, 0.5}, {0.2, 0.6}});
  p.SetFoundationForPipeDimension({{0.9, 3, 4}, {0.3, 1, 2}});
  p.SortSpaceForPipeDimension();
  p.SortFoundationForPipeDimension();
  EXPECT_EQ(p.pipeSpace.spaceForPipeDim, (std::vector<SfDitchPipeSpacePair>{{0.2, 0.5}, {0.2, 0.6}, {1.0, 1.2}}));
  EXPECT_EQ(p.foundationForPipeDim[0].GetDimension(), 0.3);
  // Order among equal dimensions matters: the walk passes both 0.2 rows and the later one, 0.6,
  // applies.
  EXPECT_EQ(SfDitchParamSpaceForPipe(p.pipeSpace, 0.5), 0.6);
}

TEST(SfDitchParam, CopyAssignmentAndHeapRecords) {
  SfDitchParam p;
  p.SetSlopeWall(1.5);
  p.SetClipLayer(lSfLayerIdMake(2, 7));
  p.SetSpaceForPipeDimension({{0.2, 0.5}});
  p.SetFoundationForPipeDimension({{0.3, 0.15, 0.25}});
  vSfDitchParamSetBuildMethod(&p, 2);

  const SfDitchParam before = p;
  // Assigning through a reference makes this a self-assignment, which must not empty the two
  // tables.
  SfDitchParam& self = p;
  p = self;
  EXPECT_EQ(p, before);
  EXPECT_EQ(p.pipeSpace.spaceForPipeDim.size(), 1u);

  SfDitchParam copy(p);
  EXPECT_EQ(copy.pipeSpace.spaceForPipeDim, p.pipeSpace.spaceForPipeDim);
  EXPECT_EQ(copy.foundationForPipeDim, p.foundationForPipeDim);
  EXPECT_EQ(iSfDitchParamGetBuildMethod(&copy), 2);
  EXPECT_EQ(copy.clipLayer, lSfLayerIdMake(2, 7));

  SfDitchParam assigned;
  assigned = p;
  EXPECT_EQ(assigned, p);

  // The road database holds one record and deep-copies it with the database.
  SfDb* db = SfDbCreate();
  EXPECT_EQ(pSfDbGetDitchParams(db), nullptr);
  // The record passes to the database, so the test does not delete it.
  auto* held = new SfDitchParam(p);
  EXPECT_EQ(pSfDbSetDitchParams(db, held), held);
  SfDb* copyDb = SfDbCreate();
  vSfDbCopy(copyDb, db, 0);
  ASSERT_NE(pSfDbGetDitchParams(copyDb), nullptr);
  EXPECT_NE(pSfDbGetDitchParams(copyDb), held);
  EXPECT_EQ(*pSfDbGetDitchParams(copyDb), p);
  // The two databases hold different record objects, so equality has to come from their contents.
  // Changing one field in the copy then breaks it.
  EXPECT_TRUE(boSfDbEqual(copyDb, db, 0));
  pSfDbGetDitchParams(copyDb)->SetTrimLayer(4);
  EXPECT_FALSE(boSfDbEqual(copyDb, db, 0));
  vSfDbDelete(copyDb);
  vSfDbDelete(db);
}

}  // namespace
