// Design-model reader: opening the file and filling the objects from its JSON; on request, why a
// file is no design model, in words.
#include "designmodel/modelload.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#ifdef VNT_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include "platform/codepage.h"
#include "platform/fileio.h"
#include "platform/winerror.h"

namespace KvDesignModel {

// ---------------------------------------------------------------------------------------------
// Closed-drainage walk

const CIClosedDrainageSection* CIClosedDrainage::FirstSection() const {
  return m_Sections.items.empty() ? nullptr : &m_Sections.items.front();
}

const CIClosedDrainageSection* CIClosedDrainage::NextSectionOf(const CIClosedDrainageSection* section) const {
  const auto& items = m_Sections.items;
  if (section == nullptr || items.empty()) return nullptr;
  const CIClosedDrainageSection* first = items.data();
  const CIClosedDrainageSection* last = first + items.size() - 1;
  // std::less gives a total order, so a pointer from elsewhere is compared safely.
  std::less<const CIClosedDrainageSection*> before;
  if (before(section, first) || !before(section, last)) return nullptr;
  return section + 1;
}

CDesignModel::~CDesignModel() = default;

namespace detail {

namespace {

// A value of the wrong type, an array element that must be an object and is not, or a parser error
// met while walking. Caught in ParseModelText; never leaves the reader. The loaders say what they
// wanted and found; the plain parser's walk adds the key path while the exception passes up.
struct BadValue {
  const char* expected = nullptr;  // what the reader wanted there; null when not said
  std::string found;               // what stood there, in words
  std::string path;                // the keys and list indices down to the value ("in_data.surfaces[2]")
};

enum class Kind { Null, Bool, Number, String, Array, Object };

// The UTF-8 byte-order mark, which some editors put before a text.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The keys met so far in one object. A key given twice is refused as broken text: JSON leaves its
// meaning open, and the plain parser would keep only its last value where the walk reads each.
// Most objects have a few keys, compared in place; a large one gets a hash set.
template <class K>
class KeySet {
 public:
  void Add(const K& key) {
    if (count_ < kInPlace) {
      for (size_t i = 0; i < count_; ++i)
        if (inPlace_[i] == key) throw BadValue{};
      inPlace_[count_++] = key;
      return;
    }
    if (more_.empty()) more_.insert(inPlace_, inPlace_ + kInPlace);
    if (!more_.insert(key).second) throw BadValue{};
  }

 private:
  static constexpr size_t kInPlace = 16;
  K inPlace_[kInPlace];
  size_t count_ = 0;
  std::unordered_set<K> more_;  // every key, once there are more than kInPlace
};

// ---------------------------------------------------------------------------------------------
// Parser adapters: the kind of a value, its scalar, and a walk over its fields or elements.

struct PlainJson {
  using Value = const nlohmann::json*;
  static Kind KindOf(Value& v) {
    switch (v->type()) {
      case nlohmann::json::value_t::null: return Kind::Null;
      case nlohmann::json::value_t::boolean: return Kind::Bool;
      case nlohmann::json::value_t::number_integer:
      case nlohmann::json::value_t::number_unsigned:
      case nlohmann::json::value_t::number_float: return Kind::Number;
      case nlohmann::json::value_t::string: return Kind::String;
      case nlohmann::json::value_t::array: return Kind::Array;
      case nlohmann::json::value_t::object: return Kind::Object;
      default: throw BadValue{};
    }
  }
  static double Number(Value& v) { return v->get<double>(); }
  static bool Bool(Value& v) { return v->get<bool>(); }
  static std::string_view String(Value& v) { return v->get_ref<const std::string&>(); }
  // A value no member takes: the document was checked whole when it was parsed.
  static void Skip(Value&) {}
  // A refused value passes up with the key path to it.
  template <class F>
  static void Fields(Value& v, F&& f) {
    for (const auto& [key, item] : v->items()) {
      Value child = &item;
      try {
        f(std::string_view(key), child);
      } catch (BadValue& bad) {
        bad.path.insert(0, "." + key);
        throw;
      }
    }
  }
  // Calls reserve(count), then f for each element.
  template <class R, class F>
  static void Elements(Value& v, R&& reserve, F&& f) {
    reserve(v->size());
    size_t index = 0;
    for (const auto& item : *v) {
      Value child = &item;
      try {
        f(child);
      } catch (BadValue& bad) {
        bad.path.insert(0, "[" + std::to_string(index) + "]");
        throw;
      }
      ++index;
    }
  }
};

#ifdef VNT_HAVE_SIMDJSON
namespace od = simdjson::ondemand;

template <class T>
T Take(simdjson::simdjson_result<T>&& r) {
  T out{};
  if (std::move(r).get(out) != simdjson::SUCCESS) throw BadValue{};
  return out;
}

struct FastJson {
  using Value = od::value;
  // A key as it stands in the text; only a key with escapes is unescaped (into the parser's buffer).
  static std::string_view Key(od::field& field) {
    const char* raw = field.key().raw();
    size_t n = 0;
    while (raw[n] != '"') {
      if (raw[n] == '\\') return Take(field.unescaped_key());
      ++n;
    }
    return std::string_view(raw, n);
  }
  static Kind KindOf(Value& v) {
    switch (Take(v.type())) {
      case od::json_type::null:
        // Every reader stops at a null, so it is checked (and taken) here.
        if (!Take(v.is_null())) throw BadValue{};
        return Kind::Null;
      case od::json_type::boolean: return Kind::Bool;
      case od::json_type::number: return Kind::Number;
      case od::json_type::string: return Kind::String;
      case od::json_type::array: return Kind::Array;
      case od::json_type::object: return Kind::Object;
    }
    throw BadValue{};
  }
  static double Number(Value& v) { return Take(v.get_double()); }
  static bool Bool(Value& v) { return Take(v.get_bool()); }
  static std::string_view String(Value& v) { return Take(v.get_string()); }
  // A value no member takes (an unknown key, the header). The on-demand parser checks only what is
  // read, so the value is read through to the end: broken JSON anywhere in the file is broken, as
  // with the plain parser. Nesting deeper than the parser's own limit is refused.
  static void Skip(Value& v, size_t depth = 0) {
    if (depth > simdjson::DEFAULT_MAX_DEPTH) throw BadValue{};
    switch (KindOf(v)) {
      case Kind::Null: return;
      case Kind::Bool: Bool(v); return;
      // Read as the member loaders read numbers: an integer beyond 64 bits is a number to them (and
      // to the plain parser), where the fast parser's own number reading refuses it.
      case Kind::Number: Number(v); return;
      case Kind::String: String(v); return;
      case Kind::Array:
        for (auto entry : Take(v.get_array())) {
          Value child = Take(std::move(entry));
          Skip(child, depth + 1);
        }
        return;
      case Kind::Object: {
        KeySet<std::string_view> keys;
        for (auto entry : Take(v.get_object())) {
          od::field field = Take(std::move(entry));
          keys.Add(Key(field));
          Value child = field.value();
          Skip(child, depth + 1);
        }
        return;
      }
    }
  }
  template <class F>
  static void Fields(Value& v, F&& f) {
    od::object object = Take(v.get_object());
    KeySet<std::string_view> keys;
    for (auto entry : object) {
      od::field field = Take(std::move(entry));
      std::string_view key = Key(field);
      keys.Add(key);
      Value child = field.value();
      f(key, child);
    }
  }
  template <class R, class F>
  static void Elements(Value& v, R&& reserve, F&& f) {
    od::array array = Take(v.get_array());
    // Counting is a quick pass over the parsed structure; it spares the list its regrowth.
    reserve(Take(array.count_elements()));
    for (auto entry : array) {
      Value child = Take(std::move(entry));
      f(child);
    }
  }
};
#endif

// ---------------------------------------------------------------------------------------------
// Loaders by member type. Null reads as absent; list elements must not be null.

template <class A> void Load(typename A::Value& v, double& out);
template <class A> void Load(typename A::Value& v, int& out);
template <class A> void Load(typename A::Value& v, unsigned int& out);
template <class A> void Load(typename A::Value& v, bool& out);
template <class A> void Load(typename A::Value& v, std::u16string& out);
template <class A> void Load(typename A::Value& v, CSurfaceNumber& out);
template <class A, class T> void Load(typename A::Value& v, std::unique_ptr<T>& out);
template <class A, class T> void Load(typename A::Value& v, Sub<T>& out);
template <class A, class T> void Load(typename A::Value& v, Table<T>& out);
template <class A, class T> void Load(typename A::Value& v, std::vector<T>& out);

}  // namespace

// Fills one member of an object from one key; a key of no member is skipped.
struct Access {
#define KVDM_DISPATCH(prefix, T, name, key) \
  if (k == key) return Load<A>(v, o.m_##name);
#define KVDM_KEYS(cls)                                                          \
  template <class A>                                                            \
  static void Key(std::string_view k, typename A::Value& v, cls& o) {           \
    KVDM_FIELDS_##cls(KVDM_DISPATCH)                                            \
    A::Skip(v);                                                                 \
  }
  KVDM_KEYS(CIModelSettings)
  KVDM_KEYS(CIRailwayParameters)
  KVDM_KEYS(CIHorizontalLineElement)
  KVDM_KEYS(CIVerticalLineAnglePoint)
  KVDM_KEYS(CIAlignment)
  KVDM_KEYS(CIElevationDifference)
  KVDM_KEYS(CISurfaceSection)
  KVDM_KEYS(CISurface)
  KVDM_KEYS(CISurfaceBoundary)
  KVDM_KEYS(CISurfaceEdgeAlignment)
  KVDM_KEYS(CIEmbankmentDitch)
  KVDM_KEYS(CIRockShelf)
  KVDM_KEYS(CIDitchDepth)
  KVDM_KEYS(CIClosedDrainagePoint)
  KVDM_KEYS(CIClosedDrainageSection)
  KVDM_KEYS(CIClosedDrainage)
  KVDM_KEYS(CIConnectedWSModels)
  KVDM_KEYS(CIPavementSection)
  KVDM_KEYS(CIPavementTemplateIsUnderMedian)
  KVDM_KEYS(CIPavementTemplateInnerSlope)
  KVDM_KEYS(CIPavementTemplateSurfaceLayer)
  KVDM_KEYS(CIPavementTemplateSurface)
  KVDM_KEYS(CIPavementTemplateGradualLayerSurface)
  KVDM_KEYS(CIPavementTemplateExistingRoadEdge)
  KVDM_KEYS(CIPavementTemplateRehabDetails)
  KVDM_KEYS(CIPavementTemplate)
  KVDM_KEYS(CISubGrade)
  KVDM_KEYS(CIDetailedPavementSurfaceSection)
  KVDM_KEYS(CIDetailedPavementSurface)
  KVDM_KEYS(CIDetailedPavementLayer)
  KVDM_KEYS(CITopSoilRemoval)
  KVDM_KEYS(CISoftSpotRemoval)
  KVDM_KEYS(CInData)
  KVDM_KEYS(CRPoint)
  KVDM_KEYS(CRLayerElevations)
  KVDM_KEYS(CRObject)
  KVDM_KEYS(CRTerrainSection)
  KVDM_KEYS(CRSurfacePoint)
  KVDM_KEYS(CRLayerPoint)
  KVDM_KEYS(CRPavementLayer)
  KVDM_KEYS(CRSplitSodding)
  KVDM_KEYS(CRClosedDrainage)
  KVDM_KEYS(CRModelSection)
  KVDM_KEYS(CRResultSection)
  KVDM_KEYS(CResultData)
#undef KVDM_KEYS
#undef KVDM_DISPATCH

  // The top level: the two parts of the model; "format" and "format_version" are checked first.
  template <class A>
  static void Key(std::string_view k, typename A::Value& v, CDesignModel& o) {
    if (k == "in_data") return Load<A>(v, o.m_in);
    if (k == "result_data") return Load<A>(v, o.m_result);
    A::Skip(v);
  }

  static CDesignModel* NewModel() { return new CDesignModel(); }
};

namespace {

// A kind of value in words.
const char* KindPhrase(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  return "a value";
}

template <class A>
Kind KindOrNull(typename A::Value& v, Kind wanted) {
  Kind kind = A::KindOf(v);
  if (kind != Kind::Null && kind != wanted) throw BadValue{KindPhrase(wanted), KindPhrase(kind), {}};
  return kind;
}

// A number as the text would give it, in its shortest form.
std::string NumberText(double d) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

constexpr const char* kIntRange = "a whole number from -2147483648 to 2147483647";
constexpr const char* kUnsignedRange = "a whole number from 0 to 4294967295";

template <class A>
void Load(typename A::Value& v, double& out) {
  if (KindOrNull<A>(v, Kind::Number) == Kind::Number) out = A::Number(v);
}

// A whole number within [lo, hi] (range says which in words); 3.0 counts as 3, 3.5 is of the wrong type.
template <class A>
double WholeNumber(typename A::Value& v, double lo, double hi, const char* range) {
  double d = A::Number(v);
  if (!(d >= lo && d <= hi) || std::floor(d) != d) throw BadValue{range, NumberText(d), {}};
  return d;
}

template <class A>
void Load(typename A::Value& v, int& out) {
  if (KindOrNull<A>(v, Kind::Number) == Kind::Number)
    out = static_cast<int>(WholeNumber<A>(v, INT_MIN, INT_MAX, kIntRange));
}

template <class A>
void Load(typename A::Value& v, unsigned int& out) {
  if (KindOrNull<A>(v, Kind::Number) == Kind::Number)
    out = static_cast<unsigned int>(WholeNumber<A>(v, 0, UINT_MAX, kUnsignedRange));
}

template <class A>
void Load(typename A::Value& v, bool& out) {
  if (KindOrNull<A>(v, Kind::Bool) == Kind::Bool) out = A::Bool(v);
}

template <class A>
void Load(typename A::Value& v, std::u16string& out) {
  if (KindOrNull<A>(v, Kind::String) == Kind::String) out = plat::Utf8ToUtf16(A::String(v));
}

// A plain number, or {"decimal": d, "serial_number": n}.
template <class A>
void Load(typename A::Value& v, CSurfaceNumber& out) {
  Kind kind = A::KindOf(v);
  if (kind == Kind::Null) return;
  if (kind == Kind::Number) {
    out = CSurfaceNumber(A::Number(v));
    return;
  }
  if (kind != Kind::Object) throw BadValue{"a number or an object with \"decimal\"", KindPhrase(kind), {}};
  double decimal = 0.0;
  unsigned int serial = 0;
  bool hasSerial = false;
  A::Fields(v, [&](std::string_view k, typename A::Value& fv) {
    if (k == "decimal") {
      Load<A>(fv, decimal);
    } else if (k == "serial_number") {
      hasSerial = KindOrNull<A>(fv, Kind::Number) == Kind::Number;
      if (hasSerial) serial = static_cast<unsigned int>(WholeNumber<A>(fv, 0, UINT_MAX, kUnsignedRange));
    } else {
      A::Skip(fv);
    }
  });
  out = hasSerial ? CSurfaceNumber(decimal, serial) : CSurfaceNumber(decimal);
}

template <class A, class T>
void LoadObject(typename A::Value& v, T& out) {
  if (Kind kind = A::KindOf(v); kind != Kind::Object) throw BadValue{"an object", KindPhrase(kind), {}};
  A::Fields(v, [&](std::string_view k, typename A::Value& fv) { Access::Key<A>(k, fv, out); });
}

template <class A, class T>
void Load(typename A::Value& v, std::unique_ptr<T>& out) {
  out.reset();
  if (A::KindOf(v) == Kind::Null) return;
  auto object = std::make_unique<T>();
  LoadObject<A>(v, *object);
  out = std::move(object);
}

template <class A, class T>
void Load(typename A::Value& v, Sub<T>& out) {
  out.reset();
  if (A::KindOf(v) == Kind::Null) return;
  LoadObject<A>(v, out.emplace());
}

template <class A, class T>
void Load(typename A::Value& v, Table<T>& out) {
  out.items.clear();
  if (KindOrNull<A>(v, Kind::Array) == Kind::Null) return;
  A::Elements(
      v, [&](size_t n) { out.items.reserve(n); },
      [&](typename A::Value& ev) { LoadObject<A>(ev, out.items.emplace_back()); });
}

// A list of numbers or texts.
template <class A, class T>
void Load(typename A::Value& v, std::vector<T>& out) {
  out.clear();
  if (KindOrNull<A>(v, Kind::Array) == Kind::Null) return;
  A::Elements(v, [&](size_t n) { out.reserve(n); }, [&](typename A::Value& ev) {
    if (A::KindOf(ev) == Kind::Null) throw BadValue{"a value (a list holds no null)", "null", {}};
    Load<A>(ev, out.emplace_back());
  });
}

constexpr std::string_view kFormatName = "kvdesignmodel";
constexpr double kFormatVersion = 1;

// -4 when the document is not a design model of a format this reader knows, -3 when the version
// is not a number, else 0.
int CheckHeader(bool formatIsOurs, Kind versionKind, double version) {
  if (!formatIsOurs) return -4;
  if (versionKind == Kind::Null) return 0;
  if (versionKind != Kind::Number) return -3;
  return version > kFormatVersion ? -4 : 0;
}

// ---------------------------------------------------------------------------------------------
// Reasons in words, for a text that is no design model. They are worked out only after a failure.

// Text from the file as it may stand in a reason: control bytes and bytes that are no UTF-8 as
// \xNN, long texts cut.
std::string Printable(std::string_view text, size_t max = 80) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < max) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= text.size() && (len == 1 || c >= 0xC2);
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (ok && len == 1 && (c < 0x20 || c == 0x7F)) ok = false;
    if (!ok) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
      ++i;
      continue;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  if (i < text.size()) out += "...";
  return out;
}

// "line L, column C" of the byte at pos (0-based; the text's length for its end).
std::string LineColumn(std::string_view text, size_t pos) {
  pos = std::min(pos, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < pos; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(pos - lineStart + 1);
}

// A key path as the walk builds it (".in_data.surfaces[2]"), for a reason.
std::string PathText(const std::string& path) {
  if (path.empty()) return "the top level";
  return Printable(path[0] == '.' ? std::string_view(path).substr(1) : std::string_view(path), 200);
}

// Where the text stops being JSON and what the parser expected there. valuePath is the key path of
// the value the parser stood on when it stopped: a number beyond the range of a double is named by
// it, as a value of the wrong type is.
std::string SyntaxReason(std::string_view json, const std::string& valuePath) {
  if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return "the file is empty";
  try {
    const nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end());
    (void)parsed;
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: <what went wrong>"
    const std::string what = e.what();
    const size_t at = what.find("parse error");
    const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    const std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
    // e.byte counts from 1 and is the length plus 1 at the end of the text.
    const size_t pos = e.byte > 0 ? e.byte - 1 : 0;
    const std::string where = LineColumn(json, pos);
    if (pos >= json.size()) return "the text ends too early (cut off?) at " + where + ": " + Printable(detail, 200);
    return "not valid JSON at " + where + ": " + Printable(detail, 200);
  } catch (const nlohmann::json::out_of_range& e) {
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
    const std::string what = e.what();
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    if (e.id == 406 && open != std::string::npos && close > open) {
      const double max = std::numeric_limits<double>::max();
      return "at " + PathText(valuePath) + ": expected a number from " + NumberText(-max) + " to " + NumberText(max) +
             ", found " + Printable(std::string_view(what).substr(open + 1, close - open - 1));
    }
    return "not valid JSON: " + Printable(what, 200);
  } catch (const std::exception& e) {
    return "not valid JSON: " + Printable(e.what(), 200);
  }
  return {};
}

// Why the header does not make the document a design model this reader knows.
std::string HeaderReason(const nlohmann::json& doc) {
  auto format = doc.find("format");
  if (format == doc.end()) return "it has no \"format\" key; a design model has \"format\": \"kvdesignmodel\"";
  if (!format->is_string()) {
    PlainJson::Value fv = &*format;
    return std::string("its \"format\" is ") + KindPhrase(PlainJson::KindOf(fv)) + ", not the text \"kvdesignmodel\"";
  }
  const std::string& name = format->get_ref<const std::string&>();
  if (name != kFormatName) return "its \"format\" is \"" + Printable(name) + "\", not \"kvdesignmodel\": it is no design model";
  auto versionIt = doc.find("format_version");
  if (versionIt == doc.end()) return {};
  PlainJson::Value vv = &*versionIt;
  const Kind kind = PlainJson::KindOf(vv);
  if (kind != Kind::Number) return std::string("its \"format_version\" is ") + KindPhrase(kind) + ", expected a number";
  return "its \"format_version\" is " + NumberText(PlainJson::Number(vv)) + ", newer than " +
         NumberText(kFormatVersion) + ", the newest this reader knows";
}

// The key path down to the value the parser stands on, built from its events.
class EventPath {
 public:
  void Event(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start: frames_.push_back({false, 0, {}}); break;
      case E::array_start: frames_.push_back({true, 0, {}}); break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) frames_.pop_back();
        Counted();
        break;
      case E::key:
        if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.get_ref<const std::string&>();
        break;
      case E::value: Counted(); break;
    }
  }
  // The path to the innermost open container.
  std::string ContainerPath() const { return PathOf(frames_.empty() ? 0 : frames_.size() - 1); }
  // The path to the value the parser reads in the innermost open container: the element of a list
  // after those counted, or the value of the last key of an object.
  std::string ValuePath() const { return PathOf(frames_.size()); }

 private:
  struct Frame {
    bool array;       // a list, else an object
    size_t index;     // a list: the element being read
    std::string key;  // an object: the key being read
  };
  // The path down through the first n open containers.
  std::string PathOf(size_t n) const {
    std::string out;
    for (size_t i = 0; i < n; ++i)
      out += frames_[i].array ? "[" + std::to_string(frames_[i].index) + "]" : "." + frames_[i].key;
    return out;
  }
  // A value of a list is done: the next one follows.
  void Counted() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  std::vector<Frame> frames_;  // the containers open at the parser's place, outermost first
};

// reason, when given, receives why the text is no design model (on error; nothing on success).
CDesignModel* ParsePlain(std::string_view json, int& error, std::string* reason = nullptr) {
  // nlohmann-json stops at a NUL byte as at the end of the text, which would pass over anything
  // behind it; JSON has no place for a raw NUL, so the text is broken.
  if (size_t nul = json.find('\0'); nul != std::string_view::npos) {
    error = -3;
    if (reason) *reason = "a NUL byte at " + LineColumn(json, nul) + "; JSON text holds none";
    return nullptr;
  }
  // The keys of each object being parsed, innermost last, to find a key given twice.
  std::vector<KeySet<std::string>> open;
  bool twice = false;
  std::unique_ptr<EventPath> path(reason ? new EventPath : nullptr);
  auto keys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (path) path->Event(event, parsed);
    if (event == Event::object_start) {
      open.emplace_back();
    } else if (event == Event::object_end) {
      open.pop_back();
    } else if (event == Event::key && !open.empty()) {
      try {
        open.back().Add(parsed.get_ref<const std::string&>());
      } catch (const BadValue&) {
        if (reason && !twice)
          *reason = "the key \"" + Printable(parsed.get_ref<const std::string&>()) +
                    "\" stands twice in one object, at " + PathText(path->ContainerPath());
        twice = true;
      }
    }
    return true;
  };
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), keys, false);
  if (twice || doc.is_discarded() || !doc.is_object()) {
    error = -3;
    if (reason && doc.is_discarded()) {
      *reason = SyntaxReason(json, path->ValuePath());
    } else if (reason && !twice) {
      PlainJson::Value top = &doc;
      *reason = std::string("the text is ") + KindPhrase(PlainJson::KindOf(top)) +
                ", not an object: a design model is one JSON object";
    }
    return nullptr;
  }
  auto format = doc.find("format");
  bool ours = format != doc.end() && format->is_string() && format->get_ref<const std::string&>() == kFormatName;
  Kind versionKind = Kind::Null;
  double version = 0;
  auto versionIt = doc.find("format_version");
  if (versionIt != doc.end()) {
    PlainJson::Value vv = &*versionIt;
    versionKind = PlainJson::KindOf(vv);
    if (versionKind == Kind::Number) version = PlainJson::Number(vv);
  }
  error = CheckHeader(ours, versionKind, version);
  if (error != 0) {
    if (reason) *reason = HeaderReason(doc);
    return nullptr;
  }
  std::unique_ptr<CDesignModel> model(Access::NewModel());
  PlainJson::Value root = &doc;
  try {
    LoadObject<PlainJson>(root, *model);
  } catch (BadValue& bad) {
    if (reason) {
      *reason = "at " + PathText(bad.path) + ": ";
      *reason += bad.expected ? "expected " + std::string(bad.expected) + ", found " + Printable(bad.found)
                              : "a value the reader cannot take";
    }
    throw;
  }
  return model.release();
}

#ifdef VNT_HAVE_SIMDJSON
static_assert(simdjson::DEFAULT_MAX_DEPTH == kFastParserMaxDepth);

// json must hold simdjson's padding behind its end.
CDesignModel* ParseFast(const char* json, size_t length, int& error) {
  // A UTF-8 byte-order mark before the text is read past, as the plain parser reads past it.
  if (length >= 3 && std::string_view(json, 3) == kUtf8Mark) {
    json += 3;
    length -= 3;
  }
  od::parser parser;
  od::document doc;
  error = -3;
  if (parser.iterate(json, length, length + simdjson::SIMDJSON_PADDING).get(doc) != simdjson::SUCCESS)
    return nullptr;
  od::object top;
  if (doc.get_object().get(top) != simdjson::SUCCESS) return nullptr;
  // The header may stand anywhere among the top-level keys: look it up first, then walk again.
  bool ours = false;
  Kind versionKind = Kind::Null;
  double version = 0;
  od::value v;
  auto found = top.find_field_unordered("format").get(v);
  if (found == simdjson::SUCCESS) {
    std::string_view name;
    ours = v.get_string().get(name) == simdjson::SUCCESS && name == kFormatName;
  } else if (found != simdjson::NO_SUCH_FIELD) {
    return nullptr;
  }
  found = top.find_field_unordered("format_version").get(v);
  if (found == simdjson::SUCCESS) {
    versionKind = FastJson::KindOf(v);
    if (versionKind == Kind::Number) version = FastJson::Number(v);
  } else if (found != simdjson::NO_SUCH_FIELD) {
    return nullptr;
  }
  // A document of another format or version is still read through, so that broken JSON reads as
  // broken (-3) before it reads as foreign (-4), as with the plain parser.
  const int header = CheckHeader(ours, versionKind, version);
  error = -3;
  doc.rewind();
  if (doc.get_object().get(top) != simdjson::SUCCESS) return nullptr;
  std::unique_ptr<CDesignModel> model(Access::NewModel());
  KeySet<std::string_view> keys;
  for (auto entry : top) {
    od::field field = Take(std::move(entry));
    std::string_view key = FastJson::Key(field);
    keys.Add(key);
    od::value child = field.value();
    if (header == 0)
      Access::Key<FastJson>(key, child, *model);
    else
      FastJson::Skip(child);
  }
  // Anything after the top-level object makes the document broken.
  const char* rest = nullptr;
  if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) return nullptr;
  error = header;
  return header == 0 ? model.release() : nullptr;
}
#endif

// Guards a parse: a bad value, a parser fault or a lack of memory reads as unreadable content.
template <class F>
CDesignModel* Guarded(int& error, F&& parse) {
  try {
    return parse();
  } catch (const BadValue&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::exception&) {  // parser errors of either library
  }
  error = -3;
  return nullptr;
}

}  // namespace

bool HasFastParser() {
#ifdef VNT_HAVE_SIMDJSON
  return true;
#else
  return false;
#endif
}

CDesignModel* ParseModelText(std::string_view json, int& error, JsonParser parser) {
  error = 0;
#ifdef VNT_HAVE_SIMDJSON
  if (parser == JsonParser::Fast) {
    return Guarded(error, [&]() -> CDesignModel* {
      simdjson::padded_string padded(json.data(), json.size());
      if (padded.data() == nullptr) throw std::bad_alloc();
      return ParseFast(padded.data(), json.size(), error);
    });
  }
#else
  (void)parser;
#endif
  return Guarded(error, [&] { return ParsePlain(json, error); });
}

size_t NestingDepth(std::string_view json) {
  size_t depth = 0, deepest = 0;
  bool inText = false, escaped = false;
  for (const char c : json) {
    if (inText) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string TextFailureReason(std::string_view json, int& error) {
  std::string reason;
  error = 0;
  std::unique_ptr<CDesignModel> model(Guarded(error, [&] { return ParsePlain(json, error, &reason); }));
  if (error == 0) return {};
  if (reason.empty()) reason = error == -4 ? "it is no design model of a format this reader knows"
                                           : "it is not valid JSON or holds a value of the wrong type";
  return reason;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Files

namespace {

bool EndsWithJson(const std::string& path) {
  static const char kExt[] = ".json";
  const size_t n = sizeof(kExt) - 1;
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = path[path.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExt[i]) return false;
  }
  return true;
}

// The open error of an errno: access refused -9, anything else -2.
int OpenError(int err) { return (err == EACCES || err == EPERM) ? -9 : -2; }

// The text of a model file, with zeroed room behind its end for the fast parser's padding. Held
// in its own anonymous mapping so that a large file lands in few (huge) pages.
class FileText {
 public:
  static constexpr size_t kPadding = 64;
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() {
    if (data_ != nullptr) ::munmap(data_, capacity_);
  }
  char* Allocate(size_t size) {
    capacity_ = size + kPadding;
    void* p = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    if (capacity_ >= (2u << 20)) ::madvise(data_, capacity_, MADV_HUGEPAGE);  // a hint; may be refused
    return data_;
  }
  void SetLength(size_t length) { length_ = length; }
  const char* data() const { return data_; }
  size_t length() const { return length_; }

 private:
  char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t length_ = 0;
};

// Reads a whole regular file; 0 or an open error. reason, when given, receives why it failed.
int ReadWholeFile(const std::string& path, FileText& text, std::string* reason = nullptr) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    if (reason) *reason = path.empty() ? "no file was named" : "its name holds a NUL byte";
    return -2;
  }
  // Without blocking, so that a pipe in the model's place is refused below instead of waiting for
  // a writer; reads of a regular file are not affected.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all ("No such device or address"): it is named for what it is,
    // as a pipe or a device is below.
    struct stat st {};
    if (reason && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
      *reason = std::string("it is ") + plat::FileKindText(st.st_mode) + ", not a regular file";
    else if (reason)
      *reason = plat::ErrnoText(err);
    return OpenError(err);
  }
  struct stat st {};
  int result = 0;
  const bool looked = ::fstat(fd, &st) == 0;
  if (!looked || !S_ISREG(st.st_mode)) {
    if (reason)
      *reason = !looked                ? std::string("it is not a regular file")
                : S_ISDIR(st.st_mode) ? std::string("it is a folder")
                                      : std::string("it is ") + plat::FileKindText(st.st_mode) + ", not a regular file";
    result = -2;
  } else {
    size_t size = static_cast<size_t>(st.st_size);
    char* buffer = text.Allocate(size);
    size_t done = 0;
    while (done < size) {
      ssize_t got = ::read(fd, buffer + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int err = errno;
        if (reason) *reason = plat::ErrnoText(err);
        result = OpenError(err);
        break;
      }
      if (got == 0) break;  // the file shrank while being read: take what is there
      done += static_cast<size_t>(got);
    }
    text.SetLength(done);
  }
  ::close(fd);
  return result;
}

// The model of a file's text, by the parser the build prefers. text holds the fast parser's padding.
CDesignModel* ParseFileText(const char* text, size_t length, int& error) {
#ifdef VNT_HAVE_SIMDJSON
  static_assert(FileText::kPadding >= simdjson::SIMDJSON_PADDING);
  return detail::Guarded(error, [&] { return detail::ParseFast(text, length, error); });
#else
  return detail::ParseModelText(std::string_view(text, length), error, detail::JsonParser::Plain);
#endif
}

}  // namespace

std::string CDesignModel::ModelFilePath(const std::string& path) {
  if (EndsWithJson(path)) return path;
  size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t dot = path.rfind('.');
  std::string out = path.substr(0, (dot != std::string::npos && dot >= nameStart) ? dot : path.size());
  return out + ".kvdm.json";
}

CDesignModel* CDesignModel::Open(const std::string& path, int& error) {
  const std::string file = ModelFilePath(path);
  try {
    FileText text;
    error = ReadWholeFile(file, text);
    if (error != 0) return nullptr;
    return ParseFileText(text.data(), text.length(), error);
  } catch (const std::bad_alloc&) {
    error = -3;
    return nullptr;
  }
}

CDesignModel* CDesignModel::Open(const std::string& path, int& error, std::string& reason) {
  reason.clear();
  const std::string file = ModelFilePath(path);
  try {
    FileText text;
    error = ReadWholeFile(file, text, &reason);
    if (error != 0) return nullptr;
    CDesignModel* model = ParseFileText(text.data(), text.length(), error);
    if (error != 0) {
      const std::string_view json(text.data(), text.length());
      // The parsers agree on every text but one nested deeper than the fast one takes (about 1024
      // levels below the key that holds the deep value). A text nested far deeper is named by its
      // depth, found in one pass: the plain parser would build the whole deep tree first, which for
      // a million levels takes long and much memory. Nearer the limit the plain parser tells.
      const size_t depth = detail::HasFastParser() ? detail::NestingDepth(json) : 0;
      const std::string tooDeep = "its text is nested " + std::to_string(depth) + " levels deep, more than the reader takes";
      if (depth > 2 * detail::kFastParserMaxDepth) {
        reason = tooDeep;
      } else {
        int plainError = 0;
        reason = detail::TextFailureReason(json, plainError);
        if (plainError == 0) reason = depth > detail::kFastParserMaxDepth ? tooDeep : "the reader cannot take its text";
      }
    }
    return model;
  } catch (const std::bad_alloc&) {
    error = -3;
    reason = "there is not enough memory to read it";
    return nullptr;
  }
}

CDesignModel* CDesignModel::Open(std::u16string path, int& error) {
  bool lossy = false;
  std::string narrow = plat::Utf16ToAnsi(path, &lossy);
  if (lossy) narrow = plat::Utf16ToUtf8(path);
  return Open(narrow, error);
}

}  // namespace KvDesignModel
