// The road-parameter section NRMPARAMS: the coded road parameters of the database as text.
//
//   CODE <number>                       one block per parameter, in list order
//    <chainage> <code> <value>          one row per value, in list order
//   BRCHAIN <chainage> <number>         one block per branch-chain entry, after all parameters
//    <first> <second> <code>            one row per item
//
// Numbers are written with four decimals. Reading appends parameters, values, entries and items in
// file order: nothing is merged or sorted, so two blocks of one number give two parameters. Rows are
// the lines whose first token begins with a digit, '-' or '.'; missing numbers read as 0; a key line
// ":GROUPEND" ends the section and other keys are ignored.
//
// Loading a file below data version 9 converts the table after reading it: the old numbers (below
// version 4), the old signs (below 5), then the upgrade of the older tables (calc/nrmupgrade.h).
#pragma once

#include "roadfile/asciidoc.h"

struct SfNrmParams;

// Writes the blocks of the table into the section.
void vSfFileWriteNrmParams(AfDoc* doc, AfSect* sect, const SfNrmParams* nrm);
// Reads the section into the table, appending; true when the reading stopped at ":GROUPEND".
bool vSfFileReadNrmParams(AfDoc* doc, AfSect* sect, SfNrmParams* nrm);
// The conversions of a table read from a file of that data version.
void vSfFileConvertNrmParams(SfNrmParams* nrm, int dataVersion);
