// The section clipboard.
#include "roadfile/sectionclip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/clipboard.h"
#include "roaddb/sectionset.h"

namespace {

std::string ClipText() {
  char* data = nullptr;
  int size = 0;
  if (!boClipGetBlock(nullptr, &data, &size)) return "";
  std::string text(data, static_cast<size_t>(size));
  std::free(data);
  return text;
}

TEST(SectionClip, SetsBecomeSfiDocumentsOfTheirKind) {
  struct Case {
    uint32_t mode;
    bool locked;
    const char* section;
    const char* masses;
    const char* absent;
  };
  for (const Case& c : {Case{0, false, "[O_CROSSECTIONS]", nullptr, "LONGSECTIONS"},
                        Case{1, true, "[O_LONGSECTIONS]", "[L_LSECTSMASSESLINES]", "CROSSECTIONS"},
                        Case{0, true, "[O_CROSSECTIONS]", "[L_CSECTSMASSESLINES]", "LONGSECTIONS"}}) {
    SfSectionSet* set = SfSectsCreate();
    set->mode = c.mode;
    SfSection* s = pSfSectsAddSection(set, nullptr, 10.0);
    if (c.locked) vSfSectSetFlag(s, kSfSectLocked, 1);
    boClipPutBlock(nullptr, "x", 1);
    ASSERT_TRUE(boSfClipCopySections(set));
    std::string text = ClipText();
    EXPECT_EQ(text.rfind("[VNTFILE_ASCII]", 0), 0u);
    EXPECT_NE(text.find("_FILETYPE sfi"), std::string::npos);
    EXPECT_NE(text.find("RELTOVERLINE 0"), std::string::npos);
    EXPECT_NE(text.find("LAYERONLY 1"), std::string::npos);
    EXPECT_NE(text.find(c.section), std::string::npos) << text;
    if (c.masses) {
      EXPECT_NE(text.find(c.masses), std::string::npos) << text;
    }
    EXPECT_EQ(text.find(c.absent), std::string::npos);
    EXPECT_EQ(iSfSectsGetCount(set), 1);  // the set stays the caller's, unchanged
    vSfSectsFree(&set);
  }
  EXPECT_FALSE(boSfClipCopySections(nullptr));
}

}  // namespace
