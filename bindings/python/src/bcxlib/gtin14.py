"""GTIN-14 (trade items in cases and pallets): 13 data digits and a check digit.

The GS1 check digit weighs the data 3, 1, 3, ... from its last digit, the
Standard 2 of 5 calculator's rule, which fits data of any length.

>>> from bcxlib import gtin14
>>> gtin14.calc_check_digit('1061414100041')
'5'
>>> gtin14.validate('10614141000415')
'10614141000415'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("gtin14")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
