"""What each wheel holds and how it is tagged."""
import os
import subprocess
import zipfile

import pytest

import bcxlib
from bcxlib import _library


@pytest.fixture(scope="module")
def wheel():
    path = os.environ.get("BCXLIB_TEST_WHEEL")
    if not path:
        pytest.skip("BCXLIB_TEST_WHEEL names the wheel under test")
    with zipfile.ZipFile(path) as z:
        yield os.path.basename(path), z


def test_name_tag_and_contents_agree(wheel, tmp_path):
    name, z = wheel
    names = set(z.namelist())
    info = f"bcxlib-{bcxlib.__version__}.dist-info"
    metadata = z.read(f"{info}/WHEEL").decode()
    modules = {f"bcxlib/{m}.py" for m in ("__init__", "_codes", "_library", "_calls", "_exports", "_functions",
                                           "raw", "exceptions", "ean8", "ean13", "upca", "gtin14", "sscc",
                                           "isbn13", "postnet")}
    assert modules | {"bcxlib/py.typed"} <= names
    assert name.startswith(f"bcxlib-{bcxlib.__version__}-py3-none-")
    bundled = "bcxlib/" + _library.FILE_NAME
    if name.endswith("-py3-none-any.whl"):
        assert "Tag: py3-none-any" in metadata and "Root-Is-Purelib: true" in metadata
        assert not any(n.endswith((".so", ".so.1", ".dll", ".dylib")) for n in names)
    else:
        platform = name[len(f"bcxlib-{bcxlib.__version__}-py3-none-"):-len(".whl")]
        assert f"Tag: py3-none-{platform}" in metadata and "Root-Is-Purelib: false" in metadata
        assert bundled in names
        library = tmp_path / "lib.so"
        library.write_bytes(z.read(bundled))
        dynamic = subprocess.run(["readelf", "-d", str(library)], capture_output=True, text=True, check=True).stdout
        assert "Library soname: [libbcxlib.so.1]" in dynamic
        needed = [line.split("[")[1].rstrip("]") for line in dynamic.splitlines() if "(NEEDED)" in line]
        assert needed == ["libc.so.6"]  # nothing a host might lack
        sections = subprocess.run(["readelf", "-S", str(library)], capture_output=True, text=True, check=True).stdout
        assert ".debug_info" not in sections
