/*
 * Turns raw mouse records into one HID mouse and ties the cursor to the context window. The
 * raw-input thread adds motion, wheel and button changes to shared sums; poll, on the program's
 * side, takes them under the same lock and starts them again from zero. Capture is separate from
 * this: acquire and release hide and show the cursor, and confine limits it to the window.
 */
#include <kestrin/input/assign.hpp>
#include <kestrin/input/mouse.hpp>
#include <kestrin/input/raw-input.hpp>
#include <kestrin/wine.hpp>

namespace kestrin {

namespace {

auto saturatingAdd(int32_t sum, int32_t delta) -> int32_t {
  // Added in 64 bits, so the sum itself cannot overflow: 2147483647 + 1 is 2147483648 here and
  // comes back as 2147483647.
  int64_t result = int64_t(sum) + delta;
  if(result > INT32_MAX) return INT32_MAX;
  if(result < INT32_MIN) return INT32_MIN;
  return int32_t(result);
}

auto saturate16(int32_t value) -> int16_t {
  if(value > INT16_MAX) return INT16_MAX;
  if(value < INT16_MIN) return INT16_MIN;
  return int16_t(value);
}

}

InputMouseRawInput::InputMouseRawInput(Input& input) : input(input), hid(new molv::HID::Mouse) {}

auto InputMouseRawInput::initialize(HWND window) -> bool {
  if(!window) return false;
  handle = window;
  hid->setID(0);
  hid->setVendorID(0);
  hid->setProductID(2);
  auto& axes = (*hid)[molv::HID::Mouse::Axis];
  auto& buttonGroup = (*hid)[molv::HID::Mouse::Button];
  // Emptied before the names are appended, so a repeated initialize does not double the inputs.
  axes.reset();
  buttonGroup.reset();
  for(auto name : {"X", "Y", "Z"}) axes.append(name);
  for(auto name : {"Left", "Middle", "Right", "Up", "Down"}) buttonGroup.append(name);

  // The raw-input thread may already be delivering records, so the sums are cleared and the
  // callback installed in one locked step.
  RawInputLock lock;
  relativeX = relativeY = relativeZ = 0;
  for(auto& button : buttons) button = false;
  rawInput.updateMouse = molv::function<void(RAWINPUT*)>(&InputMouseRawInput::update, this);
  return true;
}

auto InputMouseRawInput::terminate() -> void {
  // The lock can be used only once raw input has started; the capture is given up either way.
  if(rawInput.running) {
    RawInputLock lock;
    rawInput.updateMouse = nullptr;
  }
  release();
}

auto InputMouseRawInput::update(RAWINPUT* record) -> void {
  auto& mouse = record->data.mouse;
  // Absolute records carry positions, not distances, so they add no motion; their wheel and button
  // changes still count.
  if(!(mouse.usFlags & MOUSE_MOVE_ABSOLUTE)) {
    relativeX = saturatingAdd(relativeX, mouse.lLastX);
    relativeY = saturatingAdd(relativeY, mouse.lLastY);
  }
  uint16_t flags = mouse.usButtonFlags;
  // The wheel data is an unsigned field holding a signed amount: 0xff88 becomes -120, one notch
  // back.
  if(flags & RI_MOUSE_WHEEL) relativeZ = saturatingAdd(relativeZ, (int16_t)mouse.usButtonData);
  static constexpr uint16_t Down[5] = {RI_MOUSE_LEFT_BUTTON_DOWN, RI_MOUSE_RIGHT_BUTTON_DOWN, RI_MOUSE_MIDDLE_BUTTON_DOWN, RI_MOUSE_BUTTON_4_DOWN, RI_MOUSE_BUTTON_5_DOWN};
  static constexpr uint16_t Up[5] = {RI_MOUSE_LEFT_BUTTON_UP, RI_MOUSE_RIGHT_BUTTON_UP, RI_MOUSE_MIDDLE_BUTTON_UP, RI_MOUSE_BUTTON_4_UP, RI_MOUSE_BUTTON_5_UP};
  for(uint32_t n = 0; n < 5; n++) {
    if(flags & Down[n]) buttons[n] = true;
    if(flags & Up[n]) buttons[n] = false;
  }
}

auto InputMouseRawInput::poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void {
  int32_t x, y, z;
  bool held[5];
  {
    // Held only for the copy and the reset, so no motion is lost or counted twice and the
    // raw-input thread is not kept waiting during the assignments.
    RawInputLock lock;
    x = relativeX, y = relativeY, z = relativeZ;
    for(uint32_t n = 0; n < 5; n++) held[n] = buttons[n];
    relativeX = relativeY = relativeZ = 0;
  }
  // Before the first initialize the device has no inputs to assign.
  if((*hid)[molv::HID::Mouse::Axis].size() != 3) return devices.append(hid);
  assign(molv::HID::Mouse::Axis, 0, saturate16(x));
  assign(molv::HID::Mouse::Axis, 1, saturate16(y));
  assign(molv::HID::Mouse::Axis, 2, saturate16(z));
  // Inputs are Left, Middle, Right, Up, Down; "Up" is the fifth button.
  assign(molv::HID::Mouse::Button, 0, held[0]);
  // The held array runs left, right, middle, so right goes to input 2 and middle to input 1.
  assign(molv::HID::Mouse::Button, 2, held[1]);
  assign(molv::HID::Mouse::Button, 1, held[2]);
  assign(molv::HID::Mouse::Button, 4, held[3]);
  assign(molv::HID::Mouse::Button, 3, held[4]);
  devices.append(hid);
}

auto InputMouseRawInput::assign(uint32_t group, uint32_t index, int16_t value) -> void {
  kestrin::assign(input, hid, group, index, value);
}

// The cursor is confined only where a confinement changes something: a
// window over the whole screen confines nothing, and a confinement already
// in force is left alone. Under Wine each change maps or unmaps the desktop
// process's clipping window, so none is made once that process has ended:
// the cursor then stays free rather than the program ending.
auto InputMouseRawInput::confine(const RECT& window) -> void {
  if(wineDesktopEnded()) return;
  RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  RECT wanted, current;
  // A window wholly off the screen has no overlap and is treated like one that covers the screen.
  if(!IntersectRect(&wanted, &window, &screen)) wanted = screen;
  if(!GetClipCursor(&current)) current = screen;
  if(EqualRect(&wanted, &current)) return;
  // With a window from -10,-10 to 1930,1090 on a 1920 by 1080 screen the overlap is the whole
  // screen, so a confinement of ours is lifted instead of a new one set.
  if(EqualRect(&wanted, &screen)) return unconfine();
  ClipCursor(&wanted);
  confined = true;
}

auto InputMouseRawInput::unconfine() -> void {
  // Only a confinement made here is lifted, not one set by another program.
  if(!confined) return;
  confined = false;
  if(wineDesktopEnded()) return;
  ClipCursor(nullptr);
}

auto InputMouseRawInput::acquired() -> bool {
  if(!handle) return false;
  // More than a query: while acquired, each call takes focus and capture again and fits the
  // confinement to where the window is now.
  if(isAcquired) {
    SetFocus(handle);
    SetCapture(handle);
    RECT rectangle;
    GetWindowRect(handle, &rectangle);
    confine(rectangle);
  }
  return GetCapture() == handle;
}

auto InputMouseRawInput::acquire() -> bool {
  if(!handle) return false;  // no window yet: nothing to capture for
  // ShowCursor keeps a count, so the flag makes sure one hide is matched by one show in release,
  // however often acquire is called.
  if(!isAcquired) {
    isAcquired = true;
    ShowCursor(FALSE);
  }
  return acquired();
}

auto InputMouseRawInput::release() -> bool {
  if(isAcquired) {
    isAcquired = false;
    ReleaseCapture();
    unconfine();
    ShowCursor(TRUE);
  }
  return true;
}

}
