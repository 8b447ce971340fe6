// Compressed input, recognised by its first bytes and decoded as it is
// read: gzip (zlib), zstd (libzstd) and xz (liblzma).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "stream/pipe_source.h"

namespace bcx::tool::stream {

enum class Compression { kNone, kGzip, kZstd, kXz };

// The longest magic number there is to look for.
inline constexpr std::size_t kMagicBytes = 6;

// The compression that data starting with bytes[0, n) is in. *more is set
// if n bytes are too few to tell (they start a magic number): read more.
Compression detectCompression(const char* bytes, std::size_t n, bool* more = nullptr);

// "gzip", "zstd" or "xz", for messages.
const char* compressionName(Compression c);

// A reader of the decoded bytes of raw, whose data is in compression c. A
// truncated or corrupt stream is a failure whose message names the input
// and says which.
std::unique_ptr<Reader> makeDecoder(Compression c, Reader& raw);

// A reader that gives the bytes already read from inner first, then the
// rest of inner.
class PrefixReader final : public Reader {
 public:
  PrefixReader(std::string prefix, Reader& inner) : prefix_(std::move(prefix)), inner_(inner) {}
  ssize_t read(char* p, std::size_t n) override;
  bool ready() override { return at_ < prefix_.size() || inner_.ready(); }
  std::string failure(const std::string& name) const override { return inner_.failure(name); }

 private:
  std::string prefix_;
  std::size_t at_ = 0;
  Reader& inner_;
};

// A reader that looks at the first bytes of raw, on the first read, and
// decodes them if they are compressed: as few are read as tell, so that
// lines typed at a terminal are answered at once.
class DetectingReader final : public Reader {
 public:
  explicit DetectingReader(Reader& raw) : raw_(raw) {}
  ssize_t read(char* p, std::size_t n) override;
  bool ready() override { return active_ != nullptr ? active_->ready() : raw_.ready(); }
  std::string failure(const std::string& name) const override {
    return active_ != nullptr ? active_->failure(name) : raw_.failure(name);
  }

 private:
  Reader& raw_;
  std::unique_ptr<PrefixReader> prefixed_;
  std::unique_ptr<Reader> decoder_;
  Reader* active_ = nullptr;
};

}  // namespace bcx::tool::stream
