// Whole-set operations over the host's object sets, one family per kind of object (lines, points,
// polygons, texts, triangle nets, point clouds), and the copy of a whole host layer record.
//
// Copy: dst becomes an exact copy of src: its objects are removed, src's identifier text is taken over
// when src has one, with fields src's field definitions replace dst's, and every object of src is added
// in src's order under its own identifier (with fields, also its application field values). Without
// fields dst's field definitions stay and no values are copied.
// Add all: a copy of every object of src is appended to dst under the object's own identifier; adding
// a set to itself appends one copy of each object it held when the call began.
// Sort by identifier: ascending object identifiers; objects with equal identifiers keep their order.
// A set copied onto itself is left as it is. Null sets do nothing.
#pragma once

#include "vx2gr.h"

void vGoLinesCopy(GrLineSet* dst, const GrLineSet* src, bool withFields);
void vGoPointsCopy(GrPointSet* dst, const GrPointSet* src, bool withFields);
void vGoPolygonsCopy(GrPolygonSet* dst, const GrPolygonSet* src, bool withFields);
void vGoTextsCopy(GrTextSet* dst, const GrTextSet* src, bool withFields);
void vGoNetsCopy(GrNetSet* dst, const GrNetSet* src, bool withFields);
void vGoCloudsCopy(GrCloudSet* dst, const GrCloudSet* src, bool withFields);

void vGoLinesAddAll(GrLineSet* dst, const GrLineSet* src, bool withFields);
void vGoPointsAddAll(GrPointSet* dst, const GrPointSet* src, bool withFields);
void vGoPolygonsAddAll(GrPolygonSet* dst, const GrPolygonSet* src, bool withFields);
void vGoTextsAddAll(GrTextSet* dst, const GrTextSet* src, bool withFields);
void vGoNetsAddAll(GrNetSet* dst, const GrNetSet* src, bool withFields);
void vGoCloudsAddAll(GrCloudSet* dst, const GrCloudSet* src, bool withFields);

void vGoLinesSortById(GrLineSet* set);
void vGoPointsSortById(GrPointSet* set);
void vGoPolygonsSortById(GrPolygonSet* set);
void vGoTextsSortById(GrTextSet* set);
void vGoNetsSortById(GrNetSet* set);
void vGoCloudsSortById(GrCloudSet* set);

// Makes the layer record dst a copy of src: every set dst holds is freed (vGrLayerCleanup; dst's id,
// name and GUID stay), then for each kind src holds a new set is made in dst and copied from src's
// set. A kind src lacks stays null in dst. Nothing happens for a null record or for dst == src.
void vGoLayerCopy(GrLayer* dst, const GrLayer* src, bool withFields);
