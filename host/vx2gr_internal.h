// Records behind the graphics database handles, shared by the host sources.
//
// Every object (line, polygon, point, text, net, cloud) begins with GrObject: its kind, id, GUID, label,
// its field values and its links in the owning set. A set is an intrusive doubly linked list of its
// objects with a field list; the set owns the objects, the field list and nothing else. Field values
// are kept on the object, indexed by application field (field index minus kGrFieldsFixed); a missing
// slot or an empty optional means "no value".
//
// A line's elements live in a pool owned by the line: fixed-size blocks (the element record followed by
// its data block) carved from growing chunks, with a free list for deleted elements. Deleting the line
// or all its elements gives every chunk back at once; large chunks go to a process-wide cache from which
// later lines take them, so that long lines reuse memory already paged in. The cache never holds more
// than the large chunks of the living lines (4 MB aside, 128 MB at most): memory of deleted lines goes
// back to the system once fewer lines live.
//
// A line keeps two measures between changes: its plan extent and its station table (the station of
// every element, for the station look-ups). Every operation that changes an element's position,
// kind or curve, the chain of elements or the polygon mark calls grLineChanged, which drops both; they
// are rebuilt at the next question.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vx2gr.h"

struct GrSetBase;

struct GrObject {
  int kind = 0;                                      // kGrKind* (lines and polygons: kGrKindLine)
  long id = 0;                                       // numeric id
  char guid[kGrGuidBufSize] = {};                    // GUID text, at most kGrGuidMax characters
  std::string label;                                 // label or name
  std::vector<std::optional<std::string>> values;    // application field values
  GrObject* next = nullptr;                          // next object of the owning set
  GrObject* prev = nullptr;                          // previous object of the owning set
  GrSetBase* owner = nullptr;                        // owning set, null when free-standing
};

struct GrFields {
  int kind = 0;                    // kGrKind* of the set
  GrSetBase* set = nullptr;        // the set whose objects hold the values
  std::vector<std::string> names;  // application field names
};

struct GrSetBase {
  int kind = 0;                  // kGrKind*
  GrObject* first = nullptr;     // first object
  GrObject* last = nullptr;      // last object
  int count = 0;                 // number of objects
  char guid[kGrGuidBufSize] = {};  // identifier text of the set
  GrFields fields;               // the set's field list
};

struct GrElm {
  GrElm* next;     // next element of the line, null after the last
  GrElm* prev;     // previous element, null before the first
  GeoPoint2d xy;   // plan position
  double z;        // height as given
  double c[3];     // curve values: arc radius in c[0]; clothoid start radius, end radius, parameter
  int type;        // stored kind (the last element reads as kGrElmEnd)
  int flag;        // large-arc flag of a two-point arc
  int index;       // position in the chain, current while the line's station table is
  // the data block follows
};

struct GrElmPool {
  char* chunk = nullptr;       // newest chunk; each starts with a link to the one before and its size class
  size_t used = 0;             // bytes used in the newest chunk
  size_t cap = 0;              // bytes in the newest chunk
  GrElm* freeList = nullptr;   // deleted elements, linked through next
  size_t freeCount = 0;        // elements on the free list
  size_t elmSize = 0;          // bytes per element record with its data block
  int nextChunkShift = 11;     // the next chunk has 2^nextChunkShift bytes (grows to a limit)
};

// Stations of a line's elements in chain order: the station of an element is the sum of the plan
// lengths of the stretches before it, summed from the first element on.
struct GrStationTable {
  std::vector<GrElm*> elms;    // the elements in chain order
  std::vector<double> starts;  // station of each element, then the line's length
  std::vector<int> partEnds;   // per element, the index of the element that ends its part (kind 97/98)
  bool ascending = true;       // no stretch has a negative or undefined length
  bool valid = false;          // the table describes the line as it is
};

struct GrLine : GrObject {
  GrElm* first = nullptr;        // first element
  GrElm* last = nullptr;         // last element
  int count = 0;                 // number of elements
  GrElmPool pool;                // element storage
  int elmDataSize = kGrElmDataMin;  // bytes of each element's data block (multiple of 8)
  void* userData = nullptr;      // user record, owned
  int userDataSize = 0;          // bytes of the user record
  bool is3d = false;             // 3D line
  bool hasHeight = false;        // 2D line with one height for all points
  bool polygon = false;          // parts are closed rings
  double height = 0.0;           // the one height of a 2D line
  mutable bool extentValid = false;  // extent below is current
  mutable GeoBox2d extent{};     // kept plan extent
  mutable GrStationTable stations;  // kept station table
};

struct GrLineSet : GrSetBase {
  int elmDataSize = kGrElmDataMin;  // element data size of lines made in the set
  int lineDataWords = 0;            // user record words of lines made in the set
};

struct GrPoint : GrObject {
  GeoPoint3d p{};         // position
  double rotation = 0.0;  // radians
  std::string symbol;     // symbol name
};

struct GrText : GrObject {
  GeoPoint3d p{};         // position
  double rotation = 0.0;  // radians
  int align = 0;          // alignment code
};

struct GrPointAttribs {
  bool use[kGrPointAttribTypes] = {};            // attribute type in use
  std::vector<int> values[kGrPointAttribTypes];  // per point, for types in use
};

struct GrTriangle {
  int v[3];  // point indexes
  int n[3];  // neighbour across edge v[k] -> v[k + 1], kGrNoNeighbour for none
};

struct GrNet : GrObject {
  std::vector<GeoPoint3d> pts;     // points
  std::vector<GrTriangle> tris;    // triangles
  GrPointAttribs attribs;          // point attributes
  int compressedSize = 0;          // storage size per coordinate, 0 when unset
  double offsetX = 0.0;            // storage origin x
  double offsetY = 0.0;            // storage origin y
};

struct GrCloud : GrObject {
  std::vector<GeoPoint3d> pts;  // points
  GrPointAttribs attribs;       // point attributes
};

struct GrPointSet : GrSetBase {};
struct GrTextSet : GrSetBase {};
struct GrNetSet : GrSetBase {};
struct GrCloudSet : GrSetBase {};

// Doubly linked chains with first/last heads (a set's objects, a line's elements): links node before
// `before` (at the end for null) and takes it out again. Counts and kinds are the caller's.
template <class Head, class Node>
void grChainLink(Head* head, Node* node, Node* before) {
  if (!before) {
    node->prev = head->last;
    node->next = nullptr;
    if (head->last) head->last->next = node; else head->first = node;
    head->last = node;
  } else {
    node->next = before;
    node->prev = before->prev;
    if (before->prev) before->prev->next = node; else head->first = node;
    before->prev = node;
  }
}

template <class Head, class Node>
void grChainUnlink(Head* head, Node* node) {
  if (node->prev) node->prev->next = node->next; else head->first = node->next;
  if (node->next) node->next->prev = node->prev; else head->last = node->prev;
}

// Helpers shared by the host sources.
void grCopyGuid(char* dst, const char* src);         // bounded to kGrGuidMax characters
void grSetInit(GrSetBase* set, int kind);
void grSetLink(GrSetBase* set, GrObject* obj, GrObject* before);  // before null: at the end
void grSetUnlink(GrObject* obj);
void grObjectFree(GrObject* obj);      // frees an object of any kind (not linked)
void grSetDeleteAll(GrSetBase* set);   // frees every object
bool grSetMove(GrSetBase* set, GrObject* obj, GrObject* before);
GrObject* grSetFindId(const GrSetBase* set, long id, const GrObject* after);
GrLine* grLineNew(int lineDataWords, int elmDataSize, bool is3d);
void grLineChanged(const GrLine* line);  // drops the kept extent and station table
void grLineFreeParts(GrLine* line);  // element pool and user record

// The line-element chunk cache: bytes it holds, and bytes of large chunks the living lines hold.
struct GrChunkCacheState {
  size_t cached = 0;  // bytes held for reuse
  size_t live = 0;    // bytes of large chunks in lines
};
GrChunkCacheState grChunkCacheState();
GrLine* grLineClone(const GrLine* src, int lineDataWords, int elmDataSize);  // geometry, label, GUID
void grBoxAdd(GeoBox2d* box, double x, double y);
void grBoxEmpty(GeoBox2d* box);

// Arc geometry: centre, start angle and signed sweep (positive counter-clockwise) of a two-point arc
// (signed radius, large-arc flag) and of the arc through three points. False when there is no arc.
bool grArc2p(const GeoPoint2d& a, const GeoPoint2d& b, double radius, int largeArc, GeoPoint2d* centre,
             double* startAngle, double* sweep);
bool grArc3p(const GeoPoint2d& a, const GeoPoint2d& m, const GeoPoint2d& b, GeoPoint2d* centre,
             double* radius, double* startAngle, double* sweep);
