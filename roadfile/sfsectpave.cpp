// The pavement section.
#include "roadfile/sfsectpave.h"

#include <cstring>
#include <string>

#include "design/pavement.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"

namespace {

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// Ten slot values as " v0 v1 ... v9" with three decimals.
template <class Get, class Rec>
std::string Slots(Get get, const Rec* rec) {
  // The text starts with a blank, so callers can join it straight to a key: "WIDTH" and 1.5 in the
  // first slot begin "WIDTH 1.500".
  std::string text;
  for (int i = 0; i < kSfPavementSlots; ++i) text += fmt::format(" {:.3f}", get(rec, i));
  return text;
}

void Line(AfDoc* doc, AfSect* sect, const std::string& text) { vSfFileWriteKeyLine(doc, sect, text.c_str()); }

// Writes one line per section of a single kind. The kind is not written as a number; the key alone
// carries it, so kind and key must match the pairing in ReadPavement: 0 for soil, 1 for rock.
void WriteSections(AfDoc* doc, AfSect* sect, const SfPavement* t, int kind, const char* key) {
  for (const SfPavementSection* s = pSfPavementFirstSection(t, kind); s; s = pSfPavementSectionNext(s))
    Line(doc, sect, fmt::format("{} {:.3f} {:.3f} {}", key, s->from, s->to, s->package));
}

// The package line has to come first and each surface, layer or edge line before its own values,
// because the reader attaches a value to the block opened last. Blocks carry no end line; the next
// block line closes them.
void WritePackage(AfDoc* doc, AfSect* sect, const SfPavementPackage* p) {
  Line(doc, sect, fmt::format(":PAVEMENTPACKAGE {} {}", p->id, SfFileNameToken(p->name)));
  std::string under = "UNDERMEDIAN";
  for (int i = 0; i < kSfPavementSlots; ++i) under += fmt::format(" {}", p->underMedian[i]);
  Line(doc, sect, under);
  Line(doc, sect, fmt::format("OUTEREDGETOTERRAIN {} {}", p->edgeToTerrain[0], p->edgeToTerrain[1]));
  Line(doc, sect, fmt::format("OUTEREDGETOTERRAINSLOPE {:.3f} {:.3f}", p->edgeTerrSlope[0], p->edgeTerrSlope[1]));
  Line(doc, sect, fmt::format("USESURFACEEDGE {} {}", p->useSurfEdge[0], p->useSurfEdge[1]));
  Line(doc, sect, fmt::format("OUTEREDGETODEEPROCKBLAST {} {}", p->edgeToBlast[0], p->edgeToBlast[1]));
  Line(doc, sect, fmt::format("EXCAVATIONSLOPE {:.3f} {:.3f}", p->excavSlope[0], p->excavSlope[1]));
  for (const SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s)) {
    Line(doc, sect, fmt::format(":PAVEMENTSURFACE {}", s->number));
    Line(doc, sect, fmt::format("MINTHICKNESS {:.3f}", s->minThick));
    Line(doc, sect, "THICKNESS" + Slots(dSfPavementSurfaceGetThickness, s));
    Line(doc, sect, "MAXTHICKNESS" + Slots(dSfPavementSurfaceGetMaxThick, s));
  }
  for (const SfPavementGradLayer* g = pSfPavementPackageFirstGradLayer(p); g; g = pSfPavementGradLayerNext(g)) {
    Line(doc, sect, fmt::format(":PAVEMENTGRADUALLYCHANGINGLAYER {}", g->layer));
    Line(doc, sect, fmt::format("EXTRAWIDTH {:.3f}", g->extraWidth));
    Line(doc, sect, fmt::format("GRADIENT {:.3f}", g->gradient));
    Line(doc, sect, fmt::format("TRANSITIONGRADIENT {:.3f}", g->transGradient));
    // Written as 1 or 0, because the reader takes the flag as an integer and tests it against
    // zero.
    Line(doc, sect, fmt::format("THINNEREXTENSION {}", g->thinnerExt ? 1 : 0));
  }
  for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(p); e; e = pSfPavementSurfEdgeNext(e)) {
    Line(doc, sect, fmt::format(":PAVEMENT_SURFACEEDGE {}", e->surface));
    Line(doc, sect, fmt::format("CODE {}", e->code));
    Line(doc, sect, "WIDTH" + Slots(dSfPavementSurfEdgeGetWidth, e));
    Line(doc, sect, "SLOPE" + Slots(dSfPavementSurfEdgeGetSlope, e));
  }
}

// Ten numbers into the slots (missing ones 0.0).
template <class Set, class Rec>
void ReadSlots(const char* cur, Set set, Rec* rec, bool oldInherit) {
  for (int i = 0; i < kSfPavementSlots; ++i) {
    double v = dSfFileNextDouble(&cur);
    // Old files mark an inherited value with a large negative number. The test is a limit and not
    // an equality, so a value read as -99999.0 becomes the inherit constant, while -5.0 stays a
    // plain number.
    if (oldInherit && v <= -99998.0) v = kSfPavementInherit;
    set(rec, i, v);
  }
}

// The two side values of a package key, left first.
void ReadPair(const char* cur, int32_t* pair) {
  // The cursor is a copy, so the caller's position does not move. The type of the package field
  // picks this integer version or the one for doubles.
  pair[0] = iSfFileNextInt(&cur);
  pair[1] = iSfFileNextInt(&cur);
}
void ReadPair(const char* cur, double* pair) {
  pair[0] = dSfFileNextDouble(&cur);
  pair[1] = dSfFileNextDouble(&cur);
}

// Fills the table from the key lines until the section has no more of them; no end key is looked
// for. The result is 0 only for a null table. Unknown keys, and keys whose block is not open, are
// passed over. Values without a line keep what the table already held.
int ReadPavement(AfDoc* doc, AfSect* sect, int dataVersion, SfPavement* t) {
  if (!t) return 0;
  // True up to version 6, false from version 7 on. It affects THICKNESS only; the other slot rows
  // are stored as read.
  const bool oldInherit = dataVersion <= 6;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  // The open blocks. At most one of surf, grad and edge is set at a time, which decides whether
  // keys such as THICKNESS, GRADIENT or WIDTH are accepted and where their values go.
  SfPavementPackage* pkg = nullptr;
  SfPavementSurface* surf = nullptr;
  SfPavementGradLayer* grad = nullptr;
  SfPavementSurfEdge* edge = nullptr;
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (Key(key, "CUTANTIFREEZEFILLING")) {
      vSfPavementSetCutAfFilling(t, iSfFileNextInt(&cur) != 0);
    } else if (Key(key, "CUTANTIFREEZEMINFILLHEIGHT")) {
      char value[kSfFileLineSize];
      // Looks ahead on a copy of the cursor, so the number can still be read from cur. A key
      // without a value stores -99999.0, which the writer treats as unset; a plain read would give
      // 0.0, a real height.
      const char* probe = cur;
      t->cutAfMinFill = *sSfFileNextToken(value, &probe) ? dSfFileNextDouble(&cur) : -99999.0;
    } else if (Key(key, "CUTANTIFREEZEDEEPROCKBLAST")) {
      vSfPavementSetCutAfRockBlast(t, iSfFileNextInt(&cur) != 0);
    } else if (Key(key, ":PAVEMENTSECTIONSOIL") || Key(key, ":PAVEMENTSECTIONROCK")) {
      // All three numbers are read before the insertion, which needs the start and the kind. If no
      // section comes back, the line is dropped.
      const double from = dSfFileNextDouble(&cur);
      const double to = dSfFileNextDouble(&cur);
      const int id = iSfFileNextInt(&cur);
      if (SfPavementSection* s = pSfPavementInsertSection(t, from, Key(key, ":PAVEMENTSECTIONSOIL") ? 0 : 1)) {
        s->to = to;
        s->package = id;
      }
    } else if (Key(key, ":PAVEMENTPACKAGE")) {
      const int id = iSfFileNextInt(&cur);
      pkg = pSfPavementAddPackage(t, id);
      // A new package closes the inner block of the one before; otherwise a following THICKNESS
      // line would still change the earlier package's surface.
      surf = nullptr;
      grad = nullptr;
      edge = nullptr;
      vSfPavementPackageSetName(pkg, SfFileNextText(&cur).c_str());
    } else if (Key(key, ":PAVEMENTAPPEARINGS")) {
      SfPavementAppearings* list = SfPavementAppearingsCreate();
      if (!list) continue;
      // The old list is fetched before the new one takes its place and is deleted only afterwards,
      // so the table never points to a deleted list. A second block of this key therefore replaces
      // the first instead of adding to it.
      SfPavementAppearings* old = pSfPavementGetAppearings(t);
      vSfPavementSetAppearings(t, list);
      vSfPavementAppearingsDelete(&old);
      vSfFileReadPavementRows(lines, list);
    } else if (pkg && Key(key, "UNDERMEDIAN")) {
      for (int i = 0; i < kSfPavementSlots; ++i) pkg->underMedian[i] = iSfFileNextInt(&cur);
    } else if (pkg && Key(key, "OUTEREDGETOTERRAIN")) {
      ReadPair(cur, pkg->edgeToTerrain);
    } else if (pkg && Key(key, "OUTEREDGETOTERRAINSLOPE")) {
      ReadPair(cur, pkg->edgeTerrSlope);
    } else if (pkg && Key(key, "USESURFACEEDGE")) {
      ReadPair(cur, pkg->useSurfEdge);
    } else if (pkg && Key(key, "OUTEREDGETODEEPROCKBLAST")) {
      ReadPair(cur, pkg->edgeToBlast);
    } else if (pkg && Key(key, "EXCAVATIONSLOPE")) {
      ReadPair(cur, pkg->excavSlope);
    } else if (pkg && Key(key, ":PAVEMENTSURFACE")) {
      // Opening one kind of inner block closes the other two, so a WIDTH line after a surface line
      // no longer reaches an earlier edge.
      grad = nullptr;
      edge = nullptr;
      surf = pSfPavementPackageAddSurface(pkg, iSfFileNextInt(&cur));
    } else if (pkg && Key(key, ":PAVEMENTGRADUALLYCHANGINGLAYER")) {
      surf = nullptr;
      edge = nullptr;
      grad = pSfPavementPackageAddGradLayer(pkg, iSfFileNextInt(&cur));
    } else if (pkg && Key(key, ":PAVEMENT_SURFACEEDGE")) {
      surf = nullptr;
      grad = nullptr;
      edge = pSfPavementPackageAddSurfEdge(pkg, iSfFileNextInt(&cur));
    } else if (surf && Key(key, "MINTHICKNESS")) {
      surf->minThick = dSfFileNextDouble(&cur);
    } else if (surf && Key(key, "THICKNESS")) {
      ReadSlots(cur, vSfPavementSurfaceSetThickness, surf, oldInherit);
    } else if (surf && Key(key, "MAXTHICKNESS")) {
      ReadSlots(cur, vSfPavementSurfaceSetMaxThick, surf, false);
    } else if (grad && Key(key, "EXTRAWIDTH")) {
      grad->extraWidth = dSfFileNextDouble(&cur);
    } else if (grad && Key(key, "GRADIENT")) {
      grad->gradient = dSfFileNextDouble(&cur);
    } else if (grad && Key(key, "TRANSITIONGRADIENT")) {
      grad->transGradient = dSfFileNextDouble(&cur);
    } else if (grad && Key(key, "THINNEREXTENSION")) {
      vSfPavementGradLayerSetThinnerExt(grad, iSfFileNextInt(&cur) != 0);
    } else if (edge && Key(key, "CODE")) {
      edge->code = iSfFileNextInt(&cur);
    } else if (edge && Key(key, "WIDTH")) {
      ReadSlots(cur, vSfPavementSurfEdgeSetWidth, edge, false);
    } else if (edge && Key(key, "SLOPE")) {
      ReadSlots(cur, vSfPavementSurfEdgeSetSlope, edge, false);
    }
  }
  return 1;
}

bool HasPavement(const SfDb* db) { return boSfPavementHasData(pSfDesignGetPavement(pSfDbGetDesign(db))) != 0; }

bool WritePavement(SfFileWriter& w) {
  vSfFileWritePavement(w.doc, w.sect, pSfDesignGetPavement(pSfDbGetDesign(w.db)));
  return true;
}

bool FillPavement(SfFileReader& r, SfPavement* t) { return ReadPavement(r.doc, r.sect, r.dataVersion, t) != 0; }

bool ReadPavementSection(SfFileReader& r) {
  if (!SfFileReadDesignPart<SfPavement>(r, pSfDesignGetPavement, vSfDesignSetPavement, FillPavement)) return false;
  // Noted only after the design part was read successfully.
  r.NoteEntry("PAVEMENT");
  return true;
}

}  // namespace

void vSfFileWritePavement(AfDoc* doc, AfSect* sect, const SfPavement* t) {
  if (!t) return;
  // Flags that are off and an unset height get no line. With -99999.0 the height is left out,
  // while 0.0 is written as "0.000".
  if (t->cutAfFilling) vSfFileWriteKeyLine(doc, sect, "CUTANTIFREEZEFILLING 1");
  if (t->cutAfMinFill > -99998.0) Line(doc, sect, fmt::format("CUTANTIFREEZEMINFILLHEIGHT {:.3f}", t->cutAfMinFill));
  if (t->cutAfRockBlast) vSfFileWriteKeyLine(doc, sect, "CUTANTIFREEZEDEEPROCKBLAST 1");
  WriteSections(doc, sect, t, 0, ":PAVEMENTSECTIONSOIL");
  WriteSections(doc, sect, t, 1, ":PAVEMENTSECTIONROCK");
  for (const SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    WritePackage(doc, sect, p);
  // The key line is written even for a list without entries, so reading it back gives an empty
  // list and not a missing one.
  if (const SfPavementAppearings* list = pSfPavementGetAppearings(t)) {
    vSfFileWriteKeyLine(doc, sect, ":PAVEMENTAPPEARINGS");
    for (const SfPavementAppearing* e = pSfPavementAppearingFirst(list); e; e = pSfPavementAppearingNext(e))
      Line(doc, sect, fmt::format(" {:.4f} {:.4f} {}", e->from, e->to, e->flag));
  }
}

int boSfFileReadPavement(AfDoc* doc, AfSect* sect, const SfDb* db, SfPavement* table) {
  // Without a database the version counts as 13, which is above 6, so thickness values are stored
  // unchanged.
  return ReadPavement(doc, sect, db ? iSfDbGetDataVersion(db) : 13, table);
}

// Appends one entry per row, in file order, to the list the caller passes. The first line that is
// not a row goes back to the cursor, so the caller's key loop sees it next. If an entry cannot be
// created, its row is used up and reading goes on.
void vSfFileReadPavementRows(SfFileLines& lines, SfPavementAppearings* list) {
  for (const char* line; lines.Next(&line);) {
    if (!*line) continue;
    if (!boSfFileIsRowLine(line)) {
      lines.Unread();
      return;
    }
    const char* cur = line;
    SfPavementAppearing* e = pSfPavementAppearingNewBefore(list, nullptr);
    if (!e) continue;
    e->from = dSfFileNextDouble(&cur);
    e->to = dSfFileNextDouble(&cur);
    e->flag = iSfFileNextInt(&cur);
  }
}

extern const SfFileSection kSfSectPavement = {
    .name = "PAVEMENT",
    .flags = kSfSectNeedsDesign,
    .present = HasPavement,
    .write = WritePavement,
    .read = ReadPavementSection,
};
