// Section lines read as heights over offsets, and the lower envelope of two such lines: a line capped
// by another.
//
// A line is read left to right as the engine leaves it, its points grouped into stations walking each
// side from the centre outward (the points right of the centre in line order, those left of it in
// reverse): a station is the run of points within the tolerance of its point nearest the centre, the
// first of the run in that walk (a vertical piece: its first point in line order the height reached
// from the left, its last the height left to the right, its highest the top; it stands at the offset
// of its point nearest the centre). So mirrored lines give mirrored stations: grouped in line order
// alone, a station on the left would move inward with each point it takes in and chain points a
// tolerance apart each into a run wider than the tolerance, where the right side's mirror parts them.
// The two innermost stations are one where a walk across the centre joins them. A gap point leaves
// the stretch between its neighbours without height. A point stepping back behind the station before
// it in the walk joins that station. A steep face (calc/steepface.h) joins its two ends into one
// station as a vertical piece does, in the same walk from the centre outward: the station covers the
// face's width (a point within the tolerance of that width reads the station), its heights are its
// ends', and its first and last points keep their own offsets, from which the stretches to either side
// run and at which the envelope puts them, so that nothing built from it stands off the face.
//
// The envelope reads a steep face as one station only where the other line meets it at one end (has
// at most one station over its width, within the tolerance of either end), as it meets a vertical step;
// where the other line stands on the face itself, the face's points are stations of their own and the
// two lines meet on it where their points stand. Its heights beside a face are compared over each
// line's own stretch.
//
// The envelope has a point at every station of either line over the capped line's extent (two
// stations nearer than the tolerance are one, at the cap's offset, or at the line's where the envelope
// takes the line's heights alone there) and where the two lines cross between stations (not within
// 0.005 in offset of a station, which stands for such a crossing, unless the straight piece between
// the stations would pass more than the tolerance under both lines there, as along a steep face).
// Heights within the tolerance of each other count as one: the envelope takes the
// cap's there and adds no crossing, so two lines that share a stretch to rounding (a cut face laid on
// the rock surface) give the same envelope however their points round. One walk over both lines:
// linear in their points.
//
// Read as a line of its own, the envelope may hold a steep piece that is no face of either line: where
// the two cross on a slope steeper than a face (a step of the rock drawn a few centimetres wide) a
// fraction of a millimetre from a station, the stretch from the crossing to the station is as narrow
// and as steep as a face, yet it is a piece of a slope. The profile of an envelope built from its two
// lines reads a steep face of it as one station only where the face lies within a steep face of either
// line (within the tolerance); elsewhere its points are stations of their own, as along any slope.
#pragma once

#include <cstddef>
#include <vector>

struct SfSectionLine;

class SfXsLineProfile {
 public:
  struct Station {
    double x;          // offset: of its point nearest the centre
    double xIn, xOut;  // offsets of its first and last points (x but on a steep face)
    double lo, hi;     // the offsets it covers: x, or the extent of a steep face
    double in, out;    // height reached from the left, height left to the right
    double top;        // highest height at the offset
    bool toNext;       // the line has heights from here to the next station
    bool face;         // it holds a steep face wider than the tolerance
    size_t first, last;  // its points, counted over the line's defined points
  };

  // With faces false, only points within the tolerance of each other form a station.
  SfXsLineProfile(const SfSectionLine* line, double tol, bool faces = true);
  // The profile of `envelope`, the lower envelope of line and cap (SfXsBuildLowerEnvelope with the same
  // tolerance): its steep faces are faces only where they lie within a steep face of line or of cap.
  SfXsLineProfile(const SfSectionLine* envelope, const SfSectionLine* line, const SfSectionLine* cap, double tol);

  const std::vector<Station>& Stations() const { return stations_; }
  bool Empty() const { return stations_.empty(); }
  // The highest height the line has at the offset: the top of a station within the tolerance (of the
  // offsets it covers), else the height of the stretch over it; -99999.0 where the line has none.
  double TopAt(double x) const;
  // The height the line reaches at the offset coming from the left (fromLeft) or from the right: the
  // end of a station within the tolerance met first that way (the station's first point from the
  // left, its last from the right), else the height of the stretch over it; -99999.0 where the line
  // has none. A vertical piece is read so by the end a walk along the line meets it at, not by its
  // foot or its top. A station of one height (no vertical piece, no steep face) stands for the line
  // only at its own offset where the stretch from it towards the offset is as steep as a face
  // (kSfSteepFaceSlope) without being read as one (a face wider than kSfSteepFaceRun, the narrow end of
  // a slope cut off by a crossing in an envelope): the stretch is read there, as a slope, for the
  // station's height would lie off the line by up to the tolerance times that slope. (dSfSectLineHeightReachedTol, roaddb/pointsearch.h, reads a line so point by
  // point: points within the tolerance of the offset alone, no stations, no steep faces.)
  double ReachedAt(double x, bool fromLeft) const;

 private:
  std::vector<Station> stations_;  // by rising offset
  double tol_;
};

// A new standalone line (the caller frees it) over the extent of `line`: at each offset the lower of
// line and cap where both have a height, line's where the cap has none (beyond its ends or in its
// gaps), a gap where line has none. Null without a defined point of line.
SfSectionLine* SfXsBuildLowerEnvelope(const SfSectionLine* line, const SfSectionLine* cap, double tol);
