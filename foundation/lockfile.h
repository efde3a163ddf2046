// Lock files: advisory marks that a file is being edited by a user.
//
// The lock file of a file is its path followed by '~'; it holds the locking user's name as bare bytes
// (no terminator, no line end), of which a reader takes the first 99. A file is unlocked (state 0)
// when its lock file is missing or empty, locked by the current user (1) when the name equals the
// user's own name ignoring case, and locked by another user (2) otherwise.
//
// Taking a lock is exclusive: a lock file is created only when none exists (or takes over an empty
// one under an flock), so of two writers at most one wins. Moves never replace an existing file:
// on a case-sensitive file system a name that differs only in case names another file, which is
// left alone (the move fails).
//
// Seven process-wide hooks (empty at start) can take over the operations; a set hook is called with
// the operation's arguments and its result is returned instead. Hooks are plain values: set them once,
// before the operations are used from several threads.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr int kLockNone = 0, kLockMine = 1, kLockOther = 2;

std::string GetLockFileName(const std::string& path);
// The process's user name (the password database, else $USER); empty when neither has one.
std::string GetCurrentUserName();
// Up to 99 bytes of the lock file; empty when it cannot be read.
std::string ReadLockOwner(const std::string& lockPath);
// Creates the lock file with text as its content; true when at least one byte was written. Refused
// for a path that is not valid (IsValidPath) and for a lock file that exists with content. The folder
// of the lock file is created with its parents when missing.
bool WriteLockFile(const std::string& lockPath, const std::string& text);

int GetLockState(const std::string& path, std::string& owner);
int GetLockStateOnly(const std::string& path);
// lock true: state 0 takes the lock, state 1 gives true, state 2 false. lock false: only a lock of
// the current user is removed (true when the lock file is gone); other states give false.
bool SetLock(const std::string& path, bool lock);
// The paths, in order, for which SetLock gave true.
std::vector<std::string> SetLocks(const std::vector<std::string>& paths, bool lock);
// Moves a file locked by the current user to a name that no other user has locked, moving the lock
// with it. Equal paths give true at once. False when from is not locked by this user, to is locked by
// another, or the file cannot be moved (the target exists, for instance); nothing is left half done.
bool MoveLockedFile(const std::string& from, const std::string& to);
bool FileExistsAbsolute(const std::string& path);
// Deletes a file locked by the current user and then its lock.
bool DeleteLockedFile(const std::string& path);

// "#" for state 0, "#(owner) " for state 2, empty for state 1.
std::string FormatLockMark(int state, const std::string& owner);
std::string GetLockMark(const std::string& path);

// File handles are descriptors; -1 is no handle.
using FileHandle = int;
inline constexpr FileHandle kInvalidFileHandle = -1;
// Closes a valid handle and sets it to kInvalidFileHandle.
void CloseFileHandle(FileHandle& handle);
bool IsValidHandle(FileHandle handle);

using LockStateHook = std::function<int(const std::string& path, std::string& owner)>;
using SetLockHook = std::function<bool(const std::string& path, bool lock)>;
using SetLocksHook = std::function<std::vector<std::string>(const std::vector<std::string>& paths, bool lock)>;
using MoveLockedHook = std::function<bool(const std::string& from, const std::string& to)>;
using UnusedLockHook = std::function<bool(const std::string& path)>;  // the fifth slot: no operation calls it
using PathTestHook = std::function<bool(const std::string& path)>;
void SetLockHooks(LockStateHook getState, SetLockHook setLock, SetLocksHook setLocks, MoveLockedHook moveLocked,
                  UnusedLockHook fifth, PathTestHook exists, PathTestHook deleteLocked);
