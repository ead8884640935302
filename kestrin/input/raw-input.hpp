#pragma once

// The process-wide raw-input reader: one thread with a hidden window that
// receives keyboard and mouse records (also while the program is in the
// background) and hands them, under the lock, to whichever driver listens.
// The thread, its window, the lock and the device list are made by the first
// driver that needs them and live until the process ends. The lock is a
// critical section: the drivers take it at every poll, and an uncontended
// one costs no call into the system (under Wine a mutex costs two
// round trips to its server each time).

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <windows.h>

namespace kestrin {

struct RawInput {
  struct Device {
    HANDLE handle = nullptr;
    molv::string path;        // device interface name
    uint32_t type = 0;        // 0 keyboard, 1 mouse, 2 joypad
    uint16_t vendorID = 0;
    uint16_t productID = 0;
    bool isXInputDevice = false;  // a joypad whose path holds "IG_"
  };

  // Longest wait for the thread to come up before the driver gives up.
  static constexpr DWORD StartTimeout = 5000;

  static auto threadEntry(void*) -> DWORD WINAPI;
  static auto windowProc(HWND, UINT, WPARAM, LPARAM) -> LRESULT CALLBACK;

  // Starts the thread once per process and waits, bounded, for it to be ready.
  auto start() -> bool;
  auto main() -> void;
  auto scanDevices() -> void;
  // Hands a record that passed its size checks to the listening callback.
  auto dispatch(RAWINPUT* record) -> void;

  auto lock() -> void { EnterCriticalSection(&section); }
  auto unlock() -> void { LeaveCriticalSection(&section); }

  CRITICAL_SECTION section{};
  bool running = false;  // the thread was made: the lock is there
  HWND hwnd = nullptr;
  bool ready = false;
  bool initialized = false;
  molv::function<void(RAWINPUT*)> updateKeyboard;
  molv::function<void(RAWINPUT*)> updateMouse;
  molv::vector<Device> devices;
};

extern RawInput rawInput;

// Holds the raw-input lock for one scope.
struct RawInputLock {
  RawInputLock() { rawInput.lock(); }
  ~RawInputLock() { rawInput.unlock(); }
  RawInputLock(const RawInputLock&) = delete;
  auto operator=(const RawInputLock&) -> RawInputLock& = delete;
};

}
