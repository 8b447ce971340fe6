"""bcx verify gs1 against zint's own GS1 verification on generated element
strings, valid and broken: both must call each one valid, a wrong check
digit, or an error (a wrong length or a non-digit where digits go).
Usage: gs1_zint_test.py PATH_TO_BCX PATH_TO_ZINT"""
import json
import random
import subprocess
import sys

BCX, ZINT = sys.argv[1], sys.argv[2]
rng = random.Random(20261225)

# AI: (digits up to the check digit, serial characters allowed after it, serial alphabet)
CHECKED = {
    "00": (18, 0, ""),
    "01": (14, 0, ""),
    "02": (14, 0, ""),
    "253": (13, 17, "0123456789ABCXYZ"),
    "255": (13, 12, "0123456789"),
    **{str(a): (13, 0, "") for a in range(410, 418)},
    "8017": (18, 0, ""),
    "8018": (18, 0, ""),
}
UNCHECKED = ["(10)AB12", "(17)261231", "(21)X7", "(3103)000189"]


def gs1_check(digits):
    """The GS1 mod-10 check digit, written out here as the reference."""
    total = sum(int(d) * (3 if i % 2 == 0 else 1) for i, d in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


def element(ai, fault):
    n, serial, alphabet = CHECKED[ai]
    data = "".join(rng.choice("0123456789") for _ in range(n - 1))
    data += gs1_check(data)
    if serial and rng.random() < 0.5:
        data += "".join(rng.choice(alphabet) for _ in range(rng.randint(1, serial)))
    if fault == "check":
        data = data[: n - 1] + str((int(data[n - 1]) + rng.randint(1, 9)) % 10) + data[n:]
    elif fault == "short":
        data = data[: n - 1]
    elif fault == "long" and not serial:
        data += "5"
    elif fault == "letter":
        i = rng.randrange(n - 1)
        data = data[:i] + "A" + data[i + 1 :]
    return f"({ai}){data}"


def generate(count):
    items = []
    for _ in range(count):
        fault = rng.choice(["none", "none", "check", "short", "long", "letter"])
        parts = [element(rng.choice(list(CHECKED)), fault)]
        if rng.random() < 0.5:
            parts.append(rng.choice(UNCHECKED))
        if rng.random() < 0.3:
            parts.append(element(rng.choice(["01", "00", "414"]), "none"))
        rng.shuffle(parts)
        items.append("".join(parts))
    return items


def zint_says(item):
    p = subprocess.run([ZINT, "-b", "16", "--gs1", "--gs1parens", "--dump", "-d", item], capture_output=True, text=True)
    # zint exits 0 for a failed check-digit test and warns (261) "Bad
    # checksum", or "Non-numeric character" for a letter among the digits.
    if p.returncode != 0 or "Non-numeric" in p.stderr:
        return "error"
    if "Bad checksum" in p.stderr:
        return "bad"
    return "ok" if not p.stderr.strip() else "other: " + p.stderr.strip()


def main():
    items = generate(300)
    p = subprocess.run([BCX, "verify", "gs1", "--format", "jsonl"], input="\n".join(items) + "\n",
                       capture_output=True, text=True)
    answers = [json.loads(line)["status"] for line in p.stdout.splitlines()]
    assert len(answers) == len(items), (len(answers), len(items))
    disagree = 0
    kinds = {}
    for item, ours in zip(items, answers):
        theirs = zint_says(item)
        kinds[ours] = kinds.get(ours, 0) + 1
        if ours != theirs:
            disagree += 1
            print(f"{item}: bcx {ours}, zint {theirs}")
    print(f"{len(items)} element strings, bcx: {kinds}, disagreements: {disagree}")
    # Both kinds of item must really be there for the agreement to mean anything.
    assert all(kinds.get(k, 0) >= 30 for k in ("ok", "bad", "error")), kinds
    sys.exit(1 if disagree else 0)


main()
