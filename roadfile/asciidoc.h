// The ASCII exchange document: a text container of keyword sections and graphics-object records,
// written to a file or to memory and read back from either.
//
// Layout of a written document (every line ends with CR LF): "[VNTFILE_ASCII]", "_VERSION 2",
// "_FILETYPE <type>", "_INDEX " and 20 '!', the document extent placeholder, the header keys, then
// per section its declaration ("[<kind letter>_<name>]", an extent placeholder for object sections,
// its keys, "_FIELDNAMES a;b;c;"), then the bodies ("[+<letter>_<name>]" and its lines or records)
// in section order, and "[END]".
//
// Invariants:
// - An extent placeholder is exactly 70 characters ("_EXTENT" and four integers padded with '!');
//   closing overwrites it in place with the final extent, so the file length never changes. Numbers
//   too large for the placeholder are clamped to +-9999999999999.
// - No written text can start a line of its own: in every key, body and record line a line feed is
//   written as backslash and "n" and a carriage return is dropped.
// - Body start lines are written once per section, in section order, before its first line; so bodies
//   must be written section by section in insertion order.
// - Any short write sets the write-failed flag; the failing call returns false and later writes are
//   still attempted.
// - Texts handed out by the readers point into the document's 10000-byte line buffer and are valid
//   until the next read. Names are cut to 35 (sections) and 256 (document) characters, the type to 63.
// A document is used by one thread at a time.
#pragma once

#include "foundation/geo.h"

struct AfDoc;   // an open document (asciidoc.cpp)
struct AfSect;  // one section of a document, owned by it

// Section object kinds.
inline constexpr int kAfKindLines = 0;     // "L"
inline constexpr int kAfKindPoints = 1;    // "P"
inline constexpr int kAfKindTexts = 2;     // "T"
inline constexpr int kAfKindPolygons = 3;  // "Y"
inline constexpr int kAfKindNets = 4;      // "N"
inline constexpr int kAfKindClouds = 5;    // "C"
inline constexpr int kAfKindText = 100;    // "O": free text lines

inline constexpr int kAfLineBufSize = 10000;      // body lines are cut at 9999 characters
inline constexpr int kAfExtentWidth = 70;         // width of an extent placeholder
inline constexpr int kAfSectNameMax = 35;
inline constexpr int kAfDocNameMax = 256;
inline constexpr int kAfTypeMax = 63;
inline constexpr int kAfMaxBindings = 8;

// Writing.
// A new document on a file (created or emptied) or, for a null path, in memory (name "ClipBoard").
// A file that cannot be created shows "Error creating:\n<path>" in a warning box and gives null.
AfDoc* AfDocCreate(const char* path);
void vAfDocSetType(AfDoc* doc, const char* type);
// Sets a key of a section, or a header key for a null section; a null or empty value leaves the key
// without value. An existing key (exact match) gets the new value.
void vAfKeySet(AfDoc* doc, AfSect* sect, const char* key, const char* value);
AfSect* pAfSectAdd(AfDoc* doc, const char* name, int kind);
// Renames column index, or appends a column when index equals the column count.
void vAfSectSetColumn(AfDoc* doc, AfSect* sect, int index, const char* name);
bool boAfDocWriteHeader(AfDoc* doc);
bool boAfSectWriteLine(AfDoc* doc, AfSect* sect, const char* text);
// Ends the writing: union extent, "[END]", placeholders overwritten, output flushed. Once only.
void vAfDocFlush(AfDoc* doc);
// Ends the writing unless done, closes the streams and frees the document.
void vAfDocClose(AfDoc* doc);
// Text and byte length of a memory document (not zero-terminated); false without output stream.
bool boAfDocGetText(AfDoc* doc, const char** text, long* length);
long lAfDocGetTextLen(AfDoc* doc, const char** text);  // the length, 0 without output stream
bool boAfDocWriteFailed(const AfDoc* doc);

// Reading. Null when the input cannot be opened, its first line begins with neither "[VNTFILE_ASCII]"
// nor "[HEAD]" (the older layout, roadfile/asciiold.h), its head declares no section, or (current
// layout, files only) its last "[" within the final 100 bytes does not begin "[END]".
AfDoc* AfDocOpenFile(const char* path);
AfDoc* AfDocOpenMem(const char* text, long length);  // the text must stay valid until close
const char* sAfDocGetType(const AfDoc* doc);
const char* sAfDocGetName(const AfDoc* doc);
int iAfDocGetVersion(const AfDoc* doc);
// Value of the first key with that exact name; "" when absent or without value.
const char* sAfKeyGet(AfDoc* doc, AfSect* sect, const char* key);
bool boAfKeyGetAt(AfDoc* doc, AfSect* sect, int index, const char** key, const char** value);
int iAfKeyCount(const AfDoc* doc, const AfSect* sect);
// First section with that exact name and kind; when its body is known the section is positioned at
// its start again (null when that fails).
AfSect* pAfSectFind(AfDoc* doc, const char* name, int kind);
AfSect* pAfSectGetAt(AfDoc* doc, int index);
int iAfSectGetKind(const AfDoc* doc, const AfSect* sect);
const char* sAfSectGetName(const AfDoc* doc, const AfSect* sect);
int iAfSectColumnCount(const AfDoc* doc, const AfSect* sect);
bool boAfSectGetColumn(const AfDoc* doc, const AfSect* sect, int index, const char** name);
bool boAfColumnGetValue(const AfDoc* doc, const AfSect* sect, int index, char* buf, int size);
GeoBox2d* pAfSectExtent(AfDoc* doc, AfSect* sect);  // the document's extent for a null section
void vAfSectSetExtent(AfDoc* doc, AfSect* sect, const GeoBox2d* box);
// Sets (box) or clears (null) the read filter: records outside it are passed over while reading.
void vAfDocSetReadFilter(AfDoc* doc, const GeoBox2d* box);
// Binds a column to a caller buffer filled after each record read (cut to size - 1); at most 8 per
// section, a bound name bound again gets the new buffer.
void vAfSectBindColumn(AfDoc* doc, AfSect* sect, const char* column, char* buf, int size);
// Next text line of a section as a pointer into the line buffer and its length (the true length of
// the text, so that callers need not count it again); false at the "[" line after the body or when
// the body cannot be found.
bool boAfSectReadLine(AfDoc* doc, AfSect* sect, const char** text, int* length);
long lAfDocReadSize(AfDoc* doc);  // -1 without reader
long lAfDocReadPos(AfDoc* doc);   // -1 without reader
