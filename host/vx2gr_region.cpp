// Plan regions of host polygons: reading polygons into rings, cleaning rings, making regions of them by
// a fill rule, and the overlay of regions through GEOS (host/vx2gr_region.h).
#include "host/vx2gr_region.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/stretch.h"
#include "host/vx2gr_internal.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// GEOS context, its messages, and the outcome of the overlay calls

constexpr size_t kMessageSize = 256;  // longest message kept, with its terminating zero

// Copies text into a message buffer, cut to its size; never throws (it runs inside GEOS's handlers).
void keepMessage(char (&to)[kMessageSize], const char* text) noexcept {
  size_t n = 0;
  if (text) {
    for (; n + 1 < kMessageSize && text[n]; ++n) to[n] = text[n];
  }
  to[n] = '\0';
}

// One GEOS context per thread (GEOS contexts may not be shared between threads), with handlers that
// keep the last error and notice GEOS reports: GEOS tells of a failure through the error handler and
// answers null (or 0), and without a handler its reasons are lost.
struct GeosContext {
  GEOSContextHandle_t handle = nullptr;
  char error[kMessageSize] = "";   // the last error GEOS reported on this thread
  char notice[kMessageSize] = "";  // the last notice
  GeosContext() : handle(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(handle, &GeosContext::onError, this);
    GEOSContext_setNoticeMessageHandler_r(handle, &GeosContext::onNotice, this);
  }
  ~GeosContext() { GEOS_finish_r(handle); }
  GeosContext(const GeosContext&) = delete;
  GeosContext& operator=(const GeosContext&) = delete;
  static void onError(const char* message, void* self) { keepMessage(static_cast<GeosContext*>(self)->error, message); }
  static void onNotice(const char* message, void* self) {
    keepMessage(static_cast<GeosContext*>(self)->notice, message);
  }
};

GeosContext& geosContext() {
  thread_local GeosContext context;
  return context;
}

GEOSContextHandle_t geos() { return geosContext().handle; }

// The outcome of the thread's last overlay call (iYgPolygonGetLastOverlayStatus).
struct Outcome {
  int status = kGrOverlayDone;        // kGrOverlay*
  char message[kMessageSize] = "";  // the reason of a refusal or failure, else GEOS's last notice
  bool open = false;                  // an overlay call runs (between grOverlayBegin and grOverlayEnd)
};
thread_local Outcome t_outcome;

// The first refusal or failure of a call is its outcome. Outside an overlay call nothing is recorded:
// other calls read rings too (the point test reads curved polygons as the overlay does), and what
// they meet is no outcome of an overlay call.
void setOutcome(int status, const char* reason) noexcept {
  if (!t_outcome.open || t_outcome.status != kGrOverlayDone) return;
  t_outcome.status = status;
  keepMessage(t_outcome.message, reason);
}

// A GEOS call failed: the outcome is a failure, with the error GEOS reported (what stands for it
// when GEOS gave none).
void geosFailed(const char* what) {
  GeosContext& c = geosContext();
  setOutcome(kGrOverlayFailed, c.error[0] ? c.error : what);
}

struct GeomDelete {
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(geos(), g); }
};
using GeomPtr = std::unique_ptr<GEOSGeometry, GeomDelete>;

// A collection of the given type made of parts. GEOS takes the parts whether or not it makes the
// collection (it frees them itself when it fails), so parts is left empty either way.
GeomPtr collectionOf(int type, std::vector<GeomPtr>* parts) {
  std::vector<GEOSGeometry*> raw;
  raw.reserve(parts->size());
  for (GeomPtr& p : *parts) raw.push_back(p.release());
  parts->clear();
  GeomPtr all(GEOSGeom_createCollection_r(geos(), type, raw.data(), static_cast<unsigned>(raw.size())));
  if (!all) geosFailed("a collection could not be made");
  return all;
}

// ---------------------------------------------------------------------------------------------------
// Reading rings

// Appends the start vertex of the stretch at e and, for a curve, the inner points of its chords with
// heights run linearly along the stretch.
void addStretchPoints(const GrLine* line, const GrElm* e, GrRing* ring) {
  GeoPoint3d v;
  vLiElmGetP(line, e, &v);
  ring->push_back(v);
  const int type = LiElmGetType(e);
  if (!grElmIsCurve(type)) return;
  GrStretch st;
  if (!grStretchOf(line, e, &st) || st.kind == GrStretchKind::kStraight) return;
  int n = 1;
  if (st.kind == GrStretchKind::kArc) {
    n = iGrArcSplitCount(kGrOverlayChordTol, st.radius, st.sweep);
  } else if (st.kind == GrStretchKind::kClothoid) {
    double k = st.clothoid.MaxCurvature();
    n = iGrClotoideSplitCount(kGrOverlayChordTol, k > 0.0 ? 1.0 / k : 0.0, 0.0, st.length);
  }
  for (int i = 1; i < n; ++i) {
    GeoPoint2d p;
    grStretchPointAt(st, st.length * i / n, &p, nullptr);
    ring->push_back({p.x, p.y, st.z0 + (st.z1 - st.z0) * i / n});
  }
}

// Keeps a ring of at least three points without repeated neighbours (the closing point dropped).
void closeRing(GrRing* ring, std::vector<GrRing>* rings) {
  GrRing r;
  for (const GeoPoint3d& p : *ring) {
    if (r.empty() || !grSamePlan(p, r.back())) r.push_back(p);
  }
  while (r.size() > 1 && grSamePlan(r.back(), r.front())) r.pop_back();
  if (r.size() >= 3) rings->push_back(std::move(r));
  ring->clear();
}

// ---------------------------------------------------------------------------------------------------
// Cleaning rings

// Removes repeated points and spikes from an open ring (the closing point left off), in one pass: a
// point goes when the ring arrives at it and leaves it along the same line, back the way it came.
template <class P>
void removeSpikes(std::vector<P>* pts, double width) {
  auto spike = [width](const P& a, const P& p, const P& b) {
    double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) return true;
    if (ux * vx + uy * vy <= 0.0) return false;
    return std::fabs(ux * vy - uy * vx) <= width * std::max(std::hypot(ux, uy), std::hypot(vx, vy));
  };
  std::vector<P> out;
  out.reserve(pts->size());
  for (const P& p : *pts) {
    while (out.size() >= 2 && spike(out[out.size() - 2], out.back(), p)) out.pop_back();
    if (!out.empty() && grSamePlan(out.back(), p)) continue;
    out.push_back(p);
  }
  // The seam: the last points against the first ones.
  size_t f = 0;
  bool changed = true;
  while (changed && out.size() - f >= 3) {
    changed = false;
    if (spike(out[out.size() - 2], out.back(), out[f]) || grSamePlan(out.back(), out[f])) {
      out.pop_back();
      changed = true;
    } else if (spike(out.back(), out[f], out[f + 1])) {
      ++f;
      changed = true;
    }
  }
  pts->assign(out.begin() + static_cast<std::ptrdiff_t>(f), out.end());
}

// Twice the signed area of an open ring, about its first point (positive counter-clockwise).
template <class P>
double ringArea2(const std::vector<P>& r) {
  double a = 0.0;
  if (r.size() < 3) return a;
  const double x0 = r.front().x, y0 = r.front().y;
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    a += (r[i].x - x0) * (r[i + 1].y - y0) - (r[i].y - y0) * (r[i + 1].x - x0);
  }
  return a;
}

template <class P>
double ringPerimeter(const std::vector<P>& r) {
  double l = 0.0;
  for (size_t i = 0; i < r.size(); ++i) {
    const P& a = r[i];
    const P& b = r[(i + 1) % r.size()];
    l += std::hypot(b.x - a.x, b.y - a.y);
  }
  return l;
}

// Whether every point of the ring lies within width of the line through its first point and the point
// farthest from it.
bool inOneLine(const GrRing& r, double width) {
  const GeoPoint3d& o = r.front();
  double ex = 0.0, ey = 0.0, best = 0.0;
  for (const GeoPoint3d& p : r) {
    double dx = p.x - o.x, dy = p.y - o.y, d = dx * dx + dy * dy;
    if (d > best) {
      best = d;
      ex = dx;
      ey = dy;
    }
  }
  if (!(best > 0.0)) return true;
  const double len = std::sqrt(best);
  for (const GeoPoint3d& p : r) {
    if (std::fabs(ex * (p.y - o.y) - ey * (p.x - o.x)) > width * len) return false;
  }
  return true;
}

// Cleans a closed ring of a region; false when nothing of width remains.
bool cleanRegionRing(GrPlanRing* ring, double width) {
  removeSpikes(ring, width);
  if (ring->size() < 3) return false;
  double area = 0.5 * std::fabs(ringArea2(*ring));
  return area > 0.0 && 2.0 * area > width * ringPerimeter(*ring);
}

// ---------------------------------------------------------------------------------------------------
// Regions of rings

// A ring of the region being made, relative to the origin.
struct PlanRing {
  GrPlanRing pts;  // open
  GeoBox2d box;    // extent
  double area2;    // twice the signed area
  int sense;       // +1 counter-clockwise, -1 clockwise
};

double orient(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double pointSegmentDistance(const GeoPoint2d& p, const GeoPoint2d& a, const GeoPoint2d& b) {
  double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
  double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y);
}

// Whether the segments a-b and c-d cross, touch or pass within tol of each other. Segments that do not
// cross come nearest at an end of one of them.
bool segmentsMeet(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& c, const GeoPoint2d& d, double tol) {
  double d1 = orient(a, b, c), d2 = orient(a, b, d), d3 = orient(c, d, a), d4 = orient(c, d, b);
  if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
    return true;
  return pointSegmentDistance(c, a, b) <= tol || pointSegmentDistance(d, a, b) <= tol ||
         pointSegmentDistance(a, c, d) <= tol || pointSegmentDistance(b, c, d) <= tol;
}

// Whether no two edges of the rings meet (cross, touch or come within tol), but neighbours of one ring
// at their common point: then every ring is simple and the rings lie apart. A sweep over the edges in
// the order of their smallest x, each compared with the later ones whose x-ranges reach it.
bool ringsApart(const std::vector<PlanRing>& rings, double tol) {
  struct Edge {
    double minX, maxX, minY, maxY;  // extent
    uint32_t ring, index;           // the edge from point index of the ring to the next
  };
  std::vector<Edge> edges;
  for (uint32_t r = 0; r < rings.size(); ++r) {
    const GrPlanRing& p = rings[r].pts;
    for (uint32_t i = 0; i < p.size(); ++i) {
      const GeoPoint2d &a = p[i], &b = p[(i + 1) % p.size()];
      edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), r, i});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.minX < r.minX; });
  for (size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    const GrPlanRing& pe = rings[e.ring].pts;
    for (size_t j = i + 1; j < edges.size() && edges[j].minX <= e.maxX + tol; ++j) {
      const Edge& f = edges[j];
      if (f.minY > e.maxY + tol || f.maxY < e.minY - tol) continue;
      if (e.ring == f.ring) {
        const uint32_t n = static_cast<uint32_t>(pe.size());
        const uint32_t d = e.index > f.index ? e.index - f.index : f.index - e.index;
        if (d == 1 || d == n - 1) continue;  // neighbours: they meet at their common point only
      }
      const GrPlanRing& pf = rings[f.ring].pts;
      if (segmentsMeet(pe[e.index], pe[(e.index + 1) % pe.size()], pf[f.index], pf[(f.index + 1) % pf.size()], tol))
        return false;
    }
  }
  return true;
}

bool boxHolds(const GeoBox2d& outer, const GeoBox2d& inner) {
  return outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY && inner.maxY <= outer.maxY;
}

// Winding number of the ring about p (counter-clockwise positive); p must not lie on the ring.
int winding(const GeoPoint2d& p, const PlanRing& r) {
  if (p.x < r.box.minX || p.x > r.box.maxX || p.y < r.box.minY || p.y > r.box.maxY) return 0;
  int w = 0;
  const size_t n = r.pts.size();
  for (size_t i = 0; i < n; ++i) {
    const GeoPoint2d &a = r.pts[i], &b = r.pts[(i + 1) % n];
    if (a.y <= p.y) {
      if (b.y > p.y && orient(a, b, p) > 0.0) ++w;
    } else if (b.y <= p.y && orient(a, b, p) < 0.0) {
      --w;
    }
  }
  return w;
}

bool insideByRule(int fillRule, int sumWinding, int ringsAround) {
  return fillRule == kGrFillNonZero ? sumWinding != 0 : (ringsAround & 1) != 0;
}

GrPlanRing oriented(const GrPlanRing& r, bool counterClockwise) {
  GrPlanRing out = r;
  if ((ringArea2(out) > 0.0) != counterClockwise) std::reverse(out.begin(), out.end());
  return out;
}

// Rings that lie apart nest: each ring's parent is the smallest ring around it. A ring bounds the region
// where the fill rule takes the side just inside it and not the side just outside it, or the reverse:
// an outer ring when inside is taken, a hole (of the nearest outer ring around it) when outside is.
void nestedRegion(std::vector<PlanRing>& rings, int fillRule, GrRegion* out) {
  std::sort(rings.begin(), rings.end(),
            [](const PlanRing& l, const PlanRing& r) { return std::fabs(l.area2) > std::fabs(r.area2); });
  const size_t n = rings.size();
  std::vector<int> parent(n, -1), sumWinding(n, 0), around(n, 0), part(n, -1);
  std::vector<char> in(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const GeoPoint2d& probe = rings[i].pts.front();
    for (size_t j = i; j-- > 0;) {
      if (boxHolds(rings[j].box, rings[i].box) && winding(probe, rings[j]) != 0) {
        parent[i] = static_cast<int>(j);
        break;
      }
    }
    const int p = parent[i];
    sumWinding[i] = (p < 0 ? 0 : sumWinding[p]) + rings[i].sense;
    around[i] = (p < 0 ? 0 : around[p]) + 1;
    in[i] = insideByRule(fillRule, sumWinding[i], around[i]);
    const bool outside = p >= 0 && in[p];
    if (in[i] && !outside) {
      part[i] = static_cast<int>(out->size());
      out->push_back({oriented(rings[i].pts, true), {}});
    } else if (!in[i] && outside) {
      int s = p;
      while (s >= 0 && part[s] < 0) s = parent[s];
      if (s >= 0) (*out)[static_cast<size_t>(part[s])].holes.push_back(oriented(rings[i].pts, false));
    }
  }
}

// Coordinates of an open ring, closed again, for GEOS; null when GEOS cannot make them.
GEOSCoordSequence* sequenceOf(const GrPlanRing& r) {
  std::vector<double> xy;
  xy.reserve(2 * (r.size() + 1));
  for (const GeoPoint2d& p : r) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  xy.push_back(r.front().x);
  xy.push_back(r.front().y);
  GEOSCoordSequence* seq =
      GEOSCoordSeq_copyFromBuffer_r(geos(), xy.data(), static_cast<unsigned>(r.size() + 1), 0, 0);
  if (!seq) geosFailed("a ring's coordinates could not be read");
  return seq;
}

// An open ring as a closed GEOS ring (ring) or line string; null when GEOS cannot make it. GEOS takes
// the coordinates whether or not it makes the geometry.
GeomPtr geosRing(const GrPlanRing& r, bool ring) {
  GEOSCoordSequence* seq = sequenceOf(r);
  if (!seq) return nullptr;
  GeomPtr g(ring ? GEOSGeom_createLinearRing_r(geos(), seq) : GEOSGeom_createLineString_r(geos(), seq));
  if (!g) geosFailed("a ring could not be made");
  return g;
}

// The open ring of a GEOS ring or closed line string; false when GEOS cannot give its coordinates.
bool ringOf(const GEOSGeometry* g, GrPlanRing* r) {
  r->clear();
  const GEOSCoordSequence* seq = g ? GEOSGeom_getCoordSeq_r(geos(), g) : nullptr;
  unsigned size = 0;
  std::vector<double> xy;
  if (seq && GEOSCoordSeq_getSize_r(geos(), seq, &size)) {
    xy.resize(2 * size);
    if (size == 0 || GEOSCoordSeq_copyToBuffer_r(geos(), seq, xy.data(), 0, 0)) {
      r->reserve(size);
      for (unsigned i = 0; i < size; ++i) r->push_back({xy[2 * i], xy[2 * i + 1]});
      while (r->size() > 1 && grSamePlan(r->back(), r->front())) r->pop_back();
      return true;
    }
  }
  geosFailed("a result ring could not be read");
  return false;
}

// Appends the polygons of a GEOS geometry to the region, outer rings counter-clockwise and holes
// clockwise; lines and points have no area and are left out. False when GEOS cannot give a part.
bool appendGeos(const GEOSGeometry* g, GrRegion* out) {
  GEOSContextHandle_t h = geos();
  const int empty = GEOSisEmpty_r(h, g);
  if (empty == 1) return true;
  const int type = GEOSGeomTypeId_r(h, g);
  if (empty != 0 || type < 0) {
    geosFailed("a result could not be read");
    return false;
  }
  if (type == GEOS_POLYGON) {
    GrRegionPart part;
    if (!ringOf(GEOSGetExteriorRing_r(h, g), &part.outer)) return false;
    if (part.outer.size() < 3) return true;
    part.outer = oriented(part.outer, true);
    const int holes = GEOSGetNumInteriorRings_r(h, g);
    if (holes < 0) {
      geosFailed("a result's holes could not be read");
      return false;
    }
    for (int i = 0; i < holes; ++i) {
      GrPlanRing hole;
      if (!ringOf(GEOSGetInteriorRingN_r(h, g, i), &hole)) return false;
      if (hole.size() >= 3) part.holes.push_back(oriented(hole, false));
    }
    out->push_back(std::move(part));
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(h, g);
    if (n < 0) {
      geosFailed("a result's parts could not be read");
      return false;
    }
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* part = GEOSGetGeometryN_r(h, g, i);
      if (!part) {
        geosFailed("a result's part could not be read");
        return false;
      }
      if (!appendGeos(part, out)) return false;
    }
  }
  return true;
}

// The region as a GEOS multi-polygon; null when GEOS cannot make it. Every geometry made here has one
// owner at each moment: a GeomPtr until it is handed to GEOS, which owns what it is given (and frees
// it when it fails) from then on.
GeomPtr geosOf(const GrRegion& region) {
  GEOSContextHandle_t h = geos();
  std::vector<GeomPtr> polys;
  polys.reserve(region.size());
  for (const GrRegionPart& part : region) {
    GeomPtr shell = geosRing(part.outer, true);
    if (!shell) return nullptr;
    std::vector<GeomPtr> holes;
    holes.reserve(part.holes.size());
    for (const GrPlanRing& r : part.holes) {
      holes.push_back(geosRing(r, true));
      if (!holes.back()) return nullptr;
    }
    // The polygon takes the shell and the holes (GEOS 3.10 and later free them itself when it fails).
    std::vector<GEOSGeometry*> rawHoles;
    rawHoles.reserve(holes.size());
    for (GeomPtr& g : holes) rawHoles.push_back(g.release());
    GeomPtr poly(GEOSGeom_createPolygon_r(h, shell.release(), rawHoles.data(), static_cast<unsigned>(rawHoles.size())));
    if (!poly) {
      geosFailed("a polygon could not be made");
      return nullptr;
    }
    polys.push_back(std::move(poly));
  }
  return collectionOf(GEOS_MULTIPOLYGON, &polys);
}

// Rings that touch or come near each other: their lines noded together, the faces between them found
// (GEOS's polygonizer) and each face judged by the winding numbers of the rings about a point inside
// it; the faces taken are merged. A face about which a ring winds other than once its own way or not
// at all lies where the ring crosses itself: the rings are refused. Faces narrower than width are left
// out. False when the rings are refused or GEOS fails (the outcome says which).
bool facesRegion(const std::vector<PlanRing>& rings, int fillRule, double width, GrRegion* out) {
  GEOSContextHandle_t h = geos();
  std::vector<GeomPtr> lines;
  lines.reserve(rings.size());
  for (const PlanRing& r : rings) {
    lines.push_back(geosRing(r.pts, false));
    if (!lines.back()) return false;
  }
  GeomPtr all = collectionOf(GEOS_MULTILINESTRING, &lines);
  if (!all) return false;
  GeomPtr noded(GEOSUnaryUnion_r(h, all.get()));
  if (!noded) {
    geosFailed("the rings could not be noded");
    return false;
  }
  const GEOSGeometry* input = noded.get();
  GeomPtr faces(GEOSPolygonize_r(h, &input, 1));
  const int n = faces ? GEOSGetNumGeometries_r(h, faces.get()) : -1;
  if (n < 0) {
    geosFailed("the faces between the rings could not be found");
    return false;
  }
  std::vector<GeomPtr> taken;
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(h, faces.get(), i);
    double area = 0.0, length = 0.0;
    if (!face || !GEOSArea_r(h, face, &area) || !GEOSLength_r(h, face, &length)) {
      geosFailed("a face could not be measured");
      return false;
    }
    if (!(area > 0.0) || 2.0 * area <= width * length) continue;
    GeomPtr point(GEOSPointOnSurface_r(h, face));
    GeoPoint2d p;
    if (!point || !GEOSGeomGetX_r(h, point.get(), &p.x) || !GEOSGeomGetY_r(h, point.get(), &p.y)) {
      geosFailed("no point inside a face could be found");
      return false;
    }
    int sum = 0, around = 0;
    for (const PlanRing& r : rings) {
      const int w = winding(p, r);
      if (w != 0 && w != r.sense) {
        setOutcome(kGrOverlayRefused, "a ring crosses itself");
        return false;
      }
      sum += w;
      around += w != 0;
    }
    if (!insideByRule(fillRule, sum, around)) continue;
    GeomPtr copy(GEOSGeom_clone_r(h, face));
    if (!copy) {
      geosFailed("a face could not be copied");
      return false;
    }
    taken.push_back(std::move(copy));
  }
  out->clear();
  if (taken.empty()) return true;
  GeomPtr parts = collectionOf(GEOS_MULTIPOLYGON, &taken);
  if (!parts) return false;
  // The faces cover the plane without overlapping: a coverage union merges them along shared edges;
  // where it cannot, the general union does (the coverage union's error is then no failure).
  GeomPtr merged(GEOSCoverageUnion_r(h, parts.get()));
  if (!merged) {
    geosContext().error[0] = '\0';
    merged.reset(GEOSUnaryUnion_r(h, parts.get()));
  }
  if (!merged) {
    geosFailed("the faces could not be merged");
    return false;
  }
  return appendGeos(merged.get(), out);
}

void regionBox(const GrRegion& region, GeoBox2d* box) {
  grBoxEmpty(box);
  for (const GrRegionPart& part : region) {
    for (const GeoPoint2d& p : part.outer) grBoxAdd(box, p.x, p.y);
  }
}

bool boxesApart(const GeoBox2d& a, const GeoBox2d& b) {
  return a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

bool grPolygonRings(const GrLine* polygon, std::vector<GrRing>* rings) {
  rings->clear();
  if (!polygon) return true;
  GrRing ring;
  for (const GrElm* e = polygon->first; e; e = e->next) {
    if (!grCoordinateTaken(e->xy.x) || !grCoordinateTaken(e->xy.y)) {
      setOutcome(kGrOverlayRefused, "a point of a polygon is not finite or too large");
      return false;
    }
    addStretchPoints(polygon, e, &ring);
    if (grElmEndsPart(LiElmGetType(e))) closeRing(&ring, rings);
  }
  if (!ring.empty()) closeRing(&ring, rings);
  for (const GrRing& r : *rings) {
    for (const GeoPoint3d& p : r) {
      if (!grCoordinateTaken(p.x) || !grCoordinateTaken(p.y)) {
        setOutcome(kGrOverlayRefused, "a curve of a polygon gives points that are not finite or too large");
        return false;
      }
    }
  }
  return true;
}

GeoPoint2d grOverlayOrigin(const GeoBox2d& box) {
  // x - o is exact for every x of [lo, hi] when o / 2 <= x <= 2 o (o of either sign), and then
  // (x - o) + o gives x again.
  auto pick = [](double lo, double hi) {
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return 0.0;
    for (double o : {std::round(0.5 * lo + 0.5 * hi), lo > 0.0 ? std::floor(lo) : std::ceil(hi)}) {
      if (o > 0.0 && lo >= 0.5 * o && hi <= 2.0 * o) return o;
      if (o < 0.0 && hi <= 0.5 * o && lo >= 2.0 * o) return o;
    }
    return 0.0;
  };
  return {pick(box.minX, box.maxX), pick(box.minY, box.maxY)};
}

void grRingsToBox(const std::vector<GrRing>& rings, GeoBox2d* box) {
  for (const GrRing& r : rings) {
    for (const GeoPoint3d& p : r) grBoxAdd(box, p.x, p.y);
  }
}

double grRegionCleanWidth(double scale) { return 1e-9 + 4e-15 * scale; }

void grRingsClean(std::vector<GrRing>* rings, double width) {
  std::vector<GrRing> kept;
  kept.reserve(rings->size());
  for (GrRing& r : *rings) {
    removeSpikes(&r, width);
    if (r.size() >= 3 && !inOneLine(r, width)) kept.push_back(std::move(r));
  }
  *rings = std::move(kept);
}

bool grRegionOfRings(const std::vector<GrRing>& rings, int fillRule, const GeoPoint2d& origin, double width,
                     GrRegion* out) {
  out->clear();
  std::vector<PlanRing> plan;
  plan.reserve(rings.size());
  for (const GrRing& r : rings) {
    PlanRing p;
    p.pts.reserve(r.size());
    grBoxEmpty(&p.box);
    for (const GeoPoint3d& q : r) {
      p.pts.push_back({q.x - origin.x, q.y - origin.y});
      grBoxAdd(&p.box, p.pts.back().x, p.pts.back().y);
    }
    p.area2 = ringArea2(p.pts);
    p.sense = p.area2 > 0.0 ? 1 : -1;
    plan.push_back(std::move(p));
  }
  if (plan.empty()) return true;
  // A ring whose lobes cancel (no area, though not in one line) crosses itself.
  for (const PlanRing& p : plan) {
    if (p.area2 == 0.0) {
      setOutcome(kGrOverlayRefused, "a ring crosses itself");
      return false;
    }
  }
  if (ringsApart(plan, width)) {
    nestedRegion(plan, fillRule, out);
  } else if (!facesRegion(plan, fillRule, width, out)) {
    out->clear();
    return false;
  }
  grRegionClean(out, width);
  return true;
}

bool grRegionOverlay(const GrRegion& a, const GrRegion& b, int op, double width, GrRegion* out) {
  out->clear();
  GeoBox2d boxA, boxB;
  regionBox(a, &boxA);
  regionBox(b, &boxB);
  // Regions apart: nothing to compute.
  if (a.empty() || b.empty() || boxesApart(boxA, boxB)) {
    if (op == kGrClipDifference || op == kGrClipUnion) *out = a;
    if (op == kGrClipUnion) out->insert(out->end(), b.begin(), b.end());
    return true;
  }
  GeomPtr ga = geosOf(a);
  GeomPtr gb = ga ? geosOf(b) : nullptr;
  if (!ga || !gb) return false;
  GEOSContextHandle_t h = geos();
  GeomPtr res(op == kGrClipIntersection ? GEOSIntersection_r(h, ga.get(), gb.get())
              : op == kGrClipDifference ? GEOSDifference_r(h, ga.get(), gb.get())
                                        : GEOSUnion_r(h, ga.get(), gb.get()));
  if (!res) {
    geosFailed("the overlay failed");
    return false;
  }
  if (!appendGeos(res.get(), out)) {
    out->clear();
    return false;
  }
  grRegionClean(out, width);
  return true;
}

void grRegionClean(GrRegion* region, double width) {
  GrRegion kept;
  kept.reserve(region->size());
  for (GrRegionPart& part : *region) {
    if (!cleanRegionRing(&part.outer, width)) continue;
    auto& holes = part.holes;
    holes.erase(std::remove_if(holes.begin(), holes.end(), [&](GrPlanRing& r) { return !cleanRegionRing(&r, width); }),
                holes.end());
    kept.push_back(std::move(part));
  }
  *region = std::move(kept);
}

double grRegionArea(const GrRegion& region) {
  double a = 0.0;
  for (const GrRegionPart& part : region) {
    a += 0.5 * std::fabs(ringArea2(part.outer));
    for (const GrPlanRing& h : part.holes) a -= 0.5 * std::fabs(ringArea2(h));
  }
  return a;
}

// ---------------------------------------------------------------------------------------------------
// Heights of input points

namespace {

bool planLess(const GeoPoint3d& l, const GeoPoint3d& r) { return l.x < r.x || (l.x == r.x && l.y < r.y); }

}  // namespace

void GrPointHeights::Add(const std::vector<GrRing>& rings) {
  for (const GrRing& r : rings) {
    for (const GeoPoint3d& p : r) pts_.push_back({p.x + 0.0, p.y + 0.0, p.z});  // -0 and 0 are one point
  }
}

void GrPointHeights::Build() {
  std::stable_sort(pts_.begin(), pts_.end(), planLess);
  pts_.erase(std::unique(pts_.begin(), pts_.end(), [](const GeoPoint3d& l, const GeoPoint3d& r) {
               return l.x == r.x && l.y == r.y;
             }),
             pts_.end());
}

bool GrPointHeights::Find(double x, double y, double* z) const {
  const GeoPoint3d key{x + 0.0, y + 0.0, 0.0};
  auto it = std::lower_bound(pts_.begin(), pts_.end(), key, planLess);
  if (it == pts_.end() || it->x != key.x || it->y != key.y) return false;
  *z = it->z;
  return true;
}

bool GrPointHeights::Near(double x, double y, double width, double* z) const {
  if (!(width >= 0.0)) return false;
  const double inf = HUGE_VAL;
  auto it = std::lower_bound(pts_.begin(), pts_.end(), GeoPoint3d{x - width, -inf, 0.0}, planLess);
  const GeoPoint3d* best = nullptr;
  double bestDist = 0.0;
  while (it != pts_.end() && it->x <= x + width) {
    const double cx = it->x;
    auto run = std::upper_bound(it, pts_.end(), GeoPoint3d{cx, inf, 0.0}, planLess);  // the points at this x
    for (auto q = std::lower_bound(it, run, GeoPoint3d{cx, y - width, 0.0}, planLess); q != run && q->y <= y + width;
         ++q) {
      const double d = std::hypot(q->x - x, q->y - y);
      if (d <= width && (!best || d < bestDist)) {
        best = &*q;
        bestDist = d;
      }
    }
    it = run;
  }
  if (!best) return false;
  *z = best->z;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Outcome of the overlay calls

void grOverlayBegin() {
  GeosContext& c = geosContext();
  c.error[0] = '\0';
  c.notice[0] = '\0';
  t_outcome.status = kGrOverlayDone;
  t_outcome.message[0] = '\0';
  t_outcome.open = true;
}

void grOverlayRefuse(const char* reason) noexcept { setOutcome(kGrOverlayRefused, reason); }

void grOverlayEnd(bool empty) noexcept {
  if (!t_outcome.open) return;
  t_outcome.open = false;
  if (t_outcome.status != kGrOverlayDone) return;
  if (empty) t_outcome.status = kGrOverlayEmpty;
  keepMessage(t_outcome.message, geosContext().notice);
}

int iYgPolygonGetLastOverlayStatus() { return t_outcome.status; }

const char* sYgPolygonGetLastOverlayMessage() { return t_outcome.message; }
