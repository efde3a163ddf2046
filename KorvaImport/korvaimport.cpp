#include "KorvaImport/korvaimport.h"

#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstdarg>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "KorvaImport/korvaalign.h"
#include "KorvaImport/korvabounds.h"
#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvapavement.h"
#include "KorvaImport/korvaditches.h"
#include "KorvaImport/korvaremovals.h"
#include "KorvaImport/korvasections.h"
#include "KorvaImport/korvasurfaces.h"
#include "KorvaImport/korvatheo.h"
#include "KvDesignModel.h"
#include "design/design.h"
#include "design/roadparams.h"
#include "foundation/geo.h"
#include "foundation/pathstd.h"
#include "foundation/process.h"
#include "foundation/str.h"
#include "foundation/textstd.h"
#include "foundation/wrappers.h"
#include "platform/module.h"
#include "platform/winerror.h"
#include "roaddb/alignlines.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

double dKorvaModelVersion = 0.0;

namespace {

using KvDesignModel::CDesignModel;
using KvDesignModel::CInData;

// The readers of the design model, in the order they run. Each joins at its line as it is built:
//
// Alignments (input data):
//   reference alignment, plan (flag 1):      vKorvaReadAlignments(in, log, db, 1, 1, 0)
//   reference alignment, vertical (flag 2):  vKorvaReadAlignments(in, log, db, 1, 0, 1), then
//                                            vKorvaReadElevationDiffs(in, log, db); "\n" when it gives 0
//   other alignments (flag 8):               vKorvaReadAlignments(in, log, db, 0, 1, 1)
// Input tables (flag 4, input data):
//   vKorvaReadModelSettings, vKorvaReadSurfaces, vKorvaReadSideBoundaries, vKorvaReadSurfaceEdges,
//   vKorvaReadFillDitches, vKorvaReadRockShelves, vKorvaReadMinDitchDepths, vKorvaReadClosedDrainages,
//   vKorvaLogConnectedWsModels, vKorvaReadPavementSections (sets c.rehab), vKorvaReadDetailedPavement,
//   vKorvaReadTopsoilRemovals, vKorvaReadSoftSpotRemovals
// Result profiles (flag 4, result data):
//   vKorvaReadPhysicalProfiles, vKorvaReadMiscLayer, vKorvaReadTheoreticalProfiles (c.design, c.modelType)
// After the tables (flag 4):
//   vKorvaAddBorderLineSurfaces(c.design)
const std::vector<KorvaReader> kBuiltInReaders = {
    {KorvaStage::Alignments, "reference alignment, plan", vKorvaReadRefAlignPlan},
    {KorvaStage::Alignments, "reference alignment, vertical", vKorvaReadRefAlignVertical},
    {KorvaStage::Alignments, "other alignments", vKorvaReadOtherAlignments},
    {KorvaStage::InputTables, "model settings",
     [](KorvaReadContext& c) { vKorvaReadModelSettings(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "surface descriptions",
     [](KorvaReadContext& c) { vKorvaReadSurfaces(c.in, c.log, c.db, c.design); }},
    {KorvaStage::InputTables, "side boundaries", [](KorvaReadContext& c) { vKorvaReadSideBoundaries(c.in, c.log, c.db); }},
    {KorvaStage::InputTables, "surface edge lines",
     [](KorvaReadContext& c) { vKorvaReadSurfaceEdges(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "ditches in fill", [](KorvaReadContext& c) { vKorvaReadFillDitches(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "rock shelves", [](KorvaReadContext& c) { vKorvaReadRockShelves(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "minimum ditch depths",
     [](KorvaReadContext& c) { vKorvaReadMinDitchDepths(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "closed drainages", [](KorvaReadContext& c) { vKorvaReadClosedDrainages(c.in, c.log, c.db); }},
    {KorvaStage::InputTables, "connected WS models", [](KorvaReadContext& c) { vKorvaLogConnectedWsModels(c.in, c.log); }},
    {KorvaStage::InputTables, "pavement sections, templates and sub-grades",
     [](KorvaReadContext& c) {
       int rehab = c.rehab ? 1 : 0;
       vKorvaReadPavementSections(c.in, c.log, c.db, c.design, &rehab);
       c.rehab = rehab != 0;
     }},
    {KorvaStage::InputTables, "detailed pavement", [](KorvaReadContext& c) { vKorvaReadDetailedPavement(c.in, c.log, c.db); }},
    {KorvaStage::InputTables, "top-soil removal",
     [](KorvaReadContext& c) { vKorvaReadTopsoilRemovals(c.in, c.log, c.design); }},
    {KorvaStage::InputTables, "soft-spot removal",
     [](KorvaReadContext& c) { vKorvaReadSoftSpotRemovals(c.in, c.log, c.design); }},
    {KorvaStage::ResultProfiles, "physical profiles",
     [](KorvaReadContext& c) { vKorvaReadPhysicalProfiles(c.result, c.in, c.log, c.db); }},
    {KorvaStage::ResultProfiles, "misc layer", [](KorvaReadContext& c) { vKorvaReadMiscLayer(c.result, c.in, c.log, c.db); }},
    {KorvaStage::ResultProfiles, "theoretical profiles",
     [](KorvaReadContext& c) { vKorvaReadTheoreticalProfiles(c.result, c.in, c.log, c.db, c.design, c.modelType); }},
    {KorvaStage::AfterTables, "border-line surfaces", [](KorvaReadContext& c) { vKorvaAddBorderLineSurfaces(c.design); }},
};

std::vector<KorvaReader>& ReaderList() {
  static std::vector<KorvaReader> readers = kBuiltInReaders;
  return readers;
}

void RunStage(KorvaStage stage, KorvaReadContext& c) {
  // A copy, so that a reader that replaces the list does not pull it from under the loop.
  const std::vector<KorvaReader> readers = ReaderList();
  for (const KorvaReader& r : readers)
    if (r.stage == stage && r.run) r.run(c);
}

// The reason of the first write to the import log that failed in this import (0: none); the log's
// stream drops what it could not write and may close without an error afterwards.
int gLogWriteError = 0;

// Hands the log path back and closes the log when the routine is left, normally or by an exception.
// A log whose writes or close failed (a full disk) is named in a warning with the system's reason:
// the file holds less than the import wrote, often nothing.
class KorvaLogGuard {
 public:
  KorvaLogGuard(char** out, const std::string& path, FILE*& log) : out_(out), path_(path), log_(log) {
    gLogWriteError = 0;
  }
  ~KorvaLogGuard() {
    if (out_) *out_ = sStrTempCopy(path_.c_str());
    if (log_) {
      const bool failed = std::ferror(log_) != 0;
      errno = 0;
      if (std::fclose(log_) != 0 && gLogWriteError == 0) gLogWriteError = errno != 0 ? errno : EIO;
      if (failed && gLogWriteError == 0) gLogWriteError = EIO;
      if (gLogWriteError != 0)
        ShowWarning(fmt::format("The import log \"{}\" was not written whole: {}.", path_,
                                plat::ErrnoText(gLogWriteError)));
    }
    log_ = nullptr;
  }
  KorvaLogGuard(const KorvaLogGuard&) = delete;
  KorvaLogGuard& operator=(const KorvaLogGuard&) = delete;

 private:
  char** out_;               // the caller's out-parameter, may be null
  const std::string& path_;  // the log path last tried
  FILE*& log_;               // the log stream, null when none is open
};

// Deletes any file of the name and opens a new log there; null when it cannot be opened.
FILE* OpenLogAt(const std::string& path) {
  if (path.empty()) return nullptr;
  ::unlink(path.c_str());
  return std::fopen(path.c_str(), "wb");
}

// Opens the log beside the ".gen" file, else under its name in the current folder. path receives the
// path last tried.
FILE* OpenLog(const std::string& genPath, std::string& path) {
  path = KorvaLogPathFor(genPath);
  if (FILE* f = OpenLogAt(path)) return f;
  const std::string name = GetFileName(KorvaLogPathFor(GetFileName(genPath)));
  const std::string fallback = JoinPath(GetCurrentDir(), name);
  if (!fallback.empty()) path = fallback;
  return OpenLogAt(fallback);
}

// Runs the converter on the ".gen" file; true when it converted. Errors go to the log.
bool RunConverter(const std::string& genPath, FILE* log) {
  const std::string program = JoinPath(plat::ModuleFolder(), kKorvaConverterName);
  const int code = iKorvaConverterCode(RunProcessArgs(program, {genPath}));
  switch (code) {
    case kKorvaConvertOk: return true;
    case kKorvaConvertRunFailed:
      vKorvaLog(log, "Feil kode %d: Feil ved kj\xF8ring av %s", 1, program.c_str());
      break;
    case kKorvaConvertMissing:
      vKorvaLog(log, "Feil kode %d: GEN / VEG / TER / MAS / VPR / HOR / VRT ikke funnet", code - 1000);
      break;
    case kKorvaConvertFailed:
      vKorvaLog(log, "Feil kode %d: Feil ved konvertering av KORVA gen database", code - 1000);
      break;
    default: break;
  }
  vKorvaLog(log, "\n");
  return false;
}

// Resets the road database for a complete import: defaults, then the layer kinds 3 and 4, the first
// calculation standard and the road type of a road or railway model.
void ResetDatabase(SfDb* db, int modelType) {
  vSfDbReset(db);
  vSfDbSetCalcTheo(db, 3);
  vSfDbSetCalcPhys(db, 4);
  vSfDbSetCalcStandard(db, iSfSettingsFirstCalcStandard());
  if (modelType == 1 || modelType == 2) vSfDbSetRoadType(db, modelType);
}

// Alignments held by the road file are replaced by those the readers bring.
void EmptyAlignments(SfDb* db) {
  if (SfAlignLineSet* set = pSfDbGetAlignLines(db)) {
    vSfAlignClear(set);
    return;
  }
  vSfDbSetAlignLines(db, SfAlignCreate());
}

// A new, empty design-data root in place of the old one; CALCMODE 0.
SfDesign* ReplaceDesign(SfDb* db) {
  vSfDbDiscardDesign(db);
  SfDesign* old = pSfDbGetDesign(db);
  vSfDbSetDesign(db, nullptr);
  vSfDesignDelete(&old);
  SfDesign* design = SfDesignCreate();
  vSfDbSetDesign(db, design);
  vSfDbSetCalcMode(db, 0);
  return design;
}

// DISTLEFT and DISTRIGHT of the committed SECTPARAMS from the extent of the section lines of layer
// kinds 3 and 4, one metre added on each side and rounded out to whole metres.
void SetSectionExtent(SfDb* db) {
  SfSectParams* params = pSfDbGetSectParams(db);
  SfSectionSet* sections = pSfDbGetCrossSections(db);
  if (!params || !sections) return;
  GeoBox2d total;
  vGeoBox2dSetEmpty(&total);
  bool any = false;
  for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s)) {
    for (int kind : {4, 3}) {
      GeoBox2d box;
      if (!iSfSectGetKindExtent(s, &box, kind)) continue;
      total.minX = any ? std::min(total.minX, box.minX) : box.minX;
      total.maxX = any ? std::max(total.maxX, box.maxX) : box.maxX;
      any = true;
    }
  }
  if (any) {
    params->distLeft = -std::floor(total.minX - 1.0);
    params->distRight = std::ceil(total.maxX + 1.0);
  }
  // Every section gets its plan position and direction on the centre line.
  if (GrLine* centre = pSfDbGetCentreLine(db)) vSfSectsPlaceOnLine(sections, centre, params);
}

void RunTables(const CDesignModel* model, KorvaReadContext& c) {
  c.rehab = false;
  c.design = ReplaceDesign(c.db);
  if (model) {
    c.in = model->GetI();
    c.result = model->GetR();
    if (c.in) RunStage(KorvaStage::InputTables, c);
    vSfSectsClear(pSfDbGetCrossSections(c.db));
    vSfSectsClear(pSfDbGetLongSections(c.db));
    vKorvaLog(c.log, "\n");
    if (c.result) RunStage(KorvaStage::ResultProfiles, c);
    if (c.rehab)
      vKorvaLog(c.log,
                "\n*****Advarsel*****\nData for rehabilitering av vei er brukt i korva\n"
                "prosjektet. Tabeller for dette blir ikke importert!\n\n");
  }
  RunStage(KorvaStage::AfterTables, c);
  SetSectionExtent(c.db);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string KorvaLogPathFor(const std::string& genPath) {
  if (EqualsNoCase(GetExtension(genPath), "log")) return genPath + ".log";
  return SetExtension(genPath, "log");
}

int iKorvaConverterCode(int exitStatus) {
  if (exitStatus == kRunProcessFailed) return exitStatus;
  switch (exitStatus & 0xFF) {
    case kKorvaConvertOk & 0xFF: return kKorvaConvertOk;
    case kKorvaConvertMissing & 0xFF: return kKorvaConvertMissing;
    case kKorvaConvertFailed & 0xFF: return kKorvaConvertFailed;
    default: return exitStatus;
  }
}

const char* sKorvaFileStatusText(int code) {
  switch (code) {
    case -1: return "File found ok";
    case -2: return "File not accessable (cannot be opened)";
    case -3: return "Illegal file (cannot read content properly)";
    case -4: return "File version is incorrect";
    case -5: return "File already open";
    case -9: return "File access denied";
    default: return "";
  }
}

const char* sKorvaModelVersionName(double version) {
  static const struct {
    double version;
    const char* name;
  } kNames[] = {{7.0, "Kv18.10"}, {7.5, "Kv18.30"}, {8.0, "Kv19"}, {8.1, "Kv19.20"}, {8.2, "Kv20"}, {10.0, "Kv21"}};
  for (const auto& n : kNames)
    if (boGeoEqual(version, n.version)) return n.name;
  return "Unknown";
}

const char* sKorvaModelTypeName(int type) {
  switch (type) {
    case 1: return "Road";
    case 2: return "Railway";
    case 3: return "WS";
    default: return "Unknown";
  }
}

void vKorvaLog(FILE* log, const char* format, ...) {
  if (!log) return;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
    std::string out;
    out.reserve(text.size() + 16);
    for (char ch : text) {
      if (ch == '\n') out.push_back('\r');
      out.push_back(ch);
    }
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), log) != out.size() && gLogWriteError == 0)
      gLogWriteError = errno != 0 ? errno : EIO;
  }
  va_end(again);
}

const std::vector<KorvaReader>& KorvaReaders() { return ReaderList(); }

void vKorvaSetReaders(const std::vector<KorvaReader>& readers) {
  ReaderList() = readers.empty() ? kBuiltInReaders : readers;
}

int iKorvaImportDatabase(const char* genPath, SfDb* db, unsigned flags, char** logPath, unsigned useStatusText,
                         unsigned runConverter) {
  std::string path;
  FILE* log = nullptr;
  KorvaLogGuard guard(logPath, path, log);
  dKorvaModelVersion = 0.0;
  if (!db) return -1;

  const std::string gen = genPath ? genPath : "";
  log = OpenLog(gen, path);
  const std::u16string wideGen = KorvaToWide(gen);
  if (runConverter && !RunConverter(gen, log)) return -1;

  int error = 0;
  std::unique_ptr<CDesignModel> model(CDesignModel::Open(wideGen, error));
  if (error != 0) {
    if (useStatusText)
      vKorvaLog(log, "%s", sKorvaFileStatusText(error));
    else
      vKorvaLog(log, "Feil ved \xE5pning av KORVA database %d", error);
    vKorvaLog(log, "\n");
    return -1;
  }

  KorvaReadContext c;
  c.log = log;
  c.db = db;
  c.flags = flags;
  if (CInData* in = model ? model->GetI() : nullptr) {
    c.in = in;
    dKorvaModelVersion = in->GetModelVersionNumber();
    c.modelType = in->GetModelType();
    vKorvaLog(log, "Import KORVA database (.gen fil)\n");
    vKorvaLog(log, "Version: %s Type: %s\n", sKorvaModelVersionName(dKorvaModelVersion),
              sKorvaModelTypeName(c.modelType));
    vKorvaLog(log, "KORVA model version %.1lf\n", dKorvaModelVersion);
    vKorvaLog(log, "------------------------------------\n\n");
    if (flags == kKorvaFlagsAll) ResetDatabase(db, c.modelType);
    EmptyAlignments(db);
    RunStage(KorvaStage::Alignments, c);
  }
  if (flags & kKorvaFlagTables) RunTables(model.get(), c);
  return 0;
}

void vKorvaShowImportException(const char* genPath) {
  ShowWarning(fmt::format("Unknown error importing file: {}", genPath ? genPath : ""));
}

int iKorvaImportDatabaseGuarded(const char* genPath, SfDb* db, unsigned flags, char** logPath,
                                unsigned useStatusText, unsigned runConverter) {
  try {
    return iKorvaImportDatabase(genPath, db, flags, logPath, useStatusText, runConverter);
  } catch (...) {
    vKorvaShowImportException(genPath);
    return -1;
  }
}
