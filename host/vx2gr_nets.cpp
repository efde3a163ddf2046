// Triangle nets and point clouds of the graphics database.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "host/vx2gr_internal.h"

namespace {

// Keeps triangle nets and point clouds in memory as plain vectors that callers address by index. A
// net's triangles hold three point indices and three neighbour indices, where slot k belongs to
// the edge from corner k to corner (k + 1) % 3. Both kinds share the attribute and extent helpers
// at the top, which need one attribute value per point for each attribute type in use, so code
// that adds points has to resize the attributes too. Neighbours are not kept up to date while
// triangles are set; they come from vTrNetCalcNeighbours or from the caller, and swapping an edge
// relies on them.
const char* const kAttribNames[kGrPointAttribTypes] = {"CLASS", "INTENSITY"};

bool validType(int type) { return type >= 0 && type < kGrPointAttribTypes; }

// Brings the value arrays to n entries, giving new points the value 0. Types not in use are passed
// over and stay empty.
void attribsResize(GrPointAttribs* a, size_t n) {
  for (int t = 0; t < kGrPointAttribTypes; ++t) {
    if (a->use[t]) a->values[t].resize(n, 0);
  }
}

// Switching on a type that is already on keeps its values, since the resize to the same n changes
// nothing. Switching off drops them, so a later switch on starts from zeros.
void setUse(GrPointAttribs* a, size_t n, int type, int on) {
  if (!validType(type)) return;
  a->use[type] = on != 0;
  if (on) {
    a->values[type].resize(n, 0);
  } else {
    a->values[type].clear();
  }
}

// The index is checked against the point count n, not against the array itself; this holds only
// while attribsResize follows each growth of the points.
bool setAttrib(GrPointAttribs* a, size_t n, int index, int type, int value) {
  if (!validType(type) || !a->use[type] || index < 0 || static_cast<size_t>(index) >= n) return false;
  a->values[type][static_cast<size_t>(index)] = value;
  return true;
}

// A result of 0 can be a stored value as well as a type not in use or a bad index; callers that
// must tell them apart ask for the use flag first.
int getAttrib(const GrPointAttribs* a, int index, int type) {
  if (!validType(type) || !a->use[type] || index < 0 ||
      static_cast<size_t>(index) >= a->values[type].size()) {
    return 0;
  }
  return a->values[type][static_cast<size_t>(index)];
}

void pointsExtent(const std::vector<GeoPoint3d>& pts, GeoBox2d* box) {
  grBoxEmpty(box);
  for (const GeoPoint3d& p : pts) grBoxAdd(box, p.x, p.y);
}

// Storage origin on whole thousands below the extent; 4-byte coordinates when the points lie within
// 10 km of it, which keeps millimetres.
bool bestOffset(const std::vector<GeoPoint3d>& pts, int* size, double* offsetX, double* offsetY) {
  // An empty set has no extent to derive an origin from, so the outputs stay untouched.
  if (pts.empty()) return false;
  GeoBox2d box;
  pointsExtent(pts, &box);
  double ox = std::floor(box.minX / 1000.0) * 1000.0;
  double oy = std::floor(box.minY / 1000.0) * 1000.0;
  // Measured from the rounded origin, not from the smallest coordinate: x from 1900 to 11000 spans
  // 9100, but from the origin 1000 it is 10000, which already takes 8 bytes.
  double span = std::fmax(box.maxX - ox, box.maxY - oy);
  if (size) *size = span < 10000.0 ? 4 : 8;
  if (offsetX) *offsetX = ox;
  if (offsetY) *offsetY = oy;
  return true;
}

bool validTri(const GrNet* net, int t) {
  return net && t >= 0 && static_cast<size_t>(t) < net->tris.size();
}

// Filler for slots that exist before they are set: all corners on point 0 and no neighbours.
GrTriangle emptyTri() {
  GrTriangle t;
  for (int k = 0; k < 3; ++k) {
    t.v[k] = 0;
    t.n[k] = kGrNoNeighbour;
  }
  return t;
}

// Position k of the edge a -> b (either direction) in triangle t, -1 when t has no such edge.
int edgeOf(const GrTriangle& t, int a, int b) {
  for (int k = 0; k < 3; ++k) {
    int u = t.v[k], w = t.v[(k + 1) % 3];
    if ((u == a && w == b) || (u == b && w == a)) return k;
  }
  return -1;
}

// An index outside the net is ignored, so the value of a neighbour slot can be passed in without a
// check.
void replaceNeighbour(GrNet* net, int t, int from, int to) {
  if (!validTri(net, t)) return;
  for (int k = 0; k < 3; ++k) {
    if (net->tris[static_cast<size_t>(t)].n[k] == from) net->tris[static_cast<size_t>(t)].n[k] = to;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Nets

GrNet* TrNetCreate() {
  GrNet* net = new GrNet();
  net->kind = kGrKindNet;
  return net;
}

long lTrNetGetID(const GrNet* net) { return net ? net->id : 0; }
void vTrNetSetID(GrNetSet*, GrNet* net, long id) {
  if (net) net->id = id;
}
void vTrNetGetGuid(const GrNet* net, char* guid) {
  if (guid) grCopyGuid(guid, net ? net->guid : "");
}
void vTrNetSetGuid(GrNet* net, const char* guid) {
  if (net) grCopyGuid(net->guid, guid);
}
// The pointer leads into the net's own string and holds only until the label changes or the net
// goes.
const char* sTrNetGetLabel(const GrNet* net) { return net ? net->label.c_str() : ""; }
void vTrNetSetLabel(GrNet* net, const char* label) {
  if (net) net->label = label ? label : "";
}
// Computed afresh over all points at each call, including points no triangle uses and those filled
// in as 0, 0, 0 by growing the array.
void vTrNetGetExtent(const GrNet* net, GeoBox2d* box) {
  if (!box) return;
  if (net) pointsExtent(net->pts, box); else grBoxEmpty(box);
}

int iTrNetGetPointCount(const GrNet* net) { return net ? static_cast<int>(net->pts.size()) : 0; }
int iTrNetGetTriangleCount(const GrNet* net) { return net ? static_cast<int>(net->tris.size()) : 0; }

// Only grows; a smaller count leaves the net as it is. Points and attributes grow together here,
// which setAttrib depends on.
void vTrNetExpandPointArray(GrNet* net, int count) {
  if (!net || count < 0 || static_cast<size_t>(count) <= net->pts.size()) return;
  net->pts.resize(static_cast<size_t>(count), GeoPoint3d{0, 0, 0});
  attribsResize(&net->attribs, net->pts.size());
}

void vTrNetExpandTringleArray(GrNet* net, int count) {
  if (!net || count < 0 || static_cast<size_t>(count) <= net->tris.size()) return;
  net->tris.resize(static_cast<size_t>(count), emptyTri());
}

bool boTrNetGetP(const GrNet* net, int index, GeoPoint3d* p) {
  if (!net || index < 0 || static_cast<size_t>(index) >= net->pts.size()) return false;
  if (p) *p = net->pts[static_cast<size_t>(index)];
  return true;
}

// Setting past the end fills the gap: with 3 points, index 5 makes 6, and points 3 and 4 lie at 0,
// 0, 0.
void vTrNetSetP(GrNet* net, int index, const GeoPoint3d& p) {
  if (!net || index < 0) return;
  vTrNetExpandPointArray(net, index + 1);
  net->pts[static_cast<size_t>(index)] = p;
}

int iTrNetAddP(GrNet* net, const GeoPoint3d& p) {
  if (!net) return -1;
  int index = static_cast<int>(net->pts.size());
  vTrNetSetP(net, index, p);
  return index;
}

bool boTrNetGetTriangle(const GrNet* net, int t, int* a, int* b, int* c) {
  if (!validTri(net, t)) return false;
  const GrTriangle& tri = net->tris[static_cast<size_t>(t)];
  if (a) *a = tri.v[0];
  if (b) *b = tri.v[1];
  if (c) *c = tri.v[2];
  return true;
}

// Grows the array as needed, but leaves the neighbour slots alone, so after a change of corners
// they still describe the old triangle until they are set or calculated again.
void vTrNetSetTriangle(GrNet* net, int t, int a, int b, int c) {
  if (!net || t < 0) return;
  vTrNetExpandTringleArray(net, t + 1);
  GrTriangle& tri = net->tris[static_cast<size_t>(t)];
  tri.v[0] = a;
  tri.v[1] = b;
  tri.v[2] = c;
}

int iTrNetAddTriangle(GrNet* net, int a, int b, int c) {
  if (!net) return -1;
  int t = static_cast<int>(net->tris.size());
  vTrNetSetTriangle(net, t, a, b, c);
  return t;
}

bool boTrNetGetTriangleNeighbours(const GrNet* net, int t, int* n0, int* n1, int* n2) {
  if (!validTri(net, t)) return false;
  const GrTriangle& tri = net->tris[static_cast<size_t>(t)];
  if (n0) *n0 = tri.n[0];
  if (n1) *n1 = tri.n[1];
  if (n2) *n2 = tri.n[2];
  return true;
}

// Writes one side only; the triangles named here need their own slots set to match. Unlike
// vTrNetSetTriangle it does not grow the array.
bool boTrNetSetTriangleNeighbours(GrNet* net, int t, int n0, int n1, int n2) {
  if (!validTri(net, t)) return false;
  GrTriangle& tri = net->tris[static_cast<size_t>(t)];
  tri.n[0] = n0;
  tri.n[1] = n1;
  tri.n[2] = n2;
  return true;
}

// Pairs triangles over shared edges in one pass: the first triangle leaves its edge in the map,
// the second finds it and both slots are filled. For triangles 0 = (0, 1, 2) and 1 = (2, 1, 3) the
// edge 1-2 gives slot 1 of triangle 0 the value 1 and slot 0 of triangle 1 the value 0.
void vTrNetCalcNeighbours(GrNet* net) {
  if (!net) return;
  std::unordered_map<uint64_t, std::pair<int, int>> open;  // edge -> (triangle, edge position)
  open.reserve(net->tris.size() * 2);
  // Cleared first, because an edge that finds no partner is not written below and would keep an
  // old neighbour.
  for (GrTriangle& tri : net->tris) {
    for (int k = 0; k < 3; ++k) tri.n[k] = kGrNoNeighbour;
  }
  for (size_t t = 0; t < net->tris.size(); ++t) {
    GrTriangle& tri = net->tris[t];
    for (int k = 0; k < 3; ++k) {
      uint32_t a = static_cast<uint32_t>(tri.v[k]), b = static_cast<uint32_t>(tri.v[(k + 1) % 3]);
      // The smaller index goes first, so 7 -> 3 and 3 -> 7 give the same key whichever way the
      // triangles turn.
      if (a > b) std::swap(a, b);
      uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
      auto it = open.find(key);
      if (it == open.end()) {
        open.emplace(key, std::make_pair(static_cast<int>(t), k));
      } else {
        GrTriangle& other = net->tris[static_cast<size_t>(it->second.first)];
        other.n[it->second.second] = static_cast<int>(t);
        tri.n[k] = it->second.first;
        // An edge is closed after two triangles; a third one on it opens it anew and waits for a
        // fourth.
        open.erase(it);
      }
    }
  }
}

// Flips the shared edge of two triangles to the other diagonal of their quad: T = (0, 1, 2) and N
// = (1, 0, 3) become (0, 3, 2) and (3, 1, 2), both turning the way T did. Coordinates are not
// looked at, so the caller must know the quad is convex. The neighbour slots must be current, as
// they are carried over. On false nothing has changed.
bool boTrNetSwapNeighbourTriangles(GrNet* net, int t, int n) {
  if (!validTri(net, t) || !validTri(net, n) || t == n) return false;
  GrTriangle& T = net->tris[static_cast<size_t>(t)];
  GrTriangle& N = net->tris[static_cast<size_t>(n)];
  int kt = -1;
  for (int k = 0; k < 3; ++k) {
    if (edgeOf(N, T.v[k], T.v[(k + 1) % 3]) >= 0) kt = k;
  }
  if (kt < 0) return false;
  // T = (a, b, c) with the shared edge a -> b; N holds b, a and d.
  int a = T.v[kt], b = T.v[(kt + 1) % 3], c = T.v[(kt + 2) % 3];
  int kn = edgeOf(N, a, b);
  int d = N.v[(kn + 2) % 3];
  // T and N are references into the net, so the outer neighbours are read before the corners and
  // slots are overwritten.
  int nBC = T.n[(kt + 1) % 3], nCA = T.n[(kt + 2) % 3];
  // Neighbours of N across the edges that touch d.
  int kAD = edgeOf(N, a, d), kDB = edgeOf(N, d, b);
  int nAD = kAD >= 0 ? N.n[kAD] : kGrNoNeighbour;
  int nDB = kDB >= 0 ? N.n[kDB] : kGrNoNeighbour;
  // The quad a, d, b, c split along c - d: T' = (a, d, c), N' = (d, b, c).
  T.v[0] = a; T.v[1] = d; T.v[2] = c;
  T.n[0] = nAD; T.n[1] = n; T.n[2] = nCA;
  N.v[0] = d; N.v[1] = b; N.v[2] = c;
  N.n[0] = nDB; N.n[1] = nBC; N.n[2] = t;
  // Just two outer triangles change partner: the one across a-d now borders t, the one across b-c
  // borders n. Those across c-a and d-b keep theirs.
  replaceNeighbour(net, nAD, n, t);
  replaceNeighbour(net, nBC, t, n);
  return true;
}

// Records the storage format only; the points in memory keep their full coordinates.
void vTrNetSetCompressedSizeAndOffset(GrNet* net, int size, double offsetX, double offsetY) {
  if (!net) return;
  net->compressedSize = size;
  net->offsetX = offsetX;
  net->offsetY = offsetY;
}

bool boTrNetGetCompressedSizeAndOffset(const GrNet* net, int* size, double* offsetX, double* offsetY) {
  // A size of 0 stands for a format that has not been set.
  if (!net || net->compressedSize == 0) return false;
  if (size) *size = net->compressedSize;
  if (offsetX) *offsetX = net->offsetX;
  if (offsetY) *offsetY = net->offsetY;
  return true;
}

// Only proposes values; they take effect once handed to vTrNetSetCompressedSizeAndOffset.
bool boTrNetGetBestCompressedSizeOffsetByExtent(const GrNet* net, int* size, double* offsetX,
                                                double* offsetY) {
  return net && bestOffset(net->pts, size, offsetX, offsetY);
}

// The position in kAttribNames is the type number, so "INTENSITY" gives 1. The comparison is
// case-sensitive.
int iTrNetGetPointAttribTypeFromName(const char* name) {
  if (!name) return -1;
  for (int t = 0; t < kGrPointAttribTypes; ++t) {
    if (std::strcmp(name, kAttribNames[t]) == 0) return t;
  }
  return -1;
}

const char* sTrNetGetPointAttribNameFromType(int type) { return validType(type) ? kAttribNames[type] : nullptr; }

void vTrNetSetUsePointAttrib(GrNet* net, int type, int on) {
  if (net) setUse(&net->attribs, net->pts.size(), type, on);
}

bool boTrNetGetUsePointAttrib(const GrNet* net, int type) {
  return net && validType(type) && net->attribs.use[type];
}

bool boTrNetSetPointAttribInt(GrNet* net, int index, int type, int value) {
  return net && setAttrib(&net->attribs, net->pts.size(), index, type, value);
}

int iTrNetGetPointAttribInt(const GrNet* net, int index, int type) {
  return net ? getAttrib(&net->attribs, index, type) : 0;
}

// Hands over points and attributes without copying them one by one, replacing what the cloud held.
// Id, guid, label and triangles stay with the net.
void vTrNetConvertToPointCloud(GrNet* net, GrCloud* cloud) {
  if (!net || !cloud) return;
  cloud->pts = std::move(net->pts);
  cloud->attribs = std::move(net->attribs);
  // A moved-from object is valid but its content is not promised, so both members are put back to
  // a known state.
  net->pts.clear();
  net->attribs = GrPointAttribs{};
}

// ---------------------------------------------------------------------------------------------------
// Clouds

GrCloud* PtCloudCreate() {
  GrCloud* cloud = new GrCloud();
  cloud->kind = kGrKindCloud;
  return cloud;
}

long lPtCloudGetID(const GrCloud* cloud) { return cloud ? cloud->id : 0; }
void vPtCloudSetID(GrCloudSet*, GrCloud* cloud, long id) {
  if (cloud) cloud->id = id;
}
void vPtCloudGetGuid(const GrCloud* cloud, char* guid) {
  if (guid) grCopyGuid(guid, cloud ? cloud->guid : "");
}
void vPtCloudSetGuid(GrCloud* cloud, const char* guid) {
  if (cloud) grCopyGuid(cloud->guid, guid);
}
const char* sPtCloudGetLabel(const GrCloud* cloud) { return cloud ? cloud->label.c_str() : ""; }
void vPtCloudSetLabel(GrCloud* cloud, const char* label) {
  if (cloud) cloud->label = label ? label : "";
}
void vPtCloudGetExtent(const GrCloud* cloud, GeoBox2d* box) {
  if (!box) return;
  if (cloud) pointsExtent(cloud->pts, box); else grBoxEmpty(box);
}
int iPtCloudGetPointCount(const GrCloud* cloud) { return cloud ? static_cast<int>(cloud->pts.size()) : 0; }
bool boPtCloudGetP(const GrCloud* cloud, int index, GeoPoint3d* p) {
  if (!cloud || index < 0 || static_cast<size_t>(index) >= cloud->pts.size()) return false;
  if (p) *p = cloud->pts[static_cast<size_t>(index)];
  return true;
}
// The attributes grow with the points, so the new point reads 0 for each type in use until it is
// set.
int iPtCloudAddP(GrCloud* cloud, const GeoPoint3d& p) {
  if (!cloud) return -1;
  cloud->pts.push_back(p);
  attribsResize(&cloud->attribs, cloud->pts.size());
  return static_cast<int>(cloud->pts.size()) - 1;
}
void vPtCloudSetUsePointAttrib(GrCloud* cloud, int type, int on) {
  if (cloud) setUse(&cloud->attribs, cloud->pts.size(), type, on);
}
bool boPtCloudGetUsePointAttrib(const GrCloud* cloud, int type) {
  return cloud && validType(type) && cloud->attribs.use[type];
}
bool boPtCloudSetPointAttribInt(GrCloud* cloud, int index, int type, int value) {
  return cloud && setAttrib(&cloud->attribs, cloud->pts.size(), index, type, value);
}
int iPtCloudGetPointAttribInt(const GrCloud* cloud, int index, int type) {
  return cloud ? getAttrib(&cloud->attribs, index, type) : 0;
}
bool boPtCloudGetBestCompressedSizeOffsetByExtent(const GrCloud* cloud, int* size, double* offsetX,
                                                  double* offsetY) {
  return cloud && bestOffset(cloud->pts, size, offsetX, offsetY);
}
