/*
 * Runs real programs through the process functions and checks the status they return, the limit on
 * command line length and how arguments survive quoting and splitting. Where a test must see what
 * arrived, the fixture's script writes its arguments to args.txt, so the test runs the script
 * first and reads the file through Args() afterwards. The splitting tests start no process: they
 * check the splitter on fixed texts and then on the output of the quoting helpers.
 */
#include "foundation/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A folder with blanks in its name holding a script that writes its argument count and arguments,
// one a line, to args.txt beside it.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/process-XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array.
    root_ = mkdtemp(tmpl);
    folder_ = root_ + "/road tools";
    std::filesystem::create_directory(folder_);
    script_ = folder_ + "/show args.sh";
    // The argument count on the first line tells one argument with blanks from several, and status
    // 7 shows that the script itself ran. The temporary stream closes at the end of the statement,
    // so the file is complete before it is run.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexit 7\n";
    chmod(script_.c_str(), 0755);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string Args() const {
    std::ifstream in(folder_ + "/args.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root_, folder_, script_;
};

}  // namespace

TEST_F(ProcessTest, ExitStatusIsTheResult) {
  EXPECT_EQ(RunProcessArgs("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(RunProcess("/bin/sh -c \"exit 3\""), 3);
  EXPECT_EQ(RunProcess("sh -c \"exit 0\""), 0);  // found through $PATH
  EXPECT_EQ(RunProcessW(u"/bin/sh -c \"exit 233\""), 233);
  // Standard input is empty.
  EXPECT_EQ(RunProcessArgs("/bin/sh", {"-c", "read x && exit 1; exit 4"}), 4);
}

TEST_F(ProcessTest, FailuresGiveMinus9999) {
  EXPECT_EQ(RunProcess(root_ + "/no such program"), kRunProcessFailed);
  EXPECT_EQ(RunProcessArgs(root_ + "/missing", {}), kRunProcessFailed);
  EXPECT_EQ(RunProcess(""), kRunProcessFailed);
  EXPECT_EQ(RunProcessArgs(root_, {}), kRunProcessFailed);  // a folder
  // The shell dies from a signal and so has no exit status to pass on.
  EXPECT_EQ(RunProcessArgs("/bin/sh", {"-c", "kill -9 $$"}), kRunProcessFailed);
}

TEST_F(ProcessTest, OverlongCommandLineIsRefusedNotCut) {
  const std::string start = "/bin/sh -c \"exit 5\" ";
  // Pads the line to exactly kMaxCommandLine characters. The x's become one more argument after
  // the -c text, which the shell takes as $0, so the status stays 5.
  const std::string fits = start + std::string(kMaxCommandLine - start.size(), 'x');
  EXPECT_EQ(RunProcess(fits), 5);
  EXPECT_EQ(RunProcess(fits + "x"), kRunProcessFailed);
  EXPECT_EQ(RunProcessW(std::u16string(kMaxCommandLine + 1, u'x')), kRunProcessFailed);
  // The last argument fills the limit alone, so the program and the other arguments push the total
  // over it.
  EXPECT_EQ(RunProcessArgs("/bin/sh", {"-c", "exit 5", std::string(kMaxCommandLine, 'x')}), kRunProcessFailed);
}

TEST_F(ProcessTest, PathsWithBlanksArriveAsOneArgument) {
  const std::string gen = root_ + "/my project/road 1.gen";
  EXPECT_EQ(RunProcessArgs(script_, {gen}), 7);
  EXPECT_EQ(Args(), "1\n" + gen + "\n");

  // Without this, Args() could read what the run before left behind.
  std::filesystem::remove(folder_ + "/args.txt");
  EXPECT_EQ(RunProcess(QuoteCommandProgram(script_) + " " + QuoteCommandArgument(gen)), 7);
  EXPECT_EQ(Args(), "1\n" + gen + "\n");

  // Shell characters are plain text in an argument vector.
  std::filesystem::remove(folder_ + "/args.txt");
  EXPECT_EQ(RunProcessArgs(script_, {"$(touch pwned) ; `x` | y"}), 7);
  EXPECT_EQ(Args(), "1\n$(touch pwned) ; `x` | y\n");
}

TEST(CommandLine, SplitsAsTheOriginalRuntime) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitCommandLine("prog a  b"), (V{"prog", "a", "b"}));
  EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\x.exe\" \"a b\" c"), (V{"C:\\Program Files\\x.exe", "a b", "c"}));
  EXPECT_EQ(SplitCommandLine("p a\\\\\\\"b"), (V{"p", "a\\\"b"}));  // 3 backslashes + quote
  EXPECT_EQ(SplitCommandLine("p \"a\\\\\" b"), (V{"p", "a\\", "b"}));  // 2 backslashes + closing quote
  EXPECT_EQ(SplitCommandLine("p C:\\dir\\f"), (V{"p", "C:\\dir\\f"}));
  // A doubled quote inside a quoted part stands for one quote character.
  EXPECT_EQ(SplitCommandLine("p \"a\"\"b\""), (V{"p", "a\"b"}));
  EXPECT_EQ(SplitCommandLine("p \"\""), (V{"p", ""}));
  EXPECT_EQ(SplitCommandLine("p\tx "), (V{"p", "x"}));

  // Quoting and then splitting must give back the same text. An argument ending in a backslash is
  // the delicate one, as that backslash must not escape a closing quote.
  for (const char* arg : {"plain", "with blank", "", "trail\\", "q\"uote", "dir with\\\\", "C:\\a b\\f.gen", "\\\\srv\\x"})
    EXPECT_EQ(SplitCommandLine("p " + QuoteCommandArgument(arg)), (V{"p", arg})) << arg;
  EXPECT_EQ(QuoteCommandArgument("plain"), "plain");
  EXPECT_EQ(QuoteCommandProgram("/a b/p"), "\"/a b/p\"");
}
