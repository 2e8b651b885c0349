// Busy-wait pauses on the system timer.
#pragma once
#include "platform/types.h"

void delay_ms(uint16_t ms);
