// The tunnel-data section TUNNELDATA: the tunnel data of the road database as text.
//
//   INTERPOLMETHOD m / ROADBEDLAYERNO n
//   :TUNNELSECTION chainage name            one per station, in list order ("" for no name)
//   :TUNNELROTATION chainage code value     one per rotation, in list order
//   :TUNNELPACKAGE name                     per package, followed by
//   :TUNNELSTANARD                          its standard, when it has one: DESCR, TOTALWIDTH,
//                                           LANEWIDTH, CENTREDISTHR, CENTREHEIGHTWR, WALLRADIUS,
//                                           CENTREHEIGHTHR, HANGRADIUS, VERTICALSIDE left right
//   :TUNNELSURFACES <file layer code>       per surface: CLIPLAYER, ROTATIONMETHOD, STARTTYPE and the
//                                           start values, then one row per profile point:
//    code x y radius flags attribute
//
// The same text is the body of every block of the tunnel blocks; its reader stops at a ":TUNNELBLOCK"
// line and hands it back, so that one routine reads both. Stations, rotations, packages and points are
// appended in file order; surfaces go in by layer number. A package read without a standard block has
// none; a second standard block of one package replaces the first. Names with blanks are written in
// double quotes and read back whole.
//
// The tunnel blocks (roadfile/sfsecttunnelblock.cpp) are two further sections:
//
//   TUNNELBLOCKS         per block that has tunnel data: ":TUNNELBLOCK name", "TEMPLATECHAIN c", then
//                        the block's tunnel-data text; two blocks of one name read into one block
//   TUNNELBLOCKINSERTS   one ":BLOCKINSERT chainage name" per insert
#pragma once

#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"

struct SfTunnelData;
class SfTunnelBlockList;
class SfTunnelBlockInsertList;

void vSfFileWriteTunnelData(AfDoc* doc, AfSect* sect, const SfTunnelData* td);
// Reads the section into the object; 0 for a null object, else 1.
int boSfFileReadTunnelData(AfDoc* doc, AfSect* sect, SfTunnelData* td);
// The common reader of tunnel-data text from the lines: up to the end of the section (false) or up
// to a ":TUNNELBLOCK" line, which is handed back to the lines (true). TEMPLATECHAIN sets
// *templateChain when it is given (a block's template chainage) and is ignored otherwise.
bool boSfFileReadTunnelDataItems(SfFileLines& lines, SfTunnelData* td, double* templateChain);

void vSfFileWriteTunnelBlocks(AfDoc* doc, AfSect* sect, const SfTunnelBlockList* blocks);
void vSfFileWriteTunnelBlockInserts(AfDoc* doc, AfSect* sect, const SfTunnelBlockInsertList* inserts);
// Empties the list and reads the blocks of the section into it; 0 for a null list, else 1.
int boSfFileReadTunnelBlocks(AfDoc* doc, AfSect* sect, SfTunnelBlockList* blocks);
// Empties the list and reads the inserts of the section into it; nothing for a null list.
void vSfFileReadTunnelBlockInserts(AfDoc* doc, AfSect* sect, SfTunnelBlockInsertList* inserts);
