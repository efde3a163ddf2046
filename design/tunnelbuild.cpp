// Tunnel data from cross sections, and the clean-ups and simplification of tunnel data.
#include "design/tunnelbuild.h"

#include <cmath>
#include <cstring>
#include <string>

#include "calc/nrmdesign.h"
#include "calc/tunnel.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "foundation/str.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Builds tunnel data from the road's cross sections and strips from it what interpolation can
// restore. A station refers by name to a package of surfaces, and several stations may share one
// package, so changing a package changes the tunnel at each of them. The builder adds a station
// per section, fills its package from the section lines and hands the result to the
// simplification. That works on a clone and repeats its clean-ups until a round removes nothing,
// because one removal can make another possible. Rotation points are kept apart from the profiles
// and are thinned once, after the rounds.
constexpr double kRotationTol = 0.0001;  // tolerance of the rotation clean-up in the simplification
constexpr double kNeighbourStep = 0.0001; // a station's neighbours with a surface are searched this far off
constexpr const char* kNoProfile = "-";   // name of a station without profile

// Values up to the limit stand for "no value"; a NaN counts as undefined too, since the comparison
// is then false.
bool Defined(double v) { return v > kSfDefinedAbove; }

// Counters are optional in the clean-ups, so a null pointer just means that nobody counts.
void Count(int* n) {
  if (n) ++*n;
}
void Reset(int* n) {
  if (n) *n = 0;
}

// Null for a missing station and for one whose name has no package, such as the "-" stations the
// builder adds; callers treat both as having no profile.
const SfTunnelPackage* PackageOf(const SfTunnelData* td, const SfTunnelSection* s) {
  return s ? pSfTunnelPkgFind(td, s->name) : nullptr;
}

// Linear interpolation in double, taken to single precision as the profile values are stored.
float Lerp(double c0, double c1, double u, double w, double c) {
  // Interpolating in single precision puts the result on the same footing as the stored x and y it
  // is compared with.
  return static_cast<float>(dGeoInterpolate(c0, c1, u, w, c));
}

// The limit itself still counts as within, so a tolerance of 0 accepts equal values.
bool WithinF(float a, float b, double tol) { return std::fabs(a - b) <= static_cast<float>(tol); }

// "K_" + the chainage by "%.4f" without trailing zeros.
std::string StationName(double chainage) {
  // Chainages that agree to four decimals share a name: 12.50001 and 12.50002 both give "K_12.5".
  char buf[64];
  return std::string("K_") + sStrFormatWithSep(chainage, 0, 4, '.', buf, sizeof buf);
}

}  // namespace

// The caller owns the clone. Null comes back for null input and when no new object can be created.
SfTunnelData* pSfTunnelDataClone(const SfTunnelData* td) {
  if (!td) return nullptr;
  SfTunnelData* copy = SfTunnelDataCreate();
  if (copy) vSfTunnelDataCopy(copy, td);
  return copy;
}

// ---- tests ----

bool boSfTunnelSurfInterpolable(const SfTunnelSurface* s, const SfTunnelSurface* sP, const SfTunnelSurface* sN,
                                double c, double cP, double cN, double tol) {
  if (!s || !sP || !sN) return false;
  // Everything that cannot be interpolated must be the same on both neighbours before any point is
  // looked at.
  for (const SfTunnelSurface* o : {sP, sN}) {
    if (!boSfLayerIdEqual(s->layer, o->layer) || !boSfLayerIdEqual(s->clipLayer, o->clipLayer) ||
        s->rotationMethod != o->rotationMethod || !boSfSurfStartEqual(&s->start, &o->start))
      return false;
  }
  // Points are paired by their position in the list, so all three surfaces need the same number of
  // them.
  if (iSfTunnelPtCount(s) != iSfTunnelPtCount(sP) || iSfTunnelPtCount(s) != iSfTunnelPtCount(sN)) return false;
  for (const SfTunnelPoint *p = pSfTunnelPtGetFirst(s), *q = pSfTunnelPtGetFirst(sP), *r = pSfTunnelPtGetFirst(sN);
       p && q && r; p = pSfTunnelPtGetNext(p), q = pSfTunnelPtGetNext(q), r = pSfTunnelPtGetNext(r)) {
    if (p->code != q->code || p->code != r->code || p->flags != q->flags || p->flags != r->flags ||
        p->attribute != q->attribute || p->attribute != r->attribute)
      return false;
    // With neighbours at 100 and 120 and y of 2.0 and 3.0, a surface at 110 is expected at 2.5;
    // with a tolerance of 0.01, 2.505 passes and 2.52 does not.
    if (!WithinF(p->x, Lerp(cP, cN, q->x, r->x, c), tol) || !WithinF(p->y, Lerp(cP, cN, q->y, r->y, c), tol))
      return false;
    // The radius is not interpolated: it has to match each neighbour directly.
    if (std::fabs(p->radius - q->radius) > tol || std::fabs(p->radius - r->radius) > tol) return false;
  }
  return true;
}

bool boSfTunnelSectIsRedundant(const SfTunnelData* td, const SfTunnelSection* station, const SfTunnelSection* prev,
                               const SfTunnelSection* next, double c, double cP, double cN, double tol) {
  const SfTunnelPackage* own = PackageOf(td, station);
  // A station without a package is redundant whatever its neighbours hold.
  if (!own) return true;
  const SfTunnelPackage* before = PackageOf(td, prev);
  const SfTunnelPackage* after = PackageOf(td, next);
  // A station with a profile next to one without is kept, as there is nothing to interpolate from
  // on that side.
  if (!before || !after) return false;
  const SfTunnelSurface *s = pSfTunnelSurfGetFirst(own), *sP = pSfTunnelSurfGetFirst(before),
                        *sN = pSfTunnelSurfGetFirst(after);
  for (; s && sP && sN; s = pSfTunnelSurfGetNext(s), sP = pSfTunnelSurfGetNext(sP), sN = pSfTunnelSurfGetNext(sN))
    if (!boSfTunnelSurfInterpolable(s, sP, sN, c, cP, cN, tol)) return false;
  // One package running out before the others means different surface counts, and then the station
  // stays.
  return !s && !sP && !sN;
}

bool boSfTunnelPtIsRedundant(const SfTunnelPoint* pt, const SfTunnelPoint* prev, const SfTunnelPoint* next,
                             double tol) {
  if (!pt || !prev || !next) return false;
  // Only points with straight geometry qualify: a radius on the point or on the one after it keeps
  // the point.
  if (!boGeoEqual(pt->radius, 0.0) || !boGeoEqual(next->radius, 0.0)) return false;
  // Between (0, 0) and (4, 2) a point at x = 1 is expected at y = 0.5 and goes when it lies within
  // the tolerance of that.
  return WithinF(pt->y, Lerp(prev->x, next->x, prev->y, next->y, pt->x), tol);
}

bool boSfTunnelThinChangesCount(const SfTunnelSurface* a, const SfTunnelSurface* b, double tol) {
  if (!a || !b) return false;
  // Interpolating between surfaces needs equal point counts, so what matters is whether thinning
  // turns equal into unequal or the reverse: 5 and 5 points becoming 4 and 5 is a change, 5 and 5
  // becoming 4 and 4 is not.
  const bool sameBefore = iSfTunnelPtCount(a) == iSfTunnelPtCount(b);
  SfTunnelSurface* ta = SfTunnelSurfCreate();
  SfTunnelSurface* tb = SfTunnelSurfCreate();
  bool changes = false;
  if (ta && tb) {
    // Thinning is tried on copies, so a and b stay untouched.
    vSfTunnelSurfCopy(ta, a);
    vSfTunnelSurfCopy(tb, b);
    vSfTunnelSurfThinPoints(ta, tol);
    vSfTunnelSurfThinPoints(tb, tol);
    changes = sameBefore != (iSfTunnelPtCount(ta) == iSfTunnelPtCount(tb));
  }
  vSfTunnelSurfFree(ta);
  vSfTunnelSurfFree(tb);
  return changes;
}

bool boSfTunnelLayerThinUnsafe(const SfTunnelData* td, SfLayerId layer, double tol) {
  for (const SfTunnelSection* t = pSfTunnelSectGetFirst(td); t; t = pSfTunnelSectGetNext(t)) {
    const SfTunnelSurface* s = pSfTunnelSurfFind(PackageOf(td, t), layer);
    if (!s) continue;
    // Searching from slightly before the station keeps it from finding itself.
    const SfTunnelSection* tp = pSfTunnelSectFindPrevWithSurf(td, t->chainage - kNeighbourStep, layer);
    // Stations of the same name share one package and so the very same surface, which cannot drift
    // apart in count.
    if (!tp || std::strcmp(sSfTunnelSectGetName(tp), sSfTunnelSectGetName(t)) == 0) continue;
    const SfTunnelSurface* sp = pSfTunnelSurfFind(PackageOf(td, tp), layer);
    // One such pair is enough to rule out the layer for the whole tunnel data. Stations no further
    // apart than the tolerance are not compared.
    if (sp && std::fabs(t->chainage - tp->chainage) > tol && boSfTunnelThinChangesCount(sp, s, tol)) return true;
  }
  return false;
}

// ---- clean-ups ----

void vSfTunnelSectRemoveRedundant(SfTunnelData* td, double tol, int* n) {
  Reset(n);
  if (!td) return;
  SfTunnelSection* s = pSfTunnelSectGetFirst(td);
  while (s) {
    SfTunnelSection* prev = pSfTunnelSectGetPrev(s);
    SfTunnelSection* next = pSfTunnelSectGetNext(s);
    // The first and last stations lack a neighbour and are never judged here. After a deletion the
    // walk goes on behind prev, so the next station is measured against the last one kept.
    if (prev && next && boSfTunnelSectIsRedundant(td, s, prev, next, s->chainage, prev->chainage, next->chainage, tol)) {
      vSfTunnelSectDelete(td, s);
      Count(n);
      s = pSfTunnelSectGetNext(prev);
    } else {
      s = next;
    }
  }
  // The loop above has already removed inner stations without a package, so only the two ends can
  // still lack one. The ends are fetched afresh because deleting the first may leave no last.
  for (bool first : {true, false}) {
    SfTunnelSection* end = first ? pSfTunnelSectGetFirst(td) : pSfTunnelSectGetLast(td);
    if (end && !PackageOf(td, end)) {
      vSfTunnelSectDelete(td, end);
      Count(n);
    }
  }
}

void vSfTunnelRotRemoveRedundant(SfTunnelData* td, double tol, int* n) {
  Reset(n);
  if (!td) return;
  // The first pass removes points that equal both neighbours, the second those on the line between
  // them: 0.03 at 150 goes between 0.02 at 100 and 0.04 at 200. The end points stay in both
  // passes.
  for (int pass = 1; pass <= 2; ++pass) {
    SfTunnelRotation* r = pSfTunnelRotGetFirst(td);
    while (r) {
      SfTunnelRotation* prev = pSfTunnelRotGetPrev(r);
      SfTunnelRotation* next = pSfTunnelRotGetNext(r);
      bool redundant = false;
      if (prev && next) {
        if (pass == 1)
          redundant = std::fabs(r->value - prev->value) < tol && std::fabs(r->value - next->value) < tol;
        else
          redundant = std::fabs(r->value - dGeoInterpolate(prev->chainage, next->chainage, prev->value, next->value,
                                                           r->chainage)) < tol;
      }
      if (redundant) {
        vSfTunnelRotDelete(td, r);
        Count(n);
        r = pSfTunnelRotGetNext(prev);
      } else {
        r = next;
      }
    }
  }
}

void vSfTunnelSurfRemoveRedundant(SfTunnelData* td, double tol, int* n) {
  Reset(n);
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) {
    if (!p->name || !*p->name) continue;
    SfTunnelSurface* next = nullptr;
    for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = next) {
      // Fetched first because s may be deleted below.
      next = pSfTunnelSurfGetNext(s);
      const SfLayerId layer = s->layer;
      // The surface belongs to the package, not to one station, so a single station where it
      // cannot be interpolated keeps it. Without any station that was tested successfully it stays
      // as well.
      bool candidate = false, keep = false;
      for (const SfTunnelSection* t = pSfTunnelSectGetFirst(td); t && !keep; t = pSfTunnelSectGetNext(t)) {
        if (std::strcmp(sSfTunnelSectGetName(t), p->name) != 0) continue;
        if (!pSfTunnelSectGetPrev(t) || !pSfTunnelSectGetNext(t)) continue;
        // The neighbours are the nearest stations that carry this layer, which need not be the
        // adjacent ones; the small step keeps the search off the station itself.
        const SfTunnelSection* tp = pSfTunnelSectFindPrevWithSurf(td, t->chainage - kNeighbourStep, layer);
        const SfTunnelSection* tn = pSfTunnelSectFindNextWithSurf(td, t->chainage + kNeighbourStep, layer);
        const SfTunnelSurface* sp = pSfTunnelSurfFind(PackageOf(td, tp), layer);
        const SfTunnelSurface* sn = pSfTunnelSurfFind(PackageOf(td, tn), layer);
        if (!sp || !sn) continue;
        if (boSfTunnelSurfInterpolable(s, sp, sn, t->chainage, tp->chainage, tn->chainage, tol))
          candidate = true;
        else
          keep = true;
      }
      if (candidate && !keep) {
        vSfTunnelSurfDelete(p, s);
        Count(n);
      }
    }
  }
}

// The counter is not reset here, so that a caller can add up several surfaces.
void vSfTunnelSurfThinPoints(SfTunnelSurface* surface, double tol, int* n) {
  SfTunnelPoint* kept = nullptr;
  SfTunnelPoint* next = nullptr;
  for (SfTunnelPoint* pt = pSfTunnelPtGetFirst(surface); pt; pt = next) {
    next = pSfTunnelPtGetNext(pt);
    // Each point is judged against the last one kept. The first has no kept point before it and
    // the last no next, so both stay: of four points on a line the two middle ones go.
    if (kept && next && boSfTunnelPtIsRedundant(pt, kept, next, tol)) {
      vSfTunnelPtDelete(surface, pt);
      Count(n);
    } else {
      kept = pt;
    }
  }
}

void vSfTunnelDataThinPoints(SfTunnelData* td, double tol, int* n) {
  // Reset once for all surfaces, since the thinning of a single surface only adds to the count.
  Reset(n);
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s))
      if (!boSfTunnelLayerThinUnsafe(td, s->layer, tol)) vSfTunnelSurfThinPoints(s, tol, n);
}

void vSfTunnelPkgRemoveUnused(SfTunnelData* td, int* n) {
  Reset(n);
  SfTunnelPackage* next = nullptr;
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = next) {
    next = pSfTunnelPkgGetNext(p);
    // Deleting a package without surfaces leaves its stations with no profile; the next round of
    // the simplification then removes them.
    if (!pSfTunnelSurfGetFirst(p) || !pSfTunnelSectFindByName(td, p->name)) {
      vSfTunnelPkgDelete(td, p);
      Count(n);
    }
  }
}

void vSfTunnelPkgMergeEqual(SfTunnelData* td, double tol, int* n) {
  Reset(n);
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) {
    SfTunnelPackage* next = nullptr;
    for (SfTunnelPackage* q = pSfTunnelPkgGetNext(p); q; q = next) {
      next = pSfTunnelPkgGetNext(q);
      if (!boSfTunnelPkgEqual(p, q, tol)) continue;
      // The stations move to the package that stays before q goes, while its name can still be
      // read. The earlier package of a pair is the one kept.
      if (q->name && *q->name) vSfTunnelSectRenamePkg(td, q->name, sSfTunnelPkgGetName(p));
      vSfTunnelPkgDelete(td, q);
      Count(n);
    }
  }
}

// ---- simplification and layer reduction ----

bool boSfTunnelDataSimplify(SfTunnelData* td, double tol, bool rotations, bool surfaces, bool thinning) {
  // All work is done on a clone, and td is written only at the end and only when something
  // changed.
  SfTunnelData* work = pSfTunnelDataClone(td);
  if (!work) return false;
  bool changed = false;
  for (;;) {
    bool any = false;
    int k = 0;
    // This step runs whatever the flags say. Each clean-up resets k, so k must be read before the
    // next call.
    vSfTunnelSectRemoveRedundant(work, tol, &k);
    any |= k > 0;
    if (surfaces) {
      vSfTunnelSurfRemoveRedundant(work, tol, &k);
      any |= k > 0;
    }
    if (thinning) {
      vSfTunnelDataThinPoints(work, tol, &k);
      any |= k > 0;
    }
    changed |= any;
    int unused = 0, merged = 0;
    vSfTunnelPkgRemoveUnused(work, &unused);
    vSfTunnelPkgMergeEqual(work, tol, &merged);
    // Dropping or merging packages can make stations redundant that were not before, hence another
    // round. The loop ends because each further round needs at least one removal.
    if (unused + merged > 0) {
      changed = true;
      continue;
    }
    if (!any) break;
  }
  if (rotations) {
    int k = 0;
    // Rotations use their own fixed tolerance instead of tol, and one run is enough because the
    // rounds above do not look at them.
    vSfTunnelRotRemoveRedundant(work, kRotationTol, &k);
    changed |= k > 0;
  }
  if (changed) vSfTunnelDataCopy(td, work);
  vSfTunnelDataFree(&work);
  return changed;
}

bool boSfTunnelDataKeepLayers(SfTunnelData* td, const SfLayerId* ids, int count) {
  bool any = false;
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) {
    SfTunnelSurface* next = nullptr;
    for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = next) {
      next = pSfTunnelSurfGetNext(s);
      // Packages may end up empty here; removing them and their stations is left to the
      // simplification.
      if (iSfLayerIdIndexOf(ids, count, s->layer) < 0) {
        vSfTunnelSurfDelete(p, s);
        any = true;
      }
    }
  }
  return any;
}

bool boSfTunnelDataReduce(SfTunnelData* td, const SfLayerId* ids, int count, double tol) {
  // True means that a surface was dropped. If none was, the data is not simplified either.
  if (!ids || !boSfTunnelDataKeepLayers(td, ids, count)) return false;
  // With all flags off, only redundant stations and unused or equal packages go; the remaining
  // surfaces keep their points.
  boSfTunnelDataSimplify(td, tol, false, false, false);
  return true;
}

// ---- rotations from the surface generation ----

void vSfTunnelRotAddSurfGenPoints(const SfDb* db, const SfDesign* design, SfTunnelData* td) {
  const SfSurfGroup* group =
      pSfSurfGenFindGroup(pSfDesignGetSurfGen(design), lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  if (!group || !td) return;
  for (SfTunnelRotation* r = pSfTunnelRotGetFirst(td); r; r = pSfTunnelRotGetNext(r)) {
    const SfTunnelRotation* q = pSfTunnelRotGetPrev(r);
    // Only a stretch between two rotation points of the same code is filled, from the surface of
    // that code.
    if (!q || q->code != r->code) continue;
    const SfCode k = r->code;
    const SfSurface* surface = pSfSurfGroupFindSurface(group, k);
    if (!surface) continue;
    // Copied before anything is added, so each new point is computed from the original pair and
    // not from a point just inserted.
    const double cQ = q->chainage, cR = r->chainage, vQ = q->value, vR = r->value;
    for (const SfSurfPoint* p = pSfSurfaceFirstPoint(surface); p; p = static_cast<SfSurfPoint*>(pDLinkGetNext(p))) {
      const double cp = p->chainage;
      // Points exactly at either end are left out, as a rotation point stands there already.
      if (!(cQ < cp && cp < cR)) continue;
      const auto* before = static_cast<const SfSurfPoint*>(pDLinkGetPrev(p));
      const auto* after = static_cast<const SfSurfPoint*>(pDLinkGetNext(p));
      const bool changes =
          (before && !boGeoEqual(p->slope, before->slope)) || (after && !boGeoEqual(after->slope, p->slope));
      SfTunnelRotation* added = pSfTunnelRotAddAt(td, cp);
      if (!added) continue;
      added->code = k;
      // Between 0.02 at 100 and 0.04 at 200, a surface point at 150 gets 0.03 if the slope changes
      // there, and 0.04, the value of r, if it does not.
      added->value = changes ? dGeoInterpolate(cQ, cR, vQ, vR, cp) : vR;
    }
  }
}

// ---- the builder ----

SfTunnelData* pSfTunnelDataBuildFromSections(SfDb* db, const SfLayerId* layers, int count, const DblRange* range,
                                             double tol, SfTunnelData* rotationData) {
  const GrLine* centre = pSfDbGetCentreLine(db);
  const SfVerLine* verLine = pSfDbGetCentreVerLine(db);
  const SfSectionSet* set = pSfDbGetCrossSections(db);
  if (!centre || !set) return nullptr;

  SfDesign* design = nullptr;
  // Set only when the design is built here. It then has to be deleted on each way out, while a
  // design taken from the database must not be.
  SfDesign* made = nullptr;
  const int calcMode = iSfDbGetCalcMode(db);
  if (calcMode == 0 || calcMode == 2) {
    design = pSfDbGetDesign(db);
  } else if (const SfNrmParams* nrm = pSfDbGetNrmParams(db)) {
    made = SfDesignCreate();
    if (made) iSfXsBuildDesignFromNrmDefault(db, made, nrm);
    design = made;
  }
  // This adds points to the caller's own rotation data, and must come before the sections are read
  // so that their rotations take the new points into account.
  if (rotationData) vSfTunnelRotAddSurfGenPoints(db, design, rotationData);

  SfTunnelData* td = SfTunnelDataCreate();
  if (!td) {
    vSfDesignDelete(&made);
    return nullptr;
  }
  if (const SfTunnelData* road = pSfDbGetTunnelData(db)) {
    const int mode = iSfDbGetTunnelMode(db);
    vSfTunnelDataSetInterpolMethod(td, mode == 1 || mode == 2 ? 3 : iSfTunnelDataGetInterpolMethod(road));
  } else {
    vSfTunnelDataSetInterpolMethod(td, 1);
  }

  for (const SfSection* section = pSfSectsGetFirst(set); section; section = pSfSectGetNext(section)) {
    const double c = section->chainage;
    SfTunnelRotation* r = pSfTunnelRotFind(td, c);
    // Both ends of the range belong to it; without a range all sections are used.
    if (range && !(range->lo <= c && c <= range->hi)) continue;
    const double h = dSfVerLineHeightOrLine(verLine, centre, c);
    // Heights become relative to the road: at a road height of 12.5 a point at 14.0 is stored as
    // 1.5. Without a defined height they stay as they are.
    const double shift = Defined(h) ? -h : 0.0;
    for (int i = 0; i < count; ++i) {
      const SfSectionLine* line =
          pSfSectFindLineKindNumber(section, iSfLayerIdGetKind(layers[i]), iSfLayerIdGetNumber(layers[i]));
      // Looked up again for each layer, because an earlier layer may have added the station.
      SfTunnelSection* t = pSfTunnelSectFind(td, c);
      if (!line) {
        // The station is recorded even though nothing was found, marking a place without profile.
        // A later layer that has a line gives it a real name below.
        if (!t) vSfTunnelSectSetName(pSfTunnelSectAddAt(td, c), kNoProfile);
        continue;
      }
      const std::string name = StationName(c);
      if (!t) {
        t = pSfTunnelSectAddAt(td, c);
        vSfTunnelSectSetName(t, name.c_str());
      }
      if (!t) continue;
      SfTunnelPackage* p = pSfTunnelPkgFind(td, t->name);
      if (!p) {
        // Naming must come before the package is created, since the package takes the station's
        // name and "-" has to stay free of packages.
        if (!t->name || std::strcmp(t->name, kNoProfile) == 0) vSfTunnelSectSetName(t, name.c_str());
        p = pSfTunnelPkgNewNamed(td, t->name);
        if (!p) continue;
      }
      SfSectionLine* copy = SfSectLineCreate();
      if (!copy) continue;
      copy->id = line->id;
      vSfSectLineCopy(copy, line);
      // Lines of tilted sections are not shifted.
      if (!(section->flags & kSfSectTilted)) vSfSectLineAddHeight(copy, shift);
      if (rotationData) {
        const double v = dSfXsBuildTunnelRotationAtChain(db, design, rotationData, c);
        // One rotation point serves all layers of the section; r keeps it after the first layer.
        // An undefined rotation is stored as 0.0.
        if (!r) {
          r = pSfTunnelRotAddAt(td, c);
          if (r) r->value = Defined(v) ? v : 0.0;
        }
        // The profile is turned back by the rotation that the point at c records, so the two are
        // held separately. The height shift comes first, so the turn works on the shifted line.
        if (Defined(v)) vSfSectLineRotateSlope(copy, -v);
      }
      vSfXsBuildTunnelBlockFromSectLine(copy, pSfTunnelSurfAdd(p, copy->id));
      vSfSectLineFree(copy);
    }
  }
  // The sections give a station each, so the result is reduced with every clean-up switched on;
  // whether anything changed makes no difference here.
  boSfTunnelDataSimplify(td, tol, true, true, true);
  vSfDesignDelete(&made);
  return td;
}
