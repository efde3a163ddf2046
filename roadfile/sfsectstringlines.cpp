// The string-line sections.
#include "roadfile/sfsectstringlines.h"

#include <cstring>

#include <fmt/format.h>

#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsectalign.h"
#include "roadfile/sfsection.h"
#include "vx2gr.h"

namespace {

constexpr const char* kLinesPrefix = "STRINGLINESSURFACES";
constexpr const char* kShortVerPrefix = "VERLINESTRINGLINES";

unsigned FileCode(SfLayerId id) { return static_cast<unsigned>(iSfLayerIdToCode(id)); }

bool HasLines(const SfAlignLineSet* set) { return set && LiLinesGetFirst(set->lines) != nullptr; }

bool HasTable(const SfDb* db) {
  // The section counts as present once the table holds a layer, even if none of its layers has
  // lines; the layer list is then still written.
  const SfStringLinesLayers* t = pSfDesignGetStringLines(pSfDbGetDesign(db));
  return t && t->first;
}

const SfStringLinesLayers* Table(const SfDb* db) { return pSfDesignGetStringLines(pSfDbGetDesign(db)); }

void Declare(SfFileWriter& w) {
  // The list section is declared first, and the surface sections follow in table order. Slots
  // depends on this order. Null slots are left out here, so the positions have to be worked out
  // again when writing.
  w.Add("STRINGLINESLAYERS", kAfKindText);
  for (AfSect* s : pSfFileAddStringLinesSections(w.doc, Table(w.db)))
    if (s) w.sects.push_back(s);
}

// The slots of pSfFileAddStringLinesSections rebuilt from the sections declared after the list.
std::vector<AfSect*> Slots(const SfFileWriter& w, const SfStringLinesLayers* table) {
  std::vector<AfSect*> slots;
  // Index 0 is the layer list itself.
  size_t next = 1;
  // A section that was not declared still takes a slot, as null. With a first layer without lines
  // and a second with lines but no vertical line, the declared sections are the list and A, and
  // the slots become null, null, A, null.
  auto take = [&](bool added) { slots.push_back(added && next < w.sects.size() ? w.sects[next++] : nullptr); };
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r)) {
    // These conditions must stay the same as in pSfFileAddStringLinesSections, or sections would
    // be paired with the wrong layers.
    const bool lines = HasLines(r->lines);
    take(lines);
    take(lines && boSfAlignHasVerLine(r->lines));
  }
  return slots;
}

bool Write(SfFileWriter& w) {
  const SfStringLinesLayers* table = Table(w.db);
  vSfFileWriteStringLinesLayerIds(w.doc, w.sect, table);
  return vSfFileWriteStringLinesSurfaces(w.doc, Slots(w, table), table);
}

bool Fill(SfFileReader& r, SfStringLinesLayers* table) {
  // The layers have to be in the table first, because the surfaces are read by walking the table
  // and looking up the sections of each layer by name.
  vSfFileReadStringLinesLayers(r.doc, r.sect, table);
  vSfFileReadStringLinesSurfaces(r.doc, table);
  return true;
}

bool Read(SfFileReader& r) {
  return SfFileReadDesignPart<SfStringLinesLayers>(r, pSfDesignGetStringLines, vSfDesignSetStringLines, Fill);
}

}  // namespace

// The file code of the layer makes the name unique per layer: code 12 gives
// "STRINGLINESSURFACES_12".
std::string SfFileStringLinesName(SfLayerId id) { return fmt::format("{}_{}", kLinesPrefix, FileCode(id)); }

std::string SfFileStringLinesVerName(SfLayerId id) {
  std::string name = "VERLINE" + SfFileStringLinesName(id);
  // The short prefix saves eight characters. Writer and reader both get the name from this
  // function, so they agree on which form applies.
  if (name.size() > static_cast<size_t>(kAfSectNameMax)) name = fmt::format("{}_{}", kShortVerPrefix, FileCode(id));
  return name;
}

std::vector<AfSect*> pSfFileAddStringLinesSections(AfDoc* doc, const SfStringLinesLayers* table) {
  std::vector<AfSect*> slots;
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r)) {
    AfSect* lines = nullptr;
    AfSect* ver = nullptr;
    if (HasLines(r->lines)) {
      lines = pSfFileAddLineSection(doc, r->lines, SfFileStringLinesName(r->layerId).c_str());
      if (boSfAlignHasVerLine(r->lines)) ver = pAfSectAdd(doc, SfFileStringLinesVerName(r->layerId).c_str(), kAfKindText);
    }
    // Both slots are pushed for every layer, null or not, so layer n (from 0) has its lines at 2n
    // and its vertical line at 2n + 1.
    slots.push_back(lines);
    slots.push_back(ver);
  }
  return slots;
}

void vSfFileWriteStringLinesLayerIds(AfDoc* doc, AfSect* sect, const SfStringLinesLayers* table) {
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r))
    vSfFileWriteKeyLineFmt(doc, sect, "LAYER {}", FileCode(r->layerId));
}

bool vSfFileWriteStringLinesSurfaces(AfDoc* doc, const std::vector<AfSect*>& sects,
                                     const SfStringLinesLayers* table) {
  size_t i = 0;
  // The index moves by two per layer, in step with the pairs in the slots. Slots past the end of
  // the vector count as null.
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r), i += 2) {
    AfSect* lines = i < sects.size() ? sects[i] : nullptr;
    AfSect* ver = i + 1 < sects.size() ? sects[i + 1] : nullptr;
    // The first failed line section ends the writing, and the layers after it are not written.
    if (lines && !vSfFileWriteLineFields(doc, lines, r->lines)) return false;
    vSfFileWriteVerLine(doc, ver, r->lines);
  }
  return true;
}

void vSfFileReadStringLinesLayers(AfDoc* doc, AfSect* sect, SfStringLinesLayers* table) {
  if (!table) return;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* text; lines.Next(&text);) {
    const char* cur = text;
    // Only LAYER lines matter here; other lines, blank ones included, are passed over.
    if (std::strcmp(sSfFileNextToken(token, &cur), "LAYER") == 0)
      vSfStringLinesLayerAdd(table, lSfFileNextLayerId(&cur));
  }
}

void vSfFileReadStringLinesSurfaces(AfDoc* doc, SfStringLinesLayers* table) {
  for (SfStringLinesLayer* r = pSfStringLinesLayerFirst(table); r; r = pSfStringLinesLayerNext(r)) {
    if (!r->lines) continue;
    // A layer listed without a section of this name is no error: its lines are simply not read.
    // The vertical line is looked up on its own below.
    if (AfSect* s = pSfFileFindLineSection(doc, SfFileStringLinesName(r->layerId).c_str()))
      vSfFileReadLineSection(doc, s, r->lines);
    if (AfSect* s = pAfSectFind(doc, SfFileStringLinesVerName(r->layerId).c_str(), kAfKindText))
      vSfFileReadVerLine(doc, s, r->lines);
  }
}

extern const SfFileSection kSfSectStringLinesLayers = {
    .name = "STRINGLINESLAYERS",
    .flags = kSfSectNeedsDesign,
    .present = HasTable,
    .declare = Declare,
    .write = Write,
    .read = Read,
};
