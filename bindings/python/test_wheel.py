#!/usr/bin/env python3
"""Installs a wheel or an sdist (which pip builds, without build isolation:
offline, with Debian's setuptools) into a fresh virtual environment and runs
the package's tests there, from the environment's directory, against the
installed package rather than this source tree.

The environment sees the system's site packages, where pytest and
python-stdnum (test-only needs) come from Debian. --library-dir makes the
library reachable through the system's loader (LD_LIBRARY_PATH), for the
pure wheel; without it LD_LIBRARY_PATH is cleared, and the package must make
its calls through its extension.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--wheel", required=True, help="a wheel or an sdist (or a pattern naming one)")
    p.add_argument("--venv", required=True)
    p.add_argument("--cases", required=True, help="the case tables as written by bcx_case_rows")
    p.add_argument("--library-dir", help="a directory holding libbcxlib.so.1 for the system's loader")
    p.add_argument("--built-library", required=True, help="the build's libbcxlib.so.1, for the loader tests")
    args = p.parse_args()
    found = glob.glob(args.wheel)
    if len(found) != 1:
        sys.exit(f"test_wheel: {args.wheel} names {len(found)} files, not one")
    dist = found[0]
    sdist = dist.endswith(".tar.gz")

    env = dict(os.environ)
    env.pop("BCXLIB_PATH", None)
    env.pop("PYTHONPATH", None)
    env.pop("LD_LIBRARY_PATH", None)
    shutil.rmtree(args.venv, ignore_errors=True)
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", args.venv], check=True)
    python = os.path.join(args.venv, "bin", "python")
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-index", "--no-deps", "--no-cache-dir",
                    "--disable-pip-version-check", *(["--no-build-isolation"] if sdist else []), dist],
                   check=True, env=env, cwd=args.venv)

    if args.library_dir:
        env["LD_LIBRARY_PATH"] = os.path.abspath(args.library_dir)
        env["BCXLIB_TEST_FOUND"] = "system"
    else:
        env["BCXLIB_TEST_FOUND"] = "extension"
    env["BCXLIB_CASES"] = os.path.abspath(args.cases)
    env["BCXLIB_TEST_LIBRARY"] = os.path.realpath(args.built_library)
    if not sdist:
        env["BCXLIB_TEST_WHEEL"] = os.path.abspath(dist)
    r = subprocess.run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-rs", os.path.join(HERE, "tests")],
                       env=env, cwd=args.venv)
    return r.returncode


if __name__ == "__main__":
    sys.exit(main())
