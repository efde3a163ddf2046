/*
 * Exercises section lines: their order and lookup in a section, copying, selection by code or
 * flag, runs between gaps, sorting, height distances and extents. The tests build small lines from
 * literal points, call the operation and compare offsets, heights, codes or ids read back by
 * walking the linked lists. Points are stored in the order written, so a test can start from an
 * unsorted line. Free-standing lines are released by small owner structs, while lines added to a
 * section are left to vSfSectsFree at the end of the test.
 */
#include "roaddb/sectionline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "roaddb/sectionset.h"

namespace {

constexpr float G = kSfGapHeight;

struct P {
  float offset;
  float height;
  SfCode code = 0;
  int flags = 0;
};

// A null position appends, so the line keeps the order of pts even where offsets run backwards.
// Flags are no argument of the insertion and are set on the point it returns.
void AddPts(SfSectionLine* line, const std::vector<P>& pts) {
  for (const P& p : pts) vSfSectPtSetFlags(pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code), p.flags);
}

// The default id is kind 1, the theoretical kind, so codes survive a copy to another line of that
// kind.
struct Line {
  SfSectionLine* line = SfSectLineCreate();
  explicit Line(const std::vector<P>& pts, SfLayerId id = lSfLayerIdMake(1, 5)) {
    line->id = id;
    AddPts(line, pts);
  }
  ~Line() { vSfSectLineFree(line); }
};

// Owns a line a selection returns.
struct Owned {
  // The destructor also runs when a failed ASSERT leaves the test early.
  SfSectionLine* line;
  ~Owned() { vSfSectLineFree(line); }
};

// A gap is recognised by its height alone and its own offset is replaced by the marker, so the
// expected lists say where a gap stands but not at which offset.
std::vector<float> Offsets(const SfSectionLine* l) {
  std::vector<float> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p))
    out.push_back(p->height > kSfDefinedAbove ? p->offset : 1000.0f);  // 1000 marks a gap
  return out;
}

std::vector<SfCode> Codes(const SfSectionLine* l) {
  std::vector<SfCode> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) out.push_back(iSfSectPtGetCode(p));
  return out;
}

// Lists the ids in the order of the section's line list, so the comparisons check position as well
// as presence.
std::vector<std::pair<int, int>> Ids(const SfSection* s) {
  std::vector<std::pair<int, int>> out;
  for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
    out.emplace_back(iSfLayerIdGetKind(l->id), iSfLayerIdGetNumber(l->id));
  return out;
}

TEST(SectionLine, AddFindAndRemove) {
  SfSectionSet* set = SfSectsCreate();
  SfSection* s = pSfSectsAddSection(set, nullptr, 0.0);
  pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 5));
  pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 3));
  // The sorted insertion places (1, 7) before the existing (2, 3), whereas pSfSectAddLine with a
  // null position puts its line at the end.
  pSfSectAddLineSorted(s, lSfLayerIdMake(1, 7));
  pSfSectAddLineSorted(s, lSfLayerIdMake(1, 5));
  EXPECT_EQ(Ids(s), (std::vector<std::pair<int, int>>{{1, 5}, {1, 5}, {1, 7}, {2, 3}}));
  EXPECT_EQ(pSfSectFindLine(s, lSfLayerIdMake(1, 5)), pSfSectGetFirstLine(s));  // the first of two
  EXPECT_EQ(pSfSectFindLine(s, lSfLayerIdMake(2, -1)), nullptr);               // no wildcard
  SfSectionLine* minus = pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, -1));
  EXPECT_EQ(pSfSectFindLine(s, lSfLayerIdMake(2, -1)), minus);

  pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 9));
  // The section has no line (2, 7), yet the group search goes on to number 9; the request for
  // number 5 below has no such fallback.
  EXPECT_EQ(pSfSectFindLineInGroup(s, lSfLayerIdMake(2, 7)), pSfSectFindLine(s, lSfLayerIdMake(2, 9)));
  EXPECT_EQ(pSfSectFindLineInGroup(s, lSfLayerIdMake(2, 5)), nullptr);  // tries 5 only
  // Indexes count from 0: two lines (1, 5), then (1, 7) and (2, 3) precede this one, which gives
  // 4.
  EXPECT_EQ(iSfSectLineIndexOf(s, minus), 4);
  EXPECT_EQ(iSfSectLineIndexOf(nullptr, minus), -1);

  pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 150));
  // Despite the name, not every kind 1 line goes: numbers 5, 5 and 7 are removed, but 150 stays.
  vSfSectRemoveKind1Lines(s);
  EXPECT_EQ(Ids(s), (std::vector<std::pair<int, int>>{{2, 3}, {2, -1}, {2, 9}, {1, 150}}));
  EXPECT_TRUE(boSfSectHasNoKind3or4Lines(s));
  // Orders by kind first and by signed number within a kind, so -1 comes before 3.
  vSfSectSortLines(s);
  EXPECT_EQ(Ids(s), (std::vector<std::pair<int, int>>{{1, 150}, {2, -1}, {2, 3}, {2, 9}}));
  vSfSectsFree(&set);
}

TEST(SectionLine, CopyClearsCodesBetweenTheoreticalAndPhysical) {
  Line phys({{-1, 1, -10100, 2}, {1, 1, 10100, 1}}, lSfLayerIdMake(2, 4));
  vSfSectLineSetBuildMethod(phys.line, 3);
  Line theo({{0, 0, 10500}}, lSfLayerIdMake(1, 8));
  // Takes over points, flags and build method but keeps the target's own id. The codes become 0
  // because the source is kind 2 and the target kind 1.
  vSfSectLineCopyKeepId(theo.line, phys.line);
  EXPECT_EQ(iSfLayerIdGetKind(theo.line->id), 1);
  EXPECT_EQ(iSfLayerIdGetNumber(theo.line->id), 8);
  EXPECT_EQ(Codes(theo.line), (std::vector<SfCode>{0, 0}));
  EXPECT_EQ(iSfSectPtGetFlags(pSfSectLineGetFirstPt(theo.line)), 2);  // flags stay
  ASSERT_NE(theo.line->info, nullptr);
  EXPECT_EQ(theo.line->info->buildMethod, 3);

  Line a({{-1, 1, -10100}}, lSfLayerIdMake(1, 5));
  Line b({}, lSfLayerIdMake(1, 6));
  // Unlike the copy above, this one replaces the id too: b changes from number 6 to 5. Both lines
  // are kind 1, so the code is kept.
  vSfSectLineCopy(b.line, a.line);
  EXPECT_EQ(Codes(b.line), (std::vector<SfCode>{-10100}));
  EXPECT_EQ(iSfLayerIdGetNumber(b.line->id), 5);
  EXPECT_TRUE(boSfSectLineEqualPts(a.line, b.line, 0.0));
}

TEST(SectionLine, SelectionByCodeRanges) {
  Line right({{1, 1, 10100}, {2, 1, 10200}, {3, 1, 20100}});
  // In the range text 1.01 stands for code 10100 and 1.02 for 10200, so 20100 (2.01) lies outside
  // the range.
  Owned sel{pSfSectLineCopyByCodeRanges(right.line, "1.01:1.99")};
  EXPECT_EQ(Offsets(sel.line), (std::vector<float>{1, 2}));  // no gap left at the end
  EXPECT_EQ(sel.line->id, right.line->id);

  // The inner neighbour of a selected stretch comes along; a removed stretch leaves one gap.
  Line both({{-3, 1, -20100}, {-2, 1, -10100}, {0, 1, 0}, {2, 1, 10100}, {3, 1, 20100}, {4, 1, 30100}});
  // The codes select offsets -3 and 3, and their inner neighbours -2 and 2 are added. Offset 0
  // drops out and becomes the gap; 4 lies at the end and leaves none.
  Owned twos{pSfSectLineCopyByCodeRanges(both.line, "-2.01,2.01")};
  EXPECT_EQ(Offsets(twos.line), (std::vector<float>{-3, -2, 1000, 2, 3}));

  Owned all{pSfSectLineCopyByCodeRanges(both.line, nullptr)};
  EXPECT_EQ(Offsets(all.line), Offsets(both.line));
  Owned right2{pSfSectLineCopyByCodeRanges(both.line, "2.01")};  // codes are signed: the right side only
  EXPECT_EQ(Offsets(right2.line), (std::vector<float>{2, 3}));

  // The range runs through zero, from -10100 to 10100, and so takes in the centre point of code 0.
  Owned runs{pSfSectLineCopyCodeRuns(both.line, "-1.01:1.01")};
  EXPECT_EQ(Offsets(runs.line), (std::vector<float>{-2, 0, 2}));
}

TEST(SectionLine, SelectionByFlag) {
  Line l({{0, 1, 0, 0}, {1, 1, 0, 2}, {2, 1, 0, 2}, {3, 1, 0, 1}, {4, 1, 0, 1}, {5, 1, 0, 2}, {6, 1, 0, 2}});
  Owned full{pSfSectLineCopyByFlag(l.line, nullptr)};
  EXPECT_EQ(Offsets(full.line), Offsets(l.line));
  const std::string zero = "0", two = "2";
  // The filter "0" selects everything, just as a null filter does; it does not mean points whose
  // flags are 0.
  Owned any{pSfSectLineCopyByFlag(l.line, &zero)};
  EXPECT_EQ(Offsets(any.line), Offsets(l.line));
  // The runs 1 to 2 and 5 to 6 bring in 0 and 4, so only the point at 3 turns into a gap.
  Owned twos{pSfSectLineCopyByFlag(l.line, &two)};
  // Flag 2 points with the point before each accepted run.
  EXPECT_EQ(Offsets(twos.line), (std::vector<float>{0, 1, 2, 1000, 4, 5, 6}));
}

TEST(SectionLine, FilterThatIsNoNumberIsRefused) {
  Line l({{0, 1, 10100, 2}, {1, 1, 10200, 1}});
  const std::string word = "abc", huge = "99999999999";
  EXPECT_THROW(pSfSectLineCopyByFlag(l.line, &word), std::invalid_argument);
  EXPECT_THROW(pSfSectLineCopyByFlag(l.line, &huge), std::out_of_range);
  // The code range is valid here, so the exception can only come from the flag filter.
  EXPECT_THROW(pSfSectLineSelectPts(l.line, &word, "1.01"), std::invalid_argument);
  GeoBox2d box;
  EXPECT_THROW(iSfSectLineGetExtent(l.line, &box, nullptr, &word), std::invalid_argument);
  // Nothing is left behind: the leak check of the sanitizer build sees every line made above.
}

TEST(SectionLine, Runs) {
  Line l({{0, G}, {1, 1}, {2, 1}, {2, G}, {3, 1}});
  EXPECT_EQ(iSfSectLineCountRuns(l.line), 2);
  SfSectionPoint* c = pSfSectLineGetLastPt(l.line);
  // Runs are numbered from 1; 0 and anything above the count give null.
  EXPECT_EQ(pSfSectLineGetRun(l.line, 2), c);
  EXPECT_EQ(pSfSectLineGetRun(l.line, 3), nullptr);
  EXPECT_EQ(pSfSectLineGetRun(l.line, 0), nullptr);
  SfSectionPoint* a = pSfSectLineGetRun(l.line, 1);
  EXPECT_EQ(pSfSectPtRunEnd(a), pSfSectPtGetNext(a));
  EXPECT_EQ(pSfSectPtNextRunStart(a), c);
  EXPECT_EQ(pSfSectPtAfterGap(a), c);

  Line ends({});
  // Each run contributes its first and last point, so the single point at 3 appears twice.
  vSfSectLineCopyRunEnds(ends.line, l.line);
  EXPECT_EQ(Offsets(ends.line), (std::vector<float>{1, 2, 1000, 3, 3}));  // a leading gap starts no run

  Line unsorted({{5, 1}, {3, 1}, {0, G}, {-2, 1}, {-4, 1}});
  // Sorts the points inside each run and also the runs among themselves, with the gap still
  // between them.
  vSfSectLineSortRuns(unsorted.line);
  EXPECT_EQ(Offsets(unsorted.line), (std::vector<float>{-4, -2, 1000, 3, 5}));

  Line src({{5, 1}, {3, 2}, {0, G}, {-2, 1}, {-4, 1}}, lSfLayerIdMake(1, 5));
  // The copy comes out ascending although the source run is 5, 3, and its id is reset rather than
  // inherited.
  Owned run{pSfSectLineCopyRun(src.line, 1)};
  EXPECT_EQ(Offsets(run.line), (std::vector<float>{3, 5}));
  EXPECT_EQ(run.line->id, lSfLayerIdMake(0, 0));
  EXPECT_EQ(pSfSectLineCopyRun(src.line, 3), nullptr);
}

std::vector<float> Heights(const SfSectionLine* l) {
  std::vector<float> out;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p)) out.push_back(p->height);
  return out;
}

// Sorting by offset: ascending, points whose offsets are equal by the tolerance (1e-5) keep the order
// they had (a vertical wall stays drawn as it was), and the prev links and the list's ends follow.
TEST(SectionLine, SortByOffset) {
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::vector<P> in;                 // height numbers the points
    // In the wall case 5, 5.000001 and 4.999995 differ by less than 1e-5, so heights 1, 2, 3 keep
    // their order although the third offset is the smallest.
    std::vector<float> heightsAfter;  // the points by their heights after the sort
  } cases[] = {
      {"distinct", {{3, 1}, {-2, 2}, {0, 3}}, {2, 3, 1}},
      {"wall drawn downwards", {{5.0f, 1}, {5.000001f, 2}, {4.999995f, 3}, {0, 4}}, {4, 1, 2, 3}},
      {"exact ties", {{1, 1}, {0, 2}, {1, 3}, {0, 4}, {1, 5}}, {2, 4, 1, 3, 5}},
      // 0 and 8e-6 are equal, 8e-6 and 1.6e-5 too, 0 and 1.6e-5 are not: no order by the tolerance
      // exists; the point at 1.6e-5 still goes after the one at 0.
      {"chain of near offsets", {{0.000016f, 1}, {0.000008f, 2}, {0, 3}}, {2, 3, 1}},
      {"not a number last", {{nan, 1}, {1, 2}, {nan, 3}, {-1, 4}}, {4, 2, 1, 3}},
      {"one point", {{7, 1}}, {1}},
  };
  for (const auto& c : cases) {
    Line l(c.in);
    vSfSectLineSortByOffset(l.line);
    EXPECT_EQ(Heights(l.line), c.heightsAfter) << c.what;
    SfSectionPoint* prev = nullptr;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(l.line); p; p = pSfSectPtGetNext(p)) {
      EXPECT_EQ(pSfSectPtGetPrev(p), prev) << c.what;
      prev = p;
    }
    EXPECT_EQ(pSfSectLineGetLastPt(l.line), prev) << c.what;
  }
  vSfSectLineSortByOffset(nullptr);

  // Many points on a few near stations: no point lands before one smaller by the tolerance or more,
  // and exact ties keep their order.
  Line many({});
  // Offsets fall on five stations, each with 13 steps of 4e-6. Neighbouring steps are equal by the
  // tolerance but the ends of a station, about 4.8e-5 apart, are not. The height records the
  // insertion order.
  for (int i = 0; i < 3000; ++i)
    AddPts(many.line, {{static_cast<float>((i * 7919) % 13) * 0.000004f + static_cast<float>((i * 31) % 5), static_cast<float>(i)}});
  vSfSectLineSortByOffset(many.line);
  std::vector<SfSectionPoint*> pts;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(many.line); p; p = pSfSectPtGetNext(p)) pts.push_back(p);
  ASSERT_EQ(pts.size(), 3000u);
  // Compares all pairs, not just neighbours: differences below the tolerance can add up along the
  // list to more than 1e-5.
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      ASSERT_GT(static_cast<double>(pts[j]->offset), static_cast<double>(pts[i]->offset) - 1e-5) << i << " " << j;
      if (pts[j]->offset == pts[i]->offset) {
        ASSERT_LT(pts[i]->height, pts[j]->height);
      }
    }
}

TEST(SectionLine, HeightDistances) {
  Line low({{0, 10}, {10, 10}});
  Line high({{0, 12}, {10, 12}});
  Line apart({{20, 12}, {30, 12}});
  // The signed difference is the second line minus the first, 12 - 10 = 2, and changes sign when
  // the lines are swapped; the Dist variant does not. Lines with no common offset give -99999.
  EXPECT_DOUBLE_EQ(dSfSectLinesMinHeightDiff(low.line, nullptr, high.line, nullptr), 2.0);
  EXPECT_DOUBLE_EQ(dSfSectLinesMinHeightDiff(high.line, nullptr, low.line, nullptr), -2.0);
  EXPECT_DOUBLE_EQ(dSfSectLinesMinHeightDist(low.line, nullptr, high.line, nullptr), 2.0);
  EXPECT_DOUBLE_EQ(dSfSectLinesMinHeightDist(high.line, nullptr, low.line, nullptr), 2.0);
  EXPECT_EQ(dSfSectLinesMinHeightDiff(low.line, nullptr, apart.line, nullptr), -99999.0);
}

TEST(SectionLine, ExtentsAndValueChanges) {
  Line gaps({{0, G}, {1, G}});
  GeoBox2d box;
  EXPECT_EQ(iSfSectLineGetExtent(gaps.line, &box, nullptr, nullptr), 0);
  EXPECT_TRUE(boGeoBox2dIsUnset(&box));

  Line arc({{-5, 0}, {5, 0}});
  pSfSectLineGetLastPt(arc.line)->arc = 5.0f;  // a half circle: reaches 5 above or below
  EXPECT_EQ(iSfSectLineGetExtent(arc.line, &box, nullptr, nullptr), 1);
  // The test leaves open which way the arc bulges, so it takes the larger of the two absolute
  // heights.
  EXPECT_NEAR(std::max(std::fabs(box.minY), std::fabs(box.maxY)), 5.0, 1e-6);

  Line l({{-2, 1}, {0, G}, {3, 4}});
  EXPECT_EQ(dSfSectLineMinHeight(l.line), 1.0);
  EXPECT_EQ(dSfSectLineMaxHeight(l.line), 4.0);
  EXPECT_EQ(dSfSectLineMaxHeight(gaps.line), -99999.0);
  // Mode 4 changes neither offsets nor heights: the maximum after the next call is 4 + 0.5,
  // without the 10.
  vSfSectLineAdjust(l.line, 4, 10.0);
  EXPECT_EQ(Offsets(l.line), (std::vector<float>{-2, 1000, 3}));
  vSfSectLineAdjust(l.line, 1, 0.5);
  EXPECT_EQ(dSfSectLineMaxHeight(l.line), 4.5);
  EXPECT_EQ(pSfSectPtGetNext(pSfSectLineGetFirstPt(l.line))->height, G);  // gaps stay undefined
  // Mode 3 shifts offsets, -2 to -1 and 3 to 4, where mode 1 raised heights.
  vSfSectLineAdjust(l.line, 3, 1.0);
  EXPECT_EQ(Offsets(l.line), (std::vector<float>{-1, 1000, 4}));
  Line flat({{0, 0}, {10, 0}});
  vSfSectLineAdjust(flat.line, 2, 1.0);  // parallel, to the left of travel: above
  EXPECT_FLOAT_EQ(pSfSectLineGetFirstPt(flat.line)->height, 1.0f);
  EXPECT_FLOAT_EQ(pSfSectLineGetLastPt(flat.line)->offset, 10.0f);

  SfSectionSet* set = SfSectsCreate();
  SfSection* s = pSfSectsAddSection(set, nullptr, 100.0);
  AddPts(pSfSectAddLine(s, nullptr, lSfLayerIdMake(1, 5)), {{-3, 2}, {4, 6}});
  // The extent by kind adds the section's station to the offsets, 100 - 3 = 97 and 100 + 4 = 104;
  // the point extent below uses the bare offsets.
  EXPECT_EQ(iSfSectsGetKindExtent(set, &box, 1), 1);
  EXPECT_EQ(box.minX, 97.0);
  EXPECT_EQ(box.maxX, 104.0);
  EXPECT_EQ(iSfSectsGetKindExtent(set, &box, 2), 0);
  vSfSectsGetPtExtent(set, &box);
  EXPECT_EQ(box.minX, -3.0);
  EXPECT_EQ(box.maxY, 6.0);
  // A null set still resets the box, so the -3 from the previous call does not remain in it.
  vSfSectsGetPtExtent(nullptr, &box);
  EXPECT_EQ(box.minX, 99999.0);
  vSfSectsFree(&set);
}

}  // namespace
