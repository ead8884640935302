// The Super FX board: the chip's registers, its ROM and RAM behind the two
// S-CPU views, and its RAM written back by the save walk.

#include <superfamicom/cartridge/cartridge.hpp>

#include <superfamicom/coprocessor/superfx/superfx.hpp>

namespace SuperFamicom {

namespace {
  constexpr uint32_t NTSCFrequency = 21'477'272;
  constexpr uint32_t PALFrequency = 21'281'370;
}

auto Cartridge::loadSuperFX(Node node) -> void {
  has.SuperFX = true;

  // The board's own oscillator, else the console's master clock for the
  // region, settled before the board walk began.
  superfx.Frequency = information.region == "PAL" ? PALFrequency : NTSCFrequency;
  if(game.oscillatorList.size()) {
    auto frequency = game.oscillatorList[0].frequency;
    // A stated clock of 0 would leave the chip stopped in time.
    if(frequency && frequency <= 0xffff'ffff) superfx.Frequency = uint32_t(frequency);
  }

  auto readIO = [](unsigned int address, unsigned char data) -> unsigned char { return superfx.readIO(address, data); };
  auto writeIO = [](unsigned int address, unsigned char data) -> void { superfx.writeIO(address, data); };
  for(auto& map : node.find("map")) loadMap(map, readIO, writeIO);

  if(auto memory = node["memory(type=ROM,content=Program)"]) {
    loadMemory(superfx.rom, memory, true);
    for(auto& map : memory.find("map")) loadMap(map, superfx.cpurom);
  }
  if(auto memory = node["memory(type=RAM,content=Save)"]) {
    loadMemory(superfx.ram, memory, false);
    for(auto& map : memory.find("map")) loadMap(map, superfx.cpuram);
  }
}

auto Cartridge::saveSuperFX(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(superfx.ram, memory);
}

}
