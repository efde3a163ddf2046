/*
 * Guards files with a companion lock file whose text is the name of the user holding the lock.
 * State queries read that text and compare it with the current user; locking, moving and deleting
 * build on the answer and go ahead only when the path is free or held by this user, as each case
 * demands. Lock files are created exclusively and moves never replace a different file, so two
 * processes racing for one name cannot both win. The main operations first look in one shared set
 * of hooks and hand over completely when theirs is set.
 */
#include "foundation/lockfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "foundation/pathstd.h"
#include "foundation/textstd.h"
#include "platform/fileio.h"
#include "platform/winerror.h"

namespace {

// An empty entry means the built-in behaviour of the function named beside it.
struct LockHooks {
  LockStateHook getState;      // GetLockState, GetLockStateOnly
  SetLockHook setLock;         // SetLock
  SetLocksHook setLocks;       // SetLocks
  MoveLockedHook moveLocked;   // MoveLockedFile
  UnusedLockHook fifth;        // kept, never called
  PathTestHook exists;         // FileExistsAbsolute
  PathTestHook deleteLocked;   // DeleteLockedFile
};

LockHooks gHooks;

// Device and inode together identify a file, so two spellings of one name compare equal. A path
// that cannot be examined gives false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}


// Copies a file to a new name that must not exist yet, then removes the original.
bool CopyThenRemove(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  // O_EXCL makes the creation fail when the target exists, which keeps the rule against replacing
  // files. The original's permission bits are passed on, less what the process umask removes.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t r = read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    if (!plat::WriteAll(out, buf, static_cast<size_t>(r))) {
      ok = false;
      break;
    }
  }
  close(in);
  // Some file systems report a failed write only on close, so its result counts before the
  // original may go.
  if (close(out) != 0) ok = false;
  if (!ok) {
    // Removes the partial copy; the original is still untouched here.
    unlink(to.c_str());
    return false;
  }
  return unlink(from.c_str()) == 0;
}

// Moves a file without ever replacing another file; across file systems it is copied. A target that
// is the very same file (a case-insensitive file system) is renamed in place.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Saved at once, because the calls below overwrite errno.
  int err = errno;
  if (err == EEXIST && SameFile(from, to)) {
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  } else if (err == EINVAL || err == ENOSYS) {
    // The file system cannot rename without replacing: a hard link fails when the target exists.
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return true;
      err = errno;
      // The old name could not be removed, so the new link is taken back and the file keeps a
      // single name.
      unlink(to.c_str());
    } else {
      err = errno;
    }
  } else if (err == EXDEV) {
    if (CopyThenRemove(from, to)) return true;
    err = errno;
  }
  plat::SetLastErrorFromErrno(err);
  return false;
}

}  // namespace

// For example "plan.txt" gives "plan.txt~" in the same folder.
std::string GetLockFileName(const std::string& path) { return path + "~"; }

std::string GetCurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may return -1 for no fixed limit, hence the fallback size. The strings of pw point
  // into this buffer, so the name is copied out before it goes.
  std::string buf(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  struct passwd pw;
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return std::string(found->pw_name).substr(0, 400);
  const char* user = std::getenv("USER");
  return user ? std::string(user).substr(0, 400) : std::string();
}

// A file that cannot be opened and an empty one both give an empty owner, which GetLockState
// reports as unlocked.
std::string ReadLockOwner(const std::string& lockPath) {
  // Non-blocking, so that a pipe in the lock file's place reads as empty instead of waiting.
  const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  char buf[99];
  size_t got = 0;
  while (got < sizeof buf) {
    const ssize_t r = read(fd, buf + got, sizeof buf - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  close(fd);
  return std::string(buf, got);
}

bool WriteLockFile(const std::string& lockPath, const std::string& text) {
  // An empty text is refused because such a lock file would read back as no lock.
  if (text.empty() || !IsValidPath(lockPath)) return false;
  const std::string folder = GetDir(MakeAbsolutePath(lockPath, std::string()));
  if (!folder.empty() && !FileExists(folder)) CreateDirectories(folder);

  int fd = open(lockPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // An existing file may still be an empty one that counts as unlocked, so it is opened for taking
  // over, without truncation. O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK makes a pipe
  // without a reader fail instead of hang.
  if (fd < 0 && errno == EEXIST) fd = open(lockPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    plat::SetLastErrorFromErrno(errno);
    return false;
  }
  // Whoever creates or takes over the file writes its name under an exclusive flock, and only into a
  // file that is still empty and still the one the path names; everyone else has lost the race.
  bool ok = false;
  // The size is looked at only once the flock is held: of two processes with the file open, the
  // second finds the first one's name in it and gets a sharing violation.
  if (flock(fd, LOCK_EX) == 0) {
    struct stat byFd, byPath;
    if (fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && byFd.st_size == 0 &&
        stat(lockPath.c_str(), &byPath) == 0 && byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino)
      ok = plat::WriteAll(fd, text.data(), text.size());
    else
      plat::SetLastError(plat::kErrorSharingViolation);
    flock(fd, LOCK_UN);
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

int GetLockState(const std::string& path, std::string& owner) {
  if (gHooks.getState) return gHooks.getState(path, owner);
  owner = ReadLockOwner(GetLockFileName(path));
  if (owner.empty()) return kLockNone;
  // Case is ignored, so "USER1" in the file is the current user "user1".
  return EqualsNoCase(owner, GetCurrentUserName()) ? kLockMine : kLockOther;
}

int GetLockStateOnly(const std::string& path) {
  std::string owner;
  return GetLockState(path, owner);
}

// Locking a path already held by this user succeeds without writing again. Unlocking demands an
// own lock, so it returns false for a path that is not locked.
bool SetLock(const std::string& path, bool lock) {
  if (gHooks.setLock) return gHooks.setLock(path, lock);
  const int state = GetLockStateOnly(path);
  const std::string lockPath = GetLockFileName(path);
  if (lock) {
    if (state == kLockNone) return WriteLockFile(lockPath, GetCurrentUserName());
    return state == kLockMine;
  }
  if (state != kLockMine) return false;
  unlink(lockPath.c_str());
  // Success is judged by the lock file being gone.
  return !FileExists(lockPath);
}

// Returns the paths that succeeded, in input order. One failure neither stops the rest nor undoes
// earlier ones.
std::vector<std::string> SetLocks(const std::vector<std::string>& paths, bool lock) {
  if (gHooks.setLocks) return gHooks.setLocks(paths, lock);
  std::vector<std::string> done;
  for (const std::string& path : paths)
    if (SetLock(path, lock)) done.push_back(path);
  return done;
}

bool MoveLockedFile(const std::string& from, const std::string& to) {
  if (gHooks.moveLocked) return gHooks.moveLocked(from, to);
  // The source must be locked by this user; the target may be free or already theirs.
  if (GetLockStateOnly(from) != kLockMine || GetLockStateOnly(to) == kLockOther) return false;
  if (from == to) return true;
  if (EqualsNoCase(from, to)) {
    // A change of case only: the file, then its lock, take the new name.
    const bool hadFile = FileExists(from);
    if (hadFile && !MoveNoReplace(from, to)) return false;
    if (!MoveNoReplace(GetLockFileName(from), GetLockFileName(to))) {
      // The lock could not follow, so the file gets its old name back and the two stay together.
      if (hadFile) MoveNoReplace(to, from);
      return false;
    }
    return true;
  }
  // Remembered so that a failed move releases only a lock taken here, not one the user held
  // before.
  const bool lockedBefore = GetLockStateOnly(to) == kLockMine;
  if (!SetLock(to, true)) return false;
  // The target is locked before the move and the source released after it, so both names are held
  // meanwhile. Without a source file only the lock changes place.
  if (FileExists(from) && !MoveNoReplace(from, to)) {
    if (!lockedBefore) SetLock(to, false);
    return false;
  }
  SetLock(from, false);
  return true;
}

bool FileExistsAbsolute(const std::string& path) {
  if (gHooks.exists) return gHooks.exists(path);
  return FileExists(MakeAbsolutePath(path, std::string()));
}

bool DeleteLockedFile(const std::string& path) {
  if (gHooks.deleteLocked) return gHooks.deleteLocked(path);
  if (GetLockStateOnly(path) != kLockMine) return false;
  // The file goes first, while the lock still keeps others off; if that fails the lock stays. A
  // missing file just has its lock released.
  if (FileExists(path) && unlink(path.c_str()) != 0) {
    plat::SetLastErrorFromErrno(errno);
    return false;
  }
  return SetLock(path, false);
}

// A free path gives "#", a lock of "user1" gives "#(user1) " with a trailing space, and an own
// lock gives an empty mark.
std::string FormatLockMark(int state, const std::string& owner) {
  if (state == kLockNone) return "#";
  if (state == kLockOther) return fmt::format("#({}) ", owner);
  return {};
}

std::string GetLockMark(const std::string& path) {
  std::string owner;
  const int state = GetLockState(path, owner);
  return FormatLockMark(state, owner);
}

void CloseFileHandle(FileHandle& handle) {
  if (!IsValidHandle(handle)) return;
  close(handle);
  // Resetting the caller's variable makes a second call do nothing, so a descriptor number reused
  // elsewhere is not closed.
  handle = kInvalidFileHandle;
}

bool IsValidHandle(FileHandle handle) { return handle != kInvalidFileHandle; }

// Replaces the whole set at once; an empty argument brings back the built-in behaviour for that
// operation.
void SetLockHooks(LockStateHook getState, SetLockHook setLock, SetLocksHook setLocks, MoveLockedHook moveLocked,
                  UnusedLockHook fifth, PathTestHook exists, PathTestHook deleteLocked) {
  gHooks = LockHooks{std::move(getState), std::move(setLock),  std::move(setLocks),    std::move(moveLocked),
                     std::move(fifth),    std::move(exists),   std::move(deleteLocked)};
}
