// Factory settings: the system's code tables (layer kinds and names, mass calculation standards and
// modes, road classes, tunnel standards, ...), loaded once from a private ini file into the current
// settings store and looked up there by section and code.
//
// Each of the 24 ini sections below becomes store entries keyed "Sfile.<section>.<ini key>"; the ini
// keys are decimal codes. An entry's value text is the first word of the first blank-separated item of
// the ini value (a text of several words stands in double quotes), at most 200 characters; its tag is
// the text inside the parentheses of the last item "tag:(...)", at most 200 characters, empty when
// there is none. A value that gives no word (an empty value) stores nothing, so an entry found always
// has a text.
//
// Lookups never touch the ini file. Texts handed out belong to the settings store (valid until it is
// cleared), except the calculation-standard field, which is a short-lived temporary string. The
// iterations and boSfSettingsFindCode use the store's single enumeration cursor: one at a time.
// Section indices outside 0 to 23 find nothing.
#pragma once

// Section indices, in the order of the ini file's sections.
enum SfSettingsSection {
  kSfSetRoadParam = 0,
  kSfSetRDimRoadClass88 = 1,
  kSfSetRDimRoadClass = 2,
  kSfSetRDimVehicleClass = 3,
  kSfSetSectLayerType = 4,
  kSfSetSectLayerTypeShort = 5,
  kSfSetSectLayerPhysName = 6,
  kSfSetSectLayerTheoName = 7,
  kSfSetSectLayerAdvancedName = 8,
  kSfSetMassCalcStandard = 9,
  kSfSetMassCalcType = 10,
  kSfSetMassCalcMode = 11,
  kSfSetMassCalcModeExc = 12,
  kSfSetCutFillFlag = 13,
  kSfSetMassTypeCategory = 14,
  kSfSetMassTypeConversionUnit = 15,
  kSfSetMassTypeBalAccount = 16,
  kSfSetSurfaceIntervals = 17,
  kSfSetSurfaceIntervalsEFIXFI = 18,
  kSfSetTunnelStandards = 19,
  kSfSetSectAnnotationMethod = 20,
  kSfSetSectDiffAnnotationMarkMethod = 21,
  kSfSetRoadType = 22,
  kSfSetTvkLayerPrefix = 23,
};
inline constexpr int kSfSettingsSectionCount = 24;

// The file name under which the entries are stored.
inline constexpr const char* kSfSettingsFile = "Sfile";

// The section name of an index; null outside 0 to 23.
const char* sSfSettingsSectionName(int sectionIndex);

struct VntInif;

// Loads the 24 sections into the current settings store (sections missing from the file are
// skipped). 0 for a null or empty path or a file that cannot be opened, else 1.
int boSfSettingsLoad(const char* iniPath);
// Loads one section of an open ini file; nothing when the file has no such section.
void vSfSettingsLoadSection(VntInif* ini, const char* section);

// The text of code in the section; "" when the section holds no such code.
const char* sSfSettingsGetText(int sectionIndex, int code);
// Text and tag of code in the named section and 1; 0 with "" for both when there is no such code.
// text and tag may be null.
int boSfSettingsGetTextByName(const char* sectionName, int code, const char** text, const char** tag);
// The code of the first entry (store order) whose text equals text exactly and 1; 0 when none does
// and at once for a null or empty text.
int boSfSettingsFindCode(int sectionIndex, const char* text, int* code);

// Iteration over a section in store order (ascending code). The out-parameters may be null; at the
// end the result is 0 and texts are "".
int boSfSettingsFirst(int sectionIndex, int* code, const char** text);
int boSfSettingsFirstByName(const char* sectionName, int* code, const char** text, const char** tag);
int boSfSettingsNext(int* code, const char** text);
int boSfSettingsNextEx(int* code, const char** text, const char** tag);
// As boSfSettingsFirst, giving the key text after the section prefix instead of the code.
int boSfSettingsFirstEntry(int sectionIndex, const char** keyRest, const char** text);

// The mass calculation standards: the section name, the first non-zero code (0 when none), and the
// value of the item "Field" in the tag of a standard (null for code 0, an unknown code, no tag or no
// such item).
const char* sSfSettingsCalcStandardSection();
int iSfSettingsFirstCalcStandard();
const char* sSfSettingsGetCalcStandardField(int code);
