#include "render/zlib_stream.h"

#include <zlib.h>

#include <limits>

namespace zul {

struct ZlibStream::State {
  z_stream z{};
  bool ready = false;
};

ZlibStream::ZlibStream(Wrapping wrapping) : state_(std::make_unique<State>()) {
  // Level 1 finds most of the repeats of text and of pixel rows at the least cost.
  state_->ready = deflateInit2(&state_->z, 1, Z_DEFLATED, wrapping == Wrapping::kRaw ? -15 : 15, 8,
                               Z_DEFAULT_STRATEGY) == Z_OK;
}

ZlibStream::~ZlibStream() {
  if (state_->ready) deflateEnd(&state_->z);
}

bool ZlibStream::Append(std::string_view data, bool last, std::string* out,
                        std::string_view before) {
  if (!state_->ready || data.size() > std::numeric_limits<uInt>::max()) return false;
  z_stream& z = state_->z;
  constexpr size_t kWindow = 32768;
  if (before.size() > kWindow) before.remove_prefix(before.size() - kWindow);
  if (!before.empty() && deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(before.data()),
                                              static_cast<uInt>(before.size())) != Z_OK) {
    deflateReset(&z);
    return false;
  }
  const size_t at = out->size();
  // Room for the worst case, and for the empty block that closes an open end.
  out->resize(at + deflateBound(&z, static_cast<uLong>(data.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data() + at);
  z.avail_out = static_cast<uInt>(out->size() - at);
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done =
      last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
  out->resize(done ? out->size() - z.avail_out : at);
  deflateReset(&z);
  return done;
}

}  // namespace zul
