// Chainage ranges: merging, lookups, free gaps and the text form.
#include "roaddb/chainrange.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<double, double>>;

Pairs Of(const SfChainRange& r) {
  Pairs out;
  for (const SfChainInterval& i : r.Intervals()) out.emplace_back(i.from, i.to);
  return out;
}

// The intervals go in one at a time in the listed order, so each case decides what is already
// stored when the next one arrives.
SfChainRange Make(double tol, const Pairs& adds) {
  SfChainRange r(tol);
  for (auto [a, b] : adds) r.Add({a, b});
  return r;
}

TEST(ChainRange, AddMergesSortsAndAbsorbs) {
  struct Case {
    Pairs adds;
    Pairs expected;
  };
  // With tolerance 0.001 the step from 10 to 10.0005 is closed, while 10.002 leaves a gap of 0.002
  // and stays an interval of its own.
  const Case cases[] = {
      // A bridge that reaches the next interval within the tolerance swallows it.
      {{{0, 10}, {20, 30}, {10.0005, 19.9995}}, {{0, 30}}},
      {{{0, 10}, {5, 6}}, {{0, 10}}},
      {{{40, 50}, {35, 38}}, {{35, 38}, {40, 50}}},
      // An interval inside a later one is absorbed without shrinking it.
      {{{0, 5}, {6, 7}, {20, 30}, {4, 25}}, {{0, 30}}},
      {{{0, 10}, {10.002, 12}}, {{0, 10}, {10.002, 12}}},
  };
  for (const Case& c : cases) {
    SfChainRange r = Make(0.001, c.adds);
    EXPECT_EQ(Of(r), c.expected);
  }
}

TEST(ChainRange, LookupsUseTheTolerance) {
  SfChainRange r = Make(0.001, {{0, 10}, {20, 30}});
  EXPECT_TRUE(r.Contains(10.0008));
  EXPECT_FALSE(r.Contains(10.002));
  EXPECT_TRUE(r.Contains(-0.0005));
  EXPECT_EQ(r.Find(25), &r.Intervals()[1]);
  EXPECT_EQ(r.Find(15), nullptr);
  EXPECT_FALSE(SfChainRange().Contains(0.0));

  // The result holds whole intervals, not parts cut to 9..21, and has a tolerance of 0.0001
  // instead of r's 0.001.
  SfChainRange o = r.Overlapping({9, 21});
  EXPECT_EQ(o.Tolerance(), 0.0001);
  EXPECT_EQ(Of(o), (Pairs{{0, 10}, {20, 30}}));
  EXPECT_EQ(Of(r.Overlapping({11, 19})), Pairs{});

  SfChainRange moved(std::move(r));
  EXPECT_EQ(moved.Tolerance(), 0.001);
  EXPECT_EQ(moved.Clear(), 2u);
  EXPECT_TRUE(moved.Intervals().empty());
}

TEST(ChainRange, GapAround) {
  SfChainRange r = Make(0.001, {{0, 10}, {20, 30}});
  // The middles towards 5 and 25, (5+15)/2 = 10 and (15+25)/2 = 20, coincide here with the ends of
  // the occupied intervals.
  SfChainInterval g = r.GapAround(15, 5, 25);
  EXPECT_EQ(std::make_pair(g.from, g.to), std::make_pair(10.0, 20.0));
  SfChainInterval lim{12, 18};
  g = r.GapAround(15, 5, 25, &lim);
  EXPECT_EQ(std::make_pair(g.from, g.to), std::make_pair(12.0, 18.0));
  // Chainage 5 is occupied by 0..10, so there is no gap and both ends fall on the position asked
  // for.
  g = r.GapAround(5, 0, 8);
  EXPECT_EQ(std::make_pair(g.from, g.to), std::make_pair(5.0, 5.0));
  // Neighbours in the free stretch: the gap runs to the middles.
  g = r.GapAround(15, 13, 19);
  // 13 and 19 lie nearer than the occupied ends 10 and 20: (13+15)/2 = 14 and (15+19)/2 = 17.
  EXPECT_EQ(std::make_pair(g.from, g.to), std::make_pair(14.0, 17.0));
}

TEST(ChainRange, Text) {
  EXPECT_EQ(Make(0.001, {{12.25, 20}, {0, 10.5}}).ToString(), "0 - 10.5, 12.25 - 20");
  // Numbers are rounded to three decimals and lose trailing zeros, so -1.0004 becomes -1.
  EXPECT_EQ(Make(0.001, {{-1.0004, 100.1239}}).ToString(), "-1 - 100.124");
  EXPECT_EQ(SfChainRange().ToString(), "");
}

}  // namespace
