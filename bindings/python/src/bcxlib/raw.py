"""The library's 30 functions, one to one.

Texts go in as ``bytes`` (``None`` is an absent text); a ``ctypes`` character
array made by :func:`buffer` may stand for a text too, which is how a text is
passed as its own output buffer. Results are the library's: integers and
doubles as they come, written texts as ``bytes`` read back from the address
the library returns, a null result as ``None``.

An output buffer argument is :data:`ROOM` by default, a fresh buffer of the
room the function documents; ``None`` passes a null pointer; a ``ctypes``
character array is used as it is and must hold at least that room.
"""
from __future__ import annotations

import ctypes
from typing import Any, Callable, Optional, Tuple, Union

from bcxlib import _library


class _Room:
    def __repr__(self) -> str:
        return "ROOM"


ROOM = _Room()
"""Stands for a fresh output buffer of the function's documented room."""

Text = Union[bytes, "ctypes.Array[ctypes.c_char]", None]
Buffer = Union["ctypes.Array[ctypes.c_char]", None, _Room]

# The documented room of each output buffer that is not the first text's
# length + 1: (function, argument index) -> (fixed room, or 0 for the
# text's length + 1 with this least room).
ROOMS = {
    ("bcxConvertNumberToString", 1): (11, 0),  # 4294967295 and the NUL
    ("bcxDivStr", 2): (0, 2),                  # "0" for an empty dividend
    ("bcxDivStr", 3): (11, 0),
    ("bcxCodewordToBinary", 1): (9, 0),        # eight bits and the NUL
}


def room(fn: str, arg: int, text: "Text" = None) -> int:
    """The room output buffer arg of fn needs when its first text is text."""
    fixed, least = ROOMS.get((fn, arg), (0, 1))
    return fixed or max(_length(text) + 1, least)


def buffer(init: bytes = b"", room: int = 0) -> "ctypes.Array[ctypes.c_char]":
    """A writable NUL-terminated buffer holding init, of at least room bytes."""
    return ctypes.create_string_buffer(init, max(len(init) + 1, room))


def _fn(name: str) -> Callable[..., Any]:
    return _library.current().functions[name]


def _length(text: Text) -> int:
    if text is None:
        return 0
    if isinstance(text, bytes):
        return len(text.split(b"\0", 1)[0])
    if isinstance(text, ctypes.Array) and text._type_ is ctypes.c_char:
        if b"\0" not in text.raw:  # the library would read on past its end
            raise ValueError("a text buffer must hold a NUL")
        return len(text.value)
    raise TypeError(f"a text is bytes, a ctypes character array or None, not {type(text).__name__}")


def _text(text: Text) -> Text:
    _length(text)  # type check
    return text


def _buffer(arg: Buffer, room: int, name: str) -> Optional["ctypes.Array[ctypes.c_char]"]:
    if isinstance(arg, _Room):
        return ctypes.create_string_buffer(room)
    if arg is None:
        return None
    if not isinstance(arg, ctypes.Array) or arg._type_ is not ctypes.c_char:
        raise TypeError(f"{name}: an output buffer is a ctypes character array, ROOM or None")
    if len(arg) < room:
        raise ValueError(f"{name}: the buffer holds {len(arg)} bytes, the result needs room for {room}")
    return arg


def _read(result: Optional[int], buf: Optional["ctypes.Array[ctypes.c_char]"], name: str) -> Optional[bytes]:
    """The text at the returned address, which must lie in the buffer given."""
    if result is None:
        return None
    if buf is None or not ctypes.addressof(buf) <= result < ctypes.addressof(buf) + len(buf):
        raise RuntimeError(f"{name} returned an address outside the buffer it was given")
    base = ctypes.addressof(buf)
    data = buf.raw[result - base:]
    end = data.find(b"\0")
    if end < 0:
        raise RuntimeError(f"{name} left its buffer without a terminating NUL")
    return data[:end]


# ---- digit sums and digit tests ---------------------------------------------


def bcxGetEvenSum(digits: Text) -> int:
    """Sum of the digit values at positions 0, 2, 4, ...; 0 for absent or empty."""
    return int(_fn("bcxGetEvenSum")(_text(digits)))


def bcxGetOddSum(digits: Text) -> int:
    """Sum of the digit values at positions 1, 3, 5, ...; 0 for absent or empty."""
    return int(_fn("bcxGetOddSum")(_text(digits)))


def bcxGetTotalSum(digits: Text) -> int:
    """Sum of the digit values of all characters; 0 for absent or empty."""
    return int(_fn("bcxGetTotalSum")(_text(digits)))


def bcxAreAllCharacterDigits(text: Text) -> int:
    """1 if the text is present, not empty and only '0'..'9'; else 0."""
    return int(_fn("bcxAreAllCharacterDigits")(_text(text)))


def bcxGetNumberOfDigitsAtStart(text: Text) -> int:
    """Number of '0'..'9' before the first other character; 0 for absent."""
    return int(_fn("bcxGetNumberOfDigitsAtStart")(_text(text)))


# ---- reading numbers ----------------------------------------------------------


def bcxGetLongFromDouble(value: float) -> int:
    """value clamped to the 32-bit range and truncated toward zero; NaN gives -2147483648."""
    return int(_fn("bcxGetLongFromDouble")(float(value)))


def bcxGetLongFromString(text: Text) -> int:
    """The decimal number the text begins with, as bcxGetLongFromDouble; 0 for absent or empty."""
    return int(_fn("bcxGetLongFromString")(_text(text)))


# ---- decimal output and long division ---------------------------------------


def bcxConvertNumberToString(number: int, out: Buffer = ROOM) -> Optional[bytes]:
    """number (32-bit unsigned; a negative int passes its bit pattern) in decimal.

    out needs room for 11 bytes; None if out is None."""
    if not -(2**31) <= number < 2**32:
        raise OverflowError(f"bcxConvertNumberToString: {number} is not a 32-bit number")
    buf = _buffer(out, room("bcxConvertNumberToString", 1), "bcxConvertNumberToString")
    return _read(_fn("bcxConvertNumberToString")(number & 0xFFFFFFFF, buf), buf, "bcxConvertNumberToString")


def bcxDivStr(dividend: Text, divisor: Text, quotient: Buffer = ROOM,
              remainder: Buffer = ROOM) -> Optional[Tuple[bytes, Optional[bytes]]]:
    """Long division of the digit string dividend by the number divisor reads as.

    Returns (quotient, remainder), remainder None when no remainder buffer is
    given; None when the library refuses (absent dividend, divisor or
    quotient buffer, or a non-empty dividend and a divisor of 0). quotient
    needs room for len(dividend) + 1 bytes, at least 2, and may be the
    dividend's own buffer; remainder needs 11."""
    q = _buffer(quotient, room("bcxDivStr", 2, dividend), "bcxDivStr")
    r = _buffer(remainder, room("bcxDivStr", 3), "bcxDivStr")
    result = _fn("bcxDivStr")(_text(dividend), _text(divisor), q, r)
    text = _read(result, q, "bcxDivStr")
    if text is None:
        return None
    return text, (None if r is None else r.value)


# ---- check characters ---------------------------------------------------------


def bcxGetEan8CheckDigit(digits: Text) -> int:
    """EAN-8 check digit of the first 7 characters (shorter data padded with '0'); -1 for absent or empty."""
    return int(_fn("bcxGetEan8CheckDigit")(_text(digits)))


def bcxGetEan13CheckDigit(digits: Text) -> int:
    """EAN-13 check digit of the first 12 characters (padded with '0'); -1 for absent or empty."""
    return int(_fn("bcxGetEan13CheckDigit")(_text(digits)))


def bcxGetUpcACheckDigit(digits: Text) -> int:
    """UPC-A check digit of the first 11 characters (padded with '0'); -1 for absent or empty."""
    return int(_fn("bcxGetUpcACheckDigit")(_text(digits)))


def bcxGetSSCCCheckChar(digits: Text) -> int:
    """SSCC check digit of the whole text; 0 for absent or empty."""
    return int(_fn("bcxGetSSCCCheckChar")(_text(digits)))


def bcxGetStd2Of5CheckDigit(digits: Text) -> int:
    """Standard 2 of 5 check digit, weights 3, 1, 3, ... from the last character; -1 for absent or empty."""
    return int(_fn("bcxGetStd2Of5CheckDigit")(_text(digits)))


def bcxGetPostnetCheckDigit(digits: Text) -> int:
    """Postnet check digit (complement of the digit total); -1 for absent or empty."""
    return int(_fn("bcxGetPostnetCheckDigit")(_text(digits)))


def bcxGetSupp2CheckDigit(text: Text) -> int:
    """2-digit add-on check value: the number the text reads as, remainder by 4; -1 for absent or empty."""
    return int(_fn("bcxGetSupp2CheckDigit")(_text(text)))


def bcxGetSupp5CheckDigit(digits: Text) -> int:
    """5-digit add-on check digit (3 x even sum + 9 x odd sum) rem 10; -1 for absent or empty."""
    return int(_fn("bcxGetSupp5CheckDigit")(_text(digits)))


# ---- character filters --------------------------------------------------------


def _filter(name: str, text: Text, out: Buffer) -> Optional[bytes]:
    buf = _buffer(out, room(name, 1, text), name)
    return _read(_fn(name)(_text(text), buf), buf, name)


def bcxGetCode128RefinedData(text: Text, out: Buffer = ROOM) -> Optional[bytes]:
    """The printable ASCII characters (0x20..0x7E) of text; None for absent or empty text or out.

    out needs room for len(text) + 1 bytes and may be text's own buffer."""
    return _filter("bcxGetCode128RefinedData", text, out)


def bcxFilterNumbers(text: Text, out: Buffer = ROOM) -> Optional[bytes]:
    """The digits '0'..'9' of text; None for absent or empty text or out (room as above)."""
    return _filter("bcxFilterNumbers", text, out)


def bcxFilterAlphaNum(text: Text, out: Buffer = ROOM) -> Optional[bytes]:
    """The ASCII letters and digits of text; None for absent or empty text or out (room as above)."""
    return _filter("bcxFilterAlphaNum", text, out)


def bcxIsInputStringValid(text: Text) -> int:
    """1 if the text is present, not empty and its first character is printable ASCII; else 0."""
    return int(_fn("bcxIsInputStringValid")(_text(text)))


# ---- character-code classification ------------------------------------------


def bcxIsSpecialChar(code: Text) -> int:
    """1 if the code the text reads as is -4..31 or 127..255; else 0."""
    return int(_fn("bcxIsSpecialChar")(_text(code)))


def bcxIsTextChar(code: Text) -> int:
    """1 if the code the text reads as is 32..47 or 58..126; else 0."""
    return int(_fn("bcxIsTextChar")(_text(code)))


def bcxContainsSpecialChars(codes: Text) -> int:
    """1 if any space-separated code of the list is special; else 0."""
    return int(_fn("bcxContainsSpecialChars")(_text(codes)))


def bcxContainsTextChars(codes: Text) -> int:
    """1 if any space-separated code of the list is a text character; else 0."""
    return int(_fn("bcxContainsTextChars")(_text(codes)))


# ---- codewords, symbols and extremes ------------------------------------------


def bcxCodewordToBinary(code: Text, out: Buffer = ROOM) -> Optional[bytes]:
    """The low 8 bits of the code the text reads as, as eight '0'/'1', bit 7 first.

    out needs room for 9 bytes; None for absent or empty code or absent out."""
    buf = _buffer(out, room("bcxCodewordToBinary", 1), "bcxCodewordToBinary")
    return _read(_fn("bcxCodewordToBinary")(_text(code), buf), buf, "bcxCodewordToBinary")


def bcxGetSymPos(symbolSet: Text, symbol: Text) -> int:
    """Offset of the first occurrence of symbol in symbolSet; 0 if none or either is absent."""
    return int(_fn("bcxGetSymPos")(_text(symbolSet), _text(symbol)))


def bcxIsValidSymbol(symbolSet: Text, symbol: Text) -> int:
    """1 if symbol occurs in symbolSet (an empty symbol always does); 0 if not or either is absent."""
    return int(_fn("bcxIsValidSymbol")(_text(symbolSet), _text(symbol)))


def bcxMIN3(a: float, b: float, c: float) -> float:
    """Least of a, b, c: b replaces a unless b >= a, then c the candidate unless c >= it."""
    return float(_fn("bcxMIN3")(float(a), float(b), float(c)))


def bcxMAX3(a: float, b: float, c: float) -> float:
    """Greatest of a, b, c: a later value replaces the candidate only if strictly greater."""
    return float(_fn("bcxMAX3")(float(a), float(b), float(c)))


__all__ = ["ROOM", "ROOMS", "buffer", "room"] + [name for name, _, _, _ in _library.SIGNATURES]
