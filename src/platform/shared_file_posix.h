#ifndef ZUL_PLATFORM_SHARED_FILE_POSIX_H_
#define ZUL_PLATFORM_SHARED_FILE_POSIX_H_

#include <string>
#include <string_view>

namespace zul {

// Opens a file that other programs change too, under an exclusive advisory (fcntl) lock held
// until the descriptor is closed: created when missing (safely, as OpenForWritingSafely does),
// and opened again when the name was removed or replaced while the lock was awaited. A file
// system without locks gives the file unlocked. -1 with errno on failure.
int OpenSharedFileLocked(const std::string& path);

// When a catchable signal ends the program: the first bytes of the file at `path` are put back
// to `restored` when they still read `expected` (at most 8 bytes each), the file is removed
// when `restored` is empty; all under the file's lock. An empty `path` cancels it.
void RestoreHeadOnEndingSignal(const std::string& path, std::string_view expected,
                               std::string_view restored);

}  // namespace zul

#endif  // ZUL_PLATFORM_SHARED_FILE_POSIX_H_
