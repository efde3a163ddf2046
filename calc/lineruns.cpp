// Joining the runs of a section line.
#include "calc/lineruns.h"

#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

constexpr double kMeetTol = 0.001;

bool Defined(const SfSectionPoint* p) { return p && boSfSectPtIsDefined(p); }

bool Meet(const SfSectionPoint* a, const SfSectionPoint* b) { return boSfSectPtEqual(a, b, kMeetTol); }

// True for a point inside a run too, as only the successor is looked at. The searches below get
// run starts from it because they reach it from the line's first point or from a point without
// height.
bool StartsRun(const SfSectionPoint* p) { return Defined(p) && Defined(pSfSectPtGetNext(p)); }

}  // namespace

SfSectionPoint* pSfCalcFirstRun(const SfSectionLine* line) {
  SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  while (p && !StartsRun(p)) p = pSfSectPtGetNext(p);
  return p;
}

SfSectionPoint* pSfCalcNextRun(const SfSectionPoint* p) {
  if (!p) return nullptr;
  SfSectionPoint* q = pSfSectPtGetNext(p);
  while (Defined(q)) q = pSfSectPtGetNext(q);
  while (q && !StartsRun(q)) q = pSfSectPtGetNext(q);
  return q;
}

SfSectionPoint* pSfCalcRunStart(const SfSectionPoint* p) {
  if (!p) return nullptr;
  while (Defined(pSfSectPtGetPrev(p))) p = pSfSectPtGetPrev(p);
  return const_cast<SfSectionPoint*>(p);
}

SfSectionPoint* pSfCalcRunEnd(const SfSectionPoint* p) {
  if (!p) return nullptr;
  while (Defined(pSfSectPtGetNext(p))) p = pSfSectPtGetNext(p);
  return const_cast<SfSectionPoint*>(p);
}

SfSectionPoint* pSfCalcMoveRun(SfSectionLine* line, SfSectionPoint* before, SfSectionPoint* start, bool reversed) {
  if (!line || !start) return nullptr;
  std::vector<SfSectionPoint*> run;
  // The whole run is collected before anything moves, since moving a point changes the neighbours
  // this walk steps along.
  for (SfSectionPoint* p = start; p; p = pSfSectPtGetNext(p)) {
    run.push_back(p);
    if (!Defined(pSfSectPtGetNext(p))) break;
  }
  if (reversed) {
    // Each point goes directly in front of the same point, so the order of the calls becomes the
    // order in the line: a run 1, 2, 3 taken from its end lands as 3, 2, 1.
    for (auto it = run.rbegin(); it != run.rend(); ++it) vSfSectLineMovePt(line, *it, before);
  } else {
    for (SfSectionPoint* p : run) vSfSectLineMovePt(line, p, before);
  }
  return pSfCalcRunStart(start);
}

SfSectionPoint* pSfCalcJoinRuns(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b) {
  if (!line || !a || !b) return nullptr;
  SfSectionPoint* aEnd = pSfCalcRunEnd(a);
  SfSectionPoint* bEnd = pSfCalcRunEnd(b);
  // With two points or more in b's run, deleting the one that met still leaves a point to move.
  if (aEnd == a || bEnd == b) return nullptr;
  // This is a gap point or null, never part of b's run, so it stays a valid place to insert while
  // that run is taken apart.
  SfSectionPoint* afterA = pSfSectPtGetNext(aEnd);
  if (Meet(aEnd, b)) {  // b's run continues a's
    SfSectionPoint* rest = pSfSectPtGetNext(b);
    vSfSectLineDeletePt(line, b);
    return pSfCalcMoveRun(line, afterA, rest, false);
  }
  if (Meet(aEnd, bEnd)) {  // b's run, turned round, continues a's
    vSfSectLineDeletePt(line, bEnd);
    return pSfCalcMoveRun(line, afterA, b, true);
  }
  // For b's run b, b1, b2 the line then reads b2, b1, a, so the joined run starts at b2, not at a.
  if (Meet(a, b)) {  // b's run, turned round, leads into a's
    SfSectionPoint* rest = pSfSectPtGetNext(b);
    vSfSectLineDeletePt(line, b);
    return pSfCalcMoveRun(line, a, rest, true);
  }
  if (Meet(a, bEnd)) {  // b's run leads into a's
    vSfSectLineDeletePt(line, bEnd);
    return pSfCalcMoveRun(line, a, b, false);
  }
  return nullptr;
}

void vSfCalcOrderLine(SfSectionLine* line) {
  SfSectionPoint* first = pSfSectLineGetFirstPt(line);
  SfSectionPoint* last = pSfSectLineGetLastPt(line);
  if (!first || !last || Meet(first, last)) return;
  if (first->offset > last->offset) vSfSectLineReverse(line);
}

void vSfCalcJoinLineRuns(SfSectionLine* line) {
  if (!line) return;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p;) {
    SfSectionPoint* q = pSfSectPtGetNext(p);
    if (Defined(p) && Defined(q)) {
      GeoPoint2d a, b;
      vSfSectPtGetXY(&a, p);
      vSfSectPtGetXY(&b, q);
      // This is stricter than the meeting of ends: points 0.0008 apart in both offset and height
      // meet, but at a distance of about 0.00113 they are not doubled.
      if (dGeoDistance(&a, &b) <= kMeetTol) {
        // p is not compared again: its new successor is the next point to compare.
        vSfSectLineDeletePt(line, q);
        p = pSfSectPtGetNext(p);
        continue;
      }
    }
    p = q;
  }
  for (SfSectionPoint* a = pSfCalcFirstRun(line); a;) {
    SfSectionPoint* joined = nullptr;
    for (SfSectionPoint* b = pSfCalcNextRun(a); b;) {
      SfSectionPoint* following = pSfCalcNextRun(b);  // found first: a join deletes points of b's run
      if ((joined = pSfCalcJoinRuns(line, a, b))) break;
      b = following;
    }
    // A joined run is tried again against the runs after it, for its new end may meet one already
    // passed over. Earlier runs need no second look: they were compared with both of its ends
    // before.
    a = joined ? joined : pSfCalcNextRun(a);
  }
  vSfSectLineNormalizeGaps(line);
  vSfCalcOrderLine(line);
}
