"""bindings/generate.py on export shapes the library does not have yet: what
bcxlib.raw would offer for them, and the mismatches it refuses."""
import inspect
import os
import subprocess
import sys

import pytest

GENERATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "generate.py")

HEADER = """
/* Writes into out. */
BCX_API char* BCX_CALL bcxLeadingBuffer(char* out, const char* text) BCX_NOEXCEPT;
/* Two buffers after a number. */
BCX_API char* BCX_CALL bcxTwoBuffers(int32_t n, char* first, char* second) BCX_NOEXCEPT;
/* A "quoted" \\ comment. */
BCX_API uint32_t BCX_CALL bcxUnsigned(const char* text) BCX_NOEXCEPT;
"""
DESCRIPTION = ("fn\tbcxLeadingBuffer\t8\tbuffer\tbuffer\ttext\n"
               "fn\tbcxTwoBuffers\t12\tbuffer\tint32\tbuffer\tbuffer\n"
               "fn\tbcxUnsigned\t4\tuint32\ttext\n")


def generate(tmp_path, description, header=HEADER):
    (tmp_path / "cases.tsv").write_text(description)
    (tmp_path / "bcxlib.h").write_text(header)
    return subprocess.run([sys.executable, GENERATE, "--cases", str(tmp_path / "cases.tsv"),
                           "--header", str(tmp_path / "bcxlib.h"), "--python-out", str(tmp_path / "py"),
                           "--csharp-out", str(tmp_path / "cs" / "BcxNative.g.cs")],
                          capture_output=True, text=True)


def test_functions_for_new_shapes(tmp_path):
    r = generate(tmp_path, DESCRIPTION)
    assert r.returncode == 0, r.stderr
    namespace = {}
    exec(compile((tmp_path / "py" / "_functions.py").read_text(), "_functions.py", "exec"), namespace)
    shapes = {
        # a buffer takes ROOM by default only where no text follows it
        "bcxLeadingBuffer": ("(out: 'Buffer', text: 'Text') -> 'Optional[bytes]'", "Writes into out."),
        "bcxTwoBuffers": ("(n: 'int', first: 'Buffer' = ROOM, second: 'Buffer' = ROOM) -> "
                          "'Optional[Tuple[bytes, Optional[bytes]]]'", "Two buffers after a number."),
        "bcxUnsigned": ("(text: 'Text') -> 'int'", 'A "quoted" \\ comment.'),
    }
    for name, (signature, doc) in shapes.items():
        fn = namespace[name]
        assert str(inspect.signature(fn)).replace('"', "'") == signature, name
        assert fn.__doc__.strip() == doc, name
    assert namespace["__all__"] == list(shapes)


@pytest.mark.parametrize("description,fault", [
    ("fn\tbcxUnknown\t4\tint32\ttext\n", "bcxUnknown has no commented declaration"),
    ("fn\tbcxUnsigned\t8\tuint32\ttext\ttext\n", "bcxUnsigned has 2 arguments, the header names 1"),
    ("", "no exports"),
])
def test_mismatches_are_refused(tmp_path, description, fault):
    r = generate(tmp_path, description)
    assert r.returncode != 0 and fault in r.stderr
    assert not (tmp_path / "py" / "_functions.py").exists()
