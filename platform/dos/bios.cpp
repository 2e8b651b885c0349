// PC BIOS services. int 10h may lose AX, BP, SI and DI even in the
// functions that return nothing: all four are clobbered.
#include "platform/bios.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    // Some 386 BIOSes lock up here unless AL holds the current video mode.
    uint16_t ax = (uint16_t)(0x0100 | far_peek8(BDA_SEG, BDA_VIDEO_MODE));
    uint16_t cx = (uint16_t)(start_line << 8 | end_line);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax) : "c"(cx) : "cc", "memory", "esi", "edi");
}

uint8_t bios_shown_page() { return far_peek8(BDA_SEG, BDA_ACTIVE_PAGE); }

void bios_show_page(uint8_t page) {
    uint16_t ax = (uint16_t)(0x0500 | page);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax) : : "cc", "memory", "ebx", "ecx", "edx", "esi", "edi");
}

// BH: the page shown.
static uint16_t shown_page_bx() { return (uint16_t)(bios_shown_page() << 8); }

void bios_set_cursor_pos(uint8_t row, uint8_t column) {
    uint16_t ax = 0x0200;
    uint16_t dx = (uint16_t)(row << 8 | column);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax) : "b"(shown_page_bx()), "d"(dx)
                 : "cc", "memory", "esi", "edi");
}

void bios_get_cursor(uint8_t* row, uint8_t* column, uint8_t* start_line, uint8_t* end_line) {
    uint16_t ax = 0x0300, cx, dx;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "=c"(cx), "=d"(dx) : "b"(shown_page_bx())
                 : "cc", "memory", "esi", "edi");
    *row = (uint8_t)(dx >> 8);
    *column = (uint8_t)dx;
    *start_line = (uint8_t)(cx >> 8);
    *end_line = (uint8_t)cx;
}

uint8_t bios_display_combination() {
    uint16_t ax = 0x1A00, bx = 0;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx) : : "cc", "memory", "ecx", "edx", "esi", "edi");
    return (uint8_t)ax;
}

uint8_t bios_ega_info() {
    uint16_t ax = 0x1200, bx = 0x0010, cx = 0;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx) : : "cc", "memory", "edx", "esi", "edi");
    return (uint8_t)bx;
}

void bios_clear_screen(uint8_t attr) {
    // The active page's mode is left as it is; only the 80x25 text area is blanked.
    uint16_t ax = 0x0600;
    uint16_t bx = (uint16_t)(attr << 8);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax) : "b"(bx), "c"((uint16_t)0), "d"((uint16_t)0x184F)
                 : "cc", "memory", "esi", "edi");
}

uint8_t bios_read_attr() {
    uint16_t ax = 0x0F00, bx;   // BH: the active page
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "=b"(bx) : : "cc", "memory", "ecx", "edx", "esi", "edi");
    ax = 0x0800;
    bx &= 0xFF00;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx) : : "cc", "memory", "ecx", "edx", "esi", "edi");
    return (uint8_t)(ax >> 8);
}

uint16_t bios_equipment() {
    uint16_t ax;
    asm volatile("int $0x11" : "=a"(ax) : : "cc");
    return ax;
}

uint16_t bios_read_key() {
    uint16_t ax = 0;
    asm volatile("int $0x16" : "+a"(ax) : : "cc", "memory");
    return ax;
}

bool bios_key_waiting() {
    uint16_t ax = 0x0100;
    bool empty;
    asm volatile("int $0x16" : "+a"(ax), "=@ccz"(empty) : : "memory");
    return !empty;
}
