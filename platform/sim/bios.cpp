// The simulated PC's BIOS: video services, equipment list and keyboard.
// Like a real BIOS it keeps its state in the BIOS data area of the
// simulated memory: equipment word 0040:0010, the page shown 0040:0062 and
// its start in video memory 0040:004E (pages 0040:004C bytes apart), the
// cursor position of each page at 0040:0050 + 2 x page (column, row), the
// cursor shape 0040:0060 (end line, start line), mode register copy
// 0040:0065. The cursor, the screen clear, the teletype and the cells a
// test reads are those of the page shown.
#include "platform/bios.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"
#include "platform/sim/internal.h"
#include "platform/sim/sim.h"
#include <deque>

namespace {
const uint16_t TEXT_PAGE_BYTES = 0x1000;   // 80x25 cells, rounded up

const uint16_t EQUIP_VIDEO_MASK = 0x30;
const uint16_t EQUIP_VIDEO_COLOUR80 = 0x20;
const uint16_t EQUIP_VIDEO_MONO = 0x30;
// One diskette present, two drives (bits 6-7 = drives less one).
const uint16_t EQUIP_DEFAULT_OTHER = 0x41;

const uint16_t BLANK_CELL = 0x0720;
const int COLUMNS = 80;
const int ROWS = 25;

SimAdapter g_kind;
std::deque<uint16_t> g_keys;
uint32_t g_key_reads;

uint16_t display_segment() { return g_kind == SIM_MDA ? 0xB000 : 0xB800; }

uint8_t shown_page() { return far_peek8(BDA_SEG, BDA_ACTIVE_PAGE); }

// In the page shown.
uint16_t cell_offset(int column, int row) {
    return (uint16_t)(far_peek16(BDA_SEG, BDA_PAGE_START) + (row * COLUMNS + column) * 2);
}

uint16_t cursor_slot() { return (uint16_t)(BDA_CURSOR_POS + 2 * shown_page()); }

void blank_screen(uint16_t seg, uint16_t cell) {
    for (int row = 0; row < ROWS; row++)
        for (int column = 0; column < COLUMNS; column++)
            far_poke16(seg, cell_offset(column, row), cell);
}

void set_video_bits(uint16_t bits) {
    uint16_t word = far_peek16(BDA_SEG, BDA_EQUIPMENT);
    far_poke16(BDA_SEG, BDA_EQUIPMENT, (uint16_t)((word & ~EQUIP_VIDEO_MASK) | bits));
}
}  // namespace

void sim_reset_bios() {
    g_kind = SIM_VGA;
    g_keys.clear();
    g_key_reads = 0;
    far_poke16(BDA_SEG, BDA_EQUIPMENT, EQUIP_DEFAULT_OTHER | EQUIP_VIDEO_COLOUR80);
    far_poke8(BDA_SEG, BDA_MODE_REG, 0x29);
    far_poke16(BDA_SEG, BDA_PAGE_SIZE, TEXT_PAGE_BYTES);
    far_poke8(BDA_SEG, BDA_ACTIVE_PAGE, 0);
    far_poke16(BDA_SEG, BDA_PAGE_START, 0);
    blank_screen(0xB800, BLANK_CELL);
    bios_set_cursor_pos(0, 0);
    bios_set_cursor_shape(6, 7);
    sim_reset_farmem();
    sim_reset_timer();
}

// ---- video ------------------------------------------------------------------

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    far_poke16(BDA_SEG, BDA_CURSOR_SHAPE, (uint16_t)(start_line << 8 | end_line));
}

uint8_t bios_shown_page() { return shown_page(); }

// Only the colour adapters have pages; an MDA BIOS leaves page 0 shown.
void bios_show_page(uint8_t page) {
    if (g_kind == SIM_MDA) return;
    far_poke8(BDA_SEG, BDA_ACTIVE_PAGE, page);
    far_poke16(BDA_SEG, BDA_PAGE_START, (uint16_t)(page * far_peek16(BDA_SEG, BDA_PAGE_SIZE)));
}

void bios_set_cursor_pos(uint8_t row, uint8_t column) {
    far_poke16(BDA_SEG, cursor_slot(), (uint16_t)(row << 8 | column));
}

void bios_get_cursor(uint8_t* row, uint8_t* column, uint8_t* start_line, uint8_t* end_line) {
    uint16_t pos = far_peek16(BDA_SEG, cursor_slot());
    uint16_t shape = far_peek16(BDA_SEG, BDA_CURSOR_SHAPE);
    *row = (uint8_t)(pos >> 8);
    *column = (uint8_t)pos;
    *start_line = (uint8_t)(shape >> 8);
    *end_line = (uint8_t)shape;
}

// AX=1A00h: only a VGA BIOS knows the call and answers AL=1Ah; the others
// leave AL as it was (00h).
uint8_t bios_display_combination() { return g_kind == SIM_VGA ? 0x1A : 0x00; }

// AH=12h BL=10h: an EGA or VGA BIOS puts its memory size code in BL (03h:
// 256 KiB); the others leave BL at 10h.
uint8_t bios_ega_info() { return (g_kind == SIM_EGA || g_kind == SIM_VGA) ? 0x03 : 0x10; }

void bios_clear_screen(uint8_t attr) { blank_screen(display_segment(), (uint16_t)(attr << 8 | ' ')); }

uint8_t bios_read_attr() {
    uint16_t pos = far_peek16(BDA_SEG, cursor_slot());
    return (uint8_t)(far_peek16(display_segment(), cell_offset(pos & 0xFF, pos >> 8)) >> 8);
}

// Real BIOSes scroll with the attribute of the last row's first cell.
void sim_bios_teletype(uint8_t ch) {
    const uint16_t seg = display_segment();
    SimCursor c = sim_cursor();
    int column = c.column, row = c.row;
    switch (ch) {
    case 0x07: return;
    case 0x08: if (column > 0) column--; break;
    case 0x0D: column = 0; break;
    case 0x0A: row++; break;
    default: {
        uint16_t at = cell_offset(column, row);
        far_poke16(seg, at, (uint16_t)((far_peek16(seg, at) & 0xFF00) | ch));
        if (++column == COLUMNS) {
            column = 0;
            row++;
        }
    }
    }
    if (row == ROWS) {
        row = ROWS - 1;
        uint16_t blank = (uint16_t)((far_peek16(seg, cell_offset(0, row)) & 0xFF00) | ' ');
        for (int r = 0; r + 1 < ROWS; r++)
            for (int col = 0; col < COLUMNS; col++)
                far_poke16(seg, cell_offset(col, r), far_peek16(seg, cell_offset(col, r + 1)));
        for (int col = 0; col < COLUMNS; col++) far_poke16(seg, cell_offset(col, row), blank);
    }
    bios_set_cursor_pos((uint8_t)row, (uint8_t)column);
}

uint16_t bios_equipment() { return far_peek16(BDA_SEG, BDA_EQUIPMENT); }

// ---- keyboard -----------------------------------------------------------------

uint16_t bios_read_key() {
    g_key_reads++;
    if (g_keys.empty()) sim_notify_wait(SIM_WAIT_KEY, 0);
    if (g_keys.empty()) sim_end_program(SIM_OUT_OF_KEYS);
    uint16_t key = g_keys.front();
    g_keys.pop_front();
    return key;
}

bool bios_key_waiting() { return !g_keys.empty(); }

// ---- control for tests -----------------------------------------------------------

void sim_set_adapter(SimAdapter kind) {
    g_kind = kind;
    set_video_bits(kind == SIM_MDA ? EQUIP_VIDEO_MONO : EQUIP_VIDEO_COLOUR80);
    if (kind == SIM_MDA) blank_screen(0xB000, BLANK_CELL);
}

void sim_set_equipment(uint16_t word) { far_poke16(BDA_SEG, BDA_EQUIPMENT, word); }

uint16_t sim_cell_at(uint16_t seg, int column, int row) {
    return far_peek16(seg, cell_offset(column, row));
}

uint16_t sim_cell(int column, int row) { return sim_cell_at(display_segment(), column, row); }

void sim_set_cell(int column, int row, uint16_t cell) {
    far_poke16(display_segment(), cell_offset(column, row), cell);
}

std::string sim_row_text(int row) {
    std::string text;
    for (int column = 0; column < COLUMNS; column++) text += (char)(sim_cell(column, row) & 0xFF);
    return text;
}

SimCursor sim_cursor() {
    SimCursor c;
    bios_get_cursor(&c.row, &c.column, &c.start_line, &c.end_line);
    return c;
}

void sim_set_cursor(SimCursor c) {
    bios_set_cursor_pos(c.row, c.column);
    bios_set_cursor_shape(c.start_line, c.end_line);
}

void sim_push_key(uint16_t key) { g_keys.push_back(key); }
size_t sim_keys_waiting() { return g_keys.size(); }
uint32_t sim_key_reads() { return g_key_reads; }
