// Records of the ASCII exchange document shared by the document layer and the object records.
//
// Reading positions are line numbers of the reader (lines read before a line). Each section keeps its
// own position, so sections can be read in any order; the document holds at most one line that was
// read and handed back (the "held" line), which the next read at that position takes without
// touching the input.
#pragma once

#include <string>
#include <vector>

#include "foundation/geo.h"
#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "roadfile/asciistream.h"
#include "vx2gr.h"

struct AfKey {
  std::string key;    // key name
  std::string value;  // value text
  bool hasValue;      // false: written as the key and a blank, read back as ""
};

struct AfColumn {
  std::string name;   // column name
  std::string value;  // the current record's value ("" when it gives none)
};

struct AfBinding {
  std::string column;  // bound column name
  char* buf;           // caller buffer
  int size;            // its size in bytes
};

struct AfSect {
  std::string name;                // at most kAfSectNameMax characters
  int kind;                        // kAfKind*
  GeoBox2d extent;                 // empty when created
  std::vector<AfKey> keys;         // in insertion order
  std::vector<AfColumn> columns;   // in order
  std::vector<AfBinding> bindings; // at most kAfMaxBindings
  // Reading.
  int bodyStart;     // line number of the first body line, 0 until found
  int pos;           // line number of the next line to read
  bool bodyMissing;  // the body was looked for and is not there
  // Writing.
  long extentPos;    // byte offset of the extent placeholder, -1 when none
  bool bodyStarted;  // the body start line has been written
};

// The current record of a document being read.
struct AfRecord {
  int kind;                     // 0..5, -1 when none
  AfSect* sect;                 // section it was read from
  bool bodyPending;             // its coordinates body has not been read yet
  char guid[kGrGuidBufSize];    // GUID text
  bool is3d;                    // "/XYZ"
  bool hasHeight;               // "/XYH"
  double height;                // its height
  bool closed;                  // "_ASPOLY"
  double rotation;              // radians
  int align;                    // text alignment
  std::string label;            // at most 511 characters
  GeoPoint3d point;             // point and text position
  int pointCount;               // "_#POINTS"
  int triangleCount;            // "_#TRIANGLES"
  bool relative;                // "/POINTS2" (else "/POINTS")
  double offsetX, offsetY;      // "_OFFSET_NE"
};

struct AfDoc {
  AfStream* out;        // output stream when writing
  AfReader* in;         // line reader when reading
  std::string name;     // path, "ClipBoard" or "mem"
  std::string type;     // "_FILETYPE"
  int version;          // "_VERSION"
  GeoBox2d extent;      // document extent
  long extentPos;       // byte offset of its placeholder while writing, -1 when none
  bool hasFilter;       // a read filter is set
  GeoBox2d filter;      // the filter box
  GeoBox2d filterInt;   // its integer form (minima floored, maxima ceiled)
  std::vector<AfKey> keys;                      // header keys
  std::vector<AfSect*> sects;                   // owned, insertion order
  int fieldCursor;      // next column of boAfFieldNext
  bool current;         // "[VNTFILE_ASCII]" format
  bool old;             // "[HEAD]" format
  AfRecord rec;         // current record
  char line[kAfLineBufSize];  // every body line read lands here
  int lineLen;          // length of the line in the buffer
  std::string values;   // joined field values of the current record
  std::string scratch;  // line being built for writing
  bool writeFailed;     // a write was short
  bool ended;           // vAfDocFlush has run
  // Reading position.
  int docPos;           // line number of the reader's next line (past an unterminated last line: +1)
  int lineStart;        // line number of the line in the buffer
  bool held;            // the buffer holds a line handed back
  int heldAt;           // its line number
  int heldNext;         // the line number after it
};

// Document internals used by the object records.
const char* afKindLetter(int kind);  // "L", "P", ... "O"; "?" for an unknown kind
// Writes bytes; false (and the write-failed flag) on a short write.
bool afWrite(AfDoc* doc, const char* bytes, size_t n);
// Writes the text and CR LF.
bool afWriteLine(AfDoc* doc, const std::string& text);
// Appends text with line feeds written as backslash-"n", carriage returns dropped, and, when
// escapeSemicolon is set, ";" written as backslash-";".
void afAppendEscaped(std::string* out, const char* text, bool escapeSemicolon);
// "_EXTENT" and the box as four clamped integers each preceded by a blank, and a trailing blank.
void afAppendExtent(std::string* out, const GeoBox2d* box);
// Writes the body start lines of every section up to and including this one that has none yet.
bool afWriteBodyStarts(AfDoc* doc, AfSect* sect);
// Finds the section's body when not yet known; false when it has none.
bool afLocateBody(AfDoc* doc, AfSect* sect);
// Next line of the section at its position (null at the end of the input); hands back the line
// just read so that the next read at that position returns it again.
const char* afNextLine(AfDoc* doc, AfSect* sect);
void afHoldLine(AfDoc* doc, AfSect* sect);
// Reads up to max numbers from text; the count read. end (may be null) receives the position after.
int afReadNumbers(const char* text, double* values, int max, const char** end);
// Copies the current record's column values into the section's bound buffers.
void afCopyBindings(AfSect* sect);
// Splits the joined field-value text into the section's columns.
void afSplitValues(AfDoc* doc, AfSect* sect);
// Element lines of a line or polygon up to the next ":" or "[" line (handed back) into line, with the
// curve words of the object records; the number of point lines read.
int afReadElements(AfDoc* doc, AfSect* sect, GrLine* line, AfElmDataReadFn elmFn);
