#include "calc/lineenvelope.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calc/owners.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kStationReach = 0.005;  // a crossing this near a station in offset is the station's

using Station = SfXsLineProfile::Station;

// What a line has at an offset: its height reached from the left and left to the right, and whether
// it goes on to either side.
struct Reading {
  bool has = false;  // the line has a height here
  double in = 0.0, out = 0.0;
  bool left = false, right = false;
};

Reading AtStation(const std::vector<Station>& s, size_t k) {
  return {true, s[k].in, s[k].out, k > 0 && s[k - 1].toNext, s[k].toNext};
}

// On the stretch from station k to k + 1, strictly between them.
Reading OnStretch(const std::vector<Station>& s, size_t k, double x) {
  if (k + 1 >= s.size() || !s[k].toNext) return {};
  const Station &a = s[k], &b = s[k + 1];
  const double y = a.out + (b.in - a.out) * (x - a.x) / (b.x - a.x);
  return {true, y, y, true, true};
}

}  // namespace

SfXsLineProfile::SfXsLineProfile(const SfSectionLine* line, double tol) : tol_(tol) {
  bool gap = false;
  for (const SfSectionPoint* p = line ? pSfSectLineGetFirstPt(line) : nullptr; p; p = pSfSectPtGetNext(p)) {
    if (!boSfSectPtIsDefined(p)) {
      gap = true;
      continue;
    }
    const double x = p->offset, y = p->height;
    if (!stations_.empty() && !gap && x <= stations_.back().x + tol) {
      // A vertical piece stands at the offset of its point nearest the centre: the two ends of a
      // mirrored piece part by a few millionths, and taken in line order the left side would take
      // its outer end and the right side its inner one.
      if (std::fabs(x) < std::fabs(stations_.back().x)) stations_.back().x = x;
      stations_.back().out = y;
      stations_.back().top = std::max(stations_.back().top, y);
    } else {
      if (!stations_.empty()) stations_.back().toNext = !gap;
      stations_.push_back({x, y, y, y, false});
    }
    gap = false;
  }
}

double SfXsLineProfile::TopAt(double x) const {
  const auto it = std::lower_bound(stations_.begin(), stations_.end(), x - tol_,
                                   [](const Station& s, double v) { return s.x < v; });
  if (it != stations_.end() && it->x <= x + tol_) {
    double top = it->top;
    for (auto n = it + 1; n != stations_.end() && n->x <= x + tol_; ++n) top = std::max(top, n->top);
    return top;
  }
  if (it == stations_.begin() || it == stations_.end()) return kSfUndefinedD;
  const Reading r = OnStretch(stations_, static_cast<size_t>(it - stations_.begin()) - 1, x);
  return r.has ? r.in : kSfUndefinedD;
}

double SfXsLineProfile::ReachedAt(double x, bool fromLeft) const {
  const auto it = std::lower_bound(stations_.begin(), stations_.end(), x - tol_,
                                   [](const Station& s, double v) { return s.x < v; });
  if (it != stations_.end() && it->x <= x + tol_) {
    if (fromLeft) return it->in;
    auto last = it;
    for (auto n = it + 1; n != stations_.end() && n->x <= x + tol_; ++n) last = n;
    return last->out;
  }
  if (it == stations_.begin() || it == stations_.end()) return kSfUndefinedD;
  const Reading r = OnStretch(stations_, static_cast<size_t>(it - stations_.begin()) - 1, x);
  return r.has ? r.in : kSfUndefinedD;
}

SfSectionLine* SfXsBuildLowerEnvelope(const SfSectionLine* line, const SfSectionLine* cap, double tol) {
  const SfXsLineProfile la(line, tol), lb(cap, tol);
  if (la.Empty()) return nullptr;
  const std::vector<Station>& a = la.Stations();
  const std::vector<Station>& b = lb.Stations();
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
  auto combine = [tol](double y, double capY) { return std::fabs(y - capY) <= tol ? capY : std::min(y, capY); };

  // The cap's stations left of the line's extent only bound the stretch that reaches into it.
  size_t ia = 0, ib = 0;
  while (ib < b.size() && b[ib].x < a.front().x - tol) ++ib;
  struct Break {
    double x;
    Reading a, b;
  };
  std::optional<Break> prev;
  const double end = a.back().x + tol;
  while (ia < a.size()) {
    bool takeA = true;
    bool takeB = ib < b.size() && b[ib].x <= end;
    if (takeB && std::fabs(a[ia].x - b[ib].x) > tol) {
      if (a[ia].x < b[ib].x) takeB = false;
      else takeA = false;
    }
    double x = takeB ? b[ib].x : a[ia].x;
    Break k{x, takeA ? AtStation(a, ia) : OnStretch(a, ia - 1, x),
            takeB ? AtStation(b, ib) : (ib > 0 ? OnStretch(b, ib - 1, x) : Reading{})};
    // Two stations within the tolerance are one, at the cap's offset, unless the envelope takes the
    // line's heights alone there: it then stands at the line's own station. Beside a steep face of
    // the line (a step a few centimetres wide) the line's height at the cap's offset lies far from its
    // station's, by the face's slope times the offsets' difference, and the line's station height
    // set at the cap's offset would lie off the line, inside the body under it.
    if (takeA && takeB && (!k.b.left || k.a.in < k.b.in - tol) && (!k.b.right || k.a.out < k.b.out - tol))
      x = k.x = a[ia].x;
    if (prev) {
      if (!prev->a.right || !k.a.left) {
        emitGap();
      } else if (prev->b.right && k.b.left) {
        // Where the two cross between stations, beyond the tolerance on both sides of the crossing.
        // A crossing nearer a station than kStationReach stands at the station: whether two lines
        // that part there by about the tolerance cross just beside it or meet at it turns on their
        // rounding, and so would a point of the envelope. Not where the lines are steep, though:
        // without the crossing the envelope runs straight from one station to the next, and along a
        // steep face that chord passes under both lines by far more than the tolerance at the
        // crossing (4 cm along a 10:1 face 5 mm from a station). The crossing stays there, even
        // within the tolerance of the station in offset: along a face a few centimetres wide (a step
        // of the rock drawn as a face) the chord passes under it by centimetres within that offset.
        const double d0 = prev->a.out - prev->b.out, d1 = k.a.in - k.b.in;
        if ((d0 < -tol && d1 > tol) || (d0 > tol && d1 < -tol)) {
          const double t = d0 / (d0 - d1);
          const double cx = prev->x + t * (x - prev->x);
          const double cy = prev->a.out + t * (k.a.in - prev->a.out);
          const double from = combine(prev->a.out, prev->b.out), to = combine(k.a.in, k.b.in);
          const bool chordUnder = cy - (from + t * (to - from)) > tol;
          if ((cx - prev->x > kStationReach && x - cx > kStationReach) || chordUnder) {
            emit(cx, static_cast<float>(cy));
            inGap = false;
          }
        }
      }
    }
    if (k.a.has) {
      const double in = k.b.has && k.b.left ? combine(k.a.in, k.b.in) : k.a.in;
      const double outY = k.b.has && k.b.right ? combine(k.a.out, k.b.out) : k.a.out;
      emit(x, static_cast<float>(in));
      if (std::fabs(outY - in) > tol) emit(x, static_cast<float>(outY));
      inGap = false;
    }
    prev = k;
    if (takeA) ++ia;
    if (takeB) ++ib;
  }
  return out.release();
}
