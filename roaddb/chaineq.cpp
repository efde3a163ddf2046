// Chain equations of an alignment line.
#include "roaddb/chaineq.h"

void vSfChainEqsDelete(SfChainEqs* eqs) { delete eqs; }
