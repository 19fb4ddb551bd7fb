#pragma once
// GL benchmarks want a display: without one the program starts itself again under xvfb-run (a 1280 x 720
// virtual screen) with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace bench {

// Returns only when this process should go on: it has a display, or it is the child already. Otherwise
// it becomes xvfb-run (extra environment first, e.g. {"LP_NUM_THREADS", "2"} unless already set), and
// when that cannot start it exits with 1.
inline void RunUnderXvfbWithoutDisplay(int argc, char** argv,
                                       std::initializer_list<std::pair<const char*, const char*>> env = {}) {
  const char* d = std::getenv("DISPLAY");
  if ((d && *d) || std::getenv("TARNEL_XVFB_CHILD")) return;
  char self[PATH_MAX] = {0};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) > 0) {
    setenv("TARNEL_XVFB_CHILD", "1", 1);
    for (const auto& [name, value] : env) setenv(name, value, 0);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1280x720x24"), self};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "xvfb-run could not be started: %s\n", std::strerror(errno));
  }
  std::exit(1);
}

}  // namespace bench
