// Bounded strings, numbers and temporary strings.
//
// Strings are zero-terminated Windows-1252 text in caller buffers. A size argument counts the whole
// buffer including the terminator; copies, appends and formats write at most size - 1 characters,
// always terminate, and cut silently. Functions that hand back short-lived text take it from the
// process-wide temporary-string area (a ring that wraps to its start): callers copy what they keep.
// Retired blocks of the area stay allocated until vStrTempRelease, so an old pointer never dangles
// (its text may have been overwritten once the ring wrapped). The area is created on first use under
// its lock; a request larger than the area grows it to the request plus 512 bytes. Allocation
// failures throw std::bad_alloc.
//
// Numbers are read and printed without regard to setlocale: the point is always '.', except where a
// function takes the separator or uses the user's setting (sStrFormatLocale). The number printers
// (sStrIntToText, sStrDoubleToText, sStrFormatWithSep) never write past their room or size; a number
// that does not fit whole gives the empty text, never a cut number that would read as another value.
#pragma once

#include <cstddef>
#include <cstdint>

// Temporary strings and formatting buffers.
char* pStrTempAlloc(size_t n);
char* sStrTempCopy(const char* text);
void vStrTempRelease();
// Current size of the temporary-string area (0 before first use).
long lStrTempAreaSize();
char* sStrFormatTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Bounded copies; each returns dst. A size of 0 or less writes nothing.
char* sStrCopy(char* dst, const char* src, int size);
char* sStrAppend(char* dst, const char* src, int size);
char* sStrFormatTo(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
char* sStrCopyPadded(char* dst, const char* src, int width);
char* sStrCopyTrimmed(char* dst, const char* src, int n);
char* sStrTrimRight(char* text);
char* sStrTrimRightN(char* text, int n);
char* sStrTrim(char* text);

// Heap strings owned through a char* field.
char* sStrSetAlloc(char** p, const char* text);
char* sStrAppendAlloc(char** p, const char* text);
void vStrFree(char** p);
void vStrFreeNoCheck(char** p);
const char* sStrOrEmpty(const char* text);

// Numbers. iStrToInt saturates to the 32-bit range; dStrToDouble reads no exponent unless the number
// has more than 9 integer or fraction digits (then the whole text is read as the C library reads it).
// sStrDoubleToText rounds to at most 8 decimals with exact halves going down, drops trailing zeros, and
// prints values of any magnitude (nan, inf and -inf as such); end receives the terminator's position.
int iStrToInt(const char* text, const char** end);
double dStrToDouble(const char* text, const char** end);
double dStrCommaToDouble(const char* text);
bool boStrIsNumber(const char* text);
char* sStrIntToText(char* buf, int room, int value, char** end);
char* sStrDoubleToText(char* buf, int room, double value, int decimals, char** end);
char* sStrFormatWithSep(double value, int width, int decimals, char sep, char* buf, int size);
char* sStrFormatLocale(double value, int width, int decimals, char* buf, int size);
char* sStrStripZeros(char* text);

// Case-insensitive compares: 0 equal, -1 a sorts first, 1 b sorts first.
int iStrCompareNoCase(const char* a, const char* b);
int iStrCompareNoCaseN(const char* a, const char* b, int n);
const char* sStrFindNoCase(const char* text, const char* part);

// Fields of a separated text.
char* sStrNextPlainField(char* buf, int size, const char** cursor, char sep);
char* sStrNextField(char* buf, int size, const char** cursor, char sep);
bool boStrGetField(const char* text, char sep, int n, char* buf, int size);
char* sStrGetFieldTemp(const char* text, char sep, int n);
bool boStrFindField(const char* text, char sep, const char* item, int* index);

// Dates and resource strings.
void vStrGetLocalDate(int* year, int* month, int* day);
void vStrGetLocalTime(int* hour, int* minute, int* second);
char* sStrDateToday();
char* sStrDateTimeNow();
char* sStrFormatDateTime(int year, int month, int day, int hour, int minute, int second);
bool boStrScanDateTime(const char* text, int* year, int* month, int* day, int* hour, int* minute, int* second,
                       int* dateOnly);
// Seconds since 1970 of a local "%d.%d.%d_%d:%d:%d" text; -1 when fewer than three numbers are read or
// when the time lies outside the 32-bit range (after 2038-01-19 03:14:07 UTC or before 1901-12-13).
int32_t lStrDateTimeToTime(const char* text);
void vStrSetResModule(void* module);
char* sStrLoadRes(int id);
char* sStrLoadResOem(int id);
