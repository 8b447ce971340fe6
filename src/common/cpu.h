// What the target offers the library's kernels, read once from the
// compiler's own macros; every kernel asks here, none asks the compiler.
//
//   BCX_HAVE_SSE2    every processor of the target has SSE2: every x86-64,
//                    and 32-bit x86 built for it (-msse2, /arch:SSE2). The
//                    SSE2 kernels (src/digits/x86/, src/common/x86/: the
//                    text blocks) run unconditionally.
//   BCX_HAVE_AVX2    AVX2 kernels can be built (x86-64 with GCC or Clang,
//                    each function marked BCX_TARGET_AVX2); they run only
//                    where the processor check chose them
//                    (src/digits/division_dispatch.cpp).
//   BCX_HAVE_MUL128  a 128-bit integer type: the high half of a 64 x 64-bit
//                    product is one multiply (x86-64, AArch64, s390x).
//   BCX_X86_32       32-bit x86, whose 64-bit arithmetic is made of 32-bit
//                    steps (the x86 DLL, i686 Linux).
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define BCX_HAVE_SSE2 1
#endif

#if defined(BCX_HAVE_SSE2) && defined(__x86_64__) && defined(__GNUC__)
#define BCX_HAVE_AVX2 1
#define BCX_TARGET_AVX2 __attribute__((target("avx2")))
#endif

#if defined(__SIZEOF_INT128__)
#define BCX_HAVE_MUL128 1
#endif

#if defined(__i386__) || defined(_M_IX86)
#define BCX_X86_32 1
#endif
