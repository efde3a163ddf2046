// Chain-data types: what each kind of object along the road holds and how it is drawn, and the
// registry of types that is read from and written back to the user's chain-data settings file.
//
// A type has an id (10000 and above are user types), a classification (InfoType, OwnerType,
// ReflineType), up to 15 named fields with default texts and a ",s" flag, and drawing settings for
// the plan and the section drawing. The registry holds the info types (id and name) and the types in
// file order; ids are not kept sorted, lookups are linear.
//
// Settings file: a private ini file with the sections "ChainDataInfoTypes", "ChainDataTypes",
// "ChainDataPlanDraw" and "ChainDataSectionDraw"; keys are decimal ids, values blank-separated
// name:value items (double quotes group blanks; a quote mark or a backslash before one is escaped with
// a backslash). Entries are read and written whole, whatever their length, so that a type read from
// the file is written back unchanged.
//
// Band types (InfoType 1) carry their geometry in the record fields: field 0 the start level, field 1
// the end level, field 3 the width, field 4 and 5 label texts; ReflineType places the band against
// its level (1 and 2 centre at +width/2, 3 and 4 at -width/2).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct VntInif;
struct SfChainDataLine;
struct SfChainDataRecord;

inline constexpr int kSfChainTypeMaxFields = 15;       // fields of one type
inline constexpr int kSfChainTypeFieldText = 20;       // field name and default text, with terminator
inline constexpr int kSfChainTypeFirstUserId = 10000;  // user types have this id or above

// Drawing settings of a type, in plan or in section.
struct SfChainDraw {
  int LType;                          // line type; 1
  float LScale;                       // line type scale; 1.0
  int LColor;                         // line colour; 1
  char Fig[16];                       // figure (symbol) name, at most 14 characters read
  int FigColor;                       // figure colour; 1
  int FigRotMet;                      // figure rotation method; 0
  float FScale;                       // figure scale; 1.0
  int Text;                           // text kind; 0 none
  int TextFrame;                      // frame around the text; 0 none
  unsigned char TextEraseBackground;  // non-zero: the text clears what lies below it
  int TextColor;                      // 1
  float TextH;                        // text height; 1.0
  float TextRot;                      // text rotation; 0
  float TextDx;                       // text offset from the point; 1.0
  float TextDy;                       // 1.0
  int GdpLayer;                       // drawing layer (plan only); 0
};

struct SfChainType {
  int id;                                                             // type id; >= 10000 user type
  int InfoType;                                                       // information class; 1 band
  int InheritType;                                                    // id of the base type; 0 none
  int OwnerType;                                                      // owning type
  int ReflineType;                                                    // band position against its level
  char PTheme[21];                                                    // point theme
  char LTheme[21];                                                    // line theme
  char Descr[61];                                                     // description
  int fieldCount;                                                     // 0 to 15
  char fieldNames[kSfChainTypeMaxFields][kSfChainTypeFieldText];      // field names
  char fieldDefaults[kSfChainTypeMaxFields][kSfChainTypeFieldText];   // default texts of new records
  int fieldFlags[kSfChainTypeMaxFields];                              // 1: the field carries ",s"
  SfChainDraw plan;                                                   // plan drawing
  SfChainDraw section;                                                // section drawing
};

struct SfChainInfoType {
  int id;            // info-type id
  std::string name;  // its name
};

struct SfChainTypeRegistry {
  std::vector<SfChainInfoType> infoTypes;  // "ChainDataInfoTypes" in file order
  std::vector<SfChainType> types;          // "ChainDataTypes" in file order
};

// Owns one registry.
struct SfChainTypeRegistryHolder {
  std::unique_ptr<SfChainTypeRegistry> registry;  // never null in a holder made by the open below
};

// ---------------------------------------------------------------------------------------------
// Registry

// A holder with a new empty registry when the settings file can be opened (it is opened and closed
// only); null for a null or empty path or a file that cannot be opened.
SfChainTypeRegistryHolder* pSfChainTypeRegistryOpen(const char* iniPath);
void vSfChainTypeRegistryHolderFree(SfChainTypeRegistryHolder* holder);  // with its registry; null: nothing
SfChainTypeRegistry* SfChainTypeRegistryInit(SfChainTypeRegistry* reg);  // empties reg and returns it
void vSfChainTypeRegistryDestroy(SfChainTypeRegistry* reg);             // empties both vectors
void vSfChainTypeRegistryDelete(SfChainTypeRegistry* reg);              // destroys and releases a new-made registry

SfChainType* pSfChainTypeRegistryFind(SfChainTypeRegistry* reg, int id);  // first type with the id
SfChainType* pSfChainTypeFind(SfChainTypeRegistry* reg, int id);          // the same; null registry: null
const SfChainType* pSfChainTypeFind(const SfChainTypeRegistry* reg, int id);
int iSfChainTypeIndexOf(const SfChainTypeRegistry* reg, int id);          // position; -1 none
const SfChainInfoType* pSfChainInfoTypeFind(const SfChainTypeRegistry* reg, int id);
// 10000 for a registry without types; else the larger of the last type's id and 10000, plus 1.
int iSfChainTypeNextUserId(const SfChainTypeRegistry* reg);

// ---------------------------------------------------------------------------------------------
// Types

void vSfChainTypeInit(SfChainType* type);
void vSfChainDrawInit(SfChainDraw* draw);
void vSfChainInfoTypeInit(SfChainInfoType* info);

// Classification of a type code, the defaults of a type read from the settings file.
int iSfChainTypeDefaultInfoType(int code);     // 119: 3; 101-110: 1; 111-120: 2; 501-510: 4; else 0
int iSfChainTypeDefaultOwnerType(int code);    // 111-120: code - 10; else 0
int iSfChainTypeDefaultReflineType(int code);  // 101, 102, 105-107: 2; 103, 104, 108, 109: 3; else 0

bool boSfChainTypeIsUserId(int id);
bool boSfChainTypeIsUser(const SfChainType* type);
bool boSfChainTypeIsInherited(const SfChainType* type);
bool boSfChainTypeIsOwnUser(const SfChainType* type);  // a user type that inherits nothing
bool boSfChainTypeIsInfoType(const SfChainType* type, int infoType);
std::string SfChainTypeLabel(const SfChainType* type);  // "%d : %s" of id and Descr

// The field counts differ, or some field's flag does.
bool boSfChainTypeFieldsDiffer(const SfChainType* a, const SfChainType* b);
// Field count, names, default texts, flags, InfoType, ReflineType and both drawing settings.
void vSfChainTypeCopyDefinition(SfChainType* dst, const SfChainType* src);
// The definition of the type's base (InheritType) when the registry holds it.
void vSfChainTypeInheritDefinition(SfChainTypeRegistry* reg, SfChainType* type);
// Default texts of base into type (fields below type's count); true when a text changed.
bool boSfChainTypeCopyDefaults(SfChainType* type, const SfChainType* base);
// Takes the base's field layout: its count, every differing name and flag, the default texts when
// the layout did not differ, and its InfoType. True when the layout differed or a name or flag changed.
bool boSfChainTypeCopyFields(SfChainType* type, const SfChainType* base);
// The same from the type's InheritType base when the registry holds it; false otherwise.
bool boSfChainTypeInheritFields(SfChainTypeRegistry* reg, SfChainType* type);

// Band geometry.
double dSfChainRefSideOffset(int reflineType, double width);  // +w/2 for 1, 2; -w/2 for 3, 4; else 0
double dSfChainTypeSideOffset(const SfChainType* type, double width);
double dSfChainRefShiftDown(int reflineType, double value, double width);  // value - 2w for 2, 4
double dSfChainRefShiftUp(int reflineType, double value, double width);    // value + 2w unless 2, 4
// Eight values {w0, o0, e0, e0 - w0, w1, o1, e1, e1 - w1} of a band record: w0 its field 3, o0 its
// field 0, w1 field 3 of the record after it in the line (0 for the last), o1 its field 1, and
// e = side offset(w) + o + w/2. All 0 unless the type's InfoType is 1. Returns out.
double* pSfChainTypeGetBandEdges(const SfChainType* type, double* out, const SfChainDataLine* line,
                                 const SfChainDataRecord* rec);
// Width label of a band record: [field 5 " "] field 3 x 1000 as a whole number [" " field 4], the
// brackets only for non-empty fields; empty unless InfoType 1.
std::string SfChainTypeWidthLabel(const SfChainType* type, const SfChainDataLine* line,
                                  const SfChainDataRecord* rec);

// ---------------------------------------------------------------------------------------------
// Settings file

// Reads the info types (unless skipInfoTypes) and the types. A type already in the registry is left
// alone unless update is set: then it takes the file's default texts when the field layout is the same
// and its drawing settings are reset; a layout that differs marks the registry changed, as does a
// change of an inheriting user type's fields. With update, a changed registry writes its types back to
// the file. 1 when some type entry with a positive id was read; 0 for a null or empty path, a file that
// cannot be opened, or no such entry.
int vSfChainTypeRegistryRead(const char* iniPath, SfChainTypeRegistry* reg, int skipInfoTypes, int update);
// Drawing settings of the registry's types from "ChainDataPlanDraw" (plan non-zero) or
// "ChainDataSectionDraw"; entries of unknown types are skipped. 1 when some known type was found.
int boSfChainTypesReadDraw(VntInif* ini, SfChainTypeRegistry* reg, int plan);
// Plan and then section settings from the file; 1 only when both reads gave 1.
int boSfChainTypesReadDrawFile(const char* iniPath, SfChainTypeRegistry* reg);
// Replaces "ChainDataTypes" by one entry per type in registry order.
void vSfChainTypesWriteTypes(VntInif* ini, const SfChainTypeRegistry* reg);
void vSfChainTypesWriteTypesFile(const char* iniPath, const SfChainTypeRegistry* reg);
// Writes the drawing section of every type (replacing the section), or with keepExisting only of the
// types the section does not hold yet.
void vSfChainTypesWriteDraw(VntInif* ini, const SfChainTypeRegistry* reg, int plan, int keepExisting);
void vSfChainTypesWriteDrawFile(const char* iniPath, const SfChainTypeRegistry* reg, int keepExisting);
// The value text of a type's "ChainDataTypes" entry and of its drawing entry, as written.
std::string SfChainTypeEntryText(const SfChainType* type);
std::string SfChainDrawEntryText(const SfChainType* type, int plan);
