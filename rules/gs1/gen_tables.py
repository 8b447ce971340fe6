#!/usr/bin/env python3
"""Turns the AI dictionary (ai-dictionary.txt) and the ISO code lists
(iso-lists.txt) into C++ tables for the GS1 component. Run by the build.

Usage: gen_tables.py ai-dictionary.txt iso-lists.txt OUTPUT.inc
Stops with an error for a line it cannot read or a linter the code does
not name (the linter list in include/bcx/gs1_ai_table.h)."""
import re
import sys

COMPONENT = re.compile(r"^(\[)?([NXYZ])(\d+|\.\.\d+)(\])?((?:,[a-z0-9]+)*)$")
FLAGS = set("*?!\"$%&'()+,-./:;<=>@[\\]^_`{|}~")
CSETS = {"N": "kNumeric", "X": "kCset82", "Y": "kCset39", "Z": "kCset64"}
MAX_LINTERS = 3


def fail(where, why):
    sys.exit(f"{where}: {why}")


def camel(name):
    return "k" + name[0].upper() + name[1:]


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def read_linters(header):
    """The linter names the table header declares, between its markers."""
    text = open(header, encoding="utf-8").read()
    body = text.split("// linters:begin")[1].split("// linters:end")[0]
    return set(re.findall(r"\b(k[A-Z][A-Za-z0-9]*)\b", body))


def parse_entry(where, line, known_linters):
    body, _, title = line.partition("#")
    title = title.strip()
    tokens = body.split()
    ais = tokens.pop(0)
    m = re.fullmatch(r"(\d{2,4})(?:-(\d{2,4}))?", ais)
    if not m:
        fail(where, f"not an AI or AI range: {ais}")
    first, last = m.group(1), m.group(2) or m.group(1)
    if len(first) != len(last) or int(first) > int(last):
        fail(where, f"bad AI range: {ais}")
    flags = ""
    if tokens and all(c in FLAGS for c in tokens[0]):
        flags = tokens.pop(0)
    components, attributes = [], []
    for t in tokens:
        c = COMPONENT.match(t)
        if c and not attributes:
            opt_open, cset, length, opt_close, linters = c.groups()
            if bool(opt_open) != bool(opt_close):
                fail(where, f"unbalanced brackets in {t}")
            if length.startswith(".."):
                lo, hi = 1, int(length[2:])
            else:
                lo = hi = int(length)
            names = [n for n in linters.split(",") if n]
            if len(names) > MAX_LINTERS:
                fail(where, f"more than {MAX_LINTERS} linters on one component: {t}")
            for n in names:
                if camel(n) not in known_linters:
                    fail(where, f"linter '{n}' has no procedure (add it to include/bcx/gs1_ai_table.h and linters.cpp)")
            components.append((CSETS[cset], lo, hi, bool(opt_open), names, t))
        elif re.fullmatch(r"(req|ex|dlpkey)(=\S+)?", t):
            attributes.append(t)
        else:
            fail(where, f"cannot read '{t}'")
    if not components:
        fail(where, "no components")
    seen_optional = False
    for i, (_, lo, hi, opt, _, t) in enumerate(components):
        if seen_optional and not opt:
            fail(where, f"mandatory component after an optional one: {t}")
        seen_optional |= opt
        if lo != hi and i != len(components) - 1:
            fail(where, f"variable-length component before the last: {t}")
    format_ = " ".join(c[5] for c in components)
    return dict(first=first, last=last, flags=flags, components=components, attributes=attributes,
                title=title, format=format_)


def main():
    dictionary, iso, header, out = sys.argv[1:5]
    known = read_linters(header)
    entries = []
    for n, raw in enumerate(open(dictionary, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        entries.append(parse_entry(f"{dictionary}:{n}", line, known))
    lists = {}
    for n, raw in enumerate(open(iso, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        name, *codes = line.split()
        lists.setdefault(name, []).extend(codes)
    for name in ("iso3166", "iso3166alpha2", "iso4217"):
        if name not in lists:
            fail(iso, f"no list {name}")

    o = ["// Made by gen_tables.py from ai-dictionary.txt and iso-lists.txt: do not edit.", ""]
    o.append("inline constexpr Component kComponents[] = {")
    for e in entries:
        for cset, lo, hi, opt, names, _ in e["components"]:
            lint = ", ".join("Linter::" + camel(n) for n in names)
            o.append(f"    {{Cset::{cset}, {lo}, {hi}, {'true' if opt else 'false'}, {len(names)}, {{{lint}}}}},")
    o.append("};")
    o.append("")
    o.append("inline constexpr AiEntry kEntries[] = {")
    at = 0
    entries_done = []
    for e in entries:
        count = len(e["components"])
        lo = sum(c[1] for c in e["components"] if not c[3])
        hi = sum(c[2] for c in e["components"])
        o.append(f"    {{{cpp_string(e['first'])}, {cpp_string(e['last'])}, "
                 f"{'true' if '*' in e['flags'] else 'false'}, {'true' if '?' in e['flags'] else 'false'}, "
                 f"{len(entries_done)}, {at}, {count}, {lo}, {hi}, {cpp_string(e['format'])}, "
                 f"{cpp_string(' '.join(e['attributes']))}, {cpp_string(e['title'])}}},")
        entries_done.append(e)
        at += count
    o.append("};")
    for name, codes in lists.items():
        o.append("")
        o.append(f"inline constexpr std::string_view k{name[0].upper() + name[1:]}Codes[] = {{")
        for i in range(0, len(codes), 12):
            o.append("    " + " ".join(cpp_string(c) + "," for c in codes[i:i + 12]))
        o.append("};")
    text = "\n".join(o) + "\n"
    try:
        if open(out, encoding="utf-8").read() == text:
            return
    except OSError:
        pass
    open(out, "w", encoding="utf-8").write(text)


main()
