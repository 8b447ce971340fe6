#include "batch.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "exit_status.h"
#include "messages.h"
#include "stream/block.h"
#include "stream/decoders.h"
#include "stream/emitter.h"
#include "stream/fast_lines.h"
#include "stream/file_source.h"
#include "stream/pipe_source.h"
#include "stream/read_errors.h"
#include "stream/ring.h"

namespace bcx::tool {
namespace {

using stream::Block;
using stream::changedError;
using stream::Emitter;
using stream::FileSource;
using stream::flushPart;
using stream::LineProcessor;
using stream::PipeSource;
using stream::runBlocks;

using namespace std::chrono_literals;

// One input through the engine; false if it failed.
void streamOne(const Job& job, int inFd, const std::string& name, Emitter& emitter, const StreamOptions& options) {
  const unsigned jobs = options.jobs == 0 ? availableCpus() : options.jobs;
  const std::size_t blockSize = std::max<std::size_t>(options.blockSize, 1);
  const auto processor = stream::makeLineProcessor(job, name);
  const LineProcessor& lines = *processor;
  struct stat st {};
  const bool regular = ::fstat(inFd, &st) == 0 && S_ISREG(st.st_mode);
  const off_t at = regular ? ::lseek(inFd, 0, SEEK_CUR) : -1;
  // A regular file is read by offset unless it is compressed; compressed
  // data, in a file or a pipe, is decoded as it is read, its lines taken in
  // turn as a pipe's.
  stream::Compression compression = stream::Compression::kNone;
  if (regular && at >= 0) {
    char magic[stream::kMagicBytes];
    const ssize_t n = ::pread(inFd, magic, sizeof magic, at);
    if (n > 0) compression = stream::detectCompression(magic, static_cast<std::size_t>(n));
  }
  if (regular && at >= 0 && compression == stream::Compression::kNone) {
    const auto start = static_cast<uint64_t>(at);
    const uint64_t end = std::max<uint64_t>(start, static_cast<uint64_t>(st.st_size));
    const FileSource source(inFd, name, start, end, blockSize);
    const uint64_t count = source.count();
    // No more workers than blocks: a small file is done before more
    // threads could start.
    const auto workers = static_cast<unsigned>(std::min<uint64_t>(jobs, std::max<uint64_t>(count, 1)));
    bool failed = false;
    if (workers == 1) {
      Block b;
      b.in.resize(source.bufferSize());
      uint64_t base = 0;
      for (uint64_t k = 0; k < count && !emitter.failed(); ++k) {
        if (!source.fill(k, b)) {
          emitter.trouble(b.failure);
          failed = true;
          break;
        }
        lines.run(b, [&](Block& blk) { return flushPart(emitter, blk, name, base); });
        emitter.emit(b, name, base);
        base += b.lines;
      }
    } else {
      std::atomic<bool> anyFailed{false};
      runBlocks(lines, emitter, name, workers, source.bufferSize(),
                [&](uint64_t k, Block& b, const std::atomic<bool>&) {
                  if (k >= count) return false;
                  if (!source.fill(k, b)) {
                    anyFailed = true;
                    return false;
                  }
                  return true;
                });
      failed = anyFailed;
    }
    if (!failed && !emitter.failed() && !source.unchanged()) emitter.trouble(changedError(name));
    ::lseek(inFd, static_cast<off_t>(end), SEEK_SET);
    return;
  }
  // Compressed data, in a file or a pipe, is decoded as it is read, its
  // lines in turn as a pipe's.
  stream::FdReader fd(inFd);
  stream::DetectingReader reader(fd);
  PipeSource source(reader, name, blockSize);
  if (jobs == 1) {
    Block b;
    uint64_t base = 0;
    while (!emitter.failed() && source.fill(b)) {
      lines.run(b, [&](Block& blk) { return flushPart(emitter, blk, name, base); });
      emitter.emit(b, name, base);
      base += b.lines;
    }
    if (!b.failure.empty()) emitter.trouble(b.failure);
    return;
  }
  std::mutex readLock;
  uint64_t nextRead = 0;
  bool ended = false;  // a read found the end or failed: no block after it comes
  std::condition_variable turn;
  runBlocks(lines, emitter, name, jobs, source.bufferSize(), [&](uint64_t k, Block& b, const std::atomic<bool>& stop) {
    // Blocks of a pipe are read in order. Once the input has ended, a block
    // past the end can be given up by its worker before its read, so the
    // ones after it must not wait for their turn: the calling thread is a
    // worker too, and nobody would stop it. A worker that stopped before
    // its turn leaves the ones after it waiting, so they look up now and then.
    std::unique_lock lock(readLock);
    while (!turn.wait_for(lock, 20ms, [&] { return nextRead == k || ended || stop; })) {
    }
    if (nextRead != k) return false;
    const bool got = source.fill(b);
    if (!got) ended = true;
    ++nextRead;
    lock.unlock();
    turn.notify_all();
    return got;
  });
}

// The name of an input in messages.
std::string displayName(const std::string& name) { return name == "-" ? "(standard input)" : name; }

// True if inFd is the file outFd writes to, which would read what it writes
// (and, appending, never end): refused as cat refuses it.
bool sameFile(int inFd, int outFd) {
  struct stat in {
  }, out{};
  if (::fstat(inFd, &in) != 0 || ::fstat(outFd, &out) != 0) return false;
  return S_ISREG(out.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace

unsigned availableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

int runItems(const Job& job, const std::vector<std::string>& items, int outFd, int errFd) {
  Emitter emitter(job, outFd, errFd);
  OutBuf out;
  Problem why;
  uint64_t n = 0;
  for (const auto& item : items) {
    const Where where{"", ++n};
    const Outcome o = processItem(job, item, where, out, why);
    emitter.countItem(o);
    if (o == Outcome::kInvalid) {
      emitter.out(out.data(), out.size());
      out.clear();
      std::string m = problemMessage(job, trimBlanks(item), why, where);
      // A file name where an item goes is the likeliest slip.
      struct stat st {};
      if (why.kind == Problem::kNotDigit && ::stat(item.c_str(), &st) == 0)
        m += " (to read the file, use -i " + item + ")";
      emitter.message(m);
    }
  }
  emitter.out(out.data(), out.size());
  emitter.endInput("(arguments)", true);
  emitter.endAll();
  return emitter.status();
}

int runStream(const Job& job, int inFd, const std::string& name, int outFd, int errFd, const StreamOptions& options) {
  Emitter emitter(job, outFd, errFd);
  if (sameFile(inFd, outFd)) {
    emitter.trouble("bcx: " + name + ": input file is output file");
    return emitter.status();
  }
  streamOne(job, inFd, name, emitter, options);
  emitter.endInput(name);
  emitter.endAll();
  return emitter.status();
}

int runFiles(const Job& job, const std::vector<std::string>& names, int outFd, int errFd,
             const StreamOptions& options) {
  Emitter emitter(job, outFd, errFd);
  for (const auto& n : names) {
    if (emitter.failed()) break;
    const std::string name = displayName(n);
    int fd = STDIN_FILENO;
    if (n != "-") {
      fd = ::open(n.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        emitter.trouble("bcx: " + n + ": " + std::strerror(errno));
        continue;
      }
    }
    if (sameFile(fd, outFd)) {
      emitter.trouble("bcx: " + name + ": input file is output file");
    } else {
      streamOne(job, fd, name, emitter, options);
      emitter.endInput(name);
    }
    if (fd != STDIN_FILENO) ::close(fd);
  }
  emitter.endAll();
  return emitter.status();
}

}  // namespace bcx::tool
