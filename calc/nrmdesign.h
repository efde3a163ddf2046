// Design tables from the coded road parameters (NRMPARAMS): the calculation's default design data for
// roads that are calculated from coded parameters rather than from their own design tables.
#pragma once

struct SfDb;
struct SfDesign;
struct SfNrmParams;

// Fills the tables of design from the coded road parameters for the whole road. 0 when tables were
// filled, -1 when nothing was (the design data are then left as they were).
int iSfXsBuildDesignFromNrmDefault(SfDb* db, SfDesign* design, const SfNrmParams* nrmParams);
