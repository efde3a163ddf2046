// KORVA special-grading sides: the continuation of a slope onto a rising reference segment.
#include "calc/korvasides.h"

#include <gtest/gtest.h>

#include <vector>

#include "design/gradings.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/sectlines.h"
#include "vx2gr.h"

namespace {

using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

SfCode C(double x) { return iSfCodeFromDouble(x); }

void ExpectPoints(const Line& line, const std::vector<P>& want) {
  ASSERT_EQ(iSfSectLineCountPts(line.line), static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    const SfSectionPoint* p = line.At(static_cast<int>(i));
    EXPECT_NEAR(p->offset, want[i].offset, 1e-4) << i;
    EXPECT_NEAR(p->height, want[i].height, 1e-4) << i;
    EXPECT_EQ(iSfSectPtGetCode(p), want[i].code) << i;
  }
}

// Right side: a falling 4.01 segment is passed over, the 5.01 segment is crossed only outward of its
// inner point, so the slope lands on the extension of the 6.01 segment beyond 5.01.
TEST(SlopeToRisingRef, LandsOnExtensionOfFirstRisingSegmentBeyondItsInnerPoint) {
  const Line ref({{0, 10, 0}, {3.5f, 10, C(1.01)}, {6, 8, C(4.01)}, {8, 8.5f, C(5.01)}, {12, 10.5f, C(6.01)}});
  Line line({{0, 10, 0}, {5, 9, 0}});
  EXPECT_TRUE(boSfXsSlopeToRisingRef(line.line, line.At(1), 2, -0.5, C(5.01), ref.line));
  ExpectPoints(line, {{0, 10, 0}, {5, 9, 0}, {7, 8, C(5.01)}, {8, 8.5f, iSfCodeAddMinor(C(5.01), 2, 1)}});
}

// The left side mirrors the right one; points go in front of the line and codes carry the left sign.
TEST(SlopeToRisingRef, LeftSideMirrors) {
  const Line ref({{-12, 10.5f, C(-6.01)}, {-8, 8.5f, C(-5.01)}, {-6, 8, C(-4.01)}, {-3.5f, 10, C(-1.01)}, {0, 10, 0}});
  Line line({{-5, 9, 0}, {0, 10, 0}});
  EXPECT_TRUE(boSfXsSlopeToRisingRef(line.line, line.At(0), 1, -0.5, C(-5.01), ref.line));
  ExpectPoints(line, {{-8, 8.5f, iSfCodeAddMinor(C(-5.01), 1, 1)}, {-7, 8, C(-5.01)}, {-5, 9, 0}, {0, 10, 0}});
}

// Reference lines that offer no landing leave the line as it was.
TEST(SlopeToRisingRef, NoQualifyingSegmentChangesNothing) {
  struct Case {
    const char* what;
    std::vector<P> ref;
    double slope;
  };
  const std::vector<Case> cases = {
      {"codes below major 4", {{0, 10, 0}, {6, 8, C(1.01)}, {12, 10.5f, C(3.01)}}, -0.5},
      {"bench code", {{0, 10, 0}, {8, 8.5f, C(4.01)}, {12, 10.5f, C(5.9901)}}, -0.5},
      {"segment falls outward", {{0, 10, 0}, {8, 12, C(4.01)}, {12, 6, C(5.01)}}, -0.5},
      {"gap inner neighbour", {{0, 10, 0}, {8, G, 0}, {12, 10.5f, C(5.01)}}, -0.5},
      {"ray runs above the extension", {{0, 10, 0}, {8, 8.5f, C(4.01)}, {12, 10.5f, C(5.01)}}, 1.0},
      {"reference on the other side only", {{-12, 10.5f, C(-5.01)}, {-8, 8.5f, C(-4.01)}, {0, 10, 0}}, -0.5},
  };
  for (const Case& c : cases) {
    const Line ref(c.ref);
    Line line({{0, 10, 0}, {5, 9, 0}});
    EXPECT_FALSE(boSfXsSlopeToRisingRef(line.line, line.At(1), 2, c.slope, C(5.01), ref.line)) << c.what;
    ExpectPoints(line, {{0, 10, 0}, {5, 9, 0}});
  }
  Line line({{0, 10, 0}, {5, 9, 0}});
  EXPECT_FALSE(boSfXsSlopeToRisingRef(line.line, line.At(1), 2, -0.5, 0, nullptr));
  EXPECT_FALSE(boSfXsSlopeToRisingRef(line.line, nullptr, 2, -0.5, 0, line.line));
  EXPECT_FALSE(boSfXsSlopeToRisingRef(line.line, line.At(1), 3, -0.5, 0, line.line));
}

// One surface of a KORVA record with two equal sections at chainage 0 and 200, so that every value
// interpolated at the section's chainage 100 is the one set. Values start undefined.
struct Surface {
  SfKorvaGradings* k = SfKorvaGradingsCreate();
  SfKorvaGrading* g = pSfKorvaGradingAdd(k, lSfLayerIdMake(1, 2));
  SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(&g->right);
  SfKorvaGradingSect* a = pSfKorvaGradingSurfInsertSect(surf, 0.0);
  SfKorvaGradingSect* b = pSfKorvaGradingSurfInsertSect(surf, 200.0);
  Surface() {
    for (SfKorvaGradingSect* c : {a, b}) {
      c->elevation = c->width = c->widthOffset = c->slope = c->beamSlope = -99999.0;
      c->widthCode = c->widthAlignId = -99999;
      c->widthMethod = c->slopeMethod = -1;
    }
  }
  ~Surface() { vSfKorvaGradingsDelete(&k); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  template <typename F>
  void Set(F f) {
    f(a);
    f(b);
  }
};

struct WidthSlope {
  bool ok = false;
  double width = 0, slope = 0, elevation = 0;
  int fromAlignment = -1;
};

WidthSlope WidthSlopeOf(const Surface& s, const vnt_test::CalcSection& cs, const SfSectionPoint* cur,
                        const SfSectionLine* ref, int side, bool layer2, bool startedBefore = true,
                        const SfSectionLine* bottom = nullptr) {
  WidthSlope r;
  r.ok = boSfXsKorvaSectWidthSlope(s.b, cs.section, nullptr, cur, &r.width, &r.slope, &r.elevation, ref, side,
                                   bottom, pSfDbGetAlignLines(cs.db), &r.fromAlignment, layer2, startedBefore);
  return r;
}

// Width method 0 with a beam: the slope from cur meets the beam rising from the reference surface at
// the width's end, which widens (or narrows) the piece; beam slope 0 keeps the width.
TEST(KorvaSectWidthSlope, BeamSlopeMovesTheWidthToTheBeam) {
  vnt_test::CalcSection cs;
  const Line ref({{-20, 10, 0}, {0, 10, 0}, {20, 10, 0}});
  const Line cur({{0, 9, 0}});
  struct Case {
    int side;
    double beam;
    double elevation;
    bool startedBefore;
    double width;
  };
  const std::vector<Case> cases = {
      {2, -0.5, -99999, true, 6.0},  // (4, 10) falling 0.5 outward meets height 9 at 6
      {1, -0.5, -99999, true, 6.0},  // mirrored
      {2, 0.0, -99999, true, 4.0},   // no beam
      {2, 0.5, -99999, true, 4.0},   // a rising beam never meets the level slope outward
      {2, -0.5, 1.0, false, 8.0},    // a side that starts the line lowers the slope by the elevation
      {2, -0.5, 1.0, true, 6.0},     // a side that continues the line does not
  };
  for (const Case& c : cases) {
    Surface s;
    s.Set([&](SfKorvaGradingSect* x) {
      x->widthMethod = 0;
      x->width = 4.0;
      x->slopeMethod = 0;
      x->slope = 0.0;
      x->beamSlope = c.beam;
      x->elevation = c.elevation;
    });
    const WidthSlope r = WidthSlopeOf(s, cs, cur.At(0), ref.line, c.side, false, c.startedBefore);
    EXPECT_TRUE(r.ok) << c.side << " " << c.beam;
    EXPECT_NEAR(r.width, c.width, 1e-6) << c.side << " " << c.beam << " " << c.elevation;
    EXPECT_DOUBLE_EQ(r.slope, 0.0);
    EXPECT_DOUBLE_EQ(r.elevation, c.elevation);
    EXPECT_EQ(r.fromAlignment, 0);
  }
}

// Widths by reference code and by alignment line, slopes by reference code and bottom line, the width
// offset, and the result for layer 2 and other layers when a value stays undefined.
TEST(KorvaSectWidthSlope, WidthAndSlopeMethods) {
  vnt_test::CalcSection cs;  // offset o lies at plan (100, -o)
  cs.AddAlignLine(7, {{0, -9}, {200, -9}});
  // Alignment 9 runs at offset 9 too, at height 13.
  GrLine* line3d = SfAlignCreateLineWithId(pSfDbGetAlignLines(cs.db), 9, 1);
  LiLineAddP(line3d, nullptr, GeoPoint3d{0, -9, 13});
  LiLineAddP(line3d, nullptr, GeoPoint3d{200, -9, 13});
  const Line ref({{-10, 8, C(-3.01)}, {-4, 10, C(-2.01)}, {0, 10, 0}, {4, 10, C(2.01)}, {10, 7, C(3.01)}});
  const Line bottom({{-10, 5, 0}, {0, 9, 0}, {5, 9, 0}, {10, 8, 0}});
  const Line cur({{1, 9, 0}});
  struct Case {
    const char* what;
    int widthMethod;
    double width;
    int widthCode;
    int widthAlignId;
    double widthOffset;
    int slopeMethod;
    double slope;
    bool layer2;
    bool ok;
    double wantWidth;
    double wantSlope;
  };
  const double U = -99999.0;
  const std::vector<Case> cases = {
      {"width to code, slope of its segment", 1, U, C(3.01), -99999, U, 1, 3.01, false, true, 9.0, -0.5},
      {"code just inside a missing code", 2, U, C(2.02), -99999, U, 2, 2.02, false, true, 3.0, 0.0},
      {"width offset added", 0, 2.0, -99999, -99999, 0.5, 0, -0.1, false, true, 2.5, -0.1},
      {"width to the alignment line", 3, U, -99999, 7, U, 0, 0.02, false, true, 8.0, 0.02},
      {"alignment without a height", 4, U, -99999, 7, U, 0, 0.02, false, true, 8.0, 0.02},
      {"slope to the alignment's height", 4, U, -99999, 9, U, 0, 0.02, false, true, 8.0, 0.5},
      {"missing alignment line", 3, U, -99999, 8, U, 0, 0.02, false, false, U, 0.02},
      {"bottom slope at the target", 0, 2.0, -99999, -99999, U, 3, U, false, true, 2.0, 0.0},
      {"bottom segment outside a point at the target", 0, 4.0, -99999, -99999, U, 3, U, false, true, 4.0, 0.0},
      {"bottom segment beyond the target", 0, 6.0, -99999, -99999, U, 3, U, false, true, 6.0, -0.2},
      {"undefined slope, other layer", 0, 2.0, -99999, -99999, U, 0, U, false, false, 2.0, U},
      {"undefined slope, layer 2", 0, 2.0, -99999, -99999, U, 0, U, true, true, 2.0, U},
      {"unknown width method, layer 2", 5, 2.0, -99999, -99999, U, 0, 0.1, true, true, U, 0.1},
      {"unknown slope method", 0, 2.0, -99999, -99999, U, 4, 0.1, false, false, 2.0, U},
  };
  for (const Case& c : cases) {
    Surface s;
    s.Set([&](SfKorvaGradingSect* x) {
      x->widthMethod = c.widthMethod;
      x->width = c.width;
      x->widthCode = c.widthCode;
      x->widthAlignId = c.widthAlignId;
      x->widthOffset = c.widthOffset;
      x->slopeMethod = c.slopeMethod;
      x->slope = c.slope;
    });
    const WidthSlope r = WidthSlopeOf(s, cs, cur.At(0), ref.line, 2, c.layer2, true, bottom.line);
    EXPECT_EQ(r.ok, c.ok) << c.what;
    EXPECT_NEAR(r.width, c.wantWidth, 1e-4) << c.what;
    EXPECT_NEAR(r.slope, c.wantSlope, 1e-6) << c.what;
    EXPECT_EQ(r.fromAlignment, c.widthAlignId == 9 ? 1 : 0) << c.what;
  }
}

// Slope methods 1 and 2 on the left side read the code for that side; no cur gives no result.
TEST(KorvaSectWidthSlope, LeftSideCodesAndMissingStart) {
  vnt_test::CalcSection cs;
  const Line ref({{-10, 7, C(-3.01)}, {-4, 10, C(-2.01)}, {0, 10, 0}});
  const Line cur({{-1, 9, 0}});
  Surface s;
  s.Set([](SfKorvaGradingSect* x) {
    x->widthMethod = 1;
    x->widthCode = C(3.01);
    x->slopeMethod = 1;
    x->slope = 3.01;
  });
  WidthSlope r = WidthSlopeOf(s, cs, cur.At(0), ref.line, 1, false);
  EXPECT_TRUE(r.ok);
  EXPECT_NEAR(r.width, 9.0, 1e-6);
  EXPECT_NEAR(r.slope, -0.5, 1e-6);
  r = WidthSlopeOf(s, cs, nullptr, ref.line, 1, true);
  EXPECT_FALSE(r.ok);
  EXPECT_DOUBLE_EQ(r.width, -99999.0);
  EXPECT_DOUBLE_EQ(r.slope, -99999.0);
}

}  // namespace
