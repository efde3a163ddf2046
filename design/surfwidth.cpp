// Width and slope of surfaces at a section, and the crossings of sections with host lines.
#include "design/surfwidth.h"

#include <cmath>

#include "design/design.h"
#include "design/sectionskew.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "foundation/intersect.h"
#include "roaddb/alignlines.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

// The same tolerance decides when an arc's end touches the segment, and how near the centre a
// crossing must lie to get side 0.
constexpr double kJointTol = 0.0005;  // a crossing this close to an element's end counts (a joint)
// Doubles as the start value of the minimum searches. The searched lines reach only 1000, so a
// crossing found on them always beats it.
constexpr double kNoCrossing = 1e6;   // distance reported when nothing is crossed
constexpr double kReach = 1000.0;     // length of the searched section line on each side
constexpr double kMinWidth = 0.001;   // width that stands for a width of 0 when the height differs

// The cutoff lies just above the undefined value -99999, so a real height or slope must stay above
// -99998.
bool Defined(double v) { return v > -99998.0; }
bool IsZero(double v) { return boGeoEqual(v, 0.0); }
int SideOf(SfCode code) { return iSfCodeGetSide(code); }

// Whether a crossing of an element counts: on the element, or at one of its ends.
bool Counts(const GrLine* line, const GrElm* e, const GeoPoint2d& x, int flag) {
  // Flag 0 means the crossing lies on the element itself. Any other crossing counts only close to
  // an end, so a section passing through the joint of two elements is not lost to rounding on both
  // of them.
  if (flag == 0) return true;
  GeoPoint2d p, q;
  vLiElmGetP2d(line, e, &p);
  vLiElmGetEndP2d(line, e, &q);
  return dGeoDistance(&x, &p) < kJointTol || dGeoDistance(&x, &q) < kJointTol;
}

// Calls f(element, crossing) for every counted crossing of the line with the segment a-b.
template <class F>
void ForEachCrossing(const GrLine* line, const GeoPoint2d& a, const GeoPoint2d& b, F&& f) {
  // A crossing at a joint can be passed to f twice, once for each adjoining element. The callers
  // keep a crossing only when it is strictly nearer, so the repeat does no harm.
  for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d x[2];
    // Starting at 1 makes a crossing whose flag was not set pass the end test instead of counting
    // outright.
    int flag[2] = {1, 1};
    int n = iSfLineElmCrossSegment(line, e, a, b, &x[0], &x[1], &flag[0], &flag[1], kJointTol);
    for (int i = 0; i < n && i < 2; ++i)
      if (Counts(line, e, x[i], flag[i])) f(e, x[i]);
  }
}

// Cheap rejection before the walk over the elements. It compares bounding boxes only, so false
// does not mean that there is a crossing.
bool BoxMissesLine(const GrLine* line, const GeoPoint2d& a, const GeoPoint2d& b) {
  GeoBox2d ext, box;
  vGeoBox2dSetEmpty(&ext);
  vLiLineGetExtent(line, &ext);
  pGeoBox2dInitPoints(&box, &a, &b);
  return !boGeoBox2dOverlap(&ext, &box);
}

// The half-line search from a start point: -1 when nothing is searched (nothing written), else 0 or 1
// with the distance (1e6 for none) and, when found, the crossing.
int Nearest(const GrLine* line, const SfSection* section, const SfSectionPoint* start, int side, double* dist,
            GeoPoint2d* point) {
  // Callers rely on the difference between -1 and 0: after -1 the distance is unset, after 0 it
  // holds 1e6.
  if (!line || !section || !start) return -1;
  double o = start->offset;
  GeoPoint2d a, origin, b;
  // Beginning slightly inward catches a line that runs right through the start point. For side 1
  // and offset -3.5 the search runs from -3.499 to -1003.5.
  vSfSectGetPlanPoint(section, side == 1 ? o + 0.001 : o - 0.001, &a);
  vSfSectGetPlanPoint(section, o, &origin);
  float far = side == 1 ? start->offset - static_cast<float>(kReach) : start->offset + static_cast<float>(kReach);
  vSfSectGetPlanPoint(section, far, &b);
  if (BoxMissesLine(line, a, b)) return -1;
  double best = kNoCrossing;
  bool found = false;
  GeoPoint2d at{};
  ForEachCrossing(line, a, b, [&](const GrElm*, const GeoPoint2d& x) {
    // Measured from the true start point, not from the shifted beginning, so a line through the
    // start point gives a width of 0.
    double d = dGeoDistance(&origin, &x);
    if (d < best) {
      best = d;
      at = x;
      found = true;
    }
  });
  *dist = std::fabs(best);
  if (found && point) *point = at;
  return found ? 1 : 0;
}

// Height of a line at the chainage of a point on it, reduced by the tilt height on a tilted section.
bool LineHeightAt(const SfSection* section, const GrLine* line, const GeoPoint2d& p, double maxDist, double* h) {
  // The chainage is looked up on the line itself, not taken from the section, because the two need
  // not share their chainage. On failure h stays untouched.
  double chain = 0.0;
  if (!boSfAlignLineGetChainAtPoint(line, p, maxDist, nullptr, &chain)) return false;
  double v = dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(line), line, chain);
  if (!Defined(v)) return false;
  // Brings the height into the section's own frame: with a tilt height of 2.0, a line at 102.5
  // becomes 100.5.
  if (section->flags & kSfSectTilted) v -= section->tiltHeight;
  *h = v;
  return true;
}

// Height of the line where the whole section crosses it nearest to the centre.
bool LineHeightAtSectionCrossing(const SfSection* section, const GrLine* line, double* h) {
  // Searches both sides over the full reach, regardless of a surface's side or start point. The
  // height in x.z is not used; LineHeightAt derives it from the plan position.
  double d = 0.0;
  GeoPoint3d x{};
  int side = 0;
  if (!boSfSectCrossLineNearest3d(line, section, 0, &d, &x, &side)) return false;
  return LineHeightAt(section, line, GeoPoint2d{x.x, x.y}, 0.01, h);
}

double SlopeOver(double rise, double width, double defaultSlope) {
  return IsZero(width) ? defaultSlope : rise / std::fabs(width);
}

// The last-slope rule: a defined slope over a width hands itself on, any other surface takes it.
void PassLastSlope(double width, double* slope, double* lastSlope) {
  // Example: -0.025 over a width of 3 is handed on; a following surface of width 0 with slope 0.04
  // then has its slope replaced by -0.025.
  if (Defined(*slope) && !IsZero(width))
    *lastSlope = *slope;
  else
    *slope = *lastSlope;
}

// A surface's own width and slope at the section; false when it has no value there.
bool OwnValues(const SfSurface* s, const SfSection* section, int jump, double* w, double* sl) {
  return iSfSurfaceWidthSlopeAt(s, section->chainage, w, sl, jump) != 0;
}

using OuterTest = bool (*)(double slope);

// Begins with the next surface outward, so the given surface itself is not tested. The run ends at
// the first surface with another major code, even if the wanted code comes again further out.
bool OuterRun(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface, const SfSection* section,
              const SfSectionPoint* start, int side, int major, OuterTest stops) {
  // Shared by the whole walk, so a surface without a slope is tested with the slope of the one
  // before it, or with 0 at the beginning.
  double last = 0.0;
  for (const SfSurface* t = pSfSurfaceOuter(surface, side); t && iSfCodeGetMajor(t->number) == major;
       t = pSfSurfaceOuter(t, side)) {
    double w = 0.0, sl = 0.0;
    // Surfaces without values at the section are passed over and do not end the run.
    if (boSfSurfaceGetSectWidthSlope(db, group, t, section, start, &w, &sl, &last) && stops(sl)) return false;
  }
  return true;
}

}  // namespace

// ---- crossings ----

int iSfLineElmCrossSegment(const GrLine* line, const GrElm* elm, const GeoPoint2d& a, const GeoPoint2d& b,
                           GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2, double tolerance) {
  // The host's own result wins; the arc ends are tried only when it reports no crossing.
  int n = iLiElmIntersectLine(line, elm, a, b, p1, p2, flag1, flag2);
  if (n > 0) return n;
  double radius = 0.0;
  int large = 0;
  // Elements without a radius are done here, as only arcs get the touch test.
  if (!boLiElmGetRadius(line, elm, &radius, &large)) return 0;
  // An arc that just touches the segment at one of its ends.
  GeoPoint2d ends[2];
  vLiElmGetP2d(line, elm, &ends[0]);
  vLiElmGetEndP2d(line, elm, &ends[1]);
  // The first touching end is returned alone, so an arc touching with both ends yields its start
  // point, and p2 and flag2 are not set by this step.
  for (const GeoPoint2d& p : ends) {
    GeoPoint2d foot;
    if (iGeoProjectOnSegment(&p, &a, &b, &foot) == 1 && dGeoDistance(&p, &foot) < tolerance) {
      if (p1) *p1 = p;
      if (flag1) *flag1 = 0;
      return 1;
    }
  }
  return 0;
}

int iSfSectCrossLineNearest(const GrLine* line, const SfSection* section, const SfSectionPoint* start,
                            double* dist, GeoPoint2d* point, int side) {
  double d = 0.0;
  int r = Nearest(line, section, start, side, &d, point);
  // Folds "not searched" into 0. A caller that must tell it from "searched, none found" can only
  // see whether dist was written.
  if (r < 0) return 0;
  if (dist) *dist = d;
  return r;
}

bool boSfSectCrossLineNearest3d(const GrLine* line, const SfSection* section, int useWidths, double* dist,
                                GeoPoint3d* point3d, int* side) {
  if (!line || !section) return false;
  // One limit serves both sides: with widths of 5 left and 7.5 right, a crossing 6 to the left
  // still counts. A crossing exactly at the limit does not, because the comparison is strict.
  double limit = useWidths ? std::fmax(section->leftWidth, section->rightWidth) : kNoCrossing;
  GeoPoint2d l, c, r;
  vSfSectGetPlanPoint(section, -kReach, &l);
  vSfSectGetPlanPoint(section, 0.0, &c);
  vSfSectGetPlanPoint(section, kReach, &r);
  if (BoxMissesLine(line, l, r)) return false;
  double best = limit;
  bool found = false;
  GeoPoint3d at{};
  int atSide = 0;
  bool is3d = boLiLineIs3d(line);
  ForEachCrossing(line, l, r, [&](const GrElm* e, const GeoPoint2d& x) {
    double d = dGeoDistance(&c, &x);
    if (!(d < best)) return;
    best = d;
    found = true;
    // The height stays undefined unless the line is 3D, which tells boSfSectCrossLine3d to look
    // for another source.
    at = {x.x, x.y, kSfUndefinedD};
    double along = 0.0;
    int beyond = 0;
    GeoPoint2d foot;
    if (is3d && boLiElmNormalTo(line, e, x, &foot, &along, &beyond)) {
      GeoPoint3d p, q;
      vLiElmGetP(line, e, &p);
      vLiElmGetEndP(line, e, &q);
      double len = dLiElmLength(line, e);
      // Linear between the element's end heights: from 10 to 12 over a length of 20, a crossing at
      // 5 gets 10.5. The length test avoids a division by 0.
      at.z = len > 0.0 ? p.z + (q.z - p.z) * along / len : p.z;
    }
    // Beyond the tolerance, the side comes from the dot product of the directions from the centre
    // to the section's right end and to the crossing; a negative product means left.
    if (d < kJointTol)
      atSide = 0;
    else
      atSide = (r.x - c.x) * (x.x - c.x) + (r.y - c.y) * (x.y - c.y) >= 0.0 ? 2 : 1;
  });
  if (dist) *dist = std::fabs(best);
  if (found) {
    if (point3d) *point3d = at;
    if (side) *side = atSide;
  }
  return found;
}

bool boSfSectCrossLine3d(const GrLine* refLine, const GrLine* line, const SfSection* section, double* offset,
                         double* elevation, int useWidths, int* fromRef) {
  if (!line || !section) return false;
  // The outputs are reset before the search, so they hold defined values only if the whole
  // function succeeds.
  if (offset) *offset = kSfUndefinedD;
  if (elevation) *elevation = kSfUndefinedD;
  if (fromRef) *fromRef = 0;
  double d = 0.0;
  GeoPoint3d x{};
  int side = 0;
  if (!boSfSectCrossLineNearest3d(line, section, useWidths, &d, &x, &side)) return false;
  double h = x.z;
  double chain = 0.0;
  // Second choice, tried only when the crossing brought no height of its own.
  if (!Defined(h) && boSfAlignLineGetChainAtPoint(line, GeoPoint2d{x.x, x.y}, 200.0, nullptr, &chain))
    h = dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(line), line, chain);
  // The fallback is opt-in: without fromRef the caller could not tell a borrowed height from the
  // line's own. It is read at the section's chainage, not at the crossing.
  if (fromRef && !Defined(h) && refLine) {
    double r = dSfVerLineHeightOrLine(pSfAlignLineGetVerLine(refLine), refLine, section->chainage);
    if (Defined(r)) {
      h = r;
      *fromRef = 1;
    }
  }
  if (!Defined(h)) return false;
  // The search returns an unsigned distance, so left crossings are negated: 4.2 on side 1 becomes
  // -4.2.
  if (offset) *offset = side == 1 ? -d : d;
  if (elevation) *elevation = dSfSectUntiltHeight(section, h);
  return true;
}

// ---- widths and slopes ----

bool boSfSurfaceBorderWidthSlope(const SfDb* db, const SfSurface* surface, const SfSurfBorderLine* entry,
                                 const SfSection* section, const SfSectionPoint* start, double* width,
                                 double* slope, double defaultSlope) {
  if (!surface || !entry || !section || !width || !slope) return false;
  const GrLine* line = pSfAlignFindLineById(pSfDbGetAlignLines(db), entry->alignId);
  if (!line) return false;
  const int s = SideOf(surface->number);
  double ownW = kSfUndefinedD, ownS = kSfUndefinedD;
  // Read up front because methods 0, 3, 4 and 5 need them; methods 1 and 2 work without own
  // values.
  const bool own = OwnValues(surface, section, 0, &ownW, &ownS);

  // The only method that writes its outputs before it knows the result, so they can be changed
  // even when it returns false. It also accepts a null start, which just leaves the search undone.
  if (entry->method == 0) {
    *width = ownW;
    *slope = !own ? 0.0 : Defined(ownS) ? ownS : defaultSlope;
    double d = 0.0;
    int r = Nearest(line, section, start, s, &d, nullptr);
    if (r >= 0) *width = d;  // a search that did not run keeps the surface's own width
    return r == 1;
  }
  if (!start) return false;
  const double h0 = start->height, o = start->offset;
  // Turns an outward distance into a signed offset: from -3.5 on side 1, a distance of 2 reads the
  // height at -5.5.
  auto physAt = [&](double d, double* h) {
    *h = dSfSectPhysHeightAt(db, section, s == 1 ? o - d : o + d);
    return Defined(*h);
  };
  double w = 0.0, sl = 0.0, h = 0.0;
  switch (entry->method) {
    // Method 1: the surface runs to the line, both in plan and in height.
    case 1: {
      GeoPoint2d x;
      if (Nearest(line, section, start, s, &w, &x) != 1 || !LineHeightAt(section, line, x, 0.01, &h)) return false;
      // A line straight above or below the start would need an infinite slope. A rise of 0.15
      // becomes a width of 0.001 with slope 150; a difference under 0.001 gives width 0 and slope
      // 0.
      if (IsZero(w)) {
        bool rises = std::fabs(h - h0) >= kMinWidth;
        w = rises ? kMinWidth : w;
        sl = rises ? (h - h0) / kMinWidth : 0.0;
      } else {
        sl = (h - h0) / std::fabs(w);
      }
      break;
    }
    // Method 2: the width comes from the line, but the height is that of the physical section at
    // that distance, not the line's.
    case 2:
      if (Nearest(line, section, start, s, &w, nullptr) < 0 || !physAt(w, &h)) return false;
      sl = SlopeOver(h - h0, w, defaultSlope);
      break;
    // Method 3: the own width is kept and the slope is turned so that the outer end reaches the
    // line's height.
    case 3:
      if (!own || !Defined(ownW) || !LineHeightAtSectionCrossing(section, line, &h)) return false;
      w = ownW;
      sl = SlopeOver(h - h0, w, defaultSlope);
      break;
    // Method 4: the own slope is kept and the width solved from it. From 100 down to 98.5 at -0.5
    // gives 3. A slope of 0 is refused because it is the divisor.
    case 4:
      if (!own || !Defined(ownS) || IsZero(ownS) || !LineHeightAtSectionCrossing(section, line, &h)) return false;
      sl = ownS;
      w = (h - h0) / sl;
      break;
    // Method 5: the height is read from the physical section at the distance of the line, while
    // the rise is spread over the surface's own width.
    case 5: {
      double d = 0.0;
      if (!own || !Defined(ownW) || Nearest(line, section, start, s, &d, nullptr) < 0 || !physAt(d, &h))
        return false;
      w = ownW;
      sl = SlopeOver(h - h0, w, defaultSlope);
      break;
    }
    default:
      return false;
  }
  *width = w;
  *slope = sl;
  return true;
}

bool boSfSurfaceStringLineWidthSlope(const SfAlignLineSet* lines, SfCode code, const SfSection* section,
                                     const SfSectionPoint* start, double* width, double* slope) {
  if (!section || !width || !slope) return false;
  const int s = SideOf(code);
  *width = s == 1 ? section->leftWidth : section->rightWidth;
  // The section's width has already been written here, so it remains as the result when no string
  // line is nearer.
  if (!lines || !start) return false;
  bool result = false;
  for (const GrLine* line = LiLinesGetFirst(lines->lines); line; line = LiLinesGetNext(lines->lines, line)) {
    // Several lines may carry the same code; the width found so far is the limit the next one must
    // beat.
    if (iSfAlignLineGetPCode(lines->lines, line) != code) continue;
    double d = 0.0, h = 0.0;
    GeoPoint2d x;
    if (Nearest(line, section, start, s, &d, &x) != 1 || !(d < *width)) continue;
    *width = d;
    if (!LineHeightAt(section, line, x, 0.01, &h)) continue;
    // A width of 0 cannot carry a slope, so the rise is put over 0.001: a step of 0.1 gives slope
    // 100.
    if (IsZero(d)) {
      *width = kMinWidth;
      *slope = (h - start->height) / kMinWidth;
    } else {
      *slope = (h - start->height) / std::fabs(d);
    }
    result = true;
  }
  return result;
}

bool boSfSurfaceFreeWidthSlope(const SfDb* db, const SfSurfBorderLines* bounds, const SfSurface* surface,
                               const SfSection* section, const SfSectionPoint* start, double* width,
                               double* slope, double lastSlope, int jump) {
  if (!bounds || !surface || !section || !start) return false;
  const SfSurfBorderLine* e = pSfSurfBorderLineFindFreeAt(bounds, surface->number, section->chainage);
  if (!e) return false;
  const SfCode c = e->code;
  // The entry must belong to a surface further out, since the walk below goes outward only.
  if (c == surface->number || !boSfCodeIsOutward(c, surface->number)) return false;
  const int side = SideOf(surface->number);
  // A running point that starts where this surface starts; this surface's own width is not added,
  // as it is what is being computed.
  double offset = start->offset, height = start->height, last = lastSlope;
  // Step over the surfaces between this one and the entry's surface to the entry surface's start.
  for (const SfSurface* t = pSfSurfaceOuter(surface, side); t; t = pSfSurfaceOuter(t, side)) {
    if (t->number == c) {
      SfSectionPoint at{};
      at.offset = static_cast<float>(offset);
      at.height = static_cast<float>(height);
      // The point is the start of the entry's surface, but own width, own slope and side are still
      // those of the surface passed in.
      return boSfSurfaceBorderWidthSlope(db, surface, e, section, &at, width, slope, last);
    }
    if (!boSfCodeIsOutward(c, t->number)) continue;
    double w = 0.0, sl = 0.0;
    // A surface without values here takes up no room and leaves the last slope as it was.
    if (!OwnValues(t, section, jump, &w, &sl)) continue;
    if (!Defined(w)) w = 0.0;
    if (!Defined(sl)) sl = last;
    // Example on side 1: from offset -3.5 and height 100, a width of 1.5 at -0.02 moves the point
    // to -5.0 and 99.97.
    offset += side == 1 ? -w : w;
    if (Defined(sl)) height += w * sl;
    last = sl;
  }
  return false;
}

bool boSfSurfaceCalcSectWidthSlope(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                   const SfSection* section, const SfSectionPoint* start, double* width,
                                   double* slope, double* lastSlope, int jump) {
  if (!surface || !section || !width || !slope || !lastSlope) return false;
  bool result = false;
  // String lines are consulted only in calculation mode 3, for surfaces of method 1 in a group
  // whose layer has string lines.
  if (group && iSfDbGetCalcMode(db) == 3 && surface->method == 1) {
    const SfStringLinesLayer* r = pSfStringLinesLayerFind(pSfDesignGetStringLines(pSfDbGetDesign(db)), group->layerId);
    if (r) result = boSfSurfaceStringLineWidthSlope(r->lines, surface->number, section, start, width, slope);
  }
  const SfSurfBorderLines* bounds = group ? group->surfBounds : nullptr;
  if (bounds && start) {
    // Being a free surface takes precedence over an entry for the surface's own number, which is
    // looked up only when this fails.
    result = boSfSurfaceFreeWidthSlope(db, bounds, surface, section, start, width, slope, *lastSlope, jump);
    if (!result) {
      if (const SfSurfBorderLine* e = pSfSurfBorderLineFindAt(bounds, surface->number, section->chainage)) {
        // An entry that applies here is binding: if its method fails, the surface has no values,
        // and its own points are not used instead.
        if (!boSfSurfaceBorderWidthSlope(db, surface, e, section, start, width, slope, *lastSlope)) return false;
        PassLastSlope(*width, slope, lastSlope);
        return true;
      }
    }
  }
  if (!result) {
    double w = 0.0, sl = 0.0;
    if (!OwnValues(surface, section, jump, &w, &sl)) return false;
    *width = w;
    *slope = sl;
    result = true;
  }
  // Must come after the width is final, because a width of 0 decides whether the slope is kept or
  // replaced.
  PassLastSlope(*width, slope, lastSlope);
  return result;
}

bool boSfSurfaceGetSectWidthSlope(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const SfSectionPoint* start, double* width,
                                  double* slope, double* lastSlope) {
  if (!surface || !section) return false;
  double w = kSfUndefinedD, sl = kSfUndefinedD, ownLast = kSfUndefinedD;
  // Without a last slope from the caller, an undefined one stands in, so a surface lacking a slope
  // keeps it undefined.
  double* last = lastSlope ? lastSlope : &ownLast;
  // Values of a jump point bypass the last slope rule: the carried slope is neither used nor
  // updated.
  if (!boSfSurfaceJumpPointAt(surface, section->chainage, &w, &sl)) {
    bool done = false;
    if (!pSfSectFindLine(section, lSfLayerIdMake(3, 0)) && boSfSurfaceJumpRunAt(surface, section->chainage))
      done = boSfSurfaceCalcSectWidthSlope(db, group, surface, section, start, &w, &sl, last, 1);
    // Also the second try when the calculation after the jump gave nothing.
    if (!done && !boSfSurfaceCalcSectWidthSlope(db, group, surface, section, start, &w, &sl, last, 0)) return false;
  }
  // Only the outputs are corrected for skew. The last slope stays uncorrected, so the next surface
  // is not corrected twice.
  if (width) *width = dSfDesignSkewWidth(w);
  if (slope) *slope = dSfDesignSkewSlope(sl);
  return true;
}

// ---- outward checks ----

bool boSfSurfaceOuterSlopesNonNeg(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                  const SfSection* section, const SfSectionPoint* start, int side) {
  // An undefined slope does not stop the walk; the test for it is needed because -99999 would
  // otherwise count as negative.
  return OuterRun(db, group, surface, section, start, side, 4, [](double s) { return Defined(s) && s < 0.0; });
}

bool boSfSurfaceOuterSlopesPos(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                               const SfSection* section, const SfSectionPoint* start, int side) {
  // Here an undefined slope does stop the walk, as -99999 is not above 0.
  return OuterRun(db, group, surface, section, start, side, 4, [](double s) { return !(s > 0.0); });
}

bool boSfSurfaceOuterCat7Undefined(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                                   const SfSection* section, const SfSectionPoint* start, int side) {
  // The slope is ignored: a surface that yields values at all is enough to give false.
  return OuterRun(db, group, surface, section, start, side, 7, [](double) { return true; });
}
