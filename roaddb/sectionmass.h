// Section masses: per mass type of the road, the two quantities the calculation found at a section and
// up to two host lines it built for that mass in the section plane.
//
// Entries of a section in a set come from the set's mass pool (deleting one only counts its bytes as
// freed); those of a standalone section are heap objects. An entry owns its host lines: they are
// deleted with it and copied with it. Entries keep the order in which they were added until sorted by
// mass type.
#pragma once

#include <cstdint>

#include "foundation/linklist.h"
#include "vx2gr.h"

struct SfSection;

struct SfSectionMass {
  DLinkNode links;     // next and previous entry of the section
  uint32_t massType;   // identifier of the mass type
  double value1;       // first quantity
  double value2;       // second quantity
  GrLine* exactLine;   // first host line (EXACTLINE 1), owned; may be null
  GrLine* secondLine;  // second host line (EXACTLINE 0), owned; may be null
};

SfSectionMass* pSfSectGetFirstMass(const SfSection* section);
SfSectionMass* pSfSectGetLastMass(const SfSection* section);
SfSectionMass* pSfSectMassGetNext(const SfSectionMass* entry);
SfSectionMass* pSfSectMassGetPrev(const SfSectionMass* entry);
int iSfSectMassIndexOf(const SfSection* section, const SfSectionMass* entry);  // -1: null section or absent
// A zeroed entry of the mass type appended to the section's list; before is not read. Null when memory
// runs out.
SfSectionMass* pSfSectAddMass(SfSection* section, SfSectionMass* before, uint32_t massType);
SfSectionMass* pSfSectFindMass(const SfSection* section, uint32_t massType);
// dst's host lines are deleted; mass type, values and copies of src's host lines taken over. Copying an
// entry onto itself changes nothing.
void vSfSectMassCopy(SfSectionMass* dst, const SfSectionMass* src);
// Same mass type and both values within tol; host lines are not compared.
bool boSfSectMassEqual(const SfSectionMass* a, const SfSectionMass* b, double tol);
void vSfSectDeleteMass(SfSection* section, SfSectionMass* entry);
void vSfSectClearMasses(SfSection* section);
// Comparator over pointers to entries: 1, 0 or -1 as a's mass type is greater, equal or smaller.
int iSfSectMassCompareId(const void* a, const void* b);
void vSfSectSortMasses(SfSection* section);
