// Test payload: prints more numbered lines through DOS than the output
// window can hold, writes two files into the current directory and ends
// with exit code 0.
#include "platform/console.h"
#include "platform/files.h"
#include "platform/rt/format.h"

namespace {
const int16_t LINE_COUNT = 20;
const uint16_t DATA_BYTES = 3000;
const uint16_t DATA_CHUNK = 250;

bool write_file(const char* name, const uint8_t* bytes, uint16_t chunk, uint16_t chunks) {
    int16_t handle = dos_create(name);
    if (handle < 0) return false;
    bool ok = true;
    for (uint16_t i = 0; i < chunks && ok; i++) ok = dos_write(handle, bytes, chunk) == chunk;
    return dos_close(handle) == 0 && ok;
}

// DATA.BIN: byte i is i mod 250, so the test can check every byte.
uint8_t g_data[DATA_CHUNK];
}  // namespace

int main(int argc, char** argv) {
    char line[48];
    for (int16_t i = 1; i <= LINE_COUNT; i++) {
        rt_snprintf(line, sizeof line, "line %02d of %d from CHATTY\n", i, LINE_COUNT);
        console_print(line);
    }

    static const char readme[] = "Written by CHATTY.\r\n";
    for (uint16_t i = 0; i < DATA_CHUNK; i++) g_data[i] = (uint8_t)i;
    bool ok = write_file("README.TXT", (const uint8_t*)readme, sizeof readme - 1, 1) &&
              write_file("DATA.BIN", g_data, DATA_CHUNK, DATA_BYTES / DATA_CHUNK);
    console_print(ok ? "files written\n" : "could not write the files\n");
    return 0;
}
