// Points and stations along host lines: the point and direction at a station, and the station and foot
// of a given point.
//
// The station of a position is the sum of dLiElmLength over the elements before it plus the distance
// along the element that holds it; it runs on from one part of a line into the next (the link between
// two parts adds what the host gives its invisible element). Everything works on the line's own
// elements, arcs and clothoids as they are, through the host's per-element measures. In a polygon each
// part is a ring with its closing stretch from the part's last vertex back to its first.
//
// Stations of elements come from the station table the host keeps per line (dLiElmStation,
// LiLinePartElmAtStation): a point look-up starts its walk at the first element that may hold the
// station, and the station before an element costs no walk from the line's start, however long the line.
//
// Directions are angles in radians as boLiElmEndDirs gives them. At a vertex between two stretches the
// direction is the mean of the incoming and outgoing direction and the half turn is half the signed
// change between them (outgoing minus incoming, folded into [-pi, pi]); inside a stretch the half turn
// is 0.
//
// Built-in tolerances: a station within 0.0005 of a vertex gives the vertex; a station up to 0.005 past
// the end of a part gives the part's end; an element shorter than 0.001 counts as a point, a foot within
// 0.001 of an element's end counts as on it, and a line end within 0.001 of the point is accepted.
//
// Out-parameters marked optional may be null; the others must be given unless said otherwise.
#pragma once

#include "vx2gr.h"

// Point, direction and half turn at the vertex of e, the part being the one that starts at partFirst
// and prev the element before e (null: none). In a polygon, a null e, the next part's first element and
// a closing vertex no longer than 0.001 all stand for partFirst, and at partFirst the part's last
// element is the one before it. Returns the element whose vertex is used, or null (point and dir then
// untouched).
GrElm* GoLineVertexPointDir(const GrLine* line, const GrElm* partFirst, const GrElm* prev, const GrElm* e,
                            GeoPoint3d* point, double* dir, double* halfTurn = nullptr);
// The same with the line's first element as partFirst.
GrElm* GoLineVertexPointDirFirstPart(const GrLine* line, const GrElm* prev, const GrElm* e, GeoPoint3d* point,
                                     double* dir, double* halfTurn = nullptr);

// Point at distance s from the vertex of partFirst within that part; the element that holds it, or null
// when s lies off the part.
GrElm* GoLinePartPointAt(const GrLine* line, const GrElm* partFirst, double s, GeoPoint3d* point, double* dir,
                         double* halfTurn = nullptr);
// Point at station s of the whole line, part after part; null when no part holds s.
GrElm* GoLinePointAt(const GrLine* line, double s, GeoPoint3d* point, double* dir, double* halfTurn = nullptr);
// The same as a yes/no answer with the element as an out-parameter, for callers that want the 3D point
// and the element but no direction: true with point and element set, false when no part holds s
// (element then null, point untouched). point may be null; element must be given (a caller that wants
// neither element nor direction uses the form above with a null dir).
bool GoLinePointAt(const GrLine* line, double s, GeoPoint3d* point, GrElm** element);

// Station and foot of p: the element whose stretch holds the perpendicular foot of p within maxDist,
// or the line's last element when p lies within 0.001 of the line's last vertex; null otherwise (foot
// and station untouched). foot and station optional.
GrElm* GoLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot = nullptr,
                         double* station = nullptr);
bool boGoLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot = nullptr,
                         double* station = nullptr);
// As GoLineFindStation without the distance test on the foot and without the line-end test; when no
// acceptable foot is found, the nearest vertex within maxDist is taken (foot: the vertex).
GrElm* GoLineFindStationOrVertex(const GrLine* line, const GeoPoint2d& p, double maxDist,
                                 GeoPoint2d* foot = nullptr, double* station = nullptr);

// Sum of dLiElmLength over the elements before e; the whole length when e is not an element of the line;
// 0 for an empty line.
double dGoLineLengthBefore(const GrLine* line, const GrElm* e);
// Plan distance from p to the straight line through the vertices of e and of the element after it in
// its part (the foot may lie beyond them); -99999.0 when e is null, has no next element in its part or
// both vertices are one point.
double dGoElmDistanceToSegmentLine(const GrLine* line, const GrElm* e, const GeoPoint2d& p);

// Nearest point of the line to p within maxDist, over the straight chords between consecutive vertices
// (kind 2, foot on the chord) and over the vertices (kind 1). Without one, kind is -99999, station
// -99999.0 and foot untouched. Outs optional.
void vGoLineNearestPointStation(const GeoPoint2d& p, const GrLine* line, double maxDist, double* station,
                                GeoPoint2d* foot, int* kind);
// Nearest vertex of the line to p within maxDist: its point, kind 1, its station and the distances of p
// to the straight lines of the stretch before and after it (dGoElmDistanceToSegmentLine). Without one,
// kind is -99999 and the three distances -99999.0; vertex is untouched. Outs optional.
void vGoLineNearestVertexStation(const GeoPoint2d& p, const GrLine* line, double maxDist, double* station,
                                 GeoPoint2d* vertex, int* kind, double* distPrev, double* distNext);
