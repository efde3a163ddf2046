#include "roaddb/sectionline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/intersect.h"
#include "roaddb/layernames.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"

namespace {

SfSectionLine* NextLine(const SfSectionLine* l) { return static_cast<SfSectionLine*>(pDLinkGetNext(l)); }

int Kind(SfLayerId id) { return iSfLayerIdGetKind(id); }
int Number(SfLayerId id) { return iSfLayerIdGetNumber(id); }

// Releases a line's points and its build information; the line itself stays.
void ReleaseLineContents(SfSectionLine* line) {
  vDLinkFreeAll(&line->points);
  vSfSectLineInfoFree(line->info);
  line->info = nullptr;
}

SfSectionLineInfo* EnsureInfo(SfSectionLine* line) {
  if (!line->info) line->info = new (std::nothrow) SfSectionLineInfo();
  return line->info;
}

// A copy between a theoretical-or-kind-8 line and a physical one carries no codes across.
bool CopyClearsCodes(SfLayerId dst, SfLayerId src) {
  return (boSfLayerIdIsTheoOr8(dst) && boSfLayerIdIsPhys(src)) || (boSfLayerIdIsPhys(dst) && boSfLayerIdIsTheoOr8(src));
}

}  // namespace

SfSectionLine* pSfSectGetFirstLine(const SfSection* section) {
  return section ? static_cast<SfSectionLine*>(section->lines.first) : nullptr;
}
SfSectionLine* pSfSectGetLastLine(const SfSection* section) {
  return section ? static_cast<SfSectionLine*>(section->lines.last) : nullptr;
}
SfSectionLine* pSfSectLineGetNext(const SfSectionLine* line) { return NextLine(line); }
SfSectionLine* pSfSectLineGetPrev(const SfSectionLine* line) {
  return static_cast<SfSectionLine*>(pDLinkGetPrev(line));
}

int iSfSectLineIndexOf(const SfSection* section, const SfSectionLine* line) {
  int i = 0;
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l), ++i)
    if (l == line) return i;
  return -1;
}

SfSectionLine* pSfSectAddLine(SfSection* section, SfSectionLine* before, SfLayerId id) {
  auto* l = static_cast<SfSectionLine*>(pDLinkAddObj(&section->lines, before, nullptr));
  if (!l) return nullptr;
  vDLinkInit(&l->points, sizeof(SfSectionPoint), section->lines.pool);
  l->id = id;
  return l;
}

SfSectionLine* pSfSectFindLine(const SfSection* section, SfLayerId id) {
  return pSfSectFindLineKindNumber(section, Kind(id), Number(id));
}

SfSectionLine* pSfSectFindLineKindNumber(const SfSection* section, int kind, int number) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    if (Kind(l->id) == kind && Number(l->id) == number) return l;
  return nullptr;
}

bool boSfSectHasLineKind(const SfSection* section, int kind) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    if (Kind(l->id) == kind) return true;
  return false;
}

void vSfSectRemoveLine(SfSection* section, SfSectionLine* line) {
  if (!section || !line) return;
  ReleaseLineContents(line);
  vDLinkDeleteObj(&section->lines, line);
}

void vSfSectClearLines(SfSection* section) {
  if (!section) return;
  while (SfSectionLine* l = pSfSectGetFirstLine(section)) vSfSectRemoveLine(section, l);
}

SfSectionLine* SfSectLineCreate() {
  auto* l = static_cast<SfSectionLine*>(std::calloc(1, sizeof(SfSectionLine)));
  if (!l) return nullptr;
  vDLinkInit(&l->points, sizeof(SfSectionPoint), nullptr);
  l->id = lSfLayerIdMake(0, 0);
  return l;
}

void vSfSectLineFree(SfSectionLine* line) {
  if (!line) return;
  ReleaseLineContents(line);
  std::free(line);
}

void vSfSectLineCopy(SfSectionLine* dst, const SfSectionLine* src) {
  if (!dst || !src || dst == src) return;
  ReleaseLineContents(dst);
  bool clearCodes = CopyClearsCodes(dst->id, src->id);
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(src); p; p = pSfSectPtGetNext(p)) {
    SfSectionPoint* q = pSfSectLineInsertPtCopy(dst, nullptr, p);
    if (!q) break;
    if (clearCodes) vSfSectPtSetCode(q, 0);
  }
  dst->id = src->id;
  if (src->info && EnsureInfo(dst)) vSfSectLineInfoCopy(dst->info, src->info);
}

void vSfSectLineCopyKeepId(SfSectionLine* dst, const SfSectionLine* src) {
  if (!dst || !src || dst == src) return;
  SfLayerId own = dst->id;
  vSfSectLineCopy(dst, src);
  dst->id = own;
}

bool boSfSectLineEqualPts(const SfSectionLine* a, const SfSectionLine* b, double tol) {
  if (Kind(a->id) != Kind(b->id) || Number(a->id) != Number(b->id)) return false;
  SfSectionPoint* pa = pSfSectLineGetFirstPt(a);
  SfSectionPoint* pb = pSfSectLineGetFirstPt(b);
  for (; pa && pb; pa = pSfSectPtGetNext(pa), pb = pSfSectPtGetNext(pb))
    if (!boSfSectPtEqualExact(pa, pb, tol)) return false;
  return true;
}

// ---- Build information ----

void vSfSectLineSetBuildMethod(SfSectionLine* line, int32_t value) {
  if (EnsureInfo(line)) line->info->buildMethod = value;
}
void vSfSectLineSetInterMethod(SfSectionLine* line, int32_t value) {
  if (EnsureInfo(line)) line->info->interMethod = value;
}
void vSfSectLineSetBlockName(SfSectionLine* line, const std::string& text) {
  if (EnsureInfo(line)) line->info->blockName = text;
}
void vSfSectLineSetOppositeDiagonal(SfSectionLine* line, bool flag) {
  if (EnsureInfo(line)) line->info->oppositeDiagonal = flag;
}
void vSfSectLineInfoInit(SfSectionLineInfo* info) {
  if (info) *info = SfSectionLineInfo();
}
void vSfSectLineInfoCopy(SfSectionLineInfo* dst, const SfSectionLineInfo* src) {
  if (dst && src && dst != src) *dst = *src;
}
void vSfSectLineInfoFree(SfSectionLineInfo* info) { delete info; }

// ---- Value changes ----

void vSfSectLineAddHeight(SfSectionLine* line, double dz) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    if (boSfSectPtIsDefined(p)) vSfSectPtAddHeight(p, dz);
}

void vSfSectLineShift(SfSectionLine* line, double dx) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    p->offset = static_cast<float>(p->offset + static_cast<float>(dx));
}

void vSfSectLineAdjust(SfSectionLine* line, int mode, double value) {
  if (!line || !line->points.first) return;
  switch (mode) {
    case 1: vSfSectLineAddHeight(line, value); break;
    case 2: vSfSectLineParallel(line, value); break;
    case 3: vSfSectLineShift(line, value); break;
    default: break;
  }
}

// ---- More lines of a section ----

SfSectionLine* pSfSectAddLineSorted(SfSection* section, SfLayerId id) {
  int kind = Kind(id), number = Number(id);
  SfSectionLine* before = pSfSectGetFirstLine(section);
  while (before && !(Kind(before->id) > kind || (Kind(before->id) == kind && Number(before->id) > number)))
    before = NextLine(before);
  return pSfSectAddLine(section, before, id);
}

SfSectionLine* pSfSectAddLineNamed(SfSection* section, SfLayerId id, SfLayerNameList* layerNames) {
  SfSectionLine* l = pSfSectAddLineSorted(section, id);
  vSfLayerNamesAddDefault(layerNames, id);
  return l;
}

SfSectionLine* pSfSectFindLineInGroup(const SfSection* section, SfLayerId id) {
  int n = Number(id);
  int groupEnd = (n - 1) / 5 * 5 + 6;  // one past the group's last number; division truncates toward zero
  for (int k = n; k < groupEnd; ++k)
    if (SfSectionLine* l = pSfSectFindLineKindNumber(section, Kind(id), k)) return l;
  return nullptr;
}

bool boSfSectHasNoKind3or4Lines(const SfSection* section) {
  if (!pSfSectGetFirstLine(section)) return false;
  return !boSfSectHasLineKind(section, 3) && !boSfSectHasLineKind(section, 4);
}

void vSfSectRemoveKind1Lines(SfSection* section) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l;) {
    SfSectionLine* n = NextLine(l);
    if (Kind(l->id) == 1 && Number(l->id) < 100) vSfSectRemoveLine(section, l);
    l = n;
  }
}

int iSfSectLineCompareId(const void* a, const void* b) {
  const SfSectionLine* la = *static_cast<SfSectionLine* const*>(a);
  const SfSectionLine* lb = *static_cast<SfSectionLine* const*>(b);
  int ka = Kind(la->id), kb = Kind(lb->id), na = Number(la->id), nb = Number(lb->id);
  if (ka > kb || (ka == kb && na > nb)) return 1;
  return ka == kb && na == nb ? 0 : -1;
}

void vSfSectSortLines(SfSection* section) {
  if (section) vDLinkSort(&section->lines, iSfSectLineCompareId);
}

// ---- Selections ----

namespace {

SfSectionPoint* PtNext(const SfSectionPoint* p) { return pSfSectPtGetNext(p); }
SfSectionPoint* PtPrev(const SfSectionPoint* p) { return pSfSectPtGetPrev(p); }
bool Defined(const SfSectionPoint* p) { return boSfSectPtIsDefined(p); }

// Frees a standalone line when a selection leaves early.
struct LineGuard {
  SfSectionLine* line;
  ~LineGuard() { vSfSectLineFree(line); }
  SfSectionLine* Release() {
    SfSectionLine* l = line;
    line = nullptr;
    return l;
  }
};

SfSectionLine* NewLineWithId(SfLayerId id) {
  SfSectionLine* l = SfSectLineCreate();
  if (l) l->id = id;
  return l;
}

void AppendGap(SfSectionLine* line, float offset) { pSfSectLineInsertPtValues(line, nullptr, offset, kSfGapHeight, 0); }
void AppendCopy(SfSectionLine* line, const SfSectionPoint* p) { pSfSectLineInsertPtCopy(line, nullptr, p); }

// What a selection does with one point of the line it walks.
enum class Keep {
  Drop,     // left out; a gap closes the kept run before it
  Copy,     // copied
  GapCopy,  // copied after a gap, opening a kept run
  CopyGap,  // copied before a gap, closing a kept run
};

// Builds a new line with the id of line from the points that choose keeps. Gaps between kept runs and
// after undefined points come out once each, and the result's gaps are normalized.
template <class Choose>
SfSectionLine* SelectPoints(const SfSectionLine* line, Choose choose) {
  LineGuard out{NewLineWithId(line->id)};
  if (!out.line) return nullptr;
  bool lastWasGap = true;
  bool prevUndefined = false;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p)) {
    if (prevUndefined && !lastWasGap) {
      AppendGap(out.line, p->offset);
      lastWasGap = true;
    }
    switch (choose(p)) {
      case Keep::Copy:
        AppendCopy(out.line, p);
        lastWasGap = false;
        break;
      case Keep::GapCopy:
        AppendGap(out.line, p->offset);
        AppendCopy(out.line, p);
        lastWasGap = false;
        break;
      case Keep::CopyGap:
        AppendCopy(out.line, p);
        AppendGap(out.line, p->offset);
        lastWasGap = true;
        break;
      case Keep::Drop:
        if (!lastWasGap) {
          AppendGap(out.line, p->offset);
          lastWasGap = true;
        }
        break;
    }
    prevUndefined = !Defined(p);
  }
  vSfSectLineNormalizeGaps(out.line);
  return out.Release();
}

bool HasRanges(const char* ranges) { return ranges && *ranges; }

// Reduces a line by a non-empty range list into a new line held by guard; the line itself otherwise.
const SfSectionLine* Reduced(const SfSectionLine* line, const char* ranges, LineGuard* guard) {
  if (!HasRanges(ranges)) return line;
  guard->line = pSfSectLineCopyByCodeRanges(line, ranges);
  return guard->line;
}

}  // namespace

SfSectionLine* pSfSectLineCopyByCodeRanges(const SfSectionLine* line, const char* ranges) {
  auto in = [ranges](const SfSectionPoint* p) { return p && boSfCodeInRangeList(ranges, iSfSectPtGetCode(p)); };
  return SelectPoints(line, [&in](const SfSectionPoint* p) {
    SfCode c = iSfSectPtGetCode(p);
    int side = c == 0 ? 0 : c < 0 ? 1 : 2;
    SfSectionPoint* next = PtNext(p);
    SfSectionPoint* prev = PtPrev(p);
    if (in(p)) return Keep::Copy;
    if (side == 0 && (in(next) || in(prev))) return Keep::Copy;
    if ((side == 2 || side == 0) && in(next)) return Keep::GapCopy;
    if ((side == 1 || side == 0) && in(prev)) return Keep::CopyGap;
    return Keep::Drop;
  });
}

SfSectionLine* pSfSectLineCopyByFlag(const SfSectionLine* line, const std::string* filter) {
  if (!filter) {
    SfSectionLine* copy = SfSectLineCreate();
    if (copy) vSfSectLineCopy(copy, line);
    return copy;
  }
  // A filter that is no number is refused here, before a line exists that its exception would leave
  // behind.
  (void)boSfFlagFilterAccepts(*filter, 0);
  auto accepts = [filter](const SfSectionPoint* p) { return boSfFlagFilterAccepts(*filter, iSfSectPtGetFlags(p)); };
  return SelectPoints(line, [&accepts](const SfSectionPoint* p) {
    if (accepts(p)) return Keep::Copy;
    SfSectionPoint* n = PtNext(p);
    if (n && accepts(n)) return Keep::GapCopy;
    return Keep::Drop;
  });
}

SfSectionLine* pSfSectLineSelectPts(const SfSectionLine* line, const std::string* filter, const char* ranges) {
  if (!filter) return pSfSectLineCopyByCodeRanges(line, ranges);
  LineGuard flagged{pSfSectLineCopyByFlag(line, filter)};
  if (!flagged.line) return nullptr;
  return pSfSectLineCopyByCodeRanges(flagged.line, ranges);
}

SfSectionLine* pSfSectLineCopyCodeRuns(const SfSectionLine* line, const char* ranges) {
  LineGuard out{NewLineWithId(line->id)};
  if (!out.line) return nullptr;
  bool lastWasGap = false;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p)) {
    if (Defined(p) && boSfCodeInRangeList(ranges, iSfSectPtGetCode(p))) {
      AppendCopy(out.line, p);
      lastWasGap = false;
    } else if (!lastWasGap) {
      AppendGap(out.line, p->offset);
      lastWasGap = true;
    }
  }
  boSfSectLineTrimUndefined(out.line);
  return out.Release();
}

// ---- Runs ----

int iSfSectLineCountRuns(const SfSectionLine* line) {
  int n = 0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p))
    if (Defined(p) && (!PtPrev(p) || !Defined(PtPrev(p)))) ++n;
  return n;
}

SfSectionPoint* pSfSectLineGetRun(const SfSectionLine* line, int n) {
  if (n < 1) return nullptr;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p))
    if (Defined(p) && (!PtPrev(p) || !Defined(PtPrev(p))) && --n == 0) return p;
  return nullptr;
}

SfSectionLine* pSfSectLineCopyRun(const SfSectionLine* line, int n) {
  SfSectionPoint* start = pSfSectLineGetRun(line, n);
  if (!start) return nullptr;
  SfSectionLine* copy = SfSectLineCreate();
  if (!copy) return nullptr;
  vSfSectLineAppendRun(start, copy);
  vSfSectLineSortRuns(copy);
  return copy;
}

SfSectionPoint* pSfSectPtNextRunStart(const SfSectionPoint* point) {
  bool seenGap = false;
  for (const SfSectionPoint* p = point; p; p = PtNext(p)) {
    if (!Defined(p))
      seenGap = true;
    else if (seenGap)
      return const_cast<SfSectionPoint*>(p);
  }
  return nullptr;
}

SfSectionPoint* pSfSectPtRunEnd(const SfSectionPoint* point) {
  const SfSectionPoint* p = point;
  while (p && PtNext(p) && Defined(PtNext(p))) p = PtNext(p);
  return const_cast<SfSectionPoint*>(p);
}

SfSectionPoint* pSfSectPtAfterGap(const SfSectionPoint* point) {
  for (const SfSectionPoint* p = point; p; p = PtNext(p))
    if (!Defined(p)) return PtNext(p);
  return nullptr;
}

void vSfSectLineAppendRun(const SfSectionPoint* point, SfSectionLine* dst) {
  for (const SfSectionPoint* p = point; p && Defined(p); p = PtNext(p)) AppendCopy(dst, p);
}

void vSfSectLineAppendAfterGap(SfSectionLine* dst, const SfSectionLine* src) {
  if (SfSectionPoint* last = pSfSectLineGetLastPt(dst)) {
    SfSectionPoint* gap = pSfSectLineInsertPtCopy(dst, nullptr, last);
    if (gap) {
      gap->height = kSfGapHeight;
      vSfSectPtSetCode(gap, 0);
    }
  }
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(src); p; p = PtNext(p)) AppendCopy(dst, p);
}

void vSfSectLineCopyRunEnds(SfSectionLine* dst, const SfSectionLine* src) {
  // Leading gap points start no run.
  SfSectionPoint* first = pSfSectLineGetFirstPt(src);
  if (first && !Defined(first)) first = pSfSectPtNextRunStart(first);
  for (SfSectionPoint* p = first; p; p = pSfSectPtNextRunStart(p)) {
    SfSectionPoint* end = pSfSectPtRunEnd(p);
    AppendCopy(dst, p);
    AppendCopy(dst, end);
    if (PtNext(end)) AppendCopy(dst, PtNext(end));
  }
}

SfSectionLine* pSfSectLeftmostLine(const SfSection* section) {
  SfSectionLine* best = pSfSectGetFirstLine(section);
  for (SfSectionLine* l = best ? NextLine(best) : nullptr; l; l = NextLine(l)) {
    SfSectionPoint* a = pSfSectLineGetFirstPt(best);
    SfSectionPoint* b = pSfSectLineGetFirstPt(l);
    if (a && b && b->offset < a->offset) best = l;
  }
  return best;
}

namespace {

int CompareTol(double a, double b) {
  if (boGeoEqual(a, b)) return 0;
  return a > b ? 1 : -1;
}
const SfSectionPoint* Pt(const void* p) { return *static_cast<SfSectionPoint* const*>(p); }

}  // namespace

int iSfSectPtCompareOffset(const void* a, const void* b) { return CompareTol(Pt(a)->offset, Pt(b)->offset); }
int iSfSectPtCompareHeight(const void* a, const void* b) { return CompareTol(Pt(a)->height, Pt(b)->height); }
int iSfSectPtCompareHeightDesc(const void* a, const void* b) { return CompareTol(Pt(b)->height, Pt(a)->height); }

// Sorts by offset without handing a sort the tolerance compare (equality by tolerance is not
// transitive, so it is no order a sort may rely on). The points are first put in groups: over the
// offsets in ascending order, a group starts at its smallest offset and takes every following offset
// equal to that one by the tolerance compare. The groups follow each other by offset and the points
// of a group keep the order they had on the line; group number and old position make a strict order.
// Where the tolerance compare is itself an order (offsets equal by it are equal to the same others),
// the groups are exactly its classes of equal offsets, so the result is one that sorting with it can
// give: ascending classes, equal offsets in some order, here their own. Otherwise no point is put
// before another whose offset is smaller by the tolerance or more. A NaN offset sorts last.
void vSfSectLineSortByOffset(SfSectionLine* line) {
  if (!line || !line->points.first || line->points.first == line->points.last) return;
  struct Entry {
    SfSectionPoint* point;
    size_t position;  // on the line before the sort
    size_t group;     // group of offsets equal to the group's smallest by the tolerance compare
  };
  std::vector<Entry> entries;
  try {
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
      entries.push_back({p, entries.size(), 0});
  } catch (const std::bad_alloc&) {
    return;  // the line stays as it was
  }
  auto offsetLess = [](const Entry& a, const Entry& b) {
    const bool aNan = std::isnan(a.point->offset), bNan = std::isnan(b.point->offset);
    if (aNan != bNan) return bNan;  // numbers before NaN
    if (!aNan && a.point->offset != b.point->offset) return a.point->offset < b.point->offset;
    return a.position < b.position;
  };
  std::sort(entries.begin(), entries.end(), offsetLess);
  size_t group = 0;
  float groupStart = entries.front().point->offset;
  for (Entry& e : entries) {
    if (!boGeoEqual(groupStart, e.point->offset)) {
      ++group;
      groupStart = e.point->offset;
    }
    e.group = group;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.group != b.group ? a.group < b.group : a.position < b.position;
  });
  // Relinks the points in the new order.
  DLinkList& points = line->points;
  void* prev = nullptr;
  for (Entry& e : entries) {
    e.point->links.prev = prev;
    e.point->links.next = nullptr;
    if (prev)
      static_cast<SfSectionPoint*>(prev)->links.next = e.point;
    else
      points.first = e.point;
    prev = e.point;
  }
  points.last = prev;
}

void vSfSectLineSortRuns(SfSectionLine* line) {
  if (!line) return;
  SfSection* runs = SfSectCreate();
  if (!runs) return;
  int k = 100;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtAfterGap(p), ++k) {
    SfSectionLine* run = pSfSectAddLineSorted(runs, lSfLayerIdMake(1, k));
    if (!run) {
      vSfSectFree(runs);
      return;  // the line stays as it was
    }
    vSfSectLineAppendRun(p, run);
  }
  vSfSectLineClear(line);
  for (SfSectionLine* l = pSfSectGetFirstLine(runs); l; l = NextLine(l)) vSfSectLineSortByOffset(l);
  while (SfSectionLine* leftmost = pSfSectLeftmostLine(runs)) {
    vSfSectLineAppendAfterGap(line, leftmost);
    vSfSectRemoveLine(runs, leftmost);
  }
  vSfSectFree(runs);
}

// ---- Height distance between two lines ----

namespace {

// Folds fn(difference) over the defined points of each line against the other's height there.
template <typename Fold>
void ForEachHeightDiff(const SfSectionLine* a, const SfSectionLine* b, Fold fold) {
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(a); p; p = PtNext(p)) {
    if (!Defined(p)) continue;
    double hb = dSfSectLineHeightAt(b, p->offset);
    if (hb > kSfDefinedAbove) fold(hb - p->height);
  }
  for (SfSectionPoint* q = pSfSectLineGetFirstPt(b); q; q = PtNext(q)) {
    if (!Defined(q)) continue;
    double ha = dSfSectLineHeightAt(a, q->offset);
    if (ha > kSfDefinedAbove) fold(q->height - ha);
  }
}

}  // namespace

double dSfSectLinesMinHeightDiff(const SfSectionLine* a, const char* /*ignored*/, const SfSectionLine* b,
                                 const char* rangesB) {
  LineGuard gb{nullptr};
  const SfSectionLine* rb = Reduced(b, rangesB, &gb);
  double best = kSfUndefinedD;
  bool any = false;
  if (rb)
    ForEachHeightDiff(a, rb, [&](double d) {
      if (!any || d < best) best = d;
      any = true;
    });
  return best;
}

double dSfSectLinesMinHeightDist(const SfSectionLine* a, const char* rangesA, const SfSectionLine* b,
                                 const char* rangesB) {
  LineGuard ga{nullptr}, gb{nullptr};
  const SfSectionLine* ra = Reduced(a, rangesA, &ga);
  const SfSectionLine* rb = Reduced(b, rangesB, &gb);
  double best = kSfUndefinedD;
  bool any = false;
  if (ra && rb)
    ForEachHeightDiff(ra, rb, [&](double d) {
      d = std::fabs(d);
      if (!any || d < best) best = d;
      any = true;
    });
  return best;
}

// ---- Extents ----

namespace {

// Adds the defined points of a line and its arcs to box; true when a point was added.
bool AddLineExtent(const SfSectionLine* line, GeoBox2d* box) {
  bool any = false;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p)) {
    if (!Defined(p)) continue;
    GeoPoint2d xy{p->offset, p->height};
    vGeoBox2dAddPoint(box, &xy);
    any = true;
    double arc = dSfSectPtSegArc(p);
    if (arc == 0.0) continue;
    const SfSectionPoint* q = PtPrev(p);
    GeoPoint2d from{q->offset, q->height}, centre;
    double radius, start, sweep;
    if (!boGeoArcFrom2Points(&from, &xy, arc, false, &centre, &radius, &start, &sweep)) continue;
    GeoBox2d arcBox;
    vGeoArcExtent(&centre, radius, start, sweep, &arcBox);
    vGeoBox2dAddBox(box, &arcBox);
  }
  return any;
}

void AddPtExtent(const SfSection* section, GeoBox2d* box) {
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = PtNext(p)) {
      if (!Defined(p)) continue;
      box->minX = std::min<double>(box->minX, p->offset);
      box->maxX = std::max<double>(box->maxX, p->offset);
      box->minY = std::min<double>(box->minY, p->height);
      box->maxY = std::max<double>(box->maxY, p->height);
    }
}

void StartPtBox(GeoBox2d* box) { *box = GeoBox2d{99999.0, 99999.0, -99999.0, -99999.0}; }

}  // namespace

int iSfSectLineGetExtent(const SfSectionLine* line, GeoBox2d* box, const char* ranges, const std::string* filter) {
  vGeoBox2dSetEmpty(box);
  LineGuard selected{nullptr};
  const SfSectionLine* l = line;
  if (boSfLayerIdIsTheoOr8(line->id) && (HasRanges(ranges) || filter)) {
    selected.line = pSfSectLineSelectPts(line, filter, ranges);
    if (!selected.line) return 0;
    l = selected.line;
  }
  return AddLineExtent(l, box) ? 1 : 0;
}

int iSfSectGetKindExtent(const SfSection* section, GeoBox2d* box, int kind) {
  vGeoBox2dSetEmpty(box);
  bool any = false;
  for (SfSectionLine* l = pSfSectGetFirstLine(section); l; l = NextLine(l))
    if (Kind(l->id) == kind && AddLineExtent(l, box)) any = true;
  return any ? 1 : 0;
}

int iSfSectGetLinesExtent(const SfSection* section, const SfLayerId* ids, int count, GeoBox2d* box) {
  vGeoBox2dSetEmpty(box);
  bool any = false;
  for (int i = 0; i < count; ++i)
    if (SfSectionLine* l = pSfSectFindLine(section, ids[i]); l && AddLineExtent(l, box)) any = true;
  return any ? 1 : 0;
}

int iSfSectsGetKindExtent(const SfSectionSet* set, GeoBox2d* box, int kind) {
  vGeoBox2dSetEmpty(box);
  bool any = false;
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) {
    for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = NextLine(l)) {
      if (kind != -1 && Kind(l->id) != kind) continue;
      GeoBox2d lb;
      vGeoBox2dSetEmpty(&lb);
      if (!AddLineExtent(l, &lb)) continue;
      lb.minX += s->chainage;
      lb.maxX += s->chainage;
      vGeoBox2dAddBox(box, &lb);
      any = true;
    }
  }
  return any ? 1 : 0;
}

void vSfSectGetPtExtent(const SfSection* section, GeoBox2d* box) {
  StartPtBox(box);
  AddPtExtent(section, box);
}

void vSfSectsGetPtExtent(const SfSectionSet* set, GeoBox2d* box) {
  StartPtBox(box);
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s)) AddPtExtent(s, box);
}

double dSfSectLineMinHeight(const SfSectionLine* line) {
  double h = 99999.0;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p))
    if (Defined(p) && p->height < h) h = p->height;
  return h < 99999.0 ? h : kSfUndefinedD;
}

double dSfSectLineMaxHeight(const SfSectionLine* line) {
  double h = kSfUndefinedD;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = PtNext(p))
    if (Defined(p) && p->height > h) h = p->height;
  return h;
}
