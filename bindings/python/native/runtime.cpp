// What the GS1 component's std::string and std::vector ask of the C++
// runtime, given here so that none of libstdc++'s archive is linked in: its
// allocation and error paths would bring the exception machinery, the
// unwinder and random_device, and with them glibc symbols newer than the
// wheel's manylinux2014 tag allows (2.17). Built without exceptions, a
// failed allocation or a broken container invariant ends the process, as
// libstdc++ itself does under -fno-exceptions.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bcxlib._native: %s\n", what);
  std::abort();
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  fail("out of memory");
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// A thread_local object's destructor, which libstdc++ would register through
// glibc 2.18's __cxa_thread_atexit_impl or pthread keys (2.34's symbols when
// linked here): not registered, so such an object is not destroyed when its
// thread ends. The one there is (a reused message buffer in the GS1
// component's readers, which the package does not call) then stays
// allocated for the process's life.
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*) noexcept { return 0; }

namespace std {

[[noreturn]] void __throw_bad_alloc() { fail("out of memory"); }
[[noreturn]] void __throw_bad_array_new_length() { fail("bad array length"); }
[[noreturn]] void __throw_length_error(const char* what) { fail(what); }
[[noreturn]] void __throw_logic_error(const char* what) { fail(what); }
[[noreturn]] void __throw_out_of_range(const char* what) { fail(what); }
[[noreturn]] void __throw_out_of_range_fmt(const char* what, ...) { fail(what); }
[[noreturn]] void __throw_invalid_argument(const char* what) { fail(what); }

}  // namespace std
