/* Program entry. DOS enters with CS:IP = _start, DS = ES = PSP, SS:SP from
   the MZ header: the data segment and its very top, above the start-up
   data's place. Until the start-up data has moved there, the stack must
   stay out of where DOS loaded it (behind the data, which the program's own
   stack may overlap): what the CPU test and an interrupt push lands where
   the start-up data is copied afterwards.

   1. Refuse a CPU older than the 386, using 8086 instructions only.
   2. DS = ES = data segment (CS + __data_paras); with interrupts off, move
      the start-up data to its place, then SS:ESP = our stack's top with a
      zero upper half; zero the BSS.
   3. Record the PSP and the data segment (also in the code segment, for the
      interrupt entry routines), call dos_start(psp), which never returns. */

        .code16
        .section .startup, "ax"
        .globl  _start
_start:
        /* 8086/8088: flag bits 12-15 cannot be cleared. */
        pushf
        pop     %ax
        mov     %ax, %cx
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      .Lold_cpu
        /* 80286 in real mode: flag bits 12-14 cannot be set. */
        mov     %cx, %ax
        or      $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %cx
        popf
        test    $0x7000, %ax
        jz      .Lold_cpu

        /* A 386 or later from here on. */
        mov     %ds, %bx                /* PSP */
        mov     %cs, %ax
        add     $__data_paras, %ax
        mov     %ax, %ds
        mov     %ax, %es
        movw    %ax, %cs:g_data_segment_cs
        cld
        /* Move the start-up data from behind the data, where DOS loaded it,
           to its place above the heap (never overlapping: stub.ld), over
           what was pushed there; no interrupt may push meanwhile. */
        cli
        mov     $__startup_data_load, %si
        mov     $__startup_data_start, %di
        mov     $__startup_data_end, %cx
        sub     %di, %cx
        rep movsb
        mov     %ax, %ss
        movl    $__stack_top, %esp
        sti
        /* Zero the BSS. */
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        movzwl  %bx, %eax
        pushl   %eax
        calll   dos_start
        /* dos_start does not return; end cleanly if it ever does. */
        movw    $0x4C00, %ax
        int     $0x21

.Lold_cpu:
        push    %cs
        pop     %ds
        mov     $.Lold_cpu_text, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C00, %ax
        int     $0x21

.Lold_cpu_text:
        .ascii  "This program needs an 80386 or later processor.\r\n$"

/* Our data segment, readable through CS by the interrupt entry routines. */
        .globl  g_data_segment_cs
        .balign 2
g_data_segment_cs:
        .word   0

        .section .note.GNU-stack, "", @progbits
