// Environment, DOS state, interrupt vectors, child programs and the exit.
#include "platform/process.h"
#include "platform/dos/dos_internal.h"
#include "platform/farmem.h"
#include "platform/stackcheck.h"
#include "platform/rt/heap.h"

int16_t env_get(const char* name, char* out, uint16_t size) {
    uint16_t env = far_peek16(g_psp_segment, PSP_ENVIRONMENT);
    if (env == 0 || size == 0) return -1;
    uint16_t off = 0;
    while (off < ENVIRONMENT_LIMIT && far_peek8(env, off) != 0) {
        uint16_t i = 0;
        while (name[i] != 0 && far_peek8(env, off + i) == (uint8_t)name[i]) i++;
        if (name[i] == 0 && far_peek8(env, off + i) == '=') {
            off += i + 1;
            for (uint16_t n = 0;; n++) {
                char ch = (char)far_peek8(env, (uint16_t)(off + n));
                // No room for one more character: the value is cut.
                if (n + 1u == size && ch != 0) {
                    out[n] = 0;
                    return 1;
                }
                out[n] = ch;
                if (ch == 0) return 0;
            }
        }
        off = environment_next(env, off);
    }
    return -1;
}

int16_t dos_get_country(uint16_t* code) {
    // DS:DX receives the country record; BX is the code.
    uint8_t buffer[34];
    uint16_t ax = 0x3800, bx, dx = near_offset(buffer);
    bool carry;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(ax), "=b"(bx), "+d"(dx), "=@ccc"(carry)
                 : : "memory", "ecx", "esi", "edi");
    if (carry) return -1;
    *code = bx;
    return 0;
}

void dos_set_ctrl_c_check(uint8_t on) {
    int21_dx(0x3301, on);
}

FarPtr dos_get_vector(uint8_t number) {
    uint16_t ax = (uint16_t)(0x3500 | number), off, seg;
    asm volatile("int $0x21\n\tmovw %%es, %w1\n\tpushw %%ds\n\tpopw %%es"
                 : "+a"(ax), "=r"(seg), "=b"(off) : : "memory");
    FarPtr p = {off, seg};
    return p;
}

void dos_set_vector(uint8_t number, FarPtr handler) {
    uint16_t ax = (uint16_t)(0x2500 | number);
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax) : "r"(handler.seg), "d"(handler.off) : "memory");
}

extern "C" char break_entry[], critical_entry[], capture_isr[], capture_dos_isr[];

FarPtr entry_routine(EntryRoutine which) {
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    const char* entry = which == ENTRY_BREAK ? break_entry
                      : which == ENTRY_CRITICAL ? critical_entry
                      : which == ENTRY_CAPTURE ? capture_isr : capture_dos_isr;
    FarPtr p = {near_offset(entry), cs};
    return p;
}

// entries.S keeps the chain in the code segment, where the entry finds it
// before DS is ours.
FarPtr capture_dos_chain() {
    uint16_t off, seg;
    asm volatile("movw %%cs:capture_dos_chain, %0\n\tmovw %%cs:capture_dos_chain+2, %1"
                 : "=r"(off), "=r"(seg));
    FarPtr p = {off, seg};
    return p;
}

// Interrupts off: the entry may read the chain between the two words.
void set_capture_dos_chain(FarPtr previous) {
    asm volatile("cli\n\tmovw %w0, %%cs:capture_dos_chain\n\tmovw %w1, %%cs:capture_dos_chain+2\n\tsti"
                 : : "r"(previous.off), "r"(previous.seg) : "memory");
}

// exec.S: the load-and-execute call with its storage in the code segment.
ASM_CALL uint16_t exec_program(const char* program, const uint8_t* tail);

// The child gets everything above the heap in use: the heap's free end is
// given back for good and the heap is closed (nothing the program does
// after a child can allocate), the stack lies below the heap.
static bool g_child_started;

bool startup_data_present() { return !g_child_started; }

uint16_t dos_exec(const char* program, const uint8_t* tail) {
    g_child_started = true;
    memory_use_before_child();
    keep_memory_below(near_offset(heap_close()));
    return exec_program(program, tail);
}

[[noreturn]] void dos_exit(uint8_t status) {
    memory_use_report();
    uint16_t ax = (uint16_t)(0x4C00 | status);
    asm volatile("int $0x21" : : "a"(ax) : "memory");
    __builtin_unreachable();
}
