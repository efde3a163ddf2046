// Shared pieces of the sections that hold design-data tables: the common reader that replaces one
// table of the design data, and the token form of a name.
//
// A design table is read into a new table made through its sfdesign::TableOps; the table held before
// is freed first, and a fill that fails frees the new table and leaves the slot empty. Readers of
// these sections report through SfFileReader::NoteEntry when they stored a table, so that a section
// that must give way to another (an older form of the same data) can ask GaveEntry.
#pragma once

#include <string>

#include "design/design.h"
#include "roadfile/sfsectdesign.h"
#include "roadfile/sfsection.h"

template <class T>
bool SfFileReadDesignPart(SfFileReader& r, T* (*get)(const SfDesign*), void (*set)(SfDesign*, T*),
                          bool (*fill)(SfFileReader& r, T* table)) {
  return sfsect::ReadDesignTable(r, get, set, fill);
}

// A name as one token of a key line: as it is when it holds no blank and no quote mark, else in double
// quotes (its own quote marks and its blanks at either end dropped, which a token cannot keep); "\"\""
// for a null or empty name. The whole name is kept, however long.
std::string SfFileNameToken(const char* name);

// The next token at the cursor as a string, not cut to the token buffer: a text in double quotes
// (without them, up to the closing quote mark or the end of the line) or a run of non-blank characters.
// Empty at the end of the line; the cursor moves behind the token and its blank.
std::string SfFileNextText(const char** cursor);
