// The pavement section PAVEMENT: the pavement table of the design data as text.
//
//   CUTANTIFREEZEFILLING 1 / CUTANTIFREEZEMINFILLHEIGHT h / CUTANTIFREEZEDEEPROCKBLAST 1  (when set)
//   :PAVEMENTSECTIONSOIL from to id        one per soil section, then one per rock section
//   :PAVEMENTSECTIONROCK from to id
//   :PAVEMENTPACKAGE id name               per package in id order, with UNDERMEDIAN (ten flags), the
//                                          five side keys (left, right), then its blocks:
//   :PAVEMENTSURFACE n                     MINTHICKNESS, THICKNESS and MAXTHICKNESS (ten values)
//   :PAVEMENTGRADUALLYCHANGINGLAYER n      EXTRAWIDTH, GRADIENT, TRANSITIONGRADIENT, THINNEREXTENSION
//   :PAVEMENT_SURFACEEDGE n                CODE, WIDTH and SLOPE (ten values)
//   :PAVEMENTAPPEARINGS                    then rows " from to flag"
//
// Ten values are the layer slots 0 to 9 in order. Reading keeps records of equal numbers and sections
// of equal start in file order; block keys act on the block opened last and are ignored before one.
// Files of data version 6 or lower held an undefined THICKNESS where the value of the next surface
// inward was meant: such a value reads as 999999. A second appearance block replaces the first.
//
// The section is written when the table has a soil section, a rock section or a package; appearance
// ranges alone do not cause it. A file holding this section does not read the older superstructure
// section (that section is read only unless PAVEMENT was found).
#pragma once

#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

struct SfDb;
struct SfPavement;
struct SfPavementAppearings;

void vSfFileWritePavement(AfDoc* doc, AfSect* sect, const SfPavement* table);
// Reads the section into an empty table; 0 for a null table, else 1. The data version is the
// database's (a null database counts as a current file).
int boSfFileReadPavement(AfDoc* doc, AfSect* sect, const SfDb* db, SfPavement* table);
// Appends the appearance rows that follow; the first line that is no row is handed back to the lines.
void vSfFileReadPavementRows(SfFileLines& lines, SfPavementAppearings* list);
