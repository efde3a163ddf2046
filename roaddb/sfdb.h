// The road database: the in-memory road model with every part of a road file, a few calculation
// settings, the file's identity and the change bookkeeping.
//
// SfDb is a plain zero-allocated record. It owns every part it points to. A part slot holds a
// committed part and, for the parts that are edited, an edit copy: Edit makes the copy on first use
// (a copy of the committed part, or an empty part when none is committed), Current gives the edit
// copy when there is one and the committed part otherwise, Commit frees the committed part, moves the
// edit copy in and marks the database changed, Discard frees the edit copy. A setter stores without
// freeing the previous part, except SECTPARAMS, SECTTRIANGULATIONPARAMS and ROADCLASSPARAMETERS,
// which free it; no setter ever frees the object it is given, so setting a slot to the part it already
// holds changes nothing. No operation frees an object that the other field of the same slot still
// holds. The values BUILDMODE, CALCMODE, TUNNELMODE, CALCSTANDARD and REDUNDANTPOINTTOL have an edit
// value of their own in the same way; -99999 (or -99999.0) marks an edit value as unset.
//
// The part types belong to their own modules. The database knows them only by name and creates,
// copies, compares and frees them through per-type hooks (SfPartHooks below). A type whose hooks are
// not registered is "no such part": Edit and create give null for it, copies skip it, and a setter
// does not take a part of it (the part stays the caller's, since the database could not free it).
// A deep copy shares no owned object with its source, so both can be deleted.
//
// The database's parts are one explicit list, vSfDbRegisterParts: each owning module gives its
// type's hooks through a function of its own (e.g. SfLayerNameListPartHooks in roaddb/layernames.h),
// and the list hands them to the database with SfDbRegisterPart. The list names types of roaddb/ and
// of design/, so it is defined in design/ (design/dbparts.cpp), the lowest layer that sees them all;
// roaddb/ only declares it and includes no header of design/. vSfDbInit runs it once (vSfDbUseParts)
// before it makes the first database's parts, so every program that makes a database has every part,
// however little of the library it names. Nothing registers from a static initialiser.
//
// A class with a default constructor, copy assignment and (optionally) operator== can take
// SfClassPartHooks<T>() whole. create, free and copy are needed for a part that the database holds;
// the other hooks are optional and named for the few types that need them.
//
// The accessors do not check the database pointer, except the Get accessors of the part slots and
// vSfDbDiscardAll, which accept null.
#pragma once

#include <concepts>
#include <cstdint>
#include <new>
#include <string>

#include "foundation/filetime.h"
#include "roaddb/partcode.h"

// Part types, defined by their own modules.
struct SfAdmData;          // ADMDATA
struct SfHyperlinksData;   // HYPERLINKSDATA
struct SfAlignLineSet;     // alignment lines (CHAIN, VERLINE, CHAINEQUATIONS)
struct SfSectParams;       // SECTPARAMS
struct SfSectTriangParams; // SECTTRIANGULATIONPARAMS
struct SfLayerNameList;    // LAYERNAMES
struct SfMassTypeList;     // CSECTMASSTYPES (kind 0), LSECTMASSTYPES (kind 1)
struct SfBimAttributeMap;  // BIM attribute data of the layers (never held)
struct SfBimSchema;        // BIM attribute schema (never held)
class SfTunnelBlockData;   // TUNNELBLOCKS, TUNNELBLOCKINSERTS
class SfDitchParam;        // DITCHPARAMDATA
struct SfAnnotTypeList;    // CSECTANOTATIONTYPES (kind 0), LSECTANOTATIONTYPES (kind 1)
struct SfSectionSet;       // CROSSECTIONS (mode 0), LONGSECTIONS (mode 1)
struct SfRoadDimParams;    // ROADDIMPARAMS
class RoadTypeParameters;  // ROADCLASSPARAMETERS
struct SfNrmParams;        // NRMPARAMS
struct SfSideBoundaries;   // SIDEBOUNDARIES
struct SfSurfBorderLines;  // SURFACEBORDERLINES
struct SfChainData;        // CHAINDATA
struct SfDesign;           // design data
struct SfTunnelData;       // TUNNELDATA
struct SfTunnelParamData;  // TUNNELPARAMDATA

struct SfDb {
  char market[10];                         // MARKET, at most 9 characters
  char path[257];                          // road file path, at most 256 characters
  char* guid;                              // GUID of the road file, heap text; null when none
  int docVersion;                          // format version of the document last loaded; -1 none
  int dataVersion;                         // DATAVERSION of the loaded road file
  SfAdmData* admData;                      // ADMDATA
  SfHyperlinksData* hyperlinks;            // HYPERLINKSDATA
  SfAlignLineSet* alignLines;              // alignment lines, committed
  SfAlignLineSet* alignLinesEdit;          // alignment lines, edit copy
  SfSectParams* sectParams;                // SECTPARAMS, committed (present from creation on)
  SfSectParams* sectParamsEdit;            // SECTPARAMS, edit copy
  SfSectTriangParams* sectTriangParams;    // SECTTRIANGULATIONPARAMS
  SfLayerNameList* layerNames;             // LAYERNAMES, committed
  SfLayerNameList* layerNamesEdit;         // LAYERNAMES, edit copy
  SfMassTypeList* csectMassTypes;          // CSECTMASSTYPES, committed
  SfMassTypeList* csectMassTypesEdit;      // CSECTMASSTYPES, edit copy
  SfMassTypeList* lsectMassTypes;          // LSECTMASSTYPES, committed
  SfMassTypeList* lsectMassTypesEdit;      // LSECTMASSTYPES, edit copy
  SfBimAttributeMap* bimData;              // always null: nothing creates it
  SfTunnelBlockData* tunnelBlocks;         // TUNNELBLOCKS and TUNNELBLOCKINSERTS (present from creation on)
  SfDitchParam* ditchParams;               // DITCHPARAMDATA
  SfAnnotTypeList* csectAnnotTypes;        // CSECTANOTATIONTYPES, committed
  SfAnnotTypeList* csectAnnotTypesEdit;    // CSECTANOTATIONTYPES, edit copy
  SfAnnotTypeList* lsectAnnotTypes;        // LSECTANOTATIONTYPES, committed
  SfAnnotTypeList* lsectAnnotTypesEdit;    // LSECTANOTATIONTYPES, edit copy
  SfSectionSet* crossSections;             // CROSSECTIONS, committed
  SfSectionSet* crossSectionsEdit;         // CROSSECTIONS, edit copy
  SfSectionSet* longSections;              // LONGSECTIONS, committed
  SfSectionSet* longSectionsEdit;          // LONGSECTIONS, edit copy
  SfRoadDimParams* roadDimParams;          // ROADDIMPARAMS, committed
  SfRoadDimParams* roadDimParamsEdit;      // ROADDIMPARAMS, edit copy
  RoadTypeParameters* roadTypeParams;      // ROADCLASSPARAMETERS
  SfNrmParams* nrmParams;                  // NRMPARAMS, committed
  SfNrmParams* nrmParamsEdit;              // NRMPARAMS, edit copy
  SfSideBoundaries* sideBoundaries;        // SIDEBOUNDARIES, committed
  SfSideBoundaries* sideBoundariesEdit;    // SIDEBOUNDARIES, edit copy
  SfSurfBorderLines* surfBorderLines;      // SURFACEBORDERLINES, committed
  SfSurfBorderLines* surfBorderLinesEdit;  // SURFACEBORDERLINES, edit copy
  SfChainData* chainData;                  // CHAINDATA, committed
  SfChainData* chainDataEdit;              // CHAINDATA, edit copy
  SfDesign* design;                        // design data, committed
  SfDesign* designEdit;                    // design data, edit copy
  double redundantPointTol;                // REDUNDANTPOINTTOL; 0.001
  double redundantPointTolEdit;            // its edit value; -99999.0 unset
  SfTunnelData* tunnelData;                // TUNNELDATA, committed
  SfTunnelData* tunnelDataEdit;            // TUNNELDATA, edit copy
  SfTunnelParamData* tunnelParamData;      // TUNNELPARAMDATA, committed
  SfTunnelParamData* tunnelParamDataEdit;  // TUNNELPARAMDATA, edit copy
  int buildMode;                           // BUILDMODE; 0
  int buildModeEdit;                       // its edit value
  int calcMode;                            // CALCMODE; 1
  int calcModeEdit;                        // its edit value
  int tunnelMode;                          // TUNNELMODE; 0
  int tunnelModeEdit;                      // its edit value
  int calcStandard;                        // CALCSTANDARD, a code of "MassCalcStandard"; 0
  int calcStandardEdit;                    // its edit value
  int calcTheo;                            // CALCTHEO: layer kind (1 or 3) for theoretical layers; 1
  int calcPhys;                            // CALCPHYS: layer kind (2 or 4) for physical layers; 2
  int roadType;                            // ROADTYPE; 0
  int changed;                             // non-zero: unsaved changes
  int modified;                            // set with changed; save-a-copy keeps it apart
  int workArea;                            // WORKAREA: non-zero limits section work to the range
  double workAreaStart;                    // WORKAREASTART (chainage)
  double workAreaEnd;                      // WORKAREAEND (chainage)
  FileTime fileTime;                       // last-write time of the road file when loaded or saved
  FileTime changeTime;                     // time of the last vSfDbSetChanged
};

// ---------------------------------------------------------------------------------------------
// Per-type hooks

template <class T>
struct SfPartHooks {
  // A new empty part; kind is the slot's kind (mass-type and annotation-type lists) or section mode
  // (section sets), 0 elsewhere. Null when memory runs out.
  T* (*create)(int kind) = nullptr;
  // Frees the part with everything it owns and clears the caller's pointer; nothing for null.
  void (*free)(T** part) = nullptr;
  // Replaces the contents of dst by a deep copy of src; owner is the database dst belongs to.
  void (*copy)(T* dst, const T* src, SfDb* owner) = nullptr;
  // Optional: true when two parts hold the same content (without it, two present parts count equal).
  bool (*equal)(const T* a, const T* b) = nullptr;
  // Optional: the part an edit starts from when nothing is committed (default: create).
  T* (*createForEdit)(int kind) = nullptr;
  // Optional: told when a part becomes a slot's committed part by a set or a commit.
  void (*adopt)(T* part, SfDb* db, int kind) = nullptr;
  // Optional: told when an edit copy has just become the committed part.
  void (*committed)(T* part) = nullptr;
  // Optional: the committed part carries unsaved changes of its own.
  bool (*isModified)(const T* part) = nullptr;
  // Optional: commits the edits that the committed part holds inside itself.
  void (*commitInner)(T* part) = nullptr;
  // Optional: bytes that the part's memory pools hold freed and not yet reused.
  std::int64_t (*poolGarbage)(const T* part) = nullptr;
};

// The registered hooks of each type (all null until the list of parts has run).
template <class T>
inline SfPartHooks<T> gSfPartHooks{};

// Registers the hooks of one part type (replacing any registered before).
template <class T>
void SfDbRegisterPart(const SfPartHooks<T>& hooks) {
  gSfPartHooks<T> = hooks;
}

// The list of the database's parts: registers the hooks of every part type the database holds.
// Defined in design/dbparts.cpp (see above).
void vSfDbRegisterParts();
// Runs vSfDbRegisterParts the first time it is called, from any thread, and nothing afterwards.
// vSfDbInit calls it; a program that replaces the hooks of a type (a test) calls it first.
void vSfDbUseParts();

// Hooks of a class part: new/delete, copy assignment, operator== when the class has one.
template <class T>
SfPartHooks<T> SfClassPartHooks() {
  SfPartHooks<T> h;
  h.create = [](int) -> T* { return new (std::nothrow) T(); };
  h.free = [](T** p) {
    if (!p) return;
    delete *p;
    *p = nullptr;
  };
  h.copy = [](T* dst, const T* src, SfDb*) { *dst = *src; };
  if constexpr (std::equality_comparable<T>) h.equal = [](const T* a, const T* b) { return *a == *b; };
  return h;
}

// ---------------------------------------------------------------------------------------------
// The object

SfDb* SfDbCreate();
void vSfDbInit(SfDb* db);
void vSfDbFreeMembers(SfDb* db);
void vSfDbDelete(SfDb* db);
void vSfDbReset(SfDb* db);
void vSfDbCommitAll(SfDb* db);
void vSfDbDiscardAll(SfDb* db);
// dst becomes a deep copy of src, edit copies and edit values included when withEdits is non-zero.
// Nothing happens when dst is src.
void vSfDbCopy(SfDb* dst, const SfDb* src, int withEdits);
// Rebuilds the committed section sets into fresh memory pools.
void vSfDbCompactSections(SfDb* db);
std::int64_t lSfDbGetMemPoolGarbage(const SfDb* db);
// True when the two databases hold the same road: MARKET, GUID, DATAVERSION, the scalar settings and
// every part (through the type's equal hook), with the edit copies and edit values when withEdits is
// non-zero. Path, document version, marks and times are not compared.
bool boSfDbEqual(const SfDb* a, const SfDb* b, int withEdits);

// Marks and times.
void vSfDbSetChanged(SfDb* db, int value);
int boSfDbIsChanged(const SfDb* db);
int iSfDbGetModified(const SfDb* db);
void vSfDbSetModified(SfDb* db, int value);
void vSfDbSetFileTime(SfDb* db, FileTime time);
FileTime lSfDbGetFileTime(const SfDb* db);
void vSfDbSetChangeTime(SfDb* db, FileTime time);
FileTime lSfDbGetChangeTime(const SfDb* db);

// Texts. The path and MARKET getters give the fields themselves.
char* sSfDbGetPath(SfDb* db);
void vSfDbSetPath(SfDb* db, const char* path);
char* sSfDbGetMarket(SfDb* db);
void vSfDbSetMarket(SfDb* db, const char* market);
std::string SfDbGetGuid(const SfDb* db);
void vSfDbSetGuid(SfDb* db, const std::string& guid);
int iSfDbGetDocVersion(const SfDb* db);
void vSfDbSetDocVersion(SfDb* db, int version);
int iSfDbGetDataVersion(const SfDb* db);
void vSfDbSetDataVersion(SfDb* db, int version);

// Plain scalar settings.
int iSfDbGetCalcTheo(const SfDb* db);
void vSfDbSetCalcTheo(SfDb* db, int kind);
int iSfDbGetCalcPhys(const SfDb* db);
void vSfDbSetCalcPhys(SfDb* db, int kind);
int iSfDbGetRoadType(const SfDb* db);
void vSfDbSetRoadType(SfDb* db, int type);
int iSfDbGetWorkArea(const SfDb* db);
void vSfDbSetWorkArea(SfDb* db, int on);

struct SfDbRange {
  double start;  // WORKAREASTART
  double end;    // WORKAREAEND
};
SfDbRange* pSfDbGetWorkAreaRange(SfDbRange* out, const SfDb* db);
void vSfDbSetWorkAreaRange(SfDb* db, const SfDbRange* range);
// Whether the work area cuts the cross-section set at its first / last section. These need the
// section set's own queries and are defined with the section sets.
int boSfDbWorkAreaCutsStart(const SfDb* db, const SfSectionSet* sections);
int boSfDbWorkAreaCutsEnd(const SfDb* db, const SfSectionSet* sections);
int boSfDbCalcOrBuildModeIs1(const SfDb* db);

// Values with an edit value: Get/Set the committed value; Edit copies the committed value into an
// unset edit value and gives the edit value; GetXEdit/SetXEdit read and write the edit value; Current
// gives the edit value when set, else the committed one; Commit moves a set edit value into the
// committed value (the changed mark is not touched); Discard unsets the edit value.
#define SF_DB_EDITED_VALUE(R, p, Name)                   \
  R p##SfDbGet##Name(const SfDb* db);                    \
  void vSfDbSet##Name(SfDb* db, R value);                \
  R p##SfDbEdit##Name(SfDb* db);                         \
  R p##SfDbGet##Name##Edit(const SfDb* db);              \
  R p##SfDbCurrent##Name(const SfDb* db);                \
  void vSfDbSet##Name##Edit(SfDb* db, R value);          \
  void vSfDbCommit##Name(SfDb* db);                      \
  void vSfDbDiscard##Name(SfDb* db);
SF_DB_EDITED_VALUE(int, i, BuildMode)
SF_DB_EDITED_VALUE(int, i, CalcMode)
SF_DB_EDITED_VALUE(int, i, TunnelMode)
SF_DB_EDITED_VALUE(int, i, CalcStandard)
#undef SF_DB_EDITED_VALUE
double dSfDbGetRedundantPointTol(const SfDb* db);
void vSfDbSetRedundantPointTol(SfDb* db, double value);
void vSfDbEditRedundantPointTol(SfDb* db);
double dSfDbGetRedundantPointTolEdit(const SfDb* db);
double dSfDbCurrentRedundantPointTol(const SfDb* db);
void vSfDbSetRedundantPointTolEdit(SfDb* db, double value);
void vSfDbCommitRedundantPointTol(SfDb* db);
void vSfDbDiscardRedundantPointTol(SfDb* db);

// ---------------------------------------------------------------------------------------------
// Part slots

// Slots with an edit copy: Get (committed; null database gives null), Set (stores without freeing),
// Edit (get-or-make edit copy), GetXEdit (edit copy or null), Current, Commit, Discard.
#define SF_DB_EDITED_PART(T, Name)               \
  T* pSfDbGet##Name(const SfDb* db);             \
  void vSfDbSet##Name(SfDb* db, T* part);        \
  T* pSfDbEdit##Name(SfDb* db);                  \
  T* pSfDbGet##Name##Edit(const SfDb* db);       \
  T* pSfDbCurrent##Name(const SfDb* db);         \
  void vSfDbCommit##Name(SfDb* db);              \
  void vSfDbDiscard##Name(SfDb* db);
SF_DB_EDITED_PART(SfAlignLineSet, AlignLines)          // Set and Commit record the database in the set
SF_DB_EDITED_PART(SfSectParams, SectParams)            // Set frees the previous block
SF_DB_EDITED_PART(SfLayerNameList, LayerNames)
SF_DB_EDITED_PART(SfMassTypeList, CsectMassTypes)
SF_DB_EDITED_PART(SfMassTypeList, LsectMassTypes)
SF_DB_EDITED_PART(SfAnnotTypeList, CsectAnnotTypes)
SF_DB_EDITED_PART(SfAnnotTypeList, LsectAnnotTypes)
SF_DB_EDITED_PART(SfSectionSet, CrossSections)         // Set and Commit give the set mode 0
SF_DB_EDITED_PART(SfSectionSet, LongSections)          // Set and Commit give the set mode 1
SF_DB_EDITED_PART(SfRoadDimParams, RoadDimParams)
SF_DB_EDITED_PART(SfNrmParams, NrmParams)
SF_DB_EDITED_PART(SfSideBoundaries, SideBoundaries)
SF_DB_EDITED_PART(SfSurfBorderLines, SurfBorderLines)
SF_DB_EDITED_PART(SfChainData, ChainData)
SF_DB_EDITED_PART(SfDesign, Design)                    // Commit clears the new part's modified flag
SF_DB_EDITED_PART(SfTunnelData, TunnelData)
SF_DB_EDITED_PART(SfTunnelParamData, TunnelParamData)
#undef SF_DB_EDITED_PART
// The layer names' Current under its other name.
SfLayerNameList* pSfDbGetLayerNamesCurrent(const SfDb* db);

// Slots without an edit copy.
SfAdmData* pSfDbGetAdmData(const SfDb* db);
void vSfDbSetAdmData(SfDb* db, SfAdmData* part);
SfHyperlinksData* pSfDbGetHyperlinksData(const SfDb* db);
void vSfDbSetHyperlinksData(SfDb* db, SfHyperlinksData* part);
SfSectTriangParams* pSfDbGetSectTriangParams(const SfDb* db);
void vSfDbSetSectTriangParams(SfDb* db, SfSectTriangParams* part);  // frees the previous block
RoadTypeParameters* pSfDbGetRoadTypeParams(const SfDb* db);
void vSfDbSetRoadTypeParams(SfDb* db, RoadTypeParameters* part);  // frees the previous record
// Frees the held record and stores a new copy of part (null: the slot stays empty, result null).
// A part that is the held record itself stays as it is and is returned.
RoadTypeParameters* pSfDbSetRoadTypeParamsCopy(SfDb* db, const RoadTypeParameters* part);
SfTunnelBlockData* pSfDbGetTunnelBlocks(const SfDb* db);
SfTunnelBlockData* pSfDbSetTunnelBlocks(SfDb* db, SfTunnelBlockData* part);
SfDitchParam* pSfDbGetDitchParams(const SfDb* db);
SfDitchParam* pSfDbSetDitchParams(SfDb* db, SfDitchParam* part);

// No BIM attribute schema is ever held: always null.
const SfBimSchema* pSfDbGetBimSchema(const SfDb* db);
// The line-field name of the ditch offset to the centre line, "Ditch_Offset_CL".
std::string GetDitchOffsetClName();
