// The cross- and long-section sections and their masses lines.
#include "roadfile/sfsectsets.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "foundation/geo.h"
#include "foundation/str.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciirecords.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsection.h"

namespace {

// The writer and the readers below share one text layout. The writer emits key lines and rows in a
// fixed order, and boSfFileReadSections takes them back through a small state machine that knows
// the current section, section line and block. The masses lines travel apart from that text and
// find their entry again by chainage and mass type.
constexpr double kZeroTol = 1e-5;          // a value this near 0 counts as 0
constexpr double kNoRotationAbove = -99998.0;  // a tunnel rotation not above this is none
constexpr double kMassLineChainTol = 0.001;  // a masses-line record names the section this near

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

bool IsZero(double v) { return std::fabs(v) <= kZeroTol; }

// Appends " <v>" with the decimals, trailing zeros and a bare point removed.
void AppendTrimmed(fmt::memory_buffer& out, double v, int decimals) {
  // The blank separates the values. At the start of a point or mass row it is also the first
  // character by which the reader tells a row from a key line.
  out.push_back(' ');
  vSfFileAppendRowValue(out, v, decimals);
}

void AppendNum4(fmt::memory_buffer& out, double v) { AppendTrimmed(out, v, 4); }

// Appends " <v>" with the decimals, zeros kept.
void AppendFixed(fmt::memory_buffer& out, double v, int decimals) {
  out.push_back(' ');
  vSfFileAppendFixed(out, v, decimals);
}

void WritePoint(AfDoc* doc, AfSect* sect, const SfSectionPoint* p) {
  fmt::memory_buffer row;
  AppendNum4(row, p->offset);
  AppendNum4(row, p->height);
  fmt::format_to(fmt::appender(row), FMT_COMPILE(" {}"), iSfSectPtGetCode(p));
  const int flags = iSfSectPtGetFlags(p);
  // ReadPoint takes the columns by position, so an arc of 0 must still be written when flags
  // follow it. Offset 1.5, height 2, code 7, arc 0 and flags 2 give " 1.5 2 7 0 2"; without the
  // flags the row stops after the 7.
  if (flags != 0 || !IsZero(p->arc)) AppendNum4(row, p->arc);
  if (flags != 0) fmt::format_to(fmt::appender(row), " {}", flags);
  vSfFileWriteRow(doc, sect, row);
}

void WriteLine(AfDoc* doc, AfSect* sect, const SfSectionLine* l) {
  // LAYER has to come first: it opens the line block in the reader, and the build keys and point
  // rows below count only while that block is open.
  vSfFileWriteKeyLineFmt(doc, sect, "LAYER {}", static_cast<unsigned>(iSfLayerIdToCode(l->id)));
  if (const SfSectionLineInfo* info = l->info) {
    // Methods below 1 get no key. A line with none of these keys reads back without an info
    // record, because Info creates one only when a key asks for it.
    if (info->buildMethod >= 1) vSfFileWriteKeyLineFmt(doc, sect, "BUILDMETHOD {}", info->buildMethod);
    if (info->interMethod >= 1) vSfFileWriteKeyLineFmt(doc, sect, "INTERMETHOD {}", info->interMethod);
    // A name with blanks goes in double quotes so that it comes back whole.
    if (info->buildMethod == 1 && !info->blockName.empty())
      vSfFileWriteKeyLineFmt(doc, sect, "BLOCKNAME {}", SfFileTokenText(info->blockName.c_str()));
    if (info->oppositeDiagonal) vSfFileWriteKeyLine(doc, sect, "OPPOSITEDIAGONAL 1");
  }
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) WritePoint(doc, sect, p);
}

void WritePlacement(AfDoc* doc, AfSect* sect, const SfSection* s) {
  if (s->flags & kSfSectLClipSet) vSfFileWriteKeyLineFmt(doc, sect, "LCLIPDIST {:.3f}", s->lClipDist);
  if (s->flags & kSfSectRClipSet) vSfFileWriteKeyLineFmt(doc, sect, "RCLIPDIST {:.3f}", s->rClipDist);
  // The whole word goes out, lock bit included, which is why cross sections need no LOCKED line.
  // It follows the clip distances because the reader assigns the word over the bits that those
  // keys set, and the word already holds them.
  if (s->flags != 0) vSfFileWriteKeyLineFmt(doc, sect, "FLAGS {}", s->flags);
  if (s->clipInCorner != 0) vSfFileWriteKeyLineFmt(doc, sect, "CLIPINCORNER {}", s->clipInCorner);
  fmt::memory_buffer row;  // "CLRANG x y leftWidth rightWidth direction skew"
  row.append(std::string_view("CLRANG"));
  AppendFixed(row, s->centre.x, 5);
  AppendFixed(row, s->centre.y, 5);
  AppendFixed(row, s->leftWidth, 3);
  AppendFixed(row, s->rightWidth, 3);
  AppendFixed(row, s->direction, 6);
  AppendTrimmed(row, s->skew, 6);
  vSfFileWriteRow(doc, sect, row);
  // The reader of CLTILT stores only the two numbers; the tilted bit itself comes back through
  // FLAGS.
  if (s->flags & kSfSectTilted) vSfFileWriteKeyLineFmt(doc, sect, "CLTILT {:.8f} {:.5f}", s->tiltSlope, s->tiltHeight);
  // A rotation of -99999 fails the second test and gets no line, just like one within 0.00001 of
  // 0.
  if (!IsZero(s->tunnelRotation) && s->tunnelRotation > kNoRotationAbove)
    vSfFileWriteKeyLineFmt(doc, sect, "TUNNELROTATION {:.3f}", s->tunnelRotation);
}

void WriteSection(AfDoc* doc, AfSect* sect, const SfSection* s, bool cross) {
  fmt::memory_buffer chain;
  chain.append(std::string_view(":CHAIN"));
  // Four decimals, as in the CHAIN column of the masses lines, so both texts name a section by the
  // same rounded chainage.
  AppendFixed(chain, s->chainage, 4);
  vSfFileWriteRow(doc, sect, chain);
  if (cross)
    WritePlacement(doc, sect, s);
  else if (s->flags & kSfSectLocked)
    vSfFileWriteKeyLine(doc, sect, "LOCKED 1");  // keeps the mass lines of a locked long section
  // The key is written only when rows follow. Entries are written for unlocked sections too; the
  // lock matters only for their host lines.
  if (pSfSectGetFirstMass(s)) {
    vSfFileWriteKeyLine(doc, sect, "MASS");
    for (const SfSectionMass* m = pSfSectGetFirstMass(s); m; m = pSfSectMassGetNext(m)) {
      fmt::memory_buffer row;
      // The type is unsigned in memory but written signed, matching ReadMass, which reads a signed
      // integer and casts it back. A type with all 32 bits set goes out as -1.
      fmt::format_to(fmt::appender(row), " {}", static_cast<int32_t>(m->massType));
      AppendNum4(row, m->value1);
      AppendNum4(row, m->value2);
      vSfFileWriteRow(doc, sect, row);
    }
  }
  for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) WriteLine(doc, sect, l);
}

// ---------------------------------------------------------------------------------------------
// Reading a set

enum class Block { kNone, kMass, kLine };

SfSectionLineInfo* Info(SfSectionLine* line) {
  // The record is created on the first build key of a line, so a null info means that no such key
  // was seen.
  if (!line->info) line->info = new SfSectionLineInfo();
  return line->info;
}

// The integer after a key, or def when the line ends there.
int IntOr(const char* cur, int def) {
  char token[kSfFileLineSize];
  // The look-ahead runs on a copy, so cur still stands before the number when it is parsed.
  // "BUILDMETHOD 3" gives 3, and "BUILDMETHOD" alone gives the default 1.
  const char* probe = cur;
  if (!*sSfFileNextToken(token, &probe)) return def;
  return iSfFileNextInt(&cur);
}

// A key that belongs to the section line being read; false for any other key.
bool ReadLineKey(SfSectionLine* line, const char* key, const char* cur) {
  if (Key(key, "BUILDMETHOD")) {
    Info(line)->buildMethod = IntOr(cur, 1);
  } else if (Key(key, "INTERMETHOD")) {
    Info(line)->interMethod = IntOr(cur, 1);
  } else if (Key(key, "BLOCKNAME")) {
    char token[kSfFileLineSize];
    Info(line)->blockName = sSfFileNextToken(token, &cur);
  } else if (Key(key, "OPPOSITEDIAGONAL")) {
    Info(line)->oppositeDiagonal = iSfFileNextInt(&cur) != 0;
  } else {
    // The caller takes false as the end of the line block and then tries the key as one of the set
    // or the section.
    return false;
  }
  return true;
}

void ReadPoint(SfSectionLine* line, const char* text) {
  SfSectionPoint* p = pSfSectLineInsertPt(line, nullptr);
  if (!p) return;
  const char* cur = text;
  // The calls advance cur, so their order is the column order. Columns left out by WritePoint read
  // as 0, which is the value they stood for.
  p->offset = static_cast<float>(dSfFileNextDouble(&cur));
  p->height = static_cast<float>(dSfFileNextDouble(&cur));
  vSfSectPtSetCode(p, iSfFileNextInt(&cur));
  p->arc = static_cast<float>(dSfFileNextDouble(&cur));
  // Only the two lowest bits are kept: 7 becomes 3, and 4 becomes 0.
  vSfSectPtSetFlags(p, iSfFileNextInt(&cur) & 3);
}

void ReadMass(SfSection* s, const char* text) {
  const char* cur = text;
  const int type = iSfFileNextInt(&cur);
  // The type is needed to create the entry, so it is read ahead of the two values. If no entry
  // comes back, the row is dropped.
  SfSectionMass* m = pSfSectAddMass(s, nullptr, static_cast<uint32_t>(type));
  if (!m) return;
  m->value1 = dSfFileNextDouble(&cur);
  m->value2 = dSfFileNextDouble(&cur);
}

// The unsigned 32-bit word after a key (FLAGS is written with every bit); 0 when it is missing.
uint32_t NextWord(const char* cur) {
  if (!cur) return 0;
  char* end = nullptr;
  // Parsed as unsigned because a word with the top bit set, such as 2147483648, does not fit a
  // signed 32-bit integer. Text without digits gives 0.
  return static_cast<uint32_t>(std::strtoul(cur, &end, 10));
}

// A key of the current section.
void ReadSectionKey(SfSection* s, const char* key, const char* cur) {
  if (Key(key, "LOCKED")) {
    vSfSectSetFlag(s, kSfSectLocked, iSfFileNextInt(&cur) != 0);
  } else if (Key(key, "LCLIPDIST")) {
    s->lClipDist = static_cast<float>(dSfFileNextDouble(&cur));
    // The key sets its own bit, so a clip distance counts even in a section without a FLAGS line.
    s->flags |= kSfSectLClipSet;
  } else if (Key(key, "RCLIPDIST")) {
    s->rClipDist = static_cast<float>(dSfFileNextDouble(&cur));
    s->flags |= kSfSectRClipSet;
  } else if (Key(key, "FLAGS")) {
    // This replaces the whole word, including bits set by keys read earlier in the section; keys
    // that follow add to it again.
    s->flags = NextWord(cur);
  } else if (Key(key, "CLIPINCORNER")) {
    s->clipInCorner = iSfFileNextInt(&cur);
  } else if (Key(key, "CLRANG")) {
    s->centre.x = dSfFileNextDouble(&cur);
    s->centre.y = dSfFileNextDouble(&cur);
    s->leftWidth = static_cast<float>(dSfFileNextDouble(&cur));
    s->rightWidth = static_cast<float>(dSfFileNextDouble(&cur));
    s->direction = dSfFileNextDouble(&cur);
    s->skew = dSfFileNextDouble(&cur);
    // CLRANG carries no end points, so they are updated here, after all of its values are in
    // place.
    vSfSectUpdatePlanEnds(s);
  } else if (Key(key, "CLRPOINTS")) {
    // The older placement: the centre and both end points.
    s->centre.x = dSfFileNextDouble(&cur);
    s->centre.y = dSfFileNextDouble(&cur);
    s->leftEnd.x = dSfFileNextDouble(&cur);
    s->leftEnd.y = dSfFileNextDouble(&cur);
    s->rightEnd.x = dSfFileNextDouble(&cur);
    s->rightEnd.y = dSfFileNextDouble(&cur);
    // This form works the other way round: the ends are given, and the widths and the direction
    // are derived from them. With the centre at (10, 10) and the left end at (7, 6) the left width
    // is 5. The direction runs from the left end to the right end.
    s->leftWidth = static_cast<float>(dGeoDistance(&s->centre, &s->leftEnd));
    s->rightWidth = static_cast<float>(dGeoDistance(&s->centre, &s->rightEnd));
    s->direction = dGeoBearing(&s->leftEnd, &s->rightEnd);
  } else if (Key(key, "CLTILT")) {
    s->tiltSlope = dSfFileNextDouble(&cur);
    s->tiltHeight = dSfFileNextDouble(&cur);
  } else if (Key(key, "TUNNELROTATION")) {
    s->tunnelRotation = dSfFileNextDouble(&cur);
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the masses lines

// Hands a line read for a mass entry to the entry, freeing the line it held in that place.
void Attach(SfSectionMass* m, GrLine* line, bool exact) {
  // The slot is a reference to the member itself, so the assignment below changes the entry. When
  // two records name the same place, the later one stays and the earlier line is freed.
  GrLine*& slot = exact ? m->exactLine : m->secondLine;
  if (slot) vLiLineDelete(slot);
  slot = line;
}

// ---------------------------------------------------------------------------------------------
// The registry entries

struct SetSlots {
  SfSectionSet* (*get)(const SfDb*);  // the committed set
  void (*set)(SfDb*, SfSectionSet*);  // stores a set (frees nothing)
  uint32_t mode;                      // mode of the set
};

// The two constants are template arguments of the functions below, which gives each registry entry
// plain functions already tied to its set.
constexpr SetSlots kCross{pSfDbGetCrossSections, vSfDbSetCrossSections, 0};
constexpr SetSlots kLong{pSfDbGetLongSections, vSfDbSetLongSections, 1};

template <const SetSlots& S>
bool HasSections(const SfDb* db) {
  return pSfSectsGetFirst(S.get(db)) != nullptr;
}

template <const SetSlots& S>
bool HasLocked(const SfDb* db) {
  // The masses section exists only if some section is locked, the same condition by which
  // vSfFileWriteMassesLines picks its sections.
  return boSfSectsHasLocked(S.get(db));
}

template <const SetSlots& S>
bool WriteSet(SfFileWriter& w) {
  vSfFileWriteSections(w.doc, w.sect, S.get(w.db));
  return true;
}

template <const SetSlots& S>
bool WriteMassesLines(SfFileWriter& w) {
  return vSfFileWriteMassesLines(w.doc, w.sect, S.get(w.db));
}

template <const SetSlots& S>
bool FillSet(SfFileReader& r, SfSectionSet* set) {
  // The text does not name its mode, and boSfFileReadSections does not set it. Without this line a
  // later write could not tell whether to put out the placement keys.
  set->mode = S.mode;
  return boSfFileReadSections(r.doc, r.sect, set) != 0;
}

template <const SetSlots& S>
bool ReadSet(SfFileReader& r) {
  return SfFileReadPart<SfSectionSet>(r, S.get, S.set, false, FillSet<S>);
}

template <const SetSlots& S>
bool ReadMassesLines(SfFileReader& r) {
  // The lines go straight into the set held by the database, so its sections must have been read
  // before; onlyAfter in the registry entries states that order.
  return boSfFileReadMassesLines(r.doc, r.sect, S.get(r.db)) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void vSfFileWriteSections(AfDoc* doc, AfSect* sect, const SfSectionSet* set) {
  if (!sect || !set) return;
  // Mode 0 is the cross sections. Other modes get no placement keys, only LOCKED where it applies.
  const bool cross = set->mode == 0;
  for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) WriteSection(doc, sect, s, cross);
}

// The column numbers follow the order of the columns text in the registry entries,
// "CHAIN;MASSID;EXACTLINE", and must change with it. The returned text lies in the user's buffer
// and lasts until the next call overwrites it. Other columns, or a null user, return 0.
int iSfFileFmtMassLineValue(void* user, const void* /*line*/, int column, const char** text) {
  auto* u = static_cast<SfMassLineUser*>(user);
  if (!u) return 0;
  fmt::format_to_n_result<char*> r{};
  switch (column) {
    // One byte less than the buffer is offered, so the terminator after r.out still fits when the
    // text is cut off.
    case 0: r = fmt::format_to_n(u->buf, sizeof u->buf - 1, "{:.4f}", u->chainage); break;
    case 1: r = fmt::format_to_n(u->buf, sizeof u->buf - 1, "{}", u->massId); break;
    case 2: r = fmt::format_to_n(u->buf, sizeof u->buf - 1, "{}", u->exact); break;
    default: return 0;
  }
  *r.out = '\0';
  *text = u->buf;
  return 1;
}

bool vSfFileWriteMassesLines(AfDoc* doc, AfSect* sect, const SfSectionSet* set) {
  // Having nothing to write counts as success; false is kept for a failed write.
  if (!sect || !set) return true;
  // One record serves the whole walk: the chainage changes per section, the mass id per entry and
  // the exact flag per line.
  SfMassLineUser user;
  for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    if (!(s->flags & kSfSectLocked)) continue;
    user.chainage = s->chainage;
    for (const SfSectionMass* m = pSfSectGetFirstMass(s); m; m = pSfSectMassGetNext(m)) {
      user.massId = static_cast<int32_t>(m->massType);
      // An entry gives up to two records, one for each line it holds. The flag tells the reader
      // which of the two places a line came from.
      for (const auto& [line, exact] : {std::pair{m->exactLine, 1}, std::pair{m->secondLine, 0}}) {
        if (!line) continue;
        user.exact = exact;
        if (!boAfLineWrite(doc, sect, line, iSfFileFmtMassLineValue, &user)) return false;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

int boSfFileReadSections(AfDoc* doc, AfSect* sect, SfSectionSet* set) {
  if (!set) return 0;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfSection* section = nullptr;  // the section being read
  SfSectionLine* line = nullptr;  // its line being read (Block::kLine)
  Block block = Block::kNone;
  for (const char* text; lines.Next(&text);) {
    // Rows are told by their first character, before the line is split into tokens.
    if (boSfFileIsRowLine(text)) {
      // The block guards the pointers: kMass is set only with a section, kLine only with a line.
      // Rows outside both blocks are skipped.
      if (block == Block::kMass)
        ReadMass(section, text);
      else if (block == Block::kLine)
        ReadPoint(line, text);
      continue;
    }
    const char* cur = text;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    // Keys of the section line are tried first and leave the block open, so points may follow
    // them. Any other key closes the block, even an unknown one.
    if (block == Block::kLine && ReadLineKey(line, key, cur)) continue;
    block = Block::kNone;
    line = nullptr;
    if (Key(key, ":GROUPEND")) break;
    if (Key(key, ":CHAIN")) {
      // If no section is created, the pointer is null and everything up to the next :CHAIN is
      // skipped instead of landing in the section before.
      section = pSfSectsAddSection(set, nullptr, dSfFileNextDouble(&cur));
      continue;
    }
    if (!section) continue;
    if (Key(key, "MASS")) {
      block = Block::kMass;
    } else if (Key(key, "LAYER")) {
      line = pSfSectAddLine(section, nullptr, lSfFileNextLayerId(&cur));
      // Without a new line the block stays closed, so the points of this layer are not added to
      // another one.
      if (line) block = Block::kLine;
    } else {
      ReadSectionKey(section, key, cur);
    }
  }
  return 1;
}

void vSfFileReadMassLineFields(AfDoc* doc, AfSect* sect, double* chainage, int* massId, int* exact,
                               unsigned* found) {
  unsigned has = 0;
  *chainage = 0.0;
  *massId = 0;
  *exact = 0;
  char name[80];
  char value[256];
  // Fields are told by name, so their order in the record does not matter. If a name occurs twice,
  // the later value wins.
  while (boAfFieldNext(doc, sect, name, sizeof name, value, sizeof value)) {
    if (Key(name, "CHAIN")) {
      *chainage = dStrToDouble(value, nullptr);
      has |= kSfMassLineHasChain;
    } else if (Key(name, "MASSID")) {
      *massId = iStrToInt(value, nullptr);
      has |= kSfMassLineHasMassId;
    } else if (Key(name, "EXACTLINE")) {
      *exact = iStrToInt(value, nullptr);
      has |= kSfMassLineHasExact;
    }
  }
  // The mask is what separates a field that is missing from one that holds 0, since both leave 0
  // in the value.
  if (found) *found = has;
}

int boSfFileReadMassesLines(AfDoc* doc, AfSect* sect, SfSectionSet* set) {
  SfSection* from = pSfSectsGetFirst(set);  // the search position: the last section found
  long id = 0;
  while (lAfObjReadNext(doc, sect, &id) >= 0) {
    GrLine* line = LiLineCreate(0, 0, boAfObjIs3d(doc) ? 1 : 0);
    if (!line) continue;
    vLiLineSetID(nullptr, line, id);
    boAfLineRead(doc, sect, line);
    double chainage = 0.0;
    int massId = 0;
    int exact = 0;
    unsigned found = 0;
    vSfFileReadMassLineFields(doc, sect, &chainage, &massId, &exact, &found);
    // A record that does not say where it belongs is dropped, never attached by guesswork.
    const unsigned needed = kSfMassLineHasChain | kSfMassLineHasMassId;
    // The search starts at the last section found, and a record without a match leaves that
    // position unchanged. The tolerance of 0.001 exceeds the largest rounding error of four
    // decimals, 0.00005.
    SfSection* s = (found & needed) == needed ? pSfSectFindNearest(from, chainage, kMassLineChainTol) : nullptr;
    SfSectionMass* m = nullptr;
    if (s) {
      from = s;
      m = pSfSectFindMass(s, static_cast<uint32_t>(massId));
    }
    // The line was created before its target was known, so it must end here in one of two ways:
    // owned by the entry or deleted.
    if (m)
      Attach(m, line, exact != 0);
    else
      vLiLineDelete(line);
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------

extern const SfFileSection kSfSectCrossSections = {
    .name = "CROSSECTIONS",
    .present = HasSections<kCross>,
    .write = WriteSet<kCross>,
    .read = ReadSet<kCross>,
};

extern const SfFileSection kSfSectCsectMassLines = {
    .name = "CSECTSMASSESLINES",
    .kind = kAfKindLines,
    .columns = "CHAIN;MASSID;EXACTLINE",
    .present = HasLocked<kCross>,
    .write = WriteMassesLines<kCross>,
    .read = ReadMassesLines<kCross>,
    .onlyAfter = "CROSSECTIONS",
};

// Long sections share the code of the cross sections, but their mode of 1 leaves out the
// placement, and their lock travels as a LOCKED line.
extern const SfFileSection kSfSectLongSections = {
    .name = "LONGSECTIONS",
    .present = HasSections<kLong>,
    .write = WriteSet<kLong>,
    .read = ReadSet<kLong>,
};

extern const SfFileSection kSfSectLsectMassLines = {
    .name = "LSECTSMASSESLINES",
    .kind = kAfKindLines,
    .columns = "CHAIN;MASSID;EXACTLINE",
    .present = HasLocked<kLong>,
    .write = WriteMassesLines<kLong>,
    .read = ReadMassesLines<kLong>,
    .onlyAfter = "LONGSECTIONS",
};
