// bcxlib for .NET: the library's functions for .NET strings. Texts go in as
// bytes of the library's 8-bit encoding (each character U+0001..U+00FF one
// byte), buffers are sized by the documented rooms, results come back as
// strings. What the library refuses raises an exception here (an absent
// text ArgumentNullException, an empty one ArgumentException, a divisor of
// 0 DivideByZeroException), and each method that may refuse a present text
// has a Try form that answers false instead.
using System;
using System.Runtime.InteropServices;

namespace Bcxlib
{
    /// <summary>
    /// Check characters of EAN-8, EAN-13, UPC-A, SSCC, Standard 2 of 5,
    /// Postnet and the 2- and 5-digit add-ons, data screening and
    /// decimal-text arithmetic for barcode encoders. Every method is
    /// stateless and may be called from any number of threads at once.
    /// </summary>
    /// <remarks>
    /// A text holds characters U+0001 to U+00FF only, each one byte of the
    /// library's 8-bit encoding; any other character raises
    /// <see cref="ArgumentException"/> (a Try form answers false). A digit string
    /// is taken as digits without validation: each character counts with its
    /// code minus 48, so characters other than '0' to '9' give odd but
    /// defined results.
    /// </remarks>
    public static class Bcx
    {
        static Bcx()
        {
            NativeLibraryLoader.Prepare();
        }

        // ---- digit sums and digit tests

        /// <summary>The sum of the digit values at positions 0, 2, 4, … of a digit string (0 for an empty one).</summary>
        /// <param name="digits">The digit string.</param>
        /// <returns>The sum; negative when characters below '0' occur.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> holds a character above U+00FF or a NUL.</exception>
        public static int EvenSum(string digits) => NativeMethods.bcxGetEvenSum(Text(digits, nameof(digits)));

        /// <summary>The sum of the digit values at positions 1, 3, 5, … of a digit string (0 for an empty one).</summary>
        /// <param name="digits">The digit string.</param>
        /// <returns>The sum; negative when characters below '0' occur.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> holds a character above U+00FF or a NUL.</exception>
        public static int OddSum(string digits) => NativeMethods.bcxGetOddSum(Text(digits, nameof(digits)));

        /// <summary>The sum of all digit values of a digit string (0 for an empty one).</summary>
        /// <param name="digits">The digit string.</param>
        /// <returns>The sum; negative when characters below '0' occur.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> holds a character above U+00FF or a NUL.</exception>
        public static int TotalSum(string digits) => NativeMethods.bcxGetTotalSum(Text(digits, nameof(digits)));

        /// <summary>Whether a text is not empty and every character is one of '0' to '9'.</summary>
        /// <param name="text">The text.</param>
        /// <returns>True for a text of ASCII digits only; false for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> holds a character above U+00FF or a NUL.</exception>
        public static bool AreAllCharacterDigits(string text) => NativeMethods.bcxAreAllCharacterDigits(Text(text, nameof(text))) != 0;

        /// <summary>The number of ASCII digits with which a text begins.</summary>
        /// <param name="text">The text.</param>
        /// <returns>The count of leading '0' to '9' characters; 0 for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> holds a character above U+00FF or a NUL.</exception>
        public static int NumberOfDigitsAtStart(string text) => NativeMethods.bcxGetNumberOfDigitsAtStart(Text(text, nameof(text)));

        // ---- reading numbers

        /// <summary>
        /// A double clamped to the 32-bit range and truncated toward zero,
        /// whatever the rounding mode: +∞ gives <see cref="int.MaxValue"/>,
        /// −∞ and NaN <see cref="int.MinValue"/>.
        /// </summary>
        /// <param name="value">The number.</param>
        /// <returns>The integer.</returns>
        public static int LongFromDouble(double value) => NativeMethods.bcxGetLongFromDouble(value);

        /// <summary>
        /// The number at the start of a text (after white space, with sign,
        /// decimal point and exponent), truncated toward zero and clamped to
        /// the 32-bit range; 0 when the text holds no number.
        /// </summary>
        /// <param name="text">The text.</param>
        /// <returns>The integer; 0 for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> holds a character above U+00FF or a NUL.</exception>
        public static int LongFromString(string text) => NativeMethods.bcxGetLongFromString(Text(text, nameof(text)));

        // ---- decimal output and long division

        /// <summary>An unsigned 32-bit number in decimal, without leading zeros.</summary>
        /// <param name="number">The number.</param>
        /// <returns>Its decimal text.</returns>
        public static string ConvertNumberToString(uint number)
        {
            var output = new byte[Rooms.Number];
            return Texts.ReadResult(output, () => NativeMethods.bcxConvertNumberToString(number, output));
        }

        /// <summary>
        /// Long division of a digit string of any length by a number text.
        /// Exact for divisors 1 to 429496729; larger ones (a negative divisor
        /// text among them) are taken modulo 2^32 and give wrapped results.
        /// </summary>
        /// <param name="dividend">The digit string divided; an empty one gives "0" remainder "0".</param>
        /// <param name="divisor">The divisor, read as <see cref="LongFromString"/> reads it.</param>
        /// <returns>The quotient without leading zeros and the remainder, in decimal.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="dividend"/> or <paramref name="divisor"/> is null.</exception>
        /// <exception cref="ArgumentException">A text holds a character above U+00FF or a NUL.</exception>
        /// <exception cref="DivideByZeroException">The dividend is not empty and the divisor reads as 0.</exception>
        public static (string Quotient, string Remainder) DivStr(string dividend, string divisor)
        {
            byte[] a = Text(dividend, nameof(dividend)), b = Text(divisor, nameof(divisor));
            string quotient, remainder;
            if (!Divide(a, b, out quotient, out remainder))
                throw new DivideByZeroException($"the divisor \"{divisor}\" reads as 0");
            return (quotient, remainder);
        }

        /// <summary>Long division as <see cref="DivStr"/> does it, answering false where that throws.</summary>
        /// <param name="dividend">The digit string divided.</param>
        /// <param name="divisor">The divisor text.</param>
        /// <param name="quotient">The quotient, or null when the division is refused.</param>
        /// <param name="remainder">The remainder, or null when the division is refused.</param>
        /// <returns>False for a null or unencodable text, or a divisor of 0 with a dividend that is not empty.</returns>
        public static bool TryDivStr(string dividend, string divisor, out string quotient, out string remainder)
        {
            quotient = remainder = null;
            byte[] a, b;
            return TryText(dividend, out a) && TryText(divisor, out b) && Divide(a, b, out quotient, out remainder);
        }

        static bool Divide(byte[] dividend, byte[] divisor, out string quotient, out string remainder)
        {
            // The quotient has at most the dividend's length; "0" needs 2.
            var q = new byte[Math.Max(dividend.Length, Rooms.LeastQuotient)];
            var r = new byte[Rooms.Number];
            // Both texts and the quotient buffer are present: null means a divisor of 0.
            quotient = Texts.ReadResult(q, () => NativeMethods.bcxDivStr(dividend, divisor, q, r));
            remainder = quotient == null ? null : Texts.Decode(r);
            return quotient != null;
        }

        // ---- check characters

        /// <summary>The check digit of the 7 data digits of an EAN-8 code (longer data is cut, shorter padded with '0' on the right).</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int Ean8CheckDigit(string digits) => NativeMethods.bcxGetEan8CheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of an EAN-8 code as <see cref="Ean8CheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryEan8CheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetEan8CheckDigit, out checkDigit);

        /// <summary>The check digit of the 12 data digits of an EAN-13 code (longer data is cut, shorter padded with '0' on the right).</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int Ean13CheckDigit(string digits) => NativeMethods.bcxGetEan13CheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of an EAN-13 code as <see cref="Ean13CheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryEan13CheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetEan13CheckDigit, out checkDigit);

        /// <summary>The check digit of the 11 data digits of a UPC-A code (longer data is cut, shorter padded with '0' on the right).</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int UpcACheckDigit(string digits) => NativeMethods.bcxGetUpcACheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of a UPC-A code as <see cref="UpcACheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryUpcACheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetUpcACheckDigit, out checkDigit);

        /// <summary>The check digit of an SSCC's data digits, the whole text weighted.</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int SsccCheckDigit(string digits) => NativeMethods.bcxGetSSCCCheckChar(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of an SSCC as <see cref="SsccCheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TrySsccCheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetSSCCCheckChar, out checkDigit);

        /// <summary>The check digit of the data digits of a Standard 2 of 5 code, any number of them.</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int Std2Of5CheckDigit(string digits) => NativeMethods.bcxGetStd2Of5CheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of a Standard 2 of 5 code as <see cref="Std2Of5CheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryStd2Of5CheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetStd2Of5CheckDigit, out checkDigit);

        /// <summary>The check digit of the data digits of a Postnet code, any number of them.</summary>
        /// <param name="digits">The data digits.</param>
        /// <returns>The check digit, 0 to 9.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int PostnetCheckDigit(string digits) => NativeMethods.bcxGetPostnetCheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of a Postnet code as <see cref="PostnetCheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The data digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryPostnetCheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetPostnetCheckDigit, out checkDigit);

        /// <summary>The check value of a 2-digit add-on: its number's remainder by 4, truncated toward zero.</summary>
        /// <param name="text">The add-on's number text.</param>
        /// <returns>The check value, 0 to 3 for digit data, −3 to 0 for a negative number.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int Supp2CheckDigit(string text) => NativeMethods.bcxGetSupp2CheckDigit(NonEmpty(text, nameof(text)));

        /// <summary>The check value of a 2-digit add-on as <see cref="Supp2CheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="text">The add-on's number text.</param>
        /// <param name="checkDigit">The check value, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TrySupp2CheckDigit(string text, out int checkDigit) =>
            TryCheck(text, NativeMethods.bcxGetSupp2CheckDigit, out checkDigit);

        /// <summary>The check digit of the digits of a 5-digit add-on.</summary>
        /// <param name="digits">The add-on's digits.</param>
        /// <returns>The check digit, 0 to 9 for digit data, −9 to 0 when the weighted sum is negative.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="digits"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="digits"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static int Supp5CheckDigit(string digits) => NativeMethods.bcxGetSupp5CheckDigit(NonEmpty(digits, nameof(digits)));

        /// <summary>The check digit of a 5-digit add-on as <see cref="Supp5CheckDigit"/> gives it, answering false where that throws.</summary>
        /// <param name="digits">The add-on's digits.</param>
        /// <param name="checkDigit">The check digit, or 0 when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TrySupp5CheckDigit(string digits, out int checkDigit) =>
            TryCheck(digits, NativeMethods.bcxGetSupp5CheckDigit, out checkDigit);

        // ---- character filters

        /// <summary>The printable ASCII characters (U+0020 to U+007E) of a text, in order.</summary>
        /// <param name="text">The text.</param>
        /// <returns>The characters kept; empty when none is.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static string Code128RefinedData(string text) => Filter(NonEmpty(text, nameof(text)), NativeMethods.bcxGetCode128RefinedData);

        /// <summary>The printable ASCII characters of a text as <see cref="Code128RefinedData"/> gives them, answering false where that throws.</summary>
        /// <param name="text">The text.</param>
        /// <param name="refined">The characters kept, or null when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryCode128RefinedData(string text, out string refined) =>
            TryFilter(text, NativeMethods.bcxGetCode128RefinedData, out refined);

        /// <summary>The ASCII digits of a text, in order.</summary>
        /// <param name="text">The text.</param>
        /// <returns>The digits kept; empty when none is.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static string FilterNumbers(string text) => Filter(NonEmpty(text, nameof(text)), NativeMethods.bcxFilterNumbers);

        /// <summary>The ASCII digits of a text as <see cref="FilterNumbers"/> gives them, answering false where that throws.</summary>
        /// <param name="text">The text.</param>
        /// <param name="digits">The digits kept, or null when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryFilterNumbers(string text, out string digits) =>
            TryFilter(text, NativeMethods.bcxFilterNumbers, out digits);

        /// <summary>The ASCII letters and digits of a text, in order.</summary>
        /// <param name="text">The text.</param>
        /// <returns>The characters kept; empty when none is.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static string FilterAlphaNum(string text) => Filter(NonEmpty(text, nameof(text)), NativeMethods.bcxFilterAlphaNum);

        /// <summary>The ASCII letters and digits of a text as <see cref="FilterAlphaNum"/> gives them, answering false where that throws.</summary>
        /// <param name="text">The text.</param>
        /// <param name="alphaNum">The characters kept, or null when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryFilterAlphaNum(string text, out string alphaNum) =>
            TryFilter(text, NativeMethods.bcxFilterAlphaNum, out alphaNum);

        /// <summary>Whether a text is not empty and begins with a printable ASCII character; later characters are not examined.</summary>
        /// <param name="text">The text.</param>
        /// <returns>True when the first character is U+0020 to U+007E; false for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="text"/> holds a character above U+00FF or a NUL.</exception>
        public static bool IsInputStringValid(string text) => NativeMethods.bcxIsInputStringValid(Text(text, nameof(text))) != 0;

        // ---- character-code classification

        /// <summary>Whether a code text (a character code in decimal) names a special code, −4 to 31 or 127 to 255; a text holding no number reads as the code 0.</summary>
        /// <param name="code">The code text.</param>
        /// <returns>True for a special code; false for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="code"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="code"/> holds a character above U+00FF or a NUL.</exception>
        public static bool IsSpecialChar(string code) => NativeMethods.bcxIsSpecialChar(Text(code, nameof(code))) != 0;

        /// <summary>Whether a code text (a character code in decimal) names a text character, 32 to 47 or 58 to 126.</summary>
        /// <param name="code">The code text.</param>
        /// <returns>True for a text character; false for an empty text.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="code"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="code"/> holds a character above U+00FF or a NUL.</exception>
        public static bool IsTextChar(string code) => NativeMethods.bcxIsTextChar(Text(code, nameof(code))) != 0;

        /// <summary>Whether any code of a list of code texts separated by spaces is a special code; empty tokens are passed over.</summary>
        /// <param name="codes">The code list.</param>
        /// <returns>True when one code is special; false for an empty list.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="codes"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="codes"/> holds a character above U+00FF or a NUL.</exception>
        public static bool ContainsSpecialChars(string codes) => NativeMethods.bcxContainsSpecialChars(Text(codes, nameof(codes))) != 0;

        /// <summary>Whether any code of a list of code texts separated by spaces is a text character.</summary>
        /// <param name="codes">The code list.</param>
        /// <returns>True when one code is a text character; false for an empty list.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="codes"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="codes"/> holds a character above U+00FF or a NUL.</exception>
        public static bool ContainsTextChars(string codes) => NativeMethods.bcxContainsTextChars(Text(codes, nameof(codes))) != 0;

        // ---- codewords, symbols and extremes

        /// <summary>The low eight bits of a code text's number in two's complement, bit 7 first.</summary>
        /// <param name="code">The code text, read as <see cref="LongFromString"/> reads it.</param>
        /// <returns>Eight characters '0' and '1'.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="code"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="code"/> is empty, or holds a character above U+00FF or a NUL.</exception>
        public static string CodewordToBinary(string code) => Codeword(NonEmpty(code, nameof(code)));

        /// <summary>The binary digits of a codeword as <see cref="CodewordToBinary"/> gives them, answering false where that throws.</summary>
        /// <param name="code">The code text.</param>
        /// <param name="bits">The eight binary digits, or null when refused.</param>
        /// <returns>False for a null, empty or unencodable text.</returns>
        public static bool TryCodewordToBinary(string code, out string bits)
        {
            byte[] text;
            bits = TryNonEmpty(code, out text) ? Codeword(text) : null;
            return bits != null;
        }

        static string Codeword(byte[] text)
        {
            var output = new byte[Rooms.Codeword];
            return Texts.ReadResult(output, () => NativeMethods.bcxCodewordToBinary(text, output));
        }

        /// <summary>
        /// The offset of a symbol's first occurrence in a symbol set, compared
        /// byte for byte. 0 also when the symbol does not occur:
        /// <see cref="IsValidSymbol"/> tells the two apart.
        /// </summary>
        /// <param name="symbolSet">The text searched.</param>
        /// <param name="symbol">The text sought; an empty one occurs at 0.</param>
        /// <returns>The offset, or 0.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="symbolSet"/> or <paramref name="symbol"/> is null.</exception>
        /// <exception cref="ArgumentException">A text holds a character above U+00FF or a NUL.</exception>
        public static int SymPos(string symbolSet, string symbol) =>
            NativeMethods.bcxGetSymPos(Text(symbolSet, nameof(symbolSet)), Text(symbol, nameof(symbol)));

        /// <summary>Whether a symbol occurs in a symbol set, compared byte for byte.</summary>
        /// <param name="symbolSet">The text searched.</param>
        /// <param name="symbol">The text sought; an empty one occurs in every set.</param>
        /// <returns>True when it occurs.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="symbolSet"/> or <paramref name="symbol"/> is null.</exception>
        /// <exception cref="ArgumentException">A text holds a character above U+00FF or a NUL.</exception>
        public static bool IsValidSymbol(string symbolSet, string symbol) =>
            NativeMethods.bcxIsValidSymbol(Text(symbolSet, nameof(symbolSet)), Text(symbol, nameof(symbol))) != 0;

        /// <summary>
        /// The least of three values: start with <paramref name="a"/>;
        /// <paramref name="b"/> replaces it unless b &gt;= a, then
        /// <paramref name="c"/> the candidate unless c &gt;= it. A tie keeps the
        /// earlier value (+0.0 against −0.0 too); a failed comparison with a
        /// NaN takes the later value.
        /// </summary>
        /// <param name="a">The first value, the first candidate.</param>
        /// <param name="b">The second value.</param>
        /// <param name="c">The third value.</param>
        /// <returns>One of the three.</returns>
        public static double Min3(double a, double b, double c) => NativeMethods.bcxMIN3(a, b, c);

        /// <summary>The greatest of three values: a later value replaces the candidate only when strictly greater, so a tie keeps the earlier value and a NaN is never taken over the candidate, though a NaN in <paramref name="a"/> stays.</summary>
        /// <param name="a">The first value, the first candidate.</param>
        /// <param name="b">The second value.</param>
        /// <param name="c">The third value.</param>
        /// <returns>One of the three.</returns>
        public static double Max3(double a, double b, double c) => NativeMethods.bcxMAX3(a, b, c);

        // ---- loading

        [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
        static extern IntPtr LoadLibraryW(string path);

        /// <summary>
        /// On Windows, loads the bcxlib.dll that fits this process from
        /// directory\x86 or directory\x64, so that an AnyCPU host finds the
        /// right one; every later call then binds to it. Call it before the
        /// first other call. Elsewhere it does nothing.
        /// </summary>
        /// <param name="directory">The folder that holds x86\bcxlib.dll and x64\bcxlib.dll.</param>
        /// <returns>True when a DLL was loaded; false off Windows.</returns>
        /// <exception cref="DllNotFoundException">The DLL of this process's architecture does not load.</exception>
        public static bool LoadForThisProcess(string directory)
        {
            if (Environment.OSVersion.Platform != PlatformID.Win32NT) return false;
            string path = System.IO.Path.Combine(directory, IntPtr.Size == 8 ? "x64" : "x86", "bcxlib.dll");
            if (LoadLibraryW(path) == IntPtr.Zero)
                throw new DllNotFoundException($"{path}: error {Marshal.GetLastWin32Error()}");
            return true;
        }

        // ---- texts in, refusals out

        // A text the library can take: null raises ArgumentNullException, a
        // character without a byte ArgumentException.
        static byte[] Text(string s, string name)
        {
            if (s == null) throw new ArgumentNullException(name);
            int bad;
            byte[] bytes = Texts.Encode(s, out bad);
            if (bytes == null)
                throw new ArgumentException($"character U+{(int)s[bad]:X4} at {bad} has no place in a bcxlib text", name);
            return bytes;
        }

        // The same, refusing an empty text as the library does.
        static byte[] NonEmpty(string s, string name)
        {
            byte[] bytes = Text(s, name);
            if (bytes.Length == 1) throw new ArgumentException("the text is empty", name);
            return bytes;
        }

        static bool TryText(string s, out byte[] bytes)
        {
            int bad;
            bytes = s == null ? null : Texts.Encode(s, out bad);
            return bytes != null;
        }

        static bool TryNonEmpty(string s, out byte[] bytes) => TryText(s, out bytes) && bytes.Length > 1;

        static bool TryCheck(string digits, Func<byte[], int> calculator, out int checkDigit)
        {
            byte[] text;
            bool ok = TryNonEmpty(digits, out text);
            checkDigit = ok ? calculator(text) : 0;
            return ok;
        }

        // A filter's output has at most the text's length.
        static string Filter(byte[] text, Func<byte[], byte[], IntPtr> filter)
        {
            var output = new byte[text.Length];
            return Texts.ReadResult(output, () => filter(text, output));
        }

        static bool TryFilter(string s, Func<byte[], byte[], IntPtr> filter, out string result)
        {
            byte[] text;
            result = TryNonEmpty(s, out text) ? Filter(text, filter) : null;
            return result != null;
        }
    }

    /// <summary>The rooms of the library's fixed-size output buffers.</summary>
    internal static class Rooms
    {
        /// <summary>bcxConvertNumberToString's text, and a remainder of bcxDivStr.</summary>
        internal const int Number = 11;
        /// <summary>bcxCodewordToBinary's eight bits.</summary>
        internal const int Codeword = 9;
        /// <summary>The least room of bcxDivStr's quotient ("0" for an empty dividend).</summary>
        internal const int LeastQuotient = 2;
    }
}
