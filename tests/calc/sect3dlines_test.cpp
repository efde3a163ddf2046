// 3D lines, strip polygons, corner adjustment, trimming and code connectors from the sections of a
// layer.
#include "calc/sect3dlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/calcsection.h"
#include "vx2gr.h"
#include "vx2gr_measure.h"

namespace {

using vnt_test::G;
using vnt_test::P;

const SfLayerId kLayer = lSfLayerIdMake(2, 1);

// The fixture's road with further sections; offset o of the section at chainage c lies at plan (c, -o).
struct Road : vnt_test::CalcSection {
  GrLineSet* lines = LiLinesCreate(kGrElmDataMin, 0);
  GrPolygonSet* polygons = YgPolygonsCreate(kGrElmDataMin, 0);
  SfXs3dModel model{lines, polygons};
  ~Road() {
    vLiLinesDelete(lines);
    vYgPolygonsDelete(polygons);
  }
  SfSectionSet* Set() const { return pSfDbGetCrossSections(db); }
  SfSection* AddSection(double chainage, const std::vector<P>& rows) {
    SfSection* s = pSfSectsAddSection(Set(), nullptr, chainage);
    s->leftWidth = s->rightWidth = 50.0f;
    boSfSectPlaceOnLine(s, centre, nullptr);
    SfSectionLine* l = pSfSectAddLineSorted(s, kLayer);
    for (const P& r : rows) pSfSectLineInsertPtValues(l, nullptr, r.offset, r.height, r.code);
    return s;
  }
};

std::vector<GeoPoint3d> Points(const GrLine* l) {
  std::vector<GeoPoint3d> out;
  for (const GrElm* e = LiElmGetFirst(l); e; e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(l, e, &p);
    out.push_back(p);
  }
  return out;
}

GrLine* Line3d(GrLineSet* set, const std::vector<GeoPoint3d>& pts, const char* label = "") {
  GrLine* l = LiLinesCreate3dLine(set, 0, label);
  for (const GeoPoint3d& p : pts) LiLineAddP(l, nullptr, p);
  return l;
}

TEST(Section3dLines, GapGivesOneLineWithAnInvisibleMove) {
  Road r;
  r.AddSection(200.0, {{-5, 1}, {-2, 2}, {-2, G}, {2, 3}, {5, 4}});
  int sections = 0;
  vSfXsBuildSection3dLines(&r.model, r.db, &sections, r.Set(), kLayer, false, "LAYER", 0.001);
  ASSERT_EQ(iLiLinesGetCount(r.lines), 1);
  const GrLine* l = LiLinesGetFirst(r.lines);
  ASSERT_EQ(iLiElmGetCount(l), 4);
  EXPECT_EQ(LiElmGetType(LiElmGetNext(LiElmGetFirst(l))), kGrElmInvisible);
  const std::vector<GeoPoint3d> pts = Points(l);
  EXPECT_NEAR(pts[0].x, 200.0, 1e-9);
  EXPECT_NEAR(pts[0].y, 5.0, 1e-9);
  EXPECT_NEAR(pts[0].z, 1.0, 1e-9);
  EXPECT_NEAR(pts[2].y, -2.0, 1e-9);
  EXPECT_EQ(iYgPolygonsGetCount(r.polygons), 0);
  // Without a guard nothing is built.
  vSfXsBuildSection3dLines(&r.model, r.db, nullptr, r.Set(), kLayer, true, "LAYER", 0.001);
  EXPECT_EQ(iLiLinesGetCount(r.lines), 1);
}

TEST(Section3dLines, StripPolygonsBetweenSections) {
  const struct {
    const char* what;
    double step;              // chainage between the two sections
    std::vector<P> rows;      // the line of both sections
    int polygons;
    double area;
    int clipInCorner = 0;     // of both sections
  } cases[] = {
      {"one strip", 10.0, {{-0.25f, 0}, {0.25f, 0}}, 1, 5.0},
      {"area 0.0005 is dropped", 0.001, {{-0.25f, 0}, {0.25f, 0}}, 0, 0.0},
      {"two runs joined into one polygon", 10.0, {{-3, 0}, {-1, 0}, {-1, G}, {1, 0}, {4, 0}}, 1, 50.0},
      // CLIPINCORNER 1 keeps on the left edge only first points at offset 0 (not plan x 0); a strip
      // without a left edge closes into nothing.
      {"clip in corner, first points at the centre", 10.0, {{0, 0}, {5, 0}}, 1, 50.0, 1},
      {"clip in corner, first points off the centre", 10.0, {{-5, 0}, {5, 0}}, 0, 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Road r;
    r.AddSection(200.0, c.rows)->clipInCorner = c.clipInCorner;
    r.AddSection(200.0 + c.step, c.rows)->clipInCorner = c.clipInCorner;
    int guard = 0;
    vSfXsBuildSection3dLines(&r.model, r.db, &guard, r.Set(), kLayer, true, "LAYER", 0.001);
    EXPECT_EQ(iLiLinesGetCount(r.lines), 2);
    ASSERT_EQ(iYgPolygonsGetCount(r.polygons), c.polygons);
    if (c.polygons == 0) continue;
    const GrPolygon* p = YgPolygonsGetFirst(r.polygons);
    EXPECT_NEAR(dYgPolygonRegionArea(p, kGrFillEvenOdd), c.area, 1e-6);
  }
}

// A line that runs back over itself at one end (a line folding back inward, two lines joined end to
// end) gives a strip whose ring runs out and back along the cross line. Wherever the road lies, turned
// or moved to map coordinates, where the cross line's points lie on one line only to rounding, the
// strip is the same region: one polygon of the band between the first and the last points, moved
// along with the road.
TEST(Section3dLines, StripOfALineRunningBackIsTheSameInEveryPlacement) {
  const double turn = 37.0 * std::numbers::pi / 180.0;
  const struct {
    const char* what;
    GeoPoint2d start;  // plan point of chainage 0
    double turn;       // direction of the centre line
  } placements[] = {
      {"at the origin", {0, 0}, 0.0},
      {"turned", {0, 0}, turn},
      {"moved", {6601234, 498765}, 0.0},
      {"turned and moved", {6601234, 498765}, turn},
  };
  const struct {
    const char* what;
    std::vector<P> rows;
    double width;  // between the first and the last point
  } lines[] = {
      {"back at the right end", {{-2.5f, 0}, {-1.5f, 1}, {0, 1}, {3, 0}, {2, 1}, {0, 1}}, 2.5},
      {"back at the left end", {{-12, 0}, {-20, 1}, {-19.5f, 1.2f}, {-10, 1}, {0, 2}, {10, 1}}, 22.0},
  };
  for (const auto& line : lines) {
    for (const auto& at : placements) {
      SCOPED_TRACE(std::string(line.what) + ", " + at.what);
      Road r;
      vLiLineDeleteElms(r.centre);
      LiLineAddP2d(r.centre, nullptr, at.start);
      LiLineAddP2d(r.centre, nullptr,
                   GeoPoint2d{at.start.x + 1000.0 * std::cos(at.turn), at.start.y + 1000.0 * std::sin(at.turn)});
      for (double chainage : {200.0, 210.0, 220.0}) r.AddSection(chainage, line.rows);
      int guard = 0;
      vSfXsBuildSection3dLines(&r.model, r.db, &guard, r.Set(), kLayer, true, "LAYER", 0.001);
      ASSERT_EQ(iYgPolygonsGetCount(r.polygons), 1);
      const GrPolygon* p = YgPolygonsGetFirst(r.polygons);
      GeoPoint2d centroid;
      const double area = 20.0 * line.width;
      EXPECT_NEAR(std::fabs(dYgPolygonArea(p, &centroid)), area, 1e-6 * area);
      // A valid region, not a ring crossing itself.
      EXPECT_NEAR(dYgPolygonRegionArea(p, kGrFillEvenOdd), area, 1e-6 * area);
      // The band's middle: chainage 210, halfway between the first and the last offset.
      const double mid = (line.rows.front().offset + line.rows.back().offset) / 2.0;
      const double dir = at.turn - std::numbers::pi / 2.0;  // the direction of growing offsets
      EXPECT_NEAR(centroid.x, at.start.x + 210.0 * std::cos(at.turn) + mid * std::cos(dir), 1e-6);
      EXPECT_NEAR(centroid.y, at.start.y + 210.0 * std::sin(at.turn) + mid * std::sin(dir), 1e-6);
    }
  }
}

TEST(Section3dLines, CornerAdjustmentWithinTheTolerance) {
  const struct {
    const char* what;
    double gap;       // plan distance of M's end from L
    double mEndZ;     // M's last height (its last stretch rises from 8)
    int lElements;    // L afterwards
    double mLastZ;    // M's last height afterwards
  } cases[] = {
      {"0.0008 away: the greater height, inserted", 0.0008, 9.0, 3, 10.0},
      {"0.0008 away, M higher", 0.0008, 12.0, 3, 12.0},
      {"0.002 away: left alone", 0.002, 9.0, 2, 9.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GrLineSet* set = LiLinesCreate(kGrElmDataMin, 0);
    GrLine* l = Line3d(set, {{0, 0, 10}, {10, 0, 10}}, kSfXsAdjustSlopeCorner);
    GrLine* m = Line3d(set, {{5, 5, 8}, {5, c.gap, c.mEndZ}});
    vSfXsBuildAdjustSlopeCorners(set, 0.001);
    EXPECT_EQ(iLiElmGetCount(l), c.lElements);
    EXPECT_NEAR(Points(m).back().z, c.mLastZ, 1e-9);
    if (c.lElements == 3) {
      EXPECT_NEAR(Points(l)[1].z, c.mLastZ, 1e-9);
    }
    vLiLinesDelete(set);
  }
  // A falling last stretch takes the smaller height.
  GrLineSet* set = LiLinesCreate(kGrElmDataMin, 0);
  Line3d(set, {{0, 0, 10}, {10, 0, 10}}, kSfXsAdjustSlopeCorner);
  GrLine* m = Line3d(set, {{5, 5, 12}, {5, 0.0005, 11}});
  vSfXsBuildAdjustSlopeCorners(set, 0.001);
  EXPECT_NEAR(Points(m).back().z, 10.0, 1e-9);
  vLiLinesDelete(set);
}

TEST(Section3dLines, CrossingLinesEndAtTheirCommonPoint) {
  GrLineSet* set = LiLinesCreate(kGrElmDataMin, 0);
  GrLine* a = Line3d(set, {{0, 0, 0}, {10, 0, 10}, {20, 0, 10}});
  GrLine* b = Line3d(set, {{5, -5, 10}, {5, 5, 0}, {15, 5, 0}, {15, -5, 0}});  // crosses a twice
  GrLine* far = Line3d(set, {{100, 100, 0}, {110, 100, 0}});
  vSfXsBuildTrimCrossingLines(set, 0.001);
  const std::vector<GeoPoint3d> pa = Points(a), pb = Points(b);
  ASSERT_EQ(pa.size(), 2u);
  ASSERT_EQ(pb.size(), 2u);
  EXPECT_NEAR(pa[1].x, 5.0, 1e-9);
  EXPECT_NEAR(pa[1].y, 0.0, 1e-9);
  EXPECT_NEAR(pa[1].z, 5.0, 1e-9);  // b falls: the smaller of 5 and 5
  EXPECT_NEAR(pb[1].x, 5.0, 1e-9);
  EXPECT_NEAR(pb[1].z, 5.0, 1e-9);
  EXPECT_EQ(iLiElmGetCount(far), 2);

  SfXsCrossRec rec;
  GrLine* c = Line3d(set, {{0, 1, 0}, {10, 1, 0}});
  GrLine* d = Line3d(set, {{10, 1, 4}, {10, 5, 4}});  // meets c at its end only
  EXPECT_FALSE(boSfXsBuildCrossLines3d(&rec, c, d, 0.001, true));
  vLiLinesDelete(set);
}

TEST(Section3dLines, ConnectorsJoinEqualCodesFromSectionToSection) {
  Road r;
  const std::vector<P> rows = {{-5, 0, -10200}, {-2, 1, -10100}, {2, 1, 10100}, {5, 0, 10200}};
  r.AddSection(200.0, rows);
  r.AddSection(210.0, rows);
  vSfXsBuildCodeConnectors(&r.model, r.Set(), kLayer);
  // The inner points join; the two first and the two last points do not.
  ASSERT_EQ(iLiLinesGetCount(r.lines), 2);
  for (const GrLine* l = LiLinesGetFirst(r.lines); l; l = LiLinesGetNext(r.lines, l)) {
    const std::vector<GeoPoint3d> pts = Points(l);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x, 200.0, 1e-9);
    EXPECT_NEAR(pts[1].x, 210.0, 1e-9);
    EXPECT_NEAR(std::fabs(pts[0].y), 2.0, 1e-9);
    EXPECT_NEAR(pts[0].z, 1.0, 1e-9);
  }
}

TEST(Section3dLines, WholeRunMarksAndAdjustsCorners) {
  Road r;
  SfSection* marked = r.AddSection(200.0, {{-5, 0}, {5, 0}});
  marked->flags |= kSfSectSkewed;
  int guard = 0;
  vSfXsBuild3dLines(&r.model, r.db, &guard, r.Set(), kLayer, "LAYER", false);
  ASSERT_EQ(iLiLinesGetCount(r.lines), 1);
  EXPECT_STREQ(sLiLineGetLabel(LiLinesGetFirst(r.lines)), kSfXsAdjustSlopeCorner);
}

}  // namespace
