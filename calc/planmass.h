// Mass totals over sections: the quantity of one mass type summed over the road.
//
// The mass entries of the sections hold a quantity per section (value 1; an area, width, length or
// height) and the reference offset it was measured at (value 2). Over cross sections a section's
// quantity stands for the road from half-way to its previous section to half-way to its next one, the
// halves corrected for the alignment's curvature at the reference offset and a tilted section's
// quantity for its tilt; over long sections the quantities are summed as they are.
#pragma once

struct SfSectionSet;
struct SfMassTypeList;
struct SfMassType;

// The total of one mass type over every section of the set that holds an entry of its id, in set
// order; 0.0 when an argument is null or no section holds the mass.
double dSfPlanMassTypeTotal(const SfSectionSet* set, const SfMassTypeList* list, const SfMassType* massType);

struct SfDb;
struct SfSection;

// Recomputes the existing mass entries of a section against the mass-type list, keeping their
// geometry, and marks the road database changed for each entry recomputed; nothing for a locked
// section or without a list. Until the section mass computation is part of the system, the entries
// keep the values they were read with (only the database is marked changed).
void vSfPlanSectMassLinesUpdate(SfDb* db, void* unused, SfSection* section, const SfMassTypeList* list);
