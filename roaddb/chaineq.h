// Chain equations of an alignment line.
//
// A chain equation re-labels the stationing of a line from a given place on: at the continuous
// chainage `from` (the distance-based chainage of the line) the station value becomes `to`, and
// station values run on from there. An alignment line owns a heap vector of equations, expected in
// ascending order of from.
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

// Destroys the equations and frees the vector; null: nothing.
void vSfChainEqsDelete(SfChainEqs* eqs);
