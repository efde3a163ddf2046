// Section line clipping: codes carried through a clip, and gaps on a ray.
#include "calc/sectlineclip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "support/calcsection.h"
#include "support/sectlines.h"
#include "support/testlines.h"

namespace {

using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::LinePtr;

// The first two 32-bit words of an element's data, code before flags. The defaulted comparison
// lets whole vectors be checked exactly with EXPECT_EQ.
struct Words {
  int32_t code, flags;
  bool operator==(const Words&) const = default;
};

// Copies the words out with memcpy, so the element data needs no particular type or alignment, but
// each element must hold at least these eight bytes.
std::vector<Words> WordsOf(const GrLine* host) {
  std::vector<Words> out;
  for (GrElm* e = LiElmGetFirst(host); e; e = LiElmGetNext(e)) {
    Words w;
    std::memcpy(&w, LiElmGetData(host, e), sizeof w);
    out.push_back(w);
  }
  return out;
}

// The section line (-10, 0) code -2.01 flags 1, (0, 0), (10, 10) code 2.01 as a host line.
LinePtr Source() {
  // Codes are given in ten-thousandths, so -20100 is the code -2.01.
  Line line({{-10, 0, -20100}, {0, 0}, {10, 10, 20100}});
  vSfSectPtSetFlags(line.At(0), 1);
  return LinePtr(SfSectLineMakeLiLine(line.line));
}

TEST(SectLineClip, FindsElementsAtPoints) {
  LinePtr source = Source();
  std::vector<GrElm*> e = vnt_test::Elements(source.get());
  // The first point is 0.000009 off on both axes, about 0.0000127 in a straight line, and must
  // still be found, so a radius of 0.00001 would be too strict. An offset of 0.00002 on one axis
  // must already miss.
  const GeoPoint2d near{0.000009, -0.000009}, off{0.00002, 0}, last{10, 10};
  EXPECT_EQ(pSfXsBuildFindElmAtPoint(source.get(), &near), e[1]);
  EXPECT_EQ(pSfXsBuildFindElmAtPoint(source.get(), &off), nullptr);
  EXPECT_EQ(pSfXsBuildFindElmAtPoint(source.get(), &last), e[2]);
  EXPECT_EQ(pSfXsBuildFindElmAtPoint(nullptr, &last), nullptr);
}

// Kept points keep their code and flags exactly. A point the clip made takes the data of the source
// point before its successor's point, else after its predecessor's: the end of its source segment
// that the clip cut away.
TEST(SectLineClip, ClippedElementsTakeSourceCodes) {
  // One source serves all the cases, so a call that altered it would upset the cases after it.
  LinePtr source = Source();
  struct Case {
    const char* name;
    std::vector<std::vector<GeoPoint3d>> parts;
    bool keepParts;
    std::vector<Words> words;
    std::vector<int> kinds;
  };
  // In the first case (5, 5) has no successor; its predecessor (0, 0) is followed in the source by
  // (10, 10), hence 20100. In the second, the successor of (-5, 0) is (0, 0), and the source point
  // before that gives -20100 with flags 1. With two parts, both inner ends take the zeros of (0,
  // 0). Where neither neighbour is a source point, the code is kSfUndefined and the flags are 0.
  // Kind 97 appears only where a kept part ends before another one.
  const Case cases[] = {
      {"end made by the clip", {{{-10, 0, 0}, {0, 0, 0}, {5, 5, 0}}}, true, {{-20100, 1}, {0, 0}, {20100, 0}},
       {0, 0, 98}},
      {"start made by the clip", {{{-5, 0, 0}, {0, 0, 0}, {10, 10, 0}}}, true, {{-20100, 1}, {0, 0}, {20100, 0}},
       {0, 0, 98}},
      {"parts kept", {{{-10, 0, 0}, {-5, 0, 0}}, {{5, 5, 0}, {10, 10, 0}}}, true,
       {{-20100, 1}, {0, 0}, {0, 0}, {20100, 0}}, {0, 97, 0, 98}},
      {"parts joined", {{{-10, 0, 0}, {-5, 0, 0}}, {{5, 5, 0}, {10, 10, 0}}}, false,
       {{-20100, 1}, {0, 0}, {0, 0}, {20100, 0}}, {0, 0, 0, 98}},
      {"nothing to take from", {{{30, 0, 0}, {40, 0, 0}}}, true, {{kSfUndefined, 0}, {kSfUndefined, 0}}, {0, 98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePtr clipped = vnt_test::MakeParts(c.parts);
    LinePtr coded(SfXsBuildLineWithSourceCodes(source.get(), clipped.get(), c.keepParts));
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(WordsOf(coded.get()), c.words);
    EXPECT_EQ(vnt_test::Kinds(coded.get()), c.kinds);
  }
}

struct Pt {
  float offset, height;
  SfCode code;
  int flags;
};

// Offsets and heights may differ by 1e-4, while codes and flags must match exactly. The size check
// comes before the loop because the loop indexes both vectors.
void ExpectPts(const SfSectionLine* line, const std::vector<Pt>& expected) {
  std::vector<Pt> got;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    got.push_back({p->offset, p->height, iSfSectPtGetCode(p), iSfSectPtGetFlags(p)});
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].offset, expected[i].offset, 1e-4);
    EXPECT_NEAR(got[i].height, expected[i].height, 1e-4);
    EXPECT_EQ(got[i].code, expected[i].code);
    EXPECT_EQ(got[i].flags, expected[i].flags);
  }
}

// The section line (-10, 0) code -2.01 flags 1, (0, 0), (10, 10) code 2.01 cut by half-planes: what
// lies below the ray stays, kept points keep their codes and flags exactly, and a point made by the cut
// takes the data of the source point it cut away.
TEST(SectLineClip, ClipAboveRay) {
  const std::vector<Pt> source = {{-10, 0, -20100, 1}, {0, 0, 0, 0}, {10, 10, 20100, 0}};
  struct Case {
    const char* name;
    GeoPoint2d point;
    double angle;
    int result;
    std::vector<Pt> out;
  };
  // The ray at height 5 meets the rising segment at (5, 5), which takes 20100 from the lost (10,
  // 10). The sloped ray has height offset + 2: at -10 it is at -8, so the first point lies above
  // it and is cut, and the new start at (-2, 0) takes its code and its flags. An angle of -99999
  // acts as 0. With nothing below the ray the result is 0 and the line stays as it was.
  const Case cases[] = {
      {"horizontal", {0, 5}, 0.0, 1, {{-10, 0, -20100, 1}, {0, 0, 0, 0}, {5, 5, 20100, 0}}},
      {"undefined angle", {0, 5}, -99999.0, 1, {{-10, 0, -20100, 1}, {0, 0, 0, 0}, {5, 5, 20100, 0}}},
      {"sloped, cutting the start", {0, 2}, std::atan(1.0), 1, {{-2, 0, -20100, 1}, {0, 0, 0, 0}, {10, 10, 20100, 0}}},
      {"nothing below", {0, -50}, 0.0, 0, source},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clip rewrites the line in place, so each case needs a fresh one.
    Line line({{-10, 0, -20100}, {0, 0}, {10, 10, 20100}});
    vSfSectPtSetFlags(line.At(0), 1);
    EXPECT_EQ(boSfXsBuildClipAboveRay(line.line, &c.point, c.angle), c.result);
    ExpectPts(line.line, c.out);
  }
  // Parts of the result are parted by gap points.
  Line zigzag({{-10, 0}, {-5, 10}, {0, 0}, {5, 10}, {10, 0}});
  const GeoPoint2d at5{0, 5};
  ASSERT_EQ(boSfXsBuildClipAboveRay(zigzag.line, &at5, 0.0), 1);
  // Height 5 is crossed at -7.5, -2.5, 2.5 and 7.5, which removes both peaks. Each gap point
  // repeats the offset of the last point before it.
  ExpectRows(zigzag.line, {{-10, 0}, {-7.5f, 5}, {-7.5f, G}, {-2.5f, 5}, {0, 0}, {2.5f, 5}, {2.5f, G}, {7.5f, 5},
                           {10, 0}});
  // A single point has no segment to clip, so the result is 0 although the point lies below the
  // ray.
  Line single({{0, 0}});
  EXPECT_EQ(boSfXsBuildClipAboveRay(single.line, &at5, 0.0), 0);
}

TEST(SectLineClip, ClipToOutline) {
  const std::vector<vnt_test::P> line3 = {{-10, 0, -10100}, {0, 0}, {10, 0, 10100}};
  struct Case {
    const char* name;
    std::vector<vnt_test::P> line, outline;
    int result;
    std::vector<vnt_test::P> out;
  };
  // An outline counts only when its last point repeats its first. The square cuts the line at -5
  // and 5, and the new ends take the codes of the points cut away. With an open outline, or with
  // no part of the line inside, the result is 0 and the line is left whole, not emptied.
  const Case cases[] = {
      {"closed square", line3, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}}, 1,
       {{-5, 0, -10100}, {0, 0}, {5, 0, 10100}}},
      {"an open outline", line3, {{-5, -5}, {5, -5}, {5, 5}}, 0, line3},
      {"nothing inside", {{20, 0}, {30, 0}}, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}}, 0, {{20, 0}, {30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.line);
    Line outline(c.outline);
    EXPECT_EQ(boSfXsBuildClipToOutline(line.line, outline.line), c.result);
    ExpectRows(line.line, c.out);
  }
}

TEST(SectLineClip, GapsOnARay) {
  struct Case {
    const char* name;
    GeoPoint2d point;
    double angle;
    std::vector<vnt_test::P> in, out;
  };
  // A gap goes midway between two neighbouring points that both lie on the ray within 0.0005: -10
  // and -5 give -7.5, and 10.0004 still counts as on height 10. Segments touching (0, 5) get none,
  // as one end is off the ray. Points already parted by a gap get no second one.
  const Case cases[] = {
      {"horizontal ray",
       {0, 10},
       0.0,
       {{-10, 10}, {-5, 10}, {0, 5}, {5, 10}, {10, 10.0004f}},
       {{-10, 10}, {-7.5f, G}, {-5, 10}, {0, 5}, {5, 10}, {7.5f, G}, {10, 10.0004f}}},
      {"an undefined angle is horizontal", {0, 10}, -99999.0, {{-10, 10}, {-5, 10}}, {{-10, 10}, {-7.5f, G}, {-5, 10}}},
      {"beyond 0.0005 of the ray", {0, 10}, 0.0, {{-10, 10}, {-5, 10.001f}}, {{-10, 10}, {-5, 10.001f}}},
      {"sloped ray", {0, 0}, std::atan(1.0), {{1, 1}, {2, 2}, {3, 2}}, {{1, 1}, {1.5f, G}, {2, 2}, {3, 2}}},
      {"gap points stay apart", {0, 10}, 0.0, {{-10, 10}, {-7, G}, {-5, 10}}, {{-10, 10}, {-7, G}, {-5, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line(c.in);
    vSfXsBuildGapsOnRay(line.line, &c.point, c.angle);
    ExpectRows(line.line, c.out);
  }
}

}  // namespace
