#include "batch.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace bcx::tool {
namespace {

bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool writeAll(int fd, std::string_view s) { return writeAll(fd, s.data(), s.size()); }

// A rejected item of a block: where it is in the input and where its
// message goes in the output.
struct Rejected {
  uint64_t line;  // within the block, from 0
  std::size_t itemOffset;
  std::size_t itemLength;
  std::size_t outOffset;
  Problem why;
};

// One block of input lines and what they printed. Blocks are reused, so
// their buffers stop growing once they fit the input's lines.
struct Block {
  std::vector<char> in;  // the lines, then room for one NUL
  std::size_t begin = 0;  // the first line starts here
  std::size_t length = 0;
  OutBuf out;
  std::vector<Rejected> rejected;
  uint64_t lines = 0;
  bool anyBad = false;
};

// Every line of block.in[begin, length): ends each with a NUL in place of its
// '\n' (or "\r\n"; after the last line, which may lack one, there is room).
void processBlock(const Job& job, Block& b) {
  b.out.clear();
  b.rejected.clear();
  b.anyBad = false;
  char* const data = b.in.data();
  char* p = data + b.begin;
  char* const end = data + b.length;
  uint64_t line = 0;
  Problem why;
  while (p < end) {
    auto* nl = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    char* const next = nl == nullptr ? end : nl + 1;
    char* e = nl == nullptr ? end : nl;
    if (e > p && e[-1] == '\r') --e;
    *e = '\0';
    const auto len = static_cast<std::size_t>(e - p);
    switch (processItem(job, p, len, b.out, why)) {
      case Outcome::kOk: break;
      case Outcome::kBad: b.anyBad = true; break;
      case Outcome::kInvalid:
        b.rejected.push_back({line, static_cast<std::size_t>(p - data), len, b.out.size(), why});
        break;
    }
    ++line;
    p = next;
  }
  b.lines = line;
}

// Writes blocks in input order and keeps the exit status.
class Emitter {
 public:
  Emitter(const Job& job, int outFd, int errFd) : job_(job), outFd_(outFd), errFd_(errFd) {}

  void emit(const Block& b) {
    if (failed_) return;
    std::size_t from = 0;
    for (const auto& r : b.rejected) {
      out(b.out.data() + from, r.outOffset - from);
      from = r.outOffset;
      message(describeProblem(job_, {b.in.data() + r.itemOffset, r.itemLength}, r.why, base_ + r.line + 1));
    }
    out(b.out.data() + from, b.out.size() - from);
    base_ += b.lines;
    anyBad_ = anyBad_ || b.anyBad;
  }

  void out(const char* p, std::size_t n) {
    if (!failed_ && !writeAll(outFd_, p, n)) {
      failed_ = true;
      const int e = errno;
      writeAll(errFd_, "bcx: cannot write standard output: " + std::string(std::strerror(e)) + "\n");
    }
  }

  void message(std::string m) {
    anyInvalid_ = true;
    m += '\n';
    writeAll(errFd_, m);
  }

  bool failed() const { return failed_; }

  int status() const {
    if (anyInvalid_ || failed_) return kExitTrouble;
    return anyBad_ ? kExitBad : kExitOk;
  }

 private:
  const Job& job_;
  int outFd_;
  int errFd_;
  uint64_t base_ = 0;
  bool anyBad_ = false;
  bool anyInvalid_ = false;
  std::atomic<bool> failed_{false};
};

// Fills blocks with whole lines from a file descriptor. A block is handed on
// once it is full, or once it holds a complete line and nothing more is
// waiting (so lines typed at a terminal are answered at once); a line
// longer than a block makes that block grow.
class Reader {
 public:
  enum Result { kData, kEnd, kError };

  Reader(int fd, std::size_t blockSize) : fd_(fd), blockSize_(blockSize == 0 ? 1 : blockSize) {}

  Result fill(Block& b) {
    if (ended_) return kEnd;
    b.begin = 0;
    const std::size_t need = carry_.size() + blockSize_ + 1;
    if (b.in.size() < need) b.in.resize(need);
    std::memcpy(b.in.data(), carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    std::size_t lineEnd = 0;  // just past the last '\n' read; the carry holds none
    for (;;) {
      const std::size_t cap = b.in.size() - 1;
      if (filled == cap) {
        if (lineEnd != 0) break;
        b.in.resize(b.in.size() * 2);
        continue;
      }
      const ssize_t n = ::read(fd_, b.in.data() + filled, cap - filled);
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return kError;
      }
      if (n == 0) {
        ended_ = true;
        break;
      }
      const auto got = static_cast<std::size_t>(n);
      if (const void* nl = ::memrchr(b.in.data() + filled, '\n', got))
        lineEnd = static_cast<std::size_t>(static_cast<const char*>(nl) - b.in.data()) + 1;
      filled += got;
      if (filled < cap && lineEnd != 0 && !waiting()) break;
    }
    if (ended_) {
      b.length = filled;
      return filled == 0 ? kEnd : kData;
    }
    b.length = lineEnd;
    carry_.assign(b.in.data() + lineEnd, b.in.data() + filled);
    return kData;
  }

  int error() const { return error_; }

 private:
  bool waiting() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  int fd_;
  std::size_t blockSize_;
  std::vector<char> carry_;
  bool ended_ = false;
  int error_ = 0;
};

// Blocks pass Free -> Filled (reader) -> Done (a worker) -> Free (writer).
// Block i serves the input blocks i, i + n, i + 2n, ..., so the writer
// takes them in order by cycling through the ring.
void runParallel(const Job& job, Reader& reader, Emitter& emitter, unsigned jobs, bool& readFailed) {
  enum class State { kFree, kFilled, kDone };
  const std::size_t ringSize = 2 * static_cast<std::size_t>(jobs);
  std::vector<Block> ring(ringSize);
  std::vector<State> state(ringSize, State::kFree);
  std::deque<std::size_t> queue;
  std::mutex m;
  std::condition_variable freed, queued, done;
  uint64_t produced = 0;
  bool readerDone = false;

  std::vector<std::thread> workers;
  for (unsigned w = 0; w < jobs; ++w) {
    workers.emplace_back([&] {
      for (;;) {
        std::unique_lock lock(m);
        queued.wait(lock, [&] { return !queue.empty() || readerDone; });
        if (queue.empty()) return;
        const std::size_t i = queue.front();
        queue.pop_front();
        lock.unlock();
        processBlock(job, ring[i]);
        lock.lock();
        state[i] = State::kDone;
        lock.unlock();
        done.notify_all();
      }
    });
  }

  std::thread writer([&] {
    for (uint64_t seq = 0;; ++seq) {
      const std::size_t i = seq % ringSize;
      std::unique_lock lock(m);
      done.wait(lock, [&] { return state[i] == State::kDone || (readerDone && seq == produced); });
      if (state[i] != State::kDone) return;
      lock.unlock();
      emitter.emit(ring[i]);
      lock.lock();
      state[i] = State::kFree;
      lock.unlock();
      freed.notify_one();
    }
  });

  for (uint64_t seq = 0;; ++seq) {
    const std::size_t i = seq % ringSize;
    {
      std::unique_lock lock(m);
      freed.wait(lock, [&] { return state[i] == State::kFree; });
    }
    const Reader::Result r = emitter.failed() ? Reader::kEnd : reader.fill(ring[i]);
    std::unique_lock lock(m);
    if (r != Reader::kData) {
      readFailed = r == Reader::kError;
      readerDone = true;
      break;
    }
    state[i] = State::kFilled;
    queue.push_back(i);
    ++produced;
    lock.unlock();
    queued.notify_one();
  }
  queued.notify_all();
  done.notify_all();
  for (auto& t : workers) t.join();
  writer.join();
}

// Input that is a regular file is split by offset instead: block k holds
// the lines that start in [k * size, (k + 1) * size), and each worker reads
// its own block with pread, so the copying out of the page cache runs in
// parallel too. A block starts after the first '\n' before or in its range
// (the line it cuts belongs to the block before) and reads on past its end
// to finish its last line.
class FileBlocks {
 public:
  FileBlocks(int fd, uint64_t start, uint64_t end, std::size_t blockSize)
      : fd_(fd), start_(start), end_(end), blockSize_(blockSize == 0 ? 1 : blockSize) {}

  uint64_t count() const { return (end_ - start_ + blockSize_ - 1) / blockSize_; }

  // Reads block k into b; false (errno set) if a read fails.
  bool fill(uint64_t k, Block& b) const {
    const uint64_t from = start_ + k * blockSize_;
    const uint64_t to = std::min<uint64_t>(from + blockSize_, end_);
    // One byte before the block tells whether a line starts at its first byte.
    const uint64_t readFrom = from == start_ ? from : from - 1;
    std::size_t filled = 0;
    if (!readAt(b, readFrom, static_cast<std::size_t>(to - readFrom), filled)) return false;
    std::size_t begin = 0;
    if (from != start_) {
      const void* nl = std::memchr(b.in.data(), '\n', filled);
      begin = nl == nullptr ? filled : static_cast<std::size_t>(static_cast<const char*>(nl) - b.in.data()) + 1;
    }
    const std::size_t ownEnd = static_cast<std::size_t>(to - readFrom);
    if (begin >= ownEnd) {  // no line starts in this block
      b.begin = b.length = 0;
      return true;
    }
    // Finish the last line from the blocks after this one.
    std::size_t searched = begin;
    uint64_t next = to;
    for (;;) {
      if (b.in[filled - 1] == '\n') break;
      if (next >= end_) break;
      const std::size_t step = std::max<std::size_t>(4096, filled - searched);
      searched = filled;
      const std::size_t before = filled;
      if (!readAt(b, next, static_cast<std::size_t>(std::min<uint64_t>(step, end_ - next)), filled)) return false;
      if (filled == before) break;  // the file got shorter
      next += filled - before;
      if (const void* nl = std::memchr(b.in.data() + before, '\n', filled - before)) {
        filled = static_cast<std::size_t>(static_cast<const char*>(nl) - b.in.data()) + 1;
        break;
      }
    }
    b.begin = begin;
    b.length = filled;
    return true;
  }

 private:
  // Appends n bytes from offset at to b.in[filled...], keeping one byte of
  // room after them; stops early at the end of the file.
  bool readAt(Block& b, uint64_t at, std::size_t n, std::size_t& filled) const {
    if (b.in.size() < filled + n + 1) b.in.resize(std::max(b.in.size() * 2, filled + n + 1));
    while (n > 0) {
      const ssize_t r = ::pread(fd_, b.in.data() + filled, n, static_cast<off_t>(at));
      if (r < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (r == 0) break;
      const auto got = static_cast<std::size_t>(r);
      filled += got;
      at += got;
      n -= got;
    }
    return true;
  }

  int fd_;
  uint64_t start_;
  uint64_t end_;
  std::size_t blockSize_;
};

// Workers take block numbers in turn, read and process their block into
// ring slot k mod n once the writer has freed it, and the writer emits the
// slots in block order.
int runFileParallel(const FileBlocks& blocks, const Job& job, Emitter& emitter, unsigned jobs) {
  const std::size_t ringSize = 2 * static_cast<std::size_t>(jobs);
  const uint64_t total = blocks.count();
  std::vector<Block> ring(ringSize);
  std::vector<uint64_t> ready(ringSize, UINT64_MAX);   // block number done in each slot
  std::vector<uint64_t> freeFor(ringSize);             // the block that may use each slot next
  for (std::size_t i = 0; i < ringSize; ++i) freeFor[i] = i;
  std::mutex m;
  std::condition_variable freed, done;
  std::atomic<uint64_t> next{0};
  std::atomic<int> readError{0};

  std::vector<std::thread> workers;
  for (unsigned w = 0; w < jobs; ++w) {
    workers.emplace_back([&] {
      for (;;) {
        const uint64_t k = next.fetch_add(1);
        if (k >= total) return;
        const std::size_t i = k % ringSize;
        {
          std::unique_lock lock(m);
          freed.wait(lock, [&] { return freeFor[i] == k; });
        }
        Block& b = ring[i];
        if (emitter.failed() || readError.load() != 0) {
          b.begin = b.length = 0;
        } else if (!blocks.fill(k, b)) {
          readError.store(errno == 0 ? EIO : errno);
          b.begin = b.length = 0;
        }
        processBlock(job, b);
        {
          std::lock_guard lock(m);
          ready[i] = k;
        }
        done.notify_all();
      }
    });
  }

  for (uint64_t k = 0; k < total; ++k) {
    const std::size_t i = k % ringSize;
    {
      std::unique_lock lock(m);
      done.wait(lock, [&] { return ready[i] == k; });
    }
    emitter.emit(ring[i]);
    {
      std::lock_guard lock(m);
      freeFor[i] = k + ringSize;
    }
    freed.notify_all();
  }
  for (auto& t : workers) t.join();
  return readError.load();
}

int readFailure(int errFd, int error) {
  writeAll(errFd, "bcx: cannot read standard input: " + std::string(std::strerror(error)) + "\n");
  return kExitTrouble;
}

}  // namespace

int runItems(const Job& job, const std::vector<std::string>& items, int outFd, int errFd) {
  Emitter emitter(job, outFd, errFd);
  OutBuf out;
  Problem why;
  bool anyBad = false;
  for (const auto& item : items) {
    std::string text = item;  // writable, for verify
    const Outcome o = processItem(job, text.data(), text.size(), out, why);
    if (o == Outcome::kBad) anyBad = true;
    if (o == Outcome::kInvalid) {
      emitter.out(out.data(), out.size());
      out.clear();
      emitter.message(describeProblem(job, item, why, 0));
    }
  }
  emitter.out(out.data(), out.size());
  const int status = emitter.status();
  return status == kExitOk && anyBad ? kExitBad : status;
}

int runStream(const Job& job, int inFd, int outFd, int errFd, const StreamOptions& options) {
  unsigned jobs = options.jobs;
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  Reader reader(inFd, options.blockSize);
  Emitter emitter(job, outFd, errFd);
  bool readFailed = false;
  if (jobs == 1) {
    Block b;
    Reader::Result r = Reader::kEnd;
    while (!emitter.failed() && (r = reader.fill(b)) == Reader::kData) {
      processBlock(job, b);
      emitter.emit(b);
    }
    readFailed = !emitter.failed() && r == Reader::kError;
  } else if (struct stat st{}; ::fstat(inFd, &st) == 0 && S_ISREG(st.st_mode) &&
             ::lseek(inFd, 0, SEEK_CUR) >= 0) {
    const off_t at = ::lseek(inFd, 0, SEEK_CUR);
    const uint64_t start = static_cast<uint64_t>(at);
    const uint64_t end = std::max<uint64_t>(start, static_cast<uint64_t>(st.st_size));
    const int error = runFileParallel(FileBlocks(inFd, start, end, options.blockSize), job, emitter, jobs);
    ::lseek(inFd, static_cast<off_t>(end), SEEK_SET);  // as if read to its end
    if (error != 0) return readFailure(errFd, error);
  } else {
    runParallel(job, reader, emitter, jobs, readFailed);
  }
  if (readFailed) return readFailure(errFd, reader.error());
  return emitter.status();
}

}  // namespace bcx::tool
