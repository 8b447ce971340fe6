"""GS1-128: application identifiers (AIs) and their values, as the bars of a
GS1-128 symbol or a printed "(01)...(17)..." line carry them; read as
python-stdnum's stdnum.gs1_128 reads them, on the GS1 component's AI
dictionary and value rules (the bcx verify gs1 command's).

Without a separator, a value of variable length runs to its greatest length
(shorter ones padded, as stdnum's encode writes them); with one, to the
separator. info() types each value as stdnum does: dates and datetimes,
ints, Decimals, tuples of both, else str. encode() is left out: bcxlib reads
element strings, it does not write them.

>>> from bcxlib import gs1_128
>>> gs1_128.compact('(01)38425876095074(17)181119(37)1 ')
'013842587609507417181119371'
>>> sorted(gs1_128.info('(01)38425876095074(17)181119(37)1').items())
[('01', '38425876095074'), ('17', datetime.date(2018, 11, 19)), ('37', 1)]
>>> gs1_128.validate('(01)58425876097843(10)123456|(37)00000018', separator='|')
'015842587609784310123456|3718'
>>> gs1_128.is_valid('(01)38425876095075')
False
"""
from __future__ import annotations

import calendar
import datetime
import decimal
from typing import Any, Dict, List, Tuple

from bcxlib import _codes, _table
from bcxlib.exceptions import InvalidChecksum, InvalidComponent, InvalidFormat, ValidationError

_FORMAT = _codes.Format("gs1_128")
# The GS1 check digit (weights 3, 1, 3, ... from the last data digit) by the
# data's length: GTIN-8, -12, -13 and -14, GLN and GDTI, SSCC.
_CHECKED = {7: _codes.Format("ean8"), 11: _codes.Format("upca"), 12: _codes.Format("ean13"),
            13: _codes.Format("gtin14"), 17: _codes.Format("sscc")}

Parts = Tuple[Tuple[str, int, int, bool, str], ...]
# The AIs whose values stdnum reads as int: counts and ISO 3166 country codes.
_INTS = {"30", "37", "422", "424", "426"}
_DATES = {"yymmd0": 6, "yymmdd": 6, "yyyymmdd": 8}
_TIMES = {"hhmi": 4, "hh": 2, "mi": 2, "ss": 2}


def compact(number: str) -> str:
    """The code without its AIs' parentheses and surrounding white space,
    look-alike characters folded to ASCII."""
    return _FORMAT.compact(number)


class _Element:
    def __init__(self, ai: str, predefined: bool, ranged: bool, parts: Parts, value: str) -> None:
        self.ai, self.predefined, self.ranged, self.parts, self.raw = ai, predefined, ranged, parts, value
        self.longest = sum(p[2] for p in parts)
        self.kind = self._kind()
        self.value = value.strip() if self.kind == "str" else value

    def _kind(self) -> str:
        if self.ai in _INTS:
            return "int"
        if self.ranged and len(self.ai) == 4 and self.ai[0] == "3":
            return "decimal"  # 310n-369n, 390n-395n: the AI's last digit places the decimal point
        if any(p[4] in _DATES for p in self.parts):
            return "date"
        return "str"


def _elements(number: str, separator: str) -> List[_Element]:
    table = _table.current()
    code = compact(number)
    if "\0" in code:
        raise InvalidFormat("A GS1-128 code holds no NUL.")
    if separator and code.startswith(separator):
        code = code[len(separator):]
    found = []
    while code:
        entry = table.gs1_ai(code[:4].encode("utf-8", "surrogatepass"))
        if entry is None:
            raise InvalidComponent(f"No AI begins {code[:4]!r}.")
        ai, predefined, ranged, parts = entry[0].decode(), entry[1], entry[2], entry[3]
        code = code[len(ai):]
        element = _Element(ai, predefined, ranged, parts, "")
        value = code[:element.longest]
        if separator and not predefined:
            end = code.find(separator)
            if end > 0:
                value = code[:end]
        code = code[len(value):]
        element = _Element(ai, predefined, ranged, parts, value)
        _check(table, element)
        found.append(element)
        if separator and code.startswith(separator):
            code = code[len(separator):]
    return found


def _check(table: _table.Table, e: _Element) -> None:
    """The value against its AI's rules: a wrong check digit is InvalidChecksum,
    anything else the GS1 component refuses InvalidFormat."""
    length = e.parts[0][2] if e.parts else 0
    if e.parts and e.parts[0][4] == "csum" and length - 1 in _CHECKED and e.value[:length].isascii() and \
            e.value[:length].isdigit() and len(e.value) >= length:
        data, check = e.value[:length - 1], e.value[length - 1]
        want = _CHECKED[length - 1].calc_check_digit(data)
        if want != check:
            raise InvalidChecksum(f"({e.ai}) {e.value} has check digit {want}, not {check}.")
    why = table.gs1_check_value(e.ai.encode(), e.value.encode("utf-8", "surrogatepass"))
    if why:
        raise InvalidFormat(why)


def _date(text: str, kind: str) -> datetime.date:
    if kind == "yyyymmdd":
        return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:8]))
    year = datetime.datetime.strptime(text[:2], "%y").year  # 69-99 the 1900s, 00-68 the 2000s, as stdnum reads them
    month, day = int(text[2:4]), int(text[4:6])
    if day == 0 and kind == "yymmd0":
        day = calendar.monthrange(year, month)[1]  # day 00: the month's last day
    return datetime.date(year, month, day)


def _typed(e: _Element) -> Any:
    try:
        return _typed_value(e)
    except ValueError as error:  # what the rules let through but no date or number can be
        raise InvalidFormat(f"({e.ai}) {e.value}: {error}") from None


def _typed_value(e: _Element) -> Any:
    value = e.value
    if e.kind == "int":
        return int(value)
    if e.kind == "decimal":
        places = int(e.ai[3])
        if len(e.parts) == 2:  # an ISO 4217 currency and the amount
            return value[:3], _decimal(value[3:], places)
        return _decimal(value, places)
    if e.kind == "date":
        dates: List[Any] = []
        at = 0
        for _, least, _, optional, kind in e.parts:
            if at >= len(value) and optional:
                break
            if kind in _DATES:
                dates.append(_date(value[at:at + _DATES[kind]], kind))
                at += _DATES[kind]
            elif kind in _TIMES:
                text = value[at:at + _TIMES[kind]]
                at += _TIMES[kind]
                last = dates[-1]
                moment = last if isinstance(last, datetime.datetime) else datetime.datetime(last.year, last.month,
                                                                                          last.day)
                if kind == "hhmi":
                    moment = moment.replace(hour=int(text[:2]), minute=int(text[2:]))
                elif kind == "hh":
                    moment = moment.replace(hour=int(text))
                elif kind == "mi":
                    moment = moment.replace(minute=int(text))
                else:
                    moment = moment.replace(second=int(text))
                dates[-1] = moment
            else:
                at += least
        return dates[0] if len(dates) == 1 else tuple(dates)
    return value


def _decimal(digits: str, places: int) -> decimal.Decimal:
    return decimal.Decimal(digits[:-places] + "." + digits[-places:] if places else digits)


def info(number: str, separator: str = "") -> Dict[str, Any]:
    """The code's AIs and their values, typed as python-stdnum types them:
    datetime.date and datetime.datetime (a tuple of them for a range), int,
    decimal.Decimal (a (currency, Decimal) tuple with an ISO 4217 code),
    else str. Raises InvalidComponent for an unknown AI, InvalidChecksum for
    a wrong check digit and InvalidFormat for a value its AI refuses."""
    return {e.ai: _typed(e) for e in _elements(number, separator)}


def _written(e: _Element, value: Any) -> str:
    """The value as stdnum's encode writes it: ints without leading zeros,
    dates from the date they are (day 00 as the month's last), times to the
    last part that is not zero where the parts are optional."""
    if e.kind == "int":
        return str(value)
    if e.kind != "date":
        return e.value
    text, at = "", 0
    moments = value if isinstance(value, tuple) else (value,)
    index = -1
    for _, least, _, optional, kind in e.parts:
        if kind in _DATES:
            index += 1
            if index >= len(moments):
                break
            text += moments[index].strftime("%Y%m%d" if kind == "yyyymmdd" else "%y%m%d")
        elif kind in _TIMES:
            moment = moments[index]
            if not isinstance(moment, datetime.datetime):
                break
            part = {"hhmi": moment.strftime("%H%M"), "hh": f"{moment.hour:02}", "mi": f"{moment.minute:02}",
                    "ss": f"{moment.second:02}"}[kind]
            if optional and not (moment.minute or moment.second if kind == "mi" else moment.second if kind == "ss"
                                 else True):
                break  # stdnum writes an optional minute or second only when it is not zero
            text += part
        else:
            text += e.value[at:at + least]
        at += least
    return text


def validate(number: str, separator: str = "") -> str:
    """The code, each value checked, written as stdnum's validate writes it:
    values of predefined length first, then the others, each in AI order;
    every variable-length value but the last ended by the separator, or
    without one padded to its greatest length. Raises a ValidationError
    naming the fault."""
    latest: Dict[str, Tuple[_Element, Any]] = {}
    for e in _elements(number, separator):
        latest[e.ai] = (e, _typed(e))
    fixed = [e.ai + _written(e, v) for _, (e, v) in sorted(latest.items()) if e.predefined]
    variable = [(e, _written(e, v)) for _, (e, v) in sorted(latest.items()) if not e.predefined]
    out = "".join(fixed)
    for i, (e, text) in enumerate(variable):
        if i < len(variable) - 1:
            if separator:
                text += separator
            elif e.kind in ("int", "decimal"):
                text = text.rjust(e.longest, "0")
            else:
                text = text.ljust(e.longest)
        out += e.ai + text
    return out


def is_valid(number: object, separator: str = "") -> bool:
    """Whether validate() takes the code: False for anything but a str."""
    if not isinstance(number, str):
        return False
    try:
        return bool(validate(number, separator))
    except ValidationError:
        return False


__all__ = ["compact", "info", "validate", "is_valid"]
