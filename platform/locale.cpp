/*
 * Keeps the separator in an atomic, so threads read and set it without a lock.
 */
#include "platform/locale.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<char> gDecimalSeparator{'.'};
}

char DecimalSeparator() { return gDecimalSeparator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char sep) { gDecimalSeparator.store(sep ? sep : '.', std::memory_order_relaxed); }

}  // namespace plat
