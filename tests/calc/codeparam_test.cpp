// The coded-parameter working list (insert, lookups, interpolation, base slope), the interval sweep,
// the merged view, the parameter-number catalogue and the end chainage of the centre line.
#include "calc/codeparam.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "calc/paramnumbers.h"
#include "design/nrmparams.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaineq.h"
#include "roaddb/sfdb.h"
#include "support/nrmtable.h"
#include "vx2gr.h"

namespace {

using vnt_test::NrmTable;

// Stored in nodes as an undefined value and handed back by lookups where nothing is in effect. The
// tests compare it exactly, so it has to be the very number the calculation uses.
constexpr double kUndef = -99999.0;

// The thread's working list, filled from a parameter table; freed at the end of the test.
class CodeParamTest : public testing::Test {
 protected:
  // The parameter object is freed as soon as the list is filled, so the nodes must stand on their
  // own afterwards. Table rows read chainage, side, value.
  DLinkList* Fill(const NrmTable& table) {
    SfNrmParams* nrm = vnt_test::MakeNrm(table);
    vSfXsCodeParamFillFromNrm(nrm, list());
    vSfNrmParamsFree(&nrm);
    return list();
  }
  DLinkList* list() const { return hold_.get(); }

  // The chainages of the chain of number and side, from its first node on.
  std::vector<double> Chain(int number, int side) const {
    std::vector<double> out;
    // The start chainage lies before any node used here, and a search before a chain gives its
    // first node. From there chainNext stays within one number and side, while the list itself
    // holds the nodes of all chains. Without such a chain the search gives null and the result is
    // empty.
    for (const SfXsCodeParam* n = pSfXsCodeParamFind(list(), number, side, -1e20); n; n = n->chainNext)
      out.push_back(n->chainage);
    return out;
  }

  SfXsCodeParamListHold hold_;
};

TEST_F(CodeParamTest, InsertDropsTheMiddleOfThreeEqualValuesExceptForSixty) {
  // The third insert puts 2.5 at 20 behind 2.5 at 0 and 10, which makes the node at 10 redundant
  // for number 100. Number 60 has to keep it, because the sweep treats a run of three equal nodes
  // differently from a pair.
  for (int number : {100, 60})
    for (double at : {0.0, 10.0, 20.0}) ASSERT_NE(pSfXsCodeParamInsert(list(), number, 1, at, 2.5), nullptr);
  EXPECT_EQ(Chain(100, 1), (std::vector<double>{0.0, 20.0}));
  EXPECT_EQ(Chain(60, 1), (std::vector<double>{0.0, 10.0, 20.0}));
  // Both chains share the one list: two nodes left of number 100 and three of number 60.
  EXPECT_EQ(iDLinkCount(list()), 5);
  // The chain links stay whole in both directions after the drop.
  const SfXsCodeParam* last = pSfXsCodeParamFind(list(), 100, 1, 20.0);
  EXPECT_EQ(last->chainPrev->chainage, 0.0);
  EXPECT_EQ(last->chainPrev->chainNext, last);
}

TEST_F(CodeParamTest, AChainNeverStartsUndefinedButMayGoOnUndefined) {
  // A refused insert returns null and leaves no node behind, so the list is still empty.
  EXPECT_EQ(pSfXsCodeParamInsert(list(), 100, 1, 0.0, kUndef), nullptr);
  EXPECT_EQ(list()->first, nullptr);
  ASSERT_NE(pSfXsCodeParamInsert(list(), 100, 1, 0.0, 5.0), nullptr);
  // Another side is another chain, which cannot start undefined either.
  EXPECT_EQ(pSfXsCodeParamInsert(list(), 100, 2, 10.0, kUndef), nullptr);
  EXPECT_NE(pSfXsCodeParamInsert(list(), 100, 1, 100.0, kUndef), nullptr);
  EXPECT_EQ(Chain(100, 1), (std::vector<double>{0.0, 100.0}));
  EXPECT_EQ(iDLinkCount(list()), 2);
  // A defined node before an undefined one keeps its value; the undefined node has none.
  EXPECT_EQ(dSfXsCodeParamValueAt(list(), 100, 1, 50.0), 5.0);
  EXPECT_EQ(dSfXsCodeParamValueAt(list(), 100, 1, 150.0), kUndef);
}

TEST_F(CodeParamTest, FillPutsValuesForBothSidesIntoBothChains) {
  // Side 0 stands for both sides, so the value at 0 lands in chain 1 and in chain 2. The value at
  // 50 is for side 1 alone and the one of number 110 for side 2 alone.
  Fill({{100, {{0.0, 0, 1.0}, {50.0, 1, 2.0}}}, {110, {{10.0, 2, 3.0}}}});
  EXPECT_EQ(Chain(100, 1), (std::vector<double>{0.0, 50.0}));
  EXPECT_EQ(Chain(100, 2), (std::vector<double>{0.0}));
  EXPECT_EQ(Chain(110, 1), std::vector<double>{});
  EXPECT_EQ(Chain(110, 2), (std::vector<double>{10.0}));
  EXPECT_EQ(pSfXsCodeParamFind(list(), 120, 1, 0.0), nullptr);
}

TEST_F(CodeParamTest, ValuesInterpolateBetweenNodesAndHoldBeyondTheLast) {
  Fill({{100, {{0.0, 1, 1.0}, {100.0, 1, 3.0}}}});
  struct Case {
    double at;
    double value;
  };
  // At 50, halfway between the nodes, the value is 1 + (3 - 1) * 0.5 = 2. At -1 it is undefined
  // although the node search returns the first node there, so a caller of the search must compare
  // the chainage itself before using the node's value.
  for (const Case& c : std::vector<Case>{{-1.0, kUndef}, {0.0, 1.0}, {50.0, 2.0}, {100.0, 3.0}, {150.0, 3.0}}) {
    SCOPED_TRACE(c.at);
    EXPECT_DOUBLE_EQ(dSfXsCodeParamValueAt(list(), 100, 1, c.at), c.value);
  }
  EXPECT_EQ(dSfXsCodeParamValueAt(list(), 100, 2, 50.0), kUndef);  // no chain on the right
  EXPECT_EQ(pSfXsCodeParamFind(list(), 100, 1, -1.0)->chainage, 0.0);  // before the chain: its first node
  // The search gives the last node at or before the chainage, not the nearest one: 99 still
  // belongs to the node at 0.
  EXPECT_EQ(pSfXsCodeParamFind(list(), 100, 1, 99.0)->chainage, 0.0);
}

TEST_F(CodeParamTest, AnUndefinedNumberTakesTheBaseSlope) {
  struct Case {
    const char* what;
    NrmTable table;
    double expected;
  };
  // The number's own value wins over the sum of 111 and 212, here 0.03 + 0.01 = 0.04. A missing
  // part counts as zero, so with neither of them the result is 0 and not the undefined value.
  const std::vector<Case> cases = {
      {"own value", {{311, {{0.0, 0, 0.07}}}, {111, {{0.0, 0, 0.03}}}}, 0.07},
      {"111 and 212", {{111, {{0.0, 0, 0.03}}}, {212, {{0.0, 0, 0.01}}}}, 0.04},
      {"111 alone", {{111, {{0.0, 0, 0.03}}}}, 0.03},
      {"212 alone", {{212, {{0.0, 0, 0.01}}}}, 0.01},
      {"neither", {{100, {{0.0, 0, 5.0}}}}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all the cases, so the list is emptied before each fill. A 311 left over
    // from the first case would answer 0.07 in the later ones.
    pSfXsCodeParamListInit();
    Fill(c.table);
    EXPECT_DOUBLE_EQ(dSfXsCodeParamValueOrBase(list(), 311, 1, 10.0), c.expected);
  }
}

// Initialising the thread's list again frees what an earlier use left on it (the leak check of the
// sanitizer run sees the rest), and each thread has a list of its own.
TEST_F(CodeParamTest, InitialisingFreesAnEarlierUseAndListsArePerThread) {
  Fill({{100, {{0.0, 0, 1.0}, {50.0, 0, 2.0}}}});
  DLinkList* again = pSfXsCodeParamListInit();
  // The list is emptied in place: a pointer taken earlier still points to the thread's list, but
  // pointers to its old nodes are dead.
  EXPECT_EQ(again, list());
  EXPECT_EQ(again->first, nullptr);
  EXPECT_EQ(again->objSize, sizeof(SfXsCodeParam));

  Fill({{100, {{0.0, 0, 1.0}}}});
  // Stays -1 if the thread never gets as far as counting.
  int otherCount = -1;
  std::thread other([&] {
    DLinkList* own = pSfXsCodeParamListInit();
    pSfXsCodeParamInsert(own, 200, 1, 0.0, 1.0);
    // The 100 marks a list shared with the test's thread, so exactly 1 means one node on a list of
    // its own. The count is read only after the join, which keeps the two threads from racing for
    // it.
    otherCount = iDLinkCount(own) + (own == list() ? 100 : 0);
    // Left on the thread: it goes with the thread.
  });
  other.join();
  EXPECT_EQ(otherCount, 1);
  // The single value for side 0 made one node in each side's chain, and the other thread's work
  // has not touched them.
  EXPECT_EQ(iDLinkCount(list()), 2);
}

// A plain copy of one result interval, with the values in the order in which the sweep's numbers
// were requested.
struct Interval {
  double from;
  double to;
  std::vector<double> values;
  bool operator==(const Interval&) const = default;
};

// Lets gtest print the intervals readably when a comparison fails. It must stay in the namespace
// of Interval to be found.
std::ostream& operator<<(std::ostream& os, const Interval& iv) {
  os << "[" << iv.from << ", " << iv.to << "]";
  for (double v : iv.values) os << " " << v;
  return os;
}

std::vector<Interval> Intervals(const SfXsParamSweep& sweep) {
  std::vector<Interval> out;
  for (auto* iv = static_cast<const SfXsParamInterval*>(sweep.result.first); iv;
       iv = static_cast<const SfXsParamInterval*>(iv->link.next))
    out.push_back({iv->from, iv->to, std::vector<double>(iv->values, iv->values + sweep.count)});
  return out;
}

// An interval carries the values in effect at its start, also for interpolated numbers: 111 going
// from 1 at 0 to 2 at 100 gives 1 for the whole of 0 to 100.
TEST_F(CodeParamTest, SweepBreaksWhereTheSweptValuesChange) {
  struct Case {
    const char* what;
    NrmTable table;
    std::vector<int> numbers;
    std::vector<Interval> expected;
  };
  // Insertion spares number 60 from losing equal nodes, so joining its nodes at 0, 100 and 200
  // into one interval up to 300 is the sweep's own doing.
  const std::vector<Case> cases = {
      {"stepwise number breaks where its value changes",
       {{9001, {{0.0, 1, 1.0}, {100.0, 1, 1.0}, {200.0, 1, 0.0}}}},
       {9001},
       {{0.0, 200.0, {1.0}}, {200.0, 1000.0, {0.0}}}},
      {"interpolated number breaks at every node",
       {{111, {{0.0, 1, 1.0}, {100.0, 1, 2.0}, {200.0, 1, 3.0}}}},
       {111},
       {{0.0, 100.0, {1.0}}, {100.0, 200.0, {2.0}}, {200.0, 1000.0, {3.0}}}},
      {"a chain that starts later carries no value before it",
       {{9002, {{0.0, 1, 1.0}}}, {9001, {{50.0, 1, 2.0}}}},
       {9002, 9001},
       {{0.0, 50.0, {1.0, kUndef}}, {50.0, 1000.0, {1.0, 2.0}}}},
      {"a run of more than two equal interpolated nodes is one interval",
       {{60, {{0.0, 1, 1.0}, {100.0, 1, 1.0}, {200.0, 1, 1.0}, {300.0, 1, 2.0}}}},
       {60},
       {{0.0, 300.0, {1.0}}, {300.0, 1000.0, {2.0}}}},
      {"two equal interpolated nodes are not",
       {{60, {{0.0, 1, 1.0}, {100.0, 1, 1.0}, {200.0, 1, 2.0}}}},
       {60},
       {{0.0, 100.0, {1.0}}, {100.0, 200.0, {1.0}}, {200.0, 1000.0, {2.0}}}},
      {"nodes before the range start it with the value in effect",
       {{9001, {{-500.0, 1, 3.0}, {500.0, 1, 4.0}, {2000.0, 1, 5.0}}}},
       {9001},
       {{0.0, 500.0, {3.0}}, {500.0, 1000.0, {4.0}}}},
      {"an undefined node ends the value", {{9001, {{0.0, 1, 1.0}, {400.0, 1, kUndef}}}}, {9001},
       {{0.0, 400.0, {1.0}}, {400.0, 1000.0, {kUndef}}}},
      {"nothing in effect", {{9001, {{1500.0, 1, 1.0}}}, {9002, {{0.0, 2, 1.0}}}}, {9001, 9002}, {}},
  };
  // The sweep is clipped to this range: a node at -500 supplies the value from 0 on, a node at
  // 2000 makes no break, and the last interval ends at 1000.
  const DblRange range{0.0, 1000.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pSfXsCodeParamListInit();
    Fill(c.table);
    SfXsParamSweep sweep;
    for (int n : c.numbers) {
      // The number and its side share one index, so count may go up only after both are written.
      sweep.numbers[sweep.count] = n;
      sweep.sides[sweep.count++] = 1;
    }
    // With nothing in effect the sweep returns 0 and leaves no interval. In that case 9001 starts
    // at 1500, beyond the range, and 9002 exists only on side 2 while side 1 is asked for.
    EXPECT_EQ(boSfXsParamSweep(&sweep, list(), &range), c.expected.empty() ? 0 : 1);
    EXPECT_EQ(Intervals(sweep), c.expected);
  }
}

TEST_F(CodeParamTest, SweepOfAReversedRangeGivesNothingAndASecondSweepReplacesTheFirst) {
  Fill({{9001, {{0.0, 0, 1.0}}}});
  SfXsParamSweep sweep({9001}, 2);
  const DblRange range{0.0, 100.0};
  EXPECT_EQ(boSfXsParamSweep(&sweep, list(), &range), 1);
  EXPECT_EQ(Intervals(sweep), (std::vector<Interval>{{0.0, 100.0, {1.0}}}));
  const DblRange reversed{100.0, 0.0};
  // The sweep still holds the interval of the first run here. A run that fails must drop it too,
  // or a caller would read old results.
  EXPECT_EQ(boSfXsParamSweep(&sweep, list(), &reversed), 0);
  EXPECT_EQ(sweep.result.first, nullptr);
}

TEST_F(CodeParamTest, MergedViewSortsByChainageKeepingRequestOrderAtOneChainage) {
  Fill({{210, {{0.0, 1, 3.0}, {100.0, 1, 3.5}, {300.0, 1, 4.0}}},
        {211, {{50.0, 1, 0.02}, {100.0, 1, 0.03}}},
        {212, {{20.0, 2, 0.01}}}});
  // At chainage 100 the node of 211 comes before that of 210 because 211 is requested first, not
  // by number. Number 212 has values on side 2 only and adds nothing to a view of side 1.
  SfXsParamSweep merged({211, 210, 212}, 1);
  vSfXsCodeParamMergedNodes(&merged, list());
  struct Node {
    double chainage;
    int number;
    double value;
    bool operator==(const Node&) const = default;
  };
  std::vector<Node> nodes;
  // The result list holds parameter nodes after a merge but intervals after a sweep, so the cast
  // has to match the call that filled it.
  for (auto* n = static_cast<const SfXsCodeParam*>(merged.result.first); n;
       n = static_cast<const SfXsCodeParam*>(n->link.next))
    nodes.push_back({n->chainage, n->number, n->value});
  EXPECT_EQ(nodes, (std::vector<Node>{{0.0, 210, 3.0}, {50.0, 211, 0.02}, {100.0, 211, 0.03}, {100.0, 210, 3.5},
                                      {300.0, 210, 4.0}}));
}

TEST(CodeParamStepwiseTest, StepwiseWhenNoRequestedNumberInterpolates) {
  const SfXsParamSweep steps({9001, 9002}, 1);
  // One interpolating number, 111, is enough to make the whole request not stepwise; a request
  // without numbers counts as stepwise.
  const SfXsParamSweep ramps({9001, 111}, 1);
  const SfXsParamSweep none;
  EXPECT_EQ(boSfXsParamsStepwise(&steps), 1);
  EXPECT_EQ(boSfXsParamsStepwise(&ramps), 0);
  EXPECT_EQ(boSfXsParamsStepwise(&none), 1);
}

TEST(ParamNumbersTest, CatalogueRowsAndLookups) {
  const auto rows = SfXsParamNumbersRows();
  ASSERT_EQ(rows.size(), 165u);
  // Gives the row index of a number, or -1, so that the checks below can pin down the order of the
  // rows and not just their presence.
  auto at = [&](int number) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].number == number) return static_cast<int>(i);
    return -1;
  };
  // Width then slope of each surface, the extra numbers behind their surfaces, 791 before 790.
  EXPECT_EQ(at(11), at(10) + 1);
  EXPECT_EQ(at(212), at(211) + 1);
  // 591 follows 581 directly because there is no row 590 between them.
  EXPECT_EQ(at(591), at(581) + 1);
  EXPECT_EQ(at(791), at(711) + 1);
  EXPECT_EQ(at(790), at(791) + 1);
  EXPECT_EQ(at(1111), at(781) + 1);
  EXPECT_EQ(rows.back().number, 9201);
  EXPECT_EQ(at(590), -1);  // majors 5 to 7 stop at index 8

  struct Case {
    int number;
    int cls;
    double code;
    int kind;
  };
  // The kind cannot be derived from the class: 111, 20 and 790 all have class 0 but kinds 1, 2 and
  // 4.
  for (const Case& c : std::vector<Case>{{9001, -2, 0.0, 0},
                                         {1312, 50, 3.07, 4},
                                         {111, 0, 1.01, 1},
                                         {790, 0, 7.01, 4},
                                         {20, 0, 0.02, 2},
                                         {1162, 70, 0.0, 4},
                                         {1910, 5, 0.0, 4}}) {
    SCOPED_TRACE(c.number);
    const SfXsParamClassCode found = SfXsParamNumberFind(c.number);
    EXPECT_EQ(found.cls, c.cls);
    EXPECT_DOUBLE_EQ(found.code, c.code);
    EXPECT_EQ(iSfXsParamNumberGetKind(c.number), c.kind);
  }
}

TEST(CentreLineEndChainTest, RoadsOfTypeTwoWithChainEquationsEndWithTheirCentreLine) {
  struct Case {
    const char* what;
    int roadType;
    bool chainEqs;
    bool centre;
    double expected;
  };
  // The centre line runs 60 by 80, so it is 100 long, and from its start chainage 250 it ends at
  // 350. The chain equation at 300 does not shift that sum. In the other cases the caller's
  // default of -1 comes back.
  const std::vector<Case> cases = {
      {"type 2 with chain equations", 2, true, true, 250.0 + 100.0},
      {"type 2 without chain equations", 2, false, true, -1.0},
      {"other type", 1, true, true, -1.0},
      {"no centre line", 2, true, false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfDb* db = SfDbCreate();
    vSfDbSetRoadType(db, c.roadType);
    SfAlignLineSet* set = SfAlignCreate();
    GrLine* l = SfAlignCreateLineWithId(set, 1, 0);
    LiLineAddP(l, nullptr, GeoPoint3d{1000.0, 2000.0, 0.0});
    LiLineAddP(l, nullptr, GeoPoint3d{1060.0, 2080.0, 0.0});
    vSfAlignLineSetCentre(set->lines, l, c.centre ? 1 : 0);
    vSfAlignLineSetStartChain(l, 250.0);
    if (c.chainEqs) vSfAlignLineSetChainEqs(l, new SfChainEqs{{300.0, 320.0, "eq"}});
    vSfDbSetAlignLines(db, set);
    EXPECT_NEAR(dSfXsCentreLineEndChain(db, -1.0), c.expected, 1e-9);
    vSfDbDelete(db);
  }
  // A default other than -1 shows that the argument itself is returned when there is no database.
  EXPECT_EQ(dSfXsCentreLineEndChain(nullptr, 7.0), 7.0);
}

}  // namespace
