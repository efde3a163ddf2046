#include "calc/lineenvelope.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calc/owners.h"
#include "calc/steepface.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kStationReach = 0.005;  // a crossing this near a station in offset is the station's

using Station = SfXsLineProfile::Station;

// What a line has at an offset: its height reached from the left and left to the right, the offsets
// those heights stand at (apart only on a steep face), and whether it goes on to either side.
struct Reading {
  bool has = false;  // the line has a height here
  double in = 0.0, out = 0.0;
  double xIn = 0.0, xOut = 0.0;
  bool left = false, right = false;
  bool face = false;  // a station holding a steep face
};

Reading AtStation(const std::vector<Station>& s, size_t k) {
  return {true, s[k].in, s[k].out, s[k].xIn, s[k].xOut, k > 0 && s[k - 1].toNext, s[k].toNext, s[k].face};
}

// On the stretch from station k to k + 1, strictly between them: its height at xIn and at xOut.
Reading OnStretch(const std::vector<Station>& s, size_t k, double xIn, double xOut) {
  if (k + 1 >= s.size() || !s[k].toNext) return {};
  const Station &a = s[k], &b = s[k + 1];
  auto at = [&](double x) { return a.out + (b.in - a.out) * (x - a.xOut) / (b.xIn - a.xOut); };
  return {true, at(xIn), at(xOut), xIn, xOut, true, true, false};
}
Reading OnStretch(const std::vector<Station>& s, size_t k, double x) { return OnStretch(s, k, x, x); }

// The first station that may cover the offset: the first whose extent reaches within tol of it.
std::vector<Station>::const_iterator FirstReaching(const std::vector<Station>& s, double x, double tol) {
  return std::lower_bound(s.begin(), s.end(), x - tol, [](const Station& st, double v) { return st.hi < v; });
}

// The stations the envelope reads a line by: its profile's, but a steep face over whose width the
// other line has stations of its own, more than one or one not at either end of the face (within tol),
// gives way to the stations of its points alone (plain, the line's profile without faces). The two
// lines then meet within the face where their points stand, as along any slope; a face is one station
// only where the other line meets it at one end, as it meets a vertical step. One pass over each list.
std::vector<Station> Resolved(const SfXsLineProfile& own, const SfXsLineProfile& plain,
                              const SfXsLineProfile& otherPlain, double tol) {
  const std::vector<Station>& s = own.Stations();
  const std::vector<Station>& p = plain.Stations();
  const std::vector<Station>& o = otherPlain.Stations();
  std::vector<Station> out;
  out.reserve(s.size());
  size_t ip = 0, io = 0;
  for (const Station& st : s) {
    bool split = false;
    if (st.face) {
      while (io < o.size() && o[io].x < st.lo - tol) ++io;
      int inside = 0;
      bool atEnd = true;
      for (size_t j = io; j < o.size() && o[j].x <= st.hi + tol; ++j) {
        ++inside;
        atEnd = atEnd && (std::fabs(o[j].x - st.lo) <= tol || std::fabs(o[j].x - st.hi) <= tol);
      }
      split = inside > 1 || !atEnd;
    }
    if (!split) {
      out.push_back(st);
      continue;
    }
    while (ip < p.size() && p[ip].last < st.first) ++ip;
    for (; ip < p.size() && p[ip].first <= st.last; ++ip) out.push_back(p[ip]);
  }
  return out;
}

// Whether the offsets lo to hi lie within a steep face of the line's stations (within tol). `from`
// walks on over the stations as the calls rise in offset: one pass over the list for all of them.
bool WithinFace(const std::vector<Station>& s, size_t& from, double lo, double hi, double tol) {
  while (from < s.size() && s[from].hi < lo - tol) ++from;
  for (size_t j = from; j < s.size() && s[j].lo <= hi + tol; ++j)
    if (s[j].face && s[j].lo <= lo + tol && s[j].hi >= hi - tol) return true;
  return false;
}

// Whether two stations' extents come within tol of each other.
bool Near(const Station& a, const Station& b, double tol) { return a.lo <= b.hi + tol && b.lo <= a.hi + tol; }

// A defined point of a line, and whether a gap point lies between it and the defined point before.
struct LinePoint {
  double x, y;
  bool gapBefore;
};

// The line's defined points in line order.
std::vector<LinePoint> DefinedPoints(const SfSectionLine* line) {
  std::vector<LinePoint> pts;
  bool gap = false;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) {
      gap = true;
      continue;
    }
    pts.push_back({p->offset, p->height, gap});
    gap = false;
  }
  return pts;
}

// The stations of the points from `from` towards `to` (rising in line order where to > from, else
// falling from from - 1 down to `to`, on their mirror: offsets negated), walked from the centre
// outward. A station grows while the next point lies within the tolerance of the station's offset
// (its point nearest the centre, in a walk outward its first, so that it holds the points within the
// tolerance of that point) or steps back behind it, or while a steep piece joins it and the station
// stays no wider than a face: a wider face drawn in several steep pieces is a slope, read along its
// length. first and last count the points in walk order.
std::vector<Station> WalkStations(const std::vector<LinePoint>& pts, size_t from, size_t to, double tol,
                                  bool faces) {
  std::vector<Station> out;
  const bool mirrored = to < from;
  const double sign = mirrored ? -1.0 : 1.0;
  double lastX = 0.0, lastY = 0.0;  // the point before in the walk
  double minX = 0.0, maxX = 0.0;    // the extent of the points of the last station
  bool face = false;                // the last station holds a steep face
  for (size_t k = 0, count = mirrored ? from - to : to - from; k < count; ++k) {
    const size_t n = mirrored ? from - 1 - k : from + k;
    // The gap between this point and the one before it in the walk.
    const bool gap = k > 0 && (mirrored ? pts[n + 1].gapBefore : pts[n].gapBefore);
    const double x = sign * pts[n].x, y = pts[n].y;
    const bool within = !out.empty() && !gap && x <= out.back().hi + tol;
    const bool steep = faces && !out.empty() && !gap && !within && boSfXsIsSteepFace(lastX, lastY, x, y) &&
                       std::max(maxX, x) - std::min(minX, x) <= kSfSteepFaceRun;
    if (within || steep) {
      Station& st = out.back();
      // A vertical piece stands at the offset of its point nearest the centre.
      if (std::fabs(x) < std::fabs(st.x)) st.x = x;
      st.out = y;
      st.top = std::max(st.top, y);
      st.last = n;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      face = face || steep;
      // A station of points within the tolerance keeps to its one offset; a face covers its width,
      // its ends standing where they are.
      if (face) {
        st.xOut = x;
        st.lo = minX;
        st.hi = maxX;
        st.face = true;
      } else {
        st.xIn = st.xOut = st.lo = st.hi = st.x;
      }
    } else {
      if (!out.empty()) out.back().toNext = !gap;
      out.push_back({x, x, x, x, x, y, y, y, false, false, n, n});
      minX = maxX = x;
      face = false;
    }
    lastX = x;
    lastY = y;
  }
  return out;
}

// The envelope's height where the line stands at y and the cap at capY: the cap's within the
// tolerance of the line's, else the lower.
double Combine(double y, double capY, double tol) { return std::fabs(y - capY) <= tol ? capY : std::min(y, capY); }

// A break of the envelope: where a station of either line stands, the two lines read there.
struct Break {
  double x;
  Reading a, b;
  double xIn, xOut;  // where the envelope's heights reached from the left and left to the right stand
};

// Where the line and the cap cross between the breaks prev and k, both going on between them, beyond
// the tolerance on both sides of the crossing; false where they do not, or where the crossing stands
// at a station. A crossing nearer a station than kStationReach stands at the station: whether two
// lines that part there by about the tolerance cross just beside it or meet at it turns on their
// rounding, and so would a point of the envelope. Not where the lines are steep, though: without the
// crossing the envelope runs straight from one station to the next, and along a steep face that
// chord passes under both lines by far more than the tolerance at the crossing (4 cm along a 10:1 face
// 5 mm from a station). The crossing stays there, even within the tolerance of the station in offset:
// along a face a few centimetres wide (a step of the rock drawn as a face) the chord passes under it
// by centimetres within that offset. Beside a steep face the two lines' stretches end at offsets of
// their own (a face's end, the other line's station within the face's width), and so they do at a
// break where two stations within the tolerance were taken as one: each is read over its own stretch,
// and they are compared where both have one. Read from the break's one offset, the line whose station
// stood a fraction of a millimetre away would be shifted by that much, and where it is steep (the face
// of a step drawn a centimetre wide, too wide to read as one station, meeting a slope of the other
// line at its top) the crossing would move along the other line by that fraction times the steepness,
// off the steep line by centimetres in height.
bool CrossingBetween(const Break& prev, const Break& k, double tol, GeoPoint2d* at) {
  const bool faced = prev.a.face || prev.b.face || k.a.face || k.b.face;
  double x0 = prev.x, x1 = k.x;
  double ya0 = prev.a.out, ya1 = k.a.in, yb0 = prev.b.out, yb1 = k.b.in;
  const double ax0 = prev.a.xOut, ax1 = k.a.xIn, bx0 = prev.b.xOut, bx1 = k.b.xIn;
  if (faced || std::min(ax1, bx1) > std::max(ax0, bx0)) {
    auto along = [](double u0, double y0, double u1, double y1, double u) {
      return u1 - u0 > 0.0 ? y0 + (y1 - y0) * (u - u0) / (u1 - u0) : y0;
    };
    x0 = std::max(ax0, bx0);
    x1 = std::min(ax1, bx1);
    ya0 = along(ax0, prev.a.out, ax1, k.a.in, x0);
    ya1 = along(ax0, prev.a.out, ax1, k.a.in, x1);
    yb0 = along(bx0, prev.b.out, bx1, k.b.in, x0);
    yb1 = along(bx0, prev.b.out, bx1, k.b.in, x1);
  }
  const double d0 = ya0 - yb0, d1 = ya1 - yb1;
  if (!((!faced || x1 > x0) && ((d0 < -tol && d1 > tol) || (d0 > tol && d1 < -tol)))) return false;
  const double t = d0 / (d0 - d1);
  const double cx = x0 + t * (x1 - x0);
  const double cy = ya0 + t * (ya1 - ya0);
  const double from = Combine(ya0, yb0, tol), to = Combine(ya1, yb1, tol);
  const bool chordUnder = cy - (from + t * (to - from)) > tol;
  if (!((cx - prev.xOut > kStationReach && k.xIn - cx > kStationReach) || chordUnder)) return false;
  *at = GeoPoint2d{cx, cy};
  return true;
}

// The crossings, in line order, of the steep face the station st holds (of the line whose defined
// points are `own`) with the other line, read on its stretch at the face's two ends (`other`), each
// given to emit(x, y). Where the two cross on the face, the envelope goes through the crossing: the
// straight piece from the end taken from one line to the end taken from the other would pass under
// both there (under the face's own height across the rest of it, metres in a few millimetres). The
// crossing is taken on the face's own pieces: a station holding a vertical piece and a face (a step
// up of the rock at the top of a step of the ground drawn as a face a few millimetres wide) climbs to
// its top before it falls, and the chord from the height reached from the left to the one left to the
// right runs under that top, across the face by up to its rise: a crossing on it would stand inside
// the body under the face (7 cm below the rock 0.3 mm beside the top of a face 5 mm wide falling 2.4).
template <class Emit>
void CrossingsOnFace(const Station& st, const std::vector<LinePoint>& own, const Reading& other, double tol,
                     Emit&& emit) {
  auto otherAt = [&](double u) {
    return other.xOut - other.xIn > 0.0 ? other.in + (other.out - other.in) * (u - other.xIn) / (other.xOut - other.xIn)
                                        : other.in;
  };
  for (size_t j = st.first; j < st.last && j + 1 < own.size(); ++j) {
    const LinePoint &p = own[j], &q = own[j + 1];
    const double d0 = p.y - otherAt(p.x), d1 = q.y - otherAt(q.x);
    if ((d0 < -tol && d1 > tol) || (d0 > tol && d1 < -tol)) {
      const double t = d0 / (d0 - d1);
      emit(p.x + t * (q.x - p.x), static_cast<float>(p.y + t * (q.y - p.y)));
    }
  }
}

}  // namespace

SfXsLineProfile::SfXsLineProfile(const SfSectionLine* line, double tol, bool faces) : tol_(tol) {
  const std::vector<LinePoint> pts = DefinedPoints(line);
  // The left side: the points before the first at or right of the centre, walked from the centre
  // outward on their mirror, so that a station there holds the points within the tolerance of its
  // point nearest the centre as on the right; its stations turned back, innermost last.
  size_t split = 0;
  while (split < pts.size() && pts[split].x < 0.0) ++split;
  std::vector<Station> left = WalkStations(pts, split, 0, tol, faces);
  stations_.reserve(left.size());
  for (size_t k = left.size(); k-- > 0;) {
    const Station& m = left[k];
    // Station k of the mirrored walk has heights on to k + 1 (outward), which here lies before it.
    const bool toNext = k > 0 ? left[k - 1].toNext : split < pts.size() && !pts[split].gapBefore;
    stations_.push_back({-m.x, -m.xOut, -m.xIn, -m.hi, -m.lo, m.out, m.in, m.top, toNext, m.face, m.last, m.first});
  }
  std::vector<Station> right = WalkStations(pts, split, pts.size(), tol, faces);
  if (right.empty()) return;
  size_t from = 0;
  // The two innermost stations are one where a walk across the centre joins them: the first
  // point right of the centre within the tolerance of the station left of it, or the piece
  // between them steep and the two no wider together than a face. Both read alike mirrored.
  if (!stations_.empty() && stations_.back().toNext) {
    Station& l = stations_.back();
    const Station& r = right.front();
    double minX = pts[l.first].x, maxX = minX;
    for (size_t i = l.first; i <= r.last; ++i) {
      minX = std::min(minX, pts[i].x);
      maxX = std::max(maxX, pts[i].x);
    }
    const LinePoint &a = pts[split - 1], &b = pts[split];
    const bool steep = faces && boSfXsIsSteepFace(a.x, a.y, b.x, b.y) && maxX - minX <= kSfSteepFaceRun;
    if (Near(l, r, tol) || steep) {
      if (std::fabs(r.x) < std::fabs(l.x)) l.x = r.x;
      l.out = r.out;
      l.top = std::max(l.top, r.top);
      l.toNext = r.toNext;
      l.last = r.last;
      l.face = l.face || r.face || steep;
      if (l.face) {
        l.xOut = r.xOut;
        l.lo = minX;
        l.hi = maxX;
      } else {
        l.xIn = l.xOut = l.lo = l.hi = l.x;
      }
      from = 1;
    }
  }
  stations_.insert(stations_.end(), right.begin() + static_cast<std::ptrdiff_t>(from), right.end());
}

SfXsLineProfile::SfXsLineProfile(const SfSectionLine* envelope, const SfSectionLine* line, const SfSectionLine* cap,
                                 double tol)
    : tol_(tol) {
  const SfXsLineProfile own(envelope, tol), plain(envelope, tol, false), la(line, tol), lb(cap, tol);
  const std::vector<Station>& s = own.Stations();
  const std::vector<Station>& p = plain.Stations();
  stations_.reserve(s.size());
  size_t ip = 0, ia = 0, ib = 0;
  for (const Station& st : s) {
    // A face of the envelope on a face of either line is that face, or the part of it the other line
    // leaves; one on neither is a narrow end of a slope, cut there by a crossing, read by its points.
    if (!st.face || WithinFace(la.Stations(), ia, st.lo, st.hi, tol) ||
        WithinFace(lb.Stations(), ib, st.lo, st.hi, tol)) {
      stations_.push_back(st);
      continue;
    }
    while (ip < p.size() && p[ip].last < st.first) ++ip;
    for (; ip < p.size() && p[ip].first <= st.last; ++ip) stations_.push_back(p[ip]);
  }
}

double SfXsLineProfile::TopAt(double x) const {
  const auto it = FirstReaching(stations_, x, tol_);
  if (it != stations_.end() && it->lo <= x + tol_) {
    double top = it->top;
    for (auto n = it + 1; n != stations_.end() && n->lo <= x + tol_; ++n) top = std::max(top, n->top);
    return top;
  }
  if (it == stations_.begin() || it == stations_.end()) return kSfUndefinedD;
  const Reading r = OnStretch(stations_, static_cast<size_t>(it - stations_.begin()) - 1, x);
  return r.has ? r.in : kSfUndefinedD;
}

double SfXsLineProfile::ReachedAt(double x, bool fromLeft) const {
  const auto it = FirstReaching(stations_, x, tol_);
  if (it != stations_.end() && it->lo <= x + tol_) {
    auto at = it;
    if (!fromLeft)
      for (auto n = it + 1; n != stations_.end() && n->lo <= x + tol_; ++n) at = n;
    const double reached = fromLeft ? at->in : at->out;
    // A station of one height (no vertical piece, no face) beside the offset, with a stretch as steep
    // as a face running from it towards the offset: the line there is a slope, not a step, and the
    // station's height lies off it by the stretch's slope times their distance (on a face 1.5 cm wide
    // 0.4 mm from its foot, 5 cm; on the narrow end of a slope cut off by a crossing, as much). The
    // stretch is read at the offset, from the station towards it, so that mirrored lines read alike.
    if (at->face || std::fabs(at->in - at->out) > tol_ || (x >= at->lo && x <= at->hi)) return reached;
    const auto k = static_cast<size_t>(at - stations_.begin());
    const bool right = x > at->hi;
    if (right ? !at->toNext || k + 1 >= stations_.size() : k == 0 || !stations_[k - 1].toNext) return reached;
    const Station& n = stations_[right ? k + 1 : k - 1];
    const double nx = right ? n.xIn : n.xOut, ny = right ? n.in : n.out;
    const double sx = right ? at->xOut : at->xIn, sy = right ? at->out : at->in;
    if (nx == sx || !boSfXsIsFaceSteep(sx, sy, nx, ny)) return reached;
    return sy + (ny - sy) * ((x - sx) / (nx - sx));
  }
  if (it == stations_.begin() || it == stations_.end()) return kSfUndefinedD;
  const Reading r = OnStretch(stations_, static_cast<size_t>(it - stations_.begin()) - 1, x);
  return r.has ? r.in : kSfUndefinedD;
}

SfSectionLine* SfXsBuildLowerEnvelope(const SfSectionLine* line, const SfSectionLine* cap, double tol) {
  const SfXsLineProfile la(line, tol), lb(cap, tol);
  if (la.Empty()) return nullptr;
  const SfXsLineProfile plainA(line, tol, false), plainB(cap, tol, false);
  // The defined points of each line, counted as its stations count them (first, last).
  const std::vector<LinePoint> ptsA = DefinedPoints(line), ptsB = DefinedPoints(cap);
  const std::vector<Station> a = Resolved(la, plainA, plainB, tol);
  const std::vector<Station> b = Resolved(lb, plainB, plainA, tol);
  SfCalcSectLinePtr out(SfSectLineCreate());
  if (!out) return nullptr;
  // A gap point stands at the offset of the point before it, once between two runs.
  double lastX = 0.0;
  bool inGap = false;
  auto emit = [&](double x, float y) {
    pSfSectLineInsertPtValues(out.get(), nullptr, static_cast<float>(x), y, 0);
    lastX = x;
  };
  auto emitGap = [&]() {
    if (!inGap) emit(lastX, kSfGapHeight);
    inGap = true;
  };
  // Whether the combined height is the cap's.
  auto capWins = [tol](double y, double capY) { return std::fabs(y - capY) <= tol || capY < y; };

  // The cap's stations left of the line's extent only bound the stretch that reaches into it.
  size_t ia = 0, ib = 0;
  while (ib < b.size() && b[ib].hi < a.front().lo - tol) ++ib;
  std::optional<Break> prev;
  const double end = a.back().hi + tol;
  while (ia < a.size()) {
    bool takeA = true;
    bool takeB = ib < b.size() && b[ib].lo <= end;
    if (takeB && !Near(a[ia], b[ib], tol)) {
      if (a[ia].x < b[ib].x) takeB = false;
      else takeA = false;
    }
    double x = takeB ? b[ib].x : a[ia].x;
    // A line on its stretch is read where the other line's station has its heights: at the two ends
    // of a steep face, else at the station's one offset.
    const double readIn = takeB ? b[ib].xIn : a[ia].xIn, readOut = takeB ? b[ib].xOut : a[ia].xOut;
    Break k{x, takeA ? AtStation(a, ia) : OnStretch(a, ia - 1, readIn, readOut),
            takeB ? AtStation(b, ib) : (ib > 0 ? OnStretch(b, ib - 1, readIn, readOut) : Reading{}), x, x};
    // Two stations within the tolerance are one, at the cap's offset, unless the envelope takes the
    // line's heights alone there: it then stands at the line's own station. Beside a face of the
    // line a few centimetres wide (a step drawn too wide to read as one) the line's height at the
    // cap's offset lies far from its station's, by the face's slope times the offsets' difference,
    // and the line's station height set at the cap's offset would lie off the line, inside the body
    // under it.
    if (takeA && takeB && (!k.b.left || k.a.in < k.b.in - tol) && (!k.b.right || k.a.out < k.b.out - tol))
      x = k.x = a[ia].x;
    // The heights of the envelope and where they stand: at the break's offset, or where a station
    // holding a steep face has them (its ends stay where they are: moved to one offset, the foot of a
    // face would stand inside the body under it), or where the other line was read beside it.
    const bool capIn = k.b.has && k.b.left && capWins(k.a.in, k.b.in);
    const bool capOut = k.b.has && k.b.right && capWins(k.a.out, k.b.out);
    // Where the cap ends at the break, standing there a fraction of a millimetre off a station of the
    // line of one height (no vertical piece, no face) that rises over the cap's end, the envelope goes
    // on beyond the cap's end with the line alone from the break's offset, the cap's: the line's height
    // there is read along its stretch over that offset, not taken from its station. The station's
    // height stands for the line only at its own offset; set at the cap's end beside a slope as steep as
    // a face (the top of a step of the rock drawn a few millimetres wide, line 0 ending on the ground's
    // face 0.5 mm outward of it) it lies off the line by the slope times that fraction, and the envelope
    // would climb straight up from the cap's end to the station's height and fall back: 0.09 over line 0
    // at its end's offset, where the line itself stands under it.
    double lineIn = k.a.in, lineOut = k.a.out;
    if (takeA && takeB && k.b.has && x != a[ia].x && !a[ia].face && std::fabs(a[ia].in - a[ia].out) <= tol) {
      const Reading along = x < a[ia].x ? (ia > 0 ? OnStretch(a, ia - 1, x) : Reading{}) : OnStretch(a, ia, x);
      if (along.has && !k.b.left && k.b.right && k.a.in > k.b.out + tol) lineIn = along.in;
      if (along.has && !k.b.right && k.b.left && k.a.out > k.b.in + tol) lineOut = along.out;
    }
    const double in = k.b.has && k.b.left ? Combine(k.a.in, k.b.in, tol) : lineIn;
    const double outY = k.b.has && k.b.right ? Combine(k.a.out, k.b.out, tol) : lineOut;
    if (k.a.face || k.b.face) {
      k.xIn = capIn ? k.b.xIn : k.a.xIn;
      k.xOut = capOut ? k.b.xOut : k.a.xOut;
    } else {
      k.xIn = k.xOut = x;
    }
    if (prev) {
      if (!prev->a.right || !k.a.left) {
        emitGap();
      } else if (prev->b.right && k.b.left) {
        GeoPoint2d c;
        if (CrossingBetween(*prev, k, tol, &c)) {
          emit(c.x, static_cast<float>(c.y));
          inGap = false;
        }
      }
    }
    if (k.a.has) {
      // Heights on either side of the break within the tolerance of each other stand as one point, the
      // lower of them: read from either side alike (at the cap's end the line's own height beyond it
      // and the cap's over it differ by a fraction of the tolerance, on the left as on the right).
      const bool two = std::fabs(outY - in) > tol || std::fabs(k.xOut - k.xIn) > tol;
      emit(k.xIn, static_cast<float>(two ? in : std::min(in, outY)));
      if (takeA != takeB && k.b.has && std::fabs(k.xOut - k.xIn) > tol)
        CrossingsOnFace(takeA ? a[ia] : b[ib], takeA ? ptsA : ptsB, takeA ? k.b : k.a, tol, emit);
      if (two) emit(k.xOut, static_cast<float>(outY));
      inGap = false;
    }
    prev = k;
    if (takeA) ++ia;
    if (takeB) ++ib;
  }
  return out.release();
}
