"""ISMN: the International Standard Music Number, 979-0 (M in the older
ten-character form), eight digits and an EAN-13 check digit, as
python-stdnum's stdnum.ismn takes it.

format() is left out: it needs the agencies' range data.

>>> from bcxlib import ismn
>>> ismn.validate('979-0-3217-6543-6')
'9790321765436'
>>> ismn.validate('M-3217-6546-7')
'M321765467'
>>> ismn.ismn_type('M-3217-6546-7')
'ISMN10'
>>> ismn.to_ismn13('M-32176546-7')
'979-0-32176546-7'
"""
from __future__ import annotations

from typing import Optional

from bcxlib import _codes
from bcxlib.exceptions import ValidationError

_FORMAT = _codes.Format("ismn")

compact, validate, is_valid, are_valid, _ = _codes.module_functions(_FORMAT, __name__)


def ismn_type(number: object) -> Optional[str]:
    """'ISMN10' or 'ISMN13' for a valid ISMN, None for anything else."""
    if not isinstance(number, str):
        return None
    try:
        code = validate(number)
    except ValidationError:
        return None
    return "ISMN10" if len(code) == 10 else "ISMN13"


def to_ismn13(number: str) -> str:
    """The ISMN in its 13-digit form (979-0 for M), written with the
    separators it has; a 13-digit ISMN is given back as it is."""
    number = number.strip()
    if len(compact(number)) == 13:
        return number
    sep = " " if " " in number else "-" if "-" in number else ""
    return "979" + sep + "0" + number[1:]


__all__ = ["compact", "validate", "is_valid", "are_valid", "ismn_type", "to_ismn13"]
