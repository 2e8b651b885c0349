// Memory moves and fills of the freestanding runtime.
#pragma once
#include <stddef.h>

void* rt_memcpy(void* dst, const void* src, size_t n);
void* rt_memmove(void* dst, const void* src, size_t n);
void* rt_memset(void* dst, int value, size_t n);
int   rt_memcmp(const void* a, const void* b, size_t n);
