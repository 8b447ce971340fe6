/* The processor-fault guard of bcxGetEan8CheckDigit, bcxGetEan13CheckDigit
 * and bcxGetUpcACheckDigit on 64-bit Windows (see fault_guard.h).
 *
 * x64 Windows finds exception handlers through each function's unwind
 * information (.pdata/.xdata), not through a chain on the stack. Each export
 * is a wrapper whose unwind information names bcxFaultGuardHandler as its
 * language-specific handler and, as the handler's data, the address where
 * the wrapper resumes. The wrapper sets up the shadow space the calling
 * convention gives every callee and calls the unguarded C++ calculator with
 * the caller's argument (RCX, untouched).
 *
 * When a processor fault is raised anywhere below the wrapper, the system's
 * dispatcher walks the unwind tables up to the wrapper's frame and calls the
 * handler, which unwinds to the resume point (RtlUnwindEx) with the answer
 * -1. The unwind restores every nonvolatile register (RBX, RBP, RDI, RSI,
 * R12-R15, XMM6-XMM15) from the calculator's frames as their own unwind
 * information describes them, and sets RSP to the wrapper's frame, so the
 * caller gets back exactly what it had.
 *
 * The fault is caught, not predicted: nothing tests the address first.
 * Everything lives on the caller's stack; there is no writable global data.
 */
    .intel_syntax noprefix
    .text

#define ER_CODE 0              /* EXCEPTION_RECORD.ExceptionCode */
#define ER_FLAGS 4             /* EXCEPTION_RECORD.ExceptionFlags */
/* NONCONTINUABLE | UNWINDING | EXIT_UNWIND | TARGET_UNWIND | COLLIDED_UNWIND */
#define ER_PASS_FLAGS 0x67
#define DC_IMAGE_BASE 8        /* DISPATCHER_CONTEXT.ImageBase */
#define DC_CONTEXT 40          /* DISPATCHER_CONTEXT.ContextRecord */
#define DC_HANDLER_DATA 56     /* DISPATCHER_CONTEXT.HandlerData */
#define DC_HISTORY 64          /* DISPATCHER_CONTEXT.HistoryTable */
#define STATUS_GUARD_PAGE_VIOLATION 0x80000001
#define STATUS_ACCESS_VIOLATION 0xC0000005
#define STATUS_IN_PAGE_ERROR 0xC0000006

/* EXCEPTION_DISPOSITION handler(EXCEPTION_RECORD* rcx, void* frame rdx,
 *                               CONTEXT* r8, DISPATCHER_CONTEXT* r9)
 * Called by the dispatcher for an exception raised below a wrapper, and
 * again while an unwind passes the wrapper. Unwinds, exceptions that cannot
 * be continued and every exception but the three memory faults a text
 * address can raise are passed on. */
    .def bcxFaultGuardHandler; .scl 3; .type 32; .endef
    .p2align 4
    .seh_proc bcxFaultGuardHandler
bcxFaultGuardHandler:
    sub rsp, 56
    .seh_stackalloc 56
    .seh_endprologue
    test dword ptr [rcx + ER_FLAGS], ER_PASS_FLAGS
    jnz 1f
    mov eax, [rcx + ER_CODE]
    cmp eax, STATUS_ACCESS_VIOLATION
    je 2f
    cmp eax, STATUS_GUARD_PAGE_VIOLATION
    je 2f
    cmp eax, STATUS_IN_PAGE_ERROR
    jne 1f
    /* RtlUnwindEx(TargetFrame = the wrapper's frame, TargetIp = its resume
     * point, the exception record, ReturnValue = -1, the context,
     * HistoryTable); it does not return. */
2:  mov r8, rcx
    mov rcx, rdx
    mov rax, [r9 + DC_HANDLER_DATA]
    mov edx, [rax]
    add rdx, [r9 + DC_IMAGE_BASE]
    mov rax, [r9 + DC_CONTEXT]
    mov [rsp + 32], rax
    mov rax, [r9 + DC_HISTORY]
    mov [rsp + 40], rax
    mov r9, -1
    call RtlUnwindEx
    int3
1:  mov eax, 1                      /* ExceptionContinueSearch */
    add rsp, 56
    ret
    .seh_endproc

/* The guarded export NAME around NAME##Unguarded. The frame is the 32 bytes
 * of shadow space plus 8 that keep the call 16-byte aligned; the resume point
 * is the instruction after the call, where both ways out meet with EAX the
 * answer and RSP at the frame. */
.macro BCX_FAULT_GUARD name
    .globl \name
    .def \name; .scl 2; .type 32; .endef
    .p2align 4
    .seh_proc \name
\name:
    .seh_handler bcxFaultGuardHandler, @except
    sub rsp, 40
    .seh_stackalloc 40
    .seh_endprologue
    call \name\()Unguarded
.Lresume_\name:
    nop     /* a return address inside the epilogue would hide the handler */
    add rsp, 40
    ret
    .seh_handlerdata
    .rva .Lresume_\name
    .text
    .seh_endproc
.endm

    BCX_FAULT_GUARD bcxGetEan8CheckDigit
    BCX_FAULT_GUARD bcxGetEan13CheckDigit
    BCX_FAULT_GUARD bcxGetUpcACheckDigit
