// Section lines from host lines.
#include "calc/sectlinefromhost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/linereshape.h"
#include "foundation/linewalk.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "vx2gr.h"

void vSfXsBuildElmGetCodeFlags(const GrLine* hostLine, const GrElm* elm, SfCode* code, int* flags) {
  int32_t words[2] = {1, 0};
  const void* data = LiElmGetData(hostLine, elm);
  if (data && iLiLineGetElmDataSize(hostLine) >= static_cast<int>(sizeof words)) std::memcpy(words, data, sizeof words);
  *code = words[0];
  *flags = words[1] & 3;
}

void vSfXsBuildSectLineFromLine(SfSectionLine* line, const GrLine* hostLine) {
  if (!line) return;
  vSfSectLineClear(line);
  const GrElm* prev = nullptr;
  for (const GrElm* e = LiElmGetFirst(hostLine); e; prev = e, e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(hostLine, e, &p);
    SfCode code;
    int flags;
    vSfXsBuildElmGetCodeFlags(hostLine, e, &code, &flags);
    SfSectionPoint* last = pSfSectLineGetLastPt(line);
    SfSectionPoint* point = pSfSectLineInsertPt(line, nullptr);
    if (!point) return;
    point->offset = static_cast<float>(p.x);
    point->height = static_cast<float>(p.y);
    vSfSectPtSetCode(point, code);
    vSfSectPtSetFlags(point, flags);
    double radius = 0.0;
    int largeArc = 0;
    if (prev && last && boLiElmGet2pArc(hostLine, prev, &radius, &largeArc)) {
      SfSectionPoint* outer = iSfCodeGetSide(iSfSectPtGetCode(last)) == 1 ? last : point;
      outer->arc = static_cast<float>(radius);
    }
    if (LiElmGetType(e) == kGrElmInvisible)
      pSfSectLineInsertPtValues(line, nullptr, point->offset, kSfGapHeight, 0);
  }
}

void vSfXsBuildSectLineFromLineCopy(SfSectionLine* line, const GrLine* hostLine) {
  GrLine* copy = LiLineCreate(0, 0, 0);
  if (!copy) return;
  if (hostLine) boLiLineCopy(copy, hostLine);
  vSfXsBuildSectLineFromLine(line, copy);
  vLiLineDelete(copy);
}

namespace {

// Whether an element's point lies in the band that the outline leaves out.
struct Band {
  double limit;
  bool bottom;
  bool Holds(const GrLine* line, const GrElm* e) const {
    double y = pLiElmGetP2d(line, e)->y;
    return bottom ? y < limit : y > limit;
  }
};

bool HasParts(const GrLine* line) {
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e))
    if (LiElmGetType(e) == kGrElmInvisible && LiElmGetNext(e)) return true;
  return false;
}

// Turns a one-ring line so that it starts at the first kept element after a band element; the ring's
// own start then never splits a kept run in two.
void StartAfterBand(GrLine* line, const Band& band) {
  if (HasParts(line)) return;
  GrElm* last = LiElmGetLast(line);
  bool prevInBand = last && band.Holds(line, last);
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    bool inBand = band.Holds(line, e);
    if (prevInBand && !inBand) {
      boYgPolygonListSetStartPoint(line, e);
      return;
    }
    prevInBand = inBand;
  }
}

}  // namespace

namespace {

// Leaves out the band elements of a one-ring line in place (see SfXsBuildPolygonOutline) and turns
// what is left to run from left to right.
void RingOutline(GrLine* line, const Band& band) {
  StartAfterBand(line, band);
  GrElm* kept = nullptr;
  GrElm* pending = nullptr;  // a leading band element, deleted once the walk has moved on
  for (GrElm* e = LiElmGetFirst(line); e;) {
    GrElm* next = LiElmGetNext(e);
    if (pending) {
      vLiLineDeleteElm(line, pending);
      pending = nullptr;
    }
    if (!band.Holds(line, e)) {
      kept = e;
    } else if (kept) {
      boLiElmSetType(line, kept, kGrElmInvisible);
      vLiLineDeleteElm(line, e);
    } else {
      pending = e;
    }
    e = next;
  }
  if (pending) vLiLineDeleteElm(line, pending);
  vLiLineSetAsPolygon(line, 0);
  // A band run at the end leaves an invisible stretch that leads nowhere.
  GrElm* last = LiElmGetLast(line);
  if (last && LiElmGetType(last) == kGrElmInvisible) boLiElmSetType(line, last, kGrElmStraight);
  GrElm* first = LiElmGetFirst(line);
  if (first && last && pLiElmGetP2d(line, first)->x > pLiElmGetP2d(line, last)->x) vLiLineReverse(line);
}

struct LineFree {
  void operator()(GrLine* line) const { vLiLineDelete(line); }
};
using LinePtr = std::unique_ptr<GrLine, LineFree>;

}  // namespace

GrLine* SfXsBuildPolygonOutline(const GrPolygon* polygon, int bottom) {
  if (!polygon) return nullptr;
  GeoBox2d box;
  vYgPolygonGetExtent(polygon, &box);
  const Band band{bottom ? box.minY + 1.0 : box.maxY - 1.0, bottom != 0};
  if (!HasParts(polygon)) {
    GrLine* line = LiLineCreate(0, 0, 0);
    if (!line) return nullptr;
    boLiLineCopy(line, polygon);
    RingOutline(line, band);
    return line;
  }
  // Each part on its own, against the band of the whole polygon; the parts' outlines from left to
  // right, one invisible stretch between each two.
  std::vector<LinePtr> outlines;
  for (const GrElm* part = GoElmGetNextPart(polygon, nullptr); part; part = GoElmGetNextPart(polygon, part)) {
    LinePtr ring(GoLineCopyPart(polygon, part));
    if (!ring) continue;
    GrElm* end = LiElmGetLast(ring.get());
    if (end && LiElmGetType(end) == kGrElmInvisible) boLiElmSetType(ring.get(), end, kGrElmStraight);
    RingOutline(ring.get(), band);
    if (LiElmGetFirst(ring.get())) outlines.push_back(std::move(ring));
  }
  std::stable_sort(outlines.begin(), outlines.end(), [](const LinePtr& a, const LinePtr& b) {
    return pLiElmGetP2d(a.get(), LiElmGetFirst(a.get()))->x < pLiElmGetP2d(b.get(), LiElmGetFirst(b.get()))->x;
  });
  LinePtr line(outlines.empty() ? LiLineCreate(0, 0, 0) : outlines.front().release());
  for (size_t i = 1; line && i < outlines.size(); ++i) {
    boLiElmSetType(line.get(), LiElmGetLast(line.get()), kGrElmInvisible);
    boLiLineAddElements(line.get(), outlines[i].get());
  }
  return line.release();
}

SfSectionLine* SfXsBuildSectLineFromPolygon(const GrPolygon* polygon) {
  GrLine* outline = SfXsBuildPolygonOutline(polygon, 1);
  if (!outline) return nullptr;
  SfSectionLine* line = nullptr;
  if (LiElmGetFirst(outline) && (line = SfSectLineCreate())) vSfXsBuildSectLineFromLine(line, outline);
  vLiLineDelete(outline);
  return line;
}
