// Deliverable kelo_ge: the gateway bound to the "ge" row.
#include "gateway/gateway.h"

KELO_DELIVERABLE(Ge)
