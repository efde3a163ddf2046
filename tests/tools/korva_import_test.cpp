// The command-line import: arguments, the log it prints, its summary, what it says on failure and
// its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

const std::string kProgram = std::string(VNT_BINARY_DIR) + "/bin/korva-import";

struct Outcome {
  int status;       // exit status
  std::string out;  // standard output
  std::string err;  // standard error
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

class KorvaImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram));
    fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", dir_);
  }

  // Runs the program through the shell with arguments already quoted, in a UTF-8 locale unless the
  // shell prefix sets another.
  Outcome Run(const std::string& args, const std::string& prefix = "LC_ALL=C.UTF-8") {
    Outcome o{-1, {}, {}};
    const fs::path err = tmp_.path() / "stderr";
    FILE* p = popen((prefix + " '" + kProgram + "' " + args + " 2>" + Q(err)).c_str(), "r");
    if (!p) return o;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
    const int st = pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    o.err = ReadFile(err.string());
    return o;
  }

  vnt_test::TempDir tmp_{"korva-cli-"};
  fs::path dir_ = tmp_.path() / "e6 hov";
  std::string gen_ = Q(dir_ / "e6-hov.gen");
};

TEST_F(KorvaImportCli, ImportsTheSample) {
  const Outcome o = Run(gen_ + " " + Q(dir_ / "e6-hov.sfi"));
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_TRUE(Has(o.out, "Import KORVA database (.gen fil)\nVersion: Kv21 Type: Road\n")) << o.out;
  EXPECT_TRUE(Has(o.out, "road file written")) << o.out;
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "e6-hov.sfi"));
}

TEST_F(KorvaImportCli, FailuresAndUsage) {
  const struct {
    std::string args;
    int status;
    const char* out;  // a part of standard output
    const char* err;  // a part of standard error
  } cases[] = {
      // The stand-in cannot convert the sample's ".gen" text: the log line comes out as UTF-8.
      {gen_ + " " + Q(dir_ / "r.sfi") + " --convert", 1, "Feil kode -1: Feil ved konvertering av KORVA gen database",
       "the road file was not written"},
      {Q(dir_ / "none.gen") + " " + Q(dir_ / "r.sfi") + " --status-text --flags 4", 1,
       "File not accessable (cannot be opened)", "the import log of this run is"},
      {Q(dir_ / "none.gen") + " " + Q(dir_ / "r.sfi"), 1, "Feil ved \xC3\xA5pning av KORVA database -2", "failed"},
      {gen_ + " " + Q(dir_ / "r.sfi") + " --factory-settings " + Q(dir_ / "none.ini"), 1, "",
       "none.ini\": No such file or directory"},
      {"--help", 0, "hexadecimal", ""},
      {"--version", 0, "korva-import ", ""},
      {gen_, 2, "", "needs PROJECT.gen and ROADFILE"},
      {"a b --flags x", 2, "", "--flags needs a whole number"},
      {"a b --flags=-1", 2, "", "--flags needs a whole number"},
      {"a b --flags 0x1FFFFFFFF", 2, "", "--flags needs a whole number"},
      {"a b --bogus", 2, "", "unknown option --bogus"},
      {"a b --convert=1", 2, "", "takes no value"},
      {"a b --library " + Q(dir_ / "none.so"), 2, "", "cannot load"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out << o.err;
    EXPECT_TRUE(Has(o.out, c.out)) << c.args << "\n" << o.out;
    EXPECT_TRUE(Has(o.err, c.err)) << c.args << "\n" << o.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));
}

// The ways of giving options: --name=value, hexadecimal flags, "--" before a file named like an option.
TEST_F(KorvaImportCli, OptionForms) {
  fs::create_directory(dir_ / "-x");
  const struct {
    std::string args;
    const char* flags;  // as the summary gives them
    fs::path road;
  } cases[] = {
      {"--flags=0xF " + gen_ + " " + Q(dir_ / "a.sfi"), "(flags 15)", dir_ / "a.sfi"},
      {"--flags 0 --quiet --factory-settings=" + Q(std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini") +
           " -- " + gen_ + " " + Q(dir_ / "-x" / "b.sfi"),
       "(flags 0)", dir_ / "-x" / "b.sfi"},
      {"--flags 010 " + gen_ + " -- " + Q(dir_ / "c.sfi"), "(flags 10)", dir_ / "c.sfi"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 0) << c.args << "\n" << o.out << o.err;
    EXPECT_TRUE(Has(o.out, c.flags)) << c.args << "\n" << o.out;
    EXPECT_TRUE(fs::exists(c.road)) << c.args;
  }
  EXPECT_FALSE(Has(Run(cases[1].args).out, "---- import log")) << "--quiet prints no log";
}

// The log is shown in the terminal's encoding; the file keeps Windows-1252 and CR LF.
TEST_F(KorvaImportCli, LogInTheTerminalsEncoding) {
  const std::string args = Q(dir_ / "none.gen") + " " + Q(dir_ / "r.sfi");
  const Outcome utf8 = Run(args, "LC_ALL=C.UTF-8");
  EXPECT_TRUE(Has(utf8.out, "Feil ved \xC3\xA5pning av KORVA database -2\n")) << utf8.out;
  const Outcome ascii = Run(args, "LC_ALL=C");
  EXPECT_TRUE(Has(ascii.out, "pning av KORVA database -2\n")) << ascii.out;
  for (unsigned char c : ascii.out) EXPECT_LT(c, 0x80) << "a byte the ASCII terminal cannot show";
  EXPECT_EQ(ReadFile((dir_ / "none.log").string()), "Feil ved \xE5pning av KORVA database -2\r\n");
}

// A road file that cannot be written: the reason on standard error, exit 1, no road file lost, and
// which import log tells of the run.
TEST_F(KorvaImportCli, RoadFileNotWritten) {
  const std::string road = Q(dir_ / "e6-hov.sfi");
  ASSERT_EQ(Run(gen_ + " " + road).status, 0);
  const std::string good = ReadFile((dir_ / "e6-hov.sfi").string());

  // A missing folder: the import ran and wrote its log.
  Outcome o = Run(gen_ + " " + Q(dir_ / "none" / "r.sfi"));
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "/none/r.sfi\" was not written: No such file or directory")) << o.err;
  EXPECT_TRUE(Has(o.err, "the road file was not written")) << o.err;
  EXPECT_TRUE(Has(o.err, "the import log of this run is")) << o.err;
  EXPECT_TRUE(Has(o.out, "---- import log")) << o.out;

  // A write that fails half-way: the road file keeps its bytes.
  o = Run(gen_ + " " + road, "trap '' XFSZ; ulimit -f " + std::to_string(good.size() / 2048) + "; LC_ALL=C.UTF-8");
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "was not written: File too large. It keeps its previous content.")) << o.err;
  EXPECT_EQ(ReadFile((dir_ / "e6-hov.sfi").string()), good);

  // The import stops before its log is opened: the log beside the project is the earlier run's.
  ASSERT_TRUE(WriteFile((dir_ / "bad.sfi").string(), "not a road file\n"));
  o = Run(gen_ + " " + Q(dir_ / "bad.sfi"));
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "cannot be read")) << o.err;
  EXPECT_TRUE(Has(o.err, "the import stopped before its log was opened")) << o.err;
  EXPECT_TRUE(Has(o.err, "e6-hov.log beside the project is from an earlier run")) << o.err;
  EXPECT_FALSE(Has(o.out, "---- import log")) << o.out;
  EXPECT_EQ(ReadFile((dir_ / "bad.sfi").string()), "not a road file\n");

  fs::remove(dir_ / "e6-hov.log");
  o = Run(gen_ + " " + Q(dir_ / "bad.sfi"));
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "no import log was written")) << o.err;
}

// Factory settings with no entries are taken with a warning that names the file.
TEST_F(KorvaImportCli, EmptyFactorySettings) {
  ASSERT_TRUE(WriteFile((dir_ / "empty.ini").string(), ""));
  const Outcome o = Run(gen_ + " " + Q(dir_ / "r.sfi") + " --factory-settings " + Q(dir_ / "empty.ini"));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(Has(o.err, "empty.ini\" have no entries in 24 of their 24 sections")) << o.err;
  EXPECT_TRUE(Has(o.err, "MassCalcStandard")) << o.err;
}

}  // namespace
