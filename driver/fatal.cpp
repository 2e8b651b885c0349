#include "driver/fatal.h"
#include "driver/fill_in.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/rt/str.h"

[[noreturn]] void console_fatal_exit(MessageId id, const char* arg, uint8_t status) {
    // Room for the longest message and the longest program path.
    char line[200];
    // Of these texts only MSG_CANT_OPEN's has a placeholder (%s, the
    // path); the others come through fill_in as they are.
    fill_in(line, sizeof line, message(id), arg ? arg : "");
    console_print(line);
    if (id != MSG_NEED_DOS3) console_write("\r\n", 2);
    dos_exit(status);
}

[[noreturn]] void usage_exit(const char* own_path, uint8_t status) {
    const char* name = own_path;
    for (const char* p = own_path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    const char* dot = rt_strchr(name, '.');
    console_write(name, (uint16_t)(dot ? dot - name : rt_strlen(name)));
    console_print(at_start_text(MSG_USAGE, g_language == LANG_NONE ? LANG_ENGLISH : g_language));
    dos_exit(status);
}
