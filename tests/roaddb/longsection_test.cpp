#include "roaddb/longsection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "roaddb/alignlines.h"
#include "roaddb/sectionset.h"
#include "roaddb/verline.h"
#include "support/testlines.h"

namespace {

constexpr float G = kSfGapHeight;
constexpr int kAnyCode = 0x7fffffff;  // expected code not checked

struct P {
  float offset;
  float height;
  SfCode code = 0;
};

const SfLayerId kK4 = lSfLayerIdMake(4, 1);
const SfLayerId kK4b = lSfLayerIdMake(4, 2);
const SfLayerId kK9 = lSfLayerIdMake(9, 1);
const SfLayerId kSided = lSfLayerIdMake(1, 5);

void Fill(SfSectionLine* line, const std::vector<P>& pts) {
  for (const P& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
}

std::vector<P> Points(const SfSectionLine* line) {
  std::vector<P> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height, iSfSectPtGetCode(p)});
  return out;
}

void ExpectPoints(const SfSectionLine* line, const std::vector<P>& want, const std::string& what = "") {
  ASSERT_NE(line, nullptr) << what;
  std::vector<P> got = Points(line);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].offset, want[i].offset, 1e-4) << what << " point " << i;
    EXPECT_NEAR(got[i].height, want[i].height, 1e-4) << what << " point " << i;
    if (want[i].code != kAnyCode) {
      EXPECT_EQ(got[i].code, want[i].code) << what << " point " << i;
    }
  }
}

// A section set built from (chainage, lines) rows; each line is an identifier and its points.
struct Set {
  SfSectionSet* set = SfSectsCreate();
  using Lines = std::vector<std::pair<SfLayerId, std::vector<P>>>;
  using Rows = std::vector<std::pair<double, Lines>>;
  explicit Set(const Rows& rows) {
    for (const auto& [chainage, lines] : rows) {
      SfSection* s = pSfSectsAddSection(set, nullptr, chainage);
      for (const auto& [id, pts] : lines) Fill(pSfSectAddLine(s, nullptr, id), pts);
    }
  }
  ~Set() { vSfSectsFree(&set); }
  Set(const Set&) = delete;
  Set& operator=(const Set&) = delete;
  SfSection* At(int i) const { return pSfSectsGetNth(set, i); }
};

struct Line {
  SfSectionLine* line = SfSectLineCreate();
  explicit Line(const std::vector<P>& pts, SfLayerId id = kSided) {
    line->id = id;
    Fill(line, pts);
  }
  ~Line() { vSfSectLineFree(line); }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
};

// ---- Making long sections ----

TEST(LongSection, CreateFromCentreHeights) {
  Set cross({{0.0, {{kK4, {{-5, 10}, {5, 10}}}, {lSfLayerIdMake(2, 1), {{0, 99}}}}},
             {20.0, {{kK4b, {{0, 7}}}, {kK4, {{-5, 10}, {5, 12}}}}},
             {40.0, {{kK4, {{0, 12}}}}},
             {60.0, {}}});
  SfSectionSet* ls = SfSectsCreateLongSection(cross.set);
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(ls->mode, 1u);
  ASSERT_EQ(iSfSectsGetCount(ls), 1);
  SfSection* s = pSfSectsGetFirst(ls);
  EXPECT_DOUBLE_EQ(s->chainage, 0.0);
  // Only kind-4 lines, in the order their identifiers first occur.
  ASSERT_EQ(iSfSectCountLines(s), 2);
  EXPECT_EQ(pSfSectGetFirstLine(s)->id, kK4);
  ExpectPoints(pSfSectFindLine(s, kK4), {{0, 10, 0}, {20, 11, 0}, {40, 12, 0}, {60, G, 0}});
  ExpectPoints(pSfSectFindLine(s, kK4b), {{0, G}, {20, 7}, {40, G}, {60, G}});
  vSfSectsFree(&ls);

  Set empty(Set::Rows{});
  EXPECT_EQ(SfSectsCreateLongSection(empty.set), nullptr);
  EXPECT_EQ(SfSectsCreateLongSection(nullptr), nullptr);
}

TEST(LongSection, BuildJoinsKind9Pieces) {
  Set cross({{100.0, {{kK9, {{0, 1, 7}, {10, 2, 8}}}, {kK4, {{-1, 5}, {1, 5}}}}},
             {110.0, {{kK9, {{0, 2, 9}, {10, 3, 10}}}, {kK4, {{-1, 6}, {1, 6}}}}},
             {130.0, {{kK9, {{0, 5, 11}, {5, 6, 12}}}}}});
  Set longSet(Set::Rows{{50.0, {}}});
  vSfSectsBuildLongSection(cross.set, longSet.set);
  EXPECT_EQ(longSet.set->mode, 1u);
  ASSERT_EQ(iSfSectsGetCount(longSet.set), 2);  // the existing section stays
  SfSection* s = longSet.At(1);
  EXPECT_DOUBLE_EQ(s->chainage, 100.0);
  // Lines in identifier order; the pieces meet at 10 and do not meet between 20 and 30.
  EXPECT_EQ(pSfSectGetFirstLine(s)->id, kK4);
  ExpectPoints(pSfSectFindLine(s, kK9), {{0, 1, 7}, {10, 2, 8}, {20, 3, 10}, {20, G, 0}, {30, 5, 11}, {35, 6, 12}});
  ExpectPoints(pSfSectFindLine(s, kK4), {{-1, 5}, {1, 5}, {9, 6}, {11, 6}});

  Set none(Set::Rows{});
  Set target(Set::Rows{});
  vSfSectsBuildLongSection(none.set, target.set);
  EXPECT_EQ(target.set->mode, 1u);
  EXPECT_EQ(iSfSectsGetCount(target.set), 0);
}

// ---- Profiles along the road ----

TEST(LongSection, BuildAlongSects) {
  Set cross({{0.0, {{kSided, {{-2, 1, -10100}, {0, 2, 1}, {2, 3, 10100}, {4, 5, 10200}}}}},
             {10.0, {{kSided, {{-2, 2, -10100}, {0, 3, 1}, {2, 4, 10100}, {4, 6, 10200}}}}},
             {20.0, {}},
             {30.0, {{kSided, {{-2, 4, -10100}, {0, 5, 1}, {2, 6, 10100}, {4, 8, 10200}}}}},
             {40.0, {{kSided, {{-2, 5, -10100}, {0, 6, 1}, {2, 7, 10100}, {4, 9, 10200}}}}}});
  SfSection* ref = cross.At(1);
  struct Case {
    const char* what;
    SfCode code;
    double offset;
    std::vector<float> heights;
  } cases[] = {
      {"centre", 0, -99999.0, {2, 3, G, 5, 6}},
      {"offset", 0, 1.0, {2.5f, 3.5f, G, 5.5f, 6.5f}},
      {"beside a code", 10200, -1.0, {4, 5, G, 7, 8}},
  };
  for (const auto& c : cases) {
    Line l({{99, 99}});
    EXPECT_TRUE(boSfSectLineBuildAlongSects(ref, l.line, cross.set, c.code, c.offset)) << c.what;
    std::vector<P> want;
    for (size_t i = 0; i < c.heights.size(); ++i) want.push_back({-10.0f + 10.0f * i, c.heights[i], kAnyCode});
    ExpectPoints(l.line, want, c.what);
  }
  // A code is used only on lines with sided codes.
  Line plain(std::vector<P>{}, lSfLayerIdMake(2, 1));
  Set physSet({{0.0, {{lSfLayerIdMake(2, 1), {{0, 1}, {4, 5}}}}}, {5.0, {{lSfLayerIdMake(2, 1), {{0, 2}, {4, 6}}}}}});
  EXPECT_TRUE(boSfSectLineBuildAlongSects(physSet.At(0), plain.line, physSet.set, 10200, 1.0));
  ExpectPoints(plain.line, {{0, 2}, {5, 3}});
  EXPECT_FALSE(boSfSectLineBuildAlongSects(ref, plain.line, nullptr, 0, 0.0));
}

class AlongAlign : public ::testing::Test {
 protected:
  SfAlignLineSet* aligns = SfAlignCreate();
  SfSectionSet* sects = SfSectsCreate();
  SfSection* ref = pSfSectsAddSection(sects, nullptr, 0.0);
  Line out{std::vector<P>{}};

  // An alignment line along x through the points, starting at the chainage.
  GrLine* Align(const std::vector<GeoPoint3d>& pts, double start, bool is3d) {
    GrLine* line = SfAlignCreateLineWithId(aligns, iSfAlignNextLineId(aligns), is3d ? 1 : 0);
    for (const GeoPoint3d& p : pts) LiLineAddP(line, nullptr, p);
    vSfAlignLineSetStartChain(line, start);
    return line;
  }
  std::vector<float> Offsets() const {
    std::vector<float> o;
    for (const P& p : Points(out.line)) o.push_back(p.offset);
    return o;
  }
  ~AlongAlign() override {
    vSfAlignFree(&aligns);
    vSfSectsFree(&sects);
  }
};

TEST_F(AlongAlign, SamplesTheVerticalAlignment) {
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 0.0, 100.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 20.0, 120.0, 0.0, 0.0);
  iSfVerLineCalcCurves(v);
  struct Case {
    double length;
    std::vector<float> at;
  } cases[] = {{12.0, {0, 5, 10, 12.0f - 1e-6f}}, {10.0, {0, 5, 10}}};
  for (const auto& c : cases) {
    GrLine* a = Align({{0, 0, 0}, {c.length, 0, 0}}, 0.0, false);
    EXPECT_TRUE(boSfSectLineBuildAlongAlign(ref, out.line, a, v, 0.5));
    EXPECT_EQ(Offsets(), c.at) << c.length;
    for (const P& p : Points(out.line)) EXPECT_NEAR(p.height, 100.5 + p.offset, 1e-3);
  }
  vSfVerLineFree(&v);
}

TEST_F(AlongAlign, VerticesOfA3dLine) {
  GrLine* a3 = Align({{0, 0, 5}, {3, 4, 6}, {3, 10, 7}}, 100.0, true);
  ref->chainage = 90.0;
  SfVerLine* empty = SfVerLineCreate();
  for (const SfVerLine* v : {static_cast<const SfVerLine*>(nullptr), static_cast<const SfVerLine*>(empty)}) {
    EXPECT_TRUE(boSfSectLineBuildAlongAlign(ref, out.line, a3, v, 1.0));
    ExpectPoints(out.line, {{10, 6}, {15, 7}, {21, 8}});
  }
  vSfVerLineFree(&empty);
  // A 2D line without a vertical alignment gives nothing and leaves the line alone.
  GrLine* a2 = Align({{0, 0, 0}, {10, 0, 0}}, 0.0, false);
  EXPECT_FALSE(boSfSectLineBuildAlongAlign(ref, out.line, a2, nullptr, 0.0));
  EXPECT_EQ(iSfSectLineCountPts(out.line), 3);
}

// ---- Heights from a set at a chainage ----

TEST(LongSection, Kind9MaxHeight) {
  // Section 0 gives 1 + 0.4 x; at section 2 one line steps down from 9 to 4.5 and one has a gap.
  Set cross({{0.0, {{kK9, {{0, 1}, {10, 5}}}, {kK4, {{5, 50}}}}},
             {2.0, {{kK9, {{1, 9}, {3, 4.5f}}}, {kK9, {{0, 1}, {2.5f, G}, {4, 99}}}}}});
  struct Case {
    double chainage;
    double h;
  } cases[] = {
      {5.0, 4.5},      // 3.0 and 4.5 at a point: the greater
      {4.0, 6.75},     // between two points of a line
      {5.25, 3.1},     // nothing across a gap
      {6.0, 99.0},     // a point of the line with the gap
      {20.0, -99999.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(dSfSectsKind9MaxHeightAt(cross.set, c.chainage), c.h, 1e-5) << c.chainage;
  EXPECT_EQ(dSfSectsKind9MaxHeightAt(nullptr, 4.0), -99999.0);
}

// ---- Between two cross sections ----

TEST(LongSection, SpecialEndCodes) {
  struct Case {
    int kind;
    SfCode code;
    bool special;
  } cases[] = {{1, 59901, true}, {1, -59901, true}, {1, 59900, false}, {1, 59501, false},
               {3, 59501, true}, {3, 58901, false}, {1, 80101, true},  {1, 80100, false},
               {1, 49901, false}};
  for (const auto& c : cases)
    EXPECT_EQ(boSfCodeIsSpecialEnd(lSfLayerIdMake(c.kind, 1), c.code), c.special) << c.kind << " " << c.code;
}

// The pairs of (code A, code B) the walk gives from the start.
std::vector<std::pair<SfCode, SfCode>> Walk(const Line& a, const Line& b, int side, int checkSides = 0,
                                            int skipMajor8 = 0) {
  std::vector<std::pair<SfCode, SfCode>> pairs;
  SfSectionPoint* pa = nullptr;
  SfSectionPoint* pb = nullptr;
  while (boSfSectLinesMatchSidePts(a.line, &pa, b.line, &pb, side, checkSides, skipMajor8)) {
    pairs.push_back({iSfSectPtGetCode(pa), iSfSectPtGetCode(pb)});
    if (pairs.size() > 20) break;
  }
  return pairs;
}

using Pairs = std::vector<std::pair<SfCode, SfCode>>;

TEST(LongSection, MatchSidePoints) {
  Line same({{-2, 0, -10200}, {-1, 0, -10100}, {1, 0, 10100}, {2, 0, 10200}});
  Line same2({{-3, 0, -10200}, {-1, 0, -10100}, {1, 0, 10100}, {3, 0, 10200}});
  EXPECT_EQ(Walk(same, same2, 1), (Pairs{{-10200, -10200}, {-10100, -10100}, {10100, 10100}, {10200, 10200}}));
  EXPECT_EQ(Walk(same, same2, 2), (Pairs{{10200, 10200}, {10100, 10100}, {-10100, -10100}, {-10200, -10200}}));

  // The line whose code lies farther inward waits.
  Line a({{-2, 0, -20100}, {1, 0, 10100}, {2, 0, 10200}});
  Line b({{-2, 0, -20100}, {-1, 0, -10100}, {1, 0, 10100}, {2, 0, 10200}});
  EXPECT_EQ(Walk(a, b, 1), (Pairs{{-20100, -20100}, {10100, -10100}, {10100, 10100}, {10200, 10200}}));

  // Special end codes are stepped over together.
  Line ends({{-3, 0, -59901}, {-2, 0, -59902}, {-1, 0, -10100}, {1, 0, 10100}});
  Line end1({{-3, 0, -59901}, {-1, 0, -10100}, {1, 0, 10100}});
  EXPECT_EQ(Walk(ends, end1, 1), (Pairs{{-59901, -59901}, {-10100, -10100}, {10100, 10100}}));

  // Major 8 at the ends is skipped at the start when asked.
  Line eight({{-3, 0, -80101}, {-1, 0, -10100}, {1, 0, 10100}});
  EXPECT_EQ(Walk(eight, end1, 1, 0, 1).front(), (std::pair<SfCode, SfCode>{-10100, -59901}));
  EXPECT_EQ(Walk(eight, end1, 1).front(), (std::pair<SfCode, SfCode>{-80101, -59901}));
}

TEST(LongSection, MatchSidePointsCheckingSides) {
  Line a({{-2, 0, -10200}, {-1, 0, -10100}, {1, 0, 10100}, {2, 0, 10200}});
  Line rightless({{-2, 0, -10200}, {-1, 0, -10100}});
  // Pairs on the side only, ending where a point leaves the side by its offset.
  EXPECT_EQ(Walk(a, a, 1, 1), (Pairs{{-10200, -10200}, {-10100, -10100}}));
  EXPECT_EQ(Walk(a, a, 2, 1), (Pairs{{10200, 10200}, {10100, 10100}}));
  // The outer end of the other line lies on the other side by its code.
  EXPECT_TRUE(Walk(a, rightless, 2, 1).empty());
  Line empty(std::vector<P>{});
  EXPECT_TRUE(Walk(a, empty, 1).empty());
}

}  // namespace

namespace {

TEST(LongSection, PhysHeightAcrossSections) {
  const SfLayerId phys = lSfLayerIdMake(2, 1);
  Set longSet({{100.0, {{kK4, {{0, 50}, {40, 50}}}}}, {120.0, {{phys, {{0, 5}, {20, 7}}}}}});
  EXPECT_DOUBLE_EQ(dSfSectsPhysHeightAt(longSet.set, 130.0), 6.0);  // the first section has no such line
  EXPECT_EQ(dSfSectsPhysHeightAt(longSet.set, 150.0), -99999.0);
  EXPECT_EQ(dSfSectsPhysHeightAt(nullptr, 130.0), -99999.0);
}

class Interpolate : public ::testing::Test {
 protected:
  // Sections at 100 and 110 of the line kSided; the vertical alignment lies 0.5 above its chord at 105.
  Set cross{Set::Rows{{100.0, {{kSided, {{-3, 10, -10200}, {-1, G, -10100}, {2, 10, 10100}}}}},
                      {110.0, {{kSided, {{-5, 12, -10300}, {-1, 4, -10100}, {1, 4, 10100}}}}}}};
  SfVerLine* v = SfVerLineCreate();
  Line out{std::vector<P>{}};
  Interpolate() {
    pSfVerLineAddPoint(v, 100.0, 0.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, 105.0, 0.5, 0.0, 0.0);
    pSfVerLineAddPoint(v, 110.0, 0.0, 0.0, 0.0);
    iSfVerLineCalcCurves(v);
  }
  ~Interpolate() override { vSfVerLineFree(&v); }
  bool Run(double chainage, int* bothTilted, double* alignHeight) {
    return boSfSectLineInterpolate(out.line, chainage, cross.At(0), cross.At(1), nullptr, v, 0, bothTilted,
                                   alignHeight);
  }
};

TEST_F(Interpolate, FollowsTheAlignmentBetweenSections) {
  int both = -1;
  double hi = 0.0;
  ASSERT_TRUE(Run(105.0, &both, &hi));
  EXPECT_EQ(both, 0);
  EXPECT_DOUBLE_EQ(hi, 0.0);
  // The pair of differing codes takes the outer one, and the point with the inner code waits for the
  // next pair; a gap on one side stays a gap.
  ExpectPoints(out.line, {{-4, 11.5f, -10300}, {-2, 7.5f, -10200}, {-1, G, -10100}, {1.5f, 7.5f, 10100}});
}

TEST_F(Interpolate, TiltedSections) {
  vSfSectSetFlag(cross.At(0), kSfSectTilted, 1);
  EXPECT_FALSE(Run(105.0, nullptr, nullptr));
  EXPECT_EQ(iSfSectLineCountPts(out.line), 0);
  vSfSectSetFlag(cross.At(1), kSfSectTilted, 1);
  int both = 0;
  double hi = 0.0;
  ASSERT_TRUE(Run(105.0, &both, &hi));
  EXPECT_EQ(both, 1);
  EXPECT_EQ(hi, -99999.0);
  EXPECT_NEAR(pSfSectLineGetFirstPt(out.line)->height, 11.0, 1e-5);  // no lift on tilted sections
}

TEST_F(Interpolate, ArcsByCurvatureAndMissingLines) {
  pSfSectLineGetFirstPt(pSfSectGetFirstLine(cross.At(0)))->arc = 10.0f;
  pSfSectLineGetFirstPt(pSfSectGetFirstLine(cross.At(1)))->arc = 20.0f;
  ASSERT_TRUE(Run(105.0, nullptr, nullptr));
  EXPECT_NEAR(pSfSectLineGetFirstPt(out.line)->arc, 1.0 / 0.075, 1e-4);

  Line other(std::vector<P>{}, lSfLayerIdMake(1, 8));
  EXPECT_FALSE(boSfSectLineInterpolate(other.line, 105.0, cross.At(0), cross.At(1), nullptr, v, 0, nullptr, nullptr));
}

}  // namespace
