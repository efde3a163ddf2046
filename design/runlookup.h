// Finding chainages in run tables (design/runtable.h): the record at a chainage and the record that
// closes the interval holding a chainage.
//
// An interval is bounded by two consecutive records of one run; the record that closes it is the
// result and its predecessor opens it. Walking from the first record, the previous defined record of
// the current run is remembered (none at the start and after every break). For a defined record at
// chainage c:
// - c >= x with a record remembered: this record closes the interval (previous, this] holding x;
// - c >= x with none remembered (this record starts its run): FindAt goes on from this record when c
//   equals x within the tolerance and gives null otherwise, so a chainage before or between runs finds
//   nothing and the chainage of a run's first record finds the run's second record; FindAtIncl gives
//   this record when c equals x and otherwise goes on from it, so the chainage of a run's first record
//   finds that record and a chainage before a run finds the run's second record;
// - c < x: this record is remembered.
// A chainage after the last record finds nothing in both.
//
// Null lists give null.
#pragma once

#include "design/tableshape.h"

namespace sfrun {

template <class E, double E::*Chainage>
struct RunLookup {
  // The first record whose chainage equals x within the tolerance.
  static E* FindEqual(const DLinkList* l, double x) {
    for (E* e = First(l); e; e = Next(e))
      if (boGeoEqual(e->*Chainage, x)) return e;
    return nullptr;
  }

  static E* FindAt(const DLinkList* l, double x) { return Find(l, x, false); }
  static E* FindAtIncl(const DLinkList* l, double x) { return Find(l, x, true); }

 private:
  static E* First(const DLinkList* l) { return l ? static_cast<E*>(l->first) : nullptr; }
  static E* Next(const E* e) { return static_cast<E*>(pDLinkGetNext(e)); }

  static E* Find(const DLinkList* l, double x, bool incl) {
    const E* prev = nullptr;
    for (E* e = First(l); e; e = Next(e)) {
      const double c = e->*Chainage;
      if (!boSfTableIsDefined(c)) {
        prev = nullptr;
        continue;
      }
      if (c >= x) {
        if (prev) return e;
        const bool equal = boGeoEqual(c, x);
        if (incl && equal) return e;
        if (!incl && !equal) return nullptr;
      }
      prev = e;
    }
    return nullptr;
  }
};

}  // namespace sfrun
