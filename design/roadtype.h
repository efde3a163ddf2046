// Road-type parameters: the design rules of one road type or road class (names, traffic bounds, speeds,
// widths per side, barriers, friction, sight distances, superelevation by radius, slope limits,
// intersection and exit rules, width expansion, curve minima and a few codes).
//
// The record is a plain value class. Most values are quantities kept in the unit they were given in;
// optional values distinguish "not given" from 0. Several fields are grouped in blocks with their own
// default and equality; the record's equality compares every field but PARAMVERSION, the market code
// and ROOFFALL, converting the other record's quantities into this record's units. The two pair lists
// have a fixed length from construction (three profile speed limits, four superelevations) and are
// filled by position; nothing makes them longer.
//
// The market code and the class version carry no road-file key: whoever creates a record sets them;
// both are 0 until then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/quantity.h"

template <class T>
struct SfPartHooks;

// Traffic bounds (annual average daily traffic).
struct RoadTypeAadt {
  OptIntQuantity<qty::Traffic> from;  // AADT_FROM
  OptIntQuantity<qty::Traffic> to;    // AADT_TO

  bool operator==(const RoadTypeAadt&) const = default;
};

// Cross-section widths of one side.
struct RoadTypeSide {
  OptQuantity<qty::Width> shoulderWidth;         // ..SHOULDER_WIDTH
  QuantityVector<qty::Width> laneWidths;         // ..LANE_WIDTH, one value per lane
  OptQuantity<qty::Width> shoulderBarrierWidth;  // ..SHOULDERBARRIER_WIDTH

  bool operator==(const RoadTypeSide&) const = default;
};

struct RoadTypeBarriers {
  uint32_t barrierType = 0;                 // BARRIERTYPE
  OptQuantity<qty::Width> leftBarrierWidth;   // LEFTBARRIER_WIDTH
  OptQuantity<qty::Width> rightBarrierWidth;  // RIGHTBARRIER_WIDTH

  bool operator==(const RoadTypeBarriers&) const = default;
};

// Friction values; all three are given (0.0) from the start.
struct RoadTypeFriction {
  OptDouble brakeFriction = 0.0;   // BRAKEFRICTION
  OptDouble sideFriction = 0.0;    // SIDEFRICTION
  OptDouble frictionSafety = 0.0;  // FRICTIONSAFETY

  bool operator==(const RoadTypeFriction&) const = default;
};

// Sight-distance values.
struct RoadTypeSight {
  OptQuantity<qty::Time> reactionTime;      // REACTIONTIME
  OptQuantity<qty::Height> driverEyeLevel;  // DRIVEREYELEVEL
  OptQuantity<qty::Height> objectHeight;    // OBJECTHEIGHT
  OptQuantity<qty::Height> meetingHeight;   // MEETINGHEIGHT

  bool operator==(const RoadTypeSight&) const = default;
};

// Element kinds allowed in the alignment.
struct RoadTypeElements {
  OptBool horizontalSpiral;  // HORIZONTALSPIRAL
  OptBool verticalParabola;  // VERTICALPARABOLA

  bool operator==(const RoadTypeElements&) const = default;
};

struct RoadTypeIntersection {
  uint64_t intersectionTypes = 0;                   // INTERSECTIONTYPES
  uint64_t intersectionTypesAtMinRad = 0;           // INTERSECTIONTYPESATMINRAD
  Quantity<qty::Distance> intersectionDistance;     // INTERSECTIONDISTANCE
  Quantity<qty::Radius> intersectionMinHorizontal;  // INTERSECTIONMINHORIZONTAL
  Quantity<qty::Radius> intersectionMinVertical;    // INTERSECTIONMINVERTICAL

  bool operator==(const RoadTypeIntersection&) const = default;
};

struct RoadTypeExit {
  uint64_t exitPermissions = 0;                // EXITPERMISSIONS
  Quantity<qty::Radius> exitMinVerticalCrest;  // EXITMINVERTICALCREST

  bool operator==(const RoadTypeExit&) const = default;
};

struct RoadTypeWidening {
  OptQuantity<qty::Width> reductionOfWidthExpansion;  // REDUCTIONOFWIDTHEXPANSION
  OptQuantity<qty::Distance> interpolationLength;     // INTERPOLATIONLENGTH
  OptQuantity<qty::Width> steeringClearance;          // STEERINGCLEARANCE

  bool operator==(const RoadTypeWidening&) const = default;
};

using ProfileSpeedLimit = QuantityPair<qty::Radius, qty::Speed>;          // radius, speed allowed
using SuperelevationAt = QuantityPair<qty::Radius, qty::Superelevation>;  // radius, superelevation

class RoadTypeParameters {
 public:
  static constexpr size_t kProfileSpeedLimits = 3;  // pairs of ADDPROFILESPEEDLIMIT
  static constexpr size_t kSuperelevations = 4;     // pairs of SUPERELEVATION

  RoadTypeParameters() = default;
  RoadTypeParameters(const RoadTypeParameters&) = default;
  RoadTypeParameters(RoadTypeParameters&&) noexcept = default;
  RoadTypeParameters& operator=(const RoadTypeParameters&) = default;
  RoadTypeParameters& operator=(RoadTypeParameters&&) noexcept = default;
  ~RoadTypeParameters() = default;

  // The market text for which the road file reader sets market code 2.
  static constexpr const char* SweMarket() { return "Swe"; }

  // Equal when every compared field is equal, other's quantities converted into this record's units;
  // names and road type ignore letter case, the other texts do not.
  bool operator==(const RoadTypeParameters& other) const;
  // A copy with the values cleared (0, 0.0, empty names) while units, engaged flags and list lengths
  // stay; the reaction time, the curve minima and a few codes are kept as they are.
  RoadTypeParameters ClearedCopy() const;

  uint32_t marketCode = 0;    // set by the record's creator (2 for "Swe", else 1)
  std::string paramVersion;   // PARAMVERSION
  std::string className;      // CLASSNAME
  std::string roadType;       // ROADTYPE
  std::string description;    // DESCRIPTION
  uint32_t classVersion = 0;  // set by the record's creator
  RoadTypeAadt aadt;          // AADT_FROM, AADT_TO
  OptQuantity<qty::Speed> speedLimit;          // SPEEDLIMIT
  OptQuantity<qty::Speed> addSafeSpeedLimit;   // ADDSAFESPEEDLIMIT
  std::vector<ProfileSpeedLimit> addProfileSpeedLimit =
      std::vector<ProfileSpeedLimit>(kProfileSpeedLimits);  // ADDPROFILESPEEDLIMIT
  RoadTypeSide left;                           // LEFTSHOULDER_WIDTH, LEFTLANE_WIDTH, ...
  RoadTypeSide right;                          // RIGHTSHOULDER_WIDTH, RIGHTLANE_WIDTH, ...
  RoadTypeBarriers barriers;                   // BARRIERTYPE, LEFT/RIGHTBARRIER_WIDTH
  RoadTypeFriction friction;                   // BRAKEFRICTION, SIDEFRICTION, FRICTIONSAFETY
  OptQuantity<qty::Acceleration> maxVerticalAccel;  // MAXVERTICALACCEL
  OptQuantity<qty::Speed> maxVerticalSpeed;         // MAXVERTICALSPEED
  OptQuantity<qty::Width> axleTrack;                // AXLETRACK
  RoadTypeSight sight;                         // REACTIONTIME, DRIVEREYELEVEL, OBJECTHEIGHT, MEETINGHEIGHT
  std::vector<SuperelevationAt> superelevation =
      std::vector<SuperelevationAt>(kSuperelevations);  // SUPERELEVATION
  OptBool roofFall;                            // ROOFFALL
  OptQuantity<qty::Slope> maxVerSlope;         // MAXVERSLOPE
  OptQuantity<qty::Slope> maxResSlope;         // MAXRESSLOPE
  OptQuantity<qty::Slope> minResSlope;         // MINRESSLOPE
  RoadTypeElements elements;                   // HORIZONTALSPIRAL, VERTICALPARABOLA
  RoadTypeIntersection intersection;           // INTERSECTION...
  RoadTypeExit exitRules;                      // EXITPERMISSIONS, EXITMINVERTICALCREST
  RoadTypeWidening widening;                   // REDUCTIONOFWIDTHEXPANSION, INTERPOLATIONLENGTH, STEERINGCLEARANCE
  Quantity<qty::Distance> emergencyLaybyDist;  // EMERGENCYLAYBYDIST
  uint64_t passingCarLane = 0;                 // PASSINGCARLANE
  uint64_t lightingType = 0;                   // LIGHTINGTYPE
  std::string altConstruction;                 // ALTCONSTRUCTION
  std::string vehicleCode;                     // VEHICLECODE
  OptBool narrowRoad;                          // NARROWROAD
  OptQuantity<qty::Radius> minHorizontalCurve;  // MINHORIZONTALCURVE
  OptQuantity<qty::Radius> minVerticalCurveHi;  // MINVERTICALCURVEHI
  OptQuantity<qty::Radius> minVerticalCurveLo;  // MINVERTICALCURVELO
  OptQuantity<qty::JerkFactor> jerkFactor;      // JERKFACTOR
  uint64_t drivingStyle = 0;                    // DRIVINGSTYLE
};

// A new heap copy of record (null record: null). A copy that fails part-way releases what it made and
// lets the failure pass on.
RoadTypeParameters* pSfRoadTypeParamsClone(const RoadTypeParameters* record);

SfPartHooks<RoadTypeParameters> RoadTypeParametersPartHooks();  // how the road database holds this part
