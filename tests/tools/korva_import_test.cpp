// The command-line import: arguments, the log it prints, its summary and exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(VNT_BINARY_DIR) + "/bin/korva-import";

struct Outcome {
  int status;        // exit status
  std::string out;   // standard output
};

// Runs the program through the shell with arguments already quoted; standard error is dropped.
Outcome RunCli(const std::string& args) {
  Outcome o{-1, {}};
  FILE* p = popen(("'" + kProgram + "' " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return o;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
  const int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

class KorvaImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram));
    fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", dir_);
  }
  vnt_test::TempDir tmp_{"korva-cli-"};
  fs::path dir_ = tmp_.path() / "e6 hov";
};

TEST_F(KorvaImportCli, ImportsTheSample) {
  const Outcome o = RunCli(Q(dir_ / "e6-hov.gen") + " " + Q(dir_ / "e6-hov.sfi"));
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("Import KORVA database (.gen fil)\nVersion: Kv21 Type: Road\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("road file written"), std::string::npos) << o.out;
  EXPECT_TRUE(fs::exists(dir_ / "e6-hov.sfi"));
}

TEST_F(KorvaImportCli, FailuresAndUsage) {
  const struct {
    std::string args;
    int status;
    const char* shown;
  } cases[] = {
      // The stand-in cannot convert the sample's ".gen" text: the log line comes out as UTF-8.
      {Q(dir_ / "e6-hov.gen") + " " + Q(dir_ / "r.sfi") + " --convert", 1,
       "Feil kode -1: Feil ved konvertering av KORVA gen database"},
      {Q(dir_ / "none.gen") + " " + Q(dir_ / "r.sfi") + " --status-text --flags 4", 1,
       "File not accessable (cannot be opened)"},
      {Q(dir_ / "none.gen") + " " + Q(dir_ / "r.sfi"), 1, "Feil ved \xC3\xA5pning av KORVA database -2"},
      {Q(dir_ / "e6-hov.gen") + " " + Q(dir_ / "r.sfi") + " --factory-settings " + Q(dir_ / "none.ini"), 1,
       "no import log"},
      {"--help", 0, "65535"},
      {Q(dir_ / "e6-hov.gen"), 2, ""},
      {"a b --flags x", 2, ""},
      {"a b --bogus", 2, ""},
      {"a b --library " + Q(dir_ / "none.so"), 2, ""},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
    EXPECT_NE(o.out.find(c.shown), std::string::npos) << c.args << "\n" << o.out;
  }
  EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));
}

}  // namespace
