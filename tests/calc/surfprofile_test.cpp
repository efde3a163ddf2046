// Reference heights of surface-generation groups.
#include "calc/surfprofile.h"

#include <gtest/gtest.h>

#include "design/surfgen.h"

namespace {

TEST(SurfProfile, ReferenceHeightFromTheListElseRefHeight) {
  SfSurfGenList* list = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, 0));
  vSfSurfGroupSetRefHeight(g, 4.5f);
  EXPECT_EQ(fSfSurfGroupRefHeightAt(g, 50.0), 4.5f);  // no list: REFHEIGHT
  SfSurfRefHeights* heights = SfSurfRefHeightsCreate();
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(heights, 0.0), 1.0f);
  vSfSurfRefHeightSetHeight(pSfSurfRefHeightsInsert(heights, 100.0), 3.0f);
  vSfSurfGroupSetRefHeights(g, heights);
  struct Case {
    double chain;
    float height;
  };
  for (const Case& c : {Case{50.0, 2.0f}, Case{100.0, 3.0f}, Case{200.0, 0.0f} /* the list gives none */})
    EXPECT_FLOAT_EQ(fSfSurfGroupRefHeightAt(g, c.chain), c.height) << c.chain;
  EXPECT_EQ(fSfSurfGroupRefHeightAt(nullptr, 50.0), 0.0f);
  vSfSurfGenDelete(&list);
}

}  // namespace
