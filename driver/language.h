// Choosing the user-interface language from the DOS country code.
#pragma once
#include <stdint.h>
#include "driver/messages.h"

// The DOS country code, or 1 when DOS is older than 3 or the call fails.
uint16_t dos_country_code();

// The language of the running system's country: LANG_ENGLISH to
// LANG_SPANISH, never LANG_NONE.
Language detect_language();
