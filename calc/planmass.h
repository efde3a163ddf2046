// Mass totals over sections: the quantity of one mass type summed over the road, and the load-time
// update of the mass entries of a section.
//
// The mass entries of the sections hold a quantity per section (value 1; an area, width, length or
// height) and the reference offset it was measured at (value 2). Over cross sections a section's
// quantity stands for the road from half-way to its previous section to half-way to its next one; where
// a chainage range of the mass type holds the section and no neighbour lies inside the range on a side,
// that half reaches the range's end instead, and an excluded range end weighs its half 0.5. The halves
// are corrected for the alignment's curvature at the reference offset (never below 0) and a tilted
// section's quantity for its tilt. Over long sections (a long-section list, or an effective record of a
// long-section list) the quantities are summed as they are. Whether a mass type belongs to long or
// cross sections is told by its list and record, never by the set's mode.
#pragma once

#include <cstdint>

#include "roaddb/chainrange.h"

struct SfSectionSet;
struct SfMassTypeList;
struct SfMassType;
struct SfSection;
struct SfSectionMass;
struct SfDb;

// The distances to the previous and next section (0 at the set's ends) and the chord factors of the
// direction changes toward them; all 0.0 over a long-section list.
struct SfPlanSectNeighbours {
  double dBack;  // chainage - previous chainage
  double dFwd;   // next chainage - chainage
  double cBack;  // 2 sin((direction - previous direction) / 4), the change folded into [-pi, pi]
  double cFwd;   // 2 sin((next direction - direction) / 4)
};

inline constexpr int32_t kSfPlanShareStartExcluded = 1;  // the start is an excluded range end
inline constexpr int32_t kSfPlanShareEndExcluded = 16;   // the end is an excluded range end

// The contribution of one section.
struct SfPlanMassShare {
  double quantity;      // what the section adds to the total
  double from;          // chainage its length starts at
  double to;            // chainage its length ends at
  int32_t flags;        // kSfPlanShare* bits
  double lengthFactor;  // corrected length over plain length (1.0 without length)
  double tiltFactor;    // 1 / cos(atan(tilt)) of a tilted section, else 1.0
  SfChainRange ranges{0.0001};  // from..to of a cross section that contributes
};

void vSfPlanSectNeighbours(const SfSection* section, SfPlanSectNeighbours* out, const SfMassTypeList* list);
void vSfPlanMassShare(const SfSection* section, const SfSectionMass* entry, const SfMassTypeList* list,
                      const SfMassType* massType, SfPlanMassShare* share);

// The total of one mass type over every section of the set that holds an entry of its id, in set
// order; 0.0 when an argument is null or no section holds the mass.
double dSfPlanMassTypeTotal(const SfSectionSet* set, const SfMassTypeList* list, const SfMassType* massType);

// Recomputes the existing mass entries of a section that have a mass type in the list, keeping their
// geometry, and marks the road database changed for each; nothing for a locked section or without a
// list. An entry may be deleted by its computation (its mass type no longer applies there).
void vSfPlanSectMassLinesUpdate(SfDb* db, void* unused, SfSection* section, const SfMassTypeList* list);
