// Field value copies through transformer chains and field definition copies.
#include "foundation/fieldtransform.h"

#include <utility>

#include "foundation/str.h"

void FieldTransformer::TransformName(std::string&) {}

void FieldTransformer::TransformValue(const std::string&, std::string&) {}

ExceptFieldTransformer::ExceptFieldTransformer(std::string&& list) : exceptList(std::move(list)) {
  list.clear();  // a moved-from string is only "valid"; callers rely on it being empty
}

void ExceptFieldTransformer::TransformValue(const std::string& name, std::string& value) {
  if (exceptList.empty()) return;
  int index = 0;
  if (boStrFindField(exceptList.c_str(), ';', name.c_str(), &index)) value.clear();
}

std::string ApplyNameTransformers(FieldTransformer* chain, const std::string& name) {
  std::string result = name;
  for (FieldTransformer* t = chain; t; t = t->GetNext()) t->TransformName(result);
  return result;
}

std::string ApplyValueTransformers(FieldTransformer* chain, const std::string& name, const std::string& value) {
  std::string result = value;
  for (FieldTransformer* t = chain; t; t = t->GetNext()) t->TransformValue(name, result);
  return result;
}

void vGoCopyFieldsWith(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject,
                       FieldTransformer* chain) {
  if (!dstFields || !dstObject || !srcFields || !srcObject) return;
  // The count is read on every round: when both objects share one list, added names lengthen it.
  for (int i = iViFieldsFixedCount(srcFields); i < iViFieldsGetCount(srcFields); ++i) {
    const char* value = sViFieldsGetField(srcFields, srcObject, i);
    if (!value || !*value) continue;
    const char* srcName = sViFieldsGetFieldName(srcFields, i);
    const std::string name = ApplyNameTransformers(chain, srcName ? srcName : "");
    if (name.empty()) continue;
    // Copy the value before anything is written: writing may move the source's text.
    const std::string newValue = ApplyValueTransformers(chain, name, value);
    if (newValue.empty()) continue;
    boViFieldsSetOrAddFieldByName(dstFields, dstObject, name.c_str(), newValue.c_str());
  }
}

void vGoCopyFieldsExcept(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject,
                         const char* exceptList) {
  ExceptFieldTransformer except{std::string(exceptList ? exceptList : "")};
  vGoCopyFieldsWith(dstFields, dstObject, srcFields, srcObject, &except);
}

void vGoCopyFields(GrFields* dstFields, void* dstObject, const GrFields* srcFields, const void* srcObject) {
  vGoCopyFieldsExcept(dstFields, dstObject, srcFields, srcObject, "");
}

void vGoCopyFieldDefs(GrFields* dst, const GrFields* src) {
  if (!dst || dst == src) return;  // a list copied onto itself already holds its definitions
  for (int i = iViFieldsGetCount(dst) - 1; i >= iViFieldsFixedCount(dst); --i) vViFieldsDeleteField(dst, i);
  if (!src) return;
  for (int i = iViFieldsFixedCount(src); i < iViFieldsGetCount(src); ++i) {
    const char* name = sViFieldsGetFieldName(src, i);
    if (!name || !*name) continue;
    const int count = iViFieldsSetCount(dst, iViFieldsGetCount(dst) + 1);
    sViFieldsSetFieldName(dst, count - 1, name);
  }
}
