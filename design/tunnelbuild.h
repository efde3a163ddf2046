// Tunnel data from the road's cross sections, and the clean-ups that reduce tunnel data to what is
// needed: a station whose profiles are the linear interpolation of its neighbours' goes, and so do
// surfaces that can be interpolated everywhere, middle points of straight runs, packages nobody uses
// and duplicate packages.
//
// The builder makes one station per cross section (within 0.0005 of an existing station the section
// joins it), named "K_" + the chainage ("%.4f", trailing zeros and a bare point removed: K_12.5, K_120),
// and one package of the same name holding a surface per requested layer, made from the section's line
// of that layer with its heights relative to the alignment height. A station at which no requested
// layer has a line is named "-" and names no package; the simplification removes it.
//
// Comparisons use the caller's tolerance tol (metres); only the rotation clean-up inside the
// simplification uses 0.0001. Interpolation between stations is linear in chainage (dGeoInterpolate).
// A missing package or surface makes a redundancy test false (the record stays), except that a station
// whose own package is missing is redundant. The clean-ups never create records; each one's optional
// count is set to 0 first, except vSfTunnelSurfThinPoints, which adds to the count it is given.
#pragma once

#include "design/tunneldata.h"
#include "foundation/interpolate.h"
#include "roaddb/layerid.h"

struct SfDb;
struct SfDesign;

// A new tunnel data object holding a deep copy of td; null for a null td.
SfTunnelData* pSfTunnelDataClone(const SfTunnelData* td);
// Tunnel data built from the committed cross sections (only those within range, ends included, when a
// range is given) for the count layers, then simplified with tol; rotationData, when given, gives the
// tunnel rotation (and gets rotations added where the road surface's slope changes). Null without a
// centre line or a committed cross-section set.
SfTunnelData* pSfTunnelDataBuildFromSections(SfDb* db, const SfLayerId* layers, int count, const DblRange* range,
                                             double tol, SfTunnelData* rotationData);
// Adds rotations between two consecutive rotations of the same part code at the chainages of the points
// of the road surface of that code (SURFGEN group (CALCTHEO, 0)) that lie strictly between them.
void vSfTunnelRotAddSurfGenPoints(const SfDb* db, const SfDesign* design, SfTunnelData* td);
// Runs the clean-ups on a copy until nothing changes; true when anything changed (td then holds the
// result, else td is untouched). The switches add the rotation clean-up, the surface clean-up and the
// point thinning.
bool boSfTunnelDataSimplify(SfTunnelData* td, double tol, bool rotations = false, bool surfaces = false,
                            bool thinning = false);
// Deletes every package surface whose layer is not among the count ids; true when any went.
bool boSfTunnelDataKeepLayers(SfTunnelData* td, const SfLayerId* ids, int count);
// Keeps only the given layers and then simplifies; false for null ids or when no surface went.
bool boSfTunnelDataReduce(SfTunnelData* td, const SfLayerId* ids, int count, double tol);

// The clean-ups.
void vSfTunnelSectRemoveRedundant(SfTunnelData* td, double tol, int* n = nullptr);
void vSfTunnelRotRemoveRedundant(SfTunnelData* td, double tol, int* n = nullptr);
void vSfTunnelSurfRemoveRedundant(SfTunnelData* td, double tol, int* n = nullptr);
void vSfTunnelDataThinPoints(SfTunnelData* td, double tol, int* n = nullptr);
void vSfTunnelPkgRemoveUnused(SfTunnelData* td, int* n = nullptr);
void vSfTunnelPkgMergeEqual(SfTunnelData* td, double tol, int* n = nullptr);
void vSfTunnelSurfThinPoints(SfTunnelSurface* surface, double tol, int* n = nullptr);

// The tests.
// s is the linear interpolation of sPrev (at cPrev) and sNext (at cNext) at c: same layer, clip layer,
// rotation method and start; the same points by code, flags and attribute; x and y within tol of the
// interpolation; radii within tol of both neighbours' radii.
bool boSfTunnelSurfInterpolable(const SfTunnelSurface* s, const SfTunnelSurface* sPrev, const SfTunnelSurface* sNext,
                                double c, double cPrev, double cNext, double tol);
// Every surface of the station's package (in list order) is interpolable between those of prev's and
// next's packages, and the three lists end together. True when the station's own package is missing.
bool boSfTunnelSectIsRedundant(const SfTunnelData* td, const SfTunnelSection* station, const SfTunnelSection* prev,
                               const SfTunnelSection* next, double c, double cPrev, double cNext, double tol);
// Both elements beside pt are straight and pt lies within tol (vertically) of the line prev-next.
bool boSfTunnelPtIsRedundant(const SfTunnelPoint* pt, const SfTunnelPoint* prev, const SfTunnelPoint* next,
                             double tol);
// Whether thinning changes the answer to "do a and b have the same number of points".
bool boSfTunnelThinChangesCount(const SfTunnelSurface* a, const SfTunnelSurface* b, double tol);
// Whether thinning the layer would break the point-by-point interpolation between two stations.
bool boSfTunnelLayerThinUnsafe(const SfTunnelData* td, SfLayerId layer, double tol);
