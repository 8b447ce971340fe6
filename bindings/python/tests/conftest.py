"""The case tables the C++ suites run, read from the file bcx_case_rows
writes (BCXLIB_CASES), and the library the build made."""
import importlib.util
import os
import sys
from dataclasses import dataclass
from typing import Dict, List, Tuple

import pytest

sys.dont_write_bytecode = True


@dataclass(frozen=True)
class Export:
    name: str
    bytes: int
    result: str
    params: Tuple[str, ...]


@dataclass(frozen=True)
class Row:
    where: str
    fn: str
    args: Tuple[str, ...]
    expect: str

    def __str__(self):
        return f"{self.where} {self.fn}"


def _cases_path():
    path = os.environ.get("BCXLIB_CASES")
    if not path:
        pytest.exit("BCXLIB_CASES names the case file written by bcx_case_rows", returncode=2)
    return path


def read_cases() -> Tuple[List[Export], Dict[Tuple[str, int], Tuple[int, int]], List[Row]]:
    exports, rooms, rows = [], {}, []
    with open(_cases_path(), encoding="ascii") as f:
        for line in f:
            kind, *fields = line.rstrip("\n").split("\t")
            if kind == "fn":
                exports.append(Export(fields[0], int(fields[1]), fields[2], tuple(fields[3:])))
            elif kind == "room":
                rooms[(fields[0], int(fields[1]))] = (int(fields[2]), int(fields[3]))
            elif kind == "row":
                rows.append(Row(fields[0], fields[1], tuple(fields[2:-1]), fields[-1]))
            else:
                raise ValueError(f"unknown line in the case file: {line!r}")
    return exports, rooms, rows


EXPORTS, ROOMS, ROWS = read_cases() if os.environ.get("BCXLIB_CASES") else ([], {}, [])

# For the tests that run the build's case tables: pytest run by hand against
# an installed package has none.
needs_cases = pytest.mark.skipif(not ROWS, reason="BCXLIB_CASES names no case file (written by the build's "
                                                  "bcx_case_rows)")


@pytest.fixture(scope="session")
def built_library():
    path = os.environ.get("BCXLIB_TEST_LIBRARY")
    if not path:
        pytest.skip("BCXLIB_TEST_LIBRARY names the built library")
    return path

# The mod-11 check characters (ISBN-10, ISSN) are the extension's alone: the
# ctypes path reports NeedsExtension for them.
HAS_EXTENSION = importlib.util.find_spec("bcxlib._native") is not None
needs_extension = pytest.mark.skipif(not HAS_EXTENSION, reason="ISBN-10 and ISSN check characters come from the "
                                                               "extension, which this installation lacks")
