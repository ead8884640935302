#pragma once

// What stands where a file is expected but is none: a named pipe, or a link
// to the zero device. A loader handed one must give up at once; one that
// waits on the pipe is let go (its other end opened) when the bound passes,
// so that a regression fails the test rather than hanging the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace tarquil::test {

enum class NoFile { Pipe, Device };

inline auto noFileName(NoFile kind) -> const char* { return kind == NoFile::Pipe ? "a named pipe" : "/dev/zero"; }

// Makes the path the kind of no-file; false when the host cannot.
inline auto makeNoFile(const std::string& path, NoFile kind) -> bool {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if(kind == NoFile::Pipe) return ::mkfifo(path.c_str(), 0600) == 0;
  return ::symlink("/dev/zero", path.c_str()) == 0;
}

// The path is still what makeNoFile made: nothing was written over it.
inline auto stillNoFile(const std::string& path, NoFile kind) -> bool {
  struct stat data {};
  if(::lstat(path.c_str(), &data) != 0) return false;
  if(kind == NoFile::Pipe) return S_ISFIFO(data.st_mode);
  char target[64] = {};
  return S_ISLNK(data.st_mode) && ::readlink(path.c_str(), target, sizeof target - 1) == 9 &&
         std::string(target) == "/dev/zero";
}

// Runs the action on a thread of its own; false when it has not returned
// within the bound. Then each pipe's other end is opened, both ways, so that
// an open waiting on it returns and the thread can be joined.
inline auto returnsAtOnce(const std::function<void()>& action, const std::vector<std::string>& pipes,
                          std::chrono::seconds bound = std::chrono::seconds(20)) -> bool {
  std::packaged_task<void()> task(action);
  auto done = task.get_future();
  std::thread runner(std::move(task));
  bool returned = done.wait_for(bound) == std::future_status::ready;
  while(done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for(auto& pipe : pipes) {
      for(int how : {O_WRONLY, O_RDONLY}) {
        int fd = ::open(pipe.c_str(), how | O_NONBLOCK);
        if(fd >= 0) ::close(fd);
      }
    }
  }
  runner.join();
  return returned;
}

}
