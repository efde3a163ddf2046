// The section clipboard: single tables of the road model as road-file ("sfi") documents of the ASCII
// exchange format on the clipboard, in the standard text format.
//
// The document holds the header keys of its table and one section named after the table, written by
// the same section writer as the road file.
#pragma once

struct SfSectionSet;

// Puts the sections of a set on the clipboard: header keys RELTOVERLINE 0 and LAYERONLY 1, the
// section CROSSECTIONS (mode 0) or LONGSECTIONS (other modes), always present, and, when a section of
// the set is locked, the mass lines of the locked sections in CSECTSMASSESLINES or LSECTSMASSESLINES
// (columns CHAIN, MASSID, EXACTLINE). The set stays the caller's. True when the text was placed on
// the clipboard; false for a null set and when the document or the clipboard fails.
bool boSfClipCopySections(const SfSectionSet* set);
