// The library loaded at run time as a host does it: load, resolve every
// export by name, run the case tables, unload, and load again. The second
// load must give the same results (run in the opposite order, so that no
// result can lean on an earlier call), and unloading must really unload.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cases.h"

namespace {

using bcx::cases::kAllCases;
using bcx::cases::kCaseCount;

class Loaded {
 public:
  Loaded() : handle_(dlopen(BCX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~Loaded() { close(); }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;

  bool open() const { return handle_ != nullptr; }
  bool resolve(bcx::invoke::Api& api) const {
    return bcx::invoke::resolveApi(api, [this](const char* name, int) { return dlsym(handle_, name); });
  }
  int close() {
    int rc = 0;
    if (handle_ != nullptr) rc = dlclose(handle_);
    handle_ = nullptr;
    return rc;
  }

 private:
  void* handle_;
};

bool stillMapped() {
  void* h = dlopen(BCX_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) dlclose(h);
  return h != nullptr;
}

TEST(Lifecycle, ReloadingGivesTheSameResultsAsTheFirstLoad) {
  ASSERT_FALSE(stillMapped()) << "this test must not link the library itself";

  std::vector<std::string> first;
  {
    Loaded lib;
    ASSERT_TRUE(lib.open()) << dlerror();
    bcx::invoke::Api api;
    ASSERT_TRUE(lib.resolve(api)) << "an export is missing";
    first = bcx::cases::runAllRows(api);
    for (std::size_t i = 0; i < kCaseCount; ++i) {
      const auto& c = kAllCases[i];
      if (first[i] != c.expect)
        ADD_FAILURE_AT(c.file, c.line) << c.fn << " gave \"" << first[i] << "\", expected \"" << c.expect << "\"";
    }
    ASSERT_EQ(lib.close(), 0) << dlerror();
  }
  EXPECT_FALSE(stillMapped()) << "the library stayed loaded after its only handle was closed";

  Loaded again;
  ASSERT_TRUE(again.open()) << dlerror();
  bcx::invoke::Api api;
  ASSERT_TRUE(again.resolve(api)) << "an export is missing after reloading";
  const std::vector<std::string> second = bcx::cases::runAllRows(api, /*backwards=*/true);
  for (std::size_t i = 0; i < kCaseCount; ++i) {
    const auto& c = kAllCases[i];
    if (second[i] != first[i])
      ADD_FAILURE_AT(c.file, c.line) << c.fn << " gave \"" << second[i] << "\" after reloading, \"" << first[i]
                                     << "\" before";
  }
  EXPECT_EQ(again.close(), 0) << dlerror();
}

}  // namespace
