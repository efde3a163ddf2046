// Net outlines as layer polygons and edge flips.
#include "foundation/netedit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "foundation/linereshape.h"
#include "foundation/linewalk.h"

namespace {

constexpr double kSmallPartArea = 0.003;  // outline parts below this area are dropped
constexpr double kFlipRatio = 10.0;       // y extent of a triangle over its neighbour's that flips

bool trianglePoints(const GrNet* net, int t, GeoPoint3d p[3]) {
  int v[3];
  if (!boTrNetGetTriangle(net, t, &v[0], &v[1], &v[2])) return false;
  for (int k = 0; k < 3; ++k) {
    if (!boTrNetGetP(net, v[k], &p[k])) return false;
  }
  return true;
}

double yExtent(const GrNet* net, int t) {
  GeoBox2d box;
  vGoNetTriangleBox(net, t, &box);
  return box.maxY - box.minY;
}

// One flip per pair of triangles and quadrilateral (the four corners) within a run.
using FlipKey = std::array<int, 6>;
using FlipRun = std::set<FlipKey>;

// Flips t with its flattest neighbour when the rule says so and the pair has not yet flipped on
// this quadrilateral in the run; n gets the neighbour.
bool flipOnce(GrNet* net, int t, FlipRun* run, int* n) {
  if (!boGoNetShouldFlip(net, t, n)) return false;
  int v[6];
  if (!boTrNetGetTriangle(net, t, &v[0], &v[1], &v[2]) || !boTrNetGetTriangle(net, *n, &v[3], &v[4], &v[5])) {
    return false;
  }
  std::sort(v, v + 6);
  int* end = std::unique(v, v + 6);
  FlipKey key{std::min(t, *n), std::max(t, *n), -1, -1, -1, -1};
  std::copy(v, end < v + 4 ? end : v + 4, key.begin() + 2);
  if (run->count(key)) return false;
  if (!boTrNetSwapNeighbourTriangles(net, t, *n)) return false;
  run->insert(key);
  return true;
}

// Flips from t and keeps flipping from each pair that flipped, the neighbour's side first, on a
// work list in place of nested calls.
bool flipFrom(GrNet* net, int t, FlipRun* run) {
  int n = kGrNoNeighbour;
  if (!flipOnce(net, t, run, &n)) return false;
  std::vector<int> todo{t, n};
  while (!todo.empty()) {
    int x = todo.back();
    todo.pop_back();
    int m = kGrNoNeighbour;
    if (flipOnce(net, x, run, &m)) {
      todo.push_back(x);
      todo.push_back(m);
    }
  }
  return true;
}

}  // namespace

void vGoNetAddLimitPolygons(GrLayer* layer, const GrNet* net) {
  if (!layer || !layer->pPolygons || !net) return;
  GrPolygon* outline = YgPolygonCreate(0, 0, 1);
  if (boTrNetGenerateLimitContours(0, net, outline)) {
    vGoPolygonRemoveSmallParts(outline, kSmallPartArea);
    if (dYgPolygonArea(outline, nullptr) < 0.0) vYgPolygonReverse(outline);
    const int parts = iGoLineGetPartCount(outline);
    if (parts == 1) {
      YgPolygonsAddPolygonID(layer->pPolygons, outline, 0);
    } else if (parts > 1) {
      GrPolygonSet* split = YgPolygonsCreate(0, 0);
      vYgPolygonSequenceGeometrySplitPartsToPolygons(outline, split);
      for (const GrPolygon* p = YgPolygonsGetFirst(split); p; p = YgPolygonsGetNext(split, p)) {
        YgPolygonsAddPolygonID(layer->pPolygons, p, 0);
      }
      vYgPolygonsDelete(split);
    }
  }
  vYgPolygonDelete(outline);
}

void vGoNetTriangleBox(const GrNet* net, int t, GeoBox2d* box) {
  if (!box) return;
  pGeoBox2dInit(box);
  int v[3];
  if (!boTrNetGetTriangle(net, t, &v[0], &v[1], &v[2])) return;
  for (int k = 0; k < 3; ++k) {
    GeoPoint3d p;
    if (boTrNetGetP(net, v[k], &p)) vGeoBox2dAddPoint(box, &p);
  }
}

bool boGoNetFlattestNeighbour(const GrNet* net, int t, int* n) {
  if (n) *n = kGrNoNeighbour;
  GeoPoint3d p[3];
  int nb[3];
  if (!trianglePoints(net, t, p) || !boTrNetGetTriangleNeighbours(net, t, &nb[0], &nb[1], &nb[2])) return false;
  double best = 1e6;
  int found = kGrNoNeighbour;
  for (int k = 0; k < 3; ++k) {
    const double dy = std::fabs(p[k].y - p[(k + 1) % 3].y);
    if (dy < best) {
      best = dy;
      found = nb[k];
    }
  }
  if (found < 0 || found >= iTrNetGetTriangleCount(net)) return false;
  if (n) *n = found;
  return true;
}

bool boGoNetShouldFlip(const GrNet* net, int t, int* n) {
  if (n) *n = kGrNoNeighbour;
  int nb = kGrNoNeighbour;
  if (!boGoNetFlattestNeighbour(net, t, &nb)) return false;
  const double hn = yExtent(net, nb);
  if (boGeoEqual(hn, 0.0) || !(yExtent(net, t) / hn >= kFlipRatio)) return false;
  if (n) *n = nb;
  return true;
}

bool boGoNetFlipEdge(GrNet* net, int t) {
  FlipRun run;
  return flipFrom(net, t, &run);
}

bool boGoNetFlipEdges(GrNet* net) {
  if (!net) return false;
  FlipRun run;
  const int count = iTrNetGetTriangleCount(net);
  for (int t = 0; t < count; ++t) flipFrom(net, t, &run);
  return true;
}

int iGoNetTriangleState(const GrNet* net) { return iTrNetGetTriangleCount(net) > 0 ? 2 : 1; }
