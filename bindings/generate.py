#!/usr/bin/env python3
"""Writes the bindings' declarations of every export, so that an export added
to the library needs no edit here:

  _exports.py      the Python package's export description: each export's
                   argument bytes and kinds (its ctypes prototype), the rooms
  _functions.py    bcxlib.raw's functions, one per export, typed
  NativeMethods.g.cs  the .NET P/Invoke declarations (internal): decorated
                   names with StdCall and plain names with Cdecl, and the
                   call that chooses between them

The exports, their argument bytes, the kinds of their results and arguments
and the buffers' rooms come from the description bcx_case_rows writes (the
'fn' and 'room' lines of cases.tsv: the export table and the header's types,
as the compiler sees them); the public header gives only what a compiler
cannot: the arguments' names and each function's comment.

Standard library only.
"""
import argparse
import os
import re
import sys
import textwrap


def read_description(path):
    """[(name, bytes, result, [kinds])] and {(name, arg): (fixed, least)}."""
    exports, rooms = [], {}
    with open(path, encoding="ascii") as f:
        for line in f:
            kind, *fields = line.rstrip("\n").split("\t")
            if kind == "fn":
                exports.append((fields[0], int(fields[1]), fields[2], fields[3:]))
            elif kind == "room":
                rooms[(fields[0], int(fields[1]))] = (int(fields[2]), int(fields[3]))
    if not exports:
        sys.exit(f"{path}: no exports")
    return exports, rooms


def read_header(path):
    """{name: ([argument names], comment)} of the header's functions."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = {}
    decl = r"/\*((?:(?!\*/).)*)\*/\s*BCX_API[^;]*?BCX_CALL\s+(\w+)\s*\((.*?)\)\s*BCX_NOEXCEPT\s*;"
    for m in re.finditer(decl, text, re.S):
        comment = re.sub(r"\s+", " ", re.sub(r"\n\s*\*", " ", m[1])).strip()
        names = [re.search(r"(\w+)\s*$", p)[1] for p in m[3].split(",") if p.strip()]
        found[m[2]] = (names, comment)
    return found


def merge(exports, header):
    """The exports with their arguments' names and comments."""
    merged = []
    for name, size, result, kinds in exports:
        if name not in header:
            sys.exit(f"generate: {name} has no commented declaration in the header")
        names, comment = header[name]
        if len(names) != len(kinds):
            sys.exit(f"generate: {name} has {len(kinds)} arguments, the header names {len(names)}")
        merged.append((name, size, result, list(zip(names, kinds)), comment))
    return merged


GENERATED = "Written by bindings/generate.py from the export table and the public header: do not edit."

# ---- Python -------------------------------------------------------------------

PY_ARGS = {"text": "Text", "buffer": "Buffer", "int32": "int", "uint32": "int", "double": "float"}


def python_result(result, params):
    buffers = sum(kind == "buffer" for _, kind in params)
    if result == "buffer" and buffers > 1:
        # the text the result points to, then each further buffer's (None when absent)
        return "call_texts", "Optional[Tuple[bytes" + ", Optional[bytes]" * (buffers - 1) + "]]"
    return {"int32": ("call_int", "int"), "uint32": ("call_int", "int"), "double": ("call_double", "float"),
            "buffer": ("call_text", "Optional[bytes]")}[result]


def python_exports(exports, rooms):
    lines = ['"""The library\'s exports: name, argument bytes, the kind of the result and of each',
             "argument; the rooms of the output buffers.", "", f'{GENERATED}"""',
             "from typing import Dict, Tuple", "",
             "EXPORTS: Tuple[Tuple[str, int, str, Tuple[str, ...]], ...] = ("]
    for name, size, result, params, _ in exports:
        lines.append(f"    {(name, size, result, tuple(kind for _, kind in params))!r},")
    lines += [")", "",
              "# (function, argument) -> (fixed room, or 0: the first text's length + 1, at least)",
              "ROOMS: Dict[Tuple[str, int], Tuple[int, int]] = {"]
    lines += [f'    ("{fn}", {arg}): ({fixed}, {least}),' for (fn, arg), (fixed, least) in rooms.items()]
    lines.append("}")
    return "\n".join(lines) + "\n"


def docstring(comment):
    """The header's comment as an indented docstring."""
    text = comment.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    if text.endswith('"'):
        text += " "
    lines = textwrap.wrap(text, 100, initial_indent='    """', subsequent_indent="    ")
    return "\n".join(lines) + ('"""' if len(lines) == 1 else '\n    """')


def python_functions(exports):
    lines = [f'"""bcxlib.raw\'s functions. {GENERATED}"""',
             "from __future__ import annotations", "", "from typing import Optional, Tuple, cast", "",
             "from bcxlib._calls import ROOM, Buffer, Text, call_double, call_int, call_text, call_texts", ""]
    for name, _, result, params, comment in exports:
        args = []
        for i, (arg, kind) in enumerate(params):
            # a buffer is ROOM by default where every later argument is a buffer too
            default = kind == "buffer" and all(k == "buffer" for _, k in params[i:])
            args.append(f"{arg}: {PY_ARGS[kind]}" + (" = ROOM" if default else ""))
        call, returns = python_result(result, params)
        invoke = f'{call}("{name}"' + "".join(f", {arg}" for arg, _ in params) + ")"
        if call == "call_texts":
            invoke = f'cast("{returns}", {invoke})'
        lines += ["", f"def {name}({', '.join(args)}) -> {returns}:",
                  docstring(comment), f"    return {invoke}", ""]
    lines += ["__all__ = ["] + [f'    "{name}",' for name, *_ in exports] + ["]"]
    return "\n".join(lines) + "\n"


# ---- C# -----------------------------------------------------------------------

CS_ARGS = {"text": "byte[]", "buffer": "byte[]", "int32": "int", "uint32": "uint", "double": "double"}
CS_RESULTS = {"buffer": "IntPtr", "int32": "int", "uint32": "uint", "double": "double"}
# C# keywords among the header's argument names; "out" keeps the name it had when written by hand.
CS_KEYWORDS = {"out": "output", "in": "input", "ref": "reference", "string": "text", "params": "parameters",
               "object": "value", "base": "basis", "fixed": "fixedValue", "lock": "lockValue"}


def csharp(exports):
    dispatch, win32, plain = [], [], []
    for name, size, result, params, _ in exports:
        ret = CS_RESULTS[result]
        names = [CS_KEYWORDS.get(arg, arg) for arg, _ in params]
        decl = ", ".join(f"{CS_ARGS[kind]} {n}" for n, (_, kind) in zip(names, params))
        call = f"{name}({', '.join(names)})"
        # Not inlined: Mono resolves a P/Invoke when it compiles its caller,
        # which must come after the safe layer's static constructor has
        # found the library (NativeLibraryLoader.cs).
        dispatch += ["        [MethodImpl(MethodImplOptions.NoInlining)]",
                     f"        internal static {ret} {name}({decl}) =>",
                     f"            Stdcall32 ? Win32.{call} : Plain.{call};"]
        for out, entry, convention in ((win32, f"_{name}@{size}", "StdCall"), (plain, name, "Cdecl")):
            out += [f'            [DllImport(Library, EntryPoint = "{entry}", CallingConvention = '
                    f'CallingConvention.{convention}, ExactSpelling = true)]',
                    f"            public static extern {ret} {name}({decl});"]
    return "\n".join([
        f"// bcxlib's exports by P/Invoke. {GENERATED}",
        "// NativeMethods.cs holds the rest of NativeMethods (Library, Stdcall32); Bcx.cs the safe layer.",
        "using System;",
        "using System.Runtime.CompilerServices;",
        "using System.Runtime.InteropServices;",
        "",
        "namespace Bcxlib",
        "{",
        "    internal static partial class NativeMethods",
        "    {",
        *dispatch,
        "",
        "        // The 32-bit Windows DLL exports each function only as \"_\" NAME \"@\" BYTES.",
        "        static class Win32",
        "        {",
        *win32,
        "        }",
        "",
        "        // Everywhere else the names are plain and there is one convention.",
        "        static class Plain",
        "        {",
        *plain,
        "        }",
        "    }",
        "}",
    ]) + "\n"


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--cases", required=True, help="the description bcx_case_rows writes (cases.tsv)")
    p.add_argument("--header", required=True, help="include/bcxlib.h")
    p.add_argument("--python-out", required=True, help="where _exports.py and _functions.py go")
    p.add_argument("--csharp-out", required=True, help="the C# file to write")
    args = p.parse_args()
    exports, rooms = read_description(args.cases)
    merged = merge(exports, read_header(args.header))
    os.makedirs(args.python_out, exist_ok=True)
    write(os.path.join(args.python_out, "_exports.py"), python_exports(merged, rooms))
    write(os.path.join(args.python_out, "_functions.py"), python_functions(merged))
    os.makedirs(os.path.dirname(os.path.abspath(args.csharp_out)), exist_ok=True)
    write(args.csharp_out, csharp(merged))


if __name__ == "__main__":
    main()
