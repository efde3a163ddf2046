// The design-table sections: a fixture that sets every key round-trips and saves to the same bytes;
// the surface-generation rows and older keys; the side-row sections; the plain design tables; the
// superstructure mode after loading.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/closedditch.h"
#include "design/design.h"
#include "design/landscaping.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "roaddb/layerid.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsectdesign.h"
#include "support/tempdir.h"

namespace {

using vnt_test::ReadFile;

// Sends the design tables through real files in both directions. A test either fills db_ by hand,
// saves it and compares section bodies byte for byte, or passes hand-written rows to Load and
// looks at the tables the reader built in back_, at times saving those again. The loads of one
// test share back_, so the tests fetch the design and its tables anew after each Load. The
// conversion of superstructure slopes is also called directly, without a file. DeleteDb takes the
// design out of the database and deletes it before the database itself.
void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

struct Section {
  const char* name;                // section name
  std::vector<std::string> lines;  // its body
};

void WriteSfi(const std::string& path, const char* version, const std::vector<Section>& sections) {
  AfDoc* doc = AfDocCreate(path.c_str());
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "DATAVERSION", version);
  std::vector<AfSect*> sects;
  for (const Section& s : sections) sects.push_back(pAfSectAdd(doc, s.name, kAfKindText));
  boAfDocWriteHeader(doc);
  // The bodies are written in the order in which the sections were added, so sects[i] takes the
  // lines of sections[i].
  for (size_t i = 0; i < sections.size(); ++i)
    for (const std::string& l : sections[i].lines) boAfSectWriteLine(doc, sects[i], l.c_str());
  vAfDocClose(doc);
}

// The body of a section in a saved file: the lines between its header and the next section.
std::string Body(const std::string& text, const std::string& name) {
  const std::string head = "[+O_" + name + "]\r\n";
  size_t at = text.find(head);
  // The marker tells a section that was not written from one whose body is merely different.
  if (at == std::string::npos) return "<absent>";
  at += head.size();
  // The search finds the CRLF that ends the last body line, and the + 2 keeps that CRLF in the
  // result. For the last section find gives npos; the unsigned length then wraps to a huge number,
  // and substr cuts it at the end of the text.
  return text.substr(at, text.find("\r\n[", at) + 2 - at);
}

// In the files a layer is its number times 10 plus its kind: Layer(2, 3) is written 32, Layer(1,
// 41) is written 411.
SfLayerId Layer(int kind, int number) { return lSfLayerIdMake(kind, number); }

class SfSectDesignTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override {
    // db_ is made for each test, but back_ exists only where a test loaded something, hence the
    // check.
    DeleteDb(db_);
    if (back_) DeleteDb(back_);
  }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  // Loads a hand-written file into back_ (made on first use).
  SfDesign* Load(const char* version, const std::vector<Section>& sections) {
    const std::string path = Path("in.sfi");
    WriteSfi(path, version, sections);
    // A later Load in the same test reads into the same database, so its sections must replace
    // what the earlier file left there.
    if (!back_) back_ = SfDbCreate();
    // ASSERT_EQ needs a function that returns void, so a failed load is recorded here and the
    // caller still gets whatever design there is.
    EXPECT_EQ(boSfFileLoad(back_, path.c_str()), 1);
    return pSfDbGetDesign(back_);
  }
  // Saves back_ and gives the body of one section.
  std::string SavedBody(const char* name) {
    // Needs an earlier Load, since it saves back_ and not db_. The name differs from Load's
    // in.sfi, so the input file stays as it was.
    const std::string path = Path("out.sfi");
    EXPECT_EQ(boSfFileSave(back_, path.c_str()), 1);
    return Body(ReadFile(path), name);
  }

  vnt_test::TempDir dir_{"sfdesign"};
  SfDb* db_ = nullptr;
  SfDb* back_ = nullptr;
};

// Every key of every design-table section set away from its default.
void FillEverything(SfDb* db) {
  SfDesign* d = SfDesignCreate();
  vSfDbSetDesign(db, d);
  // The file holds this number in decimal: 0x12345 is written as 74565.
  vSfDesignSetBuildSettings(d, 0x12345);
  // Mode 1 comes back from the file because the excavation slopes and special gradings filled
  // below have entries; without either, loading sets it to 0.
  vSfDesignSetSuperstructMode(d, 1);

  SfSurfGenList* sg = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenInsertGroup(sg, Layer(1, 2));
  g->refSurf = 10100;
  g->refHeight = 12.5f;
  vSfSurfGroupSetClipLayer(g, Layer(2, 3), kSfSideLeft);
  vSfSurfGroupSetClipLayer(g, Layer(4, 5), kSfSideRight);
  vSfSurfGroupSetTrim(g, kSfSideLeft, 1);
  vSfSurfGroupSetTrim(g, kSfSideRight, 2);
  // The order is type, layer or line, point code, x offset and y offset, each with a key of its
  // own in the file.
  g->start = {1, 3.0f, 10200.0f, 0.25f, -0.5f};
  g->refHeights = SfSurfRefHeightsCreate();
  pSfSurfRefHeightsInsert(g->refHeights, 0.0)->height = 100.5f;
  // An undefined height is still written, as -99999.0000, so the entry itself is not lost.
  pSfSurfRefHeightsInsert(g->refHeights, 250.0)->height = kSfUndefinedD;
  g->surfBounds = SfSurfBorderLinesCreate();
  // The from value and the free code are left as the add call made them. The expected row shows 0
  // and the line's own code, -10100, in their places.
  SfSurfBorderLine* bound = pSfSurfBorderLineAdd(g->surfBounds, -10100);
  bound->to = 90.0;
  bound->method = 2;
  bound->alignId = 7;
  SfSurface* s = pSfSurfGroupAddSurface(g, -10100);
  s->method = 1;
  vSfSurfaceSetDescr(s, "Left lane");
  pSfSurfaceAddPoint(s, 0.0, 3.5, -0.025);
  // Two points share chainage 100. The one added later is saved ahead of this one, so the row with
  // 4 comes before the row with 3.75, and the pointer is kept to mark this point as the jump after
  // both are in.
  SfSurfPoint* jump = pSfSurfaceAddPoint(s, 100.0, 3.75, kSfUndefinedD);
  pSfSurfaceAddPoint(s, 100.0, 4.0, -0.03)->jump = 0;
  jump->jump = 1;
  // The method is left alone here, and the saved key line then ends after the code; the other
  // surface has method 1 and shows it.
  s = pSfSurfGroupAddSurface(g, 10100);
  pSfSurfaceAddPoint(s, 0.0, 2.5, -0.04);
  SfSurfGroup* g2 = pSfSurfGenInsertGroup(sg, Layer(1, 6));  // a group with nothing but its start
  g2->start.type = 2;
  g2->start.layerOrLine = 4.0f;
  vSfDesignSetSurfGen(d, sg);

  SfRockBenches* rb = SfRockBenchesCreate();
  rb->minSlopeBuild = 0.75;
  // The assignment below overwrites the whole record, so it hands the record's own link back in;
  // without that the bench would lose its place in the list. The left side gets no bench, and the
  // file then has no key for that side.
  SfRockBench* bench = pSfRockBenchNewBefore(&rb->right, nullptr);
  *bench = {bench->link, 10.0, 20.0, 1.5, 0.5, 6.0, 10.0};
  vSfDesignSetRockBenches(d, rb);

  SfMinDitchDepths* md = SfMinDitchDepthsCreate();
  // No body is spelled out for this table in the round-trip test; it is covered there by the
  // comparison of the two saved files.
  SfMinDitchDepth* depth = pSfMinDitchDepthNewBefore(md, nullptr);
  *depth = {depth->link, 0.0, 500.0, 0.4, 0.6};
  vSfDesignSetMinDitchDepths(d, md);

  SfLandscapings* ls = SfLandscapingsCreate();
  SfLandscaping* e = pSfLandscapingAppend(ls, &ls->left);
  vSfLandscapingSet(e, 40.0, 2, 3, 1.5);
  vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), 50100.0, 2.0, 3.0);
  // An entry with neither a chainage nor a slope is kept as well, with -99999 written for both.
  vSfLandscapingSet(pSfLandscapingAppend(ls, &ls->left), kSfUndefinedD, 0, 1, kSfUndefinedD);
  vSfLandscapingSet(pSfLandscapingAppend(ls, &ls->right), 60.0, 1, 1, 0.5);
  vSfDesignSetLandscapings(d, ls);

  SfExcavSlopes* ex = SfExcavSlopesCreate();
  SfExcavSlope* slope = pSfExcavSlopeNewBefore(ex, nullptr);
  *slope = {slope->link, 0.0, 100.0, 10.0, 5.0, 1.5, 8.0, 4.0, 1.25};
  // A null position puts the new entry at the end, so the range from 100 to 200 follows the one
  // from 0 to 100. Just one of its six slopes is set, and the saved entry has a key line for that
  // one alone.
  slope = pSfExcavSlopeNewBefore(ex, nullptr);
  slope->from = 100.0;
  slope->to = 200.0;
  slope->stoneSideLeft = 9.0;
  vSfDesignSetExcavSlopes(d, ex);

  SfDeepRockBlasts* drb = SfDeepRockBlastsCreate();
  // The temporary vector lives until the call returns, so the setter must read the range and not
  // keep the pointer. The row has another order than the call: type 2 stands between 0.5 and 0.75.
  vSfDeepRockBlastSet(pSfDeepRockBlastNewBefore(drb, nullptr), std::vector<double>{5.0, 15.0}.data(), 1.25, 2.5,
                      0.5, 0.75, 2, 10100, 20200, -30300, 4);
  vSfDesignSetDeepRockBlasts(d, drb);

  SfSideBoundaries* sb = SfSideBoundariesCreate();
  // One entry leaves the alignment line undefined and the other the code, so -99999 has to survive
  // in both integer columns.
  vSfSideBoundarySet(pSfSideBoundaryInsert(&sb->left, 0.0), 0.0, -70100, 12.5, kSfUndefined);
  vSfSideBoundarySet(pSfSideBoundaryInsert(&sb->right, 10.0), 10.0, kSfUndefined, 14.0, 3);
  vSfDbSetSideBoundaries(db, sb);

  SfFillDitches* fd = SfFillDitchesCreate();
  vSfFillDitchSetRange(pSfFillDitchNewBefore(&fd->left, nullptr), std::vector<double>{1.0, 2.0}.data());
  vSfDesignSetFillDitches(d, fd);

  SfSurfBorderLines* bl = SfSurfBorderLinesCreate();
  // No alignment line is set, which the row shows as -99999, while the free code is the line's own
  // 10200.
  SfSurfBorderLine* line = pSfSurfBorderLineAdd(bl, 10200);
  line->to = 300.0;
  line->method = 5;
  vSfDbSetSurfBorderLines(db, bl);

  SfTopsoilRemovals* tr = SfTopsoilRemovalsCreate();
  // The cut code 1 is the third number of the row and the fill code 0 its seventh and last. The
  // two undefined slopes have no column.
  vSfTopsoilRemovalSet(pSfTopsoilRemovalNewBefore(tr, nullptr), std::vector<double>{0.0, 80.0}.data(), 1, 0,
                       kSfUndefinedD, kSfUndefinedD, 1, 0.3, 0.2);
  vSfDesignSetTopsoilRemovals(d, tr);

  SfUnsuitableSoils* us = SfUnsuitableSoilsCreate();
  vSfUnsuitableSoilSet(pSfUnsuitableSoilNewBefore(us, nullptr), std::vector<double>{3.0, 4.0}.data(), 2);
  vSfDesignSetUnsuitableSoils(d, us);

  SfSoilCutPlasters* sc = SfSoilCutPlastersCreate();
  vSfSoilCutPlasterSet(pSfSoilCutPlasterNewBefore(sc, nullptr), std::vector<double>{5.0, 6.0}.data(), 0.2,
                       kSfUndefinedD);
  vSfDesignSetSoilCutPlasters(d, sc);

  SfSpecialGradings* sgr = SfSpecialGradingsCreate();
  SfSpecialGradingChain* c = pSfSpecialGradingInsert(nullptr, sgr, 25.0);
  vSfSpecialGradingPtSet(pSfSpecialGradingChainAddPt(c, -10200), -10200, 0.5, 2, 0.04);
  vSfSpecialGradingPtSet(pSfSpecialGradingChainAddPt(c, 10200), 10200, 0.6, 1, -0.04);
  // This chain has neither a chainage nor points; its key line with -99999.000 is all that is
  // written, and it must still load as an entry.
  pSfSpecialGradingNewBefore(nullptr, sgr, nullptr)->chainage = kSfUndefinedD;
  vSfDesignSetSpecialGradings(d, sgr);

  SfClosedDitches* cd = SfClosedDitchesCreate();
  SfClosedDitch* ditch = pSfClosedDitchAdd(cd, Layer(1, 41));
  SfClosedDitchSect* cs = pSfClosedDitchInsertSect(ditch, 0.0);
  // The mode stands behind the chainage in the key line: 1 for this section, and 0 for the one at
  // 50, where it is not set.
  cs->elevMode = 1;
  SfClosedDitchPt* pt = pSfClosedDitchSectAppendPt(cs);
  pt->distance = -1.5;
  pt->elevation = -0.8;
  pSfClosedDitchInsertSect(ditch, 50.0);  // a section without points
  vSfDesignSetClosedDitches(d, cd);
}

TEST_F(SfSectDesignTest, EveryKeyRoundTripsAndSavesToTheSameBytes) {
  FillEverything(db_);
  const std::string first = Path("first.sfi"), second = Path("second.sfi");
  ASSERT_EQ(boSfFileSave(db_, first.c_str()), 1);
  const std::string text = ReadFile(first);
  // The second group shows which keys depend on their value: it has REFSURF 0 and its two start
  // keys, but no clip, trim or offset line and no STARTPCODE2.
  EXPECT_EQ(Body(text, "SURFGEN"),
            ":SURFACES 21\r\nREFSURF 10100\r\nREFHEIGHT 12.5000\r\nCLIPLAYERLEFT 32\r\nCLIPLAYERRIGHT 54\r\n"
            "TRIMLEFT 1\r\nTRIMRIGHT 2\r\nSTARTTYPE 1\r\nSTARTLAYERNOOREXTRALINE 3.0000\r\nSTARTPCODE2 10200.0000\r\n"
            "STARTXOFFSET 0.2500\r\nSTARTYOFFSET -0.5000\r\n:SURFACEREFHEIGHTS\r\n 0.0000 100.5000\r\n"
            " 250.0000 -99999.0000\r\n:GROUPSURFBOUND\r\n -10100 0.0000 90.0000 2 7 -10100\r\n:GROUPEND\r\n"
            ":SURFACE -10100 1\r\nDESCR \"Left lane\"\r\n 0 3.5 -0.025 0\r\n 100 4 -0.03 0\r\n"
            " 100 3.75 -99999 1\r\n:SURFACE 10100\r\n 0 2.5 -0.04 0\r\n"
            ":SURFACES 61\r\nREFSURF 0\r\nSTARTTYPE 2\r\nSTARTLAYERNOOREXTRALINE 4.0000\r\n");
  EXPECT_EQ(Body(text, "ROCKBENCHS"), "MINSLOPEBUILD 0.750\r\n:RIGHTSIDE\r\n 10.0000 20.0000 1.500 0.500 6.000 10.000\r\n");
  EXPECT_EQ(Body(text, "LANDSCAPINGS"),
            ":LEFTSIDE\r\n:LANDSCAPING 40.0000 2 3 1.500\r\n 50100.000 2.000 3.000\r\n"
            ":LANDSCAPING -99999.0000 0 1 -99999.000\r\n:RIGHTSIDE\r\n:LANDSCAPING 60.0000 1 1 0.500\r\n");
  EXPECT_EQ(Body(text, "STONEEXCAVATIONSLOPES"),
            "STONEEXCAVATIONSLOPE 0.0000 100.0000\r\nSTONESLOPESIDELEFT 10.000\r\nSTONESLOPESIDERIGHT 8.000\r\n"
            "STONESLOPEINTERMEDLEFT 5.000\r\nSTONESLOPEINTERMEDRIGHT 4.000\r\nEXCAVATIONSLOPELEFT 1.500\r\n"
            "EXCAVATIONSLOPERIGHT 1.250\r\nSTONEEXCAVATIONSLOPE 100.0000 200.0000\r\nSTONESLOPESIDELEFT 9.000\r\n");
  EXPECT_EQ(Body(text, "DEEPROCKBLASTS"), " 5.000 15.000 1.250 2.500 0.500 2 0.750 10100 20200 -30300 4\r\n");
  EXPECT_EQ(Body(text, "SIDEBOUNDARIES"),
            ":LEFTSIDE\r\n 0.000 -70100 12.500 -99999\r\n:RIGHTSIDE\r\n 10.000 -99999 14.000 3\r\n");
  EXPECT_EQ(Body(text, "FILLDITCHES"), ":LEFTSIDE\r\n 1.000 2.000\r\n");
  EXPECT_EQ(Body(text, "SURFACEBORDERLINES"), " 10200 0.0000 300.0000 5 -99999 10200\r\n");
  EXPECT_EQ(Body(text, "REMOVALTOPSOILS"), " 0.000 80.000 1 1 0.300 0.200 0\r\n");
  EXPECT_EQ(Body(text, "UNSUITABLESOILS"), " 3.000 4.000 2\r\n");
  EXPECT_EQ(Body(text, "SOILCUTPLASTERS"), " 5.000 6.000 0.200 -99999.000\r\n");
  EXPECT_EQ(Body(text, "SPECIALGRADINGS"),
            ":SPECIALGRADINGCHAIN 25.000\r\n -10200 0.500 2 0.040\r\n 10200 0.600 1 -0.040\r\n"
            ":SPECIALGRADINGCHAIN -99999.000\r\n");
  EXPECT_EQ(Body(text, "CLOSEDDITCHES"),
            ":CLOSEDDITCH 411\r\n:CLOSEDDITCH_CHAIN 0.0000 1\r\n -1.500 -0.800\r\n:CLOSEDDITCH_CHAIN 50.0000 0\r\n");
  EXPECT_EQ(Body(text, "SURFGEN_BUILDSETTINGS"), "BUILDSETTINGS 74565\r\n");

  back_ = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back_, first.c_str()), 1);
  const SfDesign* d = pSfDbGetDesign(back_);
  // The special gradings and excavation slopes gave entries, so the superstructure mode stays.
  EXPECT_EQ(iSfDesignGetSuperstructMode(d), 1);
  const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(d));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->clipLeft, Layer(2, 3));
  EXPECT_EQ(g->clipRight, Layer(4, 5));
  EXPECT_FLOAT_EQ(g->start.pcode, 10200.0f);
  EXPECT_STREQ(sSfSurfaceGetDescr(pSfSurfGroupFirstSurface(g)), "Left lane");
  EXPECT_EQ(iSfSurfBorderLineGetAlignId(pSfSurfBorderLineFirst(g->surfBounds)), 7);
  // The topsoil cut and fill slopes are not in the file.
  const SfTopsoilRemoval* t = pSfTopsoilRemovalFirst(pSfDesignGetTopsoilRemovals(d));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->cutSlope, kSfUndefinedD);
  EXPECT_EQ(t->fillSlope, kSfUndefinedD);
  // The closed ditch's second section reads back without points.
  const SfClosedDitchSect* cs = pSfClosedDitchLastSect(pSfClosedDitchFirst(pSfDesignGetClosedDitches(d)));
  ASSERT_NE(cs, nullptr);
  EXPECT_DOUBLE_EQ(cs->chainage, 50.0);
  EXPECT_EQ(pSfClosedDitchSectFirstPt(cs), nullptr);

  ASSERT_EQ(boSfFileSave(back_, second.c_str()), 1);
  // Equal bytes cover the fields that are not looked at one by one above, provided that the writer
  // puts them in the file.
  EXPECT_EQ(ReadFile(second), text);
}

TEST_F(SfSectDesignTest, EmptyTablesWriteNoSection) {
  SfDesign* d = SfDesignCreate();
  vSfDbSetDesign(db_, d);
  // The tables below exist but hold no entries. An empty table must be treated like a missing one,
  // or the file would gain headers without a body.
  vSfDesignSetSurfGen(d, SfSurfGenCreate());
  SfRockBenches* rb = SfRockBenchesCreate();
  rb->minSlopeBuild = 0.5;  // no entry: no section
  vSfDesignSetRockBenches(d, rb);
  vSfDesignSetLandscapings(d, SfLandscapingsCreate());
  vSfDbSetSideBoundaries(db_, SfSideBoundariesCreate());
  const std::string path = Path("empty.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  const std::string text = ReadFile(path);
  for (const char* name : {"SURFGEN", "ROCKBENCHS", "LANDSCAPINGS", "SIDEBOUNDARIES", "CLOSEDDITCHES"})
    EXPECT_EQ(Body(text, name), "<absent>") << name;
  // This section is written even though nothing was set; a new design has the value -1.
  EXPECT_EQ(Body(text, "SURFGEN_BUILDSETTINGS"), "BUILDSETTINGS -1\r\n");
}

TEST_F(SfSectDesignTest, SurfaceRowsAndMethods) {
  const SfDesign* d = Load("13", {{"SURFGEN",
                                   {"REFSURF 5", ":SURFACES 11", ":SURFACE -10100", "", " 0 2.5 -0.04 0",
                                    " 10 2.5 -0.04 2", " 20 3 -0.04 1", "REFSURF 7", " 30 3 -0.04 0",
                                    ":SURFACE 10100 0", "DESCR", " 5 0 -0.000001 0", ":SURFACEREFHEIGHTS"}}});
  const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(d));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->refSurf, 7);  // the key before the first group is ignored, the one after the rows read
  // The empty line under the surface key does not end the rows, so the point at 0 is still the
  // first one.
  const SfSurface* s = pSfSurfGroupFirstSurface(g);
  std::vector<std::pair<double, int>> points;
  for (const SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p)) points.push_back({p->chainage, p->jump});
  // The jump flag 2 reads as 0; the row after REFSURF belongs to no surface.
  EXPECT_EQ(points, (std::vector<std::pair<double, int>>{{0, 0}, {10, 0}, {20, 1}}));
  const SfSurface* s2 = pSfSurfaceNext(s);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->method, 0);
  // DESCR without a text leaves the description null, and the saved body below has no DESCR line
  // for this surface.
  EXPECT_EQ(sSfSurfaceGetDescr(s2), nullptr);
  EXPECT_EQ(iSfSurfacePointCount(s2), 1);
  // An empty reference-height list is kept, not dropped.
  ASSERT_NE(g->refHeights, nullptr);
  EXPECT_EQ(iSfSurfRefHeightsCount(g->refHeights), 0);

  // A slope that rounds to zero from below is written 0.
  EXPECT_EQ(SavedBody("SURFGEN"), ":SURFACES 11\r\nREFSURF 7\r\nSTARTTYPE 0\r\n:SURFACEREFHEIGHTS\r\n"
                                  ":SURFACE -10100\r\n 0 2.5 -0.04 0\r\n 10 2.5 -0.04 0\r\n 20 3 -0.04 1\r\n"
                                  ":SURFACE 10100\r\n 5 0 0 0\r\n");
}

TEST_F(SfSectDesignTest, OlderStartKeys) {
  struct Case {
    std::vector<std::string> lines;  // group keys
    SfSurfStart start;               // expected start definition
  };
  // What a key without a value means depends on the key: a bare STARTLAYERNO gives layer -2 with
  // type 0, a bare STARTPCODE the undefined -99999, and a bare STARTPCODEORYOFFSET leaves 0.
  // STARTLAYERNO 3 sets the type to 1 as well, though no STARTTYPE is given.
  const std::vector<Case> cases = {
      {{"STARTLAYERNO 3"}, {1, 3.0f, 0.0f, 0.0f, 0.0f}},
      {{"STARTLAYERNO"}, {0, -2.0f, 0.0f, 0.0f, 0.0f}},
      {{"STARTPCODE"}, {0, 0.0f, -99999.0f, 0.0f, 0.0f}},
      {{"STARTTYPE 2", "STARTLAYERNOORXOFFSET 1.5", "STARTPCODEORYOFFSET"}, {2, 1.5f, 0.0f, 0.0f, 0.0f}},
      {{"STARTTYPE 1", "STARTLAYERNOOREXTRALINE", "STARTPCODE2", "STARTXOFFSET 0.5"},
       {1, -99999.0f, -99999.0f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    // The group key has to come first, because keys ahead of a group are ignored.
    std::vector<std::string> lines = {":SURFACES 11"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(Load("13", {{"SURFGEN", lines}})));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->start.type, c.start.type) << c.lines[0];
    EXPECT_EQ(g->start.layerOrLine, c.start.layerOrLine) << c.lines[0];
    EXPECT_EQ(g->start.pcode, c.start.pcode) << c.lines[0];
    EXPECT_EQ(g->start.xOffset, c.start.xOffset) << c.lines[0];
  }
  // The older clip key sets both sides.
  const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(Load("13", {{"SURFGEN", {":SURFACES 11", "CLIPLAYER 32"}}})));
  EXPECT_EQ(g->clipLeft, Layer(2, 3));
  EXPECT_EQ(g->clipRight, Layer(2, 3));
}

TEST_F(SfSectDesignTest, OldReferenceHeightRows) {
  using Entries = std::vector<std::pair<double, double>>;
  struct Case {
    const char* version;
    std::vector<std::string> rows;
    Entries expected;
  };
  // Up to version 5 a row is a range with one height and becomes two entries, one at each end.
  // After 0 to 100 a gap gets an undefined entry at 100.001, so the height 5 does not run on to
  // 150. Where the next range starts at 100, its first entry moves to 100.001, which keeps the
  // chainages apart. A version 6 row is one chainage with its height.
  const std::vector<Case> cases = {
      {"5", {" 0 100 5", " 150 200 6"}, {{0, 5}, {100, 5}, {100.001, -99999}, {150, 6}, {200, 6}}},
      {"5", {" 0 100 5", " 100 200 6"}, {{0, 5}, {100, 5}, {100.001, 6}, {200, 6}}},
      {"6", {" 0 5", " 100 6"}, {{0, 5}, {100, 6}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {":SURFACES 11", ":SURFACEREFHEIGHTS"};
    lines.insert(lines.end(), c.rows.begin(), c.rows.end());
    lines.push_back("REFSURF 3");  // ends the rows and is read as a key
    const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(Load(c.version, {{"SURFGEN", lines}})));
    ASSERT_NE(g, nullptr);
    Entries got;
    for (const SfSurfRefHeight* e = pSfSurfRefHeightsFirst(g->refHeights); e; e = pSfSurfRefHeightNext(e))
      got.push_back({e->chainage, e->height});
    // The sizes must agree before the loop, which indexes the expected entries by the count that
    // was read.
    ASSERT_EQ(got.size(), c.expected.size()) << c.rows[1];
    for (size_t i = 0; i < got.size(); ++i) {
      // 100.001 comes out of a calculation and need not be the same double as the literal, so
      // chainages get a tolerance while heights are compared exactly.
      EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-9) << i;
      EXPECT_EQ(got[i].second, c.expected[i].second) << i;
    }
    EXPECT_EQ(g->refSurf, 3);
  }
}

TEST_F(SfSectDesignTest, SecondListsOfAGroupReplaceTheFirst) {
  const SfDesign* d = Load("13", {{"SURFGEN",
                                   {":SURFACES 11", ":SURFACEREFHEIGHTS", " 0 1", " 10 2", ":GROUPSURFBOUND",
                                    " 10100 0 10 1 0", ":GROUPEND", ":SURFACEREFHEIGHTS", " 20 3", ":GROUPSURFBOUND",
                                    " 10200 0 20 2", "", " 10300 0 30 3 4 5", ":GROUPEND", ":SURFACE 10100"}}});
  const SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(d));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(iSfSurfRefHeightsCount(g->refHeights), 1);
  EXPECT_DOUBLE_EQ(pSfSurfRefHeightsFirst(g->refHeights)->chainage, 20.0);
  const SfSurfBorderLine* b = pSfSurfBorderLineFirst(g->surfBounds);
  ASSERT_NE(b, nullptr);
  // Missing alignment line and free surface read undefined; the empty line is skipped.
  EXPECT_EQ(b->code, 10200);
  EXPECT_EQ(b->alignId, kSfUndefined);
  EXPECT_EQ(b->freeCode, kSfUndefined);
  b = pSfSurfBorderLineNext(b);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->alignId, 4);
  EXPECT_EQ(b->freeCode, 5);
  EXPECT_EQ(pSfSurfBorderLineNext(b), nullptr);
  EXPECT_NE(pSfSurfGroupFirstSurface(g), nullptr);  // read after ":GROUPEND"
}

TEST_F(SfSectDesignTest, SideRows) {
  const SfDesign* d = Load(
      "13", {{"SIDEBOUNDARIES", {" 5 1 1 1", ":LEFTSIDE", ":RIGHTSIDE", " 10 0 2.5 0", " 20 70100 3", ":GROUPEND", ":LEFTSIDE", " 1 1 1 1"}},
             {"SURFACEBORDERLINES", {" 10100 0 50 1 0 0", " 10200 0 50 1 3"}},
             {"REMOVALTOPSOILS", {" 0 10 1 0 0.5 0.2", " 10 20 0 1 0.5 0.2 1"}},
             {"FILLDITCHES", {":RIGHTSIDE", " 1 2", "OTHER", " 3 4", ":LEFTSIDE", " 5 6"}},
             {"CLOSEDDITCHES", {":CLOSEDDITCH_CHAIN 5 1", ":CLOSEDDITCH 411", ":CLOSEDDITCH_CHAIN 0 1", " 1 2",
                                "OTHER", ":CLOSEDDITCH_CHAIN 10 1", ":CLOSEDDITCH 421"}}});
  // Side boundaries and border lines belong to the database and not to the design, so they are
  // fetched from back_, which Load has just filled.
  const SfSideBoundaries* sb = pSfDbGetSideBoundaries(back_);
  ASSERT_NE(sb, nullptr);
  // The row before a side key is ignored, ":LEFTSIDE" without rows leaves the left list empty, and the
  // section ends at ":GROUPEND".
  EXPECT_EQ(pSfSideBoundaryFirst(&sb->left), nullptr);
  const SfSideBoundary* e = pSfSideBoundaryFirst(&sb->right);
  ASSERT_NE(e, nullptr);
  // The row holds 0 for both the code and the alignment line, and both read as undefined.
  EXPECT_EQ(e->code, kSfUndefined);
  EXPECT_EQ(e->alignId, kSfUndefined);
  e = pSfSideBoundaryNext(e);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, 70100);
  EXPECT_EQ(e->alignId, kSfUndefined);  // missing
  EXPECT_EQ(pSfSideBoundaryNext(e), nullptr);

  const SfSurfBorderLine* b = pSfSurfBorderLineFirst(pSfDbGetSurfBorderLines(back_));
  ASSERT_NE(b, nullptr);
  // A 0 in the alignment column turns into undefined, unlike the 0 in the free-code column next to
  // it.
  EXPECT_EQ(b->alignId, kSfUndefined);
  EXPECT_EQ(b->freeCode, 0);  // written 0, kept

  const SfTopsoilRemoval* t = pSfTopsoilRemovalFirst(pSfDesignGetTopsoilRemovals(d));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fillCode, 1);  // six numbers: the fill code is the cut code
  // The row has no column for the slopes, so they are undefined whatever the number of values.
  EXPECT_EQ(t->cutSlope, kSfUndefinedD);
  EXPECT_EQ(pSfTopsoilRemovalNext(t)->fillCode, 1);

  const SfFillDitches* fd = pSfDesignGetFillDitches(d);
  ASSERT_NE(pSfFillDitchFirst(&fd->right), nullptr);
  // The foreign key OTHER ends the right side, so the row 3 4 is dropped and 1 2 stays alone.
  EXPECT_EQ(pSfFillDitchNext(pSfFillDitchFirst(&fd->right)), nullptr);
  EXPECT_DOUBLE_EQ(pSfFillDitchFirst(&fd->left)->from, 5.0);

  // The chain line after another key belongs to no ditch; the second ditch has no sections.
  const SfClosedDitch* ditch = pSfClosedDitchFirst(pSfDesignGetClosedDitches(d));
  ASSERT_NE(ditch, nullptr);
  // Two section lines are lost: the one at 5 comes before the first ditch, the one at 10 after
  // OTHER. The section at 0 is left.
  EXPECT_EQ(iSfClosedDitchSectCount(ditch), 1);
  EXPECT_EQ(iSfClosedDitchSectCount(pSfClosedDitchNext(ditch)), 0);
}

TEST_F(SfSectDesignTest, RockBenchLayouts) {
  // Version 1 rows know no sides, so each gives a bench on the left and on the right. With four
  // numbers the widths are the third and fourth, with six the fifth and sixth: 10 20 1 2 3 4 gives
  // 3 and 4.
  const SfDesign* d = Load("1", {{"ROCKBENCHS", {" 0 10 1.5 0.5", " 10 20 1 2 3 4"}}});
  const SfRockBenches* rb = pSfDesignGetRockBenches(d);
  ASSERT_NE(rb, nullptr);
  const SfRockBench* l = pSfRockBenchFirst(&rb->left);
  const SfRockBench* r = pSfRockBenchFirst(&rb->right);
  ASSERT_TRUE(l && r);
  EXPECT_EQ((std::vector<double>{l->from, l->to, l->minWidth, l->addWidth}), (std::vector<double>{0, 10, 1.5, 0.5}));
  EXPECT_EQ((std::vector<double>{r->from, r->to, r->minWidth, r->addWidth}), (std::vector<double>{0, 10, 1.5, 0.5}));
  r = pSfRockBenchNext(r);
  EXPECT_EQ((std::vector<double>{r->minWidth, r->addWidth}), (std::vector<double>{3, 4}));

  // From the same six numbers a version 2 file takes the last one, 4, as the slope. MINSLOPEBUILD
  // without a value reads as 0.
  d = Load("2", {{"ROCKBENCHS", {"MINSLOPEBUILD", ":RIGHTSIDE", " 0 10 1 2 3 4"}}});
  rb = pSfDesignGetRockBenches(d);
  EXPECT_EQ(rb->minSlopeBuild, 0.0);
  EXPECT_EQ(pSfRockBenchFirst(&rb->left), nullptr);
  EXPECT_DOUBLE_EQ(pSfRockBenchFirst(&rb->right)->slope, 4.0);
}

TEST_F(SfSectDesignTest, DesignTables) {
  const SfDesign* d =
      Load("11", {{"SURFGEN_BUILDSETTINGS", {"BUILDSETTINGS 5"}},
                  {"DEEPROCKBLASTS", {" 0 10 1 2 0.5"}},
                  {"LANDSCAPINGS", {":LANDSCAPING 5 1 1 1", ":LEFTSIDE", ":LANDSCAPING 10 1 2 0.5",
                                    ":LANDSCAPING 20 1 2 0.5", " 10100 1 2", ":LANDSCAPING -99999 0 1 0", " 10100 1 2"}},
                  {"STONEEXCAVATIONSLOPES",
                   {"STONESLOPESIDELEFT 3", "STONEEXCAVATIONSLOPE 0 50", "STONESLOPESIDELEFT 2", "EXCAVATIONSLOPELEFT 1"}},
                  {"SPECIALGRADINGS", {" 1 1 1 1", ":SPECIALGRADINGCHAIN", " 10100 0.5 1 0.1", "X", " 10200 1 1 1"}}});
  // A version 11 file gets the bits from 20 upwards set on loading: 5 combined with 0xFFF00000 is
  // 5 - 1048576 = -1048571.
  EXPECT_EQ(iSfDesignGetBuildSettings(d), -1048571);
  const SfDeepRockBlast* b = pSfDeepRockBlastFirst(pSfDesignGetDeepRockBlasts(d));
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->slopeLeft, 0.5);
  // The row stops after five numbers; the type, the three codes and the surface are missing and
  // read as 0, not as undefined.
  EXPECT_EQ((std::vector<int>{b->type, b->code1, b->code2, b->code3, b->surface}), (std::vector<int>{0, 0, 0, 0, 0}));

  // The entry before a side key is ignored; an entry without rows followed by another gives two; the
  // entry without a chainage takes no rows.
  const SfLandscapings* ls = pSfDesignGetLandscapings(d);
  // The three entries are those at 10, at 20 and the undefined one; the entry at 5 stands before
  // the side key.
  ASSERT_EQ(iSfLandscapingsCount(&ls->left), 3);
  const SfLandscaping* e = pSfLandscapingFirst(&ls->left);
  EXPECT_EQ(iSfLandscapingRowCount(e), 0);
  EXPECT_EQ(iSfLandscapingRowCount(pSfLandscapingNext(e)), 1);
  EXPECT_EQ(iSfLandscapingRowCount(pSfLandscapingLast(&ls->left)), 0);

  // The slope line before the first entry is ignored; the right-side slopes stay undefined and are not
  // written.
  const SfExcavSlope* x = pSfExcavSlopeFirst(pSfDesignGetExcavSlopes(d));
  ASSERT_NE(x, nullptr);
  // Of the three left slopes the middle one has no line in the file, so it stays -99999 between
  // the two that were read.
  EXPECT_EQ((std::vector<double>{x->stoneSideLeft, x->stoneIntermedLeft, x->excavLeft, x->stoneSideRight,
                                 x->stoneIntermedRight, x->excavRight}),
            (std::vector<double>{2, -99999, 1, -99999, -99999, -99999}));

  const SfSpecialGradingChain* c = pSfSpecialGradingFirst(pSfDesignGetSpecialGradings(d));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->chainage, kSfUndefinedD);  // no number
  // Index 0 for the last point means that the chain has one point: the key X ends the chain, and
  // the row for 10200 is dropped.
  EXPECT_EQ(iSfSpecialGradingPtIndexOf(c, pSfSpecialGradingChainLastPt(c)), 0);
  EXPECT_EQ(pSfSpecialGradingChainNext(c), nullptr);

  const std::string path = Path("out.sfi");
  ASSERT_EQ(boSfFileSave(back_, path.c_str()), 1);
  const std::string text = ReadFile(path);
  // The upgraded value is what gets saved, so the change made for the old version is now part of
  // the file.
  EXPECT_EQ(Body(text, "SURFGEN_BUILDSETTINGS"), "BUILDSETTINGS -1048571\r\n");
  EXPECT_EQ(Body(text, "STONEEXCAVATIONSLOPES"),
            "STONEEXCAVATIONSLOPE 0.0000 50.0000\r\nSTONESLOPESIDELEFT 2.000\r\nEXCAVATIONSLOPELEFT 1.000\r\n");
  // A current file keeps the bits it holds.
  EXPECT_EQ(iSfDesignGetBuildSettings(Load("12", {{"SURFGEN_BUILDSETTINGS", {"BUILDSETTINGS 5"}}})), 5);
}

TEST_F(SfSectDesignTest, SuperstructureModeOneNeedsAnEntry) {
  struct Case {
    Section section;  // beside MASSCALC
    int mode;         // the mode after loading
  };
  // What counts is an entry in one of the two tables, not the presence of the section. In the last
  // two cases the rows have no key line above them, so the tables stay empty and mode 1 falls back
  // to 0.
  const std::vector<Case> cases = {
      {{"SPECIALGRADINGS", {":SPECIALGRADINGCHAIN 5"}}, 1},
      {{"STONEEXCAVATIONSLOPES", {"STONEEXCAVATIONSLOPE 0 5"}}, 1},
      {{"SPECIALGRADINGS", {" 10100 1 1 1"}}, 0},
      {{"STONEEXCAVATIONSLOPES", {"STONESLOPESIDELEFT 1"}}, 0},
  };
  for (const Case& c : cases) {
    // MASSCALC is written first, so mode 1 is read before the table that decides whether it may
    // stay.
    const SfDesign* d = Load("13", {{"MASSCALC", {"SUPERSTRUCTUREMODE 1"}}, c.section});
    EXPECT_EQ(iSfDesignGetSuperstructMode(d), c.mode) << c.section.name << " " << c.section.lines[0];
  }
}

// (name, id, surface count) of every package.
struct PackageRow {
  std::string name;
  int id;
  int surfaces;
  // The defaulted comparison lets EXPECT_EQ compare whole vectors of packages at once.
  bool operator==(const PackageRow&) const = default;
};
std::vector<PackageRow> Packages(const SfPavement* t) {
  std::vector<PackageRow> out;
  // A package without a name is listed with an empty one, since a std::string cannot be built from
  // null.
  for (const SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    out.push_back({sSfPavementPackageGetName(p) ? sSfPavementPackageGetName(p) : "", p->id,
                   iSfPavementPackageSurfaceCount(p)});
  return out;
}

// (from, to, left stone side, left stone intermediate, left excavation) of every excavation slope.
std::vector<std::vector<double>> Slopes(const SfExcavSlopes* t) {
  std::vector<std::vector<double>> out;
  // The right-side slopes are left out of the result, so an expectation built on this says nothing
  // about them.
  for (const SfExcavSlope* e = pSfExcavSlopeFirst(t); e; e = pSfExcavSlopeNext(e))
    out.push_back({e->from, e->to, e->stoneSideLeft, e->stoneIntermedLeft, e->excavLeft});
  return out;
}

TEST_F(SfSectDesignTest, OlderSuperstructureGivesPavementAndSlopes) {
  // The four blocks run through one range of ids, 1 to 4, in file order, while the names count
  // rock and soil apart. Soil 1 is filled first and then displaced on 0 to 100 by Soil 2, but it
  // stays in the list of packages with its two surfaces.
  const SfDesign* d = Load("13", {{"SUPERSTRUCT",
                                   {":SURFACEROCK", " 10100 0.1 0.2 0.3", "UNDERMEDIAN 1 0 1", ":SUPERCHAIN 0 100 1 2 3",
                                    ":SURFACESOIL", " 10100 0.05 0.25 0.5", " -10100 0.05", ":SURFACESOIL", "",
                                    ":SUPERCHAIN 150 200 -99999 -99999 -99999", ":SURFACEROCK"}}});
  const SfPavement* t = pSfDesignGetPavement(d);
  ASSERT_NE(t, nullptr);
  // The rock package before the first range is kept without a section; the two soil blocks are named
  // by their own counter.
  EXPECT_EQ(Packages(t), (std::vector<PackageRow>{{"Rock 1", 1, 1}, {"Soil 1", 2, 2}, {"Soil 2", 3, 0}, {"Rock 2", 4, 0}}));
  // The second argument picks the kind of section: 0 is soil and 1 is rock.
  const SfPavementSection* soil = pSfPavementFirstSection(t, 0);
  ASSERT_NE(soil, nullptr);
  EXPECT_EQ(soil->package, 3);  // the second soil block replaced the first on the range
  // The range from 150 to 200 has no soil block; its soil section exists all the same and refers
  // to package 0, which stands for none.
  EXPECT_EQ(pSfPavementSectionNext(soil)->package, 0);
  EXPECT_EQ(pSfPavementLastSection(t, 1)->package, 4);
  const SfPavementPackage* p = pSfPavementFindPackage(t, 2);
  const SfPavementSurface* s = pSfPavementPackageFindSurface(p, 10100);
  ASSERT_NE(s, nullptr);
  // The three numbers of a row land in the slots 0, 3 and 6, and slot 1 stays 0. UNDERMEDIAN
  // spreads its three values in the same way.
  EXPECT_EQ((std::vector<double>{s->thickness[0], s->thickness[3], s->thickness[6], s->thickness[1]}),
            (std::vector<double>{0.05, 0.25, 0.5, 0.0}));
  EXPECT_EQ((std::vector<int>{p->underMedian[0], p->underMedian[3], p->underMedian[6]}), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(pSfPavementFindPackage(t, 1)->underMedian[0], 0);  // before UNDERMEDIAN
  // Only the range with defined slopes gives an excavation slope; no section-wide slope, no fill.
  EXPECT_EQ(Slopes(pSfDesignGetExcavSlopes(d)), (std::vector<std::vector<double>>{{0, 100, 1, 2, 3}}));

  // Section-wide slopes fill the soil stretch.
  d = Load("13", {{"SUPERSTRUCT", {"EXCAVATIONSLOPE 1.5", ":SUPERCHAIN 0 100 -99999 -99999 -99999",
                                   ":SUPERCHAIN 100 250 -99999 -99999 -99999"}}});
  // The two ranges meet at 100 and give one slope entry from 0 to 250. The side and intermediate
  // slopes were not in the section and come out as 0, not as undefined.
  EXPECT_EQ(Slopes(pSfDesignGetExcavSlopes(d)), (std::vector<std::vector<double>>{{0, 250, 0, 0, 1.5}}));
  // Without a soil section the section-wide slopes add nothing.
  d = Load("13", {{"SUPERSTRUCT", {"STONESLOPESIDE 2"}}});
  EXPECT_EQ(pSfDesignGetExcavSlopes(d), nullptr);
  // A pavement is made even though the section holds no range and no package.
  EXPECT_NE(pSfDesignGetPavement(d), nullptr);
}

TEST_F(SfSectDesignTest, SuperstructureSlopesFillTheGaps) {
  SfPavement* t = SfPavementCreate();
  // The soil sections set the stretch to be covered, here from 0 to 300.
  const double soil[][2] = {{0, 100}, {100, 300}};
  for (const auto& r : soil) vSfPavementSectionSetRange(pSfPavementInsertSection(t, r[0], 0), r);
  const double rock[2] = {-50, 400};  // rock sections do not widen the stretch
  vSfPavementSectionSetRange(pSfPavementInsertSection(t, rock[0], 1), rock);

  struct Case {
    std::vector<std::vector<double>> given;     // existing (from, to)
    std::vector<std::vector<double>> expected;  // (from, to, side, intermediate, excavation) afterwards
  };
  // In the last case the gaps 0 to 50, 150 to 200 and 250 to 300 are filled with 1, 2, 3. The half
  // millimetre between 100 and 100.0005 is too small to count as a gap and gets no entry.
  const std::vector<Case> cases = {
      {{}, {{0, 300, 1, 2, 3}}},
      {{{0, 300}}, {{0, 300, 9, 9, 9}}},
      {{{50, 100}, {100.0005, 150}, {200, 250}},
       {{0, 50, 1, 2, 3}, {50, 100, 9, 9, 9}, {100.0005, 150, 9, 9, 9}, {150, 200, 1, 2, 3}, {200, 250, 9, 9, 9},
        {250, 300, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SfExcavSlopes* slopes = SfExcavSlopesCreate();
    for (const auto& r : c.given) {
      SfExcavSlope* e = pSfExcavSlopeInsert(slopes, r[0]);
      e->to = r[1];
      // The 9 marks the entries that were there before, so the comparison shows that they are
      // neither overwritten nor resized.
      e->stoneSideLeft = e->stoneIntermedLeft = e->excavLeft = 9.0;
    }
    // A given table is extended in place and returned, so the test still owns it and deletes it
    // once.
    EXPECT_EQ(vSfConvSuperstructSlopes(t, slopes, 1, 2, 3), slopes);
    EXPECT_EQ(Slopes(slopes), c.expected) << c.given.size();
    vSfExcavSlopesDelete(&slopes);
  }
  // A null table gives a new one; a pavement without soil sections adds nothing.
  SfExcavSlopes* made = vSfConvSuperstructSlopes(t, nullptr, 1, 2, 3);
  EXPECT_EQ(Slopes(made), (std::vector<std::vector<double>>{{0, 300, 1, 2, 3}}));
  vSfExcavSlopesDelete(&made);
  SfPavement* rockOnly = SfPavementCreate();
  vSfPavementSectionSetRange(pSfPavementInsertSection(rockOnly, 0, 1), rock);
  // With nothing to fill no table is made, so null stays null and there is nothing to delete.
  EXPECT_EQ(vSfConvSuperstructSlopes(rockOnly, nullptr, 1, 2, 3), nullptr);
  vSfPavementDelete(&rockOnly);
  vSfPavementDelete(&t);
}

}  // namespace
