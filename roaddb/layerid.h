// Layer identifiers.
//
// An SfLayerId names a road layer (and the section lines and points on it) by a kind and a number
// packed into 64 bits: the kind in the low 32 bits, the signed number in the high 32 bits. Kinds 1
// and 3 are theoretical layers, 2 and 4 physical ones (which of each pair is in use is the road
// database's CALCTHEO and CALCPHYS), 5 and 8 further kinds with texts in the factory settings, 9
// advanced layers and 0 none. A valid identifier has kind >= 1 and number >= 0; the empty one is
// (0, -2). In a pattern a kind with all bits set (-1) or the number -1 matches anything.
//
// Files and ';'-separated lists hold the layer code kind + 10 * number; a code gives back kind
// code mod 10 and number code / 10, both taken unsigned.
//
// Group identifiers stand for several layers of their own kind: physical 80 to 84 (numbers 1-5, 6-10,
// 11-15, 16-20, 21-25 or the layer-name CATEGORY 1 to 5), 96 (1-15 or CATEGORY 1-3), 97 (1-10 or
// CATEGORY 1-2), 98 and 99 (all); theoretical 97 (none), 98 and 99 (all). A layer whose layer-name
// record has PRIORITY -1 belongs to no group, and a group never holds another group.
#pragma once

#include <cstdint>

using SfLayerId = uint64_t;  // kind in the low 32 bits, signed number in the high 32 bits

struct SfLayerNameList;
struct SfDb;
struct SfSection;
struct SfTunnelParamData;
struct SfTunnelData;


inline constexpr int kSfLayerKindAny = -1;     // kind wildcard (all bits set)
inline constexpr int kSfLayerNumberAny = -1;   // number wildcard
inline constexpr int kSfLayerNumberEmpty = -2;  // number of the empty identifier

SfLayerId lSfLayerIdMake(int kind, int number);
int iSfLayerIdGetKind(SfLayerId id);    // the low 32 bits as a signed value (-1 for the wildcard)
int iSfLayerIdGetNumber(SfLayerId id);

bool boSfLayerIdEqual(SfLayerId a, SfLayerId b);
bool boSfLayerKindMatch(int kind, int patternKind);        // equal, or the pattern kind is -1
bool boSfLayerNumberMatch(int number, int patternNumber);  // equal, or the pattern number is -1
bool boSfLayerIdMatch(SfLayerId id, SfLayerId pattern);

// Kind classes.
bool boSfLayerKindIsPhys(int kind);  // 2 or 4
bool boSfLayerKindIsTheo(int kind);  // 1 or 3
bool boSfLayerIdIsPhys(SfLayerId id);
bool boSfLayerIdIsTheo(SfLayerId id);
bool boSfLayerIdIsTheoOr8(SfLayerId id);  // kind 1, 3 or 8
// Kinds 1, 3 and 8 except the numbers 3, 4, 6 and 7: the points of such lines take their side from
// the sign of their part code.
bool boSfLayerIdHasSidedCodes(SfLayerId id);

// Layer codes.
int iSfLayerIdToCode(SfLayerId id);
SfLayerId lSfLayerIdFromCode(int code);
// Whether the code of id equals the integer of one of the leading non-empty ';'-separated fields of
// list; the search ends at the first empty field.
bool boSfLayerIdInCodeList(SfLayerId id, const char* list);
// Position of the first identifier equal to id among count identifiers; -1 when none or count < 1.
int iSfLayerIdIndexOf(const SfLayerId* ids, int count, SfLayerId id);

void vSfLayerIdInitEmpty(SfLayerId* id);      // (0, -2)
bool boSfLayerIdIsValid(const SfLayerId* id);  // kind >= 1 and number >= 0

// Groups. layerNames (may be null) gives each layer its CATEGORY and PRIORITY.
bool boSfLayerIdIsGroup(SfLayerId id);
bool boSfLayerGroupContains(SfLayerId group, SfLayerId id, const SfLayerNameList* layerNames);
bool boSfLayerGroupHasCategory(SfLayerId group, int category);
// Whether a physical id lies in the group numbered g: its record's CATEGORY equals g, else g 0 takes
// numbers below 100 and g 1 to 5 the number runs of the groups 80 to 84.
bool boSfLayerIdInPhysGroup(SfLayerId id, int g, const SfLayerNameList* layerNames);
int iSfLayerIdGroupType(SfLayerId id);  // 1, 2 or 3 by the group table; 1 for no group
// Whether some line of the section (in line order) lies in the group; false when group is no group.
bool boSfSectHasLineInGroup(const SfSection* section, SfLayerId group, const SfLayerNameList* layerNames);

// Whether the road database's committed layer names hold a record of id with COMPOSEDTYPE 1.
bool boSfDbLayerIsComposed(const SfDb* db, SfLayerId id);

// Fixed number sets.
bool boSfLayerNumberIsTunnel(int number);    // 30 to 39
// Whether id is a tunnel layer: kind 1 and a number of 30 to 39, or, when check is non-zero, kind 1 and a
// layer of the tunnel parameters or a surface number of the tunnel data (each only when given). Defined
// with the tunnel data.
bool boSfLayerIdIsTunnel(int check, const SfTunnelParamData* tunnelParams, const SfTunnelData* tunnelData,
                         SfLayerId id);
bool boSfLayerNumberIs40s(int number);       // 40 to 49
bool boSfLayerNumberIsPavement(int number);  // 50-52, 60-62, 70-73
bool boSfLayerNumberIsSet1(int number);      // 1, 6, 7, 9, 10
bool boSfLayerNumberIsSurface(int number);   // 0, 3, 4, 40-43, 45-47
bool boSfLayerNumberIsExtra(int number);     // 100 and above
