"""SSCC (Serial Shipping Container Code): 17 data digits and a check digit.

>>> from bcxlib import sscc
>>> sscc.calc_check_digit('10614141123456789')
'7'
>>> sscc.validate('106141411234567897')
'106141411234567897'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('SSCC', (18,), raw.bcxGetSSCCCheckChar)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the SSCC data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid SSCC; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid SSCC."""
    return _FORMAT.is_valid(number)
