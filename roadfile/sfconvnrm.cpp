#include "roadfile/sfconvnrm.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <utility>
#include <vector>

#include "design/nrmparams.h"
#include "foundation/logfile.h"
#include "foundation/message.h"

namespace {

// Old parameter numbers and their current numbers.
constexpr std::array<std::pair<int32_t, int32_t>, 32> kOldNumbers = {{
    {11, 110},  {12, 220},  {13, 210},  {14, 120},  {15, 9001}, {16, 9002}, {17, 360},
    {18, 340},  {19, 370},  {21, 1111}, {22, 1112}, {23, 1141}, {24, 1161}, {25, 1162},
    {30, 111},  {31, 211},  {32, 9201}, {33, 212},  {35, 361},  {36, 371},  {40, 411},
    {41, 412},  {42, 420},  {50, 610},  {51, 510},  {52, 710},  {53, 791},  {54, 790},
    {55, 230},  {56, 591},  {73, 9101}, {74, 9102},
}};

// Parameters that files below data version 5 store with the opposite sign.
constexpr std::array<int32_t, 9> kFlippedNumbers = {111, 211, 212, 361, 371, 411, 710, 791, 9201};

// Old parameters that have no current counterpart, with their names for the conversion log.
constexpr std::array<std::pair<int32_t, const char*>, 4> kUnconvertible = {{
    {20, "General superstructure thickness"},
    {34, "Roadbed slope relative"},
    {57, "Cut slope unusable masses"},
    {84, "Topsoil thickness"},
}};

constexpr int kLogLineSize = 512;  // one conversion-log line with its terminator

thread_local int tWarned = 0;  // a line went to the conversion log on this thread

bool Defined(double v) { return v > -99998.0; }

SfNrmParam* NextParam(const SfNrmParam* p) { return static_cast<SfNrmParam*>(pSLinkGetNext(p)); }

const SfNrmValue* NextValue(const SfNrmValue* v) { return static_cast<const SfNrmValue*>(v->link.next); }

// The entries of the table with the number, in list order.
std::vector<SfNrmParam*> EntriesOf(const SfNrmParams* nrm, int32_t number) {
  std::vector<SfNrmParam*> out;
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = NextParam(p))
    if (p->number == number) out.push_back(p);
  return out;
}

}  // namespace

int32_t iSfConvOldRoadParamNumber(int32_t oldNumber) {
  for (const auto& [from, to] : kOldNumbers)
    if (from == oldNumber) return to;
  return -1;
}

int boSfConvParamHasValue(const SfNrmParam* entry) {
  if (!entry) return 0;
  for (auto* v = static_cast<const SfNrmValue*>(entry->values.first); v; v = NextValue(v))
    if (Defined(v->value) && std::fabs(v->value) >= 1e-5) return 1;
  return 0;
}

void vSfConvOldRoadParams(SfNrmParams* nrm) {
  if (!nrm) return;
  // 1. Thickness entries without a value that counts are dropped.
  for (SfNrmParam *p = static_cast<SfNrmParam*>(nrm->params.first), *next; p; p = next) {
    next = NextParam(p);
    if (p->number >= 20 && p->number <= 25 && !boSfConvParamHasValue(p)) vSfNrmParamsRemoveEntry(nrm, p);
  }
  // 2. A general thickness alone stands for the soil and the rock thickness of slot 6.
  bool detailed = false;
  for (int32_t n = 21; n <= 25; ++n) detailed = detailed || pSfNrmParamsFind(nrm, n) != nullptr;
  if (!detailed) {
    for (SfNrmParam* general : EntriesOf(nrm, 20)) {
      general->number = 24;
      for (auto* v = static_cast<const SfNrmValue*>(general->values.first); v; v = NextValue(v))
        vSfNrmParamsAddValue(nrm, 25, v->chainage, v->value, v->code);
    }
  }
  // 3. Current numbers; what has none is dropped.
  for (SfNrmParam *p = static_cast<SfNrmParam*>(nrm->params.first), *next; p; p = next) {
    next = NextParam(p);
    const int32_t number = iSfConvOldRoadParamNumber(p->number);
    if (number < 0)
      vSfNrmParamsRemoveEntry(nrm, p);
    else
      p->number = number;
  }
  // 4. Old files did not keep the values in chainage order.
  vSfNrmParamsSortValues(nrm);
}

void vSfConvOldRoadParamsFinish(SfNrmParams* nrm) {
  if (!nrm) return;
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = NextParam(p)) {
    bool flipped = false;
    for (int32_t n : kFlippedNumbers) flipped = flipped || p->number == n;
    if (!flipped) continue;
    // An undefined value keeps its mark: negated it would read as a defined 99999.
    for (auto* v = static_cast<SfNrmValue*>(p->values.first); v; v = static_cast<SfNrmValue*>(v->link.next))
      if (Defined(v->value)) v->value = -v->value;
  }
}

void vSfConvLogWrite(const char* format, ...) {
  char line[kLogLineSize];
  va_list args;
  va_start(args, format);
  iStrFormatTruncV(line, sizeof line, kStrTruncate, format, args);
  va_end(args);
  vLogWriteTo(kSfConvLogName, "%s", line);
  tWarned = 1;
}

void vSfConvLogRoadParamWarning(const SfNrmParam* entry) {
  if (!entry) return;
  for (const auto& [number, name] : kUnconvertible)
    if (entry->number == number) {
      if (boSfConvParamHasValue(entry))
        vSfConvLogWrite("WARNING: Road parameter can't be converted %d: %s", static_cast<int>(number), name);
      return;
    }
}

const char* sSfConvTakeLogName(int* warned) {
  if (warned) {
    *warned = tWarned;
    tWarned = 0;
  }
  return kSfConvLogName;
}
