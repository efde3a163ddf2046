// Width and slope of surfaces at a section, and the crossings of sections with host lines.
#include "design/surfwidth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "design/design.h"
#include "design/sectionskew.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Both fed in as a missing slope and expected back as a missing height or offset. It is a whole
// number that float and double hold exactly, so the tests compare it with EXPECT_EQ.
constexpr double kUndef = -99999.0;

// Fields other than offset and height are zero. The values narrow to float, so callers pass
// numbers such as 2.0 and 1.0 that a float holds exactly; 0.1 would already be off by more than
// the 1e-9 tolerances used below.
SfSectionPoint At(double offset, double height) {
  SfSectionPoint p{};
  p.offset = static_cast<float>(offset);
  p.height = static_cast<float>(height);
  return p;
}

// Returns its argument so that creating a line and filling it fit in one expression. Ownership
// does not change: a line from LiLineCreate must still be deleted by the test, one made in an
// alignment set goes with the set.
GrLine* AddPoints(GrLine* line, std::initializer_list<GeoPoint2d> pts) {
  for (const GeoPoint2d& p : pts) LiLineAddP2d(line, nullptr, p);
  return line;
}

// A section at chainage 100 with its centre at the origin and offsets along x (direction 0).
struct SectionPtr {
  SfSection* s = SfSectCreate();
  SectionPtr() {
    s->chainage = 100.0;
    s->leftWidth = s->rightWidth = 20.0f;
    // The plan ends are derived from the widths, so this call comes after they are set.
    vSfSectUpdatePlanEnds(s);
  }
  ~SectionPtr() { vSfSectFree(s); }
};

// ---- crossings ----

TEST(SectCrossLineNearest, NearestCountedCrossingOnTheSide) {
  // With the centre at the origin and offsets along x, the section line is y = 0 and the x
  // coordinate of a crossing equals its offset.
  SectionPtr sect;
  struct Case {
    const char* name;
    std::initializer_list<GeoPoint2d> first;   // first part of the line
    std::initializer_list<GeoPoint2d> second;  // a part that widens the extent and is never crossed
    double startOffset;
    int side;
    int found;
    double dist;
  };
  // In "nearest of two" the line meets y = 0 at 9 and at 5, which is 7 and 3 away from offset 2,
  // so 3 wins. In "inward line is not seen" the crossing at 9 is the nearer one (7 against 8), but
  // side 1 looks left and so takes the one at -6. The last two cases straddle the joint tolerance:
  // a gap of 0.0003 still counts, a gap of 0.002 does not, and the distance then comes back as
  // 1e6.
  const Case cases[] = {
      {"straight crossing", {{6, -3}, {6, 3}}, {}, 2.0, 2, 1, 4.0},
      {"nearest of two", {{9, -3}, {9, 3}, {5, 3}, {5, -3}}, {}, 2.0, 2, 1, 3.0},
      {"left side", {{-6, -3}, {-6, 3}}, {}, -2.0, 1, 1, 4.0},
      {"inward line is not seen", {{-6, -3}, {-6, 3}, {9, 3}, {9, -3}}, {}, 2.0, 1, 1, 8.0},
      {"element ends 0.0003 short: a joint", {{5, -3}, {5, -0.0003}}, {{50, 1}, {60, 1}}, 2.0, 2, 1, 3.0},
      {"element ends 0.002 short: no crossing", {{5, -3}, {5, -0.002}}, {{50, 1}, {60, 1}}, 2.0, 2, 0, 1e6},
  };
  for (const Case& c : cases) {
    GrLine* line = AddPoints(LiLineCreate(0, 0, 0), c.first);
    bool firstOfPart = true;
    // In the two joint cases the first part ends below y = 0, so this part has to carry the line's
    // extent across the section. The invisible link to its first point does pass through y = 0, at
    // about x = 5.09 in the 0.002 case, yet the expected result there is no crossing: invisible
    // elements do not count.
    for (const GeoPoint2d& p : c.second) {
      if (firstOfPart)
        LiLineAddPInvisible(line, nullptr, GeoPoint3d{p.x, p.y, 0.0});
      else
        LiLineAddP2d(line, nullptr, p);
      firstOfPart = false;
    }
    SfSectionPoint start = At(c.startOffset, 0.0);
    double dist = -1.0;
    // A preset that no case expects; the point is compared just for the cases that find a
    // crossing.
    GeoPoint2d x{-7, -7};
    EXPECT_EQ(iSfSectCrossLineNearest(line, sect.s, &start, &dist, &x, c.side), c.found) << c.name;
    EXPECT_NEAR(dist, c.dist, 1e-9) << c.name;
    if (c.found) {
      // Side 1 is left, so the distance is subtracted from the start offset; side 2 is right and
      // adds it. Distances themselves are positive on both sides.
      EXPECT_NEAR(x.x, c.startOffset + (c.side == 1 ? -c.dist : c.dist), 1e-9) << c.name;
    }
    vLiLineDelete(line);
  }
}

TEST(SectCrossLineNearest, MissingInputsAndMissedBoxesWriteNothing) {
  SectionPtr sect;
  // This line lies wholly between y = 20 and y = 30, so its extent never reaches the section.
  GrLine* away = AddPoints(LiLineCreate(0, 0, 0), {{6, 20}, {7, 30}});
  SfSectionPoint start = At(2.0, 0.0);
  // A marker to show that the distance is left alone. This differs from a line whose extent meets
  // the section but has no counted crossing, where 1e6 is written.
  double dist = 42.0;
  EXPECT_EQ(iSfSectCrossLineNearest(away, sect.s, &start, &dist, nullptr, 2), 0);
  EXPECT_EQ(dist, 42.0);
  EXPECT_EQ(iSfSectCrossLineNearest(nullptr, sect.s, &start, &dist, nullptr, 2), 0);
  EXPECT_EQ(iSfSectCrossLineNearest(away, sect.s, nullptr, &dist, nullptr, 2), 0);
  EXPECT_EQ(dist, 42.0);
  vLiLineDelete(away);
}

// The exact intersection misses such an arc, so the tolerance test on element ends has to supply
// the crossing.
TEST(SectCrossLineNearest, ArcThatOnlyTouchesTheSegmentAtItsStart) {
  SectionPtr sect;
  // A quarter circle whose lowest point, its start, lies 0.0003 above the section line; a far part
  // below the section line widens the extent.
  GrLine* line = AddPoints(LiLineCreate(0, 0, 0), {{40, -1}, {41, -1}});
  LiLineAddPInvisible(line, nullptr, GeoPoint3d{5, 0.0003, 0});
  // Start (5, 0.0003), end (15, 10.0003) and radius 10 put the centre at (5, 10.0003), straight
  // above the start. The arc therefore leaves horizontally and rises, and no other point of it
  // comes as close to y = 0.
  LiLineAddArc2PTo(line, nullptr, GeoPoint3d{15, 10.0003, 0}, -10.0, 0);
  // The arc is the third element, after the far straight part and the invisible link.
  GrElm* arc = LiElmGetNext(LiElmGetNext(LiElmGetFirst(line)));
  GeoPoint2d a{2, 0}, b{30, 0}, p1, p2;
  int f1 = 1, f2 = 1;
  // The plain intersection gives 0 because the arc stays 0.0003 above the segment. The next calls
  // differ in tolerance alone: 0.0005 covers that gap and accepts the start point, 0.0001 does
  // not.
  EXPECT_EQ(iLiElmIntersectLine(line, arc, a, b, &p1, &p2, &f1, &f2), 0);
  ASSERT_EQ(iSfLineElmCrossSegment(line, arc, a, b, &p1, &p2, &f1, &f2, 0.0005), 1);
  EXPECT_EQ(f1, 0);
  EXPECT_NEAR(p1.x, 5.0, 1e-9);
  EXPECT_EQ(iSfLineElmCrossSegment(line, arc, a, b, &p1, &p2, &f1, &f2, 0.0001), 0);
  SfSectionPoint start = At(2.0, 0.0);
  double dist = 0.0;
  EXPECT_EQ(iSfSectCrossLineNearest(line, sect.s, &start, &dist, nullptr, 2), 1);
  // From offset 2 to the arc's start at 5. The invisible link crosses y = 0 at about 5.011, so the
  // tight tolerance also shows that the link was not the element found.
  EXPECT_NEAR(dist, 3.0, 1e-6);
  vLiLineDelete(line);
}

TEST(SectCrossLineNearest3d, DistanceHeightAndSide) {
  SectionPtr sect;
  struct Case {
    double x;
    int useWidths;
    bool found;
    double dist, z;
    int side;
  };
  // The widths change after the plan ends were computed and the ends are not updated again; the
  // last case passes useWidths = 1 to have these widths limit the search.
  sect.s->leftWidth = 3.0f;
  sect.s->rightWidth = 5.0f;
  // Distances run from the section centre and are positive on both sides; the side is 2 for right,
  // 1 for left and 0 for a crossing at the centre itself. The line climbs from 10 to 20 and is cut
  // halfway, hence height 15. In the last case the crossing at 6 lies beyond the right width of 5:
  // nothing is found, the distance reads 5 and the side keeps its preset -1.
  for (const Case& c : {Case{4.0, 0, true, 4.0, 15.0, 2}, Case{-3.0, 0, true, 3.0, 15.0, 1},
                        Case{0.0, 0, true, 0.0, 15.0, 0}, Case{6.0, 1, false, 5.0, 0.0, -1}}) {
    GrLine* line = LiLineCreate(0, 0, 1);
    LiLineAddP(line, nullptr, GeoPoint3d{c.x, -5, 10});
    LiLineAddP(line, nullptr, GeoPoint3d{c.x, 5, 20});
    double dist = -1.0;
    GeoPoint3d p{0, 0, -1};
    int side = -1;
    EXPECT_EQ(boSfSectCrossLineNearest3d(line, sect.s, c.useWidths, &dist, &p, &side), c.found) << c.x;
    EXPECT_NEAR(dist, c.dist, 1e-9) << c.x;
    EXPECT_EQ(side, c.side) << c.x;
    if (c.found) {
      EXPECT_NEAR(p.x, c.x, 1e-9);
      EXPECT_NEAR(p.z, c.z, 1e-9);
    }
    vLiLineDelete(line);
  }
  // A 2D line gives no height of its own.
  GrLine* flat = AddPoints(LiLineCreate(0, 0, 0), {{4, -5}, {4, 5}});
  GeoPoint3d p{};
  // The crossing still counts as found without a height, so a caller has to check z for the
  // undefined value as well as the result. Distance and side may be null.
  EXPECT_TRUE(boSfSectCrossLineNearest3d(flat, sect.s, 0, nullptr, &p, nullptr));
  EXPECT_EQ(p.z, kUndef);
  EXPECT_FALSE(boSfSectCrossLineNearest3d(nullptr, sect.s, 0, nullptr, &p, nullptr));
  vLiLineDelete(flat);
}

// The three lines belong to the set, so freeing the set at the end is all the cleanup they get.
TEST(SectCrossLine3d, OffsetAndElevationFromTheLineOrTheReferenceLine) {
  SectionPtr sect;
  SfAlignLineSet* aligns = SfAlignCreate();
  GrLine* high = AddPoints(SfAlignCreateLineWithId(aligns, 1, 0), {{-3, -5}, {-3, 5}});
  vLiLineSetHeight(high, 12.0);
  GrLine* bare = AddPoints(SfAlignCreateLineWithId(aligns, 2, 0), {{4, -5}, {4, 5}});
  GrLine* ref = AddPoints(SfAlignCreateLineWithId(aligns, 3, 0), {{0, 0}, {0, 200}});
  vLiLineSetHeight(ref, 7.0);

  double off = 0.0, elev = 0.0;
  int fromRef = -1;
  // Passing fromRef is what permits the fall back to the reference line, and it reports whether
  // that was used. Here the line has its own height, so it stays 0.
  ASSERT_TRUE(boSfSectCrossLine3d(ref, high, sect.s, &off, &elev, 0, &fromRef));
  EXPECT_NEAR(off, -3.0, 1e-9);
  EXPECT_NEAR(elev, 12.0, 1e-9);
  EXPECT_EQ(fromRef, 0);
  // No height on the line: the reference line's height at the section, when asked for.
  EXPECT_FALSE(boSfSectCrossLine3d(ref, bare, sect.s, &off, &elev, 0, nullptr));
  // A line without a usable height overwrites the offset with the undefined value, whereas a
  // missing line, tested at the end, leaves the offset as it was.
  EXPECT_EQ(off, kUndef);
  ASSERT_TRUE(boSfSectCrossLine3d(ref, bare, sect.s, &off, &elev, 0, &fromRef));
  EXPECT_NEAR(off, 4.0, 1e-9);
  EXPECT_NEAR(elev, 7.0, 1e-9);
  EXPECT_EQ(fromRef, 1);
  // A tilted section gives the elevation measured from its tilt height.
  vSfSectSetFlag(sect.s, kSfSectTilted, 1);
  sect.s->tiltHeight = 10.0;
  ASSERT_TRUE(boSfSectCrossLine3d(ref, high, sect.s, &off, &elev, 0, nullptr));
  // Line height 12 less tilt height 10.
  EXPECT_NEAR(elev, 2.0, 1e-9);
  off = 5.0;
  EXPECT_FALSE(boSfSectCrossLine3d(ref, nullptr, sect.s, &off, &elev, 0, nullptr));
  EXPECT_EQ(off, 5.0);
  vSfAlignFree(&aligns);
}

// ---- widths and slopes ----

// A road with alignment lines, a surface-generation group on the right (surfaces 1.01, 1.02, 1.03,
// own width 3 and slope 0.02 unless changed) and a physical line rising 0.1 per metre from height 1 at
// the centre.
class SurfWidth : public ::testing::Test {
 protected:
  // Everything attached here hangs from the database, which is the one object TearDown deletes;
  // tests must not free these parts themselves.
  void SetUp() override {
    vSfDbSetAlignLines(db, aligns);
    vSfDbSetDesign(db, design);
    vSfDesignSetSurfGen(design, surfGen);
    // Line 7 crosses the section at offset 6 with height 1.2.
    Line(7, 6.0, 1.2);
    s1 = Surface(10100, 3.0, 0.02);
    // The physical line goes in the layer that the database names as its calculation surface. It
    // runs from (-20, -1) to (20, 3), so the height at offset x is 1 + 0.1x: 1.2 at offset 2 and
    // 1.6 at offset 6.
    SfSectionLine* phys = pSfSectAddLine(sect.s, nullptr, lSfLayerIdMake(iSfDbGetCalcPhys(db), 1));
    pSfSectLineInsertPtValues(phys, nullptr, -20.0f, -1.0f, 0);
    pSfSectLineInsertPtValues(phys, nullptr, 20.0f, 3.0f, 0);
  }
  void TearDown() override {
    // The skew angle is set without naming a design, so it is shared state that would carry over
    // into the next test.
    vSfDesignSetSkewAngle(0.0);
    vSfDbDelete(db);
  }
  // Parallel to y and of constant height, so it meets the section at offset x with exactly this
  // height.
  GrLine* Line(int id, double x, double height) {
    GrLine* l = AddPoints(SfAlignCreateLineWithId(aligns, id, 0), {{x, -5}, {x, 5}});
    vLiLineSetHeight(l, height);
    return l;
  }
  // Equal values at chainages 0 and 200 make width and slope constant in between, so the section
  // at 100 reads them unchanged.
  SfSurface* Surface(int number, double width, double slope) {
    SfSurface* s = pSfSurfGroupAddSurface(group, number);
    pSfSurfaceAddPoint(s, 0.0, width, slope);
    pSfSurfaceAddPoint(s, 200.0, width, slope);
    return s;
  }
  // Valid over the whole length of the test surfaces and with no free surface. Tests that want one
  // set freeCode on an entry added to the group's bounds.
  SfSurfBorderLine Entry(int method, int alignId) {
    SfSurfBorderLine e{};
    e.code = 10100;
    e.from = 0.0;
    e.to = 200.0;
    e.method = method;
    e.alignId = alignId;
    e.freeCode = kSfUndefined;
    return e;
  }
  // The group keeps the list, so the returned pointer serves for adding entries and is not freed
  // by the test.
  SfSurfBorderLines* Bounds() {
    SfSurfBorderLines* b = SfSurfBorderLinesCreate();
    vSfSurfGroupSetSurfBounds(group, b);
    return b;
  }

  SfDb* db = SfDbCreate();
  SfAlignLineSet* aligns = SfAlignCreate();
  SfDesign* design = SfDesignCreate();
  SfSurfGenList* surfGen = SfSurfGenCreate();
  // Members are initialised in the order they are declared, so this must stay below surfGen.
  SfSurfGroup* group = pSfSurfGenInsertGroup(surfGen, lSfLayerIdMake(1, 0));
  SfSurface* s1 = nullptr;
  SectionPtr sect;
};

// The start is (2, 1) and the line point (6, 1.2), so the distance is 4 and the rise 0.2; the rise
// to the physical line is 0.6. Method 0 pairs 4 with the own slope, 1 gives 0.2 / 4 and 2 gives
// 0.6 / 4. Method 3 keeps the own width, 0.2 / 3, and 4 keeps the own slope, 0.2 / 0.02 = 10.
// Method 5 gives the own width with 0.6 / 3. Unknown methods fail and leave the outputs alone.
TEST_F(SurfWidth, BorderMethods) {
  SfSectionPoint start = At(2.0, 1.0);
  struct Case {
    int method;
    bool ok;
    double width, slope;
  };
  // Crossing 4 from the start; line height 1.2; physical height 1.6 at offset 6.
  for (const Case& c : {Case{0, true, 4.0, 0.02}, Case{1, true, 4.0, 0.05}, Case{2, true, 4.0, 0.15},
                        Case{3, true, 3.0, 0.2 / 3.0}, Case{4, true, 10.0, 0.02}, Case{5, true, 3.0, 0.2},
                        Case{6, false, -1.0, -1.0}, Case{-1, false, -1.0, -1.0}}) {
    SfSurfBorderLine e = Entry(c.method, 7);
    double w = -1.0, s = -1.0;
    EXPECT_EQ(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33), c.ok) << c.method;
    EXPECT_NEAR(w, c.width, 1e-9) << c.method;
    EXPECT_NEAR(s, c.slope, 1e-9) << c.method;
  }
}

TEST_F(SurfWidth, BorderAtTheStartPointAndWithoutOwnSlope) {
  Line(8, 2.0, 1.05);  // crosses at the start point, 0.05 above it
  Line(9, 2.0, 1.0);   // crosses at the start point at its height
  SfSectionPoint start = At(2.0, 1.0);
  double w = -1.0, s = -1.0;
  SfSurfBorderLine e = Entry(1, 8);
  ASSERT_TRUE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33));
  EXPECT_NEAR(w, 0.001, 1e-12);
  EXPECT_NEAR(s, 50.0, 1e-6);
  e = Entry(1, 9);
  ASSERT_TRUE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33));
  EXPECT_NEAR(w, 0.0, 1e-9);
  EXPECT_EQ(s, 0.0);
  e = Entry(2, 8);  // width 0: the default slope
  ASSERT_TRUE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33));
  EXPECT_NEAR(w, 0.0, 1e-9);
  EXPECT_EQ(s, 0.33);

  // Method 4 needs the surface's own slope: 0 and undefined give nothing.
  for (double own : {0.0, kUndef}) {
    SfSurface* flat = Surface(10200, 3.0, own);
    SfSurfBorderLine e4 = Entry(4, 7);
    w = s = -1.0;
    EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, flat, &e4, sect.s, &start, &w, &s, 0.33)) << own;
    EXPECT_EQ(w, -1.0);
    vSfSurfGroupRemoveSurface(group, flat);
  }
}

TEST_F(SurfWidth, BorderWithoutStartPointOrCrossingReadsNothingUnset) {
  // Line 10 lies away from the section line.
  GrLine* away = AddPoints(SfAlignCreateLineWithId(aligns, 10, 0), {{6, 50}, {7, 60}});
  vLiLineSetHeight(away, 1.0);
  SfSectionPoint start = At(2.0, 1.0);
  // Method 0 keeps the surface's own width and slope.
  for (const SfSectionPoint* p : {static_cast<const SfSectionPoint*>(nullptr), static_cast<const SfSectionPoint*>(&start)}) {
    SfSurfBorderLine e = Entry(0, p ? 10 : 7);
    double w = -1.0, s = -1.0;
    // The result is false although width and slope are filled in, so for method 0 false does not
    // mean untouched outputs. Methods 1 to 5 below leave them at -1.
    EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, p, &w, &s, 0.33));
    EXPECT_EQ(w, 3.0);
    EXPECT_EQ(s, 0.02);
  }
  for (int method = 1; method <= 5; ++method) {
    SfSurfBorderLine e = Entry(method, 7);
    double w = -1.0, s = -1.0;
    EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, nullptr, &w, &s, 0.33)) << method;
    EXPECT_EQ(w, -1.0) << method;
  }
  // These three depend on where the line crosses the section; method 5 too, since it reads the
  // physical height at that offset.
  for (int method : {1, 2, 5}) {
    SfSurfBorderLine e = Entry(method, 10);
    double w = -1.0, s = -1.0;
    EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33)) << method;
    EXPECT_EQ(w, -1.0) << method;
  }
  // No such alignment line, or no entry.
  SfSurfBorderLine e = Entry(1, 99);
  double w = -1.0, s = -1.0;
  EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, s1, &e, sect.s, &start, &w, &s, 0.33));
  EXPECT_FALSE(boSfSurfaceBorderWidthSlope(db, s1, nullptr, sect.s, &start, &w, &s, 0.33));
  EXPECT_EQ(w, -1.0);
}

TEST_F(SurfWidth, JumpPointAtTheSectionWinsAndIsSkewCorrected) {
  // Jump at 100: 1 / 0.1 before, 2 / 0.2 after.
  SfSurface* s = pSfSurfGroupAddSurface(group, 10200);
  pSfSurfaceAddPoint(s, 0.0, 1.0, 0.1);
  // The flagged point carries the values that hold after the jump; the unflagged point at the same
  // chainage carries those before it.
  vSfSurfPointSetJump(pSfSurfaceAddPoint(s, 100.0, 2.0, 0.2), 1);
  pSfSurfaceAddPoint(s, 100.0, 1.0, 0.1);
  pSfSurfaceAddPoint(s, 200.0, 2.0, 0.2);
  // Bounds that would give width 4 if a line were searched.
  SfSurfBorderLine* b = pSfSurfBorderLineAdd(Bounds(), 10200);
  b->to = 200.0;
  b->method = 1;
  b->alignId = 7;
  SfSectionPoint start = At(2.0, 1.0);
  for (double skew : {0.0, 0.3}) {
    vSfDesignSetSkewAngle(skew);
    double w = 0.0, sl = 0.0, last = 0.5;
    ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s, sect.s, &start, &w, &sl, &last)) << skew;
    // Skew stretches the width by 1 / cos and flattens the slope by cos, so the height gained, 2 *
    // 0.2 = 0.4, stays the same at every angle.
    EXPECT_NEAR(w, 2.0 / std::cos(skew), 1e-12);
    EXPECT_NEAR(sl, 0.2 * std::cos(skew), 1e-12);
  }
  vSfDesignSetSkewAngle(0.0);
  // Beside the jump the bounds are used.
  sect.s->chainage = 150.0;
  double w = 0.0, sl = 0.0, last = 0.5;
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s, sect.s, &start, &w, &sl, &last));
  EXPECT_NEAR(w, 4.0, 1e-9);
  EXPECT_NEAR(sl, 0.05, 1e-9);
  EXPECT_NEAR(last, 0.05, 1e-9);
}

TEST_F(SurfWidth, SkewPassesOrCorrectsOwnValues) {
  for (double skew : {0.0, 0.3}) {
    vSfDesignSetSkewAngle(skew);
    double w = 0.0, sl = 0.0, last = 0.0;
    // The group has no bounds here, so the surface's own values are used and no start point is
    // needed.
    ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s1, sect.s, nullptr, &w, &sl, &last));
    if (skew == 0.0) {
      EXPECT_EQ(w, 3.0);
      EXPECT_EQ(sl, 0.02);
    } else {
      EXPECT_NEAR(w, 3.0 / std::cos(0.3), 1e-12);
      EXPECT_NEAR(sl, 0.02 * std::cos(0.3), 1e-12);
    }
  }
}

TEST_F(SurfWidth, LastSlopeRule) {
  struct Case {
    double width, slope;
    double gotSlope, lastAfter;
  };
  // The last slope replaces an undefined slope, and also a defined one when the width is 0, as a
  // surface without width has no slope to pass on. Otherwise the surface's own slope is returned
  // and becomes the last slope for the next surface outward.
  for (const Case& c : {Case{3.0, kUndef, 0.07, 0.07}, Case{0.0, 0.4, 0.07, 0.07}, Case{3.0, 0.4, 0.4, 0.4}}) {
    SfSurface* s = Surface(10200, c.width, c.slope);
    double w = -1.0, sl = -1.0, last = 0.07;
    ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s, sect.s, nullptr, &w, &sl, &last));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(sl, c.gotSlope) << c.width << " " << c.slope;
    EXPECT_EQ(last, c.lastAfter) << c.width << " " << c.slope;
    vSfSurfGroupRemoveSurface(group, s);
  }
  // No values at all: nothing.
  SfSurface* empty = pSfSurfGroupAddSurface(group, 10200);
  double w = -1.0, sl = -1.0, last = 0.07;
  // Failure leaves the last slope as it was, so a surface without points does not disturb the
  // chain.
  EXPECT_FALSE(boSfSurfaceGetSectWidthSlope(db, group, empty, sect.s, nullptr, &w, &sl, &last));
  EXPECT_EQ(last, 0.07);
  EXPECT_FALSE(boSfSurfaceGetSectWidthSlope(db, group, nullptr, sect.s, nullptr, &w, &sl, &last));
}

TEST_F(SurfWidth, JumpRunUsesTheValuesAfterTheJumpUnlessTheSectionHasTheTheoreticalLine) {
  // A jump at 50 whose later values run on to the point at 150 (also flagged as after a jump); the
  // values before the jump run on to 200.
  SfSurface* s = pSfSurfGroupAddSurface(group, 10200);
  pSfSurfaceAddPoint(s, 0.0, 1.0, 0.1);
  vSfSurfPointSetJump(pSfSurfaceAddPoint(s, 50.0, 2.0, 0.2), 1);
  pSfSurfaceAddPoint(s, 50.0, 1.0, 0.1);
  vSfSurfPointSetJump(pSfSurfaceAddPoint(s, 150.0, 3.0, 0.2), 1);
  pSfSurfaceAddPoint(s, 200.0, 4.0, 0.1);
  ASSERT_TRUE(boSfSurfaceJumpRunAt(s, 100.0));
  double w0 = 0.0, s0 = 0.0, w1 = 0.0, s1v = 0.0;
  ASSERT_TRUE(iSfSurfaceWidthSlopeAt(s, 100.0, &w0, &s0, 0));
  ASSERT_TRUE(iSfSurfaceWidthSlopeAt(s, 100.0, &w1, &s1v, 1));
  // Guards the comparisons below: if both readings gave the same width, they could not show which
  // one was chosen.
  ASSERT_NE(w0, w1);
  double w = 0.0, sl = 0.0, last = 0.0;
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s, sect.s, nullptr, &w, &sl, &last));
  EXPECT_EQ(w, w1);
  // The presence of this line in the section is enough to switch the choice back to the values
  // before the jump.
  pSfSectAddLine(sect.s, nullptr, lSfLayerIdMake(3, 0));
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s, sect.s, nullptr, &w, &sl, &last));
  EXPECT_EQ(w, w0);
}

TEST_F(SurfWidth, FreeSurfaceTakesTheRestUpToTheBorderLine) {
  // 1.01 is the free surface of the entry of 1.03; 1.02 (width 2, slope 0.1) lies between them.
  Surface(10200, 2.0, 0.1);
  Surface(10300, 5.0, 0.0);
  SfSurfBorderLine* e = pSfSurfBorderLineAdd(Bounds(), 10300);
  e->to = 200.0;
  e->method = 1;
  e->alignId = 7;
  e->freeCode = 10100;
  SfSectionPoint start = At(0.0, 0.0);
  double w = 0.0, sl = 0.0;
  // From offset 2, height 0.2 to the line at offset 6, height 1.2.
  ASSERT_TRUE(boSfSurfaceFreeWidthSlope(db, pSfSurfGroupGetSurfBounds(group), s1, sect.s, &start, &w, &sl, 0.0, 0));
  EXPECT_NEAR(w, 4.0, 1e-6);
  EXPECT_NEAR(sl, 0.25, 1e-6);
  double last = 0.0;
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s1, sect.s, &start, &w, &sl, &last));
  EXPECT_NEAR(w, 4.0, 1e-6);
  EXPECT_NEAR(last, 0.25, 1e-6);
  // Not a free surface there, or the entry's surface inward of it: nothing.
  SfSurface* s2 = pSfSurfGroupFindSurface(group, 10200);
  EXPECT_FALSE(boSfSurfaceFreeWidthSlope(db, pSfSurfGroupGetSurfBounds(group), s2, sect.s, &start, &w, &sl, 0.0, 0));
  // The entry is changed in place in the group's list. Now 1.02 is the free surface, but the entry
  // belongs to 1.01, which lies inward of it, so there is no rest to take up.
  e->code = 10100;
  e->freeCode = 10200;
  EXPECT_FALSE(boSfSurfaceFreeWidthSlope(db, pSfSurfGroupGetSurfBounds(group), s2, sect.s, &start, &w, &sl, 0.0, 0));
}

TEST_F(SurfWidth, StringLinesInCalculationModeThree) {
  SfStringLinesLayers* layers = SfStringLinesLayersCreate();
  vSfDesignSetStringLines(design, layers);
  // The layer has the same id as the surface group.
  vSfStringLinesLayerAdd(layers, lSfLayerIdMake(1, 0));
  SfAlignLineSet* lines = pSfStringLinesLayerGetLines(pSfStringLinesLayerFirst(layers));
  struct L {
    int id;
    double x, h;
    SfCode code;
  };
  for (const L& l : {L{1, 6.0, 1.8, 10100}, L{2, 4.0, 0.0, 10200}, L{3, 9.0, 0.0, 10100}}) {
    GrLine* g = AddPoints(SfAlignCreateLineWithId(lines, l.id, 0), {{l.x, -5}, {l.x, 5}});
    vLiLineSetHeight(g, l.h);
    vSfAlignLineSetPCode(lines->lines, g, l.code);
  }
  vSfSurfaceSetMethod(s1, 1);
  SfSectionPoint start = At(2.0, 1.0);
  double w = 0.0, sl = 0.0, last = 0.0;
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s1, sect.s, &start, &w, &sl, &last));
  EXPECT_EQ(w, 3.0);  // the surface's own values outside mode 3
  EXPECT_EQ(sl, 0.02);
  vSfDbSetCalcMode(db, 3);
  ASSERT_TRUE(boSfSurfaceGetSectWidthSlope(db, group, s1, sect.s, &start, &w, &sl, &last));
  EXPECT_NEAR(w, 4.0, 1e-6);
  EXPECT_NEAR(sl, 0.2, 1e-6);
  // No line of the code: the section's width, no slope.
  ASSERT_FALSE(boSfSurfaceStringLineWidthSlope(lines, 10300, sect.s, &start, &w, &sl));
  // The width is written even though the call fails, so a caller must look at the result before
  // using it.
  EXPECT_EQ(w, 20.0);
}

TEST_F(SurfWidth, OutwardChecksWalkTheRunOfMajorCode) {
  Surface(40100, 1.0, -0.5);
  SfSurface* s4b = Surface(40200, 1.0, 0.0);
  SfSurface* s4c = Surface(40300, 1.0, 0.3);
  SfSurface* s7 = Surface(70100, 1.0, 0.3);
  SfSectionPoint start = At(0.0, 0.0);
  struct Case {
    SfSurface* from;
    bool nonNeg, pos, cat7;
  };
  // The surface asked about is not judged itself, only those outward of it in the run of 4s. From
  // 4.01 (-0.5) the next is 4.02 with slope 0: not negative, but not positive either. From 4.02
  // just 4.03 with 0.3 remains, so both hold. From 4.03 nothing remains and both hold by default.
  // From 1.01 the run starts with 4.01 and both fail.
  for (const Case& c : {Case{s1, false, false, true}, Case{s4b, true, true, true}, Case{pSfSurfGroupFindSurface(group, 40100), true, false, true},
                        Case{s4c, true, true, true}}) {
    EXPECT_EQ(boSfSurfaceOuterSlopesNonNeg(db, group, c.from, sect.s, &start, 2), c.nonNeg) << c.from->number;
    EXPECT_EQ(boSfSurfaceOuterSlopesPos(db, group, c.from, sect.s, &start, 2), c.pos) << c.from->number;
  }
  // The run of 7s begins after the last 4.
  EXPECT_FALSE(boSfSurfaceOuterCat7Undefined(db, group, s4c, sect.s, &start, 2));
  EXPECT_TRUE(boSfSurfaceOuterCat7Undefined(db, group, s7, sect.s, &start, 2));
  EXPECT_TRUE(boSfSurfaceOuterCat7Undefined(db, group, s1, sect.s, &start, 2));
}

}  // namespace
