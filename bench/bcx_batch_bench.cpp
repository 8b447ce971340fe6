// bcx on a batch: 10 million EAN-13 lines, 10 million GTINs of mixed
// lengths for verify gtin, or a million GS1 element strings for verify
// gs1, against `wc -l` on the same file, which reads it about as fast as
// reading allows. Each iteration runs both
// as whole processes, in random order, pinned with taskset to the same CPUs
// (wc -l to the first of them), standard input from the file and standard
// output to /dev/null (or, for the *_to_file cases, a regular file). The
// counters: both speeds in lines per second and vs_wc, bcx's speed as a
// fraction of wc -l's (medians of the iterations).
//
// CompressedVsPipe: complete ean13 on the EAN-13 data compressed with
// gzip, xz or zstd, bcx reading the file itself against `zcat FILE | bcx`
// (xzcat, zstdcat) on the same CPUs; vs_pipe is the pipe's time over bcx's
// (at least 1: as fast as the pipe).
//
// With BCX_BENCH_BASELINE naming another bcx (a build from before a
// change), each iteration runs it as well, the three in random order, and
// vs_baseline is the baseline's time over this bcx's (above 1: faster).
//
// The CPUs come from BCX_BENCH_CPUS (a taskset list such as "2-9", in the
// order given; unset or empty: every CPU this process may run on); a case
// with N threads takes the first N of them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

constexpr long kGs1Lines = 1'000'000;

// kLines GTIN codes once, reused after: 8, 12, 13 and 14 digits in random
// order, the check digit right nine times in ten.
std::string gtinFile() {
  const std::string path = std::string(BCX_BENCH_DIR) + "/gtin-mixed-10M.txt";
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > 0) return path;
  std::mt19937_64 rng(14);
  std::string all;
  all.reserve(static_cast<std::size_t>(kLines) * 13);
  constexpr int kData[] = {7, 11, 12, 13};
  for (long i = 0; i < kLines; ++i) {
    const int n = kData[rng() % 4];
    char line[16];
    int sum = 0;
    for (int d = 0; d < n; ++d) line[d] = static_cast<char>('0' + rng() % 10);
    // Weight 3 on the digit next to the check digit, alternating leftwards.
    for (int d = 0; d < n; ++d) sum += (line[n - 1 - d] - '0') * (d % 2 == 0 ? 3 : 1);
    const int check = (10 - sum % 10) % 10;
    line[n] = static_cast<char>('0' + (i % 10 == 0 ? (check + 1) % 10 : check));
    line[n + 1] = '\n';
    all.append(line, static_cast<std::size_t>(n + 2));
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
  }
  return path;
}

// A million typical GS1 element strings once, reused after: a GTIN with its
// check digit and 2 to 4 of a batch, a serial, a net weight and three
// dates, in random order; one in ten has a fault (a wrong check digit, a
// month 13 or a batch too long).
std::string gs1File() {
  const std::string path = std::string(BCX_BENCH_DIR) + "/gs1-1M.txt";
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > 0) return path;
  std::mt19937_64 rng(25);
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    return d;
  };
  auto date = [&] {
    char d[7];
    std::snprintf(d, sizeof d, "%02d%02d%02d", static_cast<int>(20 + rng() % 20), static_cast<int>(1 + rng() % 12),
                  static_cast<int>(1 + rng() % 28));
    return std::string(d);
  };
  auto text = [&](int lo, int hi) {
    constexpr char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789-";
    std::string t;
    const int n = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
    for (int i = 0; i < n; ++i) t += kChars[rng() % (sizeof kChars - 1)];
    return t;
  };
  std::string all;
  all.reserve(static_cast<std::size_t>(kGs1Lines) * 56);
  for (long i = 0; i < kGs1Lines; ++i) {
    std::string gtin = "0" + digits(12);
    int sum = 0;
    for (std::size_t k = 0; k < gtin.size(); ++k) sum += (gtin[gtin.size() - 1 - k] - '0') * (k % 2 == 0 ? 3 : 1);
    gtin += static_cast<char>('0' + (10 - sum % 10) % 10);
    std::vector<std::string> parts = {"(10)" + text(3, 10), "(21)" + text(4, 12), "(3103)" + digits(6),
                                      "(17)" + date(),      "(11)" + date(),      "(15)" + date()};
    std::shuffle(parts.begin(), parts.end(), rng);
    parts.resize(2 + rng() % 3);
    if (i % 10 == 0) {
      const int fault = static_cast<int>(rng() % 3);
      if (fault == 0) gtin.back() = static_cast<char>('0' + (gtin.back() - '0' + 1) % 10);
      if (fault == 1) parts[0] = "(17)" + date().replace(2, 2, "13");
      if (fault == 2) parts[0] = "(10)" + text(21, 24);
    }
    all += "(01)" + gtin;
    for (const auto& p : parts) all += p;
    all += '\n';
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
  }
  return path;
}

// The CPUs to pin to, in order.
std::vector<int> benchCpus() {
  std::vector<int> cpus;
  if (const char* list = std::getenv("BCX_BENCH_CPUS"); list != nullptr && *list != '\0') {
    std::string s(list);
    for (std::size_t at = 0; at < s.size();) {
      std::size_t comma = s.find(',', at);
      if (comma == std::string::npos) comma = s.size();
      const std::string part = s.substr(at, comma - at);
      const std::size_t dash = part.find('-');
      const int lo = std::stoi(part.substr(0, dash));
      const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
      for (int c = lo; c <= hi; ++c) cpus.push_back(c);
      at = comma + 1;
    }
    return cpus;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

std::string cpuList(std::size_t n) {
  const std::vector<int> cpus = benchCpus();
  std::string s;
  for (std::size_t i = 0; i < n && i < cpus.size(); ++i) s += (s.empty() ? "" : ",") + std::to_string(cpus[i]);
  return s;
}

// Runs argv with standard input from path and output to out; seconds.
double runProcess(std::vector<std::string> argv, const std::string& path, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// jobs 0 = every bench CPU. symbology gs1 reads the GS1 file, gtin the
// mixed GTINs.
void BM_BatchVsWc(benchmark::State& state, std::string command, int jobs, bool toFile, std::string symbology) {
  const bool codes = command == "verify";
  const bool gs1 = symbology == "gs1";
  const std::string path = gs1 ? gs1File() : symbology == "gtin" ? gtinFile() : dataFile(codes);
  const long lines = gs1 ? kGs1Lines : kLines;
  const std::size_t threads = jobs == 0 ? benchCpus().size() : static_cast<std::size_t>(jobs);
  const std::string out = toFile ? std::string(BCX_BENCH_DIR) + "/bcx-batch-out.txt" : "/dev/null";
  const std::vector<std::string> bcx{"taskset", "-c", cpuList(threads),       BCX_TOOL_PATH, command,
                                     symbology, "-j", std::to_string(threads)};
  const std::vector<std::string> wc{"taskset", "-c", cpuList(1), "wc", "-l"};
  const char* baselineTool = std::getenv("BCX_BENCH_BASELINE");
  std::vector<std::string> baseline;
  if (baselineTool != nullptr && *baselineTool != '\0') {
    baseline = bcx;
    baseline[3] = baselineTool;
  }
  std::mt19937 rng(static_cast<unsigned>(threads) * 7 + static_cast<unsigned>(command.size()));
  std::vector<double> wcTimes, bcxTimes, baselineTimes;
  for (auto _ : state) {
    // Each run writes a new file: truncating the last run's 140 MB output
    // at open costs the file system 20-100 ms here (freeing its blocks),
    // and ext4 flushes a file truncated and written again when it is
    // closed; both are the rewrite's costs, not the writer's.
    int order[] = {0, 1, 2};
    std::shuffle(std::begin(order), std::end(order), rng);
    double w = 0, b = 0, a = 0;
    for (int which : order) {
      if (toFile) std::filesystem::remove(out);
      if (which == 0) w = runProcess(wc, path, "/dev/null");
      else if (which == 1) b = runProcess(bcx, path, out);
      else if (!baseline.empty()) a = runProcess(baseline, path, out);
    }
    wcTimes.push_back(w);
    bcxTimes.push_back(b);
    if (!baseline.empty()) baselineTimes.push_back(a);
    state.SetIterationTime(b);
  }
  if (toFile) std::filesystem::remove(out);
  const double wcTime = median(wcTimes), bcxTime = median(bcxTimes);
  state.counters["threads"] = static_cast<double>(threads);
  state.counters["bcx_lines_per_s"] = static_cast<double>(lines) / bcxTime;
  state.counters["wc_lines_per_s"] = static_cast<double>(lines) / wcTime;
  state.counters["vs_wc"] = wcTime / bcxTime;
  if (!baseline.empty()) state.counters["vs_baseline"] = median(baselineTimes) / bcxTime;
}

// The EAN-13 data compressed with the command (gzip, xz, zstd), once.
std::string compressedFile(const std::string& tool) {
  const std::string plain = dataFile(false);
  const std::string path = plain + "." + tool;
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > 0) return path;
  runProcess({tool, "-c"}, plain, path);
  return path;
}

void BM_CompressedVsPipe(benchmark::State& state, std::string tool, std::string cat, int jobs) {
  const std::string path = compressedFile(tool);
  const std::string cpus = cpuList(static_cast<std::size_t>(jobs));
  const std::string j = std::to_string(jobs);
  const std::vector<std::string> direct{"taskset", "-c", cpus, BCX_TOOL_PATH, "complete", "ean13", "-j", j, "-i", path};
  const std::vector<std::string> pipe{
      "taskset", "-c", cpus, "sh", "-c", cat + " '" + path + "' | exec " + BCX_TOOL_PATH + " complete ean13 -j " + j};
  std::mt19937 rng(static_cast<unsigned>(jobs) * 13 + static_cast<unsigned>(tool.size()));
  std::vector<double> directTimes, pipeTimes;
  for (auto _ : state) {
    double d = 0, p = 0;
    if (rng() % 2 == 0) {
      d = runProcess(direct, "/dev/null", "/dev/null");
      p = runProcess(pipe, "/dev/null", "/dev/null");
    } else {
      p = runProcess(pipe, "/dev/null", "/dev/null");
      d = runProcess(direct, "/dev/null", "/dev/null");
    }
    directTimes.push_back(d);
    pipeTimes.push_back(p);
    state.SetIterationTime(d);
  }
  const double directTime = median(directTimes), pipeTime = median(pipeTimes);
  state.counters["bcx_lines_per_s"] = static_cast<double>(kLines) / directTime;
  state.counters["pipe_lines_per_s"] = static_cast<double>(kLines) / pipeTime;
  state.counters["vs_pipe"] = pipeTime / directTime;
}

void registerAll() {
  // The targets: -j1, -j2 and every CPU for each command, and -j1 to a file.
  for (const char* command : {"check", "complete", "verify"}) {
    for (int jobs : {1, 2, 0}) {
      const std::string name =
          std::string("BatchVsWc/") + command + "/" + (jobs == 0 ? "all" : "j" + std::to_string(jobs));
      benchmark::RegisterBenchmark(name.c_str(), BM_BatchVsWc, command, jobs, false, std::string("ean13"))
          ->UseManualTime()
          ->Iterations(7)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((std::string("BatchVsWc/") + command + "/j1_to_file").c_str(), BM_BatchVsWc, command,
                                 1, true, std::string("ean13"))
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
  }
  // verify gs1 on a million element strings (the target: vs_wc at least
  // 0.03 at -j1), and its scaling.
  for (int jobs : {1, 2, 4, 0}) {
    if (jobs > 1 && static_cast<std::size_t>(jobs) > benchCpus().size()) continue;
    const std::string name = std::string("BatchVsWc/verify_gs1/") + (jobs == 0 ? "all" : "j" + std::to_string(jobs));
    benchmark::RegisterBenchmark(name.c_str(), BM_BatchVsWc, std::string("verify"), jobs, false, std::string("gs1"))
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
  }
  // verify gtin on 10 million GTINs of mixed lengths (the target: vs_wc at
  // least 0.15 at -j1).
  for (int jobs : {1, 2, 0}) {
    const std::string name = std::string("BatchVsWc/verify_gtin/") + (jobs == 0 ? "all" : "j" + std::to_string(jobs));
    benchmark::RegisterBenchmark(name.c_str(), BM_BatchVsWc, std::string("verify"), jobs, false, std::string("gtin"))
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
  }
  // Compressed input read by bcx against the same through a decompressing
  // pipe.
  for (const auto& [tool, cat] : {std::pair{"gzip", "zcat"}, std::pair{"xz", "xzcat"}, std::pair{"zstd", "zstdcat"}}) {
    for (int jobs : {1, 2}) {
      if (static_cast<std::size_t>(jobs) > benchCpus().size()) continue;
      const std::string name = std::string("CompressedVsPipe/") + tool + "/j" + std::to_string(jobs);
      benchmark::RegisterBenchmark(name.c_str(), BM_CompressedVsPipe, std::string(tool), std::string(cat), jobs)
          ->UseManualTime()
          ->Iterations(7)
          ->Unit(benchmark::kMillisecond);
    }
  }
  // The scaling curve of complete.
  for (int jobs : {3, 4, 6, 8, 10, 12}) {
    if (static_cast<std::size_t>(jobs) >= benchCpus().size()) break;
    benchmark::RegisterBenchmark(("BatchVsWc/complete/j" + std::to_string(jobs)).c_str(), BM_BatchVsWc,
                                 std::string("complete"), jobs, false, std::string("ean13"))
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
