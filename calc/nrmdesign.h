// Design tables from the coded road parameters (NRMPARAMS): the calculation's default design data for
// roads that are calculated from coded parameters rather than from their own design tables.
#pragma once

struct SfDb;
struct SfDesign;
struct SfNrmParams;

// Fills the tables of design from the coded road parameters for the whole road. 0 when tables were
// filled, -1 when nothing was (the design data are then left as they were).
int iSfXsBuildDesignFromNrmDefault(SfDb* db, SfDesign* design, const SfNrmParams* nrmParams);

struct SfSideBoundaries;
struct GrLine;

// Builds the side-boundary entries of both sides from road parameters 9001 and 9002 along the
// alignment line, from its start chainage (0.0 without one) on: for each interval over which both
// values stay the same, an entry at its start and one 0.001 before its end, with code -9999 and
// distance 0.0 where 9002 is above 0, code 1.99 (negative on the left) and distance 0.0 where 9001 is,
// and code -9999 with distance -99999.0 elsewhere. The intervals are those between the chainages at
// which either value changes on the side; the last one ends at the end chainage of the road (1000000.0
// until that is known here).
void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb* db);
