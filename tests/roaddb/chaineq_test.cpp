// Chain equations: searches, back chainages, sorting and station lists.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/alignlines.h"
#include "roaddb/chaineq.h"
#include "roaddb/sfdb.h"

namespace {

// Comparisons with NaN are false, so a guard written as `interval <= 0` would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Station value of a continuous chainage under the equations.
double StationOf(SfChainEqs& eqs, double x) {
  // Under {100, 150}, chainage 120 becomes 150 + (120 - 100) = 170. Before the first equation the
  // station value is the chainage itself.
  const SfChainEq* eq = pSfChainEqsFindAtOrBefore(&eqs, x);
  return eq ? eq->to + (x - eq->from) : x;
}

TEST(ChainEqs, GoverningEquation) {
  SfChainEqs eqs{{100, 150, "a"}, {200, 300, "b"}};
  struct Case {
    double x;
    int eq;  // -1: none
    double station;
  };
  // 199.999995 is close enough to 200 to fall under the second equation, giving 300 - 0.000005,
  // whereas 99.99 is too far below 100 for the first.
  const Case cases[] = {{120, 0, 170},          {200, 1, 300},          {50, -1, 50},
                        {199.999995, 1, 299.999995}, {100, 0, 150},   {250, 1, 350},
                        {99.99, -1, 99.99}};
  for (const Case& c : cases) {
    // The search returns a pointer into the vector, so the very element is compared. Such pointers
    // go stale if the vector reallocates.
    EXPECT_EQ(pSfChainEqsFindAtOrBefore(&eqs, c.x), c.eq < 0 ? nullptr : &eqs[c.eq]) << c.x;
    EXPECT_NEAR(StationOf(eqs, c.x), c.station, 1e-9) << c.x;
  }
  SfChainEqs one{{100, 150, ""}};
  EXPECT_EQ(pSfChainEqsFindAtOrBefore(&one, 50), nullptr);
  SfChainEqs none;
  EXPECT_EQ(pSfChainEqsFindAtOrBefore(&none, 50), nullptr);
  EXPECT_EQ(pSfChainEqsFindAtOrBefore(nullptr, 50), nullptr);

  // The tolerance lies between 0.000009 and 0.00002.
  EXPECT_EQ(pSfChainEqsFindFrom(&eqs, 200.000009), &eqs[1]);
  EXPECT_EQ(pSfChainEqsFindFrom(&eqs, 200.00002), nullptr);
  EXPECT_EQ(pSfChainEqsFindTo(&eqs, 150), &eqs[0]);
  // 200 is a `from` value only; this search looks at `to`.
  EXPECT_EQ(pSfChainEqsFindTo(&eqs, 200), nullptr);
  EXPECT_EQ(pSfChainEqsFindFrom(nullptr, 100), nullptr);
}

TEST(ChainEqs, BackChainRoundTrips) {
  SfChainEqs eqs{{100, 150, "a"}, {200, 300, "b"}};
  EXPECT_EQ(pSfChainEqsPrevious(&eqs, &eqs[1]), &eqs[0]);
  EXPECT_EQ(pSfChainEqsPrevious(&eqs, &eqs[0]), nullptr);
  // It has the same `from` as the second equation but is not an element of the vector, so it has
  // no predecessor there.
  const SfChainEq outside(200);
  EXPECT_EQ(pSfChainEqsPrevious(&eqs, &outside), nullptr);

  // The station value on arrival at the equation, under the one before: 150 + (200 - 100) = 250.
  // The first equation has no predecessor, so its own `from` is returned.
  EXPECT_EQ(dSfChainEqBackChain(&eqs, &eqs[1]), 250.0);
  EXPECT_EQ(dSfChainEqBackChain(&eqs, &eqs[0]), 100.0);
  // Clearing `from` makes the setter work it out again: 100 + (250 - 150) = 200. It returns the
  // predecessor used, or null for the first equation, where the back chainage is stored as it is.
  eqs[1].from = 0.0;
  EXPECT_EQ(vSfChainEqSetFromBackChain(&eqs, &eqs[1], 250.0), &eqs[0]);
  EXPECT_EQ(eqs[1].from, 200.0);
  EXPECT_EQ(vSfChainEqSetFromBackChain(&eqs, &eqs[0], 90.0), nullptr);
  EXPECT_EQ(eqs[0].from, 90.0);
}

TEST(ChainEqs, SortByFrom) {
  SfChainEqs eqs{{300, 1, "c"}, {100, 2, "a"}, {200, 3, "b"}};
  vSfChainEqsSort(eqs.begin(), eqs.end());
  // The names show that whole equations were moved, not just their `from` values.
  EXPECT_EQ(eqs[0].name, "a");
  EXPECT_EQ(eqs[1].name, "b");
  EXPECT_EQ(eqs[2].name, "c");
  const SfChainEq key(42.0);
  EXPECT_EQ(key.from, 42.0);
  EXPECT_TRUE(key.name.empty());
}

TEST(Stations, PlainList) {
  struct Case {
    double interval, start, end;
    int incStart, incEnd;
    std::vector<double> stations;
  };
  // Stations are multiples of the interval, not steps from the start: 105 is followed by 120, and
  // -30 by -20. The two flags decide whether the ends are listed, even if they are multiples
  // themselves. In the 1e-20 cases, adding the step to 1e6 leaves the double unchanged, so a loop
  // waiting to reach the end would never finish.
  const Case cases[] = {
      {20, 100, 160, 1, 1, {100, 120, 140, 160}},
      {20, 105, 160, 1, 1, {105, 120, 140, 160}},
      {20, -30, 10, 1, 1, {-30, -20, 0, 10}},
      {20, 100, 160, 0, 0, {120, 140}},
      {20, 100, 160.000001, 0, 1, {120, 140, 160}},  // end equal to the last station is not added twice
      {20, 100, 100, 0, 1, {100}},
      // Steps that cannot advance end the list at once.
      {0, 100, 160, 1, 1, {100, 160}},
      {-20, 100, 160, 1, 1, {100, 160}},
      {kNaN, 100, 160, 0, 0, {}},
      {1e-20, 1e6, 2e6, 1, 1, {1e6, 2e6}},
      {1e-20, -1e6, 2e6, 0, 0, {-1e6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << " " << c.start << " " << c.end);
    const std::vector<double> got = MakeChainStations(c.interval, c.start, c.end, c.incStart, c.incEnd);
    // Must stop the test on a mismatch, as the loop below indexes both vectors by one size.
    ASSERT_EQ(got.size(), c.stations.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.stations[i], 1e-9) << i;
  }
}

class CentreLineStations : public ::testing::Test {
 protected:
  // Equations count only with a road type set and a centre line present. The set is handed to the
  // database, whose deletion is the only cleanup, and `centre` points into that set.
  void SetUp() override {
    vSfDbSetRoadType(db, 2);
    SfAlignLineSet* set = SfAlignCreateDefault();
    vSfDbSetAlignLines(db, set);
    centre = pSfAlignFindCentreLine(set);
  }
  void TearDown() override { vSfDbDelete(db); }

  void Equations(SfChainEqs eqs) {
    // Tests call this more than once, so the previous vector is freed before a new one is
    // attached.
    vSfAlignLineFreeChainEqs(centre);
    vSfAlignLineSetChainEqs(centre, new SfChainEqs(std::move(eqs)));
  }
  static std::vector<double> Range(double from, double to, double step) {
    std::vector<double> v;
    for (double s = from; s <= to + 1e-9; s += step) v.push_back(s);
    return v;
  }
  static std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  SfDb* db = SfDbCreate();
  GrLine* centre = nullptr;
};

TEST_F(CentreLineStations, FollowTheEquations) {
  Equations({{90, 105, "eq"}});
  // Plain stations before the equation, then the chainages whose station values are 120 ... 300.
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 300, 0, 0), Join({20, 40, 60, 80}, Range(105, 285, 20)));
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 300, 1, 1), Join(Join({0, 20, 40, 60, 80}, Range(105, 285, 20)), {300}));

  // The first equation's run stops at 185, since its next station would lie at 205, past the
  // second equation at 200. Station 260 then lies at 200 + (260 - 250) = 210.
  Equations({{90, 105, "a"}, {200, 250, "b"}});
  // The second equation's stations 260, 280, ... lie at the chainages 210, 230, ...
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 300, 0, 0),
            Join(Join({20, 40, 60, 80}, Range(105, 185, 20)), Range(210, 290, 20)));
}

TEST_F(CentreLineStations, PlainListWithoutEquationsOrRoadType) {
  const std::vector<double> plain = MakeChainStations(20, 0, 100, 1, 1);
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 100, 1, 1), plain);  // no equations
  Equations({});
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 100, 1, 1), plain);  // an empty vector
  // With an equation attached, only the null database or road type 0 can still lead to the plain
  // list.
  Equations({{50, 1000, ""}});
  EXPECT_EQ(MakeCentreLineStations(nullptr, 20, 0, 100, 1, 1), plain);
  vSfDbSetRoadType(db, 0);
  EXPECT_EQ(MakeCentreLineStations(db, 20, 0, 100, 1, 1), plain);
  // A step that cannot advance gives the ends alone.
  vSfDbSetRoadType(db, 2);
  for (double interval : {0.0, -20.0, kNaN})
    EXPECT_EQ(MakeCentreLineStations(db, interval, 1e6, 2e6, 1, 1), (std::vector<double>{1e6, 2e6})) << interval;
  // One too small to move a station on ends each run at once.
  EXPECT_LE(MakeCentreLineStations(db, 1e-20, 1e6, 2e6, 1, 1).size(), 3u);
}

}  // namespace
