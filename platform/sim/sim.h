// Control of the simulated PC, for host tests. Host C++ only: never included
// by portable code.
//
// sim_reset() builds a fresh PC; tests then configure it and run code. Each
// test runs in its own process (CTest), so the portable code's globals
// start from their initial values too.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>
#include "platform/types.h"

// ---- machine --------------------------------------------------------------
// Fresh PC: 1 MiB of zeroed memory, VGA colour adapter, 80x25 screen of
// 0720h cells at B800h, cursor at row 0 column 0 with shape 6,7, BIOS mode
// byte 0040:0065 = 29h, empty keyboard queue, clock 0, DOS 6.22, country 1,
// BREAK on, program path "C:\\SETUP.EXE", COMSPEC=Z:\\COMMAND.COM, drive C:
// mounted on a fresh host temp folder and current, console attribute 07h,
// heap of STUB_HEAP_BYTES (platform/reserves.h), vectors 23h/24h/29h pointing into the BIOS (F000h).
void sim_reset();
uint8_t* sim_memory();                        // the 1 MiB, linear address seg*16+off

// ---- running the installer --------------------------------------------
// Calls main(1, {program path}) and returns the status given to dos_exit,
// or -1 when main returned without exiting. The installer's main is
// installer_main in the host build (platform/upcalls.h): a program that
// calls this links driver/main.cpp in.
int sim_run_main();
// Runs fn; returns the dos_exit status, or -1 when fn returned.
int sim_run(const std::function<void()>& fn);

// Watching a run, as a tool that shows the installer's screens does: the
// watcher is called whenever the program waits, at the start of every pause
// (SIM_WAIT_PAUSE, `ms` its length) and when a key read finds the queue
// empty (SIM_WAIT_KEY, `ms` 0; a key pushed then is the one read). The
// screen is then as the user would see it for that wait. sim_reset clears it.
enum SimWait { SIM_WAIT_PAUSE, SIM_WAIT_KEY };
using SimWaitWatcher = std::function<void(SimWait what, uint16_t ms)>;
void sim_on_wait(SimWaitWatcher fn);
// A disk that takes its time: fn is called as each write of some bytes to
// a file (not a device) starts, with its handle; the screen is then as the
// user sees it while the disk works. sim_reset clears it.
void sim_on_file_write(std::function<void(int16_t handle)> fn);

// ---- DOS ------------------------------------------------------------------
void sim_set_dos_version(uint8_t major, uint8_t minor);
void sim_set_country(uint16_t code);          // the country call answers code
void sim_fail_country();                      // the country call sets carry
uint32_t sim_country_calls();                 // how often 38h was called
uint8_t sim_ctrl_c_check();                   // DOS BREAK state (1 on)
void sim_set_program_path(const char* dos_path);
// The characters DOS puts in the program's command tail (PSP:81h), as
// COMMAND.COM passes what follows the program's name: at most 126, no CR.
// Empty after sim_reset.
void sim_set_command_tail(const char* tail);
void sim_set_env(const char* name, const char* value);   // null value removes
// Console output as DOS received it: handle 0-2 writes and child output,
// each byte through the int 29h vector (so not here while our capture
// entry is hooked there).
std::string sim_console();
// Whether DOS hands its console output to int 29h (the default). A DOS
// that does not (DOSBox 0.74; DOSBox-X with its ANSI.SYS, as shipped)
// keeps it here too and writes it with the BIOS teletype (int 10h 0Eh):
// at the cursor, scrolling the whole screen.
void sim_set_dos_calls_int29(bool calls);
FarPtr sim_vector(uint8_t number);
void sim_set_vector(uint8_t number, FarPtr value);
int sim_open_handles();                       // handles open now (not 0-4)
// The user presses Ctrl-Break during a DOS call: DOS calls int 23h. When
// the vector is our break entry and break_handler answers nonzero, the
// program carries on and this returns; otherwise DOS ends the program with
// status SIM_ENDED_BY_BREAK.
constexpr int SIM_ENDED_BY_BREAK = 1001;
void sim_ctrl_break();

// Drives. A drive is absent, ready (mapped to a host folder) or not ready
// (a critical error is raised through the int 24h vector on every access).
// DOS names are upper case on the host side and cut to 8.3 as DOS does
// ("LONGNAME.TEXT" is LONGNAME.TEX); a name with a space, a wildcard or
// one of "+,;=[]|<> is refused. As in MS-DOS, 43h fails on the root of a
// drive and on a path that ends in a backslash. Read only is the host
// file's owner-write permission.
enum SimDriveState { SIM_DRIVE_ABSENT, SIM_DRIVE_READY, SIM_DRIVE_NOT_READY };
void sim_mount(char letter, const std::string& host_dir);
void sim_set_drive_state(char letter, SimDriveState state);
// 36h answers; default 4 sectors/cluster, 512 bytes/sector, 10000 clusters.
void sim_set_free_space(char letter, uint16_t sectors_per_cluster,
                        uint16_t free_clusters, uint16_t bytes_per_sector);
// Writes on the drive store at most this many more bytes (short writes).
void sim_set_write_room(char letter, uint32_t bytes);
uint32_t sim_short_writes(char letter);       // writes that stored less than asked
std::string sim_host_dir(char letter);        // host folder of a drive
std::string sim_host_path(const char* dos_path);   // host path of a DOS path
void sim_set_current_drive(char letter);
std::string sim_current_dir(char letter);     // "" for the root, else "A\\B"
void sim_set_read_only(const char* dos_path, bool read_only);
// Whether 60h answers (default); when not, it fails for every path.
void sim_set_canonical_names(bool answered);
// Critical errors raised: count, and AX/DI of the last one. AX: AL the
// drive, AH bit 0 set for a write, bit 4 (Retry allowed) always, bit 3
// (Fail allowed) from DOS 3.1 on; DI = 2 (drive not ready).
uint32_t sim_crit_errors();
uint16_t sim_last_crit_ax();
uint16_t sim_last_crit_di();
// AH of every critical error from now on (-1: by version and operation).
void sim_set_crit_action_bits(int ah);
// When int 24h is our critical entry, critical_error_handler decides: 3
// fails the call, -1 returns to the program directly. Any other answer, a
// missing handler or a vector that is not ours means DOS's own "Abort,
// Retry, Fail" prompt: counted here, and the call fails.
uint32_t sim_crit_prompts();

// Memory from DOS (48h/49h): paragraphs free for allocation (default 30000,
// at most 7FFFh). Blocks lie in sim memory from segment 2001h up, first
// fit, each behind a one-paragraph header as DOS keeps them.
void sim_set_dos_memory(uint16_t free_paragraphs);
int sim_dos_blocks();                         // blocks allocated now

// Child programs, registered by DOS path (upper case). The callable gets
// the command tail (without count and CR) and returns what 4Dh reports
// for it: the exit code, plus SIM_END_CTRL_C or SIM_END_CRITICAL for a
// child that DOS ended so; it may print with sim_child_print, change
// directory (dos_chdir) and write files (the ordinary dos_* calls). A path
// with no program gives DOS error 2.
constexpr uint16_t SIM_END_CTRL_C = 0x0100;
constexpr uint16_t SIM_END_CRITICAL = 0x0200;
using SimChild = std::function<uint16_t(const std::string& tail)>;
void sim_register_program(const char* dos_path, SimChild fn);
// One entry for every dos_exec call, also those DOS refused: the program
// as passed, the tail's characters, whether a CR follows them, the DOS
// blocks allocated at the call and what dos_exec returned.
struct SimExecRecord {
    std::string program;
    std::string tail;
    bool tail_ends_in_cr;
    int dos_blocks;
    uint16_t result;
};
const std::vector<SimExecRecord>& sim_exec_log();
// Output of a running child: each character through int 21h function 02h
// (see sim_int21), so to standard output, normally the console.
void sim_child_print(const char* text);
// One int 21h call as a program makes it, for the output functions: 02h,
// 06h, 09h, 40h, and IOCTL 4400h (any other aborts the test). It goes
// through the int 21h vector: when that is our capture's DOS entry,
// capture_dos_call sees 02h/06h/09h/40h first (with the device word of the
// handle they write to), and DOS serves what it passes on. DOS: 02h and
// 06h with DL other than FFh write DL to standard output (handle 1), AL =
// DL; 06h with DL = FFh finds no key, AL = 0; 09h writes DS:DX up to '$'
// to standard output, AL = 24h; 40h writes CX bytes from DS:DX
// to handle BX, AX = bytes written (carry and 6 for a handle not open, 5
// when it refuses); 4400h puts the device word in DX: console 80D3h, AUX
// 80C0h, PRN A0C0h, NUL 8084h, a file its drive (0 = A), carry and 6 for a
// handle not open. Texts live in sim memory, e.g. at SIM_CHILD_DATA.
struct SimRegs {
    uint16_t ax, bx, cx, dx, ds;
    bool carry;
};
void sim_int21(SimRegs& r);
const uint16_t SIM_CHILD_DATA = 0x1000;   // a segment no one else uses
// Handle 0-4 writes to a file created (or cut) at dos_path from now on, as
// COMMAND.COM's ">" makes it; closing it brings the device back. 0 or -1.
int16_t sim_redirect(int16_t handle, const char* dos_path);
// "NUL" and "CON" as the last name of a path open those devices (dos_open).

// Stand-ins for the portable interrupt handlers, for tests of the sim
// itself: when set, called in place of critical_error_handler,
// capture_char or break_handler when the vector is our entry. An empty
// function puts the real one back; sim_reset clears them.
using SimCritHandler = std::function<int16_t(uint16_t error_code, uint16_t error_flags,
                                             uint16_t device_seg, uint16_t device_off)>;
void sim_replace_crit_handler(SimCritHandler fn);
void sim_replace_capture(std::function<void(uint16_t ax)> fn);
void sim_replace_break_handler(std::function<int16_t()> fn);

// ---- BIOS, video, ports, clock --------------------------------------------
enum SimAdapter { SIM_MDA, SIM_CGA, SIM_EGA, SIM_VGA };
void sim_set_adapter(SimAdapter kind);        // equipment bits and video BIOS answers
void sim_set_equipment(uint16_t word);        // 0040:0010
uint16_t sim_cell(int column, int row);       // at B800h (B000h when MDA), page shown
uint16_t sim_cell_at(uint16_t seg, int column, int row);
void sim_set_cell(int column, int row, uint16_t cell);
std::string sim_row_text(int row);            // 80 characters of one row
struct SimCursor { uint8_t row, column, start_line, end_line; };
SimCursor sim_cursor();
void sim_set_cursor(SimCursor c);
void sim_push_key(uint16_t key);              // scan code * 256 + character
size_t sim_keys_waiting();
uint32_t sim_key_reads();                     // 16h/00h calls so far
// A key read with an empty queue would wait forever on a real PC: the sim
// ends the program instead, with this status (no DOS status is this large).
constexpr int SIM_OUT_OF_KEYS = 1000;
struct SimPortOp { bool write; uint16_t port; uint8_t value; };
const std::vector<SimPortOp>& sim_port_log();
void sim_clear_port_log();
void sim_set_retrace(bool in_retrace);        // bit 3 of port 3DAh
// Every far_write_words / far_read_words / far_move_words call, in order
// (each stands for one rep movsw). `off` is the far offset written to, or
// read from for SIM_MOVE_READ; `src_off` is the source of SIM_MOVE_WITHIN.
// A move that would run past the end of its 64 KiB segment aborts the test.
enum SimMoveKind { SIM_MOVE_WRITE, SIM_MOVE_READ, SIM_MOVE_WITHIN };
struct SimWordMove { SimMoveKind kind; uint16_t seg, off, src_off, count; };
const std::vector<SimWordMove>& sim_word_moves();
void sim_clear_word_moves();
uint32_t sim_clock_ms();                      // advanced by delay_ms
void sim_set_start_attr(uint8_t attr);        // console attribute at start
