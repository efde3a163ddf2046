// Section lines rebuilt from host lines.
#include "calc/sectlinefromhost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/testlines.h"
#include "vx2gr.h"

namespace {

void SetWords(GrLine* host, GrElm* e, int32_t code, int32_t flags) {
  int32_t w[2] = {code, flags};
  std::memcpy(LiElmGetData(host, e), w, sizeof w);
}

struct Expect {
  float offset, height;
  SfCode code;
  float arc;
  int flags;
};

void Check(const SfSectionLine* line, std::initializer_list<Expect> expected) {
  ASSERT_EQ(iSfSectLineCountPts(line), static_cast<int>(expected.size()));
  const SfSectionPoint* p = pSfSectLineGetFirstPt(line);
  int i = 0;
  for (const Expect& e : expected) {
    EXPECT_FLOAT_EQ(p->offset, e.offset) << i;
    EXPECT_FLOAT_EQ(p->height, e.height) << i;
    EXPECT_EQ(iSfSectPtGetCode(p), e.code) << i;
    EXPECT_FLOAT_EQ(p->arc, e.arc) << i;
    EXPECT_EQ(iSfSectPtGetFlags(p), e.flags) << i;
    p = pSfSectPtGetNext(p);
    ++i;
  }
}

// The radius of an arc goes to the segment's outer point: the start on the left, the end otherwise;
// an invisible stretch leaves a gap point at its start's offset.
TEST(SectLineFromHost, PointsArcsAndGaps) {
  struct Case {
    SfCode startCode;
    bool arcOnStart;
  };
  for (const Case& c : {Case{-10100, true}, Case{10100, false}, Case{0, false}}) {
    GrLine* host = LiLineCreate(0, 8, 0);
    GrElm* a = LiLineAddP2d(host, nullptr, GeoPoint2d{-6, 1});
    GrElm* b = LiLineAddArc2PTo(host, nullptr, GeoPoint3d{-2, 3, 0}, -4.5, 0);
    GrElm* d = LiLineAddPInvisible(host, nullptr, GeoPoint3d{1, 0, 0});
    GrElm* e = LiLineAddP2d(host, nullptr, GeoPoint2d{5, 2});
    SetWords(host, a, c.startCode, 1);
    SetWords(host, b, 20000, 6);  // only the two low flag bits are kept
    SetWords(host, d, 100, 0);
    SetWords(host, e, 300, 2);
    SfSectionLine* line = SfSectLineCreate();
    pSfSectLineInsertPtValues(line, nullptr, 9, 9, 9);  // replaced
    vSfXsBuildSectLineFromLine(line, host);
    float startArc = c.arcOnStart ? -4.5f : 0.0f, endArc = c.arcOnStart ? 0.0f : -4.5f;
    Check(line, {{-6, 1, c.startCode, startArc, 1},
                 {-2, 3, 20000, endArc, 2},
                 {-2, -99999.0f, 0, 0, 0},
                 {1, 0, 100, 0, 0},
                 {5, 2, 300, 0, 2}});
    EXPECT_EQ(iLiElmGetCount(host), 4);  // the host line is only read
    vSfSectLineFree(line);
    vLiLineDelete(host);
  }
}

// A host line without user data gives code 1 and flag bits 0; copied from a coded line it gives the
// codes it was given.
TEST(SectLineFromHost, LineWithoutUserDataTakesCodeOne) {
  GrLine* coded = LiLineCreate(0, 8, 0);
  SetWords(coded, LiLineAddP2d(coded, nullptr, GeoPoint2d{-1, 2}), -30125, 2);
  GrLine* host = LiLineCreate(0, 0, 0);
  LiLineAddP2d(host, nullptr, GeoPoint2d{-1, 2});
  SfSectionLine* line = SfSectLineCreate();
  vSfXsBuildSectLineFromLine(line, host);
  Check(line, {{-1, 2, 1, 0, 0}});
  ASSERT_TRUE(boLiLineCopy(host, coded));
  vSfXsBuildSectLineFromLine(line, host);
  Check(line, {{-1, 2, -30125, 0, 2}});
  vSfSectLineFree(line);
  vLiLineDelete(host);
  vLiLineDelete(coded);
}

TEST(SectLineFromHost, EmptyAndNullInputs) {
  SfSectionLine* line = SfSectLineCreate();
  pSfSectLineInsertPtValues(line, nullptr, 1, 1, 0);
  vSfXsBuildSectLineFromLine(line, nullptr);
  EXPECT_EQ(iSfSectLineCountPts(line), 0);
  vSfXsBuildSectLineFromLine(nullptr, nullptr);
  vSfSectLineFree(line);
}

}  // namespace

namespace {

using vnt_test::LinePtr;

vnt_test::LinePtr Ring(const std::vector<GeoPoint3d>& pts) { return vnt_test::MakeLine(pts, true); }

// The copy form reads the same points and leaves the host line alone.
TEST(SectLineFromHost, CopyReadsTheSame) {
  LinePtr host(LiLineCreate(0, 8, 0));
  GrElm* a = LiLineAddP2d(host.get(), nullptr, GeoPoint2d{-6, 1});
  GrElm* b = LiLineAddArc2PTo(host.get(), nullptr, GeoPoint3d{-2, 3, 0}, 10.0, 0);
  SetWords(host.get(), a, -20100, 1);
  SetWords(host.get(), b, -10100, 0);
  SfSectionLine* line = SfSectLineCreate();
  vSfXsBuildSectLineFromLineCopy(line, host.get());
  Check(line, {{-6, 1, -20100, 10.0f, 1}, {-2, 3, -10100, 0, 0}});
  EXPECT_EQ(iLiElmGetCount(host.get()), 2);
  vSfXsBuildSectLineFromLineCopy(line, nullptr);
  EXPECT_EQ(iSfSectLineCountPts(line), 0);
  vSfSectLineFree(line);
}

// The outline leaves out the band within 1.0 of the top or bottom, runs left to right and does not
// depend on the ring's direction or on where the ring starts.
TEST(SectLineFromHost, PolygonOutlines) {
  struct Case {
    const char* name;
    std::vector<GeoPoint3d> ring;
    int bottom;
    std::vector<GeoPoint3d> outline;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"clockwise, upper", {{0, 0, 0}, {0, 10, 0}, {4, 10, 0}, {4, 0, 0}}, 1, {{0, 10, 0}, {4, 10, 0}}, {0, 98}},
      {"counter-clockwise, upper", {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}, {0, 10, 0}}, 1, {{0, 10, 0}, {4, 10, 0}}, {0, 98}},
      {"clockwise, lower", {{0, 0, 0}, {0, 10, 0}, {4, 10, 0}, {4, 0, 0}}, 0, {{0, 0, 0}, {4, 0, 0}}, {0, 98}},
      {"starting mid-top",
       {{2, 10, 0}, {4, 10, 0}, {4, 0, 0}, {0, 0, 0}, {0, 10, 0}},
       1,
       {{0, 10, 0}, {2, 10, 0}, {4, 10, 0}},
       {0, 0, 98}},
      {"exactly 1.0 above the bottom stays",
       {{0, 0, 0}, {0, 1, 0}, {0, 10, 0}, {4, 10, 0}, {4, 0, 0}},
       1,
       {{0, 1, 0}, {0, 10, 0}, {4, 10, 0}},
       {0, 0, 98}},
      {"a notch splits the top",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 10, 0}, {7, 0.5, 0}, {3, 0.5, 0}, {3, 10, 0}, {0, 10, 0}},
       1,
       {{0, 10, 0}, {3, 10, 0}, {7, 10, 0}, {10, 10, 0}},
       {0, 97, 0, 98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePtr ring = Ring(c.ring);
    LinePtr outline(SfXsBuildPolygonOutline(ring.get(), c.bottom));
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(boLiLineIsPolygon(outline.get()));
    vnt_test::ExpectPoints(outline.get(), c.outline);
    EXPECT_EQ(vnt_test::Kinds(outline.get()), c.kinds);
    EXPECT_EQ(iLiElmGetCount(ring.get()), static_cast<int>(c.ring.size()));
  }
  EXPECT_EQ(SfXsBuildPolygonOutline(nullptr, 1), nullptr);
}

// Each part of a polygon of several parts is walked on its own against the band of the whole polygon;
// the parts' outlines come left to right whatever the order and direction of the rings.
TEST(SectLineFromHost, OutlineOfSeveralParts) {
  LinePtr polygon = vnt_test::MakeParts({{{6, 0, 0}, {10, 0, 0}, {10, 4, 0}, {6, 4, 0}},   // right, counter-clockwise
                                         {{0, 0, 0}, {0, 10, 0}, {4, 10, 0}, {4, 0, 0}}},  // left, clockwise
                                        true);
  LinePtr outline(SfXsBuildPolygonOutline(polygon.get(), 1));
  ASSERT_NE(outline, nullptr);
  vnt_test::ExpectPoints(outline.get(), {{0, 10, 0}, {4, 10, 0}, {6, 4, 0}, {10, 4, 0}});
  EXPECT_EQ(vnt_test::Kinds(outline.get()), (std::vector<int>{0, 97, 0, 98}));
  // A part that lies wholly in the band leaves nothing.
  LinePtr low = vnt_test::MakeParts({{{6, 0, 0}, {10, 0, 0}, {10, 0.5, 0}, {6, 0.5, 0}},
                                     {{0, 0, 0}, {0, 10, 0}, {4, 10, 0}, {4, 0, 0}}},
                                    true);
  LinePtr upper(SfXsBuildPolygonOutline(low.get(), 1));
  vnt_test::ExpectPoints(upper.get(), {{0, 10, 0}, {4, 10, 0}});
  EXPECT_EQ(vnt_test::Kinds(upper.get()), (std::vector<int>{0, 98}));
}

TEST(SectLineFromHost, SectLineFromPolygonIsTheUpperOutline) {
  LinePtr ring = Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 10, 0}, {7, 0.5, 0}, {3, 0.5, 0}, {3, 10, 0}, {0, 10, 0}});
  SfSectionLine* line = SfXsBuildSectLineFromPolygon(ring.get());
  ASSERT_NE(line, nullptr);
  const float G = kSfGapHeight;
  std::vector<std::pair<float, float>> got;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) got.emplace_back(p->offset, p->height);
  EXPECT_EQ(got, (std::vector<std::pair<float, float>>{{0, 10}, {3, 10}, {3, G}, {7, 10}, {10, 10}}));
  // The polygon carries no element data: its points read as code 1, the gap point code 0.
  std::vector<SfCode> codes;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) codes.push_back(iSfSectPtGetCode(p));
  EXPECT_EQ(codes, (std::vector<SfCode>{1, 1, 0, 1, 1}));
  vSfSectLineFree(line);
  EXPECT_EQ(SfXsBuildSectLineFromPolygon(nullptr), nullptr);
}

}  // namespace
