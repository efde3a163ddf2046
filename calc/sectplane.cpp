// Section planes and the cuts of triangles with them.
#include "calc/sectplane.h"

#include <cmath>

#include "roaddb/sectionset.h"

namespace {

constexpr double kOnPlane = 1e-5;  // a vertex this close to the section plane lies in it

bool IsTilted(const SfSection* s) { return (s->flags & kSfSectTilted) != 0 && !boGeoEqual(s->tiltSlope, 0.0); }

// (cross-plane distance, z) of a 3D point.
GeoPoint2d ToSection(const SfCalcSectionPlane* plane, const GeoPoint3d& p) {
  return GeoPoint2d{dGeoPlaneDistance(&plane->crossPlane, &p), p.z};
}

}  // namespace

bool boSfCalcSectionPlane(const SfSection* section, SfCalcSectionPlane* plane) {
  if (!plane) return false;
  *plane = SfCalcSectionPlane{};
  plane->scale = 1.0;
  vGeoBox2dReset(&plane->planBox);
  if (!section) return false;
  const GeoPoint2d& l = section->leftEnd;
  const GeoPoint2d& r = section->rightEnd;
  const GeoPoint2d& c = section->centre;
  vGeoBox2dAddPoint(&plane->planBox, &l);
  vGeoBox2dAddPoint(&plane->planBox, &r);
  const double across = dGeoBearing(&l, &r) + kGeoHalfPi;  // square to the section line
  bool madeSection = false;
  if (!IsTilted(section)) {
    const GeoPoint3d p0{l.x, l.y, 0.0}, p1{c.x, c.y, 1000.0}, p2{r.x, r.y, 0.0};
    madeSection = pGeoPlaneFrom3Points(&p0, &p1, &p2, &plane->sectionPlane) != nullptr;
  } else {
    // The section stands square to the alignment's grade t: 10.0 back along the alignment the plane
    // lies 10.0 / t higher.
    const double h = section->tiltHeight, t = section->tiltSlope;
    GeoPoint2d m = c;
    const double along = section->direction + kGeoHalfPi;
    vGeoPoint2dMovePolar(&m, t > 0.0 ? -10.0 : 10.0, along);
    const double mz = t > 0.0 ? h + 10.0 / t : h - 10.0 / t;
    const GeoPoint3d p0{l.x, l.y, h}, p1{m.x, m.y, mz}, p2{r.x, r.y, h};
    madeSection = pGeoPlaneFrom3Points(&p0, &p1, &p2, &plane->sectionPlane) != nullptr;
    plane->scale = 1.0 / std::cos(std::atan(t));
    for (const GeoPoint2d* e : {&l, &r}) {
      for (const double d : {50.0 / plane->scale, -50.0 / plane->scale}) {
        GeoPoint2d q = *e;
        vGeoPoint2dMovePolar(&q, d, across);
        vGeoBox2dAddPoint(&plane->planBox, &q);
      }
    }
  }
  GeoPoint2d cm = c;
  vGeoPoint2dMovePolar(&cm, 1000.0, across);
  const GeoPoint3d q0{c.x, c.y, 0.0}, q1{cm.x, cm.y, 0.0}, q2{c.x, c.y, 1000.0};
  const bool madeCross = pGeoPlaneFrom3Points(&q0, &q1, &q2, &plane->crossPlane) != nullptr;
  if (madeCross) {
    // Offsets grow toward the right end, whichever way the three points turned the normal.
    const GeoPoint3d rEnd{r.x, r.y, 0.0};
    if (dGeoPlaneDistance(&plane->crossPlane, &rEnd) < 0.0) {
      GeoPlane& cp = plane->crossPlane;
      cp = GeoPlane{-cp.a, -cp.b, -cp.c, -cp.d};
    }
  }
  plane->valid = madeSection && madeCross;
  return plane->valid;
}

int iSfCalcCutTriangle(const SfSection* section, const SfCalcSectionPlane* plane, const GeoPoint3d* p0,
                       const GeoPoint3d* p1, const GeoPoint3d* p2, GeoPoint2d* a, GeoPoint2d* b) {
  if (!section || !plane || !plane->valid || !p0 || !p1 || !p2 || !a || !b) return 0;
  const GeoPoint3d* v[3] = {p0, p1, p2};
  double dist[3];
  bool on[3];
  int onCount = 0, above = 0, below = 0;
  for (int i = 0; i < 3; ++i) {
    dist[i] = dGeoPlaneDistance(&plane->sectionPlane, v[i]);
    on[i] = std::fabs(dist[i]) < kOnPlane;
    if (on[i]) {
      ++onCount;
    } else if (dist[i] > 0.0) {
      ++above;
    } else {
      ++below;
    }
  }
  GeoPoint2d pts[2];
  int n = 0;
  if (onCount == 3) return 0;
  if (onCount == 2) {
    for (int i = 0; i < 3; ++i) {
      if (on[i]) pts[n++] = ToSection(plane, *v[i]);
    }
  } else {
    if (above == 0 || below == 0) return 0;
    // Only edges between the two sides are cut: an edge ending in a vertex on the plane would give
    // that vertex a second time, and the vertex itself completes the pair.
    for (int i = 0; i < 3 && n < 2; ++i) {
      const int j = (i + 1) % 3;
      if (on[i] || on[j] || (dist[i] > 0.0) == (dist[j] > 0.0)) continue;
      double t = 0.0;
      if (!boGeoPlaneLineParam(&plane->sectionPlane, v[i], v[j], &t) || t < 0.0 || t > 1.0) continue;
      GeoPoint3d x;
      vGeoPoint3dLerp(v[i], v[j], &x, t);
      pts[n++] = ToSection(plane, x);
    }
    for (int i = 0; i < 3 && n < 2; ++i) {
      if (on[i]) pts[n++] = ToSection(plane, *v[i]);
    }
  }
  const double lo = -static_cast<double>(section->leftWidth);
  const double hi = static_cast<double>(section->rightWidth);
  if (n == 1) {
    if (pts[0].x < lo || pts[0].x > hi) n = 0;
  } else if (n == 2) {
    GeoPoint2d& s = pts[0];
    GeoPoint2d& e = pts[1];
    if ((s.x < lo && e.x < lo) || (s.x > hi && e.x > hi)) return 0;
    // Moves an end beyond a limit onto it, its level taken along the cut (the other end lies inside
    // or beyond the other limit, so the cut is not square to the section).
    const GeoPoint2d s0 = s, e0 = e;
    auto clampEnd = [&](GeoPoint2d& p) {
      const double limit = p.x < lo ? lo : (p.x > hi ? hi : p.x);
      if (limit == p.x) return;
      p.y = s0.y + (e0.y - s0.y) * (limit - s0.x) / (e0.x - s0.x);
      p.x = limit;
    };
    clampEnd(s);
    clampEnd(e);
  }
  if (IsTilted(section)) {
    for (int i = 0; i < n; ++i) pts[i].y = (pts[i].y - section->tiltHeight) * plane->scale;
  }
  if (n > 0) *a = pts[0];
  if (n > 1) *b = pts[1];
  return n;
}
