// A cell index over a host polygon for fast point-in-polygon tests, box overlap tests of lines and nets,
// and the marking of line crossings with points.
//
// The grid lays nx by ny cells over a box widened by 0.001 on every side; each cell holds the part of
// the polygon that falls into the cell's box (cell boxes overlap their right and upper neighbours by
// 0.001) and a flag for cells the polygon covers wholly. A grid of one cell holds no cells and asks the
// host about the polygon itself. The indexed polygon is not owned and must outlive the grid. Points
// that are not finite, and points off the grid, lie in no cell.
#pragma once

#include <cstdint>

#include "vx2gr.h"

struct GoPolygonGrid {
  const GrPolygon* polygon;  // the indexed polygon, not owned
  GrPolygonSet* cellSet;     // owns the cell polygons; null for a single cell
  GrPolygon** cells;         // nx * ny cell polygons, (ix, iy) at iy * nx + ix; null where the polygon
                             // misses the cell; null array for a single cell
  int32_t* full;             // nx * ny flags, 1 when the cell lies wholly inside the polygon
  double minX;               // the given box widened by 0.001
  double minY;
  double maxX;
  double maxY;
  int32_t nx;                // cell columns, at least 1
  int32_t ny;                // cell rows, at least 1
  double dx;                 // cell width, (maxX - minX) / nx
  double dy;                 // cell height, (maxY - minY) / ny
};

// A grid of nx by ny cells over box (counts below 1 count as 1). Null when the record or its arrays
// cannot be allocated or nx * ny does not fit a 32-bit count.
GoPolygonGrid* GoPolygonGridCreate(const GrPolygon* polygon, const GeoBox2d* box, int nx, int ny);
// The cell's polygon and its full flag (full optional); for a single-cell grid the indexed polygon with
// full 0; null (full 0) for a cell off the grid.
GrPolygon* GoPolygonGridCell(const GoPolygonGrid* grid, int ix, int iy, int* full);
// The box of a cell: minX + ix * dx, minY + iy * dy, and those plus dx + 0.001 and dy + 0.001; for a
// single-cell grid the widened box.
void vGoPolygonGridCellBox(const GoPolygonGrid* grid, int ix, int iy, GeoBox2d* box);
// Whether p lies in the polygon: a point within 0.001 of a cell border is tested in every cell it may
// lie in; a full cell answers without a test.
bool boGoPolygonGridHasPoint(const GoPolygonGrid* grid, const GeoPoint2d& p);
// Deletes the cell set and frees the arrays and the record; nothing for null.
void vGoPolygonGridFree(GoPolygonGrid* grid);

// Whether the extent of the line (net) meets the box; touching counts.
bool boGoLineOverlapsBox(const GrLine* line, const GeoBox2d* box);
bool boGoNetOverlapsBox(const GrNet* net, const GeoBox2d* box);

// Puts a point (id 0, height 0, no label or symbol) at each crossing of two lines of the set whose
// extents meet, and at each crossing of a line with itself between stretches that are not neighbours:
// the first crossing on the element's own stretch of each pair of an element and a straight segment
// between two vertices of the other line. Invisible links between parts are no segments. Stops once
// maxCount points are made when maxCount is positive. Result: the number of points made.
int iGoLinesMarkCrossings(const GrLineSet* lineSet, GrPointSet* pointSet, int maxCount);
