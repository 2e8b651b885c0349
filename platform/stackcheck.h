// How deep the console capture's private stack is used while the payload
// runs. The installer marks the stack before the payload starts and asks for
// the report after it has ended. In the shipped stub and on the simulated PC
// both calls do nothing; the measuring build of the stub (STUBSTK.EXE, its
// DOS backend taken from platform/dos/measure) fills the stack with a
// pattern and writes the deepest use in bytes to STACKUSE.TXT in the current
// directory.
#pragma once
#include <stddef.h>

// Only while the capture is not armed.
void capture_stack_mark();
void capture_stack_report();

// The whole run's own stack and heap, and the private stack of int 23h and
// int 24h, in the same measuring build: the start-up code marks them before
// the heap is set up, the exit writes how deep each stack and how high the
// heap were used to MEMUSE.TXT in the current directory ("heap N", "stack
// N" and "traps N" lines, bytes). Nothing in the
// shipped stub. Before a child starts the heap is read once more: the
// child may write over what the heap gives back.
void memory_use_mark(char* heap, size_t heap_size);
void memory_use_before_child();
void memory_use_report();
