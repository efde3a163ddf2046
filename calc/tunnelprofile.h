// Tunnel profile geometry: one range of the tunnel parameter table (TUNNELPARAMDATA) turned into the
// section line of its tunnel layer.
//
// A profile is built as a host line in the section plane (x offset, y height) with 8 bytes of element
// data (the point's code and a flag word) and true two-point arcs: walls, roof arcs and transition
// arcs stay arcs; only a later polygon clip reads them as chords. Profile points are coded 1.01, 2.01,
// 3.01, ... from the left base over the roof to the right base, every element's flag word is 2, and a
// section line written here gets BUILDMETHOD 2. All arcs of a profile turn clockwise (the interior lies
// to the right of travel), so their radii are positive.
//
// Road points: a part code is found by laying out the surfaces of the SURFGEN group of layer (1, 0) on
// the code's side, from the innermost outward, each with its width and slope at the section, starting
// at (0, base height); code 0 is (0, base height) itself. A code whose surface is missing gives no road
// point, and a range whose road points are missing gives no profile.
//
// Symmetric profiles (types 1, 4, 5, 6, 9) are drawn about their own axis and then placed between the
// two road points at the height of the neutral point and turned about it by the rotation slope.
// Asymmetric profiles (types 7, 8) are drawn in place from base points that the rotation rules of the
// layer-30 record may move. A step that meets no solution (a root of a negative number, lines that do
// not cross, a construction angle whose cosine vanishes, a roof circle that cannot hold the other
// wall's circle) gives no profile rather than an infinite or undefined point or an outline that
// crosses itself. Every temporary host line is freed on every way out.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"

struct SfDb;
struct SfSection;
struct SfTunnelParamRange;
struct GrLine;

// The road point of a part code (see above); 0 when the group, a surface or its width and slope are
// missing.
int boSfXsBuildTunnelCodePoint(const SfDb* db, const SfSection* section, int code, float baseHeight,
                               GeoPoint2d* point);
// The slope of the surface of the code laid out the same way, as the rise from left to right (the
// surface's own outward slope with its sign reversed on the left); defaultSlope for code 0 or when
// there is no such surface.
double dSfXsBuildTunnelCodeSlope(const SfDb* db, const SfSection* section, int code, float baseHeight,
                                 double defaultSlope);

// The profile of ownRange (its record gives the shape, its ROADCONPCODES the road points) placed by the
// record of refRange (neutral point and rotation rules). Types 7 and 8 build the asymmetric profile,
// 1, 4, 5, 6 and 9 the symmetric one, other types nothing. rotation, when given, receives the
// profile's rotation slope. The caller deletes the line; null when no profile can be built.
GrLine* SfXsBuildTunnelProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                               const SfTunnelParamRange* ownRange, float baseHeight, double* rotation);
GrLine* SfXsBuildTunnelSymProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                                  const SfTunnelParamRange* ownRange, float baseHeight, double* rotation);
GrLine* SfXsBuildTunnelAsymProfile(const SfDb* db, const SfSection* section, const SfTunnelParamRange* refRange,
                                   const SfTunnelParamRange* ownRange, float baseHeight, double* rotation);

// Places a base point of the asymmetric profile. placed = the base point moved vertically onto the
// base line through neutral at baseAngle and then along it so that its distance from neutral equals
// its horizontal distance from neutral; foot = placed. When a and b differ in offset the result is the
// wall angle, the bearing from a to b: foot and placed move vertically onto the line a-b, and placed
// then moves square to the base line back onto it. Otherwise the result is 0.
double dSfXsBuildRotatedBase(const GeoPoint2d* neutral, double baseAngle, const GeoPoint2d* base,
                             const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* placed, GeoPoint2d* foot);
// The roof arc of the asymmetric profile: the circle through arcEnd (a point of the leading wall
// circle) that touches the leading wall circle there and the other wall circle, both from inside.
// Gives its centre, its end on the other wall circle and its radius; -99999.0 (roofCentre and roofEnd
// unset) when the construction has no solution: its angle's cosine vanishes, or the only circle through
// arcEnd that touches both wall circles lies inside the other wall circle instead of holding it (its
// radius more than 0.001 below otherRadius), as when the leading wall arc sweeps past the vertical.
// Where the other wall circle itself touches the leading one at arcEnd (radii within 0.001; with equal
// radii the circles share their centre) the roof is that circle, ending at the angle baseAngle minus
// the bearing from arcEnd to leadCentre.
double dSfXsBuildRoofArc(const GeoPoint2d* leadCentre, double leadRadius, const GeoPoint2d* arcEnd,
                         const GeoPoint2d* otherCentre, double otherRadius, double baseAngle,
                         GeoPoint2d* roofCentre, GeoPoint2d* roofEnd);

// Builds the profile and, with write, puts it into the section as the line of layerId (an existing
// line of that id is replaced; BUILDMETHOD 2). The profile's rotation slope; 0.0 without a profile.
double fSfXsBuildTunnelLine(const SfDb* db, SfSection* section, SfLayerId layerId, const SfTunnelParamRange* refRange,
                            const SfTunnelParamRange* ownRange, float baseHeight, bool write);
// Type 2: the layer-30 profile moved outward by the range's ATTRIBUTE, written as the layer's line.
void vSfXsBuildTunnelParallel(const SfDb* db, SfSection* section, SfLayerId layerId,
                              const SfTunnelParamRange* layer30Range, const SfTunnelParamRange* ownRange,
                              float baseHeight);
// Type 3: the frame P1, P2, P3, P4 on the two road points, ATTRIBUTE high (square to the line P1-P4).
void vSfXsBuildTunnelFrame(const SfDb* db, SfSection* section, SfLayerId layerId, const SfTunnelParamRange* range,
                           float baseHeight);
// Type 10: the lining, the layer-30 profile moved outward by the range's ATTRIBUTE with the ends of its
// straight walls carried down along the road slope at the range's road points.
void vSfXsBuildTunnelLining(const SfDb* db, SfSection* section, SfLayerId layerId,
                            const SfTunnelParamRange* layer30Range, const SfTunnelParamRange* ownRange,
                            float baseHeight);
// Types 4, 5, 6, 9: fills the range's record (made when missing, else reset to its shape defaults)
// from the standard profile class for the width between the road points. 0 without both road points.
int boSfXsBuildTunnelClassInfo(const SfDb* db, const SfSection* section, SfTunnelParamRange* range,
                               float baseHeight);

// The lining's wall ends: on an open line whose first (last) stretch is an arc, the line through the
// arc's centre at angle crosses the arc's circle; the first point moves to the crossing with the
// smaller x (the last point to the one with the larger x), and a new straight end follows down to the
// old end's height, square to angle, coded one middle step below (above) the end's code.
void vSfXsBuildLiningStart(GrLine* hostLine, double angle);
void vSfXsBuildLiningEnd(GrLine* hostLine, double angle);

// Turns into a tangent arc every stretch whose end point carries a code of codeList (a code range
// list) and that has a stretch before and after it: the normals at its two ends (square to the
// neighbouring stretches) meet in the arc's centre, and the stretch becomes an arc when that centre
// lies equally far (within 0.005) from both ends.
void vSfXsBuildTangentArcs(GrLine* hostLine, const char* codeList);
