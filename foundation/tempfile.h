// Temporary files: new, uniquely named, empty files made by exclusive creation.
//
// A name is never reused: each candidate name (prefix, eight random hex digits, suffix) is created
// with O_EXCL, so a file or link that exists already, whoever made it, is never opened, and two
// callers can never get the same file. The files get the usual permissions (0666 less the umask), so
// a file saved through one keeps the rights of any other file the user makes.
#pragma once

#include <string>
#include <string_view>

// Prefix of the names MakeTempFileName makes.
inline constexpr const char* kTempFilePrefix = "$$$_";

// Creates a new empty file folder/<prefix><8 hex digits><suffix> and returns its path; empty when
// none can be made (the folder is missing or not writable, for instance).
std::string CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix);

// Whether MakeTempFileName may use the system temporary folder (off at start).
void SetUseSystemTempFolder(bool use);
bool GetUseSystemTempFolder();

// A new, empty file named "$$$_XXXXXXXX.tmp": with inTempFolder in the system temporary folder (empty
// result while the switch above is off), otherwise in the folder of path, or in the current folder
// when path has no folder part. Empty when no file can be made.
std::string MakeTempFileName(const std::string& path, bool inTempFolder);

// A new, empty file beside path, named after the file it will replace: "$$$_<name>.XXXXXXXX.tmp" in
// the folder that holds path as the system sees it (only '/' separates; the current folder when path
// has none), so that a rename over path stays on one file system. A name too long for the folder's
// entries is cut. Empty, with the system's reason as the last error, when no file can be made.
std::string MakeTempFileBeside(const std::string& path);

// Removes a temporary file when SIGINT or SIGTERM ends the process while the guard lives, then lets
// the signal end the process as it would have. The file is made by the guard (MakeTempFileBeside)
// with both signals held back in the calling thread until it is registered, so that no moment leaves
// it behind unregistered. The removal is armed only for a signal whose action is the default one: a
// process that ignores it or handles it itself is not ended by it here, and its own handler stays.
// The guard does not remove the file when it ends: the caller renames or removes it. Guards of
// several threads may live at once (up to 16 files are armed; more are made but not armed).
class TempFileInterruptGuard {
 public:
  explicit TempFileInterruptGuard(const std::string& beside);
  ~TempFileInterruptGuard();
  TempFileInterruptGuard(const TempFileInterruptGuard&) = delete;
  TempFileInterruptGuard& operator=(const TempFileInterruptGuard&) = delete;

  // The temporary file; empty when none could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;  // the file made, empty when none
  int slot_ = -1;     // its place among the armed files, -1 when not armed
};

// Appends the clipboard's text (without its terminator) to the file, which is created when missing.
void AppendClipboardTextToFile(const std::string& path);
// Writes the clipboard's text to a new temporary file and puts that file's path on the clipboard as
// text; the result is whether the path was put there. The file made by the previous call of this
// process is deleted first.
bool PutClipboardTextInTempFile();
