// Texts between .NET strings and the library's 8-bit texts: one byte for
// each character U+0001..U+00FF, and results read back from the caller's
// buffer at the address the library returns.
using System;
using System.Runtime.InteropServices;

namespace Bcxlib
{
    internal static class Texts
    {
        /// <summary>
        /// The string as a NUL-terminated text, or null with the index of the
        /// first character that has no place in one: above U+00FF there is no
        /// byte, and a NUL would end the text early.
        /// </summary>
        internal static byte[] Encode(string s, out int unencodable)
        {
            unencodable = -1;
            var bytes = new byte[s.Length + 1];
            for (int i = 0; i < s.Length; i++)
            {
                char c = s[i];
                if (c == '\0' || c > '\u00FF')
                {
                    unencodable = i;
                    return null;
                }
                bytes[i] = (byte)c;
            }
            return bytes;
        }

        /// <summary>The bytes of a text as a string, one character a byte.</summary>
        internal static string Decode(byte[] bytes, int start, int count)
        {
            var chars = new char[count];
            for (int i = 0; i < count; i++) chars[i] = (char)bytes[start + i];
            return new string(chars);
        }

        /// <summary>The text before the first NUL of a buffer.</summary>
        internal static string Decode(byte[] buffer) => Decode(buffer, 0, Array.IndexOf(buffer, (byte)0));

        /// <summary>
        /// Calls call with buffer pinned and reads the text at the address it
        /// returns, which must lie within buffer; null for IntPtr.Zero. The
        /// collector may move an array once the call has returned, so the
        /// address is read while the pin holds.
        /// </summary>
        internal static string ReadResult(byte[] buffer, Func<IntPtr> call)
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
                return Decode(buffer, (int)offset, end - (int)offset);
            }
            finally
            {
                pin.Free();
            }
        }
    }
}
