#ifndef ZUL_TESTS_SUPPORT_PDF_CHECK_H_
#define ZUL_TESTS_SUPPORT_PDF_CHECK_H_

#include <string>

namespace zul::testing {

// What a strict reader (`qpdf --check`) finds wrong with the PDF at `path`, cross-reference
// offsets, stream lengths and object syntax included: empty when it reads it without a warning.
// Viewers repair such faults silently, so that text and pixels alone would not show them.
std::string StrictPdfFaults(const std::string& path);

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_PDF_CHECK_H_
