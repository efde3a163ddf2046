// Hand-made bad input for every reader: the exchange document opened from memory, the road file load,
// ini files and the design model. Each must refuse cleanly or read what it can: no crash, no read
// or write out of bounds, no leak (the sanitizer build checks these), and the file on disk keeps its
// bytes. Then the road file save under injected failures: the target keeps its old bytes and no
// temporary file remains.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/roadparams.h"
#include "foundation/pathstd.h"
#include "designmodel/modelload.h"
#include "platform/msgbox.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaindata.h"
#include "roaddb/diffalt.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"
#include "vntlib.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::TempDir;
using vnt_test::WriteFile;

namespace {

// ---------------------------------------------------------------------------------------------
// Inputs

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "fixture lacks " << from;
  else text.replace(at, from.size(), to);
  return text;
}

// The bytes up to (not including) the first occurrence of what, plus offset.
std::string CutAt(const std::string& text, const std::string& what, int offset = 0) {
  const size_t at = text.find(what);
  if (at == std::string::npos) ADD_FAILURE() << "fixture lacks " << what;
  return text.substr(0, at + offset);
}

std::string Garbage() {
  std::string out;
  unsigned v = 12345;
  for (int i = 0; i < 4096; ++i) {
    v = v * 1103515245u + 12345u;
    out.push_back(static_cast<char>(v >> 16));
  }
  return out;
}

void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

// A database with a little of everything the road file holds: administrative data, alignments
// with vertical lines and elevation-difference tables, chain data with records.
SfDb* MakeDb() {
  SfDb* db = SfDbCreate();
  SfAdmData* adm = SfAdmDataCreate();
  vSfAdmDataSetProjectInfo(adm, "Seed road");
  vSfAdmDataSetProjectDescr(adm, "Two lines\r\nof text");
  vSfDbSetAdmData(db, adm);
  SfAlignLineSet* set = SfAlignCreate();
  for (int i = 1; i <= 2; ++i) {
    GrLine* line = SfAlignCreateLineWithId(set, i, 1);
    SfVerLine* v = SfVerLineCreate();
    pSfVerLineAddPoint(v, 0.0, 100.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, 500.0, 120.0, 50.0, 0.0);
    v->diffAlt = SfDiffAltCreate();
    for (int k = 0; k < 3; ++k) {
      auto* item = static_cast<SfDiffAltItem*>(pSLinkAddObj(&v->diffAlt->items, nullptr, nullptr));
      item->from = k * 10.0;
      item->to = k * 10.0 + 9.875;
      item->value = k * 0.25 - 1.0;
    }
    vSfAlignLineSetVerLine(set, line, v);
  }
  vSfDbSetAlignLines(db, set);
  SfChainData* cd = SfChainDataCreate();
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 7, 2);
  for (int k = 0; k < 3; ++k) {
    SfChainDataRecord* rec = pSfChainDataLineAddRecord(line);
    rec->chain = k * 12.5;
    rec->x = 6543210.0 + k;
    rec->y = 1234567.0 - k;
    rec->z = 100.0;
    rec->value = 1.5;
    vSfChainDataRecordSetValue(line, rec, 0, "Kum");
    vSfChainDataRecordSetValue(line, rec, 1, "DN;400");
  }
  vSfDbSetChainData(db, cd);
  vSfDbSetMarket(db, "NO");
  vSfDbSetDesign(db, SfDesignCreate());
  return db;
}

// The road file of MakeDb, as saved.
const std::string& RoadFile() {
  static const std::string text = [] {
    TempDir dir("badinput");
    const std::string path = (dir.path() / "seed.sfi").string();
    SfDb* db = MakeDb();
    EXPECT_EQ(boSfFileWriteDb(db, path.c_str()), 1);
    DeleteDb(db);
    return ReadFile(path);
  }();
  return text;
}

// Reads everything of an open exchange document the way the readers of this system do; the
// number of objects read whole.
int ReadAll(AfDoc* doc) {
  int objects = 0;
  std::vector<char> name(40), value(kAfLineBufSize);
  for (int i = 0; AfSect* sect = pAfSectGetAt(doc, i); ++i) {
    if (iAfSectGetKind(doc, sect) == kAfKindText) {
      const char* text = nullptr;
      int length = 0;
      while (boAfSectReadLine(doc, sect, &text, &length)) EXPECT_GE(length, 0);
      continue;
    }
    long id = 0;
    for (long kind; (kind = lAfObjReadNext(doc, sect, &id)) >= 0;) {
      bool ok = false;
      switch (kind) {
        case kAfKindLines: {
          GrLine* line = LiLineCreate(0, 0, 1);
          ok = boAfLineRead(doc, sect, line);
          vLiLineDelete(line);
          break;
        }
        case kAfKindNets: {
          GrNet* net = TrNetCreate();
          ok = boAfNetRead(doc, sect, net);
          vTrNetDelete(net);
          break;
        }
        case kAfKindClouds: {
          GrCloud* cloud = PtCloudCreate();
          ok = boAfCloudRead(doc, sect, cloud);
          vPtCloudDelete(cloud);
          break;
        }
        case kAfKindPoints: {
          GrPoint* point = PoPointCreate();
          ok = boAfPointRead(doc, sect, point);
          vPoPointDelete(point);
          break;
        }
        default:
          break;
      }
      objects += ok;
      while (boAfFieldNext(doc, sect, name.data(), 40, value.data(), kAfLineBufSize)) {
      }
    }
  }
  return objects;
}

// ---------------------------------------------------------------------------------------------
// The road file load

class BadRoadFileTest : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      boxes_.push_back(text);
      return plat::kIdOk;
    });
  }
  void TearDown() override { plat::SetMessageBoxHandler({}); }

  TempDir dir_{"badinput"};
  std::vector<std::string> boxes_;
};

TEST_F(BadRoadFileTest, LoadRefusesOrReadsWhatItCanAndNeverTouchesTheFile) {
  const std::string& good = RoadFile();
  ASSERT_NE(good.find("[+O_CHAINDATA]"), std::string::npos);
  const std::string end = "\r\n[END]\r\n";
  const std::string longLine(100000, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;  // read (possibly in part) rather than refused
  };
  const Case cases[] = {
      {"empty file", "", false},
      {"binary garbage", Garbage(), false},
      {"garbage behind a valid first line", "[VNTFILE_ASCII]\r\n" + Garbage(), false},
      {"cut in the head", CutAt(good, "[O_CHAINDATA]", 5), false},
      {"cut in a section", CutAt(good, "[+O_CHAINDATA]", 20), false},
      {"cut in a record", CutAt(good, "Kum", 2), false},
      {"cut in the head, end line added", CutAt(good, "[O_CHAINDATA]", 5) + end, true},
      {"cut in a section, end line added", CutAt(good, "[+O_CHAINDATA]", 20) + end, true},
      {"cut in a record, end line added", CutAt(good, "Kum", 2) + end, true},
      {"100000-character head line", Replace(good, "MARKET NO", "MARKET " + longLine), true},
      {"100000-character body line", Replace(good, "Kum", longLine), true},
      {"100000-character section name", Replace(good, "[O_CHAINDATA]", "[O_" + longLine + "]"), true},
      {"data version beyond 32 bits", Replace(good, "DATAVERSION 13", "DATAVERSION 4294967309"), false},
      {"data version of NaN", Replace(good, "DATAVERSION 13", "DATAVERSION nan"), true},
      {"numbers beyond 32 bits", Replace(good, "Kum", "99999999999999999999 -99999999999999999999 1e400"), true},
      {"NaN text in numbers", Replace(Replace(good, "CHAIN 12.5000", "CHAIN nan"), "100.000", "NaN"), true},
      {"section declared twice", Replace(good, "[O_CHAINDATA]", "[O_CHAINDATA]\r\n[O_CHAINDATA]"), true},
      {"section body given twice", Replace(good, "[END]", "[+O_CHAINDATA]\r\n[END]"), true},
      {"type other than road file", Replace(good, "_FILETYPE sfi", "_FILETYPE dwg"), false},
  };
  for (const Case& c : cases) {
    const std::string path = (dir_.path() / "road.sfi").string();
    ASSERT_TRUE(WriteFile(path, c.bytes));
    SfDb* db = SfDbCreate();
    vSfDbSetMarket(db, "Kept");
    EXPECT_EQ(boSfFileLoad(db, path.c_str()), c.loads ? 1 : 0) << c.what;
    if (!c.loads) {
      EXPECT_STREQ(sSfDbGetMarket(db), "Kept") << c.what;  // a refused file leaves it as it was
    }
    EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
    DeleteDb(db);

    // The same bytes as a document in memory, read through every reader.
    std::vector<char> copy(c.bytes.begin(), c.bytes.end());  // exactly the input, no terminator
    if (AfDoc* doc = AfDocOpenMem(copy.data(), static_cast<long>(copy.size()))) {
      ReadAll(doc);
      vAfDocClose(doc);
    }
  }
  const std::string shown = MakeRelativePath((dir_.path() / "road.sfi").string(), GetCurrentDir());
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Can't read file \"" + shown + "\". Too new version (2147483647)"}));
}

TEST_F(BadRoadFileTest, PartsBeforeACutAreRead) {
  const std::string path = (dir_.path() / "road.sfi").string();
  ASSERT_TRUE(WriteFile(path, CutAt(RoadFile(), "[+O_CHAINDATA]") + "[END]\r\n"));
  SfDb* db = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(db, path.c_str()), 1);
  ASSERT_NE(pSfDbGetAdmData(db), nullptr);
  EXPECT_STREQ(sSfAdmDataGetProjectInfo(pSfDbGetAdmData(db)), "Seed road");
  DeleteDb(db);
}

// Every body line of the road-file seeds of the fuzz corpus (files of every data version), cut after
// its first token: each such file is read whatever reader the line belongs to, taking the missing
// values as empty or 0, and written again (the sanitizer build sees a null step, a read out of bounds
// or a leak).
TEST(BadRoadFileRows, EveryRowCutAfterItsFirstTokenIsRead) {
  plat::SetMessageBoxHandler([](plat::MsgKind, const std::string&, const std::string&, unsigned) { return plat::kIdOk; });
  std::vector<fs::path> seeds;
  for (const auto& e : fs::directory_iterator(fs::path(VNT_SOURCE_DIR) / "tests/fuzz/corpus/sffile"))
    if (e.path().extension() == ".sfi") seeds.push_back(e.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) {
    const std::string text = ReadFile(seed.string());
    std::vector<std::string> lines;  // each with its line end
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      const size_t next = end == std::string::npos ? text.size() : end + 1;
      lines.push_back(text.substr(at, next - at));
      at = next;
    }
    bool inBody = false;  // inside a section's body ("[+" opens one)
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line[0] == '[') {
        inBody = line.rfind("[+", 0) == 0;
        continue;
      }
      const size_t token = line.find_first_not_of(' ');
      if (!inBody || token == std::string::npos) continue;
      const size_t cut = line.find(' ', token);
      if (cut == std::string::npos || line.find_first_not_of(" \r\n", cut) == std::string::npos) continue;
      std::string bytes;
      for (size_t k = 0; k < lines.size(); ++k) bytes += k == i ? line.substr(0, cut) + "\r\n" : lines[k];
      std::vector<char> copy(bytes.begin(), bytes.end());  // exactly the input, no terminator
      AfDoc* doc = AfDocOpenMem(copy.data(), static_cast<long>(copy.size()));
      ASSERT_NE(doc, nullptr) << seed.filename() << " line " << i + 1;
      SfDb* db = SfDbCreate();
      vSfFileReadDb(doc, db, nullptr);
      vAfDocClose(doc);
      EXPECT_EQ(boSfFileWriteDb(db, nullptr), 1) << seed.filename() << " line " << i + 1;
      DeleteDb(db);
    }
  }
  plat::SetMessageBoxHandler({});
}

// ---------------------------------------------------------------------------------------------
// Exchange document records from memory

// A document with one section of the kind and the record body given.
std::string Doc(char letter, const std::string& record) {
  const std::string name = std::string(1, letter) + "_S]\r\n";
  return "[VNTFILE_ASCII]\r\n_VERSION 2\r\n_FILETYPE t\r\n[" + name + "_EXTENT -1000 -1000 1000 1000\r\n[+" + name +
         record + "[END]\r\n";
}

TEST(BadExchangeRecordTest, CountsAndNumbersOutOfRangeRefuseTheObjectOnly) {
  const std::string net = ":N 1\r\n_#POINTS 3\r\n_#TRIANGLES 1\r\n/POINTS2\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n/TRIANGLES2\r\n0 1 2\r\n";
  const std::string cloud = ":C 1\r\n_#POINTS 2\r\n/POINTS2\r\n1 1 1\r\n2 2 2\r\n/PATTRIBS CLASS\r\n0 7\r\n";
  const std::string line = ":L 1\r\n/XYZ\r\n10 20 1\r\n30 40 2\r\n";
  struct Case {
    const char* what;
    std::string doc;
    int objects;  // objects read whole
  };
  const Case cases[] = {
      {"net as written", Doc('N', net), 1},
      {"negative point count", Doc('N', Replace(net, "_#POINTS 3", "_#POINTS -3")), 0},
      {"huge point count", Doc('N', Replace(net, "_#POINTS 3", "_#POINTS 2000000000")), 0},
      {"point count beyond 32 bits", Doc('N', Replace(net, "_#POINTS 3", "_#POINTS 99999999999")), 0},
      {"negative triangle count", Doc('N', Replace(net, "_#TRIANGLES 1", "_#TRIANGLES -1")), 0},
      {"huge triangle count", Doc('N', Replace(net, "_#TRIANGLES 1", "_#TRIANGLES 2147483647")), 0},
      {"triangle index out of range", Doc('N', Replace(net, "0 1 2\r\n", "0 1 99999999999\r\n")), 1},
      {"NaN point", Doc('N', Replace(net, "1 0 0", "nan NaN -nan")), 1},
      {"cloud as written", Doc('C', cloud), 1},
      {"negative cloud count", Doc('C', Replace(cloud, "_#POINTS 2", "_#POINTS -2")), 0},
      {"huge cloud count", Doc('C', Replace(cloud, "_#POINTS 2", "_#POINTS 4294967298")), 0},
      {"attribute index out of range", Doc('C', Replace(cloud, "0 7", "-5 7\r\n99999999999 1")), 1},
      {"line cut in a record", Doc('L', ":L 1\r\n/XYZ\r\n10 20"), 1},
      {"line with numbers beyond range", Doc('L', Replace(line, "10 20 1", "1e400 -1e400 99999999999999999999")), 1},
      {"id beyond 32 bits", Doc('L', Replace(line, ":L 1", ":L 99999999999999999999")), 1},
      {"100000-character coordinate line", Doc('L', Replace(line, "10 20 1", std::string(100000, '7'))), 1},
  };
  for (const Case& c : cases) {
    std::vector<char> copy(c.doc.begin(), c.doc.end());
    AfDoc* doc = AfDocOpenMem(copy.data(), static_cast<long>(copy.size()));
    ASSERT_NE(doc, nullptr) << c.what;
    EXPECT_EQ(ReadAll(doc), c.objects) << c.what;
    vAfDocClose(doc);
  }
}

TEST(BadExchangeRecordTest, DocumentsWithoutAHeadAreRefused) {
  const std::string cases[] = {
      "", Garbage(), "[VNTFILE_ASCII]", "[VNTFILE_ASCII]\r\n_VERSION 2\r\n", std::string(100000, '['),
      "[VNTFILE_ASCII]\r\n" + std::string(100000, 'x'),
  };
  for (const std::string& bytes : cases) {
    std::vector<char> copy(bytes.begin(), bytes.end());
    AfDoc* doc = AfDocOpenMem(copy.data(), static_cast<long>(copy.size()));
    EXPECT_EQ(doc, nullptr) << bytes.substr(0, 40);
    vAfDocClose(doc);
  }
}

// ---------------------------------------------------------------------------------------------
// Ini files

TEST(BadIniTest, OddFilesReadWithoutLoss) {
  TempDir dir("badini");
  const std::string path = (dir.path() / "a.ini").string();
  const std::string longValue(100000, 'v');
  struct Case {
    const char* what;
    std::string bytes;
    const char* section;  // section to read, with key "k"
    bool found;           // the section exists
    std::string value;    // the value of k read into a 64-byte buffer
  };
  const Case cases[] = {
      {"empty file", "", "S", false, ""},
      {"binary garbage", Garbage(), "S", false, ""},
      {"garbage after a section", "[S]\nk=1\n" + Garbage().substr(0, 200), "S", true, "1"},
      {"cut in a section name", "[S]\nk=1\n[T", "S", true, "1"},
      {"cut in an entry", "[S]\nk=12", "S", true, "12"},
      {"cut after the key", "[S]\nk", "S", true, ""},
      {"100000-character value", "[S]\nk=" + longValue + "\n", "S", true, std::string(63, 'v')},
      {"100000-character key", "[S]\n" + longValue + "=1\nk=2\n", "S", true, "2"},
      {"100000-character section name", "[" + longValue + "]\nk=1\n[S]\nk=2\n", "S", true, "2"},
      {"section declared twice", "[S]\nk=1\n[T]\nk=3\n[s]\nj=2\n", "S", true, "1"},
      {"key of the second declaration", "[S]\nj=1\n[s]\nk=2\n", "S", true, "2"},
      {"NUL bytes", std::string("[S]\nk=a\0b\n", 10), "S", true, "a"},
      {"numbers beyond 32 bits", "[S]\nk=99999999999999999999\n", "S", true, "99999999999999999999"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFile(path, c.bytes));
    VntInif* ini = pVntInifOpenPrivate(path.c_str(), kVntInifRead);
    ASSERT_NE(ini, nullptr) << c.what;
    EXPECT_EQ(boVntInifSetSection(ini, c.section), c.found) << c.what;
    char value[64];
    boVntInifGetEntry(ini, "k", "", value, sizeof value);
    EXPECT_EQ(std::string(value), c.value) << c.what;
    char key[8];
    for (bool more = boVntInifGetFirstEntry(ini, key, sizeof key, value, 2); more;
         more = boVntInifGetNextEntry(ini, key, sizeof key, value, 2))
      EXPECT_LT(std::string(value).size(), 2u) << c.what;
    vVntInifClose(ini);
    EXPECT_EQ(ReadFile(path), c.bytes) << c.what;

    // Opened for writing and stored with one change: every other line stays as it was.
    ini = pVntInifOpenPrivate(path.c_str(), kVntInifWrite);
    ASSERT_NE(ini, nullptr) << c.what;
    boVntInifSetSection(ini, "Added");
    vVntInifPutEntry(ini, "n", "1");
    vVntInifClose(ini);
    ini = pVntInifOpenPrivate(path.c_str(), kVntInifRead);
    ASSERT_NE(ini, nullptr) << c.what;
    EXPECT_EQ(boVntInifSetSection(ini, c.section), c.found) << c.what;
    boVntInifGetEntry(ini, "k", "", value, sizeof value);
    EXPECT_EQ(std::string(value), c.value) << c.what;
    ASSERT_TRUE(boVntInifSetSection(ini, "Added")) << c.what;
    EXPECT_TRUE(boVntInifGetEntry(ini, "n", "", value, sizeof value)) << c.what;
    EXPECT_STREQ(value, "1") << c.what;
    vVntInifClose(ini);
  }
}

// ---------------------------------------------------------------------------------------------
// Design models

using namespace KvDesignModel;
using Model = std::unique_ptr<CDesignModel>;

std::string Model_(const std::string& inData, const std::string& resultData = "null") {
  return R"({"format": "kvdesignmodel", "format_version": 1, "in_data": )" + inData + R"(, "result_data": )" +
         resultData + "}";
}

std::vector<detail::JsonParser> Parsers() {
  std::vector<detail::JsonParser> out{detail::JsonParser::Plain};
  if (detail::HasFastParser()) out.push_back(detail::JsonParser::Fast);
  return out;
}

TEST(BadDesignModelTest, WrongTypesAndBrokenTextAreRefused) {
  const std::string good = Model_(R"({"alignments": [{"id": 1, "name": "A"}]})");
  struct Case {
    const char* what;
    std::string json;
    int error;
  };
  const Case cases[] = {
      {"empty file", "", -3},
      {"binary garbage", Garbage(), -3},
      {"cut in the head", good.substr(0, 20), -3},
      {"cut in a section", good.substr(0, good.find("[{") + 1), -3},
      {"cut in a record", good.substr(0, good.find("\"A\"") + 2), -3},
      {"not an object", "[1, 2]", -3},
      {"no design model", "{}", -4},
      {"other format", R"({"format": "other", "format_version": 1})", -4},
      {"newer format version", R"({"format": "kvdesignmodel", "format_version": 2})", -4},
      {"format version of wrong type", R"({"format": "kvdesignmodel", "format_version": "1"})", -3},
      {"NaN text", Model_(R"({"model_version_number": NaN})"), -3},
      {"integer beyond 32 bits", Model_(R"({"model_type": 4294967296})"), -3},
      {"negative integer beyond 32 bits", Model_(R"({"model_type": -2147483649})"), -3},
      {"integer with fraction", Model_(R"({"model_type": 3.5})"), -3},
      {"serial number beyond 32 bits",
       Model_(R"({"elevation_reference_surface": {"decimal": 3.01, "serial_number": 4294967296}})"), -3},
      {"negative serial number", Model_(R"({"elevation_reference_surface": {"decimal": 3.01, "serial_number": -1}})"), -3},
      {"text for a number", Model_(R"({"model_type": "3"})"), -3},
      {"number for a text", Model_(R"({"alignments": [{"name": 5}]})"), -3},
      {"object for a list", Model_(R"({"alignments": {"id": 1}})"), -3},
      {"list for an object", Model_(R"({"model_settings": []})"), -3},
      {"number in a list of objects", Model_(R"({"alignments": [1]})"), -3},
      {"null in a list of objects", Model_(R"({"alignments": [null]})"), -3},
      {"text for a boolean", Model_(R"({"model_settings": {"rock_shelf": "yes"}})"), -3},
      {"list for the input data", Model_("[]"), -3},
      {"invalid UTF-8", Model_("{\"alignments\": [{\"name\": \"\xff\xfe\"}]}"), -3},
      {"text behind the document", good + "{}", -3},
      {"object declared twice", Model_(R"({"model_settings": {}, "model_settings": {}})"), -3},
      {"list declared twice", Model_(R"({"alignments": [], "alignments": [{"id": 2}]})"), -3},
      {"input data declared twice", good.substr(0, good.size() - 1) + R"(, "in_data": {}})", -3},
  };
  for (detail::JsonParser parser : Parsers()) {
    for (const Case& c : cases) {
      int error = 0;
      Model model(detail::ParseModelText(c.json, error, parser));
      EXPECT_EQ(error, c.error) << c.what;
      EXPECT_EQ(model, nullptr) << c.what;
    }
  }
}

TEST(BadDesignModelTest, MissingObjectsAndNullsReadAsAbsent) {
  const std::string longName(100000, 'n');
  // Null for every sub-object and every list the model may hold, at each level.
  const std::string nullIn = R"({"model_settings": null, "railway_params": null, "alignments": null,
      "elevation_reference_surface": null, "sub_surface_materials": null, "surfaces": null,
      "closed_drainages": [{"sections": null}, {}],
      "pvmt_tmpls": [{"inner_slopes_left": null, "inner_slopes_right": null, "pvmt_surfaces": null,
                      "rehab": {"exist_road_edge_left": null, "exist_road_edge_right": null}},
                     {"rehab": null}],
      "detailed_pvmt_layers": [{"surfaces_left": null, "surfaces_right": [{"sections": null}]}]})";
  const std::string nullResult = R"({"sections": [{"chainage": 1, "terrain": null, "model": null},
      {"terrain": {"materials": null, "layer_elevations": [{"sub_surfaces": null}], "objects": [{"points": null}]},
       "model": {"surfaces_left": [{"point": null, "surface_number": null}], "pavement_layers": [{"layer_points": [{"point": null}]}]}}]})";
  for (detail::JsonParser parser : Parsers()) {
    int error = 0;
    Model empty(detail::ParseModelText(R"({"format": "kvdesignmodel", "format_version": 1})", error, parser));
    ASSERT_EQ(error, 0);
    EXPECT_EQ(empty->GetI(), nullptr);
    EXPECT_EQ(empty->GetR(), nullptr);
    Model nulls(detail::ParseModelText(Model_("null", "null"), error, parser));
    ASSERT_EQ(error, 0);
    EXPECT_EQ(nulls->GetI(), nullptr);
    EXPECT_EQ(nulls->GetR(), nullptr);

    Model model(detail::ParseModelText(Model_(nullIn, nullResult), error, parser));
    ASSERT_EQ(error, 0);
    const CInData* in = model->GetI();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetModelSettings(), nullptr);
    EXPECT_EQ(in->GetRailwayParams(), nullptr);
    EXPECT_TRUE(in->GetAlignments().empty());
    EXPECT_TRUE(in->GetSubSurfaceMaterials().empty());
    EXPECT_EQ(in->GetElevationReferenceSurface().GetDecimal(), 0.0);
    ASSERT_EQ(in->GetClosedDrainages().size(), 2u);
    for (const CIClosedDrainage* d : in->GetClosedDrainages()) {
      EXPECT_EQ(d->FirstSection(), nullptr);
      EXPECT_EQ(d->NextSectionOf(nullptr), nullptr);
    }
    const auto templates = in->GetPvmtTmpls();
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0]->GetInnerSlopesLeft(), nullptr);
    EXPECT_EQ(templates[0]->GetInnerSlopesRight(), nullptr);
    ASSERT_NE(templates[0]->GetRehab(), nullptr);
    EXPECT_EQ(templates[0]->GetRehab()->GetExistRoadEdgeLeft(), nullptr);
    EXPECT_EQ(templates[1]->GetRehab(), nullptr);
    ASSERT_EQ(in->GetDetailedPvmtLayers().size(), 1u);
    EXPECT_TRUE(in->GetDetailedPvmtLayers()[0]->GetSurfacesLeft().empty());

    const CResultData* result = model->GetR();
    ASSERT_NE(result, nullptr);
    const auto sections = result->GetSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->GetTerrain(), nullptr);
    EXPECT_EQ(sections[0]->GetModel(), nullptr);
    ASSERT_NE(sections[1]->GetTerrain(), nullptr);
    EXPECT_TRUE(sections[1]->GetTerrain()->GetMaterials().empty());
    ASSERT_NE(sections[1]->GetModel(), nullptr);
    ASSERT_EQ(sections[1]->GetModel()->GetSurfacesLeft().size(), 1u);
    EXPECT_EQ(sections[1]->GetModel()->GetSurfacesLeft()[0]->GetPoint(), nullptr);
    EXPECT_EQ(sections[1]->GetModel()->GetPavementLayers()[0]->GetLayerPoints()[0]->GetPoint(), nullptr);

    // A long text reads whole.
    Model odd(detail::ParseModelText(Model_(R"({"alignments": [{"id": 1, "name": ")" + longName + R"("}]})"),
                                     error, parser));
    ASSERT_EQ(error, 0);
    ASSERT_EQ(odd->GetI()->GetAlignments().size(), 1u);
    EXPECT_EQ(odd->GetI()->GetAlignments()[0]->GetName().size(), longName.size());
  }
}

TEST(BadDesignModelTest, OpenRefusesBadFilesAndLeavesThemAsTheyWere) {
  TempDir dir("badmodel");
  const std::string path = (dir.path() / "m.json").string();
  for (const std::string& bytes : {std::string(), Garbage(), std::string("{\"format\": \"kvdesignmodel\""),
                                   std::string(100000, '[')}) {
    ASSERT_TRUE(WriteFile(path, bytes));
    int error = 0;
    Model model(CDesignModel::Open(path, error));
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(error, -3) << bytes.substr(0, 20);
    EXPECT_EQ(ReadFile(path), bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// The road file save under injected failures

// Runs fn in a child process under an unprivileged user when this process runs as root (which
// ignores folder permissions), else in this process; true when fn returned true.
bool AsUnprivileged(const std::function<bool()>& fn) {
  if (::geteuid() != 0) return fn();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && fn();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class SaveFailureTest : public BadRoadFileTest {
 protected:
  void SetUp() override {
    BadRoadFileTest::SetUp();
    db_ = MakeDb();
    folder_ = dir_.path() / "project";
    fs::create_directory(folder_);
    target_ = (folder_ / "road.sfi").string();
    ASSERT_TRUE(WriteFile(target_, "old bytes"));
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all);
    DeleteDb(db_);
    BadRoadFileTest::TearDown();
  }
  // The save fails, the target keeps its bytes and the folder holds nothing new.
  void ExpectFailedSave(const char* what, const std::function<bool()>& save) {
    const std::vector<std::string> before = FolderEntries(folder_);
    vSfDbSetChanged(db_, 1);
    EXPECT_TRUE(save()) << what;
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(target_), "old bytes") << what;
    EXPECT_EQ(FolderEntries(folder_), before) << what;
  }

  SfDb* db_ = nullptr;
  fs::path folder_;
  std::string target_;
};

TEST_F(SaveFailureTest, ReadOnlyFolder) {
  // Open to the unprivileged user, who may then write neither the folder nor the target's place.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec);
  ::chmod(target_.c_str(), 0666);
  ExpectFailedSave("read-only folder", [&] {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    return AsUnprivileged([&] { return boSfFileSave(db_, target_.c_str()) == 0; });
  });
  EXPECT_EQ(boSfDbIsChanged(db_), 1);
}

TEST_F(SaveFailureTest, FullDevice) {
  // The whole document on a device that is full: the closing writes report it.
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(boSfFileWriteDb(db_, "/dev/full"), 0);
  }
  // The save's own temporary file on a device that fills up: the file size limit gives the same
  // "no space" to every write past it (the signal it would raise is ignored for the test).
  ExpectFailedSave("full device", [&] {
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    struct rlimit limit, saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 200;  // less than the head of the document
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int result = boSfFileSave(db_, target_.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    return result == 0;
  });
  EXPECT_EQ(boSfDbIsChanged(db_), 1);
}

TEST_F(SaveFailureTest, FailureBetweenWriteAndRename) {
  // The document is written whole, then the target cannot be replaced: locked by another holder,
  // read-only, or a folder in the target's place.
  ExpectFailedSave("target locked", [&] {
    const int fd = ::open(target_.c_str(), O_RDONLY);
    ::flock(fd, LOCK_EX);
    const bool failed = boSfFileSave(db_, target_.c_str()) == 0;
    ::close(fd);
    return failed;
  });
  ExpectFailedSave("target read-only", [&] {
    ::chmod(target_.c_str(), 0444);
    const bool failed = boSfFileSave(db_, target_.c_str()) == 0;
    ::chmod(target_.c_str(), 0644);
    return failed;
  });
  const std::string folderTarget = (folder_ / "folder.sfi").string();
  fs::create_directory(folderTarget);
  WriteFile(folderTarget + "/inside", "x");
  ExpectFailedSave("folder in the target's place", [&] { return boSfFileSave(db_, folderTarget.c_str()) == 0; });
  EXPECT_EQ(ReadFile(folderTarget + "/inside"), "x");
  EXPECT_EQ(boSfDbIsChanged(db_), 1);
}

// ---------------------------------------------------------------------------------------------
// The import: the road file on disk keeps its bytes whatever fails

std::vector<std::string> TempFilesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const std::string& name : FolderEntries(dir))
    if (name.rfind("$$$_", 0) == 0) out.push_back(name);
  return out;
}

TEST_F(BadRoadFileTest, ImportThatFailsKeepsTheRoadFile) {
  vKorvaSetReaders({});
  const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
  const fs::path folder = dir_.path();
  const std::string gen = (folder / "p.gen").string();
  const std::string model = (folder / "p.kvdm.json").string();
  const std::string road = (folder / "road.sfi").string();
  const std::string goodModel =
      R"({"format": "kvdesignmodel", "format_version": 1, "in_data": {"model_version_number": 10.0, "model_type": 1}})";
  ASSERT_TRUE(WriteFile(gen, "KORVA project\n"));
  ASSERT_TRUE(WriteFile(model, goodModel));
  auto run = [&] { return iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), 65535, nullptr, settings.c_str(), 0, 0); };
  ASSERT_EQ(run(), 0);
  const std::string good = ReadFile(road);
  ASSERT_FALSE(good.empty());

  // A design model that cannot be read.
  const struct {
    const char* what;
    std::string bytes;
  } models[] = {
      {"empty file", ""},
      {"binary garbage", Garbage()},
      {"cut in a record", goodModel.substr(0, goodModel.find("10.0") + 2)},
      {"wrong type", Replace(goodModel, "\"model_type\": 1", "\"model_type\": \"road\"")},
      {"number beyond 32 bits", Replace(goodModel, "\"model_type\": 1", "\"model_type\": 99999999999")},
      {"NaN text", Replace(goodModel, "10.0", "NaN")},
      {"null for the document", "null"},
  };
  for (const auto& c : models) {
    ASSERT_TRUE(WriteFile(model, c.bytes));
    EXPECT_EQ(run(), -1) << c.what;
    EXPECT_EQ(ReadFile(road), good) << c.what;
    EXPECT_TRUE(TempFilesIn(folder).empty()) << c.what;
  }

  // The import runs, then its save fails: the road file locked by another holder, or a device that
  // fills up (the file size limit, as in the save tests below).
  ASSERT_TRUE(WriteFile(model, goodModel));
  const int fd = ::open(road.c_str(), O_RDONLY);
  ::flock(fd, LOCK_EX);
  EXPECT_EQ(run(), -1);
  ::close(fd);
  EXPECT_EQ(ReadFile(road), good);
  EXPECT_TRUE(TempFilesIn(folder).empty());

  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  struct rlimit limit, saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 200;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const int result = run();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ReadFile(road), good);
  EXPECT_TRUE(TempFilesIn(folder).empty());
}

}  // namespace
