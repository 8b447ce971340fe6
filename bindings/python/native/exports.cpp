#include "exports.h"

#include <cstdint>
#include <tuple>
#include <utility>

#include "bcxlib.h"
#include "frame/buffer_sizes.h"

namespace bcxpy {
namespace {

// One argument or result kind: its name in the description and its
// conversions from and to Python values.
template <class T>
struct Kind;

bool address(PyObject* o, void*& out) {
  out = PyLong_AsVoidPtr(o);
  return !(out == nullptr && PyErr_Occurred());
}

template <>
struct Kind<const char*> {
  static constexpr const char* name = "text";
  static bool from(PyObject* o, const char*& out) {
    if (o == Py_None) {
      out = nullptr;
      return true;
    }
    if (PyBytes_Check(o)) {
      out = PyBytes_AsString(o);
      return out != nullptr;
    }
    void* p;
    if (!PyLong_Check(o) || !address(o, p)) {
      if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "a text is bytes, an address or None");
      return false;
    }
    out = static_cast<const char*>(p);
    return true;
  }
};

template <>
struct Kind<char*> {
  static constexpr const char* name = "buffer";
  static bool from(PyObject* o, char*& out) {
    if (o == Py_None) {
      out = nullptr;
      return true;
    }
    void* p;
    if (!PyLong_Check(o) || !address(o, p)) {
      if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "a buffer is an address or None");
      return false;
    }
    out = static_cast<char*>(p);
    return true;
  }
  static PyObject* to(char* p) {
    if (p == nullptr) Py_RETURN_NONE;
    return PyLong_FromVoidPtr(p);
  }
};

template <>
struct Kind<int32_t> {
  static constexpr const char* name = "int32";
  static bool from(PyObject* o, int32_t& out) {
    const long v = PyLong_AsLong(o);
    if (v == -1 && PyErr_Occurred()) return false;
    if (v < INT32_MIN || v > INT32_MAX) {
      PyErr_SetString(PyExc_OverflowError, "not a 32-bit signed number");
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  static PyObject* to(int32_t v) { return PyLong_FromLong(v); }
};

template <>
struct Kind<uint32_t> {
  static constexpr const char* name = "uint32";
  static bool from(PyObject* o, uint32_t& out) {
    const unsigned long v = PyLong_AsUnsignedLong(o);
    if (v == static_cast<unsigned long>(-1) && PyErr_Occurred()) return false;
    if (v > UINT32_MAX) {
      PyErr_SetString(PyExc_OverflowError, "not a 32-bit unsigned number");
      return false;
    }
    out = static_cast<uint32_t>(v);
    return true;
  }
  static PyObject* to(uint32_t v) { return PyLong_FromUnsignedLong(v); }
};

template <>
struct Kind<double> {
  static constexpr const char* name = "double";
  static bool from(PyObject* o, double& out) {
    out = PyFloat_AsDouble(o);
    return !(out == -1.0 && PyErr_Occurred());
  }
  static PyObject* to(double v) { return PyFloat_FromDouble(v); }
};

template <class R, class... A>
struct Signature {
  using Args = std::tuple<A...>;
  using Result = R;
  static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class... A>
Signature<R, A...> signatureOf(R (*)(A...) noexcept);

template <class Args, std::size_t... I>
bool convert(PyObject* args, Args& values, std::index_sequence<I...>) {
  return (Kind<std::tuple_element_t<I, Args>>::from(PyTuple_GetItem(args, I), std::get<I>(values)) && ...);
}

template <auto F>
PyObject* entry(PyObject*, PyObject* args) {
  using S = decltype(signatureOf(F));
  if (PyTuple_Size(args) != static_cast<Py_ssize_t>(S::arity)) {
    PyErr_Format(PyExc_TypeError, "takes %d arguments", static_cast<int>(S::arity));
    return nullptr;
  }
  typename S::Args values{};
  if (!convert(args, values, std::make_index_sequence<S::arity>{})) return nullptr;
  return Kind<typename S::Result>::to(std::apply(F, values));
}

// (name, argument bytes, result kind, (argument kinds...)), as the export's type has them.
template <auto F>
PyObject* describe(const char* name, int bytes) {
  using S = decltype(signatureOf(F));
  PyObject* params = PyTuple_New(static_cast<Py_ssize_t>(S::arity));
  if (params == nullptr) return nullptr;
  Py_ssize_t i = 0;
  bool ok = true;
  std::apply(
      [&](auto... a) {
        ((ok = ok && PyTuple_SetItem(params, i++, PyUnicode_FromString(Kind<decltype(a)>::name)) == 0), ...);
      },
      typename S::Args{});
  if (!ok) {
    Py_DECREF(params);
    return nullptr;
  }
  return Py_BuildValue("(sisN)", name, bytes, Kind<typename S::Result>::name, params);
}

PyMethodDef calls[] = {
#define BCX_EXPORT(name, bytes) {#name, &entry<&::name>, METH_VARARGS, nullptr},
#include "frame/exports.inc"
#undef BCX_EXPORT
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int addExports(PyObject* module) {
  PyObject* exports = PyList_New(0);
  PyObject* callables = PyDict_New();
  PyObject* rooms = PyDict_New();
  if (exports == nullptr || callables == nullptr || rooms == nullptr) goto fail;
#define BCX_EXPORT(name, bytes)                           \
  {                                                       \
    PyObject* d = describe<&::name>(#name, bytes);        \
    if (d == nullptr || PyList_Append(exports, d) != 0) { \
      Py_XDECREF(d);                                      \
      goto fail;                                          \
    }                                                     \
    Py_DECREF(d);                                         \
  }
#include "frame/exports.inc"
#undef BCX_EXPORT
  for (PyMethodDef* def = calls; def->ml_name != nullptr; ++def) {
    PyObject* fn = PyCFunction_NewEx(def, nullptr, nullptr);
    if (fn == nullptr || PyDict_SetItemString(callables, def->ml_name, fn) != 0) {
      Py_XDECREF(fn);
      goto fail;
    }
    Py_DECREF(fn);
  }
  for (const bcx::BufferRoom& r : bcx::kBufferRooms) {
    PyObject* key =
        Py_BuildValue("(s#n)", r.fn.data(), static_cast<Py_ssize_t>(r.fn.size()), static_cast<Py_ssize_t>(r.arg));
    PyObject* value = Py_BuildValue("(nn)", static_cast<Py_ssize_t>(r.fixed), static_cast<Py_ssize_t>(r.least));
    const bool ok = key != nullptr && value != nullptr && PyDict_SetItem(rooms, key, value) == 0;
    Py_XDECREF(key);
    Py_XDECREF(value);
    if (!ok) goto fail;
  }
  {
    PyObject* tuple = PyList_AsTuple(exports);
    Py_DECREF(exports);
    exports = nullptr;
    if (tuple == nullptr || PyModule_AddObject(module, "EXPORTS", tuple) != 0) {
      Py_XDECREF(tuple);
      goto fail;
    }
  }
  if (PyModule_AddObject(module, "CALLS", callables) != 0) goto fail;
  callables = nullptr;
  if (PyModule_AddObject(module, "ROOMS", rooms) != 0) goto fail;
  return 0;
fail:
  Py_XDECREF(exports);
  Py_XDECREF(callables);
  Py_XDECREF(rooms);
  return -1;
}

}  // namespace bcxpy
