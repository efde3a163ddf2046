// Sections in plan and 3D, section heights, and section lines as host lines.
#include "roaddb/sectionplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/sectlinefromhost.h"
#include "design/design.h"
#include "design/roadparams.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "foundation/clipboard.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

// Compared with EXPECT_EQ where a function must hand the marker through untouched. 99999 fits
// exactly in a float, so the float and double forms are the same value.
constexpr double kUndef = -99999.0;
constexpr float G = -99999.0f;  // gap height

// Plain copy of a section point for writing and comparing expected lines. The defaults let
// {offset, height} stand for a point with code 0, no arc and no flags.
struct Pt {
  float offset, height;
  SfCode code = 0;
  float arc = 0.0f;
  int flags = 0;
};

// Adds the points in list order, after any the line already has. Arc and flags are set afterwards
// because the insert call takes only offset, height and code.
SfSectionLine* Fill(SfSectionLine* l, std::initializer_list<Pt> pts) {
  for (const Pt& p : pts) {
    SfSectionPoint* q = pSfSectLineInsertPtValues(l, nullptr, p.offset, p.height, p.code);
    q->arc = p.arc;
    vSfSectPtSetFlags(q, p.flags);
  }
  return l;
}

// Owns a line for the length of a scope, so it is freed even when a failing ASSERT leaves the test
// early. The line exists before the constructor body fills it.
struct LinePtr {
  SfSectionLine* line = SfSectLineCreate();
  explicit LinePtr(std::initializer_list<Pt> pts) { Fill(line, pts); }
  ~LinePtr() { vSfSectLineFree(line); }
};

std::vector<Pt> Points(const SfSectionLine* l) {
  std::vector<Pt> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height, iSfSectPtGetCode(p), p->arc, iSfSectPtGetFlags(p)});
  return out;
}

// The size check must come first and be an ASSERT: it leaves this helper before got[i] could run
// past the end. It does not stop the calling test. Codes and flags must match exactly, while
// offsets, heights and arcs may differ by tol.
void ExpectPoints(const SfSectionLine* l, std::initializer_list<Pt> expected, float tol = 1e-4f) {
  std::vector<Pt> got = Points(l);
  ASSERT_EQ(got.size(), expected.size());
  size_t i = 0;
  for (const Pt& e : expected) {
    EXPECT_NEAR(got[i].offset, e.offset, tol) << i;
    EXPECT_NEAR(got[i].height, e.height, tol) << i;
    EXPECT_EQ(got[i].code, e.code) << i;
    EXPECT_NEAR(got[i].arc, e.arc, tol) << i;
    EXPECT_EQ(got[i].flags, e.flags) << i;
    ++i;
  }
}

// Includes the closing kGrElmEnd element, so a host line of n points gives n kinds: each element
// but the last describes the stretch from its own point to the next.
std::vector<int> Kinds(const GrLine* host) {
  std::vector<int> out;
  for (GrElm* e = LiElmGetFirst(host); e; e = LiElmGetNext(e)) out.push_back(LiElmGetType(e));
  return out;
}

// Reads the first two 32-bit words attached to an element; on lines made from a section line these
// are the point's code and its flags. The copy through memcpy avoids assuming how the data is
// aligned.
std::vector<int32_t> Words(const GrLine* host, const GrElm* e) {
  int32_t w[2];
  std::memcpy(w, LiElmGetData(host, e), sizeof w);
  return {w[0], w[1]};
}

// ---- Plan points and placement ----

TEST(SectionPlan, PlanPointsFollowDirectionSkewAndWidths) {
  // Widths are positive distances, and the left one is laid out as a negative offset: 100 - 5 = 95
  // and 100 + 7 = 107.
  SfSection* s = SfSectCreate();
  s->centre = {100.0, 200.0};
  s->leftWidth = 5.0f;
  s->rightWidth = 7.0f;
  vSfSectUpdatePlanEnds(s);
  EXPECT_NEAR(s->leftEnd.x, 95.0, 1e-12);
  EXPECT_NEAR(s->leftEnd.y, 200.0, 1e-12);
  EXPECT_NEAR(s->rightEnd.x, 107.0, 1e-12);
  EXPECT_NEAR(s->rightEnd.y, 200.0, 1e-12);
  // Skew adds to the direction. After a quarter turn the offset axis points along y, so offset 2
  // lands at (100, 202).
  s->skew = kGeoPi / 2.0;
  GeoPoint2d p;
  vSfSectGetPlanPoint(s, 2.0, &p);
  EXPECT_NEAR(p.x, 100.0, 1e-12);
  EXPECT_NEAR(p.y, 202.0, 1e-12);
  vSfSectFree(s);
}

// The alignment line belongs to aligns and is freed with it, so TearDown has no separate call for
// it. Chainage is x + 1000 along this line, which the tests below rely on for their expected
// positions.
class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    // An eastward line from (0, 0) to (100, 0) at chainages 1000 to 1100.
    line = SfAlignCreateLineWithId(aligns, 1, 0);
    LiLineAddP2d(line, nullptr, GeoPoint2d{0, 0});
    LiLineAddP2d(line, nullptr, GeoPoint2d{100, 0});
    vSfAlignLineSetStartChain(line, 1000.0);
  }
  void TearDown() override {
    vSfSectsFree(&set);
    vSfSectParamsFree(&params);
    vSfAlignFree(&aligns);
  }
  SfAlignLineSet* aligns = SfAlignCreate();
  GrLine* line = nullptr;
  SfSectionSet* set = SfSectsCreate();
  SfSectParams* params = SfSectParamsCreate();
};

TEST_F(Placement, SectionsLieAcrossTheLineAndOffTheEndsGoToTheEnds) {
  struct Case {
    double chain, x;
  };
  // Chainage 1030 is 30 along the line. 990 and 1150 lie off the ends and are held to x = 0 and x
  // = 100, yet the call still succeeds. The direction is the alignment's less a quarter turn, so a
  // negative offset points north. Placing also refreshes leftEnd and rightEnd, without a separate
  // update call.
  for (const Case& c : {Case{1030.0, 30.0}, Case{990.0, 0.0}, Case{1150.0, 100.0}}) {
    SfSection* s = pSfSectsAddSection(set, nullptr, c.chain);
    s->leftWidth = s->rightWidth = 5.0f;
    ASSERT_TRUE(boSfSectPlaceOnLine(s, line, nullptr)) << c.chain;
    EXPECT_NEAR(s->centre.x, c.x, 1e-9) << c.chain;
    EXPECT_NEAR(s->centre.y, 0.0, 1e-9) << c.chain;
    EXPECT_NEAR(s->direction, -kGeoPi / 2.0, 1e-12) << c.chain;
    GeoPoint2d p;
    vSfSectGetPlanPoint(s, -5.0, &p);  // left of an eastward alignment: north
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, 5.0, 1e-9);
    EXPECT_NEAR(s->leftEnd.y, 5.0, 1e-9);
    EXPECT_NEAR(s->rightEnd.y, -5.0, 1e-9);
  }
  // A line without elements gives no point: the section stays as it was.
  GrLine* empty = SfAlignCreateLineWithId(aligns, 2, 0);
  SfSection* s = pSfSectsGetFirst(set);
  EXPECT_FALSE(boSfSectPlaceOnLine(s, empty, nullptr));
  EXPECT_NEAR(s->centre.x, 30.0, 1e-9);
}

TEST_F(Placement, SectionParametersGiveWidthsAndClipDistances) {
  params->distLeft = 20.0;
  params->distRight = 25.0;
  for (double c : {1010.0, 1020.0, 1090.0}) pSfSectsAddSection(set, nullptr, c);
  vSfSectsPlaceOnLine(set, nullptr, params);  // no line: nothing happens
  EXPECT_EQ(pSfSectsGetFirst(set)->leftWidth, 0.0f);
  // The parameter distances become the widths, and each clip distance comes out 1000 beyond its
  // width: 20 gives 1020 and 25 gives 1025. The flags marking a clip distance as set must stay
  // off.
  vSfSectsPlaceOnLine(set, line, params);
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    EXPECT_EQ(s->leftWidth, 20.0f);
    EXPECT_EQ(s->rightWidth, 25.0f);
    EXPECT_EQ(s->lClipDist, 1020.0f);
    EXPECT_EQ(s->rClipDist, 1025.0f);
    EXPECT_EQ(s->flags & (kSfSectLClipSet | kSfSectRClipSet), 0u);
    EXPECT_NEAR(s->centre.x, s->chainage - 1000.0, 1e-9);
    EXPECT_NEAR(s->rightEnd.y, -25.0, 1e-9);
  }
}

// ---- Tilted sections ----

TEST_F(Placement, TiltingTakesTheAlignmentHeightAndGrade) {
  // The vertical line climbs from 10 to 20 over 100, so at chainage 1050 the height is 15 and the
  // grade 0.1. The test hands it to the alignment set and does not free it.
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 1000.0, 10.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 1100.0, 20.0, 0.0, 0.0);
  iSfVerLineCalcCurves(v);
  vSfAlignLineSetVerLine(aligns, line, v);
  SfSection* s = pSfSectsAddSection(set, nullptr, 1050.0);
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 5)), {{-5, 16}, {5, 16}});
  pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 1));
  pSfSectAddLine(s, nullptr, lSfLayerIdMake(9, 1));
  ASSERT_TRUE(boSfSectMakeTilted(s, line, nullptr));
  EXPECT_TRUE(boSfSectHasFlag(s, kSfSectTilted));
  EXPECT_NEAR(s->tiltHeight, 15.0, 1e-9);
  EXPECT_NEAR(s->tiltSlope, 0.1, 1e-12);
  ASSERT_EQ(iSfSectCountLines(s), 1);  // the physical and kind-9 lines went
  // Line heights drop by the tilt height alone, 16 - 15 = 1. A factor of cos(atan(0.1)) would give
  // 0.995, which the tolerance of 1e-4 would reject.
  ExpectPoints(pSfSectGetFirstLine(s), {{-5, 1}, {5, 1}});
  EXPECT_FALSE(boSfSectMakeTilted(s, line, nullptr));  // already tilted
  // On a tilted section heights count from the tilt height, so the alignment itself now lies at 0
  // instead of 15.
  EXPECT_NEAR(dSfSectGetAlignmentHeight(s, line, v), 0.0, 1e-9);

  // 3D position of a point 1 above the tilt height at the centre: moved back along the alignment.
  GeoPoint3d p;
  vSfSectOffsetToPlan3d(s, 0.0, 1.0, &p);
  // The section plane stands at right angles to the grade, so going up 1 in it moves sin(t), about
  // 0.0995, back along the alignment and raises the point by only cos(t), about 0.995. That gives
  // x near 49.9005 and z near 15.995.
  double t = std::atan(0.1);
  EXPECT_NEAR(p.x, 50.0 - std::sin(t), 1e-9);
  EXPECT_NEAR(p.y, 0.0, 1e-9);
  EXPECT_NEAR(p.z, std::cos(t) + 15.0, 1e-9);
  // Without a height there is no shift along the alignment: the plan position is still given, and
  // z stays undefined.
  vSfSectOffsetToPlan3d(s, 2.0, kUndef, &p);
  EXPECT_NEAR(p.x, 50.0, 1e-9);
  EXPECT_NEAR(p.y, -2.0, 1e-9);
  EXPECT_EQ(p.z, kUndef);

  // A locked section is refused outright: it gets no tilt flag and keeps its kind-2 line, which
  // tilting would have removed.
  SfSection* locked = pSfSectsAddSection(set, nullptr, 1060.0);
  pSfSectAddLine(locked, nullptr, lSfLayerIdMake(2, 1));
  vSfSectSetFlag(locked, kSfSectLocked, 1);
  EXPECT_FALSE(boSfSectMakeTilted(locked, line, nullptr));
  EXPECT_FALSE(boSfSectHasFlag(locked, kSfSectTilted));
  EXPECT_EQ(iSfSectCountLines(locked), 1);
  // The return value alone does not tell whether a section is tilted: it is false here with the
  // flag set, but was false without the flag for the locked section.
  SfSection* bare = pSfSectsAddSection(set, nullptr, 1070.0);
  EXPECT_FALSE(boSfSectMakeTilted(bare, line, nullptr));  // no lines: tilted all the same
  EXPECT_TRUE(boSfSectHasFlag(bare, kSfSectTilted));
  EXPECT_FALSE(boSfSectMakeTilted(nullptr, line, nullptr));
}

TEST(SectionTilt, HeightsConvertBothWaysAndUndefinedStaysUndefined) {
  SfSection* s = SfSectCreate();
  s->tiltHeight = 100.0;
  EXPECT_EQ(dSfSectTiltHeight(s, 3.0), 3.0);  // untilted: unchanged
  EXPECT_EQ(dSfSectUntiltHeight(s, 3.0), 3.0);
  vSfSectSetFlag(s, kSfSectTilted, 1);
  // A height within the tilted section is stretched by 1 / cos(atan(slope)) and raised by
  // tiltHeight. With slope 0.5, 3 becomes 3 * sqrt(1.25) + 100, about 103.354; with slope 0 it
  // becomes 103. The reverse call must bring back 3, and the undefined marker must pass through
  // both without arithmetic.
  for (double slope : {0.0, 0.5}) {
    s->tiltSlope = slope;
    double h = dSfSectTiltHeight(s, 3.0);
    EXPECT_NEAR(h, 3.0 / std::cos(std::atan(slope)) + 100.0, 1e-9);
    EXPECT_NEAR(dSfSectUntiltHeight(s, h), 3.0, 1e-9);
    EXPECT_EQ(dSfSectTiltHeight(s, kUndef), kUndef);
    EXPECT_EQ(dSfSectUntiltHeight(s, kUndef), kUndef);
  }
  // An alignment without height gives an undefined height on a tilted section too.
  EXPECT_EQ(dSfSectGetAlignmentHeight(s, nullptr, nullptr), kUndef);
  EXPECT_EQ(dSfSectGetDesignHeight(nullptr, s, nullptr, nullptr), kUndef);
  vSfSectFree(s);
}

// Design heights and surface descriptions come from the committed design data's SURFGEN groups.
TEST(SectionHeights, DesignHeightAddsTheTheoreticalGroupsReferenceHeight) {
  // The database takes over the design and the design its surface list, so vSfDbDelete frees them
  // all. The section and the flat line stay outside it and are freed on their own.
  SfDb* db = SfDbCreate();
  GrLine* flat = LiLineCreate(0, 0, 0);
  LiLineAddP2d(flat, nullptr, GeoPoint2d{0, 0});
  LiLineAddP2d(flat, nullptr, GeoPoint2d{100, 0});
  vLiLineSetHeight(flat, 10.0);
  SfSection* s = SfSectCreate();
  s->chainage = 50.0;
  EXPECT_EQ(dSfSectGetDesignHeight(db, s, flat, nullptr), 10.0);  // no design data
  SfDesign* design = SfDesignCreate();
  vSfDbSetDesign(db, design);
  SfSurfGenList* surfGen = SfSurfGenCreate();
  vSfDesignSetSurfGen(design, surfGen);
  EXPECT_EQ(dSfSectGetDesignHeight(db, s, flat, nullptr), 10.0);  // no group of the theoretical layer
  // A group of the same kind but with number 3. Its reference height of 7 must not count: 17
  // instead of 11.5 below would mean that the wrong group was used.
  SfSurfGroup* other = pSfSurfGenInsertGroup(surfGen, lSfLayerIdMake(iSfDbGetCalcTheo(db), 3));
  vSfSurfGroupSetRefHeight(other, 7.0f);
  SfSurfGroup* theo = pSfSurfGenInsertGroup(surfGen, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  vSfSurfGroupSetRefHeight(theo, 1.5f);
  EXPECT_EQ(dSfSectGetDesignHeight(db, s, flat, nullptr), 11.5);
  EXPECT_EQ(dSfSectGetDesignHeight(db, s, nullptr, nullptr), kUndef);  // undefined stays undefined

  vSfSurfaceSetDescr(pSfSurfGroupAddSurface(other, 10100), "Kjørebane");
  struct Case {
    int kind, group, number;
    const char* descr;
  };
  // The surface was added to group 3 of the theoretical kind. Kinds 1 and 3 both reach its
  // description and kind 2 does not; a different group or surface number gives null.
  for (const Case& c : {Case{1, 3, 10100, "Kjørebane"}, Case{3, 3, 10100, "Kjørebane"}, Case{2, 3, 10100, nullptr},
                        Case{1, 3, 10200, nullptr}, Case{1, 4, 10100, nullptr}}) {
    const char* d = sSfDbSurfaceDescr(db, lSfLayerIdMake(c.kind, c.group), c.number);
    if (c.descr)
      EXPECT_STREQ(d, c.descr) << c.kind;
    else
      EXPECT_EQ(d, nullptr) << c.kind << " " << c.group << " " << c.number;
  }
  EXPECT_EQ(sSfDbSurfaceDescr(nullptr, lSfLayerIdMake(1, 3), 10100), nullptr);
  vSfSectFree(s);
  vLiLineDelete(flat);
  vSfDbDelete(db);
}

// Shows which physical line wins where several cover an offset. At 0 the line numbered 21 is taken
// although it was added last. At 5 that line has ended, since it spans only -1 to 1, and number 12
// answers ahead of number 1. At 20 no line reaches. The kind-1 line at height 99 would show up if
// kinds were mixed.
TEST(SectionHeights, PhysicalHeightTakesTheFirstLineThatGivesOne) {
  SfSection* s = SfSectCreate();
  EXPECT_EQ(dSfSectPhysHeightAt(nullptr, s, 0.0), kUndef);
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 1)), {{-10, 1}, {10, 1}});
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 12)), {{-10, 12}, {10, 12}});
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 21)), {{-1, 21}, {1, 21}});
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 21)), {{-10, 99}, {10, 99}});  // not physical
  struct Case {
    double offset, height;
  };
  for (const Case& c : {Case{0.0, 21.0}, Case{5.0, 12.0}, Case{20.0, kUndef}})
    EXPECT_NEAR(dSfSectPhysHeightAt(nullptr, s, c.offset), c.height, 1e-6) << c.offset;
  vSfSectFree(s);
}

// ---- Crossings ----

TEST(SectionCross, OffsetsOfCrossingsBySide) {
  SfSection* s = SfSectCreate();
  s->leftWidth = s->rightWidth = 10.0f;  // centre (0, 0), offsets along x
  vSfSectUpdatePlanEnds(s);
  GrLine* host = LiLineCreate(0, 0, 0);
  // The host runs up at x = -4, across at y = 5 and down at x = 3, so the section along y = 0
  // meets it twice. For this host, side 1 gives the crossing with the larger offset and side 2 the
  // one with the smaller.
  LiLineAddP2d(host, nullptr, GeoPoint2d{-4, -5});
  LiLineAddP2d(host, nullptr, GeoPoint2d{-4, 5});
  LiLineAddP2d(host, nullptr, GeoPoint2d{3, 5});
  LiLineAddP2d(host, nullptr, GeoPoint2d{3, -5});
  EXPECT_NEAR(fSfSectLineCrossOffset(s, 1, host), 3.0f, 1e-5);
  EXPECT_NEAR(fSfSectLineCrossOffset(s, 2, host), -4.0f, 1e-5);
  // Crosses y = 0 at x = 50, beyond the section's right end at 10. Only crossings within the
  // widths count, so the result is undefined.
  GrLine* far = LiLineCreate(0, 0, 0);
  LiLineAddP2d(far, nullptr, GeoPoint2d{50, -5});
  LiLineAddP2d(far, nullptr, GeoPoint2d{50, 5});
  EXPECT_EQ(fSfSectLineCrossOffset(s, 1, far), -99999.0f);
  EXPECT_EQ(fSfSectLineCrossOffset(s, 2, nullptr), -99999.0f);
  vLiLineDelete(far);
  vLiLineDelete(host);
  vSfSectFree(s);
}

// Side boundaries: a plain distance, a distance beyond a code's point on the theoretical line, or the
// crossing with an alignment line.
TEST(SectionCross, SideBoundaryOffsets) {
  SfDb* db = SfDbCreate();
  // The section sits in the database's own set, and the alignment lines and boundary table are
  // handed to the database below, so the single vSfDbDelete at the end frees them all.
  SfSection* s = pSfSectsAddSection(pSfDbEditCrossSections(db), nullptr, 100.0);
  s->leftWidth = s->rightWidth = 20.0f;  // centre (0, 0), offsets along x
  vSfSectUpdatePlanEnds(s);
  EXPECT_EQ(fSfSectSideBoundaryOffset(db, s, 1), -99999.0f);  // no table
  Fill(pSfSectAddLine(s, nullptr, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0)), {{-4, 0, -10300}, {4, 0, 10300}});
  SfAlignLineSet* aligns = SfAlignCreate();
  GrLine* edge = SfAlignCreateLineWithId(aligns, 3, 0);
  LiLineAddP2d(edge, nullptr, GeoPoint2d{6, -5});
  LiLineAddP2d(edge, nullptr, GeoPoint2d{6, 5});
  vSfDbSetAlignLines(db, aligns);
  SfSideBoundaries* t = SfSideBoundariesCreate();
  vSfDbSetSideBoundaries(db, t);

  struct Case {
    int side;
    int code;
    double distance;
    int alignId;
    float offset;
  };
  // With a code, the distance is measured outwards from the theoretical line's point at 4: 4 + 1.5
  // = 5.5. Code 10500 is not on that line, and its result is 4 + 1 = 5. An undefined distance adds
  // nothing, hence -4. A crossing with an alignment keeps its own sign, so both sides give 6,
  // unlike a plain distance.
  const Case cases[] = {
      {1, kSfUndefined, 12.0, kSfUndefined, -12.0f},  // plain distance, negated on the left
      {2, kSfUndefined, 12.0, kSfUndefined, 12.0f},
      {1, kSfUndefined, kUndef, kSfUndefined, -99999.0f},  // neither code nor distance
      {2, 10300, 1.5, kSfUndefined, 5.5f},               // beyond the code's point
      {1, -10300, kUndef, kSfUndefined, -4.0f},          // at the code's point
      {2, 10500, 1.0, kSfUndefined, 5.0f},               // just inside where the code would lie
      {2, kSfUndefined, kUndef, 3, 6.0f},                // where the section crosses the line
      {1, kSfUndefined, kUndef, 3, 6.0f},
      {2, kSfUndefined, kUndef, 99, -99999.0f},  // no such line
  };
  for (const Case& c : cases) {
    // The list is fetched before the table is cleared and filled afterwards, so clearing must
    // empty the lists in place. It empties both sides, which is why the opposite side can be
    // expected to give nothing.
    SfSideBoundaryList* list = c.side == 1 ? pSfSideBoundariesGetLeft(t) : pSfSideBoundariesGetRight(t);
    vSfSideBoundariesClear(t);
    // Equal entries at 50 and 150 enclose the section at chainage 100, so the expected offset does
    // not depend on how values between two entries are worked out.
    vSfSideBoundarySet(pSfSideBoundaryInsert(list, 50.0), 50.0, c.code, c.distance, c.alignId);
    vSfSideBoundarySet(pSfSideBoundaryInsert(list, 150.0), 150.0, c.code, c.distance, c.alignId);
    EXPECT_FLOAT_EQ(fSfSectSideBoundaryOffset(db, s, c.side), c.offset)
        << c.side << " " << c.code << " " << c.distance << " " << c.alignId;
    EXPECT_EQ(fSfSectSideBoundaryOffset(db, s, c.side == 1 ? 2 : 1), -99999.0f);  // the other side is empty
  }
  s->chainage = 200.0;  // beyond the table
  EXPECT_EQ(fSfSectSideBoundaryOffset(db, s, 2), -99999.0f);
  EXPECT_EQ(fSfSectSideBoundaryOffset(nullptr, s, 2), -99999.0f);
  vSfDbDelete(db);
}

// ---- Host lines ----

TEST(SectionHostLine, FewerThanTwoDefinedPointsGiveNone) {
  EXPECT_EQ(SfSectLineMakeLiLine(nullptr), nullptr);
  LinePtr one({{1, 1}});
  EXPECT_EQ(SfSectLineMakeLiLine(one.line), nullptr);
  LinePtr gaps({{1, G}, {2, G}});
  EXPECT_EQ(SfSectLineMakeLiLine(gaps.line), nullptr);
  // Three points, but only one has a height; the minimum of two counts defined points.
  LinePtr gapped({{1, G}, {2, 5}, {3, G}});
  EXPECT_EQ(SfSectLineMakeLiLine(gapped.line), nullptr);
}

TEST(SectionHostLine, GapsBecomeInvisibleMovesAndArcsTwoPointArcs) {
  // The gap at -4 gives no element of its own: it turns the stretch from -6 to -2 into an
  // invisible move. A section line keeps an arc on the point where it ends, a host line on the
  // element where it starts, so the 7.5 of the point at 4 is found on the element at -2.
  LinePtr l({{-6, 1, -10100, 0, 1}, {-4, G}, {-2, 3, 100}, {4, 0, 20000, 7.5f, 2}});
  GrLine* host = SfSectLineMakeLiLine(l.line);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Kinds(host), (std::vector<int>{kGrElmInvisible, kGrElmArc2p, kGrElmEnd}));
  GrElm* a = LiElmGetFirst(host);
  GrElm* b = LiElmGetNext(a);
  double r = 0;
  int large = -1;
  ASSERT_TRUE(boLiElmGet2pArc(host, b, &r, &large));
  EXPECT_EQ(r, 7.5);
  EXPECT_EQ(Words(host, a), (std::vector<int32_t>{-10100, 1}));  // the code sign-extended
  EXPECT_EQ(Words(host, LiElmGetNext(b)), (std::vector<int32_t>{20000, 2}));
  GeoPoint2d p;
  vLiElmGetP2d(host, b, &p);
  EXPECT_EQ(p.x, -2.0);
  EXPECT_EQ(p.y, 3.0);
  // Overwrites the flag word with 2 and leaves the code word alone, so the points read back below
  // carry flags 2 whatever they had before.
  vSfLiLineSetElmFlags2(host);
  EXPECT_EQ(Words(host, a), (std::vector<int32_t>{-10100, 2}));

  // Back into a section line: the same points, the gap after the part's end at its offset.
  LinePtr back({{9, 9}});
  vSfXsBuildSectLineFromLine(back.line, host);
  ExpectPoints(back.line, {{-6, 1, -10100, 0, 2}, {-6, G, 0}, {-2, 3, 100, 0, 2}, {4, 0, 20000, 7.5f, 2}});
  vLiLineDelete(host);

  // The arc is replaced by straight chords, with 0.01 as the tolerance, so there must be more
  // elements than the three of the unsplit line.
  GrLine* split = SfSectLineMakeLiLineSplit(l.line, 0.01);
  ASSERT_NE(split, nullptr);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(split));
  EXPECT_GT(iLiElmGetCount(split), 3);
  vLiLineDelete(split);
}

TEST(SectionHostLine, CodeLineAcrossSectionsMovesOverAMissingPoint) {
  SfSectionSet* set = SfSectsCreate();
  SfLayerId id = lSfLayerIdMake(1, 5);
  // Three sections across an eastward line at x = 0, 10 and 20. The middle one carries -10200
  // where the others have -10100, so the line for -10100 has just two points, joined by an
  // invisible move from x = 0 to x = 20.
  for (double c : {0.0, 10.0, 20.0}) {
    SfSection* s = pSfSectsAddSection(set, nullptr, c);
    s->centre = {c, 0.0};
    s->direction = -kGeoPi / 2.0;
    Fill(pSfSectAddLine(s, nullptr, id), {{-3, 1, c == 10.0 ? -10200 : -10100}, {3, 1, 10100}});
  }
  EXPECT_EQ(pSfSectsCodeToLiLine(nullptr, id, -10100), nullptr);
  EXPECT_EQ(pSfSectsCodeToLiLine(set, id, 55), nullptr);
  GrLine* host = pSfSectsCodeToLiLine(set, id, -10100);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(boLiLineIs3d(host));
  EXPECT_EQ(Kinds(host), (std::vector<int>{kGrElmInvisible, kGrElmEnd}));
  GeoPoint3d p;
  vLiElmGetP(host, LiElmGetLast(host), &p);
  EXPECT_NEAR(p.x, 20.0, 1e-9);
  EXPECT_NEAR(p.y, 3.0, 1e-9);  // offset -3 lies left of an eastward alignment
  EXPECT_NEAR(p.z, 1.0, 1e-9);
  vLiLineDelete(host);
  vSfSectsFree(&set);
}

// The turn keeps lengths. Slope 1 is 45 degrees, so the point 10 from the centre goes to (7.07,
// 7.07); merely raising it by the slope would give (10, 10). An undefined slope must leave the
// line untouched.
TEST(SectionHostLine, RotateTurnsAboutTheCentre) {
  LinePtr l({{0, 0, 0}, {10, 0, 100}});
  vSfSectLineRotateSlope(l.line, kUndef);
  ExpectPoints(l.line, {{0, 0}, {10, 0, 100}});
  vSfSectLineRotateSlope(l.line, 1.0);
  float h = static_cast<float>(10.0 / std::sqrt(2.0));
  ExpectPoints(l.line, {{0, 0}, {h, h, 100}});
  vSfSectLineRotateSlope(nullptr, 1.0);
}

TEST(SectionHostLine, ParallelMovesToTheLeftOfTravel) {
  // Travel follows the order of the points. From 0 to 10 the left side is up, so a positive
  // distance raises the line and a negative one lowers it.
  LinePtr flat({{0, 0, 1}, {10, 0, 2}});
  vSfSectLineParallel(flat.line, 1.0);
  ExpectPoints(flat.line, {{0, 1, 1}, {10, 1, 2}});

  // Parts split by a gap move on their own; a corner is mitred.
  LinePtr parts({{-10, 0}, {-5, 0}, {-4, G}, {0, 0}, {5, 5}});
  vSfSectLineParallel(parts.line, -1.0);
  // Moving 1 to the right of a 45 degree part shifts it by (0.707, -0.707), while the flat part
  // just drops by 1. The gap takes the offset of the end of the part before it, -5 instead of -4.
  float d = static_cast<float>(1.0 / std::sqrt(2.0));
  ExpectPoints(parts.line, {{-10, -1}, {-5, -1}, {-5, G}, {d, -d}, {5 + d, 5 - d}});

  // A closed line stays closed.
  LinePtr ring({{0, 0, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0, 7}});
  vSfSectLineParallel(ring.line, 1.0);
  std::vector<Pt> got = Points(ring.line);
  // The point count is only bounded from below; what matters is that the ends still meet and that
  // the last point keeps its code 7. The sides of 10 each move in by 1, leaving 10 - 2 = 8.
  ASSERT_GE(got.size(), 5u);
  EXPECT_NEAR(got.front().offset, got.back().offset, 1e-4);
  EXPECT_NEAR(got.front().height, got.back().height, 1e-4);
  EXPECT_EQ(got.back().code, 7);
  GeoBox2d box;
  iSfSectLineGetExtent(ring.line, &box, nullptr, nullptr);
  EXPECT_NEAR(box.maxX - box.minX, 8.0, 1e-4);  // left of travel round an anticlockwise ring: inward
  EXPECT_NEAR(box.maxY - box.minY, 8.0, 1e-4);

  // An arc stays about its centre (5, -sqrt(39)), away from which the line moves here; one that would
  // shrink to nothing leaves the line as it was.
  LinePtr arc({{0, 0}, {10, 0, 0, 8.0f}});
  // The radius grows from 8 to 9, so both ends move out from the centre by 9/8: the offset becomes
  // 5 - 5 * 9/8 = -0.625 and the height sqrt(39) * (9/8 - 1) = sqrt(39) / 8, about 0.78.
  vSfSectLineParallel(arc.line, 1.0);
  const float up = static_cast<float>(std::sqrt(39.0) / 8.0);
  ExpectPoints(arc.line, {{-0.625f, up}, {10.625f, up, 0, 9.0f}});
  LinePtr gone({{0, 0}, {10, 0, 0, 8.0f}});
  // Moving by -8 would bring the radius to 0, so the line must keep its points and its arc of 8.
  vSfSectLineParallel(gone.line, -8.0);
  ExpectPoints(gone.line, {{0, 0}, {10, 0, 0, 8.0f}});
}

TEST(SectionHostLine, CopyToClipboardPutsASectionDocument) {
  LinePtr l({{-1, 2, -10100}, {1, 2, 10100}});
  vSfSectLineCopyToClipboard(l.line);
  char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(boClipGetBlock(nullptr, &data, &size));
  // The string is built from the returned size, without relying on a terminating zero. The block
  // belongs to the caller and is freed as soon as it is copied, so failing checks below cannot
  // leak it.
  std::string text(data, static_cast<size_t>(size));
  std::free(data);
  // rfind with start position 0 can match only at the very beginning, so this tests that the text
  // starts with the header.
  EXPECT_EQ(text.rfind("[VNTFILE_ASCII]", 0), 0u);
  EXPECT_NE(text.find("sfi"), std::string::npos);
  EXPECT_NE(text.find("RELTOVERLINE 0"), std::string::npos);
  EXPECT_NE(text.find("LAYERONLY 1"), std::string::npos);
  EXPECT_NE(text.find("CROSSECTIONS"), std::string::npos);
  EXPECT_EQ(text.find("MASSESLINES"), std::string::npos);
}

}  // namespace
