#include "platform/resources.h"

#include <algorithm>
#include <iterator>

namespace plat {
namespace {

struct ResourceString {
  unsigned id;       // string-table id
  const char* text;  // Windows-1252 text, at most 255 characters
};

// Sorted by id.
constexpr ResourceString kStrings[] = {
    {1, "Road database"},
    {2, "KORVA import"},
};

}  // namespace

const char* FindResourceString(unsigned id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const ResourceString& s, unsigned v) { return s.id < v; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

}  // namespace plat
