// sprintf-style formatting through one formatter with an output sink.
// Conversions: %s %c %d %u %x %X %ld %lu %%, flags '-' and '0', width and
// precision (digits or '*'). Output is always bounded by the sink.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

struct FormatSink {
    void (*put)(FormatSink* sink, char ch);
};

// Returns the number of characters produced.
int rt_vformat(FormatSink* sink, const char* fmt, va_list args);

// Write at most size - 1 characters and a NUL (nothing when size is 0).
// Return the number of characters written, without the NUL.
int rt_vsnprintf(char* buf, size_t size, const char* fmt, va_list args);
int rt_snprintf(char* buf, size_t size, const char* fmt, ...);
