// The C++ half of the program start (startup.S calls dos_start).
#include "dos_internal.h"
#include "bios.h"
#include "farmem.h"
#include "process.h"
#include "rt/heap.h"

int main(int argc, char** argv);

extern "C" char __heap_start[], __heap_end[], __stack_top[];
typedef void (*InitFunction)();
extern "C" InitFunction __init_array_start[], __init_array_end[];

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
    g_dos_major = (uint8_t)ax;
    g_dos_minor = (uint8_t)(ax >> 8);
}

// DOS 3 and later put the program's full path behind the environment
// strings: after the empty string that ends them and a word count.
static void record_program_path() {
    g_program_path[0] = 0;
    if (g_dos_major < 3) return;
    uint16_t env = far_peek16(g_psp_segment, 0x2C);
    if (env == 0) return;
    uint16_t off = 0;
    if (far_peek8(env, 0) == 0) {
        off = 1;                    // an empty environment: its lone NUL
    } else {
        while (off < 0x7FF0 && far_peek16(env, off) != 0) off++;
        off += 2;                   // the last string's NUL and the empty one
    }
    off += 2;                       // the count of strings that follow
    uint16_t i = 0;
    while (i + 1u < sizeof g_program_path) {
        char ch = (char)far_peek8(env, off + i);
        if (ch == 0) break;
        g_program_path[i++] = ch;
    }
    g_program_path[i] = 0;
}

// Keep only the image, the data segment and its stack: children need the rest.
static void give_back_memory() {
    uint16_t end_para = (uint16_t)(data_segment() + ((uint32_t)__stack_top + 15) / 16);
    uint16_t paras = (uint16_t)(end_para - g_psp_segment);
    uint16_t ax = 0x4A00;
    uint16_t psp = g_psp_segment;
    asm volatile("movw %%dx, %%es\n\tint $0x21\n\tmovw %%ds, %%dx\n\tmovw %%dx, %%es"
                 : "+a"(ax), "+b"(paras), "+d"(psp)
                 :
                 : "cc", "memory");
}

ASM_CALL void dos_start(uint16_t psp) {
    g_psp_segment = psp;
    record_dos_version();
    give_back_memory();
    record_program_path();
    g_start_attr = bios_read_attr();
    heap_init(__heap_start, (size_t)(__heap_end - __heap_start));
    for (InitFunction* f = __init_array_start; f != __init_array_end; ++f) (*f)();
    char* argv[2] = {g_program_path, 0};
    dos_exit((uint8_t)main(1, argv));
}
