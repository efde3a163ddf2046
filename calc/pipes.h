// Pipes and manholes of the road's pipe runs, read from chain data.
//
// A chain-data line whose type has InfoType 1 is a pipe run; its records are the run's nodes in order.
// The node fields read here, by index: 0 the level of the arriving segment at the node, 1 the level of
// the leaving segment, 2 the manhole size (0: none), 3 the dimension of the arriving segment (0: no
// segment), 10 taken off a manhole's bottom, 11 half the difference between a pipe's outer and inner
// width, 13 added to the manhole size when positive. A node's point is its stored x, y plus its plan
// offsets, and its z; active nodes are those whose mark does not begin with '#'.
//
// A pipe set owns one host line set with a 3D line per pipe segment, running at the pipe's centre
// level; the records only point into it. The set frees its lines when it is freed or destroyed, so a
// set on the caller's frame never leaks them. Manholes gather into groups whose chainage ranges touch;
// a group's range is the union of its manholes' ranges (0 to 0 for an empty group).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/owners.h"
#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "vx2gr.h"

struct SfChainData;
struct SfChainDataLine;
struct SfChainDataRecord;
struct SfChainType;
struct SfChainTypeRegistry;
struct SfSection;

// Node fields of a pipe run.
inline constexpr int kSfPipeFieldLevelIn = 0;       // level of the arriving segment at the node
inline constexpr int kSfPipeFieldLevelOut = 1;      // level of the leaving segment at the node
inline constexpr int kSfPipeFieldManhole = 2;       // manhole size; 0 none
inline constexpr int kSfPipeFieldDimension = 3;     // dimension of the arriving segment; 0 none
inline constexpr int kSfPipeFieldManholeDrop = 10;  // taken off the manhole's bottom level
inline constexpr int kSfPipeFieldWall = 11;         // half of outer minus inner width
inline constexpr int kSfPipeFieldManholeAdd = 13;   // added to the manhole size when positive

// One pipe segment.
struct SfCalcPipe {
  GrLine* line = nullptr;   // 3D line of the segment in the set's line set (not owned); z the centre level
  GeoBox2d extent{kGeoBoxEmptyMin, kGeoBoxEmptyMin, kGeoBoxEmptyMax, kGeoBoxEmptyMax};  // plan extent
  int32_t typeId = 0;       // chain-data type of the pipe run
  double dimension = 0.0;   // field 3 of the node the segment ends at
  double outerWidth = 0.0;  // outer width of the pipe
  double innerWidth = 0.0;  // inner width of the pipe
  std::string label;        // the type's width label of the end node
};

void SfCalcPipeInit(SfCalcPipe* pipe);      // the empty record
void vSfCalcPipeDestroy(SfCalcPipe* pipe);  // releases the label

// The pipes and the host line set that holds their lines.
struct SfCalcPipeSet {
  std::vector<SfCalcPipe> pipes;                              // in build order
  SfCalcLineSetPtr lines;     // owned: every pipe line
};

void SfCalcPipeSetInit(SfCalcPipeSet* set);  // no pipes and a new line set without line data or fields
void vSfCalcPipeSetFree(SfCalcPipeSet* set);  // the line set with every line, then the records
// Removes the records and deletes their lines from the line set.
void vSfCalcPipeSetClear(SfCalcPipeSet* set);
// Appends a pipe for every node of every pipe run that has an active node before it and a dimension,
// in line and node order; with a box only segments whose two-node plan box overlaps it.
void vSfCalcPipeSetBuild(SfCalcPipeSet* set, const SfChainData* cd, const SfChainTypeRegistry* registry,
                         const GeoBox2d* box);

// Levels of the segment that ends at the node, at its centre: field 1 of the previous active node and
// field 0 of the node, each moved by the type's side offset for the node's dimension. Both start as
// -99999; false (the dimension still written) without a previous active node or with dimension 0.
bool boSfCalcPipeSegmentLevels(const SfChainDataLine* line, const SfChainDataRecord* node, const SfChainType* type,
                               double* startLevel, double* endLevel, double* dimension);

// The pipe's extent overlaps the plan box of the section's two end points.
bool boSfCalcPipeNearSection(const SfCalcPipe* pipe, const SfSection* section);
bool boSfCalcPipesOverlap(const SfCalcPipe* a, const SfCalcPipe* b);

// Chainage of a node on the centre line: its point projected within 20.0 unless the chain data are in
// exact-3D mode; the stored chainage in exact-3D mode or when the projection fails.
double dSfCalcChainDataChainage(const SfChainData* cd, const SfChainDataRecord* node, const GrLine* centreLine);

// One manhole.
struct SfCalcManhole {
  GeoPoint3d point{0.0, 0.0, 0.0};  // the node's point
  double chainage = 0.0;            // the node's chainage on the centre line
  double size = 0.0;                // field 2, plus field 13 when that is positive
  double space = 0.0;               // space kept around the manhole
  double bottom = -99999.0;         // lowest level; -99999 unset
  double top = -99999.0;            // highest level; -99999 unset
};

void SfCalcManholeInit(SfCalcManhole* manhole);

// Manholes whose chainage ranges touch.
struct SfCalcManholeGroup {
  std::vector<SfCalcManhole> manholes;  // in the order they were added
};

// chainage - size/2 - space to chainage + size/2 + space.
void vSfCalcManholeRange(const SfCalcManhole* manhole, DblRange* range);
// Union of the manholes' ranges; 0 to 0 for an empty group.
void vSfCalcManholeGroupRange(const SfCalcManholeGroup* group, DblRange* range);

// Manholes of every node with a manhole size of every pipe run (active or not), each with the given
// space; with a section only those whose range holds the section's chainage (low end excluded, high end
// included). Groups are merged at the end.
void vSfCalcManholeGroupsBuild(std::vector<SfCalcManholeGroup>* groups, const SfChainData* cd,
                               const SfChainTypeRegistry* registry, const GrLine* centreLine, double space,
                               const SfSection* section);
// To the first group whose range holds an end of the manhole's range, else to a new group at the end.
void vSfCalcManholeGroupsAdd(std::vector<SfCalcManholeGroup>* groups, const SfCalcManhole& manhole);
// Merges groups whose ranges touch until none do.
void vSfCalcManholeGroupsMerge(std::vector<SfCalcManholeGroup>* groups);
SfCalcManholeGroup* pSfCalcManholeGroupFindOverlap(std::vector<SfCalcManholeGroup>* groups,
                                                   const SfCalcManhole& manhole);
// The first group whose range holds the chainage (ends included), or null.
SfCalcManholeGroup* pSfCalcManholeGroupFindAt(std::vector<SfCalcManholeGroup>* groups, double chainage);

// Rebuilds line as a 3D line through the nodes of a chain-data line: its first record, then the active
// nodes after it; for a pipe run each node at the lower of its fields 0 and 1. The line's start
// chainage becomes 0. A walk of two nodes or more is extended at its start and at its end by the given
// lengths along its first and last stretch. With a fillet width above 0 the line is thinned (with a
// thinning tolerance above 0) and its corners are rounded with that width.
void vSfCalcLineFromChainData(GrLine* line, const SfChainTypeRegistry* registry, const SfChainData* cd,
                              const SfChainDataLine* cdLine, double filletWidth, double thinTolerance,
                              double startExtension, double endExtension);
