// The ASCII exchange document: head, sections, text bodies, extents and reading positions.
#include "roadfile/asciidoc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/message.h"
#include "foundation/str.h"
#include "roadfile/asciidoc_internal.h"
#include "roadfile/asciiold.h"

namespace {

// Writes and reads a sectioned text document through one AfDoc that owns its sections. When
// writing, keys, columns and sections are collected in memory first, boAfDocWriteHeader puts them
// out, body lines follow section by section, and vAfDocFlush goes back to fill in the extents.
// When reading, openReader parses the head at once, while a body is looked for on the first read
// of its section and remembered by line number. All sections share one reader and one line buffer,
// so each read goes through readAt, which moves the reader to the section's own position or takes
// the line handed back before.
constexpr const char* kKindLetters = "LPTYNC";
// The two limits count the escaped key line without its CR LF.
constexpr int kHeadKeyLineMax = 255;
constexpr int kSectKeyLineMax = 9999;
constexpr int kFirstLineSize = 512;
// The longest case is "_EXTENT", a blank and four 14-character numbers each followed by a blank,
// 68 characters in all.
constexpr double kExtentClamp = 9999999999999.0;  // 13 digits keep four numbers within 70 characters
// Just below 99999999, the minimum that extentNumber writes for NaN, so that this value passes a
// >= test after being read back.
constexpr double kNoRecordsMin = 99999998.9;      // an object section whose minimum is here is empty

AfDoc* newDoc() {
  AfDoc* d = new (std::nothrow) AfDoc;
  if (!d) return nullptr;
  d->out = nullptr;
  d->in = nullptr;
  d->version = 0;
  vGeoBox2dSetEmpty(&d->extent);
  d->extentPos = -1;
  d->hasFilter = false;
  vGeoBox2dSetEmpty(&d->filter);
  vGeoBox2dSetEmpty(&d->filterInt);
  d->fieldCursor = 0;
  d->current = false;
  d->old = false;
  d->rec = AfRecord{};
  d->rec.kind = -1;
  d->line[0] = 0;
  d->lineLen = 0;
  d->writeFailed = false;
  d->ended = false;
  d->docPos = 0;
  d->lineStart = 0;
  d->held = false;
  d->heldAt = 0;
  d->heldNext = 0;
  return d;
}

void freeDoc(AfDoc* d) {
  for (AfSect* s : d->sects) delete s;
  delete d;
}

// The position in kKindLetters is the kind, so 'Y' gives 3. A zero byte is refused first because
// strchr would match the terminator and give 6.
int kindFromLetter(char c) {
  if (c == 'O') return kAfKindText;
  const char* p = c ? std::strchr(kKindLetters, c) : nullptr;
  return p ? static_cast<int>(p - kKindLetters) : -1;
}

bool isObjectKind(int kind) { return kind >= kAfKindLines && kind <= kAfKindClouds; }

// readHead passes over head lines that start with anything else, for example a lower-case letter.
bool isKeyStart(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

std::string cut(const char* text, size_t max) {
  std::string s = text ? text : "";
  if (s.size() > max) s.resize(max);
  return s;
}

// One extent number: floored or ceiled, clamped; NaN reads as the empty box's value.
long long extentNumber(double v, bool isMin) {
  // NaN has to go first: it fails both clamp comparisons and cannot be converted to an integer.
  if (std::isnan(v)) return isMin ? 99999999LL : -99999999LL;
  // Rounding goes outwards so that the written box still contains the real one: a minimum of 12.7
  // becomes 12, a maximum of 12.2 becomes 13.
  v = isMin ? std::floor(v) : std::ceil(v);
  // Clamping comes before the cast, since converting a double beyond the range of long long is
  // undefined.
  if (v > kExtentClamp) v = kExtentClamp;
  if (v < -kExtentClamp) v = -kExtentClamp;
  return static_cast<long long>(v);
}

// The text has exactly kAfExtentWidth characters, which lets vAfDocFlush overwrite it in place. A
// box of 0 0 100 200 takes 20 characters and gets 50 '!'. The cut before the padding keeps the
// unsigned subtraction from wrapping.
std::string extentPlaceholder(const GeoBox2d* box) {
  std::string s;
  afAppendExtent(&s, box);
  if (s.size() > static_cast<size_t>(kAfExtentWidth)) s.resize(kAfExtentWidth);
  s.append(static_cast<size_t>(kAfExtentWidth) - s.size(), '!');
  return s;
}

// Four numbers into box, or the empty box when fewer are given.
void readExtent(const char* text, GeoBox2d* box) {
  double v[4];
  // The '!' padding after the fourth number is never reached, as reading stops at four.
  if (afReadNumbers(text, v, 4, nullptr) == 4) {
    pGeoBox2dInitValues(box, v[0], v[1], v[2], v[3]);
  } else {
    vGeoBox2dSetEmpty(box);
  }
}

std::vector<AfKey>* keysOf(AfDoc* doc, AfSect* sect) { return sect ? &sect->keys : &doc->keys; }

bool writeKeyLines(AfDoc* d, const std::vector<AfKey>& keys, size_t max) {
  bool ok = true;
  for (const AfKey& k : keys) {
    // A key without a name would give a line that readHead cannot take as a key.
    if (k.key.empty()) continue;
    std::string& s = d->scratch;
    s.clear();
    afAppendEscaped(&s, k.key.c_str(), false);
    s += ' ';
    if (k.hasValue) afAppendEscaped(&s, k.value.c_str(), false);
    if (s.size() > max) s.resize(max);
    // The write stands before "&& ok" so that the remaining lines are still attempted after a
    // failure.
    ok = afWriteLine(d, s) && ok;
  }
  return ok;
}

// Positions the reader so that its next line is line pos.
bool positionAt(AfDoc* d, int pos) {
  // docPos is the document's own count of the reader's next line; when it already matches,
  // sequential reading costs no seek.
  if (d->docPos == pos) return true;
  AfReader* r = d->in;
  // The counts differ after an unterminated last line, where docPos is one ahead of the reader,
  // and after a failed seek, where docPos is -1. Rewinding gives the seek a known start.
  if (d->docPos != iAfReaderLineNo(r)) vAfReaderRewind(r);  // not on a clean line boundary
  if (!boAfSeekSection(r, pos)) {
    // No line has the number -1, so the next call cannot mistake the reader for being in place.
    d->docPos = -1;
    return false;
  }
  d->docPos = pos;
  return true;
}

// The line at *pos into the line buffer; *pos moves past it.
const char* readAt(AfDoc* d, int* pos) {
  // The held line is still in the buffer with its length, so it is returned without moving the
  // reader, which already stands behind it.
  if (d->held && d->heldAt == *pos) {
    d->held = false;
    d->lineStart = *pos;
    *pos = d->heldNext;
    return d->line;
  }
  // A held line at another position is given up because the buffer is about to be overwritten.
  // Nothing is lost: afHoldLine set its section's position back, so it is read again from the
  // input.
  d->held = false;
  if (!d->in || !positionAt(d, *pos)) return nullptr;
  const int n = iAfReadLine(d->in, d->line, kAfLineBufSize);
  if (n < 0) return nullptr;
  d->lineLen = n;
  d->lineStart = *pos;
  int after = iAfReaderLineNo(d->in);
  if (after == *pos) after = *pos + 1;  // a last line without line end
  d->docPos = after;
  *pos = after;
  return d->line;
}

// The ';' ends a name rather than separating two, so "a;b;c;" gives three columns and no empty
// fourth; "a;b" still gives two, and "a;;b" has an empty one in the middle.
void addColumnNames(AfSect* s, const char* text) {
  const char* p = text;
  while (*p) {
    const char* q = std::strchr(p, ';');
    if (!q) {
      s->columns.push_back({std::string(p), std::string()});
      break;
    }
    s->columns.push_back({std::string(p, static_cast<size_t>(q - p)), std::string()});
    p = q + 1;
  }
}

// The caller owns the result until it is put into a document's sects, which freeDoc deletes.
AfSect* newSect(const std::string& name, int kind) {
  AfSect* s = new AfSect;
  s->name = name.size() > static_cast<size_t>(kAfSectNameMax) ? name.substr(0, kAfSectNameMax) : name;
  s->kind = kind;
  vGeoBox2dSetEmpty(&s->extent);
  s->bodyStart = 0;
  s->pos = 0;
  s->bodyMissing = false;
  s->extentPos = -1;
  s->bodyStarted = false;
  return s;
}

// Reads the head of a current-format document after its first line. False when it declares no
// section.
bool readHead(AfDoc* d) {
  std::string line;
  AfSect* sect = nullptr;
  for (;;) {
    const int start = d->docPos;
    if (!boAfReadLineStd(d->in, &line)) break;
    int after = iAfReaderLineNo(d->in);
    // An unterminated last line does not advance the reader's count, so the step is made here, as
    // in readAt.
    d->docPos = after == start ? start + 1 : after;
    if (!line.empty() && line[0] == '[') {
      // A declaration has its letter at index 1 and '_' at index 2. "[+L_Roads]" has 'L' at index
      // 2 and "[END]" has 'N' there, so both end the head.
      const int kind = line.size() > 2 && line[2] == '_' ? kindFromLetter(line[1]) : -1;
      if (kind < 0) {
        // The first line that is no declaration ends the head and stays the current line.
        size_t n = line.size() < static_cast<size_t>(kAfLineBufSize - 1) ? line.size() : kAfLineBufSize - 1;
        // The line is moved into the document's buffer because it is usually the first body start,
        // which afLocateBody can then match without reading back.
        std::memcpy(d->line, line.data(), n);
        d->line[n] = 0;
        d->lineLen = static_cast<int>(n);
        d->lineStart = start;
        d->held = true;
        d->heldAt = start;
        d->heldNext = d->docPos;
        break;
      }
      // The name starts behind "[P_", so "[P_Trees]" gives "Trees"; without a ']' the rest of the
      // line is taken.
      size_t close = line.find(']', 3);
      sect = newSect(line.substr(3, close == std::string::npos ? std::string::npos : close - 3), kind);
      d->sects.push_back(sect);
      continue;
    }
    if (line.empty() || !isKeyStart(line[0])) continue;
    // A line without a blank is all key, since substr with npos takes the whole line, and its
    // value is empty.
    const size_t blank = line.find(' ');
    std::string key = line.substr(0, blank);
    const char* value = blank == std::string::npos ? "" : line.c_str() + blank + 1;
    // Lines before the first declaration belong to the document. _INDEX is recognised just to keep
    // its filler out of the header keys.
    if (!sect) {
      if (key == "_EXTENT") {
        readExtent(value, &d->extent);
      } else if (key == "_INDEX") {
      } else if (key == "_VERSION") {
        d->version = iStrToInt(value, nullptr);
      } else if (key == "_FILETYPE") {
        d->type = cut(value, kAfTypeMax);
      } else {
        d->keys.push_back({key, value, *value != 0});
      }
    } else if (key == "_EXTENT") {
      readExtent(value, &sect->extent);
    } else if (key == "_FIELDNAMES") {
      addColumnNames(sect, value);
    } else {
      // Repeated keys are all kept; sAfKeyGet returns the first, and boAfKeyGetAt reaches the
      // others by index.
      sect->keys.push_back({key, value, *value != 0});
    }
  }
  return !d->sects.empty();
}

// Takes over the reader: it is freed on each failure path and otherwise belongs to the returned
// document.
AfDoc* openReader(AfReader* r, const char* name, bool isFile) {
  if (!r) return nullptr;
  AfDoc* d = newDoc();
  if (!d) {
    vAfReaderFree(r);
    return nullptr;
  }
  d->in = r;
  d->name = cut(name, kAfDocNameMax);
  char first[kFirstLineSize];
  bool ok = boAfReadLine(r, first, kFirstLineSize);
  d->docPos = iAfReaderLineNo(r);
  if (ok && std::strncmp(first, "[VNTFILE_ASCII]", 15) == 0) {
    d->current = true;
    if (isFile) {
      // A file cut off during writing lacks its "[END]" line, so it is refused here before the
      // head is parsed.
      char tail[16];
      ok = boAfStreamFindLastChar(r->stream, '[', tail, static_cast<int>(sizeof tail)) &&
           std::strncmp(tail, "[END]", 5) == 0;
    }
    ok = ok && readHead(d);
  } else if (ok && std::strncmp(first, "[HEAD]", 6) == 0) {
    d->old = true;  // the older layout: no tail check
    ok = afOldReadHead(d);
  } else {
    ok = false;
  }
  if (!ok) {
    vAfReaderFree(r);
    freeDoc(d);
    return nullptr;
  }
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shared internals

const char* afKindLetter(int kind) {
  static const char* const letters[] = {"L", "P", "T", "Y", "N", "C"};
  if (isObjectKind(kind)) return letters[kind];
  return kind == kAfKindText ? "O" : "?";
}

bool afWrite(AfDoc* doc, const char* bytes, size_t n) {
  // A document without an output stream, such as one opened for reading, counts as a failed write.
  if (!doc->out || !boAfStreamWrite(doc->out, bytes, static_cast<long>(n))) {
    doc->writeFailed = true;
    return false;
  }
  return true;
}

bool afWriteLine(AfDoc* doc, const std::string& text) {
  const bool a = afWrite(doc, text.data(), text.size());
  // The line end is attempted even when the text failed, so the two results are joined afterwards.
  const bool b = afWrite(doc, "\r\n", 2);
  return a && b;
}

// With escapeSemicolon set, a ';' becomes backslash and ';', which afSplitValues turns back.
// Backslashes already in the text are copied unchanged, and a null text appends nothing.
void afAppendEscaped(std::string* out, const char* text, bool escapeSemicolon) {
  if (!text) return;
  for (const char* p = text;;) {
    // The plain run up to the next character that needs escaping goes in one append.
    const char* q = p;
    while (*q && *q != '\n' && *q != '\r' && (*q != ';' || !escapeSemicolon)) ++q;
    out->append(p, static_cast<size_t>(q - p));
    if (!*q) return;
    if (*q == '\n') {
      out->append("\\n", 2);
    } else if (*q == ';') {
      out->append("\\;", 2);
    }
    // A carriage return matched neither branch above, so stepping over it is what drops it.
    p = q + 1;
  }
}

// The trailing blank keeps the last number apart from the '!' padding that may follow.
void afAppendExtent(std::string* out, const GeoBox2d* box) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "_EXTENT %lld %lld %lld %lld ", extentNumber(box->minX, true),
                extentNumber(box->minY, true), extentNumber(box->maxX, false), extentNumber(box->maxY, false));
  out->append(buf);
}

// Sections passed over get their start line too: with A, B and C declared, a first write to C puts
// out the start lines of A, B and C. The flag is set before the write, so a failed start line is
// not tried again.
bool afWriteBodyStarts(AfDoc* doc, AfSect* sect) {
  for (AfSect* s : doc->sects) {
    if (!s->bodyStarted) {
      s->bodyStarted = true;
      std::string& t = doc->scratch;
      t = "[+";
      t += afKindLetter(s->kind);
      t += '_';
      afAppendEscaped(&t, s->name.c_str(), false);
      t += ']';
      if (!afWriteLine(doc, t)) return false;
    }
    if (s == sect) break;
  }
  return true;
}

bool afLocateBody(AfDoc* d, AfSect* s) {
  if (s->bodyStart > 0) return true;
  if (s->bodyMissing || !d->in) return false;
  // An object section whose extent is still the empty box has no records, which saves a search
  // through the whole input.
  if (isObjectKind(s->kind) && (s->extent.minX >= kNoRecordsMin || s->extent.minY >= kNoRecordsMin)) {
    s->bodyMissing = true;
    return false;
  }
  std::string target = "[+";
  target += afKindLetter(s->kind);
  target += '_';
  // The name is compared as it stood in the head, where it was written with the same escaping as
  // in the body start line.
  target += s->name;
  target += ']';
  auto matches = [&] {
    return static_cast<size_t>(d->lineLen) == target.size() && std::memcmp(d->line, target.data(), target.size()) == 0;
  };
  // The reader is already behind the held line, so the first pass below would miss it.
  if (d->held && matches()) {
    d->held = false;
    s->bodyStart = s->pos = d->heldNext;
    return true;
  }
  int pos = d->docPos < 0 ? 0 : d->docPos;
  for (int pass = 0; pass < 2; ++pass) {
    while (readAt(d, &pos)) {
      if (matches()) {
        // readAt has moved pos past the matching line, so it is the number of the first body line.
        s->bodyStart = s->pos = pos;
        return true;
      }
    }
    pos = 0;
  }
  // Remembering the miss spares later calls two more passes over the input.
  s->bodyMissing = true;
  return false;
}

const char* afNextLine(AfDoc* doc, AfSect* sect) { return readAt(doc, &sect->pos); }

// Must directly follow the afNextLine call of the same section, with no other read between,
// because it relies on lineStart and sect->pos describing the line in the buffer.
void afHoldLine(AfDoc* doc, AfSect* sect) {
  doc->held = true;
  doc->heldAt = doc->lineStart;
  doc->heldNext = sect->pos;
  sect->pos = doc->lineStart;
}

int afReadNumbers(const char* text, double* values, int max, const char** end) {
  const char* p = text;
  int n = 0;
  while (n < max) {
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    const char* d = q;
    if (*d == '-' || *d == '+') ++d;
    if (*d == '.') ++d;
    // A digit has to follow the optional sign and point, so "-.5" counts as a number while "-" or
    // "!" ends the reading. For "12 -3.5 !!" the count is 2 and end points behind "-3.5".
    if (*d < '0' || *d > '9') break;
    values[n++] = dStrToDouble(q, &p);
  }
  if (end) *end = p;
  return n;
}

// With duplicate column names the first one is used. A binding whose column does not exist leaves
// the caller's buffer untouched.
void afCopyBindings(AfSect* sect) {
  for (const AfBinding& b : sect->bindings) {
    for (const AfColumn& c : sect->columns) {
      if (c.name == b.column) {
        sStrCopy(b.buf, c.value.c_str(), b.size);
        break;
      }
    }
  }
}

// Characters are appended to the columns, so their values must be empty beforehand. With two
// columns, the text a\;b;c gives "a;b" and "c".
void afSplitValues(AfDoc* doc, AfSect* sect) {
  const std::string& v = doc->values;
  size_t col = 0;
  std::string* target = col < sect->columns.size() ? &sect->columns[col].value : nullptr;
  if (!target) return;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '\\' && i + 1 < v.size() && v[i + 1] == ';') {
      target->push_back(';');
      ++i;
    } else if (c == ';') {
      // Values beyond the last column are dropped.
      if (++col >= sect->columns.size()) return;
      target = &sect->columns[col].value;
    } else {
      target->push_back(c);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Writing

AfDoc* AfDocCreate(const char* path) {
  AfStream* out = path ? AfStreamCreateFile(path) : AfStreamCreateMem();
  if (!out) {
    if (path) iMsgWarning(sStrFormatTemp("Error creating:\n%s", path));
    return nullptr;
  }
  AfDoc* d = newDoc();
  if (!d) {
    vAfStreamClose(out);
    return nullptr;
  }
  d->out = out;
  d->name = path ? cut(path, kAfDocNameMax) : "ClipBoard";
  d->current = true;
  d->version = 2;
  return d;
}

void vAfDocSetType(AfDoc* doc, const char* type) {
  if (doc) doc->type = cut(type, kAfTypeMax);
}

// Keys reach the output through boAfDocWriteHeader, so they must be set before it is called.
void vAfKeySet(AfDoc* doc, AfSect* sect, const char* key, const char* value) {
  if (!doc || !key) return;
  std::vector<AfKey>* keys = keysOf(doc, sect);
  const bool has = value && *value;
  for (AfKey& k : *keys) {
    if (k.key == key) {
      k.value = has ? value : "";
      k.hasValue = has;
      return;
    }
  }
  keys->push_back({key, has ? value : "", has});
}

AfSect* pAfSectAdd(AfDoc* doc, const char* name, int kind) {
  if (!doc) return nullptr;
  AfSect* s = newSect(name ? name : "", kind);
  doc->sects.push_back(s);
  return s;
}

// An index beyond the column count is ignored, so columns have to be added in order without gaps.
void vAfSectSetColumn(AfDoc* doc, AfSect* sect, int index, const char* name) {
  if (!doc || !sect || index < 0) return;
  const size_t i = static_cast<size_t>(index);
  if (i < sect->columns.size()) {
    sect->columns[i].name = name ? name : "";
  } else if (i == sect->columns.size()) {
    sect->columns.push_back({name ? name : "", std::string()});
  }
}

// Needs all sections, keys and columns in place, and must run before the first body line. After a
// failed write it carries on and returns false at the end.
bool boAfDocWriteHeader(AfDoc* doc) {
  if (!doc || !doc->out) return false;
  bool ok = afWriteLine(doc, "[VNTFILE_ASCII]");
  ok = afWriteLine(doc, "_VERSION 2") && ok;
  std::string t = "_FILETYPE ";
  afAppendEscaped(&t, doc->type.c_str(), false);
  ok = afWriteLine(doc, t) && ok;
  ok = afWriteLine(doc, "_INDEX !!!!!!!!!!!!!!!!!!!!") && ok;
  // The offset is taken before the line is written, so that it points at the first character of
  // the placeholder.
  doc->extentPos = lAfStreamTell(doc->out);
  ok = afWriteLine(doc, extentPlaceholder(&doc->extent)) && ok;
  ok = writeKeyLines(doc, doc->keys, kHeadKeyLineMax) && ok;
  for (AfSect* s : doc->sects) {
    t = "[";
    t += afKindLetter(s->kind);
    t += '_';
    afAppendEscaped(&t, s->name.c_str(), false);
    t += ']';
    ok = afWriteLine(doc, t) && ok;
    if (isObjectKind(s->kind)) {
      s->extentPos = lAfStreamTell(doc->out);
      ok = afWriteLine(doc, extentPlaceholder(&s->extent)) && ok;
    } else if (s->extent.maxX > s->extent.minX) {
      // This extent has no padding because vAfDocFlush rewrites those of object sections and the
      // document, so it must be final by now.
      t.clear();
      afAppendExtent(&t, &s->extent);
      ok = afWriteLine(doc, t) && ok;
    }
    ok = writeKeyLines(doc, s->keys, kSectKeyLineMax) && ok;
    if (!s->columns.empty()) {
      t = "_FIELDNAMES ";
      for (const AfColumn& c : s->columns) {
        afAppendEscaped(&t, c.name.c_str(), false);
        t += ';';
      }
      ok = afWriteLine(doc, t) && ok;
    }
  }
  return ok;
}

bool boAfSectWriteLine(AfDoc* doc, AfSect* sect, const char* text) {
  if (!doc || !sect || !doc->out) return false;
  // Has to come before the line is built, since it uses the same scratch string.
  if (!afWriteBodyStarts(doc, sect)) return false;
  std::string& t = doc->scratch;
  t.clear();
  afAppendEscaped(&t, text, false);
  t.append("\r\n", 2);  // the line and its end in one write
  return afWrite(doc, t.data(), t.size());
}

void vAfDocFlush(AfDoc* doc) {
  if (!doc || !doc->out || doc->ended) return;
  // Set before any output so that a later flush or close does not write a second "[END]".
  doc->ended = true;
  // The document extent is rebuilt from the sections, which replaces whatever was set on it
  // before.
  vGeoBox2dSetEmpty(&doc->extent);
  for (const AfSect* s : doc->sects) vGeoBox2dAddBox(&doc->extent, &s->extent);
  afWriteLine(doc, "[END]");
  auto overwrite = [doc](long pos, const GeoBox2d* box) {
    // The offset is still -1 when no header was written, and then there is nothing to overwrite.
    if (pos < 0) return;
    if (!boAfStreamSeek(doc->out, pos, SEEK_SET)) {
      doc->writeFailed = true;
      return;
    }
    const std::string t = extentPlaceholder(box);
    afWrite(doc, t.data(), t.size());
  };
  overwrite(doc->extentPos, &doc->extent);
  for (const AfSect* s : doc->sects) {
    // A section that never received an extent keeps the placeholder written with the header.
    if (isObjectKind(s->kind) && s->extent.maxX >= s->extent.minX) overwrite(s->extentPos, &s->extent);
  }
  // The overwriting left the position inside the head, so it is moved back behind "[END]".
  if (!boAfStreamSeek(doc->out, 0, SEEK_END) || !boAfStreamFlush(doc->out)) doc->writeFailed = true;
}

void vAfDocClose(AfDoc* doc) {
  if (!doc) return;
  // The flush needs both the open stream and the sections, so it runs before either is released.
  vAfDocFlush(doc);
  boAfStreamClose(doc->out);
  vAfReaderFree(doc->in);
  freeDoc(doc);
}

bool boAfDocGetText(AfDoc* doc, const char** text, long* length) {
  return doc && boAfStreamGetText(doc->out, text, length);
}

long lAfDocGetTextLen(AfDoc* doc, const char** text) {
  long length = 0;
  return boAfDocGetText(doc, text, &length) ? length : 0;
}

bool boAfDocWriteFailed(const AfDoc* doc) { return doc && doc->writeFailed; }

// ---------------------------------------------------------------------------------------------------
// Reading

AfDoc* AfDocOpenFile(const char* path) { return openReader(AfReaderOpenFile(path), path, true); }

// The "[END]" check is left out for memory text, so a text without that line is accepted.
AfDoc* AfDocOpenMem(const char* text, long length) { return openReader(AfReaderOpenMem(text, length), "mem", false); }

const char* sAfDocGetType(const AfDoc* doc) { return doc ? doc->type.c_str() : ""; }
const char* sAfDocGetName(const AfDoc* doc) { return doc ? doc->name.c_str() : ""; }
int iAfDocGetVersion(const AfDoc* doc) { return doc ? doc->version : 0; }

// The value is returned as it stands in the document, so a line feed read from a file still
// appears as backslash and "n". The pointer belongs to the document.
const char* sAfKeyGet(AfDoc* doc, AfSect* sect, const char* key) {
  if (!doc || !key) return "";
  for (const AfKey& k : *keysOf(doc, sect)) {
    if (k.key == key) return k.hasValue ? k.value.c_str() : "";
  }
  return "";
}

bool boAfKeyGetAt(AfDoc* doc, AfSect* sect, int index, const char** key, const char** value) {
  if (key) *key = "";
  if (value) *value = "";
  if (!doc || index < 0) return false;
  const std::vector<AfKey>& keys = *keysOf(doc, sect);
  if (static_cast<size_t>(index) >= keys.size()) return false;
  const AfKey& k = keys[static_cast<size_t>(index)];
  if (key) *key = k.key.c_str();
  if (value) *value = k.hasValue ? k.value.c_str() : "";
  return true;
}

int iAfKeyCount(const AfDoc* doc, const AfSect* sect) {
  if (!doc) return 0;
  return static_cast<int>(sect ? sect->keys.size() : doc->keys.size());
}

namespace {

// Looking up a section restarts its reading, so a lookup in the middle of a body loses the place.
// A body not yet found is left to afLocateBody; a failed seek shows up here as null.
AfSect* positioned(AfDoc* doc, AfSect* s) {
  if (!s || s->bodyStart <= 0) return s;
  s->pos = s->bodyStart;
  return !doc->in || positionAt(doc, s->pos) ? s : nullptr;
}

}  // namespace

// Stored names are cut to kAfSectNameMax characters, so a longer name finds nothing unless the
// caller cuts it the same way.
AfSect* pAfSectFind(AfDoc* doc, const char* name, int kind) {
  if (!doc || !name) return nullptr;
  for (AfSect* s : doc->sects) {
    if (s->kind == kind && s->name == name) return positioned(doc, s);
  }
  return nullptr;
}

AfSect* pAfSectGetAt(AfDoc* doc, int index) {
  if (!doc || index < 0 || static_cast<size_t>(index) >= doc->sects.size()) return nullptr;
  return positioned(doc, doc->sects[static_cast<size_t>(index)]);
}

int iAfSectGetKind(const AfDoc*, const AfSect* sect) { return sect ? sect->kind : -1; }
const char* sAfSectGetName(const AfDoc*, const AfSect* sect) { return sect ? sect->name.c_str() : ""; }
int iAfSectColumnCount(const AfDoc*, const AfSect* sect) { return sect ? static_cast<int>(sect->columns.size()) : 0; }

bool boAfSectGetColumn(const AfDoc*, const AfSect* sect, int index, const char** name) {
  if (name) *name = "";
  if (!sect || index < 0 || static_cast<size_t>(index) >= sect->columns.size()) return false;
  if (name) *name = sect->columns[static_cast<size_t>(index)].name.c_str();
  return true;
}

// An empty value gives false just like a bad index, with the buffer already emptied in both cases.
bool boAfColumnGetValue(const AfDoc*, const AfSect* sect, int index, char* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  if (!sect || index < 0 || static_cast<size_t>(index) >= sect->columns.size()) return false;
  const std::string& v = sect->columns[static_cast<size_t>(index)].value;
  if (v.empty()) return false;
  sStrCopy(buf, v.c_str(), size);
  return true;
}

GeoBox2d* pAfSectExtent(AfDoc* doc, AfSect* sect) {
  if (sect) return &sect->extent;
  return doc ? &doc->extent : nullptr;
}

// Object sections may be set up to the flush, as their placeholder is rewritten there; a text
// section's extent must be set before the header is written.
void vAfSectSetExtent(AfDoc* doc, AfSect* sect, const GeoBox2d* box) {
  GeoBox2d* e = pAfSectExtent(doc, sect);
  if (e && box) *e = *box;
}

void vAfDocSetReadFilter(AfDoc* doc, const GeoBox2d* box) {
  if (!doc) return;
  doc->hasFilter = box != nullptr;
  if (!box) return;
  doc->filter = *box;
  // The integer box grows outwards like the written extents: 10.2 to 20.7 becomes 10 to 21.
  pGeoBox2dInitValues(&doc->filterInt, std::floor(box->minX), std::floor(box->minY), std::ceil(box->maxX),
                      std::ceil(box->maxY));
}

// The pointer is kept, not the contents, so the buffer must stay valid as long as records of this
// section are read.
void vAfSectBindColumn(AfDoc* doc, AfSect* sect, const char* column, char* buf, int size) {
  if (!doc || !sect || !column || !buf || size <= 0) return;
  for (AfBinding& b : sect->bindings) {
    if (b.column == column) {
      b.buf = buf;
      b.size = size;
      return;
    }
  }
  // A new name beyond the limit is ignored without notice, and its buffer is then never filled.
  if (sect->bindings.size() < static_cast<size_t>(kAfMaxBindings)) sect->bindings.push_back({column, buf, size});
}

bool boAfSectReadLine(AfDoc* doc, AfSect* sect, const char** text, int* length) {
  if (text) *text = "";
  if (length) *length = 0;
  if (!doc || !sect) return false;
  if (doc->old) return afOldSectReadLine(doc, sect, text, length);
  if (!afLocateBody(doc, sect)) return false;
  const char* line = afNextLine(doc, sect);
  if (!line) return false;
  // The line is handed back so that another call meets it again and also returns false, and so
  // that afLocateBody can match it as the start of the next section. A body line starting with '['
  // therefore ends the body.
  if (line[0] == '[') {
    afHoldLine(doc, sect);
    return false;
  }
  if (text) *text = line;
  if (length) *length = doc->lineLen;
  return true;
}

long lAfDocReadSize(AfDoc* doc) { return doc && doc->in ? lAfReaderSize(doc->in) : -1; }
long lAfDocReadPos(AfDoc* doc) { return doc && doc->in ? lAfReaderPos(doc->in) : -1; }
