// The Hitachi DSP's attach and save: program ROM and save RAM windows, the
// data ROM (a file, else the built-in table) and the data RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <cstring>

#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace {
  constexpr const char* DataROM = "memory(type=ROM,content=Data,architecture=HG51BS169)";
  constexpr const char* DataRAM = "memory(type=RAM,content=Data,architecture=HG51BS169)";
}

auto Cartridge::loadHitachiDSP(Node node) -> void {
  auto& chip = hitachidsp;
  // The chip object is shared by all loads, and loadFirmware leaves its target as it is when the
  // board or manifest lacks the memory. Clearing both arrays first keeps the last game's data out.
  std::memset(chip.dataROM, 0, sizeof chip.dataROM);
  std::memset(chip.dataRAM, 0, sizeof chip.dataRAM);
  chip.Frequency = HitachiDSP::DefaultFrequency;
  if(game.oscillatorList.size()) chip.Frequency = uint32_t(game.oscillatorList[0].frequency);
  chip.Mapping = false;
  // A board name containing "2DC" anywhere gives 2; other names give 1.
  chip.Roms = game.board.match("*2DC*") ? 2 : 1;

  if(auto memory = node["memory(type=ROM,content=Program)"]) {
    loadMemory(chip.rom, memory, true);
    for(auto& map : memory.find("map")) {
      loadMap(map, [](uint32_t address, uint8_t data) { return hitachidsp.readROM(address, data); },
                   [](uint32_t address, uint8_t data) { hitachidsp.writeROM(address, data); });
    }
  }
  if(auto memory = node["memory(type=RAM,content=Save)"]) {
    loadMemory(chip.ram, memory, false);
    for(auto& map : memory.find("map")) {
      loadMap(map, [](uint32_t address, uint8_t data) { return hitachidsp.readRAM(address, data); },
                   [](uint32_t address, uint8_t data) { hitachidsp.writeRAM(address, data); });
    }
  }

  // The built-in program instead of the chip: the ROM and save RAM windows
  // above stay, the chip itself never runs.
  if(configuration.hacks.coprocessor.preferHLE) {
    // The register and data RAM windows both go to the same cx4 handlers. The return below keeps
    // the chip's own handlers off these windows and leaves has.HitachiDSP unset; the data ROM and
    // data RAM files are not read.
    has.Cx4 = true;
    auto reader = [](uint32_t address, uint8_t data) { return cx4.read(address, data); };
    auto writer = [](uint32_t address, uint8_t data) { cx4.write(address, data); };
    for(auto& map : node.find("map")) loadMap(map, reader, writer);
    if(auto memory = node[DataRAM]) {
      for(auto& map : memory.find("map")) loadMap(map, reader, writer);
    }
    return;
  }

  // Reads 1024 words of 3 bytes, low byte first: 0x12, 0x34, 0x56 become 0x563412. The built-in
  // table steps in only when the file did not open; if the manifest describes no such memory, the
  // array stays zeroed.
  if(loadFirmware(node, DataROM, chip.dataROM, 3, 1024, false) == Firmware::NoFile) {
    HitachiDSP::builtinDataROM(chip.dataROM);
  }
  if(auto memory = node[DataRAM]) {
    uint32_t words[3072];
    // With width 1 each of the 3072 bytes lands in its own 32-bit cell and is narrowed below. The
    // cells are uninitialized unless the result is Read, so otherwise dataRAM keeps its zeros.
    if(loadFirmware(node, DataRAM, words, 1, 3072, false) == Firmware::Read) {
      for(uint32_t n = 0; n < 3072; n++) chip.dataRAM[n] = uint8_t(words[n]);
    }
    for(auto& map : memory.find("map")) {
      loadMap(map, [](uint32_t address, uint8_t data) { return hitachidsp.readDRAM(address, data); },
                   [](uint32_t address, uint8_t data) { hitachidsp.writeDRAM(address, data); });
    }
  }

  has.HitachiDSP = true;
  for(auto& map : node.find("map")) {
    loadMap(map, [](uint32_t address, uint8_t data) { return hitachidsp.readIO(address, data); },
                 [](uint32_t address, uint8_t data) { hitachidsp.writeIO(address, data); });
  }
}

auto Cartridge::saveHitachiDSP(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(hitachidsp.ram, memory);
  molv::vector<uint8_t> bytes;
  bytes.reserve(sizeof hitachidsp.dataRAM);
  for(uint8_t byte : hitachidsp.dataRAM) bytes.append(byte);
  // Unlike the save RAM above, this array is no Memory object, so it is copied into bytes first;
  // it reaches a file only if the manifest marks it non-volatile.
  saveChipMemory(node, DataRAM, bytes);
}

}
