#pragma once

// Runner: the main loop's work for one pass: whether the emulation runs
// now, the rewind machine (snapshots every few frames while playing, steps
// back through them while rewinding), one emulated frame or a run-ahead
// of up to four frames, and the periodic save of cartridge memory. It
// talks only to the emulator and to a small shell, so the finished front
// end wires it to its windows and drivers and tests drive it directly.

#include <cstdint>

#include <emulator/interface.hpp>
#include <molv/serializer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

// What one pass needs of the windows, the drivers and the clock.
struct RunnerShell {
  virtual ~RunnerShell() = default;

  // A modal window loop runs: nothing is emulated.
  virtual auto modal() -> bool { return false; }
  // The toolkit is quitting.
  virtual auto quitting() -> bool { return false; }
  // The run mode items: "Pause Emulation" and "Frame Advance" checked.
  virtual auto paused() -> bool { return false; }
  virtual auto frameAdvance() -> bool { return false; }
  // Full screen, or the main window in the foreground.
  virtual auto focused() -> bool { return true; }
  // The held Fast Forward and Rewind hotkeys.
  virtual auto fastForwarding() -> bool { return false; }
  virtual auto rewinding() -> bool { return false; }
  // Status texts, the video driver's poll, the input poll with the hotkeys.
  virtual auto updateStatus() -> void {}
  virtual auto pollVideo() -> void {}
  virtual auto pollInput() -> void {}
  virtual auto clearAudio() -> void {}
  virtual auto sleep(uint32_t microseconds) -> void { (void)microseconds; }
  // Wall-clock seconds since 1970.
  virtual auto seconds() -> uint64_t { return 0; }
  // The translated text of a key, and the status-bar message.
  virtual auto translate(const molv::string& key) -> molv::string { return key; }
  virtual auto showMessage(const molv::string& text) -> void { (void)text; }
};

struct Runner {
  // How a pass ended.
  enum class Pass : uint32_t { Modal, Inactive, Ran };

  struct Rewind {
    uint32_t mode = 0;  // 0 playing (snapshots taken), 1 rewinding (restored)
    molv::vector<molv::serializer> history;  // oldest first
    uint32_t length = 0;
    uint32_t frequency = 0;  // 0: rewind off
    uint32_t counter = 0;
  };

  // Rewind/Length's range, as the settings file holds it: a value set
  // beyond it would let the history eat the memory.
  static constexpr uint32_t MinimumLength = 10;
  static constexpr uint32_t MaximumLength = 320;
  // Frames run ahead of the kept state at most.
  static constexpr uint32_t MaximumRunAhead = 4;

  // One pass of the main loop; locked is the program's own modal lock.
  auto pass(bool locked) -> Pass;
  // No frame is to be emulated now.
  auto inactive(bool locked) -> bool;

  auto rewindMode(uint32_t mode) -> void;
  // Empties the history and reads the rewind settings again.
  auto rewindReset() -> void;
  // One step of the rewind machine; before every emulated frame.
  auto rewindRun() -> void;
  // One visible frame: plain, or run ahead by Emulator/RunAhead/Frames.
  auto frame() -> void;

  Emulator::Interface* emulator = nullptr;
  RunnerShell* shell = nullptr;

  Rewind rewind;
  // Set in frame-advance mode after every picture; the hotkey clears it.
  bool frameAdvanceLock = false;
  // A movie records or plays: rewind and run-ahead would break its log.
  bool movieActive = false;
  uint64_t autoSaveTime = 0;

private:
  auto runAhead(uint32_t frames) -> void;
  // The last run-ahead snapshot came out empty.
  bool snapshotsFail = false;
  RunnerShell _quiet;
  auto ui() -> RunnerShell& { return shell ? *shell : _quiet; }
};
