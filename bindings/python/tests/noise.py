"""Random codes of each format, right and wrong, with the noise people type:
separators, look-alike characters, letters, NULs, stray white space."""
import random

# Characters a code picks up: separators and white space compact() removes
# or strips, look-alikes it folds, and characters no code may hold.
NOISE = (" -" * 4 + ".\t\n\x00" + "xXmMA+/" + "\u2010\u2013\u2212\u00a0\u2009\u3000\u2028\u00af\u1680"
         + "\uff10\uff15\U0001d7d2\U0001d7ff" + "\u00b2\u0663\u00df\ufb00\u0130")


def digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def noisy(rng, code):
    code = list(code)
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        code.insert(rng.randrange(len(code) + 1), rng.choice(NOISE))
    if rng.random() < 0.05 and code:
        del code[rng.randrange(len(code))]
    if rng.random() < 0.05:
        code = [" "] + code + ["\n"]
    return "".join(code)


def ean(rng, check):
    data = digits(rng, rng.choice([7, 11, 12, 13, 6, 14]))
    return data + check("ean", data)


def isbn(rng, check):
    kind = rng.random()
    if kind < 0.4:
        data = digits(rng, 9)
        return data + check("isbn10", data)
    if kind < 0.5:
        data = digits(rng, 8)
        return data + check("isbn10", "0" + data)  # the nine-digit form
    data = rng.choice(["978", "979", "977"]) + digits(rng, 9)
    return data + check("ean", data)


def issn(rng, check):
    data = digits(rng, rng.choice([7, 7, 7, 6]))
    return data + check("issn", data)


def ismn(rng, check):
    data = digits(rng, 8)
    if rng.random() < 0.5:
        return rng.choice(["M", "m", "N"]) + data + check("ean", "9790" + data)
    prefix = rng.choice(["9790", "9790", "9791", "9780"])
    return prefix + data + check("ean", prefix + data)


MAKERS = {"ean": ean, "isbn": isbn, "issn": issn, "ismn": ismn}


def codes(name, check, count, seed):
    """count codes of the format: about half given their right check
    character (by check(rule, data)), the rest a random one; noise added to
    most."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        right = rng.random() < 0.5
        code = MAKERS[name](rng, check if right else (lambda rule, data: rng.choice("0123456789X")))
        out.append(noisy(rng, code) if rng.random() < 0.7 else code)
    return out
