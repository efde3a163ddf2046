// Field accessors of the plain road-database records, written once per shape.
//
// The records of mass types, their layer references and annotation types carry many fields that are
// read and written one by one (mostly by the road file). Each field gets a getter and a setter of one
// of two shapes:
//   - a value (integer, double, layer identifier): the getter gives the field converted to the
//     accessor's type, or a zero value for a null record; the setter stores the value converted to
//     the field's type (a single-precision field rounds) and does nothing for a null record;
//   - an owned text: the getter gives the text, or the accessor's "missing" value ("" or null) when
//     the field holds none or the record is null; the setter stores a heap copy, and an empty or null
//     text frees the field.
// The _DECL macros go in the record's header, the _DEF macros in its source (which includes
// foundation/str.h for the text shape). The accessors keep their full names in both places.
#pragma once

#define SF_VALUE_FIELD_DECL(Rec, T, getter, setter) \
  T getter(const Rec* rec);                         \
  void setter(Rec* rec, T value);

#define SF_TEXT_FIELD_DECL(Rec, getter, setter) \
  const char* getter(const Rec* rec);           \
  void setter(Rec* rec, const char* text);

#define SF_VALUE_FIELD_DEF(Rec, T, getter, setter, member)                      \
  T getter(const Rec* rec) { return rec ? static_cast<T>(rec->member) : T{}; } \
  void setter(Rec* rec, T value) {                                              \
    if (rec) rec->member = static_cast<decltype(rec->member)>(value);           \
  }

#define SF_TEXT_FIELD_DEF(Rec, getter, setter, member, missing)                                  \
  const char* getter(const Rec* rec) { return rec && rec->member ? rec->member : (missing); } \
  void setter(Rec* rec, const char* text) {                                                      \
    if (rec) sStrSetAlloc(&rec->member, text);                                                   \
  }
