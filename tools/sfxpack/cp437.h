// The characters of code page 437, the PC's text-mode character set, as
// Unicode (the table is format/cp437.h).
#pragma once
#include <cstdint>
#include <string>

uint16_t cp437_to_unicode(uint8_t code);
std::string cp437_to_utf8(uint8_t code);
