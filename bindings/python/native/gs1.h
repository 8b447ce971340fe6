// bcxlib._native's GS1 entries (gs1.cpp), on UTF-8 bytes: gs1_ai(code) gives the AI a code
// begins with, whether its length is predefined, whether it is one of a
// range of AIs (3100-3105), and its components as
// (character set, least length, greatest length, optional, kind), kind
// naming a date or time part or a check digit; None if no AI begins it.
// gs1_check_value(ai, value) gives the reason the value breaks its AI's
// rules, or "".
#pragma once

#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x03080000
#include <Python.h>

namespace bcxpy {

PyObject* gs1Ai(PyObject* self, PyObject* code);
PyObject* gs1CheckValue(PyObject* self, PyObject* args);

}  // namespace bcxpy
