#include "design/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Q = Quantity<>;

TEST(Quantity, EqualityConvertsTheRightHandOperand) {
  struct Case {
    Q a, b;
    bool equal;
  };
  const Case cases[] = {
      {{1.0, {1, 1}}, {1000.0, {1, 1000}}, true},
      {{1000.0, {1, 1000}}, {1.0, {1, 1}}, true},
      {{1.0, {1, 1}}, {1.00002, {1, 1}}, false},
      {{1.0, {1, 1}}, {1.000009, {1, 1}}, true},
      {{1.0, {1, 1}}, {0.999989, {1, 1}}, false},
      {{80.0, {1, 1}}, {22.222222222, {18, 5}}, true},  // m/s against km/h
      {{3.5, {1, 1}}, {350.0, {1, 100}}, true},
      {{NAN, {1, 1}}, {NAN, {1, 1}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.value << " " << c.b.value << ":" << c.b.ratio.denominator;
}

TEST(Quantity, ConversionOrderAndZeroRatios) {
  // ((n_from * v) / n_to) * d_to / d_from.
  EXPECT_DOUBLE_EQ(Q({2.0, {3, 4}}).ValueIn({5, 7}), ((3 * 2.0) / 5) * 7 / 4);
  EXPECT_DOUBLE_EQ(ConvertQuantityValue({1, 1}, 1.5, {1, 1000}), 1500.0);

  // A ratio with a zero number leaves the value as it is instead of dividing by zero.
  const UnitRatio zeros[] = {{0, 1}, {1, 0}, {0, 0}};
  for (UnitRatio z : zeros) {
    EXPECT_EQ(ConvertQuantityValue(z, 2.5, {1, 100}), 2.5);
    EXPECT_EQ(ConvertQuantityValue({1, 100}, 2.5, z), 2.5);
    EXPECT_EQ(ConvertIntQuantityValue(z, 7, {3, 1}), 7u);
    EXPECT_EQ(ConvertIntQuantityValue({3, 1}, 7, z), 7u);
    EXPECT_TRUE((Q{2.5, z} == Q{2.5, {1, 1}}));
  }
}

TEST(IntQuantity, TruncatingConversionAndExactEquality) {
  struct Case {
    UnitRatio from;
    uint32_t v;
    UnitRatio to;
    uint32_t want;
  };
  const Case cases[] = {
      {{1, 1}, 7, {2, 1}, 3},      // 7 / 2 truncates
      {{2, 1}, 3, {1, 1}, 6},
      {{1, 3}, 10, {1, 1}, 3},     // divided last
      {{1, 1}, 10, {1, 3}, 30},
      {{3, 1}, 10, {2, 1}, 15},
      // The steps run in 64 bits: 4e9 * 1000 does not wrap.
      {{1000, 1}, 4000000000u, {1000, 1}, 4000000000u},
      {{65535, 1}, 4294967295u, {65535, 65535}, 4294967295u},
      // A result beyond 32 bits gives the largest u32.
      {{1, 1}, 4000000000u, {1, 2}, std::numeric_limits<uint32_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertIntQuantityValue(c.from, c.v, c.to), c.want) << c.v;
    EXPECT_EQ((IntQuantity<>{c.v, c.from}.ValueIn(c.to)), c.want) << c.v;
  }

  // Equality converts the right-hand side and compares exactly, so it need not be symmetric.
  const IntQuantity<> seven{7, {1, 1}}, threeHalves{3, {2, 1}};
  EXPECT_FALSE(seven == threeHalves);  // 3 in 2:1 is 6 in 1:1
  EXPECT_TRUE(threeHalves == seven);   // 7 in 1:1 is 3 in 2:1
  EXPECT_TRUE((IntQuantity<>{1000, {1, 1}} == IntQuantity<>{1, {1000, 1}}));
}

TEST(Quantity, OptionalsAndPairs) {
  using O = OptQuantity<qty::Speed>;
  EXPECT_FALSE((O{Quantity<qty::Speed>{}} == O{}));  // engaged at 0.0 against not engaged
  EXPECT_TRUE(O{} == O{});
  EXPECT_TRUE((O{{80.0, {1, 1}}} == O{{80.000001, {1, 1}}}));
  EXPECT_FALSE(OptDouble{NAN} == OptDouble{NAN});
  EXPECT_FALSE(OptDouble{0.0} == OptDouble{});
  EXPECT_TRUE(OptBool{} == OptBool{});
  EXPECT_FALSE(OptBool{false} == OptBool{});
  EXPECT_TRUE((OptIntQuantity<qty::Traffic>{{1000, {1, 1}}} == OptIntQuantity<qty::Traffic>{{1, {1000, 1}}}));

  using P = QuantityPair<qty::Radius, qty::Speed>;
  const P a{{100.0, {1, 1}}, {60.0, {1, 1}}};
  EXPECT_TRUE((a == P{{0.1, {1000, 1}}, {60.000009, {1, 1}}}));
  EXPECT_FALSE((a == P{{100.0, {1, 1}}, {60.00002, {1, 1}}}));
  EXPECT_FALSE((a == P{{100.00002, {1, 1}}, {60.0, {1, 1}}}));
  EXPECT_TRUE((std::vector<P>{a, P{}} == std::vector<P>{a, P{}}));
  EXPECT_FALSE((std::vector<P>{a, P{}} == std::vector<P>{a}));
}

TEST(QuantityVector, GetSetAndExactEquality) {
  using V = QuantityVector<qty::Width>;
  const V v({1, 1}, {0.0, 3.5});
  struct Get {
    size_t i;
    double value;
  };
  for (Get g : {Get{0, 0.0}, Get{1, 3.5}, Get{5, 0.0}}) {
    const Quantity<qty::Width> q = v.Get(g.i);
    EXPECT_EQ(q.value, g.value) << g.i;
    EXPECT_EQ(q.ratio, (UnitRatio{1, 1})) << g.i;
  }
  EXPECT_FALSE(v.HasValue(0));
  EXPECT_TRUE(v.HasValue(1));
  EXPECT_DOUBLE_EQ(v.GetValueIn(1, {1, 100}), 350.0);

  // A present value keeps the vector's ratio; an absent one reads as 1:1.
  EXPECT_EQ(V({1, 100}, {-5.0, 350.0}).Get(1).ratio, (UnitRatio{1, 100}));
  EXPECT_EQ(V({1, 100}, {-5.0, 350.0}).Get(0).ratio, (UnitRatio{1, 1}));

  V cm({1, 100}, {});
  cm.Set(3, {2.0, {1, 1}});
  EXPECT_EQ(cm.GetValues(), (std::vector<double>{0.0, 0.0, 0.0, 200.0}));
  cm.SetValue(1, 7.0);
  EXPECT_EQ(cm.GetValues(), (std::vector<double>{0.0, 7.0, 0.0, 200.0}));
  cm.SetRatio({1, 1000});
  EXPECT_EQ(cm.GetValues()[3], 200.0);  // a new ratio does not convert

  EXPECT_TRUE(V({1, 1}, {3.5}) == V({1, 100}, {350.0}));
  EXPECT_FALSE(V({1, 1}, {3.5}) == V({1, 1}, {3.50001}));  // no tolerance
  EXPECT_FALSE(V({1, 1}, {3.5}) == V({1, 1}, {3.5, 3.5}));
  EXPECT_TRUE(V({1, 1}, {3.5}) != V({1, 1}, {NAN}));
  EXPECT_TRUE(V() == V({1, 1000}, {}));
}

}  // namespace
