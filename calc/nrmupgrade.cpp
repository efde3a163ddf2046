#include "calc/nrmupgrade.h"

#include <cmath>
#include <vector>

#include "calc/codeparam.h"
#include "design/nrmparams.h"

namespace {

constexpr double kUndefined = -99999.0;
constexpr int32_t kSplitting = 9999;  // number of an entry while its values are split

// The entries with the number, in list order.
std::vector<SfNrmParam*> EntriesOf(const SfNrmParams* nrm, int32_t number) {
  std::vector<SfNrmParam*> out;
  for (auto* p = static_cast<SfNrmParam*>(nrm->params.first); p; p = static_cast<SfNrmParam*>(pSLinkGetNext(p)))
    if (p->number == number) out.push_back(p);
  return out;
}

// The values of an entry as copies, so that values can be added to the table while walking them.
std::vector<SfNrmValue> ValuesOf(const SfNrmParam* entry) {
  std::vector<SfNrmValue> out;
  for (auto* v = static_cast<const SfNrmValue*>(entry->values.first); v;
       v = static_cast<const SfNrmValue*>(v->link.next))
    out.push_back(*v);
  return out;
}

}  // namespace

void vSfXsNrmRenumberPair(SfNrmParams* nrm, int32_t a, int32_t newA, int32_t b, int32_t newB) {
  if (!nrm) return;
  const std::vector<SfNrmParam*> first = EntriesOf(nrm, a);
  const std::vector<SfNrmParam*> second = EntriesOf(nrm, b);
  for (SfNrmParam* p : first) p->number = newA;
  for (SfNrmParam* p : second) p->number = newB;
}

void vSfXsNrmSplitSigned(SfNrmParams* nrm, int32_t source, int32_t magnitudeNumber, int32_t signNumber) {
  if (!nrm) return;
  // Out of the way first, so that the magnitudes start a fresh entry even when they keep the number.
  const std::vector<SfNrmParam*> entries = EntriesOf(nrm, source);
  for (SfNrmParam* p : entries) p->number = kSplitting;
  for (SfNrmParam* p : entries) {
    for (const SfNrmValue& v : ValuesOf(p)) {
      double magnitude = 0.0;
      double sign = kUndefined;
      if (!boSfXsValueZeroOrUndef(v.value)) {
        magnitude = std::fabs(v.value / 100.0);
        sign = v.value < 0.0 ? -100.0 : 100.0;
      }
      vSfNrmParamsAddValue(nrm, magnitudeNumber, v.chainage, magnitude, v.code);
      vSfNrmParamsAddValue(nrm, signNumber, v.chainage, sign, v.code);
    }
  }
  for (SfNrmParam* p : entries) vSfNrmParamsRemoveEntry(nrm, p);
}

void vSfXsNrmMake410From412(SfNrmParams* nrm) {
  if (!nrm) return;
  const std::vector<SfNrmParam*> entries = EntriesOf(nrm, 412);
  for (SfNrmParam* p : entries) {
    for (const SfNrmValue& v : ValuesOf(p)) {
      double w = 0.0;
      boSfNrmParamsGetValue411(nrm, 0, v.code, v.chainage, &w, 0.0);
      double relative = 0.0;
      if (!boSfXsValueDefined(v.value))
        relative = kUndefined;  // a ratio of the undefined mark would read as a real value
      else if (std::fabs(w) >= 1e-5)
        relative = std::fabs(v.value / w);
      vSfNrmParamsAddValue(nrm, 410, v.chainage, relative, v.code);
    }
  }
  for (SfNrmParam* p : entries) vSfNrmParamsRemoveEntry(nrm, p);
}

void vSfXsNrmAdd421From420(SfNrmParams* nrm) {
  if (!nrm) return;
  for (SfNrmParam* p : EntriesOf(nrm, 420))
    for (const SfNrmValue& v : ValuesOf(p)) vSfNrmParamsAddValue(nrm, 421, v.chainage, 0.0, v.code);
}

void vSfXsBuildUpgradeNrmTables(SfNrmParams* nrm) {
  if (!nrm) return;
  vSfXsNrmRenumberPair(nrm, 220, 220, 211, 221);
  vSfXsNrmSplitSigned(nrm, 210, 210, 211);
  vSfXsNrmSplitSigned(nrm, 340, 340, 341);
  vSfXsNrmMake410From412(nrm);
  vSfXsNrmAdd421From420(nrm);
  vSfXsNrmRenumberPair(nrm, 510, 511, 511, 510);
  vSfXsNrmRenumberPair(nrm, 610, 611, 611, 610);
  vSfXsNrmRenumberPair(nrm, 710, 711, 711, 710);
}
