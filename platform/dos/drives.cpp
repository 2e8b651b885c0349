// DOS drive, directory and free-space services.
#include "platform/drives.h"
#include "platform/dos/dos_internal.h"
#include "platform/farmem.h"
#include "platform/bios_data.h"

uint8_t dos_get_drive() {
    return (uint8_t)int21_dx(0x1900);
}

void dos_set_drive(uint8_t drive) {
    int21_dx(0x0E00, drive);
}

int16_t dos_get_current_dir(char* buf) {
    // 47h writes at most DOS_DIR_BUFFER bytes at DS:SI.
    uint16_t ax = 0x4700;
    bool carry;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "=@ccc"(carry)
                 : "d"((uint16_t)0), "S"(near_offset(buf))
                 : "memory", "ebx", "ecx", "edi");
    if (carry) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

int16_t dos_chdir(const char* path) {
    return int21_at(0x3B00, path) < 0 ? -1 : 0;
}

int16_t dos_mkdir(const char* path) {
    return int21_at(0x3900, path) < 0 ? -1 : 0;
}

int16_t dos_free_space(uint16_t* sectors_per_cluster, uint16_t* free_clusters,
                       uint16_t* bytes_per_sector) {
    // DL = 0: the current drive. AX = FFFFh for a drive DOS does not have;
    // DX comes back as the drive's cluster count.
    uint16_t ax = 0x3600, bx, cx, dx = 0;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "=b"(bx), "=c"(cx), "+d"(dx)
                 : : "cc", "memory", "esi", "edi");
    if (ax == 0xFFFF) return -1;
    *sectors_per_cluster = ax;
    *free_clusters = bx;
    *bytes_per_sector = cx;
    return 0;
}

void dos_set_single_drive(uint8_t drive) { far_poke8(DOS_DATA_SEG, DOS_SINGLE_DRIVE, drive); }
