// Parallel moves and cuts of whole tunnel surfaces.
#include "calc/tunnelsurf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/tunneldata.h"
#include "platform/msgbox.h"

namespace {

struct Pt {
  int code;
  float x, y;
  int flags = 0;
  double radius = 0.0;
};

// A standalone tunnel surface of the points, freed with the fixture.
struct Surface {
  SfTunnelSurface* s = SfTunnelSurfCreate();
  explicit Surface(const std::vector<Pt>& pts) {
    for (const Pt& p : pts) vSfTunnelPtSetAll(pSfTunnelPtAdd(s, p.code), p.code, p.x, p.y, p.radius, p.flags);
  }
  ~Surface() { vSfTunnelSurfFree(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  std::vector<Pt> Points() const {
    std::vector<Pt> out;
    for (const SfTunnelPoint* p = pSfTunnelPtGetFirst(s); p; p = pSfTunnelPtGetNext(p))
      out.push_back({p->code, p->x, p->y, p->flags, p->radius});
    return out;
  }
};

void ExpectPoints(const Surface& s, const std::vector<Pt>& want, const char* what) {
  const std::vector<Pt> got = s.Points();
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].code, want[i].code) << what << " point " << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << what << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << what << " point " << i;
    EXPECT_EQ(got[i].flags, want[i].flags) << what << " point " << i;
  }
}

// Collects the warning boxes shown while it lives.
struct Warnings {
  std::vector<std::string> texts;
  plat::MessageBoxHandler previous;
  Warnings() {
    previous = plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      texts.push_back(text);
      return 1;
    });
  }
  ~Warnings() { plat::SetMessageBoxHandler(previous); }
};

TEST(TunnelSurfParallel, WholeAndRoofOnlyMoves) {
  const struct {
    const char* what;
    int flags[4];
    bool roofOnly;
    std::vector<Pt> want;
  } cases[] = {
      {"whole surface", {1, 2, 2, 1}, false,
       {{10100, -5.5f, 0, 1}, {10200, -5.5f, 3.5f, 2}, {10300, 5.5f, 3.5f, 2}, {10400, 5.5f, 0, 1}}},
      // Walls stay; the roof rises and its ends stay on the walls' continuations.
      {"roof only, walls marked", {1, 2, 2, 1}, true,
       {{10100, -5, 0, 1}, {10200, -5, 3.5f, 2}, {10300, 5, 3.5f, 2}, {10400, 5, 0, 1}}},
      // Points of flag 0 stay too, but no wall joins the roof ends.
      {"roof only, unmarked ends", {0, 3, 3, 0}, true,
       {{10100, -5, 0, 0}, {10200, -5.5f, 3.5f, 3}, {10300, 5.5f, 3.5f, 3}, {10400, 5, 0, 0}}},
      {"roof only without roof points", {0, 1, 1, 0}, true,
       {{10100, -5, 0, 0}, {10200, -5, 3, 1}, {10300, 5, 3, 1}, {10400, 5, 0, 0}}},
  };
  for (const auto& c : cases) {
    Surface s({{10100, -5, 0, c.flags[0]}, {10200, -5, 3, c.flags[1]}, {10300, 5, 3, c.flags[2]},
               {10400, 5, 0, c.flags[3]}});
    vSfXsBuildTunnelSurfParallel(s.s, 0.5, c.roofOnly);
    ExpectPoints(s, c.want, c.what);
  }
}

TEST(TunnelSurfParallel, RoofOnlyRefusedWhenTheMoveAddsElements) {
  // A small roof arc beside the left wall: moved 0.5 its circle shrinks away from the moved wall, so
  // the host joins them with a new straight and the moved line has one element more.
  const std::vector<Pt> profile = {
      {10100, -5, 0, 1}, {10200, -5, 3, 1}, {10300, -3, 3, 2, -1.0}, {10400, 5, 3, 2}, {10500, 5, 0, 1}};
  Surface s(profile);
  Warnings w;
  vSfXsBuildTunnelSurfParallel(s.s, 0.5, true);
  EXPECT_EQ(w.texts, std::vector<std::string>{
                         "Not possible to parallel displace only \"Roof\" surfaces. Number of elements is different"});
  ExpectPoints(s, profile, "unchanged");
  EXPECT_EQ(s.Points()[2].radius, -1.0);

  // The whole surface moves without a warning.
  Surface whole(profile);
  Warnings none;
  vSfXsBuildTunnelSurfParallel(whole.s, 0.5, false);
  EXPECT_TRUE(none.texts.empty());
  EXPECT_NEAR(whole.Points().front().x, -5.5, 1e-5);
}

TEST(TunnelSurfParallel, SlopedWallKeepsItsLineUpToTheRaisedRoof) {
  // The left wall leans inward (from (-6, 0) to (-5, 3)); the roof end moves along its line.
  Surface s({{10100, -6, 0, 1}, {10200, -5, 3, 2}, {10300, 5, 3, 2}, {10400, 6, 0, 1}});
  vSfXsBuildTunnelSurfParallel(s.s, 0.3, true);
  const std::vector<Pt> got = s.Points();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_FLOAT_EQ(got[0].x, -6.0f);
  EXPECT_NEAR(got[1].y, 3.3, 1e-5);
  EXPECT_NEAR(got[1].x, -6.0 + 3.3 / 3.0, 1e-5);
  EXPECT_NEAR(got[2].x, 6.0 - 3.3 / 3.0, 1e-5);
}

TEST(TunnelSurfParallel, ClosedProfileStaysClosed) {
  // A box run round from its lower left corner back to it.
  Surface s({{10100, -5, 0, 1}, {10200, -5, 3, 2}, {10300, 5, 3, 2}, {10400, 5, 0, 1}, {10500, -5, 0, 1}});
  vSfXsBuildTunnelSurfParallel(s.s, 0.5, false);
  const std::vector<Pt> got = s.Points();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got.back().code, 10500);
  EXPECT_NEAR(got.front().x, got.back().x, 1e-5);
  EXPECT_NEAR(got.front().y, got.back().y, 1e-5);
  EXPECT_NEAR(got[1].x, -5.5, 1e-5);
  EXPECT_NEAR(got[1].y, 3.5, 1e-5);
  // Every corner moved outward by 0.5, the closing corner too.
  EXPECT_NEAR(got.front().x, -5.5, 1e-5);
  EXPECT_NEAR(got.front().y, -0.5, 1e-5);
}

TEST(TunnelSurfParallel, LeftCodesComeBackWithoutTheirSign) {
  Surface s({{-10200, -5, 0, 1}, {-10100, -5, 3, 2}, {10300, 5, 3, 2}, {10400, 5, 0, 1}});
  vSfXsBuildTunnelSurfParallel(s.s, 0.5, false);
  ExpectPoints(s, {{10100, -5.5f, 3.5f, 2}, {10200, -5.5f, 0, 1}, {10300, 5.5f, 3.5f, 2}, {10400, 5.5f, 0, 1}},
               "sign dropped, points by code");
}

TEST(TunnelSurfCut, SidesAndHeight) {
  const std::vector<Pt> box = {{10100, -5, 0, 1}, {10200, -5, 3, 2}, {10300, 5, 3, 2}, {10400, 5, 0, 1}};
  {
    Surface s(box);
    vSfXsBuildTunnelSurfCut(s.s, -4.0, 2.0, 0.0f, true, true, false, 0);
    const std::vector<Pt> got = s.Points();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].x, -4.0, 1e-5);
    EXPECT_NEAR(got[1].x, 2.0, 1e-5);
    EXPECT_NEAR(got[0].y, 3.0, 1e-5);
  }
  {
    Surface s(box);
    vSfXsBuildTunnelSurfCut(s.s, 0.0, 0.0, 1.0f, false, false, true, 1);  // keep what lies below 1.0
    const std::vector<Pt> got = s.Points();
    ASSERT_GE(got.size(), 2u);
    for (const Pt& p : got) EXPECT_LE(p.y, 1.0f + 1e-4f) << p.code;
  }
  {
    Surface s(box);
    vSfXsBuildTunnelSurfCut(s.s, -9.0, 9.0, 1.0f, false, false, false, 0);  // nothing asked
    ExpectPoints(s, box, "no cut");
  }
}

}  // namespace
