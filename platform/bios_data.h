// The BIOS data area at 0040:0000, and the byte of DOS's data area at
// 0050:0000 after it: the fields this program and the simulated PC read or
// keep there.
#pragma once
#include <stdint.h>

constexpr uint16_t BDA_SEG = 0x40;
constexpr uint16_t BDA_EQUIPMENT = 0x10;      // word: the equipment list (int 11h)
constexpr uint16_t BDA_VIDEO_MODE = 0x49;     // byte: the current video mode
constexpr uint16_t BDA_PAGE_SIZE = 0x4C;      // word: bytes per video page
constexpr uint16_t BDA_PAGE_START = 0x4E;     // word: offset of the page shown in video memory
constexpr uint16_t BDA_CURSOR_POS = 0x50;     // 8 words: column, row of each page
constexpr uint16_t BDA_CURSOR_SHAPE = 0x60;   // word: end line, start line
constexpr uint16_t BDA_ACTIVE_PAGE = 0x62;    // byte: the page shown
constexpr uint16_t BDA_MODE_REG = 0x65;       // byte: the last value for the CGA mode port
constexpr uint16_t BDA_TIMER_TICKS = 0x6C;    // word: low half of the tick count

constexpr uint16_t DOS_DATA_SEG = 0x50;
constexpr uint16_t DOS_SINGLE_DRIVE = 0x04;   // byte: the drive a single diskette drive acts as
