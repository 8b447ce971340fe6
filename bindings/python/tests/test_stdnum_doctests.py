"""python-stdnum's own doctests of the modules bcxlib offers, run from the
folder that holds them (not copied here) with `from stdnum import X` read as
`from bcxlib import X`. The examples of the features left out on purpose are
listed below, one by one, and not run."""
import doctest
import importlib
import os

import pytest

from conftest import HAS_EXTENSION

HERE = os.path.dirname(os.path.abspath(__file__))
# Beside the project's tree; BCXLIB_STDNUM_DOCTESTS names another place.
FOLDER = os.environ.get("BCXLIB_STDNUM_DOCTESTS") or os.path.join(HERE, "..", "..", "..", "..", "shared",
                                                                     "stdnum-doctests")

# file -> (module, the calls whose examples are left out, how many there are)
FILES = {
    # ISBN's split() and format() need the ISBN agency's range data.
    "test_isbn.doctest": ("isbn", ("isbn.split(", "isbn.format("), 4),
    # ISMN's format() needs the publishers' ranges likewise.
    "test_ismn.doctest": ("ismn", ("ismn.format(",), 2),
    "test_ean.doctest": ("ean", (), 0),
    # encode() is not offered: bcxlib reads GS1 element strings, it does not write them.
    # (3913)123123456's currency 123 is no ISO 4217 code: the GS1 rules refuse it, stdnum does not look.
    "test_gs1_128.doctest": ("gs1_128", ("gs1_128.encode(", "gs1_128.info('(3913)123123456')"), 21),
}
FLAGS = doctest.ELLIPSIS | doctest.IGNORE_EXCEPTION_DETAIL | doctest.NORMALIZE_WHITESPACE


@pytest.mark.parametrize("name", sorted(FILES))
def test_stdnum_doctests(name):
    module, left_out, expected = FILES[name]
    path = os.path.join(FOLDER, name)
    if not os.path.isfile(path):
        pytest.skip(f"python-stdnum's doctests are not at {os.path.abspath(FOLDER)} (BCXLIB_STDNUM_DOCTESTS)")
    if module in ("isbn", "gs1_128") and not HAS_EXTENSION:
        pytest.skip("ISBN-10 check characters and the GS1 rules come from the extension, which this installation "
                    "lacks")
    try:
        importlib.import_module(f"bcxlib.{module}")
    except ImportError:
        pytest.skip(f"bcxlib has no {module} module in this build")
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("from stdnum import", "from bcxlib import")
    test = doctest.DocTestParser().get_doctest(text, {}, name, path, 0)
    kept = [e for e in test.examples if not any(call in e.source for call in left_out)]
    assert len(test.examples) - len(kept) == expected, "the left-out examples are not the ones listed"
    assert any(f"{module}." in e.source for e in kept)
    test.examples = kept
    runner = doctest.DocTestRunner(optionflags=FLAGS)
    runner.run(test)
    failed, tried = runner.summarize(verbose=False)
    assert failed == 0 and tried == len(kept)
