#include <frontend/program/program.hpp>

#include <molv/host.hpp>

#include <cstring>

#include <frontend/settings/settings.hpp>
#include <molv/location.hpp>
#include <molv/vfs/fs-file.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/smp/ipl.hpp>

using molv::string;
using File = molv::shared_pointer<molv::vfs::file>;
using Mode = molv::vfs::file::mode;

namespace {

auto memory(const void* data, uint64_t size) -> File { return molv::vfs::memory::file::open(data, size); }
auto memory(const molv::vector<uint8_t>& bytes) -> File { return memory(bytes.data(), bytes.size()); }
auto memory(const string& text) -> File { return memory(text.data(), text.size()); }

// A slice of the firmware appended to the image, when it has exactly the
// size the chip's program and data make together.
auto firmwarePart(const molv::vector<uint8_t>& firmware, uint64_t whole, uint64_t offset, uint64_t size) -> File {
  if(firmware.size() != whole) return {};
  return memory(firmware.data() + offset, size);
}

// Each chip's program or data: its slice of the firmware appended to the
// image (`whole` bytes when it is there), else the file the manifest names.
struct FirmwareSlice {
  const char* name;
  uint64_t whole, offset, size;
  const char* kind;
  const char* architecture;
};

constexpr FirmwareSlice firmwareSlices[] = {
  {"arm6.program.rom", 0x28000, 0, 0x20000, "Program", "ARM6"},
  {"arm6.data.rom", 0x28000, 0x20000, 0x8000, "Data", "ARM6"},
  {"hg51bs169.data.rom", 0xc00, 0, 0xc00, "Data", "HG51BS169"},
  {"lr35902.boot.rom", 0x100, 0, 0x100, "Boot", "LR35902"},
  {"upd7725.program.rom", 0x2000, 0, 0x1800, "Program", "uPD7725"},
  {"upd7725.data.rom", 0x2000, 0x1800, 0x800, "Data", "uPD7725"},
  {"upd96050.program.rom", 0xd000, 0, 0xc000, "Program", "uPD96050"},
  {"upd96050.data.rom", 0xd000, 0xc000, 0x1000, "Data", "uPD96050"},
};

}

auto Program::disk(const string& path, Mode mode) -> File {
  if(mode == Mode::read) {
    auto file = molv::vfs::fs::file::open(path, mode);
    // A missing save is a new game's; one there that cannot be read is said.
    if(!file && molv::host::isFile(path.data())) reportUnreadable(path);
    return file;
  }
  string name = shownPath(path);
  auto file = molv::vfs::fs::file::open(path, mode, [this, name](bool whole) { saveWritten(name, whole); });
  if(!file) saveWritten(name, false);
  return file;
}

// The first failure of a file is told in a message box; the status row
// keeps every failing file until it is written whole. This watch sees the
// rename too, which the core's notes cannot, so those stay unanswered and
// no failure is told twice.
auto Program::saveWritten(const string& name, bool whole) -> void {
  if(!_saves.written(name, whole)) return;
  string text = string{translate("States.UnableToWriteToDisk")}.replace("|", name);
  ui().showError(text, translate("Common.Error"));
}

auto safeFolderName(const string& name) -> bool {
  if(!name.size() || name[0] == '/') return false;
  if(name.find("\\") || name.find(":")) return false;
  for(auto byte : name) {
    if(uint8_t(byte) < 0x20 || byte == 0x7f) return false;
  }
  for(auto& part : name.split("/")) {
    if(part == "..") return false;
  }
  return true;
}

auto Program::openFolderFile(const string& location, const string& name, Mode mode) -> File {
  // The names come from the manifest: a game folder must not reach outside itself.
  if(!safeFolderName(name)) return {};
  return disk(string{location, name}, mode);
}

auto Program::firmwareFile(const GameRecords::SuperFamicomGame& record, const char* kind, const char* architecture,
                           const char* suffix) const -> File {
  auto memory = record.document[string{"game/board/memory(type=ROM,content=", kind, ",architecture=", architecture, ")"}];
  if(!memory) return {};
  string identifier = memory["identifier"].text();
  identifier.lowercase();
  if(!identifier.size() || !safeFolderName(identifier) || identifier.find("/")) return {};
  return molv::vfs::fs::file::open(locate(string{"Firmware/", identifier, suffix}), Mode::read);
}

auto Program::openSuperFamicomFile(const string& name, Mode mode) -> File {
  auto& record = games.superFamicom;
  auto& location = record.location;
  bool read = mode == Mode::read;
  auto& firmware = record.firmware;
  if(read) {
    if(name == "program.rom") return memory(record.program);
    if(name == "data.rom") return memory(record.data);
    if(name == "expansion.rom") return memory(record.expansion);
    for(auto& slice : firmwareSlices) {
      if(name != slice.name) continue;
      if(auto file = firmwarePart(firmware, slice.whole, slice.offset, slice.size)) return file;
      // The file's suffix is the name from its first dot.
      return firmwareFile(record, slice.kind, slice.architecture, std::strchr(slice.name, '.'));
    }
  }
  if(name == "save.ram" || name == "arm6.data.ram" || name == "hg51bs169.data.ram" || name == "upd7725.data.ram" ||
     name == "upd96050.data.ram") {
    return disk(storagePath("Saves", location, ".srm"), mode);
  }
  if(name == "download.ram") return disk(storagePath("Saves", location, ".psr"), mode);
  if(name == "time.rtc") return disk(storagePath("Saves", location, ".rtc"), mode);
  // The streaming chip's files always stand beside the game.
  if(name == "rvx1/data.rom") return disk(string{molv::Location::notsuffix(location), ".rvx"}, mode);
  if(name.match("rvx1/track*.pcm")) {
    string track = molv::slice(name, 10);
    if(!safeFolderName(track) || track.find("/")) return {};
    return disk(string{molv::Location::notsuffix(location), track}, mode);
  }
  return {};
}

auto Program::open(uint32_t id, const string& name, Mode mode, bool required) -> File {
  File file;
  bool read = mode == Mode::read;
  if(id == Emulator::Medium::System) {
    if(read && name == "boards.qel") {
      auto text = SuperFamicom::boardDatabase();
      file = memory(text.data(), text.size());
    }
    if(read && name == "ipl.rom") file = memory(SuperFamicom::IPLROM, sizeof SuperFamicom::IPLROM);
  } else if(id <= Emulator::Medium::SufamiTurboB) {
    GameRecords::Game* records[] = {&games.superFamicom, &games.gameBoy, &games.bsMemory, &games.sufamiTurboA,
                                    &games.sufamiTurboB};
    molv::vector<uint8_t>* programs[] = {&games.superFamicom.program, &games.gameBoy.program,
                                         &games.bsMemory.program, &games.sufamiTurboA.program,
                                         &games.sufamiTurboB.program};
    auto& record = *records[id - 1];
    auto& bytes = *programs[id - 1];
    if(read && name == "manifest.qel") file = memory(record.manifest);
    else if(read && name == "program.rom") file = memory(bytes);
    else if(read && id == Emulator::Medium::SuperFamicom && name == "data.rom") file = memory(games.superFamicom.data);
    else if(read && id == Emulator::Medium::SuperFamicom && name == "expansion.rom") {
      file = memory(games.superFamicom.expansion);
    } else if(id == Emulator::Medium::BSMemory && name == "program.flash") file = memory(bytes);
    else if(record.location.endsWith("/")) file = openFolderFile(record.location, name, mode);
    else if(id == Emulator::Medium::SuperFamicom) file = openSuperFamicomFile(name, mode);
    else if(id == Emulator::Medium::GameBoy) {
      if(name == "save.ram") file = disk(storagePath("Saves", record.location, ".sav"), mode);
      if(name == "time.rtc") file = disk(storagePath("Saves", record.location, ".rtc"), mode);
    } else if(id >= Emulator::Medium::SufamiTurboA) {
      if(name == "save.ram") file = disk(storagePath("Saves", record.location, ".srm"), mode);
    }
  }
  if(!file && required) {
    _openReported = true;
    ui().showError(string{translate("Program.Open.MissingRequiredData"), name}, translate("Common.Error"));
  }
  return file;
}
