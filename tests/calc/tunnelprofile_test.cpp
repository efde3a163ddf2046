// Tunnel profile geometry: road points by part code, symmetric and asymmetric profiles with true arcs,
// the roof arc, the parallel, frame and lining types and tangent arcs.
#include "calc/tunnelprofile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "calc/owners.h"
#include "calc/tunnelstage.h"
#include "design/tunnelparam.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/tunnelroad.h"

namespace {

using vnt_test::HostPt;
using vnt_test::HostPts;
using vnt_test::TunnelRoad;

void ExpectPts(const std::vector<HostPt>& got, const std::vector<HostPt>& want, double tol = 1e-6) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, tol);
    EXPECT_NEAR(got[i].y, want[i].y, tol);
    EXPECT_EQ(got[i].code, want[i].code);
    EXPECT_NEAR(got[i].arc, want[i].arc, tol);
  }
}

// The centre of the arc stretch that ends at point i of the line.
GeoPoint2d ArcCentreBefore(const GrLine* line, int i) {
  const GrElm* e = LiElmGetFirst(line);
  for (int k = 1; k < i; ++k) e = LiElmGetNext(e);
  GeoPoint2d c{};
  double r = 0.0, start = 0.0, sweep = 0.0;
  EXPECT_TRUE(boLiElmGetStartDelta(line, e, &c, &r, &start, &sweep));
  return c;
}

TEST(TunnelCodePoint, SurfacesLaidOutFromTheCentre) {
  TunnelRoad road({{-10200, 1.0, 0.5}, {-10100, 4.0, -0.02}, {10100, 4.5, 0.02}});
  GeoPoint2d p{};
  ASSERT_TRUE(boSfXsBuildTunnelCodePoint(road.db(), road.section(), -10200, 100.0f, &p));
  EXPECT_NEAR(p.x, -5.0, 1e-9);
  EXPECT_NEAR(p.y, 100.0 - 0.08 + 0.5, 1e-5);
  ASSERT_TRUE(boSfXsBuildTunnelCodePoint(road.db(), road.section(), 0, 100.0f, &p));
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 100.0);
  EXPECT_FALSE(boSfXsBuildTunnelCodePoint(road.db(), road.section(), 10200, 100.0f, &p));
  // The slope as a rise from left to right: reversed on the left.
  EXPECT_NEAR(dSfXsBuildTunnelCodeSlope(road.db(), road.section(), -10100, 100.0f, 9.0), 0.02, 1e-12);
  EXPECT_NEAR(dSfXsBuildTunnelCodeSlope(road.db(), road.section(), 10100, 100.0f, 9.0), 0.02, 1e-12);
  EXPECT_EQ(dSfXsBuildTunnelCodeSlope(road.db(), road.section(), 10300, 100.0f, 9.0), 9.0);
  EXPECT_EQ(dSfXsBuildTunnelCodeSlope(road.db(), road.section(), 0, 100.0f, 9.0), 9.0);
}

TEST(TunnelSymProfile, StandardClassWithHalfCircleRoof) {
  TunnelRoad road;
  SfTunnelParamRange* r = road.Range(30, 4);
  const float rot = fSfXsBuildTunnelParamLayer(road.db(), road.section(), road.params, road.Layer(30), 100.0f, true);
  EXPECT_EQ(rot, 0.0f);
  EXPECT_NEAR(dSfTunnelParamInfoGetWallHeight(pSfTunnelParamRangeGetInfo(r)), 2.657, 1e-12);
  EXPECT_NEAR(dSfTunnelParamInfoGetRefTunnelWidth(pSfTunnelParamRangeGetInfo(r)), 9.0, 1e-12);
  SfSectionLine* line = road.cs.Line(lSfLayerIdMake(1, 30));
  ASSERT_NE(line, nullptr);
  vnt_test::ExpectRows(line, {{-4.5f, 100.0f, 10100},
                              {-4.5f, 102.657f, 20100},
                              {0.0f, 107.157f, 30100},
                              {4.5f, 102.657f, 40100},
                              {4.5f, 100.0f, 50100}});
  std::vector<float> arcs;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) {
    arcs.push_back(p->arc);
    EXPECT_EQ(iSfSectPtGetFlags(p), 2);
  }
  EXPECT_EQ(arcs, (std::vector<float>{0.0f, 0.0f, 4.5f, 4.5f, 0.0f}));
  EXPECT_EQ(line->info ? line->info->buildMethod : 0, 2);

  // A road code whose surface the road surface group lacks gives no profile.
  vSfTunnelParamRangeSetRoadPCodes(r, lIntRangeMake(-10100, 10200));
  vSfSectRemoveLine(road.section(), line);
  fSfXsBuildTunnelParamLayer(road.db(), road.section(), road.params, road.Layer(30), 100.0f, true);
  EXPECT_EQ(road.cs.Line(lSfLayerIdMake(1, 30)), nullptr);
}

TEST(TunnelSymProfile, TransitionArcsMeetInAFlatRoof) {
  TunnelRoad road;
  SfTunnelParamRange* r = road.Range(30, 1);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
  vSfTunnelParamInfoSetWallHeight(info, 2.0);
  vSfTunnelParamInfoSetTransCurves(info, 1);
  vSfTunnelParamInfoSetFlatRoof(info, 1);
  vSfTunnelParamInfoSetTransRadius(info, 1.0);
  vSfTunnelParamInfoSetRefTunnelWidth(info, 9.0);
  const std::vector<HostPt> want = {{-4.5, 0, 10100, 0}, {-4.5, 2, 20100, 0}, {-3.5, 3, 30100, 1.0},
                                    {3.5, 3, 40100, 0},  {4.5, 2, 50100, 1.0}, {4.5, 0, 60100, 0}};
  double rot = 9.0;
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 0.0f, &rot));
  ASSERT_TRUE(line);
  ExpectPts(HostPts(line.get()), want);
  EXPECT_EQ(rot, 0.0);
  // The quarter arcs are tangent to the walls and the roof: centres at (-3.5, 2) and (3.5, 2).
  GeoPoint2d c = ArcCentreBefore(line.get(), 2);
  EXPECT_NEAR(c.x, -3.5, 1e-9);
  EXPECT_NEAR(c.y, 2.0, 1e-9);

  // Rotation mode 1 with both rotation points at one height leaves the profile unturned.
  vSfTunnelParamInfoSetRotationMode(info, 1);
  vSfTunnelParamInfoSetRotPCodes(info, lIntRangeMake(-10100, 10100));
  line.reset(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 0.0f, &rot));
  ASSERT_TRUE(line);
  ExpectPts(HostPts(line.get()), want);
  EXPECT_EQ(rot, 0.0);
}

TEST(TunnelSymProfile, RotationModeTurnsAboutTheNeutralPoint) {
  // Road points at heights -0.18 and +0.18 about the base: slope 0.04.
  TunnelRoad road({{-10100, 4.5, -0.04}, {10100, 4.5, 0.04}});
  SfTunnelParamRange* r = road.Range(30, 1);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
  vSfTunnelParamInfoSetWallHeight(info, 2.0);
  vSfTunnelParamInfoSetRotationMode(info, 1);
  vSfTunnelParamInfoSetRotPCodes(info, lIntRangeMake(-10100, 10100));
  double rot = 0.0;
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 100.0f, &rot));
  ASSERT_TRUE(line);
  EXPECT_NEAR(rot, 0.04, 1e-7);
  const double t = std::atan(0.04);
  const std::vector<HostPt> pts = HostPts(line.get());
  ASSERT_EQ(pts.size(), 5u);
  // The top (0, 6.5 above the base) turned about N = (0, 100).
  EXPECT_NEAR(pts[2].x, -6.5 * std::sin(t), 1e-6);
  EXPECT_NEAR(pts[2].y, 100.0 + 6.5 * std::cos(t), 1e-6);
  EXPECT_NEAR(pts[0].x, -4.5 * std::cos(t), 1e-6);
  EXPECT_NEAR(pts[0].y, 100.0 - 4.5 * std::sin(t), 1e-6);
}

TEST(TunnelSymProfile, CurvedWallsMeetARoofCircleOnTheAxis) {
  TunnelRoad road;
  SfTunnelParamRange* r = road.Range(30, 1);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
  vSfTunnelParamInfoSetCurvedWalls(info, 1);
  vSfTunnelParamInfoSetWallRadius(info, 5.0);
  vSfTunnelParamInfoSetArcCentreHeight(info, 3.0);
  vSfTunnelParamInfoSetAngleAlpha(info, 0.3);
  vSfTunnelParamInfoSetRefTunnelWidth(info, 9.0);
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 0.0f, nullptr));
  ASSERT_TRUE(line);
  const std::vector<HostPt> pts = HostPts(line.get());
  ASSERT_EQ(pts.size(), 5u);
  // Wall circle about (-0.5, 3) of radius 5 from the base to the angle pi - 0.3.
  GeoPoint2d c = ArcCentreBefore(line.get(), 1);
  EXPECT_NEAR(c.x, -0.5, 1e-9);
  EXPECT_NEAR(c.y, 3.0, 1e-9);
  EXPECT_NEAR(pts[1].x, -0.5 - 5.0 * std::cos(0.3), 1e-9);
  EXPECT_NEAR(pts[1].arc, 5.0, 1e-12);
  // The roof circle's centre lies on the axis, on the wall's radius through the roof's end: the two
  // circles touch there.
  GeoPoint2d k = ArcCentreBefore(line.get(), 2);
  EXPECT_NEAR(k.x, 0.0, 1e-9);
  EXPECT_NEAR(k.y, 3.0 - 0.5 * std::tan(0.3), 1e-9);
  EXPECT_NEAR(pts[2].x, 0.0, 1e-12);
  EXPECT_NEAR(pts[2].y, k.y + pts[2].arc, 1e-9);
  EXPECT_NEAR(pts[3].arc, pts[2].arc, 1e-12);
  EXPECT_NEAR(pts[4].x, 4.5, 1e-9);
}

TEST(TunnelRoofArc, TouchesBothWallCirclesFromInside) {
  // Two wall circles of radius 4 about (-1, 0) and (1, 0): the roof is the circle of radius 5 about
  // the origin through (-5, 0) and (5, 0).
  const GeoPoint2d c1{-1.0, 0.0}, p{-5.0, 0.0}, c2{1.0, 0.0};
  GeoPoint2d m{}, e{};
  EXPECT_NEAR(dSfXsBuildRoofArc(&c1, 4.0, &p, &c2, 4.0, 0.0, &m, &e), 5.0, 1e-12);
  EXPECT_NEAR(m.x, 0.0, 1e-12);
  EXPECT_NEAR(m.y, 0.0, 1e-12);
  EXPECT_NEAR(e.x, 5.0, 1e-12);
  EXPECT_NEAR(e.y, 0.0, 1e-12);
  // A construction angle whose cosine vanishes has no roof: no radius, no points.
  const GeoPoint2d d1{0.0, -5.0}, q{0.0, 0.0}, d2{3.0, 0.0};
  EXPECT_EQ(dSfXsBuildRoofArc(&d1, 5.0, &q, &d2, 0.0, 0.0, &m, &e), -99999.0);
}

TEST(TunnelRoofArc, NoRoofInsideTheOtherWallCircle) {
  // Wall circles of radius 2 about (-2, 0) and (2, 0), the leading arc ending at the angle pi - 2.0,
  // past the top of its circle: the circle through that end touching the right wall circle lies inside
  // it (its centre 4.8 outward of the leading centre), so there is no roof and no point is written.
  const GeoPoint2d c1{-2.0, 0.0}, c2{2.0, 0.0};
  const GeoPoint2d past{-2.0 + 2.0 * std::cos(kGeoPi - 2.0), 2.0 * std::sin(kGeoPi - 2.0)};
  GeoPoint2d m{7.0, 7.0}, e{7.0, 7.0};
  EXPECT_EQ(dSfXsBuildRoofArc(&c1, 2.0, &past, &c2, 2.0, 0.0, &m, &e), -99999.0);
  EXPECT_EQ(m.x, 7.0);
  EXPECT_EQ(m.y, 7.0);
  EXPECT_EQ(e.x, 7.0);
  EXPECT_EQ(e.y, 7.0);

  // Wall circles that share their centre: the roof is that circle, from the arc end to its mirror image
  // across the vertical through the centre (the base line level).
  const GeoPoint2d c{0.0, 0.0}, p{4.0 * std::cos(2.0 * kGeoPi / 3.0), 4.0 * std::sin(2.0 * kGeoPi / 3.0)};
  EXPECT_NEAR(dSfXsBuildRoofArc(&c, 4.0, &p, &c, 4.0, 0.0, &m, &e), 4.0, 1e-9);
  EXPECT_NEAR(m.x, 0.0, 1e-9);
  EXPECT_NEAR(m.y, 0.0, 1e-9);
  EXPECT_NEAR(e.x, 2.0, 1e-9);
  EXPECT_NEAR(e.y, 2.0 * std::sqrt(3.0), 1e-9);
}

TEST(TunnelAsymProfile, RoofTouchesWallsOfDifferentRadii) {
  TunnelRoad road;
  SfTunnelParamRange* r = road.Range(30, 8);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
  vSfTunnelParamInfoSetCurvedWalls(info, 1);
  vSfTunnelParamInfoSetWallRadiusLeft(info, 3.0);
  vSfTunnelParamInfoSetWallRadiusRight(info, 2.5);
  vSfTunnelParamInfoSetWallHeightLeft(info, 2.0);
  vSfTunnelParamInfoSetWallHeightRight(info, 1.5);
  vSfTunnelParamInfoSetAngleAlphaLeft(info, 1.0);
  vSfTunnelParamInfoSetAngleAlphaRight(info, 0.8);
  vSfTunnelParamInfoSetRefTunnelWidth(info, 9.0);
  for (int primary : {1, 0}) {
    SCOPED_TRACE(primary);
    vSfTunnelParamInfoSetPrimaryAngle(info, primary);
    double rot = 9.0;
    SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 100.0f, &rot));
    ASSERT_TRUE(line);
    EXPECT_EQ(rot, 0.0);
    const std::vector<HostPt> pts = HostPts(line.get());
    // Curved walls: base, roof end, roof middle, roof end, base.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts[0].x, -4.5, 1e-9);
    EXPECT_NEAR(pts[0].y, 100.0, 1e-9);
    EXPECT_NEAR(pts[4].x, 4.5, 1e-9);
    const GeoPoint2d cl = ArcCentreBefore(line.get(), 1), cr = ArcCentreBefore(line.get(), 4);
    const GeoPoint2d m1 = ArcCentreBefore(line.get(), 2), m2 = ArcCentreBefore(line.get(), 3);
    // Wall circles through the bases, their centres WALLHEIGHT up.
    EXPECT_NEAR(cl.y, 102.0, 1e-9);
    EXPECT_NEAR(cr.y, 101.5, 1e-9);
    EXPECT_NEAR(pts[1].arc, 3.0, 1e-12);
    EXPECT_NEAR(pts[4].arc, 2.5, 1e-12);
    // One roof circle, touching each wall circle from inside at its end.
    const double roof = pts[2].arc;
    EXPECT_NEAR(pts[3].arc, roof, 1e-12);
    EXPECT_NEAR(m1.x, m2.x, 1e-9);
    EXPECT_NEAR(m1.y, m2.y, 1e-9);
    EXPECT_NEAR(dGeoDistance(&m1, &cl), roof - 3.0, 1e-9);
    EXPECT_NEAR(dGeoDistance(&m1, &cr), roof - 2.5, 1e-9);
  }
}

TEST(TunnelAsymProfile, RotationModeSetsTheBasePointsOnTheTurnedBaseLine) {
  // Road points at -0.18 and +0.18 about the base, the neutral point at the centre.
  TunnelRoad road({{-10100, 4.5, -0.04}, {10100, 4.5, 0.04}});
  SfTunnelParamRange* r = road.Range(30, 7);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
  vSfTunnelParamInfoSetCurvedWalls(info, 1);
  vSfTunnelParamInfoSetWallRadius(info, 3.0);
  vSfTunnelParamInfoSetWallHeight(info, 2.0);
  vSfTunnelParamInfoSetAngleAlpha(info, 1.0);
  vSfTunnelParamInfoSetRefTunnelWidth(info, 9.0);
  vSfTunnelParamInfoSetRotationMode(info, 1);
  vSfTunnelParamInfoSetRotPCodes(info, lIntRangeMake(-10100, 10100));
  double rot = 0.0;
  SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 100.0f, &rot));
  ASSERT_TRUE(line);
  EXPECT_NEAR(rot, 0.04, 1e-6);
  const double theta = std::atan(0.04);
  const std::vector<HostPt> pts = HostPts(line.get());
  ASSERT_EQ(pts.size(), 5u);
  // Each base point as far from the neutral point along the base line as it lay across.
  EXPECT_NEAR(pts[0].x, -4.5 * std::cos(theta), 1e-5);
  EXPECT_NEAR(pts[0].y, 100.0 - 4.5 * std::sin(theta), 1e-5);
  EXPECT_NEAR(pts[4].x, 4.5 * std::cos(theta), 1e-5);
  EXPECT_NEAR(pts[4].y, 100.0 + 4.5 * std::sin(theta), 1e-5);
  // The wall circles stand square to the base line, WALLHEIGHT above it.
  const GeoPoint2d base{pts[0].x, pts[0].y};
  const GeoPoint2d cl = ArcCentreBefore(line.get(), 1);
  EXPECT_NEAR(dGeoDistance(&cl, &base), 3.0, 1e-6);
  EXPECT_NEAR(-(cl.x - base.x) * std::sin(theta) + (cl.y - base.y) * std::cos(theta), 2.0, 1e-6);
}

TEST(TunnelAsymProfile, RoofThatCannotHoldTheOtherWallGivesNoLine) {
  // Straight walls (WALLRADIUS 2.0, WALLHEIGHT 1.0) on the road points (-4, 99.92) and (4, 99.92), the
  // left side leading. At ANGLEALPHA pi/3 the roof circle about (0, 100.92 - 2 sqrt 3) of radius 6
  // holds both wall circles; at 2.0 the left wall arc sweeps past the vertical, no roof circle holds the
  // right wall's circle, and a roof drawn anyway would cross the right wall: no profile, no line.
  const double s3 = std::sqrt(3.0);
  const struct {
    double alpha;
    std::vector<HostPt> profile;  // empty: none
  } cases[] = {
      {kGeoPi / 3.0,
       {{-4.0, 99.92, 10100, 0.0},
        {-4.0, 100.92, 20100, 0.0},
        {-3.0, 100.92 + s3, 30100, 2.0},
        {0.0, 106.92 - 2.0 * s3, 40100, 6.0},
        {3.0, 100.92 + s3, 50100, 6.0},
        {4.0, 100.92, 60100, 2.0},
        {4.0, 99.92, 70100, 0.0}}},
      {2.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    TunnelRoad road({{-10100, 4.0, -0.02}, {10100, 4.0, -0.02}});
    SfTunnelParamRange* r = road.Range(30, 7);
    SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(r);
    vSfTunnelParamInfoSetWallRadius(info, 2.0);
    vSfTunnelParamInfoSetWallHeight(info, 1.0);
    vSfTunnelParamInfoSetAngleAlpha(info, c.alpha);
    SfCalcHostLinePtr line(SfXsBuildTunnelProfile(road.db(), road.section(), r, r, 100.0f, nullptr));
    if (c.profile.empty()) {
      EXPECT_FALSE(line);
    } else {
      ASSERT_TRUE(line);
      ExpectPts(HostPts(line.get()), c.profile, 1e-5);
      EXPECT_NEAR(ArcCentreBefore(line.get(), 3).y, 100.92 - 2.0 * s3, 1e-5);
    }
    const SfLayerId id = lSfLayerIdMake(1, 30);
    fSfXsBuildTunnelLine(road.db(), road.section(), id, r, r, 100.0f, true);
    const SfSectionLine* written = road.cs.Line(id);
    EXPECT_EQ(written ? iSfSectLineCountPts(written) : 0, static_cast<int>(c.profile.size()));
  }
}

TEST(TunnelDerivedTypes, ParallelFrameAndLining) {
  // Left road surface rising 0.1 outward: its slope left to right is -0.1.
  TunnelRoad road({{-10100, 4.5, 0.1}, {10100, 4.5, 0.0}});
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(road.Range(30, 1));
  vSfTunnelParamInfoSetCurvedWalls(info, 1);
  vSfTunnelParamInfoSetWallRadius(info, 5.0);
  vSfTunnelParamInfoSetArcCentreHeight(info, 3.0);
  vSfTunnelParamInfoSetAngleAlpha(info, 0.3);
  vSfTunnelParamInfoSetRefTunnelWidth(info, 9.0);
  vSfTunnelParamRangeSetAttribute(road.Range(32, 2), 0.5);
  vSfTunnelParamRangeSetAttribute(road.Range(33, 10), 0.5);
  vSfTunnelParamRangeSetAttribute(road.Range(34, 3), 2.0);
  for (int n : {30, 32, 33, 34})
    fSfXsBuildTunnelParamLayer(road.db(), road.section(), road.params, road.Layer(n), 0.0f, true);

  // Type 2: outward by 0.5, the wall arc about the same centre.
  const SfSectionLine* outer = road.cs.Line(lSfLayerIdMake(1, 32));
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(iSfSectLineCountPts(outer), 5);
  const SfSectionPoint* top = pSfSectPtGetNext(pSfSectPtGetNext(pSfSectLineGetFirstPt(outer)));
  const SfSectionPoint* top30 =
      pSfSectPtGetNext(pSfSectPtGetNext(pSfSectLineGetFirstPt(road.cs.Line(lSfLayerIdMake(1, 30)))));
  EXPECT_NEAR(top->height, top30->height + 0.5, 1e-4);

  // Type 10: the straight walls of the lining start where the line through the wall centre at the
  // road slope (the value -0.1 taken as the angle) meets the moved wall circle, and run down square
  // to it to the moved base's height.
  const SfSectionLine* lining = road.cs.Line(lSfLayerIdMake(1, 33));
  ASSERT_NE(lining, nullptr);
  ASSERT_EQ(iSfSectLineCountPts(lining), 7);
  const SfSectionPoint* y = pSfSectLineGetFirstPt(lining);
  const SfSectionPoint* x = pSfSectPtGetNext(y);
  const double theta = -0.1;
  EXPECT_NEAR(x->offset, -0.5 - 5.5 * std::cos(theta), 1e-4);
  EXPECT_NEAR(x->height, 3.0 - 5.5 * std::sin(theta), 1e-4);
  // The wall runs from x square to the slope, as long as x lies above the moved base.
  const double d = x->height - pSfSectLineGetFirstPt(outer)->height;
  EXPECT_NEAR(y->offset, x->offset + d * std::sin(theta), 1e-4);
  EXPECT_NEAR(y->height, x->height - d * std::cos(theta), 1e-4);
  EXPECT_EQ(iSfSectPtGetCode(y), 9900);  // 1.01 one middle step down
  EXPECT_EQ(iSfSectPtGetCode(pSfSectLineGetLastPt(lining)), 50200);
  EXPECT_NEAR(pSfSectLineGetLastPt(lining)->height, pSfSectLineGetLastPt(outer)->height, 1e-4);

  // Type 3: a frame 2.0 high on the road points, square to the line between them.
  vnt_test::ExpectRows(road.cs.Line(lSfLayerIdMake(1, 34)),
                       {{-4.5f, 0.45f, 10100}, {-4.40012f, 2.44750f, 20100}, {4.59988f, 1.99750f, 30100},
                        {4.5f, 0.0f, 40100}},
                       1e-4f);
}

TEST(TunnelTangentArcs, SegmentBeforeARequestBecomesATangentArc) {
  SfCalcHostLinePtr line(LiLineCreate(0, 8, 0));
  const struct {
    double x, y;
    int32_t code;
  } pts[] = {{-1, 0, 10100}, {0, 0, 20100}, {1, 1, 30100}, {1, 2, 40100}};
  for (const auto& p : pts) {
    GrElm* e = LiLineAddP(line.get(), nullptr, GeoPoint3d{p.x, p.y, 0.0});
    std::memcpy(LiElmGetData(line.get(), e), &p.code, sizeof p.code);
  }
  vSfXsBuildTangentArcs(line.get(), "3.01,");
  const std::vector<HostPt> got = HostPts(line.get());
  // Turning left from east to north: radius 1 about (0, 1), counter-clockwise.
  EXPECT_NEAR(got[2].arc, -1.0, 1e-9);
  EXPECT_EQ(got[1].arc, 0.0);
  EXPECT_EQ(got[3].arc, 0.0);
  const GeoPoint2d c = ArcCentreBefore(line.get(), 2);
  EXPECT_NEAR(c.x, 0.0, 1e-9);
  EXPECT_NEAR(c.y, 1.0, 1e-9);
  // A request whose normals meet unequally far from the ends changes nothing.
  SfCalcHostLinePtr skew(LiLineCreate(0, 8, 0));
  for (const auto& p : pts) {
    GrElm* e = LiLineAddP(skew.get(), nullptr, GeoPoint3d{p.x, p.code == 30100 ? 1.5 : p.y, 0.0});
    std::memcpy(LiElmGetData(skew.get(), e), &p.code, sizeof p.code);
  }
  vSfXsBuildTangentArcs(skew.get(), "3.01,");
  EXPECT_EQ(HostPts(skew.get())[2].arc, 0.0);
}

}  // namespace
