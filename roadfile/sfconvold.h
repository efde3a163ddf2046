// Conversions of road files of older data versions, run by the reader after all sections were read:
//   - below 4: cross sections that have clip distances but no plan placement placed on the centre
//     line (files of that age stored no placement);
//   - data version 0: old point codes re-encoded (section points, surface-generation reference
//     surfaces and surfaces, pavement surfaces, side-boundary codes, special-grading points);
//   - below 3: the mass entries of locked cross sections recomputed (the database is marked changed);
//   - below 9: with CALCMODE 1 the non-centre alignment lines marked as limitation lines, and surface
//     generation groups of start type 2 rewritten as start type 0 with offsets;
//   - below 9, after the upgrade of the old a.bcc codes (roadfile/sflegacy.h): side boundaries built
//     from road parameters 9001 and 9002 (which are then removed). The entries are built in today's
//     code form, so the upgrade, which takes every code of the file as old, must not see them.
// Each runs only on the tables that exist.
#pragma once

struct GrLine;
struct SfDb;
struct SfNrmParams;
struct SfSectionSet;
struct SfSectParams;
struct SfSurfGenList;

// Places on the centre line (boSfSectPlaceOnLine with the section parameters) every section whose
// left end point is (0, 0) while its left clip distance is more than 0.001 away from 0, or whose right
// end point is (0, 0) while its right clip distance is; other sections keep their placement. Nothing
// without sections or centre line.
void vSfConvSectPlanGeometry(SfSectionSet* sections, const GrLine* centreLine, const SfSectParams* sectParams);

void vSfConvOldFileData(SfDb* db);
void vSfConvFlag8Sections(SfDb* db);
// With a centre line and CALCMODE 1, side boundaries are built from the parameters unless entries
// already exist; an object left without entries is removed. Parameters 9001 and 9002 always go.
void vSfConvSideBoundsFromParams(SfDb* db, SfNrmParams* nrm);
void vSfConvRemoveParams9001(SfNrmParams* nrm);
void vSfConvSurfGenType2(SfSurfGenList* list);
