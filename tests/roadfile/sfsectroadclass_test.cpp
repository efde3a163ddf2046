// The road-class and road dimensioning sections: the quantity text and its malformed ratios, the pair
// lines, lane-width vectors, every key round-tripping to the same bytes, the two forms of the
// dimensioning block and its class version taken from the road class.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "design/roadparams.h"
#include "design/roadtype.h"
#include "design/design.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsectroadclass.h"
#include "support/sfifile.h"
#include "support/tempdir.h"

namespace {

using vnt_test::CountLine;
using vnt_test::ReadFile;

// Plain quantities get four decimals and drop a 1:1 ratio, while the first half of a pair gets six
// decimals and keeps its ratio even at 1:1.
TEST(SfQuantityText, WritesValueAndRatio) {
  EXPECT_EQ(SfFileQuantityText(3.5, {1, 1}), "3.5000");
  EXPECT_EQ(SfFileQuantityText(3.5, {1, 3}), "3.5000;1,3");
  EXPECT_EQ(SfFilePairFirstText(80.0, {1, 1}), "80.000000;1,1");
  EXPECT_EQ(SfFilePairFirstText(-0.5, {18, 5}), "-0.500000;18,5");
}

TEST(SfQuantityText, ParsesGoodTextsAndRefusesMalformedRatios) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    UnitRatio ratio;
  };
  const Case cases[] = {
      {"3.5000", true, 3.5, {1, 1}},
      {"3.5000;1,3", true, 3.5, {1, 3}},
      {"-2;65535,2", true, -2.0, {65535, 2}},
      {";4,5", true, 0.0, {4, 5}},  // empty value
      {"", true, 0.0, {1, 1}},
      {"5;2", false, 0, {}},  // no comma
      {"5;2,", false, 0, {}},
      {"5;,2", false, 0, {}},
      {"5;70000,1", false, 0, {}},  // would wrap in 16 bits
      {"5;1,0", false, 0, {}},      // would divide by zero
      {"5;-3,1", false, 0, {}},
      {"5;x,y", false, 0, {}},
  };
  for (const Case& c : cases) {
    // Start values that no good case yields, 7.0 and 9:9, so the checks below show that a refused
    // text leaves both outputs untouched and that an empty text really writes 0 and 1:1.
    double value = 7.0;
    UnitRatio ratio{9, 9};
    EXPECT_EQ(boSfFileParseQuantityText(c.text, &value, &ratio), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 7.0) << c.text;
    EXPECT_EQ(ratio, c.ok ? c.ratio : (UnitRatio{9, 9})) << c.text;
  }
}

// Gives each test a new database and a temporary directory. Tests that run several cases build a
// database for each case and delete it themselves.
class SfSectRoadClassTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override { vSfDbDelete(db_); }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  vnt_test::TempDir dir_{"sfroadclass"};
  SfDb* db_ = nullptr;
};

// A record with every key set, most quantities in a ratio other than 1:1.
RoadTypeParameters* FullRecord() {
  // The caller owns the new record. The round-trip test hands one to the database and deletes a
  // second one, used for comparison, itself.
  auto* r = new RoadTypeParameters();
  r->paramVersion = "2.1 beta";
  r->className = "H5 two lanes";
  r->roadType = "Main road";
  r->description = "Rural main road, 8.5 m";
  r->aadt.from = IntQuantity<qty::Traffic>{1500, {}};
  r->aadt.to = IntQuantity<qty::Traffic>{4000, {}};
  r->speedLimit = Quantity<qty::Speed>{80.0, {1, 1}};
  r->addSafeSpeedLimit = Quantity<qty::Speed>{3.5, {1, 3}};
  // Three entries, with 200, 400 and 600 in first and 60, 61 and 62 at 5:18 in second. The file
  // turns each pair round, so entry 0 is saved as "60.0000;5,18 200.000000;1,1".
  for (size_t i = 0; i < r->addProfileSpeedLimit.size(); ++i)
    r->addProfileSpeedLimit[i] = {{200.0 * (i + 1), {1, 1}}, {60.0 + i, {5, 18}}};
  r->left.shoulderWidth = Quantity<qty::Width>{0.75, {}};
  r->right.shoulderWidth = Quantity<qty::Width>{1.0, {}};
  r->left.shoulderBarrierWidth = Quantity<qty::Width>{0.5, {}};
  r->right.shoulderBarrierWidth = Quantity<qty::Width>{0.25, {1, 100}};
  // Two widths at 1:1 on the left and one in hundredths on the right, so the save covers both a
  // key with several values and a vector with a ratio of its own.
  r->left.laneWidths = QuantityVector<qty::Width>({1, 1}, {3.25, 3.5});
  r->right.laneWidths = QuantityVector<qty::Width>({1, 100}, {325.0});
  r->barriers.leftBarrierWidth = Quantity<qty::Width>{0.6, {}};
  r->barriers.rightBarrierWidth = Quantity<qty::Width>{0.7, {}};
  r->barriers.barrierType = 3;
  r->friction.brakeFriction = 0.375;
  r->friction.sideFriction = 0.125;
  r->friction.frictionSafety = 1.5;
  r->maxVerticalAccel = Quantity<qty::Acceleration>{0.5, {}};
  r->maxVerticalSpeed = Quantity<qty::Speed>{90.0, {}};
  r->axleTrack = Quantity<qty::Width>{2.5, {}};
  r->sight.reactionTime = Quantity<qty::Time>{2.0, {}};
  r->sight.driverEyeLevel = Quantity<qty::Height>{1.1, {}};
  r->sight.objectHeight = Quantity<qty::Height>{0.2, {}};
  r->sight.meetingHeight = Quantity<qty::Height>{1.5, {}};
  // Four entries: 400, 800, 1200 and 1600 in first, with 8, 7, 6 and 5 at 1:100 in second.
  for (size_t i = 0; i < r->superelevation.size(); ++i)
    r->superelevation[i] = {{400.0 * (i + 1), {}}, {8.0 - i, {1, 100}}};
  r->roofFall = true;
  r->maxVerSlope = Quantity<qty::Slope>{6.0, {1, 100}};
  r->maxResSlope = Quantity<qty::Slope>{9.0, {1, 100}};
  r->minResSlope = Quantity<qty::Slope>{0.5, {1, 100}};
  r->intersection.intersectionTypes = 5;
  r->intersection.intersectionTypesAtMinRad = 6;
  r->intersection.intersectionDistance = {500.0, {}};
  r->intersection.intersectionMinHorizontal = {800.0, {}};
  r->intersection.intersectionMinVertical = {2000.0, {}};
  r->exitRules.exitPermissions = 7;
  r->exitRules.exitMinVerticalCrest = {1500.0, {}};
  r->emergencyLaybyDist = {250.0, {}};
  r->passingCarLane = 8;
  r->lightingType = 9;
  r->altConstruction = "Alt B";
  r->vehicleCode = "LL";
  r->drivingStyle = 2;
  // A false that has been set must still reach the file, as NARROWROAD 0, since leaving the key
  // out would mean unset.
  r->narrowRoad = false;
  r->widening.reductionOfWidthExpansion = Quantity<qty::Width>{0.5, {}};
  r->widening.interpolationLength = Quantity<qty::Distance>{30.0, {}};
  r->widening.steeringClearance = Quantity<qty::Width>{0.25, {}};
  r->elements.horizontalSpiral = true;
  r->elements.verticalParabola = false;
  r->minHorizontalCurve = Quantity<qty::Radius>{250.0, {}};
  r->minVerticalCurveHi = Quantity<qty::Radius>{3000.0, {}};
  r->minVerticalCurveLo = Quantity<qty::Radius>{1500.0, {}};
  r->jerkFactor = Quantity<qty::JerkFactor>{0.6, {}};
  return r;
}

// Fills the fields of both forms of the block. The version is written in the newer form alone, and
// speed, ydt, basicRoad and vehicleClass in the older form alone. strcpy checks no length, so the
// given class must fit its field.
SfRoadDimParams* DimBlock(const char* roadClass, int classVersion) {
  SfRoadDimParams* p = SfRoadDimParamsCreate();
  std::strcpy(p->roadClass, roadClass);
  p->classVersion = classVersion;
  p->speed = 80;
  p->ydt = 3000;
  p->basicRoad = 1;
  std::strcpy(p->vehicleClass, "VT");
  return p;
}

// Each case is saved, loaded into a second database and saved again. The checks on loaded fields
// catch misread values, and the comparison of the two files catches keys that are written but not
// read back.
TEST_F(SfSectRoadClassTest, EveryKeyRoundTripsAndSavesToTheSameBytes) {
  struct Case {
    const char* name;
    const char* market;
    int classVersion;
    bool roadClass;
  };
  // A "Nor" block of class version 0 beside a road class would take the record's version on reading,
  // so the older form is saved without one.
  const Case cases[] = {{"newer form with road class", "Swe", 3, true}, {"older form", "NOR", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SfDb* db = SfDbCreate();
    vSfDbSetMarket(db, c.market);
    vSfDbSetRoadDimParams(db, DimBlock("H 5", c.classVersion));
    if (c.roadClass) vSfDbSetRoadTypeParams(db, FullRecord());
    vSfDbSetDesign(db, SfDesignCreate());  // a loaded database always has design data
    const std::string first = Path("first.sfi"), second = Path("second.sfi");
    ASSERT_EQ(boSfFileSave(db, first.c_str()), 1);
    const std::string text = ReadFile(first);
    SfDb* back = SfDbCreate();
    ASSERT_EQ(boSfFileLoad(back, first.c_str()), 1);
    const SfRoadDimParams* dim = pSfDbGetRoadDimParams(back);
    ASSERT_NE(dim, nullptr);
    EXPECT_STREQ(dim->roadClass, "H 5");  // the blank-holding class comes back whole
    EXPECT_EQ(dim->classVersion, c.classVersion);
    if (c.roadClass) {
      const RoadTypeParameters* r = pSfDbGetRoadTypeParams(back);
      ASSERT_NE(r, nullptr);
      RoadTypeParameters* full = FullRecord();
      full->classVersion = 2;  // what the reader gives every record
      EXPECT_TRUE(*r == *full);
      EXPECT_EQ(r->paramVersion, "2.1 beta");
      EXPECT_EQ(r->roadType, "Main road");
      // FullRecord sets no market code. The record loaded from a file of market "Swe" is expected
      // to hold 2, while the hand-written file in the next test, which names no market, gives 1.
      EXPECT_EQ(r->marketCode, 2u);
      EXPECT_EQ(r->classVersion, 2u);
      EXPECT_EQ(r->right.laneWidths.GetRatio(), (UnitRatio{1, 100}));
      EXPECT_EQ(r->addProfileSpeedLimit, full->addProfileSpeedLimit);
      EXPECT_EQ(r->superelevation, full->superelevation);
      delete full;
      // In the pair line the second member comes first with four decimals, followed by the first
      // member with six.
      for (const char* line : {"ROADTYPE \"Main road\"", "SPEEDLIMIT 80.0000", "ADDSAFESPEEDLIMIT 3.5000;1,3",
                               "ADDPROFILESPEEDLIMIT 60.0000;5,18 200.000000;1,1", "RIGHTLANE_WIDTH 325.0000;1,100",
                               "BRAKEFRICTION 0.375", "ROOFFALL 1", "NARROWROAD 0", "INTERSECTIONTYPES 5",
                               "DESCRIPTION Rural main road, 8.5 m", "AADT_TO 4000"})
        EXPECT_EQ(CountLine(text, line), 1) << line;
      // The second of the two left widths has a line of its own under the same key, and its 1:1
      // ratio is left out.
      EXPECT_EQ(CountLine(text, "LEFTLANE_WIDTH 3.5000"), 1);
    }
    ASSERT_EQ(boSfFileSave(back, second.c_str()), 1);
    EXPECT_EQ(ReadFile(second), text);
    vSfDbDelete(back);
    vSfDbDelete(db);
  }
}

// An optional field that was never set writes no line, whereas the brake friction and the
// fixed-size pair arrays are written even at their defaults.
TEST_F(SfSectRoadClassTest, UnsetValuesAreNotWrittenAndMalformedLinesLeaveThemUnset) {
  vSfDbSetRoadTypeParams(db_, new RoadTypeParameters());
  const std::string path = Path("default.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  const std::string text = ReadFile(path);
  // Searched with the line break in front, because the ADDPROFILESPEEDLIMIT lines that are written
  // here contain the same word.
  EXPECT_EQ(text.find("\r\nSPEEDLIMIT"), std::string::npos);
  EXPECT_EQ(text.find("ALTCONSTRUCTION"), std::string::npos);
  EXPECT_EQ(text.find("ROOFFALL"), std::string::npos);
  EXPECT_EQ(CountLine(text, "BRAKEFRICTION 0.000"), 1);  // set by default
  EXPECT_EQ(CountLine(text, "ADDPROFILESPEEDLIMIT 0.0000;1,1 0.000000;1,1"), 3);
  EXPECT_EQ(CountLine(text, "SUPERELEVATION 0.0000;1,1 0.000000;1,1"), 4);

  const std::string hand = Path("hand.sfi");
  // Refused here are ratios without a comma, above 65535 or with a zero on either side. The block
  // also has one pair line more than there are slots, lane widths in different ratios, text after
  // a closing quote and keys with no value.
  vnt_test::WriteSfi(hand, {{"ROADCLASSPARAMETERS",
                             {"SPEEDLIMIT 5;2", "ADDSAFESPEEDLIMIT 5;70000,1", "MAXVERSLOPE 5;0,1",
                              "ADDPROFILESPEEDLIMIT 0.5000;1,1 80.000000;1,1", "ADDPROFILESPEEDLIMIT 1;1,1 2;1,1",
                              "ADDPROFILESPEEDLIMIT 3 4", "ADDPROFILESPEEDLIMIT 9 9", "LEFTLANE_WIDTH 350;1,100",
                              "LEFTLANE_WIDTH 3.25", "LEFTLANE_WIDTH 3;1", "INTERSECTIONDISTANCE 7;1,0",
                              "ROADTYPE \"Two words\" rest", "AADT_FROM", "CLASSNAME"}}});
  ASSERT_EQ(boSfFileLoad(db_, hand.c_str()), 1);
  // Fetched after the load, because db_ held the default record before it.
  const RoadTypeParameters* r = pSfDbGetRoadTypeParams(db_);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->speedLimit.has_value());
  EXPECT_FALSE(r->addSafeSpeedLimit.has_value());
  EXPECT_FALSE(r->maxVerSlope.has_value());
  // This field is not optional, so a refused text shows as the default 0 at 1:1 instead of as an
  // unset value.
  EXPECT_DOUBLE_EQ(r->intersection.intersectionDistance.value, 0.0);
  EXPECT_EQ(r->intersection.intersectionDistance.ratio, (UnitRatio{1, 1}));
  ASSERT_EQ(r->addProfileSpeedLimit.size(), 3u);  // the fourth line is ignored
  // The line "0.5000;1,1 80.000000;1,1" fills slot 0 with its parts swapped: first takes 80 and
  // second takes 0.5. Slot 2 shows the same for "3 4", which has no ratios.
  EXPECT_DOUBLE_EQ(r->addProfileSpeedLimit[0].first.value, 80.0);
  EXPECT_DOUBLE_EQ(r->addProfileSpeedLimit[0].second.value, 0.5);
  EXPECT_DOUBLE_EQ(r->addProfileSpeedLimit[2].first.value, 4.0);
  EXPECT_DOUBLE_EQ(r->addProfileSpeedLimit[2].second.value, 3.0);
  // The first lane width gives the ratio; the second is converted into it; the malformed one is dropped.
  EXPECT_EQ(r->left.laneWidths.GetRatio(), (UnitRatio{1, 100}));
  // 350 at 1:100 comes first and fixes the ratio, so 3.25 at 1:1 is stored as 3.25 * 100 = 325.
  EXPECT_EQ(r->left.laneWidths.GetValues(), (std::vector<double>{350.0, 325.0}));
  // The quoted text ends at its closing quote, and the word after it is dropped.
  EXPECT_EQ(r->roadType, "Two words");
  // A key without its number still sets the field, to 0, unlike a malformed ratio, which leaves a
  // field unset.
  ASSERT_TRUE(r->aadt.from.has_value());
  EXPECT_EQ(r->aadt.from->value, 0u);
  EXPECT_EQ(r->className, "");
  EXPECT_EQ(r->marketCode, 1u);
}

// The older form needs both the market "Nor", in upper or lower case, and class version 0. "Nor"
// with version 1 and "Swe" with version 0 each miss one condition and get the newer form.
TEST_F(SfSectRoadClassTest, DimensioningFormDependsOnMarketAndClassVersion) {
  struct Case {
    const char* market;
    int classVersion;
    bool older;
  };
  const Case cases[] = {{"Nor", 0, true}, {"nOR", 0, true}, {"Nor", 1, false}, {"Swe", 0, false}, {"", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.market) + " " + std::to_string(c.classVersion));
    SfDb* db = SfDbCreate();
    vSfDbSetMarket(db, c.market);
    vSfDbSetRoadDimParams(db, DimBlock("E6", c.classVersion));
    // The cases share one file name, so each save has to replace the file before it, or lines of
    // the other form would be counted.
    const std::string path = Path("dim.sfi");
    ASSERT_EQ(boSfFileSave(db, path.c_str()), 1);
    const std::string text = ReadFile(path);
    EXPECT_EQ(CountLine(text, "ROADCLASS E6"), 1);
    // One form excludes the other: either these four keys appear without CLASSVERSION, or
    // CLASSVERSION appears without them.
    EXPECT_EQ(CountLine(text, "SPEED 80"), c.older ? 1 : 0);
    EXPECT_EQ(CountLine(text, "YDT 3000"), c.older ? 1 : 0);
    EXPECT_EQ(CountLine(text, "BASICROAD 1"), c.older ? 1 : 0);
    EXPECT_EQ(CountLine(text, "VEHICLECLASS VT"), c.older ? 1 : 0);
    EXPECT_EQ(CountLine(text, "CLASSVERSION " + std::to_string(c.classVersion)), c.older ? 0 : 1);
    vSfDbDelete(db);
  }
}

// A block without a version takes the 2 that the reader gives the road class in the same file.
// With no road class it stays at 0, and a number on a CLASSVERSION line wins over both.
TEST_F(SfSectRoadClassTest, OlderDimensioningBlockTakesTheClassVersionOfTheRoadClass) {
  const std::vector<std::string> dim = {"SPEED 60", "YDT 12", "BASICROAD 2", "ROADCLASS \"Class with blanks\"",
                                        "VEHICLECLASS ABCDEFG"};
  struct Case {
    bool roadClass;
    const char* classVersionLine;  // appended when not null
    int expected;
  };
  // A bare CLASSVERSION counts as no version, so the 2 of the road class is still taken, while an
  // explicit 5 stays 5.
  const Case cases[] = {{true, nullptr, 2}, {false, nullptr, 0}, {true, "CLASSVERSION", 2},
                        {true, "CLASSVERSION 5", 5}};
  for (const Case& c : cases) {
    std::vector<vnt_test::SfiSection> sections;
    std::vector<std::string> lines = dim;
    if (c.classVersionLine) lines.push_back(c.classVersionLine);
    // The dimensioning block is placed ahead of the road class, so the version has to come through
    // even though its source stands later in the file.
    sections.push_back({"ROADDIMPARAMS", lines});
    if (c.roadClass) sections.push_back({"ROADCLASSPARAMETERS", {"CLASSNAME H5"}});
    const std::string path = Path("old.sfi");
    vnt_test::WriteSfi(path, sections, "Nor");
    SfDb* db = SfDbCreate();
    ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1);
    const SfRoadDimParams* p = pSfDbGetRoadDimParams(db);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->classVersion, c.expected) << c.roadClass << " " << (c.classVersionLine ? c.classVersionLine : "");
    EXPECT_EQ(p->speed, 60);
    EXPECT_STREQ(p->roadClass, "Class with blanks");
    EXPECT_STREQ(p->vehicleClass, "ABCD");  // cut to its four characters
    vSfDbDelete(db);
  }
}

}  // namespace
