/* Small model: code segment at the start of the image, then the data
   segment (DS = SS = ES) on the next paragraph. Both start at offset 0.
   The data segment holds the constants and data, the BSS, the stack, the
   heap and, last, the start-up data: a program can give back the heap's
   unused end to DOS, with the start-up data, and keep its stack. A program sets its own reserves with --defsym
   HEAP_SIZE=... STACK_SIZE=...; these are the defaults. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

HEAP_SIZE  = DEFINED(HEAP_SIZE) ? HEAP_SIZE : 0x6000;
STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x1800;

SECTIONS
{
  .text 0 : AT(0) {
    KEEP(*(.startup))
    *(.text .text.*)
  }
  __text_end = .;
  __data_paras = (__text_end + 15) / 16;

  .data 0 : AT(__data_paras * 16) {
    /* No object may have address 0: a null pointer must not alias one. */
    BYTE(0x4E) BYTE(0x55) BYTE(0x4C) BYTE(0x4C)
    . = 16;
    *(.rodata .rodata.*)
    /* No program of ours has constructors to run (nothing calls them). */
    __init_array_start = .;
    KEEP(*(.init_array .init_array.*))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(4);
  }
  __startup_data_load = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  __stack_bottom = .;
  . = . + STACK_SIZE;
  . = ALIGN(16);
  __stack_top = .;
  __heap_start = .;
  . = . + HEAP_SIZE;
  . = ALIGN(16);
  __heap_end = .;
  /* Loaded behind the data, moved here by the start-up code before it
     zeroes the BSS; given back to DOS with the heap's free end. */
  .startup_data . : AT(__data_paras * 16 + __startup_data_load) {
    __startup_data_start = .;
    *(.startup_data .startup_data.*)
    __startup_data_end = .;
  }
  . = ALIGN(16);
  __data_end = .;
  ASSERT(__startup_data_start >= __startup_data_load + SIZEOF(.startup_data),
         "start-up data overlaps its load address")
  ASSERT(__init_array_end == __init_array_start, "a global object needs a constructor: none is ever run")
  ASSERT(__data_end <= 0xFFF0, "data segment over 64 KiB")
  ASSERT(__text_end <= 0xFFF0, "code segment over 64 KiB")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.fini_array*) *(.dtors*) }
}
