// Test support: host lines made from point lists and read back as points and kinds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vx2gr.h"

namespace vnt_test {

struct LineDeleter {
  void operator()(GrLine* line) const { vLiLineDelete(line); }
};
using LinePtr = std::unique_ptr<GrLine, LineDeleter>;
struct PolygonDeleter {
  void operator()(GrPolygon* polygon) const { vYgPolygonDelete(polygon); }
};
using PolyPtr = std::unique_ptr<GrPolygon, PolygonDeleter>;
struct PolygonSetDeleter {
  void operator()(GrPolygonSet* set) const { vYgPolygonsDelete(set); }
};
using SetPtr = std::unique_ptr<GrPolygonSet, PolygonSetDeleter>;

// A line (3D when is3d) of one or more parts; each inner vector is a part, and the last element of
// every part but the last becomes invisible.
inline LinePtr MakeParts(const std::vector<std::vector<GeoPoint3d>>& parts, bool polygon = false,
                         bool is3d = false) {
  LinePtr line(LiLineCreate(0, 0, is3d ? 1 : 0));
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = 0; j < parts[i].size(); ++j) {
      if (i > 0 && j == 0) LiLineAddPInvisible(line.get(), nullptr, parts[i][j]);
      else LiLineAddP(line.get(), nullptr, parts[i][j]);
    }
  }
  vLiLineSetAsPolygon(line.get(), polygon ? 1 : 0);
  return line;
}

inline LinePtr MakeLine(const std::vector<GeoPoint3d>& pts, bool polygon = false, bool is3d = false) {
  return MakeParts({pts}, polygon, is3d);
}

inline std::vector<GeoPoint3d> Points(const GrLine* line) {
  std::vector<GeoPoint3d> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(line, e, &p);
    out.push_back(p);
  }
  return out;
}

inline std::vector<int> Kinds(const GrLine* line) {
  std::vector<int> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) out.push_back(LiElmGetType(e));
  return out;
}

inline std::vector<GrElm*> Elements(const GrLine* line) {
  std::vector<GrElm*> out;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) out.push_back(e);
  return out;
}

// The line's points are the expected ones in x and y (and z when withZ), each within tol.
inline void ExpectPoints(const GrLine* line, const std::vector<GeoPoint3d>& expected, double tol = 1e-9,
                         bool withZ = false) {
  std::vector<GeoPoint3d> got = Points(line);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, expected[i].x, tol);
    EXPECT_NEAR(got[i].y, expected[i].y, tol);
    if (withZ) {
      EXPECT_NEAR(got[i].z, expected[i].z, tol);
    }
  }
}

}  // namespace vnt_test
