/*
 * Turns a road-type parameter record into key lines and back, driven by one table, kKeys. Each
 * entry pairs a writer with a reader; for value keys both are built from a path of member
 * pointers, and the type of the field at its end selects the WriteValue and ReadValue overload.
 * Writing walks the table once from top to bottom. Reading takes the first token of a line, looks
 * up its entry and passes on the rest of the line with the number of lines that key has already
 * had. The section reader makes the record, hands it to the database and only then fills it.
 */
#include "roadfile/sfsectroadclass.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "design/roadtype.h"
#include "foundation/str.h"
#include "roadfile/sfsection.h"

// ---------------------------------------------------------------------------------------------
// Quantity text

namespace {

constexpr UnitRatio kOneToOne{};

// A ratio number as written: 1 to 65535. A zero, negative or larger number would wrap or divide by
// zero in every later conversion, so it makes the ratio malformed.
bool ParseRatioNumber(const char* field, uint16_t* out) {
  // atol stops at the first character that is no digit, so "3x" counts as 3, while an empty field
  // gives 0 and fails the range test below.
  const long n = std::atol(field);
  if (n < 1 || n > 65535) return false;
  *out = static_cast<uint16_t>(n);
  return true;
}

}  // namespace

std::string SfFileQuantityText(double value, UnitRatio ratio) {
  // The parser takes a text without a ratio as 1:1, so leaving the ratio out here loses nothing.
  if (ratio == kOneToOne) return fmt::format("{:.4f}", value);
  return fmt::format("{:.4f};{},{}", value, ratio.numerator, ratio.denominator);
}

// With six decimals even 0 comes out as "0.000000", eight characters, so the width of four never
// pads a finite number.
std::string SfFilePairFirstText(double value, UnitRatio ratio) {
  // Six decimals (a width of four and the default precision), unlike every other quantity.
  return fmt::format("{:4f};{},{}", value, ratio.numerator, ratio.denominator);
}

// Both ratio numbers are checked in a local before an output is assigned, which is what keeps
// value and ratio untouched on failure. "3.5;1,3" gives 3.5 in the ratio 1:3; "3.5;1" fails for
// want of a second number and "3.5;0,3" because 0 is out of range.
bool boSfFileParseQuantityText(const char* text, double* value, UnitRatio* ratio) {
  if (!text) text = "";
  const char* semicolon = std::strchr(text, ';');
  // This branch cannot fail: even an empty text is accepted as a 1:1 value, so an optional
  // quantity whose key stands alone on its line becomes set.
  if (!semicolon) {
    *value = dStrToDouble(text, nullptr);
    *ratio = kOneToOne;
    return true;
  }
  char field[kSfFileLineSize];
  UnitRatio r;
  if (!boStrGetField(semicolon + 1, ',', 0, field, sizeof field) || !ParseRatioNumber(field, &r.numerator))
    return false;
  if (!boStrGetField(semicolon + 1, ',', 1, field, sizeof field) || !ParseRatioNumber(field, &r.denominator))
    return false;
  // The value part is copied out so that the conversion sees a text ending where the ';' was.
  const std::string number(text, static_cast<size_t>(semicolon - text));
  *value = dStrToDouble(number.c_str(), nullptr);
  *ratio = r;
  return true;
}

uint64_t uSfFileParseUnsigned(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  // The first character must be a digit because strtoull itself accepts a sign and would turn "-1"
  // into the largest 64-bit number. Here "-1" and "+5" both give 0, and "12.7" gives 12.
  if (*text < '0' || *text > '9') return 0;
  return std::strtoull(text, nullptr, 10);
}

void vSfFileParseUnsigned(const char* text, uint64_t* out) { *out = uSfFileParseUnsigned(text); }

// ---------------------------------------------------------------------------------------------
// The section

namespace {

using Rec = RoadTypeParameters;

// One key of the section: how its lines are written from the record and how one line is read into it.
struct Key {
  const char* key;                                                      // the key word
  void (*write)(AfDoc* doc, AfSect* sect, const char* key, const Rec&);  // its lines
  void (*read)(const char* rest, Rec&, size_t& lines);  // one line; lines counts the key's lines read before
};

// The field a chain of member pointers leads to.
template <auto... Path, class R>
auto& At(R& rec) {
  // The fold applies the pointers from left to right: &Rec::aadt and &RoadTypeAadt::from become
  // (rec.*aadt).*from. R may be a const record, so one path serves both the writer and the reader.
  return (rec .* ... .* Path);
}

// Writing, by the type of the field.
template <class K>
void WriteValue(AfDoc* d, AfSect* s, const char* key, const Quantity<K>& q) {
  vSfFileWriteQuantity(d, s, key, q);
}
template <class K>
void WriteValue(AfDoc* d, AfSect* s, const char* key, const OptQuantity<K>& q) {
  vSfFileWriteQuantity(d, s, key, q);
}
template <class K>
void WriteValue(AfDoc* d, AfSect* s, const char* key, const QuantityVector<K>& v) {
  vSfFileWriteRoadClassValue(d, s, key, v);
}
template <class F, class S>
void WriteValue(AfDoc* d, AfSect* s, const char* key, const std::vector<QuantityPair<F, S>>& pairs) {
  vSfFileWriteQuantityPairs(d, s, key, pairs);
}
// The traffic bounds are written as plain numbers, so in the 1:1 unit they read back in.
template <class K>
void WriteValue(AfDoc* d, AfSect* s, const char* key, const OptIntQuantity<K>& q) {
  // Unlike the other optional fields, an unset bound still gets its line, with the number 0, and
  // that line reads back as a set 0.
  vSfFileWriteKeyLineFmt(d, s, "{} {}", key, q ? q->ValueIn(kOneToOne) : 0u);
}
void WriteValue(AfDoc* d, AfSect* s, const char* key, const OptDouble& v) {
  // No line is written for an unset value, which keeps it distinct from a stored 0.000.
  if (v) vSfFileWriteKeyLineFmt(d, s, "{} {:.3f}", key, *v);
}
void WriteValue(AfDoc* d, AfSect* s, const char* key, const OptBool& v) {
  // A bool would be formatted as "true" or "false", which the reader's number parser takes as 0,
  // hence the explicit 1 or 0.
  if (v) vSfFileWriteKeyLineFmt(d, s, "{} {}", key, *v ? 1u : 0u);
}
void WriteValue(AfDoc* d, AfSect* s, const char* key, uint64_t v) { vSfFileWriteKeyLineFmt(d, s, "{} {}", key, v); }
void WriteValue(AfDoc* d, AfSect* s, const char* key, uint32_t v) { vSfFileWriteKeyLineFmt(d, s, "{} {}", key, v); }

// Reading one line's rest, by the type of the field.
template <class K>
void ReadValue(const char* rest, Quantity<K>& q, size_t&) {
  vSfFileParseQuantity(rest, &q);
}
template <class K>
void ReadValue(const char* rest, OptQuantity<K>& q, size_t&) {
  vSfFileParseQuantity(rest, &q);
}
template <class K>
void ReadValue(const char* rest, QuantityVector<K>& v, size_t&) {
  vSfFileReadRoadClassValue(rest, &v);
}
template <class F, class S>
void ReadValue(const char* rest, std::vector<QuantityPair<F, S>>& pairs, size_t& lines) {
  // The list is never grown here; its size when reading starts is the limit. The third line of a
  // key arrives with lines at 2 and fills pairs[2], or is dropped when the list holds only two
  // pairs.
  if (lines < pairs.size()) vSfFileParseQuantityPair(rest, &pairs[lines]);
}
template <class K>
void ReadValue(const char* rest, OptIntQuantity<K>& q, size_t&) {
  const uint64_t v = uSfFileParseUnsigned(rest);
  // Larger numbers are held at the 32-bit maximum. A bare cast would wrap: 5000000000 would become
  // 705032704 instead of 4294967295.
  q = IntQuantity<K>{v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v), kOneToOne};
}
void ReadValue(const char* rest, OptDouble& v, size_t&) { v = dSfFileNextDouble(&rest); }
// Any number but 0 means true; a word such as "true" has no leading digit and therefore reads as
// false.
void ReadValue(const char* rest, OptBool& v, size_t&) { v = uSfFileParseUnsigned(rest) != 0; }
void ReadValue(const char* rest, uint64_t& v, size_t&) { vSfFileParseUnsigned(rest, &v); }
void ReadValue(const char* rest, uint32_t& v, size_t&) {
  const uint64_t n = uSfFileParseUnsigned(rest);
  // Held at the maximum like the traffic bounds, since 4294967296 would otherwise be stored as 0.
  v = n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// A value key of the field at the end of Path.
template <auto... Path>
constexpr Key Value(const char* key) {
  // The path is a template argument, so the lambdas capture nothing and can convert to the plain
  // function pointers that Key holds. The key word is passed to the writer at the call for the
  // same reason.
  return {key, [](AfDoc* d, AfSect* s, const char* k, const Rec& r) { WriteValue(d, s, k, At<Path...>(r)); },
          [](const char* rest, Rec& r, size_t& lines) { ReadValue(rest, At<Path...>(r), lines); }};
}

// Text keys: the rest of the line (written always, or only when not empty), or one token.
enum class TextForm { Rest, RestIfSet, Token };

template <TextForm Form, auto Field>
constexpr Key Text(const char* key) {
  return {key,
          [](AfDoc* d, AfSect* s, const char* k, const Rec& r) {
            // The field must be a std::string, as this reference and the empty test need. Rest and
            // RestIfSet differ only in writing; an omitted RestIfSet line leaves the field of the
            // record being read as it was.
            const std::string& text = r.*Field;
            if (Form == TextForm::Token) vSfFileWriteKeyLineFmt(d, s, "{} {}", k, SfFileTokenText(text.c_str()));
            else if (Form == TextForm::Rest || !text.empty()) vSfFileWriteKeyLineFmt(d, s, "{} {}", k, text);
          },
          [](const char* rest, Rec& r, size_t&) {
            // Assigning to the string copies the token, so nothing refers to buf after it goes out
            // of scope.
            if (Form == TextForm::Token) {
              char buf[kSfFileLineSize];
              r.*Field = sSfFileNextToken(buf, &rest);
            } else {
              r.*Field = rest;
            }
          }};
}

// The keys in writing order.
const Key kKeys[] = {
    Text<TextForm::Rest, &Rec::paramVersion>("PARAMVERSION"),
    Text<TextForm::Rest, &Rec::className>("CLASSNAME"),
    Text<TextForm::Token, &Rec::roadType>("ROADTYPE"),
    Text<TextForm::Rest, &Rec::description>("DESCRIPTION"),
    Value<&Rec::aadt, &RoadTypeAadt::from>("AADT_FROM"),
    Value<&Rec::aadt, &RoadTypeAadt::to>("AADT_TO"),
    Value<&Rec::speedLimit>("SPEEDLIMIT"),
    Value<&Rec::addSafeSpeedLimit>("ADDSAFESPEEDLIMIT"),
    Value<&Rec::addProfileSpeedLimit>("ADDPROFILESPEEDLIMIT"),
    Value<&Rec::left, &RoadTypeSide::shoulderWidth>("LEFTSHOULDER_WIDTH"),
    Value<&Rec::right, &RoadTypeSide::shoulderWidth>("RIGHTSHOULDER_WIDTH"),
    Value<&Rec::left, &RoadTypeSide::shoulderBarrierWidth>("LEFTSHOULDERBARRIER_WIDTH"),
    Value<&Rec::right, &RoadTypeSide::shoulderBarrierWidth>("RIGHTSHOULDERBARRIER_WIDTH"),
    Value<&Rec::left, &RoadTypeSide::laneWidths>("LEFTLANE_WIDTH"),
    Value<&Rec::right, &RoadTypeSide::laneWidths>("RIGHTLANE_WIDTH"),
    Value<&Rec::barriers, &RoadTypeBarriers::leftBarrierWidth>("LEFTBARRIER_WIDTH"),
    Value<&Rec::barriers, &RoadTypeBarriers::rightBarrierWidth>("RIGHTBARRIER_WIDTH"),
    Value<&Rec::barriers, &RoadTypeBarriers::barrierType>("BARRIERTYPE"),
    Value<&Rec::friction, &RoadTypeFriction::brakeFriction>("BRAKEFRICTION"),
    Value<&Rec::friction, &RoadTypeFriction::sideFriction>("SIDEFRICTION"),
    Value<&Rec::friction, &RoadTypeFriction::frictionSafety>("FRICTIONSAFETY"),
    Value<&Rec::maxVerticalAccel>("MAXVERTICALACCEL"),
    Value<&Rec::maxVerticalSpeed>("MAXVERTICALSPEED"),
    Value<&Rec::axleTrack>("AXLETRACK"),
    Value<&Rec::sight, &RoadTypeSight::reactionTime>("REACTIONTIME"),
    Value<&Rec::sight, &RoadTypeSight::driverEyeLevel>("DRIVEREYELEVEL"),
    Value<&Rec::sight, &RoadTypeSight::objectHeight>("OBJECTHEIGHT"),
    Value<&Rec::sight, &RoadTypeSight::meetingHeight>("MEETINGHEIGHT"),
    Value<&Rec::superelevation>("SUPERELEVATION"),
    Value<&Rec::roofFall>("ROOFFALL"),
    Value<&Rec::maxVerSlope>("MAXVERSLOPE"),
    Value<&Rec::maxResSlope>("MAXRESSLOPE"),
    Value<&Rec::minResSlope>("MINRESSLOPE"),
    Value<&Rec::intersection, &RoadTypeIntersection::intersectionTypes>("INTERSECTIONTYPES"),
    Value<&Rec::intersection, &RoadTypeIntersection::intersectionTypesAtMinRad>("INTERSECTIONTYPESATMINRAD"),
    Value<&Rec::intersection, &RoadTypeIntersection::intersectionDistance>("INTERSECTIONDISTANCE"),
    Value<&Rec::intersection, &RoadTypeIntersection::intersectionMinHorizontal>("INTERSECTIONMINHORIZONTAL"),
    Value<&Rec::intersection, &RoadTypeIntersection::intersectionMinVertical>("INTERSECTIONMINVERTICAL"),
    Value<&Rec::exitRules, &RoadTypeExit::exitPermissions>("EXITPERMISSIONS"),
    Value<&Rec::exitRules, &RoadTypeExit::exitMinVerticalCrest>("EXITMINVERTICALCREST"),
    Value<&Rec::emergencyLaybyDist>("EMERGENCYLAYBYDIST"),
    Value<&Rec::passingCarLane>("PASSINGCARLANE"),
    Value<&Rec::lightingType>("LIGHTINGTYPE"),
    Text<TextForm::RestIfSet, &Rec::altConstruction>("ALTCONSTRUCTION"),
    Text<TextForm::Rest, &Rec::vehicleCode>("VEHICLECODE"),
    Value<&Rec::drivingStyle>("DRIVINGSTYLE"),
    Value<&Rec::narrowRoad>("NARROWROAD"),
    Value<&Rec::widening, &RoadTypeWidening::reductionOfWidthExpansion>("REDUCTIONOFWIDTHEXPANSION"),
    Value<&Rec::widening, &RoadTypeWidening::interpolationLength>("INTERPOLATIONLENGTH"),
    Value<&Rec::widening, &RoadTypeWidening::steeringClearance>("STEERINGCLEARANCE"),
    Value<&Rec::elements, &RoadTypeElements::horizontalSpiral>("HORIZONTALSPIRAL"),
    Value<&Rec::elements, &RoadTypeElements::verticalParabola>("VERTICALPARABOLA"),
    Value<&Rec::minHorizontalCurve>("MINHORIZONTALCURVE"),
    Value<&Rec::minVerticalCurveHi>("MINVERTICALCURVEHI"),
    Value<&Rec::minVerticalCurveLo>("MINVERTICALCURVELO"),
    Value<&Rec::jerkFactor>("JERKFACTOR"),
};
// Taken from the table itself, so a key added to kKeys also gets its line counter in the reader.
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

bool WriteRoadClass(SfFileWriter& w) {
  vSfFileWriteRoadClassParams(pSfDbGetRoadTypeParams(w.db), w.doc, w.sect);
  return true;
}

bool ReadRoadClass(SfFileReader& r) {
  vSfFileReadRoadClassParams(r.db, r.doc, r.sect);
  return true;
}

}  // namespace

// Gives the same lines as the ADDPROFILESPEEDLIMIT entry of kKeys, as both end in
// vSfFileWriteQuantityPairs. The key word is spelt in both places and has to stay the same, or the
// reader will not find it.
void vSfFileWriteSpeedLimitPairs(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect) {
  if (rec) vSfFileWriteQuantityPairs(doc, sect, "ADDPROFILESPEEDLIMIT", rec->addProfileSpeedLimit);
}

void vSfFileWriteSuperelevationPairs(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect) {
  if (rec) vSfFileWriteQuantityPairs(doc, sect, "SUPERELEVATION", rec->superelevation);
}

void vSfFileWriteRoadClassParams(const RoadTypeParameters* rec, AfDoc* doc, AfSect* sect) {
  if (!rec) return;
  for (const Key& k : kKeys) k.write(doc, sect, k.key, *rec);
}

// Changes only fields whose keys occur; the others keep what the record held. A second good line
// for a single value replaces the first, while pair and lane-width lines go on to the next place.
void vSfFileReadRoadClassLines(RoadTypeParameters* rec, AfDoc* doc, AfSect* sect) {
  if (!rec) return;
  // The counters start at zero on each call, so reading twice into one record fills the pairs
  // again from the first, whereas lane widths are appended to those already there.
  size_t lines[kKeyCount] = {};  // lines read per key
  SfFileLines in(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; in.Next(&line);) {
    const char* rest = line;
    const char* key = sSfFileNextToken(token, &rest);
    if (!*key) continue;
    // The text keys assign rest to a std::string, which must not be given a null pointer.
    if (!rest) rest = "";
    for (size_t i = 0; i < kKeyCount; ++i) {
      // The comparison is exact, so a key in other letter case counts as unknown.
      if (std::strcmp(kKeys[i].key, key) != 0) continue;
      kKeys[i].read(rest, *rec, lines[i]);
      // Counted even when the line was malformed, so a bad first pair line leaves pair 0 alone and
      // the next line still fills pair 1.
      ++lines[i];
      break;
    }
  }
}

void vSfFileReadRoadClassParams(SfDb* db, AfDoc* doc, AfSect* sect) {
  auto* rec = new (std::nothrow) RoadTypeParameters();
  if (!rec) return;
  // No entry of kKeys sets classVersion or marketCode, so the values given here are final for this
  // reader. The ROADDIMPARAMS reader later takes its starting class version from this field.
  rec->classVersion = 2;
  const char* market = db ? sSfDbGetMarket(db) : nullptr;
  rec->marketCode = market && std::strcmp(market, RoadTypeParameters::SweMarket()) == 0 ? 2 : 1;
  // Without a database there is no owner to take the record, so it is freed here.
  if (!db) {
    delete rec;
    return;
  }
  // The record is handed over before its lines are read and then filled in place through rec.
  // After a false result rec must not be used again, as the deleter passed here may have run.
  if (!SfFileGivePart(db, rec, vSfDbSetRoadTypeParams, pSfDbGetRoadTypeParams,
                      [](RoadTypeParameters* part) { delete part; }))
    return;
  vSfFileReadRoadClassLines(rec, doc, sect);
}

// A const object at namespace scope is local to its file by default; extern lets other files refer
// to this one.
extern const SfFileSection kSfSectRoadClassParams = {
    .name = "ROADCLASSPARAMETERS",
    .present = [](const SfDb* db) { return pSfDbGetRoadTypeParams(db) != nullptr; },
    .write = WriteRoadClass,
    .read = ReadRoadClass,
};
