// The command-line import: arguments, the log it prints, its summary, what it says on failure and
// its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/shellrun.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::Has;
using vnt_test::Outcome;
using vnt_test::Q;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

const std::string kProgram = std::string(VNT_BINARY_DIR) + "/bin/korva-import";

class KorvaImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram));
    fs::copy(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov", dir_);
  }

  // Runs the program through the shell with arguments already quoted, in a UTF-8 locale unless the
  // shell prefix sets another. A run that has not ended within timeLimit_ is stopped (status -1).
  Outcome Run(const std::string& args, const std::string& prefix = "LC_ALL=C.UTF-8",
              const std::string& program = kProgram) {
    return vnt_test::RunShell(prefix + " " + Q(program) + " " + args, tmp_.path() / "stderr", timeLimit_);
  }

  unsigned timeLimit_ = 300;  // seconds a run may take (an import of the sample takes well under one)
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
      {"--flags 1 --quiet --factory-settings=" + Q(std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini") +
           " -- " + gen_ + " " + Q(dir_ / "-x" / "b.sfi"),
       "(flags 1)", dir_ / "-x" / "b.sfi"},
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

// A factory-settings file in which none of the sections of the factory settings is found (an empty
// file, another kind of file) is refused before the import: the road file and the log keep their
// bytes. A file holding some of the sections is taken, with a warning that names the others.
TEST_F(KorvaImportCli, FactorySettingsWithoutTheirSections) {
  const fs::path road = dir_ / "e6-hov.sfi";
  const fs::path log = dir_ / "e6-hov.log";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  const std::string good = ReadFile(road.string());
  const std::string goodLog = ReadFile(log.string());
  const fs::path ini = dir_ / "settings.ini";
  const char binary[] = "\x7F" "ELF\x02\x01\x01\0\0\0\n\x01\x02[\xFF]\n";
  const struct {
    std::string text;
    const char* why;  // the message's reason
  } refused[] = {
      {"", "it is empty"},
      {std::string(binary, sizeof binary - 1), "it is no factory-settings file"},
      {"[Colours]\nRoad=red\n", "it is no factory-settings file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(WriteFile(ini.string(), c.text));
    const Outcome o = Run(gen_ + " " + Q(road) + " --factory-settings " + Q(ini));
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(Has(o.err, "korva-import: the factory-settings file " + ini.string() +
                               " holds none of the 24 sections of the factory settings ([RoadParam] to "
                               "[TvkLayerPrefix]): " + c.why +
                               ", and the codes of the road file would have no names\n"))
        << o.err;
    EXPECT_TRUE(Has(o.err, "nothing was imported: the road file " + road.string() + " is left as it is\n")) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(ReadFile(road.string()), good);
    EXPECT_EQ(ReadFile(log.string()), goodLog) << "the import did not run";
  }

  // One section, in another letter case, is enough.
  ASSERT_TRUE(WriteFile(ini.string(), "[roadtype]\n1=Veg\n"));
  const Outcome o = Run(gen_ + " " + Q(road) + " --quiet --factory-settings " + Q(ini));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(Has(o.err, "settings.ini\" have no entries in 23 of their 24 sections")) << o.err;
  EXPECT_TRUE(Has(o.err, "MassCalcStandard")) << o.err;
}

// Flags that name no import part are refused before anything is read or written: the road file
// keeps its bytes. Bits the import does not know beside known ones are ignored with a warning, and
// so is flag 2 without flag 1, whose elevation differences would be lost.
TEST_F(KorvaImportCli, FlagsThatImportNothingOrLess) {
  const fs::path road = dir_ / "e6-hov.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road)).status, 0);
  const std::string good = ReadFile(road.string());
  const std::string log = ReadFile((dir_ / "e6-hov.log").string());
  for (const char* flags : {"0", "0x10", "65536", "0xFFF0", "4294967280"}) {
    SCOPED_TRACE(flags);
    const Outcome o = Run(gen_ + " " + Q(road) + " --flags " + flags);
    EXPECT_EQ(o.status, 2) << o.out << o.err;
    EXPECT_TRUE(Has(o.err, std::string("--flags ") + flags + " names no part to import")) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(ReadFile(road.string()), good);
    EXPECT_EQ(ReadFile((dir_ / "e6-hov.log").string()), log) << "the import did not run";
  }

  const struct {
    const char* flags;
    const char* warning;  // a part of standard error; "" for none
  } cases[] = {
      {"0x1F", "--flags 0x1F holds bits that name no import part (0x10); they are ignored\n"},
      {"0x1FFFF", "(0x1FFF0); they are ignored, and only 65535 exactly resets the road file first"},
      {"65535", ""},
      {"15", ""},
      {"2", "--flags 2 has 2 without 1: the elevation differences are read but not kept"},
      {"10", "2 without 1"},
      {"3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const Outcome o = Run(gen_ + " " + Q(road) + " --quiet --flags " + c.flags);
    EXPECT_EQ(o.status, 0) << o.err;
    if (*c.warning)
      EXPECT_TRUE(Has(o.err, c.warning)) << o.err;
    else
      EXPECT_EQ(o.err, "");
  }
}

// Flag 2 alone reads the reference alignment's vertical geometry onto a line that is no centre line:
// the elevation differences are not kept, as --help says; with flag 1 they are.
TEST_F(KorvaImportCli, ElevationDifferencesNeedFlag1) {
  EXPECT_TRUE(Has(Run("--help").out, "without 1 they are read but not kept (give 3)"));
  const struct {
    const char* flags;
    bool kept;  // the road file holds the elevation differences
  } cases[] = {{"2", false}, {"3", true}, {"0xA", false}, {"0xB", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const fs::path road = dir_ / (std::string("f") + c.flags + ".sfi");
    const Outcome o = Run(gen_ + " " + Q(road) + " --flags " + c.flags);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(Has(o.out, "Leser tabell: Overstyring av vertikalkurvatur")) << o.out;
    const std::string text = ReadFile(road.string());
    EXPECT_TRUE(Has(text, "VERLINE")) << text;
    EXPECT_EQ(Has(text, "DIFFALTITUDES"), c.kept) << text;
  }
}

// A design model that cannot be read: which file and why, on standard error also with --quiet; the
// log keeps its own line.
TEST_F(KorvaImportCli, SaysWhyTheDesignModelCannotBeRead) {
  const std::string model = ReadFile((dir_ / "e6-hov.kvdm.json").string());
  ASSERT_GT(model.size(), 1000u);
  const auto project = [&](const std::string& name, const std::string* json,
                           const std::string& gen = "KORVA project\n") {
    WriteFile((dir_ / (name + ".gen")).string(), gen);
    if (json) WriteFile((dir_ / (name + ".kvdm.json")).string(), *json);
    return Q(dir_ / (name + ".gen"));
  };
  std::string cut = model.substr(0, model.size() / 2);
  const std::string cutWhere = [&] {
    const size_t lastBreak = cut.rfind('\n');
    return "line " + std::to_string(std::count(cut.begin(), cut.end(), '\n') + 1) + ", column " +
           std::to_string(cut.size() - (lastBreak == std::string::npos ? 0 : lastBreak + 1) + 1);
  }();
  const std::string notJson = "KORVA 20 GEN\n";
  std::string wrongType = model;
  wrongType.replace(wrongType.find("\"alignments\": ["), 15, "\"alignments\": \"x\", \"ignored\": [");
  const std::string otherFormat = R"({"format": "geojson", "features": []})";
  const fs::path lonely = tmp_.path() / "lonely";
  fs::create_directory(lonely);
  fs::copy_file(fs::path(kProgram).parent_path().parent_path() / "lib" / "libvntkorva.so", lonely / "libvntkorva.so");
  std::string tooLarge = model;
  const size_t chainage = tooLarge.find("\"end_chainage\": ");
  ASSERT_NE(chainage, std::string::npos);
  tooLarge.insert(tooLarge.find_first_of(",\n}", chainage), "e999");
  const struct {
    std::string args;
    std::vector<std::string> err;  // parts of standard error
    std::string logLine;           // the log's own line
  } cases[] = {
      {project("cut", &cut) + " " + Q(dir_ / "r.sfi"),
       {"the design model " + (dir_ / "cut.kvdm.json").string() + " cannot be read: the text ends too early (cut off?) at " +
            cutWhere + ": syntax error while parsing ",
        "the import log of this run is"},
       "Feil ved \xE5pning av KORVA database -3"},
      {project("nojson", &notJson) + " " + Q(dir_ / "r.sfi") + " --status-text",
       {"nojson.kvdm.json cannot be read: not valid JSON at line 1, column 1: syntax error while parsing value"},
       "Illegal file (cannot read content properly)"},
      {project("wrong", &wrongType) + " " + Q(dir_ / "r.sfi"),
       {"wrong.kvdm.json cannot be read: at in_data.alignments: expected a list, found a text\n"},
       "Feil ved \xE5pning av KORVA database -3"},
      // A number beyond the range of a double: the key path, as for a value of the wrong type.
      {project("large", &tooLarge) + " " + Q(dir_ / "r.sfi"),
       {"large.kvdm.json cannot be read: at in_data.alignments[0].horizontal_line_elements[0].end_chainage: "
        "expected a number from -1.7976931348623157e+308 to 1.7976931348623157e+308, found 180.0e999\n"},
       "Feil ved \xE5pning av KORVA database -3"},
      {project("other", &otherFormat) + " " + Q(dir_ / "r.sfi"),
       {"other.kvdm.json cannot be read: its \"format\" is \"geojson\", not \"kvdesignmodel\""},
       "Feil ved \xE5pning av KORVA database -4"},
      {project("nomodel", nullptr) + " " + Q(dir_ / "r.sfi"),
       {"nomodel.kvdm.json cannot be read: No such file or directory\n",
        "the converter makes the design model from the project: add --convert"},
       "Feil ved \xE5pning av KORVA database -2"},
      {Q(dir_ / "e6-hvo.gen") + " " + Q(dir_ / "r.sfi"),
       {"e6-hvo.kvdm.json cannot be read: No such file or directory\n",
        "there is no project " + (dir_ / "e6-hvo.gen").string() + " either: is its name misspelt?"},
       "Feil ved \xE5pning av KORVA database -2"},
      {Q(dir_ / "e6-hvo.gen") + " " + Q(dir_ / "r.sfi") + " --convert",
       {"the converter did not convert " + (dir_ / "e6-hvo.gen").string() +
            ": Feil kode 0: GEN / VEG / TER / MAS / VPR / HOR / VRT ikke funnet",
        "the project " + (dir_ / "e6-hvo.gen").string() + " cannot be read: No such file or directory"},
       "Feil kode 0: GEN / VEG / TER / MAS / VPR / HOR / VRT ikke funnet"},
      // The converter ends with a status it does not give: the log holds an empty line only.
      {project("exit5", &model, "#exit 5\n") + " " + Q(dir_ / "r.sfi") + " --convert",
       {"the converter did not convert " + (dir_ / "exit5.gen").string() +
        ": it exited with status 5, a status that names none of its outcomes\n"},
       ""},
      {project("exit77", &model, "#exit 77\n") + " " + Q(dir_ / "r.sfi") + " --convert",
       {"the converter did not convert " + (dir_ / "exit77.gen").string() + ": it exited with status 77, "},
       ""},
      // A library without the converter beside it: the converter cannot be started.
      {project("alone", &model, "#exit 5\n") + " " + Q(dir_ / "r.sfi") + " --convert --library " +
           Q(lonely / "libvntkorva.so"),
       {"the converter did not convert " + (dir_ / "alone.gen").string() + ": it could not be started: " +
        (lonely / "vntkorva_convert_gen.exe").string() + ": No such file or directory\n"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Run(c.args + " --quiet");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    for (const std::string& part : c.err) EXPECT_TRUE(Has(o.err, part)) << part << "\n" << o.err;
    EXPECT_TRUE(Has(o.err, "the road file was not written")) << o.err;
    // The log of this run holds the import's own line.
    const std::string args = c.args;
    const std::string gen = args.substr(1, args.find('\'', 1) - 1);
    EXPECT_EQ(ReadFile(fs::path(gen).replace_extension("log").string()), c.logLine + "\r\n");
  }
  EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));

  // A design model that is there but is no regular file: what it is, without the hints for a missing
  // one (a converter not run, a misspelt project).
  project("device", nullptr);
  fs::create_symlink("/dev/null", dir_ / "device.kvdm.json");
  project("pipe", nullptr);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.kvdm.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir_ / "gone.kvdm.json");  // its project is missing
  project("socket", nullptr);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir_ / "socket.kvdm.json").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    const char* kind;
  } notFiles[] = {{"device", "a character device"},
                  {"pipe", "a named pipe"},
                  {"gone", "a character device"},
                  {"socket", "a socket"}};
  for (const auto& c : notFiles) {
    SCOPED_TRACE(c.name);
    const Outcome o = Run(Q(dir_ / (std::string(c.name) + ".gen")) + " " + Q(dir_ / "r.sfi") + " --quiet");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(Has(o.err, "korva-import: the design model " + (dir_ / (std::string(c.name) + ".kvdm.json")).string() +
                               " cannot be read: it is " + c.kind + ", not a regular file\n"))
        << o.err;
    EXPECT_FALSE(Has(o.err, "--convert")) << o.err;
    EXPECT_FALSE(Has(o.err, "misspelt")) << o.err;
    EXPECT_TRUE(Has(o.err, "the road file was not written")) << o.err;
  }
  ::close(sock);
  EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));
}

// A library that is not found: where it was looked for.
TEST_F(KorvaImportCli, LibraryNotFound) {
  const fs::path bin = tmp_.path() / "alone" / "bin";
  fs::create_directories(bin);
  fs::copy_file(kProgram, bin / "korva-import");
  const Outcome o = Run(gen_ + " " + Q(dir_ / "r.sfi"), "LC_ALL=C.UTF-8 LD_LIBRARY_PATH=", (bin / "korva-import").string());
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(Has(o.err, "cannot load libvntkorva.so")) << o.err;
  const std::string folder = fs::canonical(bin).string();
  EXPECT_TRUE(Has(o.err, "libvntkorva.so was looked for in " + fs::path(folder).parent_path().string() +
                             "/lib/libvntkorva.so, in " + folder + "/libvntkorva.so, then on the system's library path"))
      << o.err;
  EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));
}

// A road file whose folder cannot take it (for a link, the folder of the file it names): the folder
// and why.
TEST_F(KorvaImportCli, RoadFileFolderCannotTakeIt) {
  std::vector<std::pair<fs::path, std::string>> cases = {
      {dir_ / "e6-hov.gen" / "r.sfi", "the road file's folder " + (dir_ / "e6-hov.gen").string() + " is not a folder"},
      {dir_ / "none" / "r.sfi",
       "the road file's folder " + (dir_ / "none").string() + " cannot be reached: No such file or directory"},
  };
  // A link naming a file in a missing folder: the folder is the one of the file it names.
  fs::create_symlink("none/r.sfi", dir_ / "lost.sfi");
  cases.push_back({dir_ / "lost.sfi", "the road file's folder " + (dir_ / "none").string() +
                                          " cannot be reached: No such file or directory"});
  // A folder nobody may write in: a read-only one, or for the superuser (who writes anywhere else)
  // the kernel's settings folder, which takes no new files.
  const fs::path ro = dir_ / "ro";
  fs::create_directory(ro);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(ro.c_str(), W_OK) != 0)
    cases.push_back({ro / "r.sfi", "the road file's folder " + ro.string() + " is not writable (Permission denied)"});
  else if (::access("/proc/sys", W_OK) != 0)
    cases.push_back({fs::path("/proc/sys/r.sfi"), "the road file's folder /proc/sys is not writable ("});
  for (const auto& [road, why] : cases) {
    SCOPED_TRACE(road);
    const Outcome o = Run(gen_ + " " + Q(road) + " --quiet");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(Has(o.err, "the road file was not written")) << o.err;
    EXPECT_TRUE(Has(o.err, why)) << o.err;
    EXPECT_FALSE(fs::exists(road));
  }
  EXPECT_EQ(fs::read_symlink(dir_ / "lost.sfi"), "none/r.sfi");
  fs::permissions(ro, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(ro));
  if (cases.size() < 4) GTEST_SKIP() << "no folder without write access was found";
}

// A road file reached through a symbolic link: the import writes the file the link leads to, in its
// own folder, and the link stays a link; a link naming a missing file creates that file.
TEST_F(KorvaImportCli, RoadFileBehindALink) {
  const fs::path data = tmp_.path() / "data";
  fs::create_directory(data);
  const fs::path road = data / "e6-hov.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet --flags 1").status, 0);
  const std::string planOnly = ReadFile(road.string());
  ASSERT_EQ(Run(gen_ + " " + Q(dir_ / "direct.sfi") + " --quiet").status, 0);
  const std::string whole = ReadFile((dir_ / "direct.sfi").string());
  ASSERT_NE(planOnly, whole);
  const struct {
    fs::path link;
    std::string to;  // what the link names
    fs::path file;   // the file written
  } cases[] = {
      {dir_ / "road.sfi", "../data/e6-hov.sfi", road},
      {dir_ / "new.sfi", "../data/new.sfi", data / "new.sfi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    fs::create_symlink(c.to, c.link);
    const Outcome o = Run(gen_ + " " + Q(c.link) + " --quiet");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(Has(o.out, "road file written")) << o.out;
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link).string(), c.to);
    EXPECT_EQ(ReadFile(c.file.string()), whole);
  }
}

// A folder given as the road file or as the project is refused before the import: the message
// names it as a folder and nothing is written, neither a road file nor a log ("<folder>.log").
TEST_F(KorvaImportCli, FolderForAFile) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  ASSERT_TRUE(WriteFile((out / "keep").string(), "k"));
  const fs::path road = tmp_.path() / "r.sfi";
  const struct {
    std::string args;
    fs::path folder;     // the folder refused
    fs::path roadFile;   // the road file given
    std::string err;     // a part of standard error
    const char* wrong;   // what standard error does not say
  } cases[] = {
      {gen_ + " " + Q(out), out, out,
       "korva-import: the road file " + out.string() + " is a folder, not a road file: give the path of a file\n",
       "cannot be read"},
      {Q(dir_) + " " + Q(road), dir_, road,
       "korva-import: the project " + dir_.string() + " is a folder, not a project: give the project's .gen file, "
       "such as " + (dir_ / "e6-hov.gen").string() + "\n",
       "misspelt"},
      {Q(out) + " " + Q(road), out, road,
       "korva-import: the project " + out.string() + " is a folder, not a project: give the project's .gen file\n",
       "misspelt"},
      {Q(dir_) + " " + Q(road) + " --convert", dir_, road,
       "korva-import: the project " + dir_.string() + " is a folder, not a project", "misspelt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Run(c.args + " --quiet");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(Has(o.err, c.err)) << o.err;
    EXPECT_TRUE(Has(o.err, "korva-import: nothing was imported: the road file " + c.roadFile.string() +
                               " is left as it is\n"))
        << o.err;
    EXPECT_FALSE(Has(o.err, c.wrong)) << o.err;
    EXPECT_FALSE(fs::exists(road));
    EXPECT_FALSE(fs::exists(c.folder.string() + ".log")) << "a refusal writes no log";
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadFile((out / "keep").string()), "k");
  }
}

// A project, road file or factory-settings file that is a named pipe or a device, itself or at the
// end of a link, is refused before the import (which would wait on a pipe for a writer and read
// /dev/zero without end): it is named with what it is, and nothing is written or changed.
TEST_F(KorvaImportCli, RefusesPipesAndDevices) {
  const fs::path road = dir_ / "e6-hov.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  const std::string good = ReadFile(road.string());
  const std::string log = ReadFile((dir_ / "e6-hov.log").string());
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink("pipe", dir_ / "to-pipe.sfi");
  fs::create_symlink("/dev/zero", dir_ / "to-zero.sfi");
  fs::create_symlink("/dev/zero", dir_ / "zero.gen");  // never /dev/zero itself: its log would go to /dev
  fs::create_symlink("/dev/zero", dir_ / "zero.ini");
  const std::string pipeLink = (dir_ / "to-pipe.sfi").string() + " (a link to " + pipe.string() + ")";
  const std::string zeroLink = (dir_ / "to-zero.sfi").string() + " (a link to /dev/zero)";
  const std::string roadRefused = ", not a road file: give the path of a file\n";
  const std::string projectRefused = ", not a project: give the project's .gen file\n";
  const std::string settingsRefused = ", not a factory-settings file: give the path of an ini file\n";
  const struct {
    std::string args;
    std::string why;  // the first line of standard error
    fs::path road;    // the road file given
  } cases[] = {
      {gen_ + " " + Q(pipe), "the road file " + pipe.string() + " is a named pipe" + roadRefused, pipe},
      {gen_ + " /dev/zero", "the road file /dev/zero is a character device" + roadRefused, "/dev/zero"},
      {gen_ + " " + Q(dir_ / "to-pipe.sfi"), "the road file " + pipeLink + " is a named pipe" + roadRefused,
       dir_ / "to-pipe.sfi"},
      {gen_ + " " + Q(dir_ / "to-zero.sfi"), "the road file " + zeroLink + " is a character device" + roadRefused,
       dir_ / "to-zero.sfi"},
      {gen_ + " " + Q(dir_ / "to-zero.sfi") + " --convert",
       "the road file " + zeroLink + " is a character device" + roadRefused, dir_ / "to-zero.sfi"},
      {Q(pipe) + " " + Q(road), "the project " + pipe.string() + " is a named pipe" + projectRefused, road},
      {Q(dir_ / "zero.gen") + " " + Q(road) + " --convert",
       "the project " + (dir_ / "zero.gen").string() + " (a link to /dev/zero) is a character device" + projectRefused,
       road},
      {gen_ + " " + Q(road) + " --factory-settings " + Q(pipe),
       "the factory-settings file " + pipe.string() + " is a named pipe" + settingsRefused, road},
      {gen_ + " " + Q(road) + " --factory-settings /dev/null",
       "the factory-settings file /dev/null is a character device" + settingsRefused, road},
      {gen_ + " " + Q(road) + " --factory-settings=" + Q(dir_ / "zero.ini"),
       "the factory-settings file " + (dir_ / "zero.ini").string() + " (a link to /dev/zero) is a character device" +
           settingsRefused,
       road},
  };
  // A refusal reads nothing: it ends at once, so a run still going after this long never would.
  timeLimit_ = 30;
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Run(c.args + " --quiet");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "korva-import: " + c.why + "korva-import: nothing was imported: the road file " +
                         c.road.string() + " is left as it is\n");
    EXPECT_EQ(listing(), before) << "nothing was written beside the project";
    EXPECT_EQ(ReadFile(road.string()), good);
    EXPECT_EQ(ReadFile((dir_ / "e6-hov.log").string()), log) << "the import did not run";
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::read_symlink(dir_ / "to-zero.sfi"), "/dev/zero");
  }
}

// Empty file arguments are wrong arguments: nothing is imported and nothing is written, not the log
// ".log" of an empty project name in the current folder.
TEST_F(KorvaImportCli, EmptyFileArguments) {
  const fs::path work = tmp_.path() / "work";
  fs::create_directory(work);
  const struct {
    std::string args;
    const char* err;  // the first line of standard error
  } cases[] = {
      {"'' " + Q(dir_ / "r.sfi"), "korva-import: PROJECT.gen is empty: give the path of the project's .gen file\n"},
      {gen_ + " ''", "korva-import: ROADFILE is empty: give the path of the road file\n"},
      {"-- '' ''", "korva-import: PROJECT.gen is empty: give the path of the project's .gen file\n"},
      {"--flags 3 " + gen_ + " -- ''", "korva-import: ROADFILE is empty: give the path of the road file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Run(c.args, "cd " + Q(work) + " && LC_ALL=C.UTF-8");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string(c.err) + "Try 'korva-import --help'.\n");
    EXPECT_TRUE(fs::is_empty(work)) << "nothing in the current folder";
    EXPECT_FALSE(fs::exists(dir_ / "r.sfi"));
    EXPECT_FALSE(fs::exists(dir_ / "e6-hov.log")) << "the import did not run";
  }
}

// A road file that is there but cannot be read for its permissions is named with the system's
// reason, and keeps its bytes. The superuser, who reads any file, runs the program without the
// capabilities that let it pass over permissions.
TEST_F(KorvaImportCli, RoadFileThatCannotBeRead) {
  const fs::path road = dir_ / "e6-hov.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  const std::string good = ReadFile(road.string());
  fs::permissions(road, fs::perms::owner_write);
  std::string prefix = "LC_ALL=C.UTF-8";
  if (::access(road.c_str(), R_OK) == 0) {
    const std::string drop =
        "setpriv --bounding-set=-dac_override,-dac_read_search --inh-caps=-dac_override,-dac_read_search";
    if (vnt_test::RunShell(drop + " test ! -r " + Q(road), tmp_.path() / "stderr", 30).status != 0) {
      fs::permissions(road, fs::perms::owner_read | fs::perms::owner_write);
      GTEST_SKIP() << "every file can be read here and setpriv cannot drop the capabilities that allow it";
    }
    prefix += " " + drop;
  }
  const Outcome o = Run(gen_ + " " + Q(road) + " --quiet", prefix);
  fs::permissions(road, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "The road file \"" + road.string() +
                             "\" cannot be read: Permission denied. It is left unchanged and nothing was imported.\n"))
      << o.err;
  EXPECT_FALSE(Has(o.err, "not a road file")) << o.err;
  EXPECT_TRUE(Has(o.err, "the road file was not written")) << o.err;
  EXPECT_EQ(ReadFile(road.string()), good);
}

// A road file the import could not write or that it would destroy is refused before the import, so
// that nothing is written, not even the log: the import log's own path (the road file would replace
// the log), also through a link or another spelling; a path longer than a road file's path may be or
// than the system takes, or with a name the system cannot take; and a road file that another process
// holds locked.
TEST_F(KorvaImportCli, RoadFilesRefusedBeforeTheImport) {
  const fs::path road = dir_ / "e6-hov.sfi";
  const fs::path log = dir_ / "e6-hov.log";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  const std::string good = ReadFile(road.string());
  const std::string goodLog = ReadFile(log.string());
  fs::create_symlink("e6-hov.log", dir_ / "to-log.sfi");
  const std::string longName = std::string(256, 'n');  // one name longer than the system takes
  const std::string longPath = (dir_ / std::string(299 - dir_.string().size(), 'r')).string();
  std::string hugePath = dir_.string();
  while (hugePath.size() < 4200) hugePath += "/d";
  hugePath += "/r.sfi";
  const std::string isTheLog = " is the import log " + log.string() + ": the road file would replace the log; give "
                               "another road file\n";
  const struct {
    std::string road;  // as given
    std::string why;   // the first line of standard error
    std::string in;    // the folder it runs in; the test's own when empty
  } cases[] = {
      {log.string(), "the road file " + log.string() + isTheLog, ""},
      {(dir_ / "." / "e6-hov.log").string(), "the road file " + (dir_ / "." / "e6-hov.log").string() + isTheLog, ""},
      {(dir_ / "to-log.sfi").string(),
       "the road file " + (dir_ / "to-log.sfi").string() + " (a link to " + log.string() + ")" + isTheLog, ""},
      {longPath, "the road file's path is 300 bytes long, longer than a road file's path may be (at most 256 bytes): "
                 "give a shorter path, such as one relative to the current folder\n", ""},
      {hugePath, "the road file's path is " + std::to_string(hugePath.size()) + " bytes long, longer than the system "
                 "takes (at most 4095 bytes): give a shorter path\n", ""},
      {longName, "the system cannot take the road file's path " + longName + ": File name too long\n", dir_.string()},
      {road.string(), "the road file " + road.string() + " is locked by another process, which holds it open: close it "
                      "there, or give another road file\n", ""},
  };
  ASSERT_EQ(longPath.size(), 300u);
  // Another process's lock: one taken here through an open file of this test.
  const int fd = ::open(road.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  timeLimit_ = 30;  // a refusal reads nothing
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road.substr(0, 300));
    const Outcome o = Run(gen_ + " " + Q(c.road) + " --quiet",
                          (c.in.empty() ? "" : "cd " + Q(c.in) + " && ") + std::string("LC_ALL=C.UTF-8"));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "korva-import: " + c.why + "korva-import: nothing was imported: the road file " + c.road +
                         " is left as it is\n");
    EXPECT_EQ(ReadFile(log.string()), goodLog) << "the import did not run";
    EXPECT_EQ(ReadFile(road.string()), good);
  }
  ::close(fd);
  EXPECT_EQ(fs::read_symlink(dir_ / "to-log.sfi"), "e6-hov.log");
  // Without the lock the same road file is taken.
  EXPECT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
}

// The superuser's road file in a folder of another user, who may write the folder but not the file,
// is refused for that user with the system's reason: the file keeps its bytes and its owner.
TEST_F(KorvaImportCli, RoadFileOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file that another user may not write here";
  const std::string drop = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  if (vnt_test::RunShell(drop + " " + Q(kProgram) + " --version", tmp_.path() / "stderr", 30).status != 0)
    GTEST_SKIP() << "the user nobody cannot run the program here (setpriv missing, or its folders closed)";
  fs::permissions(tmp_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const fs::path mine = tmp_.path() / "mine";
  fs::create_directory(mine);
  ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
  const fs::path road = mine / "r.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  ASSERT_EQ(::chmod(road.c_str(), 0644), 0);
  const std::string good = ReadFile(road.string());
  const Outcome o = Run(gen_ + " " + Q(road) + " --quiet", "cd " + Q(mine) + " && LC_ALL=C.UTF-8 " + drop);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "korva-import: the road file " + road.string() + " cannot be written: Permission denied\n" +
                       "korva-import: nothing was imported: the road file " + road.string() + " is left as it is\n");
  EXPECT_EQ(ReadFile(road.string()), good);
  struct stat st;
  ASSERT_EQ(::stat(road.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u) << "the road file is still the superuser's";
  EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 1) << "nothing written beside it";
}

// Writes that fail as on a full disk (no file may grow here): the log is left empty, which the
// library's warning names with the system's reason and the program says; a failing import still
// says why it failed although its log tells nothing.
TEST_F(KorvaImportCli, LogThatCannotBeWritten) {
  const fs::path road = dir_ / "e6-hov.sfi";
  ASSERT_EQ(Run(gen_ + " " + Q(road) + " --quiet").status, 0);
  const std::string good = ReadFile(road.string());
  ASSERT_TRUE(WriteFile((dir_ / "nomodel.gen").string(), "KORVA project\n"));
  ASSERT_TRUE(WriteFile((dir_ / "exit5.gen").string(), "#exit 5\n"));
  ASSERT_TRUE(WriteFile((dir_ / "exit232.gen").string(), "#exit 232\n"));
  const auto logOf = [&](const char* name) { return (dir_ / (std::string(name) + ".log")).string(); };
  const auto notWritten = [&](const char* name) {
    return "The import log \"" + logOf(name) + "\" was not written whole: File too large.\n";
  };
  const auto empty = [&](const char* name) {
    return "korva-import: the import log " + logOf(name) + " is empty: it was not written\n";
  };
  const struct {
    std::string args;
    std::vector<std::string> err;  // parts of standard error
  } cases[] = {
      {gen_, {notWritten("e6-hov"), empty("e6-hov"),
              "The road file \"" + road.string() + "\" was not written: File too large. It keeps its previous content.\n"}},
      {Q(dir_ / "nomodel.gen"),
       {notWritten("nomodel"), empty("nomodel"),
        "korva-import: the design model " + (dir_ / "nomodel.kvdm.json").string() +
            " cannot be read: No such file or directory\n"}},
      {Q(dir_ / "exit5.gen") + " --convert",
       {notWritten("exit5"), empty("exit5"),
        "korva-import: the converter did not convert " + (dir_ / "exit5.gen").string() +
            ": it exited with status 5, a status that names none of its outcomes\n"}},
      {Q(dir_ / "exit232.gen") + " --convert",
       {notWritten("exit232"), empty("exit232"),
        "korva-import: the converter did not convert " + (dir_ / "exit232.gen").string() +
            ": it exited with status 232: the project's input files are missing\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Standard error, which a file would not take either, comes through the pipe of standard output.
    const Outcome o =
        Run(c.args + " " + Q(road) + " --quiet 2>&1 >/dev/null", "trap '' XFSZ; ulimit -f 0; LC_ALL=C.UTF-8");
    const std::string& err = o.out;
    EXPECT_EQ(o.status, 1);
    for (const std::string& part : c.err) EXPECT_TRUE(Has(err, part)) << part << "\n" << err;
    EXPECT_TRUE(Has(err, "the road file was not written")) << err;
    EXPECT_EQ(ReadFile(road.string()), good);
  }

  // A log that cannot be made at all: a folder stands at its path, beside the project and in the
  // current folder alike.
  fs::remove(logOf("nomodel"));
  fs::create_directory(logOf("nomodel"));
  const Outcome o = Run(Q(dir_ / "nomodel.gen") + " " + Q(road) + " --quiet", "cd " + Q(dir_) + " && LC_ALL=C.UTF-8");
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "korva-import: the design model " + (dir_ / "nomodel.kvdm.json").string() +
                             " cannot be read: No such file or directory\n"))
      << o.err;
  EXPECT_TRUE(Has(o.err, "korva-import: the import log " + logOf("nomodel") + " could not be written\n")) << o.err;
  EXPECT_EQ(ReadFile(road.string()), good);
}

// An empty road file holds no road: the import names it so and leaves it as it is.
TEST_F(KorvaImportCli, EmptyRoadFile) {
  const fs::path road = dir_ / "empty.sfi";
  ASSERT_TRUE(WriteFile(road.string(), ""));
  const Outcome o = Run(gen_ + " " + Q(road) + " --quiet");
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(Has(o.err, "The road file \"" + road.string() + "\" is empty (0 bytes): it holds no road. It is left "
                         "unchanged and nothing was imported; remove it to have the import make a new road file "
                         "there.\n")) << o.err;
  EXPECT_EQ(fs::file_size(road), 0u);
}

}  // namespace
