"""What each wheel holds, how it is tagged and what its compiled file asks
of the system: manylinux2014 allows glibc's symbols up to 2.17 and no C++
runtime (auditwheel is not among Debian's packages, so readelf tells)."""
import os
import re
import subprocess
import sys
import zipfile

import pytest

import bcxlib

MANYLINUX = "manylinux_2_17_x86_64.manylinux2014_x86_64"


@pytest.fixture(scope="module")
def wheel():
    path = os.environ.get("BCXLIB_TEST_WHEEL")
    if not path:
        pytest.skip("BCXLIB_TEST_WHEEL names the wheel under test")
    with zipfile.ZipFile(path) as z:
        yield os.path.basename(path), z


def readelf(path, *options):
    return subprocess.run(["readelf", "-W", *options, str(path)], capture_output=True, text=True, check=True).stdout


def test_name_tag_and_contents_agree(wheel):
    name, z = wheel
    names = set(z.namelist())
    info = f"bcxlib-{bcxlib.__version__}.dist-info"
    tags = re.findall(r"^Tag: (\S+)$", z.read(f"{info}/WHEEL").decode(), re.M)
    modules = {f"bcxlib/{m}.py" for m in ("__init__", "_codes", "_library", "_calls", "_exports", "_functions",
                                           "_fold", "_formats", "_plain", "_table", "_version", "raw", "exceptions",
                                           "ean", "isbn", "issn", "ismn", "gs1_128", "ean8", "ean13", "upca", "gtin14", "sscc",
                                           "isbn13", "postnet")}
    assert modules | {"bcxlib/py.typed", "bcxlib/_native.pyi"} <= names
    compiled = [n for n in names if n.endswith((".so", ".so.1", ".dll", ".dylib", ".pyd"))]
    purelib = "Root-Is-Purelib: true" in z.read(f"{info}/WHEEL").decode()
    if name.endswith("-py3-none-any.whl"):
        assert tags == ["py3-none-any"] and purelib and not compiled
    else:
        platform = name[len(f"bcxlib-{bcxlib.__version__}-cp38-abi3-"):-len(".whl")]
        assert name.startswith(f"bcxlib-{bcxlib.__version__}-cp38-abi3-")
        assert tags == [f"cp38-abi3-{p}" for p in platform.split(".")] and not purelib
        assert compiled == ["bcxlib/_native.abi3.so"]
        if sys.platform == "linux" and os.uname().machine == "x86_64":
            assert platform == MANYLINUX


def test_the_extension_asks_only_what_manylinux2014_allows(wheel, tmp_path):
    name, z = wheel
    if "manylinux" not in name:
        pytest.skip("not a manylinux wheel")
    library = tmp_path / "_native.abi3.so"
    library.write_bytes(z.read("bcxlib/_native.abi3.so"))
    dynamic = readelf(library, "-d")
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    # the C library and its loader (thread-local storage); no libstdc++ or libgcc_s, nor
    # libpython (an abi3 module takes its symbols from the host)
    assert "libc.so.6" in needed and set(needed) <= {"libc.so.6", "ld-linux-x86-64.so.2"}, needed
    symbols = readelf(library, "--dyn-syms")
    versions = {tuple(map(int, v)) for v in re.findall(r"@GLIBC_(\d+)\.(\d+)", symbols)}
    assert versions and max(versions) <= (2, 17), sorted(versions)
    assert not re.search(r"@(GLIBCXX|CXXABI|GCC)_", symbols)
    # the module's entry alone is exported: the library's functions stay inside
    defined = [line.split()[-1] for line in symbols.splitlines()
               if re.search(r"\b(FUNC|OBJECT)\s+GLOBAL\s+DEFAULT\s+\d+", line)]
    assert defined == ["PyInit__native"]
    assert ".debug_info" not in readelf(library, "-S")


def test_metadata(wheel):
    _, z = wheel
    meta = z.read(f"bcxlib-{bcxlib.__version__}.dist-info/METADATA").decode()
    fields = {}
    for line in meta.split("\n\n", 1)[0].splitlines():
        key, _, value = line.partition(": ")
        fields.setdefault(key, []).append(value)
    assert fields["License"] == ["MIT"] and fields["Requires-Python"] == [">=3.8"]
    assert fields["Author-email"] and fields["Maintainer-email"]
    urls = dict(u.split(", ", 1) for u in fields["Project-URL"])
    assert {"Homepage", "Source", "Issues"} <= set(urls)
    classifiers = set(fields["Classifier"])
    assert {"Programming Language :: Python :: 3.8", "Operating System :: POSIX :: Linux",
            "License :: OSI Approved :: MIT License", "Typing :: Typed"} <= classifiers
    assert "License-File: LICENSE" in meta


def test_the_version_costs_no_metadata_lookup():
    code = "import sys, bcxlib; print(bcxlib.__version__, 'importlib.metadata' in sys.modules)"
    r = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    version, looked_up = r.stdout.split()
    assert looked_up == "False"
    assert re.fullmatch(r"\d+\.\d+\.\d+", version) or version == "0+unknown"
