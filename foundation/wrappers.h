// Small wrappers and hooks.
//
// Paths relative to the current folder, folder trees, safe file replacement, message boxes that
// take a text view, and the hooks that the road file, the layer names and the calculation call for
// new identifiers and defaults. In this system the hooks give fixed answers: no identifiers are
// made and no defaults exist.
//
// boFileReplace never loses the target: the source is flushed to disk and then renamed over the
// target in one step, so the target holds either its old content or the whole new one.
#pragma once

#include <string>
#include <string_view>

// The path relative to the current folder when it lies at or below it, else its full form, in buf
// (kPathBufSize bytes). Null when the conversion fails or the result does not fit.
char* sPathRelativeToCwd(const char* path, char* buf);
char* sPathRelativeToCwdTemp(const char* path);
// The same without a length limit; empty when it fails.
std::string PathRelativeToCwd(const std::string& path);

// Creates the folder and any missing parents; true only when the folder itself was created (an
// existing folder gives false with the "already exists" error).
bool boPathCreateTree(const char* path);
// True when the path exists; otherwise the result of boPathCreateTree.
bool boPathEnsureDir(const char* path);

// Puts source in the place of target. False, with target unchanged, when source is missing, when
// target is read-only (no write permission bit set, whoever the caller is), when the caller may not
// write it (the system's reason, such as access denied, is the last error), when it is locked by
// another holder, or when the rename fails.
bool boFileReplace(const char* target, const char* source);
// Whether boFileReplace would put a file in the place of target as far as target itself decides:
// true for a missing target; false, with the reason as the last error, for one that is read-only, that
// the caller may not write or that another holder locks (a sharing violation).
bool boFileMayReplace(const char* target);

// Message boxes for a text view (not necessarily terminated); the answer is ignored.
void ShowInfo(std::string_view text);
void ShowWarning(std::string_view text);

// Hooks with fixed answers.
std::string NewGuidString();   // empty: new GUID fields stay empty
std::string NewGuidString2();  // empty
bool boCanCreateGuid();        // false: no identifiers are made for records without one
int iGetWarnOnceKey();         // 0: the key of a warning shown once per thread
void* pGetDefaultContext();    // null: no default registry for the calculation builder
