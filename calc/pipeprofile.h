// The pipes of one cross section: where each crosses the section and its circle in the section plane
// (x the offset, negative to the left; y the level), or the box that holds them.
//
// Both operations work on a pipe-trench builder made for the road database (a run is not needed):
// they rebuild its pipe set for the section alone, with the plan box of the section's two end points as
// filter, so a section costs the pipes near it, and cross it with the section. A profile owns its
// polygon: copies get their own, and the polygon goes with the record. Each circle runs clockwise and
// is a part of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/pipes.h"
#include "foundation/geo.h"
#include "vx2gr.h"

struct SfCalcContext;
struct SfChainType;
struct SfSection;

// One pipe in a section.
class SfCalcPipeProfile {
 public:
  SfCalcPipeProfile();  // a new empty polygon, no type, zero points, empty label, top 0
  SfCalcPipeProfile(const SfCalcPipeProfile& other);
  SfCalcPipeProfile(SfCalcPipeProfile&& other) noexcept;
  SfCalcPipeProfile& operator=(const SfCalcPipeProfile& other);
  SfCalcPipeProfile& operator=(SfCalcPipeProfile&& other) noexcept;
  ~SfCalcPipeProfile();

  GrPolygon* polygon = nullptr;           // the pipe's circle (outer width), owned
  const SfChainType* type = nullptr;      // chain-data type of the pipe run
  GeoPoint2d crossing{0.0, 0.0};          // (offset, centre level) where the pipe crosses the section
  GeoPoint2d nodePoint{0.0, 0.0};         // (offset, level as the chain data give it)
  std::string label;                      // the pipe's label
  uint8_t top = 0;                        // 1: the reference point is the top of the pipe
  GeoPoint2d referencePoint{0.0, 0.0};    // bottom, top or centre of the pipe by the type
};

void SfCalcPipeProfileInit(SfCalcPipeProfile* profile);  // back to the empty record with a new polygon
void SfCalcPipeProfileCopy(SfCalcPipeProfile* dst, const SfCalcPipeProfile& src);
void vSfCalcPipeProfileAssign(SfCalcPipeProfile* dst, const SfCalcPipeProfile& src);
void vSfCalcPipeProfileDestroy(SfCalcPipeProfile* profile);  // deletes the polygon, releases the label

// A crossing of a pipe with a section.
struct SfCalcPipeHit {
  GeoPoint2d point{0.0, 0.0};  // (offset, centre level)
  SfCalcPipe pipe;             // copy of the pipe record
};

// Pipes narrower than the minimum width (by more than 0.001) are left out while the filter is on.
struct SfCalcWidthFilter {
  double minWidth = 0.0;  // smallest outer width kept
  uint8_t on = 0;         // the filter applies
};

// The profiles of the section in pipe-set order; a pipe met twice at one point with one label (two
// segments meeting in a manhole) gives one profile. Empty without chain data or registry.
void vSfCalcPipeProfiles(SfCalcContext* context, std::vector<SfCalcPipeProfile>* out, const SfSection* section,
                         const SfCalcWidthFilter& filter);
// The offset/level box of the pipes of the section; empty without chain data or registry.
void vSfCalcPipeBox(SfCalcContext* context, GeoBox2d* box, const SfSection* section, const SfCalcWidthFilter& filter);
// Appends a circle as a part of its own: points around the centre at the host's split count for a
// chord tolerance of 0.001, clockwise or counter-clockwise.
void vSfCalcAddCircle(GrPolygon* polygon, const GeoPoint2d& centre, double radius, bool clockwise);
// The hit and the profile cross at one point (the host's common-point test) with equal labels.
bool boSfCalcSamePipeProfile(const SfCalcPipeHit& hit, const SfCalcPipeProfile& profile);
const SfCalcPipeProfile* pSfCalcFindPipeProfile(const SfCalcPipeProfile* first, const SfCalcPipeProfile* last,
                                                const SfCalcPipeHit& hit);
