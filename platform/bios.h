// PC BIOS video (int 10h), equipment (int 11h) and keyboard (int 16h). The
// cursor calls act on the page shown (0040:0062).
#pragma once
#include "platform/types.h"

void    bios_set_cursor_shape(uint8_t start_line, uint8_t end_line);   // 10h/01h
uint8_t bios_shown_page();              // 0040:0062: the display page shown
void    bios_show_page(uint8_t page);   // 10h/05h
void    bios_set_cursor_pos(uint8_t row, uint8_t column);             // 10h/02h
void    bios_get_cursor(uint8_t* row, uint8_t* column,
                        uint8_t* start_line, uint8_t* end_line);       // 10h/03h
uint8_t bios_display_combination();     // 10h AX=1A00h: AL as returned (1Ah when supported)
uint8_t bios_ega_info();                // 10h AH=12h BL=10h: BL as returned (10h when absent)
// Blanks the whole 80x25 screen to spaces in attr (10h AH=06h AL=0).
void    bios_clear_screen(uint8_t attr);
// 10h/0Fh for the active page, then 10h/08h: the attribute under that
// page's cursor.
uint8_t bios_read_attr();
uint16_t bios_equipment();              // int 11h
uint16_t bios_read_key();               // 16h/00h: scan code * 256 + character
bool    bios_key_waiting();             // 16h/01h
