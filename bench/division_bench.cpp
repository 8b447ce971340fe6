// bcxDivStr against the plain one-character-per-step loop and against GMP,
// and the base-900 conversion of symbol encoders against GMP.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"
#include "common/text.h"
#include "digits/long_division.h"

namespace {

// Divisor texts: 900 is the base of the encoders' conversion; 429496729 is
// the largest divisor that divides exactly.
const char* const kDivisors[] = {"900", "429496729"};

// bcxDivStr as it stands, with the plain loop in place of the fast one: the
// same absence tests, divisor reading and remainder output.
char* plainDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) {
  if (dividend == nullptr || divisor == nullptr || quotient == nullptr) return nullptr;
  const auto d = static_cast<uint32_t>(bcxGetLongFromString(divisor));
  if (d == 0 && *dividend != '\0') return nullptr;
  const uint32_t r = bcx::digits::divideDecimalPlain(bcx::view(dividend), d, quotient);
  if (remainder != nullptr) bcxConvertNumberToString(r, remainder);
  return quotient;
}

template <auto Divide>
void divStr(benchmark::State& state) {
  const auto len = static_cast<std::size_t>(state.range(0));
  const char* divisor = kDivisors[state.range(1)];
  const std::string dividend = bcx::bench::randomDigits(len);
  std::vector<char> quotient(len + 2);
  char remainder[11];
  for (auto _ : state) {
    benchmark::DoNotOptimize(Divide(dividend.c_str(), divisor, quotient.data(), remainder));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(len));
}

// What a caller with GMP does for the same job: text in, divide, text out.
void divGmp(benchmark::State& state) {
  const auto len = static_cast<std::size_t>(state.range(0));
  const unsigned long d = std::stoul(kDivisors[state.range(1)]);
  const std::string dividend = bcx::bench::randomDigits(len);
  std::vector<char> quotient(len + 2);
  mpz_t n, q;
  mpz_inits(n, q, nullptr);
  for (auto _ : state) {
    mpz_set_str(n, dividend.c_str(), 10);
    benchmark::DoNotOptimize(mpz_tdiv_q_ui(q, n, d));
    mpz_get_str(quotient.data(), 10, q);
    benchmark::ClobberMemory();
  }
  mpz_clears(n, q, nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(len));
}

void lengths(benchmark::internal::Benchmark* b) {
  for (int64_t len : {16, 44, 128, 1024, 8192, 65536, 1048576}) b->Args({len, 0});
  for (int64_t len : {44, 1048576}) b->Args({len, 1});
}

BENCHMARK(divStr<bcxDivStr>)->Name("DivStr/lib")->Apply(lengths);
BENCHMARK(divStr<plainDivStr>)->Name("DivStr/plain")->Apply(lengths);
BENCHMARK(divGmp)->Name("DivStr/gmp")->Apply(lengths);

// The base-900 conversion: a 45-digit group divided in place by 900 until
// the quotient is 0, each remainder collected as a codeword. Each iteration
// converts the next group of a stream drawn in random order from 16, so that
// the quotient lengths along the way vary as they do in a host's data.
struct Base900Groups {
  std::vector<std::string> mix;
  std::vector<uint32_t> order;
  const std::string& next(std::size_t& i) const { return mix[order[i++ % order.size()]]; }
};

Base900Groups base900Groups() {
  Base900Groups groups;
  for (unsigned i = 0; i < 16; ++i) groups.mix.push_back(bcx::bench::randomDigits(45, 900 + i));
  groups.order = bcx::bench::randomOrder(groups.mix.size());
  return groups;
}

void base900Lib(benchmark::State& state) {
  const Base900Groups groups = base900Groups();
  std::size_t next = 0;
  char text[46];
  char remainder[11];
  uint32_t codes[20];
  for (auto _ : state) {
    const std::string& group = groups.next(next);
    std::memcpy(text, group.c_str(), group.size() + 1);
    int n = 0;
    do {
      bcxDivStr(text, "900", text, remainder);
      uint32_t r = 0;
      for (const char* p = remainder; *p; ++p) r = 10 * r + static_cast<uint32_t>(*p - '0');
      codes[n++] = r;
    } while (!(text[0] == '0' && text[1] == '\0'));
    benchmark::DoNotOptimize(codes);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(base900Lib)->Name("Base900/lib");

void base900Gmp(benchmark::State& state) {
  const Base900Groups groups = base900Groups();
  std::size_t next = 0;
  uint32_t codes[20];
  mpz_t n;
  mpz_init(n);
  for (auto _ : state) {
    mpz_set_str(n, groups.next(next).c_str(), 10);
    int k = 0;
    do {
      codes[k++] = static_cast<uint32_t>(mpz_tdiv_q_ui(n, n, 900));
    } while (mpz_sgn(n) != 0);
    benchmark::DoNotOptimize(codes);
    benchmark::DoNotOptimize(k);
  }
  mpz_clear(n);
}
BENCHMARK(base900Gmp)->Name("Base900/gmp");

}  // namespace
