"""EAN (GTIN): a code of 8, 12, 13 or 14 digits, the last a check digit, as
python-stdnum's stdnum.ean takes it.

>>> from bcxlib import ean
>>> ean.validate('4006381333931')
'4006381333931'
>>> ean.validate('0 36000 29145 2')
'036000291452'
>>> ean.calc_check_digit('9638507')
'4'
>>> ean.is_valid('7501031311308'), ean.is_valid(None)
(False, False)
>>> ean.are_valid(['96385074', '4006381333932'])
[True, False]
"""
from bcxlib import _codes

_FORMAT = _codes.Format("ean")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
