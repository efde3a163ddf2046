// Loading and saving the road file of a large road: the model and calculation sections (with long
// elevation-difference tables on many alignments and chain data of many records), tens of thousands
// of cross sections with their lines, mass entries and the mass lines of locked sections, and a
// section of host lines added to the registry for the benchmark. Each benchmark reports its own MB/s, the MB/s of a baseline
// measured in the same run on the same bytes, and their ratio (baseline/own: how many times slower
// than the baseline). The load baseline splits the bytes into lines and parses every number with
// std::from_chars; the save baseline prints the same numbers with std::to_chars (same decimals) and
// copies the other tokens, from a compact list of the tokens made once, outside the timing.
//
// Beside the times stand the memory figures of the library (bench/peakmem.h): the peak resident size
// a load or a save reaches above what the process held before it (peak_MB, and its ratio to the
// file's size), and what the library keeps resident once the loaded (and saved) database and its
// lines are deleted (kept_MB, read after the allocator has handed its free pages back). The file is
// written once before the benchmarks, from a database that is deleted again; its bytes, which the
// baselines read, are the benchmark's only data and live before every mark. line_cache_MB is what
// the host's line-element chunk cache holds at the end, every line deleted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/roadparams.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaindata.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/diffalt.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/asciirecords.h"
#include "roadfile/sffile.h"
#include "roadfile/sfsection.h"
#include "host/vx2gr_internal.h"
#include "vx2gr.h"
#include "peakmem.h"

namespace {

constexpr int kAlignLines = 40;        // alignments with an elevation-difference table
constexpr int kDiffRows = 8000;        // rows of each table
constexpr int kHostLines = 600;        // host lines of the benchmark section
constexpr int kHostElements = 1000;    // elements of each host line
constexpr int kChainLines = 10;        // chain-data lines
constexpr int kChainRecords = 3000;    // records of each chain-data line, three fields each
constexpr int kCrossSections = 30000;  // cross sections, one in ten locked
constexpr int kSectLines = 3;          // lines of each cross section
constexpr int kSectPoints = 14;        // points of each line

// ---------------------------------------------------------------------------------------------
// A section of host lines, as the line sections of the road file hold them.

GrLineSet* gWriteLines = nullptr;  // the lines written
GrLineSet* gReadLines = nullptr;   // the lines of the last load

bool WriteHostLines(SfFileWriter& w) {
  bool ok = true;
  for (GrLine* l = LiLinesGetFirst(gWriteLines); l; l = LiLinesGetNext(gWriteLines, l))
    ok = boAfLineWrite(w.doc, w.sect, l, nullptr, nullptr) && ok;
  return ok;
}

bool ReadHostLines(SfFileReader& r) {
  if (gReadLines) vLiLinesDelete(gReadLines);
  gReadLines = LiLinesCreate(8, 0);
  long id = 0;
  while (lAfObjReadNext(r.doc, r.sect, &id) >= 0) {
    GrLine* line = LiLinesCreate3dLine(gReadLines, id, nullptr);
    boAfLineRead(r.doc, r.sect, line);
  }
  return true;
}

const SfFileSection kHostLinesSection = {
    .name = "HOSTLINES",
    .kind = kAfKindLines,
    .present = [](const SfDb*) { return gWriteLines != nullptr; },
    .write = WriteHostLines,
    .read = ReadHostLines,
};

GrLineSet* MakeHostLines() {
  GrLineSet* set = LiLinesCreate(8, 0);
  for (int l = 0; l < kHostLines; ++l) {
    GrLine* line = LiLinesCreate3dLine(set, l + 1, nullptr);
    double x = 6543210.0 + l * 37.125, y = 1234567.0 - l * 11.5;
    for (int e = 0; e < kHostElements; ++e) {
      x += 1.0 + (e % 7) * 0.125;
      y += 0.5 - (e % 5) * 0.03125;
      LiLineAddP(line, nullptr, {x, y, 100.0 + (e % 100) * 0.001});
    }
  }
  return set;
}

// ---------------------------------------------------------------------------------------------
// The database

// Cross sections every 2.5 along the road, each with three lines of points in all three row forms and
// two mass entries; every tenth section is locked and keeps a host line per entry.
SfSectionSet* MakeCrossSections() {
  SfSectionSet* set = SfSectsCreate();
  for (int i = 0; i < kCrossSections; ++i) {
    SfSection* s = pSfSectsAddSection(set, nullptr, i * 2.5);
    s->centre = {6543210.0 + i * 2.0, 1234567.0 + i * 1.5};
    s->leftWidth = 25.0f;
    s->rightWidth = 27.5f;
    s->direction = 0.6435 + (i % 100) * 1e-4;
    if (i % 10 == 0) s->flags |= kSfSectLocked;
    for (uint32_t type : {1u, 40u}) {
      SfSectionMass* m = pSfSectAddMass(s, nullptr, type);
      m->value1 = 12.5 + (i % 37) * 0.25;
      m->value2 = 3.0625;
      if (s->flags & kSfSectLocked) {
        m->exactLine = LiLineCreate(0, 0, 0);
        vLiLineSetID(nullptr, m->exactLine, i * 2 + static_cast<long>(type));
        for (int e = 0; e < 6; ++e) LiLineAddP(m->exactLine, nullptr, {-10.0 + e * 4.0, 100.0 - (e % 3) * 0.5, 0.0});
      }
    }
    for (int l = 0; l < kSectLines; ++l) {
      SfSectionLine* line = pSfSectAddLine(s, nullptr, lSfLayerIdMake(l + 1, 1));
      for (int p = 0; p < kSectPoints; ++p) {
        SfSectionPoint* q = pSfSectLineInsertPtValues(line, nullptr, -26.0f + p * 4.0f,
                                                     100.0f + (p % 5) * 0.125f - l * 0.75f, (p - 7) * 100);
        if (p % 4 == 1) q->arc = 250.0f;
        if (p % 7 == 3) vSfSectPtSetFlags(q, 1);
      }
    }
  }
  return set;
}

SfDb* MakeDb() {
  SfDb* db = SfDbCreate();
  SfAdmData* adm = SfAdmDataCreate();
  vSfAdmDataSetProjectInfo(adm, "Benchmark road");
  vSfAdmDataSetProjectDescr(adm, "A long road\r\nwith many alignments");
  vSfDbSetAdmData(db, adm);
  vSfDbSetSectTriangParams(db, SfSectTriangParamsCreate());
  SfAlignLineSet* set = SfAlignCreate();
  for (int i = 1; i <= kAlignLines; ++i) {
    GrLine* line = SfAlignCreateLineWithId(set, i, 1);
    SfVerLine* v = SfVerLineCreate();
    pSfVerLineAddPoint(v, 0.0, 100.0, 0.0, 0.0);
    pSfVerLineAddPoint(v, 50000.0, 120.0, 0.0, 0.0);
    v->diffAlt = SfDiffAltCreate();
    for (int k = 0; k < kDiffRows; ++k) {
      auto* item = static_cast<SfDiffAltItem*>(pSLinkAddObj(&v->diffAlt->items, nullptr, nullptr));
      item->from = k * 10.0 + i * 0.0001;
      item->to = k * 10.0 + 9.875;
      item->value = (k % 200) * 0.0125 - 1.0;
    }
    vSfAlignLineSetVerLine(set, line, v);
  }
  vSfDbSetAlignLines(db, set);
  SfChainData* cd = SfChainDataCreate();
  for (int i = 0; i < kChainLines; ++i) {
    SfChainDataLine* line = pSfChainDataAddLine(cd, nullptr, i + 1, 3);
    for (int k = 0; k < kChainRecords; ++k) {
      SfChainDataRecord* rec = pSfChainDataLineAddRecord(line);
      rec->chain = k * 12.5;
      rec->x = 6543210.0 + k * 0.75;
      rec->y = 1234567.0 - k * 0.5;
      rec->z = 100.0 + (k % 50) * 0.1;
      rec->value = rec->z;
      vSfChainDataRecordSetValue(line, rec, 0, "Kum");
      vSfChainDataRecordSetValue(line, rec, 1, "DN 400");
      vSfChainDataRecordSetValue(line, rec, 2, "12.5");
    }
  }
  vSfDbSetChainData(db, cd);
  vSfDbSetCrossSections(db, MakeCrossSections());
  vSfDbSetDesign(db, SfDesignCreate());
  return db;
}

void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

// The road file, written once; the database and the lines it was made from are deleted again, so
// that the benchmarks start from a process that holds only the file's bytes.
struct Fixture {
  std::string path = "/tmp/roadfile_bench_" + std::to_string(::getpid()) + ".sfi";
  std::string text;  // the bytes of the saved file
  Fixture() {
    std::vector<SfFileSectionEntry> sections = SfFileSections();
    sections.push_back({&kHostLinesSection, 35});
    vSfFileSetSections(sections);
    gWriteLines = MakeHostLines();
    SfDb* db = MakeDb();
    boSfFileSave(db, path.c_str());
    DeleteDb(db);
    vLiLinesDelete(gWriteLines);
    gWriteLines = nullptr;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[1 << 16];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
      std::fclose(f);
    }
  }
  ~Fixture() { std::remove(path.c_str()); }
};

// Deletes the database and the host lines of the last load.
void DeleteLoaded(SfDb* db) {
  DeleteDb(db);
  if (gReadLines) vLiLinesDelete(gReadLines);
  gReadLines = nullptr;
  gWriteLines = nullptr;
}

Fixture& Data() {
  static Fixture f;
  return f;
}

// ---------------------------------------------------------------------------------------------
// Baselines

// Calls number(value, decimals, token) for each token that is a number and other(token) for the rest;
// line(true) at each line end.
template <class Num, class Other, class Line>
void Tokens(const std::string& text, Num number, Other other, Line line) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    const char* lineEnd = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
    const char* q = p;
    while (q < lineEnd) {
      while (q < lineEnd && *q == ' ') ++q;
      const char* t = q;
      double v;
      const auto r = std::from_chars(q, lineEnd, v);
      if (r.ec == std::errc() && (r.ptr == lineEnd || *r.ptr == ' ')) {
        const char* dot = static_cast<const char*>(std::memchr(t, '.', static_cast<size_t>(r.ptr - t)));
        number(v, dot ? static_cast<int>(r.ptr - dot - 1) : -1, t, r.ptr);
        q = r.ptr;
      } else {
        while (q < lineEnd && *q != ' ') ++q;
        if (q > t) other(t, q);
      }
    }
    line();
    p = nl ? nl + 1 : end;
  }
}

double ReadBaseline(const std::string& text) {
  double sum = 0;
  Tokens(text, [&](double v, int, const char*, const char*) { sum += v; }, [](const char*, const char*) {}, [] {});
  return sum;
}

// The numbers and other tokens of the file, in order, for the save baseline: 16 bytes a token, the
// other tokens kept as places in the file's bytes.
struct Item {
  double value;     // the number
  uint32_t begin;   // the token's place in the file when it is no number
  uint16_t length;  // its length
  int8_t decimals;  // the number's decimals; -1 an integer; -2 not a number
  bool lineEnd;     // a line ends after the item
};
static_assert(sizeof(Item) == 16);

std::vector<Item> Items(const std::string& text) {
  size_t count = 0;
  Tokens(
      text, [&](double, int, const char*, const char*) { ++count; }, [&](const char*, const char*) { ++count; },
      [] {});
  std::vector<Item> items;
  items.reserve(count);
  Tokens(
      text,
      [&](double v, int d, const char*, const char*) {
        items.push_back({v, 0, 0, static_cast<int8_t>(d < 0 ? -1 : std::min(d, 100)), false});
      },
      [&](const char* a, const char* b) {
        const size_t n = std::min<size_t>(static_cast<size_t>(b - a), UINT16_MAX);
        items.push_back({0, static_cast<uint32_t>(a - text.data()), static_cast<uint16_t>(n), -2, false});
      },
      [&] {
        if (!items.empty()) items.back().lineEnd = true;
      });
  return items;
}

size_t SaveBaseline(const std::string& text, const std::vector<Item>& items, std::string& out) {
  out.clear();
  char buf[160];
  for (const Item& it : items) {
    if (it.decimals == -2) {
      out.append(text, it.begin, it.length);
    } else {
      const auto r = it.decimals < 0 ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(it.value))
                                     : std::to_chars(buf, buf + sizeof buf, it.value, std::chars_format::fixed, it.decimals);
      out.append(buf, r.ptr);
    }
    out += it.lineEnd ? "\r\n" : " ";
  }
  return out.size();
}

// Thread CPU time in seconds: the machine may be busy, so every side is measured in CPU time.
double CpuNow() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class F>
double BestMBps(size_t bytes, F run) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const double t0 = CpuNow();
    run();
    best = std::min(best, CpuNow() - t0);
  }
  return static_cast<double>(bytes) / best / 1e6;
}

void Report(benchmark::State& state, size_t bytes, double seconds, double baseMBps) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  const double own = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / seconds / 1e6;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB/s"] = own;
  state.counters["baseline_MB/s"] = baseMBps;
  state.counters["baseline/own"] = baseMBps / own;
}

void ReportMemory(benchmark::State& state, size_t bytes, double peakMB, double keptMB) {
  state.counters["peak_MB"] = peakMB;
  state.counters["peak/file"] = peakMB / (static_cast<double>(bytes) / 1e6);
  state.counters["kept_MB"] = keptMB;
  state.counters["line_cache_MB"] = static_cast<double>(grChunkCacheState().cached) / 1e6;
}

// The loaded database and its host lines are deleted before the memory that stays is read.
void BM_Load(benchmark::State& state) {
  Fixture& f = Data();
  vnt_bench::PeakWatch watch;
  SfDb* db = SfDbCreate();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    if (!boSfFileLoad(db, f.path.c_str())) state.SkipWithError("load failed");
    seconds += CpuNow() - t0;
  }
  const double peak = watch.Extra();
  if (iLiLinesGetCount(gReadLines) != kHostLines) state.SkipWithError("host line count");
  if (iSfSectsGetCount(pSfDbGetCrossSections(db)) != kCrossSections) state.SkipWithError("cross-section count");
  DeleteLoaded(db);
  malloc_trim(0);
  ReportMemory(state, f.text.size(), peak, watch.Now());
  Report(state, f.text.size(), seconds,
         BestMBps(f.text.size(), [&] { benchmark::DoNotOptimize(ReadBaseline(f.text)); }));
}

// The database saved is the file loaded (untimed); kept_MB is what stays of the load and the saves
// once it is deleted.
void BM_Save(benchmark::State& state) {
  Fixture& f = Data();
  vnt_bench::PeakWatch cycle;
  SfDb* db = SfDbCreate();
  if (!boSfFileLoad(db, f.path.c_str())) state.SkipWithError("load failed");
  gWriteLines = gReadLines;
  vnt_bench::PeakWatch watch;
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    if (!boSfFileSave(db, f.path.c_str())) state.SkipWithError("save failed");
    seconds += CpuNow() - t0;
  }
  const double peak = watch.Extra();
  DeleteLoaded(db);
  malloc_trim(0);
  ReportMemory(state, f.text.size(), peak, cycle.Now());
  const std::vector<Item> items = Items(f.text);
  std::string out;
  out.reserve(f.text.size());
  Report(state, f.text.size(), seconds,
         BestMBps(f.text.size(), [&] { benchmark::DoNotOptimize(SaveBaseline(f.text, items, out)); }));
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });

}  // namespace

BENCHMARK_MAIN();
