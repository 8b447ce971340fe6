// The GS1 component's dictionary and value checks for bcxlib.gs1_128, which
// reads element strings as python-stdnum's gs1_128 does.
#include "gs1.h"

#include <string>
#include <string_view>

#include "bcx/gs1.h"

namespace bcxpy {
namespace {

const char* kindOf(const bcx::gs1::Component& c) {
  using bcx::gs1::Linter;
  for (int i = 0; i < c.linterCount; ++i) {
    switch (c.linters[i]) {
      case Linter::kYymmd0:
      case Linter::kYymmdd:
      case Linter::kYyyymmdd:
      case Linter::kHhmi:
      case Linter::kHh:
      case Linter::kMi:
      case Linter::kSs:
      case Linter::kCsum: return bcx::gs1::linterName(c.linters[i]).data();  // names are literals
      default: break;
    }
  }
  return "";
}

const char kCsets[] = {'N', 'X', 'Y', 'Z'};

}  // namespace

PyObject* gs1Ai(PyObject*, PyObject* arg) {
  char* bytes;
  Py_ssize_t size;
  if (PyBytes_AsStringAndSize(arg, &bytes, &size) != 0) return nullptr;
  const std::string_view code(bytes, static_cast<std::size_t>(size));
  // The AIs are prefix-free: at most one of the first 2, 3 or 4 digits is one.
  for (std::size_t n = 2; n <= 4 && n <= code.size(); ++n) {
    const bcx::gs1::AiEntry* e = bcx::gs1::findAi(code.substr(0, n));
    if (e == nullptr) continue;
    const auto components = bcx::gs1::componentsOf(*e);
    PyObject* parts = PyTuple_New(static_cast<Py_ssize_t>(components.size()));
    if (parts == nullptr) return nullptr;
    for (std::size_t i = 0; i < components.size(); ++i) {
      const auto& c = components[i];
      PyObject* part = Py_BuildValue("(s#iiOs)", &kCsets[static_cast<int>(c.cset)], Py_ssize_t{1}, c.minLength,
                                     c.maxLength, c.optional ? Py_True : Py_False, kindOf(c));
      if (part == nullptr || PyTuple_SetItem(parts, static_cast<Py_ssize_t>(i), part) != 0) {
        Py_DECREF(parts);
        return nullptr;
      }
    }
    return Py_BuildValue("(y#OON)", code.data(), static_cast<Py_ssize_t>(n), e->predefinedLength ? Py_True : Py_False,
                         e->first != e->last ? Py_True : Py_False, parts);
  }
  Py_RETURN_NONE;
}

PyObject* gs1CheckValue(PyObject*, PyObject* args) {
  const char *aiBytes, *valueBytes;
  Py_ssize_t aiSize, valueSize;
  if (!PyArg_ParseTuple(args, "y#y#", &aiBytes, &aiSize, &valueBytes, &valueSize)) return nullptr;
  const std::string_view ai(aiBytes, static_cast<std::size_t>(aiSize));
  const std::string_view value(valueBytes, static_cast<std::size_t>(valueSize));
  const bcx::gs1::AiEntry* e = bcx::gs1::findAi(ai);
  if (e == nullptr) return PyUnicode_FromString("no such AI");
  const std::string why = bcx::gs1::checkValue(*e, ai, value);
  return PyUnicode_DecodeUTF8(why.data(), static_cast<Py_ssize_t>(why.size()), "replace");
}

}  // namespace bcxpy
