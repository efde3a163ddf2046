// The element id word in host line element data, and its marker.
#include "design/elmdata.h"

#include <cstring>

#include "foundation/str.h"

namespace {

// Returns string literals, so the pointer stays valid and the callers below can copy from it
// without freeing it.
const char* Marker(int32_t value) { return value == 1 ? "[D]" : ""; }

}  // namespace

void* pSfElmDataSetValue(const GrLine* line, const GrElm* elm, int32_t value) {
  void* data = LiElmGetData(line, elm);
  // memcpy lets the word be written whatever the alignment or declared type of the block, which
  // must hold at least four bytes.
  if (data) std::memcpy(data, &value, sizeof value);
  return data;
}

int32_t iSfElmDataGetValue(const GrLine* line, const GrElm* elm) {
  int32_t value = 0;
  if (const void* data = LiElmGetData(line, elm)) std::memcpy(&value, data, sizeof value);
  return value;
}

bool boSfElmDataIsSet(const GrLine* line, const GrElm* elm) { return iSfElmDataGetValue(line, elm) != 0; }

bool boSfElmDataEquals(const GrLine* line, const GrElm* elm, int32_t value) {
  // The block is tested first because a missing one reads as 0 and would otherwise match value 0.
  return LiElmGetData(line, elm) && iSfElmDataGetValue(line, elm) == value;
}

void* pSfElmDataClear(const GrLine* line, const GrElm* elm) { return pSfElmDataSetValue(line, elm, 0); }

void* pSfElmDataToggle(const GrLine* line, const GrElm* elm, int32_t value) {
  // With value 1, a word of 1 becomes 0, and a word of 0 or 7 becomes 1. Value 0 can only clear.
  return pSfElmDataSetValue(line, elm, iSfElmDataGetValue(line, elm) == value ? 0 : value);
}

void* pSfElmDataSetOrClear(const GrLine* line, const GrElm* elm, int32_t value, bool on) {
  return pSfElmDataSetValue(line, elm, on ? value : 0);
}

char* sSfElmDataMark(int32_t value, char* buffer, int size) { return sStrCopy(buffer, Marker(value), size); }

char* sSfElmDataMarkOf(const GrLine* line, const GrElm* elm, char* buffer, int size) {
  return sSfElmDataMark(iSfElmDataGetValue(line, elm), buffer, size);
}

std::string SfElmDataMarkString(int32_t value) { return Marker(value); }

std::string SfElmDataMarkString(const GrLine* line, const GrElm* elm) {
  // A missing block reads as 0 and so gives the empty text.
  return Marker(iSfElmDataGetValue(line, elm));
}
