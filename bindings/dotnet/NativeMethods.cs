// The library's name and calling convention for the P/Invoke declarations
// of every export, which the build writes into NativeMethods.g.cs
// (bindings/generate.py) from the export table. One source for every
// platform: the entry point is chosen when the process runs, by its
// platform and pointer size.
//
//   32-bit Windows   bcxlib.dll, decorated names (_bcxGetEan13CheckDigit@4), stdcall
//   64-bit Windows   bcxlib.dll, plain names, the platform's one convention
//   Linux            libbcxlib.so as .NET probes for it (runtimes/RID/native
//                    of the NuGet package), libbcxlib.so.1 through the
//                    resolver or Mono's map (NativeLibraryLoader.cs)
//
// Texts and buffers cross as byte arrays. A result that points into a
// buffer is an IntPtr read back by hand: declared as string, the marshaller
// would free the caller's buffer as if the library had allocated it, and
// crash the process.
using System;

namespace Bcxlib
{
    internal static partial class NativeMethods
    {
        internal const string Library = "bcxlib";

        /// <summary>True in a 32-bit Windows process, where the library is stdcall with decorated names.</summary>
        internal static readonly bool Stdcall32 =
            IntPtr.Size == 4 && Environment.OSVersion.Platform == PlatformID.Win32NT;
    }
}
