/* Call probes for the Windows host test on x64: one thunk per export of the
 * library (and one for the DLL's entry point) that the host calls in place
 * of the function itself, as call_probes_x86.S does on x86. Every export
 * takes at most four arguments, so all of them come in registers (RCX, RDX,
 * R8, R9 or XMM0-XMM3), which the thunk passes on untouched. A thunk
 *   - gives the call the floating-point environment under test (bcxProbeCw,
 *     bcxProbeMxcsr) and the stack the calling convention promises: RSP a
 *     multiple of 16 at the call, with 32 bytes of shadow space above it;
 *   - sets the thread's last-error value to a mark, RBX, RSI, RDI, R12-R15
 *     and XMM6-XMM15 to known values and RBP to the stack pointer at the
 *     call, and calls the target (bcxProbeSlots[i].target);
 *   - then checks what the calling convention and the library promise, and
 *     records every breach as a bit in bcxProbeSlots[i].faults (a slot is
 *     {target, faults, results}; results is 0 on x64, where a double comes
 *     back in XMM0):
 *       1  RSP not back where it was
 *       2  RBX, RBP, RSI, RDI or R12-R15 changed
 *       4  the last-error value changed
 *       8  XMM6-XMM15 changed
 *      16  the x87 stack not as it was
 *      32  the x87 control word changed
 *      64  the SSE control bits (MXCSR) changed
 *   - and restores the host's own registers and environment, returning the
 *     callee's result (RAX or XMM0) untouched.
 * Slots and thunk addresses follow src/frame/exports.inc, the entry point's
 * last. */
    .intel_syntax noprefix

#define TEB_LAST_ERROR 0x68
#define LAST_ERROR_MARK 0x0BC15EED
#define X87_TOP 0x3800
#define MXCSR_FLAGS 0x3F

/* The thunk's frame above RSP at the call: shadow space, the host's XMM6-15,
 * its environment, and the stack pointer at the call. */
#define F_XMM 32
#define F_CW 192
#define F_MXCSR 196
#define F_LAST_ERROR 200
#define F_X87_TOP 204
#define F_SELF 208
#define FRAME 232   /* 8 pushes and this keep RSP a multiple of 16 */

    .data
    .p2align 3
    .globl bcxProbeCw
bcxProbeCw: .long 0x027F
    .globl bcxProbeMxcsr
bcxProbeMxcsr: .long 0x1F80
    .globl bcxProbeMisalign
bcxProbeMisalign: .long 0   /* x86 only: Windows x64 callers always align */
    .p2align 3
    .globl bcxProbeSlots
bcxProbeSlots:

    .section .rdata
    .p2align 4
bcxXmmMarks:
    .quad 0x6666666606060606, 0x0606060666666666
    .quad 0x7777777707070707, 0x0707070777777777
    .quad 0x8888888808080808, 0x0808080888888888
    .quad 0x9999999909090909, 0x0909090999999999
    .quad 0xAAAAAAAA0A0A0A0A, 0x0A0A0A0AAAAAAAAA
    .quad 0xBBBBBBBB0B0B0B0B, 0x0B0B0B0BBBBBBBBB
    .quad 0xCCCCCCCC0C0C0C0C, 0x0C0C0C0CCCCCCCCC
    .quad 0xDDDDDDDD0D0D0D0D, 0x0D0D0D0DDDDDDDDD
    .quad 0xEEEEEEEE0E0E0E0E, 0x0E0E0E0EEEEEEEEE
    .quad 0xFFFFFFFF0F0F0F0F, 0x0F0F0F0FFFFFFFFF
    .p2align 3
    .globl bcxProbeThunks
bcxProbeThunks:

#define GPR_MARKS \
    mov rbx, 0xB1B1B1B1B1B1B1B1; mov rsi, 0x5151515151515151; mov rdi, 0xD1D1D1D1D1D1D1D1; \
    mov r12, 0x1212121212121212; mov r13, 0x1313131313131313; mov r14, 0x1414141414141414; \
    mov r15, 0x1515151515151515

/* CHECK reg, value: sets bit 2 unless reg holds value (R11 is scratch). */
.macro CHECK_GPR reg, value, slot
    mov r11, \value
    cmp \reg, r11
    je 1f
    lock or dword ptr [\slot + 8], 2
1:
.endm

.macro CHECK_XMM n, slot
    movdqa xmm5, [rip + bcxXmmMarks + 16 * (\n - 6)]
    pcmpeqb xmm5, xmm\n
    pmovmskb r11d, xmm5
    cmp r11d, 0xFFFF
    je 1f
    lock or dword ptr [\slot + 8], 8
1:
.endm

.macro PROBE name
    .data
bcxSlot_\name: .quad 0
    .long 0, 0
    .section .rdata
    .quad bcxProbe_\name

    .text
    .p2align 4
    .def bcxProbe_\name; .scl 3; .type 32; .endef
    .seh_proc bcxProbe_\name
bcxProbe_\name:
    push rbp
    .seh_pushreg rbp
    push rbx
    .seh_pushreg rbx
    push rsi
    .seh_pushreg rsi
    push rdi
    .seh_pushreg rdi
    push r12
    .seh_pushreg r12
    push r13
    .seh_pushreg r13
    push r14
    .seh_pushreg r14
    push r15
    .seh_pushreg r15
    sub rsp, FRAME
    .seh_stackalloc FRAME
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movdqa [rsp + F_XMM + 16 * (\n - 6)], xmm\n
    .seh_savexmm xmm\n, F_XMM + 16 * (\n - 6)
    .endr
    .seh_endprologue
    /* the host's environment, and what the call must leave */
    fnstcw word ptr [rsp + F_CW]
    stmxcsr dword ptr [rsp + F_MXCSR]
    mov eax, gs:[TEB_LAST_ERROR]
    mov [rsp + F_LAST_ERROR], eax
    fnstsw ax
    and eax, X87_TOP
    mov [rsp + F_X87_TOP], eax
    mov [rsp + F_SELF], rsp
    /* the environment the call gets */
    fldcw word ptr [rip + bcxProbeCw]
    ldmxcsr dword ptr [rip + bcxProbeMxcsr]
    mov dword ptr gs:[TEB_LAST_ERROR], LAST_ERROR_MARK
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movdqa xmm\n, [rip + bcxXmmMarks + 16 * (\n - 6)]
    .endr
    GPR_MARKS
    mov rbp, rsp
    call qword ptr [rip + bcxSlot_\name]
    /* the checks: RAX and XMM0 hold the result and stay as they are */
    lea r10, [rip + bcxSlot_\name]
    cmp rsp, rbp
    je 2f
    lock or dword ptr [r10 + 8], 1
    mov rsp, rbp
2:  cmp [rsp + F_SELF], rbp
    je 3f
    lock or dword ptr [r10 + 8], 2
    mov rbp, [rsp + F_SELF]   /* unreachable in practice: RSP came back */
3:  CHECK_GPR rbx, 0xB1B1B1B1B1B1B1B1, r10
    CHECK_GPR rsi, 0x5151515151515151, r10
    CHECK_GPR rdi, 0xD1D1D1D1D1D1D1D1, r10
    CHECK_GPR r12, 0x1212121212121212, r10
    CHECK_GPR r13, 0x1313131313131313, r10
    CHECK_GPR r14, 0x1414141414141414, r10
    CHECK_GPR r15, 0x1515151515151515, r10
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    CHECK_XMM \n, r10
    .endr
    cmp dword ptr gs:[TEB_LAST_ERROR], LAST_ERROR_MARK
    je 4f
    lock or dword ptr [r10 + 8], 4
4:  mov rcx, rax
    fnstsw ax
    and eax, X87_TOP
    cmp eax, [rsp + F_X87_TOP]
    je 5f
    lock or dword ptr [r10 + 8], 16
5:  sub rsp, 16
    fnstcw word ptr [rsp]
    mov ax, [rsp]
    cmp ax, word ptr [rip + bcxProbeCw]
    je 6f
    lock or dword ptr [r10 + 8], 32
6:  stmxcsr dword ptr [rsp]
    mov eax, [rsp]
    xor eax, [rip + bcxProbeMxcsr]
    test eax, ~MXCSR_FLAGS
    jz 7f
    lock or dword ptr [r10 + 8], 64
7:  add rsp, 16
    mov rax, rcx
    /* back to the host's environment and registers */
    fldcw word ptr [rsp + F_CW]
    ldmxcsr dword ptr [rsp + F_MXCSR]
    mov ecx, [rsp + F_LAST_ERROR]
    mov gs:[TEB_LAST_ERROR], ecx
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movdqa xmm\n, [rsp + F_XMM + 16 * (\n - 6)]
    .endr
    add rsp, FRAME
    pop r15
    pop r14
    pop r13
    pop r12
    pop rdi
    pop rsi
    pop rbx
    pop rbp
    ret
    .seh_endproc
.endm

#define BCX_EXPORT(name, bytes) PROBE name
#include "frame/exports.inc"
#undef BCX_EXPORT

    PROBE DllEntry
