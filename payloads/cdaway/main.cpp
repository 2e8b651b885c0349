// Test payload that leaves a different current directory behind: it
// creates the subdirectory AWAY (if missing), changes into it, writes
// HERE.TXT there and prints one line.
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    dos_mkdir("AWAY");   // fails harmlessly when it exists
    if (dos_chdir("AWAY") != 0) {
        static const char failed[] = "CDAWAY could not change directory\n";
        console_write(failed, sizeof failed - 1);
        return 1;
    }
    static const char here[] = "CDAWAY was here\r\n";
    int16_t handle = dos_create("HERE.TXT");
    if (handle >= 0) {
        dos_write(handle, here, sizeof here - 1);
        dos_close(handle);
    }
    static const char line[] = "CDAWAY is now in AWAY\n";
    console_write(line, sizeof line - 1);
    return 0;
}
