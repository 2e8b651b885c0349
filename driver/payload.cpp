// Copy, run, clean up, start the setup program.
#include "driver/payload.h"
#include "driver/boxes.h"
#include "driver/dialog.h"
#include "driver/fill_in.h"
#include "driver/launcher.h"
#include "driver/messages.h"
#include "driver/package.h"
#include "driver/paths.h"
#include "driver/screens.h"
#include "driver/switches.h"
#include "windows/capture.h"
#include "windows/window.h"
#include "platform/bios.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/stackcheck.h"
#include "platform/timer.h"
#include "platform/rt/str.h"

namespace {
const uint16_t COPY_PARAGRAPHS = COPY_CHUNK / 16;
// COMSPEC's value: a DOS path and perhaps switches.
const uint16_t COMSPEC_BUFFER = 128;

char g_path[FULL_PATH_BUFFER];

// The box of each way a payload ends, by ProgramEnd (PROGRAM_SUCCEEDED
// shows none).
const MessageId PAYLOAD_END_TEXTS[] = {
    MSG_EXTRACT_FAILED, MSG_EXTRACT_FAILED, MSG_PAYLOAD_FAILED, MSG_PAYLOAD_INTERRUPTED,
    MSG_PAYLOAD_CRITICAL_ERROR,
};

enum CopyResult { COPY_DONE, COPY_FAILED };

// The payload in chunks through the DOS block at `buffer`; the loop ends
// with the first chunk shorter than COPY_CHUNK, written first.
CopyResult copy_payload(int16_t from, int16_t to, uint16_t buffer) {
    for (;;) {
        int32_t got = dos_read_far(from, buffer, 0, COPY_CHUNK);
        if (got < 0) return COPY_FAILED;
        if (got > 0 && dos_write_far(to, buffer, 0, (uint16_t)got) != got) return COPY_FAILED;
        if (got < (int32_t)COPY_CHUNK) return COPY_DONE;
    }
}

// Whether `path` names the running package file, however it is spelled:
// by DOS's own names for both where DOS gives them, else by the two full
// paths, compared without regard to letter case.
bool names_package_itself(const char* path, const char* package_path) {
    char ours[CANONICAL_NAME_BUFFER];
    char package[CANONICAL_NAME_BUFFER];
    if (dos_canonical_name(path, ours) == 0 && dos_canonical_name(package_path, package) == 0) {
        path = ours;
        package_path = package;
    }
    return rt_stricmp(path, package_path) == 0;
}

// Whether the file of the payload's name may be replaced: yes with /Y, no
// with /S alone, else as the user answers.
bool may_replace(const char* name) {
    char question[ERROR_BOXF_BUFFER];
    fill_in(question, sizeof question, message(MSG_OVERWRITE), name);
    Answer given = ANSWER_ASK;
    if (switch_given(SWITCH_UNATTENDED)) given = ANSWER_NO;
    if (switch_given(SWITCH_OVERWRITE)) given = ANSWER_YES;
    return ask_question(question, given);
}

const int16_t COPY_DECLINED = -2;

// Opens the copy at `path` for writing: created with normal attributes
// when nothing is there, else cut to length 0 once the user agrees to
// replace the file (COPY_DECLINED when not). A read-only file or a
// directory is not asked about: opening it fails (-1).
int16_t open_copy(const char* path, const char* name) {
    int16_t attr = dos_get_attr(path);
    if (attr < 0) return dos_create(path);
    if ((attr & (ATTR_DIRECTORY | ATTR_READONLY)) == 0 && !may_replace(name)) return COPY_DECLINED;
    int16_t handle = dos_open(path, OPEN_WRITE);
    if (handle >= 0 && dos_write(handle, "", 0) != 0) {
        dos_close(handle);
        return -1;
    }
    return handle;
}

// Writes the copy at g_path through the DOS block at `buffer` and closes
// the package. EXIT_INSTALLED when the copy is there to run; else, after
// the box that says why (none when the user would not replace a file),
// EXIT_DECLINED or EXIT_NO_ROOM.
StubExitCode write_copy(int16_t package, const PackageHeader* header, const char* package_path,
                uint16_t buffer) {
    const char* name = header->payload_name;
    // The copy is written, run and deleted by its full path: a payload that
    // changes directory cannot make us delete another file of that name.
    // The package itself is never written over, and a user's file only
    // when the user agrees.
    MessageId failure = MSG_NO_ROOM_FOR;
    int16_t payload = -1;
    if (current_drive_free_space() > header->payload_size) {
        failure = MSG_CANT_CREATE;
        if (build_full_path(g_path, name, false) == 0 && !names_package_itself(g_path, package_path))
            payload = open_copy(g_path, name);
    }
    if (payload < 0) {
        dos_close(package);
        if (payload == COPY_DECLINED) return EXIT_DECLINED;
        error_boxf(message(failure), name);
        return EXIT_NO_ROOM;
    }
    status_message(MSG_PREPARING);
    bool copied = copy_payload(package, payload, buffer) == COPY_DONE;
    dos_close(payload);
    dos_close(package);
    if (copied) return EXIT_INSTALLED;
    error_message(MSG_OUT_OF_DISK);
    dos_delete(g_path);
    return EXIT_NO_ROOM;
}

void flush_keyboard() {
    while (bios_key_waiting()) bios_read_key();
}

// The interpreter's path: COMSPEC up to its first space. 0, or -1 unset.
// A value longer than the buffer is cut: its path still ends at a space
// inside it.
int16_t command_interpreter(char* out, uint16_t size) {
    if (env_get("COMSPEC", out, size) < 0) return -1;
    char* space = rt_strchr(out, ' ');
    if (space) *space = 0;
    return 0;
}

// Starts the setup program from the current directory, a batch file
// through the command interpreter. Ends the program when DOS started it;
// returns after the error box when it could not be started. Its paths are
// on the stack: the program keeps no copy of them while a child runs.
void start_setup(const char* setup_name) {
    // Upper case, as DOS keeps names: the batch test below is exact, and a
    // batch file must never be started directly.
    char path[FULL_PATH_BUFFER];
    bool have_path = build_full_path(path, setup_name, true) == 0;
    // A setup path that could not be built counts as a failed start.
    bool batch = have_path && rt_strstr(path, ".BAT") != 0;
    char comspec[COMSPEC_BUFFER];
    if (batch && command_interpreter(comspec, sizeof comspec) != 0) {
        error_message(MSG_NO_COMMAND_COM);
        return;
    }
    scr_restore_cursor();
    win_hide(g_title_win);
    clear_screen();
    int16_t started = 2;
    if (batch) started = run_program(comspec, "/c", path, (const char*)0);
    else if (have_path) started = run_program(path, (const char*)0);
    if (started == 0) dos_exit(exit_status(EXIT_INSTALLED));

    scr_save_cursor();
    scr_hide_cursor();
    paint_background();
    win_show(g_title_win);
    error_boxf(message(MSG_SETUP_FAILED), setup_name);
}
}  // namespace

int32_t current_drive_free_space() {
    uint16_t sectors, clusters, bytes;
    if (dos_free_space(&sectors, &clusters, &bytes) != 0) return 0;
    // At most 65535 * 65535 per cluster: fits 32 bits; the product with
    // the cluster count may not: it is taken in 64 bits and clamped.
    uint64_t free = (uint64_t)((uint32_t)sectors * bytes) * clusters;
    const uint32_t MAX_FREE = 0x7FFFFFFF;
    return free > MAX_FREE ? (int32_t)MAX_FREE : (int32_t)free;
}

StubExitCode install_payload(int16_t package, const PackageHeader* header, const char* package_path) {
    scr_hide_cursor();
    uint16_t buffer;
    if (dos_alloc_top(COPY_PARAGRAPHS, &buffer) != 0) {
        error_message(MSG_OUT_OF_MEMORY);
        return EXIT_OUT_OF_MEMORY;
    }
    StubExitCode copied = write_copy(package, header, package_path, buffer);
    if (copied != EXIT_INSTALLED) return copied;
    dos_free(buffer);
    show_status(0);

    const char* name = header->payload_name;
    delay_ms(500);
    status_message(MSG_EXTRACTING);
    delay_ms(500);
    flush_keyboard();
    capture_stack_mark();
    win_show(g_output_win);
    capture_start(g_output_win);
    scr_restore_cursor();
    uint16_t ended = run_and_report(g_path);
    scr_show_page(0);   // a payload may leave another page shown
    scr_save_cursor();
    scr_hide_cursor();
    capture_stop();
    win_hide(g_output_win);
    capture_stack_report();
    // A copy that ran is deleted; what a failed payload left is not to be
    // set up. Only the failed payload's text shows the code.
    ProgramEnd end = program_end(ended);
    if (end != PROGRAM_NOT_STARTED) dos_delete(g_path);
    if (end != PROGRAM_SUCCEEDED) {
        error_boxf(message(PAYLOAD_END_TEXTS[end]), name, (uint16_t)(ended & 0xFF));
        return EXIT_PAYLOAD_FAILED;
    }

    delay_ms(500);
    show_status(0);
    delay_ms(500);
    if (package_runs_no_setup(header->setup_name) || switch_given(SWITCH_NO_SETUP)) return EXIT_INSTALLED;
    status_message(MSG_RUNNING_SETUP);
    delay_ms(1500);
    show_status(0);
    start_setup(header->setup_name);
    return EXIT_SETUP_FAILED;
}
