// Old road-parameter numbers, the old signs and the conversion log: renumbering as a table of cases,
// sign changes that keep undefined values, and log lines that go to their own file and flag only the
// thread that wrote them.
#include "roadfile/sfconvnrm.h"

#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "design/nrmparams.h"
#include "foundation/logfile.h"
#include "support/nrmtable.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using vnt_test::DumpNrm;
using vnt_test::MakeNrm;
using vnt_test::NrmTable;
using vnt_test::ReadFile;

// Marks an undefined value: it does not count as a value, and the sign change passes it through as
// it is.
constexpr double U = -99999.0;

TEST(SfConvNrmTest, OldNumbersMapToCurrentOnes) {
  // The result -1 means there is no direct successor. It is given for the old numbers 20, 34, 57
  // and 84 and also for input outside the old scheme: 0, 26, a negative number, or 110, which is
  // already a current number.
  const std::pair<int32_t, int32_t> cases[] = {
      {11, 110}, {15, 9001}, {19, 370}, {21, 1111}, {25, 1162}, {32, 9201}, {40, 411},
      {53, 791}, {56, 591}, {74, 9102}, {20, -1},  {34, -1},  {57, -1},  {84, -1},
      {0, -1},   {26, -1},  {110, -1}, {-11, -1},
  };
  for (const auto& [old, current] : cases) EXPECT_EQ(iSfConvOldRoadParamNumber(old), current) << old;
}

struct OldCase {
  const char* what;   // what the case shows
  NrmTable input;     // the table as an old file holds it
  NrmTable expected;  // after the renumbering, in list order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OldCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OldCase& c, std::ostream* os) { *os << c.what; }

class SfConvOldNumbersTest : public testing::TestWithParam<OldCase> {};

// The table is converted in place and dumped in list order, so a wrong position fails as well as a
// wrong number. EXPECT rather than ASSERT lets the test go on to free the table after a mismatch.
TEST_P(SfConvOldNumbersTest, RenumbersTheTable) {
  const OldCase& c = GetParam();
  SfNrmParams* nrm = MakeNrm(c.input);
  vSfConvOldRoadParams(nrm);
  EXPECT_EQ(DumpNrm(nrm), c.expected) << c.what;
  vSfNrmParamsFree(&nrm);
}

// In the first case 1161 takes the place of 20 and 1162 goes to the end of the list, both with the
// values 0.3 and 0.5, while the empty 11 between them becomes 110. In the third case 22 and 23 go
// because they hold only undefined or zero values, but 11 and 12 are kept although they have no
// value that counts either.
INSTANTIATE_TEST_SUITE_P(
    Cases, SfConvOldNumbersTest,
    testing::Values(
        OldCase{"20 alone becomes the soil and the rock thickness",
                {{20, {{0, 0, 0.3}, {10, 0, 0.5}}}, {11, {}}},
                {{1161, {{0, 0, 0.3}, {10, 0, 0.5}}}, {110, {}}, {1162, {{0, 0, 0.3}, {10, 0, 0.5}}}}},
        OldCase{"20 beside 21 has no current number", {{20, {{0, 0, 0.3}}}, {21, {{0, 0, 0.4}}}},
                {{1111, {{0, 0, 0.4}}}}},
        OldCase{"thickness entries without a value that counts are removed, others stay",
                {{22, {{0, 0, U}, {5, 0, U}}}, {23, {{0, 0, 0.0}}}, {11, {{0, 0, U}}}, {12, {}}},
                {{110, {{0, 0, U}}}, {220, {}}}},
        OldCase{"a 20 of no value is removed before it could stand for 24 and 25", {{20, {{0, 0, 0.0}}}}, {}},
        OldCase{"values come out sorted by chainage",
                {{13, {{50, 0, 1.0}, {10, 0, 2.0}, {30, 1, 3.0}}}},
                {{210, {{10, 0, 2.0}, {30, 1, 3.0}, {50, 0, 1.0}}}}},
        OldCase{"numbers outside the old scheme are removed", {{99, {{0, 0, 1.0}}}, {110, {{0, 0, 1.0}}}}, {}}));

// The function looks for current numbers: 791 and 9201, for example, are what the old 53 and 32
// turn into. It therefore belongs after the renumbering.
TEST(SfConvNrmTest, FinishNegatesTheNineParametersAndKeepsUndefinedValues) {
  NrmTable input;
  NrmTable expected;
  for (int n : {111, 211, 212, 361, 371, 411, 710, 791, 9201}) {
    input.push_back({n, {{0, 0, 2.5}, {10, 1, -1.0}, {20, 0, U}}});
    expected.push_back({n, {{0, 0, -2.5}, {10, 1, 1.0}, {20, 0, U}}});
  }
  // A parameter outside the nine, which must keep its sign.
  input.push_back({210, {{0, 0, 2.5}}});
  expected.push_back({210, {{0, 0, 2.5}}});
  SfNrmParams* nrm = MakeNrm(input);
  vSfConvOldRoadParamsFinish(nrm);
  EXPECT_EQ(DumpNrm(nrm), expected);
  vSfNrmParamsFree(&nrm);
}

// Zero is judged with a tolerance and by magnitude: 0.000001 still counts as zero, while -0.5 is a
// value. An empty parameter has none.
TEST(SfConvNrmTest, HasValueNeedsADefinedNonZeroValue) {
  SfNrmParams* nrm = MakeNrm({{1, {}}, {2, {{0, 0, U}, {1, 0, 0.000001}}}, {3, {{0, 0, U}, {1, 0, -0.5}}}});
  EXPECT_EQ(boSfConvParamHasValue(pSfNrmParamsFind(nrm, 1)), 0);
  EXPECT_EQ(boSfConvParamHasValue(pSfNrmParamsFind(nrm, 2)), 0);
  EXPECT_EQ(boSfConvParamHasValue(pSfNrmParamsFind(nrm, 3)), 1);
  vSfNrmParamsFree(&nrm);
}

// Runs each test in a fresh current folder, where the conversion log goes, with the process-wide log
// pointing at another file of it.
class SfConvLogTest : public testing::Test {
 protected:
  // The current folder and the log name belong to the whole process, so both are saved here for
  // TearDown. The flag would otherwise carry over from an earlier test on the same thread.
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(dir_.path());
    oldName_ = sLogGetFileName();
    vLogSetFileName((dir_.path() / "main.log").c_str());
    int flag = 0;
    sSfConvTakeLogName(&flag);  // start with a cleared flag
  }
  // Runs before dir_ is destroyed, so the process has left the temporary folder by then.
  void TearDown() override {
    vLogSetFileName(oldName_.c_str());
    fs::current_path(before_);
  }
  std::string ConvLog() const { return ReadFile((dir_.path() / "RfiSfiConversionLog.Txt").string()); }
  std::string MainLog() const { return ReadFile((dir_.path() / "main.log").string()); }

  vnt_test::TempDir dir_{"sfconvlog"};
  fs::path before_;
  std::string oldName_;
};

TEST_F(SfConvLogTest, WarningsOfUnconvertibleParameters) {
  const std::pair<int, const char*> named[] = {
      {20, "General superstructure thickness"},
      {34, "Roadbed slope relative"},
      {57, "Cut slope unusable masses"},
      {84, "Topsoil thickness"},
  };
  const std::string mainName = sLogGetFileName();
  for (const auto& [number, name] : named) {
    // One defined non-zero value is enough for the warning, here 0.25 after an undefined one.
    SfNrmParams* nrm = MakeNrm({{number, {{0, 0, U}, {5, 0, 0.25}}}});
    vSfConvLogRoadParamWarning(pSfNrmParamsFind(nrm, number));
    vSfNrmParamsFree(&nrm);
    const std::string text = ConvLog();
    const std::string line = "WARNING: Road parameter can't be converted " + std::to_string(number) + ": " + name + "\r\n";
    // The log grows with each round, so the newest line is compared at the end of the text. The
    // length check keeps the subtraction from wrapping around.
    ASSERT_GE(text.size(), line.size());
    EXPECT_EQ(text.substr(text.size() - line.size()), line);
    EXPECT_EQ(text.find(": WARNING"), 10u) << text;  // after the date stamp yyyy.mm.dd
  }
  EXPECT_EQ(sLogGetFileName(), mainName);  // never switched
  EXPECT_EQ(MainLog(), "");
  int flag = 0;
  // The order matters: a null pointer returns the name without clearing the flag, the next call
  // reads 1 and clears it, and the last one reads 0.
  EXPECT_STREQ(sSfConvTakeLogName(nullptr), "./RfiSfiConversionLog.Txt");  // the flag stays
  EXPECT_STREQ(sSfConvTakeLogName(&flag), "./RfiSfiConversionLog.Txt");
  EXPECT_EQ(flag, 1);
  sSfConvTakeLogName(&flag);
  EXPECT_EQ(flag, 0);  // taken and cleared
}

// The first two tables hold 84, a number that is warned about, but without a value that counts.
// The other two hold a real value under numbers that give no warning. In each case the log file
// must not even be created.
TEST_F(SfConvLogTest, NoWarningWithoutAValueThatCountsOrForOtherNumbers) {
  const vnt_test::NrmTable tables[] = {
      {{84, {{0, 0, 0.0}, {5, 0, U}}}},
      {{84, {}}},
      {{85, {{0, 0, 1.0}}}},
      {{1161, {{0, 0, 1.0}}}},
  };
  for (const NrmTable& t : tables) {
    SfNrmParams* nrm = MakeNrm(t);
    vSfConvLogRoadParamWarning(pSfNrmParamsFind(nrm, t[0].number));
    vSfNrmParamsFree(&nrm);
  }
  vSfConvLogRoadParamWarning(nullptr);
  EXPECT_FALSE(fs::exists(dir_.path() / "RfiSfiConversionLog.Txt"));
  // Starts at 1 so that the 0 expected below can only come from the call.
  int flag = 1;
  sSfConvTakeLogName(&flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(SfConvLogTest, LinesAreCutAt511CharactersAndFlagOnlyTheirThread) {
  const std::string longText(700, 'x');
  // Both threads write at the same time, this one to both logs, so a switch of the process-wide
  // file name during a conversion line would send lines to the wrong file.
  std::thread other([] {
    vSfConvLogWrite("%s", "from another thread");
    for (int i = 0; i < 50; ++i) vLogWrite("main log line %d", i);
  });
  for (int i = 0; i < 50; ++i) vSfConvLogWrite("conversion line %d", i);
  // The other thread has to finish before the files are read, or its lines could still be missing.
  other.join();
  vSfConvLogWrite("%s", longText.c_str());

  // Lines of the process-wide log never land in the conversion log, nor the other way round.
  const std::string conv = ConvLog();
  const std::string main = MainLog();
  EXPECT_EQ(conv.find("main log line"), std::string::npos);
  EXPECT_EQ(main.find("conversion line"), std::string::npos);
  EXPECT_NE(conv.find("from another thread"), std::string::npos);
  EXPECT_NE(conv.find("conversion line 49\r\n"), std::string::npos);
  EXPECT_NE(main.find("main log line 49\r\n"), std::string::npos);
  // The separator in front and the line end behind pin the length: of 700 characters exactly 511
  // remain, and the line end is still written after the cut.
  EXPECT_NE(conv.find(": " + std::string(511, 'x') + "\r\n"), std::string::npos);
  EXPECT_EQ(conv.find(std::string(512, 'x')), std::string::npos);

  int flag = 0;
  sSfConvTakeLogName(&flag);
  EXPECT_EQ(flag, 1);
  std::thread quiet([] {
    int f = 1;
    sSfConvTakeLogName(&f);
    EXPECT_EQ(f, 0);  // this thread wrote nothing
  });
  // Joined before the test returns, because destroying a joinable std::thread ends the program.
  quiet.join();
}

}  // namespace
