/*
 * Finds attached game controllers through DirectInput 8 and reports their state as HID joypads.
 * initialize enumerates the controllers, and initJoypad opens each one, settles its axis ranges,
 * prepares its rumble effect and stores a Pad. poll reads every stored pad and passes the values
 * through scale and hat to assign, which announces changes. The members device, setup and effects
 * carry state from initJoypad into the callbacks it runs, and terminate releases what the pads
 * hold.
 */
#include <kestrin/input/assign.hpp>
#include <kestrin/input/directinput.hpp>

#include <molv/hash/crc32.hpp>
#include <molv/utf16.hpp>

#include <cstring>

namespace kestrin {

// The enumeration runs to its end inside this call, so rawDevices must be set beforehand for
// initJoypad to match against it.
auto InputJoypadDirectInput::initialize(HWND window, IDirectInput8W* directInput, bool xinput) -> bool {
  if(!window) return false;
  handle = window;
  context = directInput;
  xinputAvailable = xinput;
  if(!context) return false;
  context->EnumDevices(DI8DEVCLASS_GAMECTRL, enumDevicesCallback, this, DIEDFL_ATTACHEDONLY);
  return true;
}

auto CALLBACK InputJoypadDirectInput::enumDevicesCallback(const DIDEVICEINSTANCEW* instance, void* part) -> BOOL {
  ((InputJoypadDirectInput*)part)->initJoypad(instance);
  // Enumeration goes on whatever initJoypad met, so one bad controller does not hide the rest.
  return DIENUM_CONTINUE;
}

auto InputJoypadDirectInput::initJoypad(const DIDEVICEINSTANCEW* instance) -> BOOL {
  Pad pad;
  pad.hid = molv::shared_pointer<molv::HID::Joypad>(new molv::HID::Joypad);
  // The product GUID packs both numbers: 0x56781234 gives vendor 0x1234 and product 0x5678.
  pad.vendorID = uint16_t(instance->guidProduct.Data1);
  pad.productID = uint16_t(instance->guidProduct.Data1 >> 16);

  if(rawDevices) {
    for(auto& raw : *rawDevices) {
      if(raw.vendorID != pad.vendorID || raw.productID != pad.productID) continue;
      pad.isXInputDevice = raw.isXInputDevice;
      break;
    }
  }
  // Left out here while XInput is available, so that the same pad is not listed by both.
  if(pad.isXInputDevice && xinputAvailable) return DIENUM_CONTINUE;

  device = nullptr;
  if(FAILED(context->CreateDevice(instance->guidInstance, &device, nullptr)) || !device) {
    device = nullptr;
    return DIENUM_CONTINUE;
  }
  pad.device = device;
  // Makes GetDeviceState fill a DIJOYSTATE2 and gives the DIJOFS offsets used below their meaning.
  device->SetDataFormat(&c_dfDIJoystick2);
  device->SetCooperativeLevel(handle, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);

  effects = 0;
  // Points at a local, so it is valid only while the two enumerations run.
  setup = &pad;
  device->EnumObjects(enumAxesCallback, this, DIDFT_ABSAXIS);
  device->EnumObjects(enumActuatorsCallback, this, DIDFT_FFACTUATOR);
  setup = nullptr;
  pad.hid->setRumble(effects > 0);

  // The checksum of the device path tells apart two pads of the same vendor and product. Without a
  // path, pathID keeps its initial value.
  DIPROPGUIDANDPATH guidPath{};
  guidPath.diph.dwSize = sizeof(DIPROPGUIDANDPATH);
  guidPath.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  guidPath.diph.dwObj = 0;
  guidPath.diph.dwHow = DIPH_DEVICE;
  if(SUCCEEDED(device->GetProperty(DIPROP_GUIDANDPATH, &guidPath.diph))) {
    guidPath.wszPath[MAX_PATH - 1] = 0;
    molv::utf8_text path(guidPath.wszPath);
    uint32_t size = path.buffer ? strlen(path.buffer) : 0;
    if(size) {
      molv::Hash::CRC32 crc;
      crc.input(path.buffer, size);
      pad.pathID = crc.value();
    }
  }
  pad.hid->setPathID(pad.pathID);
  pad.hid->setVendorID(pad.vendorID);
  pad.hid->setProductID(pad.productID);

  if(pad.hid->rumble()) {
    DIPROPDWORD autoCenter{};
    autoCenter.diph.dwSize = sizeof(DIPROPDWORD);
    autoCenter.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    autoCenter.diph.dwObj = 0;
    autoCenter.diph.dwHow = DIPH_DEVICE;
    autoCenter.dwData = DIPROPAUTOCENTER_OFF;
    device->SetProperty(DIPROP_AUTOCENTER, &autoCenter.diph);

    DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
    LONG directions[2] = {0, 0};
    DICONSTANTFORCE force{10000};
    DIEFFECT effect{};
    effect.dwSize = sizeof(DIEFFECT);
    effect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    // Lasts until rumble stops it.
    effect.dwDuration = INFINITE;
    effect.dwSamplePeriod = 0;
    effect.dwGain = 10000;
    effect.dwTriggerButton = DIEB_NOTRIGGER;
    effect.dwTriggerRepeatInterval = 0;
    effect.cAxes = 2;
    effect.rgdwAxes = axes;
    effect.rglDirection = directions;
    effect.lpEnvelope = nullptr;
    effect.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
    effect.lpvTypeSpecificParams = &force;
    effect.dwStartDelay = 0;
    if(FAILED(device->CreateEffect(GUID_ConstantForce, &effect, &pad.effect, nullptr))) pad.effect = nullptr;
  }

  using Joypad = molv::HID::Joypad;
  // poll writes by index into these inputs, so their counts must match its loops: 6 axes, 4 hats
  // of two directions each, 128 buttons.
  for(uint32_t n = 0; n < 6; n++) (*pad.hid)[Joypad::Axis].append(molv::string{n});
  for(uint32_t n = 0; n < 8; n++) (*pad.hid)[Joypad::Hat].append(molv::string{n});
  for(uint32_t n = 0; n < 128; n++) (*pad.hid)[Joypad::Button].append(molv::string{n});

  // The stored pad now owns the device reference, which terminate releases; the member is only
  // cleared.
  joypads.append(pad);
  device = nullptr;
  return DIENUM_CONTINUE;
}

// Asks for the full 16-bit range, which scale passes through unchanged.
auto CALLBACK InputJoypadDirectInput::enumAxesCallback(const DIDEVICEOBJECTINSTANCEW* object, void* part) -> BOOL {
  auto& self = *(InputJoypadDirectInput*)part;
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof(DIPROPRANGE);
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwObj = object->dwType;
  range.diph.dwHow = DIPH_BYID;
  range.lMin = -32768;
  range.lMax = +32767;
  if(SUCCEEDED(self.device->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_CONTINUE;

  // The device keeps its own range: read it, so poll can scale from it.
  // Without an answer assume DirectInput's default, 0..65535.
  Range kept{0, 65535};
  DIPROPRANGE current{};
  current.diph.dwSize = sizeof(DIPROPRANGE);
  current.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  current.diph.dwObj = object->dwType;
  current.diph.dwHow = DIPH_BYID;
  // An empty or reversed range is refused, since scale divides by its width.
  if(SUCCEEDED(self.device->GetProperty(DIPROP_RANGE, &current.diph)) && current.lMax > current.lMin) {
    kept = {current.lMin, current.lMax};
  }
  uint32_t axis = object->dwOfs / sizeof(LONG);
  // Offset 8 gives entry 2, the range poll applies to lZ. Offsets beyond the six axes are ignored.
  if(self.setup && object->dwOfs % sizeof(LONG) == 0 && axis < 6) self.setup->ranges[axis] = kept;
  return DIENUM_CONTINUE;
}

auto CALLBACK InputJoypadDirectInput::enumActuatorsCallback(const DIDEVICEOBJECTINSTANCEW*, void* part) -> BOOL {
  ((InputJoypadDirectInput*)part)->effects++;
  return DIENUM_CONTINUE;
}

// Maps the range's ends to -32768 and 32767. In 0..1023, 512 gives 512 * 65535 / 1023 - 32768 =
// 31. The 64-bit arithmetic keeps the product from overflowing.
auto InputJoypadDirectInput::scale(int32_t value, Range range) -> int16_t {
  int64_t result = value;
  if(range.minimum != -32768 || range.maximum != 32767) {
    result = (int64_t(value) - range.minimum) * 65535 / (int64_t(range.maximum) - range.minimum) - 32768;
  }
  if(result < -32768) return -32768;
  if(result > 32767) return 32767;
  return int16_t(result);
}

// The angle is in hundredths of a degree, clockwise from up. The bounds overlap on the diagonals:
// 4500 sets both y = -32767 and x = 32767, while 9000 sets x alone.
auto InputJoypadDirectInput::hat(DWORD angle, int16_t& x, int16_t& y) -> void {
  x = 0, y = 0;
  if(angle >= 36000) return;  // centred: 65535 or any other value out of range
  if(angle >= 31500 || angle <= 4500) y = -32767;
  if(angle >= 4500 && angle <= 13500) x = +32767;
  if(angle >= 13500 && angle <= 22500) y = +32767;
  if(angle >= 22500 && angle <= 31500) x = -32767;
}

auto InputJoypadDirectInput::poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void {
  using Joypad = molv::HID::Joypad;
  for(auto& pad : joypads) {
    // A pad is not acquired at setup, so its first poll normally does it here, as does one after
    // the device was lost.
    if(FAILED(pad.device->Poll())) pad.device->Acquire();
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof(state));
    // An unreadable pad keeps its last values and is missing from this poll's list.
    if(FAILED(pad.device->GetDeviceState(sizeof(DIJOYSTATE2), &state))) continue;

    LONG axes[6] = {state.lX, state.lY, state.lZ, state.lRx, state.lRy, state.lRz};
    for(uint32_t n = 0; n < 6; n++) kestrin::assign(input, pad.hid, Joypad::Axis, n, scale(axes[n], pad.ranges[n]));

    for(uint32_t n = 0; n < 4; n++) {
      int16_t x, y;
      hat(state.rgdwPOV[n], x, y);
      // Each hat takes two inputs, x then y: hat 3 writes 6 and 7.
      kestrin::assign(input, pad.hid, Joypad::Hat, n * 2 + 0, x);
      kestrin::assign(input, pad.hid, Joypad::Hat, n * 2 + 1, y);
    }

    for(uint32_t n = 0; n < 128; n++) kestrin::assign(input, pad.hid, Joypad::Button, n, state.rgbButtons[n] != 0);

    devices.append(pad.hid);
  }
}

auto InputJoypadDirectInput::rumble(const Pad& pad, bool enable) -> void {
  if(!pad.effect) return;
  if(enable) pad.effect->Start(1, 0);
  else pad.effect->Stop();
}

// Effects are released before the device that made them. The DirectInput object is only forgotten,
// not released here.
auto InputJoypadDirectInput::terminate() -> void {
  for(auto& pad : joypads) {
    pad.device->Unacquire();
    if(pad.effect) pad.effect->Release();
    pad.device->Release();
  }
  joypads.reset();
  context = nullptr;
}

}
