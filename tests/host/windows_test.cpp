// The window library on the simulated PC: creation and frames, the table
// and its limits, showing, hiding and shadows, the six text operations,
// monochrome attributes and the snow guard.
#include <gtest/gtest.h>
#include <string.h>
#include <functional>
#include "tests/host/grid.h"
#include "platform/rt/heap.h"
#include "platform/sim/sim.h"
#include "windows/window.h"
#include "tests/host/fresh_pc.h"
#include "screen/screen.h"

namespace {


// A framed window: single frame 1Fh (white on blue), '.' filler 4Eh.
int16_t make_box(int16_t x, int16_t y, int16_t width, int16_t height, int16_t shadow,
                 FrameStyle style = 1) {
    // The size goes before the position here, the reverse of make_box's own order. The colours are
    // packed as background times 16 plus foreground, so 15 on 1 gives 1Fh and 14 on 4 gives 4Eh,
    // the values the attribute tables below rely on.
    return win_create(width, height, x, y, style, shadow, '.', 15, 1, 14, 4);
}

// Position and size in screen cells, counted from 0 at the top left.
struct Rect { int col, row, width, height; };

// The right and bottom edges are exclusive: a rectangle at column 10 of width 4 holds columns 10
// to 13, and one of zero width or height holds nothing.
bool inside(const Rect& r, int col, int row) {
    return col >= r.col && col < r.col + r.width && row >= r.row && row < r.row + r.height;
}

// The screen areas a window at x, y of width x height changes or saves.
std::vector<Rect> window_areas(int x, int y, int width, int height, bool shadow) {
    // The first area is the window itself, the one a window without a shadow is confined to.
    std::vector<Rect> areas = {{x, y, width, height}};
    if (shadow) {
        // The bottom strip is as wide as the window but starts two columns further right. For a 4
        // x 3 window at 10,5 it covers columns 12 to 15 of row 8, so it also holds the corner
        // below the right strip.
        areas.push_back({x + 2, y + height, width, 1});
        // The right strip starts at the top row although the shadow darkens nothing there. Those
        // two cells are saved and put back with the rest, which matters when windows overlap.
        areas.push_back({x + width, y, 2, height});
    }
    return areas;
}

// The areas may touch or overlap; one match is enough, and an empty list matches nothing.
bool inside_any(const std::vector<Rect>& areas, int col, int row) {
    for (const Rect& r : areas)
        if (inside(r, col, row)) return true;
    return false;
}

// ---- creation ------------------------------------------------------------------

TEST(WinCreate, DoubleFrameAroundOneCell) {
    fresh_pc();
    // The smallest window a frame fits, 3 x 3, with exactly one interior cell. On a fresh machine
    // the table is empty, so the first handle is slot 0.
    int16_t h = win_create(3, 3, 10, 5, 2, 0, 'x', 15, 1, 14, 4);
    ASSERT_EQ(h, 0);
    ASSERT_EQ(win_show(h), 0);
    EXPECT_TRUE(grid::Matches(grid::text(10, 5, 3, 3), {"╔═╗", "║x║", "╚═╝"}));
    EXPECT_TRUE(grid::Matches(grid::attrs(10, 5, 3, 3), {"1F 1F 1F", "1F 4E 1F", "1F 1F 1F"}));
    // The whole flag word is compared, so a stray WF_SHADOW would fail too. WF_OWNS_CELLS appears
    // because win_create built the image itself; a window opened on a caller's image does not
    // carry it.
    EXPECT_EQ(g_windows[h].flags, WF_FRAMED | WF_OWNS_CELLS | WF_SHOWN);
    // The shadow attribute is recorded even though this window was created without a shadow.
    EXPECT_EQ(g_windows[h].shadow_attr, 0x08);
}

TEST(WinCreate, FrameStyles) {
    struct Case { FrameStyle style; std::vector<std::string> text; };
    // Styles 3 and 4 mix the two line kinds: 3 has double horizontals and single verticals, 4 the
    // opposite, and each has its own corner glyphs. Style 0 draws no frame, so the filler reaches
    // the edges.
    const Case cases[] = {
        {1, {"┌──┐", "│..│", "└──┘"}},
        {2, {"╔══╗", "║..║", "╚══╝"}},
        {3, {"╒══╕", "│..│", "╘══╛"}},
        {4, {"╓──╖", "║..║", "╙──╜"}},
        {0, {"....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        fresh_pc();
        int16_t h = make_box(20, 10, 4, 3, 0, c.style);
        ASSERT_GE(h, 0);
        win_show(h);
        EXPECT_TRUE(grid::Matches(grid::text(20, 10, 4, 3), c.text));
        // Style 0 must also leave the flag clear, not merely omit the frame glyphs.
        EXPECT_EQ((g_windows[h].flags & WF_FRAMED) != 0, c.style != 0);
    }
}

// A background of 8 to 15 sets the blink bit; only the low bytes count.
TEST(WinCreate, ColoursComputedInEightBits) {
    fresh_pc();
    // The high bytes of 141h, 10Fh and 10Eh must not spill into the neighbouring fields. The frame
    // becomes C0h with 0Fh, so CFh; the fill becomes 90h with 0Eh, so 9Eh, with character 41h.
    int16_t h = win_create(3, 3, 0, 0, 1, 0, 0x141, 0x10F, 12, 0x10E, 9);
    ASSERT_GE(h, 0);
    EXPECT_EQ(g_windows[h].cells[0] >> 8, 0xCF);
    // Index 4 is the centre of a 3 x 3 image, row 1 times 3 plus column 1, and so the one filler
    // cell.
    EXPECT_EQ(g_windows[h].cells[4], 0x9E41);
}

// A frame needs 3 x 3 cells; the refusal allocates nothing and takes no slot.
TEST(WinCreate, SizeCheck) {
    struct Case { FrameStyle style; int16_t width, height, expected; };
    // Either dimension below 3 is enough to refuse a framed window, whatever the style, while
    // unframed windows may be a single cell. The 3 x 3 row pins the limit from the accepted side.
    const Case cases[] = {{1, 2, 5, WIN_TOO_SMALL}, {1, 5, 2, WIN_TOO_SMALL},
                          {4, 1, 1, WIN_TOO_SMALL}, {2, 3, 3, 0},
                          {0, 1, 1, 0},             {0, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", " << c.width << " x "
                                        << c.height);
        fresh_pc();
        size_t in_use = heap_in_use();
        EXPECT_EQ(win_create(c.width, c.height, 5, 5, c.style, 0, ' ', 7, 0, 7, 0), c.expected);
        EXPECT_EQ(g_window_count, c.expected == 0 ? 1 : 0);
        // Heap use is compared for refusals alone, since a successful creation is bound to
        // allocate its image and save buffers.
        if (c.expected < 0) {
            EXPECT_EQ(heap_in_use(), in_use);
        }
    }
}

// ---- the table -------------------------------------------------------------------

TEST(WinTable, FiftySlotsThenNoFreeSlot) {
    fresh_pc();
    // Handles are slot indexes handed out in ascending order. Unframed 1 x 1 windows pass the size
    // check and keep the heap use small while the table fills up.
    for (int i = 0; i < MAX_WINDOWS; i++) ASSERT_EQ(win_create(1, 1, 0, 0, 0, 0, ' ', 7, 0, 7, 0), i);
    size_t in_use = heap_in_use();
    // The size is valid, so the full table is the one reason left for refusal.
    EXPECT_EQ(win_create(5, 5, 0, 0, 1, 1, ' ', 7, 0, 7, 0), WIN_NO_SLOT);
    EXPECT_EQ(heap_in_use(), in_use);   // the image it built is released
    // This image lives on the stack, so win_open must neither free it nor take it over when it
    // fails.
    Cell image[4] = {};
    EXPECT_EQ(win_open(0, 0, 2, 2, 0, 0x08, image), WIN_NO_SLOT);
    EXPECT_EQ(heap_in_use(), in_use);
    EXPECT_EQ(g_window_count, MAX_WINDOWS);

    // The slot is freed in the middle of a full table, so the next open has to search for it;
    // appending at the end could not return 17.
    ASSERT_EQ(win_close(17), 0);
    EXPECT_EQ(win_open(0, 0, 2, 2, 0, 0x08, image), 17);
}

TEST(WinTable, CloseFreesTheSlotForReuse) {
    fresh_pc();
    // The windows all lie on the same spot, which is harmless because creation draws nothing.
    for (int i = 0; i < 4; i++) ASSERT_EQ(make_box(0, 0, 3, 3, 1), i);
    EXPECT_EQ(win_close(1), 0);
    // A closed handle is invalid at once, and the second close must not lower the count again; the
    // next line would then see 2 instead of 3.
    EXPECT_EQ(win_close(1), WIN_CLOSE_BAD_HANDLE);   // twice
    EXPECT_EQ(g_window_count, 3);
    EXPECT_EQ(make_box(0, 0, 3, 3, 1), 1);   // the lowest free slot

    // Slot 1 is in use again by now, so all four closes succeed and the count falls exactly to 0.
    for (int i = 0; i < 4; i++) ASSERT_EQ(win_close((int16_t)i), 0);
    EXPECT_EQ(g_window_count, 0);
    // An emptied table goes on working and starts again at slot 0.
    EXPECT_EQ(make_box(0, 0, 3, 3, 0), 0);
}

// Closing has to return what the library allocated and leave alone what the caller owns, whether
// the window is on screen or not. Comparing total heap use catches any buffer left behind.
TEST(WinTable, ClosedWindowsReturnEveryBuffer) {
    fresh_pc();
    ASSERT_EQ(make_box(0, 0, 3, 3, 0), 0);   // allocates the table
    ASSERT_EQ(win_close(0), 0);
    // The table outlives its last window, so the baseline is taken after one window has come and
    // gone. Taken earlier, the table itself would look like a leak.
    size_t with_table = heap_in_use();
    int16_t a = make_box(2, 2, 10, 5, 1);
    Cell image[6] = {};
    // Unlike window a, this one uses the caller's stack array as its image, so win_close has to
    // tell the two apart.
    int16_t b = win_open(30, 3, 3, 2, 1, 0x08, image);
    // The library leaves aux null when it opens a window, so the test supplies a heap block. The
    // final comparison holds only if win_close releases that block as well.
    g_windows[b].aux = heap_alloc(16);
    win_show(a);
    win_show(b);
    EXPECT_EQ(win_close(a), 0);
    EXPECT_EQ(win_close(b), 0);
    EXPECT_EQ(heap_in_use(), with_table);
}

// A failed allocation, wherever it happens, leaves the slot free and the
// count unchanged, and the next window takes that slot.
TEST(WinTable, AllocationFailureLeavesSlotFree) {
    struct Case { const char* failing; int32_t successes_before; };
    // These are the four allocations of a shadowed window in the order they are made; the number
    // says how many succeed before the failing one. A change of that order or count in the library
    // has to be followed here.
    const Case cases[] = {{"image", 0}, {"under", 1}, {"under_bottom", 2}, {"under_right", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        fresh_pc();
        // This first window gets the table allocated, so that the failure count below starts at
        // the new window's image and not at the table.
        ASSERT_EQ(make_box(0, 0, 3, 3, 0), 0);
        size_t in_use = heap_in_use();
        heap_fail_after(c.successes_before);
        EXPECT_EQ(make_box(10, 5, 8, 4, 1), WIN_NO_MEMORY);
        EXPECT_EQ(g_window_count, 1);
        // Buffers obtained before the failing one have to be released again: in the last case that
        // is the image and two save buffers.
        EXPECT_EQ(heap_in_use(), in_use);
        // A count of -1 lifts the failure, so the same call can now succeed.
        heap_fail_after(-1);
        EXPECT_EQ(make_box(10, 5, 8, 4, 1), 1);
        EXPECT_EQ(g_window_count, 2);
    }
}

// Without the table nothing can be opened; the next call detects the
// adapter again and retries.
TEST(WinTable, TableAllocationFailureIsRetried) {
    fresh_pc();
    Cell image[9] = {};
    size_t in_use = heap_in_use();
    // With no success allowed, the very first allocation fails, and on a fresh machine that is the
    // window table.
    heap_fail_after(0);
    EXPECT_EQ(win_open(0, 0, 3, 3, 0, 0x08, image), WIN_NO_MEMORY);
    EXPECT_EQ(g_windows, nullptr);
    // The flag stays set after the failure, which is what makes the next call run the first-time
    // setup again rather than use a null table.
    EXPECT_EQ(g_first_open, 1);
    EXPECT_EQ(g_window_count, 0);
    EXPECT_EQ(heap_in_use(), in_use);

    heap_fail_after(-1);
    // Changing the adapter between the two calls shows that detection really is repeated; a result
    // kept from the failed call would still name the colour adapter.
    sim_set_adapter(SIM_MDA);
    EXPECT_EQ(win_open(0, 0, 3, 3, 0, 0x08, image), 0);
    EXPECT_EQ(g_first_open, 0);
    EXPECT_EQ(g_adapter, ADAPTER_MONO);
    EXPECT_EQ(g_mono_attrs, 1);
}

// Opening a window on a caller's image, checked field by field. Position, size and shadow
// attribute are all different numbers, apart from the height of 3, so that swapped arguments show
// up.
TEST(WinTable, OpenFillsTheRecord) {
    fresh_pc();
    Cell image[12];
    // Every cell gets a different character, so a cell that was moved or rewritten would be
    // noticed.
    for (int i = 0; i < 12; i++) image[i] = (Cell)(0x1E00 | ('a' + i));
    int16_t h = win_open(7, 4, 4, 3, 0xFF, 0x70, image);
    ASSERT_EQ(h, 0);
    const Window& w = g_windows[h];
    EXPECT_EQ(w.x, 7);
    EXPECT_EQ(w.y, 4);
    EXPECT_EQ(w.width, 4);
    EXPECT_EQ(w.height, 3);
    // The record points at the caller's array and holds no copy, so the array must stay valid for
    // as long as the window is open.
    EXPECT_EQ(w.cells, image);
    // WF_FRAMED is set although this image contains no frame glyphs: win_open does not inspect the
    // cells. WF_OWNS_CELLS is absent because the array belongs to the caller.
    EXPECT_EQ(w.flags, WF_FRAMED | WF_SHADOW);   // bit 0 of `shadow` only
    EXPECT_EQ(w.shadow_attr, 0x70);
    EXPECT_EQ(w.aux, nullptr);
    EXPECT_NE(w.under_bottom, nullptr);
    EXPECT_NE(w.under_right, nullptr);
    EXPECT_EQ(g_adapter, ADAPTER_VGA);
    for (int i = 0; i < 12; i++) EXPECT_EQ(image[i], (Cell)(0x1E00 | ('a' + i)));   // colour: untouched
}

// ---- monochrome ----------------------------------------------------------------------

TEST(WinMono, OpenMapsTheImageAndShowsItAtB000) {
    fresh_pc();
    sim_set_adapter(SIM_MDA);
    const uint8_t given[5] = {0x1F, 0x70, 0x4F, 0x3F, 0x9E};
    // In these samples backgrounds 4 and 7 become reverse video, 70h, and backgrounds 1 and 3
    // become normal, 07h; the foreground is dropped. The blink bit is kept, so 9Eh, blinking on
    // background 1, becomes 87h.
    const uint8_t mapped[5] = {0x07, 0x70, 0x70, 0x07, 0x87};
    Cell image[5];
    for (int i = 0; i < 5; i++) image[i] = (Cell)(given[i] << 8 | ('a' + i));
    int16_t h = win_open(2, 3, 5, 1, 0, 0x08, image);
    ASSERT_EQ(h, 0);
    ASSERT_EQ(win_show(h), 0);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        // The mapping is written into the caller's own array when the window is opened, so the
        // original colours are gone from it afterwards.
        EXPECT_EQ(image[i], (Cell)(mapped[i] << 8 | ('a' + i)));
        EXPECT_EQ(sim_cell_at(0xB000, 2 + i, 3), image[i]);
        // Colour memory keeps its blank cells, 0720h, which proves the output went to the
        // monochrome segment and nowhere else.
        EXPECT_EQ(sim_cell_at(0xB800, 2 + i, 3), 0x0720);
    }
}

// The mapping also applies to colours given to win_create, separately for frame and filler.
// Background 12 is 4 with the blink bit, so the filler becomes 70h plus 80h, F0h.
TEST(WinMono, CreatedColours) {
    struct Case { int16_t frame_fg, frame_bg, fill_fg, fill_bg; uint8_t frame, fill; };
    const Case cases[] = {{7, 1, 15, 0, 0x07, 0x07}, {7, 4, 15, 0, 0x70, 0x07},
                          {7, 1, 15, 12, 0x07, 0xF0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame_fg << " on " << c.frame_bg
                                        << ", fill " << c.fill_fg << " on " << c.fill_bg);
        fresh_pc();
        sim_set_adapter(SIM_MDA);
        int16_t h = win_create(3, 3, 0, 0, 2, 0, ' ', c.frame_fg, c.frame_bg, c.fill_fg, c.fill_bg);
        ASSERT_GE(h, 0);
        EXPECT_EQ(g_windows[h].cells[0] >> 8, c.frame);
        EXPECT_EQ(g_windows[h].cells[4] >> 8, c.fill);
    }
}

// Caller attributes of win_write_attr and win_printf are mapped too, into
// the image and onto the screen; shadows are not.
TEST(WinMono, TextAttributesAndShadow) {
    struct Case { uint8_t attr, shown; };
    const Case cases[] = {{0x1E, 0x07}, {0x74, 0x70}, {0xCE, 0xF0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "attr " << (int)c.attr);
        fresh_pc();
        sim_set_adapter(SIM_MDA);
        int16_t h = make_box(10, 5, 20, 5, 1);
        win_show(h);
        EXPECT_EQ(win_write_attr(h, 1, 1, c.attr, "ab"), 0);
        // The image is 20 cells wide, so 20 + 1 is column 1 of row 1, the same cell as column 11,
        // row 6 on the screen.
        EXPECT_EQ(g_windows[h].cells[20 + 1] >> 8, c.shown);
        EXPECT_EQ(sim_cell(11, 6), (Cell)(c.shown << 8 | 'a'));
        EXPECT_EQ(win_printf(h, 1, 2, c.attr, "%d", 42), 0);
        EXPECT_EQ(sim_cell(11, 7), (Cell)(c.shown << 8 | '4'));
        // Row 10 lies just below the window, whose rows are 5 to 9, and its shadow there runs over
        // columns 12 to 31.
        EXPECT_EQ(sim_cell(15, 10) >> 8, 0x08);   // shadow attribute as given
    }
}

// ---- showing and hiding --------------------------------------------------------------

// The shadow is the outline moved two right and one down: blink kept, the
// rest of the attribute replaced; the two cells beside the top row stay.
TEST(WinShow, ShadowAttributeRule) {
    fresh_pc();
    // Even columns hold a blinking A, 9Eh, and odd ones a steady b, 1Fh. Under a shadow of 08h
    // they must become 88h and 08h, so both outcomes of the blink rule sit side by side.
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) sim_set_cell(c, r, c % 2 == 0 ? 0x9E41 : 0x1F62);
    int16_t h = make_box(10, 5, 4, 3, 1);
    ASSERT_EQ(win_show(h), 0);
    // The view starts one cell left of and above the window. The characters under the shadow are
    // unchanged; only their attributes differ.
    EXPECT_TRUE(grid::Matches(grid::text(9, 4, 8, 6), {
                                                          "bAbAbAbA",
                                                          "b┌──┐AbA",
                                                          "b│..│AbA",
                                                          "b└──┘AbA",
                                                          "bAbAbAbA",
                                                          "bAbAbAbA",
                                                      }));
    // Row 5, the window's top row, still shows 9E 1F to the right of the frame, while the two rows
    // under it show 88 08. The bottom shadow covers columns 12 to 15.
    EXPECT_TRUE(grid::Matches(grid::attrs(9, 4, 8, 6), {
                                                           "1F 9E 1F 9E 1F 9E 1F 9E",
                                                           "1F 1F 1F 1F 1F 9E 1F 9E",
                                                           "1F 1F 4E 4E 1F 88 08 9E",
                                                           "1F 1F 1F 1F 1F 88 08 9E",
                                                           "1F 9E 1F 88 08 88 08 9E",
                                                           "1F 9E 1F 9E 1F 9E 1F 9E",
                                                       }));
}

// Show then hide restores every cell; show changes only the window's own
// areas; nothing is allocated.
TEST(WinShow, HideRestoresEveryCell) {
    struct Case { int16_t x, y, width, height, shadow; };
    // The large windows push an area to the last column or row: 78 x 24 with its shadow fills the
    // screen exactly, and 80 x 25 does so without one. The last case puts just the bottom shadow
    // on row 24.
    const Case cases[] = {{10, 5, 4, 3, 1}, {10, 5, 4, 3, 0}, {0, 0, 78, 24, 1},
                          {0, 0, 80, 25, 0}, {60, 21, 5, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.x << ","
                                        << c.y << (c.shadow ? " with shadow" : ""));
        fresh_pc();
        grid::paint_pattern();
        int16_t h = make_box(c.x, c.y, c.width, c.height, c.shadow);
        ASSERT_GE(h, 0);
        // The reference is taken after creation, so it is show and hide alone that are measured
        // against it.
        grid::Screen before = grid::snapshot();
        size_t in_use = heap_in_use();

        ASSERT_EQ(win_show(h), 0);
        grid::Screen shown = grid::snapshot();
        std::vector<Rect> areas = window_areas(c.x, c.y, c.width, c.height, c.shadow);
        for (int r = 0; r < 25; r++)
            for (int col = 0; col < 80; col++)
                if (!inside_any(areas, col, r)) {
                    // The assertion ends the test at the first wrong cell, which avoids up to 2000
                    // messages for a single fault.
                    ASSERT_EQ(shown[r * 80 + col], before[r * 80 + col]) << col << "," << r;
                }

        ASSERT_EQ(win_hide(h), 0);
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
        // The save buffers are allocated when the window is created, so showing cannot run out of
        // memory and hiding has nothing to free.
        EXPECT_EQ(heap_in_use(), in_use);
    }
}

// A second show must be refused before it saves anything. Otherwise the window's own picture would
// replace the saved background, and hiding would leave the window on the screen.
TEST(WinShow, ShowingTwiceKeepsTheSaveUnder) {
    fresh_pc();
    grid::paint_pattern();
    grid::Screen before = grid::snapshot();
    int16_t h = make_box(5, 5, 10, 4, 1);
    ASSERT_EQ(win_show(h), 0);
    grid::Screen shown = grid::snapshot();
    EXPECT_EQ(win_show(h), WIN_ALREADY_SHOWN);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), shown));
    EXPECT_EQ(win_hide(h), 0);
    EXPECT_EQ(win_hide(h), WIN_NOT_SHOWN);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
}

// Hidden in reverse order the screen comes back whole. Hidden in the order
// shown, B brings back what it covered of A (and A's shadow).
TEST(WinShow, OverlappingWindowsInBothOrders) {
    for (bool reverse : {true, false}) {
        SCOPED_TRACE(reverse ? "hide B then A" : "hide A then B");
        fresh_pc();
        grid::paint_pattern();
        grid::Screen before = grid::snapshot();
        int16_t a = make_box(5, 3, 20, 8, 1, 2);
        // Window b covers columns 15 to 24 and rows 7 to 10 of window a, and differs from it in
        // frame, filler and colours, so no cell of one can pass for the other.
        int16_t b = win_create(20, 8, 15, 7, 3, 1, '#', 14, 2, 0, 3);
        win_show(a);
        grid::Screen with_a = grid::snapshot();
        win_show(b);
        if (reverse) {
            win_hide(b);
            win_hide(a);
            EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
            continue;
        }
        // This puts the original background back over all of A, including the part of B that lies
        // there. B's save buffers still hold A as it was when B was shown.
        win_hide(a);
        win_hide(b);
        std::vector<Rect> b_areas = window_areas(15, 7, 20, 8, true);
        // Inside B's areas the result is the screen with A on it; everywhere else it is the
        // original screen. The full right strip counts, top row included, because hiding writes
        // back all that was saved.
        grid::Screen expected = before;
        for (int r = 0; r < 25; r++)
            for (int col = 0; col < 80; col++)
                if (inside_any(b_areas, col, r)) expected[r * 80 + col] = with_a[r * 80 + col];
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), expected));
        // Column 15, row 7 is column 10, row 4 within A, hence index 4 * 20 + 10.
        EXPECT_EQ(sim_cell(15, 7), g_windows[a].cells[4 * 20 + 10]);   // A's image is back
    }
}

// Closing a shown window hides it first, so callers need no separate win_hide. Afterwards the
// handle is as invalid as one never handed out.
TEST(WinShow, CloseOfShownWindowRestoresTheScreen) {
    fresh_pc();
    grid::paint_pattern();
    grid::Screen before = grid::snapshot();
    int16_t h = make_box(30, 10, 12, 6, 1);
    win_show(h);
    EXPECT_EQ(win_close(h), 0);
    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
    EXPECT_EQ(win_show(h), WIN_BAD_HANDLE);
}

TEST(WinShow, ShadeKeepsCharacterAndBlink) {
    struct Case { uint16_t cell; uint8_t attr; uint16_t expected; };
    // The new attribute is the old blink bit joined with the given value: 9Eh keeps 80h and
    // becomes 88h, while 1Fh has no such bit and becomes 08h. The character byte stays, even when
    // it is 0.
    const Case cases[] = {{0x9E41, 0x08, 0x8841}, {0x1F41, 0x08, 0x0841}, {0x7020, 0x17, 0x1720},
                          {0x0000, 0x70, 0x7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.cell << " shaded " << (int)c.attr);
        fresh_pc();
        sim_set_cell(40, 12, c.cell);
        win_shade(40, 12, 1, 1, c.attr);
        EXPECT_EQ(sim_cell(40, 12), c.expected);
        // The neighbour still has the blank cell's value, so a 1 x 1 area really is one cell.
        EXPECT_EQ(sim_cell(41, 12), 0x0720);
    }
}

// ---- result codes ---------------------------------------------------------------

enum HandleKind { FREE_SLOT, NEGATIVE, PAST_END, HIDDEN, SHOWN };

// The names are indexed by the enumerator's value, so they have to stay in the order of
// HandleKind.
const char* kind_name(HandleKind k) {
    static const char* const names[] = {"free slot", "-1", "50", "hidden", "shown"};
    return names[k];
}

// Every operation's result for each kind of handle, with and without text;
// a failure writes nothing anywhere.
// The numbers themselves are what callers built against the library see.
TEST(WinResults, NumbersAreTheLibrarysInterface) {
    // The numbers are not unique: -1 stands for not shown, already shown, no free slot, or a bad
    // handle given to win_close, and -2 for a bad handle or no memory. A result can be read only
    // together with the function that returned it.
    struct Row { const char* name; int16_t code, number; };
    const Row rows[] = {
        {"OK", WIN_OK, 0},                     {"NOT_SHOWN", WIN_NOT_SHOWN, -1},
        {"ALREADY_SHOWN", WIN_ALREADY_SHOWN, -1}, {"BAD_HANDLE", WIN_BAD_HANDLE, -2},
        {"EMPTY_TEXT", WIN_EMPTY_TEXT, -3},    {"TOO_SMALL", WIN_TOO_SMALL, -4},
        {"NO_SLOT", WIN_NO_SLOT, -1},          {"NO_MEMORY", WIN_NO_MEMORY, -2},
        {"CLOSE_BAD_HANDLE", WIN_CLOSE_BAD_HANDLE, -1},
    };
    for (const Row& row : rows) EXPECT_EQ(row.code, row.number) << row.name;
}

// The table fixes the order of the checks: first the handle, then whether the window is shown, for
// operations that need that, and last the text. A hidden window given empty text thus yields
// WIN_NOT_SHOWN from write_screen but WIN_EMPTY_TEXT from write.
TEST(WinResults, CodesAndTheirOrder) {
    // One signature for all operations lets a single loop run them; those that take no text ignore
    // the argument.
    typedef std::function<int16_t(int16_t handle, const char* text)> Op;
    struct Case { const char* op; Op run; HandleKind kind; bool text; int16_t expected; };
    const Op write_attr = [](int16_t h, const char* t) { return win_write_attr(h, 1, 1, 0x4F, t); };
    const Op write = [](int16_t h, const char* t) { return win_write(h, 1, 1, t); };
    const Op write_screen = [](int16_t h, const char* t) { return win_write_screen(h, 1, 1, t); };
    const Op printf_ = [](int16_t h, const char* t) {
        // A null pointer is not valid for %s, so it is replaced here. For printf both empty-text
        // passes therefore format an empty string.
        return win_printf(h, 1, 1, 0x4F, "%s", t ? t : "");
    };
    const Op put_char = [](int16_t h, const char*) { return win_put_char(h, 1, 1, 'Z'); };
    const Op refresh = [](int16_t h, const char*) { return win_refresh_row(h, 1); };
    const Op show = [](int16_t h, const char*) { return win_show(h); };
    const Op hide = [](int16_t h, const char*) { return win_hide(h); };
    const Op close = [](int16_t h, const char*) { return win_close(h); };
    const Case cases[] = {
        {"write_attr", write_attr, FREE_SLOT, false, WIN_BAD_HANDLE},
        {"write_attr", write_attr, HIDDEN, false, WIN_EMPTY_TEXT},
        {"write_attr", write_attr, SHOWN, false, WIN_EMPTY_TEXT},
        {"write_attr", write_attr, HIDDEN, true, WIN_OK},
        {"write", write, FREE_SLOT, false, WIN_BAD_HANDLE},
        {"write", write, HIDDEN, false, WIN_EMPTY_TEXT},
        {"write", write, HIDDEN, true, WIN_OK},
        {"write", write, SHOWN, true, WIN_OK},
        {"write_screen", write_screen, FREE_SLOT, false, WIN_BAD_HANDLE},
        {"write_screen", write_screen, HIDDEN, false, WIN_NOT_SHOWN},
        {"write_screen", write_screen, SHOWN, false, WIN_EMPTY_TEXT},
        {"write_screen", write_screen, SHOWN, true, WIN_OK},
        {"printf", printf_, FREE_SLOT, false, WIN_BAD_HANDLE},
        {"printf", printf_, HIDDEN, false, WIN_NOT_SHOWN},
        {"printf", printf_, SHOWN, false, WIN_EMPTY_TEXT},
        {"printf", printf_, SHOWN, true, WIN_OK},
        {"put_char", put_char, FREE_SLOT, true, WIN_BAD_HANDLE},
        {"put_char", put_char, HIDDEN, true, WIN_NOT_SHOWN},
        {"put_char", put_char, SHOWN, true, WIN_OK},
        {"refresh_row", refresh, FREE_SLOT, true, WIN_BAD_HANDLE},
        {"refresh_row", refresh, HIDDEN, true, WIN_NOT_SHOWN},
        {"refresh_row", refresh, SHOWN, true, WIN_OK},
        {"show", show, FREE_SLOT, true, WIN_BAD_HANDLE},
        {"show", show, HIDDEN, true, WIN_OK},
        {"show", show, SHOWN, true, WIN_ALREADY_SHOWN},
        {"hide", hide, FREE_SLOT, true, WIN_BAD_HANDLE},
        {"hide", hide, HIDDEN, true, WIN_NOT_SHOWN},
        {"hide", hide, SHOWN, true, WIN_OK},
        {"close", close, FREE_SLOT, true, WIN_CLOSE_BAD_HANDLE},
        {"close", close, HIDDEN, true, WIN_OK},
        {"close", close, SHOWN, true, WIN_OK},
    };
    for (const Case& c : cases) {
        // Each invalid row stands for the three kinds of invalid handle.
        std::vector<HandleKind> kinds = {c.kind};
        if (c.kind == FREE_SLOT) kinds = {FREE_SLOT, NEGATIVE, PAST_END};
        for (HandleKind kind : kinds) {
            // A row without text runs once with an empty string and once with a null pointer, and
            // both must give the same code. A row with text simply runs twice.
            for (const char* text : {c.text ? "text" : "", c.text ? "text" : (const char*)nullptr}) {
                SCOPED_TRACE(testing::Message() << c.op << " on " << kind_name(kind) << ", text "
                                                << (text ? text : "null"));
                fresh_pc();
                grid::paint_pattern();
                int16_t h = make_box(10, 5, 12, 5, 1);
                // A second window is created and closed, so that handle 1 lies inside the table
                // and points to a slot that was used before.
                ASSERT_EQ(make_box(40, 5, 12, 5, 1), 1);
                win_close(1);
                if (kind == SHOWN) win_show(h);
                int16_t handle = kind == FREE_SLOT ? 1 : kind == NEGATIVE ? -1 : kind == PAST_END ? 50 : h;
                // The reference is taken after the window has been put on screen, so just the
                // operation's own effect is compared.
                grid::Screen screen = grid::snapshot();
                // The image is 12 x 5, so 60 cells. It is window h's even when the handle under
                // test is invalid, which shows that a bad handle does not reach a neighbouring
                // window.
                std::vector<Cell> image(g_windows[h].cells, g_windows[h].cells + 60);
                int16_t count = g_window_count;

                EXPECT_EQ(c.run(handle, text), c.expected);
                // Only failures are compared. After a successful close the image has been released
                // and could no longer be read.
                if (c.expected < 0) {
                    EXPECT_TRUE(grid::SameScreen(grid::snapshot(), screen));
                    EXPECT_EQ(std::vector<Cell>(g_windows[h].cells, g_windows[h].cells + 60), image);
                    EXPECT_EQ(g_window_count, count);
                }
            }
        }
    }
}

// ---- text -----------------------------------------------------------------------------

// Text in the image survives hide and show; text on the screen only does not.
TEST(WinText, WhatSurvivesHideAndShow) {
    typedef std::function<int16_t(int16_t)> Op;
    struct Case { const char* op; Op run; uint16_t shown_cell; bool survives; };
    // Text with its own attribute shows as 2Ah, the rest in the filler's 4Eh; 48h is the letter H.
    // Only write_attr and write put the text into the image, from which the next show draws.
    const Case cases[] = {
        {"write_attr", [](int16_t h) { return win_write_attr(h, 2, 1, 0x2A, "Hi"); }, 0x2A48, true},
        {"write", [](int16_t h) { return win_write(h, 2, 1, "Hi"); }, 0x4E48, true},
        {"write_screen", [](int16_t h) { return win_write_screen(h, 2, 1, "Hi"); }, 0x4E48, false},
        {"printf", [](int16_t h) { return win_printf(h, 2, 1, 0x2A, "%c%c", 'H', 'i'); }, 0x2A48,
         false},
        {"put_char", [](int16_t h) { return win_put_char(h, 2, 1, 'H'); }, 0x4E48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        fresh_pc();
        int16_t h = make_box(10, 5, 12, 5, 0);
        win_show(h);
        ASSERT_EQ(c.run(h), 0);
        EXPECT_EQ(sim_cell(12, 6), c.shown_cell);
        win_hide(h);
        win_show(h);
        // Where the text is lost, the filler returns: a dot, 2Eh, in 4Eh.
        EXPECT_EQ(sim_cell(12, 6), c.survives ? c.shown_cell : 0x4E2E);
    }
}

// Written while hidden: the screen stays as it is, the next show has the text
// (win_write in the image's own attributes).
TEST(WinText, WriteOnHiddenWindowShowsLater) {
    typedef std::function<int16_t(int16_t)> Op;
    struct Case { const char* op; Op run; const char* attrs; };
    // The title is seven characters with its blanks, so the eighth attribute belongs to the
    // untouched frame and is 1Fh in both cases.
    const Case cases[] = {
        {"write_attr", [](int16_t h) { return win_write_attr(h, 0, 0, 0x70, " Title "); },
         "70 70 70 70 70 70 70 1F"},
        {"write", [](int16_t h) { return win_write(h, 0, 0, " Title "); },
         "1F 1F 1F 1F 1F 1F 1F 1F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        fresh_pc();
        int16_t h = make_box(10, 5, 12, 5, 0);
        grid::Screen before = grid::snapshot();
        ASSERT_EQ(c.run(h), 0);
        EXPECT_TRUE(grid::SameScreen(grid::snapshot(), before));
        win_show(h);
        EXPECT_TRUE(grid::Matches(grid::text(10, 5, 12, 1), {" Title ────┐"}));
        EXPECT_TRUE(grid::Matches(grid::attrs(10, 5, 8, 1), {c.attrs}));
    }
}

// The library does not clip against other windows: the characters land on
// whatever is on screen, with the attributes found there.
TEST(WinText, WriteOverAnotherWindowTakesItsAttributes) {
    fresh_pc();
    int16_t low = make_box(10, 5, 12, 5, 0);
    // The upper window has frame colour 5Eh and interior 30h, both different from the lower
    // window's 4Eh, so the source of each attribute can be recognised.
    int16_t high = win_create(10, 3, 15, 6, 2, 0, ' ', 14, 5, 0, 3);
    win_show(low);
    win_show(high);
    ASSERT_EQ(win_write(low, 1, 2, "abcdefghij"), 0);
    EXPECT_TRUE(grid::Matches(grid::text(11, 7, 10, 1), {"abcdefghij"}));
    // The text starts at column 11. Four cells lie on the lower window, column 15 is the upper
    // one's left frame, and the last five are its interior.
    EXPECT_TRUE(grid::Matches(grid::attrs(11, 7, 10, 1), {"4E 4E 4E 4E 5E 30 30 30 30 30"}));
    // the image took the characters and kept its own attributes
    EXPECT_EQ(g_windows[low].cells[2 * 12 + 10], 0x4E6A);
}

TEST(WinText, PrintfPadsAndCuts) {
    fresh_pc();
    int16_t h = win_create(80, 3, 0, 10, 0, 0, ' ', 7, 0, 7, 0);
    win_show(h);
    ASSERT_EQ(win_printf(h, 2, 1, 0x1E, "[%-64.64s]", "abc"), 0);
    // The opening bracket is at column 2, the padded field takes columns 3 to 66, and the closing
    // bracket is at 67. That leaves 64 - 3 = 61 blanks inside and 80 - 68 = 12 behind.
    std::string expected = "  [abc" + std::string(61, ' ') + "]" + std::string(12, ' ');
    EXPECT_EQ(sim_row_text(11), expected);
    EXPECT_EQ(sim_cell(2, 11), 0x1E5B);
    EXPECT_EQ(sim_cell(67, 11), 0x1E5D);
    // Padding blanks are written like other characters and take the new attribute, whereas column
    // 68, past the text, keeps the old one.
    EXPECT_EQ(sim_cell(36, 11), 0x1E20);
    EXPECT_EQ(sim_cell(68, 11), 0x0720);
    for (int i = 0; i < 80; i++) EXPECT_EQ(g_windows[h].cells[80 + i], 0x0720);   // image untouched

    // 81 characters formatted: the screen shows 80 of them, nothing beyond
    ASSERT_EQ(win_printf(h, 0, 0, 0x1E, "%081d", 7), 0);
    // The last column shows a zero: the 7 would be the 81st character and is cut off.
    EXPECT_EQ(sim_cell(79, 10), 0x1E30);
    // In screen memory this cell follows column 79 of the row above, so a character too many would
    // land here.
    EXPECT_EQ(sim_cell(0, 11), 0x0720);
}

// Every byte is a glyph: a carriage return shows as character 13.
TEST(WinText, ControlCharactersArePlaced) {
    fresh_pc();
    int16_t h = make_box(10, 5, 12, 5, 0);
    win_show(h);
    ASSERT_EQ(win_write_attr(h, 1, 1, 0x1E, "a\rb\n"), 0);
    EXPECT_TRUE(grid::Matches(grid::text(11, 6, 4, 1), {"a♪b◙"}));
}

TEST(WinText, RefreshRowRedrawsTheWholeImageRow) {
    fresh_pc();
    int16_t h = make_box(10, 5, 12, 5, 0);
    win_show(h);
    // Twelve characters from column 0 overwrite both side frames as well. Neither this call nor
    // the next changes the image, so the refresh can restore the frame, filler and colours from
    // it.
    win_write_screen(h, 0, 2, "XXXXXXXXXXXX");
    win_put_char(h, 5, 2, 'Y');
    ASSERT_EQ(win_refresh_row(h, 2), 0);
    EXPECT_TRUE(grid::Matches(grid::text(10, 7, 12, 1), {"│..........│"}));
    EXPECT_TRUE(grid::Matches(grid::attrs(10, 7, 3, 1), {"1F 4E 4E"}));
}

// ---- snow guard --------------------------------------------------------------------------

// With the switch on and the retrace bit set, a guarded update is one status
// read, video off, video on. Texts of 10 characters or fewer go unguarded.
TEST(WinSnowGuard, TextLongerThanTenCharacters) {
    typedef std::function<int16_t(int16_t, const char*)> Op;
    struct Case { const char* op; Op run; };
    const Case cases[] = {
        {"write_attr", [](int16_t h, const char* t) { return win_write_attr(h, 1, 1, 0x1E, t); }},
        {"write", [](int16_t h, const char* t) { return win_write(h, 1, 1, t); }},
        {"write_screen", [](int16_t h, const char* t) { return win_write_screen(h, 1, 1, t); }},
        {"printf", [](int16_t h, const char* t) { return win_printf(h, 1, 1, 0x1E, "%s", t); }},
    };
    for (const Case& c : cases) {
        for (const char* text : {"0123456789", "0123456789A"}) {
            SCOPED_TRACE(testing::Message() << c.op << " of " << strlen(text) << " characters");
            fresh_pc();
            int16_t h = make_box(10, 5, 20, 5, 1);
            win_show(h);
            // The switch is set after the window is shown, and the log is cleared below, so the
            // log holds the text operation alone.
            g_snow_check = 1;
            // With the retrace bit already set, the wait ends at its first status read, which
            // makes the length of the log predictable.
            sim_set_retrace(true);
            sim_clear_port_log();
            ASSERT_EQ(c.run(h, text), 0);
            const std::vector<SimPortOp>& log = sim_port_log();
            if (strlen(text) <= 10) {
                EXPECT_TRUE(log.empty());
                continue;
            }
            ASSERT_EQ(log.size(), 3u);
            EXPECT_FALSE(log[0].write);
            EXPECT_EQ(log[0].port, 0x3DA);
            // The two mode values differ in bit 3, 08h, which enables the video signal on a CGA:
            // 21h turns the picture off and 29h turns it on again.
            EXPECT_TRUE(log[1].write && log[1].port == 0x3D8 && log[1].value == 0x21);
            EXPECT_TRUE(log[2].write && log[2].port == 0x3D8 && log[2].value == 0x29);
            // The eleventh character lands at column 10 + 1 + 10 = 21, so the text was written in
            // full and not cut at the limit.
            EXPECT_EQ(sim_cell(21, 6) & 0xFF, 'A');
        }
    }
}

// The log is not cleared between the calls, so its length tells which of them touched a port. Show
// and hide add three entries apiece, shadow included; a single character and a refreshed row add
// none.
TEST(WinSnowGuard, ShowAndHideAreGuardedSingleCellsNever) {
    fresh_pc();
    int16_t h = make_box(10, 5, 3, 3, 1);
    g_snow_check = 1;
    sim_set_retrace(true);
    const size_t guarded = 3;
    win_show(h);
    EXPECT_EQ(sim_port_log().size(), guarded);
    win_put_char(h, 1, 1, 'q');
    win_refresh_row(h, 1);
    EXPECT_EQ(sim_port_log().size(), guarded);
    win_hide(h);
    EXPECT_EQ(sim_port_log().size(), 2 * guarded);
    // The last write must leave the video on, or the screen would stay dark after the update.
    EXPECT_EQ(sim_port_log().back().value, 0x29);
}

// A fresh machine has the switch off. Two overlapping shadowed windows go through showing, the
// text operations with 22 characters, hiding and closing, and none of these may read or write a
// port.
TEST(WinSnowGuard, SwitchOffTouchesNoPort) {
    fresh_pc();
    int16_t a = make_box(10, 5, 30, 8, 1);
    int16_t b = make_box(20, 8, 30, 8, 1);
    win_show(a);
    win_show(b);
    win_write_attr(a, 1, 1, 0x1E, "a text longer than ten");
    win_write(b, 1, 1, "a text longer than ten");
    win_write_screen(b, 1, 2, "a text longer than ten");
    win_printf(b, 1, 3, 0x1E, "%s", "a text longer than ten");
    win_put_char(b, 1, 4, 'x');
    win_refresh_row(b, 4);
    win_hide(b);
    // Window a is still shown, so this close also takes the path that restores the screen.
    win_close(a);
    EXPECT_TRUE(sim_port_log().empty());
}

}  // namespace
