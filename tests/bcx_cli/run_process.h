// Runs the built bcx as a separate process, as a shell would: arguments,
// standard input from a file or a pipe, and its output and exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bcx::cli_test {

enum class Input { kNone, kFile, kPipe };

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 if it did not exit normally
};

inline std::string tempPath(const char* tag) {
  std::string path = ::testing::TempDir() + "bcx-" + tag + "-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::close(fd);
  return path;
}

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline Result runBcx(const std::vector<std::string>& args, Input how = Input::kNone, const std::string& input = "") {
  Result r;
  const std::string outPath = tempPath("out"), errPath = tempPath("err");
  std::string inPath = "/dev/null";
  if (how == Input::kFile) {
    inPath = tempPath("in");
    std::ofstream(inPath, std::ios::binary) << input;
  }
  int pipeFds[2] = {-1, -1};
  if (how == Input::kPipe && ::pipe(pipeFds) != 0) return r;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (how == Input::kPipe) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);

  // A cross build starts the target's bcx through the emulator the tests
  // run under (CMAKE_CROSSCOMPILING_EMULATOR, given by the build as
  // BCX_TOOL_EMULATOR); the host cannot run it directly.
#if defined(BCX_TOOL_EMULATOR)
  std::vector<std::string> words{BCX_TOOL_EMULATOR, BCX_TOOL_PATH};
#else
  std::vector<std::string> words{BCX_TOOL_PATH};
#endif
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  if (how == Input::kPipe) {
    ::close(pipeFds[0]);
    // Written in small pieces, so the tool sees lines arrive split.
    std::thread feeder([&] {
      for (std::size_t at = 0; at < input.size();) {
        const std::size_t n = std::min<std::size_t>(input.size() - at, 4093);
        const ssize_t w = ::write(pipeFds[1], input.data() + at, n);
        if (w <= 0) break;
        at += static_cast<std::size_t>(w);
      }
      ::close(pipeFds[1]);
    });
    feeder.join();
  }
  if (spawned != 0) return r;
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  if (how == Input::kFile) std::remove(inPath.c_str());
  return r;
}

}  // namespace bcx::cli_test
