#include "batch.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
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
  std::string item;
  std::size_t outOffset;
  Problem why;
};

// One block of input lines and what they printed. Blocks are reused, so
// their buffers stop growing once they fit the input's lines.
struct Block {
  Bytes in;    // the lines, then room for one NUL
  Bytes line;  // a line copied out of a mapped file, with its NUL
  std::size_t begin = 0;  // the first line starts here
  std::size_t length = 0;
  OutBuf out;
  std::vector<Rejected> rejected;
  uint64_t lines = 0;
  bool anyBad = false;
};

// Every line of data[begin, end), into b's output. Lines read into a block
// are ended in place: the NUL overwrites the '\n' (or the '\r' of "\r\n";
// after a last line without one, there is room). Lines of a mapped file,
// which cannot be written, are copied out. Either way the lines are
// prepared a group at a time and handed on after: the library reads a
// text with wide loads, which stall when they meet bytes stored a moment
// before, and a group's worth of work in between lets those stores settle.
template <bool kCopy>
void processLines(const Job& job, std::conditional_t<kCopy, const char*, char*> data, std::size_t begin,
                  std::size_t end, Block& b) {
  constexpr std::size_t kGroup = 16;
  b.out.clear();
  b.rejected.clear();
  b.anyBad = false;
  auto p = data + begin;
  const auto stop = data + end;
  uint64_t line = 0;
  Problem why;
  std::size_t at[kGroup];   // where each line of the group starts: in data, or in b.line
  std::size_t len[kGroup];
  while (p < stop) {
    std::size_t n = 0, copied = 0;
    for (; n < kGroup && p < stop; ++n) {
      auto nl = static_cast<decltype(p)>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
      const auto next = nl == nullptr ? stop : nl + 1;
      auto e = nl == nullptr ? stop : nl;
      if (e > p && e[-1] == '\r') --e;
      len[n] = static_cast<std::size_t>(e - p);
      if constexpr (kCopy) {
        b.line.resize(copied + len[n] + 1);
        std::memcpy(b.line.data() + copied, p, len[n]);
        b.line[copied + len[n]] = '\0';
        at[n] = copied;
        copied += len[n] + 1;
      } else {
        *e = '\0';
        at[n] = static_cast<std::size_t>(p - data);
      }
      p = next;
    }
    char* const base = kCopy ? b.line.data() : const_cast<char*>(data);
    for (std::size_t i = 0; i < n; ++i, ++line) {
      char* const item = base + at[i];
      switch (processItem(job, item, len[i], b.out, why)) {
        case Outcome::kOk: break;
        case Outcome::kBad: b.anyBad = true; break;
        case Outcome::kInvalid:
          b.rejected.push_back({line, std::string(item, len[i]), b.out.size(), why});
          break;
      }
    }
  }
  b.lines = line;
}

void processBlock(const Job& job, Block& b) { processLines<false>(job, b.in.data(), b.begin, b.length, b); }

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
      message(describeProblem(job_, r.item, r.why, base_ + r.line + 1));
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
    // An empty carry may have no storage at all, and memcpy takes no null
    // pointer even for no bytes.
    if (!carry_.empty()) std::memcpy(b.in.data(), carry_.data(), carry_.size());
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
      const auto i = static_cast<std::size_t>(seq % ringSize);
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
    const auto i = static_cast<std::size_t>(seq % ringSize);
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

// Input that is a regular file is mapped and split by offset instead:
// block k holds the lines that start in [k * size, (k + 1) * size), and the
// workers read their lines straight from the page cache, with no copy into
// the process. A block starts after the first '\n' before or in its range
// (the line it cuts belongs to the block before) and reads on past its end
// to finish its last line. The pages of a processed block are let go, so
// the process holds a few blocks of the file at a time, not all of it.
class MappedBlocks {
 public:
  MappedBlocks(int fd, uint64_t start, uint64_t end, std::size_t blockSize)
      : start_(start), end_(end), blockSize_(blockSize == 0 ? 1 : blockSize) {
    if (end_ > start_ && end_ <= SIZE_MAX) {
      void* m = ::mmap(nullptr, static_cast<std::size_t>(end_), PROT_READ, MAP_SHARED, fd, 0);
      if (m != MAP_FAILED) map_ = static_cast<const char*>(m);
    }
  }
  ~MappedBlocks() {
    if (map_ != nullptr) ::munmap(const_cast<char*>(map_), static_cast<std::size_t>(end_));
  }
  MappedBlocks(const MappedBlocks&) = delete;
  MappedBlocks& operator=(const MappedBlocks&) = delete;

  // False if the file could not be mapped (an empty one needs none).
  bool usable() const { return map_ != nullptr || end_ == start_; }

  uint64_t count() const { return (end_ - start_ + blockSize_ - 1) / blockSize_; }

  void process(uint64_t k, const Job& job, Block& b) const {
    const auto from = static_cast<std::size_t>(start_ + k * blockSize_);
    const auto to = static_cast<std::size_t>(std::min<uint64_t>(start_ + (k + 1) * blockSize_, end_));
    const auto size = static_cast<std::size_t>(end_);
    std::size_t begin = from;
    if (from != start_ && map_[from - 1] != '\n') {
      const void* nl = std::memchr(map_ + from, '\n', to - from);
      begin = nl == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(nl) - map_) + 1;
    }
    std::size_t finish = begin;
    if (begin < to) {
      finish = to;
      if (map_[to - 1] != '\n' && to < size) {
        const void* nl = std::memchr(map_ + to, '\n', size - to);
        finish = nl == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nl) - map_) + 1;
      }
    }
    processLines<true>(job, map_, begin, finish, b);
    // Pages wholly inside this block: a block before may still read into
    // them for a long line, and then simply maps them again.
    const std::size_t page = pageSize();
    const std::size_t first = (from + page - 1) / page * page, last = to / page * page;
    if (last > first) ::madvise(const_cast<char*>(map_) + first, last - first, MADV_DONTNEED);
  }

 private:
  static std::size_t pageSize() {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
  }

  uint64_t start_;
  uint64_t end_;
  std::size_t blockSize_;
  const char* map_ = nullptr;
};

// Workers take block numbers in turn, read and process their block into
// ring slot k mod n once the writer has freed it, and the writer emits the
// slots in block order.
void runFileParallel(const MappedBlocks& blocks, const Job& job, Emitter& emitter, unsigned jobs) {
  const std::size_t ringSize = 2 * static_cast<std::size_t>(jobs);
  const uint64_t total = blocks.count();
  std::vector<Block> ring(ringSize);
  std::vector<uint64_t> ready(ringSize, UINT64_MAX);   // block number done in each slot
  std::vector<uint64_t> freeFor(ringSize);             // the block that may use each slot next
  for (std::size_t i = 0; i < ringSize; ++i) freeFor[i] = i;
  std::mutex m;
  std::condition_variable freed, done;
  std::atomic<uint64_t> next{0};

  std::vector<std::thread> workers;
  for (unsigned w = 0; w < jobs; ++w) {
    workers.emplace_back([&] {
      for (;;) {
        const uint64_t k = next.fetch_add(1);
        if (k >= total) return;
        const auto i = static_cast<std::size_t>(k % ringSize);
        {
          std::unique_lock lock(m);
          freed.wait(lock, [&] { return freeFor[i] == k; });
        }
        Block& b = ring[i];
        if (emitter.failed()) {
          b.out.clear();
          b.rejected.clear();
          b.lines = 0;
        } else {
          blocks.process(k, job, b);
        }
        {
          std::lock_guard lock(m);
          ready[i] = k;
        }
        done.notify_all();
      }
    });
  }

  for (uint64_t k = 0; k < total; ++k) {
    const auto i = static_cast<std::size_t>(k % ringSize);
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
}

// A mapping of the rest of inFd if it is a regular file that can be mapped;
// the descriptor is then left at the end, as if read.
std::unique_ptr<MappedBlocks> mapped(int inFd, std::size_t blockSize) {
  struct stat st {};
  if (::fstat(inFd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const off_t at = ::lseek(inFd, 0, SEEK_CUR);
  if (at < 0) return nullptr;
  const auto start = static_cast<uint64_t>(at);
  const uint64_t end = std::max<uint64_t>(start, static_cast<uint64_t>(st.st_size));
  auto blocks = std::make_unique<MappedBlocks>(inFd, start, end, blockSize);
  if (!blocks->usable()) return nullptr;
  ::lseek(inFd, static_cast<off_t>(end), SEEK_SET);
  return blocks;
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
  } else if (const auto file = mapped(inFd, options.blockSize); file != nullptr) {
    runFileParallel(*file, job, emitter, jobs);
  } else {
    runParallel(job, reader, emitter, jobs, readFailed);
  }
  if (readFailed) return readFailure(errFd, reader.error());
  return emitter.status();
}

}  // namespace bcx::tool
