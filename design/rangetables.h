// The plain range tables of the design data: width rules, rock benches, minimum ditch depths,
// excavation slopes, deep rock blasts, fill ditches, topsoil removals, unsuitable soils and soil-cut
// plasters.
//
// Each record covers the closed chainage interval [from, to]; the shapes, their order and their null
// handling are those of design/tableshape.h, and every operation below is an instance of them. Lists
// of two-sided tables are reached through GetLeft (side 1) and GetRight (side 2); the list operations
// of one-list tables take the table. A new record is zero-filled apart from the defaults its type
// names. Fields use -99999 for "no value".
#pragma once

#include <cstdint>

#include "design/sectionskew.h"
#include "design/tableshape.h"

// ---- records and tables ---------------------------------------------------------------------------

struct SfSurfWidthRuleEntry {
  // The members link, from and to have the same names in every record of this header, so one set
  // of templates can serve them all. RangeOf and SetRangeOf in rangetables.cpp, for example,
  // compile against from and to by name.
  SLinkNode link;  // next record
  double from;     // first chainage
  double to;       // last chainage
  // No RecordDefaults below names this record type, so a new rule holds 0.0 in this and the next
  // three values: a real number, not the -99999 of "no value".
  double limit;    // height limit
  double above;    // width used above the limit
  double below;    // width used at or below the limit
  double fourth;   // fourth value
};
// Width rules, built by the calculation from the coded road parameters; never in the road file.
struct SfSurfWidthRule {
  // Records of both sides have one type and no side member, so a record cannot tell its side; only
  // the list that holds it does.
  SLinkList left;   // side 1
  SLinkList right;  // side 2
};

// A bench describes one side only. Where left and right differ they are separate records with
// their own intervals, unlike SfExcavSlope, which keeps both sides in one record. A new bench
// starts with 0.0 in its widths, height and slope.
struct SfRockBench {
  SLinkNode link;    // next record
  double from;       // first chainage
  double to;         // last chainage
  double minWidth;   // minimum width
  double addWidth;   // additional width
  double minHeight;  // minimum height
  double slope;      // slope
};
// minSlopeBuild belongs to the table and not to a bench, so work that only walks the records does
// not touch it. The OnCreate and OnCopy hooks in the table's TableTraits take care of it.
struct SfRockBenches {
  SLinkList left;         // side 1
  SLinkList right;        // side 2
  double minSlopeBuild;   // MINSLOPEBUILD, -99999 in a new table
};

// Both depths share one interval, so a change on one side alone still takes a new record that
// repeats the depth of the other side. Both depths are 0.0 in a new record.
struct SfMinDitchDepth {
  SLinkNode link;  // next record
  double from;     // first chainage
  double to;       // last chainage
  double left;     // depth on the left
  double right;    // depth on the right
};
// The member has to be called list, because OneListTraits refers to it as T::list; the same holds
// for the other one-list tables.
struct SfMinDitchDepths {
  SLinkList list;  // the records
};

// Three slopes for each side. A right slope left at -99999 stands for "as on the left", while 0
// stands for "none", so the two marks must not be exchanged. The stored numbers are uncorrected;
// the skew is applied only on reading through the side values.
struct SfExcavSlope {
  SLinkNode link;            // next record
  double from;               // first chainage
  double to;                 // last chainage
  double stoneSideLeft;      // STONESLOPESIDELEFT, -99999 in a new record (as every slope)
  double stoneIntermedLeft;  // STONESLOPEINTERMEDLEFT
  double excavLeft;          // EXCAVATIONSLOPELEFT
  double stoneSideRight;     // STONESLOPESIDERIGHT
  double stoneIntermedRight; // STONESLOPEINTERMEDRIGHT
  double excavRight;         // EXCAVATIONSLOPERIGHT
};
struct SfExcavSlopes {
  SLinkList list;  // the records
};

// The member order differs from the argument order of vSfDeepRockBlastGet and vSfDeepRockBlastSet,
// where type follows the slopes, so match them by name. A new member is carried along by
// vSfDeepRockBlastCopy, which assigns the whole struct, but it needs its own line in the get and
// the set.
struct SfDeepRockBlast {
  SLinkNode link;     // next record
  double from;        // first chainage
  double to;          // last chainage
  int32_t type;       // blasting type, 1 in a new record
  double depth;       // depth as a level value
  double width;       // horizontal width
  double slopeLeft;   // slope on the left
  double slopeRight;  // slope on the right, -99999 in a new record
  int32_t code1;      // first point code (packed part code), -99999 in a new record
  int32_t code2;      // second point code, -99999 in a new record
  int32_t code3;      // third point code, -99999 in a new record
  int32_t surface;    // surface number, 0 in a new record
};
struct SfDeepRockBlasts {
  SLinkList list;  // the records
};

// There is no data beside the interval: that a record covers a chainage in the list of a side is
// all it says.
struct SfFillDitch {
  SLinkNode link;  // next record
  double from;     // first chainage
  double to;       // last chainage
};
struct SfFillDitches {
  SLinkList left;   // side 1
  SLinkList right;  // side 2
};

// The three codes are switches kept as integers. No defaults are named for this type, so a new
// record has every switch at 0 and both slopes and both limits at 0.0, which is a stored number
// and not "no value".
struct SfTopsoilRemoval {
  SLinkNode link;          // next record
  double from;             // first chainage
  double to;               // last chainage
  int32_t cutCode;         // removal in cut (1 on)
  int32_t fillCode;        // removal in fill (1 on)
  double cutSlope;         // slope in cut
  double fillSlope;        // slope in fill
  int32_t criteria;        // removal criteria (1 on)
  double minFillHeight;    // minimum fill height
  double maxTerrainSlope;  // maximum terrain slope
};
struct SfTopsoilRemovals {
  SLinkList list;  // the records
};

// Zero-filling leaves mode 0 in a new record, which boSfUnsuitableSoilModeIsValid rejects, so the
// mode has to be set before the record passes that test.
struct SfUnsuitableSoil {
  SLinkNode link;  // next record
  double from;     // first chainage
  double to;       // last chainage
  int32_t mode;    // design mode, valid 1, 2 or 3
};
struct SfUnsuitableSoils {
  SLinkList list;  // the records
};

// A new record has 0.0 on the left and -99999 on the right. With left set to 0.3 and right
// untouched, the side value of side 2 is 0.3; storing 0.0 on the right makes that side "none"
// instead.
struct SfSoilCutPlaster {
  SLinkNode link;  // next record
  double from;     // first chainage
  double to;       // last chainage
  double left;     // value on the left
  double right;    // value on the right, -99999 in a new record
};
struct SfSoilCutPlasters {
  SLinkList list;  // the records
};

// ---- what each table adds to the shapes ---------------------------------------------------------

namespace sftable {

// A TableTraits specialization names the record type of a table and the places of its lists. It
// must stand before the first use of RangeTable with that table, so these come ahead of the
// aliases further down. Width rules need no hooks, since the two lists are all the table holds.
template <>
struct TableTraits<SfSurfWidthRule> {
  using Record = SfSurfWidthRuleEntry;
  // These are pointers to members, not to lists: for a table t, t->*kLists[0] is its left list.
  // Left stands first to agree with side 1.
  static constexpr SLinkList SfSurfWidthRule::* kLists[] = {&SfSurfWidthRule::left, &SfSurfWidthRule::right};
};
template <>
struct TableTraits<SfRockBenches> {
  using Record = SfRockBench;
  static constexpr SLinkList SfRockBenches::* kLists[] = {&SfRockBenches::left, &SfRockBenches::right};
  // Zero-filling would leave 0.0 here, which reads as a given slope, so the field is marked
  // undefined explicitly.
  static void OnCreate(SfRockBenches* t) { t->minSlopeBuild = kSfUndefinedD; }
  // Only what lies outside the lists is handled here. Another such field in SfRockBenches needs a
  // line in this hook, and one in OnCreate too if it should not start at zero.
  static void OnCopy(SfRockBenches* dst, const SfRockBenches* src) { dst->minSlopeBuild = src->minSlopeBuild; }
};
template <>
struct TableTraits<SfFillDitches> {
  using Record = SfFillDitch;
  static constexpr SLinkList SfFillDitches::* kLists[] = {&SfFillDitches::left, &SfFillDitches::right};
};
// One-list tables.
template <class T, class E>
struct OneListTraits {
  using Record = E;
  // A table whose list has another name fails to compile here, and a table with two lists needs a
  // TableTraits of its own, as the three above have.
  static constexpr SLinkList T::* kLists[] = {&T::list};
};
// The base supplies Record and kLists. The pair of table and record is named a second time in the
// RangeList alias of each section, and the two places must agree.
template <>
struct TableTraits<SfMinDitchDepths> : OneListTraits<SfMinDitchDepths, SfMinDitchDepth> {};
template <>
struct TableTraits<SfExcavSlopes> : OneListTraits<SfExcavSlopes, SfExcavSlope> {};
template <>
struct TableTraits<SfDeepRockBlasts> : OneListTraits<SfDeepRockBlasts, SfDeepRockBlast> {};
template <>
struct TableTraits<SfTopsoilRemovals> : OneListTraits<SfTopsoilRemovals, SfTopsoilRemoval> {};
template <>
struct TableTraits<SfUnsuitableSoils> : OneListTraits<SfUnsuitableSoils, SfUnsuitableSoil> {};
template <>
struct TableTraits<SfSoilCutPlasters> : OneListTraits<SfSoilCutPlasters, SfSoilCutPlaster> {};

template <>
struct RecordDefaults<SfExcavSlope> {
  // Works on a zero-filled record, so link, from and to keep their zeros. All six slopes have to
  // be set because zero already has a meaning: it says that there is no such slope, while -99999
  // says that none was given.
  static void Apply(SfExcavSlope* e) {
    e->stoneSideLeft = e->stoneIntermedLeft = e->excavLeft = kSfUndefinedD;
    e->stoneSideRight = e->stoneIntermedRight = e->excavRight = kSfUndefinedD;
  }
};
template <>
struct RecordDefaults<SfDeepRockBlast> {
  // depth, width and slopeLeft are not named and so stay 0.0; only the right slope starts
  // undefined. Setting surface repeats what the zero-filling gives.
  static void Apply(SfDeepRockBlast* e) {
    e->type = 1;
    e->slopeRight = kSfUndefinedD;
    // The codes are integers and take kSfUndefined, the integer counterpart of the kSfUndefinedD
    // used for slopes.
    e->code1 = e->code2 = e->code3 = kSfUndefined;
    e->surface = 0;
  }
};
template <>
struct RecordDefaults<SfSoilCutPlaster> {
  // left keeps the 0.0 of the zero-filling. Marking right as undefined makes the right side follow
  // the left until it gets a value of its own.
  static void Apply(SfSoilCutPlaster* e) { e->right = kSfUndefinedD; }
};

// Side values of the excavation slopes go through the section-skew correction.
template <auto Left, auto Right>
double SkewedSideValue(const RecordOf<Left>* e, int side) {
  // The side is chosen first and the correction comes last, so a right side that falls back to the
  // left is corrected once, like the left value itself. With left 1.5 and right -99999, side 2
  // gives dSfDesignSkewSlope(1.5).
  return dSfDesignSkewSlope(SideValue<Left, Right>(e, side));
}

}  // namespace sftable

// ---- width rules ----------------------------------------------------------------------------------

using SfWidthRuleTable = sftable::RangeTable<SfSurfWidthRule>;
using SfWidthRuleList = sftable::RangeList<SfSurfWidthRuleEntry, SLinkList>;
// The names in this and the following sections are constant function pointers to template
// instances and are called like functions. They cannot be overloaded or take default arguments,
// and they cannot be declared elsewhere as plain functions: a caller has to include this header.
// Being inline, each name is one object for the whole program.
inline constexpr auto SfSurfWidthRuleCreate = &SfWidthRuleTable::Create;
inline constexpr auto vSfSurfWidthRuleDelete = &SfWidthRuleTable::Delete;
inline constexpr auto vSfSurfWidthRuleCopy = &SfWidthRuleTable::Copy;
// The list operations of this section work on an SLinkList, so a caller picks the side first: the
// list from pSfSurfWidthRuleGetLeft is what pSfSurfWidthRuleFirst starts from.
inline constexpr auto pSfSurfWidthRuleGetLeft = &SfWidthRuleTable::GetLeft;
inline constexpr auto pSfSurfWidthRuleGetRight = &SfWidthRuleTable::GetRight;
inline constexpr auto pSfSurfWidthRuleFirst = &SfWidthRuleList::First;
inline constexpr auto pSfSurfWidthRuleNext = &SfWidthRuleList::Next;
// The place of a new record matters for width rules, because the find takes the last record that
// holds x. With [0, 100] followed by [100, 200], chainage 100 lies in both closed intervals and
// the second rule is used; stored the other way round, [0, 100] would win.
inline constexpr auto pSfSurfWidthRuleNewBefore = &SfWidthRuleList::NewBefore;
inline constexpr auto pSfSurfWidthRuleInsert = &SfWidthRuleList::Insert;
inline constexpr auto pSfSurfWidthRuleGetRange = &SfWidthRuleList::GetRange;
inline constexpr auto vSfSurfWidthRuleSetRange = &SfWidthRuleList::SetRange;
// Width rules: the last record holding x wins.
inline constexpr auto pSfSurfWidthRuleFindAt = &SfWidthRuleList::FindLastAt;
inline constexpr auto iSfSurfWidthRuleCompare = &SfWidthRuleList::Compare;
inline constexpr auto vSfSurfWidthRuleRemove = &SfWidthRuleList::Remove;
// The member pointer is the template argument, so record type and field are fixed at compile time
// and a further field needs only two more aliases. A getter gives -99999 for a null record as well
// as for a field holding "no value"; the result does not tell the two apart.
inline constexpr auto dSfSurfWidthRuleGetLimit = &sftable::Get<&SfSurfWidthRuleEntry::limit>;
inline constexpr auto vSfSurfWidthRuleSetLimit = &sftable::Set<&SfSurfWidthRuleEntry::limit>;
inline constexpr auto dSfSurfWidthRuleGetAbove = &sftable::Get<&SfSurfWidthRuleEntry::above>;
inline constexpr auto vSfSurfWidthRuleSetAbove = &sftable::Set<&SfSurfWidthRuleEntry::above>;
inline constexpr auto dSfSurfWidthRuleGetBelow = &sftable::Get<&SfSurfWidthRuleEntry::below>;
inline constexpr auto vSfSurfWidthRuleSetBelow = &sftable::Set<&SfSurfWidthRuleEntry::below>;
inline constexpr auto dSfSurfWidthRuleGetFourth = &sftable::Get<&SfSurfWidthRuleEntry::fourth>;
inline constexpr auto vSfSurfWidthRuleSetFourth = &sftable::Set<&SfSurfWidthRuleEntry::fourth>;

// ---- rock benches ---------------------------------------------------------------------------------

using SfRockBenchTable = sftable::RangeTable<SfRockBenches>;
using SfRockBenchList = sftable::RangeList<SfRockBench, SLinkList>;
inline constexpr auto SfRockBenchesCreate = &SfRockBenchTable::Create;
inline constexpr auto vSfRockBenchesDelete = &SfRockBenchTable::Delete;
inline constexpr auto vSfRockBenchesCopy = &SfRockBenchTable::Copy;
inline constexpr auto pSfRockBenchesGetLeft = &SfRockBenchTable::GetLeft;
inline constexpr auto pSfRockBenchesGetRight = &SfRockBenchTable::GetRight;
inline constexpr auto pSfRockBenchFirst = &SfRockBenchList::First;
inline constexpr auto pSfRockBenchNext = &SfRockBenchList::Next;
inline constexpr auto pSfRockBenchNewBefore = &SfRockBenchList::NewBefore;
inline constexpr auto pSfRockBenchInsert = &SfRockBenchList::Insert;
inline constexpr auto pSfRockBenchGetRange = &SfRockBenchList::GetRange;
inline constexpr auto vSfRockBenchSetRange = &SfRockBenchList::SetRange;
// This is FindAt and not the FindLastAt of the width rules, so do not carry the rule that the last
// record wins over to benches.
inline constexpr auto pSfRockBenchFindAt = &SfRockBenchList::FindAt;
inline constexpr auto iSfRockBenchCompare = &SfRockBenchList::Compare;
// This one sorts the list of a single side, while vSfRockBenchesSort takes the table and does both
// sides. Sorting can move records, so an index from iSfRockBenchesIndexOf must be taken again
// afterwards.
inline constexpr auto vSfRockBenchesSortList = &SfRockBenchList::Sort;
inline constexpr auto vSfRockBenchesSort = &SfRockBenchTable::SortBoth;
inline constexpr auto vSfRockBenchesRemove = &SfRockBenchList::Remove;
inline constexpr auto iSfRockBenchesIndexOf = &SfRockBenchList::IndexOf;
// The same templates as for record fields, used with a member of the table: the first argument is
// the SfRockBenches, not a bench.
inline constexpr auto dSfRockBenchesGetMinSlopeBuild = &sftable::Get<&SfRockBenches::minSlopeBuild>;
inline constexpr auto vSfRockBenchesSetMinSlopeBuild = &sftable::Set<&SfRockBenches::minSlopeBuild>;
inline constexpr auto dSfRockBenchGetMinWidth = &sftable::Get<&SfRockBench::minWidth>;
inline constexpr auto vSfRockBenchSetMinWidth = &sftable::Set<&SfRockBench::minWidth>;
inline constexpr auto dSfRockBenchGetAddWidth = &sftable::Get<&SfRockBench::addWidth>;
inline constexpr auto vSfRockBenchSetAddWidth = &sftable::Set<&SfRockBench::addWidth>;
inline constexpr auto dSfRockBenchGetMinHeight = &sftable::Get<&SfRockBench::minHeight>;
inline constexpr auto vSfRockBenchSetMinHeight = &sftable::Set<&SfRockBench::minHeight>;
inline constexpr auto dSfRockBenchGetSlope = &sftable::Get<&SfRockBench::slope>;
inline constexpr auto vSfRockBenchSetSlope = &sftable::Set<&SfRockBench::slope>;

// ---- minimum ditch depths -------------------------------------------------------------------------

using SfMinDitchDepthTable = sftable::RangeTable<SfMinDitchDepths>;
using SfMinDitchDepthList = sftable::RangeList<SfMinDitchDepth, SfMinDitchDepths>;
// RangeList is given the table type as its second argument here, so the list operations take the
// table directly and no side is chosen first. In this section GetLeft reads a depth from a record,
// whereas pSfRockBenchesGetLeft gives a list.
inline constexpr auto SfMinDitchDepthsCreate = &SfMinDitchDepthTable::Create;
inline constexpr auto vSfMinDitchDepthsDelete = &SfMinDitchDepthTable::Delete;
inline constexpr auto vSfMinDitchDepthsCopy = &SfMinDitchDepthTable::Copy;
inline constexpr auto pSfMinDitchDepthFirst = &SfMinDitchDepthList::First;
inline constexpr auto pSfMinDitchDepthNext = &SfMinDitchDepthList::Next;
inline constexpr auto pSfMinDitchDepthNewBefore = &SfMinDitchDepthList::NewBefore;
inline constexpr auto pSfMinDitchDepthInsert = &SfMinDitchDepthList::Insert;
inline constexpr auto pSfMinDitchDepthGetRange = &SfMinDitchDepthList::GetRange;
inline constexpr auto vSfMinDitchDepthSetRange = &SfMinDitchDepthList::SetRange;
inline constexpr auto pSfMinDitchDepthFindAt = &SfMinDitchDepthList::FindAt;
inline constexpr auto iSfMinDitchDepthCompare = &SfMinDitchDepthList::Compare;
inline constexpr auto vSfMinDitchDepthsRemove = &SfMinDitchDepthList::Remove;
inline constexpr auto iSfMinDitchDepthsIndexOf = &SfMinDitchDepthList::IndexOf;
// These read the stored depths, and dSfMinDitchDepthGetSide only chooses between the two getters.
// It has no fallback from right to left, unlike the side values of excavation slopes and plasters.
inline constexpr auto dSfMinDitchDepthGetLeft = &sftable::Get<&SfMinDitchDepth::left>;
inline constexpr auto vSfMinDitchDepthSetLeft = &sftable::Set<&SfMinDitchDepth::left>;
inline constexpr auto dSfMinDitchDepthGetRight = &sftable::Get<&SfMinDitchDepth::right>;
inline constexpr auto vSfMinDitchDepthSetRight = &sftable::Set<&SfMinDitchDepth::right>;
// Side 1 gives the left depth, any other side the right depth.
double dSfMinDitchDepthGetSide(const SfMinDitchDepth* e, int side);

// ---- excavation slopes ----------------------------------------------------------------------------

using SfExcavSlopeTable = sftable::RangeTable<SfExcavSlopes>;
using SfExcavSlopeList = sftable::RangeList<SfExcavSlope, SfExcavSlopes>;
inline constexpr auto SfExcavSlopesCreate = &SfExcavSlopeTable::Create;
inline constexpr auto vSfExcavSlopesDelete = &SfExcavSlopeTable::Delete;
inline constexpr auto vSfExcavSlopesCopy = &SfExcavSlopeTable::Copy;
inline constexpr auto pSfExcavSlopeFirst = &SfExcavSlopeList::First;
inline constexpr auto pSfExcavSlopeNext = &SfExcavSlopeList::Next;
// Of the tables in this header only this one has a name for Last.
inline constexpr auto pSfExcavSlopeLast = &SfExcavSlopeList::Last;
inline constexpr auto pSfExcavSlopeNewBefore = &SfExcavSlopeList::NewBefore;
inline constexpr auto pSfExcavSlopeInsert = &SfExcavSlopeList::Insert;
inline constexpr auto pSfExcavSlopeGetRange = &SfExcavSlopeList::GetRange;
inline constexpr auto vSfExcavSlopeSetRange = &SfExcavSlopeList::SetRange;
inline constexpr auto pSfExcavSlopeFindAt = &SfExcavSlopeList::FindAt;
inline constexpr auto iSfExcavSlopeCompare = &SfExcavSlopeList::Compare;
inline constexpr auto vSfExcavSlopesRemove = &SfExcavSlopeList::Remove;
inline constexpr auto iSfExcavSlopesIndexOf = &SfExcavSlopeList::IndexOf;
// These twelve names read and write the stored slopes unchanged. With 0.5 on the left and -99999
// on the right, dSfExcavSlopeGetStoneSideRight gives -99999, while dSfExcavSlopeGetStoneSide for
// side 2 works from 0.5 and corrects it for the skew. Calculations for a side want the second
// form, editing and storing the first.
inline constexpr auto dSfExcavSlopeGetStoneSideLeft = &sftable::Get<&SfExcavSlope::stoneSideLeft>;
inline constexpr auto vSfExcavSlopeSetStoneSideLeft = &sftable::Set<&SfExcavSlope::stoneSideLeft>;
inline constexpr auto dSfExcavSlopeGetStoneSideRight = &sftable::Get<&SfExcavSlope::stoneSideRight>;
inline constexpr auto vSfExcavSlopeSetStoneSideRight = &sftable::Set<&SfExcavSlope::stoneSideRight>;
inline constexpr auto dSfExcavSlopeGetStoneIntermedLeft = &sftable::Get<&SfExcavSlope::stoneIntermedLeft>;
inline constexpr auto vSfExcavSlopeSetStoneIntermedLeft = &sftable::Set<&SfExcavSlope::stoneIntermedLeft>;
inline constexpr auto dSfExcavSlopeGetStoneIntermedRight = &sftable::Get<&SfExcavSlope::stoneIntermedRight>;
inline constexpr auto vSfExcavSlopeSetStoneIntermedRight = &sftable::Set<&SfExcavSlope::stoneIntermedRight>;
inline constexpr auto dSfExcavSlopeGetExcavLeft = &sftable::Get<&SfExcavSlope::excavLeft>;
inline constexpr auto vSfExcavSlopeSetExcavLeft = &sftable::Set<&SfExcavSlope::excavLeft>;
inline constexpr auto dSfExcavSlopeGetExcavRight = &sftable::Get<&SfExcavSlope::excavRight>;
inline constexpr auto vSfExcavSlopeSetExcavRight = &sftable::Set<&SfExcavSlope::excavRight>;
// Side values (zero means none, the right side falls back to the left), corrected for the section skew.
inline constexpr auto dSfExcavSlopeGetStoneSide =
    &sftable::SkewedSideValue<&SfExcavSlope::stoneSideLeft, &SfExcavSlope::stoneSideRight>;
// Each kind of slope falls back on its own: a record can give stoneSideRight and leave
// stoneIntermedRight undefined, and then only the latter is taken from the left.
inline constexpr auto dSfExcavSlopeGetStoneIntermed =
    &sftable::SkewedSideValue<&SfExcavSlope::stoneIntermedLeft, &SfExcavSlope::stoneIntermedRight>;
// The left member has to come first. Both have the same type, so the pair would also compile when
// exchanged and would then give each side the other's slope.
inline constexpr auto dSfExcavSlopeGetExcav =
    &sftable::SkewedSideValue<&SfExcavSlope::excavLeft, &SfExcavSlope::excavRight>;

// ---- deep rock blasts -----------------------------------------------------------------------------

using SfDeepRockBlastTable = sftable::RangeTable<SfDeepRockBlasts>;
using SfDeepRockBlastList = sftable::RangeList<SfDeepRockBlast, SfDeepRockBlasts>;
inline constexpr auto SfDeepRockBlastsCreate = &SfDeepRockBlastTable::Create;
inline constexpr auto vSfDeepRockBlastsDelete = &SfDeepRockBlastTable::Delete;
inline constexpr auto vSfDeepRockBlastsCopy = &SfDeepRockBlastTable::Copy;
inline constexpr auto pSfDeepRockBlastFirst = &SfDeepRockBlastList::First;
inline constexpr auto pSfDeepRockBlastNext = &SfDeepRockBlastList::Next;
inline constexpr auto pSfDeepRockBlastNewBefore = &SfDeepRockBlastList::NewBefore;
inline constexpr auto pSfDeepRockBlastInsert = &SfDeepRockBlastList::Insert;
inline constexpr auto pSfDeepRockBlastGetRange = &SfDeepRockBlastList::GetRange;
inline constexpr auto vSfDeepRockBlastSetRange = &SfDeepRockBlastList::SetRange;
inline constexpr auto pSfDeepRockBlastFindAt = &SfDeepRockBlastList::FindAt;
inline constexpr auto iSfDeepRockBlastCompare = &SfDeepRockBlastList::Compare;
inline constexpr auto vSfDeepRockBlastsRemove = &SfDeepRockBlastList::Remove;
inline constexpr auto iSfDeepRockBlastsIndexOf = &SfDeepRockBlastList::IndexOf;
inline constexpr auto iSfDeepRockBlastGetType = &sftable::Get<&SfDeepRockBlast::type>;
inline constexpr auto vSfDeepRockBlastSetType = &sftable::Set<&SfDeepRockBlast::type>;
inline constexpr auto dSfDeepRockBlastGetDepth = &sftable::Get<&SfDeepRockBlast::depth>;
inline constexpr auto vSfDeepRockBlastSetDepth = &sftable::Set<&SfDeepRockBlast::depth>;
// Width and slopes are read here as stored. Values from vSfDeepRockBlastGetSkewed must not be
// written back through the setters, since the next skewed read would correct them a second time.
inline constexpr auto dSfDeepRockBlastGetWidth = &sftable::Get<&SfDeepRockBlast::width>;
inline constexpr auto vSfDeepRockBlastSetWidth = &sftable::Set<&SfDeepRockBlast::width>;
inline constexpr auto dSfDeepRockBlastGetSlopeLeft = &sftable::Get<&SfDeepRockBlast::slopeLeft>;
inline constexpr auto vSfDeepRockBlastSetSlopeLeft = &sftable::Set<&SfDeepRockBlast::slopeLeft>;
inline constexpr auto dSfDeepRockBlastGetSlopeRight = &sftable::Get<&SfDeepRockBlast::slopeRight>;
inline constexpr auto vSfDeepRockBlastSetSlopeRight = &sftable::Set<&SfDeepRockBlast::slopeRight>;
inline constexpr auto iSfDeepRockBlastGetCode1 = &sftable::Get<&SfDeepRockBlast::code1>;
inline constexpr auto vSfDeepRockBlastSetCode1 = &sftable::Set<&SfDeepRockBlast::code1>;
inline constexpr auto iSfDeepRockBlastGetCode2 = &sftable::Get<&SfDeepRockBlast::code2>;
inline constexpr auto vSfDeepRockBlastSetCode2 = &sftable::Set<&SfDeepRockBlast::code2>;
inline constexpr auto iSfDeepRockBlastGetCode3 = &sftable::Get<&SfDeepRockBlast::code3>;
inline constexpr auto vSfDeepRockBlastSetCode3 = &sftable::Set<&SfDeepRockBlast::code3>;
inline constexpr auto iSfDeepRockBlastGetSurface = &sftable::Get<&SfDeepRockBlast::surface>;
inline constexpr auto vSfDeepRockBlastSetSurface = &sftable::Set<&SfDeepRockBlast::surface>;
// Whole record. Out-parameters may be null; range is two doubles (from, to). A null record gives -99999
// in every output.
void vSfDeepRockBlastGet(const SfDeepRockBlast* e, double* range, double* depth, double* width, double* slopeLeft,
                         double* slopeRight, int* type, int* code1, int* code2, int* code3, int* surface);
// Replaces all nine data values at once; only the interval can be left alone, by a null range. To
// change a single value use its own setter, and pass -99999 for a value that is not given. A null
// record is ignored.
void vSfDeepRockBlastSet(SfDeepRockBlast* e, const double* range, double depth, double width, double slopeLeft,
                         double slopeRight, int type, int code1, int code2, int code3, int surface);
// As the get, with a defined width divided by the skew factor and defined slopes multiplied by it.
void vSfDeepRockBlastGetSkewed(const SfDeepRockBlast* e, double* range, double* depth, double* width,
                               double* slopeLeft, double* slopeRight, int* type, int* code1, int* code2, int* code3,
                               int* surface);
// The range and every data field of src; dst keeps its place in its list.
void vSfDeepRockBlastCopy(SfDeepRockBlast* dst, const SfDeepRockBlast* src);

// ---- fill ditches ---------------------------------------------------------------------------------

using SfFillDitchTable = sftable::RangeTable<SfFillDitches>;
using SfFillDitchList = sftable::RangeList<SfFillDitch, SLinkList>;
// There are no value getters or setters in this section, since the interval, reached through the
// range functions, is all that a fill ditch has.
inline constexpr auto SfFillDitchesCreate = &SfFillDitchTable::Create;
inline constexpr auto vSfFillDitchesDelete = &SfFillDitchTable::Delete;
inline constexpr auto vSfFillDitchesCopy = &SfFillDitchTable::Copy;
inline constexpr auto pSfFillDitchesGetLeft = &SfFillDitchTable::GetLeft;
inline constexpr auto pSfFillDitchesGetRight = &SfFillDitchTable::GetRight;
inline constexpr auto pSfFillDitchFirst = &SfFillDitchList::First;
inline constexpr auto pSfFillDitchNext = &SfFillDitchList::Next;
inline constexpr auto pSfFillDitchNewBefore = &SfFillDitchList::NewBefore;
inline constexpr auto pSfFillDitchInsert = &SfFillDitchList::Insert;
inline constexpr auto pSfFillDitchGetRange = &SfFillDitchList::GetRange;
inline constexpr auto vSfFillDitchSetRange = &SfFillDitchList::SetRange;
inline constexpr auto pSfFillDitchFindAt = &SfFillDitchList::FindAt;
inline constexpr auto iSfFillDitchCompare = &SfFillDitchList::Compare;
// Takes the list of one side, so choose it with pSfFillDitchesGetLeft or pSfFillDitchesGetRight;
// vSfFillDitchesSort takes the table.
inline constexpr auto vSfFillDitchesSortList = &SfFillDitchList::Sort;
inline constexpr auto vSfFillDitchesSort = &SfFillDitchTable::SortBoth;
inline constexpr auto vSfFillDitchesRemove = &SfFillDitchList::Remove;
inline constexpr auto iSfFillDitchesIndexOf = &SfFillDitchList::IndexOf;

// ---- topsoil removals -----------------------------------------------------------------------------

using SfTopsoilRemovalTable = sftable::RangeTable<SfTopsoilRemovals>;
using SfTopsoilRemovalList = sftable::RangeList<SfTopsoilRemoval, SfTopsoilRemovals>;
inline constexpr auto SfTopsoilRemovalsCreate = &SfTopsoilRemovalTable::Create;
inline constexpr auto vSfTopsoilRemovalsDelete = &SfTopsoilRemovalTable::Delete;
inline constexpr auto vSfTopsoilRemovalsCopy = &SfTopsoilRemovalTable::Copy;
inline constexpr auto pSfTopsoilRemovalFirst = &SfTopsoilRemovalList::First;
inline constexpr auto pSfTopsoilRemovalNext = &SfTopsoilRemovalList::Next;
inline constexpr auto pSfTopsoilRemovalNewBefore = &SfTopsoilRemovalList::NewBefore;
inline constexpr auto pSfTopsoilRemovalInsert = &SfTopsoilRemovalList::Insert;
inline constexpr auto pSfTopsoilRemovalGetRange = &SfTopsoilRemovalList::GetRange;
inline constexpr auto vSfTopsoilRemovalSetRange = &SfTopsoilRemovalList::SetRange;
inline constexpr auto pSfTopsoilRemovalFindAt = &SfTopsoilRemovalList::FindAt;
inline constexpr auto iSfTopsoilRemovalCompare = &SfTopsoilRemovalList::Compare;
inline constexpr auto vSfTopsoilRemovalsRemove = &SfTopsoilRemovalList::Remove;
inline constexpr auto iSfTopsoilRemovalsIndexOf = &SfTopsoilRemovalList::IndexOf;
// A switch can read as 1, as the 0 of a new record or as -99999 for a null record. Compare with 1
// to test for "on": a test for non-zero would take a null record as switched on.
inline constexpr auto iSfTopsoilRemovalGetCutCode = &sftable::Get<&SfTopsoilRemoval::cutCode>;
inline constexpr auto iSfTopsoilRemovalGetFillCode = &sftable::Get<&SfTopsoilRemoval::fillCode>;
inline constexpr auto iSfTopsoilRemovalGetCriteria = &sftable::Get<&SfTopsoilRemoval::criteria>;
// The value 1 is part of the template instance, so these three can only switch on. A switch goes
// back to 0 through vSfTopsoilRemovalSet, which writes the other values as well.
inline constexpr auto vSfTopsoilRemovalSetCutOn = &sftable::SetTo<&SfTopsoilRemoval::cutCode, 1>;
inline constexpr auto vSfTopsoilRemovalSetFillOn = &sftable::SetTo<&SfTopsoilRemoval::fillCode, 1>;
inline constexpr auto vSfTopsoilRemovalSetCriteriaOn = &sftable::SetTo<&SfTopsoilRemoval::criteria, 1>;
inline constexpr auto dSfTopsoilRemovalGetCutSlope = &sftable::Get<&SfTopsoilRemoval::cutSlope>;
inline constexpr auto vSfTopsoilRemovalSetCutSlope = &sftable::Set<&SfTopsoilRemoval::cutSlope>;
inline constexpr auto dSfTopsoilRemovalGetFillSlope = &sftable::Get<&SfTopsoilRemoval::fillSlope>;
inline constexpr auto vSfTopsoilRemovalSetFillSlope = &sftable::Set<&SfTopsoilRemoval::fillSlope>;
// The two limits are independent of the criteria switch: storing one does not turn criteria on.
inline constexpr auto dSfTopsoilRemovalGetMinFillHeight = &sftable::Get<&SfTopsoilRemoval::minFillHeight>;
inline constexpr auto vSfTopsoilRemovalSetMinFillHeight = &sftable::Set<&SfTopsoilRemoval::minFillHeight>;
inline constexpr auto dSfTopsoilRemovalGetMaxTerrainSlope = &sftable::Get<&SfTopsoilRemoval::maxTerrainSlope>;
inline constexpr auto vSfTopsoilRemovalSetMaxTerrainSlope = &sftable::Set<&SfTopsoilRemoval::maxTerrainSlope>;
// Whole record; out-parameters may be null, a null record gives -99999 in every output.
void vSfTopsoilRemovalGet(const SfTopsoilRemoval* e, double* range, int* cutCode, int* fillCode, double* cutSlope,
                          double* fillSlope, int* criteria, double* minFillHeight, double* maxTerrainSlope);
void vSfTopsoilRemovalSet(SfTopsoilRemoval* e, const double* range, int cutCode, int fillCode, double cutSlope,
                          double fillSlope, int criteria, double minFillHeight, double maxTerrainSlope);

// ---- unsuitable soils -----------------------------------------------------------------------------

using SfUnsuitableSoilTable = sftable::RangeTable<SfUnsuitableSoils>;
using SfUnsuitableSoilList = sftable::RangeList<SfUnsuitableSoil, SfUnsuitableSoils>;
inline constexpr auto SfUnsuitableSoilsCreate = &SfUnsuitableSoilTable::Create;
inline constexpr auto vSfUnsuitableSoilsDelete = &SfUnsuitableSoilTable::Delete;
inline constexpr auto vSfUnsuitableSoilsCopy = &SfUnsuitableSoilTable::Copy;
inline constexpr auto pSfUnsuitableSoilFirst = &SfUnsuitableSoilList::First;
inline constexpr auto pSfUnsuitableSoilNext = &SfUnsuitableSoilList::Next;
inline constexpr auto pSfUnsuitableSoilNewBefore = &SfUnsuitableSoilList::NewBefore;
inline constexpr auto pSfUnsuitableSoilInsert = &SfUnsuitableSoilList::Insert;
inline constexpr auto pSfUnsuitableSoilGetRange = &SfUnsuitableSoilList::GetRange;
inline constexpr auto vSfUnsuitableSoilSetRange = &SfUnsuitableSoilList::SetRange;
inline constexpr auto pSfUnsuitableSoilFindAt = &SfUnsuitableSoilList::FindAt;
inline constexpr auto iSfUnsuitableSoilCompare = &SfUnsuitableSoilList::Compare;
inline constexpr auto vSfUnsuitableSoilsRemove = &SfUnsuitableSoilList::Remove;
inline constexpr auto iSfUnsuitableSoilsIndexOf = &SfUnsuitableSoilList::IndexOf;
// A new record gives 0 and a null record -99999. Neither is a valid mode, so passing the result to
// boSfUnsuitableSoilModeIsValid covers both cases.
inline constexpr auto iSfUnsuitableSoilGetMode = &sftable::Get<&SfUnsuitableSoil::mode>;
// Only mode 1 has a setter of its own. Modes 2 and 3 go through vSfUnsuitableSoilSet, where a null
// range keeps the interval.
inline constexpr auto vSfUnsuitableSoilSetModeOne = &sftable::SetTo<&SfUnsuitableSoil::mode, 1>;
// Either output may be null; a null record gives -99999 for both ends of the range and for the
// mode.
void vSfUnsuitableSoilGet(const SfUnsuitableSoil* e, double* range, int* mode);
// The mode is stored as given, without a check against the valid modes.
void vSfUnsuitableSoilSet(SfUnsuitableSoil* e, const double* range, int mode);
// 1 for the design modes 1, 2 and 3.
int boSfUnsuitableSoilModeIsValid(int mode);

// ---- soil-cut plasters ----------------------------------------------------------------------------

using SfSoilCutPlasterTable = sftable::RangeTable<SfSoilCutPlasters>;
using SfSoilCutPlasterList = sftable::RangeList<SfSoilCutPlaster, SfSoilCutPlasters>;
inline constexpr auto SfSoilCutPlastersCreate = &SfSoilCutPlasterTable::Create;
inline constexpr auto vSfSoilCutPlastersDelete = &SfSoilCutPlasterTable::Delete;
inline constexpr auto vSfSoilCutPlastersCopy = &SfSoilCutPlasterTable::Copy;
inline constexpr auto pSfSoilCutPlasterFirst = &SfSoilCutPlasterList::First;
inline constexpr auto pSfSoilCutPlasterNext = &SfSoilCutPlasterList::Next;
inline constexpr auto pSfSoilCutPlasterNewBefore = &SfSoilCutPlasterList::NewBefore;
inline constexpr auto pSfSoilCutPlasterInsert = &SfSoilCutPlasterList::Insert;
inline constexpr auto pSfSoilCutPlasterGetRange = &SfSoilCutPlasterList::GetRange;
inline constexpr auto vSfSoilCutPlasterSetRange = &SfSoilCutPlasterList::SetRange;
inline constexpr auto pSfSoilCutPlasterFindAt = &SfSoilCutPlasterList::FindAt;
inline constexpr auto iSfSoilCutPlasterCompare = &SfSoilCutPlasterList::Compare;
inline constexpr auto vSfSoilCutPlastersRemove = &SfSoilCutPlasterList::Remove;
inline constexpr auto iSfSoilCutPlastersIndexOf = &SfSoilCutPlasterList::IndexOf;
inline constexpr auto dSfSoilCutPlasterGetLeft = &sftable::Get<&SfSoilCutPlaster::left>;
inline constexpr auto vSfSoilCutPlasterSetLeft = &sftable::Set<&SfSoilCutPlaster::left>;
// Reads the stored number, so a right side that follows the left shows as -99999 here.
inline constexpr auto dSfSoilCutPlasterGetRight = &sftable::Get<&SfSoilCutPlaster::right>;
inline constexpr auto vSfSoilCutPlasterSetRight = &sftable::Set<&SfSoilCutPlaster::right>;
// Gives the stored values without the fallback of dSfSoilCutPlasterGetSide. Outputs may be null,
// and a null record gives -99999 throughout.
void vSfSoilCutPlasterGet(const SfSoilCutPlaster* e, double* range, double* left, double* right);
// Writes both sides on every call. To let the right side follow the left pass -99999 for right;
// 0.0 would mean that the right side has none. The side value is used without the skew correction
// that excavation slopes get.
void vSfSoilCutPlasterSet(SfSoilCutPlaster* e, const double* range, double left, double right);
// Side value: zero means none, the right side falls back to the left when its own is undefined.
inline constexpr auto dSfSoilCutPlasterGetSide = &sftable::SideValue<&SfSoilCutPlaster::left, &SfSoilCutPlaster::right>;
