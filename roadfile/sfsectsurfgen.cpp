// SURFGEN: the surface generation table of the design data. Per group (one per road layer) its
// settings, optional reference heights and surface bounds, then its surfaces, each with its
// description and one row per point (chainage, width, slope, jump flag).
#include <cmath>
#include <string>

#include "design/surfgen.h"
#include "foundation/geo.h"
#include "foundation/textitem.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsectdesign.h"

namespace {

// Turns the surface generation table into key lines and back. Writing walks the groups and, within
// each, the settings, the two optional lists and the surfaces with their points. Reading is one
// loop over a line source that it shares with the part readers: a key opens a group, a list or a
// surface, and the reader for that part takes the lines that follow. Settings act on the group
// opened last, so a group line has to come before them. Files up to data version 5 hold the
// reference heights in another row form, which is turned into the present one while reading.
constexpr int kDescrSize = 1000;  // room of a quoted description

// A file layer code as the unsigned number the files hold.
unsigned FileCode(SfLayerId id) { return static_cast<unsigned>(iSfLayerIdToCode(id)); }

// The number with the given decimals, without trailing zeros and without a bare decimal point.
std::string Trimmed(double v, int decimals) {
  fmt::memory_buffer out;
  vSfFileAppendRowValue(out, v, decimals);
  return fmt::to_string(out);
}

// Works through a local writer only to have its formatted line call; document and section are the
// caller's. Settings at zero, and clip layers without a layer kind, get no line.
void WriteGroup(AfDoc* doc, AfSect* sect, const SfSurfGroup* g) {
  SfFileWriter w;
  w.doc = doc;
  w.sect = sect;
  w.Linef(":SURFACES {}", FileCode(g->layerId));
  w.Linef("REFSURF {}", g->refSurf);
  // The bound is far below the smallest float, so in effect every height other than zero is
  // written, negative ones included.
  if (std::fabs(g->refHeight) > 1.7e-300) w.Linef("REFHEIGHT {:.4f}", static_cast<double>(g->refHeight));
  if (iSfLayerIdGetKind(g->clipLeft) != 0) w.Linef("CLIPLAYERLEFT {}", FileCode(g->clipLeft));
  if (iSfLayerIdGetKind(g->clipRight) != 0) w.Linef("CLIPLAYERRIGHT {}", FileCode(g->clipRight));
  if (g->trimLeft != 0) w.Linef("TRIMLEFT {}", g->trimLeft);
  if (g->trimRight != 0) w.Linef("TRIMRIGHT {}", g->trimRight);
  const SfSurfStart& st = g->start;
  w.Linef("STARTTYPE {}", st.type);
  // The start type decides which values follow: type 0 has none of the two, type 1 has both, and
  // other types have the layer or line only.
  if (st.type != 0) w.Linef("STARTLAYERNOOREXTRALINE {:.4f}", static_cast<double>(st.layerOrLine));
  if (st.type == 1) w.Linef("STARTPCODE2 {:.4f}", static_cast<double>(st.pcode));
  if (!boGeoEqual(st.xOffset, 0.0)) w.Linef("STARTXOFFSET {:.4f}", static_cast<double>(st.xOffset));
  if (!boGeoEqual(st.yOffset, 0.0)) w.Linef("STARTYOFFSET {:.4f}", static_cast<double>(st.yOffset));
  // The list counts here, not its entries: an empty one still writes its key, and reading that key
  // creates an empty list again. Surface bounds below are written only when they have entries.
  if (g->refHeights) {
    vSfFileWriteKeyLine(doc, sect, ":SURFACEREFHEIGHTS");
    vSfFileWriteSurfGenValues(doc, sect, g->refHeights);
  }
  if (boSfSurfBorderLinesHasEntries(g->surfBounds)) {
    vSfFileWriteKeyLine(doc, sect, ":GROUPSURFBOUND");
    vSfFileWriteSurfBorderLines(doc, sect, g->surfBounds);
    // The end mark is needed because the reader of these rows takes every other line for a row.
    // Without it the surfaces that follow would be read as border lines.
    vSfFileWriteKeyLine(doc, sect, ":GROUPEND");
  }
  char quoted[kDescrSize];
  for (const SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s)) {
    if (s->method != 0)
      w.Linef(":SURFACE {} {}", s->number, s->method);
    else
      w.Linef(":SURFACE {}", s->number);
    if (s->descr) w.Linef("DESCR {}", sStrQuote(quoted, kDescrSize, s->descr));
    // A point with chainage 120.5, width 3, slope -0.025 and jump 0 becomes " 120.5 3 -0.025 0".
    for (const SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
      w.Linef(" {} {} {} {}", Trimmed(p->chainage, 4), Trimmed(p->width, 4), Trimmed(p->slope, 5), p->jump);
  }
}

// Returns the new entry, or null when none could be made, so that a caller can go on from its
// chainage.
SfSurfRefHeight* AppendHeight(SfSurfRefHeights* list, double chainage, double height) {
  SfSurfRefHeight* e = pSfSurfRefHeightsNewBefore(list, nullptr);
  if (e) {
    e->chainage = chainage;
    e->height = static_cast<float>(height);
  }
  return e;
}

// Rows of chainage and height.
void ReadHeightRows(SfFileLines& lines, SfSurfRefHeights* list) {
  for (const char* line; sfsect::NextRow(lines, &line);) {
    const char* cur = line;
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated; two reads in one call could swap chainage and height.
    const double chainage = dSfFileNextDouble(&cur);
    AppendHeight(list, chainage, dSfFileNextDouble(&cur));
  }
}

// Rows of from, to and height: two entries per row; a row that starts where the previous one ended
// starts 0.001 later, one that starts elsewhere is preceded by a gap entry without height.
void ReadOldHeightRows(SfFileLines& lines, SfSurfRefHeights* list) {
  const SfSurfRefHeight* prev = nullptr;  // the last entry of the previous row
  for (const char* line; sfsect::NextRow(lines, &line);) {
    const char* cur = line;
    double from = dSfFileNextDouble(&cur);
    const double to = dSfFileNextDouble(&cur);
    const double height = dSfFileNextDouble(&cur);
    // Rows "0 100 5" and "100 200 6" give the entries 0/5, 100/5, 100.001/6 and 200/6, so the step
    // at 100 has two distinct chainages. If the second row starts at 150 instead, the entry
    // 100.001 without height comes between, followed by 150/6 and 200/6.
    if (prev) {
      if (!boGeoEqual(prev->chainage, from))
        AppendHeight(list, prev->chainage + 0.001, kSfUndefinedD);
      else
        from += 0.001;
    }
    AppendHeight(list, from, height);
    // The end entry is kept for comparison with the next row. If it could not be made, prev is
    // null and the next row is treated like the first.
    prev = AppendHeight(list, to, height);
  }
}

// The surface's optional description line and its point rows.
void ReadSurface(SfFileLines& lines, SfSurface* s) {
  char token[kSfFileLineSize];
  const char* line = nullptr;
  // The description can only be the first line after the surface key. Any other line is handed
  // back, as it may already be a point row or the key of the next part.
  if (sfsect::NextLine(lines, &line)) {
    const char* cur = line;
    if (sfsect::Key(sSfFileNextToken(token, &cur), "DESCR")) {
      char value[kSfFileLineSize];
      vSfSurfaceSetDescr(s, sSfFileNextToken(value, &cur));
    } else {
      lines.Unread();
    }
  }
  while (sfsect::NextRow(lines, &line)) {
    const char* cur = line;
    SfSurfPoint* p = pSfSurfaceNewPoint(s, nullptr);
    if (!p) continue;
    p->chainage = dSfFileNextDouble(&cur);
    p->width = dSfFileNextDouble(&cur);
    p->slope = dSfFileNextDouble(&cur);
    // Only the value 1 sets the jump flag; other numbers are read as 0.
    p->jump = iSfFileNextInt(&cur) == 1 ? 1 : 0;
  }
}

// The keys of a group's settings; false for a key that is none of them.
bool ReadGroupKey(SfSurfGroup* g, const char* key, const char** cur) {
  using sfsect::Key;
  SfSurfStart& st = g->start;
  // Both helpers work through the caller's cursor, so a read moves it on. The second one gives its
  // fallback when the line has no value left, which keeps a missing value apart from a written
  // zero.
  auto number = [cur] { return static_cast<float>(dSfFileNextDouble(cur)); };
  auto numberOr = [cur](double missing) {
    return static_cast<float>(sfsect::AtEnd(*cur) ? missing : dSfFileNextDouble(cur));
  };
  // CLIPLAYER, which names no side, and the keys from STARTLAYERNO down are read but not written
  // by WriteGroup. They all end up in the same fields as the keys it writes.
  if (Key(key, "REFSURF")) g->refSurf = iSfFileNextInt(cur);
  else if (Key(key, "REFHEIGHT")) g->refHeight = number();
  else if (Key(key, "CLIPLAYER")) vSfSurfGroupSetClipLayer(g, lSfFileNextLayerId(cur), 0);
  else if (Key(key, "CLIPLAYERLEFT")) vSfSurfGroupSetClipLayer(g, lSfFileNextLayerId(cur), kSfSideLeft);
  else if (Key(key, "CLIPLAYERRIGHT")) vSfSurfGroupSetClipLayer(g, lSfFileNextLayerId(cur), kSfSideRight);
  else if (Key(key, "TRIMLEFT")) vSfSurfGroupSetTrim(g, kSfSideLeft, iSfFileNextInt(cur));
  else if (Key(key, "TRIMRIGHT")) vSfSurfGroupSetTrim(g, kSfSideRight, iSfFileNextInt(cur));
  else if (Key(key, "STARTTYPE")) st.type = iSfFileNextInt(cur);
  else if (Key(key, "STARTLAYERNOOREXTRALINE")) st.layerOrLine = numberOr(kSfUndefinedD);
  else if (Key(key, "STARTPCODE2")) st.pcode = numberOr(kSfUndefinedD);
  else if (Key(key, "STARTXOFFSET")) st.xOffset = number();
  else if (Key(key, "STARTYOFFSET")) st.yOffset = number();
  else if (Key(key, "STARTLAYERNO")) {
    st.layerOrLine = numberOr(-2.0);
    // This key carries the start type with it: "STARTLAYERNO 12" sets layer 12 and type 1. Without
    // a value, or with -2, the type stays as it was. The comparison is exact because a float holds
    // -2 without rounding.
    if (st.layerOrLine != -2.0f) st.type = 1;
  } else if (Key(key, "STARTPCODE")) st.pcode = numberOr(kSfUndefinedD);
  else if (Key(key, "STARTLAYERNOORXOFFSET")) st.layerOrLine = number();
  else if (Key(key, "STARTPCODEORYOFFSET")) st.pcode = number();
  else return false;
  return true;
}

}  // namespace

// Also writes the height list inside a group. The rows are in the two-value form, which
// ReadHeightRows takes.
void vSfFileWriteSurfGenValues(AfDoc* doc, AfSect* sect, const SfSurfRefHeights* list) {
  for (const SfSurfRefHeight* e = pSfSurfRefHeightsFirst(list); e; e = pSfSurfRefHeightNext(e))
    vSfFileWriteKeyLineFmt(doc, sect, " {:.4f} {:.4f}", e->chainage, static_cast<double>(e->height));
}

void vSfFileWriteSurfGen(AfDoc* doc, AfSect* sect, const SfSurfGenList* list) {
  for (const SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g)) WriteGroup(doc, sect, g);
}

// For a section that consists of chainage and height rows alone; entries are added to what the
// list already holds.
void vSfFileReadSurfGenValues(AfDoc* doc, AfSect* sect, SfSurfRefHeights* list) {
  if (!list) return;
  SfFileLines lines(doc, sect);
  ReadHeightRows(lines, list);
}

// The counterpart for rows of from, to and height, which come out as the same kind of entries.
void vSfFileReadSurfaceRows(AfDoc* doc, AfSect* sect, SfSurfRefHeights* list) {
  if (!list) return;
  SfFileLines lines(doc, sect);
  ReadOldHeightRows(lines, list);
}

int boSfFileReadSurfGen(AfDoc* doc, AfSect* sect, const SfDb* db, SfSurfGenList* list) {
  if (!list) return 0;
  // The data version selects the form of the reference height rows below; without a database the
  // current file version is assumed.
  const int version = db ? iSfDbGetDataVersion(db) : kSfFileDataVersion;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfSurfGroup* group = nullptr;  // the group the keys act on; none before the first ":SURFACES"
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (sfsect::Key(key, ":SURFACES")) {
      // If the group cannot be added, group becomes null and everything up to the next group line
      // is passed over, so nothing lands in the group before.
      group = pSfSurfGenInsertGroup(list, lSfFileNextLayerId(&cur));
      continue;
    }
    if (!group) continue;
    if (sfsect::Key(key, ":SURFACEREFHEIGHTS")) {
      // A second list in one group replaces the first.
      SfSurfRefHeights* heights = SfSurfRefHeightsCreate();
      if (!heights) continue;
      // The old list goes only after the new one exists, so a failed creation leaves the group
      // with the list it had.
      vSfSurfRefHeightsDelete(&group->refHeights);
      group->refHeights = heights;
      // The two forms cannot be told apart by their key, only by the version: above 5 a row is a
      // chainage and a height, up to 5 a stretch with one height.
      if (version > 5)
        ReadHeightRows(lines, heights);
      else
        ReadOldHeightRows(lines, heights);
    } else if (sfsect::Key(key, ":GROUPSURFBOUND")) {
      SfSurfBorderLines* bounds = SfSurfBorderLinesCreate();
      if (!bounds) continue;
      vSfSurfBorderLinesDelete(&group->surfBounds);
      group->surfBounds = bounds;
      // This reader also takes the ":GROUPEND" line, so the loop goes on with the next key of the
      // group.
      sfsect::ReadSurfBorderLineRows(lines, bounds);
    } else if (sfsect::Key(key, ":SURFACE")) {
      SfSurface* s = pSfSurfGroupNewSurface(group, nullptr);
      // The description and points of a surface that could not be added then come through this
      // loop, where they match no key and are dropped.
      if (!s) continue;
      s->number = iSfFileNextInt(&cur);
      s->method = iSfFileNextInt(&cur);
      ReadSurface(lines, s);
    } else {
      // The result is not used: an unknown key is skipped and does not make the read fail. The
      // function returns 0 only for a null list.
      ReadGroupKey(group, key, &cur);
    }
  }
  return 1;
}

namespace {

bool FillSurfGen(SfFileReader& r, SfSurfGenList* list) { return boSfFileReadSurfGen(r.doc, r.sect, r.db, list) != 0; }

}  // namespace

extern const SfFileSection kSfSectSurfGen = {
    .name = "SURFGEN",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetSurfGen); },
    .write = [](SfFileWriter& w) {
      vSfFileWriteSurfGen(w.doc, w.sect, pSfDesignGetSurfGen(pSfDbGetDesign(w.db)));
      return true;
    },
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetSurfGen, vSfDesignSetSurfGen, FillSurfGen);
    },
};
