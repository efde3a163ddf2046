#include "roaddb/sectionedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roaddb/sectionset.h"

namespace {

constexpr float G = kSfGapHeight;
constexpr int kAnyCode = 0x7fffffff;  // expected code not checked

struct P {
  float offset;
  float height;
  SfCode code = 0;
  int flags = 0;
};

const SfLayerId kPhys = lSfLayerIdMake(2, 1);    // sides by offset, inserted points get 0.0003
const SfLayerId kSided = lSfLayerIdMake(1, 5);   // sides by code sign
const SfLayerId kPlain = lSfLayerIdMake(1, 3);   // theoretical, no sided codes

void Fill(SfSectionLine* line, const std::vector<P>& pts) {
  for (const P& p : pts) {
    SfSectionPoint* q = pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
    vSfSectPtSetFlags(q, p.flags);
  }
}

struct Line {
  SfSectionLine* line = SfSectLineCreate();
  explicit Line(const std::vector<P>& pts, SfLayerId id = kPhys) {
    line->id = id;
    Fill(line, pts);
  }
  ~Line() { vSfSectLineFree(line); }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  SfSectionPoint* At(int i) const {
    SfSectionPoint* p = pSfSectLineGetFirstPt(line);
    while (p && i-- > 0) p = pSfSectPtGetNext(p);
    return p;
  }
  std::vector<P> Points() const {
    std::vector<P> out;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
      out.push_back({p->offset, p->height, iSfSectPtGetCode(p), iSfSectPtGetFlags(p)});
    return out;
  }
  std::vector<SfCode> Codes() const {
    std::vector<SfCode> out;
    for (const P& p : Points()) out.push_back(p.code);
    return out;
  }
};

// The line's points in offset and height (within 1e-4) and code (unless kAnyCode).
void ExpectPoints(const Line& l, const std::vector<P>& want, const std::string& what = "") {
  std::vector<P> got = l.Points();
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].offset, want[i].offset, 1e-4) << what << " point " << i;
    EXPECT_NEAR(got[i].height, want[i].height, 1e-4) << what << " point " << i;
    if (want[i].code != kAnyCode) {
      EXPECT_EQ(got[i].code, want[i].code) << what << " point " << i;
    }
  }
}

// ---- Clipping and cutting ----

TEST(SectionEdit, ClipAtOffset) {
  struct Case {
    const char* what;
    std::vector<P> line;
    int side;
    double offset;
    int result;
    std::vector<P> want;
  } cases[] = {
      {"right side cut", {{0, 0}, {10, 10}}, 2, 5.0, 1, {{0, 0}, {5, 5}}},
      {"left side cut", {{-10, 10}, {0, 0}}, 1, -5.0, 1, {{-5, 5}, {0, 0}}},
      {"line ends before", {{0, 0}, {4, 4}}, 2, 5.0, 0, {{0, 0}, {4, 4}}},
      {"point within 0.0005 stays", {{0, 0}, {5.0004f, 5}}, 2, 5.0, 0, {{0, 0}, {5.0004f, 5}}},
      {"other side removes nothing", {{0, 0}, {10, 10}}, 3, 5.0, 0, {{0, 0}, {5, 5}, {10, 10}}},
  };
  for (const auto& c : cases) {
    Line l(c.line);
    EXPECT_EQ(iSfSectLineClipAtOffset(l.line, c.side, c.offset), c.result) << c.what;
    std::vector<P> want = c.want;
    for (P& p : want) p.code = kAnyCode;
    ExpectPoints(l, want, c.what);
  }
  // The inserted point is a copy of the outer end: its code and flag bits.
  Line coded({{0, 0, 1, 0}, {10, 10, 7, 2}});
  iSfSectLineClipAtOffset(coded.line, 2, 5.0);
  ExpectPoints(coded, {{0, 0, 1}, {5, 5, 7}});
  EXPECT_EQ(coded.Points()[1].flags, 2);
}

TEST(SectionEdit, ClipSidedLineOrdersCodes) {
  // Clipping the right side left of the centre: the new end lies left of the centre and loses its code,
  // and the codes are put in order again.
  Line l({{-4, 0, -20100}, {-2, 0, -10100}, {0, 0, 1}, {3, 0, 10100}}, kSided);
  EXPECT_EQ(iSfSectLineClipAtOffset(l.line, 2, -1.0), 1);
  ExpectPoints(l, {{-4, 0, -20100}, {-2, 0, -10100}, {-1, 0, 0}});
}

TEST(SectionEdit, ClipLinesOfKind) {
  SfSectionSet* set = SfSectsCreate();
  SfSection* s = pSfSectsAddSection(set, nullptr, 0.0);
  SfSectionLine* a = pSfSectAddLine(s, nullptr, kPhys);
  SfSectionLine* b = pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 2));
  SfSectionLine* other = pSfSectAddLine(s, nullptr, lSfLayerIdMake(4, 1));
  Fill(a, {{0, 0}, {4, 4}});
  Fill(b, {{0, 0}, {10, 0}});
  Fill(other, {{0, 0}, {10, 0}});
  EXPECT_EQ(iSfSectClipLinesOfKind(s, 2, 2, 5.0), 1);
  EXPECT_EQ(iSfSectLineCountPts(a), 2);
  EXPECT_FLOAT_EQ(pSfSectLineGetLastPt(b)->offset, 5.0f);
  EXPECT_FLOAT_EQ(pSfSectLineGetLastPt(other)->offset, 10.0f);
  vSfSectsFree(&set);
}

TEST(SectionEdit, CutAtHeight) {
  struct Case {
    const char* what;
    std::vector<P> line;
    int keepBelow, toGaps, result;
    std::vector<P> want;
  } cases[] = {
      {"keep below", {{0, 0}, {10, 10}, {20, 0}}, 1, 0, 1, {{0, 0}, {5, 5}, {15, 5}, {20, 0}}},
      {"keep below to gaps", {{0, 0}, {10, 10}, {20, 0}}, 1, 1, 1, {{0, 0}, {5, 5}, {10, G}, {15, 5}, {20, 0}}},
      {"keep above", {{0, 0}, {10, 10}, {20, 0}}, 0, 0, 1, {{5, 5}, {10, 10}, {15, 5}}},
      {"vertex on the height", {{0, 0}, {10, 5}, {20, 10}, {30, 0}}, 1, 0, 1, {{0, 0}, {10, 5}, {25, 5}, {30, 0}}},
      {"no crossing", {{0, 0}, {10, 1}}, 1, 0, 0, {{0, 0}, {10, 1}}},
      {"empty", {}, 1, 0, 0, {}},
  };
  for (const auto& c : cases) {
    Line l(c.line);
    EXPECT_EQ(iSfSectLineCutAtHeight(l.line, 5.0, c.keepBelow, c.toGaps), c.result) << c.what;
    std::vector<P> want = c.want;
    for (P& p : want) p.code = kAnyCode;
    ExpectPoints(l, want, c.what);
  }
  // A crossing point takes the code of the end that goes.
  Line coded({{0, 0, 1}, {10, 10, 2}, {20, 0, 3}});
  iSfSectLineCutAtHeight(coded.line, 5.0, 1, 0);
  EXPECT_EQ(coded.Codes(), (std::vector<SfCode>{1, 2, 2, 3}));
  Line above({{0, 0, 1}, {10, 10, 2}, {20, 0, 3}});
  iSfSectLineCutAtVertical(above.line, 5.0, 0, 0);
  EXPECT_EQ(above.Codes(), (std::vector<SfCode>{1, 2, 3}));
}

// ---- Lifting onto a reference line ----

TEST(SectionEdit, CutBelowLineLiftsOntoReference) {
  struct Case {
    const char* what;
    std::vector<P> ref;
    std::vector<P> want;
  } cases[] = {
      {"plateau", {{-5, 1}, {5, 1}}, {{-10, 0}, {-5, 1}, {5, 1}, {10, 0}}},
      {"vertical ends", {{-5, 0}, {-5, 1}, {5, 1}, {5, 0}}, {{-10, 0}, {-5, 0}, {-5, 1}, {5, 1}, {5, 0}, {10, 0}}},
      {"crossing", {{-10, -1}, {10, 1}}, {{-10, 0}, {0, 0}, {10, 1}}},
  };
  for (const auto& c : cases) {
    Line l({{-10, 0}, {10, 0}});
    Line ref(c.ref);
    vSfSectLineCutBelowLine(l.line, ref.line, 0, nullptr);
    std::vector<P> want = c.want;
    for (P& p : want) p.code = kAnyCode;
    ExpectPoints(l, want, c.what);
  }
}

TEST(SectionEdit, CutBelowLineLeavesLineWhenNothingLifts) {
  Line l({{-10, 0, 4, 1}, {10, 0, 9, 2}});
  Line below({{-5, -1}, {5, -1}});
  Line outside({{20, 5}, {30, 5}});
  for (const Line* ref : {&below, &outside}) {
    vSfSectLineCutBelowLine(l.line, ref->line, 0, nullptr);
    ExpectPoints(l, {{-10, 0, 4}, {10, 0, 9}});
    EXPECT_EQ(l.Points()[1].flags, 2);
  }
  vSfSectLineCutBelowLine(l.line, nullptr, 0, nullptr);
  EXPECT_EQ(iSfSectLineCountPts(l.line), 2);
}

TEST(SectionEdit, CutBelowLineCodes) {
  // A line without sided codes marks what it took from the reference; a sided line is renumbered.
  Line phys({{-10, 0, 1}, {10, 0, 1}});
  Line ref({{-5, 1}, {5, 1}});
  vSfSectLineCutBelowLine(phys.line, ref.line, 0, nullptr);
  EXPECT_EQ(phys.Codes(), (std::vector<SfCode>{1, 3, 3, 1}));

  Line sided({{-10, 0, -2}, {10, 0, 2}}, kSided);
  Line codeRef({{5, 1, 10100}}, kSided);
  vSfSectLineCutBelowLine(sided.line, ref.line, 0, codeRef.line);
  EXPECT_EQ(sided.Codes(), (std::vector<SfCode>{-10102, -10101, 10100, 10101}));
}

TEST(SectionEdit, LiftingSteps) {
  Line l({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(pSfSectLineFindNearOffsetFrom(l.line, 0.5, 0.0001), l.At(1));  // points left of it do not count
  Line twice({{0, 0}, {1, 1}, {1, 2}});
  EXPECT_EQ(pSfSectLineFindNearOffsetFrom(twice.line, 1.0, 0.0001), twice.At(1));  // equally near: the earlier
  EXPECT_EQ(pSfSectLineFindNearOffsetFrom(l.line, 1.6, 0.0001), l.At(2));
  EXPECT_EQ(pSfSectLineFindNearOffsetFrom(l.line, 3.0, 0.0001), nullptr);
  GeoPoint2d near{1.00005, 0.99995}, far{1.0002, 1.0};
  EXPECT_TRUE(boSfSectPtNear4(l.At(1), &near));
  EXPECT_FALSE(boSfSectPtNear4(l.At(1), &far));

  // Deleting what the reference overtops, or underlies with above set.
  Line d({{0, 0}, {1, 5}, {2, 0}});
  Line ref({{0, 2}, {2, 2}});
  vSfSectLineDeleteBelowLine(d.line, ref.line, 0, 0.0001);
  ExpectPoints(d, {{1, 5, kAnyCode}});
  Line u({{0, 0}, {1, 5}, {2, 0}});
  vSfSectLineDeleteBelowLine(u.line, ref.line, 1, 0.0001);
  ExpectPoints(u, {{0, 0, kAnyCode}, {2, 0, kAnyCode}});

  // Run ends under the reference are raised; inner points are not.
  Line runs({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_TRUE(boSfSectLineRaiseRunEnds(runs.line, ref.line, 0, 0.0001));
  ExpectPoints(runs, {{0, 2, 3}, {1, 0, 0}, {2, 2, 3}});
}

// ---- Extending and removing parts of a side ----

TEST(SectionEdit, NextSideCodeAndExtend) {
  Line sided({{-1, 0, -10100}, {1, 0, 10102}}, kSided);
  EXPECT_EQ(iSfSectLineNextSideCode(sided.line, 1), -10101);
  EXPECT_EQ(iSfSectLineNextSideCode(sided.line, 2), 10103);
  Line rightOnly({{1, 0, 10100}, {2, 0, 10101}}, kSided);
  // No outer point on the left: one minor step inside the first point's code, on the left.
  EXPECT_EQ(iSfSectLineNextSideCode(rightOnly.line, 1), iSfCodeAddMinor(10100, 2, -1));
  Line empty(std::vector<P>{}, kSided);
  EXPECT_EQ(iSfSectLineNextSideCode(empty.line, 2), 0);
  Line phys({{0, 0, 40000}});
  EXPECT_EQ(iSfSectLineNextSideCode(phys.line, 1), 5);

  vSfSectLineExtendBothSides(sided.line, 0, -2.0, 0.0, 0.5, 1.0);
  ExpectPoints(sided, {{-3, 1, -10101}, {-1, 0, -10100}, {1, 0, 10102}});
  vSfSectLineExtendBothSides(sided.line, 0, 0.0, 1.0, 0.0, -1.0);
  ExpectPoints(sided, {{-3, 1, -10101}, {-1, 0, -10100}, {1, 0, 10102}, {2, -1, 10103}});
  Line single({{0, 0, 1}}, kSided);
  vSfSectLineExtendBothSides(single.line, 0, 1.0, 1.0, 0.0, 0.0);
  EXPECT_EQ(iSfSectLineCountPts(single.line), 1);
}

TEST(SectionEdit, RemovingSides) {
  Line sided({{-2, 0, -2}, {-1, 0, -1}, {0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, kSided);
  vSfSectLineDeleteOuterCoded(sided.line, 2);
  EXPECT_EQ(sided.Codes(), (std::vector<SfCode>{-2, -1, 0}));
  vSfSectLineDeleteOuterCoded(sided.line, 3);  // other sides are ignored
  EXPECT_EQ(iSfSectLineCountPts(sided.line), 3);
  Line phys({{-2, 0}, {0, 0}, {2, 0}, {3, 0}});
  vSfSectLineDeleteOuterCoded(phys.line, 2);
  ExpectPoints(phys, {{-2, 0, kAnyCode}, {0, 0, kAnyCode}});
  vSfSectLineDeleteOuterCoded(phys.line, 1);
  ExpectPoints(phys, {{0, 0, kAnyCode}});

  // Deleting a side stops at a point off the side by its offset or at a gap point.
  Line side({{-3, 0, -1}, {-2, G, -1}, {-1, 0, -1}, {0, 0, 0}, {1, 0, 1}, {-0.5f, 0, 2}});
  vSfSectLineDeleteSide(side.line, 1);
  EXPECT_EQ(iSfSectLineCountPts(side.line), 5);
  vSfSectLineDeleteSide(side.line, 2);  // the last point lies left of the centre
  EXPECT_EQ(iSfSectLineCountPts(side.line), 5);
  Line right({{-1, 0, -1}, {0, 0, 0}, {1, 0, 1}});
  vSfSectLineDeleteSide(right.line, 2);  // offset 0 lies on the right
  ExpectPoints(right, {{-1, 0, -1}});
}

TEST(SectionEdit, RemoveCodes) {
  Line l({{0, 0, 10100}, {1, 0, 10200}, {2, 0, 10300}, {3, 0, 10200}});
  vSfSectLineRemoveCodes(l.line, "1.02", 1);
  // The inner point becomes a gap point, the end point is deleted.
  ExpectPoints(l, {{0, 0, 10100}, {1, G, 0}, {2, 0, 10300}});
  Line all({{0, 0, 1}, {1, 0, 2}});
  vSfSectLineRemoveCodes(all.line, "", 0);
  EXPECT_EQ(iSfSectLineCountPts(all.line), 0);
}

// ---- Codes of a line ----

TEST(SectionEdit, AssignCodes) {
  Line l({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}, kSided);
  vSfSectLineAssignCodes(l.line, nullptr, 1e-5);
  EXPECT_EQ(l.Codes(), (std::vector<SfCode>{-3, -2, 1, 2, 3}));
  // A point of the reference line at the same offset gives its code and flags, and the walk goes on
  // from there.
  Line ref({{1, 5, 20100, 1}});
  vSfSectLineAssignCodes(l.line, ref.line, 1e-5);
  EXPECT_EQ(l.Codes(), (std::vector<SfCode>{-3, -2, 1, 20100, 20101}));
  EXPECT_EQ(l.Points()[4].flags, 1);
  // Only a left side: the codes count outward from the last point.
  Line left({{-2, 0}, {-1, 0}}, kSided);
  vSfSectLineAssignCodes(left.line, nullptr, 1e-5);
  EXPECT_EQ(left.Codes(), (std::vector<SfCode>{-2, -1}));
}

// At a vertical piece of the reference line (two points at one offset) a point takes the code and
// flag bits of the piece's inner point on its own side, and the walk goes on from there: a line and
// its mirror image are coded alike, whether the piece rises or falls outward.
TEST(SectionEdit, AssignCodesAtAVerticalPieceOfTheReference) {
  struct Case {
    const char* what;
    float inner, outer;  // heights of the piece's inner and outer points at offset 3
  } cases[] = {{"a step up", 0, 1}, {"a step down", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The inner point of each side's piece 6.00 with flag 1, the outer one 8.01 with flag 2.
    Line ref({{-5, 2, -80200, 0},
              {-3, c.outer, -80100, 2},
              {-3, c.inner, -60000, 1},
              {0, 0, 0},
              {3, c.inner, 60000, 1},
              {3, c.outer, 80100, 2},
              {5, 2, 80200, 0}},
             kSided);
    Line l({{-4, 1}, {-3, 0}, {0, 0}, {3, 0}, {4, 1}}, kSided);
    vSfSectLineAssignCodes(l.line, ref.line, 1e-5);
    EXPECT_EQ(l.Codes(), (std::vector<SfCode>{-60001, -60000, 0, 60000, 60001}));
    const std::vector<P> pts = l.Points();
    EXPECT_EQ(pts[1].flags, 1);
    EXPECT_EQ(pts[3].flags, 1);
  }
}

TEST(SectionEdit, OrderCodes) {
  struct Case {
    const char* what;
    std::vector<P> line;
    std::vector<SfCode> want;
  } cases[] = {
      {"open right side", {{0, 0, 1}, {1, 0, 3}, {2, 0, 2}}, {1, 3, 4}},
      {"open left side", {{-2, 0, -2}, {-1, 0, -3}, {0, 0, 1}}, {-4, -3, 1}},
      {"already in order", {{-1, 0, -2}, {0, 0, 1}, {1, 0, 5}}, {-2, 1, 5}},
      {"closed", {{0, 0, 5}, {1, 0, 2}, {1, 1, 7}, {0, 0, 7}}, {5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    Line l(c.line, kSided);
    vSfSectLineOrderCodes(l.line);
    EXPECT_EQ(l.Codes(), c.want) << c.what;
  }
}

TEST(SectionEdit, NumberingAndFlags) {
  Line run({{0, 0, 0, 3}, {1, 0}, {2, G, 77}, {3, 0}});
  vSfSectLineNumberCodesByRun(run.line);
  EXPECT_EQ(run.Codes(), (std::vector<SfCode>{10100, 10101, 77, 20100}));
  EXPECT_EQ(run.Points()[0].flags, 3);

  Line many(std::vector<P>{});
  for (int i = 0; i < 100; ++i) Fill(many.line, {{static_cast<float>(i), 0}});
  vSfSectLineNumberCodes(many.line);
  std::vector<SfCode> codes = many.Codes();
  EXPECT_EQ(codes[0], 10100);
  EXPECT_EQ(codes[98], 19900);
  EXPECT_EQ(codes[99], 20100);

  Line l({{0, 0, 5, 1}, {1, 0, 6, 2}});
  vSfSectLineClearCodes(l.line);
  vSfSectLineSetPtFlags(l.line, 6);
  for (const P& p : l.Points()) {
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.flags, 2);
  }
}

TEST(SectionEdit, CodeQueries) {
  Line up({{0, 0, -3}, {1, 0, 0}, {2, 0, -99999}, {3, 0, 5}}, kSided);
  Line down({{0, 0, 5}, {1, 0, 0}, {2, 0, 4}}, kSided);
  Line plainDown({{0, 0, 5}, {1, 0, 4}}, kPlain);
  EXPECT_TRUE(boSfSectLineCodesAscending(up.line));
  EXPECT_FALSE(boSfSectLineCodesAscending(down.line));
  EXPECT_TRUE(boSfSectLineCodesAscending(plainDown.line));
  EXPECT_FALSE(boSfSectLineAllCodesRight(up.line));
  EXPECT_TRUE(boSfSectLineAllCodesRight(down.line));

  struct Case {
    SfLayerId id;
    SfCode code;
    bool byOffset;
  } cases[] = {
      {lSfLayerIdMake(1, 31), -5, true},   // tunnel numbers always
      {lSfLayerIdMake(0, -2), 5, true},    // the empty identifier with right codes
      {lSfLayerIdMake(1, 100), 5, true},   // extra layers with right codes
      {lSfLayerIdMake(1, 100), -5, false},
      {lSfLayerIdMake(1, 5), 5, false},
      {lSfLayerIdMake(2, 31), 5, false},   // kind 0 or 1 only
  };
  for (const auto& c : cases) {
    Line l({{0, 0, c.code}}, c.id);
    EXPECT_EQ(boSfSectLineSidesByOffset(l.line), c.byOffset) << iSfLayerIdGetNumber(c.id) << " " << c.code;
  }

  Line centre({{-1, 0, -1}, {0.000001f, 1, 750}, {0, 2, 0}, {0, 3, 1}});
  EXPECT_EQ(pSfSectLineFindCenterPt(centre.line), centre.At(2));
  Line noCentre({{-1, 0}, {1, 0}});
  EXPECT_EQ(pSfSectLineFindCenterPt(noCentre.line), nullptr);
}

TEST(SectionEdit, ConvertOldCodes) {
  // A kind-2 line: every code one up.
  Line phys({{-1, 0, 4}, {0, 0, 0}, {1, 0, 7}}, lSfLayerIdMake(2, 3));
  vSfSectLineConvertOldCodes(phys.line);
  EXPECT_EQ(phys.Codes(), (std::vector<SfCode>{5, 1, 8}));

  // Pavement numbers count the points outward.
  Line pave({{-2, 0, 9}, {-1, 0, 9}, {0, 0, 9}, {1, 0, 9}}, lSfLayerIdMake(1, 60));
  vSfSectLineConvertOldCodes(pave.line);
  EXPECT_EQ(pave.Codes(), (std::vector<SfCode>{-2, -1, 0, 1}));

  // Other numbers: the hundreds give the major part; equal or lower majors count the middle part on.
  Line l({{-3, 0, 420}, {-2, 0, 210}, {-1, 0, 5}, {0, 0, 0},
          {1, 0, 5}, {2, 0, 40}, {3, 0, 320}, {4, 0, 310}, {5, 0, 701}, {6, 0, 702}, {7, 0, -150}},
         lSfLayerIdMake(1, 5));
  vSfSectLineConvertOldCodes(l.line);
  EXPECT_EQ(l.Codes(), (std::vector<SfCode>{-70100, -10200, -10100, 0,
                                            10100, 10200, 50100, 60100, 30901, 30902, 0}));

  // Old code 1xx starts its middle part at 0; a middle part past 99 has no code.
  Line ones({{0, 0, 0}, {1, 0, 120}, {2, 0, 130}}, lSfLayerIdMake(1, 5));
  vSfSectLineConvertOldCodes(ones.line);
  EXPECT_EQ(ones.Codes(), (std::vector<SfCode>{0, 0, 100}));
  Line longRun({{0, 0, 0}}, lSfLayerIdMake(1, 5));
  for (int i = 1; i <= 101; ++i) Fill(longRun.line, {{static_cast<float>(i), 0, 210}});
  vSfSectLineConvertOldCodes(longRun.line);
  std::vector<SfCode> codes = longRun.Codes();
  EXPECT_EQ(codes[99], 19900);
  EXPECT_EQ(codes[100], 0);

  // Kind 9 stays, and so does a line without a centre point.
  Line adv({{0, 0, 5}}, lSfLayerIdMake(9, 1));
  vSfSectLineConvertOldCodes(adv.line);
  EXPECT_EQ(adv.Codes(), (std::vector<SfCode>{5}));
}

// ---- Closing, thinning and the centre ----

TEST(SectionEdit, Close) {
  Line open({{0, 0}, {1, 1}, {2, 0, 20105}}, kPlain);
  EXPECT_FALSE(boSfSectLineIsClosed(open.line));
  SfSectionPoint* p = pSfSectLineClose(open.line);
  ASSERT_NE(p, nullptr);
  ExpectPoints(open, {{0, 0, 0}, {1, 1, 0}, {2, 0, 20105}, {0, 0, 20200}});
  EXPECT_TRUE(boSfSectLineIsClosed(open.line));
  EXPECT_EQ(pSfSectLineClose(open.line), nullptr);

  Line phys({{0, 0}, {1, 1, 20105}});
  pSfSectLineClose(phys.line);
  EXPECT_EQ(phys.Codes().back(), 5);
  Line empty(std::vector<P>{});
  EXPECT_EQ(pSfSectLineClose(empty.line), nullptr);
  EXPECT_TRUE(boSfSectLineIsClosed(empty.line));
  Line nearly({{0, 0}, {1, 1}, {0.0001f, 0}});
  EXPECT_TRUE(boSfSectLineIsClosed(nearly.line));
}

TEST(SectionEdit, RemoveCollinear) {
  struct Case {
    const char* what;
    std::vector<P> line;
    size_t left;
  } cases[] = {
      {"same flags", {{0, 0}, {1, 1}, {2, 2}}, 2},
      {"flags differ", {{0, 0}, {1, 1, 0, 1}, {2, 2}}, 3},
      {"not on the line", {{0, 0}, {1, 1.002f}, {2, 2}}, 3},
      {"a run", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 2},
      {"centre point kept", {{-1, 0}, {0, 0}, {1, 0}}, 3},
      {"gap kept", {{0, 0}, {1, G}, {2, 0}}, 3},
  };
  for (const auto& c : cases) {
    Line l(c.line);
    vSfSectLineRemoveCollinear(l.line, 0.001);
    EXPECT_EQ(l.Points().size(), c.left) << c.what;
  }
  Line l({{0, 0}, {1, 1}, {2, 2}});
  vSfSectLineRemoveCollinear(l.line, -99999.0);
  EXPECT_EQ(iSfSectLineCountPts(l.line), 3);
  l.At(2)->arc = 5.0f;  // an arc at the next point keeps the point
  vSfSectLineRemoveCollinear(l.line, 0.001);
  EXPECT_EQ(iSfSectLineCountPts(l.line), 3);
}

TEST(SectionEdit, AddCenterPoint) {
  Line l({{-2, 0, 0}, {2, 4, 0}});
  SfSectionPoint* c = pSfSectLineAddCenterPtCoded(l.line);
  ASSERT_NE(c, nullptr);
  ExpectPoints(l, {{-2, 0, -50}, {0, 2, 0}, {2, 4, 50}});
  Line near({{-2, 0}, {0.0005f, 1}, {2, 4}});
  EXPECT_EQ(pSfSectLineAddCenterPt(near.line), nullptr);
  Line away({{1, 0}, {2, 0}});
  EXPECT_EQ(pSfSectLineAddCenterPt(away.line), nullptr);
  EXPECT_EQ(pSfSectLineAddCenterPt(nullptr), nullptr);
  Line coded({{-2, 0, -7}, {2, 4, 0}});
  pSfSectLineAddCenterPtCoded(coded.line);
  EXPECT_EQ(coded.Codes(), (std::vector<SfCode>{-7, 0, 50}));
}

TEST(SectionEdit, SpreadAtCenter) {
  struct Case {
    const char* what;
    std::vector<P> line;
    std::vector<P> want;
  } cases[] = {
      {"centre point of code 0",
       {{-3, 0}, {-0.5f, 0}, {0, 0, 0}, {0.5f, 0}, {3, 0}},
       {{-3, 0}, {-1.5f, 0}, {0, 0}, {1.5f, 0}, {3, 0}}},
      {"split between two points", {{-0.5f, 0, -1}, {0.5f, 2, 1}}, {{-1.5f, 0}, {0, 1}, {1.5f, 2}}},
      {"points a full step out stay", {{-1, 0, -1}, {1, 2, 1}}, {{-1, 0}, {0, 1}, {1, 2}}},
      {"two points at the centre", {{0, 0, -1}, {0, 2, 1}}, {{-1, 0}, {0, 1}, {1, 2}}},
  };
  for (const auto& c : cases) {
    Line l(c.line, kSided);
    vSfSectLineSpreadAtCenter(l.line, 1.0);
    std::vector<P> want = c.want;
    for (P& p : want) p.code = kAnyCode;
    ExpectPoints(l, want, c.what);
  }
  // A left side alone gets a gap point at the centre, and nothing moves.
  Line left({{-1, 0, -1}}, kSided);
  vSfSectLineSpreadAtCenter(left.line, 1.0);
  ExpectPoints(left, {{-1, 0, -1}, {0, G, 0}});

  SfSectionSet* set = SfSectsCreate();
  for (double ch : {0.0, 10.0}) {
    SfSection* s = pSfSectsAddSection(set, nullptr, ch);
    Fill(pSfSectAddLine(s, nullptr, kSided), {{-1, 0, -1}, {1, 2, 1}});
  }
  vSfSectsSpreadLineAtCenter(set, kSided, 1.0);
  for (SfSection* s = pSfSectsGetFirst(set); s; s = pSfSectGetNext(s))
    EXPECT_EQ(iSfSectLineCountPts(pSfSectFindLine(s, kSided)), 3);
  vSfSectsFree(&set);
}

}  // namespace
