// The upgrade of older road-parameter tables: each step on a small table, the steps together in their
// order, repeated entries of one number, and undefined values that stay undefined.
#include "calc/nrmupgrade.h"

#include <gtest/gtest.h>

#include "design/nrmparams.h"
#include "support/nrmtable.h"

namespace {

using vnt_test::DumpNrm;
using vnt_test::MakeNrm;
using vnt_test::NrmTable;

// Runs the whole table upgrade on small hand-written tables and compares the outcome with a
// literal table. Each case is built into a parameter list, upgraded in place through the same
// pointer, then dumped back to rows, so the order of entries counts as well as their values. Null
// tables are tried apart, on the upgrade and on its single steps. U marks an undefined value in
// the rows.
constexpr double U = -99999.0;

// A table row is a number with its entries, each entry being chainage, code and value: {210, {{30,
// 2, 4.0}}} is 4.0 at chainage 30 for code 2.
struct UpgradeCase {
  const char* what;   // what the case shows
  NrmTable input;     // the table as read
  NrmTable expected;  // the table after the upgrade, in list order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UpgradeCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.what; }

class NrmUpgradeTest : public testing::TestWithParam<UpgradeCase> {};

TEST_P(NrmUpgradeTest, GivesTheExpectedTable) {
  const UpgradeCase& c = GetParam();
  SfNrmParams* nrm = MakeNrm(c.input);
  vSfXsBuildUpgradeNrmTables(nrm);
  // EXPECT rather than ASSERT, so that a mismatch still goes on to free the list.
  EXPECT_EQ(DumpNrm(nrm), c.expected) << c.what;
  vSfNrmParamsFree(&nrm);
}

// A split stores the magnitude over 100 and a sign of 100 or -100: -2.5 becomes 0.025 and -100.
// For 412 at chainage 50, 411 interpolates to 3.0 and 3.0 / 3.0 gives 1.0; at 0 the sign is
// dropped, |-1.0| / 2.0 = 0.5. Repeated entries differ by step: two of 510 stay two entries of
// 511, while two of 210 merge into one 210 and one 211, listed ahead of the 511s although read
// after them.
INSTANTIATE_TEST_SUITE_P(
    Steps, NrmUpgradeTest,
    testing::Values(
        UpgradeCase{"211 moves aside to 221 before 210 is split into magnitude 210 and sign 211; zero and "
                    "undefined give 0 and an undefined sign",
                    {{220, {{0, 0, 1.5}}}, {211, {{0, 0, 3.0}}}, {210, {{0, 0, -2.5}, {10, 1, 0.0}, {20, 0, U}, {30, 2, 4.0}}}},
                    {{210, {{0, 0, 0.025}, {10, 1, 0.0}, {20, 0, 0.0}, {30, 2, 0.04}}},
                     {211, {{0, 0, -100.0}, {10, 1, U}, {20, 0, U}, {30, 2, 100.0}}},
                     {220, {{0, 0, 1.5}}},
                     {221, {{0, 0, 3.0}}}}},
        UpgradeCase{"340 splits into 340 and 341 the same way",
                    {{340, {{5, 0, 150.0}, {8, 0, -0.5}}}},
                    {{340, {{5, 0, 1.5}, {8, 0, 0.005}}}, {341, {{5, 0, 100.0}, {8, 0, -100.0}}}}},
        UpgradeCase{"412 becomes 410 relative to 411 at the same chainage (interpolated); 412 is removed; an "
                    "undefined 412 stays undefined",
                    {{411, {{0, 0, 2.0}, {100, 0, 4.0}}}, {412, {{0, 0, -1.0}, {50, 0, 3.0}, {200, 0, U}}}},
                    {{410, {{0, 0, 0.5}, {50, 0, 1.0}, {200, 0, U}}}, {411, {{0, 0, 2.0}, {100, 0, 4.0}}}}},
        UpgradeCase{"412 without 411 gives 410 = 0 at each of its chainages",
                    {{412, {{0, 0, 1.0}, {40, 2, 3.0}}}},
                    {{410, {{0, 0, 0.0}, {40, 2, 0.0}}}}},
        UpgradeCase{"411 of another code does not count for 412",
                    {{411, {{0, 1, 2.0}}}, {412, {{0, 2, 1.0}}}},
                    {{410, {{0, 2, 0.0}}}, {411, {{0, 1, 2.0}}}}},
        UpgradeCase{"420 stays and 421 gets 0 at each of its chainages and codes",
                    {{420, {{5, 0, 1.2}, {15, 2, 1.3}}}},
                    {{420, {{5, 0, 1.2}, {15, 2, 1.3}}}, {421, {{5, 0, 0.0}, {15, 2, 0.0}}}}},
        UpgradeCase{"the pairs 510/511, 610/611 and 710/711 exchange their numbers, in place",
                    {{510, {{0, 0, 1.0}}}, {511, {{0, 0, 2.0}}}, {610, {{0, 0, 3.0}}}, {711, {{0, 0, 4.0}}}},
                    {{511, {{0, 0, 1.0}}}, {510, {{0, 0, 2.0}}}, {611, {{0, 0, 3.0}}}, {710, {{0, 0, 4.0}}}}},
        UpgradeCase{"two entries of one number are both renumbered and both split",
                    {{510, {{0, 0, 1.0}}}, {510, {{9, 0, 2.0}}}, {210, {{0, 0, 200.0}}}, {210, {{9, 0, -300.0}}}},
                    {{210, {{0, 0, 2.0}, {9, 0, 3.0}}}, {211, {{0, 0, 100.0}, {9, 0, -100.0}}},
                     {511, {{0, 0, 1.0}}}, {511, {{9, 0, 2.0}}}}},
        UpgradeCase{"a table without any of the numbers is left as it is",
                    {{110, {{0, 0, 1.0}}}, {9001, {{3, 1, -2.0}}}, {230, {}}},
                    {{110, {{0, 0, 1.0}}}, {9001, {{3, 1, -2.0}}}, {230, {}}}},
        UpgradeCase{"an empty table stays empty", {}, {}}));

// There is nothing to compare, so only a crash fails this test. The steps are also called one by
// one, since the whole upgrade returning early on null would not show that each step copes alone.
TEST(NrmUpgradeSeparateTest, NullTableIsIgnored) {
  vSfXsBuildUpgradeNrmTables(nullptr);
  vSfXsNrmRenumberPair(nullptr, 1, 2, 3, 4);
  vSfXsNrmSplitSigned(nullptr, 210, 210, 211);
  vSfXsNrmMake410From412(nullptr);
  vSfXsNrmAdd421From420(nullptr);
}

}  // namespace
