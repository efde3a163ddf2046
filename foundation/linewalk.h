// Walking host lines part by part, positions of elements and set objects, and densifying curves.
//
// A host line is one chain of elements that may hold several parts. A part is a run of consecutive
// elements that ends at the first element of kind 97 (invisible: the element after it starts the next
// part) or 98 (end of the line); the number of parts is the number of such elements. In a polygon each
// part is a ring: after its last element comes its first, before its first its last. Positions are
// 0-based in host order.
//
// Element handles passed in must belong to the line passed with them; null means none and gives null,
// 0 or -1. Only kind 97 starts a new part when looking backwards (GoElmGetPartFirst): an element of
// kind 98 in the middle of a line ends a part for the forward walks but does not start one.
//
// Densifying turns the curved stretch that starts at an element (two- and three-point arcs, clothoids)
// into straight pieces; the number of pieces comes from the host's split counts for the given
// tolerance, and the heights of the new vertices run linearly from the stretch's start to its end.
#pragma once

#include "vx2gr.h"

// Part navigation.
GrElm* GoElmGetPartFirst(const GrLine* line, const GrElm* e);
GrElm* GoElmGetPartLast(const GrLine* line, const GrElm* e);
GrElm* GoElmGetNextInPart(const GrLine* line, const GrElm* e);
GrElm* GoElmGetPrevInPart(const GrLine* line, const GrElm* e);
GrElm* GoElmGetNextPart(const GrLine* line, const GrElm* e);  // null e: the line's first element
int iGoLineGetPartCount(const GrLine* line);
int iGoLineGetPartCountStraight(const GrLine* line, int* straight);  // straight: 0 when any curve
int iGoElmGetPartElmCount(const GrLine* line, const GrElm* e);
int iGoElmGetPartElmCountStraight(const GrLine* line, const GrElm* e, int* straight);

// Positions: -1 when absent; GetAt gives null for n at or past the count (or negative).
int iGoElmGetIndex(const GrLine* line, const GrElm* e);
int iGoLineGetIndex(const GrLineSet* set, const GrLine* line);
int iGoPointGetIndex(const GrPointSet* set, const GrPoint* point);
int iGoTextGetIndex(const GrTextSet* set, const GrText* text);
int iGoNetGetIndex(const GrNetSet* set, const GrNet* net);
int iGoPolygonGetIndex(const GrPolygonSet* set, const GrPolygon* polygon);
GrElm* GoElmGetAt(const GrLine* line, int n);
GrLine* GoLineGetAt(const GrLineSet* set, int n);
GrPoint* GoPointGetAt(const GrPointSet* set, int n);
GrText* GoTextGetAt(const GrTextSet* set, int n);
GrNet* GoNetGetAt(const GrNetSet* set, int n);
GrPolygon* GoPolygonGetAt(const GrPolygonSet* set, int n);

// Densifying. A three-point arc is densified whole from its first element, both halves (the middle
// vertex stays). A curve that cannot be measured becomes a straight.
void vGoElmDensify(GrLine* line, GrElm* e, double tolerance);
void vGoLineDensify(GrLine* line, double tolerance);
