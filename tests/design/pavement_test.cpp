/*
 * Tests the pavement table, a tree of linked lists with soil and rock sections by chainage,
 * packages by id, and surfaces, gradual layers and surface edges inside a package, plus a separate
 * list of appearings. The helpers build small tables and flatten a list into a vector, so one
 * comparison checks both content and order. Sections refer to packages by number alone, and a
 * lookup at a chainage goes from section to package. The later tests cover deep copies, copies
 * onto themselves and clearing, then the design root, where a table is changed through an edit
 * copy that is committed or discarded. Expected results often depend on the order of insertion,
 * because equal keys line up behind one another.
 */
#include "design/pavement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// What the double getters return for an index without a slot or for a null package, and what the
// minimum fill holds when it has not been set.
constexpr double kU = -99999.0;
// A thickness of this size counts as no value. The match has a tolerance: 5e-6 above it is still
// no value, while 1e-3 above it is one.
constexpr double kIn = 999999.0;

// Owns one table for the length of a test. The destructor frees it even when an ASSERT leaves the
// test early. Don't copy a Table: both copies would delete the same pointer.
struct Table {
  SfPavement* t = SfPavementCreate();
  ~Table() { vSfPavementDelete(&t); }
};

// Surface numbers in list order, not sorted here, so a comparison also proves where an insertion
// landed. An empty list gives an empty vector.
std::vector<int> Numbers(const SfPavementPackage* p) {
  std::vector<int> v;
  for (SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s))
    v.push_back(s->number);
  return v;
}

std::vector<int> Ids(const SfPavement* t) {
  std::vector<int> v;
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p)) v.push_back(p->id);
  return v;
}

std::vector<double> Froms(const SfPavement* t, int kind) {
  std::vector<double> v;
  for (SfPavementSection* s = pSfPavementFirstSection(t, kind); s; s = pSfPavementSectionNext(s))
    v.push_back(s->from);
  return v;
}

// The insertion places the section by its start, and the end stays 0.0 until the range is set. The
// range repeats the same start, so the list remains in order.
SfPavementSection* Section(SfPavement* t, int kind, double from, double to, int package) {
  SfPavementSection* s = pSfPavementInsertSection(t, from, kind);
  const double range[2] = {from, to};
  vSfPavementSectionSetRange(s, range);
  vSfPavementSectionSetPackage(s, package);
  return s;
}

// The listed thicknesses go into slots 0, 1, 2 and so on; {0.1, 0.2} sets slots 0 and 1. Slots
// beyond the list keep what a new surface holds, so {} changes none.
SfPavementSurface* Surface(SfPavementPackage* p, int number, std::initializer_list<double> slots) {
  SfPavementSurface* s = pSfPavementPackageAddSurface(p, number);
  int i = 0;
  for (double v : slots) vSfPavementSurfaceSetThickness(s, i++, v);
  return s;
}

// Raw image of a whole record, links included, so a write to any field shows up, not just to those
// with a getter. Take the snapshot after the record has been linked into its lists, because adding
// a neighbour may change its bytes.
template <class T>
std::vector<unsigned char> Bytes(const T* r) {
  std::vector<unsigned char> v(sizeof(T));
  std::memcpy(v.data(), r, sizeof(T));
  return v;
}

// ---- layer slots -----------------------------------------------------------------------------------

TEST(Pavement, LayerIndexAndCode) {
  // The position in this array is the expected index, so one loop checks both directions: 60 is
  // index 3 and index 3 is code 60.
  const int codes[] = {50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 2, 10};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(iSfPavementLayerIndex(codes[i]), i) << codes[i];
    EXPECT_EQ(iSfPavementLayerCode(i), codes[i]) << i;
  }
  for (int code : {53, 0, -50, 74, 11}) EXPECT_EQ(iSfPavementLayerIndex(code), -1) << code;
  // A bad index gives -2, whereas a bad code gives -1, so callers can't test both results against
  // the same value.
  for (int index : {12, -1, 100}) EXPECT_EQ(iSfPavementLayerCode(index), -2) << index;
}

// Codes 2 and 10 have indexes 10 and 11 and code 53 has -1, none of them a slot: reads give -99999 (0
// for flags) and writes leave every field of the record as it was.
TEST(Pavement, LayerCodesWithoutSlotStayInsideTheArrays) {
  Table tb;
  SfPavementPackage* p = pSfPavementAddPackage(tb.t, 1);
  SfPavementSurface* s = Surface(p, 100, {});
  SfPavementSurfEdge* e = pSfPavementPackageAddSurfEdge(p, 100);
  // The four arrays get different values, none equal to the 9 written later, so a stray write
  // changes the bytes wherever it lands.
  for (int i = 0; i < kSfPavementSlots; ++i) {
    vSfPavementSurfaceSetThickness(s, i, 1.0);
    vSfPavementSurfaceSetMaxThick(s, i, 2.0);
    vSfPavementSurfEdgeSetWidth(e, i, 3.0);
    vSfPavementSurfEdgeSetSlope(e, i, 4.0);
  }
  // Fields outside the slot arrays get values too, since an index past an array's end would reach
  // whatever lies next to it.
  vSfPavementSurfaceSetSource(s, 7);
  vSfPavementSurfEdgeSetCode(e, 2);
  vSfPavementPackageUnderMedianOn(p);
  vSfPavementPackageSetEdgeToTerrain(p, 1, 5);
  const std::vector<unsigned char> surfaceBefore = Bytes(s), edgeBefore = Bytes(e), packageBefore = Bytes(p);

  // The indexes 10, 11 and -1 try both ends of the arrays: two past the last slot and one before
  // the first.
  for (int code : {2, 10, 53}) {
    const int index = iSfPavementLayerIndex(code);
    EXPECT_EQ(dSfPavementSurfaceGetThickness(s, index), kU) << code;
    EXPECT_EQ(dSfPavementSurfaceGetMaxThick(s, index), kU) << code;
    EXPECT_EQ(dSfPavementSurfEdgeGetWidth(e, index), kU) << code;
    EXPECT_EQ(dSfPavementSurfEdgeGetSlope(e, index), kU) << code;
    EXPECT_EQ(iSfPavementPackageGetUnderMedian(p, index), 0) << code;
    // This call takes the layer code itself and the one above takes the index; both must treat a
    // code without a slot as off.
    EXPECT_EQ(iSfPavementPackageUnderMedianOf(p, code), 0) << code;
    vSfPavementSurfaceSetThickness(s, index, 9.0);
    vSfPavementSurfaceSetMaxThick(s, index, 9.0);
    vSfPavementSurfEdgeSetWidth(e, index, 9.0);
    vSfPavementSurfEdgeSetSlope(e, index, 9.0);
    vSfPavementPackageSetUnderMedian(p, index, 9);
  }
  EXPECT_EQ(Bytes(s), surfaceBefore);
  EXPECT_EQ(Bytes(e), edgeBefore);
  EXPECT_EQ(Bytes(p), packageBefore);
  // Code 73 is index 9, the last slot. It still reads 1, so the writes of 9 did not spill into it.
  EXPECT_EQ(iSfPavementPackageUnderMedianOf(p, 73), 1);
}

TEST(Pavement, ValueTests) {
  struct Case {
    double t;
    int want;
  };
  // The limits are not plain equality with the two marker values. -0.5 is a thickness but -99998.5
  // is not, and large magnitudes such as -999999 and 1000001 are refused as well, while 999999.001
  // passes.
  for (Case c : {Case{0.0, 1}, Case{0.35, 1}, Case{-0.5, 1}, Case{kU, 0}, Case{-99998.5, 0}, Case{kIn, 0},
                 Case{kIn + 5e-6, 0}, Case{kIn + 1e-3, 1}, Case{-999999.0, 0}, Case{1000001.0, 0}})
    EXPECT_EQ(boSfPavementThicknessIsValue(c.t), c.want) << c.t;
  // The codes 1 to 7 map one to one onto 0 to 6, and anything else gives -1. Since 0 is a real
  // result (for 5), test for a negative value, not for zero.
  const int remap[][2] = {{1, 2}, {2, 6}, {3, 1}, {4, 4}, {5, 0}, {6, 3}, {7, 5}, {0, -1}, {8, -1}, {-1, -1}};
  for (auto [n, want] : remap) EXPECT_EQ(iSfPavementRemapCode(n), want) << n;
  // Odd codes 1 and 3 belong to side 1, even codes 2 and 4 to side 2. Codes outside 1 to 4 have no
  // side.
  const int sides[][2] = {{1, 1}, {3, 1}, {2, 2}, {4, 2}, {0, -1}, {5, -1}};
  for (auto [code, want] : sides) EXPECT_EQ(iSfPavementSurfEdgeCodeSide(code), want) << code;
}

// ---- sections ---------------------------------------------------------------------------------------

TEST(Pavement, SectionsByKindAndChainage) {
  Table tb;
  // Inserted out of order on purpose: the list must come out by start, whatever the order of the
  // calls.
  Section(tb.t, 0, 100, 200, 2);
  Section(tb.t, 0, 0, 100, 1);
  SfPavementSection* late = Section(tb.t, 0, 300, 400, 3);
  Section(tb.t, 5, 50, 60, 9);  // any non-zero kind is rock
  pSfPavementInsertSection(tb.t, 100, 0);  // behind the section already at 100
  EXPECT_EQ(Froms(tb.t, 0), (std::vector<double>{0, 100, 100, 300}));
  EXPECT_EQ(Froms(tb.t, 1), (std::vector<double>{50}));

  // Both ends of a section are inclusive, so 100 lies in 0-100 and in 100-200. The earlier one in
  // the list decides, which gives package 1.
  EXPECT_EQ(pSfPavementFindSection(tb.t, 100, 0)->package, 1);  // the first containing x wins
  EXPECT_EQ(pSfPavementFindSection(tb.t, 250, 0), nullptr);  // the section inserted at 100 ends at 0.0
  // Walking back from the last section: the one inserted at 100 (to still 0.0) is met first.
  SfPavementSection* unfinished = pSfPavementSectionNext(pSfPavementSectionNext(pSfPavementFirstSection(tb.t, 0)));
  EXPECT_EQ(pSfPavementSectionEndingBefore(tb.t, 250, 0), unfinished);
  // With its end at 260 this section no longer ends before 250, so the walk goes on to 100-200,
  // which names package 2. The end is put back to 0.0 afterwards for the checks that follow.
  unfinished->to = 260;
  EXPECT_EQ(pSfPavementSectionEndingBefore(tb.t, 250, 0)->package, 2);
  unfinished->to = 0.0;
  EXPECT_EQ(pSfPavementSectionEndingBefore(tb.t, -1, 0), nullptr);
  EXPECT_EQ(pSfPavementSectionStartingAfter(tb.t, 250, 0), late);
  // A section that starts exactly at x counts as starting after it; at 301 none is left.
  EXPECT_EQ(pSfPavementSectionStartingAfter(tb.t, 300, 0), late);
  EXPECT_EQ(pSfPavementSectionStartingAfter(tb.t, 301, 0), nullptr);
  EXPECT_EQ(pSfPavementSectionPrev(tb.t, 0, late)->from, 100);
  EXPECT_EQ(pSfPavementSectionPrev(tb.t, 0, pSfPavementFirstSection(tb.t, 0)), nullptr);
  // The previous section is found by searching the list of the given kind, so the kind must match
  // the section. The wrong kind gives null, not a neighbour from the other list.
  EXPECT_EQ(pSfPavementSectionPrev(tb.t, 1, late), nullptr);  // not in that list
  EXPECT_EQ(pSfPavementLastSection(tb.t, 0), late);
  EXPECT_EQ(iSfPavementSectionIndexOf(tb.t, late, 0), 3);
  EXPECT_EQ(iSfPavementSectionIndexOf(tb.t, late, 1), -1);

  // The package named by the section containing x.
  pSfPavementAddPackage(tb.t, 3);
  EXPECT_EQ(pSfPavementPackageAt(tb.t, 350, 0), pSfPavementFindPackage(tb.t, 3));
  EXPECT_EQ(pSfPavementPackageAt(tb.t, 50, 0), nullptr);   // no package 1
  EXPECT_EQ(pSfPavementPackageAt(tb.t, 250, 0), nullptr);  // no section

  // Removal looks for the section in the list of the given kind and does nothing when it isn't
  // there, so a wrong kind leaves both lists whole.
  vSfPavementRemoveSection(tb.t, late, 1);  // not a rock section: stays
  EXPECT_EQ(Froms(tb.t, 0).size(), 4u);
  vSfPavementRemoveSection(tb.t, late, 0);
  EXPECT_EQ(Froms(tb.t, 0), (std::vector<double>{0, 100, 100}));
}

TEST(Pavement, SortOrdersSectionsAndPackageContents) {
  Table tb;
  // These calls take no key, so the records are linked first and get their start or number
  // afterwards. The lists are out of order until the sort runs.
  for (double from : {300.0, 0.0, 100.0}) pSfPavementNewSection(tb.t, nullptr, 1)->from = from;
  SfPavementPackage* p = pSfPavementAddPackage(tb.t, 1);
  for (int n : {200, -100, 100}) pSfPavementPackageNewSurface(p, nullptr)->number = n;
  for (int n : {3, 1, 2}) pSfPavementPackageNewGradLayer(p, nullptr)->layer = n;
  for (int n : {20, 10}) pSfPavementPackageNewSurfEdge(p, nullptr)->surface = n;
  // One call orders the sections and also the three lists inside the package. Surfaces sort by
  // signed number, so -100 comes before 100.
  vSfPavementSort(tb.t);
  EXPECT_EQ(Froms(tb.t, 1), (std::vector<double>{0, 100, 300}));
  EXPECT_EQ(Numbers(p), (std::vector<int>{-100, 100, 200}));
  // Walking back from the last surface checks that the sort also left the backward links right,
  // which the forward walk above can't show.
  EXPECT_EQ(pSfPavementSurfacePrev(pSfPavementPackageLastSurface(p))->number, 100);
  std::vector<int> layers, edges;
  for (auto* g = pSfPavementPackageFirstGradLayer(p); g; g = pSfPavementGradLayerNext(g)) layers.push_back(g->layer);
  for (auto* e = pSfPavementPackageFirstSurfEdge(p); e; e = pSfPavementSurfEdgeNext(e)) edges.push_back(e->surface);
  EXPECT_EQ(layers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(edges, (std::vector<int>{10, 20}));
  EXPECT_EQ(pSfPavementPackageLastSurfEdge(p)->surface, 20);
}

// ---- packages ---------------------------------------------------------------------------------------

TEST(Pavement, PackagesByIdAndName) {
  Table tb;
  EXPECT_EQ(iSfPavementNextPackageId(tb.t), 1);
  EXPECT_EQ(iSfPavementNextPackageId(nullptr), 1);
  SfPavementPackage* seven = pSfPavementAddPackage(tb.t, 7);
  SfPavementPackage* three = pSfPavementAddPackage(tb.t, 3);
  // The next id is the highest one plus 1, here 7 + 1 = 8; the gaps below 7 are not filled.
  EXPECT_EQ(iSfPavementNextPackageId(tb.t), 8);
  // A second package with the same id is accepted and placed behind the first. Lookup by id keeps
  // finding the first, so the duplicate is reached by pointer or position.
  SfPavementPackage* three2 = pSfPavementAddPackage(tb.t, 3);
  EXPECT_EQ(Ids(tb.t), (std::vector<int>{3, 3, 7}));
  EXPECT_EQ(iSfPavementPackageIndexOf(tb.t, three2), 1);
  EXPECT_EQ(pSfPavementFindPackage(tb.t, 3), three);

  vSfPavementPackageSetName(seven, "Standard");
  EXPECT_STREQ(sSfPavementPackageGetName(seven), "Standard");
  EXPECT_EQ(pSfPavementFindPackageByName(tb.t, "Standard"), seven);
  EXPECT_EQ(pSfPavementFindPackageByName(tb.t, "standard"), nullptr);  // exact match only
  // An empty name is stored as no name at all. Searching for "" or null must then find nothing,
  // even though unnamed packages are in the table.
  vSfPavementPackageSetName(three, "");
  EXPECT_EQ(sSfPavementPackageGetName(three), nullptr);
  EXPECT_EQ(pSfPavementFindPackageByName(tb.t, ""), nullptr);
  EXPECT_EQ(pSfPavementFindPackageByName(tb.t, nullptr), nullptr);
  // The text passed in may be the very string being replaced, so the setter must not give up the
  // old name before it has taken the new one.
  vSfPavementPackageSetName(seven, sSfPavementPackageGetName(seven));  // its own name
  EXPECT_STREQ(sSfPavementPackageGetName(seven), "Standard");
  vSfPavementPackageSetName(seven, nullptr);
  EXPECT_EQ(sSfPavementPackageGetName(seven), nullptr);

  // Removing a package that the table doesn't hold must not free it: this test still owns it and
  // deletes it on the next line.
  SfPavementPackage* loose = SfPavementPackageCreate();
  vSfPavementRemovePackage(tb.t, loose);  // not in the table: untouched
  vSfPavementPackageDelete(loose);
  // Removal goes by pointer, not by id, so the first package 3 stays.
  vSfPavementRemovePackage(tb.t, three2);
  EXPECT_EQ(Ids(tb.t), (std::vector<int>{3, 7}));
}

TEST(Pavement, PackageSettingsPerSideAndUnderMedian) {
  SfPavementPackage* p = SfPavementPackageCreate();
  vSfPavementPackageSetExcavSlope(p, 1, 0.5);
  vSfPavementPackageSetExcavSlope(p, 2, 0.25);
  // This overwrites the 0.25 just set for side 2, which is why side 2 reads 0.75 below and side 1
  // keeps 0.5.
  vSfPavementPackageSetExcavSlope(p, 0, 0.75);  // any side other than 1 is the right
  EXPECT_EQ(dSfPavementPackageGetExcavSlope(p, 1), 0.5);
  EXPECT_EQ(dSfPavementPackageGetExcavSlope(p, 2), 0.75);
  vSfPavementPackageSetUseSurfEdge(p, 2, 1);
  EXPECT_EQ(iSfPavementPackageGetUseSurfEdge(p, 1), 0);
  EXPECT_EQ(iSfPavementPackageGetUseSurfEdge(p, 2), 1);
  EXPECT_EQ(dSfPavementPackageGetEdgeTerrSlope(nullptr, 1), kU);

  // Uniform means that all slots agree, whether on or off. A new package is uniform, slot 9 alone
  // set to 1 breaks that, and switching all on restores it.
  EXPECT_EQ(boSfPavementPackageUnderMedianUniform(p), 1);
  vSfPavementPackageSetUnderMedian(p, 9, 1);
  EXPECT_EQ(boSfPavementPackageUnderMedianUniform(p), 0);
  EXPECT_EQ(iSfPavementPackageUnderMedianOf(p, 73), 1);
  vSfPavementPackageUnderMedianOn(p);
  EXPECT_EQ(boSfPavementPackageUnderMedianUniform(p), 1);
  EXPECT_EQ(iSfPavementPackageGetUnderMedian(p, 0), 1);
  vSfPavementPackageDelete(p);
  vSfPavementPackageDelete(nullptr);
}

TEST(Pavement, SurfacesOfAPackage) {
  SfPavementPackage* p = SfPavementPackageCreate();
  SfPavementSurface* first100 = Surface(p, 100, {0.1});
  Surface(p, -200, {});
  SfPavementSurface* second100 = Surface(p, 100, {0.2});  // behind the equal number
  Surface(p, 300, {});
  EXPECT_EQ(Numbers(p), (std::vector<int>{-200, 100, 100, 300}));
  EXPECT_EQ(iSfPavementSurfaceIndexOf(p, second100), 2);
  EXPECT_EQ(pSfPavementPackageNthSurface(p, 1), first100);
  EXPECT_EQ(pSfPavementPackageNthSurface(p, 4), nullptr);
  EXPECT_EQ(pSfPavementPackageNthSurface(p, -1), nullptr);
  EXPECT_EQ(iSfPavementPackageSurfaceCount(p), 4);
  EXPECT_EQ(pSfPavementPackageFindSurface(p, 100), first100);
  EXPECT_EQ(boSfPavementSurfaceSameNumber(first100, second100), 1);
  EXPECT_EQ(boSfPavementSurfaceSameThickness(first100, second100), 0);
  // Thicknesses are compared with a tolerance: 0.1 against 0.2 differs, but a difference of 5e-6
  // counts as the same.
  vSfPavementSurfaceSetThickness(second100, 0, 0.1 + 5e-6);
  EXPECT_EQ(boSfPavementSurfaceSameThickness(first100, second100), 1);

  // Three kinds of nothing: zero, unset, and an amount below the tolerance. A surface is empty
  // when no slot holds more than that; 0.01 in slot 9 is enough to end it.
  SfPavementSurface* empty = Surface(p, 400, {0, kU, 5e-6});
  EXPECT_EQ(boSfPavementSurfaceIsEmpty(empty), 1);
  vSfPavementSurfaceSetThickness(empty, 9, 0.01);
  EXPECT_EQ(boSfPavementSurfaceIsEmpty(empty), 0);

  // A record copy takes every field but the links.
  vSfPavementSurfaceSetMaxThick(first100, 3, 1.5);
  vSfPavementSurfaceSetSource(first100, 1);
  vSfPavementSurfaceSetMinThick(first100, 0.4);
  // The copy also takes the number, but the record stays where it is linked. The last surface now
  // carries 100 behind 300, so the list is out of order until it is sorted.
  vSfPavementSurfaceCopy(empty, first100);
  EXPECT_EQ(empty->number, 100);
  EXPECT_EQ(dSfPavementSurfaceGetMaxThick(empty, 3), 1.5);
  EXPECT_EQ(iSfPavementSurfaceGetSource(empty), 1);
  EXPECT_EQ(dSfPavementSurfaceGetMinThick(empty), 0.4);
  EXPECT_EQ(pSfPavementPackageLastSurface(p), empty);

  vSfPavementPackageRemoveSurface(p, first100);
  // The remaining 100s are second100, in its old place, and the overwritten record at the end.
  EXPECT_EQ(Numbers(p), (std::vector<int>{-200, 100, 300, 100}));
  vSfPavementPackageDelete(p);
}

TEST(Pavement, GradualLayersAndSurfaceEdges) {
  SfPavementPackage* p = SfPavementPackageCreate();
  SfPavementGradLayer* g5 = pSfPavementPackageAddGradLayer(p, 5);
  SfPavementGradLayer* g2 = pSfPavementPackageAddGradLayer(p, 2);
  EXPECT_EQ(pSfPavementPackageFirstGradLayer(p), g2);
  EXPECT_EQ(pSfPavementPackageFindGradLayer(p, 5), g5);
  EXPECT_EQ(iSfPavementGradLayerIndexOf(p, g5), 1);
  vSfPavementGradLayerSetGradient(g5, 0.02);
  // Any non-zero flag is stored or read back as 1, so 4 comes out as 1.
  vSfPavementGradLayerSetThinnerExt(g5, 4);
  EXPECT_EQ(boSfPavementGradLayerGetThinnerExt(g5), 1);
  vSfPavementGradLayerCopy(g2, g5);
  EXPECT_EQ(g2->layer, 5);
  EXPECT_EQ(dSfPavementGradLayerGetGradient(g2), 0.02);
  EXPECT_EQ(pSfPavementGradLayerNext(g2), g5);  // the link stays
  // Both layers now have number 5, so this shows that removal follows the pointer and not the
  // number.
  vSfPavementPackageRemoveGradLayer(p, g2);
  EXPECT_EQ(pSfPavementPackageFirstGradLayer(p), g5);

  SfPavementSurfEdge* e3 = pSfPavementPackageAddSurfEdge(p, 30000);
  // Edges are ordered by signed surface number, so this one goes in front although it was added
  // later.
  SfPavementSurfEdge* e1 = pSfPavementPackageAddSurfEdge(p, -30000);
  EXPECT_EQ(pSfPavementPackagePrevSurfEdge(p, e3), e1);
  EXPECT_EQ(pSfPavementPackagePrevSurfEdge(p, e1), nullptr);
  EXPECT_EQ(pSfPavementPackageFindSurfEdge(p, 30000), e3);
  EXPECT_EQ(pSfPavementPackageFindSurfEdge(nullptr, 30000), nullptr);
  vSfPavementSurfEdgeSetWidth(e3, 4, 0.5);
  vSfPavementSurfEdgeSetSlope(e3, 4, -0.25);
  EXPECT_EQ(dSfPavementSurfEdgeGetWidth(e3, 4), 0.5);
  EXPECT_EQ(dSfPavementSurfEdgeGetSlope(e3, 4), -0.25);
  EXPECT_EQ(iSfPavementSurfEdgeIndexOf(p, e3), 1);
  vSfPavementPackageRemoveSurfEdge(p, e1);
  EXPECT_EQ(pSfPavementPackageFirstSurfEdge(p), e3);
  vSfPavementPackageDelete(p);
}

// ---- appearings -------------------------------------------------------------------------------------

TEST(Pavement, Appearings) {
  SfPavementAppearings* list = SfPavementAppearingsCreate();
  // The two appearings at 200 have the same range and flag. The later one goes behind, so the list
  // reads 0, 200, 200.
  for (double from : {200.0, 0.0, 200.0}) {
    SfPavementAppearing* e = pSfPavementAppearingInsert(list, from);
    const double range[2] = {from, from + 100};
    vSfPavementAppearingSetRange(e, range);
    vSfPavementAppearingSetFlag(e, from > 0 ? 1 : 0);
  }
  SfPavementAppearing* last = pSfPavementAppearingsLast(list);
  EXPECT_EQ(iSfPavementAppearingsIndexOf(list, last), 2);
  EXPECT_EQ(pSfPavementAppearingPrev(last)->from, 200);
  EXPECT_EQ(iSfPavementAppearingFlagAt(list, 50), 0);
  // The end of the range is inclusive, so 300 still belongs to 200-300.
  EXPECT_EQ(iSfPavementAppearingFlagAt(list, 300), 1);
  // The gap between 100 and 200 gives -1, which differs from a flag of 0 found at 50. Callers must
  // not treat the result as a plain truth value.
  EXPECT_EQ(iSfPavementAppearingFlagAt(list, 150), -1);  // outside every appearing
  EXPECT_EQ(iSfPavementAppearingFlagAt(nullptr, 50), -1);
  EXPECT_EQ(pSfPavementAppearingFindAt(list, 200), pSfPavementAppearingNext(pSfPavementAppearingFirst(list)));
  double range[2];
  // The getter fills the caller's array and returns it, so the result can be indexed directly.
  EXPECT_EQ(pSfPavementAppearingGetRange(range, last)[1], 300);
  SfPavementAppearing* a = pSfPavementAppearingFirst(list);
  SfPavementAppearing* b = pSfPavementAppearingNext(a);
  // The comparison takes pointers to the list pointers, as qsort passes them for an array of
  // pointers. It looks at the start alone, so the two appearings at 200 compare equal.
  EXPECT_EQ(iSfPavementAppearingCompare(&b, &a), 1);
  EXPECT_EQ(iSfPavementAppearingCompare(&b, &last), 0);
  EXPECT_EQ(iSfPavementAppearingCompare(&a, &b), -1);

  // A copy that emptied its target first would lose the source here. The old pointer must still be
  // found at index 2 afterwards.
  vSfPavementAppearingsCopy(list, list);  // onto itself: kept
  EXPECT_EQ(iSfPavementAppearingsIndexOf(list, last), 2);
  vSfPavementAppearingsRemove(list, last);
  EXPECT_EQ(iSfPavementAppearingsIndexOf(list, last), -1);
  vSfPavementAppearingsDelete(&list);
  EXPECT_EQ(list, nullptr);
}

// ---- copy and clear ---------------------------------------------------------------------------------

// A table with settings, sections of both kinds, a package with contents and appearings.
void Fill(SfPavement* t) {
  vSfPavementSetCutAfFilling(t, 1);
  vSfPavementSetCutAfMinFill(t, 0.6);
  vSfPavementSetCutAfRockBlast(t, 1);
  Section(t, 0, 0, 100, 4);
  Section(t, 1, 100, 200, 4);
  SfPavementPackage* p = pSfPavementAddPackage(t, 4);
  vSfPavementPackageSetName(p, "A");
  Surface(p, 100, {0.1, 0.2});
  pSfPavementPackageAddGradLayer(p, 1);
  pSfPavementPackageAddSurfEdge(p, 100);
  vSfPavementPackageSetUnderMedian(p, 2, 1);
  vSfPavementPackageSetEdgeToBlast(p, 1, 1);
  vSfPavementPackageSetEdgeTerrSlope(p, 2, 0.3);
  // The table holds the list from here on: the tests reach it through the getter and don't delete
  // it themselves.
  vSfPavementSetAppearings(t, SfPavementAppearingsCreate());
  vSfPavementAppearingSetFlag(pSfPavementAppearingInsert(pSfPavementGetAppearings(t), 0), 1);
}

TEST(Pavement, DeepCopyOwnsEverything) {
  Table src, dst;
  Fill(src.t);
  Section(dst.t, 0, 500, 600, 1);  // replaced by the copy
  vSfPavementCopy(dst.t, src.t);
  EXPECT_EQ(boSfPavementGetCutAfFilling(dst.t), 1);
  EXPECT_EQ(dSfPavementGetCutAfMinFill(dst.t), 0.6);
  EXPECT_EQ(boSfPavementGetCutAfRockBlast(dst.t), 1);
  EXPECT_EQ(Froms(dst.t, 0), (std::vector<double>{0}));
  EXPECT_EQ(Froms(dst.t, 1), (std::vector<double>{100}));
  EXPECT_EQ(pSfPavementFirstSection(dst.t, 1)->package, 4);
  SfPavementPackage* p = pSfPavementFirstPackage(dst.t);
  SfPavementPackage* q = pSfPavementFirstPackage(src.t);
  // Stops the test here, since the checks below dereference the package.
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, q);
  // Compares the addresses, not the text: the copy needs its own string, or freeing one table
  // would leave the other with a dangling name.
  EXPECT_NE(p->name, q->name);
  EXPECT_STREQ(p->name, "A");
  EXPECT_EQ(Numbers(p), (std::vector<int>{100}));
  EXPECT_NE(pSfPavementPackageFirstSurface(p), pSfPavementPackageFirstSurface(q));
  EXPECT_EQ(dSfPavementSurfaceGetThickness(pSfPavementPackageFirstSurface(p), 1), 0.2);
  EXPECT_EQ(pSfPavementPackageFindGradLayer(p, 1) != nullptr, true);
  EXPECT_EQ(pSfPavementPackageFindSurfEdge(p, 100) != nullptr, true);
  EXPECT_EQ(iSfPavementPackageGetUnderMedian(p, 2), 1);
  EXPECT_EQ(iSfPavementPackageGetEdgeToBlast(p, 1), 1);
  EXPECT_EQ(dSfPavementPackageGetEdgeTerrSlope(p, 2), 0.3);
  // The copy holds its own appearings.
  ASSERT_NE(pSfPavementGetAppearings(dst.t), nullptr);
  EXPECT_NE(pSfPavementGetAppearings(dst.t), pSfPavementGetAppearings(src.t));
  EXPECT_EQ(iSfPavementAppearingFlagAt(pSfPavementGetAppearings(dst.t), 0), 1);
  // Emptying the source's list must not show in the copy, which proves that the entries were
  // duplicated and not just the list head.
  vSfPavementAppearingsClear(pSfPavementGetAppearings(src.t));
  EXPECT_EQ(iSfPavementAppearingFlagAt(pSfPavementGetAppearings(dst.t), 0), 1);
  // A source without appearings leaves none.
  Table plain;
  // Copying a bare table replaces everything, so settings fall back to unset and the old
  // appearings go away instead of lingering.
  vSfPavementCopy(dst.t, plain.t);
  EXPECT_EQ(pSfPavementGetAppearings(dst.t), nullptr);
  EXPECT_EQ(dSfPavementGetCutAfMinFill(dst.t), kU);
}

// Copies onto themselves keep what they hold.
TEST(Pavement, SelfCopiesKeepTheirTarget) {
  Table tb;
  Fill(tb.t);
  vSfPavementCopy(tb.t, tb.t);
  EXPECT_EQ(boSfPavementHasData(tb.t), 1);
  EXPECT_EQ(Froms(tb.t, 0), (std::vector<double>{0}));
  SfPavementPackage* p = pSfPavementFirstPackage(tb.t);
  // The package copy and its three list copies can each be called alone, so each must cope with
  // source and target being the same.
  vSfPavementPackageCopy(p, p);
  vSfPavementPackageCopySurfaces(p, p);
  vSfPavementPackageCopyGradLayers(p, p);
  vSfPavementPackageCopySurfEdges(p, p);
  EXPECT_STREQ(sSfPavementPackageGetName(p), "A");
  EXPECT_EQ(Numbers(p), (std::vector<int>{100}));
  EXPECT_NE(pSfPavementPackageFirstGradLayer(p), nullptr);
  EXPECT_NE(pSfPavementPackageFirstSurfEdge(p), nullptr);
  EXPECT_EQ(iSfPavementAppearingFlagAt(pSfPavementGetAppearings(tb.t), 0), 1);
}

TEST(Pavement, ClearAndReset) {
  Table tb;
  Fill(tb.t);
  // Reset touches the settings alone: sections and packages survive, so the table still has data.
  // Clear below removes the contents and the appearings too.
  vSfPavementReset(tb.t);
  EXPECT_EQ(boSfPavementGetCutAfFilling(tb.t), 0);
  EXPECT_EQ(dSfPavementGetCutAfMinFill(tb.t), kU);
  EXPECT_EQ(boSfPavementHasData(tb.t), 1);
  vSfPavementClear(tb.t);
  EXPECT_EQ(boSfPavementHasData(tb.t), 0);
  EXPECT_EQ(pSfPavementGetAppearings(tb.t), nullptr);
  vSfPavementClear(nullptr);
  // Delete takes the address of the pointer and must accept one that is already null.
  SfPavement* none = nullptr;
  vSfPavementDelete(&none);
}

// ---- other operations -------------------------------------------------------------------------------

TEST(Pavement, DropEmptyInnerSurfaces) {
  const double all[10] = {kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn};
  // Sets all ten slots to "no value" and then applies the given pairs of slot and thickness. It
  // writes the array directly, so a surface holds exactly these values whatever a new one starts
  // with.
  auto surface = [&](SfPavementPackage* p, int number, std::initializer_list<std::pair<int, double>> set) {
    SfPavementSurface* s = pSfPavementPackageAddSurface(p, number);
    for (int i = 0; i < 10; ++i) s->thickness[i] = all[i];
    for (auto [i, v] : set) s->thickness[i] = v;
  };
  Table tb;
  SfPavementPackage* p = pSfPavementAddPackage(tb.t, 1);
  surface(p, -300, {{0, 0.1}});
  surface(p, -200, {});
  surface(p, -100, {{5, 0.0}});
  surface(p, -10100, {});  // major code 1: never looked at
  surface(p, 100, {{8, 0.0}, {5, 0.0}});
  surface(p, 200, {{3, kIn + 1e-3}});  // slightly above: stays, and shields 300
  surface(p, 300, {});
  SfPavementPackage* q = pSfPavementAddPackage(tb.t, 2);
  surface(q, 100, {{2, 0.0}});  // 0 only counts in slots 5 and 8
  // On each side of zero, surfaces are dropped from the innermost outwards until one has a
  // thickness. Here -100 and -200 go and -300 stays; 100 goes, 200 stays, and 300 is kept behind
  // it although it is empty.
  vSfPavementDropEmptyInnerSurfaces(tb.t);
  EXPECT_EQ(Numbers(p), (std::vector<int>{-10100, -300, 200, 300}));
  EXPECT_EQ(Numbers(q), (std::vector<int>{100}));
  vSfPavementDropEmptyInnerSurfaces(nullptr);
}

TEST(Pavement, RemoveSurfaceNumber) {
  Table tb;
  SfPavementPackage* p = pSfPavementAddPackage(tb.t, 1);
  SfPavementPackage* q = pSfPavementAddPackage(tb.t, 2);
  Surface(p, 100, {});
  Surface(p, 200, {});
  pSfPavementPackageAddSurfEdge(p, 100);
  pSfPavementPackageAddSurfEdge(q, 100);  // q has no surface 100: its edge stays
  // The edge goes together with its surface, package by package. A package without that surface is
  // left as it is, even if it has an edge of the same number.
  vSfPavementRemoveSurfaceNumber(tb.t, 100);
  EXPECT_EQ(Numbers(p), (std::vector<int>{200}));
  EXPECT_EQ(pSfPavementPackageFindSurfEdge(p, 100), nullptr);
  EXPECT_NE(pSfPavementPackageFindSurfEdge(q, 100), nullptr);
}

// ---- the family on the design-data root -------------------------------------------------------------

struct Root {
  SfDesign* d = SfDesignCreate();
  ~Root() { vSfDesignDelete(&d); }
};

TEST(PavementFamily, EditCommitDiscard) {
  Root r;
  SfPavement* edit = pSfDesignEditPavement(r.d);  // nothing committed: an empty copy
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(pSfDesignGetPavementEdit(r.d), edit);
  // Asking again while an edit is open returns the same copy, so changes already made in it are
  // not lost.
  EXPECT_EQ(pSfDesignEditPavement(r.d), edit);
  pSfPavementAddPackage(edit, 1);
  EXPECT_EQ(boSfDesignHasPavement(r.d), 0);  // edit copies do not count
  vSfDesignCommitPavement(r.d);
  // Commit hands over the edit object itself instead of copying it, so a pointer to the edit stays
  // valid and now refers to the committed table.
  EXPECT_EQ(pSfDesignGetPavement(r.d), edit);
  EXPECT_EQ(pSfDesignGetPavementEdit(r.d), nullptr);
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  EXPECT_EQ(boSfDesignHasPavement(r.d), 1);
  EXPECT_EQ(boSfDesignHasData(r.d), 1);

  // A new edit copy starts as a deep copy; discarding it leaves the committed table alone.
  SfPavement* second = pSfDesignEditPavement(r.d);
  EXPECT_NE(second, edit);
  EXPECT_EQ(Ids(second), (std::vector<int>{1}));
  pSfPavementAddPackage(second, 2);
  vSfDesignDiscardPavement(r.d);
  EXPECT_EQ(pSfDesignGetPavementEdit(r.d), nullptr);
  EXPECT_EQ(Ids(pSfDesignGetPavement(r.d)), (std::vector<int>{1}));

  // Commit-all and discard-all take the family along.
  pSfPavementAddPackage(pSfDesignEditPavement(r.d), 3);
  // The earlier commit had already set this flag. Clearing it first shows that commit-all sets it
  // by itself.
  vSfDesignSetModified(r.d, 0);
  vSfDesignCommitEdits(r.d);
  EXPECT_EQ(Ids(pSfDesignGetPavement(r.d)), (std::vector<int>{1, 3}));
  EXPECT_EQ(boSfDesignIsModified(r.d), 1);
  pSfDesignEditPavement(r.d);
  vSfDesignDiscardEdits(r.d);
  EXPECT_EQ(pSfDesignGetPavementEdit(r.d), nullptr);
}

TEST(PavementFamily, CopyClearAndHasData) {
  // One way of filling a table and whether it should count as data. The lambdas capture nothing,
  // so they convert to the plain function pointer.
  struct Case {
    const char* what;
    void (*fill)(SfPavement*);
    int want;
  };
  const Case cases[] = {
      {"soil section", [](SfPavement* t) { pSfPavementInsertSection(t, 0, 0); }, 1},
      {"rock section", [](SfPavement* t) { pSfPavementInsertSection(t, 0, 1); }, 1},
      {"package", [](SfPavement* t) { pSfPavementAddPackage(t, 1); }, 1},
      {"appearings only",
       [](SfPavement* t) {
         vSfPavementSetAppearings(t, SfPavementAppearingsCreate());
         pSfPavementAppearingInsert(pSfPavementGetAppearings(t), 0);
       },
       0},
      {"settings only", [](SfPavement* t) { vSfPavementSetCutAfFilling(t, 1); }, 0},
  };
  for (const Case& c : cases) {
    Root r;
    // A fresh root per case, with nothing else in it, so the root's overall answer depends on the
    // pavement table alone. Sections and packages count as data; appearings and settings on their
    // own do not.
    vSfDesignSetPavement(r.d, SfPavementCreate());
    c.fill(pSfDesignGetPavement(r.d));
    EXPECT_EQ(boSfDesignHasPavement(r.d), c.want) << c.what;
    EXPECT_EQ(boSfDesignHasData(r.d), c.want) << c.what;
  }
  EXPECT_EQ(boSfDesignHasPavement(nullptr), 0);

  Root src, dst;
  vSfDesignSetPavement(src.d, SfPavementCreate());
  Fill(pSfDesignGetPavement(src.d));
  // The edit starts as a copy of the committed table, so it holds 4 and then 9, while the
  // committed one keeps 4 alone. The copied root must show the same difference.
  pSfPavementAddPackage(pSfDesignEditPavement(src.d), 9);
  vSfDesignCopy(dst.d, src.d);
  ASSERT_NE(pSfDesignGetPavement(dst.d), nullptr);
  EXPECT_NE(pSfDesignGetPavement(dst.d), pSfDesignGetPavement(src.d));
  EXPECT_EQ(Ids(pSfDesignGetPavement(dst.d)), (std::vector<int>{4}));
  EXPECT_EQ(Ids(pSfDesignGetPavementEdit(dst.d)), (std::vector<int>{4, 9}));  // the pending edit too
  EXPECT_NE(pSfPavementGetAppearings(pSfDesignGetPavement(dst.d)),
            pSfPavementGetAppearings(pSfDesignGetPavement(src.d)));
  vSfDesignClear(dst.d);
  EXPECT_EQ(pSfDesignGetPavement(dst.d), nullptr);
  EXPECT_EQ(pSfDesignGetPavementEdit(dst.d), nullptr);
}

}  // namespace
