// BIOS key words as int 16h AH=00h returns them (scan code high, character
// low), named for the key scripts of the host tests. A letter's name is its
// key; SHIFT_ is the same key typed upper case.
#pragma once
#include <stdint.h>

const uint16_t KEY_WORD_ENTER = 0x1C0D;
const uint16_t KEY_WORD_ESC = 0x011B;
const uint16_t KEY_WORD_SPACE = 0x3920;
const uint16_t KEY_WORD_F1 = 0x3B00;
const uint16_t KEY_WORD_ALT_Y = 0x1500;
const uint16_t KEY_WORD_A = 0x1E61;
const uint16_t KEY_WORD_J = 0x246A, KEY_WORD_SHIFT_J = 0x244A;
const uint16_t KEY_WORD_N = 0x316E, KEY_WORD_SHIFT_N = 0x314E;
const uint16_t KEY_WORD_O = 0x186F, KEY_WORD_SHIFT_O = 0x184F;
const uint16_t KEY_WORD_S = 0x1F73, KEY_WORD_SHIFT_S = 0x1F53;
const uint16_t KEY_WORD_Y = 0x1579, KEY_WORD_SHIFT_Y = 0x1559;

// A key word for a typed character: the installer reads only the
// character, so one scan code serves them all.
inline uint16_t typed_key(char ch) { return (uint16_t)(0x2000 | (uint8_t)ch); }
