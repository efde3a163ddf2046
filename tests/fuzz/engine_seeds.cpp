// engine_seeds: writes the generated seeds of the engine fuzz target's corpus (tests/fuzz/corpus/engine/)
// into a folder: engine_seeds FOLDER.
//
// - genroad.sfi: the generated road of the tests (tests/support/genroad.h), 24 sections, whose design
//   data reach every stage of the construction engine;
// - genroad-mirrored-placed.sfi: its mirror-symmetric variant turned, moved to map coordinates and
//   raised, 12 sections;
// - genroad-pipes.sfi: the generated road with two pipe runs in its chain data (type 101, a pipe run in
//   the target's registry) and ditch parameters that build trenches;
// - genroad-coded.sfi: the generated road in calculation mode 1, its design data made from coded road
//   parameters;
// - genroad-tables.sfi, genroad-tables-mode1.sfi: the generated road with the tables it lacks taken
//   from two hand-written road files of the tests (tests/fuzz/corpus/sffile/handwritten-v13-053.sfi:
//   excavation slopes, deep rock blasts, side boundaries, fill ditches, surface border lines, topsoil
//   removal, unsuitable soils, special gradings, rock benches, minimum ditch depths; ...-v13-047.sfi:
//   tunnel data, tunnel blocks and their inserts), the second in superstructure mode 1;
// - e6-hov-*.sfi, bane-nordlandsbanen.sfi: the sample projects imported with every flag (as the export
//   runs them, without the converter), cut to a window of their cross sections so that a seed stays
//   small.
//
// The roads are saved before any rebuild: the target removes the computed lines anyway, and the seeds
// stay smaller. Run it again after a change to the generated road or to the samples and commit the
// files it writes; fuzzer-found inputs in the corpus are kept as they are.
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KorvaImport/vntkorva.h"
#include "design/design.h"
#include "design/ditchparam.h"
#include "design/nrmparams.h"
#include "roaddb/chaindata.h"
#include "roaddb/chaintype.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/genroad.h"
#include "support/nrmtable.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;

namespace {

bool Write(SfDb* db, const fs::path& path) {
  const bool ok = boSfFileWriteDb(db, path.c_str()) == 1;
  std::printf("%s %s (%ju bytes)\n", ok ? "wrote" : "FAILED", path.c_str(),
              ok ? static_cast<uintmax_t>(fs::file_size(path)) : uintmax_t{0});
  return ok;
}

// A pipe-run node at plan (x, y) with chainage x and the given node fields.
void Node(SfChainDataLine* run, double x, double y, double z, const std::vector<std::pair<int, double>>& fields) {
  SfChainDataRecord* r = pSfChainDataLineAddRecord(run);
  r->chain = x;
  r->x = x;
  r->y = y;
  r->z = z;
  for (const auto& [i, v] : fields) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", v);
    vSfChainDataRecordSetValue(run, r, i, text);
  }
}

// Pipe runs under the right ditch (offset 6.0, plan y -6.0) with manholes, and one crossing the road;
// ditch parameters that build the trenches, with a terraced bottom and a designed backfill.
void AddPipes(SfDb* db) {
  SfChainData* cd = SfChainDataCreate();
  SfChainDataLine* along = pSfChainDataAddLine(cd, nullptr, 101, kSfChainTypeMaxFields);
  Node(along, 15.0, -6.0, 97.0, {{0, 97.5}, {1, 97.5}, {2, 1.0}});
  Node(along, 55.0, -6.0, 97.0, {{0, 97.2}, {1, 97.1}, {2, 1.2}, {3, 0.4}});
  Node(along, 95.0, -6.0, 97.0, {{0, 96.8}, {2, 1.0}, {3, 0.5}, {11, 0.05}});
  SfChainDataLine* across = pSfChainDataAddLine(cd, nullptr, 102, kSfChainTypeMaxFields);
  Node(across, 70.0, 12.0, 97.0, {{1, 97.4}});
  Node(across, 80.0, -12.0, 97.0, {{0, 97.0}, {3, 0.3}});
  vSfDbSetChainData(db, cd);
  auto* ditch = new SfDitchParam;
  ditch->buildMethod = 1;
  ditch->terracedBottom = true;
  ditch->designBackfill = 1;
  ditch->pipeSpace.spaceForPipeDim = {{0.0, 0.4}, {0.45, 0.6}};
  ditch->foundationForPipeDim = {{0.0, 0.15, 0.1}};
  pSfDbSetDitchParams(db, ditch);
}

// Coded road parameters for the surfaces, the pavement, a special grading with rock benches and blasts,
// and the ditch width rules.
void AddCodedParameters(SfDb* db) {
  constexpr double U = -99999.0;
  const vnt_test::NrmTable table = {
      {10, {{0.0, 0, 0.5}}},
      {110, {{0.0, 0, 3.5}}},
      {111, {{0.0, 0, -0.03}}},
      {120, {{0.0, 0, 1.0}, {60.0, 0, 2.0}}},
      {121, {{30.0, 0, -0.05}}},
      {212, {{0.0, 0, -0.01}}},
      {220, {{0.0, 0, 0.75}}},
      {230, {{0.0, 0, 0.8}}},
      {310, {{0.0, 0, 2.0}}},
      {311, {{40.0, 0, 0.1}}},
      {350, {{0.0, 0, 1.0}}},
      {351, {{0.0, 0, 0.2}}},
      {591, {{0.0, 0, 2.0}}},
      {592, {{0.0, 1, 1.0}}},
      {710, {{0.0, 0, 0.5}}},
      {711, {{0.0, 0, -0.25}}},
      {790, {{0.0, 2, 1.0}}},
      {791, {{0.0, 0, -0.5}}},
      {1111, {{0.0, 0, 0.05}, {50.0, 0, 0.08}}},
      {1121, {{0.0, 0, 0.2}}},
      {1161, {{0.0, 0, 0.6}}},
      {1162, {{0.0, 0, 0.9}}},
      {1910, {{0.0, 0, 1.5}}},
      {1920, {{0.0, 0, 0.25}}},
      {9101, {{20.0, 0, 3.0}, {80.0, 0, 4.0}}},
      {9201, {{0.0, 0, 0.5}, {90.0, 0, U}}},
  };
  vSfDbSetNrmParams(db, vnt_test::MakeNrm(table));
  vSfDbSetCalcMode(db, 1);
}

// A road file's text split into its head (up to the first section declaration), its section
// declarations and its section bodies, each declaration and body with its lines.
struct RoadText {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> declarations;
  std::vector<std::vector<std::string>> bodies;
};

// "O_NAME" of a declaration "[O_NAME]" or of a body "[+O_NAME]".
std::string SectionOf(const std::string& line) {
  const size_t from = line.rfind("[+", 0) == 0 ? 2 : 1;
  return line.substr(from, line.find(']') - from);
}

RoadText Split(const std::string& text) {
  RoadText out;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string>* current = &out.head;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[END]") break;
    if (!first && line.rfind("[+", 0) == 0) current = &out.bodies.emplace_back();
    else if (!first && line.rfind('[', 0) == 0 && out.bodies.empty()) current = &out.declarations.emplace_back();
    current->push_back(line);
    first = false;
  }
  return out;
}

// base with every section of extra that base lacks, declared and written after its own.
std::string Merged(const std::string& base, const std::string& extra) {
  RoadText a = Split(base);
  const RoadText b = Split(extra);
  std::set<std::string> have;
  for (const auto& d : a.declarations) have.insert(SectionOf(d.front()));
  for (const auto& d : b.declarations)
    if (!have.count(SectionOf(d.front()))) a.declarations.push_back(d);
  for (const auto& body : b.bodies)
    if (!have.count(SectionOf(body.front()))) a.bodies.push_back(body);
  std::string out;
  for (const std::string& l : a.head) out += l + "\r\n";
  for (const auto* group : {&a.declarations, &a.bodies})
    for (const auto& lines : *group)
      for (const std::string& l : lines) out += l + "\r\n";
  return out + "[END]\r\n";
}

bool WriteGenRoad(const fs::path& path, const GenRoadOptions& options, void (*extra)(SfDb*) = nullptr) {
  GenRoad road(options);
  if (extra) extra(road.db());
  return Write(road.db(), path);
}

// The generated road with the tables of the hand-written road files added, read back and written.
bool WriteGenRoadTables(const fs::path& path, int superstructMode) {
  const GenRoad road({.sections = 12});
  const vnt_test::TempDir dir("engine-seed-");
  const std::string roadPath = (dir.path() / "road.sfi").string();
  if (boSfFileWriteDb(road.db(), roadPath.c_str()) != 1) return false;
  const fs::path handwritten = fs::path(VNT_SOURCE_DIR) / "tests/fuzz/corpus/sffile";
  std::string text = vnt_test::ReadFile(roadPath);
  for (const char* name : {"handwritten-v13-053.sfi", "handwritten-v13-047.sfi"}) {
    const std::string extra = vnt_test::ReadFile((handwritten / name).string());
    if (extra.empty()) {
      std::printf("FAILED to read %s\n", name);
      return false;
    }
    text = Merged(text, extra);
  }
  if (!vnt_test::WriteFile(roadPath, text)) return false;
  SfDb* db = SfDbCreate();
  bool ok = boSfFileLoad(db, roadPath.c_str()) == 1;
  vSfDesignSetSuperstructMode(pSfDbGetDesign(db), superstructMode);
  ok = ok && Write(db, path);
  vSfDbDelete(db);
  return ok;
}

// The sample project imported with every flag into a fresh road file, then cut to the cross sections
// whose chainage lies in [from, to].
bool WriteSample(const fs::path& out, const std::string& sample, double from, double to) {
  const vnt_test::TempDir dir("engine-seed-");
  const fs::path project = dir.path() / sample;
  fs::copy(fs::path(VNT_SOURCE_DIR) / "samples" / sample, project);
  const fs::path gen = project / (sample + ".gen");
  const fs::path road = dir.path() / "road.sfi";
  char* log = nullptr;
  if (iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), 65535, &log, VNT_SOURCE_DIR "/samples/factory-settings.ini",
                               0, 0) != 0) {
    std::printf("FAILED to import %s\n", sample.c_str());
    return false;
  }
  SfDb* db = SfDbCreate();
  bool ok = boSfFileLoad(db, road.c_str()) == 1;
  if (SfSectionSet* sections = pSfDbGetCrossSections(db)) {
    for (SfSection* s = pSfSectsGetFirst(sections); s;) {
      SfSection* next = pSfSectGetNext(s);
      if (s->chainage < from || s->chainage > to) vSfSectDelete(sections, s);
      s = next;
    }
  }
  ok = ok && Write(db, out);
  vSfDbDelete(db);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: engine_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  bool ok = WriteGenRoad(out / "genroad.sfi", {.sections = 24});
  ok = WriteGenRoad(out / "genroad-mirrored-placed.sfi",
                    {.sections = 12, .symmetric = true, .turn = 0.7, .start = {598000.0, 6643000.0}, .heightShift = 250.0}) &&
       ok;
  ok = WriteGenRoad(out / "genroad-pipes.sfi", {.sections = 12}, AddPipes) && ok;
  ok = WriteGenRoad(out / "genroad-coded.sfi", {.sections = 10}, AddCodedParameters) && ok;
  ok = WriteGenRoadTables(out / "genroad-tables.sfi", 0) && ok;
  ok = WriteGenRoadTables(out / "genroad-tables-mode1.sfi", 1) && ok;
  // e6-hov: the elevation differences, the right curve and the side boundary along the cycle path;
  // then the closed drainage under the right ditch and the edge reinforcement at the road's end.
  ok = WriteSample(out / "e6-hov-400-600.sfi", "e6-hov", 400.0, 600.0) && ok;
  ok = WriteSample(out / "e6-hov-1320-1520.sfi", "e6-hov", 1320.0, 1520.0) && ok;
  ok = WriteSample(out / "bane-nordlandsbanen.sfi", "bane-nordlandsbanen", 200.0, 400.0) && ok;
  return ok ? 0 : 1;
}
