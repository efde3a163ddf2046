// The chainage index of a section set: a treap over the set's list order whose nodes live in the
// sections (SfSection::index). Only the set operations use it; they keep it in step with the list.
//
// Invariants: the tree holds, in order, the sections from the list's first up to the one before the
// unindexed tail (all of them when the tail is null); each indexed section's size counts its subtree
// and its parent links back; a tail section has size 0 and no links; every section of the set has the
// set as owner and count is the list's length.
#pragma once

#include "roaddb/sectionset.h"

void vSfSectIndexReset(SfSectionSet* set);
// Takes a section just linked at the end of the list into the unindexed tail.
void vSfSectIndexAppend(SfSectionSet* set, SfSection* section);
// Takes a section just linked in front of before (which is in the set) into the index: into the
// tree, or into the unindexed tail when before is in the tail.
void vSfSectIndexInsertBefore(SfSectionSet* set, SfSection* section, SfSection* before);
// Takes a section out of the index before it is unlinked from the list.
void vSfSectIndexRemove(SfSectionSet* set, SfSection* section);
// Builds the unindexed tail into the tree.
void vSfSectIndexFlush(SfSectionSet* set);
// Position of an indexed section in the list.
int iSfSectIndexRank(const SfSection* section);
SfSection* pSfSectIndexNth(const SfSectionSet* set, int n);

// First section in list order for which pred(chainage) holds, pred being false up to some section and
// true from there on (as for any test of the form "chainage beyond a value" over ascending chainages);
// null when it holds nowhere. The tail is built first.
template <typename Pred>
SfSection* pSfSectIndexFirst(const SfSectionSet* set, Pred pred) {
  vSfSectIndexFlush(const_cast<SfSectionSet*>(set));
  SfSection* found = nullptr;
  for (SfSection* t = set->index.root; t;) {
    if (pred(t->chainage)) {
      found = t;
      t = t->index.left;
    } else {
      t = t->index.right;
    }
  }
  return found;
}
