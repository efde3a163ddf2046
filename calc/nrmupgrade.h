// The upgrade of road-parameter tables (NRMPARAMS) read from road files of data version 8 or lower,
// whose parameters 210, 340 and 412 held combined or relative values and whose 510/511, 610/611 and
// 710/711 pairs were numbered the other way round.
//
// Renumbering changes the number of every entry of a number; adding appends a value {chainage, code,
// value} to the entry of a number (made in ascending number order when missing); removing frees an
// entry with its values. A step whose source entry is missing does nothing. An undefined value
// (-99999, "defined" meaning above -99998) never turns into a defined one.
#pragma once

#include <cstdint>

struct SfNrmParams;

// The whole upgrade, in this order:
//   - vSfXsNrmRenumberPair (220, 220, 211, 221): 211 becomes 221.
//   - vSfXsNrmSplitSigned (210, 210, 211).
//   - vSfXsNrmSplitSigned (340, 340, 341).
//   - vSfXsNrmMake410From412.
//   - vSfXsNrmAdd421From420.
//   - vSfXsNrmRenumberPair for (510, 511, 511, 510), (610, 611, 611, 610), (710, 711, 711, 710).
void vSfXsBuildUpgradeNrmTables(SfNrmParams* nrm);

// The entries of a and of b are looked up first; then those of a take the number newA and those of b
// the number newB (so a pair can be exchanged).
void vSfXsNrmRenumberPair(SfNrmParams* nrm, int32_t a, int32_t newA, int32_t b, int32_t newB);
// Splits the entries of source into a magnitude, added to magnitudeNumber, and a sign, added to
// signNumber: |v / 100| and -100 (v < 0) or 100, or 0 and -99999 for a value that is 0 or undefined.
// The source entries are removed first from the lookups and freed at the end.
void vSfXsNrmSplitSigned(SfNrmParams* nrm, int32_t source, int32_t magnitudeNumber, int32_t signNumber);
// Parameter 412 (an absolute value) becomes 410, relative to 411 at the same chainage and code:
// |v / w|, 0 where 411 is 0 or missing, undefined where v is undefined. 412 is removed.
void vSfXsNrmMake410From412(SfNrmParams* nrm);
// Adds a value 0 to 421 at the chainage and code of every value of 420; 420 stays.
void vSfXsNrmAdd421From420(SfNrmParams* nrm);
