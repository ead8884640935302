#pragma once

// The keyboard part of the Windows input driver: 102 keys read through raw
// input, each told apart by its scan code and whether it came with the E0
// prefix. NumLock and Pause have no entry and are never reported. A key
// that goes down and up again between two polls still reaches them: it is
// reported held for a while (TapHold). A key let go while another
// program had the keyboard may never reach raw input: when the program
// comes back, such keys are brought in line with the system's own state,
// and so, every CheckEvery milliseconds, is a key held through a whole
// such while without a new press.

#include <kestrin/input.hpp>

#include <windows.h>

namespace kestrin {

struct InputKeyboardRawInput {
  struct Key {
    uint16_t code;  // scan code set 1 make code, without prefix
    uint16_t flag;  // 0, or RI_KEY_E0 for keys sent with the E0 prefix
    molv::string name;
    bool value;
    bool seen;        // a poll has reported this press
    bool tapped;      // went down and up between two polls
    uint32_t tapPolls;  // polls that have reported the tap
    uint64_t downAt;  // GetTickCount64 at the press
    uint32_t presses;  // counts the presses, to tell a new one from the last
    uint32_t pressesBack;  // presses when the program had the keyboard back
  };
  // A tap that no poll saw is reported held for two polls at least (the
  // program's own, then the one of the game's next controller read) and
  // for TapHold milliseconds from the press.
  static constexpr uint64_t TapHold = 40;
  // Under Wine a release typed as another program's window goes (Alt+F4)
  // can reach neither raw input nor the program's activation.
  static constexpr uint64_t CheckEvery = 250;

  explicit InputKeyboardRawInput(Input& input);

  // Installs the callback and builds the key list and the device's inputs
  // from empty.
  auto initialize() -> bool;
  auto terminate() -> void;
  // On the raw-input thread, under the raw-input mutex.
  auto update(RAWINPUT* record) -> void;
  auto poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void;
  // The program has the keyboard again: at the next poll every key held
  // here that the system reads as up is released. Done at the poll, not at
  // once, so that key events still queued for the program (Wine's own
  // catching up among them) are in the system's state by then.
  // Only keys pressed before then are looked at: one pressed since is held
  // for real, whatever a stale system state says.
  auto resynchronize() -> void;

  Input& input;
  molv::vector<Key> keys;
  molv::shared_pointer<molv::HID::Keyboard> hid;
  bool behind = false;
  uint64_t checkedAt = 0;  // the clock when held keys were last asked about
  // Milliseconds, GetTickCount64 unless a test sets its own.
  uint64_t (*clock)() = systemClock;
  static auto systemClock() -> uint64_t;

private:
  auto releaseMissed() -> void;
  auto lookedAt() -> void;
};

}
