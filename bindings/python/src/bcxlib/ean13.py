"""EAN-13 (GTIN-13): 12 data digits and a check digit.

>>> from bcxlib import ean13
>>> ean13.calc_check_digit('400638133393')
'1'
>>> ean13.validate('4006381333931')
'4006381333931'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('EAN-13', (13,), raw.bcxGetEan13CheckDigit)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the EAN-13 data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid EAN-13; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid EAN-13."""
    return _FORMAT.is_valid(number)
