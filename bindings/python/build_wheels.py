#!/usr/bin/env python3
"""Builds the package's distributions with the standard front end (python -m
build), offline against the build tools already installed (--no-isolation):

  bcxlib-V.tar.gz                              the sdist: the package, its
                                               extension's sources and the
                                               library's and components'
  bcxlib-V-cp38-abi3-PLATFORM.whl              built from that sdist: the
                                               extension, the library inside
                                               (manylinux_2_17 on x86-64 Linux)
  bcxlib-V-py3-none-any.whl                    no extension: calls an
                                               installed libbcxlib by ctypes

Each is built from a copy of this directory (the project's tree given by
BCXLIB_ROOT), so the source tree gets no build/ or egg-info/ of setuptools.
The pure wheel takes the modules the CMake build generates (--generated); the
others write theirs from the extension. Prints the three paths.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IGNORED = shutil.ignore_patterns("__pycache__", "*.pyc", "build", "dist", "*.egg-info", ".mypy_cache")


def copy(work):
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(HERE, work, ignore=IGNORED)
    # The licence travels in each distribution's metadata (setuptools takes LICENSE).
    shutil.copy(os.path.join(ROOT, "LICENSE"), work)
    return work


def build(args, out, env, kind):
    before = set(glob.glob(os.path.join(out, "*")))
    subprocess.run([sys.executable, "-m", "build", *args, "--no-isolation", "--outdir", out], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    made = sorted(set(glob.glob(os.path.join(out, "*"))) - before)
    if not made:
        sys.exit(f"build_wheels: no {kind} in {out}")
    return made


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--generated", nargs="+", required=True, help="the generated modules of the pure wheel")
    p.add_argument("--version", required=True)
    p.add_argument("--work", required=True, help="scratch directory")
    p.add_argument("--out", required=True, help="where the distributions go")
    args = p.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ, BCXLIB_VERSION=args.version, BCXLIB_ROOT=ROOT)
    env.pop("BCXLIB_NO_EXTENSION", None)
    env.pop("BCXLIB_PATH", None)

    # The sdist, then the wheel from it (build's default pair): what pip does
    # with the sdist anywhere else.
    made = build([copy(os.path.join(args.work, "native"))], args.out, env, "sdist and wheel")
    sdist = [m for m in made if m.endswith(".tar.gz")]
    native = [m for m in made if m.endswith(".whl")]

    pure_dir = copy(os.path.join(args.work, "any"))
    for module in args.generated:
        shutil.copy(module, os.path.join(pure_dir, "src", "bcxlib"))
    pure = build(["--wheel", pure_dir], args.out, dict(env, BCXLIB_NO_EXTENSION="1"), "pure wheel")
    for path in sdist + native + pure:
        print(path)


if __name__ == "__main__":
    main()
