// Height-difference annotation: marks between two layer lines along a base line of a section.
#include "roaddb/annotdiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "roaddb/annottype.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/testlines.h"

namespace {

struct P {
  double offset, height;
  int code;
};
using Pts = std::vector<P>;
// A point with this height makes a hole in a line.
constexpr double kGap = -99999.0;

const SfLayerId kBase = lSfLayerIdMake(5, 1);
const SfLayerId kDiff = lSfLayerIdMake(5, 2);
const SfLayerId kDiff2 = lSfLayerIdMake(5, 3);

// A standalone section with lines, an annotation type and a road database without alignments.
struct Annot : ::testing::Test {
  SfDb* db = SfDbCreate();
  SfSection* section = SfSectCreate();
  SfAnnotType type{};
  // The type must be initialised before its layers are set. Tests then change single settings on
  // top of this base, second-layer and first-layer ids.
  Annot() {
    vSfAnnotTypeInit(&type);
    vSfAnnotTypeSetLayer(&type, kBase);
    vSfAnnotTypeSetDiffLayer(&type, kDiff);
    vSfAnnotTypeSetDiff2Layer(&type, kDiff2);
  }
  ~Annot() override {
    vSfAnnotTypeFreeStrings(&type);
    vSfSectFree(section);
    vSfDbDelete(db);
  }
  // Points are appended in the order given and narrowed to float, so offsets must be listed from
  // left to right.
  void Line(SfLayerId id, const Pts& pts) {
    SfSectionLine* l = pSfSectAddLine(section, nullptr, id);
    for (const P& p : pts) pSfSectLineInsertPtValues(l, nullptr, float(p.offset), float(p.height), p.code);
  }
  SfAnnotDiffMarks Compute(double minDistance = 0.0) {
    SfAnnotDiffMarks marks;
    vSfAnnotDiffMarksCompute(marks, db, section, &type, minDistance);
    return marks;
  }
};

std::vector<double> Stations(const SfAnnotDiffMarks& marks) {
  std::vector<double> out;
  for (const SfAnnotDiffMark& m : marks) out.push_back(m.station);
  return out;
}

TEST_F(Annot, DifferenceBetweenTwoLayersAtTheRunEnds) {
  Line(kBase, {{-10, 0, 0}, {10, 0, 0}});
  Line(kDiff, {{-10, 5, 0}, {10, 5, 0}});
  Line(kDiff2, {{-10, 2, 0}, {10, 2, 0}});
  SfAnnotDiffMarks marks = Compute();
  ASSERT_FALSE(marks.empty());
  // Stations are measured from the start of the base line, so offsets -10 to 10 become stations 0
  // to 20.
  EXPECT_EQ(marks.front().station, 0.0);
  EXPECT_EQ(marks.back().station, 20.0);
  for (const SfAnnotDiffMark& m : marks) {
    EXPECT_EQ(m.valid, 1);
    // The difference is the first layer's height above the base less the second's, here 5 - 2. The
    // base is level, so both crossings lie on one vertical.
    EXPECT_NEAR(m.difference, 3.0, 1e-9);
    EXPECT_NEAR(m.first.y, 5.0, 1e-9);
    EXPECT_NEAR(m.second.y, 2.0, 1e-9);
    EXPECT_NEAR(m.first.x, m.second.x, 1e-9);
  }
}

TEST_F(Annot, LimitsAndNegativeDifferences) {
  struct Case {
    const char* name;
    double diffHeight, diff2Height, diffMax;
    int removeNeg;
    size_t expectMarks;  // 0: none, else at least one
    double difference;
  };
  // The limit applies to the distance from the base to a layer, not to the difference: with limit
  // 5, a layer at 6 gives no marks although 6 - 2 = 4. A crossing exactly at the limit is out as
  // well, as the 1000 case shows.
  const Case cases[] = {
      {"DIFFMAX 0 is 1000: just inside", 999.0, 2.0, 0.0, 0, 1, 997.0},
      {"DIFFMAX 0 is 1000: 1000 away gives none", 1000.0, 2.0, 0.0, 0, 0, 0},
      {"a given DIFFMAX limits the crossing", 6.0, 2.0, 5.0, 0, 0, 0},
      {"negative kept", 2.0, 5.0, 0.0, 0, 1, -3.0},
      {"negative removed", 2.0, 5.0, 0.0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The section is shared by all cases, so lines from the previous case would otherwise remain
    // in it.
    vSfSectClearLines(section);
    Line(kBase, {{-10, 0, 0}, {10, 0, 0}});
    Line(kDiff, {{-10, c.diffHeight, 0}, {10, c.diffHeight, 0}});
    Line(kDiff2, {{-10, c.diff2Height, 0}, {10, c.diff2Height, 0}});
    vSfAnnotTypeSetDiffMax(&type, c.diffMax);
    vSfAnnotTypeSetRemoveNegValues(&type, c.removeNeg);
    SfAnnotDiffMarks marks = Compute();
    EXPECT_EQ(marks.empty(), c.expectMarks == 0);
    for (const SfAnnotDiffMark& m : marks) EXPECT_NEAR(m.difference, c.difference, 1e-3);
  }
  vSfAnnotTypeSetDiffMax(&type, 7.0);
  EXPECT_EQ(dSfAnnotDiffLimit(&type), 7.0);
  vSfAnnotTypeSetDiffFlags(&type, kSfDiffHorizontalBase);
  // With a horizontal base the configured 7.0 is ignored and the default limit applies.
  EXPECT_EQ(dSfAnnotDiffLimit(&type), 1000.0);
}

TEST_F(Annot, GapFillingLeavesNoWideGapAndNoPlaceholder) {
  struct Case {
    const char* name;
    Pts diff2;
    bool evenSpacing;  // every gap filled with a real mark
  };
  // In the second case the point at offset 1 with the gap height opens a hole that lasts until
  // offset 8.
  const Case cases[] = {
      {"layers over the whole base", {{0, 2, 0}, {9, 2, 0}}, true},
      // The second layer has a hole: the midpoints there get placeholders, which are dropped.
      {"a hole in the second layer", {{0, 2, 0}, {1, 2, 0}, {1, kGap, 0}, {8, 2, 0}, {9, 2, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vSfSectClearLines(section);
    Line(kBase, {{0, 0, 0}, {9, 0, 0}});
    Line(kDiff, {{0, 5, 0}, {9, 5, 0}});
    Line(kDiff2, c.diff2);
    // Gaps wider than 2.0 are halved until they fit: 9 becomes 4.5, then 2.25, then 1.125.
    vSfAnnotTypeSetDiffApproxDist(&type, 2.0);
    SfAnnotDiffMarks marks = Compute();
    ASSERT_GE(marks.size(), 2u);
    for (const SfAnnotDiffMark& m : marks) EXPECT_EQ(m.valid, 1);
    std::vector<double> s = Stations(marks);
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 9.0);
    for (size_t i = 1; i < s.size(); ++i) {
      if (c.evenSpacing) {
        EXPECT_LE(s[i] - s[i - 1], 2.0);
      }
      // Equal neighbours are allowed, since several marks may share a station; only descending
      // order is wrong.
      EXPECT_LE(s[i - 1], s[i]);
    }
    if (c.evenSpacing) {
      // These are midpoints from successive halvings of [0, 9], so an even division into 2 m steps
      // would not pass.
      for (double want : {1.125, 2.25, 4.5, 6.75}) {
        bool found = false;
        for (double x : s) found = found || std::fabs(x - want) < 1e-9;
        EXPECT_TRUE(found) << want;
      }
    } else {
      // The hole's edges at 1 and 8 may carry marks, but nothing strictly between them may.
      for (double x : s) EXPECT_FALSE(x > 1.0 + 1e-9 && x < 8.0 - 1e-9) << x;
    }
  }
}

TEST_F(Annot, AFileSpacingTooSmallIsRaisedToTheFloor) {
  Line(kBase, {{0, 0, 0}, {9, 0, 0}});
  Line(kDiff, {{0, 5, 0}, {9, 5, 0}});
  Line(kDiff2, {{0, 2, 0}, {9, 2, 0}});
  // Taken literally, this spacing would ask for trillions of marks on a 9 m base.
  vSfAnnotTypeSetDiffApproxDist(&type, 1e-12);
  SfAnnotDiffMarks marks = Compute();
  // Halving stops once a gap is no wider than the floor, which leaves gaps between half the floor
  // and the floor. The bounds follow from that, with some slack on both sides.
  EXPECT_GT(marks.size(), 9.0 / (2 * kSfDiffMinApproxDist));
  EXPECT_LE(marks.size(), 9.0 / (kSfDiffMinApproxDist / 2) + 4);
}

TEST_F(Annot, BaseLineSharedWithTheSecondLayer) {
  // LAYER and DIFF2LAYER name one line: it is the base, its crossing the base point itself.
  vSfAnnotTypeSetDiff2Layer(&type, kBase);
  // The base is a roof that peaks at height 1 in the middle, so its height at offset x is 1 - |x|
  // / 10.
  Line(kBase, {{-10, 0, 0}, {0, 1, 0}, {10, 0, 0}});
  Line(kDiff, {{-10, 4, 0}, {10, 4, 0}});
  vSfAnnotTypeSetDiffFlags(&type, kSfDiffAtLayerVertices | kSfDiffThin);
  vSfAnnotTypeSetDiffApproxDist(&type, 3.0);
  SfAnnotDiffMarks marks = Compute();
  ASSERT_GE(marks.size(), 3u);
  for (const SfAnnotDiffMark& m : marks) {
    // The smallest difference is 4 - 1 = 3 at the peak. Elsewhere the base is lower and the
    // slanted normal is longer, so 2.9 is a true lower bound.
    EXPECT_GT(m.difference, 2.9);
    EXPECT_NEAR(m.second.y, 1.0 - std::fabs(m.second.x) / 10.0, 1e-9);  // on the base line
    EXPECT_NEAR(m.first.y, 4.0, 1e-9);
  }
}

TEST_F(Annot, SurfaceCodesAndCodedVertices) {
  // Code 30000 is written as 3.00 in the surface code setting. The middle vertex at offset -3 has
  // station -3 + 10 = 7.
  Line(kBase, {{-10, 0, 30000}, {-3, 0, 30000}, {10, 0, 30000}});
  Line(kDiff, {{-10, 8, 0}, {10, 8, 0}});
  Line(kDiff2, {{-10, 3, 0}, {10, 1, 0}});
  struct Case {
    const char* codes;
    int flags;
    std::vector<double> stations;  // distinct stations of the marks
  };
  const Case cases[] = {
      {"3.00", 0, {0, 20}},                         // run ends only
      {"3.00", kSfDiffAtCodedVertices, {0, 7, 20}},  // and the coded vertex between
      {"4.00", kSfDiffAtCodedVertices, {}},          // no point of the codes: no base line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    vSfAnnotTypeSetSurfaceCodes(&type, c.codes);
    vSfAnnotTypeSetDiffFlags(&type, c.flags);
    std::vector<double> s = Stations(Compute());
    // Several marks may share a station. Removing adjacent repeats is enough because the marks are
    // ordered by station.
    s.erase(std::unique(s.begin(), s.end()), s.end());
    EXPECT_EQ(s, c.stations);
  }

  // The horizontal base under both layers, at height 1 from offset -10 to 10: vertical differences.
  vSfAnnotTypeSetSurfaceCodes(&type, "");
  vSfAnnotTypeSetDiffFlags(&type, kSfDiffHorizontalBase);
  SfAnnotDiffMarks marks = Compute();
  ASSERT_FALSE(marks.empty());
  for (const SfAnnotDiffMark& m : marks) EXPECT_NEAR(m.difference, m.first.y - m.second.y, 1e-9);
  // The second layer falls from 3 to 1 under a level first layer at 8, so the difference grows
  // from 8 - 3 = 5 to 8 - 1 = 7.
  EXPECT_NEAR(marks.front().difference, 5.0, 1e-6);
  EXPECT_NEAR(marks.back().difference, 7.0, 1e-6);
}

TEST_F(Annot, MissingLayerLineLeavesTheMarks) {
  Line(kBase, {{-10, 0, 0}, {10, 0, 0}});
  Line(kDiff, {{-10, 5, 0}, {10, 5, 0}});
  // The list starts with one mark, and the second layer has no line in the section. The
  // computation must then leave the list as it was and not clear it. The Compute helper cannot
  // show this, as it starts from an empty list.
  SfAnnotDiffMarks marks{SfAnnotDiffMakeMark({0, 0}, {0, 0}, 3.0, 1.0, 0.0)};
  vSfAnnotDiffMarksCompute(marks, db, section, &type, 0.0);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].station, 3.0);
}

TEST(AnnotDiffThin, KeepsFirstAndLastAndTheChosenDifference) {
  auto mark = [](double s, double d) { return SfAnnotDiffMakeMark({0, 0}, {0, 0}, s, d, 0.0); };
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> marks;  // station, difference
    double d;
    int keepSmaller;
    std::vector<double> stations;
  };
  // A mark survives if it is first, last or a turning point far enough from its neighbours. In the
  // close pairs, 10 and 10.5 are 0.5 apart with a limit of 1.0, so one goes: keepSmaller 0 keeps
  // the difference 5 at 10.5, and 1 keeps the 3 at 10. The end marks stay even when a larger
  // difference lies close by, as with 0 and 0.2.
  const Case cases[] = {
      {"steady rise thinned to its ends", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 5.0, 0, {0, 3}},
      {"a peak stays", {{0, 1}, {1, 5}, {2, 1}}, 0.5, 0, {0, 1, 2}},
      {"a close peak goes, not the first mark", {{0, 1}, {1, 5}, {2, 1}}, 5.0, 0, {0, 2}},
      {"close pair keeps the larger", {{0, 1}, {10, 3}, {10.5, 5}, {20, 1}}, 1.0, 0, {0, 10.5, 20}},
      {"close pair keeps the smaller", {{0, 1}, {10, 3}, {10.5, 5}, {20, 1}}, 1.0, 1, {0, 10, 20}},
      {"the first mark never goes", {{0, 1}, {0.2, 9}, {20, 1}}, 1.0, 0, {0, 20}},
      {"two marks stay", {{0, 1}, {0.1, 1}}, 5.0, 0, {0, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SfAnnotDiffMarks marks;
    for (auto [s, d] : c.marks) vSfAnnotDiffMarksInsert(marks, mark(s, d));
    vSfAnnotDiffMarksThin(marks, c.d, c.keepSmaller);
    EXPECT_EQ(Stations(marks), c.stations);
  }
}

TEST(AnnotDiffLines, NormalDistanceAndBasePoint) {
  vnt_test::LinePtr line = vnt_test::MakeLine({{0, 2, 0}, {10, 2, 0}});
  GeoPoint2d x{-1, -1};
  // The distance is signed along the ray from the second argument to the third, measured from the
  // base point. The line lies 2 above (5, 0), so an upward ray gives 2 and the reversed one gives
  // -2.
  EXPECT_NEAR(dSfAnnotDiffNormalDist(line.get(), {5, -10}, {5, 10}, {5, 0}, 10, &x), 2.0, 1e-12);
  EXPECT_NEAR(x.x, 5.0, 1e-12);
  EXPECT_NEAR(dSfAnnotDiffNormalDist(line.get(), {5, 10}, {5, -10}, {5, 0}, 10, &x), -2.0, 1e-12);
  // The ray at x = 20 misses the line, which ends at 10. The result is then a distance beyond the
  // limit of 10, not a separate error code, so a caller's limit test rejects it.
  EXPECT_EQ(dSfAnnotDiffNormalDist(line.get(), {20, -10}, {20, 10}, {20, 0}, 10, &x), 20.0);

  vnt_test::LinePtr bent = vnt_test::MakeLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  GeoPoint2d p;
  double dir;
  // Station 10 is the corner, where the direction turns from 0 to a quarter turn. The third
  // argument picks which direction is reported there.
  ASSERT_NE(pSfAnnotDiffBasePoint(bent.get(), 10.0, 0, &p, &dir), nullptr);
  EXPECT_NEAR(dir, kGeoHalfPi, 1e-12);  // with the half turn: the outgoing direction
  ASSERT_NE(pSfAnnotDiffBasePoint(bent.get(), 10.0, 1, &p, &dir), nullptr);
  // Here the corner gives the mean of the incoming and outgoing directions, (0 + pi/2) / 2, so a
  // normal taken from it splits the bend evenly.
  EXPECT_NEAR(dir, kGeoHalfPi / 2, 1e-12);
  // The bent line is 20 long, so station 30 has no base point.
  EXPECT_EQ(pSfAnnotDiffBasePoint(bent.get(), 30.0, 0, &p, &dir), nullptr);
}

}  // namespace
