// Keyboard read and the single-line field editor.
//
// A key code is the character code (1-255) of a key that has one, or the
// BIOS scan code * 256 of one that has none. A caller's key source may add
// codes of its own: those with bit 15 set are never upper-cased, and
// KEY_STOP_A / KEY_STOP_B are refused with EDIT_NOTIFY_STOP_KEY.
#pragma once
#include <stdint.h>

const uint16_t KEY_BACKSPACE = 0x0008;
const uint16_t KEY_ENTER = 0x000D;
const uint16_t KEY_ESC = 0x001B;
const uint16_t KEY_F1 = 0x3B00;
const uint16_t KEY_HOME = 0x4700;
const uint16_t KEY_LEFT = 0x4B00;
const uint16_t KEY_RIGHT = 0x4D00;
const uint16_t KEY_END = 0x4F00;
const uint16_t KEY_INS = 0x5200;
const uint16_t KEY_DEL = 0x5300;
const uint16_t KEY_STOP_A = 0x8000;
const uint16_t KEY_STOP_B = 0x8003;

// Waits for a key (BIOS keyboard read) and returns its key code.
int16_t get_key();

// What the editor tells on_notify. Any other value is a refused key code,
// exactly as it was read.
const int16_t EDIT_NOTIFY_NO_HELP = -1;    // F1 without on_help
const int16_t EDIT_NOTIFY_EDGE = -2;       // movement or entry refused at the field's edge
const int16_t EDIT_NOTIFY_STOP_KEY = -3;   // KEY_STOP_A or KEY_STOP_B read

// Results of win_edit_line.
const int16_t EDIT_ENTER = 1;          // buffer: the text without trailing spaces
const int16_t EDIT_ESC = 0;            // buffer: the text padded with spaces to length
const int16_t EDIT_NOT_SHOWN = -1;     // nothing touched
const int16_t EDIT_BAD_HANDLE = -2;    // nothing touched
const int16_t EDIT_NO_LENGTH = -3;     // nothing touched
const int16_t EDIT_STOPPED = -5;       // on_notify answered nonzero; buffer padded

typedef void (*EditHelp)();
typedef int16_t (*EditReadKey)(int16_t unused);   // called with 0
typedef int16_t (*EditNotify)(int16_t code);       // nonzero ends editing

// Edits `buffer` (at least length + 1 bytes) in the field of `length` cells
// at window position (column, row) of a shown window, drawing on the screen
// only. `allowed` lists every character that may be typed; `uppercase`
// nonzero takes a-z as A-Z. A null read_key reads with get_key. The cursor
// is left as it was found on every exit, and is saved and restored around
// every callback.
int16_t win_edit_line(int16_t window, char* buffer, int16_t length, int16_t column, int16_t row,
                      const char* allowed, uint16_t uppercase, EditHelp on_help,
                      EditReadKey read_key, EditNotify on_notify);
