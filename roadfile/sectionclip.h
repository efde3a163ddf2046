// The section clipboard: single tables of the road model as road-file ("sfi") documents of the ASCII
// exchange format on the clipboard, in the standard text format (no format is registered).
//
// A copy writes a whole document to memory: type "sfi", one text section named after the table,
// written by the same section writer as the road file, and puts its text on the clipboard. A table
// that is absent or empty (the test the road file uses before writing that section) gives a document
// without sections. A paste takes the clipboard's text, opens it as a document and, when its type is
// "sfi" (any case) and it holds the table's section, reads the section into the given table with the
// road file's reader; the table is not emptied first unless that reader empties it.
//
// Copies return true when the text was placed on the clipboard. Pastes return true only when the
// section was found and read into the table: a null table, an empty clipboard, a text that is no
// exchange document, another document type or a missing section give false and leave the table as
// it was. Nothing is shown to the user.
#pragma once

struct SfSectionSet;
struct SfSurfGenList;
struct SfSurfRefHeights;
struct SfPavement;
struct SfMassTypeRangeList;
struct SfClosedDitches;
struct SfKorvaGradings;
struct SfSideBoundaries;
struct SfSurfBorderLines;
struct SfFillDitches;
struct SfTunnelData;
class SfTunnelBlockList;

// Puts the sections of a set on the clipboard: header keys RELTOVERLINE 0 and LAYERONLY 1, the
// section CROSSECTIONS (mode 0) or LONGSECTIONS (other modes), always present, and, when a section of
// the set is locked, the mass lines of the locked sections in CSECTSMASSESLINES or LSECTSMASSESLINES
// (columns CHAIN, MASSID, EXACTLINE). The set stays the caller's. True when the text was placed on
// the clipboard; false for a null set and when the document or the clipboard fails.
bool boSfClipCopySections(const SfSectionSet* set);
// Reads the header keys RELTOVERLINE and LAYERONLY into the out-parameters (each may be null; left
// as they are when the key is absent), then CROSSECTIONS into the set with mode 0 or, when that is
// absent, LONGSECTIONS with mode 1, appending the sections, and the mass lines of the same kind when
// present. False for a null set and when neither section is there; the set, its mode included, is
// then left as it was.
bool boSfClipPasteSections(SfSectionSet* set, int* relToVerLine, int* layerOnly);

// The pairs of single tables; each section is named as in the road file.
bool boSfClipCopySurfGen(const SfSurfGenList* list);                // "SURFGEN"
bool boSfClipPasteSurfGen(SfSurfGenList* list);
bool boSfClipCopySurfGenValues(const SfSurfRefHeights* list);       // "SURFGEN": reference-height rows
bool boSfClipPasteSurfGenValues(SfSurfRefHeights* list);
bool boSfClipCopyPavement(const SfPavement* table);                 // "PAVEMENT"
bool boSfClipPastePavement(SfPavement* table);
bool boSfClipCopyChainRanges(const SfMassTypeRangeList* ranges);    // "CHAINRANGES": range rows
bool boSfClipPasteChainRanges(SfMassTypeRangeList* ranges);
bool boSfClipCopyClosedDitches(const SfClosedDitches* table);       // "CLOSEDDITCHES"
bool boSfClipPasteClosedDitches(SfClosedDitches* table);
bool boSfClipCopyKorvaGradings(const SfKorvaGradings* table);       // "KORVASPECIALGRADINGS"
bool boSfClipPasteKorvaGradings(SfKorvaGradings* table);
bool boSfClipCopySideBoundaries(const SfSideBoundaries* table);     // "SIDEBOUNDARIES"
bool boSfClipPasteSideBoundaries(SfSideBoundaries* table);
bool boSfClipCopySurfBorderLines(const SfSurfBorderLines* list);    // "SURFACEBORDERLINES"
bool boSfClipPasteSurfBorderLines(SfSurfBorderLines* list);
bool boSfClipCopyFillDitches(const SfFillDitches* table);           // "FILLDITCHES"
bool boSfClipPasteFillDitches(SfFillDitches* table);
bool boSfClipCopyTunnelData(const SfTunnelData* td);                // "TUNNELDATA"
bool boSfClipPasteTunnelData(SfTunnelData* td);
bool boSfClipCopyTunnelBlocks(const SfTunnelBlockList* blocks);     // "TUNNELBLOCKS"
bool boSfClipPasteTunnelBlocks(SfTunnelBlockList* blocks);
