"""Build settings pyproject.toml cannot state: the version, taken from the C
header; the extension bcxlib._native, compiled from the library's sources
and the rule components; the modules written from its export table; the
wheel's tag; and the sdist, which carries those sources.

In a clone the sources are two levels up; an sdist holds them in sources/.

BCXLIB_ROOT          the project's tree, for a copy of this directory elsewhere
                     (an sdist's own sources/ come first)

BCXLIB_VERSION       the package version (else read from include/bcxlib.h)
BCXLIB_NO_EXTENSION  1: a pure wheel (py3-none-any) that calls an installed
                     libbcxlib through ctypes; its generated modules
                     (_exports.py, _functions.py) must be in src/bcxlib
"""
import glob
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist
from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
PACKED = os.path.join(HERE, "sources")
if os.path.isdir(PACKED):
    ROOT = PACKED
else:
    ROOT = os.path.abspath(os.environ.get("BCXLIB_ROOT") or os.path.join(HERE, "..", ".."))
PURE = os.environ.get("BCXLIB_NO_EXTENSION") == "1"
# The oldest Python the abi3 extension serves; its API level is set in native/.
LIMITED_API = "cp38"
MANYLINUX = "manylinux_2_17_x86_64.manylinux2014_x86_64"
GLIBC_MAX = (2, 17)
# Sources for Windows alone: its DLL entry, the x86 and x64 fault guards.
WINDOWS_ONLY = re.compile(r"_(windows|win32|x86|x64)\.cpp$")
# What the sdist carries from the project, beside this directory.
CARRIED = ["include", "src", "rules", os.path.join("bindings", "generate.py"), "LICENSE"]


def version():
    if os.environ.get("BCXLIB_VERSION"):
        return os.environ["BCXLIB_VERSION"]
    with open(os.path.join(ROOT, "include", "bcxlib.h"), encoding="utf-8") as f:
        header = f.read()
    parts = [re.search(rf"#define BCX_VERSION_{p} (\d+)", header)[1] for p in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


def library_sources():
    """The library's sources for an ELF platform, and the components' (each
    rules/NAME/*.cpp, whose headers are in rules/NAME/include)."""
    every = glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True)  # with src/digits/x86/ and the like
    sources = [p for p in every if not WINDOWS_ONLY.search(p)]
    sources += glob.glob(os.path.join(ROOT, "rules", "*", "*.cpp"))
    # setuptools takes only paths relative to this directory.
    return sorted(os.path.relpath(p, HERE) for p in sources)


def extension():
    includes = [os.path.join(ROOT, "include"), os.path.join(ROOT, "src")]
    includes += sorted(glob.glob(os.path.join(ROOT, "rules", "*", "include")))
    # Calls come under the GIL: function-local statics need no guard (and no
    # __cxa_guard_acquire from the C++ runtime, native/runtime.cpp).
    flags = ["-std=c++20", "-fvisibility=hidden", "-fvisibility-inlines-hidden", "-fno-exceptions", "-fno-rtti",
             "-fno-threadsafe-statics", "-ffunction-sections", "-fdata-sections", "-O2", "-g0"]
    return Extension(
        "bcxlib._native",
        sources=sorted(os.path.relpath(p, HERE) for p in glob.glob(os.path.join(HERE, "native", "*.cpp")))
        + library_sources(),
        include_dirs=includes,
        extra_compile_args=flags,
        # The C++ runtime inside, so the module needs only the C library.
        extra_link_args=["-static-libstdc++", "-static-libgcc", "-Wl,--as-needed", "-Wl,--gc-sections", "-s",
                         "-Wl,--version-script=" + os.path.join(HERE, "native", "exports.map")],
        language="c++",
        py_limited_api=True,
    )


def glibc_versions(path):
    """The GLIBC_x.y versions the file's dynamic symbols ask for, and its
    needed libraries; None if readelf is not at hand."""
    try:
        out = subprocess.run(["readelf", "--dyn-syms", "--dynamic", "-W", path], capture_output=True, text=True,
                             check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    versions = {tuple(int(n) for n in m) for m in re.findall(r"@GLIBC_(\d+)\.(\d+)", out)}
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
    return versions, needed


class BuildExt(build_ext):
    def build_extension(self, ext):
        # Compiles C++ sources with the C++ compiler's flags (no C-only warnings).
        compiler = self.compiler
        if hasattr(compiler, "compiler_so") and "-Wstrict-prototypes" in compiler.compiler_so:
            compiler.compiler_so = [f for f in compiler.compiler_so if f != "-Wstrict-prototypes"]
        # The GS1 component's AI table, made from its dictionary as its own build does.
        gs1 = os.path.join(ROOT, "rules", "gs1")
        if os.path.isdir(gs1):
            made = os.path.join(os.path.abspath(self.build_temp), "generated")
            os.makedirs(made, exist_ok=True)
            subprocess.run([sys.executable, os.path.join(gs1, "gen_tables.py"), os.path.join(gs1, "ai-dictionary.txt"),
                            os.path.join(gs1, "iso-lists.txt"), os.path.join(gs1, "include", "bcx", "gs1_ai_table.h"),
                            os.path.join(made, "gs1_tables.inc")], check=True)
            ext.include_dirs.append(made)
        # Objects of sources outside this directory (../../src/...) stay in the build tree.
        names = compiler.object_filenames
        compiler.object_filenames = lambda sources, *a, **k: names([s.replace("..", "_") for s in sources], *a, **k)
        super().build_extension(ext)

    def run(self):
        super().run()
        # The export description is the extension's own (the export table as
        # its compiler saw it): bcxlib.raw's modules are written from it.
        package = os.path.join(self.build_lib, "bcxlib")
        if os.path.isfile(os.path.join(HERE, "src", "bcxlib", "_exports.py")):
            return  # given by the build (bindings/build_wheels.py)
        native = load_module("bcxlib._native", self.get_ext_fullpath("bcxlib._native"))
        generate = load_generate()
        exports = [(name, size, result, list(params)) for name, size, result, params in native.EXPORTS]
        merged = generate.merge(exports, generate.read_header(os.path.join(ROOT, "include", "bcxlib.h")))
        os.makedirs(package, exist_ok=True)
        generate.write(os.path.join(package, "_exports.py"), generate.python_exports(merged, native.ROOMS))
        generate.write(os.path.join(package, "_functions.py"), generate.python_functions(merged))


def load_module(name, path):
    """The module in the file at path, imported under name."""
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def load_generate():
    return load_module("bcx_generate", os.path.join(ROOT, "bindings", "generate.py"))


class BuildPy(build_py):
    def run(self):
        super().run()
        # A constant, so that the version costs nothing at import.
        with open(os.path.join(self.build_lib, "bcxlib", "_version.py"), "w", encoding="utf-8") as f:
            f.write(f'"""Written by setup.py."""\n__version__ = "{version()}"\n')
        if PURE:
            for module in ("_exports.py", "_functions.py"):
                if not os.path.isfile(os.path.join(self.build_lib, "bcxlib", module)):
                    raise SystemExit(f"src/bcxlib/{module} is missing: a pure wheel takes the modules the CMake "
                                     "build writes (bindings/python/build_wheels.py)")


class Wheel(bdist_wheel):
    def finalize_options(self):
        if not PURE:
            self.py_limited_api = LIMITED_API
        super().finalize_options()

    def get_tag(self):
        impl, abi, plat = super().get_tag()
        if PURE or plat != "linux_x86_64":
            return impl, abi, plat
        # manylinux2014's promise: glibc 2.17's symbols at most, no C++ runtime needed.
        for path in self.get_finalized_command("build_ext").get_outputs():
            found = glibc_versions(path)
            if found is None or max(found[0], default=(0, 0)) > GLIBC_MAX or any("stdc++" in n for n in found[1]):
                print(f"setup.py: {path} does not keep to {MANYLINUX}; the wheel is tagged {plat}", file=sys.stderr)
                return impl, abi, plat
        return impl, abi, MANYLINUX


class Sdist(sdist):
    def make_release_tree(self, base_dir, files):
        # The files outside this directory are carried below, in sources/.
        super().make_release_tree(base_dir, [f for f in files if not f.startswith("..")])
        # The library's and the components' sources, so that pip can build the
        # extension anywhere.
        for item in CARRIED:
            source, target = os.path.join(ROOT, item), os.path.join(base_dir, "sources", item)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if os.path.isdir(source):
                shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
            else:
                shutil.copyfile(source, target)
        shutil.copyfile(os.path.join(ROOT, "LICENSE"), os.path.join(base_dir, "LICENSE"))


setup(
    version=version(),
    package_dir={"": "src"},
    packages=["bcxlib"],
    package_data={"bcxlib": ["py.typed", "_native.pyi"]},
    ext_modules=[] if PURE else [extension()],
    cmdclass={"build_py": BuildPy, "build_ext": BuildExt, "bdist_wheel": Wheel, "sdist": Sdist},
)
