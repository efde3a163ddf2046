// The converter stand-in: its exit codes and the sidecar it writes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "KvDesignModel.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Runs the converter as a child process on files made in a temporary folder, then checks its exit
// status and what the folder holds. A conversion that writes the sidecar gives 233, content it
// cannot convert 231, a missing file or a folder 232, and no argument 1. One test also opens the
// converted project through CDesignModel and reads a name back.
const std::string kProgram = std::string(VNT_BINARY_DIR) + "/lib/vntkorva_convert_gen.exe";

// The exit status of the program run with args, or -1 when it did not exit normally.
int RunStandIn(const std::vector<std::string>& args) {
  // The pointers borrow the strings of kProgram and args, which outlive the call. No shell is
  // involved, so blanks need no quoting.
  std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A child ended by a signal gives -1, which no exit status (0 to 255) can equal.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

using vnt_test::ReadFile;
using vnt_test::WriteFile;

class ConvertGen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is built with the tools target";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    // Directory iteration has no set order, so sorting makes the lists comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
  vnt_test::TempDir tmp_{"kvdm-convert-"};
  // Initialized from tmp_, so it must stay declared after it.
  fs::path dir_ = tmp_.path();
};

TEST_F(ConvertGen, ExitCodes) {
  struct Case {
    const char* what;
    std::string gen;  // content of the ".gen" file
    int exit;
  };
  // 1001 & 0xFF is 233, the same status as a real conversion, so only the folder listing tells the
  // two apart.
  const std::vector<Case> cases = {
      {"a test's chosen code", "#exit 5\n", 5},
      {"a chosen code on a CRLF line", "#exit 231\r\nrest", 231},
      {"a code above 255 keeps its low byte", "#exit 1001\n", 1001 & 0xFF},
      {"a KORVA database it cannot convert", "KORVA prosjekt\nProsjekt: E6\n", 231},
      {"an exit line that is not first", "KORVA\n#exit 5\n", 231},
      {"a malformed exit line", "#exit five\n", 231},
      {"broken JSON", R"({"format": "kvdesignmodel", )", 231},
      {"JSON of another kind", R"({"format": "geojson"})", 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path gen = dir_ / "veg.gen";
    WriteFile(gen, c.gen);
    EXPECT_EQ(RunStandIn({gen.string()}), c.exit);
    EXPECT_EQ(Names(), std::vector<std::string>{"veg.gen"}) << "no sidecar, no temporary file";
  }
  EXPECT_EQ(RunStandIn({(dir_ / "missing.gen").string()}), 232);
  EXPECT_EQ(RunStandIn({dir_.string()}), 232) << "a folder is no database";
  EXPECT_EQ(RunStandIn({}), 1);
}

TEST_F(ConvertGen, WritesTheModelToTheSidecar) {
  const std::string model =
      R"({"format": "kvdesignmodel", "format_version": 1, "in_data": {"model_type": 1,
          "surfaces": [{"surface_number": 1.01, "name": "Kj\u00f8refelt"}]}})";
  fs::path gen = dir_ / "e6 h\xC3\xB8v.gen";  // a blank and a non-ASCII byte arrive as one argument
  WriteFile(gen, model);
  // An existing sidecar has to be replaced, not kept or appended to.
  WriteFile(dir_ / "e6 h\xC3\xB8v.kvdm.json", "an older model");
  EXPECT_EQ(RunStandIn({gen.string()}), 233);
  EXPECT_EQ(Names(), (std::vector<std::string>{"e6 h\xC3\xB8v.gen", "e6 h\xC3\xB8v.kvdm.json"}));
  EXPECT_EQ(ReadFile(dir_ / "e6 h\xC3\xB8v.kvdm.json"), model);

  // Starts at 1 so that the 0 checked below must come from Open.
  int error = 1;
  std::unique_ptr<KvDesignModel::CDesignModel> opened(KvDesignModel::CDesignModel::Open(gen.string(), error));
  ASSERT_EQ(error, 0);
  EXPECT_EQ(opened->GetI()->GetSurfaces()[0]->GetName(), u"Kj\u00F8refelt");
}

TEST_F(ConvertGen, SampleProjectIsNoConvertibleDatabase) {
  // The sample's ".gen" is a plain text: the stand-in fails on it, and the import reads the
  // sidecar that is already there.
  fs::path gen = dir_ / "e6-hov.gen";
  fs::copy_file(fs::path(VNT_SOURCE_DIR) / "samples/e6-hov/e6-hov.gen", gen);
  EXPECT_EQ(RunStandIn({gen.string()}), 231);
  EXPECT_FALSE(fs::exists(dir_ / "e6-hov.kvdm.json"));
}

}  // namespace
