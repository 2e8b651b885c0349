// Screen access on the simulated PC: block copies and scrolls in video
// memory, the cursor and its saved states, adapter detection, the
// monochrome attribute rule and the snow guard's port operations.
#include <gtest/gtest.h>
#include "tests/host/grid.h"
#include "platform/bios.h"
#include "platform/bios_data.h"
#include "platform/farmem.h"
#include "platform/timer.h"
#include "screen/screen.h"
#include "platform/sim/sim.h"

namespace {

// Each cell gets a value of its own, counting up from `first`, so a cell that lands one place off
// or in the wrong row fails the comparison. With count 3 and first 0x1000 the result is 0x1000,
// 0x1001, 0x1002.
std::vector<Cell> numbered_cells(int count, uint16_t first) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; i++) cells.push_back((Cell)(first + i));
    return cells;
}

// ---- blocks ----------------------------------------------------------------

TEST(ScreenBlocks, FullScreenIsOneRun) {
    sim_reset();
    std::vector<Cell> cells = numbered_cells(2000, 0x1000);
    // The block calls take 1-based, inclusive corners, while sim_cell below takes a 0-based column
    // and row. The 80 x 25 rectangle is 2000 cells, the last of them at (79, 24) with index 24 *
    // 80 + 79 = 1999.
    scr_put_block(1, 1, 80, 25, cells.data());
    // Rows as wide as the screen follow each other in video memory without a gap, so one move must
    // cover them all.
    ASSERT_EQ(sim_word_moves().size(), 1u);
    const SimWordMove& move = sim_word_moves()[0];
    EXPECT_EQ(move.kind, SIM_MOVE_WRITE);
    EXPECT_EQ(move.seg, 0xB800);
    EXPECT_EQ(move.off, 0);
    EXPECT_EQ(move.count, 2000);
    EXPECT_EQ(sim_cell(0, 0), 0x1000);
    EXPECT_EQ(sim_cell(79, 24), 0x1000 + 1999);

    std::vector<Cell> back(2000);
    scr_get_block(1, 1, 80, 25, back.data());
    EXPECT_EQ(back, cells);
    // The log still holds the write, so a total of two means the read was a single run as well.
    EXPECT_EQ(sim_word_moves().size(), 2u);
}

// A rectangle narrower than the screen: one move per row, the cells left and
// right of it untouched, and reading it back gives the same cells.
TEST(ScreenBlocks, NarrowRectangleRowByRow) {
    struct Case { int16_t left, top, right, bottom; };
    // Besides an ordinary rectangle: one cell in the bottom left corner, the rightmost column, and
    // a rectangle 78 wide that leaves just one column free on each side.
    const Case cases[] = {{5, 3, 7, 4}, {1, 25, 1, 25}, {80, 1, 80, 3}, {2, 10, 79, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rectangle " << c.left << "," << c.top << " to "
                                        << c.right << "," << c.bottom);
        sim_reset();
        grid::paint_pattern();
        grid::Screen before = grid::snapshot();
        int width = c.right - c.left + 1, height = c.bottom - c.top + 1;
        std::vector<Cell> cells = numbered_cells(width * height, 0x4100);
        scr_put_block(c.left, c.top, c.right, c.bottom, cells.data());

        // The expected screen starts from the one before the call, so a stray write outside the
        // rectangle shows up in the same comparison as a wrong cell inside it.
        grid::Screen expected = before;
        for (int r = 0; r < height; r++)
            for (int col = 0; col < width; col++)
                expected[(c.top - 1 + r) * 80 + c.left - 1 + col] = cells[r * width + col];
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), expected));
        // This has to be checked before the block is read back, because the read adds its own
        // moves to the log.
        ASSERT_EQ(sim_word_moves().size(), (size_t)height);
        for (int r = 0; r < height; r++) {
            // Offsets are in bytes: 160 to a row, 2 to a cell. For the rectangle 5,3 to 7,4 the
            // rows start at 2 * 160 + 4 * 2 = 328 and at 488, with 3 words each.
            EXPECT_EQ(sim_word_moves()[r].off, (c.top - 1 + r) * 160 + (c.left - 1) * 2);
            EXPECT_EQ(sim_word_moves()[r].count, width);
        }

        std::vector<Cell> back(width * height);
        scr_get_block(c.left, c.top, c.right, c.bottom, back.data());
        EXPECT_EQ(back, cells);
    }
}

// The fill reaches every cell of the adapter's video memory and nothing
// past the screen.
TEST(ScreenBlocks, FillScreenSetsEveryCell) {
    struct Case { AdapterKind adapter; uint16_t seg; };
    const Case cases[] = {{ADAPTER_VGA, 0xB800}, {ADAPTER_MONO, 0xB000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << c.adapter);
        sim_reset();
        g_adapter = c.adapter;
        // The screen takes 80 * 25 * 2 = 4000 bytes, so offset 4000 is the first word behind it. A
        // fill that runs one cell too far would overwrite this mark.
        far_poke16(c.seg, 4000, 0x1234);
        scr_fill_screen(0x70B1);
        // ASSERT rather than EXPECT: a failed fill reports the first wrong offset and stops,
        // instead of up to 2000 failures.
        for (uint16_t off = 0; off < 4000; off += 2) ASSERT_EQ(far_peek16(c.seg, off), 0x70B1) << off;
        EXPECT_EQ(far_peek16(c.seg, 4000), 0x1234);
    }
}

TEST(ScreenBlocks, SegmentFollowsAdapterOnEveryCall) {
    struct Case { AdapterKind adapter; uint16_t seg; };
    const Case cases[] = {{ADAPTER_MONO, 0xB000}, {ADAPTER_CGA, 0xB800}, {ADAPTER_EGA, 0xB800},
                          {ADAPTER_VGA, 0xB800}, {ADAPTER_MONO, 0xB000}};
    // The reset stands outside the loop so that only g_adapter changes between rounds. The table
    // starts and ends with the monochrome adapter, so a segment remembered from an earlier call
    // would be caught in either direction.
    sim_reset();
    Cell cell = 0x1E41;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << c.adapter);
        g_adapter = c.adapter;
        sim_clear_word_moves();
        scr_put_block(1, 1, 1, 1, &cell);
        scr_get_block(1, 1, 1, 1, &cell);
        // A scroll of height 2 moves a single row, so the two scrolls add one move each to the two
        // from the block calls, which makes the four expected below.
        scr_scroll_up(0, 0, 3, 2);
        scr_scroll_down(0, 0, 3, 2);
        ASSERT_EQ(sim_word_moves().size(), 4u);
        for (const SimWordMove& move : sim_word_moves()) EXPECT_EQ(move.seg, c.seg);
    }
}

// ---- scrolls -----------------------------------------------------------------

// Scrolls move rows inside the rectangle's columns only; the row that was
// vacated keeps its old cells.
TEST(ScreenScroll, MovesRowsInsideTheRectangle) {
    // The scrolls take a 0-based column and row plus a size, unlike the block calls with their
    // 1-based corners.
    struct Case { const char* name; bool up; int16_t col, row, width, height; };
    const Case cases[] = {
        {"up, height 2", true, 10, 4, 5, 2},
        {"up, inner area", true, 3, 2, 20, 6},
        {"down, height 2", false, 10, 4, 5, 2},
        {"down, inner area", false, 3, 2, 20, 6},
        {"up, full width", true, 0, 0, 80, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_reset();
        grid::paint_pattern();
        grid::Screen before = grid::snapshot();
        if (c.up)
            scr_scroll_up(c.col, c.row, c.width, c.height);
        else
            scr_scroll_down(c.col, c.row, c.width, c.height);

        grid::Screen expected = before;
        for (int r = 0; r < c.height - 1; r++) {
            // Moving down, the rows are listed from the bottom. Row 4 with height 2 gives dst 5
            // and src 4, and row 4 itself is left as it was. The cells come from `before`, so the
            // order of this loop cannot affect what is expected.
            int dst = c.up ? c.row + r : c.row + c.height - 1 - r;
            int src = c.up ? dst + 1 : dst - 1;
            for (int col = c.col; col < c.col + c.width; col++)
                expected[dst * 80 + col] = before[src * 80 + col];
        }
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), expected));
        // One move per row even at full width: a scroll of all 25 rows is 24 moves, not one long
        // run as with a full-screen block.
        EXPECT_EQ(sim_word_moves().size(), (size_t)(c.height - 1));
    }
}

// ---- cursor ---------------------------------------------------------------------

TEST(ScreenCursor, SaveHideRestoreBringsItBack) {
    sim_reset();
    scr_goto(12, 7);
    scr_set_cursor_shape(6, 7);
    scr_save_cursor();
    scr_set_cursor_shape(CURSOR_HIDDEN, CURSOR_HIDDEN);
    // The cursor is moved as well as hidden, so the restore has to bring back the position and not
    // just the shape.
    scr_goto(70, 20);
    EXPECT_EQ(sim_cursor().start_line, CURSOR_HIDDEN);
    scr_restore_cursor();
    SimCursor c = sim_cursor();
    EXPECT_EQ(c.column, 12);
    EXPECT_EQ(c.row, 7);
    EXPECT_EQ(c.start_line, 6);
    EXPECT_EQ(c.end_line, 7);
}

TEST(ScreenCursor, GetReportsTheShapeOnly) {
    sim_reset();
    scr_set_cursor_shape(2, 9);
    scr_goto(40, 12);
    uint8_t start = 0, end = 0;
    scr_get_cursor(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(sim_cursor().column, 40);
}

// Saves nested deeper than the stack still pair with their own restores:
// the overflowing ones restore nothing, the stored ones come back in order.
// A restore with nothing saved leaves the cursor alone.
TEST(ScreenCursor, NestedSavesRestoreMostRecentFirst) {
    sim_reset();
    // Two saves more than the stack holds, so the last two find it full.
    const int depth = CURSOR_STACK_DEPTH + 2;
    for (int i = 0; i < depth; i++) {
        // Column, row and both shape lines all depend on i, so each save can be told from the
        // others when it comes back.
        scr_goto((int16_t)i, (int16_t)(i + 1));
        scr_set_cursor_shape((uint8_t)i, (uint8_t)(i + 5));
        scr_save_cursor();
    }
    // No save was made at this position, so a restore that does nothing can be recognised by the
    // cursor still being here.
    scr_goto(79, 24);
    for (int i = depth - 1; i >= 0; i--) {
        SCOPED_TRACE(testing::Message() << "restore of save " << i);
        scr_restore_cursor();
        SimCursor c = sim_cursor();
        if (i >= CURSOR_STACK_DEPTH) {
            EXPECT_EQ(c.column, 79);
            EXPECT_EQ(c.row, 24);
        } else {
            EXPECT_EQ(c.column, i);
            EXPECT_EQ(c.row, i + 1);
            EXPECT_EQ(c.start_line, i);
            EXPECT_EQ(c.end_line, i + 5);
            // Back to the marker position, so the next restore has to move the cursor itself, and
            // the extra one after the loop can be seen to change nothing.
            scr_goto(79, 24);
        }
    }
    // One restore more than there were saves: the stack is empty by now.
    scr_restore_cursor();
    EXPECT_EQ(sim_cursor().column, 79);
    EXPECT_EQ(sim_cursor().row, 24);
}

// ---- adapter ---------------------------------------------------------------------

TEST(ScreenAdapter, DetectionOrder) {
    // An equipment_video of -1 keeps the equipment word that sim_set_adapter set up; any other
    // value replaces its two video bits.
    struct Case { const char* name; SimAdapter adapter; int equipment_video; AdapterKind expected; };
    const Case cases[] = {
        {"MDA", SIM_MDA, -1, ADAPTER_MONO},
        {"CGA", SIM_CGA, -1, ADAPTER_CGA},
        {"EGA", SIM_EGA, -1, ADAPTER_EGA},
        {"VGA", SIM_VGA, -1, ADAPTER_VGA},
        {"VGA on a monochrome display", SIM_VGA, 0x30, ADAPTER_MONO},
        {"EGA on a monochrome display", SIM_EGA, 0x30, ADAPTER_MONO},
        {"VGA, 40-column colour", SIM_VGA, 0x10, ADAPTER_VGA},
        {"CGA, video bits 0", SIM_CGA, 0x00, ADAPTER_CGA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_reset();
        sim_set_adapter(c.adapter);
        // Only bits 4 and 5 are exchanged. With both set (0x30) even an EGA or VGA must be
        // reported as monochrome, while 0x10 and 0x00 leave the result to the adapter found.
        if (c.equipment_video >= 0)
            sim_set_equipment((uint16_t)((bios_equipment() & ~0x30) | c.equipment_video));
        EXPECT_EQ(scr_detect_adapter(), c.expected);
        // The result is only returned, so a caller that wants the screen routines to follow it has
        // to store it in g_adapter itself.
        EXPECT_EQ(g_adapter, ADAPTER_CGA);   // detection changes nothing
        EXPECT_TRUE(sim_port_log().empty());
    }
}

TEST(ScreenAdapter, MonoAttrRule) {
    struct Case { uint8_t attr, expected; };
    // The background alone decides: 0 to 3 becomes normal 07h, 4 to 7 becomes reverse 70h, and the
    // blink bit 80h is carried over. So 9Eh, blinking on background 1, gives 87h, and C7h,
    // blinking on background 4, gives F0h. The foreground colour is lost.
    const Case cases[] = {{0x1F, 0x07}, {0x3F, 0x07}, {0x4F, 0x70}, {0x70, 0x70},
                          {0x9E, 0x87}, {0x07, 0x07}, {0xC7, 0xF0}, {0x80, 0x87}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "attr " << (int)c.attr);
        EXPECT_EQ(mono_attr(c.attr), c.expected);
    }
}

// ---- snow guard ------------------------------------------------------------------

TEST(ScreenSnow, WaitRetraceStopsAtTheFirstRetrace) {
    struct Case { bool in_retrace; size_t reads; };
    // The wait is bounded: if the status never reports a retrace it returns after 32767 reads
    // instead of hanging. When a retrace is already running, one read is enough.
    const Case cases[] = {{true, 1}, {false, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_retrace ? "in retrace" : "never in retrace");
        sim_reset();
        sim_set_retrace(c.in_retrace);
        scr_wait_retrace();
        ASSERT_EQ(sim_port_log().size(), c.reads);
        for (const SimPortOp& op : sim_port_log()) {
            EXPECT_FALSE(op.write);
            EXPECT_EQ(op.port, 0x3DA);
        }
    }
}

TEST(ScreenSnow, VideoOffThenOnFollowsTheBiosModeByte) {
    struct Case { uint8_t mode, off; };
    // Switching off clears bit 3 of the mode byte: 29h becomes 21h and 2Dh becomes 25h. In 21h the
    // bit is already clear, so both writes carry the same value.
    const Case cases[] = {{0x29, 0x21}, {0x2D, 0x25}, {0x21, 0x21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mode byte " << (int)c.mode);
        sim_reset();
        // Linear address 465h is 0040:0065, where the BIOS keeps its copy of the mode register.
        sim_memory()[0x465] = c.mode;
        scr_video_off();
        scr_video_on();
        ASSERT_EQ(sim_port_log().size(), 2u);
        EXPECT_TRUE(sim_port_log()[0].write);
        EXPECT_EQ(sim_port_log()[0].port, 0x3D8);
        EXPECT_EQ(sim_port_log()[0].value, c.off);
        EXPECT_EQ(sim_port_log()[1].port, 0x3D8);
        EXPECT_EQ(sim_port_log()[1].value, c.mode);
        // The copy must stay as it was, since switching on takes the full mode value from it;
        // writing the reduced value back would lose the bit for good.
        EXPECT_EQ(sim_memory()[0x465], c.mode);
    }
}

// ---- the simulated BIOS itself -----------------------------------------------------

TEST(ScreenSimBios, AdapterAnswers) {
    struct Case { SimAdapter adapter; uint16_t video_bits; uint8_t combination, ega_bl; uint16_t seg; };
    // No single answer separates all four adapters. MDA and CGA differ only in the video bits and
    // the segment, CGA and EGA in ega_bl, EGA and VGA in the combination code.
    const Case cases[] = {{SIM_MDA, 0x30, 0x00, 0x10, 0xB000}, {SIM_CGA, 0x20, 0x00, 0x10, 0xB800},
                          {SIM_EGA, 0x20, 0x00, 0x03, 0xB800}, {SIM_VGA, 0x20, 0x1A, 0x03, 0xB800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << c.adapter);
        sim_reset();
        sim_set_adapter(c.adapter);
        EXPECT_EQ(bios_equipment() & 0x30, c.video_bits);
        EXPECT_EQ(bios_equipment() & 0xC1, 0x41);   // the diskette bits stay
        EXPECT_EQ(bios_display_combination(), c.combination);
        EXPECT_EQ(bios_ega_info(), c.ega_bl);
        EXPECT_EQ(sim_cell_at(c.seg, 79, 24), 0x0720);
        bios_clear_screen(0x1E);
        EXPECT_EQ(sim_cell_at(c.seg, 0, 0), 0x1E20);
        EXPECT_EQ(sim_cell_at(c.seg, 79, 24), 0x1E20);
        sim_set_cell(5, 3, 0x4F41);
        EXPECT_EQ(sim_cell_at(c.seg, 5, 3), 0x4F41);
        // The BIOS call takes the row first, sim_set_cell the column first, so this is the cell
        // just written. Its high byte, 4Fh, is the attribute read next.
        bios_set_cursor_pos(3, 5);
        EXPECT_EQ(bios_read_attr(), 0x4F);
        // With page 1 shown, its own cursor and cells count, not page 0's;
        // an MDA has no other page.
        far_poke16(c.seg, 0x1000 + (10 * 80 + 20) * 2, 0x2E42);
        // Each page has its own cursor word, so page 1's is 2 bytes further on, with the row in
        // the high byte: row 10, column 20 is 0A14h.
        far_poke16(BDA_SEG, BDA_CURSOR_POS + 2, (uint16_t)(10 << 8 | 20));
        bios_show_page(1);
        EXPECT_EQ(bios_shown_page(), c.adapter == SIM_MDA ? 0 : 1);
        EXPECT_EQ(bios_read_attr(), c.adapter == SIM_MDA ? 0x4F : 0x2E);
        if (c.adapter != SIM_MDA) {
            // sim_cell follows the shown page, so it now finds the cell written at offset 1000h +
            // 1640.
            EXPECT_EQ(sim_cell(20, 10), 0x2E42);
            uint8_t row, column, start, end;
            bios_get_cursor(&row, &column, &start, &end);
            EXPECT_EQ(row, 10);
            EXPECT_EQ(column, 20);
        }
        // Page 0 must come back with its own cursor still on the 4F41h cell, untouched by the
        // visit to page 1.
        bios_show_page(0);
        EXPECT_EQ(bios_read_attr(), 0x4F);
    }
}

TEST(ScreenSimBios, KeyboardQueueAndClock) {
    sim_reset();
    EXPECT_FALSE(bios_key_waiting());
    sim_push_key(0x1C0D);
    sim_push_key(0x011B);
    EXPECT_TRUE(bios_key_waiting());
    // Reading from an empty queue does not return to the caller but ends sim_run with
    // SIM_OUT_OF_KEYS, so the ADD_FAILURE line is reached only if that breaks.
    EXPECT_EQ(sim_run([] {
                  EXPECT_EQ(bios_read_key(), 0x1C0D);
                  EXPECT_EQ(bios_read_key(), 0x011B);
                  bios_read_key();   // nothing left: the run ends
                  ADD_FAILURE() << "read past the queue returned";
              }),
              SIM_OUT_OF_KEYS);
    // The read that found nothing is counted too: two keys and three reads.
    EXPECT_EQ(sim_key_reads(), 3u);
    EXPECT_EQ(sim_keys_waiting(), 0u);

    delay_ms(250);
    delay_ms(65535);
    // 250 + 65535 = 65785 does not fit in 16 bits, so this also shows that the clock is wider and
    // that the longest delay is not taken as negative.
    EXPECT_EQ(sim_clock_ms(), 65785u);
}

TEST(ScreenSimBiosDeathTest, WordMovePastTheSegmentAborts) {
    sim_reset();
    uint16_t words[2] = {0, 0};
    // Two words from FFFEh need 4 bytes and only 2 are left. The death checks run their statement
    // in a child process, so the simulated memory here is not changed by them.
    EXPECT_DEATH(far_write_words(0xB800, 0xFFFE, words, 2), "past the segment");
    // Three words from FFFCh need 6 bytes where 4 are left; the range at offset 0 would fit, so
    // one bad end is enough to abort.
    EXPECT_DEATH(far_move_words(0xB800, 0, 0xFFFC, 3), "past the segment");
    far_write_words(0xB800, 0xFFFC, words, 2);   // ends exactly at the top: fine
}

}  // namespace
