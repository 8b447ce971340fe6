"""GTIN-14 (trade items in cases and pallets): 13 data digits and a check digit.

The GS1 check digit weighs the data 3, 1, 3, ... from its last digit, the
Standard 2 of 5 calculator's rule, which fits data of any length.

>>> from bcxlib import gtin14
>>> gtin14.calc_check_digit('1061414100041')
'5'
>>> gtin14.validate('10614141000415')
'10614141000415'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('GTIN-14', (14,), raw.bcxGetStd2Of5CheckDigit)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the GTIN-14 data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid GTIN-14; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid GTIN-14."""
    return _FORMAT.is_valid(number)
