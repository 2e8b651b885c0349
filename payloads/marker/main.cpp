// Test setup program: leaves MARKER.TXT in the current directory with the
// command tail it was given ("tail=[...]"), and ends with exit code 3.
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/rt/format.h"
#include "platform/rt/str.h"

namespace {
const int EXIT_CODE = 3;
}  // namespace

int main(int argc, char** argv) {
    char tail[128];
    dos_command_tail(tail, sizeof tail);
    char text[160];
    int length = rt_snprintf(text, sizeof text, "tail=[%s]\r\n", tail);

    int16_t handle = dos_create("MARKER.TXT");
    if (handle >= 0) {
        dos_write(handle, text, (uint16_t)length);
        dos_close(handle);
    }
    static const char done[] = "MARKER done\n";
    console_write(done, sizeof done - 1);
    return EXIT_CODE;
}
