// Graphics database: sets of the six kinds, line elements and parts, data blocks, curves, extents,
// field lists, nets and clouds.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vx2gr.h"

namespace {

// One set kind seen through a common shape: objects as void*.
struct SetKind {
  // Kinds() fills this struct by position, so adding, dropping or moving a member needs the same
  // change in its six push_back calls. createSet and createObj share a signature, so swapping
  // those two would still compile. The name goes to SCOPED_TRACE, which lets a failure in the
  // shared test say which kind it came from.
  const char* name;
  std::function<void*()> createSet;
  std::function<void(void*)> deleteSet;
  std::function<void*()> createObj;                // free-standing object
  std::function<void(void*)> deleteObj;
  // For lines and polygons this appends a vertex while marked reads the first one, so marking the
  // same object twice would not change what marked returns.
  std::function<void(void*, double)> mark;         // gives the object a recognisable value
  // For lines and polygons this dereferences the first element, so the object must have been
  // marked before.
  std::function<double(void*)> marked;
  // The caller keeps ownership of the object passed in and still has to release it with deleteObj;
  // the returned pointer belongs to the set.
  std::function<void*(void*, void*, long)> add;    // add with id, returns the set's copy
  std::function<void*(void*)> first;
  std::function<void*(void*, void*)> next;
  std::function<int(void*)> count;
  std::function<long(void*)> id;
  // Arguments are the set, the object to move and the object it goes in front of; null as the last
  // one means the end of the order.
  std::function<bool(void*, void*, void*)> move;
  std::function<void(void*, void*)> remove;
  std::function<void(void*, const char*)> setGuid;
  // The buffer must hold kGrGuidBufSize characters, as no size is passed along.
  std::function<void(void*, char*)> getGuid;
  std::function<GrFields*(void*)> fields;
};

// These casts are unchecked: a pointer given to the wrong helper compiles and then misbehaves. L
// also serves the polygon entry, because the polygon calls accept a GrLine*.
GrLine* L(void* p) { return static_cast<GrLine*>(p); }
GrPoint* P(void* p) { return static_cast<GrPoint*>(p); }
GrText* T(void* p) { return static_cast<GrText*>(p); }
GrNet* N(void* p) { return static_cast<GrNet*>(p); }
GrCloud* C(void* p) { return static_cast<GrCloud*>(p); }

// The lambdas capture nothing, so every object travels through the arguments and the entries share
// no state. A new kind joins the common test by adding an entry here.
std::vector<SetKind> Kinds() {
  std::vector<SetKind> k;
  k.push_back({"lines", [] { return static_cast<void*>(LiLinesCreate(0, 0)); },
               [](void* s) { vLiLinesDelete(static_cast<GrLineSet*>(s)); },
               [] { return static_cast<void*>(LiLineCreate(0, 0, 1)); }, [](void* o) { vLiLineDelete(L(o)); },
               [](void* o, double v) { LiLineAddP(L(o), nullptr, {v, 0, 0}); },
               [](void* o) { return pLiElmGetP2d(L(o), LiElmGetFirst(L(o)))->x; },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(LiLinesAddLineID(static_cast<GrLineSet*>(s), L(o), id));
               },
               [](void* s) { return static_cast<void*>(LiLinesGetFirst(static_cast<GrLineSet*>(s))); },
               [](void* s, void* o) { return static_cast<void*>(LiLinesGetNext(static_cast<GrLineSet*>(s), L(o))); },
               [](void* s) { return iLiLinesGetCount(static_cast<GrLineSet*>(s)); },
               [](void* o) { return lLiLineGetID(L(o)); },
               [](void* s, void* o, void* b) { return boLiLinesMoveLine(static_cast<GrLineSet*>(s), L(o), L(b)); },
               [](void* s, void* o) { vLiLinesDeleteLine(static_cast<GrLineSet*>(s), L(o)); },
               [](void* o, const char* g) { vLiLineSetGuid(L(o), g); },
               [](void* o, char* g) { vLiLineGetGuid(L(o), g); },
               [](void* s) { return pViLFieldsGet(static_cast<GrLineSet*>(s)); }});
  k.push_back({"polygons", [] { return static_cast<void*>(YgPolygonsCreate(0, 0)); },
               [](void* s) { vYgPolygonsDelete(static_cast<GrPolygonSet*>(s)); },
               [] { return static_cast<void*>(YgPolygonCreate(0, 0, 0)); }, [](void* o) { vYgPolygonDelete(L(o)); },
               [](void* o, double v) { YgPolygonAddP2d(L(o), nullptr, {v, 1}); },
               [](void* o) { return pYgElmGetP2d(L(o), YgElmGetFirst(L(o)))->x; },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(YgPolygonsAddPolygonID(static_cast<GrPolygonSet*>(s), L(o), id));
               },
               [](void* s) { return static_cast<void*>(YgPolygonsGetFirst(static_cast<GrPolygonSet*>(s))); },
               [](void* s, void* o) {
                 return static_cast<void*>(YgPolygonsGetNext(static_cast<GrPolygonSet*>(s), L(o)));
               },
               [](void* s) { return iYgPolygonsGetCount(static_cast<GrPolygonSet*>(s)); },
               [](void* o) { return lYgPolygonGetID(L(o)); },
               [](void* s, void* o, void* b) {
                 return boYgPolygonsMovePolygon(static_cast<GrPolygonSet*>(s), L(o), L(b));
               },
               [](void* s, void* o) { vYgPolygonsDeleteLine(static_cast<GrPolygonSet*>(s), L(o)); },
               [](void* o, const char* g) { vYgPolygonSetGuid(L(o), g); },
               [](void* o, char* g) { vYgPolygonGetGuid(L(o), g); },
               [](void* s) { return pViYFieldsGet(static_cast<GrPolygonSet*>(s)); }});
  k.push_back({"points", [] { return static_cast<void*>(PoPointsCreate(0)); },
               [](void* s) { vPoPointsDelete(static_cast<GrPointSet*>(s)); },
               [] { return static_cast<void*>(PoPointCreate()); }, [](void* o) { vPoPointDelete(P(o)); },
               [](void* o, double v) { vPoPointSetP(P(o), {v, 2, 3}); },
               [](void* o) { return pPoPointGetP(P(o))->x; },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(PoPointsAddPointID(static_cast<GrPointSet*>(s), P(o), id));
               },
               [](void* s) { return static_cast<void*>(PoPointsGetFirst(static_cast<GrPointSet*>(s))); },
               [](void* s, void* o) { return static_cast<void*>(PoPointsGetNext(static_cast<GrPointSet*>(s), P(o))); },
               [](void* s) { return iPoPointsGetCount(static_cast<GrPointSet*>(s)); },
               [](void* o) { return lPoPointGetID(P(o)); },
               [](void* s, void* o, void* b) { return boPoPointsMovePoint(static_cast<GrPointSet*>(s), P(o), P(b)); },
               [](void* s, void* o) { vPoPointsDeletePoint(static_cast<GrPointSet*>(s), P(o)); },
               [](void* o, const char* g) { vPoPointSetGuid(P(o), g); },
               [](void* o, char* g) { vPoPointGetGuid(P(o), g); },
               [](void* s) { return pViPFieldsGet(static_cast<GrPointSet*>(s)); }});
  k.push_back({"texts", [] { return static_cast<void*>(TeTextsCreate(0)); },
               [](void* s) { vTeTextsDelete(static_cast<GrTextSet*>(s)); },
               [] { return static_cast<void*>(TeTextCreate()); }, [](void* o) { vTeTextDelete(T(o)); },
               [](void* o, double v) {
                 // marked reads back just the point; the label gives the copied text a string to
                 // carry as well.
                 vTeTextSetP(T(o), {v, 0, 0});
                 vTeTextSetLabel(T(o), "label");
               },
               [](void* o) { return pTeTextGetP(T(o))->x; },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(TeTextsAddTextID(static_cast<GrTextSet*>(s), T(o), id));
               },
               [](void* s) { return static_cast<void*>(TeTextsGetFirst(static_cast<GrTextSet*>(s))); },
               [](void* s, void* o) { return static_cast<void*>(TeTextsGetNext(static_cast<GrTextSet*>(s), T(o))); },
               [](void* s) { return iTeTextsGetCount(static_cast<GrTextSet*>(s)); },
               [](void* o) { return lTeTextGetID(T(o)); },
               [](void* s, void* o, void* b) { return boTeTextsMoveText(static_cast<GrTextSet*>(s), T(o), T(b)); },
               [](void* s, void* o) { vTeTextsDeleteText(static_cast<GrTextSet*>(s), T(o)); },
               [](void* o, const char* g) { vTeTextSetGuid(T(o), g); },
               [](void* o, char* g) { vTeTextGetGuid(T(o), g); },
               [](void* s) { return pViTFieldsGet(static_cast<GrTextSet*>(s)); }});
  k.push_back({"nets", [] { return static_cast<void*>(TrNetsCreate(0)); },
               [](void* s) { vTrNetsDelete(static_cast<GrNetSet*>(s)); },
               [] { return static_cast<void*>(TrNetCreate()); }, [](void* o) { vTrNetDelete(N(o)); },
               [](void* o, double v) { vTrNetSetP(N(o), 0, {v, 0, 0}); },
               [](void* o) {
                 // Zeroed first, so a failed read comes back as 0 and fails the comparison with
                 // 7.0 instead of using an uninitialised value. The clouds entry does the same.
                 GeoPoint3d p{};
                 boTrNetGetP(N(o), 0, &p);
                 return p.x;
               },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(TrNetsAddNetID(static_cast<GrNetSet*>(s), N(o), id));
               },
               [](void* s) { return static_cast<void*>(TrNetsGetFirst(static_cast<GrNetSet*>(s))); },
               [](void* s, void* o) { return static_cast<void*>(TrNetsGetNext(static_cast<GrNetSet*>(s), N(o))); },
               [](void* s) { return iTrNetsGetCount(static_cast<GrNetSet*>(s)); },
               [](void* o) { return lTrNetGetID(N(o)); },
               [](void* s, void* o, void* b) { return boTrNetsMoveNet(static_cast<GrNetSet*>(s), N(o), N(b)); },
               [](void* s, void* o) { vTrNetsDeleteNet(static_cast<GrNetSet*>(s), N(o)); },
               [](void* o, const char* g) { vTrNetSetGuid(N(o), g); },
               [](void* o, char* g) { vTrNetGetGuid(N(o), g); },
               [](void* s) { return pViNFieldsGet(static_cast<GrNetSet*>(s)); }});
  k.push_back({"clouds", [] { return static_cast<void*>(PtCloudsCreate()); },
               [](void* s) { vPtCloudsDelete(static_cast<GrCloudSet*>(s)); },
               [] { return static_cast<void*>(PtCloudCreate()); }, [](void* o) { vPtCloudDelete(C(o)); },
               [](void* o, double v) { iPtCloudAddP(C(o), {v, 0, 0}); },
               [](void* o) {
                 GeoPoint3d p{};
                 boPtCloudGetP(C(o), 0, &p);
                 return p.x;
               },
               [](void* s, void* o, long id) {
                 return static_cast<void*>(PtCloudsAddCloudID(static_cast<GrCloudSet*>(s), C(o), id));
               },
               [](void* s) { return static_cast<void*>(PtCloudsGetFirst(static_cast<GrCloudSet*>(s))); },
               [](void* s, void* o) {
                 return static_cast<void*>(PtCloudsGetNext(static_cast<GrCloudSet*>(s), C(o)));
               },
               [](void* s) { return iPtCloudsGetCount(static_cast<GrCloudSet*>(s)); },
               [](void* o) { return lPtCloudGetID(C(o)); },
               [](void* s, void* o, void* b) { return boPtCloudsMoveCloud(static_cast<GrCloudSet*>(s), C(o), C(b)); },
               [](void* s, void* o) { vPtCloudsDeleteCloud(static_cast<GrCloudSet*>(s), C(o)); },
               [](void* o, const char* g) { vPtCloudSetGuid(C(o), g); },
               [](void* o, char* g) { vPtCloudGetGuid(C(o), g); },
               [](void* s) { return pViCFieldsGet(static_cast<GrCloudSet*>(s)); }});
  return k;
}

// Collects the ids in the set's own order, which makes order and membership one comparison. An
// empty set gives an empty vector, since first then returns null.
std::vector<long> Ids(const SetKind& k, void* set) {
  std::vector<long> ids;
  for (void* o = k.first(set); o; o = k.next(set, o)) ids.push_back(k.id(o));
  return ids;
}

// One body runs for each entry of Kinds(), so the kinds are held to the same rules on copying,
// order, ids, guids and field values.
TEST(GraphicsSets, EveryKindAddsCopiesKeepsOrderMovesAndDeletes) {
  // The guid must be at least kGrGuidMax characters long, because the length checks below expect
  // exactly that many back; the characters beyond that show that it is cut.
  const std::string longGuid(60, 'g');
  for (const SetKind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    void* set = k.createSet();
    void* original = k.createObj();
    k.mark(original, 7.0);
    k.setGuid(original, longGuid.c_str());
    char guid[kGrGuidBufSize];
    k.getGuid(original, guid);
    EXPECT_EQ(std::string(guid), longGuid.substr(0, kGrGuidMax));

    // The ids 30, 10 and 20 are deliberately out of numeric order, so the later comparisons tell
    // insertion order from sorting by id.
    void* a = k.add(set, original, 30);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, original);
    EXPECT_EQ(k.id(a), 30);
    EXPECT_DOUBLE_EQ(k.marked(a), 7.0);
    // The guid travels with the copy, already cut to kGrGuidMax.
    k.getGuid(a, guid);
    EXPECT_EQ(std::strlen(guid), static_cast<size_t>(kGrGuidMax));
    // The copy is the set's own: deleting the original leaves it whole.
    k.deleteObj(original);
    EXPECT_DOUBLE_EQ(k.marked(a), 7.0);

    void* tmp = k.createObj();
    k.mark(tmp, 1.0);
    // The same object is added twice under different ids and must give two separate entries, since
    // add copies its argument.
    void* b = k.add(set, tmp, 10);
    void* c = k.add(set, tmp, 20);
    k.deleteObj(tmp);
    EXPECT_EQ(k.count(set), 3);
    EXPECT_EQ(Ids(k, set), (std::vector<long>{30, 10, 20}));

    // Moving c in front of a turns 30, 10, 20 into 20, 30, 10.
    EXPECT_TRUE(k.move(set, c, a));
    EXPECT_EQ(Ids(k, set), (std::vector<long>{20, 30, 10}));
    // With null as the target c goes to the end, which restores 30, 10, 20.
    EXPECT_TRUE(k.move(set, c, nullptr));
    EXPECT_EQ(Ids(k, set), (std::vector<long>{30, 10, 20}));
    void* stranger = k.createObj();
    // An object that was never added is refused, and it stays the caller's to delete.
    EXPECT_FALSE(k.move(set, stranger, nullptr));
    k.deleteObj(stranger);

    // Field values stay with their object through a move and go with it on delete.
    GrFields* f = k.fields(set);
    // The value is put on b while a is the one removed next, so the check afterwards shows that
    // deleting a neighbour does not disturb b's values.
    EXPECT_TRUE(boViFieldsSetOrAddFieldByName(f, b, "NAME", "bee"));
    // From here on a dangles; b and c stay valid until the set itself is deleted.
    k.remove(set, a);
    EXPECT_EQ(Ids(k, set), (std::vector<long>{10, 20}));
    EXPECT_EQ(k.count(set), 2);
    EXPECT_STREQ(sViFieldsGetFieldByName(f, b, "NAME"), "bee");
    k.deleteSet(set);  // frees the remaining objects (checked by the sanitizer build)
  }
}

TEST(GraphicsSets, LinesMadeInASetCarryItsDataSizesAndAreFoundById) {
  // The set takes the element data size first and then the line's, the other way round from
  // LiLineCreate, where the element size is the second argument. Here 16 is the size read back per
  // element.
  GrLineSet* set = LiLinesCreate(16, 4);
  GrLine* a = LiLinesCreate2dLine(set, 5, "five");
  // The new line goes in front of a, with id 3, and the final 1 makes it three-dimensional.
  GrLine* b = LiLinesCreateLineBefore(set, a, 3, 1);
  EXPECT_EQ(LiLinesGetFirst(set), b);
  EXPECT_TRUE(boLiLineIs3d(b));
  EXPECT_FALSE(boLiLineIs3d(a));
  EXPECT_STREQ(sLiLineGetLabel(a), "five");
  // The set was made with 4 as its second size, yet a line must report at least 24 bytes.
  EXPECT_GE(iLiLineGetDataSize(a), 24);
  EXPECT_EQ(iLiLineGetElmDataSize(a), 16);
  const char zeros[32] = {};
  // The comparison stops at 24 bytes, the size checked just above, so it does not read beyond what
  // the line promises.
  EXPECT_EQ(std::memcmp(LiLineGetData(a), zeros, 24), 0);
  EXPECT_EQ(LiLinesFindID(set, 3), b);
  // An id that is not in the set gives null rather than a near match.
  EXPECT_EQ(LiLinesFindID(set, 4), nullptr);
  vLiLinesSetGuid(set, "set-guid");
  char guid[kGrGuidBufSize];
  vLiLinesGetGuid(set, guid);
  EXPECT_STREQ(guid, "set-guid");
  // A line deleted on its own leaves the set consistent.
  vLiLineDelete(a);
  EXPECT_EQ(iLiLinesGetCount(set), 1);
  EXPECT_EQ(LiLinesGetNext(set, b), nullptr);
  // This empties the set but keeps the set itself, which still answers queries and needs its own
  // delete. b dangles afterwards.
  vLiLinesDeleteLines(set);
  EXPECT_EQ(iLiLinesGetCount(set), 0);
  EXPECT_EQ(LiLinesGetFirst(set), nullptr);
  vLiLinesDelete(set);
}

TEST(GraphicsSets, PolygonSetFindsRepeatedIdsAfterAPolygon) {
  // Ids need not be unique within a set: both polygons below get id 7.
  GrPolygonSet* set = YgPolygonsCreate(0, 0);
  GrPolygon* a = YgPolygonsCreate2dLine(set, 7, "");
  GrPolygon* b = YgPolygonsCreate2dLine(set, 7, "");
  EXPECT_TRUE(boLiLineIsPolygon(a));
  EXPECT_EQ(YgPolygonsFindID(set, 7), a);
  // The third argument is where the search resumes, and that polygon is itself left out. Starting
  // after a finds b, and starting after b finds nothing, so passing the last hit back steps
  // through the duplicates.
  EXPECT_EQ(YgPolygonsFindID(set, 7, a), b);
  EXPECT_EQ(YgPolygonsFindID(set, 7, b), nullptr);
  vYgPolygonsDelete(set);
}

// ---------------------------------------------------------------------------------------------------
// Lines

std::vector<int> Types(const GrLine* line) {
  // Gives the type codes in chain order. A type describes the stretch from its vertex to the next:
  // 0 is straight, 1 a two-point arc, 4 a clothoid, 2 and 3 the start and middle of a three-point
  // arc, 97 an invisible stretch, and 98 marks the last vertex, which has no stretch of its own.
  std::vector<int> t;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) t.push_back(LiElmGetType(e));
  return t;
}

// Gives the x values in chain order, enough to tell which vertices remain and in what sequence.
std::vector<double> Xs(const GrLine* line) {
  std::vector<double> x;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) x.push_back(pLiElmGetP2d(line, e)->x);
  return x;
}

TEST(GraphicsLines, PartsInsertsAndAppends) {
  GrLine* line = LiLineCreate(0, 0, 0);
  EXPECT_EQ(LiElmGetFirst(line), nullptr);
  // Stepping on from null stays null, so a walk that has reached the end cannot run off it.
  EXPECT_EQ(LiElmGetNext(nullptr), nullptr);
  GrElm* e0 = LiLineAddP(line, nullptr, {0, 0, 0});
  EXPECT_EQ(LiElmGetType(e0), kGrElmEnd);  // the last vertex ends the line
  GrElm* e2 = LiLineAddP(line, nullptr, {2, 0, 0});
  // Appending moves the end mark: e0 now has a stretch leading away from it and turns from end to
  // straight.
  EXPECT_EQ(LiElmGetType(e0), kGrElmStraight);
  GrElm* e1 = LiLineAddP(line, e2, {1, 0, 0});  // inserted before e2
  // It is the stretch leading to the new point that is invisible, so the vertex before it, e2,
  // takes type 97. e3 becomes straight once the next vertex follows, which gives 0, 0, 97, 0, 98
  // below.
  GrElm* e3 = LiLineAddPInvisible(line, nullptr, {10, 0, 0});
  LiLineAddP2d(line, nullptr, {11, 0});
  EXPECT_EQ(Xs(line), (std::vector<double>{0, 1, 2, 10, 11}));
  EXPECT_EQ(Types(line), (std::vector<int>{0, 0, 97, 0, 98}));
  EXPECT_EQ(iLiElmGetCount(line), 5);
  EXPECT_EQ(LiElmGetPrev(line, e1), e0);
  EXPECT_EQ(LiElmGetPrev(line, e0), nullptr);
  // e3 is now last but one, so the element after it must be the last.
  EXPECT_EQ(LiElmGetLast(line), LiElmGetNext(e3));
  // Inserting in front of the first element makes a new first.
  GrElm* head = LiLineAddP(line, e0, {-1, 0, 0});
  EXPECT_EQ(LiElmGetFirst(line), head);
  // Deleting keeps the chain whole at both ends and in the middle.
  vLiLineDeleteElm(line, head);
  // Removes the element after e0, which is e1 at x = 1. Together with dropping the head and the
  // last vertex this takes -1, 0, 1, 2, 10, 11 down to 0, 2, 10.
  vLiLineDeleteNextElm(line, e0, 0);
  vLiLineDeleteElm(line, LiElmGetLast(line));
  EXPECT_EQ(Xs(line), (std::vector<double>{0, 2, 10}));
  EXPECT_EQ(Types(line), (std::vector<int>{0, 97, 98}));
  // With the vertex at 11 gone, e3 must become the last element again and take back the end type
  // 98.
  EXPECT_EQ(LiElmGetLast(line), e3);
  vLiLineDeleteElms(line);
  EXPECT_EQ(iLiElmGetCount(line), 0);
  EXPECT_EQ(LiElmGetLast(line), nullptr);
  vLiLineDelete(line);
}

TEST(GraphicsLines, CurvesAreSetOnTheirStartOnceTheEndExists) {
  GrLine* line = LiLineCreate(0, 0, 0);
  GrElm* a = LiLineAddP2d(line, nullptr, {0, 0});
  // A curve is stored on the vertex where it starts, and the call is refused while nothing follows
  // that vertex.
  EXPECT_FALSE(boLiElmSet2pArc(line, a, 25.0, 1));  // no end vertex yet
  // This appends b and puts the arc on the vertex before it, so radius and flag are read back from
  // a and not from b.
  GrElm* b = LiLineAddArc2PTo(line, nullptr, {10, 0, 0}, 25.0, 1);
  double r = 0;
  int flag = 0;
  ASSERT_TRUE(boLiElmGet2pArc(line, a, &r, &flag));
  EXPECT_EQ(r, 25.0);
  EXPECT_EQ(flag, 1);
  GrElm* c = LiLineAddP2d(line, nullptr, {20, 0});
  // The clothoid runs from b to c, so it can be set only after c has been added.
  ASSERT_TRUE(boLiElmSetClotoide(line, b, 0.0, -250.0, 80.0));
  double r1, r2, pa;
  ASSERT_TRUE(boLiElmGetClotoide(line, b, &r1, &r2, &pa));
  EXPECT_EQ(r2, -250.0);
  EXPECT_EQ(pa, 80.0);
  GrElm* d = LiLineAddP2d(line, nullptr, {25, 5});
  LiLineAddP2d(line, nullptr, {30, 0});
  // A three-point arc needs two vertices after its start: c at (20, 0) takes type 2, d at (25, 5)
  // becomes the middle with type 3, and (30, 0) closes it.
  ASSERT_TRUE(boLiElmSet3pArc(line, c));
  EXPECT_EQ(Types(line), (std::vector<int>{1, 4, 2, 3, 98}));
  GeoPoint3d mid;
  ASSERT_TRUE(boLiElmGet3pArcP2(line, c, &mid));
  EXPECT_EQ(mid.x, 25.0);
  EXPECT_TRUE(boLiElmGetRadius(line, c, &r, &flag));
  // The three points lie on a circle about (25, 0), hence the radius of 5. Only its size is
  // checked here; the sign is checked next.
  EXPECT_NEAR(std::fabs(r), 5.0, 1e-9);
  EXPECT_GT(r, 0.0);  // over the top from left to right turns clockwise
  EXPECT_FALSE(boLiLineHasOnlyStraightElements(line));

  // Reversing keeps each stretch's shape: radii change sign, clothoid ends swap.
  GrLine* rev = LiLineCreate(0, 0, 0);
  // The end vertex of a stretch becomes its start, so types have to move to other vertices: 1, 4,
  // 2, 3, 98 turns into 2, 3, 4, 1, 98.
  ASSERT_TRUE(boLiLineAddElementsReverse(rev, line));
  EXPECT_EQ(Xs(rev), (std::vector<double>{30, 25, 20, 10, 0}));
  EXPECT_EQ(Types(rev), (std::vector<int>{2, 3, 4, 1, 98}));
  // The third element of the reversed line is x = 20, where the clothoid that used to run from 10
  // to 20 now begins.
  GrElm* rc = LiElmGetNext(LiElmGetNext(LiElmGetFirst(rev)));
  ASSERT_TRUE(boLiElmGetClotoide(rev, rc, &r1, &r2, &pa));
  // The end radius of -250 comes to the front with its sign changed.
  EXPECT_EQ(r1, 250.0);
  // Negative zero compares equal to zero, so this does not check the sign of the zero.
  EXPECT_EQ(r2, -0.0);
  ASSERT_TRUE(boLiElmGet2pArc(rev, LiElmGetNext(rc), &r, &flag));
  EXPECT_EQ(r, -25.0);
  // The flag keeps its value; the change of direction shows in the sign of the radius alone.
  EXPECT_EQ(flag, 1);
  vLiLineReverse(rev);
  // A second reversal, this time in place, must bring back the original sequence of types.
  EXPECT_EQ(Types(rev), Types(line));

  // A vertex put between the middle and the end of a three-point arc breaks it up.
  GrLine* split = LiLineCreate(0, 0, 0);
  ASSERT_TRUE(boLiLineCopy(split, line));
  LiLineAddP2d(split, LiElmGetLast(split), {28, 3});
  // The new vertex at 28 separates the middle at 25 from its end at 30, so both halves of the arc
  // fall back to straight. The arc and the clothoid before it are untouched.
  EXPECT_EQ(Types(split), (std::vector<int>{1, 4, 0, 0, 0, 98}));
  vLiLineDelete(split);

  // Taking the middle out of a three-point arc leaves straight stretches.
  vLiLineDeleteElm(line, d);
  EXPECT_EQ(Types(line), (std::vector<int>{1, 4, 0, 98}));
  vLiLineDelete(rev);
  vLiLineDelete(line);
}

// A line made with no element data size reads as without user data until a copy of elements from a
// line with data gives it some; its blocks are there all the same.
TEST(GraphicsLines, LinesWithoutUserDataUntilACopyGivesThemSome) {
  // Eight bytes per element, which the two ints below fill exactly.
  GrLine* coded = LiLineCreate(0, 8, 0);
  GrElm* c = LiLineAddP2d(coded, nullptr, {1, 2});
  const int words[2] = {-30125, 2};
  std::memcpy(LiElmGetData(coded, c), words, sizeof words);
  GrLine* plain = LiLineCreate(0, 0, 0);
  LiLineAddP2d(plain, nullptr, {0, 0});
  EXPECT_EQ(iLiLineGetElmDataSize(coded), 8);
  EXPECT_EQ(iLiLineGetElmDataSize(plain), 0);
  // The reported size is 0, but the pointer must still be valid and the block zeroed, so code that
  // reads element data need not test the size first.
  ASSERT_NE(LiElmGetData(plain, LiElmGetFirst(plain)), nullptr);
  EXPECT_EQ(static_cast<int*>(LiElmGetData(plain, LiElmGetFirst(plain)))[0], 0);

  using Copy = bool (*)(GrLine*, const GrLine*);
  struct Case {
    const char* what;
    Copy copy;
  };
  const Case cases[] = {{"copy", boLiLineCopy},
                        {"add", boLiLineAddElements},
                        {"add reversed", boLiLineAddElementsReverse},
                        {"polygon elements", boYgPolygonElmsCopy}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from a fresh line of size 0, so the size read afterwards comes from that
    // copy alone.
    GrLine* fromPlain = LiLineCreate(0, 0, 0);
    ASSERT_TRUE(k.copy(fromPlain, plain));
    EXPECT_EQ(iLiLineGetElmDataSize(fromPlain), 0);
    GrLine* fromCoded = LiLineCreate(0, 0, 0);
    ASSERT_TRUE(k.copy(fromCoded, coded));
    EXPECT_EQ(iLiLineGetElmDataSize(fromCoded), 8);
    // coded has a single element, so the last one of the destination is its copy whichever
    // function made it.
    EXPECT_EQ(std::memcmp(LiElmGetData(fromCoded, LiElmGetLast(fromCoded)), words, sizeof words), 0);
    // Once given, the data stay through later copies from lines without.
    ASSERT_TRUE(k.copy(fromCoded, plain));
    EXPECT_EQ(iLiLineGetElmDataSize(fromCoded), 8);
    vLiLineDelete(fromPlain);
    vLiLineDelete(fromCoded);
  }
  // Lines of a set made without a data size, and copies into it, follow the same rule.
  GrLineSet* set = LiLinesCreate(0, 0);
  EXPECT_EQ(iLiLineGetElmDataSize(LiLinesCreate2dLine(set, 1, "")), 0);
  EXPECT_EQ(iLiLineGetElmDataSize(LiLinesAddLineID(set, plain, 2)), 0);
  // The set was made with size 0, yet the copy reports 8: the source's data size wins over the
  // smaller one of the set.
  EXPECT_EQ(iLiLineGetElmDataSize(LiLinesAddLineID(set, coded, 3)), 8);
  vLiLinesDelete(set);
  vLiLineDelete(plain);
  vLiLineDelete(coded);
}

TEST(GraphicsLines, ElementDataSurvivesCopies) {
  GrLine* line = LiLineCreate(0, 8, 0);
  for (int i = 0; i < 4; ++i) {
    GrElm* e = LiLineAddP2d(line, nullptr, {double(i), 0});
    int* words = static_cast<int*>(LiElmGetData(line, e));
    ASSERT_NE(words, nullptr);
    // Each element is marked by writing 100 + i into its block, so the checks below can follow the
    // data through insertions and copies.
    EXPECT_EQ(words[0], 0);  // zero-filled
    words[0] = 100 + i;
    words[1] = i & 3;
  }
  LiLineAddPInvisible(line, LiElmGetLast(line), {9, 9, 0});  // inserted before the last
  // Reads the first int of each element's block, so the line's elements must have readable data
  // blocks.
  auto codes = [](const GrLine* l) {
    std::vector<int> v;
    for (GrElm* e = LiElmGetFirst(l); e; e = LiElmGetNext(e)) v.push_back(static_cast<int*>(LiElmGetData(l, e))[0]);
    return v;
  };
  // The element inserted before the last one has the 0: it starts with a cleared block and does
  // not inherit its neighbour's data.
  const std::vector<int> want{100, 101, 102, 0, 103};
  EXPECT_EQ(codes(line), want);

  GrLine* copy = LiLineCreate(0, 0, 0);
  // The destination was made without element data and has to take on the source's size for the
  // codes to survive.
  ASSERT_TRUE(boLiLineCopy(copy, line));
  EXPECT_EQ(codes(copy), want);
  EXPECT_EQ(Types(copy), Types(line));

  GrLineSet* set = LiLinesCreate(0, 0);
  GrLine* inSet = LiLinesAddLineID(set, line, 1);
  EXPECT_EQ(codes(inSet), want);
  // A copy never gets smaller data blocks than its set or its destination was made with.
  GrLineSet* wide = LiLinesCreate(24, 0);
  GrLine* wideCopy = LiLinesAddLineID(wide, line, 2);
  // The larger size counts: the set asks for 24 and the line has 8, so the copy gets 24 and the
  // codes are still at the front of each block.
  EXPECT_EQ(iLiLineGetElmDataSize(wideCopy), 24);
  EXPECT_EQ(codes(wideCopy), want);
  GrLine* wideDst = LiLineCreate(0, 32, 0);
  ASSERT_TRUE(boLiLineCopy(wideDst, line));
  EXPECT_EQ(iLiLineGetElmDataSize(wideDst), 32);
  EXPECT_EQ(codes(wideDst), want);
  std::memset(LiElmGetData(wideDst, LiElmGetLast(wideDst)), 0x5a, 32);  // the whole block is writable
  vLiLineDelete(wideDst);
  vLiLinesDelete(wide);

  GrLine* appended = LiLineCreate(0, 8, 0);
  LiLineAddP2d(appended, nullptr, {-5, 0});
  ASSERT_TRUE(boLiLineAddElements(appended, line));
  // Appending keeps what was there: the vertex at -5, with its zeroed block, stays in front of the
  // five copied elements.
  EXPECT_EQ(codes(appended), (std::vector<int>{0, 100, 101, 102, 0, 103}));
  // Appending a line to itself doubles it.
  ASSERT_TRUE(boLiLineAddElements(copy, copy));
  // 5 + 5 elements. A copy that simply followed the source chain to its end would keep meeting the
  // elements it had just added, so the stopping point must be settled beforehand.
  EXPECT_EQ(iLiElmGetCount(copy), 10);

  GrLine* part = LiLineCreate(0, 8, 0);
  GrElm* second = LiElmGetNext(LiElmGetFirst(line));
  // Both ends of the range are included: from the second element to the one after it gives 101 and
  // 102.
  ASSERT_TRUE(boLiLineElmsCopyFromTo(part, line, second, LiElmGetNext(second)));
  EXPECT_EQ(codes(part), (std::vector<int>{101, 102}));

  vLiLineDelete(part);
  vLiLineDelete(appended);
  vLiLinesDelete(set);
  vLiLineDelete(copy);
  vLiLineDelete(line);
}

TEST(GraphicsLines, HeightsAndDimension) {
  GrLine* line = LiLineCreate(0, 0, 0);
  GrElm* e = LiLineAddP(line, nullptr, {1, 2, 3});
  GeoPoint3d p;
  vLiElmGetP(line, e, &p);
  EXPECT_EQ(p.z, 3.0);
  double h = 0;
  // There is no common height until one is set, even though the vertex already has a z of its own.
  EXPECT_FALSE(boLiLineGetHeight(line, &h));
  vLiLineSetHeight(line, 12.5);
  ASSERT_TRUE(boLiLineGetHeight(line, &h));
  EXPECT_EQ(h, 12.5);
  vLiElmGetP(line, e, &p);
  // Once the common height is set, it is what the vertex reads, in place of the 3 it was created
  // with.
  EXPECT_EQ(p.z, 12.5);
  vLiLineSetAs3d(line);
  EXPECT_TRUE(boLiLineIs3d(line));
  // As a three-dimensional line it no longer has one common height, so the query fails again.
  EXPECT_FALSE(boLiLineGetHeight(line, &h));
  LiLineAddP(line, nullptr, {2, 2, -4});
  double lo, hi;
  ASSERT_TRUE(boLiLineCalcMinMaxHeight(line, &lo, &hi));
  EXPECT_EQ(lo, -4.0);
  // The first vertex keeps the 12.5 it had as part of the common height, so the range runs from -4
  // to 12.5.
  EXPECT_EQ(hi, 12.5);
  vLiLineDelete(line);
}

TEST(GraphicsLines, ExtentHoldsArcBulgesAndFollowsChanges) {
  GrLine* line = LiLineCreate(0, 0, 0);
  GeoBox2d box;
  vLiLineGetExtent(line, &box);
  // An empty line gives the empty-box marker, not a box at the origin.
  EXPECT_EQ(box.minX, kGeoBoxEmptyMin);
  GrElm* a = LiLineAddP2d(line, nullptr, {0, 0});
  LiLineAddP2d(line, nullptr, {10, 0});
  vLiLineGetExtent(line, &box);
  EXPECT_EQ(box.maxY, 0.0);
  // Half circle of radius 5 turning right from (0,0) to (10,0) bulges up to y = 5.
  ASSERT_TRUE(boLiElmSet2pArc(line, a, 5.0, 0));
  // The extent has to follow a change of curve as well as of vertices: both end points still have
  // y = 0, so only the arc can raise the box.
  vLiLineGetExtent(line, &box);
  EXPECT_NEAR(box.maxY, 5.0, 1e-9);
  EXPECT_NEAR(box.minY, 0.0, 1e-9);
  // The same arc turning left bulges down.
  ASSERT_TRUE(boLiElmSet2pArc(line, a, -5.0, 0));
  vLiLineGetExtent(line, &box);
  EXPECT_NEAR(box.minY, -5.0, 1e-9);
  // A large arc of radius 10 turning right: its centre lies above the chord, the arc runs round it.
  ASSERT_TRUE(boLiElmSet2pArc(line, a, 10.0, 1));
  vLiLineGetExtent(line, &box);
  // Half the chord is 5, so the centre lies sqrt(100 - 25) = sqrt(75), about 8.66, above it at x =
  // 5. The top is then about 18.66, and the left edge is 5 - 10 = -5, outside both vertices.
  EXPECT_NEAR(box.maxY, 10.0 + std::sqrt(75.0), 1e-9);
  EXPECT_NEAR(box.minX, 5.0 - 10.0, 1e-9);
  vLiElmSetP2d(line, a, {-20, 0});
  vLiLineCalcExtent(line, &box);
  // The chord is now 30 long, more than the diameter of 20 that a radius of 10 allows, so only the
  // moved vertex is checked: the box must reach at least to x = -20.
  EXPECT_LE(box.minX, -20.0);
  vLiLineDelete(line);
}

TEST(GraphicsLines, PolygonRingsCloseAndStartPointTurns) {
  GrPolygon* poly = YgPolygonCreate(0, 0, 0);
  GrElm* a = YgPolygonAddP2d(poly, nullptr, {0, 0});
  GrElm* b = YgPolygonAddP2d(poly, nullptr, {1, 0});
  GrElm* c = YgPolygonAddP2d(poly, nullptr, {1, 1});
  EXPECT_EQ(pLiElmGetEndP2d(poly, a)->x, 1.0);
  // In a closed ring the last vertex also has a stretch, and its end is the first vertex, a.
  const GeoPoint2d* back = pLiElmGetEndP2d(poly, c);  // closing stretch
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x, 0.0);
  vLiLineSetAsPolygon(poly, 0);
  // With the polygon flag cleared the chain is open and nothing follows c.
  EXPECT_EQ(pLiElmGetEndP2d(poly, c), nullptr);
  ASSERT_TRUE(boYgPolygonListSetStartPoint(poly, b));
  // The ring is turned, not cut: a, b, c becomes b, c, a, and the end mark moves from c to a.
  EXPECT_EQ(Xs(poly), (std::vector<double>{1, 1, 0}));
  EXPECT_EQ(Types(poly), (std::vector<int>{0, 0, 98}));
  GrLine* other = LiLineCreate(0, 0, 0);
  GrElm* foreign = LiLineAddP2d(other, nullptr, {5, 5});
  // An element of another line is refused as a start point.
  EXPECT_FALSE(boYgPolygonListSetStartPoint(poly, foreign));
  // Null moves b to the end, so b, c, a becomes c, a, b.
  vYgPolygonListMoveElm(poly, b, nullptr);
  EXPECT_EQ(Xs(poly), (std::vector<double>{1, 0, 1}));
  vLiLineDelete(other);
  vYgPolygonDelete(poly);
}

// ---------------------------------------------------------------------------------------------------
// Field lists

TEST(GraphicsFields, FixedFieldsNamesValuesAndMissingValues) {
  GrLineSet* set = LiLinesCreate(0, 0);
  GrLine* a = LiLinesCreate2dLine(set, 1, "first");
  GrLine* b = LiLinesCreate2dLine(set, 2, "");
  GrFields* f = pViLFieldsGet(set);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(iViFieldsFixedCount(f), kGrFieldsFixed);
  EXPECT_EQ(iViFieldsGetCount(f), kGrFieldsFixed);
  EXPECT_STREQ(sViFieldsGetFieldName(f, 0), "_LABEL");
  EXPECT_STREQ(sViFieldsGetField(f, a, kGrFieldLabel), "first");
  // An empty label reads as null through the fixed field, unlike an added field, where a stored
  // empty string stays distinct from no value.
  EXPECT_EQ(sViFieldsGetField(f, b, kGrFieldLabel), nullptr);

  // Set-or-add on a missing field adds it after the fixed ones.
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(f, a, "NAME", "Arm, CL"));
  // The field list belongs to the set: adding CL through a gives b the same field, without a value
  // until one is set.
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(f, a, "CL", "1"));
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(f, b, "CL", ""));
  EXPECT_EQ(iViFieldsGetCount(f), kGrFieldsFixed + 2);
  EXPECT_STREQ(sViFieldsGetFieldName(f, kGrFieldsFixed), "NAME");
  EXPECT_EQ(iViFieldsFindField(f, "CL"), kGrFieldsFixed + 1);
  // Names are matched with regard to case, and an unknown one gives -1.
  EXPECT_EQ(iViFieldsFindField(f, "cl"), -1);
  EXPECT_STREQ(sViFieldsGetField(f, a, kGrFieldsFixed), "Arm, CL");
  // No value reads as null, an empty value as "".
  EXPECT_EQ(sViFieldsGetField(f, b, kGrFieldsFixed), nullptr);
  EXPECT_STREQ(sViFieldsGetField(f, b, kGrFieldsFixed + 1), "");
  EXPECT_EQ(sViFieldsGetField(f, a, 99), nullptr);
  // A field needs a name, so an empty one is refused rather than added.
  EXPECT_FALSE(boViFieldsSetOrAddFieldByName(f, a, "", "x"));

  // The fixed fields mirror the object and stay put.
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(f, b, "_GUID", "abc"));
  // Writing the fixed field changes the line's own guid; the list holds no separate copy that
  // could differ.
  EXPECT_STREQ(sLiLineGetGuid(b), "abc");
  vViFieldsDeleteField(f, 0);
  EXPECT_EQ(sViFieldsSetFieldName(f, 1, "X"), nullptr);
  // The count cannot fall below the fixed fields: asking for 0 drops NAME and CL and leaves the
  // rest.
  EXPECT_EQ(iViFieldsSetCount(f, 0), kGrFieldsFixed + 0);
  EXPECT_EQ(iViFieldsGetCount(f), kGrFieldsFixed);
  // The old value of NAME must be out of reach now that its field is gone.
  EXPECT_EQ(sViFieldsGetField(f, a, kGrFieldsFixed), nullptr);

  // Deleting a field moves the values of the later ones down with it.
  iViFieldsSetCount(f, kGrFieldsFixed + 3);
  // The literals 2, 3 and 4 mean the three fields just added after the fixed ones, so this part
  // relies on kGrFieldsFixed being 2.
  sViFieldsSetFieldName(f, 2, "A");
  sViFieldsSetFieldName(f, 3, "B");
  sViFieldsSetFieldName(f, 4, "C");
  boViFieldsSetField(f, a, 2, "a");
  boViFieldsSetField(f, a, 4, "c");
  vViFieldsDeleteField(f, 2);
  // With A gone, B moves to 2 and C to 3. The line had no value for B, so null at 2 shows that the
  // deleted "a" was not left behind, while "c" has followed its field.
  EXPECT_STREQ(sViFieldsGetFieldName(f, 3), "C");
  EXPECT_STREQ(sViFieldsGetField(f, a, 3), "c");
  EXPECT_EQ(sViFieldsGetField(f, a, 2), nullptr);

  // An object of another set holds no values of this list.
  GrLineSet* other = LiLinesCreate(0, 0);
  GrLine* stranger = LiLinesCreate2dLine(other, 1, "");
  EXPECT_FALSE(boViFieldsSetOrAddFieldByName(f, stranger, "NAME", "x"));
  // The same line takes the value when its own set is named.
  vLiLineSetField(other, stranger, "NAME", "own");
  EXPECT_STREQ(sViFieldsGetFieldByName(pViLFieldsGet(other), stranger, "NAME"), "own");
  vLiLinesDelete(other);
  vLiLinesDelete(set);
}

TEST(GraphicsFields, EveryKindHasItsList) {
  GrPointSet* ps = PoPointsCreate(0);
  GrPoint* p = PoPointsCreatePoint(ps, 4, 1, 2, 3, "pt", "sym");
  GrFields* f = pViPFieldsGet(ps);
  EXPECT_EQ(iViFieldsGetKind(f), kGrKindPoint);
  EXPECT_STREQ(sViFieldsGetField(f, p, kGrFieldLabel), "pt");
  EXPECT_STREQ(sPoPointGetSymbol(p), "sym");
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(f, p, "CODE", "12"));
  EXPECT_STREQ(sViFieldsGetFieldByName(f, p, "CODE"), "12");
  // A copy in the set gets no field values; they are copied by name when wanted.
  GrPoint* copy = PoPointsAddPointID(ps, p, 5);
  // The field exists in the set's list, so null here means that the copy has no value, not that
  // the name is unknown.
  EXPECT_EQ(sViFieldsGetFieldByName(f, copy, "CODE"), nullptr);
  vPoPointsDelete(ps);

  GrTextSet* ts = TeTextsCreate(0);
  GrText* t = TeTextsCreateText(ts, 1, 0, 0, 0, "hello");
  EXPECT_EQ(iViFieldsGetKind(pViTFieldsGet(ts)), kGrKindText);
  EXPECT_STREQ(sViFieldsGetField(pViTFieldsGet(ts), t, 0), "hello");
  vTeTextsDelete(ts);
  // A null list is accepted and answers with kind -1 and no fields.
  EXPECT_EQ(iViFieldsGetKind(nullptr), -1);
  EXPECT_EQ(iViFieldsGetCount(nullptr), 0);
}

// ---------------------------------------------------------------------------------------------------
// Nets, clouds and layers

TEST(GraphicsNets, NeighboursFlipsAttributesAndClouds) {
  GrNet* net = TrNetCreate();
  iTrNetAddP(net, {0, 0, 0});
  iTrNetAddP(net, {1, 0, 0});
  iTrNetAddP(net, {1, 1, 0});
  iTrNetAddP(net, {0, 1, 0});
  // The two triangles split a unit square along the diagonal from vertex 0 to vertex 2, the edge
  // they share.
  iTrNetAddTriangle(net, 0, 1, 2);
  iTrNetAddTriangle(net, 0, 2, 3);
  vTrNetCalcNeighbours(net);
  int n0, n1, n2;
  ASSERT_TRUE(boTrNetGetTriangleNeighbours(net, 0, &n0, &n1, &n2));
  // Neighbour n0 lies across the edge from the first corner to the second, and n1 across the one
  // from the second to the third. Both are outer sides of the square here.
  EXPECT_EQ(n0, kGrNoNeighbour);
  EXPECT_EQ(n1, kGrNoNeighbour);
  EXPECT_EQ(n2, 1);  // across the edge from vertex 2 back to vertex 0
  ASSERT_TRUE(boTrNetSwapNeighbourTriangles(net, 0, 1));
  int a, b, c;
  ASSERT_TRUE(boTrNetGetTriangle(net, 0, &a, &b, &c));
  std::vector<int> t0{a, b, c};
  ASSERT_TRUE(boTrNetGetTriangle(net, 1, &a, &b, &c));
  std::vector<int> t1{a, b, c};
  // The diagonal 0-2 became 1-3.
  auto has = [](const std::vector<int>& t, int v) { return t[0] == v || t[1] == v || t[2] == v; };
  EXPECT_TRUE(has(t0, 1) && has(t0, 3));
  EXPECT_TRUE(has(t1, 1) && has(t1, 3));
  ASSERT_TRUE(boTrNetGetTriangleNeighbours(net, 0, &n0, &n1, &n2));
  // The flip may list the corners in a different order, so the sum is compared: one neighbour is
  // triangle 1 and the other two sides are open.
  EXPECT_EQ(n0 + n1 + n2, 1 + 2 * kGrNoNeighbour);
  // A triangle cannot be flipped with itself.
  EXPECT_FALSE(boTrNetSwapNeighbourTriangles(net, 0, 0));

  EXPECT_EQ(iTrNetGetPointAttribTypeFromName("INTENSITY"), 1);
  EXPECT_EQ(iTrNetGetPointAttribTypeFromName("nothing"), -1);
  // Values are refused until the attribute type has been switched on, as the next call does for
  // type 0.
  EXPECT_FALSE(boTrNetSetPointAttribInt(net, 0, 0, 5));  // type not in use
  vTrNetSetUsePointAttrib(net, 0, 1);
  // The arguments are point index, attribute type and value, so this stores 5 on point 2.
  EXPECT_TRUE(boTrNetSetPointAttribInt(net, 2, 0, 5));
  EXPECT_EQ(iTrNetGetPointAttribInt(net, 2, 0), 5);

  int size;
  double ox, oy;
  // No compressed size has been set on this net, so there is nothing to report.
  EXPECT_FALSE(boTrNetGetCompressedSizeAndOffset(net, &size, &ox, &oy));
  vTrNetSetP(net, 0, {123456.5, 6543210.5, 1});
  ASSERT_TRUE(boTrNetGetBestCompressedSizeOffsetByExtent(net, &size, &ox, &oy));
  // Only point 0 moved and the others stay near the origin, so the extent runs to over six million
  // in y. The expected answer is size 8 with no offset.
  EXPECT_EQ(size, 8);
  EXPECT_EQ(ox, 0.0);

  GrCloud* cloud = PtCloudCreate();
  // The points move over instead of being copied: the net ends up empty, and the cloud takes the
  // four points with their attribute values. Both objects still need their own delete.
  vTrNetConvertToPointCloud(net, cloud);
  EXPECT_EQ(iPtCloudGetPointCount(cloud), 4);
  EXPECT_EQ(iTrNetGetPointCount(net), 0);
  EXPECT_TRUE(boPtCloudGetUsePointAttrib(cloud, 0));
  EXPECT_EQ(iPtCloudGetPointAttribInt(cloud, 2, 0), 5);
  GeoBox2d box;
  vPtCloudGetExtent(cloud, &box);
  EXPECT_EQ(box.maxX, 123456.5);
  vPtCloudDelete(cloud);
  vTrNetDelete(net);
}

TEST(GraphicsLayers, CleanupFreesEverySetAndKeepsTheName) {
  // The braces clear the struct, so set pointers that are not filled in below hold no stray value
  // when the cleanup looks at them.
  GrLayer layer{};
  std::strcpy(layer.name, "road");
  layer.pLines = LiLinesCreate(0, 0);
  LiLinesCreate3dLine(layer.pLines, 1, "");
  layer.pPolygons = YgPolygonsCreate(0, 0);
  layer.pPoints = PoPointsCreate(0);
  // Label and symbol may be null.
  PoPointsCreatePoint(layer.pPoints, 1, 0, 0, 0, nullptr, nullptr);
  layer.pClouds = PtCloudsCreate();
  // The sets belong to the layer from the moment they are assigned, so they get no delete of their
  // own; the cleanup frees them and clears the pointers.
  vGrLayerCleanup(&layer);
  EXPECT_EQ(layer.pLines, nullptr);
  EXPECT_EQ(layer.pPolygons, nullptr);
  EXPECT_EQ(layer.pPoints, nullptr);
  EXPECT_STREQ(layer.name, "road");
}

TEST(GraphicsLines, PoolReusesDeletedElements) {
  GrLineSet* set = LiLinesCreate(0, 0);
  GrLine* line = LiLinesCreate2dLine(set, 1, "");
  for (int i = 0; i < 100; ++i) LiLineAddP2d(line, nullptr, {double(i), 0});
  // Plain appending leaves no unused elements in the set's pool.
  EXPECT_EQ(lLiLinesGetMemPoolGarbage(set), 0);
  for (int i = 0; i < 10; ++i) vLiLineDeleteNextElm(line, nullptr, 0);
  EXPECT_GT(lLiLinesGetMemPoolGarbage(set), 0);
  for (int i = 0; i < 10; ++i) LiLineAddP2d(line, nullptr, {double(i), 0});
  // Back at zero, so the ten new vertices used up the ten freed elements instead of fresh memory.
  EXPECT_EQ(lLiLinesGetMemPoolGarbage(set), 0);
  // 100 - 10 + 10: reusing pool memory must not change how many elements the line holds.
  EXPECT_EQ(iLiElmGetCount(line), 100);
  vLiLinesDelete(set);
}

}  // namespace
