#ifndef ZUL_PLATFORM_SPAWN_ATTRIBUTES_POSIX_H_
#define ZUL_PLATFORM_SPAWN_ATTRIBUTES_POSIX_H_

#include <spawn.h>

namespace zul {

// Attributes for starting another program: it gets default handling of the signals this
// program ignores or catches (SIGPIPE, SIGINT, SIGHUP, SIGTSTP) and an empty signal mask.
class SpawnAttributes {
 public:
  SpawnAttributes();
  ~SpawnAttributes();
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_SPAWN_ATTRIBUTES_POSIX_H_
