// The KORVA special-grading section KORVASPECIALGRADINGS: per layer record
//
//   :KORVASPECIALGRADINGS <file layer code>
//   MINTHICKLEFTPCODE c / MINTHICKRIGHTPCODE c     layer 2 only, when set and not the default code
//   :LEFTSIDE / :RIGHTSIDE                         a side that has surfaces, left first
//   :KORVASPECIALGRADINGSURFACE <end flag>         per surface, then one row per grading section:
//    chainage elevation width wcode walign wmethod woffset slope smethod v10 v11 beamslope
//
// A break between runs is a row whose chainage is undefined (-99999.000). Reading appends surfaces and
// sections in file order. A side key before any record files its surfaces under the record of layer
// kind 1, number 73 (code 731). A MINTHICK key acts only on a record of layer 2 and takes the default
// code of its side when its value is missing. Any key other than a MINTHICK key and a surface key
// after a side ends the side; rows and surfaces without a side are ignored.
#pragma once

#include "roadfile/asciidoc.h"

struct SfKorvaGradings;

void vSfFileWriteKorvaGradings(AfDoc* doc, AfSect* sect, const SfKorvaGradings* table);
// Reads the section into an empty table; 0 for a null table, else 1. The two middle arguments are
// not used.
int boSfFileReadKorvaGradings(AfDoc* doc, AfSect* sect, const void* unused1, const void* unused2,
                              SfKorvaGradings* table);
