#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/intersect.h"
#include "vx2gr.h"

namespace {

struct LineDeleter {
  void operator()(GrLine* line) const { vLiLineDelete(line); }
};
using LinePtr = std::unique_ptr<GrLine, LineDeleter>;

LinePtr newLine(bool is3d = false) { return LinePtr(LiLineCreate(0, 0, is3d ? 1 : 0)); }

double angleDiff(double a, double b) { return std::remainder(a - b, 2.0 * kGeoPi); }

// Point of a clothoid in its own frame (start at the origin, start direction 0) with start curvature
// k0 and curvature rate c, by the power series of the Fresnel integrals.
std::complex<double> fresnelFrom0(double alpha, double u) {
  // int_0^u exp(i alpha v^2) dv = sum (i alpha)^n u^(2n+1) / (n! (2n+1))
  std::complex<double> sum = 0.0, term = u;  // (i alpha)^n u^(2n+1) / n!
  for (int n = 0; n < 60; ++n) {
    sum += term / double(2 * n + 1);
    term *= std::complex<double>(0.0, alpha) * u * u / double(n + 1);
  }
  return sum;
}

std::complex<double> clothoidLocal(double k0, double c, double s) {
  if (c == 0.0) {
    if (k0 == 0.0) return s;
    return (std::exp(std::complex<double>(0.0, k0 * s)) - 1.0) / std::complex<double>(0.0, k0);
  }
  // theta(t) = c/2 (t + t0)^2 - c/2 t0^2 with t0 = k0 / c: a stretch of the clothoid through its
  // inflection point.
  double t0 = k0 / c, alpha = c / 2.0;
  return std::exp(std::complex<double>(0.0, -alpha * t0 * t0)) * (fresnelFrom0(alpha, t0 + s) - fresnelFrom0(alpha, t0));
}

double curvature(double radius) { return radius != 0.0 ? -1.0 / radius : 0.0; }

// ---------------------------------------------------------------------------------------------------

TEST(Measure, ArcsAndClothoidsAgainstClosedForms) {
  // kind 1: arc in centre form (radius, start angle from the centre, sweep); kind 4: clothoid
  // (R1, R2, A) from the start point with the start direction dir0.
  struct Case {
    int kind;
    double a, b, c;   // arc: radius, start, sweep; clothoid: R1, R2, A
    double dir0;      // clothoid start direction
  };
  const Case cases[] = {
      {1, 100.0, 0.3, 0.5, 0},       // counter-clockwise (left-hand) short arc
      {1, 100.0, 0.3, -0.5, 0},      // clockwise (right-hand) short arc
      {1, 50.0, 2.0, 4.0, 0},        // counter-clockwise long arc
      {1, 50.0, -1.0, -4.5, 0},      // clockwise long arc
      {4, 0.0, 200.0, 100.0, 0.7},   // entry spiral, right-hand
      {4, 0.0, -300.0, 150.0, -2.0}, // entry spiral, left-hand
      {4, 500.0, 200.0, 180.0, 2.9}, // compound spiral between two right-hand radii
      {4, -400.0, 400.0, 250.0, 1.0},// S-curve through the inflection point
      {4, 200.0, 0.0, 120.0, -0.4},  // exit spiral
      // Road spirals of 100 m: A = 200 from a straight into R = 400, and between R = 600 and R = 300
      // tightening and opening, turning either way.
      {4, 0.0, 400.0, 200.0, 0.6},
      {4, 600.0, 300.0, std::sqrt(60000.0), 2.0},
      {4, -600.0, -300.0, std::sqrt(60000.0), -2.5},
      {4, 300.0, 600.0, std::sqrt(60000.0), 3.0},
  };
  const GeoPoint2d origin{6600123.25, 512345.75};
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << cs.kind << " " << cs.a << " " << cs.b << " " << cs.c);
    LinePtr line = newLine();
    GeoPoint2d p0, p1;
    double length, startDir, endDir;
    std::complex<double> mid;  // closed-form point halfway
    if (cs.kind == 1) {
      GeoPoint2d centre = origin;
      double r = cs.a, signedR;
      bool large;
      boGeoArcEndPoints(&centre, r, cs.b, cs.c, &p0, &p1, &signedR, &large);
      GrElm* e = LiLineAddP2d(line.get(), nullptr, p0);
      LiLineAddP2d(line.get(), nullptr, p1);
      ASSERT_TRUE(boLiElmSet2pArc(line.get(), e, signedR, large ? 1 : 0));
      length = r * std::fabs(cs.c);
      double turn = cs.c > 0 ? kGeoHalfPi : -kGeoHalfPi;
      startDir = cs.b + turn;
      endDir = cs.b + cs.c + turn;
      double am = cs.b + cs.c / 2;
      mid = {centre.x + r * std::cos(am), centre.y + r * std::sin(am)};
      // The centre form the database gives is the foundation's.
      GeoPoint2d c1, c2;
      double r1, a1, s1, r2, a2, s2;
      ASSERT_TRUE(boLiElmGetStartDelta(line.get(), e, &c1, &r1, &a1, &s1));
      ASSERT_TRUE(boGeoArcFrom2Points(&p0, &p1, signedR, large, &c2, &r2, &a2, &s2));
      EXPECT_NEAR(c1.x, c2.x, 1e-7);
      EXPECT_NEAR(c1.y, c2.y, 1e-7);
      EXPECT_NEAR(r1, r, 1e-9);
      EXPECT_NEAR(angleDiff(a1, a2), 0.0, 1e-12);
      EXPECT_NEAR(s1, s2, 1e-9);
      EXPECT_NEAR(s1, cs.c, 1e-9);
      EXPECT_EQ(signedR > 0, cs.c < 0);  // positive radius: clockwise
    } else {
      double k1 = curvature(cs.a), k2 = curvature(cs.b);
      length = cs.c * cs.c * std::fabs(k2 - k1);
      double rate = (k2 - k1) / length;
      std::complex<double> rot = std::exp(std::complex<double>(0.0, cs.dir0));
      std::complex<double> o(origin.x, origin.y);
      std::complex<double> end = o + rot * clothoidLocal(k1, rate, length);
      mid = o + rot * clothoidLocal(k1, rate, length / 2);
      p0 = origin;
      p1 = {end.real(), end.imag()};
      GrElm* e = LiLineAddP2d(line.get(), nullptr, p0);
      LiLineAddP2d(line.get(), nullptr, p1);
      ASSERT_TRUE(boLiElmSetClotoide(line.get(), e, cs.a, cs.b, cs.c));
      startDir = cs.dir0;
      endDir = cs.dir0 + length * (k1 + k2) / 2;
      EXPECT_FALSE(boLiElmGetStartDelta(line.get(), e, nullptr, nullptr, nullptr, nullptr));
      // The walker of the host gives the same curve.
      double walked = 0.0;
      ASSERT_TRUE(boVgClotoideInit({p0.x, p0.y, 0.0}, {p1.x, p1.y, 0.0}, cs.a, cs.b, cs.c, &walked));
      EXPECT_NEAR(walked, length, 1e-8);
      GeoPoint2d q;
      double dir;
      ASSERT_TRUE(boVgClotoideGetP(walked, &q, &dir));
      EXPECT_NEAR(q.x, p1.x, 1e-8);
      EXPECT_NEAR(q.y, p1.y, 1e-8);
      EXPECT_NEAR(angleDiff(dir, endDir), 0.0, 1e-10);
      // Points along the curve, far below a millimetre off the closed form.
      for (int i = 1; i < 10; ++i) {
        double s = length * i / 10;
        std::complex<double> x = o + rot * clothoidLocal(k1, rate, s);
        ASSERT_TRUE(boVgClotoideGetP(s, &q, &dir));
        EXPECT_NEAR(q.x, x.real(), 1e-7);
        EXPECT_NEAR(q.y, x.imag(), 1e-7);
        EXPECT_NEAR(angleDiff(dir, cs.dir0 + k1 * s + rate * s * s / 2), 0.0, 1e-10);
      }
    }
    GrElm* e = LiElmGetFirst(line.get());
    EXPECT_NEAR(dLiElmLength(line.get(), e), length, 1e-8);
    EXPECT_NEAR(dLiLineLength(line.get()), length, 1e-8);
    double sd, ed;
    ASSERT_TRUE(boLiElmEndDirs(line.get(), e, &sd, &ed));
    EXPECT_NEAR(angleDiff(sd, startDir), 0.0, 1e-10);
    EXPECT_NEAR(angleDiff(ed, endDir), 0.0, 1e-10);
    EXPECT_GT(sd, -kGeoPi - 1e-15);
    EXPECT_LE(sd, kGeoPi);
    // The halfway point lies on the element: the nearest segment search finds it at distance 0.
    GeoPoint2d foot;
    double dist = -1;
    EXPECT_EQ(LiLineFindNearestSeg(line.get(), {mid.real(), mid.imag()}, 0.01, &foot, &dist), e);
    EXPECT_LT(dist, 1e-8);
  }
}

TEST(Measure, SampleAlignmentsRunSmoothlyThroughTheirElements) {
  // The sample design models give each alignment element by its end points (north, east), radii and
  // clothoid parameter, computed by integrating the curvature along the element. Laid out as the
  // import does (x east, y north; equal radii an arc, other radii a clothoid), every element has its
  // chainage length and each one starts in the direction the one before ends.
  for (const char* name : {"e6-hov", "bane-nordlandsbanen"}) {
    std::ifstream in(std::string(VNT_SOURCE_DIR) + "/samples/" + name + "/" + name + ".kvdm.json");
    ASSERT_TRUE(in) << name;
    nlohmann::json model = nlohmann::json::parse(in);
    for (const auto& alignment : model["in_data"]["alignments"]) {
      const auto& rows = alignment["horizontal_line_elements"];
      LinePtr line = newLine();
      std::vector<GrElm*> elms;
      for (const auto& row : rows) {
        if (elms.empty()) {
          elms.push_back(LiLineAddP2d(line.get(), nullptr, {row["start_east"].get<double>(),
                                                             row["start_north"].get<double>()}));
        }
        GrElm* cur = elms.back();
        elms.push_back(LiLineAddP2d(line.get(), nullptr, {row["end_east"].get<double>(),
                                                           row["end_north"].get<double>()}));
        double r1 = row["start_radius"].get<double>(), r2 = row["end_radius"].get<double>();
        double len = row["end_chainage"].get<double>() - row["start_chainage"].get<double>();
        if (r1 != 0.0 && std::fabs(r1 - r2) < 1e-5) {
          ASSERT_TRUE(boLiElmSet2pArc(line.get(), cur, r1, len > std::fabs(r1 * kGeoPi) ? 1 : 0));
        } else if (r1 != 0.0 || r2 != 0.0) {
          ASSERT_TRUE(boLiElmSetClotoide(line.get(), cur, r1, r2, row["clothoid_parameter"].get<double>()));
        }
      }
      for (size_t i = 0; i + 1 < elms.size(); ++i) {
        SCOPED_TRACE(testing::Message() << name << " element " << i);
        double len = rows[i]["end_chainage"].get<double>() - rows[i]["start_chainage"].get<double>();
        EXPECT_NEAR(dLiElmLength(line.get(), elms[i]), len, 2e-4);  // end points hold four decimals
        double sd, ed, nextStart, nextEnd;
        ASSERT_TRUE(boLiElmEndDirs(line.get(), elms[i], &sd, &ed));
        if (i + 2 < elms.size()) {
          ASSERT_TRUE(boLiElmEndDirs(line.get(), elms[i + 1], &nextStart, &nextEnd));
          EXPECT_NEAR(angleDiff(nextStart, ed), 0.0, 2e-6);
        }
      }
    }
  }
}

TEST(Measure, ClothoidWithoutLengthAndFailedSetUp) {
  LinePtr line = newLine();
  GrElm* e = LiLineAddP2d(line.get(), nullptr, {0, 0});
  GrElm* f = LiLineAddP2d(line.get(), nullptr, {30, 40});
  LiLineAddP2d(line.get(), nullptr, {60, 40});
  // Parameter 0 or equal radii: a straight, measured and walked as one.
  for (double a : {0.0, 150.0}) {
    double r2 = a == 0.0 ? 300.0 : 200.0;
    ASSERT_TRUE(boLiElmSetClotoide(line.get(), e, 200.0, r2, a));
    EXPECT_NEAR(dLiElmLength(line.get(), e), 50.0, 1e-12);
    double len = -1;
    ASSERT_TRUE(boVgClotoideInit({0, 0, 0}, {30, 40, 0}, 200.0, r2, a, &len));
    EXPECT_NEAR(len, 50.0, 1e-12);
    GeoPoint2d q;
    double dir;
    ASSERT_TRUE(boVgClotoideGetP(25.0, &q, &dir));
    EXPECT_NEAR(q.x, 15.0, 1e-12);
    EXPECT_NEAR(q.y, 20.0, 1e-12);
    EXPECT_NEAR(dir, std::atan2(4.0, 3.0), 1e-12);
    EXPECT_FALSE(boVgClotoideGetP(50.1, &q, &dir));
  }
  // A curve of 160 m cannot join points 50 m apart; one of length 0 still can (a straight).
  double len = -1;
  EXPECT_FALSE(boVgClotoideInit({0, 0, 0}, {30, 40, 0}, 0.0, 100.0, 126.49, &len));
  EXPECT_EQ(len, 0.0);
  GeoPoint2d q;
  EXPECT_FALSE(boVgClotoideGetP(1.0, &q, nullptr));
  EXPECT_FALSE(boVgClotoideInit({5, 5, 0}, {5, 5, 0}, 0.0, 100.0, 50.0, &len));
  EXPECT_TRUE(boVgClotoideInit({5, 5, 0}, {5, 5, 0}, 0.0, 0.0, 50.0, &len));
  EXPECT_EQ(len, 0.0);
  EXPECT_FALSE(boVgClotoideInit({0, 0, 0}, {30, 40, 0}, NAN, 100.0, 50.0, &len));
  EXPECT_FALSE(boVgClotoideInit({0, 0, 0}, {30, 40, 0}, 1e-300, 0.0, 1e200, &len));  // endless
  // The element whose clothoid cannot be set up is measured as the straight between its points.
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), e, 0.0, 100.0, 126.49));
  EXPECT_NEAR(dLiElmLength(line.get(), e), 50.0, 1e-12);
  EXPECT_NEAR(dLiLineLength(line.get()), 80.0, 1e-12);
  (void)f;
}

TEST(Measure, ClothoidEndsAtTheNextPointWhenValuesAreRounded) {
  // Values written with six decimals, end point off by a millimetre: the curve still ends there.
  double k2 = curvature(250.0);
  double a = 123.456789, length = a * a * std::fabs(k2);
  std::complex<double> end = clothoidLocal(0.0, k2 / length, length) + std::complex<double>(0.001, 0.0);
  double len;
  ASSERT_TRUE(boVgClotoideInit({0, 0, 0}, {end.real(), end.imag(), 0}, 0.0, 250.0, a, &len));
  EXPECT_NEAR(len, length, 0.002);
  GeoPoint2d q;
  ASSERT_TRUE(boVgClotoideGetP(len, &q, nullptr));
  EXPECT_NEAR(q.x, end.real(), 1e-9);
  EXPECT_NEAR(q.y, end.imag(), 1e-9);
}

TEST(Measure, ThreePointArcIsMeasuredPerElement) {
  // Counter-clockwise arc of radius 10 about (0, 0) from angle 0 through 60 degrees to 150 degrees.
  const double r = 10.0, a1 = kGeoPi / 3, a2 = 5 * kGeoPi / 6;
  LinePtr line = newLine();
  GrElm* e = LiLineAddP2d(line.get(), nullptr, {r, 0});
  GrElm* m = LiLineAddP2d(line.get(), nullptr, {r * std::cos(a1), r * std::sin(a1)});
  LiLineAddP2d(line.get(), nullptr, {r * std::cos(a2), r * std::sin(a2)});
  ASSERT_TRUE(boLiElmSet3pArc(line.get(), e));
  EXPECT_NEAR(dLiElmLength(line.get(), e), r * a1, 1e-12);
  EXPECT_NEAR(dLiElmLength(line.get(), m), r * (a2 - a1), 1e-12);
  EXPECT_NEAR(dLiLineLength(line.get()), r * a2, 1e-12);
  double s0, e0, s1, e1;
  ASSERT_TRUE(boLiElmEndDirs(line.get(), e, &s0, &e0));
  ASSERT_TRUE(boLiElmEndDirs(line.get(), m, &s1, &e1));
  EXPECT_NEAR(s0, kGeoHalfPi, 1e-12);
  EXPECT_NEAR(e0, s1, 1e-12);
  EXPECT_NEAR(angleDiff(e1, a2 + kGeoHalfPi), 0.0, 1e-12);
  GeoPoint2d c;
  double rad, start, sweep;
  ASSERT_TRUE(boLiElmGetStartDelta(line.get(), m, &c, &rad, &start, &sweep));
  EXPECT_NEAR(rad, r, 1e-12);
  EXPECT_NEAR(start, a1, 1e-12);
  EXPECT_NEAR(sweep, a2 - a1, 1e-12);
  // The last vertex has no stretch.
  EXPECT_FALSE(boLiElmEndDirs(line.get(), LiElmGetLast(line.get()), &s0, &e0));
  EXPECT_EQ(dLiElmLength(line.get(), LiElmGetLast(line.get())), 0.0);
}

// Two rings: the outer square 10 x 10 counter-clockwise, an inner square 2 x 2 clockwise.
LinePtr squareWithHole(bool polygon, double ox, double oy) {
  LinePtr line = newLine();
  const double outer[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const double inner[4][2] = {{2, 2}, {2, 4}, {4, 4}, {4, 2}};
  for (auto& p : outer) LiLineAddP2d(line.get(), nullptr, {ox + p[0], oy + p[1]});
  for (int i = 0; i < 4; ++i) {
    GeoPoint3d p{ox + inner[i][0], oy + inner[i][1], 0};
    if (i == 0) LiLineAddPInvisible(line.get(), nullptr, p); else LiLineAddP(line.get(), nullptr, p);
  }
  vLiLineSetAsPolygon(line.get(), polygon ? 1 : 0);
  return line;
}

TEST(Measure, LengthsAndSignedAreasOfParts) {
  const double ox = 6600000.0, oy = 500000.0;
  for (bool polygon : {true, false}) {
    SCOPED_TRACE(polygon ? "polygon" : "line");
    LinePtr line = squareWithHole(polygon, ox, oy);
    GrElm* outer = LiElmGetFirst(line.get());
    GrElm* inner = outer;
    for (int i = 0; i < 4; ++i) inner = LiElmGetNext(inner);
    // A polygon closes each ring; a line's invisible stretch measures nothing.
    EXPECT_NEAR(dLiLinePartLength(line.get(), outer), polygon ? 40.0 : 30.0, 1e-9);
    EXPECT_NEAR(dLiLinePartLength(line.get(), inner), polygon ? 8.0 : 6.0, 1e-9);
    EXPECT_NEAR(dLiLineLength(line.get()), polygon ? 48.0 : 36.0, 1e-9);
    // Areas close every part either way; the hole turns the other way round.
    GeoPoint2d c;
    EXPECT_NEAR(dLiLinePartArea(line.get(), outer, &c), 100.0, 1e-6);
    EXPECT_NEAR(c.x - ox, 5.0, 1e-6);
    EXPECT_NEAR(c.y - oy, 5.0, 1e-6);
    EXPECT_NEAR(dLiLinePartArea(line.get(), inner, nullptr), -4.0, 1e-6);
    EXPECT_NEAR(dYgPolygonArea(line.get(), &c), 96.0, 1e-6);
    EXPECT_NEAR(c.x - ox, (500.0 - 4.0 * 3.0) / 96.0, 1e-6);
    EXPECT_NEAR(c.y - oy, (500.0 - 4.0 * 3.0) / 96.0, 1e-6);
  }
}

TEST(Measure, StationsOfElementsAndTheElementAtAStation) {
  for (bool polygon : {true, false}) {
    SCOPED_TRACE(polygon ? "polygon" : "line");
    LinePtr line = squareWithHole(polygon, 0.0, 0.0);
    std::vector<GrElm*> e;
    for (GrElm* x = LiElmGetFirst(line.get()); x; x = LiElmGetNext(x)) e.push_back(x);
    ASSERT_EQ(e.size(), 8u);
    const double ring = polygon ? 40.0 : 30.0;  // the outer part with or without its closing stretch
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(dLiElmStation(line.get(), e[i]), 10.0 * i, 1e-9);
      EXPECT_NEAR(dLiElmStation(line.get(), e[4 + i]), ring + 2.0 * i, 1e-9);
    }
    LinePtr other = newLine();
    GrElm* foreign = LiLineAddP2d(other.get(), nullptr, {0, 0});
    EXPECT_EQ(dLiElmStation(line.get(), nullptr), dLiLineLength(line.get()));
    EXPECT_EQ(dLiElmStation(line.get(), foreign), dLiLineLength(line.get()));
    EXPECT_EQ(dLiElmStation(nullptr, e[1]), 0.0);

    // The first element from `from` on whose stretch reaches s, never outside from's part.
    struct Case {
      int from;
      double s;
      int elm;
    };
    const Case cases[] = {
        {0, -5.0, 0}, {0, 0.0, 0},  {0, 10.0, 0},         {0, 10.5, 1},   {0, 25.0, 2},
        {0, ring + 1.0, 3},  // past the part: its last element, not the next part's first
        {1, 5.0, 1},         // never before from
        {4, ring + 3.0, 5}, {4, 1000.0, 7},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.s);
      double station = -1.0;
      EXPECT_EQ(LiLinePartElmAtStation(line.get(), e[c.from], c.s, &station), e[c.elm]);
      EXPECT_EQ(station, dLiElmStation(line.get(), e[c.elm]));
    }
    EXPECT_EQ(LiLinePartElmAtStation(line.get(), foreign, 1.0, nullptr), nullptr);
    EXPECT_EQ(LiLinePartElmAtStation(line.get(), nullptr, 1.0, nullptr), nullptr);
  }
}

TEST(Measure, AreaOfCurvedRings) {
  // Half disc of radius 5 on the x axis: the diameter, then the arc back (counter-clockwise).
  const double ox = 6600000.0, oy = 500000.0, r = 5.0;
  LinePtr line = newLine();
  GrElm* a = LiLineAddP2d(line.get(), nullptr, {ox - r, oy});
  GrElm* b = LiLineAddP2d(line.get(), nullptr, {ox + r, oy});
  LiLineAddP2d(line.get(), nullptr, {ox - r, oy});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), b, -r, 0));
  GeoPoint2d c;
  EXPECT_NEAR(dLiLinePartArea(line.get(), a, &c), kGeoPi * r * r / 2, 1e-6);
  EXPECT_NEAR(c.x - ox, 0.0, 1e-6);
  EXPECT_NEAR(c.y - oy, 4 * r / (3 * kGeoPi), 1e-6);
  // Turned round it is negative.
  vLiLineReverse(line.get());
  EXPECT_NEAR(dLiLineArea(line.get(), nullptr), -kGeoPi * r * r / 2, 1e-6);
  // The area between a clothoid and its chord: closing by the chord, as the integral of the
  // closed-form curve gives it.
  LinePtr spiral = newLine();
  double k2 = curvature(-100.0), a2 = 80.0, len = a2 * a2 * std::fabs(k2);
  std::complex<double> end = clothoidLocal(0.0, k2 / len, len);
  GrElm* s = LiLineAddP2d(spiral.get(), nullptr, {0, 0});
  LiLineAddP2d(spiral.get(), nullptr, {end.real(), end.imag()});
  ASSERT_TRUE(boLiElmSetClotoide(spiral.get(), s, 0.0, -100.0, a2));
  double expect = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {  // trapezoids of the contour integral x dy - y dx
    std::complex<double> p = clothoidLocal(0.0, k2 / len, len * i / n);
    std::complex<double> q = clothoidLocal(0.0, k2 / len, len * (i + 1) / n);
    expect += 0.5 * (p.real() * q.imag() - q.real() * p.imag());
  }
  EXPECT_GT(expect, 0.0);
  EXPECT_NEAR(dLiLinePartArea(spiral.get(), s, nullptr), expect, 1e-4);
}

TEST(Measure, NearestSegmentAndVertexRespectTheMaximalDistance) {
  // Straight (0,0)-(10,0), right-hand arc of radius 10 to (20,-10)... around centre (10,-10), then a
  // straight down to (20,-30).
  LinePtr line = newLine();
  GrElm* a = LiLineAddP2d(line.get(), nullptr, {0, 0});
  GrElm* b = LiLineAddP2d(line.get(), nullptr, {10, 0});
  GrElm* c = LiLineAddP2d(line.get(), nullptr, {20, -10});
  GrElm* d = LiLineAddP2d(line.get(), nullptr, {20, -30});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), b, 10.0, 0));
  struct Case {
    GeoPoint2d p;
    double maxDist;
    GrElm* seg;
    double dist;
    GeoPoint2d foot;
  };
  const double q = 10 + 12 / std::sqrt(2.0), f = 10 + 10 / std::sqrt(2.0);
  const Case cases[] = {
      {{5, 3}, 3.0, a, 3.0, {5, 0}},          // exactly at the maximal distance counts
      {{5, 3}, 2.999, nullptr, 0, {}},        // beyond it
      {{q, q - 20}, 2.5, b, 2.0, {f, f - 20}},  // outside the arc, radially
      {{10, -10}, 5.0, nullptr, 0, {}},       // the centre is 10 from every point of the arc
      {{23, -25}, 3.5, c, 3.0, {20, -25}},  // the stretch from c down to d
      {{-1, 0}, 1.0, a, 1.0, {0, 0}},         // before the start: the end point
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << cs.p.x << " " << cs.p.y << " max " << cs.maxDist);
    GeoPoint2d foot{-7, -7};
    double dist = -7;
    GrElm* e = LiLineFindNearestSeg(line.get(), cs.p, cs.maxDist, &foot, &dist);
    EXPECT_EQ(e, cs.seg);
    if (cs.seg) {
      EXPECT_NEAR(dist, cs.dist, 1e-9);
      EXPECT_NEAR(foot.x, cs.foot.x, 1e-9);
      EXPECT_NEAR(foot.y, cs.foot.y, 1e-9);
    } else {
      EXPECT_EQ(dist, -7);  // untouched
    }
  }
  GeoPoint2d foot;
  double dist;
  EXPECT_EQ(LiLineFindNearestVertex(line.get(), {19, -12}, 2.5, &foot, &dist), c);
  EXPECT_NEAR(dist, std::sqrt(5.0), 1e-12);
  EXPECT_EQ(foot.x, 20.0);
  EXPECT_EQ(LiLineFindNearestVertex(line.get(), {19, -12}, 2.2, &foot, &dist), nullptr);
  EXPECT_EQ(LiLineFindNearestVertex(line.get(), {20, -30}, 0.0, nullptr, nullptr), d);
  EXPECT_EQ(LiLineFindNearestSeg(nullptr, {0, 0}, 1e9, nullptr, nullptr), nullptr);
}

TEST(Measure, NearestPointOnAClothoid) {
  double k2 = curvature(150.0), a = 100.0, len = a * a * std::fabs(k2);
  std::complex<double> end = clothoidLocal(0.0, k2 / len, len);
  LinePtr line = newLine();
  GrElm* e = LiLineAddP2d(line.get(), nullptr, {0, 0});
  LiLineAddP2d(line.get(), nullptr, {end.real(), end.imag()});
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), e, 0.0, 150.0, a));
  for (double s : {0.3 * len, 0.77 * len}) {
    std::complex<double> p = clothoidLocal(0.0, k2 / len, s);
    double theta = k2 / len * s * s / 2;
    std::complex<double> left = std::exp(std::complex<double>(0.0, theta + kGeoHalfPi));
    std::complex<double> off = p + 4.0 * left;
    GeoPoint2d foot;
    double dist;
    ASSERT_EQ(LiLineFindNearestSeg(line.get(), {off.real(), off.imag()}, 5.0, &foot, &dist), e);
    EXPECT_NEAR(dist, 4.0, 1e-7);
    EXPECT_NEAR(foot.x, p.real(), 1e-6);
    EXPECT_NEAR(foot.y, p.imag(), 1e-6);
  }
}

TEST(Measure, PointsAlongAndFeetOnStretches) {
  LinePtr line = newLine(true);
  GrElm* s = LiLineAddP(line.get(), nullptr, {0, 0, 1});
  GrElm* arc = LiLineAddP(line.get(), nullptr, {10, 0, 3});
  GrElm* clo = LiLineAddP(line.get(), nullptr, {0, 10, 5});  // left-hand quarter about (0, 0)
  double k2 = curvature(-40.0), a = 50.0, len = a * a * std::fabs(k2);
  // The clothoid leaves (0, 10) heading along -x.
  std::complex<double> turn(-1.0, 0.0), base(0, 10);
  std::complex<double> end = base + turn * clothoidLocal(0.0, k2 / len, len);
  LiLineAddP(line.get(), nullptr, {end.real(), end.imag(), 5});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), arc, -10.0, 0));
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), clo, 0.0, -40.0, a));
  GeoPoint3d p;
  double dir;
  // A positive offset lies to the right of the direction of travel; heights run linearly.
  ASSERT_TRUE(boLiElmGet2d3dOffsetPoint(line.get(), s, 4.0, 2.0, &p, &dir));
  EXPECT_NEAR(p.x, 4.0, 1e-12);
  EXPECT_NEAR(p.y, -2.0, 1e-12);
  EXPECT_NEAR(p.z, 1.8, 1e-12);
  EXPECT_EQ(dir, 0.0);
  ASSERT_TRUE(boLiElmGet2d3dOffsetPoint(line.get(), arc, 2.5 * kGeoPi, 1.0, &p, &dir));
  EXPECT_NEAR(p.x, 11 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(p.y, 11 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(p.z, 4.0, 1e-9);
  EXPECT_NEAR(dir, 0.75 * kGeoPi, 1e-12);
  EXPECT_FALSE(boLiElmGet2d3dOffsetPoint(line.get(), s, 10.5, 0.0, &p, &dir));
  EXPECT_FALSE(boLiElmGet2d3dOffsetPoint(line.get(), LiElmGetLast(line.get()), 0.0, 0.0, &p, &dir));

  struct Case {
    GrElm* e;
    GeoPoint2d p;
    double along;
    int beyond;
    GeoPoint2d foot;
  };
  const double h = 5 * std::sqrt(2.0);
  const Case cases[] = {
      {s, {5, 5}, 5.0, 0, {5, 0}},
      {s, {12, 3}, 12.0, 1, {12, 0}},
      {s, {-1, 1}, -1.0, 1, {-1, 0}},
      {arc, {20, 20}, 2.5 * kGeoPi, 0, {h, h}},
      {arc, {0, -5}, -5 * kGeoPi, 1, {0, -10}},  // nearer the start, before it
      {arc, {-3, 0.5}, 10 * (kGeoPi - std::atan2(0.5, 3)), 1, {-10 * std::cos(std::atan2(0.5, 3)), 10 * std::sin(std::atan2(0.5, 3))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y);
    GeoPoint2d foot;
    double along;
    int beyond = -1;
    ASSERT_TRUE(boLiElmNormalTo(line.get(), c.e, c.p, &foot, &along, &beyond));
    EXPECT_NEAR(along, c.along, 1e-9);
    EXPECT_EQ(beyond, c.beyond);
    EXPECT_NEAR(foot.x, c.foot.x, 1e-9);
    EXPECT_NEAR(foot.y, c.foot.y, 1e-9);
  }
  // Past the clothoid's end the normal foot runs on along its end tangent.
  double endDir = kGeoPi + len * k2 / 2;
  GeoPoint2d past{end.real() + 3 * std::cos(endDir) + 0.5 * std::sin(endDir),
                  end.imag() + 3 * std::sin(endDir) - 0.5 * std::cos(endDir)};
  GeoPoint2d foot;
  double along;
  int beyond;
  ASSERT_TRUE(boLiElmNormalTo(line.get(), clo, past, &foot, &along, &beyond));
  EXPECT_EQ(beyond, 1);
  EXPECT_NEAR(along, len + 3, 1e-6);
  EXPECT_NEAR(foot.x, end.real() + 3 * std::cos(endDir), 1e-6);
  EXPECT_NEAR(foot.y, end.imag() + 3 * std::sin(endDir), 1e-6);
  std::complex<double> mid = base + turn * clothoidLocal(0.0, k2 / len, 0.4 * len);
  ASSERT_TRUE(boLiElmNormalTo(line.get(), clo, {mid.real(), mid.imag()}, &foot, &along, &beyond));
  EXPECT_EQ(beyond, 0);
  EXPECT_NEAR(along, 0.4 * len, 1e-6);
  EXPECT_FALSE(boLiElmNormalTo(line.get(), arc, {0, 0}, &foot, &along, &beyond));  // the centre
}

TEST(Measure, CrossingsWithASegment) {
  LinePtr line = newLine();
  GrElm* s = LiLineAddP2d(line.get(), nullptr, {0, 0});
  GrElm* arc = LiLineAddP2d(line.get(), nullptr, {10, 0});
  GrElm* clo = LiLineAddP2d(line.get(), nullptr, {10, 10});  // left-hand half circle about (10, 5)
  double k2 = curvature(-50.0), a = 60.0, len = a * a * std::fabs(k2);
  std::complex<double> end = std::complex<double>(10, 10) + std::complex<double>(0, 1) *
                                                              clothoidLocal(0.0, k2 / len, len);
  GrElm* last = LiLineAddP2d(line.get(), nullptr, {end.real(), end.imag()});
  ASSERT_TRUE(boLiElmSet2pArc(line.get(), arc, -5.0, 0));
  ASSERT_TRUE(boLiElmSetClotoide(line.get(), clo, 0.0, -50.0, a));
  GeoPoint2d p1, p2;
  int f1, f2;
  // Straight: on the element, on its extension, parallel, segment too short.
  EXPECT_EQ(iLiElmIntersectLine(line.get(), s, {5, -1}, {5, 1}, &p1, &p2, &f1, &f2), 1);
  EXPECT_EQ(f1, 0);
  EXPECT_NEAR(p1.x, 5.0, 1e-12);
  EXPECT_NEAR(p1.y, 0.0, 1e-12);
  EXPECT_EQ(iLiElmIntersectLine(line.get(), s, {-5, -1}, {-5, 1}, &p1, &p2, &f1, &f2), 1);
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(iLiElmIntersectLine(line.get(), s, {0, 1}, {10, 1}, &p1, &p2, &f1, &f2), 0);
  EXPECT_EQ(iLiElmIntersectLine(line.get(), s, {5, 1}, {5, 3}, &p1, &p2, &f1, &f2), 0);
  // Arc (the half turn from (10, 0) by (15, 5) to (10, 10)): the line x = 13 meets it at y = 1 and 9;
  // x = 7 meets the circle on the other half.
  EXPECT_EQ(iLiElmIntersectLine(line.get(), arc, {13, -5}, {13, 20}, &p1, &p2, &f1, &f2), 2);
  EXPECT_EQ(f1, 0);
  EXPECT_EQ(f2, 0);
  EXPECT_NEAR(p1.y, 1.0, 1e-9);
  EXPECT_NEAR(p2.y, 9.0, 1e-9);
  EXPECT_EQ(iLiElmIntersectLine(line.get(), arc, {7, 20}, {7, 5}, &p1, &p2, &f1, &f2), 1);
  EXPECT_EQ(f1, 1);  // (7, 9) lies on the circle, off the arc; (7, 1) is beyond the segment
  EXPECT_NEAR(p1.y, 9.0, 1e-9);
  // A segment crossing the circle once on the arc and once off it: the crossing on it comes first.
  EXPECT_EQ(iLiElmIntersectLine(line.get(), arc, {0, 5}, {20, 5}, &p1, &p2, &f1, &f2), 2);
  EXPECT_EQ(f1, 0);
  EXPECT_NEAR(p1.x, 15.0, 1e-9);
  EXPECT_EQ(f2, 1);
  EXPECT_NEAR(p2.x, 5.0, 1e-9);
  // Clothoid: the crossing lies on the curve.
  std::complex<double> on = std::complex<double>(10, 10) + std::complex<double>(0, 1) *
                                                             clothoidLocal(0.0, k2 / len, 0.6 * len);
  EXPECT_EQ(iLiElmIntersectLine(line.get(), clo, {on.real() - 30, on.imag() - 1}, {on.real() + 30, on.imag() + 1},
                                &p1, &p2, &f1, &f2), 1);
  EXPECT_EQ(f1, 0);
  double dist = -1;
  EXPECT_EQ(LiLineFindNearestSeg(line.get(), p1, 0.1, nullptr, &dist), clo);
  EXPECT_LT(dist, 1e-9);
  EXPECT_EQ(p2.x, p1.x);
  // The last vertex of a line has no stretch.
  EXPECT_EQ(iLiElmIntersectLine(line.get(), last, {-100, -100}, {100, 100}, &p1, &p2, &f1, &f2), 0);
}

TEST(Measure, CommonPointsAndSplitCounts) {
  EXPECT_EQ(dViGetCommonPointHitRadius(), 0.001);
  EXPECT_TRUE(boViIsCommonPoint(GeoPoint2d{1, 1}, GeoPoint2d{1.0006, 1.0008}));
  EXPECT_FALSE(boViIsCommonPoint(GeoPoint2d{1, 1}, GeoPoint2d{1.0007, 1.0008}));
  EXPECT_TRUE(boViIsCommonPoint(GeoPoint3d{1, 1, 0}, GeoPoint3d{1, 1.0005, 50}));  // plan distance
  EXPECT_EQ(dViSetCommonPointHitRadius(0.01), 0.001);
  EXPECT_TRUE(boViIsCommonPoint(GeoPoint2d{1, 1}, GeoPoint2d{1.005, 1.005}));
  EXPECT_EQ(dViSetCommonPointHitRadius(0.001), 0.01);

  // Arcs: the fewest pieces whose chords stand off the arc by at most the tolerance.
  struct ArcCase {
    double tol, r, sweep;
  };
  for (const ArcCase& c : {ArcCase{0.001, 100, kGeoHalfPi}, ArcCase{0.001, 0.5, -kGeoTwoPi},
                           ArcCase{0.01, 1000, 0.3}, ArcCase{0.05, 20, -2.5}}) {
    int n = iGrArcSplitCount(c.tol, c.r, c.sweep);
    ASSERT_GE(n, 2);
    double r = std::fabs(c.r), sw = std::fabs(c.sweep);
    EXPECT_LE(r * (1 - std::cos(sw / n / 2)), c.tol * (1 + 1e-9));
    EXPECT_GT(r * (1 - std::cos(sw / (n - 1) / 2)), c.tol);
  }
  EXPECT_EQ(iGrArcSplitCount(0.001, 0.5, kGeoTwoPi), 50);
  EXPECT_EQ(iGrArcSplitCount(0.1, 100, 0.01), 1);
  EXPECT_EQ(iGrArcSplitCount(10.0, 1.0, kGeoPi), 2);  // no piece turns more than a quarter
  EXPECT_EQ(iGrArcSplitCount(0.001, 0.0, 1.0), 1);
  // Clothoids: by the sharper end.
  int n = iGrClotoideSplitCount(0.001, 0.0, 200.0, 50.0);
  EXPECT_EQ(n, static_cast<int>(std::ceil(50.0 / std::sqrt(8 * 0.001 * 200.0))));
  EXPECT_EQ(iGrClotoideSplitCount(0.001, 200.0, 0.0, 50.0), n);
  EXPECT_EQ(iGrClotoideSplitCount(0.001, 0.0, 0.0, 50.0), 1);
  EXPECT_EQ(iGrClotoideSplitCount(0.001, 0.0, 200.0, 0.0), 1);
}

}  // namespace
