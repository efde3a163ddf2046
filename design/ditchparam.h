// Ditch parameters: the ditch design rules of a road (wall slopes, the deep-ditch limit, backfill,
// manholes, bottom, clipping and trimming layers, offset-line settings) and two step tables that give
// the space and the foundation a pipe of a given dimension needs.
//
// The record is a value class: a parameter block followed by the build method. The road database holds
// at most one, on the heap. The step tables keep their entries in the order they were filled; nothing
// sorts them unless asked, and the step lookups walk them in stored order (so an unsorted table gives
// the last entry before the first dimension that exceeds the one asked for).
#pragma once

#include <cstdint>
#include <vector>

#include "roaddb/layerid.h"

template <class T>
struct SfPartHooks;

// Space needed beside a pipe of a dimension.
struct SfDitchPipeSpacePair {
  double dimension = 0.0;  // pipe dimension
  double space = 0.0;      // space needed from that dimension on

  double GetDimension() const { return dimension; }
  double GetSpace() const { return space; }
  bool operator==(const SfDitchPipeSpacePair&) const = default;
};

// Foundation needed below a pipe of a dimension, one value per plan region.
struct SfDitchFoundationRow {
  double dimension = 0.0;  // pipe dimension
  double first = 0.0;      // column 0
  double second = 0.0;     // column 1

  double GetDimension() const { return dimension; }
  double GetFirst() const { return first; }
  double GetSecond() const { return second; }
  // Column 0 gives first, any other column second.
  double GetValue(int column) const { return column == 0 ? first : second; }
  bool operator==(const SfDitchFoundationRow&) const = default;
};

struct SfDitchPipeSpace {
  int32_t spaceRefLine = 0;                           // SPACEREFLINE
  std::vector<SfDitchPipeSpacePair> spaceForPipeDim;  // SPACEFORPIPEDIMENSION, in stored order

  bool operator==(const SfDitchPipeSpace&) const = default;
};

class SfDitchParamBlock {
 public:
  void SetWallDesignType(int32_t v) { wallDesignType = v; }
  void SetSlopeWall(double v) { slopeWall = v; }
  void SetSlopeWallDeep(double v) { slopeWallDeep = v; }
  void SetDeepDitchLimit(double v) { deepDitchLimit = v; }
  void SetShallowDeepDitchMinLength(double v) { shallowDeepDitchMinLength = v; }
  void SetSlopeWallEqualSides(bool v) { slopeWallEqualSides = v; }
  void SetSlopeWallRock(double v) { slopeWallRock = v; }
  void SetRockBenchWidth(double v) { rockBenchWidth = v; }
  void SetSpaceRefLine(int32_t v) { pipeSpace.spaceRefLine = v; }
  void SetSpaceForPipeDimension(const std::vector<SfDitchPipeSpacePair>& v) { pipeSpace.spaceForPipeDim = v; }
  void SetFoundationForPipeDimension(const std::vector<SfDitchFoundationRow>& v) { foundationForPipeDim = v; }
  void SetDesignBackfill(int32_t v) { designBackfill = v; }
  void SetDesignBackfillRock(int32_t v) { designBackfillRock = v; }
  void SetHeightBackfill(double v) { heightBackfill = v; }
  void SetSlopeBackfill(double v) { slopeBackfill = v; }
  void SetIncludeManholes(bool v) { includeManholes = v; }
  void SetSpaceManhole(double v) { spaceManhole = v; }
  void SetMinBottomWidth(double v) { minBottomWidth = v; }
  void SetTerracedBottom(bool v) { terracedBottom = v; }
  void SetSlopeTerracedBottom(double v) { slopeTerracedBottom = v; }
  void SetStopInUndefinedArea(bool v) { stopInUndefinedArea = v; }
  void SetClipLayer(SfLayerId v) { clipLayer = v; }
  void SetTrimLayer(int32_t v) { trimLayer = v; }
  void SetOffsetClType(int32_t v) { offsetClType = v; }
  void SetOffsetClPipeType(int32_t v) { offsetClPipeType = v; }
  void SetOffsetClExtraLineId(int32_t v) { offsetClExtraLineId = v; }
  void SetOffsetClExpandLength(double v) { offsetClExpandLength = v; }
  void SetOffsetClAdjustWidthSlope(bool v) { offsetClAdjustWidthSlope = v; }
  void SetOffsetClAdjustMaxAngle(double v) { offsetClAdjustMaxAngle = v; }

  // Orders a table by ascending dimension; entries of one dimension keep their order.
  void SortSpaceForPipeDimension();
  void SortFoundationForPipeDimension();

  bool operator==(const SfDitchParamBlock&) const = default;

  int32_t wallDesignType = 0;                             // WALLDESIGNTYPE
  double slopeWall = 2.0 / 3.0;                           // SLOPEWALL
  double slopeWallDeep = 2.0 / 3.0;                       // SLOPEWALLDEEP
  double deepDitchLimit = 3.0;                            // DEEPDITCHLIMIT
  double shallowDeepDitchMinLength = 0.0;                 // SHALLOWDEEPDITCHMINLENGTH
  bool slopeWallEqualSides = true;                        // SLOPEWALLEQUALSIDES
  double slopeWallRock = 5.0;                             // SLOPEWALLROCK
  double rockBenchWidth = 0.5;                            // ROCKBENCHWIDTH
  SfDitchPipeSpace pipeSpace;                             // SPACEREFLINE, SPACEFORPIPEDIMENSION
  std::vector<SfDitchFoundationRow> foundationForPipeDim;  // FOUNDATIONFORPIPEDIMENSION, in stored order
  int32_t designBackfill = 0;                             // DESIGNBACKFILL
  int32_t designBackfillRock = 0;                         // DESIGNBACKFILL_ROCK
  double heightBackfill = 0.3;                            // HEIGHTBACKFILL
  double slopeBackfill = 2.0 / 3.0;                       // SLOPEBACKFILL
  bool includeManholes = true;                            // INCLUDEMANHOLES
  double spaceManhole = 0.5;                              // SPACEMANHOLE
  double minBottomWidth = 0.6;                            // MINBOTTOMWIDH
  bool terracedBottom = false;                            // TERRACEDBOTTOM
  double slopeTerracedBottom = 1.0;                       // SLOPETERRACEDBOTTOM
  bool stopInUndefinedArea = false;                       // STOPINUNDEFINEDAREA
  SfLayerId clipLayer = lSfLayerIdMake(0, -2);            // CLIPLAYER, the empty identifier by default
  int32_t trimLayer = 0;                                  // TRIMLAYER
  int32_t offsetClType = 0;                               // OFFSETCL_TYPE
  int32_t offsetClPipeType = 0;                           // OFFSETCL_PIPETYPE
  int32_t offsetClExtraLineId = 0;                        // OFFSETCL_EXTRALINEID
  double offsetClExpandLength = 0.0;                      // OFFSETCL_EXPANDLENGTH
  bool offsetClAdjustWidthSlope = false;                  // OFFSETCL_ADJUST_WIDTHSLOPE
  double offsetClAdjustMaxAngle = 60.0;                   // OFFSETCL_ADJUST_MAXANGLE
};

class SfDitchParam : public SfDitchParamBlock {
 public:
  bool operator==(const SfDitchParam&) const = default;

  int32_t buildMethod = 0;  // BUILDMETHOD
};

int32_t iSfDitchParamGetBuildMethod(const SfDitchParam* p);
void vSfDitchParamSetBuildMethod(SfDitchParam* p, int32_t value);

// Step lookups: walking the table in stored order up to the first entry whose dimension exceeds
// dimension, the value of the last entry passed (an entry of equal dimension applies); 0.0 when no
// entry was passed (empty table, or the first entry already exceeds dimension).
double SfDitchParamSpaceForPipe(const SfDitchPipeSpace& space, double dimension);
// column 0 gives the first value of the row, column 1 the second.
double SfDitchParamFoundationForPipe(const std::vector<SfDitchFoundationRow>& rows, double dimension, int column);

SfPartHooks<SfDitchParam> SfDitchParamPartHooks();  // how the road database holds this part
