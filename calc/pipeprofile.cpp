// The pipes of one cross section as circles in the section plane.
#include "calc/pipeprofile.h"

#include <cmath>
#include <utility>

#include "calc/trench.h"
#include "design/surfwidth.h"
#include "roaddb/chaintype.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionset.h"

namespace {

// This bounds how far the drawn polygon may stray from the true circle, and iGrArcSplitCount turns
// it into a point count from the radius.
constexpr double kCircleTolerance = 0.001;  // chord tolerance of a pipe's circle
constexpr double kWidthSlack = 0.001;       // a pipe this much narrower than the filter still counts

// Passes the width filter.
bool Wide(const SfCalcPipe& pipe, const SfCalcWidthFilter& filter) {
  // The slack is added to the pipe, so the limit itself is kept: with a minimum of 0.3 a width of
  // 0.2995 gives 0.3005 and stays, while 0.298 gives 0.299 and is left out.
  return !filter.on || !(filter.minWidth > pipe.outerWidth + kWidthSlack);
}

// The pipe set of the builder made again for the section alone; false without chain data or registry.
bool RebuildForSection(SfCalcContext* context, const SfSection* section) {
  // A refusal comes before the clearing, so the context still holds the pipes of the section asked
  // before. Callers must not read the set after false.
  if (!context || !section || !context->chainData || !context->registry) return false;
  // The records of an earlier section go, and with them their lines, so that a builder asked section
  // after section holds only the pipes near the last one.
  vSfCalcPipeSetClear(&context->pipes);
  // The box is only a coarse plan filter: for a section running obliquely it also lets in pipes
  // beside the section, and Cross sorts those out later.
  GeoBox2d box;
  pGeoBox2dInitPoints(&box, &section->leftEnd, &section->rightEnd);
  vSfCalcPipeSetBuild(&context->pipes, context->chainData, context->registry, &box);
  return true;
}

bool Cross(const SfCalcContext* context, const SfCalcPipe& pipe, const SfSection* section, double* q, double* z) {
  return boSfSectCrossLine3d(context->centreLine, pipe.line, section, q, z, 0, nullptr);
}

}  // namespace

// ---- profile records ----

SfCalcPipeProfile::SfCalcPipeProfile() : polygon(YgPolygonCreate(0, 0, 0)) {}

SfCalcPipeProfile::SfCalcPipeProfile(const SfCalcPipeProfile& other)
    : polygon(YgPolygonCreate(0, 0, 0)),
      type(other.type),
      crossing(other.crossing),
      nodePoint(other.nodePoint),
      label(other.label),
      top(other.top),
      referencePoint(other.referencePoint) {
  // The new record starts with an empty polygon of its own and only the content is copied, so
  // neither record ever frees the other's circle.
  if (polygon && other.polygon) boYgPolygonCopy(polygon, other.polygon);
}

// Being noexcept, this lets a std::vector move its records when it grows, so the circles change
// owner instead of being copied. The source is left with a null polygon.
SfCalcPipeProfile::SfCalcPipeProfile(SfCalcPipeProfile&& other) noexcept
    : polygon(std::exchange(other.polygon, nullptr)),
      type(other.type),
      crossing(other.crossing),
      nodePoint(other.nodePoint),
      label(std::move(other.label)),
      top(other.top),
      referencePoint(other.referencePoint) {}

SfCalcPipeProfile& SfCalcPipeProfile::operator=(const SfCalcPipeProfile& other) {
  if (this == &other) return *this;
  // The copy is finished before the old polygon is deleted. A source whose polygon is null gives
  // this record an empty polygon, not a null one.
  GrPolygon* fresh = YgPolygonCreate(0, 0, 0);
  if (fresh && other.polygon) boYgPolygonCopy(fresh, other.polygon);
  vYgPolygonDelete(polygon);
  polygon = fresh;
  type = other.type;
  crossing = other.crossing;
  nodePoint = other.nodePoint;
  label = other.label;
  top = other.top;
  referencePoint = other.referencePoint;
  return *this;
}

SfCalcPipeProfile& SfCalcPipeProfile::operator=(SfCalcPipeProfile&& other) noexcept {
  // Without this test a self-move would delete the polygon and then take the dangling pointer back
  // as its own.
  if (this == &other) return *this;
  vYgPolygonDelete(polygon);
  polygon = std::exchange(other.polygon, nullptr);
  type = other.type;
  crossing = other.crossing;
  nodePoint = other.nodePoint;
  label = std::move(other.label);
  top = other.top;
  referencePoint = other.referencePoint;
  return *this;
}

SfCalcPipeProfile::~SfCalcPipeProfile() { vYgPolygonDelete(polygon); }

// The assignment deletes the polygon the record held, so the target must be a constructed record
// and not raw memory.
void SfCalcPipeProfileInit(SfCalcPipeProfile* profile) {
  if (profile) *profile = SfCalcPipeProfile();
}

void SfCalcPipeProfileCopy(SfCalcPipeProfile* dst, const SfCalcPipeProfile& src) {
  if (dst) *dst = src;
}

void vSfCalcPipeProfileAssign(SfCalcPipeProfile* dst, const SfCalcPipeProfile& src) {
  if (dst) *dst = src;
}

void vSfCalcPipeProfileDestroy(SfCalcPipeProfile* profile) {
  if (!profile) return;
  vYgPolygonDelete(profile->polygon);
  // The record's destructor still runs later, and the null keeps it from deleting the same polygon
  // again.
  profile->polygon = nullptr;
  // Swapping with an empty string gives the label's memory back, which clear() need not do.
  std::string().swap(profile->label);
}

// ---- circles and duplicates ----

void vSfCalcAddCircle(GrPolygon* polygon, const GeoPoint2d& centre, double radius, bool clockwise) {
  if (!polygon) return;
  const int n = iGrArcSplitCount(kCircleTolerance, radius, kGeoTwoPi);
  // The sign sets the direction. Clockwise with n = 4 and radius 1 around (0, 0) the step is a
  // quarter turn back, giving (1, 0), (0, -1), (-1, 0), (0, 1); the first point is not repeated at
  // the end.
  const double step = (clockwise ? -kGeoTwoPi : kGeoTwoPi) / n;
  // This has to be read before the points are added, as afterwards the last element belongs to the
  // circle. It is null for an empty polygon, where no part needs to be ended.
  GrElm* before = YgElmGetLast(polygon);
  for (int i = 0; i < n; ++i)
    YgPolygonAddP2d(polygon, nullptr,
                    GeoPoint2d{centre.x + radius * std::cos(i * step), centre.y + radius * std::sin(i * step)});
  // The ring before the circle closes there, so the circle is a part of its own.
  if (before) boYgElmSetType(polygon, before, kGrElmInvisible);
}

// Both conditions are needed: pipes with different labels through one point remain separate
// profiles.
bool boSfCalcSamePipeProfile(const SfCalcPipeHit& hit, const SfCalcPipeProfile& profile) {
  return boViIsCommonPoint(hit.point, profile.crossing) && hit.pipe.label == profile.label;
}

const SfCalcPipeProfile* pSfCalcFindPipeProfile(const SfCalcPipeProfile* first, const SfCalcPipeProfile* last,
                                                const SfCalcPipeHit& hit) {
  for (const SfCalcPipeProfile* p = first; p && p != last; ++p)
    if (boSfCalcSamePipeProfile(hit, *p)) return p;
  return nullptr;
}

// ---- profiles and box ----

void vSfCalcPipeProfiles(SfCalcContext* context, std::vector<SfCalcPipeProfile>* out, const SfSection* section,
                         const SfCalcWidthFilter& filter) {
  if (!out) return;
  // The list is emptied before the rebuild is tried, so a failed rebuild leaves no profiles of
  // another section behind.
  out->clear();
  if (!RebuildForSection(context, section)) return;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!Wide(pipe, filter)) continue;
    const SfChainType* type = pSfChainTypeFind(context->registry, pipe.typeId);
    if (!type) continue;
    double q = kSfUndefinedD, z = kSfUndefinedD;
    if (!Cross(context, pipe, section, &q, &z)) continue;
    SfCalcPipeHit hit{GeoPoint2d{q, z}, pipe};
    if (pSfCalcFindPipeProfile(out->data(), out->data() + out->size(), hit)) continue;

    SfCalcPipeProfile profile;
    const double r = pipe.outerWidth / 2.0;
    vSfCalcAddCircle(profile.polygon, hit.point, r, true);
    profile.type = type;
    profile.crossing = hit.point;
    // The pipe's line runs at centre level, which boSfCalcPipeSegmentLevels got by adding this
    // same side offset. Taking it off again returns to the stored level: 12.00 with an offset of
    // 0.15 was raised to 12.15 and comes back as 12.00.
    profile.nodePoint = GeoPoint2d{q, z - dSfChainTypeSideOffset(type, pipe.dimension)};
    profile.label = pipe.label;
    // For a crossing at (3, 10) and an outer width of 0.4, types 1 and 2 give (3, 9.8), types 3
    // and 4 give (3, 10.2) with top set, and other types keep (3, 10).
    switch (type->ReflineType) {
      case 1:
      case 2:
        profile.referencePoint = GeoPoint2d{q, z - r};
        break;
      case 3:
      case 4:
        profile.top = 1;
        profile.referencePoint = GeoPoint2d{q, z + r};
        break;
      default:
        profile.referencePoint = hit.point;
        break;
    }
    // Moving hands the circle to the list, so the local record has nothing left to delete when it
    // goes out of scope.
    out->push_back(std::move(profile));
  }
}

// Each crossing adds the square around its circle: (3, 10) with width 0.4 adds (2.8, 9.8) and
// (3.2, 10.2). No search for duplicates is needed, since the same square added twice leaves the
// box as it is.
void vSfCalcPipeBox(SfCalcContext* context, GeoBox2d* box, const SfSection* section, const SfCalcWidthFilter& filter) {
  if (!box) return;
  vGeoBox2dSetEmpty(box);
  if (!RebuildForSection(context, section)) return;
  for (const SfCalcPipe& pipe : context->pipes.pipes) {
    if (!Wide(pipe, filter)) continue;
    double q = kSfUndefinedD, z = kSfUndefinedD;
    if (!Cross(context, pipe, section, &q, &z)) continue;
    const double h = pipe.outerWidth / 2.0;
    const GeoPoint2d lo{q - h, z - h}, hi{q + h, z + h};
    vGeoBox2dAddPoint(box, &lo);
    vGeoBox2dAddPoint(box, &hi);
  }
}
