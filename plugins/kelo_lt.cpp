// Deliverable kelo_lt: the gateway bound to the "lt" row.
#include "gateway/gateway.h"

KELO_DELIVERABLE(Lt)
