// Launching through xdg-open in a detached grandchild, so that no child is
// left to reap and the caller never waits for the opened program.

#include <molv/invoke.hpp>

#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

#include <molv/path.hpp>

namespace molv {

auto invoke(const string_view& name) -> void {
  string target{name};
  auto folder = Path::program();
  // Everything the children need is ready before the fork.
  const char* argv[] = {"xdg-open", target.data(), nullptr};
  auto child = ::fork();
  if(child < 0) return;
  if(child == 0) {
    if(::fork() == 0) {
      if(::chdir(folder.data()) != 0) {}
      ::execvp(argv[0], (char* const*)argv);
    }
    ::_exit(0);
  }
  int status = 0;
  while(::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

}
