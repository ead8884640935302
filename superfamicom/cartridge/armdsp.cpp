// The ST018's attach and save: its firmware files and its RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <cstring>
#include <vector>

#include <superfamicom/coprocessor/armdsp/armdsp.hpp>

namespace SuperFamicom {

namespace {
  // Manifest queries that pick a memory by type, content and architecture. Load and save share
  // DataRAM, so both mean the same manifest entry.
  constexpr const char* ProgramROM = "memory(type=ROM,content=Program,architecture=ARM6)";
  constexpr const char* DataROM = "memory(type=ROM,content=Data,architecture=ARM6)";
  constexpr const char* DataRAM = "memory(type=RAM,content=Data,architecture=ARM6)";
}

auto Cartridge::loadArmDSP(Node node) -> void {
  has.ArmDSP = true;
  // Nothing of an earlier game may stay: the arrays are filled below only when a file was really
  // read.
  std::memset(armdsp.programROM, 0, sizeof armdsp.programROM);
  std::memset(armdsp.dataROM, 0, sizeof armdsp.dataROM);
  std::memset(armdsp.programRAM, 0, sizeof armdsp.programRAM);

  armdsp.Frequency = ArmDSP::DefaultFrequency;
  // The manifest's first oscillator, if it lists one, overrides the default clock.
  if(game.oscillatorList.size()) armdsp.Frequency = uint32_t(game.oscillatorList[0].frequency);

  for(auto& map : node.find("map")) {
    loadMap(map, [](uint32_t address, uint8_t data) { return armdsp.read(address, data); },
                 [](uint32_t address, uint8_t data) { armdsp.write(address, data); });
  }

  // Bytes arrive one to a word cell and are packed into the arrays after.
  auto bytes = [&](const char* query, uint8_t* target, uint32_t size, bool required) -> Firmware {
    std::vector<uint32_t> words(size);
    Firmware result = loadFirmware(node, query, words.data(), 1, size, required);
    // With any other result the target keeps its zeros.
    if(result == Firmware::Read) {
      for(uint32_t n = 0; n < size; n++) target[n] = uint8_t(words[n]);
    }
    return result;
  };
  // Both ROMs are tried before either result is judged, so one message covers both.
  bool program = bytes(ProgramROM, armdsp.programROM, sizeof armdsp.programROM, true) == Firmware::Read;
  bool data = bytes(DataROM, armdsp.dataROM, sizeof armdsp.dataROM, true) == Firmware::Read;
  // The RAM is optional and its result is not looked at: without a saved file it starts zeroed.
  bytes(DataRAM, armdsp.programRAM, sizeof armdsp.programRAM, false);
  // Zeroed ROMs run nothing a game could use: the load stops here.
  if(!program || !data) fail("The ST018 (ARM6) firmware is missing: ST018 games need arm6.program.rom and arm6.data.rom");
}

// Writes the RAM in array order, one element to a byte, which is the order loadArmDSP puts back.
auto Cartridge::saveArmDSP(Node node) -> void {
  molv::vector<uint8_t> bytes;
  bytes.reserve(sizeof armdsp.programRAM);
  for(uint8_t byte : armdsp.programRAM) bytes.append(byte);
  saveChipMemory(node, DataRAM, bytes);
}

}
