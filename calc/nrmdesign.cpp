// Design tables from the coded road parameters.
#include "calc/nrmdesign.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "design/nrmparams.h"
#include "design/sideboundary.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"

int iSfXsBuildDesignFromNrmDefault(SfDb*, SfDesign* design, const SfNrmParams* nrmParams) {
  if (!design || !nrmParams) return -1;
  // The tables are derived by the cross-section construction from the coded parameter tables; until
  // it runs here the design data stay empty and the caller works without surface slopes.
  return -1;
}

namespace {

// The value of the parameter in effect at the chainage on the side (the last value at or before it
// whose code is the side or 0); -99999.0 when none.
double ParamValueAt(const SfNrmParams* nrm, int32_t number, int side, double chainage) {
  const SfNrmParam* p = pSfNrmParamsFind(nrm, number);
  double value = -99999.0;
  double at = -1e300;
  if (!p) return value;
  for (auto* v = static_cast<const SfNrmValue*>(p->values.first); v; v = static_cast<const SfNrmValue*>(v->link.next))
    if ((v->code == 0 || v->code == side) && v->chainage <= chainage && v->chainage >= at) {
      at = v->chainage;
      value = v->value;
    }
  return value;
}

// The chainages inside (from, to) at which a value of 9001 or 9002 for the side starts, with from.
std::vector<double> Breaks(const SfNrmParams* nrm, int side, double from, double to) {
  std::vector<double> out{from};
  for (int32_t number : {9001, 9002})
    if (const SfNrmParam* p = pSfNrmParamsFind(nrm, number))
      for (auto* v = static_cast<const SfNrmValue*>(p->values.first); v; v = static_cast<const SfNrmValue*>(v->link.next))
        if ((v->code == 0 || v->code == side) && v->chainage > from && v->chainage < to) out.push_back(v->chainage);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb*) {
  if (!sideBoundaries || !nrm) return;
  const double from = alignLine ? dSfAlignLineGetStartChain(alignLine) : 0.0;
  const double to = 1000000.0;
  for (int side : {1, 2}) {
    SfSideBoundaryList* list = side == 1 ? pSfSideBoundariesGetLeft(sideBoundaries) : pSfSideBoundariesGetRight(sideBoundaries);
    const std::vector<double> breaks = Breaks(nrm, side, from, to);
    for (size_t i = 0; i < breaks.size(); ++i) {
      const double start = breaks[i];
      const double end = i + 1 < breaks.size() ? breaks[i + 1] : to;
      const double v9002 = ParamValueAt(nrm, 9002, side, start);
      const double v9001 = ParamValueAt(nrm, 9001, side, start);
      int code = -9999;
      double distance = -99999.0;
      if (v9002 > 0.0) {
        distance = 0.0;
      } else if (v9001 > 0.0) {
        code = side == 1 ? -iSfCodeMake(1, 99, 0) : iSfCodeMake(1, 99, 0);
        distance = 0.0;
      }
      for (double at : {start, end - 0.001}) {
        SfSideBoundary* e = pSfSideBoundaryInsert(list, at);
        if (e) vSfSideBoundarySet(e, at, code, distance, kSfUndefined);
      }
    }
  }
}
