"""Build settings pyproject.toml cannot state: the version, taken from the C
header, and the wheel that bundles the shared library.

BCXLIB_VERSION  the package version (else read from ../../include/bcxlib.h)
BCXLIB_BUNDLE   a built libbcxlib.so.1 to ship inside the package; the wheel
                is then tagged for this platform (py3-none-linux_x86_64 on
                Linux x86-64) instead of py3-none-any
"""
import os
import re
import shutil
import sysconfig

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.environ.get("BCXLIB_BUNDLE")
LIBRARY_NAME = "libbcxlib.so.1"


def generated():
    # bcxlib.raw's functions and the export description are written by the
    # build (bindings/generate.py); build_wheels.py adds them to the copy it builds.
    for module in ("_exports.py", "_functions.py"):
        if not os.path.isfile(os.path.join(HERE, "src", "bcxlib", module)):
            raise SystemExit(f"src/bcxlib/{module} is missing: build the wheels with "
                             "cmake --workflow --preset bindings (bindings/python/build_wheels.py)")


def version():
    if os.environ.get("BCXLIB_VERSION"):
        return os.environ["BCXLIB_VERSION"]
    with open(os.path.join(HERE, "..", "..", "include", "bcxlib.h"), encoding="utf-8") as f:
        header = f.read()
    parts = [re.search(rf"#define BCX_VERSION_{p} (\d+)", header)[1] for p in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


class BuildPy(build_py):
    def run(self):
        super().run()
        if BUNDLE:
            shutil.copyfile(BUNDLE, os.path.join(self.build_lib, "bcxlib", LIBRARY_NAME))


class BundleDistribution(Distribution):
    # A bundled library makes the wheel platform-specific (platlib, not purelib).
    def has_ext_modules(self):
        return bool(BUNDLE)


class Wheel(bdist_wheel):
    def get_tag(self):
        if not BUNDLE:
            return super().get_tag()
        # No Python extension inside: any Python 3 on this platform will do.
        return "py3", "none", sysconfig.get_platform().replace("-", "_").replace(".", "_")


generated()
setup(
    version=version(),
    package_dir={"": "src"},
    packages=["bcxlib"],
    package_data={"bcxlib": ["py.typed"]},
    distclass=BundleDistribution,
    cmdclass={"build_py": BuildPy, "bdist_wheel": Wheel},
)
