// The string-line sections: section names formed from the layer code, layers without lines or without
// vertical alignments, and layers whose codes are too long for the plain VERLINE name.
#include "roadfile/sfsectstringlines.h"

#include <gtest/gtest.h>

#include <string>

#include "design/stringlines.h"
#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "support/sffiletest.h"
#include "vx2gr.h"

using vnt_test::SfFileTest;

namespace {

// A line of two points named name in the layer's set, with a vertical alignment of two points when
// withVer.
GrLine* AddLine(SfStringLinesLayer* r, int id, const char* name, double height, bool withVer) {
  GrLine* l = SfAlignCreateLineWithId(r->lines, id, 0);
  LiLineAddP(l, nullptr, GeoPoint3d{0.0, height, 0.0});
  LiLineAddP(l, nullptr, GeoPoint3d{10.0, height, 0.0});
  vSfAlignLineSetName(r->lines->lines, l, name);
  // Without this block the line stays in the layer with no vertical alignment at all, which is the
  // state the section test needs for layer 73.
  if (withVer) {
    SfVerLine* v = SfVerLineCreate();
    vSfAlignLineSetVerLine(r->lines, l, v);
    pSfVerLineAddPoint(v, 0.0, height, 0.0, 0.0);
    // The second point lies one unit above the first, so a height of 5.0 gives 5.0 at 0 and 6.0 at
    // 10.
    pSfVerLineAddPoint(v, 10.0, height + 1.0, 0.0, 0.0);
  }
  return l;
}

// Gives each test a database whose design holds an empty string-line table. Tests fill it through
// Layer and AddLine, and after a load they look the table up again with Table(db_) instead of
// going on with table_.
class StringLines : public SfFileTest {
 protected:
  void SetUp() override {
    SfFileTest::SetUp();
    // The design has to be in the database before the table, because the table is attached to
    // whatever pSfDbGetDesign returns.
    vSfDbSetDesign(db_, SfDesignCreate());
    table_ = SfStringLinesLayersCreate();
    vSfDesignSetStringLines(pSfDbGetDesign(db_), table_);
  }
  SfStringLinesLayer* Layer(unsigned code) {
    // The add call's result is not used, so the layer is fetched by a lookup with the same id.
    vSfStringLinesLayerAdd(table_, lSfLayerIdFromCode(static_cast<int>(code)));
    return pSfStringLinesLayerFind(table_, lSfLayerIdFromCode(static_cast<int>(code)));
  }
  // Saves and loads back into db_; the saved text.
  std::string SaveLoad() {
    const std::string text = Saved(db_, "s.sfi");
    // An EXPECT and not an ASSERT, because gtest's fatal checks can only return from void
    // functions and this one returns the text.
    EXPECT_EQ(boSfFileLoad(db_, Path("s.sfi").c_str()), 1);
    return text;
  }
  static const SfStringLinesLayers* Table(const SfDb* db) { return pSfDesignGetStringLines(pSfDbGetDesign(db)); }
  SfStringLinesLayers* table_ = nullptr;
};

// Layer 51 has a line with heights, 62 has nothing and 73 has a line without heights, so the three
// together cover which sections a layer causes.
TEST_F(StringLines, SectionsPerLayerAsTheLayersNeedThem) {
  AddLine(Layer(51), 1, "K1", 5.0, true);
  Layer(62);  // no lines
  AddLine(Layer(73), 2, "K2", 7.0, false);
  const std::string text = SaveLoad();
  EXPECT_TRUE(Has(text, "[+O_STRINGLINESLAYERS]"));
  // The layer list names every layer, including 62, which gets no section of its own; that list is
  // what brings it back on loading.
  for (const char* line : {"LAYER 51", "LAYER 62", "LAYER 73"}) EXPECT_TRUE(Has(text, line)) << line;
  EXPECT_NE(text.find("[+L_STRINGLINESSURFACES_51]"), std::string::npos);
  EXPECT_NE(text.find("[+O_VERLINESTRINGLINESSURFACES_51]"), std::string::npos);
  EXPECT_NE(text.find("[+L_STRINGLINESSURFACES_73]"), std::string::npos);
  // Both kinds of section name end in an underscore and the layer code, so this one search rules
  // out the line section and the vertical section for 62.
  EXPECT_EQ(text.find("_62"), std::string::npos);
  EXPECT_EQ(text.find("VERLINESTRINGLINESSURFACES_73"), std::string::npos);

  const SfStringLinesLayers* t = Table(db_);
  ASSERT_EQ(iSfStringLinesLayersCount(t), 3);
  const SfStringLinesLayer* r51 = pSfStringLinesLayerFind(t, lSfLayerIdFromCode(51));
  const SfStringLinesLayer* r62 = pSfStringLinesLayerFind(t, lSfLayerIdFromCode(62));
  const SfStringLinesLayer* r73 = pSfStringLinesLayerFind(t, lSfLayerIdFromCode(73));
  ASSERT_TRUE(r51 && r62 && r73);
  // The empty layer still has a line set after loading, only with no first line in it.
  EXPECT_EQ(LiLinesGetFirst(r62->lines->lines), nullptr);
  GrLine* k1 = pSfStringLinesLayerLineByName(r51, "K1");
  ASSERT_NE(k1, nullptr);
  ASSERT_NE(pSfAlignLineGetVerLine(k1), nullptr);
  EXPECT_EQ(iSfVerLineCount(pSfAlignLineGetVerLine(k1)), 2);
  GrLine* k2 = pSfStringLinesLayerLineByName(r73, "K2");
  ASSERT_NE(k2, nullptr);
  EXPECT_EQ(pSfAlignLineGetVerLine(k2), nullptr);
  // Names are looked up within one layer, so K1 of layer 51 must not turn up in 73.
  EXPECT_EQ(pSfStringLinesLayerLineByName(r73, "K1"), nullptr);
}

TEST_F(StringLines, LongLayerCodesKeepSectionsOfTheirOwn) {
  // Two codes that agree in all but their last two digits.
  const unsigned a = 1234567801, b = 1234567811;
  // The long code drops SURFACES from the name: with it the name would have 37 characters, without
  // it 29, as many as the name for code 51 has.
  EXPECT_EQ(SfFileStringLinesVerName(lSfLayerIdFromCode(51)), "VERLINESTRINGLINESSURFACES_51");
  EXPECT_EQ(SfFileStringLinesVerName(lSfLayerIdFromCode(static_cast<int>(a))), "VERLINESTRINGLINES_1234567801");
  // Both lines have id 1, so only the layer keeps them apart. The heights differ, so vertical data
  // that landed in the wrong layer would show below.
  AddLine(Layer(a), 1, "A", 1.0, true);
  AddLine(Layer(b), 1, "B", 2.0, true);
  SaveLoad();
  const SfStringLinesLayers* t = Table(db_);
  for (const auto& [code, name, height] : {std::tuple{a, "A", 1.0}, std::tuple{b, "B", 2.0}}) {
    const SfStringLinesLayer* r = pSfStringLinesLayerFind(t, lSfLayerIdFromCode(static_cast<int>(code)));
    ASSERT_NE(r, nullptr) << code;
    GrLine* l = pSfStringLinesLayerLineByName(r, name);
    ASSERT_NE(l, nullptr) << code;
    const SfVerLine* v = pSfAlignLineGetVerLine(l);
    ASSERT_NE(v, nullptr) << code;
    EXPECT_EQ(pSfVerLineGetFirst(v)->height, height) << code;
  }
}

TEST_F(StringLines, ReadingReplacesTheTable) {
  AddLine(Layer(51), 1, "K1", 5.0, false);
  // Only the LAYER lines count: OTHER 31 adds nothing, and LAYER without a number gives code 0.
  // Two layers remain, as 51 from before the load is gone.
  Load("13", {{"STRINGLINESLAYERS", {"LAYER 21", "OTHER 31", "LAYER"}}});
  const SfStringLinesLayers* t = Table(db_);
  ASSERT_EQ(iSfStringLinesLayersCount(t), 2);
  // Code 0 comes ahead of 21 although its line was read last, so the table does not follow the
  // file's order here.
  EXPECT_EQ(pSfStringLinesLayerFirst(t)->layerId, lSfLayerIdFromCode(0));
  EXPECT_EQ(pSfStringLinesLayerNext(pSfStringLinesLayerFirst(t))->layerId, lSfLayerIdFromCode(21));
}

}  // namespace
