// Text clipboard and clipboard blocks.
//
// Two ways to the clipboard (platform/clipboard.h):
// - A process-wide text collector: boClipBeginText starts a collection in a 32768-byte block, the
//   append functions add text (the block grows in steps of 32768 bytes and always keeps room for the
//   terminator), and boClipPutText puts the collected text on the clipboard as CF_TEXT (with its
//   terminator) and ends the collection. Appending without a begun collection appends nothing and
//   returns 0. pClipGetText reads the clipboard's text and holds it, with the clipboard open, until
//   pClipGetText(0) releases both.
// - Whole byte blocks under a format named by text (registered on first use; a null name means
//   CF_TEXT). Blocks read back are heap copies (malloc) that the caller frees.
// Failures that the user must see come as warning boxes with fixed texts. The collector and the held
// text are guarded by one lock; the calls may come from any thread.
#pragma once

#include <cstddef>

inline constexpr int kClipTextStep = 32768;  // first size and growth step of the collector's block
inline constexpr int kClipGetTextRelease = 0, kClipGetTextOem = 1, kClipGetTextAnsi = 2;  // pClipGetText modes

// Opens the clipboard for owner, trying 10 times 100 ms apart.
bool boClipOpen(const void* owner);

bool boClipBeginText();
int iClipAppendText(const char* text);
// As iClipAppendText, with every line end (lone CR, lone LF or a CR LF pair) written as CR LF.
int iClipAppendLines(const char* text);
int sClipAppendFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Moves the collected text into a new block of size bytes; false (text kept) when the block cannot
// be had or would not hold the collected text and its terminator.
bool boClipGrowText(int size);
// The current block size of the collector (0 when no collection is begun).
int iClipTextBlockSize();
bool boClipPutText();

// mode 1: the clipboard's CF_OEMTEXT, mode 2: its CF_TEXT, held until pClipGetText(0); null when the
// text is not there or the clipboard cannot be opened. Mode 0 releases the held text and returns null.
char* pClipGetText(int mode);

bool boClipSetData(const char* formatName, const void* data, size_t size);
bool boClipPutBlock(const char* formatName, const void* data, int size);  // false for size <= 0
// On success *data is a malloc'd copy and *size its length; on failure both are left untouched.
bool boClipGetData(const char* formatName, char** data, size_t* size);
// The same with an int size; a block of 2 GB or more is refused.
bool boClipGetBlock(const char* formatName, char** data, int* size);
