/* The 32-bit DLL's load-configuration directory, for its SafeSEH table.
 *
 * On x86 an image without a SafeSEH table lets every address in it count as
 * a valid exception handler, which undoes a /SAFESEH host's protection for
 * this module. The table lists exactly the one handler the library has, the
 * fault guard's (src/check/fault_guard_x86.S); the system's dispatcher
 * refuses any other address in the image as a handler.
 *
 * The linker fills the image's load-configuration directory entry from the
 * symbol _load_config_used, taking the directory's size from the
 * structure's first word. The structure ends after the SafeSEH fields (the
 * 0x48-byte form, which every Windows since XP reads); everything else is 0:
 * no security cookie, no lock-prefix table, no global-flag changes. It is
 * linked into the DLL alone: a module that links the static library has a
 * load configuration of its own. */
    .section .rdata
    .p2align 2
bcxSafeSehTable:
    .rva _bcxFaultGuardHandler   /* relative addresses, sorted: one */
    .set bcxSafeSehCount, 1

    .globl __load_config_used
    .p2align 3
__load_config_used:
    .long 0x48                   /* Size */
    .long 0                      /* TimeDateStamp */
    .short 0, 0                  /* MajorVersion, MinorVersion */
    .long 0, 0                   /* GlobalFlagsClear, GlobalFlagsSet */
    .long 0                      /* CriticalSectionDefaultTimeout */
    .long 0, 0                   /* DeCommitFreeBlockThreshold, DeCommitTotalFreeThreshold */
    .long 0                      /* LockPrefixTable */
    .long 0, 0                   /* MaximumAllocationSize, VirtualMemoryThreshold */
    .long 0, 0                   /* ProcessHeapFlags, ProcessAffinityMask */
    .short 0, 0                  /* CSDVersion, DependentLoadFlags */
    .long 0                      /* EditList */
    .long 0                      /* SecurityCookie */
    .long bcxSafeSehTable        /* SEHandlerTable */
    .long bcxSafeSehCount        /* SEHandlerCount */
