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

// Builds the side-boundary entries of both sides from road parameters 9002 and 9001 from the start
// chainage of the alignment line (0.0 without one) to the end chainage of the centre line
// (dSfXsCentreLineEndChain, 1000000.0 when that is not known). The range is swept per side; each
// interval gives an entry at its start and one 0.001 before its end, with code -9999 and distance 0.0
// where 9002 is above 0, else code 1.99 (negative on the left) and distance 0.0 where 9001 is, else
// code -9999 and distance -99999.0. Stretches where neither parameter has started give no entry, so a
// table without either parameter gets none.
void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb* db);
