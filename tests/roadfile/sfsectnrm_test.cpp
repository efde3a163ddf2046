// The road-parameter section: its exact lines, reading in file order with the block rules, the
// conversions by data version, and a fixture of every key that saves to the same bytes again.
#include "roadfile/sfsectnrm.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "design/nrmparams.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sffile.h"
#include "support/nrmtable.h"
#include "support/tempdir.h"

namespace {

using vnt_test::DumpNrm;
using vnt_test::MakeNrm;
using vnt_test::NrmTable;
using vnt_test::ReadFile;

// The undefined value: it is written as -99999 in the section text, and the sign conversion in the
// version cases leaves it as it is.
constexpr double U = -99999.0;

// Equality is exact, with no tolerance, so an expected value must be the number that the written
// decimals parse to.
struct BrItem {
  double a, b;  // first and second value
  int code;     // code index
  bool operator==(const BrItem& o) const { return a == o.a && b == o.b && code == o.code; }
};
struct BrEntry {
  double chainage;             // where the entry holds
  int number;                  // 1 left, 2 right
  std::vector<BrItem> items;   // in list order
  bool operator==(const BrEntry& o) const { return chainage == o.chainage && number == o.number && items == o.items; }
};

// Builds the entry in the parameter object itself, and the object's own lists hold it afterwards.
// An entry with no items is valid input and gives a chain with an empty list.
void AddBrChain(SfNrmParams* nrm, const BrEntry& e) {
  SfNrmBrChain* b = pSfNrmParamsAddBrChain(nrm);
  b->chainage = e.chainage;
  b->number = e.number;
  for (const BrItem& i : e.items) {
    auto* item = static_cast<SfNrmBrChainItem*>(pSLinkAddObj(&b->items, nullptr, nullptr));
    item->a = i.a;
    item->b = i.b;
    item->codeIndex = i.code;
  }
}

// Copies the linked lists into vectors so that one comparison covers entries, items and their
// order. The object is dereferenced at once, so callers must rule out null first.
std::vector<BrEntry> BrChains(const SfNrmParams* nrm) {
  std::vector<BrEntry> out;
  for (auto* b = static_cast<const SfNrmBrChain*>(nrm->brChains.first); b;
       b = static_cast<const SfNrmBrChain*>(pSLinkGetNext(b))) {
    BrEntry e{b->chainage, b->number, {}};
    for (auto* i = static_cast<const SfNrmBrChainItem*>(b->items.first); i;
         i = static_cast<const SfNrmBrChainItem*>(pSLinkGetNext(i)))
      e.items.push_back({i->a, i->b, i->codeIndex});
    out.push_back(e);
  }
  return out;
}

// The design is fetched before the field is cleared, since otherwise its pointer would be lost.
// With the field null, the database is deleted without a link to a design that is already gone.
void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

// Each test runs on a fresh database and its own temporary directory. TearDown runs before the
// members are destroyed, so the directory still exists while the database is deleted.
class SfSectNrmTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override { DeleteDb(db_); }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  // Saves the database and gives the file's text.
  std::string Saved(const char* name) {
    const std::string path = Path(name);
    // EXPECT, because GoogleTest's ASSERT macros need a function returning void. After a failed
    // save the text is still read and the test goes on.
    EXPECT_EQ(boSfFileSave(db_, path.c_str()), 1);
    return ReadFile(path);
  }

  // Writes an sfi document with one NRMPARAMS section of the lines and loads it into the database.
  void Load(const char* version, const std::vector<std::string>& lines) {
    const std::string path = Path("in.sfi");
    // Type, data version and section are set before the header is written, and the body lines
    // follow it. The document is closed before the loader opens the same path, so the loader meets
    // a finished file.
    AfDoc* doc = AfDocCreate(path.c_str());
    vAfDocSetType(doc, "sfi");
    vAfKeySet(doc, nullptr, "DATAVERSION", version);
    AfSect* sect = pAfSectAdd(doc, "NRMPARAMS", kAfKindText);
    boAfDocWriteHeader(doc);
    for (const std::string& l : lines) boAfSectWriteLine(doc, sect, l.c_str());
    vAfDocClose(doc);
    // A failure here leaves Load only; the calling test continues with whatever the database
    // holds.
    ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  }

  vnt_test::TempDir dir_{"sfnrm"};
  SfDb* db_ = nullptr;
};

TEST_F(SfSectNrmTest, WritesCodeBlocksThenBranchChains) {
  SfNrmParams* nrm = MakeNrm({{411, {{100.0, 0, 2.5}}}});
  AddBrChain(nrm, {50.0, 1, {{1.5, -0.02, 7}}});
  // The database keeps this very object, not a copy: the removal and the clearing below show in
  // the next saves without setting it again.
  vSfDbSetNrmParams(db_, nrm);
  // The leading line break ties CODE to the start of a line, and the unbroken string shows that
  // BRCHAIN follows the last value row directly.
  EXPECT_NE(Saved("both.sfi").find("\r\nCODE 411\r\n 100.0000 0 2.5000\r\nBRCHAIN 50.0000 1\r\n 1.5000 -0.0200 7\r\n"),
            std::string::npos);

  vSfNrmParamsRemoveBrChain(nrm, static_cast<SfNrmBrChain*>(nrm->brChains.first));
  const std::string codesOnly = Saved("codes.sfi");
  EXPECT_NE(codesOnly.find("\r\nCODE 411\r\n 100.0000 0 2.5000\r\n"), std::string::npos);
  EXPECT_EQ(codesOnly.find("BRCHAIN"), std::string::npos);

  vSfNrmParamsClear(nrm);  // an empty object writes no section at all
  EXPECT_EQ(Saved("empty.sfi").find("NRMPARAMS"), std::string::npos);
}

struct ReadCase {
  const char* what;                // what the case shows
  std::vector<std::string> lines;  // the section body
  NrmTable params;                 // parameters read
  std::vector<BrEntry> brChains;   // branch-chain entries read
};

// GoogleTest finds this by argument-dependent lookup and prints the text with a failing case;
// without it the report would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class SfSectNrmReadTest : public SfSectNrmTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(SfSectNrmReadTest, ReadsInFileOrder) {
  const ReadCase& c = GetParam();
  // At version 13 no conversion applies, so the result shows the parsing alone.
  Load("13", c.lines);
  const SfNrmParams* nrm = pSfDbGetNrmParams(db_);
  // Stops here on null, because BrChains below would dereference it.
  ASSERT_NE(nrm, nullptr) << c.what;
  EXPECT_EQ(DumpNrm(nrm), c.params) << c.what;
  EXPECT_EQ(BrChains(nrm), c.brChains) << c.what;
}

// In the case of missing numbers, a bare CODE gives number 0 and " 5" gives {5, 0, 0}. In the last
// case "x 2 0 2" starts with a letter, so it counts as a key line and closes block 7; the row " 3
// 0 3" after it then has no block and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SfSectNrmReadTest,
    testing::Values(
        ReadCase{"CODE directly followed by BRCHAIN gives a parameter without values",
                 {"CODE 411", "BRCHAIN 50.0000 1", " 1.5000 -0.0200 7", " 2 0.5 8"},
                 {{411, {}}},
                 {{50.0, 1, {{1.5, -0.02, 7}, {2.0, 0.5, 8}}}}},
        ReadCase{"two blocks of one number give two parameters in file order, values unsorted",
                 {"CODE 411", " 100.0000 0 2.5000", " 50 0 1", "CODE 12", "CODE 411", " 0 3 -1.25"},
                 {{411, {{100.0, 0, 2.5}, {50.0, 0, 1.0}}}, {12, {}}, {411, {{0.0, 3, -1.25}}}},
                 {}},
        ReadCase{":GROUPEND ends the section",
                 {"CODE 5", " 1 0 1", ":GROUPEND", "CODE 6", " 2 0 2"},
                 {{5, {{1.0, 0, 1.0}}}},
                 {}},
        ReadCase{"missing numbers read as 0; rows begin with a digit, '-' or '.'; empty lines are skipped",
                 {"CODE", " 5", "", " -1.5 2", " .5 1 7", "BRCHAIN", " 3"},
                 {{0, {{5.0, 0, 0.0}, {-1.5, 2, 0.0}, {0.5, 1, 7.0}}}},
                 {{0.0, 0, {{3.0, 0.0, 0}}}}},
        ReadCase{"unknown keys and rows outside a block are ignored; a key line ends a block",
                 {" 1 1 1", "LIMIT 4", " 2 2 2", "CODE 7", " 1 0 1", "x 2 0 2", " 3 0 3"},
                 {{7, {{1.0, 0, 1.0}}}},
                 {}}));

TEST_F(SfSectNrmTest, NumbersAreWrittenWithFourDecimals) {
  SfNrmParams* nrm = MakeNrm({{210, {{12.34567, 0, -0.123456}}}});
  // The chainage 0.00004 is less than half of the last written decimal, so it is saved as 0.0000
  // and comes back as 0. The item's 1.00005 goes up to 1.0001 and 2.99994 down to 2.9999.
  AddBrChain(nrm, {0.00004, 2, {{1.00005, 2.99994, 3}}});
  vSfDbSetNrmParams(db_, nrm);
  const std::string path = Path("round.sfi");
  ASSERT_EQ(boSfFileSave(db_, path.c_str()), 1);
  // A second database, so that the values compared come from the file and not from the object
  // still held in db_.
  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, path.c_str()), 1);
  const SfNrmParams* read = pSfDbGetNrmParams(back);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(DumpNrm(read), (NrmTable{{210, {{12.3457, 0, -0.1235}}}}));
  EXPECT_EQ(BrChains(read), (std::vector<BrEntry>{{0.0, 2, {{1.0001, 2.9999, 3}}}}));
  DeleteDb(back);
}

struct VersionCase {
  const char* version;  // DATAVERSION of the file
  NrmTable expected;    // the table after loading
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << c.version; }

class SfSectNrmVersionTest : public SfSectNrmTest, public testing::WithParamInterface<VersionCase> {};

// One body for every version: old 40 and 13 (411 and 210 in the old scheme), current 411 and 210.
TEST_P(SfSectNrmVersionTest, ConvertsByDataVersion) {
  Load(GetParam().version, {"CODE 40", " 0 0 2.5", " 10 0 -99999", "CODE 13", " 0 0 -2.5", "CODE 411", " 0 0 1.5",
                            " 20 0 -99999", "CODE 210", " 0 0 -2.5"});
  EXPECT_EQ(DumpNrm(pSfDbGetNrmParams(db_)), GetParam().expected) << "version " << GetParam().version;
}

// Versions 3 and 4 lie on either side of the renumbering, 8 and 9 on either side of the upgrade.
// At version 8 the value -2.5 of 210 becomes 0.025, a hundredth with the sign turned, and a 211 of
// -100 is added. The upgraded pair stands before 411, whereas at version 9 the file order stays
// with 210 last. The order counts in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Versions, SfSectNrmVersionTest,
    testing::Values(
        // Numbers (40 -> 411, 13 -> 210, the current ones dropped), signs, then the upgrade of 210.
        VersionCase{"3", {{210, {{0, 0, 0.025}}}, {211, {{0, 0, -100.0}}}, {411, {{0, 0, -2.5}, {10, 0, U}}}}},
        // Signs of the current 411 (its undefined value kept) and the upgrade.
        VersionCase{"4",
                    {{40, {{0, 0, 2.5}, {10, 0, U}}},
                     {13, {{0, 0, -2.5}}},
                     {210, {{0, 0, 0.025}}},
                     {211, {{0, 0, -100.0}}},
                     {411, {{0, 0, -1.5}, {20, 0, U}}}}},
        // The upgrade alone.
        VersionCase{"8",
                    {{40, {{0, 0, 2.5}, {10, 0, U}}},
                     {13, {{0, 0, -2.5}}},
                     {210, {{0, 0, 0.025}}},
                     {211, {{0, 0, -100.0}}},
                     {411, {{0, 0, 1.5}, {20, 0, U}}}}},
        VersionCase{"9",
                    {{40, {{0, 0, 2.5}, {10, 0, U}}},
                     {13, {{0, 0, -2.5}}},
                     {411, {{0, 0, 1.5}, {20, 0, U}}},
                     {210, {{0, 0, -2.5}}}}},
        VersionCase{"13",
                    {{40, {{0, 0, 2.5}, {10, 0, U}}},
                     {13, {{0, 0, -2.5}}},
                     {411, {{0, 0, 1.5}, {20, 0, U}}},
                     {210, {{0, 0, -2.5}}}}}));

TEST_F(SfSectNrmTest, EveryKeySavesToTheSameBytesAgain) {
  // Every number here fits in four decimals, so saving loses nothing and equal bytes can be
  // expected. The data also holds a parameter without values, a repeated 411, a chain without
  // items and chains out of chainage order.
  SfNrmParams* nrm = MakeNrm({{411, {{0.0, 0, 2.5}, {150.125, 3, -0.0125}, {300.0, 0, U}}},
                              {9001, {}},
                              {1161, {{-10.5, -20101, 0.35}}},
                              {411, {{500.0, 0, 1.0}}}});
  AddBrChain(nrm, {50.0, 1, {{1.5, -0.02, 7}, {0.0, 0.5, 13}}});
  AddBrChain(nrm, {75.5, 2, {}});
  AddBrChain(nrm, {20.0, 1, {{-3.25, 1.0, 0}}});
  vSfDbSetNrmParams(db_, nrm);
  // Both saves then start from a database with a design, so the byte comparison sets like against
  // like.
  vSfDbSetDesign(db_, SfDesignCreate());  // as a loaded database has
  const std::string first = Saved("first.sfi");

  SfDb* back = SfDbCreate();
  ASSERT_EQ(boSfFileLoad(back, Path("first.sfi").c_str()), 1);
  const SfNrmParams* read = pSfDbGetNrmParams(back);
  ASSERT_NE(read, nullptr);
  // Equal bytes alone would not reveal a value left out by the writer, since both files would lack
  // it. Comparing with the original object does.
  EXPECT_EQ(DumpNrm(read), DumpNrm(nrm));
  EXPECT_EQ(BrChains(read), BrChains(nrm));
  const std::string path = Path("second.sfi");
  ASSERT_EQ(boSfFileSave(back, path.c_str()), 1);
  EXPECT_EQ(ReadFile(path), first);
  DeleteDb(back);
}

TEST_F(SfSectNrmTest, LoadingReplacesTheHeldTableAndAFileWithoutTheSectionHoldsNone) {
  // Parameter 1 must be gone after the load: the section replaces the held table and does not
  // merge into it.
  vSfDbSetNrmParams(db_, MakeNrm({{1, {{0, 0, 1.0}}}}));
  Load("13", {"CODE 2"});
  EXPECT_EQ(DumpNrm(pSfDbGetNrmParams(db_)), (NrmTable{{2, {}}}));

  // A new database without parameters gives a valid file that lacks the section.
  SfDb* other = SfDbCreate();
  const std::string path = Path("none.sfi");
  ASSERT_EQ(boSfFileSave(other, path.c_str()), 1);
  ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  const SfNrmParams* nrm = pSfDbGetNrmParams(db_);
  // Both outcomes count as holding none: no object, or an object without content.
  EXPECT_TRUE(nrm == nullptr || boSfNrmParamsIsEmpty(nrm));
  DeleteDb(other);
}

}  // namespace
