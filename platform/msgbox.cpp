/*
 * Passes each message box to the installed handler, or to a default that prints the text and picks
 * a button from the flags. The handler is shared by all threads under a mutex, which is held only
 * to copy or swap it.
 */
#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>

namespace plat {
namespace {

std::mutex gHandlerLock;
MessageBoxHandler gHandler;

int DefaultHandler(MsgKind kind, const std::string&, const std::string& text, unsigned flags) {
  std::fprintf(stderr, "%s: %s\n", MsgKindName(kind), text.c_str());
  return DefaultButton(flags);
}

}  // namespace

const char* MsgKindName(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return "Warning";
    case MsgKind::Information: return "Information";
    case MsgKind::Question: return "Question";
    case MsgKind::Error: return "Error";
  }
  return "Message";
}

int DefaultButton(unsigned flags) {
  // Rows with fewer than three buttons repeat their last one, so every default index finds a
  // button.
  static constexpr int kButtons[6][3] = {
      {kIdOk, kIdOk, kIdOk},          {kIdOk, kIdCancel, kIdCancel},   {kIdAbort, kIdRetry, kIdIgnore},
      {kIdYes, kIdNo, kIdCancel},     {kIdYes, kIdNo, kIdNo},          {kIdRetry, kIdCancel, kIdCancel}};
  // Flags 0x104 give row 4 and index 1, hence kIdNo; a value out of range falls back to 0.
  unsigned set = flags & 0xF;
  if (set > 5) set = 0;
  unsigned def = (flags & 0xF00) >> 8;
  if (def > 2) def = 0;
  return kButtons[set][def];
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerLock);
  MessageBoxHandler old = std::move(gHandler);
  gHandler = std::move(handler);
  return old;
}

int ShowMessageBox(MsgKind kind, const char* title, const char* text, unsigned flags) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerLock);
    // The call runs on a copy after the lock is released, so a handler may itself show a box or
    // install another handler without deadlock.
    handler = gHandler;
  }
  const std::string t = title ? title : "";
  const std::string x = text ? text : "";
  return handler ? handler(kind, t, x, flags) : DefaultHandler(kind, t, x, flags);
}

}  // namespace plat
