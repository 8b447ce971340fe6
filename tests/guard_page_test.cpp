// Every case-table row, with each text and each output buffer flush against
// an inaccessible page: a read past a text's NUL, or a write past a buffer's
// documented room, hits the page and kills the test. A second run puts each
// one directly after such a page, for reads and writes before the start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "cases/expect_rows.h"

namespace {

enum class Edge { kEnd, kStart };

// Each text and buffer gets mappings of its own: whole pages of its bytes and
// one PROT_NONE page after them (kEnd) or before them (kStart).
class GuardPagePlacement : public bcx::invoke::Placement {
 public:
  explicit GuardPagePlacement(Edge edge) : edge_(edge), page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {}
  ~GuardPagePlacement() override { reset(); }

  char* text(std::string_view t) override {
    char* p = place(t.size() + 1);
    std::memcpy(p, t.data(), t.size());
    p[t.size()] = '\0';
    return p;
  }
  char* buffer(std::size_t room) override { return place(room); }
  void reset() override {
    for (const auto& m : maps_) munmap(m.base, m.length);
    maps_.clear();
  }

  // The inaccessible byte next to the n bytes placed at p.
  const char* beside(const char* p, std::size_t n) const { return edge_ == Edge::kEnd ? p + n : p - 1; }

 private:
  struct Mapping {
    void* base;
    std::size_t length;
  };

  char* place(std::size_t n) {
    const std::size_t dataPages = n == 0 ? 1 : (n + page_ - 1) / page_;
    const std::size_t length = (dataPages + 1) * page_;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) std::abort();
    maps_.push_back({base, length});
    char* b = static_cast<char*>(base);
    if (edge_ == Edge::kEnd) {
      if (mprotect(b + dataPages * page_, page_, PROT_NONE) != 0) std::abort();
      return b + dataPages * page_ - n;
    }
    if (mprotect(b, page_, PROT_NONE) != 0) std::abort();
    return b + page_;
  }

  Edge edge_;
  std::size_t page_;
  std::vector<Mapping> maps_;
};

// The row being run, for the message a fault leaves behind.
const bcx::cases::Case* gRow = nullptr;

void reportRowAndDie(int sig) {
  if (gRow != nullptr) {
    const char head[] = "guard page hit by the row at ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, gRow->file, std::strlen(gRow->file));
    char line[16];
    int n = 0;
    for (int v = gRow->line; v > 0 && n < 15; v /= 10) line[15 - ++n] = static_cast<char>('0' + v % 10);
    line[15 - ++n] = ':';
    (void)!write(2, line + 15 - n, static_cast<std::size_t>(n));
    (void)!write(2, " ", 1);
    (void)!write(2, gRow->fn, std::strlen(gRow->fn));
    (void)!write(2, "\n", 1);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

class GuardPages : public ::testing::TestWithParam<Edge> {};

TEST_P(GuardPages, EveryRowGivesItsResultWithNothingToSpare) {
  const bcx::invoke::Api api = bcx::invoke::linkedApi();
  GuardPagePlacement place(GetParam());
  auto* oldSegv = signal(SIGSEGV, reportRowAndDie);
  auto* oldBus = signal(SIGBUS, reportRowAndDie);
  bcx::cases::expectEveryRow(api, place, &gRow);
  signal(SIGSEGV, oldSegv);
  signal(SIGBUS, oldBus);
}

// The placement itself: the byte beside each text or buffer is really out of
// reach, so the run above proves something.
TEST_P(GuardPages, TheByteBesideEachPlacementFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GuardPagePlacement place(GetParam());
  char* t = place.text("12345");
  char* b = place.buffer(9);
  ASSERT_STREQ(t, "12345");
  const volatile char* beyondText = place.beside(t, 6);
  volatile char* beyondBuffer = const_cast<char*>(place.beside(b, 9));
  EXPECT_DEATH((void)*beyondText, "");
  EXPECT_DEATH(*beyondBuffer = 'x', "");
}

INSTANTIATE_TEST_SUITE_P(Edges, GuardPages, ::testing::Values(Edge::kEnd, Edge::kStart),
                         [](const auto& edge) { return edge.param == Edge::kEnd ? "AtEnd" : "AtStart"; });

}  // namespace
