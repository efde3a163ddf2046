/*
 * Brings a road database read from an older file up to the current data version, in memory. Three
 * fixups at the end, which the reader runs once all sections are read, compare the file's data
 * version with a limit and start the conversions of part codes, of layer ids and of surface border
 * lines. A file of version 9 or less, or without a version (read as 0), gets all three. The codes
 * must be converted before the border lines move, because the code walkers reach those lines only
 * through the database's own list. Nothing marks a value as converted, so each conversion must run
 * just once per load.
 */
#include "roadfile/sflegacy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/design.h"
#include "design/landscaping.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/annottype.h"
#include "roaddb/masstype.h"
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
  // The run is a view into a longer text and has no terminating zero, so it is copied before its
  // characters are handed on as a C string.
  const std::string text(run);
  const SfCode code = iSfConvCodeFromDouble(dStrToDouble(text.c_str(), nullptr));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4lf", dSfCodeToDouble(code));
  return sStrStripZeros(buf);
}

// The decimal reading of a code field; a missing field reads as 0.
double FieldNumber(const char* text) { return text ? dStrToDouble(text, nullptr) : 0.0; }

// Visits the points of each line of each section. The next link is read after fn returns, so fn
// may change a point's fields but must not delete or unlink it.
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

// Every record of a singly or doubly linked list (both kinds of node begin with the next link).
template <class T, class List, class Fn>
void Each(const List* list, Fn fn) {
  // A null list counts as empty, which lets callers pass optional tables straight in. The next
  // link is read only after fn, so fn must leave the node in place.
  if (!list) return;
  for (T* e = static_cast<T*>(list->first); e; e = static_cast<T*>(e->link.next)) fn(e);
}

// An old integer code in the current form; an undefined code stays undefined (converting it would
// give a code that names a surface).
SfCode LegacyCode(int old) { return old == kSfUndefined ? old : iSfCodeFromLegacy(old); }
// The ends are converted one by one, so a range with one undefined end keeps that end undefined.
IntRange LegacyRange(IntRange r) { return lIntRangeMake(LegacyCode(iIntRangeLo(r)), LegacyCode(iIntRangeHi(r))); }
// An old decimal code held as a number, converted and held as a number again; undefined stays.
double LegacyDecimal(double x) { return x > kSfDefinedAbove ? dSfCodeToDouble(iSfConvCodeFromDouble(x)) : x; }

// The committed part and the edit copy of each section slot.
void ForEachSectionSet(SfDb* db, void (*fn)(SfSectionSet*)) {
  fn(pSfDbGetCrossSections(db));
  fn(pSfDbGetLongSections(db));
}

}  // namespace

// Splits an old decimal a.bcc into the parts a, bb and cc: the first decimal becomes bb, the
// second and third become cc. It must not be applied twice: 3.125 gives 3.01.25, but 3.0125 gives
// 3.00.12.
SfCode iSfConvCodeFromDouble(double x) {
  // NaN, infinity and whole parts outside -9 to 9 give code 0. This also keeps the casts to int
  // below within range.
  if (!std::isfinite(x)) return 0;
  const double whole = std::trunc(x);
  if (whole < -9.0 || whole > 9.0) return 0;
  const int a = static_cast<int>(whole);
  // The old codes were rounded in single precision; keep that so that 3.125 stays 3.01.25.
  const float product = static_cast<float>(x - whole) * 10000.0f;
  // Rounds halves away from zero on both sides, so -3.125 gets the same digits as 3.125.
  const float rounded = x >= 0.0 ? std::floor(product + 0.5f) : std::ceil(product - 0.5f);
  const int r = std::abs(static_cast<int>(rounded));
  // The fourth decimal takes part in the rounding only and is then dropped: 3.1257 gives r = 1257,
  // d = 125, bb = 1 and cc = 25.
  const int d = r / 10;
  int bb = d / 100;
  const int cc = d - 100 * bb;
  if (x >= 0.0) {
    // The highest old code stays the highest one: 9.999 gives bb = 9 and cc = 99 and is widened to
    // 9.99.99 instead of 9.09.99. This holds for the positive side only.
    if (a == 9 && bb == 9 && cc == 99) bb = 99;
    return iSfCodeMake(a, bb, cc);
  }
  // The sign is taken from x, not from a: for -0.125 the whole part is 0 and would lose it. The
  // code is built from positive parts and negated as a whole.
  return -iSfCodeMake(-a, bb, cc);
}

// A comma or a blank ends a run, so "3.125,4.2" holds two numbers that are converted separately,
// to 3.01.25 and 4.02.00.
bool boSfConvIsNumberChar(int c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// Copies the text and replaces each run of number characters that holds a digit by its converted
// code. The result has at most kSfConvTextMax characters.
std::string ConvertCodeNumbersInText(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < kSfConvTextMax) {
    if (!boSfConvIsNumberChar(static_cast<unsigned char>(text[i]))) {
      out.push_back(text[i++]);
      continue;
    }
    // The run has at least one character, since text[i] was just tested, so the outer loop moves
    // forward on each pass.
    size_t end = i;
    bool digit = false;
    while (end < text.size() && boSfConvIsNumberChar(static_cast<unsigned char>(text[end]))) digit |= IsDigit(text[end++]);
    const std::string_view run = text.substr(i, end - i);
    // A run without a digit, such as a lone "-" or ".", is punctuation and is copied unchanged; as
    // a number it would be replaced by a code.
    out += digit ? ConvertNumberRun(run) : std::string(run);
    i = end;
  }
  // The loop tests the length only before each step, so the last converted run can go past the
  // limit and is cut here.
  if (out.size() > kSfConvTextMax) out.resize(kSfConvTextMax);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Code walkers

void vSfConvLineSetCodes(SfAlignLineSet* set) {
  // Also called for each layer of the string lines, where the line set may be null.
  if (!set || !set->lines) return;
  GrLineSet* lines = set->lines;
  for (GrLine* l = LiLinesGetFirst(lines); l; l = LiLinesGetNext(lines, l)) {
    // These codes are held as decimal text, so they go through the decimal conversion and not
    // through LegacyCode. Both texts are read before either code is set. A missing text reads as 0
    // and is set as the code of 0.
    const SfCode code = iSfConvCodeFromDouble(FieldNumber(sSfAlignLineGetPCodeText(lines, l)));
    const SfCode ext = iSfConvCodeFromDouble(FieldNumber(sSfAlignLineGetExtPCodeText(lines, l)));
    vSfAlignLineSetPCode(lines, l, code);
    vSfAlignLineSetExtPCode(lines, l, ext);
  }
}

void vSfConvSectionPointCodes(SfSectionSet* set) {
  ForEachPoint(set, [](SfSectionPoint* p) { vSfSectPtSetCode(p, LegacyCode(iSfSectPtGetCode(p))); });
}

void vSfConvDeepRockBlastCodes(SfDeepRockBlasts* table) {
  for (SfDeepRockBlast* e = pSfDeepRockBlastFirst(table); e; e = pSfDeepRockBlastNext(e)) {
    e->code1 = LegacyCode(e->code1);
    e->code2 = LegacyCode(e->code2);
    e->code3 = LegacyCode(e->code3);
  }
}

void vSfConvTunnelDataCodes(SfTunnelData* td) {
  if (!td) return;
  // Codes sit at two places: in the points, three lists deep (package, surface, point), and in the
  // rotations, a list of their own beside the packages.
  Each<SfTunnelPackage>(&td->packages, [](SfTunnelPackage* pkg) {
    Each<SfTunnelSurface>(&pkg->surfaces, [](SfTunnelSurface* surf) {
      Each<SfTunnelPoint>(&surf->points, [](SfTunnelPoint* p) { p->code = LegacyCode(p->code); });
    });
  });
  Each<SfTunnelRotation>(&td->rotations, [](SfTunnelRotation* r) { r->code = LegacyCode(r->code); });
}

void vSfConvSideBoundaryCodes(SfSideBoundaries* table) {
  if (!table) return;
  for (SfSideBoundaryList* side : {pSfSideBoundariesGetLeft(table), pSfSideBoundariesGetRight(table)})
    Each<SfSideBoundary>(side, [](SfSideBoundary* e) { e->code = LegacyCode(e->code); });
}

void vSfConvSurfBorderLineCodes(SfSurfBorderLines* table) {
  if (!table) return;
  Each<SfSurfBorderLine>(&table->list, [](SfSurfBorderLine* e) {
    e->code = LegacyCode(e->code);
    e->freeCode = LegacyCode(e->freeCode);
  });
}

void vSfConvTunnelParamCodes(SfTunnelParamData* data) {
  if (!data) return;
  // A range may have no info record; then only its road codes are converted. The neutral point is
  // a single code, while the other fields are ranges with two ends.
  Each<SfTunnelParamLayer>(&data->layers, [](SfTunnelParamLayer* layer) {
    Each<SfTunnelParamRange>(&layer->ranges, [](SfTunnelParamRange* r) {
      r->roadPCodes = LegacyRange(r->roadPCodes);
      if (SfTunnelParamInfo* info = r->info) {
        info->rotPCodes = LegacyRange(info->rotPCodes);
        info->leftWallPCodes = LegacyRange(info->leftWallPCodes);
        info->rightWallPCodes = LegacyRange(info->rightWallPCodes);
        info->neutralPoint = LegacyCode(info->neutralPoint);
      }
    });
  });
}

void vSfConvSurfGenCodes(SfSurfGenList* list) {
  for (SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g)) {
    // The reference surface and the surface numbers are held as part codes too and have to change
    // together with the codes they are compared with. The group's own border lines (surfBounds)
    // are not converted here.
    g->refSurf = LegacyCode(g->refSurf);
    // The start code is held as a number: one beyond the integers reads as undefined and stays so.
    if (g->start.type == 1) g->start.pcode = static_cast<float>(LegacyCode(iSfToIntOrUndef(g->start.pcode)));
    for (SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s)) s->number = LegacyCode(s->number);
  }
}

void vSfConvStringLinesCodes(SfStringLinesLayers* table) {
  Each<SfStringLinesLayer>(table, [](SfStringLinesLayer* layer) { vSfConvLineSetCodes(layer->lines); });
}

void vSfConvLandscapingCodes(SfLandscapings* table) {
  if (!table) return;
  for (DLinkList* side : {&table->left, &table->right})
    Each<SfLandscaping>(side, [](SfLandscaping* e) {
      // The value is a code only for method 4; for other methods it is left alone, as the
      // conversion would change an ordinary number.
      if (e->method == 4) e->value = LegacyDecimal(e->value);
      Each<SfLandscapingRow>(&e->rows, [](SfLandscapingRow* row) {
        if (row->code != 0.0) row->code = LegacyDecimal(row->code);
      });
    });
}

void vSfConvSpecialGradingCodes(SfSpecialGradings* table) {
  Each<SfSpecialGradingChain>(table, [](SfSpecialGradingChain* chain) {
    Each<SfSpecialGradingPt>(&chain->points, [](SfSpecialGradingPt* p) { p->code = LegacyCode(p->code); });
  });
}

void vSfConvKorvaGradingCodes(SfKorvaGradings* table) {
  Each<SfKorvaGrading>(table, [](SfKorvaGrading* grading) {
    for (DLinkList* side : {&grading->left, &grading->right})
      Each<SfKorvaGradingSurf>(side, [](SfKorvaGradingSurf* surf) {
        Each<SfKorvaGradingSect>(&surf->sects, [](SfKorvaGradingSect* sect) {
          sect->widthCode = LegacyCode(sect->widthCode);
          // The slope holds a code only for methods 1 and 2. For other methods a slope of 0.125
          // would be rewritten as code 0.01.25.
          if (sect->slopeMethod == 1 || sect->slopeMethod == 2) sect->slope = LegacyDecimal(sect->slope);
        });
      });
  });
}

void vSfConvDesignCodes(SfDesign* design) {
  // A database without design data has nothing to convert here.
  if (!design) return;
  vSfConvSurfGenCodes(pSfDesignGetSurfGen(design));
  vSfConvStringLinesCodes(pSfDesignGetStringLines(design));
  vSfConvLandscapingCodes(pSfDesignGetLandscapings(design));
  // The pavement (surface numbers, graded-layer layers, surface-edge surfaces) joins here once the
  // design data holds it.
  vSfConvDeepRockBlastCodes(pSfDesignGetDeepRockBlasts(design));
  vSfConvSpecialGradingCodes(pSfDesignGetSpecialGradings(design));
  vSfConvKorvaGradingCodes(pSfDesignGetKorvaGradings(design));
}

namespace {

// A text through ConvertCodeNumbersInText, set back by the setter; nothing for a missing text.
template <class Rec>
void ConvertText(Rec* rec, const char* text, void (*set)(Rec*, const char*)) {
  // The converted text is a temporary that ends with this statement, so the setter has to keep its
  // own copy. It is complete before the setter runs, so the setter may release the old text that
  // it was made from.
  if (text) set(rec, ConvertCodeNumbersInText(text).c_str());
}

}  // namespace

void vSfConvMassTypeCodes(SfMassType* rec) {
  if (!rec) return;
  // Mass types name surfaces in free text, so the codes are replaced inside the texts, in the
  // residual field and in the names of the three reference lists.
  ConvertText(rec, rec->resLayerSur, vSfMassTypeSetResLayerSur);
  for (SfMassTypeLayerList* refs : {&rec->areaLayers, &rec->fromLayers, &rec->toLayers})
    for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(refs); r; r = pSfMassTypeLayerNext(r))
      ConvertText(r, sSfMassTypeLayerGetName(r), vSfMassTypeLayerSetName);
}

void vSfConvMassTypeListCodes(SfMassTypeList* list) {
  for (SfMassType* m = pSfMassTypeListFirst(list); m; m = pSfMassTypeNext(m)) vSfConvMassTypeCodes(m);
}

void vSfConvAnnotTypeCodes(SfAnnotTypeList* list) {
  for (SfAnnotType* a = pSfAnnotTypeListFirst(list); a; a = pSfAnnotTypeNext(a))
    ConvertText(a, a->surfaceCodes, vSfAnnotTypeSetSurfaceCodes);
}

void vSfConvUpgradeCodes(SfDb* db) {
  // Each table is visited once. A table added to the database that holds part codes needs its
  // walker called here, or old files keep the old form in it.
  if (!db) return;
  vSfConvLineSetCodes(pSfDbGetAlignLines(db));
  vSfConvMassTypeListCodes(pSfDbGetCsectMassTypes(db));
  vSfConvMassTypeListCodes(pSfDbGetLsectMassTypes(db));
  vSfConvTunnelDataCodes(pSfDbGetTunnelData(db));
  // The tunnel data of the tunnel blocks joins here once the database holds it.
  vSfConvAnnotTypeCodes(pSfDbGetCsectAnnotTypes(db));
  vSfConvAnnotTypeCodes(pSfDbGetLsectAnnotTypes(db));
  ForEachSectionSet(db, vSfConvSectionPointCodes);
  vSfConvSideBoundaryCodes(pSfDbGetSideBoundaries(db));
  vSfConvSurfBorderLineCodes(pSfDbGetSurfBorderLines(db));
  vSfConvTunnelParamCodes(pSfDbGetTunnelParamData(db));
  vSfConvDesignCodes(pSfDbGetDesign(db));
}

// ---------------------------------------------------------------------------------------------
// Layers

void vSfConvLayerRefIds(SfMassTypeLayerList* list, SfLayerId oldId, SfLayerId newId) {
  // Goes through the whole list, so duplicates of the old id are all replaced.
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r))
    if (boSfLayerIdEqual(lSfMassTypeLayerGetId(r), oldId)) vSfMassTypeLayerSetId(r, newId);
}

// Replaces one layer id by another wherever the model refers to it: layer names, design data,
// section lines, mass types and annotation types. A reference left out would still point to the
// old id.
void vSfConvLayerIdsInModel(SfDb* db, SfLayerId oldId, SfLayerId newId) {
  if (!db) return;
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (SfLayerName* rec = pSfLayerNamesFind(names, oldId)) vSfLayerNameSetId(rec, newId);
  // Records of composed type 1 carry a list of member layers, which may name the old id although
  // the record itself has another one.
  for (SfLayerName* rec = pSfLayerNamesGetFirst(names); rec; rec = pSfLayerNameGetNext(rec))
    if (iSfLayerNameGetComposedType(rec) == 1) vSfConvLayerRefIds(pSfLayerNameGetLayers(rec), oldId, newId);

  SfDesign* design = pSfDbGetDesign(db);
  // Some design fields store a bare layer number without its kind and mean kind 1. They are
  // changed only when the old id is of kind 1; otherwise moving layer 72 of kind 3 would also
  // redirect them. For the same reason a new id must then be of kind 1 as well.
  const bool theo1 = iSfLayerIdGetKind(oldId) == 1;
  const int oldNumber = iSfLayerIdGetNumber(oldId), newNumber = iSfLayerIdGetNumber(newId);
  for (SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(design)); g; g = pSfSurfGroupNext(g)) {
    for (SfLayerId* id : {&g->layerId, &g->clipLeft, &g->clipRight})
      if (boSfLayerIdEqual(*id, oldId)) *id = newId;
    if (theo1 && g->start.type == 1 && g->start.layerOrLine == static_cast<float>(oldNumber))
      g->start.layerOrLine = static_cast<float>(newNumber);
  }
  if (theo1) {
    for (SfDeepRockBlast* e = pSfDeepRockBlastFirst(pSfDesignGetDeepRockBlasts(design)); e; e = pSfDeepRockBlastNext(e))
      if (e->surface == oldNumber) e->surface = newNumber;
  }
  Each<SfKorvaGrading>(pSfDesignGetKorvaGradings(design), [&](SfKorvaGrading* k) {
    if (boSfLayerIdEqual(k->layerId, oldId)) k->layerId = newId;
  });

  for (SfSectionSet* set : {pSfDbGetCrossSections(db), pSfDbGetLongSections(db)})
    ForEachLine(set, [&](SfSectionLine* l) {
      if (boSfLayerIdEqual(l->id, oldId)) l->id = newId;
    });
  for (SfMassTypeList* list : {pSfDbGetCsectMassTypes(db), pSfDbGetLsectMassTypes(db)})
    for (SfMassType* m = pSfMassTypeListFirst(list); m; m = pSfMassTypeNext(m)) {
      if (boSfLayerIdEqual(m->restrictionLayer, oldId)) m->restrictionLayer = newId;
      for (SfMassTypeLayerList* refs : {&m->fromLayers, &m->toLayers, &m->areaLayers})
        vSfConvLayerRefIds(refs, oldId, newId);
    }
  for (SfAnnotTypeList* list : {pSfDbGetCsectAnnotTypes(db), pSfDbGetLsectAnnotTypes(db)})
    for (SfAnnotType* a = pSfAnnotTypeListFirst(list); a; a = pSfAnnotTypeNext(a)) {
      if (boSfLayerIdEqual(a->layer, oldId)) a->layer = newId;
      if (boSfLayerIdEqual(a->diffLayer, oldId)) a->diffLayer = newId;
    }
}

void vSfConvLegacyLayers(SfDb* db) {
  if (!db) return;
  // The two moves do not affect each other, since neither new id is the old id of the other call.
  vSfConvLayerIdsInModel(db, lSfLayerIdMake(1, 72), lSfLayerIdMake(1, 73));
  vSfConvLayerIdsInModel(db, lSfLayerIdMake(3, 72), lSfLayerIdMake(3, 73));
  // The pavement position shift (thicknesses, maximum thicknesses, surface-edge widths and slopes
  // and the under-median flags from positions 7, 6, 5 to 9, 7, 6, position 5 cleared) joins here
  // once the design data holds the pavement.
}

void vSfConvLegacyBorderLines(SfDb* db) {
  // With another calculation mode the border lines stay in the database's own list.
  if (!db || iSfDbGetCalcMode(db) != 0) return;
  SfDesign* design = pSfDbGetDesign(db);
  if (!design) return;
  SfSurfBorderLines* lines = pSfDbGetSurfBorderLines(db);
  if (SfSurfGroup* g = pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(1, 0))) {
    // The group's previous list is deleted first, even when the database has none to give. The
    // group then gets a list of its own as a copy, because the database's list is deleted below.
    vSfSurfBorderLinesDelete(&g->surfBounds);
    if (lines) {
      g->surfBounds = SfSurfBorderLinesCreate();
      vSfSurfBorderLinesCopy(g->surfBounds, lines);
    }
  }
  if (!lines) return;
  // Detached before it is deleted, so that the database never points to a freed list. This relies
  // on the setter only exchanging the pointer; if it freed the old list, the next line would free
  // it again.
  vSfDbSetSurfBorderLines(db, nullptr);
  vSfSurfBorderLinesDelete(&lines);
}

// ---------------------------------------------------------------------------------------------
// The upgrades as conversions of the road-file reader

extern const SfFileFixup kSfFixupLegacyCodes = {
    .name = "part codes a.bcc of data version 9 or less",
    .run = [](SfFileReader& r) {
      // The limit is inclusive: version 9 still holds old codes, version 10 does not and would be
      // spoiled by the conversion.
      if (r.dataVersion <= 9) vSfConvUpgradeCodes(r.db);
    },
};

extern const SfFileFixup kSfFixupLegacyLayers = {
    .name = "layer 72 moved to 73 below data version 11",
    .run = [](SfFileReader& r) {
      // Versions 10 and lower are converted, so a version 10 file gets new layer ids while its
      // part codes stay.
      if (r.dataVersion < 11) vSfConvLegacyLayers(r.db);
    },
};

extern const SfFileFixup kSfFixupLegacyBorderLines = {
    .name = "surface border lines into the surface generation below data version 12",
    .run = [](SfFileReader& r) {
      // Applies up to version 11. For a file of version 9 or less the code conversion must already
      // have run: after this step the database's list is gone and the moved lines would keep their
      // old codes.
      if (r.dataVersion < 12) vSfConvLegacyBorderLines(r.db);
    },
};
