"""ISBN-13: an EAN-13 that begins with 978 or 979 (Bookland).

>>> from bcxlib import isbn13
>>> isbn13.calc_check_digit('978030640615')
'7'
>>> isbn13.validate('978-0-306-40615-7')
'9780306406157'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('ISBN-13', (13,), raw.bcxGetEan13CheckDigit, prefixes=('978', '979'))


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the ISBN-13 data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid ISBN-13; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum, InvalidComponent) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid ISBN-13."""
    return _FORMAT.is_valid(number)
