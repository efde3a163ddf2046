// Factory settings: the loader's reading of ini values into texts and tags, the lookups by index,
// name and code, the iterations, the calculation standards, and the shipped sample file.
#include "roaddb/factorysettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/keystore.h"
#include "support/tempdir.h"

namespace {

// Each test gets a fresh process-wide store and a folder for its ini files.
class Settings : public ::testing::Test {
 protected:
  // The store is shared by the whole process, so entries left by an earlier test would otherwise
  // answer this one's lookups. If the first check fails, the test body is not run.
  void SetUp() override {
    ASSERT_EQ(KeysCreate(), nullptr);
    vKeysClear();
  }
  void TearDown() override { vKeysDestroy(nullptr); }

  // Writes the ini text and loads it; the result of the loader.
  int Load(const std::string& ini) {
    const std::string path = (dir_.path() / "factory.ini").string();
    EXPECT_TRUE(vnt_test::WriteFile(path, ini));
    return boSfSettingsLoad(path.c_str());
  }

  // Gathers a section as "code=text" in the order of the iteration. boSfSettingsNext is not given
  // the section and continues what boSfSettingsFirst began, so the two belong together in one
  // loop. A section without entries gives an empty list.
  static std::vector<std::string> Codes(int section) {
    std::vector<std::string> out;
    int code = -1;
    const char* text = nullptr;
    for (int ok = boSfSettingsFirst(section, &code, &text); ok; ok = boSfSettingsNext(&code, &text))
      out.push_back(std::to_string(code) + "=" + text);
    return out;
  }

  vnt_test::TempDir dir_{"settings"};
};

TEST_F(Settings, ValuesGiveTheFirstWordAndTheLastTagInParentheses) {
  // Both texts are longer than the loader keeps: 90 characters against 79 for a key, 230 against
  // 200 for a value. A number of 79 digits fits no int, so that entry is checked directly in the
  // store by its text key.
  const std::string longKey(90, '1');
  const std::string longText(230, 'x');
  ASSERT_EQ(Load("[SectLayerTheoName]\r\n"
                 "12=Subgrade tag:(TS)\r\n"
                 "5=Ditch\r\n"
                 "7=Left edge\r\n"
                 "8=\"Left edge\" tag:(LE)\r\n"
                 "3=\r\n"
                 "4=Kerb tag:(A) tag:(B c)\r\n"
                 "6=Kerb tag:(A) tag:B\r\n"
                 "9=\"\" tag:(X)\r\n"
                 "10=Verge tag:(outer (grass)) Colour:3\r\n" +
                 longKey + "=Long key\r\n" + "11=" + longText + "\r\n"),
            1);
  struct Case {
    int code;
    int found;
    const char* text;
    const char* tag;
  };
  const Case cases[] = {
      {12, 1, "Subgrade", "TS"},
      {5, 1, "Ditch", ""},
      {7, 1, "Left", ""},        // several words need quotes
      {8, 1, "Left edge", "LE"},
      {3, 0, "", ""},            // an empty value stores nothing
      {4, 1, "Kerb", "B c"},     // the last tag wins
      {6, 1, "Kerb", "A"},       // a tag without parentheses changes nothing
      {9, 0, "", ""},            // no word: nothing stored
      {10, 1, "Verge", "outer (grass)"},
      {13, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The starting text shows that a failed lookup sets both outputs to empty strings instead of
    // leaving them as they were.
    const char* text = "untouched";
    const char* tag = "untouched";
    EXPECT_EQ(boSfSettingsGetTextByName("SectLayerTheoName", c.code, &text, &tag), c.found);
    EXPECT_STREQ(text, c.text);
    EXPECT_STREQ(tag, c.tag);
    // The lookup by section index has to agree with the one by section name, also when nothing is
    // stored.
    EXPECT_STREQ(sSfSettingsGetText(kSfSetSectLayerTheoName, c.code), c.text);
  }
  // Keys and values are cut by the reading buffers: 79 and 200 characters.
  EXPECT_STREQ(sKeysGetValue("Sfile", "SectLayerTheoName", longKey.substr(0, 79).c_str(), nullptr), "Long");
  EXPECT_EQ(std::string(sSfSettingsGetText(kSfSetSectLayerTheoName, 11)), longText.substr(0, 200));
}

TEST_F(Settings, LoaderFailsOnlyWithoutAFile) {
  EXPECT_EQ(boSfSettingsLoad(nullptr), 0);
  EXPECT_EQ(boSfSettingsLoad(""), 0);
  EXPECT_EQ(boSfSettingsLoad((dir_.path() / "missing.ini").string().c_str()), 0);
  // Unknown sections are not read; missing ones are skipped.
  EXPECT_EQ(Load("[Other]\n1=Not read\n[RoadType]\n1=Veg\n"), 1);
  // The section is not among the known ones, so the loader puts nothing in the store, although the
  // load as a whole succeeds.
  EXPECT_STREQ(sKeysGetValue("Sfile", "Other", "1", nullptr), "");
  EXPECT_STREQ(sSfSettingsGetText(kSfSetRoadType, 1), "Veg");
  // An index outside the table, on either side, gives an empty text, whereas the section name for
  // such an index is a null pointer. Callers have to treat the two differently.
  EXPECT_STREQ(sSfSettingsGetText(-1, 1), "");
  EXPECT_STREQ(sSfSettingsGetText(kSfSettingsSectionCount, 1), "");
  EXPECT_EQ(sSfSettingsSectionName(kSfSettingsSectionCount), nullptr);
  EXPECT_STREQ(sSfSettingsSectionName(kSfSetTvkLayerPrefix), "TvkLayerPrefix");
}

TEST_F(Settings, IterationFindAndEntryKeys) {
  ASSERT_EQ(Load("[MassTypeCategory]\n10=Dekke tag:(D)\n2=Fjell\n1=Jord\n[MassCalcType]\n1=Volum\n"), 1);
  // The codes come in numeric order, not in the file's order 10, 2, 1, and not as texts, where
  // "10" would precede "2".
  EXPECT_EQ(Codes(kSfSetMassTypeCategory), (std::vector<std::string>{"1=Jord", "2=Fjell", "10=Dekke"}));
  EXPECT_TRUE(Codes(kSfSetCutFillFlag).empty());

  int code = -1;
  const char *text = nullptr, *tag = nullptr;
  ASSERT_EQ(boSfSettingsFirstByName("MassTypeCategory", &code, &text, &tag), 1);
  EXPECT_STREQ(tag, "");
  // Two steps lead from code 1 over 2 to 10, the only entry with a tag. They are asserts because
  // the checks after them mean nothing on another entry.
  ASSERT_EQ(boSfSettingsNextEx(&code, &text, &tag), 1);
  ASSERT_EQ(boSfSettingsNextEx(&code, &text, &tag), 1);
  EXPECT_EQ(code, 10);
  EXPECT_STREQ(tag, "D");
  EXPECT_EQ(boSfSettingsNextEx(&code, &text, &tag), 0);
  // The end of the iteration resets the outputs, so the last entry does not linger in them.
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(text, "");

  const char* rest = nullptr;
  // This form hands out the key as text instead of a number, here "1" for the lowest code.
  ASSERT_EQ(boSfSettingsFirstEntry(kSfSetMassTypeCategory, &rest, &text), 1);
  EXPECT_STREQ(rest, "1");
  EXPECT_STREQ(text, "Jord");
  EXPECT_EQ(boSfSettingsFirstEntry(kSfSetCutFillFlag, &rest, &text), 0);

  struct Find {
    const char* text;
    int found;
    int code;
  };
  // The search needs the exact text, including case, and stays within its section: Volum exists,
  // but only in MassCalcType. A miss leaves the caller's code alone, hence the -1.
  for (const Find& f : {Find{"Fjell", 1, 2}, Find{"Dekke", 1, 10}, Find{"fjell", 0, -1}, Find{"", 0, -1},
                        Find{nullptr, 0, -1}, Find{"Volum", 0, -1}}) {
    SCOPED_TRACE(f.text ? f.text : "null");
    code = -1;
    EXPECT_EQ(boSfSettingsFindCode(kSfSetMassTypeCategory, f.text, &code), f.found);
    EXPECT_EQ(code, f.code);
  }
}

TEST_F(Settings, CalculationStandards) {
  EXPECT_STREQ(sSfSettingsCalcStandardSection(), "MassCalcStandard");
  EXPECT_EQ(iSfSettingsFirstCalcStandard(), 0);  // an empty section
  // Code 5 has Fields: where the lookup wants Field:, code 4 has no tag at all, and in code 6 the
  // Field: item begins only after more than 100 characters, beyond the part of the tag that is
  // searched.
  ASSERT_EQ(Load("[MassCalcStandard]\n"
                 "0=Ingen tag:(Field:None)\n"
                 "4=Plain\n"
                 "3=NS3420 tag:(Type:2 Field:Volume)\n"
                 "5=Enkel tag:(Type:1 Fields:Area)\n"
                 "6=Lang tag:(Type:1 Description:\"a long explanation that fills the first ninety-nine "
                 "characters of the tag and more\" Field:Late)\n"),
            1);
  EXPECT_EQ(iSfSettingsFirstCalcStandard(), 3);  // code 0 is skipped
  struct Case {
    int code;
    const char* field;  // null: none
  };
  for (const Case& c : {Case{3, "Volume"}, Case{0, nullptr}, Case{4, nullptr}, Case{5, nullptr},
                        Case{6, nullptr}, Case{7, nullptr}}) {
    SCOPED_TRACE(c.code);
    const char* field = sSfSettingsGetCalcStandardField(c.code);
    if (c.field) {
      ASSERT_NE(field, nullptr);
      EXPECT_STREQ(field, c.field);
    } else {
      // No field is reported as a null pointer, not as an empty string, so callers must check
      // before using it.
      EXPECT_EQ(field, nullptr);
    }
  }
}

TEST_F(Settings, CalculationStandardsWithOnlyCodeZero) {
  // The answer 0 means that there is no standard to choose, so a section with code 0 alone looks
  // the same as an empty one.
  ASSERT_EQ(Load("[MassCalcStandard]\n0=Ingen\n"), 1);
  EXPECT_EQ(iSfSettingsFirstCalcStandard(), 0);
}

TEST_F(Settings, TheSampleFileLoadsWithEverySection) {
  ASSERT_EQ(boSfSettingsLoad(VNT_SOURCE_DIR "/samples/factory-settings.ini"), 1);
  // A section added to the table without an entry in the sample file fails here, with its name in
  // the message. The text is not asked for, so null is passed for it.
  for (int i = 0; i < kSfSettingsSectionCount; ++i) {
    int code = 0;
    EXPECT_EQ(boSfSettingsFirst(i, &code, nullptr), 1) << sSfSettingsSectionName(i);
  }
  struct Entry {
    int section;
    int code;
    const char* text;
    const char* tag;
  };
  // These repeat texts from the sample file; a change to one of those entries has to be made here
  // as well.
  const Entry entries[] = {
      {kSfSetSectLayerTypeShort, 1, "Teor. lag", ""},
      {kSfSetSectLayerTypeShort, 2, "Fys. lag", ""},
      {kSfSetSectLayerTheoName, 12, "Planum", "TS"},
      {kSfSetSectLayerPhysName, 2, "Fjell", ""},
      {kSfSetSectLayerAdvancedName, 1, "Tunnelprofil", ""},
      {kSfSetRDimRoadClass, 3, "H3", "Fart:80 AADT:6000-12000"},
      {kSfSetRoadType, 2, "Jernbane", ""},
      {kSfSetMassTypeConversionUnit, 4, "tonn", "Faktor:1.9"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(std::string(sSfSettingsSectionName(e.section)) + "." + std::to_string(e.code));
    const char *text = nullptr, *tag = nullptr;
    // The index is turned into a name and looked up by it, which also checks that the constants
    // and the name table are in step.
    EXPECT_EQ(boSfSettingsGetTextByName(sSfSettingsSectionName(e.section), e.code, &text, &tag), 1);
    EXPECT_STREQ(text, e.text);
    EXPECT_STREQ(tag, e.tag);
  }
  // Norwegian letters stay in the file's Windows-1252 bytes.
  EXPECT_STREQ(sSfSettingsGetText(kSfSetSectLayerTheoName, 5), "Gr\xF8" "ftebunn");
  EXPECT_EQ(iSfSettingsFirstCalcStandard(), 1);
  ASSERT_NE(sSfSettingsGetCalcStandardField(1), nullptr);
  EXPECT_STREQ(sSfSettingsGetCalcStandardField(1), "Prosesskode");
  const char* tag = nullptr;
  // Only the tag is wanted, so the text output is null. The tag is then searched for a part, which
  // leaves room for other items around it.
  ASSERT_EQ(boSfSettingsGetTextByName("TunnelStandards", 4, nullptr, &tag), 1);
  EXPECT_EQ(std::string(sSfSettingsGetText(kSfSetTunnelStandards, 4)), "T9.5");
  EXPECT_NE(std::string(tag).find("TotalWidth:9.5 LaneWidth:3.5"), std::string::npos);
}

}  // namespace
