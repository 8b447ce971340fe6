// The library's exports as Python callables (bcxlib.raw's calls, when the
// extension makes them) and their description, both read off the export
// table (frame/exports.inc), the exports' types and frame/buffer_sizes.h.
#pragma once

#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x03080000
#include <Python.h>

namespace bcxpy {

// Adds EXPORTS (a tuple of (name, argument bytes, result kind, argument
// kinds)), ROOMS ({(name, argument): (fixed, least)}) and CALLS ({name:
// callable}) to the module. The callables take texts as bytes, None or an
// address (int), buffers as None or an address, numbers as int or float;
// they give numbers, and a written text's address or None.
int addExports(PyObject* module);

}  // namespace bcxpy
