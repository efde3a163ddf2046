// Upgrades of older road files: part codes of the old form a.bcc, two layer numbers that have moved,
// and the surface border lines that older files keep on the road database.
//
// Files up to data version 9 write part codes as a.bcc: one digit b and two digits cc, either as a
// decimal number (3.125) or as an integer times 1000. The current form is a.bb.cc (SfCode): the old
// b becomes the middle part 0b, so 3.125 is 3.01.25. The reader runs vSfConvUpgradeCodes on such
// files, vSfConvLegacyLayers below data version 11 and vSfConvLegacyBorderLines below 12; the import
// converts the surface numbers of older design models with iSfConvCodeFromDouble.
//
// Every walker accepts a null table and then does nothing. Tables that the road database does not
// hold are skipped.
#pragma once

#include <string>
#include <string_view>

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfDb;
struct SfAlignLineSet;
struct SfSectionSet;
struct SfDeepRockBlasts;
struct SfMassTypeLayerList;
struct SfMassType;
struct SfMassTypeList;
struct SfAnnotTypeList;
struct SfLayerNameList;
struct SfDesign;
struct SfTunnelData;
struct SfSideBoundaries;
struct SfSurfBorderLines;
struct SfTunnelParamData;
struct SfSurfGenList;
struct SfStringLinesLayers;
struct SfLandscapings;
struct SfSpecialGradings;
struct SfKorvaGradings;

// The longest text ConvertCodeNumbersInText hands back.
inline constexpr size_t kSfConvTextMax = 1999;

// The packed code of an old decimal code a.bcc: the fraction is rounded at its fourth decimal (in
// single precision, halves away from zero), b becomes the middle part and cc the minor part; the old
// 9.999 becomes 9.99.99. A negative value gives the left-side code; an integer part outside -9..9
// (and a value that is no number) gives 0.
SfCode iSfConvCodeFromDouble(double x);
// Whether c may belong to a number: a digit, '+', '-' or '.'.
bool boSfConvIsNumberChar(int c);
// A copy of the text in which every run of number characters that holds a digit is replaced by its
// converted code, printed with at most four decimals and no trailing zeros; runs without a digit
// ("-", ".") stay as they are. The result is cut at kSfConvTextMax characters.
std::string ConvertCodeNumbersInText(std::string_view text);

// The whole code upgrade of a database read from a file of data version 9 or less.
void vSfConvUpgradeCodes(SfDb* db);
// The layer-number move of files below data version 11: layer (kind 1, 72) becomes (1, 73) and
// (3, 72) becomes (3, 73) everywhere in the model.
void vSfConvLegacyLayers(SfDb* db);
// Replaces one layer id by another in every table of the model that names layers.
void vSfConvLayerIdsInModel(SfDb* db, SfLayerId oldId, SfLayerId newId);
// Replaces one layer id by another in a layer-reference list.
void vSfConvLayerRefIds(SfMassTypeLayerList* list, SfLayerId oldId, SfLayerId newId);
// The border-line move of files below data version 12, in calculation mode 0 with design data: the
// surface border lines of the road database become those of the surface-generation group of layer
// (1, 0), whose own are dropped; without such a group they are dropped.
void vSfConvLegacyBorderLines(SfDb* db);

// Per-table code walkers.
// PCODE and EXTERNAL_PCODE of every line, read as old decimal codes and set back converted (a missing
// field gives code 0, which leaves the field empty).
void vSfConvLineSetCodes(SfAlignLineSet* set);
// The code of every point of every line of every section (old integer form), flag bits kept.
void vSfConvSectionPointCodes(SfSectionSet* set);
// RESLAYERSUR and the reference names of the area, from- and to-layers (code numbers in texts).
void vSfConvMassTypeCodes(SfMassType* rec);
void vSfConvMassTypeListCodes(SfMassTypeList* list);
// SURFACECODES of every annotation type (code numbers in texts).
void vSfConvAnnotTypeCodes(SfAnnotTypeList* list);
// Old integer codes (undefined codes stay undefined): the three point codes of every deep rock
// blast; every profile point and rotation of the tunnel data; side boundaries of both sides; code and
// free code of the surface border lines; the road code ranges of the tunnel parameters and, in their
// parameter records, the rotation and wall code ranges and the neutral point; reference surface,
// start point code (start type 1) and surface numbers of the surface generation; special-grading
// points; the width codes of the KORVA special gradings.
void vSfConvDeepRockBlastCodes(SfDeepRockBlasts* table);
void vSfConvTunnelDataCodes(SfTunnelData* td);
void vSfConvSideBoundaryCodes(SfSideBoundaries* table);
void vSfConvSurfBorderLineCodes(SfSurfBorderLines* table);
void vSfConvTunnelParamCodes(SfTunnelParamData* data);
void vSfConvSurfGenCodes(SfSurfGenList* list);
void vSfConvSpecialGradingCodes(SfSpecialGradings* table);
// Old decimal codes held as numbers: the KORVA special gradings' slopes of slope methods 1 and 2 (with
// their width codes above), the landscaping values of method 4 and row codes that are not 0.
void vSfConvKorvaGradingCodes(SfKorvaGradings* table);
void vSfConvLandscapingCodes(SfLandscapings* table);
// The line sets of the string-line layers, as vSfConvLineSetCodes.
void vSfConvStringLinesCodes(SfStringLinesLayers* table);
// The code tables of the design data.
void vSfConvDesignCodes(SfDesign* design);
