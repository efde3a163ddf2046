/*
 * Pins down the value semantics of the road type record: its defaults, its equality, what a
 * cleared copy keeps, how copies, moves and clones behave, and how a database slot owns one. Many
 * numbers in it are quantities, a value with a unit ratio of numerator and denominator. Many are
 * also optional, and "not engaged" is a state of its own, distinct from an engaged zero. Equality
 * is looser than a memberwise comparison, since it skips some fields and converts units, so two
 * equal records may still differ in what they store.
 */
#include "design/roadtype.h"

#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using R = RoadTypeParameters;

// K appears only in the return type and cannot be deduced, so each call names it. The default
// ratio 1/1 leaves the value as it stands.
template <class K>
Quantity<K> Q(double v, uint16_t n = 1, uint16_t d = 1) {
  return Quantity<K>{v, {n, d}};
}

TEST(RoadTypeParameters, DefaultRecord) {
  const R r;
  EXPECT_EQ(r.marketCode, 0u);
  EXPECT_EQ(r.classVersion, 0u);
  EXPECT_TRUE(r.className.empty() && r.roadType.empty() && r.description.empty() && r.paramVersion.empty());
  // The two tables start with three and four zero entries, not empty. The tests below rely on this
  // when they write to index 2 and index 3 without resizing.
  ASSERT_EQ(r.addProfileSpeedLimit.size(), 3u);
  ASSERT_EQ(r.superelevation.size(), 4u);
  for (const auto& p : r.addProfileSpeedLimit) EXPECT_TRUE((p == ProfileSpeedLimit{Q<qty::Radius>(0), Q<qty::Speed>(0)}));
  for (const auto& p : r.superelevation) EXPECT_EQ(p.second.ratio, (UnitRatio{1, 1}));
  // A lane vector holds one ratio for all its widths, and that ratio exists even when there are no
  // lanes.
  EXPECT_EQ(r.left.laneWidths.Size(), 0u);
  EXPECT_EQ(r.right.laneWidths.GetRatio(), (UnitRatio{1, 1}));
  EXPECT_EQ(r.friction.brakeFriction, 0.0);
  // An optional that is not engaged never equals a plain number, so this also shows that the side
  // friction starts as an engaged zero, unlike the optionals below.
  EXPECT_EQ(r.friction.sideFriction, 0.0);
  EXPECT_EQ(r.friction.frictionSafety, 0.0);
  // For an optional this reads whether it is engaged, not its value: an engaged 0.0 would count as
  // true and fail. "Not given" and "zero" thus stay apart.
  EXPECT_FALSE(r.aadt.from || r.aadt.to || r.speedLimit || r.addSafeSpeedLimit || r.left.shoulderWidth ||
               r.right.shoulderBarrierWidth || r.barriers.leftBarrierWidth || r.maxVerticalAccel ||
               r.sight.reactionTime || r.sight.meetingHeight || r.roofFall || r.maxVerSlope ||
               r.elements.horizontalSpiral || r.widening.steeringClearance || r.narrowRoad ||
               r.minHorizontalCurve || r.jerkFactor);
  EXPECT_EQ(r.intersection.intersectionTypes, 0u);
  EXPECT_EQ(r.exitRules.exitMinVerticalCrest.value, 0.0);
  EXPECT_STREQ(R::SweMarket(), "Swe");
  EXPECT_TRUE(r == R());
}

TEST(RoadTypeParameters, EqualityComparesTheListedFieldsOnly) {
  struct Case {
    const char* what;
    // Gets a copy of the base record and makes one change to it; the flag below tells whether that
    // change may break equality.
    std::function<void(R&)> change;
    bool equal;
  };
  // Quantities are compared after applying the ratio: 1 at 1000/1 equals 1000, 350 at 1/100 equals
  // 3.5, and 150000 at 1/1000 equals 150. The speed limit has a tolerance and takes 80.000001 for
  // 80; lane widths and side friction have none that would cover 3.500001 for 3.5 or 1e-9 for 0.
  // CLASSNAME and ROADTYPE ignore case, DESCRIPTION and VEHICLECODE do not. An optional engaged on
  // one side only makes the records differ, even when its value is 0, as with INTERPOLATIONLENGTH.
  const Case cases[] = {
      {"PARAMVERSION", [](R& r) { r.paramVersion = "2"; }, true},
      {"market code", [](R& r) { r.marketCode = 2; }, true},
      {"ROOFFALL", [](R& r) { r.roofFall = true; }, true},
      {"CLASSNAME case", [](R& r) { r.className = "H1"; }, true},
      {"ROADTYPE case", [](R& r) { r.roadType = "Ordinary"; }, true},
      {"CLASSNAME", [](R& r) { r.className = "h2"; }, false},
      {"DESCRIPTION case", [](R& r) { r.description = "Main Road"; }, false},
      {"class version", [](R& r) { r.classVersion = 3; }, false},
      {"AADT_FROM units", [](R& r) { r.aadt.from = IntQuantity<qty::Traffic>{1, {1000, 1}}; }, true},
      {"AADT_TO", [](R& r) { r.aadt.to = IntQuantity<qty::Traffic>{1001, {1, 1}}; }, false},
      {"SPEEDLIMIT tolerance", [](R& r) { r.speedLimit = Q<qty::Speed>(80.000001); }, true},
      {"SPEEDLIMIT not engaged", [](R& r) { r.speedLimit.reset(); }, false},
      {"ADDPROFILESPEEDLIMIT", [](R& r) { r.addProfileSpeedLimit[2].second.value = 50; }, false},
      {"ADDPROFILESPEEDLIMIT length", [](R& r) { r.addProfileSpeedLimit.pop_back(); }, false},
      {"lane width units", [](R& r) { r.left.laneWidths = QuantityVector<qty::Width>({1, 100}, {350.0}); }, true},
      {"lane width exact", [](R& r) { r.left.laneWidths.SetValue(0, 3.500001); }, false},
      {"right lane count", [](R& r) { r.right.laneWidths.SetValue(1, 3.5); }, false},
      {"right shoulder barrier", [](R& r) { r.right.shoulderBarrierWidth = Q<qty::Width>(0.5); }, false},
      {"BARRIERTYPE", [](R& r) { r.barriers.barrierType = 1; }, false},
      {"SIDEFRICTION", [](R& r) { r.friction.sideFriction = 1e-9; }, false},
      {"FRICTIONSAFETY not engaged", [](R& r) { r.friction.frictionSafety.reset(); }, false},
      {"AXLETRACK", [](R& r) { r.axleTrack = Q<qty::Width>(2.0); }, false},
      {"REACTIONTIME", [](R& r) { r.sight.reactionTime = Q<qty::Time>(2.0); }, false},
      {"SUPERELEVATION", [](R& r) { r.superelevation[3].first.value = 1000; }, false},
      {"MINRESSLOPE", [](R& r) { r.minResSlope = Q<qty::Slope>(0.5); }, false},
      {"VERTICALPARABOLA", [](R& r) { r.elements.verticalParabola = false; }, false},
      {"INTERSECTIONTYPESATMINRAD", [](R& r) { r.intersection.intersectionTypesAtMinRad = 4; }, false},
      {"INTERSECTIONDISTANCE units", [](R& r) { r.intersection.intersectionDistance = Q<qty::Distance>(150000, 1, 1000); }, true},
      {"EXITMINVERTICALCREST", [](R& r) { r.exitRules.exitMinVerticalCrest.value = 1.00002; }, false},
      {"INTERPOLATIONLENGTH", [](R& r) { r.widening.interpolationLength = Q<qty::Distance>(0); }, false},
      {"EMERGENCYLAYBYDIST", [](R& r) { r.emergencyLaybyDist.value = 500; }, false},
      {"LIGHTINGTYPE", [](R& r) { r.lightingType = 1; }, false},
      {"VEHICLECODE case", [](R& r) { r.vehicleCode = "vv"; }, false},
      {"DRIVINGSTYLE", [](R& r) { r.drivingStyle = 2; }, false},
      {"NARROWROAD", [](R& r) { r.narrowRoad = true; }, false},
      {"JERKFACTOR", [](R& r) { r.jerkFactor = Q<qty::JerkFactor>(0.5); }, false},
  };
  R base;
  // The table assigns "H1", "Ordinary" and "Main Road", so those rows differ from these texts in
  // case alone.
  base.className = "h1";
  base.roadType = "ordinary";
  base.description = "main road";
  base.vehicleCode = "VV";
  base.aadt.from = IntQuantity<qty::Traffic>{1000, {1, 1}};
  base.aadt.to = IntQuantity<qty::Traffic>{1000, {1, 1}};
  base.speedLimit = Q<qty::Speed>(80.0);
  base.left.laneWidths = QuantityVector<qty::Width>({1, 1}, {3.5});
  base.intersection.intersectionDistance = Q<qty::Distance>(150.0);
  // The matching row uses 1.00002, so any tolerance on this radius has to stay below 0.00002.
  base.exitRules.exitMinVerticalCrest = Q<qty::Radius>(1.0);
  for (const Case& c : cases) {
    // A new copy for each case keeps the changes from adding up.
    R other = base;
    c.change(other);
    EXPECT_EQ(base == other, c.equal) << c.what;
    // Checked in both directions, because a comparison that looks at only one side's engaged flag
    // would give different answers when the operands are swapped.
    EXPECT_EQ(other == base, c.equal) << c.what;
  }
}

TEST(RoadTypeParameters, ClearedCopyZeroesValuesAndKeepsUnitsFlagsAndLengths) {
  R r;
  r.paramVersion = "v2";
  r.marketCode = 2;
  r.classVersion = 2;
  r.className = "H1";
  r.vehicleCode = "VV";
  r.altConstruction = "alt";
  r.aadt.from = IntQuantity<qty::Traffic>{1500, {1, 1}};
  // At 5/18 the 80 stands for about 22.2. Clearing has to zero the 80 but keep the 5/18, so that a
  // value filled in later is read in the same unit.
  r.speedLimit = Q<qty::Speed>(80.0, 5, 18);
  r.addProfileSpeedLimit[1] = {Q<qty::Radius>(250.0), Q<qty::Speed>(60.0)};
  r.superelevation[0] = {Q<qty::Radius>(500.0), Q<qty::Superelevation>(6.0, 1, 100)};
  r.left.laneWidths = QuantityVector<qty::Width>({1, 100}, {350.0, 325.0});
  r.right.shoulderWidth = Q<qty::Width>(1.5);
  r.barriers.barrierType = 3;
  r.friction.brakeFriction = 0.4;
  // Friction does not follow the rule of the optional quantities: it is reset here and still comes
  // back as 0.0, while aadt.to stays not engaged.
  r.friction.sideFriction.reset();
  r.sight.reactionTime = Q<qty::Time>(2.0);
  r.sight.driverEyeLevel = Q<qty::Height>(1.1);
  r.roofFall = true;
  r.elements.horizontalSpiral = true;
  // These two neighbours are treated differently: the first is cleared, the second keeps its 6.
  r.intersection.intersectionTypes = 5;
  r.intersection.intersectionTypesAtMinRad = 6;
  r.intersection.intersectionMinVertical = Q<qty::Radius>(800.0);
  r.exitRules.exitPermissions = 7;
  r.widening.steeringClearance = Q<qty::Width>(0.3);
  r.emergencyLaybyDist = Q<qty::Distance>(500.0);
  r.passingCarLane = r.lightingType = r.drivingStyle = 9;
  r.narrowRoad = false;
  r.minHorizontalCurve = Q<qty::Radius>(300.0);
  r.jerkFactor = Q<qty::JerkFactor>(0.5);

  const R c = r.ClearedCopy();
  EXPECT_TRUE(c.className.empty() && c.vehicleCode.empty());
  // Asserted, not just expected, because the next line dereferences the optional, which is
  // undefined when it is not engaged.
  ASSERT_TRUE(c.aadt.from);
  EXPECT_EQ(c.aadt.from->value, 0u);
  EXPECT_FALSE(c.aadt.to);  // not engaged stays not engaged
  ASSERT_TRUE(c.speedLimit);
  EXPECT_EQ(c.speedLimit->value, 0.0);
  EXPECT_EQ(c.speedLimit->ratio, (UnitRatio{5, 18}));
  ASSERT_EQ(c.addProfileSpeedLimit.size(), 3u);
  ASSERT_EQ(c.superelevation.size(), 4u);
  for (const auto& p : c.addProfileSpeedLimit) EXPECT_TRUE(p.first.value == 0.0 && p.second.value == 0.0);
  for (const auto& p : c.superelevation) EXPECT_TRUE(p.first.value == 0.0 && p.second.value == 0.0);
  EXPECT_EQ(c.superelevation[0].second.ratio, (UnitRatio{1, 100}));
  // Two lanes stay two lanes: the widths become zero but the vector keeps its length.
  EXPECT_EQ(c.left.laneWidths.GetValues(), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(c.left.laneWidths.GetRatio(), (UnitRatio{1, 100}));
  EXPECT_EQ(c.right.shoulderWidth->value, 0.0);
  EXPECT_EQ(c.barriers.barrierType, 0u);
  EXPECT_EQ(c.friction.brakeFriction, 0.0);
  EXPECT_EQ(c.friction.sideFriction, 0.0);  // engaged again
  EXPECT_EQ(c.sight.driverEyeLevel->value, 0.0);
  EXPECT_EQ(c.intersection.intersectionTypes, 0u);
  EXPECT_EQ(c.intersection.intersectionMinVertical.value, 0.0);
  EXPECT_EQ(c.exitRules.exitPermissions, 0u);
  EXPECT_EQ(c.widening.steeringClearance->value, 0.0);
  EXPECT_EQ(c.emergencyLaybyDist.value, 0.0);
  EXPECT_EQ(c.passingCarLane + c.lightingType + c.drivingStyle, 0u);

  // Kept as they were.
  EXPECT_EQ(c.paramVersion, "v2");
  EXPECT_EQ(c.marketCode, 2u);
  EXPECT_EQ(c.classVersion, 2u);
  EXPECT_EQ(c.altConstruction, "alt");
  // Clearing goes field by field, not group by group: the reaction time stays although the driver
  // eye level in the same group became 0.
  EXPECT_EQ(c.sight.reactionTime->value, 2.0);
  EXPECT_EQ(c.roofFall, true);
  EXPECT_EQ(c.elements.horizontalSpiral, true);
  EXPECT_EQ(c.intersection.intersectionTypesAtMinRad, 6u);
  EXPECT_EQ(c.narrowRoad, false);
  EXPECT_EQ(c.minHorizontalCurve->value, 300.0);
  EXPECT_EQ(c.jerkFactor->value, 0.5);
  EXPECT_EQ(r.className, "H1");  // the source is untouched
}

TEST(RoadTypeParameters, CopiesMovesAndClones) {
  R r;
  r.marketCode = 1;
  r.classVersion = 2;
  r.description = "d";
  r.left.laneWidths.SetValue(0, 3.5);

  R copy(r);
  R moved(std::move(copy));
  EXPECT_TRUE(moved == r);
  // Equality ignores the market code, so the comparison above would not notice its loss; it needs
  // a check of its own.
  EXPECT_EQ(moved.marketCode, 1u);

  R from = r;
  R to(std::move(from));
  // For a moved-from std::string the standard promises only a valid state, not an empty one. The
  // record makes emptiness a rule, which a change to its move constructor must keep.
  EXPECT_TRUE(from.description.empty());  // a moved-from record holds empty texts and vectors
  EXPECT_EQ(from.left.laneWidths.Size(), 0u);
  EXPECT_EQ(to.description, "d");

  // The caller owns the clone and releases it with delete, here through the unique_ptr.
  std::unique_ptr<R> clone(pSfRoadTypeParamsClone(&r));
  ASSERT_TRUE(clone);
  EXPECT_TRUE(*clone == r);
  EXPECT_EQ(clone->classVersion, 2u);
  EXPECT_EQ(pSfRoadTypeParamsClone(nullptr), nullptr);
}

TEST(RoadTypeParameters, DatabaseSlot) {
  SfDb* db = SfDbCreate();
  EXPECT_EQ(pSfDbGetRoadTypeParams(db), nullptr);
  EXPECT_EQ(pSfDbSetRoadTypeParamsCopy(db, nullptr), nullptr);
  EXPECT_EQ(pSfDbGetRoadTypeParams(db), nullptr);

  R r;
  r.className = "H1";
  // This call stores a clone, so a record on the stack may be passed. The plain setter further
  // down takes ownership and needs a record made with new.
  RoadTypeParameters* held = pSfDbSetRoadTypeParamsCopy(db, &r);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, &r);
  EXPECT_TRUE(*held == r);
  // Freeing the old record before cloning would read released memory here, so the function must
  // recognise its own record and return it unchanged.
  EXPECT_EQ(pSfDbSetRoadTypeParamsCopy(db, held), held);  // the held record itself stays
  EXPECT_EQ(held->className, "H1");

  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  ASSERT_NE(pSfDbGetRoadTypeParams(copy), nullptr);
  EXPECT_NE(pSfDbGetRoadTypeParams(copy), held);
  EXPECT_TRUE(boSfDbEqual(copy, db, 0));
  pSfDbGetRoadTypeParams(copy)->speedLimit = Q<qty::Speed>(80.0);
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));

  // From here on held points to a freed record and must not be used.
  vSfDbSetRoadTypeParams(db, new R());  // frees the previous record
  vSfDbSetRoadTypeParams(db, pSfDbGetRoadTypeParams(db));
  EXPECT_TRUE(pSfDbGetRoadTypeParams(db)->className.empty());
  // A null source empties an occupied slot as well.
  EXPECT_EQ(pSfDbSetRoadTypeParamsCopy(db, nullptr), nullptr);
  EXPECT_EQ(pSfDbGetRoadTypeParams(db), nullptr);
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
