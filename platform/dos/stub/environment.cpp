// The stub's own start-up step (the other programs do without it): the
// environment moves into the program's block.
#include "platform/dos/dos_internal.h"
#include "platform/farmem.h"
#include "platform/memory.h"
#include "platform/reserves.h"

extern "C" char __heap_start[];

// DOS gives the environment a block of its own below the program, often
// far larger than its strings. The strings (and a zero count of strings
// after them) move to the first paragraphs of the heap's reserve, which has
// STUB_ENVIRONMENT_BYTES for them beyond the heap's own, and PSP:2Ch names
// them; the block goes back to DOS. A child gets its copy of the
// environment from there, and DOS usually puts that copy in the block freed
// here. The environment stays where it is when it needs more room than
// that, or when its block is not the program's own.
uint16_t move_environment() {
    uint16_t env = far_peek16(g_psp_segment, PSP_ENVIRONMENT);
    // Only a block of our own can be given back.
    if (env != 0 && far_peek16((uint16_t)(env - 1), 1) == g_psp_segment) {
        uint16_t length = environment_length(env);
        uint16_t room = (uint16_t)((length + 2u + 15u) & ~15u);
        if (room <= STUB_ENVIRONMENT_BYTES) {
            // The heap starts later before it is set up: nothing is in it yet.
            char* copy = __heap_start;
            far_read_words((uint16_t*)copy, env, 0, (uint16_t)((length + 1) / 2));
            copy[length] = 0;
            copy[length + 1] = 0;
            far_poke16(g_psp_segment, PSP_ENVIRONMENT, (uint16_t)(data_segment() + near_offset(copy) / 16));
            dos_free(env);
            return room;
        }
    }
    return 0;
}

