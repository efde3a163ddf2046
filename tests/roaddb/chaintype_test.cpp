// Chain-data types: registry lookups and user ids, the classification of type codes, field
// inheritance, band geometry and labels, and the settings file: reading types and drawing settings,
// writing them back, and a lossless round trip of the longest entries.
#include "roaddb/chaintype.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "roaddb/chaindata.h"
#include "support/tempdir.h"
#include "vntlib.h"

namespace {

// Builds on vSfChainTypeInit, then numbers the fields f0, f1, ... with defaults d0, d1, .... Two
// types made with the same count therefore share one layout until a test changes a name or flag.
// The loop has no bound of its own, so fieldCount must fit the arrays; the tests use up to 15.
SfChainType Type(int id, int fieldCount = 0, int infoType = 0) {
  SfChainType t;
  vSfChainTypeInit(&t);
  t.id = id;
  t.fieldCount = fieldCount;
  t.InfoType = infoType;
  for (int i = 0; i < fieldCount; ++i) {
    std::snprintf(t.fieldNames[i], sizeof t.fieldNames[i], "f%d", i);
    std::snprintf(t.fieldDefaults[i], sizeof t.fieldDefaults[i], "d%d", i);
  }
  return t;
}

// Two types hold the same definition and identity, field by field.
void ExpectSameType(const SfChainType& a, const SfChainType& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.InfoType, b.InfoType);
  EXPECT_EQ(a.InheritType, b.InheritType);
  EXPECT_EQ(a.OwnerType, b.OwnerType);
  EXPECT_EQ(a.ReflineType, b.ReflineType);
  EXPECT_STREQ(a.Descr, b.Descr);
  EXPECT_STREQ(a.PTheme, b.PTheme);
  EXPECT_STREQ(a.LTheme, b.LTheme);
  // A differing count ends this helper, since the loop would then compare fields that only one
  // type has. The calling test itself carries on.
  ASSERT_EQ(a.fieldCount, b.fieldCount);
  for (int i = 0; i < a.fieldCount; ++i) {
    EXPECT_STREQ(a.fieldNames[i], b.fieldNames[i]) << i;
    EXPECT_STREQ(a.fieldDefaults[i], b.fieldDefaults[i]) << i;
    EXPECT_EQ(a.fieldFlags[i], b.fieldFlags[i]) << i;
  }
}

// Gives each test its own folder and one settings file in it. Write replaces the file's content,
// so a test can go through several phases on the same path, and Entry reads single values back
// from disk to check what the writers left there.
class ChainTypeFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    EXPECT_TRUE(vnt_test::WriteFile(path_, text));
    return path_;
  }
  // Opens the file anew on each call, so it sees what was written and closed before, not a cached
  // state. A missing key gives an empty string, which the tests use to show that an entry is gone.
  std::string Entry(const char* section, const char* key) {
    VntInif* ini = pVntInifOpenPrivate(path_.c_str(), kVntInifRead);
    EXPECT_NE(ini, nullptr);
    std::string value(8192, '\0');
    boVntInifSetSection(ini, section);
    boVntInifGetEntry(ini, key, "", value.data(), static_cast<int>(value.size()));
    vVntInifClose(ini);
    // The buffer keeps its 8192 characters; going through c_str() cuts the result at the first
    // zero byte, so comparisons see the text alone.
    return value.c_str();
  }

  // Must stay declared before path_, whose initializer already asks dir_ for its path.
  vnt_test::TempDir dir_{"chaintypes"};
  std::string path_ = (dir_.path() / "chaindata.ini").string();
};

TEST(ChainTypeRegistry, LookupsAndNextUserId) {
  SfChainTypeRegistry reg;
  EXPECT_EQ(iSfChainTypeNextUserId(&reg), 10000);
  EXPECT_EQ(iSfChainTypeNextUserId(nullptr), 10000);
  struct Case {
    std::initializer_list<int> ids;
    int next;
  };
  // The next id follows the last type in the list, not the highest one: after {12000} it is 12001,
  // but after {12000, 500} it is 10001. A last id below 10000 counts as 10000, and only a list
  // without types gives 10000 itself.
  const Case cases[] = {{{12000}, 12001}, {{500}, 10001}, {{12000, 500}, 10001}, {{10000}, 10001}, {{101, 10005}, 10006}};
  for (const Case& c : cases) {
    reg.types.clear();
    for (int id : c.ids) reg.types.push_back(Type(id));
    EXPECT_EQ(iSfChainTypeNextUserId(&reg), c.next) << reg.types.back().id;
  }
  // The loop leaves its last case, types 101 and 10005, in the registry; the lookups, indexes and
  // label below depend on that.
  reg.infoTypes.push_back({4, "Pipe"});
  EXPECT_EQ(pSfChainTypeFind(&reg, 10005)->id, 10005);
  EXPECT_EQ(pSfChainTypeFind(&reg, 7), nullptr);
  EXPECT_EQ(pSfChainTypeFind(static_cast<SfChainTypeRegistry*>(nullptr), 101), nullptr);
  EXPECT_EQ(iSfChainTypeIndexOf(&reg, 10005), 1);
  EXPECT_EQ(iSfChainTypeIndexOf(&reg, 7), -1);
  EXPECT_EQ(pSfChainInfoTypeFind(&reg, 4)->name, "Pipe");
  EXPECT_EQ(pSfChainInfoTypeFind(&reg, 5), nullptr);
  EXPECT_EQ(SfChainTypeLabel(&reg.types[0]), "101 : ");
  EXPECT_EQ(SfChainTypeRegistryInit(&reg), &reg);
  EXPECT_TRUE(reg.types.empty() && reg.infoTypes.empty());
}

TEST(ChainTypeRegistry, ClassificationOfTypeCodes) {
  struct Case {
    int code, info, owner, refline;
  };
  // The codes sit on both sides of each limit, such as 110 and 111, 120 and 121, or 510 and 511.
  // Where there is an owner it is the code less 10, so 115 gives 105. Code 119 belongs to this
  // owner group as well but has info type 3, not 2.
  const Case cases[] = {
      {100, 0, 0, 0},   {101, 1, 0, 2}, {103, 1, 0, 3}, {105, 1, 0, 2}, {107, 1, 0, 2}, {108, 1, 0, 3},
      {109, 1, 0, 3},   {110, 1, 0, 0}, {111, 2, 101, 0}, {115, 2, 105, 0}, {119, 3, 109, 0},
      {120, 2, 110, 0}, {121, 0, 0, 0}, {500, 0, 0, 0}, {501, 4, 0, 0}, {510, 4, 0, 0}, {511, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iSfChainTypeDefaultInfoType(c.code), c.info) << c.code;
    EXPECT_EQ(iSfChainTypeDefaultOwnerType(c.code), c.owner) << c.code;
    EXPECT_EQ(iSfChainTypeDefaultReflineType(c.code), c.refline) << c.code;
  }
  SfChainType user = Type(10000);
  EXPECT_TRUE(boSfChainTypeIsUser(&user));
  EXPECT_TRUE(boSfChainTypeIsOwnUser(&user));
  // The id stays a user id; the base type alone turns an own user type into an inherited one.
  user.InheritType = 101;
  EXPECT_TRUE(boSfChainTypeIsInherited(&user));
  EXPECT_FALSE(boSfChainTypeIsOwnUser(&user));
  EXPECT_FALSE(boSfChainTypeIsUserId(9999));
}

TEST(ChainTypeRegistry, InheritedFields) {
  SfChainTypeRegistry reg;
  // The base has fields f0 to f2, info type 1 and a flag on field 1. Each case starts from a type
  // that differs from it in one respect.
  reg.types = {Type(101, 3, 1)};
  reg.types[0].fieldFlags[1] = 1;
  struct Case {
    const char* what;
    SfChainType user;
    bool changed;
    bool defaultsTaken;
  };
  // Names, count and flags match the base, leaving only a default that differs. The result of
  // boSfChainTypeInheritFields reports a change of layout, so it stays false here although the
  // default is replaced by d0.
  SfChainType sameLayout = Type(10001, 3);
  sameLayout.fieldFlags[1] = 1;
  std::strcpy(sameLayout.fieldDefaults[0], "other");
  SfChainType renamed = sameLayout;
  std::strcpy(renamed.fieldNames[2], "old");
  // With two fields against the base's three, the type's defaults no longer line up with the
  // base's. The names and flags are taken over, but "kept" has to survive in field 0.
  SfChainType fewer = Type(10001, 2);
  std::strcpy(fewer.fieldDefaults[0], "kept");
  const Case cases[] = {
      {"same layout: defaults taken, no change reported", sameLayout, false, true},
      {"a renamed field", renamed, true, true},
      {"another count: names taken, defaults not", fewer, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfChainType t = c.user;
    t.InheritType = 101;
    EXPECT_EQ(boSfChainTypeInheritFields(&reg, &t), c.changed);
    EXPECT_EQ(t.fieldCount, 3);
    EXPECT_EQ(t.InfoType, 1);
    EXPECT_STREQ(t.fieldNames[2], "f2");
    EXPECT_EQ(t.fieldFlags[1], 1);
    EXPECT_STREQ(t.fieldDefaults[0], c.defaultsTaken ? "d0" : c.user.fieldDefaults[0]);
  }
  SfChainType orphan = Type(10002, 1);
  // No type 555 is registered, so there is nothing to inherit from: the call reports no change and
  // the single field stays.
  orphan.InheritType = 555;
  EXPECT_FALSE(boSfChainTypeInheritFields(&reg, &orphan));
  EXPECT_EQ(orphan.fieldCount, 1);
  vSfChainTypeInheritDefinition(&reg, &orphan);  // no base: unchanged
  EXPECT_EQ(orphan.fieldCount, 1);
  orphan.InheritType = 101;
  vSfChainTypeInheritDefinition(&reg, &orphan);
  EXPECT_EQ(orphan.fieldCount, 3);
  EXPECT_EQ(orphan.InfoType, 1);
  // Inheriting a definition must not take the base's id, or the user type could no longer be found
  // under its own.
  EXPECT_EQ(orphan.id, 10002);
}

TEST(ChainTypeRegistry, BandEdgesAndWidthLabel) {
  SfChainData* cd = SfChainDataCreate();
  SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, 103, 6);
  // The order of the two records matters: the band of a ends with the width of b, and b, being
  // last, has no next record to end with.
  SfChainDataRecord* a = pSfChainDataLineAddRecord(line);
  SfChainDataRecord* b = pSfChainDataLineAddRecord(line);
  // Field 3 is the width, fields 0 and 1 are the offsets at the start and the end. Fields 4 and 5
  // only serve the label, as its unit and its prefix.
  const char* av[] = {"1", "2.5", "", "4", "mm", "DN"};
  for (int i = 0; i < 6; ++i) vSfChainDataRecordSetValue(line, a, i, av[i]);
  vSfChainDataRecordSetValue(line, b, 3, "0.6");

  SfChainType band = Type(103, 6, 1);
  band.ReflineType = 3;
  double e[8];
  EXPECT_EQ(pSfChainTypeGetBandEdges(&band, e, line, a), e);
  // e0 = -4/2 + 1 + 4/2 = 1, inner -3; the end uses the next record's width and field 1.
  const double expected[8] = {4, 1, 1, -3, 0.6, 2.5, 2.5, 1.9};
  // At the end the width is 0.6 and the offset 2.5, so one edge is -0.6/2 + 2.5 + 0.6/2 = 2.5 and
  // the other 2.5 - 0.6 = 1.9. Slots 0 and 4 hold the two widths. The tolerance is needed because
  // 0.6 and 1.9 have no exact binary form.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(e[i], expected[i], 1e-12) << i;
  pSfChainTypeGetBandEdges(&band, e, line, b);  // the last record: end width 0
  EXPECT_EQ(e[4], 0.0);
  // The label multiplies the width by 1000, so 4 is shown as 4000 and 0.6 as 600. Record b has no
  // prefix or unit, and the spaces that would separate them are left out too.
  EXPECT_EQ(SfChainTypeWidthLabel(&band, line, a), "DN 4000 mm");
  EXPECT_EQ(SfChainTypeWidthLabel(&band, line, b), "600");

  SfChainType plain = Type(120, 6, 2);
  // e still holds the edges of b, so the zeros show that the call clears the slots for a type that
  // has no band.
  pSfChainTypeGetBandEdges(&plain, e, line, a);
  for (double v : e) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(SfChainTypeWidthLabel(&plain, line, a), "");

  struct Shift {
    int refline;
    double side, down, up;
  };
  // With width 4 the side offset is half of it, positive for reflines 1 and 2, negative for 3 and
  // 4, and zero without a refline. The down and up shifts move 10 by twice the width, 8, or not at
  // all: reflines 2 and 4 go down to 2, the others go up to 18.
  for (const Shift& s : {Shift{1, 2, 10, 18}, Shift{2, 2, 2, 10}, Shift{3, -2, 10, 18}, Shift{4, -2, 2, 10},
                         Shift{0, 0, 10, 18}}) {
    EXPECT_EQ(dSfChainRefSideOffset(s.refline, 4), s.side) << s.refline;
    EXPECT_EQ(dSfChainRefShiftDown(s.refline, 10, 4), s.down) << s.refline;
    EXPECT_EQ(dSfChainRefShiftUp(s.refline, 10, 4), s.up) << s.refline;
  }
  vSfChainDataFree(&cd);
}

TEST_F(ChainTypeFile, ReadTypesAndInfoTypes) {
  std::string seventeen = "Fields:(";
  for (int i = 0; i < 17; ++i) seventeen += (i ? ";" : "") + std::string("n") + std::to_string(i) + ",v" + std::to_string(i);
  seventeen += ")";
  // Type 115 stands before 10001 because the user type takes its layout from a base that has been
  // read already. The keys 0 and x give no type, the unknown item is passed over, and InfoType:
  // without a value must not swallow the Descr that follows it.
  Write("[ChainDataInfoTypes]\n1=Band more words\n4=\"Pipe run\"\n"
        "[ChainDataTypes]\n"
        "115=Descr:\"Cable duct\" " + seventeen + "\n"
        "10001=Descr:User InfoType:4 InheritType:115 OwnerType:9 ReflineType:4 PTheme:\"P t\" LTheme:L "
        "Fields:(a,1;b,2,s;,orphan;c) Unknown:5\n"
        "0=Descr:zero\n"
        "x=Descr:text\n"
        "108=InfoType: Descr:Kerb\n");
  SfChainTypeRegistry reg;
  // Both switches are off. With the third argument set to 1 a user type keeps the fields of its
  // own entry; with the fourth set to 1 types already in the registry are updated and the file may
  // be written back.
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &reg, 0, 0), 1);
  ASSERT_EQ(reg.infoTypes.size(), 2u);
  // An unquoted name ends at the first blank, so "Band more words" gives Band; quotes keep both
  // words of the other name.
  EXPECT_EQ(reg.infoTypes[0].name, "Band");
  EXPECT_EQ(reg.infoTypes[1].id, 4);
  EXPECT_EQ(reg.infoTypes[1].name, "Pipe run");
  ASSERT_EQ(reg.types.size(), 3u);

  const SfChainType& duct = reg.types[0];
  EXPECT_STREQ(duct.Descr, "Cable duct");
  EXPECT_EQ(duct.InfoType, 2);  // from the code
  EXPECT_EQ(duct.OwnerType, 105);
  EXPECT_EQ(duct.fieldCount, 15);  // 17 given, 15 kept
  EXPECT_STREQ(duct.fieldNames[14], "n14");

  // The user type inherits the layout of 115 (read before it).
  const SfChainType& user = reg.types[1];
  // Inheritance replaces the entry's four fields and its info type 4, but the owner, the refline
  // and the themes stay as the entry gives them.
  EXPECT_EQ(user.InheritType, 115);
  EXPECT_EQ(user.OwnerType, 9);
  EXPECT_EQ(user.ReflineType, 4);
  EXPECT_STREQ(user.PTheme, "P t");
  EXPECT_STREQ(user.LTheme, "L");
  EXPECT_EQ(user.fieldCount, 15);
  EXPECT_EQ(user.InfoType, 2);  // the base's

  const SfChainType& kerb = reg.types[2];
  EXPECT_EQ(kerb.InfoType, 1);  // an item without a value keeps the default
  EXPECT_EQ(kerb.ReflineType, 3);

  // The fields one by one, without the inheritance.
  Write("[ChainDataTypes]\n10001=Fields:(a,1;b,2,s;,orphan;c;long_name_of_more_than_19,default_longer_than_19)\n");
  SfChainTypeRegistry own;
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &own, 1, 0), 1);
  const SfChainType& t = own.types[0];
  ASSERT_EQ(t.fieldCount, 5);
  // A field without a name keeps its place in the list but loses its default, so "orphan" is gone.
  // Names and defaults are both cut at 19 characters.
  const char* names[] = {"a", "b", "", "c", "long_name_of_more_t"};
  const char* defaults[] = {"1", "2", "", "", "default_longer_than"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(t.fieldNames[i], names[i]) << i;
    EXPECT_STREQ(t.fieldDefaults[i], defaults[i]) << i;
    // The third part of a field, the s in "b,2,s", sets its flag.
    EXPECT_EQ(t.fieldFlags[i], i == 1 ? 1 : 0) << i;
  }

  // An entry far longer than any read buffer is still read to its end.
  Write("[ChainDataTypes]\n10009=Note:" + std::string(5000, 'n') + " Fields:(last,one)\n");
  SfChainTypeRegistry padded;
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &padded, 1, 0), 1);
  ASSERT_EQ(padded.types[0].fieldCount, 1);
  EXPECT_STREQ(padded.types[0].fieldDefaults[0], "one");

  EXPECT_EQ(vSfChainTypeRegistryRead(nullptr, &own, 0, 0), 0);
  EXPECT_EQ(vSfChainTypeRegistryRead("", &own, 0, 0), 0);
  EXPECT_EQ(vSfChainTypeRegistryRead((dir_.path() / "missing.ini").c_str(), &own, 0, 0), 0);
  // The result tells whether this file gave a type, not whether the registry holds any: own still
  // has its types from the earlier read.
  Write("[ChainDataTypes]\n0=Descr:x\n");
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &own, 0, 0), 0);
}

TEST_F(ChainTypeFile, UpdateKeepsTheRegistryLayoutAndWritesItBack) {
  SfChainTypeRegistry reg;
  reg.types = {Type(101, 2, 1), Type(102, 2, 1)};
  // A colour other than the initial 1, so that the reset by the update further down can be seen.
  reg.types[0].plan.LColor = 7;
  Write("; user settings\n[ChainDataTypes]\n"
        "101=Descr:Same Fields:(f0,new0;f1,new1)\n"
        "102=Descr:Other Fields:(f0,x;f1,y;f2,z)\n"
        "[Other]\nkeep=1\n");
  // Without update existing types stay as they are and nothing is written.
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &reg, 0, 0), 1);
  EXPECT_STREQ(reg.types[0].fieldDefaults[0], "d0");
  EXPECT_NE(vnt_test::ReadFile(path_).find("Other Fields"), std::string::npos);

  // Type 101 has the same field names in the file and takes the file's defaults. Type 102 has
  // three fields there against two in the registry, so the registry's layout wins and the file has
  // to be brought in line.
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &reg, 0, 1), 1);
  EXPECT_STREQ(reg.types[0].fieldDefaults[0], "new0");  // same layout: the file's defaults
  EXPECT_EQ(reg.types[0].plan.LColor, 1);               // drawing settings reset
  EXPECT_EQ(reg.types[1].fieldCount, 2);                // another layout: the registry's stays
  // ... and the registry's types were written back; other sections and comments are kept.
  EXPECT_EQ(Entry("ChainDataTypes", "102"), "Descr:\"\" InfoType:1 Fields:(f0,d0;f1,d1)");
  // Only the type section is rewritten; an entry elsewhere in the file must come through
  // untouched.
  EXPECT_EQ(Entry("Other", "keep"), "1");
  EXPECT_NE(vnt_test::ReadFile(path_).find("; user settings"), std::string::npos);
}

TEST_F(ChainTypeFile, DrawingSettings) {
  SfChainTypeRegistry reg;
  reg.types = {Type(101, 1, 1), Type(119, 1, 3)};
  Write("[ChainDataPlanDraw]\n"
        "101=LType:3 LScale:2.5 LColor:4 Fig:\"A very long figure name\" FigColor:5 FScale:0.5 Text:5 TextColor:6 "
        "TextH:2.25 TextRot:90 TextDx:0.5 TextDy:-1 TextEraseBackground:7 GdpLayer:12\n"
        "119=Text:2 TextFrame:1\n"
        "555=LType:9\n"
        "[ChainDataSectionDraw]\n"
        "101=Text:5 GdpLayer:3 FigRotMet:4\n");
  EXPECT_EQ(boSfChainTypesReadDrawFile(path_.c_str(), &reg), 1);
  const SfChainDraw& p = reg.types[0].plan;
  EXPECT_EQ(p.LType, 3);
  // The scales, heights and offsets in the file, such as 2.5 and 0.5, are exact in binary, so the
  // float values can be compared without a tolerance.
  EXPECT_EQ(p.LScale, 2.5f);
  EXPECT_EQ(p.LColor, 4);
  EXPECT_STREQ(p.Fig, "A very long fi");  // 14 characters
  EXPECT_EQ(p.FigColor, 5);
  EXPECT_EQ(p.FigRotMet, 1);  // plan default
  EXPECT_EQ(p.FScale, 0.5f);
  EXPECT_EQ(p.Text, 5);
  EXPECT_EQ(p.TextFrame, 3);  // Text 5 without TextFrame
  EXPECT_EQ(p.TextColor, 6);
  EXPECT_EQ(p.TextH, 2.25f);
  EXPECT_EQ(p.TextRot, 90.0f);
  EXPECT_EQ(p.TextDx, 0.5f);
  EXPECT_EQ(p.TextDy, -1.0f);
  // The file says 7; any value stored for this item is reduced to a plain on or off here, so later
  // comparisons can rely on 1.
  EXPECT_EQ(p.TextEraseBackground, 1);
  EXPECT_EQ(p.GdpLayer, 12);
  // The section settings come from an entry of their own and are read by narrower rules than the
  // plan settings, though both use the same struct.
  const SfChainDraw& s = reg.types[0].section;
  EXPECT_EQ(s.Text, 5);
  EXPECT_EQ(s.TextFrame, 0);  // only the plan settings get the frame
  EXPECT_EQ(s.GdpLayer, 0);   // plan only
  EXPECT_EQ(s.FigRotMet, 4);
  EXPECT_EQ(reg.types[1].plan.Text, 0);  // InfoType 3 shows no text
  EXPECT_EQ(reg.types[1].plan.TextFrame, 1);

  // Written entries, then only the missing ones with keepExisting.
  EXPECT_EQ(SfChainDrawEntryText(&reg.types[0], 1),
            "LType:3 LScale:2.500000 LColor:4 Fig:\"A very long fi\" FigColor:5 FScale:0.500000 Text:5 "
            "TextColor:6 TextH:2.25 TextRot:90.00 TextDx:0.50 TextDy:-1.00 TextFrame:3 TextEraseBackground:1 "
            "GdpLayer:12 ");
  // The second argument 0 picks the section settings. Scales, figure and frame are left out when
  // they were not given, while line type and colours are written with their initial 1.
  EXPECT_EQ(SfChainDrawEntryText(&reg.types[0], 0), "LType:1 LColor:1 FigColor:1 Text:5 TextColor:1 TextH:1.00 "
                                                    "TextRot:0.00 TextDx:1.00 TextDy:1.00 ");
  EXPECT_EQ(SfChainDrawEntryText(&reg.types[1], 1), "LType:1 LColor:1 FigColor:1 Text:0 TextColor:1 TextH:1.00 "
                                                    "TextRot:0.00 TextDx:1.00 TextDy:1.00 TextFrame:1 ");
  // The file still says LType:3, so the value found there afterwards shows whether the entry was
  // kept or overwritten. Type 130 has no entry yet and must be added even when existing ones are
  // kept.
  reg.types[0].plan.LType = 8;
  reg.types.push_back(Type(130));
  vSfChainTypesWriteDrawFile(path_.c_str(), &reg, 1);
  EXPECT_EQ(Entry("ChainDataPlanDraw", "101").substr(0, 7), "LType:3");  // kept
  EXPECT_EQ(Entry("ChainDataPlanDraw", "555"), "LType:9");
  EXPECT_EQ(Entry("ChainDataSectionDraw", "130"), "LType:1 LColor:1 FigColor:1 Text:0");
  // Without keepExisting the sections are made from the registry alone: 101 now gets LType:8, and
  // 555, which no registered type owns, disappears.
  vSfChainTypesWriteDrawFile(path_.c_str(), &reg, 0);
  EXPECT_EQ(Entry("ChainDataPlanDraw", "101").substr(0, 7), "LType:8");
  EXPECT_EQ(Entry("ChainDataPlanDraw", "555"), "");

  // Drawing settings read back as written.
  SfChainTypeRegistry back;
  // The drawing sections do not carry the info type, yet reading depends on it, as the suppressed
  // text of 119 shows. The types must therefore be set up with the same info types before they are
  // read.
  back.types = {Type(101, 1, 1), Type(119, 1, 3), Type(130)};
  EXPECT_EQ(boSfChainTypesReadDrawFile(path_.c_str(), &back), 1);
  const SfChainDraw& a = back.types[0].plan;
  const SfChainDraw& b = reg.types[0].plan;
  EXPECT_EQ(SfChainDrawEntryText(&back.types[0], 1), SfChainDrawEntryText(&reg.types[0], 1));
  // Compared member by member as well, because the entry text rounds heights and offsets to two
  // decimals and need not show every setting.
  EXPECT_TRUE(a.LType == b.LType && a.LScale == b.LScale && a.LColor == b.LColor && std::strcmp(a.Fig, b.Fig) == 0 &&
              a.FigColor == b.FigColor && a.FigRotMet == b.FigRotMet && a.FScale == b.FScale && a.Text == b.Text &&
              a.TextFrame == b.TextFrame && a.TextEraseBackground == b.TextEraseBackground &&
              a.TextColor == b.TextColor && a.TextH == b.TextH && a.TextRot == b.TextRot && a.TextDx == b.TextDx &&
              a.TextDy == b.TextDy && a.GdpLayer == b.GdpLayer);
  EXPECT_EQ(back.types[0].section.Text, 5);

  // The read succeeds only if both the plan and the section settings contain an entry for a
  // registered type; this file has the first but not the second.
  Write("[ChainDataPlanDraw]\n101=LType:2\n");
  EXPECT_EQ(boSfChainTypesReadDrawFile(path_.c_str(), &back), 0);  // no section settings
  Write("[ChainDataPlanDraw]\n555=LType:2\n[ChainDataSectionDraw]\n101=LType:2\n");
  EXPECT_EQ(boSfChainTypesReadDrawFile(path_.c_str(), &back), 0);  // no known plan entry
}

// The longest entries a type can have pass the settings file unchanged, also when their text is far
// beyond 500 characters and when a read with update writes the types back.
TEST_F(ChainTypeFile, LongestEntriesRoundTripLosslessly) {
  SfChainTypeRegistry reg;
  SfChainType big = Type(10001, 15, 1);
  std::string descr = "Kum \"DN 1000\" C:\\dir\\ (a;b) Fields:(x,y) ";
  // The 41 characters of text hold the quotes, backslashes, brackets and separators that the entry
  // format itself uses. Padding to 59 and adding a backslash makes 60, so the hardest character
  // stands right before the closing quote.
  descr.resize(59, 'y');
  descr += '\\';
  std::snprintf(big.Descr, sizeof big.Descr, "%s", descr.c_str());
  // snprintf cuts without notice, so the length checks are what shows that the texts really fill
  // their fields.
  ASSERT_EQ(std::strlen(big.Descr), 60u);
  std::snprintf(big.PTheme, sizeof big.PTheme, "%s", "Point theme 20 chars");
  std::snprintf(big.LTheme, sizeof big.LTheme, "%s", "Line \"theme\" 20 chr\\");
  ASSERT_EQ(std::strlen(big.LTheme), 20u);
  big.InheritType = 0;
  big.OwnerType = 123456789;
  big.ReflineType = 4;
  for (int i = 0; i < 15; ++i) {
    std::snprintf(big.fieldNames[i], sizeof big.fieldNames[i], "Field name %02d 19chr", i);
    std::snprintf(big.fieldDefaults[i], sizeof big.fieldDefaults[i], "Default \"%02d\" 19 chr", i);
    ASSERT_EQ(std::strlen(big.fieldNames[i]), 19u);
    ASSERT_EQ(std::strlen(big.fieldDefaults[i]), 19u);
    big.fieldFlags[i] = i % 2;
  }
  reg.types = {big, Type(101, 2, 1)};
  // Guards the purpose of the test: with a shorter entry the round trip would no longer go beyond
  // 500 characters.
  ASSERT_GT(SfChainTypeEntryText(&big).size(), 700u);

  vSfChainTypesWriteTypesFile(path_.c_str(), &reg);
  EXPECT_EQ(Entry("ChainDataTypes", "10001"), SfChainTypeEntryText(&big));
  SfChainTypeRegistry back;
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &back, 0, 0), 1);
  ASSERT_EQ(back.types.size(), 2u);
  ExpectSameType(back.types[0], big);

  // A read with update that writes the types back (a user type's inherited layout changed) keeps
  // the long entry whole.
  SfChainType heir = Type(10002, 1);
  heir.InheritType = 101;
  vSfChainTypesWriteTypesFile(path_.c_str(), &back);
  {
    VntInif* ini = pVntInifOpenPrivate(path_.c_str(), kVntInifWrite);
    boVntInifSetSection(ini, "ChainDataTypes");
    // The entry is put in after the types were written, so 101 comes before it and is known when
    // the heir is read.
    vVntInifPutEntry(ini, "10002", SfChainTypeEntryText(&heir).c_str());
    vVntInifClose(ini);
  }
  const std::string before = Entry("ChainDataTypes", "10001");
  SfChainTypeRegistry updated;
  EXPECT_EQ(vSfChainTypeRegistryRead(path_.c_str(), &updated, 0, 1), 1);
  EXPECT_EQ(updated.types[2].fieldCount, 2);                 // took the base's layout ...
  // The field counts differ, so only the names come from the base: the heir keeps its own d0, and
  // the new f1 gets an empty default rather than d1.
  EXPECT_NE(Entry("ChainDataTypes", "10002").find("Fields:(f0,d0;f1,)"), std::string::npos);  // ... written back
  EXPECT_EQ(Entry("ChainDataTypes", "10001"), before);
  SfChainTypeRegistry again;
  vSfChainTypeRegistryRead(path_.c_str(), &again, 0, 0);
  ExpectSameType(again.types[0], big);
}

TEST_F(ChainTypeFile, OpenAndWriteTypes) {
  EXPECT_EQ(pSfChainTypeRegistryOpen(nullptr), nullptr);
  EXPECT_EQ(pSfChainTypeRegistryOpen(""), nullptr);
  EXPECT_EQ(pSfChainTypeRegistryOpen((dir_.path() / "missing.ini").c_str()), nullptr);
  Write("[ChainDataTypes]\n101=Descr:x\n");
  // Opening makes a holder with an empty registry; the types come in only with a separate read.
  SfChainTypeRegistryHolder* holder = pSfChainTypeRegistryOpen(path_.c_str());
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->registry, nullptr);
  EXPECT_TRUE(holder->registry->types.empty());  // opened only
  vSfChainTypeRegistryHolderFree(holder);
  vSfChainTypeRegistryHolderFree(nullptr);

  SfChainTypeRegistry reg;
  reg.types = {Type(10003, 2), Type(105)};
  reg.types[0].InheritType = 105;
  reg.types[0].fieldFlags[1] = 1;
  std::strcpy(reg.types[0].Descr, "Two words");
  // Quotes surround the description, only field 1 has the s for its flag, and an owner or refline
  // of 0 is not written.
  EXPECT_EQ(SfChainTypeEntryText(&reg.types[0]),
            "Descr:\"Two words\" InfoType:0 InheritType:105 Fields:(f0,d0;f1,d1,s)");
  EXPECT_EQ(SfChainTypeEntryText(&reg.types[1]), "Descr:\"\" InfoType:0 ");
  vSfChainTypesWriteTypesFile(path_.c_str(), &reg);
  EXPECT_EQ(Entry("ChainDataTypes", "101"), "");  // the section was replaced
  // The entry text ends in a blank, as checked above; reading the value back from the file drops
  // it.
  EXPECT_EQ(Entry("ChainDataTypes", "105"), "Descr:\"\" InfoType:0");
  vSfChainTypesWriteTypesFile("", &reg);  // nothing

  // Made with new because the delete call disposes of the registry object itself, which reg on the
  // stack could not stand.
  SfChainTypeRegistry* made = new SfChainTypeRegistry(reg);
  vSfChainTypeRegistryDelete(made);
}

}  // namespace
