"""UPC-A (GTIN-12): 11 data digits and a check digit.

>>> from bcxlib import upca
>>> upca.calc_check_digit('03600029145')
'2'
>>> upca.validate('036000291452')
'036000291452'
"""
from bcxlib import _codes, raw

_FORMAT = _codes.Format('UPC-A', (12,), raw.bcxGetUpcACheckDigit)

compact, calc_check_digit, validate, is_valid = _codes.module_functions(_FORMAT, __name__)
