// The ditch parameter section DITCHPARAMDATA: the one ditch-design record of the road database.
//
//   :DITCHPARAMS                                  opens the record
//   BUILDMETHOD ... OFFSETCL_ADJUST_MAXANGLE      one line per value; DESIGNBACKFILL_ROCK only when it
//                                                 differs from DESIGNBACKFILL, CLIPLAYER only for a clip
//                                                 layer of a kind other than 0, TRIMLAYER and
//                                                 OFFSETCL_TYPE only when not 0, the other OFFSETCL keys
//                                                 only with an OFFSETCL_TYPE
//   SPACEFORPIPEDIMENSION <dimension> <space>     one line per entry of the space table
//   SPACEREFLINE <line>
//   FOUNDATIONFORPIPEDIMENSION <dim> <t1> <t2>    one line per entry of the foundation table
//
// Reading sets the fields of the keys after the first :DITCHPARAMS (keys before it are ignored).
// SLOPEWALL also sets SLOPEWALLDEEP and DESIGNBACKFILL also DESIGNBACKFILL_ROCK, so that a value left
// out as equal comes back equal; a later line of the second key overrides. The table lines append to
// the tables. Files of the older form carry one space (DISTLEFTWALL) and one foundation thickness
// (THICKNESSFOUNDATION) instead of the tables: a table still empty after the section gets the entry
// {0.0, space} or {0.0, thickness, thickness} (0.0 when the key was absent too).
#pragma once

#include "roadfile/asciidoc.h"

class SfDitchParam;

// Writes the record into the section.
void vSfFileWriteDitchParamData(AfDoc* doc, AfSect* sect, const SfDitchParam* rec);
// Reads the section into the record; 0 when the record is null, else 1.
int boSfFileReadDitchParamData(AfDoc* doc, AfSect* sect, SfDitchParam* rec);
