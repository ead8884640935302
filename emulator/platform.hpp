#pragma once

// Emulator::Platform: the one way the core reaches its host. Files are opened,
// media chosen, pictures and sound handed over and controllers polled only
// through these calls; every default answers "nothing there" and drops output.
// The core calls the global platform from the emulation thread only.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>
#include <molv/vfs/file.hpp>

namespace Emulator {

// Medium ids of load and path ids of open; the host answers load with a
// pathID equal to the id, and path 0 always names the system's own files.
namespace Medium {
  inline constexpr uint32_t System = 0;        // "ipl.rom", "boards.qel"
  inline constexpr uint32_t SuperFamicom = 1;  // "Super Famicom", "sfc"
  inline constexpr uint32_t GameBoy = 2;       // "Game Boy", "gb"
  inline constexpr uint32_t BSMemory = 3;      // "BS Memory", "bs"
  inline constexpr uint32_t SufamiTurboA = 4;  // "Sufami Turbo", "st"
  inline constexpr uint32_t SufamiTurboB = 5;  // "Sufami Turbo", "st"
}

struct Platform {
  // The host's answer to a medium request.
  struct Load {
    bool valid = false;    // false: cancelled or nothing available
    uint32_t pathID = 0;   // passed back as the path id of that medium's files
    molv::string option;   // the offered option the host chose, or empty
  };

  // Folder of a medium.
  virtual auto path(uint32_t id) -> molv::string { (void)id; return {}; }
  // One file of a medium by its plain name; null when the host has none.
  // required marks data without which the medium cannot run.
  virtual auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required = false)
    -> molv::shared_pointer<molv::vfs::file> {
    (void)id, (void)name, (void)mode, (void)required;
    return {};
  }
  // Asks the host for a medium; type is its file extension.
  virtual auto load(uint32_t id, const molv::string& name, const molv::string& type,
                    const molv::vector<molv::string>& options = {}) -> Load {
    (void)id, (void)name, (void)type, (void)options;
    return {};
  }
  // A finished picture of 15-bit colours, valid only during the call.
  virtual auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale) -> void {
    (void)data, (void)pitch, (void)width, (void)height, (void)scale;
  }
  // One mixed output frame of channels samples in -1..+1, valid only during the call.
  virtual auto audioFrame(const double* samples, uint32_t channels) -> void { (void)samples, (void)channels; }
  // A button (non-zero: pressed) or an axis (movement since the last poll).
  virtual auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
    (void)port, (void)device, (void)input;
    return 0;
  }
  virtual auto inputRumble(uint32_t port, uint32_t device, uint32_t input, bool enable) -> void {
    (void)port, (void)device, (void)input, (void)enable;
  }
  // The switch value a cartridge with DIP switches reads.
  virtual auto dipSettings(molv::Markup::Node node) -> uint32_t { (void)node; return 0; }
  virtual auto notify(const molv::string& text) -> void { (void)text; }
};

// The host sets this to itself at start-up. Until then it points at a
// platform with every default, so that a core used without a host (tools,
// tests) drops its output instead of following a null pointer.
extern Platform* platform;

}
