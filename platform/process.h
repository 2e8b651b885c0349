// Program start, environment, DOS state, interrupt vectors, child programs
// and the exit.
#pragma once
#include "platform/types.h"

// False once a child has run: constants marked STARTUP_DATA (platform/
// types.h) may have gone back to DOS with the heap's free end.
bool startup_data_present();

// Recorded by the start-up code before main runs.
uint8_t dos_major_version();
uint8_t dos_minor_version();
// Attribute of the screen cell under the cursor when the program started.
uint8_t start_console_attr();

// The environment variable `name`, copied with its NUL into out (size
// bytes). 0; 1 when it did not fit and out holds its first size - 1
// characters and a NUL; -1 when it is not set (or size is 0).
int16_t env_get(const char* name, char* out, uint16_t size);

int16_t dos_get_country(uint16_t* code);      // 38h AL=0: 0 and the code, or -1 (carry)
void    dos_set_ctrl_c_check(uint8_t on);     // 33h AL=1

FarPtr  dos_get_vector(uint8_t number);       // 35h
void    dos_set_vector(uint8_t number, FarPtr handler);   // 25h

// Our interrupt entry routines, ready to be put into a vector.
enum EntryRoutine {
    ENTRY_BREAK    = 0,   // int 23h -> break_handler
    ENTRY_CRITICAL = 1,   // int 24h -> critical_error_handler
    ENTRY_CAPTURE  = 2,   // int 29h -> capture_char
    ENTRY_CAPTURE_DOS = 3,   // int 21h -> capture_dos_call
};
FarPtr  entry_routine(EntryRoutine which);
// Where the int 21h entry sends every call it does not take: the vector it
// replaced. 0:0 until set; it keeps its value for as long as the entry may
// be reached, so a hook that could not be removed still passes calls on.
FarPtr  capture_dos_chain();
void    set_capture_dos_chain(FarPtr previous);

// 4B00h with an environment of 0 and zeroed FCBs, then 4Dh. `tail` is a DOS
// command tail (count, characters, CR). Result: the 4Dh word when the child
// ran, or 8000h | DOS error code when DOS refused to start it.
uint16_t dos_exec(const char* program, const uint8_t* tail);

// 4Ch: ends the program.
[[noreturn]] void dos_exit(uint8_t status);

// This program's command tail (the characters DOS put at PSP offset 81h,
// without the count and the CR), copied with a NUL into out (size bytes,
// cut to fit). Returns the characters copied.
uint16_t dos_command_tail(char* out, uint16_t size);
