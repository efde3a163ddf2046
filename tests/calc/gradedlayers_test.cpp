// The clip of a layer line at two lines, or at a polygon when neither line cuts it.
#include "calc/gradedlayers.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/calcsection.h"
#include "support/regionpolys.h"
#include "support/sectlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::Line;
using vnt_test::P;

TEST(GradedLayerClip, LinesFirstThenPolygon) {
  const std::vector<P> flat = {{-10, 0}, {0, 0}, {10, 0}};
  const auto box = vnt_test::MakePolygon(vnt_test::Box(-20, -1, 4, 1));
  struct Case {
    const char* name;
    std::vector<P> a, b;
    bool withPolygon;
    bool result;
    std::vector<P> out;
  };
  const Case cases[] = {
      {"the first line", {{6, -1}, {6, 1}}, {}, true, true, {{-10, 0}, {0, 0}, {6, 0}}},
      {"then the second", {{6, -1}, {6, 1}}, {{3, -1}, {3, 1}}, true, true, {{-10, 0}, {0, 0}, {3, 0}}},
      {"the polygon when no line cuts", {{20, -1}, {20, 1}}, {}, true, true, {{-10, 0}, {0, 0}, {4, 0}}},
      {"nothing", {{20, -1}, {20, 1}}, {}, false, false, flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(flat);
    Line a(c.a);
    Line b(c.b);
    EXPECT_EQ(boSfXsClipAtLinesOrPolygon(line.line, a.line, c.b.empty() ? nullptr : b.line,
                                         c.withPolygon ? box.get() : nullptr, 2),
              c.result);
    ExpectRows(line.line, c.out);
  }
}

}  // namespace
