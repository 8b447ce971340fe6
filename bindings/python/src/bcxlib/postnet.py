"""Postnet: a 5-digit ZIP, ZIP+4 (9) or delivery point (11) and a check digit.

>>> from bcxlib import postnet
>>> postnet.calc_check_digit('55555-1237')
'2'
>>> postnet.validate('555551237-2')
'5555512372'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("postnet")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
