/* The unpacker of a packed DOS program (packed_exe.h says what it finds and
   does). 8086 instructions only: on an older processor the program it
   unpacks is the one that says so.

   Registers through the whole routine: BP = the PSP, BX = the load image's
   segment (PSP + 10h), DL = the bit buffer (its lowest 1 bit marks the end
   of the bits still unread). While unpacking: DS:SI = the stream, ES:DI =
   the output. */
#include "tools/mzpack/packed_exe.h"

        .code16
        .arch   i8086
        .text
        .globl  unpack_params
unpack_params:
        .fill   UNPACK_PARAMS_BYTES, 1, 0

        /* DOS enters here: DS = ES = PSP, CS = SS = this block. */
        mov     %ds, %bp
        mov     %bp, %bx
        add     $0x10, %bx

        /* Move the stream and this block up, the last word first: the two
           places may overlap. */
        mov     %bx, %ax
        add     %cs:UNPACK_MOVE_PARAS, %ax
        mov     %ax, %es
        mov     %bx, %ds
        mov     $3, %cl
        mov     %cs:UNPACK_BLOCK_PARAS, %si
        shl     %cl, %si                /* words */
        mov     %si, %cx
        shl     $1, %si
        dec     %si
        dec     %si
        mov     %si, %di
        std
        rep movsw
        cld

        /* Continue in the moved copy, on its stack. */
        add     %cs:UNPACK_STREAM_PARAS, %ax
        push    %ax
        mov     $moved, %cx
        push    %cx
        lret
moved:
        mov     %cs, %ax
        mov     %ax, %ss

        sub     %cs:UNPACK_STREAM_PARAS, %ax
        mov     %ax, %ds
        xor     %si, %si
        mov     %bx, %es
        xor     %di, %di
        mov     $0x80, %dl

next:
        cmp     %cs:UNPACK_IMAGE_BYTES, %di
        jae     done
        call    get_bit
        jc      match
        movsb
        jmp     next

match:
        call    get_gamma
        dec     %cx
        dec     %cx
        mov     %cl, %ah
        lodsb                           /* AX = distance - 1 */
        inc     %ax
        call    get_gamma               /* CX = length */
        push    %si
        push    %ds
        mov     %di, %si
        sub     %ax, %si
        push    %es
        pop     %ds
        rep movsb
        pop     %ds
        pop     %si
        jmp     next

/* CX = gamma(v) from the stream. AX is kept. */
get_gamma:
        mov     $1, %cx
1:      call    get_bit
        rcl     $1, %cx
        call    get_bit
        jc      1b
        ret

/* CF = the next bit. */
get_bit:
        shl     $1, %dl
        jnz     1f
        mov     (%si), %dl
        inc     %si
        rcl     $1, %dl
1:      ret

/* The program, with the registers DOS gives a program it starts. */
done:
        add     %bx, %cs:UNPACK_PROGRAM_CS
        mov     %bx, %ax
        add     %cs:UNPACK_PROGRAM_SS, %ax
        cli
        mov     %ax, %ss
        mov     %cs:UNPACK_PROGRAM_SP, %sp
        sti
        mov     %bp, %ds
        mov     %bp, %es
        ljmp    *%cs:UNPACK_PROGRAM_IP

        .section .note.GNU-stack, "", @progbits
