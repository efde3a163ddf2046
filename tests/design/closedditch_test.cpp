/*
 * Checks the closed-ditch table through its C-style functions: lookup of a point between sections,
 * runs of sections split by breaks, lookup of ditches by layer id, sorting, copying and removal.
 * Each test owns a fresh table, adds ditches under layer ids and fills them with sections, and
 * these hold points in order. The pointers returned on adding stay in use as handles into the
 * table, so later checks compare identity and not just values. A section whose chainage is
 * undefined acts as a break between runs.
 */
#include "design/closedditch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands both for a missing result or point value and, as a chainage, for a break section.
constexpr double U = kSfUndefinedD;

// Owns one table for the length of a test. It must not be copied, as both copies would delete the
// same table.
struct Ditches {
  SfClosedDitches* t = SfClosedDitchesCreate();
  ~Ditches() { vSfClosedDitchesDelete(&t); }
};

// A section at x with the given (distance, elevation) points.
SfClosedDitchSect* Sect(SfClosedDitch* ditch, double x, std::initializer_list<std::pair<double, double>> pts) {
  SfClosedDitchSect* c = pSfClosedDitchInsertSect(ditch, x);
  for (auto [dist, elev] : pts) {
    SfClosedDitchPt* p = pSfClosedDitchSectAppendPt(c);
    vSfClosedDitchPtSetDistance(p, dist);
    vSfClosedDitchPtSetElevation(p, elev);
  }
  return c;
}

// Walks the sections in stored order without sorting, so a comparison checks order and count as
// well as values.
std::vector<double> Chainages(const SfClosedDitch* ditch) {
  std::vector<double> v;
  for (auto* c = pSfClosedDitchFirstSect(ditch); c; c = pSfClosedDitchSectNext(c)) v.push_back(c->chainage);
  return v;
}

TEST(ClosedDitch, PointsBetweenSections) {
  Ditches d;
  SfClosedDitch* ditch = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 3));
  Sect(ditch, 0, {{1.0, 5.0}, {3.0, 4.0}});
  Sect(ditch, 10, {{2.0, 6.0}});

  // Halfway between the sections, point 0 is the mean of both: distance (1 + 2) / 2 = 1.5,
  // elevation (5 + 6) / 2 = 5.5. Outside 0 to 10 nothing is extrapolated.
  struct Case {
    double x;
    int n;
    int found;
    double distance, elevation;
  } cases[] = {
      {5, 0, 1, 1.5, 5.5}, {0, 0, 1, 1.0, 5.0}, {10, 0, 1, 2.0, 6.0},
      {12, 0, 0, U, U},    {-1, 0, 0, U, U},    {5, 1, 0, U, U},  // beyond the shorter section
      {5, -1, 0, U, U},
  };
  for (const Case& c : cases) {
    // Starting at 7 shows that a failed lookup overwrites both outputs with the undefined value
    // instead of leaving them alone.
    double distance = 7, elevation = 7;
    EXPECT_EQ(boSfClosedDitchGetPtAt(ditch, c.x, c.n, &distance, &elevation), c.found) << c.x << " " << c.n;
    EXPECT_DOUBLE_EQ(distance, c.distance) << c.x << " " << c.n;
    EXPECT_DOUBLE_EQ(elevation, c.elevation) << c.x << " " << c.n;
  }

  // An undefined point value stays undefined instead of being blended with -99999.
  vSfClosedDitchPtSetElevation(pSfClosedDitchSectNthPt(pSfClosedDitchFirstSect(ditch), 0), U);
  // The two outputs are judged separately: the result is 0 for the missing elevation, yet the
  // distance is still blended to 1.5.
  double distance = 0, elevation = 0;
  EXPECT_EQ(boSfClosedDitchGetPtAt(ditch, 5, 0, &distance, &elevation), 0);
  EXPECT_DOUBLE_EQ(distance, 1.5);
  EXPECT_EQ(elevation, U);
  EXPECT_EQ(boSfClosedDitchGetPtAt(nullptr, 5, 0, nullptr, nullptr), 0);
}

TEST(ClosedDitch, RunElevationModeStaysInItsRun) {
  Ditches d;
  // The stored order becomes 0, 10, break, 20, 30, 40, break, 50: three runs.
  SfClosedDitch* ditch = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 3));
  for (double x : {0.0, 10.0}) pSfClosedDitchInsertSect(ditch, x);
  pSfClosedDitchNewSect(ditch, nullptr)->chainage = U;
  for (double x : {20.0, 30.0, 40.0}) pSfClosedDitchNewSect(ditch, nullptr)->chainage = x;
  pSfClosedDitchNewSect(ditch, nullptr)->chainage = U;
  pSfClosedDitchNewSect(ditch, nullptr)->chainage = 50;

  // Setting the mode at 30 reaches back to 20 and on to 40, and stops at the breaks, which keep 0
  // themselves.
  vSfClosedDitchSectSetRunElevMode(pSfClosedDitchFindSect(ditch, 30), 2);
  std::vector<int> modes;
  for (auto* c = pSfClosedDitchFirstSect(ditch); c; c = pSfClosedDitchSectNext(c))
    modes.push_back(iSfClosedDitchSectGetElevMode(c));
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 0, 2, 2, 2, 0, 0}));
  EXPECT_EQ(boSfClosedDitchSectIsBreak(pSfClosedDitchSectPrev(pSfClosedDitchFindSect(ditch, 20))), 1);
  // 15 lies between 10 and 20, but a break parts them, so no section covers it; 25 lies inside a
  // run and yields the section at its far end, 30.
  EXPECT_EQ(pSfClosedDitchFindSectAt(ditch, 15), nullptr);
  EXPECT_EQ(pSfClosedDitchFindSectAt(ditch, 25), pSfClosedDitchFindSect(ditch, 30));
  // Breaks count as sections and take up an index, hence 8 in all and index 5 for 40.
  EXPECT_EQ(iSfClosedDitchSectCount(ditch), 8);
  EXPECT_EQ(iSfClosedDitchSectIndexOf(ditch, pSfClosedDitchFindSect(ditch, 40)), 5);
}

TEST(ClosedDitch, DitchForBuildFallsBackFromKind3ToKind1) {
  // Ditches of kind 1 numbered 41 and 42 (as the import keys them) and of kind 3 numbered 42.
  Ditches d;
  SfClosedDitch* k1n41 = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 41));
  SfClosedDitch* k1n42 = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 42));
  // Number 42 exists in both kinds, so it tells an own ditch from the fallback; 41 has no kind-3
  // ditch and forces the fallback.
  SfClosedDitch* k3n42 = pSfClosedDitchAdd(d.t, lSfLayerIdMake(3, 42));
  const struct {
    int kind, number;
    const SfClosedDitch* want;
  } cases[] = {
      {3, 41, k1n41},    // no ditch of its own: the kind-1 ditch of that number
      {3, 42, k3n42},    // its own ditch wins
      {1, 41, k1n41},    {1, 42, k1n42},
      {3, 43, nullptr},  // neither
      {2, 41, nullptr},  // only kind 3 falls back
      {4, 42, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.number));
    EXPECT_EQ(pSfClosedDitchFindForBuild(d.t, lSfLayerIdMake(c.kind, c.number)), c.want);
  }
  EXPECT_EQ(pSfClosedDitchFind(d.t, lSfLayerIdMake(3, 41)), nullptr) << "the plain lookup stays exact";
  EXPECT_EQ(pSfClosedDitchFindForBuild(nullptr, lSfLayerIdMake(3, 41)), nullptr);
}

TEST(ClosedDitch, DitchesByLayerSortedAndCopiedDeeply) {
  Ditches d;
  SfClosedDitch* d5 = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 5));
  SfClosedDitch* d2 = pSfClosedDitchAdd(d.t, lSfLayerIdMake(1, 2));
  SfClosedDitch* d5b = pSfClosedDitchAdd(d.t, lSfLayerIdMake(2, 5));
  // Number 2 was added after 5 yet comes first: adding places a ditch in order.
  EXPECT_EQ(iSfClosedDitchesIndexOf(d.t, d2), 0);
  EXPECT_EQ(iSfClosedDitchesIndexOf(d.t, d5), 1);
  EXPECT_EQ(iSfClosedDitchesIndexOf(d.t, d5b), 2);
  EXPECT_EQ(pSfClosedDitchFind(d.t, lSfLayerIdMake(2, 5)), d5b);
  EXPECT_EQ(pSfClosedDitchFind(d.t, lSfLayerIdMake(2, 2)), nullptr);

  // Sorting orders ditches by layer number and each ditch's sections inside their runs.
  vSfClosedDitchSetLayerId(d2, lSfLayerIdMake(1, 9));
  Sect(d5, 0, {});
  // The chainage is set after the section is placed, so its order is not settled until the sort.
  pSfClosedDitchNewSect(d5, pSfClosedDitchFirstSect(d5))->chainage = 8;
  vSfClosedDitchesSort(d.t);
  // The number leads over the kind: by kind first, 1/9 would come before 2/5.
  EXPECT_EQ(pSfClosedDitchFirst(d.t), d5);
  EXPECT_EQ(pSfClosedDitchNext(d5), d5b);
  EXPECT_EQ(pSfClosedDitchNext(d5b), d2);
  EXPECT_EQ(Chainages(d5), (std::vector<double>{0, 8}));
  vSfClosedDitchesSort(nullptr);

  SfClosedDitchSect* c = Sect(d5, 10, {{1, 2}});
  vSfClosedDitchSectSetElevMode(c, 3);
  Ditches copy;
  // The target starts with a ditch of its own, so the check of the first ditch below would notice
  // it left at the front.
  pSfClosedDitchAdd(copy.t, 1);
  vSfClosedDitchesCopy(copy.t, d.t);
  SfClosedDitch* c5 = pSfClosedDitchFirst(copy.t);
  EXPECT_EQ(lSfClosedDitchGetLayerId(c5), lSfLayerIdMake(1, 5));
  EXPECT_EQ(Chainages(c5), (std::vector<double>{0, 8, 10}));
  SfClosedDitchSect* cc = pSfClosedDitchLastSect(c5);
  EXPECT_EQ(iSfClosedDitchSectGetElevMode(cc), 3);
  // Changing the copy's distance to 9 must leave the source's at 1, which fails if the points are
  // shared.
  vSfClosedDitchPtSetDistance(pSfClosedDitchSectFirstPt(cc), 9);
  EXPECT_EQ(dSfClosedDitchPtGetDistance(pSfClosedDitchSectFirstPt(c)), 1);
  EXPECT_EQ(iSfClosedDitchSectGetPtIndex(cc, pSfClosedDitchSectLastPt(cc)), 0);
  EXPECT_EQ(iSfClosedDitchSectGetPtIndex(nullptr, pSfClosedDitchSectLastPt(cc)), -1);

  // Copies onto themselves keep the target.
  vSfClosedDitchesCopy(d.t, d.t);
  // A copy that emptied its target first would lose the source here; d5 and c must also stay
  // valid, as they are used again below.
  vSfClosedDitchCopy(d5, d5);
  vSfClosedDitchSectCopy(c, c);
  EXPECT_EQ(Chainages(d5), (std::vector<double>{0, 8, 10}));
  EXPECT_EQ(pSfClosedDitchSectNthPt(c, 0)->elevation, 2);
  EXPECT_EQ(pSfClosedDitchSectNthPt(c, 1), nullptr);

  // From here c must not be used, nor d2 after the next line.
  vSfClosedDitchRemoveSect(d5, c);
  vSfClosedDitchesRemove(d.t, d2);
  EXPECT_EQ(pSfClosedDitchNext(d5b), nullptr);
  // Clearing takes the sections but keeps the ditch, which can still be asked for its count.
  vSfClosedDitchClearSects(d5);
  EXPECT_EQ(iSfClosedDitchSectCount(d5), 0);
}

}  // namespace
