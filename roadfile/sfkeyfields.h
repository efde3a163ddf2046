// Keyed fields of a record: a section that is a list of "KEY value" lines, one per field of a record,
// is one table of rows (key, form, field) and two loops, instead of one writer and one reader per key.
//
// A row names the field by a member pointer of the record; the form says how the value is written:
// "%d" integers, flags written 0 or 1 (read as "not 0"), numbers with 4, 6 or 8 decimals, two part
// codes packed in 64 bits ("%d %d", the low half first) and layer ids written as their unsigned file
// layer code. Reading follows the section rules: a missing number reads as 0.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <variant>

#include "foundation/interpolate.h"
#include "roaddb/layerid.h"
#include "roadfile/sfencode.h"

enum class SfKeyForm {
  Int,        // "%d", an int32_t field
  Flag,       // "%d" of 0 or 1, a bool field
  Fixed4,     // "%.4f", a double field
  Fixed6,     // "%.6f"
  Fixed8,     // "%.8f"
  CodePair,   // "%d %d", an IntRange field (low half first)
  LayerCode,  // "%u", an SfLayerId field as its file layer code
};

template <class R>
struct SfKeyField {
  const char* key;  // the key word
  SfKeyForm form;   // how the value is written and read
  std::variant<int32_t R::*, bool R::*, double R::*, uint64_t R::*> field;  // the field of the record
};

// The row of that key; null when the table has none.
template <class R>
const SfKeyField<R>* pSfKeyFieldFind(std::span<const SfKeyField<R>> table, const char* key) {
  for (const SfKeyField<R>& row : table)
    if (std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

// Writes the key line of one row.
template <class R>
void vSfKeyFieldWrite(AfDoc* doc, AfSect* sect, const SfKeyField<R>& row, const R& rec) {
  std::visit(
      [&](auto member) {
        const auto& v = rec.*member;
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, double>) {
          if (row.form == SfKeyForm::Fixed6) vSfFileWriteKeyLineFmt(doc, sect, "{} {:.6f}", row.key, v);
          else if (row.form == SfKeyForm::Fixed8) vSfFileWriteKeyLineFmt(doc, sect, "{} {:.8f}", row.key, v);
          else vSfFileWriteKeyLineFmt(doc, sect, "{} {:.4f}", row.key, v);
        } else if constexpr (std::is_same_v<V, bool>) {
          vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, v ? 1 : 0);
        } else if constexpr (std::is_same_v<V, uint64_t>) {
          if (row.form == SfKeyForm::LayerCode)
            vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, static_cast<uint32_t>(iSfLayerIdToCode(v)));
          else
            vSfFileWriteKeyLineFmt(doc, sect, "{} {} {}", row.key, iIntRangeLo(v), iIntRangeHi(v));
        } else {
          vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, v);
        }
      },
      row.field);
}

// Reads the value of one row at the cursor (behind the key) into the record.
template <class R>
void vSfKeyFieldRead(const SfKeyField<R>& row, const char** cursor, R& rec) {
  std::visit(
      [&](auto member) {
        auto& v = rec.*member;
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, double>) {
          v = dSfFileNextDouble(cursor);
        } else if constexpr (std::is_same_v<V, bool>) {
          v = iSfFileNextInt(cursor) != 0;
        } else if constexpr (std::is_same_v<V, uint64_t>) {
          if (row.form == SfKeyForm::LayerCode) {
            v = lSfFileNextLayerId(cursor);
          } else {
            const int32_t lo = iSfFileNextInt(cursor);
            v = lIntRangeMake(lo, iSfFileNextInt(cursor));
          }
        } else {
          v = iSfFileNextInt(cursor);
        }
      },
      row.field);
}
