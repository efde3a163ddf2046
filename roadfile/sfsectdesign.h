// The design-table sections of the road file: surface generation, the side-row tables (side
// boundaries, fill ditches, surface border lines, topsoil removals, rock benches, closed ditches) and
// the plain chainage tables of the design data.
//
// Each section lives in its own roadfile/sfsect<topic>.cpp; this header holds what they share (the
// reading of a design-data table and the row-table shape) and the writers and readers that other
// parts of the road file call on their own (the clipboard copies single tables, the surface
// generation reads its groups' surface bounds with the border-line reader).
//
// Readers never report an error: a missing number reads as 0, empty lines are skipped and unknown
// keys are ignored. A row line is a line whose first token begins with a digit, '-' or '.'; a block
// of rows ends at the first other line, which is then read as a key line again.
#pragma once

#include <cstring>

#include "design/design.h"
#include "roadfile/sfsection.h"

struct SfSurfGenList;
struct SfSurfRefHeights;
struct SfSurfBorderLines;
struct SfSideBoundaries;
struct SfFillDitches;
struct SfClosedDitches;
struct SfTopsoilRemovals;
struct SfRockBenches;
struct SfPavement;
struct SfExcavSlopes;

// ---- surface generation ---------------------------------------------------------------------------

void vSfFileWriteSurfGen(AfDoc* doc, AfSect* sect, const SfSurfGenList* list);
// The reference-height rows " chainage height".
void vSfFileWriteSurfGenValues(AfDoc* doc, AfSect* sect, const SfSurfRefHeights* list);
// Reads the section into an empty list; db gives the data version (null: a current file). 0 for a
// null list, else 1.
int boSfFileReadSurfGen(AfDoc* doc, AfSect* sect, const SfDb* db, SfSurfGenList* list);
// Reference-height rows of chainage and height; of from, to and height in files of data version 5 or
// lower (each row two entries, with a gap entry of height -99999 between rows that do not meet).
void vSfFileReadSurfGenValues(AfDoc* doc, AfSect* sect, SfSurfRefHeights* list);
void vSfFileReadSurfaceRows(AfDoc* doc, AfSect* sect, SfSurfRefHeights* list);

// ---- side rows ------------------------------------------------------------------------------------

void vSfFileWriteSideBoundaries(AfDoc* doc, AfSect* sect, const SfSideBoundaries* table);
void vSfFileWriteFillDitches(AfDoc* doc, AfSect* sect, const SfFillDitches* table);
void vSfFileWriteSurfBorderLines(AfDoc* doc, AfSect* sect, const SfSurfBorderLines* list);
void vSfFileWriteClosedDitches(AfDoc* doc, AfSect* sect, const SfClosedDitches* table);
// Readers of a whole section into an empty table; 0 for a null table, else 1. The two middle
// arguments of the fill-ditch and closed-ditch readers are not used.
int boSfFileReadSideBoundaries(AfDoc* doc, AfSect* sect, SfSideBoundaries* table);
int boSfFileReadFillDitches(AfDoc* doc, AfSect* sect, void* unused1, void* unused2, SfFillDitches* table);
int boSfFileReadClosedDitches(AfDoc* doc, AfSect* sect, void* unused1, void* unused2, SfClosedDitches* table);
// Border-line rows up to the end of the section or a ":GROUPEND" line.
void vSfFileReadSurfBorderLines(AfDoc* doc, AfSect* sect, SfSurfBorderLines* list);
void vSfFileReadTopsoilRemovals(AfDoc* doc, AfSect* sect, SfTopsoilRemovals* list);
// Rock benches by side (data version above 1), and the older rows that give both sides at once.
void vSfFileReadRockBenchSides(AfDoc* doc, AfSect* sect, SfRockBenches* table);
void vSfFileReadRockBenchs(AfDoc* doc, AfSect* sect, SfRockBenches* table);

// ---- the older superstructure section --------------------------------------------------------------

// Fills the stretch of the soil pavement sections (from the first one's start to the last one's end)
// with excavation slopes where slopes has none: one entry for the whole stretch when slopes is empty,
// else entries before the first, after the last and in every gap above 0.001 between two entries. The
// added entries carry the three slopes as their left-side values. Returns slopes, a new table when
// null was given; without a soil section nothing is added (and null stays null).
SfExcavSlopes* vSfConvSuperstructSlopes(const SfPavement* pavement, SfExcavSlopes* slopes, double stoneSide,
                                        double stoneIntermed, double excav);

// ---- shared by the section files ------------------------------------------------------------------

namespace sfsect {

inline bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// Whether only blanks are left at the cursor (a number there would read as missing).
inline bool AtEnd(const char* cur) {
  if (!cur) return true;
  while (*cur == ' ') ++cur;
  return *cur == '\0';
}

// The next line that is not empty; false at the end of the section.
inline bool NextLine(SfFileLines& lines, const char** line) {
  while (lines.Next(line))
    if (!AtEnd(*line)) return true;
  return false;
}

// The next non-empty line when it is a row; any other line is handed back for the key loop.
inline bool NextRow(SfFileLines& lines, const char** line) {
  if (!NextLine(lines, line)) return false;
  if (boSfFileIsRowLine(*line)) return true;
  lines.Unread();
  return false;
}

// Reads a table of the design data: a new empty table is filled and stored on the design data, and
// the table it replaces is freed; a fill that fails frees the new table and leaves the slot empty.
template <class T, class Fill>
bool ReadDesignTable(SfFileReader& r, T* (*get)(const SfDesign*), void (*set)(SfDesign*, T*), Fill fill) {
  SfDesign* design = pSfDbGetDesign(r.db);
  if (!design) return false;
  T* old = get(design);
  set(design, nullptr);
  sfdesign::TableOps<T>::Delete(&old);
  T* table = sfdesign::TableOps<T>::Create();
  if (!table) return false;
  if (!fill(r, table)) {
    sfdesign::TableOps<T>::Delete(&table);
    return false;
  }
  set(design, table);
  return true;
}

// Whether the design data's table of that slot holds an entry.
template <class T>
bool HasDesignTable(const SfDb* db, T* (*get)(const SfDesign*)) {
  return sfdesign::TableOps<T>::HasData(get(pSfDbGetDesign(db)));
}

// A one-list range table whose section is rows only, one entry per non-empty line.
template <class T>
bool FillRowTable(SfFileReader& r, T* table, void (*row)(T* table, const char* cur)) {
  SfFileLines lines(r.doc, r.sect);
  for (const char* line; NextLine(lines, &line);) row(table, line);
  return true;
}

// The side blocks of a two-sided table: ":LEFTSIDE" and ":RIGHTSIDE" choose the list that the rows
// after them go to (row(list, line) per row); every other key line goes to onKey(key, cursor). With
// stopAtGroupEnd a ":GROUPEND" line ends the reading.
template <class L, class Row, class OnKey>
void ReadSideBlocks(SfFileLines& lines, L* left, L* right, Row row, OnKey onKey, bool stopAtGroupEnd = false) {
  char token[kSfFileLineSize];
  for (const char* line; NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    const bool isLeft = Key(key, ":LEFTSIDE");
    if (isLeft || Key(key, ":RIGHTSIDE")) {
      L* list = isLeft ? left : right;
      while (NextRow(lines, &line)) row(list, line);
    } else if (stopAtGroupEnd && Key(key, ":GROUPEND")) {
      return;
    } else {
      onKey(key, cur);
    }
  }
}

// The side blocks written: ":LEFTSIDE" and its rows when the left list has an entry, then the same
// for the right. first gives a list's first entry, next the following one, row writes one entry.
template <class L, class First, class Next, class Row>
void WriteSideBlocks(AfDoc* doc, AfSect* sect, const L* left, const L* right, First first, Next next, Row row) {
  const L* lists[] = {left, right};
  const char* keys[] = {":LEFTSIDE", ":RIGHTSIDE"};
  for (int side = 0; side < 2; ++side) {
    auto e = first(lists[side]);
    if (!e) continue;
    vSfFileWriteKeyLine(doc, sect, keys[side]);
    for (; e; e = next(e)) row(e);
  }
}

// The border-line rows of the lines that follow, up to the end of the section or a ":GROUPEND" line
// (which is consumed).
void ReadSurfBorderLineRows(SfFileLines& lines, SfSurfBorderLines* list);

}  // namespace sfsect
