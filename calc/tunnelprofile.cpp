// Tunnel profile geometry from the tunnel parameter table.
#include "calc/tunnelprofile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc/owners.h"
#include "calc/sectlinefromhost.h"
#include "design/design.h"
#include "design/surfgen.h"
#include "design/surfwidth.h"
#include "design/tunnelparam.h"
#include "foundation/intersect.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

// Constructs tunnel cross-section outlines from parameter ranges and stores them as section lines.
// Road points are located by laying out the road surface from the centre; a wall and roof
// construction turns them into a list of points with arc radii, which becomes a host line and
// finally replaces the section line of the requested layer. The reference range supplies rotation
// and neutral point, the own range the shape. Parallel outlines and linings start from the
// layer-30 profile and are offset before they are written. Class values must be filled into a
// range before a profile is built from them, because the builders read them from its info.
constexpr double kTol = 1e-5;            // equal offsets, a vanishing cosine of the base angle
constexpr double kRoofCosMin = 1e-9;     // smallest cosine the roof arc construction divides by
constexpr double kRoofSameCircle = 0.001; // |R| within which the roof is the other wall's circle itself
constexpr double kRoofVertical = 0.0001; // tan(angle / 4) below which the roof line counts as vertical
constexpr double kTangentTol = 0.005;    // equal distances of a tangent arc's centre from its ends
// Crossings farther than this from the given points are missed, which happens when the two
// directions are almost parallel.
constexpr double kFar = 1e6;             // half length of a line drawn as infinite
// Height of the straight walls that boSfXsBuildTunnelClassInfo gives to type 4; the other types
// get the radius below.
constexpr double kClassWallHeight = 2.657;
constexpr double kClassWallRadius = 4.79;

// One profile point: its position and the signed radius of the stretch that ends at it (0 straight).
struct ProfilePt {
  // Outlines run from the left base over the roof to the right base, that is clockwise, so wall
  // and roof radii are positive. The radius of the first point is ignored because no stretch ends
  // there.
  GeoPoint2d p;
  double arc;
};

// Writes 8 bytes, the code first and the flags after it, so the line must have been created with
// at least that much data per element. An element without data is left alone.
void SetElmData(GrLine* line, GrElm* e, int32_t code, int32_t flags) {
  if (void* data = LiElmGetData(line, e)) {
    const int32_t words[2] = {code, flags};
    std::memcpy(data, words, sizeof words);
  }
}

// A host line of the points, coded 1.01, 2.01, ... with flag word 2.
GrLine* MakeProfileLine(const std::vector<ProfilePt>& pts) {
  // The caller owns the returned line.
  GrLine* line = LiLineCreate(0, 8, 0);
  if (!line) return nullptr;
  // The major number counts the points and the middle number stays 1, so a point's code depends on
  // how many points come before it.
  int major = 1, middle = 1;
  for (size_t i = 0; i < pts.size(); ++i) {
    GeoPoint3d p{pts[i].p.x, pts[i].p.y, 0.0};
    GrElm* e = i > 0 && pts[i].arc != 0.0 ? LiLineAddArc2PTo(line, nullptr, p, pts[i].arc, 0)
                                          : LiLineAddP(line, nullptr, p);
    SetElmData(line, e, iSfCodeMake(major, middle, 0), 2);
    ++major;
  }
  return line;
}

// The surfaces of the road surface group laid out on the code's side up to the surface of the code.
bool LayOut(const SfDb* db, const SfSection* section, int code, float baseHeight, GeoPoint2d* point,
            double* slope) {
  // Finds a road point by rebuilding the road surface on one side in a temporary line, from the
  // centre outward. The section's own line is not used, so the result depends on the design
  // surfaces and the base height.
  const SfSurfGroup* group = pSfSurfGenFindGroup(pSfDesignGetSurfGen(pSfDbGetDesign(db)), lSfLayerIdMake(1, 0));
  if (!group || !section || code == 0) return false;
  const int side = iSfCodeGetSide(code);
  SfCalcSectLinePtr line(SfSectLineCreate());
  if (!line) return false;
  line->id = lSfLayerIdMake(1, 0);
  // The start point has code 0 at offset 0 and the base height; the surfaces are hung onto it one
  // after the other.
  pSfSectLineInsertPtValues(line.get(), nullptr, 0.0f, baseHeight, 0);
  // Carried from one surface to the next through the width and slope call; undefined before the
  // first.
  double last = kSfUndefinedD;
  for (const SfSurface* s = pSfSurfGroupInnerSurface(group, side); s; s = pSfSurfaceOuter(s, side)) {
    const SfSectionPoint* outer = side == 1 ? pSfSectLineGetFirstPt(line.get()) : pSfSectLineGetLastPt(line.get());
    double w = 0.0, sl = 0.0;
    // A surface without width and slope ends the search, since the points farther out are placed
    // from its outer edge.
    if (!boSfSurfaceGetSectWidthSlope(db, group, s, section, outer, &w, &sl, &last)) return false;
    SfSectionPoint* p = pSfSectLineExtendSide(line.get(), side, w, sl, iSfSurfaceGetNumber(s));
    if (!p) return false;
    if (iSfSurfaceGetNumber(s) == code) {
      if (point) vSfSectPtGetXY(point, p);
      // The slope counts outward from the centre. Reversing it on the left gives the rise toward
      // growing offsets on both sides: an outward fall of -0.03 on the left becomes 0.03.
      if (slope) *slope = side == 1 ? -sl : sl;
      return true;
    }
  }
  // The side has no surface with this code.
  return false;
}

bool CodePoint(const SfDb* db, const SfSection* section, int code, float baseHeight, GeoPoint2d* p) {
  return boSfXsBuildTunnelCodePoint(db, section, code, baseHeight, p) != 0;
}

// Works on a copy, so the caller's point stays. A negative distance goes against the angle.
GeoPoint2d Moved(GeoPoint2d p, double distance, double angle) {
  vGeoPoint2dMovePolar(&p, distance, angle);
  return p;
}

// Crossing of two lines taken as infinite, each through a point at a direction.
bool CrossLines(const GeoPoint2d& p, double dirP, const GeoPoint2d& q, double dirQ, GeoPoint2d* out) {
  const GeoPoint2d p0 = Moved(p, -kFar, dirP), p1 = Moved(p, kFar, dirP);
  const GeoPoint2d q0 = Moved(q, -kFar, dirQ), q1 = Moved(q, kFar, dirQ);
  return iGeoSegmentsIntersect(&p0, &p1, &q0, &q1, out) != -1;
}

// Crossing of the infinite lines through p0-p1 and q0-q1.
bool CrossThrough(const GeoPoint2d& p0, const GeoPoint2d& p1, const GeoPoint2d& q0, const GeoPoint2d& q1,
                  GeoPoint2d* out) {
  return boGeoLinesIntersect(&p0, &p1, &q0, &q1, out);
}

// Turns the line about centre from the horizontal to the direction with rise slope.
void TurnBySlope(GrLine* line, const GeoPoint2d& centre, double slope) {
  // An undefined slope means no turn, just as a slope of 0 does.
  if (!(slope > kSfDefinedAbove) || slope == 0.0) return;
  // The turn is given by two points 10 to the right of the centre: a slope of 0.03 puts the target
  // 0.3 higher. It is a true rotation, so lengths and arc radii are kept, which a shear would not
  // do.
  const GeoPoint2d from{centre.x + 10.0, centre.y};
  const GeoPoint2d to{centre.x + 10.0, centre.y + 10.0 * slope};
  vLiLineRotate(line, centre, from, to);
}

// Shifts the points alone; the radii stay valid because a translation does not change them.
void MoveLine(GrLine* line, double dx, double dy) {
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d p = *pLiElmGetP2d(line, e);
    vLiElmSetP2d(line, e, GeoPoint2d{p.x + dx, p.y + dy});
  }
}

// Writes the host line as the section line of the layer (replacing one of that id), BUILDMETHOD 2.
void WriteLine(const SfDb* db, SfSection* section, SfLayerId layerId, const GrLine* host) {
  // The old line goes first, so if the new one turns out too short, the section ends up without a
  // line of this layer.
  if (SfSectionLine* old = pSfSectFindLine(section, layerId)) vSfSectRemoveLine(section, old);
  SfSectionLine* line = pSfSectAddLineNamed(section, layerId, pSfDbGetLayerNames(db));
  if (!line) return;
  vSfXsBuildSectLineFromLine(line, host);
  vSfSectLineSetBuildMethod(line, 2);
  if (iSfSectLineCountPts(line) < 2) vSfSectRemoveLine(section, line);
}

bool AttributeDefined(const SfTunnelParamRange* range) {
  return dSfTunnelParamRangeGetAttribute(range) > kSfDefinedAbove;
}

// The layer-30 profile moved outward by the range's ATTRIBUTE; null when either fails.
GrLine* ParallelProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* layer30Range,
                        const SfTunnelParamRange* ownRange, float baseHeight) {
  // Needs both the layer-30 range, which gives the shape, and a defined distance in the own range.
  if (!layer30Range || !AttributeDefined(ownRange)) return nullptr;
  // The layer-30 range serves as its own reference, so its rotation and neutral point apply. The
  // smart pointer frees the line if the offset fails; on success the release hands it to the
  // caller.
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(db, section, layer30Range, layer30Range, baseHeight, nullptr));
  if (!line || !boLiLineParallel(line.get(), -dSfTunnelParamRangeGetAttribute(ownRange))) return nullptr;
  return line.release();
}

// Straight-wall rule of the asymmetric profile and the lining: side 1 left, 2 right.
bool StraightWall(const SfTunnelParamInfo* info, int side) {
  // Curved walls rule out a straight wall on both sides. Otherwise selection 0 makes both straight
  // and 1 or 2 just that side.
  if (iSfTunnelParamInfoGetCurvedWalls(info) != 0) return false;
  const int sel = iSfTunnelParamInfoGetStraightWallSel(info);
  return sel == 0 || sel == side;
}

// The arc stretch at the start (or end) of an open line, with its circle.
bool EndArc(const GrLine* line, bool atStart, GrElm** arcElm, GeoPoint2d* centre, double* radius) {
  if (!line || boLiLineIsPolygon(line) || iLiElmGetCount(line) < 2) return false;
  // An element holds the arc of the stretch that starts at it, so the last stretch is found on the
  // element before the last one.
  GrElm* e = atStart ? LiElmGetFirst(line) : LiElmGetPrev(line, LiElmGetLast(line));
  double r = 0.0;
  int large = 0;
  if (!e || !boLiElmGet2pArc(line, e, &r, &large)) return false;
  double start = 0.0, sweep = 0.0;
  if (!boLiElmGetStartDelta(line, e, centre, radius, &start, &sweep)) return false;
  *arcElm = e;
  return *radius > 0.0;
}

// Replaces the foot of an arc wall by a straight piece. The end point slides along the wall's
// circle to the line through the centre at the given angle, and a new end point is set below it.
// An end that is not an arc is left as it is.
void LiningEnd(GrLine* line, double angle, bool atStart) {
  GrElm* arc = nullptr;
  GeoPoint2d c{};
  double radius = 0.0;
  if (!EndArc(line, atStart, &arc, &c, &radius)) return;
  const GeoPoint2d a = Moved(c, -kFar, angle), b = Moved(c, kFar, angle);
  GeoPoint2d x1{}, x2{};
  if (iGeoLineCircleIntersect(&a, &b, &c, radius, &x1, &x2) == -1) return;
  // The line through the centre meets the circle on opposite sides; the left wall takes the
  // crossing with the smaller x, the right wall the one with the larger.
  GeoPoint2d x;
  if (atStart)
    x = x1.x < x2.x ? x1 : x2;
  else
    x = x1.x > x2.x ? x1 : x2;
  GrElm* end = atStart ? LiElmGetFirst(line) : LiElmGetLast(line);
  // The old position must be read before the end is moved, because its height sets the length of
  // the straight piece.
  const GeoPoint2d old = *pLiElmGetP2d(line, end);
  SfCode code = 1;
  int flags = 0;
  vSfXsBuildElmGetCodeFlags(line, end, &code, &flags);
  // The new position is on the same circle, so the wall arc keeps its radius.
  vLiElmSetP2d(line, end, x);
  // With angle 0, a circle centre at height 1.5 and the old end at 0, the moved end is at 1.5 and
  // the new point 1.5 straight below it, at the old height. Another angle tilts this piece by the
  // same amount.
  const GeoPoint2d y = Moved(x, x.y - old.y, angle - kGeoHalfPi);
  int major = iSfCodeGetMajor(code), middle = iSfCodeGetMiddle(code);
  vSfCodeStepMiddle(&major, &middle, atStart ? 0 : 1);
  const SfCode stepped = iSfCodeMakeSide(major, middle, iSfCodeGetMinor(code), iSfCodeGetSide(code));
  // At the start the point is inserted before the first element; a null position appends it at the
  // end. Its code is the old end's code with the middle number stepped, which keeps the two apart.
  GrElm* added = LiLineAddP(line, atStart ? end : nullptr, GeoPoint3d{y.x, y.y, 0.0});
  SetElmData(line, added, stepped, flags);
}

}  // namespace

int boSfXsBuildTunnelCodePoint(const SfDb* db, const SfSection* section, int code, float baseHeight,
                               GeoPoint2d* point) {
  // Code 0 is the centre itself and needs no design data or section.
  if (code == 0) {
    if (point) *point = GeoPoint2d{0.0, baseHeight};
    return 1;
  }
  return LayOut(db, section, code, baseHeight, point, nullptr) ? 1 : 0;
}

double dSfXsBuildTunnelCodeSlope(const SfDb* db, const SfSection* section, int code, float baseHeight,
                                 double defaultSlope) {
  double slope = 0.0;
  // Code 0 belongs to no surface and so has no slope of its own; it gets the default, as does a
  // code that cannot be laid out.
  if (code == 0 || !LayOut(db, section, code, baseHeight, nullptr, &slope)) return defaultSlope;
  return slope;
}

GrLine* SfXsBuildTunnelProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                               const SfTunnelParamRange* ownRange, float baseHeight, double* rotation) {
  // Types 7 and 8 can differ between left and right and need the general construction; the others
  // listed are built as one half and mirrored. An unknown type gives null, which the callers treat
  // as nothing to draw. A returned line belongs to the caller.
  switch (iSfTunnelParamRangeGetType(ownRange)) {
    case 7:
    case 8:
      return SfXsBuildTunnelAsymProfile(db, section, refRange, ownRange, baseHeight, rotation);
    case 1:
    case 4:
    case 5:
    case 6:
    case 9:
      return SfXsBuildTunnelSymProfile(db, section, refRange, ownRange, baseHeight, rotation);
    default:
      return nullptr;
  }
}

// Works in a frame of its own, with the axis at x = 0 and the base at y = 0. One half is built
// there and mirrored; the result is then shifted into the section and turned about the neutral
// point.
GrLine* SfXsBuildTunnelSymProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                                  const SfTunnelParamRange* ownRange, float baseHeight, double* rotation) {
  const SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(ownRange);
  const SfTunnelParamInfo* ref = pSfTunnelParamRangeGetInfo(refRange);
  if (!info) return nullptr;
  const IntRange codes = lSfTunnelParamRangeGetRoadPCodes(ownRange);
  GeoPoint2d L{}, R{}, N{};
  if (!CodePoint(db, section, iIntRangeLo(codes), baseHeight, &L) ||
      !CodePoint(db, section, iIntRangeHi(codes), baseHeight, &R) ||
      !CodePoint(db, section, refRange ? iSfTunnelParamInfoGetNeutralPoint(ref) : 0, baseHeight, &N))
    return nullptr;

  double s = 0.0;
  if (iSfTunnelParamInfoGetRotationMode(ref) == 1) {
    const IntRange rot = lSfTunnelParamInfoGetRotPCodes(ref);
    GeoPoint2d A{}, B{};
    if (!CodePoint(db, section, iIntRangeLo(rot), baseHeight, &A) ||
        !CodePoint(db, section, iIntRangeHi(rot), baseHeight, &B))
      return nullptr;
    // Points at the same offset define no slope, so the profile stays upright.
    if (!boGeoEqual(A.x, B.x)) s = (B.y - A.y) / (B.x - A.x);
  }

  const double W = R.x - L.x;
  // The angles grow linearly with the width beyond the reference width: 1 wider, with a delta of
  // 0.02 and an angle of 1.2, gives 1.22.
  const double dW = W - dSfTunnelParamInfoGetRefTunnelWidth(info);
  const bool curved = iSfTunnelParamInfoGetCurvedWalls(info) != 0;
  const bool transitions = iSfTunnelParamInfoGetTransCurves(info) != 0;
  const bool flat = iSfTunnelParamInfoGetFlatRoof(info) != 0;
  const double wallRadius = dSfTunnelParamInfoGetWallRadius(info);
  const double wallHeight = dSfTunnelParamInfoGetWallHeight(info);

  // The left half in the profile's own frame, axis at x = 0 and the base at y = 0.
  std::vector<ProfilePt> half;
  const GeoPoint2d P1{-W / 2.0, 0.0};
  half.push_back({P1, 0.0});
  GeoPoint2d P2{}, lastCentre{};
  double a = 0.0;
  if (!curved) {
    // The wall ends vertically, and the angle stays 0 for the transition arc that may follow.
    P2 = GeoPoint2d{-W / 2.0, wallHeight};
    half.push_back({P2, 0.0});
  } else {
    a = dW * dSfTunnelParamInfoGetDeltaAlpha(info) + dSfTunnelParamInfoGetAngleAlpha(info);
    const double h = dSfTunnelParamInfoGetArcCentreHeight(info);
    const double arg = wallRadius * wallRadius - h * h;
    // The centre is set so far inward that the circle passes through the base point: radius 5 and
    // centre height 3 give 4 inward, and 4 and 3 make 5.
    const GeoPoint2d C{-W / 2.0 + (arg > 0.0 ? std::sqrt(arg) : 0.0), h};
    P2 = Moved(C, wallRadius, kGeoPi - a);
    lastCentre = C;
    half.push_back({P2, wallRadius != 0.0 ? wallRadius : 0.0});
  }

  bool top = false;
  if (!transitions && !curved) {
    // A half circle over the walls: its top is the profile's middle point.
    half.push_back({GeoPoint2d{0.0, W / 2.0 + wallHeight}, W / 2.0});
    top = true;
  } else {
    GeoPoint2d end = P2;
    if (transitions) {
      // For a flat roof the transition takes up what is missing to a right angle, so it ends level
      // and the roof can go on as a straight line.
      const double b = flat ? kGeoHalfPi - a
                            : dW * dSfTunnelParamInfoGetDeltaBeta(info) + dSfTunnelParamInfoGetAngleBeta(info);
      const double tr = dSfTunnelParamTransRadiusAt(ownRange, section ? section->chainage : 0.0);
      // The transition's centre is on the wall radius through the wall's end, so the two arcs meet
      // without a kink.
      const GeoPoint2d Q = Moved(P2, -tr, kGeoPi - a);
      end = Moved(Q, tr, kGeoPi - (a + b));
      lastCentre = Q;
      half.push_back({end, tr});
    }
    if (!flat) {
      // The roof circle's centre lies where the line from the last arc's centre through its end
      // meets its mirror image on the axis.
      double roof = 0.0;
      // Where the last radius is almost vertical, it and its mirror image are nearly parallel and
      // give no usable crossing; the roof is then drawn straight.
      const double turn = std::fabs(dGeoAngleDiff(dGeoBearing(&lastCentre, &end), kGeoHalfPi));
      if (std::tan(turn / 4.0) >= kRoofVertical) {
        const GeoPoint2d mc{-lastCentre.x, lastCentre.y}, me{-end.x, end.y};
        GeoPoint2d k{};
        if (iGeoSegmentsIntersect(&lastCentre, &end, &mc, &me, &k) != -1) roof = dGeoDistance(&end, &k);
      }
      // The radius must exceed the half width, or the root below has no positive argument. For an
      // end at (-4, 5) and a radius of 5, the centre is at height 2 and the top at 7.
      if (roof > std::fabs(end.x)) {
        half.push_back({GeoPoint2d{0.0, end.y - std::sqrt(roof * roof - end.x * end.x) + roof}, roof});
        top = true;
      }
    }
  }

  // The whole profile: the left half, then its mirror image walked back down to the right base.
  std::vector<ProfilePt> pts = half;
  const size_t n = half.size();
  // The top is on the axis and must not appear twice, so mirroring starts below it; without a top
  // the last point is mirrored too. Three points with a top give five in all.
  for (size_t k = top ? n - 1 : n; k-- > 0;) {
    // A radius belongs to the stretch ending at its point. Walking back, a mirrored point ends the
    // stretch that its outer neighbour ended on the left, so it takes that neighbour's radius.
    // Without a top the first one gets 0, the straight roof.
    const double arc = k + 1 < n ? half[k + 1].arc : 0.0;
    pts.push_back({GeoPoint2d{-half[k].p.x, half[k].p.y}, arc});
  }
  GrLine* line = MakeProfileLine(pts);
  if (!line) return nullptr;
  // Centres the profile between the two road points at the neutral point's height. This comes
  // before the turn, whose centre is given in section coordinates.
  MoveLine(line, L.x + W / 2.0, N.y);
  TurnBySlope(line, N, s);
  vSfLiLineSetElmFlags2(line);
  // The rotation handed back is a slope, rise over offset, and not an angle.
  if (rotation) *rotation = s;
  return line;
}

double dSfXsBuildRotatedBase(const GeoPoint2d* neutral, double baseAngle, const GeoPoint2d* base,
                             const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* placed, GeoPoint2d* foot) {
  // Places one wall base on the turned base line. The point is brought vertically onto the line
  // through the neutral point, set at its distance along that line, and then adjusted to the
  // surface line through a and b.
  GeoPoint2d q = *base;
  const GeoPoint2d n = *neutral;
  const GeoPoint2d n1 = Moved(n, 1.0, baseAngle);
  GeoPoint2d x{};
  if (CrossThrough(q, GeoPoint2d{q.x, q.y + 1.0}, n, n1, &x)) q = x;
  if (!(std::fabs(std::cos(baseAngle)) < kTol)) {
    const double dx = q.x - n.x;
    // The offset from the neutral point is used as a length along the base line, so turning does
    // not stretch the width as a vertical projection would.
    q = GeoPoint2d{n.x + dx * std::cos(baseAngle), n.y + dx * std::sin(baseAngle)};
  }
  GeoPoint2d f = q;
  double w = 0.0;
  if (!boGeoEqual(a->x, b->x)) {
    w = dGeoBearing(a, b);
    // The foot is on the surface line through a and b. The placed base is then found from it at
    // right angles to the base line, so the two differ where these lines do.
    if (CrossThrough(q, GeoPoint2d{q.x, q.y + 1.0}, *a, *b, &x)) f = q = x;
    if (CrossThrough(q, Moved(q, 1.0, baseAngle + kGeoHalfPi), n, n1, &x)) q = x;
  }
  if (placed) *placed = q;
  if (foot) *foot = f;
  // The returned direction of the line from a to b tilts the wall; with a and b at the same offset
  // it is 0 and the foot equals the placed base.
  return w;
}

double dSfXsBuildRoofArc(const GeoPoint2d* leadCentre, double leadRadius, const GeoPoint2d* arcEnd,
                         const GeoPoint2d* otherCentre, double otherRadius, double baseAngle,
                         GeoPoint2d* roofCentre, GeoPoint2d* roofEnd) {
  (void)leadRadius;  // the arc end lies on the leading circle; its centre gives the direction
  // Finds the roof circle that touches both wall circles from inside. With equal radii of 5,
  // centres 2 apart on a level line and the arc end 45 degrees up, R is 1.414 and the roof radius
  // 6.414.
  const double beta = dGeoBearing(arcEnd, leadCentre);
  // T lies on the roof circle's radius through the arc end, the other wall's radius in from it: the
  // roof centre is then as far from T as from the other wall's centre.
  const GeoPoint2d T = Moved(*arcEnd, otherRadius, beta);
  const double gamma = dGeoBearing(&T, otherCentre);
  const double c = std::cos(dGeoAngleSweepCcw(gamma, beta));
  // T's direction to the other centre is then square to the radius, and no finite circle fits. The
  // negated test also catches a cosine that is not a number.
  if (!(std::fabs(c) >= kRoofCosMin)) return kSfUndefinedD;
  const double R = dGeoDistance(&T, otherCentre) / 2.0 / c;
  // R is how far the roof centre lies inward of T. Within kRoofSameCircle of 0 the other wall's circle
  // itself touches the leading one at the arc end (with equal radii the two share their centre) and is
  // the roof. Below that (a wall arc that sweeps past the vertical) the circle found lies inside the
  // other wall's circle instead of holding it, and a roof drawn on it would cross the walls: no roof.
  if (R < -kRoofSameCircle) return kSfUndefinedD;
  const GeoPoint2d M = Moved(T, R, beta);
  double toOther = dGeoBearing(&M, otherCentre);
  if (toOther < -kGeoHalfPi) toOther += kGeoPi;
  // The roof centre and the other wall's centre now coincide, so the bearing between them means
  // nothing and the direction is derived from the leading one. On a level base, -45 degrees gives
  // 45, the mirrored end.
  if (std::fabs(R) <= kRoofSameCircle) toOther = baseAngle - beta;
  if (roofCentre) *roofCentre = M;
  // Both centres and this point are in one line, which makes the roof run into the other wall
  // without a kink.
  if (roofEnd) *roofEnd = Moved(*otherCentre, otherRadius, toOther);
  return R + otherRadius;
}

GrLine* SfXsBuildTunnelAsymProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                                   const SfTunnelParamRange* ownRange, float baseHeight, double* rotation) {
  const SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(ownRange);
  const SfTunnelParamInfo* ref = pSfTunnelParamRangeGetInfo(refRange);
  // Unlike the symmetric profile, this one cannot do without the reference range's info.
  if (!info || !ref) return nullptr;
  const IntRange codes = lSfTunnelParamRangeGetRoadPCodes(ownRange);
  GeoPoint2d L{}, R{}, N{};
  if (!CodePoint(db, section, iIntRangeLo(codes), baseHeight, &L) ||
      !CodePoint(db, section, iIntRangeHi(codes), baseHeight, &R) ||
      !CodePoint(db, section, iSfTunnelParamInfoGetNeutralPoint(ref), baseHeight, &N))
    return nullptr;

  // Per side (0 left, 1 right): alpha, delta alpha, wall radius, wall height.
  const bool sided = iSfTunnelParamRangeGetType(ownRange) == 8;
  // Type 8 has values for each side; otherwise both entries hold the common value, so the code
  // below needs no further distinction.
  const double alpha[2] = {sided ? dSfTunnelParamInfoGetAngleAlphaLeft(info) : dSfTunnelParamInfoGetAngleAlpha(info),
                           sided ? dSfTunnelParamInfoGetAngleAlphaRight(info) : dSfTunnelParamInfoGetAngleAlpha(info)};
  const double dAlpha[2] = {
      sided ? dSfTunnelParamInfoGetDeltaAlphaLeft(info) : dSfTunnelParamInfoGetDeltaAlpha(info),
      sided ? dSfTunnelParamInfoGetDeltaAlphaRight(info) : dSfTunnelParamInfoGetDeltaAlpha(info)};
  const double radius[2] = {
      sided ? dSfTunnelParamInfoGetWallRadiusLeft(info) : dSfTunnelParamInfoGetWallRadius(info),
      sided ? dSfTunnelParamInfoGetWallRadiusRight(info) : dSfTunnelParamInfoGetWallRadius(info)};
  const double height[2] = {
      sided ? dSfTunnelParamInfoGetWallHeightLeft(info) : dSfTunnelParamInfoGetWallHeight(info),
      sided ? dSfTunnelParamInfoGetWallHeightRight(info) : dSfTunnelParamInfoGetWallHeight(info)};
  // The leading side's angle fixes the roof. The other side's end follows from the roof circle,
  // and its own angle values have no effect.
  const bool leftLeads = !sided || iSfTunnelParamInfoGetPrimaryAngle(info) == 1;
  const bool straight[2] = {StraightWall(info, 1), StraightWall(info, 2)};

  // Base line and base points.
  GeoPoint2d Q[2] = {L, R}, F[2] = {L, R};
  double w[2] = {0.0, 0.0}, theta = 0.0, s = 0.0;
  const int mode = iSfTunnelParamInfoGetRotationMode(ref);
  if (mode == 1 || mode == 2) {
    const IntRange rot = lSfTunnelParamInfoGetRotPCodes(ref);
    GeoPoint2d A{}, B{};
    if (!CodePoint(db, section, iIntRangeLo(rot), baseHeight, &A) ||
        !CodePoint(db, section, iIntRangeHi(rot), baseHeight, &B))
      return nullptr;
    if (!boGeoEqual(A.x, B.x)) {
      theta = dGeoBearing(&A, &B);
      s = (B.y - A.y) / (B.x - A.x);
    }
    // Mode 2 reads a pair of wall codes for each side from the reference range, which is accepted
    // for type 8 alone.
    if (mode == 2 && iSfTunnelParamRangeGetType(refRange) != 8) return nullptr;
    for (int k = 0; k < 2; ++k) {
      // In mode 1 both walls tilt with the rotation line itself; mode 2 replaces a and b by the
      // side's own pair.
      GeoPoint2d a = A, b = B;
      if (mode == 2) {
        const IntRange pair = k == 0 ? lSfTunnelParamInfoGetLeftWallPCodes(ref) : lSfTunnelParamInfoGetRightWallPCodes(ref);
        const bool hasA = CodePoint(db, section, iIntRangeLo(pair), baseHeight, &a);
        const bool hasB = CodePoint(db, section, iIntRangeHi(pair), baseHeight, &b);
        if (!hasA && !hasB) return nullptr;
        // With one point of the pair missing, both become the same point, and
        // dSfXsBuildRotatedBase then returns no tilt for this wall.
        if (!hasA) a = b;
        if (!hasB) b = a;
      }
      const GeoPoint2d base = k == 0 ? L : R;
      w[k] = dSfXsBuildRotatedBase(&N, theta, &base, &a, &b, &Q[k], &F[k]);
    }
  }

  // Walls: the arc centre and, for a straight wall, its top.
  GeoPoint2d C[2], top[2];
  for (int k = 0; k < 2; ++k) {
    // A straight wall has its arc centre a full radius inward at wall height, so its top comes to
    // be straight above the base in the wall's tilted frame. A curved wall needs a radius larger
    // than its height, for example 5 and 3, which gives 4 inward.
    double t = radius[k];
    if (!straight[k]) {
      const double arg = radius[k] * radius[k] - height[k] * height[k];
      if (!(arg > 0.0)) return nullptr;
      t = std::sqrt(arg);
    }
    const double inward = k == 0 ? 1.0 : -1.0;
    C[k] = Moved(Moved(Q[k], inward * t, w[k]), height[k], w[k] + kGeoHalfPi);
    top[k] = Moved(C[k], -inward * radius[k], w[k]);
  }

  // Roof.
  const double dW = dGeoDistance(&F[0], &F[1]) - dSfTunnelParamInfoGetRefTunnelWidth(info);
  const int lead = leftLeads ? 0 : 1, other = 1 - lead;
  // Angles run counterclockwise from the positive x direction, so the left wall's is taken back
  // from a half turn. The wall's tilt is added on both sides.
  const double angle = leftLeads ? kGeoPi - (dW * dAlpha[0] + alpha[0]) + w[0] : dW * dAlpha[1] + alpha[1] + w[1];
  const GeoPoint2d E = Moved(C[lead], radius[lead], angle);
  GeoPoint2d M{}, E2{};
  const double roof = dSfXsBuildRoofArc(&C[lead], radius[lead], &E, &C[other], radius[other], theta, &M, &E2);
  if (!(roof > kSfDefinedAbove)) return nullptr;
  // Back from leading and other to left and right, the order in which the outline is written.
  const GeoPoint2d leftEnd = leftLeads ? E : E2, rightEnd = leftLeads ? E2 : E;
  // Both roof ends are equally far from the roof centre, so the direction square to their chord
  // leads to the middle of the roof.
  const GeoPoint2d middle = Moved(M, roof, dGeoBearing(&leftEnd, &rightEnd) + kGeoHalfPi);

  std::vector<ProfilePt> pts;
  pts.push_back({Q[0], 0.0});
  // A straight wall adds a point and so shifts the codes after it: the roof's middle is 3.01 with
  // a curved left wall and 4.01 with a straight one.
  if (straight[0]) pts.push_back({top[0], 0.0});
  pts.push_back({leftEnd, radius[0]});
  pts.push_back({middle, roof});
  pts.push_back({rightEnd, roof});
  if (straight[1]) pts.push_back({top[1], radius[1]});
  pts.push_back({Q[1], straight[1] ? 0.0 : radius[1]});
  // The points are already in section coordinates with the rotation applied, so no move or turn
  // follows as in the symmetric profile.
  GrLine* line = MakeProfileLine(pts);
  if (!line) return nullptr;
  vSfLiLineSetElmFlags2(line);
  if (rotation) *rotation = s;
  return line;
}

// The rotation is returned whether or not the line is written, so write = false serves to ask for
// it alone. A profile that cannot be built gives 0.0 and leaves the section's line untouched.
double fSfXsBuildTunnelLine(const SfDb* db, SfSection* section, SfLayerId layerId, const SfTunnelParamRange* refRange,
                            const SfTunnelParamRange* ownRange, float baseHeight, bool write) {
  double rotation = 0.0;
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(db, section, refRange, ownRange, baseHeight, &rotation));
  if (!line) return 0.0;
  if (write) WriteLine(db, section, layerId, line.get());
  return rotation;
}

void vSfXsBuildTunnelParallel(const SfDb* db, SfSection* section, SfLayerId layerId,
                              const SfTunnelParamRange* layer30Range, const SfTunnelParamRange* ownRange,
                              float baseHeight) {
  // If the offset outline cannot be made, an existing line of the layer stays as it was.
  SfCalcHostLinePtr line(ParallelProfile(db, section, layer30Range, ownRange, baseHeight));
  if (line) WriteLine(db, section, layerId, line.get());
}

void vSfXsBuildTunnelFrame(const SfDb* db, SfSection* section, SfLayerId layerId, const SfTunnelParamRange* range,
                           float baseHeight) {
  if (!AttributeDefined(range)) return;
  const IntRange codes = lSfTunnelParamRangeGetRoadPCodes(range);
  GeoPoint2d P1{}, P4{};
  if (!CodePoint(db, section, iIntRangeLo(codes), baseHeight, &P1) ||
      !CodePoint(db, section, iIntRangeHi(codes), baseHeight, &P4))
    return;
  // The frame stands square to the line between its two bases. With bases at (-5, 0) and (5, 0)
  // and an ATTRIBUTE of 6, the corners are (-5, 6) and (5, 6).
  const double up = dGeoBearing(&P1, &P4) + kGeoHalfPi;
  const double h = dSfTunnelParamRangeGetAttribute(range);
  SfCalcHostLinePtr line(MakeProfileLine({{P1, 0.0}, {Moved(P1, h, up), 0.0}, {Moved(P4, h, up), 0.0}, {P4, 0.0}}));
  if (line) WriteLine(db, section, layerId, line.get());
}

void vSfXsBuildTunnelLining(const SfDb* db, SfSection* section, SfLayerId layerId,
                            const SfTunnelParamRange* layer30Range, const SfTunnelParamRange* ownRange,
                            float baseHeight) {
  const SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(ownRange);
  if (!info) return;
  SfCalcHostLinePtr line(ParallelProfile(db, section, layer30Range, ownRange, baseHeight));
  if (!line) return;
  const IntRange codes = lSfTunnelParamRangeGetRoadPCodes(ownRange);
  // Used where a wall's code has no slope of its own; an undefined tunnel rotation counts as 0.
  const double fallback = section ? dSfUndefToZero(section->tunnelRotation) : 0.0;
  // The road slope value itself is the angle of the carried-down wall.
  if (StraightWall(info, 1))
    vSfXsBuildLiningStart(line.get(), dSfXsBuildTunnelCodeSlope(db, section, iIntRangeLo(codes), baseHeight, fallback));
  if (StraightWall(info, 2))
    vSfXsBuildLiningEnd(line.get(), dSfXsBuildTunnelCodeSlope(db, section, iIntRangeHi(codes), baseHeight, fallback));
  vSfLiLineSetElmFlags2(line.get());
  WriteLine(db, section, layerId, line.get());
}

int boSfXsBuildTunnelClassInfo(const SfDb* db, const SfSection* section, SfTunnelParamRange* range,
                               float baseHeight) {
  if (!range) return 0;
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(range);
  // An existing info is reset first, so values from an earlier use do not mix with the class
  // values. The range keeps the info even when the road points below cannot be found and 0 is
  // returned.
  if (!info) {
    info = SfTunnelParamInfoCreate();
    if (!info) return 0;
    vSfTunnelParamRangeSetInfo(range, info);
  } else {
    vSfTunnelParamInfoSetDefaults(info, 0);
  }
  const IntRange codes = lSfTunnelParamRangeGetRoadPCodes(range);
  GeoPoint2d L{}, R{};
  if (!CodePoint(db, section, iIntRangeLo(codes), baseHeight, &L) ||
      !CodePoint(db, section, iIntRangeHi(codes), baseHeight, &R))
    return 0;
  const double W = R.x - L.x;
  const int type = iSfTunnelParamRangeGetType(range);
  if (type == 4) {
    vSfTunnelParamInfoSetCurvedWalls(info, 0);
    vSfTunnelParamInfoSetWallRadius(info, 0.0);
    // The reference width equals the actual one, so the width difference in the profile is 0.
    vSfTunnelParamInfoSetRefTunnelWidth(info, W);
    vSfTunnelParamInfoSetWallHeight(info, kClassWallHeight);
  } else {
    vSfTunnelParamInfoSetArcCentreHeight(info, type == 5 ? 1.77 : 1.57);
    vSfTunnelParamInfoSetCurvedWalls(info, 1);
    vSfTunnelParamInfoSetWallRadius(info, kClassWallRadius);
    vSfTunnelParamInfoSetRefTunnelWidth(info, W);
    // Starting values that hold unless iSfTunnelParamClassValues changes them: no width difference
    // and no angle.
    double refWidth = W, alpha = 0.0, dAlpha = 0.0;
    iSfTunnelParamClassValues(type, W, &refWidth, &alpha, &dAlpha);
    vSfTunnelParamInfoSetRefTunnelWidth(info, refWidth);
    vSfTunnelParamInfoSetAngleAlpha(info, alpha);
    vSfTunnelParamInfoSetDeltaAlpha(info, dAlpha);
  }
  return 1;
}

void vSfXsBuildLiningStart(GrLine* hostLine, double angle) { LiningEnd(hostLine, angle, true); }

void vSfXsBuildLiningEnd(GrLine* hostLine, double angle) { LiningEnd(hostLine, angle, false); }

// Rounds stretches so that they join their neighbours without a kink. A stretch is chosen by the
// code of its end point and needs a stretch on both sides. Arcs are set during the walk, so one
// set here also gives the direction for the next.
void vSfXsBuildTangentArcs(GrLine* hostLine, const char* codeList) {
  if (!hostLine) return;
  for (GrElm* p = LiElmGetFirst(hostLine); p; p = LiElmGetNext(p)) {
    GrElm* pp = LiElmGetPrev(hostLine, p);
    GrElm* e = LiElmGetNext(p);
    if (!pp || !e) continue;
    SfCode code = 0;
    int flags = 0;
    vSfXsBuildElmGetCodeFlags(hostLine, e, &code, &flags);
    if (!boSfCodeInRangeList(codeList, code)) continue;
    double ppStart = 0.0, ppEnd = 0.0, eStart = 0.0, eEnd = 0.0;
    if (!boLiElmEndDirs(hostLine, pp, &ppStart, &ppEnd) || !boLiElmEndDirs(hostLine, e, &eStart, &eEnd)) continue;
    const GeoPoint2d a = *pLiElmGetP2d(hostLine, p), b = *pLiElmGetP2d(hostLine, e);
    GeoPoint2d centre{};
    // The centre must be square to the incoming direction at the start and to the outgoing one at
    // the end. Arriving upward at (0, 0) and leaving to the right at (2, 2) gives (2, 0).
    if (!CrossLines(a, ppEnd - kGeoHalfPi, b, eStart - kGeoHalfPi, &centre)) continue;
    const double da = dGeoDistance(&centre, &a), db = dGeoDistance(&centre, &b);
    // An arc tangent at both ends exists just where the centre is equally far from them; otherwise
    // the stretch is left unchanged.
    if (!(std::fabs(da - db) < kTangentTol)) continue;
    double oldRadius = 0.0;
    int large = 0;
    // A stretch that is already an arc keeps its choice of the large or small part; a straight one
    // starts with the small.
    if (!boLiElmGet2pArc(hostLine, p, &oldRadius, &large)) large = 0;
    // The centre to the right of travel makes a clockwise arc, a positive radius.
    const double cross = (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x);
    const double r = (da + db) / 2.0;
    boLiElmSet2pArc(hostLine, p, cross > 0.0 ? -r : r, large);
  }
}
