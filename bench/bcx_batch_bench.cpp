// bcx on a batch: 10 million EAN-13 lines on standard input, against
// `wc -l` on the same file, which reads it as fast as reading allows.
// Each iteration runs both as whole processes, one after the other, with
// standard output to /dev/null; the counters give both speeds in lines per
// second and vs_wc, bcx's speed as a fraction of wc -l's (medians).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long kLines = 10'000'000;

// Writes kLines random EAN-13 data (12 digits) or codes (13, with a check
// digit that is right nine times in ten) once, and reuses the file after.
std::string dataFile(bool codes) {
  const std::string path = std::string(BCX_BENCH_DIR) + (codes ? "/ean13-codes-10M.txt" : "/ean13-data-10M.txt");
  const auto want = static_cast<std::uintmax_t>(kLines) * (codes ? 14 : 13);
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == want) return path;
  // Built in memory and written at once: wc -l read the same lines written
  // in 4 KiB pieces markedly slower here (0.045 s against 0.027 s), which
  // would flatter the ratio.
  std::vector<char> all;
  all.reserve(static_cast<std::size_t>(want));
  std::mt19937_64 rng(13);
  std::vector<char> line(14);
  for (long i = 0; i < kLines; ++i) {
    uint64_t v = rng();
    int even = 0, odd = 0;
    for (int d = 0; d < 12; ++d) {
      line[static_cast<std::size_t>(d)] = static_cast<char>('0' + v % 10);
      (d % 2 == 0 ? even : odd) += static_cast<int>(v % 10);
      v /= 10;
    }
    std::size_t n = 12;
    if (codes) {
      const int check = (10 - (even + 3 * odd) % 10) % 10;
      line[n++] = static_cast<char>('0' + (i % 10 == 0 ? (check + 1) % 10 : check));
    }
    line[n++] = '\n';
    all.insert(all.end(), line.begin(), line.begin() + static_cast<long>(n));
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
  }
  return path;
}

// Runs argv with standard input from path and output to /dev/null; seconds.
double runProcess(std::vector<std::string> argv, const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto stop = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(stop - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_BatchVsWc(benchmark::State& state, std::vector<std::string> bcxArgs, bool codes) {
  const std::string path = dataFile(codes);
  std::vector<std::string> argv{BCX_TOOL_PATH};
  argv.insert(argv.end(), bcxArgs.begin(), bcxArgs.end());
  std::vector<double> wcTimes, bcxTimes;
  for (auto _ : state) {
    wcTimes.push_back(runProcess({"wc", "-l"}, path));
    const double t = runProcess(argv, path);
    bcxTimes.push_back(t);
    state.SetIterationTime(t);
  }
  const double wc = median(wcTimes), bcx = median(bcxTimes);
  state.counters["bcx_lines_per_s"] = kLines / bcx;
  state.counters["wc_lines_per_s"] = kLines / wc;
  state.counters["vs_wc"] = wc / bcx;
}

BENCHMARK_CAPTURE(BM_BatchVsWc, check_ean13, {"check", "ean13"}, false)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchVsWc, complete_ean13, {"complete", "ean13"}, false)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchVsWc, verify_ean13, {"verify", "ean13"}, true)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchVsWc, check_ean13_one_thread, {"check", "-j", "1", "ean13"}, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
