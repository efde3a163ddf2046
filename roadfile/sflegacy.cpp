#include "roadfile/sflegacy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/design.h"
#include "design/rangetables.h"
#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfsection.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The converted text of one number run.
std::string ConvertNumberRun(std::string_view run) {
  const std::string text(run);
  const SfCode code = iSfConvCodeFromDouble(dStrToDouble(text.c_str(), nullptr));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4lf", dSfCodeToDouble(code));
  return sStrStripZeros(buf);
}

// The decimal reading of a code field; a missing field reads as 0.
double FieldNumber(const char* text) { return text ? dStrToDouble(text, nullptr) : 0.0; }

template <class Fn>
void ForEachPoint(SfSectionSet* set, Fn fn) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
      for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) fn(p);
}

template <class Fn>
void ForEachLine(SfSectionSet* set, Fn fn) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) fn(l);
}

// The committed part and the edit copy of each section slot.
void ForEachSectionSet(SfDb* db, void (*fn)(SfSectionSet*)) {
  fn(pSfDbGetCrossSections(db));
  fn(pSfDbGetLongSections(db));
}

}  // namespace

SfCode iSfConvCodeFromDouble(double x) {
  if (!std::isfinite(x)) return 0;
  const double whole = std::trunc(x);
  if (whole < -9.0 || whole > 9.0) return 0;
  const int a = static_cast<int>(whole);
  // The old codes were rounded in single precision; keep that so that 3.125 stays 3.01.25.
  const float product = static_cast<float>(x - whole) * 10000.0f;
  const float rounded = x >= 0.0 ? std::floor(product + 0.5f) : std::ceil(product - 0.5f);
  const int r = std::abs(static_cast<int>(rounded));
  const int d = r / 10;
  int bb = d / 100;
  const int cc = d - 100 * bb;
  if (x >= 0.0) {
    if (a == 9 && bb == 9 && cc == 99) bb = 99;
    return iSfCodeMake(a, bb, cc);
  }
  return -iSfCodeMake(-a, bb, cc);
}

bool boSfConvIsNumberChar(int c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

std::string ConvertCodeNumbersInText(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < kSfConvTextMax) {
    if (!boSfConvIsNumberChar(static_cast<unsigned char>(text[i]))) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    bool digit = false;
    while (end < text.size() && boSfConvIsNumberChar(static_cast<unsigned char>(text[end]))) digit |= IsDigit(text[end++]);
    const std::string_view run = text.substr(i, end - i);
    out += digit ? ConvertNumberRun(run) : std::string(run);
    i = end;
  }
  if (out.size() > kSfConvTextMax) out.resize(kSfConvTextMax);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Code walkers

void vSfConvLineSetCodes(SfAlignLineSet* set) {
  if (!set || !set->lines) return;
  GrLineSet* lines = set->lines;
  for (GrLine* l = LiLinesGetFirst(lines); l; l = LiLinesGetNext(lines, l)) {
    const SfCode code = iSfConvCodeFromDouble(FieldNumber(sSfAlignLineGetPCodeText(lines, l)));
    const SfCode ext = iSfConvCodeFromDouble(FieldNumber(sSfAlignLineGetExtPCodeText(lines, l)));
    vSfAlignLineSetPCode(lines, l, code);
    vSfAlignLineSetExtPCode(lines, l, ext);
  }
}

void vSfConvSectionPointCodes(SfSectionSet* set) {
  ForEachPoint(set, [](SfSectionPoint* p) { vSfSectPtSetCode(p, iSfCodeFromLegacy(iSfSectPtGetCode(p))); });
}

void vSfConvDeepRockBlastCodes(SfDeepRockBlasts* table) {
  for (SfDeepRockBlast* e = pSfDeepRockBlastFirst(table); e; e = pSfDeepRockBlastNext(e)) {
    e->code1 = iSfCodeFromLegacy(e->code1);
    e->code2 = iSfCodeFromLegacy(e->code2);
    e->code3 = iSfCodeFromLegacy(e->code3);
  }
}

void vSfConvDesignCodes(SfDesign* design) {
  if (!design) return;
  // The code tables of the design data, in this order; each joins here once the road database holds
  // it: surface generation (reference surfaces, start point codes of start type 1, surface numbers),
  // string-line layers (their line sets as vSfConvLineSetCodes), landscaping (values of method 4 and
  // row codes as old decimal codes), pavement (surface numbers, graded-layer layers, surface-edge
  // surfaces).
  vSfConvDeepRockBlastCodes(pSfDesignGetDeepRockBlasts(design));
  // Then special gradings (point codes) and KORVA special gradings (width codes; slopes of slope
  // methods 1 and 2 as old decimal codes).
}

void vSfConvUpgradeCodes(SfDb* db) {
  if (!db) return;
  vSfConvLineSetCodes(pSfDbGetAlignLines(db));
  // Mass types of cross and long sections (RESLAYERSUR and the names of the AREALAYERS, FLAYERS and
  // TOLAYERS references through ConvertCodeNumbersInText), tunnel data and the tunnel data of the
  // tunnel blocks, and the SURFACECODES of the annotation types join here once the road database
  // holds them.
  ForEachSectionSet(db, vSfConvSectionPointCodes);
  // Side boundaries, surface border lines and tunnel parameters join here likewise.
  vSfConvDesignCodes(pSfDbGetDesign(db));
}

// ---------------------------------------------------------------------------------------------
// Layers

void vSfConvLayerRefIds(SfMassTypeLayerList* list, SfLayerId oldId, SfLayerId newId) {
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r))
    if (boSfLayerIdEqual(lSfMassTypeLayerGetId(r), oldId)) vSfMassTypeLayerSetId(r, newId);
}

void vSfConvLayerIdsInModel(SfDb* db, SfLayerId oldId, SfLayerId newId) {
  if (!db) return;
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (SfLayerName* rec = pSfLayerNamesFind(names, oldId)) vSfLayerNameSetId(rec, newId);
  for (SfLayerName* rec = pSfLayerNamesGetFirst(names); rec; rec = pSfLayerNameGetNext(rec))
    if (iSfLayerNameGetComposedType(rec) == 1) vSfConvLayerRefIds(pSfLayerNameGetLayers(rec), oldId, newId);

  // Surface-generation groups (layer id, clip layers, starts of start type 1) join here once the
  // design data holds them.
  if (iSfLayerIdGetKind(oldId) == 1) {
    const int oldNumber = iSfLayerIdGetNumber(oldId);
    for (SfDeepRockBlast* e = pSfDeepRockBlastFirst(pSfDesignGetDeepRockBlasts(pSfDbGetDesign(db))); e;
         e = pSfDeepRockBlastNext(e))
      if (e->surface == oldNumber) e->surface = iSfLayerIdGetNumber(newId);
  }
  // The KORVA special grading of the layer joins here.

  for (SfSectionSet* set : {pSfDbGetCrossSections(db), pSfDbGetLongSections(db)})
    ForEachLine(set, [&](SfSectionLine* l) {
      if (boSfLayerIdEqual(l->id, oldId)) l->id = newId;
    });
  // Mass types (restriction layer and the FLAYERS, TOLAYERS and AREALAYERS references through
  // vSfConvLayerRefIds) and annotation types (layer and difference layer) join here.
}

void vSfConvLegacyLayers(SfDb* db) {
  if (!db) return;
  vSfConvLayerIdsInModel(db, lSfLayerIdMake(1, 72), lSfLayerIdMake(1, 73));
  vSfConvLayerIdsInModel(db, lSfLayerIdMake(3, 72), lSfLayerIdMake(3, 73));
  // The pavement position shift (thicknesses, maximum thicknesses, surface-edge widths and slopes
  // and the under-median flags from positions 7, 6, 5 to 9, 7, 6, position 5 cleared) joins here
  // once the design data holds the pavement.
}

void vSfConvLegacyBorderLines(SfDb* db) {
  if (!db || iSfDbGetCalcMode(db) != 0) return;
  SfDesign* design = pSfDbGetDesign(db);
  if (!design) return;
  // With surface generation, the border lines move to its group of layer (1, 0); that step joins
  // here once the design data holds surface generation. Until then nothing is moved or deleted.
  if (pSfDesignGetSurfGen(design)) return;
  SfSurfBorderLines* lines = pSfDbGetSurfBorderLines(db);
  if (!lines) return;
  vSfDbSetSurfBorderLines(db, nullptr);
  if (gSfPartHooks<SfSurfBorderLines>.free) gSfPartHooks<SfSurfBorderLines>.free(&lines);
}

// ---------------------------------------------------------------------------------------------
// The upgrades as conversions of the road-file reader

extern const SfFileFixup kSfFixupLegacyCodes = {
    .name = "part codes a.bcc of data version 9 or less",
    .run = [](SfFileReader& r) {
      if (r.dataVersion <= 9) vSfConvUpgradeCodes(r.db);
    },
};

extern const SfFileFixup kSfFixupLegacyLayers = {
    .name = "layer 72 moved to 73 below data version 11",
    .run = [](SfFileReader& r) {
      if (r.dataVersion < 11) vSfConvLegacyLayers(r.db);
    },
};

extern const SfFileFixup kSfFixupLegacyBorderLines = {
    .name = "surface border lines into the surface generation below data version 12",
    .run = [](SfFileReader& r) {
      if (r.dataVersion < 12) vSfConvLegacyBorderLines(r.db);
    },
};
