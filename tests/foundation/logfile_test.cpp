/*
 * Checks the log writer, which appends dated lines ending in CR LF, retries while another process
 * holds the file, and reports failures in a message box or in a quiet error list. The fixture
 * replaces the clock, the sleeper and the message box, so exact text, waits and boxes can be
 * compared without real delays or dialogs. File name, settings and error list are shared by the
 * whole process, so TearDown puts them back after each test.
 */
#include "foundation/logfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/winerror.h"

namespace fs = std::filesystem;

namespace {

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vnt_logfile_XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // string literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "run.log").string();
    vLogSetFileName(path_.c_str());
    plat::SetClockOverride(plat::LocalTime{2024, 3, 5, 7, 8, 9, 0});
    // Records the requested wait instead of sleeping, so a full run of retries takes no real time.
    previousSleeper_ = plat::SetSleeper([this](unsigned ms) { sleeps_.push_back(ms); });
    previousBox_ = plat::SetMessageBoxHandler(
        [this](plat::MsgKind, const std::string&, const std::string& text, unsigned flags) {
          boxes_.push_back(text);
          boxFlags_ = flags;
          return plat::kIdOk;
        });
    iErrReset();
  }
  void TearDown() override {
    // Closing the descriptor also gives up the flock taken in Hold.
    if (holder_ >= 0) ::close(holder_);
    vLogSetFileName("");
    iLogSetTimeStamps(0);
    vLogSetErrorsQuiet(0);
    vLogSetShowErrors(0);
    iErrReset();
    plat::SetClockOverride(std::nullopt);
    plat::SetSleeper(previousSleeper_);
    plat::SetMessageBoxHandler(previousBox_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Content() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Another writer (LOCK_EX) or reader (LOCK_SH) holding the log file.
  void Hold(int how) {
    // flock belongs to the open file description. This separate open therefore conflicts with the
    // logger's own, although both are in the same process.
    holder_ = ::open(path_.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(holder_, 0);
    // LOCK_NB makes a lock that cannot be had fail the test instead of blocking it.
    ASSERT_EQ(::flock(holder_, how | LOCK_NB), 0);
  }

  fs::path dir_;
  std::string path_;
  int holder_ = -1;
  std::vector<unsigned> sleeps_;
  std::vector<std::string> boxes_;
  unsigned boxFlags_ = 0;
  plat::Sleeper previousSleeper_;
  plat::MessageBoxHandler previousBox_;
};

}  // namespace

TEST_F(LogFile, LinesCarryTheDateAndEndInCrLf) {
  // The date is written once per call, not once per line. A bare LF, a CR LF and a bare CR each
  // become one CR LF.
  vLogWrite("one\ntwo\r\nthree\rfour");
  // A null format still writes a line, with the date and no text.
  vLogWrite(nullptr);
  // The setter returns the previous setting, here 0.
  EXPECT_EQ(iLogSetTimeStamps(1), 0);
  vLogWrite("Feil kode %d: %s", 5, "x");
  EXPECT_EQ(Content(),
            "2024.03.05: one\r\ntwo\r\nthree\r\nfour\r\n"
            "2024.03.05: \r\n"
            "2024.03.05_07:08:09: Feil kode 5: x\r\n");
  EXPECT_TRUE(sleeps_.empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_STREQ(sLogGetFileName(), path_.c_str());
}

TEST_F(LogFile, LongLinesAreCut) {
  const std::string prefix = "2024.03.05: ";
  vLogWrite("%s", std::string(5000, 'x').c_str());
  // A line end that no longer fits is dropped whole, never half.
  vLogWrite("%s\nab", std::string(4080, 'y').c_str());
  // A line holds at most 4093 characters before its closing CR LF, prefix included, so the 12 of
  // the prefix leave 4081 x's. The second line reaches 12 + 4080 = 4092; a CR LF pair would make
  // 4094, so the text stops there and "ab" is lost with it.
  const std::string expected = prefix + std::string(4093 - prefix.size(), 'x') + "\r\n" + prefix +
                               std::string(4080, 'y') + "\r\n";
  EXPECT_EQ(Content(), expected);
}

TEST_F(LogFile, FixLineEndsMakesPairs) {
  char text[32] = "a\r\n\nb\rc";
  // The text is changed in place and may grow, here from 7 to 9 characters, so the array needs
  // room beyond the input.
  vLogFixLineEnds(text, sizeof text);
  EXPECT_STREQ(text, "a\r\n\r\nb\r\nc");
  char cut[32] = "ab\ncd";
  vLogFixLineEnds(cut, 4);  // three characters at most: the pair would pass them
  EXPECT_STREQ(cut, "ab");
  char one[8] = "\n";
  // A size of 1 has room for the terminator alone.
  vLogFixLineEnds(one, 1);
  EXPECT_STREQ(one, "");
}

TEST_F(LogFile, HeldFileIsRetriedThenRecordedQuietly) {
  // An exclusive lock defeats even the last attempt, which a shared lock would let through.
  Hold(LOCK_EX);
  vLogSetErrorsQuiet(1);
  vLogWrite("first");
  EXPECT_EQ(sleeps_, std::vector<unsigned>(9, 60u));  // ten attempts in all
  EXPECT_EQ(Content(), "");
  EXPECT_TRUE(boxes_.empty());

  // A second failure on another path shows that the list keeps the first error while the count
  // goes on.
  vLogSetFileName((dir_ / "missing" / "x.log").string().c_str());
  vLogWrite("second");
  int code = 0;
  char text[512];
  ASSERT_TRUE(boErrGetFirst(&code, text, sizeof text));
  EXPECT_EQ(code, plat::kErrorSharingViolation);
  const std::string sharing = plat::WinErrorText(plat::kErrorSharingViolation);
  EXPECT_EQ(std::string(text), "Logfile open error (errno: 32, " + sharing + ") on file: " + path_);
  EXPECT_EQ(iErrGetCount(), 2);
  // The reset returns the number of errors it cleared.
  EXPECT_EQ(iErrReset(), 2);
  EXPECT_FALSE(boErrGetFirst(&code, text, sizeof text));
  EXPECT_EQ(iErrGetCount(), 0);
}

TEST_F(LogFile, LastAttemptSharesWithReaders) {
  Hold(LOCK_SH);
  vLogWrite("line");
  // The nine waits show that the attempts before the last were turned away by the reader; only the
  // tenth wrote the line.
  EXPECT_EQ(sleeps_.size(), 9u);
  EXPECT_EQ(Content(), "2024.03.05: line\r\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(LogFile, OpenFailureIsShownEvenWithoutShowErrors) {
  const std::string missing = (dir_ / "missing" / "x.log").string();
  vLogSetFileName(missing.c_str());
  vLogWrite("x");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Logfile errno: 2 " + std::string(std::strerror(ENOENT)) + "\n" + missing);
  // The mask compares only the low 16 bits and leaves out higher flag bits.
  EXPECT_EQ(boxFlags_ & 0xFFFF, 0x2030u);
  // A missing folder is not a held file, so there is no retry.
  EXPECT_TRUE(sleeps_.empty());
  EXPECT_EQ(iErrGetCount(), 0);
}

TEST_F(LogFile, WriteFailureFollowsTheSettings) {
  // On Linux /dev/full opens normally but each write to it fails with ENOSPC, which separates a
  // write error from an open error.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  vLogSetFileName("/dev/full");
  vLogWrite("x");
  EXPECT_TRUE(boxes_.empty());  // show-errors is off
  vLogSetShowErrors(1);
  vLogWrite("x");
  ASSERT_EQ(boxes_.size(), 1u);
  // The number is the mapped Windows code, not the value of ENOSPC, while the text is the system's
  // own for ENOSPC.
  EXPECT_EQ(boxes_[0], "Logfile write error, errno: 112 " + std::string(std::strerror(ENOSPC)) + "\n/dev/full");
  // Quiet wins over show-errors, which is still on: no second box appears and the error goes to
  // the list.
  vLogSetErrorsQuiet(1);
  vLogWrite("x");
  EXPECT_EQ(boxes_.size(), 1u);
  char text[512];
  ASSERT_TRUE(boErrGetFirst(nullptr, text, sizeof text));
  EXPECT_EQ(std::string(text).rfind("Logfile write error (errno: 112, ", 0), 0u);
}

TEST_F(LogFile, NameIsBoundedAndDeleteReportsSuccess) {
  vLogWrite("x");
  EXPECT_TRUE(boLogDelete());
  // Nothing is left to delete, so the second call returns false.
  EXPECT_FALSE(boLogDelete());
  const std::string longName(300, 'n');
  vLogSetFileName(longName.c_str());
  EXPECT_EQ(std::string(sLogGetFileName()), longName.substr(0, 256));
}
