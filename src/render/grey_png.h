#ifndef ZUL_RENDER_GREY_PNG_H_
#define ZUL_RENDER_GREY_PNG_H_

#include <string>

namespace zul {

// Appends to `out` a PNG file of an 8-bit grey image drawn as ink on white paper: each byte of
// `ink` (`height` rows of `width` bytes, `stride` bytes apart) is how much of the pixel is
// covered, 0 white and 255 black. Compressed for speed rather than size: a page of text is
// mostly runs of white. False for an image without pixels.
bool AppendInkAsGreyPng(const unsigned char* ink, int width, int height, int stride,
                        std::string* out);

}  // namespace zul

#endif  // ZUL_RENDER_GREY_PNG_H_
