#ifndef ZUL_TESTS_SUPPORT_SANITIZERS_H_
#define ZUL_TESTS_SUPPORT_SANITIZERS_H_

// ZUL_ADDRESS_SANITIZER is defined when this build runs under AddressSanitizer, which gcc and
// clang announce differently.
#if defined(__SANITIZE_ADDRESS__)
#define ZUL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUL_ADDRESS_SANITIZER 1
#endif
#endif

#endif  // ZUL_TESTS_SUPPORT_SANITIZERS_H_
