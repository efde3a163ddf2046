// Alignment lines as boundaries, width references and surface-group starts of the design tables.
#include "roaddb/alignref.h"

#include <gtest/gtest.h>

#include "design/design.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// A road with alignment lines 1 to 4, design data with one surface-generation group holding surface
// 1.01 (own width 3), and a standalone section at chainage 100.
class AlignRef : public ::testing::Test {
 protected:
  // The database holds the alignment lines and the design, and the design holds the generation
  // list. TearDown therefore frees just the section and the database, and no test frees a table it
  // attached.
  void SetUp() override {
    vSfDbSetAlignLines(db, aligns);
    vSfDbSetDesign(db, design);
    vSfDesignSetSurfGen(design, surfGen);
    for (int id = 1; id <= 4; ++id) {
      // All four lines share one geometry, 300 m along y from the origin, so an expectation can
      // tell them apart only by id.
      GrLine* l = SfAlignCreateLineWithId(aligns, id, 0);
      LiLineAddP2d(l, nullptr, {0, 0});
      LiLineAddP2d(l, nullptr, {0, 300});
    }
    // Code 10100 is surface 1.01. Its points at 0 and 200 enclose the section's chainage 100.
    SfSurface* s = pSfSurfGroupAddSurface(group, 10100);
    pSfSurfaceAddPoint(s, 0.0, 3.0, 0.02);
    pSfSurfaceAddPoint(s, 200.0, 3.0, 0.02);
    section->chainage = 100.0;
  }
  void TearDown() override {
    vSfSectFree(section);
    vSfDbDelete(db);
  }
  GrLine* Line(int id) { return pSfAlignFindLineById(aligns, id); }
  // Border-line entry of surface 1.01 for the line over [from, to].
  static void Border(SfSurfBorderLines* list, int alignId, int method, double from, double to) {
    SfSurfBorderLine* e = pSfSurfBorderLineInsert(list, 10100, from);
    e->to = to;
    e->method = method;
    e->alignId = alignId;
  }
  bool Boundary(int id, double chain) { return boSfAlignLineIsBoundaryAt(db, aligns, Line(id), chain); }
  bool WidthRef(int id, int32_t* flag) { return boSfAlignLineIsWidthRefAt(db, Line(id), section, flag); }

  SfDb* db = SfDbCreate();
  SfAlignLineSet* aligns = SfAlignCreate();
  SfDesign* design = SfDesignCreate();
  SfSurfGenList* surfGen = SfSurfGenCreate();
  // Members are initialised in declaration order, so surfGen must stay above group, which is
  // inserted into it.
  SfSurfGroup* group = pSfSurfGenInsertGroup(surfGen, lSfLayerIdMake(1, 0));
  SfSection* section = SfSectCreate();
};

TEST_F(AlignRef, LimitationLineBoundsEverywhere) {
  vSfAlignLineSetLimitation(aligns->lines, Line(2));
  for (int mode : {0, 1}) {
    vSfDbSetCalcMode(db, mode);
    // The line is 300 m long, so -5000 and 1e6 lie far off it and must still count as bounded. A
    // limitation line is not tested against a chainage range.
    for (double chain : {-5000.0, 0.0, 100.0, 1e6}) {
      EXPECT_TRUE(Boundary(2, chain)) << mode << " " << chain;
      EXPECT_FALSE(Boundary(3, chain)) << mode << " " << chain;
    }
  }
  EXPECT_FALSE(boSfAlignLineIsBoundaryAt(nullptr, aligns, Line(2), 0.0));
}

TEST_F(AlignRef, SideBoundariesNameTheLine) {
  SfSideBoundaries* sb = SfSideBoundariesCreate();
  vSfDbSetSideBoundaries(db, sb);
  // The last argument is the id of the line each entry names. The entries at 50 and 150 enclose
  // chainage 100, while 200 lies past the last one.
  for (double x : {50.0, 150.0}) vSfSideBoundarySet(pSfSideBoundaryInsert(&sb->right, x), x, 30000, 5.0, 3);
  EXPECT_TRUE(Boundary(3, 100.0));
  EXPECT_FALSE(Boundary(3, 200.0));  // the side has no boundary there
  EXPECT_FALSE(Boundary(4, 100.0));
  vSfDbSetCalcMode(db, 0);
  // Starting at -1 shows that the call really writes the 0.
  int32_t flag = -1;
  EXPECT_TRUE(WidthRef(3, &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(WidthRef(4, &flag));
}

TEST_F(AlignRef, BorderLinesByCalcMode) {
  SfSurfBorderLines* bounds = SfSurfBorderLinesCreate();
  vSfSurfGroupSetSurfBounds(group, bounds);
  Border(bounds, 4, 1, 0.0, 200.0);

  // CALCMODE 0: the group's border lines.
  vSfDbSetCalcMode(db, 0);
  EXPECT_TRUE(Boundary(4, 100.0));
  // Chainage 250 is still on the 300 m line but outside the entry's [0, 200], so the entry's range
  // decides.
  EXPECT_FALSE(Boundary(4, 250.0));
  struct Case {
    int method;
    int32_t flag;
  };
  for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{2, 0}, Case{0, 0}}) {
    // The entry is changed in place, so its range and line id stay the same from case to case.
    pSfSurfBorderLineFirstOfCode(bounds, 10100)->method = c.method;
    int32_t flag = -1;
    EXPECT_TRUE(WidthRef(4, &flag)) << c.method;
    EXPECT_EQ(flag, c.flag) << c.method;
  }
  int32_t flag = -1;
  EXPECT_FALSE(WidthRef(3, &flag));
  // The flag is reset to 0 on a negative answer too, so callers never see a stale value.
  EXPECT_EQ(flag, 0);

  // Other modes: the database's own SURFACEBORDERLINES, and never a width reference.
  vSfDbSetCalcMode(db, 1);
  // The group's entry still covers chainage 100, but this mode does not consult it.
  EXPECT_FALSE(Boundary(4, 100.0));
  SfSurfBorderLines* own = SfSurfBorderLinesCreate();
  vSfDbSetSurfBorderLines(db, own);
  // This range ends at 150 and the group's at 200, so the answer at 180 reveals which list was
  // read.
  Border(own, 4, 1, 0.0, 150.0);
  EXPECT_TRUE(Boundary(4, 100.0));
  EXPECT_FALSE(Boundary(4, 180.0));
  for (int id = 1; id <= 4; ++id) {
    flag = -1;
    EXPECT_FALSE(WidthRef(id, &flag)) << id;
    EXPECT_EQ(flag, 0) << id;
  }
}

TEST_F(AlignRef, KorvaGradingWidthAlignment) {
  vSfDbSetCalcMode(db, 0);
  SfKorvaGradings* k = SfKorvaGradingsCreate();
  vSfDesignSetKorvaGradings(design, k);
  SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(&pSfKorvaGradingAdd(k, lSfLayerIdMake(1, 5))->left);
  // The grading entries at 50 and 150 enclose the section at chainage 100.
  SfKorvaGradingSect* sects[2] = {pSfKorvaGradingSurfInsertSect(surf, 50.0), pSfKorvaGradingSurfInsertSect(surf, 150.0)};
  struct Case {
    int method;
    bool ref;
    int32_t flag;
  };
  for (const Case& c : {Case{4, true, 1}, Case{3, true, 0}, Case{1, false, 0}}) {
    // Both entries get the same values, so the result does not depend on which of them the lookup
    // uses.
    for (SfKorvaGradingSect* sect : sects) {
      sect->widthAlignId = 2;
      sect->widthMethod = c.method;
    }
    int32_t flag = -1;
    EXPECT_EQ(WidthRef(2, &flag), c.ref) << c.method;
    EXPECT_EQ(flag, c.flag) << c.method;
    EXPECT_FALSE(WidthRef(3, &flag)) << c.method;
  }
}

TEST_F(AlignRef, SurfaceGroupStart) {
  struct Case {
    int type;
    float value;
    int line;
    bool starts;
  };
  const Case cases[] = {
      {2, 3.0f, 3, true}, {2, 3.0f, 4, false}, {2, 3.75f, 3, true}, {1, 3.0f, 3, false}, {2, -1.0f, 1, false},
  };
  for (const Case& c : cases) {
    group->start.type = c.type;
    group->start.layerOrLine = c.value;
    EXPECT_EQ(boSfAlignLineStartsSurfGroup(db, Line(c.line)), c.starts) << c.type << " " << c.value << " " << c.line;
  }
  EXPECT_FALSE(boSfAlignLineStartsSurfGroup(nullptr, Line(3)));
}

}  // namespace
