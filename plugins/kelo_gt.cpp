// Deliverable kelo_gt: the gateway bound to the "gt" row.
#include "gateway/gateway.h"

KELO_DELIVERABLE(Gt)
