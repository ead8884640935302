/*
 * Sets up what the cases share: a driver bound to a real window, ways to feed it input, and a log
 * of what it announces. A record built by a helper is dispatched to the listening driver, the next
 * poll turns it into input values, and the front's callback appends each announced change to a
 * list. The driver is made before each case but initialized only when the case calls start. Pads
 * take another path: their answers are scripted per user index through functions looked up in the
 * loaded library.
 */
#pragma once

// A Windows input driver on a real window of the test thread, with scripted
// DirectInput objects in place of the system's, and every change
// notification recorded.

#include <gtest/gtest.h>

#include <kestrin/input/driver.hpp>
#include <kestrin/input/raw-input.hpp>

#include <xinput.h>

#include "fake-directinput.hpp"

#include <functional>
#include <string>
#include <vector>

struct Change {
  uint64_t id;
  std::string device;
  uint32_t group;
  uint32_t input;
  int16_t oldValue;
  int16_t newValue;
};

struct TestDriver : kestrin::InputWindows {
  using InputWindows::InputWindows;
  // Adds a reference for the receiver, as a COM creation call does, so that its Release leaves the
  // fixture's own count alone. With no object set it hands out null.
  auto createDirectInput() -> IDirectInput8W* override {
    if(directInput) directInput->AddRef();
    return directInput;
  }
  IDirectInput8W* directInput = nullptr;
};

inline auto testWindow() -> HWND {
  static bool registered = false;
  if(!registered) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"InputTestWindow";
    RegisterClassW(&windowClass);
    registered = true;
  }
  HWND window = CreateWindowW(L"InputTestWindow", L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320, 240,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(window);
  return window;
}

// One window for every case: under Wine a new visible window takes seconds.
inline auto sharedWindow() -> HWND {
  static HWND window = testWindow();
  // Asked for again in each case, since the window is created once and another may have come in
  // front since.
  SetForegroundWindow(window);
  return window;
}

// Takes the messages of every window of this thread and returns once the queue is empty, without
// waiting.
inline auto pumpMessages() -> void {
  MSG message;
  while(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// The driver is deleted in TearDown, before the members are destroyed, so the front and the
// DirectInput object outlive it.
struct DriverTest : ::testing::Test {
  auto SetUp() -> void override {
    window = sharedWindow();
    // A failure here skips the test body but TearDown still runs; the driver is null then, and
    // deleting null does nothing.
    ASSERT_TRUE(window);
    front.onChange([this](molv::shared_pointer<molv::HID::Device> device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) {
      changes.push_back({device->id(), device->name.data(), group, input, oldValue, newValue});
    });
    driver = new TestDriver(front);
    driver->directInput = &directInput;
    driver->context = (uintptr_t)window;
  }

  auto TearDown() -> void override {
    delete driver;
    pumpMessages();
  }

  auto start() -> void { ASSERT_TRUE(driver->initialize()); }

  // Polls until the condition holds on the polled devices or two seconds pass.
  auto pollUntil(const std::function<bool()>& condition) -> bool {
    for(uint32_t attempt = 0; attempt < 200; attempt++) {
      pumpMessages();
      // Each poll uses up the motion gathered so far, so a condition that waits for a distance has
      // to add up the readings itself.
      devices = driver->poll();
      if(condition()) return true;
      Sleep(10);
    }
    return false;
  }

  auto keyIndex(const char* name) -> uint32_t {
    auto& buttons = (*driver->keyboard.hid)[0];
    for(uint32_t n = 0; n < buttons.size(); n++) {
      if(buttons[n].name == name) return n;
    }
    // Index 0 is a real key, so the recorded failure is what tells a missing name from the first
    // key.
    ADD_FAILURE() << "no key " << name;
    return 0;
  }
  auto key(const char* name) -> int16_t { return (*driver->keyboard.hid)[0][keyIndex(name)].value; }
  // The names of the keys that read pressed.
  auto pressedKeys() -> std::vector<std::string> {
    // The names come in the order of the key table, not of the presses; cases holding several keys
    // sort them first.
    std::vector<std::string> names;
    for(auto& input : (*driver->keyboard.hid)[0]) {
      if(input.value) names.push_back(input.name.data());
    }
    return names;
  }

  kestrin::Input front;
  TestDriver* driver = nullptr;
  FakeDirectInput directInput;
  HWND window = nullptr;
  std::vector<Change> changes;
  molv::vector<molv::shared_pointer<molv::HID::Device>> devices;
};

// A keyboard record as raw input delivers it.
inline auto keyRecord(uint16_t code, uint16_t flags) -> RAWINPUT {
  RAWINPUT record{};
  record.header.dwType = RIM_TYPEKEYBOARD;
  // Counts only the keyboard part, since the union in RAWINPUT has room for larger records.
  record.header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWKEYBOARD);
  record.data.keyboard.MakeCode = code;
  record.data.keyboard.Flags = flags;
  return record;
}

inline auto mouseRecord(LONG x, LONG y, uint16_t buttonFlags = 0, uint16_t buttonData = 0, uint16_t flags = MOUSE_MOVE_RELATIVE) -> RAWINPUT {
  RAWINPUT record{};
  record.header.dwType = RIM_TYPEMOUSE;
  record.header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
  record.data.mouse.usFlags = flags;
  record.data.mouse.usButtonFlags = buttonFlags;
  record.data.mouse.usButtonData = buttonData;
  record.data.mouse.lLastX = x;
  record.data.mouse.lLastY = y;
  return record;
}

// Hands a record to the listening driver the way the raw-input thread does.
inline auto deliver(RAWINPUT record) -> void { kestrin::rawInput.dispatch(&record); }

// The scripted xinput1_3.dll that the driver loads in place of Wine's own.
struct FakeXInput {
  using Script = void (*)(DWORD user, DWORD result, const XINPUT_STATE* state);
  using Vibration = DWORD (*)(DWORD user, XINPUT_VIBRATION* vibration);

  FakeXInput() {
    module = LoadLibraryA("xinput1_3.dll");
    if(module) {
      script = (Script)(void*)GetProcAddress(module, "FakeScript");
      vibration = (Vibration)(void*)GetProcAddress(module, "FakeVibration");
    }
    // Every index starts unplugged, whatever an earlier case scripted in a library that stayed
    // loaded.
    if(script) for(DWORD user = 0; user < 4; user++) disconnect(user);
  }
  ~FakeXInput() { if(module) FreeLibrary(module); }

  auto loaded() const -> bool { return script && vibration; }
  auto connect(DWORD user, XINPUT_GAMEPAD gamepad = {}) -> void {
    // The packet number stays 0 in every scripted state, so two different states cannot be told
    // apart by it.
    XINPUT_STATE state{};
    state.Gamepad = gamepad;
    script(user, ERROR_SUCCESS, &state);
  }
  // The null state leaves the last scripted one in place; only the answer changes.
  auto disconnect(DWORD user) -> void { script(user, ERROR_DEVICE_NOT_CONNECTED, nullptr); }

  HMODULE module = nullptr;
  Script script = nullptr;
  Vibration vibration = nullptr;
};

// A macro, because a fatal assertion returns from the function it stands in, which must be the
// test body.
#define ASSERT_FAKE_XINPUT(fake) \
  ASSERT_TRUE((fake).loaded()) << "Wine's own xinput1_3.dll was loaded: run with WINEDLLOVERRIDES=xinput1_3=n"

// The user index fills the upper 32 bits: user 2 gives 0x00000002045e028e.
inline auto xinputID(uint32_t user) -> uint64_t { return uint64_t(user) << 32 | 0x045eull << 16 | 0x028eull; }

inline auto names(const molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> std::vector<std::string> {
  std::vector<std::string> list;
  for(auto& device : devices) list.push_back(device->name.data());
  return list;
}
