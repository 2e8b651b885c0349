// The installer's own heap and stack reserves in its data segment (the
// DOS link of STUB.EXE takes them from here), and the heap the simulated
// PC gives the code it runs, so that a host test of a screen that no longer
// fits fails as the stub would. Sized from the peaks the measuring build
// of the stub reports (make bench), with a margin.
#pragma once

const unsigned STUB_HEAP_BYTES = 12288;
const unsigned STUB_STACK_BYTES = 1536;
