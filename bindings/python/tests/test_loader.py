"""Which library the package loads: explicit path, BCXLIB_PATH, the copy
next to the package, the system's loader, in that order."""
import glob
import os
import subprocess
import sys

import pytest

import bcxlib

SHOW = """
import bcxlib, bcxlib.raw
print(bcxlib.library_path())
assert bcxlib.raw.bcxGetEan13CheckDigit(b"400638133393") == 1
with open("/proc/self/maps") as f:
    print(sorted({line.split()[-1] for line in f if "libbcxlib" in line}))
"""


def loaded(env_changes, code=SHOW):
    env = dict(os.environ)
    for k, v in env_changes.items():
        if v is None:
            env.pop(k, None)
        else:
            env[k] = v
    r = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True)
    return r


def package_dir():
    return os.path.dirname(os.path.abspath(bcxlib.__file__))


def test_the_package_makes_its_calls_where_it_should():
    found = os.environ.get("BCXLIB_TEST_FOUND")
    if found is None:
        pytest.skip("BCXLIB_TEST_FOUND says how this installation makes its calls")
    r = loaded({"BCXLIB_PATH": None})
    assert r.returncode == 0, r.stderr
    path, maps = r.stdout.splitlines()
    if found == "extension":
        # the library built into the extension: no libbcxlib is loaded at all
        assert os.path.dirname(path) == package_dir() and os.path.basename(path).startswith("_native.")
        assert maps == "[]"
    else:
        assert not glob.glob(os.path.join(package_dir(), "_native*.so"))
        assert path == "libbcxlib.so.1"
        assert maps == repr([os.path.realpath(os.environ["BCXLIB_TEST_LIBRARY"])])


@pytest.mark.parametrize("as_directory", [False, True])
def test_bcxlib_path_comes_before_the_bundled_and_the_system_library(built_library, tmp_path, as_directory):
    # A copy elsewhere, so that the file loaded shows which rule chose it.
    copy = tmp_path / "libbcxlib.so.1"
    copy.write_bytes(open(built_library, "rb").read())
    r = loaded({"BCXLIB_PATH": str(tmp_path if as_directory else copy)})
    assert r.returncode == 0, r.stderr
    assert r.stdout.splitlines() == [str(copy), repr([str(copy)])]


def test_an_explicit_path_comes_first(built_library, tmp_path):
    copy = tmp_path / "libbcxlib.so.1"
    copy.write_bytes(open(built_library, "rb").read())
    code = f"import bcxlib; bcxlib.load({str(copy)!r})\n" + SHOW
    r = loaded({"BCXLIB_PATH": "/nonexistent/libbcxlib.so.1"}, code)
    assert r.returncode == 0, r.stderr
    assert r.stdout.splitlines() == [str(copy), repr([str(copy)])]


def test_a_wrong_bcxlib_path_is_an_error_not_a_reason_to_look_further(tmp_path):
    r = loaded({"BCXLIB_PATH": str(tmp_path / "missing.so")})
    assert r.returncode != 0
    assert "LibraryNotFound" in r.stderr and "BCXLIB_PATH" in r.stderr


def test_a_library_that_is_not_bcxlib_is_refused():
    r = loaded({"BCXLIB_PATH": "libm.so.6"})
    assert r.returncode != 0
    assert "LibraryNotFound" in r.stderr and "has no bcxGetEvenSum" in r.stderr


def test_nothing_is_loaded_on_import():
    code = ("import bcxlib, bcxlib.ean13\n"
            "print(any('libbcxlib' in l for l in open('/proc/self/maps')))")
    r = loaded({"BCXLIB_PATH": "/nonexistent"}, code)
    assert r.returncode == 0, r.stderr
    assert r.stdout.strip() == "False"
