// Design tables from the coded road parameters.
#include "calc/nrmdesign.h"

#include "calc/codeparam.h"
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

void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb* db) {
  if (!sideBoundaries || !nrm) return;
  SfXsCodeParamListHold params;
  vSfXsCodeParamFillFromNrm(nrm, params.get());
  const DblRange range{alignLine ? dSfAlignLineGetStartChain(alignLine) : 0.0, dSfXsCentreLineEndChain(db, 1000000.0)};
  for (SfSide side : {kSfSideLeft, kSfSideRight}) {
    SfSideBoundaryList* list = side == kSfSideLeft ? pSfSideBoundariesGetLeft(sideBoundaries)
                                                   : pSfSideBoundariesGetRight(sideBoundaries);
    SfXsParamSweep sweep({9002, 9001}, side);
    boSfXsParamSweep(&sweep, params.get(), &range);
    for (auto* iv = static_cast<const SfXsParamInterval*>(sweep.result.first); iv;
         iv = static_cast<const SfXsParamInterval*>(iv->link.next)) {
      int code = -9999;
      double distance = -99999.0;
      if (iv->values[0] > 0.0) {
        distance = 0.0;
      } else if (iv->values[1] > 0.0) {
        code = iSfCodeMake2Side(1, 99, side);
        distance = 0.0;
      }
      for (double at : {iv->from, iv->to - 0.001})
        if (SfSideBoundary* e = pSfSideBoundaryInsert(list, at)) vSfSideBoundarySet(e, at, code, distance, kSfUndefined);
    }
  }
}
