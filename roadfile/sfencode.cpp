#include "roadfile/sfencode.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/geo.h"
#include "foundation/str.h"
#include "foundation/textitem.h"

namespace {

// A bounded text being built: appends never pass size - 1 characters and keep it terminated.
class BoundedText {
 public:
  BoundedText(char* buf, int size) : buf_(buf), size_(size) {
    len_ = size > 0 ? static_cast<int>(std::strlen(buf)) : 0;
  }
  template <class... Args>
  void Add(fmt::format_string<Args...> format, Args&&... args) {
    if (len_ >= size_ - 1) return;
    const auto r = fmt::format_to_n(buf_ + len_, static_cast<size_t>(size_ - 1 - len_), format,
                                    std::forward<Args>(args)...);
    len_ = static_cast<int>(r.out - buf_);
    buf_[len_] = '\0';
  }
  // Replaces a trailing blank by ") ".
  void CloseParen() {
    if (len_ > 0 && buf_[len_ - 1] == ' ') buf_[--len_] = '\0';
    Add(") ");
  }

 private:
  char* buf_;
  int size_;
  int len_ = 0;
};

// The next number of a blank-separated text; false when none is left (or the text does not hold one
// there).
bool NextDouble(const char** cursor, double* out) {
  const char* p = *cursor;
  while (*p == ' ') ++p;
  if (!*p) return false;
  const char* end = p;
  *out = dStrToDouble(p, &end);
  if (end == p) return false;
  *cursor = end;
  return true;
}

bool NextInt(const char** cursor, int* out) {
  const char* p = *cursor;
  while (*p == ' ') ++p;
  if (!*p) return false;
  const char* end = p;
  *out = iStrToInt(p, &end);
  if (end == p) return false;
  // A kind or symbol written with decimals still gives its integer part.
  if (*end == '.') {
    dStrToDouble(p, &end);
  }
  *cursor = end;
  return true;
}

// A float written with {:.3f}, trailing zeros and a bare point removed; "" when it is 0.
std::string TrimmedOrEmpty(float v) {
  if (std::fabs(v) < 1e-5) return {};
  char buf[64];
  const auto r = fmt::format_to_n(buf, sizeof buf - 1, "{:.3f}", static_cast<double>(v));
  *r.out = '\0';
  return sStrStripZeros(buf);
}

constexpr uint64_t kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double kExactIntLimit = 9007199254740992.0;  // 2^53: every integer below is a double

// The magnitude a scaled by 10^decimals and rounded to the nearest integer, exact halves to even;
// false when the scaled value is not below 2^53 (or a is not finite). The product is rounded once
// in p; its rounding error decides only when p lies exactly on a half.
bool ScaledRound(double a, int decimals, uint64_t* n) {
  const double scale = static_cast<double>(kPow10[decimals]);
  const double p = a * scale;
  if (!(p < kExactIntLimit)) return false;
  const double whole = std::floor(p);
  const double frac = p - whole;  // exact below 2^53
  uint64_t r = static_cast<uint64_t>(whole);
  if (frac > 0.5) {
    ++r;
  } else if (frac == 0.5) {
    const double err = std::fma(a, scale, -p);  // a * scale - p, exactly
    if (err > 0 || (err == 0 && (r & 1))) ++r;
  }
  *n = r;
  return true;
}

// Writes the rounded scaled magnitude n as its integer part, a point and D decimals; the end.
template <int D>
char* FixedDigits(char* p, uint64_t n) {
  constexpr uint64_t kScale = kPow10[D];  // a constant divisor: no division instruction
  p = std::to_chars(p, p + 20, n / kScale).ptr;
  *p++ = '.';
  uint64_t frac = n % kScale;
  for (int i = D; i-- > 0;) {
    p[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return p + D;
}

using FixedDigitsFn = char* (*)(char*, uint64_t);
constexpr FixedDigitsFn kFixedDigits[10] = {nullptr,           FixedDigits<1>, FixedDigits<2>, FixedDigits<3>,
                                            FixedDigits<4>,    FixedDigits<5>, FixedDigits<6>, FixedDigits<7>,
                                            FixedDigits<8>,    FixedDigits<9>};

// "{:.<decimals>f}" of v appended to out, with the fraction's trailing zeros and a bare point removed
// when trim is set. The text is written straight into the buffer's room.
void AppendFixed(fmt::memory_buffer& out, double v, int decimals, bool trim) {
  const size_t at = out.size();
  uint64_t n = 0;
  if (decimals < 1 || decimals > 9 || !ScaledRound(std::fabs(v), decimals, &n)) {
    fmt::format_to(fmt::appender(out), "{:.{}f}", v, decimals);
    if (!trim || !std::memchr(out.data() + at, '.', out.size() - at)) return;  // inf, nan: nothing to trim
  } else {
    out.resize(at + 32);  // sign, 16 integer digits, point, 9 decimals
    char* p = out.data() + at;
    if (std::signbit(v)) *p++ = '-';
    p = kFixedDigits[decimals](p, n);
    out.resize(static_cast<size_t>(p - out.data()));
    if (!trim) return;
  }
  size_t end = out.size();
  while (out[end - 1] == '0') --end;  // stops at the point
  if (out[end - 1] == '.') --end;
  out.resize(end);
}

// The integer value of a reference's text; false when the text is not a decimal integer.
bool TextInteger(const std::string& text, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(text.c_str(), &end, 10);
  return end && *end == '\0' && end != text.c_str() && errno == 0;
}

}  // namespace

// =============================================================================================
// Writing

void vSfFileWriteKeyLine(AfDoc* doc, AfSect* sect, const char* text) { boAfSectWriteLine(doc, sect, text); }

void vSfFileWriteKeyLineV(AfDoc* doc, AfSect* sect, fmt::string_view format, fmt::format_args args) {
  char buf[kSfFileLineSize];
  const auto r = fmt::vformat_to_n(buf, kSfFileLineSize - 1, format, args);
  *r.out = '\0';
  vSfFileWriteKeyLine(doc, sect, buf);
}

void vSfFileAppendFixed(fmt::memory_buffer& out, double v, int decimals) { AppendFixed(out, v, decimals, false); }

void vSfFileAppendTrimmed(fmt::memory_buffer& out, double v, int decimals) { AppendFixed(out, v, decimals, true); }

void vSfFileAppendRowValue(fmt::memory_buffer& out, double v, int decimals) {
  const size_t at = out.size();
  vSfFileAppendTrimmed(out, v, decimals);
  if (out.size() == at + 2 && out[at] == '-' && out[at + 1] == '0') {
    out[at] = '0';
    out.resize(at + 1);
  }
}

void vSfFileWriteRow(AfDoc* doc, AfSect* sect, fmt::memory_buffer& row) {
  if (row.size() > static_cast<size_t>(kSfFileLineSize - 1)) row.resize(kSfFileLineSize - 1);
  row.push_back('\0');
  vSfFileWriteKeyLine(doc, sect, row.data());
}

void vSfFileWriteIdList(AfDoc* doc, AfSect* sect, const char* key, const std::vector<uint32_t>* ids) {
  if (!ids || ids->empty()) return;
  std::string line(key ? key : "");
  line.reserve(line.size() + ids->size() * 12);
  for (const uint32_t id : *ids) fmt::format_to(std::back_inserter(line), " {}", static_cast<int32_t>(id));
  vSfFileWriteKeyLine(doc, sect, line.c_str());
}

std::string SfFileFormatLayerRef(const SfMassTypeLayer* ref) {
  const unsigned code = static_cast<unsigned>(iSfLayerIdToCode(lSfMassTypeLayerGetId(ref)));
  const std::string text = SfMassTypeLayerGetText(ref);
  long long textValue = 0;
  const bool textIsInt = TextInteger(text, &textValue);
  const char* name = sSfMassTypeLayerGetName(ref);
  const bool plain = std::fabs(ref->offset) < 1e-5 && std::fabs(ref->value) < 1e-5 && (!name || !*name) &&
                     (text.empty() || (textIsInt && textValue <= 0)) && ref->flags == 0 && ref->priority == 0;
  if (plain) return fmt::format("{}", code);
  const std::string offset = TrimmedOrEmpty(ref->offset);
  const std::string joined = fmt::format(
      "{}|{}|{}|{}|{}|{}|{}|{}", code, offset, name ? name : "", ref->flags ? fmt::format("{}", ref->flags) : "",
      ref->method != 1 && !offset.empty() ? fmt::format("{}", ref->method) : "",
      ref->priority ? fmt::format("{}", ref->priority) : "", TrimmedOrEmpty(ref->value), text);
  char quoted[kSfStyleTextSize];
  return sStrQuote(quoted, static_cast<int>(sizeof quoted), joined.c_str());
}

void vSfFileWriteLayerRefList(AfDoc* doc, AfSect* sect, const char* key, const SfMassTypeLayerList* list) {
  if (iSfMassTypeLayerListCount(list) == 0) return;
  std::string line(key ? key : "");
  for (const SfMassTypeLayer* ref = pSfMassTypeLayerListFirst(list); ref; ref = pSfMassTypeLayerNext(ref)) {
    line.push_back(' ');
    line += SfFileFormatLayerRef(ref);
  }
  vSfFileWriteKeyLine(doc, sect, line.c_str());
}

// =============================================================================================
// Reading

std::string SfFileTokenText(const char* text) {
  if (!text) return {};
  if (!std::strpbrk(text, " \"")) return text;
  char buf[kSfFileLineSize];
  return sStrQuote(buf, static_cast<int>(sizeof buf), text);
}

const char* sSfFileNextToken(char* buf, const char** cursor) {
  static const char kEmpty[] = "";
  if (!cursor || !*cursor) return kEmpty;
  const char* start = *cursor;
  sStrNextField(buf, kSfFileLineSize, cursor, ' ');
  // The field reader gives a null cursor once the line is used up; a row reader takes what follows
  // as missing values, so the cursor stays on the line's end instead.
  if (!*cursor) *cursor = start + std::strlen(start);
  return buf[0] ? buf : kEmpty;
}

void SfFileKeyValueString(std::string& result, const char** cursor, const char* def) {
  char buf[kSfFileLineSize];
  const char* token = sSfFileNextToken(buf, cursor);
  result = *token ? token : (def ? def : "");
}

namespace {

// The cursor on the next token: blanks skipped. False at the end of the line (the cursor then stays
// on its end).
bool AtToken(const char** cursor) {
  while (**cursor == ' ') ++*cursor;
  return **cursor != '\0';
}

// Moves the cursor past what is left of the token it stands in, up to the blank after it or the
// line's end. A number reader ends here, so that a token it cannot read (or reads only in part) is
// never read again: every read moves forward by one token.
void PastToken(const char** cursor) {
  while (**cursor && **cursor != ' ') ++*cursor;
}

}  // namespace

double dSfFileNextDouble(const char** cursor) {
  if (!cursor || !*cursor || !AtToken(cursor)) return 0.0;
  const char* end = *cursor;
  const double v = dStrToDouble(*cursor, &end);
  *cursor = end;
  PastToken(cursor);
  return v;
}

int iSfFileNextInt(const char** cursor) {
  if (!cursor || !*cursor || !AtToken(cursor)) return 0;
  const char* end = *cursor;
  const int v = iStrToInt(*cursor, &end);
  *cursor = end;
  PastToken(cursor);
  return v;
}

SfLayerId lSfFileNextLayerId(const char** cursor) {
  if (!cursor || !*cursor || !AtToken(cursor)) return lSfLayerIdFromCode(0);
  char* end = nullptr;
  const unsigned long code = std::strtoul(*cursor, &end, 10);
  if (end) *cursor = end;
  PastToken(cursor);
  return lSfLayerIdFromCode(static_cast<int>(static_cast<uint32_t>(code)));
}

bool boSfFileIsRowLine(const char* line) {
  if (!line) return false;
  while (*line == ' ') ++line;
  return (*line >= '0' && *line <= '9') || *line == '-' || *line == '.';
}

bool SfFileLines::Next(const char** line) {
  if (unread_ && last_) {
    unread_ = false;
    *line = last_;
    return true;
  }
  unread_ = false;
  int length = 0;
  if (!boAfSectReadLine(doc_, sect_, &last_, &length)) {
    last_ = nullptr;
    return false;
  }
  *line = last_;
  return true;
}

// =============================================================================================
// Drawing styles

char* sSfFileFormatLineStyle(char* buf, const SfDrawStyle* style) {
  buf[0] = '\0';
  if (style->lineType == 1) return buf;
  BoundedText t(buf, kSfStyleItemSize);
  t.Add("{}:{}(", "LType", "GDPLT");
  t.Add("{} ", style->lineType);
  if (style->lineType > 1) {
    int last = 0;  // the last parameter written: the first always, then up to the last non-zero one
    for (int i = 1; i < 4; ++i)
      if (style->lineParams[i] != 0.0f) last = i;
    for (int i = 0; i <= last; ++i) t.Add("{:.3f} ", static_cast<double>(style->lineParams[i]));
  }
  t.CloseParen();
  return buf;
}

char* sSfFileFormatSymbolStyle(char* buf, const SfDrawStyle* style) {
  buf[0] = '\0';
  if (style->edgeSymbol == 0) return buf;
  BoundedText t(buf, kSfStyleItemSize);
  t.Add("{}:{}(", "LSymb", "EdgSymbol");
  t.Add("{} {:.3f} {:.3f} {:.3f}) ", style->edgeSymbol, static_cast<double>(style->symbolParams[0]),
        static_cast<double>(style->symbolParams[1]), static_cast<double>(style->symbolParams[2]));
  return buf;
}

char* sSfFileFormatHatchStyle(char* buf, const SfDrawStyle* style) {
  buf[0] = '\0';
  if (style->hatchType < 1 && style->hatchFillColor < 0) return buf;
  BoundedText t(buf, kSfHatchItemSize);
  t.Add("{}:{}(", "Hatch", "Hatch");
  if (style->hatchFillColor != 0) t.Add("{}:{} ", "HFillCol", style->hatchFillColor);
  t.Add("{}:{} ", "HType", style->hatchType);
  if (style->hatchPattern != 0 && style->hatchType == 3) t.Add("{}:{} ", "HGdpType", style->hatchPattern);
  if (style->hatchAngle != 0.0f) t.Add("{}:{:.3f} ", "HAng", static_cast<double>(style->hatchAngle));
  t.Add("{}:{:.3f} ", "HFact", static_cast<double>(style->hatchFactor));
  t.CloseParen();
  return buf;
}

char* sSfFileFormatColorStyle(char* text, const SfDrawStyle* style) {
  BoundedText t(text, kSfStyleTextSize);
  t.Add("{}:{} ", "Color", style->color);
  if (style->mat >= 0) t.Add("{}:{} ", "Mat", style->mat);
  if (style->gdpln >= 0) t.Add("{}:{} ", "GDPLN", style->gdpln);
  char item[kSfHatchItemSize];
  t.Add("{}", sSfFileFormatLineStyle(item, style));
  t.Add("{}", sSfFileFormatSymbolStyle(item, style));
  t.Add("{}", sSfFileFormatHatchStyle(item, style));
  return text;
}

void vSfFileParseLineStyle(SfDrawStyle* style, const char* inner) {
  style->lineType = 1;
  for (int i = 1; i < 4; ++i) style->lineParams[i] = 0.0f;
  const char* p = inner;
  int kind = 0;
  if (!NextInt(&p, &kind)) return;
  style->lineType = kind;
  if (kind <= 1) return;
  double v = 0.0;
  for (int i = 0; i < 4 && NextDouble(&p, &v); ++i) style->lineParams[i] = static_cast<float>(v);
}

void vSfFileParseSymbolStyle(SfDrawStyle* style, const char* inner) {
  style->edgeSymbol = 0;
  const char* p = inner;
  int number = 0;
  if (!NextInt(&p, &number)) return;
  style->edgeSymbol = number;
  double v = 0.0;
  for (int i = 0; i < 3 && NextDouble(&p, &v); ++i) style->symbolParams[i] = static_cast<float>(v);
}

void vSfFileParseHatchStyle(SfDrawStyle* style, const char* inner) {
  style->hatchFillColor = 0;
  style->hatchType = 0;
  style->hatchAngle = 0.0f;
  style->hatchFactor = 1.0f;
  char buf[kSfHatchItemSize];
  sStrCopy(buf, inner, static_cast<int>(sizeof buf));
  char* cursor = buf;
  char* value = nullptr;
  while (char* name = sStrNextItem(&cursor, &value)) {
    const char* v = value ? value : "";
    if (std::strcmp(name, "HFillCol") == 0) {
      style->hatchFillColor = iStrToInt(v, nullptr);
    } else if (std::strcmp(name, "HType") == 0) {
      style->hatchType = iStrToInt(v, nullptr);
    } else if (std::strcmp(name, "HGdpType") == 0) {
      style->hatchPattern = iStrToInt(v, nullptr);
    } else if (std::strcmp(name, "HAng") == 0) {
      style->hatchAngle = static_cast<float>(dStrToDouble(v, nullptr));
    } else if (std::strcmp(name, "HFact") == 0) {
      style->hatchFactor = static_cast<float>(dStrToDouble(v, nullptr));
    }
    if (!cursor) break;
  }
}

void vSfFileParseAppearance(SfDrawStyle* style, const char* text) {
  if (!style || !text) return;
  char buf[kSfStyleTextSize];
  sStrCopy(buf, text, static_cast<int>(sizeof buf));
  bool basic = false;      // a Color, Mat, GDPLN, LType or LSymb item was found
  bool lineType = false;   // an LType item was found
  bool symbol = false;     // an LSymb item was found
  char* cursor = buf;
  char* value = nullptr;
  while (char* name = sStrNextItem(&cursor, &value)) {
    char* v = value ? value : const_cast<char*>("");
    if (std::strcmp(name, "Color") == 0) {
      style->color = iStrToInt(v, nullptr);
      basic = true;
    } else if (std::strcmp(name, "Mat") == 0) {
      style->mat = iStrToInt(v, nullptr);
      basic = true;
    } else if (std::strcmp(name, "GDPLN") == 0) {
      style->gdpln = iStrToInt(v, nullptr);
      basic = true;
    } else if (std::strcmp(name, "LType") == 0) {
      basic = lineType = true;
      if (const char* inner = *v ? sStrInParens(v) : nullptr) vSfFileParseLineStyle(style, inner);
    } else if (std::strcmp(name, "LSymb") == 0) {
      basic = symbol = true;
      if (const char* inner = *v ? sStrInParens(v) : nullptr) vSfFileParseSymbolStyle(style, inner);
    } else if (std::strcmp(name, "Hatch") == 0) {
      if (const char* inner = *v ? sStrInParens(v) : nullptr) vSfFileParseHatchStyle(style, inner);
    }
    if (!cursor) break;
  }
  if (!basic) return;
  if (!lineType) style->lineType = 1;
  if (!symbol) {
    style->edgeSymbol = 0;
    style->symbolParams[0] = 5.0f;
    style->symbolParams[1] = 1.5f;
  }
}

// =============================================================================================
// Old point codes

SfCode iSfConvOldPointCode(int value) {
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  const int a = static_cast<int>(magnitude / 10000);
  const int r = static_cast<int>(magnitude % 10000);
  int bb = r, cc = 0;
  if (r >= 10) {
    bb = r / 100;
    cc = r % 100;
  }
  const SfCode code = iSfCodeMake(a, bb, cc > 99 ? 99 : cc);
  return value < 0 ? -code : code;
}
