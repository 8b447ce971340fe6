"""bcxlib.gs1_128: element strings read on the GS1 component's dictionary,
values typed as python-stdnum types them, and written back as its validate
writes them."""
import datetime
import random
from decimal import Decimal

import pytest

from bcxlib import gs1_128
from bcxlib.exceptions import InvalidChecksum, InvalidComponent, InvalidFormat
from conftest import needs_extension

pytestmark = needs_extension

D = datetime.date
DT = datetime.datetime

INFO = [
    ("(01)09506000134352(17)261231(10)AB12", {"01": "09506000134352", "17": D(2026, 12, 31), "10": "AB12"}),
    ("010950600013435217261200", {"01": "09506000134352", "17": D(2026, 12, 31)}),  # day 00: the month's last
    ("(11)240200", {"11": D(2024, 2, 29)}),
    ("(17)690101", {"17": D(1969, 1, 1)}),
    ("(3102)001723", {"3102": Decimal("17.23")}),
    ("(3920)12", {"3920": Decimal("12")}),
    ("(3932)978012345", {"3932": ("978", Decimal("0123.45"))}),
    ("(30)00000042", {"30": 42}),
    ("(422)276", {"422": 276}),
    ("(421)276ABC", {"421": "276ABC"}),
    ("(7003)2612311530", {"7003": DT(2026, 12, 31, 15, 30)}),
    ("(7007)261201261231", {"7007": (D(2026, 12, 1), D(2026, 12, 31))}),
    ("(8008)26123115", {"8008": DT(2026, 12, 31, 15)}),
    ("(8008)261231153045", {"8008": DT(2026, 12, 31, 15, 30, 45)}),
    ("(7011)261231", {"7011": D(2026, 12, 31)}),
    ("(7250)19800715", {"7250": D(1980, 7, 15)}),
    ("(00)106141411234567897", {"00": "106141411234567897"}),
    ("(10)AB-12/3(21)X", {"10": "AB-12/321X"}),  # without a separator (10) runs on, to 20 characters
    ("(10)AB-12/3" + " " * 13 + "(21)X", {"10": "AB-12/3", "21": "X"}),  # padded to them, as stdnum writes it
]


@pytest.mark.parametrize("code,expected", INFO)
def test_info(code, expected):
    assert gs1_128.info(code) == expected


FAULTS = [
    ("(01)09506000134353", InvalidChecksum),
    ("(00)106141411234567890", InvalidChecksum),
    ("(09)1234", InvalidComponent),
    ("(17)261332", InvalidFormat),  # month 13
    ("(17)2612", InvalidFormat),    # too short
    ("(01)0950600013435", InvalidFormat),
    ("(10)AB\u00e912", InvalidFormat),  # not in the character set
    ("30aa", InvalidFormat),
    ("(01)09506000134352\x00", InvalidFormat),
    ("(3912)123123456", InvalidFormat),  # 123 is no ISO 4217 currency
]


@pytest.mark.parametrize("code,fault", FAULTS)
def test_faults(code, fault):
    with pytest.raises(fault):
        gs1_128.validate(code)
    with pytest.raises(fault):
        gs1_128.info(code)
    assert gs1_128.is_valid(code) is False


VALIDATED = [
    # values of predefined length first, then the others, each in AI order
    ("(10)AB12" + " " * 16 + "(01)09506000134352(37)00000018", "", "0109506000134352" + "10AB12" + " " * 16 + "3718"),
    ("(10)AB12|(01)09506000134352(37)00000018", "|", "010950600013435210AB12|3718"),
    ("(17)261200(01)09506000134352", "", "01095060001343521726123" + "1"),
    ("(8008)2612311500", "", "800826123115"),  # minutes of 00 are not written
    ("(3102)001723", "", "3102001723"),
    ("(30)5|(10)A", "|", "10A|305"),
    ("(30)00000005(10)A", "", "10" + "A".ljust(20) + "305"),
]


@pytest.mark.parametrize("code,separator,written", VALIDATED)
def test_validate_writes_the_code_as_stdnum_does(code, separator, written):
    assert gs1_128.validate(code, separator=separator) == written
    assert gs1_128.info(written, separator=separator) == gs1_128.info(code, separator=separator)


def test_compact_and_non_str():
    assert gs1_128.compact(" (01)\uff10950600013435\uff12\u3000") == "0109506000134352"
    for bad in (None, b"0109506000134352", 109506000134352):
        assert gs1_128.is_valid(bad) is False


def test_agrees_with_stdnum_on_the_ais_both_read_alike():
    stdnum = pytest.importorskip("stdnum.gs1_128")
    ean = pytest.importorskip("stdnum.ean")
    rng = random.Random(128)
    both = 0
    for _ in range(20000):
        gtin = "".join(rng.choice("0123456789") for _ in range(13))
        gtin += ean.calc_check_digit(gtin) if rng.random() < 0.7 else rng.choice("0123456789")
        date = f"{rng.randrange(100):02}{rng.randrange(1, 14):02}{rng.randrange(0, 32):02}"
        lot = "".join(rng.choice("0123456789ABCXYZ-/") for _ in range(rng.randrange(1, 21)))
        count = str(rng.randrange(1, 10**8))
        parts = [("01", gtin), ("17", date), ("10", lot), ("37", count)]
        rng.shuffle(parts)
        # a separator after each value of variable length, as a scanner gives FNC1
        code = "".join(f"({ai}){value}" + ("|" if ai in ("10", "37") else "") for ai, value in parts)
        try:
            theirs = stdnum.info(code, separator="|")
        except Exception:  # noqa: B902  (stdnum raises ValueError for dates it cannot make)
            theirs = None
        try:
            ours = gs1_128.info(code, separator="|")
        except (InvalidChecksum, InvalidFormat, InvalidComponent) as e:
            ours = type(e).__name__
        if not ean.is_valid(gtin):
            assert ours == "InvalidChecksum" or (ours == "InvalidFormat" and theirs is None), code
            continue
        if theirs is None:
            assert ours == "InvalidFormat", code
            continue
        if isinstance(ours, dict):
            assert ours == theirs, code
            both += 1
    assert both > 5000
