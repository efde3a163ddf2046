#include "foundation/wrappers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "foundation/path.h"
#include "foundation/str.h"
#include "platform/winerror.h"

namespace {

bool FailWith(int err) {
  plat::SetLastErrorFromErrno(err);
  return false;
}

// The folder that holds a path as the operating system sees it (only '/' separates).
std::string OsFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// True when another holder keeps an advisory lock on the file (the stand-in for a file that is
// open elsewhere without delete sharing).
bool IsLockedElsewhere(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool locked = false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    locked = errno == EWOULDBLOCK;
  else
    flock(fd, LOCK_UN);
  close(fd);
  return locked;
}

bool SyncPath(const char* path, int flags) {
  const int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  const int err = errno;
  close(fd);
  errno = err;
  return ok;
}

// The current folder, or the empty text when it cannot be read.
std::string CurrentFolder() { return sPathCurrentDirTemp(); }

}  // namespace

char* sPathRelativeToCwd(const char* path, char* buf) {
  if (!path || !buf) return nullptr;
  const std::string cwd = CurrentFolder();
  if (cwd.empty()) {
    buf[0] = '\0';
    return nullptr;
  }
  return sPathMakeRelative(cwd.c_str(), path, buf, kPathBufSize);
}

char* sPathRelativeToCwdTemp(const char* path) {
  char buf[kPathBufSize];
  if (!sPathRelativeToCwd(path, buf)) return nullptr;
  return sStrTempCopy(buf);
}

std::string PathRelativeToCwd(const std::string& path) {
  const std::string cwd = CurrentFolder();
  if (cwd.empty()) return {};
  // The result is never longer than the current folder and the path joined.
  std::vector<char> out(cwd.size() + path.size() + 4);
  if (!sPathMakeRelative(cwd.c_str(), path.c_str(), out.data(), static_cast<int>(out.size()))) return {};
  return out.data();
}

bool boPathCreateTree(const char* path) {
  if (!path || !*path) return FailWith(EINVAL);
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // Parents first; the operating system sees only '/' as a separator.
  for (size_t i = p.find('/', 1); i != std::string::npos; i = p.find('/', i + 1)) {
    if (p[i - 1] == '/') continue;
    const std::string parent = p.substr(0, i);
    if (mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) return FailWith(errno);
  }
  if (mkdir(p.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) {
    plat::SetLastError(plat::kErrorAlreadyExists);
    return false;
  }
  return FailWith(errno);
}

bool boPathEnsureDir(const char* path) { return boFileExists(path) || boPathCreateTree(path); }

bool boFileMayReplace(const char* target) {
  if (!target || !*target) return FailWith(EINVAL);
  struct stat st;
  if (stat(target, &st) != 0) return true;
  // A read-only target is refused, whoever the caller is.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    plat::SetLastError(plat::kErrorAccessDenied);
    return false;
  }
  // The caller must be allowed to write the target itself, not only its folder: the rename would
  // otherwise put the caller's file in the place of one it may not change. The system answers with
  // the caller's effective identity, so the superuser and access lists are judged as it judges them.
  if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return FailWith(errno);
  if (IsLockedElsewhere(target)) {
    plat::SetLastError(plat::kErrorSharingViolation);
    return false;
  }
  return true;
}

bool boFileReplace(const char* target, const char* source) {
  if (!target || !source || !*target || !*source) return FailWith(EINVAL);
  struct stat st;
  if (lstat(source, &st) != 0) return FailWith(errno);
  if (!boFileMayReplace(target)) return false;
  // The new content reaches the disk before it takes the target's name.
  if (!SyncPath(source, O_RDONLY)) return FailWith(errno);
  if (rename(source, target) != 0) return FailWith(errno);
  // Make the new name itself durable; the replacement has happened even if this fails.
  SyncPath(OsFolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  return true;
}

void ShowInfo(std::string_view text) { iMsgInfo(std::string(text).c_str()); }

void ShowWarning(std::string_view text) { iMsgWarning(std::string(text).c_str()); }

std::string NewGuidString() { return {}; }
std::string NewGuidString2() { return {}; }
bool boCanCreateGuid() { return false; }
int iGetWarnOnceKey() { return 0; }
void* pGetDefaultContext() { return nullptr; }
