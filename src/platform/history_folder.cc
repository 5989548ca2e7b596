/*
 * Gives XDG_STATE_HOME when it is absolute, else HOME plus ".local/state", adding a slash only
 * where one is missing; "/home/u" becomes "/home/u/.local/state/zulprint/history/".
 */
#include "platform/history_folder.h"

namespace zul {

std::string HistoryFolderPath(const Environment& env) {
  std::string state = env.Get("XDG_STATE_HOME");
  if (state.empty() || state[0] != '/') {
    const std::string home = env.Get("HOME");
    if (home.empty()) return {};
    state = home + (home.back() == '/' ? "" : "/") + ".local/state";
  }
  if (state.back() != '/') state += '/';
  return state + "zulprint/history/";
}

}  // namespace zul
