/*
 * Moves text and byte blocks between the program and the system clipboard. Collected text goes
 * through AppendLocked into one malloc'd block, which GrowLocked replaces as it fills, until
 * boClipPutText hands over a copy and ends the collection. The collector and the held text are
 * process-wide state behind gLock, and the functions whose names end in Locked expect the caller
 * to hold it already. The byte-block functions use neither of the two and run without the lock.
 */
#include "foundation/clipboard.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/message.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/winerror.h"

namespace {

// While block is set, length stays below blockSize and block[length] is the terminator.
struct TextCollector {
  char* block = nullptr;       // the collected text, always terminated; null when no collection is begun
  std::int64_t length = 0;     // bytes collected
  int blockSize = 0;           // bytes in block
};

// While held is true the clipboard is still open on behalf of pClipGetText, so clearing it must go
// together with closing the clipboard.
struct HeldText {
  bool held = false;  // a text is held and the clipboard is open for it
  std::string text;   // the held text, terminated
};

plat::CriticalSection gLock;
TextCollector gCollector;
HeldText gHeld;

void Warn(const char* text) { iMsgWarning(text); }

void FreeCollector() {
  std::free(gCollector.block);
  gCollector = TextCollector{};
}

// Any size that holds the text and its terminator is accepted, even one below the current block
// size: with 10 bytes collected, 11 works and 10 is refused. The old block is freed only after the
// copy, so a failed allocation loses nothing.
bool GrowLocked(int size) {
  if (!gCollector.block || size <= gCollector.length) return false;
  char* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  if (!fresh) {
    Warn("Clipboard mem alloc error");
    return false;
  }
  std::memcpy(fresh, gCollector.block, static_cast<size_t>(gCollector.length) + 1);
  std::free(gCollector.block);
  gCollector.block = fresh;
  gCollector.blockSize = size;
  return true;
}

int AppendLocked(const char* text, size_t n) {
  if (!gCollector.block) return 0;
  // The comparison is >= to keep one byte for the terminator: 32760 collected bytes plus 8 new
  // ones reach 32768, so the block grows to 65536. Long text takes several rounds. If a later
  // round fails, the text is unchanged but the larger block stays.
  while (gCollector.length + static_cast<std::int64_t>(n) >= gCollector.blockSize) {
    // Checked before the addition, so that the new size cannot overflow int.
    if (gCollector.blockSize > INT_MAX - kClipTextStep) return 0;
    if (!GrowLocked(gCollector.blockSize + kClipTextStep)) return 0;
  }
  std::memcpy(gCollector.block + gCollector.length, text, n);
  gCollector.length += static_cast<std::int64_t>(n);
  gCollector.block[gCollector.length] = '\0';
  return static_cast<int>(n);
}

unsigned FormatOf(const char* formatName) {
  return formatName ? plat::RegisterClipboardFormat(formatName) : plat::kCfText;
}

// Invalidates the pointer that pClipGetText returned. Without held text it does nothing, so it
// never closes a clipboard that was not opened for it.
void ReleaseHeldLocked() {
  if (!gHeld.held) return;
  gHeld = HeldText{};
  plat::CloseClipboard();
}

}  // namespace

bool boClipOpen(const void* owner) {
  for (int attempt = 1;; ++attempt) {
    if (plat::OpenClipboard(owner)) return true;
    // The tenth failure returns without sleeping, so the pauses add up to 900 ms at most.
    if (attempt == 10) return false;
    plat::SleepMs(100);
  }
}

bool boClipBeginText() {
  plat::CriticalGuard guard(gLock);
  FreeCollector();
  gCollector.block = static_cast<char*>(std::malloc(kClipTextStep));
  if (!gCollector.block) return false;
  gCollector.block[0] = '\0';
  gCollector.blockSize = kClipTextStep;
  return true;
}

int iClipAppendText(const char* text) {
  if (!text) return 0;
  plat::CriticalGuard guard(gLock);
  return AppendLocked(text, std::strlen(text));
}

// The result counts the bytes written, not those read: "a\nb" appends and returns 4.
int iClipAppendLines(const char* text) {
  if (!text) return 0;
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      out += "\r\n";
      // Skips the LF of a pair, which would otherwise produce a second line end.
      if (p[1] == '\n') ++p;
    } else if (*p == '\n') {
      out += "\r\n";
    } else {
      out.push_back(*p);
    }
  }
  plat::CriticalGuard guard(gLock);
  return AppendLocked(out.data(), out.size());
}

int sClipAppendFormat(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return 0;
  }
  char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
  if (!buf) {
    va_end(again);
    return 0;
  }
  std::vsnprintf(buf, static_cast<size_t>(n) + 1, format, again);
  va_end(again);
  const int appended = iClipAppendText(buf);
  std::free(buf);
  return appended;
}

bool boClipGrowText(int size) {
  plat::CriticalGuard guard(gLock);
  return GrowLocked(size);
}

int iClipTextBlockSize() {
  plat::CriticalGuard guard(gLock);
  return gCollector.blockSize;
}

bool boClipPutText() {
  plat::CriticalGuard guard(gLock);
  if (!gCollector.block) return false;
  if (!boClipOpen(nullptr)) {
    // Read first, because the calls below may change the last error. A failed open also ends the
    // collection.
    const int code = plat::GetLastError();
    FreeCollector();
    const std::string holder = plat::ClipboardHolderProgram();
    char text[1000];
    if (holder.empty())
      std::snprintf(text, sizeof text, "OpenClipboard Failed. Windows error %d.", code);
    else
      std::snprintf(text, sizeof text, "OpenClipboard Failed. Windows error %d.\n\nClipboard is open in application: %s",
                    code, holder.c_str());
    Warn(text);
    return false;
  }
  plat::EmptyClipboard();
  // The extra byte takes the terminator along.
  std::string data(gCollector.block, static_cast<size_t>(gCollector.length) + 1);
  FreeCollector();
  const bool ok = plat::SetClipboardData(plat::kCfText, std::move(data));
  plat::CloseClipboard();
  return ok;
}

char* pClipGetText(int mode) {
  plat::CriticalGuard guard(gLock);
  if (mode == kClipGetTextRelease) {
    ReleaseHeldLocked();
    return nullptr;
  }
  if (mode != kClipGetTextOem && mode != kClipGetTextAnsi) return nullptr;
  // Earlier held text is released before the new read, so it is gone even when that read fails. An
  // unknown mode returns above and leaves it held.
  ReleaseHeldLocked();
  const unsigned format = mode == kClipGetTextOem ? plat::kCfOemText : plat::kCfText;
  if (!plat::IsClipboardFormatAvailable(format)) return nullptr;
  if (!boClipOpen(nullptr)) return nullptr;
  auto data = plat::GetClipboardData(format);
  if (!data) {
    plat::CloseClipboard();
    return nullptr;
  }
  gHeld.held = true;
  gHeld.text = std::move(*data);
  // The block may come without a final zero, but callers get a plain C string pointer.
  if (gHeld.text.empty() || gHeld.text.back() != '\0') gHeld.text.push_back('\0');
  return gHeld.text.data();
}

bool boClipSetData(const char* formatName, const void* data, size_t size) {
  const unsigned format = FormatOf(formatName);
  if (format == 0 || (!data && size > 0)) return false;
  std::string block(static_cast<const char*>(data), size);
  // Makes a single attempt, without the retries of boClipOpen.
  if (!plat::OpenClipboard(nullptr)) return false;
  plat::EmptyClipboard();
  const bool ok = plat::SetClipboardData(format, std::move(block));
  plat::CloseClipboard();
  return ok;
}

bool boClipPutBlock(const char* formatName, const void* data, int size) {
  if (size <= 0) return false;
  return boClipSetData(formatName, data, static_cast<size_t>(size));
}

bool boClipGetData(const char* formatName, char** data, size_t* size) {
  if (!data || !size) return false;
  const unsigned format = FormatOf(formatName);
  if (format == 0 || !plat::IsClipboardFormatAvailable(format)) return false;
  if (!plat::OpenClipboard(nullptr)) return false;
  auto block = plat::GetClipboardData(format);
  // Closed before the result is checked, so no later return leaves the clipboard open.
  plat::CloseClipboard();
  if (!block) return false;
  // malloc(0) may return null, which would make an empty block look like a failure.
  char* copy = static_cast<char*>(std::malloc(block->size() ? block->size() : 1));
  if (!copy) return false;
  std::memcpy(copy, block->data(), block->size());
  *data = copy;
  *size = block->size();
  return true;
}

bool boClipGetBlock(const char* formatName, char** data, int* size) {
  if (!data || !size) return false;
  char* copy = nullptr;
  size_t n = 0;
  if (!boClipGetData(formatName, &copy, &n)) return false;
  if (n >= 0x80000000ull) {
    std::free(copy);
    return false;
  }
  *data = copy;
  *size = static_cast<int>(n);
  return true;
}
