// The SA-1 board: the register block, the ROM window through the bank
// slots, the BW-RAM and I-RAM windows, and both RAMs written back by the
// save walk.

#include <superfamicom/cartridge/cartridge.hpp>

#include <superfamicom/coprocessor/sa1/sa1.hpp>

namespace SuperFamicom {

auto Cartridge::loadSA1(Node node) -> void {
  has.SA1 = true;

  // These lambdas capture nothing and reach the chip through the global sa1, as all the handlers
  // below do, so loadMap gets callbacks with no object of their own to keep alive.
  auto readIO = [](unsigned int address, unsigned char data) -> unsigned char { return sa1.readIOCPU(address, data); };
  auto writeIO = [](unsigned int address, unsigned char data) -> void { sa1.writeIOCPU(address, data); };
  for(auto& map : node.find("map")) loadMap(map, readIO, writeIO);

  // The ROM's maps hang below the mcu node rather than below the memory, so one set of handlers
  // serves the window whichever of the program ROM and the slot the board has. Without that node
  // neither is loaded.
  if(auto mcu = node["mcu"]) {
    auto readROM = [](unsigned int address, unsigned char data) -> unsigned char { return sa1.rom.readCPU(address, data); };
    auto writeROM = [](unsigned int address, unsigned char data) -> void { sa1.rom.writeCPU(address, data); };
    for(auto& map : mcu.find("map")) loadMap(map, readROM, writeROM);
    if(auto memory = mcu["memory(type=ROM,content=Program)"]) loadMemory(sa1.rom, memory, true);
    if(auto slot = mcu["slot(type=BSMemory)"]) loadBSMemory(slot);
  }

  // Both RAMs are optional and independent. Their maps belong to the memory's own node, so a board
  // that omits one RAM also leaves its window unmapped.
  if(auto memory = node["memory(type=RAM,content=Save)"]) {
    loadMemory(sa1.bwram, memory, false);
    auto reader = [](unsigned int address, unsigned char data) -> unsigned char { return sa1.bwram.readCPU(address, data); };
    auto writer = [](unsigned int address, unsigned char data) -> void { sa1.bwram.writeCPU(address, data); };
    for(auto& map : memory.find("map")) loadMap(map, reader, writer);
  }
  if(auto memory = node["memory(type=RAM,content=Internal)"]) {
    loadMemory(sa1.iram, memory, false);
    auto reader = [](unsigned int address, unsigned char data) -> unsigned char { return sa1.iram.readCPU(address, data); };
    auto writer = [](unsigned int address, unsigned char data) -> void { sa1.iram.writeCPU(address, data); };
    for(auto& map : memory.find("map")) loadMap(map, reader, writer);
  }
}

// The two queries must stay the same as those in loadSA1; if one differed, that RAM would be
// loaded but not written back.
auto Cartridge::saveSA1(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(sa1.bwram, memory);
  if(auto memory = node["memory(type=RAM,content=Internal)"]) saveMemory(sa1.iram, memory);
}

}
