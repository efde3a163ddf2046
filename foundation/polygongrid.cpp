// Cell index over a polygon, box overlap tests, crossing marks.
#include "foundation/polygongrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr double kWiden = 0.001;         // the box grows by this on every side; cells overlap by it
constexpr double kClipTol = 0.001;       // vertices of a cell clip closer than this are one
constexpr int kSimpleClipElms = 12;      // clips with fewer elements may count as full or empty
constexpr double kEmptyCellArea = 0.0001;
constexpr double kFullCellSlack = 0.01;  // area a full cell may miss, for cells of 1 or more

// The null cells array is what marks a single-cell grid, so code that fills in a grid must set
// cells before it asks for the box of one cell.
bool singleCell(const GoPolygonGrid* grid) { return !grid->cells; }

// The cell range a coordinate may lie in: trunc((v - lo -+ 0.001) / size) within 0 .. n - 1. The
// quotients are clamped before they become integers, so far-away values give an empty range; false
// when the quotient is not a number.
bool cellRange(double v, double lo, double size, int n, int* first, int* last) {
  // With lo 0, size 10 and v 10.0005, a is 0.99995 and b is 1.00015, so the range is cells 0 to 1:
  // the point lies in the strip that both boxes cover.
  double a = (v - lo - kWiden) / size, b = (v - lo + kWiden) / size;
  if (std::isnan(a) || std::isnan(b)) return false;
  // The limits lie one step outside the valid indexes on purpose. Far to the left both quotients
  // become -1, giving first 0 and last -1; far to the right both become n, giving first n and last
  // n - 1. Either way the final comparison fails.
  a = std::clamp(a, -1.0, static_cast<double>(n));
  b = std::clamp(b, -1.0, static_cast<double>(n));
  *first = std::max(0, static_cast<int>(std::trunc(a)));
  *last = std::min(n - 1, static_cast<int>(std::trunc(b)));
  return *first <= *last;
}

}  // namespace

GoPolygonGrid* GoPolygonGridCreate(const GrPolygon* polygon, const GeoBox2d* box, int nx, int ny) {
  if (!box) return nullptr;
  nx = std::max(nx, 1);
  ny = std::max(ny, 1);
  // Multiplied in 64 bits so that an excess can be seen: 50000 by 50000 is 2500000000, above the
  // 32-bit limit, and gives null.
  const int64_t count = static_cast<int64_t>(nx) * ny;
  if (count > INT32_MAX) return nullptr;
  // The braces zero every field, so the pointers are null until set. The single-cell form and the
  // cleanup after a failed allocation both depend on that.
  auto* grid = new (std::nothrow) GoPolygonGrid{};
  if (!grid) return nullptr;
  grid->polygon = polygon;
  grid->minX = box->minX - kWiden;
  grid->minY = box->minY - kWiden;
  grid->maxX = box->maxX + kWiden;
  grid->maxY = box->maxY + kWiden;
  grid->nx = nx;
  grid->ny = ny;
  // Divides the widened extent, not the given one: a box from 0 to 10 with two columns gives
  // 10.002 / 2 = 5.001.
  grid->dx = (grid->maxX - grid->minX) / nx;
  grid->dy = (grid->maxY - grid->minY) / ny;
  if (count == 1) return grid;

  // Zeroed memory matters here: a slot that the loop skips stays null and its flag stays 0, which
  // readers take as a cell without polygon.
  grid->cells = static_cast<GrPolygon**>(std::calloc(static_cast<size_t>(count), sizeof(GrPolygon*)));
  grid->full = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), sizeof(int32_t)));
  grid->cellSet = YgPolygonsCreate(0, 0);
  if (!grid->cells || !grid->full || !grid->cellSet) {
    vGoPolygonGridFree(grid);
    return nullptr;
  }
  const double cellArea = (grid->dy + kWiden) * (grid->dx + kWiden);
  // Small cells may miss only the same share of their area as a cell of 1.
  const double fullArea = cellArea - kFullCellSlack * std::min(1.0, cellArea);
  for (int iy = 0; iy < ny; ++iy) {
    for (int ix = 0; ix < nx; ++ix) {
      GeoBox2d cellBox;
      vGoPolygonGridCellBox(grid, ix, iy, &cellBox);
      GrPolygon* line = YgPolygonsCreate2dLine(grid->cellSet, 0, "");
      if (!boLiLineElmsCopyWithClip(line, polygon, &cellBox, kClipTol)) continue;
      const size_t at = static_cast<size_t>(iy) * static_cast<size_t>(nx) + static_cast<size_t>(ix);
      // A clip with 12 or more elements is kept as an ordinary cell whatever its area, so its
      // points are always tested against the polygon.
      const bool simple = iYgElmGetCount(line) < kSimpleClipElms;
      // The absolute value keeps the sign of the area out of both limit tests.
      const double area = std::fabs(dYgPolygonArea(line, nullptr));
      if (simple && area > fullArea) {
        // The polygon is still stored below, because the point test requires a non-null cell
        // before it looks at the flag.
        grid->full[at] = 1;
      } else if (simple && area < kEmptyCellArea) {
        vYgPolygonsDeleteLine(grid->cellSet, line);
        vYgPolygonsPoolFreeTail(grid->cellSet);
        continue;
      }
      grid->cells[at] = line;
    }
  }
  return grid;
}

GrPolygon* GoPolygonGridCell(const GoPolygonGrid* grid, int ix, int iy, int* full) {
  // Cleared before any return, so the caller's flag is defined even for a null grid or a cell off
  // the grid.
  if (full) *full = 0;
  if (!grid) return nullptr;
  // The indexes are not looked at for a single-cell grid; any pair gives the indexed polygon. It
  // belongs to the caller of the create function and is const there, so it must not be changed
  // through this pointer.
  if (singleCell(grid)) return const_cast<GrPolygon*>(grid->polygon);
  if (ix < 0 || iy < 0 || ix >= grid->nx || iy >= grid->ny) return nullptr;
  const size_t at = static_cast<size_t>(iy) * static_cast<size_t>(grid->nx) + static_cast<size_t>(ix);
  if (full) *full = grid->full[at];
  return grid->cells[at];
}

void vGoPolygonGridCellBox(const GoPolygonGrid* grid, int ix, int iy, GeoBox2d* box) {
  if (!grid || !box) return;
  if (singleCell(grid)) {
    pGeoBox2dInitValues(box, grid->minX, grid->minY, grid->maxX, grid->maxY);
    return;
  }
  const double x = grid->minX + ix * grid->dx, y = grid->minY + iy * grid->dy;
  // Only the right and upper sides get the extra 0.001. With minX -0.001 and dx 5.001, column 0
  // spans -0.001 to 5.001 and column 1 starts at 5.000, so they share the strip between 5.000 and
  // 5.001.
  pGeoBox2dInitValues(box, x, y, x + grid->dx + kWiden, y + grid->dy + kWiden);
}

bool boGoPolygonGridHasPoint(const GoPolygonGrid* grid, const GeoPoint2d& p) {
  if (!grid || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  if (singleCell(grid)) return boYgPolygonCheckPointInside(grid->polygon, p);
  int ixLo, ixHi, iyLo, iyHi;
  if (!cellRange(p.x, grid->minX, grid->dx, grid->nx, &ixLo, &ixHi) ||
      !cellRange(p.y, grid->minY, grid->dy, grid->ny, &iyLo, &iyHi)) {
    return false;
  }
  // The full flag is used only when a single cell is in question; near a border the loop below
  // tests the polygon of each candidate cell.
  if (ixLo == ixHi && iyLo == iyHi) {
    int full = 0;
    const GrPolygon* cell = GoPolygonGridCell(grid, ixLo, iyLo, &full);
    return cell && (full || boYgPolygonCheckPointInside(cell, p));
  }
  for (int iy = iyLo; iy <= iyHi; ++iy) {
    for (int ix = ixLo; ix <= ixHi; ++ix) {
      const GrPolygon* cell = GoPolygonGridCell(grid, ix, iy, nullptr);
      // One hit is enough, since every cell polygon is a part of the indexed polygon.
      if (cell && boYgPolygonCheckPointInside(cell, p)) return true;
    }
  }
  return false;
}

void vGoPolygonGridFree(GoPolygonGrid* grid) {
  if (!grid) return;
  // The set owns the cell polygons, so the cells array is released without deleting its entries.
  // The indexed polygon is left alone.
  vYgPolygonsDelete(grid->cellSet);
  std::free(grid->cells);
  std::free(grid->full);
  delete grid;
}

// Compares extents, not the line itself: a diagonal from (0,0) to (10,10) overlaps a box from
// (8,1) to (9,2) although it passes beside it.
bool boGoLineOverlapsBox(const GrLine* line, const GeoBox2d* box) {
  if (!line || !box) return false;
  GeoBox2d extent;
  vLiLineGetExtent(line, &extent);
  return boGeoBox2dIntersect(box, &extent, nullptr);
}

bool boGoNetOverlapsBox(const GrNet* net, const GeoBox2d* box) {
  if (!net || !box) return false;
  GeoBox2d extent;
  vTrNetGetExtent(net, &extent);
  return boGeoBox2dIntersect(box, &extent, nullptr);
}

// Works in two passes, first each pair of different lines and then each line against itself. Both
// passes add to the same count, so maxCount limits their sum.
int iGoLinesMarkCrossings(const GrLineSet* lineSet, GrPointSet* pointSet, int maxCount) {
  if (!lineSet || !pointSet) return 0;
  int count = 0;
  // Tests the stretch of ea against the segment from eb to the vertex after it; true once the count
  // is reached.
  auto test = [&](const GrLine* la, const GrElm* ea, const GrLine* lb, const GrElm* eb) {
    const GrElm* nb = LiElmGetNext(eb);
    // The last vertex starts no segment, and an invisible element only links two parts.
    if (!nb || LiElmGetType(eb) == kGrElmInvisible) return false;
    GeoPoint2d s, t, p1, p2;
    vLiElmGetP2d(lb, eb, &s);
    vLiElmGetP2d(lb, nb, &t);
    // Start at 1, the rejecting value, so a hit counts only when the intersection call sets flag1
    // to 0.
    int flag1 = 1, flag2 = 1;
    if (iLiElmIntersectLine(la, ea, s, t, &p1, &p2, &flag1, &flag2) < 1 || flag1 != 0) return false;
    // Only p1 is recorded, so a pair that meets twice still gives one point.
    PoPointsCreatePoint(pointSet, 0, p1.x, p1.y, 0.0, "", "");
    ++count;
    return maxCount > 0 && count >= maxCount;
  };
  for (const GrLine* a = LiLinesGetFirst(lineSet); a; a = LiLinesGetNext(lineSet, a)) {
    GeoBox2d boxA;
    vLiLineGetExtent(a, &boxA);
    // Starting after a visits each pair once and never pairs a line with itself: three lines give
    // 1-2, 1-3 and 2-3.
    for (const GrLine* b = LiLinesGetNext(lineSet, a); b; b = LiLinesGetNext(lineSet, b)) {
      GeoBox2d boxB;
      vLiLineGetExtent(b, &boxB);
      // Spares the element-by-element loops for lines whose extents do not meet.
      if (!boGeoBox2dIntersect(&boxA, &boxB, nullptr)) continue;
      for (const GrElm* ea = LiElmGetFirst(a); ea; ea = LiElmGetNext(ea)) {
        for (const GrElm* eb = LiElmGetFirst(b); eb; eb = LiElmGetNext(eb)) {
          if (test(a, ea, b, eb)) return count;
        }
      }
    }
  }
  for (const GrLine* line = LiLinesGetFirst(lineSet); line; line = LiLinesGetNext(lineSet, line)) {
    for (const GrElm* e1 = LiElmGetFirst(line); e1 && LiElmGetNext(e1); e1 = LiElmGetNext(e1)) {
      // Skips the direct neighbour, which shares a vertex with e1 and would otherwise count as a
      // crossing. On a line of four vertices only the first and third stretches are compared. The
      // inner step is never null, because the outer loop requires a successor.
      for (const GrElm* e2 = LiElmGetNext(LiElmGetNext(e1)); e2; e2 = LiElmGetNext(e2)) {
        if (test(line, e1, line, e2)) return count;
      }
    }
  }
  return count;
}
