// Test support: KORVA projects in a private temporary folder (a ".gen" stand-in beside its design
// model, or a copy of a sample), imported into a road database or exported to a road file, with the
// log text kept for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/sfdbptr.h"
#include "support/tempdir.h"

struct SfDb;
struct SfDesign;

namespace vnt_test {

class KorvaProject {
 public:
  KorvaProject() : dir_("korva-project-") {}

  // Writes p.gen and its design model: a road model of version 10.0 whose input data holds the given
  // JSON keys (a comma-separated list, may be empty). Returns the ".gen" path.
  std::string Model(const std::string& inDataKeys);
  // Copies samples/<name> into the folder. Returns its ".gen" path.
  std::string Sample(const std::string& name);

  // The import with the given flags into db, without the converter run; keeps the log. Its result.
  int Import(const std::string& gen, SfDb* db, unsigned flags);
  // The export onto road.sfi in the folder (created by the export when missing), with the samples'
  // factory settings; keeps the log and the road file. Its result.
  int Export(const std::string& gen, unsigned flags);

  const std::string& log() const { return log_; }
  const std::string& road() const { return road_; }     // the road file's bytes after Export
  std::string roadPath() const { return (dir_.path() / "road.sfi").string(); }
  bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;       // the project folder
  std::string log_;   // the log of the last run
  std::string road_;  // the road file of the last export
};

// Selects a key store of the test program's own, empties it and loads the samples' factory settings
// into it, as a host does before an import; whether they loaded.
bool LoadSampleSettings();

// A test of the design-table readers on small models: the driver's reader list is emptied, so only the
// reader under test runs, and each import fills a database of the test's own.
class KorvaTableTest : public testing::Test {
 protected:
  void SetUp() override;
  // Imports a model whose input data holds the given JSON keys with the design-table flag into db.
  int Import(const std::string& keys);
  SfDesign* Design() const;

  KorvaProject project_;
  DbPtr db;
};

}  // namespace vnt_test
