// Whole-file reads and writes on file descriptors.
//
// WriteAll writes every byte, retrying after interrupts. ReadWholeFile reads a regular file whole;
// it opens without blocking so that a pipe or device is refused at once instead of waiting for a
// writer. WriteFileAtomically replaces a file through a new file created exclusively beside it,
// flushed to disk and renamed over the target in one step: on failure the target keeps its old
// content and no temporary file is left. Failures leave errno set. FileKindText names what a path
// that is no regular file is, for messages that refuse it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

bool WriteAll(int fd, const void* data, size_t n);
bool ReadWholeFile(const std::string& path, std::string& out);
// mode < 0: the new file gets 0666 less the umask; otherwise exactly mode.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int mode = -1);

// The kind of a file of the mode bits (stat's st_mode) in words: "a folder", "a named pipe", "a
// character device", "a block device", "a socket" ("a special file" for any other); empty for a
// regular file.
const char* FileKindText(unsigned mode);
// The kind of what path names, links followed, as FileKindText; empty for a regular file and for a
// path that cannot be looked at (a missing file among them).
std::string FileKindAt(const std::string& path);

}  // namespace plat
