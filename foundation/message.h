// Message boxes, translated messages and system error texts.
//
// Every box is task-modal; the fixed kinds (warning, information, the question boxes) have an empty
// title and are brought to the foreground. Boxes go through the platform's replaceable message-box
// handler. An owner is a window handle; the forms without one use the active window (none here).
//
// Translated messages: a hook turns an English message into the text shown to the user (by default
// the host catalogue, which gives the English text itself until a catalogue is loaded). A
// translation serves as a printf format only when its conversion specifiers are the English text's,
// in the same order; otherwise the English text is used. Texts from outside (file names, system
// texts) are only ever arguments, never formats.
#pragma once

#include <cstdarg>

// Message boxes. The result of iMsg... is the button id (plat::kIdOk, ...).
int iMsgWarning(const char* text);
int iMsgWarningOwner(const char* text, void* owner);
int iMsgInfo(const char* text);
int iMsgInfoOwner(const char* text, void* owner);
// True for OK / Yes; firstDefault 0 makes the second button the default.
bool boMsgOkCancel(const char* text, int firstDefault);
bool boMsgOkCancelOwner(const char* text, int firstDefault, void* owner);
bool boMsgYesNo(const char* text, int firstDefault);
bool boMsgYesNoOwner(const char* text, int firstDefault, void* owner);
// defaultButton 1 (or more) Yes, 0 No, -1 (or less) Cancel; result 1 Yes, 0 No, -1 Cancel.
int iMsgYesNoCancel(const char* text, int defaultButton);
int iMsgYesNoCancelOwner(const char* text, int defaultButton, void* owner);
// Any box with the given flags; the icon bits choose the kind. With the OEM switch set the text is
// converted from the OEM code page first; Cancel (2) when that buffer cannot be allocated.
int iMsgBox(void* owner, const char* text, const char* title, unsigned flags);

// OEM-text switch for message texts (0 at start); returns the previous setting.
int iMsgSetOemText(int on);

// Translated messages.
using MsgTranslateFn = const char* (*)(const char* english);
// Installs the translation hook; null restores the default (the host catalogue lookup, which gives
// the English text unchanged while no catalogue is loaded).
void vMsgSetTranslator(MsgTranslateFn translate);
// The text to show for an English message (never null).
const char* sMsgTranslate(const char* english);
// The translation of an English printf format when its conversions match, else the English format.
const char* sMsgTranslateFormat(const char* englishFormat);
// True when both formats take the same arguments (same conversions in the same order).
bool boMsgFormatsMatch(const char* a, const char* b);
// A warning box with the translated format filled in with the arguments.
int iMsgWarningTranslated(const char* englishFormat, ...) __attribute__((format(printf, 1, 2)));

// Error texts.
// The system's text for a Windows error code, cut to size - 1 and without trailing line ends and
// blanks; false with an empty buf when the system has no text for the code.
bool S_GetSystemErrMessage(int code, char* buf, int size);

// Bounded formatting: at most count characters (kStrTruncate: as many as fit, size - 1), always
// terminated. The number of characters written; -1 when the text was cut or on error.
inline constexpr int kStrTruncate = -1;
int iStrFormatTrunc(char* buf, int size, int count, const char* format, ...) __attribute__((format(printf, 4, 5)));
int iStrFormatTruncV(char* buf, int size, int count, const char* format, va_list args);
