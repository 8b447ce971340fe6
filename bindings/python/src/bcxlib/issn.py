"""ISSN: the International Standard Serial Number, seven digits and a mod-11
check character (X for 10), as python-stdnum's stdnum.issn takes it.

>>> from bcxlib import issn
>>> issn.validate('0024-9319')
'00249319'
>>> issn.calc_check_digit('0024931')
'9'
>>> issn.format('00249319')
'0024-9319'
>>> issn.to_ean('0317-8471')
'9770317847001'
"""
from bcxlib import _codes

_FORMAT = _codes.Format("issn")

compact, validate, is_valid, are_valid, calc_check_digit = _codes.module_functions(_FORMAT, __name__)
_EAN13 = _codes.Format("ean13")


def format(number: str) -> str:
    """The ISSN as it is printed: NNNN-NNNC."""
    code = compact(number)
    return code[:4] + "-" + code[4:]


def to_ean(number: str, issue_code: str = "00") -> str:
    """The EAN-13 of the serial: 977, the ISSN's seven data digits, the issue
    code and the EAN-13 check digit."""
    data = "977" + compact(number)[:-1] + issue_code
    return data + _EAN13.calc_check_digit(data)


__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "are_valid", "format", "to_ean"]
