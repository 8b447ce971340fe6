#include "stream/decoders.h"

#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace bcx::tool::stream {
namespace {

constexpr std::string_view kGzipMagic("\x1f\x8b", 2);
constexpr std::string_view kZstdMagic("\x28\xb5\x2f\xfd", 4);
constexpr std::string_view kXzMagic(
    "\xfd"
    "7zXZ\0",
    6);
static_assert(kXzMagic.size() == kMagicBytes);

// Compressed bytes are read in pieces of this size.
constexpr std::size_t kInputPiece = 64 * 1024;

// What the decoders share: the compressed input, read as it is needed, and
// the failure to report.
class Decoder : public Reader {
 public:
  Decoder(Compression c, Reader& raw) : compression_(c), raw_(raw), in_(kInputPiece) {}

  bool ready() override { return pending_ != 0 || raw_.ready(); }

  std::string failure(const std::string& name) const override {
    if (rawFailed_) return raw_.failure(name);
    return "bcx: " + name + ": " + problem_ + " " + compressionName(compression_) + " data" +
           (detail_.empty() ? "" : " (" + detail_ + ")");
  }

 protected:
  // More compressed bytes when none are pending; false at the end of the
  // input (ended_) or on a failure (-1 from read then).
  bool refill() {
    if (pending_ != 0) return true;
    if (ended_) return false;
    const ssize_t r = raw_.read(in_.data(), in_.size());
    if (r < 0) {
      rawFailed_ = true;
      return false;
    }
    if (r == 0) {
      ended_ = true;
      return false;
    }
    pending_ = static_cast<std::size_t>(r);
    return true;
  }

  ssize_t fail(const char* problem, std::string detail = {}) {
    problem_ = problem;
    detail_ = std::move(detail);
    return -1;
  }
  Compression compression_;
  Reader& raw_;
  std::vector<char> in_;
  std::size_t pending_ = 0;  // compressed bytes not yet decoded, at the end of in_
  bool ended_ = false;       // the compressed input has ended
  bool rawFailed_ = false;
  std::string problem_;
  std::string detail_;
};

class GzipDecoder final : public Decoder {
 public:
  explicit GzipDecoder(Reader& raw) : Decoder(Compression::kGzip, raw) {
    // 16 + the window bits: the gzip wrapper alone.
    if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~GzipDecoder() override { inflateEnd(&z_); }

  ssize_t read(char* p, std::size_t n) override {
    if (rawFailed_ || !problem_.empty()) return -1;
    z_.next_out = reinterpret_cast<Bytef*>(p);
    z_.avail_out = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
    while (z_.avail_out != 0) {
      if (pending_ == 0 && !ended_) {
        refill();
        if (rawFailed_) return -1;
        z_.next_in = reinterpret_cast<Bytef*>(in_.data());
      }
      // The input ends after a whole member: the end of the data.
      if (pending_ == 0 && ended_ && betweenMembers_) break;
      z_.avail_in = static_cast<uInt>(pending_);
      const uInt outBefore = z_.avail_out;
      const int r = inflate(&z_, Z_NO_FLUSH);
      const bool consumed = z_.avail_in != pending_;
      pending_ = z_.avail_in;
      if (r == Z_MEM_ERROR) throw std::bad_alloc();
      if (r == Z_STREAM_END) {
        // Another member may follow (as from cat a.gz b.gz).
        betweenMembers_ = true;
        if (inflateReset(&z_) != Z_OK) return fail("corrupt");
        continue;
      }
      if (r != Z_OK && r != Z_BUF_ERROR) return fail("corrupt", z_.msg != nullptr ? z_.msg : "");
      if (consumed) betweenMembers_ = false;
      // Nothing more to read and nothing more comes out: cut short.
      if (ended_ && pending_ == 0 && z_.avail_out == outBefore)
        return produced(p) != 0 ? produced(p) : fail("truncated");
    }
    return produced(p);
  }

 private:
  ssize_t produced(const char* p) const { return reinterpret_cast<const char*>(z_.next_out) - p; }

  z_stream z_{};
  bool betweenMembers_ = false;
};

class ZstdDecoder final : public Decoder {
 public:
  explicit ZstdDecoder(Reader& raw) : Decoder(Compression::kZstd, raw), d_(ZSTD_createDStream()) {
    if (d_ == nullptr) throw std::bad_alloc();
  }
  ~ZstdDecoder() override { ZSTD_freeDStream(d_); }

  ssize_t read(char* p, std::size_t n) override {
    if (rawFailed_ || !problem_.empty()) return -1;
    ZSTD_outBuffer out{p, n, 0};
    while (out.pos < out.size) {
      if (pending_ == 0 && !ended_) {
        refill();
        if (rawFailed_) return -1;
        inAt_ = 0;
      }
      if (pending_ == 0 && ended_ && frameDone_) break;
      ZSTD_inBuffer in{in_.data() + inAt_, pending_, 0};
      const std::size_t outBefore = out.pos;
      const std::size_t r = ZSTD_decompressStream(d_, &out, &in);
      inAt_ += in.pos;
      pending_ -= in.pos;
      if (ZSTD_isError(r)) return fail("corrupt", ZSTD_getErrorName(r));
      // 0: a frame is decoded and flushed whole.
      frameDone_ = r == 0;
      if (ended_ && pending_ == 0 && !frameDone_ && out.pos == outBefore)
        return out.pos != 0 ? static_cast<ssize_t>(out.pos) : fail("truncated");
    }
    return static_cast<ssize_t>(out.pos);
  }

 private:
  ZSTD_DStream* d_;
  std::size_t inAt_ = 0;
  bool frameDone_ = false;
};

class XzDecoder final : public Decoder {
 public:
  explicit XzDecoder(Reader& raw) : Decoder(Compression::kXz, raw) {
    // Concatenated streams are read as one, as xz -d reads them.
    if (lzma_stream_decoder(&s_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) throw std::bad_alloc();
  }
  ~XzDecoder() override { lzma_end(&s_); }

  ssize_t read(char* p, std::size_t n) override {
    if (rawFailed_ || !problem_.empty()) return -1;
    if (done_) return 0;
    s_.next_out = reinterpret_cast<uint8_t*>(p);
    s_.avail_out = n;
    while (s_.avail_out != 0) {
      if (pending_ == 0 && !ended_) {
        refill();
        if (rawFailed_) return -1;
        s_.next_in = reinterpret_cast<const uint8_t*>(in_.data());
      }
      s_.avail_in = pending_;
      const lzma_ret r = lzma_code(&s_, ended_ ? LZMA_FINISH : LZMA_RUN);
      pending_ = s_.avail_in;
      if (r == LZMA_STREAM_END) {
        done_ = true;
        break;
      }
      if (r == LZMA_MEM_ERROR) throw std::bad_alloc();
      if (r == LZMA_BUF_ERROR && ended_) return produced(p) != 0 ? produced(p) : fail("truncated");
      if (r != LZMA_OK && r != LZMA_BUF_ERROR) return fail("corrupt", describe(r));
    }
    return produced(p);
  }

 private:
  ssize_t produced(const char* p) const { return reinterpret_cast<const char*>(s_.next_out) - p; }

  static const char* describe(lzma_ret r) {
    switch (r) {
      case LZMA_FORMAT_ERROR: return "not in the xz format";
      case LZMA_OPTIONS_ERROR: return "unsupported options";
      case LZMA_DATA_ERROR: return "data error";
      case LZMA_MEMLIMIT_ERROR: return "memory limit";
      default: return "";
    }
  }

  lzma_stream s_ = LZMA_STREAM_INIT;
  bool done_ = false;
};

}  // namespace

Compression detectCompression(const char* bytes, std::size_t n, bool* more) {
  const std::string_view have(bytes, n);
  bool prefix = false;
  for (const auto& [magic, c] : {std::pair{kGzipMagic, Compression::kGzip}, std::pair{kZstdMagic, Compression::kZstd},
                                 std::pair{kXzMagic, Compression::kXz}}) {
    if (have.starts_with(magic)) {
      if (more != nullptr) *more = false;
      return c;
    }
    if (n < magic.size() && magic.starts_with(have)) prefix = true;
  }
  if (more != nullptr) *more = prefix;
  return Compression::kNone;
}

const char* compressionName(Compression c) {
  switch (c) {
    case Compression::kGzip: return "gzip";
    case Compression::kZstd: return "zstd";
    case Compression::kXz: return "xz";
    case Compression::kNone: break;
  }
  return "plain";
}

std::unique_ptr<Reader> makeDecoder(Compression c, Reader& raw) {
  switch (c) {
    case Compression::kGzip: return std::make_unique<GzipDecoder>(raw);
    case Compression::kZstd: return std::make_unique<ZstdDecoder>(raw);
    case Compression::kXz: return std::make_unique<XzDecoder>(raw);
    case Compression::kNone: break;
  }
  return nullptr;
}

ssize_t PrefixReader::read(char* p, std::size_t n) {
  if (at_ < prefix_.size()) {
    const std::size_t k = std::min(n, prefix_.size() - at_);
    std::memcpy(p, prefix_.data() + at_, k);
    at_ += k;
    return static_cast<ssize_t>(k);
  }
  return inner_.read(p, n);
}

ssize_t DetectingReader::read(char* p, std::size_t n) {
  if (active_ == nullptr) {
    char magic[kMagicBytes];
    std::size_t got = 0;
    bool more = true;
    Compression c = Compression::kNone;
    while (more && got < sizeof magic) {
      const ssize_t r = raw_.read(magic + got, sizeof magic - got);
      if (r < 0) return -1;
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
      c = detectCompression(magic, got, &more);
    }
    prefixed_ = std::make_unique<PrefixReader>(std::string(magic, got), raw_);
    active_ = prefixed_.get();
    if (c != Compression::kNone) {
      decoder_ = makeDecoder(c, *prefixed_);
      active_ = decoder_.get();
    }
  }
  return active_->read(p, n);
}

}  // namespace bcx::tool::stream
