// The walk over a section's pavement layer lines: ascending numbers 50 to 73 of one kind only.
#include "calc/graduallayers.h"

#include <gtest/gtest.h>

#include <vector>

#include "roaddb/layerid.h"
#include "support/sectlines.h"

namespace {

TEST(PavementLineWalk, AscendingNumbersOfOneKind) {
  vnt_test::Sect sect;
  // Added out of order, with lines of other numbers and another kind in between.
  for (int number : {73, 5, 60, 50, 74, 52, 49})
    sect.Add(lSfLayerIdMake(3, number), {{0, 10}});
  sect.Add(lSfLayerIdMake(4, 51), {{0, 10}});
  std::vector<int> seen;
  for (SfSectionLine* l = pSfXsFirstPavementLine(sect.s, 3); l; l = pSfXsNextPavementLine(sect.s, l))
    seen.push_back(iSfLayerIdGetNumber(l->id));
  EXPECT_EQ(seen, (std::vector<int>{50, 52, 60, 73}));
  EXPECT_EQ(pSfXsFirstPavementLine(sect.s, 5), nullptr);
  // A line outside the range has no next pavement line.
  EXPECT_EQ(pSfXsNextPavementLine(sect.s, pSfSectFindLine(sect.s, lSfLayerIdMake(3, 5))), nullptr);
}

}  // namespace
