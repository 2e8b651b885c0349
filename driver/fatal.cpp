#include "driver/fatal.h"
#include "console.h"
#include "process.h"
#include "rt/format.h"

[[noreturn]] void console_fatal_exit(MessageId id, const char* arg) {
    // Room for the longest message and the longest program path.
    char line[200];
    const char* text = message(id);
    if (id == MSG_CANT_OPEN) {
        rt_snprintf(line, sizeof line, text, arg ? arg : "");
        text = line;
    }
    console_print(text);
    if (id != MSG_NEED_DOS3) console_write("\r\n", 2);
    dos_exit(0);
}
