// Windows error codes on Linux.
//
// Callers test a few Windows codes (file or path not found, access denied, sharing violation,
// already exists); they are mapped from errno. The last error is per thread, as on Windows.
#pragma once

#include <string>

namespace plat {

inline constexpr int kErrorSuccess = 0, kErrorFileNotFound = 2, kErrorPathNotFound = 3,
                     kErrorAccessDenied = 5, kErrorNotEnoughMemory = 8, kErrorInvalidData = 13,
                     kErrorSharingViolation = 32, kErrorFileExists = 80, kErrorInvalidParameter = 87,
                     kErrorDiskFull = 112, kErrorAlreadyExists = 183;

int WinErrorFromErrno(int err);
// The errno that best stands for a Windows code (0 when none does).
int ErrnoFromWinError(int code);

int GetLastError();
void SetLastError(int code);
// Sets the last error from errno and returns it.
int SetLastErrorFromErrno(int err);

// The system's text for a Windows code (mapped back to errno where one exists).
std::string WinErrorText(int code);
// The system's text for an errno (thread-safe, unlike strerror).
std::string ErrnoText(int err);

}  // namespace plat
