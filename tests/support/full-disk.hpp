#pragma once

// Runs a change with writes past a few bytes failing as on a full disk. The
// file size limit stands in for the full disk natively; on Windows the
// change runs as it is.

#include <csignal>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace testfiles {

template<typename Change> auto onAFullDisk(Change&& change) -> decltype(change()) {
#if defined(_WIN32)
  return change();
#else
  struct Limit {
    rlimit old{};
    void (*handler)(int) = nullptr;
    Limit() {
      getrlimit(RLIMIT_FSIZE, &old);
      handler = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = old;
      small.rlim_cur = 64;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    ~Limit() {
      setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, handler);
    }
  } limit;
  return change();
#endif
}

}
