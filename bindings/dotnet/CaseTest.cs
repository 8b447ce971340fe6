// Runs the C++ suites' case tables (the file bcx_case_rows writes) through
// the internal NativeMethods, and through Bcx where a row fits its string
// form (an export Bcx does not wrap is named in the summary): the value, or
// the exception where the library refuses, and the Try form's answer. Checks
// that the declarations match the export table and that Bcx is the
// assembly's one public type, and with Bcxlib.xml that its documentation
// describes every public member. Exits 1 on any mismatch.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text;
using Bcxlib;

static class CaseTest
{
    const byte Canary = 0x5A;  // what the C++ suites fill buffers with
    static int failures;

    static void Fail(string where, string what)
    {
        failures++;
        Console.Error.WriteLine(where + ": " + what);
    }

    class Export
    {
        public string Name;
        public int Bytes;
        public string Result;
        public string[] Params;
    }

    static readonly Dictionary<string, Type> Kinds = new Dictionary<string, Type>
    {
        {"text", typeof(byte[])}, {"buffer", typeof(byte[])}, {"int32", typeof(int)},
        {"uint32", typeof(uint)}, {"double", typeof(double)},
    };
    static readonly Dictionary<string, Type> Results = new Dictionary<string, Type>
    {
        {"int32", typeof(int)}, {"buffer", typeof(IntPtr)}, {"double", typeof(double)},
    };

    static byte[] Hex(string field)
    {
        var bytes = new byte[field.Length / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(field.Substring(2 * i, 2), 16);
        return bytes;
    }

    static byte[] TextField(string field)
    {
        if (!field.StartsWith("t:")) throw new FormatException(field);
        return Hex(field.Substring(2));
    }
    static double DoubleField(string field) => BitConverter.Int64BitsToDouble(Convert.ToInt64(field.Substring(2), 16));
    static byte[] WithNul(byte[] text) { var b = new byte[text.Length + 1]; text.CopyTo(b, 0); return b; }
    static string Latin1(byte[] bytes) => new string(bytes.Select(b => (char)b).ToArray());

    static readonly Assembly Library = typeof(Bcx).Assembly;
    static readonly Type Native = Library.GetType("Bcxlib.NativeMethods", true);
    const BindingFlags Internal = BindingFlags.NonPublic | BindingFlags.Static;

    // ---- the declarations against the export table

    static void CheckDeclarations(List<Export> exports)
    {
        var native = Native;
        var flags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;
        var exported = Library.GetExportedTypes().Select(t => t.FullName).ToList();
        if (!exported.SequenceEqual(new[] { "Bcxlib.Bcx" }))
            Fail("Bcxlib.dll", "public types " + string.Join(", ", exported) + ", the safe layer Bcxlib.Bcx alone expected");
        Type win32 = native.GetNestedType("Win32", BindingFlags.NonPublic);
        Type plain = native.GetNestedType("Plain", BindingFlags.NonPublic);
        foreach (Type cls in new[] { win32, plain })
        {
            var declared = cls.GetMethods(flags).Where(m => (m.Attributes & MethodAttributes.PinvokeImpl) != 0)
                               .Select(m => m.Name).ToList();
            var wanted = exports.Select(e => e.Name).ToList();
            if (!declared.OrderBy(n => n).SequenceEqual(wanted.OrderBy(n => n)))
                Fail(cls.Name, "declares " + string.Join(",", declared) + ", the exports are " + string.Join(",", wanted));
        }
        foreach (var e in exports)
        {
            var types = e.Params.Select(p => Kinds[p]).ToArray();
            foreach (Type cls in new[] { win32, plain })
            {
                bool stdcall = cls == win32;
                MethodInfo m = cls.GetMethod(e.Name, flags, null, types, null);
                if (m == null) { Fail(cls.Name, "no " + e.Name + "(" + string.Join(", ", e.Params) + ")"); continue; }
                var import = (DllImportAttribute)Attribute.GetCustomAttribute(m, typeof(DllImportAttribute));
                string entry = stdcall ? "_" + e.Name + "@" + e.Bytes : e.Name;
                var convention = stdcall ? CallingConvention.StdCall : CallingConvention.Cdecl;
                if (import == null || import.EntryPoint != entry || import.CallingConvention != convention || !import.ExactSpelling)
                    Fail(cls.Name + "." + e.Name, "should import " + entry + " as " + convention + " with ExactSpelling");
                if (m.ReturnType != Results[e.Result])
                    Fail(cls.Name + "." + e.Name, "returns " + m.ReturnType + ", should return " + Results[e.Result]);
                // 32-bit stack bytes: 8 for a double, 4 for anything else
                int bytes = types.Sum(t => t == typeof(double) ? 8 : 4);
                if (stdcall && bytes != e.Bytes)
                    Fail(cls.Name + "." + e.Name, "arguments take " + bytes + " bytes, the export " + e.Bytes);
            }
            MethodInfo dispatch = native.GetMethod(e.Name, Internal, null, types, null);
            if (dispatch == null || dispatch.ReturnType != Results[e.Result] || !dispatch.IsAssembly)
                Fail("NativeMethods." + e.Name, "missing, not internal, or of another signature");
        }
    }

    // ---- rows through NativeMethods, with canary-filled buffers, pinned

    // (function, argument) -> (fixed room, or 0: the first text's length + 1, at least)
    static readonly Dictionary<string, int[]> Rooms = new Dictionary<string, int[]>();

    static int Room(string fn, int index, byte[] firstText)
    {
        int[] r;
        if (!Rooms.TryGetValue(fn + "/" + index, out r)) r = new[] { 0, 1 };
        int length = firstText == null ? 0 : firstText.Length;
        return r[0] != 0 ? r[0] : Math.Max(length + 1, r[1]);
    }

    static void CheckRooms()
    {
        // The safe layer's fixed rooms, against the library's table.
        Type rooms = Library.GetType("Bcxlib.Rooms", true);
        Func<string, int> room = name => (int)rooms.GetField(name, Internal).GetValue(null);
        var want = new[] {
            ("bcxConvertNumberToString/1", room("Number"), 0), ("bcxDivStr/3", room("Number"), 0),
            ("bcxCodewordToBinary/1", room("Codeword"), 0), ("bcxDivStr/2", 0, room("LeastQuotient")) };
        foreach (var w in want)
        {
            int[] r;
            if (!Rooms.TryGetValue(w.Item1, out r) || r[0] != w.Item2 || r[1] != w.Item3)
                Fail("Bcx", "the room of " + w.Item1 + " is not the library's");
        }
        // A room of a function the safe layer wraps must be one it knows.
        foreach (var key in Rooms.Keys)
            if (Safe.ContainsKey(key.Split('/')[0]) && !want.Any(w => w.Item1 == key))
                Fail("Bcx", "the library has a room the safe layer does not know: " + key);
    }

    class Buffers : IDisposable
    {
        public readonly List<byte[]> Fresh = new List<byte[]>();
        public readonly List<(byte[] buffer, byte[] before)> InPlace = new List<(byte[], byte[])>();
        readonly List<GCHandle> pins = new List<GCHandle>();

        public byte[] Pin(byte[] b) { if (b != null) pins.Add(GCHandle.Alloc(b, GCHandleType.Pinned)); return b; }
        public byte[] Out(int room) { var b = Enumerable.Repeat(Canary, room).ToArray(); Fresh.Add(b); return Pin(b); }
        public void Same(byte[] text) => InPlace.Add((text, (byte[])text.Clone()));

        public bool Clean(bool written)
        {
            foreach (var b in Fresh)
            {
                int nul = Array.IndexOf(b, (byte)0);
                if (written && nul < 0) return false;
                for (int i = written ? nul + 1 : 0; i < b.Length; i++) if (b[i] != Canary) return false;
            }
            foreach (var pair in InPlace)
            {
                byte[] b = pair.buffer, before = pair.before;
                int start = written ? Array.IndexOf(b, (byte)0) + 1 : 0;
                for (int i = start; i < b.Length; i++) if (b[i] != before[i]) return false;
            }
            return true;
        }

        public void Dispose() { foreach (var p in pins) p.Free(); }
    }

    static string ReadAt(IntPtr p)
    {
        var bytes = new List<byte>();
        for (int i = 0; ; i++)
        {
            byte b = Marshal.ReadByte(p, i);
            if (b == 0) break;
            bytes.Add(b);
        }
        return Latin1(bytes.ToArray());
    }

    static object RunNative(Export e, string[] args, out bool clean)
    {
        using (var buffers = new Buffers())
        {
            var values = new object[args.Length];
            byte[] firstText = null;
            for (int i = 0; i < args.Length; i++)
            {
                string a = args[i], kind = e.Params[i];
                if (a == "-")
                {
                    if (kind != "text" && kind != "buffer") throw new FormatException(a);
                    values[i] = null;
                }
                else if (kind == "text")
                {
                    byte[] text = TextField(a);
                    if (firstText == null) firstText = text;
                    values[i] = buffers.Pin(WithNul(text));
                }
                else if (kind == "double") values[i] = DoubleField(a);
                else if (kind == "uint32") values[i] = uint.Parse(a.Substring(2));
                else if (a == "@out") values[i] = buffers.Out(Room(e.Name, i, firstText));
                else if (a == "@same") { buffers.Same((byte[])values[0]); values[i] = values[0]; }
                else throw new FormatException(a);
            }
            MethodInfo m = Native.GetMethod(e.Name, Internal, null, values.Select((v, i) => Kinds[e.Params[i]]).ToArray(), null);
            object got = m.Invoke(null, values);
            if (got is IntPtr)
            {
                var p = (IntPtr)got;
                // Read back while the buffers are still pinned.
                string text = p == IntPtr.Zero ? null : ReadAt(p);
                if (e.Name == "bcxDivStr" && text != null && values[3] != null)
                    text += " " + Latin1(((byte[])values[3]).TakeWhile(b => b != 0).ToArray());
                clean = buffers.Clean(p != IntPtr.Zero);
                return text ?? "(null)";
            }
            clean = buffers.Clean(false) || e.Params.All(k => k != "buffer");
            return got;
        }
    }

    // ---- rows through Bcx, where the row is a plain call of strings

    // A safe-layer method, and its Try form where it has one: the methods
    // that may refuse a present text (an empty one, a divisor of 0).
    class SafeCall
    {
        public Func<object[], object> Call;
        public Func<object[], (bool, object)> Try;
    }
    delegate bool TryInt(string s, out int result);
    delegate bool TryText(string s, out string result);

    static SafeCall Plain(Func<object[], object> call) => new SafeCall { Call = call };
    static SafeCall Check(Func<string, int> call, TryInt tryCall) => new SafeCall {
        Call = a => call((string)a[0]),
        Try = a => { int r; bool ok = tryCall((string)a[0], out r); return (ok, r); } };
    static SafeCall Text(Func<string, string> call, TryText tryCall) => new SafeCall {
        Call = a => call((string)a[0]),
        Try = a => { string r; bool ok = tryCall((string)a[0], out r); return (ok, r); } };

    static readonly Dictionary<string, SafeCall> Safe = new Dictionary<string, SafeCall>
    {
        {"bcxGetEvenSum", Plain(a => Bcx.EvenSum((string)a[0]))},
        {"bcxGetOddSum", Plain(a => Bcx.OddSum((string)a[0]))},
        {"bcxGetTotalSum", Plain(a => Bcx.TotalSum((string)a[0]))},
        {"bcxAreAllCharacterDigits", Plain(a => Bcx.AreAllCharacterDigits((string)a[0]))},
        {"bcxGetNumberOfDigitsAtStart", Plain(a => Bcx.NumberOfDigitsAtStart((string)a[0]))},
        {"bcxGetLongFromDouble", Plain(a => Bcx.LongFromDouble((double)a[0]))},
        {"bcxGetLongFromString", Plain(a => Bcx.LongFromString((string)a[0]))},
        {"bcxConvertNumberToString", Plain(a => Bcx.ConvertNumberToString((uint)a[0]))},
        {"bcxDivStr", new SafeCall {
            Call = a => { var r = Bcx.DivStr((string)a[0], (string)a[1]); return r.Quotient + " " + r.Remainder; },
            Try = a => { string q, r; bool ok = Bcx.TryDivStr((string)a[0], (string)a[1], out q, out r);
                         return (ok, ok ? q + " " + r : q ?? r); } }},
        {"bcxGetEan8CheckDigit", Check(Bcx.Ean8CheckDigit, Bcx.TryEan8CheckDigit)},
        {"bcxGetEan13CheckDigit", Check(Bcx.Ean13CheckDigit, Bcx.TryEan13CheckDigit)},
        {"bcxGetUpcACheckDigit", Check(Bcx.UpcACheckDigit, Bcx.TryUpcACheckDigit)},
        {"bcxGetSSCCCheckChar", Check(Bcx.SsccCheckDigit, Bcx.TrySsccCheckDigit)},
        {"bcxGetStd2Of5CheckDigit", Check(Bcx.Std2Of5CheckDigit, Bcx.TryStd2Of5CheckDigit)},
        {"bcxGetPostnetCheckDigit", Check(Bcx.PostnetCheckDigit, Bcx.TryPostnetCheckDigit)},
        {"bcxGetSupp2CheckDigit", Check(Bcx.Supp2CheckDigit, Bcx.TrySupp2CheckDigit)},
        {"bcxGetSupp5CheckDigit", Check(Bcx.Supp5CheckDigit, Bcx.TrySupp5CheckDigit)},
        {"bcxGetCode128RefinedData", Text(Bcx.Code128RefinedData, Bcx.TryCode128RefinedData)},
        {"bcxFilterNumbers", Text(Bcx.FilterNumbers, Bcx.TryFilterNumbers)},
        {"bcxFilterAlphaNum", Text(Bcx.FilterAlphaNum, Bcx.TryFilterAlphaNum)},
        {"bcxIsInputStringValid", Plain(a => Bcx.IsInputStringValid((string)a[0]))},
        {"bcxIsSpecialChar", Plain(a => Bcx.IsSpecialChar((string)a[0]))},
        {"bcxIsTextChar", Plain(a => Bcx.IsTextChar((string)a[0]))},
        {"bcxContainsSpecialChars", Plain(a => Bcx.ContainsSpecialChars((string)a[0]))},
        {"bcxContainsTextChars", Plain(a => Bcx.ContainsTextChars((string)a[0]))},
        {"bcxCodewordToBinary", Text(Bcx.CodewordToBinary, Bcx.TryCodewordToBinary)},
        {"bcxGetSymPos", Plain(a => Bcx.SymPos((string)a[0], (string)a[1]))},
        {"bcxIsValidSymbol", Plain(a => Bcx.IsValidSymbol((string)a[0], (string)a[1]))},
        {"bcxMIN3", Plain(a => Bcx.Min3((double)a[0], (double)a[1], (double)a[2]))},
        {"bcxMAX3", Plain(a => Bcx.Max3((double)a[0], (double)a[1], (double)a[2]))},
    };

    // The exception the safe layer must raise for a row, null where it
    // answers: an absent text always; for a method with a Try form, an
    // empty first text, or a division the library refuses. The library's
    // answer there must be its absent-input value, or the safe layer would
    // hide a real result.
    static Type Refusal(Export e, object[] values, string want, out string absentValue)
    {
        absentValue = e.Result == "buffer" ? "(null)" : e.Name == "bcxGetSSCCCheckChar" ? "0" : "-1";
        if (values.Any(v => v == null)) return typeof(ArgumentNullException);
        if (Safe[e.Name].Try == null) return null;
        if (e.Name == "bcxDivStr")
            return want == "(null)" ? typeof(DivideByZeroException) : null;
        return (string)values[0] == "" ? typeof(ArgumentException) : null;
    }

    static void CheckSafe(string where, Export e, object[] values, string want)
    {
        SafeCall s = Safe[e.Name];
        string absentValue;
        Type refusal = Refusal(e, values, want, out absentValue);
        if (refusal != null && refusal != typeof(ArgumentNullException) && want != absentValue)
            Fail(where, "Bcx refuses a text the library answers \"" + want + "\" for");
        string shown;
        try
        {
            shown = Show(s.Call(values));
        }
        catch (Exception x)
        {
            shown = x.GetType().Name;
        }
        string expected = refusal == null ? want : refusal.Name;
        if (shown != expected) Fail(where, "Bcx gave " + shown + ", expected " + expected);
        if (s.Try == null) return;
        var answer = s.Try(values);
        string tried = answer.Item1 ? Show(answer.Item2) : "false";
        if (tried != (refusal == null ? want : "false")) Fail(where, "the Try form gave " + tried + ", expected " + (refusal == null ? want : "false"));
    }

    // Texts no 8-bit text can hold: a character above U+00FF, a NUL inside.
    static void CheckUnencodable()
    {
        foreach (string text in new[] { "40063813339\u0100", "4006\03813339", "\u20AC" })
        {
            var calls = new (string, Action)[] {
                ("Ean13CheckDigit", () => Bcx.Ean13CheckDigit(text)),
                ("EvenSum", () => Bcx.EvenSum(text)),
                ("FilterNumbers", () => Bcx.FilterNumbers(text)),
                ("DivStr", () => Bcx.DivStr(text, "7")),
                ("DivStr divisor", () => Bcx.DivStr("7", text)),
                ("SymPos", () => Bcx.SymPos("ABC", text)) };
            foreach (var call in calls)
            {
                Type got = null;
                try { call.Item2(); } catch (Exception x) { got = x.GetType(); }
                if (got != typeof(ArgumentException)) Fail("unencodable " + call.Item1, "gave " + (got == null ? "a result" : got.Name));
            }
            int digit;
            string q, r;
            if (Bcx.TryEan13CheckDigit(text, out digit) || Bcx.TryDivStr(text, "7", out q, out r))
                Fail("unencodable Try", "answered true for " + text);
        }
    }

    // The safe layer always gives full-room buffers and a remainder: rows
    // with an absent or in-place buffer, or no remainder, are the raw layer's,
    // as are the rows of an export the safe layer does not wrap.
    static bool SafeFits(Export e, string[] args) =>
        Safe.ContainsKey(e.Name) && args.Select((a, i) => e.Params[i] != "buffer" || a == "@out").All(ok => ok);

    static string Show(object v)
    {
        if (v == null) return "(null)";
        if (v is bool) return (bool)v ? "1" : "0";
        if (v is double) return "d:" + BitConverter.DoubleToInt64Bits((double)v).ToString("x16");
        return Convert.ToString(v, System.Globalization.CultureInfo.InvariantCulture);
    }

    static string Expected(Export e, string expect) =>
        e.Result == "double" ? "d:" + BitConverter.DoubleToInt64Bits(DoubleField(expect)).ToString("x16")
                             : Latin1(TextField(expect));

    // ---- the XML documentation: every public type and member described

    static string DocId(MethodInfo m)
    {
        var types = m.GetParameters().Select(p => p.ParameterType.IsByRef
            ? p.ParameterType.GetElementType().FullName + "@" : p.ParameterType.FullName).ToArray();
        return "M:" + m.DeclaringType.FullName + "." + m.Name + (types.Length == 0 ? "" : "(" + string.Join(",", types) + ")");
    }

    static void CheckDocumentation(string xmlPath)
    {
        var doc = new System.Xml.XmlDocument();
        doc.Load(xmlPath);
        var summaries = new Dictionary<string, string>();
        foreach (System.Xml.XmlElement member in doc.SelectNodes("/doc/members/member"))
            summaries[member.GetAttribute("name")] = (member.SelectSingleNode("summary")?.InnerText ?? "").Trim();
        var wanted = new List<string>();
        foreach (Type t in Library.GetExportedTypes())
        {
            wanted.Add("T:" + t.FullName);
            wanted.AddRange(t.GetMethods(BindingFlags.Public | BindingFlags.Static | BindingFlags.DeclaredOnly).Select(DocId));
            wanted.AddRange(t.GetFields(BindingFlags.Public | BindingFlags.Static).Select(f => "F:" + t.FullName + "." + f.Name));
        }
        foreach (string id in wanted)
        {
            string summary;
            if (!summaries.TryGetValue(id, out summary) || summary == "")
                Fail(xmlPath, "no summary for " + id);
        }
        Console.WriteLine($"{wanted.Count} public types and members documented in {Path.GetFileName(xmlPath)}");
    }

    static int Main(string[] argv)
    {
        if (argv.Length != 1 && argv.Length != 2) { Console.Error.WriteLine("usage: bcx_dotnet_cases CASES.tsv [Bcxlib.xml]"); return 2; }
        if (argv.Length == 2) CheckDocumentation(argv[1]);
        var exports = new List<Export>();
        var rows = new List<string[]>();
        foreach (var line in File.ReadAllLines(argv[0]))
        {
            var f = line.Split('\t');
            if (f[0] == "fn") exports.Add(new Export { Name = f[1], Bytes = int.Parse(f[2]), Result = f[3], Params = f.Skip(4).ToArray() });
            else if (f[0] == "room") Rooms[f[1] + "/" + f[2]] = new[] { int.Parse(f[3]), int.Parse(f[4]) };
            else if (f[0] == "row") rows.Add(f.Skip(1).ToArray());
            else throw new FormatException(line);
        }
        if (exports.Count == 0 || rows.Count == 0) { Console.Error.WriteLine("no exports or no rows in " + argv[0]); return 2; }
        CheckDeclarations(exports);
        CheckRooms();
        CheckUnencodable();

        int native = 0, safe = 0;
        foreach (var row in rows)
        {
            string where = row[0] + " " + row[1];
            Export e = exports.First(x => x.Name == row[1]);
            string[] args = row.Skip(2).Take(row.Length - 3).ToArray();
            string want = Expected(e, row[row.Length - 1]);

            bool clean;
            object got = RunNative(e, args, out clean);
            string shown = Show(got) + (clean ? "" : " !wrote-outside");
            if (shown != want) Fail(where, "NativeMethods gave \"" + shown + "\", expected \"" + want + "\"");
            native++;

            if (SafeFits(e, args))
            {
                var values = args.Where((a, i) => e.Params[i] != "buffer").Select((a, i) =>
                    a == "-" ? null : a.StartsWith("t:") ? Latin1(TextField(a)) :
                    a.StartsWith("d:") ? (object)DoubleField(a) : uint.Parse(a.Substring(2))).ToArray();
                CheckSafe(where, e, values, want);
                safe++;
            }
        }
        var unwrapped = exports.Where(x => !Safe.ContainsKey(x.Name)).Select(x => x.Name).ToList();
        foreach (var name in Safe.Keys.Where(n => !exports.Any(x => x.Name == n)))
            Fail("Bcx", "wraps " + name + ", which is not an export");
        Console.WriteLine($"{exports.Count} declarations checked; {native} case rows through NativeMethods, {safe} through Bcx; " +
                          (unwrapped.Count == 0 ? "" : $"not in Bcx: {string.Join(", ", unwrapped)}; ") + $"{failures} failures");
        return failures == 0 ? 0 : 1;
    }
}
