// Types shared by every layer: far addresses and the calling convention of
// functions that assembly calls or implements.
#pragma once
#include <stdint.h>
#include <stddef.h>
#include "target.h"   // per-backend: ASM_CALL, STARTUP_DATA

// A real-mode address: segment and offset.
struct FarPtr {
    uint16_t off;
    uint16_t seg;
};

inline bool far_is_null(FarPtr p) { return p.off == 0 && p.seg == 0; }
inline bool far_equal(FarPtr a, FarPtr b) { return a.off == b.off && a.seg == b.seg; }
