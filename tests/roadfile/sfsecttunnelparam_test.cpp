// The tunnel parameter section: every key of a range and of its parameter record round-trips and saves
// to the same bytes again; ranges without a record or attribute; pair keys with one value; keys out of
// their block.
#include <string>

#include <gtest/gtest.h>

#include "design/tunnelparam.h"
#include "design/design.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/sfifile.h"
#include "support/tempdir.h"

namespace {

using vnt_test::CountLine;
using vnt_test::ReadFile;

// Saves tunnel parameters, loads them and saves them again, and reads hand-written sections with
// keys in the wrong place. The data is a list of layers, each with ranges, and a range may hold
// one parameter record. The fixture gives each test its own database and folder; a test that
// compares two databases creates and deletes the second one itself.
class SfSectTunnelParamTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override { vSfDbDelete(db_); }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  vnt_test::TempDir dir_{"sftunnelparam"};
  SfDb* db_ = nullptr;
};

// Every field of a record set away from its default, each to its own value.
void FillInfo(SfTunnelParamInfo* i) {
  // As neighbouring fields differ, such as 4.25, 4.5 and 4.75 for the wall radii, a key written
  // from or read into the wrong field changes the result.
  i->curvedWalls = 1;
  i->flatRoof = 2;
  i->transCurves = 3;
  i->wallRadius = 4.25;
  i->wallRadiusLeft = 4.5;
  i->wallRadiusRight = 4.75;
  i->refTunnelWidth = 9.5;
  i->arcCentreHeight = 1.125;
  // Angles are written with six decimals and lengths with four. These values use all six, so a
  // loss of digits would show in the text.
  i->angleAlpha = 0.123456;
  i->angleAlphaLeft = 0.234567;
  i->angleAlphaRight = 0.345678;
  i->deltaAlpha = 0.012345;
  i->deltaAlphaLeft = 0.023456;
  i->deltaAlphaRight = 0.034567;
  i->angleBeta = 1.234567;
  i->deltaBeta = 0.045678;
  i->wallHeight = 5.5;
  i->wallHeightLeft = 5.25;
  i->wallHeightRight = 5.75;
  i->transRadius = 250.5;
  i->startTransRadius = 300.25;
  i->primaryAngle = 4;
  i->straightWallSel = 5;
  i->rotationMode = 6;
  // The two codes of a pair differ in sign or number, so swapped halves would be noticed.
  i->rotPCodes = lIntRangeMake(10100, -10100);
  i->leftWallPCodes = lIntRangeMake(-20300, -20400);
  i->rightWallPCodes = lIntRangeMake(20300, 20400);
  i->neutralPoint = 10200;
  i->baselinePoint = -10200;
}

// The first save is checked against a list of lines, the loaded data against selected fields, and
// the second save against the first one byte by byte, which covers the remaining fields.
TEST_F(SfSectTunnelParamTest, EveryKeyRoundTripsAndSavesToTheSameBytes) {
  SfTunnelParamData* data = SfTunnelParamDataCreate();
  SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(data, lSfLayerIdMake(1, 30));
  SfTunnelParamRange* a = pSfTunnelParamRangeNew(layer, nullptr);
  a->from = 100.0;
  a->to = 250.5;
  vSfTunnelParamRangeSetName(a, "Tunnel A north");
  a->type = 4;
  a->attribute = 12.5;
  a->roadPCodes = lIntRangeMake(10100, -10100);
  SfTunnelParamInfo* info = SfTunnelParamInfoCreate();
  FillInfo(info);
  vSfTunnelParamRangeSetInfo(a, info);
  SfTunnelParamRange* b = pSfTunnelParamRangeNew(layer, nullptr);  // no name, record or attribute
  b->from = 250.5;
  b->to = 400.0;
  b->type = 1;
  // A second layer with a range left at its defaults checks that layers are kept apart; its id is
  // written as 313.
  SfTunnelParamRange* c = pSfTunnelParamRangeNew(pSfTunnelParamLayerAdd(data, lSfLayerIdMake(3, 31)), nullptr);
  c->from = 10.0;
  c->to = 20.0;
  vSfDbSetTunnelParamData(db_, data);
  vSfDbSetDesign(db_, SfDesignCreate());  // a loaded database always has design data

  const std::string first = Path("first.sfi"), second = Path("second.sfi");
  ASSERT_EQ(boSfFileSave(db_, first.c_str()), 1);
  const std::string text = ReadFile(first);
  const char* expected[] = {
      ":TUNNELPARAMLAYERS 301", ":TUNNELPARAMRANGE 100.0000 250.5000", "NAME \"Tunnel A north\"", "TYPE 4",
      "ATTRIBUTE 12.5000", "ROADCONPCODES 10100 -10100", "CURVEDWALLS 1", "FLATROOF 2", "TRANSITIONCURVES 3",
      "WALLRADIUS 4.2500", "WALLRADIUSLEFT 4.5000", "WALLRADIUSRIGHT 4.7500", "REFERENCETUNNELWIDTH 9.5000",
      "ARCCENTREHEIGHT 1.1250", "ANGLEALPHA 0.123456", "ANGLEALPHALEFT 0.234567", "ANGLEALPHARIGHT 0.345678",
      "DELTAALPHA 0.012345", "DELTAALPHALEFT 0.023456", "DELTAALPHARIGHT 0.034567", "ANGLEBETA 1.234567",
      "DELTABETA 0.045678", "WALLHEIGHT 5.5000", "WALLHEIGHTLEFT 5.2500", "WALLHEIGHTRIGHT 5.7500",
      "TRANSITIONRADIUS 250.5000", "STARTTRANSITIONRADIUS 300.2500", "PRIMARYANGLE 4",
      "SELECTIONFORSTRAIGHTWALLS 5", "TUNNELROTATIONMODE 6", "TUNNELROTATIONPCODES 10100 -10100",
      "LEFTWALLROTATIONPCODES -20300 -20400", "RIGHTWALLROTATIONPCODES 20300 20400",
      "NEUTRALCONTRACTIONPOINT 10200", "BASELINEROADPOINT -10200", ":TUNNELPARAMRANGE 250.5000 400.0000",
      "TYPE 1", "ATTRIBUTE -99999.0000", ":TUNNELPARAMLAYERS 313"};
  size_t at = 0;
  for (const char* line : expected) {  // in this order, each a whole line
    // The line ends on both sides make this a match of a whole line, so TYPE 1 cannot be found
    // inside a longer line.
    const size_t found = text.find(std::string("\r\n") + line + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    // Moves past only the first character of the match. The line end that closes this line must
    // stay ahead of the search position, because it also opens the next one; skipping the whole
    // match would miss a line that follows directly.
    at = found + 1;
  }
  // Only the range with a record has the record's block.
  EXPECT_EQ(CountLine(text, ":TUNNELPARAMINFO"), 1);

  // Loading into a second database shows that the values come from the file and not from what db_
  // already holds.
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, first.c_str()), 1);
  const SfTunnelParamData* read = pSfDbGetTunnelParamData(back);
  const SfTunnelParamLayer* l = pSfTunnelParamLayerGetFirst(read);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->id, lSfLayerIdMake(1, 30));
  const SfTunnelParamRange* ra = pSfTunnelParamRangeGetFirst(l);
  ASSERT_NE(ra, nullptr);
  EXPECT_STREQ(sSfTunnelParamRangeGetName(ra), "Tunnel A north");
  ASSERT_NE(ra->info, nullptr);
  EXPECT_EQ(ra->info->rotPCodes, lIntRangeMake(10100, -10100));
  EXPECT_DOUBLE_EQ(ra->info->angleBeta, 1.234567);
  const SfTunnelParamRange* rb = pSfTunnelParamRangeGetNext(ra);
  ASSERT_NE(rb, nullptr);
  // The missing record and name come back as null, not as an empty record or an empty string.
  EXPECT_EQ(rb->info, nullptr);
  EXPECT_EQ(rb->name, nullptr);
  // An attribute that was never set is written as -99999.0000 and reads back as that same value.
  EXPECT_DOUBLE_EQ(rb->attribute, -99999.0);
  EXPECT_EQ(lSfTunnelParamLayerGetId(pSfTunnelParamLayerGetNext(l)), lSfLayerIdMake(3, 31));
  ASSERT_EQ(boSfFileSave(back, second.c_str()), 1);
  EXPECT_EQ(ReadFile(second), text);
  // TearDown deletes only db_, so this one has to go here.
  vSfDbDelete(back);
}

TEST_F(SfSectTunnelParamTest, KeysOutsideTheirBlockAndShortPairs) {
  const std::string path = Path("hand.sfi");
  // NAME lost stands under a layer but before any range, and CURVEDWALLS 9 in a range but before
  // its record, so neither has anything to go into. The unknown key and the empty line inside the
  // record do not stop the reading, as the range 15 to 25 after them still arrives.
  vnt_test::WriteSfi(path, {{"TUNNELPARAMDATA",
                             {"TYPE 7",  // before any layer or range: ignored
                              ":TUNNELPARAMLAYERS 301", "NAME lost", ":TUNNELPARAMRANGE 5 15", "CURVEDWALLS 9",
                              ":TUNNELPARAMINFO", "TUNNELROTATIONPCODES 10100", "LEFTWALLROTATIONPCODES",
                              "WALLRADIUS", "UNKNOWNKEY 3", "", ":TUNNELPARAMLAYERS 301",
                              ":TUNNELPARAMRANGE 15 25"}}});
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  const SfTunnelParamData* data = pSfDbGetTunnelParamData(db_);
  const SfTunnelParamLayer* layer = pSfTunnelParamLayerGetFirst(data);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(pSfTunnelParamLayerGetNext(layer), nullptr);  // the second block found the same layer
  const SfTunnelParamRange* r = pSfTunnelParamRangeGetFirst(layer);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, nullptr);
  EXPECT_EQ(r->type, 0);
  EXPECT_DOUBLE_EQ(r->from, 5.0);
  ASSERT_NE(r->info, nullptr);
  EXPECT_EQ(r->info->curvedWalls, 0);  // written before the record began
  // A pair key with one value fills the first half and leaves 0 in the second; with no value, as
  // in the next check, both halves are 0.
  EXPECT_EQ(r->info->rotPCodes, lIntRangeMake(10100, 0));
  EXPECT_EQ(r->info->leftWallPCodes, lIntRangeMake(0, 0));
  EXPECT_DOUBLE_EQ(r->info->wallRadius, 0.0);
  // The range from the repeated layer line is added after the first one, in the same layer.
  const SfTunnelParamRange* next = pSfTunnelParamRangeGetNext(r);
  ASSERT_NE(next, nullptr);
  EXPECT_DOUBLE_EQ(next->from, 15.0);
  // The record belongs to the range it was read in and is not carried over to the next.
  EXPECT_EQ(next->info, nullptr);
}

TEST_F(SfSectTunnelParamTest, NoLayerNoSection) {
  // The parameter data exists but has no layer. The save still succeeds and leaves the section out
  // altogether.
  vSfDbSetTunnelParamData(db_, SfTunnelParamDataCreate());
  const std::string path = Path("empty.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).find("TUNNELPARAMDATA"), std::string::npos);
}

}  // namespace
