// Sixteen threads run the whole case tables again and again at the same time
// while another thread keeps switching the process locale between "C" and
// one whose decimal point is ','. Every result must equal the one the same
// row gave on a single thread before: the library shares nothing between
// calls and reads no locale.
//
// While the switcher runs, the test itself stays clear of everything that
// reads the C locale: the calls go through bcx::invoke (std::from_chars,
// std::to_chars, std::to_string), results are compared as std::string, and
// mismatches are only collected, to be reported once the switcher has stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "run_cases.h"

namespace {

using bcx::cases::kAllCases;
using bcx::cases::kCaseCount;

constexpr const char* kCommaLocale = "de_DE.UTF-8";
constexpr std::size_t kThreads = 16;
// Each thread makes at least this many calls, so the run stays about the
// same length however large the tables grow, and at least kMinRounds passes.
constexpr std::size_t kCallsPerThread = 100000;
constexpr std::size_t kMinRounds = 4;
// The workers keep going until the locale has changed at least this often.
constexpr long kMinSwitches = 200;

struct Mismatch {
  std::size_t row;
  std::string got;
};

// Restores the locale the test found, whatever way it ends.
class LocaleGuard {
 public:
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  std::string saved_;
};

TEST(Threads, ManyThreadsGiveTheSingleThreadResultsWhileTheLocaleChanges) {
  LocaleGuard guard;
  if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) GTEST_SKIP() << "locale " << kCommaLocale << " is not installed";
  // The switch must matter: in this locale the C library reads "0.5" as 0.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);

  const bcx::invoke::Api api = bcx::invoke::linkedApi();
  const std::vector<std::string> expected = bcx::cases::runAllRows(api);
  const std::size_t rounds = std::max(kMinRounds, (kCallsPerThread + kCaseCount - 1) / kCaseCount);

  std::atomic<bool> stop{false};
  std::atomic<long> switches{0};
  std::thread switcher([&] {
    bool comma = true;
    while (!stop.load(std::memory_order_relaxed)) {
      std::setlocale(LC_ALL, comma ? kCommaLocale : "C");
      comma = !comma;
      switches.fetch_add(1, std::memory_order_relaxed);
    }
  });

  std::vector<std::vector<Mismatch>> mismatches(kThreads);
  std::vector<std::size_t> roundsDone(kThreads, 0);
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      bcx::invoke::Placement place;
      std::size_t done = 0;
      while (done < rounds || switches.load(std::memory_order_relaxed) < kMinSwitches) {
        // Start each thread at a different row, so different functions overlap.
        for (std::size_t k = 0; k < kCaseCount; ++k) {
          const std::size_t i = (k + t * 7) % kCaseCount;
          std::string got = bcx::cases::runRow(api, i, place);
          if (got != expected[i] && mismatches[t].size() < 20) mismatches[t].push_back({i, std::move(got)});
        }
        ++done;
      }
      roundsDone[t] = done;
    });
  }
  for (auto& w : workers) w.join();
  stop.store(true, std::memory_order_relaxed);
  switcher.join();
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);

  RecordProperty("locale_switches", std::to_string(switches.load()));
  EXPECT_GE(switches.load(), kMinSwitches);
  for (std::size_t t = 0; t < kThreads; ++t) {
    EXPECT_GE(roundsDone[t], rounds) << "thread " << t;
    for (const Mismatch& m : mismatches[t]) {
      const auto& c = kAllCases[m.row];
      ADD_FAILURE_AT(c.file, c.line) << "thread " << t << ": " << c.fn << " gave \"" << m.got << "\", on one thread \""
                                     << expected[m.row] << "\"";
    }
  }
}

}  // namespace
