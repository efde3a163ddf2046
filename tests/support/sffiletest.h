// Test support: a fixture with a fresh road database, saving it to a file's text and loading it from
// a hand-written road file of given sections.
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

// The lines of one text section of a hand-written road file.
using SfSectLines = std::pair<const char*, std::vector<std::string>>;

class SfFileTest : public testing::Test {
 protected:
  void SetUp() override { db_ = SfDbCreate(); }
  void TearDown() override { DeleteDb(db_); }

  // Deletes the database with its design data (which the database itself does not free).
  static void DeleteDb(SfDb* db) {
    SfDesign* design = pSfDbGetDesign(db);
    db->design = nullptr;
    vSfDesignDelete(&design);
    vSfDbDelete(db);
  }
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }

  // Saves the database and gives the file's text.
  std::string Saved(SfDb* db, const char* name) {
    const std::string path = Path(name);
    EXPECT_EQ(boSfFileSave(db, path.c_str()), 1);
    return ReadFile(path);
  }

  // Writes an sfi document of the sections and loads it into db_.
  void Load(const char* version, const std::vector<SfSectLines>& sects) {
    const std::string path = Path("in.sfi");
    AfDoc* doc = AfDocCreate(path.c_str());
    vAfDocSetType(doc, "sfi");
    vAfKeySet(doc, nullptr, "DATAVERSION", version);
    std::vector<AfSect*> handles;
    for (const auto& s : sects) handles.push_back(pAfSectAdd(doc, s.first, kAfKindText));
    boAfDocWriteHeader(doc);
    for (size_t i = 0; i < sects.size(); ++i)
      for (const std::string& l : sects[i].second) boAfSectWriteLine(doc, handles[i], l.c_str());
    vAfDocClose(doc);
    ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  }

  // Whether the text holds the line whole (lines end in CR LF).
  static bool Has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\r\n") != std::string::npos;
  }

  TempDir dir_{"sffile"};
  SfDb* db_ = nullptr;
};

}  // namespace vnt_test
