// Splitting a stretch of a line at a distance along it, each piece keeping the stretch's own kind.
#include <cmath>
#include <cstring>

#include "host/stretch.h"
#include "host/vx2gr_internal.h"
#include "vx2gr.h"

namespace {

// The vertex at p (height z) linked right after e, with a copy of src's data block. Linking inside a
// three-point arc breaks it up, so callers set the kinds around the new vertex afterwards.
GrElm* insertAfter(GrLine* line, GrElm* e, const GeoPoint2d& p, double z, const GrElm* src) {
  GrElm* n = LiLineAddP(line, e->next, {p.x, p.y, z});
  if (n) std::memcpy(LiElmGetData(line, n), LiElmGetData(line, src), static_cast<size_t>(line->elmDataSize));
  return n;
}

void setType(GrElm* e, int type) {
  e->type = type;
  e->c[0] = e->c[1] = e->c[2] = 0.0;
  e->flag = 0;
}

double curvatureOf(double radius) { return radius != 0.0 ? -1.0 / radius : 0.0; }

}  // namespace

GrElm* LiElmSplitAt(GrLine* line, GrElm* elm, double dist) {
  GrStretch st;
  if (!line || !elm || !grStretchOf(line, elm, &st)) return nullptr;
  if (!(dist > 0.0) || !(dist < st.length)) return nullptr;
  GeoPoint2d p;
  grStretchPointAt(st, dist, &p, nullptr);
  const double z = st.z0 + (st.z1 - st.z0) * dist / st.length;
  const int type = LiElmGetType(elm);
  const bool closing = line->polygon && (type == kGrElmInvisible || type == kGrElmEnd);

  if (closing) {
    // The straight back to the ring's first vertex: the new vertex becomes the part's last.
    const int stored = elm->type;
    GrElm* n = insertAfter(line, elm, p, z, elm);
    if (!n) return nullptr;
    setType(elm, kGrElmStraight);
    setType(n, stored == kGrElmInvisible ? kGrElmInvisible : kGrElmStraight);
    grLineChanged(line);
    return n;
  }

  switch (type) {
    case kGrElmArc2p: {
      if (st.kind != GrStretchKind::kArc) break;  // an arc without one is measured as a straight
      const double radius = elm->c[0];
      const double sweep1 = st.sweep * dist / st.length, sweep2 = st.sweep - sweep1;
      GrElm* n = insertAfter(line, elm, p, z, elm);
      if (!n) return nullptr;
      setType(n, kGrElmArc2p);
      n->c[0] = radius;
      n->flag = std::fabs(sweep2) > kGeoPi ? 1 : 0;
      elm->flag = std::fabs(sweep1) > kGeoPi ? 1 : 0;
      grLineChanged(line);
      return n;
    }
    case kGrElmClothoid: {
      if (st.kind != GrStretchKind::kClothoid) break;
      // The stored curvature runs linearly over the fitted length; the pieces meet at its value there.
      const double r1 = elm->c[0], r2 = elm->c[1], a = elm->c[2];
      const double k1 = curvatureOf(r1), k2 = curvatureOf(r2);
      const double k = k1 + (k2 - k1) * dist / st.length;
      const double r = k != 0.0 ? -1.0 / k : 0.0;
      GrElm* n = insertAfter(line, elm, p, z, elm);
      if (!n) return nullptr;
      setType(n, kGrElmClothoid);
      n->c[0] = r;
      n->c[1] = r2;
      n->c[2] = a;
      elm->c[1] = r;
      grLineChanged(line);
      return n;
    }
    case kGrElmArc3p: {
      // elm -> mid -> end: elm, the new vertex (middle) and mid form the first arc; mid starts the
      // second arc to end over a new middle vertex.
      if (st.kind != GrStretchKind::kArc) break;
      GrElm* mid = elm->next;
      GrStretch rest;
      if (!mid || !mid->next || !grStretchOf(line, mid, &rest) || rest.kind != GrStretchKind::kArc) break;
      GeoPoint2d m2;
      grStretchPointAt(rest, rest.length / 2, &m2, nullptr);
      GrElm* n = insertAfter(line, elm, p, z, elm);
      if (!n) return nullptr;
      GrElm* n2 = insertAfter(line, mid, m2, (rest.z0 + rest.z1) / 2, mid);
      if (!n2) return nullptr;
      setType(elm, kGrElmArc3p);
      setType(n, kGrElmArc3pMid);
      setType(mid, kGrElmArc3p);
      setType(n2, kGrElmArc3pMid);
      grLineChanged(line);
      return n;
    }
    case kGrElmArc3pMid: {
      // start -> elm -> end: start, elm and the new vertex form the first arc; the new vertex starts
      // the second arc to end over a new middle vertex.
      if (st.kind != GrStretchKind::kArc) break;
      GrElm* start = elm->prev;
      GeoPoint2d m2;
      grStretchPointAt(st, (dist + st.length) / 2, &m2, nullptr);
      GrElm* n = insertAfter(line, elm, p, z, elm);
      if (!n) return nullptr;
      GrElm* n2 = insertAfter(line, n, m2, (z + st.z1) / 2, elm);
      if (!n2) return nullptr;
      setType(start, kGrElmArc3p);
      setType(elm, kGrElmArc3pMid);
      setType(n, kGrElmArc3p);
      setType(n2, kGrElmArc3pMid);
      grLineChanged(line);
      return n;
    }
    default:
      break;
  }
  // A straight, or a curve the host measures as one: two straights.
  GrElm* n = insertAfter(line, elm, p, z, elm);
  if (!n) return nullptr;
  setType(elm, kGrElmStraight);
  grLineChanged(line);
  return n;
}
