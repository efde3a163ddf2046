// Message boxes go through one replaceable handler.
//
// The handler receives the kind, title, text and the Windows-style flags (button set in the low
// nibble, icon, default button, modality) and returns the button pressed. The default handler writes
// "<kind>: <text>" as one line to standard error and answers with the box's default button.
// SetMessageBoxHandler returns the previous handler so that tests can restore it.
#pragma once

#include <functional>
#include <string>

namespace plat {

enum class MsgKind { Warning, Information, Question, Error };

// Flags and buttons as the Windows message-box API numbers them.
inline constexpr unsigned kMbOk = 0x0, kMbOkCancel = 0x1, kMbAbortRetryIgnore = 0x2, kMbYesNoCancel = 0x3,
                          kMbYesNo = 0x4, kMbRetryCancel = 0x5;
inline constexpr unsigned kMbIconError = 0x10, kMbIconQuestion = 0x20, kMbIconWarning = 0x30,
                          kMbIconInformation = 0x40;
inline constexpr unsigned kMbDefButton2 = 0x100, kMbDefButton3 = 0x200;
inline constexpr unsigned kMbTaskModal = 0x2000, kMbSetForeground = 0x10000, kMbTopMost = 0x40000;
inline constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7;

using MessageBoxHandler = std::function<int(MsgKind kind, const std::string& title, const std::string& text, unsigned flags)>;

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);  // empty restores the default
int ShowMessageBox(MsgKind kind, const char* title, const char* text, unsigned flags);

// The button a box with these flags answers by default.
int DefaultButton(unsigned flags);
const char* MsgKindName(MsgKind kind);

}  // namespace plat
