#pragma once

// The keyboard: a fixed vocabulary of key names whose index identifies a key
// everywhere, the Windows virtual-key code behind each name, key-state
// polling, the translation of key messages into character codes, and
// hotkeys (names joined by "+") with press and release callbacks.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex {

struct Hotkey {
  Hotkey();
  Hotkey(const molv::string& sequence);

  // Set when it has a sequence text.
  explicit operator bool() const;
  // The same hotkey: copies share one state.
  auto operator==(const Hotkey& other) const -> bool { return _state.data() == other._state.data(); }

  auto sequence() const -> molv::string;
  // Splits at "+" and looks every part up by exact name. A sequence with a
  // part that names no key, or with no keys at all, is never held.
  auto setSequence(const molv::string& sequence = "") -> Hotkey&;
  auto onPress(const molv::function<void()>& callback = {}) -> Hotkey&;
  auto onRelease(const molv::function<void()>& callback = {}) -> Hotkey&;
  auto doPress() const -> void;
  auto doRelease() const -> void;

  struct State {
    bool active = false;
    molv::vector<uint32_t> keys;
    // Every part of the sequence named a key.
    bool complete = false;
    molv::function<void()> onPress;
    molv::function<void()> onRelease;
    molv::string sequence;
  };

  auto state() const -> State& { return *_state; }

private:
  molv::shared_pointer<State> _state;
};

struct Keyboard {
  // The key names, in index order.
  static auto keys() -> const molv::vector<molv::string>&;
  // One code per key name: a virtual key in the low byte, a second one
  // (for names that stand for either of two keys) in the high byte; 0 is no key.
  static auto codes() -> const molv::vector<uint16_t>&;
  // The code is held, given which virtual keys are down.
  static auto held(uint16_t code, const molv::function<bool(uint8_t)>& down) -> bool;

  // One flag per key name from the backend's key state; then the hotkeys.
  static auto poll() -> molv::vector<bool>;
  // Drives the hotkeys from a given key state (one flag per key name).
  static auto poll(const molv::vector<bool>& state) -> void;
  // False for a name not in the list.
  static auto pressed(const molv::string& name) -> bool;
  static auto released(const molv::string& name) -> bool { return !pressed(name); }

  static auto append(const Hotkey& hotkey) -> void;
  // The first entry that is the same hotkey.
  static auto remove(const Hotkey& hotkey) -> void;
  // A new empty hotkey, not in the list, when the index is out of range.
  static auto hotkey(uint32_t index) -> Hotkey;
  static auto hotkeys() -> molv::vector<Hotkey>;
  static auto hotkeyCount() -> uint32_t;

  // The character code of a key message: ASCII, Enter giving 10; 0 for keys without one.
  static auto translate(uint8_t virtualKey, bool shift, bool capsLock, bool numLock) -> int;
};

}
