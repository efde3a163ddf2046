// Design tables from the coded road parameters.
#include "calc/nrmdesign.h"

int iSfXsBuildDesignFromNrmDefault(SfDb*, SfDesign* design, const SfNrmParams* nrmParams) {
  if (!design || !nrmParams) return -1;
  // The tables are derived by the cross-section construction from the coded parameter tables; until
  // it runs here the design data stay empty and the caller works without surface slopes.
  return -1;
}
