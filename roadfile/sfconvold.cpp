/*
 * Brings the tables of a road file that has already been read from an older data version to the
 * form used today, changing the database in place. Each SfFileFixup object at the end pairs a name
 * with a run function that compares r.dataVersion with a limit and then calls the conversions
 * above it. The limits overlap: a version 0 file passes all of them, while a version 3 file gets
 * just the plan placement and the two steps for versions below 9. Most conversions overwrite the
 * values they start from, so order matters and each belongs to one pass per load.
 */
#include "roadfile/sfconvold.h"

#include <cmath>

#include "calc/nrmdesign.h"
#include "calc/planmass.h"
#include "design/design.h"
#include "design/nrmparams.h"
#include "design/pavement.h"
#include "design/sideboundary.h"
#include "design/gradings.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsection.h"

namespace {

// Every record of a singly or doubly linked list (both kinds of node begin with the next link).
template <class T, class List, class Fn>
void Each(const List* list, Fn fn) {
  if (!list) return;
  // The next link is read after fn returns, so fn may change the record but must not free or
  // unlink it.
  for (T* e = static_cast<T*>(list->first); e; e = static_cast<T*>(e->link.next)) fn(e);
}

// Must see only codes as the file gave them. 30007 becomes 30700, but 30007 is also a code of
// today's form with middle part 0 and minor part 7, and would be changed just the same.
void OldPointCodes(SfSectionSet* set) {
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
      for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p))
        vSfSectPtSetCode(p, iSfConvOldPointCode(iSfSectPtGetCode(p)));
}

// A plan point at (0, 0): a placement that was never set.
bool AtOrigin(const GeoPoint2d& p) { return std::fabs(p.x) <= 1e-5 && std::fabs(p.y) <= 1e-5; }

// Whether a clip distance was given. The left one is kept as a negative offset, so the test is on its
// size: the positive-only test would never place a section by its left side.
bool ClipGiven(float dist) { return std::fabs(dist) > 0.001f; }

}  // namespace

void vSfConvSectPlanGeometry(SfSectionSet* sections, const GrLine* centreLine, const SfSectParams* sectParams) {
  if (!sections || !centreLine) return;
  for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
    // One side is enough: a section with leftEnd at (0, 0) and lClipDist -12.5 is placed again
    // even when its right end is already set.
    const bool unplaced = (AtOrigin(s->leftEnd) && ClipGiven(s->lClipDist)) ||
                          (AtOrigin(s->rightEnd) && ClipGiven(s->rClipDist));
    if (unplaced) boSfSectPlaceOnLine(s, centreLine, sectParams);
  }
}

void vSfConvOldFileData(SfDb* db) {
  if (!db) return;
  OldPointCodes(pSfDbGetCrossSections(db));
  OldPointCodes(pSfDbGetLongSections(db));
  SfDesign* design = pSfDbGetDesign(db);
  if (!design) return;
  for (SfSurfGroup* g = pSfSurfGenFirst(pSfDesignGetSurfGen(design)); g; g = pSfSurfGroupNext(g)) {
    g->refSurf = iSfConvOldPointCode(g->refSurf);
    for (SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s)) s->number = iSfConvOldPointCode(s->number);
  }
  if (SfPavement* pavement = pSfDesignGetPavement(design))
    Each<SfPavementPackage>(&pavement->packages, [](SfPavementPackage* pkg) {
      Each<SfPavementSurface>(&pkg->surfaces, [](SfPavementSurface* s) { s->number = iSfConvOldPointCode(s->number); });
    });
  if (SfSideBoundaries* sb = pSfDbGetSideBoundaries(db))
    for (SfSideBoundaryList* side : {pSfSideBoundariesGetLeft(sb), pSfSideBoundariesGetRight(sb)})
      Each<SfSideBoundary>(side, [](SfSideBoundary* e) { e->code = iSfConvOldPointCode(e->code); });
  Each<SfSpecialGradingChain>(pSfDesignGetSpecialGradings(design), [](SfSpecialGradingChain* chain) {
    Each<SfSpecialGradingPt>(&chain->points, [](SfSpecialGradingPt* p) { p->code = iSfConvOldPointCode(p->code); });
  });
}

void vSfConvFlag8Sections(SfDb* db) {
  SfSectionSet* set = pSfDbGetCrossSections(db);
  const SfMassTypeList* types = pSfDbGetCsectMassTypes(db);
  if (!set || !types) return;
  bool treated = false;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    if (!boSfSectHasFlag(s, kSfSectLocked)) continue;
    // The flag is down only while the mass lines are updated and is set again right after, so the
    // section leaves the loop locked as it came.
    vSfSectSetFlag(s, kSfSectLocked, 0);
    vSfPlanSectMassLinesUpdate(db, nullptr, s, types);
    vSfSectSetFlag(s, kSfSectLocked, 1);
    treated = true;
  }
  // Without a locked section nothing was recomputed, and the database is not marked as changed.
  if (treated) vSfDbSetChanged(db, 1);
}

void vSfConvRemoveParams9001(SfNrmParams* nrm) {
  // The search starts afresh after each removal, so repeated entries of a number go too and no
  // removed entry is used again.
  for (int32_t number : {9001, 9002})
    while (SfNrmParam* p = pSfNrmParamsFind(nrm, number)) vSfNrmParamsRemoveEntry(nrm, p);
}

void vSfConvSideBoundsFromParams(SfDb* db, SfNrmParams* nrm) {
  if (!db || !nrm) return;
  const GrLine* centre = pSfDbGetCentreLine(db);
  if (centre && iSfDbGetCalcMode(db) == 1) {
    SfSideBoundaries* sb = pSfDbGetSideBoundaries(db);
    if (!sb) {
      sb = SfSideBoundariesCreate();
      vSfDbSetSideBoundaries(db, sb);
    }
    if (sb && !boSfSideBoundariesHasEntries(sb)) {
      vSfXsBuildSideBoundsFromParams(sb, nrm, centre, db);
      // Also catches an object that was already there but empty. The database lets go of it first,
      // so that it does not keep a pointer to what is deleted next.
      if (!boSfSideBoundariesHasEntries(sb)) {
        vSfDbSetSideBoundaries(db, nullptr);
        vSfSideBoundariesDelete(&sb);
      }
    }
  }
  // Comes last because the build above reads these parameters, and stands outside the conditions
  // so that they go even when nothing was built.
  vSfConvRemoveParams9001(nrm);
}

void vSfConvSurfGenType2(SfSurfGenList* list) {
  for (SfSurfGroup* g = pSfSurfGenFirst(list); g; g = pSfSurfGroupNext(g)) {
    if (g->start.type != 2) continue;
    g->start.type = 0;
    // The offsets must be copied before the two source fields are overwritten: layerOrLine 3.5 and
    // pcode -0.2 become xOffset 3.5 and yOffset -0.2. As the type is now 0, a second run would
    // pass the group over.
    g->start.xOffset = g->start.layerOrLine;
    g->start.yOffset = g->start.pcode;
    g->start.layerOrLine = -99999.0f;
    g->start.pcode = -9999.0f;
  }
}

// Runs first: the placement belongs to the cross sections as read, before any other conversion.
extern const SfFileFixup kSfFixupSectPlanGeometry = {
    .name = "plan placement of cross sections below data version 4",
    .run = [](SfFileReader& r) {
      if (r.dataVersion < 4)
        vSfConvSectPlanGeometry(pSfDbGetCrossSections(r.db), pSfDbGetCentreLine(r.db), pSfDbGetSectParams(r.db));
    },
};

extern const SfFileFixup kSfFixupOldPointCodes = {
    .name = "point codes of data version 0",
    .run = [](SfFileReader& r) {
      if (r.dataVersion == 0) vSfConvOldFileData(r.db);
    },
};

extern const SfFileFixup kSfFixupFlag8Sections = {
    .name = "mass entries of locked cross sections below data version 3",
    .run = [](SfFileReader& r) {
      if (r.dataVersion < 3) vSfConvFlag8Sections(r.db);
    },
};

extern const SfFileFixup kSfFixupParams9001 = {
    .name = "limitation lines and start types below data version 9",
    .run = [](SfFileReader& r) {
      if (r.dataVersion >= 9) return;
      // Only the marking of lines depends on the calculation mode; start type 2 is rewritten in
      // every mode.
      if (iSfDbGetCalcMode(r.db) == 1)
        if (SfAlignLineSet* lines = pSfDbGetAlignLines(r.db)) vSfAlignMarkLimitationLines(lines);
      if (SfDesign* design = pSfDbGetDesign(r.db)) vSfConvSurfGenType2(pSfDesignGetSurfGen(design));
    },
};

// Runs after the upgrade of the a.bcc codes: the entries built here carry codes of today's form, and
// only the codes that came from the file are of the old one.
extern const SfFileFixup kSfFixupSideBoundsFromParams = {
    .name = "side boundaries from road parameters 9001 and 9002 below data version 9",
    .run = [](SfFileReader& r) {
      if (r.dataVersion < 9) vSfConvSideBoundsFromParams(r.db, pSfDbGetNrmParams(r.db));
    },
};
