// The engine's one notion of a steep face: a piece of a section line so narrow and so steep that the
// engine reads it as it reads a vertical step (two points at one offset), by the end a walk along the
// line meets first and the end it leaves by, never by a height interpolated across it.
//
// A step of the ground or of the rock may come drawn as a face a few millimetres wide instead of
// straight up. Read as a sloped piece, a height taken at an offset on such a face swings by the face's
// whole rise over its width: a point rounded by a few tenths of a millimetre in offset (as single
// precision rounds points at heights in the thousands) lands metres higher or lower, and one stage
// taking the face's top where the next takes a height half way down puts a line above the surface or
// inside the rock. So a piece is a face, read as a step, when
// - its ends lie at most kSfSteepFaceRun apart in offset: well above the rounding of offsets and the
//   widest face of a few millimetres that still reads as a step, well below the narrowest face drawn
//   as a slope (a centimetre and more), which the stages follow along its slope; and
// - it rises or falls more than kSfSteepFaceSlope times that width: steeper by a margin than any slope
//   a road is designed with (10:1 at the steepest), so that a few millimetres left of a designed slope
//   or of a fine relief, or a short level piece (the surface builder's point a millimetre beyond a
//   neighbour at its height), stays the piece it is.
// A vertical piece (no width) is a face whenever it rises at all. Points within a stage's own offset
// tolerance of each other form one vertical piece there whatever they rise; the face adds the wider
// steep pieces to that. A run of steep pieces is one face only while its whole width stays within
// kSfSteepFaceRun: a wider face drawn in several steep pieces is a slope. The test reads the piece's
// two ends alone and is symmetric in them and in the sign of the offsets, so mirrored pieces read
// alike. Its readers: the stations of a line read as heights and the lower envelope of two lines
// (calc/lineenvelope.h), the rock's top that a covering gives way to (calc/coveringrock.cpp), the wall
// under a slope that a plaster turns down from (calc/plasterpairs.cpp), line 1's end as it walks line 0
// (calc/layer1line.cpp), the ground's steps that a line's end lies on at the line junction
// (calc/fillditch.cpp), the walls of line 0 a pavement layer's end may stand on in
// superstructure mode 1 (calc/pavementlayers.cpp), the walls of line 0 an edge's slope meets and line
// 0's slope beside an edge point (calc/surfaceedge.cpp), and the ground's height under an end of line 0
// that the topsoil removal closes on (calc/topsoilremoval.cpp). The slope half of the test alone
// (boSfXsIsFaceSteep) tells a stretch too steep to read a height along or to follow as a slope,
// whatever its width: between a line's stations (calc/lineenvelope.h) and over the rock beyond line
// 0's end that a covering's end gives way to (calc/coveringends.cpp).
#pragma once

struct SfSectionPoint;

inline constexpr double kSfSteepFaceRun = 0.0075;  // the widest piece read as a step (offset difference)
inline constexpr double kSfSteepFaceSlope = 20.0;  // ... when it rises more than this times its width

// Whether the piece from (ax, ay) to (bx, by) is a steep face, read as a step.
bool boSfXsIsSteepFace(double ax, double ay, double bx, double by);
// The same for the piece between two section points; false when either is missing or a gap point.
bool boSfXsPtsAreSteepFace(const SfSectionPoint* a, const SfSectionPoint* b);
// Whether the piece rises or falls more than kSfSteepFaceSlope times its run, whatever its width: as
// steep as a face, steeper than any slope a road is designed with. A piece of any width so steep is no
// slope to follow or to read a height along; a face is such a piece no wider than kSfSteepFaceRun.
bool boSfXsIsFaceSteep(double ax, double ay, double bx, double by);
