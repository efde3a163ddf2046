// Composed layer lines: section lines that are not designed but composed from other lines of the same
// section, as a layer-name record with COMPOSEDTYPE 1 describes them.
//
// A composed line is rebuilt from scratch in every section: either the member lines joined end to end
// (LAYERSJOIN 2) or the upper outline of the composed polygon of the members (any other join). The
// record's switches then tidy it (gap points, closing, collinear points) and codes and flag bits are
// carried over from the member lines. A line left with fewer than 2 points is removed.
//
// Point searches in member lines go through an index of the member's points sorted by offset, so
// carrying codes and flag bits over costs n log n in the points of the lines, not a walk of a member
// per point. Every temporary object (section copy, host lines, polygons, line copies) has one owner
// and is freed on every way out.
#pragma once

#include "roaddb/layerid.h"
#include "roaddb/partcode.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfLayerName;
struct SfLayerNameList;
struct SfMassTypeLayer;
struct SfMassTypeLayerList;
struct GrLine;

inline constexpr unsigned kSfComposedMemberReverse = 0x10;     // the member line is reversed before joining
inline constexpr unsigned kSfComposedMemberCodeSource = 0x40;  // the member gives the codes
inline constexpr double kSfComposedCodeTol = 0.0001;          // tolerance for taking codes over

// The mass-type layer stage: every record of the list, in order, whose COMPOSEDTYPE is 1 gets its
// composed line rebuilt in the section.
void vSfXsBuildMassLayers(SfDb* db, SfSection* section, const SfLayerNameList* layerNames);

// (Re)builds the composed line of one record; null when the record is not composed (the section then
// stays untouched) or the line ended with fewer than 2 points (it is then removed).
SfSectionLine* pSfXsBuildComposedLayer(SfDb* db, SfSection* section, const SfLayerNameList* layerNames,
                                       const SfLayerName* record);

// The member lines joined end to end, each first restricted by its point selection, moved by its
// offset (methods 1 and 2) and reversed for flag 0x10, in a copy of the section; null when a member
// that must exist has no line or nothing could be joined. The caller deletes the line.
GrLine* SfXsBuildJoinedLayerLine(const SfDb* db, const SfSection* section, const SfLayerName* record);

// The first reference with flag 0x40, or null.
const SfMassTypeLayer* pSfXsBuildCodeSourceMember(const SfMassTypeLayerList* list);

// Codes for a joined line: from the code-source line, else from the first member of a tunnel layer
// number (30 to 39) that the section holds; the points still uncoded then numbered from 0.0001. Without
// such a line the line keeps no codes.
void vSfXsBuildJoinedLayerCodes(const SfMassTypeLayerList* list, const SfSection* section, SfSectionLine* line,
                                const SfSectionLine* codeSource, double tol);

// Each point takes the code and flag bits of the reference point that starts the same segment, else of
// the nearest reference point within tol; points with neither keep theirs.
void vSfXsBuildCopyCodesFromLine(SfSectionLine* line, const SfSectionLine* reference, double tol);

// Walking left to right, each point of code 0 gets the start code (the line's first point) or its left
// neighbour's code stepped by one minor unit; its top bits stay and its flag bits are cleared.
void vSfXsBuildNumberUncodedPts(SfSectionLine* line, SfCode startCode);

// Each point without flag bits takes those that exactly one member line (other than the code source)
// holds at its nearest point within tol.
void vSfXsBuildComposedFlags(SfSectionLine* line, const SfSection* section, const SfMassTypeLayerList* list,
                             double tol);
// The flag bits the members give one point: those of the only member whose nearest point within tol
// has any, else 0.
int iSfXsBuildMemberFlagsAt(const SfSectionPoint* point, const SfSection* section, const SfMassTypeLayerList* list,
                            double tol);
