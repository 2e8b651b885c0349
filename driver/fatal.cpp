#include "driver/fatal.h"
#include "driver/fill_in.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/rt/str.h"

namespace {
// To DOS as it is: the texts carry their own line ends.
void write_out(const char* text) { dos_write(STANDARD_OUTPUT, text, (uint16_t)rt_strlen(text)); }
}  // namespace

[[noreturn]] void console_fatal_exit(MessageId id, const char* arg, uint8_t status) {
    // Room for the longest message and the longest program path.
    char line[200];
    // Of these texts only MSG_CANT_OPEN's has a placeholder (%s, the
    // path); the others come through fill_in as they are.
    fill_in(line, sizeof line, message(id), arg ? arg : "");
    // MSG_NEED_DOS3's text ends in its own CR LF; the others get one here.
    // Either reaches DOS as a text-mode writer passes CR LF on, with a CR
    // before the LF.
    uint16_t length = (uint16_t)rt_strlen(line);
    if (id == MSG_NEED_DOS3) length = (uint16_t)(length - 2);
    dos_write(STANDARD_OUTPUT, line, length);
    write_out("\r\r\n");
    dos_exit(status);
}

[[noreturn]] void usage_exit(const char* own_path, uint8_t status) {
    const char* name = own_path;
    for (const char* p = own_path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    const char* dot = rt_strchr(name, '.');
    dos_write(STANDARD_OUTPUT, name, (uint16_t)(dot ? dot - name : rt_strlen(name)));
    write_out(at_start_text(MSG_USAGE, g_language == LANG_NONE ? LANG_ENGLISH : g_language));
    dos_exit(status);
}
