// Limitation lines: clipping a section where a plan line crosses it, the corner lines at the bends of
// the reference line, and the limits sections set each other.
#include "calc/limitlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;

const SfLayerId kTop = lSfLayerIdMake(1, 0);
const SfLayerId kGround = lSfLayerIdMake(2, 1);

// A free-standing 2D host line through the points.
struct HostLine {
  GrLine* line = LiLineCreate(0, 0, 0);
  explicit HostLine(std::initializer_list<GeoPoint2d> pts) {
    for (const GeoPoint2d& p : pts) LiLineAddP2d(line, nullptr, p);
  }
  ~HostLine() { vLiLineDelete(line); }
  HostLine(const HostLine&) = delete;
  HostLine& operator=(const HostLine&) = delete;
};

float Clip(const SfSection* s, int side) {
  float d = -1.0f;
  return boSfSectGetClipDist(s, side, &d) ? d : -1.0f;
}

// The section of CalcSection lies across the plan x axis at x = 100: offset o at plan (100, -o).
TEST(LimitationLine, ThroughTheCentreClipsBothSidesToZero) {
  CalcSection cs;
  cs.Add(kTop, {{-20, 1}, {20, 1}});
  cs.Add(kGround, {{-30, 0}, {30, 0}});
  HostLine along({{90.0, 0.0}, {110.0, 0.0}});
  EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, along.line, 1, 0), 1);
  for (const auto& row : vnt_test::RowsOf(cs.Line(kTop))) EXPECT_NEAR(row.offset, 0.0f, 1e-4f);
  vnt_test::ExpectRows(cs.Line(kGround), {{-30, 0}, {30, 0}});  // another kind
  EXPECT_EQ(Clip(cs.section, 1), 0.0f);
  EXPECT_EQ(Clip(cs.section, 2), 0.0f);
  EXPECT_EQ(cs.section->clipInCorner, 0);
}

TEST(LimitationLine, NearestCrossingOfASideWins) {
  CalcSection cs;
  cs.Add(kTop, {{-20, 1}, {20, 1}});
  const struct {
    double y;          // plan y of a line parallel to the centre line; offset -y
    int changed;
    float left, right;  // clips after it, -1 none
    float first, last;  // the line's end offsets after it
  } steps[] = {
      {10.0, 1, 10.0f, -1.0f, -10.0f, 20.0f},
      {15.0, 0, 10.0f, -1.0f, -10.0f, 20.0f},  // farther out: nothing changes
      {-12.0, 1, 10.0f, 12.0f, -10.0f, 12.0f},  // the right side
      {5.0, 1, 5.0f, 12.0f, -5.0f, 12.0f},      // nearer on the left
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.y);
    HostLine l({{95.0, s.y}, {105.0, s.y}});
    EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, l.line, 1, 0), s.changed);
    EXPECT_NEAR(Clip(cs.section, 1), s.left, 1e-4f);
    EXPECT_NEAR(Clip(cs.section, 2), s.right, 1e-4f);
    const auto rows = vnt_test::RowsOf(cs.Line(kTop));
    EXPECT_NEAR(rows.front().offset, s.first, 1e-4f);
    EXPECT_NEAR(rows.back().offset, s.last, 1e-4f);
  }
  HostLine away({{300.0, 5.0}, {310.0, 5.0}});  // plan boxes apart
  EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, away.line, 1, 0), 0);
}

TEST(LimitationLine, ClipHeldAsASignedOffsetCountsByItsDistance) {
  CalcSection cs;
  cs.Add(kTop, {{-20, 1}, {20, 1}});
  vSfSectSetClipDist(cs.section, 1, 1, -8.0f);  // the left side boundary recorded as its offset
  HostLine farther({{95.0, 10.0}, {105.0, 10.0}});
  EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, farther.line, 1, 0), 0);
  HostLine nearer({{95.0, 5.0}, {105.0, 5.0}});
  EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, nearer.line, 1, 0), 1);
  EXPECT_NEAR(Clip(cs.section, 1), 5.0f, 1e-4f);
}

TEST(LimitationLine, OwnCornerLineClipsAlongIt) {
  const struct {
    double toY;  // the corner line runs from the centre (100, 0) to (100, toY)
    int side;
    float clip;
  } cases[] = {{12.0, 1, 11.999f}, {-7.0, 2, 6.999f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    CalcSection cs;
    cs.Add(kTop, {{-20, 1}, {20, 1}});
    HostLine corner({{100.0, 0.0}, {100.0, c.toY}});
    EXPECT_EQ(iSfCalcClipSectionByLine(cs.section, corner.line, 1, 1), 1);
    EXPECT_NEAR(Clip(cs.section, c.side), c.clip, 1e-4f);
    EXPECT_EQ(Clip(cs.section, 3 - c.side), -1.0f);
    EXPECT_EQ(cs.section->clipInCorner, 0);
    const auto rows = vnt_test::RowsOf(cs.Line(kTop));
    EXPECT_NEAR(c.side == 1 ? rows.front().offset : rows.back().offset, c.side == 1 ? -c.clip : c.clip, 1e-4f);
  }
}

TEST(LimitationLine, OnlyMarkedLinesOfTheSetClipSectionsInTheRange) {
  CalcSection cs(100.0, 50.0f);
  SfSectionSet* set = pSfDbGetCrossSections(cs.db);
  SfSection* later = pSfSectsAddSection(set, nullptr, 200.0);
  later->leftWidth = later->rightWidth = 50.0f;
  boSfSectPlaceOnLine(later, cs.centre, nullptr);
  for (SfSection* s : {cs.section, later}) {
    SfSectionLine* l = pSfSectAddLineSorted(s, kTop);
    pSfSectLineInsertPtValues(l, nullptr, -20.0f, 1.0f, 0);
    pSfSectLineInsertPtValues(l, nullptr, 20.0f, 1.0f, 0);
  }
  SfAlignLineSet* lines = pSfDbGetAlignLines(cs.db);
  cs.AddAlignLine(2, {{0.0, 8.0}, {300.0, 8.0}});
  GrLine* marked = cs.AddAlignLine(3, {{0.0, 10.0}, {300.0, 10.0}});
  vSfAlignLineSetLimitation(lines->lines, marked);

  const DblRange range{100.0, 150.0};  // the low end belongs to the range
  EXPECT_EQ(iSfCalcClipByLimitationLines(set, &range, lines, 1, 0), 1);
  EXPECT_NEAR(Clip(cs.section, 1), 10.0f, 1e-4f);  // the unmarked line at 8 cut nothing
  EXPECT_EQ(Clip(later, 1), -1.0f);
  EXPECT_EQ(iSfCalcClipByLimitationLines(set, nullptr, lines, 1, 0), 1);
  EXPECT_NEAR(Clip(later, 1), 10.0f, 1e-4f);
}

// Two standalone sections in the plane: a across x = 0 with its left side north, b elsewhere.
struct Pair {
  vnt_test::Sect a, b;
  Pair(double bx, double by, double bDirection, float bLeft, float bRight, double bChainage) {
    Place(a.s, 100.0, {0.0, 0.0}, -std::numbers::pi / 2, 10.0f, 0.0f);
    Place(b.s, bChainage, {bx, by}, bDirection, bLeft, bRight);
  }
  static void Place(SfSection* s, double chainage, GeoPoint2d centre, double direction, float left, float right) {
    s->chainage = chainage;
    s->centre = centre;
    s->direction = direction;
    s->leftWidth = left;
    s->rightWidth = right;
    vSfSectUpdatePlanEnds(s);
  }
};

TEST(LimitBySection, CrossingOnTheSameSideOfBoth) {
  // b's left side runs from (4, 0) through (0, 6).
  const double leftwards = std::atan2(6.0, -4.0) - std::numbers::pi;
  {
    Pair p(4.0, 0.0, leftwards, 10.0f, 0.0f, 110.0);
    EXPECT_TRUE(boSfCalcLimitBySection(p.a.s, p.b.s));
    EXPECT_NEAR(Clip(p.a.s, 1), 6.0f, 1e-4f);
    EXPECT_FALSE(boSfCalcLimitBySection(p.a.s, p.b.s));  // no nearer than the clip it holds
  }
  {
    Pair p(4.0, 0.0, leftwards + std::numbers::pi, 0.0f, 10.0f, 110.0);  // b's right side there
    EXPECT_FALSE(boSfCalcLimitBySection(p.a.s, p.b.s));
    EXPECT_EQ(Clip(p.a.s, 1), -1.0f);
  }
  {
    Pair p(4.0, 0.0, leftwards, 10.0f, 0.0f, 100.00005);  // one chainage
    EXPECT_FALSE(boSfCalcLimitBySection(p.a.s, p.b.s));
  }
  double offset = 0.0, z = 0.0;
  Pair p(4.0, 0.0, leftwards, 10.0f, 0.0f, 110.0);
  EXPECT_TRUE(boSfCalcSectCrossSegment(p.a.s, GeoPoint3d{-2.0, 5.0, 1.0}, GeoPoint3d{2.0, 5.0, 3.0}, &offset, &z));
  EXPECT_NEAR(offset, -5.0, 1e-9);
  EXPECT_NEAR(z, 2.0, 1e-9);
  EXPECT_FALSE(boSfCalcSectCrossSegment(p.a.s, GeoPoint3d{20.0, 5.0, 0.0}, GeoPoint3d{30.0, 5.0, 0.0}, &offset, &z));
}

// A centre line bending left at (100, 0) by the turn, with sections 95, 100 and 105 placed on it.
struct Bend {
  CalcSection cs{100.0, 60.0f};
  SfSection* s95 = nullptr;
  SfSection* s105 = nullptr;
  explicit Bend(double turn) {
    LiLineAddP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0, 0.0});
    vLiElmSetP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0 + 900.0 * std::cos(turn), 900.0 * std::sin(turn)});
    SfSectionSet* set = pSfDbGetCrossSections(cs.db);
    s95 = pSfSectsAddSection(set, cs.section, 95.0);
    s105 = pSfSectsAddSection(set, nullptr, 105.0);
    for (SfSection* s : {s95, cs.section, s105}) {
      s->leftWidth = s->rightWidth = 60.0f;
      boSfSectPlaceOnLine(s, cs.centre, nullptr);
      SfSectionLine* l = pSfSectAddLineSorted(s, kTop);
      pSfSectLineInsertPtValues(l, nullptr, -60.0f, 1.0f, 0);
      pSfSectLineInsertPtValues(l, nullptr, 60.0f, 1.0f, 0);
    }
  }
};

TEST(CornerLimits, SectionsOnTheInnerSideOfABendStopAtTheCornerLine) {
  Bend bend(0.2);
  vSfCalcCornerLimits(pSfDbGetCrossSections(bend.cs.db), nullptr, bend.cs.centre, kTop);
  // The corner section is cut along its own corner line, just inside its end.
  EXPECT_NEAR(Clip(bend.cs.section, 1), 59.999f, 1e-3f);
  EXPECT_EQ(bend.cs.section->clipInCorner, 0);
  // Its neighbours where the corner line crosses them: 5 / tan(0.1) from their centres.
  const float reach = static_cast<float>(5.0 / std::tan(0.1));
  for (SfSection* s : {bend.s95, bend.s105}) {
    EXPECT_NEAR(Clip(s, 1), reach, 1e-2f);
    EXPECT_EQ(Clip(s, 2), -1.0f);
    EXPECT_EQ(s->clipInCorner, 1);
    EXPECT_NEAR(vnt_test::RowsOf(pSfSectFindLine(s, kTop)).front().offset, -reach, 1e-2f);
  }
}

TEST(CornerLimits, NoCornerLineInsideAnElementOrAtASlightTurn) {
  for (double turn : {0.2, 0.015}) {
    SCOPED_TRACE(turn);
    Bend bend(turn);
    SfAlignLineSet* temp = SfAlignCreate();
    vSfCalcBuildCornerLines(pSfDbGetCrossSections(bend.cs.db), bend.cs.centre, temp, kTop);
    GrLine* first = LiLinesGetFirst(temp->lines);
    if (turn > 0.02) {
      ASSERT_NE(first, nullptr);  // the section at the vertex only
      EXPECT_EQ(LiLinesGetNext(temp->lines, first), nullptr);
      EXPECT_NE(iSfAlignLineGetLimitation(temp->lines, first), 0);
      EXPECT_NEAR(dGeoDistance(pLiElmGetP2d(first, LiElmGetFirst(first)), &bend.cs.section->centre), 0.0, 1e-9);
    } else {
      EXPECT_EQ(first, nullptr);
    }
    vSfAlignFree(&temp);
  }
}

TEST(CornerLimits, CornerSectionsShortenEachOther) {
  // Two bends close together: the left sides of the two corner sections cross.
  CalcSection cs(100.0, 60.0f);
  LiLineAddP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0, 0.0});
  LiLineAddP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0 + 10.0 * std::cos(0.4), 10.0 * std::sin(0.4)});
  vLiElmSetP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0 + 10.0 * std::cos(0.4) + 900.0 * std::cos(0.8),
                                                               10.0 * std::sin(0.4) + 900.0 * std::sin(0.8)});
  SfSectionSet* set = pSfDbGetCrossSections(cs.db);
  SfSection* second = pSfSectsAddSection(set, nullptr, 110.0);
  for (SfSection* s : {cs.section, second}) {
    s->leftWidth = s->rightWidth = 60.0f;
    boSfSectPlaceOnLine(s, cs.centre, nullptr);
    SfSectionLine* l = pSfSectAddLineSorted(s, kTop);
    pSfSectLineInsertPtValues(l, nullptr, -60.0f, 1.0f, 0);
    pSfSectLineInsertPtValues(l, nullptr, 60.0f, 1.0f, 0);
  }
  SfAlignLineSet* temp = SfAlignCreate();
  vSfCalcBuildCornerLines(set, cs.centre, temp, kTop);
  int lines = 0;
  for (GrLine* l = LiLinesGetFirst(temp->lines); l; l = LiLinesGetNext(temp->lines, l)) {
    ++lines;
    const GeoPoint2d* a = pLiElmGetP2d(l, LiElmGetFirst(l));
    const GeoPoint2d* b = pLiElmGetP2d(l, LiElmGetLast(l));
    EXPECT_LT(dGeoDistance(a, b), 59.0);  // stopped where the other corner section crosses it
  }
  EXPECT_EQ(lines, 2);
  vSfAlignFree(&temp);
}

}  // namespace
