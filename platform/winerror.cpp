/*
 * Translates between errno values and Windows codes through one table searched in both directions,
 * and keeps a last error for each thread. Message texts come from the system by way of errno, so a
 * Windows code is mapped back first.
 */
#include "platform/winerror.h"

#include <cerrno>
#include <cstring>

namespace plat {
namespace {
thread_local int tLastError = 0;

struct ErrorPair {
  int win;    // Windows code
  int posix;  // errno value
};

// Order matters because the first match wins: kErrorAccessDenied maps back to EACCES, although
// EPERM and EROFS also lead to it.
constexpr ErrorPair kPairs[] = {
    {kErrorFileNotFound, ENOENT},   {kErrorPathNotFound, ENOTDIR}, {kErrorAccessDenied, EACCES},
    {kErrorAccessDenied, EPERM},    {kErrorAccessDenied, EROFS},   {kErrorNotEnoughMemory, ENOMEM},
    {kErrorSharingViolation, EWOULDBLOCK}, {kErrorSharingViolation, EBUSY}, {kErrorFileExists, EEXIST},
    {kErrorInvalidParameter, EINVAL}, {kErrorDiskFull, ENOSPC},   {kErrorInvalidData, EILSEQ},
};
}  // namespace

int WinErrorFromErrno(int err) {
  if (err == 0) return kErrorSuccess;
  for (const auto& p : kPairs)
    if (p.posix == err) return p.win;
  // Codes without a Windows counterpart stay distinguishable from the mapped ones.
  return 10000 + err;
}

int ErrnoFromWinError(int code) {
  // Undoes the offset given to unmapped values: errno 5 becomes 10005 and comes back as 5.
  if (code >= 10000) return code - 10000;
  // This code has no table row, since EEXIST itself maps to kErrorFileExists.
  if (code == kErrorAlreadyExists) return EEXIST;
  for (const auto& p : kPairs)
    if (p.win == code) return p.posix;
  return 0;
}

int GetLastError() { return tLastError; }
void SetLastError(int code) { tLastError = code; }

int SetLastErrorFromErrno(int err) {
  tLastError = WinErrorFromErrno(err);
  return tLastError;
}

std::string WinErrorText(int code) {
  const int err = ErrnoFromWinError(code);
  // Success must be tested before err, which is 0 for success and for unknown codes alike.
  if (code == 0) return "The operation completed successfully.";
  if (err == 0) return "Unknown error " + std::to_string(code);
  return ErrnoText(err);
}

std::string ErrnoText(int err) {
  // The returned text may be a fixed string elsewhere, with buf left untouched.
  char buf[256];
  // The GNU strerror_r returns the text it chose.
  const char* text = strerror_r(err, buf, sizeof buf);
  return text ? text : buf;
}

}  // namespace plat
