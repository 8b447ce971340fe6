// The ring of workers: blocks read, parsed and written by any number of
// threads, their output in input order.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <latch>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "stream/block.h"
#include "stream/emitter.h"
#include "stream/fast_lines.h"

namespace bcx::tool::stream {

// Workers take block numbers in turn and fill and process block k in ring
// slot k mod n once it is free. Whichever worker finishes the block that is
// next in input order writes it, and any after it that are done, and frees
// their slots: no thread waits to be woken for each block, which under a
// loaded machine's scheduling delays would cap the throughput. fill(k,
// block, stop) returns false at the end of the input or on a failure
// (block.failure); pipe inputs fill in order.
template <class Fill>
void runBlocks(const LineProcessor& lines, Emitter& emitter, std::string_view file, unsigned jobs,
               std::size_t bufferSize, Fill fill) {
  // Room for every worker to be a block ahead of one that is held up.
  const std::size_t ringSize = 2 * static_cast<std::size_t>(jobs) + 2;
  std::vector<Block> ring(ringSize);
  // Input buffers are the workers' own, lent to the block being filled and
  // taken back once it is parsed: only a block's output waits for its
  // turn, so one input buffer a worker does, not one a slot.
  std::vector<Bytes> inputs(jobs);
  for (auto& in : inputs) in.resize(bufferSize);
  // Output buffers sized for what a block of ordinary items prints, before
  // any worker runs: growing them as they fill would map and unmap memory,
  // which stops every thread of the process for a moment.
  for (auto& b : ring) {
    b.shareRing(ringSize);
    b.out.reserve(std::min(bufferSize + bufferSize / 2, b.flushBytes + kMaxItem));
  }
  std::vector<uint64_t> ready(ringSize, UINT64_MAX);
  std::vector<uint64_t> freeFor(ringSize);
  for (std::size_t i = 0; i < ringSize; ++i) freeFor[i] = i;
  std::mutex m;
  uint64_t next = 0;
  uint64_t writeAt = 0;         // the next block to write
  bool writing = false;         // a worker is writing
  uint64_t base = 0;            // lines before block writeAt
  uint64_t total = UINT64_MAX;  // blocks there are, once known
  std::atomic<bool> stop{false};
  // A worker waits on its slot's own variable, so that freeing a slot wakes
  // only the worker it is for, and the wait for the end is woken at the
  // end alone: waking every waiter for every block costs more than the
  // work on many CPUs.
  std::vector<std::condition_variable> freed(ringSize);
  std::condition_variable turn, finished;
  const auto freeAll = [&] {
    for (auto& f : freed) f.notify_all();
  };
  // With m held: stops every worker, wherever it waits.
  const auto halt = [&] {
    stop = true;
    freeAll();
    turn.notify_all();
    finished.notify_all();
  };

  // With m held by lock: writes the blocks that are next and done.
  auto writeReady = [&](std::unique_lock<std::mutex>& lock) {
    while (!writing && !stop && writeAt < total && ready[static_cast<std::size_t>(writeAt % ringSize)] == writeAt) {
      const uint64_t k = writeAt;
      const auto i = static_cast<std::size_t>(k % ringSize);
      writing = true;
      lock.unlock();
      Block& b = ring[i];
      bool ok = true;
      if (!b.failure.empty()) {
        emitter.trouble(b.failure);
        ok = false;
      } else {
        emitter.emit(b, file, base);
        base += b.lines;
        ok = !emitter.failed();
      }
      lock.lock();
      writing = false;
      if (!ok) halt();
      freeFor[i] = k + ringSize;
      ++writeAt;
      freed[i].notify_all();
      turn.notify_all();
      if (stop || writeAt >= total) finished.notify_all();
    }
  };

  // Workers start once all are made: making a thread maps its stack,
  // which waits for the workers already reading into fresh memory.
  std::latch started(1);
  auto work = [&](Bytes& own) {
    started.wait();
    for (;;) {
      std::unique_lock lock(m);
      const uint64_t k = next++;
      const auto i = static_cast<std::size_t>(k % ringSize);
      freed[i].wait(lock, [&] { return freeFor[i] == k || stop; });
      if (stop || k >= total) return;
      Block& b = ring[i];
      lock.unlock();
      // A block with much to print writes it out itself on its turn.
      auto flush = [&](Block& blk) {
        {
          std::unique_lock l(m);
          turn.wait(l, [&] { return (writeAt == k && !writing) || stop; });
          if (stop) return false;
          writing = true;
        }
        const bool ok = flushPart(emitter, blk, file, base);
        std::lock_guard l(m);
        writing = false;
        if (!ok) halt();
        return ok;
      };
      bool filled = false;
      std::swap(b.in, own);
      try {
        filled = fill(k, b, stop);
        if (filled) lines.run(b, flush);
      } catch (const std::bad_alloc&) {
        b.failure = "bcx: out of memory";
      }
      std::swap(b.in, own);
      lock.lock();
      if (!filled && b.failure.empty()) {
        total = std::min(total, k);
        finished.notify_all();
        freeAll();
        return;
      }
      ready[i] = k;
      writeReady(lock);
    }
  };
  std::vector<std::thread> workers;
  // The calling thread is the first worker: one thread more than the CPUs
  // the process may run on would keep one waiting for a CPU, often the one
  // still starting the others.
  try {
    for (unsigned w = 1; w < jobs; ++w) workers.emplace_back(work, std::ref(inputs[w]));
    started.count_down();
    work(inputs[0]);
  } catch (...) {
    {
      std::lock_guard lock(m);
      halt();
    }
    if (!started.try_wait()) started.count_down();
    for (auto& t : workers) t.join();
    throw;
  }
  {
    std::unique_lock lock(m);
    finished.wait(lock, [&] { return stop || (writeAt >= total && !writing); });
    halt();
  }
  for (auto& t : workers) t.join();
}

}  // namespace bcx::tool::stream
