// bcxlib._native: the package's calls made in one step each, the library and
// the mod-11 component compiled in. The package's Python layer (bcxlib/_table.py)
// takes these entries, or the ctypes path's, into one table.
//
// Built for CPython's limited API (3.8 and later), so that one abi3 wheel
// serves every Python since.
#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x03080000
#include <Python.h>

#include <algorithm>
#include <cstring>

#include "codes.h"
#include "compact.h"
#include "exports.h"
#include "gs1.h"

namespace bcxpy {
namespace {

// The formats bcxlib/_formats.py describes, set once at import: a kind is
// an index into them.
constexpr std::size_t kMaxFormats = 32;
Format formatTable[kMaxFormats];
std::size_t formatCount = 0;

// A str's code points, on the stack for the lengths codes have, with room
// for ISBN's padding.
class Text {
 public:
  Text() = default;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() {
    if (data_ != small_) PyMem_Free(data_);
  }

  bool read(PyObject* s) {
    const Py_ssize_t n = PyUnicode_GetLength(s);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) + 2 > kSmall) {
      auto* grown = static_cast<char32_t*>(PyMem_Malloc((static_cast<std::size_t>(n) + 2) * sizeof(char32_t)));
      if (grown == nullptr) {
        PyErr_NoMemory();
        return false;
      }
      if (data_ != small_) PyMem_Free(data_);
      data_ = grown;
    }
    if (n != 0 && PyUnicode_AsUCS4(s, reinterpret_cast<Py_UCS4*>(data_), n + 1, 0) == nullptr) return false;
    size_ = static_cast<std::size_t>(n);
    return true;
  }

  char32_t* data() { return data_; }
  std::size_t size() const { return size_; }
  void resize(std::size_t n) { size_ = n; }

 private:
  static constexpr std::size_t kSmall = 64;
  char32_t small_[kSmall];
  char32_t* data_ = small_;
  std::size_t size_ = 0;
};

PyObject* toStr(const char32_t* p, std::size_t n) {
  bool ascii = true;
  for (std::size_t i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (ascii) {
    char small[64];
    small[0] = 0;
    char* bytes = n < sizeof small ? small : static_cast<char*>(PyMem_Malloc(n + 1));
    if (bytes == nullptr) return PyErr_NoMemory();
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(p[i]);
    PyObject* s = PyUnicode_FromStringAndSize(bytes, static_cast<Py_ssize_t>(n));
    if (bytes != small) PyMem_Free(bytes);
    return s;
  }
  int order = 0;  // native
  return PyUnicode_DecodeUTF32(reinterpret_cast<const char*>(p), static_cast<Py_ssize_t>(n * sizeof(char32_t)),
                               "surrogatepass", &order);
}

// Reads and compacts a str as format f does (a code padded, data not);
// false with a Python error set.
bool compacted(const Format& f, PyObject* s, Text& text, bool padded = true) {
  if (!text.read(s)) return false;
  bool needsUpper = false;
  text.resize(compact(f, text.data(), text.size(), &needsUpper));
  if (needsUpper) {
    // A letter beyond ASCII: Python's own upper-casing, which may change the length.
    PyObject* folded = toStr(text.data(), text.size());
    if (folded == nullptr) return false;
    PyObject* upper = PyObject_CallMethod(folded, "upper", nullptr);
    Py_DECREF(folded);
    if (upper == nullptr) return false;
    const bool ok = text.read(upper);
    Py_DECREF(upper);
    if (!ok) return false;
  }
  if (padded) text.resize(pad(f, text.data(), text.size()));
  return true;
}

const Format* formatOf(PyObject* kind) {
  const long k = PyLong_AsLong(kind);
  if (k == -1 && PyErr_Occurred()) return nullptr;
  if (k < 0 || static_cast<std::size_t>(k) >= formatCount) {
    PyErr_SetString(PyExc_ValueError, "no such format");
    return nullptr;
  }
  return &formatTable[k];
}

bool needStr(PyObject* o) {
  if (PyUnicode_Check(o)) return true;
  PyObject* type = PyObject_Type(o);
  PyObject* name = type == nullptr ? nullptr : PyObject_GetAttrString(type, "__name__");
  if (name != nullptr) PyErr_Format(PyExc_TypeError, "a code is a str, not %U", name);
  Py_XDECREF(name);
  Py_XDECREF(type);
  return false;
}

// 1 valid, 0 not (anything but a str is not), -1 with an error set.
int valid(const Format& f, PyObject* number, Text& text) {
  if (!PyUnicode_Check(number)) return 0;
  if (!compacted(f, number, text)) return -1;
  return check(f, text.data(), text.size()).fault == Fault::None ? 1 : 0;
}

PyObject* isValid(PyObject* kind, PyObject* number) {
  const Format* f = formatOf(kind);
  if (f == nullptr) return nullptr;
  Text text;
  const int v = valid(*f, number, text);
  if (v < 0) return nullptr;
  return PyBool_FromLong(v);
}

PyMethodDef isValidDef = {"is_valid", isValid, METH_O, "Whether the code is valid: False for anything but a str."};

PyObject* validator(PyObject*, PyObject* kind) {
  if (formatOf(kind) == nullptr) return nullptr;
  return PyCFunction_NewEx(&isValidDef, kind, nullptr);
}

bool kindAndNumber(PyObject* args, const Format*& f, PyObject*& number) {
  PyObject* kind;
  if (!PyArg_ParseTuple(args, "OO", &kind, &number)) return false;
  f = formatOf(kind);
  return f != nullptr && needStr(number);
}

PyObject* checkCode(PyObject*, PyObject* args) {
  const Format* f;
  PyObject* number;
  if (!kindAndNumber(args, f, number)) return nullptr;
  Text text;
  if (!compacted(*f, number, text)) return nullptr;
  const Verdict v = check(*f, text.data(), text.size());
  PyObject* code = toStr(text.data(), text.size());
  if (code == nullptr) return nullptr;
  return Py_BuildValue("(iNs#)", static_cast<int>(v.fault), code, &v.expected, v.expected ? Py_ssize_t{1} : 0);
}

PyObject* compactCode(PyObject*, PyObject* args) {
  const Format* f;
  PyObject* number;
  if (!kindAndNumber(args, f, number)) return nullptr;
  Text text;
  if (!compacted(*f, number, text)) return nullptr;
  return toStr(text.data(), text.size());
}

PyObject* checkCharacterOf(PyObject*, PyObject* args) {
  const Format* f;
  PyObject* number;
  if (!kindAndNumber(args, f, number)) return nullptr;
  Text text;
  if (!compacted(*f, number, text, false)) return nullptr;
  const Verdict v = checkCharacter(*f, text.data(), text.size());
  PyObject* data = toStr(text.data(), text.size());
  if (data == nullptr) return nullptr;
  return Py_BuildValue("(iNs#)", static_cast<int>(v.fault), data, &v.expected, v.expected ? Py_ssize_t{1} : 0);
}

PyObject* areValid(PyObject*, PyObject* args) {
  PyObject* kind;
  PyObject* numbers;
  if (!PyArg_ParseTuple(args, "OO", &kind, &numbers)) return nullptr;
  const Format* f = formatOf(kind);
  if (f == nullptr) return nullptr;
  Text text;
  if (PyList_Check(numbers)) {
    const Py_ssize_t n = PyList_Size(numbers);
    PyObject* out = PyList_New(n);
    if (out == nullptr) return nullptr;
    for (Py_ssize_t i = 0; i < n; ++i) {
      // A borrowed item: valid() calls nothing that could change the list
      // but str.upper(), on a str of its own.
      const int v = valid(*f, PyList_GetItem(numbers, i), text);
      if (v < 0) {
        Py_DECREF(out);
        return nullptr;
      }
      PyObject* b = v ? Py_True : Py_False;
      Py_INCREF(b);
      PyList_SetItem(out, i, b);
    }
    return out;
  }
  PyObject* it = PyObject_GetIter(numbers);
  if (it == nullptr) return nullptr;
  PyObject* out = PyList_New(0);
  PyObject* item;
  while (out != nullptr && (item = PyIter_Next(it)) != nullptr) {
    const int v = valid(*f, item, text);
    Py_DECREF(item);
    if (v < 0 || PyList_Append(out, v ? Py_True : Py_False) != 0) Py_CLEAR(out);
  }
  Py_DECREF(it);
  if (PyErr_Occurred()) Py_CLEAR(out);
  return out;
}

template <class E, std::size_t N>
bool named(const char* text, const char* const (&names)[N], E& out) {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::strcmp(text, names[i]) == 0) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

bool copyText(const char* text, char* out, std::size_t room) {
  if (std::strlen(text) >= room) return false;
  std::strcpy(out, text);
  return true;
}

// One description: (name, rule, separators, upper, empty_is_format,
// (lengths...), "prefixes one after another", calculator).
bool readFormat(PyObject* description, Format& f) {
  static const char* const rules[] = {"fixed", "isbn", "issn", "ismn", "gs1"};
  static const char* const calculators[] = {"ean8", "ean13", "upca", "std2of5", "sscc", "postnet", "by-length"};
  const char *name, *rule, *deleted, *prefixes, *calculator;
  int upper, emptyIsFormat;
  PyObject* lengths;
  if (!PyArg_ParseTuple(description, "sssppO!ss", &name, &rule, &deleted, &upper, &emptyIsFormat, &PyTuple_Type,
                        &lengths, &prefixes, &calculator))
    return false;
  f.upper = upper != 0;
  f.emptyIsFormat = emptyIsFormat != 0;
  f.lengths = 0;
  for (Py_ssize_t i = 0; i < PyTuple_Size(lengths); ++i) {
    const long n = PyLong_AsLong(PyTuple_GetItem(lengths, i));
    if (n < 1 || n > static_cast<long>(kMaxCheckedLength)) {
      if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "%s: a length of 1 to %d", name, int{kMaxCheckedLength});
      return false;
    }
    f.lengths |= uint32_t{1} << n;
  }
  if (!copyText(name, f.name, sizeof f.name) || !copyText(deleted, f.deleted, sizeof f.deleted) ||
      !copyText(prefixes, f.prefixes, sizeof f.prefixes) || std::strlen(prefixes) % 3 != 0 ||
      !named(rule, rules, f.rule) ||
      !(calculator[0] == '\0' ? f.rule != Rule::Fixed : named(calculator, calculators, f.calculator))) {
    PyErr_Format(PyExc_ValueError, "%s: a format the extension cannot take", name);
    return false;
  }
  setDeleted(f);
  return true;
}

PyObject* setFormats(PyObject*, PyObject* formats) {
  if (!PyTuple_Check(formats) || static_cast<std::size_t>(PyTuple_Size(formats)) > kMaxFormats) {
    PyErr_SetString(PyExc_ValueError, "set_formats takes a tuple of at most 32 formats");
    return nullptr;
  }
  Format read[kMaxFormats];
  const auto n = static_cast<std::size_t>(PyTuple_Size(formats));
  for (std::size_t i = 0; i < n; ++i)
    if (!readFormat(PyTuple_GetItem(formats, static_cast<Py_ssize_t>(i)), read[i])) return nullptr;
  std::copy(read, read + n, formatTable);
  formatCount = n;
  Py_RETURN_NONE;
}

PyObject* setFoldTable(PyObject*, PyObject* args) {
  PyObject* table;
  PyObject* space;
  if (!PyArg_ParseTuple(args, "O!U", &PyDict_Type, &table, &space)) return nullptr;
  constexpr Py_ssize_t kRoom = 512;
  char32_t from[kRoom];
  char to[kRoom];
  Py_ssize_t n = 0;
  Py_ssize_t at = 0;
  PyObject* key;
  PyObject* value;
  while (PyDict_Next(table, &at, &key, &value)) {
    if (n == kRoom) break;
    const long c = PyLong_AsLong(key);
    if (c == -1 && PyErr_Occurred()) return nullptr;
    Py_UCS4 ascii[2];
    if (!PyUnicode_Check(value) || PyUnicode_GetLength(value) != 1 || PyUnicode_AsUCS4(value, ascii, 2, 1) == nullptr ||
        ascii[0] >= 0x80 || c < 0x80 || c > 0x10FFFF) {
      PyErr_SetString(PyExc_ValueError, "a fold maps a code point beyond ASCII to one ASCII character");
      return nullptr;
    }
    from[n] = static_cast<char32_t>(c);
    to[n] = static_cast<char>(ascii[0]);
    ++n;
  }
  Text spaces;
  if (!spaces.read(space)) return nullptr;
  if (n == kRoom || !setFolds(from, to, static_cast<std::size_t>(n), spaces.data(), spaces.size())) {
    PyErr_SetString(PyExc_ValueError, "too many folds or spaces for the extension's tables");
    return nullptr;
  }
  Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"set_folds", setFoldTable, METH_VARARGS,
     "set_folds(fold, spaces): the look-alikes and white space compact() uses."},
    {"set_formats", setFormats, METH_O, "set_formats(formats): the formats' descriptions; a kind is an index."},
    {"validator", validator, METH_O, "validator(kind): the is_valid function of a format."},
    {"check", checkCode, METH_VARARGS, "check(kind, code) -> (fault, compacted code, expected check character)."},
    {"compact", compactCode, METH_VARARGS, "compact(kind, code) -> the compacted code."},
    {"check_character", checkCharacterOf, METH_VARARGS,
     "check_character(kind, data) -> (fault, compacted data, check character)."},
    {"are_valid", areValid, METH_VARARGS, "are_valid(kind, codes) -> [is_valid(code) for code in codes]."},
    {"gs1_ai", gs1Ai, METH_O, "gs1_ai(code) -> (ai, predefined length, components) or None."},
    {"gs1_check_value", gs1CheckValue, METH_VARARGS, "gs1_check_value(ai, value) -> why the value is wrong, or ''."},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT,
                         "bcxlib._native",
                         "The package's calls, with the library compiled in.",
                         -1,
                         methods,
                         nullptr,
                         nullptr,
                         nullptr,
                         nullptr};

}  // namespace
}  // namespace bcxpy

PyMODINIT_FUNC PyInit__native() {
  PyObject* m = PyModule_Create(&bcxpy::moduleDef);
  if (m == nullptr) return nullptr;
  if (bcxpy::addExports(m) != 0) {
    Py_DECREF(m);
    return nullptr;
  }
  return m;
}
