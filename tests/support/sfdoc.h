// Test support: a road database with design data that saves to and loads from a private folder, and
// road files written line by line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "roaddb/sfdb.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"

namespace vnt_test {

// The named section of a file and the lines of its body.
using SectionText = std::pair<std::string, std::vector<std::string>>;

inline SfDb* MakeDbWithDesign() {
  SfDb* db = SfDbCreate();
  vSfDbSetDesign(db, SfDesignCreate());
  return db;
}

inline void DeleteDbWithDesign(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

class SfDocTest : public testing::Test {
 protected:
  void SetUp() override { db_ = MakeDbWithDesign(); }
  void TearDown() override { DeleteDbWithDesign(db_); }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  SfDesign* Design() const { return pSfDbGetDesign(db_); }

  // Saves the database and gives the file's text.
  std::string Saved(const std::string& name) {
    const std::string path = Path(name);
    EXPECT_EQ(boSfFileSave(db_, path.c_str()), 1);
    return ReadFile(path);
  }

  // Writes a road file of the data version with the sections and loads it into the database.
  void Load(const char* version, const std::vector<SectionText>& sections) {
    const std::string path = Path("in.sfi");
    AfDoc* doc = AfDocCreate(path.c_str());
    vAfDocSetType(doc, "sfi");
    vAfKeySet(doc, nullptr, "DATAVERSION", version);
    std::vector<AfSect*> sects;
    for (const SectionText& s : sections) sects.push_back(pAfSectAdd(doc, s.first.c_str(), kAfKindText));
    boAfDocWriteHeader(doc);
    for (size_t i = 0; i < sections.size(); ++i)
      for (const std::string& l : sections[i].second) boAfSectWriteLine(doc, sects[i], l.c_str());
    vAfDocClose(doc);
    ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  }

  // Saves, then loads the file into the database again.
  std::string SaveAndLoad(const std::string& name) {
    const std::string text = Saved(name);
    EXPECT_EQ(boSfFileLoad(db_, Path(name).c_str()), 1);
    return text;
  }

  TempDir dir_{"sfdoc"};
  SfDb* db_ = nullptr;
};

}  // namespace vnt_test
