// The C++ half of the program start (startup.S calls dos_start).
#include "platform/dos/dos_internal.h"
#include "platform/bios.h"
#include "platform/farmem.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/stackcheck.h"
#include "platform/rt/heap.h"

// Takes over from startup.S with the PSP's segment, records what the program asks for later, trims
// its memory block, sets up the heap, runs the static constructors and ends the program with
// main's result. The order matters: the path lookup and the resizing read g_psp_segment, and the
// heap is ready before any constructor runs.
int main(int argc, char** argv);

extern "C" char __heap_start[], __heap_end[], __data_end[];

uint16_t g_psp_segment;
static uint8_t g_dos_major;
static uint8_t g_dos_minor;
static uint8_t g_start_attr;
// Longest DOS path plus its NUL.
static char g_program_path[128];

uint8_t dos_major_version() { return g_dos_major; }
uint8_t dos_minor_version() { return g_dos_minor; }
uint8_t start_console_attr() { return g_start_attr; }

static void record_dos_version() {
    uint16_t ax = 0x3000;
    asm volatile("int $0x21" : "+a"(ax) : : "bx", "cx", "cc");
    // AL is the major and AH the minor version: 0x1606 is DOS 6.22.
    g_dos_major = (uint8_t)ax;
    g_dos_minor = (uint8_t)(ax >> 8);
}

// At the limit it returns ENVIRONMENT_LIMIT + 1, which ends the callers' loops too.
uint16_t environment_next(uint16_t env, uint16_t off) {
    while (off < ENVIRONMENT_LIMIT && far_peek8(env, off) != 0) off++;
    return (uint16_t)(off + 1);
}

// For A=1 and B=2 the offset goes 0, 4, 8, and the result is 9; the program path then starts at
// 11, behind the word count.
uint16_t environment_length(uint16_t env) {
    uint16_t off = 0;
    while (off < ENVIRONMENT_LIMIT && far_peek8(env, off) != 0) off = environment_next(env, off);
    return (uint16_t)(off + 1);   // and the empty string's NUL
}

// DOS 3 and later put the program's full path behind the environment
// strings: after the empty string that ends them and a word count.
static void record_program_path() {
    g_program_path[0] = 0;
    if (g_dos_major < 3) return;
    uint16_t env = far_peek16(g_psp_segment, PSP_ENVIRONMENT);
    if (env == 0) return;
    uint16_t off = (uint16_t)(environment_length(env) + 2);   // and the count
    // As many bytes as the buffer holds: the path ends at its NUL, or is cut.
    far_read_bytes((uint8_t*)g_program_path, env, off, sizeof g_program_path - 1);
}

bool keep_memory_below(uint16_t data_offset) {
    // Rounds up to a whole paragraph: offset 0x1234 ends 0x124 paragraphs above DS. The size is
    // then counted from the PSP, where the block begins.
    uint16_t end_para = (uint16_t)(data_segment() + (data_offset + 15u) / 16);
    uint16_t paras = (uint16_t)(end_para - g_psp_segment);
    uint16_t ax = 0x4A00;
    uint16_t psp = g_psp_segment;
    bool carry;
    asm volatile("movw %%dx, %%es\n\tint $0x21\n\tmovw %%ds, %%dx\n\tmovw %%dx, %%es"
                 : "+a"(ax), "+b"(paras), "+d"(psp), "=@ccc"(carry)
                 :
                 : "memory");
    return !carry;
}

ASM_CALL void dos_start(uint16_t psp) {
    g_psp_segment = psp;
    record_dos_version();
    record_program_path();
    keep_memory_below(near_offset(__data_end));
    uint16_t moved = move_environment ? move_environment() : 0;
    g_start_attr = bios_read_attr();
    size_t heap_size = (size_t)(__heap_end - __heap_start) - moved;
    memory_use_mark(__heap_start + moved, heap_size);
    heap_init(__heap_start + moved, heap_size);
    char* argv[2] = {g_program_path, 0};
    dos_exit((uint8_t)main(1, argv));
}
