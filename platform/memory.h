// Memory blocks from DOS (int 21h 48h/49h), outside the program's segment.
#pragma once
#include "platform/types.h"

int16_t dos_alloc(uint16_t paragraphs, uint16_t* segment);   // 48h: 0 or -1
int16_t dos_free(uint16_t segment);                          // 49h: 0 or -1

// 48h asking for FFFFh paragraphs: the size in paragraphs of the largest
// block DOS could give now (its BX answer when it refuses).
uint16_t dos_largest_free();

// 48h with the allocation strategy set to last fit for the call (and put
// back afterwards), so the block lies at the top of memory and a child
// started after it is freed finds one contiguous block. 0 or -1.
int16_t dos_alloc_top(uint16_t paragraphs, uint16_t* segment);
