// Test payload that is still running while the test looks at the screen:
// prints ten numbered lines and one line longer than the output window is
// wide, writes SLOWCHAT.TXT, then waits for a key (BIOS) with its last line
// left open at the bottom. Once a key comes it writes the key's code to
// KEY.TXT, says so and ends with exit code 0.
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/rt/format.h"
#include "platform/rt/str.h"

namespace {
const int16_t LINE_COUNT = 10;

bool write_text(const char* name, const char* text) {
    int16_t handle = dos_create(name);
    if (handle < 0) return false;
    uint16_t length = (uint16_t)rt_strlen(text);
    bool ok = dos_write(handle, text, length) == length;
    return dos_close(handle) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    char line[48];
    for (int16_t i = 1; i <= LINE_COUNT; i++) {
        rt_snprintf(line, sizeof line, "SLOWCHAT line %02d of %d\n", i, LINE_COUNT);
        console_print(line);
    }
    // 90 characters: the window's 72 columns and 18 more on the next row.
    console_print("SLOWCHAT long line: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
          "abcdefghijklmnopqrstuvwxyz!#$%&()*\n");
    if (!write_text("SLOWCHAT.TXT", "Written by SLOWCHAT.\r\n")) console_print("SLOWCHAT could not write\n");
    console_print("SLOWCHAT waits for a key");

    uint16_t key = bios_read_key();
    char text[16];
    rt_snprintf(text, sizeof text, "%04X\r\n", (unsigned)key);
    write_text("KEY.TXT", text);
    console_print("\nSLOWCHAT got its key\n");
    return 0;
}
