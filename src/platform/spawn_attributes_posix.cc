/*
 * Sets up the posix_spawn attributes a child program starts with: the listed signals go back to
 * default handling and the signal mask starts empty, and the destructor releases the attributes.
 */
#include "platform/spawn_attributes_posix.h"

#include <signal.h>

#include <initializer_list>

namespace zul {

SpawnAttributes::SpawnAttributes() {
  posix_spawnattr_init(&attributes_);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal_number : {SIGPIPE, SIGXFSZ, SIGINT, SIGHUP, SIGTSTP})
    sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes_, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes_, &none);
  // Without these two flags posix_spawn would not apply the two sets given above.
  posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

SpawnAttributes::~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }

}  // namespace zul
