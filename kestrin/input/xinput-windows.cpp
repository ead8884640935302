/*
 * Feeds the four XInput user slots to the input layer as joypads with the same set of controls.
 * initialize() finds the two entry points and builds the pads; after that poll() reads each slot,
 * converts its state to the layer's signed ranges and appends the pads that answered to the
 * caller's list. The indices poll() assigns by are the positions at which initialize() appended
 * the names, so the two must change together. rumble() calls through setState without a test, so
 * it needs an initialize() that succeeded and no terminate() since.
 */
#include <kestrin/input/assign.hpp>
#include <kestrin/input/xinput.hpp>

namespace kestrin {

namespace {

// Loaded once and never unloaded: Wine's XInput starts a thread of its own
// that FreeLibrary does not stop, and it faults in the unmapped code moments
// later (at quit, or after any change of input driver).
auto library() -> HMODULE {
  // The initializer of a function static runs once, so a failed load is remembered too: later
  // calls return null without trying again.
  static HMODULE module = [] {
    HMODULE loaded = LoadLibraryA("xinput1_3.dll");
    return loaded ? loaded : LoadLibraryA("xinput1_4.dll");
  }();
  return module;
}

}

auto InputJoypadXInput::initialize() -> bool {
  // Without this a second call would leave eight pads.
  pads.reset();
  if(!libxinput) libxinput = library();
  if(!libxinput) return false;

  // GetProcAddress reads a name pointer that fits in 16 bits as an ordinal.
  getState = (GetState)(void*)GetProcAddress(libxinput, (LPCSTR)(uintptr_t)100);
  setState = (SetState)(void*)GetProcAddress(libxinput, "XInputSetState");
  if(!getState) getState = (GetState)(void*)GetProcAddress(libxinput, "XInputGetState");
  if(!getState || !setState) {
    // Clears whichever pointer was found, so a failed start leaves neither set.
    terminate();
    return false;
  }

  // A pad is made for each slot, connected or not, so a controller plugged in later shows up in
  // poll() without a new initialize().
  for(uint32_t n = 0; n < 4; n++) {
    Pad pad;
    pad.hid = molv::shared_pointer<molv::HID::Joypad>(new molv::HID::Joypad);
    pad.hid->setRumble(true);
    pad.hid->setPathID(n);
    pad.hid->setVendorID(VendorID);
    pad.hid->setProductID(ProductID);
    using Joypad = molv::HID::Joypad;
    for(auto name : {"LeftThumbX", "LeftThumbY", "RightThumbX", "RightThumbY"}) (*pad.hid)[Joypad::Axis].append(name);
    for(auto name : {"HatX", "HatY"}) (*pad.hid)[Joypad::Hat].append(name);
    for(auto name : {"LeftTrigger", "RightTrigger"}) (*pad.hid)[Joypad::Trigger].append(name);
    // The order is that of ButtonBits in poll().
    for(auto name : {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftThumb", "RightThumb", "Guide"}) {
      (*pad.hid)[Joypad::Button].append(name);
    }
    pad.pathID = n;
    pads.append(pad);
  }
  return true;
}

auto InputJoypadXInput::poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void {
  using Joypad = molv::HID::Joypad;
  for(auto& pad : pads) {
    XINPUT_STATE state{};
    // An empty slot is left out of the list.
    if(getState(pad.pathID, &state) != ERROR_SUCCESS) continue;
    auto& gamepad = state.Gamepad;

    // Up is negative here, and positive in XInput.
    kestrin::assign(input, pad.hid, Joypad::Axis, 0, gamepad.sThumbLX);
    // ~v is -v - 1, which turns the axis round within 16 bits: -32768 becomes 32767, where a plain
    // minus would give 32768 and wrap.
    kestrin::assign(input, pad.hid, Joypad::Axis, 1, int16_t(~gamepad.sThumbLY));
    kestrin::assign(input, pad.hid, Joypad::Axis, 2, gamepad.sThumbRX);
    kestrin::assign(input, pad.hid, Joypad::Axis, 3, int16_t(~gamepad.sThumbRY));

    uint16_t buttons = gamepad.wButtons;
    // Opposite directions held together cancel to 0.
    int hatX = bool(buttons & XINPUT_GAMEPAD_DPAD_RIGHT) - bool(buttons & XINPUT_GAMEPAD_DPAD_LEFT);
    int hatY = bool(buttons & XINPUT_GAMEPAD_DPAD_DOWN) - bool(buttons & XINPUT_GAMEPAD_DPAD_UP);
    kestrin::assign(input, pad.hid, Joypad::Hat, 0, int16_t(hatX * 32767));
    kestrin::assign(input, pad.hid, Joypad::Hat, 1, int16_t(hatY * 32767));

    // Spreads 0..255 over the whole signed range: 0 gives -32768, 128 gives 128, 255 gives 32767.
    kestrin::assign(input, pad.hid, Joypad::Trigger, 0, int16_t(gamepad.bLeftTrigger * 257 - 32768));
    kestrin::assign(input, pad.hid, Joypad::Trigger, 1, int16_t(gamepad.bRightTrigger * 257 - 32768));

    static constexpr uint16_t ButtonBits[11] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0020, 0x0010, 0x0100, 0x0200, 0x0040, 0x0080, 0x0400};
    for(uint32_t n = 0; n < 11; n++) assign(pad.hid, n, buttons & ButtonBits[n]);

    devices.append(pad.hid);
  }
}

auto InputJoypadXInput::assign(const molv::shared_pointer<molv::HID::Joypad>& hid, uint32_t index, bool value) -> void {
  kestrin::assign(input, hid, molv::HID::Joypad::Button, index, value);
}

auto InputJoypadXInput::rumble(const Pad& pad, bool enable) -> void {
  XINPUT_VIBRATION vibration{};
  vibration.wLeftMotorSpeed = enable ? 65535 : 0;
  vibration.wRightMotorSpeed = enable ? 65535 : 0;
  setState(pad.pathID, &vibration);
}

auto InputJoypadXInput::terminate() -> void {
  pads.reset();
  getState = nullptr;
  setState = nullptr;
  libxinput = nullptr;
}

}
