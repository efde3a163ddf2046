// Critical sections and one-time set-up.
//
// A critical section is a recursive mutex (the same thread may enter it again); CriticalGuard holds
// it for a scope. One-time set-up goes through std::call_once; per-thread state is thread_local.
#pragma once

#include <mutex>

namespace plat {

using CriticalSection = std::recursive_mutex;
using CriticalGuard = std::lock_guard<std::recursive_mutex>;
using OnceFlag = std::once_flag;

}  // namespace plat
