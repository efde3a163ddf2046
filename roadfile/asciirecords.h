// Object records of the ASCII exchange document: lines, points, texts, polygons, triangle nets and
// point clouds of the graphics database, each with its GUID and its values in the section's columns.
//
// A record starts with ":<letter> <id>" and runs to the next ":" or "[" line. Writers widen the
// section's extent by the object first, then write; they return false for a section of another kind,
// a text without label or a short write. Readers work on the current record, which lAfObjReadNext
// reads up to its coordinates; each object reader then takes the record's body once.
//
// Texts never break a record: line feeds become backslash-"n", carriage returns are dropped, and ";"
// in field values becomes backslash-";". Field values longer than one line continue on
// "_FIELDVALUES2" lines, never splitting a backslash pair.
//
// Counts and indexes of nets and clouds are checked against the input: a negative count or one larger
// than the rest of the input refuses the object; points, triangles and neighbours whose index lies
// outside the declared counts are skipped (neighbours become "none").
#pragma once

#include "roadfile/asciidoc.h"
#include "vx2gr.h"

// Field value of one column for the object being written: returns non-zero and sets *text (null
// counts as empty) when it supplies one.
using AfFieldValueFn = int (*)(void* user, const void* object, int column, const char** text);
// Element data of a line element being written: returns non-zero and sets *text when there is some.
using AfElmDataWriteFn = int (*)(void* user, GrLine* line, GrElm* elm, const char** text);
// Element data read back: text runs from behind "(" to the end of the line; the callback may report
// where its value ended through end.
using AfElmDataReadFn = int (*)(GrLine* line, GrElm* elm, const char* text, const char** end);

// Writers.
bool boAfLineWrite(AfDoc* doc, AfSect* sect, GrLine* line, AfFieldValueFn fields, void* user);
bool boAfLineWriteEx(AfDoc* doc, AfSect* sect, GrLine* line, AfFieldValueFn fields, void* user,
                     AfElmDataWriteFn elmData, void* elmUser);
bool boAfPointWrite(AfDoc* doc, AfSect* sect, GrPoint* point, AfFieldValueFn fields, void* user);
bool boAfTextWrite(AfDoc* doc, AfSect* sect, GrText* text, AfFieldValueFn fields, void* user);
bool boAfPolygonWrite(AfDoc* doc, AfSect* sect, GrPolygon* polygon, AfFieldValueFn fields, void* user);
bool boAfNetWrite(AfDoc* doc, AfSect* sect, GrNet* net, AfFieldValueFn fields, void* user);
bool boAfCloudWrite(AfDoc* doc, AfSect* sect, GrCloud* cloud, AfFieldValueFn fields, void* user);

// Reads the next record of the section's kind up to its coordinates; its kind (0 to 5), or -1 at
// the end of the section. Records of other kinds, without coordinates or outside the read filter
// are passed over.
long lAfObjReadNext(AfDoc* doc, AfSect* sect, long* id);
bool boAfObjIs3d(const AfDoc* doc);  // the current record's coordinates header was "/XYZ"
void sAfObjGetGuid(const AfDoc* doc, char* buf);  // the current record's GUID (buffer of kGrGuidBufSize)

// Object readers: fill an empty object from the current record.
bool boAfLineRead(AfDoc* doc, AfSect* sect, GrLine* line);
bool boAfLineReadOpt(AfDoc* doc, AfSect* sect, GrLine* line, AfElmDataReadFn elmData);
bool boAfPolygonRead(AfDoc* doc, AfSect* sect, GrPolygon* polygon);
bool boAfPointRead(AfDoc* doc, AfSect* sect, GrPoint* point);
bool boAfTextRead(AfDoc* doc, AfSect* sect, GrText* text);  // false when the label is empty
bool boAfNetRead(AfDoc* doc, AfSect* sect, GrNet* net);
bool boAfCloudRead(AfDoc* doc, AfSect* sect, GrCloud* cloud);

// The next column of the current record whose value is not empty; false after the last.
bool boAfFieldNext(AfDoc* doc, AfSect* sect, char* name, int nameSize, char* value, int valueSize);
// Reads only the field values of the record with that id into the columns, after removing every
// column binding of the section; false for id 0 or when no record has it. The section's reading
// position is kept.
bool boAfObjReadFields(AfDoc* doc, AfSect* sect, long id);
