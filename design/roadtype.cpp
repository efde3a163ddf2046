/*
 * Compares, clears and clones road-type records, and supplies the hooks by which the road database
 * holds them. Equality and clearing each go through the record field by field, by hand, so a new
 * field takes part in either only once it is added there. Clearing works on a copy through a
 * family of overloads, one per kind of value, and leaves the source record untouched.
 */
#include "design/roadtype.h"

#include "foundation/str.h"
#include "roaddb/sfdb.h"

namespace {

bool SameNoCase(const std::string& a, const std::string& b) { return iStrCompareNoCase(a.c_str(), b.c_str()) == 0; }

// Clearing keeps units and engaged flags: only values that are there become 0.
template <class Kind>
void ClearValue(OptQuantity<Kind>& q) {
  // Writes through the optional instead of assigning it, so a width of 7.5 becomes 0.0 in the same
  // unit and a missing width stays missing.
  if (q) q->value = 0.0;
}
template <class Kind>
void ClearValue(OptIntQuantity<Kind>& q) {
  if (q) q->value = 0;
}
template <class Kind>
void ClearValue(Quantity<Kind>& q) {
  q.value = 0.0;
}
// Overwrites the elements instead of emptying the list, so a side with three lanes still has three
// widths, each 0.0.
template <class Kind>
void ClearValue(QuantityVector<Kind>& v) {
  for (double& x : v.GetValues()) x = 0.0;
}
// Zeroes both halves of each pair and keeps the pairs themselves, because these lists are filled
// by position and must keep their length.
template <class First, class Second>
void ClearValue(std::vector<QuantityPair<First, Second>>& pairs) {
  for (auto& p : pairs) {
    p.first.value = 0.0;
    p.second.value = 0.0;
  }
}

}  // namespace

// The road database holds, copies (by the copy assignment), compares and releases its record
// through these.
SfPartHooks<RoadTypeParameters> RoadTypeParametersPartHooks() {
  return SfClassPartHooks<RoadTypeParameters>();
}

// An optional that is not given differs from one given as 0. Because some fields are left out,
// equal records are not always identical: two that differ only in roofFall compare equal.
bool RoadTypeParameters::operator==(const RoadTypeParameters& o) const {
  // Field order, stopping at the first difference. PARAMVERSION, the market code and ROOFFALL are not
  // compared.
  return SameNoCase(className, o.className) && SameNoCase(roadType, o.roadType) && description == o.description &&
         classVersion == o.classVersion && aadt == o.aadt && speedLimit == o.speedLimit &&
         addSafeSpeedLimit == o.addSafeSpeedLimit && addProfileSpeedLimit == o.addProfileSpeedLimit &&
         left == o.left && right == o.right && barriers == o.barriers && friction == o.friction &&
         maxVerticalAccel == o.maxVerticalAccel && maxVerticalSpeed == o.maxVerticalSpeed &&
         axleTrack == o.axleTrack && sight == o.sight && superelevation == o.superelevation &&
         maxVerSlope == o.maxVerSlope && maxResSlope == o.maxResSlope && minResSlope == o.minResSlope &&
         elements == o.elements && intersection == o.intersection && exitRules == o.exitRules &&
         widening == o.widening && emergencyLaybyDist == o.emergencyLaybyDist &&
         passingCarLane == o.passingCarLane && lightingType == o.lightingType &&
         altConstruction == o.altConstruction && vehicleCode == o.vehicleCode && drivingStyle == o.drivingStyle &&
         narrowRoad == o.narrowRoad && minHorizontalCurve == o.minHorizontalCurve &&
         minVerticalCurveHi == o.minVerticalCurveHi && minVerticalCurveLo == o.minVerticalCurveLo &&
         jerkFactor == o.jerkFactor;
}

// Starts from a full copy, so whatever is not named below survives. That includes classVersion,
// marketCode, paramVersion, altConstruction, elements, narrowRoad and jerkFactor.
RoadTypeParameters RoadTypeParameters::ClearedCopy() const {
  RoadTypeParameters c(*this);
  c.className.clear();
  c.roadType.clear();
  c.description.clear();
  c.vehicleCode.clear();
  ClearValue(c.aadt.from);
  ClearValue(c.aadt.to);
  ClearValue(c.speedLimit);
  ClearValue(c.addSafeSpeedLimit);
  ClearValue(c.addProfileSpeedLimit);
  ClearValue(c.superelevation);
  // Pointers are needed here: a braced list of the sides themselves would hold copies, and
  // clearing those would leave c unchanged.
  for (RoadTypeSide* side : {&c.left, &c.right}) {
    ClearValue(side->laneWidths);
    ClearValue(side->shoulderWidth);
    ClearValue(side->shoulderBarrierWidth);
  }
  c.barriers.barrierType = 0;
  ClearValue(c.barriers.leftBarrierWidth);
  ClearValue(c.barriers.rightBarrierWidth);
  ClearValue(c.maxVerticalAccel);
  ClearValue(c.maxVerticalSpeed);
  ClearValue(c.axleTrack);
  ClearValue(c.sight.driverEyeLevel);
  ClearValue(c.sight.objectHeight);
  ClearValue(c.sight.meetingHeight);
  ClearValue(c.maxVerSlope);
  ClearValue(c.maxResSlope);
  ClearValue(c.minResSlope);
  // Only this mask is reset; intersectionTypesAtMinRad keeps its value.
  c.intersection.intersectionTypes = 0;
  ClearValue(c.intersection.intersectionDistance);
  ClearValue(c.intersection.intersectionMinHorizontal);
  ClearValue(c.intersection.intersectionMinVertical);
  c.exitRules.exitPermissions = 0;
  ClearValue(c.exitRules.exitMinVerticalCrest);
  ClearValue(c.widening.reductionOfWidthExpansion);
  ClearValue(c.widening.interpolationLength);
  ClearValue(c.widening.steeringClearance);
  ClearValue(c.emergencyLaybyDist);
  c.passingCarLane = 0;
  c.lightingType = 0;
  c.drivingStyle = 0;
  // Unlike ClearValue, this replaces the whole block, so a friction value that was not given
  // becomes a given 0.0.
  c.friction = RoadTypeFriction{};  // all three engaged at 0.0
  return c;
}

// The caller owns the result and must release it with delete, not free, since the record has
// string and vector members whose destructors have to run.
RoadTypeParameters* pSfRoadTypeParamsClone(const RoadTypeParameters* record) {
  // A copy constructor that throws leaves nothing behind: new releases the memory and rethrows.
  return record ? new RoadTypeParameters(*record) : nullptr;
}
