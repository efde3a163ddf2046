// The shape of one road-file section: its name and kind, when it is written, its writer and its
// reader. The document (roadfile/sffile.h) walks the registry of these (roadfile/sfsectionlist.h) to
// declare, write and read the sections; it knows nothing of any section's content.
//
// How to add a section:
//   1. A new file roadfile/sfsect<topic>.cpp defines the section object at namespace scope:
//
//        const SfFileSection kSfSectMyTable = {
//            .name = "MYTABLE",                           // kind defaults to kAfKindText
//            .present = [](const SfDb* db) { ... },      // written when true
//            .write = WriteMyTable,                      // body lines, e.g. vSfFileWriteKeyLineFmt
//            .read = ReadMyTable,                        // fills the database from r.sect
//        };
//
//      A reader that fills one part of the database takes SfFileReadPart below, which makes the new
//      part, frees the old one and stores the result. Key lines, tokens, numbers, row blocks and the
//      shared value encodings are in roadfile/sfencode.h.
//   2. One line in roadfile/sfsectionlist.h, at the section's place in the writing order, with its
//      reading rank.
// Nothing else changes: the frame declares every present section in list order, writes the bodies in
// the same order, and reads in the order of the ranks.
//
// Conditions: a section flagged kSfSectNeedsDesign is written only when the database has design data.
// A reader may depend on other sections: onlyAfter names a section that must have been found before,
// unlessFound one that must not have been. A writer that declares further sections (extra object
// sections of one part, columns) gives a declare function and adds them through SfFileWriter::Add.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

// The writing side of one section: the open document, the database and the section(s) declared.
struct SfFileWriter {
  AfDoc* doc = nullptr;        // the document being written
  SfDb* db = nullptr;          // the database being saved
  AfSect* sect = nullptr;      // the first section declared for the entry
  std::vector<AfSect*> sects;  // every section declared for the entry, in order

  // Declares a further section of the entry (in the head, after those declared before).
  AfSect* Add(const char* name, int kind);
  // A key line in the entry's first section.
  void Line(const char* text) { vSfFileWriteKeyLine(doc, sect, text); }
  template <class... Args>
  void Linef(fmt::format_string<Args...> format, Args&&... args) {
    vSfFileWriteKeyLineFmt(doc, sect, format, std::forward<Args>(args)...);
  }
};

// The reading side: the open document, the database being filled and the section found.
struct SfFileReader {
  AfDoc* doc = nullptr;             // the document being read
  SfDb* db = nullptr;               // the database being filled
  AfSect* sect = nullptr;           // the section of the entry, found by name and kind
  int dataVersion = 0;              // DATAVERSION of the file (0 when absent)
  const char* path = "";            // the file being read
  std::set<std::string> found;      // names of the sections read so far
  std::set<std::string> gaveEntry;  // names of the sections whose reader put in at least one entry

  bool Found(const char* name) const { return found.count(name) != 0; }
  // Called by a reader that put an entry into its table. The load asks it of SPECIALGRADINGS and
  // STONEEXCAVATIONSLOPES: without an entry from either, superstructure mode 1 becomes 0.
  void NoteEntry(const char* name) { gaveEntry.insert(name); }
  bool GaveEntry(const char* name) const { return gaveEntry.count(name) != 0; }
};

inline constexpr unsigned kSfSectNeedsDesign = 1;  // written only when the database has design data

struct SfFileSection {
  const char* name = "";                       // section name ("" for the line field section)
  int kind = kAfKindText;                      // object kind of the section
  unsigned flags = 0;                          // kSfSect... bits
  const char* columns = nullptr;               // "A;B;C": column names of an object section
  bool (*present)(const SfDb* db) = nullptr;   // written when true; null: never written
  void (*declare)(SfFileWriter& w) = nullptr;  // optional: declares the section(s) itself
  bool (*write)(SfFileWriter& w) = nullptr;    // writes the body; false fails the save
  bool (*read)(SfFileReader& r) = nullptr;     // reads r.sect; null: the section is not read
  const char* onlyAfter = nullptr;             // read only when this section was found before
  const char* unlessFound = nullptr;           // read only when this section was not found
};

// One line of the registry: the section and its reading rank (ascending; equal ranks keep list order).
struct SfFileSectionEntry {
  const SfFileSection* section;  // the section
  int readRank;                  // its place in the reading order
};

// The registry in writing order.
const std::vector<SfFileSectionEntry>& SfFileSections();
// Replaces the registry for this process (tests and benchmarks); an empty list restores the built-in one.
void vSfFileSetSections(const std::vector<SfFileSectionEntry>& sections);

// The common reader of a section that fills one part of the database: the slot is emptied first (the
// old part freed, by the setter itself when setterFrees), a new part is made through the type's
// create hook and filled; a fill that fails frees the new part and leaves the slot empty.
template <class T>
bool SfFileReadPart(SfFileReader& r, T* (*get)(const SfDb*), void (*set)(SfDb*, T*), bool setterFrees,
                    bool (*fill)(SfFileReader& r, T* part), int kind = 0) {
  const SfPartHooks<T>& hooks = gSfPartHooks<T>;
  if (T* old = get(r.db)) {
    set(r.db, nullptr);
    if (!setterFrees && hooks.free) hooks.free(&old);
  }
  T* part = hooks.create ? hooks.create(kind) : nullptr;
  if (!part) return false;
  if (!fill(r, part)) {
    hooks.free(&part);
    return false;
  }
  set(r.db, part);
  return true;
}

// Hands a part that a reader made itself to the database through the slot's setter. A database that
// does not take it (a type whose hooks are not registered: it could never free the part) leaves it to
// the reader, and it is freed here with release. True when the database holds the part.
template <class T, class Set, class Get, class Release>
bool SfFileGivePart(SfDb* db, T* part, Set set, Get get, Release release) {
  set(db, part);
  if (get(db) == part) return true;
  release(part);
  return false;
}

// A conversion of older files, run after all sections were read, in list order; it decides from
// r.dataVersion whether it applies. One line SF_FILE_FIXUP(object) in roadfile/sfsectionlist.h adds one.
struct SfFileFixup {
  const char* name = "";                      // what it converts (for readers of the code)
  void (*run)(SfFileReader& r) = nullptr;     // the conversion
};

const std::vector<const SfFileFixup*>& SfFileFixups();
