"""EAN-8 (GTIN-8): 7 data digits and a check digit.

>>> from bcxlib import ean8
>>> ean8.calc_check_digit('9638507')
'4'
>>> ean8.validate('96385074')
'96385074'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('EAN-8', (8,), raw.bcxGetEan8CheckDigit)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the EAN-8 data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid EAN-8; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid EAN-8."""
    return _FORMAT.is_valid(number)
