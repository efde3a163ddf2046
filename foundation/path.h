// Paths and file names in fixed buffers.
//
// A path is a byte string that goes to the operating system unchanged. The text functions accept
// both '/' and '\\' as separators. A path is absolute when it starts with '/', with a drive
// ("C:") or with two backslashes (UNC); drive and UNC forms keep their Windows meaning as text
// only. A colon separates nothing except the drive colon at the second position.
//
// Buffers are given with their whole size, terminator included. A path result that does not fit
// its buffer is a failure: the function returns null (or the documented failure value) and leaves
// the empty text, never a cut path that names another file. New joins use '/', except inside a
// drive or UNC path, which keeps its backslashes. Names are compared exactly, except that paths in
// drive or UNC form compare without regard to case (Windows-1252 folding).
//
// The ...Temp forms return their result in the temporary-string area (valid until the area comes
// back round to it); they are never cut.
#pragma once

// Size of the system's path buffers: 256 characters and the terminator.
inline constexpr int kPathBufSize = 257;

// Tests.
bool boPathIsDriveLetter(int c);
bool boPathHasDrive(const char* path);
bool boPathIsUnc(const char* path);
bool boPathIsAbsolute(const char* path);
bool boPathIsSeparator(int c);
// True when the file or folder exists; false for null.
bool boFileExists(const char* path);
// True when both name the same full path (one trailing separator ignored).
bool boPathEqual(const char* a, const char* b);
// 0 when both name one folder (same device and inode); -1 when either is no folder that can be
// entered; otherwise -1 or 1 as their full paths order. The current folder is never changed.
int iPathCompareDirs(const char* a, const char* b);

// Splitting.
// Copies the next component of path into part (kPathBufSize bytes; a longer component is cut)
// and returns the position after the separator that ends it, or the end of the text; a leading
// drive is a component of its own. Null for a null path.
const char* sPathNextPart(const char* path, char* part);
inline char* sPathNextPart(char* path, char* part) {
  return const_cast<char*>(sPathNextPart(static_cast<const char*>(path), part));
}
char* sPathGetFileName(const char* path, char* buf, int size);
char* sPathGetDir(const char* path, char* buf, int size);
// Position of the '.' that starts the extension, or null.
const char* sPathFindExtension(const char* path);
inline char* sPathFindExtension(char* path) {
  return const_cast<char*>(sPathFindExtension(static_cast<const char*>(path)));
}
char* sPathGetExtension(const char* path, char* buf, int size);
char* sPathGetStem(const char* path, char* buf, int size);
// Replaces the extension (ext without its point; empty removes it). When the result would not fit
// size, path becomes the empty text.
void vPathSetExtensionN(char* path, const char* ext, int size);
void vPathSetExtension(char* path, const char* ext);  // path buffer of 256 bytes
void vPathStripSeparator(char* text);

// Joining and forms. buf may be one of the inputs.
char* sPathJoin(const char* folder, const char* name, char* buf, int size);
// The full path: made absolute against the current folder, "." and ".." resolved as text.
char* sPathGetFull(const char* path, char* buf, int size);
// path itself when absolute, else joined to base; then in full form. The empty text on failure.
void vPathMakeAbsolute(const char* base, const char* path, char* buf, int size);
// The relative form of path seen from folder. On failure the shared empty text (never null): when
// either text has kPathBufSize characters or more (buf untouched) or when the result does not fit
// (buf emptied).
char* sPathRelative(const char* folder, const char* path, char* buf, int size);
// The relative form when path lies at or below base (the empty text for base itself), otherwise
// the full path. Null on failure.
char* sPathMakeRelative(const char* base, const char* path, char* buf, int size);
char* sPathGetCurrentDir(char* buf, int size);
// The temporary folder with a trailing separator; the empty text when it does not fit.
char* sPathGetTempDir(char* buf, int size);
bool boPathChangeDir(const char* path);
bool boPathMakeDir(const char* path);
// The file name alone when the file's folder is dir, otherwise the path.
char* sPathShortIfSameDir(const char* dir, const char* path);

// Temporary forms.
char* sPathFileNameTemp(const char* path);
char* sPathDirTemp(const char* path);
char* sPathStemTemp(const char* path);
char* sPathExtensionTemp(const char* path);
char* sPathFullTemp(const char* path);                              // null on failure
char* sPathRelativeTemp(const char* folder, const char* path);      // null on failure
char* sPathMakeRelativeTemp(const char* base, const char* path);    // null on failure
char* sPathJoinTemp(const char* folder, const char* name);
char* sPathCurrentDirTemp();
