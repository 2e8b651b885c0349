// DOS drives, directories and free space (int 21h).
#pragma once
#include "platform/types.h"

// The deepest current directory DOS keeps: 63 characters without the drive
// and the leading backslash, as 47h gives it; with its NUL, DOS_DIR_BUFFER
// bytes, the most 47h writes.
const uint16_t DOS_DIR_MAX = 63;
const uint16_t DOS_DIR_BUFFER = DOS_DIR_MAX + 1;

uint8_t dos_get_drive();                 // 19h: 0 = A
void    dos_set_drive(uint8_t drive);    // 0Eh; success is judged by reading 19h again
// 47h for the current drive: the path without drive and leading backslash,
// e.g. "GAMES\\DOOM" or "" for the root. buf holds at least DOS_DIR_BUFFER
// bytes. 0 or -1.
int16_t dos_get_current_dir(char* buf);
int16_t dos_chdir(const char* path);     // 3Bh: 0 or -1
int16_t dos_mkdir(const char* path);     // 39h: 0 or -1
// With one physical diskette drive: the letter it stands for now (0 = A,
// 1 = B), kept by DOS at 0050:0004, so that DOS asks for no disk swap.
void    dos_set_single_drive(uint8_t drive);
// 36h for the current drive. 0, or -1 when DOS answers AX=FFFFh.
int16_t dos_free_space(uint16_t* sectors_per_cluster, uint16_t* free_clusters,
                       uint16_t* bytes_per_sector);
