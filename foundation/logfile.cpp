#include "foundation/logfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>

#include "foundation/message.h"
#include "foundation/str.h"
#include "platform/fileio.h"
#include "platform/clock.h"
#include "platform/winerror.h"

namespace {

constexpr int kNameSize = 257;      // log file name buffer (256 characters)
constexpr int kLineSize = 4096;     // one log line with its line end
constexpr int kLineMax = 4093;      // characters before the line end
constexpr int kOpenAttempts = 10;   // open attempts while another writer holds the file
constexpr unsigned kRetryMs = 60;   // wait between two attempts
constexpr int kErrTextSize = 256;   // system error text of a failure

std::mutex gSettingsLock;
char gName[kNameSize];
int gTimeStamps = 0;
std::atomic<int> gQuiet{0};
std::atomic<int> gShowErrors{0};

struct FirstError {
  std::mutex lock;          // guards code and text
  std::atomic<bool> taken;  // a first error is recorded
  int code;                 // its error code
  char text[512];           // its text
  std::atomic<int> count;   // errors recorded since the last reset
};
FirstError gFirst{};

std::string CurrentName() {
  std::lock_guard<std::mutex> guard(gSettingsLock);
  return gName;
}

// Opens the log file for appending, holding an exclusive lock, or on the last attempt a shared one
// that lets readers in. Returns 0 and the descriptor, or the Windows code of the failure.
int OpenLog(const char* name, int& fd) {
  for (int attempt = 1;; ++attempt) {
    int code;
    fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
      code = plat::WinErrorFromErrno(errno);
    } else if (::flock(fd, (attempt == kOpenAttempts ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
      code = plat::WinErrorFromErrno(errno);
      ::close(fd);
      fd = -1;
    } else {
      return 0;
    }
    if (code != plat::kErrorSharingViolation || attempt == kOpenAttempts) return code;
    plat::SleepMs(kRetryMs);
  }
}

// Reports a failed log step: recorded when quiet, else shown when asked (or always, for the open).
void ReportFailure(int code, const char* record, const char* shown, bool alwaysShow, const char* name) {
  char text[kErrTextSize];
  S_GetSystemErrMessage(code, text, sizeof text);
  if (gQuiet.load()) {
    iErrRecordFirst(record, code, text);
  } else if (alwaysShow || gShowErrors.load()) {
    char box[1024];
    sStrFormatTo(box, sizeof box, "%s%d %s\n%s", shown, code, text, name);
    iMsgWarning(box);
  }
}


}  // namespace

void vLogSetFileName(const char* name) {
  std::lock_guard<std::mutex> guard(gSettingsLock);
  sStrCopy(gName, name ? name : "", kNameSize);
}

const char* sLogGetFileName() { return gName; }

bool boLogDelete() { return ::unlink(CurrentName().c_str()) == 0; }

int iLogSetTimeStamps(int choice) {
  std::lock_guard<std::mutex> guard(gSettingsLock);
  const int old = gTimeStamps;
  gTimeStamps = choice;
  return old;
}

void vLogSetErrorsQuiet(int quiet) { gQuiet.store(quiet); }
void vLogSetShowErrors(int show) { gShowErrors.store(show); }

namespace {

// One line to the named file: the stamp, the formatted text (a null format writes the stamp alone),
// CR LF; failures reported as the settings say.
void WriteLine(const std::string& name, const char* format, va_list args) {
  int timeStamps;
  {
    std::lock_guard<std::mutex> guard(gSettingsLock);
    timeStamps = gTimeStamps;
  }

  char line[kLineSize];
  int n = iStrFormatTrunc(line, kLineMax + 1, kStrTruncate, "%s: ", timeStamps == 1 ? sStrDateTimeNow() : sStrDateToday());
  if (n < 0) n = static_cast<int>(std::strlen(line));
  if (format) {
    iStrFormatTruncV(line + n, kLineMax + 1 - n, kStrTruncate, format, args);
    vLogFixLineEnds(line + n, kLineMax + 1 - n);
  }
  size_t len = std::strlen(line);
  if (len > static_cast<size_t>(kLineMax)) len = kLineMax;
  line[len++] = '\r';
  line[len++] = '\n';
  line[len] = '\0';

  int fd = -1;
  if (const int code = OpenLog(name.c_str(), fd); code != 0) {
    ReportFailure(code, "Logfile open error", "Logfile errno: ", true, name.c_str());
    return;
  }
  int failed = 0;
  const char* record = nullptr;
  const char* shown = nullptr;
  if (::lseek(fd, 0, SEEK_END) < 0) {
    failed = plat::WinErrorFromErrno(errno);
    record = "Logfile set file pointer error";
    shown = "Logfile set file pointer, errno: ";
  }
  if (!plat::WriteAll(fd, line, len) && !failed) {
    failed = plat::WinErrorFromErrno(errno);
    record = "Logfile write error";
    shown = "Logfile write error, errno: ";
  }
  if (::close(fd) != 0 && !failed) {
    failed = plat::WinErrorFromErrno(errno);
    record = "Logfile close error";
    shown = "Logfile close error, errno: ";
  }
  if (failed) ReportFailure(failed, record, shown, false, name.c_str());
}

}  // namespace

void vLogWrite(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(CurrentName(), format, args);
  va_end(args);
}

void vLogWriteTo(const char* name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(name ? name : "", format, args);
  va_end(args);
}

void vLogFixLineEnds(char* text, int room) {
  if (!text || room <= 0) return;
  char copy[kLineSize];
  sStrCopy(copy, text, sizeof copy);
  const int limit = room - 1;
  int out = 0;
  for (const char* p = copy; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      if (out + 2 > limit) break;
      text[out++] = '\r';
      text[out++] = '\n';
      if (p[0] == '\r' && p[1] == '\n') ++p;
    } else {
      if (out + 1 > limit) break;
      text[out++] = *p;
    }
  }
  text[out] = '\0';
}

int iErrRecordFirst(const char* text, int code, const char* message) {
  {
    std::lock_guard<std::mutex> guard(gFirst.lock);
    if (!gFirst.taken.exchange(true)) {
      gFirst.code = code;
      sStrFormatTo(gFirst.text, sizeof gFirst.text, "%s (errno: %d, %s) on file: %s", text ? text : "", code,
                   message ? message : "", CurrentName().c_str());
    }
  }
  return gFirst.count.fetch_add(1) + 1;
}

bool boErrGetFirst(int* code, char* buf, int size) {
  std::lock_guard<std::mutex> guard(gFirst.lock);
  if (!gFirst.taken.load()) return false;
  if (code) *code = gFirst.code;
  if (buf && size > 0) sStrCopy(buf, gFirst.text, size);
  return true;
}

int iErrGetCount() { return gFirst.count.load(); }

int iErrReset() {
  std::lock_guard<std::mutex> guard(gFirst.lock);
  const int old = gFirst.count.exchange(0);
  gFirst.code = 0;
  gFirst.text[0] = '\0';
  gFirst.taken.store(false);
  return old;
}
