"""The table's format entries for the ctypes path: the rules of
bcxlib/_formats.py in Python, over the library's calculators called through
ctypes. The extension (native/codes.cpp) gives the same answers in one call;
the package's tests hold the two to it.

The mod-11 check characters (ISBN-10, ISSN) and the GS1 rules are not among
the library's exports: without the extension they raise NeedsExtension.
"""
from __future__ import annotations

from typing import Callable, Dict, Iterable, List, Optional, Tuple

from bcxlib import _fold
from bcxlib._formats import FORMATS, Rules

FORMAT, LENGTH, CHECKSUM, COMPONENT = 1, 2, 3, 4

_FOLD = {c: ord(a) for c, a in _fold.FOLD.items()}
_STRIP = _fold.SPACES


class NeedsExtension(RuntimeError):
    """The answer needs a rule only the compiled extension holds."""


def no_gs1_ai(code: bytes) -> Optional[Tuple[bytes, bool, bool, Tuple[Tuple[str, int, int, bool, str], ...]]]:
    raise NeedsExtension("the GS1 dictionary is the compiled extension's (bcxlib._native)")


def no_gs1_check_value(ai: bytes, value: bytes) -> str:
    raise NeedsExtension("the GS1 rules are the compiled extension's (bcxlib._native)")


def _digits(text: str) -> bool:
    return text.isascii() and text.isdigit()


class Plain:
    """compact, check, check_character, validator and are_valid by kind,
    over calculators that map a data text (bytes) to its check digit."""

    def __init__(self, calculators: Dict[str, Callable[[bytes], int]]) -> None:
        self._calculators = calculators
        self._deletions = [str.maketrans("", "", rules.separators) for rules in FORMATS]

    def compact(self, kind: int, number: str, padded: bool = True) -> str:
        """The code as compact() gives it; padded=False for data, which ISBN's
        nine-digit form does not concern."""
        if not isinstance(number, str):
            raise TypeError(f"a code is a str, not {type(number).__name__}")
        rules = FORMATS[kind]
        text = number.translate(_FOLD).translate(self._deletions[kind]).strip(_STRIP)
        if rules.upper:
            text = text.upper()
        if padded and rules.rule == "isbn" and len(text) == 9:
            text = "0" + text  # an ISBN-10 written without its leading 0
        return text

    def _fixed_check(self, rules: Rules, data: str) -> str:
        name = rules.calculator
        if name == "by-length":
            name = {7: "ean8", 11: "upca", 12: "ean13"}.get(len(data), "std2of5")
        return str(self._calculators[name](data.encode("ascii")))

    def _fixed(self, rules: Rules, code: str) -> Tuple[int, str]:
        if not code:
            return (FORMAT if rules.empty_fault else LENGTH), ""
        if not _digits(code):
            return FORMAT, ""
        if len(code) not in rules.lengths:
            return LENGTH, ""
        want = self._fixed_check(rules, code[:-1])
        if code[-1] != want:
            return CHECKSUM, want
        prefixes = [rules.prefixes[i:i + 3] for i in range(0, len(rules.prefixes), 3)]
        if prefixes and code[:3] not in prefixes:
            return COMPONENT, want
        return 0, want

    def _verdict(self, rules: Rules, code: str) -> Tuple[int, str]:
        ean13 = FORMATS[1]
        if "\0" in code:
            return FORMAT, ""  # whatever else is wrong: a C caller would take the NUL for the code's end
        if rules.rule == "gs1":
            return FORMAT, ""  # no code of its own: bcxlib.gs1_128 reads it element by element
        if rules.rule == "fixed":
            return self._fixed(rules, code)
        if rules.rule == "ismn":
            if len(code) == 10:
                return (FORMAT, "") if code[0] != "M" else self._fixed(ean13, "9790" + code[1:])
            if len(code) != 13:
                return LENGTH, ""
            return (COMPONENT, "") if not code.startswith("9790") else self._fixed(ean13, code)
        if len(code) <= 1 or not _digits(code[:-1]):
            return FORMAT, ""
        if rules.rule == "isbn" and len(code) == 13:
            fault, want = self._fixed(ean13, code)
            if fault == 0 and code[:3] not in ("978", "979"):
                return COMPONENT, want
            return fault, want
        if len(code) != (10 if rules.rule == "isbn" else 8):
            return LENGTH, ""
        raise NeedsExtension(f"the {rules.title} check character needs the compiled extension (bcxlib._native)")

    def check(self, kind: int, number: str) -> Tuple[int, str, str]:
        code = self.compact(kind, number)
        fault, want = self._verdict(FORMATS[kind], code)
        return fault, code, want

    def check_character(self, kind: int, number: str) -> Tuple[int, str, str]:
        rules = FORMATS[kind]
        data = self.compact(kind, number, padded=False)
        if "\0" in data or (data and not _digits(data)):
            return FORMAT, data, ""
        if rules.rule == "fixed" and len(data) + 1 in rules.lengths:
            return 0, data, self._fixed_check(rules, data)
        if rules.rule == "isbn" and len(data) == 12:
            return 0, data, self._fixed_check(FORMATS[1], data)
        if (rules.rule, len(data)) in (("isbn", 9), ("issn", 7)):
            raise NeedsExtension(f"the {rules.title} check character needs the compiled extension (bcxlib._native)")
        return LENGTH, data, ""

    def validator(self, kind: int) -> Callable[[object], bool]:
        def is_valid(number: object) -> bool:
            if not isinstance(number, str):
                return False
            return self.check(kind, number)[0] == 0

        return is_valid

    def are_valid(self, kind: int, numbers: Iterable[object]) -> List[bool]:
        valid = self.validator(kind)
        return [valid(n) for n in numbers]
