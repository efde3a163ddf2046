// Classes of mass types, measures of parts, polygon part values and the boxes of layers in a section.
#include "calc/planlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/pipes.h"
#include "foundation/linewalk.h"
#include "roaddb/masstype.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "support/piperoad.h"
#include "support/testlines.h"

namespace {

using vnt_test::MakeParts;
using vnt_test::PipeRoad;

struct MassList {
  SfMassTypeList* list;
  explicit MassList(int kind) : list(SfMassTypeListCreate(kind)) {}
  MassList(const MassList&) = delete;
  MassList& operator=(const MassList&) = delete;
  ~MassList() { vSfMassTypeListFree(&list); }
  SfMassType* Add(int id, int calcType) {
    SfMassType* m = pSfMassTypeListAdd(list, id);
    m->calcType = calcType;
    return m;
  }
};

TEST(PlanLayerClass, ByCalculationTypeAndListKind) {
  struct Case {
    int kind, calcType, cls;
  };
  const Case cases[] = {
      {0, 12, 2}, {0, 7, 3}, {0, 1, 1}, {0, 3, 1}, {0, 2, 2}, {0, 0, 0}, {0, 10, 0}, {0, 6, -1},
      {1, 6, 0},  {1, 7, 0}, {1, 4, 1}, {1, 5, 2}, {1, 12, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.kind << " " << k.calcType);
    MassList l(k.kind);
    EXPECT_EQ(iSfPlanLayerTypeClass(l.list, l.Add(1, k.calcType)), k.cls);
  }
  // A composed type takes its base record's type; without the base it has no class.
  MassList l(0);
  l.Add(1, 12);
  SfMassType* composed = l.Add(2, 0);
  composed->composedType = 2;
  composed->baseMassId = 1;
  EXPECT_EQ(iSfPlanLayerTypeClass(l.list, composed), 2);
  composed->baseMassId = 9;
  EXPECT_EQ(iSfPlanLayerTypeClass(l.list, composed), -1);
}

TEST(PlanLayerMeasure, PartsOfALine) {
  // Width 4, length 7, height 3; then width 2, length 2, height 0.
  vnt_test::LinePtr line = MakeParts({{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {{10, 1, 0}, {12, 1, 0}}});
  GrElm* first = LiElmGetFirst(line.get());
  GeoBox2d box;
  ASSERT_TRUE(boSfPlanPartExtent(line.get(), first, &box));
  EXPECT_EQ(box.maxX, 4.0);
  EXPECT_EQ(box.maxY, 3.0);
  struct Case {
    int mode;
    double first, total, mean;
  };
  const Case cases[] = {
      {1, 4.0, 6.0, (4.0 * 2.0 + 2.0 * 11.0) / 6.0},
      {2, 7.0, 9.0, (7.0 * 2.0 + 2.0 * 11.0) / 9.0},
      {3, 3.0, 3.0, 2.0},
      {0, 0.0, 0.0, 0.0},  // no such measure: the mean is 0.0
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    EXPECT_NEAR(dSfPlanPartMeasure(line.get(), first, k.mode), k.first, 1e-12);
    EXPECT_NEAR(dSfPlanLineMeasure(line.get(), k.mode), k.total, 1e-12);
    EXPECT_NEAR(dSfPlanLineMeanOffset(line.get(), k.mode), k.mean, 1e-12);
  }
  vnt_test::LinePtr flat = MakeParts({{{0, 1, 0}, {4, 1, 0}}, {{6, 1, 0}, {9, 1, 0}}});
  EXPECT_EQ(dSfPlanLineMeanOffset(flat.get(), 3), 0.0);  // every part measures 0
}

TEST(PlanLayerMeasure, PolygonPartsCountOuterPartsPositive) {
  // An outer square run clockwise with a hole run counter-clockwise, then a small outer ring run
  // counter-clockwise: the directions are the opposite of the host's usual ones on purpose.
  vnt_test::LinePtr polygon = MakeParts({{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}},
                                         {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}},
                                         {{20, 0, 0}, {21, 0, 0}, {21, 1, 0}, {20, 1, 0}}},
                                        true);
  MassList l(0);
  const SfMassType* area = l.Add(1, 0);
  const SfMassType* width = l.Add(2, 1);
  std::vector<GrElm*> starts;
  for (GrElm* p = GoElmGetNextPart(polygon.get(), nullptr); p; p = GoElmGetNextPart(polygon.get(), p))
    starts.push_back(p);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(dSfPlanPolygonPartArea(polygon.get(), starts[0]), 100.0, 1e-9);
  EXPECT_NEAR(dSfPlanPolygonPartArea(polygon.get(), starts[1]), -4.0, 1e-9);
  EXPECT_NEAR(dSfPlanPolygonPartArea(polygon.get(), starts[2]), 1.0, 1e-9);

  EXPECT_EQ(iSfPlanPolygonPartCount(l.list, area, polygon.get()), 2);
  EXPECT_EQ(iSfPlanPolygonPartCount(l.list, width, polygon.get()), 3);
  GeoBox2d box;
  GrElm* part = nullptr;
  GrElm* next = nullptr;
  EXPECT_NEAR(dSfPlanPolygonPartValue(l.list, area, polygon.get(), 0, &box, &part, &next), 96.0, 1e-9);
  EXPECT_EQ(part, starts[0]);
  EXPECT_EQ(next, starts[2]);
  EXPECT_EQ(box.maxX, 10.0);
  EXPECT_NEAR(dSfPlanPolygonPartValue(l.list, area, polygon.get(), 1, &box, &part, &next), 1.0, 1e-9);
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(dSfPlanPolygonPartValue(l.list, area, polygon.get(), 2, &box, &part, &next), 0.0);
  EXPECT_EQ(part, nullptr);
  EXPECT_NEAR(dSfPlanPolygonPartValue(l.list, width, polygon.get(), 1, &box, &part, &next), 2.0, 1e-9);
}

// A road section at 100 with theoretical and physical lines, and mass types that refer to them.
struct LayerSection : PipeRoad {
  SfSection* section = Section(100.0);
  MassList masses{0};

  void Line(SfLayerId id, std::initializer_list<std::pair<float, float>> pts) {
    SfSectionLine* l = pSfSectAddLine(section, nullptr, id);
    for (const auto& [o, h] : pts) pSfSectLineInsertPtValues(l, nullptr, o, h, 0);
  }
  static void Member(SfMassTypeLayerList* list, SfLayerId id, unsigned flags) {
    SfMassTypeLayer* m = pSfMassTypeLayerListAdd(list);
    m->id = id;
    m->flags = flags;
  }
};

TEST(PlanLayerExtent, GroupsAndLists) {
  LayerSection r;
  r.Line(lSfLayerIdMake(1, 0), {{-6, 10}, {6, 10}});
  r.Line(lSfLayerIdMake(2, 1), {{-9, 7}, {8, 6}});
  r.Line(lSfLayerIdMake(2, 6), {{-12, 3}, {2, 4}});

  GeoBox2d box;
  ASSERT_TRUE(boSfPlanGroupExtent(r.db, r.section, &box, nullptr, lSfLayerIdMake(2, 99), nullptr, nullptr));
  EXPECT_EQ(box.minX, -12.0);
  EXPECT_EQ(box.maxX, 8.0);
  EXPECT_EQ(box.minY, 3.0);
  EXPECT_FALSE(boSfPlanGroupExtent(r.db, r.section, &box, nullptr, lSfLayerIdMake(2, 84), nullptr, nullptr));

  // The theoretical member gives the box, the physical one only widens its height.
  SfMassType* m = r.masses.Add(1, 0);
  LayerSection::Member(&m->fromLayers, lSfLayerIdMake(1, 0), 0);
  LayerSection::Member(&m->toLayers, lSfLayerIdMake(2, 1), 0);
  ASSERT_TRUE(boSfPlanMassTypeExtent(r.db, r.section, m, &box));
  EXPECT_EQ(box.minX, -6.0);
  EXPECT_EQ(box.maxX, 6.0);
  EXPECT_EQ(box.minY, 6.0 - 500.0);
  EXPECT_EQ(box.maxY, 10.0 + 500.0);
  // Alone, the physical member gives the x range as well.
  ASSERT_TRUE(boSfPlanListExtent(r.db, r.section, m, &m->toLayers, &box));
  EXPECT_EQ(box.minX, -9.0);
  // A group member without a line of its own takes the group's extent; the area layers narrow x.
  LayerSection::Member(&m->areaLayers, lSfLayerIdMake(2, 81), 0);  // numbers 6 to 10
  GeoBox2d wide{-50, 0, 50, 1};
  vSfPlanNarrowToAreaLayers(r.db, r.section, m, &wide);
  EXPECT_EQ(wide.minX, -12.0);
  EXPECT_EQ(wide.maxX, 2.0);
  // Nothing with an extent: false.
  SfMassType* empty = r.masses.Add(2, 0);
  LayerSection::Member(&empty->fromLayers, lSfLayerIdMake(1, 40), 0);
  EXPECT_FALSE(boSfPlanMassTypeExtent(r.db, r.section, empty, &box));
  // A composed mass type passes without a box.
  empty->composedType = 1;
  EXPECT_TRUE(boSfPlanMassTypeBox(r.db, r.section, empty, &box));
  EXPECT_TRUE(boGeoBox2dIsUnset(&box));
  empty->composedType = 0;
  EXPECT_FALSE(boSfPlanMassTypeBox(r.db, r.section, empty, &box));
}

TEST(PlanLayerExtent, PipeGroupIsTheBoxOfTheSectionsPipes) {
  LayerSection r;
  SfChainDataLine* run = r.Run(100);
  r.Node(run, 90, -2, {{kSfPipeFieldLevelOut, 10.0}});
  r.Node(run, 110, -2, {{kSfPipeFieldLevelIn, 10.0}, {kSfPipeFieldDimension, 0.6}});
  GeoBox2d box;
  ASSERT_TRUE(boSfPlanGroupExtent(r.db, r.section, &box, nullptr, lSfPlanPipeGroupId(), nullptr, nullptr,
                                  &r.registry));
  EXPECT_NEAR(box.minX, 1.7, 1e-9);
  EXPECT_NEAR(box.maxY, 10.3, 1e-9);
  // The default registry is none: no pipes.
  EXPECT_FALSE(boSfPlanGroupExtent(r.db, r.section, &box, nullptr, lSfPlanPipeGroupId(), nullptr, nullptr));
}

TEST(PlanLayerExtent, PresenceAndNarrowing) {
  LayerSection r;
  r.Line(lSfLayerIdMake(1, 0), {{-6, 10}, {6, 10}});
  r.Line(lSfLayerIdMake(2, 7), {{-3, 5}, {4, 5}});
  SfMassType* m = r.masses.Add(1, 0);
  SfMassTypeLayerList* from = &m->fromLayers;

  // No flag-1 member: passes; no flag-8 member: never narrows.
  LayerSection::Member(from, lSfLayerIdMake(1, 44), 0);
  EXPECT_TRUE(boSfPlanCollectLayerLines(r.db, r.section, from, 1));
  EXPECT_FALSE(boSfPlanHasLayerLine8(r.db, r.section, from, 1));
  GeoBox2d box{-20, 0, 20, 1};
  vSfPlanMassTypeNarrowToLine8(r.db, r.section, m, &box);
  EXPECT_EQ(box.minX, -20.0);
  EXPECT_EQ(box.maxX, 20.0);

  // Flag-1 members: a line present, a group with a line in it, then one missing.
  LayerSection::Member(from, lSfLayerIdMake(1, 0), kSfPlanLayerMustExist | kSfPlanLayerLimits);
  LayerSection::Member(from, lSfLayerIdMake(2, 81), kSfPlanLayerMustExist | kSfPlanLayerLimits);
  EXPECT_TRUE(boSfPlanMassTypeHasLines(r.db, r.section, m));
  EXPECT_TRUE(boSfPlanMassTypeHasLine8(r.db, r.section, m));
  vSfPlanMassTypeNarrowToLine8(r.db, r.section, m, &box);
  EXPECT_EQ(box.minX, -3.0);  // the narrower of the two limits on each side
  EXPECT_EQ(box.maxX, 4.0);
  LayerSection::Member(&m->areaLayers, lSfLayerIdMake(1, 9), kSfPlanLayerMustExist);
  EXPECT_FALSE(boSfPlanMassTypeHasLines(r.db, r.section, m));
  EXPECT_TRUE(boSfPlanCollectLayerLines(r.db, r.section, nullptr, 1));  // an empty list
}

TEST(PlanLayerExtent, ResultLinesAndMassLines) {
  LayerSection r;
  SfAlignLineSet* lines = pSfDbGetAlignLines(r.db);
  GrLine* left = SfAlignCreateLineWithId(lines, 5, 0);
  LiLineAddP(left, nullptr, GeoPoint3d{0, 7, 0});
  LiLineAddP(left, nullptr, GeoPoint3d{200, 7, 0});
  SfMassType* m = r.masses.Add(1, 0);
  m->resLineLeft = 5;
  m->resLineRight = 6;  // no such line
  GeoBox2d box{-50, 0, 50, 1};
  vSfPlanBoxFromResultLines(r.db, r.section, m, &box);
  EXPECT_NEAR(box.minX, -7.0, 1e-4);
  EXPECT_EQ(box.maxX, 50.0);

  vnt_test::LinePtr a = vnt_test::MakeLine({{0, 1, 0}, {3, 2, 0}});
  vnt_test::LinePtr b = vnt_test::MakeLine({{-4, 0, 0}, {1, 5, 0}});
  GrLineSet* set = LiLinesCreate(0, 0);
  LiLinesAddLineID(set, a.get(), 11);
  LiLinesAddLineID(set, b.get(), 12);
  EXPECT_FALSE(boSfPlanMassLinesExtent(m, set, &box));
  m->fromMasses->push_back(11);
  m->toMasses->push_back(12);
  m->toMasses->push_back(13);
  ASSERT_TRUE(boSfPlanMassLinesExtent(m, set, &box));
  EXPECT_EQ(box.minX, -4.0);
  EXPECT_EQ(box.maxX, 3.0);
  EXPECT_EQ(box.minY, -500.0);
  EXPECT_EQ(box.maxY, 505.0);
  vLiLinesDelete(set);
}

}  // namespace
