#!/usr/bin/env python3
"""Builds the two wheels with the standard front end (python -m build),
offline against the build tools already installed (--no-isolation):

  bcxlib-V-py3-none-any.whl          uses a library installed on the system
  bcxlib-V-py3-none-PLATFORM.whl     bundles the given libbcxlib.so.1

Each is built from its own copy of this directory, with the modules the
build generates (--generated) added, so the source tree gets no build/ or
egg-info/ of setuptools. Prints the wheels' paths.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def build(work, out, env, generated):
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(HERE, work, ignore=shutil.ignore_patterns("tests", "__pycache__", "*.pyc", "build", "*.egg-info",
                                                              ".mypy_cache"))
    for module in generated:
        shutil.copy(module, os.path.join(work, "src", "bcxlib"))
    # The licence travels in each wheel's metadata (setuptools takes LICENSE).
    shutil.copy(os.path.join(HERE, "..", "..", "LICENSE"), work)
    before = set(glob.glob(os.path.join(out, "*.whl")))
    subprocess.run([sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir", out, work],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    made = set(glob.glob(os.path.join(out, "*.whl"))) - before
    if len(made) != 1:
        sys.exit(f"build_wheels: expected one new wheel in {out}, found {sorted(made)}")
    return made.pop()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--library", required=True, help="the built libbcxlib.so.1 (or its real file)")
    p.add_argument("--generated", nargs="+", required=True, help="the generated modules of the package")
    p.add_argument("--version", required=True)
    p.add_argument("--work", required=True, help="scratch directory")
    p.add_argument("--out", required=True, help="where the wheels go")
    args = p.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ, BCXLIB_VERSION=args.version)
    env.pop("BCXLIB_BUNDLE", None)
    pure = build(os.path.join(args.work, "any"), args.out, env, args.generated)
    # The bundled copy without debug information, as a distribution ships it.
    library = os.path.join(args.work, "libbcxlib.so.1")
    subprocess.run(["strip", "--strip-unneeded", "-o", library, os.path.realpath(args.library)], check=True)
    bundled = build(os.path.join(args.work, "bundled"), args.out, dict(env, BCXLIB_BUNDLE=library), args.generated)
    for wheel in (pure, bundled):
        print(wheel)


if __name__ == "__main__":
    main()
