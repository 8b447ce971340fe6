"""ISBN-13: an EAN-13 that begins with 978 or 979 (Bookland).

>>> from bcxlib import isbn13
>>> isbn13.calc_check_digit('978030640615')
'7'
>>> isbn13.validate('978-0-306-40615-7')
'9780306406157'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("isbn13")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
