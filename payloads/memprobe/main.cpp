// Test payload: how much memory a child gets. Prints the size of the
// largest free DOS block in paragraphs and writes the number to MEM.TXT.
#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/rt/format.h"

int main(int argc, char** argv) {
    unsigned paragraphs = dos_largest_free();
    char text[48];
    int length = rt_snprintf(text, sizeof text, "largest free block: %u paragraphs\n", paragraphs);
    console_write(text, (uint16_t)length);

    char number[8];
    length = rt_snprintf(number, sizeof number, "%u\r\n", paragraphs);
    int16_t handle = dos_create("MEM.TXT");
    if (handle < 0) return 1;
    dos_write(handle, number, (uint16_t)length);
    dos_close(handle);
    return 0;
}
