// Host graphics database: lines, polygons, points, texts, triangle nets, point clouds, their sets and
// field lists, as the road library calls them.
//
// Handles are opaque pointers to the database's own records; a null handle means "none", and every
// operation accepts null where it names an object and then does nothing or answers 0/null.
//
// Lines. A line is a doubly linked chain of elements. An element is a vertex (x, y, z) and the kind of
// the stretch that starts at it (kGrElm*): 0 straight, 1 two-point arc (signed radius and large-arc
// flag), 2 three-point arc (the following element, of kind 3, is its middle point), 4 clothoid (start
// radius, end radius, parameter), 97 invisible stretch (ends a part; the next element starts the next
// part). The line's last element always reads as kind 98 (end of the line) unless it is invisible; an
// element appended after it becomes straight again. Curves are set on the element where they start and
// only once their end vertex exists. Radii: a positive radius puts the centre to the right of the
// direction of travel (clockwise turn), a negative radius to the left; a clothoid radius of 0 is a
// straight end. Adding, inserting before an element, deleting and walking are constant-time per
// element; elements come from a pool owned by their line.
//
// A line is 2D or 3D. A 2D line stores the z it was given and may carry one height for all its
// points (boLiLineGetHeight); its vertices then read with that height. A polygon is a line with the
// polygon mark: each part is a ring that closes from its last element back to its first (the closing
// vertex is not repeated). Polygon handles are line handles, so every Li* element operation applies
// to polygons, and the Yg* names are the same operations.
//
// Every element has a data block of at least 8 bytes (two 32-bit words), zero-filled when the element
// is made and copied with it; a line may ask for larger blocks when it is created. A line made with an
// element data size of 0 is without user data (iLiLineGetElmDataSize 0, its blocks stay zero-filled
// and writable) until a copy of elements from a line with user data gives it some. Every line may carry
// a user record of the size its creator or its set asked for (zero-filled; never copied, since it may
// hold owned pointers).
//
// Objects. Every object has a numeric id, a GUID text of at most kGrGuidMax characters (longer texts
// are cut), a label and a 2D extent. Sets own their objects: adding an object to a set with an id adds
// a copy and returns the set's copy; the caller keeps the original. Deleting a set deletes its objects.
// Free-standing objects (from the *Create functions) are the caller's until their *Delete.
//
// Field lists. Every set has one field list of named text fields; each object of the set holds at most
// one text value per field (none until set). The first iViFieldsFixedCount fields are the database's
// own and mirror object properties: field 0 "_LABEL" is the object's label, field 1 "_GUID" its GUID.
// They cannot be renamed or deleted; application fields follow them.
//
// Measures of lines (lengths, areas, directions, searches, crossings, curve splitting) are declared in
// vx2gr_measure.h, which this header includes.
#pragma once

#include <cstddef>

#include "foundation/geo.h"

// Opaque records.
struct GrLineSet;   // set of lines or of polygons
struct GrLine;      // line or polygon
struct GrElm;       // element (vertex) of a line
struct GrPointSet;  // set of points
struct GrPoint;     // point object
struct GrTextSet;   // set of texts
struct GrText;      // text object
struct GrNetSet;    // set of triangle nets
struct GrNet;       // triangle net
struct GrCloudSet;  // set of point clouds
struct GrCloud;     // point cloud
struct GrFields;    // field list of one set

using GrPolygonSet = GrLineSet;
using GrPolygon = GrLine;

// Element kinds.
inline constexpr int kGrElmStraight = 0;
inline constexpr int kGrElmArc2p = 1;
inline constexpr int kGrElmArc3p = 2;
inline constexpr int kGrElmArc3pMid = 3;
inline constexpr int kGrElmClothoid = 4;
inline constexpr int kGrElmInvisible = 97;
inline constexpr int kGrElmEnd = 98;

inline constexpr int kGrGuidMax = 46;      // longest GUID text
inline constexpr int kGrGuidBufSize = 48;  // buffer that always holds a GUID text
inline constexpr int kGrElmDataMin = 8;    // smallest element data block in bytes
inline constexpr int kGrNoNeighbour = -1;  // triangle neighbour "none" (all bits set)

// Field list kinds (which set kind a list belongs to).
inline constexpr int kGrKindLine = 0;
inline constexpr int kGrKindPoint = 1;
inline constexpr int kGrKindText = 2;
inline constexpr int kGrKindPolygon = 3;
inline constexpr int kGrKindNet = 4;
inline constexpr int kGrKindCloud = 5;

// Fixed fields of every field list.
inline constexpr int kGrFieldLabel = 0;  // "_LABEL"
inline constexpr int kGrFieldGuid = 1;   // "_GUID"
inline constexpr int kGrFieldsFixed = 2;

// ---------------------------------------------------------------------------------------------------
// Lines and polygons

// lineDataWords: 8-byte words of user record per line (0: none); elmDataSize: bytes of data per
// element (at least kGrElmDataMin); is3d: 3D line.
GrLine* LiLineCreate(int lineDataWords, int elmDataSize, int is3d);
GrPolygon* YgPolygonCreate(int lineDataWords, int elmDataSize, int is3d);  // a line with the polygon mark
// Deletes a line; a line that belongs to a set is first taken out of it.
void vLiLineDelete(GrLine* line);
void vYgPolygonDelete(GrPolygon* polygon);

// dst becomes a copy of src: elements with their curves and data, 3D flag, height, polygon mark and
// label (not id, GUID, fields or user record). False for null arguments or dst == src.
bool boLiLineCopy(GrLine* dst, const GrLine* src);
bool boYgPolygonCopy(GrPolygon* dst, const GrPolygon* src);  // the copy also gets the polygon mark
bool boYgPolygonElmsCopy(GrPolygon* dst, const GrLine* src); // dst's elements replaced by copies of src's
// Appends copies of all elements of src (in order, or in reverse with the curves turned round).
bool boLiLineAddElements(GrLine* dst, const GrLine* src);
bool boLiLineAddElementsReverse(GrLine* dst, const GrLine* src);
bool boYgPolygonAddElements(GrPolygon* dst, const GrLine* src);
bool boYgPolygonAddElementsReverse(GrPolygon* dst, const GrLine* src);
// Appends copies of the elements from `from` up to and including `to` (null: to the end of src).
bool boLiLineElmsCopyFromTo(GrLine* dst, const GrLine* src, const GrElm* from, const GrElm* to);
// Reverses the element order in place, turning the curves round.
void vLiLineReverse(GrLine* line);
void vYgPolygonReverse(GrPolygon* polygon);

// Properties.
bool boLiLineIs3d(const GrLine* line);
void vLiLineSetAs3d(GrLine* line);  // a 2D line with a height gives that height to every vertex
void vLiLineSetAs2d(GrLine* line);
bool boLiLineGetHeight(const GrLine* line, double* height);  // true for a 2D line that carries a height
void vLiLineSetHeight(GrLine* line, double height);          // 2D lines only
void vLiLineClearHeight(GrLine* line);
bool boLiLineIsPolygon(const GrLine* line);
void vLiLineSetAsPolygon(GrLine* line, int on);
bool boLiLineHasOnlyStraightElements(const GrLine* line);  // kinds 0, 97 and 98 only
bool boLiLineCalcMinMaxHeight(const GrLine* line, double* minZ, double* maxZ);  // false when empty
void* LiLineGetData(const GrLine* line);  // the line's user record, null when it has none
int iLiLineGetDataSize(const GrLine* line);
int iLiLineGetElmDataSize(const GrLine* line);  // 0 for a line without user data

// Identity and label. GUID buffers hold at least kGrGuidBufSize bytes.
long lLiLineGetID(const GrLine* line);
void vLiLineSetID(GrLineSet* set, GrLine* line, long id);  // set may be null
void vLiLineGetGuid(const GrLine* line, char* guid);
const char* sLiLineGetGuid(const GrLine* line);
void vLiLineSetGuid(GrLine* line, const char* guid);
const char* sLiLineGetLabel(const GrLine* line);  // "" when none
void vLiLineSetLabel(GrLine* line, const char* label);
long lYgPolygonGetID(const GrPolygon* polygon);
void vYgPolygonSetID(GrPolygonSet* set, GrPolygon* polygon, long id);
void vYgPolygonGetGuid(const GrPolygon* polygon, char* guid);
void vYgPolygonSetGuid(GrPolygon* polygon, const char* guid);
const char* sYgPolygonGetLabel(const GrPolygon* polygon);
void vYgPolygonSetLabel(GrPolygon* polygon, const char* label);

// Extents: the plan box of the vertices and of the arcs' bulges (clothoids by their vertices). Empty
// box for a line without elements. GetExtent keeps the box up to date; CalcExtent computes it afresh;
// SetCalcExtent recomputes the kept box.
void vLiLineGetExtent(const GrLine* line, GeoBox2d* box);
void vLiLineCalcExtent(const GrLine* line, GeoBox2d* box);
void vLiLineSetCalcExtent(GrLine* line);
void vLiLinePartGetExtent(const GrLine* line, const GrElm* partFirst, GeoBox2d* box);
void vYgPolygonGetExtent(const GrPolygon* polygon, GeoBox2d* box);

// Walking. Next/Prev are null past the ends; LiElmGetNext(null) is null.
GrElm* LiElmGetFirst(const GrLine* line);
GrElm* LiElmGetLast(const GrLine* line);
GrElm* LiElmGetNext(const GrElm* elm);
GrElm* LiElmGetPrev(const GrLine* line, const GrElm* elm);
int iLiElmGetCount(const GrLine* line);
GrElm* YgElmGetFirst(const GrPolygon* polygon);
GrElm* YgElmGetLast(const GrPolygon* polygon);
GrElm* YgElmGetNext(const GrElm* elm);
GrElm* YgElmGetPrev(const GrPolygon* polygon, const GrElm* elm);
int iYgElmGetCount(const GrPolygon* polygon);

// Kinds. Setting kind 1, 2 or 4 this way gives the curve zero values; kind 2 needs two following
// elements (the next becomes kind 3). False for a null element or an unknown kind.
int LiElmGetType(const GrElm* elm);
bool boLiElmSetType(GrLine* line, GrElm* elm, int type);
int YgElmGetType(const GrElm* elm);
bool boYgElmSetType(GrPolygon* polygon, GrElm* elm, int type);

// Points. The end point of an element is its next element's point, in a polygon the part's first
// point after the part's last element, else (a line's last element) the element's own point.
void vLiElmGetP(const GrLine* line, const GrElm* elm, GeoPoint3d* p);
void vLiElmGetP2d(const GrLine* line, const GrElm* elm, GeoPoint2d* p);
void vLiElmGetEndP(const GrLine* line, const GrElm* elm, GeoPoint3d* p);
void vLiElmGetEndP2d(const GrLine* line, const GrElm* elm, GeoPoint2d* p);
const GeoPoint2d* pLiElmGetP2d(const GrLine* line, const GrElm* elm);     // x, y of the vertex
const GeoPoint2d* pLiElmGetEndP2d(const GrLine* line, const GrElm* elm);  // null when none
void vLiElmSetP(GrLine* line, GrElm* elm, const GeoPoint3d& p);
void vLiElmSetP2d(GrLine* line, GrElm* elm, const GeoPoint2d& p);  // z unchanged
bool boLiElmSetZ(GrLine* line, GrElm* elm, double z);
void vYgElmGetP2d(const GrPolygon* polygon, const GrElm* elm, GeoPoint2d* p);
void vYgElmSetP2d(GrPolygon* polygon, GrElm* elm, const GeoPoint2d& p);
const GeoPoint2d* pYgElmGetP2d(const GrPolygon* polygon, const GrElm* elm);

// The element's data block (iLiLineGetElmDataSize bytes, 8-byte aligned), null for a null element.
void* LiElmGetData(const GrLine* line, const GrElm* elm);

// Curves on the element where they start.
bool boLiElmSet2pArc(GrLine* line, GrElm* elm, double radius, int largeArc);  // needs a next element
bool boLiElmGet2pArc(const GrLine* line, const GrElm* elm, double* radius, int* largeArc);
bool boLiElmSet3pArc(GrLine* line, GrElm* elm);  // the next element is the middle point
bool boLiElmGet3pArcP2(const GrLine* line, const GrElm* elm, GeoPoint3d* middle);
bool boLiElmSetClotoide(GrLine* line, GrElm* elm, double startRadius, double endRadius, double parameter);
bool boLiElmGetClotoide(const GrLine* line, const GrElm* elm, double* startRadius, double* endRadius,
                        double* parameter);
// Signed radius and large-arc flag of a two- or three-point arc; false for other kinds.
bool boLiElmGetRadius(const GrLine* line, const GrElm* elm, double* radius, int* largeArc);

// Building. Each inserts a new straight vertex before `before` (appends for null) and returns it.
GrElm* LiLineAddP(GrLine* line, GrElm* before, const GeoPoint3d& p);
GrElm* LiLineAddP2d(GrLine* line, GrElm* before, const GeoPoint2d& p);  // z 0
// As LiLineAddP; the element before the new one becomes invisible (the new one starts a part).
GrElm* LiLineAddPInvisible(GrLine* line, GrElm* before, const GeoPoint3d& p);
// As LiLineAddP; the element before the new one becomes a two-point arc to it.
GrElm* LiLineAddArc2PTo(GrLine* line, GrElm* before, const GeoPoint3d& p, double radius, int largeArc);
GrElm* YgPolygonAddP(GrPolygon* polygon, GrElm* before, const GeoPoint3d& p);
GrElm* YgPolygonAddP2d(GrPolygon* polygon, GrElm* before, const GeoPoint2d& p);
// Splits the stretch that starts at elm at the plan distance `dist` along it (0 < dist < its length)
// and returns the new vertex there, or null (nothing changed) when elm carries no stretch or dist lies
// outside it. The new vertex follows elm, so elm's stretch now ends at it; its height runs linearly
// along the stretch and it gets a copy of elm's data block. Each piece keeps the kind of the whole: a
// straight gives two straights, a two-point arc two arcs of its radius (each with its own large-arc
// flag), a clothoid two clothoids of its parameter meeting at the radius it has there, and a
// three-point arc two three-point arcs (a new middle vertex is added to the piece that lacks one). The
// closing stretch of a polygon ring gives the new vertex the end of its part.
GrElm* LiElmSplitAt(GrLine* line, GrElm* elm, double dist);

// Deleting. A three-point arc that loses its start or middle becomes straight.
void vLiLineDeleteElm(GrLine* line, GrElm* elm);
void vLiLineDeleteNextElm(GrLine* line, GrElm* elm, int reserved);  // the element after elm
void vLiLineDeleteElms(GrLine* line);                               // every element
void vYgPolygonDeleteElm(GrPolygon* polygon, GrElm* elm);
void vYgPolygonDeleteElms(GrPolygon* polygon);
// Moves an element before `before` (to the end for null), keeping its kind.
void vYgPolygonListMoveElm(GrLine* line, GrElm* elm, GrElm* before);
// Turns the element list round so that elm comes first; false when elm is not an element of the line.
bool boYgPolygonListSetStartPoint(GrLine* line, GrElm* elm);

// ---------------------------------------------------------------------------------------------------
// Reshaping lines: fillets, parallels, short elements, vertex arrays and the closed-ring check.
//
// A stretch is straight when its element is of kind 0, or is a polygon part's last element (its stretch
// closes the ring). Directions of travel run from an element to its end point; "right" is the side of a
// positive radius.

// Rounds the corner at elm's vertex, between the straight stretch of prev (which must end at elm's
// vertex) and elm's own straight stretch, by a tangent arc of the given radius: elm moves to the first
// tangent point and carries the arc, a new straight vertex at the second tangent point follows it (and
// takes over elm's part-end kind). Heights of the tangent points run linearly along their stretches.
// 0 when done; -2 when the fillet does not fit (a tangent point would reach or pass the far end of a
// stretch, or the stretches turn right round); -1 for wrong arguments (null, a stretch that is not
// straight or has no length, prev not ending at elm, no turn, a radius not above 0). Nothing changes
// unless the result is 0.
int iLiLineFillet(GrLine* line, GrElm* prev, GrElm* elm, double radius);
// Moves every vertex of a line of straight stretches sideways by distance (positive: to the right of
// travel) so that each stretch runs parallel to where it was; inner corners are mitred (the crossing
// of the two moved stretches; a vertex where the line turns right round moves square to the stretch
// arriving at it). Each ring of a polygon is moved whole; a part of a line whose ends are one point
// (boViIsCommonPoint) is mitred at its ends too, so it stays closed. Stretches of no length take the
// direction of their neighbours; a part of one point stays. Heights are kept.
// Two-point arcs stay arcs about their centres: the radius shrinks by the distance on the centre's side
// and grows on the other (the stored radius keeps its sign; the large-arc flag follows the new sweep).
// Where an arc meets a neighbour the two moved stretches meet at their crossing (the straight taken as
// its whole line, the arc as its whole circle) nearest their moved ends; where they do not cross, a new
// straight joins them: the vertex moves to the end of the arriving stretch and a new vertex at the start
// of the leaving one follows it, with the vertex's kind, curve and a copy of its data block. Stretches
// of no length between them are passed over. Elements keep their kinds and data blocks.
// False, unchanged, for a null or empty line, a line with three-point arcs or clothoids, a distance that
// is not finite, or an arc that would shrink to a radius of 0 or below.
bool boLiLineParallel(GrLine* line, double distance);
// Removes vertices so that no straight stretch is shorter than minLength (plan length): of a short
// stretch, its end vertex goes when its own stretch is straight and it is not the end of an open part,
// else its start vertex when the stretch arriving there is straight and it is not the start of an open
// part. A vertex that ends a part gives its kind to the vertex before it. Curved stretches and the
// vertices that bound them stay; an open part keeps at least two vertices and a ring three. Returns
// the number of vertices removed.
int iLiLineRemoveShorterElementsThan(GrLine* line, int reserved, double minLength);

// Removes the loops of a line of straight stretches (mode 1, the only mode): each part is walked from
// its start, and where a later stretch crosses or touches the current one, the way round from there
// back to the crossing is cut out, the furthest-on crossing stretch first so that loops inside loops go
// at once; the element after the current stretch's start moves to the crossing (with the height there
// along the current stretch) and the line goes on along the rest of the crossing stretch. The end point
// of an open part lying on the part is no loop. A polygon ring is walked round to its first vertex, so
// the lobes that do not hold the first vertex go. True when loops were removed; false, unchanged, when
// there were none, for a null line, another mode or a line with curves.
bool boLiLineRemoveSelfIntersectionsAdvanced(GrLine* line, int mode);

// Vertex array: the points of a line part by part, curves replaced by chords (as many as the host's
// split counts give for the tolerance; heights run linearly along each stretch). A polygon ring ends
// with its first point again, so every ring of the array is closed; a part of a line ends at its last
// vertex. The array belongs to the database: it stays valid until the next vertex array is made on
// the same thread, and is never freed by the caller. Null for a null line.
struct GrVertexArray3d;
GrVertexArray3d* pLiLineCreateVertexArray3d(const GrLine* line, double tolerance);
// The array's points (all parts one after the other), its number of parts and the number of points of
// each part (partSizes may be null). Null, with partCount 0, for a null array or one without points.
const GeoPoint3d* pGrGetVertexArray3d(const GrVertexArray3d* array, int* partCount, const int** partSizes);

// Makes a line of closed parts a polygon: true when every part ends at a vertex that is one point with
// its first (boViIsCommonPoint), or when the line is already a polygon; the line then has the polygon
// mark and, with removeClosing set, each part loses that repeated closing vertex (it keeps it when the
// stretch arriving there is curved, or when the part has no other vertex). False, unchanged, for a null
// or empty line or when a part is open.
bool boLiLineCheckAndSetAsPolygon2(GrLine* line, int removeClosing, int reserved);

// Moving and turning whole lines.
// Turns every vertex of the line about centre by the angle from the direction centre -> from to the
// direction centre -> to (counter-clockwise positive); curves keep their radii and sense, heights stay.
void vLiLineRotate(GrLine* line, const GeoPoint2d& centre, const GeoPoint2d& from, const GeoPoint2d& to);
// boLiLineParallel of a polygon (false for a line without the polygon mark): each ring is moved whole.
bool boYgPolygonParallel(GrPolygon* polygon, double distance);
// Removes the stretches whose two ends are one point by boViIsCommonPoint (as
// iLiLineRemoveShorterElementsThan with the common-point hit radius); the number of vertices removed.
int iLiLineRemoveShortElements(GrLine* line, int reserved);
// boLiLineCheckAndSetAsPolygon2 with the reserved argument 0.
bool boLiLineCheckAndSetAsPolygon(GrLine* line, int removeClosing);

// ---------------------------------------------------------------------------------------------------
// Line sets and polygon sets. Lines made in a set get the set's element data size and user record.

GrLineSet* LiLinesCreate(int elmDataSize, int lineDataWords);
void vLiLinesDelete(GrLineSet* set);       // the set with its lines
void vLiLinesDeleteLines(GrLineSet* set);  // every line; the set and its field names stay
GrLine* LiLinesGetFirst(const GrLineSet* set);
GrLine* LiLinesGetNext(const GrLineSet* set, const GrLine* line);
GrLine* LiLinesGetLast(const GrLineSet* set);
GrLine* LiLinesGetPrev(const GrLineSet* set, const GrLine* line);
int iLiLinesGetCount(const GrLineSet* set);
GrLine* LiLinesAddLineID(GrLineSet* set, const GrLine* line, long id);  // appends a copy, returns it
GrLine* LiLinesCreate2dLine(GrLineSet* set, long id, const char* label);  // new empty line at the end
GrLine* LiLinesCreate3dLine(GrLineSet* set, long id, const char* label);
GrLine* LiLinesCreateLineBefore(GrLineSet* set, GrLine* before, long id, int is3d);  // end for null
GrLine* LiLinesFindID(const GrLineSet* set, long id);  // first line with the id
bool boLiLinesMoveLine(GrLineSet* set, GrLine* line, GrLine* before);  // before null: to the end
void vLiLinesDeleteLine(GrLineSet* set, GrLine* line);
void vLiLinesGetGuid(const GrLineSet* set, char* guid);
void vLiLinesSetGuid(GrLineSet* set, const char* guid);
long lLiLinesGetMemPoolGarbage(const GrLineSet* set);  // bytes of freed, not yet reused elements
void vLiLineSetField(GrLineSet* set, GrLine* line, const char* name, const char* value);  // set or add

GrPolygonSet* YgPolygonsCreate(int elmDataSize, int lineDataWords);
void vYgPolygonsDelete(GrPolygonSet* set);
void vYgPolygonsDeleteLines(GrPolygonSet* set);
GrPolygon* YgPolygonsGetFirst(const GrPolygonSet* set);
GrPolygon* YgPolygonsGetNext(const GrPolygonSet* set, const GrPolygon* polygon);
int iYgPolygonsGetCount(const GrPolygonSet* set);
GrPolygon* YgPolygonsAddPolygonID(GrPolygonSet* set, const GrPolygon* polygon, long id);
GrPolygon* YgPolygonsCreate2dLine(GrPolygonSet* set, long id, const char* label);
GrPolygon* YgPolygonsCreate3dLine(GrPolygonSet* set, long id, const char* label);
// First polygon with the id after `after` (from the start for null).
GrPolygon* YgPolygonsFindID(const GrPolygonSet* set, long id, const GrPolygon* after = nullptr);
bool boYgPolygonsMovePolygon(GrPolygonSet* set, GrPolygon* polygon, GrPolygon* before);
void vYgPolygonsDeleteLine(GrPolygonSet* set, GrPolygon* polygon);
void vYgPolygonsPoolFreeTail(GrPolygonSet* set);  // gives back memory kept for deleted polygons
void vYgPolygonsGetGuid(const GrPolygonSet* set, char* guid);
void vYgPolygonsSetGuid(GrPolygonSet* set, const char* guid);

// ---------------------------------------------------------------------------------------------------
// Points and texts

GrPoint* PoPointCreate();
void vPoPointDelete(GrPoint* point);  // taken out of its set first
long lPoPointGetID(const GrPoint* point);
void vPoPointSetID(GrPointSet* set, GrPoint* point, long id);
const GeoPoint3d* pPoPointGetP(const GrPoint* point);
void vPoPointSetP(GrPoint* point, const GeoPoint3d& p);
double dPoPointGetRotation(const GrPoint* point);  // radians
void vPoPointSetRotation(GrPoint* point, double rotation);
const char* sPoPointGetLabel(const GrPoint* point);
void vPoPointSetLabel(GrPoint* point, const char* label);
const char* sPoPointGetSymbol(const GrPoint* point);
void vPoPointSetSymbol(GrPoint* point, const char* symbol);
void vPoPointGetGuid(const GrPoint* point, char* guid);
void vPoPointSetGuid(GrPoint* point, const char* guid);
void vPoPointGetExtent(const GrPoint* point, GeoBox2d* box);

GrPointSet* PoPointsCreate(int reserved);
void vPoPointsDelete(GrPointSet* set);
void vPoPointsDeletePoints(GrPointSet* set);
GrPoint* PoPointsGetFirst(const GrPointSet* set);
GrPoint* PoPointsGetNext(const GrPointSet* set, const GrPoint* point);
int iPoPointsGetCount(const GrPointSet* set);
GrPoint* PoPointsAddPointID(GrPointSet* set, const GrPoint* point, long id);
// New point at the end of the set with a label and a symbol name (null or "" for none).
GrPoint* PoPointsCreatePoint(GrPointSet* set, long id, double x, double y, double z, const char* label,
                             const char* symbol);
GrPoint* PoPointsFindID(const GrPointSet* set, long id);
bool boPoPointsMovePoint(GrPointSet* set, GrPoint* point, GrPoint* before);
void vPoPointsDeletePoint(GrPointSet* set, GrPoint* point);
void vPoPointsGetGuid(const GrPointSet* set, char* guid);
void vPoPointsSetGuid(GrPointSet* set, const char* guid);

GrText* TeTextCreate();
void vTeTextDelete(GrText* text);
long lTeTextGetID(const GrText* text);
void vTeTextSetID(GrTextSet* set, GrText* text, long id);
const GeoPoint3d* pTeTextGetP(const GrText* text);
void vTeTextSetP(GrText* text, const GeoPoint3d& p);
double dTeTextGetRotation(const GrText* text);
void vTeTextSetRotation(GrText* text, double rotation);
const char* sTeTextGetLabel(const GrText* text);  // "" when none
void vTeTextSetLabel(GrText* text, const char* label);
int iTeTextGetAlign(const GrText* text);
void vTeTextSetAlign(GrText* text, int align);
void vTeTextGetGuid(const GrText* text, char* guid);
void vTeTextSetGuid(GrText* text, const char* guid);
void vTeTextGetExtent(const GrText* text, GeoBox2d* box);

GrTextSet* TeTextsCreate(int reserved);
void vTeTextsDelete(GrTextSet* set);
void vTeTextsDeleteTexts(GrTextSet* set);
GrText* TeTextsGetFirst(const GrTextSet* set);
GrText* TeTextsGetNext(const GrTextSet* set, const GrText* text);
int iTeTextsGetCount(const GrTextSet* set);
GrText* TeTextsAddTextID(GrTextSet* set, const GrText* text, long id);
GrText* TeTextsCreateText(GrTextSet* set, long id, double x, double y, double z, const char* label);
GrText* TeTextsFindID(const GrTextSet* set, long id);
bool boTeTextsMoveText(GrTextSet* set, GrText* text, GrText* before);
void vTeTextsDeleteText(GrTextSet* set, GrText* text);
void vTeTextsGetGuid(const GrTextSet* set, char* guid);
void vTeTextsSetGuid(GrTextSet* set, const char* guid);

// ---------------------------------------------------------------------------------------------------
// Triangle nets and point clouds
//
// A net holds an array of points and an array of triangles (three point indexes and three neighbour
// triangles: neighbour k lies across the edge from vertex k to vertex k + 1, kGrNoNeighbour for none).
// Points may carry integer attributes of the types 0 "CLASS" and 1 "INTENSITY" once the type is in use.
// The compressed size and offset record how the points are best stored relative to an origin; the
// points themselves are always absolute.

inline constexpr int kGrPointAttribTypes = 2;

GrNet* TrNetCreate();
void vTrNetDelete(GrNet* net);
long lTrNetGetID(const GrNet* net);
void vTrNetSetID(GrNetSet* set, GrNet* net, long id);
void vTrNetGetGuid(const GrNet* net, char* guid);
void vTrNetSetGuid(GrNet* net, const char* guid);
const char* sTrNetGetLabel(const GrNet* net);
void vTrNetSetLabel(GrNet* net, const char* label);
void vTrNetGetExtent(const GrNet* net, GeoBox2d* box);
int iTrNetGetPointCount(const GrNet* net);
int iTrNetGetTriangleCount(const GrNet* net);
void vTrNetExpandPointArray(GrNet* net, int count);     // grows the point array to count (new: 0, 0, 0)
void vTrNetExpandTringleArray(GrNet* net, int count);   // grows the triangle array (new: no neighbours)
bool boTrNetGetP(const GrNet* net, int index, GeoPoint3d* p);
void vTrNetSetP(GrNet* net, int index, const GeoPoint3d& p);  // grows the array when needed
int iTrNetAddP(GrNet* net, const GeoPoint3d& p);             // index of the new point
bool boTrNetGetTriangle(const GrNet* net, int t, int* a, int* b, int* c);
void vTrNetSetTriangle(GrNet* net, int t, int a, int b, int c);  // grows the array when needed
int iTrNetAddTriangle(GrNet* net, int a, int b, int c);
bool boTrNetGetTriangleNeighbours(const GrNet* net, int t, int* n0, int* n1, int* n2);
bool boTrNetSetTriangleNeighbours(GrNet* net, int t, int n0, int n1, int n2);
void vTrNetCalcNeighbours(GrNet* net);  // from the shared edges of the triangles
// Flips the edge between triangle t and its neighbour n (the two triangles' shared diagonal turns).
bool boTrNetSwapNeighbourTriangles(GrNet* net, int t, int n);
void vTrNetSetCompressedSizeAndOffset(GrNet* net, int size, double offsetX, double offsetY);
bool boTrNetGetCompressedSizeAndOffset(const GrNet* net, int* size, double* offsetX, double* offsetY);
// The storage size (4 or 8 bytes a coordinate) and offset the net's extent asks for; false when empty.
bool boTrNetGetBestCompressedSizeOffsetByExtent(const GrNet* net, int* size, double* offsetX,
                                                double* offsetY);
int iTrNetGetPointAttribTypeFromName(const char* name);  // -1 when unknown
const char* sTrNetGetPointAttribNameFromType(int type);  // null when unknown
void vTrNetSetUsePointAttrib(GrNet* net, int type, int on);
bool boTrNetGetUsePointAttrib(const GrNet* net, int type);
bool boTrNetSetPointAttribInt(GrNet* net, int index, int type, int value);  // the type must be in use
int iTrNetGetPointAttribInt(const GrNet* net, int index, int type);          // 0 when none
// Moves the net's points and attributes into the cloud (replacing the cloud's); the net keeps its
// triangles without points.
void vTrNetConvertToPointCloud(GrNet* net, GrCloud* cloud);

GrNetSet* TrNetsCreate(int reserved);
void vTrNetsDelete(GrNetSet* set);
void vTrNetsDeleteNets(GrNetSet* set);
GrNet* TrNetsGetFirst(const GrNetSet* set);
GrNet* TrNetsGetNext(const GrNetSet* set, const GrNet* net);
int iTrNetsGetCount(const GrNetSet* set);
GrNet* TrNetsAddNetID(GrNetSet* set, const GrNet* net, long id);
GrNet* TrNetsFindID(const GrNetSet* set, long id);
bool boTrNetsMoveNet(GrNetSet* set, GrNet* net, GrNet* before);
void vTrNetsDeleteNet(GrNetSet* set, GrNet* net);
void vTrNetsGetGuid(const GrNetSet* set, char* guid);
void vTrNetsSetGuid(GrNetSet* set, const char* guid);

GrCloud* PtCloudCreate();
void vPtCloudDelete(GrCloud* cloud);
long lPtCloudGetID(const GrCloud* cloud);
void vPtCloudSetID(GrCloudSet* set, GrCloud* cloud, long id);
void vPtCloudGetGuid(const GrCloud* cloud, char* guid);
void vPtCloudSetGuid(GrCloud* cloud, const char* guid);
const char* sPtCloudGetLabel(const GrCloud* cloud);
void vPtCloudSetLabel(GrCloud* cloud, const char* label);
void vPtCloudGetExtent(const GrCloud* cloud, GeoBox2d* box);
int iPtCloudGetPointCount(const GrCloud* cloud);
bool boPtCloudGetP(const GrCloud* cloud, int index, GeoPoint3d* p);
int iPtCloudAddP(GrCloud* cloud, const GeoPoint3d& p);
void vPtCloudSetUsePointAttrib(GrCloud* cloud, int type, int on);
bool boPtCloudGetUsePointAttrib(const GrCloud* cloud, int type);
bool boPtCloudSetPointAttribInt(GrCloud* cloud, int index, int type, int value);
int iPtCloudGetPointAttribInt(const GrCloud* cloud, int index, int type);
bool boPtCloudGetBestCompressedSizeOffsetByExtent(const GrCloud* cloud, int* size, double* offsetX,
                                                  double* offsetY);

GrCloudSet* PtCloudsCreate();
void vPtCloudsDelete(GrCloudSet* set);
void vPtCloudsDeleteClouds(GrCloudSet* set);
GrCloud* PtCloudsGetFirst(const GrCloudSet* set);
GrCloud* PtCloudsGetNext(const GrCloudSet* set, const GrCloud* cloud);
int iPtCloudsGetCount(const GrCloudSet* set);
GrCloud* PtCloudsAddCloudID(GrCloudSet* set, const GrCloud* cloud, long id);
GrCloud* PtCloudsFindID(const GrCloudSet* set, long id);
bool boPtCloudsMoveCloud(GrCloudSet* set, GrCloud* cloud, GrCloud* before);
void vPtCloudsDeleteCloud(GrCloudSet* set, GrCloud* cloud);
void vPtCloudsGetGuid(const GrCloudSet* set, char* guid);
void vPtCloudsSetGuid(GrCloudSet* set, const char* guid);

// ---------------------------------------------------------------------------------------------------
// Polygon overlay, point in polygon, net outlines
//
// The region of a polygon is read by a fill rule over all its parts (each part a ring closed from its
// last element back to its first):
// - even-odd (kGrFillEvenOdd): a point lies inside when it lies inside an odd number of the rings, so
//   a ring inside another is a hole whatever the way either runs;
// - non-zero (kGrFillNonZero): a point lies inside when the rings around it, counted +1 for each that
//   runs one way and -1 for each that runs the other, do not cancel; so overlapping rings that run the
//   same way count once, and a ring that runs the other way inside another is a hole. Only the
//   relative direction counts: a polygon and its reverse are one region.
// Every operation reads even-odd unless it says otherwise. Arcs and clothoids are read as chords that
// stand off the curve by at most kGrOverlayChordTol. Rings are read as results are written (below):
// repeated points and spikes (a ring that runs out along a line and back) are taken out first, and a
// ring whose points all lie in one line adds nothing. A ring that crosses itself (at a vertex too, or
// by winding twice round a point) makes the polygon no valid region; one that only touches itself, at
// a vertex or along a cut without width, encloses what lies inside it on either side of the touch.
//
// Results are straight-edged, one part per ring, each part ended by an invisible element (the last by
// the line's end), no closing vertex repeated: every outer ring counter-clockwise (positive area by
// dYgPolygonPartArea), each followed by its holes, clockwise. Every input vertex that lies on a
// result's outline is a vertex of it, also where the outline runs straight through it. What overlays
// leave where edges are shared (repeated points, spikes, parts and holes without width, under 1e-9
// wide) is taken out. The overlay computes relative to an origin near its inputs and without rounding
// to a grid, so results keep 1e-6 with vertices a million units away; intersection and difference make
// up the first region, and the union both less their intersection, to the rounding of the coordinates.
// Where that computation fails (nearly coincident edges it cannot node consistently), the overlay falls
// back to snapping vertices together and then to rounding them to a fine grid: result vertices may then
// stand off the input vertices they come from by a tiny distance, and are matched to them within the
// cleaning width (1e-9 plus 4e-15 times the size of the coordinates).
//
// Measuring a region does not rest on the directions of its rings either: dYgPolygonRegionArea gives
// its outer parts minus its holes whichever way the rings run (dYgPolygonArea sums signed ring areas,
// which gives the same only for rings that run as results of the overlay do).
//
// Outcome. The answer of an overlay call (null, false; -1 from dYgPolygonRegionArea) does not by itself
// tell an empty result from a failure. Each overlay call (pYgPolygonPolygonClip,
// pYgPolygonPolygonClipAndSortPartsForIslands, boYgPolygonConnectPreserve3d, dYgPolygonRegionArea,
// boLiLineElmsCopyWithClip, pLiLinePolygonClip and its forms) therefore leaves its outcome for the
// calling thread, which iYgPolygonGetLastOverlayStatus gives until the thread's next overlay call (no
// other call changes it):
// - kGrOverlayDone: a result was made (an area given);
// - kGrOverlayEmpty: the inputs were read and nothing results (regions that do not meet, a line wholly
//   on the side not kept, an empty polygon);
// - kGrOverlayRefused: an argument is null or unknown, or an input is no valid region (a point that is
//   not finite or larger than kGrOverlayMaxCoordinate in size, a ring that crosses itself);
// - kGrOverlayFailed: the inputs are valid but the overlay could not be computed (its robust fallbacks
//   failed too).
// A refused or failed call answers as an empty one does (null, false; the area -1), so a caller that
// treats an empty result as nothing stays safe; it leaves every object it was given unchanged.
// sYgPolygonGetLastOverlayMessage gives the reason of a refusal or failure (the overlay engine's own
// text for a failure), else the engine's last notice, else ""; at most 255 bytes, valid until the
// thread's next overlay call.
inline constexpr int kGrOverlayDone = 0;
inline constexpr int kGrOverlayEmpty = 1;
inline constexpr int kGrOverlayRefused = -1;
inline constexpr int kGrOverlayFailed = -2;
int iYgPolygonGetLastOverlayStatus();
const char* sYgPolygonGetLastOverlayMessage();

inline constexpr int kGrClipIntersection = 1;  // a and b
inline constexpr int kGrClipDifference = 2;    // a minus b
inline constexpr int kGrClipUnion = 3;         // a or b
inline constexpr double kGrOverlayChordTol = 0.001;
// Largest size of a coordinate the overlay takes: far beyond any plan coordinate, and far below where
// its arithmetic (products of several coordinates) overflows and results silently come out empty
// (from about 1e105 on). A polygon with a point beyond it is refused.
inline constexpr double kGrOverlayMaxCoordinate = 1e50;
inline constexpr int kGrFillEvenOdd = 0;   // fill rule: inside an odd number of rings
inline constexpr int kGrFillNonZero = 1;   // fill rule: rings around the point do not cancel
// Flags of pYgPolygonPolygonClipAndSortPartsForIslands.
inline constexpr int kGrClipSortIslands = 1;  // outer parts from left to right
inline constexpr int kGrClipNonZero = 2;      // both inputs read by the non-zero rule

// The overlay a op b as a new free-standing polygon, 3D when a or b is; a vertex takes the height of an
// input vertex or chord point at the same plan point (a's first), else of the nearest one within the
// cleaning width (a vertex the overlay moved on a fallback), else 0 (a vertex made where edges cross).
// Null when the result is empty, op is unknown, an input is null or either is no valid region, or the
// overlay fails (iYgPolygonGetLastOverlayStatus tells which).
GrPolygon* pYgPolygonPolygonClip(const GrPolygon* a, const GrPolygon* b, int op);
// As pYgPolygonPolygonClip; with kGrClipSortIslands in flags the outer parts come from left to right
// (by their smallest x, then their smallest y), each still followed by the holes that lie in it, else
// in the overlay's own order; with kGrClipNonZero both inputs are read by the non-zero rule.
GrPolygon* pYgPolygonPolygonClipAndSortPartsForIslands(const GrPolygon* a, const GrPolygon* b, int op, int flags);
// Joins src into dst: dst's elements become the parts of the union of both regions (src unchanged).
// Every vertex of either input that lies on the union's outline stays a vertex of it, also where the
// outline runs straight through it in plan. Vertices keep their heights: a vertex at a vertex or chord
// point of either input takes its height (dst's first), else the nearest one's within the cleaning
// width (a vertex the overlay moved on a fallback); a vertex made on an edge (where edges cross) the
// height run linearly along that edge (dst's edge where edges of both pass through it). dst becomes 3D
// when src is and keeps its id, label, fields and set; the new elements have zero-filled data blocks.
// False, dst unchanged, for null arguments, dst == src, either no valid region, an empty union or a
// failed overlay (the outcome tells which).
bool boYgPolygonConnectPreserve3d(GrPolygon* dst, const GrPolygon* src);
// The area of the polygon's region by the fill rule: its outer parts minus its holes, whichever way
// the rings run. 0 for an empty polygon, -1 for a null polygon, one that is no valid region or one the
// overlay fails on (the outcome tells which).
double dYgPolygonRegionArea(const GrPolygon* polygon, int fillRule);
// iLiLineRemoveShorterElementsThan of a polygon (each ring keeps at least three vertices).
int iYgPolygonRemoveShorterElementsThan(GrPolygon* polygon, int reserved, double minLength);
// Clipping a line by a polygon's region (read even-odd): mode kGrLineClipInside keeps the parts of the
// line inside the region, kGrLineClipOutside the parts outside it; a stretch that runs along a ring
// within the tolerance counts as on the boundary and is kept by both. The result is a new free-standing
// line (the line's 3D flag and height, no element data) of straight parts in the line's order and
// direction, each but the last ended by an invisible element; curves are followed as chords of
// kGrOverlayChordTol. Every vertex of the line (or of its chords) that is kept comes back at its own
// coordinates; new vertices stand where the line crosses a ring or leaves the boundary; heights run
// linearly along each stretch. A polygon given as the line is followed round each ring. Null when
// nothing is kept, the mode is unknown, an argument is null or the polygon is no valid region.
inline constexpr int kGrLineClipInside = 1;
inline constexpr int kGrLineClipOutside = 2;
GrLine* pLiLinePolygonClip(const GrLine* line, const GrPolygon* polygon, int mode);  // tolerance 1e-6
// As pLiLinePolygonClip with the tolerance given (negative or not finite: 0).
GrLine* pLiLinePolygonClipAdvanced(const GrLine* line, const GrPolygon* polygon, int mode, double tolerance);
// As pLiLinePolygonClipAdvanced, but a stretch on a ring (within the tolerance) is kept by neither mode:
// kGrLineClipInside keeps what lies inside the region beyond it, kGrLineClipOutside what lies outside.
GrLine* pLiLinePolygonClipWithoutBoundary(const GrLine* line, const GrPolygon* polygon, int mode, double tolerance);
// Appends the part of the polygon's region that lies in the box to dst, one part per ring, and gives
// dst the polygon mark; a vertex within tol of the vertex kept before it is left out. False (dst
// unchanged) when nothing of the region lies in the box, the box is empty or has a corner beyond
// kGrOverlayMaxCoordinate (or not finite), the polygon is no valid region or the overlay fails.
bool boLiLineElmsCopyWithClip(GrLine* dst, const GrPolygon* polygon, const GeoBox2d* box, double tol);
// True when p lies inside the polygon's region or on one of its rings (within 1e-9 of the
// coordinates' size); false for a null or empty polygon.
bool boYgPolygonCheckPointInside(const GrPolygon* polygon, const GeoPoint2d& p);
// Appends the outline of the net's triangles to polygon as rings of net points (outer rings
// counter-clockwise, holes clockwise; a region that touches itself at a vertex gives one ring per
// side) and gives it the polygon mark. Triangles of zero area are left out. mode: 0. False when the
// net has no triangle with area.
bool boTrNetGenerateLimitContours(int mode, const GrNet* net, GrPolygon* polygon);
// Appends each part of the polygon to the set as a polygon of its own (id 0, the source's 3D flag,
// height and label).
void vYgPolygonSequenceGeometrySplitPartsToPolygons(const GrPolygon* polygon, GrPolygonSet* set);

// ---------------------------------------------------------------------------------------------------
// Field lists. `object` is an object of the list's set kind (a GrLine* for line and polygon sets, a
// GrPoint* for point sets, ...), normally one of that set's objects.

GrFields* pViLFieldsGet(const GrLineSet* set);
GrFields* pViYFieldsGet(const GrPolygonSet* set);
GrFields* pViPFieldsGet(const GrPointSet* set);
GrFields* pViTFieldsGet(const GrTextSet* set);
GrFields* pViNFieldsGet(const GrNetSet* set);
GrFields* pViCFieldsGet(const GrCloudSet* set);

int iViFieldsGetKind(const GrFields* fields);  // kGrKind*; -1 for null
int iViFieldsGetCount(const GrFields* fields);
int iViFieldsFixedCount(const GrFields* fields);
const char* sViFieldsGetFieldName(const GrFields* fields, int index);  // null out of range
// Renames an application field (fixed fields keep their names); returns the stored name or null.
const char* sViFieldsSetFieldName(GrFields* fields, int index, const char* name);
// Sets the number of fields (never below the fixed count); new fields are unnamed. Returns the count.
int iViFieldsSetCount(GrFields* fields, int count);
int iViFieldsAddField(GrFields* fields, const char* name);  // index of the new field
int iViFieldsFindField(const GrFields* fields, const char* name);  // exact name; -1 when absent
void vViFieldsDeleteField(GrFields* fields, int index);  // application fields only; values go with it
// The object's value of a field: null when the object holds none (or out of range), else its text.
const char* sViFieldsGetField(const GrFields* fields, const void* object, int index);
const char* sViFieldsGetFieldByName(const GrFields* fields, const void* object, const char* name);
bool boViFieldsSetField(GrFields* fields, void* object, int index, const char* value);
// Sets the value of the named field, adding the field to the list when it is missing.
bool boViFieldsSetOrAddFieldByName(GrFields* fields, void* object, const char* name, const char* value);

// ---------------------------------------------------------------------------------------------------
// Layers: the database's record of one drawing layer with a set of each kind (null when absent).

struct GrLayer {
  long id;              // layer number
  char name[64];        // layer name
  char guid[kGrGuidBufSize];  // layer GUID text
  GrLineSet* pLines;        // line set, owned
  GrPointSet* pPoints;      // point set, owned
  GrTextSet* pTexts;        // text set, owned
  GrPolygonSet* pPolygons;  // polygon set, owned
  GrNetSet* pNets;          // triangle-net set, owned
  GrCloudSet* pClouds;      // point-cloud set, owned
};

// Deletes every set the layer holds and sets those members to null; id, name and GUID stay.
void vGrLayerCleanup(GrLayer* layer);

#include "vx2gr_measure.h"
