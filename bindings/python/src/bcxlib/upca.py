"""UPC-A (GTIN-12): 11 data digits and a check digit.

>>> from bcxlib import upca
>>> upca.calc_check_digit('03600029145')
'2'
>>> upca.validate('036000291452')
'036000291452'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("upca")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
