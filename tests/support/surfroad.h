// Test support: a road whose design data hold surface-generation groups, on the one cross section of
// CalcSection (chainage 100, centre line at height 100 unless told otherwise).
//
//   vnt_test::SurfRoad road;
//   road.Group(0, {{-10100, 3.5, -0.025}, {10100, 3.5, -0.025}});
//   iSfXsBuildSurfaces(road.cs.db, road.cs.section, nullptr, lSfLayerIdMake(1, 0), 0, 0, 1);
//
// Every surface holds one width and slope along the whole road (points at chainages 0 and 1000). The
// ground of the section comes from physical lines (kind 2: 1 the terrain, 6 the rock) turned into the
// section's region polygons by Regions().
#pragma once

#include <vector>

#include "calc/regions.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/testlines.h"

namespace vnt_test {

// One surface of a group: its number (a part code, negative on the left), width and slope.
struct S {
  SfCode number;
  double width;
  double slope;
};

struct SurfRoad {
  CalcSection cs;
  SfDesign* design = SfDesignCreate();  // owned by the database

  explicit SurfRoad(bool withHeight = true) {
    if (withHeight) cs.SetCentreHeight(100.0);
    vSfDbSetDesign(cs.db, design);
  }

  // The committed list (made on first use) or the calculated one.
  SfSurfGenList* List(bool calculated = false) {
    SfSurfGenList* list = calculated ? pSfDesignGetCalcSurfGen(design) : pSfDesignGetSurfGen(design);
    if (!list) {
      list = SfSurfGenCreate();
      if (calculated)
        vSfDesignSetCalcSurfGen(design, list);
      else
        vSfDesignSetSurfGen(design, list);
    }
    return list;
  }

  // A group of layer (1, number) with the surfaces; start type 0 at the alignment height.
  SfSurfGroup* Group(int number, const std::vector<S>& surfaces, bool calculated = false) {
    SfSurfGroup* g = pSfSurfGenInsertGroup(List(calculated), lSfLayerIdMake(1, number));
    for (const S& s : surfaces) {
      SfSurface* surface = pSfSurfGroupAddSurface(g, s.number);
      pSfSurfaceAddPoint(surface, 0.0, s.width, s.slope);
      pSfSurfaceAddPoint(surface, 1000.0, s.width, s.slope);
    }
    return g;
  }

  // The region polygons of the section's physical lines; null when it has none.
  SetPtr Regions() const { return SetPtr(SfXsBuildRegionPolygons(cs.section, 2, nullptr)); }
};

}  // namespace vnt_test
