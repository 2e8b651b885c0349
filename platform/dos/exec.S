/* exec_program(program, tail), cdecl.
   In: program = near offset (in DS) of the program's path, tail = near
   offset of a DOS command tail. Runs the program with DOS 4B00h and an
   environment of 0 (a copy of ours) and zeroed FCBs (one area for both:
   DOS only reads them).
   Out: EAX = the 4Dh word (termination type, return code) when the child
   ran, or 8000h | the DOS error code when DOS refused to start it.
   Keeps EBX, ESI, EDI, EBP and every segment register. SS:SP is reloaded
   from the code segment right after the call: DOS 2 and 3 lose it. */

        .code16
        .text
        .globl  exec_program
exec_program:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movl    28(%esp), %edx          /* program */
        movl    32(%esp), %eax          /* tail */
        movw    %ax, %cs:exec_tail_off
        movw    %ds, %cs:exec_tail_seg
        movw    %cs, %ax
        movw    %ax, %cs:exec_fcb1_seg
        movw    %ax, %cs:exec_fcb2_seg
        movw    %sp, %cs:exec_sp
        movw    %ss, %cs:exec_ss
        pushw   %cs
        popw    %es
        movw    $exec_block, %bx
        movw    $0x4B00, %ax
        int     $0x21
        cli
        movw    %cs:exec_ss, %ss
        movzwl  %cs:exec_sp, %esp
        sti
        jc      1f
        movb    $0x4D, %ah
        int     $0x21
        jmp     2f
1:      orw     $0x8000, %ax
2:      movzwl  %ax, %eax
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

/* Storage for the call, in this order. */
        .balign 2
exec_sp:        .word 0
exec_ss:        .word 0
exec_block:     .word 0                 /* environment: a copy of ours */
exec_tail_off:  .word 0
exec_tail_seg:  .word 0
exec_fcb1_off:  .word exec_fcb
exec_fcb1_seg:  .word 0
exec_fcb2_off:  .word exec_fcb
exec_fcb2_seg:  .word 0
exec_fcb:       .fill 37, 1, 0

        .section .note.GNU-stack, "", @progbits
