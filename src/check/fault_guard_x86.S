/* The processor-fault guard of bcxGetEan8CheckDigit, bcxGetEan13CheckDigit
 * and bcxGetUpcACheckDigit on 32-bit Windows (see fault_guard.h).
 *
 * Each export is a stdcall wrapper that
 *   1. saves the callee-saved registers EBX, ESI, EDI and EBP;
 *   2. builds an exception-registration record on its own stack,
 *        [record + 0]  the thread's previous record (fs:[0])
 *        [record + 4]  the handler below
 *        [record + 8]  the address where the wrapper resumes,
 *      and links it in at fs:[0];
 *   3. calls the unguarded C++ calculator with the caller's argument.
 * The resume point follows the call, so both ways out meet there with ESP at
 * the record: the calculator's own return (EAX = its answer, its argument
 * popped) and a fault, after which the handler has set EAX = -1 and
 * ESP = record. From there the record is unlinked, the registers are
 * restored from the wrapper's stack and the wrapper returns, popping its
 * 4-byte argument.
 *
 * The fault is caught, not predicted: nothing tests the address first (such
 * a test races with another thread that changes the page, and can set the
 * thread's last-error value). Everything lives on the caller's stack; there
 * is no writable global data.
 */
    .intel_syntax noprefix
    .text

/* EXCEPTION_DISPOSITION __cdecl handler(EXCEPTION_RECORD*, void* frame,
 *                                       CONTEXT*, void* dispatcher)
 * Called by the system's exception dispatcher for an exception raised while
 * the record is linked. Unwinding calls and exceptions that cannot be
 * continued are passed on; for any other (every processor fault) the
 * faulting thread's context is redirected to the wrapper's resume point with
 * the answer -1, and execution continues there. */
#define EXCEPTION_NONCONTINUABLE_OR_UNWIND 7 /* NONCONTINUABLE | UNWINDING | EXIT_UNWIND */
#define ER_FLAGS 4        /* EXCEPTION_RECORD.ExceptionFlags */
#define CTX_EAX 0xB0      /* CONTEXT.Eax (x86) */
#define CTX_EIP 0xB8      /* CONTEXT.Eip */
#define CTX_EFLAGS 0xC0   /* CONTEXT.EFlags */
#define CTX_ESP 0xC4      /* CONTEXT.Esp */
#define EFLAGS_DF 0x400   /* direction flag: clear on entry to any function */

    .globl _bcxFaultGuardHandler  /* listed in the DLL's SafeSEH table (src/frame/load_config_x86.S) */
    .def _bcxFaultGuardHandler; .scl 2; .type 32; .endef
    .p2align 4
_bcxFaultGuardHandler:
    mov ecx, [esp + 4]
    test dword ptr [ecx + ER_FLAGS], EXCEPTION_NONCONTINUABLE_OR_UNWIND
    jnz 1f
    mov edx, [esp + 8]
    mov ecx, [esp + 12]
    mov eax, [edx + 8]
    mov [ecx + CTX_EIP], eax
    mov [ecx + CTX_ESP], edx
    mov dword ptr [ecx + CTX_EAX], -1
    and dword ptr [ecx + CTX_EFLAGS], ~EFLAGS_DF
    xor eax, eax                    /* ExceptionContinueExecution */
    ret
1:  mov eax, 1                      /* ExceptionContinueSearch */
    ret

/* The guarded export NAME, stdcall with one 4-byte argument, around
 * NAME##Unguarded. */
.macro BCX_FAULT_GUARD name
    .globl _\name\()@4
    .def _\name\()@4; .scl 2; .type 32; .endef
    .p2align 4
_\name\()@4:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    push offset .Lresume_\name
    push offset _bcxFaultGuardHandler
    push dword ptr fs:[0]
    mov dword ptr fs:[0], esp
    push dword ptr [ebp + 8]
    call _\name\()Unguarded@4
.Lresume_\name:
    pop ecx
    mov dword ptr fs:[0], ecx
    add esp, 8
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret 4
.endm

    BCX_FAULT_GUARD bcxGetEan8CheckDigit
    BCX_FAULT_GUARD bcxGetEan13CheckDigit
    BCX_FAULT_GUARD bcxGetUpcACheckDigit
