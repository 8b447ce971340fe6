"""SSCC (Serial Shipping Container Code): 17 data digits and a check digit.

>>> from bcxlib import sscc
>>> sscc.calc_check_digit('10614141123456789')
'7'
>>> sscc.validate('106141411234567897')
'106141411234567897'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("sscc")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
