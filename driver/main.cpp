// The installer's entry: start-up and the package check, then the
// installation itself.
#include "driver/fatal.h"
#include "driver/installation.h"
#include "driver/language.h"
#include "driver/messages.h"
#include "driver/package.h"
#include "driver/traps.h"
#include "files.h"
#include "process.h"

int main(int argc, char** argv) {
    g_language = detect_language();
    if (dos_major_version() < 3) console_fatal_exit(MSG_NEED_DOS3, 0);
    install_traps();

    // DOS gives the program's own path, so a renamed package or one started
    // through PATH or from another drive still finds itself.
    const char* own_path = argc > 0 && argv[0] ? argv[0] : "";
    int16_t package = dos_open(own_path, OPEN_READ);
    if (package < 0) console_fatal_exit(MSG_CANT_OPEN, own_path);

    PackageHeader header;
    if (read_package_header(package, &header) != PACKAGE_OK) {
        dos_close(package);
        console_fatal_exit(MSG_CORRUPTED, 0);
    }
    apply_header_language(&header);

    run_installation(package, &header, own_path);
}
