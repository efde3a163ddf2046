// Chain data: the object in the road database, lines and records, field values and their bounds,
// exact-3D positions, activity, sideways offsets, reshaping to changed types, the test for a record
// on the alignment and the height range of the chain data.
#include "roaddb/chaindata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "roaddb/alignlines.h"
#include "roaddb/chaintype.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

// Stands for a height that is not set, and is also what the height range reports as both limits
// when no record counts.
constexpr double kUndef = -99999.0;

// Each test gets its own chain data object from the member initialiser. Lines and records added to
// it are released with it in TearDown, so tests free only the further objects they create.
class ChainData : public ::testing::Test {
 protected:
  void TearDown() override { vSfChainDataFree(&cd); }

  // A record at the chainage and (x, y), with the mark and field values.
  SfChainDataRecord* Rec(SfChainDataLine* line, double chain, double x, double y, const char* mark = "",
                         std::initializer_list<const char*> values = {}) {
    // The tests rely on records following one another in the order of these calls, even where they
    // all have chainage 0.
    SfChainDataRecord* r = pSfChainDataLineAddRecord(line);
    r->chain = chain;
    r->x = x;
    r->y = y;
    std::snprintf(r->mark, sizeof r->mark, "%s", mark);
    int i = 0;
    // Values go to fields 0, 1, 2 and so on; one beyond the line's field count would be refused by
    // the setter without a message.
    for (const char* v : values) vSfChainDataRecordSetValue(line, r, i++, v);
    return r;
  }

  // The id ties the type to lines of the same typeId, the field count drives reshaping, and
  // infoType decides which numbers the height range takes in.
  static SfChainType Type(int id, int fieldCount, int infoType = 0) {
    SfChainType t;
    vSfChainTypeInit(&t);
    t.id = id;
    t.fieldCount = fieldCount;
    t.InfoType = infoType;
    return t;
  }

  SfChainData* cd = SfChainDataCreate();
};

TEST_F(ChainData, NewObjectAndDatabaseSlot) {
  EXPECT_EQ(cd->maxClDeviation, 0.05);
  EXPECT_EQ(cd->corridorWidth, 0.0);
  EXPECT_EQ(iSfChainDataGetExact3d(cd), 0);
  EXPECT_EQ(pSfChainDataFirstLine(cd), nullptr);

  // The database makes, copies, compares and frees the part through its hooks.
  SfDb* db = SfDbCreate();
  // Asking for the part to edit creates it in a new database, with the same default deviation as a
  // directly created object.
  SfChainData* edit = pSfDbEditChainData(db);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->maxClDeviation, 0.05);
  SfChainDataLine* line = pSfChainDataAddLine(edit, nullptr, 101, 2);
  Rec(line, 10.0, 1.0, 2.0, "A", {"x", "y"});
  vSfDbCommitChainData(db);
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  ASSERT_NE(pSfDbGetChainData(copy), pSfDbGetChainData(db));
  EXPECT_TRUE(boSfDbEqual(copy, db, 0));
  // With no line given, the index is checked against the record's own slots. The record was made
  // with two, so index 1 is still accepted and the change makes the databases differ.
  vSfChainDataRecordSetValue(nullptr, pSfChainDataLineFirstRecord(pSfChainDataFirstLine(pSfDbGetChainData(copy))),
                             1, "z");
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

TEST_F(ChainData, CopyIsDeepAndTakesTheSettings) {
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 101, 3);
  vSfChainDataLineSetFlag(line, 4);
  Rec(line, 5.0, 1.0, 1.0, "#off", {"a", "b", "c"});
  pSfChainDataAddLine(cd, nullptr, 205, 0);
  cd->exact3dMode = 1;
  cd->corridorWidth = 12.5;
  cd->expandStartEnd[1] = 3.0;

  SfChainData* dst = SfChainDataCreate();
  pSfChainDataAddLine(dst, nullptr, 999, 1);  // replaced by the copy
  vSfChainDataCopy(dst, cd);
  EXPECT_TRUE(boSfChainDataEqual(dst, cd));
  EXPECT_EQ(pSfChainDataFindLine(dst, 999), nullptr);
  SfChainDataLine* copied = pSfChainDataFindLine(dst, 101);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(pSfChainDataFirstFlaggedLine(dst), copied);
  // Different record addresses with equal contents show that the copy has records of its own.
  EXPECT_NE(pSfChainDataLineFirstRecord(copied), pSfChainDataLineFirstRecord(line));
  EXPECT_STREQ(sSfChainDataRecordGetValue(copied, pSfChainDataLineFirstRecord(copied), 2), "c");
  EXPECT_EQ(dst->corridorWidth, 12.5);
  EXPECT_EQ(dst->expandStartEnd[1], 3.0);

  vSfChainDataCopy(dst, dst);  // onto itself: nothing
  EXPECT_TRUE(boSfChainDataEqual(dst, cd));
  vSfChainDataRemoveLine(dst, copied);
  EXPECT_FALSE(boSfChainDataEqual(dst, cd));
  // The line belongs to cd, so the call has to check membership before unlinking; otherwise it
  // would take the line out of the wrong object's list.
  vSfChainDataRemoveLine(dst, line);  // a line of another object is left alone
  EXPECT_EQ(pSfChainDataFindLine(cd, 101), line);
  vSfChainDataFree(&dst);
  EXPECT_EQ(dst, nullptr);
  vSfChainDataFree(&dst);  // null: nothing
}

// Values are bounded by the line's field count and by the record's own slots; nothing outside a
// record is ever read or written (the sanitizers would see it).
TEST_F(ChainData, FieldValuesAreBounded) {
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 101, 3);
  SfChainDataRecord* r = Rec(line, 0, 0, 0, "", {"1.5", "two", "3"});
  struct Case {
    bool withLine;
    int index;
    const char* text;
    double number;
  };
  // Readable cases carry a text and refused ones "". With a line the limit is its field count,
  // without one the record's slot count; both are 3 here, so index 2 works and 3 fails either way.
  // The huge indexes need comparing before an offset is computed: 1 << 30 times a 40-character
  // slot does not fit a 32-bit int.
  const Case cases[] = {
      {true, 0, "1.5", 1.5},  {true, 2, "3", 3.0},     {true, 3, "", 0.0},   {true, -1, "", 0.0},
      {true, 1 << 30, "", 0.0}, {false, 2, "3", 3.0},  {false, 3, "", 0.0},  {false, -5, "", 0.0},
      {false, 1000000, "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withLine << " " << c.index);
    const SfChainDataLine* l = c.withLine ? line : nullptr;
    // Earlier cases may have written "new" into a field, so the three values are restored before
    // each one.
    for (int i = 0; i < 3; ++i) vSfChainDataRecordSetValue(line, r, i, i == 0 ? "1.5" : i == 1 ? "two" : "3");
    EXPECT_STREQ(sSfChainDataRecordGetValue(l, r, c.index), c.text);
    EXPECT_EQ(dSfChainDataRecordGetValue(l, r, c.index), c.number);
    vSfChainDataRecordSetValue(l, r, c.index, "new");  // refused exactly where the read is
    EXPECT_STREQ(sSfChainDataRecordGetValue(l, r, c.index), *c.text ? "new" : "");
  }
  // Null record; a text longer than a slot keeps its first 39 characters.
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, nullptr, 0), "");
  EXPECT_EQ(dSfChainDataRecordGetValue(line, nullptr, 0), 0.0);
  vSfChainDataRecordSetValue(line, nullptr, 0, "x");
  const std::string longText(60, 'v');
  vSfChainDataRecordSetValue(line, r, 0, longText.c_str());
  EXPECT_EQ(std::string(sSfChainDataRecordGetValue(line, r, 0)), longText.substr(0, 39));
  // A null text empties the field.
  vSfChainDataRecordSetValue(line, r, 0, nullptr);
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, r, 0), "");

  // A line of no fields: records have no slots at all.
  SfChainDataLine* bare = pSfChainDataAddLine(cd, nullptr, 102, 0);
  // With no slots in the record, even index 0 has to be refused when no line is passed to supply a
  // limit.
  SfChainDataRecord* b = Rec(bare, 0, 0, 0);
  vSfChainDataRecordSetValue(nullptr, b, 0, "x");
  EXPECT_STREQ(sSfChainDataRecordGetValue(nullptr, b, 0), "");
  // A negative field count creates no line and gives null.
  EXPECT_EQ(pSfChainDataAddLine(cd, nullptr, 103, -1), nullptr);
}

TEST_F(ChainData, Exact3dModeDecidesThePlanOffset) {
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 101, 1);
  SfChainDataRecord* r = Rec(line, 0, 100.0, 200.0);
  r->z = 7.0;
  for (int exact : {0, 1}) {
    SCOPED_TRACE(exact);
    vSfChainDataSetExact3d(cd, exact);
    // Clears what the inexact pass stored. In exact mode the setters store nothing, so a leftover
    // 1.25 would make the check of offs[0] fail.
    r->offs[0] = r->offs[1] = 0.0f;
    vSfChainDataRecordSetDx(cd, r, 1.25);
    vSfChainDataRecordSetDy(cd, r, -0.5);
    // Both offsets have an exact float form, which lets the tests compare with EXPECT_EQ after the
    // trip through the float array.
    const double dx = exact ? 0.0 : 1.25, dy = exact ? 0.0 : -0.5;
    EXPECT_EQ(r->offs[0], static_cast<float>(dx));  // not stored in exact mode
    EXPECT_EQ(dSfChainDataRecordGetDx(cd, r), dx);
    EXPECT_EQ(dSfChainDataRecordGetDy(cd, r), dy);
    EXPECT_EQ(dSfChainDataRecordGetX(cd, r), 100.0 + dx);
    EXPECT_EQ(dSfChainDataRecordGetY(cd, r), 200.0 + dy);
    GeoPoint3d p;
    EXPECT_EQ(pSfChainDataRecordGetPoint(cd, &p, r), &p);
    EXPECT_EQ(p.x, 100.0 + dx);
    EXPECT_EQ(p.y, 200.0 + dy);
    // The plan offsets shift x and y only; z comes straight from the record.
    EXPECT_EQ(p.z, 7.0);
  }
  // Stored offsets read as 0 once exact mode is on.
  vSfChainDataSetExact3d(cd, 0);
  vSfChainDataRecordSetDx(cd, r, 2.0);
  // Switching the mode hides the offset without erasing it: x reads 100 here, and the stored 2.0
  // shows again below when no object is passed.
  vSfChainDataSetExact3d(cd, 1);
  EXPECT_EQ(dSfChainDataRecordGetX(cd, r), 100.0);
  // Null objects: nothing happens, zero values.
  EXPECT_EQ(dSfChainDataRecordGetX(cd, nullptr), 0.0);
  vSfChainDataRecordSetDx(cd, nullptr, 1.0);
  EXPECT_EQ(dSfChainDataRecordGetDx(nullptr, r), 2.0);  // no object: not exact
  // For a null record the output point must keep its values, so callers cannot count on it being
  // zeroed.
  GeoPoint3d untouched{5, 5, 5};
  pSfChainDataRecordGetPoint(cd, &untouched, nullptr);
  EXPECT_EQ(untouched.x, 5.0);
}

TEST_F(ChainData, ActivityAndTypeDefaults) {
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 101, 3);
  SfChainDataRecord* a = Rec(line, 0, 0, 0, "A");
  // Two inactive records in a row make the neighbour search loop: stepping over just one would
  // land on "#2" instead of d. A leading '#' marks a record inactive, while an empty mark is
  // active.
  SfChainDataRecord* off1 = Rec(line, 1, 0, 0, "#1");
  Rec(line, 2, 0, 0, "#2");
  SfChainDataRecord* d = Rec(line, 3, 0, 0, "");
  EXPECT_TRUE(boSfChainDataRecordIsActive(a));
  EXPECT_TRUE(boSfChainDataRecordIsActive(d));
  EXPECT_FALSE(boSfChainDataRecordIsActive(off1));
  EXPECT_FALSE(boSfChainDataRecordIsActive(nullptr));
  EXPECT_EQ(pSfChainDataRecordNextActive(a), d);
  EXPECT_EQ(pSfChainDataRecordPrevActive(d), a);
  EXPECT_EQ(pSfChainDataRecordNextActive(d), nullptr);
  EXPECT_EQ(pSfChainDataRecordPrevActive(a), nullptr);
  EXPECT_EQ(pSfChainDataLineLastRecord(line), d);

  // Text offsets from both drawings; defaults only for the fields the line holds.
  SfChainType t = Type(101, 5);
  t.plan.TextDx = 2.0f;
  t.plan.TextDy = 3.0f;
  t.section.TextDx = 4.0f;
  t.section.TextDy = 5.0f;
  for (int i = 0; i < 5; ++i) std::snprintf(t.fieldDefaults[i], sizeof t.fieldDefaults[i], "d%d", i);
  vSfChainDataRecordFromType(line, a, &t);
  // Slot 2 comes from the plan's TextDx and slot 5 from the section's TextDy; slots 0 and 1 hold
  // the record's own plan offset.
  EXPECT_EQ(a->offs[2], 2.0f);
  EXPECT_EQ(a->offs[5], 5.0f);
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, a, 2), "d2");
  EXPECT_STREQ(sSfChainDataRecordGetValue(line, a, 3), "");
}

TEST_F(ChainData, OffsetPointOnAStraightRunAndAtACorner) {
  struct Case {
    const char* what;
    std::initializer_list<GeoPoint2d> points;  // the records in order
    const char* marks;                        // '#' marks an inactive record, '.' an active one
    int at;                                    // the record asked
    double d;
    GeoPoint2d expected;
  };
  const double r2 = std::sqrt(2.0);
  // The result is a displacement from the record, not a position, and a positive distance goes to
  // the right of the running direction. At the corner east then north, the lines offset by 2 are y
  // = -2 and x = 12; they meet at (12, -2), which is (2, -2) from the record at (10, 0). In the
  // reversal the two offset lines are parallel and never meet, so a finite result is expected
  // there. An inactive record, or one without neighbours, gives (0, 0).
  const Case cases[] = {
      {"straight, middle", {{0, 0}, {10, 0}, {20, 0}}, "...", 1, 2.0, {0, -2}},
      {"straight, first", {{0, 0}, {10, 0}, {20, 0}}, "...", 0, 2.0, {0, -2}},
      {"straight, last", {{0, 0}, {10, 0}, {20, 0}}, "...", 2, 2.0, {0, -2}},
      {"left to the left", {{0, 0}, {10, 0}, {20, 0}}, "...", 1, -2.0, {0, 2}},
      {"corner east then north", {{0, 0}, {10, 0}, {10, 10}}, "...", 1, 2.0, {2, -2}},
      {"corner east then south", {{0, 0}, {10, 0}, {10, -10}}, "...", 1, 2.0, {-2, -2}},
      {"diagonal", {{0, 0}, {10, 10}, {20, 20}}, "...", 1, r2, {1, -1}},
      {"inactive neighbour skipped", {{0, 0}, {5, 5}, {10, 0}, {10, 10}}, ".#..", 2, 2.0, {2, -2}},
      {"reversal", {{0, 0}, {10, 0}, {0, 0}}, "...", 1, 2.0, {-2, -2}},
      {"inactive record", {{0, 0}, {10, 0}, {20, 0}}, ".#.", 1, 2.0, {0, 0}},
      {"alone", {{0, 0}}, ".", 0, 2.0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 101, 0);
    std::vector<SfChainDataRecord*> recs;
    int i = 0;
    for (const GeoPoint2d& p : c.points) {
      // All records have chainage 0, so direction can only come from the points and their order.
      recs.push_back(Rec(line, 0, p.x, p.y, c.marks[i] == '#' ? "#" : ""));
      ++i;
    }
    // Starting from 9 shows that the output is written even where the expected displacement is
    // zero.
    GeoPoint2d out{9, 9};
    EXPECT_EQ(pSfChainDataRecordOffsetPoint(&out, recs[static_cast<size_t>(c.at)], c.d), &out);
    EXPECT_NEAR(out.x, c.expected.x, 1e-9);
    EXPECT_NEAR(out.y, c.expected.y, 1e-9);
    vSfChainDataRemoveLine(cd, line);
  }
}

TEST_F(ChainData, ReshapeToTheTypesFieldCount) {
  SfChainDataLine* first = pSfChainDataAddLine(cd, nullptr, 101, 3);
  SfChainDataLine* narrow = pSfChainDataAddLine(cd, nullptr, 102, 3);
  SfChainDataLine* unknown = pSfChainDataAddLine(cd, nullptr, 103, 3);
  vSfChainDataLineSetFlag(first, 7);
  // The three lines start with identical contents, so differences afterwards come only from what
  // the registry says about their types.
  for (SfChainDataLine* l : {first, narrow, unknown}) {
    SfChainDataRecord* r = Rec(l, 12.5, 1.0, 2.0, "ABCDEFGHIJK", {"a", "b", "c"});
    r->z = 3.0;
    r->value = 4.0;
    r->offs[5] = 6.0f;
    Rec(l, 20.0, 1.0, 2.0, "#", {"x", "y", "z"});
  }
  SfChainTypeRegistry reg;
  // Type 103 is left out, so its line has nothing to be reshaped to.
  reg.types = {Type(101, 5), Type(102, 2)};
  // Widening replaces the line, so `first` must not be used after this call; `narrow` and
  // `unknown` remain valid.
  vSfChainDataReshape(cd, &reg);

  // 3 -> 5: a new line in the old one's place, values kept, two empty ones added.
  SfChainDataLine* wide = pSfChainDataFirstLine(cd);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->typeId, 101);
  EXPECT_EQ(wide->fieldCount, 5);
  EXPECT_EQ(wide->flag, 7);
  EXPECT_EQ(pSfChainDataNextLine(wide), narrow);
  SfChainDataRecord* r = pSfChainDataLineFirstRecord(wide);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->chain, 12.5);
  EXPECT_EQ(r->z, 3.0);
  EXPECT_EQ(r->value, 4.0);
  EXPECT_EQ(r->offs[5], 6.0f);
  EXPECT_STREQ(r->mark, "ABCDEFGHIJK");
  const char* expected[] = {"a", "b", "c", "", ""};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(sSfChainDataRecordGetValue(wide, r, i), expected[i]) << i;
  // The added slots must be writable too, not merely read as empty.
  vSfChainDataRecordSetValue(wide, r, 4, "new");
  EXPECT_STREQ(sSfChainDataRecordGetValue(wide, r, 4), "new");
  // The second record has to move across as well, inactive or not.
  EXPECT_STREQ(sSfChainDataRecordGetValue(wide, pSfChainDataRecordNext(r), 2), "z");
  EXPECT_EQ(iDLinkCount(&wide->records), 2);

  // 3 -> 2: the same records, field 2 out of reach; an unknown type stays.
  EXPECT_EQ(narrow->fieldCount, 2);
  EXPECT_EQ(iDLinkCount(&narrow->records), 2);
  EXPECT_STREQ(sSfChainDataRecordGetValue(narrow, pSfChainDataLineFirstRecord(narrow), 1), "b");
  EXPECT_STREQ(sSfChainDataRecordGetValue(narrow, pSfChainDataLineFirstRecord(narrow), 2), "");
  EXPECT_EQ(unknown->fieldCount, 3);
  EXPECT_EQ(iDLinkCount(&cd->lines), 3);
  vSfChainDataReshape(cd, nullptr);  // no registry: nothing changes
  EXPECT_EQ(pSfChainDataFirstLine(cd), wide);
}

TEST_F(ChainData, RecordOnTheAlignment) {
  SfAlignLineSet* set = SfAlignCreate();
  GrLine* line = SfAlignCreateLineWithId(set, 1, 0);
  // The alignment runs 100 east and then 100 north, with its corner at (100, 0).
  for (GeoPoint3d p : {GeoPoint3d{0, 0, 0}, GeoPoint3d{100, 0, 0}, GeoPoint3d{100, 100, 0}}) LiLineAddP(line, nullptr, p);
  SfChainDataLine* cl = pSfChainDataAddLine(cd, nullptr, 101, 0);
  struct Case {
    double x, y;
    bool on;
  };
  // Beside a segment, 0.004 still counts as on the line and 0.006 does not. Being close is not
  // enough near a vertex: (0.004, 0) lies on the first segment and (100.003, 0) is only 0.003 from
  // the corner, yet both are expected to be off.
  const Case cases[] = {
      {50, 0, true},        {50, 0.004, true}, {50, 0.006, false}, {100, 50, true},
      {0.004, 0, false},    {100.003, 0, false}, {50, 20, false},  {300, 300, false},
  };
  for (const Case& c : cases) {
    SfChainDataRecord* r = Rec(cl, 0, c.x, c.y);
    EXPECT_EQ(boSfChainDataRecordOnLine(line, r), c.on) << c.x << " " << c.y;
    EXPECT_FALSE(boSfChainDataRecordOnLine(nullptr, r));
  }
  vSfAlignFree(&set);
}

TEST_F(ChainData, HeightRange) {
  SfChainTypeRegistry reg;
  reg.types = {Type(101, 4, 1), Type(119, 1, 3), Type(130, 1, 0)};
  // Reuses the line of a type if there is one, so both records of type 130 end up on the same
  // line.
  auto add = [&](int typeId, double chain, double value, std::initializer_list<const char*> fields) {
    SfChainDataLine* l = pSfChainDataFindLine(cd, typeId);
    if (!l) l = pSfChainDataAddLine(cd, nullptr, typeId, 4);
    Rec(l, chain, 0, 0, "", fields)->value = value;
  };
  // The starting limits tell the two failures apart: with a null list they stay 1 and 2, with an
  // empty list they are set to kUndef.
  double min = 1.0, max = 2.0;
  EXPECT_FALSE(boSfChainDataHeightRange(&reg, nullptr, nullptr, &min, &max));
  EXPECT_EQ(min, 1.0);  // untouched
  EXPECT_FALSE(boSfChainDataHeightRange(&reg, &cd->lines, nullptr, &min, &max));
  EXPECT_EQ(min, kUndef);

  add(101, 10.0, 5.0, {"3.5", "9.0"});    // band: value and fields 0, 1
  add(119, 15.0, 100.0, {"200"});         // InfoType 3: skipped
  add(130, 20.0, 6.0, {"-50"});           // value only
  add(777, 30.0, -2.0, {"-70"});          // type unknown: value only
  add(130, 40.0, kUndef, {});             // undefined heights do not count
  struct Case {
    bool ranged;
    DblRange range;
    bool found;
    double min, max;
  };
  // Range ends are inclusive. From 10 to 20, the records at 10 and 20 count: 5, 3.5, 9 and 6 give
  // 3.5 to 9. From 15 to 25 only the value 6 at 20 is left, because the record at 15 is skipped by
  // its type. From 31 to 50 there is only the undefined value at 40, so nothing is found. Without
  // a range, -2 at 30 becomes the minimum, while -50 and -70 are ignored as field texts.
  const Case cases[] = {
      {false, {}, true, -2.0, 9.0},
      {true, {10.0, 20.0}, true, 3.5, 9.0},
      {true, {15.0, 25.0}, true, 6.0, 6.0},
      {true, {31.0, 50.0}, false, kUndef, kUndef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.lo << " " << c.range.hi);
    EXPECT_EQ(boSfChainDataHeightRange(&reg, &cd->lines, c.ranged ? &c.range : nullptr, &min, &max), c.found);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
  }
  // Without a registry every record counts its value only.
  EXPECT_TRUE(boSfChainDataHeightRange(nullptr, &cd->lines, nullptr, &min, &max));
  // The 100 at chainage 15 now counts, as no type says to skip it; its field text "200" still does
  // not, and neither does 9.0.
  EXPECT_EQ(max, 100.0);
}

}  // namespace
