// The KORVA import: one KORVA project into the content of a road database.
//
// A run opens the import log beside the ".gen" file (or, when that cannot be opened, under the same
// name in the current folder), runs the converter program when asked, opens the design model, writes
// the model's identity to the log and calls the design-model readers in a fixed order chosen by the
// import flags; with the design tables it also derives the cross-section extent of the road from the
// imported sections. The log path is handed back on every path that opens the routine, also when it
// fails or throws; only a missing road database leaves it empty.
//
// The log is single-byte Windows-1252 text; every "\n" is written as CR LF. Progress lines begin
// "Leser", converter errors "Feil kode %d: ". Without a log every write is skipped.
//
// Import flags (bits): 1 plan geometry of the reference alignment, 2 its vertical geometry and the
// elevation differences, 8 plan and vertical geometry of the other alignments, 4 the design tables and
// the result profiles. The value 65535 holds all four and also resets the road database first.
//
// Paths are never cut: the log path, the converter's argument and the design-model path are the whole
// ".gen" path. A ".gen" path whose extension already is "log" gets ".log" appended for its log, so
// the input is never deleted. The converter runs from the folder of this library with the ".gen" path
// as its one argument; its exit codes are compared by their low byte (233 success, 232 input files
// missing, 231 conversion failed, 1 run failed).
//
// Single-threaded: dKorvaModelVersion and the temporary-string area are process-wide, so two imports
// may not overlap.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct SfDb;
struct SfDesign;
namespace KvDesignModel {
class CInData;
class CResultData;
}  // namespace KvDesignModel

// The version number of the design model being imported (0.0 until a model is opened; reset at the
// start of every import). The surface-number conversion reads it.
extern double dKorvaModelVersion;

inline constexpr unsigned kKorvaFlagRefPlan = 1;       // plan geometry of the reference alignment
inline constexpr unsigned kKorvaFlagRefVertical = 2;   // its vertical geometry, elevation differences
inline constexpr unsigned kKorvaFlagTables = 4;        // design tables and result profiles
inline constexpr unsigned kKorvaFlagOtherAligns = 8;   // the other alignments
inline constexpr unsigned kKorvaFlagsAll = 65535;      // everything, on a reset road database

// The converter program beside the library, and its exit codes as the contract numbers them.
inline constexpr const char* kKorvaConverterName = "vntkorva_convert_gen.exe";
inline constexpr int kKorvaConvertOk = 1001, kKorvaConvertMissing = 1000, kKorvaConvertFailed = 999,
                     kKorvaConvertRunFailed = 1;

// Runs the import through a guard that catches every exception: then the warning "Unknown error
// importing file: <gen>" is shown and the result is -1 (the log is closed and its path handed back
// while the stack unwinds).
int iKorvaImportDatabaseGuarded(const char* genPath, SfDb* db, unsigned flags, char** logPath,
                                unsigned useStatusText, unsigned runConverter);
// The import itself: 0 when the design model was opened, -1 when not (no road database, converter
// failure, open failure). logPath may be null.
int iKorvaImportDatabase(const char* genPath, SfDb* db, unsigned flags, char** logPath, unsigned useStatusText,
                         unsigned runConverter);
void vKorvaShowImportException(const char* genPath);

// The log path of a ".gen" path: its extension replaced by "log", or ".log" appended when the
// extension already is "log" (any case).
std::string KorvaLogPathFor(const std::string& genPath);
// The converter's exit status as the contract numbers it: 233, 232, 231 give 1001, 1000, 999; any
// other status (1 included) and -9999 (not started) stay as they are.
int iKorvaConverterCode(int exitStatus);

// The open status texts (-1 to -9; "" for -6, -7, -8 and any other code), the names of the model
// versions ("Unknown" for others) and of the model types.
const char* sKorvaFileStatusText(int code);
const char* sKorvaModelVersionName(double version);
const char* sKorvaModelTypeName(int type);

// Formats printf-style and writes the text to the log with every "\n" as CR LF; nothing without log.
void vKorvaLog(FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------------------------------------
// Readers

// What a design-model reader works on.
struct KorvaReadContext {
  const KvDesignModel::CInData* in = nullptr;          // input data; null when the model has none
  const KvDesignModel::CResultData* result = nullptr;  // result data; null when the model has none
  FILE* log = nullptr;                                 // the import log; null when none is open
  SfDb* db = nullptr;                                  // the road database being filled
  SfDesign* design = nullptr;                          // the new design-data root (table stages)
  unsigned flags = 0;                                  // the import flags
  int modelType = 0;                                   // 1 Road, 2 Railway, 3 WS
  bool rehab = false;                                  // the pavement reader met rehabilitation data
};

// When a reader runs. Alignments: with input data, after the alignment line set was emptied; the
// reader tests the flags itself. InputTables: flag 4, with input data, into the new design data.
// ResultProfiles: flag 4, with result data, after the sections were emptied. AfterTables: flag 4,
// with or without a model, before the extent of the sections is taken.
enum class KorvaStage { Alignments, InputTables, ResultProfiles, AfterTables };

struct KorvaReader {
  KorvaStage stage;                   // when it runs
  const char* name;                   // what it reads (for readers of the code)
  void (*run)(KorvaReadContext& c);   // the reader
};

// The readers in the order they run within each stage.
const std::vector<KorvaReader>& KorvaReaders();
// Replaces the readers for this process (tests); an empty list restores the built-in one.
void vKorvaSetReaders(const std::vector<KorvaReader>& readers);
