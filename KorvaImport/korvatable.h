// How a table reader of the KORVA import puts its new table on the design-data root: any pending
// edit copy is dropped, a new empty table becomes the committed one and the old committed table is
// freed. The table then belongs to the root; the reader fills it in place.
#pragma once

#include "design/design.h"

// The new, empty committed table of the family (Committed, EditCopy); null for a null root or when
// memory runs out.
template <class T, T* SfDesign::*Committed, T* SfDesign::*EditCopy>
T* KorvaNewDesignTable(SfDesign* design) {
  if (!design) return nullptr;
  using Slot = sfdesign::SlotAccess<T, Committed>;
  sfdesign::Family<T, Committed, EditCopy>::Discard(design);
  T* old = Slot::Get(design);
  T* table = sfdesign::TableOps<T>::Create();
  Slot::Set(design, table);
  sfdesign::TableOps<T>::Delete(&old);
  return table;
}
