// Test support: a road database that lives for one scope, deleted with everything it holds.
#pragma once

#include "roaddb/sfdb.h"

namespace vnt_test {

struct DbPtr {
  SfDb* db = SfDbCreate();  // owned
  DbPtr() = default;
  DbPtr(const DbPtr&) = delete;
  DbPtr& operator=(const DbPtr&) = delete;
  ~DbPtr() { vSfDbDelete(db); }
  operator SfDb*() const { return db; }
};

}  // namespace vnt_test
