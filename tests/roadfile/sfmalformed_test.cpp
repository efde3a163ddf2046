// Malformed rows of hand-written road files: a row that holds fewer values than its key takes reads
// the missing ones as empty or 0, a token that is no number reads as 0 and is passed over, a number
// beyond the integers reads as undefined where it becomes an integer, and a part that the database
// cannot hold is freed by the reader that made it.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "design/roadtype.h"
#include "design/surfgen.h"
#include "roaddb/layernames.h"
#include "roaddb/masstype.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfencode.h"
#include "support/sffiletest.h"

namespace {

using Ids = std::vector<uint32_t>;

class SfMalformedTest : public vnt_test::SfFileTest {};

TEST_F(SfMalformedTest, LayerRowsWithOnlyTheirNumberAreRecordsWithoutName) {
  Load("13", {{"LAYERNAMES", {" 21", " 31 ", " 41 \"Top\"", " 51"}}});
  const SfLayerNameList* names = pSfDbGetLayerNames(db_);
  ASSERT_NE(names, nullptr);
  for (const int code : {21, 31, 41, 51}) {
    const SfLayerName* rec = pSfLayerNamesFind(names, lSfLayerIdFromCode(code));
    ASSERT_NE(rec, nullptr) << code;
    const char* name = sSfLayerNameGetName(rec);
    EXPECT_STREQ(name ? name : "", code == 41 ? "Top" : "") << code;
  }
}

TEST_F(SfMalformedTest, IdListsPassOverTokensThatAreNoNumber) {
  Load("13", {{"CSECTMASSTYPES",
               {":MASSTYPE 1 A", "FMASSES 1 x 2", "TOMASSES x", ":MASSTYPE 2 B", "FMASSES 5 7abc -- 8 ",
                "TOMASSES 3.5 4", ":MASSTYPE 3 C", "FMASSES", "TOMASSES 99999999999 -99999999999"}}});
  const SfMassTypeList* list = pSfDbGetCsectMassTypes(db_);
  ASSERT_NE(list, nullptr);
  const struct {
    int id;
    Ids from, to;
  } cases[] = {
      {1, {1, 0, 2}, {0}},
      {2, {5, 7, 0, 8}, {3, 4}},
      {3, {}, {0x7fffffffu, 0x80000000u}},  // saturated to the 32-bit range
  };
  for (const auto& c : cases) {
    const SfMassType* rec = pSfMassTypeListFind(list, c.id);
    ASSERT_NE(rec, nullptr) << c.id;
    EXPECT_EQ(rec->fromMasses ? *rec->fromMasses : Ids{}, c.from) << c.id;
    EXPECT_EQ(rec->toMasses ? *rec->toMasses : Ids{}, c.to) << c.id;
  }
}

TEST(SfFileNumbers, EveryReadMovesPastOneToken) {
  const struct {
    const char* text;
    std::vector<double> values;  // read with dSfFileNextDouble until the end
    std::vector<int> ints;       // read with iSfFileNextInt until the end
  } cases[] = {
      {"1 x 2", {1, 0, 2}, {1, 0, 2}},
      {" 3.5 4 ", {3.5, 4}, {3, 4}},
      {"1e5 2", {1, 2}, {1, 2}},
      {"- . -x 7", {0, 0, 0, 7}, {0, 0, 0, 7}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    auto atEnd = [](const char* cur) {
      while (*cur == ' ') ++cur;
      return *cur == '\0';
    };
    std::vector<double> values;
    for (const char* cur = c.text; !atEnd(cur);) values.push_back(dSfFileNextDouble(&cur));
    EXPECT_EQ(values, c.values) << c.text;
    std::vector<int> ints;
    for (const char* cur = c.text; !atEnd(cur);) ints.push_back(iSfFileNextInt(&cur));
    EXPECT_EQ(ints, c.ints) << c.text;
  }
  // Past the end: empty tokens and zeros, the cursor stays on the line's end.
  char token[kSfFileLineSize];
  const char* cur = "21";
  EXPECT_STREQ(sSfFileNextToken(token, &cur), "21");
  EXPECT_STREQ(sSfFileNextToken(token, &cur), "");
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(iSfFileNextInt(&cur), 0);
  EXPECT_EQ(iSfLayerIdToCode(lSfFileNextLayerId(&cur)), 0);
}

TEST(SfFileNumbers, IntegersOutOfRangeAreUndefined) {
  const struct {
    double x;
    int32_t expected;
  } cases[] = {
      {0.0, 0},
      {-3.75, -3},
      {2147483647.9, 2147483647},
      {-2147483648.9, -2147483647 - 1},
      {2147483648.0, kSfUndefined},
      {-2147483649.0, kSfUndefined},
      {1e300, kSfUndefined},
      {-HUGE_VAL, kSfUndefined},
      {HUGE_VAL, kSfUndefined},
      {NAN, kSfUndefined},
  };
  for (const auto& c : cases) EXPECT_EQ(iSfToIntOrUndef(c.x), c.expected) << c.x;
}

// Surface-generation start codes of an old file, upgraded on load: a code beyond the integers stays
// undefined instead of being converted.
TEST_F(SfMalformedTest, OldStartCodesBeyondTheIntegersStayUndefined) {
  const struct {
    const char* written;
    float pcode;
  } cases[] = {
      {"3125", static_cast<float>(iSfCodeFromLegacy(3125))},  // an old code 3.125, upgraded
      {"1234567890123", static_cast<float>(kSfUndefined)},
      {"-99999999999999999999", static_cast<float>(kSfUndefined)},
      {"1234567890e999", static_cast<float>(kSfUndefined)},  // infinite
  };
  for (const auto& c : cases) {
    SfDesign* design = pSfDbGetDesign(db_);
    db_->design = nullptr;
    vSfDesignDelete(&design);
    Load("9", {{"SURFGEN", {":SURFACES 21", "STARTTYPE 1", std::string("STARTPCODE2 ") + c.written}}});
    ASSERT_NE(pSfDbGetDesign(db_), nullptr) << c.written;
    const SfSurfGroup* g = pSfSurfGenFirst(pSfDbGetDesign(db_)->surfGen);
    ASSERT_NE(g, nullptr) << c.written;
    EXPECT_EQ(g->start.pcode, c.pcode) << c.written;
  }
}

// A database that cannot hold a road-class record (its type's hooks are not there) leaves the slot
// empty; the reader frees the record it made (the sanitizer build sees a leak otherwise).
TEST_F(SfMalformedTest, ARecordTheDatabaseCannotHoldIsFreed) {
  const SfPartHooks<RoadTypeParameters> saved = gSfPartHooks<RoadTypeParameters>;
  gSfPartHooks<RoadTypeParameters> = {};
  Load("13", {{"ROADCLASSPARAMETERS", {"ROADCLASS H1", "AADT_FROM 100"}}});
  EXPECT_EQ(pSfDbGetRoadTypeParams(db_), nullptr);
  gSfPartHooks<RoadTypeParameters> = saved;
  Load("13", {{"ROADCLASSPARAMETERS", {"ROADCLASS H1", "AADT_FROM 100"}}});
  EXPECT_NE(pSfDbGetRoadTypeParams(db_), nullptr);
}

}  // namespace
