/*
 * Fills the tables that say where surfaces stop. The two readers each put a fresh table in place
 * of the old one and convert surface numbers with iKorvaSurfaceCode, which depends on the model
 * version set when the model was opened. vKorvaAddBorderLineSurfaces then walks the bounds that
 * vKorvaReadSurfaceEdges left on the group, so it has to run after that reader.
 */
#include "KorvaImport/korvabounds.h"

#include <vector>

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KorvaImport/korvasurfaces.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/sideboundary.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CInData;

namespace {

int OrNone(int value) { return value == 0 ? kSfUndefined : value; }

SfSurfGroup* SurfaceGroup(const SfDesign* design) {
  return pSfSurfGenFindGroup(pSfDesignGetSurfGen(design),
                             lSfLayerIdMake(kKorvaSurfaceLayerKind, kKorvaSurfaceLayerNumber));
}

// A new, empty SIDEBOUNDARIES table in place of the road database's old one.
SfSideBoundaries* NewSideBoundaries(SfDb* db) {
  vSfDbDiscardSideBoundaries(db);
  SfSideBoundaries* old = pSfDbGetSideBoundaries(db);
  SfSideBoundaries* table = SfSideBoundariesCreate();
  // The new table is set before the old one is deleted, so the database does not point at freed
  // memory in between.
  vSfDbSetSideBoundaries(db, table);
  vSfSideBoundariesDelete(&old);
  return table;
}

int ReadSide(const std::vector<const KvDesignModel::CISurfaceBoundary*>& bounds, SfSideBoundaryList* list) {
  int count = 0;
  for (const KvDesignModel::CISurfaceBoundary* b : bounds) {
    double c = b->GetChainage();
    double d = b->GetDistance();
    // Lifts a chainage at or below the undefined limit back into the defined range, -99999
    // becoming -99997, so that it is not taken for the closing mark. This must come before the
    // next line, which sets that mark on purpose.
    if (c <= kSfDefinedAbove) c += 2.0;
    if (boGeoEqual(c, 999999.0) || boGeoEqual(c, 999998.0)) c = d = kSfUndefinedD;
    SfSideBoundary* e = pSfSideBoundaryNewBefore(list, nullptr);
    if (!e) break;
    // Zero is tested on the converted code, not on the model's raw number.
    vSfSideBoundarySet(e, c, OrNone(iKorvaSurfaceCode(b->GetSurfaceNumber().GetDecimal())), d,
                       OrNone(b->GetAlignmentId()));
    ++count;
  }
  return count;
}

}  // namespace

int vKorvaReadSideBoundaries(const CInData* in, FILE* log, SfDb* db) {
  if (!in || !db) return 0;
  SfSideBoundaries* table = NewSideBoundaries(db);
  vKorvaLog(log, "Leser tabell: Sideavgrensning\n");
  if (!table) return 0;
  // Each side fills its own list, so the result does not depend on which operand is evaluated
  // first.
  return ReadSide(in->GetSurfaceBoundariesLeft(), pSfSideBoundariesGetLeft(table)) +
         ReadSide(in->GetSurfaceBoundariesRight(), pSfSideBoundariesGetRight(table));
}

int vKorvaReadSurfaceEdges(const CInData* in, FILE* log, SfDesign* design) {
  SfSurfGroup* group = SurfaceGroup(design);
  if (!in || !group) return 0;
  SfSurfBorderLines* old = pSfSurfGroupGetSurfBounds(group);
  SfSurfBorderLines* list = SfSurfBorderLinesCreate();
  vSfSurfGroupSetSurfBounds(group, list);
  vSfSurfBorderLinesDelete(&old);
  vKorvaLog(log, "Leser tabell: Flateavgrensningslinjer\n");
  // The group then has no bounds list, and vKorvaAddBorderLineSurfaces returns early.
  if (!list) return 0;

  int count = 0;
  for (const KvDesignModel::CISurfaceEdgeAlignment* a : in->GetSurfaceEdgeAlignments()) {
    const SfCode code = iKorvaSurfaceCode(a->GetSurfaceNumber().GetDecimal());
    const double free = a->GetFreeSurfaceNumber().GetDecimal();
    // Code and from-chainage decide the position in the sorted list; the setters below write the
    // same two values, so the order holds.
    SfSurfBorderLine* e = pSfSurfBorderLineInsert(list, code, a->GetFromChainage());
    if (!e) break;
    const double range[2] = {a->GetFromChainage(), a->GetToChainage()};
    vSfSurfBorderLineSetCode(e, code);
    vSfSurfBorderLineSetRange(e, range);
    vSfSurfBorderLineSetMethod(e, a->GetMethod());
    vSfSurfBorderLineSetAlignId(e, OrNone(a->GetAlignmentId()));
    // The raw free number is tested before conversion, and zero falls back to the code of the
    // line's own surface.
    vSfSurfBorderLineSetFreeCode(e, boGeoEqual(free, 0.0) ? code : iKorvaSurfaceCode(free));
    ++count;
  }
  return count;
}

void vKorvaAddBorderLineSurfaces(SfDesign* design) {
  SfSurfGroup* group = SurfaceGroup(design);
  const SfSurfBorderLines* bounds = pSfSurfGroupGetSurfBounds(group);
  if (!bounds) return;
  for (SfSurfBorderLine* e = pSfSurfBorderLineFirst(bounds); e; e = pSfSurfBorderLineNext(e)) {
    const int free = iSfSurfBorderLineGetFreeCode(e);
    // The lookup also covers repeats: when two bounds name the same missing surface, the second
    // finds the one just added.
    if (free != kSfUndefined && !pSfSurfGroupFindSurface(group, free)) pSfSurfGroupAddSurface(group, free);
  }
}
