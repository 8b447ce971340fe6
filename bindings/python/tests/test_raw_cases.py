"""bcxlib.raw against the C++ suites' case tables, row by row."""
import ctypes
import struct

import pytest

from bcxlib import _exports, raw
from conftest import EXPORTS, ROOMS, ROWS, needs_cases

pytestmark = needs_cases

CANARY = b"\x5a"  # what the C++ suites fill buffers with


def test_declarations_match_the_export_table():
    # The description packaged with the wheel is this build's: names and
    # order, argument bytes (the 32-bit Windows names) and the kinds of result
    # and arguments, as the C++ header's types give them.
    assert EXPORTS, "the case file lists no exports"
    declared = [(n, b, r, p) for n, b, r, p in _exports.EXPORTS]
    assert declared == [(e.name, e.bytes, e.result, e.params) for e in EXPORTS]
    for e in EXPORTS:
        assert callable(getattr(raw, e.name)), e.name
    assert sorted(raw.__all__) == sorted(["ROOM", "ROOMS", "buffer", "room"] + [e.name for e in EXPORTS])


def test_rooms_match_the_librarys_table():
    assert ROOMS, "the case file lists no rooms"
    assert raw.ROOMS == ROOMS


def _text(field):
    assert field.startswith("t:"), field
    return bytes.fromhex(field[2:])


def _double(field):
    assert field.startswith("d:"), field
    return struct.unpack("<d", bytes.fromhex(field[2:])[::-1])[0]


def _bits(value):
    return struct.pack("<d", value)


def _room(fn, index, texts):
    """The room of buffer argument index of fn, from the library's table."""
    fixed, least = ROOMS.get((fn, index), (0, 1))
    length = 0 if not texts or texts[0] is None else len(texts[0])
    return fixed or max(length + 1, least)


class Buffers:
    """The buffers of one call, and whether the call wrote only its result."""

    def __init__(self):
        self.fresh = []   # (array, room)
        self.in_place = []  # (array, bytes before the call)

    def out(self, room):
        buf = (ctypes.c_char * room).from_buffer_copy(CANARY * room)
        self.fresh.append(buf)
        return buf

    def same(self, text):
        buf = raw.buffer(text)
        self.in_place.append((buf, buf.raw))
        return buf

    def clean(self, written):
        for buf in self.fresh:
            data = buf.raw
            start = data.index(b"\0") + 1 if written and b"\0" in data else 0
            if written and b"\0" not in data:
                return False
            if data[start:] != CANARY * (len(data) - start):
                return False
        for buf, before in self.in_place:
            data = buf.raw
            start = data.index(b"\0") + 1 if written else 0
            if data[start:] != before[start:]:
                return False
        return True


def run(row, default_rooms=False):
    """Calls the row's function through bcxlib.raw and writes the result as
    the C++ suites do. default_rooms: ROOM in place of every fresh buffer."""
    export = next(e for e in EXPORTS if e.name == row.fn)
    buffers = Buffers()
    texts = [None if a == "-" else _text(a) for a, kind in zip(row.args, export.params) if kind == "text"]
    args = []
    for index, (a, kind) in enumerate(zip(row.args, export.params)):
        if a == "-":
            args.append(None)
        elif kind == "text":
            args.append(_text(a))
        elif kind == "double":
            args.append(_double(a))
        elif kind == "uint32":
            args.append(int(a[2:]))
        elif a == "@out":
            args.append(raw.ROOM if default_rooms else buffers.out(_room(row.fn, index, texts)))
        elif a == "@same":
            args[0] = buffers.same(args[0])
            args.append(args[0])
        else:
            raise ValueError(f"{row}: argument {a!r}")
    got = getattr(raw, row.fn)(*args)
    if export.result == "double":
        return got
    if isinstance(got, tuple):  # the texts of several buffers, as the C++ suites join them
        text = b" ".join(t for t in got if t is not None)
    elif export.result == "buffer":
        text = b"(null)" if got is None else got
    else:
        assert type(got) is int
        text = str(got).encode()
    if not buffers.clean(got is not None):
        text += b" !wrote-outside"
    return text


@pytest.mark.parametrize("row", ROWS, ids=str)
def test_row(row):
    got = run(row)
    if row.expect.startswith("d:"):
        want = _double(row.expect)
        assert _bits(got).hex() == _bits(want).hex(), (got, want)  # NaNs too: sign and payload
    else:
        assert got == _text(row.expect)


@pytest.mark.parametrize("row", [r for r in ROWS if "@out" in r.args], ids=str)
def test_row_with_the_binding_sizing_the_buffers(row):
    assert run(row, default_rooms=True) == _text(row.expect)
