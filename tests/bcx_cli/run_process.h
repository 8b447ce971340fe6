// Runs the built bcx as a separate process, as a shell would: arguments,
// standard input from a file or a pipe, and its output and exit status.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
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
  int status = -1;     // exit status, or -1 if it did not exit normally
  long maxRssKb = -1;  // the child's peak resident memory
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

// What a shell script calls bcx by: $BCX (the scripts exec it, so that
// the peak memory measured is bcx's).
// A cross build starts the target's bcx through the emulator the tests run
// under (CMAKE_CROSSCOMPILING_EMULATOR, which the build passes as
// BCX_TOOL_EMULATOR, its words as string literals): the host cannot run it.
inline std::vector<std::string> toolWords() {
#if defined(BCX_TOOL_EMULATOR)
  return {BCX_TOOL_EMULATOR, BCX_TOOL_PATH};
#else
  return {BCX_TOOL_PATH};
#endif
}

inline std::string toolCommand() {
  std::string command;
  for (const auto& word : toolWords()) command += (command.empty() ? "" : " ") + word;
  return command;
}

inline Result runProgram(const std::vector<std::string>& words, Input how, const std::string& input);

inline Result runBcx(const std::vector<std::string>& args, Input how = Input::kNone, const std::string& input = "") {
  std::vector<std::string> words = toolWords();
  words.insert(words.end(), args.begin(), args.end());
  return runProgram(words, how, input);
}

// A /bin/sh script with BCX in its environment, in a fresh temporary
// directory as its working directory.
inline Result runShell(const std::string& script, Input how = Input::kNone, const std::string& input = "") {
  ::setenv("BCX", toolCommand().c_str(), 1);
  std::string dir = ::testing::TempDir() + "bcx-sh-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) return {};
  Result r = runProgram({"/bin/sh", "-c", "cd '" + dir + "' || exit 99\n" + script}, how, input);
  const std::string clean = "rm -rf '" + dir + "'";
  if (std::system(clean.c_str()) != 0) r.status = -2;
  return r;
}

inline Result runProgram(const std::vector<std::string>& program, Input how, const std::string& input) {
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

  std::vector<std::string> words = program;
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The child gets SIGPIPE's default action, as from a shell, whatever
  // this process does with it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, words[0].c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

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
  struct rusage usage {};
  ::wait4(pid, &wstatus, 0, &usage);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.maxRssKb = usage.ru_maxrss;
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  if (how == Input::kFile) std::remove(inPath.c_str());
  return r;
}

}  // namespace bcx::cli_test
