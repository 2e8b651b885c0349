// Shared by the DOS backend's files only.
#pragma once
#include "platform/types.h"

// Our data segment (DS = SS = ES).
inline uint16_t data_segment() {
    uint16_t ds;
    asm volatile("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// Recorded by the start-up code.
extern uint16_t g_psp_segment;

// int 21h 4Ah: the program's block (PSP, code, data segment) is cut (or
// grown) to end at the paragraph holding data_offset - 1 of the data
// segment; children get the rest. False when DOS refused.
bool keep_memory_below(uint16_t data_offset);

// The environment: PSP:2Ch holds its segment (0: none). Each string is
// NAME=VALUE and a NUL; an empty string ends the block. No walk goes
// beyond ENVIRONMENT_LIMIT.
const uint16_t PSP_ENVIRONMENT = 0x2C;
const uint16_t ENVIRONMENT_LIMIT = 0x7FF0;
// Where the string that starts at off ends: the offset behind its NUL.
uint16_t environment_next(uint16_t env, uint16_t off);
// Bytes of the environment strings with the empty string that ends them.
uint16_t environment_length(uint16_t env);

// The stub's start-up (platform/dos/stub/environment.cpp; other programs
// have none): moves the environment to the start of the heap's reserve
// and gives its DOS block back. Returns the bytes the heap starts later;
// 0 when it moved nothing.
uint16_t move_environment() __attribute__((weak));

// Registers of one int 21h call.
struct DosRegs {
    uint16_t ax, bx, cx, dx;
};

// int 21h with DS = ES = our data segment. True when DOS cleared carry.
// BP is saved: some DOS versions and the critical-error return lose it.
inline bool int21(DosRegs& r) {
    bool carry;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(carry)
                 : : "memory", "esi", "edi");
    return !carry;
}

// The same with DS = data_seg for the call (buffers outside our segment).
inline bool int21_ds(DosRegs& r, uint16_t data_seg) {
    bool carry;
    asm volatile("pushl %%ebp\n\tpushw %%ds\n\tmovw %w5, %%ds\n\tint $0x21\n\tpopw %%ds\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(carry)
                 : "S"(data_seg) : "memory", "edi");
    return !carry;
}

// int 21h with DS = ES = ours and AX, DX, CX, BX as given: the AX that DOS
// returns (zero-extended), or -1 when it set carry. Out of line, with its
// arguments in registers: a call costs little more than the moves.
int32_t int21_ax(uint16_t ax, uint16_t dx, uint16_t cx, uint16_t bx);
// The same with CX = BX = 0: the calls that take a number in DX, or nothing.
int32_t int21_dx(uint16_t ax, uint16_t dx = 0);
// And with DX = the near offset of `p`, a path in our segment: the caller
// passes the pointer as it has it.
int32_t int21_at(uint16_t ax, const void* p);

inline uint16_t near_offset(const void* p) { return (uint16_t)(uintptr_t)p; }
