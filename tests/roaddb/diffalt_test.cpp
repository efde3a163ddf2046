// Elevation-difference tables and the height entries of alignments.
#include "roaddb/diffalt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

constexpr double kUndef = -99999.0;

std::vector<double> Froms(const SfDiffAlt* t) {
  std::vector<double> out;
  for (SfDiffAltItem* i = pSfDiffAltGetFirst(t); i; i = pSfDiffAltGetNext(i)) out.push_back(i->from);
  return out;
}

TEST(DiffAltTable, AddKeepsFromOrderAndFindTakesTheFirstHolder) {
  SfDiffAlt* t = SfDiffAltCreate();
  pSfDiffAltAdd(t, 100.0);
  pSfDiffAltAdd(t, 200.0);
  SfDiffAltItem* mid = pSfDiffAltAdd(t, 150.0);
  EXPECT_EQ(Froms(t), (std::vector<double>{100, 150, 200}));
  DblRange r{-1, -1};
  EXPECT_EQ(pSfDiffAltGetInterval(&r, mid), &r);
  EXPECT_EQ(r.lo, 150.0);
  EXPECT_EQ(r.hi, 0.0);
  EXPECT_EQ(dSfDiffAltGetValue(mid), 0.0);
  EXPECT_EQ(iSfDiffAltIndexOf(t, mid), 1);
  EXPECT_EQ(iSfDiffAltIndexOf(nullptr, mid), -1);

  // Overlapping intervals: the first in list order wins; the ends belong to the interval.
  SfDiffAltItem* first = pSfDiffAltGetFirst(t);
  DblRange a{100, 180}, b{150, 250};
  vSfDiffAltSetInterval(first, &a);
  vSfDiffAltSetInterval(mid, &b);
  vSfDiffAltSetValue(mid, 0.25);
  EXPECT_EQ(pSfDiffAltFindAt(t, 160.0), first);
  EXPECT_EQ(pSfDiffAltFindAt(t, 180.0), first);
  EXPECT_EQ(pSfDiffAltFindAt(t, 180.5), mid);
  EXPECT_EQ(pSfDiffAltFindAt(t, 99.0), nullptr);
  EXPECT_EQ(dSfDiffAltGetValue(mid), 0.25);

  // The compare: greater (even within the tolerance) gives 1, equal within 1e-5 gives 0.
  SfDiffAltItem x{}, y{};
  const SfDiffAltItem *px = &x, *py = &y;
  struct Case {
    double a, b;
    int expected;
  };
  for (const Case& c : {Case{2, 1, 1}, Case{1 + 1e-6, 1, 1}, Case{1, 1 + 1e-6, 0}, Case{1, 2, -1}}) {
    x.from = c.a;
    y.from = c.b;
    EXPECT_EQ(iSfDiffAltCompare(&px, &py), c.expected) << c.a << " " << c.b;
  }

  vSfDiffAltRemove(t, mid);
  EXPECT_EQ(Froms(t), (std::vector<double>{100, 200}));
  SfDiffAlt* copy = SfDiffAltCreate();
  pSfDiffAltAdd(copy, 5.0);
  vSfDiffAltCopy(copy, t);
  EXPECT_EQ(Froms(copy), (std::vector<double>{100, 200}));
  EXPECT_EQ(pSfDiffAltInsertBefore(copy, pSfDiffAltGetFirst(copy))->from, 0.0);
  vSfDiffAltFree(&copy);
  vSfDiffAltFree(&t);
  EXPECT_EQ(t, nullptr);
  vSfDiffAltFree(&t);
}

// A road with a centre line whose vertical alignment rises 0.01 per unit from height 5 at chainage 0,
// an elevation-difference interval [100, 200] and committed cross sections.
class DiffAltHeights : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      boxes.push_back(text);
      return plat::kIdOk;
    });
    pSfDbEditAlignLines(db);
    vSfDbCommitAlignLines(db);
    v = SfVerLineCreate();
    pSfVerLineAddPoint(v, 0.0, 5.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, 300.0, 8.0, 0.0, 0.0);
    iSfVerLineCalcCurves(v);
    vSfDbSetCentreVerLine(db, v);
    table = SfDiffAltCreate();
    item = pSfDiffAltAdd(table, 100.0);
    DblRange r{100.0, 200.0};
    vSfDiffAltSetInterval(item, &r);
    vSfDiffAltSetValue(item, 0.5);
    vSfVerLineSetDiffAlt(v, table);
    vSfDbSetCrossSections(db, sections);
  }
  void TearDown() override {
    vSfDbDelete(db);
    plat::SetMessageBoxHandler(previous_);
  }
  // A section with a physical line of height h at the centre (none for an undefined h).
  SfSection* AddSection(double chain, double h) {
    SfSection* s = pSfSectsAddSection(sections, nullptr, chain);
    if (h > -99998.0) {
      SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(iSfDbGetCalcPhys(db), 1));
      pSfSectLineInsertPtValues(l, nullptr, -5.0f, static_cast<float>(h), 0);
      pSfSectLineInsertPtValues(l, nullptr, 5.0f, static_cast<float>(h), 0);
    }
    return s;
  }

  SfDb* db = SfDbCreate();
  SfVerLine* v = nullptr;
  SfDiffAlt* table = nullptr;
  SfDiffAltItem* item = nullptr;
  SfSectionSet* sections = SfSectsCreate();
  std::vector<std::string> boxes;
  plat::MessageBoxHandler previous_;
};

TEST_F(DiffAltHeights, InsideAnIntervalTheSectionsGiveTheHeight) {
  AddSection(100.0, 10.0);
  AddSection(120.0, 12.0);
  struct Case {
    double chain, height;
  };
  for (const Case& c : {Case{110.0, 11.5}, Case{119.9998, 12.5}, Case{100.0, 10.5}, Case{99.0, 5.99},
                        Case{150.0, 6.5} /* no section at or after: plain */}) {
    EXPECT_NEAR(dSfVerLineHeight(v, c.chain), c.height, 1e-9) << c.chain;
    EXPECT_NEAR(dSfVerLineHeightOrLine(v, nullptr, c.chain), c.height, 1e-9) << c.chain;
  }
  double grade = -1.0;
  EXPECT_NEAR(dSfVerLineHeightWithDiffAlt(v, 110.0, &grade), 11.5, 1e-9);
  EXPECT_EQ(grade, 0.0);
  EXPECT_NEAR(dSfVerLineHeightGradeOrLine(v, nullptr, 99.0, &grade), 5.99, 1e-9);
  EXPECT_NEAR(grade, 0.01, 1e-12);
  EXPECT_TRUE(boxes.empty());  // the warn-once key stays 0: the grade warning is never due
}

// Sections without a physical line give no height, whatever the interval's lift: the plain height.
TEST_F(DiffAltHeights, ASectionWithoutPhysicalLineFallsBack) {
  vSfDiffAltSetValue(item, 5.0);
  AddSection(100.0, kUndef);
  AddSection(120.0, 12.0);
  AddSection(140.0, kUndef);
  EXPECT_NEAR(dSfVerLineHeight(v, 110.0), 6.1, 1e-9);  // neighbour before without a line
  EXPECT_NEAR(dSfVerLineHeight(v, 130.0), 6.3, 1e-9);  // next section without a line
  EXPECT_NEAR(dSfVerLineHeight(v, 120.0), 17.0, 1e-9);
  EXPECT_FALSE(boSfDiffAltCheckSection(db, pSfSectsGetNth(sections, 0)));
  EXPECT_TRUE(boSfDiffAltCheckSection(db, pSfSectsGetNth(sections, 1)));
}

TEST_F(DiffAltHeights, MissingPiecesFallBackToThePlainHeight) {
  SfSection* outside = AddSection(250.0, kUndef);
  EXPECT_TRUE(boSfDiffAltCheckSection(db, outside));  // outside every interval, even without a line
  AddSection(100.0, 10.0);
  SfAlignLineSet* owner = v->owner;
  v->owner = nullptr;  // a vertical alignment outside any set reaches no sections
  EXPECT_NEAR(dSfVerLineHeight(v, 100.0), 6.0, 1e-9);
  v->owner = owner;
  vSfVerLineSetDiffAlt(v, nullptr);
  EXPECT_NEAR(dSfVerLineHeight(v, 100.0), 6.0, 1e-9);
  EXPECT_TRUE(boSfDiffAltCheckSection(db, outside));
  vSfVerLineSetDiffAlt(v, table);
}

TEST(AlignmentHeight, WithoutVerticalAlignmentTheLineGivesIt) {
  GrLine* flat = LiLineCreate(0, 0, 0);
  LiLineAddP2d(flat, nullptr, GeoPoint2d{0, 0});
  LiLineAddP2d(flat, nullptr, GeoPoint2d{50, 0});
  vLiLineSetHeight(flat, 55.0);
  EXPECT_EQ(dSfVerLineHeightOrLine(nullptr, flat, 10.0), 55.0);
  double grade = -1;
  EXPECT_EQ(dSfVerLineHeightGradeOrLine(nullptr, flat, 10.0, &grade), 55.0);
  EXPECT_EQ(grade, 0.0);
  EXPECT_EQ(dSfVerLineHeightOrLine(nullptr, nullptr, 10.0), kUndef);
  EXPECT_EQ(dSfVerLineHeightWithDiffAlt(nullptr, 10.0, nullptr), kUndef);
  // A vertical alignment that gives no height there hands over to the line.
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 100.0, 1.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 200.0, 2.0, 0.0, 0.0);
  iSfVerLineCalcCurves(v);
  EXPECT_EQ(dSfVerLineHeightOrLine(v, flat, 10.0), 55.0);
  EXPECT_NEAR(dSfVerLineHeightOrLine(v, flat, 150.0), 1.5, 1e-9);
  vSfVerLineFree(&v);
  vLiLineDelete(flat);
}

}  // namespace
