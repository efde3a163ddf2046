// Fuzz entry point: the construction engine over the generated road of the tests (tests/support/genroad.h).
// The input is read as the generator's options (genroadbytes.h: every field from its own bytes, within a
// sane range, a road of 3 to 6 sections); the road is generated and every section rebuilt through the
// construction driver, and the road must hold what every road holds (tests/support/roadchecks.h:
// GeometryFaults and Line0NotchFaults) and, where its ground is mirrored (a symmetric road off a
// hillside), rebuild in its plain placement (not turned, moved, raised or lowered) into mirrored
// sections (tests/support/roadcompare.h). A rebuild that does not run,
// or any fault, prints the options read, the fault rows and the section of the first, and aborts, so
// that the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "genroadbytes.h"
#include "platform/msgbox.h"
#include "support/genroad.h"
#include "support/roadchecks.h"
#include "support/roadcompare.h"

namespace {

// The options as one row, each field as the bytes give it.
class OptionsText {
 public:
  void Flag(bool& v) { Add(v ? "1" : "0"); }
  void Pick(int& v, std::initializer_list<int>) { Add(fmt::format("{}", v)); }
  void Real(double& v, double, double, double) { Add(fmt::format("{}", v)); }
  void Switch(double& v, double, double, double) { Add(fmt::format("{}", v)); }
  void Share(double& v, double, int, int) { Add(fmt::format("{}", v)); }
  const std::string& text() const { return text_; }

 private:
  void Add(const std::string& value) { text_ += (text_.empty() ? "" : " ") + value; }
  std::string text_;
};

// Prints what failed, the options and the fault rows, then the lines of the section the first row
// names ("chainage C ..."), and aborts.
[[noreturn]] void Fail(const vnt_test::GenRoad& road, const char* what, const std::vector<std::string>& rows) {
  OptionsText text;
  vnt_test::GenRoadOptions o = road.options();
  vnt_fuzz::GenRoadFields(text, o);
  std::fprintf(stderr, "genroad: %s\noptions (in the order of genroadbytes.h): %s\n", what, text.text().c_str());
  for (const std::string& row : rows) std::fprintf(stderr, "  %s\n", row.c_str());
  constexpr std::string_view kAt = "chainage ";
  if (!rows.empty() && rows.front().starts_with(kAt))
    std::fprintf(stderr, "%s", road.Describe(std::strtod(rows.front().c_str() + kAt.size(), nullptr)).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (plat::SetMessageBoxHandler([](plat::MsgKind, const std::string&, const std::string&,
                                                           unsigned) { return plat::kIdOk; }),
                             true);
  (void)ready;
  const vnt_test::GenRoadOptions options = vnt_fuzz::GenRoadFromBytes(data, size);
  const vnt_test::GenRoad road(options);
  if (!road.Rebuild()) Fail(road, "the rebuild did not run", {});
  std::vector<std::string> faults = vnt_test::GeometryFaults(road.db());
  for (std::string& row : vnt_test::Line0NotchFaults(road.db())) faults.push_back(std::move(row));
  if (!faults.empty()) Fail(road, "faults of the road checks", faults);
  if (options.symmetric && options.hillside == 0.0) {
    // In its plain placement: far out in map coordinates or high up, single precision leaves the
    // offsets a few millimetres apart side to side (as the sweep allows a road moved there).
    vnt_test::GenRoadOptions plain = options;
    plain.turn = plain.heightShift = 0.0;
    plain.start = {0.0, 0.0};
    const bool placed = plain.turn != options.turn || plain.heightShift != options.heightShift ||
                        plain.start.x != options.start.x || plain.start.y != options.start.y;
    std::optional<vnt_test::GenRoad> twin;
    if (placed) {
      twin.emplace(plain);
      if (!twin->Rebuild()) Fail(*twin, "the rebuild in the plain placement did not run", {});
    }
    const std::vector<std::string> mirror = vnt_test::MirrorFaults(twin ? *twin : road);
    if (!mirror.empty()) Fail(twin ? *twin : road, "sections not mirrored (in the plain placement)", mirror);
  }
  return 0;
}
