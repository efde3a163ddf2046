// Design-model reader: the classes through which the import reads a KORVA design model.
//
// A design model is one JSON document (UTF-8) that the converter leaves beside the KORVA project
// (designmodel/README.md lists every key). CDesignModel::Open reads it whole into plain objects;
// nothing is looked up in the JSON afterwards, so every getter is a member read.
//
// Invariants:
// - Everything reached from a CDesignModel belongs to it and stays valid, unchanged, until the model
//   is deleted (through its virtual destructor).
// - A list getter returns a fresh array of const pointers, in file order; the caller owns the array,
//   never the objects. A sub-object getter returns null when the key is absent or null.
// - Absent keys read as 0, false, "" or an empty list. Texts are UTF-16.
// - Enumerations are plain ints, handed on as the file holds them.
//
// Every class is declared from one field table: F(prefix, type, Name, "key") gives the getter
// prefix##Name() and the member it reads; the key is the JSON key of that member.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KvDesignModel {

namespace detail {

struct Access;  // the loader, which fills the private members

// A list of sub-objects, handed out as const pointers.
template <class T>
struct Table {
  std::vector<T> items;  // the objects, in file order
};

// What a getter hands out for a member of a given type.
template <class T>
struct Out {
  using type = T;
  static const T& get(const T& v) { return v; }
};
// A single sub-object, held in place; absent when the file has none.
template <class T>
using Sub = std::optional<T>;

template <class T>
struct Out<Sub<T>> {
  using type = T*;
  // The model hands out plain pointers to what it owns and never changes it afterwards.
  static T* get(const Sub<T>& v) { return v ? const_cast<T*>(&*v) : nullptr; }
};
template <class T>
struct Out<Table<T>> {
  using type = std::vector<const T*>;
  static type get(const Table<T>& t) {
    type out;
    out.reserve(t.items.size());
    for (const T& item : t.items) out.push_back(&item);
    return out;
  }
};

}  // namespace detail

#define KVDM_GETTER(prefix, T, name, key)                      \
  ::KvDesignModel::detail::Out<T>::type prefix##name() const { \
    return ::KvDesignModel::detail::Out<T>::get(m_##name);     \
  }
#define KVDM_MEMBER(prefix, T, name, key) T m_##name{};
#define KVDM_PRIVATE(cls)         \
 private:                         \
  KVDM_FIELDS_##cls(KVDM_MEMBER)  \
  friend struct detail::Access;
#define KVDM_CLASS(cls)              \
  class cls {                        \
   public:                           \
    KVDM_FIELDS_##cls(KVDM_GETTER)   \
    KVDM_PRIVATE(cls)                \
  };

// A surface number a.bbcc, optionally with a serial number. In the file either a plain number or
// {"decimal": 3.01, "serial_number": 7}.
class CSurfaceNumber {
 public:
  CSurfaceNumber() = default;
  explicit CSurfaceNumber(double decimal) : m_decimal(decimal) {}
  CSurfaceNumber(double decimal, unsigned int serial)
      : m_decimal(decimal), m_serial(serial), m_hasSerial(true) {}
  double GetDecimal() const { return m_decimal; }
  bool HasSerialNumber() const { return m_hasSerial; }
  unsigned int GetSerialNumber() const { return m_serial; }  // 0 without a serial number

 private:
  double m_decimal = 0.0;    // the number a.bbcc
  unsigned int m_serial = 0; // serial number, when m_hasSerial
  bool m_hasSerial = false;  // whether the file gave a serial number
};

// ---------------------------------------------------------------------------------------------
// Input data (design tables)

#define KVDM_FIELDS_CIModelSettings(F)                                        \
  F(Is, bool, TopSoilAndVegetationRemoval, "top_soil_and_vegetation_removal") \
  F(Is, bool, SoftSpotRemoval, "soft_spot_removal")                           \
  F(Is, bool, MinDitchDepthControl, "min_ditch_depth_control")                \
  F(Is, bool, RockShelf, "rock_shelf")                                        \
  F(Is, bool, DeepBlasting, "deep_blasting")                                  \
  F(Is, bool, DetailedPavementDescription, "detailed_pavement_description")   \
  F(Is, bool, ClosedDrainage1, "closed_drainage1")                            \
  F(Is, bool, ClosedDrainage2, "closed_drainage2")                            \
  F(Is, bool, ClosedDrainage3, "closed_drainage3")                            \
  F(Is, bool, Sodding, "sodding")                                             \
  F(Is, bool, LandscapingLeft, "landscaping_left")                            \
  F(Is, bool, LandscapingRight, "landscaping_right")                          \
  F(Is, bool, MinPavementThicknessControl, "min_pavement_thickness_control")  \
  F(Is, bool, RehabAdjustToExistingRoad, "rehab_adjust_to_existing_road")     \
  F(Is, bool, GradualChangingLayers, "gradual_changing_layers")               \
  F(Is, bool, InnerSlope, "inner_slope")
KVDM_CLASS(CIModelSettings)

#define KVDM_FIELDS_CIRailwayParameters(F) F(Get, double, VerticalOffset, "vertical_offset")
KVDM_CLASS(CIRailwayParameters)

#define KVDM_FIELDS_CIHorizontalLineElement(F)            \
  F(Get, double, StartChainage, "start_chainage")         \
  F(Get, double, EndChainage, "end_chainage")             \
  F(Get, double, StartRadius, "start_radius")             \
  F(Get, double, EndRadius, "end_radius")                 \
  F(Get, double, ClothoidParameter, "clothoid_parameter") \
  F(Get, double, StartNorth, "start_north")               \
  F(Get, double, StartEast, "start_east")                 \
  F(Get, double, EndNorth, "end_north")                   \
  F(Get, double, EndEast, "end_east")
KVDM_CLASS(CIHorizontalLineElement)

#define KVDM_FIELDS_CIVerticalLineAnglePoint(F) \
  F(Get, double, Chainage, "chainage")          \
  F(Get, double, Elevation, "elevation")        \
  F(Get, double, Radius, "radius")
KVDM_CLASS(CIVerticalLineAnglePoint)

#define KVDM_FIELDS_CIAlignment(F)                                                                \
  F(Get, int, Id, "id")                                                                           \
  F(Get, std::u16string, Name, "name")                                                            \
  F(Get, std::u16string, Guid, "guid")                                                            \
  F(Get, detail::Table<CIHorizontalLineElement>, HorizontalLineElements, "horizontal_line_elements") \
  F(Get, detail::Table<CIVerticalLineAnglePoint>, VerticalLineAnglePoints, "vertical_line_angle_points")
KVDM_CLASS(CIAlignment)

#define KVDM_FIELDS_CIElevationDifference(F)      \
  F(Get, double, FromChainage, "from_chainage")   \
  F(Get, double, ToChainage, "to_chainage")       \
  F(Get, double, Difference, "difference")
KVDM_CLASS(CIElevationDifference)

#define KVDM_FIELDS_CISurfaceSection(F) \
  F(Get, double, Chainage, "chainage")  \
  F(Get, double, Width, "width")        \
  F(Get, double, Slope, "slope")
KVDM_CLASS(CISurfaceSection)

#define KVDM_FIELDS_CISurface(F)                                 \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number")        \
  F(Get, std::u16string, Name, "name")                           \
  F(Get, detail::Table<CISurfaceSection>, Descriptions, "descriptions")
KVDM_CLASS(CISurface)

#define KVDM_FIELDS_CISurfaceBoundary(F)                  \
  F(Get, double, Chainage, "chainage")                    \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number") \
  F(Get, double, Distance, "distance")                    \
  F(Get, int, AlignmentId, "alignment_id")
KVDM_CLASS(CISurfaceBoundary)

#define KVDM_FIELDS_CISurfaceEdgeAlignment(F)                       \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number")           \
  F(Get, CSurfaceNumber, FreeSurfaceNumber, "free_surface_number")  \
  F(Get, int, Method, "method")                                     \
  F(Get, int, AlignmentId, "alignment_id")                          \
  F(Get, double, FromChainage, "from_chainage")                     \
  F(Get, double, ToChainage, "to_chainage")
KVDM_CLASS(CISurfaceEdgeAlignment)

#define KVDM_FIELDS_CIEmbankmentDitch(F)        \
  F(Get, double, FromChainage, "from_chainage") \
  F(Get, double, ToChainage, "to_chainage")     \
  F(Get, int, Position, "position")
KVDM_CLASS(CIEmbankmentDitch)

#define KVDM_FIELDS_CIRockShelf(F)                      \
  F(Get, double, FromChainage, "from_chainage")         \
  F(Get, double, ToChainage, "to_chainage")             \
  F(Get, double, MinWidth, "min_width")                 \
  F(Get, double, AdditionalWidth, "additional_width")   \
  F(Get, double, MinHeigth, "min_heigth")               \
  F(Get, double, Slope, "slope")
KVDM_CLASS(CIRockShelf)

#define KVDM_FIELDS_CIDitchDepth(F)                   \
  F(Get, double, FromChainage, "from_chainage")       \
  F(Get, double, ToChainage, "to_chainage")           \
  F(Get, double, MinDepthLeft, "min_depth_left")      \
  F(Get, double, MinDepthRight, "min_depth_right")
KVDM_CLASS(CIDitchDepth)

#define KVDM_FIELDS_CIClosedDrainagePoint(F) \
  F(Get, double, Distance, "distance")       \
  F(Get, double, Elevation, "elevation")
KVDM_CLASS(CIClosedDrainagePoint)

#define KVDM_FIELDS_CIClosedDrainageSection(F)         \
  F(Get, double, Chainage, "chainage")                 \
  F(Get, int, ElevationMode, "elevation_mode")         \
  F(Get, detail::Table<CIClosedDrainagePoint>, Points, "points")
KVDM_CLASS(CIClosedDrainageSection)

// A closed drainage: its sections are walked with FirstSection and NextSectionOf.
#define KVDM_FIELDS_CIClosedDrainage(F) \
  F(Get, detail::Table<CIClosedDrainageSection>, Sections, "sections")
class CIClosedDrainage {
 public:
  // The first section; null when the drainage has none.
  const CIClosedDrainageSection* FirstSection() const;
  // The section after the given one; null after the last one or for a section of another drainage.
  const CIClosedDrainageSection* NextSectionOf(const CIClosedDrainageSection* section) const;
  KVDM_FIELDS_CIClosedDrainage(KVDM_GETTER)
  KVDM_PRIVATE(CIClosedDrainage)
};

#define KVDM_FIELDS_CIConnectedWSModels(F)      \
  F(Get, double, FromChainage, "from_chainage") \
  F(Get, double, ToChainage, "to_chainage")     \
  F(Get, std::u16string, WSModel, "ws_model")
KVDM_CLASS(CIConnectedWSModels)

#define KVDM_FIELDS_CIPavementSection(F)                    \
  F(Get, double, FromChainage, "from_chainage")             \
  F(Get, double, ToChainage, "to_chainage")                 \
  F(Get, int, PavementTemplateId, "pavement_template_id")
KVDM_CLASS(CIPavementSection)

#define KVDM_FIELDS_CIPavementTemplateIsUnderMedian(F) \
  F(Get, int, LayerType, "layer_type")                 \
  F(Is, bool, Value, "value")
KVDM_CLASS(CIPavementTemplateIsUnderMedian)

#define KVDM_FIELDS_CIPavementTemplateInnerSlope(F) \
  F(Is, bool, Status, "status")                     \
  F(Get, double, Gradient, "gradient")              \
  F(Is, bool, ExtendToTerrain, "extend_to_terrain")
KVDM_CLASS(CIPavementTemplateInnerSlope)

#define KVDM_FIELDS_CIPavementTemplateSurfaceLayer(F) \
  F(Get, int, LayerType, "layer_type")                \
  F(Get, double, Thickness, "thickness")              \
  F(Get, double, Width, "width")                      \
  F(Get, double, Slope, "slope")
KVDM_CLASS(CIPavementTemplateSurfaceLayer)

#define KVDM_FIELDS_CIPavementTemplateSurface(F)          \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number") \
  F(Get, int, EdgeCode, "edge_code")                      \
  F(Get, detail::Table<CIPavementTemplateSurfaceLayer>, Layers, "layers")
KVDM_CLASS(CIPavementTemplateSurface)

#define KVDM_FIELDS_CIPavementTemplateGradualLayerSurface(F)     \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number")        \
  F(Get, double, ExtraWidth, "extra_width")                      \
  F(Get, double, LoadGradient, "load_gradient")                  \
  F(Get, double, TransitionGradient, "transition_gradient")
KVDM_CLASS(CIPavementTemplateGradualLayerSurface)

#define KVDM_FIELDS_CIPavementTemplateExistingRoadEdge(F) \
  F(Get, int, RefId, "ref_id")                            \
  F(Get, double, Slope, "slope")
KVDM_CLASS(CIPavementTemplateExistingRoadEdge)

#define KVDM_FIELDS_CIPavementTemplateRehabDetails(F)                                            \
  F(Get, detail::Sub<CIPavementTemplateExistingRoadEdge>, ExistRoadEdgeLeft, "exist_road_edge_left") \
  F(Get, detail::Sub<CIPavementTemplateExistingRoadEdge>, ExistRoadEdgeRight, "exist_road_edge_right")
KVDM_CLASS(CIPavementTemplateRehabDetails)

#define KVDM_FIELDS_CIPavementTemplate(F)                                                        \
  F(Get, int, Id, "id")                                                                          \
  F(Get, std::u16string, Name, "name")                                                           \
  F(Get, detail::Table<CIPavementTemplateIsUnderMedian>, AreUnderMedian, "are_under_median")     \
  F(Get, detail::Sub<CIPavementTemplateInnerSlope>, InnerSlopesLeft, "inner_slopes_left")    \
  F(Get, detail::Sub<CIPavementTemplateInnerSlope>, InnerSlopesRight, "inner_slopes_right")  \
  F(Get, detail::Table<CIPavementTemplateSurface>, PvmtSurfaces, "pvmt_surfaces")                \
  F(Get, detail::Table<CIPavementTemplateGradualLayerSurface>, GradualLayerSurfaces, "gradual_layer_surfaces") \
  F(Get, detail::Sub<CIPavementTemplateRehabDetails>, Rehab, "rehab")
KVDM_CLASS(CIPavementTemplate)

#define KVDM_FIELDS_CISubGrade(F)      \
  F(Get, double, Chainage, "chainage") \
  F(Get, int, GivenType, "given_type")
KVDM_CLASS(CISubGrade)

#define KVDM_FIELDS_CIDetailedPavementSurfaceSection(F)      \
  F(Get, double, Chainage, "chainage")                       \
  F(Get, double, Elevation, "elevation")                     \
  F(Get, double, Width, "width")                             \
  F(Get, int, WidthMethod, "width_method")                   \
  F(Get, double, WidthOffset, "width_offset")                \
  F(Get, int, WidthAlignId, "width_align_id")                \
  F(Get, CSurfaceNumber, WidthSurfNo, "width_surf_no")       \
  F(Get, double, Slope, "slope")                             \
  F(Get, int, SlopeMethod, "slope_method")                   \
  F(Get, CSurfaceNumber, SlopeSurfNo, "slope_surf_no")       \
  F(Get, double, BeamSlope, "beam_slope")                    \
  F(Is, bool, EndSurfaceAfterThis, "end_surface_after_this")
KVDM_CLASS(CIDetailedPavementSurfaceSection)

#define KVDM_FIELDS_CIDetailedPavementSurface(F) \
  F(Is, bool, EndSurface, "end_surface")         \
  F(Get, detail::Table<CIDetailedPavementSurfaceSection>, Sections, "sections")
KVDM_CLASS(CIDetailedPavementSurface)

#define KVDM_FIELDS_CIDetailedPavementLayer(F)                                   \
  F(Get, int, LayerType, "layer_type")                                           \
  F(Get, detail::Table<CIDetailedPavementSurface>, SurfacesLeft, "surfaces_left") \
  F(Get, detail::Table<CIDetailedPavementSurface>, SurfacesRight, "surfaces_right")
KVDM_CLASS(CIDetailedPavementLayer)

#define KVDM_FIELDS_CITopSoilRemoval(F)                 \
  F(Get, double, FromChainage, "from_chainage")         \
  F(Get, double, ToChainage, "to_chainage")             \
  F(Get, int, CutCode, "cut_code")                      \
  F(Get, int, FillCode, "fill_code")                    \
  F(Get, int, Criteria, "criteria")                     \
  F(Get, double, CutSlope, "cut_slope")                 \
  F(Get, double, FillSlope, "fill_slope")               \
  F(Get, double, MinFillHeight, "min_fill_height")      \
  F(Get, double, MaxTerrainSlope, "max_terrain_slope")
KVDM_CLASS(CITopSoilRemoval)

#define KVDM_FIELDS_CISoftSpotRemoval(F)        \
  F(Get, double, FromChainage, "from_chainage") \
  F(Get, double, ToChainage, "to_chainage")     \
  F(Get, int, DesignMode, "design_mode")
KVDM_CLASS(CISoftSpotRemoval)

#define KVDM_FIELDS_CInData(F)                                                                        \
  F(Get, double, ModelVersionNumber, "model_version_number")                                          \
  F(Get, int, ModelType, "model_type")                                                                \
  F(Get, int, ReferenceAlignmentID, "reference_alignment_id")                                         \
  F(Get, CSurfaceNumber, ElevationReferenceSurface, "elevation_reference_surface")                    \
  F(Get, detail::Sub<CIModelSettings>, ModelSettings, "model_settings")                           \
  F(Get, detail::Sub<CIRailwayParameters>, RailwayParams, "railway_params")                       \
  F(Get, detail::Table<CIAlignment>, Alignments, "alignments")                                        \
  F(Get, detail::Table<CIElevationDifference>, ElevationDifferences, "elevation_differences")         \
  F(Get, detail::Table<CISurface>, Surfaces, "surfaces")                                              \
  F(Get, detail::Table<CISurfaceBoundary>, SurfaceBoundariesLeft, "surface_boundaries_left")          \
  F(Get, detail::Table<CISurfaceBoundary>, SurfaceBoundariesRight, "surface_boundaries_right")        \
  F(Get, detail::Table<CISurfaceEdgeAlignment>, SurfaceEdgeAlignments, "surface_edge_alignments")     \
  F(Get, detail::Table<CIEmbankmentDitch>, EmbankmentDitchs, "embankment_ditchs")                     \
  F(Get, detail::Table<CIRockShelf>, RockShelfsLeft, "rock_shelfs_left")                              \
  F(Get, detail::Table<CIRockShelf>, RockShelfsRight, "rock_shelfs_right")                            \
  F(Get, detail::Table<CIDitchDepth>, DitchDepths, "ditch_depths")                                    \
  F(Get, detail::Table<CIClosedDrainage>, ClosedDrainages, "closed_drainages")                        \
  F(Get, detail::Table<CIConnectedWSModels>, ConnectedWSModels, "connected_ws_models")                \
  F(Get, detail::Table<CIPavementSection>, PvmtSectionsSoil, "pvmt_sections_soil")                    \
  F(Get, detail::Table<CIPavementSection>, PvmtSectionsRock, "pvmt_sections_rock")                    \
  F(Get, detail::Table<CIPavementTemplate>, PvmtTmpls, "pvmt_tmpls")                                  \
  F(Get, detail::Table<CISubGrade>, SubGrades, "sub_grades")                                          \
  F(Get, detail::Table<CIDetailedPavementLayer>, DetailedPvmtLayers, "detailed_pvmt_layers")          \
  F(Get, detail::Table<CITopSoilRemoval>, TopSoilRemovals, "top_soil_removals")                       \
  F(Get, detail::Table<CISoftSpotRemoval>, SoftSpotRemovals, "soft_spot_removals")                    \
  F(Get, std::vector<std::u16string>, SubSurfaceMaterials, "sub_surface_materials")
KVDM_CLASS(CInData)

// ---------------------------------------------------------------------------------------------
// Result data (computed sections)

// A point of a section: offset across the alignment (negative left) and elevation.
#define KVDM_FIELDS_CRPoint(F)         \
  F(Get, double, Distance, "distance") \
  F(Get, double, Elevation, "elevation")
KVDM_CLASS(CRPoint)

#define KVDM_FIELDS_CRLayerElevations(F)  \
  F(Get, double, Distance, "distance")    \
  F(Get, double, Surface, "surface")      \
  F(Get, std::vector<double>, SubSurfaces, "sub_surfaces")
KVDM_CLASS(CRLayerElevations)

#define KVDM_FIELDS_CRObject(F)              \
  F(Get, int, Level, "level")                \
  F(Get, std::u16string, Code, "code")       \
  F(Get, detail::Table<CRPoint>, Points, "points")
KVDM_CLASS(CRObject)

#define KVDM_FIELDS_CRTerrainSection(F)                                      \
  F(Get, double, Elevation, "elevation")                                     \
  F(Get, std::vector<MaterialEnums>, Materials, "materials")                 \
  F(Get, detail::Table<CRLayerElevations>, LayerElevations, "layer_elevations") \
  F(Get, detail::Table<CRObject>, Objects, "objects")
class CRTerrainSection {
 public:
  using MaterialEnums = int;  // material number; the first material is the terrain surface
  KVDM_FIELDS_CRTerrainSection(KVDM_GETTER)
  KVDM_PRIVATE(CRTerrainSection)
};

#define KVDM_FIELDS_CRSurfacePoint(F)                     \
  F(Get, detail::Sub<CRPoint>, Point, "point")        \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number")
KVDM_CLASS(CRSurfacePoint)

#define KVDM_FIELDS_CRLayerPoint(F)                       \
  F(Get, detail::Sub<CRPoint>, Point, "point")        \
  F(Get, CSurfaceNumber, SurfaceNumber, "surface_number")
KVDM_CLASS(CRLayerPoint)

#define KVDM_FIELDS_CRPavementLayer(F)  \
  F(Get, int, LayerType, "layer_type")  \
  F(Get, detail::Table<CRLayerPoint>, LayerPoints, "layer_points")
KVDM_CLASS(CRPavementLayer)

#define KVDM_FIELDS_CRSplitSodding(F) \
  F(Get, int, ID, "id")               \
  F(Get, detail::Table<CRPoint>, Points, "points")
KVDM_CLASS(CRSplitSodding)

#define KVDM_FIELDS_CRClosedDrainage(F) F(Get, detail::Table<CRPoint>, Points, "points")
KVDM_CLASS(CRClosedDrainage)

#define KVDM_FIELDS_CRModelSection(F)                                                   \
  F(Get, double, RefElevation, "ref_elevation")                                         \
  F(Get, double, RailwayRefElevation, "railway_ref_elevation")                          \
  F(Get, detail::Table<CRSurfacePoint>, SurfacesLeft, "surfaces_left")                  \
  F(Get, detail::Table<CRSurfacePoint>, SurfacesRight, "surfaces_right")                \
  F(Get, detail::Table<CRPavementLayer>, PavementLayers, "pavement_layers")             \
  F(Get, detail::Table<CRPoint>, DeepBlastings, "deep_blastings")                       \
  F(Get, detail::Table<CRPoint>, LandscapingsLeft, "landscapings_left")                 \
  F(Get, detail::Table<CRPoint>, LandscapingsRight, "landscapings_right")               \
  F(Get, detail::Table<CRPoint>, SoddingsLeft, "soddings_left")                         \
  F(Get, detail::Table<CRPoint>, SoddingsRight, "soddings_right")                       \
  F(Get, detail::Table<CRPoint>, RemovalBed, "removal_bed")                             \
  F(Get, detail::Table<CRPoint>, EdgeReinforcesLeft, "edge_reinforces_left")            \
  F(Get, detail::Table<CRPoint>, EdgeReinforcesRight, "edge_reinforces_right")          \
  F(Get, detail::Table<CRPoint>, RoadBed, "road_bed")                                   \
  F(Get, detail::Table<CRSplitSodding>, SplitSoddings, "split_soddings")                \
  F(Get, detail::Table<CRClosedDrainage>, ClosedDrainages, "closed_drainages")
KVDM_CLASS(CRModelSection)

#define KVDM_FIELDS_CRResultSection(F)                          \
  F(Get, double, Chainage, "chainage")                          \
  F(Get, detail::Sub<CRTerrainSection>, Terrain, "terrain") \
  F(Get, detail::Sub<CRModelSection>, Model, "model")
KVDM_CLASS(CRResultSection)

#define KVDM_FIELDS_CResultData(F) F(Get, detail::Table<CRResultSection>, Sections, "sections")
KVDM_CLASS(CResultData)

// ---------------------------------------------------------------------------------------------
// The model

class CDesignModel {
 public:
  // Opens a design model. A path ending in ".json" is read directly; any other path (a project's
  // ".gen" path) is read through its sidecar, the path with its extension replaced by ".kvdm.json".
  // error: 0 read (the result is never null), -2 missing or not openable, -3 not valid JSON or a
  // value of the wrong type, -4 not a design model or a newer format version, -9 access denied.
  // On error the result is null.
  //
  // The path is a byte string handed to the operating system unchanged.
  static CDesignModel* Open(const std::string& path, int& error);
  // The same for a wide path, as the import passes it: the path widened from its narrow
  // (Windows-1252) form is narrowed back the same way, so the bytes reach the file system
  // unchanged; a path with characters that have no Windows-1252 form goes as UTF-8.
  static CDesignModel* Open(std::u16string path, int& error);
  // Open with the reason of a failure in words (UTF-8, empty on success), for a person to read: why
  // the file cannot be opened or read (the system's reason), or where its text stops being a design
  // model and what was expected there (line and column of a JSON error, the key path of a value of
  // the wrong type, the header that names another format). The file is named by the caller
  // (ModelFilePath). The reason is worked out only after a failure, so a model that opens costs
  // nothing more.
  static CDesignModel* Open(const std::string& path, int& error, std::string& reason);

  // The file Open reads for a path (the path itself or its ".kvdm.json" sidecar).
  static std::string ModelFilePath(const std::string& path);

  virtual ~CDesignModel();
  CDesignModel(const CDesignModel&) = delete;
  CDesignModel& operator=(const CDesignModel&) = delete;

  CInData* GetI() const { return m_in.get(); }          // null when the file has no "in_data"
  CResultData* GetR() const { return m_result.get(); }  // null when the file has no "result_data"

 private:
  CDesignModel() = default;
  std::unique_ptr<CInData> m_in;          // "in_data"
  std::unique_ptr<CResultData> m_result;  // "result_data"
  friend struct detail::Access;
};

}  // namespace KvDesignModel

#undef KVDM_CLASS
#undef KVDM_PRIVATE
#undef KVDM_MEMBER
#undef KVDM_GETTER
