"""bcxlib.ean, isbn, issn and ismn: python-stdnum's modules of those names,
their functions, faults and conversions."""
import pytest

from conftest import needs_extension

from bcxlib import ean, isbn, ismn, issn
from bcxlib.exceptions import InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength

pytestmark = needs_extension  # ISBN-10 and ISSN throughout; the ctypes path's answers are test_tables.py's

VALID = [
    (ean, "9638 5074", "96385074"),
    (ean, "0 36000 29145 2", "036000291452"),
    (ean, "4006381333931", "4006381333931"),
    (ean, "1-0614141-00041-5", "10614141000415"),
    (isbn, "978-0-306-40615-7", "9780306406157"),
    (isbn, "979-10-90636-07-1", "9791090636071"),
    (isbn, "0-306-40615-2", "0306406152"),
    (isbn, "0-8044-2957-x", "080442957X"),
    (isbn, "12-345678-9", "0123456789"),  # nine digits: an ISBN-10 without its leading 0
    (issn, "0317-8471", "03178471"),
    (issn, "2434-561x", "2434561X"),
    (ismn, "979-0-3217-6543-6", "9790321765436"),
    (ismn, "m 3217 6546 7", "M321765467"),
    (ismn, "M.3217.6547.4", "M321765474"),
]


@pytest.mark.parametrize("module,code,compacted", VALID)
def test_valid_codes(module, code, compacted):
    assert module.compact(code) == compacted
    assert module.validate(code) == compacted
    assert module.is_valid(code) is True
    assert module.are_valid([code, code + "0"]) == [True, False]


FAULTS = [
    (ean, "", InvalidFormat),  # stdnum's order: the digits first, even of nothing
    (ean, "750103AAAA309", InvalidFormat),
    (ean, "75010313113", InvalidLength),
    (ean, "750103131130", InvalidChecksum),  # 12 digits: a UPC-A's rule
    (ean, "7501031311308", InvalidChecksum),
    (ean, "96385075", InvalidChecksum),
    (ean, "106141410004150", InvalidLength),
    (isbn, "", InvalidFormat),
    (isbn, "X", InvalidFormat),
    (isbn, "08515x-629-2", InvalidFormat),
    (isbn, "978-902453827X", InvalidFormat),  # ISBN-13's check is a digit
    (isbn, "85152-629-1", InvalidChecksum),
    (isbn, "12345678X", InvalidChecksum),  # padded to ten, the X is the wrong check character
    (isbn, "123456789Y", InvalidChecksum),
    (isbn, "978-902453827", InvalidLength),
    (isbn, "7501031311309", InvalidComponent),
    (isbn, "9780306406158", InvalidChecksum),
    (issn, "0317-8472", InvalidChecksum),
    (issn, "0317-847", InvalidLength),
    (issn, "03X7-8471", InvalidFormat),
    (issn, "03178471-0", InvalidLength),
    (ismn, "979-0-3217-6543-x", InvalidFormat),
    (ismn, "M-3217-6546-8", InvalidChecksum),
    (ismn, "979M321765450", InvalidComponent),
    (ismn, "Z-3217-6546-8", InvalidFormat),
    (ismn, "979023456784", InvalidLength),
    (ismn, "9781234567866", InvalidComponent),
    (ismn, "M-3217-6546-A", InvalidFormat),
]


@pytest.mark.parametrize("module,code,fault", FAULTS)
def test_faults(module, code, fault):
    with pytest.raises(fault) as e:
        module.validate(code)
    assert str(e.value).startswith(fault.message)
    assert module.is_valid(code) is False


def test_check_characters():
    assert ean.calc_check_digit("9638507") == "4"
    assert ean.calc_check_digit("03600029145") == "2"
    assert ean.calc_check_digit("1061414100041") == "5"
    assert issn.calc_check_digit("0317847") == "1"
    assert issn.calc_check_digit("2434561") == "X"
    for data, fault in [("031784", InvalidLength), ("03178471", InvalidLength), ("03X7847", InvalidFormat)]:
        with pytest.raises(fault):
            issn.calc_check_digit(data)


CONVERSIONS = [
    (isbn.to_isbn13, "1 85798218 5", "978 1 85798218 3"),
    (isbn.to_isbn13, "1-85798-218-5", "978-1-85798-218-3"),
    (isbn.to_isbn13, "1857982185", "9781857982183"),
    (isbn.to_isbn13, "978-9024538270", "978-9024538270"),  # ISBN-13 stays
    (isbn.to_isbn13, "0-8044-2957-X", "978-0-8044-2957-3"),
    (isbn.to_isbn13, "12-345678-9", "978-012-345678-6"),
    (isbn.to_isbn10, "978 1 85798218 3", "1 85798218 5"),
    (isbn.to_isbn10, "978-1-85798-218-3", "1-85798-218-5"),
    (isbn.to_isbn10, "9780804429573", "080442957X"),
    (isbn.to_isbn10, "1-85798-218-5", "1-85798-218-5"),  # ISBN-10 stays
    (ismn.to_ismn13, "M-32176546-7", "979-0-32176546-7"),
    (ismn.to_ismn13, "M 3217 65504", "979 0 3217 65504"),
    (ismn.to_ismn13, "M321765467", "9790321765467"),
    (ismn.to_ismn13, "979-0-32176544-3", "979-0-32176544-3"),
    (issn.format, "03178471", "0317-8471"),
    (issn.to_ean, "0317-8471", "9770317847001"),
    (lambda n: issn.to_ean(n, "05"), "0317-8471", "9770317847056"),
    (lambda n: isbn.compact(n, convert=True), "1 85798218 5", "9781857982183"),
    (lambda n: isbn.validate(n, convert=True), "0-8044-2957-X", "9780804429573"),
    (lambda n: isbn.validate(n, convert=True), "9780804429573", "9780804429573"),
]


@pytest.mark.parametrize("convert,code,converted", CONVERSIONS)
def test_conversions(convert, code, converted):
    assert convert(code) == converted


def test_conversions_give_valid_codes():
    for code in ("0-306-40615-2", "080442957X", "12-345678-9", "0 19 963209 X"):
        assert isbn.validate(isbn.to_isbn13(code)) == isbn.validate(code, convert=True)
        assert isbn.to_isbn10(isbn.validate(code, convert=True)) == isbn.validate(code)
    assert ismn.validate(ismn.to_ismn13("M-3217-6546-7")) == "9790321765467"
    assert ean.is_valid(issn.to_ean("2434-561X", "17"))


@pytest.mark.parametrize("code,fault", [("979-20-1234567-8", InvalidFormat), ("9791843123391", InvalidComponent),
                                        ("978-1-85798-218-4", InvalidFormat)])
def test_isbn10_of_what_has_none(code, fault):
    with pytest.raises(fault):
        isbn.to_isbn10(code)


@pytest.mark.parametrize("function,code,kind", [
    (isbn.isbn_type, "1-85798-218-5", "ISBN10"),
    (isbn.isbn_type, "978-1-85798-218-3", "ISBN13"),
    (isbn.isbn_type, "978-1-85798-218-4", None),
    (isbn.isbn_type, None, None),
    (ismn.ismn_type, "M-3217-6546-7", "ISMN10"),
    (ismn.ismn_type, "9790321765450", "ISMN13"),
    (ismn.ismn_type, "BAD", None),
    (ismn.ismn_type, 9790321765450, None),
])
def test_types(function, code, kind):
    assert function(code) == kind
