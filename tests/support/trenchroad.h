// Test support for the trench surfaces: a road with pipe runs along it (PipeRoad) and a stage table
// whose surfaces-only row builds a plain trench line from the calculated trench group, so the bottom
// widths can be designed by trial before the construction driver builds the real line.
//
// The plain trench line (layer 1.45) of a section at chainage x: the bottom at the road height plus the
// group's reference height at x, from the point coded 1.00 at the inset on each side outward by the
// width of surface 1.01 at x, and walls rising `wallHeight` (left) and `rightWallHeight` with SLOPEWALL,
// coded 6.01 at the top.
#pragma once

#include <cmath>

#include "calc/stages.h"
#include "calc/trench.h"
#include "design/design.h"
#include "design/ditchparam.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "support/piperoad.h"

namespace vnt_test {

struct PlainTrench {
  static inline double inset = 0.0;       // offset of the 1.00 points from the centre
  static inline double wallHeight = 3.0;  // rise of the left wall
  static inline double rightWallHeight = 3.0;  // rise of the right wall
  static inline int builds = 0;           // builds made

  // The width of surface 1.01 of the side at the chainage (its last point there), 0 when none.
  static double Width(const SfSurfGroup* g, int side, double x) {
    const SfSurface* s = pSfSurfGroupFindSurface(g, iSfCodeMake2Side(1, 1, side));
    double w = 0.0;
    for (const SfSurfPoint* p = pSfSurfaceFirstPoint(s); p; p = pSfSurfPointNext(p))
      if (p->chainage == x && p->width > -99998.0) w = p->width;
    return w;
  }

  static int Build(SfDb* db, SfSection* section, SfLayerId id) {
    ++builds;
    const SfSurfGroup* g = pSfSurfGenFindGroup(pSfDesignGetCalcSurfGen(pSfDbGetDesign(db)), id);
    const SfDitchParam* dp = pSfDbGetDitchParams(db);
    if (!g || !dp) return 0;
    const double x = section->chainage;
    float ref = 0.0f;
    boSfSurfRefHeightsGetAt(pSfSurfGroupGetRefHeights(g), x, &ref);
    const GrLine* centre = pSfDbGetCentreLine(db);
    const double yb = dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(centre), centre, x) + ref;
    const double gl = Width(g, 1, x), gr = Width(g, 2, x);
    const double run = wallHeight / dp->slopeWall, rightRun = rightWallHeight / dp->slopeWall;
    if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
    SfSectionLine* line = pSfSectAddLine(section, nullptr, id);
    struct P {
      double offset, height;
      SfCode code;
    };
    const P points[] = {{-inset - gl - run, yb + wallHeight, iSfCodeMake2Side(6, 1, 1)},
                        {-inset - gl, yb, iSfCodeMake2Side(1, 1, 1)},
                        {-inset, yb, iSfCodeMake2Side(1, 0, 1)},
                        {inset, yb, iSfCodeMake2Side(1, 0, 2)},
                        {inset + gr, yb, iSfCodeMake2Side(1, 1, 2)},
                        {inset + gr + rightRun, yb + rightWallHeight, iSfCodeMake2Side(6, 1, 2)}};
    for (const P& p : points)
      pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(p.offset), static_cast<float>(p.height), p.code);
    return 1;
  }
};

// Puts a table with the plain trench builder in place for the holder's life.
struct PlainTrenchStages {
  SfCalcStages table = SfCalcDefaultStages();
  const SfCalcStages* previous = nullptr;
  PlainTrenchStages() {
    table.sectionSurfaces = &PlainTrench::Build;
    PlainTrench::inset = 0.0;
    PlainTrench::wallHeight = 3.0;
    PlainTrench::rightWallHeight = 3.0;
    PlainTrench::builds = 0;
    previous = pSfCalcStagesUse(&table);
  }
  PlainTrenchStages(const PlainTrenchStages&) = delete;
  PlainTrenchStages& operator=(const PlainTrenchStages&) = delete;
  ~PlainTrenchStages() { pSfCalcStagesUse(previous); }
};

struct TrenchRoad {
  PipeRoad road;

  // The centre line carries its height (0) so that the stations have a road height.
  TrenchRoad() {
    if (!boLiLineIs3d(road.centre)) vLiLineSetHeight(road.centre, 0.0);
  }

  // A straight pipe run of type 100 (levels at the pipe's centre) along the road from chainage x0 to
  // x1 at the offset, its centre at the level, of the dimension (the outer width without a wall field).
  void Pipe(double x0, double x1, double offset, double level, double dimension) {
    SfChainDataLine* run = road.Run(100);
    road.Node(run, x0, -offset, {{kSfPipeFieldLevelOut, level}});
    road.Node(run, x1, -offset, {{kSfPipeFieldLevelIn, level}, {kSfPipeFieldDimension, dimension}});
  }

  bool Run() {
    SfCalcContext c;
    SfCalcContextInit(&c, road.db, &road.registry);
    const bool ok = boSfCalcRun(&c, road.sections, nullptr);
    vSfCalcContextFree(&c);
    return ok;
  }
};

}  // namespace vnt_test
