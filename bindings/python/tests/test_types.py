"""The package's annotations hold: mypy's strict mode passes on the
installed package, its generated modules and its extension's stub."""
import os
import subprocess
import sys

import pytest

import bcxlib


def test_mypy_strict(tmp_path):
    pytest.importorskip("mypy")
    if "site-packages" not in bcxlib.__file__ and "dist-packages" not in bcxlib.__file__:
        pytest.skip("bcxlib is not installed here: mypy checks an installed package")
    r = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--cache-dir", str(tmp_path / "cache"),
                        "-p", "bcxlib"], capture_output=True, text=True, cwd=tmp_path,
                       env=dict(os.environ, MYPYPATH=""))
    assert r.returncode == 0, r.stdout + r.stderr
