/*
 * Shows message boxes, translates their texts and formats text into bounded buffers. The fixed box
 * functions pass through FixedBox to iMsgBox, which converts the text if asked and turns the flags
 * into the platform's box kind. A translated format is used only when it takes the same arguments
 * as the English one, because the caller's argument list was built for the English text. The OEM
 * switch and the translator are process-wide atomics, read afresh at each use.
 */
#include "foundation/message.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "vntlib.h"
#include "platform/winerror.h"

namespace {

std::atomic<int> gOemText{0};

// Messages are translated through the host utility library's catalogue (the English text itself
// until a catalogue is loaded).
std::atomic<MsgTranslateFn> gTranslate{&sVntPoGetText};

// The window that owns a box when none is given (there is no active window here).
void* ActiveWindow() { return nullptr; }

// A fixed-kind box: empty title, task-modal, brought to the foreground.
int FixedBox(const char* text, unsigned flags, void* owner) {
  return iMsgBox(owner, text, "", flags | plat::kMbTaskModal | plat::kMbSetForeground);
}

// Only 0 moves the default to the second button; any other value leaves it on the first.
unsigned DefaultFlag(int firstDefault) { return firstDefault == 0 ? plat::kMbDefButton2 : 0; }

plat::MsgKind KindOfFlags(unsigned flags) {
  // The icon flags are compared as one value under this mask, so button and modality flags do not
  // disturb the choice.
  switch (flags & 0xF0) {
    case plat::kMbIconError: return plat::MsgKind::Error;
    case plat::kMbIconQuestion: return plat::MsgKind::Question;
    case plat::kMbIconWarning: return plat::MsgKind::Warning;
    default: return plat::MsgKind::Information;
  }
}

// The arguments one printf conversion takes, as a short signature: '*' width and precision give
// "i"; the length modifier and the class of the conversion follow. Empty for "%%"; false when the
// conversion is malformed, positional, or writes through its argument (%n).
bool NextConversion(const char*& p, std::string& sig) {
  ++p;  // the '%'
  if (*p == '%') {
    ++p;
    return true;
  }
  while (*p && std::strchr("-+ #0'", *p)) ++p;
  // A '*' takes an int argument of its own, so it must show in the signature: "%*d" gives "i,i,",
  // the same as "%d %d", while "%5d" gives just "i,".
  if (*p == '*') {
    sig += "i,";
    ++p;
  } else {
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '$') return false;
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      sig += "i,";
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') ++p;
    }
  }
  std::string length;
  while (*p && std::strchr("hlLjztq", *p)) length += *p++;
  // The longest length modifiers, such as "ll" and "hh", have two letters.
  if (length.size() > 2) return false;
  char cls;
  switch (*p) {
    case 'd': case 'i': cls = 'i'; break;
    case 'o': case 'u': case 'x': case 'X': cls = 'u'; break;
    case 'c': cls = 'c'; break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': cls = 'f'; break;
    case 's': cls = 's'; break;
    case 'p': cls = 'p'; break;
    default: return false;  // end of text, %n or an unknown conversion
  }
  ++p;
  if (cls == 'f' && length == "l") length.clear();  // %lf is %f
  sig += length;
  sig += cls;
  sig += ',';
  return true;
}

// Joins the signatures of all conversions in order: "%-*.3ld of %s" gives "i,li,s,". Plain text,
// flags and fixed widths leave no trace, so a translation may change them freely, but it cannot
// reorder arguments of different types.
bool Signature(const char* format, std::string& sig) {
  sig.clear();
  for (const char* p = format; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (!NextConversion(p, sig)) return false;
  }
  return true;
}

}  // namespace

int iMsgWarning(const char* text) { return iMsgWarningOwner(text, ActiveWindow()); }
int iMsgWarningOwner(const char* text, void* owner) { return FixedBox(text, plat::kMbIconWarning, owner); }
int iMsgInfo(const char* text) { return iMsgInfoOwner(text, ActiveWindow()); }
int iMsgInfoOwner(const char* text, void* owner) { return FixedBox(text, plat::kMbIconInformation, owner); }

bool boMsgOkCancel(const char* text, int firstDefault) {
  return boMsgOkCancelOwner(text, firstDefault, ActiveWindow());
}
bool boMsgOkCancelOwner(const char* text, int firstDefault, void* owner) {
  return FixedBox(text, plat::kMbIconQuestion | plat::kMbOkCancel | DefaultFlag(firstDefault), owner) ==
         plat::kIdOk;
}

bool boMsgYesNo(const char* text, int firstDefault) { return boMsgYesNoOwner(text, firstDefault, ActiveWindow()); }
bool boMsgYesNoOwner(const char* text, int firstDefault, void* owner) {
  return FixedBox(text, plat::kMbIconQuestion | plat::kMbYesNo | DefaultFlag(firstDefault), owner) ==
         plat::kIdYes;
}

int iMsgYesNoCancel(const char* text, int defaultButton) {
  return iMsgYesNoCancelOwner(text, defaultButton, ActiveWindow());
}
// The default button uses the same code as the result: 1 is Yes, 0 is No and -1 is Cancel. Any
// button other than Yes or No, including the cancel that iMsgBox gives when memory runs out, comes
// back as -1.
int iMsgYesNoCancelOwner(const char* text, int defaultButton, void* owner) {
  unsigned def = 0;
  if (defaultButton == 0)
    def = plat::kMbDefButton2;
  else if (defaultButton < 0)
    def = plat::kMbDefButton3;
  const int button = FixedBox(text, plat::kMbIconQuestion | plat::kMbYesNoCancel | def, owner);
  if (button == plat::kIdYes) return 1;
  if (button == plat::kIdNo) return 0;
  return -1;
}

int iMsgBox(void* owner, const char* text, const char* title, unsigned flags) {
  (void)owner;  // boxes are not parented to windows here
  if (!text) text = "";
  if (!gOemText.load()) return plat::ShowMessageBox(KindOfFlags(flags), title, text, flags);
  // The conversion works in place, so it needs a writable copy of the caller's text. Up to 100
  // characters fit the local buffer with their terminator; longer texts go to the heap. If that
  // fails, no box is shown and the answer is Cancel, which the question functions report as false
  // or -1. The title is passed on unconverted.
  const size_t n = std::strlen(text);
  char shortText[101];
  char* converted = shortText;
  if (n >= sizeof shortText) {
    converted = static_cast<char*>(std::malloc(n + 10));
    if (!converted) return plat::kIdCancel;
  }
  std::memcpy(converted, text, n + 1);
  plat::OemToAnsiInPlace(converted);
  const int button = plat::ShowMessageBox(KindOfFlags(flags), title, converted, flags);
  if (converted != shortText) std::free(converted);
  return button;
}

// Returns the previous setting as 0 or 1, so that a caller can restore it.
int iMsgSetOemText(int on) { return gOemText.exchange(on ? 1 : 0); }

// Null brings back the default translator. The function may be called from several threads at
// once, as no lock is held around it.
void vMsgSetTranslator(MsgTranslateFn translate) { gTranslate.store(translate ? translate : &sVntPoGetText); }

const char* sMsgTranslate(const char* english) {
  if (!english) return "";
  const char* text = gTranslate.load()(english);
  return text ? text : english;
}

bool boMsgFormatsMatch(const char* a, const char* b) {
  if (!a || !b) return false;
  std::string sa, sb;
  // A format that cannot be parsed matches nothing, not even itself.
  return Signature(a, sa) && Signature(b, sb) && sa == sb;
}

const char* sMsgTranslateFormat(const char* englishFormat) {
  if (!englishFormat) return "";
  const char* text = sMsgTranslate(englishFormat);
  // The same pointer back means that there is no translation, so the comparison is skipped. A
  // translation with other conversions, such as "%s" for "%d", is dropped for the English text,
  // since it would read the arguments wrongly.
  return (text == englishFormat || boMsgFormatsMatch(englishFormat, text)) ? text : englishFormat;
}

int iMsgWarningTranslated(const char* englishFormat, ...) {
  const char* format = sMsgTranslateFormat(englishFormat);
  va_list args, again;
  va_start(args, englishFormat);
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  std::string text;
  // The format is the English text or a translation with the same conversions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::vsnprintf(nullptr, 0, format, args);
  if (n > 0) {
    text.resize(static_cast<size_t>(n));
    // The extra byte is the terminator, which lands on the string's own closing null. When the
    // measured length is zero or negative, text stays empty and the box is shown without text.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
#pragma GCC diagnostic pop
  va_end(again);
  va_end(args);
  return iMsgWarning(text.c_str());
}

bool S_GetSystemErrMessage(int code, char* buf, int size) {
  if (!buf || size <= 0) return false;
  // From here on a false result leaves an empty string, so callers can print buf without testing
  // the result.
  buf[0] = '\0';
  // Codes that stand for no system error have no text.
  if (code != 0 && plat::ErrnoFromWinError(code) == 0) return false;
  const std::string text = plat::WinErrorText(code);
  if (text.empty() || text.rfind("Unknown error", 0) == 0) return false;
  // The text is cut to leave room for the terminator before line ends and spaces are trimmed, so a
  // cut that falls just after a space leaves no blank at the end.
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buf, text.data(), n);
  while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ')) --n;
  buf[n] = '\0';
  return true;
}

int iStrFormatTruncV(char* buf, int size, int count, const char* format, va_list args) {
  if (!buf || size <= 0) return -1;
  buf[0] = '\0';
  if (!format || (count < 0 && count != kStrTruncate)) return -1;
  // The limit leaves room for the terminator, whatever count asks for: size 8 with count 20 gives
  // 7, with count 3 gives 3.
  const int limit = (count == kStrTruncate || count > size - 1) ? size - 1 : count;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::vsnprintf(buf, static_cast<size_t>(limit) + 1, format, args);
#pragma GCC diagnostic pop
  if (n < 0) {
    buf[0] = '\0';
    return -1;
  }
  // vsnprintf returns the full length needed, so a larger value than limit means the text was cut.
  // With limit 7, "abcdefghij" leaves "abcdefg" in buf and gives -1, while a text of exactly 7
  // characters gives 7. After -1 the length must be taken from buf itself.
  return n > limit ? -1 : n;
}

int iStrFormatTrunc(char* buf, int size, int count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = iStrFormatTruncV(buf, size, count, format, args);
  va_end(args);
  return n;
}
