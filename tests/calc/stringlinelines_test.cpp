// Section lines of string-line layers, for one section and for all sections.
#include "calc/stringlinelines.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/design.h"
#include "design/sectionskew.h"
#include "design/stringlines.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "vx2gr.h"

namespace {

using vnt_test::G;

// A string line along the road (plan x 50 to 150) at a fixed offset and level (a 2D line without
// heights for an undefined level); when missing is set it stops short of the section at chainage 100.
struct StringLine {
  float offset;
  double level;
  SfCode pcode = 0;
  bool invisible = false;
  bool missing = false;
};

// The shared road: its centre line runs along plan x from (0, 0) at chainage 0 to (1000, 0), with one
// cross section at chainage 100 (offset o at plan (100, -o), widths 50).
using Road = vnt_test::CalcSection;
using vnt_test::ExpectRows;

// The road with a STRINGLINESLAYERS table.
struct StringRoad : Road {
  SfStringLinesLayers* table = SfStringLinesLayersCreate();
  StringRoad() {
    SfDesign* d = SfDesignCreate();
    vSfDesignSetStringLines(d, table);
    vSfDbSetDesign(db, d);
  }
  SfLayerId Layer(int number, const std::vector<StringLine>& lines) {
    const SfLayerId id = lSfLayerIdMake(2, number);
    vSfStringLinesLayerAdd(table, id);
    SfStringLinesLayer* r = pSfStringLinesLayerFind(table, id);
    SfAlignLineSet* set = pSfStringLinesLayerGetLines(r);
    int lineId = 1;
    for (const StringLine& s : lines) {
      const bool flat = !(s.level > -99998.0);
      GrLine* l = SfAlignCreateLineWithId(set, lineId++, flat ? 0 : 1);
      const double y = -s.offset;  // offset o lies at plan y -o
      LiLineAddP(l, nullptr, GeoPoint3d{50.0, y, flat ? 0.0 : s.level});
      LiLineAddP(l, nullptr, GeoPoint3d{s.missing ? 90.0 : 150.0, y, flat ? 0.0 : s.level});
      if (s.pcode) vSfAlignLineSetPCode(set->lines, l, s.pcode);
      if (s.invisible) vSfAlignLineSetInvisible(set->lines, l, true);
    }
    return id;
  }
  SfStringLinesLayer* Record(SfLayerId id) const { return pSfStringLinesLayerFind(table, id); }
};

TEST(StringLineLines, OneLayerInOneSection) {
  const struct {
    const char* what;
    std::vector<StringLine> lines;
    int result;
    std::vector<vnt_test::P> rows;  // empty: no line
  } cases[] = {
      {"two lines, in stored order", {{3, 5.0, 10100}, {-4, 6.0, -10100}}, 1, {{3, 5, 10100}, {-4, 6, -10100}}},
      {"one string line only", {{3, 5.0, 10100}}, 0, {}},
      {"one of two crosses", {{3, 5.0, 10100}, {-4, 6.0, -10100, false, true}}, 1, {}},
      {"codes that are not valid become 0", {{3, 5.0, 90100}, {-4, 6.0}}, 1, {{3, 5, 0}, {-4, 6, 0}}},
      {"an invisible line that misses leaves a gap after the point before it",
       {{3, 5.0, 10100}, {-4, 6.0, 10200, true, true}}, 1, {{3, 5, 10100}, {3, G, 10200}}},
      {"an invisible line without a level leaves a gap where it crosses",
       {{3, 5.0, 10100}, {-4, -99999.0, 10200, true}}, 1, {{3, 5, 10100}, {-4, G, 10200}}},
      {"a line without a level that is not invisible adds nothing",
       {{3, 5.0, 10100}, {-4, -99999.0, 10200}, {-6, 7.0, 10300}}, 1, {{3, 5, 10100}, {-6, 7, 10300}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringRoad road;
    const SfLayerId id = road.Layer(8, c.lines);
    road.Add(id, {{-1, 1}, {1, 1}});  // the old line goes in every case
    EXPECT_EQ(iSfXsBuildStringLinesLayerLine(road.db, road.section, road.centre, road.Record(id)), c.result);
    if (c.rows.empty()) {
      EXPECT_EQ(road.Line(id), nullptr);
    } else {
      ASSERT_NE(road.Line(id), nullptr);
      ExpectRows(road.Line(id), c.rows);
    }
  }
}

TEST(StringLineLines, ClassMaskChoosesLayers) {
  const int numbers[] = {0, 5, 1, 2, 100, 30, 8};  // one per class, then one in none
  const struct {
    int mask;
    std::vector<bool> built;
  } cases[] = {
      {0, {false, false, false, false, false, false, true}},
      {0x3f, {true, true, true, true, true, true, true}},
      {0x1 | 0x8, {true, false, false, true, false, false, true}},
      {0x2 | 0x4 | 0x10 | 0x20, {false, true, true, false, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    StringRoad road;
    std::vector<SfLayerId> ids;
    for (int n : numbers) ids.push_back(road.Layer(n, {{3, 5.0}, {-4, 6.0}}));
    vSfDbSetChanged(road.db, 0);
    vSfDesignSetSkewAngle(0.3);
    EXPECT_EQ(iSfXsBuildStringLinesLines(road.db, road.section, c.mask), 1);
    EXPECT_EQ(dSfDesignGetSkewAngle(), 0.0);  // cleared on the way out
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(road.Line(ids[i]) != nullptr, c.built[i]) << numbers[i];
  }
}

TEST(StringLineLines, LockedSectionsAndMissingParts) {
  StringRoad road;
  const SfLayerId id = road.Layer(8, {{3, 5.0}, {-4, 6.0}});
  road.section->flags |= kSfSectLocked;
  EXPECT_EQ(iSfXsBuildStringLinesLines(road.db, road.section, 0x3f), 0);
  EXPECT_EQ(road.Line(id), nullptr);
  EXPECT_EQ(iSfXsBuildStringLinesLayerAllSections(road.db, road.Record(id)), 1);
  ASSERT_NE(road.Line(id), nullptr);
  ExpectRows(road.Line(id), {{3, 5}, {-4, 6}});

  EXPECT_EQ(iSfXsBuildStringLinesLines(nullptr, road.section, 0x3f), 0);
  EXPECT_EQ(iSfXsBuildStringLinesLines(road.db, nullptr, 0x3f), 0);
  EXPECT_EQ(iSfXsBuildStringLinesLayerAllSections(nullptr, road.Record(id)), 0);
  Road bare;
  EXPECT_EQ(iSfXsBuildStringLinesLines(bare.db, bare.section, 0x3f), 0);  // no design data
  vSfDbSetDesign(bare.db, SfDesignCreate());
  EXPECT_EQ(iSfXsBuildStringLinesLines(bare.db, bare.section, 0x3f), 0);  // no string-line table
}

TEST(StringLineLines, MaskTable) {
  const struct {
    int number, bit;
  } classes[] = {{0, 1}, {47, 1}, {5, 2}, {73, 2}, {1, 4}, {10, 4}, {2, 8}, {100, 0x10}, {30, 0x20}, {39, 0x20}};
  for (const auto& c : classes) {
    EXPECT_TRUE(boSfXsBuildStringLinesMaskTakes(c.bit, c.number)) << c.number;
    EXPECT_FALSE(boSfXsBuildStringLinesMaskTakes(0x3f & ~c.bit, c.number)) << c.number;
  }
  for (int n : {8, 11, 20, 44, 53}) EXPECT_TRUE(boSfXsBuildStringLinesMaskTakes(0, n)) << n;
}

}  // namespace
