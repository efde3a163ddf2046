/*
 * Builds alignment lines that are looked up by id, so separate passes can work on the same line:
 * the plan pass makes the reference line, and the vertical pass finds it again and adds the
 * heights. The pass functions at the end test the import flags and pick the switches for
 * vKorvaReadAlignments, which hands each line to ReadPlan and ReadVertical. Elevation differences
 * are read after the reference verticals, because ReadVertical frees the vertical alignment the
 * line had before.
 */
#include "KorvaImport/korvaalign.h"

#include <cmath>
#include <numbers>
#include <string>

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "foundation/geo.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace {

using KvDesignModel::CIAlignment;
using KvDesignModel::CInData;

// A zero radius marks a straight end of an element; the tolerance keeps a rounding remainder from
// turning a straight into a curve.
bool IsZero(double r) { return boGeoEqual(r, 0.0); }

// The plan geometry of an alignment appended to its line: the first element's start point, then every
// element's end point, the stretch to it shaped by the element's radii.
void ReadPlan(GrLineSet* lines, GrLine* line, const CIAlignment* a, int isReference) {
  // Written as 0 too, so that a line found again does not keep an earlier reference mark.
  vSfAlignLineSetCentre(lines, line, isReference ? 1 : 0);
  GrElm* current = nullptr;
  for (const auto* e : a->GetHorizontalLineElements()) {
    if (!current) {
      current = LiLineAddP(line, nullptr, GeoPoint3d{e->GetStartEast(), e->GetStartNorth(), 0.0});
      vSfAlignLineSetStartChain(line, e->GetStartChainage());
    }
    GrElm* end = LiLineAddP(line, nullptr, GeoPoint3d{e->GetEndEast(), e->GetEndNorth(), 0.0});
    const double r1 = e->GetStartRadius();
    const double r2 = e->GetEndRadius();
    if (current && end) {
      // Equal non-zero radii give an arc, two zeros leave the stretch straight, and anything else
      // is a clothoid: 300/300 is an arc, 0/300 a clothoid.
      if (!IsZero(r1) && boGeoEqual(r1, r2)) {
        const double length = e->GetEndChainage() - e->GetStartChainage();
        // The flag picks the larger of the two arcs through the points once the length passes half
        // a circle. With radius 100 the limit is 314.16, so length 400 gives 1 and length 200
        // gives 0; the radius may be negative, hence fabs.
        boLiElmSet2pArc(line, current, r1, length > std::fabs(r1 * std::numbers::pi) ? 1 : 0);
      } else if (!(IsZero(r1) && IsZero(r2))) {
        boLiElmSetClotoide(line, current, r1, r2, e->GetClothoidParameter());
      }
    }
    // If the end point could not be added, the next stretch starts from the last point that was.
    if (end) current = end;
  }
}

// The vertical angle points as the line's new vertical alignment; none when the alignment has no point.
void ReadVertical(SfAlignLineSet* set, GrLine* line, const CIAlignment* a) {
  vSfAlignLineFreeVerLine(line);
  // Created only at the first point, so an alignment without points leaves the line with no
  // vertical alignment.
  SfVerLine* v = nullptr;
  for (const auto* p : a->GetVerticalLineAnglePoints()) {
    if (!v) {
      v = SfVerLineCreate();
      if (!v) return;
      vSfAlignLineSetVerLine(set, line, v);
      if (pSfAlignLineGetVerLine(line) != v) {  // the line took nothing
        vSfVerLineFree(&v);
        return;
      }
    }
    pSfVerLineAddPoint(v, p->GetChainage(), p->GetElevation(), p->GetRadius(), 0.0);
  }
  // Curves are worked out last, since the curve at a point depends on the grades to both its
  // neighbours.
  if (v) iSfVerLineCalcCurves(v);
}

}  // namespace

int vKorvaReadAlignments(const CInData* in, FILE* log, SfDb* db, int reference, int horizontal, int vertical) {
  SfAlignLineSet* set = pSfDbGetAlignLines(db);
  if (!set || !in) return 0;
  if (!reference) vKorvaLog(log, "Leser ekstra linjer\n");
  int processed = 0;
  for (const CIAlignment* a : in->GetAlignments()) {
    const int id = a->GetId();
    const std::string name = KorvaToNarrow(a->GetName());
    const std::string guid = KorvaToNarrow(a->GetGuid());
    const bool isReference = id == in->GetReferenceAlignmentID();
    if (reference ? !isReference : isReference) continue;

    GrLine* line = pSfAlignFindLineById(set, id);
    if (!line) {
      line = SfAlignCreateLineWithId(set, id, 0);
      if (!line) continue;
      vSfAlignLineSetName(set->lines, line, name.c_str());
      vSfAlignLineSetGuid(set->lines, line, guid.c_str());
    }
    // Only the reference passes log here; the other alignments share the single heading written
    // above the loop.
    if (reference) {
      if (horizontal) vKorvaLog(log, "Leser horisontalkurvatur\n");
      if (vertical) vKorvaLog(log, "Leser vertikalkurvatur\n");
    }
    if (horizontal) ReadPlan(set->lines, line, a, isReference);
    if (vertical) ReadVertical(set, line, a);
    ++processed;
  }
  return processed;
}

int vKorvaReadElevationDiffs(const CInData* in, FILE* log, SfDb* db) {
  if (!in) return 0;
  SfVerLine* v = pSfDbGetCentreVerLine(db);
  SfVerLine* loose = nullptr;  // made here and taken by no centre line: freed at the end
  if (!v) {
    v = SfVerLineCreate();
    // Read back after setting, because without a centre line the database does not take the new
    // vertical alignment and it stays ours to free.
    vSfDbSetCentreVerLine(db, v);
    if (pSfDbGetCentreVerLine(db) != v) loose = v;
  }
  SfDiffAlt* table = SfDiffAltCreate();
  if (v) {
    SfDiffAlt* old = pSfVerLineGetDiffAlt(v);
    vSfDiffAltFree(&old);
    vSfVerLineSetDiffAlt(v, table);
  }
  vKorvaLog(log, "  Leser tabell: Overstyring av vertikalkurvatur\n\n");
  int read = 0;
  for (const auto* e : in->GetElevationDifferences()) {
    read = 1;
    SfDiffAltItem* item = pSfDiffAltAdd(table, e->GetFromChainage());
    if (!item) continue;
    const DblRange interval{e->GetFromChainage(), e->GetToChainage()};
    vSfDiffAltSetInterval(item, &interval);
    vSfDiffAltSetValue(item, e->GetDifference());
  }
  // With no vertical alignment to hang on, the table has no owner and is freed here.
  if (!v) vSfDiffAltFree(&table);
  vSfVerLineFree(&loose);
  return read;
}

void vKorvaReadRefAlignPlan(KorvaReadContext& c) {
  if (c.flags & kKorvaFlagRefPlan) vKorvaReadAlignments(c.in, c.log, c.db, 1, 1, 0);
}

void vKorvaReadRefAlignVertical(KorvaReadContext& c) {
  if (!(c.flags & kKorvaFlagRefVertical)) return;
  vKorvaReadAlignments(c.in, c.log, c.db, 1, 0, 1);
  if (!vKorvaReadElevationDiffs(c.in, c.log, c.db)) vKorvaLog(c.log, "\n");
}

void vKorvaReadOtherAlignments(KorvaReadContext& c) {
  if (c.flags & kKorvaFlagOtherAligns) vKorvaReadAlignments(c.in, c.log, c.db, 0, 1, 1);
}
