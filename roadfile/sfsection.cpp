/*
 * Builds the section registry and the list of conversions by including one list header three
 * times, with its two macros defined differently each time. The first pass declares the objects,
 * the second collects the sections with their ranks, the third the conversions. Callers get the
 * built-in sections unless an override has been set.
 */
#include "roadfile/sfsection.h"

#define SF_FILE_SECTION(object, rank) extern const SfFileSection object;
#define SF_FILE_FIXUP(object) extern const SfFileFixup object;
#include "roadfile/sfsectionlist.h"
#undef SF_FILE_SECTION
#undef SF_FILE_FIXUP

namespace {

const std::vector<SfFileSectionEntry> kBuiltIn = {
#define SF_FILE_SECTION(object, rank) {&object, rank},
#define SF_FILE_FIXUP(object)
#include "roadfile/sfsectionlist.h"
#undef SF_FILE_SECTION
#undef SF_FILE_FIXUP
};

const std::vector<const SfFileFixup*> kFixups = {
#define SF_FILE_SECTION(object, rank)
#define SF_FILE_FIXUP(object) &object,
#include "roadfile/sfsectionlist.h"
#undef SF_FILE_SECTION
#undef SF_FILE_FIXUP
};

std::vector<SfFileSectionEntry> gOverride;  // replaces the built-in list when not empty

}  // namespace

// The first section added becomes sect, the target of Line and Linef; a failed add is not
// recorded.
AfSect* SfFileWriter::Add(const char* name, int kind) {
  AfSect* s = pAfSectAdd(doc, name, kind);
  if (s) {
    if (!sect) sect = s;
    sects.push_back(s);
  }
  return s;
}

const std::vector<SfFileSectionEntry>& SfFileSections() { return gOverride.empty() ? kBuiltIn : gOverride; }

// Changes the list that SfFileSections may already have handed out by reference, so it must not be
// called while a caller walks that list.
void vSfFileSetSections(const std::vector<SfFileSectionEntry>& sections) { gOverride = sections; }

const std::vector<const SfFileFixup*>& SfFileFixups() { return kFixups; }
