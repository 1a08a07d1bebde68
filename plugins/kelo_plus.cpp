// Deliverable kelo_plus: the gateway bound to the "plus" row.
#include "gateway/gateway.h"

KELO_DELIVERABLE(Plus)
