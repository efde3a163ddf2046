// Paths and file names on standard strings.
//
// The wrappers run the buffer functions of foundation/path.h through buffers sized to their texts, so
// no path is cut whatever its length; a function that fails gives the empty string. Both '/' and '\\'
// are separators; a path that starts with one separator is absolute (its root is that separator),
// and the drive ("C:\\") and UNC ("\\\\server\\") forms keep their meaning as text. Where a separator is
// added, paths in drive or UNC form get '\\' and all others '/'. Folder prefixes compare without
// regard to case for drive and UNC paths, exactly for the others (Linux names are case-sensitive).
//
// File names: a valid name is not empty, holds no control character (0x00-0x1F), colon, separator,
// double quote, '<', '>', '|', '?' or '*', does not end in a blank or '.', and its part before the first
// '.' is none of the 24 reserved device names (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, any case).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Character classes of file names.
bool IsControlChar(char c);
bool IsColon(char c);
bool IsPathSeparator(char c);
bool IsReservedPunct(char c);  // double quote, '<', '>', '|'
bool IsWildcard(char c);
bool IsBlankOrDot(char c);     // not allowed as the last character of a name
bool IsAsciiLetter(char c);
// The part of a name before its first '.'.
std::string_view GetNameStem(std::string_view name);

// Wrappers of the buffer functions.
std::string GetDir(const std::string& path);
std::string GetFileName(const std::string& path);
std::string GetStem(const std::string& path);
std::string GetExtension(const std::string& path);
// Replaces the extension (ext without its point); an empty ext removes it.
std::string SetExtension(const std::string& path, const std::string& ext);
std::string JoinPath(const std::string& folder, const std::string& name);
// path itself when absolute, else joined to base (the current folder when base is empty); then with
// "." and ".." resolved.
std::string MakeAbsolutePath(const std::string& path, const std::string& base);
// The form relative to base when path lies at or below it (empty for base itself), otherwise the
// absolute form.
std::string MakeRelativePath(const std::string& path, const std::string& base);
std::string GetCurrentDir();
std::string GetTempDir();  // with a trailing separator
bool FileExists(const std::string& path);
bool PathsEqual(const std::string& a, const std::string& b);
bool MakeDir(const std::string& path);

std::string AddExtension(const std::string& path, const std::string& ext);
// path unchanged when its extension equals ext (ignoring case), else AddExtension.
std::string EnsureExtension(const std::string& path, const std::string& ext);
// Appends a separator to a non-empty text that does not end in one.
void AppendSeparator(std::string& path);

// "C:\\" (or "C:" alone), "\\\\srv\\" (or the whole text when no separator follows the server),
// "/" for a path that starts with a single separator, else empty; and the rest after it.
std::string_view GetRootName(std::string_view path);
std::string_view GetRelativePart(std::string_view path);

// Creates the missing parents first; true when the last folder was created (false when it existed).
bool CreateDirectories(const std::string& path);
// True when the absolute form of path lies inside the absolute form of folder.
bool IsPathInFolder(const std::string& path, const std::string& folder);

bool IsReservedDeviceName(std::string_view name);
bool IsValidFileName(std::string_view name);
// True when something follows the root of the absolute form and every component is a valid name.
bool IsValidPath(std::string_view path);
// Removes the characters a name may not hold, cuts trailing blanks and dots and puts '_' in front of a
// reserved device name. The result may be empty.
std::string SanitizeFileName(std::string_view name);
// The first of path, stem1.ext, stem2.ext, ... stem<maxCount>.ext that does not exist; none when all
// exist. A path without an extension gives stem, stem1, stem2, ...
std::optional<std::string> MakeUniqueFileName(const std::string& path, int maxCount);

std::vector<char> GetInvalidFileNameChars();
std::vector<char> GetInvalidPathChars();

// Known folders from the XDG variables, else below $HOME: Documents ($XDG_DOCUMENTS_DIR, ~/Documents),
// Downloads ($XDG_DOWNLOAD_DIR, ~/Downloads), LocalAppData ($XDG_DATA_HOME, ~/.local/share),
// RoamingAppData ($XDG_CONFIG_HOME, ~/.config). Empty when neither the variable nor $HOME is set.
enum class KnownFolder { Documents, Downloads, LocalAppData, RoamingAppData };
std::string GetKnownFolderPath(KnownFolder folder);
std::string GetDocumentsFolder();
std::string GetDownloadsFolder();
std::string GetLocalAppDataFolder();
std::string GetRoamingAppDataFolder();
