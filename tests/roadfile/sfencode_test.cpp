// Value encodings of the keyword sections: tokens and numbers, row blocks, identifier lists, layer
// references in their three forms, drawing styles both ways and old point codes.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

namespace {

// Writes lines into a memory document's text section and gives the body lines back as read.
class SectionRoundTrip {
 public:
  SectionRoundTrip() : doc_(AfDocCreate(nullptr)) {
    vAfDocSetType(doc_, "t");
    sect_ = pAfSectAdd(doc_, "S", kAfKindText);
    boAfDocWriteHeader(doc_);
  }
  ~SectionRoundTrip() {
    if (in_) vAfDocClose(in_);
    vAfDocClose(doc_);
  }
  AfDoc* doc() { return doc_; }
  AfSect* sect() { return sect_; }
  // Ends the document and opens it for reading; the section found.
  AfSect* Reopen() {
    vAfDocFlush(doc_);
    const char* t = nullptr;
    long n = 0;
    boAfDocGetText(doc_, &t, &n);
    text_.assign(t, static_cast<size_t>(n));
    in_ = AfDocOpenMem(text_.data(), static_cast<long>(text_.size()));
    return in_ ? pAfSectFind(in_, "S", kAfKindText) : nullptr;
  }
  AfDoc* in() { return in_; }
  std::vector<std::string> Lines() {
    AfSect* s = Reopen();
    std::vector<std::string> out;
    SfFileLines lines(in_, s);
    for (const char* l; lines.Next(&l);) out.emplace_back(l);
    return out;
  }

 private:
  AfDoc* doc_;
  AfSect* sect_ = nullptr;
  AfDoc* in_ = nullptr;
  std::string text_;
};

TEST(SfEncodeTest, TokensAndNumbers) {
  char buf[kSfFileLineSize];
  const char* cur = "KEY \"two words\"  next 12.5 -3";
  EXPECT_STREQ(sSfFileNextToken(buf, &cur), "KEY");
  EXPECT_STREQ(sSfFileNextToken(buf, &cur), "two words");
  EXPECT_STREQ(sSfFileNextToken(buf, &cur), "next");
  EXPECT_DOUBLE_EQ(dSfFileNextDouble(&cur), 12.5);
  EXPECT_EQ(iSfFileNextInt(&cur), -3);
  EXPECT_EQ(iSfFileNextInt(&cur), 0);  // a missing value reads as zero
  EXPECT_DOUBLE_EQ(dSfFileNextDouble(&cur), 0.0);

  const char* empty = "\"\" x";
  const char* token = sSfFileNextToken(buf, &empty);
  EXPECT_STREQ(token, "");
  EXPECT_NE(token, buf);  // the shared empty text
  const char* none = nullptr;
  EXPECT_STREQ(sSfFileNextToken(buf, &none), "");

  std::string s;
  const char* cur2 = "  ";
  SfFileKeyValueString(s, &cur2, "dflt");
  EXPECT_EQ(s, "dflt");

  const char* code = "123";  // kind 3, number 12
  const SfLayerId id = lSfFileNextLayerId(&code);
  EXPECT_EQ(iSfLayerIdGetKind(id), 3);
  EXPECT_EQ(iSfLayerIdGetNumber(id), 12);
}

// The row encoder rounds by itself for common magnitudes: it must print exactly what the format
// library prints, including halves that are exact in binary (to even), values just beside them, a
// negative value that rounds to zero, and the magnitudes it hands on.
TEST(SfEncodeTest, FixedDecimalsMatchTheFormatLibrary) {
  const double cases[] = {0.0, -0.0, 2.5, 10100, 0.96875, 0.03125, -0.03125, 312.5, 0.00005, -0.00001,
                          std::nextafter(0.96875, 0.0), std::nextafter(0.96875, 1.0), 100.125f, -26.0f + 4.0f * 3,
                          6543210.123456789, 1234567.00005, 2.675, 1e-300, 9007199254740991.0, 1e15,
                          1e300, -1e300, INFINITY, -INFINITY, NAN};
  for (const int decimals : {1, 3, 4, 6, 9, 0, 12}) {
    for (const double v : cases) {
      fmt::memory_buffer fixed;
      vSfFileAppendFixed(fixed, v, decimals);
      const std::string want = fmt::format("{:.{}f}", v, decimals);
      EXPECT_EQ(fmt::to_string(fixed), want) << v << " with " << decimals;
      fmt::memory_buffer trimmed;
      vSfFileAppendTrimmed(trimmed, v, decimals);
      std::string cut = want;
      if (cut.find('.') != std::string::npos) {
        while (cut.back() == '0') cut.pop_back();
        if (cut.back() == '.') cut.pop_back();
      }
      EXPECT_EQ(fmt::to_string(trimmed), cut) << v << " with " << decimals;
    }
  }
  fmt::memory_buffer row;
  vSfFileAppendTrimmed(row, -0.00001, 4);
  EXPECT_EQ(fmt::to_string(row), "-0");
}

TEST(SfEncodeTest, RowBlockHandsBackTheLineThatEndsIt) {
  SectionRoundTrip rt;
  for (const char* l : {":BLOCK 1", " 1.0 2.0", " -1 .5", "NEXTKEY 7"}) vSfFileWriteKeyLine(rt.doc(), rt.sect(), l);
  AfSect* s = rt.Reopen();
  SfFileLines lines(rt.in(), s);
  std::vector<std::string> keys;
  int rows = 0;
  for (const char* l; lines.Next(&l);) {
    if (boSfFileIsRowLine(l)) {
      ++rows;
      continue;
    }
    keys.emplace_back(l);
    // A block loop: rows until the first line that is no row, which is handed back.
    while (lines.Next(&l) && boSfFileIsRowLine(l)) ++rows;
    if (l && !boSfFileIsRowLine(l)) lines.Unread();
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(keys, (std::vector<std::string>{":BLOCK 1", "NEXTKEY 7"}));
}

TEST(SfEncodeTest, IdListsComeBackWholeAndEmptyListsWriteNothing) {
  SectionRoundTrip rt;
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 500; ++i) ids.push_back(i % 2 ? 4000000000u - i : 1000000000u + i);
  const std::vector<uint32_t> empty;
  vSfFileWriteIdList(rt.doc(), rt.sect(), "EMPTY", &empty);
  vSfFileWriteIdList(rt.doc(), rt.sect(), "NONE", nullptr);
  vSfFileWriteIdList(rt.doc(), rt.sect(), "IDS", &ids);
  const std::vector<std::string> lines = rt.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const char* cur = lines[0].c_str();
  char buf[kSfFileLineSize];
  EXPECT_STREQ(sSfFileNextToken(buf, &cur), "IDS");
  std::vector<uint32_t> back;
  while (*sSfFileNextToken(buf, &cur)) back.push_back(static_cast<uint32_t>(std::atoi(buf)));
  EXPECT_EQ(back, ids);
  EXPECT_NE(lines[0].find(" -294967297"), std::string::npos);  // written as signed 32-bit numbers
}

TEST(SfEncodeTest, LayerReferencesShortLongAndQuoted) {
  SfMassTypeLayerList list{};
  vSfMassTypeLayerListInit(&list, 2, 1);
  SfMassTypeLayer* plain = pSfMassTypeLayerListAdd(&list);
  vSfMassTypeLayerSetId(plain, lSfLayerIdFromCode(13));
  SfMassTypeLayer* named = pSfMassTypeLayerListAdd(&list);
  vSfMassTypeLayerSetId(named, lSfLayerIdFromCode(13));
  named->offset = 0.25f;
  vSfMassTypeLayerSetName(named, "two words");
  SfMassTypeLayer* full = pSfMassTypeLayerListAdd(&list);
  vSfMassTypeLayerSetId(full, lSfLayerIdFromCode(24));
  full->offset = -1.5f;
  full->method = 2;
  full->flags = 16;
  full->priority = 3;
  full->value = 2.0f;
  vSfMassTypeLayerSetText(full, "7");
  SfMassTypeLayer* zeroText = pSfMassTypeLayerListAdd(&list);  // text not above 0: still short
  vSfMassTypeLayerSetId(zeroText, lSfLayerIdFromCode(31));
  vSfMassTypeLayerSetText(zeroText, "0");
  SfMassTypeLayer* wordText = pSfMassTypeLayerListAdd(&list);  // a text that is no number is kept
  vSfMassTypeLayerSetId(wordText, lSfLayerIdFromCode(31));
  vSfMassTypeLayerSetText(wordText, "abc");
  SfMassTypeLayer* method2 = pSfMassTypeLayerListAdd(&list);  // method only with an offset
  vSfMassTypeLayerSetId(method2, lSfLayerIdFromCode(41));
  method2->method = 2;
  method2->priority = 1;

  EXPECT_EQ(SfFileFormatLayerRef(plain), "13");
  EXPECT_EQ(SfFileFormatLayerRef(named), "\"13|0.25|two words|||||\"");
  EXPECT_EQ(SfFileFormatLayerRef(full), "24|-1.5||16|2|3|2|7");
  EXPECT_EQ(SfFileFormatLayerRef(zeroText), "31");
  EXPECT_EQ(SfFileFormatLayerRef(wordText), "31|||||||abc");
  EXPECT_EQ(SfFileFormatLayerRef(method2), "41|||||1||");

  SectionRoundTrip rt;
  SfMassTypeLayerList none{};
  vSfFileWriteLayerRefList(rt.doc(), rt.sect(), "EMPTY", &none);
  vSfFileWriteLayerRefList(rt.doc(), rt.sect(), "LAYERS", &list);
  const std::vector<std::string> lines = rt.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "LAYERS 13 \"13|0.25|two words|||||\" 24|-1.5||16|2|3|2|7 31 31|||||||abc 41|||||1||");
  vSfMassTypeLayerListClear(&list);
}

// The unset style with no layer number and no hatch fill: only what a case sets is written.
SfDrawStyle Style() {
  SfDrawStyle s;
  vSfDrawStyleInit(&s);
  s.gdpln = -1;
  s.hatchFillColor = -1;
  return s;
}

TEST(SfEncodeTest, DrawingStyleText) {
  struct Case {
    const char* what;
    void (*set)(SfDrawStyle&);
    const char* text;
  };
  const Case cases[] = {
      {"plain", [](SfDrawStyle& s) { s.color = 5; s.lineType = 1; s.hatchFillColor = -1; },
       "Color:5 "},
      {"mat and layer", [](SfDrawStyle& s) { s.color = 2; s.mat = 0; s.gdpln = 7; s.lineType = 1; s.hatchFillColor = -1; },
       "Color:2 Mat:0 GDPLN:7 "},
      {"line kind 0", [](SfDrawStyle& s) { s.color = 1; s.lineType = 0; s.hatchFillColor = -1; },
       "Color:1 LType:GDPLT(0) "},
      {"line kind 3", [](SfDrawStyle& s) {
         s.color = 1; s.lineType = 3; s.lineParams[0] = 2.0f; s.lineParams[1] = 0.5f; s.hatchFillColor = -1; },
       "Color:1 LType:GDPLT(3 2.000 0.500) "},
      {"inner zero kept", [](SfDrawStyle& s) {
         s.color = 1; s.lineType = 4; s.lineParams[0] = 1.0f; s.lineParams[2] = 0.25f; s.hatchFillColor = -1; },
       "Color:1 LType:GDPLT(4 1.000 0.000 0.250) "},
      {"symbol", [](SfDrawStyle& s) {
         s.color = 1; s.lineType = 1; s.edgeSymbol = 4; s.symbolParams[0] = 5.0f; s.symbolParams[1] = 1.5f;
         s.hatchFillColor = -1; },
       "Color:1 LSymb:EdgSymbol(4 5.000 1.500 0.000) "},
      {"hatch", [](SfDrawStyle& s) {
         s.color = 1; s.lineType = 1; s.hatchFillColor = 0; s.hatchType = 3; s.hatchPattern = 12;
         s.hatchAngle = 45.0f; s.hatchFactor = 2.0f; },
       "Color:1 Hatch:Hatch(HType:3 HGdpType:12 HAng:45.000 HFact:2.000) "},
      {"hatch fill colour", [](SfDrawStyle& s) {
         s.color = 1; s.lineType = 1; s.hatchFillColor = 9; s.hatchType = 0; s.hatchPattern = 12; s.hatchFactor = 1.0f; },
       "Color:1 Hatch:Hatch(HFillCol:9 HType:0 HFact:1.000) "},
  };
  for (const Case& c : cases) {
    SfDrawStyle s = Style();
    c.set(s);
    char text[kSfStyleTextSize] = "";
    EXPECT_STREQ(sSfFileFormatColorStyle(text, &s), c.text) << c.what;
    // The text parses back to a style that writes the same text.
    SfDrawStyle back = Style();
    vSfFileParseAppearance(&back, text);
    char again[kSfStyleTextSize] = "";
    EXPECT_STREQ(sSfFileFormatColorStyle(again, &back), c.text) << c.what;
  }
}

TEST(SfEncodeTest, DrawingStyleParseDefaults) {
  SfDrawStyle s = Style();
  s.lineType = 3;
  s.edgeSymbol = 2;
  s.hatchType = 2;
  s.mat = 4;
  vSfFileParseAppearance(&s, "Color:5");
  EXPECT_EQ(s.color, 5);
  EXPECT_EQ(s.lineType, 1);
  EXPECT_EQ(s.edgeSymbol, 0);
  EXPECT_FLOAT_EQ(s.symbolParams[0], 5.0f);
  EXPECT_FLOAT_EQ(s.symbolParams[1], 1.5f);
  EXPECT_EQ(s.hatchType, 2);  // the rest unchanged
  EXPECT_EQ(s.mat, 4);

  SfDrawStyle h = Style();
  h.lineType = 3;
  h.edgeSymbol = 2;
  vSfFileParseAppearance(&h, "Hatch:Hatch(HType:1) Unknown:3");
  EXPECT_EQ(h.hatchType, 1);
  EXPECT_FLOAT_EQ(h.hatchFactor, 1.0f);
  EXPECT_EQ(h.lineType, 3);  // a lone hatch item gives no line or symbol defaults
  EXPECT_EQ(h.edgeSymbol, 2);

  SfDrawStyle l = Style();
  l.lineParams[0] = 9.0f;
  l.lineParams[3] = 9.0f;
  vSfFileParseAppearance(&l, "LType:GDPLT(1 7.0) LSymb:nothing");
  EXPECT_EQ(l.lineType, 1);
  EXPECT_FLOAT_EQ(l.lineParams[0], 9.0f);  // kind 1 stops the reading
  EXPECT_FLOAT_EQ(l.lineParams[3], 0.0f);
}

TEST(SfEncodeTest, OldPointCodes) {
  const int cases[][2] = {{10305, 10305}, {10005, 10500}, {-20007, -20700}, {0, 0}, {-10009, -10900}, {30010, 30010}};
  for (const auto& c : cases) EXPECT_EQ(iSfConvOldPointCode(c[0]), c[1]) << c[0];
  EXPECT_LT(iSfConvOldPointCode(-2147483647 - 1), 0);  // no overflow at the end of the range
}

}  // namespace
