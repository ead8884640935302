/*
 * Joins the keyboard, mouse and two joypad parts into one driver and owns the DirectInput object
 * the joypads are found through. Setup tears down first, so it can be repeated. A poll collects
 * the devices of the parts into one list, and rumble finds its pad by device id.
 */
#include <kestrin/input/driver.hpp>
#include <kestrin/input/raw-input.hpp>

namespace kestrin {

InputWindows::InputWindows(Input& owner)
: InputDriver(owner), keyboard(owner), mouse(owner), joypadXInput(owner), joypadDirectInput(owner) {}

InputWindows::~InputWindows() {
  terminate();
}

auto InputWindows::createDirectInput() -> IDirectInput8W* {
  // Loaded on first use, not imported: under Wine merely loading the library
  // costs every process that links the driver layer many seconds.
  static HMODULE library = LoadLibraryW(L"dinput8.dll");
  // The static keeps the first load's result, so a failed load is not tried again.
  if(!library) return nullptr;
  using Create = HRESULT (WINAPI*)(HINSTANCE, DWORD, REFIID, void**, IUnknown*);
  auto create = (Create)(void*)GetProcAddress(library, "DirectInput8Create");
  if(!create) return nullptr;
  IDirectInput8W* directInput = nullptr;
  if(FAILED(create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W, (void**)&directInput, nullptr))) {
    return nullptr;
  }
  return directInput;
}

auto InputWindows::terminate() -> void {
  isReady = false;
  keyboard.terminate();
  mouse.terminate();
  joypadXInput.terminate();
  joypadDirectInput.terminate();
  // Released only after the joypad part has let go; nulling the pointer makes a second terminate
  // harmless.
  if(directInputContext) directInputContext->Release();
  directInputContext = nullptr;
}

auto InputWindows::initialize() -> bool {
  terminate();
  if(!context) return false;
  // Must come before the keyboard and mouse parts, whose setup takes the raw-input lock.
  if(!rawInput.start()) return false;
  directInputContext = createDirectInput();
  if(!directInputContext) return false;
  if(!keyboard.initialize()) return false;
  if(!mouse.initialize((HWND)context)) return false;
  bool xinputAvailable = joypadXInput.initialize();
  // The result is not looked at: the driver is ready even without joypads.
  joypadDirectInput.initialize((HWND)context, directInputContext, xinputAvailable);
  isReady = true;
  return true;
}

auto InputWindows::poll() -> molv::vector<molv::shared_pointer<molv::HID::Device>> {
  molv::vector<molv::shared_pointer<molv::HID::Device>> devices;
  keyboard.poll(devices);
  mouse.poll(devices);
  joypadXInput.poll(devices);
  joypadDirectInput.poll(devices);
  return devices;
}

auto InputWindows::rumble(uint64_t deviceId, bool enable) -> bool {
  for(auto& pad : joypadXInput.pads) {
    if(pad.hid->id() != deviceId) continue;
    joypadXInput.rumble(pad, enable);
    return true;
  }
  for(auto& pad : joypadDirectInput.joypads) {
    // A DirectInput pad without an effect is passed over, so its id ends in false.
    if(pad.hid->id() != deviceId || !pad.effect) continue;
    joypadDirectInput.rumble(pad, enable);
    return true;
  }
  return false;
}

}
