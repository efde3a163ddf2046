// The exchange document: exact bytes of a small document, reading it back, refusals, extents after
// close, texts that must not break lines, write failures and the clipboard round trip.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/clipboard.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "vx2gr.h"

namespace {

namespace fs = std::filesystem;

class AsciiDocTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("asciidoc_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string MemText(AfDoc* doc) {
    const char* text = nullptr;
    long len = 0;
    EXPECT_TRUE(boAfDocGetText(doc, &text, &len));
    return std::string(text, static_cast<size_t>(len));
  }
  fs::path dir_;
};

std::string Pad70(std::string s) { return s.append(70 - s.size(), '!'); }
const std::string kEmptyExtent = Pad70("_EXTENT 99999999 99999999 -99999999 -99999999 ");

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2) out.push_back(text.substr(at, e - at));
  return out;
}

// A document with a header key holding a line feed, a key with an empty value, a line section with
// three columns and a text section of two lines.
void WriteSmall(AfDoc* doc) {
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "NOTE", "first\nsecond\r");
  vAfKeySet(doc, nullptr, "EMPTY", "");
  AfSect* lines = pAfSectAdd(doc, "MASSLINES", kAfKindLines);
  vAfSectSetColumn(doc, lines, 0, "CHAIN");
  vAfSectSetColumn(doc, lines, 1, "MASSID");
  vAfSectSetColumn(doc, lines, 2, "EXACTLINE");
  vAfSectSetColumn(doc, lines, 5, "IGNORED");
  AfSect* text = pAfSectAdd(doc, "ADMDATA", kAfKindText);
  vAfKeySet(doc, text, "ROWS", "2");
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfSectWriteLine(doc, text, "PROJECT road 7"));
  ASSERT_TRUE(boAfSectWriteLine(doc, text, ""));
}

const std::string kSmallGolden = std::string("[VNTFILE_ASCII]\r\n_VERSION 2\r\n_FILETYPE sfi\r\n") +
                                 "_INDEX !!!!!!!!!!!!!!!!!!!!\r\n" + kEmptyExtent + "\r\n" +
                                 "NOTE first\\nsecond\r\n"
                                 "EMPTY \r\n"
                                 "[L_MASSLINES]\r\n" +
                                 kEmptyExtent + "\r\n" +
                                 "_FIELDNAMES CHAIN;MASSID;EXACTLINE;\r\n"
                                 "[O_ADMDATA]\r\n"
                                 "ROWS 2\r\n"
                                 "[+L_MASSLINES]\r\n"  // every earlier section gets its body start too
                                 "[+O_ADMDATA]\r\n"
                                 "PROJECT road 7\r\n"
                                 "\r\n"
                                 "[END]\r\n";

TEST_F(AsciiDocTest, SmallDocumentBytesAndReadBack) {
  AfDoc* doc = AfDocCreate(Path("small.txt").c_str());
  ASSERT_NE(doc, nullptr);
  WriteSmall(doc);
  vAfDocClose(doc);
  const std::string bytes = Slurp(Path("small.txt"));
  EXPECT_EQ(bytes, kSmallGolden);

  AfDoc* mem = AfDocCreate(nullptr);
  WriteSmall(mem);
  vAfDocFlush(mem);
  EXPECT_EQ(MemText(mem), kSmallGolden);
  EXPECT_STREQ(sAfDocGetName(mem), "ClipBoard");
  vAfDocClose(mem);

  AfDoc* in = AfDocOpenFile(Path("small.txt").c_str());
  ASSERT_NE(in, nullptr);
  EXPECT_STREQ(sAfDocGetType(in), "sfi");
  EXPECT_EQ(iAfDocGetVersion(in), 2);
  EXPECT_STREQ(sAfKeyGet(in, nullptr, "NOTE"), "first\\nsecond");
  EXPECT_STREQ(sAfKeyGet(in, nullptr, "EMPTY"), "");
  EXPECT_STREQ(sAfKeyGet(in, nullptr, "ABSENT"), "");
  const char *key, *value;
  ASSERT_TRUE(boAfKeyGetAt(in, nullptr, 1, &key, &value));
  EXPECT_STREQ(key, "EMPTY");
  EXPECT_FALSE(boAfKeyGetAt(in, nullptr, 2, &key, &value));
  EXPECT_STREQ(key, "");

  AfSect* lines = pAfSectFind(in, "MASSLINES", kAfKindLines);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(iAfSectColumnCount(in, lines), 3);
  const char* col;
  ASSERT_TRUE(boAfSectGetColumn(in, lines, 2, &col));
  EXPECT_STREQ(col, "EXACTLINE");
  long id;
  EXPECT_EQ(lAfObjReadNext(in, lines, &id), -1);  // empty extent: not searched

  AfSect* text = pAfSectFind(in, "ADMDATA", kAfKindText);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(pAfSectFind(in, "ADMDATA", kAfKindLines), nullptr);
  EXPECT_STREQ(sAfKeyGet(in, text, "ROWS"), "2");
  const char* line;
  int len;
  ASSERT_TRUE(boAfSectReadLine(in, text, &line, &len));
  EXPECT_STREQ(line, "PROJECT road 7");
  EXPECT_EQ(len, 14);
  ASSERT_TRUE(boAfSectReadLine(in, text, &line, &len));
  EXPECT_STREQ(line, "");
  EXPECT_FALSE(boAfSectReadLine(in, text, &line, &len));
  // Finding the section again starts its body over.
  ASSERT_EQ(pAfSectFind(in, "ADMDATA", kAfKindText), text);
  ASSERT_TRUE(boAfSectReadLine(in, text, &line, &len));
  EXPECT_STREQ(line, "PROJECT road 7");
  vAfDocClose(in);
}

TEST_F(AsciiDocTest, EmptyTextSectionHasNoBodyLine) {
  AfDoc* doc = AfDocCreate(nullptr);
  vAfDocSetType(doc, "sfi");
  pAfSectAdd(doc, "EMPTY", kAfKindText);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  vAfDocFlush(doc);
  const std::string text = MemText(doc);
  vAfDocClose(doc);
  EXPECT_EQ(text.find("[+O_EMPTY]"), std::string::npos);
  EXPECT_NE(text.find("[O_EMPTY]\r\n[END]\r\n"), std::string::npos);
  AfDoc* in = AfDocOpenMem(text.data(), static_cast<long>(text.size()));
  ASSERT_NE(in, nullptr);
  AfSect* s = pAfSectFind(in, "EMPTY", kAfKindText);
  ASSERT_NE(s, nullptr);
  const char* line;
  int len;
  EXPECT_FALSE(boAfSectReadLine(in, s, &line, &len));
  vAfDocClose(in);
}

TEST_F(AsciiDocTest, Refusals) {
  AfDoc* doc = AfDocCreate(Path("full.txt").c_str());
  WriteSmall(doc);
  vAfDocClose(doc);
  const std::string whole = Slurp(Path("full.txt"));
  const std::string cutText = whole.substr(0, whole.size() - 7);  // without "[END]\r\n"
  std::ofstream(Path("cut.txt"), std::ios::binary) << cutText;
  EXPECT_EQ(AfDocOpenFile(Path("cut.txt").c_str()), nullptr);
  AfDoc* mem = AfDocOpenMem(cutText.data(), static_cast<long>(cutText.size()));
  EXPECT_NE(mem, nullptr);
  vAfDocClose(mem);
  AfDoc* file = AfDocOpenFile(Path("full.txt").c_str());
  EXPECT_NE(file, nullptr);
  vAfDocClose(file);

  const std::string hello = "hello\r\n[O_X]\r\n[END]\r\n";
  EXPECT_EQ(AfDocOpenMem(hello.data(), static_cast<long>(hello.size())), nullptr);
  const std::string noSections = "[VNTFILE_ASCII]\r\n_VERSION 2\r\n_FILETYPE sfi\r\n[END]\r\n";
  EXPECT_EQ(AfDocOpenMem(noSections.data(), static_cast<long>(noSections.size())), nullptr);
  EXPECT_EQ(AfDocOpenFile(Path("absent.txt").c_str()), nullptr);

  std::string shown;
  auto old = plat::SetMessageBoxHandler([&](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
    shown = text;
    return 1;
  });
  const std::string bad = Path("no/such/folder/x.txt");
  EXPECT_EQ(AfDocCreate(bad.c_str()), nullptr);
  plat::SetMessageBoxHandler(old);
  EXPECT_EQ(shown, "Error creating:\n" + bad);
}

// A line section whose declared extent is empty holds no records and is not searched, even when a
// body follows in the text.
TEST_F(AsciiDocTest, SectionWithEmptyExtentIsNotSearched) {
  auto text = [](const std::string& extent) {
    return "[VNTFILE_ASCII]\r\n_VERSION 2\r\n[L_A]\r\n" + extent +
           "\r\n[+L_A]\r\n:L 4\r\n_EXTENT 0 0 1 1 \r\nGUID \r\n/XY\r\n0 0\r\n1 1\r\n[END]\r\n";
  };
  for (const auto& [extent, expect] :
       std::vector<std::pair<std::string, long>>{{kEmptyExtent, -1}, {Pad70("_EXTENT 0 0 1 1 "), kAfKindLines}}) {
    const std::string t = text(extent);
    AfDoc* in = AfDocOpenMem(t.data(), static_cast<long>(t.size()));
    ASSERT_NE(in, nullptr);
    long id = 0;
    EXPECT_EQ(lAfObjReadNext(in, pAfSectFind(in, "A", kAfKindLines), &id), expect);
    vAfDocClose(in);
  }
}

GrLine* MakeLine(std::initializer_list<GeoPoint2d> pts) {
  GrLine* l = LiLineCreate(0, 8, 0);
  for (const GeoPoint2d& p : pts) LiLineAddP2d(l, nullptr, p);
  return l;
}

TEST_F(AsciiDocTest, ExtentsAfterCloseKeepTheFileLength) {
  auto write = [&](AfDoc* doc, GrLine* a, GrLine* b) {
    vAfDocSetType(doc, "x");
    AfSect* s1 = pAfSectAdd(doc, "ONE", kAfKindLines);
    AfSect* s2 = pAfSectAdd(doc, "TWO", kAfKindLines);
    AfSect* s3 = pAfSectAdd(doc, "NOTES", kAfKindText);
    ASSERT_TRUE(boAfDocWriteHeader(doc));
    ASSERT_TRUE(boAfLineWrite(doc, s1, a, nullptr, nullptr));
    ASSERT_TRUE(boAfLineWrite(doc, s2, b, nullptr, nullptr));
    ASSERT_TRUE(boAfSectWriteLine(doc, s3, "note"));
  };
  GrLine* a = MakeLine({{100.5, 200.25}, {150, 260}});
  GrLine* b = MakeLine({{-20.5, 210}, {120, 300.5}});
  AfDoc* mem = AfDocCreate(nullptr);
  write(mem, a, b);
  const long before = static_cast<long>(MemText(mem).size());
  vAfDocClose(mem);

  AfDoc* doc = AfDocCreate(Path("ext.txt").c_str());
  write(doc, a, b);
  vAfDocClose(doc);
  const std::string bytes = Slurp(Path("ext.txt"));
  EXPECT_EQ(static_cast<long>(bytes.size()), before + 7);  // only "[END]" and its line end were added
  const auto lines = SplitCrLf(bytes);
  EXPECT_EQ(lines[4], Pad70("_EXTENT -21 200 150 301 "));
  EXPECT_EQ(lines[6], Pad70("_EXTENT 100 200 150 260 "));
  EXPECT_EQ(lines[8], Pad70("_EXTENT -21 210 120 301 "));

  AfDoc* in = AfDocOpenFile(Path("ext.txt").c_str());
  ASSERT_NE(in, nullptr);
  const GeoBox2d* e = pAfSectExtent(in, nullptr);
  EXPECT_EQ(e->minX, -21);
  EXPECT_EQ(e->maxY, 301);
  vAfDocClose(in);
  vLiLineDelete(a);
  vLiLineDelete(b);
}

TEST_F(AsciiDocTest, HugeCoordinatesAreClampedInThePlaceholder) {
  GrLine* l = MakeLine({{-1e300, 5}, {1e300, 1e18}});
  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* s = pAfSectAdd(doc, "BIG", kAfKindLines);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfLineWrite(doc, s, l, nullptr, nullptr));
  vAfDocFlush(doc);
  const std::string text = MemText(doc);
  vAfDocClose(doc);
  vLiLineDelete(l);
  const auto lines = SplitCrLf(text);
  const std::string clamped = "_EXTENT -9999999999999 5 9999999999999 9999999999999 ";
  EXPECT_EQ(lines[4], Pad70(clamped));
  EXPECT_EQ(lines[5], "[L_BIG]");
  EXPECT_EQ(lines[6], Pad70(clamped));
  EXPECT_EQ(lines[7], "[+L_BIG]");
  AfDoc* in = AfDocOpenMem(text.data(), static_cast<long>(text.size()));
  ASSERT_NE(in, nullptr);
  long id;
  EXPECT_EQ(lAfObjReadNext(in, pAfSectFind(in, "BIG", kAfKindLines), &id), kAfKindLines);
  vAfDocClose(in);
}

// Line feeds and carriage returns inside written texts never start a line of their own.
TEST_F(AsciiDocTest, TextsCannotBreakTheDocument) {
  const char* evil = "v\r\n[END]\r\nKEY x\n[+O_T]";
  AfDoc* doc = AfDocCreate(nullptr);
  vAfDocSetType(doc, "t\n[END]");
  vAfKeySet(doc, nullptr, "H", evil);
  AfSect* s = pAfSectAdd(doc, "T", kAfKindText);
  vAfKeySet(doc, s, "K", evil);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfSectWriteLine(doc, s, evil));
  ASSERT_TRUE(boAfSectWriteLine(doc, s, "after"));
  vAfDocFlush(doc);
  const std::string text = MemText(doc);
  vAfDocClose(doc);
  const auto lines = SplitCrLf(text);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[END]"), 1);
  EXPECT_EQ(lines.back(), "[END]");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[+O_T]"), 1);
  AfDoc* in = AfDocOpenMem(text.data(), static_cast<long>(text.size()));
  ASSERT_NE(in, nullptr);
  const std::string flat = "v\\n[END]\\nKEY x\\n[+O_T]";
  EXPECT_STREQ(sAfKeyGet(in, nullptr, "H"), flat.c_str());
  EXPECT_STREQ(sAfDocGetType(in), "t\\n[END]");
  AfSect* t = pAfSectFind(in, "T", kAfKindText);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(sAfKeyGet(in, t, "K"), flat.c_str());
  EXPECT_EQ(iAfKeyCount(in, t), 1);
  const char* line;
  int len;
  ASSERT_TRUE(boAfSectReadLine(in, t, &line, &len));
  EXPECT_EQ(std::string(line), flat);
  ASSERT_TRUE(boAfSectReadLine(in, t, &line, &len));
  EXPECT_STREQ(line, "after");
  EXPECT_FALSE(boAfSectReadLine(in, t, &line, &len));
  vAfDocClose(in);
}

TEST_F(AsciiDocTest, WritingToAFullDeviceSetsTheFailedFlag) {
  AfDoc* doc = AfDocCreate("/dev/full");
  ASSERT_NE(doc, nullptr);
  WriteSmall(doc);
  vAfDocFlush(doc);
  EXPECT_TRUE(boAfDocWriteFailed(doc));
  vAfDocClose(doc);

  AfDoc* ok = AfDocCreate(Path("ok.txt").c_str());
  WriteSmall(ok);
  vAfDocFlush(ok);
  EXPECT_FALSE(boAfDocWriteFailed(ok));
  vAfDocClose(ok);
}

// Sections are found wherever the reader stands, and each keeps its own position.
TEST_F(AsciiDocTest, SectionsReadInAnyOrder) {
  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* a = pAfSectAdd(doc, "A", kAfKindText);
  AfSect* b = pAfSectAdd(doc, "B", kAfKindText);
  pAfSectAdd(doc, "A", kAfKindText);  // declared twice: the first declaration is found
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  boAfSectWriteLine(doc, a, "a1");
  boAfSectWriteLine(doc, a, "a2");
  boAfSectWriteLine(doc, b, "b1");
  vAfDocFlush(doc);
  const std::string text = MemText(doc);
  vAfDocClose(doc);
  AfDoc* in = AfDocOpenMem(text.data(), static_cast<long>(text.size()));
  ASSERT_NE(in, nullptr);
  AfSect* rb = pAfSectFind(in, "B", kAfKindText);
  AfSect* ra = pAfSectFind(in, "A", kAfKindText);
  ASSERT_EQ(ra, pAfSectGetAt(in, 0));
  const char* line;
  int len;
  ASSERT_TRUE(boAfSectReadLine(in, rb, &line, &len));
  EXPECT_STREQ(line, "b1");
  ASSERT_TRUE(boAfSectReadLine(in, ra, &line, &len));
  EXPECT_STREQ(line, "a1");
  EXPECT_FALSE(boAfSectReadLine(in, rb, &line, &len));
  ASSERT_TRUE(boAfSectReadLine(in, ra, &line, &len));
  EXPECT_STREQ(line, "a2");
  EXPECT_FALSE(boAfSectReadLine(in, ra, &line, &len));
  vAfDocClose(in);
}

TEST_F(AsciiDocTest, MemoryDocumentThroughTheClipboard) {
  AfDoc* doc = AfDocCreate(nullptr);
  WriteSmall(doc);
  vAfDocFlush(doc);
  const char* text = nullptr;
  long len = 0;
  ASSERT_TRUE(boAfDocGetText(doc, &text, &len));
  ASSERT_TRUE(boClipPutBlock(nullptr, text, static_cast<int>(len)));
  vAfDocClose(doc);
  char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(boClipGetBlock(nullptr, &data, &size));
  AfDoc* in = AfDocOpenMem(data, size);
  ASSERT_NE(in, nullptr);
  EXPECT_STREQ(sAfDocGetName(in), "mem");
  EXPECT_STREQ(sAfKeyGet(in, nullptr, "NOTE"), "first\\nsecond");
  vAfDocClose(in);
  std::free(data);
}

}  // namespace
