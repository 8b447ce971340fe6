// Compressed input through the stream engine: gzip, zstd and xz, from a
// file and from a pipe, whole, cut short and damaged, compressed by the
// libraries themselves.
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <random>
#include <string>

#include "batch.h"
#include "stream/decoders.h"
#include "stream_run.h"

namespace {

using namespace bcx::tool;

std::string gzip(const std::string& s) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, s.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
  z.avail_in = static_cast<uInt>(s.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// With a checksum, as the zstd command writes its frames.
std::string zstd(const std::string& s) {
  std::string out(ZSTD_compressBound(s.size()), '\0');
  ZSTD_CCtx* c = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
  out.resize(ZSTD_compress2(c, out.data(), out.size(), s.data(), s.size()));
  ZSTD_freeCCtx(c);
  return out;
}

std::string xz(const std::string& s) {
  std::string out(lzma_stream_buffer_bound(s.size()), '\0');
  std::size_t n = 0;
  lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(s.data()), s.size(),
                          reinterpret_cast<uint8_t*>(out.data()), &n, out.size());
  out.resize(n);
  return out;
}

using test::Printed;

Printed run(const Job& job, const std::string& input, bool pipeInput, unsigned jobs) {
  return test::viaStream(job, input, pipeInput, {jobs, 4096});
}

// EAN-13 codes, one in five bad, a rejected line now and then, CRLF ends
// among LF ones.
std::string feed(std::size_t lines) {
  std::mt19937 rng(26);
  std::string s;
  for (std::size_t i = 0; i < lines; ++i) {
    for (int d = 0; d < 13; ++d) s += static_cast<char>('0' + rng() % 10);
    if (i % 97 == 0) s += 'x';
    s += i % 11 == 0 ? "\r\n" : "\n";
  }
  return s;
}

struct Codec {
  const char* name;
  std::string (*compress)(const std::string&);
};
const Codec kCodecs[] = {{"gzip", &gzip}, {"zstd", &zstd}, {"xz", &xz}};

TEST(BcxCompressed, SameOutputAsThePlainText) {
  const Job job{Command::kVerify, findSymbology("ean13")};
  const std::string text = feed(20000);
  for (bool pipeInput : {false, true}) {
    const Printed plain = run(job, text, pipeInput, 1);
    ASSERT_EQ(plain.status, kExitTrouble);  // the rejected lines
    for (const Codec& c : kCodecs) {
      for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(std::string(c.name) + (pipeInput ? " pipe" : " file") + " jobs " + std::to_string(jobs));
        const Printed got = run(job, c.compress(text), pipeInput, jobs);
        EXPECT_EQ(got.out, plain.out);
        EXPECT_EQ(got.err, plain.err);
        EXPECT_EQ(got.status, plain.status);
      }
    }
  }
}

// Streams one after another (cat a.gz b.gz) read as one text.
TEST(BcxCompressed, ConcatenatedStreamsAreOneText) {
  const Job job{Command::kCheck, findSymbology("ean8")};
  for (const Codec& c : kCodecs) {
    const Printed got = run(job, c.compress("9638507\n") + c.compress("5512345\n"), false, 1);
    EXPECT_EQ(got.out, "4\n7\n") << c.name;
    EXPECT_EQ(got.status, kExitOk) << c.name << ": " << got.err;
  }
}

// Cut short or damaged: a message naming the input and the fault, and
// status 2.
TEST(BcxCompressed, TruncatedOrCorruptEndsWithAMessage) {
  const Job job{Command::kCheck, findSymbology("ean13")};
  std::string good;
  for (int i = 0; i < 5000; ++i) good += "400638133393\n";
  for (const Codec& c : kCodecs) {
    const std::string whole = c.compress(good);
    struct Damage {
      const char* what;
      std::string input;
      const char* says;
      bool printsAPrefix;  // what was printed is answers to the text's first lines
    };
    std::string flipped = whole;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    const Damage damages[] = {
        {"cut in half", whole.substr(0, whole.size() / 2), "truncated", true},
        {"last byte gone", whole.substr(0, whole.size() - 1), "truncated", true},
        {"magic number only",
         whole.substr(0, c.name[0] == 'g'   ? 2
                         : c.name[0] == 'z' ? 4
                                            : 6),
         "truncated", true},
        // A changed byte may decode to other text before the stream's check
        // sum tells, at its end.
        {"a byte changed", flipped, "corrupt", false},
        {"garbage after it", whole + "not a compressed stream, nor the start of one", "corrupt", true},
    };
    for (const Damage& d : damages) {
      for (bool pipeInput : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ": " + d.what + (pipeInput ? " (pipe)" : " (file)"));
        const Printed got = run(job, d.input, pipeInput, 2);
        EXPECT_EQ(got.status, kExitTrouble);
        EXPECT_NE(got.err.find("bcx: in: "), std::string::npos) << got.err;
        EXPECT_NE(got.err.find(std::string(d.says) + " " + c.name + " data"), std::string::npos) << got.err;
        if (d.printsAPrefix) {
          for (std::size_t at = 0; at < got.out.size(); at += 2) ASSERT_EQ(got.out.substr(at, 2), "1\n");
        }
      }
    }
  }
}

TEST(BcxCompressed, RecognisedByTheFirstBytesAlone) {
  using bcx::tool::stream::Compression;
  using bcx::tool::stream::detectCompression;
  struct Row {
    std::string bytes;
    Compression c;
    bool more;
  };
  const Row rows[] = {
      {"\x1f\x8b\x08", Compression::kGzip, false},
      {"\x1f", Compression::kNone, true},  // may start a gzip stream
      {"\x1f\x8a", Compression::kNone, false},
      {"\x28\xb5\x2f\xfd", Compression::kZstd, false},
      {"\x28\xb5\x2f", Compression::kNone, true},
      {std::string("\xfd"
                   "7zXZ\0",
                   6),
       Compression::kXz, false},
      {"\xfd"
       "7zX",
       Compression::kNone, true},
      {"4006381333931\n", Compression::kNone, false},
      {"", Compression::kNone, true},
  };
  for (const Row& r : rows) {
    bool more = false;
    EXPECT_EQ(detectCompression(r.bytes.data(), r.bytes.size(), &more), r.c) << r.bytes.size();
    EXPECT_EQ(more, r.more) << r.bytes.size();
  }
}

}  // namespace
