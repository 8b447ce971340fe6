"""What every check-digit format shares: compacting, the digit test and the
check against the library's calculator."""
from __future__ import annotations

from typing import Callable, Collection, Optional, Tuple

from bcxlib import raw
from bcxlib.exceptions import InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength, ValidationError

Calculator = Callable[[bytes], int]


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    if not isinstance(number, str):
        raise TypeError(f"a code is a str, not {type(number).__name__}")
    return number.replace(" ", "").replace("-", "").strip()


def digits(name: str, number: str) -> bytes:
    """The code as bytes, if it holds only '0'..'9' (the library's digit test)."""
    if not number:
        return b""  # no wrong character: the length is the fault
    try:
        data = number.encode("latin-1")
    except UnicodeEncodeError:
        data = b""
    if not raw.bcxAreAllCharacterDigits(data) or len(data) != len(number):
        bad = next((c for c in number if c not in "0123456789"), None)
        raise InvalidFormat(f"{name} holds only the digits 0-9" + (f", not {bad!r}" if bad is not None else "."))
    return data


class Format:
    """A code of data digits and one check digit, computed by calculator.

    lengths are the allowed lengths of the whole code, check digit included;
    prefixes, when given, the allowed beginnings."""

    def __init__(self, name: str, lengths: Collection[int], calculator: Calculator,
                 prefixes: Optional[Collection[str]] = None) -> None:
        self.name = name
        self.lengths = tuple(sorted(lengths))
        self.calculator = calculator
        self.prefixes = tuple(prefixes) if prefixes else None

    def _lengths(self, minus: int) -> str:
        shown = [str(n - minus) for n in self.lengths]
        return shown[0] if len(shown) == 1 else ", ".join(shown[:-1]) + " or " + shown[-1]

    def _check(self, data: bytes) -> str:
        digit = self.calculator(data)
        if not 0 <= digit <= 9:  # digits only reach here: the calculators answer 0..9
            raise RuntimeError(f"the library gave {digit} as the {self.name} check digit of {data!r}")
        return str(digit)

    def calc_check_digit(self, number: str) -> str:
        data = compact(number)
        raw_data = digits(self.name, data)
        if len(data) + 1 not in self.lengths:
            raise InvalidLength(f"{self.name} data has {self._lengths(1)} digits, not {len(data)}.")
        return self._check(raw_data)

    def validate(self, number: str) -> str:
        code = compact(number)
        raw_code = digits(self.name, code)
        if len(code) not in self.lengths:
            raise InvalidLength(f"{self.name} has {self._lengths(0)} digits, not {len(code)}.")
        want = self._check(raw_code[:-1])
        if code[-1] != want:
            raise InvalidChecksum(f"{self.name} {code[:-1]} has check digit {want}, not {code[-1]}.")
        if self.prefixes is not None and not code.startswith(self.prefixes):
            raise InvalidComponent(f"{self.name} begins with {' or '.join(self.prefixes)}, not {code[:3]}.")
        return code

    def is_valid(self, number: str) -> bool:
        try:
            return bool(self.validate(number))
        except ValidationError:
            return False


Functions = Tuple[Callable[[str], str], Callable[[str], str], Callable[[str], str], Callable[[str], bool]]


def module_functions(fmt: Format, module: str) -> Functions:
    """compact, calc_check_digit, validate and is_valid for a format's module,
    with docstrings that name the format and the faults it can raise."""
    faults = "InvalidFormat, InvalidLength, InvalidChecksum" + (", InvalidComponent" if fmt.prefixes else "")

    def compact_(number: str) -> str:
        return compact(number)

    def calc_check_digit(number: str) -> str:
        return fmt.calc_check_digit(number)

    def validate(number: str) -> str:
        return fmt.validate(number)

    def is_valid(number: str) -> bool:
        return fmt.is_valid(number)

    compact_.__doc__ = compact.__doc__
    calc_check_digit.__doc__ = (f"The check digit of the {fmt.name} data digits (the code without its check digit).\n\n"
                                "Raises InvalidFormat for characters other than digits and InvalidLength\n"
                                "for the wrong number of them.")
    validate.__doc__ = (f"The compacted code if it is a valid {fmt.name}; raises a ValidationError\n"
                        f"({faults}) naming the fault.")
    is_valid.__doc__ = f"Whether the code is a valid {fmt.name}."
    compact_.__name__ = compact_.__qualname__ = "compact"
    for f in (compact_, calc_check_digit, validate, is_valid):
        f.__module__ = module
        f.__qualname__ = f.__name__
    return compact_, calc_check_digit, validate, is_valid
