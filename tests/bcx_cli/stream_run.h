// The stream engine run on a text as a file or through a pipe (fed by a
// thread in pieces), with what it printed on each stream and its status.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "batch.h"

namespace bcx::tool::test {

struct Printed {
  std::string out;
  std::string err;
  int status = 0;
};

inline std::string readAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

inline Printed viaStream(const Job& job, const std::string& input, bool pipeInput, StreamOptions options) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Printed p;
  if (pipeInput) {
    int fds[2];
    if (::pipe(fds) != 0) return p;
    std::thread feeder([&] {
      for (std::size_t at = 0; at < input.size();) {
        const ssize_t w = ::write(fds[1], input.data() + at, std::min<std::size_t>(input.size() - at, 1000));
        if (w <= 0) break;
        at += static_cast<std::size_t>(w);
      }
      ::close(fds[1]);
    });
    p.status = runStream(job, fds[0], "in", ::fileno(out), ::fileno(err), options);
    feeder.join();
    ::close(fds[0]);
  } else {
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    p.status = runStream(job, ::fileno(in), "in", ::fileno(out), ::fileno(err), options);
    std::fclose(in);
  }
  p.out = readAll(out);
  p.err = readAll(err);
  std::fclose(out);
  std::fclose(err);
  return p;
}

}  // namespace bcx::tool::test
