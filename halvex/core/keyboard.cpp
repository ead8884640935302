#include <halvex/core/keyboard.hpp>

#include <halvex/core/backend.hpp>

namespace halvex {

namespace {

// Windows virtual-key codes.
namespace vk {
enum : uint8_t {
  Back = 0x08, Tab = 0x09, Return = 0x0d, Pause = 0x13, Capital = 0x14, Escape = 0x1b, Space = 0x20,
  Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
  Snapshot = 0x2c, Insert = 0x2d, Delete = 0x2e, LeftWindows = 0x5b, RightWindows = 0x5c, Apps = 0x5d,
  Numpad0 = 0x60, Numpad9 = 0x69, Multiply = 0x6a, Add = 0x6b, Subtract = 0x6d, Decimal = 0x6e, Divide = 0x6f,
  F1 = 0x70, NumLock = 0x90, Scroll = 0x91,
  LeftShift = 0xa0, RightShift = 0xa1, LeftControl = 0xa2, RightControl = 0xa3, LeftMenu = 0xa4, RightMenu = 0xa5,
  Oem1 = 0xba, OemPlus = 0xbb, OemComma = 0xbc, OemMinus = 0xbd, OemPeriod = 0xbe, Oem2 = 0xbf, Oem3 = 0xc0,
  Oem4 = 0xdb, Oem5 = 0xdc, Oem6 = 0xdd, Oem7 = 0xde,
};
}

auto pair(uint8_t first, uint8_t second) -> uint16_t { return uint16_t(second) << 8 | first; }

struct Key {
  const char* name;
  uint16_t code;
};

auto table() -> const molv::vector<Key>& {
  static const molv::vector<Key> keys = [] {
    molv::vector<Key> list;
    list.append({"Escape", vk::Escape});
    static const char* functionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for(uint8_t n = 0; n < 12; n++) list.append({functionKeys[n], uint16_t(vk::F1 + n)});
    list.append({"PrintScreen", vk::Snapshot});
    list.append({"ScrollLock", vk::Scroll});
    list.append({"Pause", vk::Pause});
    list.append({"Insert", vk::Insert});
    list.append({"Delete", vk::Delete});
    list.append({"Home", vk::Home});
    list.append({"End", vk::End});
    list.append({"PageUp", vk::Prior});
    list.append({"PageDown", vk::Next});
    list.append({"Up", vk::Up});
    list.append({"Down", vk::Down});
    list.append({"Left", vk::Left});
    list.append({"Right", vk::Right});
    list.append({"Grave", vk::Oem3});
    static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for(auto digit : digits) list.append({digit, uint8_t(digit[0])});
    list.append({"Dash", vk::OemMinus});
    list.append({"Equal", vk::OemPlus});
    list.append({"Backspace", vk::Back});
    list.append({"Tab", vk::Tab});
    list.append({"CapsLock", vk::Capital});
    list.append({"LeftEnter", vk::Return});
    list.append({"LeftShift", vk::LeftShift});
    list.append({"RightShift", vk::RightShift});
    list.append({"LeftControl", vk::LeftControl});
    list.append({"RightControl", vk::RightControl});
    list.append({"LeftAlt", vk::LeftMenu});
    list.append({"RightAlt", vk::RightMenu});
    list.append({"LeftSuper", vk::LeftWindows});
    list.append({"RightSuper", vk::RightWindows});
    list.append({"Menu", vk::Apps});
    list.append({"Space", vk::Space});
    list.append({"OpenBracket", vk::Oem4});
    list.append({"CloseBracket", vk::Oem6});
    list.append({"Backslash", vk::Oem5});
    list.append({"Semicolon", vk::Oem1});
    list.append({"Apostrophe", vk::Oem7});
    list.append({"Comma", vk::OemComma});
    list.append({"Period", vk::OemPeriod});
    list.append({"Slash", vk::Oem2});
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for(auto letter : letters) list.append({letter, uint8_t(letter[0])});
    list.append({"NumLock", vk::NumLock});
    list.append({"Divide", vk::Divide});
    list.append({"Multiply", vk::Multiply});
    list.append({"Subtract", vk::Subtract});
    list.append({"Add", vk::Add});
    // The keypad's Enter has no virtual key of its own.
    list.append({"RightEnter", 0});
    list.append({"Point", vk::Decimal});
    static const char* keypad[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Zero"};
    for(uint8_t n = 0; n < 10; n++) list.append({keypad[n], uint16_t(n < 9 ? vk::Numpad0 + 1 + n : vk::Numpad0)});
    list.append({"Shift", pair(vk::LeftShift, vk::RightShift)});
    list.append({"Control", pair(vk::LeftControl, vk::RightControl)});
    list.append({"Alt", pair(vk::LeftMenu, vk::RightMenu)});
    list.append({"Super", pair(vk::LeftWindows, vk::RightWindows)});
    list.append({"Enter", vk::Return});
    return list;
  }();
  return keys;
}

auto hotkeyList() -> molv::vector<Hotkey>& {
  static molv::vector<Hotkey> list;
  return list;
}

}

Hotkey::Hotkey() : _state(new State) {}

Hotkey::Hotkey(const molv::string& sequence) : Hotkey() { setSequence(sequence); }

Hotkey::operator bool() const { return _state->sequence.size(); }

auto Hotkey::sequence() const -> molv::string { return _state->sequence; }

auto Hotkey::setSequence(const molv::string& sequence) -> Hotkey& {
  auto& state = *_state;
  state.active = false;
  state.sequence = sequence;
  state.keys.reset();
  state.complete = sequence.size() > 0;
  if(!state.complete) return *this;
  auto& names = Keyboard::keys();
  for(auto& part : sequence.split("+")) {
    auto found = names.find(part);
    if(found) state.keys.append(*found);
    else state.complete = false;
  }
  return *this;
}

auto Hotkey::onPress(const molv::function<void()>& callback) -> Hotkey& { _state->onPress = callback; return *this; }
auto Hotkey::onRelease(const molv::function<void()>& callback) -> Hotkey& { _state->onRelease = callback; return *this; }
auto Hotkey::doPress() const -> void { if(_state->onPress) _state->onPress(); }
auto Hotkey::doRelease() const -> void { if(_state->onRelease) _state->onRelease(); }

auto Keyboard::keys() -> const molv::vector<molv::string>& {
  static const molv::vector<molv::string> names = [] {
    molv::vector<molv::string> list;
    for(auto& key : table()) list.append(key.name);
    return list;
  }();
  return names;
}

auto Keyboard::codes() -> const molv::vector<uint16_t>& {
  static const molv::vector<uint16_t> list = [] {
    molv::vector<uint16_t> codes;
    for(auto& key : table()) codes.append(key.code);
    return codes;
  }();
  return list;
}

auto Keyboard::held(uint16_t code, const molv::function<bool(uint8_t)>& down) -> bool {
  if((code & 0xff) && down(code & 0xff)) return true;
  return code > 0xff && down(code >> 8);
}

auto Keyboard::poll() -> molv::vector<bool> {
  molv::vector<bool> state;
  auto down = [](uint8_t key) { return backend().keyDown(key); };
  for(auto code : codes()) state.append(held(code, down));
  poll(state);
  return state;
}

auto Keyboard::poll(const molv::vector<bool>& state) -> void {
  // A copy: a callback may change the list.
  auto hotkeys = hotkeyList();
  for(auto& hotkey : hotkeys) {
    auto& entry = hotkey.state();
    bool active = entry.complete && !entry.keys.empty();
    for(auto key : entry.keys) {
      if(key >= state.size() || !state[key]) active = false;
    }
    if(active == entry.active) continue;
    entry.active = active;
    if(active) hotkey.doPress();
    else hotkey.doRelease();
  }
}

auto Keyboard::pressed(const molv::string& name) -> bool {
  auto found = keys().find(name);
  if(!found) return false;
  return held(codes()[*found], [](uint8_t key) { return backend().keyDown(key); });
}

auto Keyboard::append(const Hotkey& hotkey) -> void { hotkeyList().append(hotkey); }

auto Keyboard::remove(const Hotkey& hotkey) -> void {
  if(auto found = hotkeyList().find(hotkey)) hotkeyList().remove(*found);
}

auto Keyboard::hotkey(uint32_t index) -> Hotkey {
  if(index < hotkeyList().size()) return hotkeyList()[index];
  return Hotkey();
}

auto Keyboard::hotkeys() -> molv::vector<Hotkey> { return hotkeyList(); }
auto Keyboard::hotkeyCount() -> uint32_t { return hotkeyList().size(); }

auto Keyboard::translate(uint8_t key, bool shift, bool capsLock, bool numLock) -> int {
  switch(key) {
  case vk::Back: return 8;
  case vk::Tab: return 9;
  case vk::Return: return 10;
  case vk::Space: return 32;
  case vk::Multiply: return 42;
  case vk::Add: return 43;
  case vk::Subtract: return 45;
  case vk::Decimal: return 46;
  case vk::Divide: return 47;
  case vk::Oem1: return shift ? 58 : 59;
  case vk::OemPlus: return shift ? 43 : 61;
  case vk::OemComma: return shift ? 60 : 44;
  case vk::OemMinus: return shift ? 95 : 45;
  case vk::OemPeriod: return shift ? 62 : 46;
  case vk::Oem2: return shift ? 63 : 47;
  case vk::Oem3: return shift ? 126 : 96;
  case vk::Oem4: return shift ? 123 : 91;
  case vk::Oem5: return shift ? 124 : 92;
  case vk::Oem6: return shift ? 125 : 93;
  case vk::Oem7: return shift ? 34 : 39;
  }
  if(key >= '0' && key <= '9') {
    // Shift with the digits 0 to 9 on a US layout.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[key - '0'] : key;
  }
  if(key >= 'A' && key <= 'Z') {
    bool upper = shift != capsLock;
    return upper ? key : key + 32;
  }
  if(key >= vk::Numpad0 && key <= vk::Numpad9) return numLock ? '0' + (key - vk::Numpad0) : 0;
  return 0;
}

}
