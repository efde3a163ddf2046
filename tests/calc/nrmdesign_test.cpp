// Side boundaries built from road parameters 9001 and 9002: the entries of each side over the swept
// intervals, and through the reader, which builds them when it loads a road file of data version 8.
#include "calc/nrmdesign.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/nrmparams.h"
#include "design/sideboundary.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"
#include "support/nrmtable.h"
#include "support/sffiletest.h"
#include "vx2gr.h"

namespace {

using vnt_test::NrmTable;

struct Entry {
  double chainage;
  int code;
  double distance;
  bool operator==(const Entry& o) const {
    return std::fabs(chainage - o.chainage) < 1e-9 && code == o.code && distance == o.distance;
  }
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.chainage << " " << e.code << " " << e.distance << ")";
}

std::vector<Entry> Entries(const SfSideBoundaryList* list) {
  std::vector<Entry> out;
  for (SfSideBoundary* e = pSfSideBoundaryFirst(list); e; e = pSfSideBoundaryNext(e))
    out.push_back({e->chainage, e->code, e->distance});
  return out;
}

// A centre line of 100 from (1000, 2000), chainage from its start.
GrLine* AddCentreLine(SfDb* db, double startChain) {
  SfAlignLineSet* set = SfAlignCreate();
  GrLine* l = SfAlignCreateLineWithId(set, 1, 0);
  LiLineAddP(l, nullptr, GeoPoint3d{1000.0, 2000.0, 0.0});
  LiLineAddP(l, nullptr, GeoPoint3d{1100.0, 2000.0, 0.0});
  vSfAlignLineSetCentre(set->lines, l, 1);
  vSfAlignLineSetStartChain(l, startChain);
  vSfDbSetAlignLines(db, set);
  return l;
}

TEST(SideBoundsFromParamsTest, EntriesOverTheSweptIntervalsOfEachSide) {
  const int code199 = iSfCodeMake(1, 99, 0);
  struct Case {
    const char* what;
    NrmTable table;
    std::vector<Entry> left;
    std::vector<Entry> right;
  };
  const std::vector<Case> cases = {
      {"9001 steps down at 200, 9002 is 0",
       {{9002, {{0.0, 0, 0.0}}}, {9001, {{0.0, 0, 1.0}, {100.0, 0, 1.0}, {200.0, 0, 0.0}}}},
       {{0.0, -code199, 0.0}, {199.999, -code199, 0.0}, {200.0, -9999, -99999.0}, {999999.999, -9999, -99999.0}},
       {{0.0, code199, 0.0}, {199.999, code199, 0.0}, {200.0, -9999, -99999.0}, {999999.999, -9999, -99999.0}}},
      {"9002 above 0 wins over 9001",
       {{9002, {{0.0, 2, 0.5}}}, {9001, {{0.0, 0, 1.0}}}},
       {{0.0, -code199, 0.0}, {999999.999, -code199, 0.0}},
       {{0.0, -9999, 0.0}, {999999.999, -9999, 0.0}}},
      {"a side without either number gets no entry",
       {{9001, {{500.0, 1, 1.0}}}, {100, {{0.0, 0, 3.0}}}},
       {{500.0, -code199, 0.0}, {999999.999, -code199, 0.0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfDb* db = SfDbCreate();
    GrLine* centre = AddCentreLine(db, 0.0);
    SfNrmParams* nrm = vnt_test::MakeNrm(c.table);
    SfSideBoundaries* sb = SfSideBoundariesCreate();
    vSfXsBuildSideBoundsFromParams(sb, nrm, centre, db);
    EXPECT_EQ(Entries(pSfSideBoundariesGetLeft(sb)), c.left);
    EXPECT_EQ(Entries(pSfSideBoundariesGetRight(sb)), c.right);
    vSfSideBoundariesDelete(&sb);
    vSfNrmParamsFree(&nrm);
    vSfDbDelete(db);
  }
}

// The range runs from the alignment line's start chainage to the centre line's end on a road of type
// 2 with chain equations.
TEST(SideBoundsFromParamsTest, RangeFollowsTheCentreLineOfARoadOfTypeTwo) {
  SfDb* db = SfDbCreate();
  GrLine* centre = AddCentreLine(db, 1000.0);
  vSfAlignLineSetChainEqs(centre, new SfChainEqs{{1050.0, 1060.0, "eq"}});
  vSfDbSetRoadType(db, 2);
  SfNrmParams* nrm = vnt_test::MakeNrm({{9001, {{0.0, 0, 1.0}, {1040.0, 0, 0.0}}}});
  SfSideBoundaries* sb = SfSideBoundariesCreate();
  vSfXsBuildSideBoundsFromParams(sb, nrm, centre, db);
  const int code199 = iSfCodeMake(1, 99, 0);
  EXPECT_EQ(Entries(pSfSideBoundariesGetRight(sb)),
            (std::vector<Entry>{{1000.0, code199, 0.0}, {1039.999, code199, 0.0}, {1040.0, -9999, -99999.0},
                                {1099.999, -9999, -99999.0}}));
  vSfSideBoundariesDelete(&sb);
  vSfNrmParamsFree(&nrm);
  vSfDbDelete(db);
}

class SideBoundsLoadTest : public vnt_test::SfFileTest {};

// A road file of data version 8 in calculation mode 1 gets its side boundaries from 9001 and 9002 when
// it is loaded; without either number it has none, and saving it again writes no side boundaries.
TEST_F(SideBoundsLoadTest, VersionEightFileWithoutEitherNumberLoadsAndSavesWithoutSideBoundaries) {
  for (bool with9001 : {false, true}) {
    SCOPED_TRACE(with9001 ? "with 9001" : "without");
    SfDb* src = SfDbCreate();
    AddCentreLine(src, 0.0);
    vSfDbSetCalcMode(src, 1);
    NrmTable table = {{100, {{0.0, 0, 3.5}}}, {111, {{0.0, 0, -0.03}}}};
    if (with9001) table.push_back({9001, {{0.0, 0, 1.0}}});
    vSfDbSetNrmParams(src, vnt_test::MakeNrm(table));
    std::string text = Saved(src, "v13.sfi");
    DeleteDb(src);
    const size_t at = text.find("DATAVERSION 13");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 14, "DATAVERSION 8");
    vnt_test::WriteFile(Path("old.sfi"), text);

    SfDb* db = SfDbCreate();
    ASSERT_EQ(boSfFileLoad(db, Path("old.sfi").c_str()), 1);
    const SfSideBoundaries* sb = pSfDbGetSideBoundaries(db);
    EXPECT_EQ(sb != nullptr, with9001);  // an object left without entries is dropped
    EXPECT_EQ(sb != nullptr && boSfSideBoundariesHasEntries(sb), with9001);
    ASSERT_NE(pSfDbGetNrmParams(db), nullptr);
    EXPECT_EQ(pSfNrmParamsFind(pSfDbGetNrmParams(db), 9001), nullptr);  // used up by the conversion
    const std::string again = Saved(db, "again.sfi");
    EXPECT_EQ(again.find("SIDEBOUNDARIES") != std::string::npos, with9001);
    DeleteDb(db);
  }
}

}  // namespace
