// The tunnel parameter section TUNNELPARAMDATA: per tunnel layer its chainage ranges, each with its
// tunnel type and, when it has one, its record of profile parameters.
//
//   :TUNNELPARAMLAYERS <layer code>     one block per layer, in list order
//   :TUNNELPARAMRANGE <from> <to>       one block per range of the layer, in list order
//   NAME <name>                         only when the range has a name (quoted when it holds a blank)
//   TYPE <type>
//   ATTRIBUTE <value>                   -99999.0000 when none
//   ROADCONPCODES <code> <code>         the two part codes, the low half first
//   :TUNNELPARAMINFO                    only when the range has a parameter record, then its 29 keys
//
// Reading finds or adds the layer of each layer block and appends the ranges in file order. Range keys
// before the first range and record keys before the range's :TUNNELPARAMINFO are ignored, as are
// unknown keys; missing numbers read as 0.
#pragma once

#include "roadfile/asciidoc.h"

struct SfTunnelParamData;

// Writes the layers of the object into the section.
void vSfFileWriteTunnelParamData(AfDoc* doc, AfSect* sect, const SfTunnelParamData* data);
// Reads the section into the (empty) object; 0 when the object is null, else 1.
int boSfFileReadTunnelParamData(AfDoc* doc, AfSect* sect, SfTunnelParamData* data);
