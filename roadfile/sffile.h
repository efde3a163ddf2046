// The road file: a whole road database with its design data as an exchange document of type "sfi".
//
// Layout: the header keys "DATAVERSION" (always 13), "MARKET" and "GUID" (each only when not empty),
// then the keyword sections of the registry (roadfile/sfsectionlist.h) whose conditions hold, declared
// and written in registry order. Reading finds sections by name and kind, so their order in a file
// does not matter; it reads them in the registry's reading order.
//
// Saving never damages the target: the document is written to a new temporary file in the target's
// folder ("$$$_<target's name>.XXXXXXXX.tmp"), flushed, given the target's permission bits and renamed
// over the target in one step. Any failure gives 0, keeps the target's old content and leaves no
// temporary file behind; so does SIGINT or SIGTERM during the save, when the process leaves that
// signal its default action (the file is removed, then the signal ends the process). A target the
// caller may not write, or that another holder locks, is refused (the system's reason). A target that
// is a symbolic link is written through: the file at the end of its chain of links is the one
// replaced (in its own folder), so the link stays a link; a link naming a missing file creates that
// file.
//
// A file is refused when it is no regular file (a folder, a pipe or a device, links followed; it is
// then never opened), is no exchange document, lacks its end line, is of another type than "sfi"
// (any letter case) or has a DATAVERSION of 14 or more (the last with a warning box); a refused file
// leaves the database untouched.
#pragma once

#include <string>

#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"

inline constexpr int kSfFileDataVersion = 13;  // the data version this system writes

// Saves to path (which becomes the database's path) or, for null, to the database's own path. On
// success the changed mark and the design data's modified flag are cleared and the file's write time
// is stored. 1 on success, 0 on failure, which leaves the system's reason as the thread's last error
// (platform/winerror.h; 0 when no system call failed) and the target file as it was.
int boSfFileSave(SfDb* db, const char* path);
// Saves a copy: boSfFileSave, then the path, both change marks and the design data's modified flag
// are restored whatever the result (a successful save's file time stays).
int boSfFileSaveKeepState(SfDb* db, const char* path);
// Writes the whole document at path (created or emptied); 1 when it could be created and no write
// failed, the closing ones included.
int boSfFileWriteDb(SfDb* db, const char* path);

// The file a save of path writes: path itself, or for a symbolic link the file its chain of links
// ends at (which may be missing). Empty, with the reason as the thread's last error, when a link
// cannot be read or the chain holds more links than the system follows.
std::string SfFileBehindLinks(const std::string& path);

// Opens and validates a road file; the open document or null.
AfDoc* SfFileOpen(SfDb* db, const char* path);
// The DATAVERSION header key as an integer; 0 when absent.
int iSfFileDataVersion(AfDoc* doc);
// Opens, reads and closes; 1 when the file was read, 0 when it cannot be opened or is refused.
int boSfFileLoad(SfDb* db, const char* path);
// Reads everything of an open document into the database, which is reset first.
void vSfFileReadDb(AfDoc* doc, SfDb* db, const char* path);

// An optional function the reader calls last with the loaded database (process-wide, unset at start).
using SfFileAfterLoadHook = void (*)(SfDb* db);
void vSfFileSetAfterLoadHook(SfFileAfterLoadHook hook);
void vSfFileRunAfterLoadHook(SfDb* db);
