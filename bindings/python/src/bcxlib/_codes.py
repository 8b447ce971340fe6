"""What every check-character format's module shares: compact, validate,
is_valid, calc_check_digit and the bulk are_valid, each one call into the
table (bcxlib._table), with the faults it reports named and explained here."""
from __future__ import annotations

import sys
from typing import Callable, Iterable, List, Tuple

from bcxlib import _table
from bcxlib._formats import FORMATS, KINDS
from bcxlib.exceptions import InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength, ValidationError

_FAULTS = {1: InvalidFormat, 2: InvalidLength, 3: InvalidChecksum, 4: InvalidComponent}


def _listed(items: Iterable[object]) -> str:
    shown = [str(i) for i in items]
    return shown[0] if len(shown) == 1 else ", ".join(shown[:-1]) + " or " + shown[-1]


class Format:
    """A format of bcxlib._formats, by its name."""

    def __init__(self, name: str) -> None:
        self.kind = KINDS[name]
        self.rules = FORMATS[self.kind]
        self.name = self.rules.title

    def compact(self, number: str) -> str:
        return _table.current().compact(self.kind, number)

    def _explain(self, fault: int, code: str, want: str, data: bool = False) -> ValidationError:
        rules = self.rules
        if fault == 1:
            bad = next((c for c in code if not ("0" <= c <= "9")), None)
            allowed = "the digits 0-9" if rules.rule == "fixed" or data else "digits and its check character"
            return InvalidFormat(f"{self.name} holds {allowed}" + (f", not {bad!r}." if bad is not None else "."))
        if fault == 2:
            lengths = [n - 1 for n in rules.lengths] if data else list(rules.lengths)
            return InvalidLength(f"{self.name} {'data ' if data else ''}has {_listed(lengths)} digits, not {len(code)}.")
        if fault == 3:
            what = "check digit" if want.isdigit() else "check character"
            return InvalidChecksum(f"{self.name} {code[:-1]} has {what} {want}, not {code[-1]}.")
        if rules.rule == "ismn":
            return InvalidComponent(f"{self.name} begins with 9790 (or M), not {code[:4]}.")
        prefixes = [rules.prefixes[i:i + 3] for i in range(0, len(rules.prefixes), 3)] or ["978", "979"]
        return InvalidComponent(f"{self.name} begins with {_listed(prefixes)}, not {code[:3]}.")

    def validate(self, number: str) -> str:
        fault, code, want = _table.current().check(self.kind, number)
        if fault:
            raise self._explain(fault, code, want)
        return code

    def is_valid(self, number: object) -> bool:
        return _table.current().validator(self.kind)(number)

    def are_valid(self, numbers: Iterable[object]) -> List[bool]:
        return _table.current().are_valid(self.kind, numbers)

    def calc_check_digit(self, number: str) -> str:
        fault, data, char = _table.current().check_character(self.kind, number)
        if fault:
            raise self._explain(fault, data, "", data=True)
        return char


Functions = Tuple[Callable[[str], str], Callable[[str], str], Callable[[object], bool],
                  Callable[[Iterable[object]], List[bool]], Callable[[str], str]]

# The modules whose is_valid is the table's own function, bound again by rebind().
_bound: List[Tuple[str, Format]] = []


def rebind() -> None:
    """Gives every format module the current table's is_valid."""
    for module, fmt in _bound:
        setattr(sys.modules[module], "is_valid", _table.current().validator(fmt.kind))


def module_functions(fmt: Format, module: str) -> Functions:
    """compact, validate, is_valid, are_valid and calc_check_digit for a
    format's module. is_valid is the table's: one call, no Python frame."""

    def compact(number: str) -> str:
        return fmt.compact(number)

    def validate(number: str) -> str:
        return fmt.validate(number)

    def are_valid(numbers: Iterable[object]) -> List[bool]:
        return fmt.are_valid(numbers)

    def calc_check_digit(number: str) -> str:
        return fmt.calc_check_digit(number)

    compact.__doc__ = (f"The {fmt.name} without separators ({fmt.rules.separators.replace(' ', 'spaces, ')}) and\n"
                       "surrounding white space, look-alike dashes, spaces and digits folded to ASCII.")
    validate.__doc__ = (f"The compacted code if it is a valid {fmt.name}; raises a ValidationError\n"
                        "(InvalidFormat, InvalidLength, InvalidChecksum, InvalidComponent) naming the fault.")
    are_valid.__doc__ = (f"[is_valid(code) for code in codes] for {fmt.name}, in one call: the way to\n"
                         "check many codes (a list is fastest; any iterable will do).")
    calc_check_digit.__doc__ = (f"The check digit of the {fmt.name} data (the code without its check digit).\n\n"
                                "Raises InvalidFormat for characters other than digits and InvalidLength\n"
                                "for the wrong number of them.")
    for f in (compact, validate, are_valid, calc_check_digit):
        f.__module__ = module
        f.__qualname__ = f.__name__
    _bound.append((module, fmt))
    # Without the extension the library is loaded on the first call, not on import.
    table = _table.ready()
    is_valid = fmt.is_valid if table is None else table.validator(fmt.kind)
    return compact, validate, is_valid, are_valid, calc_check_digit
