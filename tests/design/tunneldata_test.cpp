// Tunnel data: station and rotation lookups and sorting, packages with their standards, surfaces and
// points in key order, the profile point between stations, deep and self copies, the tunnel layer test
// and the database slot.
#include "design/tunneldata.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/tunnelparam.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

namespace {

// Kind 1, number 30. TunnelLayers expects this id to count as a tunnel layer even with no
// parameters and no tunnel data at hand.
const SfLayerId kLayer = lSfLayerIdMake(1, 30);

// googletest builds a new fixture object for each test, so td starts as a fresh, empty object
// every time and no records carry over from one test to the next.
class Tunnel : public ::testing::Test {
 protected:
  // Runs also after CopiesAreIndependentAndSelfCopiesKeepTheObject, which has already freed td.
  // Passing the pointer's address lets that second call work on the same variable.
  void TearDown() override { vSfTunnelDataFree(&td); }

  // A station refers to its package by name alone, so it can be added before the package exists,
  // or name one that never will. A null pkg is allowed and reads back as an empty name.
  SfTunnelSection* Station(double chainage, const char* pkg) {
    SfTunnelSection* s = pSfTunnelSectAddAt(td, chainage);
    vSfTunnelSectSetName(s, pkg);
    return s;
  }
  // A package with a surface of kLayer holding the points {code, x, y, radius}.
  struct Pt {
    int code;
    float x, y;
    // Signed. Zero stands for a straight piece, that is curvature 0, and opposite signs bend
    // opposite ways, which the blending cases below depend on.
    double radius;
  };
  // Creates a new package on each call, even if the name is already taken, and returns its surface
  // rather than the package. Tests that need the package look it up by name.
  SfTunnelSurface* Package(const char* name, std::vector<Pt> points) {
    SfTunnelSurface* s = pSfTunnelSurfAdd(pSfTunnelPkgNewNamed(td, name), kLayer);
    // The code is passed twice: the add uses it to find the point's place in the order, and the
    // set-all writes the code field again along with the rest.
    for (const Pt& p : points) vSfTunnelPtSetAll(pSfTunnelPtAdd(s, p.code), p.code, p.x, p.y, p.radius, 0);
    return s;
  }

  SfTunnelData* td = SfTunnelDataCreate();
};

// Walks the list through its next links without sorting, so the result shows the stored order and
// can be compared directly after a sort or an insert.
std::vector<double> Chainages(const SfTunnelData* td) {
  std::vector<double> out;
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
    out.push_back(dSfTunnelSectGetChain(s));
  return out;
}

TEST_F(Tunnel, NewObjectDefaultsAndClear) {
  EXPECT_EQ(iSfTunnelDataGetRoadBedLayerNo(td), -2);
  EXPECT_EQ(iSfTunnelDataGetInterpolMethod(td), 1);
  vSfTunnelDataSetRoadBedLayerNo(td, 7);
  vSfTunnelDataSetInterpolMethod(td, 3);
  Station(10, "A");
  pSfTunnelRotAddAt(td, 10);
  Package("A", {{10100, 1, 2, 0}});
  vSfTunnelDataClear(td);
  // Neither count can be negative, so a sum of zero means both lists are empty.
  EXPECT_EQ(iSfTunnelSectCount(td) + iSfTunnelRotCount(td), 0);
  EXPECT_EQ(pSfTunnelPkgGetFirst(td), nullptr);
  EXPECT_EQ(iSfTunnelDataGetRoadBedLayerNo(td), -2);
  EXPECT_EQ(iSfTunnelDataGetInterpolMethod(td), 1);
  // Passes if the call simply returns: clearing null has to be harmless.
  vSfTunnelDataClear(nullptr);
}

TEST_F(Tunnel, StationEndingTheIntervalOfAChainage) {
  // A second object with a single station, because the allowance past the last station differs:
  // with one station 100.0005 already finds nothing, while with two stations 200.0009 still finds
  // the last one.
  SfTunnelData* one = SfTunnelDataCreate();
  SfTunnelSection* only = pSfTunnelSectAddAt(one, 100.0);
  SfTunnelSection* a = Station(100.0, "A");
  SfTunnelSection* b = Station(200.0, "B");
  const struct {
    SfTunnelData* data;
    double chainage;
    SfTunnelSection* want;
  } cases[] = {
      {one, 99.0, only}, {one, 100.0, only}, {one, 100.0005, nullptr},
      {td, 150.0, b},    {td, 200.0009, b},  {td, 200.002, nullptr},  {td, 100.0, a}, {td, 200.0, b}, {td, 50.0, a},
  };
  // The found station ends the interval, inclusively: 150 lies between 100 and 200 and gives b,
  // but 100.0 gives a. A chainage before the first station, such as 50, gives the first.
  for (const auto& c : cases) EXPECT_EQ(pSfTunnelSectFindAtOrAfter(c.data, c.chainage), c.want) << c.chainage;
  EXPECT_EQ(pSfTunnelSectFindAtOrAfter(nullptr, 1.0), nullptr);
  vSfTunnelDataFree(&one);

  SfTunnelRotation* r1 = pSfTunnelRotAddAt(td, 100.0);
  SfTunnelRotation* r2 = pSfTunnelRotAddAt(td, 200.0);
  EXPECT_EQ(pSfTunnelRotFindAtOrAfter(td, 150.0), r2);
  EXPECT_EQ(pSfTunnelRotFindAtOrAfter(td, 100.0), r1);
  EXPECT_EQ(pSfTunnelRotFindAtOrAfter(td, 200.0005), nullptr);  // no allowance past the last rotation
  // A rotation that has not been given a code reads -99999, so 0 cannot be used to test for an
  // unset code.
  EXPECT_EQ(iSfTunnelRotGetPCode(r1), -99999);

  // Exact finds within 0.0005, strictly.
  EXPECT_EQ(pSfTunnelSectFind(td, 200.0004), b);
  EXPECT_EQ(pSfTunnelSectFind(td, 200.0006), nullptr);
  // 0.0004 below the rotation: the tolerance holds on both sides of the chainage.
  EXPECT_EQ(pSfTunnelRotFind(td, 99.9996), r1);
}

TEST_F(Tunnel, SortsByChainageNeverMoveUndefinedChainages) {
  // Creating the records with a null position and writing the chainage afterwards bypasses the
  // ordered insert of the add-at calls, so the sort gets a list that is really out of order.
  for (double c : {300.0, 100.0, -99999.0, 200.0, 50.0}) pSfTunnelSectNew(td, nullptr)->chainage = c;
  for (double c : {300.0, 100.0, -99999.0, 200.0, 50.0}) pSfTunnelRotNew(td, nullptr)->chainage = c;
  vSfTunnelDataSort(td);
  // The undefined record splits the list into two runs that are sorted separately: 300, 100
  // becomes 100, 300 and 200, 50 becomes 50, 200. So 50 stays behind 300 although it is smaller.
  EXPECT_EQ(Chainages(td), (std::vector<double>{100, 300, -99999, 50, 200}));
  std::vector<double> rotations;
  for (SfTunnelRotation* r = pSfTunnelRotGetFirst(td); r; r = pSfTunnelRotGetNext(r)) rotations.push_back(r->chainage);
  EXPECT_EQ(rotations, (std::vector<double>{100, 300, -99999, 50, 200}));
  // Walks backwards once, since a sort that repaired just the next links would still pass the
  // comparisons above.
  EXPECT_EQ(pSfTunnelSectGetPrev(pSfTunnelSectGetLast(td))->chainage, 50.0);

  // Without undefined chainages the order is complete; an insert goes behind equal chainages.
  SfTunnelData* plain = SfTunnelDataCreate();
  // Strictly descending input, so every record has to change place except the middle one.
  for (double c : {5.0, 4.0, 3.0, 2.0, 1.0}) pSfTunnelSectNew(plain, nullptr)->chainage = c;
  vSfTunnelSectSort(plain);
  SfTunnelSection* added = pSfTunnelSectAddAt(plain, 3.0);
  EXPECT_EQ(Chainages(plain), (std::vector<double>{1, 2, 3, 3, 4, 5}));
  // Zero-based: 1, 2 and the older 3 come before it. The index also tells the two records at 3.0
  // apart, which the list of chainages cannot.
  EXPECT_EQ(iSfTunnelSectIndex(plain, added), 3);
  // The search goes by the record itself, so a station that belongs to another object gives -1
  // even though td is not empty.
  EXPECT_EQ(iSfTunnelSectIndex(td, added), -1);
  vSfTunnelDataFree(&plain);
}

TEST_F(Tunnel, SurfacesAndPointsKeepKeyOrderWithEqualKeysBehind) {
  SfTunnelPackage* p = pSfTunnelPkgNew(td);
  SfTunnelSurface* first5 = pSfTunnelSurfAdd(p, lSfLayerIdMake(1, 5));
  SfTunnelSurface* s3 = pSfTunnelSurfAdd(p, lSfLayerIdMake(1, 3));
  SfTunnelSurface* second5 = pSfTunnelSurfAdd(p, lSfLayerIdMake(2, 5));
  std::vector<SfTunnelSurface*> order;
  for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s)) order.push_back(s);
  EXPECT_EQ(order, (std::vector<SfTunnelSurface*>{s3, first5, second5}));
  // The lookup compares the whole id: kind 2, number 5 must not return first5, which has the same
  // number but kind 1 and stands earlier in the list.
  EXPECT_EQ(pSfTunnelSurfFind(p, lSfLayerIdMake(2, 5)), second5);

  SfTunnelPoint* a = pSfTunnelPtAdd(s3, 20000);
  SfTunnelPoint* b = pSfTunnelPtAdd(s3, 10000);
  // The second 20000 goes behind the first, while 10000 was put in front of it. The order is now
  // b, a, c.
  SfTunnelPoint* c = pSfTunnelPtAdd(s3, 20000);
  EXPECT_EQ(pSfTunnelPtGetFirst(s3), b);
  EXPECT_EQ(pSfTunnelPtGetNext(b), a);
  EXPECT_EQ(pSfTunnelPtGetLast(s3), c);

  // The sort puts appended records in order and keeps equal keys in their order.
  SfTunnelPoint* d = pSfTunnelPtNew(s3, nullptr);
  // Written after the append, so d stands last with a code that belongs near the front: b, a, c, d
  // until the sort.
  d->code = 10000;
  SfTunnelSurface* s1 = pSfTunnelSurfNew(p, nullptr);
  s1->layer = lSfLayerIdMake(1, 1);
  // One call has to sort both levels: s1 moves to the front of the package's surfaces, and d moves
  // up within the points of s3.
  vSfTunnelPkgSortAll(td);
  EXPECT_EQ(pSfTunnelSurfGetFirst(p), s1);
  std::vector<SfTunnelPoint*> points;
  for (SfTunnelPoint* pt = pSfTunnelPtGetFirst(s3); pt; pt = pSfTunnelPtGetNext(pt)) points.push_back(pt);
  // b and d share code 10000 and keep their earlier order, as do a and c with 20000.
  EXPECT_EQ(points, (std::vector<SfTunnelPoint*>{b, d, a, c}));
  EXPECT_EQ(pSfTunnelPtGetPrev(a), d);
  // Before the sort d was the last point, so this checks that the end of the list was updated too.
  EXPECT_EQ(pSfTunnelPtGetLast(s3), c);
}

TEST_F(Tunnel, PackagesByNameAndTheRenameOfTheirStations) {
  SfTunnelPackage* nameless = pSfTunnelPkgNew(td);
  SfTunnelPackage* a = pSfTunnelPkgNewNamed(td, "A");
  SfTunnelPackage* a2 = pSfTunnelPkgNewNamed(td, "A");
  // The package created above has an empty name, yet a search for an empty name does not find it.
  // An unnamed station therefore never resolves to an unnamed package.
  EXPECT_EQ(pSfTunnelPkgFind(td, ""), nullptr);
  EXPECT_EQ(pSfTunnelPkgFind(td, nullptr), nullptr);
  EXPECT_EQ(pSfTunnelPkgFind(td, "A"), a);
  EXPECT_EQ(pSfTunnelPkgFind(td, "a"), nullptr);
  // Names need not be unique. The plain find returns the first match, and this one passes over the
  // given package, which is how a duplicate is detected.
  EXPECT_EQ(pSfTunnelPkgFindOther(td, "A", a), a2);
  EXPECT_EQ(pSfTunnelPkgFindOther(td, nullptr, a), nullptr);
  EXPECT_EQ(iSfTunnelPkgIndex(td, a2), 2);
  EXPECT_NE(pSfTunnelPkgGetStd(nameless), nullptr);  // created with an empty standard
  EXPECT_STREQ(sSfTunnelPkgGetName(nameless), "");

  Station(10, "A");
  SfTunnelSection* unnamed = Station(20, nullptr);
  Station(30, "A");
  EXPECT_EQ(pSfTunnelSectFindByName(td, ""), nullptr);
  // Changes each station that carries the old name, not just the first, and leaves the unnamed one
  // alone.
  vSfTunnelSectRenamePkg(td, "A", "B");
  EXPECT_EQ(pSfTunnelSectFindByName(td, "A"), nullptr);
  EXPECT_EQ(pSfTunnelSectFindByName(td, "B"), pSfTunnelSectGetFirst(td));
  EXPECT_STREQ(sSfTunnelSectGetName(pSfTunnelSectGetLast(td)), "B");
  EXPECT_STREQ(sSfTunnelSectGetName(unnamed), "");
}

TEST_F(Tunnel, PointAccessorsAndEquality) {
  SfTunnelSurface* s = Package("A", {});
  SfTunnelPoint* pt = pSfTunnelPtAdd(s, 10100);
  vSfTunnelPtSetAttr(pt, 9);
  vSfTunnelPtSetAll(pt, 10200, 1.5f, -2.5f, 12.0, 3);
  int code = 0, attr = 0, flags = 0;
  float x = 0, y = 0;
  double radius = 0;
  vSfTunnelPtGetAll(pt, &code, &x, &y, &attr, &radius, &flags);
  EXPECT_EQ(code, 10200);
  EXPECT_EQ(attr, 9);  // kept by SetAll
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.5f);
  EXPECT_EQ(radius, 12.0);
  EXPECT_EQ(flags, 3);
  // Outputs that the caller does not want may be null; here just y is read.
  vSfTunnelPtGetAll(pt, nullptr, nullptr, &y, nullptr, nullptr, nullptr);

  SfTunnelPoint* q = pSfTunnelPtAdd(s, 0);
  vSfTunnelPtCopy(q, pt);
  EXPECT_TRUE(boSfTunnelPtEqual(pt, q, 0.0));
  // Differs from pt by 0.0009, which lies between the two tolerances tried next.
  vSfTunnelPtSetX(q, 1.5009f);
  EXPECT_TRUE(boSfTunnelPtEqual(pt, q, 0.001));
  EXPECT_FALSE(boSfTunnelPtEqual(pt, q, 0.0001));
  vSfTunnelPtSetX(q, 1.5f);
  vSfTunnelPtSetAttr(q, 8);
  // x is back at 1.5, so the attributes 9 and 8 are the sole difference. They must match exactly:
  // even a tolerance of 1.0 does not cover them.
  EXPECT_FALSE(boSfTunnelPtEqual(pt, q, 1.0));
  for (int f : {0, 1, 2, 3}) EXPECT_EQ(boSfTunnelPtFlagIs2Or3(f), f >= 2);
}

TEST_F(Tunnel, StandardsEqualityAndExtents) {
  SfTunnelStd* a = SfTunnelStdCreate();
  SfTunnelStd* b = SfTunnelStdCreate();
  EXPECT_TRUE(boSfTunnelStdEqual(a, b));
  EXPECT_FALSE(boSfTunnelStdEqual(a, nullptr));
  vSfTunnelStdSetDescr(a, "T9.5");
  EXPECT_FALSE(boSfTunnelStdEqual(a, b));
  vSfTunnelStdCopy(b, a);
  // The widths now differ by 0.000009, which still counts as equal. Standards are compared with a
  // small built-in tolerance, as the call takes none.
  vSfTunnelStdSetTotalWidth(b, 0.000009);
  EXPECT_TRUE(boSfTunnelStdEqual(a, b));
  vSfTunnelStdSetVerticalRight(b, 1);
  EXPECT_FALSE(boSfTunnelStdEqual(a, b));
  vSfTunnelStdClear(b);
  EXPECT_STREQ(sSfTunnelStdGetDescr(b), "");
  EXPECT_EQ(iSfTunnelStdGetVerticalRight(b), 0);
  vSfTunnelStdFree(a);
  vSfTunnelStdFree(b);

  SfTunnelSurface* s = Package("A", {{10100, -4, 1, 0}, {10200, 3, 6, 0}});
  SfTunnelPackage* p = pSfTunnelPkgFind(td, "A");
  pSfTunnelSurfAdd(p, lSfLayerIdMake(1, 31));  // no points: left out of the extent
  GeoBox2d box;
  ASSERT_TRUE(boSfTunnelPkgGetExtent(p, &box));
  // The minimum x comes from the first point and the maximum y from the second, so the box has to
  // join both points.
  EXPECT_EQ(box.minX, -4);
  EXPECT_EQ(box.maxY, 6);
  // The surface after s is the one on layer 31, which has no points. Having no extent is reported
  // as false rather than as a box of zeros.
  EXPECT_FALSE(boSfTunnelSurfGetExtent(pSfTunnelSurfGetNext(s), &box));
  EXPECT_FALSE(boSfTunnelPkgGetExtent(pSfTunnelPkgNew(td), &box));

  EXPECT_FALSE(boSfTunnelSurfHasOptions(s));
  // One non-zero offset in the start reference is enough to count as an option. The points of the
  // surface do not count.
  pSfTunnelSurfStartRef(s)->xOffset = 0.5f;
  EXPECT_TRUE(boSfTunnelSurfHasOptions(s));
}

// Packages A at 100 and B at 200 on kLayer; the radius forms blend between them.
TEST_F(Tunnel, ProfilePointBetweenStations) {
  // Both packages hold the same codes in the same order, which blending needs. The radius pairs
  // are chosen per code: opposite signs, straight against curved, equal values, and a sign change
  // for 10400.
  Package("A", {{10100, -5, 0, 10}, {10200, 4, 1, 0}, {10300, 1, 1, 49}, {10400, 0, 0, -7}});
  Package("B", {{10100, -7, 2, -10}, {10200, 6, 3, 20}, {10300, 1, 1, 49}, {10400, 0, 0, 5}});
  Station(100, "A");
  Station(200, "B");
  float x = 0, y = 0;
  double radius = 0;
  int changed = -1;

  EXPECT_EQ(boSfTunnelPtAtChain(td, kLayer, 50, 10100, 1, &x, &y, &radius, &changed), 0);  // before the first
  EXPECT_EQ(boSfTunnelPtAtChain(td, kLayer, 150, 99999, 1, &x, &y, &radius, &changed), 0);  // no such code
  EXPECT_EQ(boSfTunnelPtAtChain(td, lSfLayerIdMake(1, 31), 150, 10100, 1, &x, &y, &radius, &changed), 0);

  // Chainage 150 is halfway, so x is the mean of -5 and -7 and y the mean of 0 and 2.
  ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 150, 10100, 2, &x, &y, &radius, &changed), 1);
  EXPECT_FLOAT_EQ(x, -6);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(radius, 0.0);  // 10 and -10: curvatures cancel
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 150, 10200, 1, &x, &y, &radius, &changed), 1);
  // The curvatures are blended, not the radii: half of 0 plus half of 1/20 is 0.025, and 1/0.025
  // is 40. A plain mean of the radii would give 10.
  EXPECT_DOUBLE_EQ(radius, 40.0);  // 0 and 20: curvature 0.025

  const struct {
    int method;
    int code;
    double radius;
    int changed;
  } blends[] = {{3, 10200, 10.0, 1}, {4, 10200, 10.0, 0}, {3, 10300, 49.0, 0}, {9, 10200, 0.0, 0}};
  for (const auto& b : blends) {
    ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 150, b.code, b.method, &x, &y, &radius, &changed), 1);
    EXPECT_DOUBLE_EQ(radius, b.radius) << b.method;
    EXPECT_EQ(changed, b.changed) << b.method;
  }

  // At a station its own point, exactly, whatever the method.
  for (int method : {1, 2, 3, 4}) {
    // The comparison is exact on purpose: taking 1/radius and back could alter the last digits of
    // 49. For 10400 the later package has 5, so -7 also shows that nothing of it is mixed in.
    for (const auto& [code, want] : {std::pair{10300, 49.0}, std::pair{10400, -7.0}}) {
      ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 100, code, method, &x, &y, &radius, &changed), 1);
      EXPECT_EQ(radius, want) << method << " " << code;
    }
  }
  ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 200, 10100, 1, &x, &y, &radius, &changed), 1);
  EXPECT_EQ(x, -7.0f);
  EXPECT_EQ(radius, -10.0);
}

TEST_F(Tunnel, ProfilePointOfProfilesOfDifferentShapeAndOfMissingPackages) {
  // Two points here against three in B. The shapes differ, so 10200 is not blended although both
  // have it: at 150 it stays at x = 4, where a blend would give 5.
  Package("A", {{10100, -5, 0, 10}, {10200, 4, 1, 0}});
  Package("B", {{10200, 6, 3, 20}, {10300, 1, 1, 1}, {10400, 0, 0, 5}});
  Station(100, "A");
  Station(200, "B");
  float x = 0, y = 0;
  double radius = 0;
  int changed = -1;
  // The earlier point unchanged, also when the later profile has no point of the code.
  for (int code : {10100, 10200}) {
    ASSERT_EQ(boSfTunnelPtAtChain(td, kLayer, 150, code, 4, &x, &y, &radius, &changed), 1);
    const SfTunnelPoint* own = pSfTunnelPtFind(pSfTunnelSurfGetFirst(pSfTunnelPkgFind(td, "A")), code);
    EXPECT_EQ(x, own->x);
    EXPECT_EQ(radius, own->radius);
  }
  // A station between them naming no package ends both searches.
  Station(150, "-");
  EXPECT_EQ(pSfTunnelSectFindNextWithSurf(td, 120, kLayer), nullptr);
  EXPECT_EQ(pSfTunnelSectFindPrevWithSurf(td, 170, kLayer), nullptr);
  EXPECT_EQ(boSfTunnelPtAtChain(td, kLayer, 120, 10200, 4, &x, &y, &radius, &changed), 0);
  // The backward search includes a station at the given chainage itself.
  EXPECT_EQ(pSfTunnelSectFindPrevWithSurf(td, 100, kLayer), pSfTunnelSectGetFirst(td));
}

TEST_F(Tunnel, SurfaceQueriesAndLayerEdits) {
  Package("A", {{1, 0, 0, 0}});
  SfTunnelPackage* b = pSfTunnelPkgNewNamed(td, "B");
  // This surface gets no points, yet it counts as present in the queries below.
  pSfTunnelSurfAdd(b, lSfLayerIdMake(1, 12));
  EXPECT_TRUE(boSfTunnelDataHasSurface(td, 30));
  EXPECT_TRUE(boSfTunnelDataHasSurface(td, 12));
  EXPECT_FALSE(boSfTunnelDataHasSurface(td, 13));
  EXPECT_TRUE(boSfTunnelDataHasSurfaces(td));
  EXPECT_FALSE(boSfTunnelDataHasSurfaces(nullptr));

  SfDb* db = SfDbCreate();
  SfLayerNameList* names = pSfDbEditLayerNames(db);
  // Layer 13 gets a name but has no surface, so it must not turn up in the result.
  for (int n : {30, 12, 13}) pSfLayerNamesSetName(names, lSfLayerIdMake(1, n), "x");
  // Same number as kLayer but another kind. The list of ids must leave it out, although the query
  // by number alone says that 30 has a surface.
  pSfLayerNamesSetName(names, lSfLayerIdMake(2, 30), "phys");
  // The names are edited in a separate object; the commit makes them the ones that
  // pSfDbGetLayerNames returns.
  vSfDbCommitLayerNames(db);
  std::vector<SfLayerId> ids = GetTunnelSurfaceLayerIds(db, td);
  // Filled by walking the names list, because the result has to follow that list's order, not the
  // order of packages or surfaces.
  std::vector<SfLayerId> want;
  for (SfLayerName* r = pSfLayerNamesGetFirst(pSfDbGetLayerNames(db)); r; r = pSfLayerNameGetNext(r))
    if (lSfLayerNameGetId(r) == lSfLayerIdMake(1, 30) || lSfLayerNameGetId(r) == lSfLayerIdMake(1, 12))
      want.push_back(lSfLayerNameGetId(r));
  EXPECT_EQ(ids, want);
  EXPECT_TRUE(GetTunnelSurfaceLayerIds(nullptr, td).empty());
  vSfDbDelete(db);

  // The new layer comes first and the old one second: surfaces on 12 move to 14. Swapping the
  // arguments would leave 12 where it is.
  vSfTunnelDataChangeSurfLayer(td, lSfLayerIdMake(1, 14), lSfLayerIdMake(1, 12));
  EXPECT_FALSE(boSfTunnelDataHasSurface(td, 12));
  EXPECT_TRUE(boSfTunnelDataHasSurface(td, 14));
  vSfTunnelDataDeleteSurfLayer(td, kLayer);
  EXPECT_FALSE(boSfTunnelDataHasSurface(td, 30));
  EXPECT_EQ(iSfTunnelSurfCount(pSfTunnelPkgFind(td, "A")), 0);
}

TEST_F(Tunnel, TunnelLayers) {
  // Layer 41 is known to the parameters alone and 42 to the tunnel data alone, so each case shows
  // which source was consulted.
  SfTunnelParamData* params = SfTunnelParamDataCreate();
  pSfTunnelParamLayerAdd(params, lSfLayerIdMake(1, 41));
  pSfTunnelSurfAdd(pSfTunnelPkgNew(td), lSfLayerIdMake(1, 42));
  const struct {
    int check;
    bool withParams, withData;
    SfLayerId id;
    bool want;
  } cases[] = {
      {0, false, false, lSfLayerIdMake(1, 30), true},  {0, false, false, lSfLayerIdMake(1, 39), true},
      {1, true, true, lSfLayerIdMake(2, 35), false},   {0, true, true, lSfLayerIdMake(1, 41), false},
      {1, true, false, lSfLayerIdMake(1, 41), true},   {1, false, true, lSfLayerIdMake(1, 41), false},
      {1, false, true, lSfLayerIdMake(1, 42), true},   {1, true, false, lSfLayerIdMake(1, 42), false},
      {1, true, true, lSfLayerIdMake(1, 43), false},   {0, false, false, lSfLayerIdMake(1, 40), false},
  };
  // Numbers 30 and 39 of kind 1 pass without any source, while 2/35 fails on its kind. Other
  // numbers need check set and the source that holds them: 41 fails with check 0, and also when
  // just the tunnel data is given.
  for (const auto& c : cases)
    EXPECT_EQ(boSfLayerIdIsTunnel(c.check, c.withParams ? params : nullptr, c.withData ? td : nullptr, c.id),
              c.want)
        << iSfLayerIdGetKind(c.id) << "/" << iSfLayerIdGetNumber(c.id) << " check " << c.check;
  vSfTunnelParamDataFree(&params);
}

// Fills td with one of everything.
void Fill(SfTunnelData* td) {
  // The values here differ from the defaults of a new object, -2 and 1, so a copy that leaves a
  // field out shows up in the comparison.
  vSfTunnelDataSetRoadBedLayerNo(td, 3);
  vSfTunnelDataSetInterpolMethod(td, 2);
  vSfTunnelSectSetName(pSfTunnelSectAddAt(td, 10), "A");
  SfTunnelRotation* r = pSfTunnelRotAddAt(td, 10);
  vSfTunnelRotSetPCode(r, 10100);
  vSfTunnelRotSetValue(r, 0.25);
  SfTunnelPackage* p = pSfTunnelPkgNewNamed(td, "A");
  vSfTunnelStdSetDescr(pSfTunnelPkgGetStd(p), "T9.5");
  vSfTunnelStdSetWallRadius(pSfTunnelPkgGetStd(p), 5.0);
  SfTunnelSurface* s = pSfTunnelSurfAdd(p, kLayer);
  vSfTunnelSurfSetClipLayer(s, lSfLayerIdMake(2, 1));
  vSfTunnelSurfSetRotMethod(s, 2);
  pSfTunnelSurfStartRef(s)->type = 1;
  vSfTunnelPtSetAll(pSfTunnelPtAdd(s, 10100), 10100, 1, 2, 3, 1);
}

TEST_F(Tunnel, CopiesAreIndependentAndSelfCopiesKeepTheObject) {
  Fill(td);
  SfTunnelData* copy = SfTunnelDataCreate();
  Fill(copy);  // replaced by the copy
  vSfTunnelDataCopy(copy, td);
  SfTunnelPackage* src = pSfTunnelPkgGetFirst(td);
  SfTunnelPackage* dst = pSfTunnelPkgGetFirst(copy);
  // The target was filled beforehand, so a second package here would mean that the copy had
  // appended instead of replacing.
  EXPECT_EQ(pSfTunnelPkgGetNext(dst), nullptr);
  EXPECT_TRUE(boSfTunnelPkgEqual(src, dst, 0.0));
  // The search compares content, so a package owned by another object can serve as the pattern.
  EXPECT_EQ(pSfTunnelPkgFindEqual(td, dst, 0.0), src);
  EXPECT_NE(pSfTunnelPkgGetStd(src), pSfTunnelPkgGetStd(dst));
  EXPECT_EQ(iSfTunnelDataGetInterpolMethod(copy), 2);
  EXPECT_EQ(iSfTunnelDataGetRoadBedLayerNo(copy), 3);
  EXPECT_EQ(iSfTunnelRotGetPCode(pSfTunnelRotGetFirst(copy)), 10100);

  // Self copies of the object, a package and a surface.
  vSfTunnelDataCopy(td, td);
  vSfTunnelPkgCopy(src, src);
  vSfTunnelSurfCopy(pSfTunnelSurfGetFirst(src), pSfTunnelSurfGetFirst(src));
  EXPECT_TRUE(boSfTunnelPkgEqual(src, dst, 0.0));
  EXPECT_EQ(iSfTunnelSectCount(td), 1);

  // A standalone surface copy, then the source freed: the copies still read (sanitizers watch).
  SfTunnelSurface* loose = SfTunnelSurfCreate();
  vSfTunnelSurfCopy(loose, pSfTunnelSurfGetFirst(src));
  // Done before the checks so that strings or standards still shared with td would be read after
  // their release.
  vSfTunnelDataFree(&td);
  EXPECT_STREQ(sSfTunnelStdGetDescr(pSfTunnelPkgGetStd(dst)), "T9.5");
  EXPECT_STREQ(sSfTunnelSectGetName(pSfTunnelSectGetFirst(copy)), "A");
  EXPECT_TRUE(boSfTunnelSurfEqual(loose, pSfTunnelSurfGetFirst(dst), 0.0));
  // Fill set the method to 2, so this one field is enough to make the surfaces unequal.
  vSfTunnelSurfSetRotMethod(loose, 5);
  EXPECT_FALSE(boSfTunnelSurfEqual(loose, pSfTunnelSurfGetFirst(dst), 0.0));
  // This surface belongs to no package, so freeing an object does not release it and the test
  // must.
  vSfTunnelSurfFree(loose);
  vSfTunnelDataFree(&copy);
}

TEST_F(Tunnel, APackageAlwaysReadsAStandard) {
  SfTunnelPackage* p = pSfTunnelPkgNewNamed(td, "A");
  SfTunnelStd* own = pSfTunnelPkgGetStd(p);
  vSfTunnelStdSetDescr(own, "T8.5");
  // Releasing the old standard before storing the new one would destroy the very object being set,
  // hence the check on the description afterwards.
  vSfTunnelPkgSetStd(p, own);  // its own standard: kept
  EXPECT_EQ(pSfTunnelPkgGetStd(p), own);
  EXPECT_STREQ(sSfTunnelStdGetDescr(own), "T8.5");
  vSfTunnelPkgSetStd(p, nullptr);  // none given: an empty one
  ASSERT_NE(pSfTunnelPkgGetStd(p), nullptr);
  EXPECT_STREQ(sSfTunnelStdGetDescr(pSfTunnelPkgGetStd(p)), "");
  SfTunnelStd* given = SfTunnelStdCreate();
  vSfTunnelStdSetLaneWidth(given, 3.5);
  vSfTunnelPkgSetStd(p, given);
  EXPECT_EQ(dSfTunnelStdGetLaneWidth(pSfTunnelPkgGetStd(p)), 3.5);

  // Without a standard: cleared and deleted safely, copied from as an empty one, given one as a target.
  SfTunnelPackage* bare = pSfTunnelPkgNewNamed(td, "B");
  // Leaves the package with a null standard, a state that the package calls below have to cope
  // with.
  vSfTunnelPkgFreeStd(bare, pSfTunnelPkgGetStd(bare));
  EXPECT_EQ(pSfTunnelPkgGetStd(bare), nullptr);
  vSfTunnelPkgClear(bare);
  // p had a lane width of 3.5. Copying from a package without a standard must reset it to an empty
  // standard, not keep the old width or leave null.
  vSfTunnelPkgCopy(p, bare);
  ASSERT_NE(pSfTunnelPkgGetStd(p), nullptr);
  EXPECT_EQ(dSfTunnelStdGetLaneWidth(pSfTunnelPkgGetStd(p)), 0.0);
  vSfTunnelStdSetLaneWidth(pSfTunnelPkgGetStd(p), 4.0);
  vSfTunnelPkgFreeStd(bare, nullptr);
  // The reverse direction: the target needs a standard of its own to receive the width of 4.0.
  vSfTunnelPkgCopy(bare, p);
  ASSERT_NE(pSfTunnelPkgGetStd(bare), nullptr);
  EXPECT_EQ(dSfTunnelStdGetLaneWidth(pSfTunnelPkgGetStd(bare)), 4.0);
  vSfTunnelPkgFreeStd(p, pSfTunnelPkgGetStd(p));
  // One side has no standard and the other has, which no tolerance can make equal.
  EXPECT_FALSE(boSfTunnelPkgEqual(p, bare, 1.0));
  // p was created first, so once it is gone bare heads the list. The delete has to manage without
  // a standard to free.
  vSfTunnelPkgDelete(td, p);
  EXPECT_EQ(pSfTunnelPkgGetFirst(td), bare);
}

TEST(TunnelDataSlot, TheDatabaseEditsAndCopiesThroughTheHooks) {
  SfDb* db = SfDbCreate();
  SfTunnelData* edit = pSfDbEditTunnelData(db);
  ASSERT_NE(edit, nullptr);
  Fill(edit);
  vSfDbCommitTunnelData(db);
  // The commit hands over the edited object itself, so the pointer taken before it stays valid as
  // the current data.
  EXPECT_EQ(pSfDbGetTunnelData(db), edit);
  EXPECT_NE(boSfDbIsChanged(db), 0);
  // Once there is committed data, a new edit starts from a separate object with equal content. It
  // is left uncommitted so that the database copy below has a pending edit to take along.
  SfTunnelData* second = pSfDbEditTunnelData(db);
  EXPECT_NE(second, edit);
  EXPECT_TRUE(boSfTunnelPkgEqual(pSfTunnelPkgGetFirst(second), pSfTunnelPkgGetFirst(edit), 0.0));
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 1);
  // The source goes first, so the reads that follow work on data owned by the copy.
  vSfDbDelete(db);
  EXPECT_STREQ(sSfTunnelPkgGetName(pSfTunnelPkgGetFirst(pSfDbGetTunnelData(copy))), "A");
  EXPECT_EQ(iSfTunnelSectCount(pSfDbGetTunnelDataEdit(copy)), 1);
  vSfDbDiscardTunnelData(copy);
  // Discarding drops the pending edit, after which there is no edit object until one is asked for
  // again.
  EXPECT_EQ(pSfDbGetTunnelDataEdit(copy), nullptr);
  vSfDbDelete(copy);
}

}  // namespace
