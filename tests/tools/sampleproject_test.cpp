// The sample-project generator: it writes exactly the committed samples, and its command line gives
// usage text and refuses what it does not know without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/shellrun.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::Has;
using vnt_test::Outcome;
using vnt_test::Q;
using vnt_test::ReadFile;

namespace {

const std::string kSource = VNT_SOURCE_DIR;
const std::string kScript = kSource + "/tools/make_sample_project.py";
// Debian's interpreter (tools/deps.sh installs it) starts at once; a wrapper found first on PATH may not.
const std::string kPython = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";

class SampleGenerator : public ::testing::Test {
 protected:
  // Runs the generator with the arguments (already quoted) in the folder work_.
  Outcome Run(const std::string& args) {
    return vnt_test::RunShell("cd " + Q(work_) + " && " + kPython + " " + Q(kScript) + " " + args,
                              tmp_.path() / "stderr");
  }

  // The files under the folder, as paths relative to it.
  static std::set<std::string> Files(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
    return out;
  }

  void SetUp() override { fs::create_directory(work_); }

  vnt_test::TempDir tmp_{"sample-generator-"};
  fs::path work_ = tmp_.path() / "work";
};

// Run again, the generator writes the committed samples byte for byte and nothing else: the samples
// are what the generator makes, not hand edits. The folder is named like an option, so it follows "--".
TEST_F(SampleGenerator, ReproducesTheCommittedSamples) {
  const Outcome o = Run("-- -out");
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.err, "");
  const fs::path out = work_ / "-out";
  const std::set<std::string> files = Files(out);
  EXPECT_EQ(files, (std::set<std::string>{"bane-nordlandsbanen/bane-nordlandsbanen.gen",
                                          "bane-nordlandsbanen/bane-nordlandsbanen.kvdm.json", "e6-hov/e6-hov.gen",
                                          "e6-hov/e6-hov.kvdm.json"}));
  for (const std::string& f : files) {
    const std::string made = ReadFile((out / f).string());
    EXPECT_FALSE(made.empty()) << f;
    EXPECT_TRUE(made == ReadFile(kSource + "/samples/" + f))
        << "samples/" << f << " differs from what tools/make_sample_project.py writes: regenerate and commit it";
  }
}

// Usage text on --help, a usage line and the reason on standard error for anything it does not know;
// neither writes a project (a folder named like the option least of all).
TEST_F(SampleGenerator, CommandLine) {
  const struct {
    std::string args;
    int status;
    const char* out;  // a part of standard output
    const char* err;  // a part of standard error
  } cases[] = {
      {"--help", 0, "usage: make_sample_project.py", ""},
      {"-h", 0, "output folder", ""},
      {"--bogus", 2, "", "unrecognized arguments: --bogus"},
      {"-x", 2, "", "unrecognized arguments: -x"},
      {"one two", 2, "", "unrecognized arguments: two"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out << o.err;
    EXPECT_TRUE(Has(o.out, c.out)) << c.args << "\n" << o.out;
    EXPECT_TRUE(Has(o.err, c.err)) << c.args << "\n" << o.err;
    if (c.status != 0) {
      EXPECT_TRUE(Has(o.err, "usage: make_sample_project.py")) << c.args << "\n" << o.err;
    } else {
      EXPECT_EQ(o.err, "") << c.args;
    }
    EXPECT_TRUE(fs::is_empty(work_)) << c.args << " wrote into the current folder";
  }
}

}  // namespace
