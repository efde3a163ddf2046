// The section clipboard: one copy and one paste routine over a table of the clipboard pairs.
#include "roadfile/sectionclip.h"

#include <cstdlib>
#include <cstring>

#include "design/closedditch.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "foundation/clipboard.h"
#include "foundation/str.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionset.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsectdesign.h"
#include "roadfile/sfsectkorva.h"
#include "roadfile/sfsectmass.h"
#include "roadfile/sfsectpave.h"
#include "roadfile/sfsectsets.h"
#include "roadfile/sfsecttunnel.h"

namespace {

// Copy and paste of section sets share these four names. The cross pair goes with mode 0 and the
// long pair with the other modes, so the mass lines are looked up under the same kind as the
// sections.
constexpr const char* kCrossSections = "CROSSECTIONS";
constexpr const char* kLongSections = "LONGSECTIONS";
constexpr const char* kCrossMasses = "CSECTSMASSESLINES";
constexpr const char* kLongMasses = "LSECTSMASSESLINES";

// One clipboard pair: the section, when the table counts as empty, its writer and its reader.
template <class T>
struct ClipTable {
  // Written by Copy and searched for by Paste, so both directions agree through this one field.
  const char* name;                                // section name
  // Called only with a table that is not null, because Copy tests the pointer first; the tests
  // below rely on that.
  bool (*hasData)(const T* table);                 // the table is written only when true
  void (*write)(AfDoc* doc, AfSect* sect, const T* table);
  void (*read)(AfDoc* doc, AfSect* sect, T* table);  // reads into a table that is never null
};

// Ends the document, puts its text on the clipboard and closes it; true when the text was placed.
bool PutAndClose(AfDoc* doc) {
  // The order matters: flush first so that the text is complete, then fetch it, then hand it over,
  // and close the document last because the text pointer was obtained from it.
  vAfDocFlush(doc);
  const char* text = nullptr;
  const long length = lAfDocGetTextLen(doc, &text);
  // The length is a long but the clipboard call takes an int, so a text of 0x7fffffff bytes or
  // more is refused before the cast could cut it. A failed write also stops here, which keeps a
  // partial document off the clipboard.
  const bool ok = length > 0 && length < 0x7fffffff && !boAfDocWriteFailed(doc) &&
                  boClipPutBlock(nullptr, text, static_cast<int>(length));
  vAfDocClose(doc);
  return ok;
}

// The clipboard's text opened as an "sfi" document; doc stays null when there is none of that type.
class ClipDocument {
 public:
  ClipDocument() {
    int size = 0;
    if (!boClipGetBlock(nullptr, &block_, &size)) return;
    doc_ = AfDocOpenMem(block_, size);
    // The type is compared without regard to case, so "SFI" passes too. A document of another type
    // is closed at once and the pointer cleared, so the destructor does not close it a second
    // time.
    if (doc_ && iStrCompareNoCase(sAfDocGetType(doc_), "sfi") != 0) {
      vAfDocClose(doc_);
      doc_ = nullptr;
    }
  }
  // The document is closed before its text is freed, since it was opened over that block. The
  // block is freed even when no document was accepted.
  ~ClipDocument() {
    vAfDocClose(doc_);
    std::free(block_);
  }
  // A copy would close the same document and free the same block twice.
  ClipDocument(const ClipDocument&) = delete;
  ClipDocument& operator=(const ClipDocument&) = delete;
  AfDoc* doc() const { return doc_; }

 private:
  char* block_ = nullptr;  // the clipboard's text (malloc'd copy)
  AfDoc* doc_ = nullptr;   // the document over it
};

// The section has to be declared before the header is written, and its content follows after it. A
// null or empty table still replaces the clipboard's text with a document that has no section, and
// the result is then true if that text was placed; a later Paste of it returns false.
template <class T>
bool Copy(const ClipTable<T>& t, const T* table) {
  AfDoc* doc = AfDocCreate(nullptr);
  if (!doc) return false;
  vAfDocSetType(doc, "sfi");
  AfSect* sect = table && t.hasData(table) ? pAfSectAdd(doc, t.name, kAfKindText) : nullptr;
  boAfDocWriteHeader(doc);
  if (sect) t.write(doc, sect, table);
  return PutAndClose(doc);
}

// The reader in the pair returns nothing, so true means that the section was found and handed to
// the reader. The clip object lives until the return, which keeps the document and its section
// valid while the reader runs.
template <class T>
bool Paste(const ClipTable<T>& t, T* table) {
  if (!table) return false;
  ClipDocument clip;
  AfSect* sect = clip.doc() ? pAfSectFind(clip.doc(), t.name, kAfKindText) : nullptr;
  if (!sect) return false;
  t.read(clip.doc(), sect, table);
  return true;
}

// ---- the pairs ------------------------------------------------------------------------------------

template <class T>
bool DesignHasData(const T* table) {
  // Defers to the table's own operations; as a template it can stand in each pair as a plain
  // function pointer.
  return sfdesign::TableOps<T>::HasData(table);
}

const ClipTable<SfSurfGenList> kSurfGen = {
    "SURFGEN", DesignHasData<SfSurfGenList>, vSfFileWriteSurfGen,
    // Read as a current file: the reference heights are rows of chainage and height.
    [](AfDoc* doc, AfSect* sect, SfSurfGenList* list) { boSfFileReadSurfGen(doc, sect, nullptr, list); }};

// Shares its section name with kSurfGen but has another table type, writer and reader. Paste finds
// the section by name alone and cannot tell which of the two pairs wrote it.
const ClipTable<SfSurfRefHeights> kSurfGenValues = {
    "SURFGEN", [](const SfSurfRefHeights* list) { return pSfSurfRefHeightsFirst(list) != nullptr; },
    vSfFileWriteSurfGenValues, vSfFileReadSurfGenValues};

const ClipTable<SfPavement> kPavement = {
    "PAVEMENT", DesignHasData<SfPavement>, vSfFileWritePavement,
    [](AfDoc* doc, AfSect* sect, SfPavement* table) { boSfFileReadPavement(doc, sect, nullptr, table); }};

const ClipTable<SfMassTypeRangeList> kChainRanges = {
    "CHAINRANGES", [](const SfMassTypeRangeList* ranges) { return pSfMassTypeRangesFirst(ranges) != nullptr; },
    vSfFileWriteChainRanges, [](AfDoc* doc, AfSect* sect, SfMassTypeRangeList* ranges) {
      // This reader takes a line source instead of the document and section, so one is built here
      // for the duration of the call.
      SfFileLines lines(doc, sect);
      vSfFileReadChainRanges(lines, ranges);
    }};

const ClipTable<SfClosedDitches> kClosedDitches = {
    "CLOSEDDITCHES", DesignHasData<SfClosedDitches>, vSfFileWriteClosedDitches,
    [](AfDoc* doc, AfSect* sect, SfClosedDitches* table) {
      boSfFileReadClosedDitches(doc, sect, nullptr, nullptr, table);
    }};

const ClipTable<SfKorvaGradings> kKorvaGradings = {
    "KORVASPECIALGRADINGS", DesignHasData<SfKorvaGradings>, vSfFileWriteKorvaGradings,
    [](AfDoc* doc, AfSect* sect, SfKorvaGradings* table) {
      boSfFileReadKorvaGradings(doc, sect, nullptr, nullptr, table);
    }};

const ClipTable<SfSideBoundaries> kSideBoundaries = {
    "SIDEBOUNDARIES", [](const SfSideBoundaries* t) { return boSfSideBoundariesHasEntries(t) != 0; },
    vSfFileWriteSideBoundaries,
    [](AfDoc* doc, AfSect* sect, SfSideBoundaries* table) { boSfFileReadSideBoundaries(doc, sect, table); }};

const ClipTable<SfSurfBorderLines> kSurfBorderLines = {
    "SURFACEBORDERLINES", [](const SfSurfBorderLines* l) { return boSfSurfBorderLinesHasEntries(l) != 0; },
    vSfFileWriteSurfBorderLines, vSfFileReadSurfBorderLines};

const ClipTable<SfFillDitches> kFillDitches = {
    "FILLDITCHES", DesignHasData<SfFillDitches>, vSfFileWriteFillDitches,
    [](AfDoc* doc, AfSect* sect, SfFillDitches* table) {
      boSfFileReadFillDitches(doc, sect, nullptr, nullptr, table);
    }};

const ClipTable<SfTunnelData> kTunnelData = {
    "TUNNELDATA",
    [](const SfTunnelData* td) { return pSfTunnelSectGetFirst(td) != nullptr || pSfTunnelPkgGetFirst(td) != nullptr; },
    vSfFileWriteTunnelData, [](AfDoc* doc, AfSect* sect, SfTunnelData* td) { boSfFileReadTunnelData(doc, sect, td); }};

// The count is taken without a null test of its own, as Copy has already made one.
const ClipTable<SfTunnelBlockList> kTunnelBlocks = {
    "TUNNELBLOCKS", [](const SfTunnelBlockList* blocks) { return blocks->Count() > 0; }, vSfFileWriteTunnelBlocks,
    [](AfDoc* doc, AfSect* sect, SfTunnelBlockList* blocks) { boSfFileReadTunnelBlocks(doc, sect, blocks); }};

}  // namespace

// Does not go through Copy, because it needs header keys, a second section and a main section that
// is present even without data. Keys, sections and columns are all set up before the header is
// written, and the contents follow in the order the sections were added.
bool boSfClipCopySections(const SfSectionSet* set) {
  if (!set) return false;
  AfDoc* doc = AfDocCreate(nullptr);
  if (!doc) return false;
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "RELTOVERLINE", sStrFormatTemp("%d", 0));
  vAfKeySet(doc, nullptr, "LAYERONLY", sStrFormatTemp("%d", 1));
  // Any mode other than 0 counts as long: a set with mode 2 is written as LONGSECTIONS and comes
  // back from a paste with mode 1.
  const bool cross = set->mode == 0;
  AfSect* sect = pAfSectAdd(doc, cross ? kCrossSections : kLongSections, kAfKindText);
  AfSect* masses = nullptr;
  if (boSfSectsHasLocked(set)) {
    masses = pAfSectAdd(doc, cross ? kCrossMasses : kLongMasses, kAfKindLines);
    // Each name is placed at the current column count, which appends the columns in the order
    // listed.
    for (const char* column : {"CHAIN", "MASSID", "EXACTLINE"})
      vAfSectSetColumn(doc, masses, iAfSectColumnCount(doc, masses), column);
  }
  boAfDocWriteHeader(doc);
  vSfFileWriteSections(doc, sect, set);
  if (masses) vSfFileWriteMassesLines(doc, masses, set);
  return PutAndClose(doc);
}

// The keys are read before the sections are looked up, so the out-parameters may already have
// changed when the result is false.
bool boSfClipPasteSections(SfSectionSet* set, int* relToVerLine, int* layerOnly) {
  if (!set) return false;
  ClipDocument clip;
  AfDoc* doc = clip.doc();
  if (!doc) return false;
  const char* key = nullptr;
  const char* value = nullptr;
  // Walks the header keys by index until none is left. Names must match in exact case, and if a
  // key occurs twice the later value wins.
  for (int i = 0; boAfKeyGetAt(doc, nullptr, i, &key, &value); ++i) {
    if (std::strcmp(key, "RELTOVERLINE") == 0) {
      if (relToVerLine) *relToVerLine = iStrToInt(value, nullptr);
    } else if (std::strcmp(key, "LAYERONLY") == 0) {
      if (layerOnly) *layerOnly = iStrToInt(value, nullptr);
    }
  }
  // Cross sections when the document holds them, else long sections. A document with neither leaves
  // the set as it is, its mode included.
  AfSect* sect = pAfSectFind(doc, kCrossSections, kAfKindText);
  // Recorded before sect is reused for the long lookup, since the mode and the name of the mass
  // section both depend on it.
  const bool cross = sect != nullptr;
  if (!sect) sect = pAfSectFind(doc, kLongSections, kAfKindText);
  if (!sect) return false;
  set->mode = cross ? 0 : 1;
  boSfFileReadSections(doc, sect, set);
  // Mass lines are optional: a document without them still counts as pasted. They are read after
  // the sections, in the order the copy wrote them.
  if (AfSect* masses = pAfSectFind(doc, cross ? kCrossMasses : kLongMasses, kAfKindLines))
    boSfFileReadMassesLines(doc, masses, set);
  return true;
}

// In these wrappers the compiler takes the table type from the pair, so passing a table of another
// type does not compile.
bool boSfClipCopySurfGen(const SfSurfGenList* list) { return Copy(kSurfGen, list); }
bool boSfClipPasteSurfGen(SfSurfGenList* list) { return Paste(kSurfGen, list); }
bool boSfClipCopySurfGenValues(const SfSurfRefHeights* list) { return Copy(kSurfGenValues, list); }
bool boSfClipPasteSurfGenValues(SfSurfRefHeights* list) { return Paste(kSurfGenValues, list); }
bool boSfClipCopyPavement(const SfPavement* table) { return Copy(kPavement, table); }
bool boSfClipPastePavement(SfPavement* table) { return Paste(kPavement, table); }
bool boSfClipCopyChainRanges(const SfMassTypeRangeList* ranges) { return Copy(kChainRanges, ranges); }
bool boSfClipPasteChainRanges(SfMassTypeRangeList* ranges) { return Paste(kChainRanges, ranges); }
bool boSfClipCopyClosedDitches(const SfClosedDitches* table) { return Copy(kClosedDitches, table); }
bool boSfClipPasteClosedDitches(SfClosedDitches* table) { return Paste(kClosedDitches, table); }
bool boSfClipCopyKorvaGradings(const SfKorvaGradings* table) { return Copy(kKorvaGradings, table); }
bool boSfClipPasteKorvaGradings(SfKorvaGradings* table) { return Paste(kKorvaGradings, table); }
bool boSfClipCopySideBoundaries(const SfSideBoundaries* table) { return Copy(kSideBoundaries, table); }
bool boSfClipPasteSideBoundaries(SfSideBoundaries* table) { return Paste(kSideBoundaries, table); }
bool boSfClipCopySurfBorderLines(const SfSurfBorderLines* list) { return Copy(kSurfBorderLines, list); }
bool boSfClipPasteSurfBorderLines(SfSurfBorderLines* list) { return Paste(kSurfBorderLines, list); }
bool boSfClipCopyFillDitches(const SfFillDitches* table) { return Copy(kFillDitches, table); }
bool boSfClipPasteFillDitches(SfFillDitches* table) { return Paste(kFillDitches, table); }
bool boSfClipCopyTunnelData(const SfTunnelData* td) { return Copy(kTunnelData, td); }
bool boSfClipPasteTunnelData(SfTunnelData* td) { return Paste(kTunnelData, td); }
bool boSfClipCopyTunnelBlocks(const SfTunnelBlockList* blocks) { return Copy(kTunnelBlocks, blocks); }
bool boSfClipPasteTunnelBlocks(SfTunnelBlockList* blocks) { return Paste(kTunnelBlocks, blocks); }
