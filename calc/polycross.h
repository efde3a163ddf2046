// Profile crossings with polygons: where section segments, slopes and verticals meet a host polygon in
// the plane of a section (x the offset, negative left; y the height), the moves of a profile point onto
// the first crossing, the clip of a whole line at a polygon and the extension of a line to the corridor
// of another.
//
// A polygon's boundary is crossed element by element (iYgElmIntersectLine); only crossings the host
// reports on the element itself (flag 0) count. Where a stretch passes through a vertex or runs along
// an edge, the answer must not turn on which way the ring runs or on the rounding of single-precision
// points: a vertex within 0.0005 of the stretch is a crossing at the vertex itself, a host crossing
// within 0.0005 of such a vertex is taken there, and an edge lying along the stretch (the ends of the
// shorter of the two, longer than 0.001, within 0.0005 of the longer's line) is met only at its
// vertices on the stretch, not where the host happens to place the crossing of two nearly parallel
// lines. The best crossing is the nearest (farthest 0) or the farthest by plan distance from the
// stretch's start; the running best starts at 1000000.0 (nearest) or -1000000.0 (farthest) and a
// candidate replaces it only when strictly better, so of equal candidates the one found first wins.
// Unless keepEdges is set, a crossing within less than 0.001 of the polygon extent's minimum or
// maximum x or y is ignored (edge skip).
//
// Missing polygons, points or neighbours count as no crossing and leave every output untouched; a gap
// point (height not above -99998) is no end of a stretch. Temporary polygons are deleted on every way
// out. A clip walks its line once and finds the elements a segment may cross through an index of the
// polygon's elements by x range, so it is linear in the points of the line and the polygon (up to a
// logarithm) rather than their product.
#pragma once

#include <vector>

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurfGroup;
struct SfSurface;

inline constexpr double kSfXsFar = 1000000.0;  // length of rays and verticals

// The elements of a polygon by the x range their stretch may cover, for crossings of many short
// stretches with one polygon. The polygon must outlive the index and stay unchanged.
class SfXsPolygonIndex {
 public:
  explicit SfXsPolygonIndex(const GrPolygon* polygon);
  const GrPolygon* polygon() const { return polygon_; }
  // The elements whose x range meets [lo, hi], in the polygon's element order.
  std::vector<const GrElm*> Meeting(double lo, double hi) const;

 private:
  struct Entry {
    const GrElm* elm;  // element
    double lo, hi;     // x range of its stretch
    int order;         // position in the polygon
  };
  double Build(size_t l, size_t r);
  void Query(size_t l, size_t r, double lo, double hi, std::vector<const Entry*>* out) const;

  const GrPolygon* polygon_;
  std::vector<Entry> entries_;  // sorted by lo
  std::vector<double> maxHi_;   // largest hi of each subtree of the implicit search tree
};

// Crossing of the boundary with the stretch a-b: first flag 0, edge skip unless keepEdges, best by
// distance from a, and only at a distance above 0.001 (never a itself). 1 with out written, else 0.
int boSfXsBuildPolygonCrossLine(const GrPolygon* polygon, const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* out,
                                int farthest, int keepEdges);
// The horizontal distance from the point A to where a slope drawn outward from it (rising by slope per
// unit, 1000000.0 across; B's offset taken in single precision) first meets the boundary: the crossing
// nearest A, strictly within 1000000.0, counted by the rules above (a vertex on the slope is met
// there, an edge along it at its vertices), a curve's second crossing too; no edge skip. 1 when found.
int boSfXsBuildPolygonSlopeDist(const GrPolygon* polygon, const SfSectionPoint* point, double slope,
                                double* outDistance, int side);
// The same against a box, through a temporary polygon of its corners.
int boSfXsBuildBoxSlopeDist(const GeoBox2d* box, const SfSectionPoint* point, double slope, double* outDistance,
                            int side);
// The same against the polygon's extent raised 500.0 at the top, only when the surfaces of major code 7
// outward of the surface have no width and slope at the section (boSfSurfaceOuterCat7Undefined, the
// point being the start point handed on); 0 for a null polygon. line is not read.
int boSfXsBuildRaisedBoxSlopeDist(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const GrPolygon* polygon, const SfSectionLine* line,
                                  const SfSectionPoint* point, int side, double slope, double* outDistance);
// Crossing of the boundary with the point's inner segment, drawn from its inner neighbour Q through
// it: first flag 0, edge skip unless keepEdges, best by distance from Q, no minimum distance; with
// refPoint a crossing within less than 0.0005 of it in both offset and height is ignored.
int boSfXsBuildPolygonCrossInner(const GrPolygon* polygon, const SfSectionPoint* point, int side,
                                 const SfSectionPoint* refPoint, int farthest, int keepEdges, GeoPoint2d* out);
// The same crossing for a stretch between two plane points: where a point at b would meet the polygon
// moving back toward a. For stretches that reach a million out, whose far end would read as a gap
// point (height not above -99998) if it were made a section point.
int boSfXsBuildPolygonCrossStretch(const GrPolygon* polygon, const GeoPoint2d* a, const GeoPoint2d* b, int farthest,
                                   int keepEdges, GeoPoint2d* out);
// Moves the point to that crossing; 1 when it moved.
int boSfXsBuildPtMoveToPolygon(const GrPolygon* polygon, SfSectionPoint* point, int side,
                               const SfSectionPoint* refPoint, int farthest, int keepEdges);
// Moves the point onto the polygon's outline along its inner segment, for a slope drawn outward from
// its inner neighbour Q that must end on the ground or on a profile: the crossing nearest Q, with
// two rules that make the answer independent of rounding. Q lying on the outline (within 0.001) is
// its own crossing, so a slope that starts on the ground ends where it starts however the crossing
// at its start rounds. And the edges the polygon's builder adds along its extent's sides and bottom
// (both ends within 0.001 of the extent's minimum x, maximum x or minimum y) are never crossed: they
// close the area below a line and stand on nothing, so a slope that leaves the area through them
// meets nothing. Which those are: with line given (the polygon is the area below that line over its
// own extent, a corridor), every edge along the extent but the line's own pieces there (a vertical
// piece at the line's end, a stretch at its lowest height), which are met like any other edge; without
// line (a body in a box that lies beyond its lines at the bottom, as a region union, whose sides are
// the rises from that bottom), every edge along the extent. The outline is read as straight stretches
// from vertex to vertex (the polygons of section lines have their curves split into chords). 1 when the
// point moved; 0, unchanged, for a missing polygon, point or inner neighbour, or when nothing is met.
int boSfXsBuildPtMoveToOutline(const GrPolygon* polygon, SfSectionPoint* point, int side,
                               const SfSectionLine* line);
// The same against union 99 of a region set, nearest, without reference point; 0 without union 99.
int boSfXsBuildPtMoveToRegion99(const GrPolygonSet* set, SfSectionPoint* point, int side, int keepEdges);
// Crossing of the boundary with the segment from the point's next (useNext) or previous neighbour to
// the point: first flag 0, best by distance from the point, no edge skip, no minimum distance.
int boSfXsBuildPolygonCrossSeg(const GrPolygon* polygon, const SfSectionPoint* point, int useNext, GeoPoint2d* out,
                               int farthest);
// The same through an index of the polygon.
int boSfXsBuildPolygonCrossSegIndexed(const SfXsPolygonIndex& index, const SfSectionPoint* point, int useNext,
                                      GeoPoint2d* out, int farthest);
// The vertical distance from a section point down to the polygon's boundary: the crossing of the
// vertical 1000000.0 down nearest the point (a vertex right below counts once, like any crossing).
// -99999.0 for a null polygon or point, a gap point, a point inside the polygon, or nothing below.
double dSfXsBuildDepthToPolygon(const SfSectionPoint* point, const GrPolygon* polygon);
// Where B's inner segment, given the rise of A's inner segment, meets the polygon: first the stretch
// from B's inner neighbour Q rising that much over to B's offset, else the same shape ending at B (the
// height then taken on the first stretch at the crossing's offset). Outputs in single precision.
int boSfXsBuildParallelCross(const GrPolygon* polygon, const SfSectionPoint* pointA, const SfSectionPoint* pointB,
                             int side, float* outOffset, float* outHeight);
// Per side asked for (0 both), walks outward from the side's innermost point (past a gap point there)
// and ends the line at the first segment crossing the polygon, nearest the segment's inner end; a
// centre point put in for the walk is taken out again. 1 when a side was clipped.
int boSfXsBuildClipAtPolygon(SfSectionLine* line, const GrPolygon* polygon, int side);
// Adds a point 200.0 outward of the line's end on the side along slope (code -99999) and moves it back
// (boSfXsBuildPtMoveToOutline) onto the corridor polygon of refLine, refLine's own pieces along the
// corridor's extent met, else onto union 99 of the set; when union 99 exists and gives nothing either
// the point goes (null). A point that stays takes the code of refLine's point at or inside its offset
// moved one minor step outward. The third argument is not read.
SfSectionPoint* SfXsBuildExtendToCorridor(const SfDb* db, const GrPolygonSet* set, const void* unused,
                                          const SfSectionLine* refLine, SfSectionLine* line, double slope, int side);
