// How deep the console capture's private stack is used while the payload
// runs. The installer marks the stack before the payload starts and asks for
// the report after it has ended. In the shipped stub and on the simulated PC
// both calls do nothing; the measuring build of the stub (STUBSTK.EXE, its
// DOS backend taken from platform/dos/measure) fills the stack with a
// pattern and writes the deepest use in bytes to STACKUSE.TXT in the current
// directory.
#pragma once

// Only while the capture is not armed.
void capture_stack_mark();
void capture_stack_report();
