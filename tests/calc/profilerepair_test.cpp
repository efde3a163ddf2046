// Profile editing and repair.
#include "calc/profilerepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

TEST(ProfileRepair, SmallOperations) {
  Line line({{-3, 0}, {-1, G}, {1, 0}, {2, 0}});
  EXPECT_EQ(boSfXsBuildIsOutward(line.At(2), line.At(3), 2), 1);
  EXPECT_EQ(boSfXsBuildIsOutward(line.At(2), line.At(3), 1), 0);
  EXPECT_EQ(boSfXsBuildIsOutward(line.At(2), line.At(0), 1), 1);
  EXPECT_EQ(boSfXsBuildIsOutwardTol(line.At(2), line.At(3), 2, 1.0), 0);
  EXPECT_EQ(boSfXsBuildIsOutwardTol(line.At(2), line.At(3), 2, 0.5), 1);
  EXPECT_EQ(boSfXsBuildIsOutwardTol(line.At(2), line.At(3), 0, 0.5), 0);
  EXPECT_EQ(pSfXsBuildGapBetween(line.At(0), line.At(3)), line.At(1));
  EXPECT_EQ(pSfXsBuildGapBetween(line.At(0), line.At(1)), line.At(1));
  EXPECT_EQ(pSfXsBuildGapBetween(line.At(2), line.At(3)), nullptr);
  vSfXsBuildDeleteBetween(line.line, line.At(0), line.At(3));
  ExpectRows(line.line, {{-3, 0}, {2, 0}});
}

// Deleting the points at one offset beside a point: the walk goes inward or outward on the side from
// its start (deleted first), stops at the first point refused or at the stop point (both kept), and
// reads each point before deleting it (a gap point goes only where the test takes it). The other side
// is left as it was, on the left as on the right.
TEST(ProfileRepair, DeleteWhileWalkingFromAPoint) {
  // The right side's rows: a vertical piece at 3 with a gap point in it.
  const std::vector<P> right = {{0, 0}, {2, 1}, {3, 1.5f}, {3, 2.5f}, {3, G}, {3, 3}, {5, 3}};
  auto atThree = [](const SfSectionPoint* p) { return std::fabs(std::fabs(p->offset) - 3.0f) < 0.001f; };
  auto definedAtThree = [&](const SfSectionPoint* p) { return boSfSectPtIsDefined(p) && atThree(p); };
  struct Case {
    const char* what;
    int start;  // index in the right side's rows
    SfXsWalk way;
    int stop;  // index in the right side's rows, or -1
    bool definedOnly;
    std::vector<P> left;  // what stays of the right side's rows
  } cases[] = {
      {"inward through a gap point", 5, SfXsWalk::kInward, -1, false, {{0, 0}, {2, 1}, {5, 3}}},
      {"inward up to a gap point", 5, SfXsWalk::kInward, -1, true, {{0, 0}, {2, 1}, {3, 1.5f}, {3, 2.5f}, {3, G}, {5, 3}}},
      {"inward up to the stop", 5, SfXsWalk::kInward, 3, false, {{0, 0}, {2, 1}, {3, 1.5f}, {3, 2.5f}, {5, 3}}},
      {"outward", 2, SfXsWalk::kOutward, -1, false, {{0, 0}, {2, 1}, {5, 3}}},
      {"outward up to a gap point", 2, SfXsWalk::kOutward, -1, true, {{0, 0}, {2, 1}, {3, G}, {3, 3}, {5, 3}}},
      {"a start refused", 6, SfXsWalk::kInward, -1, false, right},
      {"a start that is the stop", 5, SfXsWalk::kInward, 5, false, right},
  };
  const int n = static_cast<int>(right.size());
  // The line's rows: the left side's rows mirrored (the centre point once) and the right side's.
  auto rows = [](const std::vector<P>& onLeft, const std::vector<P>& onRight) {
    std::vector<P> out;
    for (auto it = onLeft.rbegin(); it != onLeft.rend(); ++it)
      if (it->offset != 0.0f) out.push_back({-it->offset, it->height, -it->code});
    out.insert(out.end(), onRight.begin(), onRight.end());
    return out;
  };
  for (const auto& c : cases) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << " on side " << side);
      Line line(rows(right, right));
      auto at = [&](int k) { return line.At(side == 2 ? n - 1 + k : n - 1 - k); };
      SfSectionPoint* stop = c.stop >= 0 ? at(c.stop) : nullptr;
      if (c.definedOnly) vSfXsBuildDeleteWhile(line.line, at(c.start), side, c.way, stop, definedAtThree);
      else vSfXsBuildDeleteWhile(line.line, at(c.start), side, c.way, stop, atThree);
      ExpectRows(line.line, side == 2 ? rows(right, c.left) : rows(c.left, right));
    }
  }
}

TEST(ProfileRepair, DuplicatesAndGapPoints) {
  Line three({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 0}});
  vSfXsBuildRemoveDupPts(three.line, 0);
  ExpectRows(three.line, {{0, 0, 3}, {1, 0}});
  Line coded({{0, 0, 1}, {0, 0, 2}, {0, 0, 2}});
  vSfXsBuildRemoveDupPts(coded.line, 1);
  ExpectRows(coded.line, {{0, 0, 1}, {0, 0, 2}});
  // A gap point that lies outward of its outer neighbour is pulled onto it, on both sides.
  Line gaps({{-5, 0}, {-6, G}, {-2, 0}, {0, 0}, {2, 0}, {4, G}, {3, 0}});
  vSfXsBuildPullGapPts(gaps.line);
  ExpectRows(gaps.line, {{-5, 0}, {-5, G}, {-2, 0}, {0, 0}, {2, 0}, {3, G}, {3, 0}});
}

// Of a doubled point the outer one and its code stay, on the left as on the right (the mirror row); a
// pair at the centre, within 1e-5 of offset 0, loses its first point; a run of three leaves one point.
TEST(ProfileRepair, DuplicatesKeepTheOuterPoint) {
  struct Case {
    const char* what;
    std::vector<P> right, kept;  // the right side's rows; the left side reads as their mirror
  };
  const Case cases[] = {
      {"a pair", {{1, 0, 10100}, {4, 2, 10101}, {4, 2, 10102}, {6, 2, 10103}},
       {{1, 0, 10100}, {4, 2, 10102}, {6, 2, 10103}}},
      {"a pair a hair apart", {{4, 2, 10101}, {4.000004f, 2.000004f, 10102}}, {{4.000004f, 2.000004f, 10102}}},
      {"a run of three", {{4, 2, 10101}, {4, 2, 10102}, {4, 2, 10103}}, {{4, 2, 10103}}},
  };
  const auto mirror = [](std::vector<P> rows) {
    for (P& r : rows) {
      r.offset = -r.offset;
      r.code = -r.code;
    }
    return std::vector<P>(rows.rbegin(), rows.rend());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Line right(c.right);
    vSfXsBuildRemoveDupPtsKeepOuter(right.line);
    ExpectRows(right.line, c.kept);
    Line left(mirror(c.right));
    vSfXsBuildRemoveDupPtsKeepOuter(left.line);
    ExpectRows(left.line, mirror(c.kept));
  }
  for (const float at : {0.0f, -0.000004f, 0.000004f}) {
    SCOPED_TRACE(at);
    Line centre({{-2, 0, -10101}, {at, 1, 0}, {at, 1, 7}, {2, 0, 10101}});
    vSfXsBuildRemoveDupPtsKeepOuter(centre.line);
    ExpectRows(centre.line, {{-2, 0, -10101}, {at, 1, 7}, {2, 0, 10101}});
  }
}

// A left point coded for the right side takes the code outside it one minor step inward; the centre
// point gets code 0; codes then rise outward.
TEST(ProfileRepair, SideCodes) {
  Line line({{-10, 0, -30102}, {-5, 0, 20000}, {-4, G}, {-2, 0, -10101}, {0, 0, 7}, {5, 0, -10102}, {9, 0, 10103}});
  vSfXsBuildRepairSideCodes(line.line);
  ExpectRows(line.line, {{-10, 0, -30102}, {-5, 0, -30101}, {-4, G, -30100}, {-2, 0, -10101}, {0, 0, 0}, {5, 0, 10102},
                         {9, 0, 10103}});
}

TEST(ProfileRepair, OppositeEdgePoint) {
  Line reference({{-12, 1, -79900}, {-6, 0, -30100}, {0, 0}, {6, 0, 30100}, {12, 1, 79900}});
  struct Case {
    const char* name;
    std::vector<P> in, out;
  };
  const Case cases[] = {
      {"left only", {{-10, 0, -50100}, {-3, 0, -10100}}, {{-10, 0, -50100}, {-3, 0, -10100}, {-3, G}, {12, 1}}},
      {"right only", {{3, 0, 10100}, {10, 0, 50100}}, {{-12, 1}, {3, G}, {3, 0, 10100}, {10, 0, 50100}}},
      {"both sides", {{-3, 0}, {3, 0}}, {{-3, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.in);
    vSfXsBuildAddOppositeEdgePt(line.line, reference.line);
    ExpectRows(line.line, c.out);
  }
}

// The source's points outward of fromPt go in front of toPt, coded upward from the start code; an
// undefined start code copies them with code 0 and leaves toPt's code alone. A source point at fromPt's
// offset is not copied, the one outward of it is; a first source point at the offset of fromPt's outer
// neighbour is not copied either. The left side is the mirror image of the right.
TEST(ProfileRepair, SpliceOutward) {
  const std::vector<P> source = {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}};
  struct Case {
    const char* what;
    std::vector<P> target;  // right side; fromPt is the second point, toPt the last
    SfCode start;
    int includeFrom;
    std::vector<P> out;  // right side
  };
  const Case cases[] = {
      {"a source point at fromPt", {{0, 0}, {2, 0, 10100}, {10, 0, 10500}}, 10200, 0,
       {{0, 0}, {2, 0, 10100}, {4, 1, 10200}, {6, 1, 10201}, {8, 1, 10202}, {10, 0, 10203}}},
      {"undefined start code", {{0, 0}, {2, 0, 10100}, {10, 0, 10500}}, kSfUndefined, 0,
       {{0, 0}, {2, 0, 10100}, {4, 1}, {6, 1}, {8, 1}, {10, 0, 10500}}},
      {"fromPt between source points", {{0, 0}, {3, 0, 10100}, {10, 0, 10500}}, 10200, 0,
       {{0, 0}, {3, 0, 10100}, {4, 1, 10200}, {6, 1, 10201}, {8, 1, 10202}, {10, 0, 10203}}},
      {"including the point at fromPt", {{0, 0}, {2, 0, 10100}, {10, 0, 10500}}, 10200, 1,
       {{0, 0}, {2, 0, 10100}, {2, 1, 10200}, {4, 1, 10201}, {6, 1, 10202}, {8, 1, 10203}, {10, 0, 10204}}},
      {"toPt where the next source point stands", {{0, 0}, {2, 0, 10100}, {4, 0, 10500}}, 10200, 0,
       {{0, 0}, {2, 0, 10100}, {4, 0, 10200}}},
  };
  for (const Case& c : cases) {
    for (int side : {2, 1}) {
      SCOPED_TRACE(testing::Message() << c.what << ", side " << side);
      Line target(side == 2 ? c.target : vnt_test::Mirrored(c.target));
      Line from(side == 2 ? source : vnt_test::Mirrored(source));
      const int n = static_cast<int>(c.target.size());
      SfSectionPoint* fromPt = target.At(side == 2 ? 1 : n - 2);
      SfSectionPoint* toPt = target.At(side == 2 ? n - 1 : 0);
      EXPECT_EQ(iSfXsBuildSpliceOutward(target.line, from.line, fromPt, toPt, side, c.start, c.includeFrom), 1);
      ExpectRows(target.line, side == 2 ? c.out : vnt_test::Mirrored(c.out));
    }
  }
  Line target({{0, 0}, {2, 0, 10100}, {10, 0, 10500}});
  Line empty({});
  EXPECT_EQ(iSfXsBuildSpliceOutward(target.line, empty.line, target.At(1), target.At(2), 2, 1, 0), 0);
}

TEST(ProfileRepair, Unfold) {
  struct Case {
    const char* name;
    std::vector<P> in, out;
  };
  const Case cases[] = {
      {"crossing neighbours", {{0, 0}, {2, 1}, {1, 1}, {3, 0}}, {{0, 0}, {1.5f, 0.75f}, {1.5f, 0.75f}, {3, 0}}},
      {"no crossing: cut at the vertical halfway, the gap between goes",
       {{0, 0}, {2, 1}, {1.5f, G}, {1, 5}, {3, 4}},
       {{0, 0}, {1.5f, 0.75f}, {1.5f, 4.75f}, {3, 4}}},
      {"parallel segments stay", {{0, 0}, {2, 0}, {1, 5}, {3, 5}}, {{0, 0}, {2, 0}, {1, 5}, {3, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.in);
    vSfXsBuildUnfoldLine(line.line);
    ExpectRows(line.line, c.out);
  }
}

TEST(ProfileRepair, UnfoldKeepingReferencePoints) {
  const P x{1.5f, 0.75f};
  struct Case {
    const char* name;
    std::vector<P> in, reference, out;
  };
  const Case cases[] = {
      {"four points, nothing protected", {{0, 0}, {2, 1}, {1, 1}, {3, 0}}, {}, {{0, 0}, x, x, {3, 0}}},
      {"four points, the first of the fold protected", {{0, 0}, {2, 1}, {1, 1}, {3, 0}}, {{2, 1}},
       {{0, 0}, {2, 1}, x, {3, 0}}},
      {"six points on two straight flanks",
       {{0, 0}, {1.8f, 0.9f}, {2, 1}, {1, 1}, {1.2f, 0.9f}, {3, 0}},
       {},
       {{0, 0}, x, x, x, x, {3, 0}}},
      {"six points, a flank point protected",
       {{0, 0}, {1.8f, 0.9f}, {2, 1}, {1, 1}, {1.2f, 0.9f}, {3, 0}},
       {{1.8f, 0.9f}},
       {{0, 0}, {1.8f, 0.9f}, x, x, x, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.in);
    Line reference(c.reference);
    vSfXsBuildUnfoldLineKeep(line.line, c.reference.empty() ? nullptr : reference.line);
    ExpectRows(line.line, c.out);
  }
}

TEST(ProfileRepair, Overhangs) {
  struct Case {
    const char* name;
    std::vector<P> in, reference, out;
  };
  const Case cases[] = {
      // p = (6, 0) protected: q = (4, 0) slides along q-n to p's offset; the gap between goes.
      {"q slides", {{0, 10}, {6, 0}, {5, G}, {4, 0}, {8, 4}}, {{6, 0}}, {{0, 10}, {6, 0}, {6, 2}, {8, 4}}},
      // q protected: p slides back along m-p to q's offset.
      {"p slides", {{0, 10}, {6, 0}, {4, 0}, {8, 4}}, {{4, 0}}, {{0, 10}, {4, 3.333333f}, {4, 0}, {8, 4}}},
      // A vertical flank has no outward slope, and no point slides along it.
      {"vertical flank", {{0, 10}, {6, 0}, {4, 0}, {4, 4}}, {{6, 0}}, {{0, 10}, {6, 0}, {4, 0}, {4, 4}}},
      // Flanks that miss each other: their lines meet at (5, 20), below the points outside them.
      {"spike cut at the crossing",
       {{0, 30}, {5.5f, 10}, {6, 0}, {4, 0}, {4.5f, 10}, {10, 30}},
       {},
       {{0, 30}, {5.5f, 10}, {5, 20}, {4.5f, 10}, {10, 30}}},
      // The crossing lies above them: the whole spike goes.
      {"spike removed",
       {{0, 15}, {5.5f, 10}, {6, 0}, {4, 0}, {4.5f, 10}, {10, 15}, {12, 15}},
       {},
       {{12, 15}}},
      {"left side mirrored", {{-8, 4}, {-4, 0}, {-6, 0}, {0, 10}}, {{-6, 0}}, {{-8, 4}, {-6, 2}, {-6, 0}, {0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.in);
    Line reference(c.reference);
    vSfXsBuildRepairOverhangs(line.line, c.reference.empty() ? nullptr : reference.line);
    ExpectRows(line.line, c.out);
  }
}

}  // namespace
