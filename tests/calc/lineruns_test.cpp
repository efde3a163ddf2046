// Joining the runs of a section line.
#include "calc/lineruns.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/calcsection.h"
#include "support/sectlines.h"

namespace {

using vnt_test::G;
using vnt_test::P;

TEST(LineRuns, JoinsRunsWhoseEndsMeet) {
  struct Case {
    const char* name;
    std::vector<P> in, out;
  };
  const Case cases[] = {
      {"end meets start", {{0, 0, 1}, {1, 1, 2}, {1, G}, {1, 1, 3}, {2, 0, 4}}, {{0, 0, 1}, {1, 1, 2}, {2, 0, 4}}},
      {"end meets end", {{0, 0, 1}, {1, 1, 2}, {1.5f, G}, {2, 0, 3}, {1, 1, 4}}, {{0, 0, 1}, {1, 1, 2}, {2, 0, 3}}},
      {"start meets start", {{1, 1, 1}, {2, 0, 2}, {2, G}, {1, 1, 3}, {0, 0, 4}}, {{0, 0, 4}, {1, 1, 1}, {2, 0, 2}}},
      {"start meets end", {{1, 1, 1}, {2, 0, 2}, {2, G}, {0, 0, 3}, {1, 1, 4}}, {{0, 0, 3}, {1, 1, 1}, {2, 0, 2}}},
      {"a chain found out of order",
       {{0, 0}, {1, 1}, {1, G}, {2, 2}, {3, 3}, {3, G}, {1, 1}, {2, 2}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"runs that do not meet keep one gap", {{0, 0}, {1, 1}, {1, G}, {1, G}, {2, 0}, {3, 0}},
       {{0, 0}, {1, 1}, {1, G}, {2, 0}, {3, 0}}},
      {"right to left is reversed", {{5, 0, 1}, {0, 1, 2}, {-5, 0, 3}}, {{-5, 0, 3}, {0, 1, 2}, {5, 0, 1}}},
      // The second point is within 0.001 of the first and goes; the first is not compared again, so
      // the third (0.001 from it) stays.
      {"doubled points", {{0, 0}, {0.0005f, 0}, {0.001f, 0}, {1, 0}}, {{0, 0}, {0.001f, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vnt_test::Line line(c.in);
    vSfCalcJoinLineRuns(line.line);
    vnt_test::ExpectRows(line.line, c.out, 1e-6f);
  }
  vSfCalcJoinLineRuns(nullptr);
}

TEST(LineRuns, RunWalksAndSinglePointRuns) {
  vnt_test::Line line({{0, G}, {0, 0}, {1, G}, {1, 1}, {2, 2}, {3, 3}, {3, G}, {4, 0}, {5, 0}});
  SfSectionPoint* first = pSfCalcFirstRun(line.line);
  EXPECT_EQ(first, line.At(3));  // the lone point (0, 0) starts no run
  EXPECT_EQ(pSfCalcRunEnd(line.At(4)), line.At(5));
  EXPECT_EQ(pSfCalcRunStart(line.At(5)), line.At(3));
  EXPECT_EQ(pSfCalcNextRun(first), line.At(7));
  EXPECT_EQ(pSfCalcNextRun(line.At(7)), nullptr);
  // A run of one point joins nothing, even where it meets.
  vnt_test::Line lone({{0, 0}, {1, 1}, {1, G}, {1, 1}});
  EXPECT_EQ(pSfCalcJoinRuns(lone.line, lone.At(0), lone.At(3)), nullptr);
  EXPECT_EQ(iSfSectLineCountPts(lone.line), 4);
}

}  // namespace
