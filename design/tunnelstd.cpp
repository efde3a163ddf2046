// Tunnel standards from the factory settings, their outlines and the profiles and parameters made from them.
#include "design/tunnelstd.h"

#include <cmath>
#include <cstring>

#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "foundation/intersect.h"
#include "foundation/str.h"
#include "foundation/textitem.h"
#include "roaddb/factorysettings.h"
#include "roaddb/partcode.h"

namespace {

constexpr int kTagRoom = 400;          // the tag is read up to kTagRoom - 1 characters
constexpr double kCloseTol = 0.005;    // wall foot at half the width; the two arcs meeting
constexpr double kFar = 100.0;         // half length of the construction lines

// The dimension items of a tag and the fields they set.
struct TagItem {
  const char* name;
  double SfTunnelStd::*field;
};
constexpr TagItem kTagItems[] = {
    {"TotalWidth", &SfTunnelStd::totalWidth},         {"LaneWidth", &SfTunnelStd::laneWidth},
    {"CentreDistHR", &SfTunnelStd::centreDistHR},     {"CentreHeightWR", &SfTunnelStd::centreHeightWR},
    {"WallRadius", &SfTunnelStd::wallRadius},         {"CentreHeightHR", &SfTunnelStd::centreHeightHR},
    {"HangRadius", &SfTunnelStd::hangRadius},
};

// Class codes and their tunnel types, in test order: the first match wins.
struct ClassCode {
  const char* code;
  int type;
};
// The text must equal the whole code apart from case, so "t8.5" gives 5 while "T8" matches nothing
// and falls to 1.
constexpr ClassCode kClassCodes[] = {
    {"T4", 4},    {"T5.5", 5},  {"T8.5", 5},   {"T11.5", 5}, {"T7", 6},  {"T9.5", 6},   {"T12.5", 6}, {"T7.5", 9},
    {"T9.5", 9},  {"T10.5", 9}, {"T12.5", 9},  {"T13", 9},   {"T13.5", 9}, {"T14", 9},
};

// A radius of 0 still counts as a curved wall; only values at or below the undefined limit mean
// vertical walls.
bool HasCurvedWall(const SfTunnelStd* std) { return std->wallRadius > kSfDefinedAbove; }

// Two crossings of the infinite line a-b with the circle, or false.
bool Cross(GeoPoint2d a, GeoPoint2d b, GeoPoint2d centre, double r, GeoPoint2d* p, GeoPoint2d* q) {
  return iGeoLineCircleIntersect(&a, &b, &centre, r, p, q) == 2;
}
GeoPoint2d Upper(const GeoPoint2d& p, const GeoPoint2d& q) { return q.y > p.y ? q : p; }
GeoPoint2d Outer(const GeoPoint2d& p, const GeoPoint2d& q) { return q.x > p.x ? q : p; }

}  // namespace

// Fields the tag does not name keep their former values, and when a name is repeated the last
// value stands.
void vSfTunnelStdReadTag(const char* tag, SfTunnelStd* std) {
  if (!tag || !std) return;
  char buf[kTagRoom];
  sStrCopy(buf, tag, sizeof buf);
  // A cut inside an item would hand on a shortened value: drop the item the cut splits.
  if (std::strlen(tag) > kTagRoom - 1 && tag[kTagRoom - 1] != ' ') {
    char* blank = std::strrchr(buf, ' ');
    if (blank)
      *blank = 0;
    else
      buf[0] = 0;
  }
  char* cursor = buf;
  while (cursor) {
    char* value = nullptr;
    const char* name = sStrNextItem(&cursor, &value);
    if (!name) break;
    if (!value) continue;
    for (const TagItem& item : kTagItems)
      if (std::strcmp(name, item.name) == 0) std->*item.field = dStrToDouble(value, nullptr);
  }
}

int iSfTunnelStdReadSettings(int n, SfTunnelStd* std) {
  const char* text = nullptr;
  const char* tag = nullptr;
  if (!std || !boSfSettingsGetTextByName("TunnelStandards", n, &text, &tag)) return 0;
  vSfTunnelStdSetDescr(std, text);
  vSfTunnelStdReadTag(tag, std);
  return 1;
}

int iSfTunnelClassType(const char* text) {
  if (!text) return 1;
  for (const ClassCode& c : kClassCodes)
    if (iStrCompareNoCase(text, c.code) == 0) return c.type;
  return 1;
}

// Example: centreDistHR 6, centreHeightWR 4, wallRadius 5, centreHeightHR 0, hangRadius 10 and
// totalWidth 12 give C = (3, 4), F = (6, 0), T = (6, 8), xL = -8, xR = 8 and code 0.
int iSfTunnelStdOutline(const SfTunnelStd* std, GeoPoint2d* F, GeoPoint2d* T, GeoPoint2d* C, GeoPoint2d* leftCentre,
                        GeoPoint2d* rightCentre, double* xL, double* xR) {
  if (!std) return -2;
  const bool curved = HasCurvedWall(std);
  const double W = std->totalWidth, Rw = std->wallRadius, Rh = std->hangRadius;
  const double d = std->centreDistHR / 2.0, hW = std->centreHeightWR;
  const bool roofLarger = Rh > Rw;
  const GeoPoint2d A{0.0, std->centreHeightHR};
  GeoPoint2d f{}, t{}, c{}, lc{}, rc{};
  double xl = 0.0, xr = 0.0;
  int code = 0;
  GeoPoint2d p, q;

  if (curved) {
    // C belongs to the right wall arc; the left arc is its mirror image, so xL takes the opposite
    // sign of d.
    c = {roofLarger ? d : -d, hW};
    lc = {-d, hW};
    rc = {d, hW};
    xl = (roofLarger ? -d : d) - Rw;
    xr = (roofLarger ? d : -d) + Rw;
    if (!Cross({-kFar, 0.0}, {kFar, 0.0}, c, Rw, &p, &q)) return -2;
    f = Outer(p, q);
    // Only noted, not returned: the remaining results are still worked out, a later miss returns
    // its own code, and -5 replaces -1.
    if (std::fabs(f.x - W / 2.0) > kCloseTol) code = -1;
  } else {
    f = {W / 2.0, 0.0};
  }
  // Tests only that the roof circle reaches the centre line; p and q are overwritten in both
  // branches below.
  if (!Cross({0.0, -kFar}, {0.0, kFar}, A, Rh, &p, &q)) return -3;
  if (!curved) {
    // With width 8, roof radius 5 and roof centre height 2, the upper crossing at x = 4 gives T =
    // (4, 5).
    if (!Cross({W / 2.0, -kFar}, {W / 2.0, kFar}, A, Rh, &p, &q)) return -4;
    t = Upper(p, q);
  } else {
    // Two tangent circles touch on the line through their centres, so that line is extended 100 to
    // either side of A and C and cut with each circle. In the example above both upper crossings
    // are (6, 8); a gap above 0.005 between them means the arcs do not meet.
    const double a = std::atan2(c.y - A.y, c.x - A.x);
    const GeoPoint2d c2{c.x - kFar * std::cos(a), c.y - kFar * std::sin(a)};
    const GeoPoint2d a2{A.x + kFar * std::cos(a), A.y + kFar * std::sin(a)};
    if (!Cross(c2, a2, c, Rw, &p, &q)) return -7;
    const GeoPoint2d u = Upper(p, q);
    if (!Cross(c2, a2, A, Rh, &p, &q)) return -6;
    const GeoPoint2d v = Upper(p, q);
    if (dGeoDistance(&u, &v) > kCloseTol) code = -5;
    // T is taken from the circle with the larger radius; when the code is 0 the two candidates lie
    // within 0.005 of each other.
    t = roofLarger ? v : u;
  }
  // Reached only when no circle missed its line, so an early return leaves the caller's variables
  // untouched. Null outputs are skipped.
  if (F) *F = f;
  if (T) *T = t;
  if (C) *C = c;
  if (leftCentre) *leftCentre = lc;
  if (rightCentre) *rightCentre = rc;
  if (xL) *xL = xl;
  if (xR) *xR = xr;
  return code;
}

int iSfTunnelStdBuildSurface(const SfTunnelStd* std, SfTunnelSurface* surface) {
  if (!surface) return 0;
  // Cleared before the outline is computed, so a failing standard leaves no old points behind.
  vSfTunnelSurfClear(surface);
  GeoPoint2d F, T, C, lc, rc;
  double xL = 0.0, xR = 0.0;
  // A null std also ends here, through the outline's -2, before std is read below.
  if (iSfTunnelStdOutline(std, &F, &T, &C, &lc, &rc, &xL, &xR) != 0) return 0;
  const bool curved = HasCurvedWall(std);
  const bool vLeft = curved && std->verticalLeft != 0;
  const bool vRight = curved && std->verticalRight != 0;
  const double wallR = curved ? std->wallRadius : 0.0;
  const double hW = std->centreHeightWR;
  // Points are added from left foot to right foot, and each carries the radius of the piece that
  // leads to it from the point before; 0 is a straight piece.
  auto add = [&](int major, int middle, double x, double y, double radius) {
    const SfCode code = iSfCodeMake2(major, middle);
    SfTunnelPoint* pt = pSfTunnelPtAdd(surface, code);
    vSfTunnelPtSetAll(pt, code, static_cast<float>(x), static_cast<float>(y), radius, 0);
  };
  // A vertical lower wall stands at the arc's outermost x and rises to the wall centre's height,
  // where the arc is itself vertical, so the two join without a kink.
  if (vLeft) {
    add(1, 1, xL, F.y, 0.0);
    add(1, 2, xL, hW, 0.0);
  } else {
    add(1, 1, -F.x, F.y, 0.0);
  }
  add(2, 1, -T.x, T.y, wallR);
  add(3, 1, T.x, T.y, std->hangRadius);
  if (vRight) {
    // In the example above the right side runs (6, 8), (8, 4), (8, 0) with a vertical wall, and
    // (6, 8), (6, 0) without.
    add(3, 2, xR, hW, wallR);
    add(4, 1, xR, F.y, 0.0);
  } else {
    add(4, 1, F.x, F.y, wallR);
  }
  return 0;
}

int iSfTunnelStdFillParamInfo(const SfTunnelStd* std, SfTunnelParamRange* range) {
  if (!std || !range) return -2;
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(range);
  // An existing record is reused, so fields not set here, such as the rotation mode and part
  // codes, survive.
  if (info) {
    info->flatRoof = 0;
    info->transCurves = 0;
    info->angleBeta = info->deltaBeta = info->transRadius = info->wallHeight = 0.0;
    info->angleAlpha = info->deltaAlpha = 0.0;
  } else {
    info = SfTunnelParamInfoCreate();
    if (!info) return -2;
    // The range owns the new record from here on, so the early return below leaks nothing.
    vSfTunnelParamRangeSetInfo(range, info);
  }
  const bool curved = HasCurvedWall(std);
  info->curvedWalls = curved ? 1 : 0;
  info->arcCentreHeight = std->centreHeightWR;
  info->wallRadius = std->wallRadius;
  GeoPoint2d F, T, C, lc, rc;
  double xL = 0.0, xR = 0.0;
  const int code = iSfTunnelStdOutline(std, &F, &T, &C, &lc, &rc, &xL, &xR);
  // Even -1 and -5 stop here: the record then has its wall flag, centre height and radius, but the
  // angles and wall height of a reused record stay 0.
  if (code != 0) return code;
  if (curved) {
    // A description that is no known class code gives type 1, which has no profile classes, so
    // width and angles become 0.
    const int type = iSfTunnelClassType(std->descr);
    iSfTunnelParamClassValues(type, std->totalWidth, &info->refTunnelWidth, &info->angleAlpha, &info->deltaAlpha);
  } else {
    // The wall stands on y = 0, so the height of T is the wall height.
    info->wallHeight = T.y;
  }
  return 0;
}
