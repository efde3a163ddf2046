// Object records of the ASCII exchange document: writers and readers of lines, points, texts,
// polygons, triangle nets and point clouds.
#include "roadfile/asciirecords.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/str.h"
#include "roadfile/asciidoc_internal.h"
#include "roadfile/asciiold.h"

namespace {

constexpr size_t kShortLineMax = 99;     // id, GUID, "_rot", "_align" and "_label" lines
constexpr size_t kFieldLineMax = 9999;   // a "_FIELDVALUES" line
constexpr size_t kLabelMax = 511;
// flushPiece writes the buffer once it reaches this size. It is checked after a whole line or
// value, so a piece may run a little over.
constexpr size_t kFlushAt = 65536;       // element lines are written in pieces of about this size
constexpr double kDegPerRad = 180.0 / kGeoPi;

// Relies on the object kinds being numbered without gaps from lines to clouds. The free-text kind
// falls outside the range.
bool isObjectKind(int kind) { return kind >= kAfKindLines && kind <= kAfKindClouds; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value after a key that is followed by a blank or ends the line; null when the line has
// another key.
const char* keyValue(const char* line, const char* key, size_t keyLen) {
  if (std::strncmp(line, key, keyLen) != 0) return nullptr;
  // The character after the key decides, so a key that is the beginning of a longer one does not
  // match it: "_FIELDVALUES2 a;" tested for "_FIELDVALUES" finds '2' here and gives null.
  const char c = line[keyLen];
  if (c == 0) return line + keyLen;
  return c == ' ' ? line + keyLen + 1 : nullptr;
}

// The key must be a string literal, because sizeof on a pointer would give the pointer's size
// instead of the text length plus its terminator.
#define AF_KEY(line, key) keyValue((line), (key), sizeof(key) - 1)

void appendNumber(std::string* s, double v, int decimals) {
  char buf[512];
  // The length is taken from end, which the conversion moves. Starting at buf means that nothing
  // is appended if it stays there.
  char* end = buf;
  sStrDoubleToText(buf, static_cast<int>(sizeof buf), v, decimals, &end);
  s->append(buf, static_cast<size_t>(end - buf));
}

void appendFixed(std::string* s, double v, bool stripZeros) {
  // The largest double has 309 digits before the point. With sign, point and six decimals that is
  // 317 characters, so the buffer holds any value.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  if (stripZeros) sStrStripZeros(buf);
  s->append(buf);
}

bool writeShortLine(AfDoc* doc, std::string& t) {
  // Shortens the caller's string in place, so t may be changed after the call.
  if (t.size() > kShortLineMax) t.resize(kShortLineMax);
  return afWriteLine(doc, t);
}

bool writeIdLine(AfDoc* doc, int kind, long id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, ":%s %ld", afKindLetter(kind), id);
  std::string t = buf;
  return writeShortLine(doc, t);
}

bool writeExtentLine(AfDoc* doc, const GeoBox2d* box) {
  std::string t;
  afAppendExtent(&t, box);
  return afWriteLine(doc, t);
}

bool writeGuidLine(AfDoc* doc, const char* guid) {
  std::string t = "GUID ";
  afAppendEscaped(&t, guid, false);
  return writeShortLine(doc, t);
}

// Field values of all columns on "_FIELDVALUES" and, past 9999 characters, "_FIELDVALUES2" lines.
bool writeFieldValues(AfDoc* doc, const AfSect* sect, const void* object, AfFieldValueFn fn, void* user) {
  // A section without columns gets no field line at all, and this counts as success.
  if (sect->columns.empty()) return true;
  std::string v;
  for (size_t i = 0; i < sect->columns.size(); ++i) {
    const char* text = nullptr;
    // A missing callback, a false result or a null text leaves the value empty, but the semicolon
    // below is still written. The values are told apart by position alone, so each column needs
    // its separator.
    if (fn && fn(user, object, static_cast<int>(i), &text) && text) afAppendEscaped(&v, text, true);
    v += ';';
  }
  size_t at = 0;
  bool first = true;
  std::string t;
  while (at < v.size()) {
    t = first ? "_FIELDVALUES " : "_FIELDVALUES2 ";
    // The key counts towards the 9999 characters: "_FIELDVALUES " takes 13 and leaves 9986 for
    // values, "_FIELDVALUES2 " takes 14 and leaves 9985.
    const size_t limit = at + (kFieldLineMax - t.size());
    size_t stop = at;
    if (limit >= v.size()) {
      stop = v.size();
    } else {
      // Never split a backslash pair.
      while (stop < limit) {
        // A backslash and the character after it move as one step of 2. If the pair would begin on
        // the last free place, the loop stops before it and the whole pair goes to the next line.
        const size_t step = v[stop] == '\\' && stop + 1 < v.size() ? 2 : 1;
        if (stop + step > limit) break;
        stop += step;
      }
    }
    t.append(v, at, stop - at);
    if (!afWriteLine(doc, t)) return false;
    // The next line goes on exactly where this one stopped, even inside a value. The reader joins
    // the pieces before it splits them into columns.
    at = stop;
    first = false;
  }
  return true;
}

// Adds " elmdata (text)" to the line being built. Without a callback, or when it returns false or
// no text, the line stays as it is.
void appendElmData(std::string* t, AfElmDataWriteFn fn, void* user, GrLine* line, GrElm* elm) {
  const char* text = nullptr;
  if (!fn || !fn(user, line, elm, &text) || !text) return;
  t->append(" elmdata (");
  afAppendEscaped(t, text, false);
  t->push_back(')');
}

void appendPointXY(std::string* t, const GeoPoint3d& p, bool is3d) {
  appendNumber(t, p.x, 6);
  t->push_back(' ');
  appendNumber(t, p.y, 6);
  if (is3d) {
    t->push_back(' ');
    appendNumber(t, p.z, 6);
  }
}

// Writes the collected text once it is large enough, or at once with force. The buffer is emptied
// even when the write fails, so a caller must stop on false, as the text is not kept for another
// try.
bool flushPiece(AfDoc* doc, std::string* t, bool force) {
  if (t->empty() || (!force && t->size() < kFlushAt)) return true;
  const bool ok = afWrite(doc, t->data(), t->size());
  t->clear();
  return ok;
}

// Coordinates header and element lines of a line or polygon.
bool writeElements(AfDoc* doc, GrLine* line, AfElmDataWriteFn elmFn, void* elmUser) {
  const bool is3d = boLiLineIs3d(line);
  double height = 0;
  // The lines are collected in the document's shared scratch string. An element callback that
  // changed doc->scratch would destroy lines not yet written.
  std::string& t = doc->scratch;
  if (is3d) {
    // The header tells the reader how to take the lines: "/XYZ" has z on each point, "/XYH 12.500"
    // gives one height for a 2D line, "/XY" has neither.
    t = "/XYZ";
  } else if (boLiLineGetHeight(line, &height)) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "/XYH %.3f", height);
    t = buf;
  } else {
    t = "/XY";
  }
  t += "\r\n";
  GeoPoint3d p;
  bool skipMiddle = false;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    const int type = LiElmGetType(e);
    // This middle point was already written together with its arc start. Writing it again would
    // give the reader one point too many and shift the points the arc is built from.
    if (type == kGrElmArc3pMid && skipMiddle) {
      skipMiddle = false;
      continue;
    }
    skipMiddle = false;
    vLiElmGetP(line, e, &p);
    if (type != kGrElmStraight && type != kGrElmEnd && type != kGrElmArc2p && type != kGrElmArc3p &&
        type != kGrElmArc3pMid && type != kGrElmClothoid && type != kGrElmInvisible) {
      // An element of another kind leaves only this mark. It begins with neither a minus sign nor
      // a digit, so afReadElements passes over it and the point is not read back.
      t += "!?\r\n";
      continue;
    }
    appendPointXY(&t, p, is3d);
    GeoPoint3d middle;
    bool arc3 = false;
    if (type == kGrElmArc2p) {
      double r = 0;
      int flag = 0;
      // When the arc data cannot be had, the line keeps its plain coordinates, and the reader
      // makes a point without a curve from it. The same holds for the other two curve kinds below.
      if (boLiElmGet2pArc(line, e, &r, &flag)) {
        t += " a2p ";
        appendFixed(&t, r, true);
        // The flag is written only when set. readWords takes a missing "1" as flag 0.
        if (flag) t += " 1";
      }
    } else if (type == kGrElmArc3p) {
      // The word goes on the start point's line and the middle point is fetched now, because it
      // has to follow after this line is finished.
      if (boLiElmGet3pArcP2(line, e, &middle)) {
        t += " a3p";
        arc3 = true;
      }
    } else if (type == kGrElmClothoid) {
      double a = 0, b = 0, c = 0;
      if (boLiElmGetClotoide(line, e, &a, &b, &c)) {
        t += " clot ";
        appendFixed(&t, a, false);
        t += ' ';
        appendFixed(&t, b, false);
        t += ' ';
        appendFixed(&t, c, false);
      }
    } else if (type == kGrElmInvisible) {
      t += " invis";
    }
    appendElmData(&t, elmFn, elmUser, line, e);
    t += "\r\n";
    if (arc3) {
      // The middle point follows on a line of its own, with the middle element's data. Each element's
      // data stays on its own element's line (the arc start's on the " a3p" line), because readers
      // hand the data of a line to the element made from that line: data of the arc start written on
      // the middle line would come back on the middle element.
      GrElm* mid = LiElmGetNext(e);
      appendPointXY(&t, middle, is3d);
      appendElmData(&t, elmFn, elmUser, line, mid);
      t += "\r\n";
      // Tells the next turn of the loop to leave out the middle element.
      skipMiddle = true;
    }
    // Checked between elements only, so an arc start and its middle line are in the buffer
    // together before a piece goes out.
    if (!flushPiece(doc, &t, false)) return false;
  }
  return flushPiece(doc, &t, true);
}

// Writes a whole line or polygon record. The order matters to readRecordHead: it ends the head at
// the "/" line, so the extent, the field values, the GUID and "_ASPOLY" must all come before the
// coordinates.
bool writeLineLike(AfDoc* doc, AfSect* sect, GrLine* line, int kind, AfFieldValueFn fields, void* user,
                   AfElmDataWriteFn elmFn, void* elmUser) {
  if (!doc || !sect || !line || sect->kind != kind || !doc->out) return false;
  GeoBox2d box;
  if (kind == kAfKindPolygons) {
    vYgPolygonGetExtent(line, &box);
  } else {
    vLiLineGetExtent(line, &box);
  }
  // The section's extent grows before anything is written, and it stays widened if a later write
  // fails.
  vGeoBox2dAddBox(&sect->extent, &box);
  char guid[kGrGuidBufSize];
  vLiLineGetGuid(line, guid);
  // The chain stops at the first failure. What was written up to then remains in the output as an
  // incomplete record.
  if (!afWriteBodyStarts(doc, sect) || !writeIdLine(doc, kind, lLiLineGetID(line)) || !writeExtentLine(doc, &box) ||
      !writeFieldValues(doc, sect, line, fields, user) || !writeGuidLine(doc, guid)) {
    return false;
  }
  // Only line records carry this mark. For polygons the section's kind says it already.
  if (kind == kAfKindLines && boLiLineIsPolygon(line) && !afWriteLine(doc, "_ASPOLY")) return false;
  return writeElements(doc, line, elmFn, elmUser);
}

bool writeRotation(AfDoc* doc, double rotation) {
  // An angle of at most 0.00001 radians is about 0.0006 degrees and would print as 0.00, so the
  // line is left out and the reader keeps its default of 0. The negated comparison also leaves out
  // a value that is not a number.
  if (!(std::fabs(rotation) > 1e-5)) return true;
  char buf[400];
  // The object holds radians and the document degrees: 1.5708 becomes "_rot 90.00". Two decimals
  // are all that survive a round trip.
  std::snprintf(buf, sizeof buf, "_rot %.2f", rotation * kDegPerRad);
  std::string t = buf;
  return writeShortLine(doc, t);
}

// Points and texts are written with z in every case, so the reader marks them as 3D.
bool writePointLine(AfDoc* doc, const GeoPoint3d& p) {
  std::string t = "/XYZ\r\n";
  appendPointXY(&t, p, true);
  t += "\r\n";
  return afWrite(doc, t.data(), t.size());
}

// Relative point lines of a net or cloud.
template <class GetP>
bool writePoints(AfDoc* doc, int count, double ox, double oy, GetP getP) {
  // Without points even the "/POINTS2" line is missing, so readRecordHead finds no start of a body
  // and does not deliver the record.
  if (count <= 0) return true;
  std::string& t = doc->scratch;
  t = "/POINTS2\r\n";
  GeoPoint3d p;
  for (int i = 0; i < count; ++i) {
    // A point that cannot be fetched is written as "0 0 0" relative to the offset instead of being
    // left out. The position of a line is the index of its point, so a gap would make triangles
    // and attributes refer to the wrong points.
    if (!getP(i, &p)) p = GeoPoint3d{ox, oy, 0};
    // Only x and y are relative. With an offset of 500000, an x of 500123.25 is written as the
    // difference 123.25, to four decimals; z keeps its full value.
    appendNumber(&t, p.x - ox, 4);
    t.push_back(' ');
    appendNumber(&t, p.y - oy, 4);
    t.push_back(' ');
    appendNumber(&t, p.z, 4);
    t += "\r\n";
    if (!flushPiece(doc, &t, false)) return false;
  }
  return flushPiece(doc, &t, true);
}

// One "/PATTRIBS" block per point attribute type in use, 16 values to a line.
template <class UsesAttrib, class GetAttrib>
bool writeAttribs(AfDoc* doc, int count, UsesAttrib uses, GetAttrib attrib) {
  std::string& t = doc->scratch;
  t.clear();
  for (int type = 0; type < kGrPointAttribTypes; ++type) {
    // Types not in use get no block, so the reader does not switch them on.
    if (!uses(type)) continue;
    const char* name = sTrNetGetPointAttribNameFromType(type);
    t += "/PATTRIBS ";
    t += name ? name : "";
    for (int i = 0; i < count; ++i) {
      // The break comes before values 0, 16, 32 and so on, and the first one also ends the heading
      // line. For 20 points the block has a line of 16 values and one of 4.
      t += i % 16 == 0 ? "\r\n" : " ";
      char buf[16];
      char* end = buf;
      sStrIntToText(buf, static_cast<int>(sizeof buf), attrib(i, type), &end);
      t.append(buf, static_cast<size_t>(end - buf));
      if (!flushPiece(doc, &t, false)) return false;
    }
    t += "\r\n";
  }
  return flushPiece(doc, &t, true);
}

bool writeCountLine(AfDoc* doc, const char* key, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %d", key, n);
  return afWriteLine(doc, buf);
}

bool writeOffsetLine(AfDoc* doc, double ox, double oy) {
  // Two numbers of up to 317 characters each fit in together with the key.
  char buf[800];
  std::snprintf(buf, sizeof buf, "_OFFSET_NE %f %f", ox, oy);
  return afWriteLine(doc, buf);
}

// ---------------------------------------------------------------------------------------------------
// Reading

void resetRecord(AfDoc* d, AfSect* s) {
  AfRecord& r = d->rec;
  // The record counts as unread until lAfObjReadNext has its whole head. Until then takeBody
  // refuses it.
  r.kind = -1;
  r.sect = s;
  r.bodyPending = false;
  r.guid[0] = 0;
  r.is3d = false;
  r.hasHeight = false;
  r.height = 0;
  r.closed = false;
  r.rotation = 0;
  r.align = 0;
  r.label.clear();
  r.point = GeoPoint3d{0, 0, 0};
  r.pointCount = 0;
  r.triangleCount = 0;
  r.relative = false;
  r.offsetX = r.offsetY = 0;
  d->values.clear();
  // The columns belong to the section and live on from record to record. Without this a record
  // that has no field line would show the values of the one before.
  for (AfColumn& c : s->columns) c.value.clear();
}

// Common head keys: field values and GUID. True when the line was one of them.
bool commonHeadKey(AfDoc* d, const char* line) {
  const char* v;
  if ((v = AF_KEY(line, "_FIELDVALUES2")) || (v = AF_KEY(line, "_FIELDVALUES"))) {
    // Appended rather than assigned, because the writer may break a long value list at any place
    // outside a backslash pair. Splitting waits until the head is complete.
    d->values.append(v);
    return true;
  }
  if ((v = AF_KEY(line, "GUID"))) {
    sStrCopy(d->rec.guid, v, kGrGuidMax + 1);
    return true;
  }
  return false;
}

// True when the record's extent lies outside the read filter.
bool filteredOut(const AfDoc* d, const char* value) {
  if (!d->hasFilter) return false;
  double v[4];
  // An extent with fewer than four readable numbers does not filter the record out.
  if (afReadNumbers(value, v, 4, nullptr) < 4) return false;
  GeoBox2d box;
  pGeoBox2dInitValues(&box, v[0], v[1], v[2], v[3]);
  // Extents are compared with filterInt, while single points are tested against filter in
  // readRecordHead.
  return !boGeoBox2dOverlap(&box, &d->filterInt);
}

// kHeadEnd ends the search in the section, kHeadPassOver lets it go on with the line handed out,
// and kHeadRead means that the record can be delivered.
enum HeadResult { kHeadEnd = -1, kHeadPassOver = 0, kHeadRead = 1 };

// Reads the head of the record whose id line was just read. On kHeadPassOver *next is the next line
// to look at (a ":" line of another record, or any line to be skipped; null at the end).
HeadResult readRecordHead(AfDoc* d, AfSect* s, const char** next) {
  AfRecord& r = d->rec;
  // Remembers that the extent failed the filter. The head is still read to its end, so the
  // decision takes effect at the coordinates line.
  bool skip = false;
  for (;;) {
    const char* line = afNextLine(d, s);
    if (!line) return kHeadEnd;
    if (line[0] == '[') {
      // Handed back so that the next read of this section meets its end again instead of running
      // into the section after it.
      afHoldLine(d, s);
      return kHeadEnd;
    }
    if (line[0] == ':') {
      *next = line;
      // The new ":" line is given to the caller and not held, because the loop in lAfObjReadNext
      // looks at it directly. Dropping it would lose that record.
      return kHeadPassOver;
    }
    if (commonHeadKey(d, line)) continue;
    const char* v;
    switch (s->kind) {
      case kAfKindLines:
      case kAfKindPolygons:
        if ((v = AF_KEY(line, "_EXTENT"))) {
          skip = skip || filteredOut(d, v);
        } else if (AF_KEY(line, "_ASPOLY")) {
          r.closed = true;
        } else if (line[0] == '/') {
          r.is3d = std::strncmp(line, "/XYZ", 4) == 0;
          if (std::strncmp(line, "/XYH", 4) == 0) {
            r.hasHeight = true;
            // Reading starts right after the four characters "/XYH", so "/XYH 12.500" gives 12.5.
            r.height = dStrToDouble(line + 4, nullptr);
          }
          // The coordinates stay unread here: afReadElements takes them from the line after this
          // one. For a filtered record the caller walks over them until the next ":" line.
          if (!skip) return kHeadRead;
          *next = afNextLine(d, s);
          return kHeadPassOver;
        }
        break;
      case kAfKindPoints:
      case kAfKindTexts:
        if ((v = AF_KEY(line, "_rot"))) {
          // Back from degrees in the document to radians in the record.
          r.rotation = dStrToDouble(v, nullptr) / kDegPerRad;
        } else if ((v = AF_KEY(line, "_align"))) {
          r.align = iStrToInt(v, nullptr);
        } else if ((v = AF_KEY(line, "_label"))) {
          r.label.assign(v, std::strlen(v) < kLabelMax ? std::strlen(v) : kLabelMax);
        } else if (std::strncmp(line, "/XY", 3) == 0) {
          r.is3d = std::strncmp(line, "/XYZ", 4) == 0;
          const char* p;
          do {
            // For points and texts the coordinates are read with the head, because the filter
            // needs them before the record is delivered. Empty lines in between do not count.
            p = afNextLine(d, s);
          } while (p && p[0] == 0);
          if (!p) return kHeadEnd;
          if (p[0] == '[') {
            afHoldLine(d, s);
            return kHeadEnd;
          }
          double xyz[3] = {0, 0, 0};
          // A record whose coordinates are missing is passed over. If the line is the ":" of the
          // next record, the caller gets that line and goes on with it.
          if (p[0] == ':' || afReadNumbers(p, xyz, 3, nullptr) < 2) {
            *next = p;
            return kHeadPassOver;
          }
          // A z that is not on the line stays 0 from the initialisation above.
          r.point = GeoPoint3d{xyz[0], xyz[1], xyz[2]};
          if (d->hasFilter && !boGeoXYInBox2d(xyz[0], xyz[1], &d->filter)) {
            *next = afNextLine(d, s);
            return kHeadPassOver;
          }
          return kHeadRead;
        }
        break;
      default:  // nets and clouds
        if ((v = AF_KEY(line, "_EXTENT"))) {
          skip = skip || filteredOut(d, v);
        } else if ((v = AF_KEY(line, "_#POINTS"))) {
          // These counts are only taken down here. readNetBody compares them with the input left
          // before it uses them.
          r.pointCount = iStrToInt(v, nullptr);
        } else if ((v = AF_KEY(line, "_#TRIANGLES"))) {
          r.triangleCount = iStrToInt(v, nullptr);
        } else if ((v = AF_KEY(line, "_OFFSET_NE"))) {
          double o[2] = {0, 0};
          // A number that cannot be read leaves its part of the offset at 0.
          afReadNumbers(v, o, 2, nullptr);
          r.offsetX = o[0];
          r.offsetY = o[1];
        } else if (std::strncmp(line, "/POINTS", 7) == 0) {
          // "/POINTS2" has coordinates relative to the offset, numbered by their order. Plain
          // "/POINTS" has absolute ones, each with its own index.
          r.relative = line[7] == '2';
          if (!skip) return kHeadRead;
          *next = afNextLine(d, s);
          return kHeadPassOver;
        }
        break;
    }
  }
}

// Lets the body of the current record be read once, and only through the section and kind that
// lAfObjReadNext delivered. A second call for the same record gives false, because the lines have
// been consumed.
bool takeBody(AfDoc* d, AfSect* s, int kind) {
  if (!d || !s || d->rec.kind != kind || d->rec.sect != s || !d->rec.bodyPending) return false;
  d->rec.bodyPending = false;
  return true;
}

// A curve announced on a point line, applied once enough points follow.
struct Announcement {
  int type = -1;         // kGrElm* kind announced, -1 none
  GrElm* elm = nullptr;  // element of the announcing line
  int seen = 0;          // point lines read since
  // The radius in v[0] for a two-point arc, all three parameters for a clothoid; unused by the
  // other kinds.
  double v[3] = {0, 0, 0};
  int flag = 0;
};

// Called for each new point before the words on its line are read, so seen counts only points
// after the announcing one. For "0 0 a3p", "1 1", "2 0" the second line makes it 1 and waits, the
// third makes it 2 and sets the arc. The other kinds are applied at the first point that follows.
// An announcement with too few points after it is dropped.
void applyDue(GrLine* line, Announcement* a) {
  if (a->type < 0) return;
  ++a->seen;
  if (a->type == kGrElmArc3p) {
    if (a->seen < 2) return;
    boLiElmSet3pArc(line, a->elm);
  } else if (a->type == kGrElmArc2p) {
    boLiElmSet2pArc(line, a->elm, a->v[0], a->flag);
  } else if (a->type == kGrElmClothoid) {
    boLiElmSetClotoide(line, a->elm, a->v[0], a->v[1], a->v[2]);
  } else {
    boLiElmSetType(line, a->elm, kGrElmInvisible);
  }
  // Cleared so that the same curve is not applied again at the next point.
  a->type = -1;
}

const char* skipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// The words after the numbers of a point line.
void readWords(const char* p, GrLine* line, GrElm* e, Announcement* a, AfElmDataReadFn elmFn) {
  // Unknown words are skipped. A new curve word replaces an announcement that is still waiting,
  // since there is room for one only.
  for (;;) {
    p = skipBlanks(p);
    if (!*p) return;
    const char* w = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    const size_t len = static_cast<size_t>(p - w);
    auto is = [&](const char* word) { return len == std::strlen(word) && std::strncmp(w, word, len) == 0; };
    if (is("a2p")) {
      *a = Announcement{};
      a->type = kGrElmArc2p;
      a->elm = e;
      afReadNumbers(p, a->v, 1, &p);
      const char* q = skipBlanks(p);
      // The 1 must stand alone. In "a2p 12.5 1" it sets the flag, while "10" or "1.5" does not and
      // is then skipped like an unknown word.
      if (q[0] == '1' && (q[1] == 0 || q[1] == ' ' || q[1] == '\t')) {
        a->flag = 1;
        p = q + 1;
      }
    } else if (is("a3p")) {
      *a = Announcement{};
      a->type = kGrElmArc3p;
      a->elm = e;
    } else if (is("clot")) {
      *a = Announcement{};
      a->type = kGrElmClothoid;
      a->elm = e;
      afReadNumbers(p, a->v, 3, &p);
    } else if (is("invis")) {
      *a = Announcement{};
      a->type = kGrElmInvisible;
      a->elm = e;
    } else if (len >= 7 && std::strncmp(w, "elmdata", 7) == 0) {
      const char* open = std::strchr(w, '(');
      if (elmFn && open) {
        const char* end = nullptr;
        elmFn(line, e, open + 1, &end);
      }
      // The rest of the line belongs to the data, whose text could itself contain curve words, so
      // nothing after it is interpreted.
      return;
    }
  }
}

// Reads up to max integers; the count read.
int readInts(const char* text, int* out, int max, const char** end) {
  const char* p = text;
  int n = 0;
  while (n < max) {
    const char* q = skipBlanks(p);
    const char* dgt = q;
    if (*dgt == '-' || *dgt == '+') ++dgt;
    // A sign without a digit ends the reading. Entries of out that were not reached keep their
    // values, which lets a caller fill in defaults beforehand.
    if (!isDigit(*dgt)) break;
    out[n++] = iStrToInt(q, &p);
  }
  if (end) *end = p;
  return n;
}

bool inRange(int i, int n) { return i >= 0 && i < n; }

// Points, triangles and attributes of a net or cloud record into a net.
bool readNetBody(AfDoc* d, AfSect* s, GrNet* net) {
  const AfRecord& r = d->rec;
  const long size = lAfDocReadSize(d), pos = lAfDocReadPos(d);
  const long rest = size > pos ? size - pos : 0;
  // Every point or triangle line takes at least two bytes: a larger count cannot be honest.
  if (r.pointCount < 0 || r.triangleCount < 0 || r.pointCount > rest / 2 + 1 || r.triangleCount > rest / 2 + 1) {
    return false;
  }
  // Plain "/POINTS" coordinates are absolute, so an offset in the head is ignored for them.
  const double ox = r.relative ? r.offsetX : 0.0, oy = r.relative ? r.offsetY : 0.0;
  if (r.relative) vTrNetExpandPointArray(net, r.pointCount);
  // Starts with points because readRecordHead has already consumed the "/POINTS" line.
  enum Mode { kPoints, kTriangles2, kTriangles, kAttrib, kNone } mode = kPoints;
  int next = 0;          // next point, triangle or attribute index
  int attribType = -1;
  int triangles2 = 0;
  int nPoints = r.pointCount;
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) break;
    if (l[0] == ':' || l[0] == '[') {
      afHoldLine(d, s);
      break;
    }
    if (l[0] == '/') {
      // From here on indexes are checked against the points the net really has, not the count in
      // the head. The running index restarts with each block.
      nPoints = iTrNetGetPointCount(net);
      next = 0;
      // The longer name must be tested first, since "/TRIANGLES" is also the beginning of
      // "/TRIANGLES2".
      if (std::strncmp(l, "/TRIANGLES2", 11) == 0) {
        mode = kTriangles2;
      } else if (std::strncmp(l, "/TRIANGLES", 10) == 0) {
        mode = kTriangles;
      } else if (const char* v = AF_KEY(l, "/PATTRIBS")) {
        attribType = iTrNetGetPointAttribTypeFromName(v);
        // The values of an unknown attribute are passed over until the next "/" line.
        mode = attribType >= 0 ? kAttrib : kNone;
        if (attribType >= 0) vTrNetSetUsePointAttrib(net, attribType, 1);
      } else {
        mode = kNone;
      }
      continue;
    }
    if (l[0] == 0) continue;
    switch (mode) {
      case kPoints: {
        const char* p = l;
        int index = next;
        if (!r.relative) {
          int idx[1];
          // In the plain form the line carries its index: "3: 10 20 5" sets point 3 to (10, 20,
          // 5). Lines without an index are ignored.
          if (readInts(p, idx, 1, &p) < 1) break;
          if (*p == ':') ++p;
          index = idx[0];
          // The array is made ready when point 0 arrives, as this form skips the call before the
          // loop.
          if (index == 0) vTrNetExpandPointArray(net, r.pointCount);
        }
        double v[3] = {0, 0, 0};
        if (afReadNumbers(p, v, 3, nullptr) < 2) break;
        // Only a line with at least two numbers uses up an index, so stray lines do not shift the
        // points after them.
        if (r.relative) ++next;
        if (inRange(index, r.pointCount)) vTrNetSetP(net, index, GeoPoint3d{v[0] + ox, v[1] + oy, v[2]});
        break;
      }
      case kTriangles2: {
        int t[3];
        // Lines beyond the announced number of triangles are ignored.
        if (readInts(l, t, 3, nullptr) < 3 || next >= r.triangleCount) break;
        if (!inRange(t[0], nPoints) || !inRange(t[1], nPoints) || !inRange(t[2], nPoints)) break;
        // The index advances only for a triangle that is stored.
        vTrNetSetTriangle(net, next++, t[0], t[1], t[2]);
        ++triangles2;
        break;
      }
      case kTriangles: {
        const char* p = l;
        // The plain form is "index: a b c (n n n)". Neighbours that are not given keep the value
        // for none.
        int idx[1], t[3], n[3] = {kGrNoNeighbour, kGrNoNeighbour, kGrNoNeighbour};
        if (readInts(p, idx, 1, &p) < 1) break;
        if (*p == ':') ++p;
        if (readInts(p, t, 3, &p) < 3 || !inRange(idx[0], r.triangleCount)) break;
        if (!inRange(t[0], nPoints) || !inRange(t[1], nPoints) || !inRange(t[2], nPoints)) break;
        p = skipBlanks(p);
        if (*p == '(') ++p;
        readInts(p, n, 3, nullptr);
        for (int& k : n) {
          // A neighbour outside the announced triangles becomes none, so the net gets no link to
          // an index it cannot have.
          if (!inRange(k, r.triangleCount)) k = kGrNoNeighbour;
        }
        vTrNetSetTriangle(net, idx[0], t[0], t[1], t[2]);
        boTrNetSetTriangleNeighbours(net, idx[0], n[0], n[1], n[2]);
        break;
      }
      case kAttrib: {
        const char* p = l;
        int v[1];
        while (readInts(p, v, 1, &p) == 1) {
          // The index runs on across lines, however many values each holds. Values beyond the last
          // point are counted but not stored.
          if (next < nPoints) boTrNetSetPointAttribInt(net, next, attribType, v[0]);
          ++next;
        }
        break;
      }
      case kNone:
        break;
    }
  }
  // "/TRIANGLES2" lines carry no neighbours, so they are worked out once all triangles are in. The
  // plain form brings its own.
  if (triangles2 > 0 && r.relative) vTrNetCalcNeighbours(net);
  if (r.relative && (!boGeoIsZero(r.offsetX) || !boGeoIsZero(r.offsetY))) {
    int bytes = 8;
    double bx, by;
    boTrNetGetBestCompressedSizeOffsetByExtent(net, &bytes, &bx, &by);
    // Only the byte size of the suggestion is used. The offset comes from the record, and bx and
    // by are discarded.
    vTrNetSetCompressedSizeAndOffset(net, bytes, r.offsetX, r.offsetY);
  }
  return true;
}

}  // namespace

// Adds the coordinate lines up to the next record or section to the line and returns how many
// points were added. The older layout uses it too, so it depends only on the record's 3D flag and
// the two line-ending marks both layouts share.
int afReadElements(AfDoc* d, AfSect* s, GrLine* line, AfElmDataReadFn elmFn) {
  const bool is3d = d->rec.is3d;
  Announcement a;
  int count = 0;
  for (;;) {
    const char* l = afNextLine(d, s);
    if (!l) break;
    if (l[0] == ':' || l[0] == '[') {
      afHoldLine(d, s);
      break;
    }
    // Passes over empty lines, the "!?" marks of the writer and anything else that does not begin
    // like a number.
    if (l[0] != '-' && !isDigit(l[0])) continue;
    const char* p = l;
    GeoPoint3d pt;
    pt.x = dStrToDouble(p, &p);
    pt.y = dStrToDouble(p, &p);
    pt.z = is3d ? dStrToDouble(p, &p) : 0.0;
    GrElm* e = LiLineAddP(line, nullptr, pt);
    // Points added before the failure stay in the line and are counted.
    if (!e) break;
    ++count;
    // Must come before readWords: otherwise a curve announced on this very line would already
    // count this point as the one that follows.
    applyDue(line, &a);
    readWords(p, line, e, &a, elmFn);
  }
  return count;
}

// ---------------------------------------------------------------------------------------------------
// Writers

bool boAfLineWrite(AfDoc* doc, AfSect* sect, GrLine* line, AfFieldValueFn fields, void* user) {
  return writeLineLike(doc, sect, line, kAfKindLines, fields, user, nullptr, nullptr);
}

bool boAfLineWriteEx(AfDoc* doc, AfSect* sect, GrLine* line, AfFieldValueFn fields, void* user,
                     AfElmDataWriteFn elmData, void* elmUser) {
  return writeLineLike(doc, sect, line, kAfKindLines, fields, user, elmData, elmUser);
}

bool boAfPolygonWrite(AfDoc* doc, AfSect* sect, GrPolygon* polygon, AfFieldValueFn fields, void* user) {
  return writeLineLike(doc, sect, polygon, kAfKindPolygons, fields, user, nullptr, nullptr);
}

bool boAfPointWrite(AfDoc* doc, AfSect* sect, GrPoint* point, AfFieldValueFn fields, void* user) {
  if (!doc || !sect || !point || sect->kind != kAfKindPoints || !doc->out) return false;
  const GeoPoint3d p = *pPoPointGetP(point);
  // A point record has no extent line; the reader filters by the coordinates themselves. The
  // section's extent still has to include the point.
  vGeoBox2dAddPoint(&sect->extent, &p);
  char guid[kGrGuidBufSize];
  vPoPointGetGuid(point, guid);
  return afWriteBodyStarts(doc, sect) && writeIdLine(doc, kAfKindPoints, lPoPointGetID(point)) &&
         writeFieldValues(doc, sect, point, fields, user) && writeGuidLine(doc, guid) &&
         writeRotation(doc, dPoPointGetRotation(point)) && writePointLine(doc, p);
}

bool boAfTextWrite(AfDoc* doc, AfSect* sect, GrText* text, AfFieldValueFn fields, void* user) {
  if (!doc || !sect || !text || sect->kind != kAfKindTexts || !doc->out) return false;
  const GeoPoint3d p = *pTeTextGetP(text);
  vGeoBox2dAddPoint(&sect->extent, &p);
  if (!afWriteBodyStarts(doc, sect)) return false;
  const char* label = sTeTextGetLabel(text);
  // A text without a label is refused before its id line, so no partial record results, though the
  // section's extent already includes its point.
  if (!label || !*label) return false;
  char guid[kGrGuidBufSize];
  vTeTextGetGuid(text, guid);
  if (!writeIdLine(doc, kAfKindTexts, lTeTextGetID(text)) || !writeFieldValues(doc, sect, text, fields, user) ||
      !writeGuidLine(doc, guid) || !writeRotation(doc, dTeTextGetRotation(text))) {
    return false;
  }
  const int align = iTeTextGetAlign(text);
  // An alignment of 0 is left out because the reader starts from 0.
  if (align > 0) {
    std::string t = "_align " + std::to_string(align);
    if (!writeShortLine(doc, t)) return false;
  }
  std::string t = "_label ";
  afAppendEscaped(&t, label, false);
  // The label shares the 99 characters with its key: "_label " takes 7, which leaves 92 for the
  // escaped text.
  return writeShortLine(doc, t) && writePointLine(doc, p);
}

bool boAfNetWrite(AfDoc* doc, AfSect* sect, GrNet* net, AfFieldValueFn fields, void* user) {
  if (!doc || !sect || !net || sect->kind != kAfKindNets || !doc->out) return false;
  GeoBox2d box;
  vTrNetGetExtent(net, &box);
  vGeoBox2dAddBox(&sect->extent, &box);
  char guid[kGrGuidBufSize];
  vTrNetGetGuid(net, guid);
  const int np = iTrNetGetPointCount(net), nt = iTrNetGetTriangleCount(net);
  int bytes = 0;
  double ox = 0, oy = 0;
  // Without a suggested offset the coordinates are written relative to 0, which makes them
  // absolute. The byte size is not written.
  if (!boTrNetGetBestCompressedSizeOffsetByExtent(net, &bytes, &ox, &oy)) ox = oy = 0;
  // Counts and offset must be in the head: the reader stops there at "/POINTS2" and needs them to
  // size the net and to place the points.
  if (!afWriteBodyStarts(doc, sect) || !writeIdLine(doc, kAfKindNets, lTrNetGetID(net)) ||
      !writeExtentLine(doc, &box) || !writeFieldValues(doc, sect, net, fields, user) || !writeGuidLine(doc, guid) ||
      !writeCountLine(doc, "_#POINTS", np) || !writeCountLine(doc, "_#TRIANGLES", nt) ||
      !writeOffsetLine(doc, ox, oy)) {
    return false;
  }
  if (!writePoints(doc, np, ox, oy, [&](int i, GeoPoint3d* p) { return boTrNetGetP(net, i, p); })) return false;
  // A net without triangles gets no heading for them.
  if (nt > 0) {
    std::string& t = doc->scratch;
    t = "/TRIANGLES2\r\n";
    for (int i = 0; i < nt; ++i) {
      int a = 0, b = 0, c = 0;
      boTrNetGetTriangle(net, i, &a, &b, &c);
      t += std::to_string(a);
      t += ' ';
      t += std::to_string(b);
      t += ' ';
      t += std::to_string(c);
      t += "\r\n";
      if (!flushPiece(doc, &t, false)) return false;
    }
    if (!flushPiece(doc, &t, true)) return false;
  }
  // The attributes come after the points, because the reader stores values only for points the net
  // already has.
  return writeAttribs(
      doc, np, [&](int type) { return boTrNetGetUsePointAttrib(net, type); },
      [&](int i, int type) { return iTrNetGetPointAttribInt(net, i, type); });
}

bool boAfCloudWrite(AfDoc* doc, AfSect* sect, GrCloud* cloud, AfFieldValueFn fields, void* user) {
  if (!doc || !sect || !cloud || sect->kind != kAfKindClouds || !doc->out) return false;
  GeoBox2d box;
  vPtCloudGetExtent(cloud, &box);
  vGeoBox2dAddBox(&sect->extent, &box);
  char guid[kGrGuidBufSize];
  vPtCloudGetGuid(cloud, guid);
  const int np = iPtCloudGetPointCount(cloud);
  int bytes = 0;
  double ox = 0, oy = 0;
  if (!boPtCloudGetBestCompressedSizeOffsetByExtent(cloud, &bytes, &ox, &oy)) ox = oy = 0;
  // The same layout as a net without its triangle count and triangles, which is why readNetBody
  // can read both.
  if (!afWriteBodyStarts(doc, sect) || !writeIdLine(doc, kAfKindClouds, lPtCloudGetID(cloud)) ||
      !writeExtentLine(doc, &box) || !writeFieldValues(doc, sect, cloud, fields, user) ||
      !writeGuidLine(doc, guid) || !writeCountLine(doc, "_#POINTS", np) || !writeOffsetLine(doc, ox, oy)) {
    return false;
  }
  return writePoints(doc, np, ox, oy, [&](int i, GeoPoint3d* p) { return boPtCloudGetP(cloud, i, p); }) &&
         writeAttribs(
             doc, np, [&](int type) { return boPtCloudGetUsePointAttrib(cloud, type); },
             [&](int i, int type) { return iPtCloudGetPointAttribInt(cloud, i, type); });
}

// ---------------------------------------------------------------------------------------------------
// Readers

long lAfObjReadNext(AfDoc* doc, AfSect* sect, long* id) {
  if (id) *id = 0;
  if (!doc || !sect || !doc->in) return -1;
  if (doc->old) return afOldReadNext(doc, sect, id);
  // The previous record is given up first, so its body can no longer be read even if this call
  // finds nothing.
  doc->rec.kind = -1;
  doc->rec.bodyPending = false;
  if (!isObjectKind(sect->kind) || !afLocateBody(doc, sect)) return -1;
  const char letter = afKindLetter(sect->kind)[0];
  const char* line = afNextLine(doc, sect);
  for (;;) {
    if (!line) return -1;
    if (line[0] == '[') {
      afHoldLine(doc, sect);
      return -1;
    }
    // This also steps over the coordinate lines of a previous record whose body was not read, so a
    // caller may skip bodies freely.
    if (line[0] != ':' || line[1] != letter) {
      line = afNextLine(doc, sect);
      continue;
    }
    const long recId = iStrToInt(line + 2, nullptr);
    resetRecord(doc, sect);
    const HeadResult h = readRecordHead(doc, sect, &line);
    if (h == kHeadEnd) return -1;
    // line already holds the next line to examine. Reading another one here would lose a ":" line.
    if (h == kHeadPassOver) continue;
    afSplitValues(doc, sect);
    afCopyBindings(sect);
    doc->fieldCursor = 0;
    doc->rec.kind = sect->kind;
    // Set last, when the head is complete. This is what allows the matching body reader to run
    // once.
    doc->rec.bodyPending = true;
    if (id) *id = recId;
    return sect->kind;
  }
}

bool boAfObjIs3d(const AfDoc* doc) { return doc && doc->rec.kind >= 0 && doc->rec.is3d; }

void sAfObjGetGuid(const AfDoc* doc, char* buf) {
  // The caller's buffer must have room for kGrGuidMax characters and the terminator. Without a
  // document it gets an empty text.
  if (buf) sStrCopy(buf, doc ? doc->rec.guid : "", kGrGuidMax + 1);
}

bool boAfLineReadOpt(AfDoc* doc, AfSect* sect, GrLine* line, AfElmDataReadFn elmData) {
  // The older layout has no element data, so the callback is not passed on.
  if (doc && doc->old) return afOldLineRead(doc, sect, line);
  if (!line || !takeBody(doc, sect, kAfKindLines)) return false;
  const AfRecord& r = doc->rec;
  if (r.hasHeight && !r.is3d) vLiLineSetHeight(line, r.height);
  const int n = afReadElements(doc, sect, line, elmData);
  if (r.closed) vLiLineSetAsPolygon(line, 1);
  if (r.guid[0]) vLiLineSetGuid(line, r.guid);
  // A record without points gives false, although its GUID and closed flag have been set on the
  // line by then.
  return n > 0;
}

bool boAfLineRead(AfDoc* doc, AfSect* sect, GrLine* line) { return boAfLineReadOpt(doc, sect, line, nullptr); }

bool boAfPolygonRead(AfDoc* doc, AfSect* sect, GrPolygon* polygon) {
  if (doc && doc->old) return afOldPolygonRead(doc, sect, polygon);
  if (!polygon || !takeBody(doc, sect, kAfKindPolygons)) return false;
  const AfRecord& r = doc->rec;
  if (r.hasHeight && !r.is3d) vLiLineSetHeight(polygon, r.height);
  const int n = afReadElements(doc, sect, polygon, nullptr);
  if (r.guid[0]) vYgPolygonSetGuid(polygon, r.guid);
  return n > 0;
}

bool boAfPointRead(AfDoc* doc, AfSect* sect, GrPoint* point) {
  if (doc && doc->old) return afOldPointRead(doc, sect, point);
  if (!point || !takeBody(doc, sect, kAfKindPoints)) return false;
  const AfRecord& r = doc->rec;
  // The coordinates were read with the head, so no further input is needed here.
  vPoPointSetP(point, r.point);
  vPoPointSetRotation(point, r.rotation);
  if (r.guid[0]) vPoPointSetGuid(point, r.guid);
  return true;
}

bool boAfTextRead(AfDoc* doc, AfSect* sect, GrText* text) {
  if (doc && doc->old) return afOldTextRead(doc, sect, text);
  if (!text || !takeBody(doc, sect, kAfKindTexts)) return false;
  const AfRecord& r = doc->rec;
  // The body already counts as taken, so a text without a label cannot be tried again.
  if (r.label.empty()) return false;
  vTeTextSetLabel(text, r.label.c_str());
  vTeTextSetAlign(text, r.align);
  vTeTextSetP(text, r.point);
  vTeTextSetRotation(text, r.rotation);
  if (r.guid[0]) vTeTextSetGuid(text, r.guid);
  return true;
}

bool boAfNetRead(AfDoc* doc, AfSect* sect, GrNet* net) {
  // The older layout needs no branch here: afOldReadNext delivers only the first four kinds, so
  // takeBody finds no net in such a document.
  if (!net || !takeBody(doc, sect, kAfKindNets)) return false;
  if (!readNetBody(doc, sect, net)) return false;
  if (doc->rec.guid[0]) vTrNetSetGuid(net, doc->rec.guid);
  return true;
}

bool boAfCloudRead(AfDoc* doc, AfSect* sect, GrCloud* cloud) {
  if (!cloud || !takeBody(doc, sect, kAfKindClouds)) return false;
  // A cloud record is read as a net without triangles and then converted. The temporary net is
  // deleted whether or not reading succeeds.
  GrNet* net = TrNetCreate();
  if (!net) return false;
  const bool ok = readNetBody(doc, sect, net);
  if (ok) {
    vTrNetConvertToPointCloud(net, cloud);
    if (doc->rec.guid[0]) vPtCloudSetGuid(cloud, doc->rec.guid);
  }
  vTrNetDelete(net);
  return ok;
}

bool boAfFieldNext(AfDoc* doc, AfSect* sect, char* name, int nameSize, char* value, int valueSize) {
  if (!doc || !sect) return false;
  // The cursor lives in the document and is set to 0 by each read of a record or its fields.
  // Calling until false gives each non-empty column once.
  while (doc->fieldCursor >= 0 && static_cast<size_t>(doc->fieldCursor) < sect->columns.size()) {
    const AfColumn& c = sect->columns[static_cast<size_t>(doc->fieldCursor++)];
    if (c.value.empty()) continue;
    sStrCopy(name, c.name.c_str(), nameSize);
    sStrCopy(value, c.value.c_str(), valueSize);
    return true;
  }
  return false;
}

bool boAfObjReadFields(AfDoc* doc, AfSect* sect, long id) {
  if (!doc || !sect || !doc->in) return false;
  if (doc->old) return afOldReadFields(doc, sect, id);
  sect->bindings.clear();
  // An id of 0 finds nothing; lAfObjReadNext also reports 0 when it has no record.
  if (id == 0 || !isObjectKind(sect->kind) || !afLocateBody(doc, sect)) return false;
  const int saved = sect->pos;
  // The search begins at the first record of the section, so it finds records before the current
  // one too. With duplicate ids the first one wins.
  sect->pos = sect->bodyStart;
  const char letter = afKindLetter(sect->kind)[0];
  bool found = false;
  const char* line = afNextLine(doc, sect);
  while (line && line[0] != '[') {
    if (line[0] == ':' && line[1] == letter && iStrToInt(line + 2, nullptr) == id) {
      found = true;
      // The values replace those of the current record, so boAfFieldNext goes through the fields
      // of the record found here afterwards.
      doc->values.clear();
      for (AfColumn& c : sect->columns) c.value.clear();
      // Looks at every line up to the next record, which collects continued "_FIELDVALUES2" lines
      // as well and passes over the coordinates.
      while ((line = afNextLine(doc, sect)) && line[0] != ':' && line[0] != '[') {
        const char* v;
        if ((v = AF_KEY(line, "_FIELDVALUES2")) || (v = AF_KEY(line, "_FIELDVALUES"))) doc->values.append(v);
      }
      afSplitValues(doc, sect);
      doc->fieldCursor = 0;
      break;
    }
    line = afNextLine(doc, sect);
  }
  doc->held = false;
  // Puts the section back where it was, so that a loop over lAfObjReadNext can look up fields in
  // between without losing its place.
  sect->pos = saved;
  return found;
}

#undef AF_KEY
