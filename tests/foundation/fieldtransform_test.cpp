// Field value copies through transformer chains, the except transformer and field definition copies.
#include <string>

#include <gtest/gtest.h>

#include "foundation/fieldtransform.h"
#include "vx2gr.h"

namespace {

// Two line sets with one line each; the source line carries some application field values.
class FieldCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    srcSet = LiLinesCreate(0, 0);
    dstSet = LiLinesCreate(0, 0);
    src = LiLinesCreate2dLine(srcSet, 1, "source label");
    dst = LiLinesCreate2dLine(dstSet, 2, "target label");
    // The field list belongs to the whole line set, so a value is addressed by list and line
    // together.
    srcFields = pViLFieldsGet(srcSet);
    dstFields = pViLFieldsGet(dstSet);
  }
  void TearDown() override {
    vLiLinesDelete(srcSet);
    vLiLinesDelete(dstSet);
  }
  // A failed assertion here leaves only this helper, not the calling test, which carries on.
  void SetSrc(const char* name, const char* value) {
    ASSERT_TRUE(boViFieldsSetOrAddFieldByName(srcFields, src, name, value));
  }
  std::string Dst(const char* name) const {
    const char* v = sViFieldsGetFieldByName(dstFields, dst, name);
    return v ? v : "<none>";
  }

  GrLineSet* srcSet = nullptr;
  GrLineSet* dstSet = nullptr;
  GrLine* src = nullptr;
  GrLine* dst = nullptr;
  GrFields* srcFields = nullptr;
  GrFields* dstFields = nullptr;
};

TEST_F(FieldCopy, CopiesByNameAndKeepsFixedFields) {
  // Adding B to the target first puts it at the first application position there, while in the
  // source it comes second, after A.
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(dstFields, dst, "B", "old b"));
  SetSrc("A", "a");
  SetSrc("B", "b");
  SetSrc("C", "");  // empty values are not written
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(dstFields, dst, "C", "keep c"));
  vGoCopyFields(dstFields, dst, srcFields, src);
  EXPECT_EQ(Dst("A"), "a");   // added to the target list
  EXPECT_EQ(Dst("B"), "b");   // matched by name although it sits at another position
  EXPECT_EQ(Dst("C"), "keep c");
  EXPECT_STREQ(sLiLineGetLabel(dst), "target label");  // fixed field untouched
  // Indexes start at 0 with the fixed fields, so the first application field sits at the fixed
  // count. B has kept that place.
  EXPECT_EQ(iViFieldsFindField(dstFields, "B"), iViFieldsFixedCount(dstFields));
}

TEST_F(FieldCopy, ExceptListLeavesOutNamedFieldsExactly) {
  SetSrc("NAME", "n1");
  SetSrc("PCODE", "p1");
  SetSrc("Name", "n2");
  SetSrc("OTHER", "o");
  // Blanks around the items are ignored but case is not, so "Name" is still copied although "NAME"
  // is listed.
  vGoCopyFieldsExcept(dstFields, dst, srcFields, src, " NAME ; PCODE");
  EXPECT_EQ(Dst("NAME"), "<none>");
  EXPECT_EQ(Dst("PCODE"), "<none>");
  EXPECT_EQ(Dst("Name"), "n2");
  EXPECT_EQ(Dst("OTHER"), "o");
}

TEST(ExceptFieldTransformer, Items) {
  struct Case {
    const char* list;
    const char* name;
    bool dropped;
  };
  // Items are split at semicolons, trimmed of spaces and tabs, and compared whole. Quotes protect
  // a semicolon: "A;B" in quotes is one item, while the same text unquoted gives A and B, so the
  // name "A;" matches neither. "AB" does not drop its prefix A.
  const Case cases[] = {
      {"", "NAME", false},          {"NAME", "NAME", true},        {"NAME\t;X", "NAME", true},
      {"\"A;B\";C", "A;B", true},   {"A;B", "A;", false},          {"AB", "A", false},
      {"X; Y ;Z", "Y", true},       {"X;Y;Z", "Z", true},          {"x", "X", false},
  };
  for (const Case& c : cases) {
    std::string list = c.list;
    ExceptFieldTransformer t(std::move(list));
    // The constructor takes over the caller's string, while the list it reports keeps the original
    // text, quotes and blanks included.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(t.GetExceptList(), c.list);
    std::string value = "v";
    // A field is dropped by emptying its value, which works because the copy does not write empty
    // values.
    t.TransformValue(c.name, value);
    EXPECT_EQ(value.empty(), c.dropped) << c.list << " / " << c.name;
    std::string name = c.name;
    t.TransformName(name);
    EXPECT_EQ(name, c.name);
  }
}

// Renames one field and upper-cases values, to show the chain order and what value transformers see.
class Rename : public FieldTransformer {
 public:
  void TransformName(std::string& name) override {
    if (name == "OLD") name = "NEW";
    // An emptied name keeps the field out of the target altogether.
    if (name == "GONE") name.clear();
  }
};
class Seen : public FieldTransformer {
 public:
  // Puts the name it was given into the value, so the result shows which name reached this link.
  void TransformValue(const std::string& name, std::string& value) override { value = name + "=" + value; }
};

TEST_F(FieldCopy, ChainRenamesAndSeesTransformedNames) {
  SetSrc("OLD", "1");
  SetSrc("GONE", "2");
  SetSrc("KEEP", "3");
  Rename rename;
  Seen seen;
  ExceptFieldTransformer except{std::string("KEEP")};
  // The chain runs rename, seen, except. The links are plain pointers to locals, which must
  // outlive the copy call.
  rename.next = &seen;
  seen.next = &except;
  EXPECT_EQ(rename.GetNext(), &seen);
  vGoCopyFieldsWith(dstFields, dst, srcFields, src, &rename);
  // The name is transformed before the value: OLD becomes NEW first, and only then is "1" turned
  // into "NEW=1".
  EXPECT_EQ(Dst("NEW"), "NEW=1");
  EXPECT_EQ(Dst("OLD"), "<none>");
  EXPECT_EQ(iViFieldsFindField(dstFields, "GONE"), -1);
  EXPECT_EQ(Dst("KEEP"), "<none>");
  EXPECT_EQ(ApplyNameTransformers(&rename, "OLD"), "NEW");
  // The value becomes "KEEP=x" in the second link and is then emptied by the last one.
  EXPECT_EQ(ApplyValueTransformers(&rename, "KEEP", "x"), "");
  EXPECT_EQ(ApplyValueTransformers(&rename, "A", "x"), "A=x");
  // A null chain hands the name back unchanged.
  EXPECT_EQ(ApplyNameTransformers(nullptr, "OLD"), "OLD");
}

TEST_F(FieldCopy, CopyFieldDefs) {
  iViFieldsAddField(dstFields, "D1");
  iViFieldsAddField(dstFields, "D2");
  // Gives the first application field a value, so that the check after the copy can show S1 does
  // not inherit it at the same index.
  ASSERT_TRUE(boViFieldsSetOrAddFieldByName(dstFields, dst, "D1", "x"));
  iViFieldsAddField(srcFields, "S1");
  iViFieldsAddField(srcFields, "");  // unnamed: not carried over
  iViFieldsAddField(srcFields, "S2");

  vGoCopyFieldDefs(dstFields, srcFields);
  const int fixed = iViFieldsFixedCount(dstFields);
  // Both D1 and D2 are gone; the two named source fields have replaced them rather than being
  // added after them.
  ASSERT_EQ(iViFieldsGetCount(dstFields), fixed + 2);
  EXPECT_STREQ(sViFieldsGetFieldName(dstFields, fixed), "S1");
  EXPECT_STREQ(sViFieldsGetFieldName(dstFields, fixed + 1), "S2");
  EXPECT_EQ(sViFieldsGetField(dstFields, dst, fixed), nullptr);  // old values went with their fields
  // The fixed fields in front survive the replacement, and so does the label on the line.
  EXPECT_STREQ(sViFieldsGetFieldName(dstFields, 0), "_LABEL");
  EXPECT_STREQ(sLiLineGetLabel(dst), "target label");

  vGoCopyFieldDefs(dstFields, dstFields);  // onto itself: unchanged
  EXPECT_EQ(iViFieldsGetCount(dstFields), fixed + 2);
  vGoCopyFieldDefs(nullptr, srcFields);  // nothing to do
  // The source still has S1, the unnamed field and S2, which makes three on top of the fixed ones.
  EXPECT_EQ(iViFieldsGetCount(srcFields), fixed + 3);
  vGoCopyFieldDefs(dstFields, nullptr);  // empties the application fields
  EXPECT_EQ(iViFieldsGetCount(dstFields), fixed);
  EXPECT_STREQ(sLiLineGetLabel(dst), "target label");
}

}  // namespace
