#pragma once

// Headless::Host: the console's host for tests and benchmarks, with no window,
// sound device or controller. It answers the core as the front end does: the
// inserted game file becomes a manifest and the ROM files, served by name
// with the built-in board database and the sound CPU's boot program; then it
// runs frames through SuperFamicom::Interface and keeps what came out: the
// last picture, the sound of the last run and every file request.
//
// A Super Game Boy cartridge's Game Boy game is served as the "Game Boy"
// medium (path 2) with its manifest, ROM and battery file; what the core
// writes back is kept by name.
//
// The console is one set of global objects, so one host exists at a time;
// it makes itself the platform while it lives and gives the old one back.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <emulator/platform.hpp>
#include <frontend/program/game-records.hpp>
#include <headless/frame.hpp>
#include <headless/picture.hpp>
#include <superfamicom/interface/interface.hpp>

namespace Headless {

class Host final : public Emulator::Platform {
public:
  // A file request of the core, as asked and as answered.
  struct Request {
    uint32_t pathID = 0;
    std::string name;
    bool write = false;
    bool required = false;
    bool served = false;
  };

  // Starts from the core's default options.
  Host();
  // Unloads the game and gives the platform back.
  ~Host();
  Host(const Host&) = delete;
  auto operator=(const Host&) -> Host& = delete;

  // The game to load: a .sfc/.smc file, or an image with the location it
  // stands for. False for a file that cannot be read or an image too small.
  auto insert(const std::string& path) -> bool;
  auto insert(molv::vector<uint8_t> image, const molv::string& location) -> bool;
  // The Game Boy game that a Super Game Boy cartridge asks for as its "Game
  // Boy" medium, with the battery file it finds beside it (none when empty).
  // False for an image too small to be a Game Boy cartridge.
  auto insertGameBoy(molv::vector<uint8_t> image, std::vector<uint8_t> save = {}) -> bool;
  // What the core last wrote to a file of a medium; null when it wrote none.
  auto written(uint32_t pathID, const std::string& name) const -> const std::vector<uint8_t>*;
  // One core option ("Hacks/PPU/Fast", "true"), through the interface.
  auto configure(const molv::string& name, const molv::string& value) -> bool;
  // The core loads the inserted game through this host, then powers on.
  auto boot() -> bool;
  // Emulates frames; the sound kept is that of this call only.
  auto run(uint32_t frames = 1) -> void;
  // Emulates up to frames frames, stopping after the first one at whose end
  // done() holds. True when it held.
  auto runUntil(uint32_t frames, const std::function<bool ()>& done) -> bool;
  // A byte as the main processor's bus gives it (I/O registers answer too).
  auto read(uint32_t address) -> uint8_t;
  auto readWord(uint32_t address) -> uint16_t { return uint16_t(read(address) | read(address + 1) << 8); }
  // Holds a gamepad input (its index in the Gamepad's input list) on a port.
  auto press(uint32_t port, uint32_t input, bool pressed) -> void;

  auto interface() -> SuperFamicom::Interface& { return console; }
  auto game() const -> const GameRecords::SuperFamicomGame& { return record; }
  auto frame() const -> const Frame& { return last; }
  auto picture() const -> Picture { return Picture::fromFrame(last); }
  auto framesRun() const -> uint64_t { return emulated; }
  // Interleaved output frames of the mixer, channels() values each.
  auto samples() const -> const std::vector<double>& { return sound; }
  auto channels() const -> uint32_t { return soundChannels; }
  auto requests() const -> const std::vector<Request>& { return log; }

  // Benchmarks count pictures and sound without keeping copies.
  bool keepFrames = true;
  bool keepSamples = true;

  // Emulator::Platform
  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
    -> molv::shared_pointer<molv::vfs::file> override;
  auto load(uint32_t id, const molv::string& name, const molv::string& type,
            const molv::vector<molv::string>& options) -> Load override;
  auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
    -> void override;
  auto audioFrame(const double* samples, uint32_t channels) -> void override;
  auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t override;

private:
  auto serve(uint32_t id, const molv::string& name, bool write) -> molv::shared_pointer<molv::vfs::file>;

  SuperFamicom::Interface console;
  Emulator::Platform* previous = nullptr;
  GameRecords::SuperFamicomGame record;
  GameRecords::GameBoyGame gameBoy;
  std::vector<uint8_t> gameBoySave;
  std::map<std::pair<uint32_t, std::string>, std::vector<uint8_t>> writes;
  Frame last;
  uint64_t emulated = 0;
  std::vector<double> sound;
  uint32_t soundChannels = 0;
  std::vector<Request> log;
  uint32_t buttons[2] = {};  // bit n: Gamepad input n held, by port
};

}
