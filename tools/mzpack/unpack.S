/* The unpacker of a packed DOS program (packed_exe.h says what it finds and
   does). 8086 instructions only: on an older processor the program it
   unpacks is the one that says so.

   Registers through the whole routine: BX = the PSP, DL = the bit buffer
   (its lowest 1 bit marks the end of the bits still unread). While
   unpacking: DS:SI = the stream, ES:DI = the output (ES = the load image's
   segment, PSP + 10h), BP = minus the distance of the last new match, CX =
   the count of the piece. */
#include "tools/mzpack/packed_exe.h"

        .code16
        .arch   i8086
        .text
        .globl  unpack_params
unpack_params:
        .fill   UNPACK_PARAMS_BYTES, 1, 0

        /* DOS enters here: DS = ES = PSP, CS = SS = this block. */
        mov     %ds, %bx
        lea     0x10(%bx), %ax
        mov     %ax, %ds

        /* Copy the stream and this block up: the copy starts past the end
           of this block and its stack. */
        add     %cs:UNPACK_MOVE_PARAS, %ax
        mov     %ax, %es
        xor     %si, %si
        xor     %di, %di
        mov     %cs:UNPACK_BLOCK_WORDS, %cx
        cld
        rep movsw

        /* Continue in the copy, on its stack. */
        add     %cs:UNPACK_STREAM_PARAS, %ax
        push    %ax
        mov     $moved, %cx
        push    %cx
        lret
moved:
        mov     %cs, %ax
        mov     %ax, %ss
        push    %es                     /* the copied stream */
        push    %ds                     /* the load image */
        pop     %es
        pop     %ds
        xor     %si, %si
        xor     %di, %di
        mov     $0x80, %dl

        /* The stream starts with literals. */
literals:
        call    get_gamma
        rep movsb
        /* After literals: a repeat match or a new match. */
        call    next_bit
        jc      new_match
        call    get_gamma
copy_match:
        mov     %es:(%bp,%di), %al
        stosb
        loop    copy_match
        /* After a match: literals or a new match. */
        call    next_bit
        jnc     literals
new_match:
        call    get_gamma               /* CX = H + 1 */
        neg     %cx
        mov     %cl, %ah
        lodsb                           /* AX = -distance */
        xchg    %ax, %bp
        call    get_gamma
        inc     %cx                     /* CX = length */
        jmp     copy_match

/* CX = gamma(v) from the stream. */
get_gamma:
        mov     $1, %cx
1:      call    get_bit
        jc      2f
        call    get_bit
        rcl     $1, %cx
        jmp     1b
2:      ret

/* CF = the leading bit of the next piece; to the program when the image is
   whole. */
next_bit:
        cmp     %cs:UNPACK_IMAGE_BYTES, %di
        jae     done

/* CF = the next bit. */
get_bit:
        shl     $1, %dl
        jnz     1f
        mov     (%si), %dl
        inc     %si
        rcl     $1, %dl
1:      ret

/* The image is whole (DI = its length): undo the call filter, from the
   start, on each 66 E8 whose 4 bytes after it lie in the image. */
done:
        push    %es
        pop     %ds
        mov     %di, %cx
        sub     $5, %cx                 /* CX = the end of the places tried */
        jbe     program
        xor     %di, %di
1:      cmpw    $0xE866, (%di)
        jne     2f
        lea     6(%di), %ax
        sub     %ax, 2(%di)
        sbbw    $0, 4(%di)
        add     $5, %di
2:      inc     %di
        cmp     %cx, %di
        jb      1b

/* The program, with the registers DOS gives a program it starts. */
program:
        mov     %es, %ax
        add     %ax, %cs:UNPACK_PROGRAM_CS
        add     %cs:UNPACK_PROGRAM_SS, %ax
        cli
        mov     %ax, %ss
        mov     %cs:UNPACK_PROGRAM_SP, %sp
        sti
        mov     %bx, %ds
        mov     %bx, %es
        ljmp    *%cs:UNPACK_PROGRAM_IP

        .section .note.GNU-stack, "", @progbits
