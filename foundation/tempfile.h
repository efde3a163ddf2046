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

// Appends the clipboard's text (without its terminator) to the file, which is created when missing.
void AppendClipboardTextToFile(const std::string& path);
// Writes the clipboard's text to a new temporary file and puts that file's path on the clipboard as
// text; the result is whether the path was put there. The file made by the previous call of this
// process is deleted first.
bool PutClipboardTextInTempFile();
