// DOS file handles (int 21h functions 3Ch-43h). Paths are NUL-terminated
// code page 437 strings. Every call that can fail returns -1 on failure.
#pragma once
#include "platform/types.h"

enum {
    OPEN_READ  = 0x40,   // read only, deny none
    OPEN_WRITE = 0x41,   // write only, deny none
};

enum {
    ATTR_READONLY  = 0x01,
    ATTR_DIRECTORY = 0x10,
};

// The handle DOS gives every program for its standard output.
const int16_t STANDARD_OUTPUT = 1;

int16_t dos_open(const char* path, uint8_t mode);          // 3Dh: handle or -1
int16_t dos_create(const char* path);                       // 3Ch, normal attributes: handle or -1
int16_t dos_close(int16_t handle);                          // 3Eh: 0 or -1
// 3Fh / 40h into or from near memory: bytes moved, or -1. A write of 0
// bytes cuts the file at the current position.
int32_t dos_read(int16_t handle, void* buf, uint16_t count);
int32_t dos_write(int16_t handle, const void* buf, uint16_t count);
// The same with a buffer at seg:off (memory allocated from DOS).
int32_t dos_read_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count);
int32_t dos_write_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count);
int16_t dos_seek(int16_t handle, uint32_t offset);         // 42h AL=0: 0 or -1
int32_t dos_seek_end(int16_t handle);                       // 42h AL=2, offset 0: the file length or -1
int16_t dos_delete(const char* path);                       // 41h: 0 or -1
// 43h AL=0: attributes (0-FFh) or -1. MS-DOS refuses it on the root of a
// drive and on a path that ends in a backslash.
int16_t dos_get_attr(const char* path);
// 60h: the name DOS itself uses for path ("C:\DIR\FILE.EXE": drive,
// directories and "." and ".." resolved, upper case) into out, which holds
// CANONICAL_NAME_BUFFER bytes. 0, or -1 when DOS cannot give it.
const uint16_t CANONICAL_NAME_BUFFER = 128;
int16_t dos_canonical_name(const char* path, char* out);
int16_t dos_set_attr(const char* path, uint8_t attributes); // 43h AL=1: 0 or -1
// 57h on an open handle, in the packed DOS forms: date (year-1980)<<9 |
// month<<5 | day, time hour<<11 | minute<<5 | second/2. 0 or -1.
int16_t dos_get_file_time(int16_t handle, uint16_t* date, uint16_t* time);   // AL=0
int16_t dos_set_file_time(int16_t handle, uint16_t date, uint16_t time);     // AL=1
