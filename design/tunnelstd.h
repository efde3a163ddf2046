// Tunnel standards: the dimensions of a tunnel class read from the factory settings ("TunnelStandards"),
// the tunnel type number of a class code, the outline geometry of a standard, the profile points of a
// tunnel surface made from it and the tunnel parameter record filled from it.
//
// The profile is symmetric about the centre line x = 0, heights measured from the road level y = 0,
// offsets to the right positive. The roof arc has radius HANGRADIUS about A = (0, CENTREHEIGHTHR). With
// a curved wall (WALLRADIUS above -99998) the wall arcs have radius WALLRADIUS about the wall centres
// (-d, CENTREHEIGHTWR) and (d, CENTREHEIGHTWR), d = CENTREDISTHR / 2; the right wall arc is centred on
// the right candidate when the roof radius is the larger one, else on the left one (and mirrored).
// Without a curved wall the walls are vertical at half the total width.
#pragma once

#include "foundation/geo.h"

struct SfTunnelStd;
struct SfTunnelSurface;
struct SfTunnelParamRange;

// Reads the "TunnelStandards" entry of code n into std: DESCR from its text, the dimensions from the
// name:value items of its tag (TotalWidth, LaneWidth, CentreDistHR, CentreHeightWR, WallRadius,
// CentreHeightHR, HangRadius; other names and items without a value are skipped). 0 when there is no
// such entry (std unchanged), else 1.
int iSfTunnelStdReadSettings(int n, SfTunnelStd* std);
// The dimension items of a tag text into std. The text is read up to 399 characters; an item that
// this cut splits is dropped whole rather than read shortened.
void vSfTunnelStdReadTag(const char* tag, SfTunnelStd* std);
// Tunnel type of a class code: 4, 5, 6 or 9 by the class tables (ignoring case), 1 otherwise and for null.
int iSfTunnelClassType(const char* text);
// Outline: wall foot F, springing point T (where the wall arc meets the roof arc, or the roof arc meets
// the vertical wall), wall centre C, the left and right wall-centre candidates and the x of the left
// and right wall arcs' outermost points (the last five zero without a curved wall). 0 on success; -1
// (wall foot more than 0.005 from half the total width) and -5 (the arcs are not tangent) write all
// results; -2 (wall circle misses the road level), -3 (roof circle misses the centre line), -4 (roof
// circle misses the wall line), -6 and -7 (a circle misses the line of the centres) write none.
int iSfTunnelStdOutline(const SfTunnelStd* std, GeoPoint2d* F, GeoPoint2d* T, GeoPoint2d* C, GeoPoint2d* leftCentre,
                        GeoPoint2d* rightCentre, double* xL, double* xR);
// Replaces the surface's points by the standard's profile (1.01 left foot ... 4.01 right foot); leaves
// the surface empty when the outline gives any non-zero code. Always 0.
int iSfTunnelStdBuildSurface(const SfTunnelStd* std, SfTunnelSurface* surface);
// Fills the range's tunnel parameter record (made when missing) from the standard: CURVEDWALLS,
// ARCCENTREHEIGHT, WALLRADIUS, then the reference width and roof angles of the class (curved wall) or
// WALLHEIGHT (vertical wall). 0, or the outline's non-zero code.
int iSfTunnelStdFillParamInfo(const SfTunnelStd* std, SfTunnelParamRange* range);
