"""Postnet: a 5-digit ZIP, ZIP+4 (9) or delivery point (11) and a check digit.

>>> from bcxlib import postnet
>>> postnet.calc_check_digit('55555-1237')
'2'
>>> postnet.validate('555551237-2')
'5555512372'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('Postnet', (6, 10, 12), raw.bcxGetPostnetCheckDigit)


def compact(number: str) -> str:
    """The code without spaces, hyphens and surrounding white space."""
    return _codes.compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the Postnet data digits (the code without its check digit).

    Raises InvalidFormat for characters other than digits and InvalidLength
    for the wrong number of them."""
    return _FORMAT.calc_check_digit(number)


def validate(number: str) -> str:
    """The compacted code if it is a valid Postnet; raises a ValidationError
    (InvalidFormat, InvalidLength, InvalidChecksum) naming the fault."""
    return _FORMAT.validate(number)


def is_valid(number: str) -> bool:
    """Whether the code is a valid Postnet."""
    return _FORMAT.is_valid(number)
