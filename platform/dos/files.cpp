// DOS file handle services.
#include "platform/files.h"
#include "platform/dos/dos_internal.h"

// Wraps the int 21h calls for files, with carry turned into -1 and the DOS error code dropped.
// Paths are passed as near offsets and so must lie in our data segment. Opening or creating yields
// the handle that the other calls take until dos_close; reads and writes, near or far, meet in
// transfer, which loads DS with the buffer's segment.
int16_t dos_open(const char* path, uint8_t mode) {
    return (int16_t)int21_at((uint16_t)(0x3D00 | mode), path);
}

// An existing file of that name is cut to length 0. int21_at passes CX = 0, which means ordinary
// attributes.
int16_t dos_create(const char* path) {
    return (int16_t)int21_at(0x3C00, path);
}

int16_t dos_close(int16_t handle) {
    return int21_ax(0x3E00, 0, 0, (uint16_t)handle) < 0 ? -1 : 0;
}

// Returns the bytes really moved, which can be fewer than count: 0 at the end of a file, or a
// short write on a full disk. The 32-bit result keeps a full 65535 apart from -1.
static int32_t transfer(uint16_t function, int16_t handle, uint16_t seg, uint16_t off, uint16_t count) {
    DosRegs r = {function, (uint16_t)handle, count, off};
    return int21_ds(r, seg) ? (int32_t)r.ax : -1;
}

int32_t dos_read(int16_t handle, void* buf, uint16_t count) {
    return transfer(0x3F00, handle, data_segment(), near_offset(buf), count);
}

// With a count of 0, DOS sets the file's length to the current position.
int32_t dos_write(int16_t handle, const void* buf, uint16_t count) {
    return transfer(0x4000, handle, data_segment(), near_offset(buf), count);
}

int32_t dos_read_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count) {
    return transfer(0x3F00, handle, seg, off, count);
}

int32_t dos_write_far(int16_t handle, uint16_t seg, uint16_t off, uint16_t count) {
    return transfer(0x4000, handle, seg, off, count);
}

int16_t dos_seek(int16_t handle, uint32_t offset) {
    // CX:DX holds the offset: 0x12345 goes in as CX = 1, DX = 0x2345.
    return int21_ax(0x4200, (uint16_t)offset, (uint16_t)(offset >> 16), (uint16_t)handle) < 0 ? -1 : 0;
}

int32_t dos_seek_end(int16_t handle) {
    // The position comes back in DX:AX and int21_ax would lose DX, hence DosRegs. DX = 1 with AX =
    // 0x86A0 makes 100000. The file pointer stays at the end.
    DosRegs r = {0x4202, (uint16_t)handle, 0, 0};
    if (!int21(r)) return -1;
    return (int32_t)(((uint32_t)r.dx << 16) | r.ax);
}

int16_t dos_delete(const char* path) {
    return int21_at(0x4100, path) < 0 ? -1 : 0;
}

// Its own asm, not DosRegs: only CX comes back.
int16_t dos_get_attr(const char* path) {
    uint16_t ax = 0x4300, cx, dx = near_offset(path);
    bool carry;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "=c"(cx), "+d"(dx), "=@ccc"(carry)
                 : : "memory", "ebx", "esi", "edi");
    // The mask keeps a valid attribute from ever looking like -1.
    return carry ? -1 : (int16_t)(cx & 0xFF);
}

// Out of line: three callers, and its asm is larger than a call.
__attribute__((noinline)) int16_t dos_canonical_name(const char* path, char* out) {
    uint16_t ax = 0x6000;
    uint16_t si = near_offset(path), di = near_offset(out);
    bool carry;
    out[0] = 0;   // a DOS without the call may return without carry
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "+S"(si), "+D"(di), "=@ccc"(carry)
                 : : "memory", "ebx", "ecx", "edx");
    return carry || out[0] == 0 ? -1 : 0;
}

int16_t dos_set_attr(const char* path, uint8_t attributes) {
    // int21_ax takes DX before CX, so the path's offset precedes the attributes.
    return int21_ax(0x4301, near_offset(path), attributes, 0) < 0 ? -1 : 0;
}

// On failure date and time keep their old values.
int16_t dos_get_file_time(int16_t handle, uint16_t* date, uint16_t* time) {
    DosRegs r = {0x5700, (uint16_t)handle, 0, 0};
    if (!int21(r)) return -1;
    *date = r.dx;
    *time = r.cx;
    return 0;
}

int16_t dos_set_file_time(int16_t handle, uint16_t date, uint16_t time) {
    return int21_ax(0x5701, date, time, (uint16_t)handle) < 0 ? -1 : 0;
}
