// The alignment line set: identifiers, centre line, fields, sorting, labels and copies.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"

namespace {

// Gives each test a new, empty set. TearDown frees whatever the pointer holds at that time, so a
// test may free the set itself and put another in its place, but must not leave a freed set there.
class AlignSet : public ::testing::Test {
 protected:
  void TearDown() override { vSfAlignFree(&set); }

  // Returns null when the identifier is already taken, which some tests rely on.
  GrLine* Add(int id, int is3d = 0) { return SfAlignCreateLineWithId(set, id, is3d); }
  // Lists the identifiers in the order the lines stand in the set, so it shows the effect of
  // insertion and sorting as well as which lines exist.
  std::vector<long> Ids() const {
    std::vector<long> ids;
    for (GrLine* l = LiLinesGetFirst(set->lines); l; l = LiLinesGetNext(set->lines, l)) ids.push_back(lLiLineGetID(l));
    return ids;
  }
  // Turns a missing value into a visible marker. A std::string cannot be built from a null
  // pointer, and the tests need to tell a missing value from an empty one.
  std::string Field(const GrLine* line, const char* name) const {
    const char* text = sViFieldsGetFieldByName(pViLFieldsGet(set->lines), line, name);
    return text ? text : "<null>";
  }

  SfAlignLineSet* set = SfAlignCreate();
};

TEST_F(AlignSet, NextIdIsOneAboveTheHighest) {
  struct Case {
    std::vector<int> ids;
    int next;
  };
  // An empty set starts at 1, and the order of the lines does not matter: 3 and 7 give 8 either
  // way round. Negative identifiers do not pull the result down, so 0 and -4 give 1.
  const Case cases[] = {{{}, 1}, {{3, 7}, 8}, {{7, 3}, 8}, {{0, -4}, 1}, {{-4, 1}, 2}};
  for (const Case& c : cases) {
    // Without this the lines of the previous case would still count towards the highest
    // identifier.
    vSfAlignClear(set);
    for (int id : c.ids) Add(id);
    EXPECT_EQ(iSfAlignNextLineId(set), c.next) << c.ids.size();
  }
  EXPECT_EQ(iSfAlignNextLineId(nullptr), 1);
}

TEST_F(AlignSet, CreateWithIdKeepsIdsAscendingAndRefusesATakenOne) {
  ASSERT_NE(Add(5), nullptr);
  ASSERT_NE(Add(2), nullptr);
  GrLine* nine = Add(9, 1);
  ASSERT_NE(nine, nullptr);
  EXPECT_TRUE(boLiLineIs3d(nine));
  EXPECT_EQ(Ids(), (std::vector<long>{2, 5, 9}));
  // A refusal returns null and leaves the set as it was; the list is compared again to show that
  // no half-made line stays behind.
  EXPECT_EQ(Add(5), nullptr);
  EXPECT_EQ(Ids(), (std::vector<long>{2, 5, 9}));
  // Identifier 5 was added first but stands second, because 2 was placed in front of it.
  EXPECT_EQ(pSfAlignFindLineById(set, 5), LiLinesGetNext(set->lines, LiLinesGetFirst(set->lines)));
  EXPECT_EQ(pSfAlignFindLineById(set, 4), nullptr);
  // A line made without identifier goes where it is asked to.
  GrLine* front = SfAlignCreateLineBefore(set, LiLinesGetFirst(set->lines), 0);
  EXPECT_EQ(LiLinesGetFirst(set->lines), front);
}

TEST_F(AlignSet, CentreLineIsTheFirstWithANonZeroClReading) {
  GrLine* one = Add(1);
  Add(2);
  GrLine* centre = SfAlignAddCentreLine(set);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(lLiLineGetID(centre), 3);
  EXPECT_EQ(Field(centre, "CL"), "1");
  EXPECT_EQ(Field(centre, "NAME"), "Arm, CL");
  EXPECT_FALSE(boLiLineIs3d(centre));
  EXPECT_EQ(pSfAlignFindCentreLine(set), centre);

  struct Case {
    const char* cl;
    int reading;
  };
  // The field is read as a whole number: leading blanks are skipped, text without digits gives 0,
  // and a value too large for an int is held at 2147483647 instead of wrapping round to something
  // that might be 0.
  const Case cases[] = {{"0", 0}, {"", 0}, {"2", 2}, {" 1", 1}, {"x", 0}, {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    vLiLineSetField(set->lines, one, "CL", c.cl);
    EXPECT_EQ(iSfAlignLineIsCentre(set->lines, one), c.reading) << c.cl;
    EXPECT_EQ(pSfAlignFindCentreLine(set), c.reading ? one : centre) << c.cl;
  }
  vSfAlignLineSetCentre(set->lines, one, 0);
  // Unmarking writes an empty text, not "0". Both read as 0, but code that compares the text
  // itself would see a difference.
  EXPECT_EQ(Field(one, "CL"), "");
  EXPECT_EQ(iSfAlignLineIsCentre(set->lines, Add(4)), 0);  // no field value at all
}

TEST_F(AlignSet, DefaultSetHoldsOneCentreLine) {
  SfAlignLineSet* def = SfAlignCreateDefault();
  ASSERT_NE(def, nullptr);
  // The set and its line belong to the caller here, not to the fixture, hence the separate free
  // below.
  ASSERT_EQ(iLiLinesGetCount(def->lines), 1);
  GrLine* line = LiLinesGetFirst(def->lines);
  EXPECT_EQ(lLiLineGetID(line), 1);
  EXPECT_EQ(pSfAlignFindCentreLine(def), line);
  EXPECT_FALSE(boSfAlignHasOtherLines(def));
  vSfAlignFree(&def);
  EXPECT_EQ(def, nullptr);
  vSfAlignFree(&def);  // null: nothing
}

TEST_F(AlignSet, FieldsReadAndWrite) {
  GrLine* line = Add(1);
  GrLineSet* lines = set->lines;
  // A text that has not been set comes back as null, whereas the numeric readers below turn the
  // same absence into 0. Callers of the text readers must therefore test for null.
  EXPECT_EQ(sSfAlignLineGetName(lines, line), nullptr);
  EXPECT_EQ(iSfAlignLineGetPCode(lines, line), 0);
  EXPECT_EQ(iSfAlignLineGetExtPCode(lines, line), 0);
  EXPECT_EQ(iSfAlignLineGetLimitation(lines, line), 0);
  EXPECT_FALSE(boSfAlignLineIsInvisible(lines, line));

  vSfAlignLineSetName(lines, line, "Main");
  vSfAlignLineSetGuid(lines, line, "{abc}");
  // Codes are integers holding ten thousand times the number shown in the field. So -10203 is
  // stored as "-1.0203", and 20100 below as "2.01" with its trailing zeros dropped; reading
  // multiplies back to the same integer.
  vSfAlignLineSetPCode(lines, line, -10203);
  vSfAlignLineSetExtModel(lines, line, "model");
  vSfAlignLineSetExtPCode(lines, line, 20100);
  vSfAlignLineSetInvisible(lines, line, true);
  vSfAlignLineSetLimitation(lines, line);
  EXPECT_STREQ(sSfAlignLineGetName(lines, line), "Main");
  EXPECT_STREQ(sSfAlignLineGetGuid(lines, line), "{abc}");
  EXPECT_STREQ(sSfAlignLineGetPCodeText(lines, line), "-1.0203");
  EXPECT_EQ(iSfAlignLineGetPCode(lines, line), -10203);
  EXPECT_STREQ(sSfAlignLineGetExtModel(lines, line), "model");
  EXPECT_STREQ(sSfAlignLineGetExtPCodeText(lines, line), "2.01");
  EXPECT_EQ(iSfAlignLineGetExtPCode(lines, line), 20100);
  EXPECT_TRUE(boSfAlignLineIsInvisible(lines, line));
  EXPECT_EQ(iSfAlignLineGetLimitation(lines, line), 1);
  vSfAlignLineSetInvisible(lines, line, false);
  // Switching the mark off stores "0", unlike the centre mark, which is emptied.
  EXPECT_EQ(Field(line, "INVISIBLE"), "0");

  EXPECT_EQ(pSfAlignFindLineByName(set, "Main"), line);
  // The name search distinguishes upper and lower case.
  EXPECT_EQ(pSfAlignFindLineByName(set, "main"), nullptr);
  EXPECT_EQ(pSfAlignFindLineByGuid(set, "{abc}"), line);
  EXPECT_EQ(pSfAlignFindLineByPCode(set, -10203), line);
  // The sign is part of the code, so 10203 does not find the line with -10203.
  EXPECT_EQ(pSfAlignFindLineByPCode(set, 10203), nullptr);

  vSfAlignLineClearFields(pViLFieldsGet(lines), line);
  // Clearing leaves these fields present but empty, so they read as "" and not as null.
  for (const char* name : {"NAME", "GUID", "PCODE", "EXTERNAL_MODEL", "EXTERNAL_PCODE", "LIMITATION_LINE"})
    EXPECT_EQ(Field(line, name), "") << name;
  EXPECT_EQ(pSfAlignFindLineByName(set, "Main"), nullptr);
}

TEST_F(AlignSet, SortByPCodeIsStable) {
  struct Case {
    std::vector<const char*> codes;  // PCODE per line, null: none
    std::vector<long> order;         // identifiers after the sort
  };
  const Case cases[] = {
      {{"3.01", "1.01", "1.01"}, {2, 3, 1}},
      {{"5", "4", "3", "2", "1"}, {5, 4, 3, 2, 1}},
      {{"1", nullptr, "-1"}, {3, 2, 1}},
      {{"2"}, {1}},
  };
  for (const Case& c : cases) {
    vSfAlignClear(set);
    int id = 1;
    for (const char* code : c.codes) {
      // Identifiers rise with the position in the list, so the expected order can be read as
      // positions in the unsorted input.
      GrLine* line = Add(id++);
      if (code) vLiLineSetField(set->lines, line, "PCODE", code);
    }
    vSfAlignSortByPCode(set);
    EXPECT_EQ(Ids(), c.order) << c.codes.size();
  }
  vSfAlignSortByPCode(nullptr);
}

TEST_F(AlignSet, LabelsShowIdentifierCodeAndName) {
  GrLine* named = Add(3);
  GrLine* bare = Add(-2);
  vSfAlignLineSetName(set->lines, named, "Main");
  vSfAlignLineSetPCode(set->lines, named, 10100);
  EXPECT_STREQ(sSfAlignLineGetIdLabel(set->lines, named), "3-Main");
  // The code 10100 appears in its decimal form, 1.01, and the two labels use different separators:
  // a hyphen after the identifier, a space after the code.
  EXPECT_STREQ(sSfAlignLineGetCodeLabel(set->lines, named), "1.01 Main");
  // Without NAME the name shows empty; without PCODE so does the code.
  EXPECT_STREQ(sSfAlignLineGetIdLabel(set->lines, bare), "-2-");
  EXPECT_STREQ(sSfAlignLineGetCodeLabel(set->lines, bare), " ");
  // The identifier is the low 32 bits of the host identifier, signed.
  vLiLineSetID(set->lines, bare, 0x1FFFFFFFFL);
  // The low half of 0x1FFFFFFFF is 0xFFFFFFFF, which is -1 as a signed number. The second hyphen
  // is the separator before the empty name.
  EXPECT_STREQ(sSfAlignLineGetIdLabel(set->lines, bare), "-1-");
}

TEST_F(AlignSet, OtherLinesAreDeletedOrMarked) {
  GrLine* side = Add(1);
  // The centre line becomes number 2, between two others, so the deletion below has to remove
  // lines on both sides of the one it keeps.
  GrLine* centre = SfAlignAddCentreLine(set);
  Add(3);
  EXPECT_TRUE(boSfAlignHasOtherLines(set));
  vSfAlignMarkLimitationLines(set);
  EXPECT_EQ(iSfAlignLineGetLimitation(set->lines, side), 1);
  EXPECT_EQ(iSfAlignLineGetLimitation(set->lines, centre), 0);
  // An identifier that no line has is ignored.
  vSfAlignDeleteLineById(set, 42);
  EXPECT_EQ(iLiLinesGetCount(set->lines), 3);
  vSfAlignDeleteOtherLines(set);
  EXPECT_EQ(Ids(), (std::vector<long>{2}));
  EXPECT_FALSE(boSfAlignHasOtherLines(set));
}

TEST_F(AlignSet, LinesOwnTheirVerticalAlignmentsAndEquations) {
  GrLine* centre = SfAlignAddCentreLine(set);
  GrLine* other = Add(7);
  EXPECT_FALSE(boSfAlignHasVerLine(set));
  SfVerLine* empty = SfVerLineCreate();
  // The line takes the vertical alignment over, and its owner becomes the set. The test must not
  // free it afterwards.
  vSfAlignLineSetVerLine(set, other, empty);
  EXPECT_EQ(empty->owner, set);
  EXPECT_FALSE(boSfAlignHasVerLine(set));  // a vertical alignment without points does not count
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 0.0, 10.0, 0.0, 0.0);
  vSfAlignLineSetVerLine(set, centre, v);
  EXPECT_TRUE(boSfAlignHasVerLine(set));
  EXPECT_EQ(pSfAlignGetCentreVerLine(set), v);
  // The equations are allocated by the caller and then belong to the line, in the same way as the
  // vertical alignment.
  vSfAlignLineSetChainEqs(centre, new SfChainEqs{{100.0, 150.0, "a"}});
  vSfAlignLineSetStartChain(centre, 12.5);
  EXPECT_EQ(dSfAlignLineGetStartChain(centre), 12.5);
  ASSERT_NE(pSfAlignLineGetChainEqs(centre), nullptr);
  // Deleting a line and freeing the set free what the lines own (the leak checker watches).
  vSfAlignDeleteLine(set, other);
  vSfAlignLineFreeChainEqs(centre);
  // Freeing must also clear the line's pointer; otherwise the set would free the same equations a
  // second time when it goes.
  EXPECT_EQ(pSfAlignLineGetChainEqs(centre), nullptr);
  // These are left on the line on purpose, so that freeing the set in TearDown has something to
  // release.
  vSfAlignLineSetChainEqs(centre, new SfChainEqs(2));
}

// The source gets one of everything a line can carry in these tests: points, start chainage,
// vertical alignment, equations and fields. The target starts with a line of its own that has to
// disappear along with its vertical alignment.
TEST_F(AlignSet, CopyIsDeepAndReplacesTheTarget) {
  GrLine* centre = SfAlignAddCentreLine(set);
  vSfAlignLineSetStartChain(centre, 100.0);
  LiLineAddP2d(centre, nullptr, {0, 0});
  LiLineAddP2d(centre, nullptr, {50, 0});
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 100.0, 10.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 150.0, 11.0, 0.0, 0.0);
  vSfAlignLineSetVerLine(set, centre, v);
  vSfAlignLineSetChainEqs(centre, new SfChainEqs{{120.0, 200.0, "eq"}});
  GrLine* line3d = Add(5, 1);
  LiLineAddP(line3d, nullptr, {1, 2, 3});
  vSfAlignLineSetGuid(set->lines, line3d, "{g}");

  SfAlignLineSet* target = SfAlignCreate();
  GrLine* stale = SfAlignCreateLineWithId(target, 9, 0);
  vSfAlignLineSetName(target->lines, stale, "stale");
  vSfAlignLineSetVerLine(target, stale, SfVerLineCreate());
  // The address of a local variable serves as a recognisable value to compare with; there is no
  // database behind it.
  SfDb* db = reinterpret_cast<SfDb*>(&target);  // only recorded, never read
  vSfAlignCopy(target, set, db);
  EXPECT_EQ(target->database, db);
  // Freeing the source before the checks means that anything still shared would now be read after
  // its release.
  vSfAlignFree(&set);  // the copy must not share anything with its source
  // Hands the copy to the fixture, which frees it in TearDown. From here on both names mean the
  // same set.
  set = target;

  EXPECT_EQ(Ids(), (std::vector<long>{1, 5}));
  GrLine* c = pSfAlignFindCentreLine(target);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Field(c, "NAME"), "Arm, CL");
  EXPECT_EQ(dSfAlignLineGetStartChain(c), 100.0);
  EXPECT_EQ(iLiElmGetCount(c), 2);
  EXPECT_DOUBLE_EQ(dLiLineLength(c), 50.0);
  SfVerLine* cv = pSfAlignLineGetVerLine(c);
  ASSERT_NE(cv, nullptr);
  // The copied vertical alignment must name the new set as its owner, not the one that was just
  // freed.
  EXPECT_EQ(cv->owner, target);
  EXPECT_EQ(iSfVerLineCount(cv), 2);
  EXPECT_EQ(pSfVerLineGetLast(cv)->height, 11.0);
  ASSERT_NE(pSfAlignLineGetChainEqs(c), nullptr);
  EXPECT_EQ(pSfAlignLineGetChainEqs(c)->at(0).name, "eq");
  GrLine* l5 = pSfAlignFindLineById(target, 5);
  EXPECT_TRUE(boLiLineIs3d(l5));
  EXPECT_EQ(Field(l5, "GUID"), "{g}");
  EXPECT_EQ(pSfAlignLineGetVerLine(l5), nullptr);

  // A copy onto itself leaves the set as it was.
  vSfAlignCopy(target, target, nullptr);
  EXPECT_EQ(Ids(), (std::vector<long>{1, 5}));
  // Source and target are the same line here. A copy that released the target's data first would
  // lose both points of the vertical alignment.
  vSfAlignCopyLine(target, c, target, c);
  EXPECT_EQ(iSfVerLineCount(pSfAlignLineGetVerLine(c)), 2);
}

// Gives each test a new database, whose alignment lines have two places: the committed set and an
// edit copy. Asking to edit creates the copy, a commit puts it in the place of the committed set,
// and a discard drops it. Sets handed to the database are freed with it, so the tests do not free
// them.
class AlignSlot : public ::testing::Test {
 protected:
  void TearDown() override { vSfDbDelete(db); }
  SfDb* db = SfDbCreate();
};

TEST_F(AlignSlot, EditCopyOfAnEmptyDatabaseHoldsACentreLine) {
  EXPECT_EQ(pSfDbGetAlignLines(db), nullptr);
  EXPECT_EQ(pSfDbGetCentreLine(db), nullptr);
  // With nothing committed there is nothing to copy, so the edit starts as a default set with one
  // centre line.
  SfAlignLineSet* edit = pSfDbEditAlignLines(db);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(iLiLinesGetCount(edit->lines), 1);
  GrLine* line = LiLinesGetFirst(edit->lines);
  EXPECT_EQ(lLiLineGetID(line), 1);
  EXPECT_FALSE(boLiLineIs3d(line));
  EXPECT_STREQ(sViFieldsGetFieldByName(pViLFieldsGet(edit->lines), line, "CL"), "1");
  EXPECT_EQ(sSfAlignLineGetName(edit->lines, line), nullptr);
  EXPECT_EQ(edit->database, nullptr);  // recorded only once committed
  // A second request returns the same edit copy, so changes made through the first pointer are not
  // lost.
  EXPECT_EQ(pSfDbEditAlignLines(db), edit);
  EXPECT_EQ(pSfDbCurrentAlignLines(db), edit);
  // Opening an edit does not mark the database as changed; the commit below does.
  EXPECT_FALSE(boSfDbIsChanged(db));

  vSfDbCommitAlignLines(db);
  // The commit moves the edit set itself into place without copying it, so pointers to the set and
  // its lines stay valid.
  EXPECT_EQ(pSfDbGetAlignLines(db), edit);
  EXPECT_EQ(pSfDbGetAlignLinesEdit(db), nullptr);
  EXPECT_EQ(edit->database, db);
  EXPECT_TRUE(boSfDbIsChanged(db));
  EXPECT_EQ(pSfDbGetCentreLine(db), line);
  // This layer identifier has no line of its own to refer to in a set with one line, and the
  // centre line is returned.
  EXPECT_EQ(pSfDbGetRefLine(db, lSfLayerIdMake(1, 5)), line);
}

TEST_F(AlignSlot, EditCopiesTheCommittedSetAndDiscardKeepsIt) {
  SfAlignLineSet* committed = SfAlignCreateDefault();
  SfAlignCreateLineWithId(committed, 4, 1);
  // Setting a set directly makes it the committed one at once and records the database in it, but
  // unlike a commit does not mark a change.
  vSfDbSetAlignLines(db, committed);
  EXPECT_EQ(committed->database, db);
  EXPECT_FALSE(boSfDbIsChanged(db));

  SfAlignLineSet* edit = pSfDbEditAlignLines(db);
  ASSERT_NE(edit, committed);
  EXPECT_EQ(edit->database, db);
  EXPECT_EQ(iLiLinesGetCount(edit->lines), 2);
  // The same identifier leads to two different line objects, so deleting from the edit copy cannot
  // reach the committed set.
  EXPECT_NE(pSfAlignFindLineById(edit, 4), pSfAlignFindLineById(committed, 4));
  vSfAlignDeleteOtherLines(edit);
  vSfDbDiscardAlignLines(db);
  EXPECT_EQ(pSfDbGetAlignLinesEdit(db), nullptr);
  EXPECT_EQ(pSfDbGetAlignLines(db), committed);
  // The edit had been reduced to the centre line alone; after the discard the committed set still
  // has both its lines.
  EXPECT_EQ(iLiLinesGetCount(committed->lines), 2);
  EXPECT_FALSE(boSfDbIsChanged(db));
  vSfDbCommitAlignLines(db);  // nothing to commit
  EXPECT_FALSE(boSfDbIsChanged(db));

  // A deep copy of the database carries a set of its own that records the copy.
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  SfAlignLineSet* copied = pSfDbGetAlignLines(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, committed);
  // The copied set must point to the new database; a pointer to the old one would outlive it if
  // that were deleted first.
  EXPECT_EQ(copied->database, copy);
  EXPECT_EQ(iLiLinesGetCount(copied->lines), 2);
  vSfDbDelete(copy);
  EXPECT_GE(lSfDbGetMemPoolGarbage(db), 0);
}

TEST_F(AlignSlot, CentreLineConveniences) {
  SfVerLine* v = SfVerLineCreate();
  vSfDbSetCentreVerLine(db, v);  // no set: the caller keeps it
  SfAlignLineSet* set = SfAlignCreate();
  SfAlignCreateLineWithId(set, 1, 0);
  vSfDbSetAlignLines(db, set);
  vSfDbSetCentreVerLine(db, v);  // no centre line either
  EXPECT_EQ(pSfDbGetCentreVerLine(db), nullptr);
  // A null owner shows that neither attempt took the vertical alignment over, which is why the
  // same object can be offered again below.
  EXPECT_EQ(v->owner, nullptr);

  // The line is added to the set after the database received it. The database looks for the centre
  // line at each call, so the next attempt succeeds without setting the set again.
  GrLine* centre = SfAlignAddCentreLine(set);
  vSfDbSetCentreVerLine(db, v);
  EXPECT_EQ(pSfDbGetCentreVerLine(db), v);
  EXPECT_EQ(v->owner, set);
  EXPECT_EQ(pSfDbGetRefVerLine(db, lSfLayerIdMake(2, 1)), v);
  // Equations that were not set read as null, not as an empty list.
  EXPECT_EQ(pSfDbGetCentreChainEqs(db), nullptr);
  vSfAlignLineSetChainEqs(centre, new SfChainEqs{{10, 20, "x"}});
  ASSERT_NE(pSfDbGetCentreChainEqs(db), nullptr);
  EXPECT_EQ(pSfDbGetCentreChainEqs(db)->size(), 1u);
}

// Readers answer null, 0 or false for a null argument. The calls without a result have no
// expectation; they pass by returning normally.
TEST(AlignSetNull, EveryOperationAcceptsNull) {
  EXPECT_EQ(pSfAlignFindLineById(nullptr, 1), nullptr);
  EXPECT_EQ(pSfAlignFindLineByName(nullptr, "x"), nullptr);
  EXPECT_EQ(pSfAlignFindLineByGuid(nullptr, "x"), nullptr);
  EXPECT_EQ(pSfAlignFindLineByPCode(nullptr, 0), nullptr);
  EXPECT_EQ(pSfAlignFindCentreLine(nullptr), nullptr);
  EXPECT_EQ(SfAlignCreateLineWithId(nullptr, 1, 0), nullptr);
  EXPECT_EQ(SfAlignAddCentreLine(nullptr), nullptr);
  EXPECT_EQ(pSfAlignGetCentreVerLine(nullptr), nullptr);
  EXPECT_FALSE(boSfAlignHasOtherLines(nullptr));
  EXPECT_FALSE(boSfAlignHasVerLine(nullptr));
  EXPECT_EQ(dSfAlignLineGetStartChain(nullptr), 0.0);
  EXPECT_EQ(pSfAlignLineGetVerLine(nullptr), nullptr);
  EXPECT_EQ(pSfAlignLineGetChainEqs(nullptr), nullptr);
  EXPECT_EQ(sSfAlignLineGetName(nullptr, nullptr), nullptr);
  vSfAlignClear(nullptr);
  vSfAlignDeleteLine(nullptr, nullptr);
  vSfAlignLineSetStartChain(nullptr, 1.0);
  vSfAlignLineFreeVerLine(nullptr);
  vSfAlignLineFreeChainEqs(nullptr);
  vSfAlignCopy(nullptr, nullptr, nullptr);
  // A free-standing line has no user record: it reads as 0 and is not written.
  GrLine* loose = LiLineCreate(0, 0, 0);
  vSfAlignLineSetStartChain(loose, 5.0);
  EXPECT_EQ(dSfAlignLineGetStartChain(loose), 0.0);
  // The line belongs to no set, so nothing else would free it.
  vLiLineDelete(loose);
}

}  // namespace
