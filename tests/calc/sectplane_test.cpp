// Cuts of 3D triangles with the plane of a section, in (offset, level).
#include "calc/sectplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "roaddb/sectionset.h"

namespace {

// A section from plan (0, 10) (left end) to (0, -10) (right end) through (0, 0), widths 10: offset o
// lies at plan (0, -o).
struct Section {
  std::unique_ptr<SfSection, void (*)(SfSection*)> s{SfSectCreate(), vSfSectFree};
  Section() {
    s->centre = {0.0, 0.0};
    s->leftEnd = {0.0, 10.0};
    s->rightEnd = {0.0, -10.0};
    s->leftWidth = 10.0f;
    s->rightWidth = 10.0f;
    s->direction = -kGeoHalfPi;
  }
};

struct Cut {
  int n;
  GeoPoint2d a, b;
};

Cut CutOf(const SfSection* s, GeoPoint3d p0, GeoPoint3d p1, GeoPoint3d p2) {
  SfCalcSectionPlane plane;
  EXPECT_TRUE(boSfCalcSectionPlane(s, &plane));
  Cut c{0, {-1, -1}, {-1, -1}};
  c.n = iSfCalcCutTriangle(s, &plane, &p0, &p1, &p2, &c.a, &c.b);
  return c;
}

TEST(SectionPlaneCut, TrianglesAgainstAnUprightSection) {
  Section sec;
  const struct {
    const char* what;
    GeoPoint3d p0, p1, p2;
    int n;
    GeoPoint2d a, b;
  } cases[] = {
      {"two edges crossed", {-1, 2, 5}, {1, 2, 7}, {1, 4, 9}, 2, {-2, 6}, {-3, 7}},
      {"lying in the plane", {0, 1, 1}, {0, 3, 2}, {0, 2, 5}, 0, {}, {}},
      {"one side only", {1, 1, 1}, {2, 3, 2}, {3, 2, 5}, 0, {}, {}},
      {"touching in one vertex", {0, 1, 1}, {2, 3, 2}, {3, 2, 5}, 0, {}, {}},
      {"vertex on the plane, opposite edge crossed", {0, 0, 4}, {-1, 2, 1}, {1, 4, 3}, 2, {-3, 2}, {0, 4}},
      {"an edge in the plane", {0, 1, 1}, {0, -3, 2}, {5, 2, 5}, 2, {-1, 1}, {3, 2}},
      {"reaching past the right width", {-1, -8, 0}, {1, -8, 2}, {1, -14, 8}, 2, {8, 1}, {10, 3}},
      {"reaching past the left width", {-1, 8, 0}, {1, 8, 2}, {1, 14, 8}, 2, {-8, 1}, {-10, 3}},
      {"wholly past the right width", {-1, -12, 0}, {1, -12, 2}, {1, -15, 5}, 0, {}, {}},
      {"across both widths", {-1, 20, 0}, {1, 20, 0}, {0, -20, 4}, 2, {-10, 1}, {10, 3}},
  };
  for (const auto& c : cases) {
    const Cut got = CutOf(sec.s.get(), c.p0, c.p1, c.p2);
    ASSERT_EQ(got.n, c.n) << c.what;
    if (c.n < 2) continue;
    EXPECT_NEAR(got.a.x, c.a.x, 1e-9) << c.what;
    EXPECT_NEAR(got.a.y, c.a.y, 1e-9) << c.what;
    EXPECT_NEAR(got.b.x, c.b.x, 1e-9) << c.what;
    EXPECT_NEAR(got.b.y, c.b.y, 1e-9) << c.what;
  }
}

TEST(SectionPlaneCut, TiltedSectionMeasuresLevelsInItsPlane) {
  // The alignment runs along plan +x with a grade of 0.1 and height 100 at the section: the plane
  // holds z = 100 - 10 x.
  Section sec;
  SfSection* s = sec.s.get();
  s->flags |= kSfSectTilted;
  s->tiltSlope = 0.1;
  s->tiltHeight = 100.0;
  SfCalcSectionPlane plane;
  ASSERT_TRUE(boSfCalcSectionPlane(s, &plane));
  EXPECT_NEAR(plane.scale, 1.0 / std::cos(std::atan(0.1)), 1e-12);
  // The plane holds both ends at the tilt height and stands square to the grade.
  const GeoPoint3d l{0, 10, 100}, r{0, -10, 100};
  EXPECT_NEAR(dGeoPlaneDistance(&plane.sectionPlane, &l), 0.0, 1e-9);
  EXPECT_NEAR(dGeoPlaneDistance(&plane.sectionPlane, &r), 0.0, 1e-9);
  const double along = s->direction + kGeoHalfPi;
  const GeoPoint3d grade{std::cos(along), std::sin(along), 0.1};
  const double dot = plane.sectionPlane.a * grade.x + plane.sectionPlane.b * grade.y + plane.sectionPlane.c * grade.z;
  EXPECT_NEAR(std::fabs(dot), std::sqrt(1.01), 1e-9);
  // The box is widened across the section line.
  EXPECT_LT(plane.planBox.minX, -49.0);
  EXPECT_GT(plane.planBox.maxX, 49.0);
  // A triangle standing at plan x 1, where the plane lies at z 90: 10 below the tilt height.
  const GeoPoint3d p0{1, 0, 0}, p1{1, 0, 200}, p2{1, 4, 200};
  GeoPoint2d a, b;
  ASSERT_EQ(iSfCalcCutTriangle(s, &plane, &p0, &p1, &p2, &a, &b), 2);
  EXPECT_NEAR(a.x, 0.0, 1e-9);
  EXPECT_NEAR(a.y, -10.0 * plane.scale, 1e-9);
  EXPECT_NEAR(b.x, -1.8, 1e-9);
  EXPECT_NEAR(b.y, -10.0 * plane.scale, 1e-9);
}

TEST(SectionPlaneCut, NullAndDegenerateSections) {
  SfCalcSectionPlane plane;
  EXPECT_FALSE(boSfCalcSectionPlane(nullptr, &plane));
  EXPECT_FALSE(plane.valid);
  Section sec;
  sec.s->leftEnd = sec.s->rightEnd = sec.s->centre;  // no section line
  EXPECT_FALSE(boSfCalcSectionPlane(sec.s.get(), &plane));
  const GeoPoint3d p{0, 0, 0};
  GeoPoint2d a, b;
  EXPECT_EQ(iSfCalcCutTriangle(sec.s.get(), &plane, &p, &p, &p, &a, &b), 0);
}

}  // namespace
