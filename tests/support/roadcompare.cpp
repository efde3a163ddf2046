#include "support/roadcompare.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace vnt_test {

namespace {

struct Pt {
  double offset;
  double height;
  SfCode code;
  bool gap;
};

std::vector<Pt> Points(const SfSectionLine* line) {
  std::vector<Pt> out;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height, iSfSectPtGetCode(p), !boSfSectPtIsDefined(p)});
  return out;
}

std::string Text(const Pt& p) {
  return p.gap ? fmt::format("({:.4f} gap {})", p.offset, p.code)
               : fmt::format("({:.4f} {:.4f} {})", p.offset, p.height, p.code);
}

std::string Text(const std::vector<Pt>& pts) {
  std::string out;
  for (const Pt& p : pts) out += " " + Text(p);
  return out;
}

// The runs of defined points of a line; the gap points between them only separate them (where a side
// places its gap point is a convention of the side, not geometry).
std::vector<std::vector<Pt>> Runs(const std::vector<Pt>& pts) {
  std::vector<std::vector<Pt>> runs(1);
  for (const Pt& p : pts) {
    if (!p.gap) runs.back().push_back(p);
    else if (!runs.back().empty()) runs.emplace_back();
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

// How line a differs from the mirror image of line b (b may be a itself): its runs, each with its
// points, in reverse order, offsets and codes negated. Empty when it does not differ.
std::string MirrorFault(const SfSectionLine* a, const SfSectionLine* b) {
  const std::vector<Pt> pa = Points(a), pb = Points(b);
  const std::vector<std::vector<Pt>> ra = Runs(pa), rb = Runs(pb);
  const std::string both = a == b ? Text(pa) : Text(pa) + " | mirror of" + Text(pb);
  if (ra.size() != rb.size()) return fmt::format("{} runs against {}:{}", ra.size(), rb.size(), both);
  for (size_t i = 0; i < ra.size(); ++i) {
    const std::vector<Pt>& x = ra[i];
    const std::vector<Pt>& y = rb[rb.size() - 1 - i];
    if (x.size() != y.size()) return fmt::format("run {} of {} points against {}:{}", i, x.size(), y.size(), both);
    for (size_t j = 0; j < x.size(); ++j) {
      const Pt& p = x[j];
      const Pt& q = y[y.size() - 1 - j];
      if (std::fabs(p.offset + q.offset) > kMirrorTol || std::fabs(p.height - q.height) > kMirrorTol ||
          p.code != -q.code)
        return fmt::format("{} against {}:{}", Text(p), Text(q), both);
    }
  }
  return {};
}

// The same for a line coded left to right: every defined point has a mirror point on the line.
std::string MirrorFaultByGeometry(const SfSectionLine* line) {
  const std::vector<Pt> pts = Points(line);
  for (const Pt& a : pts) {
    if (a.gap) continue;
    bool found = false;
    for (const Pt& b : pts)
      found = found || (!b.gap && std::fabs(a.offset + b.offset) <= kMirrorTol && std::fabs(a.height - b.height) <= kMirrorTol);
    if (!found) return fmt::format("no mirror of {}:{}", Text(a), Text(pts));
  }
  return {};
}

// The numbers of a section's computed lines, in line order.
std::string Numbers(const GenRoad& r, const SfSection* s) {
  std::string out;
  for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
    if (iSfLayerIdGetKind(l->id) == iSfDbGetCalcTheo(r.db())) out += fmt::format(" {}", iSfLayerIdGetNumber(l->id));
  return out;
}

}  // namespace

// Every computed line of every section that is not the mirror image of itself (or, for the ditch
// lines 45 and 46, which lie one on each side, of the other), one per row.
std::vector<std::string> MirrorFaults(const GenRoad& road) {
  const int theo = iSfDbGetCalcTheo(road.db());
  const std::set<int> byGeometry = {30, 31, 41};
  std::vector<std::string> faults;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(road.db())); s; s = pSfSectGetNext(s)) {
    for (const SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l)) {
      const int number = iSfLayerIdGetNumber(l->id);
      if (iSfLayerIdGetKind(l->id) != theo || number == kGenRoadComposedJoined) continue;
      std::string fault;
      if (byGeometry.count(number)) {
        fault = MirrorFaultByGeometry(l);
      } else if (number == 45 || number == 46) {
        const SfSectionLine* other = pSfSectFindLine(s, lSfLayerIdMake(theo, number == 45 ? 46 : 45));
        fault = other ? MirrorFault(l, other) : "no mirror line";
      } else {
        fault = MirrorFault(l, l);
      }
      if (!fault.empty()) faults.push_back(fmt::format("chainage {} line {}: {}", s->chainage, number, fault));
    }
  }
  return faults;
}

// The first difference between the computed lines of two roads of the same sections, or "" when
// there is none: the same lines in every section, the same number of points, codes and flag bits,
// offsets within offsetTol and heights within heightTol once b's are lowered by shift.
std::string FirstDifference(const GenRoad& a, const GenRoad& b, double offsetTol, double heightTol, double shift) {
  const SfSection* sa = pSfSectsGetFirst(pSfDbGetCrossSections(a.db()));
  const SfSection* sb = pSfSectsGetFirst(pSfDbGetCrossSections(b.db()));
  for (; sa && sb; sa = pSfSectGetNext(sa), sb = pSfSectGetNext(sb)) {
    const std::string where = fmt::format("chainage {}", sa->chainage);
    if (Numbers(a, sa) != Numbers(b, sb))
      return fmt::format("{}: lines{} against{}", where, Numbers(a, sa), Numbers(b, sb));
    for (const SfSectionLine* la = pSfSectGetFirstLine(sa); la; la = pSfSectLineGetNext(la)) {
      if (iSfLayerIdGetKind(la->id) != iSfDbGetCalcTheo(a.db())) continue;
      const SfSectionLine* lb = pSfSectFindLine(sb, la->id);
      const std::string line = fmt::format("{}, line {}", where, iSfLayerIdGetNumber(la->id));
      if (iSfSectLineCountPts(la) != iSfSectLineCountPts(lb))
        return fmt::format("{}: {} points against {}", line, iSfSectLineCountPts(la), iSfSectLineCountPts(lb));
      const SfSectionPoint* p = pSfSectLineGetFirstPt(la);
      const SfSectionPoint* q = pSfSectLineGetFirstPt(lb);
      for (int i = 0; p && q; ++i, p = pSfSectPtGetNext(p), q = pSfSectPtGetNext(q)) {
        const bool pDefined = boSfSectPtIsDefined(p), qDefined = boSfSectPtIsDefined(q);
        const double dz = pDefined && qDefined ? std::fabs(static_cast<double>(q->height) - shift - p->height) : 0.0;
        if (iSfSectPtGetCode(p) != iSfSectPtGetCode(q) || iSfSectPtGetFlags(p) != iSfSectPtGetFlags(q) ||
            pDefined != qDefined || std::fabs(static_cast<double>(p->offset) - q->offset) > offsetTol ||
            dz > heightTol)
          return fmt::format("{}, point {}: ({}, {}, {}) against ({}, {}, {})", line, i, p->offset, p->height,
                             iSfSectPtGetCode(p), q->offset, q->height, iSfSectPtGetCode(q));
      }
    }
  }
  return sa || sb ? "another number of sections" : "";
}

}  // namespace vnt_test
