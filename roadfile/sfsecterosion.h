// The erosion-protection section EROSIONPROTECTIONS:
//
//   :EROSIONPROTECTLEFT from to id          one per left range, then one per right range
//   :EROSIONPROTECTRIGHT from to id
//   :EROSIONPROTECTPACKAGE id name          per package, followed by
//   HEIGHTTABLERESTRICTION flag value / A a / B b / LOWSOILCUT c1 c2
//   :EROSIONPROTECTIONHEIGHTENTRY           then one row per height entry: lower upper value1 value2
//
// Lines are written whole, however long the package name. A name holding a blank is written in
// double quotes and reads back whole. Reading replaces everything the object held; a range line
// without its package id reads id 0, and missing numbers read 0.0.
#pragma once

#include "roadfile/asciidoc.h"

class SfErosion;

void vSfFileWriteErosionProtections(AfDoc* doc, AfSect* sect, const SfErosion* erosion);
// Empties the object and reads the section into it; nothing for a null object.
void vSfFileReadErosionProtections(AfDoc* doc, AfSect* sect, SfErosion* erosion);
