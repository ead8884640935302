#include <headless/host.hpp>

#include <cstdio>
#include <cstdlib>

#include <frontend/program/heuristics-game-boy.hpp>
#include <headless/medium.hpp>
#include <molv/markup.hpp>
#include <molv/file.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/smp/ipl.hpp>
#include <superfamicom/system/configuration.hpp>

namespace Headless {

namespace {

Host* current = nullptr;

auto memoryFile(const void* data, uint64_t size) -> molv::shared_pointer<molv::vfs::file> {
  return molv::vfs::memory::file::open(data, size);
}

auto memoryFile(const molv::vector<uint8_t>& bytes) -> molv::shared_pointer<molv::vfs::file> {
  return memoryFile(bytes.data(), bytes.size());
}

// A file that keeps what is written into it in the host's record of writes.
class WrittenFile final : public molv::vfs::file {
public:
  explicit WrittenFile(std::vector<uint8_t>& target) : bytes(target) { bytes.clear(); }
  auto size() const -> molv::uint128_t override { return bytes.size(); }
  auto offset() const -> molv::uint128_t override { return position; }
  auto seek(molv::uint128_t offset, uint32_t index) -> void override {
    if(index == 0) position = uint64_t(offset);
    if(index == 1) position += uint64_t(offset);
  }
  auto read() -> uint8_t override { return position < bytes.size() ? bytes[position++] : 0; }
  auto write(uint8_t data) -> void override {
    if(position >= bytes.size()) bytes.resize(position + 1);
    bytes[position++] = data;
  }
  auto flush() -> void override {}

private:
  std::vector<uint8_t>& bytes;
  uint64_t position = 0;
};

}

Host::Host() {
  if(current) {
    fprintf(stderr, "Headless::Host: a second host while one is alive\n");
    abort();
  }
  current = this;
  previous = Emulator::platform;
  Emulator::platform = this;
  SuperFamicom::configuration.reset();
}

Host::~Host() {
  if(console.loaded()) console.unload();
  Emulator::platform = previous;
  current = nullptr;
}

auto Host::insert(const std::string& path) -> bool {
  return insert(molv::file::read(path.c_str()), path.c_str());
}

auto Host::insert(molv::vector<uint8_t> image, const molv::string& location) -> bool {
  return loadSuperFamicom(record, std::move(image), location);
}

auto Host::insertGameBoy(molv::vector<uint8_t> image, std::vector<uint8_t> save) -> bool {
  gameBoy = {};
  gameBoySave = std::move(save);
  if(image.size() < ManifestHeuristics::GameBoy::MinimumSize) return false;
  gameBoy.location = "game.gb";
  gameBoy.manifest = ManifestHeuristics::GameBoy{image, gameBoy.location}.manifest();
  gameBoy.document = molv::qel::unserialize(gameBoy.manifest, "");
  gameBoy.program = std::move(image);
  return true;
}

auto Host::written(uint32_t pathID, const std::string& name) const -> const std::vector<uint8_t>* {
  auto found = writes.find({pathID, name});
  return found == writes.end() ? nullptr : &found->second;
}

auto Host::configure(const molv::string& name, const molv::string& value) -> bool {
  return console.configure(name, value);
}

auto Host::boot() -> bool {
  if(console.loaded()) console.unload();
  if(!console.load()) return false;
  console.power();
  return true;
}

auto Host::run(uint32_t frames) -> void {
  sound.clear();
  for(uint32_t n = 0; n < frames; n++) {
    console.run();
    emulated++;
  }
}

auto Host::runUntil(uint32_t frames, const std::function<bool ()>& done) -> bool {
  sound.clear();
  for(uint32_t n = 0; n < frames; n++) {
    console.run();
    emulated++;
    if(done()) return true;
  }
  return false;
}

auto Host::read(uint32_t address) -> uint8_t { return console.read(address & 0xffffff); }

auto Host::press(uint32_t port, uint32_t input, bool pressed) -> void {
  if(port > 1 || input > 31) return;
  if(pressed) buttons[port] |= 1u << input;
  else buttons[port] &= ~(1u << input);
}

// What the front end serves: the system's own files on path 0, the game's
// manifest and ROM files from its record on path 1. Save memory and
// firmware files would come from disk there; a test game has none.
auto Host::serve(uint32_t id, const molv::string& name, bool write) -> molv::shared_pointer<molv::vfs::file> {
  if(id == Emulator::Medium::GameBoy && gameBoy.location.size()) {
    if(name == "save.ram") {
      if(write) return molv::shared_pointer<molv::vfs::file>(new WrittenFile(writes[{id, "save.ram"}]));
      if(gameBoySave.size()) return memoryFile(gameBoySave.data(), gameBoySave.size());
      return {};
    }
    if(write) return {};
    if(name == "manifest.qel") return memoryFile(gameBoy.manifest.data(), gameBoy.manifest.size());
    if(name == "program.rom") return memoryFile(gameBoy.program);
    return {};
  }
  if(write) return {};
  if(id == Emulator::Medium::System) {
    if(name == "boards.qel") {
      auto text = SuperFamicom::boardDatabase();
      return memoryFile(text.data(), text.size());
    }
    if(name == "ipl.rom") return memoryFile(SuperFamicom::IPLROM, sizeof SuperFamicom::IPLROM);
    return {};
  }
  if(id == Emulator::Medium::SuperFamicom && record.location.size()) {
    if(name == "manifest.qel") return memoryFile(record.manifest.data(), record.manifest.size());
    if(name == "program.rom") return memoryFile(record.program);
    if(name == "data.rom") return memoryFile(record.data);
    if(name == "expansion.rom") return memoryFile(record.expansion);
  }
  return {};
}

auto Host::open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
  -> molv::shared_pointer<molv::vfs::file> {
  bool write = mode != molv::vfs::file::mode::read;
  auto file = serve(id, name, write);
  log.push_back({id, std::string(name.data(), name.size()), write, required, bool(file)});
  return file;
}

auto Host::load(uint32_t id, const molv::string& name, const molv::string& type,
                const molv::vector<molv::string>& options) -> Load {
  (void)options;
  if(id == Emulator::Medium::GameBoy && name == "Game Boy" && type == "gb") {
    if(!gameBoy.location.size()) return {};
    return {true, id, {}};
  }
  // The cartridge itself; of the slot media only the Game Boy.
  if(id != Emulator::Medium::SuperFamicom || name != "Super Famicom" || type != "sfc") return {};
  if(!record.location.size()) return {};
  return {true, id, record.option};
}

auto Host::videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
  -> void {
  last.number++;
  last.pitch = pitch;
  last.width = width;
  last.height = height;
  last.scale = scale;
  if(!keepFrames) return;
  last.pixels.resize(uint64_t(width) * height);
  for(uint32_t y = 0; y < height; y++) {
    const uint16_t* line = data + uint64_t(y) * (pitch / 2);
    std::copy(line, line + width, last.pixels.begin() + uint64_t(y) * width);
  }
}

auto Host::audioFrame(const double* samples, uint32_t channels) -> void {
  soundChannels = channels;
  if(keepSamples) sound.insert(sound.end(), samples, samples + channels);
}

auto Host::inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
  (void)device;
  if(port > 1 || input > 31) return 0;
  return buttons[port] >> input & 1;
}

}
