// Alignment 3D lines and densification along alignments.
#include "roaddb/align3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/interpolate.h"
#include "foundation/linestation.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/verline.h"
#include "support/testlines.h"

namespace {

using vnt_test::LinePtr;
using vnt_test::MakeLine;

struct VerPt {
  double chain, height, radius;
};

SfVerLine* MakeVerLine(const std::vector<VerPt>& pts) {
  SfVerLine* v = SfVerLineCreate();
  for (const VerPt& p : pts) pSfVerLineAddPoint(v, p.chain, p.height, p.radius, 0.0);
  iSfVerLineCalcCurves(v);
  return v;
}

std::vector<double> Chains(const SfVerLine* v) {
  std::vector<double> out;
  for (SfVerLinePoint* p = pSfVerLineGetFirst(v); p; p = pSfVerLinePointNext(p)) out.push_back(p->chain);
  return out;
}

// An alignment set with one line of the given parts (a polygon when asked), start chainage and
// vertical alignment.
struct Alignment : ::testing::Test {
  SfAlignLineSet* set = SfAlignCreate();
  ~Alignment() override { vSfAlignFree(&set); }

  GrLine* Add(const std::vector<std::vector<GeoPoint3d>>& parts, double start, SfVerLine* v, bool polygon = false) {
    GrLine* l = SfAlignCreateLineWithId(set, iSfAlignNextLineId(set), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = 0; j < parts[i].size(); ++j) {
        if (i > 0 && j == 0) LiLineAddPInvisible(l, nullptr, parts[i][j]);
        else LiLineAddP(l, nullptr, parts[i][j]);
      }
    }
    vLiLineSetAsPolygon(l, polygon ? 1 : 0);
    vSfAlignLineSetStartChain(l, start);
    if (v) vSfAlignLineSetVerLine(set, l, v);
    return l;
  }
};

// A 100 m straight from chainage 500 under a crest of radius 2000.
constexpr double kStart = 500.0;
std::vector<VerPt> Crest(double start) { return {{start, 10, 0}, {start + 50, 12, 2000}, {start + 100, 10, 0}}; }

TEST_F(Alignment, CopyOntoLineMovesChainagesToTheOtherLine) {
  GrLine* a = Add({{{0, 0, 0}, {100, 0, 0}}}, kStart, MakeVerLine(Crest(kStart)));
  LinePtr same = MakeLine({{0, 5, 0}, {100, 5, 0}}, false, true);
  SfVerLine* w = SfVerLineCopyOntoLine(a, same.get(), 0.5);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Chains(w), (std::vector<double>{0, 50, 100}));
  EXPECT_NEAR(dSfVerLineHeight(w, 50.0), dSfVerLineHeight(pSfAlignLineGetVerLine(a), 550.0), 1e-9);
  vSfVerLineFree(&w);

  // A shorter line: the ends map onto its ends, the middle by the foot of A's plan point.
  LinePtr shorter = MakeLine({{20, 0.2, 0}, {80, 0.2, 0}}, false, true);
  w = SfVerLineCopyOntoLine(a, shorter.get(), 0.5);
  ASSERT_NE(w, nullptr);
  std::vector<double> c = Chains(w);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], 0, 1e-9);
  EXPECT_NEAR(c[1], 30, 1e-9);
  EXPECT_NEAR(c[2], 60, 1e-9);
  vSfVerLineFree(&w);

  GrLine* flat = Add({{{0, 0, 0}, {100, 0, 0}}}, 0.0, nullptr);
  EXPECT_EQ(SfVerLineCopyOntoLine(flat, same.get(), 0.5), nullptr);
}

// Largest distance of a piece's middle height from its chord, over pieces longer than tol.
double WorstPiece(const GrLine* b, const SfVerLine* w, double tol) {
  double worst = 0.0, c = 0.0;
  for (GrElm* e = LiElmGetFirst(b); e && LiElmGetNext(e); e = LiElmGetNext(e)) {
    double len = dLiElmLength(b, e);
    GeoPoint3d p0, p1;
    vLiElmGetP(b, e, &p0);
    vLiElmGetEndP(b, e, &p1);
    if (len > tol) {
      double dev = dGeoInterpolateDiff(c, c + len, p0.z, p1.z, c + len / 2, dSfVerLineHeight(w, c + len / 2));
      worst = std::fmax(worst, std::fabs(dev));
    }
    c += len;
  }
  return worst;
}

TEST(ApplyVerLine, HeightsAndHalving) {
  SfVerLine* w = MakeVerLine(Crest(0.0));
  struct Case {
    double tol;
    bool splits;
  };
  for (const Case& k : {Case{0.0, false}, Case{-1.0, false}, Case{0.05, true}, Case{1e-15, true}}) {
    SCOPED_TRACE(k.tol);
    LinePtr b = MakeLine({{0, 0, 0}, {100, 0, 0}}, false, true);
    vSfLineApplyVerLine(b.get(), 0.0, w, k.tol);
    int count = iLiElmGetCount(b.get());
    EXPECT_EQ(count > 2, k.splits);
    EXPECT_LT(count, 100000);  // ends promptly even below the floor
    for (GrElm* e = LiElmGetFirst(b.get()); e; e = LiElmGetNext(e)) {
      GeoPoint3d p;
      vLiElmGetP(b.get(), e, &p);
      EXPECT_NEAR(p.z, dSfVerLineHeight(w, p.x), 1e-9);
    }
    if (k.splits) {
      const double tol = std::fmax(k.tol, kSfDensifyMinTolerance);
      EXPECT_LE(WorstPiece(b.get(), w, tol), tol);
    }
  }
  // The tolerance 0.05 halves the straight: every piece is 100 / 2^n long.
  LinePtr b = MakeLine({{0, 0, 0}, {100, 0, 0}}, false, true);
  vSfLineApplyVerLine(b.get(), 0.0, w, 0.05);
  for (GrElm* e = LiElmGetFirst(b.get()); LiElmGetNext(e); e = LiElmGetNext(e)) {
    double n = std::log2(100.0 / dLiElmLength(b.get(), e));
    EXPECT_NEAR(n, std::round(n), 1e-9);
  }
  vSfVerLineFree(&w);
}

TEST_F(Alignment, DensifyAlongReference) {
  // The reference: a quarter circle of radius 100 turning left; L1 the chord 5 m to its right.
  GrLine* ref = Add({{{0, 0, 0}, {100, 100, 0}}}, 0.0, MakeVerLine({{0, 10, 0}, {157.08, 10, 0}}));
  boLiElmSet2pArc(ref, LiElmGetFirst(ref), -100.0, 0);
  auto make = [] { return MakeLine({{0, -5, 10}, {105, 100, 10}}, false, true); };

  LinePtr off = make();
  vSfAlignDensifyLineAlong(off.get(), ref, 1e6, 1e6);
  EXPECT_EQ(iLiElmGetCount(off.get()), 2);
  vSfAlignDensifyLineAlong(off.get(), ref, 0.0, -1.0);
  EXPECT_EQ(iLiElmGetCount(off.get()), 2);

  LinePtr l1 = make();
  vSfAlignDensifyLineAlong(l1.get(), ref, 0.0, 0.05);
  EXPECT_GT(iLiElmGetCount(l1.get()), 4);
  // New vertices stand 5 m right of the reference, and no stretch shorter than 0.25 was split.
  std::vector<GrElm*> elms = vnt_test::Elements(l1.get());
  for (size_t i = 1; i + 1 < elms.size(); ++i) {
    GeoPoint2d p = *pLiElmGetP2d(l1.get(), elms[i]);
    EXPECT_NEAR(std::hypot(p.x - 0, p.y - 100), 105.0, 0.05) << i;
    EXPECT_GE(dLiElmLength(l1.get(), elms[i]), 0.1);
  }
}

TEST_F(Alignment, DensifyVerLineAlongProfileAndPlan) {
  // A sharp break of grade on the reference: the profile refinement stops at intervals of 0.25.
  GrLine* ref = Add({{{0, 0, 0}, {100, 0, 0}}}, 0.0, MakeVerLine({{0, 10, 0}, {50.1, 15, 0}, {100, 10, 0}}));
  for (double tol : {0.0, 1e6, -1.0, 1e-15}) {
    SfVerLine* v = MakeVerLine({{0, 0, 0}, {100, 0, 0}});
    vSfVerLineDensifyAlongProfile(v, ref, tol);
    EXPECT_EQ(iSfVerLineCount(v), 2);
    vSfVerLineFree(&v);
  }
  SfVerLine* v = MakeVerLine({{0, 0, 0}, {100, 0, 0}});
  vSfVerLineDensifyAlongProfile(v, ref, 2e-5);  // raised to the floor
  std::vector<double> c = Chains(v);
  ASSERT_GT(c.size(), 3u);
  double shortest = 1e9;
  for (size_t i = 1; i < c.size(); ++i) shortest = std::fmin(shortest, c[i] - c[i - 1]);
  EXPECT_GE(shortest, 0.125);
  EXPECT_LT(shortest, 0.25);
  // The inserted heights follow the reference's departure from the chord.
  EXPECT_NEAR(dSfVerLineHeight(v, 50.0), dSfAlignLineProfileDeviation(ref, 0.0, 100.0, 50.0), 0.05);
  vSfVerLineFree(&v);

  // Along a plan arc: inserted until the middle of each interval lies within the tolerance.
  GrLine* arc = Add({{{0, 0, 0}, {100, 100, 0}}}, 0.0, nullptr);
  boLiElmSet2pArc(arc, LiElmGetFirst(arc), -100.0, 0);
  const double len = dLiLineLength(arc);
  for (double tol : {0.0, -1.0}) {
    SfVerLine* flat = MakeVerLine({{0, 0, 0}, {len, 4, 0}});
    vSfVerLineDensifyAlongPlan(flat, arc, tol);
    EXPECT_EQ(iSfVerLineCount(flat), 2);
    vSfVerLineFree(&flat);
  }
  for (double tol : {0.01, 1e-15}) {
    SfVerLine* plan = MakeVerLine({{0, 0, 0}, {len, 4, 0}});
    vSfVerLineDensifyAlongPlan(plan, arc, tol);
    c = Chains(plan);
    EXPECT_GT(c.size(), 3u);
    EXPECT_LT(c.size(), 100000u);
    double sag = 100.0 * (1 - std::cos((c[1] - c[0]) / 200.0));
    EXPECT_LE(sag, std::fmax(tol, kSfDensifyMinTolerance));
    EXPECT_NEAR(dSfVerLineHeight(plan, len / 2), 2.0, 1e-9);  // heights halfway, so still a straight grade
    vSfVerLineFree(&plan);
  }
}

TEST_F(Alignment, ThreeDLineOfAPolygonIsDensifiedAlongEveryRing) {
  // Two rings of 40 m each (the second after the first's 40 m); a crest over both.
  std::vector<std::vector<GeoPoint3d>> rings = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                                                {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}};
  SfVerLine* v = MakeVerLine({{-100, 10, 0}, {40, 12, 5000}, {180, 10, 0}});
  GrLine* a = Add(rings, 0.0, v, true);
  ASSERT_NEAR(dLiLineLength(a), 80.0, 1e-9);
  GrLine* b = SfAlignLineMake3dLine(a, 0.0005, 0.01);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(boLiLineIsPolygon(b));
  EXPECT_TRUE(boLiLineIs3d(b));
  EXPECT_NEAR(dLiLineLength(b), 80.0, 1e-9);
  int onClosing[2] = {0, 0};
  for (GrElm* e = LiElmGetFirst(b); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(b, e, &p);
    EXPECT_NEAR(p.z, dSfVerLineHeight(v, dGoLineLengthBefore(b, e)), 1e-9);
    if (p.x == 0 && p.y > 0 && p.y < 10) ++onClosing[0];
    if (p.x == 20 && p.y > 0 && p.y < 10) ++onClosing[1];
  }
  EXPECT_GT(onClosing[0], 0);
  EXPECT_GT(onClosing[1], 0);
  // No closing vertex repeats a ring's first.
  EXPECT_EQ(vnt_test::Kinds(b).back(), kGrElmEnd);
  vLiLineDelete(b);

  // Without elements the copy is empty; without a vertical alignment the heights stay.
  GrLine* empty = Add({}, 0.0, nullptr);
  b = SfAlignLineMake3dLine(empty, 0.01, 0.01);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(iLiElmGetCount(b), 0);
  vLiLineDelete(b);
  GrLine* arc = Add({{{0, 0, 3}, {100, 100, 3}}}, 0.0, nullptr);
  boLiElmSet2pArc(arc, LiElmGetFirst(arc), -100.0, 0);
  b = SfAlignLineMake3dLine(arc, 0.01, 0.01);
  EXPECT_GT(iLiElmGetCount(b), 10);
  EXPECT_TRUE(boLiLineHasOnlyStraightElements(b));
  vLiLineDelete(b);
}

}  // namespace
