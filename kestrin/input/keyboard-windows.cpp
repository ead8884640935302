#include <kestrin/input/assign.hpp>
#include <kestrin/input/keyboard.hpp>
#include <kestrin/input/raw-input.hpp>

namespace kestrin {

namespace {

struct KeyEntry {
  const char* name;
  uint16_t code;
  uint16_t flag;
};

constexpr uint16_t E0 = RI_KEY_E0;

// Order matters: it numbers the keyboard's inputs in stored bindings.
constexpr KeyEntry KeyTable[] = {
  {"Escape", 0x01, 0}, {"F1", 0x3b, 0}, {"F2", 0x3c, 0}, {"F3", 0x3d, 0}, {"F4", 0x3e, 0},
  {"F5", 0x3f, 0}, {"F6", 0x40, 0}, {"F7", 0x41, 0}, {"F8", 0x42, 0}, {"F9", 0x43, 0},
  {"F10", 0x44, 0}, {"F11", 0x57, 0}, {"F12", 0x58, 0},
  {"PrintScreen", 0x37, E0}, {"ScrollLock", 0x46, 0},
  {"Tilde", 0x29, 0}, {"Num1", 0x02, 0}, {"Num2", 0x03, 0}, {"Num3", 0x04, 0}, {"Num4", 0x05, 0},
  {"Num5", 0x06, 0}, {"Num6", 0x07, 0}, {"Num7", 0x08, 0}, {"Num8", 0x09, 0}, {"Num9", 0x0a, 0},
  {"Num0", 0x0b, 0}, {"Dash", 0x0c, 0}, {"Equal", 0x0d, 0}, {"Backspace", 0x0e, 0},
  {"Insert", 0x52, E0}, {"Delete", 0x53, E0}, {"Home", 0x47, E0}, {"End", 0x4f, E0},
  {"PageUp", 0x49, E0}, {"PageDown", 0x51, E0},
  {"A", 0x1e, 0}, {"B", 0x30, 0}, {"C", 0x2e, 0}, {"D", 0x20, 0}, {"E", 0x12, 0}, {"F", 0x21, 0},
  {"G", 0x22, 0}, {"H", 0x23, 0}, {"I", 0x17, 0}, {"J", 0x24, 0}, {"K", 0x25, 0}, {"L", 0x26, 0},
  {"M", 0x32, 0}, {"N", 0x31, 0}, {"O", 0x18, 0}, {"P", 0x19, 0}, {"Q", 0x10, 0}, {"R", 0x13, 0},
  {"S", 0x1f, 0}, {"T", 0x14, 0}, {"U", 0x16, 0}, {"V", 0x2f, 0}, {"W", 0x11, 0}, {"X", 0x2d, 0},
  {"Y", 0x15, 0}, {"Z", 0x2c, 0},
  {"LeftBracket", 0x1a, 0}, {"RightBracket", 0x1b, 0}, {"Backslash", 0x2b, 0}, {"Semicolon", 0x27, 0},
  {"Apostrophe", 0x28, 0}, {"Comma", 0x33, 0}, {"Period", 0x34, 0}, {"Slash", 0x35, 0},
  {"Keypad1", 0x4f, 0}, {"Keypad2", 0x50, 0}, {"Keypad3", 0x51, 0}, {"Keypad4", 0x4b, 0},
  {"Keypad5", 0x4c, 0}, {"Keypad6", 0x4d, 0}, {"Keypad7", 0x47, 0}, {"Keypad8", 0x48, 0},
  {"Keypad9", 0x49, 0}, {"Keypad0", 0x52, 0}, {"Point", 0x53, 0}, {"Enter", 0x1c, E0},
  {"Add", 0x4e, 0}, {"Subtract", 0x4a, 0}, {"Multiply", 0x37, 0}, {"Divide", 0x35, E0},
  {"CapsLock", 0x3a, 0},
  {"Up", 0x48, E0}, {"Down", 0x50, E0}, {"Left", 0x4b, E0}, {"Right", 0x4d, E0},
  {"Tab", 0x0f, 0}, {"Return", 0x1c, 0}, {"Spacebar", 0x39, 0},
  {"LeftShift", 0x2a, 0}, {"RightShift", 0x36, 0}, {"LeftControl", 0x1d, 0}, {"RightControl", 0x1d, E0},
  {"LeftAlt", 0x38, 0}, {"RightAlt", 0x38, E0}, {"LeftSuper", 0x5b, E0}, {"RightSuper", 0x5c, E0},
  {"Menu", 0x5d, E0},
};
constexpr uint32_t KeyCount = sizeof(KeyTable) / sizeof(KeyTable[0]);

// The virtual keys that a key can stand for in the system's key state; 0
// for none. The E0 keys do not depend on the layout; the keypad's digits
// and point read as navigation keys or, with Num Lock on, as digits.
struct VirtualKeys {
  UINT first = 0;
  UINT second = 0;
};

auto virtualKeys(uint16_t code, uint16_t flag) -> VirtualKeys {
  if(flag == E0) {
    switch(code) {
    case 0x1c: return {VK_RETURN};
    case 0x1d: return {VK_RCONTROL};
    case 0x35: return {VK_DIVIDE};
    case 0x37: return {VK_SNAPSHOT};
    case 0x38: return {VK_RMENU};
    case 0x47: return {VK_HOME};
    case 0x48: return {VK_UP};
    case 0x49: return {VK_PRIOR};
    case 0x4b: return {VK_LEFT};
    case 0x4d: return {VK_RIGHT};
    case 0x4f: return {VK_END};
    case 0x50: return {VK_DOWN};
    case 0x51: return {VK_NEXT};
    case 0x52: return {VK_INSERT};
    case 0x53: return {VK_DELETE};
    case 0x5b: return {VK_LWIN};
    case 0x5c: return {VK_RWIN};
    case 0x5d: return {VK_APPS};
    }
    return {};
  }
  UINT first = MapVirtualKeyW(code, MAPVK_VSC_TO_VK_EX);
  switch(code) {
  case 0x47: return {first, VK_NUMPAD7};
  case 0x48: return {first, VK_NUMPAD8};
  case 0x49: return {first, VK_NUMPAD9};
  case 0x4b: return {first, VK_NUMPAD4};
  case 0x4c: return {first, VK_NUMPAD5};
  case 0x4d: return {first, VK_NUMPAD6};
  case 0x4f: return {first, VK_NUMPAD1};
  case 0x50: return {first, VK_NUMPAD2};
  case 0x51: return {first, VK_NUMPAD3};
  case 0x52: return {first, VK_NUMPAD0};
  case 0x53: return {first, VK_DECIMAL};
  }
  return {first};
}

auto systemDown(UINT virtualKey) -> bool { return virtualKey && (GetAsyncKeyState(int(virtualKey)) & 0x8000); }

}

InputKeyboardRawInput::InputKeyboardRawInput(Input& input) : input(input), hid(new molv::HID::Keyboard) {}

auto InputKeyboardRawInput::initialize() -> bool {
  {
    RawInputLock lock;
    rawInput.updateKeyboard = molv::function<void(RAWINPUT*)>(&InputKeyboardRawInput::update, this);
    keys.reset();
    for(auto& entry : KeyTable) keys.append({entry.code, entry.flag, entry.name, false, false, false, 0, 0, 0, 0});
  }
  hid->setID(0);
  hid->setVendorID(0);
  hid->setProductID(1);
  auto& buttons = (*hid)[molv::HID::Keyboard::Button];
  buttons.reset();
  for(auto& key : keys) buttons.append(key.name);
  return true;
}

auto InputKeyboardRawInput::terminate() -> void {
  if(!rawInput.running) return;  // the thread never started: nothing installed
  RawInputLock lock;
  rawInput.updateKeyboard = nullptr;
}

auto InputKeyboardRawInput::update(RAWINPUT* record) -> void {
  auto& keyboard = record->data.keyboard;
  // E1 records (Pause's first half) belong to no key; the other flag bits
  // (the terminal-server ones among them) say nothing about the key.
  if(keyboard.Flags & RI_KEY_E1) return;
  uint16_t prefix = keyboard.Flags & RI_KEY_E0;
  bool pressed = !(keyboard.Flags & RI_KEY_BREAK);
  for(auto& key : keys) {
    if(key.code != keyboard.MakeCode || key.flag != prefix) continue;
    if(pressed && !key.value) {
      // Auto-repeat makes arrive while the key is held; only the first counts.
      key.seen = false;
      key.downAt = clock();
      key.presses++;
    }
    if(!pressed && key.value && !key.seen) {
      key.tapped = true;
      key.tapPolls = 0;
    }
    key.value = pressed;
  }
}

auto InputKeyboardRawInput::systemClock() -> uint64_t { return GetTickCount64(); }

// Only the keys held here are asked about, and only as the program comes
// back or every CheckEvery milliseconds, so polling rarely calls into the
// system. A key whose virtual key is not known keeps its state.
auto InputKeyboardRawInput::releaseMissed() -> void {
  struct Held {
    uint32_t index;
    uint32_t presses;
  };
  Held held[KeyCount];
  uint32_t count = 0;
  {
    RawInputLock lock;
    for(uint32_t n = 0; n < keys.size() && count < KeyCount; n++) {
      if(keys[n].value && keys[n].presses == keys[n].pressesBack) held[count++] = {n, keys[n].presses};
    }
  }
  if(!count) return;
  Held missed[KeyCount];
  uint32_t missedCount = 0;
  for(uint32_t n = 0; n < count; n++) {
    auto virtualKey = virtualKeys(keys[held[n].index].code, keys[held[n].index].flag);
    if(virtualKey.first && !systemDown(virtualKey.first) && !systemDown(virtualKey.second)) missed[missedCount++] = held[n];
  }
  RawInputLock lock;
  // A key pressed anew since it was asked about stays held.
  for(uint32_t n = 0; n < missedCount; n++) {
    if(keys[missed[n].index].presses == missed[n].presses) keys[missed[n].index].value = false;
  }
}

// From here on only presses before now count as looked at.
auto InputKeyboardRawInput::lookedAt() -> void {
  RawInputLock lock;
  for(auto& key : keys) key.pressesBack = key.presses;
}

auto InputKeyboardRawInput::resynchronize() -> void {
  lookedAt();
  RawInputLock lock;
  behind = true;
}

auto InputKeyboardRawInput::poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void {
  uint64_t now = clock();
  if(behind || now - checkedAt >= CheckEvery) {
    // The press counts are taken again only on the clock: after coming
    // back, a key pressed since is held a whole while before it is asked
    // about.
    bool timed = !behind;
    behind = false;
    checkedAt = now;
    releaseMissed();
    if(timed) lookedAt();
  }
  molv::vector<bool> values;
  {
    RawInputLock lock;
    values.reserve(keys.size());
    for(auto& key : keys) {
      bool held = key.value;
      if(held) key.seen = true;
      if(key.tapped) {
        if(key.tapPolls >= 2 && now - key.downAt >= TapHold) key.tapped = false;
        else {
          held = true;
          key.tapPolls++;
        }
      }
      values.append(held);
    }
  }
  for(uint32_t n = 0; n < values.size(); n++) kestrin::assign(input, hid, molv::HID::Keyboard::Button, n, values[n]);
  devices.append(hid);
}

}
