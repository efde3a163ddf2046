#include "roaddb/pointsearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sectlines.h"

namespace {

using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

TEST(PointSearch, HeightAtOffset) {
  Line l({{0, 10}, {10, 20}});
  struct Case {
    float at;
    double h;
  } cases[] = {{5.0f, 15.0}, {0.0005f, 10.0}, {11.0f, -99999.0}, {-1.0f, -99999.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dSfSectLineHeightAt(l.line, c.at), c.h) << c.at;

  Line gap({{4, 10}, {5, G}, {6, 12}});
  EXPECT_EQ(dSfSectLineHeightAt(gap.line, 5.0f), -99999.0);
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtBridged(gap.line, 5.0f), 11.0);
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtBridged(gap.line, 9.0f), 12.0);  // the end height holds beyond
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtBridged(gap.line, 0.0f), 10.0);
  Line none({{0, G}});
  EXPECT_EQ(dSfSectLineHeightAtBridged(none.line, 0.0f), -99999.0);
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtTol(l.line, 0.5f, 1.0), 10.0);  // the point wins within tol
}

// The height for one side walks the side from its innermost point outward: of the points of a vertical
// step within the tolerance the inner one (the foot here) answers on both sides, and a mirrored line
// gives the same height on the left as on the right, to the last bit.
TEST(PointSearch, HeightAtOffsetForASide) {
  const std::vector<P> right = {{0, 0}, {4, 0.4f}, {5.0005f, 0.5f}, {5.0005f, 1.5f}, {7, 1.7f}, {8, G}, {9, 2}};
  Line l(vnt_test::BothSides(right));
  struct Case {
    const char* what;
    float at;  // on the right; the left asks at its mirror image
    double h;
  } cases[] = {
      {"a step within the tolerance", 5.0f, 0.5},
      {"a step at the offset", 5.0005f, 0.5},
      {"a step within the tolerance outside it", 5.001f, 0.5},
      {"a point within the tolerance", 4.0009f, 0.4},
      {"a segment", 6.0f, 1.5 + 0.2 * 0.9995 / 1.9995},
      {"a segment up to a gap point", 7.5f, -99999.0},
      {"a gap point", 8.0f, -99999.0},
      {"beyond the side's end", 10.0f, -99999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double r = dSfSectLineHeightAtInnermost(l.line, c.at, 2);
    EXPECT_NEAR(r, c.h, 1e-6);
    EXPECT_EQ(dSfSectLineHeightAtInnermost(l.line, -c.at, 1), r);
  }
  // Walking the whole line from its left end meets the step's top first on the left.
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAt(l.line, -5.0f), 1.5);
  // A wider tolerance reaches the step from further in; no side, no height.
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtInnermostTol(l.line, -4.6f, 0.5, 1), 0.5);
  EXPECT_EQ(dSfSectLineHeightAtInnermost(l.line, 5.0f, 0), -99999.0);
  // Without a point at the centre, the segment leading in from each side's innermost point.
  Line across({{-2, 1}, {2, 3}});
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtInnermost(across.line, 1.0f, 2), 2.5);
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtInnermost(across.line, -1.0f, 1), 1.5);
}

// A walk from either end of the line: of the points of a vertical step the end met first answers
// (the foot from the left, the top from the right, here), a gap point met first answers with no
// height, and a segment is read from its end on the walk's side. A mirrored line walked from its
// other end gives the same heights to the last bit.
TEST(PointSearch, HeightReachedFromEitherEnd) {
  const std::vector<P> rows = {{1, 0}, {4, 0.4f}, {5, 0.5f}, {5.0005f, 1.5f}, {7, 1.7f}, {8, G}, {9, 2}};
  Line l(rows);
  Line mirrored(vnt_test::Mirrored(rows));
  struct Case {
    const char* what;
    float at;
    double tol;
    double fromLeft, fromRight;
  } cases[] = {
      {"a step", 5.0f, 0.001, 0.5, 1.5},
      {"a step's far point within the tolerance", 5.0005f, 0.001, 0.5, 1.5},
      {"a step within a wide tolerance", 4.9f, 0.2, 0.5, 1.5},
      {"a segment", 6.0f, 0.001, 1.5 + 0.2 * 0.9995 / 1.9995, 1.5 + 0.2 * 0.9995 / 1.9995},
      {"a point within a wide tolerance", 3.9f, 0.2, 0.4, 0.4},
      {"a segment up to a gap point", 7.5f, 0.001, -99999.0, -99999.0},
      {"a gap point", 8.0f, 0.001, -99999.0, -99999.0},
      {"beyond the line's end", 10.0f, 0.001, -99999.0, -99999.0},
      {"before the line's start", 0.0f, 0.001, -99999.0, -99999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double left = dSfSectLineHeightReachedTol(l.line, c.at, c.tol, -1);
    const double right = dSfSectLineHeightReachedTol(l.line, c.at, c.tol, 1);
    EXPECT_NEAR(left, c.fromLeft, 1e-6);
    EXPECT_NEAR(right, c.fromRight, 1e-6);
    EXPECT_EQ(dSfSectLineHeightReachedTol(mirrored.line, -c.at, c.tol, 1), left);
    EXPECT_EQ(dSfSectLineHeightReachedTol(mirrored.line, -c.at, c.tol, -1), right);
    // The plain height at an offset is the walk from the left.
    EXPECT_EQ(dSfSectLineHeightAtTol(l.line, c.at, c.tol), left);
  }
}

// Only a defined point answers for a side: a gap point at the offset (or within the tolerance of it)
// beside a defined point is walked past, whether the side's walk meets it before the defined point or
// after it, on the left as on the right.
TEST(PointSearch, HeightAtOffsetForASideWalksPastAGapPoint) {
  struct Case {
    const char* what;
    std::vector<P> right;  // the left side is its mirror image
    float at;
    double h;
  } cases[] = {
      {"a gap point inward of the point", {{0, 0}, {4, 1}, {5, G}, {5, 2}, {6, 3}}, 5.0f, 2.0},
      {"a gap point outward of the point", {{0, 0}, {4, 1}, {5, 2}, {5, G}, {6, 3}}, 5.0f, 2.0},
      {"a gap point inward within the tolerance", {{0, 0}, {4, 1}, {4.9995f, G}, {5, 2}, {6, 3}}, 5.0f, 2.0},
      {"a gap point alone within the tolerance", {{0, 0}, {4, 1}, {4.9995f, G}, {5, 2}, {6, 3}}, 4.9988f, -99999.0},
      {"a segment from the gap point", {{0, 0}, {4, 1}, {5, 2}, {5, G}, {6, 3}}, 5.5f, -99999.0},
      {"a segment to the gap point", {{0, 0}, {4, 1}, {5, G}, {5, 2}, {6, 3}}, 4.5f, -99999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Line l(vnt_test::BothSides(c.right));
    EXPECT_NEAR(dSfSectLineHeightAtInnermost(l.line, c.at, 2), c.h, 1e-6);
    EXPECT_NEAR(dSfSectLineHeightAtInnermost(l.line, -c.at, 1), c.h, 1e-6);
  }
  // Each side's run ending at (+-5, 2) with the gap point after it in the line's order (so the left
  // side's walk meets the gap point first, the right side's the run's end): both answer 2.
  Line ends({{-6, 3}, {-5, 2}, {-5, G}, {-4, 1}, {0, 0}, {4, 1}, {5, 2}, {5, G}, {6, 3}});
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtInnermost(ends.line, -5.0f, 1), 2.0);
  EXPECT_DOUBLE_EQ(dSfSectLineHeightAtInnermost(ends.line, 5.0f, 2), 2.0);
}

TEST(PointSearch, CenterHeightModes) {
  Line three({{-1, 0, -50}, {0, 1, -50}, {0, 2, 0}, {0, 3, 50}, {1, 9, 10100}});
  Line noZero({{0, 1, -50}, {0, 3, 50}});
  struct Case {
    const Line* line;
    int mode;
    double h;
  } cases[] = {{&three, 0, 2.0}, {&three, 1, 2.0}, {&three, 2, 3.0}, {&noZero, 1, 1.0},
               {&noZero, 0, 1.0}, {&noZero, 2, 3.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dSfSectLineGetCenterHeight(c.line->line, c.mode), c.h) << c.mode;
  Line offCentre({{-2, 4}, {2, 8}});  // no centre point: the height at offset 0
  EXPECT_DOUBLE_EQ(dSfSectLineGetCenterHeight(offCentre.line, 0), 6.0);
}

TEST(PointSearch, ByOffset) {
  Line l({{0, 0}, {2, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(pSfSectLineFindOffsetRight(l.line, 2.0f), l.At(2));
  EXPECT_EQ(pSfSectLineFindOffsetRight(l.line, 2.5f), l.At(3));
  EXPECT_EQ(pSfSectLineFindOffsetRight(l.line, 4.0f), nullptr);
  EXPECT_EQ(pSfSectLineFindOffsetLeft(l.line, 2.5f), l.At(2));
  EXPECT_EQ(pSfSectLineFindOffsetLeft(l.line, -1.0f), nullptr);
  EXPECT_EQ(pSfSectLineFindNearestOffset(l.line, 1.0), l.At(0));  // equally near: the earlier
  EXPECT_EQ(pSfSectLineFindOffset(l.line, 2.0009f), l.At(1));

  Line left({{-10, 0}, {-5, 0}, {0, 0}});
  struct Case {
    float at;
    int index;  // -1: null
  } cases[] = {{-7.0f, 1}, {-5.0f, 1}, {-12.0f, 0}, {1.0f, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(pSfSectLineFindOffsetInside(left.line, c.at, 1), c.index < 0 ? nullptr : left.At(c.index)) << c.at;
  EXPECT_EQ(pSfSectLineFindOffsetFrom(left.line, -5.0f, 1), left.At(1));
  EXPECT_EQ(pSfSectLineFindOffsetBeyond(left.line, -5.0f, 1), left.At(0));
  EXPECT_EQ(pSfSectLineFindOffsetFrom(left.line, -5.0f, 3), nullptr);
}

// Of several points at one offset (a vertical piece, a run's end and its gap point) the innermost
// defined one of the side, the innermost gap point when none is defined; the same on both sides.
TEST(PointSearch, InnermostAtAnOffset) {
  Line l({{-3, 1}, {-2, 1}, {-2, 2}, {-2, G}, {0, 0}, {2, G}, {2, 2}, {2, 1}, {3, 1}, {4, G}, {4, G}});
  struct Case {
    float at;
    int side;
    int index;  // -1: null
  } cases[] = {{-2.0f, 1, 2}, {2.0f, 2, 6},  {-2.0009f, 1, 2}, {2.0009f, 2, 6}, {-3.0f, 1, 0},
               {3.0f, 2, 8},  {4.0f, 2, 9},  {4.0f, 1, 10},    {2.5f, 2, -1},   {2.0f, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(pSfSectLineFindOffsetInnermost(l.line, c.at, c.side), c.index < 0 ? nullptr : l.At(c.index))
        << c.at << " side " << c.side;
}

TEST(PointSearch, ByCode) {
  Line l({{0, 0, 0}, {1, 0, 10100}, {2, 0, 10300}, {3, 0, 20100}}, lSfLayerIdMake(1, 5));
  EXPECT_EQ(pSfSectLineFindCodeInside(l.line, 10200, 2), l.At(1));
  EXPECT_EQ(pSfSectLineFindCodeInside(l.line, 10300, 2), l.At(2));
  EXPECT_EQ(pSfSectLineFindCodeInside(l.line, 30100, 2), l.At(3));
  EXPECT_EQ(pSfSectLineFindCodeFrom(l.line, 10200, 2), l.At(2));
  EXPECT_EQ(pSfSectLineFindCode(l.line, 20100), l.At(3));
  EXPECT_EQ(pSfSectLineFindCode(l.line, 20200), nullptr);
}

// The height is read in double precision: the same slope a thousand metres higher gives the same
// offset for a height a thousand metres higher, where single precision would round the height (to
// 1109.0 here, steps of 1.2e-4) and move the offset by 6e-5.
TEST(PointSearch, OffsetAtHeightKeepsTheHeightExact) {
  const SfCode code = 10100;
  for (float base : {0.0f, 1000.0f}) {
    SCOPED_TRACE(base);
    Line right({{0, base + 110, 0}, {4, base + 108, code}});
    Line left({{-4, base + 108, -code}, {0, base + 110, 0}});
    const double h = base + 109.00003;
    EXPECT_NEAR(dSfSectPtOffsetAtHeight(nullptr, h, right.At(1), 2), 1.99994, 1e-9);
    EXPECT_NEAR(dSfSectLineOffsetAtHeight(right.line, h, code, 2), 1.99994, 1e-9);
    EXPECT_NEAR(dSfSectPtOffsetAtHeight(nullptr, h, left.At(0), 1), -1.99994, 1e-9);
    EXPECT_NEAR(dSfSectLineOffsetAtHeight(left.line, h, -code, 1), -1.99994, 1e-9);
    // Within 0.001 of the point's height the point's own offset, measured exactly too.
    EXPECT_EQ(dSfSectPtOffsetAtHeight(nullptr, base + 108.00099, right.At(1), 2), 4.0);
    EXPECT_NEAR(dSfSectPtOffsetAtHeight(nullptr, base + 108.00101, right.At(1), 2), 3.99798, 1e-9);
  }
}

TEST(PointSearch, OffsetAtHeightAndSlopes) {
  Line r({{0, 10}, {4, 8}});
  EXPECT_DOUBLE_EQ(dSfSectPtOffsetAtHeight(nullptr, 9.0f, r.At(1), 2), 2.0);
  EXPECT_EQ(dSfSectPtOffsetAtHeight(nullptr, 11.0f, r.At(1), 2), -99999.0);
  EXPECT_DOUBLE_EQ(dSfSectPtOffsetAtHeight(nullptr, 8.0005f, r.At(1), 2), 4.0);  // at the point
  EXPECT_EQ(dSfSectPtOffsetAtHeight(nullptr, 9.0f, nullptr, 2), -99999.0);

  EXPECT_DOUBLE_EQ(dSfSectPtSlopeOutward(r.line, r.At(0), 1), -0.5);
  EXPECT_DOUBLE_EQ(dSfSectPtSlopeInward(r.line, r.At(1), 1), -0.5);
  EXPECT_DOUBLE_EQ(dSfSectPtSlopeAbs(r.line, r.At(1), 0), 0.5);
  EXPECT_DOUBLE_EQ(dSfSectPtSlopeAbs(r.line, nullptr, 0), 0.5);  // null: the last point
  EXPECT_EQ(dSfSectPtSlopeOutward(r.line, r.At(1), 1), 0.0);     // no neighbour
  EXPECT_DOUBLE_EQ(dSfSectPtInnerWidth(r.At(1), 2), 4.0);

  Line up({{4, 8}, {4, 9}});
  Line down({{4, 8}, {4, 7}});
  Line gap({{4, 8}, {5, G}});
  EXPECT_EQ(dSfSectPtSlopeOr999(up.line, up.At(0), 1), 999.0);
  EXPECT_EQ(dSfSectPtSlopeOr999(down.line, down.At(0), 1), -999.0);
  EXPECT_EQ(dSfSectPtSlopeOr999(gap.line, gap.At(0), 1), -99999.0);
  EXPECT_EQ(dSfSectPtSlopeOutward(gap.line, gap.At(0), 1), -99999.0);
  Line empty({});
  EXPECT_EQ(dSfSectPtSlopeOutward(empty.line, nullptr, 0), 0.0);
}

TEST(PointSearch, ByPosition) {
  Line l({{0, 0}, {5, 5}, {10, 0}});
  GeoPoint2d near{5.0005, 5.0};
  EXPECT_EQ(pSfSectLineFindNearXY(l.line, &near, 0.001), l.At(1));
  EXPECT_EQ(pSfSectLineFindSegmentAt(l.line, 2.5f, 2.5f, 0.01f), l.At(1));  // the segment's end point
  EXPECT_EQ(pSfSectLineFindSegmentAt(l.line, 2.5f, 3.0f, 0.01f), nullptr);
  Line other({{-5, 0}, {0, 0}, {5, 5}});
  EXPECT_EQ(pSfSectLineFindSegment(other.line, l.At(0)), other.At(1));
  Line half({{0, 0}, {2.5f, 2.5f}});  // lies on the first segment of l
  EXPECT_EQ(pSfSectLineFindOverlap(l.line, half.At(0)), l.At(0));
  Line off({{0, 0}, {2.5f, 3.0f}});
  EXPECT_EQ(pSfSectLineFindOverlap(l.line, off.At(0)), nullptr);
  EXPECT_EQ(pSfSectLineFindHeightAbove(l.line, 4.0f), l.At(1));
  EXPECT_EQ(pSfSectLineFindHeightBelow(l.line, -1.0f), nullptr);
}

}  // namespace
