/*
 * Stands in for the front end around one emulated console, so that tests can drive it from memory.
 * Inserting a medium fills a table of named byte vectors; booting makes the core ask for media
 * through load and for their files through open, and both are answered from that table and logged.
 * While frames run, the core hands pictures, sound samples and input polls back to the same
 * object, which keeps what its switches ask for. The emulator reaches its platform through one
 * global pointer, so a single host may live at a time. A medium has to be inserted and options set
 * before boot, since boot loads and powers the console.
 */
#include <headless/host.hpp>

#include <cstdio>
#include <cstdlib>
#include <string_view>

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

// A file whose bytes go straight into the host's table as they are written.
class WrittenFile final : public molv::vfs::file {
public:
  // The target is held by reference and emptied at once, so opening a file for writing truncates
  // it even if no byte follows. The table entry must outlive this object.
  WrittenFile(std::vector<uint8_t>& target, bool failing) : bytes(target), failing(failing) { bytes.clear(); }
  auto size() const -> molv::uint128_t override { return bytes.size(); }
  auto offset() const -> molv::uint128_t override { return position; }
  auto seek(molv::uint128_t offset, uint32_t index) -> void override {
    // Index 0 is an absolute position and 1 a step from the current one; other values leave the
    // position alone.
    if(index == 0) position = uint64_t(offset);
    if(index == 1) position += uint64_t(offset);
  }
  auto read() -> uint8_t override { return position < bytes.size() ? bytes[position++] : 0; }
  auto write(uint8_t data) -> void override {
    // Writing past the end fills the gap with zeros: with 2 bytes held and position 5, the vector
    // grows to 6 and bytes 2 to 4 are 0.
    if(position >= bytes.size()) bytes.resize(position + 1);
    bytes[position++] = data;
  }
  auto flush() -> void override {}
  auto failed() const -> bool override { return failing; }

private:
  std::vector<uint8_t>& bytes;
  bool failing;
  uint64_t position = 0;
};

// A file that claims far more bytes than any real one holds.
class HugeFile final : public molv::vfs::file {
public:
  // 2 to the power of 40 bytes is 1 TiB. Only the size is claimed: no storage stands behind it,
  // and reads give 0.
  auto size() const -> molv::uint128_t override { return molv::uint128_t(1) << 40; }
  auto offset() const -> molv::uint128_t override { return 0; }
  auto seek(molv::uint128_t, uint32_t) -> void override {}
  auto read() -> uint8_t override { return 0; }
  auto write(uint8_t) -> void override {}
  auto flush() -> void override {}
};

auto bytes(const void* data, uint64_t size) -> std::vector<uint8_t> {
  auto first = static_cast<const uint8_t*>(data);
  return {first, first + size};
}

auto bytes(const molv::vector<uint8_t>& data) -> std::vector<uint8_t> { return bytes(data.data(), data.size()); }

auto bytes(std::string_view text) -> std::vector<uint8_t> { return bytes(text.data(), text.size()); }

auto bytes(const molv::string& text) -> std::vector<uint8_t> { return bytes(text.data(), text.size()); }

auto readOnly(uint32_t id, const std::string& name) -> bool {
  // The length test keeps the subtraction from wrapping on short names. "program.rom" is refused
  // for writing, "save.ram" is not.
  return id == Emulator::Medium::System || (name.size() >= 4 && name.compare(name.size() - 4, 4, ".rom") == 0);
}

}

Host::Host() {
  if(current) {
    fprintf(stderr, "Headless::Host: a second host while one is alive\n");
    abort();
  }
  // The earlier platform is kept for the destructor to put back. The configuration is a global
  // too, so it is reset to keep one test's options out of the next.
  current = this;
  previous = Emulator::platform;
  Emulator::platform = this;
  SuperFamicom::configuration.reset();
  files[{Emulator::Medium::System, "boards.qel"}] = bytes(SuperFamicom::boardDatabase());
  files[{Emulator::Medium::System, "ipl.rom"}] = bytes(SuperFamicom::IPLROM, sizeof SuperFamicom::IPLROM);
}

Host::~Host() {
  // Unloading comes before the platform is restored, so files the core opens while unloading still
  // reach this host.
  if(console.loaded()) console.unload();
  Emulator::platform = previous;
  current = nullptr;
}

auto Host::insert(const std::string& path) -> bool {
  return insert(molv::file::read(path.c_str()), path.c_str());
}

auto Host::removeMedium(uint32_t id) -> void {
  for(auto entry = files.begin(); entry != files.end();) {
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
    // by itself only past entries it keeps.
    entry = entry->first.first == id ? files.erase(entry) : std::next(entry);
  }
}

// The game's files on path 1, as the front end serves them from its record.
// Save memory and firmware files would come from disk there; a test game
// has none.
auto Host::insert(molv::vector<uint8_t> image, const molv::string& location) -> bool {
  // The old game goes first, so a failed load leaves the slot empty and granted then turns the
  // medium down.
  removeMedium(Emulator::Medium::SuperFamicom);
  if(!loadSuperFamicom(record, std::move(image), location)) return false;
  auto id = Emulator::Medium::SuperFamicom;
  files[{id, "manifest.qel"}] = bytes(record.manifest);
  files[{id, "program.rom"}] = bytes(record.program);
  files[{id, "data.rom"}] = bytes(record.data);
  files[{id, "expansion.rom"}] = bytes(record.expansion);
  return true;
}

auto Host::insertGameBoy(molv::vector<uint8_t> image, std::vector<uint8_t> save) -> bool {
  auto id = Emulator::Medium::GameBoy;
  removeMedium(id);
  if(image.size() < ManifestHeuristics::GameBoy::MinimumSize) return false;
  files[{id, "manifest.qel"}] = bytes(ManifestHeuristics::GameBoy{image, "game.gb"}.manifest());
  files[{id, "program.rom"}] = bytes(image);
  // An empty save adds no entry, so a read request for save.ram finds no file, as with a cartridge
  // that was never saved.
  if(save.size()) files[{id, "save.ram"}] = std::move(save);
  return true;
}

auto Host::written(uint32_t pathID, const std::string& name) const -> const std::vector<uint8_t>* {
  auto found = files.find({pathID, name});
  // Both checks are needed: removeMedium erases the bytes but leaves the name in writtenFiles.
  if(!writtenFiles.count({pathID, name}) || found == files.end()) return nullptr;
  return &found->second;
}

// Clears the records only. The file table, the last picture and the running counters stay, so a
// test can look at just what follows.
auto Host::forget() -> void {
  log.clear();
  loads.clear();
  messages.clear();
  polls.clear();
  history.clear();
  sound.clear();
}

auto Host::writeRequests(const std::string& name) const -> uint32_t {
  uint32_t count = 0;
  // Refused requests count as well, since open logs them whatever serve answers.
  for(auto& request : log) count += request.write && request.name == name;
  return count;
}

auto Host::file(uint32_t pathID, const std::string& name) -> Bytes* {
  auto found = files.find({pathID, name});
  return found == files.end() ? nullptr : &found->second;
}

auto Host::opened(const std::string& name) const -> std::vector<Request> {
  std::vector<Request> result;
  for(auto& request : log) if(request.name == name) result.push_back(request);
  return result;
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

auto Host::start(molv::vector<uint8_t> image, const molv::string& location,
                 std::initializer_list<std::pair<const char*, const char*>> options) -> bool {
  if(!insert(std::move(image), location)) return false;
  for(auto& [name, value] : options) {
    if(!configure(name, value)) return false;
  }
  return boot();
}

auto Host::run(uint32_t frames) -> void {
  // Cleared once per call, not per frame, so the samples kept span the whole run.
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
    // Asked after each frame, so at least one frame runs even if the condition already holds; with
    // 0 frames it is never asked and the result is false.
    if(done()) return true;
  }
  return false;
}

// Addresses have 24 bits and wrap: a two-byte read from 0xffffff takes that byte and then address
// 0.
auto Host::read(uint32_t address) -> uint8_t { return console.read(address & 0xffffff); }

auto Host::read(uint32_t address, uint32_t count) -> std::vector<uint8_t> {
  std::vector<uint8_t> bytes;
  for(uint32_t n = 0; n < count; n++) bytes.push_back(read(address + n));
  return bytes;
}

auto Host::press(uint32_t port, uint32_t input, bool pressed) -> void {
  // A shift of a 32-bit value by 32 or more is undefined, hence the limit of 31.
  if(port > 1 || input > 31) return;
  if(pressed) buttons[port] |= 1u << input;
  else buttons[port] &= ~(1u << input);
}

auto Host::serve(uint32_t id, const std::string& name, bool write) -> molv::shared_pointer<molv::vfs::file> {
  FileName key{id, name};
  if(write) {
    if(refuseWrites || readOnly(id, name)) return {};
    writtenFiles.insert(key);
    return molv::shared_pointer<molv::vfs::file>(new WrittenFile(files[key], failWrites));
  }
  // Checked before the table, so a huge entry hides real bytes of the same name, though only for
  // reading.
  if(huge.count(key)) return molv::shared_pointer<molv::vfs::file>(new HugeFile);
  auto found = files.find(key);
  if(found == files.end()) return {};
  return molv::vfs::memory::file::open(found->second.data(), found->second.size());
}

auto Host::open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
  -> molv::shared_pointer<molv::vfs::file> {
  // Any mode other than plain read counts as a write, and so truncates the file in serve.
  bool write = mode != molv::vfs::file::mode::read;
  std::string key(name.data(), name.size());
  auto file = serve(id, key, write);
  // Logged after serving, so the entry can tell whether a file was handed out.
  log.push_back({id, key, mode, write, required, bool(file)});
  return file;
}

auto Host::granted(uint32_t id, const molv::string& name, const molv::string& type) const -> bool {
  if(!files.count({id, "manifest.qel"})) return false;
  if(id == Emulator::Medium::SuperFamicom) return name == "Super Famicom" && type == "sfc";
  if(id == Emulator::Medium::GameBoy) return name == "Game Boy" && type == "gb";
  return id != Emulator::Medium::System;
}

auto Host::load(uint32_t id, const molv::string& name, const molv::string& type,
                const molv::vector<molv::string>& options) -> Load {
  MediumRequest request{id, name.data(), type.data(), {}};
  for(auto& option : options) request.options.push_back(option.data());
  loads.push_back(std::move(request));
  // The request is already recorded here, even if refused. An answer set for this id wins over the
  // general one, and that over the check in granted.
  if(auto found = answers.find(id); found != answers.end()) return found->second;
  if(answer) return *answer;
  if(!granted(id, name, type)) return {};
  return {true, id, record.option.size() ? record.option : molv::string{"Auto"}};
}

auto Host::notify(const molv::string& text) -> void { messages.push_back(text.data()); }

auto Host::videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
  -> void {
  last.number++;
  last.pitch = pitch;
  last.width = width;
  last.height = height;
  last.scale = scale;
  // Without kept frames the number and size still advance, but the pixels stay as they were and no
  // history is added.
  if(!keepFrames) return;
  last.pixels.resize(uint64_t(width) * height);
  for(uint32_t y = 0; y < height; y++) {
    const uint16_t* line = data + uint64_t(y) * (pitch / 2);
    std::copy(line, line + width, last.pixels.begin() + uint64_t(y) * width);
  }
  if(keepEveryFrame) history.push_back(last);
}

auto Host::audioFrame(const double* samples, uint32_t channels) -> void {
  soundChannels = channels;
  mixed++;
  // One call brings one value per channel, so channels lie interleaved: three calls with two
  // channels add six values.
  if(keepSamples) sound.insert(sound.end(), samples, samples + channels);
}

auto Host::inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
  if(keepPolls) polls.push_back({port, device, input});
  // A value set for this exact port, device and input comes before the buttons, and is the only
  // way to answer for ports above 1.
  if(auto found = inputs.find({port, device, input}); found != inputs.end()) return found->second;
  if(port > 1 || input > 31) return 0;
  // The shift binds before the mask: with buttons at binary 1000, input 3 gives 1 and input 2
  // gives 0.
  return buttons[port] >> input & 1;
}

}
