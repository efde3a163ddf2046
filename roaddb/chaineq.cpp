// Chain equations of an alignment line, and station lists at a fixed interval.
#include "roaddb/chaineq.h"

#include <algorithm>
#include <cmath>

#include "foundation/geo.h"
#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kRoadTypeChainEqs = 2;  // ROADTYPE whose centre-line stations follow the equations

template <class Match>
SfChainEq* findEq(SfChainEqs* eqs, Match match) {
  if (!eqs) return nullptr;
  const auto it = std::find_if(eqs->begin(), eqs->end(), match);
  return it == eqs->end() ? nullptr : &*it;
}

// Index of eq in the vector, -1 when it is no element of it.
long indexOf(const SfChainEqs* eqs, const SfChainEq* eq) {
  if (!eqs || !eq) return -1;
  for (size_t i = 0; i < eqs->size(); ++i)
    if (&(*eqs)[i] == eq) return static_cast<long>(i);
  return -1;
}

// The next station of a stepped list; false when the interval cannot move s on (zero, negative,
// not a number, or lost in the magnitude of s), which ends the list.
bool step(double& s, double interval) {
  const double next = s + interval;
  if (!(interval > 0.0) || !(next > s)) return false;
  s = next;
  return true;
}

void appendEnd(std::vector<double>& list, double end) {
  if (list.empty() || !boGeoEqual(list.back(), end)) list.push_back(end);
}

}  // namespace

SfChainEq* pSfChainEqsFindFrom(SfChainEqs* eqs, double from) {
  return findEq(eqs, [&](const SfChainEq& e) { return boGeoEqual(e.from, from); });
}

SfChainEq* pSfChainEqsFindTo(SfChainEqs* eqs, double to) {
  return findEq(eqs, [&](const SfChainEq& e) { return boGeoEqual(e.to, to); });
}

SfChainEq* pSfChainEqsFindAtOrBefore(SfChainEqs* eqs, double x) {
  if (!eqs) return nullptr;
  SfChainEq* below = nullptr;
  for (SfChainEq& e : *eqs) {
    if (boGeoEqual(e.from, x)) return &e;
    if (e.from > x) break;
    below = &e;
  }
  return below;
}

SfChainEq* pSfChainEqsPrevious(SfChainEqs* eqs, const SfChainEq* eq) {
  const long i = indexOf(eqs, eq);
  return i > 0 ? &(*eqs)[static_cast<size_t>(i) - 1] : nullptr;
}

double dSfChainEqBackChain(SfChainEqs* eqs, const SfChainEq* eq) {
  if (!eq) return 0.0;
  const SfChainEq* prev = pSfChainEqsPrevious(eqs, eq);
  return prev ? prev->to + (eq->from - prev->from) : eq->from;
}

SfChainEq* vSfChainEqSetFromBackChain(SfChainEqs* eqs, SfChainEq* eq, double s) {
  if (!eq) return nullptr;
  SfChainEq* prev = pSfChainEqsPrevious(eqs, eq);
  eq->from = prev ? s - prev->to + prev->from : s;
  return prev;
}

void vSfChainEqsSort(SfChainEqs::iterator first, SfChainEqs::iterator last) {
  std::sort(first, last, [](const SfChainEq& a, const SfChainEq& b) { return a.from < b.from; });
}

void vSfChainEqsDelete(SfChainEqs* eqs) { delete eqs; }

std::vector<double> MakeChainStations(double interval, double start, double end, int includeStart,
                                      int includeEnd) {
  std::vector<double> list;
  if (includeStart) list.push_back(start);
  if (interval > 0.0) {
    double s = start - std::fmod(start, interval);
    bool more = start >= 0.0 ? step(s, interval) : true;
    for (; more && s < end; more = step(s, interval)) list.push_back(s);
  }
  if (includeEnd) appendEnd(list, end);
  return list;
}

std::vector<double> MakeCentreLineStations(const SfDb* db, double interval, double start, double end,
                                           int includeStart, int includeEnd) {
  SfChainEqs* eqs = db && iSfDbGetRoadType(db) == kRoadTypeChainEqs ? pSfDbGetCentreChainEqs(db) : nullptr;
  // Without equations, or without an interval to step by, the list is the plain one.
  if (!eqs || eqs->empty() || !(interval > 0.0))
    return MakeChainStations(interval, start, end, includeStart, includeEnd);
  std::vector<double> list;
  // Before the first equation the stations run on the plain chainage, not limited by end.
  const SfChainEq& first = eqs->front();
  if (first.from > start) {
    double s = start - std::fmod(start, interval);
    if (includeStart) list.push_back(start);
    bool more = start >= 0.0 ? step(s, interval) : true;
    for (; more && s < first.from; more = step(s, interval)) list.push_back(s);
  }
  for (size_t i = 0; i < eqs->size(); ++i) {
    const SfChainEq& eq = (*eqs)[i];
    const bool last = i + 1 == eqs->size();
    const double limit = last ? end : (*eqs)[i + 1].from;
    // The first multiple of the interval at or above the equation's station value, as a chainage.
    const double f = std::fmod(eq.to, interval);
    double s = eq.to - f + (f > 0.0 ? interval : 0.0);
    if (includeStart && list.empty() && !boGeoEqual(f, 0.0)) list.push_back(start);
    s -= eq.to - eq.from;
    for (bool more = true; more && s < limit; more = step(s, interval)) {
      if (start <= s && s <= end && (list.empty() || !boGeoEqual(list.back(), s))) list.push_back(s);
    }
    if (includeEnd && last && s - interval < end) list.push_back(end);
  }
  return list;
}
