// The model and calculation sections: a fixture that sets every key round-trips and saves to the same
// bytes again; multi-line and blank-holding texts; a MASSCALC section of one key; the elevation
// differences in their two layouts; the older section parameters; the superstructure-mode fix-up.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "design/roadparams.h"
#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaindata.h"
#include "roaddb/diffalt.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsection.h"
#include "support/tempdir.h"
#include "vx2gr.h"

extern const SfFileSection kSfSectDiffAltitudes;

namespace {

// Deletes a database with its design data (freed here in case the design type has no part hooks).
void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}


using vnt_test::ReadFile;

struct Section {
  const char* name;                // section name
  std::vector<std::string> lines;  // its body
};

// Writes an sfi document by hand; a null version leaves the DATAVERSION key out.
void WriteSfi(const std::string& path, const char* version, const std::vector<Section>& sections) {
  AfDoc* doc = AfDocCreate(path.c_str());
  vAfDocSetType(doc, "sfi");
  if (version) vAfKeySet(doc, nullptr, "DATAVERSION", version);
  std::vector<AfSect*> sects;
  for (const Section& s : sections) sects.push_back(pAfSectAdd(doc, s.name, kAfKindText));
  boAfDocWriteHeader(doc);
  for (size_t i = 0; i < sections.size(); ++i)
    for (const std::string& l : sections[i].lines) boAfSectWriteLine(doc, sects[i], l.c_str());
  vAfDocClose(doc);
}

// The items of a DIFFALTITUDES table as (from, to, value) triples.
std::vector<std::vector<double>> Items(const SfVerLine* v) {
  std::vector<std::vector<double>> out;
  if (!v || !v->diffAlt) return out;
  for (auto* i = static_cast<const SfDiffAltItem*>(v->diffAlt->items.first); i;
       i = static_cast<const SfDiffAltItem*>(pSLinkGetNext(i)))
    out.push_back({i->from, i->to, i->value});
  return out;
}

SfVerLine* VerLineOf(SfDb* db, int id) {
  SfAlignLineSet* set = pSfDbGetAlignLines(db);
  GrLine* line = set ? pSfAlignFindLineById(set, id) : nullptr;
  return line ? pSfAlignLineGetVerLine(line) : nullptr;
}

class SfSectModelTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override {
    vSfFileSetSections({});
    DeleteDb(db_);
  }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  // Every key of the administrative, hyperlink, section-parameter, triangulation and mass-calculation
  // sections set away from its default.
  void FillEverything(SfDb* db) {
    SfAdmData* adm = SfAdmDataCreate();
    vSfAdmDataSetProjectInfo(adm, "E6 Road works");
    vSfAdmDataSetProjectDescr(adm, "First line\r\nSecond line");
    vSfAdmDataSetEmployer(adm, "Vegvesen");
    vSfDbSetAdmData(db, adm);
    SfHyperlinksData* links = SfHyperlinksDataCreate();
    vSfHyperlinksDataSetText(links, "Site:\"http://x.no/a b\" Doc:plan.pdf Empty:");
    vSfDbSetHyperlinksData(db, links);

    SfSectParams* p = SfSectParamsCreate();
    p->interval = 12.5;
    p->tightenAngle = 0.12345678;
    p->maxCircleDevXY = 0.25;
    p->maxCircleDevZ = 0.05;
    p->distLeft = 31.5;
    p->distRight = 32.5;
    p->all = 0;
    p->chainStart = 100.125;
    p->chainEnd = 2500.5;
    p->flags = 0x2003;
    vSfSectParamsSetAppLayer(p, "Road layer 2");
    vSfDbSetSectParams(db, p);
    SfSectTriangParams* t = SfSectTriangParamsCreate();
    t->chainDepth = 0.75;
    t->maxEdgeLen = 6.5;
    t->minPointDist = 0.001234;
    t->method = 2;
    t->sideOffsetCl = 0.5;
    t->heightOffsetCl = 3.25;
    vSfDbSetSectTriangParams(db, t);

    vSfDbSetBuildMode(db, 1);
    vSfDbSetCalcMode(db, 0);
    vSfDbSetRedundantPointTol(db, 0.005);
    vSfDbSetTunnelMode(db, 1);
    vSfDbSetCalcStandard(db, 2);
    vSfDbSetCalcTheo(db, 3);
    vSfDbSetCalcPhys(db, 4);
    vSfDbSetRoadType(db, 5);
    vSfDbSetWorkArea(db, 1);
    const SfDbRange range{150.0, 900.25};
    vSfDbSetWorkAreaRange(db, &range);
    SfChainData* cd = SfChainDataCreate();
    cd->exact3dMode = 1;
    cd->corridorWidth = 25.5;
    cd->maxClDeviation = 0.125;
    cd->expandStartEnd[0] = 10.0;
    cd->expandStartEnd[1] = 20.0;
    SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 3, 3);
    vSfChainDataLineSetFlag(line, 1);
    for (int i = 0; i < 2; ++i) {
      SfChainDataRecord* rec = pSfChainDataLineAddRecord(line);
      rec->chain = 100.5 + i;
      rec->x = 6543210.125;
      rec->y = 1234567.25;
      rec->z = 101.5;
      sStrCopy(rec->mark, i ? "#off" : "Mark A", kSfChainDataMarkSize);
      rec->value = 2.5;
      for (int k = 0; k < 6; ++k) rec->offs[k] = 0.25f * static_cast<float>(k);
      vSfChainDataRecordSetValue(line, rec, 0, "first value");
      vSfChainDataRecordSetValue(line, rec, 2, "last");
    }
    pSfChainDataAddLine(cd, nullptr, 4, 0);  // a line without records is not written
    vSfDbSetChainData(db, cd);
    SfDesign* design = SfDesignCreate();
    vSfDesignSetSuperstructMode(design, 2);
    vSfDbSetDesign(db, design);
  }

  vnt_test::TempDir dir_{"sfmodel"};
  SfDb* db_ = nullptr;
};

TEST_F(SfSectModelTest, EveryKeyRoundTripsAndSavesToTheSameBytes) {
  FillEverything(db_);
  const std::string first = Path("first.sfi"), second = Path("second.sfi");
  ASSERT_EQ(boSfFileSave(db_, first.c_str()), 1);
  const std::string text = ReadFile(first);
  // The description stays on its key line; the blank-holding application layer is quoted.
  EXPECT_NE(text.find("\r\nPROJECTDESCR \"First line\\nSecond line\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nPROJECTINFO \"E6 Road works\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nAPPLAYER \"Road layer 2\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Site:\"http://x.no/a b\"\r\n Doc:plan.pdf\r\n[+O_"), std::string::npos);

  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, first.c_str()), 1);
  const SfAdmData* adm = pSfDbGetAdmData(back);
  ASSERT_NE(adm, nullptr);
  EXPECT_STREQ(sSfAdmDataGetProjectInfo(adm), "E6 Road works");
  EXPECT_STREQ(sSfAdmDataGetProjectDescr(adm), "First line\r\nSecond line");
  EXPECT_STREQ(sSfAdmDataGetEmployer(adm), "Vegvesen");
  EXPECT_STREQ(sSfHyperlinksDataGetText(pSfDbGetHyperlinksData(back)), "Site:\"http://x.no/a b\" Doc:plan.pdf");
  const SfSectParams* p = pSfDbGetSectParams(back);
  EXPECT_DOUBLE_EQ(p->interval, 12.5);
  EXPECT_DOUBLE_EQ(p->tightenAngle, 0.12345678);
  EXPECT_DOUBLE_EQ(p->maxCircleDevXY, 0.25);
  EXPECT_DOUBLE_EQ(p->maxCircleDevZ, 0.05);
  EXPECT_DOUBLE_EQ(p->distLeft, 31.5);
  EXPECT_DOUBLE_EQ(p->distRight, 32.5);
  EXPECT_EQ(p->all, 0);
  EXPECT_DOUBLE_EQ(p->chainStart, 100.125);
  EXPECT_DOUBLE_EQ(p->chainEnd, 2500.5);
  EXPECT_EQ(p->flags, 0x2003);
  EXPECT_STREQ(sSfSectParamsGetAppLayer(p), "Road layer 2");
  const SfSectTriangParams* t = pSfDbGetSectTriangParams(back);
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->chainDepth, 0.75);
  EXPECT_DOUBLE_EQ(t->maxEdgeLen, 6.5);
  EXPECT_DOUBLE_EQ(t->minPointDist, 0.001234);
  EXPECT_EQ(t->method, 2);
  EXPECT_DOUBLE_EQ(t->sideOffsetCl, 0.5);
  EXPECT_DOUBLE_EQ(t->heightOffsetCl, 3.25);
  EXPECT_EQ(iSfDbGetBuildMode(back), 1);
  EXPECT_EQ(iSfDbGetCalcMode(back), 0);
  EXPECT_DOUBLE_EQ(dSfDbGetRedundantPointTol(back), 0.005);
  EXPECT_EQ(iSfDbGetTunnelMode(back), 1);
  EXPECT_EQ(iSfDbGetCalcStandard(back), 2);
  EXPECT_EQ(iSfDbGetCalcTheo(back), 3);
  EXPECT_EQ(iSfDbGetCalcPhys(back), 4);
  EXPECT_EQ(iSfDbGetRoadType(back), 5);
  EXPECT_EQ(iSfDbGetWorkArea(back), 1);
  SfDbRange range{};
  pSfDbGetWorkAreaRange(&range, back);
  EXPECT_DOUBLE_EQ(range.start, 150.0);
  EXPECT_DOUBLE_EQ(range.end, 900.25);
  EXPECT_EQ(iSfDesignGetSuperstructMode(pSfDbGetDesign(back)), 2);
  // A record with three fields whose middle one is empty: written with "" in the middle, read back
  // with fields 0 and 2.
  EXPECT_NE(text.find("\r\nFIELDS \"first value\" \"\" last\r\n"), std::string::npos);
  // The line without records was not written, so the chain data differ by that line alone.
  EXPECT_FALSE(boSfChainDataEqual(pSfDbGetChainData(back), pSfDbGetChainData(db_)));
  const SfChainData* cd = pSfDbGetChainData(back);
  EXPECT_EQ(cd->exact3dMode, 1);
  EXPECT_DOUBLE_EQ(cd->corridorWidth, 25.5);
  EXPECT_DOUBLE_EQ(cd->maxClDeviation, 0.125);
  EXPECT_DOUBLE_EQ(cd->expandStartEnd[1], 20.0);
  const SfChainDataLine* line = pSfChainDataFirstLine(cd);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pSfChainDataNextLine(line), nullptr);
  EXPECT_EQ(line->typeId, 3);
  EXPECT_EQ(line->fieldCount, 3);
  EXPECT_EQ(line->flag, 1);
  const SfChainDataRecord* rec = pSfChainDataRecordNext(pSfChainDataLineFirstRecord(line));
  ASSERT_NE(rec, nullptr);
  EXPECT_DOUBLE_EQ(rec->chain, 101.5);
  EXPECT_DOUBLE_EQ(rec->x, 6543210.125);
  EXPECT_STREQ(rec->mark, "#off");
  EXPECT_FLOAT_EQ(rec->offs[5], 1.25f);
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, rec, 0), "first value");
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, rec, 1), "");
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, rec, 2), "last");

  ASSERT_EQ(boSfFileSave(back, second.c_str()), 1);
  EXPECT_EQ(ReadFile(second), text);
  DeleteDb(back);
}

TEST_F(SfSectModelTest, LineBreaksAndQuoteMarksCannotBreakLines) {
  SfAdmData* adm = SfAdmDataCreate();
  vSfAdmDataSetProjectInfo(adm, "x\r\n[END]\r\nCALCMODE 5");
  vSfAdmDataSetProjectDescr(adm, "\"a\" b\n[+O_MASSCALC]\nCALCMODE 5");
  vSfAdmDataSetEmployer(adm, "\"Quoted\" name");
  vSfDbSetAdmData(db_, adm);
  const std::string path = Path("inject.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("\n[END]"), text.rfind("\n[END]"));  // one end line
  EXPECT_EQ(text.find("\nCALCMODE 5"), std::string::npos);
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, path.c_str()), 1);
  EXPECT_EQ(iSfDbGetCalcMode(back), 1);
  // The information reads back as its token (the break as backslash-n); the description with CR LF.
  EXPECT_STREQ(sSfAdmDataGetProjectInfo(pSfDbGetAdmData(back)), "x\\n[END]\\nCALCMODE 5");
  EXPECT_STREQ(sSfAdmDataGetProjectDescr(pSfDbGetAdmData(back)), "a b\r\n[+O_MASSCALC]\r\nCALCMODE 5");
  // Texts with quote marks of their own (the description even beginning with one) come back whole
  // without them.
  EXPECT_STREQ(sSfAdmDataGetEmployer(pSfDbGetAdmData(back)), "Quoted name");
  DeleteDb(back);
}

TEST_F(SfSectModelTest, MassCalcWithOneKeyGivesTheDefaultsElsewhere) {
  const std::string path = Path("masscalc.sfi");
  WriteSfi(path, "13", {{"MASSCALC", {"CALCMODE 0", "UNKNOWN 4"}}});
  vSfDbSetBuildMode(db_, 3);
  vSfDbSetRedundantPointTol(db_, 0.5);
  vSfDbSetCalcTheo(db_, 3);
  vSfDbSetWorkArea(db_, 1);
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  EXPECT_EQ(iSfDbGetCalcMode(db_), 0);
  EXPECT_EQ(iSfDbGetBuildMode(db_), 0);
  EXPECT_DOUBLE_EQ(dSfDbGetRedundantPointTol(db_), 0.001);
  EXPECT_EQ(iSfDbGetTunnelMode(db_), 0);
  EXPECT_EQ(iSfDbGetCalcStandard(db_), 0);
  EXPECT_EQ(iSfDbGetCalcTheo(db_), 1);
  EXPECT_EQ(iSfDbGetCalcPhys(db_), 2);
  EXPECT_EQ(iSfDbGetRoadType(db_), 0);
  EXPECT_EQ(iSfDbGetWorkArea(db_), 0);
  SfDbRange range{};
  pSfDbGetWorkAreaRange(&range, db_);
  EXPECT_DOUBLE_EQ(range.start, -99999.0);
  EXPECT_DOUBLE_EQ(range.end, -99999.0);
  // SUPERSTRUCTUREMODE defaults to 1; with no special gradings or excavation slopes it becomes 0.
  EXPECT_EQ(iSfDesignGetSuperstructMode(pSfDbGetDesign(db_)), 0);

  WriteSfi(path, "13", {{"MASSCALC", {"SUPERSTRUCTUREMODE 2"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  EXPECT_EQ(iSfDesignGetSuperstructMode(pSfDbGetDesign(db_)), 2);
}

TEST_F(SfSectModelTest, OlderSectionParametersStartWithoutPlanDeviation) {
  const std::string path = Path("params.sfi");
  for (const auto& [version, expected] : {std::pair{"8", 0.0}, std::pair{"9", 0.1}}) {
    WriteSfi(path, version, {{"SECTPARAMS", {"INTERVAL 5.0", "APPLAYER"}}, {"ADMDATA", {}}});
    ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
    const SfSectParams* p = pSfDbGetSectParams(db_);
    EXPECT_DOUBLE_EQ(p->interval, 5.0) << version;
    EXPECT_DOUBLE_EQ(p->maxCircleDevXY, expected) << version;
    EXPECT_STREQ(sSfSectParamsGetAppLayer(p), "") << version;
    // An ADMDATA section without lines still gives the part; an absent HYPERLINKSDATA none.
    EXPECT_NE(pSfDbGetAdmData(db_), nullptr);
    EXPECT_EQ(pSfDbGetHyperlinksData(db_), nullptr);
    EXPECT_EQ(pSfDbGetSectTriangParams(db_), nullptr);
  }
}

TEST_F(SfSectModelTest, ElevationDifferencesPerLine) {
  const std::string path = Path("diffalt.sfi");
  WriteSfi(path, "13",
           {{"DIFFALTITUDES",
             {" 9 9 9", ":DIFFALTITUDES 4", " 0.0000 100.0000 0.500", "", " 100.0000 250.5000 -0.250",
              ":DIFFALTITUDES 7", " 10.0 20.0 1.0", " 30.0 40.0 2.0", "OTHER", " 50 60 3"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  // Rows before the first header are ignored, an empty line inside a table is skipped, another key
  // ends the table.
  EXPECT_EQ(Items(VerLineOf(db_, 4)), (std::vector<std::vector<double>>{{0, 100, 0.5}, {100, 250.5, -0.25}}));
  EXPECT_EQ(Items(VerLineOf(db_, 7)), (std::vector<std::vector<double>>{{10, 20, 1}, {30, 40, 2}}));
  // Lines unknown to the set are made as 2D lines with that id.
  GrLine* line = pSfAlignFindLineById(pSfDbGetAlignLines(db_), 7);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(lLiLineGetID(line), 7);

  // Written back: one header per table with its rows, once the vertical alignments hold points.
  pSfVerLineAddPoint(VerLineOf(db_, 7), 0.0, 10.0, 0.0, 0.0);
  const std::string again = Path("again.sfi");
  ASSERT_EQ(boSfFileSave(db_, again.c_str()), 1);
  EXPECT_NE(ReadFile(again).find("[+O_DIFFALTITUDES]\r\n:DIFFALTITUDES 4\r\n 0.0000 100.0000 0.500\r\n"
                                 " 100.0000 250.5000 -0.250\r\n:DIFFALTITUDES 7\r\n 10.0000 20.0000 1.000\r\n"
                                 " 30.0000 40.0000 2.000\r\n[+O_"),
            std::string::npos)
      << ReadFile(again);
}

// Files of version 2 or less hold one table for the whole road, on the centre line, which the line
// section read before it has made.
const SfFileSection kCentreLine = {
    .name = "CENTRE",
    .read = [](SfFileReader& r) {
      vSfDbSetAlignLines(r.db, SfAlignCreateDefault());
      return true;
    },
};

TEST_F(SfSectModelTest, OldElevationDifferencesGoToTheCentreLine) {
  vSfFileSetSections({{&kCentreLine, 30}, {&kSfSectDiffAltitudes, 50}});
  const std::string path = Path("old.sfi");
  WriteSfi(path, "2", {{"CENTRE", {}}, {"DIFFALTITUDES", {" 0 10 1", "", " 10 20 2", "END", " 30 40 3"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  EXPECT_EQ(Items(pSfDbGetCentreVerLine(db_)), (std::vector<std::vector<double>>{{0, 10, 1}, {10, 20, 2}}));
}

TEST_F(SfSectModelTest, ChainDataLinesAndTheSectionLevel) {
  const std::string path = Path("chain.sfi");
  WriteSfi(path, "13",
           {{"CHAINDATA",
             {"OFFS 1 2 3 4 5 6", ":CHAINDATALINE 5 2 0", "", "CHAIN 10 1 2 3 \"a very long mark\" 4", "",
              "FIELDS \"\" x y z", "MAXCLDEVIATION 0.5", "CHAIN 11 1 2 3 \"m\" 4", ":CHAINDATALINE 6 1 0",
              "FIELDS a", "CHAIN 12 1 2 3 \"m\" 4"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  const SfChainData* cd = pSfDbGetChainData(db_);
  ASSERT_NE(cd, nullptr);
  EXPECT_DOUBLE_EQ(cd->maxClDeviation, 0.5);  // read at the section level after the line's records
  const SfChainDataLine* line = pSfChainDataFirstLine(cd);
  ASSERT_NE(line, nullptr);
  const SfChainDataRecord* rec = pSfChainDataLineFirstRecord(line);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(pSfChainDataRecordNext(rec), nullptr);  // the last CHAIN line belongs to no line
  EXPECT_STREQ(rec->mark, "a very long");            // cut to 11 characters
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, rec, 0), "");
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, rec, 1), "x");  // the empty token counted
  // FIELDS before the first record goes back to the section level: the CHAIN after it has no line.
  const SfChainDataLine* second = pSfChainDataNextLine(line);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pSfChainDataLineFirstRecord(second), nullptr);

  // A line with more fields than any chain-data type, or fewer than none, is passed over with its
  // records.
  WriteSfi(path, "13",
           {{"CHAINDATA", {":CHAINDATALINE 5 2147483647 0", "CHAIN 10 1 2 3 \"m\" 4", "FIELDS a",
                           ":CHAINDATALINE 6 -1 0", "CHAIN 10 1 2 3 \"m\" 4", ":CHAINDATALINE 7 15 0",
                           "CHAIN 10 1 2 3 \"m\" 4"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  line = pSfChainDataFirstLine(pSfDbGetChainData(db_));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->typeId, 7);
  EXPECT_NE(pSfChainDataLineFirstRecord(line), nullptr);
  EXPECT_EQ(pSfChainDataNextLine(line), nullptr);

  // An empty section still gives the chain data.
  WriteSfi(path, "13", {{"CHAINDATA", {}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  EXPECT_NE(pSfDbGetChainData(db_), nullptr);
}

}  // namespace
