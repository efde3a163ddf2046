// Mass totals over sections and the load-time update of mass entries.
#include "calc/planmass.h"

#include <cmath>

#include "calc/sectmass.h"
#include "foundation/geo.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// Turns the mass entry of a section into its share of a road total, and recomputes a section's
// entries in place. The total walks the sections, finds the entry of the mass type's id and adds
// the share's quantity; the share takes its distances and curvature factors from the neighbouring
// sections.
constexpr double kNeighbourTol = 1e-6;  // a neighbour on a range end

// The chord factor of a direction change, folded once into [-pi, pi].
double ChordFactor(double change) {
  // Half the way to a neighbour turns by change / 2, and the chord of that angle at radius 1 is 2
  // sin(change / 4). Folding makes directions 3.1 and -3.1 differ by about 0.083 instead of -6.2.
  if (change > kGeoPi) change -= 2.0 * kGeoPi;
  else if (change < -kGeoPi) change += 2.0 * kGeoPi;
  return 2.0 * std::sin(change / 4.0);
}

}  // namespace

void vSfPlanSectNeighbours(const SfSection* section, SfPlanSectNeighbours* out, const SfMassTypeList* list) {
  if (!out) return;
  *out = SfPlanSectNeighbours{0.0, 0.0, 0.0, 0.0};
  if (!section || iSfMassTypeListGetKind(list) == 1) return;
  const SfSection* prev = pSfSectGetPrev(section);
  const SfSection* next = pSfSectGetNext(section);
  // At an end of the set the section stands in for its missing neighbour, which makes that
  // distance and factor 0.
  if (!prev) prev = section;
  if (!next) next = section;
  out->dBack = section->chainage - prev->chainage;
  out->dFwd = next->chainage - section->chainage;
  out->cBack = ChordFactor(section->direction - prev->direction);
  out->cFwd = ChordFactor(next->direction - section->direction);
}

void vSfPlanMassShare(const SfSection* section, const SfSectionMass* entry, const SfMassTypeList* list,
                      const SfMassType* massType, SfPlanMassShare* share) {
  if (!share) return;
  share->quantity = share->from = share->to = share->lengthFactor = share->tiltFactor = 0.0;
  share->flags = 0;
  if (!section || !entry) return;
  const SfMassType* effective = pSfMassTypeGetEffective(list, massType);
  if (!effective) return;
  const double q = entry->value1;
  if (iSfMassTypeGetKind(effective) == 1 || iSfMassTypeListGetKind(list) == 1) {
    share->quantity = q;
    return;
  }
  const double chainage = section->chainage;
  if (!boSfPlanMassTypeInRanges(effective, chainage)) return;

  SfPlanSectNeighbours n;
  vSfPlanSectNeighbours(section, &n, list);
  // Sections at 80, 100 and 140 give the middle one 10 back and 20 forward, so 90 to 120.
  double back = n.dBack / 2.0, fwd = n.dFwd / 2.0;
  double backWeight = 1.0, fwdWeight = 1.0;
  double from = chainage - back, to = chainage + fwd;
  if (const SfMassTypeRange* r = pSfMassTypeRangesFind(&effective->ranges, chainage)) {
    const double prevChainage = chainage - n.dBack;
    const double nextChainage = chainage + n.dFwd;
    const bool prevOnStart = std::fabs(prevChainage - r->from) <= kNeighbourTol;
    const bool nextOnEnd = std::fabs(nextChainage - r->to) <= kNeighbourTol;
    // With a range starting at 85 and the previous section at 80, the section at 100 reaches back
    // 15 instead of 10. An excluded start halves that side's weight.
    if ((boGeoEqual(n.dBack, 0.0) || prevChainage < r->from - kNeighbourTol || (prevOnStart && r->fromFlag)) &&
        chainage >= r->from) {
      from = r->from;
      back = chainage - r->from;
      if (r->fromFlag) {
        share->flags |= kSfPlanShareStartExcluded;
        backWeight = 0.5;
      }
    }
    if (boGeoEqual(n.dFwd, 0.0) ||
        (r->to >= chainage && (nextChainage > r->to + kNeighbourTol || (nextOnEnd && r->toFlag)))) {
      to = r->to;
      fwd = r->to - chainage;
      if (r->toFlag) {
        share->flags |= kSfPlanShareEndExcluded;
        fwdWeight = 0.5;
      }
    }
  }
  const double e = entry->value2;
  double back2 = back + e * n.cBack;
  double fwd2 = fwd + e * n.cFwd;
  // Both lengths of the half are cleared, so it also drops out of the length factor below.
  if (back2 < 0.0) back = back2 = 0.0;
  if (fwd2 < 0.0) fwd = fwd2 = 0.0;
  double k = 1.0;
  // A slope of 0.75 gives a factor of 1.25.
  if (boSfSectHasFlag(section, kSfSectTilted) && !boGeoEqual(section->tiltSlope, 0.0))
    k = 1.0 / std::cos(std::atan(section->tiltSlope));
  share->from = from;
  share->to = to;
  share->tiltFactor = k;
  share->quantity = (back2 * backWeight + fwd2 * fwdWeight) * q * k;
  share->lengthFactor = boGeoEqual(back + fwd, 0.0) ? 1.0 : (back2 + fwd2) / (back + fwd);
  if (to > from) share->ranges.Add(SfChainInterval{from, to});
}

double dSfPlanMassTypeTotal(const SfSectionSet* set, const SfMassTypeList* list, const SfMassType* massType) {
  if (!set || !list || !massType) return 0.0;
  const uint32_t id = static_cast<uint32_t>(iSfMassTypeGetId(massType));
  double total = 0.0;
  for (const SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    const SfSectionMass* entry = pSfSectFindMass(s, id);
    if (!entry) continue;
    // A fresh share for each section, because vSfPlanMassShare adds to the ranges without clearing
    // them.
    SfPlanMassShare share;
    vSfPlanMassShare(s, entry, list, massType, &share);
    total += share.quantity;
  }
  return total;
}

void vSfPlanSectMassLinesUpdate(SfDb* db, void* /*unused*/, SfSection* section, const SfMassTypeList* list) {
  if (!section || !list || boSfSectHasFlag(section, kSfSectLocked)) return;
  for (SfSectionMass* m = pSfSectGetFirstMass(section); m;) {
    SfSectionMass* next = pSfSectMassGetNext(m);  // the computation may delete m
    const SfMassType* massType = pSfMassTypeListFind(list, static_cast<int>(m->massType));
    // Entries whose type is not in the list stay untouched.
    if (massType) {
      vSfPlanSectMassCompute(db, massType->id, section, list, massType, m, 1);
      if (db) vSfDbSetChanged(db, 1);
    }
    m = next;
  }
}
