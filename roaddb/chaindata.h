// Chain data: objects placed along the road by chainage (CHAINDATA of the road database).
//
// The object holds one line per chain-data type in use; a line holds records, each a point with its
// chainage, position, plan offset, text offsets, a mark and one text value per field of the type.
// A record whose mark begins with '#' is inactive. Records are heap objects of the line's record
// list: the fixed head below followed by 40-character value slots, as many as the line's field
// count when the record was made. A record knows its own number of slots, so a value is never read
// or written outside the record: an index at or beyond the line's field count (or, without a line,
// beyond the record's slots) and a negative index are refused (reads give 0.0 or "").
//
// In exact-3D mode the records are exact 3D points: their plan offsets read as 0 and are not set.
// Every operation accepts null objects and then does nothing or gives 0, null or "".
#pragma once

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/linklist.h"

template <class T>
struct SfPartHooks;

struct GrLine;
struct SfChainType;
struct SfChainTypeRegistry;

inline constexpr int kSfChainDataValueSize = 40;  // one value slot: at most 39 characters
inline constexpr int kSfChainDataMarkSize = 12;   // the mark: at most 11 characters

struct SfChainDataRecord {
  DLinkNode link;                   // record list links
  double chain;                     // chainage
  double x;                         // position
  double y;
  double z;
  double value;                     // the record's value (a height for most types)
  float offs[6];                    // OFFS: plan offset dx, dy; plan text dx, dy; section text dx, dy
  char mark[kSfChainDataMarkSize];  // mark text; '#' first marks the record inactive
  int slots;                        // value slots that follow this head in the same allocation
};

struct SfChainDataLine {
  DLinkNode link;      // line list links
  int typeId;          // chain-data type
  int flag;            // line flag (the third number of ":CHAINDATALINE")
  int fieldCount;      // values each record holds; never above the records' slots
  DLinkList records;   // SfChainDataRecord objects with their value slots, heap, no pool
};

struct SfChainData {
  DLinkList lines;          // SfChainDataLine objects, heap, no pool
  int exact3dMode;          // EXACT3DMODE: non-zero, records are exact 3D points; 0
  double corridorWidth;     // CORRIDORWIDTH; 0.0
  double maxClDeviation;    // MAXCLDEVIATION; 0.05
  double expandStartEnd[2]; // EXPANDSTARTEND: start and end extension; 0.0, 0.0
};

// ---------------------------------------------------------------------------------------------
// Object

SfChainData* SfChainDataCreate();               // null when memory runs out
SfPartHooks<SfChainData> SfChainDataPartHooks();  // how the road database holds this part
void vSfChainDataFree(SfChainData** cd);        // with every line and record; nulls the pointer
// dst's lines are freed and replaced by copies of src's; the settings are copied. dst == src: nothing.
void vSfChainDataCopy(SfChainData* dst, const SfChainData* src);
// Same settings and the same lines with the same records (head fields and the values below the
// field count; chainages, positions and the value within the tolerance compare).
bool boSfChainDataEqual(const SfChainData* a, const SfChainData* b);
int iSfChainDataGetExact3d(const SfChainData* cd);
void vSfChainDataSetExact3d(SfChainData* cd, int exact3d);
// Adapts every line to its type in the registry: a line whose type now has more fields is rebuilt
// with records of the new size (values kept, new fields empty) in the old line's place; a type with
// fewer fields only lowers the line's field count. Lines of unknown types stay as they are.
void vSfChainDataReshape(SfChainData* cd, const SfChainTypeRegistry* registry);

// ---------------------------------------------------------------------------------------------
// Lines

// A new empty line (flag 0) in front of before, appended for a null before; null for a negative field
// count or when memory runs out.
SfChainDataLine* pSfChainDataAddLine(SfChainData* cd, SfChainDataLine* before, int typeId, int fieldCount);
void vSfChainDataRemoveLine(SfChainData* cd, SfChainDataLine* line);  // a line of cd, with its records
SfChainDataLine* pSfChainDataFindLine(const SfChainData* cd, int typeId);  // first line of the type
SfChainDataLine* pSfChainDataFirstFlaggedLine(const SfChainData* cd);
SfChainDataLine* pSfChainDataFirstLine(const SfChainData* cd);
SfChainDataLine* pSfChainDataNextLine(const SfChainDataLine* line);
int iSfChainDataLineGetFlag(const SfChainDataLine* line);
void vSfChainDataLineSetFlag(SfChainDataLine* line, int flag);
SfChainDataRecord* pSfChainDataLineFirstRecord(const SfChainDataLine* line);
SfChainDataRecord* pSfChainDataLineLastRecord(const SfChainDataLine* line);

// ---------------------------------------------------------------------------------------------
// Records

SfChainDataRecord* pSfChainDataLineAddRecord(SfChainDataLine* line);  // appends a zeroed record
SfChainDataRecord* pSfChainDataRecordNext(const SfChainDataRecord* rec);
SfChainDataRecord* pSfChainDataRecordPrev(const SfChainDataRecord* rec);

// Field values, index from 0, bounded by the line's field count and the record's slots (by the slots
// alone for a null line). The decimal value of the text (0.0 when refused), the text ("" when
// refused), and the setter, which copies at most 39 characters (a null text clears the value).
double dSfChainDataRecordGetValue(const SfChainDataLine* line, const SfChainDataRecord* rec, int i);
const char* sSfChainDataRecordGetValue(const SfChainDataLine* line, const SfChainDataRecord* rec, int i);
void vSfChainDataRecordSetValue(const SfChainDataLine* line, SfChainDataRecord* rec, int i, const char* text);

// Plan offset and position; cd decides exact-3D mode (a null cd counts as not exact).
double dSfChainDataRecordGetDx(const SfChainData* cd, const SfChainDataRecord* rec);  // OFFS[0]; 0 exact
double dSfChainDataRecordGetDy(const SfChainData* cd, const SfChainDataRecord* rec);  // OFFS[1]; 0 exact
void vSfChainDataRecordSetDx(const SfChainData* cd, SfChainDataRecord* rec, double dx);  // not in exact mode
void vSfChainDataRecordSetDy(const SfChainData* cd, SfChainDataRecord* rec, double dy);
double dSfChainDataRecordGetX(const SfChainData* cd, const SfChainDataRecord* rec);  // x + dx
double dSfChainDataRecordGetY(const SfChainData* cd, const SfChainDataRecord* rec);  // y + dy
// (x + dx, y + dy, z) into out; returns out (untouched for a null record).
GeoPoint3d* pSfChainDataRecordGetPoint(const SfChainData* cd, GeoPoint3d* out, const SfChainDataRecord* rec);

// Text offsets from the type's drawing settings: OFFS[2], OFFS[3] the plan TextDx, TextDy, OFFS[4],
// OFFS[5] the section ones. FromType also sets every field below the type's field count to its default.
void vSfChainDataRecordSetTextOffs(const SfChainDataLine* line, SfChainDataRecord* rec, const SfChainType* type);
void vSfChainDataRecordFromType(const SfChainDataLine* line, SfChainDataRecord* rec, const SfChainType* type);

// Activity: the mark does not begin with '#'; the nearest active record after / before.
bool boSfChainDataRecordIsActive(const SfChainDataRecord* rec);
SfChainDataRecord* pSfChainDataRecordNextActive(const SfChainDataRecord* rec);
SfChainDataRecord* pSfChainDataRecordPrevActive(const SfChainDataRecord* rec);

// The displacement that moves the record's (x, y) sideways by d (positive d: to the right of the
// direction of travel), mitred at a corner between its active neighbours; (0, 0) for an inactive record
// or one without active neighbours. Returns out.
GeoPoint2d* pSfChainDataRecordOffsetPoint(GeoPoint2d* out, const SfChainDataRecord* rec, double d);
// True when the record's (x, y) lies on the alignment host line (its foot within 100.0 is less than
// 0.005 away) but not within 0.005 of one of the line's vertices.
bool boSfChainDataRecordOnLine(const GrLine* line, const SfChainDataRecord* rec);

// Lowest and highest height of the chain data of the lines (the lines list of an SfChainData):
// every record's value, and for band types (InfoType 1) its fields 0 and 1 read as numbers; records
// of InfoType 3 are skipped, records of types the registry lacks count their value. With a range only
// chainages inside it count. A null list gives false with min and max untouched; otherwise min and
// max start at -99999.0 and the result is true when both end defined.
bool boSfChainDataHeightRange(const SfChainTypeRegistry* registry, const DLinkList* lines, const DblRange* range,
                              double* min, double* max);
