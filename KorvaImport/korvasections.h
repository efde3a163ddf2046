// The road cross sections made from the design model's result sections: the two section helpers the
// result readers share (a new section placed on the centre line, and the line of a layer with its
// name), the physical profiles (terrain and sub-surface material lines) and the misc layer (the
// points of the model's "Korva diverse" objects).
//
// Layers written here: physical lines (kind 4, number = the model's material number; the first
// material is the terrain surface, the others the material boundaries below it) and misc lines
// (kind 5, same numbers). Heights are the terrain elevation e0 plus the model's relative values;
// -99999 marks a gap where an entry has no value for a material.
//
// Both readers stay linear in the model: sections are appended at the end of the set or found by
// chainage through the set's index in logarithmic time, and each reader rebuilds the long section
// (the kind-4 centre heights along the road) once at its end.
#pragma once

#include <cstdio>

#include "roaddb/layerid.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionSet;
namespace KvDesignModel {
class CInData;
class CResultData;
}  // namespace KvDesignModel

// A new section at the chainage, linked in front of before (appended for null). When the road
// database has a centre line and SECTPARAMS, the section is placed on the centre line (plan point,
// direction, widths and clip distances). Null when the section cannot be made.
SfSection* pKorvaAddSection(SfSectionSet* set, SfSection* before, double chainage, SfDb* db);

// The section's line of the layer, the existing one or a new one in (kind, number) order, and its
// name in the road database's layer names (the list is made when missing). The name is, in this
// order: name when not empty (stored in the list), the list's own name for the layer, for a
// physical layer (kind 2 or 4) the model's sub-surface material name at position number - 1 when
// there is one (stored in the list), else the factory-settings default name (recorded only when the
// list has no record of the layer). name and in may be null.
SfSectionLine* pKorvaMaterialSectLine(SfDb* db, SfSection* section, SfLayerId id, const char* name,
                                      const KvDesignModel::CInData* in);

// Replaces the cross sections by one section per result section, in model order, each with the
// physical lines of its terrain; then rebuilds the long section. A result section without terrain
// gets its section, without lines. Returns the number of sections.
int vKorvaReadPhysicalProfiles(const KvDesignModel::CResultData* result, const KvDesignModel::CInData* in,
                               FILE* log, SfDb* db);

// Adds to the cross section at each result section's chainage (within 0.0005; none, nothing) one misc
// line per terrain material holding the points of every terrain object of level 999 and code "T";
// then rebuilds the long section. Returns the number of sections handled.
int vKorvaReadMiscLayer(const KvDesignModel::CResultData* result, const KvDesignModel::CInData* in, FILE* log,
                        SfDb* db);
