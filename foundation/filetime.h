// File times as 64-bit values.
//
// A file time counts 100-nanosecond units since 1601-01-01 UTC, as a Windows FILETIME
// does, held in one 64-bit integer; 0 means no time. WinFileTime is the two-word form in which such a
// time is stored in records.
#pragma once

#include <cstdint>
#include <string>

using FileTime = std::int64_t;

struct WinFileTime {
  std::uint32_t low;   // low 32 bits
  std::uint32_t high;  // high 32 bits
};

// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr std::int64_t kFileTimeUnixOffsetSeconds = 11644473600LL;

FileTime FileTimeFromUnix(std::int64_t seconds, long nanoseconds);
FileTime GetSystemFileTime();
// False when the file cannot be opened for reading (missing, a folder, or locked by a writer); else
// true with *time (when given) set to the last-write time. creation and access are never written.
bool GetFileWriteTime(const std::string& path, FileTime* creation, FileTime* access, FileTime* time);
bool GetFileWriteTime(const std::string& path, FileTime* time);
// -1 a earlier, 0 equal, 1 a later.
int CompareFileTimes(FileTime a, FileTime b);
void ResetFileTime(FileTime& t);
bool IsZeroFileTime(FileTime t);
std::int64_t FileTimeToInt64(const WinFileTime& t);
// A 64-bit value stored at p in the machine's byte order (p need not be aligned).
std::int64_t ReadInt64(const void* p);
