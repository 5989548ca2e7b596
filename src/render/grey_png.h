#ifndef ZUL_RENDER_GREY_PNG_H_
#define ZUL_RENDER_GREY_PNG_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zul {

// Appends to `out` a PNG file of an 8-bit grey image drawn as ink on white paper: each byte of
// `ink` (`height` rows of `width` bytes, `stride` bytes apart) is how much of the pixel is
// covered, 0 white and 255 black, `dots_per_inch` recorded as its resolution. Compressed by zlib
// at its fastest level. False for an image without pixels, or when zlib fails.
bool AppendInkAsGreyPng(const unsigned char* ink, int width, int height, int stride,
                        double dots_per_inch, std::string* out);

// The same, page after page, with helper threads kept for the life of the writer: starting them
// for every page cost more than a page's compression under load.
class GreyPngWriter {
 public:
  GreyPngWriter();
  ~GreyPngWriter();
  GreyPngWriter(const GreyPngWriter&) = delete;
  GreyPngWriter& operator=(const GreyPngWriter&) = delete;

  bool Append(const unsigned char* ink, int width, int height, int stride, double dots_per_inch,
              std::string* out);

  struct Stripe;

 private:
  void Help();
  void Work();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // The page being compressed, guarded by mutex_ but for the stripes' contents, each written by
  // the one thread that took it.
  std::vector<std::unique_ptr<Stripe>> stripes_;
  const unsigned char* ink_ = nullptr;
  int width_ = 0;
  int stride_ = 0;
  size_t next_ = 0;
  size_t finished_ = 0;
  uint64_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace zul

#endif  // ZUL_RENDER_GREY_PNG_H_
