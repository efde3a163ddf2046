// Test support: road-parameter tables written as plain lists, built in list order (no merging, no
// sorting) and read back the same way, compared within 1e-9.
#pragma once

#include <cmath>
#include <ostream>
#include <vector>

#include "design/nrmparams.h"

namespace vnt_test {

struct NrmVal {
  double chainage;  // where the value starts
  int code;         // part code (0: every code)
  double value;     // the value
};

struct NrmEntry {
  int number;                  // parameter number
  std::vector<NrmVal> values;  // in list order
};

using NrmTable = std::vector<NrmEntry>;

inline bool operator==(const NrmVal& a, const NrmVal& b) {
  return std::fabs(a.chainage - b.chainage) < 1e-9 && a.code == b.code && std::fabs(a.value - b.value) < 1e-9;
}
inline bool operator==(const NrmEntry& a, const NrmEntry& b) { return a.number == b.number && a.values == b.values; }

inline std::ostream& operator<<(std::ostream& os, const NrmVal& v) {
  return os << "(" << v.chainage << " " << v.code << " " << v.value << ")";
}
inline std::ostream& operator<<(std::ostream& os, const NrmEntry& e) {
  os << e.number << ":";
  for (const NrmVal& v : e.values) os << " " << v;
  return os;
}

// Appends the entries to the table as they are listed.
inline void AppendNrm(SfNrmParams* nrm, const NrmTable& table) {
  for (const NrmEntry& e : table) {
    auto* p = static_cast<SfNrmParam*>(pSLinkAddObj(&nrm->params, nullptr, nullptr));
    p->number = e.number;
    vDLinkInit(&p->values, sizeof(SfNrmValue), nullptr);
    for (const NrmVal& v : e.values) {
      auto* n = static_cast<SfNrmValue*>(pDLinkAddObj(&p->values, nullptr, nullptr));
      n->chainage = v.chainage;
      n->code = v.code;
      n->value = v.value;
    }
  }
}

inline SfNrmParams* MakeNrm(const NrmTable& table) {
  SfNrmParams* nrm = SfNrmParamsCreate();
  AppendNrm(nrm, table);
  return nrm;
}

// The parameter entries of the table in list order.
inline NrmTable DumpNrm(const SfNrmParams* nrm) {
  NrmTable out;
  if (!nrm) return out;
  for (auto* p = static_cast<const SfNrmParam*>(nrm->params.first); p;
       p = static_cast<const SfNrmParam*>(pSLinkGetNext(p))) {
    NrmEntry e{p->number, {}};
    for (auto* v = static_cast<const SfNrmValue*>(p->values.first); v;
         v = static_cast<const SfNrmValue*>(v->link.next))
      e.values.push_back({v->chainage, v->code, v->value});
    out.push_back(e);
  }
  return out;
}

}  // namespace vnt_test
