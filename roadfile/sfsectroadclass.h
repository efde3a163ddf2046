// The road-class section ROADCLASSPARAMETERS (the road-type parameter record) and the text form of
// its quantities.
//
// A quantity is written "KEY 3.5000" when its ratio is 1:1, else "KEY 3.5000;1,3" (value, then the
// two ratio numbers). A pair of quantities is one line "KEY <second>;n,d <first>;n,d": the second
// quantity with four decimals, then the first with six, each always with its ratio. A lane-width
// vector is one line per value, each in the vector's ratio.
//
// Parsing a quantity text: with a ';' the part behind it must hold two ratio numbers separated by ','
// (each 1 to 65535) and the part before it is the value (0.0 when empty); a ratio part that does not
// hold two such numbers is malformed and leaves the quantity as it was, an optional one unset. Without
// a ';' the text is the value and the ratio 1:1. Optional quantities become set by a good text.
//
// Reading a section makes a new record (class version 2, market code 2 for the market "Swe", else 1)
// and fills it from the key lines: the n-th line of a pair key fills pair n (lines beyond the fixed
// count are ignored), lane-width lines append to their vector (the first one gives it its ratio),
// texts take the rest of the line (ROADTYPE the next token, quoted when it holds a blank), and
// numbers missing from a line read as 0. Keys not known are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/quantity.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

class RoadTypeParameters;
struct SfDb;

// ---------------------------------------------------------------------------------------------
// Quantity text: the untyped core

// "3.5000" for a 1:1 ratio, else "3.5000;1,3".
std::string SfFileQuantityText(double value, UnitRatio ratio);
// "80.000000;1,1": six decimals and the ratio always (the first quantity of a pair).
std::string SfFilePairFirstText(double value, UnitRatio ratio);
// Parses a quantity text as above; false, with value and ratio untouched, when it is malformed.
bool boSfFileParseQuantityText(const char* text, double* value, UnitRatio* ratio);
// An unsigned number at the start of the text (blanks skipped); 0 when there is none.
uint64_t uSfFileParseUnsigned(const char* text);
void vSfFileParseUnsigned(const char* text, uint64_t* out);

// ---------------------------------------------------------------------------------------------
// Quantity writers, one per quantity type

template <class Kind>
void vSfFileWriteQuantity(AfDoc* doc, AfSect* sect, const char* key, const Quantity<Kind>& q) {
  vSfFileWriteKeyLineFmt(doc, sect, "{} {}", key, SfFileQuantityText(q.value, q.ratio));
}

// Nothing when the quantity is not set.
template <class Kind>
void vSfFileWriteQuantity(AfDoc* doc, AfSect* sect, const char* key, const OptQuantity<Kind>& q) {
  if (q) vSfFileWriteQuantity(doc, sect, key, *q);
}

// One line per value of the vector, in order, each in the vector's ratio.
template <class Kind>
void vSfFileWriteRoadClassValue(AfDoc* doc, AfSect* sect, const char* key, const QuantityVector<Kind>& v) {
  for (double value : v.GetValues())
    vSfFileWriteKeyLineFmt(doc, sect, "{} {}", key, SfFileQuantityText(value, v.GetRatio()));
}

// One line per pair: the second quantity, then the first.
template <class First, class Second>
void vSfFileWriteQuantityPairs(AfDoc* doc, AfSect* sect, const char* key,
                               const std::vector<QuantityPair<First, Second>>& pairs) {
  for (const auto& p : pairs)
    vSfFileWriteKeyLineFmt(doc, sect, "{} {:.4f};{},{} {}", key, p.second.value, p.second.ratio.numerator,
                           p.second.ratio.denominator, SfFilePairFirstText(p.first.value, p.first.ratio));
}

// ---------------------------------------------------------------------------------------------
// Quantity parsers, one per quantity type

template <class Kind>
void vSfFileParseQuantity(const char* text, Quantity<Kind>* q) {
  boSfFileParseQuantityText(text, &q->value, &q->ratio);
}

// Sets the optional quantity when the text is good; a malformed text leaves it as it was.
template <class Kind>
void vSfFileParseQuantity(const char* text, OptQuantity<Kind>* q) {
  Quantity<Kind> read = q->value_or(Quantity<Kind>{});
  if (boSfFileParseQuantityText(text, &read.value, &read.ratio)) *q = read;
}

// Two blank-separated quantity texts: the second quantity first, then the first.
template <class First, class Second>
void vSfFileParseQuantityPair(const char* text, QuantityPair<First, Second>* pair) {
  char buf[kSfFileLineSize];
  const char* cur = text;
  vSfFileParseQuantity(sSfFileNextToken(buf, &cur), &pair->second);
  vSfFileParseQuantity(sSfFileNextToken(buf, &cur), &pair->first);
}

// Appends one value to the vector, converted into the vector's ratio; the first value of an empty
// vector gives it its ratio. A malformed text appends nothing.
template <class Kind>
void vSfFileReadRoadClassValue(const char* text, QuantityVector<Kind>* v) {
  Quantity<Kind> q;
  if (!boSfFileParseQuantityText(text, &q.value, &q.ratio)) return;
  if (v->Size() == 0) v->SetRatio(q.ratio);
  v->Set(v->Size(), q);
}

// ---------------------------------------------------------------------------------------------
// The section

// The two pair lists of the record alone (ADDPROFILESPEEDLIMIT, SUPERELEVATION).
void vSfFileWriteSpeedLimitPairs(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect);
void vSfFileWriteSuperelevationPairs(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect);
// Writes the record's key lines.
void vSfFileWriteRoadClassParams(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect);
// Reads the section into a new record that replaces the database's one.
void vSfFileReadRoadClassParams(SfDb* db, AfDoc* doc, AfSect* sect);
// Fills the record from the section's key lines.
void vSfFileReadRoadClassLines(RoadTypeParameters* rec, AfDoc* doc, AfSect* sect);
