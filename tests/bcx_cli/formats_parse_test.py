"""bcx's csv, tsv and jsonl output read back by real parsers (Python's csv
and json modules): every format must give the same fields for the same
items, however awkward the item (commas, quotes, tabs, backslashes, bytes
beyond ASCII). Each is valid UTF-8: an item's valid UTF-8 comes back as it
is, any other byte as the text \\xNN. Usage: formats_parse_test.py PATH_TO_BCX"""
import csv
import io
import json
import subprocess
import sys

BCX = sys.argv[1]

# Awkward items, one per line (no CR or LF: they end lines).
ITEMS = [
    b"96385074",
    b"96385070",
    b'9,"6\t3\\8',
    b"\xc3\xa9\xff 1",
    "\u65e5\u672c\U0001f600".encode(),  # valid UTF-8 of two, three and four bytes
    b"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe6\x97",  # overlong, surrogate, above U+10FFFF, cut short
    b"",
    b" 9638507",
    b"x" * 5000,  # too long: shown by its start
]
# (item, answer, status, reason) as each format must carry it.
EXPECTED = [
    ("96385074", "4", "ok", ""),
    ("96385070", "4", "bad", ""),
    ('9,"6\t3\\8', "", "error", "character 2 is not a digit"),
    ("\u00e9\\xff 1", "", "error", "character 1 is not a digit"),
    ("\u65e5\u672c\U0001f600", "", "error", "character 1 is not a digit"),
    ("\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe6\\x97", "", "error", "character 1 is not a digit"),
    ("", "", "error", "empty item, expected digits"),
    (" 9638507", "", "error", "character 1 is not a digit"),
    ("x" * 64 + "...", "", "error", "too long (more than 4096 bytes)"),
]


def run(*args):
    data = b"\n".join(ITEMS) + b"\n"
    p = subprocess.run([BCX, "verify", "ean8", *args], input=data, capture_output=True)
    assert p.returncode == 2, (args, p.returncode, p.stderr)
    return p.stdout


def from_csv(out):
    text = io.TextIOWrapper(io.BytesIO(out), encoding="utf-8", errors="strict", newline="")
    assert out.endswith(b"\r\n"), "RFC 4180 records end in CRLF"
    return [tuple(r) for r in csv.reader(text, strict=True)]


def from_jsonl(out):
    rows = []
    for line in out.decode("utf-8").splitlines():
        o = json.loads(line)
        assert (o["answer"] is None) == (o["status"] == "error"), o
        assert ("reason" in o) == (o["status"] == "error"), o
        rows.append((o["file"], str(o["line"])) if "file" in o else ())
        rows[-1] += (o["item"], o["answer"] or "", o["status"], o.get("reason", ""))
    return rows


def from_tsv(out):
    def unescape(f):
        return f.replace("\\t", "\t").replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")

    rows = []
    for line in out.decode("utf-8").split("\n")[:-1]:
        rows.append(tuple(unescape(f) for f in line.split("\t")))
    return rows


def main():
    failures = 0
    for name, parse, args in [
        ("csv", from_csv, ["--format", "csv"]),
        ("jsonl", from_jsonl, ["--format", "jsonl"]),
        ("tsv", from_tsv, ["--format", "tsv"]),
    ]:
        got = parse(run(*args))
        if got != EXPECTED:
            failures += 1
            print(f"{name}: got\n  {got}\nexpected\n  {EXPECTED}")
        # --bad-only: file and line first, the ok item left out.
        bad = [("(standard input)", str(i + 1)) + e for i, e in enumerate(EXPECTED) if e[2] != "ok"]
        got = parse(run(*args, "--bad-only"))
        if got != bad:
            failures += 1
            print(f"{name} --bad-only: got\n  {got}\nexpected\n  {bad}")
    # --header: the names of the fields first, in csv and tsv.
    for fmt, parse in (("csv", from_csv), ("tsv", from_tsv)):
        rows = parse(run("--format", fmt, "--header"))
        if rows[0] != ("item", "answer", "status", "reason") or rows[1:] != EXPECTED:
            failures += 1
            print(f"{fmt} --header: got {rows[:2]}")
        rows = parse(run("--format", fmt, "--header", "--bad-only"))
        if rows[0] != ("file", "line", "item", "answer", "status", "reason"):
            failures += 1
            print(f"{fmt} --header --bad-only: got {rows[0]}")
    # One output line per input line in every format.
    for fmt in ("text", "tsv", "jsonl"):
        if run("--format", fmt).count(b"\n") != len(ITEMS):
            failures += 1
            print(f"{fmt}: not one line per item")
    if failures:
        sys.exit(1)
    print("ok")


main()
