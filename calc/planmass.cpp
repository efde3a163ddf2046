// Mass totals over sections.
#include "calc/planmass.h"

#include <cmath>
#include <cstdint>

#include "foundation/geo.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// The change of direction between two sections, folded once into [-pi, pi], as the chord factor of
// the curvature correction.
double CurveFactor(double fromDir, double toDir) {
  double d = toDir - fromDir;
  if (d > kGeoPi)
    d -= 2.0 * kGeoPi;
  else if (d < -kGeoPi)
    d += 2.0 * kGeoPi;
  return 2.0 * std::sin(d / 4.0);
}

// The quantity one cross section stands for.
double CrossShare(const SfSection* s, const SfSectionMass* entry) {
  const SfSection* prev = pSfSectGetPrev(s);
  const SfSection* next = pSfSectGetNext(s);
  if (!prev) prev = s;
  if (!next) next = s;
  double back = (s->chainage - prev->chainage) / 2.0;
  double fwd = (next->chainage - s->chainage) / 2.0;
  double e = entry->value2;
  double back2 = back + e * CurveFactor(prev->direction, s->direction);
  double fwd2 = fwd + e * CurveFactor(s->direction, next->direction);
  if (back2 < 0.0) back2 = 0.0;
  if (fwd2 < 0.0) fwd2 = 0.0;
  double k = 1.0;
  if ((s->flags & kSfSectTilted) && !boGeoEqual(s->tiltSlope, 0.0)) k = 1.0 / std::cos(std::atan(s->tiltSlope));
  return (back2 + fwd2) * entry->value1 * k;
}

}  // namespace

double dSfPlanMassTypeTotal(const SfSectionSet* set, const SfMassTypeList* list, const SfMassType* massType) {
  if (!set || !list || !massType) return 0.0;
  uint32_t id = static_cast<uint32_t>(iSfMassTypeGetId(massType));
  double total = 0.0;
  for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    const SfSectionMass* entry = pSfSectFindMass(s, id);
    if (!entry) continue;
    total += set->mode == 1 ? entry->value1 : CrossShare(s, entry);
  }
  return total;
}

void vSfPlanSectMassLinesUpdate(SfDb* db, void*, SfSection* section, const SfMassTypeList* list) {
  if (!db || !section || !list || boSfSectHasFlag(section, kSfSectLocked)) return;
  for (auto* m = static_cast<SfSectionMass*>(section->masses.first); m;
       m = static_cast<SfSectionMass*>(m->links.next))
    if (pSfMassTypeListFind(list, static_cast<int>(m->massType))) vSfDbSetChanged(db, 1);
}
