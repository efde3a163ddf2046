// Layer outlines and top lines: lines cut to a box, the upper outline of polygons, united and joined
// line bodies, and steps moved apart.
#include "calc/sectoutlines.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "calc/sectpolygons.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "support/sectlines.h"
#include "support/testlines.h"

namespace {

using vnt_test::G;
using vnt_test::P;
using vnt_test::Sect;

// Also used as the deleter for GrPolygon pointers below, so polygons made with YgPolygonCreate are
// released through vLiLineDelete as well.
struct Del {
  void operator()(GrLine* l) const { vLiLineDelete(l); }
};
using LinePtr = std::unique_ptr<GrLine, Del>;

// The line's points; a part that follows an invisible stretch starts after a {-1e9, -1e9} mark.
std::vector<GeoPoint2d> Points(const GrLine* line) {
  std::vector<GeoPoint2d> out;
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    out.push_back(*pLiElmGetP2d(line, e));
    // The invisible element's own point is already stored, so the mark falls between the end of
    // one part and the start of the next. An invisible last element has no part after it and gets
    // no mark.
    if (LiElmGetType(e) == kGrElmInvisible && LiElmGetNext(e)) out.push_back({-1e9, -1e9});
  }
  return out;
}

void ExpectPoints(const GrLine* line, const std::vector<GeoPoint2d>& want) {
  // A fatal assertion leaves only this helper, not the calling test. The null and size checks must
  // come first because the loop indexes both lists by the same i.
  ASSERT_TRUE(line);
  const std::vector<GeoPoint2d> got = Points(line);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
  }
}

// Must stay equal to the mark that Points() pushes, since ExpectPoints compares it like any other
// point.
constexpr GeoPoint2d kBreak{-1e9, -1e9};

TEST(ClipLineToBox, CutsAtTheEdgesAndMovesOverGaps) {
  const GeoBox2d box{-10, -100, 10, 100};
  // The first segment rises 10 over 20, so the box edge at -10 cuts it at height 5. The G row is a
  // gap: nothing joins {0, 10} to {5, 10}, and the last segment ends at the right edge, 10.
  vnt_test::Line line({{-20, 0}, {0, 10}, {2, G}, {5, 10}, {20, 10}});
  LinePtr clipped(SfPlanClipLineToBox(line.line, box));
  ExpectPoints(clipped.get(), {{-10, 5}, {0, 10}, kBreak, {5, 10}, {10, 10}});
  vnt_test::Line outside({{20, 0}, {30, 0}});
  EXPECT_EQ(SfPlanClipLineToBox(outside.line, box), nullptr);
  EXPECT_EQ(SfPlanClipLineToBox(nullptr, box), nullptr);
}

TEST(PolygonTopLine, UpperOutlineLeftToRightWhicheverWayTheRingRuns) {
  const GeoBox2d box{-10, 0, 10, 20};
  vnt_test::Line line({{-5, 10}, {5, 12}});
  for (bool reversed : {false, true}) {
    std::unique_ptr<GrPolygon, Del> body(YgPolygonCreate(0, kGrElmDataMin, 0));
    ASSERT_TRUE(boSfPlanLinePolygon(body.get(), line.line, box, 1, 1));
    if (reversed) vYgPolygonReverse(body.get());
    LinePtr top(SfPlanPolygonTopLine(body.get(), box));
    ExpectPoints(top.get(), {{-5, 10}, {5, 12}});
  }
  // cut to a narrower box
  std::unique_ptr<GrPolygon, Del> body(YgPolygonCreate(0, kGrElmDataMin, 0));
  // The line rises 2 over 10, so the narrower box, starting at offset 0, cuts it at height 11.
  ASSERT_TRUE(boSfPlanLinePolygon(body.get(), line.line, box, 1, 1));
  LinePtr top(SfPlanPolygonTopLine(body.get(), GeoBox2d{0, 0, 10, 20}));
  ExpectPoints(top.get(), {{0, 11}, {5, 12}});
}

TEST(UnionTopLines, UnitedAndJoinedBodies) {
  Sect sect;
  const SfLayerId ids[2] = {lSfLayerIdMake(2, 1), lSfLayerIdMake(2, 2)};
  sect.Add(ids[0], {{-10, 5}, {0, 5}});
  sect.Add(ids[1], {{-5, 8}, {10, 8}});
  // Over the shared stretch -5..0 the higher line wins, so the step from 5 to 8 stands at -5.
  LinePtr united(SfPlanLinesUnionTopLine(sect.s, ids, 2, 3.0, 0.0));
  ExpectPoints(united.get(), {{-10, 5}, {-5, 5}, {-5, 8}, {10, 8}});
  // joined from the first line: the second counts only beside it
  LinePtr joined(SfPlanJoinedTopLine(sect.s, ids, 2, ids[0]));
  // Here the first line keeps its whole range although the second lies higher over -5..0, which
  // moves the step to 0.
  ExpectPoints(joined.get(), {{-10, 5}, {0, 5}, {0, 8}, {10, 8}});
  // one line only: its own host line
  LinePtr single(SfPlanJoinedTopLine(sect.s, ids, 1, ids[0]));
  ExpectPoints(single.get(), {{-10, 5}, {0, 5}});
  EXPECT_EQ(SfPlanLinesUnionTopLine(sect.s, ids, 0, 3.0, 0.0), nullptr);
}

TEST(LineRunsOutline, RunsUnitedOrIntersected) {
  struct Case {
    const char* name;
    std::vector<P> rows;
    int sideA, sideB, join;
    std::vector<GeoPoint2d> outline;
  };
  // In the second case the later run starts at -5, back under the first. The outline follows
  // height 10 outside -5..5 and height 6 within, with upright steps at both ends.
  const std::vector<Case> cases = {
      {"united bodies of two runs: one part each",
       {{-10, 10}, {-2, 10}, {-2, G}, {2, 8}, {10, 8}}, 1, 1, 1,
       {{-10, 10}, {-2, 10}, kBreak, {2, 8}, {10, 8}}},
      {"a run that folds back: intersected, the top dropped, the lower envelope",
       {{-10, 10}, {10, 10}, {10, G}, {-5, 6}, {5, 6}}, 0, 1, 0,
       {{-10, 10}, {-5, 10}, {-5, 6}, {5, 6}, {5, 10}, {10, 10}}},
      {"a single run is its own outline", {{-10, 10}, {0, 12}, {10, 10}}, 1, 1, 2, {{-10, 10}, {0, 12}, {10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sect sect;
    const SfLayerId id = lSfLayerIdMake(2, 1);
    sect.Add(id, c.rows);
    LinePtr outline(SfPlanLineRunsOutline(sect.s, id, c.sideA, c.sideB, 5.0, 0.0, c.join));
    ExpectPoints(outline.get(), c.outline);
    // The stored line must keep every row, gap rows included.
    EXPECT_EQ(iSfSectLineCountPts(pSfSectFindLine(sect.s, id)), static_cast<int>(c.rows.size()));  // unchanged
  }
  // A section without the requested line gives null, as a null section does.
  Sect sect;
  EXPECT_EQ(SfPlanLineRunsOutline(sect.s, lSfLayerIdMake(2, 1), 1, 1, 5.0, 0.0, 1), nullptr);
  EXPECT_EQ(SfPlanLineRunsOutline(nullptr, lSfLayerIdMake(2, 1), 1, 1, 5.0, 0.0, 1), nullptr);
}

TEST(SeparateSteps, StepsAtRunEndsMoveOutward) {
  struct Case {
    const char* name;
    std::vector<P> rows;
    std::vector<float> offsets;
  };
  // Only the outermost point of an upright end moves, by the 0.5 passed below: -5 becomes -5.5 and
  // 5 becomes 5.5. The upright step in the third case has points on both sides, so its two equal
  // offsets remain.
  const std::vector<Case> cases = {
      {"vertical ends on both sides", {{-5, -2}, {-5, 0}, {5, 0}, {5, -2}}, {-5.5f, -5, 5, 5.5f}},
      {"wide enough steps stay", {{-5, 0}, {0, 0}, {5, 0}}, {-5, 0, 5}},
      {"a step inside a run stays", {{-8, 0}, {-5, -2}, {-5, 0}, {5, 0}, {8, 0}}, {-8, -5, -5, 5, 8}},
  };
  for (const Case& c : cases) {
    vnt_test::Line line(c.rows);
    vSfPlanSeparateSteps(line.line, 0.5);
    // Exact float comparison works because all these offsets are whole or half numbers, which
    // floats hold exactly.
    EXPECT_EQ(line.Offsets(), c.offsets) << c.name;
  }
}

}  // namespace
