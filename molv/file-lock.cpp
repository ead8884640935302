#include <molv/file-lock.hpp>

#include <chrono>
#include <thread>

namespace molv {

namespace {
  struct SystemClock : file_lock::clock {
    auto milliseconds() -> uint64_t override {
      using namespace std::chrono;
      return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    auto pause(uint32_t milliseconds) -> void override {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  };
}

auto file_lock::system() -> clock& {
  static SystemClock clock;
  return clock;
}

auto file_lock::acquire(const string_view& path, bool exclusive, bool create, uint32_t timeout, clock& wait)
  -> result {
  release();
  string name{path};
  why = open(name.data(), create);
  if(why != refusal::none) return result::failed;
  uint64_t start = wait.milliseconds();
  for(;;) {
    int taken = attempt(exclusive);
    if(taken > 0) {
      locked = true;
      return result::held;
    }
    if(taken < 0) {
      why = refusal::cannotLock;
      break;
    }
    uint64_t waited = wait.milliseconds() - start;
    if(waited >= timeout) {
      close();
      return result::busy;
    }
    wait.pause(uint32_t(timeout - waited < Step ? timeout - waited : Step));
  }
  close();
  return result::failed;
}

auto file_lock::release() -> void {
  if(handle != -1) close();
  locked = false;
}

}
