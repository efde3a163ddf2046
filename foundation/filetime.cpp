/*
 * Turns clock readings and file stamps into 100-nanosecond counts from 1601, and compares and
 * unpacks such counts. The clock reader and the last-write reader both go through
 * FileTimeFromUnix, so their results can be compared directly. A failed file query leaves its
 * reason in the last-error value, while a failed clock reading yields 0.
 */
#include "foundation/filetime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/winerror.h"

FileTime FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
  // One second and 250 ns after 1970 gives 11644473601 * 10000000 + 2; the integer division drops
  // the last 50 ns.
  return (seconds + kFileTimeUnixOffsetSeconds) * 10000000LL + nanoseconds / 100;
}

FileTime GetSystemFileTime() {
  struct timespec ts;
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return 0;
  return FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

bool GetFileWriteTime(const std::string& path, FileTime* /*creation*/, FileTime* /*access*/, FileTime* time) {
  // Non-blocking, so that a pipe answers at once instead of waiting for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    plat::SetLastErrorFromErrno(errno);
    return false;
  }
  // Reading shares the file with other readers only: a writer's exclusive lock is a sharing violation.
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  // A read-only open succeeds on a folder, so folders have to be turned away here.
  if (ok && S_ISDIR(st.st_mode)) {
    plat::SetLastError(plat::kErrorAccessDenied);
    ok = false;
  } else if (ok && flock(fd, LOCK_SH | LOCK_NB) != 0) {
    plat::SetLastErrorFromErrno(errno);
    ok = false;
  }
  if (ok && time) *time = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  // Closing the descriptor also gives up the shared lock.
  close(fd);
  return ok;
}

bool GetFileWriteTime(const std::string& path, FileTime* time) {
  return GetFileWriteTime(path, nullptr, nullptr, time);
}

int CompareFileTimes(FileTime a, FileTime b) {
  // Compared as unsigned, a negative value ranks later than any positive one.
  const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

void ResetFileTime(FileTime& t) { t = 0; }
bool IsZeroFileTime(FileTime t) { return t == 0; }

std::int64_t FileTimeToInt64(const WinFileTime& t) {
  // The high word is widened first, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.high) << 32) | t.low);
}

std::int64_t ReadInt64(const void* p) {
  std::int64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
