"""UPC-A (GTIN-12): 11 data digits and a check digit.

>>> from bcxlib import upca
>>> upca.calc_check_digit('03600029145')
'2'
>>> upca.validate('036000291452')
'036000291452'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('UPC-A', (12,), raw.bcxGetUpcACheckDigit)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the UPC-A data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid UPC-A; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid UPC-A."""
    return _FORMAT.is_valid(number)
