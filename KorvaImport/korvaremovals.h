// The removal tables of the KORVA import: the removal of top soil and vegetation (REMOVALTOPSOILS)
// and the replacement of unsuitable soil (UNSUITABLESOILS).
//
// Each reader writes its heading to the log, puts a new table on the design-data root as its
// committed table (the old one and any edit copy are freed) and appends one entry per model record in
// model order; a model without records leaves an empty table. Without input data or a root a reader
// does nothing and returns 0.
//
// Top soil: the model's codes and criteria are stored as they come; a minimum fill height of 0 means
// the usual 3.0 m and a maximum terrain slope of 0 the usual 1:6 (0.16667). Soft spots keep their
// range and design mode only; the model's depth, cut slopes and boundary rays are not stored.
#pragma once

#include <cstdio>

struct SfDesign;
namespace KvDesignModel {
class CInData;
}  // namespace KvDesignModel

// What a zero minimum fill height and a zero maximum terrain slope of a top-soil record stand for.
inline constexpr double kKorvaTopsoilMinFillHeight = 3.0, kKorvaTopsoilMaxTerrainSlope = 0.16667;

// Each returns the number of entries.
int vKorvaReadTopsoilRemovals(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
int vKorvaReadSoftSpotRemovals(const KvDesignModel::CInData* in, FILE* log, SfDesign* design);
