// Field lists of host object sets: copying field values between objects through a chain of field
// transformers, and copying the field definitions of one list to another.
//
// A field list starts with the host's fixed fields (below iViFieldsFixedCount); those are never
// copied, renamed or deleted here. Application field values are matched by name, so source and
// destination lists need not hold their fields in the same order; a name the destination lacks is
// added to it. A value that is missing or empty on the source object is never written, so the
// destination keeps what it had.
//
// A transformer chain is a singly linked list through FieldTransformer::next; the chain's owner keeps
// every transformer alive while a copy runs. Each transformer may rewrite a field's name, and may
// rewrite or empty its value; a field whose name or value ends up empty is skipped.
#pragma once

#include <string>

#include "vx2gr.h"

class FieldTransformer {
 public:
  FieldTransformer() = default;
  FieldTransformer(const FieldTransformer&) = delete;
  FieldTransformer& operator=(const FieldTransformer&) = delete;
  virtual ~FieldTransformer() = default;

  // May rewrite the field name in place; the base leaves it as it is.
  virtual void TransformName(std::string& name);
  // May rewrite the value of the field `name` in place; the base leaves it as it is.
  virtual void TransformValue(const std::string& name, std::string& value);

  FieldTransformer* GetNext() const { return next; }

  FieldTransformer* next = nullptr;  // following transformer of the chain, null at its end
};

// Empties the value of every field named in a ';'-separated list. Items are compared with the field
// name exactly (case-sensitive, whole text); blanks before an item and blanks and tabs after it are
// ignored, and an item in double quotes is taken without them.
class ExceptFieldTransformer : public FieldTransformer {
 public:
  // Takes the list over; the caller's string is left empty.
  explicit ExceptFieldTransformer(std::string&& list);

  void TransformValue(const std::string& name, std::string& value) override;

  const std::string& GetExceptList() const { return exceptList; }

 private:
  std::string exceptList;  // field names separated by ';'
};

// name passed through TransformName of every transformer from chain along next (a null chain leaves
// the name as it is).
std::string ApplyNameTransformers(FieldTransformer* chain, const std::string& name);
// value passed through TransformValue(name, value) of every transformer of the chain in order.
std::string ApplyValueTransformers(FieldTransformer* chain, const std::string& name, const std::string& value);

// Copies the application field values of srcObject (an object of srcFields' set) onto dstObject (an
// object of dstFields' set) through the chain.
void vGoCopyFieldsWith(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject,
                       FieldTransformer* chain);
// As vGoCopyFieldsWith, leaving out the fields named in the ';'-separated exceptList (null: none).
void vGoCopyFieldsExcept(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject,
                         const char* exceptList);
// Copies every application field that has a value.
void vGoCopyFields(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject);

// Replaces the application field definitions of dst by the named application fields of src (unnamed
// ones are not carried over). A null src leaves dst with its fixed fields only; a null dst does
// nothing. The values dst's objects held in the removed fields go with them.
void vGoCopyFieldDefs(GrFields* dst, const GrFields* src);
