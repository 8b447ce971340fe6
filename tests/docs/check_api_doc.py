#!/usr/bin/env python3
"""Checks docs/api.md against the library it documents.

  reference  every function once, in the header's order, with the header's
             exact prototype, its decorated Windows name, the rows Arguments,
             Result, Absent input, Buffer room and Examples; every example
             call is made through ctypes and must give the documented result;
             each buffer's room as src/frame/buffer_sizes.h gives it, in the
             reference and in the header's comment; the number of functions
             the introduction states
  c          the C example compiles as strict C99 and prints the documented
             output
  python     the Python example prints the documented output
  csharp     the C# excerpts stand in bindings/dotnet's sources and the
             generated NativeMethods.g.cs as shown; each DllImport there names
             an export, decorated with StdCall or plain with Cdecl, with the
             header's types and argument bytes, every export both ways; with
             --assembly, --mcs and --mono the host example, built against the
             assembly, prints the documented output (and with --expect-rid
             loads the library of a NuGet package's runtimes/ folder)

Standard library only.
"""
import argparse
import ast
import ctypes
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

# ---- the sources of truth -------------------------------------------------


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def exports(path):
    """[(name, bytes)] from exports.inc, in its order."""
    return [(m[1], int(m[2])) for m in re.finditer(r"^BCX_EXPORT\((\w+), *(\d+)\)", read(path), re.M)]


def buffer_rooms(path):
    """{(name, argument index): (fixed, least)} from src/frame/buffer_sizes.h."""
    text = read(path)
    constants = {m[1]: int(m[2]) for m in re.finditer(r"constexpr std::size_t (k\w+) = (\d+);", text)}
    value = lambda v: constants[v] if v in constants else int(v)
    table = re.search(r"kBufferRooms\[\] = \{(.*?)\n\};", text, re.S)
    if not table:
        sys.exit(f"{path}: no kBufferRooms table")
    return {(m[1], int(m[2])): (value(m[3]), value(m[4]))
            for m in re.finditer(r'\{"(\w+)", (\d+), (\w+), (\w+)\}', table[1])}


def header_comments(path):
    """{name: the comment before its declaration, on one line}."""
    comments = {}
    for m in re.finditer(r"/\*((?:(?!\*/).)*)\*/\s*BCX_API[^;]*?BCX_CALL\s+(\w+)\s*\(", read(path), re.S):
        comments[m[2]] = re.sub(r"\s+", " ", re.sub(r"\n\s*\*", " ", m[1])).strip()
    return comments


def normalise(decl):
    return re.sub(r"\s*([(),*])\s*", r"\1", re.sub(r"\s+", " ", decl)).strip()


def header_declarations(path):
    """{name: (return type, [parameter declarations], normalised prototype)}, in order."""
    text = re.sub(r"/\*.*?\*/", " ", read(path), flags=re.S)
    decls = {}
    for m in re.finditer(r"^BCX_API\s+(.+?)\s*BCX_CALL\s+(\w+)\s*\((.*?)\)\s*BCX_NOEXCEPT\s*;", text, re.S | re.M):
        ret, name, params = m[1].strip(), m[2], [p.strip() for p in m[3].split(",")]
        decls[name] = (normalise(ret), [normalise(p) for p in params],
                       normalise(f"{ret} {name}({', '.join(params)});"))
    return decls


def param_type(param):
    """The type of one parameter declaration: 'const char* text' -> 'const char*'."""
    return normalise(re.sub(r"\s*\w+$", "", param))


ARG_BYTES = {"const char*": 4, "char*": 4, "int32_t": 4, "uint32_t": 4, "double": 8}
CTYPES = {"const char*": ctypes.c_char_p, "char*": ctypes.c_char_p, "int32_t": ctypes.c_int32,
          "uint32_t": ctypes.c_uint32, "double": ctypes.c_double}


def doc_sections(doc):
    """[(name, body)] of the '#### bcxName' sections, in document order."""
    parts = re.split(r"^#### (\S+)\s*$", doc, flags=re.M)
    sections = []
    for i in range(1, len(parts), 2):
        body = re.split(r"^#{1,4} ", parts[i + 1], maxsplit=1, flags=re.M)[0]
        sections.append((parts[i], body))
    return sections


def table_rows(body):
    rows = {}
    for m in re.finditer(r"^\| *([^|]+?) *\| *(.*?) *\|$", body, re.M):
        rows[m[1]] = m[2]
    return rows


def marked_block(doc, marker):
    """The fenced block right after '<!-- marker -->'."""
    m = re.search(r"<!-- " + re.escape(marker) + r" -->\s*```[\w-]*\n(.*?)^```", doc, re.S | re.M)
    if not m:
        sys.exit(f"docs: no block marked '<!-- {marker} -->'")
    return m[1]


# ---- checks ---------------------------------------------------------------

failures = []


def fail(message):
    failures.append(message)


def value_of(node):
    """An example's argument or expected value, from its parsed form."""
    if isinstance(node, ast.Constant):
        return node.value.encode("latin-1") if isinstance(node.value, str) else node.value
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
        return -value_of(node.operand)
    if isinstance(node, ast.Name):
        return {"NULL": None, "NAN": math.nan, "INFINITY": math.inf}.get(node.id, ("buffer", node.id))
    raise ValueError(ast.dump(node))


def parse_value(text):
    return value_of(ast.parse(text, mode="eval").body)


def same_double(got, want):
    if isinstance(want, float) and math.isnan(want):
        return math.isnan(got)
    return struct.pack("<d", got) == struct.pack("<d", float(want))


def run_example(lib, decls, name, call, want, want_r):
    ret, params, _ = decls[name]
    tree = ast.parse(call, mode="eval").body
    if not isinstance(tree, ast.Call) or tree.func.id != name:
        fail(f"{name}: example '{call}' does not call {name}")
        return
    types = [param_type(p) for p in params]
    if len(tree.args) != len(types):
        fail(f"{name}: example '{call}' has {len(tree.args)} arguments, the function {len(types)}")
        return
    args, buffers = [], {}
    for node, t in zip(tree.args, types):
        v = value_of(node)
        if isinstance(v, tuple):  # an output buffer
            buf = ctypes.create_string_buffer(b"\x7f" * 63, 64)
            buffers[v[1]] = buf
            args.append(buf)
        elif t.endswith("*"):
            args.append(v)
        else:
            args.append(CTYPES[t](v))
    fn = getattr(lib, name)
    fn.argtypes = [CTYPES[t] for t in types]
    fn.restype = ctypes.c_void_p if ret == "char*" else CTYPES[ret]
    got = fn(*args)
    expected = parse_value(want)
    if ret == "char*":
        if expected is None:
            ok = got is None
            shown = "NULL" if got is None else repr(ctypes.string_at(got))
        else:
            addresses = [ctypes.addressof(b) for b in buffers.values()]
            ok = got in addresses and ctypes.string_at(got) == expected
            shown = "NULL" if got is None else repr(ctypes.string_at(got))
    elif ret == "double":
        ok, shown = same_double(got, expected), repr(got)
    else:
        ok, shown = got == expected, repr(got)
    if not ok:
        fail(f"{name}: {call} gives {shown}, the reference says {want}")
    if want_r is not None and buffers.get("r") is not None and buffers["r"].value != parse_value(want_r):
        fail(f"{name}: {call} leaves r = {buffers['r'].value!r}, the reference says {want_r}")


def param_name(param):
    return re.search(r"(\w+)$", param)[1]


def check_rooms(name, params, row, comment, rooms):
    """The Buffer room row and the header's comment against buffer_sizes.h."""
    types = [param_type(p) for p in params]
    texts = [param_name(p) for p, t in zip(params, types) if t == "const char*"]
    buffers = [(i, param_name(p)) for i, (p, t) in enumerate(zip(params, types)) if t == "char*"]
    if not buffers:
        if row != "none written":
            fail(f"{name}: writes no buffer, the Buffer room row says {row!r}")
        return
    for i, buf in buffers:
        fixed, least = rooms.get((name, i), (0, 1))
        if fixed:
            doc, header = [f"`{buf}`: {fixed} characters"], [f"room: {fixed})", f"room for {fixed} characters"]
        else:
            text = texts[0] if texts else "?"
            doc = [f"`{buf}`: the {text}'s length + 1 characters" + (f", at least {least}" if least > 1 else "")]
            header = [f"room: strlen({text}) + 1" + (f", at least {least}" if least > 1 else "")]
        if not any(d in row for d in doc):
            fail(f"{name}: the Buffer room row does not say {doc[0]!r} (buffer_sizes.h): {row!r}")
        if not any(h in comment for h in header):
            fail(f"{name}: the header's comment does not say {header[0]!r} (buffer_sizes.h): {comment!r}")


def check_reference(args):
    table = exports(args.exports)
    decls = header_declarations(args.header)
    comments = header_comments(args.header)
    rooms = buffer_rooms(args.rooms)
    doc = read(args.doc)
    sections = doc_sections(doc)
    lib = ctypes.CDLL(args.lib)

    stated = re.search(r"library of (\d+) stateless functions", doc)
    if not stated or int(stated[1]) != len(table):
        fail(f"the introduction states {stated[1] if stated else 'no'} functions, exports.inc holds {len(table)}")
    for key in rooms:
        if key[0] not in dict(table):
            fail(f"buffer_sizes.h names {key[0]}, which exports.inc does not hold")

    names = [n for n, _ in table]
    if list(decls) != names:
        fail(f"header and export table differ in names or order:\n  {list(decls)}\n  {names}")
    documented = [n for n, _ in sections]
    if documented != list(decls):
        fail(f"reference sections are not the header's functions in its order:\n  {documented}\n  {list(decls)}")

    bytes_of = dict(table)
    examples = 0
    for name, body in sections:
        if name not in decls:
            continue
        ret, params, prototype = decls[name]
        m = re.search(r"```c\n(.*?)\n```", body, re.S)
        if not m or normalise(m[1]) != prototype:
            fail(f"{name}: prototype in the reference is {m[1] if m else 'missing'!r}, header has {prototype!r}")
        rows = table_rows(body)
        for row in ("Windows export", "Arguments", "Result", "Absent input", "Buffer room", "Examples"):
            if not rows.get(row):
                fail(f"{name}: no '{row}' row")
        check_rooms(name, params, rows.get("Buffer room", ""), comments.get(name, ""), rooms)
        arg_bytes = sum(ARG_BYTES[param_type(p)] for p in params)
        if arg_bytes != bytes_of.get(name):
            fail(f"{name}: arguments take {arg_bytes} bytes, exports.inc says {bytes_of.get(name)}")
        want_export = f"`_{name}@{bytes_of.get(name)}`"
        if rows.get("Windows export") != want_export:
            fail(f"{name}: Windows export is {rows.get('Windows export')}, should be {want_export}")
        for ex in re.finditer(r"`(bcx\w+\(.*?\))` → `([^`]*)`(?:, r = `([^`]*)`)?", rows.get("Examples", "")):
            examples += 1
            run_example(lib, decls, name, ex[1], ex[2], ex[3])
        if "Examples" in rows and not re.search(r"`bcx\w+\(.*?\)` → ", rows["Examples"]):
            fail(f"{name}: the Examples row holds no example call")
    print(f"{len(sections)} functions, {examples} example calls checked")


def compare_output(what, got, want):
    if got != want:
        fail(f"{what} printed:\n{got}\nthe reference shows:\n{want}")


def check_c(args):
    """Builds the C example against --lib (a shared library, or with
    --emulator a Windows import library, the program then being placed in
    --exe-dir beside the DLL and run by the emulator)."""
    doc = read(args.doc)
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "host.c")
        with open(src, "w", encoding="utf-8") as f:
            f.write(marked_block(doc, "example: c"))
        exe = os.path.join(args.exe_dir or work, "bcx_doc_host" + (".exe" if args.emulator else ""))
        if args.emulator:
            link = ["-static"]
        else:
            link = [f"-Wl,-rpath,{os.path.dirname(os.path.abspath(args.lib))}"]
        build = [args.cc, "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-I", args.include, src,
                 args.lib, *link, "-o", exe]
        r = subprocess.run(build, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"the C example does not build: {' '.join(build)}\n{r.stdout}{r.stderr}")
            return
        r = subprocess.run(([args.emulator] if args.emulator else []) + [exe], capture_output=True, text=True)
        compare_output("the C example", r.stdout.replace("\r\n", "\n"), marked_block(doc, "output: c"))
        if r.returncode != 0:
            fail(f"the C example exits with {r.returncode}")


def check_python(args):
    doc = read(args.doc)
    env = dict(os.environ)
    libdir = os.path.dirname(os.path.abspath(args.lib))
    env["LD_LIBRARY_PATH"] = libdir + (":" + env["LD_LIBRARY_PATH"] if env.get("LD_LIBRARY_PATH") else "")
    r = subprocess.run([sys.executable, "-"], input=marked_block(doc, "example: python"), capture_output=True,
                       text=True, env=env)
    if r.returncode != 0:
        fail(f"the Python example exits with {r.returncode}:\n{r.stderr}")
    compare_output("the Python example", r.stdout, marked_block(doc, "output: python"))


CS_BYTES = {"byte[]": 4, "string": 4, "IntPtr": 4, "int": 4, "uint": 4, "double": 8}
CS_TYPES = {"const char*": "byte[]", "char*": "byte[]", "int32_t": "int", "uint32_t": "uint", "double": "double"}
CS_RESULTS = {"char*": "IntPtr", "int32_t": "int", "double": "double"}
DLLIMPORT = r"\[DllImport\((.*?)\)\]\s*public static extern (\S+) (\w+)\((.*?)\);"


def source_blocks(doc):
    """[(path, block)] of the fenced blocks right after '<!-- source: PATH -->'."""
    return re.findall(r"<!-- source: (\S+) -->\s*```[\w-]*\n(.*?)^```", doc, re.S | re.M)


def check_excerpt(path, block, source):
    """Each run of lines between '// ...' lines stands in the source as it
    is (indentation aside), the runs in the source's order."""
    lines = [line.strip() for line in source.splitlines()]
    at = 0
    for run in re.split(r"^\s*// \.\.\.\s*$", block, flags=re.M):
        want = [line.strip() for line in run.strip("\n").splitlines()]
        if not want:
            continue
        found = next((i for i in range(at, len(lines) - len(want) + 1) if lines[i:i + len(want)] == want), None)
        if found is None:
            fail(f"docs: an excerpt of {path} is not in it (or not in its order):\n" + "\n".join(want))
            return
        at = found + len(want)


def check_imports(where, code, decls, bytes_of, complete):
    """DllImports: decorated names with StdCall (32-bit Windows) or plain
    names with Cdecl, types and argument bytes as the header's; complete:
    every export once of each kind."""
    seen = {True: [], False: []}
    for attrs, ret, method, params in re.findall(DLLIMPORT, code, re.S):
        m = re.search(r'EntryPoint = "(_?)(\w+?)(?:@(\d+))?"', attrs)
        if not m or m[2] not in decls:
            fail(f"{where} {method}: no EntryPoint naming an export")
            continue
        decorated, name = bool(m[1]), m[2]
        if decorated != (m[3] is not None):
            fail(f"{where} {method}: EntryPoint {m[0]} is neither plain nor decorated")
            continue
        seen[decorated].append(name)
        convention = "StdCall" if decorated else "Cdecl"
        if f"CallingConvention = CallingConvention.{convention}" not in attrs:
            fail(f"{where} {method}: {'decorated' if decorated else 'plain'} name, not {convention}")
        types = [p.split()[0] for p in params.split(",") if p.strip()]
        d_ret, d_params, _ = decls[name]
        want = [CS_TYPES[param_type(p)] for p in d_params]
        if method != name or types != want or ret != CS_RESULTS[d_ret]:
            fail(f"{where} {method}: declared {ret} {method}({', '.join(types)}), "
                 f"the export is {CS_RESULTS[d_ret]} {name}({', '.join(want)})")
        if decorated and (int(m[3]) != bytes_of[name] or sum(CS_BYTES[t] for t in types) != bytes_of[name]):
            fail(f"{where} {method}: EntryPoint {m[0]}, the export is _{name}@{bytes_of[name]}")
    if complete:
        for decorated, names in seen.items():
            if sorted(names) != sorted(decls):
                fail(f"{where}: the {'decorated' if decorated else 'plain'} imports are {sorted(names)}, "
                     f"the exports {sorted(decls)}")
    return sum(len(v) for v in seen.values())


def check_csharp(args):
    """The C# of the reference against bindings/dotnet: every excerpt is in
    the source it names, every import in the sources is right, and with
    --assembly, --mcs and --mono the host example, compiled against the
    assembly, prints what the reference shows. With --excerpts-only (the
    generated declarations not at hand) only the excerpts of the sources
    given are checked; with --host-only only the host is run."""
    doc = read(args.doc)
    host = marked_block(doc, "example: csharp")
    if "[DllImport" in host:
        fail("the C# host example declares imports of its own instead of using the assembly")
    if not args.host_only:
        decls = header_declarations(args.header)
        bytes_of = dict(exports(args.exports))
        sources = {os.path.basename(path): read(path) for path in args.source}
        blocks = source_blocks(doc)
        if not blocks:
            fail("docs: no excerpt of the C# bindings")
        checked = 0
        for path, block in blocks:
            source = sources.get(os.path.basename(path))
            if source is None:
                if not args.excerpts_only:
                    fail(f"docs: an excerpt of {path}, which is none of the sources given")
                continue
            check_excerpt(path, block, source)
            check_imports(f"the reference's excerpt of {path}:", block, decls, bytes_of, complete=False)
            checked += 1
        n = 0
        if not args.excerpts_only:
            n = check_imports(" and ".join(args.source), "\n".join(sources.values()), decls, bytes_of, complete=True)
        print(f"{checked} of {len(blocks)} excerpts and {n} imports of {', '.join(sources)} checked")
    if not (args.assembly and args.mcs and args.mono):
        return
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "host.cs")
        with open(src, "w", encoding="utf-8") as f:
            f.write(host)
        exe = os.path.join(work, "host.exe")
        env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "MONO_PATH")}
        assembly_dir = os.path.dirname(os.path.abspath(args.assembly))
        if args.in_place:
            # The assembly used where it lies (a package's lib/net47).
            env["MONO_PATH"] = assembly_dir
        else:
            # Beside the host, as a build copies a reference and its .config,
            # with the package's runtimes/ folder where given.
            for name in os.listdir(assembly_dir):
                if name.startswith("Bcxlib.dll"):
                    shutil.copy(os.path.join(assembly_dir, name), work)
            if args.runtimes:
                shutil.copytree(args.runtimes, os.path.join(work, "runtimes"))
        build = [args.mcs, "-nologo", "-warnaserror+", "-r:" + os.path.abspath(args.assembly), "-out:" + exe, src]
        r = subprocess.run(build, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"the C# example does not build: {' '.join(build)}\n{r.stdout}{r.stderr}")
            return
        if args.lib:
            env["LD_LIBRARY_PATH"] = os.path.dirname(os.path.abspath(args.lib))
        if args.expect_rid:
            env["LD_DEBUG"] = "files"
        r = subprocess.run([args.mono, exe], capture_output=True, text=True, env=env)
        compare_output("the C# example", r.stdout, marked_block(doc, "output: csharp"))
        if r.returncode != 0:
            fail(f"the C# example exits with {r.returncode}:\n{r.stderr}")
        if args.expect_rid:
            # The library the loader initialised is the package's, for this RID.
            base = assembly_dir if args.in_place else work
            if args.in_place:
                base = os.path.join(base, "..", "..")
            want = os.path.realpath(os.path.join(base, "runtimes", args.expect_rid, "native", "libbcxlib.so"))
            loaded = {os.path.realpath(p) for p in re.findall(r"calling init: (\S*libbcxlib\S*)", r.stderr)}
            if loaded != {want}:
                fail(f"the C# example loaded {sorted(loaded) or 'no libbcxlib'}, not {want}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("check", choices=["reference", "c", "python", "csharp"])
    p.add_argument("--doc", required=True)
    p.add_argument("--header")
    p.add_argument("--exports")
    p.add_argument("--rooms", help="src/frame/buffer_sizes.h")
    p.add_argument("--lib", help="the built shared library")
    p.add_argument("--cc")
    p.add_argument("--include")
    p.add_argument("--emulator", help="runs the C example's program (wine)")
    p.add_argument("--exe-dir", help="where the C example's program is written")
    p.add_argument("--source", action="append", default=[],
                   help="a source of the C# bindings (bindings/dotnet/*.cs, the generated NativeMethods.g.cs)")
    p.add_argument("--excerpts-only", action="store_true",
                   help="check only the excerpts of the sources given, not that they import every export")
    p.add_argument("--host-only", action="store_true", help="only build and run the C# example")
    p.add_argument("--assembly", help="Bcxlib.dll, which the C# example is built against")
    p.add_argument("--runtimes", help="a NuGet package's runtimes/ folder, put beside the C# example")
    p.add_argument("--in-place", action="store_true", help="the C# example uses --assembly where it lies")
    p.add_argument("--expect-rid", help="the C# example must load runtimes/RID/native/libbcxlib.so")
    p.add_argument("--mcs", help="a C# compiler: build and run the C# example")
    p.add_argument("--mono", help="the runtime that runs the C# example")
    args = p.parse_args()
    {"reference": check_reference, "c": check_c, "python": check_python, "csharp": check_csharp}[args.check](args)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
