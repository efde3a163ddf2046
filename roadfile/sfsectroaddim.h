// The road dimensioning section ROADDIMPARAMS: the road class of the road database.
//
// A block of class version 0 in a database of the market "Nor" (any letter case) is written in the
// older form SPEED, YDT, BASICROAD, ROADCLASS, VEHICLECLASS; any other block as ROADCLASS and
// CLASSVERSION. Texts are written as one token (quoted when they hold a blank).
//
// Reading makes a new block whose CLASSVERSION starts as the class version of the database's road-type
// record (read before this section), 0 without one, so that a block of the older form takes the class
// version of the road class beside it. A CLASSVERSION line without a number keeps that start value;
// the other missing numbers read as 0; texts are cut to their fields (39 and 4 characters).
#pragma once

#include "roadfile/asciidoc.h"

struct SfDb;
struct SfRoadDimParams;

// Writes the block of a database of that market.
void vSfFileWriteRoadDimParams(const SfRoadDimParams* block, const char* market, AfDoc* doc, AfSect* sect);
// Reads the section into a new block that replaces the database's committed one.
void vSfFileReadRoadDimParams(SfDb* db, AfDoc* doc, AfSect* sect);
// Fills the block from the section's key lines.
void vSfFileReadRoadDimLines(SfRoadDimParams* block, AfDoc* doc, AfSect* sect);
