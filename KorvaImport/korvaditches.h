// The ditch tables of the KORVA import: ditches in fill (FILLDITCHES), rock shelves (ROCKBENCHS),
// minimum ditch depths (MINDITCHDEPTHS) and closed drainages (CLOSEDDITCHES), and the log lines of
// the connected surface-water models, which are not stored.
//
// Each table reader writes its heading to the log, puts a new table on the design-data root as its
// committed table (the old one and any edit copy are freed) and appends one entry per model record in
// model order, values unchanged. Without input data or a root a reader does nothing and returns 0.
//
// Fill ditches: position 1 is the left side, 2 the right side; position 3 (both sides) is not
// supported and only logs a warning; any other position is skipped.
// Closed drainages: the n-th drainage of the model (every drainage counts, also an empty one) becomes
// the closed ditch of layer (1, 40 + n), named with the layer's default name when the road database
// has no name for it; a drainage without sections adds no ditch. Each section keeps its chainage and
// the main part of its elevation mode; a negative mode ends a run, so a break (undefined chainage,
// mode 0, no points) follows it unless it is the drainage's last section.
// Model texts are arguments of the log lines, never their format.
#pragma once

#include <cstdio>

struct SfDb;
struct SfDesign;
namespace KvDesignModel {
class CInData;
}  // namespace KvDesignModel

// Each returns the number of model records read.
int vKorvaReadFillDitches(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
int vKorvaReadRockShelves(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
int vKorvaReadMinDitchDepths(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
// Works on the design-data root of the road database; also creates its layer-name list when missing.
int vKorvaReadClosedDrainages(const KvDesignModel::CInData* in, FILE* log, SfDb* db);
// One log line per connected model: from, to and its name.
int vKorvaLogConnectedWsModels(const KvDesignModel::CInData* in, FILE* log);
