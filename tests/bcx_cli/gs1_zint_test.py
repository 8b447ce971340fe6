"""bcx verify gs1 against zint's GS1 verification (Data Matrix, which adds
no length limit of its own) on generated bracketed element strings, valid
and broken, for every AI of the dictionary file.

Where the two differ, the difference must be one of the known ones below,
each with its reason; any other fails the test.

Usage: gs1_zint_test.py PATH_TO_BCX PATH_TO_ZINT PATH_TO_ai-dictionary.txt"""
import json
import random
import re
import subprocess
import sys

BCX, ZINT, DICTIONARY = sys.argv[1:4]
rng = random.Random(20260104)

# The AIs zint 2.11 does not know (it answers "Error 260: Invalid AI"):
# the dictionary's additions since zint's table was made. The test checks
# that zint still refuses each one, so a newer zint shows up here.
NEWER_THAN_ZINT = {
    "03": "MTO GTIN, added 2024",
    "4330": "temperatures, added 2023", "4331": "", "4332": "", "4333": "",
    "7241": "AIDC media type, added 2023", "7242": "VCN, added 2023",
    "7250": "patient demographics, added 2024", "7251": "", "7252": "", "7253": "", "7254": "", "7255": "",
    "7256": "", "7257": "", "7258": "", "7259": "",
    "8030": "DigSig, added 2023",
    "716": "NHRN AIC, added 2022", "7011": "test by date, added 2022", "8014": "MUDI, added 2022",
}
# The known kinds of difference, by bcx's reason.
KNOWN = [
    ("newer AI", "an AI newer than zint's table: zint refuses it, bcx checks it", None),
    ("association", "zint checks no req= or ex= association, nor the same AI twice",
     re.compile(r"needs |may not stand together|given twice with different values")),
]

CSET82 = "!\"%&'*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"  # no ( )
CSET39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
CSET64 = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"
CSET32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ"
PRIMES = [p for p in range(2, 600) if all(p % q for q in range(2, p))][:97]


def mod10(digits):
    """GS1's mod-10 check digit, written out here as the reference."""
    total = sum(int(d) * (3 if i % 2 == 0 else 1) for i, d in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


def check_pair(data):
    order = "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"
    s = sum(order.index(c) * PRIMES[len(data) - 1 - i] for i, c in enumerate(data)) % 1021
    return CSET32[s >> 5] + CSET32[s & 31]


def digits(n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def date6():
    return f"{rng.randint(0, 99):02}{rng.randint(1, 12):02}{rng.randint(1, 28):02}"


# A valid value for a component: (type, length, linters) -> text.
def component_value(kind, lo, hi, linters):
    n = rng.randint(lo, min(hi, lo + 8)) if lo != hi else lo
    lint = set(linters)
    fixed = {
        "yymmd0": date6, "yymmdd": date6, "hhmi": lambda: f"{rng.randint(0, 23):02}{rng.randint(0, 59):02}",
        "yyyymmdd": lambda: f"{rng.randint(1950, 2050)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}",
        "hh": lambda: f"{rng.randint(0, 23):02}", "mi": lambda: f"{rng.randint(0, 59):02}",
        "ss": lambda: f"{rng.randint(0, 59):02}",
        "iso3166": lambda: rng.choice(["250", "276", "826", "840", "392"]),
        "iso3166999": lambda: rng.choice(["999", "250", "826"]),
        "iso3166alpha2": lambda: rng.choice(["GB", "FR", "DE", "US"]),
        "iso4217": lambda: rng.choice(["978", "840", "826"]), "iso5218": lambda: rng.choice("0129"),
        "latitude": lambda: f"{rng.randint(0, 1800000000):010}", "longitude": lambda: f"{rng.randint(0, 3600000000):010}",
        "pieceoftotal": lambda: "0103", "winding": lambda: rng.choice("019"), "yesno": lambda: rng.choice("01"),
        "zero": lambda: "0", "mediatype": lambda: rng.choice(["01", "10", "80"]), "hyphen": lambda: "-",
        "importeridx": lambda: rng.choice("AZ09-_"), "packagetype": lambda: rng.choice(["1A", "BX", "PK"]),
        "iban": lambda: rng.choice(["GB82WEST12345698765432", "BE71096123456769"]),
        "couponcode": lambda: "012345612345611110123", "couponposoffer": lambda: "001234561234560123456",
        "posinseqslash": lambda: "1/2",
    }
    for name, make in fixed.items():
        if name in lint:
            return make()
    if kind == "N":
        v = digits(n)
        if "nonzero" in lint or "nozeroprefix" in lint:
            v = str(rng.randint(1, 9)) + v[1:]
        if "csum" in lint:
            v = v[:-1] + mod10(v[:-1])
        return v
    alphabet = {"X": CSET82, "Y": CSET39, "Z": CSET64}[kind]
    if "pcenc" in lint:
        alphabet = alphabet.replace("%", "")
    v = "".join(rng.choice(alphabet) for _ in range(n))
    if "key" in lint:
        v = digits(4) + v[4:] if n >= 4 else digits(4)
    if "csumalpha" in lint:
        body = v[: max(len(v) - 2, 5)]
        v = body + check_pair(body)
    if "hasnondigit" in lint and v.isdigit():
        v = v[:-3] + "A" + v[-2:]
    return v


def read_dictionary():
    entries = {}
    for line in open(DICTIONARY, encoding="utf-8"):
        if not line[:1].isdigit():
            continue
        body = line.split("#")[0].split()
        first, _, last = body[0].partition("-")
        comps, attrs = [], []
        for t in body[1:]:
            m = re.fullmatch(r"(\[)?([NXYZ])(\d+|\.\.\d+)\]?((?:,[a-z0-9]+)*)", t)
            if m and not attrs:
                length = m.group(3)
                lo, hi = (1, int(length[2:])) if length.startswith("..") else (int(length), int(length))
                comps.append((m.group(2), lo, hi, bool(m.group(1)), [x for x in m.group(4).split(",") if x]))
            elif "=" in t or t == "dlpkey":
                attrs.append(t)
        for v in range(int(first), int(last or first) + 1):
            ai = str(v).zfill(len(first))
            entries[ai] = (comps, [a[4:] for a in attrs if a.startswith("req=")])
    return entries


ENTRIES = read_dictionary()


def value(ai):
    return "".join(component_value(k, lo, hi, lint) for k, lo, hi, opt, lint in ENTRIES[ai][0]
                   if not opt or rng.random() < 0.5)


def with_requirements(ais):
    """The AIs, with the first listed alternative of each req= they lack."""
    ais = list(ais)
    for _ in range(4):
        for ai in list(ais):
            for req in ENTRIES[ai][1]:
                groups = [g.split("+") for g in req.split(",")]
                present = lambda p: any(len(a) == len(p) and all(x == y or x == "n" for x, y in zip(p, a)) for a in ais)
                if not any(all(present(p) for p in g) for g in groups):
                    ais += [p for p in groups[0] if "n" not in p]
    seen = []
    for a in ais:
        if a not in seen:
            seen.append(a)
    return seen


def broken(ai, v):
    """The value with one fault its AI's rules catch, and the fault's name."""
    comps = ENTRIES[ai][0]
    kind, lo, hi, _, lint = comps[0]
    faults = ["long", "char"]
    if "csum" in lint:
        faults.append("check")
    if lint and lint[0] in ("yymmdd", "yymmd0"):
        faults.append("month")
    if kind == "N":
        faults.append("letter")
    f = rng.choice(faults)
    if f == "long":
        return v + "1" * (sum(c[2] for c in comps) - len(v) + 1), f
    if f == "char":  # "#" is in no set but CSET 39, "!" in none but CSET 82
        return v[:-1] + ("!" if kind == "Y" else "#"), f
    if f == "check":
        n = comps[0][1]
        return v[: n - 1] + str((int(v[n - 1]) + rng.randint(1, 9)) % 10) + v[n:], f
    if f == "month":
        return v[:2] + "13" + v[4:], f
    return "A" + v[1:], f


def generate():
    items = []
    ais = sorted(ENTRIES)
    for ai in ais:  # every AI valid at least once
        items.append(with_requirements([ai]))
    for _ in range(250):
        items.append(with_requirements(rng.sample(ais, rng.randint(1, 3))))
    out = []
    for group in items:
        pairs = [[a, value(a)] for a in group]
        r = rng.random()
        if r < 0.35:
            k = rng.randrange(len(pairs))
            pairs[k][1], _ = broken(pairs[k][0], pairs[k][1])
        elif r < 0.4:
            pairs.append(["23", "123"])  # no such AI
        out.append("".join(f"({a}){v}" for a, v in pairs))
    return out


def zint_says(item):
    p = subprocess.run([ZINT, "-b", "71", "--gs1", "--gs1parens", "--werror", "--dump", "-d", item],
                       capture_output=True, text=True)
    return ("ok" if p.returncode == 0 else "error"), p.stderr.strip()


def main():
    for ai in NEWER_THAN_ZINT:  # zint still lacks them
        verdict, err = zint_says(f"({ai}){value(ai)}")
        assert verdict == "error" and "Invalid AI" in err, (ai, err)
    items = generate()
    p = subprocess.run([BCX, "verify", "gs1", "--format", "jsonl"], input="\n".join(items) + "\n",
                       capture_output=True, text=True)
    answers = [json.loads(line) for line in p.stdout.splitlines()]
    assert len(answers) == len(items), (len(answers), len(items))
    counts = {"agree": 0, "unexplained": 0, **{k: 0 for k, _, _ in KNOWN}}
    verdicts = {}
    for item, answer in zip(items, answers):
        ours = "ok" if answer["status"] == "ok" else "error"
        verdicts[ours] = verdicts.get(ours, 0) + 1
        theirs, err = zint_says(item)
        if ours == theirs:
            counts["agree"] += 1
            continue
        reason = answer.get("reason") or ""
        ais = re.findall(r"\((\d+)\)", item)
        if theirs == "error" and "Invalid AI" in err and any(a in NEWER_THAN_ZINT for a in ais):
            counts["newer AI"] += 1
        elif ours == "error" and KNOWN[1][2].search(reason):
            counts["association"] += 1
        else:
            counts["unexplained"] += 1
            print(f"{item}: bcx {ours} ({reason}), zint {theirs} ({err})")
    print(f"{len(items)} element strings; bcx: {verdicts}; {counts}")
    for name, why, _ in KNOWN:
        print(f"  known difference, {name}: {why}")
    # Both verdicts must really be there for the agreement to mean anything.
    assert all(verdicts.get(k, 0) >= 50 for k in ("ok", "error")), verdicts
    sys.exit(1 if counts["unexplained"] else 0)


main()
