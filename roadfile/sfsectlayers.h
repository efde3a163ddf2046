// The layer-name sections of the road file: "LAYERNAMES" (one record line per layer, in list order,
// then the record's GUID, composition, category and priority rows) and "BIM_ATTRIBUTES_DATA", which
// follows it and carries nothing: no layer holds BIM attribute data and the database never holds a
// BIM attribute map, so a file with that section reads as one without it.
//
// A record line is " <file layer code> <name> " with the name quoted when it holds a blank, directly
// followed by the drawing style when one is set. Defaults are left out: the composition rows only for
// a composed layer, ADDCENTERPOINTIFMISSING only when 0, LAYERSJOIN only when not 1. A line whose first
// token is no number starts no record (its rows up to the next record line are ignored).
#pragma once

#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"

void vSfFileWriteLayerNames(AfDoc* doc, AfSect* sect, const SfLayerNameList* list);
// Empties the list, then reads the section into it.
void vSfFileReadLayerNames(AfDoc* doc, AfSect* sect, SfLayerNameList* list);

// The BIM attribute passes over the layers: each walks the records that carry BIM data and changes
// nothing (no record carries any; nothing for a null map or list).
void vSfFileWriteBimLayerMap(SfBimAttributeMap* map, const SfLayerNameList* list);
void vSfFileReadBimLayerMap(const SfBimAttributeMap* map, SfLayerNameList* list);
