// bcxlib for .NET: the library's functions by P/Invoke (BcxNative) and a
// safe layer over them (Bcx). The declarations of the exports are written by
// the build into BcxNative.g.cs (bindings/generate.py), which is compiled
// with this file. One source for every platform: the entry point is chosen
// when the process runs, by its platform and pointer size.
//
//   32-bit Windows   bcxlib.dll, decorated names (_bcxGetEan13CheckDigit@4), stdcall
//   64-bit Windows   bcxlib.dll, plain names, the platform's one convention
//   Linux (Mono)     libbcxlib.so (Bcxlib.dll.config maps it to libbcxlib.so.1)
//
// Texts cross as NUL-terminated byte arrays in the library's 8-bit encoding
// (each character U+0000..U+00FF is one byte); output buffers are byte arrays
// of the documented room. A result that points into a buffer is an IntPtr
// read back by hand: declared as string, the marshaller would free the
// caller's buffer as if the library had allocated it, and crash the process.
using System;
using System.Runtime.InteropServices;

namespace Bcxlib
{
    /// <summary>
    /// The exported functions one to one, under their exported names. A text
    /// argument is a NUL-terminated byte array (null for an absent text), an
    /// output buffer a byte array of the documented room. An IntPtr result is
    /// the buffer's address (or IntPtr.Zero): read it only while the buffer is
    /// pinned, for the collector may move an array once the call returns.
    /// </summary>
    public static partial class BcxNative
    {
        const string Library = "bcxlib";

        /// <summary>True in a 32-bit Windows process, where the library is stdcall with decorated names.</summary>
        public static readonly bool Stdcall32 =
            IntPtr.Size == 4 && Environment.OSVersion.Platform == PlatformID.Win32NT;
    }

    /// <summary>
    /// The library for .NET strings: texts go in as bytes of the library's
    /// 8-bit encoding, buffers are sized by the documented rooms, results
    /// come back as strings (null where the library answers null).
    /// </summary>
    public static class Bcx
    {
        /// <summary>Room for bcxConvertNumberToString's text and a remainder.</summary>
        public const int NumberRoom = 11;
        /// <summary>Room for bcxCodewordToBinary's eight bits.</summary>
        public const int CodewordRoom = 9;
        /// <summary>The least room of bcxDivStr's quotient ("0" for an empty dividend).</summary>
        public const int LeastQuotientRoom = 2;

        /// <summary>
        /// A string as a NUL-terminated text, one byte a character (null stays
        /// absent). Characters above U+00FF have no byte, and a NUL would end
        /// the text early: both are refused rather than changed.
        /// </summary>
        public static byte[] Text(string s)
        {
            if (s == null) return null;
            var bytes = new byte[s.Length + 1];
            for (int i = 0; i < s.Length; i++)
            {
                char c = s[i];
                if (c == '\0' || c > '\u00FF')
                    throw new ArgumentException($"character U+{(int)c:X4} at {i} has no place in a bcxlib text", nameof(s));
                bytes[i] = (byte)c;
            }
            return bytes;
        }

        /// <summary>The bytes of a text as a string, one character a byte.</summary>
        public static string FromBytes(byte[] bytes, int start, int count)
        {
            var chars = new char[count];
            for (int i = 0; i < count; i++) chars[i] = (char)bytes[start + i];
            return new string(chars);
        }

        /// <summary>
        /// Calls call with buffer pinned and reads the text at the address it
        /// returns, which must lie within buffer; null for IntPtr.Zero.
        /// </summary>
        public static string ReadResult(byte[] buffer, Func<IntPtr> call)
        {
            GCHandle pin = GCHandle.Alloc(buffer, GCHandleType.Pinned);
            try
            {
                IntPtr result = call();
                if (result == IntPtr.Zero) return null;
                long offset = result.ToInt64() - pin.AddrOfPinnedObject().ToInt64();
                if (offset < 0 || offset >= buffer.Length)
                    throw new InvalidOperationException("bcxlib returned an address outside the buffer it was given");
                int end = Array.IndexOf(buffer, (byte)0, (int)offset);
                if (end < 0)
                    throw new InvalidOperationException("bcxlib left its buffer without a terminating NUL");
                return FromBytes(buffer, (int)offset, end - (int)offset);
            }
            finally
            {
                pin.Free();
            }
        }

        // A fresh buffer of the room a filter needs: the text's length + 1.
        static byte[] RoomFor(byte[] text) => new byte[text == null ? 1 : text.Length];

        static string Filter(string s, Func<byte[], byte[], IntPtr> filter)
        {
            byte[] text = Text(s);
            byte[] output = RoomFor(text);
            return ReadResult(output, () => filter(text, output));
        }

        // ---- digit sums and digit tests
        public static int EvenSum(string digits) => BcxNative.bcxGetEvenSum(Text(digits));
        public static int OddSum(string digits) => BcxNative.bcxGetOddSum(Text(digits));
        public static int TotalSum(string digits) => BcxNative.bcxGetTotalSum(Text(digits));
        public static bool AreAllCharacterDigits(string text) => BcxNative.bcxAreAllCharacterDigits(Text(text)) != 0;
        public static int NumberOfDigitsAtStart(string text) => BcxNative.bcxGetNumberOfDigitsAtStart(Text(text));

        // ---- reading numbers
        public static int LongFromDouble(double value) => BcxNative.bcxGetLongFromDouble(value);
        public static int LongFromString(string text) => BcxNative.bcxGetLongFromString(Text(text));

        // ---- decimal output and long division
        public static string ConvertNumberToString(uint number)
        {
            var output = new byte[NumberRoom];
            return ReadResult(output, () => BcxNative.bcxConvertNumberToString(number, output));
        }

        /// <summary>
        /// Long division of the digit string dividend by the number divisor
        /// reads as: (quotient, remainder), both null when the library refuses
        /// (an absent text, or a divisor of 0 with a dividend). Exact for
        /// divisors 1 to 429496729.
        /// </summary>
        public static (string Quotient, string Remainder) DivStr(string dividend, string divisor)
        {
            byte[] a = Text(dividend), b = Text(divisor);
            var quotient = new byte[Math.Max(a == null ? 0 : a.Length, LeastQuotientRoom)];
            var remainder = new byte[NumberRoom];
            string q = ReadResult(quotient, () => BcxNative.bcxDivStr(a, b, quotient, remainder));
            return q == null ? (null, null) : (q, FromBytes(remainder, 0, Array.IndexOf(remainder, (byte)0)));
        }

        // ---- check characters
        public static int Ean8CheckDigit(string digits) => BcxNative.bcxGetEan8CheckDigit(Text(digits));
        public static int Ean13CheckDigit(string digits) => BcxNative.bcxGetEan13CheckDigit(Text(digits));
        public static int UpcACheckDigit(string digits) => BcxNative.bcxGetUpcACheckDigit(Text(digits));
        public static int SSCCCheckChar(string digits) => BcxNative.bcxGetSSCCCheckChar(Text(digits));
        public static int Std2Of5CheckDigit(string digits) => BcxNative.bcxGetStd2Of5CheckDigit(Text(digits));
        public static int PostnetCheckDigit(string digits) => BcxNative.bcxGetPostnetCheckDigit(Text(digits));
        public static int Supp2CheckDigit(string text) => BcxNative.bcxGetSupp2CheckDigit(Text(text));
        public static int Supp5CheckDigit(string digits) => BcxNative.bcxGetSupp5CheckDigit(Text(digits));

        // ---- character filters
        public static string Code128RefinedData(string text) => Filter(text, BcxNative.bcxGetCode128RefinedData);
        public static string FilterNumbers(string text) => Filter(text, BcxNative.bcxFilterNumbers);
        public static string FilterAlphaNum(string text) => Filter(text, BcxNative.bcxFilterAlphaNum);
        public static bool IsInputStringValid(string text) => BcxNative.bcxIsInputStringValid(Text(text)) != 0;

        // ---- character-code classification
        public static bool IsSpecialChar(string code) => BcxNative.bcxIsSpecialChar(Text(code)) != 0;
        public static bool IsTextChar(string code) => BcxNative.bcxIsTextChar(Text(code)) != 0;
        public static bool ContainsSpecialChars(string codes) => BcxNative.bcxContainsSpecialChars(Text(codes)) != 0;
        public static bool ContainsTextChars(string codes) => BcxNative.bcxContainsTextChars(Text(codes)) != 0;

        // ---- codewords, symbols and extremes
        public static string CodewordToBinary(string code)
        {
            byte[] text = Text(code);
            var output = new byte[CodewordRoom];
            return ReadResult(output, () => BcxNative.bcxCodewordToBinary(text, output));
        }

        public static int SymPos(string symbolSet, string symbol) => BcxNative.bcxGetSymPos(Text(symbolSet), Text(symbol));
        public static bool IsValidSymbol(string symbolSet, string symbol) =>
            BcxNative.bcxIsValidSymbol(Text(symbolSet), Text(symbol)) != 0;
        public static double MIN3(double a, double b, double c) => BcxNative.bcxMIN3(a, b, c);
        public static double MAX3(double a, double b, double c) => BcxNative.bcxMAX3(a, b, c);

        [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
        static extern IntPtr LoadLibraryW(string path);

        /// <summary>
        /// On Windows, loads the bcxlib.dll that fits this process from
        /// directory\x86 or directory\x64, so that an AnyCPU host finds the
        /// right one; every later call then binds to it. Call it before the
        /// first call into the library. Elsewhere it does nothing and returns
        /// false (the system's loader finds libbcxlib.so).
        /// </summary>
        public static bool LoadForThisProcess(string directory)
        {
            if (Environment.OSVersion.Platform != PlatformID.Win32NT) return false;
            string path = System.IO.Path.Combine(directory, IntPtr.Size == 8 ? "x64" : "x86", "bcxlib.dll");
            if (LoadLibraryW(path) == IntPtr.Zero)
                throw new DllNotFoundException($"{path}: error {Marshal.GetLastWin32Error()}");
            return true;
        }
    }
}
