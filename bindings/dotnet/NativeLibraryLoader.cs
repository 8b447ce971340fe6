// Finding the native library before the first call. .NET looks for
// "bcxlib" as libbcxlib.so (the NuGet package's runtimes/RID/native file, or
// a -dev package's link); a machine with only the runtime package has
// libbcxlib.so.1, which the resolver tries next. Mono has no resolver: its
// map (Bcxlib.dll.config) names libbcxlib.so.1, and a library shipped with
// the assembly is loaded by its path first, so that the map's name finds it
// by its SONAME, libbcxlib.so.1. Nothing here may throw: a failure leaves
// the runtime's own search, whose DllNotFoundException then says what is
// missing.
using System;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;

namespace Bcxlib
{
    internal static class NativeLibraryLoader
    {
        const string RuntimeSoname = "libbcxlib.so.1";
        static readonly string[] LinuxRids = { "linux-x64", "linux-arm64" };

        /// <summary>Registers the resolver where the runtime has one, else loads a shipped library.</summary>
        internal static void Prepare()
        {
            try
            {
                if (RegisterResolver()) return;
                if (Environment.OSVersion.Platform == PlatformID.Win32NT)
                    LoadShipped("bcxlib.dll", Environment.Is64BitProcess ? new[] { "win-x64" } : new[] { "win-x86" },
                                path => LoadLibraryW(path) != IntPtr.Zero);
                else
                    LoadShipped("libbcxlib.so", LinuxRids, path => dlopen(path, RtldNow | RtldGlobal) != IntPtr.Zero);
            }
            catch (Exception)
            {
                // Reflection or the loader's own library failed: the runtime's
                // search stays as it is.
            }
        }

        // ---- .NET Core 3.0 and later: NativeLibrary, reached by reflection,
        // for the assembly is built against the .NET Framework's API.

        static MethodInfo tryLoad;

        static bool RegisterResolver()
        {
            Type nativeLibrary = Type.GetType("System.Runtime.InteropServices.NativeLibrary");
            Type resolverType = Type.GetType("System.Runtime.InteropServices.DllImportResolver");
            if (nativeLibrary == null || resolverType == null) return false;
            tryLoad = nativeLibrary.GetMethod("TryLoad", new[] {
                typeof(string), typeof(Assembly), typeof(DllImportSearchPath?), typeof(IntPtr).MakeByRefType() });
            MethodInfo set = nativeLibrary.GetMethod("SetDllImportResolver", new[] { typeof(Assembly), resolverType });
            if (tryLoad == null || set == null) return false;
            var resolve = typeof(NativeLibraryLoader).GetMethod(nameof(Resolve), BindingFlags.NonPublic | BindingFlags.Static);
            set.Invoke(null, new object[] { typeof(NativeLibraryLoader).Assembly, Delegate.CreateDelegate(resolverType, resolve) });
            return true;
        }

        // The resolver: the runtime's search for the name, then the runtime
        // package's SONAME; IntPtr.Zero leaves the runtime's search to fail.
        static IntPtr Resolve(string name, Assembly assembly, DllImportSearchPath? searchPath)
        {
            if (name != NativeMethods.Library) return IntPtr.Zero;
            foreach (string candidate in new[] { name, RuntimeSoname })
            {
                var args = new object[] { candidate, assembly, searchPath, IntPtr.Zero };
                if ((bool)tryLoad.Invoke(null, args)) return (IntPtr)args[3];
            }
            return IntPtr.Zero;
        }

        // ---- Mono and the .NET Framework: a library beside the assembly, in
        // runtimes/RID/native below it, or in the NuGet package's
        // runtimes/RID/native when the assembly is used from lib/net47.

        static void LoadShipped(string file, string[] rids, Func<string, bool> load)
        {
            string dir = Path.GetDirectoryName(typeof(NativeLibraryLoader).Assembly.Location);
            if (string.IsNullOrEmpty(dir)) return;
            var candidates = new System.Collections.Generic.List<string> { Path.Combine(dir, file) };
            foreach (string rid in rids)
            {
                candidates.Add(Path.Combine(dir, "runtimes", rid, "native", file));
                candidates.Add(Path.Combine(dir, "..", "..", "runtimes", rid, "native", file));
            }
            foreach (string path in candidates)
                if (File.Exists(path) && load(path)) return;
        }

        const int RtldNow = 2, RtldGlobal = 0x100;

        [DllImport("libdl.so.2")]
        static extern IntPtr dlopen(string path, int flags);

        [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
        static extern IntPtr LoadLibraryW(string path);
    }
}
