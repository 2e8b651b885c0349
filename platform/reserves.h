// The installer's own heap and stack reserves in its data segment (the
// DOS link of STUB.EXE takes them from here), and the heap the simulated
// PC gives the code it runs, so that a host test of a screen that no longer
// fits fails as the stub would. Sized from the peaks the measuring build
// of the stub reports (make bench), with a margin:
// - heap: peak 9,840 bytes (German, the longest title; the dialog's set
//   of accepted characters is in it). The host build needs more for the
//   same screens (its pointers are 8 bytes: the window table alone is
//   1,600 bytes larger) and must fit the same figure, so the margin is
//   2,448 bytes (25%). The environment's copy takes the start of a reserve
//   that has STUB_ENVIRONMENT_BYTES more for it. What the heap does not use
//   is given back before each child runs: the margin costs nothing while the
//   payload runs.
// - stack: peak 866 bytes (starting the setup program; 800 on the other
//   path make bench measures), plus 526 (61%) for BIOS calls and interrupt
//   handlers of others that run on our stack.
#pragma once

const unsigned STUB_HEAP_BYTES = 12288;
// Room at the start of the heap's reserve for the environment's strings
// (platform/dos/stub/environment.cpp), beyond the heap's own bytes; a
// larger environment stays in its own DOS block.
const unsigned STUB_ENVIRONMENT_BYTES = 1024;
const unsigned STUB_STACK_BYTES = 1392;
