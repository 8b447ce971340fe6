"""ISBN: the International Standard Book Number, ISBN-10 (nine digits and a
mod-11 check character, X for 10) or ISBN-13 (an EAN-13 that begins with 978
or 979), as python-stdnum's stdnum.isbn takes it.

split() and format() are left out: they need the agencies' range data.

>>> from bcxlib import isbn
>>> isbn.validate('978-9024538270')
'9789024538270'
>>> isbn.validate('0-19-963209-X')
'019963209X'
>>> isbn.isbn_type('1-85798-218-5')
'ISBN10'
>>> isbn.to_isbn13('1-85798-218-5')
'978-1-85798-218-3'
>>> isbn.to_isbn10('978-1-85798-218-3')
'1-85798-218-5'
>>> isbn.validate('1 85798218 5', convert=True)
'9781857982183'
"""
from __future__ import annotations

from typing import Optional

from bcxlib import _codes
from bcxlib.exceptions import InvalidComponent, InvalidFormat, ValidationError

_FORMAT = _codes.Format("isbn")
_UNPADDED = _codes.Format("isbn13")  # compacts as ISBN does, without the nine-digit form's padding

_compact, _validate, is_valid, are_valid, _ = _codes.module_functions(_FORMAT, __name__)


def compact(number: str, convert: bool = False) -> str:
    """The ISBN without separators (spaces, hyphens) and surrounding white
    space, upper-cased, a nine-digit ISBN-10 given its leading 0; as ISBN-13
    with convert."""
    code = _compact(number)
    return to_isbn13(code) if convert else code


def validate(number: str, convert: bool = False) -> str:
    """The compacted ISBN if it is valid (ISBN-10 or ISBN-13), as ISBN-13
    with convert; raises a ValidationError naming the fault."""
    code = _validate(number)
    return to_isbn13(code) if convert else code


def isbn_type(number: object) -> Optional[str]:
    """'ISBN10' or 'ISBN13' for a valid ISBN, None for anything else."""
    if not isinstance(number, str):
        return None
    try:
        code = _validate(number)
    except ValidationError:
        return None
    return "ISBN10" if len(code) == 10 else "ISBN13"


def _separated(number: str, part: str, before: bool) -> str:
    # The separator the number uses, if any, between it and the added part.
    sep = " " if " " in number else "-" if "-" in number else ""
    return part + sep + number if before else number + sep + part


def to_isbn13(number: str) -> str:
    """The ISBN as ISBN-13, written with the separators it has; an ISBN-13
    is given back as it is."""
    number = number.strip()
    least = _compact(number)
    if len(least) == 13:
        return number
    if len(least) == 10 and len(_UNPADDED.compact(number)) == 9:
        number = "0" + number  # the leading 0 the nine-digit form leaves out
    data = "978" + least[:-1]
    return _separated(number[:-1] + _FORMAT.calc_check_digit(data), "978", before=True)


def to_isbn10(number: str) -> str:
    """The ISBN as ISBN-10, written with the separators it has; raises
    InvalidFormat for an invalid ISBN-13 and InvalidComponent for one that
    does not begin with 978. An ISBN-10 is given back as it is."""
    number = number.strip()
    least = _compact(number)
    if len(least) == 10:
        return number
    if isbn_type(least) != "ISBN13":
        raise InvalidFormat("Not a valid ISBN-13.")
    if not number.startswith("978"):
        raise InvalidComponent("An ISBN-13 that does not begin with 978 has no ISBN-10.")
    body = number[3:-1].strip().strip("-")
    return _separated(body, _FORMAT.calc_check_digit(least[3:-1]), before=False)


__all__ = ["compact", "validate", "is_valid", "are_valid", "isbn_type", "to_isbn13", "to_isbn10"]
