"""EAN-8 (GTIN-8): 7 data digits and a check digit.

>>> from bcxlib import ean8
>>> ean8.calc_check_digit('9638507')
'4'
>>> ean8.validate('96385074')
'96385074'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("ean8")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
