/* Interrupt entry routines. Each one switches to a private stack in our
   data segment (SS = DS = ES = ours, ESP with a zero upper half), saves the
   32-bit registers and DS/ES/FS/GS, calls its C++ half with cdecl
   arguments, restores everything and returns from the interrupt.
   The values they need before DS is ours live in the code segment. The
   C++ halves and their answers are declared in platform/upcalls.h. */
#include "platform/dos/interrupt_stacks.h"
#include "platform/upcalls.h"

        .code16
        .text

/* SS:ESP saved in the two code-segment slots, then our data segment's
   stack from its top. Changes no general register. Interrupts are off
   while SS:ESP moves. */
.macro  switch_to_stack ss_slot, esp_slot, top
        cli
        movw    %ss, %cs:\ss_slot
        movl    %esp, %cs:\esp_slot
        movw    %cs:g_data_segment_cs, %ss
        movl    $\top, %esp
        sti
.endm

.macro  switch_back ss_slot, esp_slot
        cli
        movw    %cs:\ss_slot, %ss
        movl    %cs:\esp_slot, %esp
        sti
.endm

/* Every 32-bit register and DS/ES/FS/GS onto our stack, then DS = ES =
   ours and the direction flag clear, as the C++ half expects. */
.macro  save_registers
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %cs:g_data_segment_cs, %dx
        movw    %dx, %ds
        movw    %dx, %es
        cld
.endm

.macro  restore_registers
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
.endm

/* int 23h (Ctrl-Break). In: nothing. Calls break_handler(); its result
   "continue" resumes the interrupted DOS call: every register and the
   flags come back as they were. */
        .globl  break_entry
break_entry:
        switch_to_stack trap_ss, trap_esp, g_trap_stack_top
        save_registers
        calll   break_handler
        restore_registers
        switch_back trap_ss, trap_esp
        iret

/* int 24h (critical error). In: AX = flags (AH class and allowed actions,
   AL drive), DI = error code in its low byte, BP:SI = device header.
   Calls critical_error_handler(code, flags, device_seg, device_off).
   CRIT_FAIL: return to DOS with AL = CRIT_FAIL, all else as on entry.
   CRIT_RETURN (any other result): return straight to the program: drop our IRET frame and the
   program's registers that DOS pushed, let DOS leave its critical state
   (function 54h), and resume after the program's int 21h with its own
   registers; for functions 38h and up with carry set and AX = FFFFh,
   for the older ones with AL = FFh, their usual failure value. */
        .globl  critical_entry
critical_entry:
        switch_to_stack trap_ss, trap_esp, g_trap_stack_top
        save_registers
        movzwl  %ax, %ecx
        movzwl  %si, %eax
        pushl   %eax
        movzwl  %bp, %eax
        pushl   %eax
        pushl   %ecx
        movl    %edi, %eax
        movzbl  %al, %eax
        pushl   %eax
        calll   critical_error_handler
        addl    $16, %esp
        movw    %ax, %cs:crit_result
        restore_registers
        switch_back trap_ss, trap_esp
        cmpw    $CRIT_FAIL, %cs:crit_result
        jne     .Lcrit_to_program
        movb    $CRIT_FAIL, %al
        iret
.Lcrit_to_program:
        addw    $6, %sp                 /* our IRET frame */
        popw    %ax                     /* the program's registers */
        popw    %bx
        popw    %cx
        popw    %dx
        popw    %si
        popw    %di
        popw    %bp
        popw    %ds
        popw    %es
        pushw   %ax
        movb    $0x54, %ah
        int     $0x21
        popw    %ax
        cmpb    $0x38, %ah
        jb      .Lcrit_old_function
        pushw   %bp
        movw    %sp, %bp
        orw     $1, 6(%bp)              /* carry in the program's flags */
        popw    %bp
        movw    $0xFFFF, %ax
        iret
.Lcrit_old_function:
        movb    $0xFF, %al
        iret

/* int 29h (fast console output). In: AL = character. A character that
   arrives while the last one is still being drawn is dropped. Calls
   capture_char(AX) on the capture stack. */
        .globl  capture_isr
capture_isr:
        btsw    $0, %cs:g_capture_busy  /* test and set in one instruction */
        jnc     1f
        iret
1:      switch_to_stack capture_ss, capture_esp, g_capture_stack_top
        save_registers
        movzwl  %ax, %eax
        pushl   %eax
        calll   capture_char
        addl    $4, %esp
        restore_registers
        switch_back capture_ss, capture_esp
        movw    $0, %cs:g_capture_busy
        iret

/* int 21h while the capture takes console output from DOS itself (a DOS
   that does not call int 29h). In: the caller's registers for its DOS
   call. Functions 02h, 06h, 09h and 40h may be console output: the
   previous handler is asked for the device word (4400h) of the handle
   they write to first (BX for 40h, standard output for the others, 0 when
   it fails); then capture_dos_call(AX, CX, DX, DS, device word) decides
   on the capture stack. Taken (an answer of 0 or more): return to the caller with AX as it answers (AH
   kept by it for 02h/06h/09h) and, for 40h, carry clear; every other
   register and flag as they came. Every other function, a candidate it
   does not take (CAPTURE_DOS_PASS, or any negative answer), and one that comes while the capture is busy (a call
   made inside DOS or from the capture's own work) go to the previous
   handler untouched. The device word is asked for on the caller's stack:
   10 bytes more than its own call takes, before DOS switches stacks. */
        .set    FRAME_DS, 6             /* offsets from ESP after save_registers */
        .set    FRAME_EDX, 28
        .set    FRAME_ECX, 32
        .set    FRAME_EAX, 36
        .globl  capture_dos_isr
capture_dos_isr:
        cmpb    $0x40, %ah
        je      .Ldos_candidate
        cmpb    $0x09, %ah
        je      .Ldos_candidate
        cmpb    $0x06, %ah
        je      .Ldos_candidate
        cmpb    $0x02, %ah
        je      .Ldos_candidate
.Ldos_chain:
        ljmp    *%cs:capture_dos_chain
.Ldos_candidate:
        btsw    $0, %cs:g_capture_busy
        jc      .Ldos_chain
        movw    %ax, %cs:capture_ax
        movw    $0, %cs:capture_device
        pushw   %bx
        pushw   %dx
        cmpb    $0x40, %ah
        je      1f
        movw    $1, %bx                 /* 02h, 06h, 09h: standard output */
1:      movw    $0x4400, %ax
        pushfw
        lcallw  *%cs:capture_dos_chain
        jc      2f
        movw    %dx, %cs:capture_device
2:      popw    %dx
        popw    %bx
        movw    %cs:capture_ax, %ax
        switch_to_stack capture_ss, capture_esp, g_capture_stack_top
        save_registers
        movzwl  %cs:capture_device, %eax
        pushl   %eax
        movzwl  FRAME_DS+4(%esp), %eax
        pushl   %eax
        movzwl  FRAME_EDX+8(%esp), %eax
        pushl   %eax
        movzwl  FRAME_ECX+12(%esp), %eax
        pushl   %eax
        movzwl  FRAME_EAX+16(%esp), %eax
        pushl   %eax
        calll   capture_dos_call
        addl    $20, %esp
        testl   %eax, %eax
        js      3f
        movw    %ax, FRAME_EAX(%esp)    /* the caller's AX becomes the answer */
        restore_registers
        switch_back capture_ss, capture_esp
        cmpb    $0x40, %cs:capture_ax+1
        jne     4f
        pushw   %bp
        movw    %sp, %bp
        andw    $0xFFFE, 6(%bp)         /* carry clear in the caller's flags */
        popw    %bp
4:      movw    $0, %cs:g_capture_busy
        iret
3:      restore_registers
        switch_back capture_ss, capture_esp
        movw    $0, %cs:g_capture_busy
        jmp     .Ldos_chain

        .balign 4
/* int 23h and int 24h share their stack and these slots: DOS never raises
   the one while the other runs (interrupt_stacks.h). */
trap_esp:       .long 0
trap_ss:        .word 0
crit_result:    .word 0
capture_esp:    .long 0
capture_ss:     .word 0
capture_ax:     .word 0
capture_device: .word 0
        .globl  capture_dos_chain
capture_dos_chain: .long 0
g_capture_busy: .word 0

        .bss
        .balign 4
/* Their sizes: interrupt_stacks.h. */
        .globl  g_trap_stack
g_trap_stack:   .skip TRAP_STACK_BYTES
g_trap_stack_top:
        .globl  g_capture_stack, g_capture_stack_top
g_capture_stack: .skip CAPTURE_STACK_BYTES
g_capture_stack_top:

        .section .note.GNU-stack, "", @progbits
