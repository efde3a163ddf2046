// Part codes, side codes and the undefined value.
//
// A part code (SfCode) says which part of the road a section point or line belongs to. The code a.bbcc
// is packed as (a * 100 + bb) * 100 + cc: a the major part (0 to 8 for real codes; 9 in the outer-edge
// codes, the undefined value and converted old codes), bb the middle part and cc the minor part (0 to
// 99 each). A negative code is the same code on the left side; 0 means no code and -99999 is
// undefined. The parts of a code are always taken from its absolute value, so they are never negative.
// Its decimal form is the double a.bbcc and its text "%d.%2.2d%2.2d" ("%d.%2.2d" when cc is 0) with a
// leading '-' on the left.
//
// A side code (SfSide) is 1 left, 2 right, 0 both and -1 none; side loops run -1, 0, 1, 2 and end at
// 1000.
//
// Range lists are comma-separated items, each a decimal code or a from:to range of two, optionally in
// parentheses, as in "1.02:1.05,(2.01)". A null or empty list matches every code.
//
// Code texts come back in the calling thread's formatting buffer (sStrFormatTemp), valid until the
// thread's next formatting call. Everything else is pure; no operation fails except
// boSfFlagFilterAccepts, which throws on a filter that is no integer.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/interpolate.h"

using SfCode = int32_t;  // packed part code, negative on the left
using SfSide = int32_t;  // 1 left, 2 right, 0 both, -1 none

inline constexpr int32_t kSfUndefined = -99999;      // "no value" of an integer field
inline constexpr double kSfUndefinedD = -99999.0;    // "no value" of a double field
inline constexpr double kSfDefinedAbove = -99998.0;  // a double above this is defined

inline constexpr SfCode kSfCodeOuterLeft = -99900;  // outermost point of a section on the left
inline constexpr SfCode kSfCodeOuterRight = 99900;  // and on the right

inline constexpr SfSide kSfSideNone = -1;
inline constexpr SfSide kSfSideBoth = 0;
inline constexpr SfSide kSfSideLeft = 1;
inline constexpr SfSide kSfSideRight = 2;
inline constexpr SfSide kSfSideLoopEnd = 1000;  // the value that ends a side loop

// Undefined values.
double dSfUndefToZero(double x);  // x when defined, else 0.0
// A number (as read from a file) as an integer value: its whole part, toward zero, when that lies in
// the 32-bit range; else -99999, the undefined value: an infinity, NaN or a number beyond the range
// has no integer value (converting it directly would be undefined behaviour).
int32_t iSfToIntOrUndef(double x);
bool boSfIsUndef(int i);          // i == -99999
bool boSfIsSet(int i);            // neither 0 nor -99999
// "-" for an undefined x (also NaN); else x with `precision` decimals ("{:.{}f}"), or in the general
// form ("{:.{}g}") when `general` is non-zero.
std::string FormatDecimal(double x, int precision, int general);

// Packing and unpacking. A minor part above 99 is taken as 99; the middle part is not limited. A
// result outside the 32-bit range is held at its nearest end.
SfCode iSfCodeMake(int major, int middle, int minor);
SfCode iSfCodeMake2(int major, int middle);
SfCode iSfCodeMakeSide(int major, int middle, int minor, SfSide side);  // negated for side 1
SfCode iSfCodeMake2Side(int major, int middle, SfSide side);
SfCode iSfCodeFromMajor(int major);
int iSfCodeGetMajor(SfCode code);        // |code| / 10000
int iSfCodeGetMiddle(SfCode code);       // (|code| mod 10000) / 100
int iSfCodeGetMinor(SfCode code);        // |code| mod 100
int iSfCodeGetMajorMiddle(SfCode code);  // |code| / 100
// Major part at most 8 and not both middle and minor 0 (so 0, 10000 and 99900 are invalid).
bool boSfCodeIsValid(SfCode code);
bool boSfCodeIsOuterEdge(SfCode code);  // -99900 or 99900

// Decimal and text forms. The fraction of x is taken in single precision times 100000 and rounded
// to the nearest integer (halves away from zero) before it is split into middle and minor. With
// `check`, an integer part outside -9..9 gives 0. A NaN gives 0; without the check, a value too large
// for a code gives the largest code of its sign.
SfCode iSfCodeFromDoubleEx(double x, int check);
SfCode iSfCodeFromDouble(double x);
SfCode iSfCodeFromDoubleSide(double x, SfSide side);  // the code of -x for side 1
const char* sSfCodeToText(SfCode code);       // "" for 0 and -99999
const char* sSfCodeToTextOr0(SfCode code);    // "0" for 0
const char* sSfCodeToTextOrCl(SfCode code);   // "CL" for 0
double dSfCodeToDouble(SfCode code);          // value of the text; 0.0 for 0 and -99999
SfCode iSfCodeFromText(const char* text);     // a comma counts as the decimal point
// Old codes a.bcc held as a * 1000 + b * 100 + cc (negative, and 0, on the left); 9999 becomes 99999.
SfCode iSfCodeFromLegacy(int old);
IntRange lSfCodeRangeFromLegacy(IntRange range);  // both halves converted

// Code arithmetic. Adding to the minor part carries whole hundreds into the middle part (which runs
// 1..99, passing into the major part) and packs the result on the given side; a result that leaves
// the middle part gives (major, 0, minor held to 0..99).
SfCode iSfCodeAddMinor(SfCode code, SfSide side, int offset);
// Middle + 1 (up) or - 1: past 99 gives major + 1 and middle 1; down to 0 gives major - 1, middle 99.
void vSfCodeStepMiddle(int* major, int* middle, int up);
// Minor + 1: past 99 gives minor 0 and middle + 1; a middle past 99 gives major + 1, middle 1.
void vSfCodeStepMinor(int* major, int* middle, int* minor);

// Side codes.
SfSide iSfCodeGetSide(SfCode code);         // 1 for a negative code, else 2
SfSide iSfCodeGetSideOrBoth(int value);     // 1 negative, 0 zero, 2 positive
SfSide iSfCodeSideOfFloat(float value);     // 1 negative, 2 zero or positive, 0 NaN
SfSide iSfCodeSideFromText(const char* text);  // "Left", "Right", "Both" in any case; else -1
SfSide iSfCodeSideOpposite(SfSide side);    // 1 <-> 2, else -1
bool boSfCodeSideHasLeft(SfSide side);      // 1 or 0
bool boSfCodeSideHasRight(SfSide side);     // 2 or 0
// Loop steps in place, returning the new value: -1 -> 0 -> 1 -> 2 -> 1000 (anything else -> 1000);
// backwards 1000 -> 2 -> 1 -> 0 -> -1 (anything else -> -1).
SfSide iSfCodeSideNext(SfSide* side);
SfSide iSfCodeSidePrev(SfSide* side);

// Code lists. Items are read as fields of at most 49 characters; the codes of an item are read
// without the range check, so "12.5" stands for major part 12.
bool boSfCodeInRangeList(const char* list, SfCode code);
// Whether the numbers of a list never decrease (equal neighbours allowed); a field that leaves a
// parenthesis open refuses the list unless it is the last one.
bool boSfSettingsIsAscendingList(const char* list);
// Whether the list matches some code of major part 8 with a middle part 0 to 9, on either side.
bool boSfRangeListHasMajor8Code(const char* list);
// An empty filter accepts every value; else the filter's integer accepts values equal to it, and a
// filter below 1 accepts all. Throws std::invalid_argument or std::out_of_range like std::stoi.
bool boSfFlagFilterAccepts(const std::string& filter, int value);
