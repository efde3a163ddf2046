// Net outlines as layer polygons and edge flips.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/netedit.h"
#include "vx2gr.h"

namespace {

// Builds a net from points and from triangles given as indexes into those points. Neighbours are
// worked out last, because they depend on the complete set of triangles. The caller owns the net
// and must delete it.
GrNet* Net(const std::vector<GeoPoint3d>& pts, const std::vector<std::vector<int>>& tris) {
  GrNet* net = TrNetCreate();
  for (const GeoPoint3d& p : pts) iTrNetAddP(net, p);
  for (const auto& t : tris) iTrNetAddTriangle(net, t[0], t[1], t[2]);
  vTrNetCalcNeighbours(net);
  return net;
}

TEST(NetOutlines, OnePolygonPerPartWithPositiveArea) {
  struct Case {
    const char* name;
    std::vector<GeoPoint3d> pts;
    std::vector<std::vector<int>> tris;
    std::vector<double> areas;
  };
  const Case cases[] = {
      // Clockwise triangles still give a positive outline.
      {"square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 2, 1}, {0, 3, 2}}, {4.0}},
      {"apart",
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {10, 0, 0}, {13, 0, 0}, {10, 3, 0}},
       {{0, 1, 2}, {3, 4, 5}},
       {2.0, 4.5}},
      // A sliver below 0.003 is dropped.
      {"sliver", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 5, 0}, {5.1, 5, 0}, {5, 5.01, 0}}, {{0, 1, 2}, {3, 4, 5}}, {2.0}},
      {"empty", {{0, 0, 0}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrNet* net = Net(c.pts, c.tris);
    GrLayer layer{};
    // The outlines are added to a set that already exists; the function does not make one, as the
    // layer without a set shows at the end of this test.
    layer.pPolygons = YgPolygonsCreate(0, 0);
    vGoNetAddLimitPolygons(&layer, net);
    ASSERT_EQ(iYgPolygonsGetCount(layer.pPolygons), static_cast<int>(c.areas.size()));
    size_t i = 0;
    for (const GrPolygon* p = YgPolygonsGetFirst(layer.pPolygons); p; p = YgPolygonsGetNext(layer.pPolygons, p)) {
      // Areas are compared in the order the outlines were added. In "apart" they are 2 * 2 / 2 = 2
      // and 3 * 3 / 2 = 4.5. The sliver has 0.1 * 0.01 / 2 = 0.0005, so only the larger triangle
      // is left.
      EXPECT_NEAR(dYgPolygonArea(p, nullptr), c.areas[i++], 1e-9);
      EXPECT_EQ(lYgPolygonGetID(p), 0);
      // The element list of each outline must finish with an end element.
      EXPECT_EQ(LiElmGetType(LiElmGetLast(p)), kGrElmEnd);
    }
    vGrLayerCleanup(&layer);
    vTrNetDelete(net);
  }
  GrLayer noSet{};
  GrNet* net = Net({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  vGoNetAddLimitPolygons(&noSet, net);  // no polygon set: nothing happens
  EXPECT_EQ(noSet.pPolygons, nullptr);
  vTrNetDelete(net);
}

TEST(NetFlips, TallTriangleFlipsWithItsFlatNeighbour) {
  // t = 0 is 10 high; its flattest edge (0, 1) leads to triangle 1, 0.5 high.
  GrNet* net = Net({{0, 0, 0}, {1, 0, 0}, {0.5, 10, 0}, {0.5, -0.5, 0}}, {{0, 1, 2}, {1, 0, 3}});
  // 7 is no triangle of this net, so the checks below show that the call really wrote n.
  int n = 7;
  EXPECT_TRUE(boGoNetFlattestNeighbour(net, 0, &n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(boGoNetShouldFlip(net, 0, &n));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(boGoNetShouldFlip(net, 1, &n));  // the flat one's flattest edge has no neighbour
  EXPECT_EQ(n, kGrNoNeighbour);
  EXPECT_TRUE(boGoNetFlipEdge(net, 0));
  // The shared diagonal now joins points 2 and 3.
  for (int t = 0; t < 2; ++t) {
    int a, b, c;
    ASSERT_TRUE(boTrNetGetTriangle(net, t, &a, &b, &c));
    // Counts 1 for point 2 and 1 for point 3, so 2 means the triangle has both. When that holds
    // for both triangles, the edge they share runs between those points.
    int has = (a == 2 || b == 2 || c == 2) + (a == 3 || b == 3 || c == 3);
    EXPECT_EQ(has, 2);
  }
  EXPECT_FALSE(boGoNetFlipEdge(net, 0));  // nothing more to flip
  GeoBox2d box;
  // The net has only triangles 0 and 1; an index past them leaves the box unset.
  vGoNetTriangleBox(net, 5, &box);
  EXPECT_TRUE(boGeoBox2dIsUnset(&box));
  vTrNetDelete(net);
}

TEST(NetFlips, NeighbourOnOneLineIsNeverFlipped) {
  // Triangle 1's three points share y = 0.
  GrNet* net = Net({{0, 0, 0}, {1, 0, 0}, {0.5, 10, 0}, {0.5, 0, 0}}, {{0, 1, 2}, {1, 0, 3}});
  // Sets triangle 1 as the neighbour by hand, so the test does not depend on how the neighbour
  // calculation treats a triangle without area.
  boTrNetSetTriangleNeighbours(net, 0, 1, kGrNoNeighbour, kGrNoNeighbour);
  int n = 7;
  EXPECT_TRUE(boGoNetFlattestNeighbour(net, 0, &n));
  // The neighbour is found, but flipping with a triangle that has no height is refused, and n is
  // reset so that no caller goes on with it.
  EXPECT_FALSE(boGoNetShouldFlip(net, 0, &n));
  EXPECT_EQ(n, kGrNoNeighbour);
  EXPECT_FALSE(boGoNetFlipEdge(net, 0));
  vTrNetDelete(net);
}

TEST(NetFlips, EveryNetEndsWithConsistentNeighbours) {
  // Rows of points squeezed in y give many tall, thin and flat triangles.
  std::srand(7);
  std::vector<GeoPoint3d> pts;
  const int cols = 12, rows = 8;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      double jitter = (std::rand() % 1000) / 1000.0;
      // Even rows lie at 3 * r and odd rows at 0.02 * r. Rows 0 to 3 therefore have y near 0,
      // 0.02, 6 and 0.06, and the grid folds back over itself.
      pts.push_back({c + 0.3 * jitter, r * (r % 2 ? 0.02 : 3.0) + 0.01 * jitter, 0});
    }
  }
  std::vector<std::vector<int>> tris;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      // Each cell is split along the diagonal from p to p + cols + 1. With 12 columns, cell 0
      // gives the triangles 0, 1, 13 and 0, 13, 12.
      int p = r * cols + c;
      tris.push_back({p, p + 1, p + cols + 1});
      tris.push_back({p, p + cols + 1, p + cols});
    }
  }
  GrNet* net = Net(pts, tris);
  EXPECT_TRUE(boGoNetFlipEdges(net));
  const int count = iTrNetGetTriangleCount(net);
  for (int t = 0; t < count; ++t) {
    int nb[3];
    ASSERT_TRUE(boTrNetGetTriangleNeighbours(net, t, &nb[0], &nb[1], &nb[2]));
    for (int k = 0; k < 3; ++k) {
      if (nb[k] == kGrNoNeighbour) continue;
      int back[3];
      ASSERT_TRUE(boTrNetGetTriangleNeighbours(net, nb[k], &back[0], &back[1], &back[2]));
      // Neighbours must point both ways: if t names another triangle, that one must name t. A flip
      // that updated only one side would fail here. Edges on the border have no neighbour and are
      // skipped above.
      EXPECT_TRUE(back[0] == t || back[1] == t || back[2] == t) << t << " " << nb[k];
    }
  }
  EXPECT_FALSE(boGoNetFlipEdges(nullptr));
  vTrNetDelete(net);
}

TEST(NetFlips, TriangleState) {
  GrNet* empty = TrNetCreate();
  GrNet* one = Net({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  // A net without triangles and a null net give the same state, 1, while a single proper triangle
  // gives 2.
  EXPECT_EQ(iGoNetTriangleState(empty), 1);
  EXPECT_EQ(iGoNetTriangleState(nullptr), 1);
  EXPECT_EQ(iGoNetTriangleState(one), 2);
  vTrNetDelete(empty);
  vTrNetDelete(one);
}

}  // namespace
