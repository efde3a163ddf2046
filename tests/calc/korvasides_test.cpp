// KORVA special-grading sides: the continuation of a slope onto a rising reference segment.
#include "calc/korvasides.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "design/design.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "support/regionpolys.h"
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
  // Both sections 4.0 wide and level, with the beam's slope and the elevation given.
  void SetLevel(double beam, double elevation = -99999.0) {
    Set([&](SfKorvaGradingSect* x) {
      x->widthMethod = 0;
      x->width = 4.0;
      x->slopeMethod = 0;
      x->slope = 0.0;
      x->beamSlope = beam;
      x->elevation = elevation;
    });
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
    s.SetLevel(c.beam, c.elevation);
    const WidthSlope r = WidthSlopeOf(s, cs, cur.At(0), ref.line, c.side, false, c.startedBefore);
    EXPECT_TRUE(r.ok) << c.side << " " << c.beam;
    EXPECT_NEAR(r.width, c.width, 1e-6) << c.side << " " << c.beam << " " << c.elevation;
    EXPECT_DOUBLE_EQ(r.slope, 0.0);
    EXPECT_DOUBLE_EQ(r.elevation, c.elevation);
    EXPECT_EQ(r.fromAlignment, 0);
  }
}

// The beam starts from the reference surface at the width's end: where the surface steps up 1 within
// 0.001 of it, from the step's foot (its inner point) on either side of a mirrored section, so both
// pieces widen to 6.
TEST(KorvaSectWidthSlope, ABeamAtAStepOfTheReferenceStartsAtItsFootOnBothSides) {
  vnt_test::CalcSection cs;
  const Line ref(vnt_test::BothSides({{0, 10, 0}, {4.0005f, 10, 0}, {4.0005f, 11, 0}, {20, 11, 0}}));
  const Line cur({{0, 9, 0}});
  for (int side : {1, 2}) {
    Surface s;
    s.SetLevel(-0.5);
    const WidthSlope r = WidthSlopeOf(s, cs, cur.At(0), ref.line, side, false);
    EXPECT_TRUE(r.ok) << side;
    EXPECT_NEAR(r.width, 6.0, 1e-6) << side;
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

// ---- grading sides laid out from surfaces ----

using Sect = std::function<void(SfKorvaGradingSect*)>;
constexpr double U = -99999.0;

// A section of width method 0 and slope method 0 with the width, slope and elevation given.
Sect WS(double width, double slope, double elevation = U) {
  return [=](SfKorvaGradingSect* c) {
    c->widthMethod = 0;
    c->width = width;
    c->slopeMethod = 0;
    c->slope = slope;
    c->elevation = elevation;
  };
}

// A section at chainage 100 with design data, and a KORVA record of one layer whose surfaces each hold
// one section over [0, 200] (so every interpolated value is the one set). Values start undefined.
struct Graded {
  vnt_test::CalcSection cs;
  SfDesign* design = SfDesignCreate();  // owned by the database
  SfKorvaGradings* k = SfKorvaGradingsCreate();
  SfKorvaGrading* g;
  int layer;
  explicit Graded(int layerNumber) : g(pSfKorvaGradingAdd(k, lSfLayerIdMake(1, layerNumber))), layer(layerNumber) {
    vSfDbSetDesign(cs.db, design);
  }
  ~Graded() { vSfKorvaGradingsDelete(&k); }
  Graded(const Graded&) = delete;
  Graded& operator=(const Graded&) = delete;

  SfKorvaGradingSurf* Surf(int side, const Sect& f, bool end = false) {
    SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(side == 1 ? &g->left : &g->right);
    vSfKorvaGradingSurfSetEnd(s, end ? 1 : 0);
    for (double x : {0.0, 200.0}) {
      SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(s, x);
      c->elevation = c->width = c->widthOffset = c->slope = c->beamSlope = U;
      c->widthCode = c->widthAlignId = -99999;
      c->widthMethod = c->slopeMethod = -1;
      f(c);
    }
    return s;
  }
  // The layer's line in the section (empty), built from the record.
  SfSectionLine* Build(double startHeight, const SfSectionLine* ref, bool trial, const SfSectionLine* bottom = nullptr,
                       double* requiredDepth = nullptr, double* leftStart = nullptr) {
    SfSectionLine* line = cs.AddTheo(layer, {});
    vSfXsBuildKorvaGradingLine(cs.db, pSfDbGetAlignLines(cs.db), cs.section, nullptr, g, line, startHeight, leftStart,
                               ref, trial, bottom, requiredDepth, nullptr, nullptr, nullptr, nullptr, false);
    return line;
  }
};

// Layer 2: the first surface's elevation lowers the start and is the required depth; an undefined
// width on the only surface of a side is 200.0.
TEST(KorvaGradingLine, TrialBuildOfLayer2) {
  Graded r(2);
  for (int side : {1, 2}) r.Surf(side, WS(U, -0.04, 0.8));
  const Line ref({{-300, 10, 0}, {0, 10, 0}, {300, 10, 0}});
  double depth = -1.0;
  const SfSectionLine* line = r.Build(10.0, ref.line, true, nullptr, &depth);
  vnt_test::ExpectRows(line, {{-200, 1.2f}, {0, 9.2f}, {200, 1.2f}});
  EXPECT_DOUBLE_EQ(depth, 0.8);
  // The same line serves the next build: it is laid out afresh.
  r.Build(10.0, ref.line, true, nullptr, &depth);
  vnt_test::ExpectRows(r.cs.Theo(2), {{-200, 1.2f}, {0, 9.2f}, {200, 1.2f}});
}

// A width whose slope stays undefined adds no point, for layer 2 as for the others.
TEST(KorvaGradingLine, UndefinedSlopeAddsNoPoint) {
  for (int layer : {2, 73}) {
    Graded r(layer);
    r.Surf(1, WS(5.0, U, 0.5));
    r.Surf(2, WS(5.0, 0.0));
    const Line ref({{-300, 10, 0}, {0, 10, 0}, {300, 10, 0}});
    const float centre = layer == 2 ? 9.5f : 10.0f;
    vnt_test::ExpectRows(r.Build(10.0, ref.line, true), {{0, centre}, {5, centre}});
  }
}

// A piece ending within 0.0001 of the current end adds nothing; the next piece goes on from the end.
// Side 1 starts from its own height, side 2 steps to the start height at the centre.
TEST(KorvaGradingLine, TinyPiecesAndStartHeights) {
  Graded r(73);
  r.Surf(1, WS(2.0, 0.0));
  r.Surf(2, WS(2.0, 0.0));
  r.Surf(2, WS(0.00005, 1.0));
  r.Surf(2, WS(1.0, 0.0));
  const Line ref({{-300, 10, 0}, {0, 10, 0}, {300, 10, 0}});
  vnt_test::ExpectRows(r.Build(10.0, ref.line, true), {{-2, 10}, {0, 10}, {2, 10}, {3, 10}});
  double left = 9.0;
  vnt_test::ExpectRows(r.Build(10.0, ref.line, true, nullptr, nullptr, &left),
                       {{-2, 9}, {0, 9}, {0, 10}, {2, 10}, {3, 10}});
}

// An end surface of width method 3 continues the end segment's slope: onto the bottom line, else onto
// the extension of a rising reference segment, else along the reference line.
TEST(KorvaGradingLine, EndSurfaceContinuesTheEndSlope) {
  auto method3 = [](SfKorvaGradingSect* c) { c->widthMethod = 3; };
  const SfCode c1 = iSfCodeAddMinor(0, 2, 1), c2 = iSfCodeAddMinor(0, 2, 2);
  {
    Graded r(73);
    r.Surf(2, WS(2.0, -0.5));
    r.Surf(2, method3, true);
    const Line ref({{0, 10, 0}, {300, 10, 0}});
    const Line bottom({{-50, 8, 0}, {50, 8, 0}});
    vnt_test::ExpectRows(r.Build(10.0, ref.line, false, bottom.line), {{0, 10}, {2, 9}, {4, 8}});
  }
  {
    Graded r(73);
    r.Surf(2, WS(2.0, -1.0));
    r.Surf(2, method3, true);
    const Line ref({{0, 10, 0}, {3, 10, C(3.01)}, {6, 7, C(4.01)}, {9, 8.5f, C(5.01)}, {20, 9, C(6.01)}});
    vnt_test::ExpectRows(r.Build(10.0, ref.line, false), {{0, 10}, {2, 8}, {4, 6}, {6, 7, c1}});
  }
  {
    Graded r(73);
    r.Surf(2, WS(2.0, -1.0));
    r.Surf(2, method3, true);
    const Line ref({{0, 10, 0}, {3, 10, C(3.01)}, {10, 12, C(4.01)}});
    vnt_test::ExpectRows(r.Build(10.0, ref.line, false), {{0, 10}, {2, 8}, {3, 10, c1}, {10, 12, c2}});
  }
  {  // Layer 2 never follows the reference line.
    Graded r(2);
    r.Surf(2, WS(2.0, -1.0));
    r.Surf(2, method3, true);
    const Line ref({{0, 10, 0}, {3, 10, C(3.01)}, {10, 12, C(4.01)}});
    vnt_test::ExpectRows(r.Build(10.0, ref.line, false), {{0, 10}, {2, 8}});
  }
}

// A side whose grading begins with an end surface carries the other side's first piece on through the
// centre, on the left as on the right (that side is built second); two sides that both begin so each
// take their own section's slope. So mirrored records give mirrored lines whichever side is built
// first. The continued slope meets the reference line within reach and, meeting nothing else, the side
// follows that line; the section's slope falls onto the bottom line.
TEST(KorvaGradingLine, AnEndSurfaceAtTheCentreActsAlikeOnBothSides) {
  auto end = [](SfKorvaGradingSect* c) {
    c->widthMethod = 0;
    c->slopeMethod = 0;
    c->slope = -0.1;
  };
  const Line ref({{-6, 10, 0}, {0, 10, 0}, {6, 10, 0}});
  const Line bottom({{-50, 9, 0}, {50, 9, 0}});
  const SfCode left1 = iSfCodeAddMinor(0, 1, 1), right1 = iSfCodeAddMinor(0, 2, 1);
  struct Case {
    const char* what;
    bool leftEnd, rightEnd;
    std::vector<P> rows;
  };
  const std::vector<Case> cases = {
      {"a piece on the left, an end surface on the right", false, true,
       {{-6, 10, left1}, {-4, 9.1f}, {0, 9.5f}, {6, 10, right1}}},
      {"an end surface on the left, a piece on the right", true, false,
       {{-6, 10, left1}, {0, 9.5f}, {4, 9.1f}, {6, 10, right1}}},
      {"end surfaces on both sides", true, true, {{-5, 9}, {0, 9.5f}, {5, 9}}},
  };
  for (const Case& c : cases) {
    Graded r(70);
    r.Surf(1, c.leftEnd ? Sect(end) : WS(4.0, -0.1), c.leftEnd);
    r.Surf(2, c.rightEnd ? Sect(end) : WS(4.0, -0.1), c.rightEnd);
    SCOPED_TRACE(c.what);
    vnt_test::ExpectRows(r.Build(9.5, ref.line, false, bottom.line), c.rows);
  }
}

// A record that covers only the right side: a pavement layer builds its left side from the
// thicknesses and meets the right side's surfaces in one centre point; the last surface at the
// chainage follows the reference line. Layer 2 never falls back to the thicknesses.
TEST(KorvaGradingLine, LeftSideFromThicknesses) {
  for (int layer : {50, 2}) {
    Graded r(layer);
    SfPavement* pavement = SfPavementCreate();
    vSfDesignSetPavement(r.design, pavement);
    vSfDesignSetBuildSettings(r.design, 0);
    SfPavementSection* ps = pSfPavementInsertSection(pavement, 0.0, 0);
    ps->to = 200.0;
    ps->package = 1;
    SfPavementPackage* package = pSfPavementAddPackage(pavement, 1);
    for (SfCode n : {C(-2.01), C(-3.01)}) {
      SfPavementSurface* s = pSfPavementPackageAddSurface(package, n);
      for (int i = 0; i < kSfPavementSlots; ++i) s->thickness[i] = kSfUndefinedD;
      s->thickness[0] = 0.05;
    }
    const SfSectionLine* line0 = r.cs.AddTheo(0, {{-8, -1, C(-5.01)},
                                                  {-5, -0.1f, C(-3.01)},
                                                  {-3.5f, -0.07f, C(-2.01)},
                                                  {0, 0, 0},
                                                  {3.5f, -0.07f, C(2.01)},
                                                  {5, -0.1f, C(3.01)},
                                                  {8, -1, C(5.01)}});
    r.Surf(2, WS(4.0, -0.02));
    SfSectionLine* line = r.cs.AddTheo(layer, {});
    vSfXsBuildKorvaGradingLine(r.cs.db, pSfDbGetAlignLines(r.cs.db), r.cs.section, nullptr, r.g, line, -0.05,
                               nullptr, line0, false, nullptr, nullptr, pavement, package, nullptr, nullptr, true);
    const SfCode c1 = iSfCodeAddMinor(0, 2, 1), c2 = iSfCodeAddMinor(0, 2, 2);
    if (layer == 50) {
      vnt_test::ExpectRows(line, {{-5.178571f, -0.153571f, C(-3.0101)},
                                  {-5, -0.15f, C(-3.01)},
                                  {-3.5f, -0.12f, C(-2.01)},
                                  {0, -0.05f},
                                  {4, -0.13f},
                                  {5, -0.1f, c1},
                                  {8, -1, c2}});
    } else {
      vnt_test::ExpectRows(line, {{0, -0.05f}, {4, -0.13f}});
    }
  }
}

// Layer 2 outside a trial ends a side where a piece leaves the corridor above line 1.
TEST(KorvaGradingLine, Layer2EndsOnTheCorridorAboveLine1) {
  Graded r(2);
  r.Surf(2, WS(2.0, 0.0));
  r.Surf(2, WS(4.0, 0.35));
  r.Surf(2, WS(1.0, 0.0));
  r.cs.AddTheo(1, {{-20, 10, 0}, {0, 10.5f, 0}, {20, 10, 0}});
  const Line ref({{-300, 12, 0}, {0, 12, 0}, {300, 12, 0}});
  vnt_test::ExpectRows(r.Build(9.0, ref.line, false), {{0, 9}, {2, 9}, {5.866667f, 10.353333f}});
  // A trial build lays the surfaces out only.
  vnt_test::ExpectRows(r.Build(9.0, ref.line, true), {{0, 9}, {2, 9}, {6, 10.4f}, {7, 10.4f}});
}

// The landscaping line (layer 10) ends on the terrain of region 99: by its end test for type 1 (line 0
// has no point beyond the crossing), else by the move onto region 99 after the last surface.
TEST(KorvaGradingSide, LandscapingEndsOnTheTerrain) {
  for (int type : {1, 2}) {
    Graded r(10);
    SfKorvaGradingSurf* s = r.Surf(2, WS(10.0, -0.5));
    r.cs.AddTheo(0, {{-3, 10, 0}, {0, 10, 0}, {3, 10, 0}});
    const vnt_test::PolyPtr terrain = vnt_test::MakePolygon({{-50, -500}, {50, -500}, {50, 6}, {0, 10}, {-50, 6}});
    const Line ref({{-300, 12, 0}, {0, 12, 0}, {300, 12, 0}});
    SfSectionLine* line = r.cs.AddTheo(10, {});
    bool started = false;
    vSfXsBuildKorvaGradingSide(r.cs.db, pSfDbGetAlignLines(r.cs.db), r.cs.section, nullptr, 2, &r.g->right, s, line,
                               12.0, nullptr, ref.line, false, nullptr, nullptr, &started, type, terrain.get(),
                               nullptr, nullptr);
    EXPECT_TRUE(started);
    SCOPED_TRACE(type);
    vnt_test::ExpectRows(line, {{0, 12}, {4.761905f, 9.619048f}});
  }
}

// ---- end-surface widths and slopes ----

TEST(KorvaEndWidthSlope, WidthMethods) {
  vnt_test::CalcSection cs;
  const Line ref({{0, 10, 0}, {5, 10, C(3.01)}, {10, 7, C(4.01)}});
  struct Case {
    const char* what;
    int widthMethod;
    int slopeMethod;
    double slope;  // section slope
    bool ok;
    double width, wantSlope;
    GeoPoint2d end;
    bool crossed;
    GeoPoint2d crossing;
  };
  const std::vector<Case> cases = {
      {"1: to the code point", 1, 0, 0.5, true, 8.0, -0.25, {2, 9}, false, {}},
      {"2: meets beyond the end", 2, 0, 0.5, true, 2.0, 0.5, {2, 9}, true, {8, 6}},
      {"2: meets inward of the end", 2, 0, -0.28, true, 9.090909, -0.28, {0.909091, 9.545455}, false, {}},
      {"3: the end segment's slope", 3, 0, 0.5, true, U, -0.5, {2, 9}, false, {}},
      {"0: slope of the section", 0, 0, 0.25, true, U, 0.25, {2, 9}, false, {}},
      {"unknown method", 5, 0, 0.5, false, U, U, {2, 9}, false, {}},
  };
  for (const Case& c : cases) {
    Surface s;
    s.Set([&](SfKorvaGradingSect* x) {
      x->widthMethod = c.widthMethod;
      x->widthCode = C(4.01);
      x->slopeMethod = c.slopeMethod;
      x->slope = c.slope;
    });
    Line line({{0, 10, 0}, {2, 9, 0}});
    double w = 0, sl = 0;
    GeoPoint2d x{};
    bool crossed = false;
    EXPECT_EQ(boSfXsKorvaEndWidthSlope(s.b, 100.0, nullptr, 73, line.line, line.At(1), &w, &sl, ref.line, 2, &x,
                                       &crossed),
              c.ok)
        << c.what;
    EXPECT_NEAR(w, c.width, 1e-4) << c.what;
    EXPECT_NEAR(sl, c.wantSlope, 1e-6) << c.what;
    EXPECT_NEAR(line.At(1)->offset, c.end.x, 1e-4) << c.what;
    EXPECT_NEAR(line.At(1)->height, c.end.y, 1e-4) << c.what;
    EXPECT_EQ(crossed, c.crossed) << c.what;
    if (c.crossed) {
      EXPECT_NEAR(x.x, c.crossing.x, 1e-6) << c.what;
      EXPECT_NEAR(x.y, c.crossing.y, 1e-6) << c.what;
    }
  }
}

// The continuation of the end segment meets a falling reference line; a level one above it is never
// met; an end without an inner neighbour has no slope.
TEST(KorvaEndWidthSlope, EndSlopeMeetsLine) {
  const Line line({{0, 10, 0}, {2, 9, 0}});
  double w = 0, s = 0;
  const Line falling({{0, 10, 0}, {3, 10, 0}, {10, 4, 0}});
  EXPECT_TRUE(boSfXsEndSlopeMeetsLine(line.line, line.At(1), &w, &s, falling.line, 2));
  EXPECT_DOUBLE_EQ(w, U);
  EXPECT_DOUBLE_EQ(s, -0.5);
  const Line level({{0, 10, 0}, {300, 10, 0}});
  EXPECT_FALSE(boSfXsEndSlopeMeetsLine(line.line, line.At(1), &w, &s, level.line, 2));
  EXPECT_DOUBLE_EQ(s, -0.5);
  const Line single({{2, 9, 0}});
  EXPECT_FALSE(boSfXsEndSlopeMeetsLine(single.line, single.At(0), &w, &s, falling.line, 2));
  EXPECT_DOUBLE_EQ(s, U);
}

// ---- ends on corridors and on the terrain ----

// A point whose inner segment rises through line 1 moves back onto it; without line 1 the corridor of
// line 0 serves; without either nothing moves.
TEST(MovePtToCorridor, AboveLine1ElseLine0) {
  for (int number : {1, 0}) {
    vnt_test::CalcSection cs;
    cs.AddTheo(number, {{-20, 10, 0}, {0, 10.5f, 0}, {20, 10, 0}});
    Line line({{2, 9, 0}, {6, 10.4f, 0}});
    EXPECT_EQ(iSfXsMovePtToCorridor(cs.db, cs.section, line.At(1), 2), 1) << number;
    EXPECT_NEAR(line.At(1)->offset, 5.866667, 1e-4);
    EXPECT_NEAR(line.At(1)->height, 10.353333, 1e-4);
  }
  vnt_test::CalcSection cs;
  Line line({{2, 9, 0}, {6, 10.4f, 0}});
  EXPECT_EQ(iSfXsMovePtToCorridor(cs.db, cs.section, line.At(1), 2), 0);
  EXPECT_EQ(iSfXsMovePtToLineCorridor(cs.db, cs.section, line.At(1), 2, cs.TheoId(1)), 0);
  EXPECT_FLOAT_EQ(line.At(1)->offset, 6.0f);
}

// Type 1 stops on region 99 only where line 0 ends before the crossing (or holds a code of major 7 on
// the side); the corridors take the point for any type.
TEST(LandscapingStop, TerrainAndCorridors) {
  const vnt_test::PolyPtr terrain = vnt_test::MakePolygon({{-50, -500}, {50, -500}, {50, 6}, {0, 10}, {-50, 6}});
  const Line shortLine0({{-2, 10, 0}, {0, 10, 0}, {2, 10, 0}});
  const Line longLine0({{-30, 10, 0}, {0, 10, 0}, {30, 10, 0}});
  const Line cat7Line0({{0, 10, 0}, {30, 10, C(7.01)}});
  struct Case {
    const char* what;
    const SfSectionLine* line0;
    int type;
    int result;
  };
  const std::vector<Case> cases = {
      {"line 0 ends before the crossing", shortLine0.line, 1, 1},
      {"line 0 goes on", longLine0.line, 1, 0},
      {"line 0 has a code of major 7", cat7Line0.line, 1, 1},
      {"type 2", shortLine0.line, 2, 0},
  };
  for (const Case& c : cases) {
    Line line({{2, 11, 0}, {6, 5, 0}});
    EXPECT_EQ(iSfXsBuildLandscapingStop(terrain.get(), nullptr, nullptr, c.line0, line.At(1), 2, c.type), c.result)
        << c.what;
    EXPECT_NEAR(line.At(1)->offset, c.result ? 2.816901 : 6.0, 1e-4) << c.what;
  }
  const vnt_test::PolyPtr corridor = vnt_test::MakePolygon({{0, 0}, {4, 0}, {4, 20}, {0, 20}});
  Line line({{2, 11, 0}, {6, 5, 0}});
  EXPECT_EQ(iSfXsBuildLandscapingStop(nullptr, nullptr, corridor.get(), longLine0.line, line.At(1), 2, 2), 1);
  EXPECT_NEAR(line.At(1)->offset, 4.0, 1e-4);
  EXPECT_NEAR(line.At(1)->height, 8.0, 1e-4);
}

// A crossing where the point's inner segment starts (its inner neighbour on the outline, as a
// landscaping side's start on line 0 or on the terrain is) is no end: the point stays.
TEST(LandscapingStop, ACrossingAtTheInnerNeighbourIsNoEnd) {
  const vnt_test::PolyPtr terrain = vnt_test::MakePolygon({{-50, -500}, {50, -500}, {50, 12}, {30, 8}, {-30, 8}, {-50, 12}});
  const vnt_test::PolyPtr corridor = vnt_test::MakePolygon({{0, 0}, {4, 0}, {4, 20}, {0, 20}});
  const Line line0({{-2, 10, 0}, {0, 10, 0}, {2, 10, 0}});
  {
    Line line({{4, 11, 0}, {6, 15, 0}});  // from the corridor's wall outward
    EXPECT_EQ(iSfXsBuildLandscapingStop(nullptr, corridor.get(), corridor.get(), line0.line, line.At(1), 2, 2), 0);
    EXPECT_NEAR(line.At(1)->offset, 6.0, 1e-4);
  }
  {
    Line line({{12, 8, 0}, {15, 11, 0}});  // from the terrain upward
    EXPECT_EQ(iSfXsBuildLandscapingStop(terrain.get(), nullptr, nullptr, line0.line, line.At(1), 2, 1), 0);
    EXPECT_NEAR(line.At(1)->offset, 15.0, 1e-4);
  }
}

}  // namespace
