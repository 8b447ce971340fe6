#!/usr/bin/env python3
"""Installs a wheel into a fresh virtual environment and runs the package's
tests there, against the installed package rather than this source tree.

The environment sees the system's site packages, where pytest and
python-stdnum (test-only needs) come from Debian. --library-dir makes the
library reachable through the system's loader (LD_LIBRARY_PATH), for the
wheel that bundles none; without it LD_LIBRARY_PATH is cleared, so a
bundled library must be found next to the package.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--wheel", required=True)
    p.add_argument("--venv", required=True)
    p.add_argument("--cases", required=True, help="the case tables as written by bcx_case_rows")
    p.add_argument("--library-dir", help="a directory holding libbcxlib.so.1 for the system's loader")
    p.add_argument("--built-library", required=True, help="the build's libbcxlib.so.1, for the loader tests")
    args = p.parse_args()

    shutil.rmtree(args.venv, ignore_errors=True)
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", args.venv], check=True)
    python = os.path.join(args.venv, "bin", "python")
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-index", "--no-deps", "--no-cache-dir",
                    "--disable-pip-version-check", args.wheel], check=True)

    env = dict(os.environ)
    env.pop("BCXLIB_PATH", None)
    env.pop("PYTHONPATH", None)
    if args.library_dir:
        env["LD_LIBRARY_PATH"] = os.path.abspath(args.library_dir)
        env["BCXLIB_TEST_FOUND"] = "system"
    else:
        env.pop("LD_LIBRARY_PATH", None)
        env["BCXLIB_TEST_FOUND"] = "bundled"
    env["BCXLIB_CASES"] = os.path.abspath(args.cases)
    env["BCXLIB_TEST_LIBRARY"] = os.path.realpath(args.built_library)
    env["BCXLIB_TEST_WHEEL"] = os.path.abspath(args.wheel)
    r = subprocess.run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-rs", os.path.join(HERE, "tests")],
                       env=env, cwd=args.venv)
    return r.returncode


if __name__ == "__main__":
    sys.exit(main())
