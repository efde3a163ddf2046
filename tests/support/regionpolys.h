// Test support: region polygons in the plane of a section made from corner lists: a free polygon, or
// one added to a region set under the layer code of a region number (kind 2), as the region set of a
// section carries it.
#pragma once

#include <vector>

#include "roaddb/layerid.h"
#include "support/testlines.h"
#include "vx2gr.h"

namespace vnt_test {

// A free polygon through the corners, in order.
inline PolyPtr MakePolygon(const std::vector<GeoPoint2d>& corners) {
  PolyPtr polygon(YgPolygonCreate(0, kGrElmDataMin, 0));
  for (const GeoPoint2d& c : corners) YgPolygonAddP2d(polygon.get(), nullptr, c);
  return polygon;
}

// An empty region set.
inline SetPtr MakeRegionSet() { return SetPtr(YgPolygonsCreate(kGrElmDataMin, 0)); }

// Adds the polygon through the corners to the set as region number `number`.
inline GrPolygon* AddRegion(GrPolygonSet* set, int number, const std::vector<GeoPoint2d>& corners) {
  GrPolygon* p = YgPolygonsCreate2dLine(set, iSfLayerIdToCode(lSfLayerIdMake(2, number)), nullptr);
  vLiLineSetAsPolygon(p, 1);
  for (const GeoPoint2d& c : corners) YgPolygonAddP2d(p, nullptr, c);
  return p;
}

// The polygon of region `number` in the set (exact number), or null.
inline GrPolygon* FindRegion(const GrPolygonSet* set, int number) {
  return YgPolygonsFindID(set, iSfLayerIdToCode(lSfLayerIdMake(2, number)));
}

// The corners of a box.
inline std::vector<GeoPoint2d> Box(double minX, double minY, double maxX, double maxY) {
  return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

}  // namespace vnt_test
