// Tunnel standards: reading from the factory settings and from a tag text (with the 399-character cut),
// class types, outlines with and without curved walls and their failure codes, the profile points of
// a surface and the tunnel parameter record filled from a standard.
#include "design/tunnelstd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "foundation/keystore.h"
#include "roaddb/factorysettings.h"
#include "support/tempdir.h"

namespace {

struct Std {
  SfTunnelStd* s = SfTunnelStdCreate();
  Std() = default;
  ~Std() { vSfTunnelStdFree(s); }
  Std(const Std&) = delete;
  Std& operator=(const Std&) = delete;
};

// A standard without a curved wall: total width W, roof radius Rh about (0, hH).
void NoWall(SfTunnelStd* s, double W, double Rh, double hH) {
  s->totalWidth = W;
  s->hangRadius = Rh;
  s->centreHeightHR = hH;
  s->wallRadius = -99999.0;
}

struct Pt {
  int code;
  double x, y, radius;
};

std::vector<Pt> Points(const SfTunnelSurface* s) {
  std::vector<Pt> out;
  for (SfTunnelPoint* p = pSfTunnelPtGetFirst(s); p; p = pSfTunnelPtGetNext(p))
    out.push_back({p->code, p->x, p->y, p->radius});
  return out;
}

void ExpectPoints(const SfTunnelSurface* s, const std::vector<Pt>& want) {
  const std::vector<Pt> got = Points(s);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].code, want[i].code) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << i;
    EXPECT_NEAR(got[i].radius, want[i].radius, 1e-9) << i;
  }
}

TEST(TunnelStd, ClassTypes) {
  const struct {
    const char* text;
    int type;
  } cases[] = {{"T4", 4},   {"t5.5", 5}, {"T11.5", 5}, {"T7", 6},  {"t9.5", 6},    {"T12.5", 6}, {"T7.5", 9},
               {"T14", 9},  {"T13.5", 9}, {"T15", 1},  {"", 1},   {nullptr, 1},  {"T4 ", 1}};
  for (const auto& c : cases) EXPECT_EQ(iSfTunnelClassType(c.text), c.type) << (c.text ? c.text : "null");
}

TEST(TunnelStd, ReadTagItems) {
  Std st;
  st.s->laneWidth = 7.0;
  vSfTunnelStdReadTag("TotalWidth:9.5 HangRadius:4.6 Other:3 WallRadius centreheighthr:8 WallRadius:-99999", st.s);
  EXPECT_DOUBLE_EQ(st.s->totalWidth, 9.5);
  EXPECT_DOUBLE_EQ(st.s->hangRadius, 4.6);
  EXPECT_EQ(st.s->wallRadius, -99999.0);
  EXPECT_EQ(st.s->centreHeightHR, 0.0);  // names compare with case
  EXPECT_EQ(st.s->laneWidth, 7.0);       // no item: kept
}

TEST(TunnelStd, TagCutAt399DropsTheSplitItem) {
  // Filler items up to the cut, then an item that the cut splits or that lies behind it.
  const std::string filler = "Pad:" + std::string(380, 'x') + " ";  // 385 characters
  const struct {
    std::string tail;
    double width;  // TOTALWIDTH afterwards (0 when not read)
  } cases[] = {
      {"TotalWidth:12.25", 0.0},       // characters 385..400: the cut leaves "TotalWidth:12.2"
      {"TotalWidth:1.5", 1.5},         // ends at 399: read whole
      {"TotalW:1 TotalWidth:3", 0.0},  // wholly behind the cut
  };
  for (const auto& c : cases) {
    Std st;
    vSfTunnelStdReadTag((filler + c.tail).c_str(), st.s);
    EXPECT_EQ(st.s->totalWidth, c.width) << c.tail;
  }
}

TEST(TunnelStd, ReadSettingsFromTheSampleFile) {
  ASSERT_EQ(KeysCreate(), nullptr);
  vKeysClear();
  ASSERT_EQ(boSfSettingsLoad(VNT_SOURCE_DIR "/samples/factory-settings.ini"), 1);
  Std st;
  st.s->verticalLeft = 1;
  ASSERT_EQ(iSfTunnelStdReadSettings(4, st.s), 1);
  EXPECT_STREQ(sSfTunnelStdGetDescr(st.s), "T9.5");
  EXPECT_DOUBLE_EQ(st.s->totalWidth, 9.5);
  EXPECT_DOUBLE_EQ(st.s->centreDistHR, 4.293);
  EXPECT_DOUBLE_EQ(st.s->wallRadius, 7.0);
  EXPECT_EQ(st.s->verticalLeft, 1);
  Std missing;
  missing.s->totalWidth = 3.0;
  EXPECT_EQ(iSfTunnelStdReadSettings(999, missing.s), 0);
  EXPECT_EQ(missing.s->totalWidth, 3.0);
  EXPECT_EQ(sSfTunnelStdGetDescr(missing.s)[0], 0);
  vKeysDestroy(nullptr);
}

TEST(TunnelStd, OutlineWithoutWallAndItsProfile) {
  Std st;
  NoWall(st.s, 9.5, 5.0, 1.0);
  GeoPoint2d F{9, 9}, T{9, 9}, C{9, 9}, L{9, 9}, R{9, 9};
  double xL = 9, xR = 9;
  ASSERT_EQ(iSfTunnelStdOutline(st.s, &F, &T, &C, &L, &R, &xL, &xR), 0);
  const double ty = 1.0 + std::sqrt(2.4375);
  EXPECT_NEAR(F.x, 4.75, 1e-12);
  EXPECT_EQ(F.y, 0.0);
  EXPECT_NEAR(T.x, 4.75, 1e-9);
  EXPECT_NEAR(T.y, ty, 1e-9);
  EXPECT_EQ(C.x + C.y + L.x + L.y + R.x + R.y + xL + xR, 0.0);

  SfTunnelSurface* s = SfTunnelSurfCreate();
  vSfTunnelPtSetAll(pSfTunnelPtAdd(s, 50000), 50000, 1, 1, 0, 0);  // replaced
  EXPECT_EQ(iSfTunnelStdBuildSurface(st.s, s), 0);
  ExpectPoints(s, {{10100, -4.75, 0, 0}, {20100, -4.75, ty, 0}, {30100, 4.75, ty, 5.0}, {40100, 4.75, 0, 0}});
  vSfTunnelSurfFree(s);
}

TEST(TunnelStd, OutlineFailuresLeaveTheSurfaceEmpty) {
  Std roofless;
  NoWall(roofless.s, 9.5, 0.0, 1.0);
  Std narrowRoof;  // the roof does not reach half the total width
  NoWall(narrowRoof.s, 12.0, 5.0, 1.0);
  Std footOff;     // concentric arcs; the wall reaches the road level at 4.899, not 4.75
  NoWall(footOff.s, 9.5, 5.0, 1.0);
  footOff.s->wallRadius = 5.0;
  footOff.s->centreHeightWR = 1.0;
  Std highWall;    // the wall circle stays above the road level
  NoWall(highWall.s, 9.5, 5.0, 1.0);
  highWall.s->wallRadius = 2.0;
  highWall.s->centreHeightWR = 3.0;
  const struct {
    const char* what;
    const SfTunnelStd* std;
    int code;
    bool written;
  } cases[] = {{"roofless", roofless.s, -3, false},
               {"narrow roof", narrowRoof.s, -4, false},
               {"foot off", footOff.s, -1, true},
               {"high wall", highWall.s, -2, false}};
  for (const auto& c : cases) {
    GeoPoint2d F{9, 9}, T{9, 9}, C{9, 9}, L{9, 9}, R{9, 9};
    double xL = 9, xR = 9;
    EXPECT_EQ(iSfTunnelStdOutline(c.std, &F, &T, &C, &L, &R, &xL, &xR), c.code) << c.what;
    EXPECT_EQ(F.x != 9.0, c.written) << c.what;
    SfTunnelSurface* s = SfTunnelSurfCreate();
    vSfTunnelPtSetAll(pSfTunnelPtAdd(s, 10100), 10100, 1, 1, 0, 0);
    EXPECT_EQ(iSfTunnelStdBuildSurface(c.std, s), 0);
    EXPECT_EQ(iSfTunnelPtCount(s), 0) << c.what;
    vSfTunnelSurfFree(s);
  }
}

// The class T9.5 of the sample settings: the wall circle (radius 7) is centred left of the centre line
// for the right wall, and the roof circle (radius 4.6) touches it from inside.
void CurvedStd(SfTunnelStd* s) {
  s->totalWidth = 9.5;
  s->centreDistHR = 4.293;
  s->centreHeightWR = 1.2;
  s->wallRadius = 7.0;
  s->centreHeightHR = 2.274;
  s->hangRadius = 4.6;
}

TEST(TunnelStd, CurvedWallOutlineAndVerticalSides) {
  Std st;
  CurvedStd(st.s);
  GeoPoint2d F, T, C, L, R;
  double xL = 0, xR = 0;
  ASSERT_EQ(iSfTunnelStdOutline(st.s, &F, &T, &C, &L, &R, &xL, &xR), 0);
  const GeoPoint2d A{0.0, 2.274};
  EXPECT_NEAR(F.x, 4.75, 0.005);
  EXPECT_EQ(F.y, 0.0);
  EXPECT_NEAR(C.x, -2.1465, 1e-12);
  EXPECT_EQ(C.y, 1.2);
  EXPECT_NEAR(L.x, -2.1465, 1e-12);
  EXPECT_NEAR(R.x, 2.1465, 1e-12);
  EXPECT_NEAR(xL, 2.1465 - 7.0, 1e-12);
  EXPECT_NEAR(xR, 7.0 - 2.1465, 1e-12);
  // T lies on the wall circle and (within the tangency check) on the roof circle, above the centres.
  EXPECT_NEAR(dGeoDistance(&T, &C), 7.0, 1e-9);
  EXPECT_NEAR(dGeoDistance(&T, &A), 4.6, 0.005);
  EXPECT_GT(T.y, A.y);

  st.s->verticalRight = 1;
  SfTunnelSurface* s = SfTunnelSurfCreate();
  iSfTunnelStdBuildSurface(st.s, s);
  ExpectPoints(s, {{10100, -F.x, 0, 0},
                   {20100, -T.x, T.y, 7.0},
                   {30100, T.x, T.y, 4.6},
                   {30200, xR, 1.2, 7.0},
                   {40100, xR, 0, 0}});
  vSfTunnelSurfFree(s);
}

TEST(TunnelStd, FillParamInfo) {
  SfTunnelParamData* data = SfTunnelParamDataCreate();
  SfTunnelParamRange* range = pSfTunnelParamRangeAddAt(pSfTunnelParamLayerAdd(data, lSfLayerIdMake(1, 32)), 0.0);

  Std flat;
  NoWall(flat.s, 9.5, 5.0, 1.0);
  flat.s->centreHeightWR = 0.7;
  ASSERT_EQ(iSfTunnelStdFillParamInfo(flat.s, range), 0);
  SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(range);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->curvedWalls, 0);
  EXPECT_EQ(info->wallRadius, -99999.0);
  EXPECT_EQ(info->arcCentreHeight, 0.7);
  EXPECT_NEAR(info->wallHeight, 1.0 + std::sqrt(2.4375), 1e-9);

  // A second fill resets the shape values of the record it finds.
  Std curved;
  CurvedStd(curved.s);
  vSfTunnelStdSetDescr(curved.s, "T9.5");
  info->flatRoof = 1;
  info->angleBeta = 0.3;
  ASSERT_EQ(iSfTunnelStdFillParamInfo(curved.s, range), 0);
  EXPECT_EQ(pSfTunnelParamRangeGetInfo(range), info);
  EXPECT_EQ(info->flatRoof, 0);
  EXPECT_EQ(info->angleBeta, 0.0);
  EXPECT_EQ(info->wallHeight, 0.0);
  EXPECT_EQ(info->curvedWalls, 1);
  double ref = 0, alpha = 0, delta = 0;
  iSfTunnelParamClassValues(6, curved.s->totalWidth, &ref, &alpha, &delta);
  EXPECT_EQ(info->refTunnelWidth, ref);
  EXPECT_EQ(info->angleAlpha, alpha);
  EXPECT_EQ(info->deltaAlpha, delta);

  // A wall foot off half the width: -1 after the wall values are written.
  Std footOff;
  NoWall(footOff.s, 9.5, 5.0, 1.0);
  footOff.s->wallRadius = 5.0;
  footOff.s->centreHeightWR = 1.0;
  EXPECT_EQ(iSfTunnelStdFillParamInfo(footOff.s, range), -1);
  EXPECT_EQ(info->curvedWalls, 1);
  EXPECT_EQ(info->wallRadius, 5.0);
  EXPECT_EQ(info->angleAlpha, 0.0);
  vSfTunnelParamDataFree(&data);
}

}  // namespace
