// Byte streams and the buffered line reader under the ASCII exchange document.
//
// An AfStream is either an open buffered file or a memory block, never both. A memory block made for
// writing owns its bytes, starts at kAfBlockSize bytes and grows on demand (the grow step is raised by
// half before each growth and the capacity grows by whole steps); a block made for reading borrows the
// caller's text, which must outlive it, and refuses writes. A file that cannot be made, written,
// sought or flushed leaves the system's reason as the thread's last error (platform/winerror.h).
//
// The AfReader reads its stream through one block buffer of kAfBlockSize bytes (memory texts are read
// in place) and hands out lines without their line ends. A line ends at LF, CR LF, CR, LF CR or
// CR CR LF; a CR CR pair not followed by LF ends a line and then an empty line. A line longer than the
// caller's room is cut and the rest of it skipped up to its line end. The line count counts lines that
// ended with a line end (and cut lines); a last line without line end is returned but not counted, so
// positioning on a line number beyond the last complete line fails.
#pragma once

#include <cstdio>
#include <string>

inline constexpr long kAfBlockSize = 262144;  // reader block and first memory capacity / grow step

struct AfMemBlock {
  long grow;      // grow step in bytes; 0 for a borrowed text (writes refused)
  long pos;       // position of the next write
  long capacity;  // bytes allocated (the text length for a borrowed text)
  long length;    // bytes of data: the furthest position written
  char* data;     // the bytes
  bool owned;     // data is freed with the block
};

struct AfStream {
  FILE* file;       // open buffered file, or null
  AfMemBlock* mem;  // memory block, or null
};

struct AfReader {
  AfStream* stream;   // owned
  char* block;        // block buffer of a file reader (kAfBlockSize plus room for pending bytes)
  const char* cur;    // next unread byte
  const char* end;    // end of the bytes at hand
  long base;          // input offset of the first byte at hand (block[0] or the memory text)
  const char* origin; // where base points: block, or the memory text
  int lineNo;         // lines ended by a line end (or cut) read so far
  bool drained;       // the stream has nothing beyond end
};

// Output streams.
AfStream* AfStreamCreateFile(const char* path);  // "wb"; null when the file cannot be opened
AfStream* AfStreamCreateMem();
// Bytes written (count for a full write), -1 for a block that does not grow or a null stream.
long lAfStreamWrite(AfStream* stream, const void* bytes, long count);
// True when all count bytes were written.
bool boAfStreamWrite(AfStream* stream, const void* bytes, long count);
// origin: SEEK_SET, SEEK_CUR or SEEK_END; false when the position is refused.
bool boAfStreamSeek(AfStream* stream, long offset, int origin);
long lAfStreamTell(const AfStream* stream);  // -1 for null
long lAfStreamSize(AfStream* stream);        // a file's size (its position kept); -1 for null
bool boAfStreamFlush(AfStream* stream);      // false when buffered bytes could not be written
// The text and length of a memory stream; false for a file or null stream.
bool boAfStreamGetText(const AfStream* stream, const char** text, long* length);
// Files only: copies the text from the last occurrence of ch within the final 100 bytes into buf
// (cut to size - 1) and restores the file position; false when ch does not occur there.
bool boAfStreamFindLastChar(AfStream* stream, char ch, char* buf, int size);
// Closes the file or frees the block (its bytes only when it owns them). Returns false when closing
// the file reported a failed write.
bool boAfStreamClose(AfStream* stream);
void vAfStreamClose(AfStream* stream);

// Input.
AfReader* AfReaderOpenFile(const char* path);              // "rb"; null when it cannot be opened
AfReader* AfReaderOpenMem(const char* text, long length);  // borrows the text
void vAfReaderFree(AfReader* reader);                      // closes the stream too
void vAfReaderRewind(AfReader* reader);

// Next line without its line end into buf (zero-terminated, cut at size - 1); false at the end of
// the input with nothing read.
bool boAfReadLine(AfReader* reader, char* buf, int size);
// As boAfReadLine; the line's length (after any cut), -1 at the end of the input.
int iAfReadLine(AfReader* reader, char* buf, int size);
// Next line at any length; false at the end of the input.
bool boAfReadLineStd(AfReader* reader, std::string* line);
// Positions the reader so that exactly lineNo lines have been read; false when the input ends first.
bool boAfSeekSection(AfReader* reader, int lineNo);
int iAfReaderLineNo(const AfReader* reader);
long lAfReaderSize(AfReader* reader);       // -1 without reader
long lAfReaderPos(const AfReader* reader);  // bytes consumed; -1 without reader
