// The older "[HEAD]" layout of the ASCII exchange document: head, layer scan and record readers.
#include "roadfile/asciiold.h"

#include <algorithm>
#include <cstring>

#include "foundation/str.h"

namespace {

constexpr int kOldLineSize = 256;    // head, scan and point lines are cut at 255 characters
constexpr size_t kOldValueMax = 29;  // characters kept of a field value
constexpr size_t kLabelMax = 511;
constexpr int kOldKinds = 4;         // lines, points, texts, polygons

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isKeyStart(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }
bool isAttributeLine(const char* l) { return isLetter(l[0]) || l[0] == '_'; }
bool isNumberLine(const char* l) { return l[0] == '-' || isDigit(l[0]); }

int kindOfLetter(char c) {
  switch (c) {
    case 'L': return kAfKindLines;
    case 'P': return kAfKindPoints;
    case 'T': return kAfKindTexts;
    case 'Y': return kAfKindPolygons;
    default: return -1;
  }
}

bool isOldObjectKind(int kind) { return kind >= 0 && kind < kOldKinds; }

// The value after a word that is followed by a blank or ends the line; null for another word.
const char* wordValue(const char* line, const char* word) {
  const size_t n = std::strlen(word);
  if (std::strncmp(line, word, n) != 0) return nullptr;
  if (line[n] == 0) return line + n;
  return line[n] == ' ' ? line + n + 1 : nullptr;
}

// Whether the first word of an attribute line is a keyword of the kind rather than a field name.
bool isKeyword(int kind, const std::string& word) {
  switch (kind) {
    case kAfKindLines:
    case kAfKindPolygons:
      return word == "poly";
    case kAfKindPoints:
      return word == "ANG";
    case kAfKindTexts:
      return word == "rot" || word == "align" || word == "lbl";
    default:
      return true;
  }
}

// ---- head and layer scan --------------------------------------------------------------------------

void readHeadLine(AfDoc* d, char* line) {
  if (!isKeyStart(line[0])) return;
  char* blank = std::strchr(line, ' ');
  std::string value;
  if (blank) {
    *blank = 0;
    value = blank + 1;
  }
  if (!value.empty() && value[0] == '"') {
    value.erase(0, 1);
    const size_t q = value.find('"');
    if (q != std::string::npos) value.resize(q);
  }
  const std::string key = line;
  if (key == "EXTENT") {
    double v[4];
    if (afReadNumbers(value.c_str(), v, 4, nullptr) == 4) {
      pGeoBox2dInitValues(&d->extent, v[0], v[1], v[2], v[3]);
    } else {
      vGeoBox2dSetEmpty(&d->extent);
    }
  } else if (key == "VERSION") {
    d->version = 1;
  } else if (key == "FILETYPE") {
    d->type = value.substr(0, kAfTypeMax);
  } else {
    d->keys.push_back({key, value, !value.empty()});
  }
}

// The sections of the layer being scanned and the state of its current record.
struct LayerScan {
  bool open = false;
  std::string name;
  int bodyStart = 0;
  AfSect* sects[kOldKinds] = {};  // by kind
  bool hasLines = false;          // an "L" record was seen
  bool hasOthers = false;         // a "P", "T" or "Y" record was seen
  int kind = -1;                  // kind of the current record, -1 outside a known record
  bool inAttributes = false;      // between the record's ":" line and its "/" line
};

AfSect* addSection(AfDoc* d, const LayerScan& l, int kind) {
  AfSect* s = pAfSectAdd(d, l.name.c_str(), kind);
  s->bodyStart = s->pos = l.bodyStart;
  return s;
}

void finishLayer(AfDoc* d, LayerScan* l) {
  if (!l->open || l->hasLines) return;
  AfSect* s = l->sects[kAfKindLines];
  if (l->hasOthers) {
    d->sects.erase(std::find(d->sects.begin(), d->sects.end(), s));
    delete s;
  } else {
    s->kind = kAfKindText;
  }
}

void startLayer(AfDoc* d, LayerScan* l, const char* line, int bodyStart) {
  *l = LayerScan{};
  l->open = true;
  const char* close = std::strchr(line + 1, ']');
  l->name = close ? std::string(line + 1, static_cast<size_t>(close - line - 1)) : std::string(line + 1);
  l->bodyStart = bodyStart;
  l->sects[kAfKindLines] = addSection(d, *l, kAfKindLines);
}

void scanLine(AfDoc* d, LayerScan* l, const char* line) {
  if (line[0] == ':') {
    l->kind = kindOfLetter(line[1]);
    l->inAttributes = true;
    if (l->kind == kAfKindLines) {
      l->hasLines = true;
    } else if (l->kind > 0) {
      l->hasOthers = true;
      if (!l->sects[l->kind]) l->sects[l->kind] = addSection(d, *l, l->kind);
    }
    return;
  }
  if (l->kind < 0) return;
  AfSect* s = l->sects[l->kind];
  if (line[0] == '/') {
    l->inAttributes = false;
  } else if (isNumberLine(line)) {
    double v[2];
    if (afReadNumbers(line, v, 2, nullptr) == 2) {
      const GeoPoint2d p{v[0], v[1]};
      vGeoBox2dAddPoint(&s->extent, &p);
    }
  } else if (l->inAttributes && isAttributeLine(line)) {
    const char* blank = std::strchr(line, ' ');
    const std::string word = blank ? std::string(line, static_cast<size_t>(blank - line)) : std::string(line);
    if (isKeyword(l->kind, word)) return;
    for (const AfColumn& c : s->columns) {
      if (c.name == word) return;
    }
    s->columns.push_back({word, std::string()});
  }
}

// ---- records --------------------------------------------------------------------------------------

void resetRecord(AfDoc* d, AfSect* s) {
  AfRecord& r = d->rec;
  r = AfRecord{};
  r.kind = -1;
  r.sect = s;
  d->values.clear();
  for (AfColumn& c : s->columns) c.value.clear();
}

// Stores a field line's value in its column: the name up to the first blank, the value after it
// without an opening double quote, cut to 29 characters; empty values and unknown names are dropped.
void storeField(AfSect* s, const char* line) {
  const char* blank = std::strchr(line, ' ');
  if (!blank) return;
  const char* v = blank + 1;
  if (*v == '"') ++v;
  const size_t n = strnlen(v, kOldValueMax);
  if (n == 0) return;
  const size_t nameLen = static_cast<size_t>(blank - line);
  for (AfColumn& c : s->columns) {
    if (c.name.size() == nameLen && std::strncmp(c.name.data(), line, nameLen) == 0) {
      c.value.assign(v, n);
      return;
    }
  }
}

// Reads the attribute lines of the record whose ":" line was just read, up to a line that begins
// with "/" (read, its 3D flag taken), ":" or "[" (handed back). withKeywords applies the keywords to
// the current record; otherwise only the fields are stored. Returns the first character of the line
// that ended them, 0 at the end of the input.
char readAttributes(AfDoc* d, AfSect* s, bool withKeywords) {
  AfRecord& r = d->rec;
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) return 0;
    if (l[0] == ':' || l[0] == '[') {
      afHoldLine(d, s);
      return l[0];
    }
    if (l[0] == '/') {
      if (withKeywords) r.is3d = std::strncmp(l, "/XYZ", 4) == 0;
      return '/';
    }
    if (!isAttributeLine(l)) continue;
    const char* v;
    if (wordValue(l, "poly")) {
      if (withKeywords) r.closed = true;
    } else if ((v = wordValue(l, "rot"))) {
      if (withKeywords) r.rotation = dStrToDouble(v, nullptr);
    } else if ((v = wordValue(l, "align"))) {
      if (withKeywords) r.align = iStrToInt(v, nullptr);
    } else if ((v = wordValue(l, "lbl"))) {
      if (withKeywords) r.label.assign(v, strnlen(v, kLabelMax));
    } else {
      storeField(s, l);
    }
  }
}

bool takeBody(AfDoc* d, AfSect* s, int kind) {
  if (!d || !s || d->rec.kind != kind || d->rec.sect != s || !d->rec.bodyPending) return false;
  d->rec.bodyPending = false;
  return true;
}

// The point of a point or text record: the first line that begins with "-" or a digit and holds at
// least two numbers (z is 0 when absent); false at the next record, section or the end.
bool readPointLine(AfDoc* d, AfSect* s, GeoPoint3d* p) {
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) return false;
    if (l[0] == ':' || l[0] == '[') {
      afHoldLine(d, s);
      return false;
    }
    if (!isNumberLine(l)) continue;
    char buf[kOldLineSize];
    sStrCopy(buf, l, kOldLineSize);
    double v[3] = {0, 0, 0};
    const int n = afReadNumbers(buf, v, 3, nullptr);
    if (n < 2) continue;
    *p = GeoPoint3d{v[0], v[1], n > 2 ? v[2] : 0.0};
    return true;
  }
}

}  // namespace

bool afOldReadHead(AfDoc* d) {
  AfReader* r = d->in;
  char line[kOldLineSize];
  bool inHead = true;
  LayerScan layer;
  for (;;) {
    const int at = iAfReaderLineNo(r);
    if (!boAfReadLine(r, line, kOldLineSize)) break;
    if (line[0] == '[') {
      if (inHead && std::strncmp(line, "[LAYER_ATTRIBUTES]", 18) == 0) continue;
      inHead = false;
      finishLayer(d, &layer);
      startLayer(d, &layer, line, at + 1);
    } else if (inHead) {
      readHeadLine(d, line);
    } else {
      scanLine(d, &layer, line);
    }
  }
  finishLayer(d, &layer);
  d->docPos = -1;  // the reader stands at the end: the next read rewinds
  return !d->sects.empty();
}

long afOldReadNext(AfDoc* d, AfSect* s, long* id) {
  if (id) *id = 0;
  if (!d || !s || !d->in) return -1;
  d->rec.kind = -1;
  d->rec.bodyPending = false;
  if (!isOldObjectKind(s->kind) || !afLocateBody(d, s)) return -1;
  const char letter = afKindLetter(s->kind)[0];
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) return -1;
    if (l[0] == '[') {
      afHoldLine(d, s);
      return -1;
    }
    if (l[0] != ':' || l[1] != letter) continue;
    const long recId = iStrToInt(l + 2, nullptr);
    resetRecord(d, s);
    const char end = readAttributes(d, s, true);
    const bool lineLike = s->kind == kAfKindLines || s->kind == kAfKindPolygons;
    if (lineLike && end != '/') {
      if (end == ':') continue;  // no coordinates: on to the next record
      return -1;
    }
    afCopyBindings(s);
    d->fieldCursor = 0;
    d->rec.kind = s->kind;
    d->rec.bodyPending = true;
    if (id) *id = recId;
    return s->kind;
  }
}

bool afOldLineRead(AfDoc* d, AfSect* s, GrLine* line) {
  if (!line || !takeBody(d, s, kAfKindLines)) return false;
  const int n = afReadElements(d, s, line, nullptr);
  if (n == 0) return false;
  if (d->rec.closed) vLiLineSetAsPolygon(line, 1);
  if (!d->rec.label.empty()) vLiLineSetLabel(line, d->rec.label.c_str());
  return true;
}

bool afOldPolygonRead(AfDoc* d, AfSect* s, GrPolygon* polygon) {
  if (!polygon || !takeBody(d, s, kAfKindPolygons)) return false;
  const int n = afReadElements(d, s, polygon, nullptr);
  if (n == 0) return false;
  if (!d->rec.label.empty()) vYgPolygonSetLabel(polygon, d->rec.label.c_str());
  return true;
}

bool afOldPointRead(AfDoc* d, AfSect* s, GrPoint* point) {
  if (!point || !takeBody(d, s, kAfKindPoints)) return false;
  GeoPoint3d p;
  if (!readPointLine(d, s, &p)) return false;
  vPoPointSetP(point, p);
  vPoPointSetRotation(point, d->rec.rotation);
  if (!d->rec.label.empty()) vPoPointSetLabel(point, d->rec.label.c_str());
  return true;
}

bool afOldTextRead(AfDoc* d, AfSect* s, GrText* text) {
  if (!text || !takeBody(d, s, kAfKindTexts)) return false;
  if (d->rec.label.empty()) return false;
  GeoPoint3d p;
  if (!readPointLine(d, s, &p)) return false;
  vTeTextSetLabel(text, d->rec.label.c_str());
  vTeTextSetAlign(text, d->rec.align);
  vTeTextSetP(text, p);
  vTeTextSetRotation(text, d->rec.rotation);
  return true;
}

bool afOldSectReadLine(AfDoc* d, AfSect* s, const char** text, int* length) {
  if (!afLocateBody(d, s)) return false;
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) return false;
    if (l[0] == '[') {
      afHoldLine(d, s);
      return false;
    }
    if (l[0] == 0) continue;
    if (text) *text = l;
    if (length) *length = d->lineLen;
    return true;
  }
}

bool afOldReadFields(AfDoc* d, AfSect* s, long id) {
  if (!d || !s || !d->in) return false;
  s->bindings.clear();
  if (id == 0 || !isOldObjectKind(s->kind) || !afLocateBody(d, s)) return false;
  const int saved = s->pos;
  s->pos = s->bodyStart;
  const char letter = afKindLetter(s->kind)[0];
  bool found = false;
  for (const char* l = afNextLine(d, s); l && l[0] != '['; l = afNextLine(d, s)) {
    if (l[0] == ':' && l[1] == letter && iStrToInt(l + 2, nullptr) == id) {
      found = true;
      d->values.clear();
      for (AfColumn& c : s->columns) c.value.clear();
      readAttributes(d, s, false);
      d->fieldCursor = 0;
      break;
    }
  }
  d->held = false;
  s->pos = saved;
  return found;
}
