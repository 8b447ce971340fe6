// The C host of header_check.c compiled as C++, against the header's C++
// side: extern "C" linkage, and the functions declared non-throwing in every
// standard (noexcept from C++11 on, throw() before).
#include "header_check.c"

#if __cplusplus >= 201103L
static_assert(noexcept(bcxGetEvenSum(nullptr)), "the functions are declared noexcept");
static_assert(noexcept(bcxMAX3(1.0, 2.0, 3.0)), "the functions are declared noexcept");
#endif
