#ifndef ZUL_RENDER_ZLIB_STREAM_H_
#define ZUL_RENDER_ZLIB_STREAM_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zul {

// Deflate through zlib at its fastest level, one compressor kept for many streams: setting one
// up costs more than a small page's text.
class ZlibStream {
 public:
  enum class Wrapping {
    kZlib,  // each stream whole: header, blocks, Adler-32
    kRaw,   // blocks alone, to be joined into one stream
  };
  explicit ZlibStream(Wrapping wrapping);
  ~ZlibStream();
  ZlibStream(const ZlibStream&) = delete;
  ZlibStream& operator=(const ZlibStream&) = delete;

  // Appends `data` compressed to `out`. A raw stream's blocks end on a byte boundary and, unless
  // `last`, leave the stream open, so that other blocks may follow them byte for byte; they may
  // repeat what `before` ends with, the data the blocks before them held (at most 32 KiB of it is
  // looked at). False when zlib fails (out of memory), `out` then as it was.
  bool Append(std::string_view data, bool last, std::string* out, std::string_view before = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zul

#endif  // ZUL_RENDER_ZLIB_STREAM_H_
