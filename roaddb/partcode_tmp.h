// Temporary stand-in until the part-code module lands; removed at the merge.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <stdexcept>
using SfCode = int32_t;
using SfLayerId = uint64_t;
// The kind fills the low 32 bits and the number the high 32, so kind 1 with number -1 packs to
// 0xffffffff00000001.
inline SfLayerId lSfLayerIdMake(uint32_t kind, int32_t number) {
  return (uint64_t)kind | ((uint64_t)(uint32_t)number << 32);
}
inline uint32_t SfLayerIdKind(SfLayerId id) { return (uint32_t)id; }
inline int32_t SfLayerIdNumber(SfLayerId id) { return (int32_t)(uint32_t)(id >> 32); }
// Wildcards count only in pat: kind 0xffffffff takes any kind and number -1 any number, each half
// on its own.
inline bool boSfLayerIdMatch(SfLayerId id, SfLayerId pat) {
  return (SfLayerIdKind(pat) == 0xffffffffu || SfLayerIdKind(pat) == SfLayerIdKind(id)) &&
         (SfLayerIdNumber(pat) == -1 || SfLayerIdNumber(pat) == SfLayerIdNumber(id));
}
inline bool boSfLayerIdIsTheoOr8(SfLayerId id) { auto k = SfLayerIdKind(id); return k == 1 || k == 3 || k == 8; }
inline bool boSfLayerIdIsPhys(SfLayerId id) { auto k = SfLayerIdKind(id); return k == 2 || k == 4; }
inline bool boSfLayerIdHasSidedCodes(SfLayerId id) {
  int n = SfLayerIdNumber(id);
  return boSfLayerIdIsTheoOr8(id) && n != 3 && n != 4 && n != 6 && n != 7;
}
// The sign is dropped in all three parts, so -10203 and 10203 both split into major 1, middle 2,
// minor 3.
inline int iSfCodeGetMajor(SfCode c) { return std::abs(c) / 10000; }
inline int iSfCodeGetMiddle(SfCode c) { return std::abs(c) % 10000 / 100; }
inline int iSfCodeGetMinor(SfCode c) { return std::abs(c) % 100; }
inline bool boSfIsSet(int i) { return i != 0 && i != -99999; }
// A bare major part is not valid: 10000 has middle 0 and minor 0 and is refused, as is 0.
inline bool boSfCodeIsValid(SfCode c) { return iSfCodeGetMajor(c) <= 8 && (iSfCodeGetMiddle(c) || iSfCodeGetMinor(c)); }
bool boSfCodeInRangeList(const char* list, SfCode code);
// Text that does not begin with a number makes std::stoi throw; a number below 1 accepts any v.
inline bool boSfFlagFilterAccepts(const std::string& f, int v) { if (f.empty()) return true; int n = std::stoi(f); return n < 1 || n == v; }
struct SfLayerNames;
inline void vSfLayerNamesAddDefault(SfLayerNames*, SfLayerId) {}
