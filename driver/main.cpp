// The installer's entry: start-up, the switches and the package check, then
// the installation itself.
#include "driver/fatal.h"
#include "driver/installation.h"
#include "driver/language.h"
#include "driver/messages.h"
#include "driver/package.h"
#include "driver/switches.h"
#include "driver/traps.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {
// /L: over the country's language and the header's.
void apply_switch_language() {
    if (g_switches.language != LANG_NONE) g_language = (Language)g_switches.language;
}
}  // namespace

int main(int argc, char** argv) {
    g_language = detect_language();
    bool switches_good = read_switches();
    apply_switch_language();
    // A package that cannot run, or cannot be found or read, says so and
    // ends with 0 as it always has, whatever the switches.
    if (dos_major_version() < 3) console_fatal_exit(MSG_NEED_DOS3, 0, 0);
    install_traps();

    // DOS gives the program's own path, so a renamed package or one started
    // through PATH or from another drive still finds itself.
    const char* own_path = argc > 0 && argv[0] ? argv[0] : "";
    int16_t package = dos_open(own_path, OPEN_READ);
    if (package < 0) console_fatal_exit(MSG_CANT_OPEN, own_path, 0);

    PackageHeader header;
    if (read_package_header(package, &header) != PACKAGE_OK) {
        dos_close(package);
        console_fatal_exit(MSG_CORRUPTED, 0, 0);
    }
    apply_header_language(&header);
    apply_switch_language();

    // The usage text in the run's language, with nothing drawn or written.
    if (!switches_good || switch_given(SWITCH_USAGE)) {
        dos_close(package);
        usage_exit(own_path, exit_status(switches_good ? EXIT_INSTALLED : EXIT_BAD_SWITCH));
    }

    run_installation(package, &header, own_path);
}
