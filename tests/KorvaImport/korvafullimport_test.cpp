// A complete import of both samples through the export (every flag, on a reset road database): the log
// it writes, line for line, the sections of the road file in their order, and that the road file
// loads and saves again to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/korvaproject.h"
#include "support/tempdir.h"

using vnt_test::ReadFile;

namespace {

// The log of a complete import of the road sample (a model of version 10.0 with two alignments, two
// elevation differences, one connected ditch model and a detailed pavement).
const char kRoadLog[] =
    "Import KORVA database (.gen fil)\r\n"
    "Version: Kv21 Type: Road\r\n"
    "KORVA model version 10.0\r\n"
    "------------------------------------\r\n"
    "\r\n"
    "Leser horisontalkurvatur\r\n"
    "Leser vertikalkurvatur\r\n"
    "  Leser tabell: Overstyring av vertikalkurvatur\r\n"
    "\r\n"
    "Leser ekstra linjer\r\n"
    "Leser: Bygg innstillinger\r\n"
    "Leser tabell: Overflate beskrivelser\r\n"
    "Leser tabell: Sideavgrensning\r\n"
    "Leser tabell: Flateavgrensningslinjer\r\n"
    "Leser tabell: Gr\xF8" "ft i fylling\r\n"
    "Leser tabell: Fjellhylle\r\n"
    "Leser tabell: Min. gr\xF8" "fte dybde\r\n"
    "Leser tabell: Lukkede gr\xF8" "fter \r\n"
    "Leser tabell: Min. gr\xF8" "fte dybde\r\n"
    "Gr\xF8" "ftemodel:\t1380.000\t1520.000\tOvervann Hovsbekken\r\n"
    "Leser tabell: Overbygning\r\n"
    "Leser tabell: Avansert overbygning\r\n"
    "Leser tabell: Fjerning av matjord og vegetasjon\r\n"
    "Leser tabell: Masseutskiftning\r\n"
    "\r\n"
    "Leser fysiske profiler\r\n"
    "Leser \"Korva diverse\" lag, ikke brukt under bygging.\r\n"
    "Leser teoretiske profiler\r\n";

// The log of the railway sample (version 8.2, one alignment, no elevation differences, a vertical offset
// of -350 and rail reference heights that vary along the line).
const char kRailwayLog[] =
    "Import KORVA database (.gen fil)\r\n"
    "Version: Kv20 Type: Railway\r\n"
    "KORVA model version 8.2\r\n"
    "------------------------------------\r\n"
    "\r\n"
    "Leser horisontalkurvatur\r\n"
    "Leser vertikalkurvatur\r\n"
    "  Leser tabell: Overstyring av vertikalkurvatur\r\n"
    "\r\n"
    "\r\n"
    "Leser ekstra linjer\r\n"
    "Leser: Bygg innstillinger\r\n"
    "Leser tabell: Overflate beskrivelser\r\n"
    "  Vertikalkurvatur offset lagt til \"Referanse h\xF8yde\" feltet i flatebeskrivelsen\r\n"
    "Leser tabell: Sideavgrensning\r\n"
    "Leser tabell: Flateavgrensningslinjer\r\n"
    "Leser tabell: Gr\xF8" "ft i fylling\r\n"
    "Leser tabell: Fjellhylle\r\n"
    "Leser tabell: Min. gr\xF8" "fte dybde\r\n"
    "Leser tabell: Lukkede gr\xF8" "fter \r\n"
    "Leser tabell: Min. gr\xF8" "fte dybde\r\n"
    "Leser tabell: Overbygning\r\n"
    "Leser tabell: Fjerning av matjord og vegetasjon\r\n"
    "Leser tabell: Masseutskiftning\r\n"
    "\r\n"
    "Leser fysiske profiler\r\n"
    "Leser \"Korva diverse\" lag, ikke brukt under bygging.\r\n"
    "Leser teoretiske profiler\r\n"
    "H\xF8yde differanser for jernbaneprosjekt importert som referanseh\xF8yde tabell\r\n";

// The section headings of the road file's index, in order (the block between the file header and the
// first section body).
std::vector<std::string> IndexHeadings(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = text.find("\r\n[", at)) != std::string::npos) {
    at += 3;
    const size_t end = text.find("]\r\n", at);
    if (end == std::string::npos) break;
    const std::string name = text.substr(at, end - at);
    if (name.empty() || name[0] == '+' || name == "END") break;
    out.push_back(name);
  }
  return out;
}

struct ImportRun {
  std::string log;    // the import log
  std::string road;   // the road file written
  std::string again;  // the road file loaded and saved again
};

// The export with every flag on a copy of the sample, onto a new road file.
ImportRun ImportSample(const std::string& sample) {
  vnt_test::KorvaProject project;
  EXPECT_EQ(project.Export(project.Sample(sample), kKorvaFlagsAll), 0);
  ImportRun run{project.log(), project.road(), ""};
  const std::string again = (project.dir().path() / "again.sfi").string();
  SfDb* db = SfDbCreate();
  EXPECT_EQ(boSfFileLoad(db, project.roadPath().c_str()), 1);
  EXPECT_EQ(boSfFileSave(db, again.c_str()), 1);
  vSfDbDelete(db);
  run.again = ReadFile(again);
  return run;
}

class FullImport : public ::testing::Test {
 protected:
  void SetUp() override { vKorvaSetReaders({}); }
};

TEST_F(FullImport, RoadSample) {
  const ImportRun run = ImportSample("e6-hov");
  EXPECT_EQ(run.log, kRoadLog);
  const std::vector<std::string> headings = IndexHeadings(run.road);
  ASSERT_FALSE(headings.empty());
  EXPECT_EQ(headings[0].rfind("L_", 0), 0u) << "the line field section first: " << headings[0];
  EXPECT_EQ(std::vector<std::string>(headings.begin() + 1, headings.end()),
            (std::vector<std::string>{"O_VERLINE", "O_DIFFALTITUDES", "O_SECTPARAMS", "O_CROSSECTIONS",
                                      "O_LONGSECTIONS", "O_MASSCALC", "O_LAYERNAMES", "O_SURFGEN_BUILDSETTINGS",
                                      "O_SURFGEN", "O_ROCKBENCHS", "O_MINDITCHDEPTHS", "O_PAVEMENT",
                                      "O_SIDEBOUNDARIES", "O_FILLDITCHES", "O_REMOVALTOPSOILS",
                                      "O_UNSUITABLESOILS", "O_KORVASPECIALGRADINGS", "O_CLOSEDDITCHES"}));
  EXPECT_EQ(run.again, run.road) << "loads and saves to the same bytes";
}

TEST_F(FullImport, RailwaySample) {
  const ImportRun run = ImportSample("bane-nordlandsbanen");
  EXPECT_EQ(run.log, kRailwayLog);
  EXPECT_EQ(run.again, run.road) << "loads and saves to the same bytes";
}

}  // namespace
