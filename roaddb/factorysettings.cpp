/*
 * Copies code tables from an ini file into the settings store and answers lookups from there.
 * Loading goes section by section: each ini value is split into a text and an optional tag.
 * Lookups by index first turn the index into a section name; a bad index gives a null name, which
 * ends the lookup as not found. Searches and iterations share the store's one enumeration
 * position, so a Next call continues whichever enumeration was started last.
 */
#include "roaddb/factorysettings.h"

#include <cstdio>
#include <cstring>

#include "foundation/keystore.h"
#include "foundation/str.h"
#include "foundation/textitem.h"
#include "vntlib.h"

namespace {

// The order must match SfSettingsSection, because the enum value is the index here:
// "MassCalcStandard" stands at 9, the value of kSfSetMassCalcStandard.
constexpr const char* kSections[kSfSettingsSectionCount] = {
    "RoadParam",         "RDimRoadClass88",        "RDimRoadClass",          "RDimVehicleClass",
    "SectLayerType",     "SectLayerTypeShort",     "SectLayerPhysName",      "SectLayerTheoName",
    "SectLayerAdvancedName", "MassCalcStandard",   "MassCalcType",           "MassCalcMode",
    "MassCalcModeExc",   "CutFillFlag",            "MassTypeCategory",       "MassTypeConversionUnit",
    "MassTypeBalAccount", "SurfaceIntervals",      "SurfaceIntervalsEFIXFI", "TunnelStandards",
    "SectAnnotationMethod", "SectDiffAnnotationMarkMethod", "RoadType",      "TvkLayerPrefix",
};

constexpr int kKeySize = 80;     // ini key, at most 79 characters
constexpr int kValueSize = 201;  // ini value, at most 200 characters
constexpr int kTextSize = 201;   // stored text and tag, at most 200 characters each
constexpr int kFieldTagSize = 100;  // part of a standard's tag searched for its "Field" item

// One ini value: the first word of the first item is the text, the last tag:(...) item the tag.
void StoreEntry(const char* section, const char* key, char* value) {
  char* cursor = value;
  char* itemValue = nullptr;
  const char* first = sStrNextItem(&cursor, &itemValue);
  if (!first) return;
  char text[kTextSize];
  sStrNextWord(first, nullptr, text, sizeof text);
  // An empty text must not reach the store, since boSfSettingsGetTextByName takes an empty value
  // to mean that the code is absent.
  if (!text[0]) return;
  char tag[kTextSize] = "";
  while (char* name = sStrNextItem(&cursor, &itemValue)) {
    if (std::strcmp(name, "tag") != 0 || !itemValue) continue;
    if (const char* inner = sStrInParens(itemValue)) sStrCopy(tag, inner, sizeof tag);
  }
  vKeysAdd(kSfSettingsFile, section, key, text, tag[0] ? tag : nullptr);
}

const char* Section(int index) { return sSfSettingsSectionName(index); }

template <class T>
void Put(T* out, T value) {
  if (out) *out = value;
}

int CodeOf(const char* keyRest) { return iStrToInt(keyRest, nullptr); }

// Hands out an enumeration step: code and texts, or 0 with "" texts at the end.
int Step(bool found, const char* rest, const char* value, const char* tagText, int* code, const char** text,
         const char** tag) {
  // At the end the code is set to 0, which can also be a real code, so callers must go by the
  // return value.
  Put(code, found ? CodeOf(rest) : 0);
  Put(text, found ? value : "");
  Put(tag, found ? tagText : "");
  return found ? 1 : 0;
}

}  // namespace

const char* sSfSettingsSectionName(int sectionIndex) {
  return sectionIndex >= 0 && sectionIndex < kSfSettingsSectionCount ? kSections[sectionIndex] : nullptr;
}

void vSfSettingsLoadSection(VntInif* ini, const char* section) {
  if (!boVntInifSetSection(ini, section)) return;
  char key[kKeySize];
  char value[kValueSize];
  for (bool ok = boVntInifGetFirstEntry(ini, key, sizeof key, value, sizeof value); ok;
       ok = boVntInifGetNextEntry(ini, key, sizeof key, value, sizeof value))
    StoreEntry(section, key, value);
}

int boSfSettingsLoad(const char* iniPath) {
  if (!iniPath || !*iniPath) return 0;
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifRead);
  if (!ini) return 0;
  // A section that is absent does not change the result: 1 says only that the file could be
  // opened.
  for (const char* section : kSections) vSfSettingsLoadSection(ini, section);
  vVntInifClose(ini);
  return 1;
}

const char* sSfSettingsGetText(int sectionIndex, int code) {
  const char* text = "";
  boSfSettingsGetTextByName(Section(sectionIndex), code, &text, nullptr);
  return text;
}

int boSfSettingsGetTextByName(const char* sectionName, int code, const char** text, const char** tag) {
  // Both outputs are cleared before the first check, so no failing return leaves a caller with an
  // old pointer. sSfSettingsGetText relies on such defaults and ignores the result.
  Put(text, "");
  Put(tag, "");
  if (!sectionName) return 0;
  char key[16];
  std::snprintf(key, sizeof key, "%d", code);
  const char* tagText = "";
  const char* value = sKeysGetValue(kSfSettingsFile, sectionName, key, &tagText);
  if (!value[0]) return 0;  // only entries with a text are stored
  Put(text, value);
  Put(tag, tagText);
  return 1;
}

// The search moves the shared enumeration position. Called inside a
// boSfSettingsFirst/boSfSettingsNext loop, it would make the loop go on from the place where the
// search stopped.
int boSfSettingsFindCode(int sectionIndex, const char* text, int* code) {
  const char* section = Section(sectionIndex);
  if (!text || !*text || !section) return 0;
  const char *rest, *value;
  for (bool ok = boKeysFindFirst(kSfSettingsFile, section, &rest, &value, nullptr); ok;
       ok = boKeysFindNext(&rest, &value, nullptr)) {
    if (std::strcmp(value, text) == 0) {
      Put(code, CodeOf(rest));
      return 1;
    }
  }
  return 0;
}

int boSfSettingsFirst(int sectionIndex, int* code, const char** text) {
  return boSfSettingsFirstByName(Section(sectionIndex), code, text, nullptr);
}

int boSfSettingsFirstByName(const char* sectionName, int* code, const char** text, const char** tag) {
  const char *rest = "", *value = "", *tagText = "";
  // For a null section name the store is not asked, so its enumeration position stays where it
  // was; do not call Next after a First that returned 0.
  const bool found = sectionName && boKeysFindFirst(kSfSettingsFile, sectionName, &rest, &value, &tagText);
  return Step(found, rest, value, tagText, code, text, tag);
}

int boSfSettingsNext(int* code, const char** text) { return boSfSettingsNextEx(code, text, nullptr); }

int boSfSettingsNextEx(int* code, const char** text, const char** tag) {
  const char *rest = "", *value = "", *tagText = "";
  const bool found = boKeysFindNext(&rest, &value, &tagText);
  return Step(found, rest, value, tagText, code, text, tag);
}

int boSfSettingsFirstEntry(int sectionIndex, const char** keyRest, const char** text) {
  const char *rest = "", *value = "";
  const char* section = Section(sectionIndex);
  const bool found = section && boKeysFindFirst(kSfSettingsFile, section, &rest, &value, nullptr);
  Put(keyRest, found ? rest : "");
  Put(text, found ? value : "");
  return found ? 1 : 0;
}

const char* sSfSettingsCalcStandardSection() { return kSections[kSfSetMassCalcStandard]; }

int iSfSettingsFirstCalcStandard() {
  int code = 0;
  // Code 0 is skipped because 0 is the result for "none": the codes 0, 2, 5 give 2.
  for (int ok = boSfSettingsFirst(kSfSetMassCalcStandard, &code, nullptr); ok; ok = boSfSettingsNext(&code, nullptr))
    if (code != 0) return code;
  return 0;
}

const char* sSfSettingsGetCalcStandardField(int code) {
  if (code == 0) return nullptr;
  const char* tag = "";
  if (!boSfSettingsGetTextByName(sSfSettingsCalcStandardSection(), code, nullptr, &tag) || !tag[0]) return nullptr;
  char items[kFieldTagSize];
  // The tag belongs to the store, and sStrNextItem wants writable text, so the items are read from
  // a local copy. The copy holds at most 99 characters; a "Field" item starting beyond them is not
  // seen.
  sStrCopy(items, tag, sizeof items);
  char* cursor = items;
  char* value = nullptr;
  while (const char* name = sStrNextItem(&cursor, &value)) {
    // The value lies in the local buffer, which ends with this call, so it is handed out as a
    // temporary copy. The first "Field" item decides, even when it has no value.
    if (std::strcmp(name, "Field") == 0) return value ? sStrTempCopy(value) : nullptr;
  }
  return nullptr;
}
