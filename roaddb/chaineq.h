// Chain equations of an alignment line, and station lists at a fixed interval.
//
// A chain equation re-labels the stationing of a line from a given place on: at the continuous
// chainage `from` (the distance-based chainage of the line) the station value becomes `to`, and
// station values run on from there. An alignment line owns a heap vector of equations, expected in
// ascending order of from. The station value of a continuous chainage x is E.to + (x - E.from) under
// the equation E that governs x, or x itself when none does; the continuous chainage of a station
// value s counted from E is s - (E.to - E.from).
//
// Station lists hold continuous chainages whose station values are multiples of the interval. An
// interval that is not positive, or too small to move a station on, gives no stepped stations: the
// list then holds only the start and end that its flags ask for.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct SfChainEq {
  double from = 0.0;  // continuous chainage at which the equation sits
  double to = 0.0;    // station value that applies at that place (the ahead station)
  std::string name;   // name of the equation

  SfChainEq() = default;
  SfChainEq(double from_, double to_, std::string name_) : from(from_), to(to_), name(std::move(name_)) {}
  // Search key: only from is meaningful.
  explicit SfChainEq(double from_) : from(from_) {}
};

using SfChainEqs = std::vector<SfChainEq>;

struct SfDb;

// Searches; null for a null vector or no match. Equal chainages are equal within 1e-5.
SfChainEq* pSfChainEqsFindFrom(SfChainEqs* eqs, double from);  // first equation whose from equals
SfChainEq* pSfChainEqsFindTo(SfChainEqs* eqs, double to);      // first equation whose to equals
// The equation that governs x: one whose from equals x, else the last one whose from lies below x;
// null before the first equation.
SfChainEq* pSfChainEqsFindAtOrBefore(SfChainEqs* eqs, double x);
// The element before eq; null for the first element or a pointer that is no element of the vector.
SfChainEq* pSfChainEqsPrevious(SfChainEqs* eqs, const SfChainEq* eq);
// Station value of eq's place counted under the equation before it (eq.from when there is none).
double dSfChainEqBackChain(SfChainEqs* eqs, const SfChainEq* eq);
// Places eq where the previous equation counts the station value s (at s without one); returns the
// previous equation, or null.
SfChainEq* vSfChainEqSetFromBackChain(SfChainEqs* eqs, SfChainEq* eq, double s);
// Sorts the range by from, ascending (equal from values may change order).
void vSfChainEqsSort(SfChainEqs::iterator first, SfChainEqs::iterator last);
// Destroys the equations and frees the vector; null: nothing.
void vSfChainEqsDelete(SfChainEqs* eqs);

// The multiples of the interval above start (at or above it for a negative start) and below end,
// with start in front and end behind as the flags ask (end not twice).
std::vector<double> MakeChainStations(double interval, double start, double end, int includeStart, int includeEnd);
// The same along the centre line of a road of ROADTYPE 2, whose chain equations re-label the
// stationing: continuous chainages whose station values are multiples of the interval. Any other
// database (or none, or a centre line without equations) gives MakeChainStations.
std::vector<double> MakeCentreLineStations(const SfDb* db, double interval, double start, double end,
                                           int includeStart, int includeEnd);
