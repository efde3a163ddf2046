#include "design/ditchparam.h"

#include <algorithm>

#include "roaddb/sfdb.h"

namespace {

// Value of the last entry whose dimension does not exceed dimension, walking in stored order and
// stopping at the first that does; 0.0 when none is passed.
template <class Entry, class Value>
double StepLookup(const std::vector<Entry>& entries, double dimension, Value value) {
  double result = 0.0;
  for (const Entry& e : entries) {
    if (e.dimension > dimension) break;
    result = value(e);
  }
  return result;
}

template <class Entry>
void SortByDimension(std::vector<Entry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.dimension < b.dimension; });
}

}  // namespace

// The road database holds, copies (by assignment), compares and releases its record through these.
SfPartHooks<SfDitchParam> SfDitchParamPartHooks() {
  return SfClassPartHooks<SfDitchParam>();
}

void SfDitchParamBlock::SortSpaceForPipeDimension() { SortByDimension(pipeSpace.spaceForPipeDim); }

void SfDitchParamBlock::SortFoundationForPipeDimension() { SortByDimension(foundationForPipeDim); }

int32_t iSfDitchParamGetBuildMethod(const SfDitchParam* p) { return p->buildMethod; }

void vSfDitchParamSetBuildMethod(SfDitchParam* p, int32_t value) { p->buildMethod = value; }

double SfDitchParamSpaceForPipe(const SfDitchPipeSpace& space, double dimension) {
  return StepLookup(space.spaceForPipeDim, dimension, [](const SfDitchPipeSpacePair& e) { return e.space; });
}

double SfDitchParamFoundationForPipe(const std::vector<SfDitchFoundationRow>& rows, double dimension, int column) {
  return StepLookup(rows, dimension, [column](const SfDitchFoundationRow& e) { return e.GetValue(column); });
}
