/*
 * Checks the message box wrappers, the translation of their texts and the helpers for system error
 * texts and bounded formatting. The fixture installs a handler that records each box and returns a
 * chosen button, so flags and results can be checked without a dialog. Handler, translator and the
 * OEM text switch are shared by the whole process, and TearDown resets them. The tests outside the
 * fixture call functions that show no box.
 */
#include "foundation/message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/winerror.h"

namespace {

struct Call {
  plat::MsgKind kind;
  std::string title;
  std::string text;
  unsigned flags;
};

// Captures every box and answers with the scripted button.
class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::SetMessageBoxHandler([this](plat::MsgKind kind, const std::string& title,
                                                  const std::string& text, unsigned flags) {
      calls_.push_back({kind, title, text, flags});
      // Read when a box is shown, so a test can change answer_ between two boxes.
      return answer_;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(previous_);
    vMsgSetTranslator(nullptr);
    iMsgSetOemText(0);
  }

  plat::MessageBoxHandler previous_;
  std::vector<Call> calls_;
  int answer_ = plat::kIdOk;
};

constexpr unsigned kForeground = plat::kMbSetForeground;

}  // namespace

TEST_F(MessageBoxes, EachWrapperPassesItsFlags) {
  // The number passed after the text picks the default button. 1 takes the first, 0 the second and
  // adds 0x100, and -1 the third in a yes/no/cancel box and adds 0x200. Any unlisted value, such
  // as 5, falls back to the first.
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer; the wrappers that return
    // bool are cast to int to fit it.
    int (*show)();
    unsigned flags;
    plat::MsgKind kind;
  } cases[] = {
      {"warning", [] { return iMsgWarning("t"); }, 0x2030, plat::MsgKind::Warning},
      {"warning owner", [] { return iMsgWarningOwner("t", nullptr); }, 0x2030, plat::MsgKind::Warning},
      {"info", [] { return iMsgInfo("t"); }, 0x2040, plat::MsgKind::Information},
      {"info owner", [] { return iMsgInfoOwner("t", nullptr); }, 0x2040, plat::MsgKind::Information},
      {"ok/cancel", [] { return int(boMsgOkCancel("t", 1)); }, 0x2021, plat::MsgKind::Question},
      {"ok/cancel 2nd", [] { return int(boMsgOkCancelOwner("t", 0, nullptr)); }, 0x2121, plat::MsgKind::Question},
      {"yes/no", [] { return int(boMsgYesNo("t", 1)); }, 0x2024, plat::MsgKind::Question},
      {"yes/no 2nd", [] { return int(boMsgYesNoOwner("t", 0, nullptr)); }, 0x2124, plat::MsgKind::Question},
      {"yes/no/cancel 1", [] { return iMsgYesNoCancel("t", 1); }, 0x2023, plat::MsgKind::Question},
      {"yes/no/cancel 0", [] { return iMsgYesNoCancel("t", 0); }, 0x2123, plat::MsgKind::Question},
      {"yes/no/cancel -1", [] { return iMsgYesNoCancelOwner("t", -1, nullptr); }, 0x2223, plat::MsgKind::Question},
      {"yes/no/cancel 5", [] { return iMsgYesNoCancel("t", 5); }, 0x2023, plat::MsgKind::Question},
  };
  for (const auto& c : cases) {
    // Emptied for each row, so the count of one below refers to this wrapper alone.
    calls_.clear();
    c.show();
    ASSERT_EQ(calls_.size(), 1u) << c.what;
    EXPECT_EQ(calls_[0].flags, c.flags | kForeground) << c.what;
    EXPECT_EQ(calls_[0].kind, c.kind) << c.what;
    EXPECT_EQ(calls_[0].title, "") << c.what;
    EXPECT_EQ(calls_[0].text, "t") << c.what;
  }
}

TEST_F(MessageBoxes, ButtonsMapToResults) {
  // The two-button boxes turn the button into a bool. The three-button box gives 1 for yes, 0 for
  // no and -1 for cancel, the same numbers that choose its default.
  answer_ = plat::kIdOk;
  EXPECT_TRUE(boMsgOkCancel("t", 1));
  answer_ = plat::kIdCancel;
  EXPECT_FALSE(boMsgOkCancel("t", 1));
  answer_ = plat::kIdYes;
  EXPECT_TRUE(boMsgYesNo("t", 1));
  EXPECT_EQ(iMsgYesNoCancel("t", 1), 1);
  answer_ = plat::kIdNo;
  EXPECT_FALSE(boMsgYesNo("t", 1));
  EXPECT_EQ(iMsgYesNoCancel("t", 1), 0);
  answer_ = plat::kIdCancel;
  EXPECT_EQ(iMsgYesNoCancel("t", -1), -1);
  answer_ = plat::kIdRetry;
  // Warning and info boxes return the button code as it is, even one they do not offer.
  EXPECT_EQ(iMsgWarning("t"), plat::kIdRetry);
  EXPECT_EQ(iMsgInfo("t"), plat::kIdRetry);
}

TEST_F(MessageBoxes, DefaultHandlerAnswersWithTheDefaultButton) {
  // A null handler brings back the built-in one, which writes the text to stderr and answers with
  // the default button: -1 gives cancel and 0 gives no.
  plat::SetMessageBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  const int cancel = iMsgYesNoCancel("Save changes?", -1);
  const bool no = boMsgYesNo("Go on?", 0);
  const int ok = iMsgWarning("Out of mem");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cancel, -1);
  EXPECT_FALSE(no);
  EXPECT_EQ(ok, plat::kIdOk);
  EXPECT_EQ(err, "Question: Save changes?\nQuestion: Go on?\nWarning: Out of mem\n");
}

TEST_F(MessageBoxes, BoxWithOwnFlagsAndOemText) {
  // iMsgBox passes the caller's flags on unchanged and does not add the foreground flag as the
  // wrappers do. kMbOk has no bits of its own, so only the icon flag remains.
  EXPECT_EQ(iMsgBox(nullptr, "x", "Title", plat::kMbIconError | plat::kMbOk), plat::kIdOk);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].kind, plat::MsgKind::Error);
  EXPECT_EQ(calls_[0].title, "Title");
  EXPECT_EQ(calls_[0].flags, plat::kMbIconError);

  EXPECT_EQ(iMsgSetOemText(1), 0);
  iMsgWarning("\x9B");  // CP850 o-slash
  // One CP850 byte becomes one Latin-1 byte, so the length stays 300.
  const std::string longText(300, '\x86');  // CP850 a-ring, through the heap buffer
  iMsgWarning(longText.c_str());
  EXPECT_EQ(iMsgSetOemText(0), 1);
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[1].text, "\xF8");
  EXPECT_EQ(calls_[2].text, std::string(300, '\xE5'));
}

TEST(TranslatedMessages, FormatsMustTakeTheSameArguments) {
  // Two formats match when they take the same argument types in the same order. Flags, width and
  // precision may differ, as in %s and %-20s, but a * takes an int of its own and must be in both.
  // %d equals %i and %f equals %lf, while %Lf and %ld read other types.
  struct Case {
    const char* a;
    const char* b;
    bool match;
  } cases[] = {
      {"File %s not found", "Fila %s finst ikkje", true},
      {"%d of %s", "%i av %-20s", true},
      {"%5.2f%%", "%.3lf prosent%%", true},
      {"%f", "%Lf", false},
      {"%s", "%d", false},
      {"%s", "%s %s", false},
      {"%s", "", false},
      {"%s", "%n", false},
      {"%s", "%1$s", false},
      {"%*d", "%d", false},
      {"%*d", "%-*i", true},
      {"%x", "%u", true},
      {"%ld", "%d", false},
      {"Done", "Ferdig", true},
      {"%s", "%", false},
  };
  // Against a plain %s, the forms %n, %1$s and a lone % are refused as well.
  for (const auto& c : cases) EXPECT_EQ(boMsgFormatsMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
}

TEST_F(MessageBoxes, TranslationIsUsedOnlyWhenItsConversionsMatch) {
  vMsgSetTranslator([](const char* english) -> const char* {
    if (std::strcmp(english, "Selected file name contain unsupported Unicode characters: %s") == 0)
      return "Valt filnamn har teikn som ikkje kan brukast: %s";
    if (std::strcmp(english, "Extension required") == 0) return "Filtype trengst";
    // Used as it is, this text would make %s read the number 7 as a string pointer. The mismatch
    // makes the caller fall back to the English format.
    if (std::strcmp(english, "Error %d in %s") == 0) return "Feil %s i %d";  // a broken translation
    // Null means there is no translation, and the English text is then returned.
    return nullptr;
  });
  EXPECT_STREQ(sMsgTranslate("Extension required"), "Filtype trengst");
  EXPECT_STREQ(sMsgTranslate("Untranslated"), "Untranslated");

  // A file name holding conversions is only ever an argument.
  iMsgWarningTranslated("Selected file name contain unsupported Unicode characters: %s", "/tmp/%s%n%d.txt");
  iMsgWarningTranslated("Error %d in %s", 7, "file");
  ASSERT_EQ(calls_.size(), 2u);
  // The text is formatted once, so conversions inside the file name stay as plain characters.
  EXPECT_EQ(calls_[0].text, "Valt filnamn har teikn som ikkje kan brukast: /tmp/%s%n%d.txt");
  EXPECT_EQ(calls_[1].text, "Error 7 in file");
  EXPECT_EQ(calls_[1].flags, 0x2030u | kForeground);
}

TEST(SystemErrorTexts, MappedCodesGiveTheirText) {
  char buf[256];
  // The errno is first mapped to a Windows code, and the lookup then turns that code back into the
  // system's own text.
  const int notFound = plat::WinErrorFromErrno(ENOENT);
  EXPECT_EQ(notFound, plat::kErrorFileNotFound);
  ASSERT_TRUE(S_GetSystemErrMessage(notFound, buf, sizeof buf));
  EXPECT_STREQ(buf, std::strerror(ENOENT));

  ASSERT_TRUE(S_GetSystemErrMessage(plat::WinErrorFromErrno(ENOTEMPTY), buf, sizeof buf));
  EXPECT_STREQ(buf, std::strerror(ENOTEMPTY));

  char small[5];
  // A short buffer still counts as success: five bytes hold four characters and the terminator.
  ASSERT_TRUE(S_GetSystemErrMessage(notFound, small, sizeof small));
  EXPECT_EQ(std::string(small), std::string(std::strerror(ENOENT)).substr(0, 4));

  // Old text in the buffer shows that an unknown code empties it instead of leaving the previous
  // message.
  std::strcpy(buf, "old");
  EXPECT_FALSE(S_GetSystemErrMessage(4321, buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(S_GetSystemErrMessage(notFound, nullptr, 10));
}

TEST(SystemErrorTexts, FormatTruncReportsCuts) {
  char buf[8];
  // The result is the length when the text fits and -1 when it was cut, though the cut text is
  // still written and terminated.
  EXPECT_EQ(iStrFormatTrunc(buf, sizeof buf, kStrTruncate, "%d-%s", 12, "ab"), 5);
  EXPECT_STREQ(buf, "12-ab");
  EXPECT_EQ(iStrFormatTrunc(buf, sizeof buf, kStrTruncate, "%s", "0123456789"), -1);
  EXPECT_STREQ(buf, "0123456");
  // The third argument can set a lower limit than the buffer: 3 allows three characters, so "abcd"
  // is cut although 8 bytes would hold it.
  EXPECT_EQ(iStrFormatTrunc(buf, sizeof buf, 3, "%s", "abcd"), -1);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(iStrFormatTrunc(buf, sizeof buf, 3, "%s", "ab"), 2);
  // With a size of 0 there is no room even for a terminator, so the call can only report the cut.
  EXPECT_EQ(iStrFormatTrunc(buf, 0, kStrTruncate, "x"), -1);
}
