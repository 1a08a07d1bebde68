// Deliverable kelo_minus: the gateway bound to the "minus" row.
#include "gateway/gateway.h"

KELO_DELIVERABLE(Minus)
