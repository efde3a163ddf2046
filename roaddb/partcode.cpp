#include "roaddb/partcode.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "foundation/str.h"
#include "foundation/textitem.h"

namespace {

constexpr int kFieldSize = 50;  // list fields hold at most 49 characters

// |code| without overflow for INT32_MIN.
uint32_t AbsCode(SfCode code) { return code < 0 ? 0u - static_cast<uint32_t>(code) : static_cast<uint32_t>(code); }

SfCode Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < -INT32_MAX) return -INT32_MAX;
  return static_cast<SfCode>(v);
}

int64_t MakeWide(int64_t major, int64_t middle, int64_t minor) {
  if (minor > 99) minor = 99;
  return (major * 100 + middle) * 100 + minor;
}

// The code text into buf; "" for 0 and -99999.
void FormatCode(char* buf, int size, SfCode code) {
  if (code == 0 || code == kSfUndefined) {
    buf[0] = '\0';
    return;
  }
  const char* sign = code < 0 ? "-" : "";
  const int major = iSfCodeGetMajor(code), middle = iSfCodeGetMiddle(code), minor = iSfCodeGetMinor(code);
  if (minor > 0)
    sStrFormatTo(buf, size, "%s%d.%2.2d%2.2d", sign, major, middle, minor);
  else
    sStrFormatTo(buf, size, "%s%d.%2.2d", sign, major, middle);
}

// A decimal number as the C library reads one, independent of the locale: leading blanks and sign,
// exponents, "nan" and "inf" included; 0.0 when the text holds no number.
double ReadNumber(const char* text) {
  if (!text) return 0.0;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  double v = 0.0;
  const char* end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, v);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves v alone out of range; give what the C library gives: a huge value as an
    // infinity of its sign, a tiny one (negative exponent) as zero.
    bool tiny = false;
    for (const char* p = text; p + 1 < r.ptr; ++p)
      if ((*p == 'e' || *p == 'E') && p[1] == '-') tiny = true;
    v = tiny ? 0.0 : (*text == '-' ? -HUGE_VAL : HUGE_VAL);
  } else if (r.ec != std::errc()) {
    v = 0.0;
  }
  return v;
}

// One item of a range list: the codes from and to, or a single code when hasTo is false.
struct RangeItem {
  SfCode from;
  SfCode to;
  bool hasTo;
};

// Reads one field of a range list into an item.
RangeItem ParseRangeItem(char* field) {
  char* text = field;
  if (char* inner = sStrInParens(field)) text = inner;
  RangeItem item{0, 0, false};
  char* colon = std::strchr(text, ':');
  if (colon) {
    *colon = '\0';
    char* second = colon + 1;
    if (char* more = std::strchr(second, ':')) *more = '\0';
    if (*second) {
      item.to = iSfCodeFromDoubleEx(ReadNumber(second), 0);
      item.hasTo = true;
    }
  }
  item.from = iSfCodeFromDoubleEx(ReadNumber(text), 0);
  return item;
}

// Calls visit(item) for each item of a non-empty list until it answers true; true when one did.
// False when the first field cannot be read.
template <typename Visit>
bool AnyRangeItem(const char* list, Visit visit) {
  const char* cursor = list;
  char field[kFieldSize];
  while (boStrReadField(&cursor, ',', field, kFieldSize))
    if (visit(ParseRangeItem(field))) return true;
  return false;
}

bool ItemMatches(const RangeItem& item, SfCode code) {
  return item.hasTo ? item.from <= code && code <= item.to : code == item.from;
}

}  // namespace

// =============================================================================================
// Undefined values

double dSfUndefToZero(double x) { return x > kSfDefinedAbove ? x : 0.0; }
bool boSfIsUndef(int i) { return i == kSfUndefined; }
bool boSfIsSet(int i) { return i != 0 && i != kSfUndefined; }

std::string FormatDecimal(double x, int precision, int general) {
  if (!(x > kSfDefinedAbove)) return "-";
  if (precision < 0) precision = 0;
  return general ? fmt::format("{:.{}g}", x, precision) : fmt::format("{:.{}f}", x, precision);
}

// =============================================================================================
// Packing and unpacking

int32_t iSfToIntOrUndef(double x) {
  // The comparisons are false for NaN; both bounds are exact doubles.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return kSfUndefined;
  return static_cast<int32_t>(x);
}

SfCode iSfCodeMake(int major, int middle, int minor) { return Clamp32(MakeWide(major, middle, minor)); }
SfCode iSfCodeMake2(int major, int middle) { return iSfCodeMake(major, middle, 0); }

SfCode iSfCodeMakeSide(int major, int middle, int minor, SfSide side) {
  const SfCode code = iSfCodeMake(major, middle, minor);
  return side == kSfSideLeft ? -code : code;
}

SfCode iSfCodeMake2Side(int major, int middle, SfSide side) { return iSfCodeMakeSide(major, middle, 0, side); }
SfCode iSfCodeFromMajor(int major) { return Clamp32(static_cast<int64_t>(major) * 10000); }

int iSfCodeGetMajor(SfCode code) { return static_cast<int>(AbsCode(code) / 10000); }
int iSfCodeGetMiddle(SfCode code) { return static_cast<int>(AbsCode(code) % 10000 / 100); }
int iSfCodeGetMinor(SfCode code) { return static_cast<int>(AbsCode(code) % 100); }
int iSfCodeGetMajorMiddle(SfCode code) { return static_cast<int>(AbsCode(code) / 100); }

bool boSfCodeIsValid(SfCode code) {
  return iSfCodeGetMajor(code) <= 8 && (iSfCodeGetMiddle(code) != 0 || iSfCodeGetMinor(code) != 0);
}

bool boSfCodeIsOuterEdge(SfCode code) { return code == kSfCodeOuterLeft || code == kSfCodeOuterRight; }

// =============================================================================================
// Decimal and text forms

SfCode iSfCodeFromDoubleEx(double x, int check) {
  if (std::isnan(x)) return 0;
  double whole = 0.0;
  const double frac = std::modf(x, &whole);
  if (check && (whole < -9.0 || whole > 9.0)) return 0;
  // Far beyond any code: hold at the end of the range instead of converting an unrepresentable value.
  if (std::fabs(whole) > 1e6) return x < 0 ? -INT32_MAX : INT32_MAX;
  const float scaled = static_cast<float>(frac) * 100000.0f;
  const int64_t n = std::llround(static_cast<double>(scaled));
  const int64_t m = (n < 0 ? -n : n) / 10;
  const int64_t middle = m / 100, minor = m % 100;
  const int64_t i = static_cast<int64_t>(whole);
  return x >= 0 ? Clamp32(MakeWide(i, middle, minor)) : Clamp32(-MakeWide(-i, middle, minor));
}

SfCode iSfCodeFromDouble(double x) { return iSfCodeFromDoubleEx(x, 1); }
SfCode iSfCodeFromDoubleSide(double x, SfSide side) { return iSfCodeFromDouble(side == kSfSideLeft ? -x : x); }

const char* sSfCodeToText(SfCode code) {
  char buf[32];
  FormatCode(buf, static_cast<int>(sizeof buf), code);
  return sStrFormatTemp("%s", buf);
}

const char* sSfCodeToTextOr0(SfCode code) { return code == 0 ? sStrFormatTemp("%d", 0) : sSfCodeToText(code); }
const char* sSfCodeToTextOrCl(SfCode code) { return code == 0 ? sStrFormatTemp("%s", "CL") : sSfCodeToText(code); }

double dSfCodeToDouble(SfCode code) {
  char buf[32];
  FormatCode(buf, static_cast<int>(sizeof buf), code);
  return buf[0] ? ReadNumber(buf) : 0.0;
}

SfCode iSfCodeFromText(const char* text) { return iSfCodeFromDouble(dStrCommaToDouble(text)); }

SfCode iSfCodeFromLegacy(int old) {
  const uint32_t a = AbsCode(old) / 1000, r = AbsCode(old) % 1000;
  int middle = static_cast<int>(r / 100);
  const int minor = static_cast<int>(r % 100);
  if (a == 9 && middle == 9 && minor == 99) middle = 99;
  return iSfCodeMakeSide(static_cast<int>(a), middle, minor, old <= 0 ? kSfSideLeft : kSfSideRight);
}

IntRange lSfCodeRangeFromLegacy(IntRange range) {
  return lIntRangeMake(iSfCodeFromLegacy(iIntRangeLo(range)), iSfCodeFromLegacy(iIntRangeHi(range)));
}

// =============================================================================================
// Code arithmetic

SfCode iSfCodeAddMinor(SfCode code, SfSide side, int offset) {
  int64_t major = iSfCodeGetMajor(code), middle = iSfCodeGetMiddle(code);
  const int64_t minor = iSfCodeGetMinor(code);
  // Whole hundreds of the offset move the middle part one step each. Upwards a middle past 99 becomes
  // 1 with the next major part; downwards a middle that reaches 0 becomes 99 with the major part
  // before. The steps are counted out at once, so a huge offset costs no more than a small one.
  const int64_t steps = static_cast<int64_t>(offset) / 100;
  const int64_t d = static_cast<int64_t>(offset) % 100;
  if (steps > 0) {
    const int64_t t = middle - 1 + steps;  // position in the cycle 1..99 (a middle of 0 steps to 1 first)
    major += t / 99;
    middle = t % 99 + 1;
  } else if (steps < 0) {
    if (middle == 0) {
      middle += steps;  // starting below the cycle, the middle never reaches 0 again
    } else {
      const int64_t t = middle - 1 + steps;
      const int64_t wraps = t >= 0 ? 0 : (t - 98) / 99;  // floor(t / 99)
      major += wraps;
      middle = t - wraps * 99 + 1;
    }
  }
  int64_t s;
  if (minor == 0 && d < 0) {
    middle -= 1;
    s = 100 + d;
  } else {
    s = minor + d;
  }
  if (middle < 0 || s < 0 || s > 99) {
    middle = 0;
    s = s < 0 ? 0 : (s > 99 ? 99 : s);
  }
  const SfCode packed = Clamp32(MakeWide(major, middle, s));
  return side == kSfSideLeft ? -packed : packed;
}

void vSfCodeStepMiddle(int* major, int* middle, int up) {
  if (up) {
    if (++*middle > 99) {
      ++*major;
      *middle = 1;
    }
  } else if (--*middle == 0) {
    --*major;
    *middle = 99;
  }
}

void vSfCodeStepMinor(int* major, int* middle, int* minor) {
  if (++*minor <= 99) return;
  *minor = 0;
  if (++*middle > 99) {
    ++*major;
    *middle = 1;
  }
}

// =============================================================================================
// Side codes

SfSide iSfCodeGetSide(SfCode code) { return code < 0 ? kSfSideLeft : kSfSideRight; }

SfSide iSfCodeGetSideOrBoth(int value) {
  if (value < 0) return kSfSideLeft;
  return value == 0 ? kSfSideBoth : kSfSideRight;
}

SfSide iSfCodeSideOfFloat(float value) {
  if (std::isnan(value)) return kSfSideBoth;
  return value < 0.0f ? kSfSideLeft : kSfSideRight;
}

SfSide iSfCodeSideFromText(const char* text) {
  if (!text || !*text) return kSfSideNone;
  if (iStrCompareNoCase(text, "Left") == 0) return kSfSideLeft;
  if (iStrCompareNoCase(text, "Right") == 0) return kSfSideRight;
  if (iStrCompareNoCase(text, "Both") == 0) return kSfSideBoth;
  return kSfSideNone;
}

SfSide iSfCodeSideOpposite(SfSide side) {
  if (side == kSfSideLeft) return kSfSideRight;
  return side == kSfSideRight ? kSfSideLeft : kSfSideNone;
}

bool boSfCodeSideHasLeft(SfSide side) { return side == kSfSideLeft || side == kSfSideBoth; }
bool boSfCodeSideHasRight(SfSide side) { return side == kSfSideRight || side == kSfSideBoth; }

SfSide iSfCodeSideNext(SfSide* side) {
  switch (*side) {
    case kSfSideNone: *side = kSfSideBoth; break;
    case kSfSideBoth: *side = kSfSideLeft; break;
    case kSfSideLeft: *side = kSfSideRight; break;
    default: *side = kSfSideLoopEnd; break;
  }
  return *side;
}

SfSide iSfCodeSidePrev(SfSide* side) {
  switch (*side) {
    case kSfSideBoth: *side = kSfSideNone; break;
    case kSfSideLeft: *side = kSfSideBoth; break;
    case kSfSideRight: *side = kSfSideLeft; break;
    case kSfSideLoopEnd: *side = kSfSideRight; break;
    default: *side = kSfSideNone; break;
  }
  return *side;
}

// =============================================================================================
// Code lists

bool boSfCodeInRangeList(const char* list, SfCode code) {
  if (!list || !*list) return true;
  return AnyRangeItem(list, [code](const RangeItem& item) { return ItemMatches(item, code); });
}

bool boSfSettingsIsAscendingList(const char* list) {
  const char* cursor = list;
  char field[kFieldSize];
  double last = kSfUndefinedD;
  bool openBefore = false;  // the field before left a parenthesis open
  while (boStrReadField(&cursor, ',', field, kFieldSize)) {
    if (openBefore) return false;
    bool open = false, inNumber = false;
    for (const char* p = field; *p; ++p) {
      const char c = *p;
      if (c == ' ' || c == '(' || c == ')' || c == ':') {
        inNumber = false;
        if (c == '(') open = true;
        if (c == ')') open = false;
      } else if (!inNumber && ((c >= '0' && c <= '9') || c == '-' || c == '.')) {
        inNumber = true;
        const double v = ReadNumber(p);
        if (last > v) return false;
        last = v;
      }
    }
    openBefore = open;
  }
  return true;
}

bool boSfRangeListHasMajor8Code(const char* list) {
  if (!list || !*list) return true;
  // The codes 8.0001 to 8.0999 on either side: an item matches one of them when it overlaps that run.
  constexpr SfCode lo = 80001, hi = 80999;
  return AnyRangeItem(list, [](const RangeItem& item) {
    const SfCode from = item.from, to = item.hasTo ? item.to : item.from;
    const bool right = from <= hi && to >= lo && from <= to;
    const bool left = from <= -lo && to >= -hi && from <= to;
    return right || left;
  });
}

bool boSfFlagFilterAccepts(const std::string& filter, int value) {
  if (filter.empty()) return true;
  const int n = std::stoi(filter);
  return n < 1 || n == value;
}
