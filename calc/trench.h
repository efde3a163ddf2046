// The pipe-trench builder: the trench in which the road's pipes are laid.
//
// Its input is the road's ditch parameters (DITCHPARAMDATA) and the pipe runs recorded as chain data.
// It collects the pipe segments and the manholes, chooses the chainages at which the trench must be
// described (the stations), measures at each station how low and how high the pipes and manholes lie,
// and writes the trench as calculated surfaces of the design data. It does nothing unless BUILDMETHOD
// is 1.
//
// A builder is made on its caller's frame for one calculation (SfCalcContextInit), run at most once
// and released (vSfCalcContextFree). It owns its pipe set with the host line set of the pipe lines,
// its manhole groups and its stations; the road database and the parts it points at are not owned.
// Leaving the caller's scope releases the members too, so they are freed on every way out. The
// station list is kept in ascending chainage order; two chainages within its tolerance are one
// station.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/pipes.h"
#include "foundation/geo.h"
#include "vx2gr.h"

struct SfDb;
struct SfChainData;
struct SfChainTypeRegistry;
struct SfDesign;
class SfDitchParam;
struct SfSectParams;
struct SfSection;
struct SfSectionSet;

inline constexpr int32_t kSfCalcOffsetLineId = 99999;   // alignment line of the trench's offset centre line
inline constexpr double kSfCalcStationTolerance = 0.001;  // chainages this close are one station

// One chainage at which the trench is described.
struct SfCalcStation {
  double chainage = 0.0;                  // station chainage on the centre line
  double lowest = kGeoBoxEmptyMin;        // lowest level met (pipe bottom or manhole bottom)
  double highest = kGeoBoxEmptyMax;       // highest level met (pipe top or manhole top)
  double lowestOffset = 0.0;              // section offset at which the lowest level was met
  double highestOffset = 0.0;             // section offset at which the highest level was met
  double dimension = 0.0;                 // dimension of the pipe that gave the lowest; 0 for a manhole
  uint8_t met = 0;                        // a pipe or a manhole was met here
  uint8_t manholeMet = 0;                 // a manhole was met here
};

struct SfCalcStationList {
  std::vector<SfCalcStation> stations;          // ascending chainage
  double tolerance = kSfCalcStationTolerance;   // chainages within it are the same station
};

void vSfCalcStationInit(SfCalcStation* station, double chainage);
// The first station within the tolerance of the chainage, or null.
SfCalcStation* pSfCalcStationFind(SfCalcStationList* list, double chainage);
// The first station of a greater chainage with its index, or null (index untouched).
SfCalcStation* pSfCalcStationFindAfter(SfCalcStationList* list, double chainage, int* index);
// The station found, else a new one inserted in order. The pointer holds until the next insertion.
SfCalcStation* pSfCalcStationAdd(SfCalcStationList* list, double chainage);

// The builder.
struct SfCalcContext {
  SfDb* db = nullptr;                                 // road whose parts are read
  const SfChainTypeRegistry* registry = nullptr;      // chain-data type definitions
  GrLine* centreLine = nullptr;                       // the road's reference alignment line
  GrLine* offsetCentreLine = nullptr;                 // line the trench runs along; null: the centre line
  const SfDitchParam* ditchParams = nullptr;          // DITCHPARAMDATA
  const SfChainData* chainData = nullptr;             // CHAINDATA
  SfDesign* design = nullptr;                         // committed design data
  const SfSectParams* sectParams = nullptr;           // places the stand-alone sections of the stations
  SfSectionSet* crossSections = nullptr;              // the road's committed cross sections
  SfCalcStationList stations;                         // owned
  std::vector<SfCalcManholeGroup> manholeGroups;      // owned
  SfCalcPipeSet pipes;                                // owned, with the host line set of the pipe lines
  int32_t offsetLineId = kSfCalcOffsetLineId;         // id of the offset centre line the builder makes
};

// Fills a caller's builder and returns it: empty members, a new pipe line set and, with a road
// database, its parts. A null registry takes the default of the calculation hook, which is none, so
// a builder made without a registry is never ready.
SfCalcContext* SfCalcContextInit(SfCalcContext* context, SfDb* db, const SfChainTypeRegistry* registry);
// Frees the pipe set with its lines, the manhole groups and the stations.
void vSfCalcContextFree(SfCalcContext* context);
// Road database, centre line, CHAINDATA, DITCHPARAMDATA, design data and registry are all present.
bool boSfCalcContextReady(const SfCalcContext* context);

// The run over a container of sections (null allowed), limited to one section when given. False when
// the builder is not ready, BUILDMETHOD is not 1, or OFFSETCL_TYPE is 2 and its alignment line is
// missing; true otherwise.
bool boSfCalcRun(SfCalcContext* context, SfSectionSet* set, SfSection* section);
// Station chainages of the whole container in order; empty when not ready or BUILDMETHOD is not 1.
std::vector<double> SfCalcStationChainages(SfCalcContext* context, SfSectionSet* set);

// Steps of the run.
void vSfCalcPrepare(SfCalcContext* context, SfSectionSet* set, const SfSection* section);
void vSfCalcStationsAddPipeNodes(SfCalcContext* context);
void vSfCalcStationsAddManholeGroups(SfCalcContext* context);
void vSfCalcStationsAddPipeCrossings(SfCalcContext* context);
// The offset centre line (alignment line 99999, "Ditch_Offset_CL") along the chain-data line of type
// OFFSETCL_PIPETYPE, extended by OFFSETCL_EXPANDLENGTH at both ends; false, nothing changed, without
// alignment lines or that chain-data line.
bool boSfCalcBuildOffsetLine(SfCalcContext* context);
// Crosses every station: its met flag is the result of boSfCalcCrossStation.
void vSfCalcCrossStations(SfCalcContext* context);
bool boSfCalcCrossStation(SfCalcContext* context, SfCalcStation* station);
// The manholes of the group met by the section's line: their bottom and top at the station.
bool boSfCalcStationAddManholes(const SfCalcContext* context, SfCalcStation* station, const SfSection* section,
                                const SfCalcManholeGroup* group);
// A pipe crossing at (offset, level): the station's highest and lowest levels.
void vSfCalcStationAddPipe(SfCalcStation* station, const SfCalcPipe* pipe, double offset, double level);
// The trench surfaces of the stations in the design data's calculated surface generation list and the
// ROCKBENCHS table (calc/trenchsurf.h): one pass for WALLDESIGNTYPE 1 or less, else a pass collecting
// the deep flags of the walls, their smoothing and a pass using them.
void vSfCalcBuildSurfGen(SfCalcContext* context);
