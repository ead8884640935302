#pragma once

// Runner: the main loop's work for one pass: whether the emulation runs
// now, the rewind machine (snapshots every few frames while playing, steps
// back through them while rewinding), one emulated frame or a run-ahead
// of up to four frames, and the periodic save of cartridge memory. It
// talks only to the emulator and to a small host, so the program wires it
// to its windows and drivers and tests drive it directly.

#include <cstdint>

#include <emulator/interface.hpp>
#include <frontend/input/window-state.hpp>
#include <molv/serializer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

// What one pass needs of the windows, the drivers and the clock.
struct RunnerHost {
  virtual ~RunnerHost() = default;

  // The toolkit is quitting.
  virtual auto quitting() -> bool = 0;
  // The program's run mode.
  virtual auto paused() -> bool = 0;
  virtual auto frameAdvance() -> bool = 0;
  // The held Fast Forward and Rewind hotkeys.
  virtual auto fastForwarding() -> bool = 0;
  virtual auto rewinding() -> bool = 0;
  // Status texts, the video driver's poll, the input poll with the hotkeys.
  virtual auto updateStatus() -> void = 0;
  virtual auto pollVideo() -> void = 0;
  virtual auto pollInput() -> void = 0;
  virtual auto clearAudio() -> void = 0;
  virtual auto sleep(uint32_t microseconds) -> void = 0;
  // Wall-clock seconds since 1970.
  virtual auto seconds() -> uint64_t = 0;
  // A status-bar message of a translation key.
  virtual auto showMessage(const char* key) -> void = 0;
};

struct Runner {
  // How a pass ended.
  enum class Pass : uint32_t { Modal, Inactive, Ran };

  struct Rewind {
    // Playing takes snapshots, rewinding restores them.
    enum Mode : uint32_t { Playing, Rewinding };
    Mode mode = Playing;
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

  auto rewindMode(Rewind::Mode mode) -> void;
  // Empties the history and reads the rewind settings again.
  auto rewindReset() -> void;
  // One step of the rewind machine; before every emulated frame.
  auto rewindRun() -> void;
  // One visible frame: plain, or run ahead by Emulator/RunAhead/Frames.
  auto frame() -> void;

  Emulator::Interface* emulator = nullptr;
  // Set before any pass; rewindRun and frame reach it only when a
  // message is due or run-ahead is on.
  RunnerHost* host = nullptr;
  WindowState* window = nullptr;

  Rewind rewind;
  // Set in frame-advance mode after every picture; the hotkey clears it.
  bool frameAdvanceLock = false;
  // A movie records or plays: rewind and run-ahead would break its log.
  bool movieActive = false;
  // A pass's frames run: the machine's picture may be half drawn.
  bool framing = false;
  uint64_t autoSaveTime = 0;

private:
  auto runAhead(uint32_t frames) -> void;
  // An unsynchronized state into the kept buffer; false when none is taken.
  auto takeAheadState() -> bool;
  // The last run-ahead snapshot came out empty.
  bool snapshotsFail = false;
  // Run-ahead takes a state every frame: its buffer is kept between them.
  molv::serializer aheadState;
};
