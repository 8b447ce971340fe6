"""The package's code formats, described once: the extension takes the
descriptions at import (its kinds are their indexes), the ctypes path reads
them (bcxlib/_plain.py).

rule         fixed: digits and one check digit, of one of the lengths;
             isbn: ISBN-10 (mod 11, check X) or ISBN-13 (EAN-13 beginning 978/979);
             issn: seven digits and a mod-11 check character;
             ismn: M and nine digits, or 9790, eight digits and an EAN-13 check digit;
             gs1: element strings, compacted only (bcxlib.gs1_128 reads them)
separators   what compact() removes (after folding look-alikes, bcxlib/_fold.py)
upper        compact() upper-cases: an X check character, ISMN's M
empty_fault  an empty code is InvalidFormat, as python-stdnum's modules say
             (the older modules call it InvalidLength)
lengths      fixed: the lengths of a whole code, check digit included
prefixes     fixed: three-digit beginnings the code must have, one after another
calculator   fixed: the library's calculator; by-length picks EAN-8's, UPC-A's or
             EAN-13's for their lengths, and for any other Standard 2 of 5's, whose
             weights 3, 1, 3, ... count from the last data digit as GS1's do
"""
from typing import NamedTuple, Tuple


class Rules(NamedTuple):
    name: str
    title: str
    rule: str
    separators: str
    upper: bool
    empty_fault: bool
    lengths: Tuple[int, ...]
    prefixes: str
    calculator: str

    def native(self) -> Tuple[str, str, str, bool, bool, Tuple[int, ...], str, str]:
        """The description as the extension's set_formats takes it."""
        return (self.name, self.rule, self.separators, self.upper, self.empty_fault, self.lengths, self.prefixes,
                self.calculator)


FORMATS: Tuple[Rules, ...] = (
    Rules("ean8", "EAN-8", "fixed", " -", False, False, (8,), "", "ean8"),
    Rules("ean13", "EAN-13", "fixed", " -", False, False, (13,), "", "ean13"),
    Rules("upca", "UPC-A", "fixed", " -", False, False, (12,), "", "upca"),
    Rules("gtin14", "GTIN-14", "fixed", " -", False, False, (14,), "", "std2of5"),
    Rules("sscc", "SSCC", "fixed", " -", False, False, (18,), "", "sscc"),
    Rules("isbn13", "ISBN-13", "fixed", " -", False, False, (13,), "978979", "ean13"),
    Rules("postnet", "Postnet", "fixed", " -", False, False, (6, 10, 12), "", "postnet"),
    Rules("ean", "EAN", "fixed", " -", False, True, (8, 12, 13, 14), "", "by-length"),
    Rules("isbn", "ISBN", "isbn", " -", True, True, (10, 13), "", "ean13"),
    Rules("issn", "ISSN", "issn", " -", True, True, (8,), "", ""),
    Rules("ismn", "ISMN", "ismn", " -.", True, True, (10, 13), "", "ean13"),
    Rules("gs1_128", "GS1-128", "gs1", "()", False, True, (), "", ""),
)

KINDS = {rules.name: kind for kind, rules in enumerate(FORMATS)}
