// Composed layer lines: joined members with their codes, upper outlines with the record's switches,
// and flag bits carried over from the members.
#include "calc/composedlines.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/stages.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::ExpectRows;
using vnt_test::G;
using vnt_test::Line;
using vnt_test::P;

struct Member {
  SfLayerId id;
  unsigned flags = 0;
};

// A layer-name list holding composed records, freed with the fixture.
class ComposedLines : public ::testing::Test {
 protected:
  ~ComposedLines() override { vSfLayerNamesFree(&names); }

  SfLayerName* Record(SfLayerId id, int composedType, int join, const std::vector<Member>& members) {
    SfLayerName* rec = pSfLayerNamesNew(names, nullptr);
    vSfLayerNameSetId(rec, id);
    vSfLayerNameSetComposedType(rec, composedType);
    vSfLayerNameSetKeepOpenSpaces(rec, 1);
    vSfLayerNameSetLayersJoin(rec, join);
    for (const Member& m : members) {
      SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(rec));
      ref->id = m.id;
      ref->flags = m.flags;
    }
    return rec;
  }

  CalcSection cs;
  SfLayerNameList* names = SfLayerNamesCreate();
  const SfLayerId target = lSfLayerIdMake(1, 50);
};

TEST_F(ComposedLines, TheStageTableRunsTheComposedLayers) {
  EXPECT_EQ(SfCalcDefaultStages().massLayers, &vSfXsBuildMassLayers);
}

// Two members joined end to end: the code-source line, else the first tunnel-layer member, gives the
// codes; the point it cannot code is numbered on from its left neighbour one minor step up.
TEST_F(ComposedLines, JoinedMembersTakeTheirCodesFromATunnelLayer) {
  struct Case {
    int first;                  // number of the member holding (0, 0) and (5, 0)
    unsigned firstFlags;        // its reference flags
    std::vector<SfCode> codes;  // of (0, 0), (5, 0), (10, -1)
  };
  const Case cases[] = {
      {30, 0, {10100, 10200, 10201}},     // a tunnel layer, no code source
      {22, 0, {0, 0, 0}},                 // neither: the points stay uncoded
      {22, 0x40, {10100, 10200, 10201}},  // the code source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    CalcSection road;
    const SfLayerId first = lSfLayerIdMake(1, c.first);
    road.Add(first, {{0, 0, 10100}, {5, 0, 10200}});
    road.Add(lSfLayerIdMake(1, 21), {{10, -1, 10300}, {5, 0, 10400}});  // joined reversed
    road.Add(target, {{-3, 3}, {3, 3}});  // an old line is replaced
    vSfLayerNamesClear(names);
    Record(target, 1, 2, {{first, c.firstFlags}, {lSfLayerIdMake(1, 21)}});
    vSfXsBuildMassLayers(road.db, road.section, names);
    ExpectRows(road.Line(target), {{0, 0, c.codes[0]}, {5, 0, c.codes[1]}, {10, -1, c.codes[2]}});
  }
}

TEST_F(ComposedLines, SkippedRecordsAndShortLines) {
  const SfLayerId other = lSfLayerIdMake(1, 51);
  cs.Add(lSfLayerIdMake(1, 20), {{0, 0}, {5, 1}});
  cs.Add(lSfLayerIdMake(1, 21), {{2, 2}});
  cs.Add(target, {{-3, 3}, {3, 3}});
  cs.Add(other, {{-4, 4}, {4, 4}});
  // Not composed: its line stays as it was. Composed of a one-point line: the old line goes.
  Record(target, 0, 2, {{lSfLayerIdMake(1, 20)}});
  Record(other, 1, 2, {{lSfLayerIdMake(1, 21)}});
  vSfXsBuildMassLayers(cs.db, cs.section, names);
  ExpectRows(cs.Line(target), {{-3, 3}, {3, 3}});
  EXPECT_EQ(cs.Line(other), nullptr);
  EXPECT_EQ(pSfXsBuildComposedLayer(cs.db, cs.section, names, pSfLayerNamesFind(names, target)), nullptr);
  ExpectRows(cs.Line(target), {{-3, 3}, {3, 3}});
}

// Any other join takes the upper outline of the members' union.
TEST_F(ComposedLines, UpperOutlineWithOpenSpacesAndCentrePoint) {
  struct Case {
    const char* what;
    std::vector<P> second;  // line 21
    int keepOpen;
    int addCentre;
    std::vector<P> rows;
  };
  const Case cases[] = {
      {"two parts keep their gap", {{4, 2}, {10, 2}}, 1, 0, {{-10, 0}, {-4, 0}, {-4, G}, {4, 2}, {10, 2}}},
      {"without open spaces the parts join", {{4, 2}, {10, 2}}, 0, 0, {{-10, 0}, {-4, 0}, {4, 2}, {10, 2}}},
      {"a centre point is added", {{-4, 0}, {10, 7}}, 1, 1, {{-10, 0}, {-4, 0}, {0, 2}, {10, 7}}},
      {"or not", {{-4, 0}, {10, 7}}, 1, 0, {{-10, 0}, {-4, 0}, {10, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection road;
    road.Add(lSfLayerIdMake(1, 20), {{-10, 0}, {-4, 0}});
    road.Add(lSfLayerIdMake(1, 21), c.second);
    vSfLayerNamesClear(names);
    SfLayerName* rec = Record(target, 1, 1, {{lSfLayerIdMake(1, 20)}, {lSfLayerIdMake(1, 21)}});
    vSfLayerNameSetKeepOpenSpaces(rec, c.keepOpen);
    vSfLayerNameSetAddCenterPoint(rec, c.addCentre);
    vSfXsBuildMassLayers(road.db, road.section, names);
    ExpectRows(road.Line(target), c.rows);
  }
}

// Flag bits: a point without any takes those of the one member that has flagged points there; two such
// members (the code source not counted) cancel each other.
TEST_F(ComposedLines, FlagBitsFromExactlyOneMember) {
  struct Case {
    const char* what;
    int flagsA, flagsB;  // of the members' points near (5, 0)
    float offsetB;       // where member B's point lies
    unsigned sourceB;    // B is the code source
    int own;             // the composed point's own bits
    int expected;
  };
  const Case cases[] = {
      {"one member", 1, 0, 5.0f, 0, 0, 1},
      {"the other member", 0, 2, 5.0f, 0, 0, 2},
      {"two members cancel", 1, 2, 5.0f, 0, 0, 0},
      {"even with equal bits", 1, 1, 5.0f, 0, 0, 0},
      {"the code source does not count", 1, 2, 5.0f, 0x40, 0, 1},
      {"within the tolerance", 1, 2, 5.0005f, 0, 0, 0},
      {"beyond it", 1, 2, 5.002f, 0, 0, 1},
      {"own bits stay", 1, 0, 5.0f, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcSection road;
    SfSectionLine* a = road.Add(lSfLayerIdMake(1, 20), {{0, 0}, {5, 0}, {9, 0}});
    SfSectionLine* b = road.Add(lSfLayerIdMake(1, 21), {{1, 0}, {c.offsetB, 0}, {8, 3}});
    vSfSectPtSetFlags(pSfSectPtGetNext(pSfSectLineGetFirstPt(a)), c.flagsA);
    vSfSectPtSetFlags(pSfSectPtGetNext(pSfSectLineGetFirstPt(b)), c.flagsB);
    vSfLayerNamesClear(names);
    SfLayerName* rec = Record(target, 1, 1, {{lSfLayerIdMake(1, 20)}, {lSfLayerIdMake(1, 21), c.sourceB}});
    Line line({{2, 0}, {5, 0}, {6, 0}});
    vSfSectPtSetFlags(line.At(1), c.own);
    vSfXsBuildComposedFlags(line.line, road.section, pSfLayerNameGetLayers(rec), 0.001);
    EXPECT_EQ(iSfSectPtGetFlags(line.At(1)), c.expected);
    EXPECT_EQ(iSfSectPtGetFlags(line.At(0)), 0);
    EXPECT_EQ(iSfXsBuildMemberFlagsAt(line.At(1), road.section, pSfLayerNameGetLayers(rec), 0.001),
              c.own ? 1 : c.expected);  // the members' bits, whatever the point holds
  }
}

// The same through the stage: the outline point where the members meet takes the bits of the one
// member flagged there.
TEST_F(ComposedLines, OutlinePointsTakeTheMembersFlagBits) {
  for (int flagsB : {0, 2}) {
    SCOPED_TRACE(flagsB);
    CalcSection road;
    SfSectionLine* a = road.Add(lSfLayerIdMake(1, 20), {{-10, 0}, {-4, 0}});
    SfSectionLine* b = road.Add(lSfLayerIdMake(1, 21), {{-4, 0}, {10, 7}});
    vSfSectPtSetFlags(pSfSectLineGetLastPt(a), 1);
    vSfSectPtSetFlags(pSfSectLineGetFirstPt(b), flagsB);
    vSfLayerNamesClear(names);
    Record(target, 1, 1, {{lSfLayerIdMake(1, 20)}, {lSfLayerIdMake(1, 21)}});
    vSfXsBuildMassLayers(road.db, road.section, names);
    const SfSectionLine* line = road.Line(target);
    ASSERT_NE(line, nullptr);
    std::vector<int> flags;
    for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
      flags.push_back(iSfSectPtGetFlags(p));
    EXPECT_EQ(flags, (std::vector<int>{0, flagsB ? 0 : 1, 0, 0}));  // (-10, 0), (-4, 0), centre, (10, 7)
  }
}

// Codes come from the equal segment first, else from the nearest point; numbering steps the minor part.
TEST(ComposedCodes, CopiedBySegmentThenNearestThenNumbered) {
  // The reference holds (5, 0) twice: the first starts a segment to (9, 9), the second one to (10, 0).
  Line reference({{0, 0, 10100}, {5, 0, 10200}, {9, 9, 10300}, {5, 0, 10400}, {10, 0, 10500}});
  Line line({{0, 0}, {5, 0}, {10, 0}, {12, 1}, {14, 1}});
  vSfXsBuildCopyCodesFromLine(line.line, reference.line, 0.0001);
  std::vector<SfCode> codes;
  for (int i = 0; i < 5; ++i) codes.push_back(iSfSectPtGetCode(line.At(i)));
  EXPECT_EQ(codes, (std::vector<SfCode>{10100, 10400, 10500, 0, 0}));
  vSfXsBuildNumberUncodedPts(line.line, 1);
  codes.clear();
  for (int i = 0; i < 5; ++i) codes.push_back(iSfSectPtGetCode(line.At(i)));
  EXPECT_EQ(codes, (std::vector<SfCode>{10100, 10400, 10500, 10501, 10502}));

  Line carry({{0, 0}, {1, 0, 19999}, {2, 0}});
  vSfXsBuildNumberUncodedPts(carry.line, 1);
  EXPECT_EQ(iSfSectPtGetCode(carry.At(0)), 1);
  EXPECT_EQ(iSfSectPtGetCode(carry.At(2)), 20100);  // minor 99 carries into middle 99, that into major 2
}

}  // namespace
