#include "calc/composedlines.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "calc/composedpolygon.h"
#include "calc/owners.h"
#include "calc/planlayer.h"
#include "calc/sectlinefromhost.h"
#include "calc/sectpolygons.h"
#include "foundation/geo.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kSegmentTol = 0.001;     // tolerance of an equal segment
constexpr double kOffsetTol = 1e-5;       // a member offset below this moves nothing
constexpr int kTunnelLayerFirst = 30;     // layer numbers of the tunnel layers
constexpr int kTunnelLayerLast = 39;
constexpr double kRedundantTolDefault = 0.001;  // REDUNDANTPOINTTOL without a database

double RedundantTol(const SfDb* db) { return db ? dSfDbGetRedundantPointTol(db) : kRedundantTolDefault; }

// The points of one line sorted by offset (equal offsets in line order), for the searches that the
// code and flag carry-over make once per point of the composed line. A point whose offset is no number
// is never equal to anything and stays out.
class PointIndex {
 public:
  explicit PointIndex(const SfSectionLine* line) {
    int order = 0;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p), ++order)
      if (!std::isnan(p->offset)) entries_.push_back({p->offset, order, p});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.offset < b.offset || (a.offset == b.offset && a.order < b.order);
    });
  }

  // The nearest point within tol in both offset and height and in distance; of equally near points the
  // later one on the line.
  SfSectionPoint* Nearest(const SfSectionPoint* point, double tol) const {
    const Entry* best = nullptr;
    double bestD = 0.0;
    GeoPoint2d to;
    vSfSectPtGetXY(&to, point);
    Scan(point->offset, tol, [&](const Entry& e) {
      if (!boSfSectPtEqual(e.point, point, tol)) return;
      GeoPoint2d xy;
      vSfSectPtGetXY(&xy, e.point);
      const double d = dGeoDistance(&xy, &to);
      if (d > tol) return;
      if (!best || d < bestD || (d == bestD && e.order > best->order)) {
        best = &e;
        bestD = d;
      }
    });
    return best ? best->point : nullptr;
  }

  // The first point, in line order, that starts a segment equal to the one from point to its next point.
  SfSectionPoint* Segment(const SfSectionPoint* point) const {
    const SfSectionPoint* next = pSfSectPtGetNext(point);
    if (!next) return nullptr;
    const Entry* best = nullptr;
    Scan(point->offset, kSegmentTol, [&](const Entry& e) {
      const SfSectionPoint* r = pSfSectPtGetNext(e.point);
      if (!r || !boSfSectPtEqual(point, e.point, kSegmentTol) || !boSfSectPtEqual3(next, r, kSegmentTol)) return;
      if (!best || e.order < best->order) best = &e;
    });
    return best ? best->point : nullptr;
  }

 private:
  struct Entry {
    float offset;  // the point's offset
    int order;     // its place on the line
    SfSectionPoint* point;
  };

  // Every entry whose offset may lie within tol of x (a little wider, the exact test is the caller's).
  template <typename Visit>
  void Scan(float x, double tol, Visit visit) const {
    if (std::isnan(x)) return;
    const double slack = 1e-6 * (1.0 + std::fabs(static_cast<double>(x)));
    const double lo = static_cast<double>(x) - tol - slack;
    const double hi = static_cast<double>(x) + tol + slack;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), lo,
                               [](const Entry& e, double v) { return static_cast<double>(e.offset) < v; });
    for (; it != entries_.end() && static_cast<double>(it->offset) <= hi; ++it) visit(*it);
  }

  std::vector<Entry> entries_;
};

bool HasText(const SfMassTypeLayer* m) {
  return (m->name && *m->name) || (m->text && !m->text->empty());
}

// The section line of the code-source member; null without one.
const SfSectionLine* CodeSourceLine(const SfSection* section, const SfMassTypeLayerList* list) {
  const SfMassTypeLayer* m = pSfXsBuildCodeSourceMember(list);
  return m && section ? pSfSectFindLine(section, m->id) : nullptr;
}

// The distinct member lines other than the code source, each with its index, in list order.
struct MemberIndex {
  const SfSectionLine* line;
  PointIndex index;
};

std::vector<MemberIndex> MemberIndexes(const SfSection* section, const SfMassTypeLayerList* list) {
  std::vector<MemberIndex> out;
  if (!section) return out;
  const SfSectionLine* codeSource = CodeSourceLine(section, list);
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
    const SfSectionLine* line = pSfSectFindLine(section, m->id);
    if (!line || line == codeSource) continue;
    // A layer named twice is still one line: it cannot disagree with itself.
    if (std::any_of(out.begin(), out.end(), [&](const MemberIndex& e) { return e.line == line; })) continue;
    out.push_back({line, PointIndex(line)});
  }
  return out;
}

int FlagsAt(const SfSectionPoint* point, const std::vector<MemberIndex>& members, double tol) {
  int found = 0;
  for (const MemberIndex& m : members) {
    const SfSectionPoint* q = m.index.Nearest(point, tol);
    const int flags = q ? iSfSectPtGetFlags(q) : 0;
    if (flags == 0) continue;
    if (found != 0) return 0;  // two members disagree about who the point belongs to
    found = flags;
  }
  return found;
}

// A standalone copy of the member's line as it is joined: selected, moved and reversed. Null when the
// selection keeps nothing (a flag selection that is no number selects nothing).
SfCalcSectLinePtr JoinMemberCopy(const SfSectionLine* line, const SfMassTypeLayer* m) {
  SfCalcSectLinePtr copy(SfPlanMemberSelectedCopy(line, m, HasText(m)));
  if (!copy) return nullptr;
  if (std::fabs(static_cast<double>(m->offset)) >= kOffsetTol && (m->method == 1 || m->method == 2))
    vSfSectLineAdjust(copy.get(), m->method, m->offset);
  if (m->flags & kSfComposedMemberReverse) vSfSectLineReverse(copy.get());
  return copy;
}

}  // namespace

const SfMassTypeLayer* pSfXsBuildCodeSourceMember(const SfMassTypeLayerList* list) {
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m))
    if (m->flags & kSfComposedMemberCodeSource) return m;
  return nullptr;
}

GrLine* SfXsBuildJoinedLayerLine(const SfDb* db, const SfSection* section, const SfLayerName* record) {
  if (!section || !record) return nullptr;
  const SfMassTypeLayerList* list = &record->layers;
  SfCalcSectionPtr copy(SfSectCreate());
  if (!copy) return nullptr;
  vSfSectCopy(copy.get(), section);
  if (!boSfPlanCollectLayerLines(db, copy.get(), list, 0)) return nullptr;

  std::vector<SfLayerId> ids;
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); m; m = pSfMassTypeLayerNext(m)) {
    if (SfSectionLine* line = pSfSectFindLine(copy.get(), m->id)) {
      SfCalcSectLinePtr member = JoinMemberCopy(line, m);
      if (member)
        vSfSectLineCopyKeepId(line, member.get());
      else
        vSfSectRemoveLine(copy.get(), line);  // the member selects nothing: it joins nothing
    }
    ids.push_back(m->id);
  }
  if (ids.empty()) return nullptr;
  const SfMassTypeLayer* source = pSfXsBuildCodeSourceMember(list);
  const SfLayerId start = source ? source->id : ids.front();
  return SfPlanJoinedLine(copy.get(), ids.data(), static_cast<int>(ids.size()), start);
}

void vSfXsBuildCopyCodesFromLine(SfSectionLine* line, const SfSectionLine* reference, double tol) {
  if (!line || !reference || !pSfSectLineGetFirstPt(line)) return;
  const PointIndex index(reference);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    const SfSectionPoint* q = index.Segment(p);
    if (!q) q = index.Nearest(p, tol);
    if (!q) continue;
    vSfSectPtSetCode(p, iSfSectPtGetCode(q));
    vSfSectPtSetFlags(p, iSfSectPtGetFlags(q));
  }
}

void vSfXsBuildNumberUncodedPts(SfSectionLine* line, SfCode startCode) {
  if (!line) return;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (iSfSectPtGetCode(p) != 0) continue;
    SfCode code = startCode;
    if (const SfSectionPoint* left = pSfSectPtGetPrev(p)) {
      const SfCode prev = iSfSectPtGetCode(left);
      int major = iSfCodeGetMajor(prev), middle = iSfCodeGetMiddle(prev), minor = iSfCodeGetMinor(prev);
      vSfCodeStepMinor(&major, &middle, &minor);
      code = iSfCodeMakeSide(major, middle, minor, prev < 0 ? kSfSideLeft : kSfSideRight);
    }
    vSfSectPtSetCode(p, code);
    vSfSectPtSetFlags(p, 0);
  }
}

void vSfXsBuildJoinedLayerCodes(const SfMassTypeLayerList* list, const SfSection* section, SfSectionLine* line,
                                const SfSectionLine* codeSource, double tol) {
  if (!line) return;
  const SfSectionLine* reference = codeSource;
  for (const SfMassTypeLayer* m = pSfMassTypeLayerListFirst(list); !reference && m && section;
       m = pSfMassTypeLayerNext(m)) {
    const int number = iSfLayerIdGetNumber(m->id);
    if (number >= kTunnelLayerFirst && number <= kTunnelLayerLast) reference = pSfSectFindLine(section, m->id);
  }
  if (!reference) return;
  vSfXsBuildCopyCodesFromLine(line, reference, tol);
  vSfXsBuildNumberUncodedPts(line, iSfCodeMakeSide(0, 0, 1, kSfSideRight));
}

void vSfXsBuildComposedFlags(SfSectionLine* line, const SfSection* section, const SfMassTypeLayerList* list,
                             double tol) {
  if (!line || !section) return;
  const std::vector<MemberIndex> members = MemberIndexes(section, list);
  if (members.empty()) return;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    if (iSfSectPtGetFlags(p) != 0) continue;
    const int flags = FlagsAt(p, members, tol);
    if (flags > 0) vSfSectPtSetFlags(p, flags);
  }
}

int iSfXsBuildMemberFlagsAt(const SfSectionPoint* point, const SfSection* section, const SfMassTypeLayerList* list,
                            double tol) {
  if (!point || !section) return 0;
  return FlagsAt(point, MemberIndexes(section, list), tol);
}

SfSectionLine* pSfXsBuildComposedLayer(SfDb* db, SfSection* section, const SfLayerNameList* /*layerNames*/,
                                       const SfLayerName* record) {
  if (!section || !record || iSfLayerNameGetComposedType(record) != 1) return nullptr;
  const SfLayerId id = record->id;
  const int join = iSfLayerNameGetLayersJoin(record);
  const SfMassTypeLayerList* list = &record->layers;

  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  // The record is in the list the driver hands in, so the line needs no new layer-name record.
  SfSectionLine* line = pSfSectAddLineSorted(section, id);
  if (!line) return nullptr;
  // The line being rebuilt is never its own code source.
  const SfSectionLine* codeSource = CodeSourceLine(section, list);
  if (codeSource == line) codeSource = nullptr;

  if (join == 2) {
    SfCalcHostLinePtr joined(SfXsBuildJoinedLayerLine(db, section, record));
    if (joined) vSfXsBuildSectLineFromLineCopy(line, joined.get());
  } else {
    SfCalcHostLinePtr polygon(SfPlanComposedLayerPolygon(db, section, list));
    if (polygon) {
      SfCalcHostLinePtr outline(SfXsBuildPolygonOutline(polygon.get(), 1));
      if (outline) vSfXsBuildSectLineFromLine(line, outline.get());
      if (iSfLayerNameGetAddCenterPoint(record) && iSfSectLineCountPts(line) > 1) pSfSectLineAddCenterPt(line);
    }
  }
  if (iSfLayerNameGetKeepOpenSpaces(record) == 0) vSfSectLineDeleteUndefined(line);
  if (iSfLayerNameGetCloseContour(record)) pSfSectLineClose(line);
  if (iSfLayerNameGetDeleteRedundantPoints(record)) vSfSectLineRemoveCollinear(line, RedundantTol(db));

  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) vSfSectPtSetCode(p, 0);
  if (join == 2)
    vSfXsBuildJoinedLayerCodes(list, section, line, codeSource, kSfComposedCodeTol);
  else if (codeSource)
    vSfSectLineAssignCodes(line, codeSource, kSfComposedCodeTol);
  vSfXsBuildComposedFlags(line, section, list, RedundantTol(db));

  if (iSfSectLineCountPts(line) < 2) {
    vSfSectRemoveLine(section, line);
    return nullptr;
  }
  return line;
}

void vSfXsBuildMassLayers(SfDb* db, SfSection* section, const SfLayerNameList* layerNames) {
  if (!section || !layerNames) return;
  for (const SfLayerName* rec = pSfLayerNamesGetFirst(layerNames); rec; rec = pSfLayerNameGetNext(rec))
    if (iSfLayerNameGetComposedType(rec) == 1) pSfXsBuildComposedLayer(db, section, layerNames, rec);
}
