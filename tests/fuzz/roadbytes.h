// Fuzz support: a road file held in memory, checked as the open from disk checks it (an "sfi" document
// of a data version the reader knows) and read into a fresh database with its design data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/textstd.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"

// The database read from the bytes, for the caller to delete (vSfDbDelete); null when the bytes are no
// road file the reader would open.
inline SfDb* ReadRoadFileBytes(const uint8_t* data, size_t size) {
  AfDoc* doc = AfDocOpenMem(reinterpret_cast<const char*>(data), static_cast<long>(size));
  if (!doc) return nullptr;
  if (!EqualsNoCase(sAfDocGetType(doc), "sfi") || iSfFileDataVersion(doc) > kSfFileDataVersion) {
    vAfDocClose(doc);
    return nullptr;
  }
  SfDb* db = SfDbCreate();
  vSfFileReadDb(doc, db, nullptr);
  vAfDocClose(doc);
  return db;
}
