/* Call probes for the Windows host test: one stdcall thunk per export of the
 * library (and one for the DLL's entry point) that the host calls in place
 * of the function itself. A thunk
 *   - gives the call the floating-point environment under test
 *     (bcxProbeCw, bcxProbeMxcsr) and a stack that sits 4 * bcxProbeMisalign
 *     bytes below a 16-byte boundary (Windows callers promise only 4);
 *   - sets the thread's last-error value to a mark and ESI, EDI, EBX to
 *     known values, copies the caller's arguments and calls the target
 *     (bcxProbeSlots[i].target);
 *   - then checks what the calling convention and the library promise, and
 *     records every breach as a bit in bcxProbeSlots[i].faults (a slot is
 *     {target, faults, results}, where results is the number of values the
 *     call leaves on the x87 stack: 1 for a double, else 0):
 *       1  ESP not back where it was (the callee must pop exactly its bytes)
 *       2  EBX, ESI or EDI changed
 *       4  the last-error value changed
 *       8  the thread's exception-handler chain (fs:[0]) changed
 *      16  the x87 stack not as the result type leaves it
 *      32  the x87 control word changed
 *      64  the SSE control bits (MXCSR) changed
 *   - and restores the host's own environment, returning the callee's result
 *     (EAX, or ST(0) for a double) untouched.
 * The export list comes from src/frame/exports.inc, so a new export gets its
 * probe by itself. Slots and thunk addresses are in that list's order, the
 * entry point's last. */
    .intel_syntax noprefix

#define TEB_LAST_ERROR 0x34
#define LAST_ERROR_MARK 0x0BC15EED
#define X87_TOP 0x3800
#define MXCSR_FLAGS 0x3F

    .data
    .p2align 2
    .globl _bcxProbeCw
_bcxProbeCw: .long 0x027F
    .globl _bcxProbeMxcsr
_bcxProbeMxcsr: .long 0x1F80
    .globl _bcxProbeMisalign
_bcxProbeMisalign: .long 0
    .globl _bcxProbeSlots
_bcxProbeSlots:

    .section .rdata
    .p2align 2
    .globl _bcxProbeThunks
_bcxProbeThunks:

/* PROBE name, bytes of arguments */
.macro PROBE name, bytes
    .data
bcxSlot_\name: .long 0, 0, 0
    .section .rdata
    .long bcxProbe_\name

    .text
    .p2align 4
bcxProbe_\name:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    sub esp, 24
    /* the host's environment, and what the call must leave */
    fnstcw word ptr [ebp - 16]
    stmxcsr dword ptr [ebp - 20]
    mov eax, fs:[TEB_LAST_ERROR]
    mov [ebp - 24], eax
    fnstsw ax
    mov edx, [bcxSlot_\name + 8]
    shl edx, 11
    sub eax, edx
    and eax, X87_TOP
    mov [ebp - 28], eax
    mov eax, fs:[0]
    mov [ebp - 32], eax
    /* the environment the call gets */
    fldcw word ptr [_bcxProbeCw]
    ldmxcsr dword ptr [_bcxProbeMxcsr]
    mov dword ptr fs:[TEB_LAST_ERROR], LAST_ERROR_MARK
    and esp, -16
    mov eax, [_bcxProbeMisalign]
    and eax, 3
    shl eax, 2
    sub esp, eax
    mov [ebp - 36], esp
    .set bcx_off, 4 + \bytes
    .rept \bytes / 4
    push dword ptr [ebp + bcx_off]
    .set bcx_off, bcx_off - 4
    .endr
    mov ebx, 0xB1B1B1B1
    mov esi, 0x51515151
    mov edi, 0xD1D1D1D1
    call dword ptr [bcxSlot_\name]
    /* the checks: EAX and ST(0) hold the result and stay as they are */
    mov ecx, [ebp - 36]
    cmp esp, ecx
    je 1f
    lock or dword ptr [bcxSlot_\name + 4], 1
    mov esp, ecx
1:  cmp ebx, 0xB1B1B1B1
    jne 2f
    cmp esi, 0x51515151
    jne 2f
    cmp edi, 0xD1D1D1D1
    je 3f
2:  lock or dword ptr [bcxSlot_\name + 4], 2
3:  cmp dword ptr fs:[TEB_LAST_ERROR], LAST_ERROR_MARK
    je 4f
    lock or dword ptr [bcxSlot_\name + 4], 4
4:  mov ecx, fs:[0]
    cmp ecx, [ebp - 32]
    je 5f
    lock or dword ptr [bcxSlot_\name + 4], 8
5:  mov ecx, eax
    fnstsw ax
    and eax, X87_TOP
    cmp eax, [ebp - 28]
    je 6f
    lock or dword ptr [bcxSlot_\name + 4], 16
6:  sub esp, 4
    fnstcw word ptr [esp]
    mov ax, [esp]
    cmp ax, word ptr [_bcxProbeCw]
    je 7f
    lock or dword ptr [bcxSlot_\name + 4], 32
7:  stmxcsr dword ptr [esp]
    mov eax, [esp]
    xor eax, [_bcxProbeMxcsr]
    test eax, ~MXCSR_FLAGS
    jz 8f
    lock or dword ptr [bcxSlot_\name + 4], 64
8:  mov eax, ecx
    /* back to the host's environment */
    fldcw word ptr [ebp - 16]
    ldmxcsr dword ptr [ebp - 20]
    mov ecx, [ebp - 24]
    mov fs:[TEB_LAST_ERROR], ecx
    lea esp, [ebp - 12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret \bytes
.endm

#define BCX_EXPORT(name, bytes) PROBE name, bytes
#include "frame/exports.inc"
#undef BCX_EXPORT

    PROBE DllEntry, 12
