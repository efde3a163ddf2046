/*
 * Turns the model's ditch, rock shelf and drainage records into design-data tables. The table
 * readers share one pattern: check the input, install a new table through KorvaNewDesignTable, log
 * the heading, then append records. Because the table is installed first, a model without records
 * still leaves an empty table rather than the old data. Closed drainages start from the road
 * database instead of the design root, since they also need its layer names, and pass each
 * drainage to ReadDrainage.
 */
#include "KorvaImport/korvaditches.h"

#include <string>

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KorvaImport/korvatable.h"
#include "KvDesignModel.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/partcode.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CInData;

namespace {

// Model positions of a ditch in fill.
constexpr int kDitchLeft = 1, kDitchRight = 2, kDitchBoth = 3;
// Closed drainages are the layers (1, 40 + n), n counting the model's drainages from 1.
constexpr int kDrainageLayerKind = 1, kDrainageLayerBase = 40;

// One closed drainage into the table; nothing for a drainage without sections.
void ReadDrainage(const KvDesignModel::CIClosedDrainage* drainage, int n, SfClosedDitches* table,
                  SfLayerNameList* names) {
  // Tested before anything is added, so a drainage without sections leaves neither a ditch nor a
  // layer name behind.
  const KvDesignModel::CIClosedDrainageSection* section = drainage->FirstSection();
  if (!section) return;
  const SfLayerId layer = lSfLayerIdMake(kDrainageLayerKind, kDrainageLayerBase + n);
  SfClosedDitch* ditch = pSfClosedDitchAdd(table, layer);
  if (!ditch) return;
  vSfLayerNamesAddDefault(names, layer);
  for (; section; section = drainage->NextSectionOf(section)) {
    // The raw mode is kept because its sign ends a run, while the stored form loses it: -250 is
    // stored as 2 and still closes the run below.
    const int mode = section->GetElevationMode();
    SfClosedDitchSect* c = pSfClosedDitchNewSect(ditch, nullptr);
    if (!c) return;
    c->chainage = section->GetChainage();
    c->elevMode = iKorvaSurfaceMainNumber(mode);
    // Points are appended in model order; if one cannot be made, the whole drainage stops there
    // and keeps what it already has.
    for (const KvDesignModel::CIClosedDrainagePoint* p : section->GetPoints()) {
      SfClosedDitchPt* pt = pSfClosedDitchSectAppendPt(c);
      if (!pt) return;
      pt->distance = p->GetDistance();
      pt->elevation = p->GetElevation();
    }
    // A negative mode closes its run: the next section starts a new one.
    if (mode < 0 && drainage->NextSectionOf(section)) {
      // The break is a section of its own. Modes 1, -1, 1 are stored as 1, 1, break, 1, whereas a
      // negative mode on the last section adds nothing after it.
      SfClosedDitchSect* gap = pSfClosedDitchNewSect(ditch, nullptr);
      if (!gap) return;
      gap->chainage = kSfUndefinedD;
      gap->elevMode = 0;
    }
  }
}

}  // namespace

int vKorvaReadFillDitches(const CInData* in, FILE* log, SfDesign* design) {
  if (!in || !design) return 0;
  SfFillDitches* table =
      KorvaNewDesignTable<SfFillDitches, &SfDesign::fillDitches, &SfDesign::fillDitchesEdit>(design);
  // The literal is split because a hex escape takes every hex digit that follows; written in one
  // piece, the f of "ft" would become part of the character code. The other headings with this
  // letter are split for the same reason.
  vKorvaLog(log, "Leser tabell: Gr\xF8" "ft i fylling\n");
  if (!table) return 0;
  int count = 0;
  for (const KvDesignModel::CIEmbankmentDitch* d : in->GetEmbankmentDitchs()) {
    // Counted before the position is looked at, so records for both sides or an unknown position
    // are included in the result although they add no entry.
    ++count;
    SLinkList* side = nullptr;
    switch (d->GetPosition()) {
      case kDitchLeft: side = pSfFillDitchesGetLeft(table); break;
      case kDitchRight: side = pSfFillDitchesGetRight(table); break;
      case kDitchBoth:
        vKorvaLog(log, "***Warning in import of DitchInFilling: SIDE_BOTH not supported***\n");
        continue;
      default: continue;
    }
    const double range[2] = {d->GetFromChainage(), d->GetToChainage()};
    // A null position appends at the end of the side, which keeps the model's order.
    vSfFillDitchSetRange(pSfFillDitchNewBefore(side, nullptr), range);
  }
  return count;
}

int vKorvaReadRockShelves(const CInData* in, FILE* log, SfDesign* design) {
  if (!in || !design) return 0;
  SfRockBenches* table =
      KorvaNewDesignTable<SfRockBenches, &SfDesign::rockBenches, &SfDesign::rockBenchesEdit>(design);
  vKorvaLog(log, "Leser tabell: Fjellhylle\n");
  if (!table) return 0;
  int count = 0;
  // Shared by both sides, with count captured by reference so that it runs on from left to right.
  auto readSide = [&](const std::vector<const KvDesignModel::CIRockShelf*>& shelves, SLinkList* side) {
    for (const KvDesignModel::CIRockShelf* s : shelves) {
      ++count;
      SfRockBench* e = pSfRockBenchNewBefore(side, nullptr);
      // Leaves only the lambda: if the left side stops early, the right side is still read.
      if (!e) return;
      e->from = s->GetFromChainage();
      e->to = s->GetToChainage();
      e->minWidth = s->GetMinWidth();
      e->addWidth = s->GetAdditionalWidth();
      e->minHeight = s->GetMinHeigth();
      e->slope = s->GetSlope();
    }
  };
  readSide(in->GetRockShelfsLeft(), pSfRockBenchesGetLeft(table));
  readSide(in->GetRockShelfsRight(), pSfRockBenchesGetRight(table));
  return count;
}

int vKorvaReadMinDitchDepths(const CInData* in, FILE* log, SfDesign* design) {
  if (!in || !design) return 0;
  SfMinDitchDepths* table =
      KorvaNewDesignTable<SfMinDitchDepths, &SfDesign::minDitchDepths, &SfDesign::minDitchDepthsEdit>(design);
  vKorvaLog(log, "Leser tabell: Min. gr\xF8" "fte dybde\n");
  if (!table) return 0;
  int count = 0;
  for (const KvDesignModel::CIDitchDepth* d : in->GetDitchDepths()) {
    ++count;
    // One entry carries the depths of both sides, so this table has a single list.
    SfMinDitchDepth* e = pSfMinDitchDepthNewBefore(table, nullptr);
    if (!e) break;
    e->from = d->GetFromChainage();
    e->to = d->GetToChainage();
    e->left = d->GetMinDepthLeft();
    e->right = d->GetMinDepthRight();
  }
  return count;
}

int vKorvaReadClosedDrainages(const CInData* in, FILE* log, SfDb* db) {
  // The root is fetched from the database here, so the import must have put its new design data
  // there before this reader runs.
  SfDesign* design = pSfDbGetDesign(db);
  if (!in || !design) return 0;
  SfClosedDitches* table =
      KorvaNewDesignTable<SfClosedDitches, &SfDesign::closedDitches, &SfDesign::closedDitchesEdit>(design);
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  // An existing list is kept, and with it the names it already holds; only a missing one is
  // created.
  if (!names) {
    names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
  }
  vKorvaLog(log, "Leser tabell: Lukkede gr\xF8" "fter \n");
  if (!table) return 0;
  int n = 0;
  // The number goes up before the call and also for empty drainages, so the layer follows the
  // model position: with an empty second drainage, the third still gets layer (1, 43).
  for (const KvDesignModel::CIClosedDrainage* d : in->GetClosedDrainages()) ReadDrainage(d, ++n, table, names);
  return n;
}

int vKorvaLogConnectedWsModels(const CInData* in, FILE* log) {
  if (!in) return 0;
  vKorvaLog(log, "Leser tabell: Min. gr\xF8" "fte dybde\n");
  int count = 0;
  for (const KvDesignModel::CIConnectedWSModels* m : in->GetConnectedWSModels()) {
    ++count;
    // Held in a named string so that the pointer passed to the log stays valid during the call.
    const std::string name = KorvaToNarrow(m->GetWSModel());
    vKorvaLog(log, "Gr\xF8" "ftemodel:\t%.3lf\t%.3lf\t%s\n", m->GetFromChainage(), m->GetToChainage(), name.c_str());
  }
  return count;
}
