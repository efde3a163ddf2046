// Conversions of older road files over tables built in memory: old point codes, the mass entries of
// locked cross sections, side boundaries from road parameters 9001 and 9002, start type 2 of surface
// generation; and the run of the conversions by data version through the reader.
#include "roadfile/sfconvold.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/nrmdesign.h"
#include "design/design.h"
#include "design/nrmparams.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/sffiletest.h"
#include "vx2gr.h"

namespace {

class SfConvOldTest : public vnt_test::SfFileTest {
 protected:
  SfNrmParams* Nrm() {
    if (!pSfDbGetNrmParams(db_)) vSfDbSetNrmParams(db_, SfNrmParamsCreate());
    return pSfDbGetNrmParams(db_);
  }
  std::vector<int> Numbers() {
    std::vector<int> out;
    for (auto* p = static_cast<SfNrmParam*>(Nrm()->params.first); p; p = static_cast<SfNrmParam*>(pSLinkGetNext(p)))
      out.push_back(p->number);
    return out;
  }
  SfSectionPoint* AddPoint(SfCode code) {
    if (!pSfDbGetCrossSections(db_)) vSfDbSetCrossSections(db_, SfSectsCreate());
    SfSection* s = pSfSectsAddSection(pSfDbGetCrossSections(db_), nullptr, 10.0);
    SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 1));
    return pSfSectLineAddPtValuesAtSide(l, 2, 1.0f, 0.0f, code);
  }
};

TEST_F(SfConvOldTest, DataVersionZeroReencodesOldPointCodes) {
  SfSectionPoint* p = AddPoint(10005);
  vSfSectPtSetFlags(p, 1);
  SfDesign* design = SfDesignCreate();
  vSfDbSetDesign(db_, design);
  vSfDesignSetSurfGen(design, SfSurfGenCreate());
  SfSurfGroup* g = pSfSurfGenAddGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(1, 1));
  g->refSurf = -10005;
  vSfDbSetSideBoundaries(db_, SfSideBoundariesCreate());
  SfSideBoundary* e = pSfSideBoundaryInsert(pSfSideBoundariesGetLeft(pSfDbGetSideBoundaries(db_)), 5.0);
  e->code = 20012;
  vSfConvOldFileData(db_);
  EXPECT_EQ(iSfSectPtGetCode(p), 10500);
  EXPECT_EQ(iSfSectPtGetFlags(p), 1);
  EXPECT_EQ(g->refSurf, -10500);
  EXPECT_EQ(e->code, 20012);
}

TEST_F(SfConvOldTest, LockedCrossSectionsMarkTheDatabaseChanged) {
  AddPoint(10000);
  vSfDbSetCsectMassTypes(db_, SfMassTypeListCreate(0));
  vSfConvFlag8Sections(db_);
  EXPECT_FALSE(boSfDbIsChanged(db_));  // no locked section
  SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db_));
  vSfSectSetFlag(s, kSfSectLocked, 1);
  vSfConvFlag8Sections(db_);
  EXPECT_TRUE(boSfDbIsChanged(db_));
  EXPECT_TRUE(boSfSectHasFlag(s, kSfSectLocked));
}

TEST_F(SfConvOldTest, StartTypeTwoBecomesZeroWithOffsets) {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 1));
  g->start = {2, 3.0f, 1.5f, 0.0f, 0.0f};
  SfSurfGroup* other = pSfSurfGenAddGroup(list, lSfLayerIdMake(1, 2));
  other->start = {1, 3.0f, 1.5f, 0.0f, 0.0f};
  vSfConvSurfGenType2(list);
  EXPECT_EQ(g->start.type, 0);
  EXPECT_EQ(g->start.xOffset, 3.0f);
  EXPECT_EQ(g->start.yOffset, 1.5f);
  EXPECT_EQ(g->start.layerOrLine, -99999.0f);
  EXPECT_EQ(g->start.pcode, -9999.0f);
  EXPECT_EQ(other->start.type, 1);
  vSfSurfGenDelete(&list);
}

struct SideCase {
  int calcMode;         // CALCMODE of the database
  bool existing;        // side boundaries with an entry before
  int expectedLeft;     // entries on the left afterwards (-1: no side-boundary object)
};

void PrintTo(const SideCase& c, std::ostream* os) {
  *os << "calculation mode " << c.calcMode << (c.existing ? ", with side boundaries" : ", without side boundaries");
}

class SfConvSideBoundsTest : public SfConvOldTest, public testing::WithParamInterface<SideCase> {};

TEST_P(SfConvSideBoundsTest, BuildsOnlyInCalcModeOneWithoutEntriesAndDropsTheParameters) {
  const SideCase& c = GetParam();
  pSfDbEditAlignLines(db_);
  vSfDbCommitAlignLines(db_);
  vSfDbSetCalcMode(db_, c.calcMode);
  vSfNrmParamsAddValue(Nrm(), 9001, 0.0, 1.0, 0);
  vSfNrmParamsAddValue(Nrm(), 9002, 100.0, 1.0, 1);
  vSfNrmParamsAddValue(Nrm(), 100, 0.0, 2.0, 0);
  if (c.existing) {
    vSfDbSetSideBoundaries(db_, SfSideBoundariesCreate());
    pSfSideBoundaryInsert(pSfSideBoundariesGetLeft(pSfDbGetSideBoundaries(db_)), 7.0);
  }
  vSfConvSideBoundsFromParams(db_, Nrm());
  EXPECT_EQ(Numbers(), std::vector<int>{100});
  const SfSideBoundaries* sb = pSfDbGetSideBoundaries(db_);
  EXPECT_EQ(sb ? iSfSideBoundaryCount(pSfSideBoundariesGetLeft(sb)) : -1, c.expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, SfConvSideBoundsTest,
                         testing::Values(SideCase{1, false, 4}, SideCase{1, true, 1}, SideCase{0, false, -1},
                                         SideCase{0, true, 1}));

TEST(SfSideBoundsFromParamsTest, EntriesFollowTheParametersOfEachSide) {
  SfNrmParams* nrm = SfNrmParamsCreate();
  vSfNrmParamsAddValue(nrm, 9001, 0.0, 1.0, 0);    // both sides: code 1.99 from the start
  vSfNrmParamsAddValue(nrm, 9002, 100.0, 1.0, 1);  // left only: code -9999 from 100
  SfSideBoundaries* sb = SfSideBoundariesCreate();
  vSfXsBuildSideBoundsFromParams(sb, nrm, nullptr, nullptr);
  struct Entry {
    double chainage;
    int code;
    double distance;
    bool operator==(const Entry&) const = default;
  };
  auto entries = [](const SfSideBoundaryList* list) {
    std::vector<Entry> out;
    for (SfSideBoundary* e = pSfSideBoundaryFirst(list); e; e = pSfSideBoundaryNext(e))
      out.push_back({e->chainage, e->code, e->distance});
    return out;
  };
  const int code199 = iSfCodeMake(1, 99, 0);
  EXPECT_EQ(entries(pSfSideBoundariesGetLeft(sb)),
            (std::vector<Entry>{{0.0, -code199, 0.0}, {99.999, -code199, 0.0}, {100.0, -9999, 0.0},
                                {999999.999, -9999, 0.0}}));
  EXPECT_EQ(entries(pSfSideBoundariesGetRight(sb)),
            (std::vector<Entry>{{0.0, code199, 0.0}, {999999.999, code199, 0.0}}));
  vSfSideBoundariesDelete(&sb);
  vSfNrmParamsFree(&nrm);
}

// Through the reader: a version-8 file loses 9001 and 9002 of its road parameters, a version-9 file
// keeps them.
TEST_F(SfConvOldTest, ReaderRunsTheParameterConversionBelowVersionNine) {
  for (const char* version : {"8", "9"}) {
    Load(version, {{"NRMPARAMS", {"CODE 9001", " 0.0000 0 1.0000", "CODE 100", " 0.0000 0 2.0000"}}});
    const bool kept = pSfNrmParamsFind(pSfDbGetNrmParams(db_), 9001) != nullptr;
    EXPECT_EQ(kept, std::string(version) == "9") << version;
  }
}

// Road files written by hand in the layouts of data versions 0, 2, 3 and 8, each in CALCMODE 1 with
// road parameter 9001 = 1 and no side boundaries: the first save brings the file up to date, and from
// there a load and a save give the same bytes. The side boundaries built from the parameter carry the
// code 1.99 of today's form (the upgrade of old codes leaves them alone).
TEST_F(SfConvOldTest, OldFilesSaveTheSameAfterTheirFirstSave) {
  // Files of data version 2 and below hold the centre line alone (id 0, no fields); later ones name
  // their columns, and the code fields hold old codes a.bcc.
  const std::string oldLines =
      "[L_]\r\n_EXTENT 1000 2000 1100 2005\r\n"
      "[+L_]\r\n:L 0\r\n/XY\r\n1000 2000\r\n1100 2000\r\n";
  const std::string newLines =
      "[L_]\r\n_EXTENT 1000 2000 1100 2005\r\n_FIELDNAMES CHAIN;NAME;CL;PCODE;\r\n"
      "[+L_]\r\n:L 1\r\n_FIELDVALUES ;Senter;1;;\r\n/XY\r\n1000 2000\r\n1100 2000\r\n"
      ":L 2\r\n_FIELDVALUES 10.0000;Kant;;2.125;\r\n/XY\r\n1000 2005\r\n1100 2005\r\n";
  for (const char* version : {"0", "2", "3", "8"}) {
    SCOPED_TRACE(version);
    const bool old = version[0] <= '2';
    const std::string& lines = old ? oldLines : newLines;
    const size_t body = lines.find("[+L_]");
    // Below data version 4 the road parameters have their old numbers: 15 is 9001, 11 is 110.
    const bool oldNumbers = version[0] < '4';
    const std::string params = oldNumbers ? "CODE 15\r\n 0.0000 0 1.0000\r\nCODE 11\r\n 0.0000 0 2.0000\r\n"
                                          : "CODE 9001\r\n 0.0000 0 1.0000\r\nCODE 110\r\n 0.0000 0 2.0000\r\n";
    const std::string text = std::string("[VNTFILE_ASCII]\r\n_VERSION 2\r\n_FILETYPE sfi\r\nDATAVERSION ") + version +
                             "\r\n_EXTENT 1000 2000 1100 2005\r\nMARKET NO\r\n" + lines.substr(0, body) +
                             "[O_MASSCALC]\r\n[O_NRMPARAMS]\r\n" + lines.substr(body) +
                             "[+O_MASSCALC]\r\nCALCMODE 1\r\n"
                             "[+O_NRMPARAMS]\r\n" + params +
                             "[END]\r\n";
    vnt_test::WriteFile(Path("old.sfi"), text);

    std::vector<std::string> saved;
    std::string from = Path("old.sfi");
    for (int round = 0; round < 3; ++round) {
      SfDb* db = SfDbCreate();
      ASSERT_EQ(boSfFileLoad(db, from.c_str()), 1) << round;
      from = Path(("save" + std::to_string(round) + ".sfi").c_str());
      saved.push_back(Saved(db, ("save" + std::to_string(round) + ".sfi").c_str()));
      DeleteDb(db);
    }
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(saved[2], saved[1]);

    const std::string& first = saved[0];
    EXPECT_NE(first.find("\r\nDATAVERSION 13\r\n"), std::string::npos);
    // Side boundaries from 9001 = 1 on both sides; the parameter itself is gone, 110 stays.
    EXPECT_NE(first.find("\r\n 0.000 -19900 0.000 -99999\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\r\n 0.000 19900 0.000 -99999\r\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("190900"), std::string::npos) << first;
    EXPECT_EQ(first.find("CODE 9001"), std::string::npos);
    EXPECT_NE(first.find("CODE 110\r\n"), std::string::npos);
    // The code fields of the lines are declared (the upgrade sets them); a code from the file is
    // upgraded once: 2.125 is 2.01.25.
    EXPECT_NE(first.find("PCODE"), std::string::npos) << first;
    if (!old) {
      EXPECT_NE(first.find(";2.0125;"), std::string::npos) << first;
    }
  }
}

// A centre line from (1000, 2000) to (1100, 2000), chainage 0 at its start.
void AddCentreLine(SfDb* db) {
  SfAlignLineSet* set = SfAlignCreate();
  GrLine* l = SfAlignCreateLineWithId(set, 1, 0);
  LiLineAddP(l, nullptr, GeoPoint3d{1000.0, 2000.0, 0.0});
  LiLineAddP(l, nullptr, GeoPoint3d{1100.0, 2000.0, 0.0});
  vSfAlignLineSetCentre(set->lines, l, 1);
  vSfDbSetAlignLines(db, set);
}

// Sections without placement but with a clip distance on either side go onto the centre line at their
// chainage with the section parameters' widths; sections without clip distance, or placed already,
// stay as they are.
TEST_F(SfConvOldTest, UnplacedSectionsWithClipDistancesGoOntoTheCentreLine) {
  struct Case {
    const char* what;
    float lClip, rClip;  // 0: not set
    GeoPoint2d centre;   // as stored
    bool placed;
  };
  const std::vector<Case> cases = {
      {"left clip", 15.0f, 0.0f, {0.0, 0.0}, true},
      {"right clip", 0.0f, 15.0f, {0.0, 0.0}, true},
      {"no clip", 0.0f, 0.0f, {0.0, 0.0}, false},
      {"clip below the tolerance", 0.0005f, 0.0f, {0.0, 0.0}, false},
      {"placed before", 15.0f, 15.0f, {1040.0, 1990.0}, false},
  };
  vSfDbSetCrossSections(db_, SfSectsCreate());
  SfSectionSet* set = pSfDbGetCrossSections(db_);
  for (const Case& c : cases) {
    SfSection* s = pSfSectsAddSection(set, nullptr, 50.0);
    if (c.lClip != 0.0f) vSfSectSetClipDist(s, 1, 1, c.lClip);
    if (c.rClip != 0.0f) vSfSectSetClipDist(s, 2, 1, c.rClip);
    s->centre = c.centre;
    s->leftWidth = s->rightWidth = 5.0f;
    s->direction = 1.0;
    vSfSectUpdatePlanEnds(s);
    if (c.centre.x == 0.0) s->leftEnd = s->rightEnd = {0.0, 0.0};  // no placement at all
  }
  vSfConvSectPlanGeometry(set, nullptr, pSfDbGetSectParams(db_));  // no centre line: nothing
  EXPECT_EQ(pSfSectsGetFirst(set)->centre.x, 0.0);

  AddCentreLine(db_);
  vSfConvSectPlanGeometry(set, pSfDbGetCentreLine(db_), pSfDbGetSectParams(db_));
  const SfSection* s = pSfSectsGetFirst(set);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.placed) {
      EXPECT_NEAR(s->centre.x, 1050.0, 1e-9);
      EXPECT_NEAR(s->centre.y, 2000.0, 1e-9);
      EXPECT_FLOAT_EQ(s->leftWidth, 20.0f);  // DISTLEFT of the section parameters
      EXPECT_NEAR(s->leftEnd.y, 2020.0, 1e-6);  // left of a line running east
    } else {
      EXPECT_EQ(s->centre.x, c.centre.x);
      EXPECT_FLOAT_EQ(s->leftWidth, 5.0f);
    }
    s = pSfSectGetNext(s);
  }
}

// Through the reader: the same file places its section at data version 3 and leaves it at 4.
TEST_F(SfConvOldTest, ReaderPlacesSectionsBelowVersionFour) {
  SfDb* src = SfDbCreate();
  AddCentreLine(src);
  vSfDbSetCrossSections(src, SfSectsCreate());
  SfSection* s = pSfSectsAddSection(pSfDbGetCrossSections(src), nullptr, 30.0);
  vSfSectSetClipDist(s, 1, 1, 12.0f);
  std::string text = Saved(src, "v13.sfi");
  DeleteDb(src);
  const size_t at = text.find("DATAVERSION 13");
  ASSERT_NE(at, std::string::npos);
  for (const char* version : {"3", "4"}) {
    std::string old = text;
    old.replace(at, 14, std::string("DATAVERSION ") + version);
    vnt_test::WriteFile(Path("old.sfi"), old);
    ASSERT_EQ(boSfFileLoad(db_, Path("old.sfi").c_str()), 1);
    const SfSection* b = pSfSectsGetFirst(pSfDbGetCrossSections(db_));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->centre.x, std::string(version) == "3" ? 1030.0 : 0.0) << version;
  }
}

// Through the reader: a file of data version 2 whose locked cross section holds a mass entry gets the
// entry recomputed with its geometry; the section stays locked and the database is marked changed.
TEST_F(SfConvOldTest, ReaderRecomputesTheMassEntriesOfLockedSectionsBelowVersionThree) {
  std::string text;
  {
    vnt_test::CalcSection cs;
    cs.AddTheo(20, {{-10, 10}, {10, 10}});
    cs.AddTheo(21, {{-5, 8}, {5, 8}});
    SfMassTypeList* types = SfMassTypeListCreate(0);
    SfMassType* m = pSfMassTypeListAdd(types, 1);
    pSfMassTypeLayerListAdd(&m->toLayers)->id = cs.TheoId(20);
    pSfMassTypeLayerListAdd(&m->fromLayers)->id = cs.TheoId(21);
    vSfDbSetCsectMassTypes(cs.db, types);
    pSfSectAddMass(cs.section, nullptr, 1)->value1 = 99.0;
    pSfSectAddMass(cs.section, nullptr, 2)->value1 = 5.0;  // no mass type of this id: left as it is
    vSfSectSetFlag(cs.section, kSfSectLocked, 1);
    text = Saved(cs.db, "v13.sfi");
  }
  const size_t at = text.find("DATAVERSION 13");
  ASSERT_NE(at, std::string::npos);
  for (const char* version : {"2", "3"}) {
    SCOPED_TRACE(version);
    std::string old = text;
    old.replace(at, 14, std::string("DATAVERSION ") + version);
    vnt_test::WriteFile(Path("old.sfi"), old);
    SfDb* db = SfDbCreate();
    ASSERT_EQ(boSfFileLoad(db, Path("old.sfi").c_str()), 1);
    const SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(boSfSectHasFlag(s, kSfSectLocked));
    const SfSectionMass* e = pSfSectFindMass(s, 1);
    ASSERT_NE(e, nullptr);
    const bool converted = version[0] == '2';
    EXPECT_NEAR(e->value1, converted ? 20.0 : 99.0, 1e-6);
    EXPECT_EQ(e->exactLine != nullptr, converted);
    if (converted) {
      EXPECT_NEAR(dYgPolygonRegionArea(e->exactLine, kGrFillEvenOdd), 20.0, 1e-6);
    }
    ASSERT_NE(pSfSectFindMass(s, 2), nullptr);
    EXPECT_EQ(pSfSectFindMass(s, 2)->value1, 5.0);
    if (converted) {
      EXPECT_TRUE(boSfDbIsChanged(db));
    }
    DeleteDb(db);
  }
}

}  // namespace
