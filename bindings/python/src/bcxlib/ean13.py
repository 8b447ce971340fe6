"""EAN-13 (GTIN-13): 12 data digits and a check digit.

>>> from bcxlib import ean13
>>> ean13.calc_check_digit('400638133393')
'1'
>>> ean13.validate('4006381333931')
'4006381333931'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("ean13")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
